// The legs' labels beside the property line: what each label reads by the
// survey's flags and notation, that every straight segment gets one even with
// the document's dimensions hidden, and that it reads upright.

#include "tools/plotara/survey_dimensions.h"

#include "platform/mac_roman.h"

#include "engine/plan/dimension_objects.h"
#include "engine/plan/plan_symbols.h"
#include "tests/engine/plan/plan_text_fixture.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_points.h"

#include <string>
#include <vector>

namespace {

SurveyPoint Leg(int16_t degrees, uint16_t meridian, int16_t direction, float length, int32_t id = 0)
{
    SurveyPoint leg{};
    leg.pointID = id;
    leg.degrees = degrees;
    leg.meridian = meridian;
    leg.lineDirection = direction;
    leg.length = length;
    return leg;
}

class SurveyDimensionsTest : public PlanTextFixture {
protected:
    void SetUp() override
    {
        PlanTextFixture::SetUp();
        ASSERT_TRUE(StartSurvey());
        settings->showDimensions = 0;
    }
    void TearDown() override
    {
        DiscardSurvey();
        PlanTextFixture::TearDown();
    }

    static void Plot(SurveyPoint leg)
    {
        SurveyListNode* node = NewSurveyListNode();
        node->point = leg;
        node->point.pointID = gCurSurvey->nextPointID;
        AddSurveyListNode(gSurveyListHead, node);
        PlotAndConnectSurveyPoint(node);
    }

    std::vector<std::string> Labels()
    {
        texts->texts.clear();
        DrawObjectPerimeter(CurrentPropertyLine());
        std::vector<std::string> labels;
        // Drawn in the plan's 8-bit set, compared as the notations write them.
        for (const DrawnText& text : texts->texts)
            labels.push_back(MacRomanToUtf8(text.text));
        return labels;
    }

    ScopedReplacement<void(Objex*, Poinz*, Poinz*, uint8_t)> labels_{DimensionWallSegment,
                                                                     &PlotaraDimensionWallSegment};
};

TEST_F(SurveyDimensionsTest, TheLabelReadsWhatTheFlagsAsk)
{
    const SurveyPoint leg = Leg(45, kMeridianNorth, kDirectionEast, 100, 3);
    const std::string course = ConvertBearingToString(leg);
    const std::string length = Readout(100);
    struct Case {
        uint8_t id, coordinate, segment;
        std::string expected;
    };
    for (const Case& c : {Case{1, 1, 1, "3: " + course + " - " + length}, Case{0, 0, 1, length},
                          Case{0, 1, 1, course + " - " + length}, Case{1, 0, 0, "3: "},
                          Case{0, 1, 0, course + " "}, Case{0, 0, 0, ""}}) {
        gCurSurvey->showPointID = c.id;
        gCurSurvey->showCoordinate = c.coordinate;
        gCurSurvey->showSegmentLength = c.segment;
        EXPECT_EQ(SurveyLabelText(leg, *gCurSurvey), c.expected) << int(c.id) << int(c.coordinate) << int(c.segment);
    }
    // The course in the notation in force.
    gCurSurvey->showPointID = gCurSurvey->showSegmentLength = 0;
    gCurSurvey->showCoordinate = 1;
    gCurSurvey->coordinateSystem = kCoordAzimuth;
    EXPECT_EQ(SurveyLabelText(leg, *gCurSurvey), ConvertAzimuthToString(leg) + " ");
    gCurSurvey->coordinateSystem = kCoordRelative;
    EXPECT_EQ(SurveyLabelText(leg, *gCurSurvey), ConvertRelativeToString(leg) + " ");
}

TEST_F(SurveyDimensionsTest, TheRelativeNotationNamesOnlyTheLettersThatApply)
{
    const std::string zero = Readout(0);
    EXPECT_EQ(ConvertRelativeToString(Leg(90, kMeridianNorth, kDirectionEast, 100)),
              Readout(100) + " x " + zero + " E");
    EXPECT_EQ(ConvertRelativeToString(Leg(0, kMeridianSouth, kDirectionWest, 100)),
              zero + " x " + Readout(100) + " S");
    const std::string diagonal = ConvertRelativeToString(Leg(30, kMeridianSouth, kDirectionWest, 100));
    EXPECT_EQ(diagonal.substr(diagonal.size() - 3), " SW");
}

TEST_F(SurveyDimensionsTest, EveryStraightLegIsLabelledWithTheDimensionsHidden)
{
    Plot(Leg(90, kMeridianNorth, kDirectionEast, 100));
    Plot(Leg(0, kMeridianSouth, kDirectionEast, 50));
    const std::vector<std::string> labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], SurveyLabelText(gSurveyListHead->next->point, *gCurSurvey));
    EXPECT_EQ(labels[1], SurveyLabelText(gSurveyListHead->next->next->point, *gCurSurvey));
    // With the dimensions shown the line still gets only its labels, never
    // the host's length dimension.
    settings->showDimensions = 1;
    EXPECT_EQ(Labels(), labels);

    // Every flag off: nothing at all.
    gCurSurvey->showPointID = gCurSurvey->showCoordinate = gCurSurvey->showSegmentLength = 0;
    EXPECT_TRUE(Labels().empty());
}

TEST_F(SurveyDimensionsTest, LabelsOnlyWhereALegMadeTheSegment)
{
    Plot(Leg(90, kMeridianNorth, kDirectionEast, 100));
    Plot(Leg(90, kMeridianNorth, kDirectionWest, 40));
    Objex* line = CurrentPropertyLine();
    // A curved second segment: no label there.
    line->firstPoint->next->outTangent = {10, 0, 10};
    EXPECT_EQ(Labels().size(), 1u);
    // A line not built from the survey: its corners name no leg.
    line->firstPoint->next->outTangent = {};
    for (Poinz* p = line->firstPoint; p; p = p->next)
        p->pointSpareLong = 77;
    EXPECT_TRUE(Labels().empty());
}

TEST_F(SurveyDimensionsTest, LabelsReadUpright)
{
    // East, then west: the westward label turns to 360 degrees, not 180.
    Plot(Leg(90, kMeridianNorth, kDirectionEast, 100));
    Plot(Leg(90, kMeridianNorth, kDirectionWest, 100));
    Labels();
    ASSERT_EQ(texts->texts.size(), 2u);
    EXPECT_EQ(texts->texts[0].font.lfEscapement, 0);
    EXPECT_EQ(texts->texts[1].font.lfEscapement, 3600);
    EXPECT_EQ(texts->texts[0].font.lfEscapement, texts->texts[0].font.lfOrientation);
}

}  // namespace
