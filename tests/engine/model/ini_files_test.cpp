/*
 * Checks reading and writing of section and key files through the GetPrivateProfile and
 * WritePrivateProfile calls, and through IniFile and CachedIniFile, which hold a file read whole.
 * The fixture writes a content into a temporary folder, the test calls the functions on its path,
 * and Read fetches the raw text where the exact bytes matter. Two rules run through the tests: the
 * ways of reading agree with one another, and the writer changes the entry that the reader would
 * find. A write that fails must leave the old file as it was. The closing table for IsWin32Path
 * needs no file.
 */
#include "engine/model/ini_files.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/fuzz_seeds.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class IniFilesTest : public EngineTest {
protected:
    std::string Write(std::string_view content, const char* name = "info.qti")
    {
        // The content is also handed on as a fuzz seed under "ini". Writing a name again replaces
        // that file, which the tests on changed files depend on.
        KeepFuzzSeed("ini", content);
        return folder_.Write(name, content).string();
    }
    std::string Read(const std::string& path) { return TempContent::Read(path); }
    // Gives a path without creating anything, so it also serves for missing files and for names in
    // another letter case.
    std::string PathOf(const char* name) const { return (folder_.root() / name).string(); }

    // The fixture is built anew for each test, so files are not carried from one test to the next.
    TempContent folder_;
};

// Only the first section of the asked name is searched, and in it the first entry that has a value
// wins. In "Width=" followed by "Width=5" the empty line is passed over and the result is 5; in
// "Width=12=13" the value ends at the second equals sign, which gives 12.
TEST_F(IniFilesTest, IntegerReaderTable)
{
    // A line is read in pieces of at most 4095 characters. The filler takes up one whole piece, so
    // the "Width=7" after it starts the next piece and is read as a line of its own.
    const std::string longPiece(4095, 'x');
    const struct {
        const char* name;
        std::string content;
        const char* section;
        const char* key;
        // No entry holds the default, so a 0 for "Width=abc", which is found but has no digits,
        // can be told from an entry that was not found.
        int32_t expected;  // -7 is the default
    } cases[] = {
        {"case of header and key", "[SIZE]\nWIDTH = 12\n", "Size", "width", 12},
        {"double equals", "[Size]\nWidth==12\n", "Size", "Width", 12},
        {"second equals ends the value", "[Size]\nWidth=12=13\n", "Size", "Width", 12},
        {"empty value is no entry", "[Size]\nWidth=\nWidth=5\n", "Size", "Width", 5},
        {"leading equals is no entry", "[Size]\n=12\nWidth=4\n", "Size", "Width", 4},
        {"no digits", "[Size]\nWidth=abc\n", "Size", "Width", 0},
        {"sign, blanks and trailing text", "[Size]\r\n\t Width = -34cm \r\n", "Size", "Width", -34},
        {"key missing", "[Size]\nHeight=3\n", "Size", "Width", -7},
        {"only in a second section of the name", "[Size]\nHeight=2\n[Other]\n[Size]\nWidth=9\n", "Size", "Width", -7},
        {"only after the next section", "[Size]\nHeight=2\n[Next]\nWidth=9\n", "Size", "Width", -7},
        {"before any section", "Width=1\n[Size]\n", "Size", "Width", -7},
        {"first entry wins", "[Size]\nWidth=1\nwidth=2\n", "Size", "Width", 1},
        {"semicolon starts a key", "[Size]\n;Width=8\n", "Size", ";Width", 8},
        {"blanks around the asked names", "[Size]\nWidth=6\n", " Size\t", "\tWidth ", 6},
        {"a long line reads as several", "[Size]\n" + longPiece + "Width=7\n", "Size", "Width", 7},
        {"clamped to 32 bits", "[Size]\nWidth=99999999999\n", "Size", "Width", 2147483647},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.content);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, -7, path.c_str()), c.expected) << c.name;
        // The file read whole answers alike.
        const std::optional<IniFile> whole = IniFile::Read(path.c_str());
        ASSERT_TRUE(whole) << c.name;
        EXPECT_EQ(whole->GetInt(c.section, c.key, -7), c.expected) << c.name;
        // Every round rewrites the same file name, so this check also needs the cache to notice
        // the new content.
        ASSERT_NE(CachedIniFile(path.c_str()), nullptr);
        EXPECT_EQ(CachedIniFile(path.c_str())->GetInt(c.section, c.key, -7), c.expected) << c.name;
    }
    // A missing file, a null section and a null path all give the default back.
    EXPECT_EQ(GetPrivateProfileInt("Size", "Width", -7, PathOf("missing.qti").c_str()), -7);
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "Width", -7, PathOf("info.qti").c_str()), -7);
    EXPECT_EQ(GetPrivateProfileInt("Size", "Width", -7, nullptr), -7);
}

TEST_F(IniFilesTest, ReadersFindTheFileInAnotherLetterCase)
{
    Write("[Size]\nWidth=48\n", "STONE.qti");
    // The default differs from the stored 48, so the result shows that the file was really found
    // and read.
    EXPECT_EQ(GetPrivateProfileInt("Size", "Width", 12, PathOf("stone.QTI").c_str()), 48);
}

TEST_F(IniFilesTest, TextReaderCopiesCutsAndKeepsTheDestinationOnBadArguments)
{
    const std::string path = Write("[Description]\nTrimName = Crown moulding \n");
    char text[64];
    // The result is the length without the terminator: "Crown moulding" has 14 characters once the
    // blank at its end is dropped.
    EXPECT_EQ(GetPrivateProfileString("Description", "TrimName", "Done", text, sizeof text, path.c_str()), 14);
    EXPECT_STREQ(text, "Crown moulding");

    // When the default is copied the result is 0, not the length of the default, so a caller can
    // tell the two apart.
    EXPECT_EQ(GetPrivateProfileString("Description", "Name", "Done", text, sizeof text, path.c_str()), 0);
    EXPECT_STREQ(text, "Done");
    EXPECT_EQ(GetPrivateProfileString("Description", "TrimName", "Done", text, sizeof text,
                                      PathOf("missing.qti").c_str()),
              0);
    EXPECT_STREQ(text, "Done");

    // Cut to the destination, always terminated.
    char small[6];
    // The filler would show up in the comparison if the terminator were missing. Six bytes leave
    // room for five characters, and the default is cut in the same way but still reports 0.
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(GetPrivateProfileString("Description", "TrimName", "Done", small, sizeof small, path.c_str()), 5);
    EXPECT_STREQ(small, "Crown");
    EXPECT_EQ(GetPrivateProfileString("Description", "Name", "Defaults", small, sizeof small, path.c_str()), 0);
    EXPECT_STREQ(small, "Defau");

    // Refused arguments leave the destination alone.
    char big[4096];
    std::strcpy(big, "keep");
    const struct {
        const char* name;
        const char* section;
        const char* defaultText;
        std::size_t size;
        const char* path;
    } refused[] = {
        {"size 4096", "Description", "Done", 4096, path.c_str()},
        {"size 0", "Description", "Done", 0, path.c_str()},
        {"null section", nullptr, "Done", 16, path.c_str()},
        {"null default", "Description", nullptr, 16, path.c_str()},
        {"null path", "Description", "Done", 16, nullptr},
    };
    // The key and the buffer stay the same in all rounds, so the one bad argument of the row is
    // what causes the refusal.
    for (const auto& c : refused) {
        EXPECT_EQ(GetPrivateProfileString(c.section, "TrimName", c.defaultText, big, c.size, c.path), 0) << c.name;
        EXPECT_STREQ(big, "keep") << c.name;
    }
    // 4095 is the largest size accepted. One more is refused above, even though this buffer would
    // hold it.
    EXPECT_EQ(GetPrivateProfileString("Description", "TrimName", "Done", big, 4095, path.c_str()), 14);
}

TEST_F(IniFilesTest, FileReadWholeGivesTheTextsTheReaderGives)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and the text after it in the content; a plain literal would
    // end at "ab". The value of Long is longer than a 4095 piece, and the second section differs
    // from the first only in case, so both readers have to treat these alike.
    const std::string content = "[Description]\r\nName = Oak \r\nCut=ab\0cd\nLong="s + std::string(5000, 'y') +
                                "\n[description]\nName=Second\n[Other]\nName=Other\n\tBlank = \n";
    const std::string path = Write(content);
    const std::optional<IniFile> whole = IniFile::Read(PathOf("INFO.QTI").c_str());  // found in any case
    ASSERT_TRUE(whole);
    const char* keys[][2] = {{"Description", "Name"}, {"Description", "Cut"}, {"Description", "Long"},
                             {"Other", "Name"},       {"Other", "Blank"},     {"Missing", "Name"},
                             {"Description", ""},     {"", "Name"}};
    // Size 1 has room for the terminator alone, and 4095 is the largest the reader accepts, still
    // less than the 5000 characters of Long.
    for (std::size_t size : {std::size_t{1}, std::size_t{4}, std::size_t{251}, std::size_t{4095}}) {
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(key[0]) + "/" + key[1] + " in " + std::to_string(size));
            // Both buffers start with the same filler and are compared in full, so a byte that
            // just one reader writes beyond the terminator shows up as well.
            std::string expected(size, '#');
            std::string actual(size, '#');
            EXPECT_EQ(whole->GetString(key[0], key[1], "Done", actual.data(), size),
                      GetPrivateProfileString(key[0], key[1], "Done", expected.data(), size, path.c_str()));
            EXPECT_EQ(actual, expected);
        }
    }
    // For a missing file Read gives an empty optional, and the cache gives a null pointer.
    EXPECT_FALSE(IniFile::Read(PathOf("missing.qti").c_str()));
    EXPECT_EQ(CachedIniFile(PathOf("missing.qti").c_str()), nullptr);
}

TEST_F(IniFilesTest, CachedFileIsReadAgainOnceTheFileChanges)
{
    const std::string path = Write("[Size]\nWidth=1\n");
    EXPECT_EQ(CachedIniFile(path.c_str())->GetInt("Size", "Width", 0), 1);
    // Just written: a change of the same size in the same instant is still seen.
    Write("[Size]\nWidth=2\n");
    EXPECT_EQ(CachedIniFile(path.c_str())->GetInt("Size", "Width", 0), 2);

    // Settled files are kept while they stay as they are.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // The wait puts the last change more than two seconds back, so the file counts as settled.
    // Without it the cache might read the file again between these two calls, and the pointers
    // would differ.
    const std::shared_ptr<const IniFile> kept = CachedIniFile(path.c_str());
    EXPECT_EQ(CachedIniFile(path.c_str()), kept);
    EXPECT_EQ(kept->GetInt("Size", "Width", 0), 2);
    // The new value is as long as the old one, so the size of the file cannot give the change
    // away.
    ASSERT_TRUE(WritePrivateProfileString("Size", "Width", "3", path.c_str()));
    EXPECT_EQ(CachedIniFile(path.c_str())->GetInt("Size", "Width", 0), 3);
    EXPECT_EQ(kept->GetInt("Size", "Width", 0), 2);  // a holder keeps what it read
    Write("[Size]\nWidth=40\n");
    EXPECT_EQ(CachedIniFile(path.c_str())->GetInt("Size", "Width", 0), 40);
}

TEST_F(IniFilesTest, WriterTable)
{
    // A new key goes directly under its header when another section follows, but to the end when
    // its section is the last. The rest of the file is tidied on the way: "  a=1 \r\n" comes back
    // as "a=1\n", without the outer blanks and the carriage return.
    const struct {
        const char* name;
        const char* before;  // null: no file
        const char* key;
        const char* after;
    } cases[] = {
        {"new file", nullptr, "Width", "[Size]\nWidth=100\n"},
        {"section appended after an empty line", "  a=1 \r\n[Other]\nb=2", "Width",
         "a=1\n[Other]\nb=2\n\n[Size]\nWidth=100\n"},
        {"new key first in a section followed by another", "[Size]\nHeight=2\n\n[Other]\nx=1\n", "Width",
         "[Size]\nWidth=100\nHeight=2\n\n[Other]\nx=1\n"},
        {"new key at the end of the last section", "[Size]\nHeight=2", "Width", "[Size]\nHeight=2\nWidth=100\n"},
        {"only the key's own line is replaced", "[Size]\nHeightMax=3\nHeight=1\n[Other]\n", "Height",
         "[Size]\nHeightMax=3\nHeight=100\n[Other]\n"},
        {"header and key in another case", "[SIZE]\n width = 1\n", "Width", "[SIZE]\nWidth=100\n"},
        {"a value-less line of the key", "[Size]\nWidth=\n", "Width", "[Size]\nWidth=100\n"},
        {"same key in another section untouched", "[Other]\nWidth=5\n[Size]\n", "Width",
         "[Other]\nWidth=5\n[Size]\nWidth=100\n"},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf("written.qti");
        // Takes away the file of the round before, so that the row with a null content really
        // starts without one.
        fs::remove(path);
        if (c.before)
            Write(c.before, "written.qti");
        EXPECT_TRUE(WritePrivateProfileString("Size", c.key, "100", path.c_str())) << c.name;
        // The raw text is compared first, since a correct value alone would not show a line lost
        // or moved elsewhere in the file.
        EXPECT_EQ(Read(path), c.after) << c.name;
        EXPECT_EQ(GetPrivateProfileInt("Size", c.key, -7, path.c_str()), 100) << c.name;
    }
}

// The writer sees the file in the pieces the reader reads, so the entry set is
// the entry read (a fuzzer found a long line whose second piece held the key:
// the reader kept finding it after a new entry was written at the end).
TEST_F(IniFilesTest, WriterSetsTheEntryTheReaderFinds)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string before;
        // In the last row the header [] ends Size, so Width=7 lies outside it and the default is
        // read. The write then has to put its entry where Size is still open, or 48 would not be
        // found afterwards.
        int32_t read;  // before the write
    } cases[] = {
        {"the key in a long line's second piece", "[Size]\n" + std::string(4095, 'x') + "Width=7\n", 7},
        {"a header ended by a zero byte", "[Size]\0junk\nWidth=7\n"s, 7},
        {"a long line ending exactly at a piece", "[Size]\n" + std::string(4095, 'y') + "\nWidth=7\n", 7},
        {"an empty section name ends the section", "[Size]\nHeight=1\n[]\nWidth=7\n", -7},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.before, "pieces.qti");
        // Confirms that the reader sees the content as the row describes before the write is
        // judged.
        ASSERT_EQ(GetPrivateProfileInt("Size", "Width", -7, path.c_str()), c.read) << c.name;
        EXPECT_TRUE(WritePrivateProfileString("Size", "Width", "48", path.c_str())) << c.name;
        EXPECT_EQ(GetPrivateProfileInt("Size", "Width", -7, path.c_str()), 48) << c.name;
    }
}

TEST_F(IniFilesTest, WriterKeepsPermissionsAndWritesIntoTheFileOfAnotherCase)
{
    const std::string fresh = PathOf("fresh.qti");
    ASSERT_TRUE(WritePrivateProfileString("Size", "Width", "100", fresh.c_str()));
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    // The mask leaves the permission bits; st_mode holds the file type as well.
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    const std::string existing = Write("[Size]\nWidth=1\n", "Stone.QTI");
    ::chmod(existing.c_str(), 0600);
    // The path differs from the existing name in case alone. The entry must land in the existing
    // file, with no second file beside it, and the 0600 set above must survive instead of becoming
    // the 0644 of a new file.
    ASSERT_TRUE(WritePrivateProfileString("Size", "Width", "2", PathOf("stone.qti").c_str()));
    EXPECT_EQ(Read(existing), "[Size]\nWidth=2\n");
    EXPECT_FALSE(fs::exists(PathOf("stone.qti")));
    ASSERT_EQ(::stat(existing.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(IniFilesTest, WriterFailsWithoutDestroyingTheOldFile)
{
    const std::string path = Write("[Size]\nWidth=1\n");
    // The cast gives both elements of the list one type; a bare nullptr next to a string literal
    // could not be deduced.
    for (const char* section : {static_cast<const char*>(nullptr), ""})
        EXPECT_FALSE(WritePrivateProfileString(section, "Width", "2", path.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Size", "", "2", path.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Size", "Width", nullptr, path.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Size", "Width", "2", nullptr));

    // Something at the path that cannot be read as a file is not replaced.
    fs::create_directory(PathOf("folder.qti"));
    // The directory must still be there afterwards, so the writer may not clear the path before it
    // knows that it can read it.
    EXPECT_FALSE(WritePrivateProfileString("Size", "Width", "2", PathOf("folder.qti").c_str()));
    EXPECT_TRUE(fs::is_directory(PathOf("folder.qti")));

    // A write that stops short keeps the old file whole.
    bool written = true;
    {
        // The value of 8000 characters cannot fit under the limit of 4096 bytes, so the write has
        // to break off. The inner scope lifts the limit before the results are checked and the
        // file is read back.
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Holds());
        written = WritePrivateProfileString("Size", "Width", std::string(8000, '9').c_str(), path.c_str());
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(path), "[Size]\nWidth=1\n");
}

TEST_F(IniFilesTest, SeveralEntriesGoInOneWriteOrNotAtAll)
{
    const std::string path = Write("[Description]\nName=Old\n");
    // The entries take effect in order: the first replaces a value, the second creates the section
    // Size, and the third finds that section and goes to its end.
    const ProfileEntry entries[] = {{"Description", "Name", "New"}, {"Size", "Width", "-1"}, {"Size", "Height", "12"}};
    ASSERT_TRUE(WritePrivateProfileStrings(entries, path.c_str()));
    EXPECT_EQ(Read(path), "[Description]\nName=New\n\n[Size]\nWidth=-1\nHeight=12\n");

    // One bad entry: the file stays as it was.
    const ProfileEntry bad[] = {{"Description", "Name", "Newer"}, {"Size", "", "1"}};
    EXPECT_FALSE(WritePrivateProfileStrings(bad, path.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("Size", "Height", 0, path.c_str()), 12);
    char name[16] = {};
    GetPrivateProfileString("Description", "Name", "", name, sizeof name, path.c_str());
    EXPECT_STREQ(name, "New");
}

TEST(IsWin32PathTest, Table)
{
    // Leading blanks are skipped. What follows counts as a Windows path if it has a colon after
    // its first letter, starts with a backslash, or is shorter than two characters, which is why
    // "a" does and "ab" does not.
    const struct {
        const char* path;
        bool windows;
    } cases[] = {
        {"C:\\a\\b", true}, {"\\server\\a", true}, {"", true},  {"a", true},
        {" a", true},       {" \tC:x", true},      {"/Users/Shared/a", false},
        {"stone.jpg", false}, {"ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWin32Path(c.path), c.windows) << '"' << c.path << '"';
    // Null is treated like the empty text. The cast selects the pointer form, as there is also a
    // call with a std::string.
    EXPECT_TRUE(IsWin32Path(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsWin32Path(std::string("/home/a")));
}

}  // namespace
