#pragma once
// A room tool document: the three floors with their holding layers, the room
// tool's slots filled for the test's run, real 3D construction and wall
// joins, and rooms drawn as the tool draws them (closed four-point 2D shapes
// of kind 1, corners clockwise on the plan from the top left).

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/settings_block.h"
#include "engine/model/support_folders.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/selection.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_text.h"
#include "engine/tracking/install_hooks.h"
#include "tests/support/engine_fixture.h"
#include "tools/chambrino/replacements.h"
#include "tools/chambrino/room_display.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_merge.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

struct RoomSpec {
    float x, z, width, depth;
    const char* name = "Room";
};

// The room tool's slots, real 3D construction and wall joins, and empty
// holding layers; EndRoomTool frees the holding layers and puts the slots
// back.
inline void StartRoomTool()
{
    InstallConstruct3DHooks();
    InstallTrackingHooks();
    InstallChambrinoReplacements();
    for (Layer** holding : {&gFirstOriginalLayer, &gSecondOriginalLayer, &gThirdOriginalLayer})
        *holding = CreateLayer("Original", 0, 0, nullptr);
}

inline void EndRoomTool()
{
    for (Layer** holding : {&gFirstOriginalLayer, &gSecondOriginalLayer, &gThirdOriginalLayer}) {
        if (*holding)
            DisposeLayer(*holding);
        *holding = nullptr;
    }
    RestoreChambrinoEngineSlots();
}

// A room as the tool draws it, appended to the layer.
inline Objex* AddRoom(Layer* layer, const RoomSpec& spec)
{
    const RGBColor fill{65535, 52428, 39321};
    Objex* room = CreateObject(kDetailShapeObj, 1, 1, fill, RGBColor{}, 8.0f, 6, 3, FloatRect{}, nullptr, nullptr,
                               nullptr, layer, nullptr);
    room->subtype = 1;
    room->planBits = kRoomPlans::kDetail;
    const float x2 = spec.x + spec.width, z2 = spec.z + spec.depth;
    for (const auto& [x, z] : {std::pair{spec.x, spec.z}, {x2, spec.z}, {x2, z2}, {spec.x, z2}})
        AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, room), room);
    if (spec.name)
        SetObjectName(room, spec.name);
    AppendObjectToLayer(room, layer);
    RecomputeObjectBounds(room);
    return room;
}

inline std::vector<Objex*> Objects(const Layer* layer, int16_t type = 0)
{
    std::vector<Objex*> objects;
    for (Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next) {
        if (type == 0 || o->type == type)
            objects.push_back(o);
    }
    return objects;
}

// The walls tab's plans: the merge's walls take plan 2.
inline void ShowWallsTabPlans(DocState* settings)
{
    settings->currentPlan = kRoomPlans::kFoundation;
    settings->visiblePlans = kRoomPlans::kFoundation | kRoomPlans::kFloor;
}

class RoomDocumentTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartRoomTool();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        first = GetLayerFromName("First Floor");
        ASSERT_NE(first, nullptr);
        doc->itsCurLayer = first;
        ShowWallsTabPlans(doc->itsDocState);
    }

    void TearDown() override
    {
        EndRoomTool();
        EngineTest::TearDown();
    }

    DocumentModel* doc = nullptr;
    Layer* first = nullptr;
};
