// The terrain tool's plot limits, zoom range and paper, converting contour
// lines and pads, reading a terrain file in place of the contour lines, and
// its undo steps, which never reload the terrain file.

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/globals.h"
#include "engine/model/units.h"
#include "engine/plan/base_2d_view.h"
#include "tests/engine/model/temp_content.h"
#include "tests/tools/terravel/terrain/terrain_fixture.h"
#include "tools/common/deletion_list.h"
#include "tools/terravel/lot_properties.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain_commands.h"
#include "tools/terravel/terrain_launch.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Out-of-range input is moved to the nearest allowed value. Sides of 0 and -5 both become 1, and
// 400 against a limit of 305 becomes 305.
TEST(LotPropertiesRules, SidesAndPatchSizesAreCorrectedNotRefused)
{
    EXPECT_EQ(LotSizeLimit(true, true), 1000);
    EXPECT_EQ(LotSizeLimit(true, false), 2650);
    EXPECT_EQ(LotSizeLimit(false, true), 305);
    EXPECT_EQ(LotSizeLimit(false, false), 800);
    EXPECT_EQ(ClampLotSide(0, 1000), 1);
    EXPECT_EQ(ClampLotSide(-5, 1000), 1);
    EXPECT_EQ(ClampLotSide(400, 305), 305);

    // The typed patch size, the plot it applies to and the size expected after correction.
    struct Case {
        float typed;
        int32_t width, depth;
        bool imperial;
        float expected;
    };
    // On the first plot 6 is raised to 12, 200 is lowered to 120 and 50 is kept. The allowed range
    // moves with the plot: at 4500 x 10 the long side alone lifts 60 to 120. The last metric case
    // gives 68.8975, which is 1.75 times 39.37.
    for (const Case c : {Case{6, 200, 200, true, 12}, Case{200, 200, 200, true, 120}, Case{50, 200, 200, true, 50},
                         // 305 m is 1000.6 ft: the 1500 row, whose metric minimum is 39.37.
                         Case{10, 305, 300, false, 39.37f}, Case{200, 305, 300, false, 120.12f},
                         Case{60, 4500, 10, true, 120}, Case{30, 800, 800, false, 68.8975f}})
        EXPECT_FLOAT_EQ(ClampPatchSize(c.typed, c.width, c.depth, c.imperial), c.expected)
            << c.typed << " on " << c.width << " x " << c.depth;
}

// Puts the terrain tool's object writer, zoom limit and paper size in place of the engine's for
// each test, so that the tests can call the engine's names and get the tool's answers.
class TerrainCommandsTest : public TerrainFixture {
protected:
    // The recorded undo names are static and the deletion list is global, so both would carry
    // entries over from an earlier test.
    void SetUp() override
    {
        TerrainFixture::SetUp();
        sUndoNames.clear();
        DisposeDeletionList();
        gPlugInputVersion = 12000;
    }
    // Empties the deletion list before the base fixture takes down its own state, so no booked ID
    // reaches the next test.
    void TearDown() override
    {
        DisposeDeletionList();
        TerrainFixture::TearDown();
    }
    // Stands in for StoreUndo: it notes the step's name and returns 1, the value a successful
    // StoreUndo gives. It is static because the replacement takes a plain function pointer.
    static int RecordUndo(const char* name)
    {
        sUndoNames.emplace_back(name);
        return 1;
    }
    static inline std::vector<std::string> sUndoNames;
    ScopedReplacement<void()> writer_{DoWriteObjects, &TerrainDoWriteObjects};
    ScopedReplacement<float()> zoom_{GetMinZoom, &TerrainGetMinZoom};
    ScopedReplacement<void(float*, float*)> paper_{GetAdjustedPaperWidthAndHeight,
                                                   &TerrainGetAdjustedPaperWidthAndHeight};
};

TEST_F(TerrainCommandsTest, TheSmallestZoomStepsWithThePlot)
{
    struct Case {
        float width, depth;
        int16_t unit;
        float zoom;
    };
    // 100 x 100 still gets 0.045, while one more in depth drops it to 0.04, so the step includes
    // its upper limit. The unit matters too: 400 with unit 2 gives the same 0.008 as 1200 with
    // unit 1.
    for (const Case c : {Case{1200, 100, 1, 0.008f}, Case{100, 100, 1, 0.045f}, Case{100, 101, 1, 0.04f},
                         Case{400, 10, 2, 0.008f}, Case{5000, 10, 1, 0.002f}}) {
        Settings().lotSizeFeet = {c.width, c.depth};
        Settings().lotSizeUnit = c.unit;
        EXPECT_FLOAT_EQ(GetMinZoom(), c.zoom) << c.width << " x " << c.depth;
    }
    // Without a document the answer is 0.045, the same as for the 100 x 100 plot.
    EXPECT_FLOAT_EQ(MinZoomForTerrainPlot(nullptr), 0.045f);
}

TEST_F(TerrainCommandsTest, ThePaperReachesTwoThirdsOfThePlotPastEachSide)
{
    Settings().lotBounds = {-2400.0f, -2400.0f, 2400.0f, 2400.0f};
    Settings().zoom = 1.0f;
    // Starts from -1, so a call that left the values alone would fail.
    float width = -1.0f, height = -1.0f;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    // Two thirds of 4800 is 3200, added on both sides: 11200 in all.
    EXPECT_FLOAT_EQ(width, 4800.0f + 2 * 3200.0f);
    EXPECT_FLOAT_EQ(height, 4800.0f + 2 * 3200.0f);
    float plot[4] = {};
    GetUnPaddedPaperRect(plot);
    EXPECT_FLOAT_EQ(plot[0], -2400.0f);
    // The third entry is the plot's width of 4800, not its right edge, which would be 2400.
    EXPECT_FLOAT_EQ(plot[2], 4800.0f);

    {
        const ScopedGlobal<DocumentModel*> none(gCurDocument, nullptr);
        width = height = 7.0f;
        GetAdjustedPaperWidthAndHeight(&width, &height);
        EXPECT_EQ(width, 7.0f) << "untouched without a document";
    }
}

TEST_F(TerrainCommandsTest, ConvertingKeepsTwoPointLinesAndOtherLayers)
{
    // Only the names of the steps are of interest here, so no snapshot is stored.
    const ScopedReplacement<int(const char*)> undo(StoreUndo, &RecordUndo);
    Objex* twoPoints = Contour({{0, 0}, {100, 0}}, 0.0f);
    Objex* three = Contour({{0, 0}, {100, 0}, {100, 100}}, 12.0f);
    SelectObj(twoPoints, kSelect, 0);
    SelectObj(three, kSelect, 0);
    ConvertToTopoTypeUsingCommand(kConvertToBuildingPadCommand);
    // Two points enclose no area, so this line stays a contour although it is selected. The
    // three-point line is converted, closed and deselected.
    EXPECT_FALSE(IsBuildingPad(twoPoints));
    EXPECT_TRUE(IsBuildingPad(three));
    EXPECT_EQ(three->closed, 1);
    EXPECT_FALSE(IsObjectSelected(three));

    // A pad on another floor stays a pad; the step is stored all the same.
    Layer* other = Floor()->next;
    ASSERT_NE(other, nullptr);
    Layer* current = Floor();
    // The pad is built on the current layer, so the other floor is made current just for that and
    // then put back.
    gCurDocument->itsCurLayer = other;
    Objex* pad = Pad(0, 0, 50, 0.0f, false);
    gCurDocument->itsCurLayer = current;
    SelectObj(pad, kSelect, 0);
    ConvertToTopoTypeUsingCommand(kConvertToTopoContourCommand);
    EXPECT_TRUE(IsBuildingPad(pad));
    // Two entries: the second command changed nothing, yet its step was recorded.
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Convert Topography", "Convert Topography"}));
}

TEST_F(TerrainCommandsTest, AFileThatCannotBeReadLeavesTheContourLines)
{
    TempContent temp;
    Objex* kept = Contour({{0, 0}, {100, 0}, {100, 100}}, 6.0f);
    const uint32_t keptID = kept->objectID;
    // The process ID in the name keeps test runs going on at the same time from using the same
    // file.
    const std::string bad = (temp.root() / ("bad." + std::to_string(getpid()) + ".qto")).string();
    temp.Write(bad, "not a terrain file");
    EXPECT_FALSE(ReadTopoFileReplacingLines(bad, true));
    // Compares the address, so a line that was deleted and rebuilt with the same points would not
    // pass.
    EXPECT_EQ(Floor()->firstObject, kept) << "nothing deleted before the file was read";
    EXPECT_EQ(gDeletionList, nullptr);

    // A good file: its line in place of the old one, which the host is told about.
    const std::string good = (temp.root() / ("good." + std::to_string(getpid()) + ".qto")).string();
    // The floor still holds just the one contour, so that line is what the file contains.
    ASSERT_TRUE(TopoFileWrite(good.c_str(), false));
    ASSERT_TRUE(ReadTopoFileReplacingLines(good, true));
    int lines = 0;
    for (Objex* object = Floor()->firstObject; object; object = object->next)
        lines += object->type == kTopoLineObj ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // The line read from the file gets an ID of its own, which distinguishes it from the deleted
    // line with the same points.
    EXPECT_NE(Floor()->firstObject->objectID, keptID);
    ASSERT_NE(gDeletionList, nullptr);
    EXPECT_EQ(gDeletionList->objectID, keptID);

    // Without the deletion the file's lines join the existing ones.
    ASSERT_TRUE(ReadTopoFileReplacingLines(good, false));
    lines = 0;
    for (Objex* object = Floor()->firstObject; object; object = object->next)
        lines += object->type == kTopoLineObj ? 1 : 0;
    EXPECT_EQ(lines, 2);
}

TEST_F(TerrainCommandsTest, UndoMarksTheGridStaleAndFollowsAPlotResize)
{
    const ScopedReplacement<int(const char*)> restore(RestoreState, &TerrainRestoreState);
    const ScopedReplacement<OptionalPath()> folder(ApplicationTemporaryPath, &TerravelApplicationTemporaryPath);
    const ScopedReplacement<std::string()> prefix(UndoSnapshotNamePrefix, &TerravelUndoSnapshotNamePrefix);
    // Static because the hook is set from a lambda without captures, which cannot reach a local
    // variable. It is zeroed separately since the initialiser runs only once per process.
    static int sRecentred = 0;
    sRecentred = 0;
    gTerrainPlotExtentsRestored = [] { ++sRecentred; };
    // This path has to be set before InitializeUndo, whose snapshot is the state that the undo
    // returns to.
    std::strcpy(Settings().terrainFilePath, "/nowhere/before.qto");
    InitializeUndo();
    const std::optional<std::string> snapshot = UndoSnapshotPath(gCurDocument, 1);
    ASSERT_TRUE(snapshot);
    EXPECT_NE(snapshot->find("com.velmorworks.Terravel_" + std::to_string(getuid()) + "_"), std::string::npos);

    // Doubles the plot, so the undo has a change of size to report, and StoreUndo records it as
    // the second state.
    Settings().lotBounds = {-4800.0f, -4800.0f, 4800.0f, 4800.0f};
    std::strcpy(Settings().terrainFilePath, "/nowhere/after.qto");
    ASSERT_EQ(StoreUndo("Lot Properties"), 1);
    // Cleared so that the 1 found afterwards must come from the undo itself.
    gTopoGridNeedsUpdate = 0;
    TerrainDoUndo();
    EXPECT_EQ(sRecentred, 1) << "the plot came back to its old size";
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);
    EXPECT_STREQ(Settings().terrainFilePath, "/nowhere/before.qto") << "the snapshot's own path, no file read";
    TerrainDoRedo();
    // The redo changes the plot size once more, so the hook runs a second time.
    EXPECT_EQ(sRecentred, 2);
    // The hook is a global and would otherwise still be called in later tests.
    gTerrainPlotExtentsRestored = nullptr;
    // Removes the snapshot files that this test's undo steps put on disk.
    SanitizeUndoFiles(gCurDocument);
}

}  // namespace
