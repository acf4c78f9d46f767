#include "tools/chambrino/replacements.h"

#include "engine/model/replaceable.h"
#include "tests/engine/fileformats/settings_block_fixture.h"

namespace {

TEST_F(SettingsBlockTest, TheRoomToolAddsTheFloorPlanBit)
{
    Bytes block(1592, 0);  // a 10400 block
    Put(block, 1480, int32_t{2});
    Put(block, 1334, uint8_t{1});   // traceImageVisible
    Put(block, 1344, uint8_t{1});   // showDimensions
    Put(block, 1345, uint8_t{1});   // showCallouts
    Put(block, 1382, 500.0f);       // lightIntensity
    Put(block, 1490, uint8_t{1});   // setting189
    Put(block, 1492, int16_t{3});   // setting190
    Put(block, 1504, uint8_t{1});   // setting193
    Put(block, 396, int16_t{2});    // background3DStyle
    Put(block, 234, int16_t{1});    // renderStyle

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
