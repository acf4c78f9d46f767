/*
 * Stores, steps through and restores the room tool's undo snapshots by wrapping the shared undo. A
 * store on the walls tab exchanges the object lists of floor and holding layers around the write,
 * so the snapshot holds rooms. A restore hands the shared code a callback, which merges each
 * floor's rooms into walls again if the walls tab is selected.
 */
#include "tools/chambrino/room_undo.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tools/chambrino/room_display.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_merge.h"

#include <utility>

namespace {

// Indexed by floor number minus one, so floor 2 looks up "Second Floor".
constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

// While it lives, each floor layer holds its holding layer's rooms and the
// holding layer the floor's walls and labels; the lists go back after.
class RoomsInFloors {
public:
    RoomsInFloors()
    {
        for (int floor = 1; floor <= 3; ++floor)
            Swap(floor);
    }
    // A second swap cancels the first, so nothing has to be remembered in between.
    ~RoomsInFloors()
    {
        for (int floor = 1; floor <= 3; ++floor)
            Swap(floor);
    }
    // A copy would add a third swap at its end and leave the lists exchanged.
    RoomsInFloors(const RoomsInFloors&) = delete;
    RoomsInFloors& operator=(const RoomsInFloors&) = delete;

private:
    static void Swap(int floor)
    {
        Layer* holding = RoomHoldingLayer(floor);
        Layer* layer = GetLayerFromName(kFloorNames[floor - 1]);
        if (holding && layer)
            std::swap(holding->firstObject, layer->firstObject);
    }
};

void MergeRestoredRooms()
{
    if (RoomSelectedTab() != 1 || !gCurDocument || !gCurDocument->itsDocState)
        return;
    DocState* settings = gCurDocument->itsDocState;
    settings->visiblePlans = kRoomPlans::kFoundation | kRoomPlans::kFloor;
    settings->currentPlan = kRoomPlans::kFoundation;
    for (int floor = 1; floor <= 3; ++floor) {
        if (Layer* layer = GetLayerFromName(kFloorNames[floor - 1]))
            BuildRooms(layer, RoomHoldingLayer(floor));
    }
}

}  // namespace

int ChambrinoStoreUndo(const char* name)
{
    if (RoomSelectedTab() == 1 && gUndoActive) {
        RoomsInFloors rooms;
        // The result is computed before rooms is destroyed: the write sees the exchanged lists,
        // the caller the usual ones.
        return HostStoreUndo(name);
    }
    return HostStoreUndo(name);
}

void ChambrinoDoUndo()
{
    if (StepUndoRing(true))
        ShowCurrentFloorInPopUp(gCurDocument);
}

void ChambrinoDoRedo()
{
    if (StepUndoRing(false))
        ShowCurrentFloorInPopUp(gCurDocument);
}

int ChambrinoRestoreState(const char* path) { return RestoreStateWith(path, &MergeRestoredRooms); }
