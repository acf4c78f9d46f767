// The whole host after its start-up (the core's, then the host's): every entry of every hook table is
// filled, except the entries still to come, named here. A change that fills
// one of them takes it off the list (the test says so).

#include "engine/model/construction_hooks.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/hooks.h"
#include "engine/model/library_hooks.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/tracking_hooks.h"
#include "shell/core/application.h"
#include "shell/host/host_start_up.h"
#include "tests/shell/core/host_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every entry of each table by name. A table's size must be its entries'
// (the static_asserts below), so an entry added to a table and not here
// stops the build.
#define DOMISTO_SHELL_SERVICES(X)                                                                                \
    X(Refresh) X(Alert) X(BeginRemovePointSheet) X(CloseMainWindowSheet) X(UpdatePropertiesState)                \
    X(SetStatusBarText) X(ClearStatusBar) X(SetElevationPane) X(SelectStandardTool) X(SetSnapTool)              \
    X(AutoScrollToPoint) X(BeginWallKeyEntrySheet) X(AuxletPluginIDs)                 \
    X(SelectedSymEntryType) X(SelectedSymEntryObjectData) X(SelectedSymEntryObjectInfo)                         \
    X(SelectedSymEntryTextureID) X(SelectedSymEntryColor) X(SelectedSymEntryDescription) X(SelectedLibraryPage) \
    X(LoadTraceImage)                                                                                           \
    X(SelectFloorMenuItem) X(SelectToolSet) X(DocumentChanged) X(ViewTop) X(SetLiveViewNeedsDisplay)            \
    X(IsLiveViewVisible) X(InitializeAnimatedLVStatus) X(ResetAnimatedLVStatus) X(SetLVStatusString)            \
    X(InitializeLVLightProgress) X(UpdateLVLightProgress) X(ResetLVLightProgress) X(TakeLiveViewEscape)  \
    X(TakeMainWindowEscape) X(InitializeTopoProgressIndicator) X(SetTopoProgressIndicatorValue)                  \
    X(ResetTopoProgressIndicator)
#define DOMISTO_CONSTRUCTION_HOOKS(X)                                                                            \
    X(Update3DWall) X(UpdateAllWallAttachments) X(UpdateCustomAttachment) X(BuildOwedFrame) X(Update3DRoof)      \
    X(Update3DRoofPanel)                                                                                         \
    X(Update3DCeiling) X(Update3DDeck) X(Update3DFloorSkirting) X(Update3DPath) X(UpdateEdgingObject)           \
    X(UpdateFenceObject) X(UpdateStairObject) X(UpdateRailObject) X(Update3DPhoto)                              \
    X(Update3DTopoCutoutDepthObject) X(UpdateFixedComponent) X(UpdateAllRoofAttachments)                        \
    X(AdjustTheCabinetObjectElevation) X(DoGetFacet3DBounds) X(RotateFacetList) X(TranslateFacetList)           \
    X(FlipFacetData) X(FlipPlanObjectFacetList) X(NudgeFacetData) X(GetCustomSkylightBounds)                    \
    X(CreateCustomSkylightBoundsPoints) X(CreateCustomSkylightSymbols) X(CreateSkylightFillerPlane)             \
    X(ConnectWallPoint) X(AddDeckSteps) X(CarveWindowsAndDoors) X(CarveAllRoofAttachments)                      \
    X(CarveAllRoofPanelAttachments)
#define DOMISTO_RENDER_HOOKS(X)                                                                                  \
    X(ObjectChanged3D) X(RenderAllLayers) X(DeleteRendererObject) X(DeleteTextures) X(DeleteSceneDisplayList)    \
    X(ResetFinalColorCaches) X(SceneHasPlaneObjects) X(ScenePlaneTextures)
#define DOMISTO_TRACKING_HOOKS(X)                                                                                \
    X(EvaluatePoint) X(SnapPointToGrid) X(Snap3DPointToGrid) X(ClearDimensionWallSegmentSelection)              \
    X(LimitWallDimension)
#define DOMISTO_LIBRARY_HOOKS(X)                                                                                 \
    X(CreatePlantInfo) X(CreateUserPlantInfo) X(DuplicatePlantInfo) X(DeletePlantInfo) X(GetPlantBounds)
#define DOMISTO_PLAN_VIEW_HOOKS(X) X(DrawSelectionLine) X(DrawVirtualRuler)
#define DOMISTO_FILE_FORMAT_HOOKS(X) X(StoreUndo)

// Turns each name of a list into +1, so the leading 0 in the asserts makes a sum: a list of three
// entries gives 0 +1 +1 +1 = 3.
#define DOMISTO_COUNT(entry) +1
// The comparison works because a table of plain function pointers has no padding, so its size is
// the entry count times one pointer. A member of another kind or size would break this arithmetic.
// The names themselves are checked by the compiler in EveryEntry, which uses each one as a member.
static_assert(sizeof(ShellServices) == (0 DOMISTO_SHELL_SERVICES(DOMISTO_COUNT)) * sizeof(void (*)()));
static_assert(sizeof(ConstructionHooks) == (0 DOMISTO_CONSTRUCTION_HOOKS(DOMISTO_COUNT)) * sizeof(void (*)()));
static_assert(sizeof(RenderHooks) == (0 DOMISTO_RENDER_HOOKS(DOMISTO_COUNT)) * sizeof(void (*)()));
static_assert(sizeof(TrackingHooks) == (0 DOMISTO_TRACKING_HOOKS(DOMISTO_COUNT)) * sizeof(void (*)()));
static_assert(sizeof(LibraryHooks) == (0 DOMISTO_LIBRARY_HOOKS(DOMISTO_COUNT)) * sizeof(void (*)()));
static_assert(sizeof(PlanViewHooks) == (0 DOMISTO_PLAN_VIEW_HOOKS(DOMISTO_COUNT)) * sizeof(void (*)()));
static_assert(sizeof(FileFormatHooks) == (0 DOMISTO_FILE_FORMAT_HOOKS(DOMISTO_COUNT)) * sizeof(void (*)()));

// One hook entry with its state at the moment EveryEntry read the table; it is a copy and does not
// follow later changes.
struct Entry {
    std::string name;  // table.entry
    // True when the pointer differs from the one in the recording twin. What it points to instead
    // is not looked at.
    bool filled;
};

// Expands the lists above into one push_back per entry and reads the live global tables while
// doing so. Call it after the start-up under test, since an earlier call would report the state
// before it.
std::vector<Entry> EveryEntry()
{
    std::vector<Entry> entries;
// Builds the printed name by stringizing both arguments: gShellServices and Refresh become
// "gShellServices.Refresh". Names on the still-to-come list have to be spelled in exactly this
// form.
#define DOMISTO_ENTRY(table, twin, entry) entries.push_back({#table "." #entry, table.entry != twin.entry});
// The lists hand over just an entry name, so each table needs a one-argument macro that adds the
// table and its recording twin.
#define DOMISTO_SHELL(entry) DOMISTO_ENTRY(gShellServices, kRecordingShellServices, entry)
#define DOMISTO_CONSTRUCTION(entry) DOMISTO_ENTRY(gConstructionHooks, kRecordingConstructionHooks, entry)
#define DOMISTO_RENDER(entry) DOMISTO_ENTRY(gRenderHooks, kRecordingRenderHooks, entry)
#define DOMISTO_TRACKING(entry) DOMISTO_ENTRY(gTrackingHooks, kRecordingTrackingHooks, entry)
#define DOMISTO_LIBRARY(entry) DOMISTO_ENTRY(gLibraryHooks, kRecordingLibraryHooks, entry)
#define DOMISTO_PLAN_VIEW(entry) DOMISTO_ENTRY(gPlanViewHooks, kRecordingPlanViewHooks, entry)
#define DOMISTO_FILE_FORMAT(entry) DOMISTO_ENTRY(gFileFormatHooks, kRecordingFileFormatHooks, entry)
    // No semicolons are needed after these lines, because every expansion of DOMISTO_ENTRY ends
    // with its own.
    DOMISTO_SHELL_SERVICES(DOMISTO_SHELL)
    DOMISTO_CONSTRUCTION_HOOKS(DOMISTO_CONSTRUCTION)
    DOMISTO_RENDER_HOOKS(DOMISTO_RENDER)
    DOMISTO_TRACKING_HOOKS(DOMISTO_TRACKING)
    DOMISTO_LIBRARY_HOOKS(DOMISTO_LIBRARY)
    DOMISTO_PLAN_VIEW_HOOKS(DOMISTO_PLAN_VIEW)
    DOMISTO_FILE_FORMAT_HOOKS(DOMISTO_FILE_FORMAT)
    return entries;
}

// Entries whose filling is still to come: none.
const std::set<std::string> kStillToCome = {};

// Adds nothing to HostTest; the type gives the test a suite name of its own, as TEST_F takes the
// suite from the fixture class.
class HostStartUpTest : public HostTest {};

// Runs the start-up steps once more from reset tables, takes a snapshot of all the entries, and
// then checks the snapshot and the still-to-come list against each other in both directions.
TEST_F(HostStartUpTest, LeavesNoHookEntryOnItsRecordingDefaultButThoseStillToCome)
{
    // The start-up of the program from empty tables: what run() does before
    // its event loop.
    documents.reset();
    // The documents go before the application controller, and both go before the hooks are reset,
    // so their destructors still run with the hooks that were in place until now.
    app.reset();
    // Without this step an entry filled by an earlier start-up would still count as filled, even
    // if the calls below left it out.
    ResetAllHooks();
    StartShellCore();
    StartHost();
    // The controllers are made once both start-ups have run, so whatever their constructors and
    // the first document call goes through the filled tables.
    app = std::make_unique<AppController>();
    documents = std::make_unique<ScriptedDocumentController>();
    ASSERT_TRUE(documents->newDocument());
    app->applicationDidFinishLaunching();

    // Taken after the launch call, so an entry counts as filled whichever of the steps above set
    // it.
    const std::vector<Entry> entries = EveryEntry();
    // Collects the names met in the tables for the reverse check after the loop.
    std::set<std::string> named;
    for (const Entry& entry : entries) {
        named.insert(entry.name);
        // A listed entry fails the test once it is filled, and an unlisted one fails while it is
        // not, so the list cannot fall behind the tables.
        if (kStillToCome.count(entry.name))
            EXPECT_FALSE(entry.filled) << entry.name << " is filled now: take it off the list";
        else
            EXPECT_TRUE(entry.filled) << entry.name << " is left on its recording default";
    }
    // Catches a misspelt or outdated name on the list, which the loop above would pass over
    // without a word. With the list empty there is nothing to check.
    for (const std::string& name : kStillToCome)
        EXPECT_TRUE(named.count(name)) << name << " names no entry";

    // Alerts of the closing documents go to the recorder again.
    shell.Install();
}

}  // namespace
