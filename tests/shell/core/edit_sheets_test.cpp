// The object edit sheets on a document in its window: opened by their menu
// actions or handler methods, applied only on OK.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/document.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMainWindow>
#include <QPushButton>
#include <QTextEdit>

#include <QPointer>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives each object edit sheet against a new document in its window and checks what the engine's
// model holds afterwards. A test puts objects on the current layer, opens a sheet through a menu
// action, a handler call or the sheet's own factory function, fills its fields and closes it with
// the OK or Cancel tag. The result is read back from the objects, the engine globals and the undo
// state. A closed sheet is destroyed before the test goes on, so a sheet pointer is good only
// until dismissal and must be fetched again for the next round.
class EditSheetsTest : public HostTest {
protected:
    // The base fixture goes first because the document comes from its `documents`. A fatal failure
    // in here keeps googletest from running the test body, which is why the tests use these
    // pointers without checking them.
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        settings->unitSystem = 3;
        // The tension is an engine global that carries over from one sheet to the next, so it is
        // given a known value for every test; the curve tension test expects to read this 8.
        gTension = 8;
    }

    // For sheets opened by a menu action or handler, which do not hand the sheet to the test. The
    // caller names the expected type and checks for null before using the result.
    template <class Sheet>
    Sheet* openSheet() const
    {
        return LastSheetOn<Sheet>(controller->window());
    }

    // Closes the sheet as the button with this tag would, then runs the pending deferred deletes.
    // Those normally wait for the event loop, which these tests don't return to, so without the
    // flush the closed sheet would still exist when the next one is opened. The pointer passed in
    // must not be used afterwards.
    static void dismiss(SheetController* sheet, int tag = SheetController::kOKTag)
    {
        sheet->dismissSheet(tag);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The undo ring's present slot: unchanged when nothing was stored.
    int32_t undoSlot() const { return model->itsCurrentUndo; }

    // Recomputes the bounds before reading them, since the stored ones may date from before an
    // edit. The result is a copy, so a test can keep it and compare it after a later edit.
    static Float3DRect Bounds(Objex* o)
    {
        UpdateObjectBounds(o);
        return o->bounds3D;
    }

    QDVDocument* document = nullptr;
    // This and the two pointers below are reached through the document and are not released here.
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
};

TEST_F(EditSheetsTest, MoveObjectsFromTheMenuMovesByTypedLengthsAndIgnoresZeroMoves)
{
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    // Puts a known name at the top of the undo history. A sheet that rightly changes nothing must
    // leave "Rectangle" there, while a real move replaces it with "Move".
    StoreUndo("Rectangle");
    ASSERT_TRUE(SendActionToFirstResponder("moveObjects:", 0));
    auto* sheet = openSheet<MoveObjectsController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    dismiss(sheet);  // 0 and 0
    const int32_t slot = undoSlot();
    EXPECT_EQ(UndoActionName(), "Rectangle");

    // Polar with no distance moves nothing either.
    sheet = MoveObjectsController::newMoveObjectsPanelForParent(controller->window());
    // Switching to polar relabels the same two fields, so the first is now read as an angle and
    // the second as a distance. Only the angle is filled in below.
    sheet->coordinateSysMatrix()->button(1)->click();
    EXPECT_EQ(sheet->horizDistLabel()->text(), "Angle:");
    EXPECT_EQ(sheet->vertDistLabel()->text(), "Distance:");
    sheet->horizDistText()->setText("45");
    dismiss(sheet);
    EXPECT_EQ(undoSlot(), slot);
    EXPECT_FLOAT_EQ(box->firstPoint->position.x, 0.0f);

    // Cancel applies nothing.
    sheet = MoveObjectsController::newMoveObjectsPanelForParent(controller->window());
    sheet->horizDistText()->setText("1'");
    dismiss(sheet, SheetController::kCancelTag);
    EXPECT_FLOAT_EQ(box->firstPoint->position.x, 0.0f);

    // 1' right and 1' up: 24 plan units at the new plan's scale, up is -z.
    sheet = MoveObjectsController::newMoveObjectsPanelForParent(controller->window());
    sheet->horizDistText()->setText("1'");
    sheet->vertDistText()->setText("1'");
    // Presses the real button instead of calling `dismiss`, so the button's connection is covered
    // too. That is why the deferred deletes have to be flushed by hand here.
    sheet->okButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FLOAT_EQ(box->firstPoint->position.x, 24.0f);
    EXPECT_FLOAT_EQ(box->firstPoint->position.z, -24.0f);
    EXPECT_FLOAT_EQ(box->firstPoint->position.y, 0.0f);
    EXPECT_EQ(UndoActionName(), "Move");

    // Polar: 1' at 90 degrees goes up the plan.
    sheet = MoveObjectsController::newMoveObjectsPanelForParent(controller->window());
    sheet->coordinateSysMatrix()->button(1)->click();
    sheet->horizDistText()->setText("90");
    sheet->vertDistText()->setText("1'");
    // The box starts at (24, -24) from the move before. A distance of 24 at 90 degrees leaves x
    // alone and takes z to -48; the comparison has a tolerance because the sine and cosine are not
    // exact in floating point.
    dismiss(sheet);
    EXPECT_NEAR(box->firstPoint->position.x, 24.0f, 1e-3);
    EXPECT_NEAR(box->firstPoint->position.z, -48.0f, 1e-3);
}

TEST_F(EditSheetsTest, MoveEntirePlanMovesUnselectedObjectsToo)
{
    // The last argument leaves the box unselected, so a move that went by the selection would not
    // touch it.
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, false);
    ASSERT_TRUE(SendActionToFirstResponder("movePlan:", 0));
    auto* sheet = openSheet<MovePlanController>();
    ASSERT_NE(sheet, nullptr);
    sheet->horizDistText()->setText("1'");
    dismiss(sheet);
    EXPECT_FLOAT_EQ(box->firstPoint->position.x, 24.0f);
    EXPECT_EQ(UndoActionName(), "Move Entire Plan");
}

TEST_F(EditSheetsTest, RotateEntirePlanTurnsAboutTheOriginOrTheSelectionsCentre)
{
    Objex* box = AddRectangle(model->itsCurLayer, 100, 0, 50, false);
    ASSERT_TRUE(SendActionToFirstResponder("rotatePlan:", 0));
    auto* sheet = openSheet<RotatePlanController>();
    ASSERT_NE(sheet, nullptr);
    sheet->angleText()->setText("90");
    dismiss(sheet);
    // Only the size of each coordinate is compared, so the test accepts a quarter turn in either
    // direction: the centre may land at plus or minus 25 and plus or minus 125.
    Float3DRect b = Bounds(box);
    // The centre (125, 25) turned a quarter about the origin.
    EXPECT_NEAR(std::fabs((b.floatLeft + b.floatRight) / 2), 25.0f, 0.01f);
    EXPECT_NEAR(std::fabs((b.floatBack + b.floatFront) / 2), 125.0f, 0.01f);
    EXPECT_EQ(UndoActionName(), "Rotate Entire Plan");

    // With something selected the plan turns about the selection's centre instead. The centre is
    // noted before the turn and must stay put; a 45 degree turn about the origin would carry it
    // well away.
    SelectObj(box, kSelect, 0);
    const float cx = (b.floatLeft + b.floatRight) / 2;
    const float cz = (b.floatBack + b.floatFront) / 2;
    sheet = RotatePlanController::newRotatePlanPanelForParent(controller->window());
    sheet->angleText()->setText("45");
    dismiss(sheet);
    b = Bounds(box);
    EXPECT_NEAR((b.floatLeft + b.floatRight) / 2, cx, 0.01f);
    EXPECT_NEAR((b.floatBack + b.floatFront) / 2, cz, 0.01f);
}

// Covers the unit switch, which rewrites the typed angle in the other unit, then a zero angle,
// which must store no undo step, and last a turn typed in radians.
TEST_F(EditSheetsTest, RotateObjectsConvertsTheUnitAndIgnoresZero)
{
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    StoreUndo("Rectangle");
    ASSERT_TRUE(SendActionToFirstResponder("rotateObjects:", 0));
    auto* sheet = openSheet<RotateObjectsController>();
    ASSERT_NE(sheet, nullptr);
    sheet->angleText()->setText("90");
    sheet->angleUnitSysMatrix()->button(1)->click();
    EXPECT_EQ(sheet->angleText()->text(), "1.57");
    // The field shows 1.57, which by itself is only about 89.95 degrees. Getting 90 back therefore
    // needs rounding or an angle kept apart from the displayed text. The last character is cut off
    // before comparing.
    sheet->angleUnitSysMatrix()->button(0)->click();
    EXPECT_EQ(sheet->angleText()->text().chopped(1), "90");  // and the degree mark
    sheet->angleText()->setText("0");
    dismiss(sheet);
    EXPECT_EQ(UndoActionName(), "Rectangle");

    sheet = RotateObjectsController::newRotateObjectsPanelForParent(controller->window());
    // The unit is chosen before the angle is typed, because the switch converts whatever the field
    // holds at that moment.
    sheet->angleUnitSysMatrix()->button(1)->click();
    sheet->angleText()->setText("3.14159265");
    dismiss(sheet);
    // Half a turn about its own centre (25, 25).
    EXPECT_NEAR(box->firstPoint->position.x, 50.0f, 0.01f);
    EXPECT_NEAR(box->firstPoint->position.z, 50.0f, 0.01f);
    EXPECT_EQ(UndoActionName(), "Rotate");
}

TEST_F(EditSheetsTest, ElevationSetsTheSelectionsBaseAndWallsCannotFloat)
{
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    ASSERT_TRUE(SendActionToFirstResponder("setObjectElevation:", 0));
    auto* sheet = openSheet<ObjectElevationController>();
    ASSERT_NE(sheet, nullptr);
    sheet->elevationText()->setText("2'");
    dismiss(sheet);
    // 2' is stored as 24, so elevations count 12 to the foot, while the plan moves in these tests
    // count 24 units to the foot. The engine's dialog global must receive the same value.
    EXPECT_FLOAT_EQ(box->baseElevation, 24.0f);
    EXPECT_FLOAT_EQ(gDLOGElevation, 24.0f);
    EXPECT_EQ(UndoActionName(), "Object Elevation");

    // Leaves the wall as the only selected object, so the alert further down can only be about the
    // wall.
    SelectObj(box, kDeselect, 0);
    Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, model->itsCurLayer, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, wall), wall);
    AppendPointToObject(CreatePointAt(100, 0, 0, wall), wall);
    AppendObjectToLayer(wall, model->itsCurLayer);
    SelectObj(wall, kSelect, 0);
    Win32EventHandler::sharedEventHandler()->setObjectElevationUsingWindow(controller->window());
    sheet = openSheet<ObjectElevationController>();
    ASSERT_NE(sheet, nullptr);
    // Floating above the terrain and a typed elevation exclude each other, so ticking the box
    // disables the field. The wall refuses the setting only on OK: an alert is raised and its
    // `followsTerrain` stays off.
    sheet->floatAboveTopoButton()->setChecked(true);
    EXPECT_FALSE(sheet->elevationText()->isEnabled());
    dismiss(sheet);
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Unable to elevate some objects.");
    EXPECT_EQ(shell.alerts().back().informative,
              "Wall and cabinet objects cannot float above the topography.  The elevation of these objects will not "
              "be changed.");
    EXPECT_FALSE(wall->followsTerrain);
}

TEST_F(EditSheetsTest, CurveTensionIsClampedRememberedAndLeavesTheDocumentsOwn)
{
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    // Differs from the global 8 on purpose. The field showing 8 proves which of the two the sheet
    // reads, and the 3 still being there after OK proves that the sheet doesn't write to the
    // document.
    settings->curveTension = 3;
    Win32EventHandler::sharedEventHandler()->smoothSelected();
    auto* sheet = openSheet<CurveTensionController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tensionText()->text(), "8");
    sheet->tensionStepper()->setValue(5);
    EXPECT_EQ(sheet->tensionText()->text(), "5");
    // Typed past the upper end. OK has to clamp it to 10, and the sheet opened next must show that
    // 10 and not the 12 that was typed.
    sheet->tensionText()->setText("12");
    dismiss(sheet);
    EXPECT_EQ(gTension, 10);
    EXPECT_EQ(settings->curveTension, 3);
    EXPECT_EQ(UndoActionName(), "Smooth Objects");
    bool curved = false;
    // One point with a non-zero outgoing tangent is enough to show that the outline was curved.
    for (Poinz* p = box->firstPoint; p; p = p->next)
        curved |= p->outTangent.x != 0.0f || p->outTangent.z != 0.0f;
    EXPECT_TRUE(curved);

    Win32EventHandler::sharedEventHandler()->smoothSelected();
    sheet = openSheet<CurveTensionController>();
    EXPECT_EQ(sheet->tensionText()->text(), "10");
    // Zero tension has to straighten the outline again, so this time the tangents of every point
    // are checked.
    sheet->tensionText()->setText("0");
    dismiss(sheet);
    EXPECT_EQ(gTension, 0);
    for (Poinz* p = box->firstPoint; p; p = p->next) {
        EXPECT_FLOAT_EQ(p->outTangent.x, 0.0f);
        EXPECT_FLOAT_EQ(p->outTangent.z, 0.0f);
    }
}

TEST_F(EditSheetsTest, TextAngleFieldAndDialMapBothWays)
{
    struct Case {
        int control, text;
    };
    // Both directions follow the same rule, 90 minus the angle, wrapped into 0 to 359. A control
    // angle of 91 gives -1 and so 359; 180 gives -90 and so 270. Each pair is checked both ways.
    for (const Case c : {Case{0, 90}, Case{90, 0}, Case{91, 359}, Case{180, 270}, Case{359, 91}}) {
        EXPECT_EQ(MapControlAngleToTextAngle(c.control), c.text) << c.control;
        EXPECT_EQ(MapTextAngleToControlAngle(c.text), c.control) << c.text;
    }
    auto* sheet = TextEntryController::newTextEntrySheetForParent(controller->window());
    ASSERT_NE(sheet, nullptr);
    for (const char* typed : {"400", "-5"}) {
        // Moves the dial away from 90 first, so finding it at 90 afterwards shows that the
        // rejected text really reset it. Both 400 and -5 lie outside the range and become 0, which
        // is 90 on the dial.
        sheet->angleSlider()->setValue(10);
        sheet->angleText()->setText(typed);
        // Setting a line edit's text from code does not count as finishing an edit, so the end of
        // editing is signalled by hand.
        sheet->controlTextDidEndEditing();
        EXPECT_EQ(sheet->angleText()->text(), "0") << typed;
        EXPECT_EQ(sheet->angleSlider()->value(), 90) << typed;
    }
    sheet->angleSlider()->setValue(60);
    EXPECT_EQ(sheet->angleText()->text(), "30");
    dismiss(sheet, SheetController::kCancelTag);
}

// Alignment and angle together decide the object's type. Alignment 0 with 30 degrees gives an
// angled text that stores 30, alignment 0 with 0 degrees gives a text box, and alignment 1 gives a
// text box even with 30 typed, the angle then being stored as 0.
TEST_F(EditSheetsTest, InsertingTextMakesAnAngledTextOrATextBox)
{
    struct Case {
        int alignment;
        const char* angle;
        int16_t type;
        float stored;
    };
    gEndMouse = POINT{-30000, -30000};  // on no text
    for (const Case c : {Case{0, "30", kDynamicTextObj, 30.0f}, Case{0, "0", kStandardTextObj, 0.0f},
                         Case{1, "30", kStandardTextObj, 0.0f}}) {
        // The new text is placed at these engine coordinates, so its first point must have x =
        // 100.
        gUpX = 100.0f;
        gUpY = 0.0f;
        gUpZ = 200.0f;
        auto* sheet = TextEntryController::newTextEntrySheetForParent(controller->window());
        ASSERT_NE(sheet, nullptr);
        sheet->textView()->setPlainText("Kitchen");
        sheet->alignmentButtons()->button(c.alignment)->click();
        sheet->angleText()->setText(c.angle);
        dismiss(sheet);
        // New objects go to the end of the layer's list, and the texts of earlier cases are still
        // on it, so the last object is the one just inserted.
        Objex* text = model->itsCurLayer->firstObject;
        while (text && text->next)
            text = text->next;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->type, c.type) << c.angle;
        EXPECT_FLOAT_EQ(text->param1, c.stored);
        EXPECT_STREQ(static_cast<const char*>(text->typeData), "Kitchen");
        EXPECT_NE(text->optionValue, 0);
        EXPECT_EQ(text->planBits, settings->currentPlan);
        EXPECT_FLOAT_EQ(text->firstPoint->position.x, 100.0f);
        EXPECT_GT(text->param2, 0.0f);
        // `optionFlags` has two meanings. A text box keeps its alignment there, while an angled
        // text keeps `param2` cut to a whole number, so 12.7 would be held as 12.
        if (c.type == kStandardTextObj)
            EXPECT_EQ(text->optionFlags, c.alignment);
        else
            EXPECT_EQ(text->optionFlags, static_cast<int32_t>(text->param2));
        EXPECT_EQ(UndoActionName(), "Insert Text");
    }
}

TEST_F(EditSheetsTest, EditingATextBoxKeepsItsFrameForAShorterTextAndWidensForALonger)
{
    gUpX = 0.0f;
    gUpY = 0.0f;
    gUpZ = 0.0f;
    gEndMouse = POINT{-30000, -30000};
    auto* sheet = TextEntryController::newTextEntrySheetForParent(controller->window());
    sheet->textView()->setPlainText("Living room");
    dismiss(sheet);
    // The document was empty before, so the first object on the layer is the new text.
    Objex* text = model->itsCurLayer->firstObject;
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->type, kStandardTextObj);
    const float width = Bounds(text).floatRight - Bounds(text).floatLeft;

    // Opens the sheet by the hook that plan clicks use. The object is a text box, so the angle
    // field must be disabled.
    gPlanClickSeams.OpenTextSheet(controller->window(), text);
    sheet = openSheet<TextEntryController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->textView()->toPlainText(), "Living room");
    EXPECT_FALSE(sheet->angleText()->isEnabled());
    sheet->textView()->setPlainText("Hall");
    dismiss(sheet);
    EXPECT_STREQ(static_cast<const char*>(text->typeData), "Hall");
    // "Hall" is shorter than "Living room", yet the frame must keep the width measured before the
    // edit.
    EXPECT_FLOAT_EQ(Bounds(text).floatRight - Bounds(text).floatLeft, width);
    EXPECT_EQ(UndoActionName(), "Edit Text");
    EXPECT_FALSE(IsObjectSelected(text));

    // The menu action finds its text through this object ID and not through the selection; the
    // text was left unselected by the previous edit.
    gContextFoundObj = text->objectID;
    ASSERT_TRUE(SendActionToFirstResponder("editTextObject:", 0));
    sheet = openSheet<TextEntryController>();
    ASSERT_NE(sheet, nullptr);
    sheet->textView()->setPlainText("Living room and dining room");
    dismiss(sheet);
    EXPECT_GT(Bounds(text).floatRight - Bounds(text).floatLeft, width);

    // An emptied text changes nothing; a text deleted meanwhile neither.
    const int32_t slot = undoSlot();
    sheet = TextEntryController::newTextEntrySheetForParentObject(controller->window(), text);
    sheet->textView()->clear();
    dismiss(sheet);
    EXPECT_EQ(undoSlot(), slot);
    sheet = TextEntryController::newTextEntrySheetForParentObject(controller->window(), text);
    // The object goes away while its sheet is still open, so OK has to notice this before it
    // applies anything. The test doesn't touch `text` after this point. The unchanged slot also
    // shows that `DeleteObj` stores no undo step itself.
    DeleteObj(text);
    dismiss(sheet);
    EXPECT_EQ(undoSlot(), slot);
}

TEST_F(EditSheetsTest, ClearingTheNameRemovesItWithoutUndo)
{
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, false);
    SetObjectName(box, "Shed");
    // Tells the menu action which object to name; the box is not selected.
    gContextParentObj = box->objectID;
    StoreUndo("Rectangle");
    const int32_t slot = undoSlot();
    ASSERT_TRUE(SendActionToFirstResponder("setObjectName:", 0));
    auto* sheet = openSheet<ObjectNameController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectNameText()->text(), "Shed");
    sheet->objectNameText()->setText("Garage");
    dismiss(sheet);
    EXPECT_STREQ(box->name, "Garage");
    sheet = ObjectNameController::newObjectNameSheetForParentObject(controller->window(), box);
    sheet->objectNameText()->clear();
    dismiss(sheet);
    // Clearing removes the name altogether, leaving a null pointer and not an empty string, so
    // code that reads names must allow for null.
    EXPECT_EQ(box->name, nullptr);
    // The slot was noted before both edits, so this covers the renaming to "Garage" as well as the
    // clearing.
    EXPECT_EQ(undoSlot(), slot);
    // Without an object or without a window no sheet is made, and callers get null.
    EXPECT_EQ(ObjectNameController::newObjectNameSheetForParentObject(controller->window(), nullptr), nullptr);
    EXPECT_EQ(ObjectNameController::newObjectNameSheetForParentObject(nullptr, box), nullptr);
}

TEST_F(EditSheetsTest, APhotoWhoseFileIsMissingSaysSo)
{
    Objex* photo = AddRectangle(model->itsCurLayer, 0, 0, 50, false);
    // An ordinary rectangle is turned into a photo by changing its type; for a photo,
    // `sourceObject` holds the path of the image file as text.
    photo->type = kPhotoObj;
    photo->sourceObject = CopyText("/nonexistent/folder/view.jpg");
    auto* sheet = PhotoViewInfoController::newPhotoViewInfoSheetForParentObject(controller->window(), photo);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pathTextView()->toPlainText(), "Image not found.");
    EXPECT_EQ(sheet->imageWidthText()->text(), "n/a");
    EXPECT_EQ(sheet->imageHeightText()->text(), "n/a");
    dismiss(sheet);
}

// Checks each sheet against a table row: its object name, the child objects it must contain with
// their Qt classes, and the button group whose ids must run from 0. A new sheet is covered by
// adding a row.
TEST_F(EditSheetsTest, EverySheetIsLaidOutByItsDesignerFileWithItsNamedOutlets)
{
    Objex* box = AddRectangle(model->itsCurLayer, 0, 0, 50, false);
    QWidget* parent = controller->window();
    struct Outlet {
        const char* name;
        const char* kind;
    };
    struct Case {
        const char* nib;
        // The factories return different sheet types; wrapping them in functions that return the
        // common base lets one loop open them all.
        std::function<SheetController*()> open;
        std::vector<Outlet> outlets;
        // The matrix whose cells carry the tags 0, 1, ...
        const char* matrix;
        int cells;
    };
    const std::vector<Outlet> move = {{"horizDistText", "QLineEdit"},
                                      {"vertDistText", "QLineEdit"},
                                      {"horizDistLabel", "QLabel"},
                                      {"vertDistLabel", "QLabel"},
                                      {"coordinateSysMatrix", "QButtonGroup"}};
    const std::vector<Outlet> rotate = {{"angleText", "QLineEdit"}, {"angleUnitSysMatrix", "QButtonGroup"}};
    const Case cases[] = {
        {"MoveObjectsSheet", [&] { return MoveObjectsController::newMoveObjectsPanelForParent(parent); }, move,
         "coordinateSysMatrix", 2},
        {"MovePlanSheet", [&] { return MovePlanController::newMovePlanPanelForParent(parent); }, move,
         "coordinateSysMatrix", 2},
        {"RotateObjectsSheet", [&] { return RotateObjectsController::newRotateObjectsPanelForParent(parent); },
         rotate, "angleUnitSysMatrix", 2},
        {"RotatePlanSheet", [&] { return RotatePlanController::newRotatePlanPanelForParent(parent); }, rotate,
         "angleUnitSysMatrix", 2},
        {"ObjectElevationSheet",
         [&] { return ObjectElevationController::newObjectElevationSheetForParent(parent); },
         {{"floatAboveTopoButton", "QCheckBox"}, {"elevationText", "QLineEdit"}}, nullptr, 0},
        {"CurveTensionSheet", [&] { return CurveTensionController::newCurveTensionSheetForParent(parent); },
         {{"tensionStepper", "QSpinBox"}, {"tensionText", "QLineEdit"}}, nullptr, 0},
        {"TextEntrySheet", [&] { return TextEntryController::newTextEntrySheetForParent(parent); },
         {{"alignmentButtons", "QButtonGroup"},
          {"angleSlider", "QDial"},
          {"angleText", "QLineEdit"},
          {"textView", "QTextEdit"},
          {"fontButton", "QPushButton"}},
         "alignmentButtons", 3},
        {"PhotoViewInfoSheet",
         [&] { return PhotoViewInfoController::newPhotoViewInfoSheetForParentObject(parent, box); },
         {{"previewImageView", "QLabel"},
          {"pathTextView", "QTextEdit"},
          {"imageWidthText", "QLineEdit"},
          {"imageHeightText", "QLineEdit"}},
         nullptr, 0},
        {"ObjectNameSheet", [&] { return ObjectNameController::newObjectNameSheetForParentObject(parent, box); },
         {{"objectNameText", "QLineEdit"}}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nib);
        // This pointer turns null when the sheet is destroyed, which the last check of the loop
        // relies on. A raw pointer could not show it.
        QPointer<SheetController> sheet = c.open();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->objectName(), c.nib);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_NE(sheet->layout(), nullptr);
        EXPECT_FALSE(sheet->windowTitle().isEmpty());
        for (const Outlet& outlet : c.outlets) {
            // Searched for as plain objects because button groups are not widgets. The class is
            // compared by name through `inherits`, so a subclass of the expected kind also passes.
            const auto* found = sheet->findChild<QObject*>(QString::fromLatin1(outlet.name));
            ASSERT_NE(found, nullptr) << outlet.name;
            EXPECT_TRUE(found->inherits(outlet.kind)) << outlet.name;
        }
        if (c.matrix) {
            // Used without a null check, so a row that names a matrix must also list it among its
            // outlets, where a missing one ends the test first.
            const auto* matrix = sheet->findChild<QButtonGroup*>(QString::fromLatin1(c.matrix));
            ASSERT_EQ(matrix->buttons().size(), c.cells);
            for (int tag = 0; tag < c.cells; ++tag)
                EXPECT_NE(matrix->button(tag), nullptr) << tag;
            // The first cell must be chosen when the sheet opens; with no choice made Qt would
            // report -1.
            EXPECT_EQ(matrix->checkedId(), 0);
        }
        ASSERT_NE(sheet->okButton(), nullptr);
        ASSERT_NE(sheet->cancelButton(), nullptr);
        EXPECT_TRUE(sheet->isAncestorOf(sheet->okButton()));
        // Cancelling must both close and destroy the sheet, so nothing of it is left on the window
        // when the next row opens its own.
        sheet->cancelButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull());
    }
}

}  // namespace
