// A library notice makes the door/window tool rebuild the shown category: a
// category of 500 custom doors must rebuild within twice listing its folder
// with std::filesystem and reading its 500 information files plainly. Both
// run over the same files in the same run; compare the pair.

#include "engine/model/library_pages.h"
#include "shell/library/content_category_item.h"
#include "tools/portano/component_content.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Both benches read one folder of generated doors, which Folder() writes on its first call, ahead
// of either timed loop. The first bench rebuilds a single category item over that folder again and
// again, while the second lists the folder and reads the information files whole without parsing
// them. Neither changes the files, so the benches can run in either order or alone.
constexpr int kEntries = 500;

struct DoorFolder {
    QTemporaryDir dir;
    // Must stay declared after dir, whose path it reads, as members are initialized in order of
    // declaration.
    std::string path = dir.path().toStdString() + "/Interior";
    DoorFolder()
    {
        std::filesystem::create_directories(path);
        for (int n = 1; n <= kEntries; ++n) {
            const std::string base = path + "/Door" + std::to_string(n);
            // The unnamed stream is closed at the end of its statement, so the file is complete
            // before a bench reads it.
            std::ofstream(base + ".QTG") << "definition";
            std::ofstream(base + ".QTI") << "[Description]\nAttachmentName=Door " << n
                                         << "\nAttachmentDescription=Six panels\nAttachmentWidth=36\n"
                                            "AttachmentHeight=80\n";
            std::ofstream(base + ".QPV") << "p";
        }
    }
};

DoorFolder& Folder()
{
    static DoorFolder folder;
    return folder;
}

void BM_ComponentNoticeRebuild500(benchmark::State& state)
{
    ContentCategoryItem item("Interior", Folder().path.c_str(), nullptr, kCustomDoorsCategory, 25);
    for (auto _ : state) {
        RebuildForNotice(kCustomDoorsCategory, 25, item);
        benchmark::DoNotOptimize(item.numberOfSymEntries());
    }
    // Checked after the loop, so it also catches rebuilds that add to the old entries instead of
    // replacing them, once there are two or more iterations.
    if (item.numberOfSymEntries() != kEntries)
        state.SkipWithError("not every door was listed");
}
BENCHMARK(BM_ComponentNoticeRebuild500)->Unit(benchmark::kMillisecond);

void BM_ComponentNoticeRebuild500BaselineListAndRead(benchmark::State& state)
{
    const std::string& path = Folder().path;
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& file : std::filesystem::directory_iterator(path)) {
            // Each door has three files, so 1,500 are listed and 500 read.
            if (file.path().extension() != ".QTI")
                continue;
            std::ifstream in(file.path(), std::ios::binary);
            // The braces matter: with parentheses this line would declare a function.
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ComponentNoticeRebuild500BaselineListAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
