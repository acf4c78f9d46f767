#include "engine/tracking/translate_tracker.h"

#include "engine/construct3d/wall_rubber_band.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/smoothing.h"
#include "engine/model/status_readouts.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/selection_handles.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/tracking/code_lists.h"
#include "engine/tracking/component_tracker.h"
#include "engine/tracking/deck_construction.h"
#include "engine/tracking/deck_tracker.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"

#include <algorithm>
#include <cmath>
#include <optional>

float HostEndDragMinimumGap() { return 10.0f; }

constinit Replaceable<float()> EndDragMinimumGap(&HostEndDragMinimumGap);

namespace {
constexpr float kFarCoordinate = 30000.0f;
constexpr float kEmptyBound = 32000.0f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr int32_t kSmoothedShape = 112;
constexpr int32_t kMoveDrawMode = 278;
constexpr int32_t kFirstMoveDrawMode = 286;
constexpr int16_t kGateSegment = 6;

struct MoveState {
    Float3DRect data3DRect;
    bool resizeWall = false;
    bool trackLength = false;
    Objex* trackLengthObj = nullptr;
    Poinz* trackLengthPt = nullptr;
    Poinz* trackLengthOppPt = nullptr;
    bool resizeFromStart = false;
    Vector3 saveStart;
    Vector3 saveEnd;
    Poinz* dimensionPrevPt = nullptr;
    Poinz* dimensionMainPt = nullptr;
    Poinz* dimensionMainPt2 = nullptr;
    Poinz* dimensionNextPt = nullptr;
    bool editWall = false;
    bool segmentMode = false;
    float perpAngle = 0.0f;
    FloatPoint posDimStartPt;
    FloatPoint posDimEndPt;
    FloatPoint* crossings = nullptr;
    int32_t crossingCount = 0;
    bool trackingPerp = false;
    std::optional<int16_t> savedPlane;  // a Command-drag outside the top plan view
    bool initialDraw = false;
    Poinz* prevPoint = nullptr;
    Poinz* nextPoint = nullptr;
    bool prevSelected = false;
    bool nextSelected = false;
};

MoveState sMove;
// The rules of the drag under way, set at every stage.
TranslateRules sRules;

void ReleaseCrossings()
{
    if (sMove.crossings)
        EndWallDimTracking(sMove.crossings);
    sMove.crossings = nullptr;
    sMove.crossingCount = 0;
}

void ResetMove()
{
    ReleaseCrossings();
    sMove = MoveState{};
}
const bool sRegistered = RegisterGlobalsReset(&ResetMove);

void EmptyOverlay()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine())
        engine->removePointsFromAllPaths();
}

bool IsWall(const Objex* object) { return object && object->type == kWallObj; }

// A shape dragged as a wall side is (TranslateRules::shapesAsWalls).
bool IsWallLikeShape(const Objex* object)
{
    return sRules.shapesAsWalls && object && object->type == kDetailShapeObj;
}

bool MovesLikeWall(const Objex* object) { return IsWall(object) || IsWallLikeShape(object); }

bool IsShapeWithFixedOutline(const Objex* object)
{
    return object->type == kDetailShapeObj && IsOneOf(object->subtype, {1, 2, 3, 4, 5, 7, 8, 9}) &&
           object->optionValue == 0;
}

bool IsPointEditable(Objex* object)
{
    if (object->type == kDetailShapeObj)
        return !IsShapeWithFixedOutline(object) && !IsObjectAFgProObject(object);
    return IsOneOf(object->type, {8, 12, 13, 21, 22, 24, 25, 26, 27, 30, 38, 45, 48, 50, 51, 57, 62, 108, 114, 116,
                                  117, 129, 130, 133, 134, 137, 141, 142, 143, 144});
}

bool IsOutlineType(const Objex* object)
{
    return object->type == kDetailShapeObj ||
           IsOneOf(object->type, {12, 13, 14, 21, 22, 24, 25, 26, 27, 30, 38, 45, 48, 50, 51, 57, 62, 104, 108,
                                  114, 116, 117, 129, 130, 133, 134, 137, 141, 142, 143, 144, 166});
}

// The neighbours of a point, the list wrapping round for a closed object.
Poinz* Before(Objex* object, Poinz* point, bool wrap)
{
    if (point->prev)
        return point->prev;
    Poinz* last = wrap && object->closed ? LastPoint(object) : nullptr;
    return last != point ? last : nullptr;
}

Poinz* After(Objex* object, Poinz* point, bool wrap)
{
    if (point->next)
        return point->next;
    Poinz* first = wrap && object->closed ? object->firstPoint : nullptr;
    return first != point ? first : nullptr;
}

bool CommandDrag() { return sMove.savedPlane.has_value(); }

// ---- the press ----

bool HandOver(Objex* object)
{
    switch (object->type) {
    case kDoorObj:
    case kWindowObj: TranslateWallAttachment(); return true;
    case kDeckStepsObj:
        TranslateDeckAttachment();
        if (Objex* deck = object->parent) {
            Update3DDeck(deck);
            gRenderHooks.ObjectChanged3D(deck);
            Refresh();
        }
        return true;
    case kComponentObj:
    case kAccessoryObj: TranslateWallComponent(); return true;
    case kRoofArrowObj: TrackRoofSlopeDirection(); return true;
    default: return false;
    }
}

bool IsHandOverType(const Objex* object)
{
    return object && IsOneOf(object->type, {kDoorObj, kWindowObj, kDeckStepsObj, kComponentObj, kAccessoryObj,
                                            kRoofArrowObj});
}

void SetUpSegment(Objex* object, Poinz* a, Poinz* b)
{
    sMove.dimensionMainPt = a;
    sMove.dimensionMainPt2 = b;
    sMove.dimensionPrevPt = Before(object, a, true);
    sMove.dimensionNextPt = After(object, b, true);
    if (!MovesLikeWall(object))
        return;
    float length = 0.0f;
    sMove.perpAngle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length);
    const float reach = GetLineLength(a->position.x, a->position.z, gDownX, gDownZ);
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(sMove.perpAngle, reach, &dx, &dz);
    sMove.posDimStartPt = {a->position.x + dx, a->position.z + dz};
    sMove.perpAngle += kQuarterTurn;
    GetPointFromLengthAndAngle(sMove.perpAngle, 100.0f, &dx, &dz);
    sMove.posDimEndPt = {sMove.posDimStartPt.floatH + dx, sMove.posDimStartPt.floatV + dz};
    ReleaseCrossings();
    sMove.crossings = BeginWallDimTracking(sMove.posDimStartPt.floatH, sMove.posDimStartPt.floatV,
                                           sMove.posDimEndPt.floatH, sMove.posDimEndPt.floatV, a, b,
                                           &sMove.crossingCount);
    sMove.trackingPerp = true;
}

void BeginPointDrag(Objex* object, Poinz* hit)
{
    if (IsWall(object))
        DrawAngle(kNoAngleReadout);
    sMove.prevPoint = Before(object, hit, true);
    sMove.nextPoint = After(object, hit, true);
    sMove.prevSelected = sMove.prevPoint && sMove.prevPoint->selected;
    sMove.nextSelected = sMove.nextPoint && sMove.nextPoint->selected;
    SelectAllLayers(gCurDocument->itsLayers, 2, 0);
    hit->selected = 1;
    sMove.resizeWall = true;
    if (!hit->prev || !hit->next) {
        sMove.trackLength = true;
        sMove.trackLengthObj = object;
        sMove.trackLengthPt = hit;
        sMove.resizeFromStart = !hit->prev;
        sMove.trackLengthOppPt = hit->prev ? hit->prev : hit->next;
        if (IsWall(object) && sMove.trackLengthOppPt) {
            sMove.saveStart = sMove.trackLengthOppPt->position;
            sMove.saveEnd = hit->position;
        }
    }
    const bool wrap = object->pointCount > 2;
    sMove.dimensionMainPt = hit;
    sMove.dimensionPrevPt = Before(object, hit, wrap);
    sMove.dimensionNextPt = After(object, hit, wrap);
}

void BeginMove(DocState* settings, Objex* object)
{
    if ((gTrackModifiers & kTrackCommand) && GetCurrentView() != kCurrentViewTop) {
        sMove.savedPlane = settings->viewOrientation;
        settings->viewOrientation = 1;
    }
    const ClickInfo& c = gClickInfo;
    const bool bothPoints = c.hitPoint && c.segmentEnd;
    if (IsWallLikeShape(object)) {
        // Never a corner resize, never selected whole here.
        if (c.segmentHit) {
            sMove.segmentMode = gCurPropertiesObjectCount < 2;
            if (bothPoints)
                SetUpSegment(object, c.hitPoint, c.segmentEnd);
        }
    } else if (IsPointEditable(object)) {
        // With the rule, the object hit on a segment is selected whole once
        // the kind's own handling is done, before its segment is set up.
        const auto selectWhole = [&] {
            if (sRules.selectsWholeOnSegment && sRules.selectsWholeOnSegment(object))
                SelectObj(object, 1, 0);
        };
        if (c.pointHit && c.hitPoint && object->type != kDynamicTextObj &&
            (c.hitPoint->selected || (!IsWall(object) && IsEntireObjectSelected(object))) &&
            (!sRules.dragsPoints || sRules.dragsPoints(object))) {
            BeginPointDrag(object, c.hitPoint);
        } else if (!c.segmentHit) {
            if (!IsWall(object))
                SelectObj(object, 1, 0);
        } else if (object->type == kFenceObj && bothPoints) {
            if (c.hitPoint->kind == kGateSegment) {
                SelectAllLayers(gCurDocument->itsLayers, 2, 0);
                SelectPoint(c.hitPoint, 1, 0);
                SelectPoint(c.segmentEnd, 1, 0);
            }
            selectWhole();
            SetUpSegment(object, c.hitPoint, c.segmentEnd);
        } else if (bothPoints && IsOneOf(object->type, {13, 21, 22, 24, 26, 27, 30, 45, 48, 51, 57, 134})) {
            selectWhole();
            SetUpSegment(object, c.hitPoint, c.segmentEnd);
        } else if (IsWall(object) || object->type == kExcavationObj) {
            if ((!IsEntireObjectSelected(object) || object->pointCount == 2) && gCurPropertiesObjectCount < 2)
                sMove.segmentMode = true;
            selectWhole();
            if (bothPoints)
                SetUpSegment(object, c.hitPoint, c.segmentEnd);
        } else if (sRules.selectsWholeOnSegment) {
            selectWhole();
        } else if (!IsOneOf(object->type, {108, 141, 142, 143}) &&
                   !(object->type == kDetailShapeObj &&
                     !(IsOneOf(object->subtype, {2, 4, 5}) && object->optionValue == 0))) {
            SelectObj(object, 1, 0);
        }
    }
    sMove.editWall = MovesLikeWall(object);
}

// ---- the limits ----

int32_t Whole(float value) { return static_cast<int32_t>(value); }

// Pushes the moved range [lo, hi] (moved from [lo0, hi0]) back across the
// barrier at r when the range lay wholly on one side of it; answers the push.
float BarrierPush(float lo0, float hi0, float lo, float hi, float r)
{
    if (Whole(r) <= Whole(lo0) && Whole(lo) < Whole(r))
        return r - lo;
    if (Whole(hi0) <= Whole(r) && Whole(hi) > Whole(r))
        return r - hi;
    return 0.0f;
}

// Pushes the moved range back inside [low, high].
float LotPush(float lo, float hi, float low, float high)
{
    if (lo < low)
        return low - lo;
    if (hi > high)
        return high - hi;
    return 0.0f;
}

struct Axis {
    float Vector3::*point;
    float Float3DRect::*min;
    float Float3DRect::*max;
};
constexpr Axis kX{&Vector3::x, &Float3DRect::floatLeft, &Float3DRect::floatRight};
constexpr Axis kY{&Vector3::y, &Float3DRect::floatTop, &Float3DRect::floatBottom};
constexpr Axis kZ{&Vector3::z, &Float3DRect::floatBack, &Float3DRect::floatFront};

// The selection's bounds moved with C - D, and C, limited by the lot and the
// barriers of the active plane.
void LimitMove(const DocState& settings, const Objex* object, const Vector3& D, Vector3* C, Float3DRect* moved)
{
    const Float3DRect& B = sMove.data3DRect;
    *moved = B;
    const int16_t plane = settings.viewOrientation;
    if (plane == 2 && object && object->type == kPhotoObj)
        return;
    const FloatRect& lot = settings.lotBounds;
    const Float3DPoint& R = settings.origin3D;
    const auto shift = [&](const Axis& axis) {
        const float d = (*C).*axis.point - D.*axis.point;
        moved->*axis.min = B.*axis.min + d;
        moved->*axis.max = B.*axis.max + d;
    };
    const auto push = [&](const Axis& axis, float by) {
        moved->*axis.min += by;
        moved->*axis.max += by;
        (*C).*axis.point += by;
    };
    const auto lotRule = [&](const Axis& axis, float low, float high) {
        push(axis, LotPush(moved->*axis.min, moved->*axis.max, low, high));
    };
    const auto topRule = [&] {
        if (moved->floatTop < lot.floatTop)
            push(kY, lot.floatTop - moved->floatTop);
    };
    const auto barrier = [&](const Axis& axis, uint8_t on, float r) {
        if (on)
            push(axis, BarrierPush(B.*axis.min, B.*axis.max, moved->*axis.min, moved->*axis.max, r));
    };
    switch (plane) {
    case 2:
        shift(kX);
        shift(kZ);
        if (sRules.keepInsideLot) {
            lotRule(kX, lot.floatLeft, lot.floatRight);
            lotRule(kZ, lot.floatTop, lot.floatBottom);
        }
        barrier(kX, settings.moveAxisX, R.floatH);
        barrier(kZ, settings.moveAxisZ, R.floatD);
        break;
    case 3:
        shift(kZ);
        shift(kY);
        lotRule(kZ, lot.floatTop, lot.floatBottom);
        topRule();
        barrier(kZ, settings.moveAxisZ, R.floatD);
        barrier(kY, settings.moveAxisY, R.floatV);
        break;
    case 1:
        shift(kX);
        shift(kY);
        if (!CommandDrag())
            lotRule(kX, lot.floatLeft, lot.floatRight);
        topRule();
        if (!CommandDrag())
            barrier(kX, settings.moveAxisX, R.floatH);
        barrier(kY, settings.moveAxisY, R.floatV);
        if (CommandDrag())
            C->x = D.x;
        break;
    default: break;
    }
}

// ---- the drawing ----

void Dimension(float x1, float z1, float x2, float z2, uint8_t side, float offset)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(x1, z1, x2, z2, x1, z1, x2, z2, side, offset, 1, &reserved1, &reserved2, 0, 0, 0.0f, 0,
                      nullptr);
}

// The dimension of the segment a-b placed by the wall's dimension method,
// with the end at `moved` (a or b) displaced by (du, dv).
void SegmentDimension(Objex* object, Poinz* a, Poinz* b, const Poinz* moved, float du, float dv, uint8_t side,
                      float offset)
{
    float x1 = 0.0f, z1 = 0.0f, x2 = 0.0f, z2 = 0.0f;
    AdjustWallDimensionForMethod(object, a, b, &x1, &z1, &x2, &z2);
    if (moved == a) {
        x1 += du;
        z1 += dv;
    } else if (moved == b) {
        x2 += du;
        z2 += dv;
    }
    Dimension(x1, z1, x2, z2, side, offset);
}

void ShowDragAngle(Objex* object, const Vector3& C)
{
    if (!gTrackingObject)
        return;
    if (!(gTrackModifiers & kTrackShift)) {
        DrawAngle(static_cast<float>(gTrackConstrainAngle * 57.29577951308232));
        return;
    }
    Poinz* from = sMove.dimensionPrevPt ? sMove.dimensionPrevPt : sMove.dimensionNextPt;
    if (sMove.trackLength && IsWall(object) && !object->closed && from) {
        float length = 0.0f;
        DrawAngle(static_cast<float>(
            GetLineLengthAndAngle(from->position.x, from->position.z, C.x, C.z, &length) * 57.29577951308232));
    } else {
        DrawAngle(kNoAngleReadout);
    }
}

void DrawSegmentModeDimensions(Objex* object)
{
    const ClickInfo& c = gClickInfo;
    if (MovesLikeWall(object) && c.hitPoint && c.segmentEnd) {
        const FloatPoint p1 = gTranslateWallSegPt1;
        const FloatPoint p2 = gTranslateWallSegPt2;
        float fx = 0.0f, fz = 0.0f;
        GetPerpIntersection(p1.floatH, p1.floatV, p2.floatH, p2.floatV, sMove.posDimStartPt.floatH,
                            sMove.posDimStartPt.floatV, &fx, &fz);
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(sMove.perpAngle, 100.0f, &dx, &dz);
        const FloatPoint start{fx, fz};
        const FloatPoint end{fx + dx, fz + dz};
        if (sMove.trackingPerp && sMove.crossings) {
            FloatPoint ahead;
            FloatPoint behind;
            ContinueWallDimTracking(sMove.crossings, start.floatH, start.floatV, end.floatH, end.floatV, &ahead,
                                    &behind, sMove.crossingCount);
            float r1 = 0.0f, r2 = 0.0f;
            if (std::fabs(ahead.floatH) < kFarCoordinate && std::fabs(ahead.floatV) < kFarCoordinate)
                DrawDimensionLineNoOffset(start.floatH, start.floatV, ahead.floatH, ahead.floatV, start.floatH,
                                          start.floatV, ahead.floatH, ahead.floatV, 1, 0.0f, 1, &r1, &r2, 0, 0,
                                          0.0f, 0, nullptr);
            if (std::fabs(behind.floatH) < kFarCoordinate && std::fabs(behind.floatV) < kFarCoordinate)
                DrawDimensionLineNoOffset(behind.floatH, behind.floatV, start.floatH, start.floatV, behind.floatH,
                                          behind.floatV, start.floatH, start.floatV, 1, 0.0f, 1, &r1, &r2, 0, 0,
                                          0.0f, 0, nullptr);
        }
    }
    Poinz* a = sMove.dimensionMainPt;
    Poinz* b = sMove.dimensionMainPt2;
    if (a && sMove.dimensionPrevPt)
        SegmentDimension(object, sMove.dimensionPrevPt, a, a, gTranslateWallSegPt1.floatH - a->position.x,
                         gTranslateWallSegPt1.floatV - a->position.z,
                         sMove.dimensionPrevPt->dimensionFlipped == 0 ? 1 : 0, 15.0f);
    if (b && sMove.dimensionNextPt)
        SegmentDimension(object, b, sMove.dimensionNextPt, b, gTranslateWallSegPt2.floatH - b->position.x,
                         gTranslateWallSegPt2.floatV - b->position.z, b->dimensionFlipped == 1 ? 1 : 0, 15.0f);
}

// The dimensions either side of the dragged point (or segment), its end(s)
// moved by (du, dv).
void DrawNeighbourDimensions(Objex* object, const Vector3& C, float du, float dv, Poinz* first, Poinz* second)
{
    if (sMove.dimensionPrevPt && first)
        SegmentDimension(object, sMove.dimensionPrevPt, first, first, du, dv, 1, 30.0f);
    if (sMove.dimensionPrevPt || sMove.dimensionNextPt)
        ShowDragAngle(object, C);
    if (sMove.dimensionNextPt && second)
        SegmentDimension(object, second, sMove.dimensionNextPt, second, du, dv, 1, 30.0f);
}

void DrawMove(Objex* object, int16_t stage, const TransformPreview& t, const Float3DRect& moved, float du, float dv)
{
    const Vector3& C = t.dragCurrent;
    const Vector3& D = t.dragStart;
    const bool hasMoved = C.x != D.x || C.z != D.z;
    const bool segmentKnown = gTrackingMouse && gTranslateWallSegPt1.floatH != kUnsetTrackValue &&
                              gTranslateWallSegPt2.floatH != kUnsetTrackValue;
    const bool smoothed = object->subtype == kSmoothedShape;
    if (hasMoved && (sMove.editWall || gClickInfo.pointHit)) {
        if (sMove.segmentMode && segmentKnown) {
            DrawSegmentModeDimensions(object);
        } else if (IsWall(object) && sMove.trackLength && !smoothed) {
            DrawNeighbourDimensions(object, C, du, dv, sMove.dimensionMainPt, sMove.dimensionMainPt);
        } else if (sMove.resizeWall && gClickInfo.pointHit && !smoothed) {
            ShowPointDrag(PointDragView{object, sMove.dimensionMainPt, sMove.dimensionPrevPt, sMove.dimensionNextPt,
                                        du, dv, &C});
        } else if (object->pointCount > 2 && !smoothed && sMove.dimensionPrevPt && sMove.dimensionMainPt &&
                   sMove.dimensionMainPt2 && sMove.dimensionNextPt) {
            DrawNeighbourDimensions(object, C, du, dv, sMove.dimensionMainPt, sMove.dimensionMainPt2);
        }
    }
    if (!hasMoved)
        return;
    const ScopedGlobal<uint8_t> transforming(gTransformationDrawing, 1);
    if (!IsOutlineType(object) || IsShapeWithFixedOutline(object)) {
        if (GetCurrentView() == kCurrentViewTop && (!IsOutlineType(object) || object->type == kDetailShapeObj))
            DrawCube(nullptr, &moved);
    }
    if (!IsOutlineType(object))
        return;
    if (sMove.segmentMode && segmentKnown)
        DrawTranslatedWallObject(object, &gClickInfo);
    else
        DrawAllLayers(gCurDocument->itsLayers, nullptr, stage == 1 ? kFirstMoveDrawMode : kMoveDrawMode, &t);
}

// ---- the release ----

// The ends of the open walls of the layer that met the old segment a0-b0
// follow it to a1-b1 along their own directions.
void CarryMeetingWalls(Objex* wall, Poinz* a, Poinz* b, FloatPoint a0, FloatPoint b0, const DocState& settings)
{
    const float t = ConvertWorldToScreen(wall->penWidth, &settings, false);
    const float minX = std::min(a0.floatH, b0.floatH) - t, maxX = std::max(a0.floatH, b0.floatH) + t;
    const float minZ = std::min(a0.floatV, b0.floatV) - t, maxZ = std::max(a0.floatV, b0.floatV) + t;
    for (Objex* other = gCurDocument->itsCurLayer->firstObject; other; other = other->next) {
        if (!IsWall(other) || other->closed || !other->firstPoint || !other->firstPoint->next)
            continue;
        bool moved = false;
        const auto follow = [&](Poinz* end, Poinz* inner) {
            if (!end || !inner || end == a || end == b)
                return;
            const Vector3 F = end->position;
            const Vector3 F1 = inner->position;
            float ix = 0.0f, iz = 0.0f;
            GetIntersection(a0.floatH, a0.floatV, b0.floatH, b0.floatV, F1.x, F1.z, F.x, F.z, &ix, &iz);
            if (ix < minX || ix > maxX || iz < minZ || iz > maxZ || GetLineLength(F.x, F.z, ix, iz) >= t)
                return;
            float jx = 0.0f, jz = 0.0f;
            GetIntersection(a->position.x, a->position.z, b->position.x, b->position.z, F1.x, F1.z, F.x, F.z, &jx,
                            &jz);
            if (!(jx < kFarCoordinate && jz < kFarCoordinate))
                return;
            const float reach = GetLineLength(F1.x, F1.z, jx, jz) - GetLineLength(F.x, F.z, ix, iz);
            float length = 0.0f;
            const float angle = GetLineLengthAndAngle(F1.x, F1.z, jx, jz, &length);
            float dx = 0.0f, dz = 0.0f;
            GetPointFromLengthAndAngle(angle, reach, &dx, &dz);
            end->position.x = F1.x + dx;
            end->position.z = F1.z + dz;
            moved = true;
        };
        follow(other->firstPoint, other->firstPoint->next);
        Poinz* last = LastPoint(other);
        follow(last, last ? last->prev : nullptr);
        if (moved) {
            Update3DWall(other);
            UpdateAllWallAttachments(other);
            gRenderHooks.ObjectChanged3D(other);
        }
    }
}

void RebuildWall(Objex* wall)
{
    Update3DWall(wall);
    UpdateAllWallAttachments(wall);
    gRenderHooks.ObjectChanged3D(wall);
}

void ShowSegmentSelection(Objex* object)
{
    const ClickInfo& c = gClickInfo;
    if (c.hitObject == object && c.hitPoint && c.segmentEnd)
        DrawDimensionWallSegmentSelection(object, c.hitPoint, c.segmentEnd, gBeginMouse);
}

void ApplyMove(DocState* settings, Objex* object, Vector3 C, const Vector3& D, FloatPoint* draggedBefore)
{
    if (sMove.trackLength && sMove.trackLengthOppPt &&
        GetLineLength(C.x, C.z, sMove.trackLengthOppPt->position.x, sMove.trackLengthOppPt->position.z) < EndDragMinimumGap()) {
        C.x = D.x;
        C.z = D.z;
    }
    TransformRecord record;
    record.offset = {C.x - D.x, C.y - D.y, C.z - D.z};
    if (CommandDrag())
        record.offset.x = record.offset.z = 0.0f;
    if (sMove.trackLengthPt)
        *draggedBefore = {sMove.trackLengthPt->position.x, sMove.trackLengthPt->position.z};
    if (!sMove.segmentMode) {
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kMoveCommand, reinterpret_cast<intptr_t>(&record));
        if (sRules.afterMove)
            sRules.afterMove();
    } else if (gEndMouse.x == gBeginMouse.x && gEndMouse.y == gBeginMouse.y) {
        ShowSegmentSelection(object);
        return;
    } else if (gClickInfo.hitPoint && gClickInfo.segmentEnd && gTranslateWallSegPt1.floatH != kUnsetTrackValue &&
               gTranslateWallSegPt2.floatH != kUnsetTrackValue) {
        Poinz* a = gClickInfo.hitPoint;
        Poinz* b = gClickInfo.segmentEnd;
        const FloatPoint a0{a->position.x, a->position.z};
        const FloatPoint b0{b->position.x, b->position.z};
        a->position.x = gTranslateWallSegPt1.floatH;
        a->position.z = gTranslateWallSegPt1.floatV;
        b->position.x = gTranslateWallSegPt2.floatH;
        b->position.z = gTranslateWallSegPt2.floatV;
        if (MovesLikeWall(object))
            CarryMeetingWalls(object, a, b, a0, b0, *settings);
    }
    if (IsWall(object))
        RebuildWall(object);
}

void EndMove(DocState* settings, Objex* object, const TransformPreview& t)
{
    FloatPoint draggedBefore{0.0f, 0.0f};
    if (sMove.trackLengthPt)
        draggedBefore = {sMove.trackLengthPt->position.x, sMove.trackLengthPt->position.z};
    const Vector3& D = t.dragStart;
    if (gUpX != gDownX || gUpY != gDownY || gUpZ != gDownZ) {
        ApplyMove(settings, object, t.dragCurrent, D, &draggedBefore);
    } else if (object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9) {
        EmptyOverlay();
        Refresh();
    }
    gDynamicDrawing = 0;
    gMouseCaptured = 0;
    EmptyOverlay();
    Refresh();
    if (object->type == kDetailShapeObj && object->subtype == kSmoothedShape)
        SmoothObject(object);
    if (gResetToWallTool) {
        gResetToWallTool = 0;
        gCurTool = gResetWallTool;
    }
    if (sMove.savedPlane) {
        settings->viewOrientation = *sMove.savedPlane;
        sMove.savedPlane.reset();
    }

    if (sMove.trackLength && sMove.trackLengthOppPt && sMove.trackLengthPt && sMove.trackLengthObj) {
        if (IsWall(sMove.trackLengthObj) && gCurDocument->itsCurLayer) {
            WallEndDrop drop;
            drop.wall = sMove.trackLengthObj;
            drop.point = sMove.trackLengthPt;
            drop.neighbour = sMove.trackLengthOppPt;
            drop.pointDragged = sMove.resizeWall;
            drop.fromStart = sMove.resizeFromStart;
            drop.savedNeighbour = &sMove.saveStart;
            drop.savedPoint = &sMove.saveEnd;
            drop.beforeX = draggedBefore.floatH;
            drop.beforeZ = draggedBefore.floatV;
            sMove.trackLengthObj = DropWallEndPoint(drop);
            // The points may have been merged away.
            sMove.prevPoint = sMove.nextPoint = nullptr;
            sMove.dimensionPrevPt = sMove.dimensionMainPt = sMove.dimensionMainPt2 = sMove.dimensionNextPt = nullptr;
        }
        EmptyOverlay();
        Refresh();
        sMove.trackLength = false;
        sMove.trackLengthOppPt = nullptr;
        sMove.trackLengthPt = nullptr;
    }
}
}  // namespace

// ---- the wall end drop ----

Objex* DropWallEndPoint(const WallEndDrop& drop)
{
    Objex* wall = drop.wall;
    Poinz* point = drop.point;
    Poinz* neighbour = drop.neighbour;
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !IsWall(wall) || !point || !neighbour || !gCurDocument->itsCurLayer)
        return wall;
    if (drop.fromStart && drop.pointDragged) {
        const float before = GetLineLength(drop.beforeX, drop.beforeZ, neighbour->position.x, neighbour->position.z);
        const float after =
            GetLineLength(point->position.x, point->position.z, neighbour->position.x, neighbour->position.z);
        UpdateWallAttachmentStartDistance(wall, point, after - before);
    }

    // The drop search: another wall's end joins, the wall's own other end
    // closes it; a hit on another wall that does neither ends it.
    ClickInfo other;
    Objex* result = wall;
    bool settled = false;
    if (FindWallAtPlanPoint(point->position.x, point->position.y, point->position.z, wall, &other)) {
        settled = true;
        if (other.pointHit && other.hitPoint && IsFreeEnd(other.hitObject, other.hitPoint) && !wall->closed)
            result = ConnectWallPoint(wall, point);
    } else if (!wall->closed && wall->pointCount > 2) {
        const int32_t before = wall->pointCount;
        result = ConnectWallPoint(wall, point);
        settled = result != wall || wall->pointCount != before;
    }
    if (!settled) {
        if (!wall->closed)
            LimitWall(wall, neighbour, point, gCurDocument->itsCurLayer);
        if (GetLineLength(point->position.x, point->position.z, neighbour->position.x, neighbour->position.z) <
                20.0f &&
            drop.savedNeighbour && drop.savedPoint) {
            neighbour->position = *drop.savedNeighbour;
            point->position = *drop.savedPoint;
        }
        RebuildWall(wall);
    }
    // The release counts as a hit; the record names no point, which a close
    // may have freed.
    const POINT mouse = gClickInfo.mousePoint;
    gClickInfo = ClickInfo{};
    gClickInfo.mousePoint = mouse;
    gClickInfo.hit = 1;
    gClickInfo.hitObject = result;
    return result;
}

void HostTrackTranslate(float x, float y, float z, int16_t stage) { TrackTranslateWithRules(x, y, z, stage, {}); }

constinit Replaceable<void(float, float, float, int16_t)> TrackTranslate(&HostTrackTranslate);

void DrawPointDragDimension(float x1, float z1, float x2, float z2, uint8_t side, float offset)
{
    Dimension(x1, z1, x2, z2, side, offset);
}

void DrawPointDragSegments(const PointDragView& view)
{
    if (view.previous && view.dragged)
        SegmentDimension(view.object, view.previous, view.dragged, view.dragged, view.du, view.dv, 1, 30.0f);
    if (view.next && view.dragged)
        SegmentDimension(view.object, view.dragged, view.next, view.dragged, view.du, view.dv, 1, 30.0f);
}

void HostShowPointDrag(const PointDragView& view)
{
    DrawPointDragSegments(view);
    if ((view.previous || view.next) && view.current)
        ShowDragAngle(view.object, *view.current);
}

constinit Replaceable<void(const PointDragView&)> ShowPointDrag(&HostShowPointDrag);

void TrackTranslateWithRules(float x, float y, float z, int16_t stage, const TranslateRules& rules)
{
    (void)y;
    sRules = rules;
    EmptyOverlay();
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    Objex* object = gClickInfo.hitObject;
    if (stage == 1) {
        ResetMove();
        sMove.data3DRect = {kEmptyBound, kEmptyBound, kEmptyBound, -kEmptyBound, -kEmptyBound, -kEmptyBound};
        GetAllLayers3DBounds(gCurDocument->itsCurLayer, true, &sMove.data3DRect, false);
        if (object && gClickInfo.hitPoint && gClickInfo.segmentEnd) {
            if (MovesLikeWall(object))
                DrawDimensionWallSegmentSelection(object, gClickInfo.hitPoint, gClickInfo.segmentEnd,
                                                  gClickInfo.mousePoint);
            sMove.initialDraw = true;
        }
    } else if (sMove.initialDraw && (x != gDownX || z != gDownZ || stage == 3)) {
        ClearDimensionWallSegmentSelection();
        sMove.initialDraw = false;
    }
    if (!object)
        return;
    if (IsHandOverType(object)) {
        if (stage == 1) {
            HandOver(object);
            gMouseCaptured = 0;
        }
        gDynamicDrawing = 0;
        return;
    }
    if (stage == 1)
        BeginMove(settings, object);

    TransformPreview t = gTrackState;
    const Vector3 D = t.dragStart;
    Float3DRect moved = sMove.data3DRect;
    if (!sMove.resizeWall)
        LimitMove(*settings, object, D, &t.dragCurrent, &moved);
    const Vector3& C = t.dragCurrent;
    float du = 0.0f, dv = 0.0f;
    switch (settings->viewOrientation) {
    case 2: du = C.x - D.x; dv = C.z - D.z; break;
    case 3: du = C.z - D.z; dv = C.y - D.y; break;
    case 1: du = CommandDrag() ? 0.0f : C.x - D.x; dv = C.y - D.y; break;
    default: break;
    }
    DrawMove(object, stage, t, moved, du, dv);

    if (stage != 3)
        return;
    EndMove(settings, object, t);
    ReleaseCrossings();
    if (sMove.prevPoint && sMove.prevSelected)
        SelectPoint(sMove.prevPoint, 1, 0);
    if (sMove.nextPoint && sMove.nextSelected)
        SelectPoint(sMove.nextPoint, 1, 0);
    DrawAngle(kNoAngleReadout);
    if (sMove.segmentMode)
        ShowSegmentSelection(object);
    if (IsWallLikeShape(object)) {
        UpdateObjectBounds(object);
        Refresh();
    }
}
