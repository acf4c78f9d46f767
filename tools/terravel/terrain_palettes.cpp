/*
 * Supplies the terrain tool's palette contents as constant tables of titles and tool numbers,
 * wrapped in the layout structures that the palettes take. The titles are only marked for
 * translation. The tables have static storage, so a layout that refers to them stays valid after
 * the function returns.
 */
#ifdef DOMISTO_WITH_PANES
#include "tools/terravel/terrain_palettes.h"

#include "engine/model/edit_state.h"

#include <QtGlobal>

namespace {

#define CELL(text, tag) {QT_TRANSLATE_NOOP("PlanToolPaletteController", text), tag}
constexpr ToolCell kTopographyCells[] = {
    CELL("Curved Topography", 7511),       CELL("Straight Topography", 7512), CELL("Rectangle Topography", 7651),
    CELL("Circle/Oval Topography", 7652),  CELL("Arc Topography", 7653),      CELL("Circular Arc Topography", 7654),
    CELL("Multigon Topography", 7655),     CELL("Building Pad Area", 7650),   CELL("Slope Lot Section", 7510),
};
#undef CELL

#define CELL(text, tag) {QT_TRANSLATE_NOOP("ToolPaletteController", text), tag}
constexpr ToolCell kEditCells[] = {
    CELL("Selection", 200),
    CELL("Rotate", 202),
    CELL("Zoom", 203),
    CELL("Pan", 204),
    CELL("View Point", kViewPointTool),
    CELL("Zero-offset Dimension", 209),
    CELL("Insert Point", kInsertPointTool),
    CELL("Remove Point", kRemovePointTool),
};
#undef CELL

constexpr int kLandscapePlanIndex = 7;
// The single page carries the same index that TerravelPlanToolPaletteLayout passes, so the two
// must change together.
const PlanToolView kTopographyViews[] = {{"landscapeToolView", kTopographyCells, kLandscapePlanIndex}};

}  // namespace

PlanToolPaletteLayout TerravelPlanToolPaletteLayout() { return {kTopographyViews, false, kLandscapePlanIndex, true}; }

EditToolPaletteLayout TerravelEditToolPaletteLayout()
{
    // Only the column count is taken from the host's layout; the cells and the two point tools are
    // given here.
    const EditToolPaletteLayout host = HostEditToolPaletteLayout();
    return {kEditCells, host.columns, kInsertPointTool, kRemovePointTool};
}
#endif
