#include "tools/chambrino/replacements.h"

#include "engine/model/replaceable.h"
#include "tests/engine/fileformats/settings_block_fixture.h"

namespace {

TEST_F(SettingsBlockTest, TheRoomToolAddsTheFloorPlanBit)
{
    const Bytes block = ToolCorrectionsBlock();
    {
        ScopedReplacement<void(DocState*, DocStateReadGroup)> room(CorrectReadDocState, &ChambrinoCorrectReadDocState);
        Feed(Section(block));
        ASSERT_TRUE(DoReadDocState40());
        EXPECT_EQ(Settings().detailPlanMask, 3);
        EXPECT_EQ(Settings().traceImageVisible, 1);
        EXPECT_EQ(Settings().renderStyle, 1);
    }
    Feed(Section(block));
    ASSERT_TRUE(DoReadDocState40());
    EXPECT_EQ(Settings().detailPlanMask, 258);
    EXPECT_EQ(Settings().traceImageVisible, 1);
}

TEST(ChambrinoReplacements, InstallFillsTheSlot)
{
    InstallChambrinoReplacements();
    EXPECT_EQ(CorrectReadDocState.Current(), &ChambrinoCorrectReadDocState);
    CorrectReadDocState.Restore();
}

}  // namespace
