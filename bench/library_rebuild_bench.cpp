// Rebuilding a numbered category of 682 materials must stay within three
// times checking its 1,364 files (each picture and its information file) with
// std::filesystem::exists; a paint category of 420 colours within five times
// reading its INI file once. Each pair runs over the same files in the same
// run; compare the pair.

#include "engine/model/ini_files.h"
#include "shell/library/content_library_manager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kNumbered = 682;
constexpr int kPaints = 420;

struct NumberedFolder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString();
    NumberedFolder()
    {
        for (int n = 1; n <= kNumbered; ++n) {
            const std::string base = path + "/BRICK" + std::to_string(n);
            std::ofstream(base + ".QTX") << "x";
            std::ofstream(base + ".QTI") << "[Description]\nName=Brick " << n << "\n";
        }
    }
};

struct PaintFolder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/Reds";
    std::string file = path + "/Reds.INI";
    PaintFolder()
    {
        std::filesystem::create_directories(path);
        std::ofstream out(file);
        out << "[CategoryInfo]\nCatID=1\n[PaintInfo]\n";
        for (int n = 1; n <= kPaints; ++n)
            out << "Red-" << n << "=" << n % 256 << "\nGreen-" << n << "=1\nBlue-" << n << "=2\nName-" << n
                << "=Red " << n << "\n";
    }
};

void BM_RebuildNumberedCategory(benchmark::State& state)
{
    static NumberedFolder folder;
    ContentCategoryItem item("Brick", folder.path.c_str(), nullptr, kMaterialsCategory, 10);
    item.setBaseTextureIDTextureCountTextureFilePrefix(100, kNumbered, "BRICK");
    for (auto _ : state) {
        ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(item);
        benchmark::DoNotOptimize(item.numberOfSymEntries());
    }
    if (item.numberOfSymEntries() != kNumbered)
        state.SkipWithError("not every texture was listed");
}
BENCHMARK(BM_RebuildNumberedCategory)->Unit(benchmark::kMillisecond);

void BM_RebuildNumberedCategoryBaselineExists(benchmark::State& state)
{
    static NumberedFolder folder;
    for (auto _ : state) {
        int found = 0;
        for (int n = 1; n <= kNumbered; ++n) {
            const std::string base = folder.path + "/BRICK" + std::to_string(n);
            found += std::filesystem::exists(base + ".QTX") + std::filesystem::exists(base + ".QTI");
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RebuildNumberedCategoryBaselineExists)->Unit(benchmark::kMillisecond);

void BM_RebuildPaintCategory(benchmark::State& state)
{
    static PaintFolder folder;
    ContentCategoryItem item("Reds", folder.path.c_str(), nullptr, kColorsCategory, 9);
    for (auto _ : state) {
        ContentLibraryManager::sharedContentLibraryManager().rebuildSymEntryListForItem(item);
        benchmark::DoNotOptimize(item.numberOfSymEntries());
    }
    if (item.numberOfSymEntries() != kPaints)
        state.SkipWithError("not every colour was listed");
}
BENCHMARK(BM_RebuildPaintCategory)->Unit(benchmark::kMillisecond);

// One read of the file's last key parses the whole file once.
void BM_RebuildPaintCategoryBaselineOneParse(benchmark::State& state)
{
    static PaintFolder folder;
    for (auto _ : state) {
        char name[251] = {};
        benchmark::DoNotOptimize(GetPrivateProfileString("PaintInfo", "Name-420", "", name, sizeof name, folder.file.c_str()));
    }
}
BENCHMARK(BM_RebuildPaintCategoryBaselineOneParse)->Unit(benchmark::kMillisecond);

}  // namespace
