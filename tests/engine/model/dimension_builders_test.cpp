/*
 * Checks the functions that turn 2D coordinates into dimension objects, and the step that
 * afterwards attaches a DimensionInfo record, with or without a text label, to such an object.
 * Each test writes the settings it depends on, calls a builder with the fixture's current layer,
 * and reads colours, bounds and the linked point list from the object returned. Builders link
 * their result into the layer themselves, so several tests also inspect the layer's list.
 * AddDimensionInfo comes second because it works on a finished dimension and can move it from the
 * layer into a group.
 */
#include "engine/model/dimension_builders.h"

#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/selection.h"
#include "tests/engine/model/edit_fixture.h"

#include <cstring>
#include <vector>

namespace {

constexpr float kTolerance = 1e-3f;

class DimensionBuildersTest : public EditTest {
protected:
    Layer* layer() { return doc->itsCurLayer; }

    // Walks the linked points next to the expected list. The count is asserted first because the
    // loop follows next once per expected point without testing for null. A failed ASSERT only
    // leaves this helper, so the calling test carries on.
    static void ExpectPoints(const Objex* object, std::initializer_list<Vector3> expected)
    {
        ASSERT_EQ(object->pointCount, static_cast<int32_t>(expected.size()));
        const Poinz* p = object->firstPoint;
        int i = 0;
        for (const Vector3& e : expected) {
            // The index is advanced inside the trace, once per point, so a failure message names
            // the point it belongs to.
            SCOPED_TRACE(i++);
            EXPECT_NEAR(p->position.x, e.x, kTolerance);
            EXPECT_NEAR(p->position.y, e.y, kTolerance);
            EXPECT_NEAR(p->position.z, e.z, kTolerance);
            EXPECT_EQ(p->kind, 1);
            EXPECT_EQ(p->selected, 1);
            p = p->next;
        }
    }
};

TEST_F(DimensionBuildersTest, LengthDimensionGoesToTheSideOfTheOffsetPoint)
{
    struct Case {
        const char* name;
        int16_t view;
        FloatPoint offset;
        std::vector<Vector3> points;
    };
    // The measured line runs from (0, 0) to (100, 0), and the points start at its second end: end,
    // shifted end, shifted start, start. Only the offset's distance from the line counts: (20, 40)
    // gives y 40 and the 20 leaves no trace. View 2 stores the vertical value in z, while view 3
    // stores the horizontal one in z and sets x to 0.
    const Case cases[] = {
        {"AboveInFrontView", 1, {50, -30}, {{100, 0, 0}, {100, -30, 0}, {0, -30, 0}, {0, 0, 0}}},
        {"BelowInFrontView", 1, {20, 40}, {{100, 0, 0}, {100, 40, 0}, {0, 40, 0}, {0, 0, 0}}},
        // On the line both sides are as near: a - 90 degrees, and no offset.
        {"OnTheLine", 1, {50, 0}, {{100, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"InThePlan", 2, {50, -30}, {{100, 0, 0}, {100, 0, -30}, {0, 0, -30}, {0, 0, 0}}},
        {"InTheSideView", 3, {50, -30}, {{0, 0, 100}, {0, -30, 100}, {0, -30, 0}, {0, 0, 0}}},
    };
    // The two colours differ so that a swap of pen and fill would show: the pen takes the text
    // background colour, the fill the clear view colour.
    settings->dimensionTextBackColor = {7, 8, 9};
    settings->clearViewColor = {1, 2, 3};
    settings->currentPlan = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The orientation has to be set before the call, because the builder decides from it which
        // axes receive the coordinates.
        settings->viewOrientation = c.view;
        Objex* dimension = BuildLengthDim(0, 0, 100, 0, c.offset.floatH, c.offset.floatV, layer());
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimension->type, kLengthDimensionObj);
        EXPECT_EQ(dimension->subtype, 0);
        EXPECT_EQ(dimension->penColor, (RGBColor{7, 8, 9}));
        EXPECT_EQ(dimension->fillColor, (RGBColor{1, 2, 3}));
        EXPECT_EQ(dimension->planBits, 4);
        EXPECT_EQ(dimension->closed, 0);
        EXPECT_EQ(dimension->layer, layer());
        // The loop below is bounded by the expected points, so a shorter list must stop the test
        // here. ExpectPoints takes an initializer_list, which a stored vector cannot be turned
        // into, hence the separate walk.
        ASSERT_EQ(dimension->pointCount, 4);
        const Poinz* p = dimension->firstPoint;
        for (size_t i = 0; i < c.points.size(); ++i, p = p->next) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(p->position.x, c.points[i].x, kTolerance);
            EXPECT_NEAR(p->position.y, c.points[i].y, kTolerance);
            EXPECT_NEAR(p->position.z, c.points[i].z, kTolerance);
        }
    }
}

TEST_F(DimensionBuildersTest, PlanDimensionsTakeTheirPointsInOrder)
{
    settings->penColor = {4, 5, 6};
    // With true the third point gives only its x: (10, 20) and (30, 40) make the corners (30, 20)
    // and (30, 0), so the line at x 30 spans the z distance 0 to 20.
    Objex* alongZ = BuildOffsetDim(0, 0, 10, 20, 30, 40, layer(), true);
    ASSERT_NE(alongZ, nullptr);
    EXPECT_EQ(alongZ->type, kOffsetDimensionZObj);
    ExpectPoints(alongZ, {{10, 0, 20}, {30, 0, 20}, {30, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(alongZ->penColor, (RGBColor{4, 5, 6}));
    EXPECT_FLOAT_EQ(alongZ->bounds3D.floatRight, 30.0f);

    // With false the third point gives only its z, so the line at z 40 spans the x distance 0 to
    // 10.
    Objex* alongX = BuildOffsetDim(0, 0, 10, 20, 30, 40, layer(), false);
    ASSERT_NE(alongX, nullptr);
    EXPECT_EQ(alongX->type, kOffsetDimensionXObj);
    ExpectPoints(alongX, {{10, 0, 20}, {10, 0, 40}, {0, 0, 40}, {0, 0, 0}});

    Objex* diameter = BuildDiameterDim(1, 2, 3, 4, layer());
    ASSERT_NE(diameter, nullptr);
    // Diameters and leaders are told apart by subtype, whereas the offset and angle dimensions
    // carry their kind in type.
    EXPECT_EQ(diameter->subtype, kDiameterDimensionObj);
    ExpectPoints(diameter, {{1, 0, 2}, {3, 0, 4}});

    Objex* leader = BuildLeaderDim(1, 2, 3, 4, 5, 6, layer());
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->subtype, kLeaderObj);
    ExpectPoints(leader, {{1, 0, 2}, {3, 0, 4}, {5, 0, 6}});

    // Five coordinate pairs go in but four points come out: the last pair, (9, 10), makes no
    // point.
    Objex* angle = BuildAngleDim(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, layer());
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->type, kAngleDimensionObj);
    EXPECT_EQ(angle->subtype, 0);
    ExpectPoints(angle, {{1, 0, 2}, {3, 0, 4}, {5, 0, 6}, {7, 0, 8}});

    int linked = 0;
    for (Objex* o = layer()->firstObject; o; o = o->next)
        ++linked;
    // One object for each of the five builder calls above, linked without any help from the test.
    EXPECT_EQ(linked, 5);
}

TEST_F(DimensionBuildersTest, EqualFirstPointsOrNoLayerMakeNothing)
{
    // Only the first two points have to differ; the distinct third point (30, 40) does not rescue
    // the call.
    EXPECT_EQ(BuildOffsetDim(5, 5, 5, 5, 30, 40, layer(), true), nullptr);
    EXPECT_EQ(BuildLengthDim(5, 5, 5, 5, 30, 40, layer()), nullptr);
    EXPECT_EQ(BuildDiameterDim(5, 5, 5, 5, layer()), nullptr);
    EXPECT_EQ(BuildLeaderDim(5, 5, 5, 5, 1, 1, layer()), nullptr);
    EXPECT_EQ(BuildAngleDim(5, 5, 5, 5, 1, 1, 2, 2, 3, 3, layer()), nullptr);
    EXPECT_EQ(BuildDiameterDim(0, 0, 5, 5, nullptr), nullptr);
    // A refused call must not leave a half-built object in the layer either.
    EXPECT_EQ(layer()->firstObject, nullptr);
}

TEST_F(DimensionBuildersTest, InformationWithoutLabelLeavesTheDimensionSelectedAlone)
{
    Objex* other = Make(kLineObj, {{0, 0, 0}, {5, 0, 0}});
    // Selected beforehand so that losing the selection can be seen at the end.
    SelectAll(other);
    settings->dimensionFlags = 0x1234;
    settings->dimensionOffsetH = 3.0f;
    settings->dimensionOffsetV = 4.0f;
    Objex* dimension = BuildDiameterDim(0, 0, 50, 0, layer());
    EXPECT_EQ(AddDimensionInfo(dimension, 10, 10, false), dimension);
    auto* info = static_cast<DimensionInfo*>(dimension->typeData);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->flags, 0x1234);
    EXPECT_EQ(info->labelObject, nullptr);
    EXPECT_FLOAT_EQ(info->offsetH, 3.0f);
    EXPECT_FLOAT_EQ(info->offsetV, 4.0f);
    EXPECT_FALSE(IsObjectSelected(other));
    EXPECT_TRUE(IsObjectSelected(dimension));
    EXPECT_EQ(dimension->parent, nullptr);  // one object is never grouped
    EXPECT_EQ(dimension->layer, layer());
}

TEST_F(DimensionBuildersTest, InformationWithLabelGroupsDimensionAndLabel)
{
    settings->viewOrientation = 2;
    settings->penColor = {4, 5, 6};
    settings->clearViewColor = {1, 2, 3};
    // The label's font comes from these globals, not from the settings record, so they are set
    // before the label is made.
    gDimensionFontNum = 21;
    gDimensionFontSize = 12;
    gDimensionFontStyle = 3;
    Objex* dimension = BuildLeaderDim(0, 0, 50, 0, 60, 10, layer());
    EXPECT_EQ(AddDimensionInfo(dimension, 100, 200, true), dimension);
    auto* info = static_cast<DimensionInfo*>(dimension->typeData);
    ASSERT_NE(info, nullptr);
    Objex* label = info->labelObject;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, kDimensionLabelObj);
    EXPECT_FLOAT_EQ(label->penWidth, 0.0f);
    EXPECT_EQ(label->penColor, (RGBColor{4, 5, 6}));
    EXPECT_EQ(label->fillColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(label->planBits, 0);
    // A 40 by 20 rectangle about (100, 200), turned into the plan.
    EXPECT_FLOAT_EQ(label->bounds3D.floatLeft, 80.0f);
    EXPECT_FLOAT_EQ(label->bounds3D.floatRight, 120.0f);
    // Half the height of 20 is taken off the centre: 200 - 10 = 190. It lands in z because view 2
    // is the plan.
    EXPECT_FLOAT_EQ(label->firstPoint->position.z, 190.0f);
    auto* record = static_cast<DimensionLabelRecord*>(label->typeData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fontNumber, 21);
    EXPECT_EQ(record->fontSize, 12);
    EXPECT_EQ(record->fontStyle, 3);
    // Agrees with the usual Windows conversion of 12 points at 96 dpi, 12 * 96 / 72 = 16; a
    // negative lfHeight asks for character height instead of cell height.
    EXPECT_EQ(record->font.lfHeight, -16);
    EXPECT_STREQ(record->font.lfFaceName, "Arial");
    // The link runs both ways: the dimension's record names the label and the label's record names
    // the dimension.
    EXPECT_EQ(record->owner, dimension);

    Objex* group = dimension->parent;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->type, kGroupObj);
    EXPECT_EQ(label->parent, group);
    // The group takes the place of both objects in the layer's list; they are now reached only
    // through it.
    EXPECT_EQ(layer()->firstObject, group);
    EXPECT_EQ(group->next, nullptr);

    // Deleting the group frees both and their records.
    DeleteObj(group);
    EXPECT_EQ(layer()->firstObject, nullptr);
}

TEST_F(DimensionBuildersTest, InformationOnlyForTheKindsThatOwnIt)
{
    Objex* length = BuildLengthDim(0, 0, 100, 0, 50, -30, layer());
    EXPECT_EQ(AddDimensionInfo(length, 0, 0, true), length);
    EXPECT_EQ(length->typeData, nullptr);
    EXPECT_EQ(length->next, nullptr);  // no label was made
    EXPECT_EQ(AddDimensionInfo(nullptr, 0, 0, true), nullptr);

    // A second call replaces the record instead of leaking it.
    Objex* diameter = BuildDiameterDim(0, 0, 50, 0, layer());
    AddDimensionInfo(diameter, 0, 0, false);
    // Changed between the two calls, so that reading 7 proves the second call wrote its own
    // values.
    settings->dimensionFlags = 7;
    AddDimensionInfo(diameter, 0, 0, false);
    ASSERT_NE(diameter->typeData, nullptr);
    EXPECT_EQ(static_cast<DimensionInfo*>(diameter->typeData)->flags, 7);
}

}  // namespace
