#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/dxf_round_trip.h"
#include "tests/platform/cadkit/fixtures.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/platform/cadkit/recording_sink.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace cadkit;
using namespace cadkit_test;

namespace {

// Writes a drawing with every entity kind the reader draws, in the version
// and form asked for (R12 lacks the kinds it cannot hold).
const char* kEzdxfWriter = R"(
import sys, ezdxf
version, form, path = sys.argv[1:4]
doc = ezdxf.new(version)
doc.linetypes.add("DASHED", [0.75, 0.5, -0.25], description="Dashed __ __")
doc.layers.add("Walls", color=3, linetype="DASHED")
msp = doc.modelspace()
box = doc.blocks.new("BOX")
box.add_line((0, 0), (1, 0))
outer = doc.blocks.new("OUTER")
outer.add_blockref("BOX", (10, 0))
msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Walls"})
if version == "R12":
    msp.add_polyline2d([(0, 0, 0), (10, 0, 1), (10, 10, 0)], format="xyb", dxfattribs={"color": 5})
else:
    msp.add_lwpolyline([(0, 0, 0), (10, 0, 1), (10, 10, 0)], format="xyb", dxfattribs={"color": 5})
msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
msp.add_circle((5, 5), 2)
msp.add_arc((0, 0), 3, 0, 90)
msp.add_text("Grüße", dxfattribs={"height": 2.5, "insert": (1, 2)})
msp.add_blockref("BOX", (100, 0))
msp.add_blockref("OUTER", (0, 100))
msp.add_solid([(0, 0), (1, 0), (0, 1)])
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
msp.add_point((7, 7))
if version != "R12":
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5)
    msp.add_spline(fit_points=None, degree=3).set_open_uniform([(0, 0), (1, 2), (3, 2), (4, 0)])
    msp.add_mtext("One\\PTwo", dxfattribs={"char_height": 1, "insert": (0, 50)})
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
    edges = msp.add_hatch(color=4)
    edge = edges.paths.add_edge_path()
    edge.add_line((0, 0), (10, 0))
    edge.add_arc((10, 5), 5, -90, 90, ccw=True)
    edge.add_line((10, 10), (0, 10))
    edge.add_arc((0, 5), 5, 90, 180, ccw=False)
    edge.add_line((-5, 5), (0, 0))
    if version >= "R2004":
        msp.add_circle((0, 0), 1, dxfattribs={"true_color": ezdxf.rgb2int((250, 5, 5))})
doc.saveas(path, fmt=form)
)";

struct ReadCase {
    const char* version;
    const char* form;  // "asc" or "bin"
};

// Names a case such as R12_asc. Test names may hold only letters, digits and underscores, so a new
// version or form must keep to these.
std::string PrintCase(const ::testing::TestParamInfo<ReadCase>& info)
{
    return std::string(info.param.version) + "_" + info.param.form;
}

}  // namespace

class CadkitDxfReadEzdxf : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CadkitDxfReadEzdxf, EntitiesDrawTheirPrimitivesIntoTheSink)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
    const ReadCase c = GetParam();
    TempFolder folder;
    std::filesystem::path file = folder.path() / "drawing.dxf";
    RunResult made = RunEzdxf(kEzdxfWriter, std::string(c.version) + " " + c.form + " " + Quote(file.string()));
    ASSERT_EQ(made.exitCode, 0) << made.output;

    std::unique_ptr<Database> db = readFile(file);
    RecordingSink sink(*db);
    sink.DrawModelSpace();
    // In the order the script adds the entities. A block insert draws its contents between push
    // and pop, so the nested insert gives two of each. The point at (7, 7) adds nothing to the
    // list.
    std::string expected =
        "polyline pline polyline arc polyline circle arc text push polyline pop "
        "push push polyline pop pop polygon polygon";
    bool r12 = std::string(c.version) == "R12";
    // The multiline text "One\PTwo" accounts for both texts here, one for each line.
    if (!r12)
        expected += " ellipse nurbs text text polygon polygon";
    // Comparing the names as strings works because '1' sorts before '2' and the later names all
    // have four digits: "R12" < "R2000" < "R2004".
    if (std::string(c.version) >= "R2004")
        expected += " circle";
    // Must stop the test on a mismatch: the positions used below would otherwise point at other
    // primitives or past the end.
    ASSERT_EQ(sink.Kinds(), expected);

    const auto& p = sink.primitives;
    // the line takes its layer's colour; its linetype is by layer, resolved to the layer's
    EXPECT_EQ(p[0].color, 3);
    auto* line = db->modelSpace().newIterator().entity();
    EXPECT_EQ(line->linetypeId(), db->getLinetypeByLayerId());
    auto* walls = line->layerId().safeOpenObject<LayerTableRecord>();
    EXPECT_EQ(walls->name, "Walls");
    EXPECT_EQ(walls->linetypeObjectId().safeOpenObject<LinetypeTableRecord>()->name, "DASHED");
    // the one-bulge polyline: a straight piece and a half circle
    EXPECT_EQ(p[2].points.size(), 2u);
    EXPECT_EQ(p[2].color, 5);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 gives 4 * atan(1) = pi. The
    // chord from (10, 0) to (10, 10) is then the diameter, and the radius is 5.
    EXPECT_NEAR(p[3].radius, 5, 1e-9);
    EXPECT_NEAR(p[3].sweep, kPi, 1e-9);
    EXPECT_EQ(p[4].points.size(), 3u);
    EXPECT_NEAR(p[6].sweep, kPi / 2, 1e-9);
    EXPECT_EQ(p[7].text, "Grüße");
    EXPECT_DOUBLE_EQ(p[7].height, 2.5);
    EXPECT_TRUE(p[7].points[0].isEqualTo({1, 2, 0}));
    // block contents land where the inserts put them, nested ones through both
    EXPECT_TRUE(p[9].points[0].isEqualTo({100, 0, 0}));
    // The line's end (1, 0) moves by BOX's place in OUTER, (10, 0), and then by OUTER's place, (0,
    // 100), giving (11, 100).
    EXPECT_TRUE(p[13].points[1].isEqualTo({11, 100, 0}));
    EXPECT_EQ(p[16].points.size(), 3u);
    EXPECT_EQ(p[17].points.size(), 4u);
    if (!r12) {
        EXPECT_EQ(p[21].text, "Two");
        EXPECT_EQ(p[22].points.size(), 4u);
        EXPECT_EQ(p[22].color, 2);
        // The spline's last control point, where an open uniform curve ends; its second control
        // point is (1, 2).
        EXPECT_TRUE(p[19].points[1].isEqualTo({4, 0, 0}));
        // edge boundaries flattened; the clockwise quarter stays in the upper left
        double left = 1e9, right = -1e9;
        bool upperLeft = false;
        for (const Point3d& q : p[23].points) {
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            EXPECT_LE(std::fabs(q.y - 5), 5 + 1e-9);
            // The clockwise arc runs from (0, 10) to (-5, 5) about (0, 5). Its middle is near
            // (-3.54, 8.54), which meets both limits; an arc taken the other way round would not
            // come through this corner.
            upperLeft = upperLeft || (q.x < -3 && q.y > 8);
        }
        EXPECT_TRUE(upperLeft);
        EXPECT_NEAR(left, -5, 1e-9);
        // The right-hand arc has its centre at (10, 5) and radius 5, so it reaches x = 15; the
        // left one reaches -5 in the same way.
        EXPECT_NEAR(right, 15, 1e-9);
        // The boundary's three straight edges alone have few corners, so this many points show
        // that the arcs were broken into short pieces.
        EXPECT_GT(p[23].points.size(), 20u);
    }
    if (std::string(c.version) >= "R2004") {
        // (250, 5, 5) lies closest to pure red, index 1. The circle is the last entity the script
        // adds.
        EXPECT_EQ(p.back().color, 1);  // the true colour's nearest index
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, CadkitDxfReadEzdxf,
                         ::testing::Values(ReadCase{"R12", "asc"}, ReadCase{"R12", "bin"}, ReadCase{"R2000", "asc"},
                                           ReadCase{"R2000", "bin"}, ReadCase{"R2004", "asc"},
                                           ReadCase{"R2007", "asc"}, ReadCase{"R2010", "bin"},
                                           ReadCase{"R2013", "asc"}, ReadCase{"R2018", "asc"},
                                           ReadCase{"R2018", "bin"}),
                         PrintCase);

namespace {

struct Written {
    Version version;
    bool binary;
};

}  // namespace

class CadkitDxfRoundTrip : public ::testing::TestWithParam<Written> {};

TEST_P(CadkitDxfRoundTrip, WhatTheWriterWritesReadsBackTheSame)
{
    auto db = ExportLikeDatabase(2.0);
    std::string bytes = writeDxf(*db, GetParam().version, 16, GetParam().binary);
    // The written bytes also go to the DXF fuzz seeds.
    KeepFuzzSeed("dxf", bytes);
    auto back = readDxf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(back->originalFileVersion(), GetParam().version);
    EXPECT_EQ(back->getLUNITS(), 4);
    EXPECT_EQ(back->getLTSCALE(), 12);
    auto* phantom = back->table(TableKind::Linetype).getAt("PHANTOM").safeOpenObject<LinetypeTableRecord>();
    EXPECT_EQ(phantom->comments, "Phantom ______  __  __  ______  __  __  ______");
    EXPECT_EQ(phantom->dashes, (std::vector<double>{1.25, -0.25, 0.25, -0.25, 0.25, -0.25}));
    // The sum of the dash lengths with gaps counted as positive: 1.25 + 5 * 0.25 = 2.5. These
    // values have exact binary forms, so they can be compared without a tolerance.
    EXPECT_EQ(phantom->patternLength, 2.5);

    RecordingSink before(*db), after(*back);
    before.DrawModelSpace();
    after.DrawModelSpace();
    ASSERT_EQ(after.Kinds(), before.Kinds());
    // Pins down what the fixture draws; without this line two empty drawings would count as equal.
    ASSERT_EQ(after.Kinds(), "pline polyline pline polyline polyline polyline polyline circle arc text polygon");
    for (std::size_t i = 0; i < before.primitives.size(); ++i) {
        const Primitive& a = before.primitives[i];
        const Primitive& b = after.primitives[i];
        EXPECT_EQ(b.color, a.color) << i;
        EXPECT_EQ(b.linetype, a.linetype) << i;
        EXPECT_EQ(b.text, a.text) << i;
        EXPECT_EQ(b.width, a.width) << i;
        // Stops on a difference, since the loop below uses the same index in both lists.
        ASSERT_EQ(b.points.size(), a.points.size()) << i;
        for (std::size_t k = 0; k < a.points.size(); ++k)
            EXPECT_TRUE(b.points[k].isEqualTo(a.points[k])) << i;
    }
    // The drawing just read, not the fixture, goes through the check, so what came from this
    // version must survive being written in each version the check covers. An empty string means
    // no fault; otherwise it tells the version and the difference.
    EXPECT_EQ(DxfRoundTripFault(*back), "");
    // centred, middle text keeps its alignment point at the position
    auto* text = dynamic_cast<Text*>(back->getObject(back->modelSpace().entityIds()[4].handle()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->horizontalMode, TextHorzMode::Center);
    EXPECT_EQ(text->verticalMode, TextVertMode::Middle);
    EXPECT_TRUE(text->alignmentPoint().isEqualTo({20, 20, 0}));
    EXPECT_EQ(text->textString, "Küche 3×4");
}

INSTANTIATE_TEST_SUITE_P(Versions, CadkitDxfRoundTrip,
                         ::testing::Values(Written{Version::R12, false}, Written{Version::R12, true},
                                           Written{Version::R14, false}, Written{Version::R2000, true},
                                           Written{Version::R2004, false}, Written{Version::R2004, true}));

TEST(CadkitDxfBlocks, ABlockThatInsertsItselfDrawsOnce)
{
    // Block "LOOP" holds a line and an insert of itself; model space inserts it.
    const std::string dxf =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\nLOOP\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
        "0\nINSERT\n8\n0\n2\nLOOP\n10\n5\n20\n5\n30\n0\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n8\n0\n2\nLOOP\n10\n0\n20\n0\n30\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    // The file has no HEADER or TABLES section, yet its entities name layer 0; the reader must
    // still give a drawing that can be drawn.
    auto db = readDxf(std::span(reinterpret_cast<const std::uint8_t*>(dxf.data()), dxf.size()));
    RecordingSink sink(*db);
    sink.DrawModelSpace();
    // One push and one pop: the insert of LOOP inside LOOP is passed over and leaves no empty pair
    // behind, while the line beside it is still drawn.
    EXPECT_EQ(sink.Kinds(), "push polyline pop");
}

// Ellipses, splines, multiline texts and hatches come back from an R12 file
// as their stand-ins: the round-trip check takes them as such and still holds
// the stand-ins written again against themselves.
TEST(CadkitDxfRoundTripCheck, KindsWrittenAsTheirR12StandInsPassTheCheck)
{
    EXPECT_EQ(DxfRoundTripFault(*VariedDrawing()), "");
}
