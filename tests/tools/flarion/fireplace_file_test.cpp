/*
 * Checks that a fireplace record survives the trip through a .krz file, and that a broken file or
 * a failed save leaves the earlier state alone. Each test builds a fireplace in record_ with
 * BuiltStandard, then either saves it with WriteKRZFile or lays down bytes made by TableEncoder,
 * and compares what comes back. The encoder states the layout a second time, so a mistake shared
 * by the tool's reader and writer still shows. The offsets used to damage or lengthen a file
 * follow from that same layout. Files live in a folder that the fixture makes and removes around
 * each test.
 */
#include "tools/flarion/fireplace_file.h"

#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "engine/model/document_lists.h"
#include "engine/model/palettes.h"
#include "tests/support/fuzz_seeds.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The fireplace file encoded straight from its layout table, apart from the
// tool's field lists and the byte stream. A custom texture is given by its
// path (`paths` maps identifiers to paths).
class TableEncoder {
public:
    explicit TableEncoder(std::vector<std::pair<int32_t, std::string>> paths = {}) : paths_(std::move(paths)) {}

    // Appends to out_ without emptying it, so one encoder serves one record; a second call would
    // return both files joined. With built-in textures alone the result is 471 bytes: 61 up to the
    // faces, then 81, 60, 81, 2, 93, 31 and 62 for the groups in the order below.
    Bytes Encode(const FireplaceState& s)
    {
        // The text has its length in front and no closing zero, 4 + 36 bytes, so the style code
        // starts at offset 40.
        S32(36);
        for (const char* c = "Velmor! Hearthwise (KRZ) Object File"; *c; ++c)
            out_.push_back(static_cast<uint8_t>(*c));
        U16(s.style), U16(s.defaultStyle), U16(s.faceCount), U16(s.activeFace);
        out_.push_back(s.isBuilt);
        F(s.incrementAmount), F(s.rotationAngle), S32(0);
        for (int i = 0; i < 3; ++i) {
            out_.push_back(s.faceInclude[i]);
            F(s.faceWidth[i]), F(s.faceHeight[i]), F(s.faceDepth[i]);
            // With a built-in texture an element takes 14 bytes: 4 for the texture, 6 for the
            // colour, 4 for the scale. A face is thus 1 + 12 + 14 = 27 bytes; a firebox has four
            // floats and no flag, 30 bytes.
            Element(s.faceTextureID[i], s.faceColor[i], s.faceTextureScale[i]);
        }
        for (int i = 0; i < 2; ++i) {
            F(s.fireboxWidth[i]), F(s.fireboxHeight[i]), F(s.fireboxDepth[i]), F(s.fireboxElevation[i]);
            Element(s.fireboxTextureID[i], s.fireboxColor[i], s.fireboxTextureScale[i]);
        }
        for (int i = 0; i < 3; ++i) {
            out_.push_back(s.hearthInclude[i]);
            F(s.hearthWidth[i]), F(s.hearthHeight[i]), F(s.hearthDepth[i]);
            Element(s.hearthTextureID[i], s.hearthColor[i], s.hearthTextureScale[i]);
        }
        U16(static_cast<uint16_t>(s.angledHearth));
        for (int i = 0; i < 3; ++i) {
            out_.push_back(s.mantleInclude[i]);
            F(s.mantleWidth[i]), F(s.mantleHeight[i]), F(s.mantleDepth[i]), F(s.mantleElevation[i]);
            Element(s.mantleTextureID[i], s.mantleColor[i], s.mantleTextureScale[i]);
        }
        out_.push_back(s.chimneyInclude);
        F(s.chimneyWidth), F(s.chimneyHeight), F(s.chimneyDepth), F(s.chimneyElevation);
        Element(s.chimneyTextureID, s.chimneyColor, s.chimneyTextureScale);
        for (int i = 0; i < 2; ++i) {
            out_.push_back(s.chimneyPotInclude[i]);
            F(s.chimneyPotWidth[i]), F(s.chimneyPotHeight[i]), F(s.chimneyPotDepth[i]), F(s.chimneyPotElevation[i]);
            Element(s.chimneyPotTextureID[i], s.chimneyPotColor[i], s.chimneyPotTextureScale[i]);
        }
        return out_;
    }

private:
    void U16(uint16_t v) { out_.push_back(v & 0xFF), out_.push_back(v >> 8); }
    void U16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void S32(int32_t v)
    {
        // Shifting an unsigned copy gives the low byte first for negative values too: 36 becomes
        // 24 00 00 00 in hex, and -1 becomes four FF bytes.
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<uint8_t>(u >> shift));
    }
    void F(float v)
    {
        uint32_t bits;
        // Copies the bit pattern instead of converting the value, so a fraction, a NaN or a minus
        // zero is stored exactly.
        std::memcpy(&bits, &v, 4);
        S32(static_cast<int32_t>(bits));
    }
    void Element(int32_t texture, const RGBColor& c, const ShortPoint& scale)
    {
        bool custom = false;
        for (const auto& [id, path] : paths_) {
            if (id != texture)
                continue;
            custom = true;
            // The -1 stands where the identifier would be and announces a path: its length, then
            // its characters with no closing zero. The element grows by 4 bytes plus the path.
            S32(-1), S32(static_cast<int32_t>(path.size()));
            out_.insert(out_.end(), path.begin(), path.end());
        }
        if (!custom)
            S32(texture);
        U16(c.red), U16(c.green), U16(c.blue);
        U16(scale.x), U16(scale.y);
    }

    std::vector<std::pair<int32_t, std::string>> paths_;
    Bytes out_;
};

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector. The buffer iterator takes raw bytes; a
    // formatted one would skip those that look like white space.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool SameRecord(const FireplaceState& a, const FireplaceState& b)
{
    // Compares only what the file stores, with floats bit for bit. The fireplaceID is not stored,
    // so a difference there goes unseen here and needs its own check.
    return TableEncoder().Encode(a) == TableEncoder().Encode(b);
}

int CountObjects(const Layer* layer)
{
    int count = 0;
    // Walks the layer's top level only; the children of a group are not counted.
    for (const Objex* o = layer->firstObject; o; o = o->next)
        ++count;
    return count;
}

class FireplaceFileTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        // The process number keeps test runs going on at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("flarion_krz_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder_);
        FireplaceBuildTest::TearDown();
    }

    // A built standard fireplace with a few built-in materials.
    void BuiltStandard()
    {
        Defaults(&SetSingleFireplaceDefaults);
        record_.faceTextureID[0] = 12;
        record_.hearthColor[0] = {0x8080, 0x4040, 0};
        record_.mantleTextureScale[0] = {150, 75};
        record_.incrementAmount = 0.5f;
        Build();
        record_.isBuilt = 1;
    }

    std::string File(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(FireplaceFileTest, BuiltInTexturesWrite471BytesAsTheTableAndReadBackByteForByte)
{
    BuiltStandard();
    const std::string path = File("standard.krz");
    ASSERT_TRUE(WriteKRZFile(path.c_str()));
    KeepFuzzSeedFile("fireplace_file", path);
    const Bytes written = ReadBytes(path);
    EXPECT_EQ(written.size(), 471u);
    EXPECT_EQ(written, TableEncoder().Encode(record_));

    const FireplaceState saved = record_;
    // The record is emptied and given a foreign identifier, so nothing left from the save can pass
    // for data that was read.
    record_ = FireplaceState{};
    record_.fireplaceID = 99;
    ASSERT_TRUE(ReadKRZFile(path.c_str()));
    EXPECT_TRUE(SameRecord(record_, saved));
    EXPECT_EQ(record_.fireplaceID, 0u);
    EXPECT_EQ(CountObjects(doc->itsCurLayer), 0) << "the old pieces go before the rebuild";

    const std::string again = File("again.krz");
    ASSERT_TRUE(WriteKRZFile(again.c_str()));
    EXPECT_EQ(ReadBytes(again), written);
}

TEST_F(FireplaceFileTest, ACustomTextureTravelsAsItsPathAndAPaletteReferenceAsItsTexture)
{
    BuiltStandard();
    std::string picture = "/pictures/old brick.png";
    const int32_t custom = NewCustomTextureID(picture);
    ASSERT_GE(custom, kFirstCustomTextureID);
    record_.chimneyTextureID = custom;
    PaletteList* entry = GetPaletteEntryFromRefID(1);
    ASSERT_NE(entry, nullptr);
    entry->kind = kPaletteEntryTexture;
    entry->textureID = 57;
    record_.faceTextureID[1] = PaletteReferenceID(1);
    ASSERT_EQ(PaletteReferenceID(1), -1001);

    const std::string path = File("custom.krz");
    ASSERT_TRUE(WriteKRZFile(path.c_str()));
    KeepFuzzSeedFile("fireplace_file", path);
    FireplaceState expected = record_;
    // The reference -1001 means something only beside this document's palette, so the file must
    // carry the texture it leads to, 57.
    expected.faceTextureID[1] = 57;
    const Bytes written = ReadBytes(path);
    EXPECT_EQ(written, TableEncoder({{custom, picture}}).Encode(expected));
    EXPECT_EQ(written.size(), 471u + 4 + picture.size());

    // Another session: a document that has never seen the picture.
    NewDocument();
    // The fixture's pointer has to follow to the new document, or the later checks would look at
    // the former one.
    doc = gCurDocument;
    ASSERT_EQ(GetCustomTextureIDPath(custom), nullptr);
    ASSERT_TRUE(ReadKRZFile(path.c_str()));
    // The new document hands out its own identifier, which need not equal the old one; only the
    // path has to match.
    ASSERT_GE(record_.chimneyTextureID, kFirstCustomTextureID);
    EXPECT_STREQ(GetCustomTextureIDPath(record_.chimneyTextureID), picture.c_str());
    EXPECT_EQ(record_.faceTextureID[1], 57);
}

TEST_F(FireplaceFileTest, APathOfNoLengthIsNoTexture)
{
    BuiltStandard();
    FireplaceState s = record_;
    // 30000 counts as custom here because the encoder's map lists it. With an empty path the field
    // is written as -1 followed by a length of 0.
    s.chimneyTextureID = 30000;
    Bytes bytes = TableEncoder({{30000, ""}}).Encode(s);
    WriteBytes(File("empty.krz"), bytes);
    ASSERT_TRUE(ReadKRZFile(File("empty.krz").c_str()));
    EXPECT_EQ(record_.chimneyTextureID, 0);
}

TEST_F(FireplaceFileTest, ExtraBytesAreSkipped)
{
    BuiltStandard();
    Bytes bytes = TableEncoder().Encode(record_);
    // A length of 3, low byte first, and three bytes to skip. They take the place of the four-byte
    // zero length, so the file grows from 471 to 474 bytes.
    const Bytes extra = {3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    // The extra length sits after the header (40), the codes (8), the flag and two floats.
    bytes.erase(bytes.begin() + 57, bytes.begin() + 61);
    bytes.insert(bytes.begin() + 57, extra.begin(), extra.end());
    WriteBytes(File("extra.krz"), bytes);
    const FireplaceState saved = record_;
    ASSERT_TRUE(ReadKRZFile(File("extra.krz").c_str()));
    EXPECT_TRUE(SameRecord(record_, saved));
}

// A damaged file changes nothing: not the record, not the pieces, not the
// document's custom textures.
TEST_F(FireplaceFileTest, DamagedFilesAreRefusedWithNothingChanged)
{
    BuiltStandard();
    FireplaceState good = record_;
    good.chimneyTextureID = 30000;
    const Bytes sound = TableEncoder({{30000, "/pictures/stone.png"}}).Encode(good);
    // Overwrites in place, so the size and all later offsets stay as they were. One byte is enough
    // to turn the text length 36 into 35, as the other three are already zero.
    const auto patched = [&](std::size_t at, Bytes with) {
        Bytes b = sound;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint8_t nanBytes[4];
    std::memcpy(nanBytes, &nan, 4);
    // Where the chimney's texture field starts: everything before it, by the table.
    const std::size_t chimneyTexture = 61 + 3 * 27 + 2 * 30 + 3 * 27 + 2 + 3 * 31 + 17;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"other magic text", patched(4, {'X'})},
        {"a magic length of 35", patched(0, {35})},
        {"a magic length of 0", patched(0, {0})},
        {"style 0", patched(40, {0, 0})},
        {"style 6", patched(40, {6, 0})},
        {"a width that is no number", patched(62, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]})},
        {"a negative extra length", patched(57, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"an extra length past the end", patched(57, {0xFF, 0xFF, 0, 0})},
        {"a path length past the end", patched(chimneyTexture + 4, {0xFF, 0xFF, 0, 0})},
        {"nothing", {}},
    };
    // Guards the sum above: if the -1 marker is not found here, the path length case would damage
    // some other field.
    ASSERT_EQ(Bytes(sound.begin() + chimneyTexture, sound.begin() + chimneyTexture + 4), Bytes(4, 0xFF));

    const int pieces = CountObjects(doc->itsCurLayer);
    ASSERT_GT(pieces, 0);
    const FireplaceState before = record_;
    const auto refused = [&](const Bytes& bytes, const std::string& what) {
        WriteBytes(File("damaged.krz"), bytes);
        EXPECT_FALSE(ReadKRZFile(File("damaged.krz").c_str())) << what;
        EXPECT_TRUE(SameRecord(record_, before)) << what;
        EXPECT_EQ(CountObjects(doc->itsCurLayer), pieces) << what;
        // The path ends at 403 + 19 = 422, so longer cuts still hold all of it. A reader that
        // registered textures while parsing would leave an entry behind.
        EXPECT_EQ(doc->itsCustomTextureList, nullptr) << what;
    };
    for (const auto& c : cases)
        refused(c.bytes, c.what);
    // Every cut of a sound file is refused; the whole file is read.
    for (std::size_t length = 0; length < sound.size(); ++length)
        refused(Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length)),
                "cut at " + std::to_string(length));
    EXPECT_FALSE(ReadKRZFile(File("missing.krz").c_str()));
    WriteBytes(File("sound.krz"), sound);
    // Shows that the refusals came from the damage and not from the file they were all made from.
    EXPECT_TRUE(ReadKRZFile(File("sound.krz").c_str()));
}

TEST_F(FireplaceFileTest, ASaveThatFailsKeepsTheLastGoodFile)
{
    BuiltStandard();
    const std::string path = File("kept.krz");
    ASSERT_TRUE(WriteKRZFile(path.c_str()));
    const Bytes first = ReadBytes(path);
    record_.faceWidth[0] += 12.0f;
    // Without write permission no file can be created or renamed in the folder, though an existing
    // one could still be overwritten in place. The expected failure therefore rests on the save
    // needing a new entry beside the old file.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool written = WriteKRZFile(path.c_str());
    // Given back before any check, so that TearDown can delete the folder whatever the outcome.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    // The superuser is not held back by these permissions, so the save may succeed there.
    if (geteuid() != 0) {
        EXPECT_FALSE(written);
    }
    if (!written) {
        EXPECT_EQ(ReadBytes(path), first);
    }
    EXPECT_FALSE(WriteKRZFile(File("no/such/folder.krz").c_str()));
    gCurFireplace = nullptr;
    EXPECT_FALSE(WriteKRZFile(File("none.krz").c_str()));
}

}  // namespace
