// The terrain tool's document window in one process: its toolbar, the
// progress bar as the grid computation drives it, the elevation slider, the
// plot properties sheet worked through the window system, importing the
// contour lines of a terrain file, the trace image and the save panels' ends.
// Pictures of the window with the sheet and mid-generation stay in the build
// folder.

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/dispatch.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/common/deletion_list.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/tool_result.h"
#include <QAbstractButton>
#include <QFileInfo>
#include "tools/terravel/lot_properties.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <QFileDialog>
#include <QMenuBar>
#include "tools/terravel/terrain_menus.h"
#include "shell/core/slots.h"
#include <QMenu>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the terrain tool's document window inside the test process, with the tool's functions put
// in place of the host's so that a new document gets the terrain window and menus. The tests click
// toolbar buttons, type into the plot sheet or call the handlers that follow a file panel, then
// compare contour lines, plot settings, generation flags and undo names. Much of that state is
// global, so flags are set right before the step that is checked. Dialogs that block are answered
// by timers started beforehand. Pictures go to a folder that is created here when it is first
// needed.
QString PicturesFolder()
{
    QDir().mkpath(QStringLiteral(TERRAVEL_PICTURES_DIR));
    return QStringLiteral(TERRAVEL_PICTURES_DIR);
}

// The replacements are members, so they are in place before SetUp asks for a document; the cast to
// TerravelWindowController depends on that. A test starts with an empty design, its window and a
// known plot.
class TerrainWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        sUndoNames.clear();
        // The deletion list is shared by the process, so it is emptied before and after a test to
        // keep entries from passing between them.
        DisposeDeletionList();
        gPlugInputVersion = 12000;
        gShellServices.IsLiveViewVisible = [] { return false; };
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        gCurDocument = design->documentModel();
        window = dynamic_cast<TerravelWindowController*>(design->windowController());
        ASSERT_NE(window, nullptr);
        DocState* s = CurrentDocState();
        s->unitSystem = 3;
        // Size and bounds are set separately and have to agree: 200 feet are 2400 inches, which is
        // the span from -1200 to 1200. A spacing of 96 divides that into 25 patches a side.
        s->lotSizeFeet = {200.0f, 200.0f};
        s->lotBounds = {-1200.0f, -1200.0f, 1200.0f, 1200.0f};
        s->terrainGridSpacing = 96.0f;
        // The settings are global, so a quality chosen in one test would otherwise reach the next.
        gTopoSettings = TopoSettings{};
    }
    void TearDown() override
    {
        // Covers all layers of the current document, not just the current one.
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
        DisposeDeletionList();
        HostTest::TearDown();
    }

    // Starts the line with 1, adds points with 2 and ends it with 3. The elevation goes into
    // penWidth as given, without a conversion from inches. The line is left deselected, so a test
    // that wants it selected has to select it and refresh the window's selection state.
    Objex* Contour(std::initializer_list<FloatPoint> points, float elevation)
    {
        Objex* line = nullptr;
        for (const FloatPoint& p : points)
            line = BuildPoly(line, p.floatH, 0.0f, p.floatV, gCurDocument->itsCurLayer, line ? 2 : 1, true);
        BuildPoly(line, 0.0f, 0.0f, 0.0f, gCurDocument->itsCurLayer, 3, true);
        line->type = kTopoLineObj;
        line->penWidth = elevation;
        SelectObj(line, kDeselect, 0);
        return line;
    }
    // Counts contour lines on the current layer only; objects of other types are skipped.
    static int Lines()
    {
        int count = 0;
        for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
            count += o->type == kTopoLineObj ? 1 : 0;
        return count;
    }
    // The named steps; " " is no user action.
    static int RecordUndo(const char* name)
    {
        if (std::string(name) != " ")
            sUndoNames.emplace_back(name);
        return 1;
    }
    // Finds a button by the identifier stored as the action's object name. Gives null when there
    // is no such item or when the item is no tool button, so callers check before clicking.
    QToolButton* ToolbarButton(const char* identifier)
    {
        QToolBar* toolbar = window->docToolbar();
        for (QAction* action : toolbar->actions())
            if (action->objectName() == QLatin1String(identifier))
                return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
        return nullptr;
    }
    // Sends the press to the top-level window at the middle of the widget, so it takes the same
    // way as a user's click. Pending events are run before returning, which lets a sheet opened by
    // the click appear.
    void Click(QWidget* widget)
    {
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
        QCoreApplication::processEvents();
    }
    // Opens the sheet through its toolbar button and waits until it is exposed, since the tests
    // send it keys. Gives null if the window, the button or the sheet does not come up.
    LotPropertiesController* OpenLotSheet()
    {
        if (!ShowPlanMiddle(window))
            return nullptr;
        QToolButton* button = ToolbarButton(kLotPropertiesItem);
        if (!button)
            return nullptr;
        Click(button);
        auto* sheet = LastSheetOn<LotPropertiesController>(window->window());
        if (sheet && !QTest::qWaitForWindowExposed(sheet))
            return nullptr;
        return sheet;
    }
    // Makes the scratch design current for the time of writing, because the engine works on
    // gCurDocument, and puts the shown one back before returning. The process id in the name keeps
    // parallel runs apart.
    std::string WriteTerrainFile(std::initializer_list<FloatPoint> line, float elevation)
    {
        // A scratch design with one line, other settings and a grid of its own.
        DocumentModel* shown = gCurDocument;
        QDVDocument* scratch = documents->newDocument();
        gCurDocument = scratch->documentModel();
        // Half the plot and half the spacing of the shown design (600 against 1200, 48 against
        // 96), so an import that took over the file's settings would be noticed.
        CurrentDocState()->lotBounds = {-600.0f, -600.0f, 600.0f, 600.0f};
        CurrentDocState()->terrainGridSpacing = 48.0f;
        Contour(line, elevation);
        const std::string path = scratchPath(QStringLiteral("import.%1.qto").arg(::getpid())).toStdString();
        // Writing needs the terrain tool's object writer; the replacement lasts only for this
        // call.
        const ScopedReplacement<void()> writer(DoWriteObjects, &TerrainDoWriteObjects);
        EXPECT_TRUE(TopoFileWrite(path.c_str(), false));
        // TearDown empties only the document that is current then, so the scratch lines are
        // removed while their own document still is.
        DeleteLayerObjects(gCurDocument->itsCurLayer);
        gCurDocument = shown;
        return path;
    }

    static inline std::vector<std::string> sUndoNames;
    QDVDocument* design = nullptr;
    TerravelWindowController* window = nullptr;
    ScopedReplacement<std::unique_ptr<QDVWindowController>(QDVDocument*)> make_{MakeWindowController,
                                                                                &TerravelMakeWindowController};
    ScopedReplacement<void(QDVWindowController&)> menus_{BuildDocumentMenus, &TerravelBuildDocumentMenus};
    ScopedReplacement<int(const char*)> undo_{StoreUndo, &RecordUndo};
    // Object commands and the set-up of the grid also go to the terrain tool's functions while a
    // test runs.
    ScopedReplacement<void(Objex*, int32_t, intptr_t)> topLevel_{TopLevelObject, &TerrainTopLevelObject};
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> selected_{SelectedObject, &TerrainSelectedObject};
    ScopedReplacement<void()> setup_{SetupTopoGrid, &TerrainSetupTopoGrid};
};

TEST_F(TerrainWindowTest, TheFileMenusOpenAsksForATerrainFile)
{
    QAction* open = nullptr;
    for (QAction* action : window->window()->menuBar()->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QKeySequence::Open))
            open = action;
    ASSERT_NE(open, nullptr);
    // The panel does not block: trigger returns and the panel is then looked up as a child of the
    // window.
    open->trigger();
    QFileDialog* panel = window->window()->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr) << "Open shows the terrain tool's open panel";
    EXPECT_TRUE(panel->nameFilters().join(QString()).contains(QStringLiteral("*.qto")));
    panel->reject();
    QCoreApplication::processEvents();
}

TEST_F(TerrainWindowTest, TheFileMenusImportItemAsksForATerrainGrid)
{
    QMenu* file = nullptr;
    // Compared with the translated title, so the menu is found in other languages as well.
    for (QAction* item : window->window()->menuBar()->actions())
        if (item->menu() && item->text() == QDVWindowController::tr("&File"))
            file = item->menu();
    ASSERT_NE(file, nullptr);
    QStringList titles;
    QAction* import = nullptr;
    for (QAction* entry : file->actions()) {
        titles << entry->text();
        if (entry->text() == QStringLiteral("Import Topography Grid..."))
            import = entry;
    }
    ASSERT_NE(import, nullptr) << titles.join(QStringLiteral(" | ")).toStdString();
    // indexOf gives -1 for a missing title. The import item is known to be there, so its index is
    // at least 0 and a missing 3D item would fail the comparison too.
    EXPECT_LT(titles.indexOf(QStringLiteral("Import Topography Grid...")), titles.indexOf(QStringLiteral("Import 3D Object...")));
    ASSERT_TRUE(ShowPlanMiddle(window));
    import->trigger();
    QCoreApplication::processEvents();
    QFileDialog* panel = window->window()->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr) << "the import shows its open panel";
    EXPECT_NE(panel->findChild<QCheckBox*>(), nullptr) << "with its check boxes";
    panel->reject();
    QCoreApplication::processEvents();
}

TEST_F(TerrainWindowTest, TheDefaultToolbarHasThePlotItemsAndNoContentOrToolItems)
{
    QStringList shown;
    QToolBar* toolbar = window->docToolbar();
    for (QAction* action : toolbar->actions()) {
        QString name = action->objectName();
        // Some items have no name on the action; for those the name is taken from the widget
        // placed in the bar.
        if (name.isEmpty())
            if (QWidget* widget = toolbar->widgetForAction(action))
                name = widget->objectName();
        shown << name;
    }
    EXPECT_EQ(shown, TerravelWindowController::toolbarDefaultItemIdentifiers());
    // The names are spelled out as well, so a change to the controller's own list does not pass
    // unnoticed.
    EXPECT_EQ(shown, (QStringList{"Document Toolbar Active Floor Item", "NSToolbarFlexibleSpaceItem",
                                  "Document Toolbar Visible Plans Item", "Document Toolbar Inspector Item",
                                  "Document Toolbar Lot Properties Item", "Document Toolbar Generate Topography Item",
                                  "NSToolbarFlexibleSpaceItem", "Document Toolbar LiveView Item"}));
    QToolButton* generate = ToolbarButton(kGenerateTopographyItem);
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(generate->toolTip(), QStringLiteral("Generate topography from contours"));
    EXPECT_EQ(ToolbarButton(kLotPropertiesItem)->toolTip(),
              QStringLiteral("Set lot properties such as size and resolution"));
}

TEST_F(TerrainWindowTest, TheProgressBarIgnoresRepeatsAndValuesAbove101)
{
    ASSERT_TRUE(ShowPlanMiddle(window));
    // The engine's entries name no window and reach the shared main one, so that has to be the
    // window under test.
    ASSERT_EQ(SharedMainWindowController(), window);
    QProgressBar* bar = window->topoProgressIndicator();
    // Through the engine's entries, as the grid computation calls them.
    gShellServices.InitializeTopoProgressIndicator();
    EXPECT_TRUE(bar->isVisible());
    const int drawn = window->progressDrawCount();
    // Waits 10 ms longer than the draw interval. After it a missing draw cannot be blamed on the
    // limit on drawing speed, only on the value itself.
    const auto pause = [] { QTest::qWait(static_cast<int>(TerravelWindowController::kProgressDrawInterval.count()) + 10); };
    pause();
    gShellServices.SetTopoProgressIndicatorValue(40);
    pause();
    gShellServices.SetTopoProgressIndicatorValue(40);
    EXPECT_EQ(window->progressDrawCount(), drawn + 1) << "the same value draws once";
    EXPECT_EQ(bar->value(), 40);
    pause();
    // Values above 101 are dropped without a draw: the bar stays at 40 and the count stays the
    // same.
    gShellServices.SetTopoProgressIndicatorValue(150);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(window->progressDrawCount(), drawn + 1);
    // Values faster than the eye: the first draws, the rest wait.
    for (int16_t v = 41; v < 60; ++v)
        gShellServices.SetTopoProgressIndicatorValue(v);
    EXPECT_EQ(window->progressDrawCount(), drawn + 2);
    // 101 is not a percentage but the request for a busy bar. Qt shows that when minimum and
    // maximum are both 0, so the reset has to bring the maximum back to 100.
    gShellServices.SetTopoProgressIndicatorValue(101);
    EXPECT_EQ(bar->maximum(), 0) << "indeterminate";
    gShellServices.ResetTopoProgressIndicator();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 100);
}

TEST_F(TerrainWindowTest, GeneratingShowsTheBarAndTheStatusWhileItRuns)
{
    ASSERT_TRUE(ShowPlanMiddle(window));
    // Two lines at different heights, so the generated terrain has a slope to compute.
    Contour({{-600, -600}, {600, -600}, {600, 600}}, 24.0f);
    Contour({{-300, 0}, {300, 0}}, 0.0f);
    // The lambda below captures nothing and can reach only static variables. They keep their
    // values between runs of the test, so they are set again by hand.
    static TerravelWindowController* sWindow = nullptr;
    static QString sStatus;
    static bool sShown = false;
    static int sPolls = 0;
    sWindow = window;
    sPolls = 0;
    sShown = false;
    // The computation asks for Escape while it runs, which gives the test a moment to look at the
    // window in the middle of it. The third poll reads the bar and the status and takes the
    // picture; false lets the generation go on.
    gShellServices.TakeMainWindowEscape = [] {
        if (++sPolls == 3) {
            sShown = sWindow->topoProgressIndicator()->isVisible();
            sStatus = sWindow->statusText()->text();
            sWindow->window()->grab().save(PicturesFolder() + QStringLiteral("/terrain_window_mid_generation.png"));
        }
        return false;
    };
    QToolButton* generate = ToolbarButton(kGenerateTopographyItem);
    ASSERT_NE(generate, nullptr);
    Click(generate);
    // With fewer polls the look at the window would never have happened, and the two checks after
    // this one would mean nothing.
    EXPECT_GE(sPolls, 3);
    EXPECT_TRUE(sShown);
    EXPECT_EQ(sStatus, QStringLiteral("Generating topography (press Escape to cancel)"));
    EXPECT_FALSE(window->topoProgressIndicator()->isVisible());
    EXPECT_TRUE(window->statusText()->text().isEmpty());
    ASSERT_NE(gTopographyGrid, nullptr);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0) << "computed though the 3D view is hidden";
    // Generating is not a step the user can undo.
    EXPECT_TRUE(sUndoNames.empty());
}

TEST_F(TerrainWindowTest, TheSliderSetsTheWorkingElevationOrTheSelectedLines)
{
    ASSERT_TRUE(ShowPlanMiddle(window));
    ElevationSlider* slider = window->elevationSlider();
    // The slider relies on the stored selection state to choose between the working elevation and
    // the selected lines, so that state has to be refreshed after each change of selection.
    window->refreshSelectionState();  // nothing selected
    ASSERT_TRUE(CurrentDocState()->elevationSelectionState.ssStateFresh);
    gTopoGridNeedsUpdate = 0;
    // A drag: pressed, moved, released; only the release applies.
    slider->setElevation(3.4f);
    window->elevationSliderChanged(QDVWindowController::SliderPhase::kPressed);
    window->elevationSliderChanged(QDVWindowController::SliderPhase::kDragged);
    EXPECT_TRUE(sUndoNames.empty());
    slider->setElevation(3.4f);
    window->elevationSliderChanged(QDVWindowController::SliderPhase::kReleased);
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Elevation Slider"});
    // The slider works in whole feet and the document in inches: 3.4 snaps to 3, stored as 3 * 12
    // = 36.
    EXPECT_FLOAT_EQ(slider->elevation(), 3.0f);
    EXPECT_FLOAT_EQ(CurrentDocState()->workingElevation, 36.0f);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0) << "nothing selected: the terrain stays";

    // With a contour line selected: the line gets the value and the terrain
    // is brought up to date (marked, with the 3D view hidden).
    Objex* line = Contour({{0, 0}, {100, 0}, {100, 100}}, 0.0f);
    SelectObj(line, kSelect, 0);
    window->refreshSelectionState();
    // Kept to show that the slider changes one or the other: 5 feet go to the line as 60 inches,
    // and the working elevation stays as it was.
    const float working = CurrentDocState()->workingElevation;
    slider->setElevation(5.0f);
    window->elevationSliderChanged(QDVWindowController::SliderPhase::kReleased);
    EXPECT_FLOAT_EQ(line->penWidth, ConvertWorldToScreen(60.0f, CurrentDocState(), false));
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);
    EXPECT_FLOAT_EQ(CurrentDocState()->workingElevation, working);
}

TEST_F(TerrainWindowTest, ThePlotSheetCorrectsSidesAndPatchSizes)
{
    // Turns on the limit of 305 metres, which the metric half of the test needs.
    gCapLotAt305Meters = 1;
    LotPropertiesController* sheet = OpenLotSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->widthUnitsLabel()->text(), QStringLiteral("feet"));
    EXPECT_EQ(sheet->widthText()->text(), QStringLiteral("200"));
    sheet->grab().save(PicturesFolder() + QStringLiteral("/terrain_plot_sheet.png"));
    // The sheet is a window of its own over the document window: the screen.
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(PicturesFolder() +
                                                         QStringLiteral("/terrain_window_with_plot_sheet.png"));

    // With false the field stays in editing, and its value is corrected when the next field is
    // typed into. So each check comes after typing into another field: 6 inches are raised to one
    // foot, and 200 is cut to ten feet.
    TypeIntoField(sheet->resolutionText(), QStringLiteral("6"), false);
    TypeIntoField(sheet->widthText(), QStringLiteral("0"), false);  // ends the patch field's editing
    EXPECT_EQ(sheet->resolutionText()->text(), QStringLiteral("1'-0\""));
    TypeIntoField(sheet->resolutionText(), QStringLiteral("200"), false);
    TypeIntoField(sheet->depthText(), QStringLiteral("200"), false);
    EXPECT_EQ(sheet->widthText()->text(), QStringLiteral("1")) << "0 becomes 1";
    EXPECT_EQ(sheet->resolutionText()->text(), QStringLiteral("10'-0\""));
    Click(sheet->generationQualitySlider());  // nothing applied before OK
    // 0 closes the sheet without OK, so the typed values are dropped and no step is stored.
    sheet->dismissSheet(0);
    EXPECT_TRUE(sUndoNames.empty());

    // Metric, 400 m typed with the cap: 305, and its smallest patch.
    CurrentDocState()->unitSystem = 4;
    CurrentDocState()->lotSizeFeet = {400.0f, 300.0f};
    sheet = OpenLotSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->depthUnitsLabel()->text(), QStringLiteral("meters"));
    TypeIntoField(sheet->widthText(), QStringLiteral("400"), false);
    TypeIntoField(sheet->depthText(), QStringLiteral("300"), false);
    EXPECT_EQ(sheet->widthText()->text(), QStringLiteral("305"));
    sheet->dismissSheet(0);
    // 39.37 inches are one metre, the smallest patch for a plot of 305 by 300; the 1 passed in is
    // raised to it.
    EXPECT_FLOAT_EQ(ClampPatchSize(1.0f, 305, 300, false), 39.37f);
}

TEST_F(TerrainWindowTest, OkUnchangedStoresTheStepWithoutRegenerating)
{
    Contour({{-600, -600}, {600, -600}, {600, 600}}, 24.0f);
    // Cleared after the line is added, so a 1 later on would have to come from the sheet. The
    // generation count is compared as well, since a finished generation leaves the flag at 0 too.
    gTopoGridNeedsUpdate = 0;
    LotPropertiesController* sheet = OpenLotSheet();
    ASSERT_NE(sheet, nullptr);
    const int generations = gTopoGenerationCount;
    // Return on the sheet presses OK.
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Lot Properties"});
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);
    EXPECT_EQ(gTopoGenerationCount, generations);

    // Only the quality changed: the grid is computed, the setting stays off.
    sUndoNames.clear();
    // Set to 1 here, so that finding 0 afterwards proves a generation has run.
    gTopoGridNeedsUpdate = 1;
    sheet = OpenLotSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->generationQualitySlider()->setValue(8);
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(gTopoSettings.topoGenerationQuality, 8.0f);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0) << "regenerated";
    // The sheet generates once for the changed quality without turning on generation for later
    // edits.
    EXPECT_EQ(gTopoSettings.generateWhenNeeded, 0);
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Lot Properties"});
}

TEST_F(TerrainWindowTest, ImportMergesOrReplacesTheLinesButKeepsTheGridAndSettings)
{
    const std::string file = WriteTerrainFile({{0, 0}, {200, 0}, {200, 200}}, 36.0f);
    const QStringList chosen{QString::fromStdString(file)};
    Contour({{-500, -500}, {-100, -500}, {-100, -100}}, 12.0f);
    const FloatRect plot = CurrentDocState()->lotBounds;

    // Both options are set explicitly because the last choice is remembered in a global and could
    // come from an earlier import.
    window->scaleTopoButton()->setChecked(false);
    window->deleteExistingTopoButton()->setChecked(false);
    // 1 means the panel was accepted; the handler is called directly, so no panel has to be
    // opened.
    window->importTopoFileOpenPanelDidEnd(1, chosen);
    EXPECT_EQ(Lines(), 2) << "merged";
    EXPECT_EQ(CurrentDocState()->lotBounds.floatLeft, plot.floatLeft) << "the file's settings are not taken";
    // The design's own 96, not the 48 written into the file.
    EXPECT_EQ(CurrentDocState()->terrainGridSpacing, 96.0f);
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);
    EXPECT_EQ(gImportTopoOnly, 0);
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Import Topography Grid"});

    // The layer now holds two lines. Both go, and the one left is the file's, recognised by its
    // elevation of 36.
    window->deleteExistingTopoButton()->setChecked(true);
    window->importTopoFileOpenPanelDidEnd(1, chosen);
    EXPECT_EQ(Lines(), 1) << "only the file's line";
    EXPECT_EQ(gDeleteExistingTopo, 1) << "remembered for the next import";
    EXPECT_FLOAT_EQ(gCurDocument->itsCurLayer->firstObject->penWidth, 36.0f);

    // An unreadable file deletes nothing and stores nothing.
    sUndoNames.clear();
    // Replacing is still chosen here, so the line survives only if the file is read before
    // anything is deleted.
    window->importTopoFileOpenPanelDidEnd(1, {scratchPath(QStringLiteral("missing.qto"))});
    EXPECT_EQ(Lines(), 1);
    EXPECT_TRUE(sUndoNames.empty());
}

TEST_F(TerrainWindowTest, ATraceImageThatCannotBeLoadedOrIsNamedTooLongIsRefused)
{
    // 520 letters and the ending make a name beyond the 255 bytes common file systems allow. It
    // has to be refused in the same way as a missing file.
    const QString longName = scratchPath(QString(520, QLatin1Char('a')) + QStringLiteral(".png"));
    for (const QString& path : {scratchPath(QStringLiteral("none.png")), longName}) {
        // Forgets the alert of the first path, so the second has to raise its own.
        shell.Clear();
        window->floorplanTraceOpenPanelDidEnd(1, {path});
        EXPECT_TRUE(shell.ShowedAlert("Unable to load the Topography Trace image.")) << path.size();
        EXPECT_EQ(CurrentDocState()->traceImagePath[0], '\0');
    }
    EXPECT_TRUE(sUndoNames.empty());
}

TEST_F(TerrainWindowTest, AFailedSaveAsAlertsAndCancelsTheCloseThatWaits)
{
    gAZFSaveCanceled = 0;
    // The alert blocks inside the call below, so the answer has to be scheduled first. The timer
    // fires while the alert is waiting, checks its text and closes it with Return.
    QTimer::singleShot(200, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), QStringLiteral("Unable to save the topography file."));
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }
    });
    window->topoFileSavePanelDidEnd(1, QStringLiteral("/nonexistent-folder-%1/hill.qto").arg(::getpid()));
    // Raised by the failed save so that a close waiting for it does not go on. The design does not
    // take the name of a file that was not written.
    EXPECT_EQ(gAZFSaveCanceled, 1);
    EXPECT_TRUE(design->fileName().isEmpty());

    const QString path = scratchPath(QStringLiteral("saved.%1.qto").arg(::getpid()));
    // The failure left this at 1; it is lowered by hand so that the 0 checked after the good save
    // says something.
    gAZFSaveCanceled = 0;
    ASSERT_TRUE(ShowPlanMiddle(window));
    window->topoFileSavePanelDidEnd(1, path);
    EXPECT_EQ(gAZFSaveCanceled, 0);
    EXPECT_EQ(design->fileName(), path);
    EXPECT_FALSE(design->isDocumentEdited());
}

TEST_F(TerrainWindowTest, TheExchangeSaveQuitsAfterTheResultAndAsksWhenTheResultCannotBeWritten)
{
    static int sEnded = 0;
    static bool sWriteBack = true;
    sEnded = 0;
    // Counts instead of ending the run, which would take the test process with it. The counter and
    // the switch for the write-back are static because these lambdas capture nothing.
    const ScopedReplacement<void()> end(EndAuxletRun, [] { ++sEnded; });
    const ScopedReplacement<bool(const char*, uint32_t)> hub(FileWriteToHub, [](const char*, uint32_t) { return sWriteBack; });
    ASSERT_TRUE(ShowPlanMiddle(window));
    gAZFSaveCanceled = 0;
    gBypassUpdateSheet = false;
    const QString path = scratchPath(QStringLiteral("exchange.%1.qto").arg(::getpid()));

    sWriteBack = true;
    design->setDocumentEdited(true);
    // With the result written back, the run ends at once and no update sheet is asked for on the
    // way out.
    window->topoGridAZFExportSavePanelDidEnd(1, path);
    EXPECT_EQ(sEnded, 1);
    EXPECT_TRUE(gBypassUpdateSheet);
    EXPECT_EQ(design->fileName(), path);
    EXPECT_TRUE(QFileInfo::exists(path));

    // The write-back fails: the terrain file is saved, the user decides.
    sWriteBack = false;
    gBypassUpdateSheet = false;
    QString question;
    // Started before the save and due after it. It looks through the visible message boxes, notes
    // the question and presses the button by its caption.
    QTimer::singleShot(300, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                question = box->text();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QStringLiteral("Quit Without Updating"))
                        button->click();
            }
    });
    window->topoGridAZFExportSavePanelDidEnd(1, path);
    // The question does not block: the call returns with the count still at 1. Only the wait below
    // runs the timer that answers it, and the count then becomes 2.
    EXPECT_EQ(sEnded, 1) << "not quit silently";
    QTest::qWait(600);
    EXPECT_EQ(question, QStringLiteral("Unable to update your design."));
    EXPECT_EQ(sEnded, 2) << "quit without updating once asked";

    // A cancelled save before writes nothing.
    gAZFSaveCanceled = 1;
    // The file of the earlier saves is removed first, so its absence afterwards shows that this
    // call wrote nothing.
    QFile::remove(path);
    window->topoGridAZFExportSavePanelDidEnd(1, path);
    EXPECT_FALSE(QFileInfo::exists(path));
    // A global that would otherwise reach the next test as a cancelled save.
    gAZFSaveCanceled = 0;
}

}  // namespace
