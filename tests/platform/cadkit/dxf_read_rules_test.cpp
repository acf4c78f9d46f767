// DXF read as the programs in use write it: each rule reads a small file
// that ezdxf writes in the test.

#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/platform/cadkit/recording_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

using namespace cadkit;
using namespace cadkit_test;

namespace {

// Writes the file for one rule; prints what ezdxf itself makes of it.
const char* kEzdxfFiles = R"(
import sys, ezdxf
rule, path = sys.argv[1:3]
doc = ezdxf.new("R2000")
msp = doc.modelspace()
if rule == "mtext-rotation":
    msp.add_mtext("turned", dxfattribs={"rotation": 30, "insert": (1, 2)})
    both = msp.add_mtext("direction wins", dxfattribs={"insert": (1, 2)})
    both.dxf.text_direction = (0, 1, 0)
    both.dxf.rotation = 30
elif rule == "minsert":
    cell = doc.blocks.new("CELL")
    cell.add_line((0, 0), (1, 0))
    grid = msp.add_blockref("CELL", (10, 20), dxfattribs={"rotation": 90})
    grid.grid(size=(2, 3), spacing=(5, 7))
elif rule == "ellipse-across-0":
    msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=5.5, end_param=0.5)
elif rule.startswith("spline-fit-points"):
    spline = msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10), (35, -5)])
    if rule.endswith("tangents"):
        spline.dxf.start_tangent = (0, 1, 0)
        spline.dxf.end_tangent = (1, -1, 0)
    for p in spline.construction_tool().approximate(200):
        print(f"{p.x} {p.y} {p.z}")
elif rule == "mtext-codes":
    msp.add_mtext("\\S1/2; %%c12 90%%d %%p0.5 100%%%")
elif rule.startswith("ANSI_"):
    from ezdxf.tools.codepage import toencoding
    doc.encoding = toencoding(rule)
    msp.add_text(sys.argv[3])
doc.saveas(path)
)";

// Runs the script for one rule, which saves <rule>.dxf in the folder, and reads that file.
// `printed` receives what the script put out, and `text` goes along as its third argument, used by
// the code page rules alone. A failed run is reported with its output, but reading is still tried,
// so a missing file then throws from readFile.
std::unique_ptr<Database> ReadRule(const TempFolder& folder, const std::string& rule, std::string* printed = nullptr,
                                   const std::string& text = "")
{
    const auto file = folder.path() / (rule + ".dxf");
    RunResult made = RunEzdxf(kEzdxfFiles, Quote(rule) + " " + Quote(file.string()) + " " + Quote(text));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    if (printed)
        *printed = made.output;
    return readFile(file);
}

// The model space entity at `index`, in file order. The reference points into the database, so
// `db` must outlive it; an index past the end throws from at().
template <class T>
const T& EntityAt(const Database& db, std::size_t index)
{
    return *db.open<T>(db.modelSpace().entityIds().at(index));
}

class CadkitDxfReadRules : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests themselves need no check for
    // ezdxf.
    void SetUp() override
    {
        if (!HaveEzdxf())
            GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
    }
    TempFolder folder_;
};

}  // namespace

TEST_F(CadkitDxfReadRules, MTextRotationIsInDegreesAndADirectionVectorWins)
{
    auto db = ReadRule(folder_, "mtext-rotation");
    ASSERT_EQ(db->modelSpace().entityIds().size(), 2u);
    const MText& turned = EntityAt<MText>(*db, 0);
    EXPECT_NEAR(std::atan2(turned.direction.y, turned.direction.x) * 180 / kPi, 30, 1e-9);
    // This text has both a rotation of 30 degrees and the direction (0, 1, 0). Had the rotation
    // won, x would be about 0.87.
    const MText& pointed = EntityAt<MText>(*db, 1);
    EXPECT_NEAR(pointed.direction.x, 0, 1e-12);
    EXPECT_NEAR(pointed.direction.y, 1, 1e-12);
}

TEST_F(CadkitDxfReadRules, AMInsertDrawsItsWholeGrid)
{
    auto db = ReadRule(folder_, "minsert");
    // Two rows 5 apart, three columns 7 apart, turned 90 degrees about (10, 20).
    std::set<std::pair<long, long>> cells;
    for (ObjectId id : db->modelSpace().entityIds()) {
        const auto& insert = *db->open<BlockReference>(id);
        EXPECT_NEAR(insert.rotation, kPi / 2, 1e-12);
        EXPECT_EQ(db->open<BlockTableRecord>(insert.blockId)->getName(), "CELL");
        // Positions are kept as whole thousandths, since turned coordinates carry rounding errors
        // and could not be looked up exactly in a set. The step to the next column, (7, 0), turns
        // into (0, 7) and gives (10, 27); the step to the next row, (0, 5), turns into (-5, 0) and
        // gives (5, 20).
        cells.insert({std::lround(insert.position.x * 1000), std::lround(insert.position.y * 1000)});
    }
    EXPECT_EQ(cells, (std::set<std::pair<long, long>>{
                         {10000, 20000}, {10000, 27000}, {10000, 34000}, {5000, 20000}, {5000, 27000}, {5000, 34000}}));
}

TEST_F(CadkitDxfReadRules, AnEllipseArcAcrossParameterZeroSweepsForward)
{
    auto db = ReadRule(folder_, "ellipse-across-0");
    RecordingSink sink(*db);
    sink.DrawModelSpace();
    ASSERT_EQ(sink.Kinds(), "ellipse");
    EXPECT_NEAR(sink.primitives[0].start, 5.5, 1e-12);
    // The end lies before the start, so one full turn is added: 0.5 + 6.283 - 5.5 is about 1.283,
    // where the plain difference would be -5.
    EXPECT_NEAR(sink.primitives[0].sweep, 0.5 + 2 * kPi - 5.5, 1e-12);
}

TEST_F(CadkitDxfReadRules, ASplineOfFitPointsIsTheCubicThroughThem)
{
    // The script sets end tangents for the rule whose name ends in "tangents"; the other leaves
    // the ends free.
    for (const char* rule : {"spline-fit-points-with-tangents", "spline-fit-points"}) {
        SCOPED_TRACE(rule);
        std::string printed;
        auto db = ReadRule(folder_, rule, &printed);
        const Spline& spline = EntityAt<Spline>(*db, 0);
        ASSERT_EQ(spline.degree, 3);
        NurbCurve3d curve = spline.curve();
        double start = 0, end = 0;
        bool bounded = false;
        curve.getInterval(start, end, bounded);
        ASSERT_TRUE(bounded);
        std::vector<Point3d> ours;
        // Straight lines through the fit points are about 58 long, so 20000 steps lie roughly
        // 0.003 apart. The nearest sample can miss a fit point by about half a step, which the
        // limit of 2e-3 below allows for.
        for (int i = 0; i <= 20000; ++i)
            ours.push_back(curve.evalPoint(start + (end - start) * i / 20000));
        for (const Point3d& fit : spline.fitPoints) {
            double nearest = 1e300;
            for (const Point3d& p : ours)
                nearest = std::min(nearest, (p - fit).length());
            EXPECT_LT(nearest, 2e-3) << "the curve runs through every fit point";
        }
        // Within 2 % of the spline's size of ezdxf's own curve, both ways.
        std::vector<Point3d> theirs;
        std::istringstream lines(printed);
        // Reading stops at the first output that is not three numbers, so the count check below
        // also catches a list broken off early.
        for (Point3d p; lines >> p.x >> p.y >> p.z;)
            theirs.push_back(p);
        ASSERT_GT(theirs.size(), 100u);
        Extents3d box;
        for (const Point3d& p : theirs)
            box.addPoint(p);
        const double size = (box.maxPoint - box.minPoint).length();
        // The largest distance from a point of `from` to its nearest point in `to`. It works one
        // way only: a curve covering half of the other would pass in one direction, so it is
        // called both ways.
        auto farthest = [](const std::vector<Point3d>& from, const std::vector<Point3d>& to) {
            double worst = 0;
            for (const Point3d& p : from) {
                double nearest = 1e300;
                for (const Point3d& q : to)
                    nearest = std::min(nearest, (p - q).length());
                worst = std::max(worst, nearest);
            }
            return worst;
        };
        EXPECT_LT(farthest(theirs, ours), 0.02 * size);
        EXPECT_LT(farthest(ours, theirs), 0.02 * size);
    }
}

TEST_F(CadkitDxfReadRules, MTextCodesBecomeTheirCharacters)
{
    auto db = ReadRule(folder_, "mtext-codes");
    // The stacked fraction becomes 1/2, %%c, %%d and %%p become the diameter, degree and
    // plus-minus signs, and %%% becomes one percent sign. There is no paragraph code, so one line
    // comes back.
    EXPECT_EQ(EntityAt<MText>(*db, 0).lines(), (std::vector<std::string>{"1/2 Ø12 90° ±0.5 100%"}));
}

TEST_F(CadkitDxfReadRules, TextInTheCodePageTheHeaderNames)
{
    // Each word with its space is 5 bytes in the code page and 9 in UTF-8, so the text grows from
    // 500 to 900 bytes when decoded.
    std::string longHebrew;  // more than one piece of the decoder's buffer
    for (int i = 0; i < 100; ++i)
        longHebrew += "שלום ";
    const std::pair<std::string, std::string> cases[] = {
        {"ANSI_1250", "Łódź"},   {"ANSI_1251", "Привет"}, {"ANSI_1252", "Grüße"},  {"ANSI_1253", "Ωμέγα"},
        {"ANSI_1254", "İğne"},   {"ANSI_1255", "שלום"},   {"ANSI_1256", "سلام"},   {"ANSI_1257", "Ūdens"},
        {"ANSI_1258", "Việt"},   {"ANSI_874", "ไทย"},     {"ANSI_932", "日本語"}, {"ANSI_936", "中文"},
        {"ANSI_949", "한국어"}, {"ANSI_950", "中文字"}, {"ANSI_1255", longHebrew},
    };
    for (const auto& [page, text] : cases) {
        SCOPED_TRACE(page + " " + text.substr(0, 20));
        // The page name is the rule, the encoding and the file name at once. ANSI_1255 comes
        // twice, and its second file replaces the first, which has been read by then.
        auto db = ReadRule(folder_, page, nullptr, text);
        ASSERT_EQ(db->modelSpace().entityIds().size(), 1u);
        EXPECT_EQ(EntityAt<Text>(*db, 0).textString, text);
    }
}
