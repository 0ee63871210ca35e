#pragma once

#include "Platform/Bundle/Bundle.h"

#include <QUrl>

#include <optional>

/// The two products built from this code base. The running one is told by the prefix of the
/// bundle identifier, asked afresh at every read; every value here may be read from any thread.
enum class Flavour {
    Quovix,
    Brivel
};

/// The bundle-identifier prefix of a flavour (a build setting).
[[nodiscard]] QString bundlePrefix(Flavour flavour);

/// Does the bundle's identifier begin with the flavour's prefix? Compared by user-perceived
/// characters, canonically equivalent and case-sensitive; no identifier never matches.
[[nodiscard]] bool bundleHasPrefix(const Bundle &bundle, Flavour flavour);
/// The comparison behind bundleHasPrefix: an identifier equal to the prefix matches.
[[nodiscard]] bool identifierHasPrefix(const QString &identifier, const QString &prefix);
[[nodiscard]] bool bundleHasPrefix(Flavour flavour);

/// False exactly when the bundle has an identifier beginning with the Brivel prefix.
[[nodiscard]] bool isQuovixFlavour(const Bundle &bundle);
[[nodiscard]] bool isQuovixFlavour();

/// Support address of the flavour; the general address when neither prefix matches.
[[nodiscard]] QString supportEmail(const Bundle &bundle = Bundle::main());
/// App Store id (10 digits); empty when neither prefix matches.
[[nodiscard]] QString appStoreId(const Bundle &bundle = Bundle::main());
/// Facebook app id (the Instagram source application); empty when neither prefix matches.
[[nodiscard]] QString facebookAppId(const Bundle &bundle = Bundle::main());
/// Attribution app token (12 characters); empty when neither prefix matches.
[[nodiscard]] QString adjustAppToken(const Bundle &bundle = Bundle::main());

/// The flavour's privacy page ("/privacy" on its web site); the Quovix page unless the Brivel
/// prefix matches. Computed once per bundle; absent when the address does not parse.
[[nodiscard]] std::optional<QUrl> privacyURL(const Bundle &bundle = Bundle::main());
/// The flavour's terms page ("/terms"), chosen like privacyURL().
[[nodiscard]] std::optional<QUrl> termsURL(const Bundle &bundle = Bundle::main());

/// "CFBundleShortVersionString"; empty when missing.
[[nodiscard]] QString shortVersion(const Bundle &bundle = Bundle::main());
/// "CFBundleName"; empty when missing.
[[nodiscard]] QString bundleName(const Bundle &bundle = Bundle::main());
/// "CFBundleVersion"; empty when missing.
[[nodiscard]] QString buildNumber(const Bundle &bundle = Bundle::main());

/// The text of a keyed localisation entry: "app_name" is the flavour's display name ("Brivel"
/// when the Brivel prefix matches, "Quovix" otherwise); a key without an entry is its own text.
[[nodiscard]] QString localizedString(const QString &key, const Bundle &bundle = Bundle::main());

/// Parses an address strictly (QUrl::StrictMode): absent for an empty or invalid text.
[[nodiscard]] std::optional<QUrl> parseUrlStrictly(const QString &text);
