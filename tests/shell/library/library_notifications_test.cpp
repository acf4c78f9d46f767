/*
 * Checks the functions that bring category changes announced by notification into a category tree,
 * and the checks a notification passes before its values are used. Create, rename and delete find
 * their nodes by folder path, ignoring letter case, and a flag decides whether every match or just
 * the first is changed. The trim page needs every match because one folder appears under two top
 * nodes. The last test builds notification maps, spoils one value at a time and expects the
 * matching check to refuse.
 */
#include "shell/library/library_notifications.h"

#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "toollink/auxlet_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LibraryNotificationsTest : public EngineTest {
protected:
    // Keeps the order of the nodes, so the comparisons also fix where a new or renamed category
    // stands.
    static std::vector<std::string> Names(const std::vector<std::unique_ptr<ContentCategoryItem>>& nodes)
    {
        std::vector<std::string> names;
        for (const auto& node : nodes)
            names.push_back(TextOrEmpty(node->categoryName()));
        return names;
    }

    TempSupportRoot support;
};

TEST_F(LibraryNotificationsTest, TrimCategoriesChangeUnderBaseAndCrownTrim)
{
    const std::string trim = *LocalDomainCustomTrimPath();
    support.Write(trim + "/Old/Sub/x.txt", "x");
    CategoryTree tree;
    // Gives two top nodes over the same folder, base trim at index 0 and crown trim at index 1,
    // each led by its standard category.
    BuildTrimCategoryTree(tree);
    ASSERT_EQ(Names(tree[0]->children()), (std::vector<std::string>{"Standard Base Trim", "Old"}));

    const std::string created = trim + "/Colonial";
    // For the trim page EveryMatchOnPage has to ask for all matches; with only the first, crown
    // trim would miss Colonial.
    EXPECT_TRUE(CreateCategoryWithPathParentPathTree(created, trim, tree, EveryMatchOnPage(kTrimCategory)));
    ASSERT_EQ(Names(tree[0]->children()), (std::vector<std::string>{"Standard Base Trim", "Old", "Colonial"}));
    ASSERT_EQ(Names(tree[1]->children()), (std::vector<std::string>{"Standard Crown Trim", "Old", "Colonial"}));
    // One folder gets two library types, each taken from the parent it was added under: 13 for
    // base, 15 for crown.
    EXPECT_EQ(tree[0]->childAtIndex(2)->libraryType(), 13);
    EXPECT_EQ(tree[1]->childAtIndex(2)->libraryType(), 15);
    EXPECT_EQ(tree[1]->childAtIndex(2)->parentItem(), tree[1].get());

    // Renaming rewrites the direct children's folders in both places.
    EXPECT_TRUE(RenameCategoryWithOldPathToNewPathTree(trim + "/OLD", trim + "/New", tree, true));
    // The renamed node keeps its place at index 1, ahead of Colonial, in both lists.
    for (int top = 0; top < 2; ++top) {
        const ContentCategoryItem& renamed = *tree[top]->childAtIndex(1);
        EXPECT_EQ(TextOrEmpty(renamed.categoryName()), "New");
        EXPECT_EQ(TextOrEmpty(renamed.childAtIndex(0)->fullPath()), trim + "/New/Sub");
    }

    EXPECT_TRUE(DeleteCategoryWithPathTree(created, tree, true));
    EXPECT_EQ(Names(tree[0]->children()), (std::vector<std::string>{"Standard Base Trim", "New"}));
    EXPECT_EQ(Names(tree[1]->children()), (std::vector<std::string>{"Standard Crown Trim", "New"}));
}

TEST_F(LibraryNotificationsTest, OtherPagesTreatTheFirstMatchOnly)
{
    CategoryTree tree;
    // The two paths differ only in letter case, so both match "/LIB/A" and the outcome shows which
    // one was taken. These folders need not exist, as only the tree is changed.
    tree.push_back(std::make_unique<ContentCategoryItem>("A", "/lib/A", nullptr, 6, 24));
    tree.push_back(std::make_unique<ContentCategoryItem>("A2", "/lib/a", nullptr, 6, 24));
    EXPECT_TRUE(DeleteCategoryWithPathTree("/LIB/A", tree, false));
    EXPECT_EQ(Names(tree), std::vector<std::string>{"A2"});
    EXPECT_FALSE(DeleteCategoryWithPathTree("/lib/none", tree, false));
    EXPECT_FALSE(CreateCategoryWithPathParentPathTree("/lib/none/x", "/lib/none", tree, false));
    // With A gone, "/lib/a" now finds A2, which receives the child and hands on its type 24.
    EXPECT_TRUE(CreateCategoryWithPathParentPathTree("/lib/a/x", "/lib/a", tree, false));
    EXPECT_EQ(tree[0]->childAtIndex(0)->libraryType(), 24);
    EXPECT_EQ(FindCategoryWithPath(tree, "/LIB/A/X"), tree[0]->childAtIndex(0));
}

TEST_F(LibraryNotificationsTest, OnlyPlainLibraryFoldersOfThisSessionAreTaken)
{
    const std::string doors = *LocalDomainCustomDoorPath();
    support.Write(doors + "/Mine/a.txt", "a");
    fs::create_directories(support.root() / "elsewhere");
    // The link lies inside the library but leads out of it, so its path alone looks like an
    // ordinary category.
    fs::create_symlink(support.root() / "elsewhere", doors + "/Link");

    QVariantMap good = LibraryCategoryInfo(7, 25, doors + "/Mine");
    EXPECT_TRUE(IsFromThisSession(good));
    EXPECT_EQ(CheckedLibraryPage(good), 7);
    EXPECT_EQ(CheckedLibraryType(good), 25);
    EXPECT_EQ(good.value(AuxDictUserIDKey).toLongLong(), SessionID());

    QVariantMap otherSession = good;
    otherSession.insert(AuxDictUserIDKey, static_cast<qlonglong>(SessionID()) + 1);
    EXPECT_FALSE(IsFromThisSession(otherSession));
    QVariantMap noSession = good;
    noSession.remove(AuxDictUserIDKey);
    EXPECT_FALSE(IsFromThisSession(noSession));

    // The two flags stand for the two uses of a path. Showing accepts the library folder itself,
    // while a category must lie below it, so the bare doors path passes only the first.
    struct Case {
        std::string path;
        bool shown;
        bool category;
    } cases[] = {
        {doors + "/Mine", true, true},
        {doors + "/MINE", true, true},       // letter case aside
        {doors + "/Gone", true, true},       // a deleted category no longer exists
        {doors, true, false},                // the library folder itself
        {doors + "/../Doors/Mine", false, false},
        {doors + "/./Mine", false, false},
        {doors + "/Mine/", false, false},
        {doors + "/Link", false, false},     // a symbolic link
        {doors + "/Link/Deeper", false, false},
        {support.root().string() + "/elsewhere", false, false},
        {"relative/Mine", false, false},
        {"", false, false},
    };
    // Each path is put through both uses, so a change that loosens one of them shows up beside the
    // path concerned.
    for (const Case& c : cases) {
        const QVariantMap info = LibraryCategoryInfo(7, 25, c.path);
        EXPECT_EQ(CheckedLibraryPath(info, AuxDictContentCatPathKey, LibraryPathUse::kShown).has_value(), c.shown)
            << c.path;
        EXPECT_EQ(CheckedLibraryPath(info, AuxDictContentCatPathKey, LibraryPathUse::kCategory).has_value(),
                  c.category)
            << c.path;
    }
    // A missing key or a value that is no text.
    QVariantMap missing = good;
    missing.remove(AuxDictContentCatPathKey);
    EXPECT_FALSE(CheckedLibraryPath(missing, AuxDictContentCatPathKey, LibraryPathUse::kShown));
    QVariantMap number = good;
    // QVariant could turn 12 into the text "12", so the check has to look at the stored type and
    // not just convert.
    number.insert(AuxDictContentCatPathKey, 12);
    EXPECT_FALSE(CheckedLibraryPath(number, AuxDictContentCatPathKey, LibraryPathUse::kShown));
    QVariantMap badPage = good;
    // An integer is not enough: the page must also be one the check accepts, and 9 gives no value.
    badPage.insert(AuxDictContentCatTypeKey, 9);
    EXPECT_FALSE(CheckedLibraryPage(badPage));
}

}  // namespace
