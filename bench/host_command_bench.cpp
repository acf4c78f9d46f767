// The command handler on large designs, each next to its plain baseline in
// the same run:
// - working on all floors (5278) over 20,000 objects against one pass that
//   recomputes every object's bounds plus the scene rebuild it asks for;
//   floor_vs_bounds should stay at 1.5 or below;
// - mirroring 2,000 selected walls against the copy, the paste and the one
//   undo step of the same selection; mirror_vs_copy_paste_undo should stay at
//   2 or below.

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/clipboard.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/view_state.h"
#include "shell/core/command_numbers.h"
#include "shell/core/event_handler.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// Each bench builds its document with Design and runs the handler and the plain baseline in turn
// inside one iteration, adding each part's time to a total of its own. The time the library
// reports therefore covers both parts, and the comparison is found in the counters. The mirror
// bench also rests on list order: SelectOriginals takes the first objects of the current layer as
// the originals, and DropCopies takes whatever follows them as copies, so that each measured part
// starts from the same walls. Outline and Design abort on a failed creation, since a smaller
// design would still give a plausible ratio.
Objex* Outline(int16_t type, float x, float z, float length, Layer* layer)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* object = CreateObject(type, 0, 1, white, RGBColor{}, 4.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                 layer, nullptr);
    if (!object)
        std::abort();
    object->planBits = 2;
    AppendPointToObject(CreatePointAt(x, 0.0f, z, object), object);
    AppendPointToObject(CreatePointAt(x + length, 0.0f, z, object), object);
    AppendPointToObject(CreatePointAt(x + length, 0.0f, z + length, object), object);
    AppendObjectToLayer(object, layer);
    UpdateObjectBounds(object);
    return object;
}

// A document of `count` outlines of the type over the three floors.
DocumentModel* Design(int count, int16_t type)
{
    UseTopView();
    DocumentModel* model = CreateDocumentModelWithUndo();
    if (!model)
        std::abort();
    model->itsDocState->lotBounds = {-20000.0f, -20000.0f, 20000.0f, 20000.0f};
    int made = 0;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        layer->visible = 1;
        // The last layer takes what the division leaves over: with three layers, 20,000 gives
        // 6,666, 6,666 and 6,668.
        const int share = layer->next ? count / 3 : count - made;
        // made runs on across the layers, so no two outlines share a grid cell. Cells are 60 apart
        // and outlines 40 wide, which leaves a gap of 20. Number 19,999 falls in column 199, row
        // 99, and reaches x 11,980 and z 5,980, inside the lot bounds set above.
        for (int i = 0; i < share; ++i, ++made)
            Outline(type, static_cast<float>(made % 200) * 60.0f, static_cast<float>(made / 200) * 60.0f, 40.0f,
                    layer);
    }
    return model;
}

// Follows next from the layer it is given, so it must get the head of the list to reach the whole
// document; null does nothing.
void UpdateEveryBound(Layer* layer)
{
    for (; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next)
            UpdateObjectBounds(object);
    }
}

void BM_WorkOnAllFloors(benchmark::State& state)
{
    ScratchTmpDir scratch;
    DocumentModel* model = Design(static_cast<int>(state.range(0)), kRectangleObj);
    double floorTotal = 0.0;
    double boundsTotal = 0.0;
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    for (auto _ : state) {
        auto start = BenchClock::now();
        handler->workOnFloorUsingCommand(command::kViewAllFloors);
        floorTotal += Seconds(start, BenchClock::now());
        start = BenchClock::now();
        UpdateEveryBound(model->itsLayers);
        RenderAllLayers();
        boundsTotal += Seconds(start, BenchClock::now());
    }
    // A total in seconds over the iterations, times 1e3, gives the mean milliseconds of one run.
    state.counters["floor_ms"] = floorTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["bounds_ms"] = boundsTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["floor_vs_bounds"] = boundsTotal > 0.0 ? floorTotal / boundsTotal : 0.0;
    DisposeDocumentModel(model);
}
BENCHMARK(BM_WorkOnAllFloors)->Arg(20000)->Unit(benchmark::kMillisecond);

// The first `count` walls of the current layer selected, nothing else.
void SelectOriginals(DocumentModel* model, int count)
{
    // Clears the selection on all layers first, as a mirror or paste may have left other objects
    // selected.
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    int n = 0;
    for (Objex* object = model->itsCurLayer->firstObject; object && n < count; object = object->next, ++n)
        SelectObj(object, kSelect, 0);
}

// The objects added since the originals go again, outside the timing.
void DropCopies(DocumentModel* model, int count)
{
    // Steps over the originals; with no more than count objects on the layer this ends at null and
    // nothing is selected below.
    Objex* object = model->itsCurLayer->firstObject;
    for (int n = 0; object && n < count; ++n)
        object = object->next;
    // The originals may still be selected here, and the delete command would then take them along
    // with the copies.
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    for (; object; object = object->next)
        SelectObj(object, kSelect, 0);
    TopLevelObjectAllLayers(model->itsLayers, kDeleteObjectsCommand, 0);
}

void BM_MirrorSelectedWalls(benchmark::State& state)
{
    ScratchTmpDir scratch;
    const int walls = static_cast<int>(state.range(0));
    DocumentModel* model = Design(walls, kWallObj);
    // All the walls on the current floor.
    Layer* first = model->itsLayers;
    // SelectOriginals and DropCopies walk the current layer alone, so walls left on other layers
    // would be missing from the measured selection. The walk starts after the first layer, so it
    // does not move walls from a layer onto itself.
    for (Layer* layer = first->next; layer; layer = layer->next) {
        // Reads the head anew each time, because unlinking and appending change the object's next
        // pointer and a plain walk would lose its place.
        while (Objex* object = layer->firstObject) {
            UnlinkObject(object);
            AppendObjectToLayer(object, first);
        }
    }
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    double mirrorTotal = 0.0;
    double plainTotal = 0.0;
    for (auto _ : state) {
        SelectOriginals(model, walls);
        auto start = BenchClock::now();
        handler->mirrorObjectsUsingCommand(command::kMirrorLeftRight);
        mirrorTotal += Seconds(start, BenchClock::now());
        state.PauseTiming();
        // Without this the mirrored walls would stay in the document and the paste would be timed
        // on a larger design than the mirror. The originals are then selected again, so both parts
        // work on the same walls.
        DropCopies(model, walls);
        SelectOriginals(model, walls);
        state.ResumeTiming();

        start = BenchClock::now();
        DoCopyObjects();
        DoPasteObjects();
        StoreUndo("Paste");
        plainTotal += Seconds(start, BenchClock::now());
        state.PauseTiming();
        DropCopies(model, walls);
        state.ResumeTiming();
    }
    state.counters["mirror_ms"] = mirrorTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["copy_paste_undo_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["mirror_vs_copy_paste_undo"] = plainTotal > 0.0 ? mirrorTotal / plainTotal : 0.0;
    DisposeDocumentModel(model);
}
BENCHMARK(BM_MirrorSelectedWalls)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
