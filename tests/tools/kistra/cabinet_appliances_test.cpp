/*
 * Checks the appliance models a cabinet takes in: which files a kind and code select, where the
 * pieces land, and what happens when a model is missing or refused. Build or ResizeCabinet makes
 * the unit from the fixture's state; Appliance() then yields the model's pieces and Pieces() the
 * cabinet's own parts. The models used here have six pieces each, so a count of 6 means one whole
 * model and 12 means two. Parsed models stay in memory between builds, so a test that changes the
 * files on disk has to allow for that.
 */
#include "tests/tools/kistra/cabinet_fixture.h"

#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "tools/common/object_file_read.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class CabinetApplianceTest : public CabinetTest {
protected:
    // The appliance's extent: heights from its points (plan heights grow
    // downward), plan x and z, all in inches.
    Extent ApplianceExtent() const
    {
        // Low bounds start far too high and high bounds far too low, so the first point sets them
        // all. With no appliance pieces they stay inverted and match no expected extent.
        Extent e{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
        for (const Objex* piece : Appliance())
            for (const Poinz* p = piece->firstPoint; p; p = p->next) {
                e.x1 = std::min(e.x1, p->position.x / Unit());
                e.x2 = std::max(e.x2, p->position.x / Unit());
                e.z1 = std::min(e.z1, p->position.z / Unit());
                e.z2 = std::max(e.z2, p->position.z / Unit());
                // The sign is turned so that heights read upward: a point at y = -35 * Unit()
                // counts as 35 inches.
                e.bottom = std::min(e.bottom, -p->position.y / Unit());
                e.top = std::max(e.top, -p->position.y / Unit());
            }
        return e;
    }

    // Our own model folder in place of the built one, holding a copy of the
    // built dishwasher with its version changed.
    void UseDishwasherOfVersion(int32_t version)
    {
        const fs::path built = fs::path(DOMISTO_BUILD_SHARE_DIR) / kMakerFolder / "Objects" / "Symbol3D";
        std::ifstream in(built / "dishwasher.qtm", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string file = bytes.str();
        ASSERT_GT(file.size(), 4u);
        // The version is the file's first four bytes, highest first: 10002 is 0x2712 and becomes
        // 00 00 27 12.
        for (int i = 0; i < 4; ++i)
            file[i] = static_cast<char>((version >> (24 - 8 * i)) & 0xFF);
        // remove_all takes away a link itself, not its target. Without this step the write below
        // would go through the link into the built share folder.
        fs::remove_all(roots.root() / "machine");  // the link, or our folder
        roots.Write(fs::path("machine") / kMakerFolder / "Objects" / "Symbol3D" / "dishwasher.qtm", file);
    }
};

TEST_F(CabinetApplianceTest, ModelFilesByKindAndCode)
{
    using Files = std::vector<std::string>;
    EXPECT_EQ(ApplianceModelFiles(4000, 4017), Files{"dishwasher.qtm"});
    EXPECT_EQ(ApplianceModelFiles(4004, 4012), Files{"Range.qtm"});
    EXPECT_EQ(ApplianceModelFiles(4005, 4016), Files{"sidebysidefridge.qtm"});
    EXPECT_EQ(ApplianceModelFiles(4008, 4010), (Files{"BaseOvenUnit.qtm", "CountertopStove.qtm"}));
    // 0x10000 + 4006 is 69542, whose low 16 bits are 4006 again, so the upper half of the kind
    // plays no part.
    EXPECT_EQ(ApplianceModelFiles(0x10000 + 4006, 4007), Files{"SingleOven.qtm"});  // the low 16 bits
    EXPECT_TRUE(ApplianceModelFiles(4005, 4006).empty());
    EXPECT_TRUE(ApplianceModelFiles(4002, 4017).empty());
}

TEST_F(CabinetApplianceTest, EachApplianceLandsInItsOpening)
{
    struct {
        const char* what;
        int32_t kind;
        int16_t code;
        float bottom, top, zCentre;
    } cases[] = {
        {"dishwasher", 4000, 4017, 5, 35, 13},
        {"microwave", 4001, 4009, 54, 65, 11},
        {"island range", 4004, 4012, 35, 37, 0},
        {"double oven", 4006, 4006, 20, 71, 13.6f},
        {"stacked refrigerator", 4005, 4015, 0, 66, 15.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.kind, c.code);
        // Six in every round also shows that Build cleared the previous round's appliance;
        // leftovers would raise the count.
        ASSERT_EQ(Appliance().size(), 6u);
        const Extent e = ApplianceExtent();
        EXPECT_NEAR(e.bottom, c.bottom, kNear);
        EXPECT_NEAR(e.top, c.top, kNear);
        EXPECT_NEAR((e.z1 + e.z2) / 2, c.zCentre, kNear);
        EXPECT_NEAR((e.x1 + e.x2) / 2, 0, kNear);
        for (const Objex* piece : Appliance())
            EXPECT_TRUE(IsObjectSelected(const_cast<Objex*>(piece)));
    }
}

TEST_F(CabinetApplianceTest, ResizingAgainLeavesItWhereOneResizePutsIt)
{
    Build(4000, 4017);
    const Extent once = ApplianceExtent();
    // A placement that started from where the pieces last stood, and not from the model's own
    // points, would drift further with each of these calls.
    ResizeCabinet();
    ResizeCabinet();
    ASSERT_EQ(Appliance().size(), 6u);
    ExpectExtent(ApplianceExtent(), once);
}

TEST_F(CabinetApplianceTest, TheOlderCombinedKindReadsBothModels)
{
    state.kind = kOvenRangeUnitKind;
    state.applianceCode = kBuiltInOven;
    state.height = 35;
    ResizeCabinet();
    EXPECT_EQ(Appliance().size(), 12u);
    EXPECT_EQ(Pieces(kBaseBoxPart).size(), 0u);
}

TEST_F(CabinetApplianceTest, AModelIsParsedOnceAndAMissingOneLeavesTheUnitWithout)
{
    Build(4000, 4017);
    ASSERT_EQ(Appliance().size(), 6u);
    // The folder goes away: the parsed model still serves.
    fs::remove(roots.root() / "machine");
    ResizeCabinet();
    EXPECT_EQ(Appliance().size(), 6u);

    // Without this the parsed model would serve again and the missing file would go unnoticed. A
    // missing model is silent: the unit is built without it and no alert comes up, unlike a model
    // of a refused version.
    ForgetApplianceModels();
    shell.Clear();
    Build(4000, 4017);
    EXPECT_TRUE(Appliance().empty());
    EXPECT_EQ(Pieces(kBaseBoxPart).size(), 1u);
    EXPECT_EQ(Pieces(kCounterTopPart).size(), 1u);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(CabinetApplianceTest, AModelOfAnotherVersionIsRefusedWithTheSheet)
{
    UseDishwasherOfVersion(10002);
    shell.Clear();
    Build(4000, 4017);
    EXPECT_TRUE(Appliance().empty());
    EXPECT_EQ(Pieces(kToeKickPart).size(), 1u);
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts()[0].message, "Unable to load the object file.");
    EXPECT_TRUE(shell.alerts()[0].sheet);

    // ForgetApplianceModels is not called in between, so the six pieces below also show that a
    // refusal is not remembered: the next build reads the file again.
    UseDishwasherOfVersion(10001);
    shell.Clear();
    Build(4000, 4017);
    EXPECT_EQ(Appliance().size(), 6u);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(CabinetApplianceTest, EveryModelTheBuildWritesIsReadAsSolidPieces)
{
    const fs::path folder = fs::path(DOMISTO_BUILD_SHARE_DIR) / kMakerFolder / "Objects" / "Symbol3D";
    for (const char* file : {"DoubleOven.qtm", "SingleOven.qtm", "OvenRange.qtm", "Microwave.qtm", "BaseOven.qtm",
                             "Range.qtm", "stackedfridge.qtm", "sidebysidefridge.qtm", "dishwasher.qtm",
                             "BaseOvenUnit.qtm", "CountertopStove.qtm"}) {
        SCOPED_TRACE(file);
        // The layer is emptied between files, because the reader adds to it and the count of six
        // must belong to one file alone.
        while (doc->itsCurLayer->firstObject)
            DeleteObj(doc->itsCurLayer->firstObject);
        ASSERT_TRUE(ToolObjectFileRead((folder / file).c_str()));
        EXPECT_EQ(Appliance().size(), 6u);
        for (const Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            EXPECT_EQ(o->type, kImportedSolidObj);
    }
}

// The body installs nothing itself, so this passes only if the fixture's set-up has already filled
// the slot.
TEST_F(CabinetApplianceTest, TheToolInstallsTheToolsObjectReader)
{
    EXPECT_EQ(ObjectFileRead.Current(), &ToolObjectFileRead);
}

}  // namespace
