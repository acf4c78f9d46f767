#include "tools/portano/replacements.h"

#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/render/ground_surface.h"
#include "tools/portano/component_builders.h"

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

    // Component builders: the preview opening is built from the drawing.
    BuildCustomWindowFrame.Install(&ComponentToolBuildCustomWindowFrame);
    CarveDoorWindowAttachment.Install(&ComponentToolCarveDoorWindowAttachment);
    CarveCustomOpening.Install(&ComponentToolCarveCustomShape);
}

void InstallPortanoReplacements()
{
    // Versions both builds share.
    InstallComponentToolReplacements();
}
