/*
 * Runs name and plant condition searches over small library files written to a temporary support
 * folder, and checks which entries land in a results category. The fixture's writers lay down the
 * files, the tree builders give the root categories to search, and a LibrarySearch, bound to the
 * results category and a limit, fills it. Descriptions then reads the hits back in order. The
 * files must be on disk before a search runs. One results category serves several searches in a
 * test, so the expected counts also show that a new search replaces the earlier hits.
 */
#include "shell/library/library_search.h"

#include "engine/model/support_folders.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LibrarySearchTest : public EngineTest {
protected:
    static std::string Info(std::initializer_list<std::pair<const char*, std::string>> keys)
    {
        std::string text = "[Description]\n";
        for (const auto& [key, value] : keys)
            text += std::string(key) + "=" + value + "\n";
        return text;
    }
    // A 2D symbol: info, data and preview.
    void Symbol(const std::string& folder, const std::string& stem, const std::string& info)
    {
        support.Write(folder + "/" + stem + ".QTI", info);
        support.Write(folder + "/" + stem + ".QSY", "s");
        support.Write(folder + "/" + stem + ".QPV", "p");
    }
    // Objects keep their info in a .QOD file, where symbols and plants use .QTI. With preview
    // false the .QPV is left out, which is enough to hide an object from a search even when its
    // name matches.
    void Object(const std::string& folder, const std::string& stem, const std::string& info, bool preview = true)
    {
        support.Write(folder + "/" + stem + ".QOD", info);
        support.Write(folder + "/" + stem + ".QOB", "o");
        if (preview)
            support.Write(folder + "/" + stem + ".QPV", "p");
    }
    void Plant(const std::string& folder, const std::string& stem, const std::string& info, bool preview = true)
    {
        support.Write(folder + "/" + stem + ".QTI", info);
        support.Write(folder + "/" + stem + ".QTX", "x");
        if (preview)
            support.Write(folder + "/" + stem + ".QPV", "p");
    }
    std::string Shared(const char* sub) const { return *LocalDomainUserSharedTexturePath() + "/" + sub; }

    // The objects page as the panel builds it.
    CategoryTree ObjectTree() const
    {
        CategoryTree tree;
        tree.push_back(std::make_unique<ContentCategoryItem>("2D", LocalDomain2DObjectPath()->c_str(), nullptr, 4, 18));
        tree.push_back(std::make_unique<ContentCategoryItem>("3D", LocalDomain3DObjectPath()->c_str(), nullptr, 4, 19));
        return tree;
    }
    CategoryTree PlantTree() const
    {
        CategoryTree tree;
        tree.push_back(std::make_unique<ContentCategoryItem>("Custom", LocalDomainCustomPlantPath()->c_str(), nullptr, 5, 22));
        return tree;
    }
    static std::vector<std::string> Descriptions(const ContentCategoryItem& results)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < results.numberOfSymEntries(); ++i)
            out.push_back(TextOrEmpty(results.symEntryAtIndex(i)->objectDescription));
        return out;
    }

    TempSupportRoot support;
    ContentCategoryItem results{"Search Results (0 items)", nullptr, nullptr, 4, 20};
};

TEST_F(LibrarySearchTest, NameMatchRules)
{
    // The text must lie inside the value, ignoring case: "table" is in "Oak Table", but "oak
    // table" is longer than "Oak" and cannot match. A value that is exactly "Done" counts as
    // missing, while "Not Done" is an ordinary name. An empty text matches "abc" here, so refusing
    // empty texts is left to the search itself.
    struct Case {
        const char* value;
        const char* text;
        bool matches;
    } cases[] = {
        {"Oak Table", "table", true},  {"Oak", "oak table", false}, {"Done", "Done", false},
        {"Not Done", "done", true},    {"", "a", false},            {"abc", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchNameMatches(c.value, c.text), c.matches) << c.value << " / " << c.text;
}

TEST_F(LibrarySearchTest, TheLimitKeepsTheFirstHitsInOrder)
{
    const std::string symbols = *LocalDomain2DObjectPath() + "/Cat";
    const std::string objects = *LocalDomain3DObjectPath() + "/Cat";
    for (int i = 0; i < 10; ++i) {
        Symbol(symbols, "S" + std::to_string(i), Info({{"ObjectName", "Chair S" + std::to_string(i)}}));
        Object(objects, "O" + std::to_string(i), Info({{"ObjectName", "Chair O" + std::to_string(i)}}));
    }
    CategoryTree tree = ObjectTree();
    tree[0]->addChildWithNameFullPathParentCategoryTypeLibraryType("Cat", symbols.c_str(), tree[0].get(), 4, 18);
    tree[1]->addChildWithNameFullPathParentCategoryTypeLibraryType("Cat", objects.c_str(), tree[1].get(), 4, 19);

    // Just the leading names in first are compared; count covers the rest. Twenty names match, ten
    // per library, so limit 12 keeps ten symbols and two objects, and 100 has room for the twenty.
    // With 0 nothing is kept, yet the category still gets its zero title.
    struct Case {
        size_t limit;
        std::vector<std::string> first;
        size_t count;
    } cases[] = {
        {5, {"Chair S0", "Chair S1", "Chair S2", "Chair S3", "Chair S4"}, 5},
        {12, {"Chair S0"}, 12},
        {100, {"Chair S0"}, 20},
        {0, {}, 0},
    };
    for (const Case& c : cases) {
        LibrarySearch(results, c.limit).searchObjectsUsingNameSearch2DLibSearch3DLib("CHAIR", tree, true, true);
        const std::vector<std::string> found = Descriptions(results);
        // The size has to hold before the names are read, since found[i] and found[10] would
        // otherwise reach past the end of a short result.
        ASSERT_EQ(found.size(), c.count) << c.limit;
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(found[i], c.first[i]);
        if (c.limit == 12) {
            EXPECT_EQ(found[10], "Chair O0");  // symbols before objects
        }
        // The title counts the hits that were kept, not the matches: limit 5 gives 5 although
        // twenty names match.
        EXPECT_EQ(TextOrEmpty(results.categoryName()), SearchResultsName(c.count));
    }
    EXPECT_EQ(SearchResultsName(3), "Search results (3 items)");
}

TEST_F(LibrarySearchTest, KeyWordsFindObjectsButNotSymbols)
{
    const std::string symbols = *LocalDomain2DObjectPath();
    const std::string objects = *LocalDomain3DObjectPath();
    // The symbol and Obj share a name and a key word, so a difference in the hits comes from their
    // kind. NoPreview has the word in its name and is dropped for want of a .QPV.
    Symbol(symbols, "Sym", Info({{"ObjectName", "Lamp"}, {"KeyWords", "Victorian"}}));
    Object(objects, "Obj", Info({{"ObjectName", "Lamp"}, {"ObjectDescription", "Brass"}, {"KeyWords", "Victorian"}}));
    Object(objects, "NoPreview", Info({{"ObjectName", "Victorian Bed"}}), false);
    Object(objects, "DoneName", Info({{"ObjectName", "Done"}, {"ObjectDescription", "Done"}}));
    CategoryTree tree = ObjectTree();
    LibrarySearch search(results, 100);

    search.searchObjectsUsingNameSearch2DLibSearch3DLib("victorIAN", tree, true, true);
    ASSERT_EQ(results.numberOfSymEntries(), 1u);
    const SymEntryInfo& entry = *results.symEntryAtIndex(0);
    EXPECT_EQ(entry.type, kObjectFileEntry);
    EXPECT_EQ(TextOrEmpty(entry.objectDescription), "Lamp (Brass)");
    EXPECT_TRUE(TextOrEmpty(entry.objectData).ends_with("Obj.QOB"));
    EXPECT_TRUE(TextOrEmpty(entry.objectInfo).ends_with("Obj.QOD"));

    // "Done" reads as missing; an empty text finds nothing.
    search.searchObjectsUsingNameSearch2DLibSearch3DLib("done", tree, true, true);
    EXPECT_EQ(results.numberOfSymEntries(), 0u);
    search.searchObjectsUsingNameSearch2DLibSearch3DLib("", tree, true, true);
    EXPECT_EQ(TextOrEmpty(results.categoryName()), SearchResultsName(0));
    // Only the 2D library: the symbol is found by its name.
    search.searchObjectsUsingNameSearch2DLibSearch3DLib("lamp", tree, true, false);
    ASSERT_EQ(results.numberOfSymEntries(), 1u);
    EXPECT_EQ(results.symEntryAtIndex(0)->type, kSymbolEntry);
}

TEST_F(LibrarySearchTest, PlantConditions)
{
    const std::string custom = *LocalDomainCustomPlantPath();
    // Zone1=0 is a key that is present but off, so A belongs to zone 3 alone. C has an empty
    // common name and shows up as "No description".
    Plant(custom, "A", Info({{"CommonName", "Zone three"}, {"Zone1", "0"}, {"Zone3", "1"}, {"SunLight", "2"}}));
    Plant(custom, "B", Info({{"CommonName", "Zone two"}, {"Zone2", "1"}, {"SunLight", "2"}}));
    Plant(custom, "C", Info({{"CommonName", ""}, {"Zone1", "1"}, {"SoilType", "8"}}), false);
    CategoryTree tree = PlantTree();
    // Value n in a file answers to bit n-1 of a mask: Zone3 is 4, SunLight=2 is 2, SoilType=8 is
    // 128. One shared bit is enough within a mask, but each mask that is set must match. So zone 1
    // | 4 finds A and C, and adding sun 2 drops C, which has no SunLight key. Conditions left
    // wholly unset find nothing.
    struct Case {
        PlantConditions conditions;
        std::vector<std::string> found;
    } cases[] = {
        {{.zone = 1 | 4}, {"Zone three", "No description"}},
        {{.zone = 1 | 4, .sun = 2}, {"Zone three"}},
        {{.sun = 1}, {}},
        {{.soil = 128}, {"No description"}},
        {{.zone = 2}, {"Zone two"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        LibrarySearch(results, 100).searchPlantsUsingConditionsSearchOEMLibSearchUserLib(c.conditions, tree, true,
                                                                                          true);
        EXPECT_EQ(Descriptions(results), c.found) << c.conditions.zone << " " << c.conditions.sun;
    }
    // A custom plant without a preview is found, with no preview path.
    LibrarySearch(results, 100).searchPlantsUsingConditionsSearchOEMLibSearchUserLib({.soil = 128}, tree, false, true);
    ASSERT_EQ(results.numberOfSymEntries(), 1u);
    EXPECT_FALSE(results.symEntryAtIndex(0)->objectPreview);
    EXPECT_EQ(results.symEntryAtIndex(0)->type, kUserPlantEntry);
}

TEST_F(LibrarySearchTest, BuiltInPlantsComeFirstByRowsAndNumbers)
{
    // Row 1 (Shrubs, 5000) and row 0 (Trees, 7000): trees come first.
    Plant(Shared("SHRUBS"), "SHRUB2", Info({{"CommonName", "Rose shrub"}}));
    // TREE3 is written before TREE1, yet hits follow the file numbers, and texture IDs do too:
    // TREE1 is 7000 and TREE3 is 7000 + 2 = 7002.
    Plant(Shared("TREES"), "TREE3", Info({{"CommonName", "Rose tree"}}));
    Plant(Shared("TREES"), "TREE1", Info({{"BotanicalName", "Rosa"}, {"CommonName", "Briar"}}));
    Plant(*LocalDomainCustomPlantPath(), "Mine", Info({{"CommonName", "Rose mine"}}));
    CategoryTree tree = PlantTree();
    LibrarySearch search(results, 100);

    // Bit 0 of the filter ticks the trees and bit 1 the shrubs. "ros" finds Briar through its
    // botanical name Rosa, although the result shows the common name.
    search.searchPlantsUsingNameFilterSearchOEMLibSearchUserLib("ros", 1 | 2, tree, true, true);
    EXPECT_EQ(Descriptions(results), (std::vector<std::string>{"Briar", "Rose tree", "Rose shrub", "Rose mine"}));
    EXPECT_EQ(results.symEntryAtIndex(0)->textureID, 7000);
    EXPECT_EQ(results.symEntryAtIndex(1)->textureID, 7002);
    EXPECT_EQ(results.symEntryAtIndex(2)->refNum, 3);
    EXPECT_EQ(results.symEntryAtIndex(0)->type, kBuiltInPlantEntry);

    // Only shrubs ticked; no category ticked searches the custom plants alone.
    search.searchPlantsUsingNameFilterSearchOEMLibSearchUserLib("rose", 2, tree, true, false);
    EXPECT_EQ(Descriptions(results), (std::vector<std::string>{"Rose shrub"}));
    search.searchPlantsUsingNameFilterSearchOEMLibSearchUserLib("rose", 0, tree, true, true);
    EXPECT_EQ(Descriptions(results), (std::vector<std::string>{"Rose mine"}));
    // The limit holds across both libraries.
    LibrarySearch(results, 2).searchPlantsUsingNameFilterSearchOEMLibSearchUserLib("ros", 0xFFF, tree, true, true);
    EXPECT_EQ(Descriptions(results), (std::vector<std::string>{"Briar", "Rose tree"}));
}

}  // namespace
