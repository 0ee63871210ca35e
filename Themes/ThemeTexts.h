#pragma once

#include <QString>

/// How the Home tab and its cards write the texts of collections and themes.
namespace ThemeTexts {

/// Every word with its first letter in upper case and the rest in lower case ("summer VIBES"
/// gives "Summer Vibes"); words are separated by white space, which is kept as it is.
[[nodiscard]] QString capitalizedWords(const QString &text);

/// The first character in upper case, the rest unchanged ("dark Knight" gives "Dark Knight");
/// empty stays empty.
[[nodiscard]] QString firstLetterUppercased(const QString &text);

} // namespace ThemeTexts
