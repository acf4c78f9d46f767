// DXF files that broke the kit once (tests/data/fuzz/dxf/, found by fuzzing
// and by reading the kit's output with another reader): every cut reads or
// raises the kit's error, and each whole file reads, is written back as text
// DXF in every version and reads again as the same entities. They are the
// DXF fuzz target's seeds too.

#include "platform/cadkit/entities.h"
#include "platform/cadkit/error.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/dxf_round_trip.h"
#include "tests/platform/cadkit/recording_sink.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using namespace cadkit;
using namespace cadkit_test;

namespace {

namespace fs = std::filesystem;

fs::path Found(const char* name = "")
{
    const char* data = std::getenv("DOMISTO_TEST_DATA");
    EXPECT_NE(data, nullptr) << "DOMISTO_TEST_DATA names tests/data (ctest sets it)";
    return fs::path(data ? data : "") / "fuzz" / "dxf" / name;
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Database> Read(const std::string& bytes)
{
    return readDxf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(CadkitDxfFound, FilesThatBrokeTheKitReadWriteAndReadBack)
{
    ASSERT_TRUE(fs::is_directory(Found())) << Found();
    for (const fs::directory_entry& entry : fs::directory_iterator(Found())) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string whole = Bytes(entry.path());
        KeepFuzzSeed("dxf", whole);
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            try {
                Read(whole.substr(0, cut));
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), ErrorCode::BadFile) << cut;
            }
        }
        std::unique_ptr<Database> drawing;
        ASSERT_NO_THROW(drawing = Read(whole));
        EXPECT_EQ(DxfRoundTripFault(*drawing), "");
    }
}

// A linetype's and a viewport's name is one line of the file: a line break
// in it is written as a space. (The reader keeps no viewports: the written
// line is checked.)
TEST(CadkitDxfFound, NamesWithALineBreakAreWrittenOnOneLine)
{
    auto drawing = Read(Bytes(Found("linetype-name-with-line-break.dxf")));
    auto viewport = std::make_unique<ViewportTableRecord>();
    viewport->name = "Plan\nTop";
    drawing->table(TableKind::Viewport).add(std::move(viewport));
    for (Version version : kWrittenDxfVersions) {
        SCOPED_TRACE(VersionName(version));
        const std::string text = writeDxf(*drawing, version, 17, false);
        EXPECT_NE(text.find("\nPlan Top\n"), std::string::npos);
        auto back = Read(text);
        int linetypes = 0;
        for (ObjectId id : back->table(TableKind::Linetype).recordIds())
            linetypes += id.safeOpenObject<LinetypeTableRecord>()->name == " ";
        EXPECT_EQ(linetypes, 1);
    }
}

// -1.7976931348623157e308 written at 16 digits would be past the largest
// double; at 17 (also when fewer are asked for) it reads back as itself.
TEST(CadkitDxfFound, ARealNearTheLargestDoubleReadsBackAsItself)
{
    auto drawing = Read(Bytes(Found("real-near-largest-double.dxf")));
    for (int precision : {17, 16, 6}) {
        SCOPED_TRACE(precision);
        auto back = Read(writeDxf(*drawing, Version::R2000, precision, false));
        ASSERT_EQ(back->modelSpace().entityIds().size(), 1u);
        const auto* line = back->modelSpace().entityIds()[0].safeOpenObject<Line>();
        EXPECT_EQ(line->start.x, -std::numeric_limits<double>::max());
    }
}

// A bulge of 1e-320 gives no finite arc: the segment is drawn straight.
TEST(CadkitDxfFound, ABulgeTooSmallForAFiniteArcIsAStraightSegment)
{
    auto drawing = Read(Bytes(Found("subnormal-bulge.dxf")));
    RecordingSink sink(*drawing);
    sink.DrawModelSpace();
    EXPECT_EQ(sink.Kinds().find("arc"), std::string::npos) << sink.Kinds();
    for (const Primitive& p : sink.primitives) {
        EXPECT_TRUE(std::isfinite(p.radius) && std::isfinite(p.start) && std::isfinite(p.sweep)) << p.kind;
        for (const Point3d& point : p.points)
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) << p.kind;
    }
    EXPECT_TRUE(ArcFromBulge({0, 5}, {10, 5}, 1e-320).straight());
    EXPECT_TRUE(ArcFromBulge({0, 5}, {10, 5}, std::nan("")).straight());
    EXPECT_FALSE(ArcFromBulge({0, 5}, {10, 5}, 1e-300).straight());
}

}  // namespace
