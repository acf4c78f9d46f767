// The custom door, window and skylight styles bring the content panel to the
// page of custom definitions; while the tool that places them is current the
// page choice is locked, and another style frees it. (Kept apart from the
// openings' fixture: the panel's header and the engine's records do not
// meet in one file.)

#include "tests/shell/inspectors/inspector_fixture.h"
#include "tests/shell/inspectors/style_table_clicks.h"

#include "engine/openings3d/custom_openings.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/inspectors/opening_panes.h"
#include "shell/inspectors/opening_styles.h"
#include "shell/inspectors/skylight_pane.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class CustomStylesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        inspector->show();
        ASSERT_TRUE(WaitForExposed(inspector->window()));
    }
    // The tool's pane with its style table.
    QListWidget* ShowTool(int16_t tool, PaneClass which)
    {
        gCurTool = tool;
        inspector->updatePropertiesState(false);
        QCoreApplication::processEvents();
        return inspector->pane(which)->inspectorView()->findChild<QListWidget*>();
    }
};

TEST_F(CustomStylesTest, TheCustomStyleLocksTheLibraryPageWhileItsToolIsCurrent)
{
    struct Case {
        int16_t tool;
        PaneClass pane;
        int customRow;
        int32_t page;
        int16_t* style;
        int16_t custom;
    };
    const Case cases[] = {
        {kWindowTool, PaneClass::kWindow, kCustomWindowRow, kCustomWindowCategory, &settings->windowStyle,
         WindowStyleOfRow(kCustomWindowRow)},
        {kDoorTool, PaneClass::kDoor, kCustomDoorRow, kCustomDoorCategory, &settings->doorStyle,
         DoorStyleOfRow(kCustomDoorRow)},
        {kSkylightTool, PaneClass::kSkylight, kCustomSkylightRow, kCustomWindowCategory, &settings->skylightStyle,
         SkylightStyleOfRow(kCustomSkylightRow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        QListWidget* table = ShowTool(c.tool, c.pane);
        ASSERT_TRUE(table && table->isVisible());
        ClickStyleRow(inspector->window(), table, c.customRow);
        ContentPaletteController* panel = ContentPaletteController::sharedContentPaletteController();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(*c.style, c.custom);
        EXPECT_EQ(panel->selectedCategory(), c.page);
        EXPECT_FALSE(panel->categoryPopUpButton()->isEnabled());
        EXPECT_TRUE(panel->isVisible());
        ClickStyleRow(inspector->window(), table, 2);
        EXPECT_TRUE(panel->categoryPopUpButton()->isEnabled());
        panel->window()->hide();
    }
    // With the arrow the door pane's custom row leaves the choice free.
    QListWidget* doors = ShowTool(kDoorTool, PaneClass::kDoor);
    gCurTool = kArrowTool;
    ClickStyleRow(inspector->window(), doors, kCustomDoorRow);
    EXPECT_TRUE(ContentPaletteController::sharedContentPaletteController()->categoryPopUpButton()->isEnabled());
}

}  // namespace
