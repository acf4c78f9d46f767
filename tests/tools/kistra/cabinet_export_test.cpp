// The cabinet as a 3D object file: the old settings record's size and some
// of its fixed fields, each slab as two rings (the second raised by the
// slab's thickness) read back by the tools' object reader, and what stays
// out of the file.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "tests/tools/kistra/cabinet_fixture.h"
#include "engine/fileformats/object_doc_state.h"
#include "tools/kistra/cabinet_export.h"

#include <unistd.h>

#include <cstring>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The stream buffer iterator yields raw bytes, where a formatted one would skip those that look
// like white space. A file that cannot be opened gives an empty result, which the callers' size
// checks catch.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Header 6 bytes and the size 4: the record's bytes start here.
constexpr std::size_t kRecord = 10;
constexpr std::size_t kRecordBytes = 680;

// The low byte comes first: C5 13 gives 0x13C5, which is 5061. The cast makes values from 0x8000
// up negative.
int LittleShort(const Bytes& b, std::size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

class CabinetExportTest : public CabinetTest {
protected:
    void TearDown() override
    {
        // For a missing file, remove just returns false, so this also suits the test that writes
        // none.
        std::filesystem::remove(path());
        CabinetTest::TearDown();
    }
    // The process id keeps test programs running at the same time from sharing one file.
    std::string path() const { return "/tmp/kistra_export_" + std::to_string(getpid()) + ".qob"; }
};

TEST_F(CabinetExportTest, TheOldSettingsRecordIsItsSizeAndHoldsTheObjectsSetUp)
{
    Build(kBaseUnit);
    ASSERT_EQ(ExportToForgewell(path().c_str()), 1);
    const Bytes b = ReadAll(path());
    // Guards the fixed offsets below, the last of which reads two bytes just past the record.
    ASSERT_GT(b.size(), kRecord + kRecordBytes + 2);
    // The header holds its numbers highest byte first, 27 10 being 10000, while the fields inside
    // the record are read lowest byte first. The two must not be mixed up when an offset is added
    // here.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + kRecord), (Bytes{0, 0, 0x27, 0x10, 0, 2, 0, 0, 0x02, 0xC0}));
    EXPECT_EQ(LittleShort(b, kRecord + 22), 2);
    EXPECT_EQ(LittleShort(b, kRecord + 138), 5061);
    EXPECT_EQ(LittleShort(b, kRecord + 150), 2);
    EXPECT_EQ(LittleShort(b, kRecord + 234), 6);
    EXPECT_EQ(LittleShort(b, kRecord + 334), settings->unitSystem) << "the unit system ends the kept fields";
    EXPECT_EQ(LittleShort(b, kRecord + 336), 2);
    EXPECT_EQ(LittleShort(b, kRecord + 368), 14);
    EXPECT_EQ(LittleShort(b, kRecord + 676), 4);
    EXPECT_EQ(b[kRecord + 678], 1);
    EXPECT_EQ(LittleShort(b, kRecord + kRecordBytes), 0x6400) << "the layer record follows (100, big-endian)";
}

TEST_F(CabinetExportTest, TheWallDoorWindowAndRoofFieldsSitWhereTheOldRecordKeepsThem)
{
    Build(kBaseUnit);
    // The values differ from one another, so two swapped offsets cannot pass. The floats, such as
    // 6.5 and 30.25, are exact in binary, which lets them be compared for equality.
    settings->exteriorWallThickness = 6.5f;
    settings->wallHeight = 97.0f;  // a later field: not in the old record
    settings->doorStyle = 41;
    settings->windowStyle = 42;
    settings->windowWidth = 30.25f;
    settings->roofPitch = 7.5f;
    settings->dimensionFontSize = 43;
    ASSERT_EQ(ExportToForgewell(path().c_str()), 1);
    const Bytes b = ReadAll(path());
    ASSERT_GT(b.size(), kRecord + kRecordBytes);
    auto littleFloat = [&](std::size_t at) {
        // The top byte is widened to unsigned before its shift; as a plain int, a byte of 0x80 or
        // more would be shifted into the sign bit.
        const uint32_t bits = b[kRecord + at] | b[kRecord + at + 1] << 8 | b[kRecord + at + 2] << 16 |
                              static_cast<uint32_t>(b[kRecord + at + 3]) << 24;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    EXPECT_EQ(littleFloat(238), 6.5f);
    EXPECT_NE(littleFloat(246), 97.0f) << "the wall colour follows, not the wall height";
    EXPECT_EQ(LittleShort(b, kRecord + 252), 41);
    EXPECT_EQ(LittleShort(b, kRecord + 272), 42);
    EXPECT_EQ(littleFloat(274), 0.0f) << "the record's own two numbers";
    EXPECT_EQ(littleFloat(282), 30.25f);
    EXPECT_EQ(littleFloat(310), 7.5f);
    EXPECT_EQ(LittleShort(b, kRecord + 326), 43);
}

TEST_F(CabinetExportTest, EachSlabComesBackAsTwoRingsTheSecondRaisedByItsThickness)
{
    Build(kBaseUnit);
    // A piece on another floor, and one that is no four-cornered slab, stay out.
    Layer* second = GetLayerFromName("Second Floor");
    // It has four corners like a real slab, so its layer is the one reason for leaving it out.
    Objex* away = CreateObject(kFloorObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, second, nullptr);
    for (const auto& [x, z] : {std::pair{0.f, 0.f}, {5.f, 0.f}, {5.f, 5.f}, {0.f, 5.f}})
        AppendPointToObject(CreatePointAt(x, 0, z, away), away);
    AppendObjectToLayer(away, second);
    // This one is on the exported layer, so its three corners are the one reason for leaving it
    // out.
    Objex* triangle = CreateObject(kFloorObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                                   nullptr, nullptr, doc->itsCurLayer, nullptr);
    for (const auto& [x, z] : {std::pair{0.f, 0.f}, {5.f, 0.f}, {5.f, 5.f}})
        AppendPointToObject(CreatePointAt(x, 0, z, triangle), triangle);
    AppendObjectToLayer(triangle, doc->itsCurLayer);

    // The expected result, gathered from the current layer before the export runs. Objects of
    // other types are passed over and must be absent from the file too, or the counts below would
    // differ.
    std::vector<std::pair<std::vector<Vector3>, float>> slabs;  // corners and thickness, in plan units
    for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type != kFloorObj || o == triangle)
            continue;
        std::vector<Vector3> corners;
        // Plan heights grow downward, so taking away the base elevation lifts a corner: y = 0 with
        // an elevation of 35 inches gives -35 * Unit().
        for (const Poinz* p = o->firstPoint; p; p = p->next)
            corners.push_back(Vector3{p->position.x, p->position.y - o->baseElevation * Unit(), p->position.z});
        slabs.emplace_back(corners, o->param3 * Unit());
    }
    ASSERT_FALSE(slabs.empty());
    const Objex* firstSlab = doc->itsCurLayer->firstObject;
    // Taken as copies, so that a colour changed by the export and not put back would show.
    const RGBColor fillBefore = firstSlab->fillColor;
    const RGBColor penBefore = firstSlab->penColor;
    ASSERT_EQ(ExportToForgewell(path().c_str()), 1);
    EXPECT_EQ(firstSlab->fillColor.red, fillBefore.red) << "the slabs are left as they were";
    EXPECT_EQ(firstSlab->penColor.red, penBefore.red);

    // Read into a fresh document by the tools' object reader.
    DocumentModel* reader = NewDocument();
    ASSERT_TRUE(reader);
    // The reader adds to the current document, so the fresh one stands in for doc until the
    // comparison is over. Reading into doc would mix the file's pieces with the cabinet's own.
    gCurDocument = reader;
    ASSERT_TRUE(ObjectFileRead(path().c_str()));
    std::vector<Objex*> read;
    for (Objex* o = reader->itsCurLayer->firstObject; o; o = o->next)
        read.push_back(o);
    // Besides the count, the pairing by index below relies on the file and the reader keeping the
    // layer's object order.
    ASSERT_EQ(read.size(), slabs.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<Vector3> points;
        for (const Poinz* p = read[i]->firstPoint; p; p = p->next)
            points.push_back(p->position);
        ASSERT_EQ(points.size(), 8u);
        EXPECT_EQ(read[i]->ringCount, 2);
        const auto& [corners, thickness] = slabs[i];
        // Points 0 to 3 are the first ring and 4 to 7 the second, with corner k under corner k +
        // 4. Up is negative, so a slab 1.5 inches thick at y = -35 * Unit() has its second ring at
        // -36.5 * Unit().
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(points[k].x, corners[k].x, 1e-3);
            EXPECT_NEAR(points[k].y, corners[k].y, 1e-3);
            EXPECT_NEAR(points[k].z, corners[k].z, 1e-3);
            EXPECT_NEAR(points[k + 4].x, corners[k].x, 1e-3);
            EXPECT_NEAR(points[k + 4].y, corners[k].y - thickness, 1e-3) << "raised by the thickness";
        }
    }
    gCurDocument = doc;
}

TEST_F(CabinetExportTest, WithoutADocumentNothingIsWritten)
{
    // The export must return 0 and leave not even an empty file, so the document has to be checked
    // before the path is opened for writing.
    gCurDocument = nullptr;
    EXPECT_EQ(ExportToForgewell(path().c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path()));
    gCurDocument = doc;
}

}  // namespace
