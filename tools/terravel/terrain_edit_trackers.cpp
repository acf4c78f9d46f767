/*
 * Runs the host's trackers for moving, scaling, rotating and drawing, and adds what the terrain
 * needs. Moves pass UpdateTopo and the selection rules to the shared tracker; scaling and rotating
 * call the host first and update the terrain only at the end stage. The drawing tools find the new
 * shape by comparing the current layer's last object before and after the tracker's end stage,
 * then convert it.
 */
#include "tools/terravel/terrain_edit_trackers.h"

#include "engine/model/conversion.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/tracking/arc_trackers.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/translate_tracker.h"
#include "tools/terravel/terrain/terrain_generation.h"

namespace {

constexpr int32_t kConvertToTopographyCommand = 10075;
constexpr int16_t kEditedPointByPoint = 1;

bool HasDocument() { return gCurDocument && CurrentDocState(); }

Objex* LastObjectOfCurrentLayer()
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    return layer ? LastObjectInList(layer->firstObject) : nullptr;
}

// The made shape as a contour line at the working elevation.
Objex* ConvertMadeShape(Objex* shape, int16_t tool)
{
    ConvertObjectType(shape, kConvertToTopographyCommand);
    // A nonzero level makes EditedPointByPoint true and SelectsWholeOnSegment false, so later
    // drags act on the line's points.
    shape->optionValue = kEditedPointByPoint;
    if (tool == kArcTopoTool)
        shape->closed = 0;  // an arc stays an open line
    if (tool == kOvalTopoTool) {
        SelectObj(shape, kDeselect, 0);
        SelectVisualObj(shape, kSelect, 1, shape->planBits);
    }
    return shape;
}

// A contour line at edit level 0 is edited as a whole.
bool EditedPointByPoint(const Objex* object)
{
    return object->type != kTopoLineObj || object->optionValue != 0;
}

// For contour lines this is the exact opposite of EditedPointByPoint. A detail shape is taken
// whole only at level 0 and with subtype 2, 4 or 5, so one of subtype 3 never is; other types
// always are.
bool SelectsWholeOnSegment(const Objex* object)
{
    if (object->type == kTopoLineObj)
        return object->optionValue == 0;
    if (object->type == kDetailShapeObj)
        return (object->subtype == 2 || object->subtype == 4 || object->subtype == 5) && object->optionValue == 0;
    return true;
}
}  // namespace

void TerravelTrackTranslate(float x, float y, float z, int16_t stage)
{
    TranslateRules rules;
    rules.keepInsideLot = false;
    rules.afterMove = &UpdateTopo;
    rules.dragsPoints = &EditedPointByPoint;
    rules.selectsWholeOnSegment = &SelectsWholeOnSegment;
    TrackTranslateWithRules(x, y, z, stage, rules);
}

void TerravelTrackScale(float x, float y, int16_t stage)
{
    HostTrackScale(x, y, stage);
    // Updating waits for the end stage, after the host has applied the final size, so the terrain
    // is not recomputed at each mouse move.
    if (stage == kTrackEnd && HasDocument())
        UpdateTopo();
}

void TerravelTrackRotate(float x, float y, float z, int16_t stage)
{
    HostTrackRotate(x, y, z, stage);
    if (stage == kTrackEnd && HasDocument())
        UpdateTopo();
}

std::optional<int16_t> ShapeToolOfTopoTool(int16_t tool)
{
    switch (tool) {
    case kRectangleTopoTool: return kRectangleTool;
    case kOvalTopoTool: return kOvalTool;
    case kArcTopoTool: return kArcTool;
    // Answers itself: 7654 goes in and 7654 comes out, where the other four map to a different
    // tool.
    case kCircularArcTopoTool: return kCircularArcTopoTool;
    case kMultigonTopoTool: return kMultigonTool;
    default: return std::nullopt;
    }
}

Objex* TrackTopoShape(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    if (!HasDocument())
        return nullptr;
    // Copied before the tracker runs, so the conversion goes by the tool that drew the shape even
    // if gCurTool changes meanwhile.
    const int16_t tool = gCurTool;
    // The trackers link what they make at the end of the current layer.
    Objex* before = stage == kTrackEnd ? LastObjectOfCurrentLayer() : nullptr;
    switch (tool) {
    case kRectangleTopoTool: TrackRect(h, v, x, y, z, stage); break;
    case kOvalTopoTool: TrackOval(h, v, x, y, z, stage); break;
    case kArcTopoTool: TrackArc(h, v, x, y, z, stage, kArcTool); break;
    case kCircularArcTopoTool: TrackSprinkler(h, v, x, y, z, stage); break;
    case kMultigonTopoTool: TrackMulti(h, v, x, y, z, stage); break;
    default: return nullptr;
    }
    if (stage != kTrackEnd || !HasDocument())
        return nullptr;
    Objex* made = LastObjectOfCurrentLayer();
    // An unchanged last object means the drag made nothing. Without this test an older object of
    // the layer would be converted instead.
    if (!made || made == before)
        return nullptr;
    return ConvertMadeShape(made, tool);
}
