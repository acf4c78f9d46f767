/*
 * Turns a mouse position into a plan point for the current tool. The position is converted to plan
 * coordinates, the tool's own constraints or else the host's are applied, and the object snap runs
 * last on the result. Angle constraints go either to the host or, while gSnapToPitch is set, to a
 * search for the nearest roof pitch. Clamping to the design area is a separate step, which some
 * tools widen in the plan.
 */
#include "tools/portano/tracking_points.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/units.h"
#include "engine/tracking/constraints.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tracking_context.h"
#include "tools/portano/component_trackers.h"

#include <array>
#include <cmath>
#include <numbers>

uint8_t gSnapToPitch;

namespace {
constexpr int32_t kLastPitch = 32000;  // the search gives up here
constexpr double kRun = 12.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr float kWideRange = 32000.0f;

// atan2(n, 12) in degrees for n = -1 to kLastPitch, at index n + 1: the
// bands of the search are made of these and nothing else, so a table search
// answers exactly what the step-by-step search does.
const std::array<double, kLastPitch + 2>& PitchAngles()
{
    // Built on the first call and kept for later ones. Index 0 holds n = -1, so that the band of
    // pitch 0 has a lower neighbour too.
    static const auto table = [] {
        std::array<double, kLastPitch + 2> angles{};
        for (int32_t n = -1; n <= kLastPitch; ++n)
            angles[static_cast<size_t>(n + 1)] = std::atan2(static_cast<double>(n), kRun) * kDegreesPerRadian;
        return angles;
    }();
    return table;
}

bool ShiftDown() { return (gTrackModifiers & kTrackShift) != 0; }

void GridOnly(const DocState* settings, float* x, float* z)
{
    // The height is a throwaway, and unlike Grid this does not test snapToGrid itself.
    float height = 0.0f;
    Snap3DPointToGrid(settings, x, &height, z);
}

void Grid(const DocState* settings, bool snap, float* x, float* y, float* z)
{
    if (snap && settings->snapToGrid)
        Snap3DPointToGrid(settings, x, y, z);
}

// A box dragged square when exactly one of Shift and the lock is on.
void SquareRule(uint8_t lock, float x, float* z)
{
    // Equal states cancel out: Shift with the lock on frees the box again.
    if ((lock != 0) == ShiftDown() || !gTrackingMouse)
        return;
    // The width decides and z gives way, keeping its side of the press. From a press at 0, 0 with
    // the pointer at 30, -12, z becomes -30.
    const float d = std::fabs(x - gDownX);
    *z = *z > gDownZ ? gDownZ + d : gDownZ - d;
}

bool IsGridOnlyTool(int16_t tool)
{
    return tool == kComponentInsertPointTool || tool == kComponentRemovePointTool || tool == 201 || (tool >= 203 && tool <= 212) ||
           (tool >= 214 && tool <= 216) || tool == 3550;
}

// The constraints of the tool's own tools; false for the host's tools.
bool ApplyComponentConstraints(int16_t tool, const DocState* settings, float* x, float* y, float* z, bool snap)
{
    const auto set = ComponentToolOf(tool);
    const bool cornerOrRotate = tool == kRotateTool || (tool >= kFilletTool && tool <= kChamferTool);
    // False hands the point to the host's constraints. True means the matter is settled here, even
    // where the point was left as it was.
    if (!set && !cornerOrRotate && !IsGridOnlyTool(tool))
        return false;
    // Tested after the ownership check, so the host's tools still return false. Corner and rotate
    // tools stop here with the point unconstrained.
    if (gSkipConstraints || gCurSnap == kSnapPerpendicular || cornerOrRotate)
        return true;
    if (!set) {
        Grid(settings, snap, x, y, z);
        return true;
    }
    switch (set->offset) {
    case kRectangleInSet:
        Grid(settings, snap, x, y, z);
        SquareRule(gLockRectTool, *x, z);
        break;
    case kOvalInSet:
        Grid(settings, snap, x, y, z);
        SquareRule(gLockOvalTool, *x, z);
        break;
    case kArcInSet:
        Grid(settings, snap, x, y, z);
        SquareRule(gLockArcTool, *x, z);
        break;
    case kLineInSet:
        Grid(settings, snap, x, y, z);
        // Shift, or a line begun as a perpendicular, leaves just the grid result.
        if (!ShiftDown() && !gPerpAtStart) {
            Grid(settings, snap, x, y, z);
            SnapCursorToAngleConstraint(gDownX, gDownZ, x, z, 1);
        }
        break;
    case kPolygonInSet:
    case kCurveInSet:
        // No grid step is taken here before the angle constraint, unlike for the line and the
        // multigon.
        SnapCursorToPolyAngleConstraint(gDownX, gDownZ, x, z, 0);
        break;
    case kMultigonInSet:
        Grid(settings, snap, x, y, z);
        if (!ShiftDown())
            SnapCursorToAngleConstraint(gDownX, gDownZ, x, z, 0);
        break;
    default:  // the circular arc: not even the grid
        break;
    }
    return true;
}

bool WidensPlanRange(int16_t tool)
{
    return tool == kArrowTool || tool == kRotateTool || (tool >= kFilletTool && tool <= kChamferTool);
}
}  // namespace

std::optional<double> PitchForFoldedAngle(double e)
{
    const auto& angles = PitchAngles();
    const auto g = [&](int32_t n) { return angles[static_cast<size_t>(n + 1)]; };
    // The border between two pitches is the middle of their angles, not of their rises.
    const auto upper = [&](int32_t n) { return g(n) + (g(n + 1) - g(n)) * 0.5; };
    // The bands' upper ends rise with n: the first band that reaches e is
    // the only one that can hold it.
    int32_t low = 0;
    int32_t high = kLastPitch;  // no band at or past the last
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        // An end that equals e belongs to the lower pitch. For 20 degrees, pitch 4 is 18.43 and
        // pitch 5 is 22.62, so the border is about 20.53 and the search settles on 4. The middle
        // stays below kLastPitch, so reading its upper neighbour stays inside the table.
        if (e <= upper(middle))
            high = middle;
        else
            low = middle + 1;
    }
    if (low >= kLastPitch)
        return std::nullopt;
    const double lower = g(low) - (g(low) - g(low - 1)) * 0.5;
    // The lower end is excluded, so each angle falls in one band at most.
    if (!(lower < e))
        return std::nullopt;
    return g(low);
}

void SnapCursorToPitchConstraint(float anchorX, float anchorZ, float* x, float* z, uint8_t refusal)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    if (!x || !z || !gTrackingMouse || (ShiftDown() && !refusal)) {
        if (x && z)
            GridOnly(settings, x, z);
        // Cleared so that no angle from an earlier drag stays in force.
        gTrackConstrainAngle = 0.0f;
        return;
    }
    const float d = GetLineLength(anchorX, anchorZ, *x, *z);
    const double e = DragDirection(anchorX, anchorZ, *x, *z, d);
    double angle = 0.0;
    if (e > 0.0) {
        // The mark tells how to unfold the result: 0 keeps it, 180 and 360 subtract it from the
        // mark, and 181 is a flag for the third quadrant, where 180 is added. A direction of 160
        // folds to 20, snaps to 18.43 and unfolds to 161.57; 200 unfolds to 198.43.
        double mark = 0.0;
        double folded = e;
        if (e < 90.0) {
            mark = 0.0;
        } else if (e < 180.0) {
            folded = 180.0 - e;
            mark = 180.0;
        } else if (e < 270.0) {
            folded = e - 180.0;
            mark = 181.0;
        } else {
            folded = 360.0 - e;
            mark = 360.0;
        }
        // Where no band fits, near the upright, the folded angle is kept, so a drag straight up
        // stays at 90 degrees.
        angle = PitchForFoldedAngle(folded).value_or(folded);
        if (mark == 181.0)
            angle += 180.0;
        else if (mark != 0.0)
            angle = mark - angle;
    }
    // Kept in radians, while the search works in degrees. It is set before the point is placed
    // along it.
    gTrackConstrainAngle = static_cast<float>(angle / kDegreesPerRadian);
    PlaceAlongConstrainedAngle(settings, anchorX, anchorZ, d, x, z);
}

void ComponentToolSnapCursorToAngleConstraint(float anchorX, float anchorZ, float* x, float* z, uint8_t force)
{
    if (!gCurDocument || !CurrentDocState())
        return;
    // The force argument has no effect on this path.
    if (gSnapToPitch) {
        SnapCursorToPitchConstraint(anchorX, anchorZ, x, z, 1);
        return;
    }
    HostSnapCursorToAngleConstraint(anchorX, anchorZ, x, z, force);
}

void ComponentToolSnapCursorToPolyAngleConstraint(float anchorX, float anchorZ, float* x, float* z, uint8_t force)
{
    if (!gCurDocument || !CurrentDocState())
        return;
    if (gSnapToPitch) {
        SnapCursorToPitchConstraint(anchorX, anchorZ, x, z, 0);
        return;
    }
    HostSnapCursorToPolyAngleConstraint(anchorX, anchorZ, x, z, force);
}

void ComponentToolEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                                uint8_t unzoom)
{
    const DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !x || !y || !z)
        return;
    ViewPointToPlan(point, x, y, z, unzoom);
    const int16_t tool = gCurTool;
    // Without a tool the point is converted and nothing more: no constraint and no object snap.
    if (tool == kNoTool)
        return;
    if (!ApplyComponentConstraints(tool, settings, x, y, z, snap != 0))
        ApplyHostConstraints(tool, x, y, z, snap, hit);
    SnapEvaluatedPoint(point, x, y, z, snap, hit, unzoom);
}

void ComponentToolConstrainPoint(float baseX, float baseY, float baseZ, float* x, float* y, float* z)
{
    DocState* settings = CurrentDocState();
    // A press that hit an object keeps the normal bounds, so the wider range does not apply to
    // dragging it.
    if (settings && settings->viewOrientation == 2 && WidensPlanRange(gCurTool) && !gClickInfo.hitObject) {
        // The wide bounds stand in for the design area during the host call alone; they must not
        // outlast it, since other code reads lotBounds as the plan extents.
        const ScopedGlobal<FloatRect> wide(settings->lotBounds,
                                           FloatRect{-kWideRange, -kWideRange, kWideRange, kWideRange});
        HostConstrainPoint(baseX, baseY, baseZ, x, y, z);
        return;
    }
    HostConstrainPoint(baseX, baseY, baseZ, x, y, z);
}
