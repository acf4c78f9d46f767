/*
 * Checks the conversions between bearing, azimuth and relative offsets, the measuring of a plan
 * segment, and the linked list of legs. The conversions work on values passed in and need no
 * survey, so they are plain tests. The list tests use a fixture that starts and discards the
 * global survey, since adding, inserting and deleting also keep its count and next ID.
 */
#include "tools/plotara/survey_points.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SurveyList : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(StartSurvey()); }
    void TearDown() override { DiscardSurvey(); }

    static void AddLegs(int n)
    {
        for (int i = 0; i < n; ++i) {
            SurveyListNode* node = NewSurveyListNode();
            node->point.pointID = gCurSurvey->nextPointID;
            // The length equals the starting ID, so a leg can still be recognised after
            // renumbering.
            node->point.length = static_cast<float>(i);
            AddSurveyListNode(gSurveyListHead, node);
        }
    }
};

SurveyPoint Bearing(uint16_t meridian, int d, int m, int s, int16_t direction)
{
    SurveyPoint p{};
    p.meridian = meridian;
    p.degrees = static_cast<int16_t>(d);
    p.minutes = static_cast<int16_t>(m);
    p.seconds = static_cast<int16_t>(s);
    p.lineDirection = direction;
    return p;
}

TEST(SurveyNotations, AzimuthToBearingAndBack)
{
    const struct {
        int d, m, s;
        const char* bearing;
    } cases[] = {
        {90, 0, 0, "N90\u00B00'0\"E"},    {90, 0, 1, "S89\u00B059'59\"E"}, {180, 0, 0, "S0\u00B00'0\"E"},
        {270, 0, 0, "S90\u00B00'0\"W"},   {359, 59, 59, "N0\u00B00'1\"W"}, {0, 0, 0, "N0\u00B00'0\"E"},
        {180, 0, 1, "S0\u00B00'1\"W"},    {270, 0, 1, "N89\u00B059'59\"W"},
    };
    for (const auto& c : cases) {
        SurveyPoint p{};
        ConvertAzimuthToBearing(static_cast<int16_t>(c.d), static_cast<int16_t>(c.m), static_cast<int16_t>(c.s), &p);
        EXPECT_EQ(ConvertBearingToString(p), c.bearing) << c.d << " " << c.m << " " << c.s;
    }
    AzimuthAngle azimuth{};
    // N 0 W gives 360 while azimuth 0 gives N 0 E, so the direction matters even when the angle is
    // zero.
    ConvertBearingToAzimuth(Bearing(kMeridianNorth, 0, 0, 0, kDirectionWest), &azimuth);
    EXPECT_EQ(azimuth.degrees, 360);
    ConvertBearingToAzimuth(Bearing(kMeridianSouth, 0, 0, 0, kDirectionWest), &azimuth);
    EXPECT_EQ(azimuth.degrees, 180);
    EXPECT_EQ(ConvertAzimuthToString(Bearing(kMeridianSouth, 0, 0, 0, kDirectionWest)), "N180\u00B00'0\"");
}

TEST(SurveyNotations, EveryAzimuthSecondRoundTripsThroughBearing)
{
    int failures = 0;
    // 360 * 3600 = 1296000 seconds. 324001, for instance, is 90 0 1, becomes S 89 59 59 E and must
    // come back as 324001.
    for (int32_t total = 0; total < 1296000; ++total) {
        SurveyPoint p{};
        ConvertAzimuthToBearing(static_cast<int16_t>(total / 3600), static_cast<int16_t>(total % 3600 / 60),
                                static_cast<int16_t>(total % 60), &p);
        AzimuthAngle back{};
        ConvertBearingToAzimuth(p, &back);
        const int32_t again = back.degrees * 3600 + back.minutes * 60 + back.seconds;
        // Every mismatch is counted, but just the first five are printed.
        if (again != total && failures++ < 5)
            ADD_FAILURE() << total << " came back as " << again;
    }
    EXPECT_EQ(failures, 0);
}

TEST(SurveyNotations, RelativeToBearingWithoutCarry)
{
    // Equal offsets end one second short of 45 degrees, since nothing is carried up. The meridian
    // and direction pass through as given, even when both offsets are zero.
    const struct {
        float h, v;
        int d, m, s;
        float length;
    } cases[] = {
        {100, 100, 44, 59, 59, 141.42136f},
        {0, 100, 0, 0, 0, 100},
        {0, 0, 0, 0, 0, 0},  // no east-west part: no division
        {100, 0, 90, 0, 0, 100},
    };
    for (const auto& c : cases) {
        SurveyPoint p{};
        ConvertRelativeToBearing(RelativeOffsets{kMeridianSouth, c.h, c.v, kDirectionWest}, &p);
        EXPECT_EQ(p.degrees, c.d) << c.h << "/" << c.v;
        EXPECT_EQ(p.minutes, c.m) << c.h << "/" << c.v;
        EXPECT_EQ(p.seconds, c.s) << c.h << "/" << c.v;
        EXPECT_FLOAT_EQ(p.length, c.length) << c.h << "/" << c.v;
        EXPECT_EQ(p.meridian, kMeridianSouth);
        EXPECT_EQ(p.lineDirection, kDirectionWest);
    }
    RelativeOffsets relative{};
    SurveyPoint east = Bearing(kMeridianNorth, 90, 0, 0, kDirectionEast);
    east.length = 50;
    ConvertBearingToRelative(east, &relative);
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(relative.horizontalLength, 50, 1e-3);
    EXPECT_NEAR(relative.verticalLength, 0, 1e-3);
}

TEST(SurveyNotations, MeasuringAPlanSegment)
{
    // Lengths are half the plan distance: 100 across and 100 up measure 141.42 / 2 = 70.71. North
    // is towards smaller z, and a segment without a north-south or east-west part counts as north
    // or east. The 0.01 segment keeps its length but gets no angle and no south meridian.
    const struct {
        float x1, z1, x2, z2;
        uint16_t meridian;
        int16_t direction;
        int d, m, s;
        float length;
    } cases[] = {
        {0, 0, 100, -100, kMeridianNorth, kDirectionEast, 45, 0, 0, 70.710678f},  // the carry
        {0, 0, 0, -200, kMeridianNorth, kDirectionEast, 0, 0, 0, 100},
        {0, 0, -20, 0, kMeridianNorth, kDirectionWest, 90, 0, 0, 10},
        {0, 0, 0.01f, 0.01f, kMeridianNorth, kDirectionEast, 0, 0, 0, 0.0070710678f},
        {0, 0, 0, 0, kMeridianNorth, kDirectionEast, 0, 0, 0, 0},
        {10, 10, 10, 110, kMeridianSouth, kDirectionEast, 0, 0, 0, 50},
    };
    for (const auto& c : cases) {
        SurveyPoint p{};
        DetermineMeridianAndLineDirection(c.x1, c.z1, c.x2, c.z2, &p);
        DetermineLineLength(c.x1, c.z1, c.x2, c.z2, &p);
        DetermineAngleMinutesAndSeconds(c.x1, c.z1, c.x2, c.z2, &p);
        const std::string at = std::to_string(c.x2) + "," + std::to_string(c.z2);
        EXPECT_EQ(p.meridian, c.meridian) << at;
        EXPECT_EQ(p.lineDirection, c.direction) << at;
        // Compared as one total of seconds, so 45 0 0 stands for 162000.
        EXPECT_EQ(p.degrees * 3600 + p.minutes * 60 + p.seconds, c.d * 3600 + c.m * 60 + c.s) << at;
        EXPECT_FLOAT_EQ(p.length, c.length) << at;
    }
}

TEST_F(SurveyList, InsertingAfterTheSecondLegRenumbersTheRest)
{
    AddLegs(5);
    SurveyListNode* node = NewSurveyListNode();
    node->point.pointID = 2;
    node->point.length = 99;
    // The new leg takes ID 2, and the legs that had 2, 3 and 4 become 3, 4 and 5.
    InsertSurveyListNode(GetSurveyListNodeByPointID(gSurveyListHead, 1), node);
    EXPECT_EQ(gCurSurvey->count, 6);
    EXPECT_EQ(gCurSurvey->nextPointID, 6);
    const float lengths[] = {0, 1, 99, 2, 3, 4};
    int id = 0;
    for (SurveyListNode* n = gSurveyListHead->next; n; n = n->next, ++id) {
        EXPECT_EQ(n->point.pointID, id);
        EXPECT_EQ(n->point.length, lengths[id]);
    }
    EXPECT_EQ(id, 6);
}

TEST_F(SurveyList, DeletingReindexingAndLookingUp)
{
    AddLegs(3);
    DeleteSurveyListNode(gSurveyListHead);  // the head stays
    DeleteSurveyListNode(GetSurveyListNodeByPointID(gSurveyListHead, 0));
    // Legs 1 and 2 are left and become 0 and 1, so ID 1 now finds the leg of length 2 and ID 2
    // finds nothing.
    ReIndexSurveyListNodes(gSurveyListHead);
    ASSERT_NE(GetSurveyListNodeByPointID(gSurveyListHead, 1), nullptr);
    EXPECT_EQ(GetSurveyListNodeByPointID(gSurveyListHead, 1)->point.length, 2);
    EXPECT_EQ(GetSurveyListNodeByPointID(gSurveyListHead, 2), nullptr);
    EXPECT_EQ(GetSurveyListNodeByPointID(gSurveyListHead, -1), nullptr);
    ClearSurveyList(gSurveyListHead);
    EXPECT_EQ(gSurveyListHead->next, nullptr);
    EXPECT_EQ(gCurSurvey->count, 0);
    EXPECT_EQ(gCurSurvey->nextPointID, 0);
}

}  // namespace
