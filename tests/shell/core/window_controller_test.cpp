// The document window's parts: toolbar, plan tabs, floor pop-up, elevation
// slider and status field, and the switch of the current document.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/records.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/top_level_commands.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/render/rt_site.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/shell/core/window_input.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace {

// Fixture that makes one document, brings its window to the front as the main one and then works
// both ends of it. Tests change the engine's globals or the document's settings and read the
// result off the window's widgets, or drive the widgets and read the globals back. The two ends
// meet through the current document, so the set-up has to make this document current before a test
// body runs. The three pointers are borrowed from the document list and stay with this first
// document even when a test opens a second one.
class WindowControllerTest : public HostTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the document list used below is inherited. A fatal
        // assertion in SetUp makes GoogleTest skip the test body, so the tests use the three
        // pointers without null checks.
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        ASSERT_NE(controller, nullptr);
        // Becoming main is what switches gCurDocument; the assertion after it guards the settings
        // pointer, which is read through that global.
        controller->windowDidBecomeMain();
        ASSERT_EQ(gCurDocument, document->documentModel());
        settings = gCurDocument->itsDocState;
        // The elevation texts expected below, such as 8' and 2', are feet and depend on this unit
        // system. One test changes it to 4 to see the foot mark go.
        settings->unitSystem = 3;
    }

    // Reads the label anew at each call, so a check sees the text left by the engine call just
    // before it.
    QString status() const { return controller->statusText()->text(); }

    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocState* settings = nullptr;
};

TEST_F(WindowControllerTest, ToolbarItemsAndPlanTabs)
{
    QStringList labels;
    for (QAction* action : controller->docToolbar()->actions()) {
        // Actions without text, such as separators, would put blank entries in the list and break
        // the comparison, which also fixes the order of the items.
        if (!action->text().isEmpty())
            labels << action->text();
    }
    EXPECT_EQ(labels, QStringList({"Active Floor", "Visible Plans", "Auxlets", "Content", "Inspector", "LiveView"}));
    // Every item but the floor pop-up shows its image.
    for (const char* name : {"Document Toolbar Auxlets Item", "Document Toolbar Content Item",
                             "Document Toolbar Inspector Item", "Document Toolbar LiveView Item"}) {
        auto* item = controller->docToolbar()->findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->icon().pixmap(32, 32).isNull()) << name;
    }
    // This item is checked through the button the toolbar made for it. The cast gives null if the
    // toolbar holds another kind of widget there, which the assertion catches.
    auto* visiblePlansButton = qobject_cast<QToolButton*>(controller->docToolbar()->widgetForAction(
        controller->docToolbar()->findChild<QAction*>("Document Toolbar Visible Plans Item")));
    ASSERT_NE(visiblePlansButton, nullptr);
    EXPECT_FALSE(visiblePlansButton->icon().pixmap(32, 32).isNull());

    QTabBar* tabs = controller->docTabView();
    ASSERT_EQ(tabs->count(), 9);
    EXPECT_EQ(tabs->tabText(0), "Foundation");
    EXPECT_EQ(tabs->tabText(8), "Detail");
    EXPECT_EQ(tabs->currentIndex(), 1);

    // A tab makes its plan current with the plan's own visible plans.
    settings->roofingPlanMask = 16 | 2;
    // Going from tab 1 to tab 4 is a real change, so the tab bar signals it. The current plan
    // becomes 16, which is 1 shifted left by the tab's index 4, and the visible plans become the
    // mask stored just before, 16 | 2 = 18.
    tabs->setCurrentIndex(4);
    EXPECT_EQ(gCurToolSet, 4);
    EXPECT_EQ(settings->currentPlan, 16);
    EXPECT_EQ(settings->visiblePlans, 16 | 2);
}

TEST_F(WindowControllerTest, StatusFieldShowsTheReadouts)
{
    settings->zoom = 1.0f;
    DrawWH(0.0f, 10.0f, 0.0f);
    EXPECT_TRUE(status().startsWith("Depth: ")) << status().toStdString();
    // The field still holds the depth at this point, so an empty text shows that this angle wipes
    // the old readout instead of leaving it standing.
    DrawAngle(32000.0f);
    EXPECT_EQ(status(), "");
    // A depth this large still gets a readout. It also fills the field again, so that the clearing
    // that follows has something to remove.
    DrawWH(0.0f, 65536.0f, 0.0f);
    EXPECT_TRUE(status().startsWith("Depth: ")) << status().toStdString();
    ClearStatusBar();
    EXPECT_EQ(status(), "");

    // The engine's calls reach the window, not the recording defaults.
    EXPECT_EQ(shell.CountCalls("SetStatusBarText"), 0);
    EXPECT_EQ(shell.CountCalls("ClearStatusBar"), 0);
}

TEST_F(WindowControllerTest, UndoRestoreCallsReachTheWindow)
{
    // The service table is called directly, as the engine would call it. The tool set and the
    // selected tab must move together.
    gShellServices.SelectToolSet(6);
    EXPECT_EQ(gCurToolSet, 6);
    EXPECT_EQ(controller->docTabView()->currentIndex(), 6);
    // The number is the data stored with a row of the pop-up, not its position, so the text is
    // checked as well to show that the right row was chosen.
    gShellServices.SelectFloorMenuItem(5277);
    EXPECT_EQ(controller->activeFloorTBPopUpButton()->currentData().toInt(), 5277);
    EXPECT_EQ(controller->activeFloorTBPopUpButton()->currentText(), "Third Floor");

    // The sheet is opened first so that the close call has something to act on. Closing hides it;
    // the accessor must still return the dialog afterwards, since the last check reads through it.
    controller->beginAuxletProgressSheet("Framer");
    ASSERT_NE(controller->auxletProgressSheet(), nullptr);
    EXPECT_TRUE(controller->auxletProgressSheet()->isVisible());
    gShellServices.CloseMainWindowSheet();
    EXPECT_FALSE(controller->auxletProgressSheet()->isVisible());

    // The pane receives inches and shows feet: 24 / 12 gives 2'.
    const SelectionState40 state{1, 1, 24.0f};
    gShellServices.SetElevationPane(state);
    EXPECT_EQ(controller->elevationText()->text(), "2'");

    for (const char* name : {"SelectToolSet", "SelectFloorMenuItem", "CloseMainWindowSheet", "SetElevationPane"})
        EXPECT_EQ(shell.CountCalls(name), 0) << name;
}

TEST_F(WindowControllerTest, ElevationPaneHidesTheKnobOutsideItsRange)
{
    ElevationSlider* slider = controller->elevationSlider();
    // The state is in inches and the slider in feet, so 60 / 12 puts the knob at 5.
    SelectionState40 state{0, 1, 60.0f};  // 5 feet
    controller->setElevationPane(&state);
    EXPECT_TRUE(slider->shouldDrawKnob());
    EXPECT_FLOAT_EQ(slider->elevation(), 5.0f);
    EXPECT_EQ(gDrawElevationNoSelection, 0);

    // -144 / 12 = -12 lies outside the slider's range. The knob is hidden and the slider keeps its
    // earlier 5, while the text still gives the true elevation, so the two differ on purpose here.
    state.ssBaseElevationValue = -144.0f;  // -12 feet
    controller->setElevationPane(&state);
    EXPECT_FALSE(slider->shouldDrawKnob());
    EXPECT_FLOAT_EQ(slider->elevation(), 5.0f);
    EXPECT_EQ(controller->elevationText()->text(), "-12'");

    // Differing elevations leave the slider alone.
    const SelectionState40 differing{0, 0, 240.0f};
    // The second field is 0 here, so the value 240 beside it, which would read as 20', must not
    // reach the text.
    controller->setElevationPane(&differing);
    EXPECT_EQ(controller->elevationText()->text(), "-12'");

    settings->unitSystem = 4;
    // This call takes the value as it is to be shown, not in inches: -12 comes out as -12 with no
    // division, and without the foot mark in this unit system.
    controller->updateElevationIndicatorTextWithValue(-12);
    EXPECT_EQ(controller->elevationText()->text(), "-12");
}

TEST_F(WindowControllerTest, SliderAppliesOnlyOnRelease)
{
    ElevationSlider* slider = controller->elevationSlider();
    // With nothing selected the state comes out fresh, so the release below goes to the document's
    // working elevation and no question is asked.
    controller->refreshSelectionState();  // nothing selected
    ASSERT_TRUE(settings->elevationSelectionState.ssStateFresh);
    const float working = settings->workingElevation;

    slider->setElevation(7.6f);
    // While dragging, the text already shows the rounded value, 7.6 as 8', but the working
    // elevation must not move until the release.
    controller->elevationSliderChanged(QDVWindowController::SliderPhase::kDragged);
    EXPECT_EQ(controller->elevationText()->text(), "8'");
    EXPECT_FLOAT_EQ(settings->workingElevation, working);

    // Set again so that the release starts from an unrounded value, whatever the drag step left in
    // the slider.
    slider->setElevation(7.6f);
    controller->elevationSliderChanged(QDVWindowController::SliderPhase::kReleased);
    EXPECT_FLOAT_EQ(slider->elevation(), 8.0f);
    // The release rounds 7.6 to 8 feet and stores it in inches: 8 * 12 = 96.
    EXPECT_FLOAT_EQ(settings->workingElevation, 96.0f);
    EXPECT_EQ(UndoActionName(), "Elevation Slider");
}

TEST_F(WindowControllerTest, DifferingElevationsAskFirst)
{
    Layer* floor = gCurDocument->itsLayers;
    Objex* low = AddRectangle(floor, 0, 0, 100, true);
    Objex* high = AddRectangle(floor, 200, 0, 100, true);
    low->baseElevation = 0.0f;
    high->baseElevation = 48.0f;
    // Base elevations of 0 and 48 cannot be given as one value, so the refresh leaves both flags
    // off. That is the state in which a release asks before it applies.
    controller->refreshSelectionState();
    ASSERT_FALSE(settings->elevationSelectionState.ssStateFresh);
    ASSERT_FALSE(settings->elevationSelectionState.ssBaseElevation);

    // The answer has to be queued before the release, because the alert is shown and answered
    // inside that call.
    shell.QueueAlertAnswer(1);  // Cancel
    controller->elevationSlider()->setElevation(3.0f);
    controller->elevationSliderChanged(QDVWindowController::SliderPhase::kReleased);
    EXPECT_TRUE(shell.ShowedAlert("Elevation settings will be applied to all selected objects."));
    // Cancel spares the objects, which keep 0 and 48, but the slider's 3 feet still reach
    // gBaseElevation and the undo name is still set.
    EXPECT_FLOAT_EQ(gBaseElevation, 3.0f);
    EXPECT_FLOAT_EQ(low->baseElevation, 0.0f);
    EXPECT_FLOAT_EQ(high->baseElevation, 48.0f);
    EXPECT_EQ(UndoActionName(), "Elevation Slider");
}

// Whether any pixel of the image has the colour.
bool ShowsColour(const QImage& image, QColor colour)
{
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so that opaque and translucent pixels compare by red,
            // green and blue alone. The match is exact: a pixel blended at an edge does not count,
            // and one full match is enough. An empty image gives false.
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

TEST_F(WindowControllerTest, AWallDrawnWithTheMouseShowsItsPlanColour)
{
    const std::optional<QPoint> shown = ShowPlanMiddle(controller);
    ASSERT_TRUE(shown);
    const QPoint middle = *shown;
    QDVDocumentView* view = controller->docView();
    const QPoint start = middle - QPoint(120, 0);
    const QPoint end = middle + QPoint(120, 0);

    gCurTool = 7050;  // the exterior wall tool
    // The drag and release wait in the queue for the press's tracking loop.
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseMove, QPointF(end), view->mapToGlobal(QPointF(end)),
                                                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(end),
                                                      view->mapToGlobal(QPointF(end)), Qt::LeftButton, Qt::NoButton,
                                                      Qt::NoModifier));
    // The press comes last because the tool's loop runs inside this call and takes the queued move
    // and release in the order they were posted. Without them in the queue it would have no
    // release to end on.
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QCoreApplication::processEvents();

    Objex* wall = nullptr;
    // Walks the whole list of the current layer and keeps the last wall found, so other objects
    // there do not matter.
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (object->type == kWallObj)
            wall = object;
    }
    ASSERT_NE(wall, nullptr);
    RGBColor planColour;
    GetObjectPlanColor(wall, &planColour);
    const QImage picture = controller->window()->grab().toImage();
    EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath()).filePath("document_window_wall.png")));
    // The colour is looked for in the plan view's own picture. In the picture of the whole window,
    // the same colour in a toolbar or icon could satisfy the check.
    EXPECT_TRUE(ShowsColour(view->grab().toImage(), PlanColorFromRGB(planColour)));
}

// The window system's press, moves and release reach the document window
// first, which hands them to the plan inside its scroll area: the wall
// tool's loop reads them all, where they were made.
TEST_F(WindowControllerTest, AWallDrawnThroughTheWindowSpansTheDragAndShowsItsPlanColour)
{
    const std::optional<QPoint> shown = ShowPlanMiddle(controller);
    ASSERT_TRUE(shown);
    const QPoint middle = *shown;
    QDVDocumentView* view = controller->docView();
    gCurTool = 7050;  // the exterior wall tool
    EXPECT_TRUE(DragThroughWindow(view, middle - QPoint(120, 0), {middle, middle + QPoint(120, 0)}))
        << "the wall's loop never saw the release";
    Objex* wall = gCurDocument->itsCurLayer->firstObject;
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->type, kWallObj);
    // A wall with a single point would have the same first and last point, and the length checks
    // below would say nothing.
    ASSERT_NE(wall->firstPoint, LastPoint(wall));
    // Centred on the visible middle, the plan's origin, along its row.
    const Vector3 start = wall->firstPoint->position;
    const Vector3 end = LastPoint(wall)->position;
    // Start and end must mirror each other about x = 0. Ends at -120 and 120 pass, while a wall
    // cut short at the middle, from -120 to 0, fails the second check.
    EXPECT_LT(start.x, -100.0f);
    EXPECT_NEAR(start.x, -end.x, 1.0f);
    EXPECT_NEAR(start.z, 0.0f, 1.0f);
    EXPECT_NEAR(end.z, 0.0f, 1.0f);
    RGBColor planColour;
    GetObjectPlanColor(wall, &planColour);
    EXPECT_TRUE(ShowsColour(view->grab().toImage(), PlanColorFromRGB(planColour)));
}

// Opens the menu of the title through the window system: a click on its
// title in the window's menu bar. The menu that opened, or null.
QMenu* OpenMenuThroughWindow(QMainWindow* window, const QString& title)
{
    QMenuBar* bar = window->menuBar();
    for (QAction* action : bar->actions()) {
        if (action->text().remove(QLatin1Char('&')) != title || !action->menu())
            continue;
        // A pop-up needs the pointer grab; while another program on the
        // shared display holds it, the menu closes as it opens: click again.
        QMenu* menu = action->menu();
        // Up to three clicks with 1.5 seconds of waiting after each, so a menu that stays shut
        // costs about 4.5 seconds before null is returned. The wait keeps events running, which
        // the menu needs in order to appear.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              bar->mapTo(window, bar->actionGeometry(action).center()));
            if (QTest::qWaitFor([menu] { return menu->isVisible(); }, 1500))
                return menu;
        }
        return nullptr;
    }
    return nullptr;
}

// The item's text as the menu shows it: "&&" is an "&", a lone "&" marks a
// mnemonic and is not shown.
QString ShownText(const QAction* item)
{
    QString shown;
    const QString text = item->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the marker and takes the character after it: "&Undo" gives "Undo" and "A &&
        // B" gives "A & B". The bounds check keeps a lone "&" at the very end as a plain character
        // instead of reading past the text.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Compares the text as shown, so callers write a plain "&". Gives the first match, or null, which
// the tests use to tell whether an item is there.
QAction* ItemNamed(const QMenu* menu, const QString& shown)
{
    for (QAction* item : menu->actions()) {
        if (ShownText(item) == shown)
            return item;
    }
    return nullptr;
}

// Through the window: the callouts item shows its "&", the Window menu says
// "Show" for a palette on no screen and "Hide" for one that is, and the manual
// item says that there is no manual rather than doing nothing.
TEST_F(WindowControllerTest, TheMenusReadAsTheyAreAndEveryItemAnswers)
{
    QMainWindow* window = controller->window();
    window->show();
    // The menu helper clicks through the window's native handle, so the window has to be on the
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    controller->windowDidBecomeMain();

    settings->showCallouts = 0;
    QMenu* view = OpenMenuThroughWindow(window, "View");
    ASSERT_NE(view, nullptr);
    EXPECT_NE(ItemNamed(view, "Show Window & Door Callouts"), nullptr);
    // Each menu is closed before the next one is opened, since an open pop-up holds the mouse and
    // would take the next click.
    view->close();
    settings->showCallouts = 1;
    // The undo name carries a bare "&". Unless the menu doubles it, the shown text loses the sign
    // and the lookup below finds nothing.
    StoreUndo("Window & Door Callouts");
    QMenu* edit = OpenMenuThroughWindow(window, "Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(ItemNamed(edit, "Undo Window & Door Callouts"), nullptr);
    edit->close();

    // The inspector is not built yet: whatever it remembers, it is on no screen.
    app->panel(AppController::kInspector)->show();
    // Puts a plain window in the panel's place, so that there is something that can really be on
    // the screen when the Window menu is read.
    app->setPanel(AppController::kSnapTools, std::make_unique<PlainWindowPanel>());
    app->panel(AppController::kSnapTools)->show();
    app->panel(AppController::kPlanTools)->close();
    QMenu* panels = OpenMenuThroughWindow(window, "Window");
    ASSERT_NE(panels, nullptr);
    EXPECT_NE(ItemNamed(panels, "Show Inspector"), nullptr);
    EXPECT_NE(ItemNamed(panels, "Hide Snap Tools"), nullptr);
    EXPECT_NE(ItemNamed(panels, "Show Plan Tools"), nullptr);
    panels->close();

    // The 3D view panel's reset and properties are in the LiveView menu.
    QMenu* liveView = OpenMenuThroughWindow(window, "LiveView");
    ASSERT_NE(liveView, nullptr);
    EXPECT_NE(ItemNamed(liveView, "Lighting..."), nullptr);
    EXPECT_NE(ItemNamed(liveView, "Settings..."), nullptr);
    QAction* reset = ItemNamed(liveView, "Reset 3D View");
    ASSERT_NE(reset, nullptr);
    // An altitude of 99 differs from the 1500 expected after the reset, so the wait below can
    // succeed only if the click did its work.
    settings->cameraMode = kFlyAround;
    settings->flyAltitude = 99.0f;
    // An open menu is a window of its own, so the item's position is used as it stands, unlike the
    // menu bar's, which is mapped to the main window.
    QTest::mouseClick(liveView->windowHandle(), Qt::LeftButton, {}, liveView->actionGeometry(reset).center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return settings->flyAltitude == 1500.0f; }, 3000));

    // Drops what was recorded earlier, so that the alert found below comes from the manual item.
    shell.Clear();
    QMenu* help = OpenMenuThroughWindow(window, "Help");
    ASSERT_NE(help, nullptr);
    QAction* manual = ItemNamed(help, "Domisto Studio Pro Manual");
    ASSERT_NE(manual, nullptr);
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, help->actionGeometry(manual).center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return shell.ShowedAlert("The Domisto Studio Pro Manual is not installed."); },
                                3000));
    app->panel(AppController::kSnapTools)->close();
}

// The replacement is a plain function and cannot carry state, so the count lives at file level and
// the test sets it back to zero.
int sTexturePurges = 0;
void CountTexturePurge() { ++sTexturePurges; }

TEST_F(WindowControllerTest, BecomingMainSwitchesTheCurrentDocumentOnce)
{
    const ScopedReplacement<void()> purge(DeleteAllCachedCustomTextures, &CountTexturePurge);
    sTexturePurges = 0;
    QDVDocument* second = documents->newDocument();
    ASSERT_NE(second, nullptr);
    second->windowController()->windowDidBecomeMain();
    controller->windowDidBecomeMain();
    EXPECT_EQ(gCurDocument, document->documentModel());
    // How many purges the switches cause is left open, at least one. What counts is that the
    // number stays put when the document that is already current becomes main again.
    const int afterSwitch = sTexturePurges;
    EXPECT_GE(afterSwitch, 1);
    controller->windowDidBecomeMain();
    EXPECT_EQ(sTexturePurges, afterSwitch);
}

TEST_F(WindowControllerTest, BecomingMainTurnsTheBackgroundToTheDocumentsCamera)
{
    // Walk-through follows the heading, fly-around its own angle (the
    // background runs the other way round there).
    struct Case { int16_t mode; float heading; float flyAngle; float left; float right; };
    // In both cases the angle of the other mode is 0, so using the wrong one would show. The two
    // edges lie one apart: in walk-through the right one is higher, -1 to 0, and in fly-around it
    // is lower, -2 to -3.
    const Case cases[] = {{1, 90.0f, 0.0f, -1.0f, 0.0f}, {2, 0.0f, 180.0f, -2.0f, -3.0f}};
    for (const Case& c : cases) {
        QDVDocument* other = documents->newDocument();
        ASSERT_NE(other, nullptr);
        // The other document is made main first, so that the first one's return is a real switch
        // and picks up the camera values written in between.
        other->windowController()->windowDidBecomeMain();
        settings->cameraMode = c.mode;
        settings->viewAngle = c.heading;
        settings->setting106 = c.flyAngle;
        gRefreshRender = 0;
        controller->windowDidBecomeMain();
        EXPECT_EQ(gRefreshRender, 1) << c.mode;
        EXPECT_FLOAT_EQ(gBackgroundVertices[0], c.left) << c.mode;
        EXPECT_FLOAT_EQ(gBackgroundVertices[1], c.right) << c.mode;
        // Nothing moves when the same document becomes main again.
        gRefreshRender = 0;
        // 5 is a marker that neither case produces, so any new computation of the edges would
        // overwrite it and be noticed.
        gBackgroundVertices[0] = 5.0f;
        controller->windowDidBecomeMain();
        EXPECT_EQ(gRefreshRender, 0);
        EXPECT_FLOAT_EQ(gBackgroundVertices[0], 5.0f);
        // Closed again so that the next case starts with the first document alone.
        EXPECT_TRUE(documents->closeDocument(other));
    }
}

TEST_F(WindowControllerTest, ClosingAnotherDocumentsWindowKeepsTheCurrentDocument)
{
    QDVDocument* second = documents->newDocument();
    ASSERT_NE(second, nullptr);
    // Done explicitly, so that the second document is not the current one when it is closed.
    controller->windowDidBecomeMain();
    ASSERT_EQ(gCurDocument, document->documentModel());
    EXPECT_TRUE(documents->closeDocument(second));
    EXPECT_EQ(gCurDocument, document->documentModel());
}

TEST(DocumentWindowPlacementTest, BesideTheDockedPalettes)
{
    // A visible frame that starts off the screen's corner, so that every
    // edge is measured from it.
    const QRect visible(10, 30, 1600, 1000);
    // Measured from the visible frame, the left edge is 10, the top 30, the right 1610 and the
    // bottom 1030. The expected results below are worked out from these.
    const QRect frame(100, 50, 1000, 720);
    using Frame = std::optional<QRect>;
    struct Case {
        const char* name;
        bool launching;
        Frame edit, snap, plan;
        QRect placed;
    };
    // An empty frame stands for a palette that is absent. Launching without palettes gives x = 10
    // - 5 = 5. Beside a docked palette the window starts 5 past its right edge: 10 + 60 + 5 = 75,
    // or 10 + 80 + 5 = 95 for the wider of two. A left edge of 30 still counts as docked, 31 does
    // not. A plan palette at the top ends at 88, so y is 93 and the height 1030 - 93 = 937. One at
    // the bottom starts at 960, so the window runs from 30 to 955, a height of 925.
    const Case cases[] = {
        {"no palettes while launching", true, {}, {}, {}, {5, 50, 1000, 1000}},
        {"snap tools docked left", true, {}, QRect(10, 400, 60, 90), {}, {75, 50, 1000, 1000}},
        {"both docked: the wider one", true, QRect(12, 100, 60, 200), QRect(10, 400, 80, 90), {}, {95, 50, 1000, 1000}},
        {"edit tools docked", true, QRect(30, 100, 60, 200), {}, {}, {95, 50, 1000, 1000}},
        {"edit tools too far in", true, QRect(31, 100, 60, 200), {}, {}, {5, 50, 1000, 1000}},
        {"after launching x stays", false, {}, QRect(10, 400, 60, 90), {}, {100, 50, 1000, 1000}},
        {"plan tools docked at the top", false, {}, {}, QRect(80, 38, 400, 50), {100, 93, 1000, 937}},
        {"plan tools docked at the bottom", false, {}, {}, QRect(80, 960, 400, 60), {100, 30, 1000, 925}},
        {"plan tools floating", false, {}, {}, QRect(80, 400, 400, 50), {100, 50, 1000, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceDocumentWindow(frame, visible, c.edit, c.snap, c.plan, c.launching), c.placed) << c.name;

    // While launching the window ends short of a palette docked at the right
    // edge, whose top would otherwise lie over its menu bar.
    const struct {
        const char* name;
        bool launching;
        Frame right;
        QRect placed;
    } rightCases[] = {
        {"docked right", true, QRect(890, 35, 720, 120), {5, 50, 880, 1000}},
        {"docked right, already clear", true, QRect(1300, 35, 310, 120), {5, 50, 1000, 1000}},
        {"not docked", true, QRect(700, 35, 300, 120), {5, 50, 1000, 1000}},
        {"after launching the width stays", false, QRect(890, 35, 720, 120), {100, 50, 1000, 1000}},
    };
    // The palette at 890 reaches the right edge, 890 + 720 = 1610, so the window has to end 5
    // before it: 890 - 5 - 5 = 880 wide. One starting at 1300 is already clear of a window ending
    // at 1005. The one ending at 1000 is not at the edge, so it is ignored although it overlaps.
    for (const auto& c : rightCases)
        EXPECT_EQ(PlaceDocumentWindow(frame, visible, {}, {}, {}, c.launching, c.right), c.placed) << c.name;
}

TEST_F(WindowControllerTest, TheCutAwayFollowsTheDocumentThatBecomesMain)
{
    // One live view serves all documents, so its slider has to be loaded again at each switch. The
    // levels 3 and 7 differ so that a value left over from the other document would show.
    LiveViewController* liveView = LiveViewController::sharedLiveViewController();
    settings->cutAwayLevel = 3;
    QDVDocument* second = documents->newDocument();
    ASSERT_NE(second, nullptr);
    second->documentModel()->itsDocState->cutAwayLevel = 7;
    controller->windowDidBecomeMain();
    EXPECT_EQ(liveView->cutAwaySliderControl()->value(), 3);
    second->windowController()->windowDidBecomeMain();
    EXPECT_EQ(liveView->cutAwaySliderControl()->value(), 7);
}

}  // namespace
