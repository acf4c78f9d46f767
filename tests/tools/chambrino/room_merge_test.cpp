// The merge of rooms into walls over a table of layouts, with the union of
// the rooms (the polygon clipper) as an independent oracle: its outer
// contours are the exterior walls, its holes lie on interior walls.

#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "platform/polygon_clipper.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_labels.h"

#include <cmath>
#include <string>

namespace {

// Draws rooms, merges them with BuildRooms and compares the walls with a result reached another
// way. For the table of layouts that is the clipper's union of the same rooms, and then the
// step-by-step form of the merge. Single cases cover tolerances, elevations and chaining of
// outlines. A merge moves the drawn rooms into the holding layer and leaves walls and labels on
// the floor; SetUpActiveTabLayer(0) undoes that and SetUpActiveTabLayer(1) merges anew, so rooms
// must be drawn before a merge and walls looked up after it.
constexpr int32_t kExteriorSubtype = 54;

// The shoelace sum gives twice the signed area, and the absolute value makes the direction of the
// ring irrelevant. The remainder joins the last corner to the first: a 144 square sums to 41472
// and gives 20736.
double Area(const std::vector<ClipVertex>& ring)
{
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ClipVertex& a = ring[i];
        const ClipVertex& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// Plan x and z become the clipper's x and y. For an open wall the result is just its run of
// points, so the caller has to pass on whether it closes.
std::vector<ClipVertex> Ring(const Objex* object)
{
    std::vector<ClipVertex> ring;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        ring.push_back({p->position.x, p->position.z});
    return ring;
}

// Projects the point onto the line and clamps t to the segment. Against (0,0)-(10,0), the point
// (5,3) gives 3, while (13,4) is held at the end and gives 5. A segment of no length has t = 0,
// which avoids a division by zero.
double DistanceToSegment(ClipVertex p, ClipVertex a, ClipVertex b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool OnRing(ClipVertex p, const std::vector<ClipVertex>& ring, bool closed)
{
    // A closed ring of n points has n sides, an open one n - 1. The 1 is added on the left because
    // subtracting it from an unsigned size of 0 would wrap round.
    for (size_t i = 0; i + (closed ? 0 : 1) < ring.size(); ++i) {
        if (DistanceToSegment(p, ring[i], ring[(i + 1) % ring.size()]) < 0.01)
            return true;
    }
    return false;
}

struct Layout {
    const char* name;
    std::vector<RoomSpec> rooms;
    // Compared with both the union's outer contours and the exterior walls made.
    int exteriorOutlines;
    int interiorWalls;  // -1: not counted
};

// The order of the rooms is part of a layout. A small room drawn after the larger one around it
// keeps its four sides as interior walls; drawn before it, the larger room covers it and none
// remain.
const Layout kLayouts[] = {
    {"SharedWholeEdge", {{0, 0, 144, 144}, {144, 0, 144, 144}}, 1, 1},
    {"PartialOverlap", {{0, 0, 200, 200}, {100, 100, 200, 200}}, 1, 2},
    {"InsideEarlierLarger", {{0, 0, 300, 300}, {100, 100, 100, 100}}, 1, 4},
    {"BeforeLargerCover", {{100, 100, 100, 100}, {0, 0, 300, 300}}, 1, 0},
    {"ApartNotTouching", {{0, 0, 100, 100}, {300, 0, 100, 100}}, 2, 0},
    {"SharedPartOfEdge", {{0, 0, 200, 200}, {200, 50, 100, 100}}, 1, 1},
    {"Courtyard",
     {{0, 0, 300, 100}, {0, 200, 300, 100}, {0, 100, 100, 100}, {200, 100, 100, 100}},
     1,
     -1},
    {"LOfThree", {{0, 0, 144, 144}, {144, 0, 144, 144}, {0, 144, 144, 144}}, 1, 2},
};

class RoomMergeTest : public RoomDocumentTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(RoomMergeTest, WallsFollowTheUnionOfTheRooms)
{
    const Layout& layout = GetParam();
    ClipPolygon rooms;
    for (const RoomSpec& spec : layout.rooms) {
        const Objex* room = AddRoom(first, spec);
        ClipPolygon one;
        AddClipContour(one, Ring(room), false);
        // The union grows by one room at a time, starting from an empty polygon.
        rooms = ClipPolygons(ClipOperation::Union, rooms, one);
    }
    // Taken before the merge, since afterwards these same objects are in the holding layer.
    const std::vector<Objex*> drawn = Objects(first);
    BuildRooms(first, gFirstOriginalLayer);

    EXPECT_EQ(Objects(gFirstOriginalLayer), drawn) << "the rooms, in their order, wait in the holding layer";
    std::vector<const Objex*> exterior, interior;
    for (const Objex* wall : Objects(first, kWallObj))
        (wall->subtype == kExteriorSubtype ? exterior : interior).push_back(wall);
    EXPECT_EQ(Objects(first, kDynamicTextObj).size(), layout.rooms.size());
    // The sum catches leftovers: an outline that was neither turned into a wall nor removed would
    // make the floor's count too high.
    EXPECT_EQ(Objects(first).size(), exterior.size() + interior.size() + layout.rooms.size()) << "walls and labels only";

    // These point into rooms.contours, so the union must not change while they are in use.
    std::vector<const ClipContour*> outer, holes;
    for (const ClipContour& contour : rooms.contours)
        (contour.hole ? holes : outer).push_back(&contour);
    ASSERT_EQ(static_cast<int>(outer.size()), layout.exteriorOutlines);
    ASSERT_EQ(exterior.size(), outer.size());
    double unionArea = 0.0, wallArea = 0.0;
    for (const ClipContour* contour : outer)
        unionArea += Area(contour->vertices);
    for (const Objex* wall : exterior) {
        EXPECT_TRUE(wall->closed);
        // Corners on the union's edge do not suffice, as a wall could cut across and still have
        // its corners there. Equal area rules that out, and together the two checks fix the shape.
        wallArea += Area(Ring(wall));
        for (const ClipVertex& p : Ring(wall)) {
            bool onUnion = false;
            for (const ClipContour* contour : outer)
                onUnion = onUnion || OnRing(p, contour->vertices, true);
            EXPECT_TRUE(onUnion) << p.x << "," << p.y;
        }
    }
    EXPECT_NEAR(wallArea, unionArea, 0.5);
    // A hole is a courtyard closed in by rooms. Its sides belong to interior walls, which may be
    // open, so the closing is passed on and no side is imagined from last point to first.
    for (const ClipContour* hole : holes) {
        for (const ClipVertex& p : hole->vertices) {
            bool onInterior = false;
            for (const Objex* wall : interior)
                onInterior = onInterior || OnRing(p, Ring(wall), wall->closed);
            EXPECT_TRUE(onInterior) << "courtyard corner " << p.x << "," << p.y;
        }
    }
    if (layout.interiorWalls >= 0) {
        EXPECT_EQ(static_cast<int>(interior.size()), layout.interiorWalls);
    }
    for (const Objex* wall : interior) {
        EXPECT_EQ(wall->subtype, 0);
        for (const Poinz* p = wall->firstPoint; p; p = p->next) {
            EXPECT_EQ(p->leftTextureID, 0) << "the room tag is gone";
            const auto* left = reinterpret_cast<const TrimRecord*>(p->leftTrim);
            const auto* right = reinterpret_cast<const TrimRecord*>(p->rightTrim);
            // Must stop the test here, as the next lines read through both pointers.
            ASSERT_TRUE(left && right);
            EXPECT_EQ(left->baseKind, 0);
            EXPECT_EQ(right->baseKind, 0);
        }
    }
    EXPECT_EQ(gLimitSelection, 1);
}

// What a merge made, in order: kind, subtype, closing and points.
std::vector<std::string> Made(const Layer* floor)
{
    std::vector<std::string> made;
    for (const Objex* o = floor->firstObject; o; o = o->next) {
        // Identifiers are left out on purpose: a second merge makes new objects with new numbers,
        // and the comparison is about shape and order.
        std::string line = std::to_string(o->type) + "/" + std::to_string(o->subtype) + (o->closed ? "c" : "o");
        for (const Poinz* p = o->firstPoint; p; p = p->next)
            line += " " + std::to_string(p->position.x) + "," + std::to_string(p->position.z);
        made.push_back(line);
    }
    return made;
}

TEST_P(RoomMergeTest, TheIndexedStepsGiveTheWallsOfTheStepByStepForm)
{
    for (const RoomSpec& spec : GetParam().rooms)
        AddRoom(first, spec);
    BuildRoomsStepByStep(first, gFirstOriginalLayer);
    const std::vector<std::string> plain = Made(first);
    // Brings the same rooms back from the holding layer and clears the floor, so both forms start
    // from equal input. The first result is kept as text because its objects do not survive this
    // step.
    SetUpActiveTabLayer(0);
    BuildRooms(first, gFirstOriginalLayer);
    EXPECT_EQ(Made(first), plain);
}

// The layout's name becomes part of the test's name, so it may hold letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Layouts, RoomMergeTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomDocumentTest, TwoRoomsSharingAnEdgeGiveTheLaterRoomsInteriorWall)
{
    AddRoom(first, {0, 0, 144, 144});
    const Objex* later = AddRoom(first, {144, 0, 144, 144});
    (void)later;
    BuildRooms(first, gFirstOriginalLayer);
    const std::vector<Objex*> walls = Objects(first, kWallObj);
    ASSERT_EQ(walls.size(), 2u);
    // Either wall may come first, so the interior one is picked by its subtype of 0.
    const Objex* interior = walls[0]->subtype == 0 ? walls[0] : walls[1];
    ASSERT_EQ(interior->pointCount, 2);
    EXPECT_FLOAT_EQ(interior->firstPoint->position.x, 144.0f);
    EXPECT_FLOAT_EQ(LastPoint(const_cast<Objex*>(interior))->position.x, 144.0f);
}

TEST_F(RoomDocumentTest, NoRoomsLeaveAnEmptyFloorAndNoLabels)
{
    BuildRooms(first, gFirstOriginalLayer);
    EXPECT_EQ(first->firstObject, nullptr);
    EXPECT_EQ(gFirstOriginalLayer->firstObject, nullptr);
}

TEST_F(RoomDocumentTest, AnOutlineAtElevation48GivesSegmentBase48)
{
    // Differs from the room's 48, so a base taken from the working elevation would show as 10.
    doc->itsDocState->workingElevation = 10.0f;
    Objex* room = AddRoom(first, {0, 0, 144, 144});
    room->baseElevation = 48.0f;
    BuildRooms(first, gFirstOriginalLayer);
    const std::vector<Objex*> walls = Objects(first, kWallObj);
    ASSERT_EQ(walls.size(), 1u);
    for (const Poinz* p = walls[0]->firstPoint; p; p = p->next)
        EXPECT_FLOAT_EQ(p->segmentBaseElevation, 48.0f);
    EXPECT_EQ(walls[0]->planBits, kRoomPlans::kFoundation) << "the current plan of the walls tab";
}

TEST_F(RoomDocumentTest, AChainClosesOnlyWhenItComesBackToItsStart)
{
    struct Case {
        float lastZ;
        bool closed;
        int points;
    };
    // The four sides have three joints, which makes five points. With the end 3 from the start the
    // chain closes and the last point falls away, leaving four; at 4 it stays open with five.
    for (const Case& c : {Case{3.0f, true, 4}, Case{4.0f, false, 5}}) {
        // Clears the previous case's chain, which would otherwise be counted or joined with the
        // new lines.
        DeleteLayerObjects(first);
        // Four sides of a square, the last ending lastZ short of the start.
        for (const auto& [x1, z1, x2, z2] : {std::tuple{0.f, 0.f, 100.f, 0.f}, {100.f, 0.f, 100.f, 100.f},
                                             {100.f, 100.f, 0.f, 100.f}, {0.f, 100.f, 0.f, c.lastZ}})
            ASSERT_NE(AddLineObject(first, x1, z1, x2, z2, 0, nullptr), nullptr);
        ChainOutlines(first);
        const std::vector<Objex*> chains = Objects(first);
        ASSERT_EQ(chains.size(), 1u) << c.lastZ;
        EXPECT_EQ(chains[0]->closed != 0, c.closed) << c.lastZ;
        EXPECT_EQ(chains[0]->pointCount, c.points) << c.lastZ;
    }
}

TEST_F(RoomDocumentTest, EndsWithinThreeUnitsMeet)
{
    // The tolerance is per axis: 3 and -3 together are over 4 apart in a straight line and still
    // meet.
    EXPECT_TRUE(IsPointOnPoint(0, 0, 3, -3));
    EXPECT_FALSE(IsPointOnPoint(0, 0, 3.01f, 0));
    // For bounds the reach is shorter than for points: a gap of 1.5 touches and one of 2.5 does
    // not.
    EXPECT_TRUE(DoSegmentsBoundsTouchBuff(0, 0, 10, 0, 11.5f, 0, 20, 0));
    EXPECT_FALSE(DoSegmentsBoundsTouchBuff(0, 0, 10, 0, 12.5f, 0, 20, 0));
    EXPECT_TRUE(DoSegmentsBoundsTouchBuff(5, 0, 5, 10, 6.5f, 0, 6.5f, 10)) << "equal values grow apart too";
    // Rooms 2 units apart meet: their near edges are one edge, the later
    // room's, and the outline runs round both.
    AddRoom(first, {0, 0, 144, 144});
    AddRoom(first, {146, 0, 144, 144});
    BuildRooms(first, gFirstOriginalLayer);
    // The later room's near edge faces no room (the gap is outside both),
    // so it stays as an open wall beside the outline; the outline itself is
    // never taken apart to continue that wall.
    const std::vector<Objex*> walls = Objects(first, kWallObj);
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_TRUE(walls[0]->closed);
    EXPECT_EQ(walls[0]->subtype, kExteriorSubtype);
    // Three sides of each room remain in the outline, and six sides in a closed chain have six
    // points.
    EXPECT_EQ(walls[0]->pointCount, 6);
}

TEST_F(RoomDocumentTest, WallsTabThenRoomsTabGivesBackTheDrawnRoomsInOrder)
{
    Layer* second = GetLayerFromName("Second Floor");
    const std::vector<Objex*> firstRooms = {AddRoom(first, {0, 0, 144, 144, "Kitchen"}),
                                            AddRoom(first, {144, 0, 144, 144, "Den"})};
    Objex* upstairs = AddRoom(second, {0, 0, 100, 100, "Bedroom"});
    SetUpActiveTabLayer(1);
    // Compares pointers, so the holding layer must have received the drawn rooms themselves and
    // not copies.
    EXPECT_EQ(Objects(gFirstOriginalLayer), firstRooms);
    EXPECT_EQ(Objects(gSecondOriginalLayer), std::vector<Objex*>{upstairs});
    EXPECT_EQ(Objects(first, kWallObj).size(), 2u);
    SetUpActiveTabLayer(0);
    EXPECT_EQ(Objects(first), firstRooms);
    EXPECT_EQ(Objects(second), std::vector<Objex*>{upstairs});
    EXPECT_EQ(gFirstOriginalLayer->firstObject, nullptr);
    // A room moved between layers must have its own layer pointer changed too, not just its place
    // in the list.
    for (const Objex* room : firstRooms)
        EXPECT_EQ(room->layer, first);
    SetUpActiveTabLayer(1);
    // The number is kept rather than the wall, which is gone once the rooms tab is shown again.
    const uint32_t firstBuild = Objects(first, kWallObj).front()->objectID;
    SetUpActiveTabLayer(0);
    SetUpActiveTabLayer(1);
    EXPECT_GT(Objects(first, kWallObj).front()->objectID, firstBuild) << "walls are made anew";

    // The limit holds on: a rectangle over everything takes only rooms.
    EXPECT_EQ(gLimitSelection, 1);
    SetUpActiveTabLayer(0);
    // All bits set, so no plan can hide the wall; if it stays unselected, the limit is the cause.
    doc->itsDocState->visiblePlans = -1;
    LookStraightDown();
    const RECT all{-32000, -32000, 32000, 32000};
    Objex* wall = AddLineObject(first, 0, 0, 10, 0, 0, nullptr);
    wall->type = kWallObj;
    // Starts the wall unselected, so a selected wall at the end could only come from the
    // rectangle.
    SetObjectSelectFlags(wall, 0);
    SelectLayerInRect(first, &all, kSelect, 0);
    for (Objex* object : Objects(first))
        EXPECT_EQ(IsObjectSelected(object), object->type == kDetailShapeObj) << object->type;
}

}  // namespace
