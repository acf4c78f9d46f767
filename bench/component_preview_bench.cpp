// The component tool's preview build of a drawing of 200 casing outlines on
// the preview opening, next to its core: the outside band of each outline
// (MakeParallel on 200 copies). Goal: the build at most 1.5 times the bands.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/type_data.h"
#include "tools/portano/component_builders.h"
#include "tools/portano/component_outlines.h"

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

namespace {

constexpr int kOutlines = 200;

// A document with 200 drawn casing outlines of six corners on its current
// floor, and the preview wall with its custom window on a layer of its own.
struct Drawing {
    DocumentModel* document = nullptr;
    Layer* previewLayer = nullptr;
    Objex* window = nullptr;
    std::vector<Objex*> outlines;

    Drawing()
    {
        document = CreateDocumentModel();
        DocState* s = document->itsDocState;
        s->drawingScale = 72.0f;
        s->worldUnitCode = 1;
        s->viewOrientation = 2;
        Layer* floor = document->itsCurLayer;
        for (int i = 0; i < kOutlines; ++i) {
            const float x = static_cast<float>(i % 20) * 30.0f;
            const float z = -static_cast<float>(i / 20) * 30.0f;
            Objex* outline = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{},
                                          nullptr, nullptr, nullptr, floor, nullptr);
            outline->subtype = 3;
            outline->ringCount = 1;
            outline->param4 = kWindowCasingComponent;
            for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {20.f, -5.f}, {20.f, -15.f}, {10.f, -20.f},
                                         {0.f, -20.f}})
                AppendPointToObject(CreatePointAt(x + dx, 0.0f, z + dz, outline), outline);
            AppendObjectToLayer(outline, floor);
            UpdateObjectBounds(outline);
            outlines.push_back(outline);
        }
        previewLayer = CreateLayer("Preview Wall", 1, 1, nullptr);
        Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 6, 0, FloatRect{}, nullptr,
                                   nullptr, nullptr, previewLayer, nullptr);
        AppendPointToObject(CreatePointAt(-600, 0, 0, wall), wall);
        AppendPointToObject(CreatePointAt(600, 0, 0, wall), wall);
        AppendObjectToLayer(wall, previewLayer);
        auto* record = new (std::nothrow) AttachmentRecord();
        record->style = kCustomWindowStyle;
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        record->width = 600.0f;
        record->height = 300.0f;
        record->trimWidth = 3.0f;
        window = CreateObject(kWindowObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                              nullptr, nullptr, record);
        AppendPointToObject(CreatePointAt(-300, 0, 0, window), window);
        AppendPointToObject(CreatePointAt(300, 0, 0, window), window);
        AppendChildToObject(window, wall);
        gPreviewWallObject = wall;
    }

    ~Drawing()
    {
        gPreviewWallObject = nullptr;
        DisposeLayer(previewLayer);
        DisposeDocumentModel(document);
    }
};

void BM_ComponentPreviewBuildOf200Outlines(benchmark::State& state)
{
    Drawing drawing;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildCustomWindowFrameForPreview(drawing.window));
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_ComponentPreviewBuildOf200Outlines);

// The baseline: a copy of each outline widened to the outside by the trim.
void BM_MakeParallelOf200Copies(benchmark::State& state)
{
    Drawing drawing;
    for (auto _ : state) {
        for (Objex* outline : drawing.outlines) {
            Objex* copy = DuplicateObject(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
            copy->optionFlags = 2;
            Objex* band = MakeParallel(copy, 3.0f, false);
            benchmark::DoNotOptimize(band);
            DeleteObj(band);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_MakeParallelOf200Copies);

}  // namespace
