// The fireplace tool's undo in one process: every snapshot carries the
// fireplace's 414-byte part after the design; undo brings the record, its
// pieces and the controls back (the controls before the scene is rebuilt);
// a snapshot without the part leaves the record alone, a cut part changes
// nothing at all; closing a document deletes its own snapshots only.

#include "tools/flarion/fireplace_undo.h"

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "tools/flarion/fireplace_editing.h"
#include "tools/flarion/fireplace_window.h"
#include "tools/flarion/replacements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Shared log of the two hooks below, in call order. SetUp clears it as its last step, so a test
// sees only the calls made after the fixture is ready.
std::vector<std::string> sCalls;
void RecordControls() { sCalls.push_back("controls"); }
void RecordRender()
{
    // The entry is written before the host's drawing runs, and the drawing still happens, so undo
    // works on a really rendered scene.
    sCalls.push_back("render");
    HostRenderAllLayers();
}

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they index.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t I16(const std::vector<uint8_t>& b, std::size_t at)
{
    // Low byte first: 0x10 0x27 gives 0x2710, which is 10000. The caller keeps at + 1 inside the
    // vector, as the index is not checked.
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

float F32(const std::vector<uint8_t>& b, std::size_t at)
{
    // The top byte is widened to unsigned before its shift; as a promoted int, a byte of 128 or
    // more would be shifted into the sign bit.
    const uint32_t bits = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
    float v;
    // Copies the bit pattern, which avoids reading an integer through a float pointer.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class FireplaceUndoTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        // The tool's versions go in before InitializeUndo, so the baseline snapshot is written
        // through them. Build also runs first, so that this baseline already holds the record and
        // its pieces; the first undo in a test returns to it.
        InstallFlarionReplacements();
        UpdateFireplaceDimensionControls.Install(&RecordControls);
        Defaults(SetSingleFireplaceDefaults);
        record_.style = kSingleFireplace;
        Build();
        InitializeUndo();
        sCalls.clear();
    }

    void TearDown() override
    {
        // Snapshot names contain the document's ID, so the files are removed before the base class
        // takes its fixture down.
        SanitizeUndoFiles(gCurDocument);
        for (const std::string& path : scratch)
            std::filesystem::remove(path);
        // Pairs with the Install in SetUp; otherwise RecordControls would stay in place for later
        // tests.
        UpdateFireplaceDimensionControls.Restore();
        FireplaceBuildTest::TearDown();
    }

    std::string scratchPath(const char* name)
    {
        // The process ID keeps test processes running side by side off each other's files. The
        // path is listed before the file exists, which is harmless because remove accepts a
        // missing file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  (std::string("flarion_undo_") + std::to_string(getpid()) + "_" + name))
                                     .string();
        scratch.push_back(path);
        return path;
    }

    // How far the hearth reaches out in front of the face, in plan units.
    static float HearthReach()
    {
        // Starts at zero, so a missing hearth gives 0; callers assert a positive reach before
        // comparing.
        float reach = 0.0f;
        for (const PieceView& piece : Tagged(0, kHearthComponent))
            for (const FramePoint& p : piece.points)
                reach = std::max(reach, p.z);
        return reach;
    }

    std::vector<std::string> scratch;
};

TEST_F(FireplaceUndoTest, TheToolsVersionsAreInstalledAndTheHostsNamesStay)
{
    EXPECT_TRUE(StoreUndo.IsReplaced());
    EXPECT_TRUE(SaveState.IsReplaced());
    EXPECT_TRUE(RestoreState.IsReplaced());
    EXPECT_TRUE(DoUndo.IsReplaced());
    EXPECT_TRUE(DoRedo.IsReplaced());
    EXPECT_EQ(UndoSnapshotPrefix(doc), "com.velmorworks.Flarion_" + std::to_string(SessionID()) + "_" +
                                           std::to_string(doc->itsDocID) + "_");
    EXPECT_EQ(HostUndoSnapshotNamePrefix(), "com.velmorworks.domistopro_1200_");
    const std::optional<std::string> slot = UndoSnapshotPath(doc, doc->itsCurrentUndo);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(std::filesystem::exists(*slot));
    EXPECT_EQ(std::filesystem::path(*slot).parent_path(), std::filesystem::path(*ApplicationTemporaryPath()));
}

TEST_F(FireplaceUndoTest, TheFireplacePartFollowsTheDesignIn414Bytes)
{
    // One value near the start, one in the middle and one near the end of the part. 61.5 and 9.25
    // are exact in binary, so they can be compared without a tolerance.
    record_.faceWidth[0] = 61.5f;
    record_.angledHearth = 7;
    record_.chimneyPotDepth[1] = 9.25f;
    const std::string tool = scratchPath("tool.dat");
    const std::string host = scratchPath("host.dat");
    ASSERT_EQ(FlarionSaveState(tool.c_str()), 1);
    // Both files are written from the same state, so whatever the tool's file has beyond the
    // host's is the fireplace part.
    ASSERT_EQ(HostSaveState(host.c_str()), 1);
    const std::vector<uint8_t> withPart = FileBytes(tool);
    const std::vector<uint8_t> without = FileBytes(host);
    ASSERT_EQ(withPart.size(), without.size() + kFlarionElementsSize);
    EXPECT_TRUE(std::equal(without.begin(), without.end(), withPart.begin()));
    const std::size_t part = without.size();
    // The markers 10000 and 10001 count towards the 414 bytes, which leaves 410 for the fields.
    EXPECT_EQ(I16(withPart, part), 10000);
    EXPECT_EQ(I16(withPart, withPart.size() - 2), 10001);
    // The three face flags, then the face widths: no pad byte between.
    EXPECT_EQ(F32(withPart, part + 2 + 3), 61.5f);
    // The angled hearth after the hearths' 3 flags, 36 lengths, 12 ids, 18 colour and 12 scale bytes.
    const std::size_t hearth = part + 2 + 3 + 36 + 12 + 18 + 12 + 32 + 8 + 12 + 8;
    // The sums put the hearths at part + 143; 81 bytes of hearth fields follow, so the angled
    // hearth is read at part + 224.
    EXPECT_EQ(I16(withPart, hearth + 3 + 36 + 12 + 18 + 12), 7);
    // The second pot's depth: 2 flags, then widths, heights and depths of both pots.
    const std::size_t pots = withPart.size() - 2 - 8 - 12 - 8 - 32 - 2;
    // Counted from the end, the pots start 64 bytes before it, at part + 350. Of the six floats
    // after the two flags, index 5 is the second depth, at part + 372.
    EXPECT_EQ(F32(withPart, pots + 2 + 4 * 5), 9.25f);
}

TEST_F(FireplaceUndoTest, UndoAfterAHearthDepthChangeBringsBackRecordPiecesAndControls)
{
    const float depth = record_.hearthDepth[0];
    const float reach = HearthReach();
    ASSERT_GT(reach, 0.0f);
    record_.hearthDepth[0] = depth + 10.0f;
    RedrawFireplace();
    // Stored after the change and the redraw: a snapshot holds the state a step leads to, and undo
    // goes back to the one before it.
    ASSERT_EQ(StoreUndo("Hearth Depth"), 1);
    // Plan units are twice the record's, so 10 more in depth moves the front edge by 20.
    ASSERT_NEAR(HearthReach(), reach + 20.0f, 1e-3);
    EXPECT_EQ(UndoActionName(), "Hearth Depth");
    // Not in a snapshot: the kind of fireplace and how it is turned.
    record_.rotationAngle = 33.0f;

    sCalls.clear();
    // Stays installed until the test ends, so the redo below passes through it too.
    ScopedReplacement<void()> render(RenderAllLayers, &RecordRender);
    DoUndo();
    EXPECT_EQ(record_.hearthDepth[0], depth);
    EXPECT_NEAR(HearthReach(), reach, 1e-3);
    EXPECT_EQ(record_.rotationAngle, 33.0f);
    EXPECT_EQ(record_.style, kSingleFireplace);
    ASSERT_FALSE(sCalls.empty());
    // Only the first and last entries are fixed; further calls between them are allowed.
    EXPECT_EQ(sCalls.front(), "controls");
    EXPECT_EQ(sCalls.back(), "render");

    DoRedo();
    EXPECT_EQ(record_.hearthDepth[0], depth + 10.0f);
    EXPECT_NEAR(HearthReach(), reach + 20.0f, 1e-3);
}

TEST_F(FireplaceUndoTest, UndoIsOfferedOnlyForStepsTheRingStillHolds)
{
    // Set far above the 30 stores, so that the ring's size gTotalUndos is what limits the steps.
    gUndoLevels = 500;
    for (int i = 0; i < 30; ++i) {
        record_.hearthDepth[0] = 10.0f + i;
        ASSERT_EQ(StoreUndo("Hearth Depth"), 1);
    }
    int undos = 0;
    // The cap of 40 ends the loop should CanUndo never turn false.
    while (CanUndo() && undos < 40) {
        DoUndo();
        ++undos;
    }
    // One slot holds the current state, so a ring of 20 would allow 19 steps: from the last depth,
    // 39, back to 20, which is 10 + 30 - 20.
    EXPECT_EQ(undos, gTotalUndos - 1);
    EXPECT_EQ(record_.hearthDepth[0], 10.0f + 30 - gTotalUndos);
}

TEST_F(FireplaceUndoTest, ASnapshotWithoutThePartLeavesTheRecordAsItWas)
{
    const std::string host = scratchPath("host.dat");
    ASSERT_EQ(HostSaveState(host.c_str()), 1);
    record_.faceWidth[0] = 70.0f;
    record_.hearthInclude[0] = 0;
    ASSERT_EQ(FlarionRestoreState(host.c_str()), 1);
    EXPECT_EQ(record_.faceWidth[0], 70.0f);
    EXPECT_EQ(record_.hearthInclude[0], 0);
    // RecordRender is not installed in this test, so the log covers the controls alone: exactly
    // one refresh.
    EXPECT_EQ(sCalls, std::vector<std::string>{"controls"});
}

TEST_F(FireplaceUndoTest, ACutPartFailsTheRestoreAndChangesNothing)
{
    const std::string tool = scratchPath("tool.dat");
    ASSERT_EQ(FlarionSaveState(tool.c_str()), 1);
    const std::size_t size = std::filesystem::file_size(tool);
    // The cuts take a byte of the end marker, then 100 bytes, then all but the two-byte start
    // marker. They must grow, because resize_file would fill a longer file with zeros. Cutting all
    // 414 would leave a valid snapshot without the part.
    for (std::size_t cut : {std::size_t{1}, std::size_t{100}, kFlarionElementsSize - 2}) {
        SCOPED_TRACE(cut);
        std::filesystem::resize_file(tool, size - cut);
        record_.faceWidth[0] = 70.0f;
        RedrawFireplace();
        const Objex* first = gCurDocument->itsCurLayer->firstObject;
        const std::size_t pieces = Pieces().size();
        EXPECT_EQ(FlarionRestoreState(tool.c_str()), 0);
        EXPECT_EQ(record_.faceWidth[0], 70.0f);
        // The same first object, not just an equal count, shows that the layer was not emptied and
        // refilled.
        EXPECT_EQ(gCurDocument->itsCurLayer->firstObject, first);
        EXPECT_EQ(Pieces().size(), pieces);
        EXPECT_TRUE(sCalls.empty());
    }
}

TEST_F(FireplaceUndoTest, ClosingADocumentDeletesItsOwnSnapshotsOnly)
{
    const int32_t id = doc->itsDocID;
    const std::filesystem::path folder = *ApplicationTemporaryPath();
    const auto name = [&](const std::string& prefix, int32_t document) {
        return prefix + std::to_string(SessionID()) + "_" + std::to_string(document) + "_3.dat";
    };
    // 12 is a prefix of 123, so a match that left out the underscore after the ID would also
    // delete document 123's file.
    doc->itsDocID = 12;
    const std::vector<std::string> kept = {name("com.velmorworks.Flarion_", 123),
                                           name(HostUndoSnapshotNamePrefix(), 12)};
    const std::string gone = name("com.velmorworks.Flarion_", 12);
    for (const std::string& file : kept)
        std::ofstream(folder / file) << "x";
    std::ofstream(folder / gone) << "x";
    SanitizeUndoFiles(doc);
    EXPECT_FALSE(std::filesystem::exists(folder / gone));
    for (const std::string& file : kept) {
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
        std::filesystem::remove(folder / file);
    }
    // TearDown looks up the fixture's real snapshots by this ID, so it has to be back before then.
    doc->itsDocID = id;
}

}  // namespace
