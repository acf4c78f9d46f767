#include "tools/terravel/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/bounds.h"
#include "engine/model/document.h"
#include "engine/model/selection.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/rt_site.h"
#include "tools/common/shared_versions.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_file.h"

void TerrainToolRTRenderGLLot()
{
    if (!CurrentDocState())
        return;
    RTRenderGround(TopoInUse(), 8);
}

void InstallTerravelReplacements()
{
    RTRenderGLLot.Install(&TerrainToolRTRenderGLLot);
    SetupTopoGrid.Install(&TerrainSetupTopoGrid);
    TopoInUse.Install(&TerrainTopoInUse);
    CanObjectBeSelected.Install(&TerrainCanObjectBeSelected);
    GetLayer3DBounds.Install(&TerrainGetLayer3DBounds);
    DoWriteObjects.Install(&TerrainDoWriteObjects);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
}
