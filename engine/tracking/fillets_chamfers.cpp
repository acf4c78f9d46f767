/*
 * Rounds or cuts a pressed corner of an outline while the mouse is dragged. A fillet keeps its
 * state in sFillet between calls: the press inserts four extra points round the corner, later
 * calls move them to suit the mouse distance, and the release bends them into two curves or takes
 * them out again. A chamfer holds no such state; it works each stage out afresh from the hit
 * record and changes the outline at the release. Both tools repeat one corner check at every stage
 * and share one finishing step. The fillet needs its press first, and the same hit record
 * throughout.
 */
#include "engine/tracking/fillets_chamfers.h"

#include "engine/model/areas.h"
#include "engine/model/attachments.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/points_edit.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/splines.h"
#include "engine/model/status_readouts.h"
#include "engine/model/texture_coords.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "engine/tracking/shape_helpers.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

uint8_t gBailedFromFillet;
uint8_t gDimFillet = 1;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kFilletMargin = 2.0f;   // tangent points stay this far inside the segments
constexpr float kDragLimit = 32000.0f;  // a dragged size beyond this is not tried
// This one value serves three ends: the step by which a chamfer shrinks, the length it leaves on
// the shorter segment, and the cut length that must be exceeded before the release builds
// anything.
constexpr float kChamferStep = 0.01f;
constexpr float kChamferDimensionOffset = 0.3f;
constexpr int16_t kFlattenedCurveSteps = 6;
// DrawFillet compares this with the arc's diameter, so the label appears once the radius is above
// 5.
constexpr float kLabelMinimumWidth = 10.0f;

// The fillet being dragged: the object, its five points, the real
// neighbours, the corner's position at the press and the radius so far.
struct FilletDrag {
    Objex* object = nullptr;
    FilletPoints points{};
    Poinz* previous = nullptr;
    Poinz* next = nullptr;
    Vector3 corner{};
    float radius = 0.0f;
};
// Press, drag and release share this. A null object means that no fillet is under way, and later
// stages then do nothing. The neighbours are stored at the press because the inserted points
// separate the corner from them afterwards.
FilletDrag sFillet;

// The copy and the id of the object it stands for are cleared together, so that the id does not
// outlive the copy. With no copy present this just clears both.
void DropFilletDuplicate()
{
    if (gTempFilletObject)
        DeleteObj(gTempFilletObject);
    gTempFilletObject = nullptr;
    gFilletObjectID = 0;
}

void ResetFilletState()
{
    gBailedFromFillet = 0;
    gDimFillet = 1;
    sFillet = FilletDrag{};
}

// This constant exists for its initialiser, which resets the state and registers the reset
// function before any tool is used.
const bool sRegistered = [] {
    ResetFilletState();
    return RegisterGlobalsReset(&ResetFilletState);
}();

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The arc's middle and second tangent point are created with kind 1, so they do not count here and
// stay in the outline when the construction points go.
bool IsConstruction(const Poinz* p) { return p->kind == kFilletConstructionKind || p->kind == kOtherConstructionKind; }

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Neighbours wrap round the ends of a closed outline only: the end of an
// open one has no corner to round.
Poinz* PreviousOf(const Objex* object, Poinz* point)
{
    if (point->prev)
        return point->prev;
    return object->closed ? LastPoint(const_cast<Objex*>(object)) : nullptr;
}

Poinz* NextOf(const Objex* object, Poinz* point)
{
    if (point->next)
        return point->next;
    return object->closed ? object->firstPoint : nullptr;
}

// The first point after `point` that is no construction point.
Poinz* NextRealOf(const Objex* object, Poinz* point)
{
    Poinz* walk = NextOf(object, point);
    // On a closed outline the walk could circle for ever if it met nothing but construction
    // points; it stops on coming back to the start, and the step count bounds it in any case.
    for (int32_t guard = 0; walk && walk != point && guard <= object->pointCount; ++guard) {
        if (!IsConstruction(walk))
            return walk;
        walk = NextOf(object, walk);
    }
    return nullptr;
}

// The result lies above -pi and at most at pi, which turns a difference of two directions into the
// shorter way round. From 170 to -170 degrees the plain difference is -340, and wrapping gives 20.
float WrapRadians(float angle)
{
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle <= -kPi)
        angle += 2.0f * kPi;
    return angle;
}

float WrapDegrees(float angle)
{
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle <= -180.0f)
        angle += 360.0f;
    return angle;
}

float PlanAngle(const Vector3& from, const Vector3& to) { return std::atan2(to.z - from.z, to.x - from.x); }

float PlanDistance(const Vector3& a, const Vector3& b) { return GetLineLength(a.x, a.z, b.x, b.z); }

// The height comes from the base, so a point placed from a corner is level with that corner even
// where the neighbouring point lies higher or lower.
void PlaceAt(Poinz* point, const Vector3& base, float angle, float distance)
{
    point->position.x = base.x + distance * std::cos(angle);
    point->position.z = base.z + distance * std::sin(angle);
    point->position.y = base.y;
}

bool InMeshGroup(Objex* object)
{
    const Objex* root = GetRootObject(object);
    return root && root->type == kGroupObj && root->subtype == kMeshGroup;
}

bool FilletTakes(int16_t type)
{
    return IsOneOf(type, {kFloorObj, kPropertyLineObj, kPathwayObj, kGroundFillObj, kDetailShapeObj, kRailingObj,
                          kFloorCutoutObj, kDeckObj, kRoofPanelObj, kExcavationObj});
}

bool ChamferTakes(int16_t type) { return FilletTakes(type) || type == kEdgingObj || type == kFenceObj; }

// The checks of both tools on the pressed corner; the refusals that explain
// themselves show their message at the press only.
bool CornerPasses(const ClickInfo& click, int16_t stage, bool fillet)
{
    Objex* object = click.hitObject;
    const bool tell = stage == kTrackBegin;
    const char* title = fillet ? "Unable to fillet corner." : "Unable to chamfer corner.";
    // The answer is false whether or not a message is shown. The checks below that read "fillet &&
    // refuse" therefore fail for both tools, but a chamfer is turned down without a word.
    const auto refuse = [&](const char* message) {
        if (tell)
            ShowAlert(title, message, true);
        return false;
    };
    if (object->type == kDetailShapeObj) {
        const int32_t kind = object->subtype;
        if (InMeshGroup(object) || !((kind >= 1 && kind <= 5) || kind == 7)) {
            return refuse(fillet ? "Fillets cannot be applied to this type of object."
                                 : "Chamfers cannot be applied to this type of object.");
        }
        if (object->optionValue == 0) {
            return refuse(fillet ? "You must set the object to point-level editing before applying a fillet."
                                 : "You must set the object to point-level editing before applying a chamfer.");
        }
    }
    Poinz* corner = click.hitPoint;
    if (!click.pointHit || !corner || object->pointCount <= 2)
        return false;
    Poinz* previous = PreviousOf(object, corner);
    Poinz* next = NextOf(object, corner);
    // The corner and the point before it stand for the two segments that meet here, so both are
    // asked for attachments.
    if (object->type == kDeckObj &&
        (DoesPointContainAttachments(object, corner) || (previous && DoesPointContainAttachments(object, previous)))) {
        return fillet && refuse("Fillets cannot be applied to deck segments that contain steps.");
    }
    if (!(fillet ? FilletTakes(object->type) : ChamferTakes(object->type)))
        return fillet && refuse("Fillets cannot be applied to this type of object.");
    // A segment is straight when the tangents facing each other at its two ends are zero. Four
    // tangents are tested for the two segments, as the fitting below measures along straight
    // lines.
    if (!IsZero(corner->inTangent) || !IsZero(corner->outTangent) || (next && !IsZero(next->inTangent)) ||
        (previous && !IsZero(previous->outTangent))) {
        return fillet && refuse("Fillets cannot be applied to curved segments.");
    }
    return true;
}

// The largest of dragged, dragged - 1, dragged - 2 ... (kept within 0 and
// the drag limit) that `fits`, found by halving rather than one step per
// unit; fitting is monotonic: what fits, fits smaller too. False when none.
template <typename Fits>
bool FitDragged(float dragged, Fits fits, float* result)
{
    if (fits(dragged)) {
        *result = dragged;
        return true;
    }
    const float first = dragged - 1.0f;
    // A size below 1 that did not fit has no whole step left above zero, and a NaN fails this
    // comparison as well. The limit concerns shrinking alone, since a size that fits at once has
    // already been returned.
    if (!(first >= 0.0f && first <= kDragLimit))
        return false;
    // Subtracting whole units from a value below the drag limit is exact.
    const int32_t last = static_cast<int32_t>(std::floor(first)) + 1;  // steps down to the last value >= 0
    // The smallest candidate goes first. If even that does not fit, none does; if it does, the
    // search starts with an upper end known to fit.
    if (!fits(dragged - static_cast<float>(last)))
        return false;
    // High is a step count that fits and every count below low is one that does not, so the loop
    // ends on the fewest steps. With 10.5 dragged and 7.9 the most that fits, last is 10; trying
    // 5, 3 and 2 steps leaves low at 3, and the result is 7.5.
    int32_t low = 1;
    int32_t high = last;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (fits(dragged - static_cast<float>(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    *result = dragged - static_cast<float>(low);
    return true;
}

Poinz* NewConstructionPoint(int16_t kind, const Poinz* corner, Objex* object)
{
    const Vector3& p = corner->position;
    return CreatePoint(kind, 0, 0, 0.0f, 0.0f, 0.0f, p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, object);
}

void RemoveConstructionPoints(Objex* object, bool otherKindToo)
{
    for (Poinz* p = object->firstPoint; p;) {
        // The link is read first because p may no longer be usable once it has been removed.
        Poinz* next = p->next;
        if (p->kind == kFilletConstructionKind || (otherKindToo && p->kind == kOtherConstructionKind))
            RemovePointInObject(object, p);
        p = next;
    }
}

// After the outline changed: nothing selected, texture coordinates and
// lengths, the 3D form by kind, bounds.
void FinishCornerEdit(Objex* object, bool flattenCurves)
{
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    DocState* settings = CurrentDocState();
    // Flattening comes before the texture coordinates and lengths so that these are worked out on
    // the final points. The document's own step setting is replaced just for the conversion. A
    // chamfer adds straight edges and passes false.
    if (flattenCurves && settings) {
        const ScopedGlobal<int16_t> steps(settings->splineSteps, kFlattenedCurveSteps);
        ConvertObjectCurvesToPolygons(object);
    }
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    Rebuild3D(object, Rebuild3DReason::kCommand);
    gRenderHooks.ObjectChanged3D(object);
    UpdateObjectBounds(object);
}

// The press: the straight-corner test, the copy the plan shows meanwhile,
// and the four construction points: previous, K2a, K2b, corner, K1a, K1b, next.
void BeginFillet(Objex* object, ClickInfo* click)
{
    sFillet = FilletDrag{};
    gBailedFromFillet = 0;
    Poinz* corner = click->hitPoint;
    if (IsConstruction(corner))
        return;
    Poinz* previous = PreviousOf(object, corner);
    Poinz* next = NextOf(object, corner);
    if (!previous || !next)
        return;
    float length = 0.0f;
    const float in = GetLineLengthAndAngle(previous->position.x, previous->position.z, corner->position.x,
                                           corner->position.z, &length);
    const float out =
        GetLineLengthAndAngle(corner->position.x, corner->position.z, next->position.x, next->position.z, &length);
    // Both directions are cut to whole hundred-thousandths before they are compared, so that
    // rounding noise in a straight run does not pass for a corner. Equal directions leave
    // sFillet.object null, and the flag stops the rest of the drag.
    if (static_cast<int64_t>(in * 100000.0f) == static_cast<int64_t>(out * 100000.0f)) {
        gBailedFromFillet = 1;
        return;
    }
    // All four points are created at the corner before any is inserted. If one is lacking, the
    // others can be disposed of and the outline has not been touched.
    Poinz* k2a = NewConstructionPoint(kFilletConstructionKind, corner, object);
    Poinz* k2b = NewConstructionPoint(kFilletConstructionKind, corner, object);
    Poinz* k1a = NewConstructionPoint(1, corner, object);
    Poinz* k1b = NewConstructionPoint(1, corner, object);
    if (!k2a || !k2b || !k1a || !k1b) {
        for (Poinz* p : {k2a, k2b, k1a, k1b}) {
            if (p)
                DisposePoint(p);
        }
        return;
    }
    // The copy has to be taken before the insertions below, or it would carry the construction
    // points too.
    DropFilletDuplicate();
    gTempFilletObject = DuplicateObject(object, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    if (gTempFilletObject)
        gFilletObjectID = object->objectID;
    InsertPointInObjectAndUpdatePointInfo(k2a, object, previous);
    InsertPointInObjectAndUpdatePointInfo(k2b, object, k2a);
    InsertPointInObjectAndUpdatePointInfo(k1a, object, corner);
    InsertPointInObjectAndUpdatePointInfo(k1b, object, k1a);
    sFillet.object = object;
    sFillet.points = FilletPoints{k2a, k2b, corner, k1a, k1b};
    sFillet.previous = previous;
    sFillet.next = next;
    sFillet.corner = corner->position;
    // From now on the hit record names the reference point, which stays at the corner during the
    // drag, while the pressed corner moves along its segment as the first tangent point. Distances
    // measured from the pressed corner would shift with each move.
    click->hitPoint = k2b;
}

// The release: the arc, or the outline as it was at the press.
void EndFillet(ClickInfo* click)
{
    Objex* object = sFillet.object;
    const FilletPoints p = sFillet.points;
    const bool made = sFillet.radius > 0.0f;
    // A radius of zero means that the last mouse position gave no arc. The two kind 1 points must
    // then be removed by name, since the clean-up below takes kind 2 alone, and the pressed corner
    // returns to its stored position.
    if (made) {
        if (gTrackInvertedFillet)
            BuildInvertedFilletSplines(p, sFillet.radius);
        else
            BuildFilletSplines(p, sFillet.radius);
    } else {
        RemovePointInObject(object, p.m);
        RemovePointInObject(object, p.t2);
        p.t1->position = sFillet.corner;
        gFilletChamferUndo = 0;
    }
    RemoveConstructionPoints(object, false);
    // The reference point that the hit record named has just been removed, so the record gets the
    // pressed corner back.
    click->hitPoint = p.t1;
    if (made)
        FinishCornerEdit(object, object->type == kRoofPanelObj || object->type == kExcavationObj);
    ClearTrackOverlay();
    Refresh();
    DropFilletDuplicate();
    sFillet = FilletDrag{};
}

// One arc piece from a to b about the centre: the tangents of the cubic
// that BuildRadiusSpline makes, turned onto the piece.
void ArcPiece(const Vector3& centre, Poinz* a, Poinz* b, float radius)
{
    const float from = PlanAngle(centre, a->position);
    // Wrapping makes the piece run the short way from a to b. It holds because the arc is split at
    // its middle, which keeps each half well under half a turn.
    const float sweep = WrapRadians(PlanAngle(centre, b->position) - from);
    float x0 = 0.0f, tx0 = 0.0f, tx1 = 0.0f, x1 = 0.0f, y0 = 0.0f, ty0 = 0.0f, ty1 = 0.0f, y1 = 0.0f;
    BuildRadiusSpline(sweep, radius, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    // The tangents are rotated by the direction of the piece's middle: a piece from 0 to 90
    // degrees is turned by 45. Only the tangents are taken over; the end points already have their
    // places.
    const float turn = from + sweep / 2.0f;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    a->outTangent = Vector3{tx0 * c - ty0 * s, 0.0f, tx0 * s + ty0 * c};
    b->inTangent = Vector3{tx1 * c - ty1 * s, 0.0f, tx1 * s + ty1 * c};
}

void ArcThrough(const Vector3& centre, const FilletPoints& p, float radius)
{
    ArcPiece(centre, p.t1, p.m, radius);
    ArcPiece(centre, p.m, p.t2, radius);
}

Vector3 ToView(const Vector3& p)
{
    // ConvertToIso works on the two ends of a line, so one point is passed as both ends and the
    // first is kept.
    Vector3 a = p;
    Vector3 b = p;
    ConvertToIso(&a.x, &a.y, &a.z, &b.x, &b.y, &b.z, gPerspective);
    return a;
}

// Which side of the line a-b (DrawDimensionLine's flag) lies away from the point.
uint8_t SideAwayFrom(float ax, float az, float bx, float bz, float px, float pz)
{
    const float dx = bx - ax;
    const float dz = bz - az;
    // The sign of the cross product tells the side. For a line from (0, 0) to (10, 0), a point at
    // (5, 5) gives -50 and the flag 1, and a point at (5, -5) gives 50 and the flag 0. A point on
    // the line itself gives 1.
    return dz * (px - ax) - dx * (pz - az) > 0.0f ? 0 : 1;
}

void ChamferDimension(float ax, float az, float bx, float bz, uint8_t side)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(ax, az, bx, bz, ax, az, bx, bz, side, kChamferDimensionOffset, 1, &reserved1, &reserved2, 0,
                      0, 0.0f, 0, nullptr);
}

}  // namespace

// ---- fillets ----

void HostSupportTrackFillet(float x, float z, int16_t stage, FloatPoint, FloatPoint, ClickInfo* click, int16_t,
                            uint8_t radiusFlag)
{
    DocState* settings = CurrentDocState();
    if (!click || !click->hitObject || !gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    gFilletChamferUndo = 0;
    if (!CornerPasses(*click, stage, true))
        return;
    Objex* object = click->hitObject;
    if (stage == kTrackBegin) {
        BeginFillet(object, click);
        if (sFillet.object)
            gFilletChamferUndo = 1;
        return;
    }
    // Later stages end here after a straight corner, after a press that could not set up its
    // points, and for an object other than the pressed one.
    if (gBailedFromFillet || sFillet.object != object)
        return;
    gFilletChamferUndo = 1;
    const FilletPoints& p = sFillet.points;
    const float d = GetLineLength(x, z, p.ref->position.x, p.ref->position.z);
    float radius = 0.0f;
    // With the mouse exactly on the corner the radius stays 0 and the points keep their last
    // places; a release at that moment restores the outline.
    if (d != 0.0f) {
        radius = gTrackInvertedFillet ? BuildInvertedFillet(p, sFillet.previous, sFillet.next, d)
                                      : BuildStandardFillet(p, sFillet.previous, sFillet.next, d, radiusFlag != 0);
        if (gDimFillet)
            UpdateRadius(ConvertScreenToWorld(radius, settings, false));
    }
    // The release reads this value, so it is stored on every call, zero included; an earlier,
    // larger radius must not survive a drag back to the corner.
    sFillet.radius = radius;
    if (stage == kTrackEnd)
        EndFillet(click);
}

float BuildStandardFillet(const FilletPoints& p, const Poinz* previous, const Poinz* next, float dragged,
                          bool radiusFlag)
{
    if (!p.node || !p.ref || !p.t1 || !p.m || !p.t2 || !previous || !next)
        return 0.0f;
    const Vector3 cp = p.ref->position;
    const float a1 = PlanAngle(cp, previous->position);
    const float a2 = PlanAngle(cp, next->position);
    const float l1 = PlanDistance(cp, previous->position);
    const float l2 = PlanDistance(cp, next->position);
    // This is half the signed turn from one segment to the other, so a1 + h is the bisector inside
    // the corner. For directions of 170 and -170 degrees h is 10 and the bisector lies at 180, not
    // at 0.
    const float h = WrapRadians(a2 - a1) / 2.0f;
    const float sinH = std::sin(h);
    const float cosH = std::cos(h);
    if (std::fabs(sinH) < 1e-6f)
        return 0.0f;  // the segments fold back onto each other
    // The dragged value is either the radius or the centre's distance from the corner. At a right
    // angle, 10 as the radius puts the centre 14.14 away and the tangent points 10 along the
    // segments; 10 as the centre distance gives a radius and tangent length of 7.07.
    const auto centreDistance = [&](float v) { return radiusFlag ? std::fabs(v / sinH) : v; };
    const auto tangent = [&](float v) { return std::fabs(centreDistance(v) * cosH); };
    const auto fits = [&](float v) { return l1 > tangent(v) + kFilletMargin && l2 > tangent(v) + kFilletMargin; };
    float size = 0.0f;
    if (!FitDragged(dragged, fits, &size))
        return 0.0f;
    const float s = centreDistance(size);
    const float r = radiusFlag ? size : std::fabs(s * sinH);
    const float t = tangent(size);
    PlaceAt(p.t1, cp, a1, t);
    PlaceAt(p.t2, cp, a2, t);
    // The arc's middle is its nearest point to the corner, one radius short of the centre on the
    // bisector: 14.14 - 10 = 4.14 in the right-angled case above.
    PlaceAt(p.m, cp, a1 + h, s - r);
    PlaceAt(p.node, cp, a1 + h, s);
    if (gDimFillet)
        DrawFillet(p, r);
    return r;
}

float BuildInvertedFillet(const FilletPoints& p, const Poinz* previous, const Poinz* next, float dragged)
{
    if (!p.node || !p.ref || !p.t1 || !p.m || !p.t2 || !previous || !next)
        return 0.0f;
    const Vector3 cp = p.ref->position;
    const float a1 = PlanAngle(cp, previous->position);
    const float a2 = PlanAngle(cp, next->position);
    const float l1 = PlanDistance(cp, previous->position);
    const float l2 = PlanDistance(cp, next->position);
    const float e = WrapRadians(a2 - a1);
    // The arc is struck about the corner itself, so the dragged size is at once the radius and the
    // length used up on both segments.
    const auto fits = [&](float b) { return l1 > b + kFilletMargin && l2 > b + kFilletMargin; };
    float b = 0.0f;
    if (!FitDragged(dragged, fits, &b))
        return 0.0f;
    PlaceAt(p.t1, cp, a1, b);
    PlaceAt(p.t2, cp, a2, b);
    PlaceAt(p.m, cp, a1 + e / 2.0f, b);
    // DrawFillet takes its centre from this point, which for an inverted arc has to lie on the
    // corner.
    p.node->position = cp;
    if (gDimFillet)
        DrawFillet(p, b);
    return b;
}

void BuildFilletSplines(const FilletPoints& p, float radius)
{
    if (p.node && p.t1 && p.m && p.t2)
        ArcThrough(p.node->position, p, radius);
}

void BuildInvertedFilletSplines(const FilletPoints& p, float radius)
{
    if (p.ref && p.t1 && p.m && p.t2)
        ArcThrough(p.ref->position, p, radius);
}

void DrawFillet(const FilletPoints& p, float radius)
{
    DocState* settings = CurrentDocState();
    if (!settings || !p.node || !p.ref || !p.t1 || !p.t2)
        return;
    const Vector3& t1 = p.t1->position;
    const Vector3& t2 = p.t2->position;
    // The label takes its x from one tangent point and its z from the other; which one gives which
    // depends on how the first tangent point lies to the corner.
    if (2.0f * radius > kLabelMinimumWidth) {
        std::string text;
        ConvertInchesToStr(ConvertScreenToWorld(radius, settings, false), &text);
        const bool swap = t1.x <= p.ref->position.x && t1.z < p.ref->position.z;
        const std::string label = "Radius: " + text;
        DrawDynamicText(label.c_str(), swap ? t2.x : t1.x, swap ? t1.z : t2.z, 0.0f);
    }
    const Vector3 centre = ToView(p.node->position);
    const Vector3 from = ToView(t1);
    const Vector3 to = ToView(t2);
    const auto degrees = [&](const Vector3& v) {
        return std::atan2(v.y - centre.y, v.x - centre.x) * 180.0f / kPi;
    };
    // Angles are measured after projection to the view, and the wrapped difference picks the short
    // way from the first tangent point to the second.
    const float start = degrees(from);
    FrameFloatArc(centre.x, centre.y, ZoomF(radius), start, WrapDegrees(degrees(to) - start));
}

void FrameFloatArc(float centreX, float centreY, float radius, float startAngle, float sweep)
{
    QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine();
    if (!engine || radius <= 0.0f)
        return;
    // Always drawn the positive way round: from whichever end that is.
    const float first = sweep >= 0.0f ? startAngle : startAngle + sweep;
    // A start of 90 with a sweep of -60 becomes an arc from 30 to 90 degrees, and the path is
    // moved to the end at 30 to begin it.
    const float radians = first * kPi / 180.0f;
    engine->activePathMoveToPoint(
        QPointF(centreX + radius * std::cos(radians), centreY + radius * std::sin(radians)));
    engine->appendArcToActivePathWithCenterRadiusStartAngleEndAngleClockwise(
        QPointF(centreX, centreY), radius, first, first + std::fabs(sweep), false);
}

// Being constinit, this is set up before any dynamic initialiser runs, so start-up code elsewhere
// may already replace or call it.
constinit Replaceable<void(float, float, int16_t, FloatPoint, FloatPoint, ClickInfo*, int16_t, uint8_t)>
    SupportTrackFillet(&HostSupportTrackFillet);

// ---- chamfers ----

void HostSupportTrackChamfer(float x, float z, int16_t stage, FloatPoint, FloatPoint, ClickInfo* click, int16_t)
{
    DocState* settings = CurrentDocState();
    if (!click || !click->hitObject || !gCurDocument || !settings)
        return;
    ClearTrackOverlay();
    gFilletChamferUndo = 0;
    if (!CornerPasses(*click, stage, false))
        return;
    Objex* object = click->hitObject;
    Poinz* corner = click->hitPoint;
    if (IsConstruction(corner))
        return;
    gFilletChamferUndo = 1;
    const float d = GetLineLength(x, z, corner->position.x, corner->position.z);
    Poinz* previous = PreviousOf(object, corner);
    // Construction points of either kind are stepped over here, so that the length available is
    // measured to a point that remains after the clean-up.
    Poinz* next = NextRealOf(object, corner);
    float cut = 0.0f;
    if (d != 0.0f && previous && next)
        cut = DrawChamfer(corner, previous, next, d);
    if (stage != kTrackEnd)
        return;
    // A cut no longer than 0.01 counts as no chamfer. BuildChamfer gets the unfitted mouse
    // distance and fits it again with the same function, so the result agrees with the last
    // preview.
    if (previous && next && cut > kChamferStep) {
        BuildChamfer(object, corner, previous, next, d);
        RemoveConstructionPoints(object, true);
        FinishCornerEdit(object, false);
    } else {
        gFilletChamferUndo = 0;
    }
    ClearTrackOverlay();
    Refresh();
}

constinit Replaceable<void(float, float, int16_t, FloatPoint, FloatPoint, ClickInfo*, int16_t)> SupportTrackChamfer(
    &HostSupportTrackChamfer);

float FitChamferDistance(float d, float l1, float l2)
{
    const float shorter = std::min(l1, l2);
    if (!(d + kChamferStep > shorter))
        return d;
    // The steps of 0.01 that take d below the shorter length less 0.01, all
    // at once: only the fraction of a step that d lies off the target counts.
    const double target = static_cast<double>(shorter) - kChamferStep;
    // A distance of 12.345 against a shorter length of 10 has the target 9.99 and lies 235.5 steps
    // above it. Rounded up to 236 steps, that is half a step below the target, about 9.985. For
    // enormous distances the fraction carries no meaning and is dropped.
    const double steps = (static_cast<double>(d) - target) / kChamferStep;
    const double part = steps < 1e12 ? std::ceil(steps) - steps : 0.0;
    float fitted = static_cast<float>(target - part * kChamferStep);
    // Rounding to float can leave the result a hair too long, which a further step or so puts
    // right; the guard bounds the loop where a step is too small to change the value.
    for (int guard = 0; guard < 4 && fitted + kChamferStep > shorter; ++guard)
        fitted -= kChamferStep;
    return fitted;
}

float DrawChamfer(const Poinz* corner, const Poinz* previous, const Poinz* next, float d)
{
    if (!corner || !previous || !next)
        return 0.0f;
    const Vector3& c = corner->position;
    const float l1 = PlanDistance(c, previous->position);
    const float l2 = PlanDistance(c, next->position);
    // For segments no longer than the step the fitted distance is 0 or less, and nothing is drawn.
    d = FitChamferDistance(d, l1, l2);
    if (d <= 0.0f)
        return 0.0f;
    const float toPrevious = PlanAngle(c, previous->position);
    const float toNext = PlanAngle(c, next->position);
    const Vector3 a{c.x + d * std::cos(toPrevious), c.y, c.z + d * std::sin(toPrevious)};
    const Vector3 b{c.x + d * std::cos(toNext), c.y, c.z + d * std::sin(toNext)};
    AppendTrackLine(a, b);
    // The first dimension measures the cut, on the side away from the corner; the second measures
    // the leg towards the previous point, on the side away from the other cut end.
    ChamferDimension(a.x, a.z, b.x, b.z, SideAwayFrom(a.x, a.z, b.x, b.z, c.x, c.z));
    ChamferDimension(a.x, a.z, c.x, c.z, SideAwayFrom(a.x, a.z, c.x, c.z, b.x, b.z));
    return PlanDistance(a, b);
}

void BuildChamfer(Objex* object, Poinz* corner, const Poinz* previous, const Poinz* next, float d)
{
    if (!object || !corner || !previous || !next || d == 0.0f)
        return;
    // The new point keeps the corner's height, as the construction points do.
    const Vector3 c = corner->position;
    Poinz* added = CreatePoint(1, 1, 0, 0.0f, 0.0f, 0.0f, c.x, c.y, c.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, object);
    if (!added)
        return;
    InsertPointInObjectAndUpdatePointInfo(added, object, corner);
    added->kind = 1;
    added->selected = 1;
    const float toPrevious = PlanAngle(c, previous->position);
    const float toNext = PlanAngle(c, next->position);
    d = std::max(0.0f, FitChamferDistance(d, PlanDistance(c, previous->position), PlanDistance(c, next->position)));
    // The outline runs previous, corner, added, next, so the old corner must take the end towards
    // previous; swapped, the two legs would cross. Both places are reckoned from the copy c,
    // because the corner has moved by the time the second is set.
    PlaceAt(corner, c, toPrevious, d);
    PlaceAt(added, c, toNext, d);
}
