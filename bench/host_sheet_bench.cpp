// Rotate Entire Plan of the rotate sheet on 20,000 objects, next to its plain
// baseline in the same run: a loop that turns every position and tangent of
// the same points plus one undo step. plan_rotate_vs_raw should stay at 3 or
// below.

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/transforms.h"
#include "shell/core/edit_sheets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Builds a fresh model whose current layer holds `count` three-cornered closed polygons, 200 to a
// row at a pitch of 60, each with legs of 40. Object 201, for example, starts at (60, 60). With
// 20,000 objects the grid ends at x 11,980 and z 5,980, inside the lot bounds set here. A failed
// creation aborts, as a smaller plan would falsify the timings.
DocumentModel* Design(int count)
{
    UseTopView();
    DocumentModel* model = CreateDocumentModelWithUndo();
    if (!model)
        std::abort();
    model->itsDocState->lotBounds = {-20000.0f, -20000.0f, 20000.0f, 20000.0f};
    Layer* layer = model->itsCurLayer;
    const RGBColor white{65535, 65535, 65535};
    for (int i = 0; i < count; ++i) {
        Objex* object = CreateObject(kClosedPolygonObj, 1, 1, white, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                     nullptr, nullptr, layer, nullptr);
        if (!object)
            std::abort();
        object->planBits = 2;
        const float x = static_cast<float>(i % 200) * 60.0f;
        const float z = static_cast<float>(i / 200) * 60.0f;
        AppendPointToObject(CreatePointAt(x, 0.0f, z, object), object);
        AppendPointToObject(CreatePointAt(x + 40.0f, 0.0f, z, object), object);
        AppendPointToObject(CreatePointAt(x + 40.0f, 0.0f, z + 40.0f, object), object);
        AppendObjectToLayer(object, layer);
        // The object was created with an empty rectangle, so its bounds can be worked out only
        // after its three corners are in.
        UpdateObjectBounds(object);
    }
    return model;
}

// Walks from the given layer to the end of the list and turns the points in place about the
// origin. It leaves object bounds as they were, and a null layer leaves just the undo step.
void RawRotation(Layer* layer, float angle)
{
    for (; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            for (Poinz* p = object->firstPoint; p; p = p->next) {
                Rotate(&p->position.x, &p->position.z, 0.0f, 0.0f, angle);
                Rotate(&p->inTangent.x, &p->inTangent.z, 0.0f, 0.0f, angle);
                Rotate(&p->outTangent.x, &p->outTangent.z, 0.0f, 0.0f, angle);
            }
        }
    }
    StoreUndo("Rotate Entire Plan");
}

void BM_RotateEntirePlan(benchmark::State& state)
{
    ScratchTmpDir scratch;  // the undo snapshots go there
    DocumentModel* model = Design(static_cast<int>(state.range(0)));
    double sheetTotal = 0.0;
    double rawTotal = 0.0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        RotateSelectionOrPlan(true, 0.5f);
        sheetTotal += Seconds(start, BenchClock::now());
        start = BenchClock::now();
        // Works on the points the sheet call has just handled, with the opposite angle; the model
        // is not rebuilt between rounds.
        RawRotation(model->itsLayers, -0.5f);
        rawTotal += Seconds(start, BenchClock::now());
    }
    // Mean per round in milliseconds: 0.5 s over 20 rounds gives 25.
    state.counters["plan_rotate_ms"] = sheetTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["raw_ms"] = rawTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["plan_rotate_vs_raw"] = rawTotal > 0.0 ? sheetTotal / rawTotal : 0.0;
    DisposeDocumentModel(model);
}
// The benchmark's own time covers both halves of a round, so only the counters tell them apart.
BENCHMARK(BM_RotateEntirePlan)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
