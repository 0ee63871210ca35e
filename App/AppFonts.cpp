#include "App/AppFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAppFonts, "brivel.app.fonts")

QString registerAppFonts()
{
    static const QString family = [] {
        QString loaded;
        const auto files = QDir(u":/fonts"_s).entryList({u"SpaceGrotesk-*.ttf"_s}, QDir::Files);
        for (const QString &file : files) {
            const int id = QFontDatabase::addApplicationFont(u":/fonts/"_s + file);
            if (id >= 0 && loaded.isEmpty())
                loaded = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        if (loaded.isEmpty()) {
            qCWarning(lcAppFonts) << "Space Grotesk fonts missing; using the default sans font";
            return QGuiApplication::font().family();
        }
        return loaded;
    }();
    return family;
}
