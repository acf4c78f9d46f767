#include "tools/flarion/fireplace_hub.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/dispatch.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "tools/common/tool_result.h"

#include <algorithm>

FirePlugState gFirePlugState{};

void ClearFirePlugState() { gFirePlugState = FirePlugState{}; }

namespace {

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};
constexpr float kRadiansPerDegree = 0.017453292f;

// The fireplace's pieces of the current layer as one new group, or null.
Objex* GroupCurrentLayer(Layer* current)
{
    for (Objex* o = current->firstObject; o; o = o->next)
        SelectObj(o, kSelect, 0);
    if (!GroupSelectedObjects())
        return nullptr;
    return gGroupLeader;
}

// Every object of every visible layer, selected or not.
void TransformAll(int32_t command, TransformRecord& record)
{
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, command, reinterpret_cast<intptr_t>(&record));
}

}  // namespace

void FireplaceWriteObjectsToHub()
{
    Layer* current = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    const int floor = gFirePlugState.floorNumber;
    Layer* target = current && gCurFireplace && floor >= 1 && floor <= 3 ? GetLayerFromName(kFloorNames[floor - 1])
                                                                        : nullptr;
    Objex* group = target ? GroupCurrentLayer(current) : nullptr;
    if (group) {
        const Float3DRect& b = group->bounds3D;
        const float cx = static_cast<float>(b.floatLeft + (static_cast<double>(b.floatRight) - b.floatLeft) * 0.5);
        const float cz = static_cast<float>(b.floatBack + (static_cast<double>(b.floatFront) - b.floatBack) * 0.5);
        group->subtype = kFireplaceGroupSubtype;
        group->capDirection = gCurFireplace->style;  // the group's variant field
        group->baseElevation = gFirePlugState.placementElevation;
        group->plantAge = gFirePlugState.placementAngle;  // the group's angle field
        group->planBits = gFirePlugState.planBits;
        gCurFireplace->fireplaceID = group->objectID;
        SelectObj(group, kSelect, 0);
        // Both about the centre before the turn.
        TransformRecord rotate;
        rotate.angle = gFirePlugState.placementAngle * kRadiansPerDegree;
        rotate.centre = {cx, 0.0f, cz};
        TransformAll(kRotateCommand, rotate);
        UpdateObjectRootBounds(group, false, false);
        TransformRecord move;
        move.offset = {gFirePlugState.centerH - cx, 0.0f, gFirePlugState.centerD - cz};
        TransformAll(kMoveCommand, move);
        UpdateObjectRootBounds(group, false, false);
        if (gFirePlugState.editedFireplaceID != 0) {
            WriteStdShort(kExTagRemove);
            WriteStdLong(gFirePlugState.editedFireplaceID);
        }
        WriteStdShort(kExTagLayerName);
        WriteAPlugOutLayerName(target);
        WriteAPlugInObject(group);
    }
    WriteStdShort(kExTagEnd);
}

void FireplaceWriteBlackBoxToHub()
{
    if (!gCurDocument)
        return;
    std::vector<const FireplaceState*> kept;
    const auto& hosted = gFirePlugState.hostFireplaceIDs;
    for (const FireplaceState& stored : gFirePlugState.storedStates) {
        const bool inHost = std::find(hosted.begin(), hosted.end(), stored.fireplaceID) != hosted.end();
        if (inHost && static_cast<int64_t>(stored.fireplaceID) != gFirePlugState.editedFireplaceID)
            kept.push_back(&stored);
    }
    if (gCurFireplace)
        kept.push_back(gCurFireplace);
    const int32_t count = static_cast<int32_t>(kept.size());
    WriteStdShort(kExTagBlock);
    WriteStdLong(static_cast<int32_t>(4 + kFireplaceStreamSize * kept.size()));
    WriteStdLong(count);
    for (const FireplaceState* state : kept)
        WriteFireplaceState(state);
    WriteStdShort(kExTagBlockEnd);
}
