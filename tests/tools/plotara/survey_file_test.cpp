/*
 * Writes the current survey to a temporary file, checks its bytes and reads it back, for the
 * present format and for the older one with lengths in feet. The survey, its list of legs and the
 * property line are globals that the writer reads and the reader replaces, so each test starts a
 * survey first and clears or alters that state between writing and reading. A successful read
 * renumbers the legs and redraws the line but leaves the notation and display flags alone. A
 * failed read or write must leave what was there before.
 */
#include "tools/plotara/survey_file.h"

#include "tests/engine/model/transform_fixture.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_points.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class SurveyFileTest : public TransformTest {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        ASSERT_TRUE(StartSurvey());
        // The process ID in the name keeps test processes that run side by side from sharing one
        // file.
        path_ = std::filesystem::temp_directory_path() / ("survey_file_test_" + std::to_string(getpid()) + ".sdo");
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw when the file is already gone, as after
        // the test that removes it itself.
        std::filesystem::remove(path_, ignored);
        DiscardSurvey();
        TransformTest::TearDown();
    }

    static void AppendLeg(uint16_t meridian, int16_t degrees, int16_t minutes, int16_t direction, float length)
    {
        SurveyListNode* node = NewSurveyListNode();
        // Takes the next free ID before the node is added, then plots the leg, so list and
        // property line grow together.
        node->point.pointID = gCurSurvey->nextPointID;
        node->point.meridian = meridian;
        node->point.degrees = degrees;
        node->point.minutes = minutes;
        node->point.lineDirection = direction;
        node->point.length = length;
        AddSurveyListNode(gSurveyListHead, node);
        PlotAndConnectSurveyPoint(node);
    }
    static void ThreeLegs()
    {
        AppendLeg(kMeridianNorth, 10, 30, kDirectionEast, 1200);
        AppendLeg(kMeridianSouth, 80, 0, kDirectionEast, 600.5f);
        AppendLeg(kMeridianSouth, 45, 15, kDirectionWest, 900);
    }
    std::string fileBytes() const
    {
        std::ifstream file(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const std::string& bytes) const
    {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    // Lowest byte first, whatever the machine's own order: 49 becomes 31 00 00 00 in hex. The cast
    // to unsigned keeps the shift free of sign bits.
    static std::string Int32(int32_t v)
    {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        return s;
    }
    static int LineCorners()
    {
        int n = 0;
        for (Poinz* p = CurrentPropertyLine() ? CurrentPropertyLine()->firstPoint : nullptr; p; p = p->next)
            ++n;
        return n;
    }

    std::filesystem::path path_;
};

TEST_F(SurveyFileTest, SizesAreTheHeaderTheCountAndEighteenBytesALeg)
{
    ASSERT_TRUE(WriteSurveyFile(path_));
    // 4 bytes of text length, 49 of text, 6 more and 4 of count make 63. Three legs add 3 * 18 =
    // 54, which gives 117.
    EXPECT_EQ(fileBytes().size(), 63u);
    ThreeLegs();
    ASSERT_TRUE(WriteSurveyFile(path_));
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 117u);
    EXPECT_EQ(bytes.substr(0, 4), Int32(49));
    EXPECT_EQ(bytes.substr(4, 49), std::string(kSurveyFileMagicV2));
    EXPECT_EQ(bytes.substr(59, 4), Int32(3));
    EXPECT_EQ(bytes.substr(63, 4), Int32(0));
    // Each leg begins with its ID, so the second leg's ID stands at 63 + 18 = 81.
    EXPECT_EQ(bytes.substr(63 + 18, 4), Int32(1));
}

TEST_F(SurveyFileTest, WrittenThenReadGivesTheSameLegsAndKeepsTheNotationAndFilters)
{
    ThreeLegs();
    const std::vector<SurveyPoint> written = CurrentSurveyLegs();
    gCurSurvey->coordinateSystem = kCoordAzimuth;
    gCurSurvey->showPointID = 0;
    ASSERT_TRUE(WriteSurveyFile(path_));
    // These differ from the values just written, so settings taken from the file would show up in
    // the checks below. The list and the line are emptied for the same reason: what is found
    // afterwards came from the file.
    gCurSurvey->coordinateSystem = kCoordRelative;
    gCurSurvey->showPointID = 1;
    gCurSurvey->showSegmentLength = 0;
    ClearSurveyList(gSurveyListHead);
    RemovePropertyLine();

    ASSERT_TRUE(ReadSurveyFile(path_));
    const std::vector<SurveyPoint> read = CurrentSurveyLegs();
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].pointID, static_cast<int32_t>(i));
        EXPECT_EQ(read[i].degrees, written[i].degrees);
        EXPECT_EQ(read[i].minutes, written[i].minutes);
        EXPECT_EQ(read[i].meridian, written[i].meridian);
        EXPECT_EQ(read[i].lineDirection, written[i].lineDirection);
        EXPECT_EQ(read[i].length, written[i].length);
    }
    EXPECT_EQ(gCurSurvey->count, 3);
    EXPECT_EQ(gCurSurvey->nextPointID, 3);
    EXPECT_EQ(LineCorners(), 4);
    EXPECT_EQ(gCurSurvey->coordinateSystem, kCoordRelative);
    EXPECT_EQ(gCurSurvey->showPointID, 1);
    EXPECT_EQ(gCurSurvey->showSegmentLength, 0);
}

TEST_F(SurveyFileTest, AVersionOneLegOfTenFeetOpensAsOneHundredTwentyInchesAndIDsAreRenumbered)
{
    // The older header has a text of 46 characters, then six bytes and the count.
    std::string bytes = Int32(46) + std::string(kSurveyFileMagicV1) + std::string(6, '\1') + Int32(1);
    SurveySettings settings{};
    SurveyPoint leg{};
    leg.pointID = 7;
    leg.degrees = 30;
    leg.length = 10;
    const std::string v2 = SurveyFileBytes(settings, {leg});
    // Skips the newer header and its count, which leaves just the leg's own bytes to follow the
    // older header.
    bytes += v2.substr(kSurveyFileHeaderSize + 4);
    writeBytes(bytes);
    ASSERT_TRUE(ReadSurveyFile(path_));
    const std::vector<SurveyPoint> read = CurrentSurveyLegs();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].pointID, 0);
    EXPECT_FLOAT_EQ(read[0].length, 120.0f);
    EXPECT_EQ(read[0].degrees, 30);
}

TEST_F(SurveyFileTest, FilesThatAreNoSurveyOrAreShortChangeNothing)
{
    ThreeLegs();
    ASSERT_TRUE(WriteSurveyFile(path_));
    const std::string good = fileBytes();
    ClearSurveyList(gSurveyListHead);
    RemovePropertyLine();
    // One leg unlike any in the file: if a bad file got partly in, the number of legs, the 5
    // degrees or the two corners would change.
    AppendLeg(kMeridianNorth, 5, 0, kDirectionWest, 100);
    // The text ends at byte 53 (4 + 49), so good.substr(53) is all that follows it. The count
    // takes bytes 59 to 62, so 61 bytes end halfway through it.
    const std::vector<std::string> bad = {
        Int32(49) + std::string(49, 'x') + good.substr(53),            // wrong magic text
        Int32(0) + good.substr(4),                                      // no text
        Int32(255) + std::string(255, 'x') + good.substr(53),          // text too long
        good.substr(0, good.size() - 1),                                // one byte short of the last leg
        good.substr(0, 61),                                             // cut inside the count
        std::string(),                                                  // empty file
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        writeBytes(bad[i]);
        EXPECT_FALSE(ReadSurveyFile(path_)) << "case " << i;
        ASSERT_EQ(CurrentSurveyLegs().size(), 1u) << "case " << i;
        EXPECT_EQ(CurrentSurveyLegs()[0].degrees, 5) << "case " << i;
        EXPECT_EQ(LineCorners(), 2) << "case " << i;
    }
    std::filesystem::remove(path_);
    EXPECT_FALSE(ReadSurveyFile(path_));
    EXPECT_EQ(CurrentSurveyLegs().size(), 1u);
}

TEST_F(SurveyFileTest, AFailedWriteKeepsTheFileThatWasThere)
{
    ThreeLegs();
    ASSERT_TRUE(WriteSurveyFile(path_));
    const std::string before = fileBytes();
    // The parent of this path is a regular file, not a folder, so the write cannot succeed.
    EXPECT_FALSE(WriteSurveyFile(path_ / "inside-a-file.sdo"));
    EXPECT_EQ(fileBytes(), before);
}

}  // namespace
