#pragma once
// The plan tool palette: the drawing tools of the plan that the main
// window's plan tabs show (0 foundation ... 8 detail), one matrix of cells
// per plan, and the plant growth control (a level and two step buttons).
// Picking a tool makes it current, takes the selection from the edit tool
// palette, clears the object selection, switches the content panel to the
// library page the tool needs and refreshes the inspector.

#include "engine/model/replaceable.h"
#include "shell/core/tool_palettes.h"
#include "shell/inspectors/tool_cell_matrix.h"

#include <optional>
#include <span>
#include <vector>

class QLabel;
class QProgressBar;
class QToolButton;
struct DocState;

// The matrices of the palette: each view's object name, its cells and the
// plan (or tool set) number that shows it (-1: never shown); whether the
// plant growth control sits below; the plan shown when the palette is made.
// The host's nine plans, 0 foundation ... 8 detail; a tool program with
// drawing tools of its own varies them (shell/inspectors/slots.h).
struct PlanToolView {
    const char* name;
    std::span<const ToolCell> cells;
    int plan;
};
struct PlanToolPaletteLayout {
    std::span<const PlanToolView> views;
    bool plantGrowth;
    int initialPlan;
    // A palette of one page for the whole run shows its first view for
    // whatever plan is asked for.
    bool onePage = false;
};
PlanToolPaletteLayout HostPlanToolPaletteLayout();
extern Replaceable<PlanToolPaletteLayout()> PlanToolPaletteLayoutFor;

class PlanToolPaletteController : public ToolPaletteWindow, public PlanToolPalette {
public:
    static constexpr int kPlanCount = 9;

    PlanToolPaletteController();
    // The delegate's plan tool palette; null without one.
    static PlanToolPaletteController* sharedPlanToolPaletteController();

    // A click on a cell of a plan's matrix (the matrices' action).
    void selectTool(ToolCellMatrix& sender);
    // ---- PlanToolPalette ----
    void loadToolPaletteForPlan(int plan) override;
    void removeToolSelection() override;
    void updatePlantGrowthIndicatorLevel() override;
    // Step the plant age shown by -1 and +1.
    void plantGrowthLeftButtonChanged() { stepPlantGrowth(-1); }
    void plantGrowthRightButtonChanged() { stepPlantGrowth(+1); }

    // The plan shown, -1 for none.
    int shownPlan() const { return shownPlan_; }
    QWidget* superToolView() const { return superToolView_; }
    // The matrix of the layout's view `index` (the host's: the plan number).
    ToolCellMatrix* toolButtons(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    // The matrix that the plan shows; null for none.
    ToolCellMatrix* toolButtonsForPlan(int plan) const;
    QProgressBar* plantGrowthLevelIndicator() const { return plantGrowthLevelIndicator_; }
    QToolButton* plantGrowthLeftButton() const { return plantGrowthLeftButton_; }
    QToolButton* plantGrowthRightButton() const { return plantGrowthRightButton_; }

private:
    void stepPlantGrowth(int delta);

    std::vector<int> plans_;
    std::vector<QWidget*> views_;
    std::vector<ToolCellMatrix*> buttons_;
    QWidget* superToolView_;
    QWidget* growthView_;
    QProgressBar* plantGrowthLevelIndicator_;
    QToolButton* plantGrowthLeftButton_;
    QToolButton* plantGrowthRightButton_;
    int shownPlan_ = -1;
    int shownIndex_ = -1;
    bool onePage_ = false;
    bool plantGrowth_ = true;
};

// The library page a plan tool shows and locks in the content panel, by
// the document's styles (custom doors 7, windows 8, accessories 0); none
// for every other tool.
std::optional<int> LibraryPageForTool(int tool, const DocState& settings);
// The plant growth level of an age step: rounded, at most the maximum, 1
// for a step of 0 or less.
int PlantGrowthLevel(float plantAge, int maximum);
// The status text of a plant age step: "Plant Growth at 3 Months" ...
QString PlantGrowthStatusText(float plantAge);

// Registers the makers of the three tool palettes with the application
// delegate; called with the inspector's at start-up.
void StartToolPalettes();
