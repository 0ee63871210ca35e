#include "Look/FontBook.h"

#include "Look/LookLog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString prefix = u"SpaceGrotesk-"_s;

struct Face
{
    QString weightName;
    QFont::Weight weight;
};

const QList<Face> &faces()
{
    static const QList<Face> list = {
        {u"Light"_s, QFont::Light},
        {u"Regular"_s, QFont::Normal},
        {u"Medium"_s, QFont::Medium},
        {u"SemiBold"_s, QFont::DemiBold},
        {u"Bold"_s, QFont::Bold},
    };
    return list;
}

struct Registry
{
    QHash<QString, QString> familyOfFace; // weight name -> family of the loaded file
    QString family;
};

const Registry &registry()
{
    static const Registry r = [] {
        Registry result;
        for (const Face &face : faces()) {
            const int id = QFontDatabase::addApplicationFont(u":/fonts/"_s + prefix + face.weightName + u".ttf"_s);
            const QString family = id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();
            if (family.isEmpty())
                continue;
            result.familyOfFace.insert(face.weightName, family);
            if (result.family.isEmpty() || face.weightName == u"Regular")
                result.family = family;
        }
        if (result.family.isEmpty()) {
            qCWarning(lcLook) << "Space Grotesk fonts missing; using the default sans font";
            result.family = QGuiApplication::font().family();
        }
        return result;
    }();
    return r;
}

void warnMissingOnce(const QString &name)
{
    static QSet<QString> warned;
    if (warned.contains(name))
        return;
    warned.insert(name);
    qCWarning(lcLook) << "font face" << name << "missing; using the default sans font";
}

} // namespace

QString FontBook::registerFaces()
{
    return registry().family;
}

QFont FontBook::font(const QString &name, qreal size)
{
    return font(name, size, registry().familyOfFace);
}

QFont FontBook::font(const QString &name, qreal size, const QHash<QString, QString> &loadedFaces)
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(size)));
    if (!name.startsWith(prefix)) {
        warnMissingOnce(name);
        return font;
    }
    const QString weightName = name.mid(prefix.size());
    const auto face = std::find_if(faces().cbegin(), faces().cend(),
                                   [&weightName](const Face &f) { return f.weightName == weightName; });
    if (face == faces().cend()) {
        warnMissingOnce(name);
        return font;
    }
    font.setWeight(face->weight);
    const QString family = loadedFaces.value(weightName);
    if (family.isEmpty()) {
        warnMissingOnce(name);
        return font;
    }
    font.setFamilies({family});
    return font;
}

bool FontBook::hasFace(const QString &name)
{
    return name.startsWith(prefix) && registry().familyOfFace.contains(name.mid(prefix.size()));
}

QStringList FontBook::weightNames()
{
    QStringList names;
    for (const Face &face : faces())
        names.append(face.weightName);
    return names;
}
