// Records of the stream turned into plan objects, and the write-back that
// the host reads: streams written here with the import writer, documents
// built in code.

#include "tools/indraft/dxf_records.h"
#include "tools/indraft/import_exchange.h"
#include "tools/indraft/replacements.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/plan/opening_symbols.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/support/engine_fixture.h"
#include "tools/common/cad/velmor_write.h"
#include "tools/common/tool_result.h"

#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Writes records by hand into the global stream, has the tool's reader turn them into plan
// objects, and checks those objects and the exchange files written from them. A test lays down its
// records with Record or Text and then calls Read once, which closes the stream, parses it and
// collects the objects of the current layer. The writer stays open from set-up until then, so all
// records of a test form one stream. The last tests cover the exchange file in both directions and
// the stored import unit.
struct P {
    float x, y, z;
};

// The replacements sit in global slots and the stream in a global buffer. Tear-down therefore
// restores the slots and clears the buffer before the base fixture ends, or later tests would run
// with the tool's versions.
class RecordsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        InstallIndraftReplacements();
        writer.Open("", 1.0);
    }
    void TearDown() override
    {
        Draw3DEllipse.Restore();
        PlugInFileRead.Restore();
        DoWriteObjectsToHub.Restore();
        DoWriteBlackBoxToHub.Restore();
        gOutDataBuffer.clear();
        EngineTest::TearDown();
    }

    // Writes header, points and end word in the order the reader expects. The point count is taken
    // from the list, so a record made here always agrees with its header; tests of false counts
    // write the header themselves.
    void Record(int32_t type, const std::vector<P>& points, int32_t color = 0, float width = 0.0f,
                int32_t filled = 0, int32_t fillPattern = 0, int32_t fillColor = 0)
    {
        VelmorObjectHeader h;
        h.iType = type;
        h.iColor = color;
        h.iFillColor = fillColor;
        h.bFilled = filled;
        h.fWidth = width;
        h.iFillPattern = fillPattern;
        h.iNumPoints = static_cast<int32_t>(points.size());
        writer.WriteObjectHeader(h);
        for (const P& p : points)
            writer.WritePoint(p.x, p.y, p.z);
        writer.WriteInt(kVelmorEndWord);
    }
    // A text record has one point, then height, rotation, string, alignment, one more integer and
    // the end word. The reader takes these by position, so the order must not change.
    void Text(const char* text, float height, float rotation, int32_t alignment = 0)
    {
        VelmorObjectHeader h;
        h.iType = kVelmorText;
        h.iNumPoints = 1;
        writer.WriteObjectHeader(h);
        writer.WritePoint(0, 0, 0);
        writer.WriteFloat(height);
        writer.WriteFloat(rotation);
        writer.WriteString(text, -1);
        writer.WriteInt(alignment);
        writer.WriteInt(0);
        writer.WriteInt(kVelmorEndWord);
    }
    // Closing comes first, because the reader needs a finished stream. It expects success, so a
    // test of a stream that must be refused calls ReadDXFBinaryFile directly.
    std::vector<Objex*> Read()
    {
        writer.Close();
        EXPECT_TRUE(ReadDXFBinaryFile());
        std::vector<Objex*> objects;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            objects.push_back(o);
        return objects;
    }

    DocumentModel* doc = nullptr;
    VelmorWrite writer;
};

// The plan extent of an object's points in x.
std::pair<float, float> XExtent(const Objex* o)
{
    // The start values lie far outside any plan used here, so the first point replaces both. An
    // object without points would return them unchanged, with the low end above the high one.
    float lo = 1e9f, hi = -1e9f;
    for (const Poinz* p = o->firstPoint; p; p = p->next) {
        lo = std::min(lo, p->position.x);
        hi = std::max(hi, p->position.x);
    }
    return {lo, hi};
}

// Walks the linked points instead of trusting the object's stored count, so a chain that is too
// short or too long is noticed.
int PointCount(const Objex* o)
{
    int n = 0;
    for (const Poinz* p = o->firstPoint; p; p = p->next)
        ++n;
    return n;
}

TEST_F(RecordsTest, LinesAndClosedPolylinesBecomeShapesAndPointsNothing)
{
    Record(kVelmorLine, {{0, 0, 0}, {10, 0, 0}});
    Record(kVelmorPoint, {{5, 5, 0}});
    // The last point repeats the first, which marks the outline as closed. The polygon drops the
    // repeat and keeps 3 points, because closing is held in a flag.
    Record(kVelmorPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
    Record(kVelmorPolyline, {{0, 0, 0}, {4, 4, 0}});
    const std::vector<Objex*> objects = Read();
    // Four records give three objects: the point record is read past and leaves nothing, and what
    // follows it is still read correctly.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->type, kDetailShapeObj);
    EXPECT_EQ(objects[0]->subtype, kDetailShapeLine);
    EXPECT_EQ(objects[0]->optionValue, 1);
    EXPECT_EQ(objects[0]->optionFlags & 1, 1);
    EXPECT_EQ(objects[1]->subtype, kDetailShapePolygon);
    EXPECT_EQ(objects[1]->closed, 1);
    EXPECT_EQ(PointCount(objects[1]), 3);
    EXPECT_EQ(objects[1]->optionValue, 0);
    // A polyline of two points is a line.
    EXPECT_EQ(objects[2]->subtype, kDetailShapeLine);
    EXPECT_EQ(objects[2]->optionValue, 1);
    for (Objex* o : objects)
        EXPECT_FALSE(IsObjectSelected(o));
}

TEST_F(RecordsTest, TheRecordHeaderGivesColoursWidthAndFill)
{
    // Red is the low byte, and each byte is widened to 16 bits by 257: 0xFF gives 65535, 0x80
    // gives 128 * 257 = 32896.
    Record(kVelmorLine, {{0, 0, 0}, {1, 0, 0}}, 0x0080FF, 0.5f);
    Record(kVelmorLine, {{0, 0, 0}, {1, 0, 0}}, 0, 1.0f);
    // The outline is open, with three different points, but a filled record is closed all the
    // same. Pattern 1 in the record becomes 2 in the object.
    Record(kVelmorPolyline, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 0.0f, 1, 1, 0x010203);
    const std::vector<Objex*> objects = Read();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->penColor.red, 65535);
    EXPECT_EQ(objects[0]->penColor.green, 32896);
    EXPECT_EQ(objects[0]->penColor.blue, 0);
    // A width of 0.5 is replaced by -1, while 1.0 in the next record is kept as it is.
    EXPECT_EQ(objects[0]->penWidth, -1.0f);
    EXPECT_EQ(objects[1]->penWidth, 1.0f);
    EXPECT_EQ(objects[2]->closed, 1);
    EXPECT_EQ(objects[2]->fillPattern, 2);
    EXPECT_EQ(objects[2]->fillColor.red, 3 * 257);
    EXPECT_EQ(objects[2]->fillColor.blue, 1 * 257);
}

TEST_F(RecordsTest, CirclesBecomeOvalsAndArcsCurvesOfTheirSweep)
{
    Record(kVelmorCircle, {{-10, 10, 0}, {10, -10, 0}});
    struct Case {
        float start, sweep;
        int points;
    };
    // A sweep of 270 is three quarter turns and takes 4 points, one more than its pieces. A sweep
    // of 0 still gives 2, so the arc keeps a start and an end.
    const Case arcs[] = {{30, 60, 2}, {0, 270, 4}, {10, 0, 2}};
    for (const Case& c : arcs)
        Record(kVelmorArc, {{-10, 10, 0}, {10, -10, 0}, {c.start, c.sweep, 0}});
    const std::vector<Objex*> objects = Read();
    ASSERT_EQ(objects.size(), 4u);
    const Objex* oval = objects[0];
    EXPECT_EQ(oval->subtype, kDetailShapeOval);
    EXPECT_EQ(oval->closed, 1);
    EXPECT_EQ(PointCount(oval), 4);
    EXPECT_EQ(oval->penWidth, -1.0f);
    EXPECT_NEAR(XExtent(oval).first, -10, 0.01);
    EXPECT_NEAR(XExtent(oval).second, 10, 0.01);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[std::size_t(i) + 1]->subtype, kDetailShapeArc);
        EXPECT_EQ(PointCount(objects[std::size_t(i) + 1]), arcs[i].points) << arcs[i].sweep;
    }
}

// Follows the identifier counters through curves that replace their record's object and records
// that leave nothing. With counters at 100 and 200, a circle record draws object 100 and points
// 200 and 201; the curve is object 101 and begins at point 202. If the curve has 4 points, the
// line after it is object 102 and begins at point 206.
TEST_F(RecordsTest, CirclesAndArcsDrawTheIdentifiersOfTheRecordsObjectAndItsPoints)
{
    // Each record read is an object with a point per point read, which a
    // circle's or arc's curve then replaces: the numbers they drew stay drawn.
    struct Case {
        int32_t type;
        std::vector<P> points;
        bool curve;
    };
    const std::vector<Case> cases = {
        {kVelmorCircle, {{-10, 10, 0}, {10, -10, 0}}, true},
        {kVelmorArc, {{-10, 10, 0}, {10, -10, 0}, {30, 60, 0}}, true},
        {kVelmorCircle, {{-10, 10, 0}, {10, -10, 0}, {4, 4, 0}}, true},  // a point more
        {kVelmorArc, {{-10, 10, 0}, {10, -10, 0}}, false},              // no angles
        {kVelmorCircle, {{-10, 10, 0}}, false},
        {kVelmorCircle, {{3, 3, 0}, {3, 3, 0}}, false},  // no box
    };
    for (const Case& c : cases) {
        Record(c.type, c.points);
        // The line after each case shows where the counters stand, even when the case itself left
        // no object to look at.
        Record(kVelmorLine, {{0, 0, 0}, {1, 0, 0}});
    }
    // The counters are read before Read, since reading the stream advances them.
    const uint32_t firstObject = doc->itsDocState->nextObjectID;
    const uint32_t firstPoint = doc->itsDocState->nextPointID;
    const std::vector<Objex*> objects = Read();
    uint32_t object = firstObject, point = firstPoint;
    std::size_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(at);
        object += 1;
        point += uint32_t(c.points.size());
        if (c.curve) {
            ASSERT_LT(at, objects.size());
            const Objex* curve = objects[at++];
            EXPECT_EQ(curve->objectID, object);
            EXPECT_EQ(curve->firstPoint->pointID, point);
            object += 1;
            // The curve's own stored count is used, so the test does not depend on how many points
            // a circle or arc takes.
            point += uint32_t(curve->pointCount);
        }
        ASSERT_LT(at, objects.size());
        const Objex* line = objects[at++];
        EXPECT_EQ(line->subtype, kDetailShapeLine);
        EXPECT_EQ(line->objectID, object);
        EXPECT_EQ(line->firstPoint->pointID, point);
        object += 1;
        point += 2;
    }
    // An object left over here would mean that one of the refused records produced something after
    // all.
    EXPECT_EQ(at, objects.size());
}

TEST_F(RecordsTest, TextsTakeTheirHeightRotationAndAlignment)
{
    Text("Caf\xC3\xA9", 1.5f, 0.0f);
    Text("North", 12.0f, 45.0f);
    Text("Mid", 12.0f, 0.0f, 2);
    const std::vector<Objex*> objects = Read();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->type, kStandardTextObj);
    // The height of 1.5 comes back as 2.0, while the string next to it goes from two UTF-8 bytes
    // for the accented letter to the single byte 0x8E, as in Mac Roman.
    EXPECT_EQ(objects[0]->param3, 2.0f);
    // In the plan's 8-bit text.
    EXPECT_STREQ(static_cast<const char*>(objects[0]->typeData), "Caf\x8E");
    EXPECT_EQ(PointCount(objects[0]), 4);
    // A rotation turns the record into the other text type, which keeps the angle in degrees in
    // param1. The text without rotation stays a standard one.
    EXPECT_EQ(objects[1]->type, kDynamicTextObj);
    EXPECT_EQ(objects[1]->param1, 45.0f);
    // Centred: the frame moves left by the measured width.
    // Left aligned, the frame starts at the insertion point; centred, half its
    // width (the measured width) before it.
    const float width = objects[2]->param2;
    // Measuring against the first text rather than a fixed x cancels the shift that centring gives
    // the whole import.
    EXPECT_NEAR(XExtent(objects[2]).first - XExtent(objects[0]).first, -width, 0.01f);
}

TEST_F(RecordsTest, TheImportIsCentredOnThePlanExtents)
{
    doc->itsDocState->lotBounds = FloatRect{-100, -100, 300, 300};
    Record(kVelmorLine, {{1000, 0, 0}, {1010, 0, 0}});
    const std::vector<Objex*> objects = Read();
    ASSERT_EQ(objects.size(), 1u);
    // The extents run from -100 to 300, so their middle is 100. The line's middle at 1005 has to
    // move by -905, which puts it at 95 to 105.
    EXPECT_NEAR((XExtent(objects[0]).first + XExtent(objects[0]).second) / 2, 100, 0.01);
}

TEST_F(RecordsTest, RecordsThatClaimMoreThanTheStreamHoldsYieldNothing)
{
    Record(kVelmorLine, {{0, 0, 0}, {1, 0, 0}});
    VelmorObjectHeader h;
    h.iType = kVelmorPolyline;
    // The header claims 268,435,456 points and one follows. The reader has to measure the claim
    // against the bytes that are left before it relies on it.
    h.iNumPoints = 1 << 28;
    writer.WriteObjectHeader(h);
    writer.WritePoint(0, 0, 0);
    const std::vector<Objex*> objects = Read();
    // Only the false record is lost; the line read before it stays.
    EXPECT_EQ(objects.size(), 1u);

    // A text whose length runs past the end.
    BeginStreamWrite();
    writer.Open("", 1.0);
    h.iType = kVelmorText;
    h.iNumPoints = 1;
    writer.WriteObjectHeader(h);
    writer.WritePoint(0, 0, 0);
    writer.WriteFloat(10);
    writer.WriteFloat(0);
    // This integer stands where the string's length belongs and claims 1,073,741,824 bytes, with
    // none behind it.
    writer.WriteInt(1 << 30);
    writer.Close();
    EXPECT_TRUE(ReadDXFBinaryFile());
    EXPECT_EQ(doc->itsCurLayer->firstObject->next, nullptr);
    // Reading uses up the buffer even when the last record was cut short, so a later read cannot
    // meet these bytes again.
    EXPECT_TRUE(gOutDataBuffer.empty());
}

TEST_F(RecordsTest, AStreamWithoutRecordsReadsAsNothing)
{
    writer.Close();
    EXPECT_FALSE(ReadDXFBinaryFile());
    // Two bytes are less than one 32-bit word, so the reader has to check the size before it reads
    // a count.
    gOutDataBuffer = {1, 0};
    EXPECT_FALSE(ReadDXFBinaryFile());
}

TEST_F(RecordsTest, TheWriteBackHandsTheHostTheImportOnItsFloorAndAnEmptyBlock)
{
    Record(kVelmorLine, {{0, 0, 0}, {10, 0, 0}});
    Record(kVelmorPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    ASSERT_EQ(Read().size(), 2u);
    // The write-back puts this version into its second word, so it is given a value of its own
    // that can be found again at offset 4.
    gPlugInputVersion = 12000;
    cadkit_test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "data.azf";
    ASSERT_TRUE(FileWriteToHub(file.c_str(), kIndraftAuxletID));

    std::vector<uint8_t> bytes;
    {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // An int and not a char, so that a byte of 0xFF differs from the end of the file.
        int c;
        while ((c = std::fgetc(in)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(in);
    }
    // Copying the bytes avoids a misaligned read, since the offsets used below are not all
    // multiples of 4.
    auto u32 = [&](std::size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](std::size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(u32(0), 105u);
    EXPECT_EQ(u32(4), 12000u);
    EXPECT_EQ(u16(10), kExTagLayerName);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[16]), u32(12)), "First Floor");
    // The empty data block ends the file.
    const std::size_t n = bytes.size();
    // Counted from the end: end tag at n - 10, block tag at n - 8, a length of 0 in four bytes at
    // n - 6, block end tag at n - 2.
    EXPECT_EQ(u16(n - 8), kExTagBlock);
    EXPECT_EQ(u32(n - 6), 0u);
    EXPECT_EQ(u16(n - 2), kExTagBlockEnd);
    EXPECT_EQ(u16(n - 10), kExTagEnd);

    // Every layer's name tag, in the document's order.
    std::vector<std::string> names;
    for (const Layer* layer = doc->itsLayers; layer; layer = layer->next)
        names.emplace_back(layer->name);
    std::size_t found = 0;
    // Scans byte by byte instead of parsing the file. A match needs tag, length and text together,
    // with the text 6 bytes after the tag. Looking only for the next expected name makes a wrong
    // order fail as well as a missing layer.
    for (std::size_t at = 10; at + 6 <= n && found < names.size(); ++at) {
        if (u16(at) == kExTagLayerName && u32(at + 2) == names[found].size() &&
            std::string(reinterpret_cast<const char*>(&bytes[at + 6]), names[found].size()) == names[found])
            ++found;
    }
    EXPECT_EQ(found, names.size());
    EXPECT_GE(names.size(), 3u);

    // The host reads both objects back onto its first floor.
    DocumentModel* host = NewDocument();
    ASSERT_TRUE(PlugOutFileRead(file.c_str()));
    int count = 0;
    for (const Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next)
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gCurDocument, host);
}

TEST_F(RecordsTest, TheExchangeReaderKeepsTheLayersDropsTheObjectsAndShowsTheDetailPlan)
{
    // This object goes into the file only so that the reader has something to drop.
    Objex* wall = CreateObject(kDetailShapeObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                               nullptr, nullptr, doc->itsCurLayer, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, wall), wall);
    AppendPointToObject(CreatePointAt(10, 0, 0, wall), wall);
    AppendObjectToLayer(wall, doc->itsCurLayer);
    cadkit_test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "data.azf";
    ASSERT_TRUE(PlugInFileWrite(file.c_str(), kIndraftAuxletID, 11000, 11000));

    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(file.c_str(), kIndraftAuxletID));
    EXPECT_EQ(gPlugInputVersion, 11000);
    int layers = 0;
    for (const Layer* layer = tool->itsLayers; layer; layer = layer->next, ++layers)
        EXPECT_EQ(layer->firstObject, nullptr) << layer->name;
    EXPECT_GE(layers, 3);
    EXPECT_NE(tool->itsCurLayer, nullptr);
    // The same bit, 256, must be set in all three: the plan is visible, included in the detail
    // mask and current.
    EXPECT_TRUE(tool->itsDocState->visiblePlans & 256);
    EXPECT_TRUE(tool->itsDocState->detailPlanMask & 256);
    EXPECT_TRUE(tool->itsDocState->currentPlan & 256);
}

TEST_F(RecordsTest, TheUnitMenuTagsGiveTheirScales)
{
    QStandardPaths::setTestModeEnabled(true);
    // The key is removed before and after, so the test starts without a stored unit and leaves
    // none behind.
    QSettings().remove(DXFImportScaleKey);
    EXPECT_EQ(StoredImportUnitTag(), 0);
    // Tags outside the menu, such as 9 and -1, read back as 0, the same as when nothing is stored.
    for (const auto& [stored, read] : {std::pair{3, 3}, std::pair{9, 0}, std::pair{-1, 0}, std::pair{6, 6}}) {
        StoreImportUnitTag(stored);
        EXPECT_EQ(StoredImportUnitTag(), read) << stored;
    }
    QSettings().remove(DXFImportScaleKey);
    EXPECT_EQ(DXFScaleForUnitTag(0), 2.0f);
    EXPECT_EQ(DXFScaleForUnitTag(6), 78.74f);
    // Comparing as doubles shows that the scale is the float nearest to 0.07874, not the double,
    // which differs slightly and would shift coordinates.
    EXPECT_EQ(static_cast<double>(*DXFScaleForUnitTag(3)), static_cast<double>(0.07874f));
    // An unknown tag gives no scale at all, so the caller has to check the result before using it.
    EXPECT_FALSE(DXFScaleForUnitTag(7));
    EXPECT_FALSE(DXFScaleForUnitTag(-1));
}

}  // namespace
