#pragma once
// The command numbers of the host's menus, context menus and toolbar: the tag
// an item carries, the number the plan view hands to the command handler,
// and the number its menu validation looks at. Where the engine carries the
// same number as a message it is the engine's constant, named here by the
// menu command it serves; the rest are the shell's own.
//
// kCommandActions lists, for each number, the action its items send to the
// plan view (which forwards it to Win32EventHandler, plan_view_actions.h), so
// that every menu built in code gets the action from the number alone.

#include "engine/model/dispatch.h"
#include "engine/model/duplicating.h"
#include "engine/model/groups_floors.h"
#include "engine/model/plan_transforms.h"
#include "engine/model/top_level_commands.h"

#include <cstdint>
#include <span>

namespace command {

// ---- edits of the selection ----
inline constexpr int32_t kMirrorLeftRight = kDuplicateFlipVerticalCommand;   // 5008, flipped by 5034
inline constexpr int32_t kMirrorTopBottom = kDuplicateFlipCommand;           // 5138, flipped by 5035
inline constexpr int32_t kFlipLeftRight = kFlipAboutVerticalCommand;         // 5034
inline constexpr int32_t kFlipTopBottom = kFlipAboutHorizontalCommand;       // 5035
inline constexpr int32_t kNudgeUp = kNudgeUpCommand;                         // 5036 … 5039
inline constexpr int32_t kNudgeDown = kNudgeDownCommand;
inline constexpr int32_t kNudgeLeft = kNudgeLeftCommand;
inline constexpr int32_t kNudgeRight = kNudgeRightCommand;
inline constexpr int32_t kBringToFront = kBringToFrontCommand;               // 5105
inline constexpr int32_t kSendToBack = kSendToBackCommand;                   // 5106

// The plan flips are the engine's kFlipPlanLeftRight (5363) and
// kFlipPlanTopBottom (5364), plan_transforms.h.

// ---- floors ----
// Moving and copying to the neighbouring floor are the engine's
// kMoveToUpperFloor (5168), kMoveToLowerFloor (5169), kCopyToUpperFloor
// (5170) and kCopyToLowerFloor (5171), groups_floors.h.
inline constexpr int32_t kWorkOnFirstFloor = 5275;
inline constexpr int32_t kWorkOnSecondFloor = 5276;
inline constexpr int32_t kWorkOnThirdFloor = 5277;
inline constexpr int32_t kViewAllFloors = 5278;
inline constexpr int32_t kViewWorkingFloorOnly = 5279;
inline constexpr int32_t kFirstFloorArea = 5300;                             // 5300 … 5302
inline constexpr int32_t kThirdFloorArea = 5302;
inline constexpr int32_t kFirstFloorCeilingHeight = 5156;                    // 5156 … 5158
inline constexpr int32_t kThirdFloorCeilingHeight = 5158;

// ---- plans (plan bits 1 Foundation … 256 Detail, in this order) ----
inline constexpr int32_t kFirstMoveToPlan = kFirstMoveToPlanCommand;         // 5335 … 5342: bits 1 … 128
inline constexpr int32_t kLastMoveToPlan = kLastMoveToPlanCommand;
inline constexpr int32_t kMoveToDetailPlan = kMoveToDetailPlanCommand;       // 5389: bit 256
inline constexpr int32_t kFirstWorkOnPlan = 5343;                            // 5343 … 5350: bits 1 … 128
inline constexpr int32_t kLastWorkOnPlan = 5350;
inline constexpr int32_t kWorkOnDetailPlan = 5390;                           // bit 256
inline constexpr int32_t kFirstVisiblePlan = 11000;                          // 11000 + i toggles bit 1 << i
inline constexpr int32_t kLastVisiblePlan = 11008;
inline constexpr int32_t kPlanCount = 9;

// ---- display and views ----
inline constexpr int32_t kToggleGrid = 5044;
inline constexpr int32_t kSnapToGrid = 5045;
inline constexpr int32_t kTopView = 5149;          // the top plan's view command (GetCurrentView)
inline constexpr int32_t kViewFromLotLeft = 5151;  // 5151 … 5154: left, right, bottom, top edge
inline constexpr int32_t kViewFromLotRight = 5152;
inline constexpr int32_t kViewFromLotBottom = 5153;
inline constexpr int32_t kViewFromLotTop = 5154;
inline constexpr int32_t kToggleVirtualRuler = 5274;
inline constexpr int32_t kToggleTraceImage = 5281;
inline constexpr int32_t kTraceImageItem = 5282;   // enabled only with an image: its removal
inline constexpr int32_t kTraceImagePathItem = 5440;  // enabled only with a stored path
inline constexpr int32_t kToggleCallouts = 5289;
inline constexpr int32_t kToggleDimensions = 5290;
inline constexpr int32_t kRenderQuality4 = 5291;   // 5291 … 5294: quality 4, 8, 15, 24
inline constexpr int32_t kRenderQuality24 = 5294;
inline constexpr int32_t kShadowQuality0 = 5333;
inline constexpr int32_t kShadowQuality5 = 5334;
inline constexpr int32_t kToggleTopographyLines = 5418;
inline constexpr int32_t kRenderStyleWireframe = 10000;
inline constexpr int32_t kRenderStyleTexturedWireframe = 10001;
inline constexpr int32_t kRenderStyleClearView = 10002;
inline constexpr int32_t kRenderStyleSolid = 10003;
inline constexpr int32_t kFreeWalkThrough = 10004;
inline constexpr int32_t kFreeFlyAround = 10005;
inline constexpr int32_t kControlledWalkThrough = 10006;
inline constexpr int32_t kControlledFlyAround = 10007;

// ---- the object under the context menu ----
inline constexpr int32_t kConvertWallToInterior = 13000;
inline constexpr int32_t kConvertWallToExterior = 13001;
inline constexpr int32_t kFillObjectWithPlants = 13002;
inline constexpr int32_t kReverseStairDirection = 13003;

// The plan bit of a move-to-plan, work-on-plan or visible-plans number; 0
// for any other number.
constexpr int32_t PlanBitOfMoveToPlan(int32_t number)
{
    if (number >= kFirstMoveToPlan && number <= kLastMoveToPlan)
        return 1 << (number - kFirstMoveToPlan);
    return number == kMoveToDetailPlan ? 1 << 8 : 0;
}
constexpr int32_t PlanBitOfWorkOnPlan(int32_t number)
{
    if (number >= kFirstWorkOnPlan && number <= kLastWorkOnPlan)
        return 1 << (number - kFirstWorkOnPlan);
    return number == kWorkOnDetailPlan ? 1 << 8 : 0;
}
constexpr int32_t PlanBitOfVisiblePlan(int32_t number)
{
    return number >= kFirstVisiblePlan && number <= kLastVisiblePlan ? 1 << (number - kFirstVisiblePlan) : 0;
}

}  // namespace command

// A run of command numbers (first … last) whose items send one action.
struct CommandAction {
    int32_t first;
    int32_t last;
    const char* action;  // the message the item sends, "mirrorObjects:"
};

// Every command number with the action its items send.
std::span<const CommandAction> CommandActions();
// The action of a number; null for a number no item carries.
const char* ActionForCommand(int32_t number);
