/*
 * Turns an action name and a number into work on the current plan: a fixed table pairs each name
 * with a small function that forwards to the shared event handler, the live view controller, the
 * main window's document or the view itself. Menu items built here store the name and number, and
 * when triggered they pass both to the main window's document view. That view offers the action to
 * a replaceable tool hook first and searches the table only if the hook declines. The boolean
 * passed back says whether the name was recognised, not whether anything in the plan changed.
 */
#include "shell/core/plan_view_actions.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "shell/core/app_controller.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <array>
#include <string>

namespace {

// Asked for on each call, so no handler pointer is kept between actions. The table's functions
// dereference the result without a check, so the shared handler has to exist before an action is
// run.
Win32EventHandler* Handler() { return Win32EventHandler::sharedEventHandler(); }

// Ignores the view that received the action and prints the document of the application's main
// window.
void PrintToScale(QDVDocumentView&, int32_t)
{
    AppController* app = AppController::sharedAppController();
    // With no application object or no main window document nothing is printed, yet performAction
    // still answers true, because the name was found in the table.
    if (QDVDocument* document = app ? app->mainWindowDocument() : nullptr)
        document->printToScaleShowingPrintPanel();
}

// One action name serves two menu numbers, and the tag alone picks the direction. A tag that is
// neither of the two copies nothing, though the action still counts as performed.
void CopyToFloor(QDVDocumentView&, int32_t tag)
{
    if (tag == kCopyToUpperFloor)
        Handler()->copyObjectsToUpperFloor();
    else if (tag == kCopyToLowerFloor)
        Handler()->copyObjectsToLowerFloor();
}

// The moving counterpart of CopyToFloor, with its own pair of numbers. The copy numbers are not
// recognised here, so an item must pair this action with a move number.
void MoveToFloor(QDVDocumentView&, int32_t tag)
{
    if (tag == kMoveToUpperFloor)
        Handler()->moveObjectsToUpperFloor();
    else if (tag == kMoveToLowerFloor)
        Handler()->moveObjectsToLowerFloor();
}

// The floor of a ceiling height number (5156-5158); no layer for another.
void SetCeilingHeight(QDVDocumentView& view, int32_t tag)
{
    // Indexed by the tag's distance from the first floor's number, so the order must follow the
    // command numbers. The strings are the keys passed to GetLayerFromName, so they are lookup
    // values and not just display text.
    static const char* const kFloors[3] = {"First Floor", "Second Floor", "Third Floor"};
    Layer* layer = nullptr;
    // The range check keeps the index within the three names: 5157 - 5156 = 1 gives "Second
    // Floor", while 5159 skips the lookup and leaves the layer null. A floor added to the number
    // range needs a name added to the array as well.
    if (tag >= command::kFirstFloorCeilingHeight && tag <= command::kThirdFloorCeilingHeight)
        layer = GetLayerFromName(kFloors[tag - command::kFirstFloorCeilingHeight]);
    // Called whether or not a layer was found, so the handler's method can receive a null layer,
    // for instance when the item was made by AddActionItem and carries tag 0.
    Handler()->setCeilingHeightForLayerUsingWindow(layer, view.window());
}

// The actions of handler methods not built yet join the table with their
// methods.
constexpr std::array kActions = {
    PlanViewAction{"printToScale:", &PrintToScale},
    PlanViewAction{"cut:", [](QDVDocumentView&, int32_t) { Handler()->cutObjects(); }},
    PlanViewAction{"copy:", [](QDVDocumentView&, int32_t) { Handler()->copyObjects(); }},
    PlanViewAction{"paste:", [](QDVDocumentView&, int32_t) { Handler()->pasteObjects(); }},
    PlanViewAction{"delete:", [](QDVDocumentView& view, int32_t) { view.deleteBackward(); }},
    PlanViewAction{"selectAll:", [](QDVDocumentView&, int32_t) { Handler()->selectAllObjects(); }},
    PlanViewAction{"copyObjectsToFloor:", &CopyToFloor},
    PlanViewAction{"moveObjectsToFloor:", &MoveToFloor},
    PlanViewAction{"moveObjectsToPlan:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->moveObjectsToPlanUsingCommand(tag); }},
    PlanViewAction{"flipObjects:", [](QDVDocumentView&, int32_t tag) { Handler()->flipObjectsUsingCommand(tag); }},
    PlanViewAction{"flipPlan:", [](QDVDocumentView&, int32_t tag) { Handler()->flipPlanUsingCommand(tag); }},
    PlanViewAction{"mirrorObjects:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->mirrorObjectsUsingCommand(tag); }},
    PlanViewAction{"nudgeObjects:", [](QDVDocumentView&, int32_t tag) { Handler()->nudgeObjectsUsingCommand(tag); }},
    PlanViewAction{"fillObjectWithPlants:",
                   [](QDVDocumentView& view, int32_t) { Handler()->fillObjectWithPlantsUsingWindow(view.window()); }},
    PlanViewAction{"showPlantDetails:", [](QDVDocumentView&, int32_t) { Handler()->showPlantDetailsWindow(); }},
    PlanViewAction{"locatePlant:", [](QDVDocumentView&, int32_t) { Handler()->locatePlant(); }},
    PlanViewAction{"floatObjectAboveTopo:", [](QDVDocumentView&, int32_t) { Handler()->floatObjectAboveTopo(); }},
    PlanViewAction{"reverseStairDirection:", [](QDVDocumentView&, int32_t) { Handler()->reverseStairDirection(); }},
    PlanViewAction{"calculateAndDisplayArea:",
                   [](QDVDocumentView&, int32_t) { Handler()->calculateAndDisplayArea(); }},
    PlanViewAction{"launchObjectAuxlet:", [](QDVDocumentView&, int32_t) { Handler()->launchObjectAuxlet(); }},
    PlanViewAction{"setFloorView:", [](QDVDocumentView&, int32_t tag) { Handler()->workOnFloorUsingCommand(tag); }},
    PlanViewAction{"workOnFloor:", [](QDVDocumentView&, int32_t tag) { Handler()->workOnFloorUsingCommand(tag); }},
    PlanViewAction{"setVisiblePlans:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->setVisiblePlansUsingCommand(tag); }},
    PlanViewAction{"workOnPlan:", [](QDVDocumentView&, int32_t tag) { Handler()->workOnPlanUsingCommand(tag); }},
    PlanViewAction{"calculateFloorArea:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->calculateFloorAreaUsingCommand(tag); }},
    PlanViewAction{"setRenderStyle:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->setRenderStyleUsingCommand(tag); }},
    PlanViewAction{"setViewpoint:", [](QDVDocumentView&, int32_t tag) { Handler()->setViewpointUsingCommand(tag); }},
    PlanViewAction{"moveToPlan:", [](QDVDocumentView&, int32_t tag) { Handler()->moveToPlanUsingCommand(tag); }},
    PlanViewAction{"convertWallType:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->convertWallTypeUsingCommand(tag); }},
    PlanViewAction{"moveObjects:", [](QDVDocumentView& v, int32_t) { Handler()->moveObjectsUsingWindow(v.window()); }},
    PlanViewAction{"movePlan:", [](QDVDocumentView& v, int32_t) { Handler()->movePlanUsingWindow(v.window()); }},
    PlanViewAction{"rotateObjects:",
                   [](QDVDocumentView& v, int32_t) { Handler()->rotateObjectsUsingWindow(v.window()); }},
    PlanViewAction{"rotatePlan:", [](QDVDocumentView& v, int32_t) { Handler()->rotatePlanUsingWindow(v.window()); }},
    PlanViewAction{"setObjectElevation:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setObjectElevationUsingWindow(v.window()); }},
    PlanViewAction{"editTextObject:",
                   [](QDVDocumentView& v, int32_t) { Handler()->editTextObjectUsingWindow(v.window()); }},
    PlanViewAction{"setObjectName:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setObjectNameUsingWindow(v.window()); }},
    PlanViewAction{"setPlanZoom:", [](QDVDocumentView& v, int32_t) { Handler()->setPlanZoomUsingWindow(v.window()); }},
    PlanViewAction{"setGridProperties:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setGridPropertiesUsingWindow(v.window()); }},
    PlanViewAction{"setDimensionProperties:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setDimensionPropertiesUsingWindow(v.window()); }},
    PlanViewAction{"setWorkingElevation:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setWorkingElevationUsingWindow(v.window()); }},
    PlanViewAction{"setPlanScale:", [](QDVDocumentView& v, int32_t) { Handler()->setPlanScaleUsingWindow(v.window()); }},
    PlanViewAction{"setMeasurementUnits:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setMeasurementUnitsUsingWindow(v.window()); }},
    PlanViewAction{"setTrueNorthAngle:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setTrueNorthAngleUsingWindow(v.window()); }},
    PlanViewAction{"setPlantingAge:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setPlantingAgeUsingWindow(v.window()); }},
    PlanViewAction{"setPlantGrowthProjection:",
                   [](QDVDocumentView& v, int32_t) { Handler()->setPlantGrowthProjectionUsingWindow(v.window()); }},
    PlanViewAction{"resizeFloorplanTraceImage:",
                   [](QDVDocumentView& v, int32_t) { Handler()->resizeFloorplanTraceImageUsingWindow(v.window()); }},
    PlanViewAction{"setCeilingHeight:", &SetCeilingHeight},
    PlanViewAction{"showCeilingBuilder:",
                   [](QDVDocumentView& v, int32_t) { Handler()->showCeilingBuilderUsingWindow(v.window()); }},
    PlanViewAction{"setLVWalkThroughElevation:",
                   [](QDVDocumentView&, int32_t) { LiveViewController::sharedLiveViewController()->setWalkThroughElevation(); }},
    PlanViewAction{"setLVFlyAroundAltitude:",
                   [](QDVDocumentView&, int32_t) { LiveViewController::sharedLiveViewController()->setFlyAroundAltitude(); }},
    PlanViewAction{"resetLV3DView:",
                   [](QDVDocumentView&, int32_t) { LiveViewController::sharedLiveViewController()->reset3DView(); }},
    PlanViewAction{"showLVRenderProperties:",
                   [](QDVDocumentView&, int32_t) { ShowLiveViewPanel(true)->showRenderProperties(); }},
    PlanViewAction{"showLVLightProperties:",
                   [](QDVDocumentView&, int32_t) { ShowLiveViewPanel(true)->showLightProperties(); }},
    PlanViewAction{"alterObjectPosition:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->alterObjectPositionUsingCommand(tag); }},
    PlanViewAction{"viewTop:", [](QDVDocumentView&, int32_t) { Handler()->viewTop(); }},
    PlanViewAction{"actualSize:", [](QDVDocumentView&, int32_t) { Handler()->actualSize(); }},
    PlanViewAction{"resetPlanView:", [](QDVDocumentView&, int32_t) { Handler()->resetPlanView(); }},
    PlanViewAction{"fitToWindow:", [](QDVDocumentView&, int32_t) { Handler()->fitToWindow(); }},
    PlanViewAction{"refreshView:", [](QDVDocumentView&, int32_t) { Handler()->refreshView(); }},
    PlanViewAction{"toggleGrid:", [](QDVDocumentView&, int32_t) { Handler()->toggleGrid(); }},
    PlanViewAction{"snapToGrid:", [](QDVDocumentView&, int32_t) { Handler()->snapToGrid(); }},
    PlanViewAction{"toggleDimensions:", [](QDVDocumentView&, int32_t) { Handler()->toggleDimensions(); }},
    PlanViewAction{"toggleCallouts:", [](QDVDocumentView&, int32_t) { Handler()->toggleCallouts(); }},
    PlanViewAction{"toggleTopographyLines:", [](QDVDocumentView&, int32_t) { Handler()->toggleTopographyLines(); }},
    PlanViewAction{"toggleVirtualRuler:", [](QDVDocumentView&, int32_t) { Handler()->toggleVirtualRuler(); }},
    PlanViewAction{"loadFloorplanTraceImage:",
                   [](QDVDocumentView&, int32_t) { Handler()->loadFloorplanTraceImage(); }},
    PlanViewAction{"toggleFloorplanTraceImage:",
                   [](QDVDocumentView&, int32_t) { Handler()->toggleFloorplanTraceImage(); }},
    PlanViewAction{"removeFloorplanTraceImage:",
                   [](QDVDocumentView&, int32_t) { Handler()->removeFloorplanTraceImage(); }},
    PlanViewAction{"setRenderQuality:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->setRenderQualityUsingCommand(tag); }},
    PlanViewAction{"setShadowQuality:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->setShadowQualityUsingCommand(tag); }},
    PlanViewAction{"setLVInteractionMethod:",
                   [](QDVDocumentView&, int32_t tag) { Handler()->setLVInteractionMethodUsingCommand(tag); }},
    PlanViewAction{"showLVAndRenderFinal:", [](QDVDocumentView&, int32_t) { Handler()->showLVAndRenderFinal(); }},
    PlanViewAction{"showLVAndRenderShadows:",
                   [](QDVDocumentView&, int32_t) { Handler()->showLVAndRenderShadows(); }},
    PlanViewAction{"exportLiveViewImage:", [](QDVDocumentView&, int32_t) { Handler()->exportLiveViewImage(); }},
    PlanViewAction{"print3DLiveView:", [](QDVDocumentView&, int32_t) { Handler()->print3DLiveViewImage(); }},
    PlanViewAction{"import3DObject:",
                   [](QDVDocumentView& view, int32_t) { Handler()->import3DObjectUsingWindow(view.window()); }},
    PlanViewAction{"exportVRML:",
                   [](QDVDocumentView& view, int32_t) { Handler()->exportVRMLUsingWindow(view.window()); }},
    PlanViewAction{"exportOlderDocument:",
                   [](QDVDocumentView& view, int32_t) { Handler()->exportOlderDocumentUsingWindow(view.window()); }},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run and callers
// need not copy it.
std::span<const PlanViewAction> PlanViewActions() { return kActions; }

// Answers true as soon as the tool hook or a table entry takes the action. The table functions
// return nothing, so a command that found nothing to do still yields true; false means only that
// neither place knew the name.
bool QDVDocumentView::performAction(std::string_view action, int32_t tag)
{
    // A tool's own version of a shared action comes first.
    if (PerformToolPlanAction(*this, action, tag))
        return true;
    // A plain scan in table order, where the first match wins. Names must therefore stay unique,
    // since a second entry with the same name would never be reached.
    for (const PlanViewAction& entry : kActions) {
        // The whole text is compared, including case and the trailing colon: "cut:" matches, "cut"
        // does not.
        if (action == entry.name) {
            entry.forward(*this, tag);
            return true;
        }
    }
    return false;
}

// The default hook claims nothing, so every action goes on to the table until a tool puts its own
// function in the slot.
bool HostPerformToolPlanAction(QDVDocumentView&, std::string_view, int32_t) { return false; }

// constinit gives the slot its default before any dynamic initialiser runs, so startup code in
// another source file can use it whatever the order in which files are initialised.
constinit Replaceable<bool(QDVDocumentView&, std::string_view, int32_t)> PerformToolPlanAction(
    &HostPerformToolPlanAction);

// The receiver is the main window's document view, looked up at the moment of the call, not
// whichever widget has the keyboard focus. False covers three cases: no application object, no
// such view, or a name the view does not know.
bool SendActionToFirstResponder(std::string_view action, int32_t tag)
{
    AppController* app = AppController::sharedAppController();
    QDVDocumentView* view = app ? app->mainWindowDocumentView() : nullptr;
    return view && view->performAction(action, tag);
}

// Builds an item for a numbered command. A non-null action overrides the one registered for the
// number; null asks ActionForCommand. Several items can share one action and differ only in
// number, as the upper and lower floor copies do, because the number travels along as the tag.
QAction* AddCommandItem(QMenu* menu, const QString& title, int32_t number, const char* action)
{
    if (!action)
        action = ActionForCommand(number);
    // The menu owns the new action, so the returned pointer must not be deleted by the caller and
    // is good only as long as the menu keeps the item.
    QAction* item = menu->addAction(title);
    // Stored even when no action is found, so the item can still be identified by its command
    // number.
    item->setData(number);
    // The lookup may also give null. Such an item stays in the menu without a connection, and the
    // check keeps null away from the std::string below, which cannot be built from it.
    if (action) {
        item->setProperty("action", QString::fromLatin1(action));
        // The lambda needs its own copy of the text, since it runs long after this function
        // returns and the caller's pointer may be gone by then.
        const std::string name = action;
        // The item is also the connection's context, so the connection ends with it. Only name and
        // number are captured, never a view, so one menu serves whichever document is in the main
        // window when the item is chosen. The boolean answer is dropped, so an unrecognised action
        // passes silently.
        QObject::connect(item, &QAction::triggered, item, [name, number] { SendActionToFirstResponder(name, number); });
    }
    return item;
}

// For actions that need no number. Unlike AddCommandItem there is no lookup to fall back on, so
// the action must not be null.
QAction* AddActionItem(QMenu* menu, const QString& title, const char* action)
{
    QAction* item = menu->addAction(title);
    item->setProperty("action", QString::fromLatin1(action));
    const std::string name = action;
    // The tag is fixed at 0 and the item's data stays unset. An action that chooses its work by
    // tag, such as "copyObjectsToFloor:", belongs in AddCommandItem instead.
    QObject::connect(item, &QAction::triggered, item, [name] { SendActionToFirstResponder(name, 0); });
    return item;
}
