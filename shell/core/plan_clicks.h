#pragma once
// What a press of the mouse in the plan view means. DoClickWithEvent decides,
// for the current tool, between selecting, a context menu, reopening the
// add-on tool that made a double-clicked object, and one tracking run of the
// tool (TrackMouse: begin, keep per drag event, end, then the undo step).
//
// The view the press lands on is reached through PlanPressView, so that the
// same code serves the document window's view, tests and benchmarks. Shell
// parts above the core (the host's add-on tool dispatcher and launcher) or
// that come later (the context menus, the text sheet, the virtual ruler and
// typed entry) are reached through gPlanClickSeams; until they are filled
// each entry reports its call to the hook recorder and answers "nothing".

#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QWidget;
class TrackEventSource;
struct ClickInfo;
struct DocumentModel;
struct Objex;

// The press as the view received it.
struct PlanPress {
    POINT where;             // view coordinates, rounded by the caller
    bool rightButton = false;  // the context-menu press
    int clickCount = 1;
    uint32_t modifiers = 0;  // k...KeyMask bits of track_events.h
};

class PlanPressView {
public:
    virtual ~PlanPressView() = default;
    // Redraws what can be seen of the view.
    virtual void redisplayVisibleRect() = 0;
    // The events of the drag that follows the press, in view coordinates;
    // read until the mouse goes up.
    virtual std::unique_ptr<TrackEventSource> openTrackEvents() = 0;
    // The widget that menus and sheets belong to; null when there is none.
    virtual QWidget* sheetParent() = 0;
};

// One add-on tool as the dispatcher knows it.
struct AuxletEntryInfo {
    std::string name;
    bool available = true;  // not serving another document now
};

struct PlanClickSeams {
    // The virtual ruler: which of its parts (1, 2, 3) lies under the point, 0 none.
    int (*PointInVirtualRuler)(POINT where);
    // The drag reads the view's events until the mouse goes up.
    void (*TrackVirtualRuler)(PlanPressView& view, POINT where, int part);
    // Typed entry of lengths and angles, run instead of a tracking cycle.
    void (*TrackKeyEntry)(POINT where);
    // Context menus, modal; the object menu sets gContextFoundObj and
    // gContextParentObj for the commands it runs.
    void (*PopUpBaseContextMenu)(QWidget* view, POINT where);
    void (*PopUpObjectContextMenu)(QWidget* view, POINT where, const ClickInfo& click);
    // The text sheet: on an existing text object, or for a new text (null).
    void (*OpenTextSheet)(QWidget* parent, Objex* object);
    // The add-on tool dispatcher: the entry of a tool identifier, if registered;
    // starting a tool for the current document; the application delegate
    // hiding its panels; the progress sheet on the main document window.
    std::optional<AuxletEntryInfo> (*AuxletEntryForID)(int32_t toolID);
    bool (*LaunchAuxlet)(int32_t toolID);
    void (*CloseVisiblePanelsAndSaveState)();
    void (*BeginAuxletProgressSheet)(int32_t toolID);
    // What the document window asks of the dispatcher: whether a tool is
    // serving the design; the tool of a closing design asked to quit, or its
    // lock freed; the launcher window, run modally.
    bool (*AuxletOwnsDocument)(const DocumentModel* model);
    void (*ForceQuitAuxletOwnedByDocument)(const DocumentModel* model);
    void (*ReleaseLockForAuxletOwnedByDocument)(const DocumentModel* model);
    void (*ShowAuxletLauncherWindow)();
};

extern PlanClickSeams gPlanClickSeams;
extern const PlanClickSeams kRecordingPlanClickSeams;

// Fills the virtual ruler's entries with the engine's ruler (virtual_ruler.h).
void InstallVirtualRulerSeams();

// The objects under the last object context menu, as object identifiers
// (GetObjectFromObjectID; 0 none): the object hit, or a hit group's first
// child, and its top-level object.
extern uint32_t gContextFoundObj;
extern uint32_t gContextParentObj;
// What the object context menu records: sets both from the hit record.
void SetContextObjects(const ClickInfo& click);

// The one launch protocol of every trigger (double click, context menu,
// launcher): a tool in use for another design gets the busy alert, a failed
// start the failure alert; a started tool hides the palettes and puts up the
// progress sheet. True when the tool was started.
bool LaunchAuxletForDocument(int32_t toolID);

// What a tool program changes of the shared press (shell/core/slots.h): the
// two tools that pick points on the current floor only (the host's point
// insertion and removal, 7900 and 7901), and whether a double click on an
// object reopens the add-on tool or the cabinet that made it.
struct PlanClickRules {
    int16_t insertPointTool;
    int16_t removePointTool;
    bool doubleClickReopens;
    // A double click on a contour line selects it whole (the terrain tool).
    bool doubleClickSelectsTopoLines = false;
};
PlanClickRules HostPlanClickRules();
extern Replaceable<PlanClickRules()> PlanClickRulesFor;

// The press; the view has set gMouseCaptured (mouseDown). A tool program
// varies it (shell/core/slots.h).
extern Replaceable<void(PlanPressView&, const PlanPress&)> DoClickWithEvent;
void HostDoClickWithEvent(PlanPressView& view, const PlanPress& press);
// One tracking run of the current tool from the press point, then its undo
// step. Called by DoClickWithEvent with gClickInfo filled.
void TrackMouse(PlanPressView& view, POINT press);
