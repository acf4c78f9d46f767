#pragma once
// The command handler of the document windows: the one object that carries
// out the menu, context-menu and toolbar commands on the current document
// (gCurDocument). The plan view forwards each item's action to it with the
// item's command number (command_numbers.h, plan_view_actions.h); inspector
// panes and trackers call some methods directly.
//
// Every command needs a current document with its layers, current layer and
// settings; without them it does nothing. A command edits through the
// engine's walkers, redraws the plan, stores one undo step under its own
// name and refreshes the inspector. Refusals are alerts with one "OK" on the
// main document window, window-modal.
//
// Objects under the context menu are held as identifiers (gContextFoundObj,
// gContextParentObj of plan_clicks.h) and looked up when a command runs: a
// delete, an undo or a tool's result may have freed them since the menu
// closed, and then the command does nothing.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <optional>

class QWidget;
struct DocState;
struct Layer;
struct Objex;
struct Poinz;

// The working floor alone is shown (5279) until all floors are shown again (5278).
extern uint8_t gWorkingFloorVisibleOnly;

// The key-entry sheet's remembered values, kept until the program quits: the
// length shown last (plan units), which end moves (1 both about the centre,
// 2 the end marked red, 3 the end marked green) and whether the neighbouring
// points move along.
extern float sLength;
extern int16_t sDirection;
extern uint8_t sKeyEntryLinked;

// A record's address as the parameter of a walker command.
intptr_t Parameter(const void* record);
// Asks the inspector to show the current selection again.
void InspectorRefresh();

// The visible-plans mask remembered for the plan of index 0 (Foundation) to
// 8 (Detail); null for another index.
int32_t* RememberedPlanMask(DocState* settings, int planIndex);

class Win32EventHandler {
public:
    static Win32EventHandler* sharedEventHandler();

    // ---- clipboard and selection ----
    // Cut: the selection goes to the private clipboard and out of the plan,
    // as one undo step "Cut". Copy: only to the clipboard. Both leave the
    // attachments of walls, roofs and decks out and need a selection on the
    // current layer.
    void cutObjects();
    void copyObjects();
    // Pastes the clipboard, in the top plan view (switched to first).
    void pasteObjects();
    // Every object on the current plans: of all visible, active layers in
    // the top plan view, else of the current layer; the size and elevation
    // readouts follow.
    void selectAllObjects();

    // ---- floors and plans ----
    // The selection of the current layer to the floor above or below; an
    // alert at the top or bottom floor.
    void copyObjectsToUpperFloor();
    void copyObjectsToLowerFloor();
    void moveObjectsToUpperFloor();
    void moveObjectsToLowerFloor();
    // 5335-5342, 5389: the selected objects of all layers to one plan; the
    // menu's undo "Move To Plan", the context menu's "Move to Plan".
    void moveObjectsToPlanUsingCommand(int32_t command);
    void moveToPlanUsingCommand(int32_t command);
    // 5343-5350, 5390: the main window's plan tab of that plan.
    void workOnPlanUsingCommand(int32_t command);
    // 5275-5279: the working floor, and all floors or the working one shown.
    void workOnFloorUsingCommand(int32_t command);
    // 11000-11008: one plan shown or hidden with the working plan.
    void setVisiblePlansUsingCommand(int32_t command);
    // 5300-5302: the area inside a floor's exterior walls, in the status field.
    void calculateFloorAreaUsingCommand(int32_t command);

    // ---- edits ----
    void flipObjectsUsingCommand(int32_t command);    // 5034, 5035
    void flipPlanUsingCommand(int32_t command);       // 5363, 5364
    // 5008, 5138: a flipped copy beside the selection, one undo step. The
    // clipboard is as it was afterwards.
    void mirrorObjectsUsingCommand(int32_t command);
    void nudgeObjectsUsingCommand(int32_t command);   // 5036-5039
    void floatObjectAboveTopo();
    void alterObjectPositionUsingCommand(int32_t command);  // 5105, 5106
    void convertWallTypeUsingCommand(int32_t command);      // 13000, 13001
    void reverseStairDirection();
    // Groups the selected top-level objects (nothing with more than 25
    // selected groups). No redraw and no undo: the caller does both.
    void groupNoRedraw();
    void unsmoothSelected();
    // The summed area of the selected flat objects of the current layer.
    void calculateAndDisplayArea();
    // The plant-fill sheet needs a selected plant; without one an alert.
    void fillObjectWithPlantsUsingWindow(QWidget* window);
    // A new plant details window for the plant under the context menu.
    void showPlantDetailsWindow();
    // The content panel shows the library entry of the plant under the
    // context menu.
    void locatePlant();

    // ---- add-on tools ----
    // Reopens the object under the context menu in the tool that edits it.
    void launchObjectAuxlet();

    // ---- key entry ----
    struct KeyEntrySheetValues {
        Objex* object = nullptr;
        Poinz* startPoint = nullptr;
        Poinz* endPoint = nullptr;
        float lengthOffset = 0.0f;   // measured minus plain length (walls)
        float initialLength = 0.0f;  // the measured length, plan units
        float tmpAngle = 0.0f;       // the segment's direction, radians
    };
    // Measures the segment (a wall by its dimension method) for the key-entry
    // sheet (key_entry_sheets.h); the values the sheet opens with, nothing
    // without the object or a point.
    std::optional<KeyEntrySheetValues> keyEntrySheetForObject(Objex* object, Poinz* start, Poinz* end);

    // ---- view resets ----
    // The view reference point back to the lot's corner, the view offsets
    // cleared, the viewing height updated.
    void resetView();
    // The plan's vertical offset cleared and the working elevation at the
    // current floor's base height. Nothing without a current layer.
    void updateViewingHeight();
    // The top plan: standard tool, view angles, the stored top-view zoom, and
    // the plan's 2D view layer current (redrawn only when that changed).
    void viewTop();
    // Zoom 1.0, stored as the zoom of the view the plan is in. No redraw.
    void actualSize();
    // Zoom 0.6 with the plan's paper as the view's frame, its origin centred
    // in what can be seen; redrawn.
    void resetPlanView();
    // The drawing (or the lot) fitted to the window; the zoom reached is
    // also the top-view zoom.
    void fitToWindow();

    // ---- display toggles (view_commands.cpp) ----
    // The grid, the ruler and the topography lines are views of the design:
    // no undo step. The automatic dimensions and the callouts change what the
    // plan carries and are undone.
    void toggleGrid();
    void snapToGrid();  // no redraw: nothing drawn changes
    void toggleDimensions();
    void toggleCallouts();
    void toggleTopographyLines();  // redraws even without a document
    void toggleVirtualRuler();
    // The 3D scene rebuilt at its next render, and the plan redrawn.
    void refreshView();

    // ---- floor plan trace image ----
    // The open panel on the plan view's window; its end loads the image
    // (QDVWindowController::floorplanTraceOpenPanelDidEnd).
    void loadFloorplanTraceImage();
    // Shown or hidden, with an image loaded; no undo step.
    void toggleFloorplanTraceImage();
    // The image and its stored path dropped, as the undo step "Remove Floor
    // Plan Trace Image".
    void removeFloorplanTraceImage();

    // ---- the 3D view ----
    // 10000 wireframe, 10001 textured wireframe, 10002 ClearView, 10003
    // solid. ClearView over ClearView and solid while the style is 0 do
    // nothing.
    void setRenderStyleUsingCommand(int32_t command);
    // 5291 … 5294: 4, 8, 15 or 24 anti-aliasing passes; no redraw.
    void setRenderQualityUsingCommand(int32_t command);
    // 5333, 5334: shadow quality 0 or 5.
    void setShadowQualityUsingCommand(int32_t command);
    // 10004 … 10007: free walk, free fly, controlled walk, controlled fly.
    void setLVInteractionMethodUsingCommand(int32_t command);
    // 5151 … 5154: the walk-through camera 125 units inside the lot's left,
    // right, bottom or top edge on the lot's middle line, looking across,
    // level, at half the current floor's height.
    void setViewpointUsingCommand(int32_t command);
    // The 3D view panel shown (its scene built when due), then a final or a
    // shadow render.
    void showLVAndRenderFinal();
    void showLVAndRenderShadows();
    // The 3D view panel shown and drawn, then its image export dialog or its
    // print sheet.
    void exportLiveViewImage();
    void print3DLiveViewImage();

    // ---- file panels, window-modal on the window ----
    // A ".QOB" or ".FGP" object file into the design.
    void import3DObjectUsingWindow(QWidget* window);
    // The 3D scene as a VRML file.
    void exportVRMLUsingWindow(QWidget* window);
    // The document at an older file version; nothing without a window.
    void exportOlderDocumentUsingWindow(QWidget* window);

    // ---- sheets (event_handler_sheets.cpp) ----
    // Each opens its sheet on the window; nothing without one.
    void moveObjectsUsingWindow(QWidget* window);
    void movePlanUsingWindow(QWidget* window);
    void rotateObjectsUsingWindow(QWidget* window);
    void rotatePlanUsingWindow(QWidget* window);
    void setObjectElevationUsingWindow(QWidget* window);
    // The text or the top-level object under the last context menu.
    void editTextObjectUsingWindow(QWidget* window);
    void setObjectNameUsingWindow(QWidget* window);
    // The curve tension sheet on the main document window.
    void smoothSelected();
    void setPlanZoomUsingWindow(QWidget* window);
    void setGridPropertiesUsingWindow(QWidget* window);
    void setDimensionPropertiesUsingWindow(QWidget* window);
    void setWorkingElevationUsingWindow(QWidget* window);
    void setPlanScaleUsingWindow(QWidget* window);
    void setMeasurementUnitsUsingWindow(QWidget* window);
    void setTrueNorthAngleUsingWindow(QWidget* window);
    // The ceiling height of a floor layer; nothing without one.
    void setCeilingHeightForLayerUsingWindow(Layer* layer, QWidget* window);
    void setPlantingAgeUsingWindow(QWidget* window);
    void setPlantGrowthProjectionUsingWindow(QWidget* window);
    void resizeFloorplanTraceImageUsingWindow(QWidget* window);
    void showCeilingBuilderUsingWindow(QWidget* window);

private:
    void neighbouringFloor(int32_t command);
    void movePlan(int32_t command, const char* undoName);
};

// The plan bit that a plan command names (move to a plan, work on a plan,
// show a plan; command_numbers.h), 0 for any other number. A tool program
// that numbers its plans otherwise varies it (shell/core/slots.h).
int32_t HostPlanBitOfPlanCommand(int32_t command);
extern Replaceable<int32_t(int32_t)> PlanBitOfPlanCommand;

// Whether the typed-length sheet may open for the object after a drawn
// segment; a tool that refuses some objects tells the user why. The host's:
// always.
bool HostKeyEntrySheetAllowed(Objex* object);
extern Replaceable<bool(Objex*)> KeyEntrySheetAllowed;

// The end of a floor command once the plan is redrawn: a change of the
// working or shown floors (5275-5279; rebuild3D when the 3D view shows other
// floors now) or a move or copy of the selection to the neighbouring floor
// (5168-5171, never rebuild3D). The host's rebuilds the 3D scene when asked.
void HostFloorCommandDone(int32_t command, bool rebuild3D);
extern Replaceable<void(int32_t, bool)> FloorCommandDone;
