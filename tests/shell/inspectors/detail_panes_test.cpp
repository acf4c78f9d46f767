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

namespace {

class DetailPanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }

    // The tool's pane, shown in the panel.
    DetailTool1InspectorController* showTool(int16_t tool)
    {
        gCurTool = tool;
        inspector->updatePropertiesState(false);
        auto* pane = static_cast<DetailTool1InspectorController*>(inspector->pane(PaneClass::kDetailTool1));
        EXPECT_EQ(inspector->currentPaneView(), pane->inspectorView());
        return pane;
    }
    // Chooses the item of the pop-up with the tag by the keys, as a person
    // does with the pop-up in focus.
    void ChooseByKeys(QComboBox* popUp, int32_t tag)
    {
        QWidget* top = inspector->window();
        // The keys reach the panel's focus widget whether or not another
        // test's window is active on the shared display.
        popUp->setFocus();
        const int target = popUp->findData(tag);
        ASSERT_GE(target, 0);
        while (popUp->currentIndex() != target) {
            const int before = popUp->currentIndex();
            QTest::keyClick(top->windowHandle(), before < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(popUp->currentIndex(), before);
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(DetailPanesTest, ANewDocumentsRectangleToolShowsStyle1Width1NoFillAndNoDimensions)
{
    DetailTool1InspectorController* pane = showTool(kRectangleTool);
    EXPECT_EQ(pane->lineStylePopUpButton->currentText(), "Style 1");
    EXPECT_EQ(pane->lineStylePopUpButton->currentData().toInt(), 6);
    EXPECT_EQ(pane->lineWidthText->text(), "1");
    EXPECT_EQ(pane->lineWidthStepper->value(), 1);
    EXPECT_EQ(pane->patternPopUpButton->currentText(), "No fill");
    EXPECT_FALSE(pane->displayDimsButton->isChecked());
    EXPECT_EQ(pane->drawMethodPopUpButton->currentText(), "Rectangle from corner");
    EXPECT_EQ(pane->drawMethodPopUpButton->count(), 4);
}

TEST_F(DetailPanesTest, AnOpenPolygonDisablesThePatternAndIsShownAgainWhenThePolygonToolReturns)
{
    DetailTool1InspectorController* pane = showTool(kPolygonTool);
    EXPECT_TRUE(pane->patternPopUpButton->isEnabled());
    ChooseByKeys(pane->drawMethodPopUpButton, 11);
    EXPECT_EQ(gClosePolyTool, 0);
    EXPECT_FALSE(pane->patternPopUpButton->isEnabled());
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
        uint8_t globalValue, otherValue;
    };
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
    const QImage style4 = LineStyleImage(9);
    ASSERT_EQ(style4.size(), QSize(84, 12));
    EXPECT_EQ(qAlpha(style4.pixel(10, 5)), 255);
    EXPECT_EQ(qGray(style4.pixel(10, 5)), 0);
    EXPECT_EQ(qAlpha(style4.pixel(26, 5)), 0);
    const QImage solid = LineStyleImage(6);
    for (int x = 0; x < 83; ++x)
        EXPECT_EQ(qAlpha(solid.pixel(x, 5)), 255) << x;
    EXPECT_TRUE(LineStyleImage(11).isNull());
}

TEST_F(DetailPanesTest, TheWidthTakesTheWholeNumberAndRefusesBadText)
{
    DetailTool1InspectorController* pane = showTool(kRectangleTool);
    TypeIntoField(pane->lineWidthText, "2.6");
    EXPECT_EQ(settings->penWidth, 2);
    EXPECT_EQ(pane->lineWidthText->text(), "2");
    EXPECT_EQ(pane->lineWidthStepper->value(), 2);
    for (const char* bad : {"-1", "nan", "inf", "x"}) {
        TypeIntoField(pane->lineWidthText, bad);
        EXPECT_EQ(settings->penWidth, 2) << bad;
        EXPECT_EQ(pane->lineWidthText->text(), "2") << bad;
    }
    // The stepper writes the default and the field.
    QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Tab);
    pane->lineWidthStepper->setFocus();
    QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(settings->penWidth, 3);
    EXPECT_EQ(pane->lineWidthText->text(), "3");
}

TEST_F(DetailPanesTest, PatternStyleLevelAndDimensionsGoToTheDefaults)
{
    DetailTool1InspectorController* pane = showTool(kRectangleTool);
    ChooseByKeys(pane->patternPopUpButton, 5);
    EXPECT_EQ(gPattern, 5);
    ChooseByKeys(pane->lineStylePopUpButton, 9);
    EXPECT_EQ(settings->penStyle, 9);
    QWidget* top = inspector->window();
    QAbstractButton* points = pane->editLevelButtons->button(1);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, points->mapTo(top, QPoint(8, points->height() / 2)));
    EXPECT_EQ(settings->detailEditLevel, 1);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      pane->displayDimsButton->mapTo(top, QPoint(8, pane->displayDimsButton->height() / 2)));
    EXPECT_EQ(settings->detailDisplayDims & 1, 0);
}

TEST_F(DetailPanesTest, MultigonSidesBelowThreeOrNotFiniteAreRefused)
{
    gCurTool = kMultigonTool;
    inspector->updatePropertiesState(false);
    auto* pane = static_cast<DetailTool2InspectorController*>(inspector->pane(PaneClass::kDetailTool2));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_EQ(pane->multigonSidesText->text(), "6");
    TypeIntoField(pane->multigonSidesText, "8");
    EXPECT_EQ(settings->multigonSides, 8);
    EXPECT_EQ(pane->multigonSidesStepper->value(), 8);
    for (const char* bad : {"2", "0", "-1", "nan", "inf"}) {
        TypeIntoField(pane->multigonSidesText, bad);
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
    settings->penStyle = 10;
    inspector->updatePropertiesState(false);
    auto* pane = static_cast<DetailTool3InspectorController*>(inspector->pane(PaneClass::kDetailTool3));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_EQ(pane->lineStylePopUpButton->currentText(), "Style 5");
    EXPECT_TRUE(pane->lineStylePopUpButton->isVisible());
    EXPECT_FALSE(pane->patternPopUpButton->isVisible());
    EXPECT_FALSE(pane->displayDimsButton->isVisible());
    EXPECT_FALSE(pane->drawMethodPopUpButton->isVisible());
}

// ---- the 2D shape pane ----

class ShapePaneTest : public DetailPanesTest {
protected:
    Objex* Shape(int32_t kind, std::initializer_list<std::pair<float, float>> points, bool closed, bool curved = false)
    {
        Objex* shape = Make(kDetailShapeObj, points, true, kind);
        shape->closed = closed ? 1 : 0;
        shape->penStyle = 6;
        shape->penWidth = 1.0f;
        if (curved)
            shape->firstPoint->outTangent.x = 5.0f;
        return shape;
    }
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
    EXPECT_EQ(Offered(pane), expected);
    EXPECT_EQ(pane->conversionPopUpButton->itemText(0), "Convert Object To...");
}

TEST_F(ShapePaneTest, TheOfferFollowsEveryShapeOfTheSelection)
{
    Objex* closed = Shape(kShapePolygon, {{0, 0}, {100, 0}, {100, 100}}, true);
    Objex* open = Shape(kShapePolygon, {{0, 200}, {100, 200}, {100, 300}}, false);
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
    Shape(kShapeCurve, {{0, 0}, {50, 50}, {0, 100}, {-50, 50}}, true, true);
    EXPECT_FALSE(Has(Offered(showSelection()), "Foundation Pier"));
}

TEST_F(ShapePaneTest, ChosenConversionsTurnEverySelectedShape)
{
    Objex* a = Shape(kShapeLine, {{0, 0}, {100, 0}}, false);
    Objex* b = Shape(kShapeLine, {{0, 100}, {100, 100}}, false);
    Objex* unselected = Shape(kShapeLine, {{0, 200}, {100, 200}}, false);
    DoSelectObject(unselected, kDeselect);
    DetailObjectInspectorController* pane = showSelection();
    ChooseByKeys(pane->conversionPopUpButton, 10050);
    EXPECT_EQ(a->type, kWallObj);
    EXPECT_EQ(b->type, kWallObj);
    EXPECT_EQ(unselected->type, kDetailShapeObj);
}

TEST_F(ShapePaneTest, AWidthKeepsItsFractionInTheShapeAndTheWholeNumberInTheDefault)
{
    Objex* shape = Shape(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    DetailObjectInspectorController* pane = showSelection();
    TypeIntoField(pane->lineWidthText, "2.6");
    EXPECT_FLOAT_EQ(shape->penWidth, 2.6f);
    EXPECT_EQ(pane->lineWidthText->text(), "2");
    EXPECT_EQ(settings->penWidth, 2);
    EXPECT_EQ(UndoActionName(), "Object Line Width");
    for (const char* bad : {"-1", "nan", "inf"}) {
        TypeIntoField(pane->lineWidthText, bad);
        EXPECT_FLOAT_EQ(shape->penWidth, 2.6f) << bad;
        EXPECT_EQ(settings->penWidth, 2) << bad;
    }
}

TEST_F(ShapePaneTest, ANewEditLevelKeepsTheRectangleSelected)
{
    Objex* shape = Shape(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    DetailObjectInspectorController* pane = showSelection();
    QWidget* top = inspector->window();
    QAbstractButton* points = pane->editLevelButtons->button(1);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, points->mapTo(top, QPoint(8, points->height() / 2)));
    EXPECT_EQ(shape->optionValue, 1);
    EXPECT_EQ(settings->detailEditLevel, 1);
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
    EXPECT_EQ(pane->lineStylePopUpButton->currentIndex(), -1);
    EXPECT_FALSE(pane->patternPopUpButton->isEnabled());
    EXPECT_TRUE(pane->lineWidthText->text().isEmpty());
    EXPECT_FALSE(pane->lineWidthStepper->isEnabled());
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
    EXPECT_EQ(shape->fillPattern, 3);
    EXPECT_EQ(gPattern, 3);
    EXPECT_EQ(UndoActionName(), "Object Pattern");
    ChooseByKeys(pane->lineStylePopUpButton, 9);
    EXPECT_EQ(shape->penStyle, 9);
    EXPECT_EQ(settings->penStyle, 9);
    EXPECT_EQ(UndoActionName(), "Object Line Style");
    ASSERT_TRUE(pane->displayDimsButton->isChecked());
    QWidget* top = inspector->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      pane->displayDimsButton->mapTo(top, QPoint(8, pane->displayDimsButton->height() / 2)));
    EXPECT_EQ(shape->optionFlags & 1, 1);
    EXPECT_EQ(settings->detailDisplayDims & 1, 1);
    EXPECT_EQ(UndoActionName(), "Object Auto-Dimensions");
}

}  // namespace
