#include "tools/terravel/terrain_tracking.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/polyline_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"
#include "tools/common/tool_selection.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain_edit_trackers.h"

namespace {

int PointCount(const Objex* object)
{
    int count = 0;
    for (const Poinz* point = object->firstPoint; point; point = point->next)
        ++count;
    return count;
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
    const int16_t tool = gCurTool;
    const bool curved = tool == kCurvedTopoTool;
    Objex* line = TrackGnrlPoly(h, v, x, y, z, stage, curved ? 1 : 0, curved ? gCloseSplineTool : gClosePolyTool, 1,
                                kTopoLineObj);
    if (stage != kTrackEnd || !line)
        return nullptr;
    line->type = kTopoLineObj;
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
    UpdateTopo();
    SendBuildPadsAndTopoToBack();
    SelectObj(line, kSelect, 0);
    return line;
}

void TerravelEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                           uint8_t unzoom)
{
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
    if (settings && settings->viewOrientation == 2 && gCurTool != kSlopeLotSectionTool && gCurTool != kSlopeLotTool)
        return;
    HostConstrainPoint(baseX, baseY, baseZ, x, y, z);
}

uint8_t gResetStdTool = 1;

void TerravelResetStandardTool(bool force)
{
    if (gResetStdTool || gPressResetsTool)
        HostResetStandardTool(force);
}

std::optional<std::string_view> TerravelUndoNameAfterTracking(int16_t code, bool hit, bool filletMade)
{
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
