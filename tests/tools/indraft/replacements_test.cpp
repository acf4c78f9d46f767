// The import tool's program fills its slots with its own versions; the
// host's stay the defaults until then.

#include "tools/indraft/dxf_records.h"
#include "tools/indraft/import_exchange.h"
#include "tools/indraft/replacements.h"

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/opening_symbols.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"

#include <gtest/gtest.h>

namespace {

TEST(IndraftReplacementsTest, EverySlotTakesTheImportToolsVersion)
{
    InstallIndraftReplacements();
    // Current() gives the function a slot would call now, so comparing addresses shows which
    // version is in force without running it.
    EXPECT_EQ(PlugInFileRead.Current(), &IndraftPlugInFileRead);
    EXPECT_EQ(Draw3DEllipse.Current(), &IndraftDraw3DEllipse);
    EXPECT_EQ(DoWriteObjectsToHub.Current(), &IndraftWriteObjectsToHub);
    EXPECT_EQ(DoWriteBlackBoxToHub.Current(), &EmptyDoWriteBlackBoxToHub);
    EXPECT_EQ(DynamicDrawEngineKeepsFillColors.Current(), &DynamicDrawEngineWithoutFillColors);
    // The slots are global and outlive the test. One left filled would hand the import tool's
    // function to whatever test runs next in this program, so all five are restored.
    for (auto* slot : {&PlugInFileRead})
        slot->Restore();
    Draw3DEllipse.Restore();
    DoWriteObjectsToHub.Restore();
    DoWriteBlackBoxToHub.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
    EXPECT_FALSE(Draw3DEllipse.IsReplaced());
}

}  // namespace
