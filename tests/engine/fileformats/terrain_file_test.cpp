/*
 * Builds terrain files in memory and reads them as the terrain of a document, checking the line
 * layer, the lot settings and the global height grid. Several tests first install an old layer or
 * grid, so that leftovers can be told from what the read brought. Three outcomes are covered: a
 * good file replaces the layer and the grid, an absent one drops the layer and makes a grid from
 * the lot settings, and a damaged one does the same and shows an alert.
 */
#include "engine/fileformats/terrain_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "engine/model/terrain_grid.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

const char kBadTerrain[] = "Unable to read topography file.";

class TerrainFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        source = NewDocument();
        doc = NewDocument();
        ASSERT_TRUE(source && doc);
    }

    void TearDown() override
    {
        DeleteDocumentObjects(source);
        DeleteDocumentObjects(doc);
        EngineTest::TearDown();
    }

    // The object section of a design with a wall and two topography lines,
    // made by the document writer at the version.
    Bytes ObjectSection(int32_t version)
    {
        Layer* layer = source->itsLayers;
        // The objects are made on the first call only, so building several files does not pile
        // them up. The wall stands between the two lines, which have 3 and 4 points, so a test can
        // see what was kept and in what order.
        if (!layer->firstObject) {
            AppendObjectToLayer(MakeObject(kTopoLineObj, layer, 3, 0.0f), layer);
            AppendObjectToLayer(MakeObject(kWallObj, layer, 2, 50.0f), layer);
            AppendObjectToLayer(MakeObject(kTopoLineObj, layer, 4, 100.0f), layer);
        }
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        return WriteWith(version, [] { DoWriteObjects(); });
    }

    Bytes SettingsSection80()
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        return WriteWith(10800, [] { DoWriteDocState(); });
    }

    // A whole terrain file: the grid of rows x columns cells with heights
    // 0, 1, 2... row by row.
    Bytes TerrainFile(int32_t version, int32_t rows, int32_t columns, int32_t objectVersion = 11200)
    {
        ByteBuilder b;
        b.L(version).F(72.0f).F(120.0f).F(80.0f).S(2);
        b.F(-10.0f).F(134.0f).F(-20.0f).F(124.0f);  // left, right, top, bottom
        b.L(rows).L(columns);
        // Heights belong to cell corners, hence one more than the cells each way: 2 x 3 cells give
        // 3 * 4 = 12. Without the check a grid of 0 x 4 would still get 5.
        if (rows > 0 && columns > 0)
            for (int32_t i = 0; i < (rows + 1) * (columns + 1); ++i)
                b.F(static_cast<float>(i));
        // Version 8000 has settings before its objects and stores no version for them; both are
        // written at 10800. Other versions get the object version first, little-endian unlike the
        // numbers above.
        if (version == 8000) {
            b.Append(SettingsSection80());
            b.Append(ObjectSection(10800));
        } else {
            b.LLe(objectVersion);
            b.Append(ObjectSection(objectVersion));
        }
        return b.bytes;
    }

    int Read(const Bytes& bytes)
    {
        const std::string content(bytes.begin(), bytes.end());
        KeepFuzzSeed("terrain", content);
        path = files.Write("terrain.qtf", content).string();
        return ReadTopoGridFile(path.c_str());
    }

    // A grid that must not survive a read that replaces it.
    static void InstallOldGrid()
    {
        // One cell has four corners. The heights of 9 differ from what a read should leave, and
        // the array is handed over, not freed here.
        InstallTopoGrid(new float[4]{9, 9, 9, 9}, 1, 1);
    }

    // A terrain layer with one line, as a read before this one left it.
    void InstallOldTopoLayer()
    {
        Layer* old = CreateLayer("TopoLayer", 1, 1, nullptr);
        AppendObjectToLayer(MakeObject(kTopoLineObj, old, 2), old);
        // Call this only while doc has no terrain layer, as after a failed read, because the
        // pointer is simply replaced. The single line tells this layer from one read from a file,
        // which has two.
        doc->itsTopoLayer = old;
    }

    DocumentModel* source = nullptr;
    DocumentModel* doc = nullptr;
    TempContent files;
    std::string path;
};

TEST_F(TerrainFileTest, Version9000KeepsOnlyTheTopographyLinesUnselected)
{
    InstallOldTopoLayer();
    ASSERT_EQ(Read(TerrainFile(9000, 2, 3)), 1);
    Layer* topo = doc->itsTopoLayer;
    ASSERT_NE(topo, nullptr);
    EXPECT_STREQ(topo->name, "TopoLayer");
    EXPECT_TRUE(topo->visible && topo->active);
    ASSERT_EQ(CountObjects(topo), 2);
    for (Objex* o = topo->firstObject; o; o = o->next) {
        EXPECT_EQ(o->type, kTopoLineObj);
        EXPECT_FALSE(IsObjectSelected(o));
    }
    EXPECT_EQ(CountPoints(topo->firstObject), 3);
    EXPECT_EQ(CountPoints(topo->firstObject->next), 4);
    // Nothing went to the floors.
    for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
        EXPECT_EQ(layer->firstObject, nullptr) << layer->name;

    const DocState* s = doc->itsDocState;
    EXPECT_EQ(s->terrainGridSpacing, 72.0f);
    EXPECT_EQ(s->lotSizeFeet.floatH, 120.0f);
    EXPECT_EQ(s->lotSizeFeet.floatV, 80.0f);
    EXPECT_EQ(s->lotSizeUnit, 2);
    EXPECT_EQ(s->lotBounds.floatLeft, -10.0f);
    EXPECT_EQ(s->lotBounds.floatRight, 134.0f);
    EXPECT_EQ(s->lotBounds.floatTop, -20.0f);
    EXPECT_EQ(s->lotBounds.floatBottom, 124.0f);
    ASSERT_TRUE(TopoInUse());
    EXPECT_EQ(gTopoRowCnt, 2);
    EXPECT_EQ(gTopoColumnCnt, 3);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(gTopographyGrid[i], static_cast<float>(i));
    EXPECT_EQ(gOpenSymbol, 0);
    EXPECT_EQ(gReadingTopoLayer, 0);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(TerrainFileTest, Version8000PassesOverItsSettingsAndReadsObjectsAt10800)
{
    ASSERT_EQ(Read(TerrainFile(8000, 1, 1)), 1);
    ASSERT_NE(doc->itsTopoLayer, nullptr);
    // Finding both lines shows that the settings were passed over to the right byte, as the
    // objects start straight after them.
    EXPECT_EQ(CountObjects(doc->itsTopoLayer), 2);
    EXPECT_EQ(gTopoRowCnt, 1);
    EXPECT_EQ(gTopographyGrid[3], 3.0f);
}

TEST_F(TerrainFileTest, FileWithoutGridLeavesNoGrid)
{
    for (auto [rows, columns] : {std::pair{0, 0}, {0, 4}, {3, 0}, {-2, 5}}) {
        InstallOldGrid();
        // A file without cells is still a good one: it returns 1 and brings its lines, while the
        // old grid goes.
        ASSERT_EQ(Read(TerrainFile(9000, rows, columns)), 1) << rows << " x " << columns;
        EXPECT_FALSE(TopoInUse());
        EXPECT_EQ(gTopoRowCnt, 0);
        EXPECT_EQ(gTopoColumnCnt, 0);
        EXPECT_EQ(CountObjects(doc->itsTopoLayer), 2);
    }
}

TEST_F(TerrainFileTest, MissingOrEmptyPathDropsTheTerrainLayerAndSetsUpTheGrid)
{
    // With a spacing of 72 these give 144 / 72 = 2 rows and 216 / 72 = 3 columns.
    doc->itsDocState->lotBounds = {0.0f, 0.0f, 144.0f, 216.0f};
    doc->itsDocState->terrainGridSpacing = 72.0f;
    for (const char* missing : {"", "/no/such/terrain.qtf"}) {
        InstallOldTopoLayer();
        InstallOldGrid();
        EXPECT_EQ(ReadTopoGridFile(missing), 0);
        EXPECT_EQ(doc->itsTopoLayer, nullptr);
        EXPECT_EQ(gTopoRowCnt, 2);
        EXPECT_EQ(gTopoColumnCnt, 3);
        EXPECT_EQ(gTopographyGrid[0], 0.0f);
    }
    EXPECT_TRUE(shell.alerts().empty());
    EXPECT_EQ(ReadTopoGridFile(nullptr), 0);
}

TEST_F(TerrainFileTest, OtherVersionsAndDamagedFilesAreRefusedWithTheAlert)
{
    const Bytes good = TerrainFile(9000, 2, 2);
    // Takes its bytes by value, so good stays whole for the next case. The long is written highest
    // byte first, as the file stores it.
    auto withLong = [](Bytes b, size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i)
            b[offset + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
        return b;
    };
    // Version, spacing, lot size, unit and four bounds come to 34 bytes, so rows are at 34,
    // columns at 38 and, after 9 heights of 4 bytes, the object version at 78.
    constexpr size_t kRows = 4 + 4 + 8 + 2 + 16;
    constexpr size_t kColumns = kRows + 4;
    // Adding one to this for the corners no longer fits an int32_t, so a size worked out in 32
    // bits would overflow.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const size_t objectVersionAt = kColumns + 4 + 9 * 4;
    Bytes unreadableObjects = good;
    // The object version is little-endian, so its low byte comes first: 0x2BC0 (11200) becomes
    // 0x2B11.
    unreadableObjects[objectVersionAt] = 0x11;  // 11025: no document version
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"version 9500", withLong(good, 0, 9500)},
        {"version 10800", withLong(good, 0, 10800)},
        {"columns at the limit", withLong(good, kColumns, kMax)},
        {"rows and columns at the limit", withLong(withLong(good, kColumns, kMax), kRows, kMax)},
        {"more heights than bytes", withLong(good, kColumns, 40)},
        {"object section version unknown", unreadableObjects},
        {"object section cut short", Bytes(good.begin(), good.end() - 1)},
        {"only the version", Bytes(good.begin(), good.begin() + 4)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.Clear();
        InstallOldTopoLayer();
        // The file has a spacing of 72 and a right edge of 134, so a half-applied file would show
        // against these values. 72 / 36 gives the 2 x 2 grid expected below.
        doc->itsDocState->lotBounds = {0.0f, 0.0f, 72.0f, 72.0f};
        doc->itsDocState->terrainGridSpacing = 36.0f;
        EXPECT_EQ(Read(c.bytes), 0);
        EXPECT_EQ(doc->itsTopoLayer, nullptr);
        // The lot stays as it was and the grid is made from it.
        EXPECT_EQ(doc->itsDocState->terrainGridSpacing, 36.0f);
        EXPECT_EQ(doc->itsDocState->lotBounds.floatRight, 72.0f);
        EXPECT_EQ(gTopoRowCnt, 2);
        EXPECT_EQ(gTopoColumnCnt, 2);
        ASSERT_EQ(shell.alerts().size(), 1u);
        EXPECT_EQ(shell.alerts()[0].message, kBadTerrain);
        EXPECT_EQ(shell.alerts()[0].informative,
                  "The file '" + path +
                      "' might be damaged or created with a more recent version of Velmor! Terravel");
        EXPECT_EQ(gInDataBuffer.size(), 0u);
    }
}

TEST_F(TerrainFileTest, EveryCutOfAFileFailsCleanly)
{
    const Bytes good = TerrainFile(9000, 1, 2);
    // Starts with the empty file and stops one byte short of the whole one, which is read last to
    // show that the failures left nothing in its way.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(Read(Bytes(good.begin(), good.begin() + length)), 0) << length;
        EXPECT_EQ(doc->itsTopoLayer, nullptr);
    }
    EXPECT_EQ(Read(good), 1);
}

TEST_F(TerrainFileTest, OpeningADocumentReadsTheTerrainItNames)
{
    ASSERT_EQ(Read(TerrainFile(9000, 1, 1)), 1);  // also written to `path`
    std::strcpy(source->itsDocState->terrainFilePath, path.c_str());
    const std::string plan = (files.root() / "plan.qdv").string();
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        // ObjectSection left lines and a wall in source. With them gone the plan file has no
        // objects, so the lines found after reading come from the terrain file.
        DeleteDocumentObjects(source);
        ASSERT_EQ(KeyFileWrite(plan.c_str(), 0), 1);
    }
    // The terrain read first is replaced by the one the document names.
    ASSERT_NE(doc->itsTopoLayer, nullptr);
    // The heights of 9 make sure that the 3.0 checked below comes from this read and not from the
    // first.
    InstallOldGrid();
    ASSERT_EQ(KeyFileRead(plan.c_str()), 1);
    ASSERT_NE(doc->itsTopoLayer, nullptr);
    EXPECT_EQ(CountObjects(doc->itsTopoLayer), 2);
    EXPECT_EQ(gTopoRowCnt, 1);
    EXPECT_EQ(gTopographyGrid[3], 3.0f);

    // A document that names no terrain file leaves none.
    source->itsDocState->terrainFilePath[0] = '\0';
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        ASSERT_EQ(KeyFileWrite(plan.c_str(), 0), 1);
    }
    ASSERT_EQ(KeyFileRead(plan.c_str()), 1);
    EXPECT_EQ(doc->itsTopoLayer, nullptr);
}

}  // namespace
