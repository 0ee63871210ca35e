#include "Platform/Cloud/Backend/PortraitRenderer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

// The order matches PortraitStyle::Motif, so motifText and fromFields convert by position; index 0
// is "none".
const QStringList motifTexts = {u"none"_s, u"crown"_s, u"stars"_s, u"snow"_s,
                                u"halftone"_s, u"neon_grid"_s, u"brush"_s, u"frame"_s};

// Reads the first four bytes of the text's SHA-1 as a big-endian 32-bit number, giving each text a
// stable seed.
quint32 seedOf(const QString &text)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return quint32(quint8(hash[0])) << 24 | quint32(quint8(hash[1])) << 16 | quint32(quint8(hash[2])) << 8
        | quint32(quint8(hash[3]));
}

// Returns the entry parsed as a colour name such as "#rrggbb". A missing entry, a non-text value
// or an unparsable name gives the fallback.
QColor colourField(const FieldMap &style, const QString &key, const QColor &fallback)
{
    const Value v = style.value(key);
    if (v.isString()) {
        const QColor c = QColor::fromString(v.toString());
        if (c.isValid())
            return c;
    }
    return fallback;
}

// Blends each channel linearly in floating point: t = 0 gives a, t = 1 gives b, and t = 0.25 is a
// quarter of the way. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

/// Maps each pixel's luminance onto the palette and keeps `keep` of the original colour.
void duotone(QImage &image, const PortraitStyle &style, double keep)
{
    // Converting first guarantees 32-bit pixels, so each scan line can be read as QRgb values.
    image = image.convertToFormat(QImage::Format_RGB32);
    const int sr = style.shadow.red(), sg = style.shadow.green(), sb = style.shadow.blue();
    const int hr = style.highlight.red(), hg = style.highlight.green(), hb = style.highlight.blue();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // Luma from the usual weighted sum of red, green and blue, scaled to 0..1.
            const double lum = (0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)) / 255.0;
            // The stretch maps a luma of 0.7 to 0.75 and clips anything below 0.1 or above 0.9 to
            // 0 or 1.
            const double t = std::clamp((lum - 0.5) * 1.25 + 0.5, 0.0, 1.0); // a little more contrast
            // The tone runs from the shadow channel at t = 0 to the highlight channel at t = 1,
            // then blends with the original by keep. For example, with keep 0.25, shadow 20,
            // highlight 220, t 0.5 and original 100, the tone is 120 and the pixel becomes 115.
            const auto channel = [&](int original, int s, int h) {
                const double tone = s + (h - s) * t;
                return int(std::clamp(tone * (1.0 - keep) + original * keep, 0.0, 255.0));
            };
            line[x] = qRgb(channel(qRed(p), sr, hr), channel(qGreen(p), sg, hg), channel(qBlue(p), sb, hb));
        }
    }
}

// Darkens the edges. The gradient stays clear out to 55% of a radius of 0.75 × size, measured from
// a centre slightly above the middle, then ramps to the shadow colour at `strength` opacity.
void vignette(QPainter &painter, int size, const QColor &shadow, double strength)
{
    QRadialGradient gradient(QPointF(size / 2.0, size * 0.45), size * 0.75);
    QColor clear = shadow;
    clear.setAlphaF(0);
    QColor dark = shadow;
    dark.setAlphaF(float(strength));
    gradient.setColorAt(0.55, clear);
    gradient.setColorAt(1.0, dark);
    painter.fillRect(QRect(0, 0, size, size), gradient);
}

// Ten vertices, 36 degrees apart, alternate between the outer radius and 0.42 of it. The first
// vertex is at -90 degrees, which points straight up because screen y grows downward.
QPainterPath star(QPointF centre, double outer)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : outer * 0.42;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void drawMotif(QPainter &painter, const PortraitStyle &style, int variant, int size, QPointF head, double headRadius)
{
    // Seeding from the variant makes each variant's scattered layout repeat exactly between calls.
    QRandomGenerator random(quint32(variant * 7919 + 17));
    const double s = size;
    QColor accent = style.accent;
    switch (style.motif) {
    case PortraitStyle::Motif::None:
        break;
    case PortraitStyle::Motif::Crown: {
        // The crown's base sits 0.85 radii above the head centre. It has three points with the
        // middle one tallest, and a jewel is drawn on the left, middle and right tips.
        const double w = headRadius * 1.5, h = headRadius * 0.75;
        const double left = head.x() - w / 2, base = head.y() - headRadius * 0.85;
        QPainterPath crown;
        crown.moveTo(left, base);
        crown.lineTo(left, base - h * 0.6);
        crown.lineTo(left + w * 0.25, base - h * 0.25);
        crown.lineTo(left + w * 0.5, base - h);
        crown.lineTo(left + w * 0.75, base - h * 0.25);
        crown.lineTo(left + w, base - h * 0.6);
        crown.lineTo(left + w, base);
        crown.closeSubpath();
        painter.setPen(QPen(style.shadow.darker(150), s * 0.004));
        painter.setBrush(accent);
        painter.drawPath(crown);
        painter.setBrush(style.highlight);
        for (const double f : {0.0, 0.5, 1.0})
            painter.drawEllipse(QPointF(left + w * f, base - h * (f == 0.5 ? 1.0 : 0.6)), s * 0.012, s * 0.012);
        break;
    }
    case PortraitStyle::Motif::Stars:
        painter.setPen(Qt::NoPen);
        // Places 28 marks in the upper 55% of the image. Every third mark takes the accent colour,
        // every fourth is a star and the rest are tiny dots; i = 0 is both an accent and a star.
        for (int i = 0; i < 28; ++i) {
            QColor c = i % 3 == 0 ? accent : style.highlight;
            c.setAlphaF(float(0.5 + random.bounded(0.5)));
            painter.setBrush(c);
            const QPointF p(random.bounded(s), random.bounded(s * 0.55));
            if (i % 4 == 0)
                painter.drawPath(star(p, s * (0.012 + random.bounded(0.018))));
            else
                painter.drawEllipse(p, s * 0.004, s * 0.004);
        }
        break;
    case PortraitStyle::Motif::Snow:
        painter.setPen(Qt::NoPen);
        // Scatters 90 white flakes over the whole image, with opacity between 0.35 and 0.9 and
        // radius between 0.3% and 1.2% of the side.
        for (int i = 0; i < 90; ++i) {
            QColor c(Qt::white);
            c.setAlphaF(float(0.35 + random.bounded(0.55)));
            painter.setBrush(c);
            const double r = s * (0.003 + random.bounded(0.009));
            painter.drawEllipse(QPointF(random.bounded(s), random.bounded(s)), r, r);
        }
        break;
    case PortraitStyle::Motif::Halftone: {
        painter.setPen(Qt::NoPen);
        accent.setAlphaF(0.55f);
        painter.setBrush(accent);
        // Draws a 26 × 26 dot grid. Dots shrink with distance from a point near the top corner
        // (left for odd variants, right for even) and vanish beyond 0.8 of the side; dots under 5%
        // of full size are skipped.
        const double step = s / 26;
        for (double y = step / 2; y < s; y += step) {
            for (double x = step / 2; x < s; x += step) {
                const double fade = std::max(0.0, 1.0 - std::hypot(x - s * (variant % 2 ? 0.1 : 0.9), y - s * 0.1) / (s * 0.8));
                if (fade > 0.05)
                    painter.drawEllipse(QPointF(x, y), step * 0.45 * fade, step * 0.45 * fade);
            }
        }
        break;
    }
    case PortraitStyle::Motif::NeonGrid: {
        // The grid is drawn twice, a wide faint pass and then a narrow bright one, giving a glow.
        // The 1.8 power crowds the horizontal lines toward the horizon at 72% height, and the 17
        // verticals fan out from the horizon to the bottom edge.
        const double horizon = s * 0.72;
        for (const double width : {s * 0.012, s * 0.004}) {
            QColor c = accent;
            c.setAlphaF(width > s * 0.005 ? 0.25f : 0.9f);
            painter.setPen(QPen(c, width));
            for (int i = 0; i <= 8; ++i) {
                const double t = std::pow(i / 8.0, 1.8);
                painter.drawLine(QPointF(0, horizon + (s - horizon) * t), QPointF(s, horizon + (s - horizon) * t));
            }
            for (int i = -8; i <= 8; ++i)
                painter.drawLine(QPointF(s / 2 + i * s * 0.03, horizon), QPointF(s / 2 + i * s * 0.16, s));
        }
        break;
    }
    case PortraitStyle::Motif::Brush:
        // Six translucent wavy strokes cross the full width, starting and ending beyond both edges
        // so their ends fall outside the image.
        for (int i = 0; i < 6; ++i) {
            QColor c = i % 2 ? accent : style.highlight;
            c.setAlphaF(0.18f);
            painter.setPen(QPen(c, s * (0.05 + random.bounded(0.06)), Qt::SolidLine, Qt::RoundCap));
            QPainterPath stroke;
            const double y = random.bounded(s);
            stroke.moveTo(-s * 0.1, y);
            stroke.cubicTo(s * 0.3, y - s * 0.2, s * 0.6, y + s * 0.2, s * 1.1, y - s * 0.05);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(stroke);
        }
        break;
    // Two nested square borders, with accent dots on the inner border's four corners.
    case PortraitStyle::Motif::Frame:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent, s * 0.03));
        painter.drawRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94));
        painter.setPen(QPen(style.highlight, s * 0.006));
        painter.drawRect(QRectF(s * 0.065, s * 0.065, s * 0.87, s * 0.87));
        painter.setBrush(accent);
        for (const QPointF corner : {QPointF(0.065, 0.065), QPointF(0.935, 0.065), QPointF(0.065, 0.935), QPointF(0.935, 0.935)})
            painter.drawEllipse(QPointF(corner.x() * s, corner.y() * s), s * 0.018, s * 0.018);
        break;
    }
}

// Paints the person or pet silhouette and reports through head and headRadius where the head ended
// up, so a foreground motif can sit on it. For non-negative variants, variant % 3 of 0, 1 and 2
// leans the figure left, not at all, or right, by 3.5% of the side.
void drawSubject(QPainter &painter, const PortraitStyle &style, PortraitSubject subject, int variant, int size,
                 QPointF &head, double &headRadius)
{
    const double s = size;
    const double lean = ((variant % 3) - 1) * s * 0.035;
    head = QPointF(s / 2 + lean, s * 0.40);
    headRadius = s * 0.15;
    QLinearGradient fill(QPointF(0, s * 0.25), QPointF(0, s));
    fill.setColorAt(0, mix(style.shadow, style.accent, 0.45));
    fill.setColorAt(1, style.shadow.darker(130));
    painter.setBrush(fill);
    QColor rim = style.highlight;
    rim.setAlphaF(0.85f);
    painter.setPen(QPen(rim, s * 0.006));

    QPainterPath body;
    if (subject == PortraitSubject::Person) {
        body.moveTo(s * 0.12, s);
        body.cubicTo(s * 0.14, s * 0.72, s * 0.36 + lean, s * 0.66, head.x(), s * 0.66);
        body.cubicTo(s * 0.64 + lean, s * 0.66, s * 0.86, s * 0.72, s * 0.88, s);
        body.closeSubpath();
        // The neck is drawn first so the body and head cover its ends.
        painter.drawRoundedRect(QRectF(head.x() - s * 0.05, head.y() + headRadius * 0.6, s * 0.1, s * 0.2), s * 0.02, s * 0.02);
        painter.drawPath(body);
        painter.drawEllipse(head, headRadius * 0.86, headRadius);
    } else {
        body.moveTo(s * 0.2, s);
        body.cubicTo(s * 0.2, s * 0.68, s * 0.34 + lean, s * 0.58, head.x(), s * 0.58);
        body.cubicTo(s * 0.66 + lean, s * 0.58, s * 0.8, s * 0.68, s * 0.8, s);
        body.closeSubpath();
        painter.drawPath(body);
        // Two mirrored triangular ears, drawn before the head so the head covers their bases.
        for (const int side : {-1, 1}) {
            QPainterPath ear;
            ear.moveTo(head.x() + side * headRadius * 0.35, head.y() - headRadius * 0.75);
            ear.lineTo(head.x() + side * headRadius * 1.05, head.y() - headRadius * 1.45);
            ear.lineTo(head.x() + side * headRadius * 0.95, head.y() - headRadius * 0.2);
            ear.closeSubpath();
            painter.drawPath(ear);
        }
        painter.drawEllipse(head, headRadius * 1.05, headRadius * 0.92);
        // A lighter muzzle below the head centre, then a dark nose on it with no outline.
        painter.setBrush(mix(style.shadow, style.highlight, 0.35));
        painter.drawEllipse(QPointF(head.x(), head.y() + headRadius * 0.45), headRadius * 0.42, headRadius * 0.3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.shadow.darker(200));
        painter.drawEllipse(QPointF(head.x(), head.y() + headRadius * 0.3), headRadius * 0.12, headRadius * 0.08);
    }
}

} // namespace

// Looks up the text by enum position, which relies on motifTexts holding one text per Motif in the
// same order.
QString PortraitStyle::motifText(Motif motif)
{
    return motifTexts.at(int(motif));
}

PortraitStyle PortraitStyle::fromFields(const FieldMap &style, const QString &seed)
{
    // The hash picks a hue for the fallback palette: a dark saturated shadow, a pale highlight 35
    // degrees on, and an accent on the opposite side of the colour wheel. For a hash of 1000, the
    // hue is 280, the highlight 315 and the accent 100.
    const quint32 n = seedOf(seed);
    const int hue = int(n % 360);
    PortraitStyle result;
    result.shadow = colourField(style, u"shadow"_s, QColor::fromHsv(hue, 170, 45));
    result.highlight = colourField(style, u"highlight"_s, QColor::fromHsv((hue + 35) % 360, 60, 245));
    result.accent = colourField(style, u"accent"_s, QColor::fromHsv((hue + 180) % 360, 200, 230));
    const Value motif = style.value(u"motif"_s);
    const qsizetype index = motif.isString() ? motifTexts.indexOf(motif.toString()) : -1;
    // A missing or unknown motif text becomes one of the seven motifs after None, chosen from the
    // hash bits above bit 8. A hash of 1000 gives 1 + (1000 >> 9) % 7 = 2, which is Stars.
    result.motif = index >= 0 ? Motif(index) : Motif(1 + (n >> 9) % (motifTexts.size() - 1));
    return result;
}

// Writes the colours as #rrggbb names and the motif as its text, the form that fromFields reads.
FieldMap PortraitStyle::toFields() const
{
    return {{u"shadow"_s, shadow.name()},
            {u"highlight"_s, highlight.name()},
            {u"accent"_s, accent.name()},
            {u"motif"_s, motifText(motif)}};
}

namespace PortraitRenderer {

QImage sample(const PortraitStyle &style, PortraitSubject subject, int variant, int size)
{
    // The fillRect below covers every pixel, so the image's uninitialised data never shows.
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(QPointF(0, 0), QPointF(size * 0.3, size));
    // The background's light end moves toward the accent by 0.25, 0.35 or 0.45 for variant % 3 of
    // 0, 1 or 2.
    background.setColorAt(0, mix(style.highlight, style.accent, 0.25 + 0.1 * (variant % 3)));
    background.setColorAt(1, mix(style.shadow, style.accent, 0.2));
    painter.fillRect(image.rect(), background);
    QPointF head;
    double headRadius = 0;
    // These four motifs ignore the head position, so they get a nominal one and the subject is
    // painted over them.
    if (style.motif == PortraitStyle::Motif::NeonGrid || style.motif == PortraitStyle::Motif::Stars
        || style.motif == PortraitStyle::Motif::Snow || style.motif == PortraitStyle::Motif::Halftone) {
        // Background motifs go behind the subject.
        drawMotif(painter, style, variant, size, QPointF(size / 2.0, size * 0.4), size * 0.15);
        drawSubject(painter, style, subject, variant, size, head, headRadius);
    } else {
        // Crown, brush and frame go on top of the subject; the crown uses the head position that
        // drawSubject has just set.
        drawSubject(painter, style, subject, variant, size, head, headRadius);
        drawMotif(painter, style, variant, size, head, headRadius);
    }
    // The vignette comes last, so it darkens the motif as well.
    vignette(painter, size, style.shadow, 0.45);
    painter.end();
    return image;
}

QImage restyle(const QImage &photo, const PortraitStyle &style, int variant, int size)
{
    // Takes the largest centred square: a 400 × 300 photo gives side 300 taken from x 50, which is
    // then scaled to size × size.
    const int side = std::min(photo.width(), photo.height());
    QImage image = photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side)
                       .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The share of the photo's own colour kept rises with the variant, from 0.25 to 0.45.
    duotone(image, style, 0.25 + 0.1 * (variant % 3));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The motif uses a fixed head position for a centred face, slightly higher and larger than the
    // one in sample.
    drawMotif(painter, style, variant, size, QPointF(size / 2.0, size * 0.38), size * 0.17);
    vignette(painter, size, style.shadow, 0.55);
    painter.end();
    return image;
}

// Encodes into an in-memory buffer; a failed save returns an empty array.
QByteArray jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        return {};
    return bytes;
}

} // namespace PortraitRenderer
} // namespace Cloud
