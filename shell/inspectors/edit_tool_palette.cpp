/*
 * Turns a click on an editing tool button into application state. The matrix's action calls
 * selectTool, which writes the global gCurTool, has the plan palette drop its highlight, refreshes
 * the inspector state, runs what the chosen tool needs at once and then sets the plan's cursor.
 * The cells and the two point tools come from EditToolPaletteLayoutFor, which the constructor
 * reads once and IsPointTool asks again at each call. The highlighted cell and gCurTool are
 * separate pieces of state, so the methods here have to keep them in step.
 */
#include "shell/inspectors/edit_tool_palette.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "shell/core/application.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/content_panel_link.h"
#include "shell/inspectors/tool_cell_matrix.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ToolPaletteController", text); }

// The labels stay as source text: the macro just marks them for extraction, under the same context
// name the constructor hands to the matrix. The array needs static storage because the layout
// holds it as a span, which does not keep its cells alive.
constexpr ToolCell kEditCells[] = {
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Selection"), 200},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Resize Segment"), 201},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Rotate"), 202},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Zoom"), 203},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Pan"), 204},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "View Point"), kViewPointTool},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Text"), 207},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Dimension Wall Spacing"), 208},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Zero-offset Dimension"), 209},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Offset Dimension"), 210},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Length Dimension"), 211},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Diameter Dimension"), 212},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Leader Dimension"), 213},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Insert Point"), 7900},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Remove Point"), 7901},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Fillet Corner"), 7910},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Inverted Fillet Corner"), 7911},
    {QT_TRANSLATE_NOOP("ToolPaletteController", "Chamfer Corner"), 7912},
};

bool IsPointTool(int tool)
{
    const EditToolPaletteLayout layout = EditToolPaletteLayoutFor();
    return tool == layout.insertPointTool || tool == layout.removePointTool;
}

void SetPlanCursor(const QCursor& cursor)
{
    if (QDVWindowController* main = SharedMainWindowController())
        main->docView()->setCursor(cursor);
}

}  // namespace

EditToolPaletteLayout HostEditToolPaletteLayout() { return {kEditCells, 2, kInsertPointTool, kRemovePointTool}; }
// constinit gives the slot the host layout before any dynamic initialiser runs. A replacement has
// to be in place before the palette is built, since the constructor takes the cells just once.
constinit Replaceable<EditToolPaletteLayout()> EditToolPaletteLayoutFor(&HostEditToolPaletteLayout);

Qt::CursorShape EditToolCursorShape(int tool)
{
    // The point tools are known by the layout and not by fixed numbers, so they are tested ahead
    // of the switch. With the host layout 7900 and 7901 return here, and neither has a case below.
    if (IsPointTool(tool))
        return Qt::CrossCursor;
    switch (tool) {
    case 203:
        return Qt::BitmapCursor;  // the delegate's zoom cursor
    case 204:
        return Qt::OpenHandCursor;
    case 202:
    case 205:
    case 207: case 208: case 209: case 210: case 211: case 212: case 213:
    case 7910: case 7911: case 7912:
        return Qt::CrossCursor;
    // Tools 200 and 201 end here, as does any number without a case.
    default:
        return Qt::ArrowCursor;
    }
}

ToolPaletteController::ToolPaletteController() : ToolPaletteWindow(AppController::kEditTools, Tr("Editing Tools"))
{
    const EditToolPaletteLayout layout = EditToolPaletteLayoutFor();
    toolButtons_ = new ToolCellMatrix(layout.cells, layout.columns, "ToolPaletteController", window());
    toolButtons_->setObjectName(QStringLiteral("toolButtons"));
    auto* column = new QVBoxLayout(window());
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(toolButtons_);
    toolButtons_->setAction([this](ToolCellMatrix&, bool doubleClick) { selectTool(doubleClick); });
    gCurTool = kArrowTool;
    toolButtons_->selectCellWithTag(kArrowTool);
    window()->adjustSize();
}

ToolPaletteController* ToolPaletteController::sharedToolPaletteController()
{
    // The cast gives null both when no palette is shared and when the shared one is another kind
    // of EditToolPalette.
    return dynamic_cast<ToolPaletteController*>(SharedEditToolPalette());
}

void ToolPaletteController::selectArrowTool()
{
    // gCurTool is not assigned here, unlike in the constructor; this body sets the highlight and
    // the cursor.
    toolButtons_->selectCellWithTag(kArrowTool);
    AllowLibraryPageChoice();
    SetPlanCursor(Qt::ArrowCursor);
}

// Leaves gCurTool alone, so the matrix can show no cell while a tool is still current.
void ToolPaletteController::removeToolSelection() { toolButtons_->deselectAllCells(); }

void ToolPaletteController::selectTool(bool doubleClick)
{
    const int tag = toolButtons_->selectedTag();
    if (tag != gCurTool) {
        // A click can leave no cell selected. With tool 204 current, the matrix is asked to select
        // 204 again and the rest is skipped, so -1 never reaches gCurTool.
        if (tag == -1) {
            toolButtons_->selectCellWithTag(gCurTool);
            return;
        }
        // Written before the calls below, so that whatever UpdatePropertiesState reaches already
        // sees the new tool.
        gCurTool = static_cast<int16_t>(tag);
        if (PlanToolPalette* plan = SharedPlanToolPalette())
            plan->removeToolSelection();
        gShellServices.UpdatePropertiesState(1);
        AllowLibraryPageChoice();
    }
    // Outside the change test above, so a double click on the tool that is already current still
    // sends its action.
    if (doubleClick) {
        if (tag == 200)
            SendActionToFirstResponder("moveObjects:", 0);
        else if (tag == 202)
            SendActionToFirstResponder("rotateObjects:", 0);
        else if (tag == 203)
            SendActionToFirstResponder("setPlanZoom:", 0);
    }
    QDVWindowController* main = SharedMainWindowController();
    if (tag == kViewPointTool) {
        LiveViewController* liveView = LiveViewController::sharedLiveViewController();
        liveView->freeWalkThrough();
        if (!liveView->isVisible())
            QDVApplication::showLiveViewPanel();
        if (QWidget* view = liveView->liveViewOGLView())
            view->update();
        // The plan keeps the keys.
        if (main)
            main->window()->activateWindow();
    }
    // Without a document, a current floor and a layer list, neither the selection nor the cursor
    // is touched.
    if (gCurDocument && gCurDocument->itsCurLayer && gCurDocument->itsLayers) {
        if (tag >= 207 && tag <= 213)
            SelectAllLayers(gCurDocument->itsLayers, 2, 0);
        else if (IsPointTool(tag))
            SelectVisualLayer(gCurDocument->itsCurLayer, 1, 0);
        const Qt::CursorShape shape = EditToolCursorShape(tag);
        AppController* app = AppController::sharedAppController();
        // The bitmap shape is a marker and carries no image, so the real cursor comes from the
        // application controller. When there is no controller the plan keeps the cursor it had.
        if (shape == Qt::BitmapCursor && app)
            SetPlanCursor(app->zoomCursor());
        else if (shape != Qt::BitmapCursor)
            SetPlanCursor(QCursor(shape));
    }
    Refresh();
}
