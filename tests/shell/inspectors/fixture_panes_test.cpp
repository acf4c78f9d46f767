#include "tests/shell/inspectors/inspector_fixture.h"

#include "shell/inspectors/fixture_panes.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FixturePanesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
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
        // Chosen by the keys, as a person does with the pop-up in focus.
        popUp->setFocus();
        QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Up);
        QCoreApplication::processEvents();
        EXPECT_EQ(settings->*c.style, 8) << c.tool;
        EXPECT_EQ(model->itsCurrentUndo, slot) << c.tool;
        const int32_t others = settings->receptacleStyle + settings->receptacleStyle2 + settings->switchStyle +
                               settings->switchStyle2;
        EXPECT_EQ(others, 32) << c.tool;
    }
}

}  // namespace
