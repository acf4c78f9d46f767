// The command handler's methods that open sheets, and the plan view's road
// to the text sheet.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "shell/core/app_controller.h"
#include "shell/core/ceiling_builder_sheet.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/window_controller.h"

#include <QMainWindow>

namespace {

// Later code may dereference itsDocState once this is true; the && order keeps a null gCurDocument
// from being read.
bool HasDocument() { return gCurDocument && gCurDocument->itsDocState && gCurDocument->itsLayers; }

// Id 0 means no object and gives null without a lookup, so callers can pass a context id that was
// never set.
Objex* ContextObject(uint32_t id) { return id ? GetObjectFromObjectID(id) : nullptr; }

// Finds the window for commands that receive none as an argument, as smoothSelected does. A
// missing delegate or window controller gives null rather than a crash here.
QWidget* MainDocumentWindow()
{
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

// The object decides the form of the sheet: with one, the sheet is tied to it; with null, only the
// parent window is handed over.
void OpenTextSheet(QWidget* parent, Objex* object)
{
    if (object)
        TextEntryController::newTextEntrySheetForParentObject(parent, object);
    else
        TextEntryController::newTextEntrySheetForParent(parent);
}

}  // namespace

// OpenTextSheet is local to this file, so the plan click code can reach it only through this
// pointer, which must be set before the first click that uses it.
void InstallSheetSeams() { gPlanClickSeams.OpenTextSheet = &OpenTextSheet; }

void Win32EventHandler::moveObjectsUsingWindow(QWidget* window)
{
    MoveObjectsController::newMoveObjectsPanelForParent(window);
}

void Win32EventHandler::movePlanUsingWindow(QWidget* window) { MovePlanController::newMovePlanPanelForParent(window); }

void Win32EventHandler::rotateObjectsUsingWindow(QWidget* window)
{
    RotateObjectsController::newRotateObjectsPanelForParent(window);
}

void Win32EventHandler::rotatePlanUsingWindow(QWidget* window)
{
    RotatePlanController::newRotatePlanPanelForParent(window);
}

void Win32EventHandler::setObjectElevationUsingWindow(QWidget* window)
{
    if (!HasDocument())
        return;
    const DocState* settings = gCurDocument->itsDocState;
    // Both globals are set before the sheet is created, so the values of an earlier sheet are gone
    // by then. A base elevation of 24 is passed on as 24 while gDrawElevation is nonzero, and as 0
    // otherwise.
    gDLOGElevation = gDrawElevation ? settings->elevationSelectionState.ssBaseElevationValue : 0.0f;
    gDLOGTopoFloat = 0;
    ObjectElevationController::newObjectElevationSheetForParent(window);
}

// The id is resolved to an object when the sheet opens, not when the context was recorded. Without
// a complete document nothing opens.
void Win32EventHandler::editTextObjectUsingWindow(QWidget* window)
{
    if (HasDocument())
        TextEntryController::newTextEntrySheetForParentObject(window, ContextObject(gContextFoundObj));
}

// Takes gContextParentObj, where the text command takes gContextFoundObj, so the two commands can
// act on different objects from one context.
void Win32EventHandler::setObjectNameUsingWindow(QWidget* window)
{
    if (HasDocument())
        ObjectNameController::newObjectNameSheetForParentObject(window, ContextObject(gContextParentObj));
}

void Win32EventHandler::smoothSelected() { CurveTensionController::newCurveTensionSheetForParent(MainDocumentWindow()); }

void Win32EventHandler::setPlanZoomUsingWindow(QWidget* window)
{
    PlanZoomController::newPlanZoomSheetForParent(window);
}

void Win32EventHandler::setGridPropertiesUsingWindow(QWidget* window)
{
    GridPropertiesController::newGridPropertiesSheetForParent(window);
}

void Win32EventHandler::setDimensionPropertiesUsingWindow(QWidget* window)
{
    DimensionPropertiesController::newDimensionPropertiesSheetForParent(window);
}

void Win32EventHandler::setWorkingElevationUsingWindow(QWidget* window)
{
    WorkingElevationController::newWorkingElevationSheetForParent(window);
}

void Win32EventHandler::setPlanScaleUsingWindow(QWidget* window)
{
    PlanScaleController::newPlanScaleSheetForParent(window);
}

void Win32EventHandler::setMeasurementUnitsUsingWindow(QWidget* window)
{
    MeasurementUnitsController::newMeasurementUnitsSheetForParent(window);
}

void Win32EventHandler::setTrueNorthAngleUsingWindow(QWidget* window)
{
    CompassController::newCompassSheetForParent(window);
}

// The factory takes the window first and the layer second, the reverse of this method's own
// parameters.
void Win32EventHandler::setCeilingHeightForLayerUsingWindow(Layer* layer, QWidget* window)
{
    CeilingHeightController::newCeilingHeightSheetForParentTargetLayer(window, layer);
}

void Win32EventHandler::setPlantingAgeUsingWindow(QWidget* window)
{
    PlantingAgeController::newPlantingAgeSheetForParent(window);
}

void Win32EventHandler::setPlantGrowthProjectionUsingWindow(QWidget* window)
{
    PlantGrowthProjController::newPlantGrowthProjSheetForParent(window);
}

void Win32EventHandler::showCeilingBuilderUsingWindow(QWidget* window)
{
    CeilingBuilderController::newCeilingBuilderSheetForParent(window);
}

void Win32EventHandler::resizeFloorplanTraceImageUsingWindow(QWidget* window)
{
    TraceImageScaleController::newTraceImageScaleSheetForParent(window);
}
