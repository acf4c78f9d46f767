/*
 * Checks how smoothing gives points their tangents and how straightening clears them. The tangent
 * at a point is the vector from its previous to its next point, scaled by curveTension / 10, so
 * settings must be set before an object is smoothed. The view orientation decides which two
 * components change. Further tests limit the work to selected points, to outlines with enough
 * points and to certain kinds of object.
 */
#include "engine/model/smoothing.h"

#include "tests/engine/model/transform_fixture.h"

namespace {
class SmoothingTest : public TransformTest {
protected:
    // Corners lie at height 7 and the first one starts with a y tangent of 3, so a test can see
    // whether the component outside the view is kept.
    Objex* Square(bool closed)
    {
        return Shape(kFillObj, {{{0, 7, 0}, {0, 3, 0}, {0, 3, 0}}, {{10, 7, 0}}, {{10, 7, 10}}, {{0, 7, 10}}}, closed);
    }
};

TEST_F(SmoothingTest, OpenOutlineGetsCardinalTangentsBetweenItsEnds)
{
    settings->curveTension = 8;
    Objex* object = Shape(kFillObj, {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{10, 0, 0}}, {{20, 0, 10}}});
    SmoothObject(object);
    // The neighbours are (0, 0, 0) and (20, 0, 10); their difference times 8 / 10 is (16, 0, 8).
    ExpectVector(PointAt(object, 1)->inTangent, {16, 0, 8});
    ExpectVector(PointAt(object, 1)->outTangent, {16, 0, 8});
    ExpectVector(PointAt(object, 0)->inTangent, {1, 1, 1});  // the ends keep theirs
    ExpectVector(PointAt(object, 0)->outTangent, {2, 2, 2});
    ExpectVector(PointAt(object, 2)->outTangent, {0, 0, 0});
}

TEST_F(SmoothingTest, ClosedOutlineWrapsAroundAndKeepsTheThirdComponent)
{
    settings->curveTension = 10;
    Objex* square = Square(true);
    SmoothObject(square);
    // Each corner's tangent is the vector from its previous to its next corner.
    ExpectVector(PointAt(square, 0)->outTangent, {10, 3, -10});
    ExpectVector(PointAt(square, 1)->inTangent, {10, 0, 10});
    ExpectVector(PointAt(square, 2)->outTangent, {-10, 0, 10});
    ExpectVector(PointAt(square, 3)->outTangent, {-10, 0, -10});

    // In the front view the height changes and z does not.
    settings->viewOrientation = 1;
    // From the first to the third point z changes by 4 and y by 0, so the expected (20, 0, 0)
    // shows that z is left out.
    Objex* front = Shape(kFillObj, {{{0, 0, 5}}, {{10, -4, 5}}, {{20, 0, 9}}});
    SmoothObject(front);
    ExpectVector(PointAt(front, 1)->outTangent, {20, 0, 0});
}

TEST_F(SmoothingTest, SelectedOnlySmoothsAndStraightensTheSelectedPoints)
{
    settings->curveTension = 10;
    Objex* square = Square(true);
    for (Poinz* p = square->firstPoint; p; p = p->next)
        p->selected = 0;
    PointAt(square, 1)->selected = 1;
    SmoothSelectedObject(square);
    ExpectVector(PointAt(square, 1)->outTangent, {10, 0, 10});
    ExpectVector(PointAt(square, 2)->outTangent, {0, 0, 0});

    // Every point is smoothed first, so that the checks can tell that point 2 kept its tangent
    // while only the selected point 1 was straightened.
    SmoothObject(square);
    UnsmoothSelectedObject(square);
    ExpectVector(PointAt(square, 1)->outTangent, {0, 0, 0});
    ExpectVector(PointAt(square, 1)->inTangent, {0, 0, 0});
    ExpectVector(PointAt(square, 2)->outTangent, {-10, 0, 10});
    UnsmoothObject(square);
    ExpectVector(PointAt(square, 2)->inTangent, {0, 0, 0});
}

TEST_F(SmoothingTest, SmallOutlinesAndUnknownViews)
{
    settings->curveTension = 10;
    Objex* two = Shape(kFillObj, {{{0, 0, 0}}, {{10, 0, 0}}}, true);
    SmoothObject(two);
    ExpectVector(PointAt(two, 0)->outTangent, {0, 0, 0});  // both neighbours are the other point
    Objex* one = Shape(kFillObj, {{{0, 0, 0}, {}, {4, 4, 4}}}, true);
    SmoothObject(one);
    ExpectVector(one->firstPoint->outTangent, {4, 4, 4});
    settings->viewOrientation = 9;
    Objex* object = Shape(kFillObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{20, 0, 10}}});
    SmoothObject(object);
    ExpectVector(PointAt(object, 1)->outTangent, {0, 0, 0});
}

TEST_F(SmoothingTest, TensionCommandsTakeOnlyTheirKinds)
{
    settings->curveTension = 10;
    for (int16_t type : {kPropertyLineObj, kEdgingObj, kFillObj, kGroundFillObj, kStaircaseObj, kRailingObj}) {
        Objex* object = Shape(type, {{{0, 0, 0}}, {{10, 0, 0}}, {{20, 0, 10}}});
        ObjectSmoothing(object);
        ExpectVector(PointAt(object, 1)->outTangent, {20, 0, 10});
        ObjectStraightening(object);
        ExpectVector(PointAt(object, 1)->outTangent, {0, 0, 0});
    }
    // A wall is not among the kinds taken, so its stored tangent (1, 2, 3) survives both commands.
    Objex* wall = Shape(kWallObj, {{{0, 0, 0}}, {{10, 0, 0}, {}, {1, 2, 3}}, {{20, 0, 10}}});
    ObjectSmoothing(wall);
    ExpectVector(PointAt(wall, 1)->outTangent, {1, 2, 3});
    EXPECT_EQ(PointAt(wall, 1)->selected, 0);
    ObjectStraightening(wall);
    ExpectVector(PointAt(wall, 1)->outTangent, {1, 2, 3});
}
}  // namespace
