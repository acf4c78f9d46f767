// The import tool on a large drawing: 200,000 entities on 2,000 layers in
// turn, written once as DXF 2004. The capture into the record stream and the
// building of plan objects from it, next to the kit's bare reading of the
// same file in the same run.

#include "bench/cadkit_large_drawing.h"
#include "bench/plan_bench_support.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tools/indraft/dxf_records.h"
#include "tools/indraft/import.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kLayers = 2000;

// The drawing file, made on first use and kept for the run.
const std::filesystem::path& LargeDrawingFile()
{
    static QTemporaryDir folder;
    static const std::filesystem::path file = [] {
        std::unique_ptr<cadkit::Database> db = cadkit_bench::LargeDrawing();
        std::vector<cadkit::ObjectId> layers;
        for (int i = 0; i < kLayers; ++i) {
            auto layer = cadkit::LayerTableRecord::createObject();
            layer->setName("Layer " + std::to_string(i));
            layer->color = static_cast<int16_t>(1 + i % 255);
            layers.push_back(db->table(cadkit::TableKind::Layer).add(std::move(layer)));
        }
        int i = 0;
        for (cadkit::ObjectIterator it = db->modelSpace().newIterator(); !it.done(); it.step(), ++i)
            it.entity()->setLayer(layers[std::size_t(i % kLayers)]);
        const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "large.dxf";
        cadkit::writeFile(*db, path, cadkit::SaveType::DXF, cadkit::Version::R2004);
        return path;
    }();
    return file;
}

void BM_IndraftKitReadFile(benchmark::State& state)
{
    const std::filesystem::path& file = LargeDrawingFile();
    for (auto _ : state) {
        std::unique_ptr<cadkit::Database> db = cadkit::readFile(file);
        benchmark::DoNotOptimize(db.get());
    }
}
BENCHMARK(BM_IndraftKitReadFile)->Unit(benchmark::kMillisecond);

void BM_IndraftCaptureAndBuildObjects(benchmark::State& state)
{
    const std::filesystem::path& file = LargeDrawingFile();
    // Saved before the document is made: making one makes it current, and
    // the saved one is put back after this one is gone.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, gCurDocument);
    DocumentModel* document = CreateDocumentModel();
    DXFImportParams params;
    params.pszInputFile = file.string();
    params.dScalar = 2.0;
    std::size_t objects = 0;
    for (auto _ : state) {
        Import(&params);
        ReadDXFBinaryFile();
        state.PauseTiming();
        objects = 0;
        for (const Objex* o = document->itsCurLayer->firstObject; o; o = o->next)
            ++objects;
        DeleteLayerObjects(document->itsCurLayer);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    DisposeDocumentModel(document);
}
BENCHMARK(BM_IndraftCaptureAndBuildObjects)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_IndraftCaptureOnly(benchmark::State& state)
{
    DXFImportParams params;
    params.pszInputFile = LargeDrawingFile().string();
    params.dScalar = 2.0;
    for (auto _ : state)
        Import(&params);
    state.counters["bytes"] = static_cast<double>(gOutDataBuffer.size());
    gOutDataBuffer.clear();
}
BENCHMARK(BM_IndraftCaptureOnly)->Unit(benchmark::kMillisecond);

}  // namespace
