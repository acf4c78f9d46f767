// The plan view as a widget: it is the engine's current plan view while its
// window is main, paints the plan of its own document and is redrawn by the
// shell's Refresh.

#include "shell/app/document_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"
#include "engine/plan/plan_painter.h"
#include "shell/app/shell_services.h"
#include "tests/support/engine_fixture.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScrollArea>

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
        gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
        gXViewAngle = 90.0f;
        gCosXAngle = 0.0f;
        gSinXAngle = 1.0f;
        gCosYAngle = 1.0f;
        gSinYAngle = 0.0f;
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

TEST_F(DocumentViewTest, RefreshRepaintsTheCurrentView)
{
    view->show();
    view->becomeCurrentPlanView();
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

}  // namespace
