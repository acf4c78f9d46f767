/*
 * Holds the default text font and restores its starting values on a globals reset.
 */
#include "engine/model/text_font.h"

#include "engine/model/globals.h"

#include <cstring>

LOGFONT gTextFontInfo;

namespace {
void ResetTextFontGlobals()
{
    gTextFontInfo = LOGFONT{};
    gTextFontInfo.lfHeight = -28;
    gTextFontInfo.lfItalic = 1;
    gTextFontInfo.lfPitchAndFamily = 52;
    std::strcpy(gTextFontInfo.lfFaceName, "Arial");
}

// The comma operator fills the font before registering.
const bool sRegistered = (ResetTextFontGlobals(), RegisterGlobalsReset(&ResetTextFontGlobals));
}  // namespace
