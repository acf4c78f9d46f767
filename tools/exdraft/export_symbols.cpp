/*
 * Writes slope arrows, doors, windows, accessories, foundation parts, stairs and ducts into the
 * export's record stream. A typical routine checks the document and the object's points, derives
 * directions and offsets, and passes corner points to WritePointRecord. Swing doors take several
 * steps: ExportDrawDoorOpening leaves the door line in the gtmp globals, the arc routine adds its
 * points to the shared list, and the opening then writes that list as one record. Arrowheads
 * likewise follow on from the list, so the order of clearing, collecting and drawing matters.
 * Labels and dimensions often run even when gExportASDXF is off.
 */
#include "tools/exdraft/export_symbols.h"

#include "engine/model/attachments.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/readouts.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/opening_symbols.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/selection_handles.h"
#include "engine/plan/view_steps.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"
#include "tools/exdraft/export_points.h"
#include "tools/exdraft/export_text.h"

#include <cmath>
#include <cstdio>
#include <string>

// The door line of the opening being drawn, from hinge side to far side. ExportDrawDoorOpening
// sets these four before the arc is drawn, and ExportDrawDoorArc reads them to finish the swing
// record.
float gtmpStartX = 0.0f;
float gtmpStartZ = 0.0f;
float gtmpEndX = 0.0f;
float gtmpEndZ = 0.0f;

namespace {
constexpr float kThirtyDegrees = 0.5235988f;
constexpr float kFortyFiveDegrees = 0.7853982f;
constexpr float kHalfTurn = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kTopPlanView = 5149;
constexpr int16_t kImperialSystem = 3;
constexpr int16_t kPositiveSweepBit = 4;
constexpr float kMinimumAccessoryDepth = 6.0f;

float Degrees(float radians) { return radians * kDegreesPerRadian; }

std::string Readout(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return text;
}

// A localized format with up to two strings.
std::string Formatted(const char* format, const std::string& first, const std::string& second = {})
{
    char buffer[512];
    // A format with a single %s ignores the second string, as printf does with surplus arguments.
    // Results longer than 511 bytes are cut off.
    std::snprintf(buffer, sizeof buffer, Localized(format).c_str(), first.c_str(), second.c_str());
    return buffer;
}

// A dimension of the segment in the plan's layout, with its label.
void Dimension(PlanPoint a, PlanPoint b, float offset, float gap, uint8_t textOnly, const char* suffix)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, 1, offset, 0, &reserved1, &reserved2, 0, 0, gap,
                      textOnly, suffix);
}

void ArrowheadAt(const Objex* object, PlanPoint tip, PlanPoint from, int32_t style)
{
    DrawArrowhead(object, tip.x, tip.z, from.x, from.z, style);
}

// Adds a half and lets the cast cut towards zero: 2.4 gives 2 and 2.6 gives 3, while -2.6 gives
// -2.
int32_t WholeUnits(float value) { return static_cast<int32_t>(value + 0.5f); }

// Styles whose door line runs across the opening (the swing closes on it).
bool HasDoorLine(int16_t style)
{
    switch (style) {
    case kDoorwayStyle:
    case kArchedOpeningStyle:
    case kHalfArchedOpeningStyle:
    case kSlidingDoorStyle:
    case kPocketDoorStyle:
    case kBiFoldDoorStyle: return false;
    default: return true;
    }
}

// Brings an angle above half a turn into the negative range, so 270 degrees becomes -90. It takes
// off one full turn at most and leaves smaller angles alone.
float Folded(float angle) { return angle > kHalfTurn ? angle - kTwoPi : angle; }

// The two points of a slope arrow (tail, head), the angle from head to tail.
bool SlopePoints(const Objex* slope, PlanPoint* tail, PlanPoint* head, float* a, float* length)
{
    // On false none of the outputs has been written, so callers return before using them.
    PlanPoint p[2];
    if (!CurrentDocState() || !FirstPlanPoints(slope, p, 2))
        return false;
    *tail = p[0];
    *head = p[1];
    *a = DirectionFrom(*head, *tail, length);
    return true;
}

void LineOf(PlanPoint a, PlanPoint b)
{
    DrawLine(a.x, 0.0f, a.z, b.x, 0.0f, b.z, 0, nullptr, nullptr, nullptr);
}

// The two labels of the terrain arrows; the descent ends with the one-quarter
// sign, as text the file's code page holds.
void TerrainLabels(const Objex* slope, PlanPoint tail, PlanPoint head, float a, float length)
{
    // The angle a points from head to tail, so this step goes on past the tail, away from the
    // arrow.
    const PlanPoint elevation = MovedBy(tail, a, 15.0f);
    ExportDrawNormalText(Localized("Elevation=0").c_str(), elevation.x, elevation.z, Degrees(a + kQuarterTurn));
    char value[64];
    std::snprintf(value, sizeof value, "%0.0f", static_cast<double>(slope->firstPoint->startHeight));
    const std::string descent = Localized("Descent: ") + value + "\u00bc";
    // Half the length back from the head is the middle of the shaft, and the second move sets the
    // text 15 to the side. The text angle runs from tail to head, opposite to a.
    const PlanPoint at = MovedBy(MovedBy(head, a, length * 0.5f), a - kQuarterTurn, 15.0f);
    ExportLabel(descent.c_str(), at.x, at.z, Degrees(DirectionFrom(tail, head)));
}
}  // namespace

// ---- slope arrows and handles ----

void ExportDrawTopoSlopeDirectionArrow(Objex* slope)
{
    PlanPoint tail, head;
    float a = 0.0f, length = 0.0f;
    if (!SlopePoints(slope, &tail, &head, &a, &length))
        return;
    // A bar 400 long across the tail, centred on it.
    const PlanPoint base1 = MovedBy(tail, a + kQuarterTurn, -200.0f);
    const PlanPoint base2 = MovedBy(tail, a + kQuarterTurn, 200.0f);
    LineOf(head, tail);
    // Since a points back along the shaft, adding and subtracting 30 degrees puts the two barbs
    // behind the head on either side.
    LineOf(head, MovedBy(head, a + kThirtyDegrees, 150.0f));
    LineOf(head, MovedBy(head, a - kThirtyDegrees, 150.0f));
    LineOf(base1, base2);
    // While exporting, the arrow is also written as one dashed polyline with shorter barbs at 45
    // degrees. It returns to the tail after the bar and to the head between the barbs, so a single
    // unbroken path covers all strokes.
    if (gExportASDXF)
        WritePointRecord(kVelmorPolyline,
                         {base1, base2, tail, head, MovedBy(head, a + kFortyFiveDegrees, 100.0f), head,
                          MovedBy(head, a - kFortyFiveDegrees, 100.0f)},
                         0, 0, 0, 0.0f, kExportDashedX2Pen, 0);
    TerrainLabels(slope, tail, head, a, length);
}

void ExportDrawTopoMultiSlopeDirectionArrow(Objex* slope)
{
    const DocState* settings = CurrentDocState();
    PlanPoint tail, head;
    float a = 0.0f, length = 0.0f;
    if (!gCurDocument || !settings || !SlopePoints(slope, &tail, &head, &a, &length))
        return;
    const PlanPoint base1 = MovedBy(tail, a + kQuarterTurn, -200.0f);
    const PlanPoint base2 = MovedBy(tail, a + kQuarterTurn, 200.0f);
    // The second bar, 200 long and centred on the head, is what sets this arrow apart from the
    // single-slope one; its barbs are also half as long, 75 instead of 150.
    const PlanPoint cross1 = MovedBy(head, a + kQuarterTurn, -100.0f);
    const PlanPoint cross2 = MovedBy(head, a + kQuarterTurn, 100.0f);
    LineOf(head, tail);
    LineOf(head, MovedBy(head, a + kThirtyDegrees, 75.0f));
    LineOf(head, MovedBy(head, a - kThirtyDegrees, 75.0f));
    LineOf(cross2, cross1);
    LineOf(base1, base2);
    // The path passes through the head three times: before the crossbar, after it, and between the
    // two barbs.
    if (gExportASDXF)
        WritePointRecord(kVelmorPolyline,
                         {base1, base2, tail, head, cross1, cross2, head,
                          MovedBy(head, a + kFortyFiveDegrees, 100.0f), head,
                          MovedBy(head, a - kFortyFiveDegrees, 100.0f)},
                         0, 0, 0, 0.0f, kExportDashedX2Pen, 0);
    TerrainLabels(slope, tail, head, a, length);
    if (settings->showDimensions)
        Dimension(tail, head, 5.0f, 5.0f, 1, nullptr);
}

void ExportDrawFoundationSlope(Objex* slope)
{
    PlanPoint tail, head;
    float a = 0.0f, length = 0.0f;
    if (!SlopePoints(slope, &tail, &head, &a, &length))
        return;
    // Tail to head, out along one barb, back to the head and out along the other. Only this record
    // depends on the export flag; the label below is issued either way.
    if (gExportASDXF)
        WritePointRecord(kVelmorPolyline,
                         {tail, head, MovedBy(head, a + kThirtyDegrees, 50.0f), head,
                          MovedBy(head, a - kThirtyDegrees, 50.0f)},
                         0, 0, 0, 0.0f, kExportSolidPen, 0);
    const PlanPoint label = MovedBy(MovedBy(head, a, length * 0.5f), a - kQuarterTurn, 15.0f);
    ExportDrawNormalText(Localized("Slope").c_str(), label.x, label.z, Degrees(DirectionFrom(tail, head)));
}

// Left empty so that plotting a handle adds nothing to the stream.
void ExportPlotHandle(void*, float, float, float) {}

// Nothing is drawn; the state is only kept on the point, and a null point is ignored.
void ExportDrawKeyEntryPointHandle(Poinz* point, int16_t state)
{
    if (point)
        point->pointSpareShort = state;
}

// ---- doors and windows ----

void ExportDrawDoorOpening(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid() || !gExportASDXF)
        return;
    // s is the hinge, the centre of the swing, and e the far side of the opening.
    // ExportDrawSlidingDoor chooses its ends the other way round for the same flag.
    const PlanPoint s = door.record->flipped ? door.first : door.second;
    const PlanPoint e = door.record->flipped ? door.second : door.first;
    float length = 0.0f;
    const float theta = DirectionFrom(s, e, &length);
    const int32_t srx = WholeUnits(s.x);
    const int32_t srz = WholeUnits(s.z);
    const int16_t style = door.record->style;
    // The mask reaches 3 beyond each wall face, so the wall's own lines fall within it.
    const float reach = door.halfThickness + 3.0f;

    gCurrentDXFXObject = object;
    WritePointRecord(kVelmorPolyline,
                     {MovedBy(s, theta + kQuarterTurn, reach), MovedBy(e, theta + kQuarterTurn, reach),
                      MovedBy(e, theta - kQuarterTurn, reach), MovedBy(s, theta - kQuarterTurn, reach)},
                     0, ExportWhiteWord(), 1, 0.0f, kExportSolidPen, 0);
    if (HasDoorLine(style)) {
        // This must come before DrawDoorArc, because the arc routine closes the swing with these
        // values.
        gtmpStartX = s.x;
        gtmpStartZ = s.z;
        gtmpEndX = e.x;
        gtmpEndZ = e.z;
    }
    if (HasSwingArc(style)) {
        float ox = 0.0f, oz = 0.0f;
        // Finds the end of the open leaf as an offset from the hinge. The sum is cut to a whole
        // number: ox = 35.7 with srx = 100 gives 35 + 0.5 + 100 = 135.5, hence 135.
        GetPointFromLengthAndAngle(theta + door.record->swingAngle, length, &ox, &oz);
        const auto wx = static_cast<int32_t>(std::trunc(std::trunc(ox) + 0.5f + static_cast<float>(srx)));
        const auto wz = static_cast<int32_t>(std::trunc(std::trunc(oz) + 0.5f + static_cast<float>(srz)));
        gCurrentDXFXObject = object;
        DrawDoorArc(srx, srz, e.x, e.z, wx, wz, theta, length, door.record->swingCode,
                    door.settings->clearViewColor);
        // The opening is set as the current object on both sides of the arc call, so the swing
        // record below is written for it.
        gCurrentDXFXObject = object;
    }
    // The list is deliberately not emptied here: the points that the swing has added to it are
    // what this record carries.
    ExportASDXFObject(kVelmorPolyline, 0, ExportWhiteWord(), 0, 0.0f, kExportSolidPen, 0);
}

void ExportDrawDoorArc(int32_t hingeX, int32_t hingeZ, float, float, int32_t swingX, int32_t swingZ,
                       float wallAngle, float width, int16_t swingFlags, const RGBColor&)
{
    if (!CurrentDocState() || !gExportASDXF)
        return;
    const PlanPoint c{static_cast<float>(hingeX), static_cast<float>(hingeZ)};
    const PlanPoint w{static_cast<float>(swingX), static_cast<float>(swingZ)};
    const float thetaW = DirectionFrom(c, w);
    // The difference is brought to 0 to 360 degrees first, and without the positive bit the sweep
    // goes the other way round. With the wall at 0 and the leaf at 270 degrees, folding gives -90,
    // then 270; with the bit clear it ends as -90.
    float sweep = (Folded(thetaW) - Folded(wallAngle)) * kDegreesPerRadian;
    if (sweep < 0.0f)
        sweep += 360.0f;
    if (!(swingFlags & kPositiveSweepBit))
        sweep -= 360.0f;
    const auto rounded = static_cast<int32_t>(std::floor(sweep + 0.5f));
    // Sweeps past half a turn and nearly closed leaves of 2 degrees or less add no points at all.
    // A wall at 0 and a leaf at 90 degrees with the bit clear give -270 and stop here.
    if (rounded < -179 || rounded > 180 || std::abs(rounded) <= 2)
        return;
    FloatRect box;
    // The arc's box lies 3 inside the door width on each side: a hinge at x = 100 and width 36
    // give 67 to 133, a radius of 33.
    box.floatLeft = std::trunc(c.x - width) + 3.0f;
    box.floatTop = std::trunc(c.z - width) + 3.0f;
    box.floatRight = std::trunc(c.x + width) - 3.0f;
    box.floatBottom = std::trunc(c.z + width) - 3.0f;
    float startAngle = wallAngle * kDegreesPerRadian;
    if (startAngle < 0.0f)
        startAngle += 360.0f;
    float ox = 0.0f, oz = 0.0f;
    // The leaf is drawn 5 longer than the door width, so it reaches past the arc.
    GetPointFromLengthAndAngle(thetaW, width + 5.0f, &ox, &oz);
    const PlanPoint leafEnd{c.x + static_cast<float>(WholeUnits(ox)), c.z + static_cast<float>(WholeUnits(oz))};

    // The arc's pieces join the swing record; the door line and the open
    // leaf close it.
    Objex* door = gCurrentDXFXObject;
    // With the flag at 1 the arc's pieces are collected into the point list instead of each
    // becoming a line record, as happens with 0 in ExportDrawSlantedTrayCeiling.
    gStoreDXFLine = 1;
    int32_t count = 0;
    Draw3DEllipse(&box, startAngle, sweep, kArcPlanePlan, 0.0f, nullptr, nullptr, nullptr, true, &count, false,
                  90.0f);
    // The order draws the shape: from the far side of the opening back to the hinge is the door
    // line, and from the hinge to leafEnd is the open leaf.
    CollectPoints({{gtmpEndX, gtmpEndZ}, {gtmpStartX, gtmpStartZ}, leafEnd});
    // Puts back the object that was current before the ellipse was drawn.
    gCurrentDXFXObject = door;
}

void ExportDrawSlidingDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid() || !gExportASDXF)
        return;
    const PlanPoint s = door.record->flipped ? door.second : door.first;
    const PlanPoint e = door.record->flipped ? door.first : door.second;
    float length = 0.0f;
    const float theta = DirectionFrom(s, e, &length);
    const float h = door.halfThickness;
    // The first panel covers the half of the opening next to s and lies on one side of the centre
    // line.
    const PlanPoint m = MovedBy(s, theta, length / 2.0f);
    WritePointRecord(kVelmorPolyline,
                     {MovedBy(m, theta + kQuarterTurn, h), m, s, MovedBy(s, theta + kQuarterTurn, h)}, 0,
                     ExportWhiteWord(), 1, 0.0f, kExportSolidPen, 1);
    // The second panel lies on the other side and spans the middle half. In an opening of 80 the
    // panels run from 0 to 40 and from 20 to 60, overlapping by a quarter of the width.
    const PlanPoint q1 = MovedBy(s, theta, length / 4.0f);
    const PlanPoint q3 = MovedBy(s, theta, length * 3.0f / 4.0f);
    WritePointRecord(kVelmorPolyline,
                     {MovedBy(q1, theta - kQuarterTurn, h), q1, q3, MovedBy(q3, theta - kQuarterTurn, h)}, 0, 0, 1,
                     0.0f, kExportSolidPen, 0);
}

void ExportDrawGarageDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid() || !gExportASDXF)
        return;
    const float theta = DirectionFrom(door.first, door.second);
    // flipped decides on which side of the wall the raised door is shown. The outline reaches out
    // by the door's height, the plan space it takes up when it lies open overhead.
    const float side = door.record->flipped ? theta + kQuarterTurn : theta - kQuarterTurn;
    WritePointRecord(kVelmorPolyline,
                     {door.first, MovedBy(door.first, side, door.record->height),
                      MovedBy(door.second, side, door.record->height), door.second},
                     0, 0, 1, 0.0f, kExportDotPen, 0);
}

void ExportDrawPocketDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid() || !gExportASDXF)
        return;
    const PlanPoint s = door.record->flipped ? door.first : door.second;
    const PlanPoint e = door.record->flipped ? door.second : door.first;
    float length = 0.0f;
    const float theta = DirectionFrom(s, e, &length);
    const float q = door.halfThickness / 2.0f;
    // The panel is shown half open: it is as long as the opening but centred on s, so for a length
    // of 80 it runs from -40 inside the wall to 40 in the opening. Its thickness is half that of
    // the wall.
    const PlanPoint n = MovedBy(s, theta, -length / 2.0f);
    const PlanPoint m = MovedBy(s, theta, length / 2.0f);
    const float up = theta + kQuarterTurn;
    WritePointRecord(kVelmorPolyline, {MovedBy(n, up, q), MovedBy(n, up, -q), MovedBy(m, up, -q), MovedBy(m, up, q)},
                     0, 0, 1, 0.0f, kExportSolidPen, 0);
}

void ExportDrawBiFoldDoor(Objex* object)
{
    const OpeningSymbolFrame door(object);
    if (!door.valid() || !gExportASDXF)
        return;
    float length = 0.0f;
    const float theta = DirectionFrom(door.first, door.second, &length);
    const float side = door.record->flipped ? theta + kQuarterTurn : theta - kQuarterTurn;
    // The two leaves meet at g and are equally long. For an opening of 100 the points are at 0,
    // then 40 along and 20 out, then 80 along, which leaves the last fifth open.
    const PlanPoint g = MovedBy(MovedBy(door.first, theta, 0.4f * length), side, 0.2f * length);
    WritePointRecord(kVelmorPolyline, {door.first, g, MovedBy(door.first, theta, 0.8f * length)}, 0, 0, 0, 0.0f,
                     kExportSolidPen, 0);
}

void ExportDrawWindow(Objex* object, const RECT*, int32_t, const TransformPreview*)
{
    const OpeningSymbolFrame window(object);
    // The record belongs to the flat plan alone, so any other view or a perspective one writes
    // nothing.
    if (!window.valid() || !gExportASDXF || GetCurrentView() != kTopPlanView || gPerspective)
        return;
    const PlanPoint p0 = window.second;
    const PlanPoint p1 = window.first;
    const float theta = DirectionFrom(p0, p1);
    // The white mask reaches 4 beyond each wall face, one more than the door's.
    const float w = window.halfThickness + 4.0f;
    gCurrentDXFXObject = object;
    WritePointRecord(kVelmorPolyline,
                     {MovedBy(p0, theta + kQuarterTurn, w), MovedBy(p1, theta + kQuarterTurn, w),
                      MovedBy(p1, theta - kQuarterTurn, w), MovedBy(p0, theta - kQuarterTurn, w)},
                     0, ExportWhiteWord(), 1, 0.0f, kExportSolidPen, 0);
}

// ---- accessories, foundations, stairs and ducts ----

void ExportDrawAccessory(Objex* object, const RECT*, int32_t, const TransformPreview*, int32_t)
{
    const OpeningSymbolFrame accessory(object);
    if (!accessory.valid() || !gExportASDXF || !accessory.record->startPoint || !accessory.record->endPoint)
        return;
    // The side is taken from the wall's own start and end points, which is why both must be
    // present, and not from the order of the accessory's two edges.
    const float wall =
        DirectionFrom(PlanPositionOf(accessory.record->startPoint), PlanPositionOf(accessory.record->endPoint));
    const float side = accessory.record->flipped ? wall + kQuarterTurn : wall - kQuarterTurn;
    // First out to the wall face, then by the depth, so the symbol starts at the surface of the
    // wall and not on its centre line.
    const PlanPoint f0 = MovedBy(accessory.first, side, accessory.halfThickness);
    const PlanPoint f1 = MovedBy(accessory.second, side, accessory.halfThickness);
    // The depth lives in the record's swing field.
    const float depth = std::fmax(kMinimumAccessoryDepth,
                                  ConvertWorldToScreen(accessory.record->swingAngle, accessory.settings, false));
    const PlanPoint a = MovedBy(f0, side, depth);
    const PlanPoint b = MovedBy(f1, side, depth);
    gCurrentDXFXObject = object;
    // After the rectangle's corners the fifth point leads from f1 to the middle of the outer edge,
    // adding a slanted stroke within the outline.
    WritePointRecord(kVelmorPolyline, {f0, a, b, f1, Midpoint(a, b)}, 0, ExportWhiteWord(), 1, 0.0f,
                     kExportSolidPen, 0);
}

namespace {
// The closed band of half-width `half` around a segment: A, B, D, C.
void WriteBand(PlanPoint p0, PlanPoint p1, float half, int16_t penStyle)
{
    const float theta = DirectionFrom(p0, p1);
    // The second side is listed from p1 back to p0; in the same direction as the first, the
    // outline would cross itself.
    WritePointRecord(kVelmorPolyline,
                     {MovedBy(p0, theta + kQuarterTurn, half), MovedBy(p1, theta + kQuarterTurn, half),
                      MovedBy(p1, theta + kQuarterTurn, -half), MovedBy(p0, theta + kQuarterTurn, -half)},
                     0, 0, 1, 0.0f, penStyle, 0);
}
}  // namespace

void ExportDrawFoundationBeam(Objex* beam)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p[2];
    if (!gCurDocument || !settings || !FirstPlanPoints(beam, p, 2))
        return;
    if (gExportASDXF)
        WriteBand(p[0], p[1], ConvertWorldToScreen(beam->param4, settings, false) * 0.5f, kExportDashedX2Pen);
    // The band has been written by now; this setting governs only the dimension and its width and
    // depth text.
    if (!settings->showDimensions)
        return;
    const std::string label = Formatted("L, %s W, %s D", Readout(beam->param4), Readout(beam->param3));
    Dimension(p[0], p[1], -9.0f, 0.0f, 0, label.c_str());
}

void ExportDrawFoundationTensionCable(Objex* cable)
{
    PlanPoint p[2];
    if (!gCurDocument || !CurrentDocState() || !FirstPlanPoints(cable, p, 2) || !gExportASDXF)
        return;
    const float theta = DirectionFrom(p[0], p[1]);
    // A bar 10 long across p[0] and then the cable itself are left in the list without a record
    // being written here. The arrowhead call has to follow directly, as it carries on from these
    // points.
    ClearDXFObjectList();
    CollectPoints({MovedBy(p[0], theta + kQuarterTurn, 5.0f), MovedBy(p[0], theta + kQuarterTurn, -5.0f), p[0], p[1]});
    ArrowheadAt(cable, p[1], p[0], kArrowheadHollow);
}

void ExportDrawFoundationPier(Objex* pier)
{
    FloatRect square;
    // SquareUpPier both checks the pier and supplies the square that bounds the circle.
    if (!gCurDocument || !SquareUpPier(pier, &square))
        return;
    const float left = square.floatLeft, top = square.floatTop, right = square.floatRight;
    const float bottom = square.floatBottom;
    if (gExportASDXF) {
        gCurrentDXFXObject = pier;
        ExportASDXFOval(left, top, right, bottom);
    }
    // The diameter text stands 33 to the right of the circle at half its height, and is issued
    // even when no circle is written.
    ExportDrawNormalText(Formatted("%s DIA", Readout(pier->param1)).c_str(), right + 33.0f, (top + bottom) * 0.5f,
                         0.0f);
}

void ExportDrawStaircase(Objex* stair)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p[2];
    // With dimensions switched off the whole symbol is skipped, direction arrow included.
    if (!gCurDocument || !settings || !settings->showDimensions || !FirstPlanPoints(stair, p, 2))
        return;
    // phi points from the stair's direction point to p[0] and on out of the stair. Positive
    // distances below therefore lie in front of the first step and negative ones on the stair: the
    // width text stands at 10, the count at 27 and "Up" at -20.25.
    const float phi = DirectionFrom(StairDirectionPoint(stair, settings), p[0]);
    const float degrees = Degrees(phi + kQuarterTurn);
    const PlanPoint width = MovedBy(p[0], phi, 10.0f);
    ExportDrawNormalText(Formatted("%sW", Readout(stair->param1)).c_str(), width.x, width.z, degrees);
    char count[512];
    // The cast to long matches the %ld in the format.
    std::snprintf(count, sizeof count, Localized("%ldR x %sT").c_str(),
                  static_cast<long>(StairRiserCount(stair->param5, stair->param2)), Readout(stair->param3).c_str());
    const PlanPoint counted = MovedBy(p[0], phi, 27.0f);
    ExportDrawNormalText(count, counted.x, counted.z, degrees);
    const PlanPoint up = MovedBy(p[0], phi, -0.75f * 27.0f);
    ExportDrawNormalText(Localized("Up").c_str(), up.x, up.z, degrees);
    if (!gExportASDXF)
        return;
    gCurrentDXFXObject = stair;
    const PlanPoint nearEnd = MovedBy(p[0], phi, -27.0f);
    const PlanPoint farEnd = MovedBy(p[0], phi, -54.0f);
    ExportASDXF2PointPolyLine(nearEnd.x, nearEnd.z, farEnd.x, farEnd.z);
    // The shaft already has its own record, so the list is emptied to keep other points out of the
    // arrowhead.
    ClearDXFObjectList();
    ArrowheadAt(stair, MovedBy(p[0], phi, -60.0f), MovedBy(p[0], phi, -30.0f), kArrowheadFilled);
}

void ExportDrawHVACDuct(Objex* duct)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p[2];
    if (!gCurDocument || !settings || !FirstPlanPoints(duct, p, 2))
        return;
    const float theta = DirectionFrom(p[0], p[1]);
    if (gExportASDXF) {
        WriteBand(p[0], p[1], ConvertWorldToScreen(duct->param3, settings, false) * 0.5f, kExportDashedX2Pen);
        const float arrow = settings->unitSystem == kImperialSystem ? 25.0f : 55.0f;
        // Steps back from the end of the duct to give the arrowhead a short shaft: 25 / 1.5 is
        // about 16.7 in the imperial system, 55 / 1.5 about 36.7 otherwise.
        const PlanPoint q = MovedBy(p[1], theta, -arrow / 1.5f);
        // Emptying the list keeps the band's corners out of the arrow, which consists of q, the
        // end point and the open head.
        ClearDXFObjectList();
        CollectPoints({q, p[1]});
        ArrowheadAt(duct, p[1], q, kArrowheadOpen);
    }
    if (!settings->showDimensions)
        return;
    const PlanPoint middle = Midpoint(p[0], p[1]);
    // The size reads param3 by param4, centred on the duct and turned along it.
    ExportDrawNormalText((Readout(duct->param3) + "x" + Readout(duct->param4)).c_str(), middle.x, middle.z,
                         Degrees(theta));
    Dimension(p[0], p[1], duct->param3 + 5.0f, 0.0f, 0, nullptr);
}
