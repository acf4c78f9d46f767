#pragma once
// The roof tool's document window, palettes, inspector choice and object
// context menu (the full build only), and the slots they fill:
//   MakeWindowController (shell/core/document.h)  <- TeguloMakeWindowController
//   PlanToolPaletteLayoutFor (shell/inspectors/plan_tool_palette.h)  <- TeguloPlanToolPaletteLayout
//   EditToolPaletteLayoutFor (shell/inspectors/edit_tool_palette.h)  <- TeguloEditToolPaletteLayout
//   ToolPropertyType, ProgramInspectorPane, PaneClassForType
//     (shell/inspectors/inspector_tables.h)  <- TeguloToolPropertyType, TeguloInspectorPane,
//     TeguloPaneClassForType
//   TakeExportSide (shell/core/live_view_export.h)  <- TeguloTakeExportSide
//   RenderLiveViewForExport (shell/core/live_view_export.h)  <- TeguloRenderLiveViewForExport
//   gPlanClickSeams.PopUpObjectContextMenu (shell/core/plan_clicks.h)  <- PopUpTeguloObjectContextMenu
#ifdef DOMISTO_TOOL_FRAME

#include "engine/model/view_rects.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/inspector_tables.h"
#include "shell/inspectors/plan_tool_palette.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QLineEdit;
class QMenu;
class QWidget;
struct ClickInfo;

inline constexpr const char* kTeguloAssistantItem = "Document Toolbar Tegulo Item";
// The roofing plan, where the tool's window opens.
inline constexpr int kRoofingToolSet = 4;
inline constexpr int32_t kCustomRoofRegionTool = 7309;
inline constexpr int32_t kTeguloSkylightTool = 7311;

// The roof tool's window: no floor tabs (the plan fills the container), a
// toolbar with the assistant in place of the content library and the tool
// launcher, opened on the roofing plan with the arrow tool.
class TeguloWindowController : public QDVWindowController {
public:
    explicit TeguloWindowController(QDVDocument* document);
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();

private:
    void setupToolbar();
};

std::unique_ptr<QDVWindowController> TeguloMakeWindowController(QDVDocument* document);

// The shared palette with the roof tool's roofing page (ten cells ending in
// the custom roof region), opened on the roofing plan.
PlanToolPaletteLayout TeguloPlanToolPaletteLayout();
// Selection, segment resize, rotation, zoom, pan, view point and the two
// point tools: no text, dimension or corner cells.
EditToolPaletteLayout TeguloEditToolPaletteLayout();

// The roof tool's pane of a tool: the skylight tool is 7311, the custom
// roof region 7309 has its own pane; every tool not in the table has none.
int32_t TeguloToolPropertyType(int32_t tool);
// The custom roof region's pane for pane type 7309.
InspectorPane* TeguloInspectorPane(int32_t paneType, bool toolPane);
// Mesh groups (194) have no pane here.
PaneClass TeguloPaneClassForType(int32_t paneType);

// The object context menu: roof commands for a wall structure with a roof
// state, the movement lock with Cut and Copy for roofs and panels, nothing
// for openings, skylights and dormers, and "Move to Plan" for the rest. Null
// without a found object. The menu belongs to `parent`.
QMenu* TeguloObjectContextMenuWithClickInfo(const ClickInfo* click, QWidget* parent);
void PopUpTeguloObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click);

// The 3D image's and print's size fields: the whole number the text starts
// with, at least 16 (nothing typed or a negative number gives 16), never
// refused here; a size no picture can have is refused by the render.
std::optional<int64_t> TeguloTakeExportSide(QLineEdit* field);

// The picture of an export or print: qualities 1 to 4 render afresh; "Current
// Image" (0) is what the view shows, so only the window's resize redraws it
// and the scene is not marked for a fresh render.
void TeguloRenderLiveViewForExport(int16_t quality);

#endif
