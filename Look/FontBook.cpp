/*
 * Registers the embedded Space Grotesk faces with Qt's font database and resolves face names such
 * as "SpaceGrotesk-Bold" to fonts. The first call to registry() loads the eager faces once and
 * picks the app's family; the other faces load on first request under a mutex. font() strips the
 * prefix and finds the weight. When the face is unknown or its file failed, it falls back to the
 * default family with one warning per name.
 */
#include "Look/FontBook.h"

#include "Look/LookLog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString prefix = u"SpaceGrotesk-"_s;

struct Face
{
    QString weightName;
    QFont::Weight weight;
    // Registered with the others at start-up; else on first use (no screen's first frame has it).
    bool eager;
};

const QList<Face> &faces()
{
    static const QList<Face> list = {
        {u"Light"_s, QFont::Light, false},
        {u"Regular"_s, QFont::Normal, true},
        {u"Medium"_s, QFont::Medium, true},
        {u"SemiBold"_s, QFont::DemiBold, false},
        {u"Bold"_s, QFont::Bold, true},
    };
    return list;
}

// The family of the face's file once it is registered; empty when it could not be loaded.
QString registerFace(const Face &face)
{
    const int id = QFontDatabase::addApplicationFont(u":/fonts/"_s + prefix + face.weightName + u".ttf"_s);
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();
}

struct Registry
{
    QHash<QString, QString> familyOfFace; // weight name -> family of the loaded file
    QSet<QString> tried;                  // weight names registered or found missing
    QString family;
};

// Guards the registry's faces after its start-up ones.
QMutex lazyFaces;

Registry &registry()
{
    // A function-local static, so the eager faces are registered only on the first call, and C++
    // makes that initialisation thread-safe.
    static Registry r = [] {
        Registry result;
        for (const Face &face : faces()) {
            if (!face.eager)
                continue;
            result.tried.insert(face.weightName);
            const QString family = registerFace(face);
            if (family.isEmpty())
                continue;
            result.familyOfFace.insert(face.weightName, family);
            // Regular's family wins; when Regular fails, the first eager face that loaded (Medium,
            // then Bold) gives it.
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

// The loaded faces, `weightName`'s among them once it is registered (on first use).
QHash<QString, QString> familiesWith(const QString &weightName)
{
    Registry &r = registry();
    const QMutexLocker lock(&lazyFaces);
    // A weight is marked tried even when its file fails, so a missing face is attempted once;
    // names not in faces() are never marked and are searched again on each call.
    if (!r.tried.contains(weightName)) {
        const auto face = std::find_if(faces().cbegin(), faces().cend(),
                                       [&weightName](const Face &f) { return f.weightName == weightName; });
        if (face != faces().cend()) {
            r.tried.insert(weightName);
            if (const QString family = registerFace(*face); !family.isEmpty())
                r.familyOfFace.insert(weightName, family);
        }
    }
    // Returned by value so the caller reads the map after the lock is released.
    return r.familyOfFace;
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
    // A name without the prefix yields a tail that matches no face, so nothing new is registered,
    // and the three-argument font then warns.
    return font(name, size, familiesWith(name.mid(prefix.size())));
}

QFont FontBook::font(const QString &name, qreal size, const QHash<QString, QString> &loadedFaces)
{
    QFont font;
    // Sizes round to whole pixels, at least 1: 0.4 gives 1, 17.6 gives 18.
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
    return name.startsWith(prefix) && familiesWith(name.mid(prefix.size())).contains(name.mid(prefix.size()));
}

QStringList FontBook::weightNames()
{
    QStringList names;
    for (const Face &face : faces())
        names.append(face.weightName);
    return names;
}
