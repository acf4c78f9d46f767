#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/render_hooks.h"
#include "shell/inspectors/fixture_panes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FixturePanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        ASSERT_TRUE(ShowInspectorForInput());
    }
};

TEST_F(FixturePanesTest, EachStyleToolShowsAndSetsOnlyItsOwnDefaultWithoutUndo)
{
    struct Case {
        int16_t tool;
        PaneClass pane;
        int32_t DocState::*style;
        int items;
    };
    const Case cases[] = {
        {7101, PaneClass::kRecept1, &DocState::receptacleStyle, 3},
        {7102, PaneClass::kRecept2, &DocState::receptacleStyle2, 2},
        {7104, PaneClass::kRecept2, &DocState::receptacleStyle2, 2},
        {7106, PaneClass::kSwitch1, &DocState::switchStyle, 3},
        {7107, PaneClass::kSwitch2, &DocState::switchStyle2, 2},
    };
    for (const Case& c : cases) {
        settings->receptacleStyle = settings->receptacleStyle2 = settings->switchStyle = settings->switchStyle2 = 8;
        settings->*c.style = 9;
        gCurTool = c.tool;
        inspector->updatePropertiesState(false);
        auto* pane = static_cast<StyleToolPane*>(inspector->pane(c.pane));
        ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView()) << c.tool;
        QComboBox* popUp = pane->stylePopUpButton;
        EXPECT_EQ(popUp->count(), c.items) << c.tool;
        EXPECT_EQ(popUp->currentData().toInt(), 9) << c.tool;
        const int32_t slot = model->itsCurrentUndo;
        ChooseByKeys(popUp, 8);
        EXPECT_EQ(settings->*c.style, 8) << c.tool;
        EXPECT_EQ(model->itsCurrentUndo, slot) << c.tool;
        const int32_t others = settings->receptacleStyle + settings->receptacleStyle2 + settings->switchStyle +
                               settings->switchStyle2;
        EXPECT_EQ(others, 32) << c.tool;
    }
}

}  // namespace

namespace {

int gChanged3D = 0;
void CountChanged3D(Objex*) { ++gChanged3D; }

class AirDuctPaneTest : public FixturePanesTest {
protected:
    void SetUp() override
    {
        FixturePanesTest::SetUp();
        settings->ductWidth = 12.0f;
        settings->ductHeight = 8.0f;
        savedHook_ = gRenderHooks.ObjectChanged3D;
        gRenderHooks.ObjectChanged3D = &CountChanged3D;
        gChanged3D = 0;
    }
    void TearDown() override
    {
        gRenderHooks.ObjectChanged3D = savedHook_;
        FixturePanesTest::TearDown();
    }
    Objex* Duct(float width, float depth, bool selected = true)
    {
        Objex* duct = Make(kAirDuctObj, {{0, 0}, {100, 0}}, selected);
        duct->param3 = width;
        duct->param4 = depth;
        return duct;
    }
    AirDuctInspectorController* pane() { return static_cast<AirDuctInspectorController*>(inspector->pane(PaneClass::kAirDuct)); }

private:
    void (*savedHook_)(Objex*) = nullptr;
};

TEST_F(AirDuctPaneTest, TheToolShowsTheDefaultsAndMixedDuctsLeaveTheFieldEmpty)
{
    gCurTool = 7400;
    inspector->updatePropertiesState(false);
    ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView());
    EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductWidthText), 12.0f);
    EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductDepthText), 8.0f);
    Duct(10.0f, 6.0f);
    Duct(14.0f, 6.0f);
    inspector->updatePropertiesState(true);
    ASSERT_EQ(inspector->currentPaneView(), pane()->inspectorView());
    EXPECT_TRUE(pane()->ductWidthText->text().isEmpty());
    EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductDepthText), 6.0f);
}

TEST_F(AirDuctPaneTest, ASizeGoesToTheSelectedDuctsAndRebuildsTheirThreeDForm)
{
    Objex* chosen = Duct(10.0f, 6.0f);
    Objex* other = Duct(10.0f, 6.0f, false);
    inspector->updatePropertiesState(true);
    TypeInto(pane()->ductWidthText, "16");
    EXPECT_FLOAT_EQ(chosen->param3, 16.0f);
    EXPECT_FLOAT_EQ(other->param3, 10.0f);
    EXPECT_FLOAT_EQ(settings->ductWidth, 16.0f);
    EXPECT_EQ(gChanged3D, 1);
    EXPECT_EQ(UndoActionName(), "HVAC Duct Width");
    TypeInto(pane()->ductDepthText, "9");
    EXPECT_FLOAT_EQ(chosen->param4, 9.0f);
    EXPECT_EQ(UndoActionName(), "HVAC Duct Depth");
}

TEST_F(AirDuctPaneTest, SizesOutsideTheRangeChangeNothing)
{
    Objex* duct = Duct(10.0f, 6.0f);
    inspector->updatePropertiesState(true);
    const int32_t slot = model->itsCurrentUndo;
    for (const char* bad : {"0", "0.01", "-1", "10000", "nan", "inf", "x"}) {
        TypeInto(pane()->ductWidthText, bad);
        EXPECT_FLOAT_EQ(duct->param3, 10.0f) << bad;
        EXPECT_FLOAT_EQ(settings->ductWidth, 12.0f) << bad;
        EXPECT_FLOAT_EQ(pane()->shownValue(pane()->ductWidthText), 12.0f) << bad;
    }
    EXPECT_EQ(model->itsCurrentUndo, slot);
    EXPECT_EQ(gChanged3D, 0);
}

}  // namespace
