/*
 * Runs editing, floor, plan and view commands by sending numbered commands through the engine's
 * walkers over the layers of gCurDocument. Many methods begin with Settings(), which is null
 * unless the document has layers and a current layer, then walk, redraw and store a named undo
 * step. Results come back through globals: gCommandHappened and gTopoFloatNA are cleared before a
 * walk and read after it. The clipboard globals link copy to paste, and mirroring is built from
 * copy, paste and flip. Three Replaceable hooks start with the Host functions. Among the view
 * methods, viewTop and actualSize call resetView, which calls updateViewingHeight.
 */
#include "shell/core/event_handler.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/clipboard.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/areas.h"
#include "engine/model/bounds.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hooks.h"
#include "engine/model/library_pages.h"
#include "engine/model/lines.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_layers.h"
#include "engine/model/view_state.h"
#include "engine/model/working_plane.h"
#include "engine/plan/dimension_objects.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/app_controller.h"
#include "shell/core/content_panel.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plant_sheets.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QString>
#include <QTabBar>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

uint8_t gWorkingFloorVisibleOnly;
float sLength;
int16_t sDirection = 1;
uint8_t sKeyEntryLinked;

namespace {

// Layers are looked up and compared by these exact names, so they are not translated, unlike the
// labels shown to the user. Index 0 is the bottom floor and index 2 the top one.
const char* const kFloorNames[3] = {"First Floor", "Second Floor", "Third Floor"};
constexpr int16_t kMetric = 4;
constexpr int16_t kImperial = 3;
// Bounds count only within the working range.
constexpr float kBoundLimit = 30000.0f;
// Tools that the add-on tool launch picks by the object's kind.
constexpr int32_t kCabinetToolID = 131;
// A plain group opens in the first of these two tools if it has an entry, else in the second.
constexpr int32_t kImportToolID = 107;
constexpr int32_t kProImportToolID = 133;

// The context must be the same as in the QT_TRANSLATE_NOOP marks below; with another one the
// lookup finds nothing and the source text comes back.
QString Tr(const char* text) { return QCoreApplication::translate("Win32EventHandler", text); }

// Takes the untranslated name and translates it here. The UTF-8 bytes are a temporary that lives
// until StoreUndo returns.
void Undo(const char* name) { StoreUndo(Tr(name).toUtf8().constData()); }

// The document records every command needs.
DocState* Settings()
{
    // Callers that get a non-null result may use itsLayers and itsCurLayer without testing them
    // again. The result is also null when the document has no settings record.
    if (!gCurDocument || !gCurDocument->itsLayers || !gCurDocument->itsCurLayer)
        return nullptr;
    return gCurDocument->itsDocState;
}

void Alert(const char* title, const char* message)
{
    // Both texts arrive as source strings and are translated here, so callers mark them with
    // QT_TRANSLATE_NOOP and do not call Tr themselves.
    AlertRequest request;
    request.message = Tr(title).toStdString();
    request.informative = Tr(message).toStdString();
    request.buttons = {Tr("OK").toStdString()};
    request.sheet = true;
    gShellServices.Alert(request);
}

QDVWindowController* MainController()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

// The plan view's test, on the current document, which is the main window's.
bool ShouldProceedWithEditEvent() { return IsAnyObjectSelectedOnLayer(gCurDocument->itsCurLayer); }

bool IsLayerNamed(const Layer* layer, const char* name) { return layer && std::strcmp(layer->name, name) == 0; }

void DeselectEverything() { SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0); }

// The selection's elevation gathered afresh and shown on the slider.
void RefreshElevationState(DocState* settings)
{
    // The record is cleared before the walk, so nothing of an earlier selection stays in it, and
    // the controls are updated last, from the finished record.
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kElevationSummaryCommand, Parameter(settings));
    UpdateSelectionState40Controls(&settings->elevationSelectionState);
}

// A whole number of an area as the readouts show it: plus 0.5, toward zero.
long long WholeArea(float area)
{
    // 12.4 becomes 12.9 and reads 12; 12.5 becomes 13.0 and reads 13. A negative sum is cut toward
    // zero too: -12.6 becomes -12.1 and reads -12. Infinity and NaN read 0, and the clamp keeps
    // the value inside the range of long long, since converting a larger double is undefined.
    const double value = std::trunc(static_cast<double>(area) + 0.5);
    if (!std::isfinite(value))
        return 0;
    return static_cast<long long>(std::clamp(value, -9.0e15, 9.0e15));
}

// The clipboard as a copy leaves it; the mirror puts it back afterwards.
struct ClipboardState {
    // Takes its copy of the five clipboard globals when constructed. Of the clipboard layer only
    // the pointer is kept, not the objects on it.
    ClipboardState()
        : scrap(gPrivateScrap), layer(gClipboardLayer), docID(gClipboardDocID), pasteOffset(gPasteOffset)
    {
        std::memcpy(layerName, gClipboardLayerName, sizeof layerName);
    }
    // No destructor does this, so whoever makes the record must call it on each path that changed
    // the clipboard.
    void restore() const
    {
        gPrivateScrap = scrap;
        gClipboardLayer = layer;
        gClipboardDocID = docID;
        gPasteOffset = pasteOffset;
        std::memcpy(gClipboardLayerName, layerName, sizeof layerName);
    }
    std::vector<uint8_t> scrap;
    Layer* layer;
    int32_t docID;
    float pasteOffset;
    char layerName[sizeof gClipboardLayerName];
};

// The object of an identifier the context menu recorded, if it still exists.
Objex* ContextObject(uint32_t id) { return id ? GetObjectFromObjectID(id) : nullptr; }

}  // namespace

intptr_t Parameter(const void* record) { return reinterpret_cast<intptr_t>(record); }

void InspectorRefresh() { gShellServices.UpdatePropertiesState(1); }

int32_t* RememberedPlanMask(DocState* settings, int planIndex)
{
    // The order follows the plan bits, because setVisiblePlansUsingCommand uses the position of
    // the bit as the index: plan bit 4 has two zeros below it, gives index 2 and so
    // electricalPlanMask. A reordered row would store masks under the wrong plan.
    static constexpr int32_t DocState::*kMasks[command::kPlanCount] = {
        &DocState::foundationPlanMask, &DocState::floorPlanMask,     &DocState::electricalPlanMask,
        &DocState::plumbingPlanMask,   &DocState::roofingPlanMask,   &DocState::hvacPlanMask,
        &DocState::deckPlanMask,       &DocState::landscapePlanMask, &DocState::detailPlanMask,
    };
    // A currentPlan of 0 has 32 trailing zeros and so arrives here as index 32, which gives null
    // instead of a read past the table.
    if (!settings || planIndex < 0 || planIndex >= command::kPlanCount)
        return nullptr;
    return &(settings->*kMasks[planIndex]);
}

Win32EventHandler* Win32EventHandler::sharedEventHandler()
{
    // Built at the first call and kept until the program ends. The class has no data members; what
    // the commands remember lies in globals and in the document.
    static Win32EventHandler handler;
    return &handler;
}

// ---- clipboard and selection ----

void Win32EventHandler::cutObjects()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    // Comes before the selection test, so a selection made only of attachments counts as none and
    // the command stops there.
    DeselectAllAttachmentObjects();
    if (!ShouldProceedWithEditEvent())
        return;
    // The copy has to come before the walks, which take the selected objects out of the plan.
    DoCopyObjects();
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kCutObjectsCommand, Parameter(settings));
    // Then the selected doors, windows and other attachments, from their parents.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, kCutAttachmentsCommand, Parameter(settings));
    Refresh();
    gShellServices.SetStatusBarText({});
    Undo("Cut");
    InspectorRefresh();
}

void Win32EventHandler::copyObjects()
{
    if (!Settings())
        return;
    DeselectAllAttachmentObjects();
    if (ShouldProceedWithEditEvent())
        DoCopyObjects();
    // Redrawn even when nothing was copied, since attachments may just have lost their selection.
    Refresh();
}

void Win32EventHandler::pasteObjects()
{
    // The clipboard needs both its layer and its bytes. With either missing the command ends
    // before the view is switched and before an undo step is stored.
    if (!Settings() || !gClipboardLayer || gPrivateScrap.empty())
        return;
    if (GetCurrentView() != command::kTopView)
        viewTop();
    DoPasteObjects();
    Undo("Paste");
}

void Win32EventHandler::selectAllObjects()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    // Only key entry is ended here; another current tool stays as it is.
    if (gCurTool == kKeyEntryTool)
        ResetStandardTool(true);
    if (GetCurrentView() == command::kTopView)
        SelectVisualAllLayers(gCurDocument->itsLayers, kSelect, 0);
    else
        SelectVisualLayer(gCurDocument->itsCurLayer, kSelect, 0);

    Float3DRect b = EmptyBounds3D();
    GetAllLayers3DBounds(gCurDocument->itsLayers, true, &b, false);
    // One side out of range voids all three sizes: with left at -200 and right at 31000 the
    // largest magnitude is 31000, above 30000, and the readouts show 0.
    const bool inRange = std::max({std::abs(b.floatTop), std::abs(b.floatLeft), std::abs(b.floatBack),
                                   std::abs(b.floatBottom), std::abs(b.floatRight), std::abs(b.floatFront)}) <=
                         kBoundLimit;
    // Plan units to world lengths as the click readouts give them, so the
    // sizes do not change with the zoom.
    if (inRange) {
        gWidthHeightDepth[0] = ConvertScreenToWorld(b.floatRight - b.floatLeft, settings, false);
        gWidthHeightDepth[1] = ConvertScreenToWorld(b.floatBottom - b.floatTop, settings, false);
        gWidthHeightDepth[2] = ConvertScreenToWorld(b.floatFront - b.floatBack, settings, false);
    } else {
        gWidthHeightDepth[0] = gWidthHeightDepth[1] = gWidthHeightDepth[2] = 0.0f;
    }
    // The array holds width, height, depth, while the call takes width, depth, height, hence the
    // index order 0, 2, 1.
    DrawWorldWH(gWidthHeightDepth[0], gWidthHeightDepth[2], gWidthHeightDepth[1]);
    Refresh();
    RefreshElevationState(settings);
    InspectorRefresh();
}

// ---- floors and plans ----

void Win32EventHandler::neighbouringFloor(int32_t command)
{
    if (!Settings())
        return;
    Layer* current = gCurDocument->itsCurLayer;
    const bool up = command == kMoveToUpperFloor || command == kCopyToUpperFloor;
    const bool copy = command == kCopyToUpperFloor || command == kCopyToLowerFloor;
    // A neighbour in the layer list is not enough: the name test stops at the third floor going up
    // and at the first going down, even if the list goes on beyond them.
    const bool possible = up ? current->next && !IsLayerNamed(current, kFloorNames[2])
                             : current->prev && !IsLayerNamed(current, kFloorNames[0]);
    if (!possible) {
        // Indexed by the flags as 0 or 1, first copy, then up: a copy upward takes [1][1], a move
        // downward [0][0]. The undo names below use the same layout.
        static const char* const kTitles[2][2] = {
            {QT_TRANSLATE_NOOP("Win32EventHandler", "Unable to move objects to lower floor."),
             QT_TRANSLATE_NOOP("Win32EventHandler", "Unable to move objects to upper floor.")},
            {QT_TRANSLATE_NOOP("Win32EventHandler", "Unable to copy objects to lower floor."),
             QT_TRANSLATE_NOOP("Win32EventHandler", "Unable to copy objects to upper floor.")}};
        Alert(kTitles[copy][up], up ? QT_TRANSLATE_NOOP("Win32EventHandler", "You are currently on the top floor.")
                                    : QT_TRANSLATE_NOOP("Win32EventHandler", "You are currently on the bottom floor."));
        return;
    }
    // The walk covers the current layer alone, and the command number itself tells it whether to
    // move or copy and which way.
    TopLevelObjectLayer(current, command, 0);
    Refresh();
    static const char* const kUndo[2][2] = {
        {QT_TRANSLATE_NOOP("Win32EventHandler", "Move To Lower Floor"),
         QT_TRANSLATE_NOOP("Win32EventHandler", "Move To Upper Floor")},
        {QT_TRANSLATE_NOOP("Win32EventHandler", "Copy To Lower Floor"),
         QT_TRANSLATE_NOOP("Win32EventHandler", "Copy To Upper Floor")}};
    Undo(kUndo[copy][up]);
    // False because the working floor and the shown floors are the same as before.
    FloorCommandDone(command, false);
}

void Win32EventHandler::copyObjectsToUpperFloor() { neighbouringFloor(kCopyToUpperFloor); }
void Win32EventHandler::copyObjectsToLowerFloor() { neighbouringFloor(kCopyToLowerFloor); }
void Win32EventHandler::moveObjectsToUpperFloor() { neighbouringFloor(kMoveToUpperFloor); }
void Win32EventHandler::moveObjectsToLowerFloor() { neighbouringFloor(kMoveToLowerFloor); }

void Win32EventHandler::movePlan(int32_t command, const char* undoName)
{
    // The plan bit serves only as a test that the number is a move-to-plan command; the walk gets
    // the command number, not the bit.
    if (!Settings() || !command::PlanBitOfMoveToPlan(command))
        return;
    TopLevelObjectAllLayers(gCurDocument->itsLayers, command, 0);
    // The walk works on the selection, so the deselection has to wait until it is done.
    DeselectEverything();
    Refresh();
    Undo(undoName);
}

void Win32EventHandler::moveObjectsToPlanUsingCommand(int32_t command)
{
    movePlan(command, QT_TRANSLATE_NOOP("Win32EventHandler", "Move To Plan"));
}

void Win32EventHandler::moveToPlanUsingCommand(int32_t command)
{
    movePlan(command, QT_TRANSLATE_NOOP("Win32EventHandler", "Move to Plan"));
}

// Tries the three families of plan commands in turn and returns the first bit that is not 0. A
// number outside them falls through to the last call and yields its 0.
int32_t HostPlanBitOfPlanCommand(int32_t command)
{
    if (const int32_t bit = command::PlanBitOfMoveToPlan(command))
        return bit;
    if (const int32_t bit = command::PlanBitOfWorkOnPlan(command))
        return bit;
    return command::PlanBitOfVisiblePlan(command);
}

// constinit makes the hook ready before any code runs at startup, so the initialiser of another
// source file can use it whatever the order of initialisation.
constinit Replaceable<int32_t(int32_t)> PlanBitOfPlanCommand(&HostPlanBitOfPlanCommand);

void Win32EventHandler::workOnPlanUsingCommand(int32_t command)
{
    const DocState* settings = Settings();
    // The number must belong to the work-on-plan family before the hook is asked. Without this
    // test a move or visibility command would also produce a bit and switch the tab.
    const int32_t bit = command::PlanBitOfWorkOnPlan(command) ? PlanBitOfPlanCommand(command) : 0;
    if (!settings || !bit || settings->currentPlan == bit)
        return;
    QDVWindowController* controller = MainController();
    if (!controller)
        return;
    // The tab of the plan; choosing it switches the working plan.
    controller->docTabView()->setCurrentIndex(std::countr_zero(static_cast<uint32_t>(bit)));
}

// Works out the wanted state first, in visible and current, then writes it to the layers in one
// loop, and only then updates the view, the readouts and the 3D scene. A number outside the five
// cases leaves the floors as they were read but still runs the steps after the switch, with
// rebuild true.
void Win32EventHandler::workOnFloorUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings)
        return;
    Layer* floors[3];
    bool visible[3];
    for (int i = 0; i < 3; ++i) {
        floors[i] = GetLayerFromName(kFloorNames[i]);
        // A missing first floor counts as shown, the upper ones as hidden.
        visible[i] = floors[i] ? floors[i]->visible != 0 : i == 0;
    }
    // Floors count from 1 here while the arrays count from 0. The upper floors are asked first,
    // and the first floor is the answer when neither of them is active.
    int current = floors[2] && floors[2]->active ? 3 : floors[1] && floors[1]->active ? 2 : 1;

    bool rebuild = true;
    switch (command) {
    case command::kWorkOnFirstFloor:
    case command::kWorkOnSecondFloor:
    case command::kWorkOnThirdFloor:
        // Relies on the three commands having consecutive numbers: the second floor's is one above
        // the first's, giving current 2 and array index 1.
        current = command - command::kWorkOnFirstFloor + 1;
        visible[current - 1] = true;
        // Outside the working-floor-only mode the other two floors keep their visibility and no 3D
        // rebuild is asked for. In that mode the shown floor changes with the working floor, so
        // the others are hidden and the scene is rebuilt.
        rebuild = gWorkingFloorVisibleOnly != 0;
        if (rebuild) {
            for (int i = 0; i < 3; ++i)
                visible[i] = i == current - 1;
        }
        // Exterior walls of the first floor go on the Foundation plan, of
        // the upper floors on the Floor plan.
        settings->wallFoundation = current == 1 ? 1 : 2;
        break;
    case command::kViewAllFloors:
        // The working floor stays the same; only the visibility and the mode change.
        visible[0] = visible[1] = visible[2] = true;
        gWorkingFloorVisibleOnly = 0;
        break;
    case command::kViewWorkingFloorOnly:
        gWorkingFloorVisibleOnly = 1;
        for (int i = 0; i < 3; ++i)
            visible[i] = i == current - 1;
        break;
    default: break;
    }

    for (int i = 0; i < 3; ++i) {
        Layer* layer = floors[i];
        if (!layer)
            continue;
        layer->visible = visible[i] ? 1 : 0;
        if (i == current - 1) {
            layer->active = 1;
            gCurDocument->itsCurLayer = layer;
        } else {
            // The other floors are deselected as well as made inactive, so no selection stays
            // behind on them for a later command to act on.
            SelectLayer(layer, kDeselect, 0);
            layer->active = 0;
        }
    }
    // Also covers a chosen floor that has no layer: itsCurLayer then stays what it was, and the
    // loop may just have hidden it.
    gCurDocument->itsCurLayer->visible = 1;

    if (GetCurrentView() == command::kTopView) {
        // The 2D layer is switched only in the top view, and kept as it is when the lookup finds
        // none.
        if (Layer* viewLayer = Get2DViewLayer(command::kTopView)) {
            gCurDocument->itsCur2DLayer = viewLayer;
            Set2DViewLayerVisibility(viewLayer);
        }
        // Stored bounds afresh for what is now shown.
        SelectedObjectAllLayers(gCurDocument->itsLayers, 0, kRecomputeBoundsCommand, 0);
    }
    // Must follow the loop, because it takes the working elevation from the new itsCurLayer.
    updateViewingHeight();
    RefreshElevationState(settings);
    ResetStandardTool(true);
    InspectorRefresh();
    Refresh();
    // The two viewing commands do not change the working floor, so the floor menu keeps its mark.
    if (command >= command::kWorkOnFirstFloor && command <= command::kWorkOnThirdFloor)
        gShellServices.SelectFloorMenuItem(command);
    FloorCommandDone(command, rebuild);
}

void HostFloorCommandDone(int32_t, bool rebuild3D)
{
    // The layers are rendered before the render loop runs, and the command number plays no part
    // here.
    if (rebuild3D) {
        RenderAllLayers();
        RenderLoop();
    }
}

constinit Replaceable<void(int32_t, bool)> FloorCommandDone(&HostFloorCommandDone);

void Win32EventHandler::setVisiblePlansUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings)
        return;
    if (const int32_t bit = command::PlanBitOfVisiblePlan(command) ? PlanBitOfPlanCommand(command) : 0) {
        // Exclusive-or makes the same command show and hide: visible plans 3 with bit 2 become 1,
        // and the next call makes them 3 again.
        settings->visiblePlans ^= bit;
        // The new mask is remembered under the working plan, not under the plan that was toggled.
        // With currentPlan 4 the index is 2.
        const int working = std::countr_zero(static_cast<uint32_t>(settings->currentPlan));
        if (int32_t* remembered = RememberedPlanMask(settings, working))
            *remembered = settings->visiblePlans;
    }
    // Done for any number, so an unknown one still resets the tool and drops the selection while
    // the masks stay unchanged.
    ResetStandardTool(true);
    DeselectEverything();
    Refresh();
}

void Win32EventHandler::calculateFloorAreaUsingCommand(int32_t command)
{
    const DocState* settings = Settings();
    if (!settings || command < command::kFirstFloorArea || command > command::kThirdFloorArea)
        return;
    static const char* const kLabels[3] = {QT_TRANSLATE_NOOP("Win32EventHandler", "First Floor Area:"),
                                           QT_TRANSLATE_NOOP("Win32EventHandler", "Second Floor Area:"),
                                           QT_TRANSLATE_NOOP("Win32EventHandler", "Third Floor Area:")};
    // The three area commands are consecutive, so the offset from the first serves as the index
    // for both the label and the layer name.
    const int floor = command - command::kFirstFloorArea;
    const float area = ComputeSquareFootage(GetLayerFromName(kFloorNames[floor]), kWallObj);
    // A negative result is no area; the status field then keeps its earlier text. Zero is shown.
    if (area < 0.0f)
        return;
    const QString unit = settings->unitSystem == kMetric ? Tr("sq.m.") : Tr("sq.ft.");
    const QString text = QStringLiteral("%1 %2 %3").arg(Tr(kLabels[floor])).arg(WholeArea(area)).arg(unit);
    gShellServices.SetStatusBarText(text.toStdString());
}

// ---- edits ----

void Win32EventHandler::flipObjectsUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings)
        return;
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kSelectCommand, Parameter(settings));
    Float3DRect b = EmptyBounds3D();
    GetAllLayers3DBounds(gCurDocument->itsLayers, true, &b, false);
    const float width = (b.floatLeft + b.floatRight) / 2.0f;
    const float height = (b.floatTop + b.floatBottom) / 2.0f;
    const float depth = (b.floatBack + b.floatFront) / 2.0f;
    // The centre in the plane the view shows; the third coordinate stays 0.
    float record[4] = {std::numbers::pi_v<float>, 0.0f, 0.0f, 0.0f};  // angle, x, height, depth
    // In the plan view a selection from left 100 to right 300 and back 40 to front 80 gives the
    // record pi, 200, 0, 60, with gFlipCenterX 200 and gFlipCenterY 60. The front view pairs x
    // with height, and other orientations pair depth with height.
    if (settings->viewOrientation == kPlanViewOrientation) {
        gFlipCenterX = record[1] = width;
        gFlipCenterY = record[3] = depth;
    } else if (settings->viewOrientation == kFrontViewOrientation) {
        gFlipCenterX = record[1] = width;
        gFlipCenterY = record[2] = height;
    } else {
        gFlipCenterX = record[3] = depth;
        gFlipCenterY = record[2] = height;
    }
    // Cleared right before the walk, so that a value left by an earlier command cannot store a
    // flip that did not happen.
    gCommandHappened = 0;
    // The record lies on the stack and is valid only while this call runs.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, command, reinterpret_cast<intptr_t>(record));
    Refresh();
    InspectorRefresh();
    if (gCommandHappened)
        Undo("Flip");
}

void Win32EventHandler::flipPlanUsingCommand(int32_t command)
{
    if (!Settings())
        return;
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, command, 0);
    Refresh();
    Undo("Flip Entire Plan");
}

// Built from the public copy, paste and flip methods, so a change to one of them changes mirroring
// too. The user's clipboard is saved before the inner block and put back after it.
void Win32EventHandler::mirrorObjectsUsingCommand(int32_t command)
{
    // Another number would leave an unflipped copy that no undo step holds.
    if (!Settings() || (command != command::kMirrorLeftRight && command != command::kMirrorTopBottom))
        return;
    const ClipboardState clipboard;
    {
        // Paste and flip each store a step of their own, so undo is off while they run. The single
        // step "Mirror" must be stored after this block, once gUndoActive has its value back.
        const ScopedGlobal<uint8_t> undo(gUndoActive, 0);
        const ScopedGlobal<uint8_t> mirroring(gMirroring, 1);
        // Only what this copy writes may be pasted: an empty selection
        // must not paste what an earlier copy left on the clipboard.
        gPrivateScrap.clear();
        copyObjects();
        // The flip clears this flag itself but does not run when nothing was copied. Without this
        // line an old value would then store an empty "Mirror" step.
        gCommandHappened = 0;
        // Nothing copied: nothing to paste, and the selection is left alone.
        if (!gPrivateScrap.empty()) {
            // Pasting switches to the top view if needed, so the flip takes its centre from x and
            // depth. The flip works on the selection and so relies on the paste leaving the new
            // copy selected.
            pasteObjects();
            flipObjectsUsingCommand(command == command::kMirrorLeftRight ? command::kFlipLeftRight
                                                                         : command::kFlipTopBottom);
        }
    }
    clipboard.restore();
    Refresh();
    InspectorRefresh();
    if (gCommandHappened)
        Undo("Mirror");
}

void Win32EventHandler::nudgeObjectsUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings)
        return;
    // The directions are not told apart here; the command number goes to the walk unchanged, with
    // the settings as its parameter.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, command, Parameter(settings));
    Refresh();
    Undo("Nudge");
}

void Win32EventHandler::floatObjectAboveTopo()
{
    if (!Settings())
        return;
    // The walk sets this flag when it meets an object that cannot float. It must be cleared first,
    // or an earlier refusal would raise the alert again. One alert stands for all refused objects,
    // and the step is stored for the rest.
    gTopoFloatNA = 0;
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kFollowTerrainCommand, 0);
    if (gTopoFloatNA) {
        Alert(QT_TRANSLATE_NOOP("Win32EventHandler", "Unable to elevate some objects."),
              QT_TRANSLATE_NOOP("Win32EventHandler",
                                "Wall and cabinet objects cannot float above the topography.  The elevation of "
                                "these objects will not be changed."));
    }
    Refresh();
    Undo("Float Above Topography");
}

void Win32EventHandler::alterObjectPositionUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings)
        return;
    TopLevelObjectAllLayers(gCurDocument->itsLayers, command, Parameter(settings));
    Refresh();
    // Both commands share the walk above and differ here only in the name of the undo step.
    if (command == command::kBringToFront)
        Undo("Bring Objects to the Front");
    else if (command == command::kSendToBack)
        Undo("Send Objects to the Back");
}

void Win32EventHandler::convertWallTypeUsingCommand(int32_t command)
{
    if (!Settings())
        return;
    // Works on the object under the context menu, whatever is selected at the time.
    Objex* wall = ContextObject(gContextFoundObj);
    if (!wall)
        return;
    if (command == command::kConvertWallToInterior) {
        ConvertWallToInterior(wall);
        Undo("Convert Wall to Interior");
    } else if (command == command::kConvertWallToExterior) {
        ConvertWallToExterior(wall);
        Undo("Convert Wall to Exterior");
    } else {
        // An unknown number leaves before the inspector is refreshed, as nothing has changed.
        return;
    }
    InspectorRefresh();
}

void Win32EventHandler::reverseStairDirection()
{
    if (!Settings())
        return;
    Objex* stair = ContextObject(gContextFoundObj);
    if (!stair)
        return;
    // The order matters: the direction changes first, the 3D pieces are rebuilt from it, the
    // renderer is told about the changed object, and the plan is redrawn last.
    ReverseAnyObjectDirection(stair);
    Rebuild3D(stair, Rebuild3DReason::kCommand);
    gRenderHooks.ObjectChanged3D(stair);
    Refresh();
    Undo("Reverse Staircase Direction");
}

void Win32EventHandler::groupNoRedraw()
{
    if (!Settings())
        return;
    GroupSelectedObjects();
}

void Win32EventHandler::unsmoothSelected()
{
    if (!Settings())
        return;
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kUnsmoothObjectsCommand, 0);
    Refresh();
    Undo("Unsmooth Objects");
}

// Adds up the selected objects of the current layer only, with cutouts taken off: a floor of 200
// and a cutout of 30, both selected, read 170. Objects of other types are passed over without a
// message.
void Win32EventHandler::calculateAndDisplayArea()
{
    const DocState* settings = Settings();
    if (!settings)
        return;
    float sum = 0.0f;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (!IsObjectSelected(object))
            continue;
        switch (object->type) {
        case kFloorObj:
        case kPropertyLineObj:
        case kFillObj:
        case kGroundFillObj:
        case kDetailShapeObj:
        case kFloorCutoutObj:
        case kDeckObj: {
            const float area = ComputeObjectCurvedArea(object);
            // The test comes before the sign is chosen, so a cutout can only lower the sum and a
            // result of zero or less is ignored.
            if (area > 0.0f)
                sum += object->type == kFloorCutoutObj ? -area : area;
            break;
        }
        case kPathwayObj:
            // The path's surface outline, when it has been built.
            for (Objex* piece = FirstBuilt3DPiece(object); piece; piece = piece->next) {
                if (piece->type == kPathSurfaceObj) {
                    sum += ComputeObjectCurvedArea(piece);
                    break;
                }
            }
            break;
        default: break;
        }
    }
    const QString format = settings->unitSystem == kImperial ? Tr("Area: %ld sq.ft.") : Tr("Area: %ld sq.m.");
    QString text = format;
    // The translated text carries %ld, which QString::arg does not fill in, so the marker is
    // replaced directly.
    text.replace(QStringLiteral("%ld"), QString::number(WholeArea(sum)));
    gShellServices.SetStatusBarText(text.toStdString());
}

void Win32EventHandler::fillObjectWithPlantsUsingWindow(QWidget* window)
{
    if (!Settings())
        return;
    // The plants page comes up, so the user sees where to choose one; without
    // a selected plant the user is told what is missing.
    if (ContentPanel* panel = SharedContentPanel(); panel && panel->selectedCategory() != kPlantsCategory)
        panel->selectCategoryFirstSymEntry(kPlantsCategory, false);
    // Asked after the page change, so the answer reflects the selection as the panel now has it.
    if (gShellServices.SelectedSymEntryType()) {
        PlantFillController::newPlantFillSheetForParent(window);
        return;
    }
    Alert(QT_TRANSLATE_NOOP("Win32EventHandler", "No plant selected."),
          QT_TRANSLATE_NOOP("Win32EventHandler", "You must select a plant before attempting to use this feature."));
}

void Win32EventHandler::showPlantDetailsWindow()
{
    AppController* app = AppController::sharedAppController();
    QDVWindowController* controller = app ? app->mainWindowController() : nullptr;
    // Without a main window controller the parent is null and the details window is still asked
    // for.
    PlantDetailsController::newPlantDetailsWindow(controller ? controller->window() : nullptr);
}

void Win32EventHandler::locatePlant()
{
    if (ContentPanel* panel = SharedContentPanel())
        panel->locatePlantForObject(ContextObject(gContextFoundObj));
}

// ---- add-on tools ----

void Win32EventHandler::launchObjectAuxlet()
{
    if (!Settings())
        return;
    // A click on an inner piece leads to its root object, so the whole group is reopened and not
    // the piece alone.
    Objex* root = GetRootObject(ContextObject(gContextFoundObj));
    if (!root)
        return;
    int32_t tool = 0;
    // The order decides for groups: one that IsObjectAFgProObject accepts takes tool 133 even if
    // its subtype is a cabinet group. After that cabinet groups take 131, and the remaining groups
    // take 107 when it has an entry, else 133.
    if (root->type == kCabinetPieceObj)
        tool = kCabinetToolID;
    else if (root->type == kGroupObj && IsObjectAFgProObject(root))
        tool = kProImportToolID;
    else if (root->type == kGroupObj && root->subtype == kCabinetGroup)
        tool = kCabinetToolID;
    else if (root->type == kGroupObj)
        tool = gPlanClickSeams.AuxletEntryForID(kImportToolID) ? kImportToolID : kProImportToolID;
    // Stops when no kind matched or the chosen tool has no entry, before the selection is touched.
    if (!tool || !gPlanClickSeams.AuxletEntryForID(tool))
        return;
    // The launch gets only the tool number, so the object is handed over as the selection and must
    // be the one thing selected.
    DeselectEverything();
    SelectObj(root, kSelect, 1);
    LaunchAuxletForDocument(tool);
}

// ---- key entry ----

bool HostKeyEntrySheetAllowed(Objex*) { return true; }

constinit Replaceable<bool(Objex*)> KeyEntrySheetAllowed(&HostKeyEntrySheetAllowed);

// Measures in the plan, from the x and z of the points. The result holds the caller's pointers and
// owns nothing, so it is good only as long as the object and its points exist.
std::optional<Win32EventHandler::KeyEntrySheetValues> Win32EventHandler::keyEntrySheetForObject(Objex* object,
                                                                                                  Poinz* start,
                                                                                                  Poinz* end)
{
    // The hook is asked last, because a tool's version may show the user a message; it should not
    // do so when there is nothing to measure.
    if (!object || !start || !end || !Settings() || !KeyEntrySheetAllowed(object))
        return std::nullopt;
    KeyEntrySheetValues values;
    values.object = object;
    values.startPoint = start;
    values.endPoint = end;
    float length = 0.0f;
    if (object->type == kWallObj) {
        float raw = 0.0f;
        // Only the plain length is wanted here; the angle returned is dropped, since the adjusted
        // ends below give the one that is kept.
        GetLineLengthAndAngle(start->position.x, start->position.z, end->position.x, end->position.z, &raw);
        float x1 = 0.0f, z1 = 0.0f, x2 = 0.0f, z2 = 0.0f;
        AdjustWallDimensionForMethod(object, start, end, &x1, &z1, &x2, &z2);
        values.tmpAngle = GetLineLengthAndAngle(x1, z1, x2, z2, &length);
        // If the points lie 200 apart and the dimension method puts the ends 190 apart, the sheet
        // opens with 190 and the offset is -10. For other objects the offset stays 0.
        values.lengthOffset = length - raw;
    } else {
        values.tmpAngle =
            GetLineLengthAndAngle(start->position.x, start->position.z, end->position.x, end->position.z, &length);
    }
    sLength = length;
    values.initialLength = length;
    // The remembered choice carries over from one sheet to the next; a value outside 1 to 3 falls
    // back to 1.
    if (sDirection < 1 || sDirection > 3)
        sDirection = 1;
    return values;
}

// ---- view resets ----

void Win32EventHandler::resetView()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The reference corner is the right and top side of the lot. The vertical part of the origin
    // is set by updateViewingHeight at the end.
    settings->origin3D.floatH = settings->lotBounds.floatRight;
    settings->origin3D.floatD = settings->lotBounds.floatTop;
    gGlobalXOffset = 0.0f;
    gGlobalZOffset = 0.0f;
    updateViewingHeight();
}

void Win32EventHandler::updateViewingHeight()
{
    DocState* settings = CurrentDocState();
    if (!settings || !gCurDocument->itsCurLayer)
        return;
    gGlobalYOffset = 0.0f;
    settings->origin3D.floatV = 0.0f;
    // Depends on itsCurLayer, so it has to be called again whenever the working floor changes, as
    // workOnFloorUsingCommand does.
    settings->workingElevation = GetLayerAbsBaseHeight(gCurDocument->itsCurLayer);
}

void Win32EventHandler::viewTop()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    ResetStandardTool(false);
    // The orientation, the angles and the perspective flag are set together; the flip reads the
    // orientation to choose its centre, and pasting calls this method when another view is
    // current.
    settings->viewOrientation = kPlanViewOrientation;
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gViewFactor = 1.0f;
    gPerspective = 0;
    resetView();
    // printZoom holds the zoom of the top view, so coming back from another view brings back the
    // earlier size and not that view's zoom.
    settings->zoom = settings->printZoom;
    Layer* viewLayer = Get2DViewLayer(command::kTopView);
    if (viewLayer && viewLayer != gCurDocument->itsCur2DLayer) {
        gCurDocument->itsCur2DLayer = viewLayer;
        Set2DViewLayerVisibility(viewLayer);
        Refresh();
    }
}

void Win32EventHandler::actualSize()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->zoom = 1.0f;
    resetView();
    // The top view keeps its zoom in printZoom, which viewTop reads back; the other views keep
    // theirs in printScale. Writing both would lose the stored zoom of the view that is not shown.
    if (GetCurrentView() == command::kTopView)
        settings->printZoom = 1.0f;
    else
        settings->printScale = 1.0f;
}
