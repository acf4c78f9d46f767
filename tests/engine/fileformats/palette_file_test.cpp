/*
 * Checks that palettes survive being stored in two forms: a tagged big-endian section of the
 * document stream, and a little-endian palette file that holds the active palette's sections and
 * entries without its name or active flag. Expected and damaged input is built byte by byte, so a
 * mistake shared by reader and writer still shows. Section tests go through the global stream
 * buffers and the current document: the input is loaded and the cursor rewound before a read, and
 * rewriting what was read gives bytes to compare. File tests work in a temporary folder and also
 * look at the alerts the shell recorded.
 */
#include "engine/fileformats/palette_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/document.h"
#include "engine/model/palettes.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The expected alert texts are spelled out here, so a change of wording in the engine fails the
// tests.
const char kLoadFailed[] = "Unable to load the palette file.";
const char kWriteFailed[] = "Unable to write the palette file.";

// Builds stored bytes by hand, independently of the writers under test.
struct Builder {
    // Byte order for values appended from now on; bytes already stored keep theirs, so set it
    // before the first append. The document section uses true, palette files false.
    bool big = true;
    Bytes bytes;

    // Appends the low `width` bytes of the value. For 622 (0x026E) at width 4 the shifts run 24,
    // 16, 8, 0 when big, giving 00 00 02 6E, and 0, 8, 16, 24 otherwise, giving 6E 02 00 00.
    // Negative numbers arrive as their two's complement bits.
    Builder& Int(uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i) {
            const int shift = big ? 8 * (width - 1 - i) : 8 * i;
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
        return *this;
    }
    Builder& Long(int32_t value) { return Int(static_cast<uint32_t>(value), 4); }
    Builder& Short(int32_t value) { return Int(static_cast<uint32_t>(value), 2); }
    Builder& Byte(uint8_t value) { return Int(value, 1); }
    // A text is its byte count as a long, then the bytes without a terminator, so it may contain
    // zero bytes and an empty text takes 4 bytes.
    Builder& Text(const std::string& text)
    {
        Long(static_cast<int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Writes the count, then a collapsed flag and a name per section. The flags alternate from 0,
    // so section 1 is collapsed and a reader that shifts sections by one is noticed.
    Builder& Sections(int count, const std::string& name = "S")
    {
        Long(count);
        for (int i = 0; i < count; ++i)
            Byte(static_cast<uint8_t>(i % 2)).Text(name);
        return *this;
    }
    // An entry record of a texture entry.
    Builder& Entry(int32_t refNumber, int32_t texture, const std::string& path = "", const std::string& label = "")
    {
        // Tag, number, kind, three colour parts and texture take 20 bytes; the two scales and
        // three aux values below add 10. The neighbouring values differ, so swapped fields show up
        // in the checks. With both texts empty an entry is 38 bytes.
        Long(620).Long(refNumber).Short(5).Short(1).Short(2).Short(3).Long(texture);
        Short(60).Short(70).Short(4).Short(5).Short(6);
        return Text(path).Text(label);
    }
};

class PaletteFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and holds the real folder name afterwards.
        char pattern[] = "/tmp/palette_file_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_NE(NewDocument(), nullptr);
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test that stops early may leave the folder without write permission, and its contents
        // could then not be removed. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        EngineTest::TearDown();
    }

    // Gives the current document's palettes varied content: a second,
    // inactive palette, every entry kind, texts, aux values, collapsed sections.
    static void FillPalettes()
    {
        // Needs a document whose first palette has at least three entries. The edits go to entries
        // 1, 2 and 3 in list order, which the tests later look up as -1001, -1002 and number 3.
        DocPaletteList* first = gCurDocument->itsPaletteList;
        first->sectionCollapsed[3] = 1;
        SetPaletteFixedText(first->sectionNames[3], kPaletteSectionNameSize, "Brick");
        PaletteList* entry = first->firstEntry;
        entry->kind = kPaletteEntryTexture;
        entry->textureID = 1158;
        // A negative scale and the aux value 65535 below are edge cases for 16-bit fields: the
        // first must come back signed, the second must not turn into -1.
        entry->textureScale = {-5, 300};
        entry->auxValues[1] = 65535;
        entry = entry->next;
        entry->kind = kPaletteEntryColor;
        entry->color = {200, 100, 50};
        SetPaletteEntryText(&entry->label, "Warm red");
        entry = entry->next;
        entry->kind = kPaletteEntryCustomTexture;
        SetPaletteEntryText(&entry->texturePath, "/home/user/Textures/slate.png");

        DocPaletteList* second = AddNewDocPaletteList();
        SetPaletteFixedText(second->name, kPaletteNameSize, "Second Palette");
        // Marks the fourth entry of the second palette only. The first palette has texture 0
        // there, so loading its file into the second palette must turn this -7 into 0.
        second->firstEntry->next->next->next->textureID = -7;
    }

    // Returns a copy of the output buffer, so a later write does not change the result. A version
    // without palettes gives an empty vector.
    static Bytes WriteSection(int32_t version)
    {
        BeginStreamWrite();
        DoWritePalettes(version);
        return gOutDataBuffer;
    }
    // Loads the bytes as stream input. Rewinding and clearing the failure state belong to it:
    // tests read many damaged inputs in a row, and one failed read must not decide the next.
    static void TakeIn(const Bytes& bytes)
    {
        gInDataBuffer = bytes;
        gInDataBufferPos = 0;
        ClearStreamReadFailure();
    }
    static int PaletteCount()
    {
        int count = 0;
        for (DocPaletteList* p = gCurDocument->itsPaletteList; p; p = p->next)
            ++count;
        return count;
    }
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    static Bytes FileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void PutFile(const fs::path& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
};

TEST_F(PaletteFileTest, SectionLayoutIsBigEndianWithItsTags)
{
    const Bytes bytes = WriteSection(11200);
    Builder expected;
    // A new document already has one active palette, so the section starts with count 1, tag 622,
    // active flag 1, the name and the section count.
    expected.Long(1).Long(622).Byte(1).Text("Default Palette").Long(15).Byte(0).Text("Group 1");
    ASSERT_GE(bytes.size(), expected.bytes.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(expected.bytes.size())), expected.bytes);

    // The first entry record follows the 15 sections and the entry count.
    Builder entry;
    // Starts with the entry count 150, then the first untouched entry: number 1, kind 0, white, no
    // texture, scales of 100, aux values of 255 and two empty texts.
    entry.Long(150).Long(620).Long(1).Short(0).Short(255).Short(255).Short(255).Long(0);
    entry.Short(100).Short(100).Short(255).Short(255).Short(255).Long(0).Long(0);
    Builder sections;
    sections.Long(15);
    for (int i = 1; i <= 15; ++i)
        sections.Byte(0).Text("Group " + std::to_string(i));
    // Palette count, tag, active flag, name length and the 15 letters of the name make 28 bytes.
    // The sections take 4 + 9 * 12 + 6 * 13 = 190, since names from "Group 10" on are a byte
    // longer. The entry count is therefore at offset 218.
    const size_t entryAt = 4 + 4 + 1 + 4 + 15 + sections.bytes.size();
    ASSERT_GE(bytes.size(), entryAt + entry.bytes.size());
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(entryAt),
                    bytes.begin() + static_cast<long>(entryAt + entry.bytes.size())),
              entry.bytes);
    // `entry` is 42 bytes including the entry count, so a record is 38. The section is 218 + 4 +
    // 150 * 38 + 4 + 4 = 5930 bytes, the last two terms being the closing tags 621 for the palette
    // and 623 for the section.
    EXPECT_EQ(bytes.size(), entryAt + 4 + 150 * (entry.bytes.size() - 4) + 4 + 4);
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), Builder().Long(621).Long(623).bytes);
}

TEST_F(PaletteFileTest, SectionRoundTripGivesTheSamePalettesAndBytes)
{
    FillPalettes();
    const Bytes written = WriteSection(11200);

    // Reads into a fresh document, so nothing set by FillPalettes can be mistaken for something
    // that was read.
    NewDocument();
    TakeIn(written);
    ASSERT_TRUE(DoReadPalettes(11200));
    EXPECT_EQ(GetMark(), written.size());
    ASSERT_EQ(PaletteCount(), 2);
    // Comparing the rewritten bytes covers the stored fields of both palettes at once; the checks
    // below show that the lookups by reference find the values too.
    EXPECT_EQ(WriteSection(11200), written);

    const DocPaletteList* first = gCurDocument->itsPaletteList;
    EXPECT_EQ(first->active, 1);
    EXPECT_EQ(first->next->active, 0);
    EXPECT_STREQ(first->next->name, "Second Palette");
    EXPECT_STREQ(first->sectionNames[3], "Brick");
    EXPECT_EQ(first->sectionCollapsed[3], 1);
    EXPECT_EQ(GetPaletteTextureID(-1001), 1158);
    EXPECT_EQ(GetPaletteTextureScale(-1001).x, -5);
    EXPECT_EQ(GetPaletteRGBColor(-1002), (RGBColor{200, 100, 50}));
    EXPECT_STREQ(GetPaletteEntryFromRefID(2)->label, "Warm red");
    EXPECT_STREQ(GetPaletteEntryFromRefID(3)->texturePath, "/home/user/Textures/slate.png");
    EXPECT_EQ(GetPaletteEntryFromRefID(4)->texturePath, nullptr);
}

// Only 11000, 11100 and 11200 carry the section; reading another version
// keeps the palettes the document had.
TEST_F(PaletteFileTest, OnlyTheVersionsWithPalettesWriteAndReadTheSection)
{
    const struct {
        int32_t version;
        bool hasSection;
    } cases[] = {{10000, false}, {10800, false}, {10900, false}, {11000, true},
                 {11100, true},  {11200, true},  {12000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(DocumentVersionHasPalettes(c.version), c.hasSection);
        EXPECT_EQ(WriteSection(c.version).empty(), !c.hasSection);
        // The same valid section without palettes is offered to each version. Where the section is
        // read, the existing palette goes and the count is 0; elsewhere the palette stays and the
        // cursor has not moved.
        TakeIn(Builder().Long(0).Long(623).bytes);
        EXPECT_TRUE(DoReadPalettes(c.version));
        EXPECT_EQ(PaletteCount(), c.hasSection ? 0 : 1);
        if (!c.hasSection) {
            EXPECT_EQ(GetMark(), 0u);
        }
        // Back to a single active palette, because the next version may expect to find exactly
        // one.
        DeleteAllDocPalettes();
        AddNewDocPaletteList()->active = 1;
    }

    DocState* settings = gCurDocument->itsDocState;
    // The settings are detached just for this write and put back, leaving the document whole for
    // teardown.
    gCurDocument->itsDocState = nullptr;
    EXPECT_TRUE(WriteSection(11200).empty()) << "the writer needs settings";
    gCurDocument->itsDocState = settings;
}

TEST_F(PaletteFileTest, EmptySectionLeavesNoPalette)
{
    TakeIn(Builder().Long(0).Long(623).bytes);
    EXPECT_TRUE(DoReadPalettes(11000));
    EXPECT_EQ(gCurDocument->itsPaletteList, nullptr);
    EXPECT_EQ(GetPaletteTextureID(-1001), 0);
    EXPECT_EQ(WriteSection(11200), Builder().Long(0).Long(623).bytes);
}

// Entries take their numbers by position; texts are cut to the field limits;
// sections and entries beyond the palette's are passed over; a record with no
// entries is closed by its own 621.
TEST_F(PaletteFileTest, ReaderKeepsPositionsAndFieldLimits)
{
    Builder b;
    // Everything here exceeds what a palette keeps: a 200-byte name comes back as 127 characters,
    // 80-byte section names as 63, and two of the 17 sections and of the 152 entries are dropped.
    // Their bytes must still be consumed, or the next tag would be looked for in the wrong place.
    b.Long(2).Long(622).Byte(1).Text(std::string(200, 'n')).Sections(17, std::string(80, 's'));
    b.Long(152);
    for (int i = 0; i < 152; ++i)
        b.Entry(7, 1000 + i, i == 0 ? std::string(600, 'p') : "", i == 1 ? std::string(1, '\0') + "x" : "");
    b.Long(621);
    b.Long(622).Byte(0).Text("Empty").Sections(15).Long(0).Long(621);
    b.Long(623);
    TakeIn(b.bytes);

    ASSERT_TRUE(DoReadPalettes(11100));
    EXPECT_EQ(GetMark(), b.bytes.size());
    ASSERT_EQ(PaletteCount(), 2);
    const DocPaletteList* palette = gCurDocument->itsPaletteList;
    EXPECT_EQ(std::strlen(palette->name), 127u);
    EXPECT_EQ(std::strlen(palette->sectionNames[14]), 63u);
    EXPECT_EQ(palette->sectionCollapsed[1], 1);
    int32_t expected = 1;
    // The stored number is 7 for each entry, yet the list must count 1, 2, 3. Texture 1000 +
    // position shows that the order was kept; after the loop `expected` is one past the last
    // entry, hence 150.
    for (const PaletteList* entry = palette->firstEntry; entry; entry = entry->next, ++expected) {
        EXPECT_EQ(entry->refNumber, expected);
        EXPECT_EQ(entry->textureID, 1000 + expected - 1);
    }
    EXPECT_EQ(expected - 1, 150);
    const PaletteList* first = palette->firstEntry;
    EXPECT_EQ(std::strlen(first->texturePath), 511u);
    EXPECT_EQ(first->textureScale.y, 70);
    EXPECT_EQ(first->auxValues[2], 6);
    EXPECT_EQ(first->color, (RGBColor{1, 2, 3}));
    EXPECT_EQ(first->next->label, nullptr) << "a text starting with a zero byte is none";
    EXPECT_STREQ(palette->next->name, "Empty");
    EXPECT_EQ(palette->next->firstEntry->kind, kPaletteEntryEmpty);
}

TEST_F(PaletteFileTest, DamagedSectionsAreReportedAndReadNoFurther)
{
    FillPalettes();
    const Bytes good = WriteSection(11200);
    // The cut stays below the full size, so each input lacks at least its last byte. The first 400
    // bytes, with header, sections and early entries, are cut at each position; the similar
    // entries after them are sampled every 97 bytes.
    for (size_t cut = 0; cut < good.size(); cut += (cut < 400 ? 1 : 97)) {
        TakeIn(Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        ASSERT_FALSE(DoReadPalettes(11200)) << "cut at " << cut;
        ASSERT_LE(GetMark(), cut);
    }

    // These have a wrong value where the reader relies on a count, length or tag. In "more records
    // than counted", for instance, the count is 1, so after the first 621 the reader needs 623 but
    // meets another 622.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"negative palette count", Builder().Long(-1).Long(623).bytes},
        {"no end tag", Builder().Long(0).Long(622).bytes},
        {"more records than counted",
         Builder().Long(1).Long(622).Byte(0).Text("A").Sections(15).Long(0).Long(621).Long(622).bytes},
        {"text longer than the data", Builder().Long(1).Long(622).Byte(0).Long(0x7FFFFFFF).bytes},
        {"negative text length", Builder().Long(1).Long(622).Byte(0).Long(-4).Long(0).bytes},
        {"negative section count", Builder().Long(1).Long(622).Byte(0).Text("A").Long(-1).bytes},
        {"negative entry count", Builder().Long(1).Long(622).Byte(0).Text("A").Sections(15).Long(-1).Long(621).bytes},
        {"foreign tag among entries",
         Builder().Long(1).Long(622).Byte(0).Text("A").Sections(15).Long(2).Entry(1, 5).Long(999).Long(621).Long(623)
             .bytes},
        {"foreign tag after a record",
         Builder().Long(2).Long(622).Byte(0).Text("A").Sections(15).Long(0).Long(621).Long(5).bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakeIn(c.bytes);
        EXPECT_FALSE(DoReadPalettes(11200));
    }
}

// An entry's values are taken as one run when they are all there: the same
// palettes, cursor and answer as reading them value by value, whole and cut
// anywhere.
TEST_F(PaletteFileTest, RunReadsGiveWhatValueReadsGive)
{
    FillPalettes();
    const Bytes good = WriteSection(11200);
    // What a caller can observe of a read: its answer, where the cursor stopped and the resulting
    // palettes, rendered as section bytes so that one comparison covers their contents.
    struct Outcome {
        bool read;
        uint64_t mark;
        Bytes palettes;
        bool operator==(const Outcome&) const = default;
    };
    auto readWith = [](const Bytes& bytes, bool valueByValue) {
        TakeIn(bytes);
        // The optional lets the scoped switch be made on demand and still last until the lambda
        // returns; made inside the `if` it would end before the read.
        std::optional<ScopedValueByValueReads> plain;
        if (valueByValue)
            plain.emplace();
        const bool read = DoReadPalettes(11200);
        const uint64_t mark = GetMark();
        return Outcome{read, mark, WriteSection(11200)};
    };
    // Texts longer than their fields, more sections and entries than kept.
    Builder over;
    over.Long(1).Long(622).Byte(1).Text(std::string(200, 'n')).Sections(17, std::string(80, 's'));
    over.Long(152);
    for (int i = 0; i < 152; ++i)
        over.Entry(7, 1000 + i, i % 3 == 0 ? std::string(600, 'p') : "", i == 1 ? std::string(1, '\0') + "x" : "l");
    over.Long(621).Long(623);
    for (const Bytes& input : {good, over.bytes}) {
        // Past 600 bytes the step of 13 may jump over the full length, so the uncut input is read
        // separately after the loop.
        for (size_t cut = 0; cut <= input.size(); cut += (cut < 600 ? 1 : 13)) {
            const Bytes bytes(input.begin(), input.begin() + static_cast<long>(cut));
            ASSERT_EQ(readWith(bytes, false), readWith(bytes, true)) << "cut at " << cut;
        }
        const Outcome whole = readWith(input, false);
        EXPECT_TRUE(whole.read);
        EXPECT_EQ(whole, readWith(input, true));
    }
    EXPECT_EQ(readWith(good, false).palettes, good);
}

// A record cut short inside its entries keeps every entry read whole, with
// its texts, and leaves the one it was cut in and those after it as made.
TEST_F(PaletteFileTest, CutEntriesKeepTheOnesReadWhole)
{
    Builder b;
    b.Long(1).Long(622).Byte(0).Text("Cut").Sections(15).Long(4);
    // Offsets just after each entry. The entries are 43, 44, 45 and 46 bytes long: 30 fixed, 9 for
    // the path and 4 plus i for the label.
    std::vector<size_t> ends;
    for (int i = 0; i < 4; ++i) {
        b.Entry(i + 1, 2000 + i, "path" + std::to_string(i), std::string(i, 'l'));
        ends.push_back(b.bytes.size());
    }
    for (const bool valueByValue : {false, true}) {
        // Starts 13 bytes into the first entry, when nothing is whole yet, and ends one byte short
        // of the fourth, so cuts fall in fixed values, lengths and texts alike.
        for (size_t cut = ends[0] - 30; cut < ends[3]; ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << (valueByValue ? ", value by value" : ""));
            TakeIn(Bytes(b.bytes.begin(), b.bytes.begin() + static_cast<long>(cut)));
            std::optional<ScopedValueByValueReads> plain;
            if (valueByValue)
                plain.emplace();
            ASSERT_FALSE(DoReadPalettes(11200));
            // Counts the ends at or before the cut. A cut exactly at ends[0] gives 1, because that
            // entry is complete even though the next tag is missing; one byte less gives 0.
            const auto whole = static_cast<int>(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
            ASSERT_EQ(PaletteCount(), 1);
            int i = 0;
            // Looks at five entries although four were stored, so one that the record never
            // reaches is checked as well.
            for (const PaletteList* entry = gCurDocument->itsPaletteList->firstEntry; i < 5; entry = entry->next, ++i) {
                if (i < whole) {
                    EXPECT_EQ(entry->textureID, 2000 + i);
                    EXPECT_STREQ(entry->texturePath, ("path" + std::to_string(i)).c_str());
                    // The first label has length 0; a null label and an empty one are both
                    // accepted for it.
                    EXPECT_EQ(entry->label ? std::string(entry->label) : std::string(), std::string(i, 'l'));
                } else {
                    EXPECT_EQ(entry->kind, kPaletteEntryEmpty);
                    EXPECT_EQ(entry->textureID, 0);
                    EXPECT_EQ(entry->texturePath, nullptr);
                    EXPECT_EQ(entry->label, nullptr);
                }
            }
        }
    }
}

TEST_F(PaletteFileTest, PaletteFileLayoutAndRoundTrip)
{
    FillPalettes();
    const fs::path path = dir_ / "warm.pal";
    ASSERT_TRUE(PaletteFileWrite(path));
    const Bytes bytes = FileBytes(path);
    Builder head;
    head.big = false;
    // The file opens with a version and goes straight to the sections: there is no 622, name or
    // active flag, which is why a file can be loaded into a differently named palette.
    head.Long(10000).Long(15).Byte(0).Text("Group 1");
    ASSERT_GT(bytes.size(), head.bytes.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.bytes.size())), head.bytes);
    Builder tail;
    tail.big = false;
    tail.Long(621);
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), tail.bytes);

    // Into the second palette, made active: its name and flag stay.
    SetActiveDocPaletteListByName("Second Palette");
    // Fetched after the switch, so the file goes into the second palette. The lookups by reference
    // below use the active palette and so read the loaded values.
    DocPaletteList* target = GetActiveDocPaletteList();
    KeepFuzzSeedFile("palette", path);
    ASSERT_TRUE(PaletteFileOpen(path, target->firstEntry));
    EXPECT_STREQ(target->name, "Second Palette");
    EXPECT_EQ(target->active, 1);
    EXPECT_STREQ(target->sectionNames[3], "Brick");
    EXPECT_EQ(GetPaletteTextureID(-1001), 1158);
    EXPECT_EQ(GetPaletteRGBColor(-1002), (RGBColor{200, 100, 50}));
    EXPECT_STREQ(GetPaletteEntryFromRefID(3)->texturePath, "/home/user/Textures/slate.png");
    EXPECT_EQ(GetPaletteEntryFromRefID(4)->textureID, 0) << "overwritten by the file";

    const fs::path again = dir_ / "again.pal";
    ASSERT_TRUE(PaletteFileWrite(again));
    // Written from the second palette this time. The bytes match the first file because neither
    // the name nor the flag is part of it.
    EXPECT_EQ(FileBytes(again), bytes);
    EXPECT_TRUE(shell.alerts().empty());
}

// Versions 10000, 11000 and 11200 are read; any other, or a damaged file, is
// refused with the alert and changes nothing.
TEST_F(PaletteFileTest, PaletteFileVersionsAndDamage)
{
    // A small file with one entry, numbered 9 to show that the loaded entry takes number 1 from
    // its position.
    auto file = [](int32_t version) {
        Builder b;
        b.big = false;
        b.Long(version).Sections(15, "Loaded").Long(1).Entry(9, 4242).Long(621);
        return b.bytes;
    };
    const Bytes good = file(10000);
    // The cut at 30 falls right after the second of 15 sections (8 + 2 * 11 bytes). Dropping the
    // last 10 bytes removes the closing tag, the label length and half of the path length.
    const struct {
        const char* name;
        Bytes bytes;
        bool accepted;
    } cases[] = {
        {"10000", good, true},
        {"11000", file(11000), true},
        {"11200", file(11200), true},
        {"12000", file(12000), false},
        {"9999", file(9999), false},
        {"cut in the sections", Bytes(good.begin(), good.begin() + 30), false},
        {"cut in the entry", Bytes(good.begin(), good.end() - 10), false},
        {"no closing tag", Bytes(good.begin(), good.end() - 4), false},
        {"empty", {}, false},
    };
    const fs::path path = dir_ / "p.pal";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted file changes the palette, so each case starts from a new one with its alerts
        // cleared; otherwise "Loaded" or 4242 from an earlier case could hide a partial load.
        DeleteAllDocPalettes();
        AddNewDocPaletteList()->active = 1;
        shell.Clear();
        PutFile(path, c.bytes);

        KeepFuzzSeedFile("palette", path);
        EXPECT_EQ(PaletteFileOpen(path, GetCurrentPaletteList()), c.accepted);
        const DocPaletteList* palette = GetActiveDocPaletteList();
        // A refused file must leave the first section name and texture untouched, also when the
        // damage comes after complete sections, so values may not reach the palette before the
        // whole file has been accepted.
        EXPECT_STREQ(palette->sectionNames[0], c.accepted ? "Loaded" : "Group 1");
        EXPECT_EQ(palette->firstEntry->textureID, c.accepted ? 4242 : 0);
        EXPECT_EQ(palette->firstEntry->refNumber, 1);
        if (c.accepted) {
            EXPECT_TRUE(shell.alerts().empty());
        } else {
            ASSERT_EQ(shell.alerts().size(), 1u);
            EXPECT_EQ(shell.alerts()[0].message, kLoadFailed);
            EXPECT_EQ(shell.alerts()[0].informative,
                      "Please ensure the file is not damaged and was not created by a newer version of Velmor! "
                      "Domisto.");
            EXPECT_TRUE(shell.alerts()[0].sheet);
        }
        EXPECT_TRUE(gInDataBuffer.empty()) << "the input is released";
    }
}

TEST_F(PaletteFileTest, PaletteFileOpenWithoutFileListOrActivePalette)
{
    EXPECT_FALSE(PaletteFileOpen(dir_ / "missing.pal", GetCurrentPaletteList()));
    EXPECT_TRUE(shell.alerts().empty()) << "a file that cannot be opened shows nothing";
    // Without an entry list there is nothing to fill, and the answer is true even though the file
    // does not exist.
    EXPECT_TRUE(PaletteFileOpen(dir_ / "missing.pal", nullptr));
    // The list is fetched while a palette is still active; the next line then leaves none active,
    // and both opening and writing have to refuse without an alert.
    PaletteList* entries = GetCurrentPaletteList();
    SetActiveDocPaletteListByName("none");
    EXPECT_FALSE(PaletteFileOpen(dir_ / "missing.pal", entries));
    EXPECT_FALSE(PaletteFileWrite(dir_ / "x.pal"));
    EXPECT_FALSE(fs::exists(dir_ / "x.pal"));
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(PaletteFileTest, FailedPaletteWriteIsReportedAndKeepsTheOldFile)
{
    const fs::path path = dir_ / "keep.pal";
    PutFile(path, {1, 2, 3});
    // Root is not held back by folder permissions, so this part is skipped for it. Mode 0500
    // forbids creating files in the folder but not writing to an existing writable one, so the
    // refusal shows that the old file is not overwritten directly.
    if (::geteuid() != 0) {
        ::chmod(dir_.c_str(), 0500);
        EXPECT_FALSE(PaletteFileWrite(path));
        ::chmod(dir_.c_str(), 0700);
        EXPECT_EQ(FileBytes(path), (Bytes{1, 2, 3}));
    }
    // A missing parent folder fails for root too, so the alert checks below have something to
    // examine when the block above was skipped.
    EXPECT_FALSE(PaletteFileWrite(dir_ / "no-such-folder" / "p.pal"));
    ASSERT_FALSE(shell.alerts().empty());
    for (const AlertRequest& alert : shell.alerts()) {
        EXPECT_EQ(alert.message, kWriteFailed);
        EXPECT_EQ(alert.informative, "Please ensure that adequate disk space exists on your hard drive.");
    }
}

}  // namespace
