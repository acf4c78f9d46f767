/*
 * Draws contour lines, building pads and slope arrows in the plan and turns them into terrain.
 * TerravelTrackObject receives each tracking stage and picks the tracker by gCurTool; the trackers
 * preview while the mouse moves and build objects at kTrackEnd. Finished lines go through
 * UpdateTopo, which regenerates the terrain, before pads and contour lines are sent to the back.
 * The evaluate and constrain functions adjust pointer positions for these tools, and the last two
 * decide on the return to the standard tool and the undo names. Tools that are not the terrain's
 * own go to the host's functions.
 */
#include "tools/terravel/terrain_tracking.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "tools/common/tool_selection.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain_edit_trackers.h"
#include "tools/terravel/terrain_panes.h"

#include <cmath>

namespace {

int PointCount(const Objex* object)
{
    int count = 0;
    for (const Poinz* point = object->firstPoint; point; point = point->next)
        ++count;
    return count;
}

constexpr float kSlopeArrowSnap = 15.0f;  // degrees
constexpr float kSlopeArrowBarb = 75.0f;
// In radians, 30 degrees to either side of the shaft.
constexpr float kSlopeArrowBarbAngle = 0.5235988f;
constexpr float kSlopeArrowBarHalf = 100.0f;

// Empties every path of the overlay; without a current draw engine it does nothing.
void EmptySlopeOverlay()
{
    if (QDVDynamicDrawEngine* engine = CurrentDynamicDrawEngine()) {
        engine->setActivePath(0);
        engine->removePointsFromAllPaths();
    }
}

void SlopeBandLine(float x1, float z1, float x2, float z2)
{
    DrawLine(x1, 0.0f, z1, x2, 0.0f, z2, 1, nullptr, nullptr, nullptr);
}

// The arrow from the start to the end with its head at the end and a cross
// bar through either end.
void DrawSlopeArrow(float startX, float startZ, float endX, float endZ)
{
    // Holds for all the lines below and is put back on return, so that they are drawn as a preview
    // and not as part of the design.
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
    SlopeBandLine(endX, endZ, startX, startZ);
    float length = 0.0f;
    // The angle runs from the head back to the start, so turning it by 30 degrees either way lays
    // the barbs along the shaft.
    const float back = GetLineLengthAndAngle(endX, endZ, startX, startZ, &length);
    for (const float turn : {kSlopeArrowBarbAngle, -kSlopeArrowBarbAngle}) {
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(back + turn, kSlopeArrowBarb, &dx, &dz);
        SlopeBandLine(endX, endZ, endX + dx, endZ + dz);
    }
    float dx = 0.0f, dz = 0.0f;
    // A quarter turn from the shaft. Using the offset with both signs centres each bar on its end:
    // 100 to either side, 200 in all.
    GetPointFromLengthAndAngle(back + 1.5707964f, kSlopeArrowBarHalf, &dx, &dz);
    SlopeBandLine(endX - dx, endZ - dz, endX + dx, endZ + dz);
    SlopeBandLine(startX - dx, startZ - dz, startX + dx, startZ + dz);
}

// Measures in the mouse's own coordinates, so zoom does not matter. A move of 3 across and 4 down
// is a distance of 5, which is a click only if gMouseModeLimit is greater than 5.
bool WasSlopeClick()
{
    const float dx = static_cast<float>(gEndMouse.x - gStartMouse.x);
    const float dy = static_cast<float>(gEndMouse.y - gStartMouse.y);
    return std::sqrt(dx * dx + dy * dy) < gMouseModeLimit;
}

// No contour line of the arrow meets the plot: the arrow is kept as a
// section object whose points carry the descent.
void BuildSlopeSection(Layer* layer, float endX, float endZ, float descent)
{
    // Both ends take the height of the press, so the section itself is level; the slope is carried
    // by the descent written to its points below.
    const Vector3 positions[2] = {{gDownX, gDownY, gDownZ}, {endX, gDownY, endZ}};
    const Vector3 zero[2] = {};
    Objex* section = BuildOpenPoly(positions, nullptr, zero, zero, nullptr, nullptr, 2, layer, true);
    if (!section)
        return;
    section->type = kSlopeLotSectionObj;
    section->planBits = kLandscapePlanBit;
    for (Poinz* point = section->firstPoint; point; point = point->next)
        point->startHeight = descent;
    gRenderHooks.RenderAllLayers();
    RenderLoop();
    UpdateTopo();
    EmptySlopeOverlay();
    Refresh();
}

}  // namespace

void TerravelTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    switch (gCurTool) {
    case kCurvedTopoTool:
    case kStraightTopoTool:
    case kBuildingPadTool:
        TrackTopo(h, v, x, y, z, stage);
        return;
    case kSlopeLotSectionTool:
        TrackTopoMultiSlope(h, v, x, y, z, stage);
        return;
    case kSlopeLotTool:
        return;
    case kRectangleTopoTool:
    case kOvalTopoTool:
    case kArcTopoTool:
    case kCircularArcTopoTool:
    case kMultigonTopoTool:
        TrackTopoShape(h, v, x, y, z, stage);
        return;
    default:
        HostTrackObject(h, v, x, y, z, stage);
        return;
    }
}

Objex* TrackTopo(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return nullptr;
    // Read once before the tracker runs, so the finished line is treated by the tool that drew it
    // even if gCurTool changes on the way.
    const int16_t tool = gCurTool;
    const bool curved = tool == kCurvedTopoTool;
    Objex* line = TrackGnrlPoly(h, v, x, y, z, stage, curved ? 1 : 0, curved ? gCloseSplineTool : gClosePolyTool, 1,
                                kTopoLineObj);
    if (stage != kTrackEnd || !line)
        return nullptr;
    line->type = kTopoLineObj;
    // A pad is closed whatever its number of points. Any other line keeps the state the tracker
    // gave it unless it has two points or fewer.
    if (tool == kBuildingPadTool) {
        line->closed = 1;
        line->subtype = kBuildingPadSubtype;
    } else if (PointCount(line) <= 2) {
        // Two points make no area to close.
        line->closed = 0;
    }
    // A topography line keeps its elevation in plan units.
    line->penWidth = ConvertWorldToScreen(settings->workingElevation, settings, false);
    line->planBits = kLandscapePlanBit;
    line->optionValue = 1;  // edited point by point
    settings->documentDirty = 1;
    // The type, elevation and plan must be set by now, since the terrain is regenerated from the
    // lines as they stand. The selection comes last, on the finished line.
    UpdateTopo();
    SendBuildPadsAndTopoToBack();
    SelectObj(line, kSelect, 0);
    return line;
}

void TrackTopoMultiSlope(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    (void)h;
    (void)v;
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings)
        return;
    // Each stage draws the arrow anew, so the previous one has to go first or every mouse move
    // would leave another arrow behind.
    EmptySlopeOverlay();
    const float descent = settings->slopeDescent;
    float endX = x;
    float endZ = z;
    if (!(gTrackModifiers & kTrackShift)) {
        float length = 0.0f;
        const float angle = GetLineLengthAndAngle(gDownX, gDownZ, x, z, &length);
        // Adding a half before the cut to a whole number rounds to the nearest step: 52 degrees
        // gives 3.97, so 3 steps or 45 degrees, while 53 gives 4.03, so 60. The length of the drag
        // is kept.
        const float snapped =
            static_cast<float>(static_cast<int>(RadiansToDegrees(angle) / kSlopeArrowSnap + 0.5f)) * kSlopeArrowSnap;
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(DegreesToRadians(snapped), length, &dx, &dz);
        endX = gDownX + dx;
        endZ = gDownZ + dz;
    }
    DrawSlopeArrow(gDownX, gDownZ, endX, endZ);
    if (stage != kTrackEnd)
        return;
    // Tested before anything is built: a click takes its arrow off the overlay, asks for the
    // standard tool and lets go of the mouse.
    if (WasSlopeClick()) {
        EmptySlopeOverlay();
        Refresh();
        ResetStandardTool(true);
        gMouseCaptured = 0;
        return;
    }
    Layer* layer = gCurDocument->itsCurLayer;
    if (!layer) {
        gMouseCaptured = 0;
        return;
    }
    settings->documentDirty = 1;
    // The two ends pass their own heights, gDownY and y, along with the descent. A false result
    // leads to the section object instead, so a real drag still leaves something in the design.
    if (BuildTopoLinesFromMultiSlopeObject(layer, gDownX, gDownZ, gDownY, endX, endZ, y, descent)) {
        UpdateTopo();
        SendBuildPadsAndTopoToBack();
        EmptySlopeOverlay();
        Refresh();
    } else {
        BuildSlopeSection(layer, endX, endZ, descent);
    }
    gMouseCaptured = 0;
}

void TerravelEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                           uint8_t unzoom)
{
    // The shape tools for topography are constrained as the shared shape tools they correspond to;
    // a tool without a counterpart keeps its own code.
    const int16_t constrainedAs = gCurTool == kBuildingPadTool ? kStraightTopoTool
                                                               : ShapeToolOfTopoTool(gCurTool).value_or(gCurTool);
    // The object snap may land on any object of the design, not only terrain.
    gSnapping = gCurSnap != 500;
    EvaluatePointConstrainedAs(constrainedAs, point, x, y, z, snap, hit, unzoom);
    gSnapping = false;
}

void TerravelConstrainPoint(float baseX, float baseY, float baseZ, float* x, float* y, float* z)
{
    const DocState* settings = CurrentDocState();
    // Returning here leaves x, y and z as they came in. In other views, or without settings, the
    // host's constraint applies to every tool.
    if (settings && settings->viewOrientation == 2 && gCurTool != kSlopeLotSectionTool && gCurTool != kSlopeLotTool)
        return;
    HostConstrainPoint(baseX, baseY, baseZ, x, y, z);
}

uint8_t gResetStdTool = 1;

void TerravelResetStandardTool(bool force)
{
    // The force argument does not override the preference: with both globals zero the call does
    // nothing.
    if (gResetStdTool || gPressResetsTool)
        HostResetStandardTool(force);
}

std::optional<std::string_view> TerravelUndoNameAfterTracking(int16_t code, bool hit, bool filletMade)
{
    // The names are literals, so the returned view stays valid. The curved and straight contour
    // tools are not listed here and get their names from the host.
    switch (code) {
    case kBuildingPadTool: return "Building Pad Tool";
    case 7651: return "Rectangle Topography Tool";
    case 7652: return "Oval Topography Tool";
    case 7653: return "Arc Topography Tool";
    case 7654: return "Circular Arc Topography Tool";
    case 7655: return "Multigon Topography Tool";
    default: return HostUndoNameAfterTracking(code, hit, filletMade);
    }
}
