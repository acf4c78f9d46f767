#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/garage_door.h"
#include "engine/openings3d/leaf_pieces.h"
#include "engine/openings3d/opening_pieces.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <cmath>
#include <string>

namespace {

class DoorLeavesTest : public OpeningsTest {
protected:
    void SetUp() override
    {
        OpeningsTest::SetUp();
        wall = MakeWall({0, 0, 0}, {120, 0, 0});
    }

    // A door 36 wide and 80 high from x 22 to 58, built through the dispatch.
    Objex* Door(int16_t style, uint8_t flipped, float swing, float elevation = 0.0f)
    {
        Objex* door = MakeOpening(wall, kDoorObj, style, 40, 36, 80, elevation);
        Record(door)->flipped = flipped;
        Record(door)->swingAngle = swing;
        BuildAttachmentFrame(door);
        return door;
    }

    // Extents of one piece.
    static Range X(const Objex* piece) { return RangeOf(Points(piece), &Vector3::x); }
    static Range Y(const Objex* piece) { return RangeOf(Points(piece), &Vector3::y); }
    static Range Z(const Objex* piece) { return RangeOf(Points(piece), &Vector3::z); }

    // The piece types in order: F filler, M member or bar, P panel.
    static std::string Kinds(Objex* opening)
    {
        std::string kinds;
        for (const Objex* piece : Pieces(opening))
            kinds += piece->type == kOpeningPiece900Obj ? 'F' : piece->type == kOpeningPiece128Obj ? 'P' : 'M';
        return kinds;
    }

    Objex* wall = nullptr;
};

TEST_F(DoorLeavesTest, EveryDoorStyleGetsItsPiecesThroughTheDispatchAndRebuildsReplaceThem)
{
    struct Case {
        int16_t style;
        float width;
        float height;
        const char* kinds;
    };
    const Case cases[] = {
        {kHingedDoorStyle, 36, 80, "FMMMMMMMMMP"},
        {kPocketDoorStyle, 36, 80, "FMMMMMMMMMP"},
        {kGlassDoorStyle, 36, 80, "FMMMMMMMMMM"},
        {kHalfGlassDoorStyle, 36, 80, "FMMMMMMMMMMP"},
        {kBiFoldDoorStyle, 36, 80, "FMMMMMMPMMMMMMP"},
        {kGarageDoorStyle, 96, 84, "FMMMMMMMMMMP"},  // 3 inner vertical, 3 inner horizontal, 4 edges
        {kGarageDoorStyle, 35, 31, "FMMMMP"},        // one column, one row: the edges alone
        {kGarageDoorStyle, 60, 31, "FMMMMMMP"},      // exactly 2.5 columns: 3
        {kArchedOpeningStyle, 36, 80, "F"},
        {kHalfArchedOpeningStyle, 36, 80, "F"},
        {kArchedDoorStyle, 36, 80, "FMMMMMMMMPM"},
        {kHalfArchedDoorStyle, 36, 80, "FMMMMMMMMPM"},
    };
    for (const Case& c : cases) {
        Objex* door = MakeOpening(wall, kDoorObj, c.style, 60, c.width, c.height);
        ASSERT_EQ(BuildAttachmentFrame(door), 1) << c.style;
        EXPECT_EQ(Kinds(door), c.kinds) << c.style << " " << c.width;
        const uint32_t lastID = Pieces(door).back()->objectID;
        Record(door)->flipped = 1;
        Record(door)->swingAngle = 0.5f;
        BuildAttachmentFrame(door);
        EXPECT_EQ(Kinds(door), c.kinds) << c.style << " rebuilt";
        for (const Objex* piece : Pieces(door))
            EXPECT_GT(piece->objectID, lastID) << c.style << ": a piece of the first build survived";
        for (const Objex* piece : Pieces(door)) {
            if (piece->type == kOpeningPiece900Obj)
                continue;
            EXPECT_EQ(piece->parent, door);
            EXPECT_EQ(piece->firstPoint->leftTextureID, 17);
            EXPECT_EQ(piece->firstPoint->rightColor, door->penColor);
            EXPECT_EQ(piece->firstPoint->leftTextureScale.y, 60);
        }
    }
}

TEST_F(DoorLeavesTest, SnappingRoundsHalfUpTowardZeroAndClampsToSixteenBits)
{
    const std::pair<float, float> cases[] = {{3.7f, 4}, {-3.7f, -3}, {2.5f, 3}, {-2.5f, -2}, {40000, 32767},
                                             {-40000, -32768}};
    for (const auto& [value, snapped] : cases)
        EXPECT_EQ(SnapToWhole(value), snapped) << value;
}

TEST_F(DoorLeavesTest, PanelDoorLeafOnWholeUnitsWithItsStilesAtTheirFractions)
{
    // Flip set: the hinge at the first point (x 22), the leaf along +x to 58.
    // The step back from the free end runs toward -x, where adding 0.5 and
    // truncating loses the unit: the leaf starts at 23 and is 35 long.
    Objex* door = Door(kHingedDoorStyle, 1, 0.0f);
    const auto pieces = Pieces(door);
    ASSERT_EQ(pieces.size(), 11u);
    const float r = 23.0f;
    const float wl = 35.0f;
    const Objex* hingeStile = pieces[1];
    EXPECT_NEAR(X(hingeStile).low, r, 1e-4f);
    EXPECT_NEAR(X(hingeStile).high, r + 0.14f * wl, 1e-4f);
    EXPECT_NEAR(Z(hingeStile).low, -2.0f, 1e-5f);
    EXPECT_NEAR(Z(hingeStile).high, 2.0f, 1e-5f);
    // 2.0 above the opening's bottom to 1.0 below its head.
    EXPECT_NEAR(Y(hingeStile).high, -2.0f, 1e-4f);
    EXPECT_NEAR(Y(hingeStile).low, -79.0f, 1e-4f);
    EXPECT_NEAR(X(pieces[2]).high, 58.0f, 1e-4f) << "the free stile ends at the free end";
    const Objex* lockRail = pieces[4];
    EXPECT_NEAR(Y(lockRail).high, -2.0f - 0.40f * 77.0f, 1e-3f);
    EXPECT_NEAR(Y(lockRail).low, -2.0f - 0.49f * 77.0f, 1e-3f);
    for (size_t i = 7; i <= 9; ++i) {
        EXPECT_NEAR(X(pieces[i]).low, r + 0.43f * wl, 1e-4f) << i;
        EXPECT_NEAR(X(pieces[i]).high, r + 0.57f * wl, 1e-4f) << i;
    }
    const auto panel = Points(pieces[10]);
    ASSERT_EQ(panel.size(), 4u);
    EXPECT_EQ(pieces[10]->ringCount, 2);
    EXPECT_FLOAT_EQ(panel[0].x, r);
    EXPECT_FLOAT_EQ(panel[1].x, 58.0f);
    EXPECT_NEAR(panel[0].y, -79.0f, 1e-4f);
    EXPECT_NEAR(panel[2].y, -2.0f, 1e-4f);
    for (const Vector3& p : panel)
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);

    // Flip clear: the hinge stile at the second point; toward -x the rounded
    // steps land a unit short of the free end.
    Objex* clear = Door(kHingedDoorStyle, 0, 0.0f);
    EXPECT_NEAR(X(Pieces(clear)[1]).high, 58.0f, 1e-4f);
    EXPECT_NEAR(X(Pieces(clear)[2]).low, 23.0f, 1e-4f);

    // A quarter turn stands the leaf square to the wall at the hinge, toward
    // the side the turned direction points to (-z for a leaf along +x).
    Objex* open = Door(kHingedDoorStyle, 1, 1.5707964f);
    const auto panelOpen = Points(Pieces(open)[10]);
    EXPECT_FLOAT_EQ(panelOpen[0].x, 22.0f);
    EXPECT_FLOAT_EQ(panelOpen[1].x, 22.0f);
    EXPECT_FLOAT_EQ(panelOpen[0].z, 0.0f);
    EXPECT_LT(panelOpen[1].z, -34.0f);
}

TEST_F(DoorLeavesTest, FarDoorIsClampedInsteadOfWrappedAcrossThePlan)
{
    Objex* far = MakeWall({39900, 0, 0}, {40100, 0, 0});
    Objex* door = MakeOpening(far, kDoorObj, kHingedDoorStyle, 100, 36, 80);
    BuildAttachmentFrame(door);
    ASSERT_EQ(Pieces(door).size(), 11u);
    for (size_t i = 1; i < Pieces(door).size(); ++i)
        EXPECT_GT(X(Pieces(door)[i]).low, 0.0f) << i;
}

TEST_F(DoorLeavesTest, PocketDoorAlwaysLiesInTheWallAndStoresSwingZero)
{
    Objex* door = Door(kPocketDoorStyle, 1, 0.8f);
    EXPECT_EQ(Record(door)->swingAngle, 0.0f);
    const auto pieces = Pieces(door);
    ASSERT_EQ(pieces.size(), 11u);
    // From half a leaf inside the wall beyond the hinge to the middle of the opening, 2.0 thick.
    const auto panel = Points(pieces[10]);
    EXPECT_FLOAT_EQ(panel[0].x, 5.0f);
    EXPECT_FLOAT_EQ(panel[1].x, 40.0f);
    EXPECT_NEAR(Z(pieces[1]).low, -1.0f, 1e-5f);
    EXPECT_NEAR(Z(pieces[1]).high, 1.0f, 1e-5f);
}

TEST_F(DoorLeavesTest, GlassDoorsHangOneUnitInAndCarryFlatGlazingBars)
{
    Objex* glass = Door(kGlassDoorStyle, 1, 0.0f);
    auto pieces = Pieces(glass);
    ASSERT_EQ(pieces.size(), 11u);
    // Pivot 23, free end 59 (1.0 past the opening), start 24 after the step back.
    EXPECT_NEAR(X(pieces[1]).low, 24.0f, 1e-4f);
    EXPECT_NEAR(X(pieces[2]).high, 59.0f, 1e-4f) << "the free stile reaches 1.0 past the opening";
    const float c1 = 24.0f + 0.14f * 35.0f;
    const float y11 = -2.0f - 0.11f * 77.0f;
    const float y94 = -2.0f - 0.94f * 77.0f;
    for (const auto& [index, k] : {std::pair{5, 0.33f}, std::pair{6, 0.66f}}) {
        const float middle = c1 + 0.72f * 35.0f * k;
        EXPECT_NEAR(X(pieces[index]).low, middle - 1.0f, 1e-3f) << k;
        EXPECT_NEAR(X(pieces[index]).high, middle + 1.0f, 1e-3f) << k;
        EXPECT_NEAR(Y(pieces[index]).high, y11, 1e-3f);
        EXPECT_NEAR(Y(pieces[index]).low, y94, 1e-3f);
        EXPECT_NEAR(Z(pieces[index]).high - Z(pieces[index]).low, 0.0f, 1e-5f) << "flat";
    }
    for (int row = 0; row < 4; ++row) {
        const Objex* bar = pieces[static_cast<size_t>(7 + row)];
        const float y = y11 + (y94 - y11) * 0.2f * static_cast<float>(row + 1);
        EXPECT_NEAR(Y(bar).low, y - 1.0f, 1e-3f) << row;
        EXPECT_NEAR(Y(bar).high, y + 1.0f, 1e-3f) << row;
        EXPECT_NEAR(X(bar).low, c1, 1e-3f);
        EXPECT_NEAR(X(bar).high, 59.0f - 0.14f * 35.0f, 1e-3f);
    }

    Objex* half = Door(kHalfGlassDoorStyle, 1, 0.0f);
    pieces = Pieces(half);
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_NEAR(Y(pieces[6]).high, -2.0f - 0.49f * 77.0f, 1e-3f) << "glass above the lock rail";
    EXPECT_NEAR(Y(pieces[11]).low, -2.0f - 0.49f * 77.0f, 1e-3f) << "the panel below it";
    EXPECT_NEAR(Y(pieces[11]).high, -2.0f, 1e-3f);
}

TEST_F(DoorLeavesTest, GarageDoorGridIgnoresFlipAndSwingAndRisesWithTheElevation)
{
    const auto grid = [this](uint8_t flipped, float swing, float elevation) {
        Objex* door = MakeOpening(wall, kDoorObj, kGarageDoorStyle, 60, 96, 84, elevation);
        Record(door)->flipped = flipped;
        Record(door)->swingAngle = swing;
        BuildAttachmentFrame(door);
        std::vector<Vector3> points;
        for (size_t i = 1; i < Pieces(door).size(); ++i) {
            for (const Vector3& p : Points(Pieces(door)[i]))
                points.push_back(p);
        }
        return std::pair{Pieces(door), points};
    };
    const auto [pieces, points] = grid(0, 0.0f, 0.0f);
    ASSERT_EQ(pieces.size(), 12u);
    // Door from x 12 to 108; columns of 24, rows of 21; inner bars 4 wide, 8 tall.
    EXPECT_NEAR(X(pieces[1]).low, 34.0f, 1e-4f);
    EXPECT_NEAR(X(pieces[1]).high, 38.0f, 1e-4f);
    EXPECT_NEAR(Y(pieces[1]).low, -84.0f, 1e-4f);
    EXPECT_NEAR(Y(pieces[4]).high, -17.0f, 1e-4f);
    EXPECT_NEAR(Y(pieces[4]).low, -25.0f, 1e-4f);
    EXPECT_NEAR(X(pieces[7]).high, 14.0f, 1e-4f) << "edge bars are half as wide";
    EXPECT_NEAR(Y(pieces[9]).low, -4.0f, 1e-4f);
    EXPECT_NEAR(Z(pieces[1]).low, -2.0f, 1e-5f);
    EXPECT_NEAR(Z(pieces[1]).high, 2.0f, 1e-5f);

    const auto [flippedPieces, flippedPoints] = grid(1, 1.0f, 0.0f);
    ASSERT_EQ(flippedPoints.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(flippedPoints[i].x, points[i].x);
    const auto [raisedPieces, raisedPoints] = grid(0, 0.0f, 10.0f);
    ASSERT_EQ(raisedPoints.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ(raisedPoints[i].y, points[i].y - 10.0f);

    Objex* sliding = MakeOpening(wall, kDoorObj, kSlidingDoorStyle, 60, 96, 84);
    EXPECT_EQ(BuildGarageDoor(sliding, Record(sliding)), 0);
    EXPECT_EQ(Record(sliding)->frameList, nullptr);
}

TEST_F(DoorLeavesTest, BiFoldLeavesFoldAtARightAngleOnTheFlipSide)
{
    struct Case {
        uint8_t flipped;
        Vector3 g, f, free;
    };
    const Case cases[] = {{0, {1, 0, 1}, {13, 0, 13}, {25, 0, 1}}, {1, {1, 0, 0}, {13, 0, -11}, {24, 0, 1}}};
    for (const Case& c : cases) {
        Objex* door = MakeOpening(wall, kDoorObj, kBiFoldDoorStyle, 18, 36, 80);  // from x 0 to 36
        Record(door)->flipped = c.flipped;
        Record(door)->swingAngle = 0.2f;
        BuildAttachmentFrame(door);
        EXPECT_FLOAT_EQ(Record(door)->swingAngle, 0.7853982f);
        const auto pieces = Pieces(door);
        ASSERT_EQ(pieces.size(), 15u);
        const auto first = Points(pieces[7]);
        const auto second = Points(pieces[14]);
        EXPECT_FLOAT_EQ(first[0].x, c.g.x) << int(c.flipped);
        EXPECT_FLOAT_EQ(first[0].z, c.g.z) << int(c.flipped);
        EXPECT_FLOAT_EQ(first[1].x, c.f.x);
        EXPECT_FLOAT_EQ(first[1].z, c.f.z);
        EXPECT_FLOAT_EQ(second[0].x, c.f.x);
        EXPECT_NEAR(second[1].x, c.free.x, 1e-3f);
        EXPECT_NEAR(second[1].z, c.free.z, 1e-3f);
        EXPECT_NEAR(first[0].y, -79.0f, 1e-4f);
        // The hinge stile takes a fifth of the first leaf.
        const float leaf = std::hypot(c.f.x - c.g.x, c.f.z - c.g.z);
        const auto stile = Points(pieces[1]);
        const float along = std::hypot((stile[0].x + stile[3].x) / 2 - (stile[1].x + stile[2].x) / 2,
                                       (stile[0].z + stile[3].z) / 2 - (stile[1].z + stile[2].z) / 2);
        EXPECT_NEAR(along, 0.2f * leaf, 1e-3f);
    }
}

TEST_F(DoorLeavesTest, ArchedFillerHeadOfNineteenPointsThroughTheWall)
{
    struct Case {
        int16_t style;
        float recordWidth;
        float crown;  // above the bottom
    };
    // Height 80: the crown stands at the height; a width of 0 puts it the rise above.
    for (const Case c : {Case{kArchedOpeningStyle, 36, 80}, Case{kHalfArchedOpeningStyle, 36, 80},
                         Case{kArchedOpeningStyle, 0, 81}, Case{kHalfArchedOpeningStyle, 0, 80.5f}}) {
        Objex* door = MakeOpening(wall, kDoorObj, c.style, 40, 36, 80);
        Record(door)->width = c.recordWidth;
        Record(door)->swingAngle = 1.0f;
        Record(door)->flipped = 1;
        BuildAttachmentFrame(door);
        const auto pieces = Pieces(door);
        ASSERT_EQ(pieces.size(), 1u) << c.style;
        const Objex* filler = pieces[0];
        EXPECT_EQ(filler->type, kOpeningPiece900Obj);
        EXPECT_EQ(filler->ringCount, 2);
        const auto points = Points(filler);
        ASSERT_EQ(points.size(), 42u);
        EXPECT_NEAR(points[10].y, -c.crown, 1e-4f) << c.style << " " << c.recordWidth;
        EXPECT_FLOAT_EQ(points[10].x, 40.0f);
        EXPECT_FLOAT_EQ(points[0].y, 0.0f);
        EXPECT_FLOAT_EQ(points[20].x, 58.0f);
        EXPECT_NEAR(Z(filler).low, -5.1f, 1e-4f);
        EXPECT_NEAR(Z(filler).high, 5.1f, 1e-4f);
        EXPECT_EQ(filler->firstPoint->leftColor, kFillerGrey);
        EXPECT_EQ(filler->firstPoint->rightTextureID, 0);
    }
}

TEST_F(DoorLeavesTest, ArchedLeafHangsThreeInsideTheHingeWithItsCrownBelowTheHead)
{
    for (const int16_t style : {kArchedDoorStyle, kHalfArchedDoorStyle}) {
        Objex* door = Door(style, 1, 0.0f);  // hinge at x 22
        const auto pieces = Pieces(door);
        ASSERT_EQ(pieces.size(), 11u) << style;
        const Objex* panel = pieces[9];
        EXPECT_EQ(panel->ringCount, 1);
        ASSERT_EQ(Points(panel).size(), 21u);
        const Objex* frame = pieces[10];
        EXPECT_EQ(frame->ringCount, 2);
        ASSERT_EQ(Points(frame).size(), 84u);
        EXPECT_NEAR(X(frame).low, 25.0f, 1e-4f) << style;
        EXPECT_NEAR(X(frame).high, 61.0f, 1e-4f) << style;
        EXPECT_NEAR(Y(frame).low, -79.0f, 1e-3f) << style;
        EXPECT_NEAR(Y(frame).high, -2.0f, 1e-4f);
        EXPECT_NEAR(Z(frame).low, -2.0f, 1e-4f);
        EXPECT_NEAR(Z(frame).high, 2.0f, 1e-4f);
        EXPECT_NEAR(Y(panel).low, -79.0f, 1e-3f);
        // The last centre stile reaches the inner arch's crown.
        const Range top = Y(pieces[8]);
        EXPECT_NEAR(top.low, Y(frame).low + (style == kArchedDoorStyle ? 18.0f - 12.96f : 12.5f - 6.48f), 1e-2f);
    }
    // Flip clear: the hinge at the second point; the panel runs from the free
    // end (a unit short toward -x) to the pivot.
    Objex* clear = Door(kArchedDoorStyle, 0, 0.0f);
    const auto panel = Points(Pieces(clear).at(9));
    EXPECT_FLOAT_EQ(panel.front().x, 20.0f);
    EXPECT_FLOAT_EQ(panel.back().x, 55.0f);
}

}  // namespace
