/*
 * Lays evenly spaced bars over the bounding box of each selected casing and trims them against the
 * casing's outline. For each bar, two end points are worked out from the box, turned 45 degrees
 * about its centre if asked, and made into a two-point object on the casing's layer. The outline
 * is then broken into straight pieces, and both bar ends are moved in turn to just past the
 * farthest piece they meet. A bar is already in its layer when it is cut, so a failed cut has to
 * delete it again. The cut needs a current document and its settings.
 */
#include "tools/portano/grill_generation.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/splines.h"
#include "engine/model/units.h"
#include "tools/portano/component_outlines.h"

#include <cmath>
#include <numbers>

namespace {

// How far a cut bar reaches past the outermost crossing.
constexpr float kBarOverhang = 5.0f;
// Stands for "no crossing yet" and lies far below the distances measured along a bar, so the first
// crossing found replaces it.
constexpr float kFarthestStart = -32000.0f;
constexpr int16_t kLineSubtype = 6;

// The kind is a whole number stored in a float, so exact comparison works. MakeBar writes its own
// kind into the same field.
bool TakesGrills(const Objex* object)
{
    if (!object || object->type != kDetailShapeObj || !std::isfinite(object->param4))
        return false;
    const float kind = object->param4;
    return kind == 0.0f || kind == 2.0f || kind == 4.0f;
}

FloatPoint PlanOf(const Poinz* p) { return FloatPoint{p->position.x, p->position.z}; }

// Moves `from`'s partner end so it stands past the farthest crossing seen
// from `from`, along the bar's own line. False when the bar crosses nothing.
bool ReachPastFarthestCrossing(const std::vector<TrimPiece>& pieces, FloatPoint from, FloatPoint* to)
{
    const float dx = to->floatH - from.floatH;
    const float dz = to->floatV - from.floatV;
    const float length = std::hypot(dx, dz);
    // Written as a negated test so that a NaN length is refused along with zero, before the
    // division below.
    if (!(length > 0.0f))
        return false;
    // Distances are measured along the bar: a crossing at `from` itself has
    // no direction of its own, and the bar must not turn.
    const float ux = dx / length;
    const float uz = dz / length;
    float farthest = kFarthestStart;
    // All crossings are tested against the end as it was given. The caller's point is written only
    // on success, so a failed call leaves it unchanged.
    const FloatPoint far = *to;
    for (const TrimPiece& piece : pieces) {
        if (!DoSegmentsBoundsTouch(piece.a, piece.b, from, far))
            continue;
        float x = 0.0f;
        float z = 0.0f;
        GetIntersection(from.floatH, from.floatV, far.floatH, far.floatV, piece.a.floatH, piece.a.floatV,
                        piece.b.floatH, piece.b.floatV, &x, &z);
        if (x >= kNoIntersectionLimit || z >= kNoIntersectionLimit)
            continue;
        if (!IsPointInSegmentsBounds(piece.a, piece.b, from, far, FloatPoint{x, z}))
            continue;
        // The dot product with the unit direction gives the signed distance from the fixed end.
        const float along = (x - from.floatH) * ux + (z - from.floatV) * uz;
        if (along > farthest)
            farthest = along;
    }
    if (farthest == kFarthestStart)
        return false;
    *to = FloatPoint{from.floatH + (farthest + kBarOverhang) * ux, from.floatV + (farthest + kBarOverhang) * uz};
    return true;
}

// Returns a bar already linked into the layer, or null with everything it had created released
// again.
Objex* MakeBar(const DocState* settings, Layer* layer, float thickness, FloatPoint a, FloatPoint b)
{
    Objex* bar = CreateObject(kDetailShapeObj, 0, 1, RGBColor{}, RGBColor{}, ConvertWorldToScreen(thickness, settings, false),
                              0, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
    if (!bar)
        return nullptr;
    Poinz* first = CreatePointAt(a.floatH, 0.0f, a.floatV, bar);
    Poinz* second = CreatePointAt(b.floatH, 0.0f, b.floatV, bar);
    // The points are not yet in the bar's list here, so each one that was created is disposed
    // separately from the bar.
    if (!first || !second) {
        if (first)
            DisposePoint(first);
        if (second)
            DisposePoint(second);
        DeleteObj(bar);
        return nullptr;
    }
    AppendPointToObject(first, bar);
    AppendPointToObject(second, bar);
    bar->subtype = kLineSubtype;
    bar->ringCount = 1;
    bar->fillPattern = 0;
    bar->planBits = settings->currentPlan;
    bar->optionFlags = settings->detailDisplayDims;
    bar->optionValue = settings->detailEditLevel;
    bar->param4 = static_cast<float>(kGrillComponent);
    bar->param5 = thickness;
    AppendObjectToLayer(bar, layer);
    UpdateObjectBounds(bar);
    return bar;
}

// Sine and cosine of 45 degrees are equal, so one constant serves for both. About a centre at the
// origin, (10, 0) becomes roughly (7.07, 7.07).
FloatPoint Turned(FloatPoint p, FloatPoint centre)
{
    constexpr float c = std::numbers::sqrt2_v<float> / 2.0f;
    const float x = p.floatH - centre.floatH;
    const float z = p.floatV - centre.floatV;
    return FloatPoint{centre.floatH + x * c - z * c, centre.floatV + x * c + z * c};
}

// Turning comes before cutting, so the overhang is measured along the bar's final direction.
void AddBar(const DocState* settings, Objex* outline, float thickness, FloatPoint a, FloatPoint b, bool angled,
            FloatPoint centre)
{
    if (angled) {
        a = Turned(a, centre);
        b = Turned(b, centre);
    }
    Objex* bar = MakeBar(settings, outline->layer, thickness, a, b);
    // A result of 0 can mean the bar has been deleted, so the pointer must not be used after it.
    if (bar && IntersectObjectWithWindowTrim(bar, outline))
        UpdateWindowGrill(bar);
}

void FillOutline(const DocState* settings, Objex* outline, float thickness, int32_t vertical, int32_t horizontal,
                 bool angledHorizontal, bool angledVertical)
{
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(outline, false, &box, false);
    const float left = box.floatLeft, right = box.floatRight;
    const float back = box.floatBack, front = box.floatFront;
    // A square with the diagonal as its side, turned about the box's centre, still covers the
    // whole box. For a 30 by 40 box the diagonal is 50, and 4 angled bars start at -15, -5, 5 and
    // 15 from the centre. Bars near the corners may miss the outline and are then dropped by the
    // cut.
    const float diagonal = std::hypot(right - left, front - back);
    const FloatPoint centre{left + (right - left) / 2.0f, back + (front - back) / 2.0f};
    const float half = diagonal / 2.0f;
    for (int32_t i = 1; i <= vertical; ++i) {
        if (angledVertical) {
            const float x = centre.floatH - half + i * (diagonal / (vertical + 1));
            AddBar(settings, outline, thickness, {x, centre.floatV - half}, {x, centre.floatV + half}, true, centre);
        } else {
            // Dividing by the count plus one leaves equal gaps at both sides: 3 bars in a width of
            // 120 stand at 30, 60 and 90. A count of zero or less never enters the loop.
            const float x = left + i * ((right - left) / (vertical + 1));
            AddBar(settings, outline, thickness, {x, back}, {x, front}, false, centre);
        }
    }
    for (int32_t k = 1; k <= horizontal; ++k) {
        if (angledHorizontal) {
            const float z = centre.floatV - half + k * (diagonal / (horizontal + 1));
            AddBar(settings, outline, thickness, {centre.floatH - half, z}, {centre.floatH + half, z}, true, centre);
        } else {
            const float z = back + k * ((front - back) / (horizontal + 1));
            AddBar(settings, outline, thickness, {left, z}, {right, z}, false, centre);
        }
    }
}

}  // namespace

float TrimChordStep()
{
    // The chord count follows the zoom, so a cut against a curved casing can differ slightly
    // between zoom levels. The lower limit also keeps zero out of the division.
    const int32_t steps = ZoomL(CurveStepCount());
    if (steps < 8)
        return 0.125f;
    if (steps > 20)
        return 0.05f;
    return 1.0f / static_cast<float>(steps);
}

std::vector<TrimPiece> TrimPieces(const Objex* outline)
{
    std::vector<TrimPiece> pieces;
    if (!outline || !outline->firstPoint)
        return pieces;
    const float h = TrimChordStep();
    // Every point joins its successor and the last joins the first, whatever
    // the closed flag says: an open casing still bounds its bars.
    for (const Poinz* a = outline->firstPoint; a; a = a->next) {
        const Poinz* b = a->next ? a->next : outline->firstPoint;
        if (IsStraightSegment(a, b)) {
            pieces.push_back({PlanOf(a), PlanOf(b)});
            continue;
        }
        float ax, bx, cx, dx, az, bz, cz, dz;
        // The curve leaves through the first point's out tangent and arrives through the second's
        // in tangent, with x and z solved as separate cubics.
        SetupSpline(a->position.x, a->outTangent.x, b->position.x, b->inTangent.x, &ax, &bx, &cx, &dx);
        SetupSpline(a->position.z, a->outTangent.z, b->position.z, b->inTangent.z, &az, &bz, &cz, &dz);
        FloatPoint previous = PlanOf(a);
        for (int step = 1;; ++step) {
            const float t = static_cast<float>(step) * h;
            // The slack over 1 keeps the last chord when rounding puts it just past the end. It is
            // smaller than the finest step: at 0.05, step 20 gives 1.0 and is kept, step 21 gives
            // 1.05 and stops.
            if (t > 1.01f)
                break;
            const float t2 = t * t, t3 = t2 * t;
            const FloatPoint next{GetSplineCoord(ax, bx, cx, dx, t, t2, t3), GetSplineCoord(az, bz, cz, dz, t, t2, t3)};
            pieces.push_back({previous, next});
            previous = next;
        }
    }
    return pieces;
}

int IntersectObjectWithWindowTrim(Objex* bar, Objex* outline)
{
    if (!gCurDocument || !bar || !outline)
        return 1;
    if (!CurrentDocState())
        return 0;
    Poinz* p0 = bar->firstPoint;
    Poinz* p1 = p0 ? p0->next : nullptr;
    if (bar->pointCount != 2 || !p0 || !p1 || p1->next) {
        DeleteObj(bar);
        return 0;
    }
    const std::vector<TrimPiece> pieces = TrimPieces(outline);
    FloatPoint first = PlanOf(p0);
    FloatPoint second = PlanOf(p1);
    // The second call starts from the end the first has just moved. With ends at 0 and 100 and
    // crossings at 10 and 90, the first end moves to 5, then the second to 95.
    if (!ReachPastFarthestCrossing(pieces, second, &first) || !ReachPastFarthestCrossing(pieces, first, &second)) {
        DeleteObj(bar);
        return 0;
    }
    // Positions are stored only once both ends are found, and the heights stay as they were.
    p0->position.x = first.floatH;
    p0->position.z = first.floatV;
    p1->position.x = second.floatH;
    p1->position.z = second.floatV;
    UpdateObjectBounds(bar);
    return 1;
}

void BuildGrillsForSelectedWindows(float thickness, int32_t verticalCount, int32_t horizontalCount,
                                   bool angledHorizontal, bool angledVertical)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        // Bars join the end of the layer; their kind keeps them out of the walk.
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (!TakesGrills(object) || !IsObjectSelected(object))
                continue;
            FillOutline(settings, object, thickness, verticalCount, horizontalCount, angledHorizontal, angledVertical);
            // Deselecting comes after the fill, whether or not any bar survived the cut.
            SetObjectSelectFlags(object, 0);
        }
    }
}
