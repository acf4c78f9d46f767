/*
 * Exercises the places where other code can step into the engine: a replaceable function, the
 * engine globals, the hook tables and the calls a 3D rebuild makes through them. Temporary changes
 * sit in inner blocks, so leaving the block undoes them and the checks that follow prove it. The
 * hook tests watch calls through the fixture's recorder, which receives nothing more once
 * ResetAllHooks has run. The parameterised suite compares the full list of recorded calls for an
 * object type and a rebuild reason.
 */
#include "engine/model/construction_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/replaceable.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"
#include "tests/engine/model/edit_fixture.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

int HostTwice(int value) { return value * 2; }
int ToolThrice(int value) { return value * 3; }
// Shared by the whole process, so a test that installs another version has to put the host's back
// before it ends.
Replaceable<int(int)> sScale(&HostTwice);

TEST(ReplaceableTest, HostAndToolVersionsRunInOneProcess)
{
    EXPECT_EQ(sScale(5), 10);
    {
        ScopedReplacement<int(int)> tool(sScale, &ToolThrice);
        EXPECT_TRUE(sScale.IsReplaced());
        EXPECT_EQ(sScale(5), 15);
        // Host() goes past the replacement: 5 gives 10 here while the call through sScale gives
        // 15.
        EXPECT_EQ(sScale.Host()(5), 10);
    }
    EXPECT_EQ(sScale(5), 10);
    sScale.Install(&ToolThrice);
    sScale.Install(nullptr);  // null puts the host's version back
    EXPECT_FALSE(sScale.IsReplaced());
}

TEST(GlobalsTest, ScopedGlobalRestoresAndResetRestoresStartValues)
{
    // ScopedGlobal restores whatever value it found, so the start values are set first; otherwise
    // the 90 expected below would depend on earlier tests.
    ResetEngineGlobals();
    {
        ScopedGlobal<float> tilt(gXViewAngle, 10.0f);
        EXPECT_EQ(gXViewAngle, 10.0f);
    }
    EXPECT_EQ(gXViewAngle, 90.0f);
    gViewFactor = 1.0f;
    gGlobalYOffset = 0.0f;
    ResetEngineGlobals();
    EXPECT_EQ(gViewFactor, 6.0f);
    EXPECT_EQ(gGlobalYOffset, -96.0f);
}

class ShellServicesTest : public EngineTest {};

TEST_F(ShellServicesTest, RecorderKeepsCallsAndScriptedAlertAnswers)
{
    Refresh();
    // The first alert uses up the scripted 1, so the second, with nothing queued, answers 0.
    shell.QueueAlertAnswer(1);
    AlertRequest request;
    request.message = "Delete Point";
    request.buttons = {"Delete Point", "Cancel"};
    EXPECT_EQ(gShellServices.Alert(request), 1);
    EXPECT_EQ(ShowAlert("Unable to delete point."), 0);
    EXPECT_EQ(shell.CountCalls("Refresh"), 1);
    EXPECT_TRUE(shell.ShowedAlert("Unable to delete point."));
    EXPECT_EQ(shell.alerts().size(), 2u);

    ResetAllHooks();  // the recording defaults, with no recorder, answer the default button
    EXPECT_EQ(ShowAlert("x"), 0);
    EXPECT_EQ(shell.alerts().size(), 2u);
}

// Lives outside the tests because a lambda that becomes a plain function pointer cannot capture,
// yet can reach a static variable.
int sBuiltWalls = 0;

TEST_F(ShellServicesTest, AFilledEntryNoLongerReachesTheRecordingDefault)
{
    Objex wall{};
    {
        ScopedHook<void (*)(Objex*)> build(gConstructionHooks.Update3DWall, [](Objex*) { ++sBuiltWalls; });
        gConstructionHooks.Update3DWall(&wall);
        EXPECT_EQ(sBuiltWalls, 1);
        EXPECT_EQ(shell.CountCalls("Update3DWall"), 0);
    }
    gConstructionHooks.Update3DWall(&wall);
    EXPECT_EQ(shell.CountCalls("Update3DWall", &wall), 1);

    // Assigned without a scope object, so it stays in the table until ResetAllHooks takes it out.
    gRenderHooks.ObjectChanged3D = [](Objex*) { ++sBuiltWalls; };
    ResetAllHooks();  // every table back to its defaults, no recorder
    EXPECT_EQ(gRenderHooks.ObjectChanged3D, kRecordingRenderHooks.ObjectChanged3D);
    gRenderHooks.ObjectChanged3D(&wall);
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D"), 0);
}

// The rows of the rebuild that depend on why the object is rebuilt.
struct ReasonCase {
    int16_t type;
    // 0 makes the object on its own; any other value makes it the child of a new object of that
    // type.
    int16_t parentType;
    Rebuild3DReason reason;
    // Compared as a whole, so order and repeats count, and an empty list demands that nothing was
    // recorded.
    std::vector<std::string> calls;
};

class Rebuild3DTest : public EditTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(Rebuild3DTest, RowsByReason)
{
    const ReasonCase& c = GetParam();
    Objex* object = c.parentType ? Child(Make(c.parentType, {}), c.type) : Make(c.type, {});
    // Drops whatever was recorded while the objects were made, leaving only the calls Rebuild3D
    // causes.
    shell.Clear();
    Rebuild3D(object, c.reason);
    EXPECT_EQ(shell.CallNames(), c.calls);
}

using R = Rebuild3DReason;
INSTANTIATE_TEST_SUITE_P(
    Reasons, Rebuild3DTest,
    ::testing::Values(ReasonCase{kRoofObj, 0, R::kCommand, {"Update3DRoof", "Refresh"}},
                      ReasonCase{kRoofObj, 0, R::kRead, {"Update3DRoof"}},
                      ReasonCase{kRoofObj, 0, R::kPointEditWithDormer, {}},
                      ReasonCase{kCabinetPieceObj, 0, R::kCommand, {"Update3DFloorSkirting"}},
                      ReasonCase{kCabinetPieceObj, 0, R::kRead,
                                 {"AdjustTheCabinetObjectElevation", "Update3DFloorSkirting"}},
                      ReasonCase{kCabinetPieceObj, 0, R::kPointEdit, {}},
                      ReasonCase{kExcavationObj, 0, R::kCommand, {"Update3DTopoCutoutDepthObject"}},
                      ReasonCase{kExcavationObj, 0, R::kRead, {"Update3DTopoCutoutDepthObject"}},
                      ReasonCase{kExcavationObj, 0, R::kCommandKeepExcavation, {}},
                      ReasonCase{kPhotoObj, 0, R::kRead, {"Update3DPhoto"}},
                      ReasonCase{kPhotoObj, 0, R::kPointEdit, {}},
                      ReasonCase{kDormerObj, kRoofPanelObj, R::kPointEditWithDormer, {"Update3DRoofPanel"}},
                      ReasonCase{kDormerObj, kRoofObj, R::kCommand, {}},
                      ReasonCase{kFenceObj, 0, R::kPointEdit, {"UpdateFenceObject"}}));

}  // namespace
