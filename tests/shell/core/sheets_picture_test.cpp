// In the document window: Move Objects by X 1' shifts a wall's outline right
// by 24 plan units at the window's zoom, and a red Floor plan colour
// accepted in the preferences turns the outline red. The pictures are kept
// in shell_pictures/ under the build's test folder.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/preferences_window.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>

#include <bit>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

namespace {

// The error_code overload reports a failure in ec instead of throwing, so a path comes back
// whether or not the folder could be made.
std::string PicturePath(const char* name)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "shell_pictures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

// The leftmost pixel of the colour near the plan's origin, the middle of the
// view (x INT_MAX when there is none).
QPoint LeftmostPixelOf(const QImage& image, QRgb colour)
{
    // INT_MAX doubles as the "not found" answer and as the first bound of the x loop below.
    QPoint left(INT_MAX, 0);
    // Limits the search to 400 by 80 pixels, so the same colour elsewhere in the view is not
    // picked up. For a 1000 by 600 image that is x from 300 and y from 260 to 339.
    const QRect around(image.width() / 2 - 200, image.height() / 2 - 40, 400, 80);
    for (int y = std::max(around.top(), 0); y <= std::min(around.bottom(), image.height() - 1); ++y) {
        // Reading a row as QRgb needs a 32-bit format, which grab() below provides.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The best x so far bounds the following rows, so a row counts just when it reaches
        // further left; of two rows that tie, the upper one is kept.
        for (int x = std::max(around.left(), 0); x < std::min({left.x(), around.right(), image.width()}); ++x) {
            // The mask drops the alpha byte, which may differ between a colour and a pixel.
            if ((line[x] & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                left = QPoint(x, y);
                break;
            }
        }
    }
    return left;
}

// Takes the pictures the test compares and clears away the preferences window it opens.
class SheetsPictureTest : public HostTest {
protected:
    void TearDown() override
    {
        // Deleting null does nothing, so a test that stopped before opening the preferences passes
        // through here too.
        delete PreferencesController::existingPreferencesController();
        HostTest::TearDown();
    }

    // Pending events run first, so that queued changes reach the view before it is drawn. The
    // fixed format lets two pictures be compared pixel by pixel.
    QImage grab(QDVDocumentView* view) const
    {
        QApplication::processEvents();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(SheetsPictureTest, MovedWallShiftsByTheZoomedLengthAndTakesTheAcceptedColour)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    QDVWindowController* controller = document->windowController();
    controller->showWindow();
    controller->windowDidBecomeMain();
    DocumentModel* model = document->documentModel();
    DocState* settings = model->itsDocState;
    settings->unitSystem = 3;
    // Grid lines would add pixels to the pictures searched below, and snapping could shift the
    // dragged points.
    settings->showGrid = 0;
    settings->snapToGrid = 0;
    QDVDocumentView* view = controller->docView();

    // An interior wall dragged across the plan's middle.
    gCurTool = kInteriorWallTool;
    const POINT press{-100, 0};
    gClickInfo = ClickInfo{};
    gClickInfo.mousePoint = press;
    // The drag is played by hand in the order begin, keep, end, finish. previous trails one step
    // behind point, so the first KeepTracking gets (-40, 0) with (-100, 0), and EndTracking gets
    // (100, 0) for both.
    BeginTracking(press);
    POINT previous = press;
    for (const POINT point : {POINT{-40, 0}, POINT{40, 0}, POINT{100, 0}}) {
        KeepTracking(point, previous, press);
        previous = point;
    }
    EndTracking(previous, previous, press);
    FinishTrackingRun();
    Objex* wall = model->itsCurLayer->firstObject;
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->type, kWallObj);
    ASSERT_EQ(wall->planBits, 2);  // the Floor plan
    // The move works on the selection, so the wall has to be selected before the sheet is
    // accepted.
    SelectObj(wall, kSelect, 0);
    RGBColor planColor;
    GetObjectPlanColor(wall, &planColor);
    // The colour to search for is read from the wall itself, so the test does not depend on a
    // particular default. It must not be red already, or the last checks would prove nothing.
    const QRgb outline = PlanColorFromRGB(planColor).rgb();
    ASSERT_NE(outline & 0xFFFFFF, 0xFF0000u);

    const QImage before = grab(view);
    const int leftBefore = LeftmostPixelOf(before, outline).x();
    ASSERT_NE(leftBefore, INT_MAX);

    auto* sheet = MoveObjectsController::newMoveObjectsPanelForParent(controller->window());
    ASSERT_NE(sheet, nullptr);
    sheet->horizDistText()->setText("1'");
    sheet->dismissSheet(SheetController::kOKTag);
    // Carries out pending deleteLater calls at once, so sheet must not be used past this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pictures from here on show the wall unselected.
    SelectObj(wall, kDeselect, 0);
    const QImage moved = grab(view);
    moved.copy(moved.width() / 2 - 200, moved.height() / 2 - 100, 400, 200)
        .save(QString::fromStdString(PicturePath("moved_wall.png")));
    const QPoint end = LeftmostPixelOf(moved, outline);
    ASSERT_NE(end.x(), INT_MAX);
    // One foot is 24 plan units, so at a zoom of 0.5 the edge moves 12 pixels. The tolerance of
    // one pixel absorbs rounding.
    EXPECT_NEAR(end.x() - leftBefore, 24.0 * settings->zoom, 1.0);

    app->showPreferenceWindow();
    PreferencesController* prefs = PreferencesController::existingPreferencesController();
    ASSERT_NE(prefs, nullptr);
    // The colour well's index is the number of the wall's lowest plan bit: planBits 2 is binary
    // 10, which gives wells[1]. The cast is needed because std::countr_zero takes unsigned types
    // alone.
    prefs->wells[std::countr_zero(static_cast<uint32_t>(wall->planBits))]->setColor(QColor(255, 0, 0));
    prefs->dismissWindow(1);
    const QImage red = grab(view);
    red.copy(red.width() / 2 - 200, red.height() / 2 - 100, 400, 200)
        .save(QString::fromStdString(PicturePath("red_floor_plan.png")));
    // The colour change moves nothing, so the edge pixel found in the previous picture must now be
    // red, and the old colour must be gone from the searched area.
    EXPECT_EQ(red.pixel(end) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(LeftmostPixelOf(red, outline).x(), INT_MAX);
}

}  // namespace
