// The floor pane and the two roof panes: thickness by tool, the pitch kept in
// step across its three controls, the panel's slope arrow, the soffit
// controls per tool.

#include "tests/shell/inspectors/openings_fixture.h"

#include "engine/model/readouts.h"
#include "engine/tracking/roof_panel_update.h"
#include "shell/inspectors/floor_roof_panes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class FloorPaneTest : public OpeningsTest {
protected:
    // The two defaults differ, so the shown number tells which setting the pane has picked for the
    // tool.
    void SetUp() override
    {
        OpeningsTest::SetUp();
        settings->floorThickness = 8.0f;
        settings->deckHeight = 30.0f;
    }
    // Pass false to see the pane for the current tool and true to see it for the selected objects.
    // Call it again after changing either, since the pane does not follow on its own in these
    // tests.
    FloorInspectorController* pane(bool selection = true)
    {
        return Shown<FloorInspectorController>(PaneClass::kFloor, selection);
    }
    // Makes a selected square outline with its thickness in param3, the field that the pane's
    // edits are checked against.
    Objex* Floor(int16_t type, float thickness, int32_t subtype = 0)
    {
        Objex* o = Make(type, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, subtype);
        o->param3 = thickness;
        return o;
    }
};

TEST_F(FloorPaneTest, TheDeckCutoutToolEditsTheDeckHeightAndTheFloorToolTheThickness)
{
    struct Case {
        int16_t tool;
        const char* title;
        float shown;
        // Points at the setting the tool is expected to edit, so the loop can read it, check it
        // and put it back.
        float* edited;
    };
    const Case cases[] = {{kDeckCutoutTool, "Deck Cutout Properties", 30.0f, &settings->deckHeight},
                          {kFloorTool, "Floor Properties", 8.0f, &settings->floorThickness},
                          {kFloorCutoutTool, "Floor Cutout Properties", 8.0f, &settings->floorThickness}};
    for (const Case& c : cases) {
        gCurTool = c.tool;
        FloorInspectorController* p = pane(false);
        ASSERT_EQ(inspector->currentPaneView(), p->inspectorView()) << c.tool;
        EXPECT_EQ(p->objectTypeLabel->text(), c.title);
        EXPECT_FLOAT_EQ(Value(p->floorThicknessText), c.shown);
        // Auto-dimensions are a flag on each object, and with only a tool to describe the button
        // is hidden.
        EXPECT_FALSE(p->displayDimsButton->isVisible());
        // Put back at the end of the pass because the last two cases share floorThickness: without
        // that, the floor cutout tool would show 12 instead of 8.
        const float before = *c.edited;
        TypeIntoField(p->floorThicknessText, QStringLiteral("12"));
        EXPECT_FLOAT_EQ(*c.edited, 12.0f) << c.tool;
        *c.edited = before;
    }
}

TEST_F(FloorPaneTest, AFloorAndACutoutOfDifferentThicknessShowNoneAndTakeOne)
{
    Objex* floor = Floor(kFloorObj, 8.0f);
    Objex* cutout = Floor(kFloorCutoutObj, 10.0f, kDeckObj);
    FloorInspectorController* p = pane();
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    // The thicknesses 8 and 10 disagree, so the field is empty, but typing still writes one value
    // to both objects.
    EXPECT_TRUE(p->floorThicknessText->text().isEmpty());
    EXPECT_TRUE(p->displayDimsButton->isVisible());
    TypeIntoField(p->floorThicknessText, QStringLiteral("9"));
    EXPECT_FLOAT_EQ(floor->param3, 9.0f);
    EXPECT_FLOAT_EQ(cutout->param3, 9.0f);
    EXPECT_EQ(UndoActionName(), "Flooring Thickness");
    // Each of these is refused, so the floor keeps the 9 from the last good entry.
    for (const char* typed : {"0.01", "10000", "nan", "inf", "-1", "70000"}) {
        TypeIntoField(p->floorThicknessText, QString::fromLatin1(typed));
        EXPECT_FLOAT_EQ(floor->param3, 9.0f) << typed;
    }

    QWidget* top = inspector->window();
    // The click goes to the window, so Qt has to find the button at that spot. The point is 8
    // pixels from the left edge because a check box answers only over its box and label, not
    // across all its width.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      p->displayDimsButton->mapTo(top, QPoint(8, p->displayDimsButton->height() / 2)));
    // Only the lowest bit is compared, so other option flags do not matter.
    EXPECT_EQ(floor->optionFlags & 1, 1);
    EXPECT_EQ(cutout->optionFlags & 1, 1);
    EXPECT_EQ(UndoActionName(), "Floor Auto-Dimensions");

    // The cutout alone names itself by its subtype.
    floor->firstPoint->selected = 0;
    // Selection is kept on the points, so each one has to be cleared before the floor drops out
    // and the cutout is left alone.
    for (Poinz* pt = floor->firstPoint; pt; pt = pt->next)
        pt->selected = 0;
    p = pane();
    EXPECT_EQ(p->objectTypeLabel->text(), "Deck Cutout Properties");
}

// ---- roofs ----

class RoofPaneTest : public OpeningsTest {
protected:
    // Both pitch settings start equal because the tests expect one edit to move the two together.
    void SetUp() override
    {
        OpeningsTest::SetUp();
        settings->roofPitch = 6.0f;
        settings->roofPitch2 = 6.0f;
        gCurTool = kGableRoofTool;
    }
    Roof1InspectorController* pane(bool selection = true)
    {
        return Shown<Roof1InspectorController>(PaneClass::kRoof1, selection);
    }
    // Reads the field with the engine's own pitch parser, so the checks compare values and do not
    // depend on how the text is formatted.
    static float Pitch(QLineEdit* field)
    {
        LineEditField text(field);
        return GetFloatPitchItem(&text);
    }
};

TEST_F(RoofPaneTest, PitchAndAngleLimits)
{
    struct Case {
        bool angle;
        const char* typed;
        bool taken;
        float pitch;
    };
    // The rows run in order on the same settings, so a refused row expects the pitch left by the
    // row before it: -1 leaves 0 and 1000.5 leaves 1000. An angle becomes 12 × tan(angle), so 45
    // gives 12. The angle has its own limit: 89.3125 gives about 1000.02 and is taken, while 89.4
    // would give about 1146 and is refused.
    const Case cases[] = {{false, "0", true, 0.0f},         {false, "-1", false, 0.0f},
                          {false, "1000", true, 1000.0f},   {false, "1000.5", false, 1000.0f},
                          {false, "nan", false, 1000.0f},   {false, "inf", false, 1000.0f},
                          {false, "70000", false, 1000.0f}, {true, "89.3125", true, 1000.02f},
                          {true, "89.4", false, 1000.02f},  {true, "-1", false, 1000.02f},
                          {true, "45", true, 12.0f},        {true, "nan", false, 12.0f}};
    for (const Case& c : cases) {
        Roof1InspectorController* p = pane(false);
        TypeIntoField(c.angle ? p->pitchAngleText : p->pitchRatioText, QString::fromLatin1(c.typed));
        SCOPED_TRACE(std::string(c.angle ? "angle " : "pitch ") + c.typed);
        EXPECT_NEAR(settings->roofPitch, c.pitch, 0.05f);
        EXPECT_NEAR(settings->roofPitch2, c.pitch, 0.05f);
        // All three show the pitch, accepted or not.
        EXPECT_NEAR(Pitch(p->pitchRatioText), c.pitch, 0.05f);
        LineEditField angle(p->pitchAngleText);
        // Pitch is the rise over a run of 12, so a pitch of 12 must read as atan(12 / 12) = 45
        // degrees.
        EXPECT_NEAR(GetFloatAngleItem(&angle, false), std::atan(c.pitch / 12.0) * 180.0 / std::numbers::pi, 0.01);
        if (c.taken) {
            EXPECT_NEAR(p->pitchRatioStepper->value(), c.pitch, 0.05f);
        }
    }
}

TEST_F(RoofPaneTest, ThePitchOfTheDefaultRecordsNothingAnotherRecordsRoofPitch)
{
    Roof1InspectorController* p = pane(false);
    // Gives the undo list a known last action, so an edit that records nothing can be seen by the
    // name staying "Start".
    StoreUndo("Start");
    TypeIntoField(p->pitchRatioText, QStringLiteral("6"));
    EXPECT_EQ(UndoActionName(), "Start");
    TypeIntoField(p->pitchRatioText, QStringLiteral("7"));
    EXPECT_EQ(UndoActionName(), "Roof Pitch");
}

TEST_F(RoofPaneTest, SelectedRoofsTakeThePitchFromEachControl)
{
    Objex* roof = GableRoof(kRoofObj, 0, 0, 300, 200, 6.0f);
    Objex* other = GableRoof(kRoofObj, 400, 0, 300, 200, 8.0f);
    // A roof counts as selected through its points, so all of them are marked; the second roof is
    // left out until later.
    for (Poinz* pt = roof->firstPoint; pt; pt = pt->next)
        pt->selected = 1;
    Roof1InspectorController* p = pane();
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    EXPECT_NEAR(Pitch(p->pitchRatioText), 6.0f, 0.001f);
    TypeIntoField(p->pitchRatioText, QStringLiteral("9"));
    // A roof keeps its pitch in penWidth.
    EXPECT_FLOAT_EQ(roof->penWidth, 9.0f);
    EXPECT_FLOAT_EQ(other->penWidth, 8.0f);
    // Setting the value from code sends the same change signal as a step by the user, and the text
    // field and the default have to follow it.
    p->pitchRatioStepper->setValue(10.0);
    EXPECT_FLOAT_EQ(roof->penWidth, 10.0f);
    EXPECT_NEAR(Pitch(p->pitchRatioText), 10.0f, 0.001f);
    EXPECT_FLOAT_EQ(settings->roofPitch, 10.0f);
    TypeIntoField(p->pitchAngleText, QStringLiteral("45"));
    EXPECT_NEAR(roof->penWidth, 12.0f, 0.01f);
    EXPECT_NEAR(p->pitchRatioStepper->value(), 12.0, 0.01);

    // Two roofs of different pitch: both fields empty, stepper and angle off.
    for (Poinz* pt = other->firstPoint; pt; pt = pt->next)
        pt->selected = 1;
    // The first roof is now at about 12 and the other still at 8, so there is no single pitch to
    // show.
    p = pane();
    EXPECT_TRUE(p->pitchRatioText->text().isEmpty());
    EXPECT_TRUE(p->pitchAngleText->text().isEmpty());
    EXPECT_FALSE(p->pitchRatioStepper->isEnabled());
    EXPECT_FALSE(p->pitchAngleText->isEnabled());
}

// Inherits the roof defaults and the Pitch helper. The inherited pane() still brings up kRoof1, so
// these tests call panelPane().
class RoofPanelPaneTest : public RoofPaneTest {
protected:
    Roof2InspectorController* panelPane(bool selection = true)
    {
        return Shown<Roof2InspectorController>(PaneClass::kRoof2, selection);
    }
};

TEST_F(RoofPanelPaneTest, APanelsPitchGoesToItsSlopeArrowToo)
{
    Objex* panel = Make(kRoofPanelObj, {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true);
    panel->penWidth = 6.0f;
    panel->closed = 1;
    // Comes after the pitch and the closed flag are set and before the slope arrow is looked up,
    // since the test needs the arrow in place before it edits the pitch.
    Rebuild3D(panel, Rebuild3DReason::kCommand);
    Objex* arrow = FindSlopeDirectionArrowObject(panel);
    ASSERT_NE(arrow, nullptr);
    for (Poinz* pt = panel->firstPoint; pt; pt = pt->next)
        pt->selected = 1;
    Roof2InspectorController* p = panelPane();
    ASSERT_EQ(inspector->currentPaneView(), p->inspectorView());
    EXPECT_FALSE(p->includeSoffitsButton->isVisible());
    TypeIntoField(p->pitchRatioText, QStringLiteral("4"));
    EXPECT_FLOAT_EQ(panel->penWidth, 4.0f);
    // Looked up afresh instead of through the earlier pointer, so the check holds even if the edit
    // has replaced the arrow.
    EXPECT_FLOAT_EQ(FindSlopeDirectionArrowObject(panel)->penWidth, 4.0f);

    QWidget* top = inspector->window();
    // The button's id in its group is the value stored: id 1 ends up in the panel's capDirection
    // and in the default elevation mode.
    QAbstractButton* highest = p->elevationButtons->button(1);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, highest->mapTo(top, QPoint(8, highest->height() / 2)));
    EXPECT_EQ(panel->capDirection, 1);
    EXPECT_EQ(settings->roofElevationMode, 1);
    EXPECT_EQ(UndoActionName(), "Roof Elevation");
}

TEST_F(RoofPanelPaneTest, TheFreehandToolsShowTheirSoffitControls)
{
    // Soffits start switched off, which is why the depth field is disabled for every tool in the
    // loop, even where it is visible.
    settings->roofIncludeSoffits = 0;
    struct Case {
        int16_t tool;
        bool soffits;
        bool sides;
    };
    for (const Case& c : {Case{kFourPointRoofTool, true, true}, Case{kThreePointRoofTool, true, false},
                          Case{kFreehandRoofTool, false, false}}) {
        gCurTool = c.tool;
        Roof2InspectorController* p = panelPane(false);
        ASSERT_EQ(inspector->currentPaneView(), p->inspectorView()) << c.tool;
        EXPECT_EQ(p->includeSoffitsButton->isVisible(), c.soffits) << c.tool;
        EXPECT_EQ(p->baseSoffitButton->isVisible(), c.soffits) << c.tool;
        EXPECT_EQ(p->soffitDepthText->isVisible(), c.soffits) << c.tool;
        EXPECT_EQ(p->leftSoffitButton->isVisible(), c.sides) << c.tool;
        EXPECT_EQ(p->rightSoffitButton->isVisible(), c.sides) << c.tool;
        EXPECT_EQ(p->soffitBox->frameShape(), c.soffits ? QFrame::Box : QFrame::NoFrame);
        // Without soffits the depth and the sides wait.
        EXPECT_FALSE(p->soffitDepthText->isEnabled());
    }
    gCurTool = kFourPointRoofTool;
    // The loop ended on the freehand tool, which hides the soffit button, so the pane is brought
    // up again for a tool that shows it before the click.
    Roof2InspectorController* p = panelPane(false);
    QWidget* top = inspector->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      p->includeSoffitsButton->mapTo(top, QPoint(8, p->includeSoffitsButton->height() / 2)));
    EXPECT_EQ(settings->roofIncludeSoffits, 1);
    EXPECT_TRUE(p->soffitDepthText->isEnabled());
    // Read after the soffit button was clicked, so only the typed depth is judged. That depth is a
    // tool default and leaves no undo step, unlike the default pitch.
    const int32_t slot = undoSlot();
    TypeIntoField(p->soffitDepthText, QStringLiteral("14"));
    EXPECT_FLOAT_EQ(settings->roofSoffitDepth, 14.0f);
    EXPECT_EQ(undoSlot(), slot);
}

}  // namespace
