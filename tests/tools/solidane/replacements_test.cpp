#include "tools/solidane/replacements.h"

#include "engine/model/replaceable.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "tests/engine/fileformats/settings_block_fixture.h"

namespace {

TEST_F(SettingsBlockTest, TheModelTemplateToolSwitchesOffItsViews)
{
    const Bytes block = ToolCorrectionsBlock();
    {
        ScopedReplacement<void(DocState*, DocStateReadGroup)> model(CorrectReadDocState, &SolidaneCorrectReadDocState);
        Feed(Section(block));
        ASSERT_TRUE(DoReadDocState40());
        const DocState& s = Settings();
        EXPECT_EQ(s.detailPlanMask, 258);
        EXPECT_EQ(s.traceImageVisible, 0);
        EXPECT_EQ(s.showDimensions, 0);
        EXPECT_EQ(s.showCallouts, 0);
        EXPECT_EQ(s.lightIntensity, 0.0f);
        EXPECT_EQ(s.setting189, 0);
        EXPECT_EQ(s.setting190, 0);
        EXPECT_EQ(s.setting193, 0);
        EXPECT_EQ(s.background3DStyle, 7);
        EXPECT_EQ(s.renderStyle, 5);
        EXPECT_EQ(s.shadowQuality, 5);  // and the host's corrections
    }
    Feed(Section(block));
    ASSERT_TRUE(DoReadDocState40());
    EXPECT_EQ(Settings().detailPlanMask, 258);
    EXPECT_EQ(Settings().traceImageVisible, 1);
}

TEST(SolidaneReplacements, InstallFillsTheSlot)
{
    InstallSolidaneReplacements();
    EXPECT_EQ(CorrectReadDocState.Current(), &SolidaneCorrectReadDocState);
    // The tool's overlay knows no fill colours: it strokes or fills, no more.
    QDVDynamicDrawEngine overlay;
    overlay.setDrawMethodForPath(2, 0);
    EXPECT_EQ(overlay.drawMethodForPath(0), 0);
    CorrectReadDocState.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
}

}  // namespace
