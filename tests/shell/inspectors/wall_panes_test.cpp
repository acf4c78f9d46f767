/*
 * Drives the wall tool pane and the wall object pane through typed text, steppers, buttons, the
 * style table and keys, and checks what reaches the walls, the document's defaults and the undo
 * record. The fixture gives the defaults known values and waits until the panel is exposed, since
 * clicks go to its window. updatePropertiesState then chooses and fills a pane from the current
 * tool or selection, so it is called again after either changes. Several defaults differ on
 * purpose from the values of the test walls, which tells a shown default from a shown wall.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "engine/model/readouts.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/sheet_controller.h"
#include "shell/inspectors/wall_panes.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared setup and readers for both panes. The two panes are separate objects with fields of the
// same names, so a test must take the one that fits its tool or selection.
class WallPanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        // The test walls start with a height of 96 and a height D of 120, against defaults of 97
        // and 130 here. A field that falls back to the default is therefore distinct from one that
        // shows the wall.
        settings->wallHeight = 97.0f;
        settings->wallHeight2 = 98.0f;
        settings->wallHeight3 = 130.0f;
        settings->wallPitchA = 4.0f;
        settings->wallPitchB = 5.0f;
        settings->exteriorWallThickness = 6.0f;
        settings->interiorWallThickness = 6.0f;
        settings->studSpacing = 16.0f;
        settings->floorDepth = 10.0f;
        settings->foundationWidth = 20.0f;
        settings->wallFoundation = 2;
        settings->wallStyle = 0;
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }

    WallObjectInspectorController* objectPane()
    {
        return static_cast<WallObjectInspectorController*>(inspector->pane(PaneClass::kWallObject));
    }
    WallToolInspectorController* toolPane()
    {
        return static_cast<WallToolInspectorController*>(inspector->pane(PaneClass::kWallTool));
    }
    // The wall pane of the selection, shown in the panel.
    WallObjectInspectorController* showSelection()
    {
        inspector->updatePropertiesState(true);
        QCoreApplication::processEvents();
        return objectPane();
    }
    // Reads the field with the engine's own parser, so tests compare numbers and not the format of
    // the text. LineEditField wants a pointer to a non-const field, hence the cast.
    static float Shown(const QLineEdit* field)
    {
        LineEditField text(const_cast<QLineEdit*>(field));
        return GetFloatItem(&text);
    }
    // Compared before and after an action: a changed slot means that an undo step was recorded.
    int32_t undoSlot() const { return model->itsCurrentUndo; }
};

TEST_F(WallPanesTest, TheToolPaneShowsTheDocumentDefaults)
{
    gCurTool = kExteriorWallTool;
    settings->wallFoundation = 1;
    inspector->updatePropertiesState(false);
    WallToolInspectorController* pane = toolPane();
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_FLOAT_EQ(Shown(pane->wallHeightText), 97.0f);
    // Height D comes from wallHeight3 (130), not from wallHeight2 (98).
    EXPECT_FLOAT_EQ(Shown(pane->wallHeightDText), 130.0f);
    EXPECT_FLOAT_EQ(Shown(pane->wallThicknessText), 6.0f);
    EXPECT_TRUE(pane->foundationButton->isChecked());
    EXPECT_TRUE(pane->floorDepthText->isEnabled());
    EXPECT_EQ(pane->wallPitchALabel->text(), ": 12");
    // Style 0 uses height A alone.
    EXPECT_TRUE(pane->wallHeightText->isEnabled());
    EXPECT_FALSE(pane->wallPitchAText->isEnabled());

    // The settings stay as they were, with wallFoundation still 1. The interior tool alone turns
    // the floor depth off and clears the foundation box.
    gCurTool = kInteriorWallTool;
    inspector->updatePropertiesState(false);
    EXPECT_FALSE(pane->floorDepthText->isEnabled());
    EXPECT_FALSE(pane->foundationButton->isChecked());
}

TEST_F(WallPanesTest, HeightDMustStayAboveTheOtherHeightsOfEachSegmentsSlopedStyle)
{
    struct Case {
        int32_t style;
        const char* typed;
        bool taken;
    };
    // The wall's start height is 96. With style 5, 80 lies below it and is refused, while 140 lies
    // above and is taken. Style 2 has no such rule for height D, so the same 80 passes.
    const Case cases[] = {{5, "80", false}, {2, "80", true}, {5, "140", true}};
    for (const Case& c : cases) {
        Objex* wall = Wall(true, c.style);
        WallObjectInspectorController* pane = showSelection();
        // Style 2 leaves the field off; the rule alone is asked here.
        pane->wallHeightDText->setEnabled(true);
        TypeIntoField(pane->wallHeightDText, QString::fromLatin1(c.typed));
        const float expected = c.taken ? std::stof(c.typed) : 120.0f;
        EXPECT_FLOAT_EQ(wall->firstPoint->heightD, expected) << c.style << " " << c.typed;
        // Refused: the document's default again, not the wall's value.
        EXPECT_FLOAT_EQ(Shown(pane->wallHeightDText), c.taken ? expected : 130.0f) << c.style;
        // Without this the next case would select two walls, and the pane would show a mixed
        // selection.
        DeleteObj(wall);
    }
}

TEST_F(WallPanesTest, AMixedSelectionChecksEverySegmentsOwnHeights)
{
    Objex* low = Wall(true, 5);
    Objex* high = Wall(true, 5);
    for (Poinz* p = high->firstPoint; p; p = p->next)
        p->startHeight = 110.0f;
    WallObjectInspectorController* pane = showSelection();
    // Start heights of 96 and 110 differ, so the field shows nothing instead of one of them.
    EXPECT_TRUE(pane->wallHeightText->text().isEmpty());
    // 100 is above the first wall's heights, not the second's.
    TypeIntoField(pane->wallHeightDText, QStringLiteral("100"));
    // One refusing segment stops the whole edit: 100 would suit the first wall but is below the
    // second's 110, and neither is written. The 115 typed next clears both.
    EXPECT_FLOAT_EQ(low->firstPoint->heightD, 120.0f);
    EXPECT_FLOAT_EQ(high->firstPoint->heightD, 120.0f);
    TypeIntoField(pane->wallHeightDText, QStringLiteral("115"));
    EXPECT_FLOAT_EQ(low->firstPoint->heightD, 115.0f);
    EXPECT_FLOAT_EQ(high->firstPoint->heightD, 115.0f);
    EXPECT_EQ(UndoActionName(), "Wall Height D");
}

TEST_F(WallPanesTest, PitchesAreStoredAsTheirSizeAndMetricOnesAsPerTwelve)
{
    Objex* wall = Wall(true, 2);
    WallObjectInspectorController* pane = showSelection();
    // The sign is dropped before storing, for the wall and for the default alike.
    TypeIntoField(pane->wallPitchAText, QStringLiteral("-6"));
    EXPECT_FLOAT_EQ(wall->firstPoint->pitchA, 6.0f);
    EXPECT_FLOAT_EQ(settings->wallPitchA, 6.0f);
    EXPECT_EQ(UndoActionName(), "Wall Pitch A");

    settings->unitSystem = 4;
    // The label depends on the unit system, so the pane is filled again after the switch.
    pane = showSelection();
    EXPECT_EQ(pane->wallPitchALabel->text(), ": 10");
    TypeIntoField(pane->wallPitchAText, QStringLiteral("5"));
    // A metric pitch is typed per ten but stored per twelve: 5 * 12 / 10 = 6. The tolerance leaves
    // room for rounding in the conversion.
    EXPECT_NEAR(wall->firstPoint->pitchA, 6.0f, 0.001f);
}

TEST_F(WallPanesTest, ThicknessTakesTextBelow73AndTheStepperWholeInchesOnWalls)
{
    Objex* wall = Wall();
    WallObjectInspectorController* pane = showSelection();
    TypeIntoField(pane->wallThicknessText, QStringLiteral("72.5"));
    EXPECT_FLOAT_EQ(wall->penWidth, 72.5f);
    EXPECT_FLOAT_EQ(settings->interiorWallThickness, 72.5f);
    EXPECT_EQ(UndoActionName(), "Wall Thickness");

    // On a selected wall the stepper drops the fraction, so 3.75 becomes 3 and not 4, whereas
    // typed text above kept its 72.5.
    pane->wallThicknessStepper->setValue(3.75);
    EXPECT_FLOAT_EQ(wall->penWidth, 3.0f);
    EXPECT_FLOAT_EQ(settings->exteriorWallThickness, 3.0f);

    // With nothing selected, the update falls to the current tool and its pane. There the stepper
    // keeps 3.75 as the default, and the wall, no longer selected, stays at 3.
    DoSelectObject(wall, kDeselect);
    gCurTool = kExteriorWallTool;
    inspector->updatePropertiesState(true);
    toolPane()->wallThicknessStepper->setValue(3.75);
    EXPECT_FLOAT_EQ(settings->exteriorWallThickness, 3.75f);
    EXPECT_FLOAT_EQ(wall->penWidth, 3.0f);
}

TEST_F(WallPanesTest, FootingWidthOnInteriorWallsOnlyChangesTheDefaultsWithoutUndo)
{
    Objex* wall = Wall();
    wall->subtype = 0;
    WallObjectInspectorController* pane = showSelection();
    // Enabled by hand, so that the edit is tried whatever the pane decided for this wall.
    pane->foundationWidthText->setEnabled(true);
    const int32_t slot = undoSlot();
    TypeIntoField(pane->foundationWidthText, QStringLiteral("30"));
    EXPECT_EQ(undoSlot(), slot);
    // The wall's own footing width stays 0. Only the defaults move: the width to 30, and
    // wallFoundation from the fixture's 2 to 1.
    EXPECT_FLOAT_EQ(wall->param4, 0.0f);
    EXPECT_FLOAT_EQ(settings->foundationWidth, 30.0f);
    EXPECT_EQ(settings->wallFoundation, 1);
}

TEST_F(WallPanesTest, FlipRecordsUndoEvenWithNothingSelected)
{
    Objex* wall = Wall();
    WallObjectInspectorController* pane = showSelection();
    // Deselected after the pane is filled and without another update, so the object pane's button
    // is still there to click.
    DoSelectObject(wall, kDeselect);
    const int32_t slot = undoSlot();
    QWidget* top = inspector->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      pane->flipDimensionsButton->mapTo(top, pane->flipDimensionsButton->rect().center()));
    EXPECT_NE(undoSlot(), slot);
    EXPECT_EQ(UndoActionName(), "Flip Wall Dimensions");
    // The step is recorded although no wall was flipped.
    EXPECT_EQ(wall->firstPoint->dimensionFlipped, 0);
}

TEST_F(WallPanesTest, TheAutoFlooringSwitchRecordsNoUndoButMarksTheDocumentChanged)
{
    Objex* wall = Wall();
    WallObjectInspectorController* pane = showSelection();
    // Cleared after the pane is filled, so that the edited flag checked at the end can come only
    // from the click.
    document->setDocumentEdited(false);
    const int32_t slot = undoSlot();
    ASSERT_TRUE(pane->autoFlooringButton->isChecked());
    QWidget* top = inspector->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      // On the box itself: the row is wider than its text.
                      pane->autoFlooringButton->mapTo(top, QPoint(8, pane->autoFlooringButton->height() / 2)));
    // The stored flag is the reverse of the box: the click clears the check mark, and both the
    // wall and the default then hold 1.
    EXPECT_EQ(wall->altColor.red, 1);
    EXPECT_EQ(settings->wallAutoFlooring, 1);
    EXPECT_EQ(undoSlot(), slot);
    EXPECT_TRUE(document->isDocumentEdited());
}

// Text that is no number in range changes neither the wall nor the defaults,
// in every numeric field.
TEST_F(WallPanesTest, BadInputChangesNothing)
{
    Objex* wall = Wall(true, 5);
    // Known values for stud spacing, floor depth and footing width, so that a stray write to one
    // of them shows.
    wall->param2 = 16.0f;
    wall->param3 = 10.0f;
    wall->param4 = 20.0f;
    wall->planBits = 1;
    WallObjectInspectorController* pane = showSelection();
    // A copy by value. The settings are compared with it after every entry, so a change made by
    // one field would also fail the checks of the fields after it.
    const DocState before = *settings;
    const std::vector<QLineEdit*> fields = {pane->wallHeightText,    pane->wallPitchAText,  pane->wallPitchBText,
                                            pane->wallHeightCText,   pane->wallHeightDText, pane->wallThicknessText,
                                            pane->studSpacingText,   pane->floorDepthText,  pane->foundationWidthText};
    for (QLineEdit* field : fields) {
        // 1e40 is beyond the float maximum of about 3.4e38. A nan compares false with every bound,
        // so a plain test for too small or too large would let it through.
        for (const char* typed : {"abc", "nan", "inf", "1e40", "-inf"}) {
            // The style leaves some fields off, and an entry may make the pane set them again, so
            // this is repeated for each text.
            field->setEnabled(true);
            TypeIntoField(field, QString::fromLatin1(typed));
            const Poinz* p = wall->firstPoint;
            EXPECT_FLOAT_EQ(p->startHeight, 96.0f) << typed;
            EXPECT_FLOAT_EQ(p->heightD, 120.0f) << typed;
            // The wall's pitch is 0 and the default is 4, so a default written to the wall in
            // place of the bad text would be caught.
            EXPECT_FLOAT_EQ(p->pitchA, 0.0f) << typed;
            EXPECT_FLOAT_EQ(wall->penWidth, 6.0f) << typed;
            EXPECT_FLOAT_EQ(wall->param2, 16.0f) << typed;
            EXPECT_FLOAT_EQ(wall->param3, 10.0f) << typed;
            EXPECT_FLOAT_EQ(wall->param4, 20.0f) << typed;
            EXPECT_EQ(settings->wallHeight, before.wallHeight) << typed;
            EXPECT_EQ(settings->wallPitchA, before.wallPitchA) << typed;
            EXPECT_EQ(settings->exteriorWallThickness, before.exteriorWallThickness) << typed;
            EXPECT_EQ(settings->foundationWidth, before.foundationWidth) << typed;
            EXPECT_EQ(settings->wallFoundation, before.wallFoundation) << typed;
            EXPECT_FALSE(field->text().isEmpty()) << field->objectName().toStdString() << " shows no default";
        }
    }
}

TEST_F(WallPanesTest, TwoWallsOfDifferentStylesLeaveTheStyleTableAndTheFiveFieldsOff)
{
    Wall(true, 2);
    Wall(true, 5);
    WallObjectInspectorController* pane = showSelection();
    EXPECT_EQ(gWallPropertiesStyle, -1);
    // A list widget reports -1 when it has no current row, so neither wall's style is marked.
    EXPECT_EQ(pane->wallStyleTableView->currentRow(), -1);
    for (QLineEdit* field : {pane->wallHeightText, pane->wallPitchAText, pane->wallPitchBText, pane->wallHeightCText,
                             pane->wallHeightDText})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_EQ(gCurPropertiesObjectCount, 2);
}

}  // namespace

namespace {

TEST_F(WallPanesTest, AStyleChosenInTheTableGoesToEverySelectedSegmentAndItsFields)
{
    Objex* wall = Wall(true, 0);
    // Not selected, so it must keep style 0 when the row is clicked.
    Objex* other = Wall(false, 0);
    WallObjectInspectorController* pane = showSelection();
    EXPECT_FALSE(pane->wallHeightDText->isEnabled());
    QListWidget* table = pane->wallStyleTableView;
    const QRect row = table->visualItemRect(table->item(5));
    ASSERT_TRUE(row.isValid() && table->viewport()->rect().contains(row.center()));
    QWidget* top = inspector->window();
    // visualItemRect answers in viewport coordinates, so the point is mapped from the viewport and
    // not from the table, whose frame would shift it.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, table->viewport()->mapTo(top, row.center()));
    EXPECT_EQ(wall->firstPoint->topStyle, 5);
    EXPECT_EQ(other->firstPoint->topStyle, 0);
    EXPECT_EQ(settings->wallStyle, 5);
    EXPECT_EQ(UndoActionName(), "Wall Style");
    // Style 0 had this field off; choosing style 5 refreshes the pane and turns it on.
    EXPECT_TRUE(pane->wallHeightDText->isEnabled());
}

TEST_F(WallPanesTest, FillsAndPropertyLinesShowTheGenericPane)
{
    for (const int16_t type : {kPropertyLineObj, kFillObj, kGroundFillObj}) {
        Objex* o = Make(type, {{0, 0}, {10, 0}}, true);
        inspector->updatePropertiesState(true);
        EXPECT_EQ(inspector->currentPaneView(), inspector->pane(PaneClass::kGenericObj)->inspectorView()) << type;
        // Removed so that the next type is the only object selected.
        DeleteObj(o);
    }
}

}  // namespace

namespace {

// The panel steps the design's undo while it is the active window.
TEST_F(WallPanesTest, UndoOnThePanelsKeysTakesBackAPaneEdit)
{
    Wall(true, 0);
    // A named step to return to. The pane edit puts "Wall Base Height" on top of it, and one undo
    // must bring "Wall" back as the current name.
    StoreUndo("Wall");
    WallObjectInspectorController* pane = showSelection();
    TypeIntoField(pane->wallHeightText, QStringLiteral("90"));
    ASSERT_EQ(UndoActionName(), "Wall Base Height");
    inspector->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(inspector->window()));
    // The edit's field gives the keys up, as a click elsewhere in the panel does.
    pane->wallHeightText->clearFocus();
    // A line edit with the focus would use Ctrl+Z to undo its own text, and the design's undo
    // would not be reached.
    QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(UndoActionName(), "Wall");
}

}  // namespace

namespace {

// Each row of both panes' style tables shows the picture of its own style
// from the panes' resources, no two alike, and all twelve in view at once.
TEST_F(WallPanesTest, EveryStyleRowShowsItsOwnPicture)
{
    Wall(true, 0);
    WallObjectInspectorController* objectPane = showSelection();
    const std::vector<std::pair<const char*, QListWidget*>> tables = {{"tool pane", toolPane()->wallStyleTableView},
                                                                      {"object pane", objectPane->wallStyleTableView}};
    for (const auto& [pane, table] : tables) {
        SCOPED_TRACE(pane);
        // Checked before the loop, since a short table would otherwise pass with some styles never
        // looked at.
        ASSERT_EQ(table->count(), 12);
        std::vector<std::pair<QIcon, QString>> icons;
        for (int row = 0; row < table->count(); ++row) {
            // Rows count from 0 and picture names from 1, so row 0 is WallStyle1 and row 11 is
            // WallStyle12.
            const QString name = QStringLiteral("WallStyle%1").arg(row + 1);
            QListWidgetItem* item = table->item(row);
            EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString(), name);
            icons.emplace_back(item->icon(), name + QStringLiteral(".png"));
        }
        // Called once per table with all twelve pairs, so that the pictures can also be compared
        // with each other.
        ExpectIconsShowTheirPictures(icons);
    }
    QListWidget* shownTable = objectPane->wallStyleTableView;
    // With a wall selected the object pane is the one on show, so only its table is asked about
    // row positions.
    ASSERT_TRUE(shownTable->isVisible());
    // Each row's whole rectangle must fit in the viewport, which is stricter than the centre check
    // made before a click.
    for (int row = 0; row < shownTable->count(); ++row)
        EXPECT_TRUE(shownTable->viewport()->rect().contains(shownTable->visualItemRect(shownTable->item(row)))) << row;
}

}  // namespace
