#ifdef DOMISTO_WITH_PANES
#include "tools/terravel/terrain_palettes.h"

#include <QtGlobal>

namespace {

#define CELL(text, tag) {QT_TRANSLATE_NOOP("PlanToolPaletteController", text), tag}
constexpr ToolCell kTopographyCells[] = {
    CELL("Straight-Edge Topography", 7512), CELL("Curved Topography", 7511), CELL("Building Pad", 7650),
    CELL("Excavate Topography", 7509),
};
#undef CELL

constexpr int kLandscapePlanIndex = 7;
const PlanToolView kTopographyViews[] = {{"topographyToolView", kTopographyCells, kLandscapePlanIndex}};

}  // namespace

PlanToolPaletteLayout TerravelPlanToolPaletteLayout() { return {kTopographyViews, false, kLandscapePlanIndex}; }
#endif
