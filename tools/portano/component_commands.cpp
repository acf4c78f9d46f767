// The command handler exists in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/component_commands.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_primitives.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "tools/portano/component_join.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_window.h"
#include "tools/portano/grill_builder.h"
#include "tools/portano/home_view.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/save_object.h"
#include "tools/portano/tool_builds.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

// Carries out the tool's menu and button commands on the current document. A command first checks
// that what it needs is there, then edits objects through the shared engine calls, refits the
// preview wall and redraws, and stores its undo step only after the edit. Flip and mirror borrow
// the shared event handler with undo switched off, and read gCommandHappened to learn whether
// anything was changed. Stepping the selection changes no design, so it has no refit and no undo
// step. performAction maps action names to these commands.
void Undo(const char* name) { StoreUndo(QCoreApplication::translate("Win32EventHandler", name).toUtf8().constData()); }

// One null test on the result covers both settings and layers, so after it a caller may use
// gCurDocument->itsLayers directly.
DocState* SettingsWithLayers()
{
    DocState* settings = CurrentDocState();
    return settings && gCurDocument->itsLayers ? settings : nullptr;
}

// Only an existing plan view can refuse the edit; without a main window or a view the answer is
// true.
bool MainViewAllowsEdit()
{
    QDVWindowController* window = SharedMainWindowController();
    QDVDocumentView* view = window ? window->docView() : nullptr;
    return !view || view->shouldProceedWithEditEvent();
}

// The redraw that follows every command's edit: preview wall, plan.
void RefitAndRedraw()
{
    UpdateCasingRelated(false);
    Refresh();
}

}  // namespace

// Decided by comparing auxletID with Portano's build; any other build gets the window casing.
int32_t ConvertedCasingKind()
{
    return CurrentComponentToolBuild().auxletID == kPortanoBuild.auxletID ? kDoorCasingComponent
                                                                         : kWindowCasingComponent;
}

ComponentEventHandler* ComponentEventHandler::sharedEventHandler()
{
    // Built on the first call and kept until the program ends; callers share it and must not
    // delete it.
    static ComponentEventHandler handler;
    return &handler;
}

void ComponentEventHandler::clearWorkspace()
{
    if (!gCurDocument)
        return;
    // Only the objects go, the layers stay: next is read after the delete, so the layer itself
    // must outlive DeleteLayerObjects.
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    UpdateCasingRelated(false);
    RenderAllLayers();
    Refresh();
    Undo("Clear Workspace");
}

void ComponentEventHandler::saveObjectToLibraryAndTerminate(bool terminate)
{
    SaveObjectToLibraryAndTerminate(terminate);
}

void ComponentEventHandler::selectNextObject()
{
    if (!gCurDocument)
        return;
    SelectNextObject();
    InspectorRefresh();
    ResetStandardTool(true);
    Refresh();
}

void ComponentEventHandler::selectPreviousObject()
{
    if (!gCurDocument)
        return;
    SelectPrevObject();
    InspectorRefresh();
    ResetStandardTool(true);
    Refresh();
}

void ComponentEventHandler::flipObjectsUsingCommand(int32_t command)
{
    if (!SettingsWithLayers())
        return;
    // The shared flip does the turning; its undo step waits for the refit.
    {
        // The braces end this override before the refit and this command's own Undo call.
        const ScopedGlobal<uint8_t> undo(gUndoActive, 0);
        Win32EventHandler::sharedEventHandler()->flipObjectsUsingCommand(command);
    }
    // Saved at once, so nothing the refit does can alter the answer. The refit and the inspector
    // refresh run either way; only the undo step depends on it.
    const bool flipped = gCommandHappened != 0;
    Update3DWallAllLayers(gCurDocument->itsLayers);
    UpdateAllWallAttachmentsAllLayers(gCurDocument->itsLayers);
    RefitAndRedraw();
    InspectorRefresh();
    if (flipped)
        Undo("Flip");
}

void ComponentEventHandler::mirrorObjectsUsingCommand(int32_t command)
{
    if (!SettingsWithLayers())
        return;
    // Cleared first, so that a flag left by an earlier command is not taken for a mirror.
    gCommandHappened = 0;
    {
        const ScopedGlobal<uint8_t> undo(gUndoActive, 0);
        Win32EventHandler::sharedEventHandler()->mirrorObjectsUsingCommand(command);
    }
    const bool mirrored = gCommandHappened != 0;
    RefitAndRedraw();
    InspectorRefresh();
    if (mirrored)
        Undo("Mirror");
}

void ComponentEventHandler::joinObjects()
{
    if (!SettingsWithLayers() || !MainViewAllowsEdit())
        return;
    JoinAllLayers(gCurDocument->itsLayers);
    RefitAndRedraw();
    Undo("Join");
}

void ComponentEventHandler::unjoinObjects()
{
    if (!SettingsWithLayers() || !MainViewAllowsEdit())
        return;
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kUnjoinCommand, 0);
    RefitAndRedraw();
    Undo("Unjoin");
}

void ComponentEventHandler::setToolsetUsingCommand(int32_t command)
{
    SetComponentToolset(command);
    // The cast gives null for no window or another window class; the toolset is set all the same
    // and only the pop-up update is skipped.
    if (auto* window = dynamic_cast<ComponentWindowController*>(SharedMainWindowController()))
        window->updateToolsetTBPopUpButton();
}

// Turns the selected detail shapes of the current layer, not of all layers, into one kind of
// component. param4 receives the kind as a float, and the remaining fields depend on the kind.
void ComponentEventHandler::convertObjectUsingCommand(int32_t command)
{
    const DocState* settings = CurrentDocState();
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (!settings || !layer)
        return;
    const char* undoName = nullptr;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (object->type != kDetailShapeObj || !IsObjectSelected(object))
            continue;
        switch (command) {
        case kConvertToCasingCommand:
            object->param4 = static_cast<float>(ConvertedCasingKind());
            // The pen width is a screen measure, so the world thickness is converted with the
            // current settings.
            object->penWidth = ConvertWorldToScreen(gTrimThickness, settings, false);
            undoName = "Convert to Casing";
            break;
        case kConvertToPanelCommand:
            object->param4 = static_cast<float>(kPanelComponent);
            // A panel keeps its thickness in param5 alone; the pen width is the fixed value -1.
            object->penWidth = -1.0f;
            object->param5 = gPanelThickness;
            undoName = "Convert to Panel";
            break;
        case kConvertToGrillCommand:
            object->param4 = static_cast<float>(kGrillComponent);
            // A grill stores its thickness twice: in world units in param5 and in screen units as
            // the pen width.
            object->param5 = gGrillThickness;
            object->penWidth = ConvertWorldToScreen(gGrillThickness, settings, false);
            undoName = "Convert to Grill";
            break;
        // This continues the for loop, not the switch: an unknown command leaves the object
        // untouched and undoName null.
        default: continue;
        }
        // Deselected while its band is replaced, and selected again once the new one is made.
        SelectObj(object, kDeselect, 0);
        // The old band goes; a panel gets none.
        gRenderHooks.DeleteRendererObject(object);
        DeleteObjectList(static_cast<Objex*>(object->typeData));
        // The list was just deleted, so the pointer must be cleared before UpdateWindowGrill works
        // on the object.
        object->typeData = nullptr;
        UpdateWindowGrill(object);
        SelectObj(object, kSelect, 1);
    }
    RefitAndRedraw();
    // Null when no object was converted, so no step is stored. Three selected shapes with command
    // 20004 give one "Convert to Casing" step, not three.
    if (undoName)
        Undo(undoName);
    InspectorRefresh();
}

void ComponentEventHandler::unsmoothSelected()
{
    if (!SettingsWithLayers())
        return;
    // Unlike convert, this reaches the selected objects of all layers.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kUnsmoothObjectsCommand, 0);
    RefitAndRedraw();
    Undo("Unsmooth Objects");
}

void ComponentEventHandler::showGrillBuilder()
{
    QDVWindowController* window = SharedMainWindowController();
    GrillBuilderController::newGrillBuilderSheetForParent(window ? window->window() : nullptr);
}

void ComponentEventHandler::setToHomeView() { ComponentToolSetToHomeView(); }

// True means the name was known, not that the command changed something: a join without layers
// still returns true. The tag matters to flip, mirror and convert alone. Saving and the toolset
// have no action name here and are called directly.
bool ComponentEventHandler::performAction(std::string_view action, int32_t tag)
{
    if (action == "clearWorkspace:")
        clearWorkspace();
    else if (action == "selectNextObject:")
        selectNextObject();
    else if (action == "selectPreviousObject:")
        selectPreviousObject();
    else if (action == "flipObjects:")
        flipObjectsUsingCommand(tag);
    else if (action == "mirrorObjects:")
        mirrorObjectsUsingCommand(tag);
    else if (action == "joinObjects:")
        joinObjects();
    else if (action == "unjoinObjects:")
        unjoinObjects();
    else if (action == "convertObject:")
        convertObjectUsingCommand(tag);
    else if (action == "unsmoothSelected:")
        unsmoothSelected();
    else if (action == "showGrillBuilder:")
        showGrillBuilder();
    else if (action == "setToHomeView:")
        setToHomeView();
    else
        return false;
    return true;
}

#endif
