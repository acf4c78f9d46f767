#pragma once
// What the engine asks of the window system.
//
// Redraws, alerts and sheets, status readouts, the inspector, menus and the
// 3D panel's status line: the calls that only the shell's windows answer. The
// shell fills the entries at start-up; until then each holds a recording
// default (hooks.h) that does nothing else. Calls that other engine layers
// answer have their own tables: construction_hooks.h, render_hooks.h,
// tracking_hooks.h, library_hooks.h, plan_view_hooks.h, file_format_hooks.h.

#include "engine/model/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Objex;
struct Poinz;
struct SelectionState40;

struct AlertRequest {
    std::string message;      // the bold first line
    std::string informative;  // the smaller text below it, may be empty
    std::vector<std::string> buttons;  // first is the default button; empty means "OK"
    bool sheet = false;       // shown as a sheet on the document window
};

struct ShellServices {
    // Redraw the visible plan view of the current document's window.
    void (*Refresh)();
    // Shows an alert; answers the index of the button pressed (0 is the default).
    int (*Alert)(const AlertRequest& request);
    // Shows the question whether a point may go with its attachments, as a sheet
    // on the document window. It answers later: on its default button the shell
    // removes the point named by the remove-point globals.
    void (*BeginRemovePointSheet)(const AlertRequest& request);
    // Closes the sheet attached to the main window, if any.
    void (*CloseMainWindowSheet)();

    // The inspector panel rebuilds itself for the current selection.
    void (*UpdatePropertiesState)(int flag);
    // Status field of the main window. The text is UTF-8 and complete: the
    // engine builds the readouts ("Length: 2'-6\"") itself. Nothing happens
    // when the main window is not a document window.
    void (*SetStatusBarText)(std::string_view text);
    void (*ClearStatusBar)();
    // The main window's elevation pane shows the elevation summary.
    void (*SetElevationPane)(const SelectionState40& state);

    // The tool palette goes back to the standard selection tool: always when
    // forced, otherwise only when the current tool is not one that stays
    // selected after use. The engine asks through ResetStandardTool
    // (edit_state.h), which a tool program may replace.
    void (*SelectStandardTool)(bool force);

    // ---- tracking the mouse in the plan ----
    // The snap palette shows `mode` as the current snap mode: its button
    // selected, the lock image moved to it while the mode is locked, the
    // offset field enabled only for the segment offset mode. The engine has
    // already made the mode current (gCurSnap) and decided any reset.
    void (*SetSnapTool)(int16_t mode);
    // The main window's plan view scrolls so that the view point (h, v)
    // comes into sight while a drag runs.
    void (*AutoScrollToPoint)(int32_t h, int32_t v);
    // The typed-length sheet of the wall segment from `start` to `end` that a
    // wall tool has just drawn, on the main window; its OK sets the length
    // and either button records the drawing as one undo step.
    void (*BeginWallKeyEntrySheet)(Poinz* start, Poinz* end, Objex* wall);

    // The tool identifier of every entry of the add-on tool dispatcher's list,
    // in list order.
    std::vector<int32_t> (*AuxletPluginIDs)();
    // The type of the content library panel's selected entry (1001 a 2D
    // object entry); nothing when no entry is selected.
    std::optional<int32_t> (*SelectedSymEntryType)();
    // The data file name (or path) of the selected entry; nothing when no
    // entry is selected or it names none.
    std::optional<std::string> (*SelectedSymEntryObjectData)();
    // The path of the selected entry's info file; nothing when no entry is
    // selected or it has none.
    std::optional<std::string> (*SelectedSymEntryObjectInfo)();
    // Of the same entry: its built-in texture or moulding ID, and its colour
    // (a colour entry's 8-bit components in 16-bit fields); nothing when no
    // entry is selected.
    std::optional<int32_t> (*SelectedSymEntryTextureID)();
    std::optional<RGBColor> (*SelectedSymEntryColor)();
    // Its description (the name the accessory tool gives a new accessory);
    // nothing when no entry is selected or it has none.
    std::optional<std::string> (*SelectedSymEntryDescription)();
    // The panel's selected page: 0 accessories, 1 colours, 2 materials,
    // 3 trim, 4 objects, 5 plants, 6 templates, 7 custom doors, 8 custom
    // windows; nothing while there is no panel.
    std::optional<int32_t> (*SelectedLibraryPage)();

    // ---- opening a document and restoring an undo snapshot ----
    // Drops the current document's trace image and, for a non-empty path,
    // loads the image there; answers whether an image is loaded now.
    bool (*LoadTraceImage)(const char* path);
    // The main window's floor menu selects the item with this tag.
    void (*SelectFloorMenuItem)(int tag);
    // The current tool set becomes `plan` and the main window's plan tabs
    // select the tab of that number.
    void (*SelectToolSet)(int32_t plan);
    // The current document's window shows that the document has changed.
    void (*DocumentChanged)();
    // The top-view command of the plan window.
    void (*ViewTop)();

    // ---- the 3D view panel ----
    // Redraws its view at the next occasion.
    void (*SetLiveViewNeedsDisplay)();
    // Whether its window is visible; while it is not, the 3D scene is not
    // built (false by default).
    bool (*IsLiveViewVisible)();
    // Its progress indicator and status line.
    void (*InitializeAnimatedLVStatus)();
    void (*ResetAnimatedLVStatus)();
    void (*SetLVStatusString)(std::string_view text);
    // Its progress over the lights of a light or shadow render: a determinate
    // bar from 0 to count, the number of lights done, and back to hidden.
    void (*InitializeLVLightProgress)(long count);
    void (*UpdateLVLightProgress)(long done);
    void (*ResetLVLightProgress)();
    // Takes the next key-down of its window without waiting; other keys are
    // consumed. On Escape its buffered key events are discarded and the
    // answer is true. Long renders ask between pieces of work.
    bool (*TakeLiveViewEscape)();

    // ---- long computations of the main window (the terrain grid) ----
    // Takes the next key-down of the main document window without waiting,
    // as TakeLiveViewEscape does for the 3D view: other input and closes are
    // held back meanwhile, other keys consumed; true on Escape.
    bool (*TakeMainWindowEscape)();
    // The main window's progress bar: shown from 0, set to a percentage, hidden.
    void (*InitializeTopoProgressIndicator)();
    void (*SetTopoProgressIndicatorValue)(int16_t percent);
    void (*ResetTopoProgressIndicator)();
};

// The entries in force, and the recording defaults.
extern constinit ShellServices gShellServices;
extern const ShellServices kRecordingShellServices;

// Short form used after every change: gShellServices.Refresh().
void Refresh();

// Shows a plain alert with one "OK" button.
int ShowAlert(std::string_view message, std::string_view informative = {}, bool sheet = false);
