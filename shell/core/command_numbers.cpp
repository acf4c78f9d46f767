/*
 * Finds the action for a command number in one constant table of inclusive ranges. Each row covers
 * all the numbers from its first to its last, so a range may only span numbers that send the same
 * action. Numbers that lie apart get rows of their own: the detail plan's 5389 does not follow
 * 5342, so moveObjectsToPlan: appears twice. ActionForCommand searches this table and
 * CommandActions hands it out whole, so both always agree.
 */
#include "shell/core/command_numbers.h"

#include <array>

namespace {
// The action each number's items send, as the plan view receives it. The
// move-to-plan numbers send the main menu's action; the object context menu
// sends moveToPlan: with the same numbers.
constexpr std::array kActions = {
    CommandAction{command::kMirrorLeftRight, command::kMirrorLeftRight, "mirrorObjects:"},
    CommandAction{command::kMirrorTopBottom, command::kMirrorTopBottom, "mirrorObjects:"},
    CommandAction{command::kFlipLeftRight, command::kFlipTopBottom, "flipObjects:"},
    CommandAction{command::kNudgeUp, command::kNudgeRight, "nudgeObjects:"},
    CommandAction{command::kToggleGrid, command::kToggleGrid, "toggleGrid:"},
    CommandAction{command::kSnapToGrid, command::kSnapToGrid, "snapToGrid:"},
    CommandAction{command::kBringToFront, command::kSendToBack, "alterObjectPosition:"},
    CommandAction{command::kViewFromLotLeft, command::kViewFromLotTop, "setViewpoint:"},
    CommandAction{command::kFirstFloorCeilingHeight, command::kThirdFloorCeilingHeight, "setCeilingHeight:"},
    CommandAction{kMoveToUpperFloor, kMoveToLowerFloor, "moveObjectsToFloor:"},
    CommandAction{kCopyToUpperFloor, kCopyToLowerFloor, "copyObjectsToFloor:"},
    CommandAction{command::kToggleVirtualRuler, command::kToggleVirtualRuler, "toggleVirtualRuler:"},
    CommandAction{command::kWorkOnFirstFloor, command::kViewWorkingFloorOnly, "setFloorView:"},
    CommandAction{command::kToggleTraceImage, command::kToggleTraceImage, "toggleFloorplanTraceImage:"},
    CommandAction{command::kTraceImageItem, command::kTraceImageItem, "removeFloorplanTraceImage:"},
    CommandAction{command::kToggleCallouts, command::kToggleCallouts, "toggleCallouts:"},
    CommandAction{command::kToggleDimensions, command::kToggleDimensions, "toggleDimensions:"},
    CommandAction{command::kRenderQuality4, command::kRenderQuality24, "setRenderQuality:"},
    CommandAction{command::kFirstFloorArea, command::kThirdFloorArea, "calculateFloorArea:"},
    CommandAction{command::kShadowQuality0, command::kShadowQuality5, "setShadowQuality:"},
    CommandAction{command::kFirstMoveToPlan, command::kLastMoveToPlan, "moveObjectsToPlan:"},
    CommandAction{command::kMoveToDetailPlan, command::kMoveToDetailPlan, "moveObjectsToPlan:"},
    CommandAction{command::kFirstWorkOnPlan, command::kLastWorkOnPlan, "workOnPlan:"},
    CommandAction{command::kWorkOnDetailPlan, command::kWorkOnDetailPlan, "workOnPlan:"},
    CommandAction{kFlipPlanLeftRight, kFlipPlanTopBottom, "flipPlan:"},
    CommandAction{command::kToggleTopographyLines, command::kToggleTopographyLines, "toggleTopographyLines:"},
    CommandAction{command::kRenderStyleWireframe, command::kRenderStyleSolid, "setRenderStyle:"},
    CommandAction{command::kFreeWalkThrough, command::kControlledFlyAround, "setLVInteractionMethod:"},
    CommandAction{command::kFirstVisiblePlan, command::kLastVisiblePlan, "setVisiblePlans:"},
    CommandAction{command::kConvertWallToInterior, command::kConvertWallToExterior, "convertWallType:"},
    CommandAction{command::kFillObjectWithPlants, command::kFillObjectWithPlants, "fillObjectWithPlants:"},
    CommandAction{command::kReverseStairDirection, command::kReverseStairDirection, "reverseStairDirection:"},
};
}  // namespace

// The span points at static storage, so callers may hold on to it for the whole run.
std::span<const CommandAction> CommandActions() { return kActions; }

// Searches from the top, and the first row that contains the number wins; a new row that
// overlapped an earlier one would be hidden by it for the shared numbers. For example 5037 falls
// within 5036 to 5039 and gives nudgeObjects:. The text is a literal, so the caller must not free
// it.
const char* ActionForCommand(int32_t number)
{
    for (const CommandAction& entry : kActions) {
        if (number >= entry.first && number <= entry.last)
            return entry.action;
    }
    // Reached by numbers in no row, such as 5149 (kTopView) or 5440 (kTraceImagePathItem), so
    // callers have to expect null.
    return nullptr;
}
