// The cabinet's commands and its wizard's working copy: what each command
// changes and names for undo, the rules of the Cabinet menu, the increment
// the preferences store, and the styles the wizard turns into units.

#include "engine/fileformats/undo_snapshots.h"
#include "tests/tools/kistra/cabinet_fixture.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_wizard.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Kept at namespace scope because the undo slot takes a plain function pointer, which cannot carry
// a test's own state. SetUp empties it, so a test sees just its own names.
std::vector<std::string> sNamed;
int RecordUndo(const char* name)
{
    sNamed.emplace_back(name ? name : "");
    return 0;
}

class CabinetCommandsTest : public CabinetTest {
protected:
    void SetUp() override
    {
        CabinetTest::SetUp();
        sNamed.clear();
        // Over the tool's version, which the set-up installed.
        undo.emplace(StoreUndo, &RecordUndo);
    }
    void TearDown() override
    {
        undo.reset();
        CabinetTest::TearDown();
    }
    // Optional so that construction waits for SetUp. As a plain member it would take the slot
    // before the base set-up installs the tool's version, and be overwritten. TearDown ends it
    // before the base tear-down, in the reverse order.
    std::optional<ScopedReplacement<int(const char*)>> undo;
};

TEST_F(CabinetCommandsTest, EachCommandStoresItsChangeAndNamesIt)
{
    Build(kBaseUnit, 0, [](CabinetState& s) { s.backsplashOn = 0; s.doorCount = 2; s.trimStyle = kShakerTrim; });
    ToggleBackSplash();
    EXPECT_EQ(state.backsplashOn, 1);
    EXPECT_EQ(Pieces(kBacksplashPart).size(), 1u);
    ToggleBackSplash();
    EXPECT_TRUE(Pieces(kBacksplashPart).empty());
    // 250 is cut to kMostCabinetDoors, which still differs from the 2 set above, so the change is
    // stored and named like the one to 3 after it.
    ApplyDoorCount(250);
    EXPECT_EQ(state.doorCount, kMostCabinetDoors);
    ApplyDoorCount(3);
    EXPECT_EQ(Pieces(kBaseDoorPart).size(), 3u);
    ApplyTrimStyle(kNoTrim);
    EXPECT_EQ(state.trimStyle, kNoTrim);
    ApplyCabinetAngle(90.0f);
    EXPECT_EQ(state.angle, 90.0f);
    // Comparing the whole list also shows that Build names nothing and that no command stores its
    // step twice.
    EXPECT_EQ(sNamed, (std::vector<std::string>{"Toggle Backsplash", "Toggle Backsplash", "Door Count", "Door Count",
                                                "Trim Style", "Rotate Cabinet"}));
}

TEST_F(CabinetCommandsTest, AnUnchangedValueStoresNothing)
{
    Build(kBaseUnit, 0, [](CabinetState& s) { s.angle = 45.0f; s.doorCount = 2; s.trimStyle = kShakerTrim; });
    // Each value equals the one Build was given. A command has to compare before it stores, or
    // undo would gain steps that change nothing.
    ApplyCabinetAngle(45.0f);
    ApplyDoorCount(2);
    ApplyTrimStyle(kShakerTrim);
    EXPECT_TRUE(sNamed.empty());
}

TEST_F(CabinetCommandsTest, AnIslandTakesNoBacksplashAndAnyKindRebuildsItsFrontsWithout)
{
    Build(kIslandUnit, 0, [](CabinetState& s) { s.backsplashOn = 0; });
    EXPECT_FALSE(CabinetCommandEnabled(kBacksplashCommand));
    // Called although the menu would disable it: the rule that an island has no backsplash must
    // hold in the build too, not just in the menu.
    ToggleBackSplash();
    EXPECT_TRUE(Pieces(kBacksplashPart).empty());
    const std::size_t doors = Pieces(kBaseDoorPart).size();
    // The same number of doors after another toggle shows that the rebuild replaces the fronts and
    // does not add a second set.
    ToggleBackSplash();
    EXPECT_EQ(Pieces(kBaseDoorPart).size(), doors);
}

TEST_F(CabinetCommandsTest, TheMenuFollowsTheUnit)
{
    EXPECT_FALSE(CabinetCommandEnabled(kCabinetAngleCommand)) << "no cabinet, no command";
    Build(kBaseUnit, 0, [](CabinetState& s) { s.doorCount = 0; s.drawersOn = 1; s.backsplashOn = 1; });
    EXPECT_TRUE(CabinetCommandEnabled(kCabinetAngleCommand));
    EXPECT_TRUE(CabinetCommandEnabled(kExport3DObjectCommand));
    // The door count stays open at zero doors, since it is the way to get some; the trim needs a
    // door to act on.
    EXPECT_TRUE(CabinetCommandEnabled(kDoorCountCommand));
    EXPECT_FALSE(CabinetCommandEnabled(kTrimStyleCommand)) << "no doors to trim";
    EXPECT_STREQ(CabinetCommandTitle(kBacksplashCommand), "Hide Backsplash");
    EXPECT_STREQ(CabinetCommandTitle(kDrawersCommand), "Hide Drawers");
    // Set straight into the state with no rebuild, because the menu rules read the state when
    // asked and not the pieces already built.
    state.applianceCode = kDishwasher;
    EXPECT_FALSE(CabinetCommandEnabled(kDrawersCommand));
    EXPECT_FALSE(CabinetCommandEnabled(kDoorCountCommand));
}

TEST_F(CabinetCommandsTest, TheIncrementIsKeptAboveNothingAndAtMostAHundred)
{
    // Zero and negative amounts both become 0.0625, a sixteenth, so a stored increment can never
    // be a step of nothing or a step backwards.
    EXPECT_EQ(StoredIncrementAmount(0.0f), 0.0625f);
    EXPECT_EQ(StoredIncrementAmount(-3.0f), 0.0625f);
    EXPECT_EQ(StoredIncrementAmount(250.0f), 100.0f);
    EXPECT_EQ(StoredIncrementAmount(2.5f), 2.5f);
}

TEST_F(CabinetCommandsTest, FinishTurnsTheStyleIntoAKindAndAnAppliance)
{
    struct Case {
        int32_t style, kind;
        int16_t appliance;
        uint8_t backsplash, drawers;
    };
    // The last two columns are what must be left after the wizard asked for both. Style 4001 gets
    // neither, 4012 loses the backsplash and keeps its drawers, and 4017 keeps the backsplash and
    // loses its drawers to the dishwasher.
    const Case cases[] = {
        {4000, kBaseUnit, 0, 1, 1},
        {4001, kWallUnit, 0, 0, 0},
        {4005, kRefrigeratorEnclosure, kSideBySideRefrigerator, 1, 0},
        {4015, kRefrigeratorEnclosure, kStackedRefrigerator, 1, 0},
        {4012, kIslandUnit, kIslandRange, 0, 1},
        {4017, kBaseUnit, kDishwasher, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ResetWizardCabinet();
        wizard.kind = c.style;
        ApplyWizardStyleDefaults();
        wizard.angle = 30.0f;  // the angle page comes after the defaults
        // Both are forced on after the defaults have run, so a 0 found in the state afterwards can
        // only come from FinishWizardCabinet.
        wizard.backsplashOn = 1;
        wizard.drawersOn = 1;
        ASSERT_TRUE(FinishWizardCabinet());
        EXPECT_EQ(state.kind, c.kind);
        EXPECT_EQ(state.applianceCode, c.appliance);
        EXPECT_EQ(state.backsplashOn, c.backsplash);
        EXPECT_EQ(state.drawersOn, c.drawers);
        EXPECT_EQ(state.angle, 30.0f);
        // One of the two boxes is enough: a wall unit has no base box, so the check fails only
        // when both are absent.
        EXPECT_FALSE(Pieces(kBaseBoxPart).empty() && Pieces(kWallBoxPart).empty()) << "the unit is built";
    }
}

TEST_F(CabinetCommandsTest, TheStylesDefaultsReplaceWhatWasTyped)
{
    ResetWizardCabinet();
    wizard.kind = 4000;
    ApplyWizardStyleDefaults();
    const float length = wizard.length;
    wizard.length = 77.0f;
    ApplyWizardStyleDefaults();
    EXPECT_EQ(wizard.length, length);
    EXPECT_EQ(wizard.kind, 4000) << "the style stays chosen";
    // With no current cabinet there is nothing to receive the wizard's copy, and finishing reports
    // false. The pointer is global, so it is put back for whatever runs next.
    gCurCabinetState = nullptr;
    EXPECT_FALSE(FinishWizardCabinet());
    gCurCabinetState = &state;
}

}  // namespace
