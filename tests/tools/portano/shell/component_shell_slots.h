/*
 * Puts the shell functions that the component tool replaced back to the host's versions, so that
 * later tests in the same process do not run the tool's code. The engine's slots go first, through
 * RestoreComponentToolSlots, and the shell's follow one by one. The window fixture calls this in
 * TearDown, before the host fixture takes its own state down.
 */
#pragma once
// The shell's slots the component tool's install fills, back on the host's
// versions, with the engine's (component_slots.h).

#include "shell/core/slots.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/plan_clicks.h"
#include "shell/inspectors/slots.h"
#include "shell/library/category_trees.h"
#include "shell/library/content_view.h"
#include "shell/library/plant_search_sheets.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/common/live_view/main_window_live_view.h"

// A slot that the install fills but that has no line here would keep the tool's version for the
// rest of the process.
inline void RestoreComponentToolShellSlots()
{
    RestoreComponentToolSlots();
    TerminateApplication.Restore();
    RegisterPreferenceDefaults.Restore();
    DocumentDisplayName.Restore();
    SharedLiveViewController.Restore();
    SetToHomeView.Restore();
    MakeWindowController.Restore();
    PlanClickRulesFor.Restore();
    ScrollWheelZoom.Restore();
    TopViewZoomLimits.Restore();
    CalculatePaperScale.Restore();
    CalculateTileScale.Restore();
    ShowPreferenceWindow.Restore();
    PerformPlanDrop.Restore();
    SheetEditDone.Restore();
    TraceImageResizeUndoName.Restore();
    MeasurementOptionsChanged.Restore();
    PaletteCloseRecordsHidden.Restore();
    // The context menus are put back by running their installer again rather than by a Restore
    // call.
    InstallContextMenus();
    PlanToolPaletteLayoutFor.Restore();
    EditToolPaletteLayoutFor.Restore();
    ToolPropertyType.Restore();
    PaneTypeOfObject.Restore();
    PaneClassForType.Restore();
    PaneClassForObject.Restore();
    MakePane.Restore();
    ContentPanelPagesFor.Restore();
    BuildAccessoriesCategoryTree.Restore();
    BuildColorCategoryTree.Restore();
    BuildMaterialCategoryTree.Restore();
    BuildObjectCategoryTree.Restore();
    BuildPlantCategoryTree.Restore();
    BuildTemplateCategoryTree.Restore();
    BuildTrimCategoryTree.Restore();
    BuildCustomDoorCategoryTree.Restore();
    BuildCustomWindowCategoryTree.Restore();
    ContentGridDragData.Restore();
    ContentGridAppliesEntries.Restore();
    PlantNameSearchAllowed.Restore();
}
