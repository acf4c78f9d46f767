#include "engine/render/cutaway.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/render_flags.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/rt_frame.h"

#include <algorithm>
#include <GL/gl.h>

#include <cmath>
#include <utility>
#include <vector>

Float3DRect gCutawayBounds;
float gCutawayRange;
float gSlicePaneEquation[4];

namespace {

// The model's bounds for a cut as measured last, and what they were measured
// from. Every frame asks for them, and the walk over every point costs as
// much as a good part of a frame: they are measured again only when the model
// changed since (every change of a list of objects or points, of an object's
// links or of its box goes through NoteModelChanged), when the document, its
// layers or which of them are shown changed, or for the other kind of cut. A
// tool that measures layers or objects its own way may read more: its bounds
// are never kept.
struct KeptBounds {
    bool valid = false;
    const DocumentModel* document = nullptr;
    bool top = false;
    uint64_t stamp = 0;
    std::vector<std::pair<const Layer*, bool>> layers;
    Float3DRect box{};
};
KeptBounds sKept;

std::vector<std::pair<const Layer*, bool>> ShownLayers(const Layer* first)
{
    std::vector<std::pair<const Layer*, bool>> layers;
    for (const Layer* layer = first; layer; layer = layer->next)
        layers.emplace_back(layer, layer->visible);
    return layers;
}

// The bounds of the model along the cuts from the sides or from the top.
Float3DRect ModelBoundsForCut(bool top)
{
    Float3DRect box = EmptyBounds3D();
    const bool keepable = top || (!GetLayer3DBounds.IsReplaced() && !GetObject3DBounds.IsReplaced());
    std::vector<std::pair<const Layer*, bool>> layers = ShownLayers(gCurDocument->itsLayers);
    if (keepable && sKept.valid && sKept.document == gCurDocument && sKept.top == top &&
        sKept.stamp == gModelChangeStamp && sKept.layers == layers)
        return sKept.box;
    const uint64_t stamp = gModelChangeStamp;
    if (top)
        GetAllSpecialLayers3DBounds(gCurDocument->itsLayers, false, &box, false);
    else
        GetAllLayers3DBounds(gCurDocument->itsLayers, false, &box, false);
    // A measure that built something (a wall's solid on its first need) is
    // taken again next time, from the model as it is now.
    sKept = KeptBounds{keepable && stamp == gModelChangeStamp, gCurDocument, top, stamp, std::move(layers), box};
    return box;
}

// The start-up values of the globals above, set again by every ResetEngineGlobals.
void ResetCutawayGlobals()
{
    sKept = KeptBounds{};
    gCutawayBounds = EmptyBounds3D();
    gCutawayRange = 4800.0f;
    std::fill_n(gSlicePaneEquation, 4, float{});
}
[[maybe_unused]] const bool sGlobalsRegistered = [] {
    ResetCutawayGlobals();
    return RegisterGlobalsReset(&ResetCutawayGlobals);
}();
}  // namespace

namespace {

DocState* Settings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

constexpr float kMargin = 100.0f;

}  // namespace

void SetSlicePlaneBounds()
{
    DocState* s = Settings();
    if (!s)
        return;
    Float3DRect box = EmptyBounds3D();
    const int16_t direction = s->cutAwayStep;
    if (direction >= 0 && direction <= 4)
        box = ModelBoundsForCut(direction == 4);
    box.floatTop -= kMargin;
    box.floatLeft -= kMargin;
    box.floatBack -= kMargin;
    box.floatBottom += kMargin;
    box.floatRight += kMargin;
    box.floatFront += kMargin;
    gCutawayBounds = box;
    switch (direction) {
    case 0:
    case 2: gCutawayRange = std::fabs(box.floatFront - box.floatBack); break;
    case 1:
    case 3: gCutawayRange = std::fabs(box.floatRight - box.floatLeft); break;
    case 4: gCutawayRange = std::fabs(box.floatBottom - box.floatTop); break;
    default: break;
    }
    if (gCutawayRange == 0.0f)
        gCutawayRange = 1.0f;
}

void ComputeSlicePlane()
{
    if (gCutawayRange == 0.0f)
        gCutawayRange = 1.0f;
    DocState* s = Settings();
    if (!s)
        return;
    const float p = static_cast<float>(s->cutAwayLevel);
    const float range = gCutawayRange;
    const Float3DRect& b = gCutawayBounds;
    float q[3][3];
    auto set = [&q](int i, float x, float y, float z) {
        q[i][0] = x;
        q[i][1] = y;
        q[i][2] = z;
    };
    switch (s->cutAwayStep) {
    case 0: {
        const float l = p - (b.floatBack + range);
        set(0, 100, 100, l), set(1, 100, -100, l), set(2, -100, -100, l);
        break;
    }
    case 1: {
        const float l = (range - b.floatRight) - p;
        set(0, l, 100, 100), set(1, l, -100, 100), set(2, l, -100, -100);
        break;
    }
    case 2: {
        const float l = (range - b.floatFront) - p;
        set(0, -100, -100, l), set(1, 100, -100, l), set(2, 100, 100, l);
        break;
    }
    case 3: {
        const float l = p - (b.floatLeft + range);
        set(0, l, -100, -100), set(1, l, -100, 100), set(2, l, 100, 100);
        break;
    }
    case 4: {
        const float h = 5.0f * (p + 100.0f - range);
        set(0, -100, h, -100), set(1, 100, h, -100), set(2, 100, h, 100);
        break;
    }
    default:
        for (float& value : gSlicePaneEquation)
            value = 0.0f;
        return;
    }
    CalcParametric(q[0][0], q[0][1], q[0][2], q[1][0], q[1][1], q[1][2], q[2][0], q[2][1], q[2][2],
                   &gSlicePaneEquation[0], &gSlicePaneEquation[1], &gSlicePaneEquation[2], &gSlicePaneEquation[3]);
}

void LoadSlicePlane()
{
    const GLdouble equation[4] = {gSlicePaneEquation[0], gSlicePaneEquation[1], gSlicePaneEquation[2],
                                  gSlicePaneEquation[3]};
    glClipPlane(GL_CLIP_PLANE0, equation);
}

int RescaleCutawaySliderValue(int value, int oldMaximum, int newMaximum)
{
    if (oldMaximum == 0)
        return value;
    const double scaled = static_cast<double>(value) / oldMaximum * newMaximum;
    return static_cast<int>(std::lround(scaled));
}

void RealTimeCutawayOpenGL(CutawayDragPhase phase)
{
    DocState* s = Settings();
    if (!s || !CurrentLiveViewTarget())
        return;
    if (phase == CutawayDragPhase::kPress) {
        gRealTimeDraw = 1;
        RTInitializeGLScene();
    }
    ComputeSlicePlane();
    RTSetViewpoint(s);
    RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
    RTFinalizeGLScene();
    if (phase == CutawayDragPhase::kRelease) {
        gRealTimeDraw = 0;
        gRefreshRender = 1;
    }
}
