/*
 * Prepares a design for the room tool and tells which floor a layer stands for. The set-up writes
 * straight into the current document's settings and does nothing without them, so the design has
 * to be in place first; rooms drawn later copy several of these values.
 */
#include "tools/chambrino/room_start_up.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tools/chambrino/room_exchange.h"

#include <cstring>

namespace {

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

}  // namespace

int FloorNumberOfLayer(const Layer* layer)
{
    if (!layer)
        return 0;
    for (int i = 0; i < 3; ++i) {
        // The match is exact, case included: "first floor" gives 0, "Second Floor" gives 2.
        if (std::strcmp(layer->name, kFloorNames[i]) == 0)
            return i + 1;
    }
    return 0;
}

void SetUpRoomToolDocState(bool showGrid, int16_t gridStyle)
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    DocState* settings = gCurDocument->itsDocState;
    gStartingObjectID = settings->nextObjectID;
    settings->currentPlan = 1;
    settings->visiblePlans = 1;
    settings->snapToGrid = 1;
    // MakeRoom copies this value, the edit level and the current plan onto each new room, so they
    // must be set before drawing starts.
    settings->detailDisplayDims = 0;
    settings->detailEditLevel = 1;
    settings->showGrid = showGrid ? 1 : 0;
    settings->gridStyle = gridStyle;
    if (settings->unitSystem == 3) {
        settings->gridSpacing = {12.0f, 12.0f};
        settings->snapSpacing = {6.0f, 6.0f};
    } else {
        // Spacings are in inches: 50 / 2.54 = 19.685039 and 25 / 2.54 = 9.842520.
        settings->gridSpacing = {19.685039f, 19.685039f};
        settings->snapSpacing = {9.842520f, 9.842520f};
    }
}
