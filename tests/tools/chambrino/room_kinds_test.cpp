// The room kinds, their registered sizes and the start-up settings.

#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_start_up.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Holds the table of room kinds, the registered sizes and the start-up settings to fixed values.
// Tables and preferences are indexed by the same kind number, so a changed order would give rooms
// each other's sizes; the first tests pin that order and the separate order used in the data
// block. The start-up tests then change preferences or document settings, run the set-up function
// and read the globals and the DocState it fills.
TEST(RoomKinds, TheTableInItsOrderWithOneSizePairEach)
{
    const int16_t tools[] = {7952, 7946, 7945, 7940, 7944, 7941, 7947, 7948, 7943, 7942, 7949, 7950, 7951};
    std::set<const float*> sizes;
    for (int i = 0; i < kRoomKindCount; ++i) {
        EXPECT_EQ(kRoomKinds[i].toolID, tools[i]) << i;
        EXPECT_EQ(RoomKindForTool(tools[i]), &kRoomKinds[i]);
        sizes.insert(kRoomKinds[i].width);
        sizes.insert(kRoomKinds[i].height);
    }
    // Thirteen kinds with a width and a height each need 26 different variables; two kinds sharing
    // one would make the set smaller.
    EXPECT_EQ(sizes.size(), 26u);
    EXPECT_EQ(RoomKindForTool(7953), nullptr);
    EXPECT_STREQ(kRoomKinds[0].roomName, "Room");
    EXPECT_STREQ(kRoomKinds[11].templateName, "Laundry");
    EXPECT_STREQ(kRoomKinds[11].preferencesName, "Laundry Room");
    EXPECT_EQ(kRoomKinds[9].width, &gDefaultKitchenWidth);
    // The block's order names every kind once.
    std::array<int, kRoomKindCount> order = kRoomBlockSizeOrder;
    // Once sorted, the order must equal 0 to 12, which rules out a kind that is missing or named
    // twice.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < kRoomKindCount; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_STREQ(kRoomKinds[kRoomBlockSizeOrder[0]].templateName, "Living Room");
    EXPECT_STREQ(kRoomKinds[kRoomBlockSizeOrder[12]].templateName, "Generic Room");
}

TEST(RoomKinds, MetricDefaultsAreStoredInInches)
{
    const RoomSizePreferences sizes = RegisteredRoomSizePreferences();
    // Centimetres divided by 2.54: 370 gives 145.669 and 60 gives 23.622.
    EXPECT_NEAR(sizes.metricWidths[0], 145.669f, 0.001f);
    EXPECT_NEAR(sizes.metricWidths[12], 287.401f, 0.001f);
    EXPECT_NEAR(sizes.metricHeights[6], 23.622f, 0.001f);
    EXPECT_EQ(sizes.imperialWidths[12], 288);
    EXPECT_EQ(sizes.imperialHeights[12], 264);
}

// Gives each test a new document but does not fill the room tool's slots or make holding layers.
class RoomStartUpTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
    }
    DocumentModel* document = nullptr;
};

TEST_F(RoomStartUpTest, SizesFollowTheMeasurementSystem)
{
    // Index 3 is the living room. One side is changed in each system, so every check pair sees one
    // altered value and one registered value. The metric 170 comes back undivided because metric
    // preferences are already held in inches.
    gRoomSizePreferences.imperialWidths[3] = 300;
    gRoomSizePreferences.metricHeights[3] = 170;
    document->itsDocState->unitSystem = 3;
    SetRoomDimensionDefaults();
    EXPECT_EQ(gDefaultLivingWidth, 300);
    EXPECT_EQ(gDefaultLivingHeight, 168);
    document->itsDocState->unitSystem = 4;
    SetRoomDimensionDefaults();
    EXPECT_NEAR(gDefaultLivingWidth, 550 / 2.54f, 0.001f);
    EXPECT_EQ(gDefaultLivingHeight, 170);
    // The preferences are global; the changed values would otherwise reach later tests.
    gRoomSizePreferences = RegisteredRoomSizePreferences();
}

TEST_F(RoomStartUpTest, TheRoomsTabSettings)
{
    for (int16_t system : {3, 4}) {
        DocState* s = document->itsDocState;
        s->unitSystem = system;
        s->nextObjectID = 4321;
        // These three start at values other than the expected ones, on both passes, so a setting
        // left alone is noticed.
        s->currentPlan = 8;
        s->detailEditLevel = 0;
        s->detailDisplayDims = 1;
        SetUpRoomToolDocState(false, 2);
        EXPECT_EQ(gStartingObjectID, 4321u);
        EXPECT_EQ(s->currentPlan, 1);
        EXPECT_EQ(s->visiblePlans, 1);
        EXPECT_EQ(s->snapToGrid, 1);
        EXPECT_EQ(s->detailDisplayDims, 0);
        EXPECT_EQ(s->detailEditLevel, 1);
        EXPECT_EQ(s->showGrid, 0);
        EXPECT_EQ(s->gridStyle, 2);
        // The metric spacings are 50 cm and 25 cm in inches: 50 / 2.54 = 19.685039.
        EXPECT_FLOAT_EQ(s->gridSpacing.floatH, system == 3 ? 12.0f : 19.685039f);
        EXPECT_FLOAT_EQ(s->snapSpacing.floatV, system == 3 ? 6.0f : 9.842520f);
    }
}

TEST_F(RoomStartUpTest, TheFloorOfALayerByItsName)
{
    EXPECT_EQ(FloorNumberOfLayer(GetLayerFromName("First Floor")), 1);
    EXPECT_EQ(FloorNumberOfLayer(GetLayerFromName("Third Floor")), 3);
    Layer* other = CreateLayer("X_FRONT", 1, 1, nullptr);
    EXPECT_EQ(FloorNumberOfLayer(other), 0);
    // The layer was never added to the document, so the test disposes of it.
    DisposeLayer(other);
    EXPECT_EQ(FloorNumberOfLayer(nullptr), 0);
}

}  // namespace
