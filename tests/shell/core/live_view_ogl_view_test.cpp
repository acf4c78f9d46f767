// The 3D view in the panel of the host: frames of a one-wall document, a
// scripted walk, the presses, the menu ticks, and the redraws the plan asks
// for.

#include "shell/core/live_view_ogl_view.h"

#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/navigation.h"
#include "engine/render/pick_3d.h"
#include "engine/render/view_export.h"
#include "engine/render/rt_frame.h"
#include "engine/model/edit_state.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_input.h"
#include "shell/core/plan_drops.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/shell/core/window_input.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <GL/gl.h>

#include <deque>
#include <functional>
#include <string_view>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A drag that holds the mouse still for a number of ticks.
class ScriptedDrag : public NavigationEventSource {
public:
    // The view is borrowed and must outlive the drag; the mouse point stays the same for the whole
    // loop.
    ScriptedDrag(QWidget* view, QPoint mouse, int ticks) : view_(view), mouse_(mouse), ticks_(ticks) {}
    void StartTicks() override {}
    void StopTicks() override {}
    NavigationEvent NextEvent() override
    {
        // The count is tested before it is lowered, so 40 gives exactly 40 ticks. Later calls keep
        // answering with the mouse-up.
        if (ticks_-- > 0)
            return {NavigationEvent::Kind::kTick, {}};
        return {NavigationEvent::Kind::kMouseUp, {}};
    }
    QPoint MousePoint() override { return mouse_; }
    int ViewRightEdge() override { return 400; }
    // A repaint paints at once, without waiting for the event queue, which the scripted loop never
    // serves.
    void DisplayNow() override { view_->repaint(); }

private:
    QWidget* view_;
    QPoint mouse_;
    int ticks_;
};

// Gives the tests a new document and the shared live view panel. The panel outlives a test, so
// SetUp writes the settings that the frames depend on and TearDown hides the window. OneWall
// builds a design without showing it; ShowOneWall also exposes the window and draws a first frame.
class LiveViewOGLViewTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        panel = LiveViewController::sharedLiveViewController();
        view = static_cast<LiveViewOGLView*>(panel->liveViewOGLView());
        // Taken after newDocument, so that the values below go into the new document's settings.
        settings = CurrentDocState();
        settings->cameraMode = 1;
        settings->setting316 = 0;
        settings->setting190 = 0;
        settings->background3DStyle = 10;  // no background picture
        settings->setting222 = 32;         // no terrain
        settings->background3DColor = {0, 0, 0};
        // The wall of OneWall stands 400 units ahead of this point. The eye height of 48 is half
        // the wall's 96, so the middle of the frame falls on the wall.
        settings->viewPoint = {0.0f, 400.0f};
        settings->walkEyeHeight = 48.0f;
        settings->viewAngle = 0.0f;
        // A Control press leaves this global set, so it is cleared before the next test.
        gRealTimeElevate = 0;
    }
    void TearDown() override
    {
        panel->window()->hide();
        HostTest::TearDown();
    }

    // A wall across the view, 200 long and 96 high, its 3D built.
    void OneWall()
    {
        const RGBColor white{65535, 65535, 65535};
        Objex* wall = CreateObject(kWallObj, 0, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
        wall->penWidth = 6.0f;
        // Two points, at -100 and 100, make one segment 200 long.
        for (float x : {-100.0f, 100.0f}) {
            Poinz* p = CreatePointAt(x, 0.0f, 0.0f, wall);
            p->startHeight = p->endHeight = p->heightD = 96.0f;
            AppendPointToObject(p, wall);
        }
        AppendObjectToLayer(wall, GetLayerFromName("First Floor"));
        // The solid is built from the wall's points and heights, so this comes after both points
        // are attached.
        Update3DWall(wall);
        gRenderHooks.RenderAllLayers();
    }

    // The panel shown over a one-wall design, drawn once.
    void ShowOneWall()
    {
        panel->window()->resize(420, 380);
        panel->window()->show();
        // The window must be exposed before the repaint below, which draws into a visible view. A
        // failed assertion returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(WaitForExposed(panel->window()));
        OneWall();
        // Asks for a new frame; the repaint that draws it sets the flag back to 0. Without the
        // request a repaint shows the picture it already has.
        gRefreshRender = 1;
        view->repaint();
    }

    QString PicturePath(const QString& name) const
    {
        const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("live_view_pictures");
        // Does nothing when the folder is already there, so each test can ask for a path without
        // preparing it.
        QDir().mkpath(folder);
        return QDir(folder).filePath(name);
    }

    QDVDocument* document = nullptr;
    LiveViewController* panel = nullptr;
    LiveViewOGLView* view = nullptr;
    DocState* settings = nullptr;
};

// Columns of the middle row that differ from the background colour.
int WallWidth(const QImage& frame, QRgb background)
{
    // The comparison is exact, so a wall pixel counts however dark its shade, and the background
    // must be one flat colour along the row.
    int count = 0;
    for (int x = 0; x < frame.width(); ++x)
        count += frame.pixel(x, frame.height() / 2) != background ? 1 : 0;
    return count;
}

// Draws one frame, walks forward with a scripted drag and compares the wall's width before and
// after. The script fixes the number of ticks, so the distance walked can be checked exactly.
TEST_F(LiveViewOGLViewTest, ThePanelShowsAOneWallDocumentAndAWalkMovesIt)
{
    panel->window()->resize(420, 380);
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    OneWall();
    // Checked before drawing, so that a wall without surfaces is reported as such and not as a
    // wrong pixel colour later.
    ASSERT_NE(gGLPlaneObjects.first, nullptr) << "the wall built no surfaces";
    gRefreshRender = 1;
    view->repaint();
    EXPECT_EQ(gRefreshRender, 0);
    const QImage before = view->frameImage();
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(before.save(PicturePath("one_wall.png"), "PNG"));
    // A pixel near the corner, clear of the wall, stands for the background in the later
    // comparisons.
    const QRgb background = before.pixel(2, 2);
    const QRgb centre = before.pixel(before.width() / 2, before.height() / 2);
    EXPECT_NE(centre, background) << "the wall's centre shows the background";
    EXPECT_EQ(qRed(centre), qGreen(centre)) << "a white wall shades grey";
    EXPECT_GT(qRed(centre), 20);
    const int widthBefore = WallWidth(before, background);

    // Free walk at speed 8, the mouse 20 pixels above the press: 5 units a tick.
    settings->background3DStyle = 10;
    settings->background3DStyle = 8;
    const QPoint press(view->width() / 2, view->height() / 2);
    ScriptedDrag drag(view, press + QPoint(0, -20), 40);
    const float z0 = settings->viewPoint.floatV;
    RealTimeRotateAnimOpenGL({press}, drag);
    // Forty ticks of 5 units make 200, so the camera goes from 400 to 200 and halves its distance
    // to the wall.
    EXPECT_FLOAT_EQ(settings->viewPoint.floatV, z0 - 200.0f);
    EXPECT_EQ(gRefreshRender, 0) << "the loop's end shows the final frame";
    const QImage after = view->frameImage();
    EXPECT_TRUE(after.save(PicturePath("one_wall_after_walk.png"), "PNG"));
    EXPECT_GT(WallWidth(after, background), widthBefore) << "walking toward the wall makes it wider";
}

// The press, the moves and the release come to the panel's window, which
// hands them to the view: the walk reads them, goes forward while the mouse
// is held above the press and ends at the release.
TEST_F(LiveViewOGLViewTest, AWalkDraggedThroughTheWindowGoesForward)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    const QImage before = view->frameImage();
    const float x0 = settings->viewPoint.floatH;
    const float z0 = settings->viewPoint.floatV;
    const QPoint press(view->width() / 2, view->height() / 2);
    EXPECT_TRUE(DragThroughWindow(view, press, {press + QPoint(0, -10), press + QPoint(0, -20)}, 100))
        << "the walk never saw the release";
    // Unlike the scripted walk, this test does not count ticks, so it checks the direction and not
    // the distance.
    EXPECT_LT(settings->viewPoint.floatV, z0);
    EXPECT_NEAR(settings->viewPoint.floatH, x0, 0.01f);  // straight ahead
    EXPECT_NE(view->frameImage(), before);
}

// The view paints its frame over white; a quick frame known opaque is copied
// without the white under it: the same pixels either way.
TEST_F(LiveViewOGLViewTest, AFrameIsPaintedAsOverWhiteWhetherKnownOpaqueOrNot)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    // Builds the expected picture with a plain QPainter: white first, then the frame scaled to the
    // view's size. RGB32 has no alpha, so both sides of the comparison hold final colours.
    const auto overWhite = [this](const QImage& frame) {
        QImage expected(view->size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.drawImage(QRectF(expected.rect()), frame);
        return expected;
    };
    const QImage opaque = view->frameImage();
    ASSERT_EQ(opaque.size(), view->size());
    EXPECT_TRUE(LiveViewImageOpaque(opaque)) << "the quick frame is not known opaque";
    // Handed over as RGB32: the colours of the frame read back as RGBA.
    EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
    EXPECT_EQ(opaque, LiveViewFrameImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), overWhite(opaque));
    // A see-through picture (not known opaque) lets the white through.
    QImage seeThrough = opaque.convertToFormat(QImage::Format_RGBA8888);
    // In RGBA8888 the fourth byte of a pixel is its alpha. The pattern runs through many levels,
    // from clear to opaque: x 10, y 5 gives 75, and x 37, y 0 gives 259 % 256 = 3.
    for (int y = 0; y < seeThrough.height(); ++y)
        for (int x = 0; x < seeThrough.width(); ++x)
            seeThrough.scanLine(y)[4 * x + 3] = static_cast<uchar>((x * 7 + y) % 256);
    EXPECT_FALSE(LiveViewImageOpaque(seeThrough));
    // Hands the view a picture directly, in place of a frame it has drawn itself.
    view->ShowLiveViewFrame(seeThrough);
    const QImage painted = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, overWhite(seeThrough));
    // Guards the check above: if both pictures painted the same, it would say nothing about the
    // alpha.
    EXPECT_NE(painted, overWhite(opaque)) << "the alpha changed nothing";
}

// A frame is painted into the window straight from the frame buffer; its
// picture is read back only when asked for, and is then the frame as drawn,
// which is what the window shows.
TEST_F(LiveViewOGLViewTest, AFrameShownIsReadBackOnlyWhenAskedAndIsWhatTheWindowShows)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    // Has to come before the first call of frameImage, which reads the frame back and ends the
    // pending state.
    ASSERT_TRUE(ShownLiveViewFramePending()) << "the frame was read back before anyone asked";
    EXPECT_EQ(view->frameSize(), view->size());
    // Reading the picture back must not count as showing another frame, so the counter is compared
    // again below.
    const quint64 shown = view->framesShown();
    // Reads the frame drawn last without touching the pending state of the one shown, so it can
    // serve as the reference.
    const QImage drawn = LiveViewFrameImage().convertToFormat(QImage::Format_RGB32);
    QWidget* window = panel->window();
    const QPoint corner = view->mapTo(window, QPoint(0, 0));
    // The screen is grabbed before frameImage is called, so these pixels come from the direct
    // painting and not from a picture read back. The view's corner is mapped first because the
    // grab takes window coordinates.
    const QImage onScreen = window->screen()
                                ->grabWindow(window->winId(), corner.x(), corner.y(), view->width(), view->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage picture = view->frameImage();
    EXPECT_FALSE(ShownLiveViewFramePending());
    EXPECT_EQ(picture, drawn);
    EXPECT_TRUE(LiveViewImageOpaque(picture));
    EXPECT_EQ(onScreen, drawn) << "the window does not show the frame";
    // A QImage copy that shares its data keeps the cache key, while a second read-back would make
    // a new image with a new key.
    EXPECT_EQ(view->frameImage().cacheKey(), picture.cacheKey()) << "read back twice";
    EXPECT_EQ(view->framesShown(), shown);
    // A repaint without a new frame paints the picture read back.
    view->repaint();
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), drawn);
}

// Painting a waiting frame reads only the parts to be painted, each to its
// place, and leaves the rest of the image as it was.
TEST_F(LiveViewOGLViewTest, AWaitingFramePaintsOnlyThePartsAskedFor)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    ASSERT_TRUE(ShownLiveViewFramePending());
    const QImage drawn = LiveViewFrameImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at(5, 7);
    // Three separate parts: a strip at the left edge, a small block inside, and a corner of which
    // just 9 by 3 pixels lie within the frame.
    const QRegion parts = QRegion(0, 0, 40, drawn.height()) + QRegion(100, 30, 25, 17) +
                          QRegion(drawn.width() - 9, drawn.height() - 3, 50, 50);  // cut at the frame's edge
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        // The image is larger than the frame, which goes at 5, 7. That leaves white margins of 5
        // and 7 pixels at the sides and 7 and 2 above and below, where stray painting would show.
        QImage image(drawn.size() + QSize(12, 9), format);
        image.fill(Qt::white);
        QImage expected = image.copy();
        {
            QPainter painter(&expected);
            // The parts are given in frame coordinates, so they are shifted to where the frame
            // goes and then cut to its rectangle. The inner block ends the painter before the
            // image is compared.
            painter.setClipRegion(parts.translated(at) & QRegion(QRect(at, drawn.size())));
            painter.drawImage(at, drawn);
        }
        ASSERT_TRUE(PaintShownLiveViewFrame(&image, at, parts));
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32))
            << format;
    }
    // An image that holds the parts only, as a window narrower than its view.
    QImage narrow(130, drawn.height(), QImage::Format_RGB32);
    narrow.fill(Qt::white);
    const QRegion inside = parts & QRect(0, 0, 130, drawn.height());
    EXPECT_TRUE(PaintShownLiveViewFrame(&narrow, QPoint(0, 0), inside));
    // The point 20, 20 lies in the left strip, so it must carry the frame's colour and not the
    // white fill.
    EXPECT_EQ(narrow.pixel(20, 20), drawn.pixel(20, 20));
    EXPECT_FALSE(PaintShownLiveViewFrame(&narrow, QPoint(0, 0), parts)) << "a part beyond the image";
    // Painting from the waiting frame, however often, does not count as reading it back.
    EXPECT_TRUE(ShownLiveViewFramePending());
}

// The frame waiting to be read keeps its picture whatever comes after it: a
// frame drawn and not shown, a pick, a frame of another size, another view.
TEST_F(LiveViewOGLViewTest, AWaitingFrameKeepsItsPictureThroughLaterFrames)
{
    // A second target of another size that drops the frames it is given, so that drawing for it
    // cannot replace the view's picture.
    struct OtherView : LiveViewTarget {
        QSizeF LiveViewBounds() const override { return QSizeF(64, 48); }
        void ShowLiveViewFrame(const QImage&) override {}
    };
    // Draws a plain red frame without showing it. Red does not occur in the corner of the scene,
    // so a picture that was overwritten is easy to tell. glFinish waits until the drawing is done.
    const auto drawRed = [] {
        ASSERT_TRUE(BeginLiveViewFrame());
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        // First: the second colour buffer then holds no frame of the scene.
        {"a pick",
         [] {
             (void)Pick3DPlaneObject(QPoint(10, 10));
             EXPECT_TRUE(ShownLiveViewFramePending());
         }},
        {"drawn over", drawRed},
        {"another size",
         [&] {
             // The forced size is taken back by passing an invalid QSize, so that the later cases
             // draw at the view's size again.
             SetLiveViewFrameSize(QSize(50, 40));
             drawRed();
             SetLiveViewFrameSize(QSize());
         }},
        {"another view",
         [&] {
             OtherView other;
             SetLiveViewTarget(&other);
             drawRed();
             // The target is set back before the local view goes out of scope, or the surface
             // would keep a pointer to a dead object.
             SetLiveViewTarget(view);
         }},
        {"drawn over twice",
         [&] {
             // Two frames in a row: keeping the waiting frame by drawing the first one elsewhere
             // is not enough if the second then lands on it.
             drawRed();
             drawRed();
         }},
    };
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    // Read, so that the first frame below is drawn where this one was.
    ASSERT_FALSE(view->frameImage().isNull());
    for (const auto& [name, after] : cases) {
        SCOPED_TRACE(name);
        // Every case starts from a newly drawn frame that nobody has read, since the check at the
        // end of the last case read the one before.
        gRefreshRender = 1;
        view->repaint();
        ASSERT_TRUE(ShownLiveViewFramePending());
        const QImage drawn = LiveViewFrameImage().convertToFormat(QImage::Format_RGB32);
        // If the scene itself were red here, the comparison after the red frame would prove
        // nothing.
        ASSERT_NE(drawn.pixel(2, 2), qRgb(255, 0, 0));
        after();
        // A pick draws nothing: the frame drawn last is still the one shown.
        if (std::string_view(name) == "a pick") {
            EXPECT_EQ(LiveViewOGLViewBitmap().convertToFormat(QImage::Format_RGB32), drawn);
        }
        // This is the first read of the waiting frame in the case, made after the disturbance, and
        // it must still give the old picture.
        EXPECT_EQ(view->frameImage(), drawn);
    }
    // The frame drawn last is the red one, not the one shown.
    drawRed();
    // The two calls now differ: one reads what was drawn last, the other returns what the view
    // shows.
    EXPECT_EQ(LiveViewFrameImage().pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_NE(view->frameImage().pixel(2, 2), qRgb(255, 0, 0));
}

// A repaint of the plan passes the pending request on to the 3D view, but not while the mouse is
// being tracked. The flag tells the two apart: a drawn 3D frame clears it, a held one leaves it at
// 1.
TEST_F(LiveViewOGLViewTest, APlanRedrawOutsideADragRedrawsThe3DView)
{
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    QDVDocumentView* plan = QDVDocumentView::currentDocumentView();
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(WaitForExposed(plan->window()));
    for (bool dragging : {true, false}) {
        gTrackingMouse = dragging ? 1 : 0;
        gRefreshRender = 1;
        plan->repaint();
        // Serves the queue, so that a 3D repaint that was only scheduled also happens before the
        // flag is read. For the drag this shows that none was scheduled.
        QCoreApplication::processEvents();
        EXPECT_EQ(gRefreshRender, dragging ? 1 : 0) << dragging;
    }
    // The tracking flag is a global, so it must not stay set for other tests.
    gTrackingMouse = 0;
    // The fixture records calls that reach its own services; none here means the request took the
    // panel's way.
    EXPECT_EQ(shell.CountCalls("SetLiveViewNeedsDisplay"), 0);
}

TEST_F(LiveViewOGLViewTest, ControlClickInvertsTheGestureAndARightPressLeavesTheElevationView)
{
    // Without the floor layers the loops return at once: only the press's own work shows.
    Layer* third = GetLayerFromName("Third Floor");
    ASSERT_NE(third, nullptr);
    // Changing the first letter makes the lookup of "Third Floor" by name fail, which is how the
    // floor layers go missing. The letter is put back at the end.
    third->name[0] = 'X';
    // Starts from a nonzero value, so that the press can be seen to reset it.
    settings->setting190 = 2;
    view->mouseDown(QPoint(5, 5), true, false);
    EXPECT_EQ(gRealTimeElevate, 1);
    EXPECT_EQ(settings->setting190, 0);
    // The flag is still 1 from the Control press, so the 0 below is the work of the right press.
    view->rightMouseDown(QPoint(5, 5), false);
    EXPECT_EQ(gRealTimeElevate, 0);
    view->mouseDown(QPoint(5, 5), false, false);
    EXPECT_EQ(gRealTimeElevate, 0);
    third->name[0] = 'T';
}

// The tick is worked out anew from the render style whenever an item is validated, so the same
// four actions go through all the cases and must lose their old ticks.
TEST_F(LiveViewOGLViewTest, MenuTicksFollowTheRenderStyle)
{
    QAction wire, textured, clear, solid, other;
    // The numbers stored as data are what the view knows the items by; 5151 is one it has no rule
    // for.
    wire.setData(10000), textured.setData(10001), clear.setData(10002), solid.setData(10003), other.setData(5151);
    for (QAction* a : {&wire, &textured, &clear, &solid, &other})
        a->setCheckable(true);
    other.setChecked(true);
    struct Case {
        int16_t style;
        uint8_t texturedWire;
        bool ticks[4];
    };
    // Style 1 ticks the first or the second item, depending on the textured flag. The third case
    // has that flag set as well and shows that style 6 ignores it.
    for (const Case& c : {Case{1, 0, {true, false, false, false}}, Case{1, 1, {false, true, false, false}},
                          Case{6, 1, {false, false, true, false}}, Case{5, 0, {false, false, false, true}}}) {
        settings->renderStyle = c.style;
        gTexturedWire = c.texturedWire;
        QAction* items[4] = {&wire, &textured, &clear, &solid};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(view->validateMenuItem(items[i]));
            EXPECT_EQ(items[i]->isChecked(), c.ticks[i]) << c.style << " item " << i;
        }
        // An item with an unknown number stays enabled and keeps the tick it had.
        EXPECT_TRUE(view->validateMenuItem(&other));
        EXPECT_TRUE(other.isChecked());
    }
    gTexturedWire = 0;
}

TEST_F(LiveViewOGLViewTest, TheEscapePollTakesEscapeAndSwallowsOtherKeys)
{
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    // Posted and not sent, so the key waits in the queue until the poll serves it. The queue takes
    // ownership of the event.
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    // The poll takes the A out of the queue but reports no Escape, so the key cannot act in the
    // view later.
    EXPECT_FALSE(gShellServices.TakeLiveViewEscape());
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(gShellServices.TakeLiveViewEscape());
    EXPECT_EQ(shell.CountCalls("TakeLiveViewEscape"), 0);
}

// Here Escape goes to the native window and not straight to the view, so the poll has to accept it
// on that way too.
TEST_F(LiveViewOGLViewTest, TheEscapePollTakesEscapeFromThePanelsWindow)
{
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    QWindow* window = panel->window()->windowHandle();
    // Pressed while the poll serves the queue, as during a long render.
    QMetaObject::invokeMethod(
        window, [window] { QTest::keyClick(window, Qt::Key_Escape); }, Qt::QueuedConnection);
    EXPECT_TRUE(gShellServices.TakeLiveViewEscape());
}

// While a LiveViewInput exists, a close request and foreign timers wait; its destructor lets them
// through. The inner block sets that lifetime, and the checks after it depend on the input being
// gone.
TEST_F(LiveViewOGLViewTest, ANavigationLoopHoldsClosesAndOtherTimersUntilItEnds)
{
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    QWidget other;
    other.show();
    bool fired = false;
    QTimer::singleShot(1, [&fired] { fired = true; });
    {
        LiveViewInput input(view, QPoint(5, 5));
        input.StartTicks();
        // Waiting for five ticks gives the 1 ms timer time to come due, so its silence means that
        // it was held.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(input.NextEvent().kind, NavigationEvent::Kind::kTick);
        other.close();
        EXPECT_TRUE(other.isVisible()) << "closed inside the loop";
        EXPECT_FALSE(fired) << "another timer ran inside the loop";
    }
    // No events are served between the end of the block and this line, so the held close must be
    // carried out by the end of the input itself.
    EXPECT_FALSE(other.isVisible());
    QElapsedTimer timer;
    timer.start();
    // The timer fires from the event queue, so it is served here, for at most two seconds so that
    // a lost timer fails the test and does not hang it.
    while (!fired && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(fired);
}

QMimeData* LibraryDrag(int16_t type, int32_t textureID)
{
    SymEntryInfo entry;
    entry.type = type;
    entry.textureID = textureID;
    // The caller owns the returned data; the tests put it into a unique_ptr.
    auto* data = new QMimeData;
    data->setData(kContent3DDragType, entry.encodeSymEntry());
    return data;
}

// The texture IDs of both sides of the first segment of the design's wall.
std::pair<int32_t, int32_t> WallSideTextures()
{
    Layer* layer = GetLayerFromName("First Floor");
    // A missing wall gives -1, -1, which matches neither the unpainted 0 nor a dropped texture, so
    // it cannot pass for a result.
    if (!layer || !layer->firstObject || !layer->firstObject->firstPoint)
        return {-1, -1};
    const Poinz* p = layer->firstObject->firstPoint;
    return {p->leftTextureID, p->rightTextureID};
}

TEST_F(LiveViewOGLViewTest, AMaterialDroppedOnTheWallPaintsItsFacingSideInOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    // Stores the state before the drop under a known name. When "Wall" is the name on top again
    // after an undo, exactly one step has been taken off.
    ASSERT_GE(StoreUndo("Wall"), 1);
    ASSERT_EQ(WallSideTextures(), std::make_pair(0, 0));

    const QPoint centre(view->width() / 2, view->height() / 2);
    std::unique_ptr<QMimeData> drag(LibraryDrag(kMaterialEntry, 327));
    ASSERT_TRUE(view->performDragOperation(drag.get(), centre, Qt::NoModifier));
    const auto painted = WallSideTextures();
    // The != between the two comparisons is an exclusive or: one side 327 and the other 0 passes,
    // while both painted or none painted fails.
    EXPECT_TRUE((painted == std::make_pair(327, 0)) != (painted == std::make_pair(0, 327)))
        << "exactly the side facing the camera: " << painted.first << " " << painted.second;
    EXPECT_EQ(UndoActionName(), "Material");
    // The drop asks for a new frame but does not draw it; that is left to the next repaint.
    EXPECT_EQ(gRefreshRender, 1);

    DoUndo();
    EXPECT_EQ(WallSideTextures(), std::make_pair(0, 0));
    EXPECT_EQ(UndoActionName(), "Wall") << "the drop stored one step";
}

// Goes through the ways a drop can be unfit: no data, another format, a cut entry, and entries of
// kinds that do not paint. After each one the wall and the undo name must be as before, so a
// refusal must come before a step is stored.
TEST_F(LiveViewOGLViewTest, DropsWithoutAnEntryOfAPaintKindAreRefusedAndStoreNothing)
{
    OneWall();
    ASSERT_GE(StoreUndo("Wall"), 1);
    QMimeData other;
    // The text is a usable texture number, but it does not come under the drag type of the
    // library.
    other.setText("327");
    QMimeData damaged;
    // A valid material entry that loses its last three bytes: the format matches, but decoding
    // runs out of data.
    QByteArray cut = SymEntryInfo(nullptr, nullptr, "x", nullptr, 327, 1, kMaterialEntry).encodeSymEntry();
    cut.chop(3);
    damaged.setData(kContent3DDragType, cut);
    std::unique_ptr<QMimeData> object(LibraryDrag(kObjectFileEntry, 5));
    std::unique_ptr<QMimeData> plant(LibraryDrag(kBuiltInPlantEntry, 5));
    const QPoint centre(view->width() / 2, view->height() / 2);
    const QMimeData* drops[] = {nullptr, &other, &damaged, object.get(), plant.get()};
    for (const QMimeData* data : drops) {
        EXPECT_FALSE(view->performDragOperation(data, centre, Qt::NoModifier));
        EXPECT_EQ(WallSideTextures(), std::make_pair(0, 0));
        EXPECT_EQ(UndoActionName(), "Wall");
    }
}

// Both sides' colours of the first segment of the design's wall.
std::pair<RGBColor, RGBColor> WallSideColors()
{
    Layer* layer = GetLayerFromName("First Floor");
    if (!layer || !layer->firstObject || !layer->firstObject->firstPoint)
        return {};
    const Poinz* p = layer->firstObject->firstPoint;
    return {p->leftColor, p->rightColor};
}

QByteArray FileBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so a caller must check that the writing worked
    // before it compares two files.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(LiveViewOGLViewTest, AColourDropTurnsTheWallCentreToTheColourAndUndoBringsBackPixelAndFile)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    // A document read back from a snapshot saves a little differently from
    // one built in code (new IDs, marked changed): start from a read-back one.
    ASSERT_GE(StoreUndo("Wall"), 1);
    ASSERT_GE(StoreUndo("Wall again"), 1);
    // Steps back to the state stored first, which replaces the design built in code with one read
    // from a snapshot. "Wall" is then the step on top.
    DoUndo();
    gRefreshRender = 1;
    view->repaint();
    const QPoint centre(view->width() / 2, view->height() / 2);
    const QRgb before = view->frameImage().pixel(centre);
    // Kept because the drop changes one side; the other must still have this colour.
    const auto sidesBefore = WallSideColors();
    const QString savedBefore = scratchPath("before.plan");
    ASSERT_EQ(KeyFileWrite(savedBefore.toUtf8().constData(), 0), 1);

    // Colour entries hold 8-bit values in their 16-bit fields: the low bytes count.
    SymEntryInfo entry;
    entry.type = kColorEntry;
    // The low bytes are 0, 0 and 128. Reading the high bytes instead would give red 255 and green
    // 128, so a mix-up would show at once.
    entry.textureColor = {0xFF00, 0x8000, 0x0080};
    QMimeData drag;
    drag.setData(kContent3DDragType, entry.encodeSymEntry());
    ASSERT_TRUE(view->performDragOperation(&drag, centre, Qt::NoModifier));
    EXPECT_EQ(UndoActionName(), "Color");
    // An 8-bit value is widened by 257, which repeats the byte: 128 becomes 32896, or 0x8080.
    const RGBColor blue{0, 0, 128 * 257};
    const auto sides = WallSideColors();
    EXPECT_TRUE((sides == std::make_pair(blue, sidesBefore.second)) !=
                (sides == std::make_pair(sidesBefore.first, blue)))
        << "exactly the side facing the camera";

    // No request is set here, since the drop itself has asked for the new frame.
    view->repaint();
    const QImage painted = view->frameImage();
    EXPECT_TRUE(painted.save(PicturePath("colour_drop.png"), "PNG"));
    const QRgb shaded = painted.pixel(centre);
    EXPECT_EQ(qRed(shaded), 0);
    EXPECT_EQ(qGreen(shaded), 0);
    EXPECT_GT(qBlue(shaded), 20) << "the wall shades blue";
    // Shading may darken the wall's blue but not lift it above the 128 that was dropped.
    EXPECT_LE(qBlue(shaded), 128);

    DoUndo();
    EXPECT_EQ(UndoActionName(), "Wall") << "the drop stored one step";
    EXPECT_EQ(WallSideColors(), sidesBefore);
    // Here the test asks for the frame itself, so the pixel check does not depend on the undo
    // doing so.
    gRefreshRender = 1;
    view->repaint();
    EXPECT_EQ(view->frameImage().pixel(centre), before);
    const QString savedAfter = scratchPath("after.plan");
    ASSERT_EQ(KeyFileWrite(savedAfter.toUtf8().constData(), 0), 1);
    // Byte for byte the same, so the undo restored everything that is saved and not just the
    // wall's colour.
    EXPECT_EQ(FileBytes(savedAfter), FileBytes(savedBefore));
}

// The content library's selection as the panel would give it.
struct LibrarySelection {
    // Empty when there is no library panel, while an empty type means that nothing is selected.
    std::optional<int32_t> page;
    std::optional<int32_t> type;
    int32_t textureID = 0;
};
// The service functions read this at each call, so a test can change the selection without setting
// them again.
LibrarySelection sSelection;

// Adds a library selection and a shaded render style to the live view fixture. Option starts a run
// in which clicks paint, and a run ends when Option is released or the mouse leaves the view. What
// the clicks did is stored as one undo step at that end.
class AutoClickTest : public LiveViewOGLViewTest {
protected:
    void SetUp() override
    {
        // Comes first because it fetches the settings written below.
        LiveViewOGLViewTest::SetUp();
        sSelection = {2, kMaterialEntry, 327};
        gShellServices.SelectedLibraryPage = [] { return sSelection.page; };
        gShellServices.SelectedSymEntryType = [] { return sSelection.type; };
        gShellServices.SelectedSymEntryTextureID = [] { return std::optional<int32_t>(sSelection.textureID); };
        settings->renderStyle = 5;
    }

    // Option pressed or released as X11 reports it: with the keys held before
    // the change, which the event turns into the keys held after it.
    void Option(bool down)
    {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Alt,
                        down ? Qt::NoModifier : Qt::AltModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    void Click(QPoint where)
    {
        // Only the press is sent; a click paints on the press and the run does not wait for a
        // release. Alt is held, as it is during a run.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(where), view->mapToGlobal(QPointF(where)),
                          Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
        QCoreApplication::sendEvent(view, &press);
    }
};

// Changes one condition at a time: render style, library page, selected kind and held keys. The
// cursor must turn into the pointing hand exactly when the mode starts, so both are compared with
// the same expected value.
TEST_F(AutoClickTest, OptionStartsTheModeOnlyOverAShadedViewWithAPaintEntrySelected)
{
    struct Case {
        const char* what;
        int16_t style;
        std::optional<int32_t> page;
        std::optional<int32_t> type;
        Qt::KeyboardModifiers keys;
        bool starts;
    };
    const Case cases[] = {
        {"material page, Option", 5, 2, kMaterialEntry, Qt::AltModifier, true},
        {"colour page with Shift", 6, 1, kColorEntry, Qt::AltModifier | Qt::ShiftModifier, true},
        {"wireframe", 1, 2, kMaterialEntry, Qt::AltModifier, false},
        {"object page", 5, 4, kObjectFileEntry, Qt::AltModifier, false},
        {"plant page", 5, 5, kBuiltInPlantEntry, Qt::AltModifier, false},
        {"no library panel", 5, std::nullopt, kMaterialEntry, Qt::AltModifier, false},
        {"nothing selected", 5, 2, std::nullopt, Qt::AltModifier, false},
        {"no Option", 5, 2, kMaterialEntry, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        settings->renderStyle = c.style;
        sSelection.page = c.page;
        sSelection.type = c.type;
        view->flagsChanged(c.keys);
        EXPECT_EQ(view->autoClick3DActive(), c.starts) << c.what;
        EXPECT_EQ(view->cursor().shape() == Qt::PointingHandCursor, c.starts) << c.what;
        // Ends the run before the next case, so that a mode left on cannot pass for one that has
        // just started.
        view->flagsChanged(Qt::NoModifier);
        EXPECT_FALSE(view->autoClick3DActive()) << c.what;
    }
    EXPECT_EQ(UndoActionName(), "") << "runs without a click store nothing";
}

TEST_F(AutoClickTest, ClicksPaintUnderAFrozenPictureWithMarkersAndTheRunIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(ShowOneWall());
    ASSERT_GE(StoreUndo("Wall"), 1);
    // Taken before Option goes down, as the picture that the view should keep showing during the
    // run.
    const QImage snapshot = view->frameImage();
    const QPoint centre(view->width() / 2, view->height() / 2);

    Option(true);
    ASSERT_TRUE(view->autoClick3DActive());
    // Three places on the same side of the one wall, so the result is one painted side however
    // many clicks there are.
    const QPoint clicks[] = {centre, centre + QPoint(-30, 0), centre + QPoint(30, 10)};
    for (const QPoint& at : clicks)
        Click(at);
    EXPECT_EQ(view->autoClick3DPaths().size(), 3u);
    const auto painted = WallSideTextures();
    // The paint is in the document already during the run, though the view does not show it yet.
    EXPECT_TRUE((painted == std::make_pair(327, 0)) != (painted == std::make_pair(0, 327)));
    EXPECT_EQ(UndoActionName(), "Wall") << "no step per click";

    // The view shows the picture taken at the start and a crosshair per click.
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown.save(PicturePath("auto_click.png"), "PNG"));
    ASSERT_EQ(shown.size(), snapshot.size());
    for (const QPoint& at : clicks)
        EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 0)) << at.x();
    // Forty pixels below the centre is clear of the crosshairs. The wall there has been painted by
    // now, so the old colour shows that the picture is frozen.
    const QPoint away = centre + QPoint(0, 40);
    EXPECT_EQ(shown.pixel(away), snapshot.convertToFormat(QImage::Format_RGB32).pixel(away));

    Option(false);
    EXPECT_FALSE(view->autoClick3DActive());
    EXPECT_TRUE(view->autoClick3DPaths().empty());
    EXPECT_NE(view->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(UndoActionName(), "Auto-click Material");
    DoUndo();
    EXPECT_EQ(WallSideTextures(), std::make_pair(0, 0));
    EXPECT_EQ(UndoActionName(), "Wall") << "the three clicks are one step";

    // Releasing Option without a click stores nothing; leaving the view ends a run.
    Option(true);
    Option(false);
    EXPECT_EQ(UndoActionName(), "Wall");
    sSelection = {1, kColorEntry, 0};
    // The material run needed no colour, so this service is set just for the colour run. The value
    // 0x80 arrives in the wall as 128 * 257.
    gShellServices.SelectedSymEntryColor = [] { return std::optional<RGBColor>(RGBColor{0, 0x80, 0}); };
    Option(true);
    Click(centre);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(view->autoClick3DActive());
    // Leaving stores the step just as releasing Option does, with a name that follows the selected
    // kind.
    EXPECT_EQ(UndoActionName(), "Auto-click Color");
    const auto sides = WallSideColors();
    const RGBColor green{0, 128 * 257, 0};
    EXPECT_TRUE(sides.first == green || sides.second == green);
}

}  // namespace

namespace {

int Grey(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

// The pixel where b is brightest over a, and by how much.
std::pair<QPoint, int> MostBrightened(const QImage& a, const QImage& b)
{
    // Brightness gains run from -255 to 255, so -256 lets the first pixel compared replace this
    // start value.
    std::pair<QPoint, int> best{QPoint(), -256};
    // The loops follow the size of b, so a must be at least as large.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const int gain = Grey(b.pixel(x, y)) - Grey(a.pixel(x, y));
            // Of several pixels with the same gain, the first in row order is kept.
            if (gain > best.second)
                best = {QPoint(x, y), gain};
        }
    return best;
}

// The shadow render shows its frame in the view while it runs; that paint
// must not start another render over the running one's buffers.
TEST_F(LiveViewOGLViewTest, AShadowRenderShowsALightsPoolOnTheWallAndTheSunAndADimmedLightNone)
{
    panel->window()->resize(420, 380);
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    // A wall turned to the camera at 45 degrees: the plain shading leaves it
    // below its full colour, so light shows on it.
    const RGBColor white{65535, 65535, 65535};
    Layer* floor = GetLayerFromName("First Floor");
    Objex* wall = CreateObject(kWallObj, 0, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
    wall->penWidth = 6.0f;
    for (float x : {-100.0f, 100.0f}) {
        // The third coordinate follows x, so the wall runs from -100, -100 to 100, 100, which is
        // the turn of 45 degrees.
        Poinz* p = CreatePointAt(x, 0.0f, x, wall);
        p->startHeight = p->endHeight = p->heightD = 96.0f;
        AppendPointToObject(p, wall);
    }
    AppendObjectToLayer(wall, floor);
    Update3DWall(wall);
    gRenderHooks.RenderAllLayers();
    // With the sun off, the first render is a reference without its light.
    settings->sunEnabled = 0;
    settings->setting189 = 0;
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    handler->showLVAndRenderShadows();
    const QImage plain = view->frameImage();
    ASSERT_FALSE(plain.isNull());

    // A recessed light in front of the wall, 90 up.
    Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr, floor,
                                nullptr);
    // The light is a group that carries the light's kind as its texture ID and holds the piece
    // with the bounds and the dimming.
    group->textureID = kRecessedLightObj;
    group->baseElevation = 90.0f;
    Objex* piece = CreateObject(kRecessedLightObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
    piece->bounds3D = Float3DRect{-30, -10, 10, -10, 10, 30};
    piece->param2 = 90.0f;
    AppendChildToObject(piece, group);
    AppendObjectToLayer(group, floor);
    handler->showLVAndRenderShadows();
    const QImage lit = view->frameImage();
    EXPECT_TRUE(lit.save(PicturePath("recessed_light_on_wall.png"), "PNG"));
    // The place of the pool is looked up and not assumed; the dimmed render is then checked at the
    // same pixel.
    const auto [pool, gain] = MostBrightened(plain, lit);
    EXPECT_GT(gain, 20) << "the light left the frame as the plain one";
    // The corner of the frame may change by at most 2 grey levels, so the gain found above is a
    // local pool and not a brighter frame.
    EXPECT_NEAR(Grey(lit.pixel(3, 3)), Grey(plain.pixel(3, 3)), 2) << "far from the light";

    piece->optionValue = 255;  // dimmed to 0 %
    handler->showLVAndRenderShadows();
    // Back near the plain value at the very point that gained most, so a light dimmed to nothing
    // adds nothing.
    EXPECT_NEAR(Grey(view->frameImage().pixel(pool)), Grey(plain.pixel(pool)), 2);

    // Turns the light up again, so that the last render differs from the lit one by the sun alone.
    piece->optionValue = 0;
    settings->sunEnabled = 1;
    settings->sunElevation = 45.0f;
    settings->sunAzimuth = 30.0f;
    settings->lightBrightness = 100;
    handler->showLVAndRenderShadows();
    // Compared with the lit frame and not the plain one, or the gain of the light would be enough
    // to pass.
    EXPECT_GT(MostBrightened(lit, view->frameImage()).second, 20) << "the sun changed nothing";
}

}  // namespace
