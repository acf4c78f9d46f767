/*
 * Checks that the room tool's replacements take their places in the engine's global function slots
 * and that one of them changes how a settings block is read. One test swaps a single slot for the
 * length of a scope and reads the same bytes with and without it. The other installs the whole
 * set, compares each listed slot's current function with the expected one, and puts the slots
 * back, because they are shared by the whole process and outlive a test.
 */
#include "tools/chambrino/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document_lists.h"
#include "engine/model/replaceable.h"
#include "engine/construct3d/wall_rubber_band.h"
#include "engine/model/edit_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/translate_tracker.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_tracking.h"
#include "tools/common/edit_tools.h"
#include "tools/common/shared_versions.h"
#include "tests/engine/fileformats/settings_block_fixture.h"

namespace {

TEST_F(SettingsBlockTest, TheRoomToolAddsTheFloorPlanBit)
{
    const Bytes block = ToolCorrectionsBlock();
    {
        // The inner braces bound the replacement's life: it must be gone before the second read,
        // or both reads would go through the room tool's function.
        ScopedReplacement<void(DocState*, DocStateReadGroup)> room(CorrectReadDocState, &ChambrinoCorrectReadDocState);
        Feed(Section(block));
        ASSERT_TRUE(DoReadDocState40());
        // The mask is 3 (2 + 1) here and 258 (256 + 2) in the plain read below: the replacement
        // sets the lowest bit and leaves 256 out, while 2 is in both.
        EXPECT_EQ(Settings().detailPlanMask, 3);
        EXPECT_EQ(Settings().traceImageVisible, 1);
        EXPECT_EQ(Settings().renderStyle, 1);
    }
    Feed(Section(block));
    ASSERT_TRUE(DoReadDocState40());
    EXPECT_EQ(Settings().detailPlanMask, 258);
    EXPECT_EQ(Settings().traceImageVisible, 1);
}

TEST(ChambrinoReplacements, InstallFillsTheSlots)
{
    InstallChambrinoReplacements();
    EXPECT_EQ(CorrectReadDocState.Current(), &ChambrinoCorrectReadDocState);
    EXPECT_EQ(DoReadPlugInObjects.Current(), &ChambrinoReadPlugInObjects);
    EXPECT_EQ(DoReadPlugInBlackBox.Current(), &ChambrinoReadPlugInBlackBox);
    EXPECT_EQ(ApplicationTemporaryPath.Current(), &ChambrinoApplicationTemporaryPath);
    EXPECT_EQ(StorePlugInData.Current(), &StoreNoPlugInData);
    EXPECT_EQ(LocalDomainAuxletPath.Current(), &ToolLocalDomainAuxletPath);
    EXPECT_EQ(KeyFileWrite.Current(), &ToolKeyFileWrite);
    EXPECT_EQ(ReadAPlugInObject.Current(), &ToolReadAPlugInObject);
    // The trackers, the standard tool and the plan without its camera marker.
    EXPECT_EQ(TrackObject.Current(), &ChambrinoTrackObject);
    EXPECT_EQ(EvaluatePoint.Current(), &ChambrinoEvaluatePoint);
    EXPECT_EQ(TrackTranslate.Current(), &ChambrinoTrackTranslate);
    EXPECT_EQ(UndoNameAfterTracking.Current(), &ChambrinoUndoNameAfterTracking);
    EXPECT_EQ(TranslatedBandWidth.Current(), &RoomToolTranslatedBandWidth);
    EXPECT_EQ(ResetStandardTool.Current(), &ToolResetStandardTool);
    EXPECT_EQ(Base2DViewDrawViewPoint.Current(), &DrawNoViewPoint);
    // Calls through the slot, so this checks the installed function's result and not just its
    // address.
    const OptionalPath folder = ApplicationTemporaryPath();
    ASSERT_TRUE(folder.has_value());
    EXPECT_NE(folder->find("com.velmorworks.chambrino"), std::string::npos);
    // The unary plus turns each captureless lambda into a plain function pointer; without it every
    // lambda has its own type and the braced list could not be deduced. The loop covers eight
    // slots, none of them the tracking, standard tool or view point ones.
    for (auto* restore : {+[] { CorrectReadDocState.Restore(); }, +[] { DoReadPlugInObjects.Restore(); },
                          +[] { DoReadPlugInBlackBox.Restore(); }, +[] { ApplicationTemporaryPath.Restore(); },
                          +[] { StorePlugInData.Restore(); }, +[] { LocalDomainAuxletPath.Restore(); },
                          +[] { KeyFileWrite.Restore(); }, +[] { ReadAPlugInObject.Restore(); }})
        restore();
    RestoreChambrinoEngineSlots();
}

}  // namespace
