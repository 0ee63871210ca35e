#include "App/AppFonts.h"

#include "App/Look/FontBook.h"

QString registerAppFonts()
{
    return FontBook::registerFaces();
}
