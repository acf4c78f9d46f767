#include "platform/mac_roman.h"
#include "platform/numbers.h"
#include "platform/session.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(NumbersTest, FormatAndParseIgnoreTheProcessLocale)
{
    ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(numbers::FormatFixed(2.5, 2), "2.50");
    EXPECT_EQ(numbers::FormatFixed(0.76962, 4), "0.7696");
    EXPECT_EQ(numbers::FormatFixed(-0.0001, 2), "0.00");
    EXPECT_EQ(numbers::FormatShortest(30.3125), "30.3125");
    EXPECT_EQ(numbers::ParseDouble(" 2.5 "), 2.5);
}

TEST(NumbersTest, CFormatsKeepTheirCorners)
{
    ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(numbers::FormatFixedC(-0.0001, 2), "-0.00");
    EXPECT_EQ(numbers::FormatFixedC(6.5, 0), "6");  // ties to even, as printf
    EXPECT_EQ(numbers::FormatFixedC(0.76962, 4), "0.7696");
    EXPECT_EQ(numbers::FormatGeneral(30.3125, 20), "30.3125");
    EXPECT_EQ(numbers::FormatGeneral(-0.0, 20), "-0");
    EXPECT_EQ(numbers::FormatGeneral(1e10, 20), "10000000000");
    EXPECT_EQ(numbers::FormatGeneral(0.1f, 20), "0.10000000149011611938");
}

TEST(NumbersTest, ParseTable)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"12", 12.0}, {"+3.5", 3.5}, {"-.25", -0.25}, {"1e3", 1000.0}, {"", std::nullopt},
                 {"2,5", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"+-1", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(numbers::ParseDouble(c.text), c.value) << c.text;
    EXPECT_EQ(numbers::ParseInt("42"), 42);
    EXPECT_EQ(numbers::ParseInt("4.2"), std::nullopt);

    size_t used = 0;
    EXPECT_EQ(numbers::LeadingDouble("12.5'-3\"", &used), 12.5);
    EXPECT_EQ(used, 4u);
    EXPECT_EQ(numbers::LeadingDouble("ft", &used), 0.0);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(numbers::LeadingInt(" 7 apples"), 7);
}

TEST(MacRomanTest, RoundTripsTheUpperHalf)
{
    std::string all;
    for (int byte = 0x20; byte < 0x100; ++byte)
        all.push_back(static_cast<char>(byte));
    EXPECT_EQ(UnicodeToMacRoman(MacRomanToUnicode(all)), all);
    EXPECT_EQ(MacRomanToUtf8("\x8E\xA5\xDB"), "é•€");
    EXPECT_EQ(Utf8ToMacRoman("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\x8E \xDB");
    EXPECT_EQ(Utf8ToMacRoman("\xE4\xB8\xAD"), "?");  // not in the table
}

class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = fs::temp_directory_path() / ("domisto-test-" + std::to_string(getpid()));
        fs::create_directories(base);
        savedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", base.c_str(), 1);
    }
    void TearDown() override
    {
        if (!savedRuntime.empty())
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        if (savedTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTmp.c_str(), 1);
        fs::remove_all(base);
    }
    fs::path base;
    std::string savedRuntime, savedTmp;
};

TEST_F(PrivateFolderTest, CreatesAPrivateFolderOnce)
{
    auto folder = PrivateTempFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->parent_path(), base);
    struct stat info {};
    ASSERT_EQ(lstat(folder->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateTempFolder(), folder);  // the same path every time
    EXPECT_EQ(SessionID(), static_cast<long>(getuid()));
}

TEST_F(PrivateFolderTest, RefusesLinksAndOpenFolders)
{
    const fs::path name = base / ("domisto-" + std::to_string(getuid()));
    const fs::path elsewhere = base / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, name);
    EXPECT_FALSE(PrivateTempFolder());
    fs::remove(name);

    fs::create_directory(name);
    fs::permissions(name, fs::perms::all);
    EXPECT_FALSE(PrivateTempFolder());
}

}  // namespace

// A process runs until it ends; an ended one that its parent has not reaped
// yet counts as gone, as does one reaped.
TEST(ProcessTest, RunningUntilItEnds)
{
    EXPECT_TRUE(ProcessIsRunning(CurrentProcessID()));
    EXPECT_TRUE(ProcessIsRunning(getppid()));
    EXPECT_FALSE(ProcessIsRunning(0));
    EXPECT_FALSE(ProcessIsRunning(-1));
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    for (int i = 0; i < 500 && ProcessIsRunning(child); ++i)
        usleep(2000);
    EXPECT_FALSE(ProcessIsRunning(child)) << "not reaped yet";
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_FALSE(ProcessIsRunning(child));
}
