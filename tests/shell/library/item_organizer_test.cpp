/*
 * Drives the library organizer window and its name sheets against real folders in a temporary
 * support root, and checks both the category tree and the files on disk. A change takes two steps:
 * a sheet or button alters the folders, then a notification passed to receiveNotification updates
 * the tree. The tests deliver those notifications by hand, so they decide the order and which
 * organizer sees them. Alerts are replaced by a recorder that returns a chosen button, which lets
 * confirmations and failures run without a dialog.
 */
#include "shell/library/item_organizer.h"

#include "engine/model/support_folders.h"
#include "shell/library/library_notifications.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "toollink/auxlet_link.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folders and objects are written before Open is called, since the organizer's tree is expected to
// show them at once. The recorded messages pile up over a test unless it clears them.
class ItemOrganizerTest : public EngineTest {
protected:
    // A 3D object with its info file and preview.
    void Object(const fs::path& folder, const std::string& stem)
    {
        support.Write(folder / (stem + ".QOB"), "o");
        support.Write(folder / (stem + ".QOD"), "[Description]\nObjectName=" + stem + "\n");
        support.Write(folder / (stem + ".QPV"), "p");
    }
    // Gives an organizer whose alerts land in messages. The replacement captures this fixture, so
    // the organizer must not outlive it; the tests keep it in a local variable.
    std::unique_ptr<ItemOrganizerController> Open(int16_t libraryType, int16_t page)
    {
        auto organizer = ItemOrganizerController::newItemOrganizerControllerForLibraryTypeCategoryType(libraryType, page);
        organizer->alert = [this](const QString& message, const QString&, const QStringList&) {
            messages.push_back(message.toStdString());
            // Read when the alert comes up, not when the organizer is opened, so a test can change
            // the answer between two calls.
            return answer;
        };
        return organizer;
    }
    // Searches only the direct children of the first top node and gives null when the name is
    // missing. The tree owns the result, so the pointer lasts no longer than the node.
    ContentCategoryItem* Child(ItemOrganizerController& organizer, const char* name)
    {
        for (const auto& child : organizer.categoryTree().front()->children())
            if (TextOrEmpty(child->categoryName()) == name)
                return child.get();
        return nullptr;
    }
    // The name sheet's confirmation with a typed name.
    template <class Sheet>
    static void Confirm(Sheet* sheet, const char* name)
    {
        sheet->categoryNameText->setText(QString::fromUtf8(name));
        // Takes the same path as the confirm button, so the name check and the work on disk run
        // before this returns.
        sheet->dismissSheet(LibrarySheet::kConfirmTag);
    }

    TempSupportRoot support;
    std::vector<std::string> messages;
    int answer = 0;
};

TEST_F(ItemOrganizerTest, ButtonsFollowTheLevelOfTheCategory)
{
    const fs::path objects = *LocalDomain3DObjectPath();
    fs::create_directories(objects / "Chairs" / "Wood");
    auto organizer = Open(19, 4);
    EXPECT_EQ(organizer->windowTitle(), QStringLiteral("3D Objects Organizer"));
    ContentCategoryItem* root = organizer->categoryTree().front().get();
    // Categories go two levels deep below the library root. The root can gain children but not be
    // renamed or deleted, Chairs allows all three, and Wood on the second level can take no
    // further child.
    struct Case {
        ContentCategoryItem* category;
        bool create, renameOrDelete;
    } const cases[] = {
        {root, true, false},
        {Child(*organizer, "Chairs"), true, true},
        {Child(*organizer, "Chairs")->childAtIndex(0), false, true},
    };
    for (const Case& c : cases) {
        // Guards the dereference below, as Child gives null when a folder did not reach the tree.
        ASSERT_NE(c.category, nullptr);
        organizer->selectCategory(c.category);
        EXPECT_EQ(organizer->newCategoryButton->isEnabled(), c.create) << TextOrEmpty(c.category->categoryName());
        EXPECT_EQ(organizer->renameCategoryButton->isEnabled(), c.renameOrDelete);
        EXPECT_EQ(organizer->deleteCategoryButton->isEnabled(), c.renameOrDelete);
    }
}

TEST_F(ItemOrganizerTest, NamesAreCheckedAndNothingIsReplaced)
{
    const fs::path textures = *LocalDomainCustomTexturePath();
    fs::create_directories(textures / "Tiles");
    fs::create_directories(textures / "Stone");
    auto organizer = Open(11, 2);
    struct Case {
        const char* name;
        const char* message;  // null: created
    } const cases[] = {
        {"a/b", "\"a/b\" is an invalid category name."},
        {"x:y", "\"x:y\" is an invalid category name."},
        {"..", "\"..\" is an invalid category name."},
        {"accessories", "\"accessories\" is an invalid category name."},
        {"   ", nullptr},
        {"Tiles", "The category \"Tiles\" could not be created."},
        {"Glass", nullptr},
    };
    for (const Case& c : cases) {
        // Each case must be judged by its own alert, so the ones from the name before are dropped.
        messages.clear();
        auto* sheet = NewCategoryController::newNewCategorySheetForParentCategoryTypeLibraryTypePath(
            organizer.get(), 2, 11, textures.string());
        Confirm(sheet, c.name);
        if (c.message) {
            // An assertion, because the next line reads the first message and would run past an
            // empty list.
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0], c.message);
        } else {
            EXPECT_TRUE(messages.empty()) << c.name;
        }
        sheet->dismissSheet(0);
    }
    EXPECT_TRUE(fs::is_directory(textures / "Glass"));

    // A rename onto a sibling fails and leaves both folders.
    support.Write(textures / "Tiles" / "keep.txt", "tiles");
    // This sheet takes the folder to be renamed, whereas the creation sheet above takes the parent
    // folder. The name field starts with the last part of that path.
    auto* rename = RenameCategoryController::newRenameCategorySheetForParentCategoryTypeLibraryTypePath(
        organizer.get(), 2, 11, (textures / "Stone").string());
    EXPECT_EQ(rename->categoryNameText->text(), QStringLiteral("Stone"));
    messages.clear();
    Confirm(rename, "Tiles");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The category \"Stone\" could not be renamed to \"Tiles\".");
    EXPECT_TRUE(fs::is_directory(textures / "Stone"));
    // The file's content shows that the Tiles folder is still the old one and was not overwritten
    // by Stone.
    EXPECT_EQ(TempContent::Read(textures / "Tiles" / "keep.txt"), "tiles");
    rename->dismissSheet(0);
}

TEST_F(ItemOrganizerTest, TheFirstSubCategoryTakesTheEntriesInTheProgramThatMadeIt)
{
    const fs::path objects = *LocalDomain3DObjectPath();
    Object(objects, "Lamp");
    Object(objects, "Desk");
    // Two organizers over the same folder stand for two running programs. Both are opened before
    // Office exists, so neither tree knows it until a notification arrives.
    auto maker = Open(19, 4);
    auto other = Open(19, 4);
    ContentCategoryItem* root = maker->categoryTree().front().get();
    // The six files written above make two entries, as info and preview files belong to their
    // object.
    ASSERT_EQ(root->numberOfSymEntries(), 2u);

    auto* sheet = NewCategoryController::newNewCategorySheetForParentCategoryTypeLibraryTypePath(maker.get(), 4, 19,
                                                                                                  objects.string());
    // The sheet only makes the folder. The entries stay in the root until the maker hears of the
    // new category.
    Confirm(sheet, "Office");
    ASSERT_TRUE(fs::is_directory(objects / "Office"));
    const QVariantMap created = LibraryCategoryInfo(4, 19, (objects / "Office").string());
    // Another program's organizer only adds the node.
    other->receiveNotification(QString::fromLatin1(kOrganizerCategoryCreated), created);
    ASSERT_NE(Child(*other, "Office"), nullptr);
    EXPECT_TRUE(fs::exists(objects / "Lamp.QOB"));
    // The maker moves data, info and preview.
    maker->receiveNotification(QString::fromLatin1(kOrganizerCategoryCreated), created);
    ContentCategoryItem* office = Child(*maker, "Office");
    ASSERT_NE(office, nullptr);
    // The new node takes the library type named in the notification, which is also that of its
    // parent.
    EXPECT_EQ(office->libraryType(), 19);
    for (const char* file : {"Lamp.QOB", "Lamp.QOD", "Lamp.QPV", "Desk.QOB"}) {
        EXPECT_FALSE(fs::exists(objects / file)) << file;
        EXPECT_TRUE(fs::exists(objects / "Office" / file)) << file;
    }
    // The same notification again adds no second node.
    maker->receiveNotification(QString::fromLatin1(kOrganizerCategoryCreated), created);
    EXPECT_EQ(root->numberOfChildren(), 1u);
}

TEST_F(ItemOrganizerTest, ADropMovesTheSelectedEntriesButReplacesNothing)
{
    const fs::path objects = *LocalDomain3DObjectPath();
    Object(objects / "A", "Lamp");
    Object(objects / "A", "Desk");
    Object(objects / "B", "Desk");  // already there
    // Overwrites the info file just written for B, so that its Desk can be told from the one in A
    // after the drop.
    support.Write(objects / "B" / "Desk.QOD", "[Description]\nObjectName=Theirs\n");
    auto organizer = Open(19, 4);
    ContentCategoryItem* a = Child(*organizer, "A");
    ContentCategoryItem* b = Child(*organizer, "B");
    organizer->selectCategory(a);
    // The second argument tells a drop on a row (true) from one between rows (false).
    EXPECT_FALSE(organizer->outlineViewValidateDrop(a, true)) << "the selected category";
    EXPECT_FALSE(organizer->outlineViewValidateDrop(b, false)) << "between rows";
    EXPECT_FALSE(organizer->outlineViewValidateDrop(organizer->categoryTree().front().get(), true))
        << "a category with children";
    ASSERT_TRUE(organizer->outlineViewValidateDrop(b, true));
    // The drop moves what is selected in the table, here Lamp and Desk. Lamp is free to go, while
    // Desk meets an entry of the same name in B.
    organizer->itemTableView->selectAll();
    // The drop counts as accepted although one entry stayed behind; the failure is told by a
    // single alert for the whole drop.
    EXPECT_TRUE(organizer->outlineViewAcceptDrop(b));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "One or more entries could not be moved to the \"B\" category.");
    EXPECT_TRUE(fs::exists(objects / "B" / "Lamp.QOB"));
    // A refused entry keeps its files in the old category, so nothing is lost on a name clash.
    EXPECT_TRUE(fs::exists(objects / "A" / "Desk.QOD"));
    EXPECT_NE(TempContent::Read(objects / "B" / "Desk.QOD").find("Theirs"), std::string::npos);
}

TEST_F(ItemOrganizerTest, DeletingCategoriesAndEntries)
{
    const fs::path objects = *LocalDomain3DObjectPath();
    Object(objects / "A", "Lamp");
    Object(objects / "B", "Desk");
    auto organizer = Open(19, 4);
    ContentCategoryItem* a = Child(*organizer, "A");
    organizer->selectCategory(a);
    organizer->itemTableView->selectRow(0);
    answer = 1;  // Cancel
    organizer->deleteItemButtonChanged();
    EXPECT_TRUE(fs::exists(objects / "A" / "Lamp.QOB"));
    answer = 0;
    // The row is not selected again, so this also relies on the cancelled attempt leaving the
    // selection as it was.
    organizer->deleteItemButtonChanged();
    EXPECT_EQ(messages.back(), "Are you sure you want to delete the selected objects?");
    for (const char* file : {"Lamp.QOB", "Lamp.QOD", "Lamp.QPV"})
        EXPECT_FALSE(fs::exists(objects / "A" / file)) << file;

    // Works on the selected category, which is still A. The folder goes from disk at once, but its
    // node waits for the notification.
    organizer->deleteCategoryButtonChanged();
    EXPECT_EQ(messages.back(), "Are you sure you want to delete the category 'A' and all of its contents?");
    EXPECT_FALSE(fs::exists(objects / "A"));
    // Its own notification takes the node out and selects the first row.
    organizer->receiveNotification(QString::fromLatin1(kOrganizerCategoryDeleted),
                                   LibraryCategoryInfo(4, 19, (objects / "A").string()));
    // Looked up by name, because the pointer a must not be used once its node has left the tree.
    EXPECT_EQ(Child(*organizer, "A"), nullptr);
    EXPECT_EQ(organizer->selectedCategoryEntry(), organizer->categoryTree().front().get());
    // The root itself is never deleted, even when a notification names it.
    organizer->receiveNotification(QString::fromLatin1(kOrganizerCategoryDeleted),
                                   LibraryCategoryInfo(4, 19, objects.string()));
    EXPECT_EQ(organizer->categoryTree().size(), 1u);
    EXPECT_TRUE(fs::exists(objects / "B" / "Desk.QOB"));
}

}  // namespace
