/*
 * Defines the fixed catalogue of collections and themes and writes it into the database and
 * storage once per version. seedIfNeeded reads a marker document first and returns early when its
 * version is current. Otherwise it renders each theme's sample images into storage, then writes
 * the theme, one featured example generation per theme reusing the same sample URLs, each
 * collection, and last the marker. A run that throws part way leaves no current marker, so the
 * next start writes everything again.
 */
#include "Platform/Cloud/Backend/Catalogue.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/Database.h"
#include "Platform/Cloud/Storage/LocalStorageClient.h"

using namespace Qt::StringLiterals;

namespace Cloud::Catalogue {

namespace {

// QColor::fromString gives an invalid colour, not an error, for a text it cannot read.
PortraitStyle style(const char16_t *shadow, const char16_t *highlight, const char16_t *accent, PortraitStyle::Motif motif)
{
    return {QColor::fromString(QStringView(shadow)), QColor::fromString(QStringView(highlight)),
            QColor::fromString(QStringView(accent)), motif};
}

// Lives under "_backend", a collection AccessRules gives the app neither reads nor writes of.
const DocumentPath markerPath()
{
    return DocumentPath({u"_backend"_s, u"catalogue"_s});
}

} // namespace

QList<CollectionEntry> collections()
{
    // The third value is each collection's "order"; themes name their collection by these ids.
    return {
        {u"classics"_s, u"Classics"_s, 1},
        {u"adventure"_s, u"Adventure"_s, 2},
        {u"art"_s, u"Art Styles"_s, 3},
        {u"seasons"_s, u"Seasons"_s, 4},
    };
}

QList<ThemeEntry> themes()
{
    using M = PortraitStyle::Motif;
    // Each entry is id, name, collection id, description, featured flag and order, then the
    // style's shadow, highlight and accent colours and its motif; orders run from 1 to 11 across
    // all themes.
    return {
        {u"royal-portrait"_s, u"Royal Portrait"_s, u"classics"_s,
         u"Crowned in gold against deep velvet, as a court painter would have it."_s, true, 1,
         style(u"#2b1a3d", u"#f3e2c0", u"#d4a017", M::Crown)},
        {u"renaissance"_s, u"Renaissance Painting"_s, u"classics"_s,
         u"Warm oils and a gilded frame, straight from an old master's studio."_s, false, 2,
         style(u"#3b2412", u"#f0d9a8", u"#a8742c", M::Frame)},
        {u"studio-headshot"_s, u"Studio Headshot"_s, u"classics"_s,
         u"Clean light and a soft backdrop for a crisp, professional look."_s, false, 3,
         style(u"#1f2933", u"#e4e7eb", u"#3e7cb1", M::None)},
        {u"astronaut"_s, u"Astronaut"_s, u"adventure"_s,
         u"Suited up among the stars, ready for the next mission."_s, true, 4,
         style(u"#0b1026", u"#cfd8ff", u"#ff8c42", M::Stars)},
        {u"cyberpunk"_s, u"Cyberpunk Neon"_s, u"adventure"_s,
         u"Electric colours and a glowing grid from a city that never sleeps."_s, true, 5,
         style(u"#12002b", u"#ffd6f6", u"#00f0ff", M::NeonGrid)},
        {u"superhero"_s, u"Superhero"_s, u"adventure"_s,
         u"Bold comic-book colours for a hero on the cover."_s, false, 6,
         style(u"#1a1446", u"#ffe066", u"#e63946", M::Halftone)},
        {u"watercolour"_s, u"Watercolour"_s, u"art"_s,
         u"Soft washes of colour that bleed gently into the paper."_s, true, 7,
         style(u"#2d3a4a", u"#fdf6ec", u"#e98a9b", M::Brush)},
        {u"pop-art"_s, u"Pop Art"_s, u"art"_s,
         u"Punchy dots and loud colours in the spirit of the sixties."_s, false, 8,
         style(u"#26105c", u"#fff275", u"#ff3864", M::Halftone)},
        {u"film-noir"_s, u"Film Noir"_s, u"art"_s,
         u"High contrast black and white with a hint of mystery."_s, false, 9,
         style(u"#0d0d0d", u"#f2f2f2", u"#8c8c8c", M::None)},
        {u"winter"_s, u"Winter Wonderland"_s, u"seasons"_s,
         u"Falling snow and icy blues for the coldest, cosiest season."_s, true, 10,
         style(u"#10264a", u"#e8f4ff", u"#9ad1ff", M::Snow)},
        {u"autumn"_s, u"Autumn Glow"_s, u"seasons"_s,
         u"Golden hour among amber leaves."_s, false, 11,
         style(u"#3a1905", u"#ffe0b3", u"#e0662b", M::Brush)},
    };
}

bool seedIfNeeded(Database &database, const LocalStorageClient &storage, PortraitSubject subject)
{
    const DocumentSnapshot marker = database.document(markerPath());
    if (marker.exists()) {
        // A marker whose version is missing, not an integer or older means a full rewrite: a
        // stored 0 against version 1 writes everything again.
        const Value stored = marker.data->value(u"version"_s);
        if (stored.isInteger() && stored.toInteger() >= version)
            return false;
    }
    for (const ThemeEntry &theme : themes()) {
        ValueArray samples;
        // samplesPerTheme images per theme, numbered from 1: with 3 per theme, the 11 themes give
        // 33 files.
        for (int n = 1; n <= samplesPerTheme; ++n) {
            const QString path = u"catalogue/themes/%1/sample-%2.jpeg"_s.arg(theme.id).arg(n);
            const QByteArray bytes = PortraitRenderer::jpeg(PortraitRenderer::sample(theme.style, subject, n, 768));
            StorageMetadata metadata;
            metadata.contentType = u"image/jpeg"_s;
            storage.writeObjectNow(path, bytes, metadata);
            // The fully encoded URL is what both the theme's "sample_image_urls" and its example's
            // "output_image_urls" list.
            samples.append(storage.fileUrl(path).toString(QUrl::FullyEncoded));
        }
        // Themes are written enabled; ServerTimestamp{} leaves "created_at" for the database to
        // fill in.
        database.setDocument(DocumentPath({u"themes"_s, theme.id}),
                             {{u"created_at"_s, ServerTimestamp{}},
                              {u"id"_s, theme.id},
                              {u"description"_s, theme.description},
                              {u"collection"_s, theme.collection},
                              {u"disabled"_s, false},
                              {u"featured"_s, theme.featured},
                              {u"name"_s, theme.name},
                              {u"order"_s, theme.order},
                              {u"sample_image_urls"_s, samples},
                              {u"style"_s, theme.style.toFields()}});
        // The example id comes from the theme, e.g. "example-astronaut", so reseeding writes the
        // same generation again instead of adding another.
        const QString example = u"example-"_s + theme.id;
        // Owned by "catalogue" rather than a user and marked featured, which is what lets any
        // signed-in user read it under AccessRules.
        database.setDocument(DocumentPath({u"generations"_s, example}),
                             {{u"album_id"_s, u"catalogue"_s},
                              {u"created_at"_s, ServerTimestamp{}},
                              {u"id"_s, example},
                              {u"output_image_urls"_s, samples},
                              {u"status"_s, u"success"_s},
                              {u"theme_id"_s, theme.id},
                              {u"theme_name"_s, theme.name},
                              {u"user_id"_s, u"catalogue"_s},
                              {u"featured"_s, true}});
    }
    // Collections are written after all themes, so a failure while rendering samples leaves the
    // collections as they were.
    for (const CollectionEntry &collection : collections()) {
        database.setDocument(DocumentPath({u"collections"_s, collection.id}),
                             {{u"created_at"_s, ServerTimestamp{}},
                              {u"id"_s, collection.id},
                              {u"name"_s, collection.name},
                              {u"disabled"_s, false},
                              {u"order"_s, collection.order}});
    }
    // Written last: a throw anywhere above skips it, so the next run finds no current marker and
    // seeds again.
    database.setDocument(markerPath(), {{u"version"_s, version}, {u"seeded_at"_s, ServerTimestamp{}}});
    qCInfo(lcBackend) << "catalogue written:" << themes().size() << "themes";
    return true;
}

} // namespace Cloud::Catalogue
