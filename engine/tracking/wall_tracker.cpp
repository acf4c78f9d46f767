/*
 * Turns a mouse drag with a wall tool into a new wall, a longer wall, two walls joined or one wall
 * closed, and a mere click into a selection. TrackWall serves the whole drag: the press records in
 * sDrag what lies under the mouse, each call redraws the band from the gDown point to the mouse,
 * and the release chooses the edit from what was hit at both ends. A drag begun on a wall segment
 * slides its start along that wall's face, so the new wall stays square to it. The edited wall
 * then loses its redundant vertices before it is reported to the renderer. sDrag carries the state
 * between calls, and FinishDrag clears it on each way out of the release.
 */
#include "engine/tracking/wall_tracker.h"

#include "engine/construct3d/wall_solids.h"
#include "engine/model/builders.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"

#include <cmath>
#include <vector>

namespace {
constexpr int16_t kRetainingWallTool = 7507;
// Crossings at or beyond this are the "no crossing" value of the line helpers.
constexpr float kFarCoordinate = 30000.0f;
// Angles here are in radians; only the readout in DrawOutline turns them into degrees.
constexpr float kHalfTurn = static_cast<float>(M_PI);
constexpr float kQuarterTurn = static_cast<float>(M_PI / 2.0);
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr ShortPoint kFullScale{100, 100};

// The state of one drag, from the press to the release.
struct WallDrag {
    // A copy rather than a reference, because with the wall tools gClickInfo holds the release's
    // hit by the time EndDrag runs, while SelectClicked still needs the press's.
    ClickInfo startInfo;
    ClickInfo endInfo;
    Poinz* startConnectorPoint = nullptr;  // the free wall end the drag began on
    Objex* startConnectorObject = nullptr;
    Poinz* endConnectorPoint = nullptr;  // the free wall end it ended on
    Objex* endConnectorObject = nullptr;
    // Set only when no start connector is set: BeginDrag fills one group or the other, and
    // EndDrag's choice of edit relies on that.
    Objex* startSegmentObject = nullptr;  // the wall segment it began on
    Poinz* startSegPoint = nullptr;
    Poinz* endSegPoint = nullptr;
    Objex* endSegmentObject = nullptr;  // the wall segment it ended on
    Poinz* startSegPoint2 = nullptr;
    Poinz* endSegPoint2 = nullptr;
    // Changes meaning during the drag: the settings' interior thickness at first, the pressed
    // wall's when the drag begins on a segment, and the far wall's once it also ends on one.
    float wallThickness = 0.0f;  // plan units
    bool trackingPerp = false;
    float perpAngle = 0.0f;
    FloatPoint posDimStartPt, posDimEndPt, negDimStartPt, negDimEndPt;
    // Both lists are owned by the drag and must go back through EndWallDimTracking before the
    // struct is overwritten.
    FloatPoint* posIntersectList = nullptr;
    FloatPoint* negIntersectList = nullptr;
    int32_t posIntersectListSize = 0;
    int32_t negIntersectListSize = 0;
};

WallDrag sDrag;

void FreeCrossingLists()
{
    EndWallDimTracking(sDrag.posIntersectList);
    EndWallDimTracking(sDrag.negIntersectList);
    // FinishDrag frees the lists and then calls ResetDrag, which comes here again; the nulls keep
    // the same list from being released twice.
    sDrag.posIntersectList = sDrag.negIntersectList = nullptr;
    sDrag.posIntersectListSize = sDrag.negIntersectListSize = 0;
}

// The lists are freed first, since assigning a fresh WallDrag would drop the only pointers to
// them.
void ResetDrag()
{
    FreeCrossingLists();
    sDrag = WallDrag{};
}

// The constant exists for its initialiser, which registers ResetDrag before any drag can start.
const bool sRegistered = RegisterGlobalsReset(&ResetDrag);

bool IsWall(const Objex* object) { return object && object->type == kWallObj; }

bool IsExteriorTool(int16_t tool) { return tool == kExteriorWallTool || tool == kExteriorWallEntryTool; }
bool IsInteriorTool(int16_t tool) { return tool == kInteriorWallTool || tool == kInteriorWallEntryTool; }

FloatPoint PlanOf(const Poinz* point) { return FloatPoint{point->position.x, point->position.z}; }

// The point at `length` from `from` in the direction `angle`, in radians; adding or subtracting
// kQuarterTurn gives the two sides of a line.
FloatPoint Toward(FloatPoint from, float angle, float length)
{
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    return FloatPoint{from.floatH + dx, from.floatV + dz};
}

// Both coordinates have to be below the limit, so a crossing at (120, 30000) already counts as
// none.
bool IsNear(FloatPoint p) { return std::fabs(p.floatH) < kFarCoordinate && std::fabs(p.floatV) < kFarCoordinate; }

void EmptyOverlay()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine())
        engine->removePointsFromAllPaths();
}

void Rebuild3D(Objex* wall) { Update3DWall(wall); }

// ---- the press ----

void BeginDrag(DocState* settings, float x, float z)
{
    // Clears whatever an earlier drag left behind, so the fields not set below are known to be
    // null or zero.
    ResetDrag();
    sDrag.wallThickness = ConvertWorldToScreen(settings->interiorWallThickness, settings, false);
    sDrag.startInfo = gClickInfo;
    const ClickInfo& c = sDrag.startInfo;
    Objex* object = c.hit ? c.hitObject : nullptr;
    // An inner vertex of an open wall also takes this branch: the new wall then starts exactly on
    // the vertex, but with no connector it is made as a wall of its own instead of extending the
    // one hit.
    if (object && c.pointHit && c.hitPoint && !object->closed) {
        // Connectors are wall ends only: the retaining wall tool's hit record
        // may name any kind of object.
        if (IsWall(object) && IsFreeEnd(object, c.hitPoint)) {
            sDrag.startConnectorPoint = c.hitPoint;
            sDrag.startConnectorObject = object;
        }
        gDownX = c.hitPoint->position.x;
        gDownY = c.hitPoint->position.y;
        gDownZ = c.hitPoint->position.z;
    } else if (IsWall(object) && c.segmentHit && c.hitPoint && c.segmentEnd) {
        // The pressed wall's own thickness replaces the default because half of it is the distance
        // from the centre line to the face where the new wall starts.
        sDrag.wallThickness = WallPlanThickness(object, settings);
        sDrag.startSegmentObject = object;
        sDrag.startSegPoint = c.hitPoint;
        sDrag.endSegPoint = c.segmentEnd;
        sDrag.trackingPerp = true;
        // The right angle comes from moving the start along the segment to stay opposite the
        // mouse, in FollowPerpendicularStart, so the mouse position itself is left as it is.
        gSkipConstraints = 1;
        float length = 0.0f;
        sDrag.perpAngle = GetLineLengthAndAngle(c.hitPoint->position.x, c.hitPoint->position.z,
                                                c.segmentEnd->position.x, c.segmentEnd->position.z, &length);
        float fx = x;
        float fz = z;
        GetPerpIntersection(c.hitPoint->position.x, c.hitPoint->position.z, c.segmentEnd->position.x,
                            c.segmentEnd->position.z, x, z, &fx, &fz);
        const FloatPoint foot{fx, fz};
        // The two measuring lines run parallel to the segment, 50 units to either side of it. For
        // a segment along x at z = 0 pressed at x = 80, they start at (80, 50) and (80, -50) and
        // are 100 long.
        const FloatPoint pos = Toward(foot, sDrag.perpAngle + kQuarterTurn, 50.0f);
        const FloatPoint neg = Toward(foot, sDrag.perpAngle - kQuarterTurn, 50.0f);
        const FloatPoint posEnd = Toward(pos, sDrag.perpAngle, 100.0f);
        const FloatPoint negEnd = Toward(neg, sDrag.perpAngle, 100.0f);
        // The crossings are gathered once, at the press, and ContinueWallDimTracking only looks
        // them up while the mouse moves. The pressed segment is passed along to be left out.
        sDrag.posIntersectList = BeginWallDimTracking(pos.floatH, pos.floatV, posEnd.floatH, posEnd.floatV,
                                                      c.hitPoint, c.segmentEnd, &sDrag.posIntersectListSize);
        sDrag.negIntersectList = BeginWallDimTracking(neg.floatH, neg.floatV, negEnd.floatH, negEnd.floatV,
                                                      c.hitPoint, c.segmentEnd, &sDrag.negIntersectListSize);
    } else if (object && c.pointHit && c.hitPoint) {
        // Reached for a point of a closed object when no wall segment was hit with it: the start
        // snaps to the point, but a closed object has no free end to connect to.
        gDownX = c.hitPoint->position.x;
        gDownY = c.hitPoint->position.y;
        gDownZ = c.hitPoint->position.z;
    }
}

// The new wall stays perpendicular to the segment it began on and starts at
// its face; the distances to the nearest walls either side along that segment
// are shown.
void FollowPerpendicularStart(float x, float z)
{
    const Poinz* a = sDrag.startSegPoint;
    const Poinz* b = sDrag.endSegPoint;
    float fx = x;
    float fz = z;
    GetPerpIntersection(a->position.x, a->position.z, b->position.x, b->position.z, x, z, &fx, &fz);
    const float fromFoot = GetLineLength(fx, fz, x, z);
    const float half = sDrag.wallThickness / 2.0f;
    // Goes half the thickness from the foot toward the mouse. With the foot at (80, 0), the mouse
    // at (80, 40) and a thickness of 10, the start is (80, 5); once the mouse crosses to the other
    // side it becomes (80, -5). With the mouse right on the line there is no direction to go, and
    // the start is the foot itself, which also avoids a division by zero.
    gDownX = fromFoot > 0.0f ? fx + (x - fx) * half / fromFoot : fx;
    gDownZ = fromFoot > 0.0f ? fz + (z - fz) * half / fromFoot : fz;

    const FloatPoint foot{fx, fz};
    sDrag.posDimStartPt = Toward(foot, sDrag.perpAngle + kQuarterTurn, 50.0f);
    sDrag.negDimStartPt = Toward(foot, sDrag.perpAngle - kQuarterTurn, 50.0f);
    sDrag.posDimEndPt = Toward(sDrag.posDimStartPt, sDrag.perpAngle, 100.0f);
    sDrag.negDimEndPt = Toward(sDrag.negDimStartPt, sDrag.perpAngle, 100.0f);
    if (!sDrag.trackingPerp)
        return;

    // The side the mouse is on is the one whose start is nearer: 40 units off the segment, the
    // mouse is 10 from one start and 90 from the other.
    const bool positive = GetLineLength(sDrag.posDimStartPt.floatH, sDrag.posDimStartPt.floatV, x, z) <
                          GetLineLength(sDrag.negDimStartPt.floatH, sDrag.negDimStartPt.floatV, x, z);
    const FloatPoint start = positive ? sDrag.posDimStartPt : sDrag.negDimStartPt;
    const FloatPoint end = positive ? sDrag.posDimEndPt : sDrag.negDimEndPt;
    FloatPoint ahead;
    FloatPoint behind;
    ContinueWallDimTracking(positive ? sDrag.posIntersectList : sDrag.negIntersectList, start.floatH, start.floatV,
                            end.floatH, end.floatV, &ahead, &behind,
                            positive ? sDrag.posIntersectListSize : sDrag.negIntersectListSize);
    for (const FloatPoint& crossing : {ahead, behind}) {
        // With no wall in that direction the crossing is the far value, and a dimension line must
        // not be drawn out to it.
        if (std::fabs(crossing.floatH) >= kFarCoordinate || std::fabs(crossing.floatV) >= kFarCoordinate)
            continue;
        float reserved1 = 0.0f;
        float reserved2 = 0.0f;
        DrawDimensionLineNoOffset(start.floatH, start.floatV, crossing.floatH, crossing.floatV, start.floatH,
                                  start.floatV, crossing.floatH, crossing.floatV, 1, 0.0f, 1, &reserved1,
                                  &reserved2, 0, 0, 0.0f, 0, nullptr);
    }
}

void DrawOutline(float x, float z)
{
    if (gTrackingObject) {
        float length = 0.0f;
        DrawAngle(GetLineLengthAndAngle(gDownX, gDownZ, x, z, &length) * 180.0f / kHalfTurn);
    }
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!engine)
        return;
    // The side opposite to the connector's, the same choice NewEndPoint makes, so the band shows
    // its dimension where the finished segment will have it.
    const uint8_t side = sDrag.startConnectorPoint && sDrag.startConnectorPoint->dimensionFlipped ? 0 : 1;
    // The band goes into path 1, which SelectClicked later tests to learn whether one was drawn;
    // path 0 is made active again for whatever draws next.
    engine->setActivePath(1);
    DrawWall(nullptr, gDownX, gDownY, gDownZ, x, gDownY, z, sDrag.wallThickness, side);
    engine->setActivePath(0);
}

// ---- the release ----

// The release's hit record. The point evaluation hit-tests walls at the
// release for the wall tools; the retaining wall tool's record is still the
// press's, so the release is hit-tested here the same way.
ClickInfo ReleaseHit(DocState* settings)
{
    if (IsWallTool(gCurTool))
        return gClickInfo;
    ClickInfo record;
    record.mousePoint = gEndMouse;
    // The pick tolerance is widened to 20 zoomed pixels for this search only; the scoped object
    // puts the old value back on return.
    const ScopedGlobal<int16_t> aperture(settings->pickTolerance, static_cast<int16_t>(std::lround(ZoomF(20.0f))));
    const int16_t walls[] = {kWallObj};
    // A hit without a point counts as none, since EndDrag's tests all work from hitPoint.
    record.hit = SelectFromAllLayers(gCurDocument->itsLayers, &record, false, walls, 1) && record.hitPoint ? 1 : 0;
    return record;
}

// Object snapping off and Shift up: a moved end lands on a clean corner.
bool WantsCleanCorner() { return gCurSnap == kSnapNone && !(gTrackModifiers & kTrackShift); }

// For a free end this is its one neighbour; null when the wall has a single point.
Poinz* NeighbourOf(const Poinz* point) { return point->next ? point->next : point->prev; }

// Moves the free end `end` along its own segment to where the line through
// `through` in the drag's constrained direction meets it.
void MoveToCleanCorner(Poinz* end, FloatPoint through)
{
    const Poinz* neighbour = NeighbourOf(end);
    if (!neighbour)
        return;
    const FloatPoint ahead = Toward(through, gTrackConstrainAngle, 100.0f);
    FloatPoint corner{kNoIntersection, kNoIntersection};
    GetIntersection(through.floatH, through.floatV, ahead.floatH, ahead.floatV, end->position.x, end->position.z,
                    neighbour->position.x, neighbour->position.z, &corner.floatH, &corner.floatV);
    if (!IsNear(corner))
        return;
    end->position.x = corner.floatH;
    end->position.z = corner.floatV;
}

std::vector<Poinz*> PointsOf(Objex* object)
{
    std::vector<Poinz*> points;
    for (Poinz* p = object->firstPoint; p; p = p->next)
        points.push_back(p);
    return points;
}

// The segment a drag added, for the typed-length sheet.
struct AddedSegment {
    // The end of the segment that was there before the drag, or the first point of a new wall.
    // Both pointers stay null after a join or a closing of existing walls, so no sheet opens then.
    Poinz* existing = nullptr;
    Poinz* added = nullptr;
    bool joined = false;  // the new wall went into another wall
};

// Two walls become one, the new segment running from s (of S) to e (of W).
Objex* JoinWalls(Objex* S, Poinz* s, Objex* W, Poinz* e, const DocState* settings)
{
    if (WantsCleanCorner())
        MoveToCleanCorner(e, PlanOf(s));
    const bool sLast = !s->next;
    const bool eLast = !e->next;
    const bool interior = W->altColor.red != 0;
    // Taken before any unlinking, because the loops below rewrite the links that a walk through W
    // would follow.
    std::vector<Poinz*> run = PointsOf(W);
    // W's order turns around when s and e are both last or both first: its
    // segments then start at the other end and see their faces mirrored.
    const bool reversed = sLast == eLast;
    if (reversed) {
        // Has to happen while the run is still in its old order, as each point takes its
        // attributes from its old predecessor.
        ReverseSegmentAttributes(run, settings, interior);
        ReverseAttachmentDirection(W);
    }
    for (Poinz* p : run)
        UnlinkPoint(W, p);
    if (sLast) {
        if (reversed) {
            for (auto it = run.rbegin(); it != run.rend(); ++it)
                AppendPointToObject(*it, S);
        } else {
            for (Poinz* p : run)
                AppendPointToObject(p, S);
        }
    } else if (reversed) {
        for (Poinz* p : run)
            InsertPointInObject(p, S, nullptr);
    } else {
        // Each insertion goes to the very front, so W's order is kept by inserting its last point
        // first.
        for (auto it = run.rbegin(); it != run.rend(); ++it)
            InsertPointInObject(*it, S, nullptr);
    }
    (sLast ? s : e)->segmentBaseElevation = settings->workingElevation;
    // The attachments move over before W is deleted, and are brought up to date only after S has
    // its new solid.
    TransferAttachments(W, S);
    // One exterior part is enough to make the joined wall exterior.
    if (S->subtype == kExteriorWallSubtype || W->subtype == kExteriorWallSubtype)
        S->subtype = kExteriorWallSubtype;
    // W must not be used after this, although sDrag.endConnectorObject still names it until the
    // reset; callers go on with the returned S.
    DeleteObj(W);
    Rebuild3D(S);
    UpdateAllWallAttachments(S);
    EmptyOverlay();
    Refresh();
    return S;
}

// s and e are the two different ends of S: EndDrag does not accept the point the drag began on as
// an end connector. No point is added, since the closed flag alone makes the segment from the last
// point to the first.
Objex* CloseWall(Objex* S, Poinz* s, Poinz* e)
{
    if (WantsCleanCorner())
        MoveToCleanCorner(e, PlanOf(s));
    S->closed = 1;
    Rebuild3D(S);
    UpdateAllWallAttachments(S);
    EmptyOverlay();
    Refresh();
    return S;
}

// A point of a wall extension: the flags and tangents of the end it grows
// from, default segment attributes, the other dimension side.
Poinz* NewEndPoint(Objex* wall, const Poinz* from, float x, float y, float z, const DocState* settings)
{
    Poinz* point = CreatePoint(1, from->selected, from->locked, from->inTangent.x, from->inTangent.y,
                               from->inTangent.z, x, y, z, from->outTangent.x, from->outTangent.y,
                               from->outTangent.z, 0.0f, 0.0f, 0.0f, wall);
    if (!point)
        return nullptr;
    // Flipped at the old end gives 0 here and unflipped gives 1, so the sides alternate along the
    // wall.
    SetDefaultSegmentAttributes(point, settings, IsInteriorTool(gCurTool),
                                static_cast<int16_t>(from->dimensionFlipped ? 0 : 1));
    return point;
}

// A new point beside the free end `end`, the segment between them then
// stopped at the first wall it crosses.
Objex* ExtendWall(Objex* wall, Poinz* end, float x, float y, float z, const DocState* settings, Layer* layer,
                  AddedSegment* added)
{
    Poinz* point = NewEndPoint(wall, end, x, y, z, settings);
    if (!point)
        return nullptr;
    // Only an end can grow: the new point goes before the first point or after the last, and so
    // becomes the wall's new free end.
    if (end == wall->firstPoint)
        InsertPointInObject(point, wall, nullptr);
    else
        AppendPointToObject(point, wall);
    // `end` stays put and the new point is pulled back, so it must be linked in already and the 3D
    // rebuild must wait until it has its final place.
    LimitWall(wall, end, point, layer);
    Rebuild3D(wall);
    EmptyOverlay();
    Refresh();
    *added = AddedSegment{end, point};
    return wall;
}

// Gives a plain open line its wall properties. The point loop needs the finished point list, as it
// overwrites the attributes of each point.
void MakeWall(Objex* wall, const DocState* settings, int16_t tool)
{
    wall->type = kWallObj;
    wall->optionFlags = 0;  // justification
    wall->penWidth = settings->interiorWallThickness;
    wall->penColor = settings->trimColor;
    wall->param2 = settings->studSpacing;
    wall->textureID = 1700;
    wall->textureID2 = 2213;
    wall->fillColor = kWhite;
    wall->color2 = kWhite;
    wall->textureScale1 = wall->textureScale2 = wall->textureScale3 = wall->textureScale4 = wall->textureScale5 =
        kFullScale;
    if (IsExteriorTool(tool)) {
        wall->subtype = kExteriorWallSubtype;
        wall->param3 = settings->floorDepth;
        wall->param4 = settings->foundationWidth;
        wall->altColor.red = settings->wallAutoFlooring ? 0 : 1;  // 1: no automatic floor
        // The plan of the floor worked on: Foundation (1) on the first floor,
        // Floor (2) above it.
        wall->planBits = settings->wallFoundation == 2 ? 2 : 1;
    } else {
        wall->altColor.red = 1;
        wall->param3 = 0.0f;
        wall->planBits = tool == kRetainingWallTool ? 128 : 2;
    }
    // Sides alternate from 0, so a two-point wall gets 0 at its first point and 1 at its second.
    int16_t side = 0;
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        SetDefaultSegmentAttributes(p, settings, IsInteriorTool(tool), side);
        side = static_cast<int16_t>(1 - side);
    }
}

Objex* NewWall(FloatPoint end, DocState* settings, Layer* layer, AddedSegment* added)
{
    // Both points take the height of the press, so the new wall is level whatever was hit at the
    // release.
    const Vector3 positions[2] = {{gDownX, gDownY, gDownZ}, {end.floatH, gDownY, end.floatV}};
    const Vector3 straight[2] = {};
    Objex* wall = BuildOpenPoly(positions, nullptr, straight, straight, nullptr, nullptr, 2, layer, true);
    if (!wall || !wall->firstPoint || !wall->firstPoint->next)
        return wall;
    MakeWall(wall, settings, gCurTool);
    Rebuild3D(wall);
    EmptyOverlay();
    Refresh();
    Poinz* first = wall->firstPoint;
    Poinz* second = first->next;
    *added = AddedSegment{first, second};
    if (!sDrag.startSegPoint)
        return wall;

    // Begun on a segment: a free wall end at the start joins the new wall.
    ClickInfo click;
    // The new wall is skipped because it has a point of its own at exactly this place.
    Objex* other = FindWallAtPlanPoint(gDownX, gDownY, gDownZ, wall, &click);
    if (!other || !click.pointHit || !click.hitPoint || !IsFreeEnd(other, click.hitPoint))
        return wall;
    Poinz* joint = click.hitPoint;
    // Limited before the join, while first and second are still the ends of a separate wall;
    // EndDrag does not limit it again once it has gone into the other one.
    LimitWall(wall, first, second, layer);
    Rebuild3D(wall);
    if (gCurSnap == kSnapNone) {
        const Poinz* neighbour = NeighbourOf(joint);
        FloatPoint corner{kNoIntersection, kNoIntersection};
        if (neighbour)
            GetIntersection(first->position.x, first->position.z, second->position.x, second->position.z,
                            joint->position.x, joint->position.z, neighbour->position.x, neighbour->position.z,
                            &corner.floatH, &corner.floatV);
        if (IsNear(corner)) {
            // Both points move to the corner where the two segments' lines meet, so that the ends
            // coincide as JoinWallObjects expects.
            first->position.x = joint->position.x = corner.floatH;
            first->position.z = joint->position.z = corner.floatV;
        }
    }
    Objex* result = JoinWallObjects(wall, first, other, joint);
    // When the other wall is the one that remains, the drawn segment runs from `joint` to
    // `second`, so `first` is no longer reported to the caller.
    if (result == other)
        *added = AddedSegment{joint, second, true};
    return result;
}

// Compares addresses only and never reads through `point`, so it may be asked about a point that
// OptimizeWall has removed.
bool IsPointOf(const Objex* wall, const Poinz* point)
{
    for (const Poinz* p = wall->firstPoint; p; p = p->next) {
        if (p == point)
            return true;
    }
    return false;
}

// A press and release close together: select what the press hit, make nothing.
void SelectClicked(DocState* settings)
{
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    // The press decides what is selected; the release's hit is not consulted.
    const ClickInfo& c = sDrag.startInfo;
    if (c.hit && c.segmentHit && c.hitObject && c.hitPoint && c.segmentEnd) {
        SelectPoint(c.hitPoint, kSelect, 0);
        SelectPoint(c.segmentEnd, kSelect, 0);
        ClearSelectionState40(settings, &settings->elevationSelectionState);
        TopLevelObjectAllLayers(gCurDocument->itsLayers, kElevationSummaryCommand,
                                reinterpret_cast<intptr_t>(settings));
        UpdateSelectionState40Controls(&settings->elevationSelectionState);
        // The plan shows the distances across from the clicked spot.
        DrawDimensionWallSegmentSelection(c.hitObject, c.hitPoint, c.segmentEnd, c.mousePoint);
    } else if (c.hit && c.hitObject && c.hitPoint) {
        SelectPoint(c.hitPoint, kSelect, 0);
    }
    gShellServices.UpdatePropertiesState(c.hit ? 1 : 0);
    // The band has to be looked for before EmptyOverlay removes it, or the test would find an
    // empty path and skip the repaint.
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    const bool moved = gStartMouse.x != gEndMouse.x || gStartMouse.y != gEndMouse.y;
    if (moved && engine && !engine->isPathEmpty(1))
        Refresh();  // where the band was
    EmptyOverlay();
}

// The common ending for a closed view, a click and a finished edit. ResetDrag comes last, and
// references into sDrag held by the caller show cleared data afterwards.
void FinishDrag(Layer* layer)
{
    FreeCrossingLists();
    UpdateAttachedDimLayer(layer);
    gMouseCaptured = 0;
    DrawAngle(kNoIntersection);
    ResetOverlayAttributes();
    ResetDrag();
}

// Sorts out the release in three steps: what lies under the mouse, whether this was a click or a
// drag, and which edit fits the two ends.
void EndDrag(float x, float z, DocState* settings, Layer* layer)
{
    // The view went away during the drag: nothing is made.
    if (TrackEventSourceClosed()) {
        EmptyOverlay();
        FinishDrag(layer);
        return;
    }
    sDrag.endInfo = ReleaseHit(settings);
    const ClickInfo& e = sDrag.endInfo;
    FloatPoint end{x, z};
    Objex* hit = e.hit ? e.hitObject : nullptr;
    // Coming back to the point the drag began on does not make it an end connector, so a wall is
    // never connected to itself at a single point.
    if (IsWall(hit) && e.pointHit && e.hitPoint && IsFreeEnd(hit, e.hitPoint) &&
        e.hitPoint != sDrag.startConnectorPoint) {
        sDrag.endConnectorPoint = e.hitPoint;
        sDrag.endConnectorObject = hit;
        end = PlanOf(e.hitPoint);
        gUpX = e.hitPoint->position.x;
        gUpY = e.hitPoint->position.y;
        gUpZ = e.hitPoint->position.z;
    } else if (IsWall(hit) && e.segmentHit && e.hitPoint && e.segmentEnd) {
        sDrag.endSegmentObject = hit;
        sDrag.startSegPoint2 = e.hitPoint;
        sDrag.endSegPoint2 = e.segmentEnd;
    }

    // Measured between the mouse positions of press and release, not between the plan points,
    // which may have been snapped or moved to a wall's face.
    const float dragged = GetLineLength(static_cast<float>(gStartMouse.x), static_cast<float>(gStartMouse.y),
                                        static_cast<float>(gEndMouse.x), static_cast<float>(gEndMouse.y));
    if (dragged < gMouseModeLimit) {
        SelectClicked(settings);
        FinishDrag(layer);
        return;
    }

    Objex* result = nullptr;
    bool newWall = false;
    AddedSegment added;
    Poinz* s = sDrag.startConnectorPoint;
    Poinz* ep = sDrag.endConnectorPoint;
    // The order of the tests matters: segment to segment first, then free ends of two walls, both
    // ends of one wall, a free end at the start only, one at the release only, and last a wall on
    // its own. A drag from a free end to a segment extends the first wall, and LimitWall stops it
    // at the wall it meets.
    if (sDrag.startSegPoint && sDrag.endSegPoint && sDrag.startSegPoint2 && sDrag.endSegPoint2) {
        // From a segment to a segment: the new wall ends at the far wall's
        // face. A crossing of parallel lines is the "no crossing" value: the
        // end then stays at the mouse.
        sDrag.wallThickness = WallPlanThickness(sDrag.endSegmentObject, settings);
        FloatPoint crossing{kNoIntersection, kNoIntersection};
        GetIntersection(gDownX, gDownZ, x, z, sDrag.startSegPoint2->position.x, sDrag.startSegPoint2->position.z,
                        sDrag.endSegPoint2->position.x, sDrag.endSegPoint2->position.z, &crossing.floatH,
                        &crossing.floatV);
        if (IsNear(crossing)) {
            const float distance = GetLineLength(gDownX, gDownZ, crossing.floatH, crossing.floatV);
            // The share of the way back from the crossing to the start. From (80, 5) to a centre
            // line crossed at (80, 105) with a thickness of 10, it is 5 / 100 = 0.05, and the end
            // becomes (80, 100).
            const float back = distance > 0.0f ? sDrag.wallThickness / 2.0f / distance : 0.0f;
            end = FloatPoint{crossing.floatH + (gDownX - crossing.floatH) * back,
                             crossing.floatV + (gDownZ - crossing.floatV) * back};
        }
        result = NewWall(end, settings, layer, &added);
        newWall = true;
    } else if (s && ep && sDrag.startConnectorObject != sDrag.endConnectorObject) {
        result = JoinWalls(sDrag.startConnectorObject, s, sDrag.endConnectorObject, ep, settings);
    } else if (s && ep) {
        result = CloseWall(sDrag.startConnectorObject, s, ep);
    } else if (s) {
        result = ExtendWall(sDrag.startConnectorObject, s, end.floatH, gDownY, end.floatV, settings, layer, &added);
    } else if (ep) {
        if (WantsCleanCorner())
            MoveToCleanCorner(ep, FloatPoint{gDownX, gDownZ});
        // The wall under the release grows backwards: its free end stays at the release and the
        // new point is put where the drag started.
        result = ExtendWall(sDrag.endConnectorObject, ep, gDownX, gDownY, gDownZ, settings, layer, &added);
    } else {
        result = NewWall(end, settings, layer, &added);
        newWall = true;
    }

    // Also false for null, which ExtendWall answers when no point could be created; the drag is
    // then just cleaned up.
    if (IsWall(result)) {
        // Only a wall made here is limited again: a join's result is an
        // existing wall whose first segment is not the one drawn.
        if (newWall && !added.joined && result->firstPoint && result->firstPoint->next) {
            LimitWall(result, result->firstPoint, result->firstPoint->next, layer);
            Rebuild3D(result);
        }
        // May remove vertices, so from here the pointers in `added` have to be checked with
        // IsPointOf before they are read.
        OptimizeWall(result);
        const int16_t tool = gCurTool;
        if ((tool == kExteriorWallEntryTool || tool == kInteriorWallEntryTool) && added.added &&
            IsPointOf(result, added.added)) {
            // A straight-on vertex the drag left may have gone: the segment
            // then begins at the added point's neighbour.
            Poinz* existing = added.existing;
            if (!existing || !IsPointOf(result, existing))
                existing = added.added->next ? added.added->next : added.added->prev;
            if (existing)
                gShellServices.BeginWallKeyEntrySheet(existing, added.added, result);
        }
        result->capped = 0;
        gRenderHooks.ObjectChanged3D(result);
        SelectObj(result, kDeselect, 0);
    }
    FinishDrag(layer);
}
}  // namespace

// Runs the same steps at each stage: clear the overlay, update the start, draw the band, and on
// the last call make the edit. Does nothing without a document, its settings or a current layer.
void TrackWall(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    Layer* layer = gCurDocument->itsCurLayer;
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
        engine->setActivePath(0);
        engine->setDrawMethodForPath(1, 1);
        engine->removePointsFromAllPaths();
    }
    DrawAngle(kNoIntersection);

    if (stage == kTrackBegin)
        BeginDrag(settings, x, z);
    // Runs at the press as well, so the first band already starts on the face, and at the release
    // before EndDrag, which builds the wall from the gDown point set here.
    if (sDrag.startSegPoint && sDrag.endSegPoint)
        FollowPerpendicularStart(x, z);
    DrawOutline(x, z);
    if (stage == kTrackEnd)
        EndDrag(x, z, settings, layer);
}
