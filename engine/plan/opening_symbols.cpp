/*
 * Draws doors, windows and wall accessories into the plan, and samples or draws elliptical arcs.
 * Each routine given a door, window or accessory first builds an OpeningSymbolFrame, which decides
 * whether there is enough to draw; plan points are then moved along and across the wall,
 * projected, rounded and painted. DrawDoor must run DrawDoorOpening first, because its mask would
 * cover the leaf of the style. Hinged doors go on from there to DrawDoorArc and Draw3DEllipse.
 */
#include "engine/plan/opening_symbols.h"

#include "engine/model/attachments.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/symbol_paths.h"
#include "engine/plan/view_steps.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kTopPlanView = 5149;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int16_t kPositiveSweepBit = 4;
// Accessories never stand less than this far out from their wall face.
constexpr float kMinimumAccessoryDepth = 6.0f;

// A view coordinate of a symbol: print-scaled while printing, rounded.
QPointF SymbolPoint(float x, float y, float printScaleX, float printScaleY)
{
    // Scaling comes before rounding; the other way round, the print scale would multiply the
    // rounding error.
    return QPointF(RoundViewCoordinate(x * printScaleX), RoundViewCoordinate(y * printScaleY));
}

// Projects a plan segment at height 0 as every symbol line is made.
QLineF SymbolLine(PlanPoint a, PlanPoint b)
{
    ViewPoint first;
    ViewPoint second;
    ProjectPlanLine(a.x, a.z, b.x, b.z, &first, &second);
    const float sx = gPrinting ? gHPrintScale : 1.0f;
    const float sy = gPrinting ? gVPrintScale : 1.0f;
    return QLineF(SymbolPoint(first.x, first.y, sx, sy), SymbolPoint(second.x, second.y, sx, sy));
}

// A line of zero length takes the corner through the same projection and rounding as a segment
// end, so shapes and segments sharing a plan point meet.
QPointF SymbolCorner(PlanPoint p) { return SymbolLine(p, p).p1(); }

// A symbol path under construction: separate segments or one closed shape.
class SymbolPath {
public:
    void Segment(PlanPoint a, PlanPoint b)
    {
        const QLineF line = SymbolLine(a, b);
        path_.moveTo(line.p1());
        path_.lineTo(line.p2());
    }
    void Shape(std::initializer_list<PlanPoint> corners)
    {
        bool first = true;
        for (PlanPoint corner : corners) {
            if (first)
                path_.moveTo(SymbolCorner(corner));
            else
                path_.lineTo(SymbolCorner(corner));
            first = false;
        }
        path_.closeSubpath();
    }
    QPainterPath& path() { return path_; }

    // Does nothing for an empty path, which is how door styles without marks pass through
    // HostDrawDoorOpening. Qt counts dash lengths and phase in pen widths.
    void Stroke(const QColor& color, const QList<qreal>& dashes = {}, qreal phase = 0.0) const
    {
        QPainter* painter = PlanPainter();
        if (!painter || path_.isEmpty())
            return;
        QPen pen = PlanPen(PlanLineStyle::kSolid, color);
        if (!dashes.isEmpty()) {
            pen.setDashPattern(dashes);
            pen.setDashOffset(phase);
        }
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path_);
    }
    void Fill(const QColor& color) const
    {
        QPainter* painter = PlanPainter();
        if (!painter || path_.isEmpty())
            return;
        // Without a pen the fill ends at the shape's own edge. The pen stays off afterwards, so
        // whatever draws next must set its own, as Stroke does.
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawPath(path_);
        painter->setBrush(Qt::NoBrush);
    }

private:
    QPainterPath path_;
};

// clearViewColor changes during a redraw: DrawObjectInPlanColor sets it to the plan colour of what
// sits in the current floor's walls and restores it afterwards. Read it while drawing; do not keep
// it across calls.
QColor PlanDrawingColor(const DocState& settings) { return PlanColorFromRGB(settings.clearViewColor); }

// The background of the plan, or white on paper.
QColor MaskColor(const DocState& settings)
{
    return gPrinting ? QColor(Qt::white) : PlanColorFromRGB(settings.planBackgroundColor);
}

enum class DoorMarks { kNone, kWallFaces, kAcross };

DoorMarks MarksOf(int16_t style)
{
    switch (style) {
    case kDoorwayStyle:
    case kArchedOpeningStyle:
    case kHalfArchedOpeningStyle: return DoorMarks::kWallFaces;
    case kSlidingDoorStyle:
    case kPocketDoorStyle:
    case kBiFoldDoorStyle: return DoorMarks::kNone;
    default: return DoorMarks::kAcross;
    }
}

// An angle brought into (-pi, pi].
float Folded(float angle) { return angle > static_cast<float>(M_PI) ? angle - kTwoPi : angle; }

// The cast drops the fraction toward zero: 2.5 gives 3, while -2.7 becomes -2.2 and gives -2.
int32_t WholeUnits(float value) { return static_cast<int32_t>(value + 0.5f); }

// A whole-unit offset: each component rounded as the platform rounds.
PlanPoint WholeOffset(PlanPoint p, float angle, float length)
{
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    return {p.x + static_cast<float>(WholeUnits(dx)), p.z + static_cast<float>(WholeUnits(dz))};
}
}  // namespace

// settings is assigned only after every check has passed, which lets valid() test that one
// pointer. The record is null for a null object, so testing r first protects the reads of object
// that follow.
OpeningSymbolFrame::OpeningSymbolFrame(Objex* object)
{
    const DocState* s = CurrentDocState();
    AttachmentRecord* r = object ? GetAttachmentRecord(object) : nullptr;
    if (!s || !r || !object->parent || !object->firstPoint || !object->firstPoint->next)
        return;
    settings = s;
    record = r;
    first = PlanPositionOf(object->firstPoint);
    second = PlanPositionOf(object->firstPoint->next);
    halfThickness = ConvertWorldToScreen(object->parent->penWidth, s, false) * 0.5f;
}

// Decides whether HostDrawDoorOpening adds the arc and leaf. A new style left out of both this
// list and MarksOf gets a dashed line across and no arc.
bool HasSwingArc(int16_t style)
{
    switch (style) {
    case kHingedDoorStyle:
    case kArchedDoorStyle:
    case kHalfArchedDoorStyle:
    case kGlassDoorStyle:
    case kHalfGlassDoorStyle:
    case kCustomDoorStyle: return true;
    default: return false;
    }
}

void DrawDoor(Objex* object, const RECT*, int32_t, const TransformPreview*)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid())
        return;
    DrawDoorOpening(object);
    switch (door.record->style) {
    case kSlidingDoorStyle: DrawSlidingDoor(object); break;
    case kGarageDoorStyle: DrawGarageDoor(object); break;
    case kPocketDoorStyle: DrawPocketDoor(object); break;
    case kBiFoldDoorStyle: DrawBiFoldDoor(object); break;
    // Hinged styles already have their arc and leaf from DrawDoorOpening.
    default: break;
    }
}

void HostDrawDoorOpening(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid())
        return;
    const RGBColor colorOnEntry = door.settings->clearViewColor;
    // A is the hinge end.
    const PlanPoint a = door.record->flipped ? door.first : door.second;
    const PlanPoint b = door.record->flipped ? door.second : door.first;
    float length = 0.0f;
    const float theta = DirectionFrom(a, b, &length);
    const float left = theta + kQuarterTurn;
    const float right = theta - kQuarterTurn;
    const int16_t style = door.record->style;

    // The mask reaches 3 beyond each wall face: a half thickness of 4 gives a band 14 across. It
    // is filled before the marks are stroked, since it would paint over them.
    const float reach = door.halfThickness + 3.0f;
    SymbolPath mask;
    mask.Shape({MovedBy(a, left, reach), MovedBy(b, left, reach), MovedBy(b, right, reach), MovedBy(a, right, reach)});
    mask.Fill(MaskColor(*door.settings));

    SymbolPath marks;
    switch (MarksOf(style)) {
    case DoorMarks::kWallFaces:
        marks.Segment(MovedBy(a, left, door.halfThickness), MovedBy(b, left, door.halfThickness));
        marks.Segment(MovedBy(a, right, door.halfThickness), MovedBy(b, right, door.halfThickness));
        break;
    case DoorMarks::kAcross: marks.Segment(a, b); break;
    case DoorMarks::kNone: break;
    }
    // With a pen 1 wide, the phase of 1 starts inside the first dash: 2 units drawn, 3 blank, then
    // full dashes of 3.
    marks.Stroke(PlanDrawingColor(*door.settings), {3.0, 3.0}, 1.0);

    if (HasSwingArc(style)) {
        // swingAngle is measured from the wall direction, and the swing end lies one door width
        // from the hinge.
        const PlanPoint s = MovedBy(a, theta + door.record->swingAngle, length);
        DrawDoorArc(WholeUnits(a.x), WholeUnits(a.z), b.x, b.z, WholeUnits(s.x), WholeUnits(s.z), theta, length,
                    door.record->swingCode, colorOnEntry);
    }
}

// Callers use this replaceable name, not the Host function it starts with, so that a replacement
// takes effect.
constinit Replaceable<void(Objex*)> DrawDoorOpening(&HostDrawDoorOpening);

// The arc takes its colour from the current settings, the leaf from the parameter. The two unnamed
// floats are not read; the wall direction arrives as wallAngle.
void HostDrawDoorArc(int32_t hingeX, int32_t hingeZ, float, float, int32_t swingX, int32_t swingZ, float wallAngle,
                     float width, int16_t verticalFlip, const RGBColor& color)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const PlanPoint a{static_cast<float>(hingeX), static_cast<float>(hingeZ)};
    const PlanPoint s{static_cast<float>(swingX), static_cast<float>(swingZ)};
    const float sigma = DirectionFrom(a, s);
    // The steps below bring the difference to 0 up to 360, or to -360 up to 0 without the bit. A
    // swing end 90 degrees on from the wall thus gives 90 with the bit and -270 without, which the
    // range test rejects.
    float sweep = (Folded(sigma) - Folded(wallAngle)) * kDegreesPerRadian;
    if (sweep < 0.0f)
        sweep += 360.0f;
    if (!(verticalFlip & kPositiveSweepBit))
        sweep -= 360.0f;
    // Rounded half up, so that exactly -180 falls outside like 180.5 does.
    const int32_t rounded = static_cast<int32_t>(std::floor(sweep + 0.5f));
    // 180 passes but -180 does not: adding the half gives 180.5, which floors to 180, and -179.5,
    // which floors to -180.
    if (!((rounded >= 3 && rounded <= 180) || (rounded >= -179 && rounded <= -3)))
        return;

    FloatRect box;
    // Taking 3 off each side shortens the radius: a hinge at 100 and a width of 36 give 67 to 133,
    // a radius of 33.
    box.floatLeft = std::trunc(a.x - width) + 3.0f;
    box.floatTop = std::trunc(a.z - width) + 3.0f;
    box.floatRight = std::trunc(a.x + width) - 3.0f;
    box.floatBottom = std::trunc(a.z + width) - 3.0f;
    int32_t count = 0;
    // Draw3DEllipse strokes in the current colour, so it is set first, and it stays set after this
    // function.
    SetPlanStrokeColor(PlanDrawingColor(*settings));
    Draw3DEllipse(&box, wallAngle * kDegreesPerRadian, sweep, kArcPlanePlan, 0.0f, nullptr, nullptr, nullptr, true,
                  &count, false, 90.0f);
    FlushPlanLines();

    SymbolPath leaf;
    leaf.Segment(WholeOffset(a, sigma, 5.0f), WholeOffset(a, sigma, width + 5.0f));
    leaf.Stroke(PlanColorFromRGB(color));
}

constinit Replaceable<void(int32_t, int32_t, float, float, int32_t, int32_t, float, float, int16_t,
    const RGBColor&)> DrawDoorArc(&HostDrawDoorArc);

void HostDrawSlidingDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid())
        return;
    // When flipped, A is the second point, the reverse of hinged and pocket doors. Swapping the
    // ends also turns theta round, so the panels change both end and wall face.
    const PlanPoint a = door.record->flipped ? door.second : door.first;
    const PlanPoint b = door.record->flipped ? door.first : door.second;
    float length = 0.0f;
    const float theta = DirectionFrom(a, b, &length);
    const float t = door.halfThickness;
    const QColor color = PlanDrawingColor(*door.settings);

    // For a length of 80 the panels cover 0 to 40 on one side and 20 to 60 on the other, leaving
    // the last 20 without a panel.
    const PlanPoint m = MovedBy(a, theta, length / 2.0f);
    SymbolPath first;
    first.Shape({a, m, MovedBy(m, theta + kQuarterTurn, t), MovedBy(a, theta + kQuarterTurn, t)});
    first.Stroke(color);

    const PlanPoint q1 = MovedBy(a, theta, length / 4.0f);
    const PlanPoint q2 = MovedBy(a, theta, length * 3.0f / 4.0f);
    SymbolPath second;
    second.Shape({q1, q2, MovedBy(q2, theta - kQuarterTurn, t), MovedBy(q1, theta - kQuarterTurn, t)});
    second.Stroke(color);
}

constinit Replaceable<void(Objex*)> DrawSlidingDoor(&HostDrawSlidingDoor);

void HostDrawGarageDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid())
        return;
    const PlanPoint a = door.first;
    const PlanPoint b = door.second;
    const float theta = DirectionFrom(a, b);
    const float side = door.record->flipped ? theta + kQuarterTurn : theta - kQuarterTurn;
    const float depth = door.record->height;
    const PlanPoint ad = MovedBy(a, side, depth);
    const PlanPoint bd = MovedBy(b, side, depth);
    // Three sides are added here; the fourth, between a and b, is the dashed line that
    // DrawDoorOpening strokes for this style.
    SymbolPath outline;
    outline.Segment(a, ad);
    outline.Segment(b, bd);
    outline.Segment(ad, bd);
    outline.Stroke(PlanDrawingColor(*door.settings), {18.0, 6.0}, 0.0);
}

constinit Replaceable<void(Objex*)> DrawGarageDoor(&HostDrawGarageDoor);

void HostDrawPocketDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid())
        return;
    const PlanPoint a = door.record->flipped ? door.first : door.second;
    const PlanPoint b = door.record->flipped ? door.second : door.first;
    float length = 0.0f;
    const float theta = DirectionFrom(a, b, &length);
    const float q = door.halfThickness / 2.0f;
    // Half a door width beyond A, inside the wall.
    const PlanPoint p = MovedBy(a, theta + static_cast<float>(M_PI), length / 2.0f);
    const PlanPoint m = MovedBy(a, theta, length / 2.0f);
    const float up = theta + kQuarterTurn;
    const float down = theta - kQuarterTurn;

    // The pocket lies beyond the opening, where the mask does not reach, and is stroked in the
    // mask colour. For a width of 32 it runs from 16 behind A up to A, and the leaf from A to 16
    // into the opening; neither has a line at A.
    SymbolPath pocket;
    pocket.Segment(MovedBy(p, up, q), MovedBy(p, down, q));
    pocket.Segment(MovedBy(p, up, q), MovedBy(a, up, q));
    pocket.Segment(MovedBy(p, down, q), MovedBy(a, down, q));
    pocket.Stroke(MaskColor(*door.settings));

    SymbolPath leaf;
    leaf.Segment(MovedBy(m, up, q), MovedBy(m, down, q));
    leaf.Segment(MovedBy(m, up, q), MovedBy(a, up, q));
    leaf.Segment(MovedBy(m, down, q), MovedBy(a, down, q));
    leaf.Stroke(PlanDrawingColor(*door.settings));
}

constinit Replaceable<void(Objex*)> DrawPocketDoor(&HostDrawPocketDoor);

void HostDrawBiFoldDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid())
        return;
    const PlanPoint a = door.first;
    float length = 0.0f;
    const float theta = DirectionFrom(a, door.second, &length);
    const float side = door.record->flipped ? theta + kQuarterTurn : theta - kQuarterTurn;
    // For a length of 50 the fold stands 20 along and 10 out and the leaf ends at 40, so both
    // halves are equally long and the last 10 stay open.
    const PlanPoint apex = MovedBy(MovedBy(a, theta, 0.4f * length), side, 0.2f * length);
    SymbolPath leaves;
    leaves.Segment(a, apex);
    leaves.Segment(apex, MovedBy(a, theta, 0.8f * length));
    leaves.Stroke(PlanDrawingColor(*door.settings));
}

constinit Replaceable<void(Objex*)> DrawBiFoldDoor(&HostDrawBiFoldDoor);

void HostDrawWindow(Objex* object, const RECT*, int32_t, const TransformPreview*)
{
    const OpeningSymbolFrame window(object);
    // In another view or in perspective the window gets neither mask nor frame, so the wall is
    // left as drawn.
    if (!window.valid() || GetCurrentView() != kTopPlanView || gPerspective)
        return;
    const PlanPoint a = window.second;
    const PlanPoint b = window.first;
    const float theta = DirectionFrom(a, b);
    const float margin = window.halfThickness + 4.0f;
    SymbolPath frame;
    frame.Shape({MovedBy(a, theta + kQuarterTurn, margin), MovedBy(b, theta + kQuarterTurn, margin),
                 MovedBy(b, theta - kQuarterTurn, margin), MovedBy(a, theta - kQuarterTurn, margin)});
    // The fill comes first because it would cover the inner part of the outline.
    frame.Fill(MaskColor(*window.settings));
    frame.Stroke(PlanDrawingColor(*window.settings));
}

constinit Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawWindow(&HostDrawWindow);

void HostDrawAccessory(Objex* object, const RECT*, int32_t, const TransformPreview*, int32_t)
{
    const OpeningSymbolFrame accessory(object);
    if (!accessory.valid() || !accessory.record->startPoint || !accessory.record->endPoint)
        return;
    // The side follows the record's wall points, not the accessory's own, so the order of the
    // accessory's points cannot move it to the other face.
    const float wall = DirectionFrom(PlanPositionOf(accessory.record->startPoint), PlanPositionOf(accessory.record->endPoint));
    const float side = accessory.record->flipped ? wall + kQuarterTurn : wall - kQuarterTurn;
    const PlanPoint f1 = MovedBy(accessory.first, side, accessory.halfThickness);
    const PlanPoint f2 = MovedBy(accessory.second, side, accessory.halfThickness);
    // For an accessory swingAngle is read as a length and converted like the wall thickness. A
    // result of 4 becomes 6, and 10 stays 10.
    const float depth = std::fmax(kMinimumAccessoryDepth,
                                  ConvertWorldToScreen(accessory.record->swingAngle, accessory.settings, false));
    const PlanPoint o1 = MovedBy(f1, side, depth);
    const PlanPoint o2 = MovedBy(f2, side, depth);

    const QPointF projectedO1 = SymbolCorner(o1);
    const QPointF projectedO2 = SymbolCorner(o2);
    QPainterPath path;
    // The path runs f1, o1, o2, f2, then to the middle of the outer edge and back to f1, which
    // forms the V and leaves the wall face without a line.
    path.moveTo(SymbolCorner(f1));
    path.lineTo(projectedO1);
    path.lineTo(projectedO2);
    path.lineTo(SymbolCorner(f2));
    // The middle of the outer edge, between the already projected corners.
    path.lineTo((projectedO1 + projectedO2) / 2.0);
    path.lineTo(SymbolCorner(f1));
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    // This is the current stroke colour, which DrawObjectInPlanColor makes red for a preview;
    // doors and windows read clearViewColor instead.
    painter->setPen(PlanPen(PlanLineStyle::kSolid, PlanStrokeColor()));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

constinit Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*,
    int32_t)> DrawAccessory(&HostDrawAccessory);

void DrawRecept(const Objex* owner, const FloatPoint* first, const FloatPoint* second)
{
    if (!owner || !first || !second)
        return;
    SymbolPath segment;
    segment.Segment({first->floatH, first->floatV}, {second->floatH, second->floatV});
    segment.Stroke(PlanStrokeColor());
}

constinit Replaceable<void(const FloatRect*, float, float, int16_t, float, Vector3*, Vector3*, Vector3*, bool,
                           int32_t*, bool, float)>
    Draw3DEllipse(&HostDraw3DEllipse);

void HostDraw3DEllipse(const FloatRect* bounds, float startAngle, float sweep, int16_t plane, float depth,
                       Vector3* positions, Vector3* inTangents, Vector3* outTangents, bool draw, int32_t* count,
                       bool dropLast, float increment)
{
    if (!bounds || !count)
        return;
    // A sweep of practically zero is drawn as one degree.
    if (std::fabs(sweep) < 0.00001f)
        sweep = 1.0f;
    // Drawn segments go through the plan's drawing, which may read the whole
    // object; points alone need no object.
    if (!draw) {
        // If no points can be made, *count keeps the caller's value, so it should be set before
        // the call.
        if (const std::optional<int32_t> made =
                TempArcPoints(bounds->floatLeft, bounds->floatTop, bounds->floatRight, bounds->floatBottom,
                              startAngle, sweep, depth, plane, increment, positions, inTangents, outTangents, dropLast))
            *count = *made;
        return;
    }
    Objex* arc = BuildTempArcGivenIncrement(bounds->floatLeft, bounds->floatTop, bounds->floatRight,
                                            bounds->floatBottom, startAngle, sweep, depth, plane, increment);
    if (!arc)
        return;
    *count = arc->pointCount - (dropLast ? 1 : 0);
    int32_t index = 0;
    auto keep = [&](const Poinz* point) {
        if (positions)
            positions[index] = point->position;
        if (inTangents)
            inTangents[index] = point->inTangent;
        if (outTangents)
            outTangents[index] = point->outTangent;
        ++index;
    };
    Poinz* point = arc->firstPoint;
    // The loop handles the start of each segment and stops on the last point, which is kept
    // separately. An arc of 5 points draws 4 segments and stores 5 points, or 4 with dropLast.
    for (; point && point->next; point = point->next) {
        keep(point);
        if (draw)
            DrawObjectSegment(arc, point, point->next, 0, nullptr);
    }
    if (point && !dropLast)
        keep(point);
    // The arc was built for this call alone, and keep has copied what the caller asked for, so it
    // is deleted here.
    DeleteObj(arc);
}
