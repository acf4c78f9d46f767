// The door/window tool's content panel follows the library notices of every
// program: a notice rebuilds the shown category only for its own folder
// (compared exactly, inside the build's library), the category notices edit
// the tree, and a dragged entry carries its paths whole below the build's
// library folder.

#include "engine/model/library_pages.h"
#include "shell/library/content_category_item.h"
#include "shell/library/content_view.h"
#include "shell/library/library_notifications.h"
#include "shell/library/plant_search_sheets.h"
#include "shell/library/sym_entry.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_content.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/tool_launch.h"
#include "shell/core/app_controller.h"

#include <QImage>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QProcess>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

namespace {

// The panel, with the category loader open to the test.
class TestPanel : public ComponentContentPaletteController {
public:
    using ContentPaletteController::loadCategoryItem;
};

// Gives each test a panel over a library on disk, with helpers to write an entry, show a category
// and count what the grid lists. Tests write files without a notice, so a changed count shows that
// the panel rebuilt.
class ComponentContentNoticesTest : public ComponentWindowTest {
protected:
    void TearDown() override
    {
        // Some tests switch to the window build. The door build is set before the trees are
        // installed, because they are made for the build in force.
        SetComponentToolBuild(kPortanoBuild);
        InstallComponentToolContentTrees();
        ComponentWindowTest::TearDown();
    }

    // A saved design in the folder: data, info and preview.
    static void WriteEntry(const QString& folder, const QString& name)
    {
        // Creates the folder if it is missing. The asserts here leave only this helper, not the
        // calling test, so a failed write shows up later as a wrong count as well.
        QDir().mkpath(folder);
        QFile data(QDir(folder).filePath(name + QStringLiteral(".QTG")));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write("definition");
        QFile info(QDir(folder).filePath(name + QStringLiteral(".QTI")));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("[Description]\nAttachmentName=" + name.toUtf8() + "\n");
        QImage preview(20, 20, QImage::Format_RGB32);
        preview.fill(Qt::red);
        // The format is named because Qt cannot tell it from the .QPV ending.
        ASSERT_TRUE(preview.save(QDir(folder).filePath(name + QStringLiteral(".QPV")), "PNG"));
    }

    // Makes the category of the folder the shown one.
    static ContentCategoryItem* Select(TestPanel& panel, const QString& folder)
    {
        // Looks in the tree of the panel's selected page and gives null when the folder has no
        // node there, which callers assert on.
        CategoryTree* tree = panel.categoryTree(panel.selectedCategory());
        ContentCategoryItem* node = FindCategoryWithPath(*tree, folder.toStdString());
        if (!node)
            return nullptr;
        // The old item's mark is taken off before the new one is set, so that the tree never has
        // two selected items when the panel looks for the active one.
        if (ContentCategoryItem* shown = panel.selectedCategoryItem())
            shown->setSelected(false);
        node->setSelected(true);
        panel.expandActiveCategoryTreeAndSelect();
        // Loading reads the folder as it is now; entries written later stay unseen until a notice
        // or another load.
        panel.loadCategoryItem(node);
        return panel.selectedCategoryItem();
    }

    // Counts the entries of the category that the grid draws from, not the files in the folder.
    // Without a source the answer is 0.
    static size_t Shown(TestPanel& panel)
    {
        ContentCategoryItem* source = panel.contentView()->cacheSource();
        return source ? source->numberOfSymEntries() : 0;
    }
};

TEST_F(ComponentContentNoticesTest, AViewNoticeRebuildsOnlyTheShownFolderNamedExactly)
{
    TestPanel panel;
    ASSERT_NE(Select(panel, leaf), nullptr);
    ASSERT_EQ(Shown(panel), 0u);
    const std::string path = leaf.toStdString();
    std::string otherCase = path;
    // Only the last letter changes, so a comparison that ignored case would take this for the
    // shown folder.
    otherCase.back() = static_cast<char>(std::toupper(otherCase.back()));
    const std::string outside = QDir(root_.path()).filePath(QStringLiteral("Elsewhere")).toStdString();
    // The outside folder really exists, so the notice has to be turned down for where the folder
    // lies and not because it is missing.
    QDir().mkpath(QString::fromStdString(outside));
    struct {
        const char* what;
        QVariantMap info;
        size_t shown;  // entries shown after the notice
    } cases[] = {
        {"another case", LibraryCategoryInfo(kCustomDoorsCategory, 25, otherCase), 0},
        {"outside the library", LibraryCategoryInfo(kCustomDoorsCategory, 25, outside), 0},
        {"another folder", LibraryCategoryInfo(kCustomDoorsCategory, 25, doors.toStdString() + "/Exterior"), 0},
        {"the shown folder", LibraryCategoryInfo(kCustomDoorsCategory, 25, path), 1},
    };
    // Written after the panel loaded the empty folder, so the count stays 0 until something
    // rebuilds it.
    WriteEntry(leaf, QStringLiteral("Ledge"));
    // The matching folder comes last: once the category is rebuilt the count stays at 1, and a
    // later refusal could not be seen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel.receiveLibraryNotification(QLatin1String(kContentViewUpdated), c.info);
        EXPECT_EQ(Shown(panel), c.shown);
    }
    // A move into the shown folder rebuilds it too.
    WriteEntry(leaf, QStringLiteral("Plank"));
    panel.receiveLibraryNotification(QLatin1String(kContentDNDUpdated),
                                     LibraryMoveInfo(kCustomDoorsCategory, 25, doors.toStdString() + "/Exterior", path));
    // Ledge and Plank make two. The shown folder is the move's destination here, and Exterior its
    // source.
    EXPECT_EQ(Shown(panel), 2u);
}

TEST_F(ComponentContentNoticesTest, AViewNoticeFromAnotherProcessShowsTheNewEntry)
{
    TestPanel panel;
    ASSERT_NE(Select(panel, leaf), nullptr);
    WriteEntry(leaf, QStringLiteral("Ledge"));
    // The notice's details in the text form that gdbus parses: each value is wrapped as a variant,
    // and the user's ID is marked as int64. The first arg call fills %1 to %5, the second the
    // remaining %6.
    const QString info = QStringLiteral("{'%1': <7>, '%2': <25>, '%3': <'%4'>, '%5': <int64 %6>}")
                             .arg(QLatin1String(AuxDictContentCatTypeKey), QLatin1String(AuxDictContentLibTypeKey),
                                  QLatin1String(AuxDictContentCatPathKey), leaf, QLatin1String(AuxDictUserIDKey))
                             .arg(static_cast<qlonglong>(getuid()));
    QProcess post;
    // Sent by a separate process over the session bus, so the panel's own subscription is tested
    // and not a direct call. The test needs a running session bus and the gdbus command.
    post.start(QStringLiteral("gdbus"),
               {QStringLiteral("emit"), QStringLiteral("--session"), QStringLiteral("--object-path"),
                QLatin1String(kAuxletLinkPath), QStringLiteral("--signal"),
                QLatin1String(kAuxletLinkInterface) + QLatin1Char('.') + QLatin1String(kAuxletLinkSignal),
                QStringLiteral("'%1'").arg(QLatin1String(kContentViewUpdated)), info});
    ASSERT_TRUE(post.waitForFinished(10000));
    ASSERT_EQ(post.exitCode(), 0) << post.readAllStandardError().toStdString();
    // The signal arrives through the event loop at some later moment, so the test pumps events for
    // up to ten seconds.
    EXPECT_TRUE(PumpUntil([&] { return Shown(panel) == 1; }, 10000));
}

TEST_F(ComponentContentNoticesTest, ACreatedFirstSubFolderRebuildsTheShownCategoryASecondDoesNot)
{
    TestPanel panel;
    ContentCategoryItem* shown = Select(panel, leaf);
    ASSERT_NE(shown, nullptr);
    WriteEntry(leaf, QStringLiteral("Ledge"));
    const std::string first = leaf.toStdString() + "/Sliding";
    const std::string second = leaf.toStdString() + "/Folding";
    // The entry was written after the category was selected, so it is loaded again to start from
    // one shown entry.
    panel.loadCategoryItem(shown);
    ASSERT_EQ(Shown(panel), 1u);
    // The rebuild finds a category with a sub-folder: it lists no entries.
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryCreated),
                                     LibraryCategoryInfo(kCustomDoorsCategory, 25, first));
    EXPECT_EQ(shown->numberOfChildren(), 1u);
    EXPECT_EQ(Shown(panel), 0u);
    // An entry put into the list by hand would go with a rebuild.
    shown->addSymEntryWithPreviewPathInfoPathDataPathDescriptionIdentifierEntryType("Ledge.QPV", "Ledge.QTI",
                                                                                   "Ledge.QTG", "Ledge", 1, kCustomDoorEntry);
    // Adding to the item's list does not tell the grid, so its cache is dropped and the item set
    // as its source again.
    panel.contentView()->invalidateCacheAndSetNewSource(shown);
    ASSERT_EQ(Shown(panel), 1u);
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryCreated),
                                     LibraryCategoryInfo(kCustomDoorsCategory, 25, second));
    EXPECT_EQ(shown->numberOfChildren(), 2u);
    // The hand-made entry is still there, so the second sub-folder was added to the tree without a
    // rebuild of the list.
    EXPECT_EQ(Shown(panel), 1u);
    // A notice for the window page finds no tree in the door build.
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryCreated),
                                     LibraryCategoryInfo(kCustomWindowsCategory, 26, leaf.toStdString() + "/Bay"));
    EXPECT_EQ(shown->numberOfChildren(), 2u);
    // A folder whose parent is no node becomes a top-level category.
    const size_t top = panel.categoryTree(kCustomDoorsCategory)->size();
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryCreated),
                                     LibraryCategoryInfo(kCustomDoorsCategory, 25, doors.toStdString() + "/New/Barn"));
    // There is no node for "New", so "Barn" cannot hang below it and the top level grows by one.
    EXPECT_EQ(panel.categoryTree(kCustomDoorsCategory)->size(), top + 1);
}

TEST_F(ComponentContentNoticesTest, DeletingTheShownCategorySelectsTheFirstRow)
{
    TestPanel panel;
    const std::string exterior = doors.toStdString() + "/Exterior";
    ASSERT_NE(Select(panel, leaf), nullptr);
    // Another category goes: the shown one stays.
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryDeleted),
                                     LibraryCategoryInfo(kCustomDoorsCategory, 25, exterior + "/Panelled"));
    ASSERT_NE(panel.selectedCategoryItem(), nullptr);
    // Checked by path, since an item being selected does not yet show that it is still the same
    // one.
    EXPECT_EQ(TextOrEmpty(panel.selectedCategoryItem()->fullPath()), leaf.toStdString());
    // A path differing in case names no category.
    std::string otherCase = leaf.toStdString();
    // Again only the last letter differs, and the node must survive the notice.
    otherCase.back() = static_cast<char>(std::toupper(otherCase.back()));
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryDeleted),
                                     LibraryCategoryInfo(kCustomDoorsCategory, 25, otherCase));
    EXPECT_NE(FindCategoryWithPath(*panel.categoryTree(kCustomDoorsCategory), leaf.toStdString()), nullptr);
    // The shown one goes: row 0.
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryDeleted),
                                     LibraryCategoryInfo(kCustomDoorsCategory, 25, leaf.toStdString()));
    ASSERT_NE(panel.selectedCategoryItem(), nullptr);
    EXPECT_EQ(TextOrEmpty(panel.selectedCategoryItem()->fullPath()), exterior);
    const QModelIndexList rows = panel.categoryOutlineView()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().row(), 0);
    // Row 0 alone could also be the first child of some category; an invalid parent shows that it
    // is a top-level row.
    EXPECT_FALSE(rows.front().parent().isValid());
}

TEST_F(ComponentContentNoticesTest, ARenamedCategoryKeepsItsNodeUnderTheNewFolder)
{
    TestPanel panel;
    ASSERT_NE(Select(panel, leaf), nullptr);
    const std::string renamed = doors.toStdString() + "/Inside";
    // The folder is renamed on disk before the notice goes out, and the entry is written under the
    // new name, so a rebuild from the old path would find nothing.
    QDir().rename(leaf, QString::fromStdString(renamed));
    WriteEntry(QString::fromStdString(renamed), QStringLiteral("Ledge"));
    panel.receiveLibraryNotification(QLatin1String(kContentCategoryRenamed),
                                     LibraryRenameInfo(kCustomDoorsCategory, 25, leaf.toStdString(), renamed));
    ASSERT_NE(panel.selectedCategoryItem(), nullptr);
    EXPECT_EQ(TextOrEmpty(panel.selectedCategoryItem()->fullPath()), renamed);
    EXPECT_EQ(TextOrEmpty(panel.selectedCategoryItem()->categoryName()), "Inside");
    // The one entry lies only in the renamed folder, so the list was read from there.
    EXPECT_EQ(Shown(panel), 1u);
}

TEST_F(ComponentContentNoticesTest, ADraggedEntryCarriesWholePathsInsideTheBuildsFolder)
{
    // Each build is paired with the function that gives its library folder and with its own entry
    // type. The folder is asked for inside the loop, after the build is set.
    struct {
        const ComponentToolBuild& build;
        std::optional<std::string> (*folder)();
        int16_t entryType;
    } cases[] = {{kPortanoBuild, &LocalDomainCustomDoorPath, kCustomDoorEntry},
                 {kFenstraBuild, &LocalDomainCustomWindowPath, kCustomWindowEntry}};
    // A category name long enough that a joined path passes 255 bytes.
    const std::string deep = "Category" + std::string(250, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build.name);
        SetComponentToolBuild(c.build);
        const std::string folder = *c.folder();
        // The paths start out relative to the library folder. The drag data must put that folder
        // in front of all three, while the description and the type pass through as they are.
        SymEntryInfo entry("Bay/Bow.QPV", "Bay/Bow.QTI", (deep + "/Bow.QTG").c_str(), "Bow", 1, c.entryType);
        std::unique_ptr<QMimeData> data = ComponentToolContentGridDragData(c.build.name == kPortanoBuild.name ? 25 : 26, entry);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->hasFormat(QLatin1String(kContent2DDragType)));
        const std::optional<SymEntryInfo> decoded = DecodeWholeSymEntry(data->data(QLatin1String(kContent3DDragType)));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(TextOrEmpty(decoded->objectPreview), folder + "/Bay/Bow.QPV");
        EXPECT_EQ(TextOrEmpty(decoded->objectInfo), folder + "/Bay/Bow.QTI");
        // The category name alone has 8 + 250 = 258 characters, so a path cut at 255 bytes could
        // not match here.
        EXPECT_EQ(TextOrEmpty(decoded->objectData), folder + "/" + deep + "/Bow.QTG");
        EXPECT_EQ(TextOrEmpty(decoded->objectDescription), "Bow");
        EXPECT_EQ(decoded->type, c.entryType);
    }
}

TEST_F(ComponentContentNoticesTest, TheGridDragsTheClickedEntryAndNothingPastTheLast)
{
    TestPanel panel;
    WriteEntry(leaf, QStringLiteral("Ledge"));
    ASSERT_NE(Select(panel, leaf), nullptr);
    ASSERT_EQ(Shown(panel), 1u);
    panel.show();
    QWidget* top = panel.contentView()->window();
    ASSERT_TRUE(WaitForExposed(top));
    ContentView* grid = panel.contentView();
    // A grid cell is one preview wide and high, so the click points follow from this size: with a
    // side of 100, the first cell's middle is (50, 50) and the second's (150, 50).
    const int side = ContentView::previewSizeFromUserDefaults();
    // Clicks go through the top-level window, at the point mapped from the grid, and events are
    // pumped so that the selection is settled before the drag data is asked for.
    const auto click = [&](QPoint at) {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, grid->mapTo(top, at));
        Pump(50);
    };
    click(QPoint(side / 2, side / 2));
    std::unique_ptr<QMimeData> data = grid->dragMimeData();
    ASSERT_NE(data, nullptr);
    const std::optional<SymEntryInfo> decoded = DecodeWholeSymEntry(data->data(QLatin1String(kContent3DDragType)));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(TextOrEmpty(decoded->objectData), leaf.toStdString() + "/Ledge.QTG");
    // The click selected only: no definition went to the design.
    click(QPoint(side + side / 2, side / 2));
    // The folder holds one entry, so the second cell is empty. Clicking it must also drop the
    // earlier selection, or Ledge would still be dragged.
    EXPECT_EQ(grid->dragMimeData(), nullptr);
}

TEST_F(ComponentContentNoticesTest, TheActionMenuEditsDeletesAndOrganizesTheBuildsLibrary)
{
    // Titles and tags are compared in menu order. Entries without a title have no data either,
    // which reads as tag 0.
    struct {
        const ComponentToolBuild& build;
        QStringList titles;
        QList<int> tags;
    } cases[] = {
        {kPortanoBuild,
         {QString(), QStringLiteral("Edit Details..."), QStringLiteral("Delete Door..."), QString(),
          QStringLiteral("Custom Door Organizer...")},
         {0, 12007, 12008, 0, 12108}},
        {kFenstraBuild,
         {QString(), QStringLiteral("Edit Details..."), QStringLiteral("Delete Window..."), QString(),
          QStringLiteral("Custom Window Organizer...")},
         {0, 12005, 12006, 0, 12107}},
    };
    // The window build needs a category on disk, or its panel would have nothing to select.
    QDir().mkpath(QString::fromStdString(*LocalDomainCustomWindowPath() + "/Bay"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build.name);
        SetComponentToolBuild(c.build);
        // The trees are installed for the build just set, and the panel is made after them, so it
        // opens on that build's library.
        InstallComponentToolContentTrees();
        TestPanel panel;
        ASSERT_NE(panel.selectedCategoryItem(), nullptr);
        panel.updateActionsMenu();
        QMenu* menu = panel.actionsPopUpButton()->menu();
        ASSERT_NE(menu, nullptr);
        QStringList titles;
        QList<int> tags;
        for (QAction* action : menu->actions()) {
            titles << action->text();
            tags << action->data().toInt();
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(tags, c.tags);
        // An empty title and tag 0 also describe the first entry, so the separator is checked by
        // itself.
        EXPECT_TRUE(menu->actions().at(3)->isSeparator());
    }
}

TEST_F(ComponentContentNoticesTest, ThePlantNameSearchNeedsOnlyALibraryBox)
{
    auto* sheet = FindPlantByNameController::newFindPlantByNameSheetForParent(document->windowController()->window(),
                                                                             nullptr);
    ASSERT_NE(sheet, nullptr);
    QWidget* top = sheet->window();
    ASSERT_TRUE(WaitForExposed(top));
    // On the box's mark: a wide box takes clicks on its mark and text only.
    const auto click = [&](QWidget* box) {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, box->mapTo(top, QPoint(7, box->height() / 2)));
        Pump(50);
    };
    // The cells start switched on, so one click on each turns them all off; the count confirms it
    // before the library boxes are tried.
    for (const TaggedCell& cell : sheet->OEMCategoryButtons)
        click(cell.box);
    ASSERT_EQ(sheet->checkedCellCount(), 0);
    click(sheet->searchOEMLibButton);  // off
    ASSERT_FALSE(sheet->searchOEMLibButton->isChecked());
    // With its library box off, no category cell can be changed, but the user library is still on
    // and keeps the search available.
    for (const TaggedCell& cell : sheet->OEMCategoryButtons)
        EXPECT_FALSE(cell.box->isEnabled());
    EXPECT_TRUE(sheet->searchButton()->isEnabled());
    click(sheet->searchUserLibButton);  // off: nothing to search
    EXPECT_FALSE(sheet->searchButton()->isEnabled());
    click(sheet->searchOEMLibButton);  // on, with no category cell on
    for (const TaggedCell& cell : sheet->OEMCategoryButtons)
        EXPECT_TRUE(cell.box->isEnabled());
    // All cells are still off, so the search depends on a library box alone and not on any
    // category.
    EXPECT_TRUE(sheet->searchButton()->isEnabled());
    sheet->close();
    // Deletion waits for the event loop, so events are pumped once more to let the sheet go before
    // its parent window is taken down.
    sheet->deleteLater();
    Pump(20);
}

// The program's start-up makes the application's content panel the tool's.
class ComponentToolPanelsTest : public ComponentWindowTest {
protected:
    // The tool's panel makers are registered before the base set-up, so that a shared panel first
    // asked for after this point is made by them.
    void SetUp() override
    {
        InstallPortanoReplacements();
        StartComponentToolPanels();
        ComponentWindowTest::SetUp();
    }
    void TearDown() override
    {
        // Clears the makers again, since they belong to the application and would reach the tests
        // that follow.
        for (int i = 0; i < AppController::kPanelCount; ++i)
            AppController::registerPanelMaker(static_cast<AppController::Panel>(i), nullptr);
        ComponentWindowTest::TearDown();
    }
};

TEST_F(ComponentToolPanelsTest, TheApplicationsContentPanelIsTheTools)
{
    ContentPaletteController* panel = ContentPaletteController::sharedContentPaletteController();
    ASSERT_NE(panel, nullptr);
    // The shared accessor returns the base type; the cast shows that the object behind it is the
    // tool's own panel. It must also open on the door page.
    EXPECT_NE(dynamic_cast<ComponentContentPaletteController*>(panel), nullptr);
    EXPECT_EQ(panel->selectedCategory(), kCustomDoorsCategory);
}

}  // namespace
