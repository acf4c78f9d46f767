// The command handler's display, view, trace-image and 3D view commands, the
// window's file panel ends and the remove-point sheet, on a document in its
// window.

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/points_edit.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/render/final_frame.h"
#include "engine/render/rt_frame.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/lv3d_print_controller.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/shell_services.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Counts redraw requests. It sits at file scope because the Refresh service is a plain function
// pointer, which a lambda with captures could not fill.
int sRefreshes = 0;

// Gives each test a new document in its window and swaps the shell's Refresh service for a
// counter, so a test can tell whether a command asked for a redraw.
class ViewCommandsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        // The window is not shown here, so it is told by hand that it is main; this makes its
        // document the current one, on which the handler's commands act.
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        handler = Win32EventHandler::sharedEventHandler();
        sRefreshes = 0;
        // The services table is shared by the whole process, so the entry is kept for TearDown to
        // put back.
        realRefresh_ = gShellServices.Refresh;
        gShellServices.Refresh = [] { ++sRefreshes; };
    }

    void TearDown() override
    {
        // Put back before the base class tears down, so later tests do not run with this counter.
        gShellServices.Refresh = realRefresh_;
        HostTest::TearDown();
    }

    // A plain image file of one colour.
    QString ImageFile(const QString& name, QColor colour)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = scratchPath(name);
        // EXPECT rather than ASSERT, because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // A closed wall through the points (x, z) on the current floor.
    Objex* Wall(std::initializer_list<std::pair<float, float>> points, bool closed)
    {
        Objex* wall = CreateObject(kWallObj, closed ? 1 : 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{},
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
        for (const auto& [x, z] : points)
            AppendPointToObject(CreatePointAt(x, 0.0f, z, wall), wall);
        // Plan bit value 2 is the Floor plan. It is set before the wall joins the layer.
        wall->planBits = 2;
        AppendObjectToLayer(wall, model->itsCurLayer);
        return wall;
    }

    // Set in SetUp and borrowed: the fixture deletes none of them itself.
    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
    Win32EventHandler* handler = nullptr;

private:
    void (*realRefresh_)() = nullptr;
};

// ---- display toggles ----

TEST_F(ViewCommandsTest, DisplayTogglesFlipTheirFlagRedrawAndUndoAsTheirKind)
{
    // One toggle and what it should leave behind. The flag is read through a function because it
    // lives in the document's settings for some commands and in the model for the ruler.
    struct Case {
        const char* name;
        void (Win32EventHandler::*command)();
        std::function<int()> flag;
        bool redraws;
        const char* undo;  // null: no step
    };
    const Case cases[] = {
        {"grid", &Win32EventHandler::toggleGrid, [this] { return int(settings->showGrid); },
         true, nullptr},
        {"snap", &Win32EventHandler::snapToGrid, [this] { return int(settings->snapToGrid); },
         false, nullptr},
        {"dimensions", &Win32EventHandler::toggleDimensions,
         [this] { return int(settings->showDimensions); }, true, "Automatic Dimensioning"},
        {"callouts", &Win32EventHandler::toggleCallouts,
         [this] { return int(settings->showCallouts); }, true, "Window & Door Callouts"},
        {"topography", &Win32EventHandler::toggleTopographyLines,
         [this] { return int(settings->showTopographyLines); }, true, nullptr},
        {"ruler", &Win32EventHandler::toggleVirtualRuler,
         [this] { return int(model->itsVRVisible); }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a known name on top of the undo steps: a command that adds no step leaves "Before"
        // there, while the others replace it with their own.
        StoreUndo("Before");
        // The command runs twice, and the flag must flip and then return: from 1 it goes to 0 and
        // back to 1. The starting value is taken as found, so the defaults do not matter.
        const int before = c.flag();
        sRefreshes = 0;
        (handler->*c.command)();
        EXPECT_EQ(c.flag(), before ? 0 : 1);
        // Compares whether there was a redraw, not how many, so a command may ask more than once.
        EXPECT_EQ(sRefreshes > 0, c.redraws);
        EXPECT_EQ(UndoActionName(), c.undo ? c.undo : "Before");
        (handler->*c.command)();
        EXPECT_EQ(c.flag(), before);
    }
    // The topography lines redraw even without a document.
    gCurDocument = nullptr;
    // The expected total is 1: the topography command contributes one redraw, and the grid
    // command, having no document to act on, none.
    sRefreshes = 0;
    handler->toggleTopographyLines();
    handler->toggleGrid();
    EXPECT_EQ(sRefreshes, 1);
}

// Works through the real menu items, so the wiring from item to command is tested along with the
// commands.
TEST_F(ViewCommandsTest, TheViewMenusTopViewAndActualSizeItemsResetTheView)
{
    QMenu* view = nullptr;
    for (QMenu* menu : controller->window()->menuBar()->findChildren<QMenu*>()) {
        if (menu->title() == QStringLiteral("&View"))
            view = menu;
    }
    ASSERT_NE(view, nullptr);
    // Matches the exact item text and returns false when there is none, so the caller's ASSERT
    // catches a missing or renamed item.
    const auto trigger = [view](const char* title) {
        for (QAction* item : view->actions()) {
            if (item->text() == QLatin1String(title)) {
                item->trigger();
                return true;
            }
        }
        return false;
    };
    // All three starting values differ from the expected results, so an item that does nothing
    // fails.
    settings->zoom = 2.0f;
    settings->viewOrientation = 1;
    gXViewAngle = 0.0f;
    ASSERT_TRUE(trigger("Top View"));
    EXPECT_EQ(settings->viewOrientation, 2);
    EXPECT_FLOAT_EQ(gXViewAngle, 90.0f);
    // Top View takes up the stored printZoom, while Actual Size below sets both zooms to 1.
    EXPECT_FLOAT_EQ(settings->zoom, settings->printZoom);
    ASSERT_TRUE(trigger("Actual Size"));
    EXPECT_FLOAT_EQ(settings->zoom, 1.0f);
    EXPECT_FLOAT_EQ(settings->printZoom, 1.0f);
}

TEST_F(ViewCommandsTest, FitToWindowKeepsTheZoomItReachesAsTheTopViewZoom)
{
    // Fitting needs something to fit. The offsets then start away from zero, so that their reset
    // can be seen.
    AddRectangle(model->itsCurLayer, -400, -300, 800);
    gGlobalXOffset = 15.0f;
    gGlobalZOffset = -7.0f;
    handler->fitToWindow();
    EXPECT_EQ(gGlobalXOffset, 0.0f);
    EXPECT_EQ(gGlobalZOffset, 0.0f);
    // The fitted zoom depends on the view's size, so the two zooms are compared with each other
    // and not with a fixed number.
    EXPECT_FLOAT_EQ(settings->printZoom, settings->zoom);
    EXPECT_NE(settings->zoom, 0.6f);
}

// ---- the 3D view ----

TEST_F(ViewCommandsTest, RenderStylesFollowTheirRulesAndNoLongerReachTheRecorder)
{
    // The state before the command, the command, and the state after it. clearView stands for
    // setting189, and texturedWire is the value expected after a start at 1.
    struct Case {
        int16_t style;
        uint8_t clearView;
        int32_t command;
        int16_t expectedStyle;
        uint8_t expectedClearView;
        uint8_t texturedWire;
    };
    // Both wireframe commands end in style 1 and differ in gTexturedWire alone. Clear view is
    // style 6 together with the flag 1, and solid leads from style 6 to 5.
    const Case cases[] = {
        {5, 0, command::kRenderStyleWireframe, 1, 0, 0},
        {6, 1, command::kRenderStyleTexturedWireframe, 1, 0, 1},
        {5, 0, command::kRenderStyleClearView, 6, 1, 0},
        {1, 1, command::kRenderStyleClearView, 6, 1, 0},
        // ClearView over ClearView, and solid from style 0, change nothing.
        {6, 1, command::kRenderStyleClearView, 6, 1, 1},
        {0, 0, command::kRenderStyleSolid, 0, 0, 1},
        {6, 1, command::kRenderStyleSolid, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The whole state is set anew for each case, so the cases do not depend on their order.
        settings->renderStyle = c.style;
        settings->setting189 = c.clearView;
        gTexturedWire = 1;
        gRenderDirty = 0;
        handler->setRenderStyleUsingCommand(c.command);
        EXPECT_EQ(settings->renderStyle, c.expectedStyle);
        EXPECT_EQ(settings->setting189, c.expectedClearView);
        EXPECT_EQ(gTexturedWire, c.texturedWire);
        // A new render is due just when one of the three values changed. Solid from style 0 keeps
        // 0, 0 and 1, so gRenderDirty stays 0; wireframe from style 5 changes the style, so it
        // becomes 1.
        const bool changed = c.style != c.expectedStyle || c.clearView != c.expectedClearView || c.texturedWire != 1;
        EXPECT_EQ(gRenderDirty, changed ? 1 : 0);
    }
    // The commands must do their work in the shell itself; a call noted by the recorder would mean
    // that they still went there.
    EXPECT_EQ(shell.CountCalls("setRenderStyleUsingCommand"), 0);
}

TEST_F(ViewCommandsTest, ViewpointsStandInsideTheLotsEdgeLookingAcrossAtHalfTheFloor)
{
    // The four edges lie at different distances from the origin, so mixing up two of them shows in
    // the results.
    settings->lotBounds = FloatRect{-2400.0f, -2000.0f, 2200.0f, 1800.0f};  // top, left, bottom, right
    struct Case {
        int32_t command;
        float angle, x, z;
    };
    // The camera stands 125 units inside the chosen edge: left -2000 + 125 = -1875, right 1800 -
    // 125 = 1675, bottom 2200 - 125 = 2075, top -2400 + 125 = -2275. The other coordinate is 0,
    // the plan's origin and not the lot's middle, which would be x = -100 here.
    const Case cases[] = {
        {command::kViewFromLotLeft, 270.0f, -1875.0f, 0.0f},
        {command::kViewFromLotRight, 90.0f, 1675.0f, 0.0f},
        {command::kViewFromLotBottom, 0.0f, 0.0f, 2075.0f},
        {command::kViewFromLotTop, 180.0f, 0.0f, -2275.0f},
    };
    const Layer* floor = model->itsCurLayer;
    // Eye height is the floor's base plus half the floor's height, with each part converted to
    // screen units before the sum.
    const float eye = ConvertWorldToScreen(GetLayerAbsBaseHeight(floor), settings, false) +
                      ConvertWorldToScreen(floor->height / 2.0f, settings, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Starts in the other camera mode with a tilted view, so the switch to walking and the
        // levelled pitch are both visible.
        settings->cameraMode = kFlyAround;
        settings->viewPitch = 20.0f;
        handler->setViewpointUsingCommand(c.command);
        EXPECT_FLOAT_EQ(settings->viewAngle, c.angle);
        EXPECT_FLOAT_EQ(settings->viewPoint.floatH, c.x);
        EXPECT_FLOAT_EQ(settings->viewPoint.floatV, c.z);
        EXPECT_EQ(settings->cameraMode, kWalkThrough);
        EXPECT_EQ(settings->viewPitch, 0.0f);
        EXPECT_FLOAT_EQ(settings->walkEyeHeight, eye);
    }
    EXPECT_EQ(shell.CountCalls("setViewpointUsingCommand"), 0);
}

TEST_F(ViewCommandsTest, QualityNavigationNumbersAreStoredAndOthersIgnored)
{
    // The order matters: 5295 and 5290 lie outside the accepted numbers, so they must leave the 24
    // that 5294 stored just before them.
    const std::pair<int32_t, int32_t> quality[] = {{5291, 4}, {5292, 8}, {5293, 15}, {5294, 24}, {5295, 24}, {5290, 24}};
    for (const auto& [number, passes] : quality) {
        handler->setRenderQualityUsingCommand(number);
        EXPECT_EQ(settings->renderQuality, passes) << number;
    }
    handler->setShadowQualityUsingCommand(command::kShadowQuality5);
    EXPECT_EQ(settings->shadowQuality, 5);
    // Another number outside the range, which must leave the 5 in place.
    handler->setShadowQualityUsingCommand(5335);
    EXPECT_EQ(settings->shadowQuality, 5);
    handler->setShadowQualityUsingCommand(command::kShadowQuality0);
    EXPECT_EQ(settings->shadowQuality, 0);

    struct Mode {
        int32_t command;
        int16_t cameraMode;
        uint8_t controlled;
    };
    // The four numbers pair the two camera modes with setting316: 10004 and 10005 give modes 1 and
    // 2 with it at 0, and 10006 and 10007 give the same modes with it at 1.
    for (const Mode m : {Mode{10004, 1, 0}, Mode{10005, 2, 0}, Mode{10006, 1, 1}, Mode{10007, 2, 1}}) {
        // Set to a non-zero value each time, so that its reset to 0 by the command is seen.
        settings->setting190 = 3;
        // Goes through the view's action name, so the lookup from name to command is covered too.
        EXPECT_TRUE(controller->docView()->performAction("setLVInteractionMethod:", m.command));
        EXPECT_EQ(settings->cameraMode, m.cameraMode) << m.command;
        EXPECT_EQ(settings->setting316, m.controlled) << m.command;
        EXPECT_EQ(settings->setting190, 0);
    }
}

TEST_F(ViewCommandsTest, ShadowsAreRefusedInClearViewAndAFinalRenderPutsItsFlagsBack)
{
    // Style 6 with setting189 at 1 is the clear view state. The command still opens the panel, but
    // setting152 must not be switched on.
    settings->renderStyle = 6;
    settings->setting189 = 1;
    handler->showLVAndRenderShadows();
    LiveViewController* panel = LiveViewController::existingLiveViewController();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(settings->setting152, 0);

    // Leaves clear view first, since the final render is to be tried in a style that does not
    // refuse shadows.
    handler->setRenderStyleUsingCommand(command::kRenderStyleSolid);
    settings->setting152 = 0;
    handler->showLVAndRenderFinal();
    // The render may raise these flags while it runs; afterwards they must stand at 0, as
    // setting152 did before the call.
    EXPECT_EQ(settings->setting152, 0);
    EXPECT_EQ(gRenderGL, 0);
    EXPECT_EQ(gRefreshRender, 0);
    panel->window()->close();
}

TEST_F(ViewCommandsTest, TheImageExportPrintAndVRMLCommandsReachThe3DViewPanel)
{
    const QString vrml = scratchPath("scene.wrl");
    // A result of 0 means the file panel was cancelled, so no file may appear; the same call with
    // 1 writes the scene.
    controller->exportVRMLSavePanelDidEnd(0, vrml);
    EXPECT_FALSE(QFile::exists(vrml));
    controller->exportVRMLSavePanelDidEnd(1, vrml);
    QFile file(vrml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("#VRML"));

    QDVDocumentView* view = controller->docView();
    // The export starts from the plan view and has to bring up the 3D view panel itself, along
    // with its file dialog.
    ASSERT_TRUE(view->performAction("exportLiveViewImage:", 0));
    LiveViewController* panel = LiveViewController::existingLiveViewController();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_NE(panel->export3DSavePanel(), nullptr);
    // The dialog is dismissed and its events are run before printing starts, so the two do not
    // overlap.
    panel->export3DSavePanel()->reject();
    QCoreApplication::processEvents();

    ASSERT_TRUE(view->performAction("print3DLiveView:", 0));
    // The print sheets are looked up as children of the panel's window, then rejected before that
    // window is closed.
    const auto sheets = panel->window()->findChildren<LV3DPrintController*>();
    ASSERT_FALSE(sheets.isEmpty());
    for (LV3DPrintController* sheet : sheets)
        sheet->reject();
    QCoreApplication::processEvents();
    panel->window()->close();
}

// ---- trace image ----

TEST_F(ViewCommandsTest, TraceImageLoadsFromOneFileAndItsRemovalIsUndoneButHidingIsNot)
{
    const QString red = ImageFile("red.png", Qt::red);
    // Two chosen files are refused even though both are readable, and a cancelled panel (0) loads
    // nothing either.
    controller->floorplanTraceOpenPanelDidEnd(1, {red, red});
    EXPECT_EQ(document->traceImage(), nullptr);
    controller->floorplanTraceOpenPanelDidEnd(0, {red});
    EXPECT_EQ(document->traceImage(), nullptr);

    // Changed beforehand so that the load's reset of the scale to 1 can be seen.
    settings->traceImageScaleH = 2.0f;
    controller->floorplanTraceOpenPanelDidEnd(1, {red});
    ASSERT_NE(document->traceImage(), nullptr);
    // The settings keep the path in the file system's encoding, so it is decoded before the
    // comparison.
    EXPECT_EQ(QFile::decodeName(settings->traceImagePath), red);
    EXPECT_EQ(settings->traceImageVisible, 1);
    EXPECT_EQ(settings->traceImageScaleH, 1.0f);
    EXPECT_EQ(settings->traceImageScaleV, 1.0f);
    EXPECT_EQ(UndoActionName(), "Load Floor Plan Trace Image");

    // Hiding changes the flag but adds no undo step: the load's name is still on top. The removal
    // below does add one.
    handler->toggleFloorplanTraceImage();
    EXPECT_EQ(settings->traceImageVisible, 0);
    EXPECT_EQ(UndoActionName(), "Load Floor Plan Trace Image");
    handler->removeFloorplanTraceImage();
    EXPECT_EQ(document->traceImage(), nullptr);
    EXPECT_EQ(settings->traceImagePath[0], '\0');
    EXPECT_EQ(UndoActionName(), "Remove Floor Plan Trace Image");
    // Without an image there is nothing to show.
    handler->toggleFloorplanTraceImage();
    EXPECT_EQ(settings->traceImageVisible, 0);
}

// Each bad file is opened while a good image is loaded. The failure must drop that image, hide it,
// empty the stored path and show the alert, not leave the earlier image in place.
TEST_F(ViewCommandsTest, AnUnreadableOrOverlongTraceImageLeavesNoneAndSaysSo)
{
    const QString red = ImageFile("red.png", Qt::red);
    controller->floorplanTraceOpenPanelDidEnd(1, {red});
    ASSERT_NE(document->traceImage(), nullptr);

    const QString broken = scratchPath("broken.png");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image");
    }
    // A path the settings field cannot hold whole is refused, never cut.
    QString longPath = scratchPath(QString(200, QLatin1Char('d')) + QLatin1Char('/') + QString(200, QLatin1Char('e')));
    // Each part stays below 255 characters, the usual limit for one file name: 200, 200 and 250 +
    // 4 = 254. The path as a whole still passes 650 characters.
    ASSERT_TRUE(QDir().mkpath(longPath));
    longPath += QLatin1Char('/') + QString(250, QLatin1Char('f')) + QStringLiteral(".png");
    QImage(4, 4, QImage::Format_RGB32).save(longPath, "PNG");
    for (const QString& path : {broken, longPath}) {
        // Forgets earlier alerts, so the one found below belongs to this path.
        shell.Clear();
        controller->floorplanTraceOpenPanelDidEnd(1, {path});
        EXPECT_EQ(document->traceImage(), nullptr);
        EXPECT_EQ(settings->traceImageVisible, 0);
        EXPECT_EQ(settings->traceImagePath[0], '\0');
        EXPECT_TRUE(shell.ShowedAlert("Unable to load the Floor Plan Trace image."));
        // Loads the good image again, so the next path also has something to lose.
        controller->floorplanTraceOpenPanelDidEnd(1, {red});
    }
}

// ---- export to an older version ----

int32_t FileVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The version is the first four bytes of the file, highest byte first. An unreadable or
    // shorter file gives 0, which matches none of the expected versions.
    const QByteArray head = file.read(4);
    if (head.size() != 4)
        return 0;
    // 11000 is stored as 00 00 2A F8: 42 * 256 + 248. The uint8_t casts matter because a plain
    // char may be signed, and F8 would then turn negative and fill the upper bits.
    return static_cast<int32_t>((uint8_t(head[0]) << 24) | (uint8_t(head[1]) << 16) | (uint8_t(head[2]) << 8) |
                                uint8_t(head[3]));
}

TEST_F(ViewCommandsTest, ExportWritesTheChosenVersionAndTheNextSaveTheCurrentOne)
{
    const QString old = scratchPath("old.pro");
    // The last argument picks the version by its place in the list; 2 gives 11000.
    controller->documentOldDocumentExportPanelDidEnd(1, old, 2);
    EXPECT_EQ(FileVersion(old), 11000);
    // The exporting mark has to be down again, or the next ordinary save could still be written in
    // the old version.
    EXPECT_FALSE(document->isExportingDocument());
    const QString current = scratchPath("current.pro");
    ASSERT_TRUE(document->writeToFile(current));
    EXPECT_EQ(FileVersion(current), 11200);

    // A failed export says so and leaves the document as it was.
    shell.Clear();
    // The folder does not exist, so the file cannot be opened for writing.
    controller->documentOldDocumentExportPanelDidEnd(1, scratchPath("missing/folder/x.pro"), 0);
    EXPECT_TRUE(shell.ShowedAlert("Unable to save the plan file."));
    EXPECT_FALSE(document->isExportingDocument());
    ASSERT_TRUE(document->writeToFile(current));
    EXPECT_EQ(FileVersion(current), 11200);
    // Cancel writes nothing.
    controller->documentOldDocumentExportPanelDidEnd(0, scratchPath("cancel.pro"), 1);
    EXPECT_FALSE(QFile::exists(scratchPath("cancel.pro")));
}

// ---- 3D object import ----

TEST_F(ViewCommandsTest, ImportGroupsTheObjectFileAndAFailedOneLeavesNoStep)
{
    // Two rectangles are put on the floor and written to an object file; they stay on the floor,
    // so the count starts at 2.
    AddRectangle(model->itsCurLayer, 0, 0, 40, true);
    AddRectangle(model->itsCurLayer, 100, 0, 40, true);
    const QString object = scratchPath("thing.qob");
    ASSERT_TRUE(ObjectFileWrite(QFile::encodeName(object).constData()));
    Layer* floor = model->itsCurLayer;
    // Walks the layer's linked list each time it is called, so it sees objects added in between.
    const auto count = [floor] {
        int n = 0;
        for (Objex* o = floor->firstObject; o; o = o->next)
            ++n;
        return n;
    };
    StoreUndo("Before");

    // Two files at once are refused, and the absent file in the next call fails to load. Neither
    // may add an object or an undo step, and gOpenSymbol must be back at 0.
    controller->import3DObjectOpenPanelDidEnd(1, {object, object});
    EXPECT_EQ(count(), 2);
    controller->import3DObjectOpenPanelDidEnd(1, {scratchPath("absent.qob")});
    EXPECT_EQ(gOpenSymbol, 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(UndoActionName(), "Before");

    controller->import3DObjectOpenPanelDidEnd(1, {object});
    EXPECT_EQ(gOpenSymbol, 0);
    // The file's objects arrive as one group, so the count goes from 2 to 3 and not to 4.
    ASSERT_EQ(count(), 3);
    // The group joins at the end of the list, behind the two rectangles.
    Objex* group = floor->firstObject->next->next;
    EXPECT_EQ(group->type, kGroupObj);
    EXPECT_EQ(UndoActionName(), "Import 3D Object");
}

// ---- the remove-point sheet ----

class RemovePointTest : public ViewCommandsTest {
protected:
    // The sheet for the second point of a closed three-point wall.
    QMessageBox* Begin(Objex* wall)
    {
        // The sheet takes its target from these three globals, so they are set before it opens.
        // The previous point has to be the list neighbour just ahead of the target.
        gRemovePtTargetObject = wall;
        gRemovePtTargetPoint = wall->firstPoint->next;
        gRemovePtTargetPrevPoint = wall->firstPoint;
        controller->beginRemovePointSheet(QStringLiteral("One or more attachments will be removed."), QString(),
                                          {QStringLiteral("Delete Point"), QStringLiteral("Cancel")});
        // Gives null when there is no sheet or it is not a message box, which the callers check.
        return qobject_cast<QMessageBox*>(controller->removePointSheet());
    }
    // Answers the sheet by the button's text. A missing button is recorded as a failure, so a test
    // cannot pass by pressing nothing.
    static void Press(QMessageBox* box, const QString& title)
    {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == title) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << title.toStdString();
    }
};

TEST_F(RemovePointTest, DeletePointLeavesAnOpenTwoPointWallAndCancelChangesNothing)
{
    // The shell answers the engine's request now, not the recorder.
    const ShellServices saved = gShellServices;
    // Installed just long enough to compare the entry with the recorder's; the saved table goes
    // back before the sheet is tried.
    InstallShellServices();
    EXPECT_NE(gShellServices.BeginRemovePointSheet, kRecordingShellServices.BeginRemovePointSheet);
    gShellServices = saved;

    Objex* wall = Wall({{0, 0}, {100, 0}, {100, 100}}, true);
    StoreUndo("Wall");
    QMessageBox* box = Begin(wall);
    ASSERT_NE(box, nullptr);
    // Window modal: the sheet blocks its own document window, not the whole application.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    Press(box, QStringLiteral("Cancel"));
    EXPECT_EQ(wall->pointCount, 3);
    EXPECT_EQ(wall->closed, 1);
    EXPECT_EQ(UndoActionName(), "Wall");

    // The first sheet has been answered, so the targets are set and a new one is opened.
    box = Begin(wall);
    ASSERT_NE(box, nullptr);
    Press(box, QStringLiteral("Delete Point"));
    // Of three points two remain, which cannot enclose an area, so the wall also becomes open.
    EXPECT_EQ(wall->pointCount, 2);
    EXPECT_EQ(wall->closed, 0);
    EXPECT_EQ(UndoActionName(), "Remove Point");
    // The target is dropped once it is used, so no later answer can act on it.
    EXPECT_EQ(gRemovePtTargetObject, nullptr);
}

TEST_F(RemovePointTest, AWallDeletedWhileTheSheetIsUpIsLeftAlone)
{
    Objex* wall = Wall({{0, 0}, {100, 0}, {100, 100}}, true);
    // A second wall stays on the floor, to show that the answer does not fall on another object
    // instead.
    Objex* other = Wall({{0, 200}, {100, 200}, {100, 300}}, true);
    StoreUndo("Walls");
    QMessageBox* box = Begin(wall);
    ASSERT_NE(box, nullptr);
    // The sheet's target is gone from here on, and wall must not be read again. The answer below
    // has to notice this and leave the undo steps alone, so "Walls" stays on top.
    DeleteObj(wall);
    Press(box, QStringLiteral("Delete Point"));
    EXPECT_EQ(other->pointCount, 3);
    EXPECT_EQ(UndoActionName(), "Walls");
}

// ---- pictures in the real window ----

TEST_F(ViewCommandsTest, ARedTraceImageShowsAtThePlanOriginAndHideGridLeavesNoGridColour)
{
    controller->showWindow();
    // The grabs below compare real pixels, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    // Replaces the fixture's counter with an immediate repaint, so commands show in the window at
    // once. TearDown still puts the real service back.
    gShellServices.Refresh = [] { QDVDocumentView::currentDocumentView()->repaint(); };
    handler->viewTop();
    handler->resetPlanView();
    settings->showGrid = 1;
    // Colour parts have 16 bits here, and multiplying by 257 spreads 8 bits over them exactly: 255
    // * 257 = 65535. The pixels can then be compared with the plain 8-bit values below.
    settings->gridColor = RGBColor{168 * 257, 176 * 257, 200 * 257};
    controller->floorplanTraceOpenPanelDidEnd(1, {ImageFile("red.png", QColor(255, 0, 0))});
    QDVDocumentView* view = controller->docView();
    QCoreApplication::processEvents();

    const QImage traced = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // bounds() starts at the plan coordinate shown in the view's top left corner, so its negative
    // is the plan origin in view pixels: a corner at (-300, -200) puts the origin at (300, 200).
    const QPoint origin = (-view->bounds().topLeft()).toPoint();
    ASSERT_TRUE(traced.rect().contains(origin));

    const QRgb grid = qRgb(168, 176, 200);
    // Counts the pixels of exactly the grid's colour, ignoring the top byte.
    const auto gridPixels = [grid](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                n += (row[x] & 0xFFFFFF) == (grid & 0xFFFFFF);
        }
        return n;
    };
    // The grid has to be visible first, or finding none of its colour after the toggle would prove
    // nothing.
    EXPECT_GT(gridPixels(traced), 0);
    ASSERT_TRUE(view->performAction("toggleGrid:", command::kToggleGrid));
    QCoreApplication::processEvents();
    const QImage hidden = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(gridPixels(hidden), 0);
    // The trace image lies over the plan origin and must stay when the grid goes.
    EXPECT_EQ(QColor(hidden.pixel(origin)), QColor(255, 0, 0));

    // The pictures are kept beside the test program for a person to look at; no check reads them.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("view_command_pictures");
    QDir().mkpath(folder);
    traced.save(QDir(folder).filePath("trace_image.png"));
    hidden.save(QDir(folder).filePath("grid_hidden.png"));
}

}  // namespace
