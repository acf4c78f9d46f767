/*
 * Checks a single category node: how it owns its children, how it lists its entries and how its
 * selection outlives a rebuild of that list. The selection is kept both as an index and as the
 * data path of the last file entry selected. Clearing the entries leaves the path in place, and
 * synchronizeSelectionIndex later turns it back into an index. The order is therefore select,
 * clear, add the new entries, synchronize.
 */
#include "shell/library/content_category_item.h"

#include <gtest/gtest.h>

namespace {

// Two objects and a colour.
void Fill(ContentCategoryItem& node)
{
    // The order of the three calls fixes the indexes the tests use: Arm is 0, the stool 1 and the
    // colour 2.
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        "/c/Arm.QPV", "/c/Arm.QOD", "/c/Arm.QOB", "Arm", 1, kObjectFileEntry);
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        "/c/Oak Stool.QPV", "/c/Oak Stool.QOD", "/c/Oak Stool.QOB", "Stool", 2, kObjectFileEntry);
    node.addSymEntryWithColorIndexHueIdentifierEntryType(3, 10, 3, kColorEntry);
}

}  // namespace

TEST(ContentCategoryItem, ANewNodeIsEmptyAndOwnsItsChildren)
{
    ContentCategoryItem root("Materials", nullptr, nullptr, kMaterialsCategory, 10);
    EXPECT_FALSE(root.expanded() || root.selected());
    EXPECT_EQ(root.selectionIndex(), 0u);
    EXPECT_FALSE(root.fullPath() || root.selectedItemDataPath() || root.textureFilePrefix());
    // The node returned belongs to root. The reference must stay good when a second child is
    // added, which the address check below confirms.
    ContentCategoryItem& bricks =
        root.addChildWithNameFullPathParentCategoryTypeLibraryTypeBaseTextureIDTextureCountTextureFilePrefix(
            "Brick", "/t/Brick", &root, kMaterialsCategory, 10, 300, 12, "BRICK");
    ContentCategoryItem& hue = root.addChildWithNameParentCategoryTypeLibraryTypeBaseHue("Red", &root, 1, 8, 20);
    EXPECT_EQ(root.numberOfChildren(), 2u);
    EXPECT_EQ(root.childAtIndex(0), &bricks);
    // An index equal to the count gives null, so callers can probe past the end.
    EXPECT_EQ(root.childAtIndex(2), nullptr);
    EXPECT_EQ(bricks.parentItem(), &root);
    EXPECT_EQ(bricks.baseTextureID(), 300);
    EXPECT_EQ(bricks.textureCount(), 12u);
    EXPECT_EQ(bricks.textureFilePrefix(), "BRICK");
    EXPECT_EQ(hue.baseHue(), 20);
    EXPECT_FALSE(hue.fullPath());
}

TEST(ContentCategoryItem, SelectingAFileEntryRemembersItsPathAndAColourLeavesIt)
{
    ContentCategoryItem node("Chairs", "/lib/Objects/Chairs", nullptr, kObjectsCategory, 19);
    Fill(node);
    node.setSelectionIndex(1);
    EXPECT_EQ(node.selectionIndex(), 1u);
    // The remembered path is the entry's third argument, the data file, not its preview or info
    // file.
    EXPECT_EQ(node.selectedItemDataPath(), "/c/Oak Stool.QOB");
    node.setSelectionIndex(2);  // a colour
    EXPECT_EQ(node.selectionIndex(), 2u);
    // A colour has no data file to remember, so index and path now point at different entries:
    // index 2, but still the stool's path.
    EXPECT_EQ(node.selectedItemDataPath(), "/c/Oak Stool.QOB");
    node.setSelectionIndex(3);  // past the list: nothing changes
    EXPECT_EQ(node.selectionIndex(), 2u);

    node.removeAllSymEntries();
    EXPECT_EQ(node.numberOfSymEntries(), 0u);
    EXPECT_EQ(node.selectedItemDataPath(), "/c/Oak Stool.QOB") << "kept across the rebuild";
}

TEST(ContentCategoryItem, ARebuildReselectsTheFileInAnyLetterCaseOrFallsBackToTheFirst)
{
    ContentCategoryItem node("Chairs", "/lib/Objects/Chairs", nullptr, kObjectsCategory, 19);
    Fill(node);
    node.setSelectionIndex(1);
    node.removeAllSymEntries();
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(nullptr, nullptr, "/c/Arm.QOB", "", 1,
                                                                                  kObjectFileEntry);
    // Differs from the remembered "/c/Oak Stool.QOB" only in letter case, in the folder as well as
    // the name, and must still match.
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(
        nullptr, nullptr, "/C/OAK STOOL.qob", "", 2, kObjectFileEntry);
    node.synchronizeSelectionIndex();
    EXPECT_EQ(node.selectionIndex(), 1u);

    node.removeAllSymEntries();
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(nullptr, nullptr, "/c/Arm.QOB", "", 1,
                                                                                  kObjectFileEntry);
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(nullptr, nullptr, "/c/Bench.QOB", "", 2,
                                                                                  kObjectFileEntry);
    // Replaces the remembered stool with the bench. The next list has only Arm, so index 1 would
    // lie past its end and the selection goes to 0.
    node.setSelectionIndex(1);
    node.removeAllSymEntries();
    node.addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType(nullptr, nullptr, "/c/Arm.QOB", "", 1,
                                                                                  kObjectFileEntry);
    node.synchronizeSelectionIndex();
    EXPECT_EQ(node.selectionIndex(), 0u) << "the remembered file is gone";
}
