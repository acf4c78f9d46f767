/*
 * Chooses what to measure on plan objects and hands the points to the line, arrow and callout
 * routines, which lay out and draw. DrawObjectPerimeter, Draw2DRoofPanel and HostDraw2DWall walk
 * an object's points, pick a side and pass the segments to the replaceable DimensionWallSegment;
 * the host version decides by object type between a length text, a line through the points and a
 * chain of openings. A chain lives in links inside the attachment records themselves, so it must
 * be used up before another is built over the same records. The public drawing routines do nothing
 * without a current document state.
 */
#include "engine/plan/dimension_objects.h"

#include "engine/model/attachments.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/plan_display.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/view_steps.h"

#include <string>

// Carries the callout side from one opening to the next: 1 means the last callout went on the
// dimension's own side, 0 the opposite one. Both chain routines reset it before their loop, so no
// segment inherits it from the one before.
uint8_t gToggleCallout = 0;

// Being constinit, the slot is filled before any dynamic initialiser runs, so code that calls or
// replaces it during start-up finds the host routine already there.
constinit Replaceable<void(Objex*, Objex*)> FillWallFigure(&HostFillWallFigure);

namespace {
// A bit tested in the document's visiblePlans mask, not a plan number to compare for equality.
constexpr int32_t kFloorPlan = 2;
constexpr int16_t kGatePointKind = 6;
// Floors, floor cut-outs and decks: automatic dimensions on; 2D shapes: off.
constexpr int32_t kObjectDimensionBit = 1;
// Closer openings than this have their callouts alternate sides.
constexpr float kCrowdedOpenings = 48.0f;
// Added to the offset of the overall dimension so that it stands clear of the chain it sums up:
// with a chain at offset 5 the overall one goes to 25.
constexpr float kOverallStep = 20.0f;

struct PlanPoint {
    float x = 0.0f;
    float z = 0.0f;
};

// A negative length steps backward along the angle; AdjustedEnd relies on this.
PlanPoint Offset(PlanPoint p, float angle, float length)
{
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    return {p.x + dx, p.z + dz};
}

PlanPoint PositionOf(const Poinz* point) { return {point->position.x, point->position.z}; }

float AngleFrom(PlanPoint a, PlanPoint b)
{
    float length = 0.0f;
    return GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length);
}

float Distance(PlanPoint a, PlanPoint b) { return GetLineLength(a.x, a.z, b.x, b.z); }

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Only the tangents that shape this segment count, the one leaving A and the one entering B. The
// comparison is exact, so even a tiny tangent makes the segment curved.
bool IsStraight(const Poinz* a, const Poinz* b) { return IsZero(a->outTangent) && IsZero(b->inTangent); }

// A linear dimension with extension lines off the measured points, as every
// automatic dimension is drawn.
struct DimensionCall {
    PlanPoint base1;
    PlanPoint base2;
    uint8_t side = 1;
    // 1 sends the drawing to the tracking overlay. Static drawing, 0, also obeys the
    // automatic-dimension switch inside DrawDimensionLine.
    uint8_t tracking = 0;
    uint8_t textOnly = 0;
    // Borrowed, so the text must outlive the call to Draw. Null means no suffix.
    const char* suffix = nullptr;

    // The base line gives the direction, from and to the points measured along it, so one call
    // object can draw a whole chain and its overall dimension. The two reserved values exist
    // because DrawDimensionLine requires the pointers; what comes back in them is dropped.
    void Draw(PlanPoint from, PlanPoint to, float offset, float gap, uint8_t oneSided = 0) const
    {
        float reserved1 = 0.0f;
        float reserved2 = 0.0f;
        DrawDimensionLine(base1.x, base1.z, base2.x, base2.z, from.x, from.z, to.x, to.z, side, offset, tracking,
                          &reserved1, &reserved2, 0, oneSided, gap, textOnly, suffix);
    }
};

// Passes the same two points as base line and as measured points, with no offset, so the dimension
// lies right on them. It does not depend on the automatic-dimension switch, which suits dimensions
// that are objects in their own right.
void DrawNoOffsetDimension(PlanPoint a, PlanPoint b, uint8_t side, uint8_t tracking = 0, uint8_t oneSided = 0)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLineNoOffset(a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, side, 0.0f, tracking, &reserved1,
                              &reserved2, 0, oneSided, 0.0f, 0, nullptr);
}

// The length text of an outline segment with its localized suffix.
void DimensionOutlineSegment(Poinz* a, Poinz* b, uint8_t side, const char* suffix, float offset = 5.0f)
{
    // The localized text is kept in a local string because the call holds only a pointer into it
    // until Draw returns.
    const std::string text = suffix ? Localized(suffix) : std::string();
    DimensionCall call{PositionOf(a), PositionOf(b), side, 0, 1, suffix ? text.c_str() : nullptr};
    call.Draw(PositionOf(a), PositionOf(b), offset, 5.0f);
}

// The openings of the segment that starts at A, in order of position,
// chained through their records' links (rewritten on every pass). The
// filter chooses the children; equal positions keep the order met.
template <typename Filter>
AttachmentRecord* SortedOpenings(Objex* object, const Poinz* a, int32_t* count, Filter filter)
{
    AttachmentRecord* first = nullptr;
    *count = 0;
    for (Objex* child = object->firstChild; child; child = child->next) {
        AttachmentRecord* record = GetAttachmentRecord(child);
        if (!record || record->startPoint != a || !filter(child))
            continue;
        ++*count;
        // Links left from an earlier pass may point to records that this filter rejects, so both
        // are cleared before the record is inserted.
        record->chainPrev = nullptr;
        record->chainNext = nullptr;
        AttachmentRecord* after = nullptr;
        AttachmentRecord* before = first;
        // Insertion sort that steps past equal distances, which keeps the order met: children at
        // 30, 10 and 30 end up as 10, the first 30, the second 30.
        while (before && before->startDistance <= record->startDistance) {
            after = before;
            before = before->chainNext;
        }
        record->chainPrev = after;
        record->chainNext = before;
        if (before)
            before->chainPrev = record;
        if (after)
            after->chainNext = record;
        else
            first = record;
    }
    return first;
}

// The thickness of a wall less 4, in inches whatever the document's unit,
// used as plan units for the offset of its dimensions.
float WallDimensionInset(const Objex* object, const DocState& settings)
{
    if (object->type != kWallObj)
        return 0.0f;
    // A wall 6 inches thick gives 2, so its dimensions are drawn at offset 7 instead of 5; one 3
    // inches thick gives -1 and offset 4.
    return GetInchesFromWorld(object->penWidth, &settings) - 4.0f;
}

// Draws one dimension for a segment without openings; otherwise one from the start to the first
// opening, one between each pair of neighbours, one from the last opening to the end and, from two
// openings up, an overall one. The segment's hide flags are tested here, but not the document's
// dimension switch: DrawDimensionLine applies that itself, so callouts can still appear while the
// dimensions are off.
void DimensionChainedSegment(Objex* object, Poinz* a, Poinz* b, const DocState& settings)
{
    float x1 = 0.0f;
    float z1 = 0.0f;
    float x2 = 0.0f;
    float z2 = 0.0f;
    AdjustWallDimensionForMethod(object, a, b, &x1, &z1, &x2, &z2);
    const PlanPoint start{x1, z1};
    const PlanPoint end{x2, z2};
    const float k = WallDimensionInset(object, settings);
    const uint8_t side = a->dimensionFlipped ? 0 : 1;
    const bool showDimensions = !(a->segmentFlags & kHideSegmentDimensions);
    const bool showCallouts = !(a->segmentFlags & kHideSegmentCallouts);
    const DimensionCall call{start, end, side};
    const bool exterior = object->subtype == kExteriorWallSubtype;

    int32_t count = 0;
    AttachmentRecord* first = nullptr;
    // An exterior wall lists its openings only while the floor plan is visible. Otherwise it takes
    // the path without openings below and gets a single dimension.
    if (!exterior || (settings.visiblePlans & kFloorPlan)) {
        first = SortedOpenings(object, a, &count, [](const Objex* child) {
            return child->type == kDoorObj || child->type == kWindowObj;
        });
    }
    if (!first) {
        if (!showDimensions)
            return;
        float offset = k + 5.0f;
        // Only the dimension line moves out here; the gap passed to Draw stays at k + 5, so the
        // extension lines still start near the wall.
        if (exterior && !(settings.visiblePlans & kFloorPlan))
            offset += ConvertWorldToScreen(object->param4 * 0.5f, &settings, false);
        call.Draw(start, end, offset, k + 5.0f);
        return;
    }

    const float t = AngleFrom(start, end);
    PlanPoint q = start;
    gToggleCallout = 0;
    for (AttachmentRecord* record = first; record; record = record->chainNext) {
        // The distance is stepped off from the wall's own point A, not from the adjusted start,
        // which may lie half a wall thickness away. Using start here would shift the openings by
        // that amount.
        const PlanPoint o = Offset(PositionOf(a), t, record->startDistance);
        if (showDimensions)
            call.Draw(q, o, k + 5.0f, k + 5.0f);
        if (showCallouts) {
            // The side alternates only within a crowded run. Openings at 40, 70, 100 and 200 give
            // 0, 1, 0, 0: the first has no predecessor, 70 is 30 from its neighbour and switches,
            // 100 is close as well but switches back, and 200 is far enough away. The chainPrev
            // test matters because for the first opening q is the wall's start, not an opening.
            gToggleCallout = Distance(q, o) < kCrowdedOpenings && record->chainPrev && gToggleCallout == 0 ? 1 : 0;
            const uint8_t calloutSide = gToggleCallout ? side : static_cast<uint8_t>(!side);
            DrawAttachmentCalloutText(record, start.x, start.z, end.x, end.z, o.x, o.z, calloutSide, k + 5.0f);
        }
        q = o;
    }
    if (!showDimensions)
        return;
    // After the loop q is the last opening, so this closes the chain up to the segment's end.
    call.Draw(q, end, k + 5.0f, k + 5.0f);
    // With a single opening the two pieces are left without a total; from two openings on, the
    // whole length is added further out.
    if (count >= 2)
        call.Draw(start, end, k + 5.0f + kOverallStep, k + 5.0f);
}

bool HasObjectDimensionBit(const Objex* object) { return (object->optionFlags & kObjectDimensionBit) != 0; }

// Where the dimension of a segment starts or ends: the end moved half the
// wall along the segment, toward the face that the neighbour turns away from.
PlanPoint AdjustedEnd(PlanPoint end, PlanPoint mid, float t, float half, const Poinz* neighbour, bool start,
                      bool flipped)
{
    // Two probe points 100 units to either side of the segment's middle tell where the neighbour
    // lies: the probe farther from it is on the face it turns away from. A neighbour equally far
    // from both counts as not outward.
    const PlanPoint qMinus = Offset(mid, t - kQuarterTurn, 100.0f);
    const PlanPoint qPlus = Offset(mid, t + kQuarterTurn, 100.0f);
    const PlanPoint n = PositionOf(neighbour);
    bool outward = Distance(qMinus, n) > Distance(qPlus, n);
    if (flipped)
        outward = !outward;
    // At the start "outward" moves forward along the segment, at the end back.
    const float along = (outward == start) ? half : -half;
    // Outward ends move into the segment and the others out of it. For a segment 100 long with a
    // wall 6 thick, two outward ends give a dimension of 94 and two inward ones 106; the flip flag
    // swaps the cases.
    return Offset(end, t, along);
}
}  // namespace

// Answers the ends between which a segment is dimensioned. They are the wall's own points unless
// the object is a wall whose point A has a non-zero dimension method; then an end with a
// neighbouring segment is shifted by half the wall's thickness, while a free end stays put. If any
// argument is null the outputs are left untouched, so callers should initialise them.
void AdjustWallDimensionForMethod(Objex* object, Poinz* a, Poinz* b, float* x1, float* z1, float* x2, float* z2)
{
    if (!object || !a || !b || !x1 || !z1 || !x2 || !z2)
        return;
    *x1 = a->position.x;
    *z1 = a->position.z;
    *x2 = b->position.x;
    *z2 = b->position.z;
    const DocState* settings = CurrentDocState();
    if (!settings || object->type != kWallObj || a->dimensionMethod == 0)
        return;
    const float half = ConvertWorldToScreen(object->penWidth, settings, false) * 0.5f;
    const Poinz* previous = a->prev;
    // In a closed wall the first and last points are neighbours too, although the list does not
    // link them; the same wrap is made for the far end below.
    if (!previous && object->closed && a == object->firstPoint)
        previous = LastPoint(object);
    const Poinz* next = b->next;
    if (!next && object->closed && b == LastPoint(object))
        next = object->firstPoint;
    const PlanPoint pa = PositionOf(a);
    const PlanPoint pb = PositionOf(b);
    const float t = AngleFrom(pa, pb);
    const PlanPoint mid{(pa.x + pb.x) / 2.0f, (pa.z + pb.z) / 2.0f};
    const bool flipped = a->dimensionFlipped != 0;
    if (previous && previous != a) {
        const PlanPoint p = AdjustedEnd(pa, mid, t, half, previous, true, flipped);
        *x1 = p.x;
        *z1 = p.z;
    }
    if (next && next != b) {
        const PlanPoint p = AdjustedEnd(pb, mid, t, half, next, false, flipped);
        *x2 = p.x;
        *z2 = p.z;
    }
}

constinit Replaceable<void(Objex*, Objex*)> Draw2DWall(&HostDraw2DWall);

// Asked only for detail shapes, by HostDimensionWallSegment. The host's 5 equals the default
// offset of the other outlines.
float HostShapeSegmentDimensionOffset(const Objex*, const Poinz*, const Poinz*) { return 5.0f; }

constinit Replaceable<float(const Objex*, const Poinz*, const Poinz*)> ShapeSegmentDimensionOffset(
    &HostShapeSegmentDimensionOffset);

constinit Replaceable<void(Objex*, Poinz*, Poinz*, uint8_t)> DimensionWallSegment(&HostDimensionWallSegment);

// Most outline types need dimensions switched on and a straight segment, since the text gives the
// distance between the two points and not a length along a curve. Photos and fences skip the
// straightness test, so a curved segment there shows its chord. Types without a case of their own
// go to the chain of openings, which ignores the side passed in and uses the segment's flip flag.
void HostDimensionWallSegment(Objex* object, Poinz* a, Poinz* b, uint8_t side)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !object || !a || !b)
        return;
    const bool on = settings->showDimensions != 0;
    switch (object->type) {
    case kClosedPolygonObj:
    case kOpenPolygonObj:
    case kGroundFillObj:
    case kRoofPanelObj:
    case kStiffenerBeamObj:
        if (on && IsStraight(a, b))
            DimensionOutlineSegment(a, b, side, nullptr);
        return;
    case kFloorObj:
    case kFloorCutoutObj:
        if (on && HasObjectDimensionBit(object) && IsStraight(a, b))
            DimensionOutlineSegment(a, b, side, nullptr);
        return;
    case kDetailShapeObj:
        if (on && !HasObjectDimensionBit(object) && IsStraight(a, b)) {
            DimensionOutlineSegment(a, b, side, nullptr, ShapeSegmentDimensionOffset(object, a, b));
        }
        return;
    case kPhotoObj:
        if (on)
            DimensionOutlineSegment(a, b, side, nullptr);
        return;
    case kPropertyLineObj:
        // The side is inverted, so a property line's text falls on the opposite side from that of
        // the other outlines.
        if (on && IsStraight(a, b))
            DimensionOutlineSegment(a, b, static_cast<uint8_t>(!side), " P.L.");
        return;
    case kFenceObj:
        // The start point's kind speaks for the segment that leaves it, so a gate is labelled
        // through its first point.
        if (on)
            DimensionOutlineSegment(a, b, side, a->kind == kGatePointKind ? " Gate" : " Fence");
        return;
    case kRailingObj:
        if (on && IsStraight(a, b))
            DimensionOutlineSegment(a, b, side, " Rail");
        return;
    case kDeckObj:
        if (on && HasObjectDimensionBit(object) && IsStraight(a, b))
            DimensionOutlineSegment(a, b, side, (a->segmentFlags & 1) ? " (Rail)" : " (Open)");
        return;
    // Drawn without asking the dimension switch, which is why DrawObjectPerimeter lets this type
    // through as well.
    case kPerimeterDimensionObj: DrawNoOffsetDimension(PositionOf(a), PositionOf(b), side); return;
    default: DimensionChainedSegment(object, a, b, *settings); return;
    }
}

// The same chain as for walls, but it measures between the unadjusted points, uses the caller's
// side, adds no wall inset and takes in every attachment that starts at A, whatever its type.
// Visibility comes from the document's two switches, not from the segment's hide flags.
void DimensionPerimeterSegment(Objex* object, Poinz* a, Poinz* b, uint8_t side)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !object || !a || !b)
        return;
    const bool showDimensions = settings->showDimensions != 0;
    const bool showCallouts = settings->showCallouts != 0;
    const PlanPoint start = PositionOf(a);
    const PlanPoint end = PositionOf(b);
    const DimensionCall call{start, end, side};
    int32_t count = 0;
    AttachmentRecord* first = SortedOpenings(object, a, &count, [](const Objex*) { return true; });
    if (!first) {
        if (showDimensions)
            call.Draw(start, end, 5.0f, 5.0f);
        return;
    }
    const float t = AngleFrom(start, end);
    PlanPoint q = start;
    gToggleCallout = 0;
    for (AttachmentRecord* record = first; record; record = record->chainNext) {
        const PlanPoint o = Offset(start, t, record->startDistance);
        if (showDimensions)
            call.Draw(q, o, 5.0f, 5.0f);
        if (showCallouts) {
            gToggleCallout = Distance(q, o) < kCrowdedOpenings && record->chainPrev && gToggleCallout == 0 ? 1 : 0;
            const uint8_t calloutSide = gToggleCallout ? side : static_cast<uint8_t>(!side);
            DrawAttachmentCalloutText(record, start.x, start.z, end.x, end.z, o.x, o.z, calloutSide, 5.0f);
        }
        q = o;
    }
    if (!showDimensions)
        return;
    call.Draw(q, end, 5.0f, 5.0f);
    if (count >= 2)
        call.Draw(start, end, 5.0f + kOverallStep, 5.0f);
}

void DrawSelectionDimension(Objex* wall)
{
    if (!gCurDocument || !CurrentDocState() || !wall)
        return;
    for (Poinz* a = wall->firstPoint; a; a = a->next) {
        Poinz* b = a->next;
        // The closing segment runs from the last point back to the first. Excluding the first
        // point keeps a closed wall with a single point from being measured against itself.
        if (!b && wall->closed && a != wall->firstPoint)
            b = wall->firstPoint;
        if (!b)
            break;
        const DimensionCall call{PositionOf(a), PositionOf(b), 1, 1};
        call.Draw(PositionOf(a), PositionOf(b), 5.0f, 5.0f);
    }
}

void DrawObjectPerimeter(Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !object)
        return;
    // A property line's segments decide for themselves: the site survey tool
    // labels its legs even with the dimensions hidden.
    if (object->type != kPerimeterDimensionObj && object->type != kPropertyLineObj && !settings->showDimensions)
        return;
    Poinz* first = object->firstPoint;
    if (!first || !first->next)
        return;
    // Two points enclose nothing and so give no winding to go by; they take side 1. Otherwise the
    // direction in which the outline runs decides.
    const uint8_t side = object->pointCount == 2 || GetParallelDirection(object) == 1 ? 1 : 0;
    Poinz* point = first;
    for (; point->next; point = point->next)
        DimensionWallSegment(object, point, point->next, side);
    // The loop stops on the last point, which is therefore the start of the closing segment.
    if (object->closed)
        DimensionWallSegment(object, point, first, side);
}

void Draw2DRoofPanel(Objex* panel)
{
    if (!CurrentDocState() || !panel)
        return;
    Poinz* first = panel->firstPoint;
    if (!first || !first->next)
        return;
    const uint8_t side = panel->pointCount == 2 || GetParallelDirection(panel) == 1 ? 1 : 0;
    const auto segment = [&](Poinz* a, Poinz* b) {
        // The flag on a segment's first point hides that segment. DrawObjectPerimeter makes no
        // such test. The document's dimension switch is left to DimensionWallSegment.
        if (!(a->segmentFlags & kHideSegmentDimensions))
            DimensionWallSegment(panel, a, b, side);
    };
    Poinz* point = first;
    for (; point->next; point = point->next)
        segment(point, point->next);
    if (panel->closed)
        segment(point, first);
}

void HostDraw2DWall(Objex* figure, Objex* wall)
{
    DocState* settings = CurrentDocState();
    if (!settings || !figure || !wall)
        return;
    // The fill has to come first, or it would cover the dimensions and callouts drawn below.
    FillWallFigure(figure, wall);
    Poinz* first = wall->firstPoint;
    if (!first || !first->next)
        return;
    // Walls put their dimensions by each segment's flip flag, not by this side.
    const uint8_t side = wall->pointCount == 2 || GetParallelDirection(wall) == -1 ? 1 : 0;
    const auto segment = [&](Poinz* a, Poinz* b) {
        // A segment is skipped only when both its dimensions and its callouts are hidden. With
        // just one flag set it goes on, and DimensionChainedSegment leaves out the hidden half.
        if ((a->segmentFlags & (kHideSegmentDimensions | kHideSegmentCallouts)) !=
            (kHideSegmentDimensions | kHideSegmentCallouts))
            DimensionWallSegment(wall, a, b, side);
    };
    Poinz* point = first;
    for (; point->next; point = point->next)
        segment(point, point->next);
    if (wall->closed && point != first)
        segment(point, first);
}

// Draws two tracking dimensions from a point on the wall to whatever lies nearest on either side,
// an opening or an end of the segment. With attachments at 40 and 120 and the point at 90, the
// loop passes 40, stops at 120 and shows 50 and 30.
void DimensionWallSegmentToPoint(Objex* wall, Poinz* a, Poinz* b, float px, float pz, Objex* moving)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !wall || !a || !b)
        return;
    float x1 = 0.0f;
    float z1 = 0.0f;
    float x2 = 0.0f;
    float z2 = 0.0f;
    AdjustWallDimensionForMethod(wall, a, b, &x1, &z1, &x2, &z2);
    const PlanPoint start{x1, z1};
    const PlanPoint end{x2, z2};
    const PlanPoint p{px, pz};
    const int32_t plans = settings->visiblePlans;
    int32_t count = 0;
    // The object being dragged must not be measured against itself, and wall dimension components
    // and objects off the visible plans are no stops either.
    AttachmentRecord* first = SortedOpenings(wall, a, &count, [&](const Objex* child) {
        return child != moving && !(child->type == kComponentObj && child->subtype == kWallDimensionComponent) &&
               IsObjectOnCurrentPlan(child, plans);
    });
    // The moving object was filtered out of the count, so one other attachment together with it
    // makes two and gets the larger offset.
    const float offset = count >= 2 || (count == 1 && moving) ? 45.0f : 25.0f;
    const DimensionCall call{start, end, static_cast<uint8_t>(a->dimensionFlipped ? 0 : 1), 1};
    const float t = AngleFrom(start, end);
    const float dist = Distance(start, p);
    PlanPoint q = start;
    for (AttachmentRecord* record = first; record; record = record->chainNext) {
        const PlanPoint o = Offset(PositionOf(a), t, record->startDistance);
        // An attachment exactly at the point's distance does not end the search; it becomes the
        // near stop q instead.
        if (record->startDistance > dist) {
            call.Draw(q, p, offset, 5.0f);
            call.Draw(o, p, offset, 5.0f, 1);
            return;
        }
        q = o;
    }
    // Nothing lies beyond the point, so the far dimension runs to the segment's end.
    call.Draw(q, p, offset, 5.0f);
    call.Draw(end, p, offset, 5.0f, 1);
}

// Needs four points: the first and last are the measured ones, the second and third carry the
// dimension line. Fewer draw nothing, and points after the fourth are ignored.
void DrawDimensionPerimeter(Objex* object)
{
    if (!CurrentDocState() || !object)
        return;
    Poinz* p1 = object->firstPoint;
    Poinz* p2 = p1 ? p1->next : nullptr;
    Poinz* p3 = p2 ? p2->next : nullptr;
    Poinz* p4 = p3 ? p3->next : nullptr;
    if (!p4)
        return;
    // The lines from the measured points stop 10 short of them.
    const auto joint = [&](Poinz* measured, Poinz* onLine) {
        // The start is moved along the joint's own direction, so the shortened line still runs
        // straight to its point on the dimension line.
        const PlanPoint from = Offset(PositionOf(measured), AngleFrom(PositionOf(measured), PositionOf(onLine)),
                                      ZoomF(10.0f));
        DrawLine(from.x, measured->position.y, from.z, onLine->position.x, onLine->position.y, onLine->position.z, 0,
                 object, measured, onLine);
    };
    joint(p1, p2);
    DrawNoOffsetDimension(PositionOf(p2), PositionOf(p3), 1);
    joint(p4, p3);
}

void DrawDiameterDimension(Objex* object)
{
    if (!CurrentDocState() || !object || !object->firstPoint || !object->firstPoint->next)
        return;
    DrawNoOffsetDimension(PositionOf(object->firstPoint), PositionOf(object->firstPoint->next), 1);
}

// Two lines run through three points, with the arrowhead at the first, the tip. With fewer than
// three points nothing is drawn.
void DrawLeaderDimension(Objex* object)
{
    if (!CurrentDocState() || !object)
        return;
    Poinz* p1 = object->firstPoint;
    Poinz* p2 = p1 ? p1->next : nullptr;
    Poinz* p3 = p2 ? p2->next : nullptr;
    if (!p3)
        return;
    DrawLine(p1->position.x, p1->position.y, p1->position.z, p2->position.x, p2->position.y, p2->position.z, 0,
             object, p1, p2);
    DrawLine(p2->position.x, p2->position.y, p2->position.z, p3->position.x, p3->position.y, p3->position.z, 0,
             object, p2, p3);
    ViewPoint tip;
    ViewPoint other;
    // DrawDimensionArrow works in view coordinates, unlike DrawLine above, so the first leg is
    // projected before its head is drawn; the second point only gives the arrow its direction.
    ProjectPlanLine(p1->position.x, p1->position.z, p2->position.x, p2->position.z, &tip, &other);
    DrawDimensionArrow(tip.x, tip.y, other.x, other.y, kSolidArrowStyle, 0);
}

// Draws a dimension square to the wall, starting at the record's distance along it. The record's
// height serves here as the length reached in plan.
void DrawDimensionAttachment(Objex* object)
{
    const DocState* settings = CurrentDocState();
    AttachmentRecord* record = GetAttachmentRecord(object);
    if (!settings || !record || !object->parent || object->parent->type != kWallObj || !record->startPoint ||
        !record->endPoint)
        return;
    const PlanPoint a = PositionOf(record->startPoint);
    const float t = AngleFrom(a, PositionOf(record->endPoint));
    const PlanPoint s = Offset(a, t, record->startDistance);
    // The flip flag picks which side of the wall the dimension goes to, by a quarter turn either
    // way from the wall's direction.
    const float n = record->flipped ? t + kQuarterTurn : t - kQuarterTurn;
    PlanPoint start = s;
    // With a dimension method set, measuring starts half the wall's thickness out from the line
    // through its points instead of on that line.
    if (object->firstPoint && object->firstPoint->dimensionMethod != 0)
        start = Offset(s, n, ConvertWorldToScreen(object->parent->penWidth, settings, false) * 0.5f);
    DrawNoOffsetDimension(start, Offset(s, n, record->height), 1);
}

bool WallFigureIsFilled(const Objex* figure, Objex* wall)
{
    const DocState* settings = CurrentDocState();
    return settings && figure && wall && IsObjectOnCurrentPlan(wall, settings->visiblePlans);
}

void HostFillWallFigure(Objex* figure, Objex* wall)
{
    if (!WallFigureIsFilled(figure, wall))
        return;
    // WallFigureIsFilled has already established that there is a document state, so it is used
    // without another test. Both fill colours are the view's clear colour, which makes the wall's
    // area look like empty background.
    const RGBColor color = CurrentDocState()->clearViewColor;
    Draw2DFillRegion(figure, 0, 1, &color, &color, 0);
}
