// The component tool's undo in one process: its snapshot files carry the
// build's name, the ring keeps 24 steps back, and a restore brings the
// workspace back with the design (the boundary first, then the wall's fit,
// so that the next rescale starts from the restored boundary).

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/transforms.h"
#include "platform/session.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/replacements.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ToolUndoTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        InstallPortanoReplacements();
        settings->viewOrientation = 2;
        gCasingSize = kPortanoBuild.imperialBoundary;
        settings->lotBounds = gCasingSize;
        Objex* casing = DrawRect(-20, -50, 20, 50, kDoorCasingComponent);
        UpdateWindowGrill(casing);
        UpdateCasingRelated(false);
        InitializeUndo();
    }
    void TearDown() override
    {
        SanitizeUndoFiles(doc);
        ComponentTest::TearDown();
    }
    Objex* Outline() const { return doc->itsCurLayer->firstObject; }
    float OutlineRight() const { return RangeOf(Points(Outline()), &Vector3::x).high; }

    // The workspace width edit: the boundary and the plan extents, the design
    // scaled when asked, a snapshot under the edit's name.
    void SetWorkspaceHalfWidth(float right, bool rescale)
    {
        gCasingSize.floatLeft = -right;
        gCasingSize.floatRight = right;
        // A restore reads new settings: the fixture's pointer may be gone.
        doc->itsDocState->lotBounds = gCasingSize;
        UpdateCasingRelated(rescale);
        StoreUndo("Workspace Width");
    }
};

TEST_F(ToolUndoTest, SnapshotsAreNamedAfterTheBuild)
{
    const std::string prefix = "com.velmorworks.Portano_" + std::to_string(SessionID()) + "_" +
                               std::to_string(doc->itsDocID) + "_";
    EXPECT_EQ(UndoSnapshotPrefix(doc), prefix);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*ComponentToolTemporaryPath()))
        found += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    EXPECT_GE(found, 1);
    EXPECT_EQ(std::filesystem::path(*ComponentToolTemporaryPath()).filename(), "com.velmorworks.portano");
    SetComponentToolBuild(kFenstraBuild);
    EXPECT_EQ(ComponentToolUndoSnapshotNamePrefix(), "com.velmorworks.Fenstra_");
    SetComponentToolBuild(kPortanoBuild);
}

TEST_F(ToolUndoTest, AfterThirtyEditsTwentyFourUndosRemain)
{
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(StoreUndo("Nudge"), 1);
    int undos = 0;
    while (CanUndo() && undos < 100) {
        DoUndo();
        ++undos;
    }
    EXPECT_EQ(undos, 24);
}

TEST_F(ToolUndoTest, UndoingTheWorkspaceWidthRestoresTheBoundaryAndRefitsTheWall)
{
    SetWorkspaceHalfWidth(40.0f, false);
    ASSERT_EQ(gCasingSize.floatRight, 40.0f);
    DoUndo();
    EXPECT_EQ(gCasingSize.floatRight, 30.0f);
    EXPECT_EQ(gCasingSize.floatLeft, -30.0f);
    EXPECT_EQ(gPreviousCasingSize.floatRight, 30.0f);
    // The wall fits the restored design.
    float width = 0.0f, height = 0.0f;
    GetWindowWidthAndHeight(&width, &height);
    EXPECT_NEAR(gPreviewWallObject->firstPoint->position.x, width * 0.5f + 96.0f, 1e-3f);
}

TEST_F(ToolUndoTest, UndoingAMoveKeepsTheBoundary)
{
    SetWorkspaceHalfWidth(40.0f, false);
    SelectObj(Outline(), kSelect, 0);
    TransformRecord move{};
    move.offset = {10.0f, 0.0f, 0.0f};
    SelectedObjectAllLayers(doc->itsLayers, 1, kMoveCommand, reinterpret_cast<intptr_t>(&move));
    UpdateCasingRelated(false);
    StoreUndo("Move");
    ASSERT_NEAR(OutlineRight(), 30.0f, 1e-3f);
    DoUndo();
    EXPECT_NEAR(OutlineRight(), 20.0f, 1e-3f);
    EXPECT_EQ(gCasingSize.floatRight, 40.0f);
    float width = 0.0f, height = 0.0f;
    GetWindowWidthAndHeight(&width, &height);
    EXPECT_NEAR(gPreviewWallObject->firstPoint->position.x, width * 0.5f + 96.0f, 1e-3f);
}

TEST_F(ToolUndoTest, ARescaleAfterAnUndoneWidthStartsFromTheRestoredBoundary)
{
    // Width 30 -> 40 with the scale switch on, undone, then 60: the design
    // scales by 60 / 30, not by 60 / 40.
    SetWorkspaceHalfWidth(40.0f, true);
    ASSERT_NEAR(OutlineRight(), 20.0f * 40.0f / 30.0f, 1e-3f);
    DoUndo();
    ASSERT_NEAR(OutlineRight(), 20.0f, 1e-3f);
    SetWorkspaceHalfWidth(60.0f, true);
    EXPECT_NEAR(OutlineRight(), 40.0f, 1e-3f);
}

}  // namespace
