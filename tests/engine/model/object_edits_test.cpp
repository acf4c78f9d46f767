/*
 * Checks the edits that work on whole objects: styling, centring, axis swaps, mirroring,
 * extrusion, revolution, ring reversal, cap directions and group bounds. Each test builds shapes
 * with the fixture's helpers, runs an edit and reads points, flags or bounds back. The edits take
 * part of their input from shared state, such as the lot bounds, zoom and view orientation in the
 * settings and the scroll and flip centres in globals, so these are set before the call. Where two
 * routes must agree, the same shapes are built once per route and the results compared with each
 * other.
 */
#include "engine/model/object_edits.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/hooks.h"
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "tests/engine/model/transform_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

class ObjectEditTest : public TransformTest {
protected:
    // Builds a three-point shape in the plane y = 0. The subtype is written after Shape returns,
    // so nothing done while the shape is built can depend on it.
    Objex* Shape2D(int32_t subtype, bool closed = true)
    {
        Objex* shape = Shape(kDetailShapeObj, {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 0, 1}}}, closed);
        shape->subtype = subtype;
        return shape;
    }

    static std::vector<float> XsOf(const Objex* object) { return Xs(object); }
};

TEST_F(ObjectEditTest, LineWeightAndPatternOnlyForTheirShapes)
{
    // The setting differs from the width of 1 that new shapes carry, so a width of 3 shows that
    // the setting was copied and a width of 1 that the shape was left alone.
    settings->penWidth = 3;
    Objex* nine = Shape2D(9);
    Objex* ten = Shape2D(10);
    SetLineWeight(nine);
    SetLineWeight(ten);
    EXPECT_FLOAT_EQ(nine->penWidth, 3);
    EXPECT_FLOAT_EQ(ten->penWidth, 1);

    // Pattern 6 reaches the closed shapes of subtypes 1, 4 and 7. Subtypes 5, 6 and 10 stay at 0
    // although closed, and subtype 1 stays at 0 when open, so both the subtype and the closed flag
    // decide.
    struct Case {
        int32_t subtype;
        bool closed;
        int16_t expected;
    } cases[] = {{1, true, 6}, {4, true, 6}, {7, true, 6}, {5, true, 0}, {6, true, 0}, {1, false, 0}, {10, true, 0}};
    for (const Case& c : cases) {
        Objex* shape = Shape2D(c.subtype, c.closed);
        ChangePattern(shape, 6);
        EXPECT_EQ(shape->fillPattern, c.expected) << c.subtype;
    }

    // Shapes of a symbol being edited keep their style.
    Objex* owner = Make(kGroupObj, {});
    // The mark sits on the parent while the edits are given the child, so they have to look up the
    // tree. The child is a closed shape of subtype 1, which the table above shows would otherwise
    // take the pattern.
    owner->ownerToolID = 123;
    Objex* member = ChildShape(owner, kDetailShapeObj, {{{0, 0, 0}}});
    member->subtype = 1;
    member->closed = 1;
    ChangePattern(member, 6);
    SetLineWeight(member);
    EXPECT_EQ(member->fillPattern, 0);
    EXPECT_FLOAT_EQ(member->penWidth, 1);
}

TEST_F(ObjectEditTest, CentringMovesToTheMiddleOfTheLot)
{
    // The object spans x 100 to 300, so its middle is 200 and the shift is the lot's middle minus
    // 200. The second lot gives -3 - 200 = -203, which puts the first point at -103. In z both
    // middles are 0, so z stays at -50.
    struct Case {
        FloatRect lot;
        float expectedDx;
    } cases[] = {
        {{-2400, -2400, 2400, 2400}, -200},
        {{-2400, -10.6f, 2400, 5.2f}, -3 - 200},  // whole units: L -10, R 5, centre -3
    };
    for (const Case& c : cases) {
        settings->lotBounds = c.lot;
        Objex* object = Shape(kOpenPolygonObj, {{{100, 0, -50}}, {{300, 0, 50}}});
        FloatRect box;
        CenterObjects(true, &box);
        EXPECT_FLOAT_EQ(PointAt(object, 0)->position.x, 100 + c.expectedDx);
        EXPECT_FLOAT_EQ(PointAt(object, 0)->position.z, -50);
        EXPECT_FLOAT_EQ(box.floatLeft, 100 + c.expectedDx);
        EXPECT_FLOAT_EQ(box.floatRight, 300 + c.expectedDx);
        // The centring measures what the layers hold. An object left from the previous case would
        // widen the extent and change the shift of the next one.
        DeleteLayerObjects(doc->itsCurLayer);
    }

    // Without a box the objects still move.
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    Objex* unmeasured = Shape(kOpenPolygonObj, {{{100, 0, -50}}, {{300, 0, 50}}});
    CenterObjects(true, nullptr);
    EXPECT_FLOAT_EQ(PointAt(unmeasured, 0)->position.x, -100);
    DeleteLayerObjects(doc->itsCurLayer);

    // The box starts with ones so that the zero expected below proves it is written even when
    // there is no document to centre.
    FloatRect box{1, 1, 1, 1};
    gCurDocument = nullptr;
    CenterObjects(false, &box);
    EXPECT_FLOAT_EQ(box.floatRight, 0);  // nothing could be done
    gCurDocument = doc;
}

// A caller that folded each object's extent in as it made it centres exactly
// as the walk over every layer does: curves, a partly selected object.
TEST_F(ObjectEditTest, CentringOnAnExtentFoldedInIsTheCentringOfTheWalk)
{
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    const auto make = [&] {
        // A straight line, a curve with tangents and a line that becomes partly selected below.
        // Both routes call this builder, so they start from equal shapes in the same layer order.
        std::vector<Objex*> made{
            Shape(kOpenPolygonObj, {{{100, 0, -50}}, {{300, 0, 50}}}),
            Shape(kOpenPolygonObj, {{{-40, 0, 10}, {0, 0, 30}, {0, 0, 30}}, {{60, 0, 90}, {20, 0, -40}, {20, 0, -40}}}),
            Shape(kOpenPolygonObj, {{{500, 0, 500}}, {{700, 0, 650}}}),
        };
        made[2]->firstPoint->selected = 0;
        return made;
    };
    // Copies the positions out in object order and then point order, so that equal indexes in two
    // lists mean the same point. The copies stay usable after the objects themselves are deleted.
    const auto positions = [](const std::vector<Objex*>& objects) {
        std::vector<Vector3> all;
        for (const Objex* object : objects) {
            for (const Poinz* point = object->firstPoint; point; point = point->next)
                all.push_back(point->position);
        }
        return all;
    };
    const std::vector<Objex*> first = make();
    FloatRect walkedBox;
    CenterObjects(true, &walkedBox);
    const std::vector<Vector3> walked = positions(first);
    DeleteLayerObjects(doc->itsCurLayer);

    const std::vector<Objex*> second = make();
    // One extent is carried through the whole loop, and each object widens it in turn. It has to
    // be complete before the centring, which takes its middle from it instead of walking the
    // layers.
    Float3DRect extent = EmptyBounds3D();
    for (Objex* object : second)
        AddCentringExtent(object, true, &extent);
    FloatRect foldedBox;
    CenterObjectsOfExtent(extent, true, &foldedBox);
    const std::vector<Vector3> folded = positions(second);
    ASSERT_EQ(walked.size(), folded.size());
    for (std::size_t i = 0; i < walked.size(); ++i) {
        // Exact equality is asked for, not EXPECT_FLOAT_EQ, which would accept a difference of a
        // few units in the last place. Both routes must arrive at the same shift, bit for bit in
        // effect.
        EXPECT_EQ(walked[i].x, folded[i].x) << i;
        EXPECT_EQ(walked[i].z, folded[i].z) << i;
    }
    EXPECT_EQ(walkedBox.floatLeft, foldedBox.floatLeft);
    EXPECT_EQ(walkedBox.floatBottom, foldedBox.floatBottom);
    // Two routes that both moved nothing would also agree, so this makes sure that the first point
    // left its starting x of 100.
    EXPECT_NE(walked.front().x, 100.0f);
}

TEST_F(ObjectEditTest, CentringThenDeselectingInOneWalkIsTheCentringThenTheDeselect)
{
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    // Shapes and texts that move alone, next to objects that do not: curved
    // polygons, a group, a wall with a door selected alone; one shape partly
    // selected; layers not shown and not active.
    const auto make = [&] {
        Objex* curve = Shape(kDetailShapeObj, {{{-40, 0, 10}, {0, 0, 30}, {0, 0, 30}},
                                               {{60, 0, 90}, {20, 0, -40}, {20, 0, -40}}});
        curve->subtype = kDetailShapeArc;
        Shape(kOpenPolygonObj, {{{100, 0, -50}}, {{300, 0, 50}}});
        Objex* part = Shape(kDetailShapeObj, {{{500, 0, 500}}, {{700, 0, 650}}, {{650, 0, 700}}}, true);
        part->firstPoint->selected = 0;
        Shape(kStandardTextObj, {{{5, 0, 5}}, {{25, 0, 5}}, {{25, 0, 15}}}, true);
        Shape(kDynamicTextObj, {{{8, 0, 5}}, {{28, 0, 5}}, {{28, 0, 15}}}, true);
        Objex* group = Shape(kGroupObj, {});
        ChildShape(group, kDetailShapeObj, {{{1, 0, 1}}, {{2, 0, 3}}});
        Objex* wall = Wall({0, 10});
        Objex* door = Attach(wall, 0);
        AppendPointToObject(CreatePointAt(2, 0, 0, door), door);
        // The door's first point is selected while its second, appended just above, keeps the flag
        // it was created with.
        door->firstPoint->selected = 1;
        // Both points are made unselected, so this shape stands for one that the centring has to
        // pass over.
        Shape(kDetailShapeObj, {{{-9, 0, -9}, {}, {}, false}, {{-7, 0, -8}, {}, {}, false}});
        // The layer flags outlive the deletion of the objects, but each run of the builder sets
        // them to the same values, so the three rounds see the same document.
        Floor(1)->active = 0;
        Floor(2)->active = 1;
        Floor(2)->visible = 0;
        for (int floor : {1, 2}) {
            Objex* o = Make(kDetailShapeObj, {{0, 0, 0}, {float(floor), 0, 4}}, false, Floor(floor));
            // Make is given bare positions without selection flags, so the selection is set in a
            // separate step here.
            SetObjectSelectFlags(o, 1);
        }
    };
    // Positions and other measures are kept apart from the selection flags, so the test can tell
    // that the centring changed the first and the deselection the second.
    struct State {
        std::vector<float> numbers;
        std::vector<int> flags;
    };
    const auto state = [&] {
        State all;
        // A lambda cannot name itself, so it receives itself as an argument in order to descend
        // into the children. The return type is written out because the recursive call comes
        // before a return type could be deduced.
        const auto walk = [&](auto& self, const Objex* o) -> void {
            const FloatRect& r = o->bounds;
            const Float3DRect& b = o->bounds3D;
            all.numbers.insert(all.numbers.end(), {r.floatTop, r.floatLeft, r.floatBottom, r.floatRight, b.floatTop,
                                                   b.floatLeft, b.floatBack, b.floatBottom, b.floatRight, b.floatFront});
            for (const Poinz* p = o->firstPoint; p; p = p->next) {
                all.numbers.insert(all.numbers.end(), {p->position.x, p->position.y, p->position.z, p->inTangent.x,
                                                       p->inTangent.z, p->outTangent.x, p->outTangent.z,
                                                       p->lengthAlongRing, p->ringLength, p->textureU, p->textureV});
                all.flags.push_back(p->selected);
            }
            for (const Objex* c = o->firstChild; c; c = c->next)
                self(self, c);
        };
        // Every layer is walked, shown or not and active or not, so a change on a layer that
        // should have been left alone is caught as well.
        for (const Layer* layer = doc->itsLayers; layer; layer = layer->next)
            for (const Objex* o = layer->firstObject; o; o = o->next)
                walk(walk, o);
        return all;
    };
    const auto clear = [&] {
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
    };
    // The extent is given as numbers instead of being measured. Its middle is x 330 and z 325, and
    // the lot's middle is 0, so the expected move is -330 in x and -325 in z.
    Float3DRect extent;
    extent.floatLeft = -40;
    extent.floatRight = 700;
    extent.floatBack = -50;
    extent.floatFront = 700;

    make();
    const State before = state();
    CenterObjectsOfExtent(extent, true, nullptr);
    DeselectAllLayers(doc->itsLayers);
    const State twoSteps = state();
    clear();

    // Recorded, the calls are the two steps.
    make();
    CenterObjectsOfExtentThenDeselect(extent);
    const State recorded = state();
    clear();

    make();
    // With the recorder off the combined call can take its single walk. The recorder is put back
    // straight after the call, before the state is read.
    SetHookRecorder(nullptr);
    CenterObjectsOfExtentThenDeselect(extent);
    SetHookRecorder(&shell);
    const State oneWalk = state();

    // These two comparisons show that the reference itself moved points and cleared flags. Without
    // them the equalities below could hold for calls that do nothing.
    EXPECT_NE(before.numbers, twoSteps.numbers);
    EXPECT_NE(before.flags, twoSteps.flags);
    EXPECT_EQ(recorded.numbers, twoSteps.numbers);
    EXPECT_EQ(recorded.flags, twoSteps.flags);
    EXPECT_EQ(oneWalk.numbers, twoSteps.numbers);
    EXPECT_EQ(oneWalk.flags, twoSteps.flags);
}

TEST_F(ObjectEditTest, CentringInTheWindowAddsTheScrollAndOneLayerMovesAlone)
{
    gGlobalXOffset = 30;
    gGlobalZOffset = -12;
    settings->zoom = 2;
    // The object is centred on the origin already, so the whole shift comes from the scroll
    // divided by the zoom: 30 / 2 = 15 in x and -12 / 2 = -6 in z.
    Objex* object = Shape(kOpenPolygonObj, {{{-10, 0, -10}}, {{10, 0, 10}}});
    FloatRect box;
    CenterObjectsInWindow(false, &box);
    EXPECT_FLOAT_EQ(PointAt(object, 0)->position.x, -10 + 15);
    EXPECT_FLOAT_EQ(PointAt(object, 0)->position.z, -10 - 6);

    Objex* other = Shape(kOpenPolygonObj, {{{100, 0, 0}}}, false);
    // Shape put the object into the current layer. It has to leave that list before it joins
    // another, because its one pair of links can serve a single list.
    UnlinkObject(other);
    AppendObjectToLayer(other, Floor(1));
    CenterLayer(doc->itsCurLayer, false, &box);
    // The scroll plays no part here: the object goes back from x 5 to -10. The object on the other
    // layer keeps its 100.
    EXPECT_FLOAT_EQ(PointAt(object, 0)->position.x, -10);
    EXPECT_FLOAT_EQ(other->firstPoint->position.x, 100);
}

TEST_F(ObjectEditTest, AxisSwapsAndFlattening)
{
    Objex* object = Shape(kOpenPolygonObj, {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}});
    ConvertXYtoXZ(object);
    ExpectVector(object->firstPoint->position, {1, 3, 2});
    ExpectVector(object->firstPoint->inTangent, {4, 6, 5});
    // The first conversion swapped y and z, turning the outgoing tangent (7, 8, 9) into (7, 9, 8).
    // This one swaps x and z of that result, which gives (8, 9, 7).
    ConvertXYtoZY(object);
    ExpectVector(object->firstPoint->outTangent, {8, 9, 7});

    Objex* parent = Shape(kGroupObj, {{{1, 2, 3}}});
    Objex* child = ChildShape(parent, kOpenPolygonObj, {{{4, 5, 6}}});
    // Flattening moves y into z and sets y to 0, so the old z is lost: (1, 2, 3) becomes (1, 0,
    // 2). The flag decides whether the children are flattened too.
    FlattenObjectToXZPlane(parent, false);
    ExpectVector(parent->firstPoint->position, {1, 0, 2});
    ExpectVector(child->firstPoint->position, {4, 5, 6});
    FlattenObjectToXZPlane(parent, true);
    ExpectVector(child->firstPoint->position, {4, 0, 5});
}

TEST_F(ObjectEditTest, LockedFoundDeepInANest)
{
    Objex* top = Make(kGroupObj, {});
    Objex* level = top;
    // Nine nested groups put the shape ten levels below the top. A lock on a single point down
    // there is enough to make the whole tree count as locked.
    for (int i = 0; i < 9; ++i)
        level = Child(level, kGroupObj);
    Objex* deep = ChildShape(level, kOpenPolygonObj, {{{0, 0, 0}}});
    EXPECT_FALSE(IsObjectLocked(top));
    deep->firstPoint->locked = 1;
    EXPECT_TRUE(IsObjectLocked(top));
    EXPECT_FALSE(IsObjectLocked(nullptr));
}

TEST_F(ObjectEditTest, MirrorAboutTheFlipLines)
{
    gFlipCenterX = 10;
    gFlipCenterY = -2;
    Objex* line = Shape(kOpenPolygonObj, {{{4, 1, 1}, {}, {3, 2, 5}}, {{0, 0, 0}, {}, {}, false}});
    // Mirroring takes a coordinate to twice the centre minus itself: x becomes 20 - 4 = 16, and in
    // the second flip z becomes -4 - 1 = -5. Tangents are offsets from their point, so they change
    // sign and ignore the centre.
    FlipObject(line, true);
    ExpectVector(PointAt(line, 0)->position, {16, 1, 1});
    ExpectVector(PointAt(line, 0)->outTangent, {-3, 2, 5});
    ExpectVector(PointAt(line, 1)->position, {0, 0, 0});  // unselected
    FlipObject(line, false);
    ExpectVector(PointAt(line, 0)->position, {16, 1, -5});
    ExpectVector(PointAt(line, 0)->outTangent, {-3, 2, -5});
    FlipObject(line, false);
    FlipObject(line, true);  // twice each is the identity
    ExpectVector(PointAt(line, 0)->position, {4, 1, 1});
    ExpectVector(PointAt(line, 0)->outTangent, {3, 2, 5});

    settings->viewOrientation = 3;  // side view: z first, y second
    // In this view the same flag mirrors z about gFlipCenterX, so z becomes 20 - 1 = 19 while x
    // and y stay.
    FlipObject(line, true);
    ExpectVector(PointAt(line, 0)->position, {4, 1, 19});
}

TEST_F(ObjectEditTest, MirrorSwapsWallSidesAndMirrorsKeptAngles)
{
    Objex* wall = Wall({0, 10});
    SelectAll(wall);
    wall->firstPoint->leftTextureID = 11;  // brick
    wall->firstPoint->rightTextureID = 22; // plaster
    FlipObject(wall, true);
    EXPECT_EQ(wall->firstPoint->leftTextureID, 22);
    EXPECT_EQ(wall->firstPoint->rightTextureID, 11);

    // The vertical flip takes an angle to 180 minus itself, so 30 becomes 150 and 90 stays. The
    // other flip takes it to 360 minus itself, so 90 becomes 270.
    struct Case {
        float start;
        bool vertical;
        float expected;
    } cases[] = {{90, true, 90}, {90, false, 270}, {30, true, 150}};
    for (const Case& c : cases) {
        Objex* panel = Shape(kRoofPanelObj, {{{0, 0, 0}}});
        panel->param1 = c.start;
        FlipObject(panel, c.vertical);
        EXPECT_NEAR(panel->param1, c.expected, 1e-3f);
    }
    // A group that holds an imported solid keeps its angle in param5, and here the vertical flip
    // gives 360 - 30 = 330, not the 150 that a roof panel gets.
    Objex* solid = Make(kGroupObj, {});
    Child(solid, kImportedSolidObj);
    solid->param5 = 30;
    FlipObject(solid, true);
    EXPECT_FLOAT_EQ(solid->param5, 330);
}

TEST_F(ObjectEditTest, MirrorOfARoofTogglesItsSkylightsFlags)
{
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}}});  // entirely selected
    Objex* skylight = Skylight(roof, false);
    FlipObject(roof, true);
    EXPECT_EQ(RoofRecord(skylight)->extraBytes[0], 1);
    ExpectVector(skylight->firstPoint->position, {-10, 0, 10});
    // The skylight's own symbol outline has to move along with it, or the opening and its shape
    // would part.
    ExpectVector(RoofRecord(skylight)->symbolList->firstPoint->next->position, {-12, 0, 10});
    EXPECT_EQ(skylight->firstPoint->selected, 0);
}

TEST_F(ObjectEditTest, ExtrusionAddsASecondRing)
{
    Objex* square = Shape(kClosedPolygonObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    ExtrudeObject(square, -96);
    EXPECT_EQ(square->pointCount, 8);
    EXPECT_EQ(square->ringCount, 2);
    // The second ring repeats the first in the same order, so point 6 is the copy of point 2. The
    // offset goes into y here, and the top of the bounds is the smallest y.
    ExpectVector(PointAt(square, 6)->position, {10, -96, 10});
    EXPECT_FLOAT_EQ(square->bounds3D.floatTop, -96);
    ExtrudeObject(square, 5);  // two rings already: nothing
    EXPECT_EQ(square->pointCount, 8);

    // In this view the depth goes into z instead: point 3 is the copy of point 1, moved from z 0
    // to 4.
    settings->viewOrientation = 1;
    Objex* profile = Shape(kClosedPolygonObj, {{{0, 0, 0}}, {{1, 1, 0}}}, true);
    ExtrudeObject(profile, 4);
    ExpectVector(PointAt(profile, 3)->position, {1, 1, 4});
}

TEST_F(ObjectEditTest, RevolutionStepsByQuarterTurns)
{
    // Each quarter turn takes four steps, and one more ring closes the count: a half turn gives 2
    // * 4 + 1 = 9. Sweeps of 0 and an eighth turn still count as one quarter, and a negative sweep
    // counts by its size.
    struct Case {
        float sweep;
        int16_t rings;
    } cases[] = {{kPi, 9}, {2 * kPi, 17}, {0, 5}, {kPi / 4, 5}, {-kPi, 9}};
    for (const Case& c : cases) {
        Objex* profile = Shape(kOpenPolygonObj, {{{10, 0, 0}}, {{10, -5, 0}}});
        RevolveRecord record;
        record.sweepAngle = c.sweep;
        RevolveObject(profile, &record);
        EXPECT_EQ(profile->ringCount, c.rings) << c.sweep;
        EXPECT_EQ(profile->pointCount, 2 * c.rings);
    }
    // A half turn about the origin ends on the other side.
    Objex* profile = Shape(kOpenPolygonObj, {{{10, 0, 0}}});
    RevolveRecord record;
    record.sweepAngle = kPi;
    RevolveObject(profile, &record);
    ExpectVector(PointAt(profile, 4)->position, {0, 0, -10});  // 4 steps of 22.5 degrees
    ExpectVector(LastPoint(profile)->position, {-10, 0, 0});
    EXPECT_NEAR(record.preview.currentAngle, kPi, 1e-5f);
}

TEST_F(ObjectEditTest, ReversingRings)
{
    Objex* polygon = Shape(kClosedPolygonObj, {{{1, 0, 0}, {}, {1, 1, 1}}, {{2, 0, 0}}, {{3, 0, 0}}, {{4, 0, 0}}}, true);
    // The point keeps its tangent as it moves to the end. ReverseAnyObjectDirection below negates
    // the tangent of the detail shape, which this call leaves alone.
    ReverseObjectDirection(polygon);
    EXPECT_EQ(XsOf(polygon), (std::vector<float>{4, 3, 2, 1}));
    ExpectVector(LastPoint(polygon)->outTangent, {1, 1, 1});
    EXPECT_TRUE(PointListConsistent(polygon));

    Objex* shape = Shape(kDetailShapeObj, {{{1, 0, 0}, {}, {1, 1, 1}}, {{2, 0, 0}}, {{3, 0, 0}}, {{4, 0, 0}}});
    ReverseObjectDirection(shape);
    EXPECT_EQ(XsOf(shape), (std::vector<float>{1, 2, 3, 4}));
    ReverseAnyObjectDirection(shape);
    EXPECT_EQ(XsOf(shape), (std::vector<float>{4, 3, 2, 1}));
    ExpectVector(LastPoint(shape)->outTangent, {-1, -1, -1});
    EXPECT_TRUE(PointListConsistent(shape));

    Objex* solid = Shape(kSolidObj, {{{1, 0, 0}}, {{2, 0, 0}}, {{3, 0, 0}}, {{4, 0, 0}}, {{5, 0, 0}}, {{6, 0, 0}}});
    // With two rings of three points each ring is reversed in its own place, and the order of the
    // rings stays.
    solid->ringCount = 2;
    ReverseObjectDirection(solid);
    EXPECT_EQ(XsOf(solid), (std::vector<float>{3, 2, 1, 6, 5, 4}));
    EXPECT_TRUE(PointListConsistent(solid));
    // The reversal made the point at x 4 the last one in place of the point at x 6. An append that
    // trusted the earlier tail would link the new point into the middle.
    AppendPointToObject(CreatePointAt(7, 0, 0, solid), solid);  // appending still finds the end
    EXPECT_FLOAT_EQ(LastPoint(solid)->position.x, 7);
    EXPECT_TRUE(PointListConsistent(solid));
}

TEST_F(ObjectEditTest, ReversingARunCutsItOff)
{
    Objex* line = Shape(kOpenPolygonObj, {{{1, 0, 0}}, {{2, 0, 0}}, {{3, 0, 0}}, {{4, 0, 0}}});
    Poinz* first = line->firstPoint;
    // The fourth point is fetched first, because after the cut the list no longer leads to it and
    // it has to be disposed by hand.
    Poinz* fourth = PointAt(line, 3);
    Poinz* head = ReverseSegmentDirection(first, 3);
    EXPECT_FLOAT_EQ(head->position.x, 3);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_FLOAT_EQ(head->next->next->position.x, 1);
    EXPECT_EQ(first->next, nullptr);
    // The reversal works on points and knows no object, so the new head and the shorter count are
    // written into the line here.
    line->firstPoint = head;
    line->pointCount = 3;
    DisposePoint(fourth);
    EXPECT_EQ(ReverseAnySegmentDirection(first, 2), nullptr);  // no next node
}

TEST_F(ObjectEditTest, DirectionIsFixedOnRequest)
{
    Objex* square = Shape(kClosedPolygonObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    EXPECT_EQ(VerifyObjectDirection(square, false), 0);
    EXPECT_FLOAT_EQ(PointAt(square, 1)->position.x, 10);
    // The result tells the direction as it was found, so it is still 0 in the call that turns the
    // ring. The next call sees the turned ring and answers 1.
    EXPECT_EQ(VerifyObjectDirection(square, true), 0);
    EXPECT_EQ(VerifyObjectDirection(square, false), 1);
}

TEST_F(ObjectEditTest, CapDirectionDoesNotDependOnTheOpenView)
{
    Objex* solid = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, -5, 0}}, {{10, -5, 0}}, {{10, -5, 10}}}, true);
    solid->ringCount = 2;
    // The same solid with the second and third point of each ring exchanged, so its rings run the
    // other way and its cap direction must have the opposite sign.
    Objex* flipped = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 10}}, {{10, 0, 0}}, {{0, -5, 0}}, {{10, -5, 10}}, {{10, -5, 0}}}, true);
    flipped->ringCount = 2;
    std::vector<int16_t> seen;
    for (float turn : {0.0f, 90.0f, 200.0f}) {
        gXViewAngle = 60;
        gYViewAngle = turn;
        SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                           &gSinYAngle, 0);
        // Both are cleared in each round so that a value from the previous view cannot pass for a
        // fresh one.
        solid->capDirection = flipped->capDirection = 0;
        ValidateCapDirectionAllLayers(doc->itsLayers);
        seen.push_back(solid->capDirection);
        EXPECT_EQ(flipped->capDirection, -solid->capDirection);
        EXPECT_NEAR(gCosYAngle, std::cos(turn * kPi / 180), 1e-5f);  // the view is put back
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{seen[0], seen[0], seen[0]}));
}

TEST_F(ObjectEditTest, RootBoundsOfGroups)
{
    Objex* group = Make(kGroupObj, {});
    ChildShape(group, kOpenPolygonObj, {{{5, 0, 5}}, {{9, -3, 7}}});
    Objex* unselected = Make(kGroupObj, {});
    ChildShape(unselected, kOpenPolygonObj, {{{1, 0, 1}, {}, {}, false}});
    // The bounds are zeroed so that anything found later was computed by the calls below. The
    // groups have no points, so their bounds must come from the children.
    group->bounds3D = unselected->bounds3D = {};
    // The last flag limits the update to selected objects. The group whose child point is
    // unselected therefore keeps its zero until the call that passes false.
    UpdateLayerRootBounds(doc->itsCurLayer, false, false, true);
    EXPECT_FLOAT_EQ(group->bounds3D.floatRight, 9);
    EXPECT_FLOAT_EQ(group->bounds3D.floatTop, -3);
    EXPECT_FLOAT_EQ(unselected->bounds3D.floatRight, 0);
    UpdateAllLayerRootBounds(doc->itsLayers, false, false, false);
    EXPECT_FLOAT_EQ(unselected->bounds3D.floatRight, 1);
}
}  // namespace
