// The room tool's merge of a floor's rooms into walls (every tab switch
// waits for it) against the part of it that any wall layout pays: the
// conversions of the same outlines and segments into walls and the 3D of
// the resulting walls, in the same run. Rooms of 144 × 144 stand on a grid
// of 100, so each overlaps its neighbours.

#include "bench/bench_support.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/tracking/install_hooks.h"
#include "tools/chambrino/replacements.h"
#include "tools/chambrino/room_display.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_merge.h"
#include "tools/chambrino/room_write_back.h"
#include "tools/common/tool_result.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct RoomFloor {
    ScratchTmpDir tmp;
    DocumentModel* document = nullptr;
    Layer* floor = nullptr;
    Layer* holding = nullptr;

    RoomFloor()
    {
        InstallConstruct3DHooks();
        InstallTrackingHooks();
        InstallChambrinoReplacements();
        document = CreateDocumentModel();
        gCurDocument = document;
        floor = GetLayerFromName("First Floor");
        document->itsCurLayer = floor;
        document->itsDocState->currentPlan = kRoomPlans::kFoundation;
        holding = CreateLayer("First Original", 0, 0, nullptr);
    }
    ~RoomFloor()
    {
        DisposeLayer(holding);
        DisposeDocumentModel(document);
        gCurDocument = nullptr;
        RestoreChambrinoEngineSlots();
    }

    void DrawRooms(int count) { DrawRoomsOn(floor, count); }

    void DrawRoomsOn(Layer* layer, int count)
    {
        const int side = static_cast<int>(std::lround(std::sqrt(count)));
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % side) * 100.0f;
            const float z = static_cast<float>(i / side) * 100.0f;
            Objex* room = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 8.0f, 6, 3, FloatRect{},
                                       nullptr, nullptr, nullptr, layer, nullptr);
            room->subtype = 1;
            room->planBits = kRoomPlans::kDetail;
            for (const auto& [px, pz] : {std::pair{x, z}, {x + 144, z}, {x + 144, z + 144}, {x, z + 144}})
                AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, px, 0, pz, 0, 0, 0, 0, 0, 0, room), room);
            SetObjectName(room, "Room");
            AppendObjectToLayer(room, layer);
            RecomputeObjectBounds(room);
        }
    }
};

void MergeRooms(benchmark::State& state, void (*merge)(Layer*, Layer*))
{
    RoomFloor rooms;
    for (auto _ : state) {
        state.PauseTiming();
        DeleteLayerObjects(rooms.floor);
        DeleteLayerObjects(rooms.holding);
        rooms.DrawRooms(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        merge(rooms.floor, rooms.holding);
    }
}

void BM_BuildRooms(benchmark::State& state) { MergeRooms(state, &BuildRooms); }
BENCHMARK(BM_BuildRooms)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The same merge scanning the whole floor for meeting ends: the form the
// indexed one must match, for comparison.
void BM_BuildRoomsStepByStep(benchmark::State& state) { MergeRooms(state, &BuildRoomsStepByStep); }
BENCHMARK(BM_BuildRoomsStepByStep)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The walls the merge made, as outlines again (points and closing kept),
// converted as the merge converts them, then their 3D.
void BM_ConvertMergedWalls(benchmark::State& state)
{
    RoomFloor rooms;
    rooms.DrawRooms(static_cast<int>(state.range(0)));
    BuildRooms(rooms.floor, rooms.holding);
    struct Outline {
        std::vector<Vector3> points;
        bool closed;
        bool interior;
    };
    std::vector<Outline> outlines;
    for (const Objex* wall = rooms.floor->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        Outline outline{{}, wall->closed != 0, wall->subtype == 0};
        for (const Poinz* p = wall->firstPoint; p; p = p->next)
            outline.points.push_back(p->position);
        outlines.push_back(outline);
    }
    uint8_t undo = gUndoActive;
    for (auto _ : state) {
        state.PauseTiming();
        DeleteLayerObjects(rooms.floor);
        std::vector<Objex*> shapes;
        for (const Outline& outline : outlines) {
            Objex* shape = CreateObject(kDetailShapeObj, outline.closed, 1, RGBColor{}, RGBColor{}, -1.0f, 6, 0,
                                        FloatRect{}, nullptr, nullptr, nullptr, rooms.floor, nullptr);
            shape->subtype = 6;
            for (const Vector3& p : outline.points)
                AppendPointToObject(CreatePoint(1, 1, 0, 0, 0, 0, p.x, 0, p.z, 0, 0, 0, 0, 0, 0, shape), shape);
            AppendObjectToLayer(shape, rooms.floor);
            RecomputeObjectBounds(shape);
            shapes.push_back(shape);
        }
        gUndoActive = 0;
        state.ResumeTiming();
        // Exterior outlines first, as the merge converts them; an interior
        // wall joined into another is not touched again.
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (!outlines[i].interior)
                ConvertWallToExterior(shapes[i]);
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (outlines[i].interior)
                ConvertWallToInterior(shapes[i]);
        }
        for (Objex* wall = rooms.floor->firstObject; wall; wall = wall->next)
            gConstructionHooks.Update3DWall(wall);
        state.PauseTiming();
        gUndoActive = undo;
        state.ResumeTiming();
    }
    state.counters["walls"] = static_cast<double>(outlines.size());
}
BENCHMARK(BM_ConvertMergedWalls)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// "Update" of 400 rooms over the three floors (the merge, then the result
// file) against the merge alone followed by the host's writer of the same
// walls, in the same run.
struct ThreeFloors : RoomFloor {
    std::string path = tmp.folder.filePath(QStringLiteral("data.azf")).toStdString();
    ThreeFloors()
    {
        gPlugInputVersion = 12000;
        for (int i = 1; i <= 3; ++i) {
            Layer** holding = i == 1 ? &gFirstOriginalLayer : i == 2 ? &gSecondOriginalLayer : &gThirdOriginalLayer;
            *holding = CreateLayer("Original", 0, 0, nullptr);
        }
        const char* names[] = {"First Floor", "Second Floor", "Third Floor"};
        for (int i = 0; i < 3; ++i)
            DrawRoomsOn(GetLayerFromName(names[i]), i == 0 ? 134 : 133);
    }
    ~ThreeFloors()
    {
        SelectRoomTab(0);
        for (Layer** holding : {&gFirstOriginalLayer, &gSecondOriginalLayer, &gThirdOriginalLayer}) {
            DisposeLayer(*holding);
            *holding = nullptr;
        }
    }
};

void BM_RoomUpdate400(benchmark::State& state)
{
    ThreeFloors floors;
    for (auto _ : state) {
        if (!FileWriteToHub(floors.path.c_str(), 129))
            state.SkipWithError("no result file");
        state.PauseTiming();
        SelectRoomTab(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomUpdate400)->Unit(benchmark::kMillisecond);

void BM_RoomMergeAndHostWrite400(benchmark::State& state)
{
    ThreeFloors floors;
    for (auto _ : state) {
        SelectRoomTab(1);
        if (!PlugInFileWrite(floors.path.c_str(), 129, 0, 12000))
            state.SkipWithError("no host file");
        state.PauseTiming();
        SelectRoomTab(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomMergeAndHostWrite400)->Unit(benchmark::kMillisecond);

}  // namespace
