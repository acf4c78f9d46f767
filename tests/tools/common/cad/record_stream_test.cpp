/*
 * Checks the binary record stream that carries a plan to CAD: export calls and a writer class fill
 * gOutDataBuffer, and a reader turns those bytes into drawing entities. A record is a start word,
 * nine header words, three floats for each point, extra fields for text, and an end word. The
 * current object, the point list and the buffer are globals, so the fixtures reset them around
 * their tests. Reader tests assemble records through small helpers, which lets them feed in broken
 * ones too.
 */
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"
#include "tools/common/cad/velmor_read.h"
#include "tools/common/cad/velmor_write.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/services.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class RecordStreamTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NewDocument();
        BeginStreamWrite();
        ClearDXFObjectList();
    }
    void TearDown() override
    {
        // The global must let go of the object before DeleteObj frees it.
        gCurrentDXFXObject = nullptr;
        if (object_)
            DeleteObj(object_);
        ClearDXFObjectList();
        gOutDataBuffer.clear();
        EngineTest::TearDown();
    }

    // Makes the object whose pen, fill and line style the export calls read. object_ remembers
    // just the latest one for TearDown, so a test that needs a second must delete the first
    // itself.
    Objex* Current(int16_t type, RGBColor pen, RGBColor fill, int16_t penStyle, float penWidth = 1.0f,
                   int16_t fillPattern = 0)
    {
        object_ = CreateObject(type, 0, 1, fill, pen, penWidth, penStyle, fillPattern, FloatRect{}, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
        gCurrentDXFXObject = object_;
        return object_;
    }

    // Reads the word at byte index * 4, so it suits the part of a stream before any text, whose
    // length need not be a multiple of four. The index must lie inside the buffer; nothing here
    // checks it.
    static uint32_t WordAt(std::size_t index)
    {
        uint32_t w = 0;
        std::memcpy(&w, gOutDataBuffer.data() + index * 4, 4);
        return w;
    }
    static float FloatAt(std::size_t index) { return std::bit_cast<float>(WordAt(index)); }

    Objex* object_ = nullptr;
};

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};

TEST_F(RecordStreamTest, LineRecordIsSeventeenExactWords)
{
    // Half a plan unit of pen is one stream unit.
    Current(kClosedPolygonObj, kBlack, kWhite, 6, 0.5f);
    ExportASDXFLine(10, 20, 30, 40);
    ASSERT_EQ(gOutDataBuffer.size(), 68u);
    const uint32_t expectInts[] = {1000, 100, 1, 0, 0x00FFFFFF, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(WordAt(i), expectInts[i]) << "word " << i;
    // Word 4 occupies bytes 16 to 19. Looking at single bytes pins the order as low byte first,
    // which WordAt cannot show because it reads in the machine's own order.
    EXPECT_EQ(gOutDataBuffer[16], 0xFF);
    EXPECT_EQ(gOutDataBuffer[19], 0x00);
    EXPECT_FLOAT_EQ(FloatAt(6), 1.0f);
    EXPECT_EQ(WordAt(7), 0u);
    EXPECT_EQ(WordAt(8), 0u);
    EXPECT_EQ(WordAt(9), 2u);
    // y changes sign on export, so 20 goes out as -20.
    const float points[] = {10, -20, 0, 30, -40, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(FloatAt(10 + i), points[i]) << "coordinate " << i;
    EXPECT_EQ(WordAt(16), 1001u);
}

TEST_F(RecordStreamTest, WritersNeedACurrentObject)
{
    gCurrentDXFXObject = nullptr;
    ExportASDXFLine(0, 0, 1, 1);
    ExportASDXFDimLine(0, 0, 1, 1);
    ExportASDXF2PointPolyLine(0, 0, 1, 1);
    ExportASDXFOval(0, 0, 1, 1);
    EXPECT_TRUE(gOutDataBuffer.empty());
}

TEST_F(RecordStreamTest, ColourWordsAndLinetypeCodes)
{
    // Each 16-bit channel is divided by 257 and truncated, with red in the lowest byte: 65535
    // gives 255 and 32896 gives 128. The next case tells this from a shift by eight bits: 256
    // becomes 0 where a shift would give 1.
    EXPECT_EQ(VelmorColorWord({65535, 32896, 0}), 0x000080FF);
    EXPECT_EQ(VelmorColorWord({256, 257, 0}), 0x00000100);
    struct Case {
        int16_t penStyle;
        int32_t code;
        int16_t back;
    };
    // Styles 11, 6 and 15 all export as code 0, so the way back cannot tell them apart and settles
    // on 6. The other seven survive the round trip.
    const Case cases[] = {{11, 0, 6}, {6, 0, 6}, {15, 0, 6}, {9, 1, 9}, {13, 2, 13}, {14, 3, 14},
                          {8, 4, 8},  {10, 5, 10}, {12, 6, 12}, {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(VelmorLineTypeForPenStyle(c.penStyle), c.code) << c.penStyle;
        EXPECT_EQ(PenStyleForVelmorLineType(c.code), c.back) << c.code;
    }
    EXPECT_EQ(PenStyleForVelmorLineType(kVelmorFenceLine), 6);
}

TEST_F(RecordStreamTest, WidthsAndCodesByObjectType)
{
    // Pen style 8 maps to code 4 and the pen is 3 wide, so two zeros below show that the object
    // type overrides both.
    Current(kFenceObj, kBlack, kWhite, 8, 3.0f);
    ExportASDXFLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(FloatAt(6), 0.0f);
    EXPECT_EQ(WordAt(7), 0u) << "a fence line is continuous";
    gOutDataBuffer.clear();
    // The same fence written as a polyline gets linetype 9 instead of 0, so the code depends on
    // the record type as well as the object.
    ExportASDXF2PointPolyLine(0, 0, 1, 1);
    EXPECT_EQ(WordAt(1), 200u);
    EXPECT_EQ(WordAt(3), 0u) << "no colour";
    EXPECT_FLOAT_EQ(FloatAt(6), 0.0f);
    EXPECT_EQ(WordAt(7), 9u);

    gOutDataBuffer.clear();
    // Current would overwrite object_ and the fence would never be deleted, so it goes first.
    DeleteObj(object_);
    Current(kFloorObj, kBlack, kWhite, 8, 3.0f);
    ExportASDXFLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(FloatAt(6), 0.0f);
    EXPECT_EQ(WordAt(7), 4u);
}

TEST_F(RecordStreamTest, OvalWritesPatternTwoAsOne)
{
    // Pattern 2 goes in and 1 must come out in word 8. The width stays 2.5, while the line record
    // turned a pen of 0.5 into 1.0.
    Objex* oval = Current(kClosedPolygonObj, kBlack, kWhite, 6, 2.5f, 2);
    oval->closed = 1;
    ExportASDXFOval(0, 0, 20, 20);
    EXPECT_EQ(WordAt(1), 300u);
    EXPECT_EQ(WordAt(5), 1u);
    EXPECT_FLOAT_EQ(FloatAt(6), 2.5f);
    EXPECT_EQ(WordAt(8), 1u);
}

TEST_F(RecordStreamTest, CollectedPointsMakeOneRecord)
{
    // With collection on but no points stored, the call must write nothing and leave the flag set,
    // so that segments added afterwards are still collected.
    gStoreDXFLine = 1;
    ExportASDXFObject(kVelmorPolyline, 0, 0, 0, 0.0f, 6, 0);
    EXPECT_EQ(gOutDataBuffer.size(), 0u);
    EXPECT_EQ(gStoreDXFLine, 1) << "nothing written, collection goes on";
    AddPointstoDXFObjectList(0, 0, 10, 0);  // the first segment gives both points
    // The second segment adds just its end point, since its start repeats the last one: 2 + 1
    // gives 3.
    AddPointstoDXFObjectList(10, 0, 10, 10);
    ASSERT_EQ(gTotalDXFPoints, 3);
    EXPECT_EQ(gDXFPtList[1].floatH, 10.0f);
    ExportASDXFObject(kVelmorPolyline, 5, 6, 1, 2.0f, 7, 0);
    EXPECT_EQ(gTotalDXFPoints, 0);
    EXPECT_EQ(gStoreDXFLine, 0);
    ASSERT_EQ(gOutDataBuffer.size(), (1 + 9 + 9 + 1) * 4u);
    EXPECT_EQ(WordAt(3), 5u);
    EXPECT_EQ(WordAt(5), 1u);
    EXPECT_EQ(WordAt(7), 7u);
    EXPECT_EQ(WordAt(9), 3u);
    // Points start at word 10 with three words each, so word 17 is the y of the third point: 10 in
    // the list, -10 in the stream.
    EXPECT_FLOAT_EQ(FloatAt(17), -10.0f);
}

TEST_F(RecordStreamTest, TextRecords)
{
    const int32_t height = -24;
    ExportASDXFTextObject("", 0, 0, 0, &height);
    ExportASDXFTextObject(nullptr, 0, 0, 0, &height);
    ExportASDXFTextObject("A", 0, 0, 0, nullptr);
    EXPECT_TRUE(gOutDataBuffer.empty());
    ExportASDXFTextObject("A", 3, 4, 90, &height);
    // Sixteen words up to and including the text length, 2 text bytes, then two alignment words
    // and the end word: 64 + 2 + 12 = 78 bytes. The single letter is padded with a space, and the
    // length word counts the padding.
    ASSERT_EQ(gOutDataBuffer.size(), (1 + 9 + 3 + 3) * 4u + 2 + 3 * 4u);
    EXPECT_FLOAT_EQ(FloatAt(11), 4.0f) << "y as passed";
    EXPECT_FLOAT_EQ(FloatAt(13), 24.0f);
    EXPECT_FLOAT_EQ(FloatAt(14), 90.0f);
    EXPECT_EQ(WordAt(15), 2u);
    EXPECT_EQ(gOutDataBuffer[64], 'A');
    EXPECT_EQ(gOutDataBuffer[65], ' ');
}

// ---- the export reader ----

class VelmorReadTest : public RecordStreamTest {
protected:
    void SetUp() override
    {
        RecordStreamTest::SetUp();
        database_ = cadkit::HostAppServices().createDatabase();
    }
    // The reader divides lengths by the scale, so 20 in the stream becomes 10 at the default of 2.
    bool Read(double scale = 2.0) { return VelmorRead().Read(*database_, scale); }
    std::vector<cadkit::Entity*> Entities() const
    {
        std::vector<cadkit::Entity*> found;
        for (cadkit::ObjectId id : database_->modelSpace().entityIds())
            found.push_back(id.safeOpenObject<cadkit::Entity>());
        return found;
    }
    // Writes one record from its parts. A numPoints of zero or more replaces the true count, which
    // lets a test claim points that are not there. A text record is left without its end word,
    // because Text adds more fields after the point.
    static void Record(int32_t type, std::vector<std::array<float, 3>> points, int32_t lineStyle = 0,
                       int32_t numPoints = -1)
    {
        VelmorObjectHeader header;
        header.iType = type;
        header.iLayer = 1;
        header.iLineStyle = lineStyle;
        header.iNumPoints = numPoints >= 0 ? numPoints : static_cast<int32_t>(points.size());
        WriteVelmorHeader(header);
        for (auto& p : points)
            WriteVelmorPoint(p[0], p[1], p[2]);
        if (type != kVelmorText)
            WriteStdLong(kVelmorEndWord);
    }
    // length is written as given while the bytes follow from the string itself, so the two can
    // disagree on purpose.
    static void Text(const char* bytes, int32_t length, float height = 24, int32_t h = 0, int32_t v = 0)
    {
        Record(kVelmorText, {{0, 0, 0}});
        WriteStdFloat(height);
        WriteStdFloat(0);
        WriteStdLong(length);
        WriteSome(bytes, std::strlen(bytes));
        WriteStdLong(h);
        WriteStdLong(v);
        WriteStdLong(kVelmorEndWord);
    }

    std::unique_ptr<cadkit::Database> database_;
};

TEST_F(VelmorReadTest, EmptyPlanIsTwentyBytesAndAddsNothing)
{
    ExportASDXFHeader();
    ExportASDXFFooter();
    ASSERT_EQ(gOutDataBuffer.size(), 20u);
    EXPECT_EQ(WordAt(3), 9u);
    EXPECT_TRUE(Read(2.0));
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(database_->getLUNITS(), 4);
    // The linetype scale is 24 divided by the read scale: 24 / 2 = 12, and about 0.3048 for 78.74
    // below.
    EXPECT_DOUBLE_EQ(database_->getLTSCALE(), 12.0);
    EXPECT_TRUE(database_->table(cadkit::TableKind::Layer).getAt("Velmor Layer 1").isNull());

    // The same buffer is read again, so the first read must have left it intact.
    EXPECT_TRUE(Read(78.74));
    EXPECT_EQ(database_->getLUNITS(), 5);
    EXPECT_DOUBLE_EQ(database_->getLTSCALE(), 24.0 / 78.74);
}

TEST_F(VelmorReadTest, EmptyOrShortBuffersFail)
{
    EXPECT_FALSE(Read());
    ExportASDXFHeader();
    EXPECT_FALSE(Read()) << "no end mark";
}

TEST_F(VelmorReadTest, CountedRecordsNeedTheEndMarkAfterThem)
{
    // The first header word counts the records, here 2. After the second one the reader must meet
    // the end mark; a start word in its place makes the read fail, yet both lines are already in
    // the drawing and stay there.
    for (const bool withMark : {true, false}) {
        gOutDataBuffer.clear();
        database_ = cadkit::HostAppServices().createDatabase();
        for (int32_t w : {2, 1, 0, 0})
            WriteStdLong(w);
        Record(kVelmorLine, {{0, 0, 0}, {4, 4, 0}});
        Record(kVelmorLine, {{0, 0, 0}, {4, 8, 0}});
        WriteStdLong(withMark ? kVelmorEndMark : kVelmorStartWord);
        EXPECT_EQ(Read(), withMark);
        EXPECT_EQ(Entities().size(), 2u);
    }
}

TEST_F(VelmorReadTest, BadRecordStopsTheReadAndKeepsWhatCameBefore)
{
    struct Case {
        const char* what;
        void (*write)();
    };
    // Each broken record sits between two good lines, so exactly one entity shows that the reader
    // kept the first and did not search on for the next start word. A count of 1 << 30 at 12 bytes
    // a point comes to 3 * 2^32 bytes, which would wrap to 0 in 32-bit arithmetic and seem to fit.
    const Case cases[] = {
        {"line of three points", [] { Record(kVelmorLine, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}); }},
        {"unknown type", [] { Record(900, {{0, 0, 0}}); }},
        {"wrong start word", [] { WriteStdLong(999); }},
        {"polyline counting more points than are left", [] { Record(kVelmorPolyline, {{0, 0, 0}}, 0, 1 << 30); }},
        {"text longer than the buffer", [] { Text("abc", 4000); }},
        {"negative text length", [] { Text("abc", -3); }},
    };
    for (const Case& c : cases) {
        gOutDataBuffer.clear();
        database_ = cadkit::HostAppServices().createDatabase();
        ExportASDXFHeader();
        Record(kVelmorLine, {{0, 0, 0}, {4, 4, 0}});
        c.write();
        Record(kVelmorLine, {{0, 0, 0}, {8, 8, 0}});
        ExportASDXFFooter();
        EXPECT_FALSE(Read()) << c.what;
        EXPECT_EQ(Entities().size(), 1u) << c.what;
    }
}

TEST_F(VelmorReadTest, RecordsBecomeEntities)
{
    ExportASDXFHeader();
    // At scale 2 the box from (0, 0) to (20, -20) shrinks to 10 by 10, giving centre (5, -5) and
    // radius 5.
    Record(kVelmorCircle, {{0, 0, 0}, {20, -20, 0}});
    // The third point of an arc is not a place: x is the start angle and y the sweep, both in
    // degrees, so the scale must not touch them.
    Record(kVelmorArc, {{0, 0, 0}, {20, -20, 0}, {90, 180, 0}});
    Text("Hello", 5, 24, 2, 2);  // 5 bytes: every later word is off its alignment
    Record(kVelmorSolid, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    Record(kVelmorPolyline, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 4);
    Record(kVelmorLine, {{0, 0, 0}, {2, 2, 0}}, 4);
    Record(kVelmorPoint, {{6, 8, 0}});
    ExportASDXFFooter();
    ASSERT_TRUE(Read(2.0));
    const auto entities = Entities();
    ASSERT_EQ(entities.size(), 7u);

    auto* circle = dynamic_cast<cadkit::Circle*>(entities[0]);
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->center.x, 5.0);
    EXPECT_DOUBLE_EQ(circle->center.y, -5.0);
    EXPECT_DOUBLE_EQ(circle->radius, 5.0);

    // start + sweep: 90 + 180 degrees ends at three quarter turns.
    auto* arc = dynamic_cast<cadkit::Arc*>(entities[1]);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->startAngle, M_PI / 2, 1e-9);
    EXPECT_NEAR(arc->endAngle, 3 * M_PI / 2, 1e-9);

    auto* text = dynamic_cast<cadkit::Text*>(entities[2]);
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->height, 12.0);
    EXPECT_EQ(text->textString, "Hello");
    EXPECT_EQ(text->horizontalMode, cadkit::TextHorzMode::Center);
    EXPECT_EQ(text->verticalMode, cadkit::TextVertMode::Middle);

    auto* solid = dynamic_cast<cadkit::Solid*>(entities[3]);
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->points[3].isEqualTo(solid->points[2]));

    auto* polyline = dynamic_cast<cadkit::Polyline*>(entities[4]);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->numVerts(), 3u);
    EXPECT_TRUE(entities[5]->linetypeId() == polyline->linetypeId());
    EXPECT_TRUE(dynamic_cast<cadkit::Point*>(entities[6]));

    const cadkit::SymbolTable& linetypes = database_->table(cadkit::TableKind::Linetype);
    // Two records used style 4 and must share one linetype. Counting the names finds a duplicate
    // that getAt, which returns a single id, would hide.
    int phantoms = 0;
    for (cadkit::ObjectId id : linetypes.recordIds())
        phantoms += id.safeOpenObject<cadkit::SymbolTableRecord>()->getName() == "PHANTOM";
    EXPECT_EQ(phantoms, 1);
    auto* phantom = linetypes.getAt("PHANTOM").safeOpenObject<cadkit::LinetypeTableRecord>();
    EXPECT_EQ(phantom->numDashes(), 6);
    EXPECT_DOUBLE_EQ(phantom->patternLength, 2.5);
    EXPECT_TRUE(entities[0]->linetypeId() == linetypes.getAt("Continuous"));
    EXPECT_TRUE(entities[0]->layerId() == database_->table(cadkit::TableKind::Layer).getAt("Velmor Layer 1"));
}

TEST_F(VelmorReadTest, ColourIndexOfThePenColour)
{
    ExportASDXFHeader();
    VelmorObjectHeader header;
    header.iType = kVelmorPoint;
    header.iColor = VelmorColorWord({65535, 0, 0});
    header.iNumPoints = 1;
    WriteVelmorHeader(header);
    WriteVelmorPoint(0, 0, 0);
    WriteStdLong(kVelmorEndWord);
    ExportASDXFFooter();
    ASSERT_TRUE(Read());
    EXPECT_EQ(Entities().at(0)->colorIndex(), 1);
}

}  // namespace

namespace {

TEST(VelmorWriteTest, ClosedStreamCountsItsRecords)
{
    VelmorWrite writer;
    EXPECT_FALSE(writer.WriteInt(1)) << "not open";
    ASSERT_TRUE(writer.Open(nullptr, 2.0));
    VelmorObjectHeader header;
    header.iType = kVelmorText;
    header.iNumPoints = 1;
    writer.WriteObjectHeader(header);
    writer.WritePoint(1.5, 2, 0);
    writer.WriteFloat(12);
    writer.WriteFloat(0);
    writer.WriteString("Hello", -1);
    writer.WriteInt(0);
    writer.WriteInt(0);
    writer.WriteInt(kVelmorEndWord);
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(writer.WriteInt(1)) << "closed";
    uint32_t count = 0;
    std::memcpy(&count, gOutDataBuffer.data(), 4);
    EXPECT_EQ(count, 1u);
    float x = 0;
    // Four stream header words, the start word and nine record header words come first, so word 14
    // is x: 1.5 times the scale of 2.
    std::memcpy(&x, gOutDataBuffer.data() + 4 * 14, 4);
    EXPECT_FLOAT_EQ(x, 3.0f);
    // 4 header words, 19 record words, 5 text bytes, the end mark.
    EXPECT_EQ(gOutDataBuffer.size(), (4 + 19 + 1) * 4u + 5);
    uint32_t mark = 0;
    std::memcpy(&mark, gOutDataBuffer.data() + gOutDataBuffer.size() - 4, 4);
    EXPECT_EQ(mark, 10000u);
    // No fixture clears the global buffer here, so these bytes would otherwise outlive the test.
    gOutDataBuffer.clear();
}


TEST(VelmorWriteTest, AWholeRecordIsTheBytesOfItsPiecesWrittenOneByOne)
{
    struct Point {
        double x, y, z;
    };
    // The values probe the narrowing to float: 0.1 is inexact, 1e-40 * 24 = 2.4e-39 lies below the
    // smallest normal float, and the sign of -0.0 shows only in the bits, which a byte comparison
    // sees.
    const std::vector<std::vector<Point>> cases = {
        {},
        {{1.5, -2.25, 0}},
        {{0.1, 0.2, 0.3}, {-1e30, 7, 1e-40}, {123456.789, -0.0, 4}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        VelmorObjectHeader header;
        header.iType = kVelmorPolyline;
        header.iLayer = 3;
        header.iColor = 0x00112233;
        header.iFillColor = -7;
        header.bFilled = 1;
        header.fWidth = 0.375f;
        header.iLineStyle = 7;
        header.iFillPattern = 2;
        header.iNumPoints = static_cast<int32_t>(cases[k].size());
        // Each run opens its own writer, then copies and clears the global buffer, so the result
        // does not depend on which argument of EXPECT_EQ is evaluated first.
        const auto write = [&](bool whole) {
            VelmorWrite writer;
            writer.Open(nullptr, 24.0);
            if (whole) {
                EXPECT_TRUE(writer.WriteRecord(header, cases[k].data(), cases[k].size()));
            } else {
                writer.WriteObjectHeader(header);
                for (const Point& p : cases[k])
                    writer.WritePoint(p.x, p.y, p.z);
                writer.WriteInt(kVelmorEndWord);
            }
            writer.Close();
            std::vector<uint8_t> bytes = gOutDataBuffer;
            gOutDataBuffer.clear();
            return bytes;
        };
        EXPECT_EQ(write(true), write(false));
    }
    VelmorWrite closed;
    VelmorObjectHeader header;
    const std::vector<Point> none;
    EXPECT_FALSE(closed.WriteRecord(header, none.data(), 0));
}

}  // namespace
