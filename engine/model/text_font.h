#pragma once
// The application's default text font, copied into new text objects and given
// to text objects that come without a font of their own.

#include "engine/model/records.h"

extern LOGFONT gTextFontInfo;
