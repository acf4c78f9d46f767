/*
 * Keeps selection tools from dragging the survey about by turning a move into a marquee.
 * PlotaraTrackObject asks the shared ChooseTracker what a press would do and overrides only the
 * translate and marquee answers; the rest goes to HostTrackObject. PlotaraUndoNameAfterTracking
 * then settles whether the finished run counts as an undo step.
 */
#include "tools/plotara/site_tracking.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/selection.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"

namespace {

constexpr int16_t kSelectionTools[] = {kArrowTool, 216, 3550};

bool IsSelectionTool(int16_t tool)
{
    for (int16_t selection : kSelectionTools) {
        if (tool == selection)
            return true;
    }
    return false;
}

}  // namespace

void PlotaraTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    const int16_t tool = gCurTool;
    if (gCurDocument && settings && IsSelectionTool(tool)) {
        // The decision is left to the shared chooser, so resize cases stay recognised exactly as
        // the host sees them.
        const Tracker chosen = ChooseTracker(tool, gClickInfo, *settings);
        if (chosen == Tracker::kTranslate || chosen == Tracker::kMarquee) {
            settings->documentDirty = 1;
            if (gCurDocument->itsLayers)
                SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
            // Runs the marquee even when the chooser answered translate, so pressing on the line
            // and dragging selects instead of moving it.
            RunTracker(Tracker::kMarquee, h, v, x, y, z, stage, tool);
            return;
        }
    }
    HostTrackObject(h, v, x, y, z, stage);
}

std::optional<std::string_view> PlotaraUndoNameAfterTracking(int16_t tool, bool hit, bool filletMade)
{
    // Only the arrow is exempt: the other two entries of kSelectionTools still get whatever name
    // the host gives.
    if (tool == kArrowTool)
        return std::nullopt;
    return HostUndoNameAfterTracking(tool, hit, filletMade);
}
