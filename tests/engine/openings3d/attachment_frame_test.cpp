#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_pieces.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <utility>

namespace {

class AttachmentFrameTest : public OpeningsTest {
protected:
    void SetUp() override
    {
        OpeningsTest::SetUp();
        wall = MakeWall({0, 0, 0}, {120, 0, 0}, 6.0f, 2.0f);
    }

    Objex* Accessory(uint8_t flipped, int16_t verticalFlip)
    {
        Objex* accessory = MakeOpening(wall, kAccessoryObj, 0, 60, 24, 30, 10);
        Record(accessory)->flipped = flipped;
        Record(accessory)->swingCode = verticalFlip;
        Record(accessory)->swingAngle = 1.0f;  // one world unit in front of the face
        return accessory;
    }

    Objex* wall = nullptr;
};

TEST_F(AttachmentFrameTest, AccessoryPlaneStandsInFrontOfTheFaceInSlotTwoMaterial)
{
    Objex* accessory = Accessory(0, 0);
    ASSERT_EQ(BuildAttachmentFrame(accessory), 1);
    const auto pieces = Pieces(accessory);
    ASSERT_EQ(pieces.size(), 1u);
    const Objex* plane = pieces[0];
    EXPECT_EQ(plane->type, kOpeningPiece18Obj);
    EXPECT_EQ(plane->ringCount, 2);
    EXPECT_EQ(plane->capped, 0);
    EXPECT_EQ(plane->closed, 0);
    EXPECT_EQ(plane->textureID2, 23);
    EXPECT_EQ(plane->textureID3, 23);
    EXPECT_EQ(plane->color3, (RGBColor{7, 8, 9}));
    EXPECT_EQ(plane->textureScale3.x, 70);
    const auto points = Points(plane);
    ASSERT_EQ(points.size(), 4u);
    // Second point first, at the bottom; half the wall plus the offset out; lifted by depth + elevation.
    EXPECT_FLOAT_EQ(points[0].x, 72.0f);
    EXPECT_FLOAT_EQ(points[1].x, 48.0f);
    for (const Vector3& p : points)
        EXPECT_NEAR(p.z, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(points[0].y, -12.0f);
    EXPECT_FLOAT_EQ(points[2].y, -42.0f);
    for (const Poinz* p = plane->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->leftTextureID, 23);
        EXPECT_EQ(p->rightColor, (RGBColor{7, 8, 9}));
        EXPECT_EQ(p->leftTextureScale.y, 80);
    }
}

TEST_F(AttachmentFrameTest, FlippedAccessoryFacesOutOfTheOtherFaceWithBothRingsReversed)
{
    Objex* accessory = Accessory(1, 0);
    BuildAttachmentFrame(accessory);
    const auto points = Points(Pieces(accessory).at(0));
    ASSERT_EQ(points.size(), 4u);
    for (const Vector3& p : points)
        EXPECT_NEAR(p.z, -4.0f, 1e-5f);
    // Each ring of two reversed: (first point end, second point end) at the bottom, then the top.
    EXPECT_FLOAT_EQ(points[0].x, 48.0f);
    EXPECT_FLOAT_EQ(points[1].x, 72.0f);
    EXPECT_FLOAT_EQ(points[0].y, -12.0f);
    EXPECT_FLOAT_EQ(points[2].x, 48.0f);
    EXPECT_FLOAT_EQ(points[2].y, -42.0f);
}

TEST_F(AttachmentFrameTest, VerticalFlipOnlyForExactlyOneAndOnlyForShapedStyles)
{
    // An accessory turned upside down keeps its height range; 4 never flips.
    const auto heights = [this](int16_t verticalFlip) {
        Objex* accessory = Accessory(0, verticalFlip);
        BuildAttachmentFrame(accessory);
        return Points(Pieces(accessory).at(0));
    };
    const auto upright = heights(0);
    const auto flipped = heights(1);
    const auto four = heights(4);
    EXPECT_FLOAT_EQ(RangeOf(flipped, &Vector3::y).low, RangeOf(upright, &Vector3::y).low);
    EXPECT_FLOAT_EQ(RangeOf(flipped, &Vector3::y).high, RangeOf(upright, &Vector3::y).high);
    EXPECT_FLOAT_EQ(flipped[0].y, upright[2].y) << "the bottom edge went to the top";
    for (size_t i = 0; i < upright.size(); ++i)
        EXPECT_EQ(four[i].y, upright[i].y);

    // The rectangular window is never flipped here.
    Objex* plain = MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 30, 20, 30, 20);
    Objex* asked = MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 30, 20, 30, 20);
    Record(plain)->verticalDividers = Record(asked)->verticalDividers = 1;
    Record(plain)->horizontalDividers = Record(asked)->horizontalDividers = 1;
    Record(plain)->elevation = Record(asked)->elevation = 5;
    Record(asked)->swingCode = 1;
    BuildAttachmentFrame(plain);
    BuildAttachmentFrame(asked);
    const auto a = Pieces(plain);
    const auto b = Pieces(asked);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const auto pa = Points(a[i]);
        const auto pb = Points(b[i]);
        for (size_t k = 0; k < pa.size(); ++k)
            EXPECT_EQ(pa[k].y, pb[k].y);
    }
}

TEST_F(AttachmentFrameTest, FlipWindowMirrorsAboutTheFirstPieceWholeRange)
{
    // A frame whose first quarter of points misses its top (as a triangle-corner
    // frame's does), and a second piece inside it.
    Objex* window = MakeOpening(wall, kWindowObj, 614, 60, 40, 40);
    Objex* frame = CreateStandardPiece(window, kOpeningPiece900Obj, 2);
    for (const Vector3& p : {Vector3{40, -10, -5}, Vector3{80, -10, -5}, Vector3{80, -50, -5}, Vector3{60, -50, -5},
                             Vector3{40, -10, 5}, Vector3{80, -10, 5}, Vector3{80, -50, 5}, Vector3{60, -50, 5}})
        AppendPiecePoint(frame, p);
    Objex* inner = CreateStandardPiece(window, kOpeningPiece19Obj, 1);
    Poinz* tip = AppendPiecePoint(inner, 70, -15, 0);
    tip->inTangent = {1, 2, 3};
    AppendPiece(Record(window), frame);
    AppendPiece(Record(window), inner);

    ASSERT_EQ(FlipWindow(window, false), 1);
    const Range range = RangeOf(Points(frame), &Vector3::y);
    EXPECT_FLOAT_EQ(range.low, -50.0f);
    EXPECT_FLOAT_EQ(range.high, -10.0f);
    EXPECT_FLOAT_EQ(frame->firstPoint->position.y, -50.0f);
    EXPECT_FLOAT_EQ(tip->position.y, -45.0f);
    EXPECT_EQ(tip->inTangent.x, 1.0f);
    EXPECT_EQ(tip->inTangent.y, -2.0f);
    EXPECT_FLOAT_EQ(inner->bounds3D.floatTop, -45.0f);

    ASSERT_EQ(FlipWindow(window, true), 1);
    EXPECT_FLOAT_EQ(tip->position.x, 50.0f);
    EXPECT_EQ(tip->inTangent.x, -1.0f);
}

TEST_F(AttachmentFrameTest, KindsWithoutPiecesAndMissingInputsChangeNothing)
{
    Objex* wallPart = MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 60, 24, 30);
    wallPart->type = kOpeningPiece18Obj;
    EXPECT_EQ(BuildAttachmentFrame(wallPart), 0);
    EXPECT_EQ(Record(wallPart)->frameList, nullptr);
    wallPart->type = kWindowObj;  // so that its record is freed with it

    Objex* door = MakeOpening(wall, kDoorObj, kDoorwayStyle, 60, 24, 30);
    Poinz* second = door->firstPoint->next;  // one point only
    door->firstPoint->next = nullptr;
    door->lastPointHint = nullptr;
    door->pointCount = 1;
    DisposePoint(second);
    EXPECT_EQ(BuildAttachmentFrame(door), 0);
    EXPECT_EQ(Record(door)->frameList, nullptr);
}

TEST_F(AttachmentFrameTest, CustomStylesAskForTheCustomRebuildOnce)
{
    for (const auto& [type, style] : {std::pair{kDoorObj, kCustomDoorStyle}, std::pair{kWindowObj, kCustomWindowStyle}}) {
        Objex* opening = MakeOpening(wall, type, style, 60, 24, 30);
        Record(opening)->swingCode = 1;
        shell.Clear();
        BuildAttachmentFrame(opening);
        EXPECT_EQ(shell.CountCalls("UpdateCustomAttachment", opening), 1) << style;
        EXPECT_EQ(shell.calls().size(), 1u) << style;
        EXPECT_EQ(Record(opening)->frameList, nullptr) << "built nothing itself";
    }
}

int EmptyFrame(Objex*) { return 0; }

int sToolFrames = 0;
int ToolCustomWindow(Objex*)
{
    ++sToolFrames;
    return 1;
}

TEST_F(AttachmentFrameTest, TheComponentToolBuildsItsOwnCustomWindow)
{
    Objex* window = MakeOpening(wall, kWindowObj, kCustomWindowStyle, 60, 24, 30);
    ScopedReplacement<int(Objex*)> tool(BuildCustomWindowFrame, &ToolCustomWindow);
    sToolFrames = 0;
    BuildAttachmentFrame(window);
    EXPECT_EQ(sToolFrames, 1);
    EXPECT_EQ(shell.CountCalls("UpdateCustomAttachment"), 0);
}

TEST_F(AttachmentFrameTest, ToolsReplaceTheRebuild)
{
    Objex* door = MakeOpening(wall, kDoorObj, kDoorwayStyle, 60, 24, 30);
    {
        ScopedReplacement<int(Objex*)> scaleModel(BuildAttachmentFrame, &EmptyFrame);
        BuildAttachmentFrame(door);
        EXPECT_EQ(Record(door)->frameList, nullptr);
    }
    BuildAttachmentFrame(door);
    EXPECT_EQ(Pieces(door).size(), 1u);
}

}  // namespace
