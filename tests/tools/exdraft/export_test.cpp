// The record stream written as a file by the kit, checked by ezdxf.

#include "tools/exdraft/export.h"

#include "engine/fileformats/byte_stream.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/tools/exdraft/all_kinds_design.h"
#include "tests/tools/exdraft/record_decoder.h"
#include "tools/exdraft/export_walk.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace cadkit_test;

namespace {

// Prints one key=value line per fact for FactsOf to read. Entity types are counted from the model
// space, so a type that does not occur there gets no line at all.
const char* kEzdxfCounts = R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print(f"version={doc.dxfversion}")
print(f"errors={len(auditor.errors)}")
print("layers=" + "|".join(sorted(l.dxf.name for l in doc.layers)))
for kind, count in sorted(Counter(e.dxftype() for e in doc.modelspace()).items()):
    print(f"{kind}={count}")
)";

// Appends one record to the shared output stream: the header, then the points, then the end word.
// The header's point count is taken from the list, so it matches the points that follow.
void Record(int32_t type, std::initializer_list<std::array<float, 3>> points, int32_t lineStyle = 0)
{
    VelmorObjectHeader header;
    header.iType = type;
    header.iLayer = 1;
    header.iLineStyle = lineStyle;
    header.iNumPoints = static_cast<int32_t>(points.size());
    WriteVelmorHeader(header);
    for (auto& p : points)
        WriteVelmorPoint(p[0], p[1], p[2]);
    WriteStdLong(kVelmorEndWord);
}

// Builds a complete stream of four records. BeginStreamWrite comes first, and the records must lie
// between the header and the footer.
void SmallPlanStream()
{
    BeginStreamWrite();
    ExportASDXFHeader();
    Record(kVelmorLine, {{0, 0, 0}, {240, 0, 0}}, kVelmorPhantom);
    Record(kVelmorPolyline, {{0, 0, 0}, {240, 0, 0}, {240, -240, 0}, {0, -240, 0}});
    Record(kVelmorCircle, {{0, 0, 0}, {20, -20, 0}});
    Record(kVelmorSolid, {{0, 0, 0}, {10, 0, 0}, {10, -10, 0}});
    ExportASDXFFooter();
}

// A DWG file begins with its version code as six ASCII characters, such as AC1018. If the file is
// missing or shorter, the string keeps zero bytes and the comparison fails.
std::string FileStart(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(6, '\0');
    in.read(bytes.data(), 6);
    return bytes;
}

TEST(ExportTest, StreamBecomesADxfThatEzdxfReadsClean)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    TempFolder folder;
    SmallPlanStream();
    DXFExportParams params;
    params.pszOutputFile = (folder.path() / "plan.dxf").string();
    params.dScalar = 2.0;
    params.iVersion = 7;  // any other than 0 to 3 is 2004
    std::string reason;
    ASSERT_TRUE(Export(&params, {}, &reason)) << reason;
    const RunResult result = RunEzdxf(kEzdxfCounts, Quote(params.pszOutputFile));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Facts facts = FactsOf(result.output);
    // A missing key gives an empty string, so an entity type absent from the file fails its check
    // instead of dereferencing the end iterator.
    auto fact = [&](const char* key) { return facts.count(key) ? facts.find(key)->second : std::string(); };
    EXPECT_EQ(fact("version"), "AC1018");
    EXPECT_EQ(fact("errors"), "0") << result.output;
    EXPECT_NE(fact("layers").find("Velmor Layer 1"), std::string::npos);
    // The single line and the polyline both arrive as LWPOLYLINE, which makes two.
    EXPECT_EQ(fact("LWPOLYLINE"), "2");
    EXPECT_EQ(fact("CIRCLE"), "1");
    EXPECT_EQ(fact("SOLID"), "1");
    // The stream buffer is global, so it is emptied for the tests that follow.
    gOutDataBuffer.clear();
}

TEST(ExportTest, VersionsAndFormats)
{
    struct Case {
        int format, version;
        const char* start;
    };
    // Each row pairs a version choice with the code the DWG must start with: 0 gives AC1009, 1
    // gives AC1014, 2 gives AC1015 and 3 gives AC1018.
    const Case cases[] = {{1, 3, "AC1018"}, {1, 0, "AC1009"}, {1, 1, "AC1014"}, {1, 2, "AC1015"}};
    TempFolder folder;
    for (const Case& c : cases) {
        // The stream is built again for each case, so no case depends on what the export before it
        // left in the buffer.
        SmallPlanStream();
        DXFExportParams params;
        params.pszOutputFile = (folder.path() / ("plan" + std::to_string(c.version) + ".dwg")).string();
        params.dScalar = 78.74;
        params.iFormat = c.format;
        params.iVersion = c.version;
        std::string reason;
        ASSERT_TRUE(Export(&params, {}, &reason)) << reason;
        EXPECT_EQ(FileStart(params.pszOutputFile), c.start);
    }
    gOutDataBuffer.clear();
}

TEST(ExportTest, KitFailureIsNoSuccess)
{
    // Null parameters are answered with false, here without a place for the reason.
    EXPECT_FALSE(Export(nullptr));
    TempFolder folder;
    SmallPlanStream();
    DXFExportParams params;
    // The folder named here is never created, so the output file cannot be opened. The export must
    // then return false, give a reason and leave no file.
    params.pszOutputFile = (folder.path() / "missing" / "plan.dxf").string();
    params.dScalar = 2.0;
    std::string reason;
    EXPECT_FALSE(Export(&params, {}, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(params.pszOutputFile));
    gOutDataBuffer.clear();
}

// Counts by layer and type together, giving lines such as "Velmor Layer 1:CIRCLE=2". This shows
// that entities land on the right layer as well as in the right number.
const char* kEzdxfLayerCounts = R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
print(f"errors={len(doc.audit().errors)}")
for (layer, kind), count in sorted(Counter((e.dxf.layer, e.dxftype()) for e in doc.modelspace()).items()):
    print(f"{layer}:{kind}={count}")
)";

using ExportHouseTest = ExportFixture;

TEST_F(ExportHouseTest, EveryKindReachesTheFileAsItsRecords)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    all_kinds::Build(document_);
    ExportASDXFFile(false);
    const auto records = Records();
    // The expected numbers come from the record stream itself, decoded before the export, so the
    // test compares what went in with what ezdxf finds.
    auto count = [&](int32_t type) { return std::to_string(OfType(records, type).size()); };
    // Lines and polylines are added up because both become LWPOLYLINE in the file.
    const std::size_t lines = OfType(records, kVelmorLine).size() + OfType(records, kVelmorPolyline).size();
    // These minimums make sure the design really produced plenty of records. Without them, an
    // empty stream and an empty file would agree on the line and text counts.
    ASSERT_GT(lines, 40u);
    ASSERT_GT(OfType(records, kVelmorText).size(), 15u);

    TempFolder folder;
    DXFExportParams params;
    params.pszOutputFile = (folder.path() / "house.dxf").string();
    params.dScalar = 2.0;
    params.iVersion = 3;
    std::string reason;
    ASSERT_TRUE(Export(&params, {}, &reason)) << reason;
    const RunResult result = RunEzdxf(kEzdxfLayerCounts, Quote(params.pszOutputFile));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Facts facts = FactsOf(result.output);
    // Here a missing key reads as "0", because the script prints no line for a type that does not
    // occur, while the record count for it would be "0".
    auto fact = [&](const std::string& key) { return facts.count(key) ? facts.find(key)->second : std::string("0"); };
    EXPECT_EQ(fact("errors"), "0") << result.output;
    EXPECT_EQ(fact("Velmor Layer 1:LWPOLYLINE"), std::to_string(lines)) << result.output;
    EXPECT_EQ(fact("Velmor Layer 1:CIRCLE"), count(kVelmorCircle)) << result.output;
    EXPECT_EQ(fact("Velmor Layer 1:SOLID"), count(kVelmorSolid)) << result.output;
    EXPECT_EQ(fact("Velmor Layer 1:TEXT"), count(kVelmorText)) << result.output;
    // This is a fixed number, so a circle lost before the stream is written is noticed too. The
    // comparisons with the file alone would miss it.
    EXPECT_EQ(count(kVelmorCircle), "2") << "the pier and the plant";
    gOutDataBuffer.clear();
}

}  // namespace
