// The tools' 3D view in the main window: with the shell's controller slot
// filled, the shell's 3D-view answers and the controller's operations reach
// the view in the document window, whose frames are read back upright; the
// renders change only what they put back; the two-control render sheet.

#include "tools/common/live_view/main_window_live_view.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_billboards.h"
#include "engine/render/final_frame.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_interrupt.h"
#include "shell/core/document.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QLabel>
#include <QMainWindow>
#include <QSlider>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the settings hold at the moment a background is drawn. The renders put their changes back
// before returning, so the values can only be seen from inside a pass.
struct PassRecord {
    int32_t passes;
    uint8_t shadows;
    uint8_t antiAlias;
};
std::vector<PassRecord> sBackgrounds;
// Counts every background, plain ones included, while sBackgrounds keeps only those of
// anti-aliasing passes. A test for no drawing at all therefore has to look at this counter.
int sFrames = 0;

// Every anti-aliasing pass of a final frame draws the background first (a
// shadow render draws one plain frame before its passes).
void RecordBackground(bool antiAliased, int32_t)
{
    ++sFrames;
    if (!antiAliased)
        return;
    const DocState* s = CurrentDocState();
    // Without a document state the record gets -1 and 0xFF, which match none of the expected
    // values, so a lost document shows up as a failure.
    sBackgrounds.push_back({s ? s->renderQuality : -1, s ? s->setting152 : uint8_t(0xFF), gRenderOpenGLAntiAlias});
}

std::vector<std::string> sUndoNames;
// Takes the place of StoreUndo: it keeps the name, stores no snapshot, and returns 1 to its
// caller.
int RecordUndo(const char* name)
{
    sUndoNames.emplace_back(name);
    return 1;
}

std::vector<std::string> sHomeViews;
void RecordHomeView() { sHomeViews.emplace_back("home"); }

class MainWindowLiveViewTest : public HostTest {
protected:
    // The recorders are globals and would carry over from the test before, so they are cleared
    // first. The new document has to be current before its settings are fetched, and the view is
    // placed before the window is shown and waited for, so that it is part of the window that gets
    // exposed.
    void SetUp() override
    {
        HostTest::SetUp();
        sBackgrounds.clear();
        sFrames = 0;
        sUndoNames.clear();
        sHomeViews.clear();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        window = document->windowController();
        view = PlaceMainWindowLiveView(window);
        ASSERT_NE(view, nullptr);
        window->showWindow();
        ASSERT_TRUE(WaitForExposed(window->window()));
        settings = CurrentDocState();
        ASSERT_NE(settings, nullptr);
    }

    MainWindowLiveViewController* controller() const { return MainWindowLiveViewController::sharedLiveViewController(); }

    // Being a member, this is constructed before SetUp runs, so the shell's slot already leads to
    // the tools' controller when the document and its window are made.
    ScopedReplacement<LiveViewControllerProtocol*()> slot{SharedLiveViewController, &MainWindowSharedLiveViewController};
    QDVDocument* document = nullptr;
    QDVWindowController* window = nullptr;
    QWidget* view = nullptr;
    DocState* settings = nullptr;
};

TEST_F(MainWindowLiveViewTest, TheShellsAnswersReachTheViewInTheMainWindowAndNoPanelIsMade)
{
    EXPECT_EQ(SharedLiveViewController(), controller());
    EXPECT_EQ(controller()->liveViewOGLView(), view);
    EXPECT_EQ(controller()->window(), window->window());
    EXPECT_EQ(view->window(), window->window());
    EXPECT_TRUE(gShellServices.IsLiveViewVisible());
    gShellServices.SetLiveViewNeedsDisplay();
    gShellServices.SetLVStatusString("Rendering");
    // Visibility follows the widget itself: hiding the view alone changes the shell's answer while
    // the window stays open.
    view->hide();
    EXPECT_FALSE(gShellServices.IsLiveViewVisible());
    // Still null after the display and status calls above, so none of them made the shell's own
    // controller.
    EXPECT_EQ(LiveViewController::existingLiveViewController(), nullptr);
    // A second placing keeps the one view.
    EXPECT_EQ(PlaceMainWindowLiveView(window), view);
    // Content is not dropped on this view.
    EXPECT_FALSE(view->acceptDrops());
}

// The renderer's status text goes to the window's status label, found again
// when the one it used left the window or was deleted.
TEST_F(MainWindowLiveViewTest, TheStatusTextReachesTheLabelThatIsInTheWindowNow)
{
    QWidget* top = window->window();
    auto* label = top->findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(label, nullptr);
    QWidget* bar = label->parentWidget();
    gShellServices.SetLVStatusString("Rendering");
    EXPECT_EQ(label->text(), QStringLiteral("Rendering"));
    gShellServices.SetLVStatusString("");
    EXPECT_EQ(label->text(), QString());

    // A second top-level widget to move the label into. Qt deletes children with their parent, so
    // the label has to go back to the bar before this one leaves scope, which happens further
    // down.
    QWidget elsewhere;
    label->setParent(&elsewhere);
    auto* replacement = new QLabel(bar);
    // The object name is what makes the new label the one to be found; the old label still has
    // that name but is no longer under the window.
    replacement->setObjectName(QStringLiteral("statusText"));
    gShellServices.SetLVStatusString("Shadows");
    EXPECT_EQ(replacement->text(), QStringLiteral("Shadows"));
    // The moved label keeps its empty text, so the status did not go to both.
    EXPECT_EQ(label->text(), QString());

    // The label used last is now gone, so the next status call must notice this and search again
    // instead of writing to a deleted object.
    delete replacement;
    label->setParent(bar);
    gShellServices.SetLVStatusString("Lights");
    EXPECT_EQ(label->text(), QStringLiteral("Lights"));
    gShellServices.SetLVStatusString("");
}

TEST_F(MainWindowLiveViewTest, FramesAreReadBackUprightInRowsOfFourBytesAPixelWithDepthAndStencil)
{
    // The odd width makes the row length telling: 101 pixels of four bytes are 404 bytes, while
    // three bytes a pixel would give 303, or 304 when padded.
    view->setFixedSize(101, 60);
    // Lets the resize be handled before a frame is begun at the new size.
    QCoreApplication::processEvents();
    ASSERT_EQ(view->size(), QSize(101, 60));
    // The GL calls below need a current context, so the frame is begun before the first of them.
    ASSERT_TRUE(BeginLiveViewFrame());
    GLint depth = 0;
    GLint stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    // Blue, with the upper half red (OpenGL counts rows from the bottom).
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Covers GL rows 30 to 59 counted from the bottom, which are rows 0 to 29 of an upright image.
    glScissor(0, 30, 101, 30);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const QImage bitmap = controller()->liveViewOGLViewBitmapImageRep();
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(101, 60));
    EXPECT_EQ(bitmap.bytesPerLine(), 404);
    // The samples are the corners of the two halves and the rows on either side of the border. An
    // image left upside down would have blue at (0, 0).
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(bitmap.pixelColor(100, 29), QColor(255, 0, 0));
    EXPECT_EQ(bitmap.pixelColor(0, 30), QColor(0, 0, 255));
    EXPECT_EQ(bitmap.pixelColor(100, 59), QColor(0, 0, 255));
}

TEST_F(MainWindowLiveViewTest, AQualityRenderDrawsItsPassesWithShadowsAndPutsTheSettingsBack)
{
    ScopedReplacement<void(bool, int32_t)> background(RenderGLBackground, &RecordBackground);
    // Starting values that differ from what the passes must see: quality 6 and setting152 at 0,
    // against the pass count and 1 during the render. If they were not put back, the checks after
    // the call would show it.
    settings->renderStyle = kSolidStyle;
    settings->renderQuality = 6;
    settings->setting152 = 0;
    settings->setting164 = 5;
    struct Case {
        short quality;
        size_t passes;
    };
    // While the render runs, renderQuality holds the number of passes. Quality 3, for example,
    // must draw 15 anti-aliased backgrounds, with 15 read from the settings in the first of them.
    for (const Case& c : {Case{1, 4}, Case{2, 8}, Case{3, 15}, Case{4, 24}}) {
        SCOPED_TRACE(c.quality);
        sBackgrounds.clear();
        ASSERT_TRUE(controller()->prepareLiveViewUsingQualitySize(c.quality, 400, 300));
        // Has to stop the test on a mismatch, because front() on an empty vector is undefined.
        ASSERT_EQ(sBackgrounds.size(), c.passes);
        EXPECT_EQ(sBackgrounds.front().passes, static_cast<int32_t>(c.passes));
        EXPECT_EQ(sBackgrounds.front().shadows, 1);
        EXPECT_EQ(sBackgrounds.front().antiAlias, 1);
        EXPECT_EQ(settings->renderQuality, 6);
        EXPECT_EQ(settings->setting152, 0);
        EXPECT_EQ(settings->setting164, 5);
        EXPECT_EQ(gRenderGL, 0);
        EXPECT_EQ(gRenderOpenGLAntiAlias, 0);
    }
    // The window keeps its size: the size asked for is not applied.
    EXPECT_NE(view->size(), QSize(400, 300));
}

TEST_F(MainWindowLiveViewTest, ShadowRendersAreLeftOutInWireframeAndClearView)
{
    ScopedReplacement<void(bool, int32_t)> background(RenderGLBackground, &RecordBackground);
    settings->renderStyle = kWireframeStyle;
    // Cleared by hand so that the later check for 0 shows that the skipped renders asked for no
    // redraw either.
    gRenderDirty = 0;
    controller()->renderShadows();
    settings->renderStyle = kSolidStyle;
    // The style is solid again here, so setting189 alone must keep the second call from drawing.
    settings->setting189 = 1;
    controller()->renderShadows();
    EXPECT_EQ(sFrames, 0);
    EXPECT_EQ(gRenderDirty, 0);
    // With both obstacles gone the same call must draw. This shows that the recorder is connected
    // and that the zero count above means something.
    settings->setting189 = 0;
    controller()->renderShadows();
    EXPECT_GT(sFrames, 0);
    EXPECT_EQ(settings->setting152, 0);
}

TEST_F(MainWindowLiveViewTest, CutAwayStepsGoRoundAndStartWithNoCut)
{
    struct Case {
        int16_t from;
        bool up;
        int16_t to;
    };
    // The steps run from 0 to 4 and wrap at both ends: up from 4 gives 0 and down from 0 gives 4.
    // The other two rows are plain moves in the middle.
    for (const Case& c : {Case{4, true, 0}, Case{0, false, 4}, Case{1, true, 2}, Case{3, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.up ? " up" : " down"));
        settings->cutAwayStep = c.from;
        // A level other than 0, so that its return to 0 with each step can be seen.
        settings->cutAwayLevel = 17;
        gRenderDirty = 0;
        if (c.up)
            controller()->cutAwaySliderUpButtonChanged();
        else
            controller()->cutAwaySliderDownButtonChanged();
        EXPECT_EQ(settings->cutAwayStep, c.to);
        EXPECT_EQ(settings->cutAwayLevel, 0);
    }
}

TEST_F(MainWindowLiveViewTest, NavigationModesSetTheStyleAndMethodAndTheHomeViewIsTheTools)
{
    using Mode = void (MainWindowLiveViewController::*)();
    struct Case {
        Mode mode;
        int16_t method;
        uint8_t controlled;
    };
    // Free and controlled modes share a camera method and differ in setting316. The mode is held
    // as a pointer to member and called on the one controller, so earlier rows leave their state
    // behind.
    for (const Case& c : {Case{&MainWindowLiveViewController::freeWalkThrough, kWalkThrough, 0},
                          Case{&MainWindowLiveViewController::freeFlyAround, kFlyAround, 0},
                          Case{&MainWindowLiveViewController::controlledWalkThrough, kWalkThrough, 1},
                          Case{&MainWindowLiveViewController::controlledFlyAround, kFlyAround, 1}}) {
        // Set to a value other than 0 in each round, since every mode has to reset it.
        settings->setting190 = 3;
        gRenderDirty = 0;
        (controller()->*c.mode)();
        EXPECT_EQ(settings->cameraMode, c.method);
        EXPECT_EQ(settings->setting316, c.controlled);
        EXPECT_EQ(settings->setting190, 0);
        EXPECT_EQ(gRenderDirty, 1);
    }
    // Replaced by a recorder, so the count shows that the reset goes through this slot exactly
    // once.
    ScopedReplacement<void()> home(SetToHomeView, &RecordHomeView);
    controller()->reset3DView();
    EXPECT_EQ(sHomeViews.size(), 1u);
}

TEST_F(MainWindowLiveViewTest, TheRenderSheetKeepsSpeedAndOpacityOnlyAndOKStoresOneUndoStep)
{
    ScopedReplacement<int(const char*)> undo(StoreUndo, &RecordUndo);
    ToolGeneralPropertiesController sheet(window->window());
    // 200 is not one of the levels the slider steps stand for, and it must show as step 3.
    settings->clearViewOpacity = 200;
    settings->background3DStyle = 9;
    const int32_t hidden = settings->setting222;
    sheet.initializeControlStates();
    EXPECT_EQ(sheet.CVOpacitySlider()->value(), 3);
    EXPECT_EQ(sheet.navigationSpeedSlider()->value(), 3);
    // Levels lie 20 apart starting at 175, so step 2 is 175 + 2 * 20 = 215. Step 3, which is 235,
    // is covered by the OK part below.
    for (const auto& [stored, step] : {std::pair{175, 0}, std::pair{195, 1}, std::pair{215, 2}, std::pair{255, 4}}) {
        settings->clearViewOpacity = static_cast<uint16_t>(stored);
        sheet.initializeControlStates();
        EXPECT_EQ(sheet.CVOpacitySlider()->value(), step) << stored;
    }

    sheet.CVOpacitySlider()->setValue(3);
    sheet.navigationSpeedSlider()->setValue(1);
    sheet.dismissGeneralPropertiesSheet(ToolGeneralPropertiesController::kCancelTag);
    // 255 is what the last round of the loop left in the settings. Moving the sliders must not
    // write to them, and Cancel must drop the change without an undo step.
    EXPECT_EQ(settings->clearViewOpacity, 255);
    EXPECT_TRUE(sUndoNames.empty());

    // Set again so that the OK check does not depend on what Cancel did to the slider.
    sheet.CVOpacitySlider()->setValue(3);
    sheet.dismissGeneralPropertiesSheet(ToolGeneralPropertiesController::kOKTag);
    EXPECT_EQ(settings->clearViewOpacity, 235);
    // OK also takes the background style from 9 to 7, although the sheet has no control for it
    // here, and leaves setting222 as it was.
    EXPECT_EQ(settings->background3DStyle, 7);
    EXPECT_EQ(settings->setting222, hidden);
    // Comparing the whole vector also shows that OK stored one step and not one for each slider.
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Rendering Settings"});
    EXPECT_EQ(gRenderDirty, 1);
    sheet.initializeControlStates();
    EXPECT_EQ(sheet.CVOpacitySlider()->value(), 3);
}

}  // namespace
