/*
 * Defines the two logging categories that the header declares.
 */
#include "Themes/ThemesLog.h"

Q_LOGGING_CATEGORY(lcHome, "brivel.themes.home")
Q_LOGGING_CATEGORY(lcGeneration, "brivel.themes.generation")
