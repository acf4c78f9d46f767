/*
 * Checks the terrain file byte by byte, then by writing and reading it back, both with the tool's
 * reader and with the host's. A file holds a version, a grid header, the node values, and then the
 * objects and the settings in an order that depends on gPlugInputVersion: 12000 gives version 9000
 * with the settings last, 8000 gives version 8000 with the settings first. Tests usually build a
 * grid and objects, write them, change or clear the state in memory and read again, so a value
 * that matches must have come from the file. Failed reads are compared with the state before them.
 */
#include "tests/engine/model/temp_content.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/tools/terravel/terrain/terrain_fixture.h"
#include "tools/common/tool_result.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain/topo_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"

#include <bit>
#include <cstring>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first: 00 00 23 28 gives 0x2328, which is 9000. The at() calls throw on a
// file that is too short, so a missing field cannot pass unnoticed.
uint32_t BigAt(const Bytes& b, size_t at)
{
    return uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 | uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}
// Least significant byte first: 30 2A 00 00 gives 0x2A30, which is 10800.
uint32_t LittleAt(const Bytes& b, size_t at)
{
    return uint32_t{b.at(at + 3)} << 24 | uint32_t{b.at(at + 2)} << 16 | uint32_t{b.at(at + 1)} << 8 | b.at(at);
}

// Size of the header between the 4-byte version and the first node value. Its last eight bytes are
// the row and column counts, at offsets 30 and 34.
constexpr size_t kGridHeader = 38;
// The leading 4 is the section's own length field, followed by the document settings and the
// terrain tool's bytes.
constexpr size_t kSettingsSection = 4 + kPaddedDocState80Size + kTerrainToolSettingsBytes;

class TopoFileTest : public TerrainFixture {
protected:
    // 12000 is the default here; tests that want the older file layout set 8000 themselves.
    void SetUp() override
    {
        TerrainFixture::SetUp();
        gPlugInputVersion = 12000;
    }

    // A 67 x 67-cell grid with a value at every node.
    void MakeGrid()
    {
        // 4800 divided by 72 is 66.7, rounded up to 67 cells. The counts are in cells, so a side
        // has 68 nodes.
        UsePlot(2400.0f, 72.0f);
        gForceTopoSetup = 1;
        SetupTopoGrid();
        gForceTopoSetup = 0;
        ASSERT_EQ(gTopoRowCnt, 67);
        // Each node gets a different value, so a shifted or swapped value would show. Halves up to
        // 2311.5 are exact in a float, which allows comparison without a tolerance.
        for (size_t i = 0; i < 68 * 68; ++i)
            gTopographyGrid[i] = 0.5f * static_cast<float>(i);
    }
    // Writes the current state under the temporary folder and returns the full path. A failed
    // write is reported here, but the test goes on.
    std::string Write(const std::string& name)
    {
        const std::string path = (temp_.root() / name).string();
        EXPECT_TRUE(TopoFileWrite(path.c_str(), false));
        EXPECT_FALSE(gFileWriteFailed);
        // The files written here seed the host's and the tool's readers' fuzzing.
        KeepFuzzSeedFile("terrain", path);
        KeepFuzzSeedFile("topo_file", path);
        return path;
    }
    static Bytes Read(const std::string& path)
    {
        const std::string text = TempContent::Read(path);
        return Bytes(text.begin(), text.end());
    }
    std::vector<Objex*> Objects()
    {
        std::vector<Objex*> objects;
        for (Objex* o = Floor()->firstObject; o; o = o->next)
            objects.push_back(o);
        return objects;
    }
    void DeleteObjects() { DeleteLayerObjects(Floor()); }

    TempContent temp_;
    // Makes the engine's object writing go through the terrain version, which decides which
    // objects belong in a terrain file.
    ScopedReplacement<void()> writer_{DoWriteObjects, &TerrainDoWriteObjects};
};

TEST_F(TopoFileTest, AVersion9000FileDecodedByHand)
{
    MakeGrid();
    Contour({{0, 0}, {100, 0}}, 12.0f);
    // These settings get recognisable values so that they can be found again at fixed offsets in
    // the bytes below.
    gTopoSettings.topoGenerationQuality = 7.5f;
    gTopoSettings.generateWhenNeeded = 1;
    gTopoSettings.traceFlipVertical = 1;
    gTopoSettings.topoReserved3 = 2.0f;
    const Bytes b = Read(Write("plot.qto"));
    EXPECT_EQ(BigAt(b, 0), 0x00002328u);
    EXPECT_EQ(std::bit_cast<float>(BigAt(b, 4)), 72.0f);
    EXPECT_EQ(BigAt(b, 4 + 30), 67u);
    EXPECT_EQ(BigAt(b, 4 + 34), 67u);
    for (size_t i = 0; i < 4624; ++i)
        ASSERT_EQ(std::bit_cast<float>(BigAt(b, 4 + kGridHeader + 4 * i)), 0.5f * i) << i;
    // 68 x 68 nodes are 4624 floats of 4 bytes, 18496 in all, and the object section starts right
    // after them.
    const size_t objects = 4 + kGridHeader + 18496;
    // From here the numbers are little-endian, unlike the version and the grid before them.
    EXPECT_EQ(LittleAt(b, objects), 10800u);
    EXPECT_EQ(b[objects], 0x30);
    EXPECT_EQ(b[objects + 1], 0x2A);
    // The settings section closes the file: its length, then 10800's fields,
    // then the terrain bytes.
    const size_t settings = b.size() - kSettingsSection;
    // The section is located from the end of the file because the objects before it vary in
    // length. Its length field is big-endian again, while the fields behind it are little-endian.
    EXPECT_EQ(BigAt(b, settings), 0x00000ED0u);
    const size_t topo = settings + 4 + kPaddedDocState80Size;
    EXPECT_EQ(std::bit_cast<float>(LittleAt(b, topo)), 7.5f);
    EXPECT_EQ(std::bit_cast<float>(LittleAt(b, topo + 4)), 72.0f);
    EXPECT_EQ(Bytes(b.begin() + topo + 8, b.begin() + topo + 14), (Bytes{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(std::bit_cast<float>(LittleAt(b, topo + 18)), 2.0f);
    // Reading up to b.end() also proves that the terrain block is 24 bytes long and that nothing
    // follows it.
    EXPECT_EQ(Bytes(b.begin() + topo + 22, b.end()), (Bytes{1, 0}));
}

TEST_F(TopoFileTest, FromAnExchangeFileOf8000TheSettingsComeBeforeTheObjects)
{
    MakeGrid();
    gPlugInputVersion = 8000;
    const Bytes b = Read(Write("old.qto"));
    EXPECT_EQ(BigAt(b, 0), 8000u);
    const size_t after = 4 + kGridHeader + 18496;
    // The length stands directly behind the grid values, where the newer layout has the object
    // section's version.
    EXPECT_EQ(BigAt(b, after), 0x00000ED0u);
    // The object section follows the settings at once, with no version.
    EXPECT_EQ(b.at(after + kSettingsSection), 0x00);
    EXPECT_EQ(b.at(after + kSettingsSection + 1), 100);  // the first layer record
}

TEST_F(TopoFileTest, WriteReadWriteKeepsGridAndSettingsBytes)
{
    for (int32_t exchange : {12000, 8000}) {
        gPlugInputVersion = exchange;
        MakeGrid();
        // No objects: each one read takes a new ID, and the ID counters are
        // in the settings.
        gTopoSettings.topoGenerationQuality = 3.0f;
        const Bytes first = Read(Write("a.qto"));
        // Grid, settings, spacing and objects are all wiped or changed, so the second file can
        // match the first only if the read restored them.
        InstallTopoGrid(nullptr, 0, 0);
        gTopoSettings = TopoSettings{};
        Settings().terrainGridSpacing = 10.0f;
        DeleteObjects();
        ASSERT_TRUE(TopoFileRead((temp_.root() / "a.qto").c_str()));
        EXPECT_EQ(gTopoRowCnt, 67);
        EXPECT_EQ(gTopoSettings.topoGenerationQuality, 3.0f);
        const Bytes second = Read(Write("b.qto"));
        // Equal sizes come first, because the offsets below are worked out from the first file and
        // used on both.
        ASSERT_EQ(first.size(), second.size()) << exchange;
        const size_t grid = 4 + kGridHeader + 18496;
        EXPECT_EQ(Bytes(first.begin(), first.begin() + grid), Bytes(second.begin(), second.begin() + grid));
        // The settings follow the grid in the 8000 layout and close the file in the other.
        const size_t settings = exchange == 8000 ? grid : first.size() - kSettingsSection;
        EXPECT_EQ(Bytes(first.begin() + settings, first.begin() + settings + kSettingsSection),
                  Bytes(second.begin() + settings, second.begin() + settings + kSettingsSection))
            << exchange;
        DeleteObjects();
    }
}

TEST_F(TopoFileTest, WithoutAGridNoValuesAreWrittenAndReadingKeepsTheGridThereIs)
{
    InstallTopoGrid(nullptr, 0, 0);
    const std::string path = Write("empty.qto");
    const Bytes b = Read(path);
    EXPECT_EQ(BigAt(b, 4 + 30), 0u);
    EXPECT_EQ(BigAt(b, 4 + 34), 0u);
    // With both counts at 0 there are no node values, so the object section follows the header at
    // once.
    EXPECT_EQ(LittleAt(b, 4 + kGridHeader), 10800u);
    // 1 x 2 cells need 2 x 3 nodes, hence six values. The array is handed to InstallTopoGrid and
    // not deleted here.
    float* kept = new float[6]{1, 2, 3, 4, 5, 6};
    InstallTopoGrid(kept, 1, 2);
    ASSERT_TRUE(TopoFileRead(path.c_str()));
    EXPECT_EQ(gTopographyGrid, kept);
    EXPECT_EQ(gTopoRowCnt, 1);
    EXPECT_EQ(gTopoColumnCnt, 2);
}

TEST_F(TopoFileTest, OnlyTerrainFileObjectsAreWrittenAndReadBackWithNewIDs)
{
    gStartingObjectID = 0;
    Contour({{0, 0}, {100, 0}}, 12.0f);
    Pad(0, 0, 50, 20.0f, true);
    OfType(kSlopeLotSectionObj, 0);
    OfType(kExcavationObj, 0);
    OfType(kWallObj, 0);
    Objex* hostDimension = OfType(kPerimeterDimensionObj, 0);
    // Moves the limit past the first dimension, so one dimension has an ID below it and the next
    // one does not. Just one of the two is expected back.
    gStartingObjectID = hostDimension->objectID + 1;
    OfType(kPerimeterDimensionObj, 5);
    Settings().terrainFilePath[0] = 'x';
    const std::string path = Write("kinds.qto");
    DeleteObjects();
    // Noted after the write and before the read, so an object that kept its ID from the file would
    // fall below it.
    const uint32_t next = Settings().nextObjectID;
    ASSERT_TRUE(TopoFileRead(path.c_str()));
    std::multiset<int16_t> kinds;
    for (Objex* o : Objects()) {
        kinds.insert(o->type);
        EXPECT_GE(o->objectID, next);
    }
    // A multiset ignores the order but counts duplicates: the two kTopoLineObj are the contour and
    // the pad. The excavation and the wall were not written.
    EXPECT_EQ(kinds, (std::multiset<int16_t>{kTopoLineObj, kTopoLineObj, kSlopeLotSectionObj, kPerimeterDimensionObj}));
    EXPECT_EQ(Settings().terrainFilePath[0], 'x');
    EXPECT_GT(Settings().nextObjectID, next);
}

TEST_F(TopoFileTest, AnObjectSectionOf8000HasTheBytesOf10800)
{
    Contour({{0, 0}, {100, 0}}, 12.0f);
    OfType(kSlopeLotSectionObj, 0);
    auto section = [](int32_t version) {
        ScopedGlobal<int32_t> v(sWriteVersion, version);
        BeginStreamWrite();
        DoWriteObjects();
        return gOutDataBuffer;
    };
    const Bytes of8000 = section(8000);
    EXPECT_EQ(of8000, section(10800));
    // Guards against two empty buffers passing as equal.
    EXPECT_GT(of8000.size(), 100u);
}

TEST_F(TopoFileTest, AnotherVersionOrADamagedFileChangesNothing)
{
    MakeGrid();
    Contour({{0, 0}, {100, 0}}, 12.0f);
    const Bytes good = Read(Write("good.qto"));
    Bytes other = good;
    // Changes only the low bytes of the big-endian version, from 23 28 to 2A 30; the rest remains
    // a complete file.
    other[2] = 0x2A;
    other[3] = 0x30;  // 10800
    const std::string otherPath = temp_.Write("other.qto", std::string(other.begin(), other.end())).string();
    // The cut takes away the end of the settings, the last section. Version, grid header and node
    // values are intact, so a reader that applied each part as it went would already have changed
    // the grid.
    const std::string cutPath =
        temp_.Write("cut.qto", std::string(good.begin(), good.end() - 100)).string();
    const Bytes countsPath(good);
    for (const std::string& path : {otherPath, cutPath}) {
        // The grid is compared by address: a new array with equal values would fail too.
        const float* grid = gTopographyGrid;
        const size_t objects = Objects().size();
        const DocState before = Settings();
        gTopoSettings.topoGenerationQuality = 9.0f;
        shell.Clear();
        EXPECT_FALSE(TopoFileRead(path.c_str())) << path;
        ASSERT_EQ(shell.alerts().size(), 1u) << path;
        EXPECT_EQ(shell.alerts()[0].message, "Unable to read the topography file.");
        EXPECT_NE(shell.alerts()[0].informative.find(path), std::string::npos);
        EXPECT_EQ(gTopographyGrid, grid);
        EXPECT_EQ(Objects().size(), objects) << path;
        EXPECT_EQ(Settings().nextObjectID, before.nextObjectID) << path;
        EXPECT_EQ(std::memcmp(&Settings().lotBounds, &before.lotBounds, sizeof before.lotBounds), 0);
        EXPECT_EQ(gTopoSettings.topoGenerationQuality, 9.0f);
    }
    // A file that is not there: false and no word.
    shell.Clear();
    EXPECT_FALSE(TopoFileRead((temp_.root() / "missing.qto").c_str()));
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(TopoFileTest, ImportingTakesOnlyTheObjects)
{
    MakeGrid();
    Contour({{0, 0}, {100, 0}}, 12.0f);
    gTopoSettings.generateWhenNeeded = 1;
    const std::string path = Write("import.qto");
    // One cell has 2 x 2 nodes, hence four values.
    float* kept = new float[4]{7, 7, 7, 7};
    InstallTopoGrid(kept, 1, 1);
    Settings().terrainGridSpacing = 50.0f;
    gTopoSettings.generateWhenNeeded = 0;
    {
        // The import flag holds only inside this block, so the later read of the same file is a
        // full one.
        ScopedGlobal<uint8_t> import(gImportTopoOnly, 1);
        ASSERT_TRUE(TopoFileRead(path.c_str()));
    }
    // The line already on the floor stays, and the imported copy is added to it.
    EXPECT_EQ(Objects().size(), 2u);
    EXPECT_EQ(gTopographyGrid, kept);
    EXPECT_EQ(Settings().terrainGridSpacing, 50.0f);
    EXPECT_EQ(gTopoSettings.generateWhenNeeded, 0);
    // Read in full, the file's settings come with it.
    ASSERT_TRUE(TopoFileRead(path.c_str()));
    EXPECT_EQ(gTopoSettings.generateWhenNeeded, 1);
    EXPECT_EQ(Settings().terrainGridSpacing, 72.0f);
}

TEST_F(TopoFileTest, TheHostReadsBothVersions)
{
    for (int32_t exchange : {12000, 8000}) {
        gPlugInputVersion = exchange;
        MakeGrid();
        Contour({{0, 0}, {100, 0}}, 12.0f);
        Contour({{0, 50}, {100, 50}}, 24.0f);
        OfType(kSlopeLotSectionObj, 0);
        const std::string path = Write("host.qto");
        // Copied before the grid is removed, as the values to expect from the host's reader.
        const std::vector<float> grid = Grid();
        InstallTopoGrid(nullptr, 0, 0);
        ASSERT_EQ(ReadTopoGridFile(path.c_str()), 1) << exchange;
        EXPECT_EQ(Grid(), grid);
        Layer* topo = gCurDocument->itsTopoLayer;
        ASSERT_NE(topo, nullptr);
        EXPECT_STREQ(topo->name, "TopoLayer");
        int lines = 0;
        for (Objex* o = topo->firstObject; o; o = o->next)
            lines += o->type == kTopoLineObj;
        // The slope section is in the file too, but only contour lines are counted.
        EXPECT_EQ(lines, 2);
        DeleteObjects();
    }
}

}  // namespace
