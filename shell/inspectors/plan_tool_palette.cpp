/*
 * Runs the palette of drawing tools, which shows one plan's cells at a time above an optional
 * plant growth control. The constructor builds a view and a cell matrix for every plan of the
 * layout, and loadToolPaletteForPlan swaps the wanted one into the window. A click on a cell
 * reaches selectTool, which makes its tag the global gCurTool, clears the edit palette's selection
 * and sets the library page that goes with the tool. The growth buttons step the plants' age and
 * then refresh the indicator and status text from the document settings. StartToolPalettes
 * registers the makers of this palette and of the edit and snap palettes.
 */
#include "shell/inspectors/plan_tool_palette.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/fileformats/type_data.h"
#include "engine/render/plant_growth.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/content_panel_link.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/snap_palette.h"
#include "shell/inspectors/tool_cell_matrix.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include <span>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("PlanToolPaletteController", text); }

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it as it is, which
// keeps the tables constexpr. Its context must stay the same as the one in Tr and the one handed
// to ToolCellMatrix, or the translations are not found.
#define CELL(text, tag) {QT_TRANSLATE_NOOP("PlanToolPaletteController", text), tag}

// In all these tables the tag is the tool number that selectTool stores in gCurTool. It has to fit
// in int16_t, and it must not be -1, which stands for no selected cell.
constexpr ToolCell kFoundationCells[] = {
    CELL("Foundation Perimeter", 7000), CELL("Stiffener Beam", 7001), CELL("Foundation Pier", 7002),
    CELL("Post-tension Strand", 7003), CELL("Foundation Slope", 7004),
};
constexpr ToolCell kFloorCells[] = {
    CELL("Exterior Wall", 7050), CELL("Custom-length Exterior Wall", 7051), CELL("Interior Wall", 7052),
    CELL("Custom-length Interior Wall", 7053), CELL("Curved Wall", 7054), CELL("Wall Break", 7055),
    CELL("Door", 7056), CELL("Window", 7057), CELL("Straight Stairway", 7058), CELL("Curved Stairway", 7059),
    CELL("Straight Railing", 7060), CELL("Curved Railing", 7061), CELL("Floor", 7062), CELL("Floor Cutout", 7063),
    CELL("Wall Accessory", 7064),
};
constexpr ToolCell kElectricalCells[] = {
    CELL("110v Receptacle", 7100), CELL("110v GFI/Switched/Weather-proof Receptacle", 7101),
    CELL("110v Floor/Ceiling Receptacle", 7102), CELL("220v Receptacle", 7103),
    CELL("220v Floor/Ceiling Receptacle", 7104), CELL("Switch", 7105), CELL("3/4/5-Way Switch", 7106),
    CELL("Dimmer/Weather-proof Switch", 7107), CELL("Switch Connector", 7108), CELL("Fixture Lights", 7109),
    CELL("Flood Light", 7110), CELL("Ceiling Fan", 7111), CELL("Cable Outlet", 7112), CELL("Phone Outlet", 7113),
    CELL("Smoke Detector", 7114), CELL("Thermostat", 7115),
};
constexpr ToolCell kPlumbingCells[] = {
    CELL("Hose Bib", 7200), CELL("Gas Bib", 7201), CELL("Floor Drain", 7202), CELL("Toilet", 7203),
    CELL("Single Sink", 7204), CELL("Double Sink", 7205), CELL("Triple Sink", 7206), CELL("Oval Sink", 7207),
    CELL("Bath Tub", 7208), CELL("Spa Tub", 7209), CELL("Shower", 7210), CELL("Water Heater", 7211),
};
constexpr ToolCell kRoofingCells[] = {
    CELL("Gable", 7300), CELL("Hip", 7301), CELL("Hip/Gable", 7302), CELL("Gable Connector", 7303),
    CELL("Hip Connector", 7304), CELL("Cross Connector", 7305), CELL("Freehand Roof", 7306),
    CELL("Four-point Freehand Roof (Wall Assist)", 7307), CELL("Three-point Freehand Roof (Wall Assist)", 7308),
    CELL("Dormer Cutout", 7309), CELL("Skylight", 7310),
};
constexpr ToolCell kHVACCells[] = {
    CELL("Air Duct", 7400), CELL("Floor Register", 7401), CELL("Ceiling Register", 7402), CELL("Air Return", 7403),
    CELL("Furnace", 7404), CELL("Air Conditioner", 7405), CELL("Heater Pump", 7406), CELL("Baseboard Heater", 7407),
};
// Some texts repeat those of the floor table, but the tags differ: Straight Railing is 7602 here
// and 7060 there. Code that looks for a tool has to go by the tag.
constexpr ToolCell kDeckCells[] = {
    CELL("Deck with Railing", 7600), CELL("Deck without Railing", 7601), CELL("Straight Railing", 7602),
    CELL("Curved Railing", 7603), CELL("Straight Stairway", 7604), CELL("Curved Stairway", 7605),
    CELL("Deck Cutout", 7606),
};
constexpr ToolCell kLandscapeCells[] = {
    CELL("Property Line", 7500), CELL("Ground Fill Region", 7501), CELL("Pathway/Driveway", 7502),
    CELL("Fill", 7503), CELL("Edging", 7504), CELL("Fence", 7505), CELL("Gate", 7506),
    CELL("Retaining Wall", 7507), CELL("Sprinkler Head", 7508), CELL("Excavate Topography", 7509),
};
constexpr ToolCell kDetailCells[] = {
    CELL("Rectangle", 7700), CELL("Circle/Oval", 7701), CELL("Line", 7702), CELL("Polygon", 7703),
    CELL("Arc", 7704), CELL("Circular Arc", 7705), CELL("Multigon", 7706), CELL("Curve", 7707),
};

#undef CELL

// The last number is the plan that callers ask for. It equals the position in this table, but
// lookups compare the number itself, so another layout may leave plans out or order them
// differently.
const PlanToolView kPlans[] = {
    {"foundationToolView", kFoundationCells, 0}, {"floorToolView", kFloorCells, 1},
    {"electricalToolView", kElectricalCells, 2}, {"plumbingToolView", kPlumbingCells, 3},
    {"roofingToolView", kRoofingCells, 4},       {"HVACToolView", kHVACCells, 5},
    {"deckToolView", kDeckCells, 6},             {"landscapeToolView", kLandscapeCells, 7},
    {"detailToolView", kDetailCells, 8},
};

constexpr int kColumns = 8;

}  // namespace

PlanToolPaletteLayout HostPlanToolPaletteLayout() { return {kPlans, true, 1}; }
// constinit fills the slot before any dynamic initializer runs, so a replacement made by one is
// not overwritten. The palette reads the slot once, in its constructor, so a replacement has to be
// in place before the palette is made.
constinit Replaceable<PlanToolPaletteLayout()> PlanToolPaletteLayoutFor(&HostPlanToolPaletteLayout);

// Doors, windows and skylights are tied to a page only while their current style is the custom
// one; wall accessories are tied to page 0 under any settings. No value means that selectTool
// leaves the choice of page open.
std::optional<int> LibraryPageForTool(int tool, const DocState& settings)
{
    if (tool == kDoorTool && settings.doorStyle == kCustomDoorStyle)
        return 7;
    if (tool == kWindowTool && settings.windowStyle == kCustomWindowStyle)
        return 8;
    if (tool == kSkylightTool && settings.skylightStyle == kCustomSkylightStyle)
        return 8;
    if (tool == kWallAccessoryTool)
        return 0;
    return std::nullopt;
}

// Rounds to the nearest step and keeps it between 1 and the maximum. With a maximum of 10, an age
// of 2.4 gives 2, 2.5 gives 3, 0.2 gives 1 and 14 gives 10.
int PlantGrowthLevel(float plantAge, int maximum)
{
    const int level = static_cast<int>(plantAge + 0.5f);
    if (level <= 0)
        return 1;
    return level > maximum ? maximum : level;
}

QString PlantGrowthStatusText(float plantAge)
{
    // Steps 1 to 3 are quarters of the first year and each later step is a whole year, so step 4
    // reads 1 year and step 10 reads 7 years.
    const int n = static_cast<int>(plantAge);
    switch (n) {
    case 1:
        return Tr("Plant Growth at 3 Months");
    case 2:
        return Tr("Plant Growth at 6 Months");
    case 3:
        return Tr("Plant Growth at 9 Months");
    default:
        return Tr("Plant Growth at %1 Years").arg(n - 3);
    }
}

PlanToolPaletteController::PlanToolPaletteController()
    : ToolPaletteWindow(AppController::kPlanTools, Tr("Plan Tools")),
      superToolView_(new QWidget(window())),
      growthView_(new QWidget(window())),
      plantGrowthLevelIndicator_(new QProgressBar(growthView_)),
      plantGrowthLeftButton_(new QToolButton(growthView_)),
      plantGrowthRightButton_(new QToolButton(growthView_))
{
    superToolView_->setObjectName(QStringLiteral("superToolView"));
    const PlanToolPaletteLayout layout = PlanToolPaletteLayoutFor();
    plantGrowth_ = layout.plantGrowth;
    onePage_ = layout.onePage;
    // plans_, views_ and buttons_ grow together, and one index serves all three; shownIndex_
    // depends on that.
    for (const PlanToolView& plan : layout.views) {
        // Made without a parent, because loadToolPaletteForPlan puts a view into superToolView_
        // only while it is shown.
        auto* view = new QWidget;
        view->setObjectName(QLatin1String(plan.name));
        auto* matrix = new ToolCellMatrix(plan.cells, kColumns, "PlanToolPaletteController", view);
        matrix->setAction([this](ToolCellMatrix& sender, bool) { selectTool(sender); });
        view->resize(matrix->size());
        plans_.push_back(plan.plan);
        views_.push_back(view);
        buttons_.push_back(matrix);
    }
    // The growth control: the level between its two step buttons.
    plantGrowthLevelIndicator_->setObjectName(QStringLiteral("plantGrowthLevelIndicator"));
    plantGrowthLevelIndicator_->setTextVisible(false);
    plantGrowthLevelIndicator_->setEnabled(false);
    plantGrowthLevelIndicator_->setFixedSize(60, 12);
    plantGrowthLeftButton_->setObjectName(QStringLiteral("plantGrowthLeftButton"));
    plantGrowthLeftButton_->setArrowType(Qt::LeftArrow);
    plantGrowthLeftButton_->setToolTip(Tr("Younger Plants"));
    // Without focus, a click on a step button leaves the keyboard where it was.
    plantGrowthLeftButton_->setFocusPolicy(Qt::NoFocus);
    plantGrowthRightButton_->setObjectName(QStringLiteral("plantGrowthRightButton"));
    plantGrowthRightButton_->setArrowType(Qt::RightArrow);
    plantGrowthRightButton_->setToolTip(Tr("Older Plants"));
    plantGrowthRightButton_->setFocusPolicy(Qt::NoFocus);
    auto* growth = new QHBoxLayout(growthView_);
    growth->setContentsMargins(4, 2, 4, 2);
    growth->setSpacing(2);
    growth->addWidget(plantGrowthLeftButton_);
    growth->addWidget(plantGrowthLevelIndicator_);
    growth->addWidget(plantGrowthRightButton_);
    growthView_->adjustSize();
    // With window() as the context object, Qt drops both connections when the window is destroyed.
    connect(plantGrowthLeftButton_, &QToolButton::clicked, window(), [this] { plantGrowthLeftButtonChanged(); });
    connect(plantGrowthRightButton_, &QToolButton::clicked, window(), [this] { plantGrowthRightButtonChanged(); });
    growthView_->setVisible(plantGrowth_);
    // Comes last because it picks from the filled views_ and measures the finished growth control.
    loadToolPaletteForPlan(layout.initialPlan);
}

// The first view with the number wins. A negative plan finds nothing, even if a layout gave a view
// that number.
ToolCellMatrix* PlanToolPaletteController::toolButtonsForPlan(int plan) const
{
    for (size_t i = 0; i < plans_.size(); ++i)
        if (plans_[i] == plan && plan >= 0)
            return buttons_[i];
    return nullptr;
}

PlanToolPaletteController* PlanToolPaletteController::sharedPlanToolPaletteController()
{
    // Null when there is no shared palette or when it is of another class, so callers have to test
    // the result.
    return dynamic_cast<PlanToolPaletteController*>(SharedPlanToolPalette());
}

void PlanToolPaletteController::loadToolPaletteForPlan(int plan)
{
    int index = -1;
    for (size_t i = 0; i < plans_.size() && index < 0; ++i)
        if (plans_[i] == plan && plan >= 0)
            index = static_cast<int>(i);
    // A one-page layout shows its first view for whatever plan is asked, even one it does not
    // list; shownPlan_ still records the plan that was asked for.
    if (onePage_ && !views_.empty())
        index = 0;
    QWidget* view = index >= 0 ? views_[static_cast<size_t>(index)] : nullptr;
    // The old view is taken out but not deleted: views_ still points to it, and it is put back
    // when its plan is next loaded. This has to happen before shownIndex_ is overwritten.
    if (shownIndex_ >= 0) {
        views_[static_cast<size_t>(shownIndex_)]->hide();
        views_[static_cast<size_t>(shownIndex_)]->setParent(nullptr);
    }
    shownIndex_ = index;
    shownPlan_ = view ? plan : -1;
    const QSize size = view ? view->size() : QSize(0, 0);
    // The growth control sits below the plan's cells.
    const QSize growth = plantGrowth_ ? growthView_->sizeHint() : QSize(0, 0);
    superToolView_->setGeometry(0, 0, size.width(), size.height());
    growthView_->setGeometry(0, size.height(), growth.width(), growth.height());
    if (view) {
        view->setParent(superToolView_);
        view->move(0, 0);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        view->show();
    }
    // As wide as the wider part and as tall as both together: cells of 200 by 50 over a growth
    // control of 110 by 20 make a window of 200 by 70.
    window()->setFixedSize(std::max(size.width(), growth.width()), size.height() + growth.height());
}

void PlanToolPaletteController::removeToolSelection()
{
    if (shownIndex_ >= 0)
        buttons_[static_cast<size_t>(shownIndex_)]->deselectAllCells();
}

void PlanToolPaletteController::selectTool(ToolCellMatrix& sender)
{
    const int t = sender.selectedTag();
    // No cell is selected after the click. If the current tool belongs to the shown matrix, its
    // cell is lit again, so clicking cannot leave that tool unmarked; if the tool comes from
    // elsewhere, the matrix stays clear.
    if (t == -1) {
        if (shownIndex_ >= 0 && buttons_[static_cast<size_t>(shownIndex_)]->hasCellWithTag(gCurTool))
            buttons_[static_cast<size_t>(shownIndex_)]->selectCellWithTag(gCurTool);
        return;
    }
    if (t == gCurTool)
        return;
    // Set before the palettes, the library and the properties are updated, so that whatever they
    // read from gCurTool is the new tool.
    gCurTool = static_cast<int16_t>(t);
    if (EditToolPalette* edit = SharedEditToolPalette())
        edit->removeToolSelection();
    // This also clears the cell just clicked when the sender is the shown matrix, which is why the
    // next line selects it again.
    removeToolSelection();
    sender.selectCellWithTag(t);
    if (const DocState* settings = CurrentDocState()) {
        // A tool with a page of its own locks the library to it; any other tool lifts a lock left
        // by the one before.
        if (const std::optional<int> page = LibraryPageForTool(t, *settings))
            ShowLockedLibraryPage(*page);
        else
            AllowLibraryPageChoice();
    }
    if (QDVWindowController* main = SharedMainWindowController())
        main->docView()->setCursor(Qt::CrossCursor);
    if (gCurDocument && gCurDocument->itsLayers)
        SelectAllLayers(gCurDocument->itsLayers, 2, 0);
    gShellServices.UpdatePropertiesState(1);
    Refresh();
}

void PlanToolPaletteController::updatePlantGrowthIndicatorLevel()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const int maximum = gCurDocument->itsMaximumPlantAge;
    const int level = PlantGrowthLevel(settings->plantAge, maximum);
    // The upper end is at least 1 because a QProgressBar with the range 0 to 0 turns into a busy
    // indicator.
    plantGrowthLevelIndicator_->setRange(0, std::max(maximum, 1));
    plantGrowthLevelIndicator_->setValue(level);
    // The buttons stop at the ends of the range: at level 1 only older is offered, at the maximum
    // only younger, and with a maximum of 1 neither.
    plantGrowthLeftButton_->setEnabled(level != 1);
    plantGrowthRightButton_->setEnabled(level != maximum);
}

void PlanToolPaletteController::stepPlantGrowth(int delta)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The age is passed rounded, so 3.6 goes in as 4. The indicator and the status text read
    // settings->plantAge after this call and show whatever it holds by then, so they must stay
    // below it.
    RealTimePlantGrowthD3D(static_cast<int16_t>(settings->plantAge + 0.5f), static_cast<int16_t>(delta));
    updatePlantGrowthIndicatorLevel();
    if (QDVWindowController* main = SharedMainWindowController())
        main->setStatusBarText(PlantGrowthStatusText(settings->plantAge));
}

// Only registers how to build the palettes; each maker returns a new one, owned by its caller.
// Call it before any of these panels is asked for.
void StartToolPalettes()
{
    AppController::registerPanelMaker(AppController::kEditTools, []() -> std::unique_ptr<FloatingPanel> {
        return std::make_unique<ToolPaletteController>();
    });
    AppController::registerPanelMaker(AppController::kSnapTools, []() -> std::unique_ptr<FloatingPanel> {
        return std::make_unique<SnapPaletteController>();
    });
    AppController::registerPanelMaker(AppController::kPlanTools, []() -> std::unique_ptr<FloatingPanel> {
        return std::make_unique<PlanToolPaletteController>();
    });
}
