#pragma once
// Red and blue of a row of pixels changing places: the frame's colour is read
// fastest as R, G, B, A bytes, while the window takes Format_RGB32 words
// (0xAARRGGBB in the machine's byte order, so B, G, R, A bytes). The widest
// vectors the processor has do it; every kind gives the same bytes as the
// plain loop, which tests check one kind at a time.

#include <QtGlobal>

// The kinds of instructions a row can be turned with.
enum class SwapInstructions { kPlain, kAvx2, kAvx512 };

// Turns the width pixels from row in place, with the widest kind at hand.
void SwapRedAndBlue(uchar* row, int width);

// The same with one kind only; false, with nothing changed, when the
// processor lacks it.
bool SwapRedAndBlueWith(SwapInstructions instructions, uchar* row, int width);
