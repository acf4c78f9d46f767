// The terrain tool's terrain file: a 600 x 600-cell grid (361,201 heights)
// and 2,000 contour points in 20 lines, written and read back, against the
// same bytes written through plain file calls as every save here writes (a
// new file, flushed, renamed over the target, the folder flushed) and read
// (read whole, every height decoded), in the same run.

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "bench/bench_support.h"
#include "tools/terravel/terrain/topo_file.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TerrainFileDesign {
    TerrainFileDesign()
    {
        ResetEngineGlobals();
        saved = gShellServices;
        gShellServices.Refresh = [] {};
        writer.emplace(DoWriteObjects, &TerrainDoWriteObjects);
        document = CreateDocumentModel();
        gPlugInputVersion = 12000;
        float* heights = new float[601 * 601];
        for (int i = 0; i < 601 * 601; ++i)
            heights[i] = static_cast<float>(i % 977) * 0.25f;
        InstallTopoGrid(heights, 600, 600);
        for (int line = 0; line < 20; ++line) {
            Objex* contour = nullptr;
            for (int p = 0; p < 100; ++p)
                contour = BuildPoly(contour, p * 40.0f, 0.0f, line * 200.0f + (p % 7) * 3.0f,
                                    document->itsCurLayer, p == 0 ? 1 : 2, true);
            BuildPoly(contour, 0, 0, 0, document->itsCurLayer, 3, true);
            contour->type = kTopoLineObj;
            contour->penWidth = line * 12.0f;
        }
        path = (fs::path(scratch.folder.path().toStdString()) / "plot.qto").string();
        TopoFileWrite(path.c_str(), false);
        bytes.resize(fs::file_size(path));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
            std::fclose(file);
        }
    }
    ~TerrainFileDesign()
    {
        DisposeDocumentModel(document);
        writer.reset();
        gShellServices = saved;
        ResetEngineGlobals();
    }

    ScratchTmpDir scratch;
    ShellServices saved;
    std::optional<ScopedReplacement<void()>> writer;
    DocumentModel* document = nullptr;
    std::string path;
    std::vector<char> bytes;
};

void BM_TopoFileWrite(benchmark::State& state)
{
    TerrainFileDesign design;
    for (auto _ : state)
        benchmark::DoNotOptimize(TopoFileWrite(design.path.c_str(), false));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(design.bytes.size()));
}
BENCHMARK(BM_TopoFileWrite)->Unit(benchmark::kMillisecond);

void BM_TopoFileWrite_Plain(benchmark::State& state)
{
    TerrainFileDesign design;
    const std::string temp = design.path + ".new";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, design.bytes.data(), design.bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), design.path.c_str());
        const int folder = ::open(fs::path(design.path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folder);
        ::close(folder);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(design.bytes.size()));
}
BENCHMARK(BM_TopoFileWrite_Plain)->Unit(benchmark::kMillisecond);

// Each read adds the file's 20 lines: they go again before the next.
void BM_TopoFileRead(benchmark::State& state)
{
    TerrainFileDesign design;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TopoFileRead(design.path.c_str()));
        state.PauseTiming();
        DeleteLayerObjects(design.document->itsCurLayer);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(design.bytes.size()));
}
BENCHMARK(BM_TopoFileRead)->Unit(benchmark::kMillisecond);

// The same bytes read whole, then every height decoded, as a plain reader of
// a file does: its buffer sized from the file, the heights from the header.
void BM_TopoFileRead_Plain(benchmark::State& state)
{
    TerrainFileDesign design;
    for (auto _ : state) {
        const int fd = ::open(design.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat file {};
        ::fstat(fd, &file);
        std::vector<char> in(static_cast<size_t>(file.st_size));
        benchmark::DoNotOptimize(::read(fd, in.data(), in.size()));
        ::close(fd);
        auto heights = std::make_unique_for_overwrite<float[]>(601 * 601);
        for (size_t i = 0; i < 601 * 601; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(in.data() + 42 + 4 * i);
            const uint32_t bits = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
            std::memcpy(&heights[i], &bits, 4);
        }
        benchmark::DoNotOptimize(heights.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(design.bytes.size()));
}
BENCHMARK(BM_TopoFileRead_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
