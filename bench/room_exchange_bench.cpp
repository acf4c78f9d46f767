// The room tool's reading of the host's design against the engine's reader
// of the same file, in the same run: a design of 20,000 lines over the three
// floors, written once by the host's writer. The room tool reads every
// object and then deletes it, keeping the floors.

#include "bench/bench_support.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/replaceable.h"
#include "tools/chambrino/room_exchange.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kObjects = 20000;

struct HostFile {
    ScratchTmpDir tmp;
    std::string path;
    DocumentModel* design = nullptr;
    DocumentModel* tool = nullptr;

    HostFile()
    {
        design = CreateDocumentModelWithUndo();
        gCurDocument = design;
        Layer* floors[3] = {GetLayerFromName("First Floor"), GetLayerFromName("Second Floor"),
                            GetLayerFromName("Third Floor")};
        for (int i = 0; i < kObjects; ++i) {
            Layer* layer = floors[i % 3];
            Objex* line = CreateObject(kLineObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                                       nullptr, nullptr, layer, nullptr);
            const float x = static_cast<float>(i % 200) * 10.0f;
            const float z = static_cast<float>(i / 200) * 10.0f;
            AppendPointToObject(CreatePointAt(x, 0, z, line), line);
            AppendPointToObject(CreatePointAt(x + 8, 0, z + 8, line), line);
            AppendObjectToLayer(line, layer);
        }
        DeletePlugInDataList();
        path = tmp.folder.filePath(QStringLiteral("data.azf")).toStdString();
        if (!PlugInFileWrite(path.c_str(), 129, 0, 12000))
            std::abort();
        tool = CreateDocumentModelWithUndo();
    }
    ~HostFile()
    {
        DisposeDocumentModel(tool);
        DisposeDocumentModel(design);
        gCurDocument = nullptr;
    }
};

HostFile& File()
{
    static std::unique_ptr<HostFile> file = std::make_unique<HostFile>();
    return *file;
}

void ReadInto(benchmark::State& state)
{
    HostFile& file = File();
    for (auto _ : state) {
        gCurDocument = file.tool;
        if (!PlugInFileRead(file.path.c_str(), 129))
            state.SkipWithError("the file was not read");
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_HostPlugInFileRead(benchmark::State& state) { ReadInto(state); }

void BM_RoomPlugInFileRead(benchmark::State& state)
{
    ScopedReplacement<bool()> objects(DoReadPlugInObjects, &ChambrinoReadPlugInObjects);
    ScopedReplacement<bool(int32_t)> block(DoReadPlugInBlackBox, &ChambrinoReadPlugInBlackBox);
    ReadInto(state);
}

BENCHMARK(BM_HostPlugInFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomPlugInFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
