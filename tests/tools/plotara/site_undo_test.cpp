// The site tool's undo: snapshots carry the survey's legs after the design,
// so undo and redo bring legs and property line back together; the notation
// stays as the user set it; a cut survey block keeps the legs read whole.

#include "tools/plotara/site_undo.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/globals.h"
#include "platform/session.h"
#include "tests/engine/model/transform_fixture.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/survey_points.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Starts each test with two plotted legs, of 100 and 60, and an undo history that begins from
// them.
class SiteUndoTest : public TransformTest {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        // The order matters: the tool's forms must be in place before a snapshot is taken, and
        // undo is initialised last so that its starting state holds both legs. Undoing the first
        // stored step therefore returns to 100 and 60.
        InstallPlotaraReplacements();
        ASSERT_TRUE(StartSurvey());
        gImportedPropertyLineObjectID = 0;
        for (float length : {100.0f, 60.0f})
            AppendLeg(length);
        InitializeUndo();
    }
    void TearDown() override
    {
        // Needs the current document, so it runs before the base fixture takes that down.
        SanitizeUndoFiles(gCurDocument);
        DiscardSurvey();
        TransformTest::TearDown();
    }

    // Legs turn a quarter each time, so every corner stands apart; each is
    // plotted as the leg window adds it.
    static void AppendLeg(float length)
    {
        SurveyListNode* node = NewSurveyListNode();
        node->point.pointID = gCurSurvey->nextPointID;
        node->point.degrees = 90;
        node->point.meridian = gCurSurvey->count % 2 ? kMeridianSouth : kMeridianNorth;
        node->point.lineDirection = kDirectionEast;
        node->point.length = length;
        AddSurveyListNode(gSurveyListHead, node);
        PlotAndConnectSurveyPoint(node);
    }

    static std::vector<std::pair<int32_t, float>> Legs()
    {
        std::vector<std::pair<int32_t, float>> legs;
        // The list head carries no leg, so the walk starts at the node after it.
        for (const SurveyListNode* n = gSurveyListHead->next; n; n = n->next)
            legs.emplace_back(n->point.pointID, n->point.length);
        return legs;
    }

    static int Corners()
    {
        int count = 0;
        // Gives 0 when there is no line, otherwise one more than the number of plotted legs.
        for (const Poinz* p = CurrentPropertyLine() ? CurrentPropertyLine()->firstPoint : nullptr; p; p = p->next)
            ++count;
        return count;
    }

    static std::vector<char> Bytes(const std::string& path)
    {
        // Binary mode keeps the bytes as they are on disk; the snapshots are compared byte by
        // byte.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string Scratch(const char* name) const
    {
        // The process ID keeps test processes that run side by side from sharing a file.
        return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
    }
};

TEST_F(SiteUndoTest, UndoAndRedoOfANewLegTakeLegAndCornerTogether)
{
    AppendLeg(40);
    // Stored after the change: a snapshot holds the state a step led to, and undo goes back to the
    // one before it. Here three legs and four corners become two legs and three corners, and the
    // next ID falls back to 2 so that it follows the last leg.
    ASSERT_EQ(StoreUndo("New Point"), 1);
    ASSERT_EQ(Corners(), 4);
    DoUndo();
    EXPECT_EQ(Legs(), (std::vector<std::pair<int32_t, float>>{{0, 100.0f}, {1, 60.0f}}));
    EXPECT_EQ(gCurSurvey->count, 2);
    EXPECT_EQ(gCurSurvey->nextPointID, 2);
    EXPECT_EQ(Corners(), 3);
    DoRedo();
    EXPECT_EQ(Legs(), (std::vector<std::pair<int32_t, float>>{{0, 100.0f}, {1, 60.0f}, {2, 40.0f}}));
    EXPECT_EQ(Corners(), 4);
    // The floor pop-up follows the restored floor; the plan's tab is left.
    EXPECT_EQ(shell.CountCalls("SelectFloorMenuItem"), 2);
    // The two floor selections above are one for the undo and one for the redo.
    EXPECT_EQ(shell.CountCalls("SelectToolSet"), 0);
}

TEST_F(SiteUndoTest, UndoingADeletionOfTwoLegsBringsBackTheirIDsAndTheLine)
{
    AppendLeg(40);
    AppendLeg(20);
    ASSERT_EQ(StoreUndo("New Point"), 1);
    const auto before = Legs();
    // The same expression twice removes two different legs: once the second leg is gone, the third
    // stands in its place. Of 100, 60, 40 and 20, the legs 100 and 20 remain.
    DeleteSurveyListNode(gSurveyListHead->next->next);
    DeleteSurveyListNode(gSurveyListHead->next->next);
    // The remaining legs get IDs 0 and 1, and both counters are set to 2 before the line is
    // rebuilt with three corners. Undo has to bring back four legs with their old IDs and lengths,
    // and five corners.
    ReIndexSurveyListNodes(gSurveyListHead);
    gCurSurvey->nextPointID = gCurSurvey->count = 2;
    ReconstructPropertyLine();
    ASSERT_EQ(StoreUndo("Delete Points"), 1);
    ASSERT_EQ(Corners(), 3);
    DoUndo();
    EXPECT_EQ(Legs(), before);
    EXPECT_EQ(Corners(), 5);
}

TEST_F(SiteUndoTest, TheNotationAndLabelsAreNotPartOfSnapshots)
{
    AppendLeg(40);
    ASSERT_EQ(StoreUndo("New Point"), 1);
    // Changed after the snapshot was stored, so a restore that included these settings would put
    // the old values back.
    gCurSurvey->coordinateSystem = kCoordAzimuth;
    gCurSurvey->showSegmentLength = 0;
    DoUndo();
    EXPECT_EQ(gCurSurvey->coordinateSystem, kCoordAzimuth);
    EXPECT_EQ(gCurSurvey->showSegmentLength, 0);
}

TEST_F(SiteUndoTest, TheSurveyFollowsTheSharedSnapshot)
{
    const std::string shared = Scratch("-shared.dat");
    const std::string site = Scratch("-site.dat");
    // Without legs the tool's file must equal the host's apart from its end tag, which pins where
    // the survey block begins.
    ClearSurveyList(gSurveyListHead);
    ASSERT_EQ(HostSaveState(shared.c_str()), 1);
    ASSERT_EQ(PlotaraSaveState(site.c_str()), 1);
    // An empty survey: only the end tag, big-endian, after the palettes.
    std::vector<char> expected = Bytes(shared);
    expected.insert(expected.end(), {'\x27', '\x12'});
    EXPECT_EQ(Bytes(site), expected);

    // One leg: its 20 bytes in snapshot order, then the end.
    AppendLeg(100);
    ASSERT_EQ(PlotaraSaveState(site.c_str()), 1);
    const std::vector<char> bytes = Bytes(site);
    // 22 bytes are the 20 of the leg and the 2 of the end tag.
    const std::vector<char> tail(bytes.end() - 22, bytes.end());
    // After the two-byte tag come the ID, 0, in four bytes and further fields, among them the
    // degrees, 0x5a = 90. The length closes the leg as a big-endian float: 42 c8 00 00 is 100.
    const std::vector<char> leg = {'\x27', '\x11', 0, 0, 0, 0, 0, 0, 0, '\x5a', 0, 0, 0, 0, 0, 0,
                                   '\x42', '\xc8', 0, 0, '\x27', '\x12'};
    EXPECT_EQ(tail, leg);
    std::filesystem::remove(shared);
    std::filesystem::remove(site);
}

TEST_F(SiteUndoTest, ACutSurveyBlockKeepsTheLegsReadWhole)
{
    AppendLeg(40);
    const std::string path = Scratch("-cut.dat");
    // The file ends with three legs of 20 bytes and the 2-byte end tag. Cutting 12 bytes takes the
    // tag and 10 bytes of the third leg, so only 100 and 60 are still whole.
    ASSERT_EQ(PlotaraSaveState(path.c_str()), 1);
    // Without the end tag and half the last leg.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 12);
    // Emptied first, so the legs found afterwards can only come from the file. The restore still
    // reports success and drops the partial leg.
    ClearSurveyList(gSurveyListHead);
    ASSERT_EQ(PlotaraRestoreState(path.c_str()), 1);
    EXPECT_EQ(Legs(), (std::vector<std::pair<int32_t, float>>{{0, 100.0f}, {1, 60.0f}}));
    std::filesystem::remove(path);
}

TEST_F(SiteUndoTest, SnapshotsAreNamedAfterTheTool)
{
    // The session and document IDs are part of the prefix, so snapshots of different sessions or
    // documents get different names.
    EXPECT_EQ(UndoSnapshotPrefix(gCurDocument), "com.velmorworks.Plotara_" + std::to_string(SessionID()) + "_" +
                                                    std::to_string(gCurDocument->itsDocID) + "_");
    EXPECT_EQ(std::filesystem::path(*PlotaraApplicationTemporaryPath()).filename(), "com.velmorworks.plotara");
}

}  // namespace
