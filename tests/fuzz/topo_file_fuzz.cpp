// The terrain tool's terrain files, read into the current document; a file
// that is refused leaves the grid and the objects as they were.

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/terrain_grid.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/terravel/terrain/topo_file.h"

FUZZ_READER(topo_file)
{
    const float* grid = gTopographyGrid;
    const Objex* first = input.document()->itsCurLayer->firstObject;
    if (!TopoFileRead(input.path())) {
        FuzzCheck(gTopographyGrid == grid, "a refused file replaced the grid");
        FuzzCheck(input.document()->itsCurLayer->firstObject == first, "a refused file left objects");
    }
}
