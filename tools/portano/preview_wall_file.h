#pragma once
// The program's preview wall file ("WallObject.dat" among its resources),
// made by our own exchange writer at build time: a version-5000 file with the
// settings of a new design, one layer and one wall with one window child.
// The window is written as a plain rectangular window (version 5000 carries
// no custom openings); the fit of the preview wall makes it the custom one.

#include <cstdint>
#include <vector>

// The file's bytes; empty when no design could be made for the write.
std::vector<uint8_t> MakePreviewWallFile();
