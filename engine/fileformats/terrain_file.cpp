#include "engine/fileformats/terrain_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/terrain_grid.h"

#include <new>

bool DoReadGrid(TerrainGridRead* grid)
{
    if (!grid)
        return false;
    ReadFloat(&grid->spacing);
    ReadFloat(&grid->lotSize.floatH);
    ReadFloat(&grid->lotSize.floatV);
    ReadShort(&grid->lotSizeUnit);
    ReadFloat(&grid->lotBounds.floatLeft);
    ReadFloat(&grid->lotBounds.floatRight);
    ReadFloat(&grid->lotBounds.floatTop);
    ReadFloat(&grid->lotBounds.floatBottom);
    ReadLong(&grid->rows);
    ReadLong(&grid->columns);
    grid->heights.reset();
    if (StreamReadFailed())
        return false;
    if (grid->rows <= 0 || grid->columns <= 0)
        return true;
    const uint64_t count = TopoGridHeightCount(grid->rows, grid->columns);
    if (count == 0 || count > StreamBytesLeft() / sizeof(float))
        return false;
    grid->heights.reset(new (std::nothrow) float[count]);
    if (!grid->heights)
        return false;
    for (uint64_t i = 0; i < count; ++i)
        ReadFloat(&grid->heights[i]);
    return !StreamReadFailed();
}

void ApplyTerrainGrid(TerrainGridRead& grid)
{
    DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!settings)
        return;
    settings->terrainGridSpacing = grid.spacing;
    settings->lotSizeFeet = grid.lotSize;
    settings->lotSizeUnit = grid.lotSizeUnit;
    settings->lotBounds = grid.lotBounds;
    if (grid.heights)
        InstallTopoGrid(grid.heights.release(), grid.rows, grid.columns);
    else
        InstallTopoGrid(nullptr, 0, 0);
}
