/*
 * Checks the preview operations that move, scale, shear or turn a single point in place from the
 * values of a TransformPreview record. A test fills the record with a drag or a pair of angles,
 * makes a point through the fixture, runs an operation and compares the point with figures worked
 * out by hand. The view orientation in settings picks the two axes that take part, so changing it
 * affects the later calls of the same test.
 */
#include "engine/model/transform_previews.h"

#include "tests/engine/model/transform_fixture.h"

#include <cmath>

namespace {
class PreviewTest : public TransformTest {
protected:
    // The one tangent argument fills both the incoming and the outgoing tangent of the new point.
    Poinz* Point(Vector3 position, Vector3 tangent = {}, bool selected = true, bool locked = false)
    {
        // The polygon is made on first use and then shared, so all points of one test end up in
        // the same object.
        if (!holder_)
            holder_ = Make(kOpenPolygonObj, {});
        return AddPoint(holder_, {position, tangent, tangent, selected, locked});
    }

private:
    Objex* holder_ = nullptr;
};

TEST_F(PreviewTest, MoveFollowsTheDragAndItsConstraint)
{
    // The plan view is in force, so only x and z count. In the last case the drag is 4 along x and
    // -6 along z; the constraint keeps the longer one, giving z = 3 - 6 = -3, and the 9 on y is
    // ignored.
    struct Case {
        Vector3 current;
        int32_t flags;
        Vector3 expected;
    } cases[] = {
        {{30, 0, 4}, 0, {31, 2, 7}},
        {{30, 0, 4}, kPreviewConstrained, {31, 2, 3}},
        {{4, 0, 4}, kPreviewConstrained, {1, 2, 7}},  // a tie keeps the second component
        {{4, 9, -6}, kPreviewConstrained, {1, 2, -3}},
    };
    for (const Case& c : cases) {
        // The operation changes the point in place, so each case needs a new one.
        Poinz* point = Point({1, 2, 3}, {5, 5, 5});
        TransformPreview preview;
        preview.dragCurrent = c.current;
        TranslatePoint(point, c.flags, &preview);
        ExpectVector(point->position, c.expected);
        ExpectVector(point->outTangent, {5, 5, 5});
    }
}

TEST_F(PreviewTest, ScaleTakesItsFactorsFromTheDrag)
{
    TransformPreview preview;
    preview.dragStart = {10, 0, 10};
    preview.dragCurrent = {10, 0, 20};
    Poinz* point = Point({3, 4, 5}, {1, 1, 1});
    // With the reference at zero the factors are 10 / 10 = 1 on x and 20 / 10 = 2 on z. Tangents
    // take the same factors, so their z goes from 1 to 2.
    ScalePoint(point, 0, &preview);
    ExpectVector(point->position, {3, 4, 10});
    ExpectVector(point->inTangent, {1, 1, 2});

    // A drag start on the reference's x gives the factor 1 on x.
    preview.dragStart = {0, 0, 10};
    preview.dragCurrent = {7, 0, 5};
    point = Point({3, 4, 6});
    // On z the factor is 5 / 10, which takes 6 to 3; on x there is no distance to divide by.
    ScalePoint(point, 0, &preview);
    ExpectVector(point->position, {3, 4, 3});

    // In the front view the constraint keeps the proportions.
    settings->viewOrientation = 1;
    preview.dragStart = {10, 10, 0};
    preview.dragCurrent = {30, 20, 0};
    point = Point({1, 1, 1});
    // Unconstrained, the factors would be 30 / 10 = 3 and 20 / 10 = 2. Here both axes take 3, and
    // z lies outside the front view.
    ScalePoint(point, kPreviewConstrained, &preview);
    ExpectVector(point->position, {3, 3, 1});
}

TEST_F(PreviewTest, RotateTurnsByTheDifferenceOfTheWrappedAngles)
{
    TransformPreview preview;
    preview.startAngle = 6.0f;
    preview.currentAngle = 0.2f;
    Poinz* point = Point({10, 0, 0}, {1, 0, 0});
    RotatePoint(point, 0, &preview);
    // The start angle lies past half a turn and wraps to 6 - 2 pi = -0.283, so the turn is 0.483
    // and not -5.8.
    const float turn = 0.2f - (6.0f - 2 * 3.14159265f);
    EXPECT_NEAR(turn, 0.483f, 1e-3f);
    ExpectVector(point->position, {10 * std::cos(turn), 0, -10 * std::sin(turn)});
    ExpectVector(point->outTangent, {std::cos(turn), 0, -std::sin(turn)});
}

TEST_F(PreviewTest, ShearMovesTheDraggedCorner)
{
    TransformPreview preview;
    preview.dragStart = {10, 0, 10};
    preview.dragCurrent = {12, 0, 10};
    Poinz* point = Point({5, 1, 5});
    // The corner moves by 2 along x. The point is halfway between the reference and the corner on
    // z, so it moves by 2 * 5 / 10 = 1.
    ShearPoint(point, 0, &preview);
    ExpectVector(point->position, {6, 1, 5});
}

TEST_F(PreviewTest, OnlySelectedLeavesLockedAndUnselectedPoints)
{
    TransformPreview preview;
    preview.dragStart = {10, 0, 10};
    preview.dragCurrent = {20, 0, 30};
    // The reference is kept away from the point, so that scaling, shearing and turning about it
    // have a visible effect.
    preview.reference = {1, 0, 1};
    preview.startAngle = 0.5f;
    preview.currentAngle = 1.5f;
    using Operation = void (*)(Poinz*, int32_t, const TransformPreview*);
    for (Operation operation : {&TranslatePoint, &ScalePoint, &ShearPoint, &RotatePoint}) {
        Poinz* locked = Point({3, 0, 4}, {}, true, true);
        Poinz* unselected = Point({3, 0, 4}, {}, false);
        operation(locked, kPreviewSelectedOnly, &preview);
        operation(unselected, kPreviewSelectedOnly, &preview);
        ExpectVector(locked->position, {3, 0, 4});
        ExpectVector(unselected->position, {3, 0, 4});
        // Without the flag even the locked point moves, which proves that the record was able to
        // move it and that the flag held it back.
        operation(locked, 0, &preview);
        EXPECT_GT(std::fabs(locked->position.x - 3) + std::fabs(locked->position.z - 4), 0.5f);
    }
}

TEST_F(PreviewTest, NothingChangesWithoutARecordOrInAnUnknownView)
{
    TransformPreview preview;
    preview.dragCurrent = {5, 5, 5};
    Poinz* point = Point({1, 1, 1});
    settings->viewOrientation = 7;
    TranslatePoint(point, 0, &preview);
    ExpectVector(point->position, {1, 1, 1});
    // The plan view has to be back first, or the unknown view alone would explain why nothing
    // moves below.
    settings->viewOrientation = 2;
    TranslatePoint(point, 0, nullptr);
    TranslatePoint(nullptr, 0, &preview);
    ExpectVector(point->position, {1, 1, 1});
}

TEST_F(PreviewTest, DimensionPointsTakeTheFirstOperationOfTheirFlags)
{
    TransformPreview preview;
    preview.dragStart = {10, 0, 10};
    preview.dragCurrent = {20, 0, 20};
    Poinz* point = Point({4, 0, 4});
    TransformDimension(point, kPreviewMove | kPreviewScale, &preview);
    ExpectVector(point->position, {14, 0, 14});  // moved, not scaled
    TransformDimension(point, kPreviewScale | kPreviewShear, &preview);
    ExpectVector(point->position, {28, 0, 28});
    // A value with none of the operation bits leaves the point alone.
    TransformDimension(point, 0x400, &preview);
    ExpectVector(point->position, {28, 0, 28});
}
}  // namespace
