#include "tools/portano/replacements.h"

#include "engine/model/type_data.h"
#include "engine/render/ground_surface.h"
#ifdef DOMISTO_WITH_PANES
#include "shell/inspectors/slots.h"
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

bool ComponentToolWindowFlipsEnabled(int16_t style) { return style != kRectangularWindowStyle; }

void InstallPortanoReplacements()
{
    RenderGLLot.Install(&NoGround);
    RenderGLLotBase.Install(&NoGround);
    DimensionLineSpacingFor.Install(&ComponentToolDimensionLineSpacing);
#ifdef DOMISTO_WITH_PANES
    WindowFlipsEnabled.Install(&ComponentToolWindowFlipsEnabled);
#endif
}
