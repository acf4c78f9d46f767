// The terrain tool's palettes and preferences: one page of the nine terrain
// tools for every plan, the reduced edit palette, and the preferences whose
// undo levels are held to 5 to 500 and whose tool reset applies at once.

#include "engine/fileformats/undo_snapshots.h"
#include "shell/core/preferences.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/plan_tool_palette.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain_palettes.h"
#include "tools/terravel/terrain_preferences.h"
#include "tools/terravel/terrain_tracking.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TerrainPalettesTest : public HostTest {};

TEST_F(TerrainPalettesTest, EveryPlanShowsTheTerrainPageOfNineTools)
{
    // Put in place before the palette is created, so that the palette is built from the terrain
    // layout.
    const ScopedReplacement<PlanToolPaletteLayout()> layout(PlanToolPaletteLayoutFor, &TerravelPlanToolPaletteLayout);
    PlanToolPaletteController palette;
    ToolCellMatrix* cells = palette.toolButtonsForPlan(7);
    ASSERT_NE(cells, nullptr);
    QStringList tips;
    for (QToolButton* cell : cells->cells())
        tips << cell->toolTip();
    // The comparison covers the order of the cells as well as their names.
    EXPECT_EQ(tips, (QStringList{"Curved Topography", "Straight Topography", "Rectangle Topography",
                                 "Circle/Oval Topography", "Arc Topography", "Circular Arc Topography",
                                 "Multigon Topography", "Building Pad Area", "Slope Lot Section"}));
    // The plan numbers differ, but each must lead to the same page.
    for (int plan : {0, 3, 7, 8, 42}) {
        palette.loadToolPaletteForPlan(plan);
        const QWidget* page = palette.superToolView()->findChild<QWidget*>(QStringLiteral("landscapeToolView"));
        ASSERT_NE(page, nullptr) << plan;
        // isVisibleTo asks whether the page would show if the tool view did, so the palette need
        // not be on screen.
        EXPECT_TRUE(page->isVisibleTo(palette.superToolView())) << plan;
    }
}

TEST_F(TerrainPalettesTest, TheEditPaletteHasEightTools)
{
    // The layout is checked directly, without building a palette. The order of the tags counts
    // too.
    const EditToolPaletteLayout layout = TerravelEditToolPaletteLayout();
    std::vector<int> tags;
    for (const ToolCell& cell : layout.cells)
        tags.push_back(cell.tag);
    EXPECT_EQ(tags, (std::vector<int>{200, 202, 203, 204, 205, 209, 7900, 7901}));
}

TEST_F(TerrainPalettesTest, UndoLevelsAreHeldAndTheToolResetAppliesAtOnce)
{
    RegisterPreferenceDefault(TVXUndoLevelKey, 200);
    RegisterPreferenceDefault(TVXUndoEnabledKey, true);
    // The tool reset starts switched on, which the count of clicks at the end relies on.
    RegisterPreferenceDefault(TVXResetToolsKey, true);
    // 3 is raised to the lower limit of 5, 1000 is cut to the upper limit of 500, and 40 lies
    // between them and is stored as typed.
    for (const auto& [typed, stored] : {std::pair{"3", 5}, {"1000", 500}, {"40", 40}}) {
        // The controller is shared, so each round opens the same window again, and the reset box
        // carries on from its last state.
        auto* window = terravel::PreferencesController::sharedPreferencesController();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        TypeIntoField(window->undoLevelsText, QString::fromLatin1(typed), false);
        // One click on the reset box in each of the three rounds: on to off, off to on, on to off.
        // The point near the left edge hits the box itself.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          window->resetToolsButton->mapTo(window, QPoint(6, window->resetToolsButton->height() / 2)));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          window->okButton->mapTo(window, window->okButton->rect().center()));
        // Lets the pending events of the OK click run before the stored value is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(PreferenceInt(TVXUndoLevelKey), stored) << typed;
    }
    // Clicked three times from on: off now, and at once.
    EXPECT_FALSE(PreferenceBool(TVXResetToolsKey));
    // The global that the tracking code uses must follow the preference without a restart.
    EXPECT_EQ(gResetStdTool, 0);
}

}  // namespace
