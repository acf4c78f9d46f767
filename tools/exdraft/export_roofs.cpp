/*
 * Draws four-point roofs and the ceiling symbols as polyline, line and arrow records. Frame reads
 * the four corners and derives ridge ends, centre, half span and directions; the roof and the hip
 * or gable ceiling shift the ridge ends first and then build lines, dimensions and arrows on them.
 * Barrel and beam work from their own points, while dome and slanted tray leave the inner shape to
 * the host's routines. Records written here directly wait for gExportASDXF, but several dimensions
 * and labels are issued without that test.
 */
#include "tools/exdraft/export_roofs.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/units.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/view_steps.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"
#include "tools/exdraft/export_points.h"
#include "tools/exdraft/export_text.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr float kHalfTurn = 3.1415927f;
constexpr float kSixthOfHalfTurn = 0.5235988f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int32_t kHippedCeiling = 187;

float Degrees(float radians) { return radians * kDegreesPerRadian; }

std::string RidgeLabel(const char* format, const Objex* object, float h, const DocState* settings)
{
    // penWidth serves as the rise per 12 of run: a value of 6 with a half span h of 120 gives 6 /
    // 12 * 120 = 60 plan units, which are converted to world units before they become text.
    std::string height;
    ConvertInchesToStr(ConvertScreenToWorld(object->penWidth / 12.0f * h, settings, false), &height);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, Localized(format).c_str(), height.c_str());
    return buffer;
}

void Dimension(PlanPoint a, PlanPoint b, uint8_t side, const char* suffix)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLine(a.x, a.z, b.x, b.z, a.x, a.z, b.x, b.z, side, 5.0f, 0, &reserved1, &reserved2, 0, 0, 5.0f, 0,
                      suffix);
}

// The frame of a four-point roof or ridged ceiling.
struct Frame {
    PlanPoint p[4];
    PlanPoint r1, r2, k;
    float h = 0.0f;
    float phi03 = 0.0f;
    float phi01 = 0.0f;

    bool Read(const Objex* object)
    {
        // When this fails the derived members are not computed, so callers return at once.
        if (!gCurDocument || !CurrentDocState() || !FirstPlanPoints(object, p, 4))
            return false;
        r1 = Midpoint(p[0], p[3]);
        r2 = Midpoint(p[1], p[2]);
        k = Midpoint(r1, r2);
        // With p[0] at (0, 0) and p[3] at (0, 240), run is 240 and h is 120, the plan distance
        // from the ridge line to either eave of a rectangular outline.
        float run = 0.0f;
        phi03 = DirectionFrom(p[0], p[3], &run);
        h = run / 2.0f;
        phi01 = DirectionFrom(p[0], p[1]);
        return true;
    }
};

// A slope arrow 80 long centred (h - 80) / 2 along the direction from a point.
void SlopeArrow(Objex* object, PlanPoint from, float angle, float h)
{
    // For h = 200 the arrow runs from 60 to 140, leaving 60 free at both ends. Below 80 start
    // turns negative and the arrow keeps its length: h = 40 gives -20 to 60.
    const float start = (h - 80.0f) / 2.0f;
    const PlanPoint s = MovedBy(from, angle, start);
    const PlanPoint e = MovedBy(from, angle, start + 80.0f);
    DrawCannedRoofSlopeArrow(object, s.x, s.z, e.x, e.z);
}

void LineRecord(PlanPoint a, PlanPoint b, int16_t penStyle)
{
    WritePointRecord(kVelmorLine, {a, b}, 0, 0, 1, 0.0f, penStyle, 0);
}
}  // namespace

void ExportDrawRoof(Objex* roof, const RECT*, int32_t, const TransformPreview*)
{
    Frame f;
    if (!f.Read(roof))
        return;
    const DocState* settings = CurrentDocState();
    if (gExportASDXF)
        gCurrentDXFXObject = roof;
    const std::string ridge = RidgeLabel(", RidgeHt=%s", roof, f.h, settings);
    const int32_t style = roof->textureID;
    const float e1 = f.phi01;
    const float e2 = f.phi01 + kHalfTurn;
    // The ridge ends start on the middles of edges 0-3 and 1-2. Moving one inward by h, half the
    // span, makes hip lines of 45 degrees on a rectangle; moving it outward gives a pointed end.
    // With corners (0, 0), (400, 0), (400, 200), (0, 200), h is 100 and style 1 moves r1 from (0,
    // 100) to (100, 100) and r2 from (400, 100) to (300, 100).
    switch (style) {
    case 1: f.r1 = MovedBy(f.r1, e1, f.h), f.r2 = MovedBy(f.r2, e2, f.h); break;
    case 3: f.r1 = MovedBy(f.r1, e1, f.h); break;
    case 4: f.r1 = MovedBy(f.r1, e2, f.h); break;
    case 5: f.r1 = MovedBy(f.r1, e2, f.h), f.r2 = MovedBy(f.r2, e2, f.h); break;
    case 6: f.r1 = MovedBy(f.r1, e2, f.h), f.r2 = MovedBy(f.r2, e1, f.h); break;
    default: break;
    }
    const PlanPoint *p = f.p, &r1 = f.r1, &r2 = f.r2;
    if (settings->showDimensions) {
        Dimension(p[0], p[1], 0, nullptr);
        Dimension(p[2], p[3], 0, nullptr);
        // Only styles 1 and 3 pull r1 inward, which leaves edge 0-3 as a straight eave with a
        // dimension of its own; the next test does the same for r2 and edge 1-2.
        if (style == 1 || style == 3)
            Dimension(p[0], p[3], 1, nullptr);
        if (style == 1 || style == 5)
            Dimension(p[1], p[2], 0, nullptr);
        Dimension(p[0], r1, 1, nullptr);
        Dimension(p[3], r1, 0, nullptr);
        Dimension(p[1], r2, 0, nullptr);
        Dimension(p[2], r2, 1, nullptr);
        Dimension(r1, r2, 1, ridge.c_str());
    }
    // A style outside 1 to 6 has had its dimensions by now but gets neither outline nor arrows.
    if (style < 1 || style > 6 || !gExportASDXF)
        return;
    std::vector<PlanPoint> outline;
    // One polyline has to cover every edge without a break, so some paths run over an edge twice,
    // such as p[1] to r2 and back in style 1. The default case is style 6, since the test above
    // has dropped the rest.
    switch (style) {
    case 1: outline = {p[0], p[1], p[2], p[3], p[0], r1, p[3], p[2], r2, p[1], r2, r1}; break;
    case 2: outline = {p[0], p[1], p[2], p[3], p[0], r1, r2}; break;
    case 3: outline = {p[0], p[1], p[2], p[3], p[0], r1, p[3], r1, r2, r1}; break;
    case 4: outline = {p[0], p[1], p[2], p[3], r1, p[0], r1, r2}; break;
    case 5: outline = {r1, p[0], p[1], p[2], p[3], r1, r2, p[1], r2, p[2]}; break;
    default: outline = {p[0], p[1], r2, p[2], p[3], r1, p[0], r1, r2}; break;
    }
    ClearDXFObjectList();
    // The points are appended one by one because CollectPoints takes a braced list, not a vector.
    for (const PlanPoint& point : outline)
        AppendPointToDXFObjectList(point.x, point.z);
    ExportASDXFObject(kVelmorPolyline, 0, 0, 0, 0.0f, kExportSolidPen, 0);
    gCurrentDXFXObject = roof;
    SlopeArrow(roof, f.k, f.phi03, f.h);
    SlopeArrow(roof, f.k, f.phi03 + kHalfTurn, f.h);
    // An end with r1 moved inward has a third slope of run h between r1 and edge 0-3, so the arrow
    // points from r1 back to that edge. The next test mirrors this at r2.
    if (style == 1 || style == 3)
        SlopeArrow(roof, r1, e2, f.h);
    if (style == 1 || style == 5)
        SlopeArrow(roof, r2, e1, f.h);
}

void ExportDrawHipGableCeiling(Objex* ceiling, const RECT*, int32_t, const TransformPreview*)
{
    Frame f;
    if (!f.Read(ceiling))
        return;
    const DocState* settings = CurrentDocState();
    const bool hipped = ceiling->subtype == kHippedCeiling;
    const std::string ridge = RidgeLabel("RidgeHt=%s", ceiling, f.h, settings);
    if (hipped) {
        // Both ridge ends move inward by h, as in roof style 1; any other subtype keeps them on
        // the end edges as a gable.
        f.r1 = MovedBy(f.r1, f.phi01, f.h);
        f.r2 = MovedBy(f.r2, f.phi01 + kHalfTurn, f.h);
    }
    const PlanPoint *p = f.p, &r1 = f.r1, &r2 = f.r2;
    if (gExportASDXF) {
        // Four edges, four lines from the corners to the ridge ends, and the ridge, each as its
        // own record. Only the first element names std::pair; the bare braces after it take their
        // type from that one.
        for (const auto& [a, b] : {std::pair{p[0], p[1]}, {p[2], p[3]}, {p[0], p[3]}, {p[1], p[2]}, {p[0], r1},
                                   {p[3], r1}, {p[1], r2}, {p[2], r2}, {r1, r2}})
            LineRecord(a, b, kExportSolidPen);
    }
    // Bit 0 of optionFlags suppresses the ridge dimension and with it the ridge height text.
    if (!(ceiling->optionFlags & 1))
        Dimension(r1, r2, 1, ridge.c_str());
    gCurrentDXFXObject = ceiling;
    SlopeArrow(ceiling, f.k, f.phi03, f.h);
    SlopeArrow(ceiling, f.k, f.phi03 + kHalfTurn, f.h);
    if (hipped) {
        SlopeArrow(ceiling, r1, f.phi01 + kHalfTurn, f.h);
        SlopeArrow(ceiling, r2, f.phi01, f.h);
    }
}

void ExportDrawCeilingBarrel(Objex* ceiling)
{
    PlanPoint p[4];
    if (!gCurDocument || !CurrentDocState() || !FirstPlanPoints(ceiling, p, 4))
        return;
    const bool alongFirst = ceiling->param5 == 0.0f;
    const PlanPoint across = alongFirst ? p[3] : p[1];
    const PlanPoint end = alongFirst ? p[1] : p[3];
    // e is half the way across, so adding it to both ends of edge p[0]-end gives the centre line.
    // With p[0] (0, 0), p[1] (300, 0), p[3] (0, 100) and param5 zero, the line runs from (0, 50)
    // to (300, 50).
    const PlanPoint e{(across.x - p[0].x) * 0.5f, (across.z - p[0].z) * 0.5f};
    if (gExportASDXF)
        LineRecord({p[0].x + e.x, p[0].z + e.z}, {end.x + e.x, end.z + e.z}, kExportDotPen);
    const PlanPoint anchor = MovedBy(Midpoint(p[0], p[2]), DirectionFrom(p[0], across), 8.0f);
    float degrees = Degrees(DirectionFrom(p[0], end));
    // Text that would read upside down is turned by half a turn: 180 degrees becomes 360. Exactly
    // 90 and 270 stay as they are.
    if (degrees > 90.0f && degrees < 270.0f)
        degrees += 180.0f;
    ExportDrawNormalText(Localized("Barrel Ceiling").c_str(), anchor.x, anchor.z, degrees);
}

void ExportDrawCeilingBeam(Objex* ceiling)
{
    const DocState* settings = CurrentDocState();
    PlanPoint p[2];
    if (!gCurDocument || !settings || !FirstPlanPoints(ceiling, p, 2) || !gExportASDXF)
        return;
    const float w = ConvertWorldToScreen(ceiling->param4, settings, false);
    const float theta = DirectionFrom(p[0], p[1]);
    // The beam's two long sides lie half its width to either side of the axis, and the last two
    // records close the ends.
    const PlanPoint a1 = MovedBy(p[0], theta + kQuarterTurn, w / 2.0f);
    const PlanPoint b1 = MovedBy(p[1], theta + kQuarterTurn, w / 2.0f);
    const PlanPoint a2 = MovedBy(p[0], theta + kQuarterTurn, -w / 2.0f);
    const PlanPoint b2 = MovedBy(p[1], theta + kQuarterTurn, -w / 2.0f);
    LineRecord(a1, b1, kExportDashed2Pen);
    LineRecord(a2, b2, kExportDashed2Pen);
    LineRecord(a1, a2, kExportDashed2Pen);
    LineRecord(b1, b2, kExportDashed2Pen);
    if (ceiling->param1 == 0.0f)
        return;
    // The direction mark in the beam's own pens.
    gCurrentDXFXObject = ceiling;
    // psi looks back along the beam, so the three strokes fan out from p[1] towards p[0]: two of
    // length w / 2 at 30 degrees to either side and one of length w straight along the axis.
    const float psi = DirectionFrom(p[1], p[0]);
    for (const PlanPoint& end : {MovedBy(p[1], psi + kSixthOfHalfTurn, w / 2.0f),
                                 MovedBy(p[1], psi - kSixthOfHalfTurn, w / 2.0f), MovedBy(p[1], psi, w)})
        DrawLine(p[1].x, 0.0f, p[1].z, end.x, 0.0f, end.z, 0, ceiling, ceiling->firstPoint, nullptr);
}

void ExportDrawCeilingDome(Objex* ceiling, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    PlanPoint p[4];
    if (!gCurDocument || !CurrentDocState() || !FirstPlanPoints(ceiling, p, 4))
        return;
    if (gExportASDXF)
        WritePointRecord(kVelmorPolyline, {p[0], p[1], p[2], p[3]}, 0, 0, 1, 0.0f, kExportDotPen, 0);
    // The plan's dome makes the inner curve a temporary 2D shape and draws
    // it through the object drawing, which collects it into one polyline;
    // its outline goes to the scratch painter of the walk.
    HostDrawCeilingDome(ceiling, dirty, flags, transform);
    // The host's routine works with a temporary shape, so the ceiling has to be made current again
    // for whatever is written next.
    gCurrentDXFXObject = ceiling;
}

void ExportDrawSlantedTrayCeiling(Objex* ceiling, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    // Every piece of the inner outline is its own line record in the
    // outline's pens (the 2D-shape drawing makes it current).
    gStoreDXFLine = 0;
    // gStoreDXFLine is still 0 after this call returns; ExportDrawDoorArc, which needs its pieces
    // collected, sets it to 1 itself.
    HostDrawSlantedTrayCeiling(ceiling, dirty, flags, transform);
    gCurrentDXFXObject = ceiling;
}
