#include "platform/files.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "domisto-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Put(const fs::path& relative, const std::string& content = "x")
    {
        const fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static unsigned Mode(const fs::path& path)
    {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path dir_;
};

TEST_F(FilesTest, FindsPathsWithoutRegardToCase)
{
    Put("TREES/Tree1.qti");
    Put("Other/b.QTI");
    Put("Other/B.qti");
    Put("Other/x.QTI");
    Put("Other/X.QTI");
    const struct {
        const char* asked;
        const char* found;  // null: nothing
    } cases[] = {
        {"TREES/Tree1.qti", "TREES/Tree1.qti"},
        {"trees/TREE1.QTI", "TREES/Tree1.qti"},
        {"Trees/./tree1.QTI", "TREES/./Tree1.qti"},
        {"other/b.qti", "Other/B.qti"},   // two variants, neither exact: the one that sorts first
        {"Other/x.QTI", "Other/x.QTI"},   // the exact one wins
        {"trees/tree2.qti", nullptr},
        {"nothing/tree1.qti", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<fs::path> found = FindPathNoCase(dir_ / c.asked);
        if (c.found)
            EXPECT_EQ(found, dir_ / c.found) << c.asked;
        else
            EXPECT_EQ(found, std::nullopt) << c.asked;
    }
    EXPECT_EQ(FindFileNoCase(dir_ / "trees", "TREE1.QTI"), std::nullopt) << "the folder is taken as given";
    EXPECT_EQ(FindFileNoCase(dir_ / "TREES", "TREE1.QTI"), dir_ / "TREES" / "Tree1.qti");
    EXPECT_EQ(FindPathNoCase(""), std::nullopt);
}

TEST_F(FilesTest, ReplacementKeepsPermissionsAndLeavesNoTemporaryFile)
{
    const fs::path old = Put("info.qti", "old");
    ::chmod(old.c_str(), 0600);
    EXPECT_TRUE(ReplaceFileContents(old, "new content"));
    EXPECT_EQ(Read(old), "new content");
    EXPECT_EQ(Mode(old), 0600u);

    const mode_t savedMask = ::umask(0077);
    const fs::path fresh = dir_ / "fresh.qti";
    EXPECT_TRUE(ReplaceFileContents(fresh, ""));
    ::umask(savedMask);
    EXPECT_EQ(Mode(fresh), 0644u);
    EXPECT_EQ(Read(fresh), "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fresh.qti", "info.qti"}));
}

TEST_F(FilesTest, ReplacementThroughALinkReplacesTheFileItNames)
{
    const fs::path target = Put("real.qti", "old");
    const fs::path link = dir_ / "link.qti";
    fs::create_symlink(target, link);
    EXPECT_TRUE(ReplaceFileContents(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
}

TEST_F(FilesTest, FailedReplacementKeepsTheOldFile)
{
    const fs::path target = Put("info.qti", "old");
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(ReplaceFileContents(dir_ / "missing" / "a.qti", "x"));
    EXPECT_FALSE(ReplaceFileContents(dir_ / "folder", "x"));
    EXPECT_FALSE(ReplaceFileContents(target / "a.qti", "x"));

    bool written = true;
    {
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Holds());
        written = ReplaceFileContents(target, std::string(10000, 'x'));
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "info.qti"}));
}

// The spare file of a ring of snapshots: written straight over, no file
// beside it; one that fails or is abandoned is removed, never left half done.
TEST_F(FilesTest, InPlaceWriteTruncatesAndAFailedOneRemovesTheFile)
{
    const fs::path spare = Put("spare.dat", "a longer old content");
    FileReplacement write;
    ASSERT_TRUE(write.StartInPlace(spare));
    EXPECT_TRUE(write.Append("new"));
    EXPECT_TRUE(write.Commit());
    EXPECT_EQ(Read(spare), "new");

    const fs::path fresh = dir_ / "fresh.dat";
    ASSERT_TRUE(write.StartInPlace(fresh));
    EXPECT_TRUE(write.Commit());
    EXPECT_EQ(Mode(fresh), 0600u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fresh.dat", "spare.dat"}));

    ASSERT_TRUE(write.StartInPlace(fresh));
    write.Abandon();
    EXPECT_FALSE(fs::exists(fresh));

    const fs::path other = Put("other.dat", "keep");
    fs::create_symlink(other, dir_ / "link.dat");
    EXPECT_FALSE(write.StartInPlace(dir_ / "link.dat"));
    EXPECT_EQ(Read(other), "keep");

    bool written = true;
    {
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Holds());
        written = write.StartInPlace(spare) && write.Append(std::string(10000, 'x')) && write.Commit();
        write.Abandon();
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(spare));
}

// Written over rather than truncated first: whatever the old file held, the
// file holds exactly what was appended.
TEST_F(FilesTest, InPlaceWriteLeavesOnlyWhatWasAppended)
{
    const struct {
        std::string old;
        std::vector<std::string> pieces;
    } cases[] = {
        {std::string(9000, 'o'), {"abc", "de"}},
        {"short", {std::string(5000, 'n'), "tail"}},
        {"same!", {"equal"}},
        {"something", {}},
    };
    for (const auto& c : cases) {
        const fs::path spare = Put("spare.dat", c.old);
        FileReplacement write;
        ASSERT_TRUE(write.StartInPlace(spare));
        std::string expected;
        for (const std::string& piece : c.pieces) {
            EXPECT_TRUE(write.Append(piece));
            expected += piece;
        }
        EXPECT_TRUE(write.Commit());
        EXPECT_EQ(Read(spare), expected) << c.old.size();
    }
}

}  // namespace
