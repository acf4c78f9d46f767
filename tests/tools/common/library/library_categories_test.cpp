// The tools' user categories from the category list files, read through the
// library manager with the tools' versions installed, in a support root of
// the test's own.

#include "tools/common/library/library_categories.h"

#include "engine/model/support_folders.h"
#include "shell/library/content_library_manager.h"
#include "tests/tools/common/library/library_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ToolCategoryLists : public ToolLibraryTest {
protected:
    // The list file's place is looked up from the library type, so the tests name only the type
    // number. A failed ASSERT here returns from this helper alone, and the calling test would go
    // on without its file.
    void WriteList(int16_t libraryType, const std::string& text)
    {
        const std::optional<CategoryListFile> file = CategoryListFileOfLibrary(libraryType);
        ASSERT_TRUE(file.has_value());
        Write(file->path, text);
    }
    // Gives the names of one level only, in tree order. A node without a name appears as an empty
    // string, so it still shows up in a comparison instead of vanishing.
    static std::vector<std::string> Names(const CategoryTree& tree)
    {
        std::vector<std::string> names;
        for (const auto& node : tree)
            names.push_back(node->categoryName().value_or(""));
        return names;
    }
    static std::vector<std::string> Names(const ContentCategoryItem& parent)
    {
        return Names(parent.children());
    }

};

TEST_F(ToolCategoryLists, TheFileListsTheDoorsInItsOrderToTheFirstMissingNumber)
{
    // Numbers 1 and 2 are present and 3 is not, so reading stops there and 4Door is never reached.
    // Each category's name is in turn the section that lists its subcategories: Exterior's section
    // gives Panelled, while Interior has no section.
    WriteList(25, "[Door]\n1Door=Exterior\n1DoorDirectory=x\n2Door=Interior\n2DoorDirectory=x\n"
                  "4Door=Never\n4DoorDirectory=x\n"
                  "[Exterior]\n1Exterior=Panelled\n1ExteriorDirectory=x\n2Exterior=Glazed\n");
    CategoryTree tree;
    manager.buildLibraryOfTypeForMutalbeArray(25, tree);
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"Exterior", "Interior"}));
    // Only the first listed category starts out selected.
    EXPECT_TRUE(tree[0]->selected());
    EXPECT_FALSE(tree[1]->selected());
    EXPECT_EQ(tree[0]->categoryType(), 7);
    EXPECT_EQ(tree[0]->fullPath(), (fs::path(*LocalDomainCustomDoorPath()) / "Exterior").string())
        << "listed folders need not exist";
    EXPECT_EQ(Names(*tree[0]), (std::vector<std::string>{"Panelled"})) << "Glazed lacks its Directory key";
    EXPECT_EQ(tree[0]->children()[0]->fullPath(),
              (fs::path(*LocalDomainCustomDoorPath()) / "Exterior" / "Panelled").string());
}

TEST_F(ToolCategoryLists, DoneEndsTheListAndAFirstCategoryWithoutItsDirectoryLeavesNoneSelected)
{
    // Number 1 lacks its Directory key and is skipped, but the count goes on to 2, which is taken.
    // Done at number 3 ends the list, so Garage at 4 is not read although it is complete.
    WriteList(24, "[Template]\n1Template=Kitchen\n2Template=Bath\n2TemplateDirectory=x\n"
                  "3Template=Done\n3TemplateDirectory=x\n4Template=Garage\n4TemplateDirectory=x\n");
    CategoryTree tree;
    manager.buildLibraryOfTypeForMutalbeArray(24, tree);
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"Bath"}));
    // Selection belongs to number 1 and does not pass to the first category that was kept.
    EXPECT_FALSE(tree[0]->selected());
}

TEST_F(ToolCategoryLists, NamesThatLeaveTheLibraryFolderAreLeftOut)
{
    // A climbing path, an absolute path, a nested path and a bare parent folder are each dropped.
    // Bay stands third, so a dropped name does not end the list the way a missing number does.
    WriteList(26, "[Window]\n1Window=../../etc\n1WindowDirectory=x\n2Window=/tmp\n2WindowDirectory=x\n"
                  "3Window=Bay\n3WindowDirectory=x\n4Window=a/b\n4WindowDirectory=x\n5Window=..\n"
                  "5WindowDirectory=x\n");
    CategoryTree tree;
    manager.buildLibraryOfTypeForMutalbeArray(26, tree);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"Bay"}));
}

TEST_F(ToolCategoryLists, SubCategoriesGoUnderTheParentAndTrimUnderTheTrimFolder)
{
    WriteList(19, "[Object]\n1Object=Desks\n1ObjectDirectory=x\n[Desks]\n1Desks=Office\n1DesksDirectory=x\n");
    WriteList(13, "[Trim]\n1Trim=Crown\n1TrimDirectory=x\n");
    // A folder on disk that the file does not list is not shown.
    fs::create_directories(fs::path(*LocalDomain3DObjectPath()) / "Chairs");
    // The parent form fills the children of an item that already exists, here one whose path is
    // the 3D object folder.
    ContentCategoryItem objects("Objects", LocalDomain3DObjectPath()->c_str(), nullptr, 4, 19);
    manager.buildLibraryOfTypeForParent(19, objects);
    ASSERT_EQ(Names(objects), (std::vector<std::string>{"Desks"}));
    // Under a parent, even the first category is left unselected, unlike in the top-level lists.
    EXPECT_FALSE(objects.children()[0]->selected());
    EXPECT_EQ(Names(*objects.children()[0]), (std::vector<std::string>{"Office"}));

    // The parent's own path is deliberately a different folder: the child's path must come from
    // the custom trim folder and not be built on /elsewhere.
    ContentCategoryItem trim("Custom", "/elsewhere", nullptr, 3, 13);
    manager.buildLibraryOfTypeForParent(13, trim);
    ASSERT_EQ(Names(trim), (std::vector<std::string>{"Crown"}));
    EXPECT_EQ(trim.children()[0]->fullPath(), (fs::path(*LocalDomainCustomTrimPath()) / "Crown").string());

    // Without a file, or for a top-level library, nothing is added.
    ContentCategoryItem plants("Plants", "/p", nullptr, 5, 22);
    // Library 22 has no list file written here, and 25 is built as a top-level tree, so both calls
    // must leave the same item without children.
    manager.buildLibraryOfTypeForParent(22, plants);
    manager.buildLibraryOfTypeForParent(25, plants);
    EXPECT_TRUE(plants.children().empty());
}

TEST_F(ToolCategoryLists, TheHostsScanComesBackWithTheRestore)
{
    // The folder exists on disk and no list file is written, so the two versions must disagree:
    // the host's scan finds Scanned, the tools' version finds nothing.
    fs::create_directories(fs::path(*LocalDomainCustomDoorPath()) / "Scanned");
    RestoreToolLibraryCategories();
    CategoryTree tree;
    manager.buildLibraryOfTypeForMutalbeArray(25, tree);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"Scanned"}));
    InstallToolLibraryCategories();
    // Emptied so that the host's result from the first build cannot be taken for the second one's.
    tree.clear();
    manager.buildLibraryOfTypeForMutalbeArray(25, tree);
    EXPECT_TRUE(tree.empty()) << "no list file: no categories";
}

}  // namespace
