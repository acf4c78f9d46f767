// The plan view as a widget: it is the engine's current plan view while its
// window is main, paints the plan of its own document and is redrawn by the
// shell's Refresh.

#include "shell/core/document_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/selection.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/wall_segment_selection.h"
#include "shell/core/shell_services.h"
#include "tests/shell/core/window_input.h"
#include "tests/support/engine_fixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QImage>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

class DocumentViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InstallShellServices();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        settings->zoom = 1.0f;
        settings->showGrid = 0;
        LookStraightDown();
        view = std::make_unique<QDVDocumentView>();
        view->setDocumentModel(doc);
        view->setFrameSize(QSizeF(400, 300));
        view->setBoundsOrigin(QPointF(-200, -150));
    }
    void TearDown() override
    {
        view.reset();
        EngineTest::TearDown();
    }

    // A left press whose release is already waiting, for a drag that reads
    // events until the mouse goes up.
    void Click(QPoint where, Qt::KeyboardModifiers modifiers = {})
    {
        QCoreApplication::postEvent(view.get(), new QMouseEvent(QEvent::MouseButtonRelease, QPointF(where),
                                                                view->mapToGlobal(QPointF(where)), Qt::LeftButton,
                                                                Qt::NoButton, modifiers));
        QTest::mousePress(view.get(), Qt::LeftButton, modifiers, where);
        QApplication::processEvents();
    }

    // A wall from plan (-100, 0) to (100, 0), widget (100, 150) to (300, 150),
    // over a white plan without the view point marker.
    Objex* AddWall()
    {
        settings->planBackgroundColor = {65535, 65535, 65535};
        settings->visiblePlans = 2;
        view->setShouldDrawViewPoint(false);
        const RGBColor black;
        Objex* wall = CreateObject(kWallObj, 0, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
        wall->planBits = 2;
        AppendPointToObject(CreatePointAt(-100, 0, 0, wall), wall);
        AppendPointToObject(CreatePointAt(100, 0, 0, wall), wall);
        // Its built piece, 4 units thick, by which the plan finds it.
        Objex* piece = CreateObject(kSolidObj, 1, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        for (const float x : {-100.0f, 100.0f}) {
            AppendPointToObject(CreatePointAt(x, 0, -2, piece), piece);
            AppendPointToObject(CreatePointAt(x, 0, 2, piece), piece);
        }
        UpdateObjectBounds(piece);
        wall->typeData = piece;
        AppendObjectToLayer(wall, doc->itsCurLayer);
        UpdateObjectBounds(wall);
        return wall;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
    std::unique_ptr<QDVDocumentView> view;
};

TEST_F(DocumentViewTest, TheViewIsTheCurrentPlanViewUntilItGoes)
{
    view->becomeCurrentPlanView();
    EXPECT_EQ(CurrentPlanView(), view.get());
    EXPECT_EQ(QDVDocumentView::currentDocumentView(), view.get());
    EXPECT_EQ(MainWindowDocumentView(), view.get());
    ASSERT_NE(CurrentDynamicDrawEngine(), nullptr);
    EXPECT_EQ(CurrentDynamicDrawEngine(), static_cast<Base2DView*>(view.get())->dynamicDrawEngine());
    const QImage trace(4, 4, QImage::Format_RGB32);
    view->setTraceImage(&trace);
    EXPECT_EQ(CurrentTraceImage(), &trace);

    view.reset();
    EXPECT_EQ(CurrentPlanView(), nullptr);
    EXPECT_EQ(QDVDocumentView::currentDocumentView(), nullptr);
}

TEST_F(DocumentViewTest, TheMainWindowEscapePollTakesEscapeAndSwallowsOtherKeys)
{
    view->becomeCurrentPlanView();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    EXPECT_FALSE(gShellServices.TakeMainWindowEscape());
    QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(gShellServices.TakeMainWindowEscape());
    EXPECT_FALSE(gShellServices.TakeMainWindowEscape());
}

TEST_F(DocumentViewTest, RefreshRepaintsTheCurrentView)
{
    view->show();
    view->becomeCurrentPlanView();
    // Not yet on the display, a view is not painted at all.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QApplication::processEvents();
    PaintCounter counter;
    view->installEventFilter(&counter);
    Refresh();
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(shell.CountCalls("Refresh"), 0);  // answered by the shell, not the recorder
    view->removeEventFilter(&counter);
}

TEST_F(DocumentViewTest, PaintsThePlanWithItsBoundsOriginAndItsOwnDocument)
{
    const RGBColor black;
    Objex* line = CreateObject(kLineObj, 0, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
    line->planBits = 2;
    AppendPointToObject(CreatePointAt(-100, 0, 20, line), line);
    AppendPointToObject(CreatePointAt(100, 0, 20, line), line);
    AppendObjectToLayer(line, doc->itsCurLayer);
    UpdateObjectBounds(line);
    DocumentModel* shown = gCurDocument;
    gCurDocument = nullptr;  // the view makes its own document current to paint
    const QImage image = view->grab().toImage();
    gCurDocument = shown;
    ASSERT_EQ(image.size(), QSize(400, 300));
    // Plan (0, 20) lies at widget (200, 170); above and below it is background.
    EXPECT_LT(qGray(image.pixel(200, 170)), 128);
    EXPECT_GT(qGray(image.pixel(200, 160)), 200);
    EXPECT_GT(qGray(image.pixel(200, 180)), 200);
    EXPECT_EQ(view->viewPointFromWidget(QPointF(200.4, 170.6)).x, 0);
    EXPECT_EQ(view->viewPointFromWidget(QPointF(200.4, 170.6)).y, 21);
}

TEST_F(DocumentViewTest, AClickedWallSegmentsDimensionShowsOnceInRed)
{
    view->becomeCurrentPlanView();
    const auto redPixels = [&] {
        const QImage image = view->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
        return red;
    };
    const auto keep = [] {
        gSelectedWallSegmentStartPtSideA = FloatPoint{0.0f, 20.0f};
        gSelectedWallSegmentEndPtSideA = FloatPoint{0.0f, -100.0f};
    };
    keep();
    {
        // Not while a transform is previewed: it stays kept.
        ScopedGlobal<uint8_t> previewing(gTransformationDrawing, 1);
        EXPECT_EQ(redPixels(), 0);
    }
    EXPECT_GT(redPixels(), 50);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(DocumentViewTest, VisibleRectangleAndScrollingFollowTheScrollArea)
{
    QScrollArea area;
    area.setWidgetResizable(false);
    area.resize(220, 170);
    area.setWidget(view.release());
    auto* shown = static_cast<QDVDocumentView*>(area.widget());
    area.show();
    QApplication::processEvents();
    const QRectF visible = shown->visibleRect();
    EXPECT_EQ(visible.left(), -200.0);
    EXPECT_EQ(visible.top(), -150.0);
    EXPECT_LT(visible.width(), 221.0);
    // Show the plan's lower right corner.
    shown->scrollRectToVisible(QRectF(150, 100, 40, 40));
    QApplication::processEvents();
    EXPECT_TRUE(shown->visibleRect().contains(QRectF(150, 100, 40, 40)));
}

TEST_F(DocumentViewTest, PressesSelectAWallEndAndDeselectItOnEmptyPlan)
{
    Objex* wall = AddWall();
    gCurTool = kArrowTool;
    view->show();
    view->becomeCurrentPlanView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    // Just beside the end point, inside its handle and off the wall.
    const QPoint end(100, 150);
    const QPoint handle(100, 148);
    Click(end);
    EXPECT_TRUE(wall->firstPoint->selected);
    EXPECT_FALSE(LastPoint(wall)->selected);
    EXPECT_EQ(gMouseCaptured, 0);
    const QImage selected = view->grab().toImage();
    EXPECT_EQ(selected.pixelColor(handle), IndicatorColor());

    // On empty plan the arrow deselects and drags a marquee until the release.
    const QPoint empty(200, 40);
    gDownX = -12345.0f;
    Click(empty);
    EXPECT_FALSE(wall->firstPoint->selected);
    EXPECT_EQ(gClickInfo.hit, 0);
    EXPECT_NE(gDownX, -12345.0f);  // a tracking run took the press...
    EXPECT_EQ(ChooseTracker(kArrowTool, gClickInfo, *gCurDocument->itsDocState), Tracker::kMarquee);
    EXPECT_EQ(gMouseCaptured, 0);  // ...and the marquee ended it at the release
    const QImage deselected = view->grab().toImage();
    EXPECT_EQ(deselected.pixelColor(handle), QColor(Qt::white));

    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("document_view_pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(selected.save(QDir(folder).filePath("wall_end_selected.png")));
    EXPECT_TRUE(deselected.save(QDir(folder).filePath("wall_end_deselected.png")));
}

// The window system's press, moves and release reach the top-level window
// first, which hands them to the view inside a frame: the marquee's loop
// reads them all, in the view's own coordinates.
TEST_F(DocumentViewTest, AMarqueeDraggedThroughTheWindowSelectsTheWallItEncloses)
{
    Objex* wall = AddWall();
    gCurTool = kArrowTool;
    QWidget frame;
    view->setParent(&frame);
    const auto unparent = qScopeGuard([this] { view->setParent(nullptr); });
    view->move(40, 30);
    frame.resize(480, 360);
    frame.show();
    view->becomeCurrentPlanView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    EXPECT_TRUE(DragThroughWindow(view.get(), QPoint(60, 100), {QPoint(150, 150), QPoint(340, 200)}))
        << "the marquee's loop never saw the release";
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_TRUE(wall->firstPoint->selected);
    EXPECT_TRUE(LastPoint(wall)->selected);

    // One that stops short of the wall's right end leaves that end alone.
    EXPECT_TRUE(DragThroughWindow(view.get(), QPoint(60, 100), {QPoint(200, 200)}));
    EXPECT_TRUE(wall->firstPoint->selected);
    EXPECT_FALSE(LastPoint(wall)->selected);
}

TEST_F(DocumentViewTest, ARightPressAsksForTheContextMenuWithTheArrow)
{
    gCurTool = 7700;
    gShellServices.SelectStandardTool = [](bool force) {
        if (force)
            gCurTool = kArrowTool;
    };
    view->show();
    view->becomeCurrentPlanView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::mousePress(view.get(), Qt::RightButton, {}, QPoint(200, 40));
    EXPECT_EQ(gCurTool, kArrowTool);
    EXPECT_EQ(shell.CountCalls("PopUpBaseContextMenu"), 1);
    // Meta is the Control key of the menus: the same menu from a left press.
    gDownX = -12345.0f;
    Click(QPoint(200, 40), Qt::MetaModifier);
    EXPECT_EQ(shell.CountCalls("PopUpBaseContextMenu"), 2);
    EXPECT_EQ(gDownX, -12345.0f);  // no tracking run
}

TEST_F(DocumentViewTest, PressPointsKeepTheirWholeValue)
{
    view->setBoundsOrigin(QPointF(40000, 50000));
    const POINT where = view->viewPointFromWidget(QPointF(10.4, 9.6));
    EXPECT_EQ(where.x, 40010);
    EXPECT_EQ(where.y, 50010);
}

TEST_F(DocumentViewTest, ViewPointMarkerHitTest)
{
    settings->snapToGrid = 0;
    settings->viewAngle = 0.0f;  // the pointer points up the screen
    settings->viewPoint = FloatPoint{0.0f, 0.0f};
    settings->viewTarget = FloatPoint{60.0f, 40.0f};
    const struct {
        int16_t mode;
        int32_t x, y;
        int16_t hit;
    } cases[] = {
        {1, 0, 0, 2},     {1, 4, -5, 2},  {1, -5, 4, 2}, {1, 5, 0, 0},   // the camera square
        {1, 0, -15, 1},   {1, 0, -9, 1},                                  // the pointer
        {1, 0, -25, 0},   {1, 0, 15, 0},  {1, 60, 40, 0},
        {2, 60, 40, 2},   {2, 64, 36, 2}, {2, 0, 0, 0},  {2, 0, -15, 0},  // fly-around: the target only
    };
    for (const auto& c : cases) {
        settings->cameraMode = c.mode;
        EXPECT_EQ(view->ptInViewPoint(POINT{c.x, c.y}), c.hit) << c.mode << " " << c.x << "," << c.y;
    }
    QDVDocumentView empty;
    EXPECT_EQ(empty.ptInViewPoint(POINT{0, 0}), 0);
}

TEST_F(DocumentViewTest, ARightPressOnTheMarkerDoesNothing)
{
    settings->snapToGrid = 0;
    settings->cameraMode = 1;
    settings->viewPoint = FloatPoint{0.0f, 0.0f};
    gShellServices.SelectStandardTool = [](bool) { gCurTool = kArrowTool; };
    view->show();
    view->becomeCurrentPlanView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::mousePress(view.get(), Qt::RightButton, {}, QPoint(200, 150));  // view (0, 0)
    EXPECT_EQ(shell.CountCalls("PopUpBaseContextMenu"), 0);
    QTest::mousePress(view.get(), Qt::RightButton, {}, QPoint(200, 40));
    EXPECT_EQ(shell.CountCalls("PopUpBaseContextMenu"), 1);
}

// A plan view whose drags come from a list.
class ScriptedDocumentView : public QDVDocumentView {
public:
    std::unique_ptr<TrackEventSource> openTrackEvents() override { return std::move(script); }
    std::unique_ptr<ScriptedTrackEvents> script = std::make_unique<ScriptedTrackEvents>();
};

TEST_F(DocumentViewTest, PanningAndAutoScrollingMoveTheScrollArea)
{
    QScrollArea area;
    area.resize(220, 220);
    auto* scripted = new ScriptedDocumentView;
    scripted->setDocumentModel(doc);
    scripted->setFrameSize(QSizeF(1000, 1000));
    scripted->setBoundsOrigin(QPointF(-500, -500));
    area.setWidget(scripted);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QScrollBar* h = area.horizontalScrollBar();
    QScrollBar* v = area.verticalScrollBar();
    h->setValue(400);
    v->setValue(400);

    // The plan follows the hand; each drag is measured from where the
    // pointer lies in the scrolled plan.
    scripted->script->Add(TrackEventKind::kMouseDragged, 30, 20)
        .Add(TrackEventKind::kMouseDragged, 5, 0)
        .Add(TrackEventKind::kMouseUp, 5, 0);
    scripted->panView(POINT{0, 0});
    EXPECT_EQ(h->value(), 365);
    EXPECT_EQ(v->value(), 380);

    const QRectF visible = scripted->visibleRect();
    scripted->autoScrollToPoint(POINT{static_cast<int32_t>(visible.left()) - 40, 0});
    EXPECT_EQ(h->value(), 355);
    EXPECT_EQ(v->value(), 380);
    gCurTool = 205;  // the view point tool drags without scrolling
    scripted->autoScrollToPoint(POINT{static_cast<int32_t>(visible.left()) - 40, 0});
    EXPECT_EQ(h->value(), 355);
}

TEST_F(DocumentViewTest, TheFrozenBackdropHidesTheMarkerUntilReset)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->initializeDynamicViewPointSystem();
    EXPECT_TRUE(view->drawsViewPointDynamically());
    EXPECT_FALSE(view->shouldDrawViewPoint());
    EXPECT_FALSE(view->grab().isNull());
    view->resetDynamicViewPointSystem();
    EXPECT_FALSE(view->drawsViewPointDynamically());
    EXPECT_TRUE(view->shouldDrawViewPoint());
}


}  // namespace
