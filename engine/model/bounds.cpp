#include "engine/model/bounds.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/point_lanes.h"
#include "engine/model/projection.h"
#include "engine/model/shell_services.h"
#include "engine/model/splines.h"
#include "engine/model/view_state.h"
#include "engine/model/type_data.h"

#include <bit>
#include <cmath>
#include <cstdint>

uint8_t gDimensionSelected;

namespace {
void ResetBoundsGlobals() { gDimensionSelected = 0; }
const bool sRegistered = RegisterGlobalsReset(&ResetBoundsGlobals);

bool HasSelectedPoint(const Objex* object)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (point->selected)
            return true;
    }
    return false;
}

// An object counts as selected when one of its points is; walls, decks and
// roofs only by their own points, other kinds also through their children.
bool CountsAsSelected(const Objex* object)
{
    if (!object)
        return false;
    if (HasSelectedPoint(object))
        return true;
    switch (object->type) {
    case kWallObj:
    case kDeckObj:
    case kRoofObj:
    case kRoofPanelObj:
        return false;
    default:
        break;
    }
    for (const Objex* child = object->firstChild; child; child = child->next) {
        if (CountsAsSelected(child))
            return true;
    }
    return false;
}

bool IsRoof(const Objex* object) { return object->type == kRoofObj || object->type == kRoofPanelObj; }
bool IsDimension(const Objex* object) { return object->type >= 100 && object->type <= 107; }
bool IsUnsampledKind(const Poinz* point) { return point->kind == 2 || point->kind == 4; }

// Asked of walls only. A wall that owes nothing holds its pieces in typeData:
// FirstBuilt3DPiece's answer without the call (every wall read is measured
// before it is built).
Objex* BuiltWall(const Objex* wall)
{
    return wall->piecesPending ? FirstBuilt3DPiece(wall) : static_cast<Objex*>(wall->typeData);
}

bool VisibleLayer(const Layer* layer) { return layer && layer->visible; }

void PenOffsets(const Objex* object, bool zoom, float* dx, float* dy)
{
    int16_t h = 0, v = 0;
    GetPenOffset(GetLineWeight(object, zoom ? 1 : 0), &h, &v);
    *dx = h;
    *dy = v;
}

// The plan's view read once for a whole measuring walk: the projection that
// RefineBounds makes of each point, without reading the globals per sample.
struct PlanView {
    ViewProjection view = ViewProjection::Current();
    bool perspective = gPerspective != 0;
};

void Widen(float x, float y, FloatRect* rect)
{
    if (rect->floatTop == kEmptyBoundsMin && rect->floatLeft == kEmptyBoundsMin &&
        rect->floatBottom == kEmptyBoundsMax && rect->floatRight == kEmptyBoundsMax) {
        rect->floatLeft = rect->floatRight = x;
        rect->floatTop = rect->floatBottom = y;
        return;
    }
    if (rect->floatLeft > x)
        rect->floatLeft = x;
    else if (rect->floatRight < x)
        rect->floatRight = x;
    if (rect->floatTop > y)
        rect->floatTop = y;
    else if (rect->floatBottom < y)
        rect->floatBottom = y;
}

void RefineInView(const PlanView& plan, float x, float y, float z, FloatRect* rect)
{
    plan.view.Project(&x, &y, &z, plan.perspective);
    Widen(x, y, rect);
}

// Adds a point, twice moved by the pen offsets when there are any.
void AddPenPoint(const PlanView& plan, float x, float y, float z, FloatRect* rect, bool withPen, float dx, float dy)
{
    if (withPen && (dx != 0.0f || dy != 0.0f)) {
        RefineInView(plan, x + dx, y + dy, z, rect);
        RefineInView(plan, x - dx, y - dy, z, rect);
    } else {
        RefineInView(plan, x, y, z, rect);
    }
}

struct SegmentCubics {
    float ax, bx, cx, dx;
    float ay, by, cy, dy;
    float az, bz, cz, dz;

    SegmentCubics(const Poinz* start, const Poinz* end)
    {
        SetupSpline(start->position.x, start->outTangent.x, end->position.x, end->inTangent.x, &ax, &bx, &cx, &dx);
        SetupSpline(start->position.y, start->outTangent.y, end->position.y, end->inTangent.y, &ay, &by, &cy, &dy);
        SetupSpline(start->position.z, start->outTangent.z, end->position.z, end->inTangent.z, &az, &bz, &cz, &dz);
    }

    template <typename Visit>
    void Sample(Visit visit) const
    {
        const float step = CurveStep();
        for (float t = 0.0f; static_cast<double>(t) <= 1.01; t += step) {
            const float t2 = t * t;
            const float t3 = t * t2;
            visit(GetSplineCoord(ax, bx, cx, dx, t, t2, t3), GetSplineCoord(ay, by, cy, dy, t, t2, t3),
                  GetSplineCoord(az, bz, cz, dz, t, t2, t3));
        }
    }
};

template <typename Measure, typename Box>
void ForTopLevelObjects(Layer* layer, Measure measure, Box* box)
{
    for (Objex* object = layer->firstObject; object; object = object->next)
        measure(object, box);
}
}  // namespace

void RefineBounds(float x, float y, float z, FloatRect* rect)
{
    if (rect)
        RefineInView(PlanView{}, x, y, z, rect);
}

void Refine3DBounds(float x, float y, float z, Float3DRect* box)
{
    if (!box)
        return;
    if (box->floatTop == kEmptyBoundsMin && box->floatLeft == kEmptyBoundsMin &&
        box->floatBack == kEmptyBoundsMin && box->floatBottom == kEmptyBoundsMax &&
        box->floatRight == kEmptyBoundsMax && box->floatFront == kEmptyBoundsMax) {
        box->floatLeft = box->floatRight = x;
        box->floatTop = box->floatBottom = y;
        box->floatBack = box->floatFront = z;
        return;
    }
    if (box->floatLeft > x)
        box->floatLeft = x;
    else if (box->floatRight < x)
        box->floatRight = x;
    if (box->floatTop > y)
        box->floatTop = y;
    else if (box->floatBottom < y)
        box->floatBottom = y;
    if (box->floatBack > z)
        box->floatBack = z;
    else if (box->floatFront < z)
        box->floatFront = z;
}

// ---- 2D ----

void GetObjectBounds(Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    if (!object || !rect)
        return;
    if (object->type == kWallObj) {
        if (selectedOnly && !HasSelectedPoint(object))
            return;
        DoGetObjectBounds(BuiltWall(object), selectedOnly, rect, straightOnly, withPen);
        return;
    }
    DoGetObjectBounds(object, selectedOnly, rect, straightOnly, withPen);
}

namespace {
void SplineBoundsInView(const PlanView& plan, const Poinz* start, const Poinz* end, FloatRect* rect, bool withPen,
                        float dx, float dy)
{
    SegmentCubics(start, end).Sample(
        [&](float x, float y, float z) { AddPenPoint(plan, x, y, z, rect, withPen, dx, dy); });
}

void ObjectBoundsInView(const PlanView& plan, Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly,
                        bool withPen)
{
    float dx = 0.0f, dy = 0.0f;
    if (withPen)
        PenOffsets(object, false, &dx, &dy);

    Poinz* last = nullptr;
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        last = point;
        if (selectedOnly && !point->selected)
            continue;
        const Poinz* previous = point->prev;
        if (!straightOnly && previous && !IsStraightSegment(previous, point) && !IsUnsampledKind(previous) &&
            !IsUnsampledKind(point)) {
            SplineBoundsInView(plan, previous, point, rect, withPen, dx, dy);
        } else {
            AddPenPoint(plan, point->position.x, point->position.y, point->position.z, rect, withPen, dx, dy);
        }
    }

    Poinz* first = object->firstPoint;
    if (!straightOnly && object->closed && first && last && !IsStraightSegment(last, first) &&
        !IsUnsampledKind(last) && !IsUnsampledKind(first) && !(selectedOnly && !first->selected))
        SplineBoundsInView(plan, last, first, rect, withPen, dx, dy);

    if (IsRoof(object))
        return;
    for (Objex* child = object->firstChild; child; child = child->next)
        ObjectBoundsInView(plan, child, selectedOnly, rect, straightOnly, withPen);
}
}  // namespace

void DoGetObjectBounds(Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    if (!object || !rect)
        return;
    ObjectBoundsInView(PlanView{}, object, selectedOnly, rect, straightOnly, withPen);
}

void GetObjectSplineBounds(const Poinz* start, const Poinz* end, FloatRect* rect, bool withPen, float dx,
                           float dy)
{
    if (!start || !end || !rect)
        return;
    SplineBoundsInView(PlanView{}, start, end, rect, withPen, dx, dy);
}

void GetLayerBounds(Layer* layer, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    if (!gCurDocument || !gCurDocument->itsDocState || !VisibleLayer(layer) || !rect)
        return;
    const int32_t plans = gCurDocument->itsDocState->visiblePlans;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (gPrinting && !IsObjectOnCurrentPlan(object, plans))
            continue;
        GetObjectBounds(object, selectedOnly, rect, straightOnly, withPen);
    }
}

void GetAllLayersBounds(Layer* first, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    for (Layer* layer = first; layer; layer = layer->next)
        GetLayerBounds(layer, selectedOnly, rect, straightOnly, withPen);
}

// ---- 2D from stored boxes ----

void GetObjectObjBounds(Objex* object, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    if (!object || !rect)
        return;
    // A wall is measured by its built 3D object but selected by its own points.
    const bool selected = !selectedOnly || CountsAsSelected(object);
    if (object->type == kWallObj) {
        object = BuiltWall(object);
        if (!object)
            return;
    }
    float dx = 0.0f, dy = 0.0f;
    if (withPen)
        PenOffsets(object, true, &dx, &dy);

    if (object->type != kGroupObj && selected) {
        if (IsDimension(object))
            gDimensionSelected = 1;
        Float3DRect b = object->bounds3D;
        if (withPen && (dx != 0.0f || dy != 0.0f)) {
            b.floatTop += dy;
            b.floatLeft += dx;
            b.floatBottom -= dy;
            b.floatRight -= dx;
        }
        for (float z : {b.floatBack, b.floatFront}) {
            RefineBounds(b.floatLeft, b.floatTop, z, rect);
            RefineBounds(b.floatRight, b.floatTop, z, rect);
            RefineBounds(b.floatRight, b.floatBottom, z, rect);
            RefineBounds(b.floatLeft, b.floatBottom, z, rect);
        }
    }

    if (IsRoof(object))
        return;
    for (Objex* child = object->firstChild; child; child = child->next)
        GetObjectObjBounds(child, selectedOnly, rect, straightOnly, withPen);
}

void GetLayerObjBounds(Layer* layer, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    if (!VisibleLayer(layer))
        return;
    ForTopLevelObjects(
        layer, [&](Objex* o, FloatRect* r) { GetObjectObjBounds(o, selectedOnly, r, straightOnly, withPen); },
        rect);
}

void GetAllLayersObjBounds(Layer* first, bool selectedOnly, FloatRect* rect, bool straightOnly, bool withPen)
{
    for (Layer* layer = first; layer; layer = layer->next)
        GetLayerObjBounds(layer, selectedOnly, rect, straightOnly, withPen);
}

// ---- 3D ----

void HostGetObject3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!object || !box)
        return;
    if (object->type == kWallObj) {
        if (selectedOnly && !HasSelectedPoint(object))
            return;
        DoGetObject3DBounds(BuiltWall(object), selectedOnly, box, straightOnly);
        return;
    }
    if (IsMeshGroup(object)) {
        gConstructionHooks.DoGetFacet3DBounds(object, selectedOnly, box);
        for (Objex* child = object->firstChild; child; child = child->next) {
            if (child->type == kImportedSolidObj)
                DoGetObject3DBounds(child, selectedOnly, box, straightOnly);
        }
        return;
    }
    DoGetObject3DBounds(object, selectedOnly, box, straightOnly);
}

constinit Replaceable<void(Objex*, bool, Float3DRect*, bool)> GetObject3DBounds(&HostGetObject3DBounds);

void DoGetObject3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!object || !box)
        return;
    Poinz* last = nullptr;
    for (Poinz* point = object->firstPoint; point; point = point->next) {
        last = point;
        if (selectedOnly && !point->selected)
            continue;
        const Poinz* previous = point->prev;
        if (straightOnly || !previous || IsStraightSegment(previous, point))
            Refine3DBounds(point->position.x, point->position.y, point->position.z, box);
        else
            GetObjectSpline3DBounds(previous, point, box);
    }

    Poinz* first = object->firstPoint;
    if (!straightOnly && object->closed && first && last && !IsStraightSegment(last, first) &&
        !(selectedOnly && !first->selected))
        GetObjectSpline3DBounds(last, first, box);

    for (Objex* child = object->firstChild; child; child = child->next) {
        if (child->type != kRoofArrowObj)
            DoGetObject3DBounds(child, selectedOnly, box, straightOnly);
    }
}

void GetObjectSpline3DBounds(const Poinz* start, const Poinz* end, Float3DRect* box)
{
    if (!start || !end || !box)
        return;
    SegmentCubics(start, end).Sample([&](float x, float y, float z) { Refine3DBounds(x, y, z, box); });
}

void HostGetLayer3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!VisibleLayer(layer))
        return;
    ForTopLevelObjects(
        layer, [&](Objex* o, Float3DRect* b) { GetObject3DBounds(o, selectedOnly, b, straightOnly); }, box);
}

constinit Replaceable<void(Layer*, bool, Float3DRect*, bool)> GetLayer3DBounds(&HostGetLayer3DBounds);

void GetAllLayers3DBounds(Layer* first, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    for (Layer* layer = first; layer; layer = layer->next)
        GetLayer3DBounds(layer, selectedOnly, box, straightOnly);
}

// ---- 3D from stored boxes ----

void HostGetObjectObj3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!object || !box)
        return;
    if (object->type == kGroupObj) {
        if (IsMeshGroup(object))
            gConstructionHooks.DoGetFacet3DBounds(object, selectedOnly, box);
    } else if (!selectedOnly || CountsAsSelected(object)) {
        const Objex* measured = object->type == kWallObj ? BuiltWall(object) : object;
        if (measured) {
            const Float3DRect& b = measured->bounds3D;
            for (float z : {b.floatBack, b.floatFront}) {
                Refine3DBounds(b.floatLeft, b.floatTop, z, box);
                Refine3DBounds(b.floatRight, b.floatTop, z, box);
                Refine3DBounds(b.floatRight, b.floatBottom, z, box);
                Refine3DBounds(b.floatLeft, b.floatBottom, z, box);
            }
        }
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        GetObjectObj3DBounds(child, selectedOnly, box, straightOnly);
}

constinit Replaceable<void(Objex*, bool, Float3DRect*, bool)> GetObjectObj3DBounds(&HostGetObjectObj3DBounds);

void GetLayerObj3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!VisibleLayer(layer))
        return;
    ForTopLevelObjects(
        layer, [&](Objex* o, Float3DRect* b) { GetObjectObj3DBounds(o, selectedOnly, b, straightOnly); }, box);
}

void GetAllLayersObj3DBounds(Layer* first, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    for (Layer* layer = first; layer; layer = layer->next)
        GetLayerObj3DBounds(layer, selectedOnly, box, straightOnly);
}

// ---- 3D of the built geometry ----

void GetSpecialObjects3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!object || !box)
        return;
    if (object->type == kWallObj) {
        if (selectedOnly && !HasSelectedPoint(object))
            return;
        DoGetObject3DBounds(BuiltWall(object), selectedOnly, box, straightOnly);
        return;
    }
    if (IsRoof(object)) {
        if (selectedOnly && !CountsAsSelected(object))
            return;
        for (Objex* piece = FirstBuilt3DPiece(object); piece; piece = piece->next)
            DoGetObject3DBounds(piece, false, box, straightOnly);
        return;
    }
    DoGetObject3DBounds(object, selectedOnly, box, straightOnly);
}

void GetSpecialLayers3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!VisibleLayer(layer))
        return;
    ForTopLevelObjects(
        layer, [&](Objex* o, Float3DRect* b) { GetSpecialObjects3DBounds(o, selectedOnly, b, straightOnly); },
        box);
}

void GetAllSpecialLayers3DBounds(Layer* first, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    for (Layer* layer = first; layer; layer = layer->next)
        GetSpecialLayers3DBounds(layer, selectedOnly, box, straightOnly);
}

namespace {
// A curve's box comes from samples, whose last may miss the end point by a
// few roundings of the box's size: the slack covers that, not a point moved.
bool Inside(float value, float low, float high)
{
    const float slack = 2e-6f * (1.0f + std::fabs(low) + std::fabs(high));
    return value >= low - slack && value <= high + slack;
}
}  // namespace

bool StoredBoundsHold(const Objex* object)
{
    if (!object || !object->firstPoint || object->firstChild || object->type == kWallObj || IsMeshGroup(object) ||
        GetObject3DBounds.IsReplaced() || gPerspective)
        return false;
    const Float3DRect& box = object->bounds3D;
    const FloatRect& rect = object->bounds;
    const PlanView plan;
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        const Vector3& p = point->position;
        if (!Inside(p.x, box.floatLeft, box.floatRight) || !Inside(p.y, box.floatTop, box.floatBottom) ||
            !Inside(p.z, box.floatBack, box.floatFront))
            return false;
        float x = p.x, y = p.y, z = p.z;
        plan.view.Project(&x, &y, &z, false);
        if (!Inside(x, rect.floatLeft, rect.floatRight) || !Inside(y, rect.floatTop, rect.floatBottom))
            return false;
    }
    return true;
}

void ShiftStoredBounds(Objex* object, const Vector3& offset)
{
    if (!object)
        return;
    Float3DRect& box = object->bounds3D;
    box.floatLeft += offset.x;
    box.floatRight += offset.x;
    box.floatTop += offset.y;
    box.floatBottom += offset.y;
    box.floatBack += offset.z;
    box.floatFront += offset.z;
    // Without perspective the view is linear: the plan box moves by the
    // offset's image.
    const PlanView plan;
    float x = offset.x, y = offset.y, z = offset.z;
    float x0 = 0.0f, y0 = 0.0f, z0 = 0.0f;
    plan.view.Project(&x, &y, &z, false);
    plan.view.Project(&x0, &y0, &z0, false);
    FloatRect& rect = object->bounds;
    rect.floatLeft += x - x0;
    rect.floatRight += x - x0;
    rect.floatTop += y - y0;
    rect.floatBottom += y - y0;
    NoteModelChanged();
}

namespace {
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// IsZeroVector of both tangents: every coordinate == 0 (either zero), that is
// its bits but the sign are clear; one test of the six for the loops.
bool HasNoTangents(const Poinz* point)
{
    const Vector3& in = point->inTangent;
    const Vector3& out = point->outTangent;
    return ((Bits(in.x) | Bits(in.y) | Bits(in.z) | Bits(out.x) | Bits(out.y) | Bits(out.z)) & 0x7fffffffu) == 0;
}

// Project's x and y without perspective (its depth left out) and, unless
// zoomed, without the zoom's test: the same products in the same order.
template <bool kZoomed>
[[gnu::always_inline]] inline void ProjectFlat(const ViewProjection& v, const Vector3& p, float* x, float* y)
{
    const float px = (kZoomed ? p.x * v.zoom : p.x) - v.offsetX;
    const float py = (kZoomed ? p.y * v.zoom : p.y) - v.offsetY;
    const float pz = (kZoomed ? p.z * v.zoom : p.z) - v.offsetZ;
    *x = px * v.cosB - pz * v.sinB;
    const float w = px * v.sinB + pz * v.cosB;
    *y = py * v.cosA + w * v.sinA;
}

// Both boxes of an outline of straight segments only (no tangent anywhere,
// the closing segment included), measured from empty boxes in one loop: the
// walk below adds each point to both boxes in order then, and once a box
// holds a point it is never the empty box again (its low side stays at or
// below its high side, or NaN), so each later point only grows a side.
// False, with the boxes untouched, for any other outline.
template <typename Project>
bool MeasureStraightOutlineBy(const Objex* object, Project project, FloatRect* rect, Float3DRect* box)
{
    const Poinz* first = object->firstPoint;
    if (!first || !HasNoTangents(first))
        return false;
    // Each box's axes as lanes (the plan's x and y, the model's x, y and z).
    // Every side starts at the first point's value, so a low side stays at or
    // below its high one (or both are NaN): a value below the low side is
    // never above the high one, and GrowRange's step is the two selects, each
    // keeping the side on a NaN or an equal value.
    float x0, y0;
    project(first->position, &x0, &y0);
    PositionLanes planLow = {x0, y0, y0, y0}, planHigh = planLow;
    PositionLanes low = PositionLanesOf(first), high = low;
    // The tangents are tested on the way: the boxes are the caller's only
    // once every point has passed.
    for (const Poinz* point = first->next; point; point = point->next) {
        if (!HasNoTangents(point))
            return false;
        const Vector3& p = point->position;
        float x, y;
        project(p, &x, &y);
        const PositionLanes in = {x, y, y, y};
        planLow = in < planLow ? in : planLow;
        planHigh = in > planHigh ? in : planHigh;
        const PositionLanes at = PositionLanesOf(point);
        low = at < low ? at : low;
        high = at > high ? at : high;
    }
    *rect = FloatRect{planLow[1], planLow[0], planHigh[1], planHigh[0]};
    *box = Float3DRect{low[1], low[0], low[2], high[1], high[0], high[2]};
    return true;
}

bool MeasureStraightOutline(const Objex* object, const PlanView& plan, FloatRect* rect, Float3DRect* box)
{
    const ViewProjection& view = plan.view;
    if (!plan.perspective && !view.viewScaled) {
        if (view.zoomed)
            return MeasureStraightOutlineBy(
                object, [&view](const Vector3& p, float* x, float* y) { ProjectFlat<true>(view, p, x, y); }, rect,
                box);
        return MeasureStraightOutlineBy(
            object, [&view](const Vector3& p, float* x, float* y) { ProjectFlat<false>(view, p, x, y); }, rect, box);
    }
    const auto project = [&plan](const Vector3& p, float* x, float* y) {
        float z = p.z;
        *x = p.x;
        *y = p.y;
        plan.view.Project(x, y, &z, plan.perspective);
    };
    return MeasureStraightOutlineBy(object, project, rect, box);
}

// MeasureOwnPoints' walk for an outline with a curve somewhere; out of line,
// so that the straight outlines most objects have set none of it up.
[[gnu::noinline]] void MeasureCurvedOwnPoints(const Objex* object, const PlanView& plan, FloatRect* rect,
                                              Float3DRect* box)
{
    const auto both = [&](float x, float y, float z) {
        RefineInView(plan, x, y, z, rect);
        Refine3DBounds(x, y, z, box);
    };
    const auto segment = [&](const Poinz* from, const Poinz* to, const Poinz* at) {
        const bool curved = !IsStraightSegment(from, to);
        const bool curvedInPlan = curved && !IsUnsampledKind(from) && !IsUnsampledKind(to);
        if (curvedInPlan) {
            SegmentCubics(from, to).Sample(both);
            return;
        }
        if (curved)
            SegmentCubics(from, to).Sample([&](float x, float y, float z) { Refine3DBounds(x, y, z, box); });
        else if (at)
            Refine3DBounds(at->position.x, at->position.y, at->position.z, box);
        if (at)
            RefineInView(plan, at->position.x, at->position.y, at->position.z, rect);
    };
    const Poinz* last = nullptr;
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        last = point;
        if (point->prev)
            segment(point->prev, point, point);
        else
            both(point->position.x, point->position.y, point->position.z);
    }
    const Poinz* first = object->firstPoint;
    if (object->closed && first && last && !IsStraightSegment(last, first))
        segment(last, first, nullptr);
}

// Both boxes of an object measured by its own points, each curve sampled once
// for the two: what the 2D and the 3D walks give one after the other.
void MeasureOwnPoints(const Objex* object, FloatRect* rect, Float3DRect* box)
{
    // Each walk takes the view as it is (nothing changes it in between): the
    // straight one keeps it in registers, not in memory for the other.
    if (!MeasureStraightOutline(object, PlanView(), rect, box))
        MeasureCurvedOwnPoints(object, PlanView(), rect, box);
}

bool SameBits(float a, float b) { return Bits(a) == Bits(b); }


// Rings measured on the stack; a larger piece takes the plain walk.
constexpr int32_t kExtrudedRingRoom = 64;
}  // namespace

bool MeasureExtrudedRings(const Objex* object, FloatRect* rect, Float3DRect* box)
{
    if (!object || !rect || !box)
        return false;
    const int32_t count = object->pointCount / 2;
    if (object->ringCount != 2 || count < 1 || count > kExtrudedRingRoom || object->pointCount != 2 * count ||
        gPerspective)
        return false;
    const PlanView plan;
    const ViewProjection& v = plan.view;
    if (plan.perspective || v.viewScaled)
        return false;
    // Project's steps without perspective, cut where the back ring shares them.
    const auto shifted = [&](float c, float offset) { return (v.zoomed ? c * v.zoom : c) - offset; };
    struct Shared {
        float x, y;                  // the front point's model x and y
        float acrossX, deepX, downY;  // px cos B, px sin B, py cos A
    };
    Shared shared[kExtrudedRingRoom];
    FloatRect r = *rect;
    Float3DRect b = *box;
    const auto widen = [&r](float x, float y) {
        GrowRange(x, &r.floatLeft, &r.floatRight);
        GrowRange(y, &r.floatTop, &r.floatBottom);
    };
    const Poinz* point = object->firstPoint;
    for (int32_t i = 0; i < count; ++i, point = point->next) {
        if (!point || !HasNoTangents(point))
            return false;
        const Vector3& p = point->position;
        const float px = shifted(p.x, v.offsetX);
        const float py = shifted(p.y, v.offsetY);
        const float pz = shifted(p.z, v.offsetZ);
        Shared& s = shared[i];
        s = {p.x, p.y, px * v.cosB, px * v.sinB, py * v.cosA};
        const float w = s.deepX + pz * v.cosB;
        const float x = s.acrossX - pz * v.sinB;
        const float y = s.downY + w * v.sinA;
        if (i == 0) {
            Widen(x, y, &r);
            Refine3DBounds(p.x, p.y, p.z, &b);
        } else {
            widen(x, y);
            GrowRange(p.x, &b.floatLeft, &b.floatRight);
            GrowRange(p.y, &b.floatTop, &b.floatBottom);
            GrowRange(p.z, &b.floatBack, &b.floatFront);
        }
    }
    if (!point)
        return false;
    const float depth = point->position.z;
    const float pz = shifted(depth, v.offsetZ);
    const float pzSinB = pz * v.sinB;
    const float pzCosB = pz * v.cosB;
    for (int32_t i = 0; i < count; ++i, point = point->next) {
        if (!point || !HasNoTangents(point))
            return false;
        const Vector3& p = point->position;
        const Shared& s = shared[i];
        if (!SameBits(p.x, s.x) || !SameBits(p.y, s.y) || !SameBits(p.z, depth))
            return false;
        const float w = s.deepX + pzCosB;
        widen(s.acrossX - pzSinB, s.downY + w * v.sinA);
    }
    if (point)
        return false;
    // The back ring's x and y are the front ring's, already in the box.
    GrowRange(depth, &b.floatBack, &b.floatFront);
    *rect = r;
    *box = b;
    return true;
}

void RecomputeObjectBounds(Objex* object)
{
    if (!object)
        return;
    if (!object->firstChild && object->type != kWallObj && (object->type != kGroupObj || !IsMeshGroup(object)) &&
        !GetObject3DBounds.IsReplaced()) {
        FloatRect rect = EmptyBounds();
        Float3DRect box = EmptyBounds3D();
        // Only a solid of two rings can be measured as one; the test is the
        // extruded measure's own first one, asked here without the call.
        if (object->ringCount != 2 || !MeasureExtrudedRings(object, &rect, &box))
            MeasureOwnPoints(object, &rect, &box);
        object->bounds = rect;
        object->bounds3D = box;
        NoteModelChanged();
        return;
    }
    // A wall is measured by its built 3D object alone, in both forms: without
    // one (a wall just read) the host's measures leave both boxes empty. The
    // piece is asked for as the 2D measure asks first (which builds a wall
    // owing its pieces); the 3D measure would find the same.
    if (object->type == kWallObj && !GetObject3DBounds.IsReplaced() && !BuiltWall(object)) {
        object->bounds = EmptyBounds();
        object->bounds3D = EmptyBounds3D();
        NoteModelChanged();
        return;
    }
    FloatRect rect = EmptyBounds();
    GetObjectBounds(object, false, &rect, false, false);
    object->bounds = rect;
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(object, false, &box, false);
    object->bounds3D = box;
    NoteModelChanged();
}
