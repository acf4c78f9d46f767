#include "engine/tracking/point_evaluation.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/tracking/code_lists.h"
#include "engine/tracking/constraints.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/tracking_context.h"

#include <algorithm>
#include <cmath>

namespace {
bool ShiftDown() { return (gTrackModifiers & kTrackShift) != 0; }

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

struct Evaluation {
    const DocState* settings;
    float* x;
    float* y;
    float* z;
    bool snap;
    const ClickInfo* hit;

    void Grid() const
    {
        if (snap && settings->snapToGrid)
            Snap3DPointToGrid(settings, x, y, z);
    }

    // With Shift while dragging, only the larger of the two moves from the press.
    void AxisLock() const
    {
        if (!ShiftDown() || !gTrackingMouse)
            return;
        if (std::fabs(gDownX - *x) > std::fabs(gDownZ - *z))
            *z = gDownZ;
        else
            *x = gDownX;
    }

    void MovedSegment() const
    {
        if (!hit->hitPoint || !hit->segmentEnd)
            return;
        gTranslateWallSegPt1 = {*x - gDownX + hit->hitPoint->position.x, *z - gDownZ + hit->hitPoint->position.z};
        gTranslateWallSegPt2 = {*x - gDownX + hit->segmentEnd->position.x,
                                *z - gDownZ + hit->segmentEnd->position.z};
    }

    void SegmentConstraint() const { SnapCursorToSegmentConstraint(hit, gDownX, gDownZ, x, z); }
};

void WallRule(const Evaluation& e)
{
    if (!e.hit->pointHit && !e.hit->segmentHit)
        return;
    if ((e.hit->hitObject->pointCount > 2 && gCurPropertiesObjectCount == 1) || e.hit->pointHit) {
        e.SegmentConstraint();
    } else {
        e.Grid();
        e.AxisLock();
        e.MovedSegment();
    }
}

// The arrow's constraint by the type of the pressed object.
void ArrowConstraint(const Evaluation& e)
{
    const Objex* object = e.hit->hitObject;
    if (!object)
        return;
    const int16_t type = object->type;
    if (IsOneOf(type, {15, 28, 31, 115, 144, 145, 1000})) {
        e.Grid();
        e.AxisLock();
    } else if (IsOneOf(type, {13, 21, 22, 24, 25, 26, 27, 45, 48, 51, 57, 134, 166})) {
        if (e.hit->pointHit) {
            e.SegmentConstraint();
        } else {
            e.Grid();
            e.AxisLock();
        }
    } else if (type == kDetailShapeObj) {
        if (e.hit->pointHit && object->optionValue == 1) {
            e.SegmentConstraint();
        } else {
            e.Grid();
            SnapCursorToCustomAngleConstraint(gDownX, gDownZ, e.x, e.z, 0, 90);
        }
    } else if (type == kWallObj) {
        WallRule(e);
    } else {
        e.Grid();
        e.AxisLock();
        if (e.hit->segmentHit && gTrackingMouse)
            e.MovedSegment();
    }
}

bool IsPolylineTool(int16_t tool)
{
    return IsOneOf(tool, {7000, 7058, 7060, 7061, 7062, 7063, 7306, 7309, 7500, 7501, 7502, 7504, 7505, 7509, 7511,
                          7512, 7600, 7601, 7602, 7603, 7604, 7606, 7703, 7707});
}

// The constraint by tool, with or without a hit record.
void ToolConstraint(const Evaluation& e, int16_t tool)
{
    if (tool == kArrowTool) {
        if (e.hit)
            ArrowConstraint(e);
    } else if (tool == kLastEditTool || InRange(tool, 7050, 7053) || tool == 7507) {
        if (e.hit)
            SnapCursorToAngleConstraint(gDownX, gDownZ, e.x, e.z, 0);
        else
            e.Grid();
    } else if (tool == 7059 || tool == 7605) {
        SnapCursorToAngleConstraint(gDownX, gDownZ, e.x, e.z, 0);
    } else if (IsPolylineTool(tool)) {
        SnapCursorToPolyAngleConstraint(gDownX, gDownZ, e.x, e.z, 0);
    } else if (!InRange(tool, kFilletTool, kChamferTool)) {
        e.Grid();
    }
}

// Square shapes and the line tools' angle steps.
void ShapeLocks(const Evaluation& e, int16_t tool)
{
    int lock = -1;
    if (tool == kRectangleTool)
        lock = gLockRectTool;
    else if (tool == kOvalTool || tool == kFillTool)
        lock = gLockOvalTool;
    else if (tool == kArcTool)
        lock = gLockArcTool;
    if (lock >= 0) {
        if ((lock != 0) != ShiftDown() && gTrackingMouse) {
            const float side = std::fabs(*e.x - gDownX);
            *e.z = *e.z - gDownZ < 0.0f ? gDownZ - side : gDownZ + side;
        }
    } else if (tool == kLineTool) {
        if (!ShiftDown() && !gPerpAtStart) {
            e.Grid();
            SnapCursorToAngleConstraint(gDownX, gDownZ, e.x, e.z, 1);
        }
    } else if (tool == kMultigonTool) {
        if (!ShiftDown())
            SnapCursorToAngleConstraint(gDownX, gDownZ, e.x, e.z, 0);
    }
}


// A view point with its depth back in plan units: perspective removed when
// asked, the inverse view rotation applied (with the view offsets or without),
// the zoom taken out when asked.
Vector3 ViewToPlan(float h, float v, float depth, bool removePerspective, bool withOffsets, bool unzoom)
{
    if (removePerspective && gPerspective)
        RemovePerspective(&h, &v, &depth, gViewDistance, 0.0f, 0.0f, 0.0f);
    const float ox = withOffsets ? gGlobalXOffset : 0.0f;
    const float oy = withOffsets ? gGlobalYOffset : 0.0f;
    const float oz = withOffsets ? gGlobalZOffset : 0.0f;
    ComputeInverseRotationAboutArbitraryAxis(&h, &v, &depth, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, ox,
                                             oy, oz);
    if (unzoom)
        return {UnzoomF(h), UnzoomF(v), UnzoomF(depth)};
    return {h, v, depth};
}

void StorePoint(const Vector3& p, float* x, float* y, float* z)
{
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

void HandWallToArrow()
{
    gResetWallTool = gCurTool;
    gResetToWallTool = 1;
    gCurTool = kArrowTool;
}

// Wall tools: a press on selected wall parts drags them with the arrow.
void WallToolHitTest(DocState* settings, POINT point)
{
    ClickInfo record{};
    record.mousePoint = point;
    int found = 0;
    {
        const ScopedGlobal<int16_t> aperture(settings->pickTolerance,
                                             static_cast<int16_t>(std::lround(ZoomF(20.0f))));
        const int16_t walls[] = {kWallObj};
        found = SelectFromAllLayers(gCurDocument->itsLayers, &record, false, walls, 1);
    }
    if (!found || !record.hitPoint) {
        gClickInfo.hit = 0;
        return;
    }
    gClickInfo = record;
    gClickInfo.hit = 1;
    if (record.pointHit) {
        if (record.hitPoint->selected)
            HandWallToArrow();
    } else if (record.segmentHit) {
        if (gCurSnap != kSnapNone && gCurSnap != kSnapPerpendicular) {
            gClickInfo.hit = 0;
            return;
        }
        if (record.hitPoint->selected && record.segmentEnd && record.segmentEnd->selected)
            HandWallToArrow();
    }
}
}  // namespace

POINT PlanToView(float x, float y, float z)
{
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset, gGlobalYOffset,
                          gGlobalZOffset, 1);
    if (gPerspective)
        AddPerspective(&x, &y, &z, gViewDistance, 0.0f, 0.0f, 0.0f);
    const auto round = [](float value) {
        return static_cast<int32_t>(std::clamp(std::lround(value), -2147483647L, 2147483647L));
    };
    return {round(x), round(y)};
}

void ViewPointToPlan(POINT point, float* x, float* y, float* z, uint8_t unzoom)
{
    StorePoint(ViewToPlan(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f, false, true, unzoom), x,
               y, z);
}

void ApplyHostConstraints(int16_t tool, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !x || !y || !z)
        return;
    const Evaluation e{settings, x, y, z, snap != 0, hit};
    if (tool == kRotateTool || tool == kCircularArcTool) {
        // no grid
    } else if (gSkipConstraints || gCurSnap == kSnapPerpendicular) {
        e.Grid();
    } else {
        ToolConstraint(e, tool);
    }
    ShapeLocks(e, tool);
}

void ApplyWallArrowConstraint(const ClickInfo* hit, float* x, float* y, float* z, uint8_t snap)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !hit || !hit->hitObject || !x || !y || !z)
        return;
    WallRule(Evaluation{settings, x, y, z, snap != 0, hit});
}

void SnapEvaluatedPoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                        uint8_t unzoom)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !x || !y || !z)
        return;
    const int16_t tool = gCurTool;
    POINT viewPoint = point;
    if (gCurSnap != kSnapNone && !(gCurSnap == kSnapPerpendicular && IsWallTool(tool))) {
        CADEvaluatePoint(point, x, y, z, snap, hit, unzoom);
        viewPoint = PlanToView(*x, *y, *z);
    }
    if (IsWallTool(tool))
        WallToolHitTest(settings, viewPoint);
}

void EvaluatePointConstrainedAs(int16_t constrainedAs, POINT point, float* x, float* y, float* z, uint8_t snap,
                                const ClickInfo* hit, uint8_t unzoom)
{
    if (!gCurDocument || !CurrentDocState() || !x || !y || !z)
        return;
    ViewPointToPlan(point, x, y, z, unzoom);
    if (gCurTool == kNoTool)
        return;
    ApplyHostConstraints(constrainedAs, x, y, z, snap, hit);
    SnapEvaluatedPoint(point, x, y, z, snap, hit, unzoom);
}

void HostEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                       uint8_t unzoom)
{
    EvaluatePointConstrainedAs(gCurTool, point, x, y, z, snap, hit, unzoom);
}

constinit Replaceable<void(POINT, float*, float*, float*, uint8_t, const ClickInfo*, uint8_t)> EvaluatePoint(
    &HostEvaluatePoint);

void EvaluateFloatPoint(float h, float v, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                        uint8_t unzoom)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !x || !y || !z)
        return;
    float depth = 0.0f;
    const Objex* object = hit ? hit->hitObject : nullptr;
    if (object) {
        const Float3DRect& b = object->bounds3D;
        const float along = settings->viewOrientation == 1 ? b.floatBack
                            : settings->viewOrientation == 3 ? b.floatLeft
                                                             : b.floatTop;
        depth = ComputePointOnPlaneParallelToGrid(h, v, along);
    } else {
        depth = ComputePointOnPlane(h, v, gGridC1, gGridC2, gGridC3, gGridCONST);
    }
    StorePoint(ViewToPlan(h, v, depth, true, true, unzoom), x, y, z);
    if (settings->snapToGrid && snap && gCurTool != kTextTool)
        Snap3DPointToGrid(settings, x, y, z);
}

void CADEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                      uint8_t unzoom)
{
    if (!gCurDocument || !x || !y || !z || !snap || gCurSnap == kNoTool || gCurTool == kNoTool)
        return;
    Layer* layers = gCurDocument->itsLayers;
    const int16_t mode = gCurSnap;
    // The snap works on a copy: the caller's record stays as it was.
    ClickInfo record = hit ? *hit : ClickInfo{};
    if (layers && mode != kSnapNone) {
        record.mousePoint = point;
        record.hit = SelectFromAllLayers(layers, &record, false, nullptr, 0) ? 1 : 0;
        if (mode == kSnapIntersection) {
            gSnapInfo = ClickInfo{};
            gSnapInfo.mousePoint = point;
            const ScopedGlobal<int16_t> second(gSelectIndex, 2);
            gSnapInfo.hit = SelectFromAllLayers(layers, &gSnapInfo, false, nullptr, 0) ? 1 : 0;
        }
    }
    const bool found = mode == kSnapIntersection ? gSnapInfo.hit != 0 : record.hit != 0;
    if (!found && mode != kSnapOrigin)
        return;
    float sx = 0.0f, sz = 0.0f;
    if (!SnapPoint(&record, point.x, point.y, mode, layers, &sx, &sz))
        return;
    const float h = ZoomF(sx);
    const float v = ZoomF(sz);
    const float depth = ComputePointOnPlane(h, v, gGridC1, gGridC2, gGridC3, gGridCONST);
    StorePoint(ViewToPlan(h, v, depth, true, false, unzoom), x, y, z);
}

bool EvaluateViewPoint(int32_t h, int32_t v, float* x, float* y, float* z, const ClickInfo* click)
{
    if (!gCurDocument || !CurrentDocState() || !x || !y || !z || gCurTool == kNoTool)
        return false;
    EvaluatePoint(POINT{h, v}, x, y, z, 1, click, 1);
    return true;
}
