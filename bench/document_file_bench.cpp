// Saving, opening and one undo snapshot of a large design, each beside the
// time to write or read the same number of bytes with plain file calls. The
// save also flushes the new file to disk before it replaces the old one; the
// plain write is measured with and without that flush.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 20'000;

// A design of kObjects small outlines spread over the three floors, saved
// once, in a scratch folder that is also the program's temporary folder.
struct LargeDesign {
    fs::path folder;
    fs::path plan;
    DocumentModel* document = nullptr;
    int64_t fileBytes = 0;

    LargeDesign()
    {
        std::string pattern = (fs::temp_directory_path() / "domisto-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        ::setenv("TMPDIR", folder.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        plan = folder / "large.dsp";

        document = CreateDocumentModelWithUndo();
        const int16_t kinds[] = {kClosedPolygonObj, kRectangleObj, kLineObj, kOpenPolygonObj};
        int made = 0;
        for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
            const int share = layer->next ? kObjects / 3 : kObjects - made;
            for (int i = 0; i < share; ++i, ++made) {
                const float x = static_cast<float>(made % 200) * 10.0f;
                const float z = static_cast<float>(made / 200) * 10.0f;
                Objex* object = CreateObject(kinds[made % 4], 1, 1, RGBColor{65535, 65535, 65535}, RGBColor{},
                                             1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
                if (!object)
                    std::abort();
                for (const auto& corner : {std::pair{0.0f, 0.0f}, {8.0f, 0.0f}, {8.0f, 8.0f}, {0.0f, 8.0f}})
                    AppendPointToObject(CreatePointAt(x + corner.first, 0.0f, z + corner.second, object), object);
                AppendObjectToLayer(object, layer);
            }
        }
        if (KeyFileWrite(plan.c_str(), 1) != 1)
            std::abort();
        fileBytes = static_cast<int64_t>(fs::file_size(plan));
    }
    ~LargeDesign()
    {
        DisposeDocumentModel(document);
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

LargeDesign& Design()
{
    static LargeDesign design;
    return design;
}

void BM_SaveDocument(benchmark::State& state)
{
    LargeDesign& design = Design();
    gCurDocument = design.document;
    for (auto _ : state) {
        if (KeyFileWrite(design.plan.c_str(), 1) != 1)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * design.fileBytes);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state)
{
    LargeDesign& design = Design();
    gCurDocument = design.document;
    for (auto _ : state) {
        if (KeyFileRead(design.plan.c_str()) != 1)
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(state.iterations() * design.fileBytes);
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_StoreUndo(benchmark::State& state)
{
    LargeDesign& design = Design();
    gCurDocument = design.document;
    for (auto _ : state) {
        if (StoreUndo("Move") != 1)
            state.SkipWithError("snapshot failed");
    }
    state.SetBytesProcessed(state.iterations() * design.fileBytes);
}
BENCHMARK(BM_StoreUndo)->Unit(benchmark::kMillisecond);

// The same number of bytes with open, write (and fsync) and close.
void BM_PlainFileWrite(benchmark::State& state)
{
    LargeDesign& design = Design();
    const std::vector<char> bytes(static_cast<size_t>(design.fileBytes), 'x');
    const fs::path path = design.folder / "plain.bin";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("plain write failed");
        if (state.range(0))
            ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * design.fileBytes);
}
BENCHMARK(BM_PlainFileWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same number of bytes with open, read and close.
void BM_PlainFileRead(benchmark::State& state)
{
    LargeDesign& design = Design();
    std::vector<char> bytes(static_cast<size_t>(design.fileBytes));
    for (auto _ : state) {
        const int fd = ::open(design.plan.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("plain read failed");
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * design.fileBytes);
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
