// The terrain tool's Delete key and nudges in its plan view: deleting a
// contour line brings the terrain up to date after the undo step was stored;
// nudging a wall leaves the grid alone.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/dispatch.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain_launch.h"

#include <gtest/gtest.h>

namespace {

class TerrainPlanKeyEditTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        gCurDocument = design->documentModel();
        view = design->windowController()->docView();
        ASSERT_NE(view, nullptr);
        // The list is static and outlives each fixture; without this the second test would count
        // the first one's entry and fail its size check of 1.
        sOutOfDateAtUndo.clear();
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        DeleteLayerObjects(gCurDocument->itsCurLayer);
        HostTest::TearDown();
    }

    Objex* Selected(int16_t type)
    {
        Objex* object = BuildLine(0.0f, 0.0f, 200.0f, 0.0f, gCurDocument->itsCurLayer, true);
        object->type = type;
        SelectObj(object, kSelect, 0);
        return object;
    }

    static int RecordUndo(const char*)
    {
        sOutOfDateAtUndo.push_back(gTopoGridNeedsUpdate);
        return 1;
    }
    static inline std::vector<int> sOutOfDateAtUndo;

    QDVDocument* design = nullptr;
    QDVDocumentView* view = nullptr;
    ScopedReplacement<void(bool)> around_{AroundPlanKeyEdit, &TerravelAroundPlanKeyEdit};
    ScopedReplacement<int(const char*)> undo_{StoreUndo, &RecordUndo};
    ScopedReplacement<void(Objex*, int32_t, intptr_t)> topLevel_{TopLevelObject, &TerrainTopLevelObject};
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> selected_{SelectedObject, &TerrainSelectedObject};
};

TEST_F(TerrainPlanKeyEditTest, DeletingAContourLineUpdatesTheTerrainAfterTheUndoStep)
{
    Selected(kTopoLineObj);
    gTopoGridNeedsUpdate = 0;
    view->deleteBackward();
    ASSERT_EQ(sOutOfDateAtUndo, std::vector<int>{0}) << "the snapshot comes first";
    EXPECT_EQ(gTopoGridNeedsUpdate, 1) << "then the terrain (hidden 3D view: marked out of date)";
}

TEST_F(TerrainPlanKeyEditTest, NudgingAWallLeavesTheGrid)
{
    Selected(kWallObj);
    // A nudge that trusted this stale hit, instead of looking at the selected wall, would mark the
    // grid out of date and be caught below.
    gTopoLineHit = 1;  // left over from an earlier command
    gTopoGridNeedsUpdate = 0;
    view->nudge(kNudgeRightCommand);
    ASSERT_EQ(sOutOfDateAtUndo.size(), 1u);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);
}

}  // namespace
