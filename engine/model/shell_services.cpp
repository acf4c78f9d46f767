/*
 * Supplies the default table of shell services, in which each entry records its name, and usually
 * its arguments, through RecordHookCall instead of acting on a window. Entries that must answer
 * give a neutral result: 0, false, an empty list or no value. Engine code calls through the
 * changeable table gShellServices, which starts as a copy of the recording one, so a shell can put
 * its own functions there. Refresh and ShowAlert are thin wrappers that go through the same table.
 */
#include "engine/model/shell_services.h"

#include "engine/model/hooks.h"
#include "engine/model/records.h"

#include <string>

namespace {
void RecordRefresh() { RecordHookCall("Refresh"); }

int RecordAlert(const AlertRequest& request)
{
    // A sheet is recorded under a name of its own, so the two kinds can be told apart. Only the
    // message is kept; the informative text and the buttons are not recorded.
    RecordHookCall(request.sheet ? "AlertSheet" : "Alert", request.message);
    return 0;
}

void RecordBeginRemovePointSheet(const AlertRequest& request)
{
    RecordHookCall("BeginRemovePointSheet", request.message);
}

void RecordCloseMainWindowSheet() { RecordHookCall("CloseMainWindowSheet"); }

// The hook record takes text, so numbers are written in decimal here and in the entries below.
void RecordUpdatePropertiesState(int flag) { RecordHookCall("UpdatePropertiesState", std::to_string(flag)); }

void RecordSetStatusBarText(std::string_view text) { RecordHookCall("SetStatusBarText", text); }

void RecordClearStatusBar() { RecordHookCall("ClearStatusBar"); }

void RecordSetElevationPane(const SelectionState40& state)
{
    // Only the two flags are recorded, not the elevation itself. A record just cleared gives "1
    // 1"; after objects with differing elevations it is "0 0".
    RecordHookCall("SetElevationPane",
                   std::to_string(state.ssStateFresh) + " " + std::to_string(state.ssBaseElevation));
}

void RecordSelectStandardTool(bool force) { RecordHookCall("SelectStandardTool", force ? "1" : "0"); }

void RecordSetSnapTool(int16_t mode) { RecordHookCall("SetSnapTool", std::to_string(mode)); }

void RecordAutoScrollToPoint(int32_t h, int32_t v)
{
    RecordHookCall("AutoScrollToPoint", std::to_string(h) + " " + std::to_string(v));
}

void RecordBeginWallKeyEntrySheet(Poinz* start, Poinz* end, Objex* wall)
{
    // The addresses would differ from run to run, so the record says only whether all three
    // pointers were given.
    RecordHookCall("BeginWallKeyEntrySheet", std::string(start && end && wall ? "segment" : "incomplete"));
}

std::vector<int32_t> RecordAuxletPluginIDs()
{
    RecordHookCall("AuxletPluginIDs");
    return {};
}

std::optional<int32_t> RecordSelectedSymEntryType()
{
    // Like the other getters for the selected symbol entry and library page, this answers with no
    // value, so callers must cope with an empty optional.
    RecordHookCall("SelectedSymEntryType");
    return std::nullopt;
}

std::optional<std::string> RecordSelectedSymEntryObjectData()
{
    RecordHookCall("SelectedSymEntryObjectData");
    return std::nullopt;
}

std::optional<std::string> RecordSelectedSymEntryObjectInfo()
{
    RecordHookCall("SelectedSymEntryObjectInfo");
    return std::nullopt;
}

std::optional<int32_t> RecordSelectedSymEntryTextureID()
{
    RecordHookCall("SelectedSymEntryTextureID");
    return std::nullopt;
}

std::optional<RGBColor> RecordSelectedSymEntryColor()
{
    RecordHookCall("SelectedSymEntryColor");
    return std::nullopt;
}

std::optional<std::string> RecordSelectedSymEntryDescription()
{
    RecordHookCall("SelectedSymEntryDescription");
    return std::nullopt;
}

std::optional<int32_t> RecordSelectedLibraryPage()
{
    RecordHookCall("SelectedLibraryPage");
    return std::nullopt;
}

bool RecordLoadTraceImage(const char* path)
{
    // A null path is recorded as empty text, since a string must not be built from a null pointer.
    // The result false reports that no image was loaded.
    RecordHookCall("LoadTraceImage", path ? path : "");
    return false;
}

void RecordSelectFloorMenuItem(int tag) { RecordHookCall("SelectFloorMenuItem", std::to_string(tag)); }

void RecordSelectToolSet(int32_t plan) { RecordHookCall("SelectToolSet", std::to_string(plan)); }

void RecordDocumentChanged() { RecordHookCall("DocumentChanged"); }

void RecordViewTop() { RecordHookCall("ViewTop"); }

void RecordSetLiveViewNeedsDisplay() { RecordHookCall("SetLiveViewNeedsDisplay"); }

bool RecordIsLiveViewVisible()
{
    // The query itself is recorded too, so asking for the state adds to the record just as a
    // command does.
    RecordHookCall("IsLiveViewVisible");
    return false;
}

void RecordInitializeAnimatedLVStatus() { RecordHookCall("InitializeAnimatedLVStatus"); }

void RecordResetAnimatedLVStatus() { RecordHookCall("ResetAnimatedLVStatus"); }

void RecordSetLVStatusString(std::string_view text) { RecordHookCall("SetLVStatusString", text); }

void RecordInitializeLVLightProgress(long count) { RecordHookCall("InitializeLVLightProgress", std::to_string(count)); }

void RecordUpdateLVLightProgress(long done) { RecordHookCall("UpdateLVLightProgress", std::to_string(done)); }

void RecordResetLVLightProgress() { RecordHookCall("ResetLVLightProgress"); }

bool RecordTakeLiveViewEscape()
{
    // Answers that no escape was taken, so a loop that polls it is not stopped by it; each poll
    // adds one more call to the record.
    RecordHookCall("TakeLiveViewEscape");
    return false;
}

bool RecordTakeMainWindowEscape()
{
    RecordHookCall("TakeMainWindowEscape");
    return false;
}

void RecordInitializeTopoProgressIndicator() { RecordHookCall("InitializeTopoProgressIndicator"); }

void RecordSetTopoProgressIndicatorValue(int16_t percent)
{
    RecordHookCall("SetTopoProgressIndicatorValue", std::to_string(percent));
}

void RecordResetTopoProgressIndicator() { RecordHookCall("ResetTopoProgressIndicator"); }
}  // namespace

// Designated initialisers must follow the order in which ShellServices declares its members. A new
// service needs a recording function and an entry here: a function pointer left out is null unless
// the struct gives it a default, and calling it would crash.
constexpr ShellServices kRecordingShellServices{
    .Refresh = &RecordRefresh,
    .Alert = &RecordAlert,
    .BeginRemovePointSheet = &RecordBeginRemovePointSheet,
    .CloseMainWindowSheet = &RecordCloseMainWindowSheet,
    .UpdatePropertiesState = &RecordUpdatePropertiesState,
    .SetStatusBarText = &RecordSetStatusBarText,
    .ClearStatusBar = &RecordClearStatusBar,
    .SetElevationPane = &RecordSetElevationPane,
    .SelectStandardTool = &RecordSelectStandardTool,
    .SetSnapTool = &RecordSetSnapTool,
    .AutoScrollToPoint = &RecordAutoScrollToPoint,
    .BeginWallKeyEntrySheet = &RecordBeginWallKeyEntrySheet,
    .AuxletPluginIDs = &RecordAuxletPluginIDs,
    .SelectedSymEntryType = &RecordSelectedSymEntryType,
    .SelectedSymEntryObjectData = &RecordSelectedSymEntryObjectData,
    .SelectedSymEntryObjectInfo = &RecordSelectedSymEntryObjectInfo,
    .SelectedSymEntryTextureID = &RecordSelectedSymEntryTextureID,
    .SelectedSymEntryColor = &RecordSelectedSymEntryColor,
    .SelectedSymEntryDescription = &RecordSelectedSymEntryDescription,
    .SelectedLibraryPage = &RecordSelectedLibraryPage,
    .LoadTraceImage = &RecordLoadTraceImage,
    .SelectFloorMenuItem = &RecordSelectFloorMenuItem,
    .SelectToolSet = &RecordSelectToolSet,
    .DocumentChanged = &RecordDocumentChanged,
    .ViewTop = &RecordViewTop,
    .SetLiveViewNeedsDisplay = &RecordSetLiveViewNeedsDisplay,
    .IsLiveViewVisible = &RecordIsLiveViewVisible,
    .InitializeAnimatedLVStatus = &RecordInitializeAnimatedLVStatus,
    .ResetAnimatedLVStatus = &RecordResetAnimatedLVStatus,
    .SetLVStatusString = &RecordSetLVStatusString,
    .InitializeLVLightProgress = &RecordInitializeLVLightProgress,
    .UpdateLVLightProgress = &RecordUpdateLVLightProgress,
    .ResetLVLightProgress = &RecordResetLVLightProgress,
    .TakeLiveViewEscape = &RecordTakeLiveViewEscape,
    .TakeMainWindowEscape = &RecordTakeMainWindowEscape,
    .InitializeTopoProgressIndicator = &RecordInitializeTopoProgressIndicator,
    .SetTopoProgressIndicatorValue = &RecordSetTopoProgressIndicatorValue,
    .ResetTopoProgressIndicator = &RecordResetTopoProgressIndicator,
};

// The copy is made by constant initialisation, before any dynamic initialiser runs, so services
// installed during start-up are not overwritten. The constant table stays unchanged, and assigning
// it here again brings back the recording entries.
constinit ShellServices gShellServices = kRecordingShellServices;

// The entry is looked up at each call, so a replacement takes effect at once. There is no test for
// null; every entry must stay callable.
void Refresh() { gShellServices.Refresh(); }

int ShowAlert(std::string_view message, std::string_view informative, bool sheet)
{
    AlertRequest request;
    // The request owns its text, so the views passed in need not end in a zero byte.
    request.message = std::string(message);
    request.informative = std::string(informative);
    // With a single button the user has nothing to choose, and the alert only informs.
    request.buttons = {"OK"};
    request.sheet = sheet;
    // The request is a local passed by reference: an entry that shows its sheet after returning
    // must copy what it needs. The result is whatever the installed entry answers, which is 0 from
    // the recording one.
    return gShellServices.Alert(request);
}
