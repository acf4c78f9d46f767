/*
 * Drives the inspector's detail panes through their own controls and checks what each choice
 * leaves behind. One fixture makes a drawing tool current and brings up its pane; the fixture
 * derived from it builds 2D shapes and brings up the pane for the selection. Tool tests look for
 * the result in the shared defaults (settings and the tool globals), shape tests also in the shape
 * records. The tool, defaults or selection must be changed before updatePropertiesState runs,
 * since that call brings the panel into line with them.
 */
#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "shell/inspectors/detail_panes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Fixture for the tool panes, and the base of the shape fixture below, which takes over its shown
// and input-ready panel.
class DetailPanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the next line already works on the panel. The
        // assertion there is fatal, so gtest skips the test body if the panel can't be shown for
        // input.
        InspectorTest::SetUp();
        ASSERT_TRUE(ShowInspectorForInput());
    }

    // The tool's pane, shown in the panel.
    DetailTool1InspectorController* showTool(int16_t tool)
    {
        // The tool is set before the refresh, which picks the pane by it; false asks for the
        // tool's pane, where showSelection passes true for the selected objects.
        gCurTool = tool;
        inspector->updatePropertiesState(false);
        auto* pane = static_cast<DetailTool1InspectorController*>(inspector->pane(PaneClass::kDetailTool1));
        // The cast is unchecked, so this confirms that the panel really shows this pane. It has to
        // be EXPECT: the ASSERT macros return without a value and only compile in void functions.
        EXPECT_EQ(inspector->currentPaneView(), pane->inspectorView());
        return pane;
    }
};

TEST_F(DetailPanesTest, ANewDocumentsRectangleToolShowsStyle1Width1NoFillAndNoDimensions)
{
    DetailTool1InspectorController* pane = showTool(kRectangleTool);
    // Title and item data are numbered apart: "Style 1" carries tag 6, "Style 4" tag 9 and "Style
    // 5" tag 10. The settings and the shapes store the tag.
    EXPECT_EQ(pane->lineStylePopUpButton->currentText(), "Style 1");
    EXPECT_EQ(pane->lineStylePopUpButton->currentData().toInt(), 6);
    EXPECT_EQ(pane->lineWidthText->text(), "1");
    EXPECT_EQ(pane->lineWidthStepper->value(), 1);
    EXPECT_EQ(pane->patternPopUpButton->currentText(), "No fill");
    EXPECT_FALSE(pane->displayDimsButton->isChecked());
    EXPECT_EQ(pane->drawMethodPopUpButton->currentText(), "Rectangle from corner");
    // The four entries are the rectangle methods, tags 0 to 3, which
    // EachDrawMethodSetsItsToolsGlobals goes through.
    EXPECT_EQ(pane->drawMethodPopUpButton->count(), 4);
}

TEST_F(DetailPanesTest, AnOpenPolygonDisablesThePatternAndIsShownAgainWhenThePolygonToolReturns)
{
    DetailTool1InspectorController* pane = showTool(kPolygonTool);
    EXPECT_TRUE(pane->patternPopUpButton->isEnabled());
    // Tag 11 is "Open polygon". It clears gClosePolyTool, and the pattern list goes dead with it.
    ChooseByKeys(pane->drawMethodPopUpButton, 11);
    EXPECT_EQ(gClosePolyTool, 0);
    EXPECT_FALSE(pane->patternPopUpButton->isEnabled());
    // The result is dropped and the old pointer read on: the rectangle and polygon tools share one
    // pane object, which is refilled for each. The open state must therefore come back from the
    // global, not from the control.
    showTool(kRectangleTool);
    EXPECT_TRUE(pane->patternPopUpButton->isEnabled());
    showTool(kPolygonTool);
    EXPECT_EQ(pane->drawMethodPopUpButton->currentText(), "Open polygon");
    EXPECT_FALSE(pane->patternPopUpButton->isEnabled());
}

TEST_F(DetailPanesTest, EachDrawMethodSetsItsToolsGlobals)
{
    struct Case {
        int16_t tool;
        int32_t tag;
        uint8_t* global;
        uint8_t* other;  // its partner, or null
        // The values expected in global and otherValue's partner after the choice; otherValue is
        // ignored when other is null.
        uint8_t globalValue, otherValue;
    };
    // The order matters, as the globals carry over from row to row. Rectangle tag 3 sets both
    // flags, so tag 2 has to clear the centre flag, tag 1 has to swap the two and tag 0 has to
    // clear what is left. A method that only set its own flag would fail here.
    const Case cases[] = {
        {kRectangleTool, 3, &gLockRectTool, &gCenterRectTool, 1, 1},
        {kRectangleTool, 2, &gLockRectTool, &gCenterRectTool, 1, 0},
        {kRectangleTool, 1, &gLockRectTool, &gCenterRectTool, 0, 1},
        {kRectangleTool, 0, &gLockRectTool, &gCenterRectTool, 0, 0},
        {kOvalTool, 6, &gLockOvalTool, &gCenterOvalTool, 1, 0},
        {kOvalTool, 5, &gLockOvalTool, &gCenterOvalTool, 0, 1},
        {kLineTool, 9, &gCenterLineTool, nullptr, 1, 0},
        {kLineTool, 8, &gCenterLineTool, nullptr, 0, 0},
        {kArcTool, 13, &gLockArcTool, nullptr, 1, 0},
        {kCurveTool, 15, &gCloseSplineTool, nullptr, 0, 0},
        {kCurveTool, 14, &gCloseSplineTool, nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        // The pane is brought up anew for every row, because the draw methods on offer depend on
        // the tool.
        DetailTool1InspectorController* pane = showTool(c.tool);
        ChooseByKeys(pane->drawMethodPopUpButton, c.tag);
        EXPECT_EQ(*c.global, c.globalValue) << c.tool << " " << c.tag;
        if (c.other) {
            EXPECT_EQ(*c.other, c.otherValue) << c.tool << " " << c.tag;
        }
    }
}

TEST_F(DetailPanesTest, TheDimensionBoxIsOffForOvalsArcsAndCurves)
{
    const std::pair<int16_t, bool> cases[] = {{kRectangleTool, true}, {kLineTool, true}, {kPolygonTool, true},
                                              {kOvalTool, false},     {kArcTool, false}, {kCurveTool, false}};
    for (const auto& [tool, enabled] : cases)
        EXPECT_EQ(showTool(tool)->displayDimsButton->isEnabled(), enabled) << tool;
}

TEST_F(DetailPanesTest, TheStyleImagesDrawTheirDashes)
{
    // Tag 9 is 24 on, 6 off: column 10 lies in the first dash and must be opaque black, column 26
    // in the gap from 24 to 29 and must be fully transparent.
    const QImage style4 = LineStyleImage(9);
    ASSERT_EQ(style4.size(), QSize(84, 12));
    EXPECT_EQ(qAlpha(style4.pixel(10, 5)), 255);
    EXPECT_EQ(qGray(style4.pixel(10, 5)), 0);
    EXPECT_EQ(qAlpha(style4.pixel(26, 5)), 0);
    // Tag 11 lies between valid tags but has no picture, so a null image comes back instead of a
    // blank one.
    EXPECT_TRUE(LineStyleImage(11).isNull());

    // Every picture: its dashes along the line, which ends at 83, and the
    // rows above and below it left blank.
    const struct {
        int32_t tag;
        // Lengths in pixels, starting with a dash and alternating with gaps; an empty list is a
        // solid line.
        std::vector<int> dashes;
    } styles[] = {
        {6, {}},
        {7, {36, 3, 6, 3}},
        {8, {30, 3, 6, 6, 6, 3}},
        {9, {24, 6}},
        {10, {12, 6}},
        {13, {6, 7}},
        {14, {18, 3, 6, 3, 24, 3, 6, 3}},
        {12, {12, 6, 6, 6, 6, 6, 18, 6, 6, 6, 6}},
    };
    for (const auto& style : styles) {
        const QImage image = LineStyleImage(style.tag);
        ASSERT_EQ(image.size(), QSize(84, 12)) << style.tag;
        for (int x = 0; x < 84; ++x) {
            bool on = x < 83;
            if (on && !style.dashes.empty()) {
                // An odd list runs twice per period, on and off swapped.
                const size_t n = style.dashes.size() % 2 ? style.dashes.size() * 2 : style.dashes.size();
                // The period is the sum of the n lengths. For tag 12 the eleven lengths add up to
                // 84, doubled to 168, so the swapped second run lies beyond the picture's last
                // column.
                int period = 0;
                for (size_t i = 0; i < n; ++i)
                    period += style.dashes[i % style.dashes.size()];
                int at = x % period;
                size_t i = 0;
                // Walks off whole lengths until the column falls inside one; an even index is a
                // dash, an odd one a gap. With tag 7 (36, 3, 6, 3), column 40 leaves 4 after the
                // first dash and 1 after the gap, which is inside entry 2, so it is on.
                while (at >= style.dashes[i % style.dashes.size()])
                    at -= style.dashes[i++ % style.dashes.size()];
                on = i % 2 == 0;
            }
            // More than half opaque counts as drawn, while the rows next to the line must be
            // exactly transparent: the line is one pixel high.
            EXPECT_EQ(qAlpha(image.pixel(x, 5)) > 128, on) << "style " << style.tag << " x " << x;
            EXPECT_EQ(qAlpha(image.pixel(x, 4)), 0) << "style " << style.tag << " x " << x;
            EXPECT_EQ(qAlpha(image.pixel(x, 6)), 0) << "style " << style.tag << " x " << x;
        }
    }
}

TEST_F(DetailPanesTest, TheWidthTakesTheWholeNumberAndRefusesBadText)
{
    DetailTool1InspectorController* pane = showTool(kRectangleTool);
    // The fraction is cut off, not rounded: 2.6 becomes 2 in the default, the field and the
    // stepper alike.
    TypeInto(pane->lineWidthText, "2.6");
    EXPECT_EQ(settings->penWidth, 2);
    EXPECT_EQ(pane->lineWidthText->text(), "2");
    EXPECT_EQ(pane->lineWidthStepper->value(), 2);
    // Refused text leaves the default alone and the field goes back to the last good width. "nan"
    // and "inf" are in the list because number parsers commonly accept them.
    for (const char* bad : {"-1", "nan", "inf", "x"}) {
        TypeInto(pane->lineWidthText, bad);
        EXPECT_EQ(settings->penWidth, 2) << bad;
        EXPECT_EQ(pane->lineWidthText->text(), "2") << bad;
    }
    // The stepper writes the default and the field.
    ASSERT_TRUE(ShowInspectorForInput());
    // A key sent to the window goes to the widget with the focus, so the stepper needs it first.
    // Key Up then adds one step, 2 to 3.
    pane->lineWidthStepper->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Up);
    ASSERT_EQ(pane->lineWidthStepper->value(), 3);
    EXPECT_EQ(settings->penWidth, 3);
    EXPECT_EQ(pane->lineWidthText->text(), "3");
}

TEST_F(DetailPanesTest, PatternStyleLevelAndDimensionsGoToTheDefaults)
{
    DetailTool1InspectorController* pane = showTool(kRectangleTool);
    // The number passed is the item's tag, and it lands in gPattern unchanged.
    ChooseByKeys(pane->patternPopUpButton, 5);
    EXPECT_EQ(gPattern, 5);
    ChooseByKeys(pane->lineStylePopUpButton, 9);
    EXPECT_EQ(settings->penStyle, 9);
    ClickOn(pane->editLevelButtons->button(1));
    EXPECT_EQ(settings->detailEditLevel, 1);
    // The box starts unchecked, so this click checks it. The low bit is stored the other way
    // round: clear means dimensions are shown, set means they are hidden.
    ClickOn(pane->displayDimsButton);
    EXPECT_EQ(settings->detailDisplayDims & 1, 0);
}

TEST_F(DetailPanesTest, MultigonSidesBelowThreeOrNotFiniteAreRefused)
{
    gCurTool = kMultigonTool;
    inspector->updatePropertiesState(false);
    auto* pane = static_cast<DetailTool2InspectorController*>(inspector->pane(PaneClass::kDetailTool2));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_EQ(pane->multigonSidesText->text(), "6");
    TypeInto(pane->multigonSidesText, "8");
    EXPECT_EQ(settings->multigonSides, 8);
    EXPECT_EQ(pane->multigonSidesStepper->value(), 8);
    // "2" is the value just below the smallest polygon. After each refusal the field must show the
    // 8 accepted above, not the initial 6.
    for (const char* bad : {"2", "0", "-1", "nan", "inf"}) {
        TypeInto(pane->multigonSidesText, bad);
        EXPECT_EQ(settings->multigonSides, 8) << bad;
        EXPECT_EQ(pane->multigonSidesText->text(), "8") << bad;
    }
    // Its pattern and dimension box stay enabled, whatever the tool.
    EXPECT_TRUE(pane->patternPopUpButton->isEnabled());
    EXPECT_TRUE(pane->displayDimsButton->isEnabled());
}

TEST_F(DetailPanesTest, TheCircularArcPaneShowsStyleWidthAndLevelOnly)
{
    gCurTool = kCircularArcTool;
    // Set before the refresh, so that the pane comes up with this default; tag 10 reads "Style 5"
    // below.
    settings->penStyle = 10;
    inspector->updatePropertiesState(false);
    auto* pane = static_cast<DetailTool3InspectorController*>(inspector->pane(PaneClass::kDetailTool3));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_EQ(pane->lineStylePopUpButton->currentText(), "Style 5");
    // isVisible is also false when a parent is hidden, so this positive check gives the three
    // negative ones below their meaning.
    EXPECT_TRUE(pane->lineStylePopUpButton->isVisible());
    EXPECT_FALSE(pane->patternPopUpButton->isVisible());
    EXPECT_FALSE(pane->displayDimsButton->isVisible());
    EXPECT_FALSE(pane->drawMethodPopUpButton->isVisible());
}

// ---- the 2D shape pane ----

class ShapePaneTest : public DetailPanesTest {
protected:
    // Builds a shape with known pen values, style tag 6 and width 1, so a test need only set what
    // it wants different. The shape comes out selected: tests call showSelection straight
    // afterwards.
    Objex* Shape(int32_t kind, std::initializer_list<std::pair<float, float>> points, bool closed, bool curved = false)
    {
        Objex* shape = Make(kDetailShapeObj, points, true, kind);
        shape->closed = closed ? 1 : 0;
        shape->penStyle = 6;
        shape->penWidth = 1.0f;
        // One nonzero tangent on the first point is enough to make the outline count as curved
        // here.
        if (curved)
            shape->firstPoint->outTangent.x = 5.0f;
        return shape;
    }
    // Refreshes the panel from the current selection. Call it again after selecting, deleting or
    // altering shapes; a pane fetched earlier may still show the former state.
    DetailObjectInspectorController* showSelection()
    {
        inspector->updatePropertiesState(true);
        auto* pane = static_cast<DetailObjectInspectorController*>(inspector->pane(PaneClass::kDetailObject));
        EXPECT_EQ(inspector->currentPaneView(), pane->inspectorView());
        return pane;
    }
    static std::vector<QString> Offered(const DetailObjectInspectorController* pane)
    {
        std::vector<QString> titles;
        // Entry 0 is the list's own title, "Convert Object To...". Entries whose data is 0, or
        // that have none, are no conversions and are left out too.
        for (int i = 1; i < pane->conversionPopUpButton->count(); ++i) {
            if (pane->conversionPopUpButton->itemData(i).toInt() != 0)
                titles.push_back(pane->conversionPopUpButton->itemText(i));
        }
        return titles;
    }
    static bool Has(const std::vector<QString>& titles, const char* title)
    {
        return std::find(titles.begin(), titles.end(), QString::fromLatin1(title)) != titles.end();
    }
};

TEST_F(ShapePaneTest, AStraightLineIsOfferedExactlyItsFifteenConversions)
{
    Shape(kShapeLine, {{0, 0}, {100, 0}}, false);
    const std::vector<QString> expected = {"Interior Wall", "Exterior Wall", "Staircase", "Railing",
                                           "Foundation Stiffener Beam", "Foundation Post-Tension Strand",
                                           "Foundation Slope", "Switch Connector", "HVAC Air Duct", "Deck Stairs",
                                           "Deck Railing", "Edging", "Pathway/Driveway", "Fence", "Retaining Wall"};
    DetailObjectInspectorController* pane = showSelection();
    // Compares whole vectors, so an extra title, a missing one or a changed order fails.
    EXPECT_EQ(Offered(pane), expected);
    EXPECT_EQ(pane->conversionPopUpButton->itemText(0), "Convert Object To...");
}

TEST_F(ShapePaneTest, TheOfferFollowsEveryShapeOfTheSelection)
{
    Objex* closed = Shape(kShapePolygon, {{0, 0}, {100, 0}, {100, 100}}, true);
    Objex* open = Shape(kShapePolygon, {{0, 200}, {100, 200}, {100, 300}}, false);
    // With a closed and an open polygon selected, a conversion must suit both. "Open Polygon"
    // suits only the closed one and drops out, while "Floor" stays; once the open one is deleted,
    // "Open Polygon" is back.
    std::vector<QString> offered = Offered(showSelection());
    for (const char* title : {"Open Polygon", "Closed Polygon", "Switch Connector", "Pathway/Driveway"})
        EXPECT_FALSE(Has(offered, title)) << title;
    EXPECT_TRUE(Has(offered, "Floor"));
    DeleteObj(open);
    EXPECT_TRUE(Has(Offered(showSelection()), "Open Polygon"));
    DeleteObj(closed);

    Objex* oval = Shape(kShapeOval, {{0, 0}, {50, 50}, {0, 100}, {-50, 50}}, true, true);
    offered = Offered(showSelection());
    EXPECT_TRUE(Has(offered, "Foundation Pier"));
    EXPECT_FALSE(Has(offered, "Fence"));
    DeleteObj(oval);
    // Same points and tangent as the oval above, only the kind differs, so it is the kind and not
    // the geometry that brings "Foundation Pier".
    Shape(kShapeCurve, {{0, 0}, {50, 50}, {0, 100}, {-50, 50}}, true, true);
    EXPECT_FALSE(Has(Offered(showSelection()), "Foundation Pier"));
}

TEST_F(ShapePaneTest, ChosenConversionsTurnEverySelectedShape)
{
    Objex* a = Shape(kShapeLine, {{0, 0}, {100, 0}}, false);
    Objex* b = Shape(kShapeLine, {{0, 100}, {100, 100}}, false);
    Objex* unselected = Shape(kShapeLine, {{0, 200}, {100, 200}}, false);
    // New shapes are selected, so this one has to be taken out by hand to show that the conversion
    // leaves others alone.
    DoSelectObject(unselected, kDeselect);
    DetailObjectInspectorController* pane = showSelection();
    ChooseByKeys(pane->conversionPopUpButton, 10050);
    // Read through the old pointers: the conversion turns the records in place and does not
    // replace them.
    EXPECT_EQ(a->type, kWallObj);
    EXPECT_EQ(b->type, kWallObj);
    EXPECT_EQ(unselected->type, kDetailShapeObj);
}

TEST_F(ShapePaneTest, AWidthKeepsItsFractionInTheShapeAndTheWholeNumberInTheDefault)
{
    Objex* shape = Shape(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    DetailObjectInspectorController* pane = showSelection();
    TypeInto(pane->lineWidthText, "2.6");
    // The shape's width is a float and keeps 2.6, whereas the field and the default hold whole
    // numbers and get 2.
    EXPECT_FLOAT_EQ(shape->penWidth, 2.6f);
    EXPECT_EQ(pane->lineWidthText->text(), "2");
    EXPECT_EQ(settings->penWidth, 2);
    EXPECT_EQ(UndoActionName(), "Object Line Width");
    for (const char* bad : {"-1", "nan", "inf"}) {
        TypeInto(pane->lineWidthText, bad);
        EXPECT_FLOAT_EQ(shape->penWidth, 2.6f) << bad;
        EXPECT_EQ(settings->penWidth, 2) << bad;
    }
}

TEST_F(ShapePaneTest, ANewEditLevelKeepsTheRectangleSelected)
{
    Objex* shape = Shape(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    DetailObjectInspectorController* pane = showSelection();
    ClickOn(pane->editLevelButtons->button(1));
    EXPECT_EQ(shape->optionValue, 1);
    EXPECT_EQ(settings->detailEditLevel, 1);
    // Selection is checked after the level has changed, since a shape at another edit level could
    // otherwise drop out of it.
    EXPECT_TRUE(IsObjectSelected(shape));
}

TEST_F(ShapePaneTest, MixedShapesLeaveTheirControlsUnset)
{
    Objex* rectangle = Shape(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    Objex* line = Shape(kShapeLine, {{0, 200}, {100, 200}}, false);
    line->penStyle = 9;
    line->penWidth = 3.0f;
    rectangle->penWidth = 1.4f;  // shown rounded: 1
    DetailObjectInspectorController* pane = showSelection();
    // Styles 6 and 9 have no common entry, so the list shows none (index -1). Widths 1.4 and 3
    // likewise leave the field empty and the stepper disabled.
    EXPECT_EQ(pane->lineStylePopUpButton->currentIndex(), -1);
    EXPECT_FALSE(pane->patternPopUpButton->isEnabled());
    EXPECT_TRUE(pane->lineWidthText->text().isEmpty());
    EXPECT_FALSE(pane->lineWidthStepper->isEnabled());
    // With the line gone the rectangle alone decides, and the controls fill and enable again after
    // the refresh.
    DeleteObj(line);
    pane = showSelection();
    EXPECT_EQ(pane->lineWidthText->text(), "1");
    EXPECT_TRUE(pane->patternPopUpButton->isEnabled());
    EXPECT_TRUE(pane->displayDimsButton->isEnabled());
}

TEST_F(ShapePaneTest, PatternStyleAndDimensionsGoToTheShapesAndTheDefaults)
{
    Objex* shape = Shape(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    DetailObjectInspectorController* pane = showSelection();
    ChooseByKeys(pane->patternPopUpButton, 3);
    // One choice writes both the shape and the default for the next one, and names its own undo
    // step.
    EXPECT_EQ(shape->fillPattern, 3);
    EXPECT_EQ(gPattern, 3);
    EXPECT_EQ(UndoActionName(), "Object Pattern");
    ChooseByKeys(pane->lineStylePopUpButton, 9);
    EXPECT_EQ(shape->penStyle, 9);
    EXPECT_EQ(settings->penStyle, 9);
    EXPECT_EQ(UndoActionName(), "Object Line Style");
    // Checked at the start, so the click turns dimensions off and sets the low bit in the shape
    // and in the default. The assertion guards that starting state, without which the expected
    // bits would be reversed.
    ASSERT_TRUE(pane->displayDimsButton->isChecked());
    ClickOn(pane->displayDimsButton);
    EXPECT_EQ(shape->optionFlags & 1, 1);
    EXPECT_EQ(settings->detailDisplayDims & 1, 1);
    EXPECT_EQ(UndoActionName(), "Object Auto-Dimensions");
}

}  // namespace
