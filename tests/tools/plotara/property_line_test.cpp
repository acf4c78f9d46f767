/*
 * Runs the site tool's property line through its cycle: survey legs are plotted as corners, an
 * imported line is turned into legs, and the result is written to the host's object section. The
 * first fixture works on the survey list and the plotted line directly. The second builds host
 * lines, sends them through an exchange file and checks what the tool keeps. Both rely on global
 * state, namely the survey, the imported line's ID and the centring offsets, which set-up resets
 * after the base fixture is ready. A line has one corner more than it has legs.
 */
#include "tools/plotara/property_line.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/plan_display.h"
#include "tests/engine/model/transform_fixture.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/site_exchange.h"
#include "tools/plotara/survey_points.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class PropertyLineTest : public TransformTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the survey and its line live in the document it
        // prepares. The ID and the offsets are globals that outlast a test, so a value left by an
        // earlier case would change what is written back here.
        TransformTest::SetUp();
        ASSERT_TRUE(StartSurvey());
        gImportedPropertyLineObjectID = 0;
        gPLCenteringOffsetX = gPLCenteringOffsetY = 0;
    }
    void TearDown() override
    {
        DiscardSurvey();
        gImportedPropertyLineObjectID = 0;
        TransformTest::TearDown();
    }

    static SurveyListNode* AppendLeg(uint16_t meridian, int16_t degrees, int16_t direction, float length)
    {
        // Only records the leg in the list; a test that wants corners must also call
        // PlotAndConnectSurveyPoint. The ID is read from the survey's counter before the node is
        // added.
        SurveyListNode* node = NewSurveyListNode();
        node->point.pointID = gCurSurvey->nextPointID;
        node->point.meridian = meridian;
        node->point.degrees = degrees;
        node->point.lineDirection = direction;
        node->point.length = length;
        AddSurveyListNode(gSurveyListHead, node);
        return node;
    }

    static std::vector<Poinz*> Corners()
    {
        std::vector<Poinz*> corners;
        // With no property line the walk starts at null and the result is empty.
        for (Poinz* p = CurrentPropertyLine() ? CurrentPropertyLine()->firstPoint : nullptr; p; p = p->next)
            corners.push_back(p);
        return corners;
    }

    // The object section the write-back gives.
    static std::vector<uint8_t> WrittenObjects()
    {
        // The buffer is global, so the bytes are copied out and it is cleared, which lets a test
        // call this several times. The write also moves the live line by the centring offset, so a
        // call changes the document as well as returning bytes.
        BeginStreamWrite();
        PlotaraWriteObjectsToHub();
        std::vector<uint8_t> bytes(gOutDataBuffer.begin(), gOutDataBuffer.end());
        gOutDataBuffer.clear();
        return bytes;
    }

    // The write-back moves the line through this slot, and the tool's form moves every corner.
    ScopedReplacement<void(Objex*, const TransformRecord*)> moves{TranslateObject, &PlotaraTranslateObject};
};

TEST_F(PropertyLineTest, LegsArePlottedFromTheFirstCorner)
{
    // A leg of 100 covers 200 plan units, and north is towards negative z. The first leg also
    // creates the starting corner, which no leg ends at and which therefore carries -1; the other
    // corners carry the ID of the leg that leads to them.
    PlotAndConnectSurveyPoint(AppendLeg(kMeridianNorth, 0, kDirectionEast, 100));
    std::vector<Poinz*> corners = Corners();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(CurrentPropertyLine()->type, kPropertyLineObj);
    EXPECT_FALSE(CurrentPropertyLine()->closed);
    EXPECT_EQ(corners[0]->pointSpareLong, -1);
    EXPECT_EQ(corners[1]->pointSpareLong, 0);
    EXPECT_NEAR(corners[1]->position.x - corners[0]->position.x, 0, 1e-3);
    EXPECT_NEAR(corners[1]->position.z - corners[0]->position.z, -200, 1e-3);
    // Centred: the two corners lie about the same middle.
    EXPECT_NEAR(corners[0]->position.z + corners[1]->position.z, 2 * corners[0]->position.z - 200, 1e-3);

    PlotAndConnectSurveyPoint(AppendLeg(kMeridianNorth, 90, kDirectionWest, 10));
    corners = Corners();
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_NEAR(corners[2]->position.x - corners[1]->position.x, -20, 1e-3);
    EXPECT_NEAR(corners[2]->position.z - corners[1]->position.z, 0, 1e-3);
    EXPECT_EQ(corners[2]->pointSpareLong, 1);
}

TEST_F(PropertyLineTest, AClosedSquareGivesFourLegsAndAnOpenLine)
{
    // Each side is 200 plan units, so each leg reads 100. Deriving the legs opens the line and
    // adds a fifth corner on top of the first, so that the fourth leg has an end of its own.
    Objex* square = Make(kPropertyLineObj, {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}}, true);
    DeriveSurveyPointsFromImportedObject(square);
    EXPECT_FALSE(square->closed);
    ASSERT_EQ(gCurSurvey->count, 4);
    int id = 0;
    for (SurveyListNode* n = gSurveyListHead->next; n; n = n->next, ++id) {
        EXPECT_EQ(n->point.pointID, id);
        EXPECT_FLOAT_EQ(n->point.length, 100);
        EXPECT_TRUE(n->point.degrees == 0 || n->point.degrees == 90);
    }
    const std::vector<Poinz*> corners = Corners();
    ASSERT_EQ(corners.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(corners[i]->pointSpareLong, i - 1);
    EXPECT_EQ(corners[4]->position.x, 0);
    EXPECT_EQ(corners[4]->position.z, 0);

    // Rebuilt after the first leg goes: the rest start again at the first corner.
    DeleteSurveyListNode(gSurveyListHead->next);
    // IDs must run from 0 without gaps again before the rebuild, and the counter for the next ID
    // has to follow the new count. The first leg ran along x; with it gone, the line starts with
    // the side that runs 200 along z.
    ReIndexSurveyListNodes(gSurveyListHead);
    gCurSurvey->nextPointID = --gCurSurvey->count;
    ReconstructPropertyLine();
    const std::vector<Poinz*> rebuilt = Corners();
    ASSERT_EQ(rebuilt.size(), 4u);
    EXPECT_NEAR(rebuilt[1]->position.x - rebuilt[0]->position.x, 0, 1e-3);
    EXPECT_NEAR(rebuilt[1]->position.z - rebuilt[0]->position.z, 200, 1e-3);
}

TEST_F(PropertyLineTest, ACurvedLineIsNotStraight)
{
    Objex* straight = Shape(kPropertyLineObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    // One tangent of (1, 0, 0) on the second point is enough to make the line count as curved.
    Objex* curved = Shape(kPropertyLineObj, {{{0, 0, 0}}, {{10, 0, 0}, {1, 0, 0}, {}}});
    EXPECT_TRUE(IsPropertyLineLinearBased(straight));
    EXPECT_FALSE(IsPropertyLineLinearBased(curved));
    EXPECT_FALSE(IsPropertyLineLinearBased(nullptr));
}

TEST_F(PropertyLineTest, WriteBackSections)
{
    // Reads the bytes as 16-bit words, low byte first. A 32-bit ID therefore shows as two words,
    // low word first: 77 becomes 77, 0.
    const auto tags = [](const std::vector<uint8_t>& b) {
        std::vector<int> words;
        for (std::size_t i = 0; i + 1 < b.size(); i += 2)
            words.push_back(b[i] | (b[i + 1] << 8));
        return words;
    };
    // Nothing drawn: only the end.
    EXPECT_EQ(tags(WrittenObjects()), (std::vector<int>{500}));
    // An imported line whose legs were all deleted: 310 with its ID, then 500.
    Objex* line = Make(kPropertyLineObj, {{0, 0, 0}, {200, 0, 0}});
    line->objectID = 77;
    gImportedPropertyLineObjectID = 77;
    EXPECT_EQ(tags(WrittenObjects()), (std::vector<int>{310, 77, 0, 500}));
    // With legs: 310, 308 and the line, moved back by the centring offset.
    AppendLeg(kMeridianNorth, 90, kDirectionEast, 100);
    gPLCenteringOffsetX = 50;
    gPLCenteringOffsetY = -20;
    // Written once and kept, because the write moves the line itself: x goes from 0 to 0 - 50 =
    // -50 and z from 0 to 0 - (-20) = 20.
    const std::vector<uint8_t> bytes = WrittenObjects();
    const std::vector<int> words = tags(bytes);
    ASSERT_GT(words.size(), 6u);
    EXPECT_EQ(words[0], 310);
    EXPECT_EQ(words[3], 308);
    // Taken from the last two bytes and not from the word list, which would be out of step if the
    // line's record had an odd length.
    EXPECT_EQ(bytes[bytes.size() - 2] | (bytes.back() << 8), 500);
    EXPECT_FLOAT_EQ(line->firstPoint->position.x, -50);
    EXPECT_FLOAT_EQ(line->firstPoint->position.z, 20);
}

}  // namespace

namespace {

// The host's design written as the exchange file and read back by the tool.
class SiteStartUpTest : public PropertyLineTest {
protected:
    Objex* HostLine(uint32_t id, std::initializer_list<PointSpec3> corners, bool closed)
    {
        Objex* line = Shape(kPropertyLineObj, corners, closed);
        line->objectID = id;
        return line;
    }

    // Writes the current document as the host would, then reads the file into the same document,
    // so the host's objects give way to what the tool imports. Tests must look the line up again
    // afterwards.
    bool ReadBack()
    {
        // One file a process: the cases run side by side in one temporary folder.
        const std::string path = (std::filesystem::path(::testing::TempDir()) /
                                  ("plotara_data_" + std::to_string(getpid()) + ".azf"))
                                     .string();
        if (!PlugInFileWrite(path.c_str(), kPlotaraAuxletID, 12000, 12000))
            return false;
        const bool read = PlotaraPlugInFileRead(path.c_str(), kPlotaraAuxletID);
        std::filesystem::remove(path);
        return read;
    }

    static int Objects()
    {
        int n = 0;
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            for (Objex* o = layer->firstObject; o; o = o->next)
                ++n;
        return n;
    }

    ScopedReplacement<bool()> objects{DoReadPlugInObjects, &PlotaraReadPlugInObjects};
};

TEST_F(SiteStartUpTest, TheFirstStraightSelectedLineComesInAndGoesBackWhereItWas)
{
    const float corners[4][2] = {{200, -170}, {400, -170}, {400, -70}, {200, -70}};
    // The host's lines lie on the landscape plan, which the floor plan the
    // host works on does not show.
    HostLine(70, {{{200, 0, -170}}, {{400, 0, -170}}, {{400, 0, -70}}, {{200, 0, -70}}}, true)->planBits = 128;
    gCurDocument->itsDocState->currentPlan = 2;
    // 270 is 256 + 8 + 4 + 2. The host line's bit 128 is not among these, while bit 2, which the
    // imported line gets, is.
    gCurDocument->itsDocState->visiblePlans = 270;
    HostLine(71, {{{-500, 0, 0}}, {{-400, 0, 0}}}, false);
    ASSERT_TRUE(ReadBack());
    EXPECT_EQ(gImportedPropertyLineObjectID, 70u);
    EXPECT_EQ(Objects(), 1);  // the second line went with everything else
    EXPECT_EQ(gCurSurvey->count, 4);
    Objex* line = CurrentPropertyLine();
    ASSERT_NE(line, nullptr);
    // Four corners of the closed line plus the one added when it is opened; the modulo below
    // compares that fifth corner with the first.
    ASSERT_EQ(line->pointCount, 5);
    EXPECT_NE(line->firstPoint->position.x, 200.0f);  // centred in the plan
    // Drawn on the plan the tool shows; the host gets its plan back.
    EXPECT_EQ(line->planBits, 2);
    EXPECT_TRUE(IsObjectOnCurrentPlan(line, gCurDocument->itsDocState->visiblePlans));
    EXPECT_EQ(gImportedPropertyLinePlanBits, 128);
    // The write-back moves the line back by the centring.
    WrittenObjects();
    EXPECT_EQ(line->planBits, 2);
    int i = 0;
    for (Poinz* p = line->firstPoint; p; p = p->next, ++i) {
        EXPECT_NEAR(p->position.x, corners[i % 4][0], 0.01) << i;
        EXPECT_NEAR(p->position.z, corners[i % 4][1], 0.01) << i;
    }
}

TEST_F(SiteStartUpTest, ACurvedLineIsNotImported)
{
    HostLine(80, {{{0, 0, 0}}, {{100, 0, 0}, {5, 0, 5}, {}}, {{100, 0, 100}}}, false);
    // The read succeeds although nothing is imported: a curved line is passed over and is no
    // error. The write-back then holds only the end word, 500, as bytes 244 and 1.
    ASSERT_TRUE(ReadBack());
    EXPECT_EQ(gImportedPropertyLineObjectID, 0u);
    EXPECT_EQ(gCurSurvey->count, 0);
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(WrittenObjects(), (std::vector<uint8_t>{500 & 0xff, 500 >> 8}));
}

}  // namespace
