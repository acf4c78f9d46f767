/*
 * Keeps a wall and its window children matched to the extent of the drawn design, and steps the
 * selection past that wall. UpdateCasingRelated drives the fit: it scales the design if asked,
 * stores the boundary, measures the visible layers and hands the result to FitPreviewWall, which
 * moves the wall's ends, resizes its windows and rebuilds the 3D form. gPreviousCasingSize carries
 * the boundary from one fit to the next, so scaling has to run before it is overwritten.
 */
#include "tools/portano/preview_wall.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/tracking/wall_attachments.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"

#include <algorithm>
#include <cmath>
#include <utility>

FloatRect gPreviousCasingSize{};

void RebuildPreviewWall3D(Objex* wall)
{
    if (!wall)
        return;
    // The wall's own form comes first, then its attachments, and the scene is told last so that it
    // takes up the finished result.
    Update3DWall(wall);
    UpdateAllWallAttachments(wall);
    gRenderHooks.ObjectChanged3D(wall);
}

void ComponentToolRenderAllLayers()
{
    HostRenderAllLayers();
    // A hidden view renders nothing now; showing it calls this again. The
    // wall goes in without a second round of the view's status text, which
    // the host's render has already cleared.
    if (gRenderOnShow || !gWallLayer || !gWallLayer->visible)
        return;
    for (Objex* object = gWallLayer->firstObject; object; object = object->next)
        RenderEntireObject(object);
}

namespace {

constexpr float kEmptyExtent = -64000.0f;
constexpr float kWallBeyondOpening = 96.0f;

void ResetPreviewWallGlobals() { gPreviousCasingSize = {}; }
// Registered during static initialisation. After a reset the stored boundary is all zeros, which
// ScaleDesignToBoundary turns into a factor of 1.
[[maybe_unused]] const bool sRegistered = RegisterGlobalsReset(&ResetPreviewWallGlobals);

// Every object of the visible layers, scaled about the origin; the edit
// rebuilds each outline's band.
void ScaleDesignToBoundary()
{
    // The scale command works on the selection, so everything visible is selected first and
    // deselected afterwards; the former selection is not restored.
    Layer* layers = gCurDocument->itsLayers;
    SelectVisualAllLayers(layers, kSelect, 0);
    TransformRecord scale{};
    // A right edge going from 30 to 45 stretches x by 1.5. A stored edge of zero, as before the
    // first fit, gives 1 instead of a division by zero; y keeps its size.
    scale.scale = {gPreviousCasingSize.floatRight != 0.0f ? gCasingSize.floatRight / gPreviousCasingSize.floatRight
                                                          : 1.0f,
                   1.0f,
                   gPreviousCasingSize.floatBottom != 0.0f
                       ? gCasingSize.floatBottom / gPreviousCasingSize.floatBottom
                       : 1.0f};
    SelectedObjectAllLayers(layers, 1, kScaleCommand, reinterpret_cast<intptr_t>(&scale));
    SelectVisualAllLayers(layers, kDeselect, 0);
}

void FitPreviewWall(Objex* wall, float width, float height)
{
    const ComponentToolBuild& build = CurrentComponentToolBuild();
    // A width of 60 gives 126: the ends go to x = 126 and x = -126, and the same 126, measured
    // from the first point, puts the window's middle at x = 0. The wall thus reaches 96 past the
    // opening on both sides.
    const float along = width * 0.5f + kWallBeyondOpening;
    wall->param3 = 0.0f;
    // The wall runs along x, centred on the origin, the opening in its middle.
    const std::pair<Poinz*, float> ends[] = {{wall->firstPoint, along}, {wall->firstPoint->next, -along}};
    for (const auto& [p, x] : ends) {
        p->startHeight = height * 0.5f + build.wallHeightAboveOpening;
        p->segmentBaseElevation = build.wallBase;
        p->position = {x, p->position.y, 0.0f};
    }
    for (Objex* child = wall->firstChild; child; child = child->next) {
        AttachmentRecord* record = child->type == kWindowObj ? static_cast<AttachmentRecord*>(child->typeData) : nullptr;
        if (!record)
            continue;
        record->startDistance = record->endDistance = along;
        record->width = width;
        record->height = height;
        record->verticalDividers = record->horizontalDividers = 0;
        // The rebuild below replaces the pieces, keeping those of unchanged
        // outlines.
        record->style = kCustomWindowStyle;
    }
    RebuildPreviewWall3D(wall);
}

// The next (or previous) object after `from` that is not the preview wall.
Objex* StepFrom(Objex* from, bool forward)
{
    for (Objex* o = forward ? from->next : from->prev; o; o = forward ? o->next : o->prev) {
        if (o != gPreviewWallObject)
            return o;
    }
    return nullptr;
}

void StepSelection(bool forward)
{
    DocumentModel* document = gCurDocument;
    Layer* layer = document ? document->itsCurLayer : nullptr;
    if (!document || !document->itsDocState || !layer || !layer->visible || !layer->active || !layer->firstObject)
        return;
    Objex* found = nullptr;
    if (forward) {
        for (Objex* o = layer->firstObject; o && !found; o = o->next)
            found = IsObjectSelected(o) ? o : nullptr;
    } else {
        for (Objex* o = LastObjectInList(layer->firstObject); o && !found; o = o->prev)
            found = IsObjectSelected(o) ? o : nullptr;
    }
    if (!found)
        return;
    // Clears the selection on the other visible, active layers too. This waits until a starting
    // object is found, so a failed search leaves the selection alone.
    for (Layer* l = document->itsLayers; l; l = l->next) {
        if (l->visible && l->active)
            SelectLayer(l, kDeselect, 0);
    }
    Objex* next = StepFrom(found, forward);
    if (!next) {
        Objex* end = forward ? layer->firstObject : LastObjectInList(layer->firstObject);
        // If the wall sits at the end wrapped to, the step carries on past it. A lone object wraps
        // round to itself and is selected again.
        next = end != gPreviewWallObject ? end : StepFrom(end, forward);
    }
    if (next)
        SelectObj(next, kSelect, 0);
}

}  // namespace

void GetWindowWidthAndHeight(float* width, float* height)
{
    // The limits start inverted so that the first object replaces them; with no object each
    // difference is -32000 - 32000 = -64000, which UpdateCasingRelated recognises as kEmptyExtent.
    float minX = 32000.0f, maxX = -32000.0f, minZ = 32000.0f, maxZ = -32000.0f;
    if (gCurDocument) {
        for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            if (!layer->visible)
                continue;
            for (const Objex* o = layer->firstObject; o; o = o->next) {
                const Float3DRect& b = o->bounds3D;
                minX = std::min({minX, b.floatLeft, b.floatRight});
                maxX = std::max({maxX, b.floatLeft, b.floatRight});
                minZ = std::min({minZ, b.floatBack, b.floatFront});
                maxZ = std::max({maxZ, b.floatBack, b.floatFront});
            }
        }
    }
    if (width)
        *width = maxX - minX;
    if (height)
        *height = maxZ - minZ;
}

void UpdateCasingRelated(bool rescale)
{
    if (!CurrentDocState())
        return;
    if (rescale)
        ScaleDesignToBoundary();
    // Stored even when there is no wall to fit, so that a later rescale starts from this boundary
    // instead of applying the same factor twice.
    gPreviousCasingSize = gCasingSize;
    Objex* wall = gPreviewWallObject;
    if (!wall || !wall->firstPoint || !wall->firstPoint->next)
        return;
    float width = 0.0f, height = 0.0f;
    GetWindowWidthAndHeight(&width, &height);
    if (std::trunc(width) == kEmptyExtent)
        width = gCasingSize.floatRight - gCasingSize.floatLeft;
    if (std::trunc(height) == kEmptyExtent)
        height = gCasingSize.floatBottom - gCasingSize.floatTop;
    CurrentDocState()->walkEyeHeight = height * 0.5f;
    FitPreviewWall(wall, width, height);
}

void SelectNextObject() { StepSelection(true); }

void SelectPrevObject() { StepSelection(false); }
