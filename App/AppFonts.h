#pragma once

#include <QString>

/// Registers the embedded Space Grotesk faces. Returns the family name to use; when no face can
/// be loaded, warns once on the console and answers the default sans family.
QString registerAppFonts();
