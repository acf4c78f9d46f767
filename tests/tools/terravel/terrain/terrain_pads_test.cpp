/*
 * Checks how slope arrows become contour lines and how the tool orders, deletes, deselects and
 * scales terrain objects. Each test builds objects on the fixture's floor, calls one terrain
 * function, then reads the result from the floor's object list or from globals such as
 * gDeletionList. A contour's elevation is read from penWidth, and pads share the contour type and
 * differ by subtype. Tests about the plot edge call UsePlot first, since the expected coordinates
 * follow from its size.
 */
#include "tests/tools/terravel/terrain/terrain_fixture.h"
#include "tools/common/deletion_list.h"
#include "tools/terravel/terrain/terrain_pads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class TerrainSlopeTest : public TerrainFixture {
protected:
    // Copies the linked list in list order, so index 0 is the rearmost object and back() the
    // frontmost. The pointers are not owned and go stale once an object is deleted.
    std::vector<Objex*> Objects()
    {
        std::vector<Objex*> objects;
        for (Objex* o = Floor()->firstObject; o; o = o->next)
            objects.push_back(o);
        return objects;
    }
};

TEST_F(TerrainSlopeTest, ASlopeArrowGivesTwoContoursAcrossItCutToTheEnlargedPlot)
{
    UsePlot(2400.0f, 72.0f);
    ASSERT_TRUE(BuildTopoLinesFromMultiSlopeObject(Floor(), 0, 0, 0, 120, 0, 0, 30.0f));
    const std::vector<Objex*> lines = Objects();
    // Stops the test here on any other count, because the loop below indexes lines[0] and
    // lines[1].
    ASSERT_EQ(lines.size(), 2u);
    const float x[2] = {0.0f, 120.0f};
    const float elevation[2] = {0.0f, -60.0f};
    for (int i = 0; i < 2; ++i) {
        const Objex* line = lines[i];
        EXPECT_EQ(line->type, kTopoLineObj);
        EXPECT_FALSE(line->closed);
        EXPECT_FLOAT_EQ(line->penWidth, elevation[i]);
        EXPECT_EQ(line->planBits, kLandscapePlanBit);
        EXPECT_EQ(line->optionValue, 1);
        ASSERT_EQ(line->pointCount, 2);
        const Vector3& a = line->firstPoint->position;
        const Vector3& b = line->firstPoint->next->position;
        EXPECT_NEAR(a.x, x[i], 0.01f);
        EXPECT_NEAR(b.x, x[i], 0.01f);
        // The plot is 4800 deep, grown by 2400 at the top and the bottom.
        EXPECT_FLOAT_EQ(std::min(a.z, b.z), -4800.0f);
        // Min and max are taken because either end of the contour may come first. 2400 to the plot
        // edge plus 2400 of growth gives 4800.
        EXPECT_FLOAT_EQ(std::max(a.z, b.z), 4800.0f);
    }
}

TEST_F(TerrainSlopeTest, AnArrowFarOutsideGivesNoLine)
{
    UsePlot(2400.0f, 72.0f);
    EXPECT_FALSE(BuildTopoLinesFromMultiSlopeObject(Floor(), 100000, 100000, 0, 100120, 100000, 0, 30.0f));
    EXPECT_TRUE(Objects().empty());
}

TEST_F(TerrainSlopeTest, ALineLeavingTheEnlargedPlotOnceIsCutToThatPoint)
{
    UsePlot(2400.0f, 72.0f);
    FloatPoint start{0.0f, 0.0f}, end{10000.0f, 0.0f};
    // Both points are in-out arguments. With a single crossing, the start inside the plot is moved
    // too, so both end up at (4800, 0).
    ASSERT_TRUE(DoesLineIntersectLotBounds(&start, &end));
    EXPECT_FLOAT_EQ(start.floatH, 4800.0f);
    EXPECT_FLOAT_EQ(end.floatH, 4800.0f);
    EXPECT_FLOAT_EQ(start.floatV, 0.0f);
    // This line crosses both edges, so each end is cut to its own side and the direction from a to
    // b is kept.
    FloatPoint a{-10000.0f, 100.0f}, b{10000.0f, 100.0f};
    ASSERT_TRUE(DoesLineIntersectLotBounds(&a, &b));
    EXPECT_FLOAT_EQ(a.floatH, -4800.0f);
    EXPECT_FLOAT_EQ(b.floatH, 4800.0f);
}

TEST_F(TerrainSlopeTest, ContoursGoToTheBackThenPadsAndSlopes)
{
    Objex* rect = OfType(kRectangleObj, 0);
    Objex* pad = Pad(0, 0, 100, 10.0f, false);
    Objex* first = Contour({{0, 0}, {100, 0}}, 5.0f);
    Objex* slope = OfType(kLotSlopeArrowObj, 50);
    Objex* second = Contour({{0, 50}, {100, 50}}, 6.0f);
    SendBuildPadsAndTopoToBack();
    const std::vector<Objex*> order = Objects();
    ASSERT_EQ(order.size(), 5u);
    // Expected depth: 0 for contours, 1 for the pad and the slope arrow, 2 for anything else. The
    // subtype has to be tested because a pad is also a kTopoLineObj.
    auto rank = [&](const Objex* o) {
        if (o->type == kTopoLineObj && o->subtype != kBuildingPadSubtype)
            return 0;
        return o == pad || o == slope ? 1 : 2;
    };
    // Equal ranks pass, so the order within one group is left open.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); }));
    EXPECT_EQ(rank(order.back()), 2);
    EXPECT_EQ(order.back(), rect);
    EXPECT_TRUE(IsObjectSelected(first));
    EXPECT_TRUE(IsObjectSelected(second));
    EXPECT_FALSE(IsObjectSelected(pad));
}

TEST_F(TerrainSlopeTest, DeleteAllTopoBooksEveryLineAndLeavesExcavationsAndSlopes)
{
    DisposeDeletionList();
    Objex* line = Contour({{0, 0}, {100, 0}}, 5.0f);
    // Taken now because DeleteAllTopo frees the line, and the booked entries are compared by ID.
    const uint32_t lineID = line->objectID;
    OfType(kExcavationObj, 0);
    const uint32_t padID = Pad(0, 0, 100, 10.0f, true)->objectID;
    OfType(kLotSlopeArrowObj, 0);
    OfType(kSlopeLotSectionObj, 0);
    DeleteAllTopo();
    std::vector<int16_t> left;
    for (Objex* o : Objects())
        left.push_back(o->type);
    EXPECT_EQ(left, (std::vector<int16_t>{kExcavationObj, kLotSlopeArrowObj, kSlopeLotSectionObj}));
    std::vector<uint32_t> booked;
    for (DeletionListEntry* e = gDeletionList; e; e = e->next)
        booked.push_back(e->objectID);
    EXPECT_EQ(booked, (std::vector<uint32_t>{lineID, padID}));
}

TEST_F(TerrainSlopeTest, TheOlderTopographyWarningComesOnlyWithTerrainObjects)
{
    DisplayTopoLinesWarning();
    EXPECT_TRUE(shell.alerts().empty());
    OfType(kSlopeLotSectionObj, 0);
    DisplayTopoLinesWarning();
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, "Topography from a previous version of Velmor! Domisto has been detected.");
    EXPECT_EQ(shell.alerts()[0].informative,
              "All topography will be converted to contours.  See the User's Guide for information about "
              "converting topography from an older file.");
}

TEST_F(TerrainSlopeTest, DeselectingReachesHiddenLayersAndKeepsTheirFlags)
{
    Objex* line = Contour({{0, 0}, {100, 0}}, 5.0f);
    SelectObj(line, kSelect, 0);
    // Hidden only after the selection is made, so the deselection has to reach a layer that is not
    // visible and leave it hidden.
    Floor()->visible = 0;
    DeselectAndUpdateAllLayers();
    EXPECT_FALSE(IsObjectSelected(line));
    EXPECT_FALSE(Floor()->visible);
    EXPECT_TRUE(Floor()->active);
}

TEST_F(TerrainSlopeTest, ScalingToThePlotKeepsAnAxisWithoutSize)
{
    UsePlot(2400.0f, 72.0f);
    // The line has no width in x, so a scale factor of plot width over line width would divide by
    // zero. In z its length of 100 grows 48 times to 4800.
    Objex* line = Contour({{100, -50}, {100, 50}}, 5.0f);
    SelectObj(line, kSelect, 0);
    ScaleTopoToLot();
    const Vector3& a = line->firstPoint->position;
    const Vector3& b = line->firstPoint->next->position;
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(b.x));
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_NEAR(std::fabs(b.z - a.z), 4800.0f, 0.5f);
    EXPECT_NEAR(a.x, 0.0f, 0.5f);  // centred on the plot
    EXPECT_NEAR(a.z + b.z, 0.0f, 0.5f);
}

}  // namespace
