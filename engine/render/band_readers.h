#pragma once
// Reading a large frame back in bands side by side. One thread copies a
// 1920 x 1080 frame out of the software rasterizer's memory more slowly than
// the rasterizer's threads drew it, so a few reader threads, each with a
// context of its own that shares the 3D view's, read a band of rows each
// while the caller reads the first. Main thread only; the 3D view's context
// must exist.

#include <QRect>

#include <cstdint>

// Reads the part (top-left origin) of the colour texture of a frame
// frameHeight rows high into rows of bytesPerLine bytes from bits, top row
// first, as Format_RGB32 words; asRGBABytes when the colour is read fastest
// as R, G, B, A bytes (red and blue then change places after the read). The
// caller has drawn the frame and waited for it (glFinish), and its own
// context, with the frame bound, reads the first band. False without a
// texture, for a part too small to share out, or when no readers can be had
// (nothing is read then): the caller reads the whole part itself.
bool ReadTextureInBands(uint32_t texture, int frameHeight, const QRect& part, uchar* bits, qsizetype bytesPerLine,
                        bool asRGBABytes);

// Reads rows of the framebuffer bound for reading in the current context,
// as ReadTextureInBands reads a band: the caller has set the pack row
// length and GL_PACK_INVERT_MESA.
void ReadBoundRowsTopFirst(const QRect& part, int frameHeight, uchar* bits, qsizetype bytesPerLine,
                           bool asRGBABytes);

// The reader threads running: none before the first large read, after
// EndBandReaders, or where another thread cannot draw.
int BandReadersRunning();

// Stops the readers and deletes their contexts, before the 3D view's
// context goes; none is made after.
void EndBandReaders();
