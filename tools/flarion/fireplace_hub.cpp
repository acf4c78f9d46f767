/*
 * Carries a fireplace from the host's design into the tool and back, with gFirePlugState holding
 * what both directions share. The readers fill it with the fireplace group identifiers, the edited
 * group and the stored records; TakeFireplaceDesignFromHost then keeps the placement and empties
 * the design. On the way back FireplaceWriteObjectsToHub groups the pieces, sets them at the kept
 * place and copies the group's identifier into the current record. It therefore has to run before
 * FireplaceWriteBlackBoxToHub, which writes that record out.
 */
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_materials.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "tools/common/tool_result.h"

#include <algorithm>
#include <cmath>

FirePlugState gFirePlugState{};

void ClearFirePlugState() { gFirePlugState = FirePlugState{}; }

namespace {

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};
constexpr float kRadiansPerDegree = 0.017453292f;

// The fireplace's pieces of the current layer as one new group, or null.
Objex* GroupCurrentLayer(Layer* current)
{
    // GroupSelectedObjects works from the selection, so the whole layer is selected first; the new
    // group is then picked up from gGroupLeader.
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

// Children before their group: the order in which the file closes groups.
void NoteFireplaces(Objex* object)
{
    for (Objex* child = object->firstChild; child; child = child->next)
        NoteFireplaces(child);
    if (object->type != kGroupObj || object->subtype != kFireplaceGroupSubtype)
        return;
    gFirePlugState.hostFireplaceIDs.push_back(object->objectID);
    // The first match wins, and children are visited first, so a selected fireplace nested in
    // another is taken before the outer one.
    if (gFirePlugState.editedFireplaceID != 0 || !IsObjectSelected(object->firstChild))
        return;
    gFirePlugState.editedFireplaceID = static_cast<int32_t>(object->objectID);
    // The bounds are brought up to date before the centre is read from them. With left 100 and
    // right 160, centerH becomes 130.
    UpdateObjectBounds(object);
    const Float3DRect& b = object->bounds3D;
    gFirePlugState.centerH = (b.floatLeft + b.floatRight) * 0.5f;
    gFirePlugState.centerD = (b.floatBack + b.floatFront) * 0.5f;
}

// Looks at the layers' own objects only, not inside groups. An edited fireplace nested in another
// group is not found here, and the placement then keeps the working elevation.
Objex* FindTopLevelObject(uint32_t id)
{
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            if (o->objectID == id)
                return o;
        }
    }
    return nullptr;
}

}  // namespace

bool FireplaceReadPlugInObjects()
{
    const bool ended = HostDoReadPlugInObjects();
    // Both results start afresh, so a second read does not add to the identifiers of the first.
    // The scan runs whatever the shared reader returned, and that result is passed on unchanged.
    gFirePlugState.hostFireplaceIDs.clear();
    gFirePlugState.editedFireplaceID = 0;
    if (gCurDocument) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            for (Objex* o = layer->firstObject; o; o = o->next)
                NoteFireplaces(o);
        }
    }
    return ended;
}

bool FireplaceReadPlugInBlackBox(int32_t)
{
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag || *tag == kExTagBlockEnd)
            return true;
        // A tag other than the block's is passed over by reading the next one; running out of tags
        // ends the section as a success.
        if (*tag != kExTagBlock)
            continue;
        if (!ExchangeBytesLeft(4))
            return false;
        int32_t length = 0;
        ReadStdLong(&length);
        if (length <= 0)
            continue;
        // The whole block must be present before its end is computed, since the read position is
        // later set to that end.
        if (!ExchangeBytesLeft(static_cast<uint64_t>(length)))
            return false;
        const uint64_t end = GetMark() + static_cast<uint64_t>(length);
        int32_t count = 0;
        // A block shorter than four bytes cannot hold a count, which then stays 0 and gives no
        // records.
        if (length >= 4)
            ReadStdLong(&count);
        // The first four bytes are the count itself. A block of 4 + 2 * kFireplaceStreamSize bytes
        // with a count of 5 has fits = 2, so two records are read; a negative count reads none.
        const int64_t fits = (static_cast<int64_t>(length) - 4) / static_cast<int64_t>(kFireplaceStreamSize);
        const int64_t records = std::clamp<int64_t>(count, 0, std::max<int64_t>(fits, 0));
        // A later block replaces the records of an earlier one. When a record fails to read, those
        // already added stay in the list.
        gFirePlugState.storedStates.clear();
        for (int64_t i = 0; i < records; ++i) {
            FireplaceState state{};
            if (!ReadFireplaceState(&state))
                return false;
            gFirePlugState.storedStates.push_back(state);
        }
        // Whatever the block holds after its records is passed over.
        gInDataBufferPos = static_cast<uint32_t>(end);
    }
}

void TakeFireplaceDesignFromHost()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    DocState* settings = gCurDocument->itsDocState;
    gFirePlugState.placementElevation = settings->workingElevation;
    if (gFirePlugState.editedFireplaceID != 0) {
        if (Objex* edited = FindTopLevelObject(static_cast<uint32_t>(gFirePlugState.editedFireplaceID))) {
            gFirePlugState.placementElevation = edited->baseElevation;
            gFirePlugState.placementAngle = edited->plantAge;  // the group's angle field
            // The user may have painted the fireplace in the host.
            ExtractTexturesFromHub(edited);
        }
    }
    // Stays 0 when none of the three floors is both visible and active, and
    // FireplaceWriteObjectsToHub then returns no group. The lowest matching floor wins: index 1
    // gives floor 2.
    gFirePlugState.floorNumber = 0;
    for (int floor = 0; floor < 3; ++floor) {
        const Layer* layer = GetLayerFromName(kFloorNames[floor]);
        if (layer && layer->visible && layer->active) {
            gFirePlugState.floorNumber = static_cast<int16_t>(floor + 1);
            break;
        }
    }
    gFirePlugState.planBits = settings->currentPlan;
    // The fireplace is built and edited there, whichever floor the host had
    // active.
    if (Layer* first = GetLayerFromName(kFloorNames[0])) {
        first->visible = 1;
        first->active = 1;
        gCurDocument->itsCurLayer = first;
    }
    // Emptying the layers comes last, because the edited group's elevation, angle and textures are
    // read from objects that are deleted here.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
}

// The pointer leads into storedStates, so it holds only until that list is changed. The first
// record with the identifier decides: if it is unsound the answer is null, even if another one
// follows.
const FireplaceState* StoredEditedFireplace()
{
    if (gFirePlugState.editedFireplaceID == 0)
        return nullptr;
    for (const FireplaceState& stored : gFirePlugState.storedStates) {
        if (static_cast<int64_t>(stored.fireplaceID) == gFirePlugState.editedFireplaceID)
            return IsSoundFireplaceState(stored) ? &stored : nullptr;
    }
    return nullptr;
}

void FireplaceWriteObjectsToHub()
{
    Layer* current = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    const int floor = gFirePlugState.floorNumber;
    // Without a current layer, a current fireplace or a host floor from 1 to 3 there is no target,
    // and the section consists of the end tag alone.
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
        // This ties the record to its new group; on the next read the two are matched by this
        // identifier.
        gCurFireplace->fireplaceID = group->objectID;
        SelectObj(group, kSelect, 0);
        // Both about the centre before the turn.
        TransformRecord rotate;
        // The placement angle is in degrees and the transform takes radians: 90 becomes about
        // 1.5708.
        rotate.angle = gFirePlugState.placementAngle * kRadiansPerDegree;
        rotate.centre = {cx, 0.0f, cz};
        TransformAll(kRotateCommand, rotate);
        UpdateObjectRootBounds(group, false, false);
        TransformRecord move;
        // Turning about (cx, cz) leaves that point where it was, so the offset can still be
        // measured from it. With centerH 130 and cx 10 the group moves by 120; the height is not
        // changed.
        move.offset = {gFirePlugState.centerH - cx, 0.0f, gFirePlugState.centerD - cz};
        TransformAll(kMoveCommand, move);
        UpdateObjectRootBounds(group, false, false);
        if (gFirePlugState.editedFireplaceID != 0) {
            WriteStdShort(kExTagRemove);
            WriteStdLong(gFirePlugState.editedFireplaceID);
        }
        // The layer name goes before the group and names the host's floor, not the first floor the
        // pieces were built on.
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
    // A record is dropped when its group has left the host or when it is the one being edited.
    // With records 5, 7 and 9, groups 5 and 9 in the host and 9 edited, only 5 is kept, and the
    // current record follows it.
    for (const FireplaceState& stored : gFirePlugState.storedStates) {
        const bool inHost = std::find(hosted.begin(), hosted.end(), stored.fireplaceID) != hosted.end();
        if (inHost && static_cast<int64_t>(stored.fireplaceID) != gFirePlugState.editedFireplaceID)
            kept.push_back(&stored);
    }
    if (gCurFireplace)
        kept.push_back(gCurFireplace);
    const int32_t count = static_cast<int32_t>(kept.size());
    WriteStdShort(kExTagBlock);
    // The length covers the four bytes of the count as well as the records, which is what the
    // reader subtracts again.
    WriteStdLong(static_cast<int32_t>(4 + kFireplaceStreamSize * kept.size()));
    WriteStdLong(count);
    for (const FireplaceState* state : kept)
        WriteFireplaceState(state);
    WriteStdShort(kExTagBlockEnd);
}
