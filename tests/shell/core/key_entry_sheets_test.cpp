// The typed-length sheets on the document window: the key-entry sheet opened
// by the key-entry tool's press, a typed length applied on OK, a length that
// is no length refused in the sheet, and the wall sheet's undo step on either
// button.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// The names given to StoreUndo, in the order of the calls. The installed lambda captures nothing,
// so it reaches the list at file scope.
std::vector<std::string> sUndoNames;

class KeyEntrySheetsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        document->windowController()->windowDidBecomeMain();
        // The settings below are written through gCurDocument, so it must be this test's document
        // first.
        ASSERT_EQ(gCurDocument, document->documentModel());
        gCurDocument->itsDocState->zoom = 1.0f;
        // Lengths typed in inches, one world unit an inch.
        gCurDocument->itsDocState->unitSystem = 3;
        gCurDocument->itsDocState->worldUnitCode = 1;
        sUndoNames.clear();
        StoreUndo.Install([](const char* name) {
            sUndoNames.emplace_back(name);
            return 1;
        });
        // These globals outlast a sheet and a test, so each test starts them from the same values.
        sLength = 0.0f;
        sDirection = 1;
        sKeyEntryLinked = 0;
    }
    void TearDown() override
    {
        // StoreUndo is put back before the base fixture takes the documents down, so nothing done
        // there is added to the list.
        StoreUndo.Restore();
        HostTest::TearDown();
    }

    QMainWindow* PlanWindow() const { return document->windowController()->window(); }

    template <typename Widget>
    Widget* Child(QDialog* sheet, const char* name) const
    {
        return sheet ? sheet->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }

    QDialog* Sheet(const char* name) const
    {
        // A dismissed sheet can still be a child of the window under the same name, so hidden ones
        // are passed over. The wall test relies on this when it opens its second sheet.
        for (QDialog* dialog : PlanWindow()->findChildren<QDialog*>(QString::fromLatin1(name))) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // A field text of the plan length.
    static QString Typed(float planUnits)
    {
        // One world unit is one inch here, so dividing by the plan units in a world unit gives the
        // inches to type: at 2 plan units an inch, a plan length of 80 would be typed as 40".
        const float perWorld = ConvertWorldToScreen(1.0f, gCurDocument->itsDocState, false);
        return QString::number(planUnits / perWorld) + "\"";
    }

    static float SegmentLength(const Objex* object)
    {
        // Measures the first segment alone, from the first point to its successor, and leaves the
        // height out. The object needs at least two points.
        const Poinz* a = object->firstPoint;
        return GetLineLength(a->position.x, a->position.z, a->next->position.x, a->next->position.z);
    }

    QDVDocument* document = nullptr;
};

TEST_F(KeyEntrySheetsTest, TheKeyEntryToolOpensItsSheetOnThePlanWindowAndOKResizes)
{
    Objex* rect = AddRectangle(gCurDocument->itsCurLayer, 100.0f, 100.0f, 100.0f);
    gCurTool = kKeyEntryTool;
    // The press is staged by filling in the click record by hand: the segment from (100, 100) to
    // (200, 100) is hit, and the press at (150, 100) is its middle.
    gClickInfo = ClickInfo{};
    gClickInfo.hit = 1;
    gClickInfo.segmentHit = 1;
    gClickInfo.hitObject = rect;
    gClickInfo.hitPoint = rect->firstPoint;
    gClickInfo.segmentEnd = rect->firstPoint->next;
    gPlanClickSeams.TrackKeyEntry(POINT{150, 100});
    // A press that went to the recorder would be counted, so zero means that the shell's own
    // handler took it.
    EXPECT_EQ(shell.CountCalls("TrackKeyEntry"), 0);

    QDialog* sheet = Sheet("KeyEntrySheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), PlanWindow());
    QLineEdit* length = Child<QLineEdit>(sheet, "lengthText");
    ASSERT_NE(length, nullptr);
    // The sheet starts from the length of the segment that was hit.
    EXPECT_FLOAT_EQ(sLength, 100.0f);

    // Not a length: the sheet says so and stays.
    length->setText("abc");
    Child<QPushButton>(sheet, "okButton")->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(Child<QLabel>(sheet, "messageText")->isVisibleTo(sheet));
    EXPECT_FLOAT_EQ(SegmentLength(rect), 100.0f);
    // A refused length must not leave an undo step for a change that did not happen.
    EXPECT_TRUE(sUndoNames.empty());

    length->setText(Typed(80.0f));
    Child<QPushButton>(sheet, "okButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_NEAR(SegmentLength(rect), 80.0f, 0.01f);
    // The 20 units taken off are shared between the ends: the first point moves by 10, from x 100
    // to x 110.
    EXPECT_NEAR(rect->firstPoint->position.x, 110.0f, 0.01f);
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Resize Segment"});
    EXPECT_NEAR(sLength, 80.0f, 0.01f);
    // The mouse must not stay captured after a press that ended in a sheet.
    EXPECT_EQ(gMouseCaptured, 0);
}

TEST_F(KeyEntrySheetsTest, TheWallSheetRecordsTheDrawingOnEitherButton)
{
    Objex* wall = AddRectangle(gCurDocument->itsCurLayer, 0.0f, 0.0f, 120.0f);
    wall->type = kWallObj;
    // Turning the closed rectangle into an open wall leaves its four points in place, so the first
    // segment is still 120 long.
    wall->closed = 0;
    gCurTool = kExteriorWallEntryTool;
    gShellServices.BeginWallKeyEntrySheet(wall->firstPoint, wall->firstPoint->next, wall);
    EXPECT_EQ(shell.CountCalls("BeginWallKeyEntrySheet"), 0);
    QDialog* sheet = Sheet("WallKeyEntrySheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    Child<QPushButton>(sheet, "cancelButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FLOAT_EQ(SegmentLength(wall), 120.0f);
    // Cancel leaves the length alone, yet the undo step is stored, because it records the drawing
    // of the wall and not the typed length. Its name follows the current tool.
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Exterior Wall Tool"});

    gCurTool = kInteriorWallEntryTool;
    gShellServices.BeginWallKeyEntrySheet(wall->firstPoint, wall->firstPoint->next, wall);
    sheet = Sheet("WallKeyEntrySheet");
    ASSERT_NE(sheet, nullptr);
    Child<QLineEdit>(sheet, "lengthText")->setText(Typed(144.0f));
    Child<QPushButton>(sheet, "okButton")->click();
    EXPECT_NEAR(SegmentLength(wall), 144.0f, 0.01f);
    // The list still holds the step from the first sheet, so the last entry is the one to compare.
    EXPECT_EQ(sUndoNames.back(), "Interior Wall Tool");
}

}  // namespace
