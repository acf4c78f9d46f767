/*
 * Finds what lies under the mouse on the plan and what a marquee rectangle takes in. A click goes
 * from SelectFromAllLayers through the layers and their objects, both from last to first, then to
 * SelectFromObject, which narrows from an object's box to its segments and end points before it
 * turns to the children. The findings gather in the caller's ClickInfo, whose mousePoint must be
 * set beforehand in view coordinates, while gSelectIndex says which of several stacked hits is
 * wanted. The marquee functions keep no such record and change the selection directly as they go.
 */
#include "engine/model/hit_testing.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/selection.h"
#include "engine/model/splines.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

ClickInfo gClickInfo;
// One-based rank of the wanted hit among stacked objects: 1 takes the first one found, 2 passes
// over that one and takes the next.
int16_t gSelectIndex;

namespace {
// The index has to restart at 1, not 0, because the counter it is compared with in
// SelectFromLayerWith starts at 1 and only grows.
void ResetHitGlobals()
{
    gClickInfo = ClickInfo{};
    gSelectIndex = 1;
}
// Evaluated during static initialization, so the globals hold their starting values before the
// reset hook is first used.
const bool sRegistered = [] {
    ResetHitGlobals();
    return RegisterGlobalsReset(&ResetHitGlobals);
}();

// Keeps projected coordinates well inside the int32_t range, since converting an out-of-range
// float to an integer is undefined in C++.
constexpr float kViewLimit = 32767.0f;

// Half the width of the pick box, in view units. The floor of 2 means that callers which subtract
// 1 still grow their boxes by at least 1.
int32_t Tolerance()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 5;
    return settings->pickTolerance >= 2 ? settings->pickTolerance : 2;
}

// At least 1, because SearchObjectSpline divides by twice this number.
int CurveSteps()
{
    const DocState* settings = CurrentDocState();
    const int steps = settings ? settings->splineSteps : 10;
    return steps >= 1 ? steps : 1;
}

float ClampToView(float v)
{
    // NaN has to be caught first: its comparisons are false, so std::clamp would hand it back and
    // the later integer conversion would be undefined.
    if (std::isnan(v))
        return 0.0f;
    return std::clamp(v, -kViewLimit, kViewLimit);
}

// Add 0.5 and truncate toward zero.
int32_t RoundToView(float v) { return static_cast<int32_t>(std::trunc(static_cast<double>(ClampToView(v)) + 0.5)); }

// A model point as the plan shows it: (x across, y down, depth).
Float3DPoint Project(float x, float y, float z, bool perspective = true)
{
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset, gGlobalYOffset,
                          gGlobalZOffset, 1);
    // Perspective is applied to the coordinates already converted above, so the order of the two
    // calls matters. The wall test in SelectLayerInRect passes false to leave this step out.
    if (perspective && gPerspective)
        AddPerspective(&x, &y, &z, gViewDistance, 0.0f, 0.0f, 0.0f);
    return {x, y, z};
}

// Left and top edges belong to the rectangle, right and bottom do not. A rectangle of zero size
// therefore contains nothing, and a bare point must be grown before it can be hit.
bool Contains(const RECT& r, int32_t x, int32_t y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool ContainsMouse(const RECT& r, const ClickInfo* click)
{
    return Contains(r, click->mousePoint.x, click->mousePoint.y);
}

// Grows the box by grow on every side and shrinks it by the insets.
RECT Adjusted(RECT r, int32_t grow, int16_t insetH, int16_t insetV)
{
    // With grow 5 and an inset of 2, a point at 100 becomes the span 97 to 102, which Contains
    // accepts from 97 to 101. An inset larger than grow turns a point's box inside out, and then
    // nothing hits it.
    InflateRect(&r, grow - insetH, grow - insetV);
    return r;
}

// Strict comparisons, so rectangles that merely share an edge do not meet.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Because Contains leaves out the right and bottom edges, a box whose right side is 100 is not
// inside a rectangle whose right side is 100; it needs 101.
bool AllCornersIn(const RECT& box, const RECT& rect)
{
    return Contains(rect, box.left, box.top) && Contains(rect, box.right, box.top) &&
           Contains(rect, box.right, box.bottom) && Contains(rect, box.left, box.bottom);
}

RECT RoundRect(const FloatRect& r)
{
    return {RoundToView(r.floatLeft), RoundToView(r.floatTop), RoundToView(r.floatRight), RoundToView(r.floatBottom)};
}

// An exact test: however small a tangent is, it makes the segment count as curved.
bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Judged on the root object rather than on the object passed in, which is how a member is
// recognized through its group.
bool IsOwnedByTool(Objex* object)
{
    Objex* root = GetRootObject(object);
    return root && root->type == kGroupObj && root->ownerToolID != 0;
}

// A null list or a count below 1 means no filter, so each type passes.
bool PassesTypeList(const Objex* object, const int16_t* types, int16_t count)
{
    if (!types || count < 1)
        return true;
    return std::find(types, types + count, object->type) != types + count;
}

// Objects hit as a whole as soon as the mouse is inside their box.
bool IsHitAsWhole(const Objex* object)
{
    switch (object->type) {
    case kImportedSolidObj:
    case kPlantObj:
    case kLibraryPiece2DObj:
    case kComponentObj:
    case kPierObj:
    case kCabinetPieceObj:
    case kStandardTextObj:
    case kAccessoryObj:
    case kSkylightObj:
    case 200:
    case kDimensionLabelObj:
    case 301:
    case 302:
        return true;
    default:
        // An unlisted type can still be hit as a whole through its subtype.
        return object->subtype == 89;
    }
}

// Children of these types are searched only while they are on a visible plan; children of other
// types are searched without that check.
bool IsPlanCheckedAttachment(int16_t type)
{
    return type == kDoorObj || type == kWindowObj || type == kComponentObj || type == kAccessoryObj;
}

void SetSegmentHit(ClickInfo* click, Objex* object, Poinz* a, Poinz* b)
{
    // Cleared because SearchOnASpline may already have recorded a point hit that this segment hit
    // replaces. The hitPosition is left as it was.
    click->pointHit = 0;
    click->segmentHit = 1;
    click->hitPoint = a;
    click->segmentEnd = b;
    click->hitObject = object;
}

// Wipes the result of a passed-over object but leaves mousePoint alone, since the search goes on
// with the same record. The curve samples and parameters also stay; they are overwritten by the
// next curve hit.
void ClearHit(ClickInfo* click)
{
    click->hit = 0;
    click->pointHit = 0;
    click->segmentHit = 0;
    click->fillHit = 0;
    click->handleHit = 0;
    click->handleIndex = 0;
    click->hitPoint = nullptr;
    click->segmentEnd = nullptr;
    click->hitObject = nullptr;
    click->hitPosition = {};
}

// Handles are numbered from 1, leaving 0 for no handle: 1 to 4 are the corners at floatBack, 5 to
// 8 those at floatFront, each set running left-top, right-top, right-bottom, left-bottom. Where
// two corners project to the same spot, the lower number wins.
int TestHandles(Objex* object, ClickInfo* click)
{
    const Float3DRect& b = object->bounds3D;
    const Float3DPoint corners[8] = {
        {b.floatLeft, b.floatTop, b.floatBack},     {b.floatRight, b.floatTop, b.floatBack},
        {b.floatRight, b.floatBottom, b.floatBack}, {b.floatLeft, b.floatBottom, b.floatBack},
        {b.floatLeft, b.floatTop, b.floatFront},    {b.floatRight, b.floatTop, b.floatFront},
        {b.floatRight, b.floatBottom, b.floatFront}, {b.floatLeft, b.floatBottom, b.floatFront},
    };
    for (int i = 0; i < 8; ++i) {
        if (Test3DHit(corners[i].floatH, corners[i].floatV, corners[i].floatD, click)) {
            click->handleHit = 1;
            click->handleIndex = static_cast<int16_t>(i + 1);
            click->hitObject = object;
            click->hitPosition = corners[i];
            return 1;
        }
    }
    return 0;
}

Objex* LastObject(Layer* layer) { return LastObjectInList(layer->firstObject); }
}  // namespace

// Uses a fixed box instead of the document's tolerance: a corner projected to 100 is hit from 95
// to 104.
bool Test3DHit(float x, float y, float z, const ClickInfo* click)
{
    if (!click)
        return false;
    const Float3DPoint p = Project(x, y, z);
    const int32_t h = RoundToView(p.floatH);
    const int32_t v = RoundToView(p.floatV);
    return ContainsMouse({h - 5, v - 5, h + 5, v + 5}, click);
}

// Takes the full tolerance, one more than SearchObjectSpline allows around a curve, and reduces it
// by the pen insets.
bool SearchPoint(const Poinz* point, const ClickInfo* click, int16_t insetH, int16_t insetV)
{
    if (!point || !click)
        return false;
    const Float3DPoint p = Project(point->position.x, point->position.y, point->position.z);
    const int32_t h = RoundToView(p.floatH);
    const int32_t v = RoundToView(p.floatV);
    return ContainsMouse(Adjusted({h, v, h, v}, Tolerance(), insetH, insetV), click);
}

// Rejects by the box around the whole curve first, then walks the curve in short chords and stops
// at the first one whose box holds the mouse. The record is written only on a hit.
int SearchObjectSpline(const Poinz* a, const Poinz* b, ClickInfo* click, int16_t insetH, int16_t insetV)
{
    if (!a || !b || !click)
        return 0;
    // The key entry tool works on straight segments alone, so one nonzero tangent on this stretch
    // rules it out.
    if (gCurTool == kKeyEntryTool && (!IsZero(a->outTangent) || !IsZero(b->inTangent)))
        return 0;
    const int32_t grow = Tolerance() - 1;
    const Vector3& p0 = a->position;
    const Vector3& t0 = a->outTangent;
    const Vector3& p1 = b->position;
    const Vector3& t1 = b->inTangent;
    Rect hull;
    // Mind the argument order: here the second tangent comes before the end position, while
    // SetupSpline below takes the end position first.
    GetSplineBounds(p0.x, t0.x, t1.x, p1.x, p0.y, t0.y, t1.y, p1.y, p0.z, t0.z, t1.z, p1.z, &hull);
    if (!ContainsMouse(Adjusted({hull.left, hull.top, hull.right, hull.bottom}, grow, insetH, insetV), click))
        return 0;

    float ax, bx, cx, dx, ay, by, cy, dy, az, bz, cz, dz;
    SetupSpline(p0.x, t0.x, p1.x, t1.x, &ax, &bx, &cx, &dx);
    SetupSpline(p0.y, t0.y, p1.y, t1.y, &ay, &by, &cy, &dy);
    SetupSpline(p0.z, t0.z, p1.z, t1.z, &az, &bz, &cz, &dz);
    // Twice the configured steps: a setting of 10 gives 20 chords with a step of 0.05.
    const int n = 2 * CurveSteps();
    const float step = 1.0f / static_cast<float>(n);
    // The bound lies one step past 1 so that the sample at the curve's end is not lost when the
    // repeatedly added t has drifted slightly above 1.
    const float end = 1.0f + step;
    Float3DPoint previous{};
    float previousT = 0.0f;
    bool first = true;
    for (float t = 0.0f; t < end; t += step) {
        const float t2 = t * t;
        const float t3 = t2 * t;
        const float x = GetSplineCoord(ax, bx, cx, dx, t, t2, t3);
        const float y = GetSplineCoord(ay, by, cy, dy, t, t2, t3);
        const float z = GetSplineCoord(az, bz, cz, dz, t, t2, t3);
        Float3DPoint sample = Project(x, y, z);
        sample.floatH = ClampToView(sample.floatH);
        sample.floatV = ClampToView(sample.floatV);
        if (!first) {
            const int32_t h0 = RoundToView(previous.floatH);
            const int32_t h1 = RoundToView(sample.floatH);
            const int32_t v0 = RoundToView(previous.floatV);
            const int32_t v1 = RoundToView(sample.floatV);
            // A chord is tested by its enclosing box, not by distance. From (10,10) to (20,14)
            // with grow 4 and no insets, it accepts h from 6 to 23 and v from 6 to 17.
            const RECT box{std::min(h0, h1), std::min(v0, v1), std::max(h0, h1), std::max(v0, v1)};
            if (ContainsMouse(Adjusted(box, grow, insetH, insetV), click)) {
                // The two samples are kept as projected view coordinates, whereas hitPosition
                // receives the unprojected model point at the chord's far end.
                click->sampleBefore = previous;
                click->sampleAt = sample;
                click->paramBefore = previousT;
                click->paramAt = t;
                click->hitPosition = {x, y, z};
                return 1;
            }
        }
        first = false;
        previous = sample;
        previousT = t;
    }
    return 0;
}

// Once the curve is hit, decides whether that counts as a point or a segment. The detectable flags
// can still turn the hit into a miss, so a nonzero answer from SearchObjectSpline is not final.
int SearchOnASpline(Objex* object, Poinz* a, Poinz* b, ClickInfo* click, int16_t insetH, int16_t insetV)
{
    if (!object || !a || !b || !click)
        return 0;
    int result = SearchObjectSpline(a, b, click, insetH, insetV);
    if (!result)
        return 0;
    if (gCurTool == kKeyEntryTool) {
        if (a->detectable || b->detectable)
            SetSegmentHit(click, object, a, b);
        else
            result = 0;
    } else {
        // The first point is tried before the second, so it wins when both lie within tolerance of
        // the mouse.
        Poinz* point = SearchPoint(a, click, insetH, insetV) ? a : SearchPoint(b, click, insetH, insetV) ? b : nullptr;
        if (point) {
            if (point->detectable) {
                click->pointHit = 1;
                click->hitPoint = point;
                click->hitObject = object;
                click->hitPosition = {point->position.x, point->position.y, point->position.z};
            } else {
                // An undetectable point under the mouse blocks the hit altogether; it does not
                // fall back to the segment.
                result = 0;
            }
        } else if (a->detectable || b->detectable) {
            // One detectable end is enough to make the segment hittable.
            SetSegmentHit(click, object, a, b);
        } else {
            result = 0;
        }
    }
    // Members of groups made by a tool, a section detail or the symbol editor
    // are only ever hit on their segments.
    if (result && IsOwnedByTool(object))
        SetSegmentHit(click, object, a, b);
    return result;
}

// Tries the object's segments in list order and stops at the first hit. Objects with more than one
// ring are treated as a mesh, with edges along the rings and between neighboring rings.
int SearchSplinesInObject(Objex* object, ClickInfo* click)
{
    if (!object || !click || !object->firstPoint)
        return 0;
    int16_t insetH = 0;
    int16_t insetV = 0;
    const int16_t weight = GetLineWeight(object, 1);
    if (weight >= 2)
        GetPenOffset(weight, &insetH, &insetV);
    auto search = [&](Poinz* a, Poinz* b) { return SearchOnASpline(object, a, b, click, insetH, insetV); };

    if (object->ringCount <= 1) {
        Poinz* point = object->firstPoint;
        for (; point->next; point = point->next) {
            if (search(point, point->next))
                return 1;
        }
        // The loop leaves point at the last one, so this tests the closing segment. The comparison
        // keeps a single-point object from being joined to itself.
        if (object->closed && point != object->firstPoint && search(point, object->firstPoint))
            return 1;
        return 0;
    }

    // The rings lie one after another in the point list: 8 points in 2 rings make points 0 to 3
    // the first ring and 4 to 7 the second. Closed, that gives 12 edges: 4 on each ring and 4
    // between them.
    std::vector<Poinz*> points;
    for (Poinz* point = object->firstPoint; point; point = point->next)
        points.push_back(point);
    const size_t rings = static_cast<size_t>(object->ringCount);
    const size_t n = points.size() / rings;
    // Fewer points than rings leaves no complete ring to index.
    if (n == 0)
        return 0;
    for (size_t k = 0; k + 1 < rings; ++k) {
        Poinz** lower = &points[k * n];
        Poinz** upper = &points[(k + 1) * n];
        for (size_t i = 0; i < n; ++i) {
            if (i + 1 < n) {
                // The lower ring is searched for the first pair only, since each later pair's
                // lower ring was already the upper ring of the pair before.
                if (k == 0 && search(lower[i], lower[i + 1]))
                    return 1;
                if (search(upper[i], upper[i + 1]))
                    return 1;
                if (search(lower[i], upper[i]))
                    return 1;
            } else {
                if (object->closed) {
                    if (k == 0 && search(lower[i], lower[0]))
                        return 1;
                    if (search(upper[i], upper[0]))
                        return 1;
                }
                if (search(lower[i], upper[i]))
                    return 1;
            }
        }
    }
    return 0;
}

// The descent into children calls through this object and not the host function, so a replacement
// takes part at each level. The constinit makes it ready before any dynamic initialization runs.
constinit Replaceable<int(Objex*, ClickInfo*, bool, const int16_t*, int16_t)> SelectFromObject(&HostSelectFromObject);

// Tests the object itself, then its children recursively, and stops at the first hit. A child is
// still searched when its parent fails the filters or the mouse is outside the parent's box.
int HostSelectFromObject(Objex* object, ClickInfo* click, bool selectedOnly, const int16_t* types,
                         int16_t typeCount)
{
    if (!object || !click)
        return 0;
    const bool keyEntry = gCurTool == kKeyEntryTool;
    // Returns before the child loop too, so nothing attached to a roof is reached through it with
    // this tool.
    if (keyEntry && object->type == kRoofObj)
        return 0;
    if (PassesTypeList(object, types, typeCount) && (!selectedOnly || IsObjectSelected(object))) {
        FloatRect bounds = EmptyBounds();
        GetObjectObjBounds(object, false, &bounds, false, true);
        const RECT box = Adjusted(RoundRect(bounds), Tolerance() - 1, 0, 0);
        if (ContainsMouse(box, click)) {
            if (!keyEntry && IsHitAsWhole(object)) {
                click->pointHit = 1;
                click->hitPoint = object->firstPoint;
                click->hitObject = object;
                // For this component, a hit away from the first three points sets segmentHit
                // beside pointHit, while a hit near one of them leaves pointHit alone. Callers can
                // tell the two apart by segmentHit.
                if (object->type == kComponentObj && object->subtype == 138 && object->pointCount >= 3) {
                    bool nearCorner = false;
                    int i = 0;
                    for (Poinz* p = object->firstPoint; p && i < 3; p = p->next, ++i)
                        nearCorner = nearCorner || SearchPoint(p, click, 0, 0);
                    if (!nearCorner)
                        click->segmentHit = 1;
                }
                return 1;
            }
            if (SearchSplinesInObject(object, click))
                return 1;
            // The interior is tried after the outline, so a click on an edge is reported as a
            // point or segment and not as a fill. Searches limited to selected objects never
            // report a fill.
            if (object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9 && !selectedOnly &&
                object->pathObject &&
                object->pathObject->contains(QPointF(click->mousePoint.x, click->mousePoint.y))) {
                click->fillHit = 1;
                click->hitObject = object;
                return 1;
            }
        }
    }
    if (keyEntry)
        return 0;
    const DocState* settings = CurrentDocState();
    // Without document settings, children of the plan-checked types are skipped because their
    // visibility cannot be established.
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (IsPlanCheckedAttachment(child->type) &&
            (!settings || !IsObjectOnCurrentPlan(child, settings->visiblePlans)))
            continue;
        if (SelectFromObject(child, click, selectedOnly, types, typeCount))
            return 1;
    }
    return 0;
}

// Looks at direct children only and leaves roof arrows out of account.
bool IsAnyRoofAttachmentSelected(Objex* object)
{
    if (!object)
        return false;
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (child->type != kRoofArrowObj && IsRootObjectSelected(child))
            return true;
    }
    return false;
}

// Walks the objects backward, so the last in the list is found first. The tested callback filters
// before any geometry is examined; taken is asked only once the hit with the wanted rank is
// reached.
int SelectFromLayerWith(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types, int16_t typeCount,
                        bool (*tested)(const Objex*), bool (*taken)(const Objex*))
{
    const DocState* settings = CurrentDocState();
    if (!layer || !click || !settings || !layer->visible || !layer->active)
        return 0;
    int counter = 1;
    for (Objex* object = LastObject(layer); object; object = object->prev) {
        if (!IsObjectOnCurrentPlan(object, settings->visiblePlans) || !tested(object))
            continue;
        int hit = 0;
        // Handles come first so that a selected object's corner wins over its outline. They are
        // not offered when the tool works on the object's points.
        if (IsObjectSelected(object) && !ToolIsPointOriented(gCurTool, object))
            hit = TestHandles(object, click);
        if (!hit)
            hit = SelectFromObject(object, click, selectedOnly, types, typeCount);
        if (!hit)
            continue;
        // With gSelectIndex 2, the first hit raises the counter from 1 to 2 and is dropped, and
        // the second one matches. If taken refuses an object, the counter stays put and the next
        // hit is offered instead.
        if (counter == gSelectIndex) {
            if (taken(object))
                return 1;
        } else {
            ++counter;
        }
        // Without this, flags from a passed-over object would mix with those of the next hit, or
        // remain set when the function answers 0.
        ClearHit(click);
    }
    return 0;
}

namespace {
bool HostTestsObject(const Objex* object) { return CanObjectBeSelected(object); }
bool HostTakesObject(const Objex*) { return CanObjectTypeBeSelected(); }
}  // namespace

int HostSelectFromLayer(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types, int16_t typeCount)
{
    return SelectFromLayerWith(layer, click, selectedOnly, types, typeCount, &HostTestsObject, &HostTakesObject);
}

constinit Replaceable<int(Layer*, ClickInfo*, bool, const int16_t*, int16_t)> SelectFromLayer(&HostSelectFromLayer);

int SelectFromAllLayers(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types,
                        int16_t typeCount)
{
    if (!layer || !click)
        return 0;
    // Any layer of the list may be passed in: the walk first goes to the end and then covers the
    // whole list backward.
    while (layer->next)
        layer = layer->next;
    for (; layer; layer = layer->prev) {
        if (SelectFromLayer(layer, click, selectedOnly, types, typeCount))
            return 1;
    }
    return 0;
}

namespace {
// The box is 2 units larger on each side than the drawn bounds, so a marquee has to clear the
// object by that margin to enclose it.
RECT MarqueeBox(Objex* object)
{
    FloatRect bounds = EmptyBounds();
    GetObjectBounds(object, false, &bounds, false, false);
    return Adjusted(RoundRect(bounds), 2, 0, 0);
}
}  // namespace

// Applies a different rule by type: walls by their individual points, roofs as a whole or else by
// their skylights and dormers, and other objects only when fully enclosed. Hidden or inactive
// layers are left alone.
void SelectLayerInRect(Layer* layer, const RECT* rect, int8_t mode, uint8_t feedback)
{
    const DocState* settings = CurrentDocState();
    if (!layer || !rect || !settings || !layer->visible || !layer->active)
        return;
    const int32_t plans = settings->visiblePlans;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (!IsObjectOnCurrentPlan(object, plans) || !CanObjectTypeBeSelected() || !CanObjectBeSelected(object))
            continue;
        if (object->type == kWallObj) {
            // Walls are taken point by point, whatever mode was asked.
            for (Poinz* point = object->firstPoint; point; point = point->next) {
                const Float3DPoint p = Project(point->position.x, point->position.y, point->position.z, false);
                // Truncated toward zero, unlike the rounded boxes used for the other types: 99.7
                // becomes 99 here and 100 there.
                const int32_t h = static_cast<int32_t>(ClampToView(p.floatH));
                const int32_t v = static_cast<int32_t>(ClampToView(p.floatV));
                if (Contains(*rect, h, v))
                    SelectPoint(point, kSelect, 1);
            }
        } else if (object->type == kRoofObj || object->type == kRoofPanelObj) {
            const RECT box = MarqueeBox(object);
            if (!Meets(box, *rect))
                continue;
            // A fully enclosed roof is selected as one object, and the continue keeps its children
            // from being selected separately.
            if (AllCornersIn(box, *rect)) {
                SelectVisualObj(object, mode, feedback, plans);
                continue;
            }
            // The marquee touches the roof without enclosing it, so only skylights and dormers
            // that are themselves enclosed are taken.
            for (Objex* child = object->firstChild; child; child = child->next) {
                if (child->type != kSkylightObj && child->type != kDormerObj)
                    continue;
                const RECT childBox = MarqueeBox(child);
                if (Meets(childBox, *rect) && AllCornersIn(childBox, *rect))
                    SelectVisualObj(child, mode, feedback, plans);
            }
        } else if (AllCornersIn(MarqueeBox(object), *rect)) {
            SelectVisualObj(object, mode, feedback, plans);
        }
    }
}

// Runs forward from the given layer and does not look back, so the head of the list must be passed
// to reach all layers.
void SelectAllLayersInRect(Layer* layer, const RECT* rect, int8_t mode, uint8_t feedback)
{
    for (; layer; layer = layer->next)
        SelectLayerInRect(layer, rect, mode, feedback);
}

// Answers 1 when the point lies in the rectangle, whether that led to selecting the point or its
// whole root object. Positions are only zoomed here, not passed through Project.
int SelectPointInRect(Poinz* point, Objex* object, const RECT* rect, int8_t mode, uint8_t feedback)
{
    if (gCurTool == -1 || !point || !object || !rect)
        return 0;
    const int32_t h = RoundToView(ZoomF(point->position.x));
    const int32_t v = RoundToView(ZoomF(point->position.y));
    if (!Contains(*rect, h, v))
        return 0;
    // Single points are selected only for ungrouped objects under a point-oriented tool; the
    // excluded types and grouped objects go as a whole through their root.
    if (ToolIsPointOriented(gCurTool, object) && !IsObjectGrouped(object) && object->type != kOldTextObj &&
        object->type != kDimensionLabelObj && object->type != 302)
        SelectPoint(point, mode, feedback);
    else
        SelectObj(GetRootObject(object), mode, feedback);
    return 1;
}

void HostSelectObjectInRect(Objex* object, const RECT* rect, int8_t mode, uint8_t feedback)
{
    if (!object || !rect)
        return;
    const RECT box = Adjusted(RoundRect(ZoomFRect(object->bounds)), 2, 0, 0);
    // The box check spares the point loop only. Children are visited regardless, since they may
    // lie outside their parent's bounds.
    if (Meets(box, *rect)) {
        const bool pointOriented = ToolIsPointOriented(gCurTool, object);
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            // With a tool that is not point-oriented, the first point inside has already selected
            // the whole root object, so further points would repeat that call.
            if (SelectPointInRect(point, object, rect, mode, feedback) && !pointOriented)
                break;
        }
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        SelectObjectInRect(child, rect, mode, feedback);
}

constinit Replaceable<void(Objex*, const RECT*, int8_t, uint8_t)> SelectObjectInRect(&HostSelectObjectInRect);
