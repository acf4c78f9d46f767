// The capture of kit drawings into the record stream: drawings built with
// the kit in code (and DXF files written by ezdxf), walked by ImportDWG, the
// stream decoded by the test's own reader.

#include "tools/indraft/import.h"
#include "tools/indraft/velmor_sink.h"

#include "engine/fileformats/byte_stream.h"
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/tools/indraft/stream_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using cadkit::Point3d;
using cadkit::Vector3d;

// Builds small drawings in an in-memory database, has the import walk them into a global byte
// stream, and checks the decoded records for type, points, colour, layer, width and text. The
// fixture's helpers put entities into model space or a block, and Capture then runs the write and
// the decode for the current database. The file tests at the end go through Import instead, with a
// path and a scale, and decode the same shared stream afterwards. Expected points are drawing
// coordinates times the scale. The helpers take angles in degrees and store radians.
constexpr double kPi = 3.14159265358979323846;

// Each test starts with an empty database. The stream buffer is global and outlives the fixture,
// so it is cleared after each test to keep one test's bytes from the next.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override { db = cadkit::createDatabase(); }
    void TearDown() override { gOutDataBuffer.clear(); }

    // The pointer is taken before the move, because the block record owns the entity afterwards.
    // It lets a test go on setting properties, but only while the database that holds the entity
    // lives. A null block means model space.
    template <class T>
    T* Add(std::unique_ptr<T> entity, cadkit::BlockTableRecord* block = nullptr)
    {
        T* raw = entity.get();
        (block ? *block : db->modelSpace()).appendEntity(std::move(entity));
        return raw;
    }
    cadkit::Line* AddLine(Point3d a, Point3d b, cadkit::BlockTableRecord* block = nullptr)
    {
        auto line = std::make_unique<cadkit::Line>();
        line->start = a;
        line->end = b;
        return Add(std::move(line), block);
    }
    cadkit::Circle* AddCircle(Point3d c, double r, cadkit::BlockTableRecord* block = nullptr)
    {
        auto circle = cadkit::Circle::createObject();
        circle->center = c;
        circle->radius = r;
        return Add(std::move(circle), block);
    }
    // The arc runs counterclockwise from the first angle to the second, so 270 to 45 passes
    // through zero and covers 135 degrees.
    cadkit::Arc* AddArc(Point3d c, double r, double fromDegrees, double toDegrees)
    {
        auto arc = cadkit::Arc::createObject();
        arc->center = c;
        arc->radius = r;
        arc->startAngle = fromDegrees * kPi / 180.0;
        arc->endAngle = toDegrees * kPi / 180.0;
        return Add(std::move(arc));
    }
    // The order of the calls matters to tests that check layer numbers: the first layer added to a
    // fresh database comes out as 1 in the records, the second as 2.
    cadkit::ObjectId AddLayer(const std::string& name, int16_t color, const char* linetype = nullptr)
    {
        auto layer = cadkit::LayerTableRecord::createObject();
        layer->setName(name);
        layer->color = color;
        if (linetype)
            layer->linetypeId = Linetype(linetype);
        return db->table(cadkit::TableKind::Layer).add(std::move(layer));
    }
    // Finds the linetype or creates it by name alone, without a dash pattern. Looking it up first
    // keeps two layers with the same linetype from adding the name twice.
    cadkit::ObjectId Linetype(const std::string& name)
    {
        cadkit::SymbolTable& table = db->table(cadkit::TableKind::Linetype);
        if (table.has(name))
            return table.getAt(name);
        auto record = cadkit::LinetypeTableRecord::createObject();
        record->setName(name);
        return table.add(std::move(record));
    }
    // The record is moved into the table, so the usable pointer has to be fetched back through its
    // id. The block must be in the table before Insert can refer to it.
    cadkit::BlockTableRecord* AddBlock(const std::string& name)
    {
        auto block = std::make_unique<cadkit::BlockTableRecord>();
        block->setName(name);
        const cadkit::ObjectId id = db->table(cadkit::TableKind::Block).add(std::move(block));
        return id.safeOpenObject<cadkit::BlockTableRecord>();
    }
    // Places a reference to the block, in model space or, when a target block is given, nested
    // inside that one. The reference holds only the block's id, so entities added to the block
    // later still show through it.
    cadkit::BlockReference* Insert(cadkit::BlockTableRecord* block, Point3d at, double degrees = 0,
                                   Vector3d scale = {1, 1, 1}, cadkit::BlockTableRecord* into = nullptr)
    {
        auto ref = std::make_unique<cadkit::BlockReference>();
        ref->blockId = block->objectId();
        ref->position = at;
        ref->rotation = degrees * kPi / 180.0;
        ref->scale = scale;
        return Add(std::move(ref), into);
    }

    // The order is fixed: the stream is begun before the writer opens on it, and closed before it
    // is decoded. The scale goes to both the writer and the import. A test may call this again
    // after replacing the database, and then sees only the new drawing's records.
    DecodedStream Capture(double scale = 1.0)
    {
        VelmorWrite writer;
        BeginStreamWrite();
        writer.Open("", scale);
        ImportDWG(*db, writer, scale);
        writer.Close();
        return DecodeStream();
    }

    // Assigning a new database starts a fresh drawing within one test. Entity, layer and block
    // pointers or ids from the old one must not be used after that.
    std::unique_ptr<cadkit::Database> db;
};

// The tolerance absorbs the rounding of coordinates that went through double arithmetic and were
// then stored as floats.
void ExpectPoint(const std::array<float, 3>& p, float x, float y, float z)
{
    EXPECT_NEAR(p[0], x, 1e-4);
    EXPECT_NEAR(p[1], y, 1e-4);
    EXPECT_NEAR(p[2], z, 1e-4);
}

TEST_F(CaptureTest, ACircleIsItsBoundingSquareScaledToStreamUnits)
{
    AddCircle({10, 20, 0}, 5);
    const DecodedStream s = Capture(2.0);
    ASSERT_EQ(s.count, 1);
    ASSERT_TRUE(s.endMark);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].header.iType, kVelmorCircle);
    ASSERT_EQ(s.records[0].points.size(), 2u);
    // Upper left corner first, then lower right: (10 - 5, 20 + 5) is (5, 25), doubled to (10, 50),
    // and (15, 15) becomes (30, 30).
    ExpectPoint(s.records[0].points[0], 10, 50, 0);
    ExpectPoint(s.records[0].points[1], 30, 30, 0);
}

TEST_F(CaptureTest, ArcsCarryTheirStartAndSweepInDegreesAndAWholeTurnIsACircle)
{
    struct Case {
        double from, to;
        float start, sweep;
    };
    // The second case crosses zero: 45 - 270 is -225, and a full turn added gives a sweep of 135.
    for (const Case c : {Case{0, 90, 0.0f, 90.0f}, Case{270, 45, 270.0f, 135.0f}}) {
        db = cadkit::createDatabase();
        AddArc({0, 0, 0}, 10, c.from, c.to);
        const DecodedStream s = Capture(2.0);
        ASSERT_EQ(s.records.size(), 1u);
        const StreamRecord& r = s.records[0];
        EXPECT_EQ(r.header.iType, kVelmorArc);
        ASSERT_EQ(r.points.size(), 3u);
        // The square is that of the whole circle, not of the part drawn: radius 10 at scale 2 puts
        // the upper left corner at (-20, 20) for both arcs. The third point holds start and sweep
        // instead of a position.
        ExpectPoint(r.points[0], -20, 20, 0);
        // The angles are not scaled.
        EXPECT_NEAR(r.points[2][0], c.start, 1e-3) << c.from;
        EXPECT_NEAR(r.points[2][1], c.sweep, 1e-3) << c.from;
        EXPECT_EQ(r.points[2][2], 0.0f);
    }
    // Start and end at 0 and 360 meet in the same place, so this case tells a full turn from an
    // empty sweep.
    db = cadkit::createDatabase();
    AddArc({0, 0, 0}, 10, 0, 360);
    const DecodedStream s = Capture(2.0);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].header.iType, kVelmorCircle);
}

TEST_F(CaptureTest, PiecesOfOneEntityJoinUntilAnArcComesBetween)
{
    // A polyline of three straight segments.
    auto pl = cadkit::Polyline::createObject();
    // Inserting at the current vertex count appends, which keeps the vertices in the order listed.
    // Three joined segments share their inner ends and so need 4 points, not 6.
    for (const cadkit::Point2d p : {cadkit::Point2d{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        pl->addVertexAt(pl->numVerts(), p);
    Add(std::move(pl));
    DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].header.iType, kVelmorPolyline);
    EXPECT_EQ(s.records[0].points.size(), 4u);

    // The same with the middle segment bulged into an arc in the plane.
    db = cadkit::createDatabase();
    auto bulged = cadkit::Polyline::createObject();
    bulged->addVertexAt(0, {0, 0});
    // A bulge belongs to the segment that leaves its vertex, so this one bends the piece from (1,
    // 0) to (1, 1) and leaves its neighbours straight.
    bulged->addVertexAt(1, {1, 0}, 0.5);
    bulged->addVertexAt(2, {1, 1});
    bulged->addVertexAt(3, {0, 1});
    Add(std::move(bulged));
    s = Capture();
    // The arc cannot be part of a polyline record, so it ends the first run. Each remaining run
    // has a single segment and is written as a line.
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.records[0].header.iType, kVelmorLine);
    EXPECT_EQ(s.records[1].header.iType, kVelmorArc);
    EXPECT_EQ(s.records[2].header.iType, kVelmorLine);

    // Two entities that meet are two records.
    db = cadkit::createDatabase();
    // The shared end at (1, 0) would let these join if the run were not ended at each entity.
    AddLine({0, 0, 0}, {1, 0, 0});
    AddLine({1, 0, 0}, {1, 1, 0});
    s = Capture();
    ASSERT_EQ(s.records.size(), 2u);
    EXPECT_EQ(s.records[0].header.iType, kVelmorLine);
    EXPECT_EQ(s.records[1].header.iType, kVelmorLine);
}

TEST_F(CaptureTest, RepeatedVerticesAreWrittenOnceAndAPointLikePieceNotAtAll)
{
    auto p3 = std::make_unique<cadkit::Polyline3d>();
    // The doubled vertex makes a segment of no length in the middle. Dropping it leaves 3 points
    // in one record rather than splitting the polyline in two.
    p3->points = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}};
    Add(std::move(p3));
    // Start and end coincide, so nothing would remain after repeats are dropped, and no record may
    // appear for it.
    AddLine({5, 5, 0}, {5, 5, 0});
    const DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].points.size(), 3u);
}

TEST_F(CaptureTest, PlineWidthsAreScaledAndKeepPiecesApart)
{
    auto pl = cadkit::Polyline::createObject();
    pl->addVertexAt(0, {0, 0});
    pl->addVertexAt(1, {1, 0});
    pl->addVertexAt(2, {1, 1});
    pl->setConstantWidth(0.25);
    Add(std::move(pl));
    const DecodedStream s = Capture(2.0);
    ASSERT_EQ(s.records.size(), 1u);
    // The width is a drawing length like the coordinates: 0.25 times 2 is 0.5. Both values are
    // exact in binary, so plain equality is enough.
    EXPECT_EQ(s.records[0].header.fWidth, 0.5f);
    EXPECT_EQ(s.records[0].points.size(), 3u);
}

TEST_F(CaptureTest, ColoursAndLinetypesComeFromTheEntityOrItsLayer)
{
    // Four lines take their colour and linetype by different routes, and the records follow the
    // order in which the lines were added. Colour words keep red in the low byte, so 0x0000FF is
    // pure red.
    const cadkit::ObjectId dashed = AddLayer("walls", 7, "DASHED");
    cadkit::Line* red = AddLine({0, 0, 0}, {1, 0, 0});
    red->setColorIndex(1);
    cadkit::Line* byLayer = AddLine({0, 5, 0}, {1, 5, 0});
    byLayer->setLayer(dashed);
    cadkit::Line* unknown = AddLine({0, 9, 0}, {1, 9, 0});
    // A linetype name that the import does not know falls back to continuous.
    unknown->setLinetype(Linetype("ZIGZAG"));
    unknown->setColor(cadkit::EntityColor::fromRGB(250, 2, 3));
    // A layer's true colour counts for its by-layer entities.
    const cadkit::ObjectId tinted = AddLayer("tinted", 7);
    // The true colour has to win over the layer's index 7, which would give black. (0, 0, 250) is
    // not in the palette itself, and the nearest entry is index 5.
    tinted.safeOpenObject<cadkit::LayerTableRecord>()->trueColor = cadkit::EntityColor::fromRGB(0, 0, 250);
    AddLine({0, 12, 0}, {1, 12, 0})->setLayer(tinted);
    const DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 4u);
    EXPECT_EQ(s.records[3].header.iColor, WinColorWord(5));
    EXPECT_EQ(s.records[0].header.iColor, 0x0000FF);
    EXPECT_EQ(s.records[1].header.iColor, 0);
    // The linetype comes from the layer, and DASHED is mapped to the stream's centre style.
    EXPECT_EQ(s.records[1].header.iLineStyle, kVelmorCenter);
    EXPECT_EQ(s.records[1].header.iLayer, 1);
    EXPECT_EQ(s.records[2].header.iLineStyle, kVelmorContinuous);
    // The nearest entry of the palette: red.
    EXPECT_EQ(s.records[2].header.iColor, 0x0000FF);
}

TEST_F(CaptureTest, TheColourTableIsTheSuitesOwn)
{
    struct Entry {
        int index, r, g, b;
    };
    // The packing is red, then green shifted by 8 and blue by 16: index 20 is 255, 64, 0 and gives
    // 0x0040FF. Index 7 is black here, which is why by-layer lines on a layer of colour 7 come out
    // as 0.
    for (const Entry e : {Entry{7, 0, 0, 0}, {8, 152, 152, 152}, {10, 255, 0, 0}, {11, 255, 128, 128},
                          {12, 166, 0, 0}, {13, 166, 83, 83}, {20, 255, 64, 0}, {21, 255, 159, 128},
                          {22, 166, 41, 0}, {26, 76, 19, 0}, {250, 84, 84, 84}, {255, 255, 255, 255}})
        EXPECT_EQ(WinColorWord(e.index), e.r | e.g << 8 | e.b << 16) << e.index;
    // 256 means "by layer" and is no palette entry, so it gives 0 instead of reading past the
    // table.
    EXPECT_EQ(WinColorWord(256), 0);
}

TEST_F(CaptureTest, TextHeightsAreScaledAndRotationsFollowTheBlocksTheyAreIn)
{
    auto text = cadkit::Text::createObject();
    text->position = {1, 2, 0};
    text->height = 2.5;
    text->textString = "Hall";
    Add(std::move(text));
    DecodedStream s = Capture(24.0);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].header.iType, kVelmorText);
    // The first tail value is the height, 2.5 times 24. The second is the rotation in degrees,
    // which takes no scale.
    EXPECT_FLOAT_EQ(s.records[0].tail[0], 60.0f);
    EXPECT_EQ(s.records[0].text, "Hall");

    // A text turned 30° inside a block turned 60°: 90° in the plan.
    db = cadkit::createDatabase();
    cadkit::BlockTableRecord* block = AddBlock("label");
    auto turned = cadkit::Text::createObject();
    turned->height = 1;
    turned->rotation = 30 * kPi / 180;
    turned->textString = "N";
    Add(std::move(turned), block);
    Insert(block, {10, 0, 0}, 60);
    s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_NEAR(s.records[0].tail[1], 90.0f, 1e-3);
    // The text has no position of its own set, so it lands on the insertion point and the block's
    // turn does not move it.
    ExpectPoint(s.records[0].points[0], 10, 0, 0);
}

TEST_F(CaptureTest, NestedInsertsComposeAndOddScalesSampleCircles)
{
    cadkit::BlockTableRecord* inner = AddBlock("inner");
    AddLine({0, 0, 0}, {1, 0, 0}, inner);
    cadkit::BlockTableRecord* outer = AddBlock("outer");
    // The inner insert moves the line to x 5 to 6. The outer one turns that by 90 degrees to y 5
    // to 6 and then adds 100 in x, giving (100, 5) and (100, 6). Applying the move before the turn
    // would give other points.
    Insert(inner, {5, 0, 0}, 0, {1, 1, 1}, outer);
    Insert(outer, {100, 0, 0}, 90);
    DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    ExpectPoint(s.records[0].points[0], 100, 5, 0);
    ExpectPoint(s.records[0].points[1], 100, 6, 0);

    struct Case {
        Vector3d scale;
        int32_t type;
    };
    // Unequal x and y scales make an ellipse, which no circle record can hold, so it is sampled
    // into a polyline. The second case shows that only x and y decide: a z scale of 0 still leaves
    // a circle.
    for (const Case c : {Case{{2, 1, 1}, kVelmorPolyline}, Case{{2, 2, 0}, kVelmorCircle}}) {
        db = cadkit::createDatabase();
        cadkit::BlockTableRecord* ring = AddBlock("ring");
        AddCircle({0, 0, 0}, 1, ring);
        Insert(ring, {0, 0, 0}, 0, c.scale);
        s = Capture();
        ASSERT_EQ(s.records.size(), 1u);
        EXPECT_EQ(s.records[0].header.iType, c.type);
        if (c.type == kVelmorPolyline) {
            EXPECT_EQ(s.records[0].points.size(), 64u);
            EXPECT_NEAR(s.records[0].points[0][0], 2.0f, 1e-5);
            // The 64 samples include the closing one, which repeats the first exactly, so a reader
            // can recognise the outline as closed by comparing its ends.
            EXPECT_EQ(s.records[0].points.front(), s.records[0].points.back());
        } else {
            ExpectPoint(s.records[0].points[0], -2, 2, 0);
        }
    }
}

TEST_F(CaptureTest, BlockContentsKeepTheirOwnAttributesAndTakeTheInsertsByBlockAndLayerZero)
{
    const cadkit::ObjectId doors = AddLayer("doors", 3);
    const cadkit::ObjectId own = AddLayer("own", 5);
    cadkit::BlockTableRecord* block = AddBlock("door");
    AddLine({0, 0, 0}, {1, 0, 0}, block)->setColorIndex(0);  // by block, layer 0
    cadkit::Line* kept = AddLine({0, 2, 0}, {1, 2, 0}, block);
    kept->setLayer(own);
    // 256 is by layer: the colour must come from the line's own layer, 5, and not from the
    // insert's colour 1 or its layer's 3.
    kept->setColorIndex(256);
    cadkit::BlockReference* ref = Insert(block, {0, 0, 0});
    ref->setLayer(doors);
    ref->setColorIndex(1);
    const DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 2u);
    // Colour 0 takes the insert's colour, and content on layer 0 takes the insert's layer. The two
    // are resolved separately: the colour is the insert's own 1, not the 3 of "doors".
    EXPECT_EQ(s.records[0].header.iColor, WinColorWord(1));
    EXPECT_EQ(s.records[0].header.iLayer, 1);
    EXPECT_EQ(s.records[1].header.iColor, WinColorWord(5));
    EXPECT_EQ(s.records[1].header.iLayer, 2);
}

TEST_F(CaptureTest, LayersThatAreOffOrFrozenAreNotImported)
{
    const cadkit::ObjectId off = AddLayer("off", 1);
    const cadkit::ObjectId frozen = AddLayer("frozen", 2);
    off.safeOpenObject<cadkit::LayerTableRecord>()->isOff = true;
    // Bit 1 of a layer's flags marks it frozen. It is separate from isOff, and either one alone
    // must hide the layer's entities.
    frozen.safeOpenObject<cadkit::LayerTableRecord>()->flags = 1;
    AddLine({0, 0, 0}, {1, 0, 0})->setLayer(off);
    AddLine({0, 1, 0}, {1, 1, 0})->setLayer(frozen);
    AddLine({0, 2, 0}, {1, 2, 0});
    const DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    // The lines differ in y, so the surviving record can be recognised as the one on the visible
    // layer.
    ExpectPoint(s.records[0].points[0], 0, 2, 0);
}

TEST_F(CaptureTest, EllipticalArcsAreSampledOverTheirOwnInterval)
{
    auto ellipse = std::make_unique<cadkit::Ellipse>();
    ellipse->majorAxis = {4, 0, 0};
    // The minor axis is 4 times 0.5, so a quarter turn from parameter 0 ends at (0, 2). Sampling
    // the whole ellipse would bring the last point back to (4, 0).
    ellipse->radiusRatio = 0.5;
    ellipse->startParam = 0;
    ellipse->endParam = kPi / 2;
    Add(std::move(ellipse));
    const DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    ASSERT_EQ(s.records[0].points.size(), 64u);
    ExpectPoint(s.records[0].points.front(), 4, 0, 0);
    ExpectPoint(s.records[0].points.back(), 0, 2, 0);
}

TEST_F(CaptureTest, SplinesAreSampledByTheirKnotsAndOneWithoutAnIntervalIsLeftOut)
{
    auto spline = std::make_unique<cadkit::Spline>();
    spline->degree = 2;
    // Three control points of degree 2 need 3 + 2 + 1 = 6 knots. The tripled end knots make the
    // curve start and end exactly on the outer control points.
    spline->knots = {0, 0, 0, 1, 1, 1};
    spline->controlPoints = {{0, 0, 0}, {5, 10, 0}, {10, 0, 0}};
    Add(std::move(spline));
    auto broken = std::make_unique<cadkit::Spline>();
    broken->degree = 3;
    // Two knots cannot carry degree 3 with 2 control points, which would take 6, so there is no
    // interval to sample. The spline before it must still be written.
    broken->knots = {0, 1};
    broken->controlPoints = {{0, 0, 0}, {1, 1, 0}};
    Add(std::move(broken));
    const DecodedStream s = Capture();
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].points.size(), 48u);
    ExpectPoint(s.records[0].points.front(), 0, 0, 0);
    ExpectPoint(s.records[0].points.back(), 10, 0, 0);
}

TEST_F(CaptureTest, DrawingsOnlyOfThingsThePlanCannotHoldGiveNoRecords)
{
    auto face = std::make_unique<cadkit::Point>();
    Add(std::move(face));
    const DecodedStream s = Capture();
    // The count in the stream's head is checked as well as the decoded list, since a count without
    // records would mislead a reader.
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(s.records.empty());
}

TEST_F(CaptureTest, ImportReadsEveryDxfVersionEzdxfWrites)
{
    if (!cadkit_test::HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    cadkit_test::TempFolder folder;
    // Each pass decodes exactly 3 records, which also shows that Import starts the stream anew
    // instead of adding to the previous version's records.
    for (const char* version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
        const std::filesystem::path file = folder.path() / (std::string(version) + ".dxf");
        const auto result = cadkit_test::RunEzdxf(R"(
import sys, ezdxf
doc = ezdxf.new(sys.argv[2])
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
msp.add_circle((10, 20), 5)
msp.add_text("Hall", dxfattribs={"height": 2.5, "insert": (1, 2)})
doc.saveas(sys.argv[1])
)",
                                                  cadkit_test::Quote(file.string()) + " " + version);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        DXFImportParams params;
        // Import opens the file itself and does not use the fixture's database, which stays empty
        // here.
        params.pszInputFile = file.string();
        params.dScalar = 2.0;
        std::string reason;
        ASSERT_TRUE(Import(&params, &reason)) << version << ": " << reason;
        const DecodedStream s = DecodeStream();
        ASSERT_EQ(s.count, 3) << version;
        EXPECT_EQ(s.records[0].header.iType, kVelmorLine) << version;
        EXPECT_EQ(s.records[1].header.iType, kVelmorCircle) << version;
        ExpectPoint(s.records[1].points[0], 10, 50, 0);
        EXPECT_EQ(s.records[2].text, "Hall") << version;
    }
}

TEST_F(CaptureTest, ImportReadsTheDwgVersionsTheKitWrites)
{
    AddLine({0, 0, 0}, {10, 0, 0});
    AddCircle({10, 20, 0}, 5);
    cadkit_test::TempFolder folder;
    // One drawing is saved in each version, so a difference between passes can come only from
    // writing or reading that version.
    for (const cadkit::Version version :
         {cadkit::Version::R12, cadkit::Version::R14, cadkit::Version::R2000, cadkit::Version::R2004}) {
        const std::filesystem::path file = folder.path() / (std::string(cadkit::VersionName(version)) + ".dwg");
        cadkit::writeFile(*db, file, cadkit::SaveType::DWG, version);
        DXFImportParams params;
        params.pszInputFile = file.string();
        params.dScalar = 2.0;
        std::string reason;
        ASSERT_TRUE(Import(&params, &reason)) << cadkit::VersionName(version) << ": " << reason;
        const DecodedStream s = DecodeStream();
        ASSERT_EQ(s.count, 2) << cadkit::VersionName(version);
        ExpectPoint(s.records[0].points[1], 20, 0, 0);
        ExpectPoint(s.records[1].points[0], 10, 50, 0);
    }
}

TEST_F(CaptureTest, AFileTheKitCannotReadLeavesNoRecordCountAndSaysWhy)
{
    cadkit_test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "broken.dxf";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        // The group code 10 promises a coordinate, and the text after it is not a number. The file
        // also stops without closing its section.
        std::fputs("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n", out);
        std::fclose(out);
    }
    DXFImportParams params;
    params.pszInputFile = file.string();
    params.dScalar = 2.0;
    std::string reason;
    EXPECT_FALSE(Import(&params, &reason));
    EXPECT_FALSE(reason.empty());
    // The stream may hold no count at all or a count of zero, so the check accepts both and
    // rejects only a positive one.
    EXPECT_LE(DecodeStream().count, 0);
    params.pszInputFile = (folder.path() / "missing.dwg").string();
    EXPECT_FALSE(Import(&params, &reason));
}

}  // namespace
