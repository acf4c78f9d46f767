#include "engine/model/terrain_grid.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

float* gTopographyGrid = nullptr;
int32_t gTopoRowCnt = 0;
int32_t gTopoColumnCnt = 0;
uint8_t gTopoInUse = 0;

namespace {

// A grid larger than this is not a terrain anyone drew; refusing it keeps a
// damaged count from taking all memory.
constexpr uint64_t kMaxTopoGridHeights = uint64_t{1} << 26;

void ResetTerrainGridGlobals()
{
    InstallTopoGrid(nullptr, 0, 0);
    gTopoInUse = 0;
}

const bool sRegistered = RegisterGlobalsReset(&ResetTerrainGridGlobals);

// The whole part of value / spacing as the counts take it; -1 when it cannot be a count.
int32_t CellCount(float extent, float spacing)
{
    const float whole = std::trunc(extent);
    const float cells = std::trunc(whole / spacing);
    if (!std::isfinite(cells) || cells < 0.0f || cells >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return -1;
    return static_cast<int32_t>(cells);
}

}  // namespace

void InstallTopoGrid(float* heights, int32_t rows, int32_t columns)
{
    delete[] gTopographyGrid;
    gTopographyGrid = heights;
    gTopoRowCnt = heights ? rows : 0;
    gTopoColumnCnt = heights ? columns : 0;
}

uint64_t TopoGridHeightCount(int32_t rows, int32_t columns)
{
    if (rows < 0 || columns < 0)
        return 0;
    const uint64_t count = (uint64_t(rows) + 1) * (uint64_t(columns) + 1);
    return count <= kMaxTopoGridHeights ? count : 0;
}

bool AllocateTopoGrid(int32_t rows, int32_t columns)
{
    const uint64_t count = TopoGridHeightCount(rows, columns);
    // Every open sizes a grid for its lot, mostly as large as the one
    // before: that one is zeroed where it lies instead of freed and made
    // again (a large block taken from the heap also sorts all its small
    // free blocks first).
    if (count != 0 && gTopographyGrid && TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt) == count) {
        std::fill_n(gTopographyGrid, count, 0.0f);
        gTopoRowCnt = rows;
        gTopoColumnCnt = columns;
        return true;
    }
    InstallTopoGrid(nullptr, 0, 0);
    if (count == 0)
        return false;
    InstallTopoGrid(new (std::nothrow) float[count](), rows, columns);
    return gTopographyGrid != nullptr;
}

void HostSetupTopoGrid()
{
    const DocState* settings = CurrentDocState();
    const float spacing = settings ? settings->terrainGridSpacing : 0.0f;
    if (!(spacing > 0.0f)) {
        InstallTopoGrid(nullptr, 0, 0);
        return;
    }
    const FloatRect& lot = settings->lotBounds;
    const int32_t rows = CellCount(lot.floatBottom - lot.floatTop, spacing);
    const int32_t columns = CellCount(lot.floatRight - lot.floatLeft, spacing);
    AllocateTopoGrid(rows, columns);
}

bool HostTopoInUse()
{
    gTopoInUse = gTopographyGrid != nullptr;
    return gTopoInUse != 0;
}

Replaceable<void()> SetupTopoGrid(&HostSetupTopoGrid);
Replaceable<bool()> TopoInUse(&HostTopoInUse);
