// The content panel of the program: its pages and trees, what it tells the
// engine, and its grid, driven through the panel's window. Each test brings
// its own small library, except the picture of the starter library.

#include "shell/inspectors/content_palette_controller.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "engine/openings3d/custom_trims.h"
#include "engine/model/objects.h"
#include "shell/core/content_panel.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/library/content_view.h"
#include "shell/library/library_notifications.h"
#include "platform/session.h"
#include "toollink/auxlet_link.h"
#include "shell/library/starter_library.h"
#include "tests/engine/model/temp_content.h"
#include "tests/shell/core/host_fixture.h"

#include <QAbstractItemModel>
#include <QColorDialog>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QScrollArea>
#include <QSettings>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// A picture of one colour with a green middle; black is the plant field.
std::string Picture(const fs::path& path, QRgb field = qRgb(0, 0, 0))
{
    // QImage::save does not create folders, so the missing ones are made first.
    fs::create_directories(path.parent_path());
    // The image is 40 by 40, and the green square covers pixels 15 to 24 both ways, leaving a
    // border of the field colour 15 pixels wide on every side.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(field);
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x)
            image.setPixel(x, y, qRgb(0, 192, 0));
    // The format is given by name because Qt cannot derive it from extensions such as .QTX or
    // .QPV. EXPECT is used since gtest's ASSERT macros cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    return path.string();
}

// Fixture that writes a small library into a temporary support root, opens one document, makes its
// window main and takes the shared panel. The helpers drive that panel by real mouse clicks sent
// to its window, so a test covers the path from the click to what the engine is told.
class ContentPaletteTest : public HostTest {
protected:
    void SetUp() override
    {
        StartInspectors();
        // The LocalDomain paths used by WriteLibrary lead into this temporary root, so it has to
        // exist before the files are written.
        support = std::make_unique<TempSupportRoot>();
        // The library is there before the panel is first needed: its trees
        // are built once.
        WriteLibrary();
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        // Called by hand because no window has been activated here. The same call is what makes a
        // document the current one in the trim test further down.
        document->windowController()->windowDidBecomeMain();
        panel = ContentPaletteController::sharedContentPaletteController();
        ASSERT_NE(panel, nullptr);
    }
    // The base class takes its documents and controllers down while the library files still exist;
    // the support root goes after that.
    void TearDown() override
    {
        HostTest::TearDown();
        support.reset();
        // A global that clicks on trim categories change; without the reset its value would carry
        // over into the next test.
        gApplyTrimAsBase = 0;
    }

    // Two trees of the built-in plant library, a user trim folder, two
    // custom doors and a numbered base trim in both measurement forms.
    void WriteLibrary() const
    {
        // The order of the file names matters to the tests: TREE1 is the first entry and gets
        // texture number 7000, TREE2 the second with 7001.
        const fs::path trees = fs::path(*LocalDomainPlantPath()) / "Trees";
        Picture(trees / "TREE1.QTX");
        Picture(trees / "TREE2.QTX");
        // CommonName is what the panel gives out as the entry's description, so selecting TREE1
        // answers "Oak".
        support->Write(trees / "TREE1.QTI", "[Description]\nCommonName=Oak\n");
        support->Write(trees / "TREE2.QTI", "[Description]\nCommonName=Elm\n");

        // An empty folder is enough: it shows up as a category "Colonial" under both Base Trim and
        // Crown Trim.
        fs::create_directories(fs::path(*LocalDomainCustomTrimPath()) / "Colonial");

        // Ledge comes before Plank in the grid. The test that clicks the second cell and the one
        // that deletes the first entry both depend on this.
        const fs::path entry = fs::path(*LocalDomainCustomDoorPath()) / "Entry";
        for (const char* name : {"Ledge", "Plank"}) {
            support->Write(entry / (std::string(name) + ".QTG"), "definition");
            support->Write(entry / (std::string(name) + ".QTI"),
                           std::string("[Description]\nAttachmentName=") + name + "\n");
            Picture(entry / (std::string(name) + ".QPV"), qRgb(255, 255, 255));
        }

        const fs::path base = fs::path(*LocalDomainTexturePath()) / "BaseTrim";
        // Both files stand for the same trim number, the second with an M for the metric form. The
        // panel lists one of the two, according to the unit system of the current document.
        for (const char* name : {"BASETRIM1.QPV", "BASETRIM1M.QPV"})
            Picture(base / name, qRgb(255, 255, 255));
        support->Write(base / "BASETRIM1.QTI", "[Description]\nName=Ranch\n");
        support->Write(base / "BASETRIM1M.QTI", "[Description]\nName=Ranch\n");
    }

    // The panel on screen, exposed, before any input.
    QWindow* Shown()
    {
        // Safe to repeat for a panel that is already visible, which is why each click helper calls
        // it again.
        panel->show();
        QWidget* window = panel->window();
        window->raise();
        EXPECT_TRUE(WaitForExposed(window));
        // QTest sends native-style mouse input to a QWindow, and a widget has its window handle
        // once it has been shown.
        return window->windowHandle();
    }
    // The outline's row of the node, found through the outline's own model.
    QModelIndex Row(const ContentCategoryItem* item, const QModelIndex& parent = QModelIndex()) const
    {
        // Searches depth first through the model and not the view, so rows under collapsed parents
        // are found as well.
        QAbstractItemModel* model = panel->categoryOutlineView()->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // The model keeps the item's address in the index, so the match is by identity. The
            // two categories named "Colonial" are told apart this way.
            if (index.internalPointer() == item)
                return index;
            if (const QModelIndex found = Row(item, index); found.isValid())
                return found;
        }
        // An invalid index says that the item is nowhere below this parent; the recursion relies
        // on it to go on with the next row.
        return {};
    }
    // Clicks the node's row as a person does; its ancestors are opened first.
    void ClickRow(const ContentCategoryItem* item)
    {
        // The panel has to be exposed before positions are taken, since a row's rectangle depends
        // on the laid-out view.
        QWindow* window = Shown();
        QTreeView* outline = panel->categoryOutlineView();
        // Starts at the direct parent and works upwards. The order does not matter, because Row
        // finds an index whether or not its parents are open.
        for (const ContentCategoryItem* up = item->parentItem(); up; up = up->parentItem())
            outline->expand(Row(up));
        const QModelIndex index = Row(item);
        ASSERT_TRUE(index.isValid()) << TextOrEmpty(item->categoryName());
        // Brings the row into the visible part of the outline; the events are then processed so
        // that the rectangle read next is the one after scrolling.
        outline->scrollTo(index);
        QCoreApplication::processEvents();
        // visualRect answers in viewport coordinates while the click goes to the top-level window,
        // so the centre of the row is mapped across.
        const QPoint at = outline->viewport()->mapTo(panel->window(), outline->visualRect(index).center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        // A failed ASSERT leaves just this helper, not the test that called it, so the checks
        // after a ClickRow still run and may fail in turn.
        ASSERT_EQ(panel->selectedCategoryItem(), item) << TextOrEmpty(item->categoryName());
    }
    // Clicks a point of the grid.
    void ClickGrid(QPoint at)
    {
        // The point is given in the grid's own coordinates and mapped to the window below, as the
        // click is sent to the window.
        QWindow* window = Shown();
        ContentView* grid = panel->contentView();
        QTest::mouseClick(window, Qt::LeftButton, {}, grid->mapTo(panel->window(), at));
        QCoreApplication::processEvents();
    }
    // Chooses a page in the pop-up.
    void ChoosePage(int32_t page)
    {
        QComboBox* popUp = panel->categoryPopUpButton();
        // The item is looked up by its page number, not by its position in the pop-up.
        popUp->setCurrentIndex(popUp->findData(page));
        // Setting the index in code does not send the combo box's activated signal as a user's
        // choice does, so the panel's action is called directly.
        panel->changeCategoryPopUpButton();
    }
    // Follows a path of category names down from the top level of a page, for example "Base Trim"
    // and then "Colonial". The answer is null as soon as one name is not found, and also for an
    // empty path. The node belongs to the panel's tree and goes with its category.
    ContentCategoryItem* Node(int32_t page, std::initializer_list<const char*> names)
    {
        const CategoryTree* level = panel->categoryTree(page);
        ContentCategoryItem* node = nullptr;
        for (const char* name : names) {
            // Cleared at every level; otherwise a name that is missing here would be answered with
            // the parent found one level up.
            node = nullptr;
            for (const auto& child : *level)
                if (TextOrEmpty(child->categoryName()) == name)
                    node = child.get();
            if (!node)
                return nullptr;
            // The next name is looked for among the children of the node just found.
            level = &node->children();
        }
        return node;
    }

    std::unique_ptr<TempSupportRoot> support;
    QDVDocument* document = nullptr;
    ContentPaletteController* panel = nullptr;
};

TEST_F(ContentPaletteTest, ThePanelAnswersTheEngineBeforeItIsFirstShown)
{
    // Drops the calls recorded during the set-up, since the end of the test expects a count of
    // zero for each service.
    shell.Clear();
    // Materials come first: a branch with no entries.
    EXPECT_EQ(gShellServices.SelectedLibraryPage(), kMaterialsCategory);
    // No entry is selected, and that is told by an empty optional, not by some type value.
    EXPECT_EQ(gShellServices.SelectedSymEntryType(), std::nullopt);
    EXPECT_EQ(TextOrEmpty(panel->selectedCategoryItem()->categoryName()), "Velmor! Library");

    // Selects the first leaf category and its first entry, TREE1, although the panel has not been
    // shown. The expected number, name and path below are those of that file.
    panel->selectCategoryFirstSymEntry(kPlantsCategory, true);
    EXPECT_EQ(gShellServices.SelectedLibraryPage(), kPlantsCategory);
    EXPECT_EQ(gShellServices.SelectedSymEntryType(), kBuiltInPlantEntry);
    EXPECT_EQ(gShellServices.SelectedSymEntryTextureID(), 7000);
    EXPECT_EQ(gShellServices.SelectedSymEntryDescription(), "Oak");
    EXPECT_EQ(gShellServices.SelectedSymEntryObjectData(),
              (fs::path(*LocalDomainPlantPath()) / "Trees" / "TREE1.QTX").string());
    EXPECT_TRUE(gShellServices.SelectedSymEntryObjectInfo());
    EXPECT_TRUE(gShellServices.SelectedSymEntryColor());
    // None of them reached its recording default.
    for (const char* name : {"SelectedLibraryPage", "SelectedSymEntryType", "SelectedSymEntryTextureID",
                             "SelectedSymEntryDescription", "SelectedSymEntryObjectData", "SelectedSymEntryObjectInfo",
                             "SelectedSymEntryColor"})
        EXPECT_EQ(shell.CountCalls(name), 0) << name;
}

TEST_F(ContentPaletteTest, SelectingAPageEndsOnItsFirstLeafAndOtherNumbersChangeNothing)
{
    // The page's top row is the library itself, which has children, so the selection goes down to
    // "Trees", the first category without any.
    panel->selectCategoryFirstSymEntry(kPlantsCategory, false);
    ContentCategoryItem* trees = panel->selectedCategoryItem();
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(TextOrEmpty(trees->categoryName()), "Trees");
    EXPECT_EQ(trees->parentItem(), Node(kPlantsCategory, {"Velmor! Library"}));
    EXPECT_TRUE(trees->parentItem()->expanded());
    EXPECT_EQ(panel->contentView()->cacheSource(), trees);
    EXPECT_EQ(trees->numberOfSymEntries(), 2u);
    EXPECT_EQ(panel->selectedCategory(), kPlantsCategory);
    EXPECT_EQ(panel->categoryPopUpButton()->currentData().toInt(), kPlantsCategory);

    // Kept by address, so that the check after ChoosePage can tell an entry that was kept from a
    // new one with the same content.
    const SymEntryInfo* first = trees->symEntryAtIndex(0);
    // None of these numbers selects a page. The panel must keep both its page and its category,
    // not fall back to a default.
    for (int32_t page : {9, -1, 100}) {
        panel->selectCategoryFirstSymEntry(page, false);
        EXPECT_EQ(panel->selectedCategory(), kPlantsCategory) << page;
        EXPECT_EQ(panel->selectedCategoryItem(), trees) << page;
    }
    // The page already shown is not loaded again: its entries stay the same.
    ChoosePage(kPlantsCategory);
    EXPECT_EQ(trees->symEntryAtIndex(0), first);
    EXPECT_EQ(panel->selectedCategoryItem(), trees);
}

TEST_F(ContentPaletteTest, AnotherPageAndBackRestoresExpansionAndSelection)
{
    // The node pointer is used again after two page changes, which works because the panel keeps
    // the trees of the pages it is not showing.
    ContentCategoryItem* stone = Node(kMaterialsCategory, {"Velmor! Library", "Stone"});
    ASSERT_NE(stone, nullptr);
    ClickRow(stone);
    EXPECT_TRUE(stone->selected());
    // ClickRow opened this parent on the way down; being open must not make it count as selected.
    EXPECT_FALSE(Node(kMaterialsCategory, {"Velmor! Library"})->selected());
    ChoosePage(kObjectsCategory);
    // A page not visited before has no selection to restore and comes up on its first row.
    EXPECT_EQ(TextOrEmpty(panel->selectedCategoryItem()->categoryName()), "2D Objects");
    ChoosePage(kMaterialsCategory);
    EXPECT_EQ(panel->selectedCategoryItem(), stone);
    // The outline is filled again for each page, so the open state has to be put back from the
    // items.
    EXPECT_TRUE(panel->categoryOutlineView()->isExpanded(Row(stone->parentItem())));
    EXPECT_EQ(panel->contentView()->cacheSource(), stone);
}

TEST_F(ContentPaletteTest, TrimCategoriesTellWhetherCustomTrimAppliesAsBase)
{
    // The steps share one global and must run in this order. Brick expects 1 since the Base Trim
    // step before it left 1 there, and Wainscot then shows the value going back to 0. "Colonial"
    // occurs twice, with 1 under Base Trim and 0 under Crown Trim, so the parent decides and not
    // the name.
    struct Step {
        int32_t page;
        // An initializer_list holds no elements itself. The name lists live as long as the steps
        // array because the array is initialised with braces as an aggregate; a Step filled by
        // assignment would be left pointing at dead storage.
        std::initializer_list<const char*> path;
        uint8_t asBase;
    } const steps[] = {
        {kTrimCategory, {"Crown Trim", "Standard Crown Trim"}, 0},
        {kTrimCategory, {"Base Trim", "Colonial"}, 1},
        {kMaterialsCategory, {"Velmor! Library", "Brick"}, 1},  // another page leaves it
        {kTrimCategory, {"Wainscot"}, 0},
        {kTrimCategory, {"Crown Trim", "Colonial"}, 0},
    };
    for (const Step& step : steps) {
        ChoosePage(step.page);
        ContentCategoryItem* node = Node(step.page, step.path);
        ASSERT_NE(node, nullptr);
        ClickRow(node);
        EXPECT_EQ(gApplyTrimAsBase, step.asBase) << TextOrEmpty(node->categoryName());
    }
}

TEST_F(ContentPaletteTest, TheActionsMenuFollowsThePageAndItsItemsTheSelection)
{
    QToolButton* actions = panel->actionsPopUpButton();
    struct Case {
        // The path ends in the row to click; its last name also labels a failure.
        std::initializer_list<const char*> path;
        bool offered;
    } const colours[] = {
        {{"Custom Colors"}, false},
        {{"Color Ramp", "Category A"}, false},
        {{"Paint Library"}, false},
        {{"Custom Colors", "Winter Colors"}, true},  // a document colour is selected
    };
    ChoosePage(kColorsCategory);
    for (const Case& c : colours) {
        ClickRow(Node(kColorsCategory, c.path));
        EXPECT_EQ(actions->isEnabled(), c.offered) << *std::prev(c.path.end());
        // Where nothing is offered the button has no menu at all, so code that uses the menu has
        // to test for null.
        EXPECT_EQ(actions->menu() != nullptr, c.offered);
    }
    // A page without entries: the entry items are off, finders and
    // organizers on while a document is open.
    ChoosePage(kObjectsCategory);
    ASSERT_TRUE(actions->isEnabled());
    QMenu* menu = actions->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();  // as when the pull-down opens
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        // An action without data gives an empty QVariant, which toInt turns into 0. That is why
        // tag 0 stands for items that carry no tag.
        const int tag = item->data().toInt();
        EXPECT_EQ(item->isEnabled(), tag == 0 || tag >= 12100) << item->text().toStdString();
    }
    // Asks the panel by tag, without the menu, for one item that needs an entry and one that does
    // not.
    EXPECT_FALSE(panel->validateMenuItem(12009));
    EXPECT_TRUE(panel->validateMenuItem(12000));
    // Takes the current document away to see an organizer item go off. The pointer is put back
    // below before anything else runs, and EXPECT does not return early, so this also happens when
    // the check fails.
    DocumentModel* open = gCurDocument;
    gCurDocument = nullptr;
    EXPECT_FALSE(panel->validateMenuItem(12100));
    gCurDocument = open;
}

// A plain TEST without the fixture: the lookup is a static method and needs neither a panel nor a
// library.
TEST(ContentPaletteOrganizer, EachOrganizerItemOpensItsLibraryAndAnyOtherTheAccessories)
{
    // Tags 12103 and 12104 share page 4 and differ in the library type. The last two rows are tags
    // outside the range, 12109 being one past the highest, and they get the same answer as 12100.
    struct Case {
        int tag;
        int16_t libraryType;
        int16_t page;
    } const cases[] = {{12100, 0, 0}, {12101, 11, 2}, {12102, 13, 3}, {12103, 18, 4}, {12104, 19, 4},
                       {12105, 22, 5}, {12106, 24, 6}, {12107, 26, 8}, {12108, 25, 7}, {0, 0, 0},
                       {12109, 0, 0}};
    for (const Case& c : cases) {
        const ContentPaletteController::OrganizerLibrary library = ContentPaletteController::organizerLibraryForTag(c.tag);
        EXPECT_EQ(library.libraryType, c.libraryType) << c.tag;
        EXPECT_EQ(library.page, c.page) << c.tag;
    }
}

TEST_F(ContentPaletteTest, ACustomDoorClickedInTheGridIsTheDefinitionInUse)
{
    panel->selectCategoryFirstSymEntry(kCustomDoorsCategory, false);
    ASSERT_EQ(TextOrEmpty(panel->selectedCategoryItem()->categoryName()), "Entry");
    // The point lies in the second cell, so the answer has to be Plank; the entry selected with
    // the page was the first one, Ledge.
    ClickGrid({105, 35});
    // Custom doors are given relative to their library folder, whereas a built-in plant answers
    // with its full path.
    EXPECT_EQ(gShellServices.SelectedSymEntryObjectData(), "Entry/Plank.QTG");
    EXPECT_EQ(gShellServices.SelectedSymEntryType(), kCustomDoorEntry);
    // The selected door offers nothing to drag, and that is told by a null pointer.
    EXPECT_EQ(panel->contentView()->dragMimeData(), nullptr);
}

TEST_F(ContentPaletteTest, FillingWithPlantsBringsUpThePlantsPage)
{
    // Another page has to be up at the start, or the change to the plants page would prove
    // nothing.
    ASSERT_EQ(panel->selectedCategory(), kMaterialsCategory);
    Win32EventHandler::sharedEventHandler()->fillObjectWithPlantsUsingWindow(nullptr);
    EXPECT_EQ(panel->selectedCategory(), kPlantsCategory);
    EXPECT_EQ(TextOrEmpty(panel->selectedCategoryItem()->categoryName()), "Trees");
}

// The plan's "Locate Plant" on a built-in plant: the panel's plants page
// with its category and entry; a plant of no category is an alert.
TEST_F(ContentPaletteTest, LocatePlantShowsTheBuiltInPlantsEntryAndAnUnknownOneIsAnAlert)
{
    ASSERT_EQ(panel->selectedCategory(), kMaterialsCategory);
    Layer* layer = document->documentModel()->itsCurLayer;
    // Makes a plant with one point at the origin, with the texture number on both sides of that
    // point, and appends it to the current layer, so that the action can find it in the document
    // by its objectID.
    const auto plant = [layer](int32_t textureID) {
        Objex* o = CreateObject(kPlantObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, layer, nullptr);
        Poinz* p = CreatePointAt(0.0f, 0.0f, 0.0f, o);
        p->leftTextureID = p->rightTextureID = textureID;
        AppendPointToObject(p, o);
        AppendObjectToLayer(o, layer);
        return o;
    };
    QDVDocumentView* view = document->windowController()->docView();
    // The action takes its plant from this global and not from an argument. Number 7001 is the
    // second tree, so a panel that merely came up on its first entry would fail.
    gContextFoundObj = plant(7001)->objectID;
    ASSERT_TRUE(view->performAction("locatePlant:", 0));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->selectedCategory(), kPlantsCategory);
    EXPECT_EQ(panel->selectedCategoryItem(), Node(kPlantsCategory, {"Velmor! Library", "Trees"}));
    ASSERT_NE(panel->selectedSymEntry(), nullptr);
    EXPECT_EQ(panel->selectedSymEntry()->textureID, 7001);
    EXPECT_TRUE(shell.alerts().empty());

    // No plant in the test's library has this number, so the search ends without an entry.
    gContextFoundObj = plant(3699)->objectID;
    ASSERT_TRUE(view->performAction("locatePlant:", 0));
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, "Unable to locate the selected plant.");
    EXPECT_EQ(shell.alerts()[0].informative, "The plant definition files might be missing or are damaged.");
    EXPECT_EQ(panel->selectedSymEntry()->textureID, 7001) << "the panel stays as it was";
    // The ID belongs to an object of this test's document and would mean nothing to a later test.
    gContextFoundObj = 0;
}

TEST_F(ContentPaletteTest, AToolsTreeBuilderFillsItsPage)
{
    // Fresh panel made while a tool's builder is in: it builds the page.
    ScopedReplacement<void(CategoryTree&)> one(BuildColorCategoryTree, [](CategoryTree& tree) {
        // One node and nothing else, so both the size and the name show that this builder made the
        // page.
        tree.push_back(std::make_unique<ContentCategoryItem>("Only", nullptr, nullptr, kColorsCategory, 2));
    });
    ContentPaletteController fresh;
    ASSERT_EQ(fresh.categoryTree(kColorsCategory)->size(), 1u);
    EXPECT_EQ(TextOrEmpty(fresh.categoryTree(kColorsCategory)->front()->categoryName()), "Only");
    // Just the colour builder was replaced; the trim page of the same panel still has its four top
    // rows.
    EXPECT_EQ(fresh.categoryTree(kTrimCategory)->size(), 4u);
}

TEST_F(ContentPaletteTest, ANewMainWindowRebuildsTheNumberedTrimShown)
{
    // Opened second, so the first document's window has to be made main again below before the
    // starting state is right.
    QDVDocument* metric = documents->newDocument();
    ASSERT_NE(metric, nullptr);
    // The unit system decides which form of a numbered trim is listed: 4 takes the metric file
    // here, and 1 the one in inches.
    metric->documentModel()->itsDocState->unitSystem = 4;
    document->documentModel()->itsDocState->unitSystem = 1;  // inches
    document->windowController()->windowDidBecomeMain();
    ASSERT_EQ(gCurDocument, document->documentModel());
    // No input here: the windows' own activation would make another main.
    panel->selectCategoryFirstSymEntry(kTrimCategory, false);
    ContentCategoryItem* standard = Node(kTrimCategory, {"Base Trim", "Standard Base Trim"});
    ASSERT_EQ(panel->selectedCategoryItem(), standard);
    // Two pictures lie in the folder, but they are two forms of one number, so the category holds
    // a single entry.
    ASSERT_EQ(standard->numberOfSymEntries(), 1u);
    EXPECT_EQ(fs::path(TextOrEmpty(standard->symEntryAtIndex(0)->objectPreview)).filename(), "BASETRIM1.QPV");
    // The metric design's window becomes main: its trim previews are the metric ones.
    metric->windowController()->windowDidBecomeMain();
    ASSERT_EQ(gCurDocument, metric->documentModel());
    // The category item is the same as before with its entries made anew, so an entry pointer
    // taken before the switch must not be used after it.
    ASSERT_EQ(standard->numberOfSymEntries(), 1u);
    EXPECT_EQ(fs::path(TextOrEmpty(standard->symEntryAtIndex(0)->objectPreview)).filename(), "BASETRIM1M.QPV");
}

TEST_F(ContentPaletteTest, TheSplitFramesGoAtQuitAndComeBackAtTheNextLoad)
{
    // The stored text has the position first and then the size, so this reads as x 0, y 160, width
    // 230, height 300.
    EXPECT_EQ(RectFromText(QStringLiteral("{{0, 160}, {230, 300}}")), QRect(0, 160, 230, 300));
    // Decimals are accepted and rounded to whole pixels: 1.5 becomes 2, and 30.0 becomes 30.
    EXPECT_EQ(RectFromText(QStringLiteral("{{1.5, 2}, {30.0, 40}}")), QRect(2, 2, 30, 40));
    // An empty text, one without braces, a negative width and a size with one number missing are
    // each refused as a whole; no part of them is used.
    for (const char* bad : {"", "0 0 230 300", "{{0, 0}, {-5, 3}}", "{{0, 0}, {5}}"})
        EXPECT_EQ(RectFromText(QString::fromLatin1(bad)), std::nullopt) << bad;
    EXPECT_EQ(RectText(QRect(0, 160, 230, 300)), QStringLiteral("{{0, 160}, {230, 300}}"));

    panel->windowDidLoad();
    StoreContentPanelFrames();
    QSettings settings;
    // Compared with the frames the panel reports now, so the test does not depend on particular
    // sizes.
    EXPECT_EQ(RectFromText(settings.value(QDVCategoryPanelFrameKey).toString()), panel->categoryPanelFrame());
    EXPECT_EQ(RectFromText(settings.value(QDVContentPanelFrameKey).toString()), panel->contentPanelFrame());

    // A short outline over a tall grid comes back so; with one text
    // missing neither is applied.
    const auto outlineHeight = [](ContentPaletteController& controller) {
        // The panel has to be on screen before its outline has a real height, as the layout is
        // settled when the window is shown.
        controller.show();
        EXPECT_TRUE(WaitForExposed(controller.window()));
        const int height = controller.categoryOutlineView()->height();
        controller.close();
        return height;
    };
    // Removes the frames stored a few lines above, so that the next panel opens with its built-in
    // split and gives the height to compare with.
    settings.remove(QDVCategoryPanelFrameKey);
    settings.remove(QDVContentPanelFrameKey);
    ContentPaletteController plain;
    const int standard = outlineHeight(plain);
    // Heights of 60 and 360, one to six, are far from the built-in split, so a panel that ignored
    // the texts would be noticed.
    settings.setValue(QDVCategoryPanelFrameKey, QStringLiteral("{{4, 30}, {242, 60}}"));
    settings.setValue(QDVContentPanelFrameKey, QStringLiteral("{{4, 96}, {242, 360}}"));
    // A new panel for each case, because the stored frames are read when a panel loads.
    ContentPaletteController next;
    const int shortOutline = outlineHeight(next);
    EXPECT_LT(shortOutline, standard);
    // The stored ratio is one to six; asking for more than one to three leaves room for what the
    // layout adds or takes away.
    EXPECT_LT(shortOutline * 3, next.contentView()->parentWidget()->height());
    // The outline's text is still stored, so the panel below shows that one text alone has no
    // effect.
    settings.remove(QDVContentPanelFrameKey);
    ContentPaletteController unchanged;
    EXPECT_EQ(outlineHeight(unchanged), standard);
}

// The panel of the program on the starter library that the build writes,
// kept as build/tests/library_pictures/plants.png.
TEST_F(ContentPaletteTest, TheStarterLibraryShowsPlantsOnTheirBackgroundAndRampSwatches)
{
    // A support root of its own, whose machine-wide folder is the one built.
    support.reset();
    // The old root was released on the line before. Assigning straight away would have constructed
    // the new one while the old one still existed.
    support = std::make_unique<TempSupportRoot>();
    fs::create_symlink(DOMISTO_BUILD_SHARE_DIR, support->root() / "machine");
    // Must come after the link to the built folder and before the panel is made, since a panel
    // builds its trees once.
    ASSERT_TRUE(InstallStarterLibrary());
    ContentPaletteController starter;  // loads its trees from the starter library
    AppController* app = AppController::sharedAppController();
    ASSERT_NE(app, nullptr);
    starter.selectCategoryFirstSymEntry(kPlantsCategory, false);
    ContentCategoryItem* trees = starter.selectedCategoryItem();
    ASSERT_NE(trees, nullptr);
    ASSERT_GT(trees->numberOfSymEntries(), 0u);
    starter.show();
    QWidget* window = starter.window();
    window->raise();
    ASSERT_TRUE(WaitForExposed(window));
    ContentView* grid = starter.contentView();
    // repaint draws at once, where update would wait for the event loop.
    grid->repaint();
    const QImage plants = grid->grab().toImage();
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("library_pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(plants.save(QDir(folder).filePath("plants.png")));
    // The points are in grid coordinates and lie near the edges of a cell, away from the middle
    // where the plant is drawn.
    EXPECT_EQ(plants.pixel(8, 8), kPlantBackground);   // inside the selection frame
    EXPECT_EQ(plants.pixel(75, 5), kPlantBackground);

    starter.selectCategoryFirstSymEntry(kColorsCategory, false);
    // The second top row of the colours page is the ramp, and its first child is the category
    // whose swatches are pictured.
    ContentCategoryItem* ramp = starter.categoryTree(kColorsCategory)->at(1)->childAtIndex(0);
    ASSERT_NE(ramp, nullptr);
    // The helpers Row and ClickRow work on the fixture's shared panel. This test has a panel of
    // its own, so it opens and clicks the row by position.
    starter.categoryOutlineView()->expand(starter.categoryOutlineView()->model()->index(1, 0));
    QCoreApplication::processEvents();
    QTreeView* outline = starter.categoryOutlineView();
    // Read from the model as row 0 under top row 1, the same node as the ramp item above; the
    // check after the click confirms it.
    const QModelIndex rampRow = outline->model()->index(0, 0, outline->model()->index(1, 0));
    outline->scrollTo(rampRow);
    QCoreApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      outline->viewport()->mapTo(window, outline->visualRect(rampRow).center()));
    QCoreApplication::processEvents();
    ASSERT_EQ(starter.selectedCategoryItem(), ramp);
    grid->repaint();
    const QImage swatches = grid->grab().toImage();
    EXPECT_TRUE(swatches.save(QDir(folder).filePath("ramp.png")));
    const RGBColor colour = ramp->symEntryAtIndex(0)->textureColor;
    // The point falls inside the first swatch. The mask keeps the low byte of each component,
    // which gives the 0 to 255 that qRgb takes.
    EXPECT_EQ(swatches.pixel(35, 35), qRgb(colour.red & 0xff, colour.green & 0xff, colour.blue & 0xff));
    starter.close();
}

}  // namespace

// ---- library change notifications ----

namespace {

// Puts another session number into a notification's data. insert replaces the value already there,
// and the map is taken by value, so the caller's own copy keeps its session.
QVariantMap WithSession(QVariantMap info, qlonglong session)
{
    info.insert(QString::fromLatin1(AuxDictUserIDKey), session);
    return info;
}

}  // namespace

TEST_F(ContentPaletteTest, BadNotificationsFromAnotherProgramChangeNothing)
{
    panel->selectCategoryFirstSymEntry(kCustomDoorsCategory, false);
    ContentCategoryItem* entry = panel->selectedCategoryItem();
    ASSERT_EQ(TextOrEmpty(entry->categoryName()), "Entry");
    const std::string doors = *LocalDomainCustomDoorPath();
    const std::string path = doors + "/Entry";
    // A complete notification with one key taken out, so a refusal can come from the missing path
    // alone.
    QVariantMap missing = LibraryCategoryInfo(kCustomDoorsCategory, 25, path);
    missing.remove(QString::fromLatin1(AuxDictContentCatPathKey));
    struct Case {
        const char* what;
        QVariantMap info;
    } const cases[] = {
        {"another session", WithSession(LibraryCategoryInfo(kCustomDoorsCategory, 25, path), SessionID() + 1)},
        {"no session", [&] {
             // The lambda is called on the spot; it copies a sound notification and takes the
             // session away.
             QVariantMap info = LibraryCategoryInfo(kCustomDoorsCategory, 25, path);
             info.remove(QString::fromLatin1(AuxDictUserIDKey));
             return info;
         }()},
        {"missing key", missing},
        {"outside the roots", LibraryCategoryInfo(kCustomDoorsCategory, 25, support->root().string() + "/Entry")},
        {"the root", LibraryCategoryInfo(kCustomDoorsCategory, 25, doors)},
        {"dot dot", LibraryCategoryInfo(kCustomDoorsCategory, 25, doors + "/x/../Entry")},
    };
    // Each case is sent both as deleted and as created, because a wrongly accepted one would show
    // differently: the first would remove "Entry", the second would add a category.
    for (const Case& c : cases) {
        for (const char* name : {kContentCategoryDeleted, kContentCategoryCreated}) {
            // Handed straight to the panel and not sent over the bus, so its effect can be checked
            // right after the call.
            panel->receiveLibraryNotification(QString::fromLatin1(name), c.info);
            // ASSERT and not EXPECT: if the category had gone, entry would point at a deleted
            // item, and the checks below read from it.
            ASSERT_EQ(panel->categoryTree(kCustomDoorsCategory)->size(), 1u) << c.what << " " << name;
            EXPECT_EQ(panel->selectedCategoryItem(), entry) << c.what;
            EXPECT_EQ(entry->numberOfChildren(), 0u) << c.what;
        }
    }
    // The same notification, sound: the category goes and the first row is shown.
    panel->receiveLibraryNotification(QString::fromLatin1(kContentCategoryDeleted),
                                      LibraryCategoryInfo(kCustomDoorsCategory, 25, doors + "/ENTRY"));
    // The sound notification spelled the folder "ENTRY" while it is "Entry" on disk, so the match
    // disregards case. With the tree empty there is no first row, and the selection becomes null.
    EXPECT_TRUE(panel->categoryTree(kCustomDoorsCategory)->empty());
    EXPECT_EQ(panel->selectedCategoryItem(), nullptr);
}

TEST_F(ContentPaletteTest, ATrimCategoryComesAndGoesUnderBaseAndCrownTrim)
{
    ChoosePage(kTrimCategory);
    const std::string trim = *LocalDomainCustomTrimPath();
    const std::string created = trim + "/Federal";
    // The folder is made before it is announced, in the order another program would do it.
    fs::create_directories(created);
    // Page 1 has no tree: nothing changes.
    panel->receiveLibraryNotification(QString::fromLatin1(kContentCategoryCreated),
                                      LibraryCategoryInfo(kColorsCategory, 13, created));
    // The path is a valid trim folder, but the page number decides which tree is touched, and the
    // trim tree is left alone.
    EXPECT_EQ(Node(kTrimCategory, {"Base Trim", "Federal"}), nullptr);
    panel->receiveLibraryNotification(QString::fromLatin1(kContentCategoryCreated),
                                      LibraryCategoryInfo(kTrimCategory, 13, created));
    // One notification adds two nodes, as a custom trim folder is listed under both parents.
    ContentCategoryItem* base = Node(kTrimCategory, {"Base Trim", "Federal"});
    ContentCategoryItem* crown = Node(kTrimCategory, {"Crown Trim", "Federal"});
    ASSERT_NE(base, nullptr);
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(base->libraryType(), 13);
    // The notification carried type 13 for both; the node under Crown Trim gets the crown type 15
    // instead.
    EXPECT_EQ(crown->libraryType(), 15);
    // Row goes through the outline's model, so this shows that the model has the new row as well
    // as the tree.
    EXPECT_TRUE(Row(base).isValid()) << "the outline shows it";

    panel->receiveLibraryNotification(QString::fromLatin1(kContentCategoryDeleted),
                                      LibraryCategoryInfo(kTrimCategory, 13, created));
    // The folder is still on disk at this point, so the nodes went because of the notification and
    // not because of a look at the disk.
    EXPECT_EQ(Node(kTrimCategory, {"Base Trim", "Federal"}), nullptr);
    EXPECT_EQ(Node(kTrimCategory, {"Crown Trim", "Federal"}), nullptr);
    // A sibling under the same parent stays, so just the named category was removed.
    EXPECT_NE(Node(kTrimCategory, {"Crown Trim", "Colonial"}), nullptr);
}

TEST_F(ContentPaletteTest, DeletingAnEntryComesBackToTheGridThroughTheBus)
{
    panel->selectCategoryFirstSymEntry(kCustomDoorsCategory, false);
    ContentCategoryItem* entry = panel->selectedCategoryItem();
    ASSERT_EQ(entry->numberOfSymEntries(), 2u);
    // The first entry is the one selected with the page, and deleteObject works on the selected
    // entry.
    const fs::path ledge = fs::path(*LocalDomainCustomDoorPath()) / "Entry" / "Ledge.QTG";
    ASSERT_TRUE(fs::exists(ledge));

    // Answers are queued before the call that raises the alert. The number is the button's place
    // in the list checked below, Delete being 0 and Cancel 1.
    shell.QueueAlertAnswer(1);  // Cancel
    panel->deleteObject();
    EXPECT_TRUE(fs::exists(ledge));
    shell.QueueAlertAnswer(0);  // Delete
    panel->deleteObject();
    // One alert per call: the cancelled attempt asked as well.
    ASSERT_EQ(shell.alerts().size(), 2u);
    EXPECT_EQ(shell.alerts()[1].message, "Are you sure you want to delete this custom door?");
    EXPECT_EQ(shell.alerts()[1].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    // The definition and its description file both go, since either one alone would be a remnant
    // of the door.
    EXPECT_FALSE(fs::exists(ledge));
    EXPECT_FALSE(fs::exists(ledge.parent_path() / "Ledge.QTI"));
    // The grid learns of it only from its own notification.
    EXPECT_EQ(entry->numberOfSymEntries(), 2u);
    // The notification comes back through the event loop, so the test runs the loop until the
    // count drops, for at most 3 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry->numberOfSymEntries() == 1u; }, 3000));
}

TEST_F(ContentPaletteTest, SearchesKeepTheLimitAndShowTheirResults)
{
    const fs::path symbols = fs::path(*LocalDomain2DObjectPath());
    // Eight matches against a limit of five, so the limit has to cut the result short for the test
    // to pass.
    for (int i = 0; i < 8; ++i) {
        const std::string stem = (symbols / ("Chair" + std::to_string(i))).string();
        // The names begin with a capital and the search is for "chair", so the match must
        // disregard case.
        support->Write(stem + ".QTI", "[Description]\nObjectName=Chair " + std::to_string(i) + "\n");
        support->Write(stem + ".QSY", "s");
        Picture(stem + ".QPV");
    }
    QSettings().setValue(QString::fromLatin1(QDVMaxSearchResultsKey), 5);
    ChoosePage(kObjectsCategory);
    panel->searchObjectsUsingNameSearch2DLibSearch3DLib("chair", true, true);
    // The same item serves every search: the pointer is read again after the second one and shows
    // the new results.
    ContentCategoryItem* results = panel->objectSearchResultsItem();
    EXPECT_EQ(results->numberOfSymEntries(), 5u);
    EXPECT_EQ(TextOrEmpty(results->categoryName()), "Search results (5 items)");
    EXPECT_EQ(panel->selectedCategoryItem(), results);
    EXPECT_EQ(panel->contentView()->cacheSource(), results);
    // A limit of 0 means no results, not an unlimited search.
    QSettings().setValue(QString::fromLatin1(QDVMaxSearchResultsKey), 0);
    panel->searchObjectsUsingNameSearch2DLibSearch3DLib("chair", true, true);
    EXPECT_EQ(results->numberOfSymEntries(), 0u);
    // Settings outlast the test, so the key is removed to bring the default limit back.
    QSettings().remove(QString::fromLatin1(QDVMaxSearchResultsKey));
}

TEST_F(ContentPaletteTest, APickedColourGoesIntoTheDocumentColours)
{
    ChoosePage(kColorsCategory);
    ClickRow(Node(kColorsCategory, {"Custom Colors", "Spring Colors"}));
    const SymEntryInfo* entry = panel->selectedSymEntry();
    ASSERT_NE(entry, nullptr);
    // The slot is noted now, because a different entry is selected later while this slot is still
    // being checked.
    const int32_t slot = entry->colorIndex;
    panel->changeSymItemColor();
    QColorDialog* colours = panel->colorPanel();
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());
    // The dialog must leave the panel usable, as the test clicks another row while it is open.
    EXPECT_FALSE(colours->isModal());
    // The panel hands on 8-bit colours; components are truncated.
    colours->setCurrentColor(QColor(255, 128, 0));
    // Red sits in the low byte and green in the next one: 255 | 128 << 8 is 255 + 32768 = 33023.
    // The shift binds tighter than the or.
    EXPECT_EQ(document->documentModel()->itsDocState->customColorTable[slot], 255 | 128 << 8);
    panel->symItemColorChanged(QColor::fromRgbF(1.0f, 0.5f, 0.0f));
    // Half of 255 is 127.5, which is cut to 127; rounding would give 128 and look like the
    // previous colour.
    EXPECT_EQ(document->documentModel()->itsDocState->customColorTable[slot], 255 | 127 << 8);
    // A ramp entry selected: the document colours stay.
    ClickRow(Node(kColorsCategory, {"Color Ramp", "Category B"}));
    colours->setCurrentColor(QColor::fromRgbF(0.0f, 0.0f, 1.0f));
    // The dialog is still open and reports blue, but the selected entry is not a document colour,
    // so the slot keeps its earlier value.
    EXPECT_EQ(document->documentModel()->itsDocState->customColorTable[slot], 255 | 127 << 8);
    colours->close();
}

TEST_F(ContentPaletteTest, TheActionsMenuItemsOpenTheirSheets)
{
    // Each row names a page, the text of an item in that page's menu and the object name of the
    // sheet it must open.
    struct Case {
        int32_t page;
        const char* item;
        const char* sheet;
    } const cases[] = {
        {kObjectsCategory, "Find Object by Name...", "FindObjectByNameSheet"},
        {kPlantsCategory, "Find Plant by Name...", "FindPlantByNameSheet"},
        {kPlantsCategory, "PlantFinder...", "PlantFinderSheet"},
        {kPlantsCategory, "Plant Hardiness Zones...", "PlantZoneSheet"},
        {kCustomDoorsCategory, "Edit Details...", "ObjectInfoSheet"},
    };
    for (const Case& c : cases) {
        ChoosePage(c.page);
        // Fetched again for every case, since the menu depends on the page.
        QMenu* menu = panel->actionsPopUpButton()->menu();
        ASSERT_NE(menu, nullptr) << c.item;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(c.item))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << c.item;
        // Triggered directly, without opening the pull-down, which would otherwise run its own
        // event loop.
        chosen->trigger();
        // The sheet is a child of the panel's window and is found by its object name.
        QDialog* sheet = panel->window()->findChild<QDialog*>(QString::fromLatin1(c.sheet));
        ASSERT_NE(sheet, nullptr) << c.item;
        EXPECT_TRUE(sheet->isVisible()) << c.item;
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        sheet->close();
        // processEvents does not by itself deliver deferred deletions. Sending them here makes
        // sure that a closed sheet waiting to be deleted is gone before the next case searches for
        // its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A missing picture shifts the entries after it: the plant is found by its
// texture number, not by its place in the range.
TEST_F(ContentPaletteTest, LocatePlantFindsTheEntryByItsTextureNumber)
{
    const fs::path trees = fs::path(*LocalDomainPlantPath()) / "Trees";
    Picture(trees / "TREE3.QTX");
    support->Write(trees / "TREE3.QTI", "[Description]\nCommonName=Ash\n");
    // Takes number 7000 out of the list while its description file stays. This is done before the
    // plants page is first shown, so its entries are read without it.
    fs::remove(trees / "TREE1.QTX");
    // Shown first: the list holds 7001 and 7002.
    panel->selectCategoryFirstSymEntry(kPlantsCategory, false);
    ASSERT_EQ(panel->selectedCategoryItem(), Node(kPlantsCategory, {"Velmor! Library", "Trees"}));
    ASSERT_EQ(panel->selectedCategoryItem()->numberOfSymEntries(), 2u);
    Layer* layer = document->documentModel()->itsCurLayer;
    Objex* o = CreateObject(kPlantObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                            layer, nullptr);
    Poinz* p = CreatePointAt(0.0f, 0.0f, 0.0f, o);
    // Counted from 7000 this would be place 2, but the list now has places 0 and 1 alone, and 7002
    // is at place 1. A lookup by place would therefore miss it.
    p->leftTextureID = p->rightTextureID = 7002;
    AppendPointToObject(p, o);
    AppendObjectToLayer(o, layer);
    // Passes the object itself, where the menu action of the earlier test goes through the global
    // ID.
    panel->locatePlantForObject(o);
    EXPECT_EQ(panel->selectedCategoryItem(), Node(kPlantsCategory, {"Velmor! Library", "Trees"}));
    ASSERT_NE(panel->selectedSymEntry(), nullptr);
    EXPECT_EQ(panel->selectedSymEntry()->textureID, 7002);
    EXPECT_TRUE(shell.alerts().empty());
}
