// Plan-view commands: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/plotara/site_commands.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "shell/core/command_numbers.h"
#include "tools/common/frame/edit_tool_window.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/survey_window.h"

namespace {

// Both ends count as inside, so callers pass the first and last command of a run.
bool InRange(int tag, int first, int last) { return tag >= first && tag <= last; }

}  // namespace

QDVDocumentView::MenuItemState PlotaraValidatePlanMenuItem(const QDVDocumentView& view, int tag, const QString& title,
                                                           bool checked)
{
    const DocumentModel* model = view.documentModel();
    // The survey is tested here because the coordinate-system check below reads it without a
    // further test. The title and check mark pass through unchanged.
    if (!model || !model->itsDocState || !model->itsCurLayer || !gCurSurvey)
        return {false, checked, title};
    // The commands must stay in the same order as the coordinate system values, because the offset
    // from the first command is the value itself: tag 3001 gives 3001 - 3000 = 1 and is checked
    // when coordinateSystem is 1.
    if (InRange(tag, kCoordSysAzimuthCommand, kCoordSysRelativeCommand))
        return {true, gCurSurvey->coordinateSystem == tag - kCoordSysAzimuthCommand, title};
    if (InRange(tag, kShowPointIDCommand, kShowSegmentLengthCommand))
        return {true, checked, SurveyWindowController::coordinateFilterTitle(tag)};
    // Uses the same command-to-tool mapping as the "setEditTool:" action, so the checked item is
    // the one that action would choose.
    if (InRange(tag, kSelectionToolCommand, kZoomToolCommand))
        return {true, gCurTool == SiteEditToolForCommand(tag), title};
    if (tag == command::kTraceImagePathItem)
        return {view.hasTraceImage(), checked, title};
    return view.hostValidateMenuItem(tag, title, checked);
}

// A recognised action returns true even when no survey window is open: the command counts as
// handled and simply has no effect.
bool PlotaraPerformToolPlanAction(QDVDocumentView&, std::string_view action, int32_t tag)
{
    SurveyWindowController* survey = SurveyWindowController::mainSurveyWindow();
    if (action == "setCoordinateSystem:") {
        if (survey)
            survey->setCoordinateSystemUsingCommand(tag);
        return true;
    }
    if (action == "setCoordinateFilters:") {
        if (survey)
            survey->setCoordinateFiltersUsingCommand(tag);
        return true;
    }
    if (action == "setEditTool:") {
        SetEditTool(SiteEditToolForCommand(tag));
        return true;
    }
    return false;
}

void PlotaraFloorCommandDone(int32_t command, bool)
{
    const bool floorChange = InRange(command, command::kWorkOnFirstFloor, command::kViewWorkingFloorOnly);
    // Both conditions are needed because the move to the upper floor is tested separately from the
    // run of floor-view commands.
    if (!floorChange && command != kMoveToUpperFloor)
        return;
    if (SurveyWindowController* survey = SurveyWindowController::mainSurveyWindow())
        survey->updateCoordinateEditingUIElements();
}

#endif  // DOMISTO_TOOL_FRAME
