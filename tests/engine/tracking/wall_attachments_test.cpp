// Attachment upkeep: re-fitting doors and wall dimensions to their segments,
// removing those that no longer fit with one notice, the re-anchoring
// primitives, and the model's edits reaching all of it through the hooks.

#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/points_edit.h"
#include "engine/model/selection.h"
#include "engine/model/tracking_hooks.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"
#include "tests/engine/tracking/wall_fixture.h"

namespace {
using WallAttachmentsTest = WallTest;

int RemovalNotices(const RecordingHooks& shell)
{
    int count = 0;
    for (const AlertRequest& alert : shell.alerts()) {
        if (alert.message == kAttachmentsRemovedTitle) {
            EXPECT_EQ(alert.informative,
                      "The wall was not long enough to accommodate all of its attachments.  One or more windows, "
                      "doors, and/or fixtures were removed.");
            EXPECT_TRUE(alert.sheet);
            ++count;
        }
    }
    return count;
}

TEST_F(WallAttachmentsTest, AFittingDoorFollowsItsSegmentAndKeepsItsStartDistance)
{
    Objex* wall = WallOf(6, {{0, 0}, {100, 0}});
    Objex* door = Attach(wall, 0, kDoorObj, 40, 30);
    PointAt(wall, 1)->position = {0.0f, 0.0f, 80.0f};  // the segment turns and shortens to 80
    EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
    EXPECT_FLOAT_EQ(Record(door)->startDistance, 40.0f);
    EXPECT_FLOAT_EQ(Record(door)->endDistance, 40.0f);
    EXPECT_NEAR(door->firstPoint->position.z, 25.0f, 1e-4);
    EXPECT_NEAR(door->firstPoint->next->position.z, 55.0f, 1e-4);
    EXPECT_NEAR(door->firstPoint->position.x, 0.0f, 1e-4);
    EXPECT_TRUE(std::signbit(door->firstPoint->position.y));
}

TEST_F(WallAttachmentsTest, AttachmentsThatNoLongerFitGoWithOneNoticePerCall)
{
    struct Case {
        float length;  // of the segment
        float start;   // the door's centre
        bool kept;
    };
    // Doors 30 wide.
    const Case cases[] = {
        {25.0f, 15.0f, false},  // width minus 5: never fits
        {25.01f, 15.0f, true},
        {100.0f, 14.9f, false},  // centre nearer than half the width to the start
        {100.0f, 90.0f, true},   // far edge 5 beyond the end
        {100.0f, 90.1f, false},  // more than 5 beyond
    };
    for (const Case& c : cases) {
        shell.Clear();
        Objex* wall = WallOf(6, {{0, 0}, {c.length, 0}});
        Attach(wall, 0, kDoorObj, c.start, 30);
        Attach(wall, 0, kWindowObj, c.start, 30);
        UpdateAllWallAttachments(wall);
        EXPECT_EQ(ChildCount(wall), c.kept ? 2 : 0) << c.length << " " << c.start;
        EXPECT_EQ(RemovalNotices(shell), c.kept ? 0 : 1);
        DeleteObj(wall);
    }
}

TEST_F(WallAttachmentsTest, AWallDimensionThatNoLongerFitsGoesSilently)
{
    Objex* wall = WallOf(6, {{0, 0}, {100, 0}});
    Attach(wall, 0, kComponentObj, 50, 30, 40, kWallDimensionComponent, true);
    PointAt(wall, 1)->position.x = 20.0f;
    EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
    EXPECT_EQ(ChildCount(wall), 0);
    EXPECT_EQ(RemovalNotices(shell), 0);
}

TEST_F(WallAttachmentsTest, ReversingTwiceRestoresEveryRecord)
{
    Objex* wall = WallOf(6, {{0, 0}, {100, 0}, {100, 100}});
    Objex* door = Attach(wall, 0, kDoorObj, 40, 30);
    Objex* window = Attach(wall, 1, kWindowObj, 70, 20);
    Record(window)->flipped = 1;
    const AttachmentRecord doorBefore = *Record(door);
    const AttachmentRecord windowBefore = *Record(window);
    ReverseAttachmentDirection(wall);
    EXPECT_EQ(Record(door)->startPoint, PointAt(wall, 1));
    EXPECT_FLOAT_EQ(Record(door)->startDistance, 60.0f);
    EXPECT_EQ(Record(door)->flipped, 1);
    ReverseAttachmentDirection(wall);
    for (const auto& [object, before] : {std::pair{door, doorBefore}, std::pair{window, windowBefore}}) {
        const AttachmentRecord* after = Record(object);
        EXPECT_EQ(after->startPoint, before.startPoint);
        EXPECT_EQ(after->endPoint, before.endPoint);
        EXPECT_EQ(after->startDistance, before.startDistance);
        EXPECT_EQ(after->endDistance, before.endDistance);
        EXPECT_EQ(after->flipped, before.flipped);
    }
}

TEST_F(WallAttachmentsTest, ReanchoringMovesBasePointsAndParents)
{
    Objex* a = WallOf(6, {{0, 0}, {100, 0}});
    Objex* b = WallOf(6, {{0, 200}, {100, 200}});
    Objex* door = Attach(a, 0, kDoorObj, 40, 30);
    Objex* window = Attach(a, 0, kWindowObj, 80, 20);
    ReplaceAttachmentBasePoint(a, a->firstPoint, b->firstPoint, b);
    EXPECT_EQ(Record(door)->startPoint, b->firstPoint);
    EXPECT_EQ(door->parent, b);
    TransferAttachments(a, b);
    EXPECT_EQ(a->firstChild, nullptr);
    EXPECT_EQ(ChildCount(b), 2);
    UpdateWallAttachmentStartDistance(b, b->firstPoint, 5.0f);
    EXPECT_FLOAT_EQ(Record(door)->startDistance, 45.0f);
    ReplaceVoidAttachments(b, PointAt(a, 1), PointAt(b, 0), PointAt(b, 1));
    EXPECT_EQ(Record(window)->endPoint, PointAt(b, 1));
    DeleteVoidAttachments(b, PointAt(b, 1));
    EXPECT_EQ(b->firstChild, nullptr);
}

TEST_F(WallAttachmentsTest, ANonWallStillBringsTheWallDimensionsUpToDate)
{
    Objex* wall = WallOf(6, {{0, 0}, {100, 0}});
    WallOf(6, {{0, 60}, {100, 60}});
    Objex* dimension = Attach(wall, 0, kComponentObj, 50, 20, 999, kWallDimensionComponent, true);
    Record(dimension)->flipped = 0;  // toward +z
    Objex* line = Make(kLineObj, {{0, 0}, {5, 5}});
    EXPECT_EQ(UpdateAllWallAttachments(line), 0);
    EXPECT_FLOAT_EQ(Record(dimension)->height, 60.0f);
}

TEST_F(WallAttachmentsTest, TheModelsEditsReachTheWallUpkeepThroughTheHooks)
{
    InstallTrackingHooks();
    EXPECT_NE(gConstructionHooks.ConnectWallPoint, kRecordingConstructionHooks.ConnectWallPoint);
    EXPECT_NE(gConstructionHooks.UpdateAllWallAttachments, kRecordingConstructionHooks.UpdateAllWallAttachments);
    EXPECT_NE(gTrackingHooks.LimitWallDimension, kRecordingTrackingHooks.LimitWallDimension);

    // A polyline converted to a wall joins the wall whose free end it meets.
    Objex* wall = WallOf(6, {{0, 0}, {100, 0}});
    Objex* polyline = Make(kOpenPolygonObj, {{101, 0}, {101, 100}});
    SelectObj(polyline, 1, 0);
    ConvertObjectType(polyline, kFirstConversionCommand);
    Objex* joined = doc->itsCurLayer->firstObject;
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->next, nullptr);
    EXPECT_EQ(joined->type, kWallObj);
    EXPECT_EQ(joined->pointCount, 3);

    // A point added inside a door's segment leaves it too short: the door goes
    // with the notice.
    Objex* other = WallOf(6, {{0, 500}, {100, 500}});
    Attach(other, 0, kDoorObj, 50, 30);
    ASSERT_NE(AddPointAtPosition(other, other->firstPoint, settings, 40.0f, 0.0f, 500.0f), nullptr);
    EXPECT_EQ(ChildCount(other), 0);
    EXPECT_EQ(RemovalNotices(shell), 1);

    EXPECT_EQ(shell.CountCalls("ConnectWallPoint"), 0);
    EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments"), 0);
    (void)wall;
}
}  // namespace
