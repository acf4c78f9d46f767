#include "tools/portano/replacements.h"

#include "engine/model/support_folders.h"
#include "engine/render/ground_surface.h"
#include "tools/common/shared_versions.h"

// The shell's versions come with the shell (the full build).
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#endif

void NoGround() {}

DimensionLineSpacing ComponentToolDimensionLineSpacing(uint8_t tracking, float offset, float gap)
{
    if (tracking)
        return {3.0f, 1.0f, 2.0f, 2.0f, 8.5f};
    DimensionLineSpacing spacing = HostDimensionLineSpacingFor(tracking, offset, gap);
    spacing.shortSpan = 1000.5f;
    return spacing;
}

void InstallComponentToolReplacements()
{
    RenderGLLot.Install(&NoGround);
    RenderGLLotBase.Install(&NoGround);
    DimensionLineSpacingFor.Install(&ComponentToolDimensionLineSpacing);
    LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&AuxletTerminateApplication);
    InstallToolAuxletDispatcher();
#endif
}

void InstallPortanoReplacements()
{
    // Versions both builds share.
    InstallComponentToolReplacements();
}
