/*
 * Runs the builders of the library's category trees and checks the nodes they leave: names and
 * order, library types, texture ranges, parents and the selected node. Each tree comes from Built,
 * which hands a builder an empty tree, and Names turns one level of nodes into strings for
 * comparison. Some nodes come from folders on disk, so a test creates its folders before it calls
 * Built. A tree owns its nodes, so a reference taken into it holds only while that tree lives.
 */
#include "shell/library/category_trees.h"

#include "engine/model/support_folders.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CategoryTreesTest : public EngineTest {
protected:
    // Takes the replaceable object itself, not a plain function pointer, so the call reaches
    // whatever version is in place at that moment. The last test relies on this.
    static CategoryTree Built(Replaceable<void(CategoryTree&)>& builder)
    {
        CategoryTree tree;
        builder(tree);
        return tree;
    }
    // Reads one level only and keeps its order, so comparing the result checks the order of the
    // nodes as well as their names.
    static std::vector<std::string> Names(const std::vector<std::unique_ptr<ContentCategoryItem>>& nodes)
    {
        std::vector<std::string> names;
        for (const auto& node : nodes)
            names.push_back(TextOrEmpty(node->categoryName()));
        return names;
    }

    // The test framework makes a new fixture object for each test, so each test gets its own root.
    TempSupportRoot support;
};

TEST_F(CategoryTreesTest, ColoursHaveTheDocumentCategoriesAndTwentyFiveHues)
{
    const CategoryTree tree = Built(BuildColorCategoryTree);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"Custom Colors", "Color Ramp", "Paint Library"}));
    EXPECT_TRUE(tree[0]->selected());
    EXPECT_EQ(Names(tree[0]->children()), (std::vector<std::string>{"Winter Colors", "Spring Colors", "Summer Colors",
                                                                    "Fall Colors", "Contemporary", "Gray Tones"}));
    // The six children take the library types 2 to 7 in the order of the names above: "Winter
    // Colors" has 2 and "Gray Tones" has 7.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(tree[0]->childAtIndex(i)->libraryType(), static_cast<int16_t>(2 + i));
    const ContentCategoryItem& ramp = *tree[1];
    // Stops the test on a wrong count, because the loop below dereferences each child without a
    // check.
    ASSERT_EQ(ramp.numberOfChildren(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        const ContentCategoryItem& hue = *ramp.childAtIndex(i);
        // Index 0 gives "Category A" with hue 0, index 1 "Category B" with hue 10, and index 24
        // "Category Y" with hue 240. The cast makes the sum a character again before it is
        // appended.
        EXPECT_EQ(TextOrEmpty(hue.categoryName()), std::string("Category ") + static_cast<char>('A' + i));
        EXPECT_EQ(hue.baseHue(), static_cast<int32_t>(10 * i));
        EXPECT_EQ(hue.libraryType(), 8);
        EXPECT_EQ(hue.categoryType(), kColorsCategory);
        // Holds after the tree is returned from Built because the nodes live behind unique
        // pointers: moving the tree does not move them.
        EXPECT_EQ(hue.parentItem(), &ramp);
    }
    EXPECT_EQ(ramp.childAtIndex(24)->baseHue(), 240);
    // No paint folder: the node stands without children.
    EXPECT_EQ(tree[2]->libraryType(), 9);
    EXPECT_EQ(tree[2]->numberOfChildren(), 0u);
}

TEST_F(CategoryTreesTest, NumberedCategoriesCarryTheirRanges)
{
    struct Case {
        Replaceable<void(CategoryTree&)>* builder;
        size_t top;
        size_t count;  // numbered categories under the top node
        size_t first;  // the one checked
        const char* name;
        const char* folder;
        // Start of the category's run of texture numbers, with the length in the next field. Brick
        // starts at 850 and has 66, so its run is 850 to 915.
        int32_t firstTexture;
        uint32_t textures;
        const char* prefix;
        int16_t libraryType;
    } const cases[] = {
        {&BuildMaterialCategoryTree, 0, 18, 0, "Brick", "Brick", 850, 66, "BRICK", 10},
        {&BuildMaterialCategoryTree, 0, 18, 7, "Fabric", "Fabrics", 1700, 135, "FABRIC", 10},
        {&BuildMaterialCategoryTree, 0, 18, 17, "Sky", "Sky", 1550, 2, "SKY", 10},
        {&BuildPlantCategoryTree, 0, 12, 0, "Trees", "Trees", 7000, 461, "TREE", 21},
        {&BuildPlantCategoryTree, 0, 12, 1, "Shrubs", "Shrubs", 5000, 682, "SHRUB", 21},
        {&BuildPlantCategoryTree, 0, 12, 11, "Edibles", "Edibles", 13000, 23, "EDIBLES", 21},
    };
    for (const Case& c : cases) {
        // Adds the category's name to a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const CategoryTree tree = Built(*c.builder);
        const ContentCategoryItem& top = *tree[c.top];
        EXPECT_TRUE(top.selected());
        // Must hold before the child at c.first is dereferenced. A failure here ends the whole
        // test, so later rows are not checked.
        ASSERT_EQ(top.numberOfChildren(), c.count);
        const ContentCategoryItem& category = *top.childAtIndex(c.first);
        EXPECT_EQ(TextOrEmpty(category.categoryName()), c.name);
        EXPECT_EQ(category.baseTextureID(), c.firstTexture);
        EXPECT_EQ(category.textureCount(), c.textures);
        EXPECT_EQ(category.textureFilePrefix(), c.prefix);
        EXPECT_EQ(category.libraryType(), c.libraryType);
        // The folder can differ from the shown name, as with "Fabric" in "Fabrics". Comparing as
        // paths goes element by element, so a doubled separator makes no difference.
        EXPECT_EQ(fs::path(TextOrEmpty(category.fullPath())), fs::path(TextOrEmpty(top.fullPath())) / c.folder);
    }
    const CategoryTree plants = Built(BuildPlantCategoryTree);
    EXPECT_EQ(Names(plants), (std::vector<std::string>{"Velmor! Library", "Custom Library", "Search Results (0 items)"}));
    // The search gives back the tree's own node, not a copy, so the pointers can be compared.
    EXPECT_EQ(FindCategoryOfLibraryType(plants, kPlantSearchResultsLibrary), plants[2].get());
    const CategoryTree objects = Built(BuildObjectCategoryTree);
    EXPECT_EQ(Names(objects), (std::vector<std::string>{"2D Objects", "3D Objects", "Search Results (0 items)"}));
    EXPECT_TRUE(objects[0]->selected());
}

TEST_F(CategoryTreesTest, EveryUserTrimFolderShowsAsBaseAndAsCrownTrim)
{
    // Created before the build, because the trim tree takes its user folders from disk.
    fs::create_directories(fs::path(*LocalDomainCustomTrimPath()) / "Colonial");
    const CategoryTree tree = Built(BuildTrimCategoryTree);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"Base Trim", "Crown Trim", "Library Paneling", "Wainscot"}));
    EXPECT_TRUE(tree[0]->selected());
    EXPECT_EQ(Names(tree[0]->children()), (std::vector<std::string>{"Standard Base Trim", "Colonial"}));
    EXPECT_EQ(Names(tree[1]->children()), (std::vector<std::string>{"Standard Crown Trim", "Colonial"}));
    // The one folder gives two separate nodes, told apart by library type: 13 under base trim and
    // 15 under crown trim.
    EXPECT_EQ(tree[0]->childAtIndex(1)->libraryType(), 13);
    EXPECT_EQ(tree[1]->childAtIndex(1)->libraryType(), 15);
    // The standard node stays at index 0, ahead of the user's folder, and keeps its own first
    // texture: 100 for base, 400 for crown.
    EXPECT_EQ(tree[0]->childAtIndex(0)->baseTextureID(), 100);
    EXPECT_EQ(tree[1]->childAtIndex(0)->baseTextureID(), 400);
    EXPECT_EQ(tree[2]->baseTextureID(), 200);
    EXPECT_EQ(tree[3]->textureFilePrefix(), "WC");
    for (const auto& top : tree)
        EXPECT_EQ(top->categoryType(), kTrimCategory);
}

TEST_F(CategoryTreesTest, FolderPagesListTheirFoldersAndATreeCanBeReplaced)
{
    fs::create_directories(fs::path(*LocalDomainCustomDoorPath()) / "Entry");
    fs::create_directories(fs::path(*LocalDomainCustomDoorPath()) / "Patio");
    const CategoryTree doors = Built(BuildCustomDoorCategoryTree);
    EXPECT_EQ(Names(doors), (std::vector<std::string>{"Entry", "Patio"}));
    EXPECT_TRUE(doors[0]->selected());
    EXPECT_EQ(doors[0]->libraryType(), 25);
    // No window folder was created, so this page has no nodes at all, not even an empty one to
    // select.
    EXPECT_TRUE(Built(BuildCustomWindowCategoryTree).empty());

    // A tool's version stands in for the host's until restored.
    {
        ScopedReplacement<void(CategoryTree&)> none(BuildCustomDoorCategoryTree, [](CategoryTree&) {});
        EXPECT_TRUE(Built(BuildCustomDoorCategoryTree).empty());
    }
    // Both folders are still on disk, so the count is 2 again as soon as the replacement has gone
    // out of scope.
    EXPECT_EQ(Built(BuildCustomDoorCategoryTree).size(), 2u);
}

}  // namespace
