#include "engine/tracking/tracking_cycle.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/points_edit.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/working_plane.h"
#include "engine/tracking/arc_trackers.h"
#include "engine/tracking/component_tracker.h"
#include "engine/tracking/curved_wall_tracker.h"
#include "engine/tracking/deck_tracker.h"
#include "engine/tracking/dimension_trackers.h"
#include "engine/tracking/door_tracker.h"
#include "engine/tracking/fixed_components.h"
#include "engine/tracking/foundation_trackers.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/path_trackers.h"
#include "engine/tracking/photo_camera_trackers.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/rail_fence_trackers.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/stair_trackers.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/translate_tracker.h"
#include "engine/tracking/wall_tracker.h"

#include <algorithm>
#include <array>

namespace {
// What a tracker is handed, whatever its own arguments.
struct TrackCall {
    int32_t h;
    int32_t v;
    float x;
    float y;
    float z;
    int16_t stage;
    int16_t tool;
};

void InsertPoint(const TrackCall& call);
void RemovePointAtPress(const TrackCall& call);

using TrackerFn = void (*)(const TrackCall&);

#define TRACK_VIEW(fn) [](const TrackCall& c) { fn(c.h, c.v, c.x, c.y, c.z, c.stage); }
#define TRACK_WORLD(fn) [](const TrackCall& c) { fn(c.x, c.y, c.z, c.stage); }
#define TRACK_TOOL(fn) [](const TrackCall& c) { fn(c.x, c.y, c.z, c.stage, c.tool); }

// By Tracker, in its order.
constexpr TrackerFn kTrackers[] = {
    [](const TrackCall&) {},  // kNone
    TRACK_WORLD(TrackTranslate),
    TRACK_WORLD(TrackRotate),
    [](const TrackCall& c) { TrackScale(c.x, c.y, c.stage); },
    TRACK_VIEW(TrackMarquee),
    TRACK_VIEW(TrackCamera),
    TRACK_VIEW(TrackText),
    TRACK_TOOL(TrackComponent),
    TRACK_TOOL(TrackComponentFixed),
    TRACK_VIEW(TrackSwitchConnector),
    TRACK_VIEW(TrackDimLine),
    TRACK_VIEW(TrackOffsetDim),
    TRACK_VIEW(TrackDiameterDim),
    TRACK_VIEW(TrackLeaderDim),
    TRACK_VIEW(TrackFoundation),
    TRACK_VIEW(TrackFoundationBeam),
    TRACK_VIEW(TrackFoundationPier),
    TRACK_VIEW(TrackFoundationTension),
    TRACK_VIEW(TrackFoundationSlope),
    TRACK_VIEW(TrackHVACDuct),
    TRACK_VIEW(TrackWall),
    TRACK_VIEW(TrackCurvedWall),
    TRACK_WORLD(TrackDoor),
    TRACK_WORLD(TrackWindow),
    TRACK_WORLD(TrackAccessory),
    TRACK_VIEW(TrackStraightStaircase),
    TRACK_VIEW(TrackCurvedStaircase),
    TRACK_VIEW(TrackStraightRailing),
    TRACK_VIEW(TrackCurvedRailing),
    TRACK_VIEW(TrackFloor),
    TRACK_VIEW(TrackGableRoof),
    TRACK_VIEW(TrackRoofPanel),
    TRACK_VIEW(TrackFourPtRoof),
    TRACK_VIEW(TrackThreePtRoof),
    TRACK_VIEW(TrackDormerCutout),
    TRACK_WORLD(TrackSkylight),
    TRACK_WORLD(TrackCustomSkylight),
    TRACK_VIEW(TrackPropertyLine),
    TRACK_VIEW(TrackGroundFill),
    TRACK_VIEW(TrackPath),
    TRACK_VIEW(TrackFill),
    TRACK_VIEW(TrackEdging),
    TRACK_VIEW(TrackFence),
    TRACK_WORLD(TrackGate),
    TRACK_VIEW(TrackSprinkler),
    TRACK_VIEW(TrackTopoCutout),
    TRACK_VIEW(TrackDeck),
    TRACK_VIEW(TrackDeckCutout),
    TRACK_VIEW(TrackRect),
    TRACK_VIEW(TrackOval),
    TRACK_VIEW(TrackLine),
    TRACK_VIEW(TrackPoly),
    [](const TrackCall& c) { TrackArc(c.h, c.v, c.x, c.y, c.z, c.stage, kArcTool); },
    TRACK_VIEW(TrackMulti),
    [](const TrackCall& c) { TrackFillet(c.x, c.z, c.stage); },
    [](const TrackCall& c) { TrackChamfer(c.x, c.z, c.stage); },
    &InsertPoint,
    &RemovePointAtPress,
};
static_assert(std::size(kTrackers) == static_cast<size_t>(Tracker::kRemovePoint) + 1,
              "one call per Tracker, in its order");

#undef TRACK_VIEW
#undef TRACK_WORLD
#undef TRACK_TOOL

constexpr int16_t kStyleRoofType = kRoofObj;
constexpr int16_t kCustomSkylightStyle = 806;

// Whether an arrow press on a resize handle scales the object, or moves it.
bool HandleResizes(Objex* object)
{
    Objex* shape = object->type == kGroupObj ? object->firstChild : object;
    if (shape && (shape->type == kLineObj || shape->type == kPlantObj || shape->type == kPierObj ||
                  shape->type == kSprinklerObj || shape->subtype == 89))
        return false;
    if (object->type == kGroupObj && (object->subtype == kCabinetGroup || object->subtype == kMeshGroup))
        return false;
    // Groups made by an add-on tool are moved, never resized.
    Objex* root = GetRootObject(object);
    return !(root && root->type == kGroupObj && root->ownerToolID != 0);
}

// The object, or for a dormer its roof, rebuilt in 3D.
void ReRenderEdited(Objex* object)
{
    if (object->type == kDormerObj && object->parent)
        object = object->parent;
    gRenderHooks.ObjectChanged3D(object);
}

void InsertPoint(const TrackCall& call)
{
    const ClickInfo& click = gClickInfo;
    if (call.stage != kTrackBegin || !click.segmentHit || !click.hitPoint || !click.segmentEnd || !click.hitObject)
        return;
    SelectAllLayers(gCurDocument->itsCurLayer, kDeselect, 0);
    Poinz* added = AddPoint(click.hitObject, click.hitPoint, CurrentDocState(), &click);
    if (!added)
        return;
    SelectPoint(added, kSelect, 0);
    FinishPointEdit(click.hitObject);
    Refresh();
    ReRenderEdited(click.hitObject);
    StoreUndo("Insert Point");
}

void RemovePointAtPress(const TrackCall& call)
{
    const ClickInfo& click = gClickInfo;
    if (call.stage != kTrackBegin || !click.pointHit || !click.hitPoint || !click.hitObject)
        return;
    Objex* object = click.hitObject;
    if (!RemovePoint(object, click.hitPoint, CurrentDocState()))
        return;
    SelectVisualLayer(gCurDocument->itsCurLayer, kSelect, 0);
    FinishPointEdit(object);
    Refresh();
    ReRenderEdited(object);
    StoreUndo("Remove Point");
}

// The direction from the pivot to the point in the working plane.
float AngleFromPivot(float x, float y, float z)
{
    const auto axes = CurrentWorkingPlane();
    if (!axes)
        return 0.0f;
    const Vector3 point{x, y, z};
    float length = 0.0f;
    return GetLineLengthAndAngle(gTrackState.reference.*axes->first, gTrackState.reference.*axes->second,
                                 point.*axes->first, point.*axes->second, &length);
}

void SetCurrentPoint(float x, float y, float z)
{
    gTrackState.dragCurrent = {x, y, z};
    gTrackState.currentAngle = AngleFromPivot(x, y, z);
}

bool HaveDocument() { return gCurDocument && CurrentDocState(); }

// Evaluates a view point as every stage does; without a hit object the point
// is kept in the working area, on the press point's side of the limit planes.
Vector3 EvaluateStagePoint(POINT point)
{
    Vector3 p;
    EvaluatePoint(point, &p.x, &p.y, &p.z, 1, &gClickInfo, 1);
    if (!gClickInfo.hitObject)
        ConstrainPoint(gDownX, gDownY, gDownZ, &p.x, &p.y, &p.z);
    return p;
}

struct PerDragState {
    FloatPoint first;
    FloatPoint second;
    float angle;
};

PerDragState CurrentPerDragState() { return {gTranslateWallSegPt1, gTranslateWallSegPt2, gTrackConstrainAngle}; }

void LoadPerDragState(const PerDragState& state)
{
    gTranslateWallSegPt1 = state.first;
    gTranslateWallSegPt2 = state.second;
    gTrackConstrainAngle = state.angle;
}

PerDragState PreviousPerDragState()
{
    return {gPrevTranslateWallSegPt1, gPrevTranslateWallSegPt2, gPrevTrackConstrainAngle};
}

void StorePreviousPerDragState(const PerDragState& state)
{
    gPrevTranslateWallSegPt1 = state.first;
    gPrevTranslateWallSegPt2 = state.second;
    gPrevTrackConstrainAngle = state.angle;
}
}  // namespace

void BeginTracking(POINT press)
{
    if (!HaveDocument())
        return;
    gTrackingObject = 0;
    gTrackRefused = 0;
    gStartMouse = gBeginMouse = press;
    gXResizeDirection = gYResizeDirection = gZResizeDirection = 1.0f;
    MaintainModifiers();

    gPerpStartPtz = gPerpEndPtz = nullptr;
    gPerpAtStart = 0;
    Vector3 p;
    EvaluatePoint(press, &p.x, &p.y, &p.z, 1, &gClickInfo, 1);
    if (gPerpStartPtz && gPerpEndPtz) {
        gPerpAtStart = 1;
        gSkipConstraints = 1;
    }
    if (!gClickInfo.hitObject)
        ConstrainPoint(p.x, p.y, p.z, &p.x, &p.y, &p.z);

    gDownX = p.x;
    gDownY = p.y;
    gDownZ = p.z;
    gTrackState.dragStart = {p.x, p.y, p.z};
    gTrackState.reference = Vector3{};
    if (gClickInfo.hitObject) {
        float h = 0.0f, v = 0.0f;
        CenterOfObject(gClickInfo.hitObject, &h, &v);
        if (const auto axes = CurrentWorkingPlane()) {
            gTrackState.reference.*axes->first = h;
            gTrackState.reference.*axes->second = v;
        }
    }
    SetCurrentPoint(p.x, p.y, p.z);
    gTrackState.startAngle = gTrackState.currentAngle;

    TrackObject(press.x, press.y, p.x, p.y, p.z, kTrackBegin);
    gBeginKeepTracking = 1;
}

void KeepTracking(POINT point, POINT previous, POINT press)
{
    (void)press;
    if (!HaveDocument())
        return;
    Vector3 before;
    {
        const ScopedGlobal<int16_t> modifiers(gTrackModifiers, gPrevTrackModifiers);
        before = EvaluateStagePoint(previous);
    }
    const bool firstEvent = !gTrackingMouse;
    if (firstEvent) {
        gPrevTranslateWallSegPt1 = gPrevTranslateWallSegPt2 = {kUnsetTrackValue, kUnsetTrackValue};
        gPrevTrackConstrainAngle = kUnsetTrackValue;
    }
    gTrackingMouse = 1;
    if (firstEvent) {
        ResetSnapTool();
        gBeginKeepTracking = 0;
    }
    MaintainSnapTools();
    MaintainModifiers();

    const Vector3 now = EvaluateStagePoint(point);
    if (before.x == now.x && before.z == now.z && !HaveModifiersChanged())
        return;

    SetCurrentPoint(before.x, before.y, before.z);
    gShellServices.AutoScrollToPoint(point.x, point.y);

    // Replay the previous frame with what it was drawn with.
    const PerDragState current = CurrentPerDragState();
    const int16_t modifiers = gTrackModifiers;
    LoadPerDragState(PreviousPerDragState());
    gTrackModifiers = gPrevTrackModifiers;
    TrackObject(previous.x, previous.y, before.x, before.y, before.z, kTrackKeep);
    LoadPerDragState(current);
    gTrackModifiers = modifiers;

    gTrackingObject = 1;
    SetCurrentPoint(now.x, now.y, now.z);
    TrackObject(point.x, point.y, now.x, now.y, now.z, kTrackKeep);
    StorePreviousPerDragState(CurrentPerDragState());
}

void EndTracking(POINT release, POINT last, POINT press)
{
    (void)release;
    (void)press;
    if (!HaveDocument())
        return;
    gEndMouse = last;
    const Vector3 p = EvaluateStagePoint(last);
    gUpX = p.x;
    gUpY = p.y;
    gUpZ = p.z;
    gTrackState.dragCurrent.x = p.x;
    gTrackState.dragCurrent.y = p.y;
    gTrackState.currentAngle = AngleFromPivot(p.x, p.y, gTrackState.dragCurrent.z);

    TrackObject(last.x, last.y, p.x, p.y, p.z, kTrackEnd);

    gPerpStartPtz = gPerpEndPtz = nullptr;
    gPerpAtStart = 0;
    gShellServices.UpdatePropertiesState(1);
}

Tracker ChooseTracker(int16_t tool, const ClickInfo& click, const DocState& settings)
{
    Objex* object = click.hitObject;
    bool resize = false;
    if (ToolIsPointOriented(tool, object)) {
        resize = click.pointHit && tool >= kArrowTool && tool <= kLastEditTool && object &&
                 object->type == kStyleRoofType && click.hitPoint && tool != kRotateTool;
    } else if (tool == kArrowTool && click.handleHit && object) {
        resize = HandleResizes(object);
    }
    if (resize)
        return click.hit ? Tracker::kScale : Tracker::kMarquee;

    const ToolEntry* entry = FindToolEntry(tool);
    if (!entry)
        return Tracker::kNone;
    if (entry->marquee && !click.hit)
        return Tracker::kMarquee;
    if (entry->tracker == Tracker::kSkylight && settings.skylightStyle == kCustomSkylightStyle)
        return Tracker::kCustomSkylight;
    return entry->tracker;
}

void HostFinishPointEdit(Objex*) {}

constinit Replaceable<void(Objex*)> FinishPointEdit(&HostFinishPointEdit);

void RunTracker(Tracker tracker, int32_t h, int32_t v, float x, float y, float z, int16_t stage, int16_t tool)
{
    const size_t index = static_cast<size_t>(tracker);
    if (index < std::size(kTrackers))
        kTrackers[index](TrackCall{h, v, x, y, z, stage, tool});
}

void HostTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    settings->documentDirty = 1;
    const int16_t tool = gCurTool;
    if (tool == kNoTool)
        return;
    const Tracker tracker = ChooseTracker(tool, gClickInfo, *settings);
    if (tracker == Tracker::kNone) {
        if (stage == kTrackEnd)
            gMouseCaptured = 0;
        return;
    }
    const ToolEntry* entry = FindToolEntry(tool);
    if (entry && entry->roofStyle != 0)
        settings->roofStyle = entry->roofStyle;
    if (tool == kInvertedFilletTool)
        gTrackInvertedFillet = 1;

    RunTracker(tracker, h, v, x, y, z, stage, tool);

    if (stage == kTrackEnd && (tool == kFilletTool || tool == kInvertedFilletTool))
        gTrackInvertedFillet = 0;
}

constinit Replaceable<void(int32_t, int32_t, float, float, float, int16_t)> TrackObject(&HostTrackObject);

void FinishTrackingRun()
{
    gTrackingMouse = 0;
    gTrackingObject = 0;
    if (gResetToWallTool) {
        gResetToWallTool = 0;
        gCurTool = gResetWallTool;
    }
}

void FillClickInfo(ClickInfo* click)
{
    if (!click || !gCurDocument || !gCurDocument->itsLayers)
        return;
    click->hit = SelectFromAllLayers(gCurDocument->itsLayers, click, false, nullptr, 0) ? 1 : 0;
}

void SetMobiusRect(Rect* rect, int16_t h1, int16_t v1, int16_t h2, int16_t v2)
{
    if (!rect)
        return;
    rect->left = std::min(h1, h2);
    rect->right = std::max(h1, h2);
    rect->top = std::min(v1, v2);
    rect->bottom = std::max(v1, v2);
}
