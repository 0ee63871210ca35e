/*
 * Tells which flavour is running from the bundle identifier's prefix and picks that flavour's
 * build settings. The prefix test splits both strings into grapheme clusters, brings each cluster
 * to Unicode form C, and compares them in order. pick() checks the Quovix prefix before the Brivel
 * one and falls back when neither matches. page() and isQuovixFlavour() treat anything that does
 * not match the Brivel prefix as Quovix. Page addresses are computed once per bundle and path,
 * keyed "page:" plus the path.
 */
#include "Core/Flavour/Flavour.h"

#include "BuildSettings.h"

#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// Turns a NUL-terminated UTF-16 build setting into a QString; the view finds the length by
// scanning for the terminating zero.
QString text(const char16_t *value) { return QStringView(value).toString(); }

// Splits text into user-perceived characters, each in composed form C, so that a precomposed "é"
// and "e" followed by a combining acute give the same element.
QStringList graphemes(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        // The guard keeps empty pieces out of the list should a boundary repeat the previous
        // position.
        if (end > start)
            result.append(text.mid(start, end - start).normalized(QString::NormalizationForm_C));
        start = end;
    }
    return result;
}

} // namespace

// Comparing cluster by cluster, rather than with startsWith, means a prefix ending in "e" does not
// match an identifier whose next cluster is "e" plus a combining mark: startsWith would accept it,
// but here the cluster "é" differs from "e". A prefix with more clusters than the identifier fails
// at once.
bool identifierHasPrefix(const QString &identifier, const QString &prefix)
{
    const QStringList id = graphemes(identifier);
    const QStringList pre = graphemes(prefix);
    if (pre.size() > id.size())
        return false;
    for (qsizetype i = 0; i < pre.size(); ++i) {
        if (pre.at(i) != id.at(i))
            return false;
    }
    return true;
}

namespace {

// The Quovix prefix is tested first, so an identifier that matches both prefixes gets the Quovix
// value; fallback is called only when neither prefix matches.
template<typename Choose>
QString pick(const Bundle &bundle, const char16_t *quovix, const char16_t *brivel, Choose fallback)
{
    if (bundleHasPrefix(bundle, Flavour::Quovix))
        return text(quovix);
    if (bundleHasPrefix(bundle, Flavour::Brivel))
        return text(brivel);
    return fallback();
}

// The site is chosen by the Brivel prefix alone, with Quovix for everything else. A failed parse
// stores an invalid QVariant, so later calls return absent without parsing again.
std::optional<QUrl> page(const Bundle &bundle, const QString &path)
{
    const QVariant value = bundle.computedOnce(u"page:"_s + path, [&bundle, &path] {
        const QString site = bundleHasPrefix(bundle, Flavour::Brivel) ? text(BuildSettings::brivelWebsite)
                                                                      : text(BuildSettings::quovixWebsite);
        const auto url = parseUrlStrictly(site + path);
        return url ? QVariant(*url) : QVariant();
    });
    if (!value.isValid())
        return std::nullopt;
    return value.toUrl();
}

} // namespace

// Any flavour other than Brivel gives the Quovix prefix.
QString bundlePrefix(Flavour flavour)
{
    return flavour == Flavour::Brivel ? text(BuildSettings::brivelBundlePrefix)
                                      : text(BuildSettings::quovixBundlePrefix);
}

// A bundle without an identifier matches no flavour.
bool bundleHasPrefix(const Bundle &bundle, Flavour flavour)
{
    const auto &identifier = bundle.identifier();
    return identifier && identifierHasPrefix(*identifier, bundlePrefix(flavour));
}

bool bundleHasPrefix(Flavour flavour) { return bundleHasPrefix(Bundle::main(), flavour); }

// Also true for a bundle without an identifier or one that matches neither prefix.
bool isQuovixFlavour(const Bundle &bundle) { return !bundleHasPrefix(bundle, Flavour::Brivel); }

bool isQuovixFlavour() { return isQuovixFlavour(Bundle::main()); }

QString supportEmail(const Bundle &bundle)
{
    return pick(bundle, BuildSettings::quovixSupportEmail, BuildSettings::brivelSupportEmail,
                [] { return text(BuildSettings::generalSupportEmail); });
}

QString appStoreId(const Bundle &bundle)
{
    return pick(bundle, BuildSettings::quovixAppStoreId, BuildSettings::brivelAppStoreId, [] { return QString(); });
}

QString facebookAppId(const Bundle &bundle)
{
    return pick(bundle, BuildSettings::quovixFacebookAppId, BuildSettings::brivelFacebookAppId,
                [] { return QString(); });
}

QString adjustAppToken(const Bundle &bundle)
{
    return pick(bundle, BuildSettings::quovixAdjustToken, BuildSettings::brivelAdjustToken, [] { return QString(); });
}

std::optional<QUrl> privacyURL(const Bundle &bundle) { return page(bundle, u"/privacy"_s); }

std::optional<QUrl> termsURL(const Bundle &bundle) { return page(bundle, u"/terms"_s); }

QString shortVersion(const Bundle &bundle) { return bundle.infoString(u"CFBundleShortVersionString"_s); }

QString bundleName(const Bundle &bundle) { return bundle.infoString(u"CFBundleName"_s); }

QString buildNumber(const Bundle &bundle) { return bundle.infoString(u"CFBundleVersion"_s); }

// An empty text is refused before QUrl sees it; StrictMode rejects addresses that tolerant parsing
// would repair.
std::optional<QUrl> parseUrlStrictly(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// "app_name" is the only key with an entry here.
QString localizedString(const QString &key, const Bundle &bundle)
{
    if (key == u"app_name"_s)
        return isQuovixFlavour(bundle) ? u"Quovix"_s : u"Brivel"_s;
    return key;
}
