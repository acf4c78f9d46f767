// The window and door panes on walls made in code: what a fill shows, the
// field limits, the style rules, and that each wall is fitted again once.

#include "tests/shell/inspectors/openings_fixture.h"

#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "engine/openings3d/custom_openings.h"
#include "engine/tracking/tracking_context.h"
#include "shell/inspectors/opening_panes.h"
#include "shell/inspectors/opening_styles.h"
#include "tools/portano/replacements.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the fits of each wall on the way to the real fit.
std::vector<Objex*> gFittedWalls;
// The fit that CountingFit passes on to. It must hold the hook's own function before CountingFit
// is put in the hook, since the call goes through it with no null check.
int (*gRealFit)(Objex*) = nullptr;
// Notes the wall, then runs the real fit and hands back its result, so the openings are still
// placed while the calls are counted. A wall fitted twice appears twice in the list, in the order
// of the calls.
int CountingFit(Objex* wall)
{
    gFittedWalls.push_back(wall);
    return gRealFit(wall);
}

// The codes each row shows: both codes of a pair on one row, the rectangle
// by its dividers, anything unknown on row 0.
TEST(OpeningStyles, RowsOfTheCodes)
{
    // One style code with its divider counts, and the table row expected for them.
    struct Case {
        int16_t style, vertical, horizontal;
        int row;
    };
    // Style 600 is on row 0 only with exactly 0 vertical and 1 horizontal divider; both 1 by 0 and
    // 0 by 0 put it on row 1. The pair 609 and 610 shares row 3. The codes 599 and 627 lie just
    // outside the range and give row 0, and for 627 even dividers of 3 by 3 do not move it to row
    // 1.
    for (const Case& c : {Case{600, 0, 1, 0}, Case{600, 1, 0, 1}, Case{600, 0, 0, 1}, Case{609, 0, 1, 3},
                          Case{610, 0, 1, 3}, Case{625, 0, 1, 7}, Case{626, 0, 1, 19}, Case{599, 0, 1, 0},
                          Case{627, 3, 3, 0}})
        EXPECT_EQ(WindowRowOfStyle(c.style, c.vertical, c.horizontal), c.row) << c.style;
    // Row to style and back must return the same row. The code alone cannot tell row 1 from row 0,
    // as 600 stands on both, so row 1 is asked with dividers 2 by 2 and the others with the plain
    // 0 by 1.
    for (int row = 0; row < kWindowStyleRows; ++row) {
        const int16_t style = WindowStyleOfRow(row);
        EXPECT_EQ(WindowRowOfStyle(style, row == 1 ? 2 : 0, row == 1 ? 2 : 1), row) << row;
    }
    // Starts true, so the false expected below can only come from the call. Row -1 gives style 0
    // together with that false.
    bool found = true;
    EXPECT_EQ(WindowStyleOfRow(-1, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(DoorRowOfStyle(499), 0);
    EXPECT_EQ(DoorRowOfStyle(512), kCustomDoorRow);
    EXPECT_EQ(SkylightRowOfStyle(806), kCustomSkylightRow);
    EXPECT_EQ(SkylightRowOfStyle(803), 0);
    SkylightStyleOfRow(4, &found);
    EXPECT_FALSE(found);
}

// Sets window defaults that differ from what Opening() gives a window: elevation 36 against 30,
// casing 3 against 3.5, height 40 against 48. A value read from the pane therefore tells whether
// it came from the document or from the window.
class WindowPaneTest : public OpeningsTest {
protected:
    // The base runs first, so that these defaults are written over whatever it prepares and are in
    // place before a test first fills the pane.
    void SetUp() override
    {
        OpeningsTest::SetUp();
        settings->windowWidth = 30.0f;
        settings->windowHeight = 40.0f;
        settings->windowElevation = 36.0f;
        settings->windowCasingWidth = 3.0f;
        settings->windowStyle = kRectangularWindowStyle;
        // x counts the vertical dividers and y the horizontal ones; 0 and 1 together are the plain
        // window.
        settings->windowDivisions = {0, 1};
    }
    // Refills the panel before returning the pane. A test that writes to a record or adds an
    // opening must call this again, or the fields still show the earlier state. With false the
    // panel is filled as for no selection, from the current tool.
    WindowInspectorController* pane(bool selection = true)
    {
        return Shown<WindowInspectorController>(PaneClass::kWindow, selection);
    }
};

TEST_F(WindowPaneTest, OneWindowShowsItsValuesAndASecondBlanksWhatDiffers)
{
    Objex* wall = LongWall();
    // The width of 36 is not the default of 30, so the checks below prove that the fields are
    // filled from the selected window.
    Objex* first = Opening(wall, kWindowObj, 601, 36.0f, 100.0f);
    WindowInspectorController* p = pane();
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    EXPECT_NEAR(Value(p->windowWidthText), 36.0f, 0.001f);
    EXPECT_NEAR(Value(p->windowElevationText), 30.0f, 0.001f);
    EXPECT_NEAR(Value(p->windowTrimText), 3.5f, 0.001f);
    EXPECT_EQ(p->windowStyleTableView->currentRow(), 2);
    // 601 is as high as it is wide; its flips apply, its dividers do not.
    EXPECT_FALSE(p->windowHeightText->isEnabled());
    EXPECT_TRUE(p->flipHorizButton->isEnabled());
    EXPECT_FALSE(p->horDivsText->isEnabled());

    // Both windows are now selected, 36 and 40 wide, so the width goes blank. Their elevation of
    // 30 and their style agree, so the elevation text and row 2 stay.
    Opening(wall, kWindowObj, 601, 40.0f, 300.0f);
    p = pane();
    EXPECT_TRUE(p->windowWidthText->text().isEmpty());
    EXPECT_FALSE(p->windowElevationText->text().isEmpty());
    EXPECT_EQ(gWindowPropertiesStyle, 2);

    // Another style: no row, and nothing of the panel can be edited.
    Record(first).style = 622;
    // The style was written straight into the record, so the pane has to be filled again before it
    // can notice that 622 and 601 differ.
    p = pane();
    EXPECT_EQ(gWindowPropertiesStyle, -1);
    EXPECT_EQ(p->windowStyleTableView->currentRow(), -1);
    // What may be edited depends on the style row, and with row -1 the whole set is off, including
    // the elevation and trim that both windows still share.
    for (QWidget* w : std::vector<QWidget*>{p->windowWidthText, p->windowHeightText, p->windowElevationText,
                                            p->windowTrimText, p->horDivsText, p->verDivsText, p->horDivsStepper,
                                            p->verDivsStepper, p->flipHorizButton, p->flipVertButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(WindowPaneTest, TheToolShowsTheDefaultsWithoutFlips)
{
    settings->windowDivisions = {3, 2};
    // With nothing selected the tool decides which pane is shown, so it is set before the panel is
    // filled.
    gCurTool = kWindowTool;
    WindowInspectorController* p = pane(false);
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    // The defaults are kept in inches and need no conversion, so they are compared more tightly
    // than a window's own width, which is stored in plan units and converted back for display.
    EXPECT_FLOAT_EQ(Value(p->windowWidthText), 30.0f);
    EXPECT_FLOAT_EQ(Value(p->windowElevationText), 36.0f);
    // x is the vertical count.
    EXPECT_EQ(p->verDivsText->text(), "3");
    EXPECT_EQ(p->horDivsText->text(), "2");
    EXPECT_EQ(p->verDivsStepper->value(), 3);
    // The default style is still the rectangle; its divisions of 3 by 2 alone move it from the
    // plain row to the divided one.
    EXPECT_EQ(p->windowStyleTableView->currentRow(), kDividedWindowRow);
    EXPECT_FALSE(p->flipHorizButton->isVisible());
    EXPECT_FALSE(p->flipVertButton->isVisible());
}

// Each length field's limits (exclusive), and a refused entry shows the
// document's default, not the window's own value.
TEST_F(WindowPaneTest, LengthsOutsideTheirRangesAreRefused)
{
    Objex* wall = LongWall();
    Objex* window = Opening(wall, kWindowObj, kRectangularWindowStyle, 36.0f, 200.0f);
    // The refused width shows the default width, 30, not the window's 36.
    WindowInspectorController* shown = pane();
    // The entry is the lower limit itself, which is already refused because the limits are
    // exclusive.
    TypeIntoField(shown->windowWidthText, QStringLiteral("0.01"));
    EXPECT_FLOAT_EQ(Value(shown->windowWidthText), 30.0f);
    EXPECT_NEAR(Record(window).width, Plan(36.0f), 0.001f);
    // Pairs a text field of the pane with the record member it writes, through pointers to
    // members, so one loop can drive them all. The plan flag is true where the record holds plan
    // units, as width and elevation do, and false for the trim, which stays in inches.
    struct Case {
        QLineEdit* WindowInspectorController::*field;
        const char* typed;
        bool taken;
        float AttachmentRecord::*member;
        bool plan;
    };
    // The order matters, because an accepted entry becomes the new default and a later refusal
    // shows it. After -1200 is taken, the refused -1201 puts -1200 back in the field; the trim's
    // refused 0 shows the casing default of 3, since 4.25 is typed only afterwards.
    const Case cases[] = {
        {&WindowInspectorController::windowWidthText, "0.01", false, &AttachmentRecord::width, true},
        {&WindowInspectorController::windowWidthText, "10000", false, &AttachmentRecord::width, true},
        {&WindowInspectorController::windowWidthText, "24", true, &AttachmentRecord::width, true},
        {&WindowInspectorController::windowElevationText, "-1200", true, &AttachmentRecord::elevation, true},
        {&WindowInspectorController::windowElevationText, "-1201", false, &AttachmentRecord::elevation, true},
        {&WindowInspectorController::windowTrimText, "0", false, &AttachmentRecord::trimWidth, false},
        {&WindowInspectorController::windowTrimText, "4.25", true, &AttachmentRecord::trimWidth, false},
    };
    for (const Case& c : cases) {
        WindowInspectorController* p = pane();
        QLineEdit* field = p->*c.field;
        // Read before typing and later compared exactly: a refusal must leave the stored number
        // alone, not write it back after a conversion that could shift its last digits.
        const float before = Record(window).*c.member;
        TypeIntoField(field, QString::fromLatin1(c.typed));
        const float typed = std::stof(c.typed);
        SCOPED_TRACE(field->objectName().toStdString() + " " + c.typed);
        if (c.taken) {
            EXPECT_NEAR(Record(window).*c.member, c.plan ? Plan(typed) : typed, 0.001f);
            EXPECT_NEAR(Value(field), typed, 0.001f);
        } else {
            EXPECT_EQ(Record(window).*c.member, before);
            EXPECT_NE(Value(field), typed);
        }
    }
}

TEST_F(WindowPaneTest, AWidthEditFitsEachWallOnceAndRecordsOneUndoStep)
{
    Objex* one = LongWall(600.0f, 0.0f);
    Objex* two = LongWall(600.0f, 200.0f);
    Objex* a = Opening(one, kWindowObj, kRectangularWindowStyle, 30.0f, 100.0f);
    // Shares wall one with the window before it. Fitting once per window would list that wall
    // twice, which is what this arrangement is there to catch.
    Objex* b = Opening(one, kWindowObj, kRectangularWindowStyle, 30.0f, 300.0f);
    Objex* c = Opening(two, kWindowObj, kRectangularWindowStyle, 30.0f, 300.0f);
    // Not selected, but on a wall that is fitted because of its neighbour. Its width must survive
    // that fit.
    Objex* untouched = Opening(two, kWindowObj, kRectangularWindowStyle, 30.0f, 500.0f, false);
    WindowInspectorController* p = pane();
    const int32_t slot = undoSlot();
    // Saved before the hook is replaced; taken afterwards it would be CountingFit itself, which
    // would then call itself without end. The list is global, so walls noted by an earlier run are
    // cleared too.
    gRealFit = gConstructionHooks.UpdateAllWallAttachments;
    gFittedWalls.clear();
    {
        // The counting hook lasts for this block only, so just the fits caused by the one edit are
        // recorded.
        const ScopedGlobal<int (*)(Objex*)> counting(gConstructionHooks.UpdateAllWallAttachments, &CountingFit);
        TypeIntoField(p->windowWidthText, QStringLiteral("42"));
    }
    // Comparing whole lists checks the count and the order at once: three windows changed, yet the
    // list is one, two and not one, one, two.
    EXPECT_EQ(gFittedWalls, (std::vector<Objex*>{one, two}));
    for (Objex* w : {a, b, c})
        EXPECT_NEAR(Record(w).width, Plan(42.0f), 0.001f);
    EXPECT_NEAR(Record(untouched).width, Plan(30.0f), 0.001f);
    // The edit also becomes the document's default, kept in inches while the records hold plan
    // units.
    EXPECT_FLOAT_EQ(settings->windowWidth, 42.0f);
    EXPECT_EQ(UndoActionName(), "Window Width");
    EXPECT_EQ(model->itsCurrentUndo, slot + 1);

    // The same width again changes nothing and records nothing.
    p = pane();
    // The slot must still be one past the start. An equal entry that recorded an undo step would
    // leave the user a step that undoes nothing.
    TypeIntoField(p->windowWidthText, QStringLiteral("42"));
    EXPECT_EQ(model->itsCurrentUndo, slot + 1);
}

// Divider counts are whole numbers a frame can hold, on plain windows only.
TEST_F(WindowPaneTest, DividerCountsGoToPlainWindowsAndBadCountsAreRefused)
{
    Objex* wall = LongWall();
    Objex* plain = Opening(wall, kWindowObj, kRectangularWindowStyle, 30.0f, 100.0f);
    Objex* arched = Opening(wall, kWindowObj, 601, 30.0f, 300.0f);
    WindowInspectorController* p = pane();
    // The mixed selection left the fields off; the rule alone is asked here.
    p->verDivsText->setEnabled(true);
    // One entry reaches four places: the plain window, the default, the stepper and the undo name.
    // The arched window is selected as well but keeps its 0.
    TypeIntoField(p->verDivsText, QStringLiteral("3"));
    EXPECT_EQ(Record(plain).verticalDividers, 3);
    EXPECT_EQ(Record(arched).verticalDividers, 0);
    EXPECT_EQ(settings->windowDivisions.x, 3);
    EXPECT_EQ(p->verDivsStepper->value(), 3);
    EXPECT_EQ(UndoActionName(), "Vertical Window Dividers");

    // A negative count, one beyond the 32767 an int16_t can hold, a fraction, two values that
    // parse as floats without being finite, and text that is no number.
    for (const char* typed : {"-1", "70000", "2.5", "nan", "inf", "abc"}) {
        // Switched on again for each entry, so a round does not depend on the state in which the
        // previous one left the field.
        p->horDivsText->setEnabled(true);
        TypeIntoField(p->horDivsText, QString::fromLatin1(typed));
        EXPECT_EQ(Record(plain).horizontalDividers, 1) << typed;
        EXPECT_EQ(settings->windowDivisions.y, 1) << typed;
        EXPECT_EQ(p->horDivsText->text(), "1") << typed;
    }

    p = pane();
    p->horDivsStepper->setEnabled(true);
    // A spin box signals only when its value changes, so 4 is used against the 1 shown. The
    // stepper's change has to reach the window, the text beside it and the default, just as typing
    // does.
    p->horDivsStepper->setValue(4);
    EXPECT_EQ(Record(plain).horizontalDividers, 4);
    EXPECT_EQ(p->horDivsText->text(), "4");
    EXPECT_EQ(settings->windowDivisions.y, 4);
}

TEST_F(WindowPaneTest, StyleRowsSetDividersAndHeights)
{
    Objex* wall = LongWall();
    Objex* plain = Opening(wall, kWindowObj, kRectangularWindowStyle, 30.0f, 100.0f);
    Objex* divided = Opening(wall, kWindowObj, kRectangularWindowStyle, 30.0f, 300.0f);
    // This window is divided before the click, which lets the test tell windows that need dividers
    // from those that already have some.
    Record(divided).verticalDividers = 3;
    Record(divided).horizontalDividers = 1;
    WindowInspectorController* p = pane();
    // The divided row gives 2 by 2 only to a window that is still plain. The one with 3 by 1 keeps
    // its own counts, since it is on that row already. The default was plain too, so it also
    // becomes 2 by 2.
    ClickRow(p->windowStyleTableView, kDividedWindowRow);
    EXPECT_EQ(Record(plain).verticalDividers, 2);
    EXPECT_EQ(Record(plain).horizontalDividers, 2);
    EXPECT_EQ(Record(divided).verticalDividers, 3);
    EXPECT_EQ(Record(divided).horizontalDividers, 1);
    EXPECT_EQ(UndoActionName(), "Window Style");
    EXPECT_EQ(settings->windowDivisions.x, 2);
    EXPECT_EQ(settings->windowDivisions.y, 2);

    p = pane();
    // Here existing dividers are not kept: both 2 by 2 and 3 by 1 go back to 0 by 1, the only
    // counts that show as the plain row.
    ClickRow(p->windowStyleTableView, kPlainWindowRow);
    for (Objex* w : {plain, divided}) {
        EXPECT_EQ(Record(w).verticalDividers, 0);
        EXPECT_EQ(Record(w).horizontalDividers, 1);
    }

    // The circle: each window as high as it is wide, the height field off.
    Record(divided).width = Plan(50.0f);
    p = pane();
    // The windows are 30 and 50 wide and both 48 high. Each height must follow its own window's
    // width, so one ends at 30 and the other at 50, rather than both taking a single value.
    ClickRow(p->windowStyleTableView, 18);
    EXPECT_EQ(Record(plain).style, 623);
    EXPECT_FLOAT_EQ(Record(plain).height, Record(plain).width);
    EXPECT_FLOAT_EQ(Record(divided).height, Plan(50.0f));
    EXPECT_FALSE(p->windowHeightText->isEnabled());
    EXPECT_FALSE(p->horDivsStepper->isEnabled());
    EXPECT_EQ(settings->windowStyle, 623);
}

// No row chosen is no style: nothing is written, neither the default nor a window.
TEST_F(WindowPaneTest, NoRowWritesNoStyle)
{
    Objex* wall = LongWall();
    Objex* window = Opening(wall, kWindowObj, 601, 30.0f, 100.0f);
    WindowInspectorController* p = pane();
    // Made different from the window's 601, so that a write in either direction, from window to
    // default or from default to window, would show.
    settings->windowStyle = 604;
    const int32_t slot = undoSlot();
    // Clearing the selection leaves the list's current row where it was, on the row of 601. A
    // handler that went by the current row would write 601 over the default of 604. The handler is
    // then called directly, so it surely runs with nothing chosen.
    p->windowStyleTableView->clearSelection();
    p->tableViewSelectionDidChange();
    EXPECT_EQ(Record(window).style, 601);
    EXPECT_EQ(settings->windowStyle, 604);
    EXPECT_EQ(undoSlot(), slot);
}

TEST_F(WindowPaneTest, FlipsToggleEverySelectedWindow)
{
    Objex* wall = LongWall();
    Objex* window = Opening(wall, kWindowObj, 604, 30.0f, 100.0f);
    WindowInspectorController* p = pane();
    // The click goes to the top-level window at the button's mapped position, so Qt has to find
    // the button there. It would fail for a hidden or covered button, which a direct call of the
    // handler would not reveal.
    QWidget* top = inspector->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      p->flipHorizButton->mapTo(top, p->flipHorizButton->rect().center()));
    EXPECT_EQ(Record(window).flipped, 1);
    EXPECT_EQ(UndoActionName(), "Flip Window Horizontally");
    // The vertical flip is stored in swingCode, not in flipped. Two calls take it from 0 to 1 and
    // back, proving a toggle and not a plain set.
    p->flipVertButtonChanged();
    EXPECT_EQ(Record(window).swingCode, 1);
    p->flipVertButtonChanged();
    EXPECT_EQ(Record(window).swingCode, 0);
    EXPECT_EQ(UndoActionName(), "Flip Window Vertically");
}

// The host leaves the flips off for the custom window; the door and window
// tool flips it, through its own version of the rule.
TEST_F(WindowPaneTest, TheComponentToolFlipsCustomWindows)
{
    Objex* wall = LongWall();
    Opening(wall, kWindowObj, kCustomWindowStyle, 30.0f, 100.0f);
    WindowInspectorController* p = pane();
    EXPECT_EQ(p->windowStyleTableView->currentRow(), kCustomWindowRow);
    EXPECT_FALSE(p->flipHorizButton->isEnabled());
    {
        // Swaps the rule until the block ends. The pane must be filled again inside the block,
        // because the buttons keep the state given by the rule that was in force at the last fill.
        ScopedReplacement<bool(int16_t)> tool(WindowFlipsEnabled, &ComponentToolWindowFlipsEnabled);
        p = pane();
        EXPECT_TRUE(p->flipHorizButton->isEnabled());
        EXPECT_TRUE(p->flipVertButton->isEnabled());
    }
}

// Text that is no length in range changes neither the openings nor the
// defaults, in every length field of both panes. (A swing of -1 degree is
// a leaf turned the other way, accepted: its table is above.)
TEST_F(WindowPaneTest, BadInputChangesNothing)
{
    Objex* wall = LongWall();
    Objex* window = Opening(wall, kWindowObj, kRectangularWindowStyle, 36.0f, 100.0f);
    Objex* door = Opening(wall, kDoorObj, kHingedDoorStyle, 32.0f, 400.0f, true, 80.0f);
    // Copies, not references: they keep the values from before the typing while Record() goes on
    // giving the live ones.
    const AttachmentRecord windowBefore = Record(window);
    const AttachmentRecord doorBefore = Record(door);
    const DocState before = *settings;
    const int32_t slot = undoSlot();
    // Compares the sizes, angle and counts that the panes can edit, exactly and without tolerance,
    // and leaves out the links to the wall's points.
    const auto same = [](const AttachmentRecord& a, const AttachmentRecord& b) {
        return a.width == b.width && a.height == b.height && a.elevation == b.elevation &&
               a.trimWidth == b.trimWidth && a.swingAngle == b.swingAngle && a.swingCode == b.swingCode &&
               a.verticalDividers == b.verticalDividers && a.horizontalDividers == b.horizontalDividers;
    };
    // Selection is held on an opening's points, so each round marks the points of one opening and
    // clears the other's. The panel is then filled again, which brings up the pane for that kind.
    for (Objex* selected : {window, door}) {
        for (Objex* o : {window, door})
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->selected = o == selected ? 1 : 0;
        inspector->updatePropertiesState(true);
        QCoreApplication::processEvents();
        std::vector<QLineEdit*> fields;
        if (selected == window) {
            auto* p = static_cast<WindowInspectorController*>(inspector->pane(PaneClass::kWindow));
            fields = {p->windowWidthText, p->windowHeightText, p->windowElevationText, p->windowTrimText};
        } else {
            auto* p = static_cast<DoorInspectorController*>(inspector->pane(PaneClass::kDoor));
            fields = {p->doorWidthText, p->doorHeightText, p->doorElevationText, p->doorTrimText, p->doorSwingText};
        }
        for (QLineEdit* field : fields) {
            // NaN needs its own case: it compares false with both limits, so a check that refuses
            // only what is below or above them would let it through. 70000 is a proper number
            // beyond the range of every field here.
            for (const char* typed : {"nan", "inf", "-inf", "70000", "abc"}) {
                TypeIntoField(field, QString::fromLatin1(typed));
                SCOPED_TRACE(field->objectName().toStdString() + " " + typed);
                EXPECT_TRUE(same(Record(window), windowBefore));
                EXPECT_TRUE(same(Record(door), doorBefore));
                // A refusal has to put a value back. An empty field would look like a selection
                // with differing values.
                EXPECT_FALSE(field->text().isEmpty());
            }
            // -1 is valid for the swing and for an elevation, which may go down to -1200, so only
            // widths, heights and trims are tried with it.
            if (field->objectName() != QLatin1String("doorSwingText") &&
                field->objectName().indexOf(QLatin1String("Elevation")) < 0) {
                TypeIntoField(field, QStringLiteral("-1"));
                EXPECT_TRUE(same(Record(window), windowBefore)) << field->objectName().toStdString();
                EXPECT_TRUE(same(Record(door), doorBefore)) << field->objectName().toStdString();
            }
        }
    }
    // Refused text must not reach the defaults either, as an accepted entry is written both to the
    // openings and to the document.
    EXPECT_EQ(settings->windowWidth, before.windowWidth);
    EXPECT_EQ(settings->windowCasingWidth, before.windowCasingWidth);
    EXPECT_EQ(settings->doorWidth, before.doorWidth);
    EXPECT_EQ(settings->doorCasingWidth, before.doorCasingWidth);
    EXPECT_EQ(undoSlot(), slot);
}

// ---- the door pane ----

class DoorPaneTest : public OpeningsTest {
protected:
    // The casing default of 3 differs from the 3.5 that Opening() gives a door, while width and
    // height match the doors made in these tests.
    void SetUp() override
    {
        OpeningsTest::SetUp();
        settings->doorWidth = 32.0f;
        settings->doorHeight = 80.0f;
        settings->doorCasingWidth = 3.0f;
        settings->doorStyle = kHingedDoorStyle;
    }
    DoorInspectorController* pane(bool selection = true)
    {
        return Shown<DoorInspectorController>(PaneClass::kDoor, selection);
    }
};

// Types the angles in turn into one door, so each refused entry is checked against what the
// accepted one before it left behind.
TEST_F(DoorPaneTest, SwingAnglesGiveTheirSwingCodes)
{
    Objex* wall = LongWall();
    Objex* door = Opening(wall, kDoorObj, kHingedDoorStyle, 32.0f, 200.0f, true, 80.0f);
    struct Case {
        const char* typed;
        bool taken;
        float degrees;
        int16_t code;
    };
    // 90 and -270 are the same position on the circle and share code 4; -90 and 270 share code 0.
    // The full turn is not folded onto zero: 360 gives 0 where 0 gives 4. The refused rows repeat
    // the degrees and code of the row above, so 361 still expects 360 with code 0. Reordering the
    // table would break them.
    const Case cases[] = {{"90", true, 90, 4},   {"-90", true, -90, 0},  {"-270", true, -270, 4},
                          {"270", true, 270, 0}, {"360", true, 360, 0},  {"361", false, 360, 0},
                          {"0", true, 0, 4},     {"nan", false, 0, 4},   {"inf", false, 0, 4},
                          {"70000", false, 0, 4}, {"-1", true, -1, 0}};
    for (const Case& c : cases) {
        DoorInspectorController* p = pane();
        ASSERT_TRUE(p->doorSwingText->isEnabled());
        TypeIntoField(p->doorSwingText, QString::fromLatin1(c.typed));
        // The record keeps radians, so 90 typed is stored as about 1.5708.
        EXPECT_NEAR(Record(door).swingAngle, c.degrees * 0.017453292f, 1e-4f) << c.typed;
        EXPECT_EQ(Record(door).swingCode, c.code) << c.typed;
        // A refused angle shows the last one accepted.
        LineEditField text(p->doorSwingText);
        EXPECT_NEAR(GetFloatAngleItem(&text, false), c.degrees, 0.01f) << c.typed;
    }
    EXPECT_EQ(UndoActionName(), "Door Swing Angle");
}

TEST_F(DoorPaneTest, TrimMayBeZeroOnlyOnTheFrameRows)
{
    Objex* wall = LongWall();
    Objex* door = Opening(wall, kDoorObj, kHingedDoorStyle, 32.0f, 200.0f, true, 80.0f);
    struct Case {
        int16_t style;
        bool zeroTaken;
    };
    for (const Case& c : {Case{500, true}, Case{504, true}, Case{505, true}, Case{501, false}, Case{502, false},
                          Case{512, false}}) {
        // Style and trim are both reset before the pane is filled, so a zero accepted for one
        // style cannot pass for the result of the next.
        Record(door).style = c.style;
        Record(door).trimWidth = 3.5f;
        DoorInspectorController* p = pane();
        TypeIntoField(p->doorTrimText, QStringLiteral("0"));
        EXPECT_FLOAT_EQ(Record(door).trimWidth, c.zeroTaken ? 0.0f : 3.5f) << c.style;
    }
    // A mixed selection has no row: 0 is refused.
    Record(door).style = 500;
    // Style 500 alone would accept 0, but beside a hinged door the selection has no common row.
    // The first door still has the 3.5 of the last round above, where 512 refused the zero.
    Objex* other = Opening(wall, kDoorObj, kHingedDoorStyle, 32.0f, 450.0f, true, 80.0f);
    DoorInspectorController* p = pane();
    EXPECT_EQ(gDoorPropertiesStyle, -1);
    // Switched on by hand, so that the refusal comes from the trim rule and not from a disabled
    // field.
    p->doorTrimText->setEnabled(true);
    TypeIntoField(p->doorTrimText, QStringLiteral("0"));
    EXPECT_FLOAT_EQ(Record(door).trimWidth, 3.5f);
    EXPECT_FLOAT_EQ(Record(other).trimWidth, 3.5f);
}

TEST_F(DoorPaneTest, LengthsStopBelow10000)
{
    Objex* wall = LongWall(30000.0f);
    Objex* door = Opening(wall, kDoorObj, kHingedDoorStyle, 32.0f, 200.0f, true, 80.0f);
    DoorInspectorController* p = pane();
    TypeIntoField(p->doorHeightText, QStringLiteral("10000"));
    EXPECT_NEAR(Record(door).height, Plan(80.0f), 0.001f);
    EXPECT_FLOAT_EQ(Value(p->doorHeightText), settings->doorHeight);
    p = pane();
    TypeIntoField(p->doorHeightText, QStringLiteral("9999.99"));
    // Floats near 10000 lie about 0.001 apart, so this check allows more than the 0.001 used for
    // small sizes.
    EXPECT_NEAR(Record(door).height, Plan(9999.99f), 0.01f);
    EXPECT_FLOAT_EQ(settings->doorHeight, 9999.99f);
    EXPECT_EQ(UndoActionName(), "Door Height");
}

TEST_F(DoorPaneTest, TheToolHidesTheSwingAndTheFlipAndRowsSetTheirControls)
{
    gCurTool = kDoorTool;
    DoorInspectorController* p = pane(false);
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    EXPECT_FALSE(p->doorSwingText->isVisible());
    EXPECT_FALSE(p->doorSwingLabel->isVisible());
    EXPECT_FALSE(p->flipDoorButton->isVisible());
    EXPECT_EQ(p->doorStyleTableView->currentRow(), 3);
    EXPECT_FLOAT_EQ(Value(p->doorWidthText), 32.0f);

    // Back to the arrow, so that from here on the selected door and not the door tool decides what
    // the pane shows. The swing field hidden above must then come back.
    gCurTool = kArrowTool;
    Objex* wall = LongWall();
    Objex* door = Opening(wall, kDoorObj, kHingedDoorStyle, 32.0f, 200.0f, true, 80.0f);
    p = pane();
    EXPECT_TRUE(p->doorSwingText->isVisible());
    // The bi-fold door: no swing, a flip.
    ClickRow(p->doorStyleTableView, 9);
    EXPECT_EQ(Record(door).style, 511);
    EXPECT_EQ(settings->doorStyle, 511);
    EXPECT_FALSE(p->doorSwingText->isEnabled());
    EXPECT_TRUE(p->flipDoorButton->isEnabled());
    EXPECT_EQ(UndoActionName(), "Door Style");
    p->flipDoorButtonDidChange();
    EXPECT_EQ(Record(door).flipped, 1);
    EXPECT_EQ(UndoActionName(), "Flip Door");
}

// Every row of the three opening panes' tables shows its own picture.
TEST_F(DoorPaneTest, EveryStyleRowHasItsOwnPictureAllInView)
{
    // One table to check: the tool that brings up its pane, its row count and the stem of its
    // picture names.
    struct Table {
        int16_t tool;
        PaneClass pane;
        int rows;
        const char* stem;
    };
    for (const Table& t : {Table{kWindowTool, PaneClass::kWindow, kWindowStyleRows, "WindowStyle"},
                           Table{kDoorTool, PaneClass::kDoor, kDoorStyleRows, "DoorStyle"},
                           Table{kSkylightTool, PaneClass::kSkylight, kSkylightStyleRows, "SkylightStyle"}}) {
        gCurTool = t.tool;
        inspector->updatePropertiesState(false);
        QCoreApplication::processEvents();
        // Finds the list by type below the pane's view, so the same lines serve three different
        // controllers without a cast. The check that follows stops the test if there is none,
        // before the pointer is used.
        QListWidget* table = inspector->pane(t.pane)->inspectorView()->findChild<QListWidget*>();
        ASSERT_TRUE(table && table->isVisible());
        const int rows = t.rows;
        const char* stem = t.stem;
        ASSERT_EQ(table->count(), rows);
        std::vector<QImage> pictures;
        for (int row = 0; row < rows; ++row) {
            QListWidgetItem* item = table->item(row);
            // Picture names count from 1 and rows from 0, so row 0 of the windows is WindowStyle1.
            EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString(), QStringLiteral("%1%2").arg(stem).arg(row + 1));
            const QImage picture = item->icon().pixmap(32, 32).toImage();
            // Compares the drawn pixels with those of the earlier rows, so two rows given the same
            // image are caught even when their names differ.
            for (const QImage& other : pictures)
                EXPECT_NE(picture, other) << stem << row;
            pictures.push_back(picture);
            // The table holds every row without a scroll.
            const QRect rect = table->visualItemRect(item);
            EXPECT_LE(rect.bottom(), table->viewport()->height()) << stem << row;
        }
    }
}

}  // namespace
