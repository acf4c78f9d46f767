#include "engine/tracking/shape_trackers.h"

#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/fillets_chamfers.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/shape_helpers.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

uint8_t gCenterRectTool, gCenterOvalTool, gCenterLineTool;
// New polygons and curves are closed until a draw method opens them.
uint8_t gClosePolyTool = 1, gCloseSplineTool = 1;

namespace {
constexpr float kTwoPi = static_cast<float>(2.0 * M_PI);
constexpr float kPi = static_cast<float>(M_PI);
// Dimension flag bit 0: the shape's own dimensions are hidden.
constexpr int32_t kHideShapeDimensions = 1;
// Room for the points of a sampled arc: one per cubic piece and the last.
constexpr int32_t kMaxArcPoints = 16;

void ResetShapeFlags()
{
    gCenterRectTool = gCenterOvalTool = gCenterLineTool = 0;
    gClosePolyTool = gCloseSplineTool = 1;
}
const bool sRegistered = RegisterGlobalsReset(&ResetShapeFlags);

bool ShiftHeld() { return (gTrackModifiers & kTrackShift) != 0; }
// A lock holds the shape square (or circular) unless Shift is held, and a
// free shape is held while Shift is.
bool Held(uint8_t lock) { return (lock != 0) != ShiftHeld(); }

Vector3 Down() { return Vector3{gDownX, gDownY, gDownZ}; }
Vector3 Up() { return Vector3{gUpX, gUpY, gUpZ}; }
// The press mirrored through itself: the centred forms take the press as
// the middle.
Vector3 Mirrored(const Vector3& down, const Vector3& p)
{
    return Vector3{down.x - (p.x - down.x), down.y - (p.y - down.y), down.z - (p.z - down.z)};
}

}  // namespace

Objex* HostFinishMadeShape(Objex* shape) { return shape; }

constinit Replaceable<Objex*(Objex*)> FinishMadeShape(&HostFinishMadeShape);

int16_t HostDrawingShapeTool(int16_t tool) { return tool; }

constinit Replaceable<int16_t(int16_t)> DrawingShapeTool(&HostDrawingShapeTool);

namespace {

bool IsOpenKind(int32_t kind) { return kind == kShapeLine || kind == kShapeArc; }

// The fields every new 2D shape takes from the document.
void MakeShape(Objex* shape, int32_t kind, const DocState* settings)
{
    shape->type = kDetailShapeObj;
    shape->subtype = kind;
    shape->planBits = settings->currentPlan;
    shape->penWidth = settings->penWidth;
    shape->optionValue = settings->detailEditLevel;
    if (kind == kShapeArc || kind == kShapeCurve)
        shape->optionFlags = kHideShapeDimensions;
    else
        shape->optionFlags = settings->detailDisplayDims;
    if (IsOpenKind(kind) || !shape->closed)
        shape->fillPattern = 0;
    UpdateObjectBounds(shape);
}

// The end of every drag shape: the overlay emptied and the plan redrawn, or,
// for a click, nothing made and the standard tool back.
void FinishShape()
{
    ClearTrackOverlay();
    Refresh();
}

float FirstOf(const ShapePlane& plane, const Vector3& v) { return v.*plane.first; }
float SecondOf(const ShapePlane& plane, const Vector3& v) { return v.*plane.second; }
float DepthOf(const ShapePlane& plane, const Vector3& v) { return v.*plane.depth; }

// The four corners, in the order (p, p), (p, d), (d, d), (d, p) of the
// plane's first and second coordinates, at d's depth.
std::array<Vector3, 4> RectCorners(const ShapePlane& plane, const Vector3& d, const Vector3& p)
{
    const float depth = DepthOf(plane, d);
    return {PlanePoint(plane, FirstOf(plane, p), SecondOf(plane, p), depth),
            PlanePoint(plane, FirstOf(plane, p), SecondOf(plane, d), depth),
            PlanePoint(plane, FirstOf(plane, d), SecondOf(plane, d), depth),
            PlanePoint(plane, FirstOf(plane, d), SecondOf(plane, p), depth)};
}

// The width along the middle of the box, and its depth off to the side
// away from the point when the shape is free.
void DrawBoxDimensions(const Vector3& d, float x, float z, bool held)
{
    const float middle = (d.z + z) / 2.0f;
    DrawTrackDimensionNoOffset(d.x, middle, x, middle);
    if (held)
        return;
    const float side = x > d.x ? d.x - 25.0f : d.x + 25.0f;
    DrawTrackDimensionNoOffset(side, d.z, side, z);
}

Objex* BuildShape(const Vector3* positions, const Vector3* inTangents, const Vector3* outTangents, int32_t count,
                  bool closed, int32_t kind, const DocState* settings)
{
    Layer* layer = gCurDocument->itsCurLayer;
    Objex* shape = closed ? BuildClosedPoly(positions, nullptr, inTangents, outTangents, nullptr, nullptr, count,
                                            layer, true)
                          : BuildOpenPoly(positions, nullptr, inTangents, outTangents, nullptr, nullptr, count,
                                          layer, true);
    if (!shape)
        return nullptr;
    MakeShape(shape, kind, settings);
    return FinishMadeShape(shape);
}

// ---- oval ----

// The box of the oval from d to p in the plane's coordinates; off the plan
// it is square unless Shift is held.
FloatRect OvalBox(const ShapePlane& plane, const Vector3& d, const Vector3& p)
{
    const float a1 = FirstOf(plane, d);
    const float b1 = SecondOf(plane, d);
    const float a2 = FirstOf(plane, p);
    float b2 = SecondOf(plane, p);
    if (plane.code != 2 && !ShiftHeld()) {
        const float side = std::fabs(a2 - a1);
        b2 = b2 < b1 ? b1 - side : b1 + side;
    }
    FloatRect box;
    LoadFloatAndQDRects(a1, b1, a2, b2, &box, nullptr, false, false);
    return box;
}

// ---- multigon ----

// A damaged setting still makes a polygon.
int16_t MultigonSides(const DocState* settings) { return std::max<int16_t>(settings->multigonSides, 3); }

// ---- line ----

// After a perpendicular snap at the press the line's start slides along the
// segment it began on, to the foot of the perpendicular from the point.
void SlidePerpendicularStart(float x, float z)
{
    const Poinz* a = gPerpStartPtz;
    const Poinz* b = gPerpEndPtz;
    if (!gPerpAtStart || !a || !b)
        return;
    const bool curved = a->outTangent.x != 0.0f || a->outTangent.z != 0.0f || b->inTangent.x != 0.0f ||
                        b->inTangent.z != 0.0f;
    if (!curved) {
        GetPerpIntersection(a->position.x, a->position.z, b->position.x, b->position.z, x, z, &gDownX, &gDownZ);
        return;
    }
    Poinz* p1 = nullptr;
    Poinz* p2 = nullptr;
    if (!GetClosestSpline(a->owner, x, z, &p1, &p2))
        return;
    FloatPoint s{};
    FloatPoint e{};
    GetClosestSegment(p1, p2, x, z, &s, &e);
    if (s.floatH == e.floatH && s.floatV == e.floatV) {
        gDownX = s.floatH;
        gDownZ = s.floatV;
    } else {
        FGetPerpIntersection(s.floatH, s.floatV, e.floatH, e.floatV, x, z, &gDownX, &gDownZ);
    }
}
}  // namespace

void ApplyShapeDrawMethod(int32_t tag)
{
    switch (tag) {
    case 0: gLockRectTool = 0; gCenterRectTool = 0; break;
    case 1: gLockRectTool = 0; gCenterRectTool = 1; break;
    case 2: gLockRectTool = 1; gCenterRectTool = 0; break;
    case 3: gLockRectTool = 1; gCenterRectTool = 1; break;
    case 4: gLockOvalTool = 0; gCenterOvalTool = 0; break;
    case 5: gLockOvalTool = 0; gCenterOvalTool = 1; break;
    case 6: gLockOvalTool = 1; gCenterOvalTool = 0; break;
    case 7: gLockOvalTool = 1; gCenterOvalTool = 1; break;
    case 8: gCenterLineTool = 0; break;
    case 9: gCenterLineTool = 1; break;
    case 10: gClosePolyTool = 1; break;
    case 11: gClosePolyTool = 0; break;
    case 12: gLockArcTool = 0; break;
    case 13: gLockArcTool = 1; break;
    case 14: gCloseSplineTool = 1; break;
    case 15: gCloseSplineTool = 0; break;
    default: break;
    }
}

void TrackRect(int32_t, int32_t, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    const ShapePlane plane = ShapePlaneOf(settings);
    const Vector3 down = Down();
    if (stage == kTrackEnd) {
        if (TrackWasClick()) {
            AbandonTrackClick();
        } else {
            const Vector3 up = Up();
            const Vector3 d = gCenterRectTool ? Mirrored(down, up) : down;
            const std::array<Vector3, 4> corners = RectCorners(plane, d, up);
            const std::array<Vector3, 4> straight{};
            BuildShape(corners.data(), straight.data(), straight.data(), 4, true, kShapeRectangle, settings);
            FinishShape();
        }
        gMouseCaptured = 0;
        return;
    }
    const Vector3 p{x, y, z};
    const Vector3 d = gCenterRectTool ? Mirrored(down, p) : down;
    const std::array<Vector3, 4> corners = RectCorners(plane, d, p);
    AppendTrackOutline(corners.data(), 4, true);
    if (plane.code == 2)
        DrawBoxDimensions(d, x, z, Held(gLockRectTool));
}

Objex* TrackOval(int32_t, int32_t, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return nullptr;
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
    ClearTrackOverlay();
    const ShapePlane plane = ShapePlaneOf(settings);
    const Vector3 down = Down();
    if (stage == kTrackEnd) {
        Objex* oval = nullptr;
        if (TrackWasClick()) {
            AbandonTrackClick();
        } else {
            const Vector3 up = Up();
            const Vector3 d = gCenterOvalTool ? Mirrored(down, up) : down;
            const FloatRect box = OvalBox(plane, d, up);
            std::array<Vector3, kMaxArcPoints> positions{};
            std::array<Vector3, kMaxArcPoints> in{};
            std::array<Vector3, kMaxArcPoints> out{};
            int32_t count = 0;
            Draw3DEllipse(&box, 0.0f, 360.0f, plane.code, DepthOf(plane, d), positions.data(), in.data(),
                          out.data(), false, &count, true, 90.0f);
            if (count > 1)
                oval = BuildShape(positions.data(), in.data(), out.data(), count, true, kShapeOval, settings);
            DrawDiameter(0.0f);
            FinishShape();
        }
        gMouseCaptured = 0;
        return oval;
    }
    const Vector3 p{x, y, z};
    const Vector3 d = gCenterOvalTool ? Mirrored(down, p) : down;
    const FloatRect box = OvalBox(plane, d, p);
    int32_t count = 0;
    Draw3DEllipse(&box, 0.0f, 360.0f, plane.code, DepthOf(plane, d), nullptr, nullptr, nullptr, true, &count, true,
                  90.0f);
    if (plane.code == 2) {
        const bool held = Held(gLockOvalTool);
        DrawDiameter(held ? ConvertScreenToWorld(box.floatRight - box.floatLeft, settings, false) : 0.0f);
        DrawBoxDimensions(d, x, z, held);
    }
    return nullptr;
}

void TrackLine(int32_t, int32_t, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    SlidePerpendicularStart(x, z);
    if (stage == kTrackBegin || stage == kTrackEnd)
        gPerpFromLoc = FloatPoint{kNoIntersection, kNoIntersection};
    else
        gPerpFromLoc = FloatPoint{gDownX, gDownZ};
    const ShapePlane plane = ShapePlaneOf(settings);
    const Vector3 down = Down();
    const Vector3 p = stage == kTrackEnd ? Up() : Vector3{x, y, z};
    const Vector3 end = PlanePoint(plane, FirstOf(plane, p), SecondOf(plane, p), DepthOf(plane, down));
    const Vector3 start = gCenterLineTool ? Mirrored(down, end) : down;
    if (stage == kTrackEnd) {
        if (TrackWasClick()) {
            AbandonTrackClick();
        } else {
            const Vector3 positions[2] = {start, end};
            const Vector3 straight[2] = {};
            BuildShape(positions, straight, straight, 2, false, kShapeLine, settings);
            FinishShape();
        }
        gMouseCaptured = 0;
        return;
    }
    AppendTrackLine(start, end);
    DrawTrackDimension(start.x, start.z, end.x, end.z, 5.0f);
}

void TrackPoly(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    const bool curve = DrawingShapeTool(gCurTool) == kCurveTool;
    const uint8_t closed = curve ? gCloseSplineTool : gClosePolyTool;
    Objex* outline = TrackGnrlPoly(h, v, x, y, z, stage, curve ? 1 : 0, closed, 1, kDetailShapeObj);
    if (!outline || stage != kTrackEnd)
        return;
    MakeShape(outline, curve ? kShapeCurve : kShapePolygon, settings);
    FinishMadeShape(outline);
}

void TrackArc(int32_t, int32_t, float x, float y, float z, int16_t stage, int16_t)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
    ClearTrackOverlay();
    const ShapePlane plane = ShapePlaneOf(settings);
    const Vector3 down = Down();
    const Vector3 p = stage == kTrackEnd ? Up() : Vector3{x, y, z};
    const QuarterArc arc =
        QuarterArcOf(FirstOf(plane, down), SecondOf(plane, down), FirstOf(plane, p), SecondOf(plane, p));
    if (stage == kTrackEnd) {
        if (TrackWasClick()) {
            AbandonTrackClick();
        } else {
            std::array<Vector3, kMaxArcPoints> positions{};
            std::array<Vector3, kMaxArcPoints> in{};
            std::array<Vector3, kMaxArcPoints> out{};
            int32_t count = 0;
            Draw3DEllipse(&arc.box, arc.startAngle, -90.0f, plane.code, DepthOf(plane, down), positions.data(),
                          in.data(), out.data(), false, &count, false, 90.0f);
            if (count > 1) {
                in[0] = Vector3{};
                out[static_cast<size_t>(count - 1)] = Vector3{};
                BuildShape(positions.data(), in.data(), out.data(), count, false, kShapeArc, settings);
            }
            FinishShape();
        }
        gMouseCaptured = 0;
        return;
    }
    int32_t count = 0;
    Draw3DEllipse(&arc.box, arc.startAngle, -90.0f, plane.code, DepthOf(plane, down), nullptr, nullptr, nullptr,
                  true, &count, false, 90.0f);
    DrawTrackDimensionNoOffset(down.x, down.z, x, down.z);
    if (!Held(gLockArcTool))
        DrawTrackDimensionNoOffset(x, down.z, x, z);
}

void TrackMulti(int32_t, int32_t, float x, float y, float z, int16_t stage)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    const ShapePlane plane = ShapePlaneOf(settings);
    const int16_t sides = MultigonSides(settings);
    const Vector3 down = Down();
    const float c1 = FirstOf(plane, down);
    const float c2 = SecondOf(plane, down);
    const float depth = DepthOf(plane, down);
    if (stage == kTrackEnd) {
        if (TrackWasClick()) {
            AbandonTrackClick();
        } else {
            const Vector3 up = Up();
            Objex* temporary = BuildMulti(c1, c2, FirstOf(plane, up), SecondOf(plane, up),
                                          gCurDocument->itsCurLayer, sides, true, depth);
            if (temporary) {
                std::vector<Vector3> positions;
                for (const Poinz* q = temporary->firstPoint; q; q = q->next)
                    positions.push_back(PlanePoint(plane, q->position.x, q->position.y, depth));
                DeleteObj(temporary);
                const std::vector<Vector3> straight(positions.size());
                if (positions.size() >= 3)
                    BuildShape(positions.data(), straight.data(), straight.data(),
                               static_cast<int32_t>(positions.size()), true, kShapeMultigon, settings);
            }
            FinishShape();
        }
        gMouseCaptured = 0;
        return;
    }
    const Vector3 p{x, y, z};
    float radius = 0.0f;
    const float start = GetLineLengthAndAngle(c1, c2, FirstOf(plane, p), SecondOf(plane, p), &radius);
    // Each vertex turns the last by one step: two sines for the whole ring.
    const float step = kTwoPi / static_cast<float>(sides);
    const float stepCos = std::cos(step);
    const float stepSin = std::sin(step);
    float u = radius * std::cos(start);
    float w = radius * std::sin(start);
    std::vector<Vector3> vertices(static_cast<size_t>(sides));
    for (Vector3& vertex : vertices) {
        const float turned = u * stepCos - w * stepSin;
        w = u * stepSin + w * stepCos;
        u = turned;
        vertex = PlanePoint(plane, c1 + u, c2 - w, depth);
    }
    AppendTrackOutline(vertices.data(), sides, true);
    const Vector3& first = vertices.front();
    const Vector3& last = vertices.back();
    DrawTrackDimensionNoOffset(down.x, down.z, x, z);
    DrawTrackDimension(first.x, first.z, last.x, last.z, 5.0f);
}

void TrackText(int32_t, int32_t, float, float, float, int16_t) {}

void TrackFillet(float x, float z, int16_t stage)
{
    ClickInfo click = gClickInfo;
    SupportTrackFillet(x, z, stage, FloatPoint{gDownX, gDownY}, FloatPoint{gUpX, gUpY}, &click, gTrackModifiers, 0);
    gClickInfo = click;
    if (stage == kTrackEnd)
        gMouseCaptured = 0;
}

void TrackChamfer(float x, float z, int16_t stage)
{
    ClickInfo click = gClickInfo;
    SupportTrackChamfer(x, z, stage, FloatPoint{gDownX, gDownY}, FloatPoint{gUpX, gUpY}, &click, gTrackModifiers);
    gClickInfo = click;
    if (stage == kTrackEnd)
        gMouseCaptured = 0;
}

float DrawArcState(int32_t centreFirst, int32_t centreSecond, int32_t startFirst, int32_t startSecond, int32_t mouseFirst,
                   int32_t mouseSecond, float startAngle, float radius)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return 0.0f;
    const float c1 = static_cast<float>(centreFirst);
    const float c2 = static_cast<float>(centreSecond);
    float distance = 0.0f;
    float end = GetLineLengthAndAngle(c1, c2, static_cast<float>(mouseFirst), static_cast<float>(mouseSecond),
                                      &distance);
    float start = startAngle;
    if (end > kPi)
        end -= kTwoPi;
    if (start > kPi)
        start -= kTwoPi;
    float sweep = RadiansToDegrees(end - start);
    if (sweep < 0.0f)
        sweep += 360.0f;
    if (ShiftHeld())
        sweep -= 360.0f;

    const ShapePlane plane = ShapePlaneOf(settings);
    if (!gDynamicDrawing || plane.code < 1 || plane.code > 3)
        return sweep;
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine())
        engine->setActivePath(0);
    const FloatRect box{c2 - radius, c1 - radius, c2 + radius, c1 + radius};
    float startDegrees = RadiansToDegrees(startAngle);
    if (startDegrees < 0.0f)
        startDegrees += 360.0f;
    const float depth = DepthOf(plane, Down());
    int32_t count = 0;
    Draw3DEllipse(&box, startDegrees, sweep, plane.code, depth, nullptr, nullptr, nullptr, true, &count, false,
                  90.0f);
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(end, radius, &dx, &dz);
    const Vector3 centre = PlanePoint(plane, c1, c2, depth);
    AppendTrackLine(centre, PlanePoint(plane, std::round(c1 + dx), std::round(c2 + dz), depth));
    AppendTrackLine(centre,
                    PlanePoint(plane, static_cast<float>(startFirst), static_cast<float>(startSecond), depth));
    return sweep;
}
