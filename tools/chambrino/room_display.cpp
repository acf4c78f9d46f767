/*
 * Sets the room tool's rules for selecting, showing and colouring objects, and hands the rest to
 * the host's functions. The selection functions share the switch gLimitSelection, and a selection
 * of all layers passes through SelectLayer and SelectObj. The plan functions share planBits: "Move
 * to Plan" writes it from RoomPlanBitOfCommand, and the plan test and the plan colour read it
 * back, so all of them must keep to the kRoomPlans numbering.
 */
#include "tools/chambrino/room_display.h"

#include "engine/model/top_level_commands.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/plan/plan_drawing.h"
#include "tools/chambrino/room_labels.h"

uint8_t gLimitSelection = 0;

namespace {

void ResetRoomDisplayGlobals() { gLimitSelection = 0; }
// The variable exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetRoomDisplayGlobals);

bool IsShape(const Objex* object) { return object && object->type == kDetailShapeObj; }

// Walls, doors and windows show on every plan that draws walls.
constexpr int32_t kRoomPlansWithAllWalls =
    kRoomPlans::kFloor | kRoomPlans::kElectrical | kRoomPlans::kPlumbing | kRoomPlans::kHVAC;

// Works as a pair with ChambrinoCanObjectTypeBeSelected: with the switch off this test drops
// everything but shapes and the other passes all; with it on the roles are swapped.
bool RoomTestsObject(const Objex* object) { return gLimitSelection || IsShape(object); }

}  // namespace

bool ChambrinoCanObjectTypeBeSelected(const Objex* object) { return IsShape(object) || !gLimitSelection; }

void ChambrinoSelectObj(Objex* object, int8_t mode, uint8_t feedback)
{
    if (!object || (gLimitSelection && !IsShape(object)))
        return;
    HostSelectObj(object, mode, feedback);
}

void ChambrinoSelectLayer(Layer* layer, int8_t mode, uint8_t feedback)
{
    if (!layer || (gLimitSelection && (!layer->visible || !layer->active)))
        return;
    for (Objex* object = layer->firstObject; object; object = object->next)
        SelectObj(object, mode, feedback);
}

void ChambrinoSelectAllLayers(Layer* layer, int8_t mode, uint8_t feedback)
{
    for (; layer; layer = layer->next)
        SelectLayer(layer, mode, feedback);
    // Refreshed once after the last layer instead of once per layer.
    if (gCurTool != kSkylightTool)
        gShellServices.UpdatePropertiesState(1);
}

int ChambrinoSelectFromLayer(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types,
                             int16_t typeCount)
{
    return SelectFromLayerWith(layer, click, selectedOnly, types, typeCount, &RoomTestsObject,
                               &ChambrinoCanObjectTypeBeSelected);
}

bool ChambrinoIsObjectOnCurrentPlan(const Objex* object, int32_t planFlags)
{
    if (!object)
        return false;
    const bool wallLike = object->type == kWallObj || object->type == kDoorObj || object->type == kWindowObj;
    // A door with planBits 4 shows on the electrical plan (8) through this mask; on the foundation
    // plan (2) its own bits decide, and 4 & 2 hides it.
    if (wallLike && (planFlags & kRoomPlansWithAllWalls))
        return true;
    return (object->planBits & planFlags) != 0;
}

void ChambrinoGetObjectPlanColor(const Objex* object, RGBColor* color)
{
    // Here the caller's colour stays untouched; without document settings it gets the fixed colour
    // assigned next.
    if (!object || !color || !gCurDocument)
        return;
    *color = RGBColor{0, 0x4040, 0x8888};
    const DocState* settings = gCurDocument->itsDocState;
    if (!settings)
        return;
    if (object->type == kDetailShapeObj) {
        *color = object->fillColor;
        return;
    }
    // Walls take the floor plan colour whatever plan they are on, landscape excepted.
    if (object->type == kWallObj && object->planBits != kRoomPlans::kLandscape) {
        *color = settings->floorPlanColor;
        return;
    }
    // Matches a single plan bit: planBits 12, two plans at once, falls to the clear view colour.
    switch (object->planBits) {
    case kRoomPlans::kDetail: *color = settings->detailPlanColor; break;
    case kRoomPlans::kFoundation: *color = settings->foundationPlanColor; break;
    case kRoomPlans::kFloor: *color = settings->floorPlanColor; break;
    case kRoomPlans::kElectrical: *color = settings->electricalPlanColor; break;
    case kRoomPlans::kPlumbing: *color = settings->plumbingPlanColor; break;
    case kRoomPlans::kRoofing: *color = settings->roofingPlanColor; break;
    case kRoomPlans::kHVAC: *color = settings->hvacPlanColor; break;
    case kRoomPlans::kDeck: *color = settings->deckPlanColor; break;
    case kRoomPlans::kLandscape: *color = settings->landscapePlanColor; break;
    default: *color = settings->clearViewColor; break;
    }
}

void ChambrinoDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    HostDrawObject(object, dirty, flags, transform);
    // Drawn after the host's drawing so that the text lies on top of the shape.
    if (object && object->type == kDetailShapeObj && object->subtype >= 1 && object->subtype <= 9)
        DrawRoomText(object);
}

int32_t RoomPlanBitOfCommand(int32_t command)
{
    struct Group {
        int32_t first, last, detail;
    };
    constexpr Group kGroups[] = {{5335, 5342, 5389}, {5343, 5350, 5390}, {11000, 11007, 11008}};
    for (const Group& g : kGroups) {
        if (command == g.detail)
            return kRoomPlans::kDetail;
        // 5337 is 2 past 5335, so 2 << 2 gives 8, electrical; 5342 gives 2 << 7, or 256,
        // landscape. Bit 1 lies below this run, hence the separate test for the detail command.
        if (command >= g.first && command <= g.last)
            return kRoomPlans::kFoundation << (command - g.first);
    }
    return 0;
}

void ChambrinoTopLevelObject(Objex* object, int32_t command, intptr_t parameter)
{
    const bool moveToPlan = (command >= 5335 && command <= 5342) || command == 5389;
    if (moveToPlan && object && gCurDocument) {
        // Replaces the old plan rather than adding to it, and returns so that the host does not
        // handle the same command too.
        object->planBits = RoomPlanBitOfCommand(command);
        return;
    }
    HostTopLevelObject(object, command, parameter);
}
