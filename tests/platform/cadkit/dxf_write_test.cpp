/*
 * Checks that drawings written as DXF arrive intact, partly through an outside reader and partly
 * from the written bytes themselves. The parameterised and metric tests write a drawing into a
 * temporary folder, run the Python script below on it and compare the key=value facts it prints;
 * they skip when ezdxf is absent. The other tests need no outside program and look at the write
 * report, the text in memory, the folder's contents or the error code. The last one drives the
 * group writer directly with reals at several precisions.
 */
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/fixtures.h"
#include "tests/platform/cadkit/outside_programs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace cadkit;
using namespace cadkit_test;

namespace {

// Prints one "key=value" line per fact ezdxf finds in the file.
const char* kEzdxfReport = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print(f"version={doc.loaded_dxfversion}")
print(f"errors={len(auditor.errors)}")
for e in auditor.errors:
    print(f"error={e.message}")
print(f"lunits={doc.header.get('$LUNITS')}")
print(f"ltscale={doc.header.get('$LTSCALE')!r}")
print("layers=" + "|".join(sorted(l.dxf.name for l in doc.layers if l.dxf.name != 'Defpoints')))
for lt in doc.linetypes:
    tags = [t.value for t in lt.pattern_tags.tags if t.code in (40, 49)]
    if tags:
        print(f"linetype.{lt.dxf.name}=" + " ".join(repr(v) for v in [len(tags) - 1] + tags))
print("linetypes=" + "|".join(sorted(lt.dxf.name.upper() for lt in doc.linetypes if lt.dxf.name.upper() not in ("BYLAYER", "BYBLOCK"))))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "TEXT":
        print(f"text={e.dxf.halign} {e.dxf.valign} {e.dxf.insert.isclose(e.dxf.align_point)} {e.dxf.text} {e.dxf.height!r} {e.dxf.color}")
    elif t == "POLYLINE":
        v = list(e.vertices)
        print(f"polyline={len(v)} {e.dxf.default_start_width!r} {e.is_closed} {e.dxf.linetype} {e.dxf.color}")
    elif t == "LWPOLYLINE":
        print(f"lwpolyline={len(e)} {e.dxf.const_width!r} {e.closed} {e.dxf.linetype} {e.dxf.color}")
    elif t == "CIRCLE":
        print(f"circle={e.dxf.center.x!r} {e.dxf.center.y!r} {e.dxf.radius!r}")
    elif t == "ARC":
        print(f"arc={round(e.dxf.start_angle, 6)!r} {round(e.dxf.end_angle, 6)!r}")
    elif t == "SOLID":
        print(f"solid={e.dxf.vtx2.isclose(e.dxf.vtx3)}")
    else:
        print(f"entity={t}")
)";

std::multimap<std::string, std::string> Report(const std::filesystem::path& file)
{
    RunResult result = RunEzdxf(kEzdxfReport, Quote(file.string()));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return FactsOf(result.output);
}

std::string Fact(const std::multimap<std::string, std::string>& facts, const std::string& key)
{
    auto it = facts.find(key);
    return it == facts.end() ? "<none>" : it->second;
}

struct VersionCase {
    Version version;
    bool binary;
};

}  // namespace

class CadkitDxfWriteEzdxf : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CadkitDxfWriteEzdxf, EzdxfReadsTheFileBackWithoutAuditErrors)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
    const VersionCase c = GetParam();
    TempFolder folder;
    std::filesystem::path file = folder.path() / "plan.dxf";
    // Scale 2.0 selects the imperial settings: LUNITS 4 and LTSCALE 24 / 2 = 12, which are the
    // values expected below.
    auto db = ExportLikeDatabase(2.0);
    WriteReport report = writeFile(*db, file, SaveType::DXF, c.version, 16, c.binary);
    // The fixture puts seven entities into model space, and the writer must find a place for each
    // of them in both the oldest and the newest version.
    EXPECT_EQ(report.skippedEntities, 0u);

    auto facts = Report(file);
    EXPECT_EQ(Fact(facts, "version"), VersionName(c.version));
    EXPECT_EQ(Fact(facts, "errors"), "0") << Fact(facts, "error");
    EXPECT_EQ(Fact(facts, "lunits"), "4");
    EXPECT_EQ(Fact(facts, "ltscale"), "12.0");
    EXPECT_EQ(Fact(facts, "layers"), "0|Velmor Layer 1");
    // The fixture asks for PHANTOM twice, so a count of one also shows that the second request
    // found the first record.
    EXPECT_EQ(facts.count("linetype.PHANTOM"), 1u);
    // The script prints the number of dashes, then the pattern length (group 40), then each dash
    // (group 49). PHANTOM has six dashes over a length of 2.5.
    EXPECT_EQ(Fact(facts, "linetype.PHANTOM"), "6 2.5 1.25 -0.25 0.25 -0.25 0.25 -0.25");
    // The fixture declares three dashes for DOT but gives only two lengths, so the third has to
    // arrive as 0.0 and the count must stay 3.
    EXPECT_EQ(Fact(facts, "linetype.DOT"), "3 0.25 0.125 -0.125 0.0");
    // Centre and middle alignment read back as 1 and 2, True says that insertion and alignment
    // point coincide, and 256 is the colour number for "by layer".
    EXPECT_EQ(Fact(facts, "text"), "1 2 True Küche 3×4 12.0 256");
    EXPECT_EQ(Fact(facts, "circle"), "5.0 -5.0 5.0");
    // The script rounds to six decimals because the fixture's angles are made with a shortened pi
    // and miss 90 and 270 degrees by a tiny amount.
    EXPECT_EQ(Fact(facts, "arc"), "90.0 270.0");
    EXPECT_EQ(Fact(facts, "solid"), "True");
    // R12 has no LWPOLYLINE entity, so the same two-vertex line must come out as a POLYLINE with
    // separate vertices there. The facts after the count are width 0.5, not closed, the linetype
    // and colour 1.
    if (c.version == Version::R12) {
        // widths travel on the POLYLINE (40/41); by-layer linetypes are names only
        EXPECT_EQ(Fact(facts, "polyline"), "2 0.5 False PHANTOM 1");
    } else {
        EXPECT_EQ(Fact(facts, "lwpolyline"), "2 0.5 False PHANTOM 1");
    }
    // The script upper-cases the names and drops ByLayer and ByBlock, so the check does not depend
    // on how a version spells them.
    EXPECT_EQ(Fact(facts, "linetypes"), "CONTINUOUS|DOT|PHANTOM");
}

INSTANTIATE_TEST_SUITE_P(Versions, CadkitDxfWriteEzdxf,
                         ::testing::Values(VersionCase{Version::R12, false}, VersionCase{Version::R12, true},
                                           VersionCase{Version::R14, false}, VersionCase{Version::R14, true},
                                           VersionCase{Version::R2000, false}, VersionCase{Version::R2000, true},
                                           VersionCase{Version::R2004, false}, VersionCase{Version::R2004, true}));

TEST(CadkitDxfWrite, MetricSettingsReachTheFile)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
    TempFolder folder;
    std::filesystem::path file = folder.path() / "metric.dxf";
    writeFile(*ExportLikeDatabase(78.74), file, SaveType::DXF, Version::R2000);
    auto facts = Report(file);
    EXPECT_EQ(Fact(facts, "lunits"), "5");
    EXPECT_NEAR(std::stod(Fact(facts, "ltscale")), 24 / 78.74, 1e-15);
}

TEST(CadkitDxfWrite, EntitiesTheFileCannotHoldAreSkippedAndCounted)
{
    auto db = createDatabase();
    BlockTableRecord& ms = db->modelSpace();
    ms.appendEntity(Circle::createObject());  // radius 0
    auto single = Polyline::createObject();
    single->addVertexAt(0, {1, 1});
    ms.appendEntity(std::move(single));
    auto good = Circle::createObject();
    good->setRadius(1);
    ms.appendEntity(std::move(good));
    // The oldest and newest written versions must agree: the reasons are the same in both, so the
    // short polyline is reported as LWPOLYLINE even for R12.
    for (Version v : {Version::R12, Version::R2004}) {
        WriteReport report;
        std::string text = writeDxf(*db, v, 16, false, &report);
        EXPECT_EQ(report.skippedEntities, 2u);
        EXPECT_EQ(report.leftOut,
                  (std::vector<std::string>{"CIRCLE: no radius", "LWPOLYLINE: fewer than two vertices"}));
        // The circle of radius 1 must still be written, so skipping its neighbours may not stop
        // the rest of the drawing.
        EXPECT_NE(text.find("CIRCLE"), std::string::npos);
        // Searching for "POLYLINE" also catches "LWPOLYLINE", so one check covers both forms.
        EXPECT_EQ(text.find("POLYLINE"), std::string::npos);
    }
}

TEST(CadkitDxfWrite, AFailedWriteLeavesTheOldFile)
{
    TempFolder folder;
    std::filesystem::path file = folder.path() / "old.dxf";
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the first write is tried.
    std::ofstream(file) << "old contents";
    auto db = ExportLikeDatabase(2.0);
    // Both calls ask for a version the kit does not write in that format. The refusal has to come
    // without truncating or replacing the file already there.
    EXPECT_THROW(writeFile(*db, file, SaveType::DWG, Version::R2007), Error);
    EXPECT_THROW(writeFile(*db, file, SaveType::DXF, Version::R2018), Error);
    std::ifstream in(file);
    std::string contents((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(contents, "old contents");
    try {
        writeFile(*db, folder.path() / "missing" / "x.dxf", SaveType::DXF, Version::R12);
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::CannotWriteFile);
    }
}

// A file written while its text is made, in many pieces, holds the text
// made in memory to the byte, in text and binary form; nothing else is left
// in the folder.
TEST(CadkitDxfWrite, AFileWrittenInPiecesHoldsTheWholeText)
{
    TempFolder folder;
    auto db = createDatabase();
    for (int i = 0; i < 20000; ++i) {
        auto line = std::make_unique<Line>();
        line->start = {i * 1.5, 0.25, 0};
        line->end = {i * 1.5 + 1, 3.125, 0};
        db->modelSpace().appendEntity(std::move(line));
    }
    for (const bool binary : {false, true}) {
        const std::string text = writeDxf(*db, Version::R2004, 16, binary);
        // Guards the test's own premise: if the text fitted into one or two pieces, the comparison
        // would say little about joining them.
        ASSERT_GT(text.size(), 2 * kSinkPiece);
        const std::filesystem::path file = folder.path() / "pieces.dxf";
        writeFile(*db, file, SaveType::DXF, Version::R2004, 16, binary);
        // Binary mode keeps newlines and the bytes of the binary form untouched on reading, which
        // a byte-for-byte comparison needs.
        std::ifstream in(file, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        // EXPECT_TRUE on the comparison keeps a mismatch from printing both whole texts, as
        // EXPECT_EQ would.
        EXPECT_TRUE(written == text) << binary;
        // Both passes write to the same name, so the folder must hold exactly one entry each time;
        // a leftover working file would make it two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(CadkitDxfWrite, DwgAfter2004IsNotSupported)
{
    auto db = createDatabase();
    try {
        // The expected code is NotSupported although the path could not be written either, so the
        // version has to be checked before the file is opened.
        writeFile(*db, "/nonexistent/x.dwg", SaveType::DWG, Version::R2007);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::NotSupported);
        EXPECT_NE(std::string(e.what()).find("version not supported"), std::string::npos);
    }
}

#include "platform/cadkit/dxf_groups.h"

namespace {

// A real's text: whole numbers the precision holds in full take the short
// way and must read exactly as the general form at that precision.
TEST(CadkitDxfGroups, RealsAreWrittenAsTheGeneralFormAtThePrecision)
{
    // The short way applies only while the digits fit: 1e8 needs nine, so precision 16 gives
    // "100000000.0" but precision 6 gives "1e+08". At precision 1, 7 fits and -30 does not.
    // Negative zero keeps its sign.
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {0.0, 16, "0.0"},          {-0.0, 16, "-0.0"},        {1.0, 16, "1.0"},
        {-5.0, 16, "-5.0"},        {1e8, 16, "100000000.0"},  {1e15 - 1, 16, "999999999999999.0"},
        {1e15, 16, "1000000000000000.0"}, {2.5, 16, "2.5"},   {1e8, 6, "1e+08"},
        {999999.0, 6, "999999.0"}, {1234567.0, 6, "1.23457e+06"}, {25.299999237060547, 6, "25.3"},
        {-30.0, 1, "-3e+01"},      {7.0, 1, "7.0"},
    };
    for (const auto& c : cases) {
        std::string out;
        cadkit::dxf::GroupWriter(out, false, false, c.precision).real(10, c.value);
        EXPECT_EQ(out, std::string(" 10\n") + c.text + "\n") << c.value << " at " << c.precision;
    }
}

}  // namespace
