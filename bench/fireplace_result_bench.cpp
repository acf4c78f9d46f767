// The fireplace tool's result for the host: its data block keeps the record
// of every fireplace of the design. Writing the result with 200 records is
// measured beside its baseline: the same bytes, already assembled, created
// as a file by WriteStreamToFile. Compare the pair.

#include "tools/common/tool_result.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kFireplaces = 200;

// A design whose tool knows 200 fireplaces, the current one among them.
struct FireplacesDocument {
    FireplacesDocument()
    {
        model = CreateDocumentModel();
        gCurFireplace = &current;
        SetSingleFireplaceDefaults(&current);
        current.style = 1;
        ClearFirePlugState();
        gPlugInputVersion = 12000;
        for (uint32_t id = 1; id < kFireplaces; ++id) {
            FireplaceState stored = current;
            stored.fireplaceID = id;
            gFirePlugState.storedStates.push_back(stored);
            gFirePlugState.hostFireplaceIDs.push_back(id);
        }
        path = folder.filePath(QStringLiteral("data.azf")).toStdString();
        DoWriteObjectsToHub.Install(&FireplaceWriteObjectsToHub);
        DoWriteBlackBoxToHub.Install(&FireplaceWriteBlackBoxToHub);
    }
    ~FireplacesDocument()
    {
        DoWriteObjectsToHub.Restore();
        DoWriteBlackBoxToHub.Restore();
        ClearFirePlugState();
        gPlugInputVersion = 0;
        gCurFireplace = nullptr;
        DisposeDocumentModel(model);
    }
    DocumentModel* model;
    FireplaceState current{};
    QTemporaryDir folder;
    std::string path;
};

void BM_FireplaceResultOf200(benchmark::State& state)
{
    FireplacesDocument document;
    for (auto _ : state) {
        if (!FileWriteToHub(document.path.c_str(), 111))
            state.SkipWithError("the result was not written");
    }
    state.SetItemsProcessed(state.iterations() * kFireplaces);
}
BENCHMARK(BM_FireplaceResultOf200);

void BM_FireplaceResultOf200Baseline(benchmark::State& state)
{
    FireplacesDocument document;
    if (!FileWriteToHub(document.path.c_str(), 111)) {
        state.SkipWithError("the result was not written");
        return;
    }
    std::ifstream in(document.path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        BeginStreamWrite();
        WriteSome(bytes.data(), bytes.size());
        if (!WriteStreamToFile(document.path.c_str()))
            state.SkipWithError("the file was not written");
    }
    state.SetItemsProcessed(state.iterations() * kFireplaces);
}
BENCHMARK(BM_FireplaceResultOf200Baseline);

}  // namespace
