#include "tools/terravel/replacements.h"

#include "engine/model/document.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/rt_site.h"

void TerrainToolRTRenderGLLot()
{
    if (!CurrentDocState())
        return;
    RTRenderGround(TopoInUse(), 8);
}

void InstallTerravelReplacements() { RTRenderGLLot.Install(&TerrainToolRTRenderGLLot); }
