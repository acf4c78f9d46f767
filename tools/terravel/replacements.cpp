#include "tools/terravel/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/document.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/rt_site.h"
#include "tools/common/shared_versions.h"

void TerrainToolRTRenderGLLot()
{
    if (!CurrentDocState())
        return;
    RTRenderGround(TopoInUse(), 8);
}

void InstallTerravelReplacements()
{
    RTRenderGLLot.Install(&TerrainToolRTRenderGLLot);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
}
