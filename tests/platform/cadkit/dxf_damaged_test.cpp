/*
 * Feeds the DXF reader damaged, cut and extreme input and checks that it gives back a drawing or
 * throws the kit's Error, with BadFile as its code. Most inputs begin as bytes that writeDxf makes
 * from one fixture drawing; they are then edited or cut as plain strings and handed to readDxf
 * through Read. Small binary files are put together by hand from Code and Str pieces behind the
 * binary file mark. The edits depend on the exact text the writer puts out, so the helpers that
 * search for a pattern fail the test when it is not there.
 */
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/fixtures.h"
#include "tests/platform/cadkit/recording_sink.h"

#include <gtest/gtest.h>

using namespace cadkit;
using namespace cadkit_test;
using namespace std::string_literals;

namespace {

std::unique_ptr<Database> Read(const std::string& bytes)
{
    return readDxf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Gives the code of the error that reading throws. When nothing is thrown it records a failure and
// returns InvalidArgument, so a comparison with BadFile fails as well. An exception of another
// type passes through to the test framework.
ErrorCode CodeOf(const std::string& bytes)
{
    try {
        Read(bytes);
    } catch (const Error& e) {
        return e.code();
    }
    ADD_FAILURE() << "no error";
    return ErrorCode::InvalidArgument;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced, so a pattern must be long enough to hit the intended group
    // first. EXPECT is used because ASSERT cannot return from a function with a result.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The value line that starts with `start` (its code line included) becomes `value`.
std::string ValueReplaced(std::string text, const std::string& start, const std::string& value)
{
    std::size_t at = text.find(start);
    EXPECT_NE(at, std::string::npos) << start;
    if (at == std::string::npos)
        return text;
    // Steps over the rest of the code line to the value line, then replaces up to its line break.
    // With start " 50\n90" a value line of "90.0" becomes `value` whole, and no digits of the old
    // number stay behind.
    std::size_t from = text.find('\n', at) + 1;
    return text.replace(from, text.find('\n', from) - from, value);
}

std::string Binary(std::initializer_list<std::string> parts)
{
    // The length is given because the mark ends in a zero byte, which a plain string constructor
    // would leave out: 18 letters and spaces, CR, LF, 0x1A and 0 make 22.
    std::string bytes("AutoCAD Binary DXF\r\n\x1a\0", 22);
    for (const std::string& p : parts)
        bytes += p;
    return bytes;
}

// A group code as two bytes, low byte first: 310 is 0x136 and becomes 0x36 0x01.
std::string Code(int code) { return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)}; }
std::string Str(const char* s) { return std::string(s) + '\0'; }

}  // namespace

TEST(CadkitDxfDamaged, DamagedFilesRaiseTheKitsError)
{
    const std::string text = writeDxf(*ExportLikeDatabase(2.0), Version::R2000, 16, false);
    const std::string binary = writeDxf(*ExportLikeDatabase(2.0), Version::R2000, 16, true);
    const std::string r12binary = writeDxf(*ExportLikeDatabase(2.0), Version::R12, 16, true);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The offsets choose where a file breaks. "AcDbCircle" with its zero byte takes 11 bytes and
    // the next code 2, so +16 leaves 3 of a double's 8 bytes. The closing EOF group is 2 + 4
    // bytes, so dropping 5 leaves half a code. The chunk announces 0xC8 = 200 bytes and has 3.
    const Case cases[] = {
        {"empty", ""},
        {"not a drawing", "hello\nworld\n"},
        {"group code out of range", "99999\nSECTION\n"},
        {"a section without a name", "  0\nSECTION\n  0\nENDSEC\n"},
        {"cut inside the entities", text.substr(0, text.find("CIRCLE") + 20)},
        {"cut inside a group", text.substr(0, text.find("AcDbCircle") + 3)},
        {"bad number", Replaced(text, " 40\n5.0\n", " 40\n5.x\n")},
        {"number not finite", Replaced(text, " 40\n5.0\n", " 40\nnan\n")},
        {"bad whole number", Replaced(text, " 70\n4\n", " 70\nfour\n")},
        {"block without its end", Replaced(text, "ENDBLK", "ENDBLX")},
        {"binary cut inside a double", binary.substr(0, binary.find("AcDbCircle") + 16)},
        {"binary cut inside a code", binary.substr(0, binary.size() - 5)},
        {"binary R12 cut", r12binary.substr(0, r12binary.size() / 2 + 3)},
        {"binary text without its end", Binary({Code(0), Str("SECTION"), Code(2), "HEAD"})},
        {"binary chunk past the end", Binary({Code(0), Str("SECTION"), Code(2), Str("OBJECTS"), Code(310), "\xC8", "abc"})},
        {"binary double not finite",
         Binary({Code(0), Str("SECTION"), Code(2), Str("ENTITIES"), Code(0), Str("CIRCLE"), Code(40),
                 std::string("\x00\x00\x00\x00\x00\x00\xF0\x7F", 8), Code(0), Str("ENDSEC"), Code(0), Str("EOF")})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf(c.bytes), ErrorCode::BadFile) << c.what;
}

TEST(CadkitDxfDamaged, EveryCutOfAFileReadsOrFailsCleanly)
{
    // Run under the sanitizers: no cut may read outside the data.
    for (bool binary : {false, true}) {
        const std::string whole = writeDxf(*ExportLikeDatabase(2.0), Version::R2004, 16, binary);
        // Starts at 0, so empty input is tried too. A cut that reads without an error also passes.
        for (std::size_t cut = 0; cut < whole.size(); cut += 13) {
            try {
                Read(whole.substr(0, cut));
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), ErrorCode::BadFile) << cut;
            }
        }
    }
}

TEST(CadkitDxfDamaged, ChangedBytesReadOrFailCleanlyAndWhatReadsDraws)
{
    // Run under the sanitizers: a changed byte may give any value anywhere.
    for (bool binary : {false, true}) {
        const std::string whole = writeDxf(*ExportLikeDatabase(2.0), Version::R2004, 16, binary);
        for (std::size_t at = 0; at < whole.size(); at += 11) {
            for (char value : {'\0', '\xFF', '9', '\n'}) {
                // A fresh copy each time, so just one byte differs from the good file.
                std::string changed = whole;
                changed[at] = value;
                try {
                    auto db = Read(changed);
                    RecordingSink sink(*db);
                    // Drawing is inside the try block, so an error thrown while drawing must carry
                    // BadFile too.
                    sink.DrawModelSpace();
                } catch (const Error& e) {
                    EXPECT_EQ(e.code(), ErrorCode::BadFile) << at << ": " << e.what();
                }
            }
        }
    }
}

TEST(CadkitDxfDamaged, ValuesAtTheEdgesOfTheirRangeReadWithoutHarm)
{
    std::string text = writeDxf(*ExportLikeDatabase(2.0), Version::R2000, 16, false);
    // The smallest 64-bit whole number; its absolute value does not fit the same type.
    text = Replaced(text, " 62\n5\n", " 62\n-9223372036854775808\n");
    text = ValueReplaced(text, " 50\n90", "1e308");
    // With the start at 1e308, end minus start would be -2e308, past the range of a double.
    text = ValueReplaced(text, " 51\n270", "-1e308");
    auto db = Read(text);
    EXPECT_EQ(db->modelSpace().entityIds().size(), 7u);
    RecordingSink sink(*db);
    sink.DrawModelSpace();  // huge angles neither hang nor overflow
    EXPECT_NE(sink.Kinds().find("arc"), std::string::npos);
    // `text` already holds the three extreme values and was read without an error above, so the
    // error here comes from the 70 group: 1e300 is no whole number the reader takes.
    EXPECT_EQ(CodeOf(Replaced(text, " 70\n4\n", " 70\n1e300\n")), ErrorCode::BadFile);
}

TEST(CadkitDxfDamaged, CountsInTheFileAreNotTrusted)
{
    std::string text = writeDxf(*ExportLikeDatabase(2.0), Version::R2000, 16, false);
    // The polyline's vertex count now claims two billion while two vertices follow; the vertices
    // present decide the result.
    text = Replaced(text, " 90\n2\n", " 90\n2000000000\n");
    auto db = Read(text);
    auto* line = dynamic_cast<Polyline*>(db->getObject(db->modelSpace().entityIds().front().handle()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->numVerts(), 2u);
}

TEST(CadkitDxfDamaged, MissingFileAndDwgAreReported)
{
    try {
        readFile("/nonexistent/folder/plan.dxf");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::CannotOpenFile);
    }
    // The s suffix keeps the zero bytes: the string is 11 bytes long, where a plain literal would
    // end after "AC1018".
    std::string dwg = "AC1018\0\0\0\0\0"s;
    try {
        readBytes(std::span(reinterpret_cast<const std::uint8_t*>(dwg.data()), dwg.size()));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(e.code(), ErrorCode::CannotOpenFile);
    }
}
