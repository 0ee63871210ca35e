/*
 * Forwards font registration to the font book's face registration.
 */
#include "App/AppFonts.h"

#include "Look/FontBook.h"

QString registerAppFonts()
{
    return FontBook::registerFaces();
}
