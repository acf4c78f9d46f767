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

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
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

// A hash of what the import made: every object's kind, boxes and flags, every
// point's position, tangents, selection and ring measures. A change of speed
// work that alters the result shows here.
class ResultHash {
public:
    template <class T>
    void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    void AddFloats(std::initializer_list<float> values)
    {
        for (float v : values)
            Add(v);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t ImportedObjectsHash(const Layer* layer)
{
    ResultHash hash;
    // Identifiers counted from the first object's, as the document goes on
    // numbering from one round to the next.
    const std::uint32_t firstObject = layer->firstObject ? layer->firstObject->objectID : 0;
    const std::uint32_t firstPoint =
        layer->firstObject && layer->firstObject->firstPoint ? layer->firstObject->firstPoint->pointID : 0;
    for (const Objex* o = layer->firstObject; o; o = o->next) {
        hash.Add(o->objectID - firstObject);
        hash.Add(o->type);
        hash.Add(o->subtype);
        hash.Add(o->closed);
        hash.Add(o->pointCount);
        hash.Add(o->optionFlags);
        hash.AddFloats({o->bounds.floatTop, o->bounds.floatLeft, o->bounds.floatBottom, o->bounds.floatRight});
        const Float3DRect& b = o->bounds3D;
        hash.AddFloats({b.floatTop, b.floatLeft, b.floatBack, b.floatBottom, b.floatRight, b.floatFront});
        hash.AddFloats({o->param1, o->param2, o->param3});
        for (const Poinz* p = o->firstPoint; p; p = p->next) {
            hash.Add(p->pointID - firstPoint);
            hash.Add(p->selected);
            for (const Vector3& v : {p->position, p->inTangent, p->outTangent})
                hash.AddFloats({v.x, v.y, v.z});
            hash.AddFloats({p->textureU, p->textureV, p->lengthAlongRing, p->ringLength});
        }
    }
    return hash.value();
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
    std::uint64_t hash = 0;
    for (auto _ : state) {
        Import(&params);
        ReadDXFBinaryFile();
        state.PauseTiming();
        objects = 0;
        for (const Objex* o = document->itsCurLayer->firstObject; o; o = o->next)
            ++objects;
        hash = ImportedObjectsHash(document->itsCurLayer);
        DeleteLayerObjects(document->itsCurLayer);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    // In two halves, each exact in a counter's double.
    state.counters["hash_hi"] = static_cast<double>(hash >> 32);
    state.counters["hash_lo"] = static_cast<double>(hash & 0xffffffffu);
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
