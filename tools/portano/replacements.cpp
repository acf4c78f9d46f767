#include "tools/portano/replacements.h"

#include "engine/render/ground_surface.h"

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
}

void InstallPortanoReplacements()
{
    // Versions both builds share.
    InstallComponentToolReplacements();
}
