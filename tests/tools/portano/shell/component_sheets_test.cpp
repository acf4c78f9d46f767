// The shell's edit sheets in the door/window tool: the preview wall follows
// what a sheet changed; the trace image scale is recorded under the tool's
// name.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/selection.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/window_controller.h"
#include "tests/tools/portano/shell/component_window_fixture.h"

#include "engine/model/globals.h"
#include "engine/model/shell_services.h"
#include "shell/core/readout_format_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QAbstractButton>
#include <QLineEdit>

namespace {

// Fills in the shell's edit sheets, ends them with OK and checks the document, the undo name and
// whether the preview wall was refitted. The refit is detected through walkEyeHeight: a test puts
// kUnset there, and a different value afterwards shows that the refit ran. Dismiss ends a sheet
// and destroys it at once, so the next one starts without it.
class ComponentSheetsTest : public ComponentWindowTest {
protected:
    static void Dismiss(SheetController* sheet)
    {
        sheet->dismissSheet(SheetController::kOKTag);
        // Objects released with deleteLater are destroyed here, without waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A value the preview wall's refit always sets again.
    static constexpr float kUnset = -12345.0f;
};

TEST_F(ComponentSheetsTest, TheWallFollowsAMoveAndASmoothingAndTensionFifteenIsTen)
{
    SelectObj(casing, kSelect, 0);
    const float left = casing->firstPoint->position.x;
    CurrentDocState()->walkEyeHeight = kUnset;
    auto* move = MoveObjectsController::newMoveObjectsPanelForParent(document->windowController()->window());
    ASSERT_NE(move, nullptr);
    move->coordinateSysMatrix()->button(0)->click();
    move->horizDistText()->setText(QStringLiteral("2"));
    move->vertDistText()->setText(QStringLiteral("0"));
    Dismiss(move);
    EXPECT_EQ(UndoActionName(), "Move");
    EXPECT_GT(casing->firstPoint->position.x, left);
    EXPECT_NE(CurrentDocState()->walkEyeHeight, kUnset);

    // Marked again, or the refit after the move would satisfy the check for the tension sheet as
    // well.
    CurrentDocState()->walkEyeHeight = kUnset;
    auto* tension = CurveTensionController::newCurveTensionSheetForParent(document->windowController()->window());
    ASSERT_NE(tension, nullptr);
    tension->tensionText()->setText(QStringLiteral("15"));
    Dismiss(tension);
    // The typed 15 is held to 10.
    EXPECT_EQ(gTension, 10);
    EXPECT_EQ(UndoActionName(), "Smooth Objects");
    EXPECT_NE(CurrentDocState()->walkEyeHeight, kUnset);

    EXPECT_STREQ(TraceImageResizeUndoName(), "Resize Floorplan Trace Image");
}

// Kept outside the test because the slot is a plain function pointer, which a capturing lambda
// cannot fill.
int sInspectorRefreshes = 0;

TEST_F(ComponentSheetsTest, MeasurementOptionsAreStoredAndRecordedWithoutRefreshingTheInspector)
{
    const ScopedGlobal<void (*)(int)> inspector(gShellServices.UpdatePropertiesState, [](int) { ++sInspectorRefreshes; });
    sInspectorRefreshes = 0;
    auto* sheet = MeasurementUnitsController::newMeasurementUnitsSheetForParent(document->windowController()->window());
    ASSERT_NE(sheet, nullptr);
    QComboBox* units = sheet->controls().unitsPopUpButton;
    // Picks an entry other than unit system 3 whatever the order: if the first entry is 3 the
    // second is taken, otherwise the first.
    const int metric = units->findData(units->itemData(0).toInt() == 3 ? units->itemData(1) : units->itemData(0));
    units->setCurrentIndex(metric);
    const int16_t chosen = static_cast<int16_t>(units->itemData(metric).toInt());
    Dismiss(sheet);
    EXPECT_EQ(CurrentDocState()->unitSystem, chosen);
    EXPECT_EQ(UndoActionName(), "Measurement Options");
    // Storing the options must not call the inspector's refresh slot.
    EXPECT_EQ(sInspectorRefreshes, 0);
}

}  // namespace
