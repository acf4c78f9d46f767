#include "tools/portano/home_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/model/shell_services.h"
#include "engine/render/rt_frame.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty design has negative extents: the camera then stands this far.
constexpr float kEmptyDesignFlyDistance = 240.0f;
constexpr float kHomeHeading = 270.0f;
// Room left above the wall's top, as a share of its height.
constexpr float kFramingMargin = 1.25f;
constexpr float kRadiansPerDegree = 0.017453292f;

// The level camera looks at the ground, so the wall's top is in sight only
// from this far: its height (with a margin) over the half field of view.
float WallFramingDistance(const DocState& s)
{
    if (!gPreviewWallObject)
        return 0.0f;
    float top = 0.0f;
    for (const Poinz* p = gPreviewWallObject->firstPoint; p; p = p->next)
        top = std::max(top, p->startHeight + p->segmentBaseElevation);
    const float halfView = std::tan(FieldOfViewFor(s) * 0.5f * kRadiansPerDegree);
    return halfView > 0.0f ? kFramingMargin * ConvertWorldToScreen(top, &s, false) / halfView : 0.0f;
}

}  // namespace

void ComponentToolSetToHomeView()
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    s->viewPitch = 0.0f;
    s->viewTarget = FloatPoint{};
    if (s->cameraMode == kFlyAround) {
        float width = 0.0f;
        float height = 0.0f;
        GetWindowWidthAndHeight(&width, &height);
        s->walkEyeHeight = height < 0.0f ? gCasingSize.floatBottom : height * 0.5f;
        float distance = 2.0f * std::max(width, height);
        if (distance < 0.0f)
            distance = kEmptyDesignFlyDistance;
        s->flyAltitude = std::max(distance, WallFramingDistance(*s));
        s->setting105 = 0.0f;
        s->setting106 = kHomeHeading;
    }
    gRenderDirty = 1;
    Refresh();
}
