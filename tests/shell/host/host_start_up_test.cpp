/*
 * Checks that the host's start-up swaps the recording defaults of the auxlet entries in two global
 * function tables for entries of its own, by comparing pointers around the StartHost call and then
 * calling two of the new ones.
 */
#include "shell/host/host_start_up.h"

#include "engine/model/shell_services.h"
#include "shell/core/plan_clicks.h"
#include "tests/shell/core/host_fixture.h"

#include <gtest/gtest.h>

namespace {

// The core leaves the dispatcher's entries on their recording defaults; the
// host's start-up fills every one of them and the engine's tool list.
TEST_F(HostTest, TheHostFillsTheDispatcherEntriesTheCoreLeaves)
{
    // The table is global and may have been filled earlier in the process. Putting it back first
    // makes the inequalities below speak for this StartHost call.
    gPlanClickSeams = kRecordingPlanClickSeams;
    EXPECT_EQ(gShellServices.AuxletPluginIDs, kRecordingShellServices.AuxletPluginIDs);
    StartHost();
    EXPECT_NE(gShellServices.AuxletPluginIDs, kRecordingShellServices.AuxletPluginIDs);
    EXPECT_TRUE(gShellServices.AuxletPluginIDs().empty());
    EXPECT_NE(gPlanClickSeams.AuxletEntryForID, kRecordingPlanClickSeams.AuxletEntryForID);
    EXPECT_NE(gPlanClickSeams.LaunchAuxlet, kRecordingPlanClickSeams.LaunchAuxlet);
    EXPECT_NE(gPlanClickSeams.BeginAuxletProgressSheet, kRecordingPlanClickSeams.BeginAuxletProgressSheet);
    EXPECT_NE(gPlanClickSeams.AuxletOwnsDocument, kRecordingPlanClickSeams.AuxletOwnsDocument);
    EXPECT_NE(gPlanClickSeams.ForceQuitAuxletOwnedByDocument, kRecordingPlanClickSeams.ForceQuitAuxletOwnedByDocument);
    EXPECT_NE(gPlanClickSeams.ReleaseLockForAuxletOwnedByDocument,
              kRecordingPlanClickSeams.ReleaseLockForAuxletOwnedByDocument);
    EXPECT_NE(gPlanClickSeams.ShowAuxletLauncherWindow, kRecordingPlanClickSeams.ShowAuxletLauncherWindow);
    EXPECT_FALSE(gPlanClickSeams.AuxletOwnsDocument(gCurDocument));
    // Leaves the recording entries in the global table for whatever test runs next.
    gPlanClickSeams = kRecordingPlanClickSeams;
}

}  // namespace
