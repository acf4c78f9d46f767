#pragma once
// What the room tool lets the user select and how its plan shows objects.
//
// One switch, gLimitSelection, limits selection to 2D shapes (the rooms): it
// is off from start-up until walls are first built from the rooms, and on
// from then on in both tabs (the merge clears it while it runs). A click
// picks only 2D shapes in either state.
//
// The room tool numbers the plans in its own order (kRoomPlans below); every
// plan test and plan colour of the tool uses that numbering by plan name.
// Objects written back to the host carry the host's numbering.

#include "engine/model/records.h"

#include <cstdint>

struct ClickInfo;
struct Layer;
struct Objex;
struct RECT;
struct TransformPreview;

extern uint8_t gLimitSelection;

// The room tool's plan bits.
namespace kRoomPlans {
inline constexpr int32_t kDetail = 1;
inline constexpr int32_t kFoundation = 2;
inline constexpr int32_t kFloor = 4;
inline constexpr int32_t kElectrical = 8;
inline constexpr int32_t kPlumbing = 16;
inline constexpr int32_t kRoofing = 32;
inline constexpr int32_t kHVAC = 64;
inline constexpr int32_t kDeck = 128;
inline constexpr int32_t kLandscape = 256;
}  // namespace kRoomPlans

// 2D shapes always; anything while the switch is off.
bool ChambrinoCanObjectTypeBeSelected(const Objex* object);
// With the switch on, an object other than a 2D shape is left as it is
// whatever the mode; otherwise the host's.
void ChambrinoSelectObj(Objex* object, int8_t mode, uint8_t feedback);
// A layer is taken when visible and active, or whenever the switch is off.
void ChambrinoSelectLayer(Layer* layer, int8_t mode, uint8_t feedback);
void ChambrinoSelectAllLayers(Layer* layer, int8_t mode, uint8_t feedback);
// The point pick: with the switch off only 2D shapes are tested; with it on
// every object is, and a hit at the cycling position counts only on a 2D
// shape.
int ChambrinoSelectFromLayer(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types,
                             int16_t typeCount);
bool ChambrinoIsObjectOnCurrentPlan(const Objex* object, int32_t planFlags);
void ChambrinoGetObjectPlanColor(const Objex* object, RGBColor* color);
// The host's drawing, then the room's name on every 2D shape of kind 1 to 9.
void ChambrinoDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);

// The plan bit of a plan command in the room tool's numbering, which puts
// plan bit 1 on the last command of each group: "Move to Plan" 5389 (1),
// 5335-5342 (2-256); work on a plan 5390 (1), 5343-5350 (2-256); visible
// plans 11008 (1), 11000-11007 (2-256). 0 for any other number.
int32_t RoomPlanBitOfCommand(int32_t command);
// The shared top-level command with "Move to Plan" in that numbering
// (TopLevelObject).
void ChambrinoTopLevelObject(Objex* object, int32_t command, intptr_t parameter);
