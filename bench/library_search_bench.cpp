// A plant search by growing conditions over all twelve built-in ranges of a
// generated library must stay within three times reading the same info files
// once plainly. Both run over the same files in the same run; compare the pair.

#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "shell/library/category_trees.h"
#include "shell/library/library_search.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The library is the support root while a bench runs, and only then.
struct SupportRoot {
    explicit SupportRoot(const QTemporaryDir& dir)
    {
        if (const char* old = std::getenv(kSupportRootVariable))
            saved = old;
        ::setenv(kSupportRootVariable, dir.path().toStdString().c_str(), 1);
    }
    ~SupportRoot()
    {
        if (saved.empty())
            ::unsetenv(kSupportRootVariable);
        else
            ::setenv(kSupportRootVariable, saved.c_str(), 1);
    }
    std::string saved;
};

// Every built-in plant with its picture, preview and info file; every other
// plant grows in zone 5.
struct PlantLibrary {
    QTemporaryDir dir;
    std::vector<std::string> infoFiles;
    size_t zoneFive = 0;
    PlantLibrary()
    {
        const SupportRoot root(dir);
        for (const NumberedCategory& row : kBuiltInPlantCategories) {
            for (uint32_t i = 0; i < row.count; ++i) {
                std::string info;
                if (!GetTextureInfoFileNameFromID(row.firstTextureID + static_cast<int32_t>(i), info))
                    continue;
                std::filesystem::create_directories(std::filesystem::path(info).parent_path());
                const std::string stem = info.substr(0, info.size() - 3);
                std::ofstream(stem + "QTX") << "x";
                std::ofstream(stem + "QPV") << "p";
                const bool grows = infoFiles.size() % 2 == 0;
                std::ofstream(info) << "[Description]\nCommonName=Plant " << infoFiles.size()
                                    << "\nBotanicalName=Planta\nSunLight=2\nWater=3\nSoilType=4\nPropagation=1\n"
                                    << "Zone4=1\nZone5=" << (grows ? 1 : 0) << "\nZone6=1\nMaximumGrowthHeight=120\n"
                                    << "AnnualGrowthRate=10\n";
                zoneFive += grows;
                infoFiles.push_back(info);
            }
        }
    }
};

PlantLibrary& Library()
{
    static PlantLibrary library;
    return library;
}

void BM_PlantSearchByConditions(benchmark::State& state)
{
    PlantLibrary& library = Library();
    const SupportRoot root(library.dir);
    ContentCategoryItem results("Search Results", nullptr, nullptr, kPlantsCategory, kPlantSearchResultsLibrary);
    const CategoryTree custom;
    PlantConditions conditions;
    conditions.zone = 1u << 4;
    conditions.sun = 2;
    for (auto _ : state) {
        LibrarySearch(results, 100000).searchPlantsUsingConditionsSearchOEMLibSearchUserLib(conditions, custom, true,
                                                                                             false);
        benchmark::DoNotOptimize(results.numberOfSymEntries());
    }
    if (results.numberOfSymEntries() != library.zoneFive)
        state.SkipWithError("the search missed plants");
}
BENCHMARK(BM_PlantSearchByConditions)->Unit(benchmark::kMillisecond);

void BM_PlantSearchBaselineReadInfoFiles(benchmark::State& state)
{
    PlantLibrary& library = Library();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& path : library.infoFiles) {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PlantSearchBaselineReadInfoFiles)->Unit(benchmark::kMillisecond);

}  // namespace
