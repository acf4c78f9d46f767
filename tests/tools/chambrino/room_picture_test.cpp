// As a user sees it: an L of three rooms merged and drawn through the plan
// drawing into a picture, with the room tool's plan rules.

#include "engine/model/doc_state.h"
#include "engine/plan/plan_drawing.h"
#include "tests/engine/plan/plan_view_fixture.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_labels.h"

#include <QDir>

namespace {

class RoomPictureTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        StartRoomTool();
        settings->drawingScale = 36.0f;
        settings->planBackgroundColor = {65535, 65535, 52000};
        settings->floorPlanColor = {0, 0, 40000};
        ShowWallsTabPlans(settings);
        doc->itsCurLayer = GetLayerFromName("First Floor");
    }
    void TearDown() override
    {
        EndRoomTool();
        PlanViewTest::TearDown();
    }
};

TEST_F(RoomPictureTest, AMergedFloorShowsItsWallsAndBoxedLabels)
{
    Layer* floor = doc->itsCurLayer;
    AddRoom(floor, {100, 100, 288, 144, "Kitchen"});
    AddRoom(floor, {388, 100, 288, 144, "Den"});
    AddRoom(floor, {100, 244, 288, 144, "Bedroom"});
    BuildRooms(floor, gFirstOriginalLayer);
    ASSERT_EQ(Objects(floor, kDynamicTextObj).size(), 3u);
    const QImage image = Picture(QSize(1200, 900), [&] {
        const RECT dirty{0, 0, 1200, 900};
        DrawAllLayers(doc->itsLayers, &dirty, 1, nullptr);
        // Names are painted over their rooms as the rooms tab shows them.
        for (Objex* room : Objects(gFirstOriginalLayer))
            DrawRoomText(room);
    });
    const QString folder = QStringLiteral(CHAMBRINO_PICTURES_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(image.save(folder + QStringLiteral("/merged_floor.png")));

    // Plan units are pixels here: the west wall of the L runs at x = 100,
    // its middle at z = 244.
    const QColor wallFill = PlanColorFromRGB(settings->floorPlanColor);
    EXPECT_GT(CountColor(image, wallFill, QRect(100 - 6, 244 - 40, 13, 80)), 40) << "the west wall's fill";
    // Each label stands on a box of the text background colour at its room's centre.
    const QColor box = PlanColorFromRGB(settings->planBackgroundColor);
    for (const auto& [x, z] : {std::pair{244, 172}, {532, 172}, {244, 316}})
        EXPECT_GT(CountColor(image, box, QRect(x - 40, z - 20, 80, 40)), 100) << x << "," << z;
}

}  // namespace
