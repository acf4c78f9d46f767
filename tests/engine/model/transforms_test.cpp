/*
 * Checks the plane arithmetic of the transforms first, then the object operations built on it, and
 * last the measuring and resizing of imported solids. The object tests build small shapes, fill a
 * TransformRecord, run an operation and compare points, tangents, stored angles and bounds with
 * hand-worked values. The view orientation in settings decides which two axes a record acts on,
 * with the plan view (x and z) as the fixture's starting state. Operations change objects in
 * place, so successive steps in a test build on the result of the previous one.
 */
#include "engine/model/transforms.h"

#include "engine/model/bounds.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/model/transform_fixture.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

TEST(TransformHelpers, RotateTurnsAboutTheCentre)
{
    // The columns are the point, the centre, the angle in radians and the expected point. In the
    // last case the point lies 2 to the right of the centre, and half a turn puts it 2 to the
    // left, at 8.
    struct Case {
        float x, y, cx, cy, angle, ex, ey;
    } cases[] = {
        {10, 0, 0, 0, kPi / 2, 0, -10},    // positive turns toward the negative second axis
        {10, 0, 0, 0, -kPi / 2, 0, 10},
        {7, 3, 7, 3, 1.0f, 7, 3},          // the centre itself stays
        {12, 5, 10, 5, kPi, 8, 5},
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        Rotate(&x, &y, c.cx, c.cy, c.angle);
        EXPECT_NEAR(x, c.ex, 1e-4f);
        EXPECT_NEAR(y, c.ey, 1e-4f);
    }
}

TEST(TransformHelpers, GetRotateTakesTheShortWayThroughZero)
{
    // Angles past half a turn count as negative: 3 pi / 2 becomes -pi / 2, and from there to pi /
    // 4 is 3 pi / 4. The plain difference would be -5 pi / 4.
    EXPECT_NEAR(GetRotate(3 * kPi / 2, kPi / 4), 3 * kPi / 4, 1e-5f);
    EXPECT_NEAR(GetRotate(0.1f, 6.2f), 6.2f - 2 * kPi - 0.1f, 1e-5f);
    EXPECT_NEAR(GetRotate(0.1f, 6.2f), -0.18f, 0.01f);
    EXPECT_FLOAT_EQ(GetRotate(1.0f, 1.0f), 0.0f);
}

TEST(TransformHelpers, ShearKeepsTheFixedCornerAndMovesTheDraggedOne)
{
    // Each axis shifts by the corner's movement times the point's share of the distance along the
    // other axis. In the first case the corner moves 2 along x and the point is at 5 of 10, so x
    // goes from 5 to 6. When that distance is zero the shift is left out instead of dividing by
    // it.
    struct Case {
        float fromX, fromY, toX, toY, x, y, fixedX, fixedY, ex, ey;
    } cases[] = {
        {10, 10, 12, 10, 5, 5, 0, 0, 6, 5},
        {10, 10, 12, 10, 10, 10, 0, 0, 12, 10},
        {10, 10, 12, 10, 0, 0, 0, 0, 0, 0},
        {10, 0, 12, 3, 5, 5, 0, 0, 5, 6.5f},  // from-corner y equals the fixed y: no x shift
        {0, 10, 4, 12, 5, 5, 0, 0, 7, 5},     // from-corner x equals the fixed x: no y shift
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        Shear(c.fromX, c.fromY, c.toX, c.toY, &x, &y, c.fixedX, c.fixedY);
        EXPECT_FLOAT_EQ(x, c.ex);
        EXPECT_FLOAT_EQ(y, c.ey);
    }
}

TEST(TransformHelpers, ScaleTranslateAndTheirInverses)
{
    EXPECT_FLOAT_EQ(GetScale(10, 15, 0), 1.5f);
    // The start equals the fixed value, so there is no length to divide by and the factor falls
    // back to 1.
    EXPECT_FLOAT_EQ(GetScale(3, 7, 3), 1.0f);
    EXPECT_FLOAT_EQ(GetTranslate(4, 9), 5.0f);
    float x = 7, y = -2;
    // The arguments after the coordinates are the centre and then the two factors: x becomes 1 + 6
    // * 3 = 19 and y becomes 2 - 4 * 0.5 = 0, which the translation below starts from.
    Scale(&x, &y, 1, 2, 3, 0.5f);
    EXPECT_FLOAT_EQ(x, 1 + 6 * 3);
    EXPECT_FLOAT_EQ(y, 2 + (-4) * 0.5f);
    Translate(&x, &y, -19, 1);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 1);
    Scale(nullptr, &y, 0, 0, 2, 2);  // a missing output is ignored
    EXPECT_FLOAT_EQ(y, 2);
}

using ObjectTransformTest = TransformTest;

TEST_F(ObjectTransformTest, TranslateMovesSelectedUnlockedPointsInTheWorkingPlane)
{
    struct Case {
        int16_t orientation;
        Vector3 expected;
    } cases[] = {
        {2, {6, 2, 1}},    // plan: x and z
        {1, {6, 11, 3}},   // front: x and y
        {3, {1, 11, 1}},   // side: z and y
        {0, {1, 2, 3}},    // unknown view: nothing moves
    };
    TransformRecord record;
    // All three components are set, so each view also shows that it ignores the component across
    // its plane. The plan view uses 5 and -2 and leaves y alone.
    record.offset = {5, 9, -2};
    for (const Case& c : cases) {
        settings->viewOrientation = c.orientation;
        Objex* object = Shape(kOpenPolygonObj, {{{1, 2, 3}, {1, 1, 1}, {2, 2, 2}},
                                                {{4, 4, 4}, {}, {}, false},
                                                {{7, 7, 7}, {}, {}, true, true}});
        // Cleared so that the check below sees the mark set by TranslateObject. It is set even in
        // the unknown view, where no point moves.
        object->needsRender = 0;
        TranslateObject(object, &record);
        ExpectVector(PointAt(object, 0)->position, c.expected);
        // Tangents are relative to their point, so a translation must leave them as they are.
        ExpectVector(PointAt(object, 0)->inTangent, {1, 1, 1});
        ExpectVector(PointAt(object, 0)->outTangent, {2, 2, 2});
        ExpectVector(PointAt(object, 1)->position, {4, 4, 4});  // unselected
        ExpectVector(PointAt(object, 2)->position, {7, 7, 7});  // locked
        EXPECT_EQ(object->needsRender, 1);
        // The left edge takes in unselected and locked points too: with the first point moved to x
        // = 6, the one at 4 becomes the leftmost.
        EXPECT_FLOAT_EQ(object->bounds3D.floatLeft, std::fmin(c.expected.x, 4.0f));
    }
}

TEST_F(ObjectTransformTest, ScaleMapsPointsAboutTheCentreAndTangentsAboutZero)
{
    Objex* object = Shape(kOpenPolygonObj, {{{1, -4, 1}, {0, 0, 0}, {1, 5, 1}}, {{-3, 6, 8}, {2, 2, 2}}});
    TransformRecord record;
    // The plan view applies the factors 2 on x and 3 on z. Tangents are offsets, so they are
    // multiplied directly: {1, 5, 1} becomes {2, 5, 3}.
    record.scale = {2, 1, 3};
    ScaleObject(object, &record);
    ExpectVector(PointAt(object, 0)->position, {2, -4, 3});
    ExpectVector(PointAt(object, 0)->outTangent, {2, 5, 3});
    ExpectVector(PointAt(object, 1)->inTangent, {4, 2, 6});

    // Every selected point c goes to f + (c - f) s.
    record.scale = {0.5f, 7, -2};
    record.centre = {10, 100, -4};
    ScaleObject(object, &record);
    // Starts from the already scaled {2, -4, 3}. x becomes 10 - 8 * 0.5 = 6, z becomes -4 + 7 * -2
    // = -18, mirrored by the negative factor. The factor 7 and the centre's 100 on y have no
    // effect in the plan view.
    ExpectVector(PointAt(object, 0)->position, {10 + (2 - 10) * 0.5f, -4, -4 + (3 + 4) * -2.0f});
}

TEST_F(ObjectTransformTest, ShearCarriesTangentTips)
{
    Objex* object = Shape(kOpenPolygonObj, {{{5, 0, 5}, {}, {5, 0, 5}}});
    TransformRecord record;
    record.fromCorner = {10, 0, 10};
    record.toCorner = {12, 0, 10};
    // A tangent is sheared as the absolute point at its tip and then made relative again: the new
    // tip (12, 10) less the new position (6, 5) gives (6, 5).
    ShearObject(object, &record);
    const Poinz* p = object->firstPoint;
    ExpectVector(p->position, {6, 0, 5});
    // The tip (10, 10) goes to (12, 10): the tangent follows it.
    ExpectVector(p->outTangent, {6, 0, 5});
    ExpectVector(p->inTangent, {0, 0, 0});  // no tangent, nothing sheared
}

TEST_F(ObjectTransformTest, RotatingThereAndBackReturnsToTheStart)
{
    for (int16_t orientation : {1, 2, 3}) {
        settings->viewOrientation = orientation;
        Objex* object = Shape(kOpenPolygonObj, {{{3, -7, 11}, {1, 2, 3}, {-4, 5, 6}}, {{-5, 2, 8}}});
        TransformRecord record;
        record.centre = {1, 2, 3};
        record.angle = 0.7f;
        RotateObject(object, &record);
        // Makes sure the first turn really moved the point; otherwise an operation that does
        // nothing would pass the checks below.
        EXPECT_GT(std::fabs(PointAt(object, 0)->position.x - 3) + std::fabs(PointAt(object, 0)->position.z - 11) +
                      std::fabs(PointAt(object, 0)->position.y + 7),
                  0.1f);
        // The object is already turned, so the opposite angle about the same centre has to undo
        // it, tangents included.
        record.angle = -0.7f;
        RotateObject(object, &record);
        ExpectVector(PointAt(object, 0)->position, {3, -7, 11});
        ExpectVector(PointAt(object, 0)->inTangent, {1, 2, 3});
        ExpectVector(PointAt(object, 0)->outTangent, {-4, 5, 6});
        ExpectVector(PointAt(object, 1)->position, {-5, 2, 8});
    }
}

TEST_F(ObjectTransformTest, RotationKeepsTheStoredAnglesOfImportedSolidsAndRoofPanels)
{
    // Stored angles are in degrees, the record's angle in radians. Results stay within one turn:
    // 350 + 30 = 380 is kept as 20, and 10 - 90 = -80 as 280.
    struct Case {
        float start, angle, expected;
    } cases[] = {
        {350, kPi / 6, 20},
        {10, -kPi / 2, 280},
        {100, kPi / 2, 190},
    };
    for (const Case& c : cases) {
        Objex* group = Make(kGroupObj, {});
        // The solid child is what makes the group count as an imported solid, whose param5 holds
        // its angle.
        ChildShape(group, kImportedSolidObj, {{{0, 0, 0}}});
        AppendPointToObject(CreatePoint(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, group), group);
        group->param5 = c.start;
        TransformRecord record;
        record.angle = c.angle;
        RotateObject(group, &record);
        EXPECT_NEAR(group->param5, c.expected, 1e-3f);
    }

    // A roof panel turns its slope direction only when its own points are selected.
    Objex* selected = Shape(kRoofPanelObj, {{{0, 0, 0}}});
    Objex* unselected = Shape(kRoofPanelObj, {{{0, 0, 0}, {}, {}, false}});
    // Both panels start at the same slope direction, so the selection is the only difference
    // between them: one goes to 30 + 90 = 120, the other stays.
    selected->param1 = unselected->param1 = 30;
    TransformRecord record;
    record.angle = kPi / 2;
    RotateObject(selected, &record);
    RotateObject(unselected, &record);
    EXPECT_NEAR(selected->param1, 120, 1e-3f);
    EXPECT_FLOAT_EQ(unselected->param1, 30);
}

TEST_F(ObjectTransformTest, RoofsCarryTheirSelectedSkylights)
{
    // The roof's own points are unselected, so in the first half a skylight moves only by its own
    // selection.
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}, {}, {}, false}, {{40, 0, 0}, {}, {}, false}});
    Objex* moving = Skylight(roof, true, 806);
    Objex* staying = Skylight(roof, false);
    // A start other than zero shows that the turn is added to the stored angle: 5 + 90 = 95.
    RoofRecord(moving)->extraFloat = 5;

    TransformRecord record;
    record.angle = kPi / 2;
    RotateObject(roof, &record);
    // A quarter turn about zero takes (10, 10) in x and z to (10, -10). The symbol held in the
    // roof record has to follow to the same place.
    ExpectVector(moving->firstPoint->position, {10, 0, -10});
    ExpectVector(RoofRecord(moving)->symbolList->firstPoint->position, {10, 0, -10});
    EXPECT_NEAR(RoofRecord(moving)->extraFloat, 95, 1e-3f);
    EXPECT_EQ(RoofRecord(moving)->symbolList->firstPoint->selected, 0);  // deselected after the turn
    // The shell is asked once for the bounds and once for the points of the turned skylight.
    EXPECT_EQ(shell.CountCalls("GetCustomSkylightBounds", moving), 1);
    EXPECT_EQ(shell.CountCalls("CreateCustomSkylightBoundsPoints", moving), 1);
    ExpectVector(staying->firstPoint->position, {10, 0, 10});
    EXPECT_FLOAT_EQ(RoofRecord(staying)->extraFloat, 0);

    // With the whole roof selected every skylight goes along, and is deselected after.
    SelectAll(roof);
    // The record is cleared so that the quarter turn from above doesn't linger beside the offset.
    record = {};
    record.offset = {1, 0, 2};
    TranslateObject(roof, &record);
    ExpectVector(staying->firstPoint->position, {11, 0, 12});
    EXPECT_EQ(staying->firstPoint->selected, 0);
    ExpectVector(RoofRecord(staying)->symbolList->firstPoint->position, {11, 0, 12});
}

TEST_F(ObjectTransformTest, ScaleAndRotateTheObjectTakeTheChildren)
{
    // The group has no points of its own, so what moves here is reached by walking down through
    // the children, two levels deep.
    Objex* group = Make(kGroupObj, {});
    Objex* child = ChildShape(group, kOpenPolygonObj, {{{2, 0, 2}}});
    Objex* grandchild = ChildShape(child, kOpenPolygonObj, {{{4, 0, 0}}});
    TransformRecord record;
    record.scale = {2, 2, 2};
    ScaleTheObject(group, &record);
    ExpectVector(child->firstPoint->position, {4, 0, 4});
    ExpectVector(grandchild->firstPoint->position, {8, 0, 0});
    // Starts from the scaled position: half a turn about zero takes the grandchild from x = 8 to x
    // = -8.
    record = {};
    record.angle = kPi;
    RotateTheObject(group, &record);
    ExpectVector(grandchild->firstPoint->position, {-8, 0, 0});
}

TEST_F(ObjectTransformTest, RotateObjectInDegreesTurnsAboutTheCentreOfItsBox)
{
    Objex* object = Shape(kOpenPolygonObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 4}}});
    // The box runs from 0 to 10 on x and from 0 to 4 on z, so the centre is (5, 2). Half a turn
    // swaps the opposite corners (0, 0) and (10, 4).
    RotateObjectInDegrees(object, 180);
    ExpectVector(PointAt(object, 0)->position, {10, 0, 4});
    ExpectVector(PointAt(object, 2)->position, {0, 0, 0});
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D", object), 1);
    RotateObjectInDegrees(object, 0);  // still renders
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D", object), 2);
}

TEST_F(ObjectTransformTest, ImportedSolidsAreGroupsOfSolidsOutsideCabinets)
{
    Objex* group = Make(kGroupObj, {});
    // A piece is judged together with its parent: the same kind of child counts in a plain group
    // or on its own, but not inside a cabinet.
    Objex* piece = Child(group, kImportedSolidObj);
    Objex* cabinet = Make(kGroupObj, {});
    cabinet->subtype = kCabinetGroup;
    Child(cabinet, kCabinetPieceObj);
    Objex* cabinetPiece = Child(cabinet, kImportedSolidObj);
    Objex* loosePiece = Make(kImportedSolidObj, {});
    Objex* emptyGroup = Make(kGroupObj, {});
    EXPECT_TRUE(IsObjectAFgObject(group));
    EXPECT_TRUE(IsObjectAFgObject(piece));
    EXPECT_FALSE(IsObjectAFgObject(cabinet));
    EXPECT_FALSE(IsObjectAFgObject(cabinetPiece));
    EXPECT_TRUE(IsObjectAFgObject(loosePiece));
    EXPECT_FALSE(IsObjectAFgObject(emptyGroup));
    EXPECT_FALSE(IsObjectAFgObject(nullptr));
}

class ForgewellTest : public TransformTest {
protected:
    // An imported solid: a group holding one box-shaped piece, 20 (or the given
    // width) by 10 in the plan and 6 high, turned by the given angle about its
    // centre.
    Objex* Solid(float degrees, float width = 20)
    {
        Objex* group = Make(kGroupObj, {});
        const float w = width / 2;
        // Up is negative y: the base lies at 0 and the top at -6. The four corners span the full
        // box although they form a single sloping face.
        Objex* piece = ChildShape(group, kImportedSolidObj,
                                  {{{-w, 0, -5}}, {{w, 0, -5}}, {{w, -6, 5}}, {{-w, -6, 5}}});
        TransformRecord record;
        record.angle = degrees * kPi / 180;
        RotateObject(piece, &record);
        // Only the piece was turned, so the group's stored angle is set by hand. The two angles
        // have to match the geometry, because the size is read by them.
        group->param5 = degrees;
        piece->param5 = degrees;
        // Has to come after the turn, so that the group's box encloses the turned piece.
        UpdateObjectBounds(group);
        return group;
    }
};

TEST_F(ForgewellTest, SizeIsReadInTheSolidsOwnOrientationWithoutMovingIt)
{
    Objex* solid = Solid(45);
    const Vector3 before = solid->firstChild->firstPoint->position;
    float width = 0, height = 0, depth = 0;
    // At 45 degrees the box along the axes is (20 + 10) * 0.707 = 21.2 wide, so a width of 20 can
    // only come from measuring along the solid's own sides.
    GetForgewellSize(solid, &width, &height, &depth);
    EXPECT_NEAR(width, 20, 1e-3f);
    EXPECT_NEAR(height, 6, 1e-3f);
    EXPECT_NEAR(depth, 10, 1e-3f);
    ExpectVector(solid->firstChild->firstPoint->position, before, 1e-3f);
    // Measuring must leave the stored angles as they were too, or a later reading would use the
    // wrong orientation.
    EXPECT_FLOAT_EQ(solid->param5, 45);
    EXPECT_FLOAT_EQ(solid->firstChild->param5, 45);
    // Reading again gives the same and still moves nothing.
    GetForgewellSize(solid, &width, &height, &depth);
    EXPECT_NEAR(width, 20, 1e-3f);
    ExpectVector(solid->firstChild->firstPoint->position, before, 1e-3f);
}

TEST_F(ForgewellTest, ResizeInPercentNeverGoesBelowASixteenth)
{
    // 3 world units wide: 1 percent would be 0.03.
    Objex* solid = Solid(0, ConvertWorldToScreen(3, settings, false));
    // The first flag selects percent; then come width, height and depth, followed by a flag for
    // each saying whether it applies. Only the width applies here, so the depth checked below
    // stays 10.
    ResizeForgewellObject(solid, true, 1, 100, 100, true, false, false);
    // 1 percent of 3 is 0.03, below the limit, so the width ends at 1 / 16 = 0.0625 world units.
    // Bounds are in screen units and have to be converted before comparing.
    EXPECT_NEAR(ConvertScreenToWorld(solid->bounds3D.floatRight - solid->bounds3D.floatLeft, settings, false),
                0.0625f, 1e-5f);
    EXPECT_NEAR(solid->bounds3D.floatFront - solid->bounds3D.floatBack, 10, 1e-4f);
    EXPECT_EQ(settings->viewOrientation, 2);  // put back
}

TEST_F(ForgewellTest, ResizeKeepsTheOrientationAndScalesHeightFromTheBase)
{
    Objex* solid = Solid(30);
    // The length of one screen unit in world units. Sizes are passed in world units, so 12 * world
    // asks for a height of 12 on the screen scale.
    const float world = ConvertScreenToWorld(1, settings, false);
    // The zeros for width and depth do no harm, since their flags are off.
    ResizeForgewellObject(solid, false, 0, 12 * world, 0, false, true, false);
    float width = 0, height = 0, depth = 0;
    GetForgewellSize(solid, &width, &height, &depth);
    EXPECT_NEAR(width, 20, 1e-3f);
    EXPECT_NEAR(height, 12, 1e-3f);
    EXPECT_NEAR(depth, 10, 1e-3f);
    EXPECT_NEAR(solid->bounds3D.floatBottom, 0, 1e-4f);  // the base stays
    EXPECT_FLOAT_EQ(solid->param5, 30);
}

TEST_F(ForgewellTest, AbsoluteResizeOfAFlatSolidLeavesTheZeroSide)
{
    Objex* group = Make(kGroupObj, {});
    ChildShape(group, kImportedSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 4}}});
    // The solid has no height, so no factor can bring it to 5.
    ResizeForgewellObject(group, false, 0, 5, 0, false, true, false);
    // Dividing by the zero height would give infinity, and infinity times a y of 0 is not a
    // number, which fails this comparison.
    for (const Poinz* p = group->firstChild->firstPoint; p; p = p->next)
        EXPECT_EQ(p->position.y, 0.0f);
    EXPECT_FLOAT_EQ(group->bounds3D.floatTop, 0);
}
}  // namespace
