#pragma once
// The terrain height grid of the current design: (gTopoRowCnt + 1) x
// (gTopoColumnCnt + 1) heights, row after row, positive upward. The value at
// row r, column c belongs to x = lotBounds.floatLeft + c x spacing,
// z = lotBounds.floatTop + r x spacing, spacing being terrainGridSpacing (plan
// units). The grid is process-wide and replaced as a whole; its counts always
// describe the heights it holds (0 and 0 when there is no grid).

#include "engine/model/replaceable.h"

#include <cstdint>

extern float* gTopographyGrid;  // null when no terrain is in use
extern int32_t gTopoRowCnt;
extern int32_t gTopoColumnCnt;
// The last answer of TopoInUse.
extern uint8_t gTopoInUse;

// Replaces the grid with `heights` ((rows + 1) x (columns + 1) floats from
// new[], now owned by the grid) and its counts; null frees the grid and sets
// both counts to 0.
void InstallTopoGrid(float* heights, int32_t rows, int32_t columns);

// The number of heights of a grid of these counts, or 0 when a count is
// negative or the number does not fit the memory a grid may take.
uint64_t TopoGridHeightCount(int32_t rows, int32_t columns);

// Makes the grid a zero-filled one of these counts (the grid there, zeroed,
// when it holds as many heights); false, leaving no grid, when the counts
// cannot be a grid (TopoGridHeightCount) or memory runs out. Every grid a
// program sizes itself goes through here.
bool AllocateTopoGrid(int32_t rows, int32_t columns);

// A new zero-filled grid sized from the current document's lot bounds and grid
// spacing. Without settings the grid is freed. Counts that cannot be made (a
// spacing of 0 or less, a grid too large for memory) leave no grid.
void HostSetupTopoGrid();
extern Replaceable<void()> SetupTopoGrid;

// True when there is a grid; also records the answer in gTopoInUse.
bool HostTopoInUse();
extern Replaceable<bool()> TopoInUse;
