// The coordinate table's changes to the survey: entries corrected as the
// sheets do, insert or append by the selection, edit of the first selected
// row, and deletion by row, each with its one undo step.

#include "tools/plotara/survey_edits.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/replaceable.h"
#include "tests/engine/model/transform_fixture.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_points.h"

#include <string>
#include <vector>

namespace {

// Undo names in the order they were stored. The list sits at file level because RecordName is
// passed as a plain function pointer and can carry no state of its own.
std::vector<std::string> gRecorded;
int RecordName(const char* name)
{
    gRecorded.emplace_back(name);
    return 1;
}

// Each test starts from an empty survey with StoreUndo replaced, and compares the legs, the
// property line's corners and the stored undo names. SetUp empties gRecorded after StartSurvey, so
// a name stored by the start would not be counted.
class SurveyEditsTest : public TransformTest {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        ASSERT_TRUE(StartSurvey());
        gRecorded.clear();
        // With unit system 3 a zero length becomes 12; the zero length test changes this to 4 and
        // gets 39.370079.
        gCurDocument->itsDocState->unitSystem = 3;
    }
    void TearDown() override
    {
        DiscardSurvey();
        TransformTest::TearDown();
    }
    // Legs of lengths 100, 200, … so each is known by its length.
    static void Legs(int n)
    {
        for (int i = 0; i < n; ++i) {
            SurveyListNode* node = NewSurveyListNode();
            // The ID is read before the node joins the list. Legs(3) gives IDs 0, 1, 2 with
            // lengths 100, 200, 300.
            node->point.pointID = gCurSurvey->nextPointID;
            node->point.degrees = static_cast<int16_t>(10 * i);
            node->point.length = 100.0f * (i + 1);
            AddSurveyListNode(gSurveyListHead, node);
            PlotAndConnectSurveyPoint(node);
        }
    }
    static std::vector<std::pair<int32_t, float>> Current()
    {
        std::vector<std::pair<int32_t, float>> legs;
        for (const SurveyListNode* n = gSurveyListHead->next; n; n = n->next)
            legs.emplace_back(n->point.pointID, n->point.length);
        return legs;
    }
    // A line has one corner more than it has legs, so four legs give 5. With no property line the
    // count is 0.
    static int Corners()
    {
        int n = 0;
        for (Poinz* p = CurrentPropertyLine() ? CurrentPropertyLine()->firstPoint : nullptr; p; p = p->next)
            ++n;
        return n;
    }
    // As a member this exists before SetUp runs and outlives TearDown, so the whole test runs with
    // RecordName in place.
    ScopedReplacement<int(const char*)> store_{StoreUndo, &RecordName};
};

struct AngleCase {
    uint16_t notation;
    int32_t degrees, minutes, seconds;
    uint16_t meridian;
    int16_t direction;
    int16_t wantDegrees, wantMinutes, wantSeconds;
    uint16_t wantMeridian;
    int16_t wantDirection;
};

TEST_F(SurveyEditsTest, EntriesAreCorrectedAsTheSheetsDo)
{
    // A bearing over 90 degrees is held at 90 and loses its minutes and seconds; 75 minutes and 80
    // seconds are held at 59 each, with no carry into the degrees. Azimuth 400 is held at 359,
    // which as a bearing is N 1 W. The azimuth rows enter a meridian and direction that differ
    // from the wanted ones, because both must come from the angle.
    const AngleCase cases[] = {
        {kCoordBearing, 95, 30, 10, kMeridianNorth, kDirectionEast, 90, 0, 0, kMeridianNorth, kDirectionEast},
        {kCoordBearing, 45, 75, 80, kMeridianSouth, kDirectionWest, 45, 59, 59, kMeridianSouth, kDirectionWest},
        {kCoordBearing, -30, 15, 0, kMeridianNorth, kDirectionWest, 30, 15, 0, kMeridianNorth, kDirectionWest},
        {kCoordAzimuth, 400, 0, 0, kMeridianSouth, kDirectionEast, 1, 0, 0, kMeridianNorth, kDirectionWest},
        {kCoordAzimuth, 90, 0, 0, kMeridianSouth, kDirectionWest, 90, 0, 0, kMeridianNorth, kDirectionEast},
        {kCoordAzimuth, 180, 0, 0, kMeridianNorth, kDirectionWest, 0, 0, 0, kMeridianSouth, kDirectionEast},
    };
    for (const AngleCase& c : cases) {
        SurveyEntry entry;
        entry.meridian = c.meridian;
        entry.lineDirection = c.direction;
        entry.degrees = c.degrees;
        entry.minutes = c.minutes;
        entry.seconds = c.seconds;
        entry.length = -50;
        const SurveyPoint leg = SurveyLegFromEntry(c.notation, entry);
        const std::string what = std::to_string(c.notation) + " " + std::to_string(c.degrees);
        EXPECT_EQ(leg.degrees, c.wantDegrees) << what;
        EXPECT_EQ(leg.minutes, c.wantMinutes) << what;
        EXPECT_EQ(leg.seconds, c.wantSeconds) << what;
        EXPECT_EQ(leg.meridian, c.wantMeridian) << what;
        EXPECT_EQ(leg.lineDirection, c.wantDirection) << what;
        EXPECT_FLOAT_EQ(leg.length, 50.0f) << what;
    }
}

TEST_F(SurveyEditsTest, AZeroLengthBecomesAFootOrAMetre)
{
    SurveyEntry entry;
    EXPECT_FLOAT_EQ(SurveyLegFromEntry(kCoordBearing, entry).length, 12.0f);
    EXPECT_FLOAT_EQ(SurveyLegFromEntry(kCoordAzimuth, entry).length, 12.0f);
    // With both offsets zero the default length goes to the horizontal one, hence 90 degrees. Once
    // a vertical offset of 120 is given, the horizontal stays zero and the leg points along the
    // meridian.
    const SurveyPoint relative = SurveyLegFromEntry(kCoordRelative, entry);
    EXPECT_FLOAT_EQ(relative.length, 12.0f);
    EXPECT_EQ(relative.degrees, 90);
    EXPECT_EQ(relative.minutes, 0);
    entry.verticalLength = 120;
    const SurveyPoint north = SurveyLegFromEntry(kCoordRelative, entry);
    EXPECT_EQ(north.degrees, 0);
    EXPECT_NEAR(north.length, 120.0f, 0.01);
    gCurDocument->itsDocState->unitSystem = 4;
    EXPECT_FLOAT_EQ(SurveyLegFromEntry(kCoordBearing, SurveyEntry{}).length, 39.370079f);
}

TEST_F(SurveyEditsTest, ANewLegGoesInAtTheFirstSelectedRowOrAtTheEnd)
{
    Legs(3);
    SurveyPoint leg{};
    leg.length = 999;
    // Rows count from 0, so row 2 puts the new leg before the 300 one, which moves to ID 3. The ID
    // comes from the place in the list, not from the leg passed in, whose ID is 0.
    ASSERT_TRUE(AddSurveyLeg(leg, {2}));
    EXPECT_EQ(Current(), (std::vector<std::pair<int32_t, float>>{{0, 100}, {1, 200}, {2, 999}, {3, 300}}));
    EXPECT_EQ(gCurSurvey->count, 4);
    EXPECT_EQ(gCurSurvey->nextPointID, 4);
    EXPECT_EQ(Corners(), 5);
    // The first selected row is the lowest, whatever the order of the vector: {3, 0} inserts at
    // row 0.
    ASSERT_TRUE(AddSurveyLeg(leg, {3, 0}));
    EXPECT_EQ(Current().front(), (std::pair<int32_t, float>{0, 999}));
    ASSERT_TRUE(AddSurveyLeg(leg, {}));
    EXPECT_EQ(Current().back(), (std::pair<int32_t, float>{5, 999}));
    EXPECT_EQ(Corners(), 7);
    EXPECT_EQ(gRecorded, (std::vector<std::string>{"Insert Coordinate", "Insert Coordinate", "New Coordinate"}));
}

TEST_F(SurveyEditsTest, AnEditChangesTheLegOfTheFirstSelectedRow)
{
    Legs(4);
    SurveyPoint leg{};
    leg.length = 777;
    // An empty selection and a row past the end are both refused before an undo step is stored.
    EXPECT_FALSE(EditSurveyLeg(leg, {}));
    EXPECT_FALSE(EditSurveyLeg(leg, {9}));
    EXPECT_TRUE(gRecorded.empty());
    ASSERT_TRUE(EditSurveyLeg(leg, {3, 1}));
    EXPECT_EQ(Current(), (std::vector<std::pair<int32_t, float>>{{0, 100}, {1, 777}, {2, 300}, {3, 400}}));
    EXPECT_EQ(gRecorded, (std::vector<std::string>{"Edit Coordinate"}));
}

TEST_F(SurveyEditsTest, DeletingRowsRemovesThoseLegsAndTheCountFollowsTheList)
{
    Legs(5);
    // Both rows mean places in the list before the deletion. Taking row 1 out first and then
    // counting to row 3 again would remove the 500 leg instead of the 400 one.
    EXPECT_EQ(DeleteSurveyLegsOfRows({3, 1}), 2);
    EXPECT_EQ(Current(), (std::vector<std::pair<int32_t, float>>{{0, 100}, {1, 300}, {2, 500}}));
    EXPECT_EQ(gCurSurvey->count, 3);
    EXPECT_EQ(gCurSurvey->nextPointID, 3);
    EXPECT_EQ(Corners(), 4);
    EXPECT_EQ(DeleteSurveyLegsOfRows({0}), 1);
    // A row past the legs (a stale selection) deletes nothing and records nothing.
    EXPECT_EQ(DeleteSurveyLegsOfRows({7}), 0);
    EXPECT_EQ(gCurSurvey->count, 2);
    EXPECT_EQ(gRecorded, (std::vector<std::string>{"Delete 2 Coordinates", "Delete Coordinate"}));
}

TEST_F(SurveyEditsTest, WithoutASurveyNothingChanges)
{
    // TearDown discards the survey a second time, so DiscardSurvey has to accept that there is
    // none.
    DiscardSurvey();
    EXPECT_FALSE(AddSurveyLeg(SurveyPoint{}, {}));
    EXPECT_FALSE(EditSurveyLeg(SurveyPoint{}, {0}));
    EXPECT_EQ(DeleteSurveyLegsOfRows({0}), 0);
    EXPECT_TRUE(gRecorded.empty());
}

}  // namespace
