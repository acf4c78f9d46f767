// The fireplace file: a few hundred bytes each way. 1,000 save and open round
// trips of a standard fireplace with a custom chimney texture are measured
// beside their baseline: the same bytes created as a file by
// WriteStreamToFile and taken back by ReadFileIntoStream. Compare the pair.

#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_file.h"
#include "tools/flarion/fireplace_state.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct FireplaceFileDocument {
    FireplaceFileDocument()
    {
        model = CreateDocumentModel();
        gCurFireplace = &current;
        SetSingleFireplaceDefaults(&current);
        std::string picture = "/pictures/old brick.png";
        current.chimneyTextureID = NewCustomTextureID(picture);
        path = folder.filePath(QStringLiteral("design.krz")).toStdString();
    }
    ~FireplaceFileDocument()
    {
        gCurFireplace = nullptr;
        DisposeDocumentModel(model);
    }
    DocumentModel* model;
    FireplaceState current{};
    QTemporaryDir folder;
    std::string path;
};

void BM_FireplaceFileRoundTrip(benchmark::State& state)
{
    FireplaceFileDocument document;
    for (auto _ : state) {
        if (!WriteKRZFile(document.path.c_str()) || !ReadKRZFile(document.path.c_str()))
            state.SkipWithError("the file did not make the round trip");
    }
}
BENCHMARK(BM_FireplaceFileRoundTrip)->Iterations(1000);

void BM_FireplaceFileRoundTripBaseline(benchmark::State& state)
{
    FireplaceFileDocument document;
    if (!WriteKRZFile(document.path.c_str())) {
        state.SkipWithError("the file was not written");
        return;
    }
    std::ifstream in(document.path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        BeginStreamWrite();
        WriteSome(bytes.data(), bytes.size());
        if (!WriteStreamToFile(document.path.c_str()) || !ReadFileIntoStream(document.path.c_str()))
            state.SkipWithError("the bytes did not make the round trip");
        ReleaseInputStream();
    }
}
BENCHMARK(BM_FireplaceFileRoundTripBaseline)->Iterations(1000);

}  // namespace
