/*
 * Describes the tool's two palettes as constant tables and hands them to the shell as layouts.
 * Four sets of the same eight shapes, in the same order, form the plan tools; the build's name
 * decides which of two view tables is used, and thereby which casing set answers to the casings
 * tool set. The edit tools are one table for both builds.
 */
#ifdef DOMISTO_WITH_PANES
#include "tools/portano/component_palettes.h"

#include "tools/portano/component_trackers.h"
#include "tools/portano/tool_builds.h"

#include <QtGlobal>

#include <cstring>

namespace {

// Marks the text for translation without translating it, since a constant table is filled before
// any translator is installed. The context given here has to match the one used when the cell is
// shown.
#define CELL(text, tag) {QT_TRANSLATE_NOOP("PlanToolPaletteController", text), tag}

constexpr ToolCell kWindowCasingCells[] = {
    CELL("Rectangle Window Casing", 7700),    CELL("Circle/Oval Window Casing", 7701),
    CELL("Line Window Casing", 7702),         CELL("Polygon Window Casing", 7703),
    CELL("Arc Window Casing", 7704),          CELL("Circular Arc Window Casing", 7705),
    CELL("Multigon Window Casing", 7706),     CELL("Curved Window Casing", 7707),
};
constexpr ToolCell kDoorCasingCells[] = {
    CELL("Rectangle Door Casing", 7900),    CELL("Circle/Oval Door Casing", 7901),
    CELL("Line Door Casing", 7902),         CELL("Polygon Door Casing", 7903),
    CELL("Arc Door Casing", 7904),          CELL("Circular Arc Door Casing", 7905),
    CELL("Multigon Door Casing", 7906),     CELL("Curved Door Casing", 7907),
};
constexpr ToolCell kPanelCells[] = {
    CELL("Rectangle Panel", 7950),    CELL("Circle/Oval Panel", 7951),   CELL("Line Panel", 7952),
    CELL("Polygon Panel", 7953),      CELL("Arc Panel", 7954),           CELL("Circular Arc Panel", 7955),
    CELL("Multigon Panel", 7956),     CELL("Curved Panel", 7957),
};
#undef CELL

// The grill cells show no tooltip; their names give the cells' initials.
#define GRILL(text, tag) {text, tag, false}
constexpr ToolCell kGrillCells[] = {
    GRILL("Rectangle Grill", 7800),    GRILL("Circle/Oval Grill", 7801),   GRILL("Line Grill", 7802),
    GRILL("Polygon Grill", 7803),      GRILL("Arc Grill", 7804),           GRILL("Circular Arc Grill", 7805),
    GRILL("Multigon Grill", 7806),     GRILL("Curved Grill", 7807),
};
#undef GRILL

// The two view tables differ only in their casing rows: the set that belongs to the other build
// carries -1 in place of a tool set number, so choosing kCasingsToolSet reaches just one of them.
constexpr PlanToolView kDoorBuildViews[] = {
    {"windowCasingToolView", kWindowCasingCells, -1},
    {"doorCasingToolView", kDoorCasingCells, kCasingsToolSet},
    {"panelToolView", kPanelCells, kPanelsToolSet},
    {"grillToolView", kGrillCells, kGrillsToolSet},
};
constexpr PlanToolView kWindowBuildViews[] = {
    {"windowCasingToolView", kWindowCasingCells, kCasingsToolSet},
    {"doorCasingToolView", kDoorCasingCells, -1},
    {"panelToolView", kPanelCells, kPanelsToolSet},
    {"grillToolView", kGrillCells, kGrillsToolSet},
};

#define EDIT(text, tag) {QT_TRANSLATE_NOOP("ToolPaletteController", text), tag}
constexpr ToolCell kEditCells[] = {
    EDIT("Selection", 200),
    EDIT("Resize Segment", 215),
    EDIT("Rotate", 202),
    EDIT("Zoom", 203),
    EDIT("Pan", 204),
    EDIT("Insert Point", kComponentInsertPointTool),
    EDIT("Remove Point", kComponentRemovePointTool),
    EDIT("Chamfer Corner", 7912),
    EDIT("Fillet Corner", 7910),
    EDIT("Inverted Fillet Corner", 7911),
};
#undef EDIT

}  // namespace

PlanToolPaletteLayout ComponentToolPlanToolPaletteLayout()
{
    // Names are compared by content, as two equal strings need not share an address. A build with
    // another name gets the window views.
    const bool doors = std::strcmp(CurrentComponentToolBuild().name, kPortanoBuild.name) == 0;
    // The spans point into the constant tables above, which live as long as the program, so the
    // layout may be kept after the return.
    return {doors ? std::span<const PlanToolView>(kDoorBuildViews) : std::span<const PlanToolView>(kWindowBuildViews),
            false, kCasingsToolSet};
}

EditToolPaletteLayout ComponentToolEditToolPaletteLayout()
{
    // The point tools are named here as well as in their cells; both places use the same constants
    // and must go on doing so.
    return {kEditCells, 2, kComponentInsertPointTool, kComponentRemovePointTool};
}

bool ComponentToolPaletteCloseRecordsHidden(AppController::Panel which) { return which == AppController::kInspector; }
#endif
