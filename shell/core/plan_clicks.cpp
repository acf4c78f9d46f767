/*
 * Each press is worked out in a PressState: hit tests fill its click record, the branch for edit
 * tools or for plan tools changes the selection, and the flags found, reset and track carry the
 * decision onward. HostDoClickWithEvent then refreshes the readouts from the new selection and, if
 * track is still set, publishes the bounds and the hit in globals before it calls TrackMouse. That
 * order matters, because the tracking run and its undo name read those globals. Calls to the
 * ruler, menus, text sheet and add-on tools go through a table of function pointers that starts
 * out filled with recorders.
 */
#include "shell/core/plan_clicks.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/hit_testing.h"
#include "engine/model/hooks.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/status_readouts.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/tracking_hooks.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/selection_handles.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/virtual_ruler.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

// EditToolPress sets both back to 0 as soon as the object menu returns, so they hold a value only
// while that menu's commands run.
uint32_t gContextFoundObj;
uint32_t gContextParentObj;

namespace {

std::string PointText(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// Answers 0, which is outside the parts 1 to 3 that HostDoClickWithEvent takes for the ruler, so
// the press goes on to the current tool.
int RecordPointInVirtualRuler(POINT where)
{
    RecordHookCall("PointInVirtualRuler", PointText(where));
    return 0;
}
void RecordTrackVirtualRuler(PlanPressView&, POINT where, int part)
{
    RecordHookCall("TrackVirtualRuler", PointText(where) + " " + std::to_string(part));
}
void RecordTrackKeyEntry(POINT where) { RecordHookCall("TrackKeyEntry", PointText(where)); }
void RecordPopUpBaseContextMenu(QWidget*, POINT where) { RecordHookCall("PopUpBaseContextMenu", PointText(where)); }
// Records the objects as the object menu would, for the commands it runs.
void RecordPopUpObjectContextMenu(QWidget*, POINT, const ClickInfo& click)
{
    SetContextObjects(click);
    RecordHookCall("PopUpObjectContextMenu", PointerDetail(click.hitObject));
}
void RecordOpenTextSheet(QWidget*, Objex* object) { RecordHookCall("OpenTextSheet", PointerDetail(object)); }
// An empty answer makes LaunchAuxletForDocument return false before it shows an alert or calls any
// later entry of the table.
std::optional<AuxletEntryInfo> RecordAuxletEntryForID(int32_t toolID)
{
    RecordHookCall("AuxletEntryForID", std::to_string(toolID));
    return std::nullopt;
}
bool RecordLaunchAuxlet(int32_t toolID)
{
    RecordHookCall("LaunchAuxlet", std::to_string(toolID));
    return false;
}
void RecordCloseVisiblePanelsAndSaveState() { RecordHookCall("CloseVisiblePanelsAndSaveState"); }
void RecordBeginAuxletProgressSheet(int32_t toolID)
{
    RecordHookCall("BeginAuxletProgressSheet", std::to_string(toolID));
}
bool RecordAuxletOwnsDocument(const DocumentModel* model)
{
    RecordHookCall("AuxletOwnsDocument", PointerDetail(model));
    return false;
}
void RecordForceQuitAuxletOwnedByDocument(const DocumentModel* model)
{
    RecordHookCall("ForceQuitAuxletOwnedByDocument", PointerDetail(model));
}
void RecordReleaseLockForAuxletOwnedByDocument(const DocumentModel* model)
{
    RecordHookCall("ReleaseLockForAuxletOwnedByDocument", PointerDetail(model));
}
void RecordShowAuxletLauncherWindow() { RecordHookCall("ShowAuxletLauncherWindow"); }

}  // namespace

// Every entry has a function, so callers invoke the table without testing for null. A new member
// of PlanClickSeams needs a recorder here too, or the first call through it would go through a
// null pointer.
const PlanClickSeams kRecordingPlanClickSeams{
    .PointInVirtualRuler = &RecordPointInVirtualRuler,
    .TrackVirtualRuler = &RecordTrackVirtualRuler,
    .TrackKeyEntry = &RecordTrackKeyEntry,
    .PopUpBaseContextMenu = &RecordPopUpBaseContextMenu,
    .PopUpObjectContextMenu = &RecordPopUpObjectContextMenu,
    .OpenTextSheet = &RecordOpenTextSheet,
    .AuxletEntryForID = &RecordAuxletEntryForID,
    .LaunchAuxlet = &RecordLaunchAuxlet,
    .CloseVisiblePanelsAndSaveState = &RecordCloseVisiblePanelsAndSaveState,
    .BeginAuxletProgressSheet = &RecordBeginAuxletProgressSheet,
    .AuxletOwnsDocument = &RecordAuxletOwnsDocument,
    .ForceQuitAuxletOwnedByDocument = &RecordForceQuitAuxletOwnedByDocument,
    .ReleaseLockForAuxletOwnedByDocument = &RecordReleaseLockForAuxletOwnedByDocument,
    .ShowAuxletLauncherWindow = &RecordShowAuxletLauncherWindow,
};

// A copy, so single entries can be replaced while the recording table stays whole for putting them
// back.
PlanClickSeams gPlanClickSeams = kRecordingPlanClickSeams;

namespace {
int RulerPartAt(POINT where)
{
    int part = kRulerMiss;
    PointInVirtualRuler(where, &part);
    return part;
}

// The locals are destroyed in reverse order: the scope that reads the source ends before the
// source is freed. The redraw comes after the drag has read its events.
void DragRuler(PlanPressView& view, POINT where, int part)
{
    const std::unique_ptr<TrackEventSource> events = view.openTrackEvents();
    const ScopedTrackEventSource reading(events.get());
    TrackVirtualRuler(where, part);
    view.redisplayVisibleRect();
}
}  // namespace

// Replaces just these two entries; the others keep whatever they held.
void InstallVirtualRulerSeams()
{
    gPlanClickSeams.PointInVirtualRuler = &RulerPartAt;
    gPlanClickSeams.TrackVirtualRuler = &DragRuler;
}

// A hit on a top-level group is recorded as its first child with the group as parent: group 12
// with first child 13 gives found 13 and parent 12. A group without children stays recorded as
// itself in both.
void SetContextObjects(const ClickInfo& click)
{
    Objex* found = click.hitObject;
    Objex* parent = GetRootObject(found);
    if (found && found == parent && found->type == kGroupObj && found->firstChild)
        found = found->firstChild;
    gContextFoundObj = found ? found->objectID : 0;
    gContextParentObj = parent ? parent->objectID : 0;
}

namespace {

// As a signed 16-bit value 0x8000 is -32768, so the sign alone carries the Shift state in
// clickSpare.
constexpr int16_t kModeExtends = static_cast<int16_t>(0x8000);
constexpr int16_t kTextSheetTool = 207;  // text through the text sheet
constexpr int32_t kCabinetToolID = 131;
constexpr int32_t kImportToolID = 107;
constexpr int32_t kProImportToolID = 133;
constexpr int16_t kDetailToolSet = 8;
// Bounds start empty at these and count only within the working range.
constexpr float kEmptyBound = 32000.0f;
// Lies below kEmptyBound, so a box that nothing was added to fails the range test: 32000 is not
// below 30000.
constexpr float kBoundLimit = 30000.0f;

// Left mouse up, left mouse dragged, key down, modifier change.
constexpr uint32_t kDragEventMask = TrackEventBit(TrackEventKind::kMouseUp) |
                                    TrackEventBit(TrackEventKind::kMouseDragged) |
                                    TrackEventBit(TrackEventKind::kKeyDown) |
                                    TrackEventBit(TrackEventKind::kFlagsChanged);

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Decides which half of the press code runs: these tools go to EditToolPress, every other tool to
// PlanToolPress.
bool IsEditTool(int16_t tool)
{
    return tool == kArrowTool || tool == kKeyEntryTool || tool == kRotateTool || tool == kFilletTool ||
           tool == kInvertedFilletTool || tool == kChamferTool;
}

void DeselectEverything() { SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0); }

// An empty type list is passed as a null pointer with count 0, which means no filter. The list's
// array lives until the caller's full expression ends, so the pointer holds for the call but must
// not be kept.
int HitTest(ClickInfo* click, bool selectedOnly, std::initializer_list<int16_t> types = {})
{
    return SelectFromAllLayers(gCurDocument->itsLayers, click, selectedOnly, types.size() ? types.begin() : nullptr,
                               static_cast<int16_t>(types.size()));
}

// Looks at direct children only, not at their children; a null object gives null.
Objex* FirstChildOfType(Objex* object, int16_t type)
{
    for (Objex* child = object ? object->firstChild : nullptr; child; child = child->next) {
        if (child->type == type)
            return child;
    }
    return nullptr;
}

// ---- add-on tools ----

std::string WithName(const char* text, const std::string& name)
{
    // The text is translated before the name goes in, so the lookup sees the fixed key with its
    // placeholder. Only the first placeholder is replaced, and a translation without one comes
    // back unchanged.
    std::string result = Localized(text);
    const size_t at = result.find("%@");
    if (at != std::string::npos)
        result.replace(at, 2, name);
    return result;
}

// The title must arrive already translated, since a name may have been put into it; the message is
// still a key and is translated here.
void ShowSheetAlert(const std::string& title, const char* message)
{
    AlertRequest request;
    request.message = title;
    request.informative = Localized(message);
    request.buttons = {Localized("OK")};
    request.sheet = true;
    gShellServices.Alert(request);
}

}  // namespace

// An unregistered tool returns false without an alert, so callers can try a tool identifier
// without checking first.
bool LaunchAuxletForDocument(int32_t toolID)
{
    const std::optional<AuxletEntryInfo> entry = gPlanClickSeams.AuxletEntryForID(toolID);
    if (!entry)
        return false;
    if (!entry->available) {
        ShowSheetAlert(WithName("The Auxlet '%@' is currently being used.", entry->name),
                       "Only one design at a time may use any given Auxlet.");
        return false;
    }
    if (!gPlanClickSeams.LaunchAuxlet(toolID)) {
        ShowSheetAlert(WithName("Unable to launch %@", entry->name), "Please make sure the Auxlet is installed correctly.");
        return false;
    }
    // Reached only after the tool has started, so a busy or failed tool leaves the panels as they
    // were.
    gPlanClickSeams.CloseVisiblePanelsAndSaveState();
    gPlanClickSeams.BeginAuxletProgressSheet(toolID);
    return true;
}

namespace {

// The tool that reopens an object made by an add-on tool; 0 none.
int32_t ReopeningToolOf(Objex* object, bool groupTest)
{
    Objex* root = GetRootObject(object);
    // The owner recorded on a top-level group comes before the tests on the object itself. Callers
    // that pass groupTest false skip it and go by the object alone.
    if (groupTest && root && root->type == kGroupObj && root->ownerToolID != 0)
        return static_cast<int32_t>(root->ownerToolID);
    // The import tool is preferred when it is registered. The fallback is not checked here: if it
    // is missing as well, the launch finds no entry and returns false.
    if (IsObjectAFgObject(object))
        return gPlanClickSeams.AuxletEntryForID(kImportToolID) ? kImportToolID : kProImportToolID;
    if (IsObjectAFgProObject(object))
        return kProImportToolID;
    return 0;
}

// The launch takes a tool identifier and no object, so the selection is narrowed to the piece's
// parent first. A piece that this press has just toggled off is not selected, and nothing is
// launched for it.
void OpenCabinetPiece(Objex* piece)
{
    if (!IsObjectSelected(piece))
        return;
    DeselectEverything();
    if (piece->parent)
        SelectObj(piece->parent, kSelect, 0);
    LaunchAuxletForDocument(kCabinetToolID);
}

// Runs after SelectByHitKind has handled the same press. The kinds that are merely selected, and
// the texts, are tested before doubleClickReopens, so they work the same in a tool program that
// turns reopening off.
void DoubleClick(PlanPressView& view, Objex* object)
{
    const int16_t type = object->type;
    if (type == kWallObj || type == kDeckObj) {
        // The press itself may have selected one point or one segment; this widens the selection
        // to all points of the wall or deck.
        for (Poinz* point = object->firstPoint; point; point = point->next)
            SelectPoint(point, kSelect, 0);
    } else if (IsOneOf(type, {13, 14, 21, 22, 24, 25, 26, 27, 45, 48, 57, 134, 166}) ||
               (type == kTopoLineObj && PlanClickRulesFor().doubleClickSelectsTopoLines)) {
        SelectObj(object, kSelect, 0);
    } else if (type == kDynamicTextObj) {
        gPlanClickSeams.OpenTextSheet(view.sheetParent(), object);
    } else if (type == kStandardTextObj) {
        if (!IsObjectSymbolEditorObject(object) && !IsObjectSectionDetailObject(object))
            gPlanClickSeams.OpenTextSheet(view.sheetParent(), object);
    } else if (!PlanClickRulesFor().doubleClickReopens) {
        // The other kinds' double click reopens what made them: not here.
    } else if (type == kCabinetPieceObj) {
        OpenCabinetPiece(object);
    } else if (type == kImportedSolidObj) {
        Objex* root = GetRootObject(object);
        // A solid inside a cabinet group counts as a piece of the cabinet. Any other solid is
        // asked for its tool with the group test off, so an owner recorded on its group is not
        // used.
        if (root && root->type == kGroupObj && root->subtype == kCabinetGroup)
            OpenCabinetPiece(object);
        else if (const int32_t tool = ReopeningToolOf(object, false))
            LaunchAuxletForDocument(tool);
    } else if (const int32_t tool = ReopeningToolOf(object, true)) {
        LaunchAuxletForDocument(tool);
    }
}

// ---- the press ----

struct PressState {
    ClickInfo click;
    // kSelect for a plain press, kToggle with Shift; handed on to the selection calls in
    // SelectByHitKind.
    int8_t operation = kSelect;
    bool extends = false;  // the mode word is negative
    bool found = false;
    // Asks for ResetStandardTool(false) at the end of the press. The edit branch clears it where a
    // plain press drops the old selection.
    bool reset = false;
    // Asks for a TrackMouse run. When it is false the press ends with the selection, and the mouse
    // capture is released.
    bool track = false;
};

// An edit tool on a hit: the selection by the kind of hit.
void SelectByHitKind(PressState& s, int16_t tool)
{
    // The hit kinds are tried in the order fill, point, segment, and the first that applies
    // decides. In each, a plain press on something already selected keeps the selection and
    // tracks, so that a whole selection can be dragged.
    ClickInfo& click = s.click;
    Objex* object = click.hitObject;
    if (tool == kKeyEntryTool)
        Refresh();
    if (!object)
        return;
    // The key entry tool skips this branch and works only with points and segments, even when the
    // hit is also a fill hit.
    if (click.fillHit && tool != kKeyEntryTool) {
        const bool selected = IsObjectSelected(object);
        // Without Shift, a press on an unselected object replaces the selection. With Shift, or on
        // a selected object, the rest of the selection stays.
        if (s.extends || selected) {
            s.reset = true;
        } else {
            DeselectEverything();
            s.reset = false;
        }
        if (selected && !s.extends) {
            s.track = true;
        } else {
            // The top-level object is taken, so a press inside a group selects the whole group.
            Objex* root = GetRootObject(object);
            SelectObj(root ? root : object, s.operation, 0);
            s.track = false;
        }
        return;
    }
    if (click.pointHit) {
        s.reset = true;
        // The point's own flag counts when there is a point: a press on an unselected corner of an
        // object with another corner selected still starts a new selection.
        const bool selected = click.hitPoint ? click.hitPoint->selected != 0 : IsObjectSelected(object);
        if (!s.extends) {
            if (selected) {
                s.track = true;
            } else {
                DeselectEverything();
                s.reset = false;
            }
        }
        if (selected && !s.extends)
            return;
        // These kinds are selected whole even when one of their points was hit, and so is any hit
        // that names no point.
        if (IsOneOf(object->type, {kComponentObj, kAccessoryObj, kSkylightObj}) || !click.hitPoint)
            SelectObj(object, s.operation, 0);
        else
            SelectObjectPoint(click.hitPoint, object, s.operation, 0);
        if (tool == kKeyEntryTool) {
            s.track = true;
            return;
        }
        s.track = false;
        // Selecting a panel brings its roof arrow along. A Shift press toggles the panel and
        // leaves the arrow as it was.
        if (object->type == kRoofPanelObj && s.operation == kSelect) {
            if (Objex* arrow = FirstChildOfType(object, kRoofArrowObj))
                SelectObj(arrow, kSelect, 0);
        }
        if (object->type == kRoofArrowObj) {
            SelectObj(object, s.operation, 0);
            DrawSelectionLine(object);
        }
        return;
    }
    // Without both ends of a segment there is nothing to select, so the press tracks with the
    // selection unchanged, Shift or not.
    if (!click.segmentHit || !click.hitPoint || !click.segmentEnd) {
        s.reset = true;
        s.track = true;
        return;
    }
    // A segment counts as selected only when both of its ends are. With one end selected, a plain
    // press clears the selection and takes this segment instead.
    const bool bothSelected = click.hitPoint->selected && click.segmentEnd->selected;
    if (s.extends) {
        s.reset = true;
    } else if (bothSelected) {
        s.reset = true;
        s.track = true;
        return;
    } else {
        DeselectEverything();
        s.reset = false;
    }
    SelectObjectSpline(click.hitPoint, click.segmentEnd, object, s.operation, 0);
    if (tool == kKeyEntryTool) {
        s.track = true;
        return;
    }
    s.track = false;
    // A wall also gets its segment shown for dimensions; HostDoClickWithEvent cleared the previous
    // one at the start of the press. The kinds in the other branch are passed to SelectObj as a
    // whole besides.
    if (object->type == kWallObj)
        DrawDimensionWallSegmentSelection(object, click.hitPoint, click.segmentEnd, click.mousePoint);
    else if (IsOneOf(object->type, {kRoofArrowObj, kComponentObj, kDynamicTextObj, kStandardTextObj, kAccessoryObj}))
        SelectObj(object, s.operation, 0);
}

// Edit tools: three hit tests, the selection, double clicks and context menus.
// False when the press ended at a context menu.
bool EditToolPress(PlanPressView& view, const PlanPress& press, PressState& s, int16_t tool)
{
    ClickInfo& click = s.click;
    // The first test that hits ends the search. Openings, components, deck steps and accessories
    // come first whether selected or not, so a door is found before the selected wall around it;
    // then selected objects are preferred over the rest.
    s.found = HitTest(&click, false, {kDoorObj, kWindowObj, kComponentObj, kDeckStepsObj, kAccessoryObj}) ||
              HitTest(&click, true) || HitTest(&click, false);
    click.hit = s.found ? 1 : 0;
    // Control with the left button counts as a menu press too.
    const bool menuPress = press.rightButton || (press.modifiers & kControlKeyMask);
    if (!s.found) {
        // A plain press on empty ground drops the selection; with Shift or the key entry tool it
        // stays.
        if (!s.extends && tool != kKeyEntryTool) {
            DeselectEverything();
            s.reset = false;
        } else {
            s.reset = true;
        }
        if (menuPress) {
            Refresh();
            gPlanClickSeams.PopUpBaseContextMenu(view.sheetParent(), press.where);
            return false;
        }
        s.track = true;
        return true;
    }
    // The selection changes before any menu opens, so the menu's commands act on what was pressed.
    SelectByHitKind(s, tool);
    Objex* object = click.hitObject;
    // A double click ends with what it selected or opened, so the tracking that the selection step
    // may have asked for is cancelled.
    if (!press.rightButton && press.clickCount > 1 && object) {
        DoubleClick(view, object);
        s.track = false;
    }
    if (menuPress) {
        if (object) {
            Refresh();
            // The caller returns at once after a menu and skips its own properties update, so it
            // is made here, before the menu takes over.
            gShellServices.UpdatePropertiesState(1);
            gPlanClickSeams.PopUpObjectContextMenu(view.sheetParent(), press.where, click);
            gContextFoundObj = 0;
            gContextParentObj = 0;
        } else {
            gPlanClickSeams.PopUpBaseContextMenu(view.sheetParent(), press.where);
        }
        return false;
    }
    return true;
}

// Plan tools: a hit on an object of the tool's own kind makes the arrow
// current with that object selected; otherwise the tool tracks.
void PlanToolPress(PressState& s, int16_t tool)
{
    ClickInfo& click = s.click;
    static constexpr int16_t kOpenings[] = {kDoorObj, kWindowObj};
    static constexpr int16_t kAccessories[] = {kAccessoryObj};
    static constexpr int16_t kComponents[] = {kComponentObj};
    // Stays null for tools that take up no existing object; those go on to the later branches.
    const int16_t* adoptTypes = nullptr;
    int16_t adoptCount = 0;
    if (IsOneOf(tool, {7056, 7057, 7066})) {
        adoptTypes = kOpenings;
        adoptCount = 2;
    } else if (tool == 7064) {
        adoptTypes = kAccessories;
        adoptCount = 1;
    } else if (IsOneOf(tool, {7100, 7101, 7103, 7105, 7106, 7107, 7110, 7112, 7113, 7114, 7115, 7200, 7201, 7203,
                              7204, 7205, 7206, 7207, 7208, 7209, 7210, 7407})) {
        adoptTypes = kComponents;
        adoptCount = 1;
    }
    s.reset = true;
    s.track = true;
    if (adoptTypes) {
        // Calls the engine directly because the types are held as a pointer and count, which
        // HitTest cannot take.
        s.found = SelectFromAllLayers(gCurDocument->itsLayers, &click, false, adoptTypes, adoptCount) != 0;
        if (s.found) {
            click.hit = 1;
            // The standard tool becomes current before the hit object is selected alone. With
            // track off, the press starts no new object on top of the one found.
            ResetStandardTool(true);
            DeselectEverything();
            SelectObj(click.hitObject, kSelect, 0);
            s.track = false;
            return;
        }
        // With no object of its own kind under the press, the tool looks for a wall. Tracking goes
        // ahead either way, and click.hit tells it whether a wall was found.
        s.found = HitTest(&click, false, {kWallObj}) != 0;
    } else if (IsOneOf(tool, {7055, 208, kFourPointRoofTool, kThreePointRoofTool})) {
        s.found = HitTest(&click, false, {kWallObj}) != 0;
    } else if (tool == 7506) {
        s.found = HitTest(&click, false, {kFenceObj}) != 0;
    } else if (const PlanClickRules rules = PlanClickRulesFor();
               tool == rules.insertPointTool || tool == rules.removePointTool) {
        // Selecting the current layer and then testing selected objects only limits the hit to the
        // current floor.
        SelectVisualLayer(gCurDocument->itsCurLayer, kSelect, 0);
        s.found = HitTest(&click, true) != 0;
        // Keeps the point tool current after the press, ready for the next point.
        s.reset = false;
    } else {
        // Tools without a hit test of their own start with an empty selection and no hit.
        DeselectEverything();
        s.found = false;
    }
    click.hit = s.found ? 1 : 0;
}

// The status readouts and the selection summaries after the press.
void UpdateSelectionReadouts(PressState& s, FloatRect* bounds2D, Float3DRect* bounds3D)
{
    DocState* settings = gCurDocument->itsDocState;
    Layer* layers = gCurDocument->itsLayers;
    Objex* object = s.click.hitObject;
    // A solid outside a cabinet group shows the name of its top-level object. A solid inside one
    // leaves the status text alone, as does a hit on any other kind; only a miss clears it.
    if (object && object->type == kImportedSolidObj) {
        Objex* root = GetRootObject(object);
        if (!(root && root->type == kGroupObj && root->subtype == kCabinetGroup))
            SetStatusBar(root ? root->name : nullptr);
    } else if (!object) {
        ClearStatusBar();
    }

    *bounds3D = {kEmptyBound, kEmptyBound, kEmptyBound, -kEmptyBound, -kEmptyBound, -kEmptyBound};
    GetAllLayersObj3DBounds(layers, true, bounds3D, false);
    // A hit wall keeps the size globals as they are and draws no size here.
    if (!(object && object->type == kWallObj)) {
        const Float3DRect& b = *bounds3D;
        // One side out of range rejects the whole box. With nothing selected the sides are still
        // at 32000, so the sizes become 0.
        const bool inRange = std::max({std::abs(b.floatTop), std::abs(b.floatLeft), std::abs(b.floatBack),
                                       std::abs(b.floatBottom), std::abs(b.floatRight), std::abs(b.floatFront)}) <
                             kBoundLimit;
        if (inRange) {
            // Differences of the screen bounds are converted, not the sides one by one: left 100
            // and right 340 give a width of 240 screen units, converted to world units.
            gWidthHeightDepth[0] = ConvertScreenToWorld(b.floatRight - b.floatLeft, settings, false);
            gWidthHeightDepth[1] = ConvertScreenToWorld(b.floatBottom - b.floatTop, settings, false);
            gWidthHeightDepth[2] = ConvertScreenToWorld(b.floatFront - b.floatBack, settings, false);
        } else {
            gWidthHeightDepth[0] = gWidthHeightDepth[1] = gWidthHeightDepth[2] = 0.0f;
        }
        // The array holds width, height and depth, but the call takes depth before height, hence
        // the order 0, 2, 1.
        DrawWorldWH(gWidthHeightDepth[0], gWidthHeightDepth[2], gWidthHeightDepth[1]);
    }

    *bounds2D = {kEmptyBound, kEmptyBound, -kEmptyBound, -kEmptyBound};
    GetAllLayersObjBounds(layers, true, bounds2D, false, false);

    // Cleared before the command visits the objects, so nothing from the previous selection
    // remains in the summary that the controls then show. The settings travel through the
    // command's integer argument.
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    TopLevelObjectAllLayers(layers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(settings));
    UpdateSelectionState40Controls(&settings->elevationSelectionState);
    if (gCurToolSet == kDetailToolSet) {
        ClearSelectionState(settings, &settings->selectionState);
        SelectedObjectAllLayers(layers, 1, kSelectionSummaryCommand, reinterpret_cast<intptr_t>(settings));
    }
}

}  // namespace

Replaceable<void(PlanPressView&, const PlanPress&)> DoClickWithEvent{&HostDoClickWithEvent};

// The fourth rule is left at its default, false, so a double click on a contour line does not
// select it here.
PlanClickRules HostPlanClickRules() { return {kInsertPointTool, kRemovePointTool, true}; }
// Set at compile time, so the rules can be asked for even while other static objects are being
// initialized.
constinit Replaceable<PlanClickRules()> PlanClickRulesFor(&HostPlanClickRules);

void HostDoClickWithEvent(PlanPressView& view, const PlanPress& press)
{
    // Kept for the whole decision, since PlanToolPress may make another tool current. The reset
    // test at the end reads gCurTool afresh.
    const int16_t tool = gCurTool;
    if (!gCurDocument || !gCurDocument->itsDocState || tool == kNoTool) {
        view.redisplayVisibleRect();
        return;
    }
    // The press is the event the cycle looks at first (Shift, Command).
    TrackEvent pressEvent;
    pressEvent.kind = TrackEventKind::kMouseDown;
    pressEvent.where = press.where;
    pressEvent.modifiers = press.modifiers;
    SetCurrentTrackEvent(pressEvent);

    if (!press.rightButton) {
        // The ruler is asked before any tool and takes the press completely: neither selection nor
        // readouts change. Its drag has read the events to the mouse up, so the capture is
        // released.
        if (const int part = gPlanClickSeams.PointInVirtualRuler(press.where); part >= 1 && part <= 3) {
            gPlanClickSeams.TrackVirtualRuler(view, press.where, part);
            gMouseCaptured = 0;
            return;
        }
    }

    PressState s;
    // The key entry tool ignores Shift, so with it every press selects and none toggles.
    s.extends = (press.modifiers & kShiftKeyMask) && tool != kKeyEntryTool;
    s.operation = s.extends ? kToggle : kSelect;
    s.click.mousePoint = press.where;
    s.click.clickSpare = s.extends ? kModeExtends : 0;
    ClearDimensionWallSegmentSelection();

    if (!gCurDocument->itsLayers) {
        s.track = false;
    } else if (IsEditTool(tool)) {
        // The press ended at a menu, so readouts, tracking and the tool reset are all skipped.
        if (!EditToolPress(view, press, s, tool)) {
            gMouseCaptured = 0;
            return;
        }
    } else {
        PlanToolPress(s, tool);
    }

    if (gCurDocument->itsLayers) {
        FloatRect bounds2D;
        Float3DRect bounds3D;
        UpdateSelectionReadouts(s, &bounds2D, &bounds3D);
        if (s.found && !s.track)
            gShellServices.UpdatePropertiesState(1);
        if (s.track) {
            // TrackMouse takes only the view and the point; the bounds and the hit record reach it
            // through these globals, so they must be set first.
            gDataRect = bounds2D;
            gData3DRect = bounds3D;
            gClickInfo = s.click;
            TrackMouse(view, press.where);
        } else {
            gMouseCaptured = 0;
        }
        // Tested after the tracking run, because resetting earlier would change the tool in the
        // middle of its own run. The text sheet tool stays current.
        if (s.reset && gCurTool != kTextSheetTool)
            ResetStandardTool(false);
    } else {
        gMouseCaptured = 0;
    }
    view.redisplayVisibleRect();
}

void TrackMouse(PlanPressView& view, POINT press)
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    bool closed = false;
    // Typed entry replaces the tracking cycle but still goes on to the undo step below.
    if (gCurTool == kKeyEntryTool) {
        gPlanClickSeams.TrackKeyEntry(press);
    } else {
        const std::unique_ptr<TrackEventSource> events = view.openTrackEvents();
        const ScopedTrackEventSource reading(events.get());
        gSkipConstraints = 0;
        BeginTracking(press);
        POINT previous = press;
        POINT release = press;
        // Without a captured mouse the loop is skipped, and EndTracking gets the press point as
        // release and previous. The two roof tools read events even then.
        if (gMouseCaptured || gCurTool == kFourPointRoofTool || gCurTool == kThreePointRoofTool) {
            for (;;) {
                const TrackEvent event = NextTrackEvent(kDragEventMask);
                // A closed source ends the loop like a mouse up; without this test a view that
                // went away would leave the loop with no end.
                if (event.kind == TrackEventKind::kMouseUp || event.kind == TrackEventKind::kClosed) {
                    release = event.where;
                    break;
                }
                gPrevTrackModifiers = gTrackModifiers;
                const POINT now = event.where;  // view coordinates, truncated by the source
                // Key and modifier events come through here as well as drags, so the tracker also
                // runs when the mouse has not moved.
                KeepTracking(now, previous, press);
                // Previous trails by one event: after a press at (10,10) and drags to (12,10) and
                // (15,11), the second call gets (15,11), (12,10) and (10,10).
                previous = now;
                view.redisplayVisibleRect();
            }
        }
        EndTracking(release, previous, press);
        FinishTrackingRun();
        // Asked while the source is still open, since both it and its scope end with this block.
        closed = TrackEventSourceClosed();
    }
    // A run whose view or document went away, or whose tracker refused the
    // press, made nothing to undo.
    if (closed || gTrackRefused)
        return;

    // Read again, because tracking may have changed the current tool. For the text sheet tool a
    // new text is opened, and no undo step is stored here.
    const int16_t tool = gCurTool;
    if (tool == kTextSheetTool) {
        gPlanClickSeams.OpenTextSheet(view.sheetParent(), nullptr);
        return;
    }
    const std::optional<std::string_view> name =
        UndoNameAfterTracking(tool, gClickInfo.hit != 0, gFilletChamferUndo != 0);
    // No name means that this run leaves no undo step.
    if (!name)
        return;
    // A single blank is a name in its own right and is stored as it is, without a translation
    // lookup.
    const std::string text = *name == " " ? std::string(" ") : Localized(std::string(*name).c_str());
    StoreUndo(text.c_str());
}
