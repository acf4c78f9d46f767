#pragma once
// The fireplace tool's commands of the 3D view and its menus: the face being
// edited, the four toggles (each one undo step, recorded even when the
// toggle found nothing to change), the camera turned to the active face, and
// the enabling, ticks and titles of the fireplace menu items. The commands
// need a current fireplace whose style is set (the pot toggle only the
// fireplace) and do nothing, silently, otherwise.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <string>

struct FireplaceState;

// The tool's command numbers (menu item tags).
namespace fireplace_command {
inline constexpr int32_t kWorkOnFace = 20000;     // the item holding the four faces
inline constexpr int32_t kFrontFace = 20001;      // face 0
inline constexpr int32_t kBackFace = 20002;       // face 1 of the split styles
inline constexpr int32_t kRightFace = 20003;      // face 1 of the peninsula
inline constexpr int32_t kLeftFace = 20004;       // face 2 of the peninsula
// Tags of the toggle items, for their validation only.
inline constexpr int32_t kToggleHearth = 20005;
inline constexpr int32_t kToggleMantel = 20006;
inline constexpr int32_t kToggleChimney = 20007;
inline constexpr int32_t kToggleChimneyPot = 20008;
}  // namespace fireplace_command

// The eye height the camera takes in front of a face.
inline constexpr float kFaceViewEyeHeight = 96.0f;

// The face of the command made active (others leave it); the tab strip and
// the dimension controls are refreshed for every command number.
void WorkOnFaceUsingCommand(int32_t command);
void ToggleHearth();
void ToggleMantle();
void ToggleChimney();
void ToggleChimneyPot();
// The pot the pot toggle acts on: the peninsula's one pot, else the active
// face's.
int ToggledChimneyPot(const FireplaceState& state);

// Centres the design on the active face, turns the camera to it at the
// eye height above and redraws. Fills RepositionToActiveFace.
void FireplaceRepositionToActiveFace();

// The fireplace items 20000 to 20008: enabled, ticked and their title
// (empty: the item keeps its own). False for any other tag.
struct FireplaceItemState {
    bool enabled = true;
    bool checked = false;
    std::string title;
};
bool FireplaceMenuItemState(int32_t tag, FireplaceItemState* state);

// The face tab strip's selection brought in step with the active face; the
// program fills it with the main window's.
extern Replaceable<void()> UpdateBoxTabViewSelection;
