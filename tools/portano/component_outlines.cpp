/*
 * Tests, turns, builds and splits the drawn outlines of casings, grills and panels. A band is
 * built from a throwaway copy of the outline: its curves are flattened, its direction is settled
 * by a point-in-ring test, and the parallel made from it is stored in the outline's typeData.
 * Splitting an outline makes one line per segment and sends each through the same band build. The
 * direction test works in the plane of the current document's view orientation, so the document
 * state has to be in place first.
 */
#include "tools/portano/component_outlines.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

Objex* gPreviewWallObject = nullptr;
float gTrimThickness = 3.0f;
float gGrillThickness = 1.0f;
float gPanelThickness = 1.0f;
uint8_t gExportingWindow = 0;

namespace {

void ResetComponentGlobals()
{
    gPreviewWallObject = nullptr;
    gTrimThickness = 3.0f;
    gGrillThickness = 1.0f;
    gPanelThickness = 1.0f;
    gExportingWindow = 0;
}
// Registered during static initialisation. The values in ResetComponentGlobals repeat the
// initialisers above and must be changed together with them, or a reset would leave other values
// than a fresh start.
const bool sRegistered = RegisterGlobalsReset(&ResetComponentGlobals);

struct WholePoint {
    int32_t h;
    int32_t v;
};

// Rounded to nearest and held inside 16 bits: a far point must not wrap
// round to the other side of the plan.
int32_t Whole16(float value) { return RoundNearestToShort(value); }

// Non-zero winding of a closed path through the points.
bool WindingContains(std::span<const WholePoint> path, WholePoint p)
{
    // Counts upward crossings that have the point on one side and downward crossings that have it
    // on the other. In the square (0,0), (10,0), (10,10), (0,10) with p at (5,5), the edge from
    // (10,0) to (10,10) gives a cross product of 50 and adds one; the other edges add nothing, so
    // p is inside. An empty path contains nothing.
    int winding = 0;
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const WholePoint& a = path[i];
        const WholePoint& b = path[i + 1 == n ? 0 : i + 1];
        // Coordinates span 16 bits, so a difference can reach 65535 and a product about 4.29
        // billion, which overflows 32 bits; hence the widening before each multiplication.
        const int64_t cross =
            static_cast<int64_t>(b.h - a.h) * (p.v - a.v) - static_cast<int64_t>(p.h - a.h) * (b.v - a.v);
        // One end is compared with <= and the other with >, so a vertex level with p is counted
        // for one of its two edges, not both, and a horizontal edge is not counted at all.
        if (a.v <= p.v) {
            if (b.v > p.v && cross > 0)
                ++winding;
        } else if (b.v <= p.v && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

using PlaneAxis = float Vector3::*;

// Returns member pointers for the horizontal and vertical axis, so the caller reads any point the
// same way whatever the plane. Planes other than 2 and 3 fall back to x and y.
std::pair<PlaneAxis, PlaneAxis> WorkingPlaneAxes(int16_t plane)
{
    if (plane == 2)
        return {&Vector3::x, &Vector3::z};
    if (plane == 3)
        return {&Vector3::z, &Vector3::y};
    return {&Vector3::x, &Vector3::y};
}

}  // namespace

int32_t ComponentKindOf(const Objex* object)
{
    // The finite test comes before the cast because converting NaN or infinity to an integer is
    // undefined. The cast cuts the fraction off, so 2.7 counts as kind 2.
    if (!object || object->type != kDetailShapeObj || !std::isfinite(object->param4))
        return -1;
    const auto kind = static_cast<int32_t>(object->param4);
    return kind >= kWindowCasingComponent && kind <= kPanelComponent ? kind : -1;
}

bool IsCasingKind(int32_t kind) { return kind == kWindowCasingComponent || kind == kDoorCasingComponent; }

bool ComponentToolCanObjectBeSelected(const Objex* object) { return object && object != gPreviewWallObject; }

void Reverse2DObjectDirection(Objex* object)
{
    if (!object || !object->firstPoint)
        return;
    // A trailing kind-4 point closes the ring onto its start; the reversed
    // ring starts from the point before it and leaves it out.
    if (Poinz* last = LastPoint(object); last && last->kind == 4 && last->prev) {
        UnlinkPoint(object, last);
        DisposePoint(last);
    }
    Poinz* point = object->firstPoint;
    Poinz* newFirst = nullptr;
    // `following` is read before the swap, since afterwards point->next leads backwards. For A, B,
    // C the loop ends with newFirst at C, whose next is B.
    while (point) {
        Poinz* following = point->next;
        std::swap(point->next, point->prev);
        std::swap(point->inTangent, point->outTangent);
        // Travelled the other way, a curve leaves a point against its former arrival direction, so
        // tangents change sign as well as place: in (1,0,0) and out (2,0,0) become in (-2,0,0) and
        // out (-1,0,0).
        for (Vector3* t : {&point->inTangent, &point->outTangent})
            *t = {-t->x, -t->y, -t->z};
        newFirst = point;
        point = following;
    }
    object->firstPoint = newFirst;
    // The former last point is now the first, so a remembered last point would be wrong.
    object->lastPointHint = nullptr;
}

int16_t GetKZXParallelDirection(const Objex* object)
{
    if (!object || !gCurDocument)
        return 1;
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 0;
    const int32_t rings = object->ringCount > 0 ? object->ringCount : 1;
    // The points are taken as shared equally among the rings, and only the first ring is tested: 8
    // points in 2 rings give 4.
    const int32_t ringPoints = object->pointCount / rings;
    const Poinz* first = object->firstPoint;
    if (!first)
        return 1;
    const auto [h, v] = WorkingPlaneAxes(settings->viewOrientation);
    // The builders ask this of every outline: small rings need no allocation.
    constexpr size_t kStackPoints = 32;
    std::array<WholePoint, kStackPoints> stackPath;
    std::vector<WholePoint> heapPath;
    const size_t wanted = static_cast<size_t>(std::max(ringPoints, 0));
    if (wanted > kStackPoints)
        heapPath.resize(wanted);
    // Views whichever storage is in use; the slots past `count` are unset, which is why `path` is
    // cut to the points really read. The loop also stops early when the chain is shorter than
    // pointCount says.
    const std::span<WholePoint> room =
        wanted > kStackPoints ? std::span<WholePoint>(heapPath) : std::span<WholePoint>(stackPath);
    size_t count = 0;
    const Poinz* point = first;
    for (int32_t i = 0; i < ringPoints && point; ++i, point = point->next)
        room[count++] = {Whole16(point->position.*h), Whole16(point->position.*v)};
    const std::span<const WholePoint> path = room.first(count);
    const Poinz* second = first->next;
    if (!second)
        return 1;
    const float h1 = first->position.*h, v1 = first->position.*v;
    const float h2 = second->position.*h, v2 = second->position.*v;
    const float mh = (h1 + h2) / 2.0f, mv = (v1 + v2) / 2.0f;
    const float length = std::hypot(h2 - h1, v2 - v1);
    // Starting value for an edge of no length, which has no direction to turn and would divide by
    // zero below.
    float th = mh, tv = mv - 2.0f;
    // Steps 2 units off the middle of the first edge at a right angle. For (0,0), (10,0), (10,10),
    // (0,10) the test point is (5,-2), outside, giving 1. The same square reversed starts (0,10),
    // (10,10), so the point is (5,8), inside, giving -1.
    if (length > 0.0f) {
        th = mh + 2.0f * (v2 - v1) / length;
        tv = mv - 2.0f * (h2 - h1) / length;
    }
    return WindingContains(path, {Whole16(th), Whole16(tv)}) ? -1 : 1;
}

int16_t Verify2DObjectDirection(Objex* object, bool fix)
{
    const int16_t direction = GetKZXParallelDirection(object);
    if (direction == 1 && fix)
        Reverse2DObjectDirection(object);
    return direction;
}

bool IsObjectColinear(const Objex* object)
{
    if (!object || object->pointCount < 3)
        return true;
    // Compares the angles of each pair of neighbouring segments in x and z. With (0,0), (5,1),
    // (10,0) one segment climbs about 0.2 radian and the next falls as much, so the answer is
    // false.
    for (const Poinz* p = object->firstPoint; p && p->next && p->next->next; p = p->next) {
        const Poinz* q = p->next;
        const Poinz* r = q->next;
        float length = 0.0f;
        const double first = GetLineLengthAndAngle(p->position.x, p->position.z, q->position.x, q->position.z, &length);
        const double second = GetLineLengthAndAngle(q->position.x, q->position.z, r->position.x, r->position.z, &length);
        if (std::fabs(first - second) > 0.001)
            return false;
    }
    return true;
}

void UpdateWindowGrill(Objex* outline)
{
    const int32_t kind = ComponentKindOf(outline);
    const DocState* settings = CurrentDocState();
    if (kind < 0 || kind == kPanelComponent || !settings)
        return;
    Objex* copy = DuplicateObject(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (!copy)
        return;
    copy->prev = copy->next = nullptr;
    // Flattening comes before the direction test, which looks only at point positions and would
    // take a curve for its chords.
    ConvertObjectCurvesToPolygons(copy);
    Verify2DObjectDirection(copy, true);
    // Casings lie wholly outside the outline, grill bars centred on the line.
    copy->optionFlags = IsCasingKind(kind) ? 2 : 0;
    Objex* band = MakeParallel(copy, ConvertScreenToWorld(outline->penWidth, settings, false), false);
    if (!band)
        return;
    band->prev = band->next = nullptr;
    band->type = kSolidObj;
    band->subtype = kWallSolidSubtype;
    band->sourceObject = outline;
    band->parent = nullptr;
    band->layer = outline->layer;
    RecomputeObjectBounds(band);

    // The old band goes only once the new one exists, so each early return above leaves the
    // outline with the band it had.
    gRenderHooks.DeleteRendererObject(outline);
    DeleteObjectList(static_cast<Objex*>(outline->typeData));
    outline->typeData = band;
    // The outline takes over the band's extent, so its 3D bounds cover the built width and not
    // just the drawn line.
    outline->bounds3D = band->bounds3D;
}

void UnjoinObject(Objex* object)
{
    if (!object)
        return;
    SetObjectSelectFlags(object, 0);
    const int32_t kind = ComponentKindOf(object);
    if (kind < 0 || !object->layer)
        return;
    // Construction points of a corner being built (kinds 2 and 4) end no segment.
    std::vector<Poinz*> points;
    for (Poinz* p = object->firstPoint; p; p = p->next)
        if (p->kind != 2 && p->kind != 4)
            points.push_back(p);
    const size_t n = points.size();
    // A closed outline of 4 points has 4 segments, an open one 3; fewer than two points give none.
    // The modulo below brings the closing segment back to the first point.
    const size_t segments = n < 2 ? 0 : (object->closed ? n : n - 1);
    for (size_t i = 0; i < segments; ++i) {
        const Poinz* a = points[i];
        const Poinz* b = points[(i + 1) % n];
        Objex* line = CreateObject(kDetailShapeObj, 0, object->visible, object->fillColor, object->penColor,
                                   object->penWidth, object->penStyle, 0, object->bounds, nullptr, nullptr, nullptr,
                                   object->layer, nullptr);
        if (!line)
            break;
        line->subtype = 6;
        line->altColor = object->altColor;
        line->planBits = object->planBits;
        line->optionFlags = object->optionFlags;
        line->optionValue = 1;
        // The kind has to be set before UpdateWindowGrill, which reads it to decide whether and
        // how to build a band.
        line->param4 = object->param4;
        line->param5 = object->param5;
        line->ringCount = 1;
        // A curved segment keeps its tangents.
        Poinz* start = CreatePoint(a->kind, 0, 0, 0, 0, 0, a->position.x, a->position.y, a->position.z,
                                   a->outTangent.x, a->outTangent.y, a->outTangent.z, 0, 0, 0, line);
        Poinz* end = CreatePoint(b->kind, 0, 0, b->inTangent.x, b->inTangent.y, b->inTangent.z, b->position.x,
                                 b->position.y, b->position.z, 0, 0, 0, 0, 0, 0, line);
        if (!start || !end) {
            // Neither point is on the line's list yet, so each is disposed of on its own before
            // the line is deleted.
            if (start)
                DisposePoint(start);
            if (end)
                DisposePoint(end);
            DeleteObj(line);
            break;
        }
        AppendPointToObject(start, line);
        AppendPointToObject(end, line);
        AppendObjectToLayer(line, object->layer);
        UpdateObjectBounds(line);
        UpdateWindowGrill(line);
    }
    // Deleted last, because `points` refers to the outline's own points and the lines copy its
    // look. The caller's pointer is dead afterwards.
    DeleteObj(object);
}
