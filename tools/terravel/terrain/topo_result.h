#pragma once
// The terrain tool's end of the exchange: it reads the host's design as every
// tool does but leaves the terrain file to its own reader, and it gives back
// no drawing: the terrain travels in the terrain file, whose path goes with
// the closing notification. The result file only tells the host which of its
// terrain objects to delete and which excavations to replace.

#include <cstddef>
#include <cstdint>

// The shared exchange reader without the host's reading of the terrain file
// and its patch size reset.
bool TerrainPlugInFileRead(const char* path, int32_t toolID);

// The result records: a removal (310) for every host contour line, plot
// slope and slope section still in the design, one for every ID of the
// deletion list, a replacement (309) with the object for every excavation,
// then 500.
void TerrainDoWriteObjectsToHub();

// The longest terrain file path the host's settings can hold; a longer one
// is never sent (a cut path would name another file).
constexpr size_t kMaxTerrainPathBytes = 511;
