#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/hooks.h"
#include "engine/model/objects.h"
#include "engine/model/lines.h"
#include "engine/model/plan_display.h"
#include "engine/model/splines.h"
#include "engine/model/transforms.h"
#include "tests/engine/model/geometry_fixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

void TurnAndZoomTheView(DocState* settings);

class BoundsTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        UseTopView();
    }

    // The views of the bit-for-bit tables: 0 top, 1 front, 2 turned and
    // zoomed, 3 that in perspective.
    void UseTableView(int view)
    {
        gPerspective = view == 3 ? 1 : 0;
        if (view == 1)
            UseFrontView();
        if (view >= 2)
            TurnAndZoomTheView(settings);
    }

    // A curved segment from (0, 0, 0) bulging toward negative z, to (10, 0, 0).
    Objex* Bulge(int16_t kind = 0)
    {
        return Shape(kLineObj, {{{0, 0, 0}, {}, {0, 0, -20}, kind}, {{10, 0, 0}, {0, 0, 20}, {}, kind}});
    }

    // The samples the bounds code takes of a segment: t += step in float up to 1.01.
    static std::vector<Vector3> Samples(const Poinz* a, const Poinz* b)
    {
        std::vector<Vector3> samples;
        const float step = CurveStep();
        for (float t = 0; static_cast<double>(t) <= 1.01; t += step) {
            Vector3 v;
            GetSplineCoordinate(a, b, t, &v.x, &v.y, &v.z);
            samples.push_back(v);
        }
        return samples;
    }
};

TEST_F(BoundsTest, EmptyBoxTakesTheFirstPointWhole)
{
    FloatRect rect = EmptyBounds();
    RefineBounds(10, -5, 20, &rect);
    EXPECT_FLOAT_EQ(rect.floatLeft, 10);
    EXPECT_FLOAT_EQ(rect.floatRight, 10);
    EXPECT_FLOAT_EQ(rect.floatTop, 20);
    EXPECT_FLOAT_EQ(rect.floatBottom, 20);

    Float3DRect box = EmptyBounds3D();
    Refine3DBounds(1, 2, 3, &box);
    EXPECT_EQ(box.floatLeft, 1);
    EXPECT_EQ(box.floatRight, 1);
    EXPECT_EQ(box.floatTop, 2);
    EXPECT_EQ(box.floatBottom, 2);
    EXPECT_EQ(box.floatBack, 3);
    EXPECT_EQ(box.floatFront, 3);
}

TEST_F(BoundsTest, ABoxWithOnlySomeSidesAtTheStartValueKeepsGrowing)
{
    // Not all six sides at their start values: the point widens the box on the
    // one side of each axis that it lies beyond, smallest sides tested first.
    Float3DRect box = EmptyBounds3D();
    box.floatLeft = -5;
    Refine3DBounds(1, 2, 3, &box);
    EXPECT_EQ(box.floatLeft, -5);
    EXPECT_EQ(box.floatRight, 1);
    EXPECT_EQ(box.floatTop, 2);
    EXPECT_EQ(box.floatBottom, kEmptyBoundsMax);
    EXPECT_EQ(box.floatBack, 3);
    EXPECT_EQ(box.floatFront, kEmptyBoundsMax);
    Refine3DBounds(4, 5, 6, &box);
    EXPECT_EQ(box.floatRight, 4);
    EXPECT_EQ(box.floatBottom, 5);
    EXPECT_EQ(box.floatFront, 6);

    FloatRect rect = EmptyBounds();
    rect.floatRight = 50;
    RefineBounds(60, 0, 7, &rect);
    EXPECT_FLOAT_EQ(rect.floatLeft, 60);
    EXPECT_EQ(rect.floatRight, 50);
    EXPECT_FLOAT_EQ(rect.floatTop, 7);
    RefineBounds(80, 0, 9, &rect);
    EXPECT_FLOAT_EQ(rect.floatRight, 80);
    EXPECT_FLOAT_EQ(rect.floatBottom, 9);
}

TEST_F(BoundsTest, CurvesAreSampledAtTheDocumentsSteps)
{
    Objex* curve = Bulge();
    const std::vector<Vector3> samples = Samples(curve->firstPoint, curve->firstPoint->next);
    ASSERT_EQ(samples.size(), 11u);  // t = 0 .. 1 with 10 steps
    float minZ = 0, maxZ = 0;
    for (const Vector3& v : samples) {
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
    }

    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(curve, false, &box, false);
    EXPECT_EQ(box.floatBack, minZ);
    EXPECT_EQ(box.floatFront, maxZ);
    EXPECT_NEAR(box.floatRight, 10.0f, 1e-5);

    FloatRect rect = EmptyBounds();
    GetObjectBounds(curve, false, &rect, false, false);
    EXPECT_FLOAT_EQ(rect.floatTop, minZ);

    rect = EmptyBounds();
    GetObjectBounds(curve, false, &rect, true, false);  // straight only: the points alone
    EXPECT_FLOAT_EQ(rect.floatTop, 0.0f);
}

TEST_F(BoundsTest, PointKindsTwoAndFourAreNotSampledInThePlan)
{
    for (int16_t kind : {int16_t{2}, int16_t{4}}) {
        Objex* curve = Bulge(kind);
        FloatRect rect = EmptyBounds();
        GetObjectBounds(curve, false, &rect, false, false);
        EXPECT_FLOAT_EQ(rect.floatTop, 0.0f) << kind;
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(curve, false, &box, false);
        EXPECT_LT(box.floatBack, -1.0f) << kind;
    }
}

TEST_F(BoundsTest, ClosingSegmentIsSampledWhenCurved)
{
    Objex* ring = Shape(kClosedPolygonObj,
                        {{{0, 0, 0}, {0, 0, 30}}, {{10, 0, 0}}, {{10, 0, 10}, {}, {0, 0, -30}}}, true);
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(ring, false, &box, false);
    EXPECT_LT(box.floatBack, -1.0f);  // the closing curve dips below z = 0
    EXPECT_EQ(box.floatFront, 10.0f);

    ring->closed = 0;
    box = EmptyBounds3D();
    GetObject3DBounds(ring, false, &box, false);
    EXPECT_EQ(box.floatBack, 0.0f);
}

TEST_F(BoundsTest, SelectedOnlySkipsUnselectedPointsAndWalls)
{
    Objex* line = Shape(kLineObj, {{{0, 0, 0}, {}, {}, 0, 1}, {{50, 0, 0}}});
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(line, true, &box, false);
    EXPECT_EQ(box.floatRight, 0.0f);

    // A wall is measured by its built 3D object; an unselected wall not at all,
    // even when points of its built object are selected.
    Objex* built = Shape(kSolidObj, {{{0, 0, 0}, {}, {}, 0, 1}, {{30, 0, 0}, {}, {}, 0, 1}});
    Objex* wall = Shape(kWallObj, {{{100, 0, 0}}, {{130, 0, 0}}});
    wall->typeData = built;
    FloatRect rect = EmptyBounds();
    GetObjectBounds(wall, true, &rect, false, false);
    EXPECT_EQ(rect.floatLeft, kEmptyBoundsMin);
    GetObjectBounds(wall, false, &rect, false, false);
    EXPECT_FLOAT_EQ(rect.floatLeft, 0.0f);
    EXPECT_FLOAT_EQ(rect.floatRight, 30.0f);
    wall->typeData = nullptr;

    Objex* noBuilt = Shape(kWallObj, {{{100, 0, 0}}, {{130, 0, 0}}});
    box = EmptyBounds3D();
    GetObject3DBounds(noBuilt, false, &box, false);
    EXPECT_EQ(box.floatLeft, kEmptyBoundsMin);
}

TEST_F(BoundsTest, PenGrowsTheModelXAndYByHalfTheWeight)
{
    Objex* line = Shape(kLineObj, {{{10, 0, 20}}});
    line->penWidth = 4.0f;  // weight 4: offsets -2
    FloatRect rect = EmptyBounds();
    GetObjectBounds(line, false, &rect, false, true);
    EXPECT_FLOAT_EQ(rect.floatLeft, 8.0f);
    EXPECT_FLOAT_EQ(rect.floatRight, 12.0f);
    // The y offset moves the height, which the top view does not show.
    EXPECT_FLOAT_EQ(rect.floatTop, 20.0f);
    EXPECT_FLOAT_EQ(rect.floatBottom, 20.0f);

    UseFrontView();
    rect = EmptyBounds();
    GetObjectBounds(line, false, &rect, false, true);
    EXPECT_FLOAT_EQ(rect.floatTop, -2.0f);
    EXPECT_FLOAT_EQ(rect.floatBottom, 2.0f);
}

TEST_F(BoundsTest, RoofChildrenAndSlopeArrows)
{
    Objex* roof = Loose(kRoofObj, {{{0, 0, 0}}, {{10, 0, 10}}});
    AppendChildToObject(Loose(kSkylightObj, {{{50, 0, 50}}}), roof);
    AppendChildToObject(Loose(kRoofArrowObj, {{{-50, 0, -50}}}), roof);
    AppendObjectToLayer(roof, doc->itsCurLayer);

    FloatRect rect = EmptyBounds();
    GetObjectBounds(roof, false, &rect, false, false);
    EXPECT_FLOAT_EQ(rect.floatRight, 10.0f);  // the plan form does not look into roofs

    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(roof, false, &box, false);
    EXPECT_EQ(box.floatRight, 50.0f);  // the 3D form does, but skips slope arrows
    EXPECT_EQ(box.floatLeft, 0.0f);
}

TEST_F(BoundsTest, StoredBoxForms)
{
    Objex* group = Loose(kGroupObj, {});
    group->bounds3D = {-1000, -1000, -1000, 1000, 1000, 1000};  // never counted
    Objex* child = Loose(kDimensionObj, {});
    child->bounds3D = {-8, 1, 2, 0, 5, 6};  // top, left, back, bottom, right, front
    AppendChildToObject(child, group);
    AppendObjectToLayer(group, doc->itsCurLayer);

    Float3DRect box = EmptyBounds3D();
    GetObjectObj3DBounds(group, false, &box, false);
    EXPECT_EQ(box.floatLeft, 1);
    EXPECT_EQ(box.floatRight, 5);
    EXPECT_EQ(box.floatTop, -8);
    EXPECT_EQ(box.floatBottom, 0);
    EXPECT_EQ(box.floatBack, 2);
    EXPECT_EQ(box.floatFront, 6);

    gDimensionSelected = 0;
    FloatRect rect = EmptyBounds();
    GetObjectObjBounds(group, false, &rect, false, false);
    EXPECT_EQ(gDimensionSelected, 1);
    EXPECT_FLOAT_EQ(rect.floatLeft, 1);
    EXPECT_FLOAT_EQ(rect.floatRight, 5);
    EXPECT_FLOAT_EQ(rect.floatTop, 2);  // top view: screen y is plan z
    EXPECT_FLOAT_EQ(rect.floatBottom, 6);

    gDimensionSelected = 0;
    rect = EmptyBounds();
    GetObjectObjBounds(group, true, &rect, false, false);
    EXPECT_EQ(gDimensionSelected, 0);
    EXPECT_EQ(rect.floatLeft, kEmptyBoundsMin);

    // A wall's stored box is its built object's, taken when the wall itself is selected.
    Objex* built = Shape(kSolidObj, {});
    built->bounds3D = {0, 100, 0, 0, 120, 4};
    Objex* wall = Shape(kWallObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    wall->bounds3D = {0, -500, 0, 0, 500, 0};
    wall->typeData = built;
    rect = EmptyBounds();
    GetObjectObjBounds(wall, true, &rect, false, false);
    EXPECT_EQ(rect.floatLeft, kEmptyBoundsMin);
    wall->firstPoint->selected = 1;
    GetObjectObjBounds(wall, true, &rect, false, false);
    EXPECT_FLOAT_EQ(rect.floatLeft, 100);
    EXPECT_FLOAT_EQ(rect.floatRight, 120);
    box = EmptyBounds3D();
    GetObjectObj3DBounds(wall, true, &box, false);
    EXPECT_EQ(box.floatLeft, 100);
    wall->typeData = nullptr;
}

TEST_F(BoundsTest, MeshGroupsAskForTheirFacets)
{
    Objex* mesh = Shape(kGroupObj, {});
    mesh->subtype = kMeshGroup;
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(mesh, false, &box, false);
    GetObjectObj3DBounds(mesh, false, &box, false);
    EXPECT_EQ(shell.CountCalls("DoGetFacet3DBounds"), 2);
}

TEST_F(BoundsTest, LayersHiddenOrOffThePrintedPlanAddNothing)
{
    Layer* layer = doc->itsCurLayer;
    Objex* wall = Loose(kDeckObj, {{{0, 0, 0}}, {{40, 0, 0}}});
    wall->planBits = 64;
    AppendObjectToLayer(wall, layer);

    FloatRect rect = EmptyBounds();
    GetAllLayersBounds(doc->itsLayers, false, &rect, false, false);
    EXPECT_FLOAT_EQ(rect.floatRight, 40.0f);

    settings->visiblePlans = 2;
    gPrinting = 1;
    rect = EmptyBounds();
    GetLayerBounds(layer, false, &rect, false, false);
    EXPECT_EQ(rect.floatRight, kEmptyBoundsMax);
    gPrinting = 0;

    layer->visible = 0;
    Float3DRect box = EmptyBounds3D();
    GetAllLayers3DBounds(doc->itsLayers, false, &box, false);
    GetAllLayersObj3DBounds(doc->itsLayers, false, &box, false);
    GetAllSpecialLayers3DBounds(doc->itsLayers, false, &box, false);
    EXPECT_EQ(box.floatRight, kEmptyBoundsMax);
    rect = EmptyBounds();
    GetAllLayersBounds(doc->itsLayers, false, &rect, false, false);
    GetAllLayersObjBounds(doc->itsLayers, false, &rect, false, false);
    EXPECT_EQ(rect.floatRight, kEmptyBoundsMax);
}

TEST_F(BoundsTest, SpecialFormMeasuresBuiltRoofPieces)
{
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}}, {{10, 0, 10}}});
    Objex* face1 = Shape(kRoofFace32Obj, {{{-20, -30, 0}}});
    Objex* face2 = Shape(kRoofFace32Obj, {{{70, 0, 5}}});
    face1->next = face2;  // the chain of built pieces
    roof->typeData = face1;
    Float3DRect box = EmptyBounds3D();
    GetSpecialObjects3DBounds(roof, false, &box, false);
    EXPECT_EQ(box.floatLeft, -20);
    EXPECT_EQ(box.floatRight, 70);
    EXPECT_EQ(box.floatTop, -30);

    box = EmptyBounds3D();
    GetSpecialObjects3DBounds(roof, true, &box, false);  // roof not selected
    EXPECT_EQ(box.floatLeft, kEmptyBoundsMin);
    roof->firstPoint->selected = 1;
    GetSpecialObjects3DBounds(roof, true, &box, false);
    EXPECT_EQ(box.floatRight, 70);  // its pieces count whole
    face1->next = nullptr;
    roof->typeData = nullptr;
}

TEST_F(BoundsTest, EnhancedTextFrameGrowsToItsMinimumSize)
{
    Objex* text = Shape(kDynamicTextObj, {{{10, 0, 10}}, {{15, 0, 10}}, {{15, 0, 30}}, {{10, 0, 30}}});
    text->param2 = 40;  // wider than the frame's 5
    text->param3 = 8;   // lower than the frame's 20: height stays
    AdjustEnhancedTextObjectSize(text);
    const float xs[] = {10, 50, 50, 10};
    const float zs[] = {10, 10, 30, 30};
    int i = 0;
    for (Poinz* p = text->firstPoint; p; p = p->next, ++i) {
        EXPECT_EQ(p->position.x, xs[i]);
        EXPECT_EQ(p->position.z, zs[i]);
    }
    EXPECT_EQ(text->bounds3D.floatRight, 50);
    EXPECT_FLOAT_EQ(text->bounds.floatRight, 50);

    text->param3 = 0.5f;  // a minimum below 1 turns the adjustment off
    text->param2 = 400;
    AdjustEnhancedTextObjectSize(text);
    EXPECT_EQ(text->firstPoint->next->position.x, 50);
}

}  // namespace

namespace {

// What the 2D and the 3D walks give one after the other.
struct Measured {
    FloatRect rect = EmptyBounds();
    Float3DRect box = EmptyBounds3D();
    explicit Measured(Objex* object)
    {
        GetObjectBounds(object, false, &rect, false, false);
        GetObject3DBounds(object, false, &box, false);
    }
};

// The stored boxes are the measured ones bit for bit.
void ExpectSameBoxBits(const Objex* object, const Measured& m)
{
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    const FloatRect& r = object->bounds;
    const Float3DRect& b = object->bounds3D;
    for (const auto& [stored, measured] :
         {std::pair{r.floatLeft, m.rect.floatLeft}, {r.floatRight, m.rect.floatRight}, {r.floatTop, m.rect.floatTop},
          {r.floatBottom, m.rect.floatBottom}, {b.floatLeft, m.box.floatLeft}, {b.floatRight, m.box.floatRight},
          {b.floatTop, m.box.floatTop}, {b.floatBottom, m.box.floatBottom}, {b.floatBack, m.box.floatBack},
          {b.floatFront, m.box.floatFront}})
        EXPECT_EQ(bits(stored), bits(measured));
}

void ExpectBoxes(const Objex* object, const Measured& m, float tolerance)
{
    const FloatRect& r = object->bounds;
    const Float3DRect& b = object->bounds3D;
    for (auto [stored, measured] : {std::pair{r.floatLeft, m.rect.floatLeft}, {r.floatRight, m.rect.floatRight},
                                    {r.floatTop, m.rect.floatTop}, {r.floatBottom, m.rect.floatBottom},
                                    {b.floatLeft, m.box.floatLeft}, {b.floatRight, m.box.floatRight},
                                    {b.floatTop, m.box.floatTop}, {b.floatBottom, m.box.floatBottom},
                                    {b.floatBack, m.box.floatBack}, {b.floatFront, m.box.floatFront}})
        EXPECT_NEAR(stored, measured, tolerance);
}

// A view turned 30° about x and 50° about y, moved and zoomed.
void TurnAndZoomTheView(DocState* settings)
{
    gCosXAngle = std::cos(30.0f * gPiDiv180);
    gSinXAngle = std::sin(30.0f * gPiDiv180);
    gCosYAngle = std::cos(50.0f * gPiDiv180);
    gSinYAngle = std::sin(50.0f * gPiDiv180);
    gGlobalXOffset = 7.0f;
    settings->zoom = 2.5f;
}

}  // namespace

// One walk fills both boxes of an object measured by its own points: the same
// numbers as the two walks, curves, unsampled kinds and closing curve alike,
// in a turned and zoomed view too.
TEST_F(BoundsTest, StoredBoxesAreWhatTheTwoWalksMeasure)
{
    for (const bool turned : {false, true}) {
        if (turned)
            TurnAndZoomTheView(settings);
        for (Objex* object : {Bulge(), Bulge(2),
                              Shape(kClosedPolygonObj,
                                    {{{0, 3, 0}, {0, 0, 30}}, {{10, 0, 0}, {}, {}, 4}, {{10, 0, 10}, {}, {0, 5, -30}}},
                                    true)}) {
            RecomputeObjectBounds(object);
            ExpectBoxes(object, Measured(object), 0.0f);
        }
    }
}

// The stored boxes of curves are bit for bit what the two walks measure,
// signed zeros included, at few and many steps, with zoom and turns, and in
// perspective.
TEST_F(BoundsTest, StoredBoxesOfCurvesAreTheWalksBitForBitAtEverySteps)
{
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (const int steps : {1, 3, 10, 47, 62, 63, 64, 65, 200}) {
        for (const int view : {0, 1, 2}) {
            SCOPED_TRACE(steps * 10 + view);
            settings->splineSteps = static_cast<int16_t>(steps);
            gPerspective = view == 2 ? 1 : 0;
            if (view > 0)
                TurnAndZoomTheView(settings);
            for (Objex* object :
                 {Bulge(), Shape(kLineObj, {{{-0.0f, -0.0f, -0.0f}, {}, {0, -0.0f, -20}}, {{0, 0, 0}, {0, 0, 20}, {}}}),
                  Shape(kClosedPolygonObj,
                        {{{0, 3, 0}, {0, 0, 30}}, {{10, 0, 0}, {}, {}, 4}, {{10, 0, 10}, {}, {0, 5, -30}}}, true)}) {
                RecomputeObjectBounds(object);
                const Measured m(object);
                const FloatRect& r = object->bounds;
                const Float3DRect& b = object->bounds3D;
                EXPECT_EQ(bits(r.floatLeft), bits(m.rect.floatLeft));
                EXPECT_EQ(bits(r.floatRight), bits(m.rect.floatRight));
                EXPECT_EQ(bits(r.floatTop), bits(m.rect.floatTop));
                EXPECT_EQ(bits(r.floatBottom), bits(m.rect.floatBottom));
                EXPECT_EQ(bits(b.floatLeft), bits(m.box.floatLeft));
                EXPECT_EQ(bits(b.floatRight), bits(m.box.floatRight));
                EXPECT_EQ(bits(b.floatTop), bits(m.box.floatTop));
                EXPECT_EQ(bits(b.floatBottom), bits(m.box.floatBottom));
                EXPECT_EQ(bits(b.floatBack), bits(m.box.floatBack));
                EXPECT_EQ(bits(b.floatFront), bits(m.box.floatFront));
            }
        }
    }
}

// A move of the whole object carries its boxes; a box left behind by points
// moved without it, a partial move and a parent are measured again.
TEST_F(BoundsTest, AWholeMoveCarriesTheBoxesThatHold)
{
    settings->viewOrientation = 2;
    gCosYAngle = std::cos(20.0f * gPiDiv180);
    gSinYAngle = std::sin(20.0f * gPiDiv180);
    settings->zoom = 2.0f;
    TransformRecord move;
    move.offset = {12.5f, 0.0f, -40.25f};

    Objex* curve = Shape(kClosedPolygonObj,
                         {{{0, 0, 0}, {0, 0, 30}, {}, 0, 1}, {{10, 0, 0}, {}, {}, 0, 1},
                          {{10, 0, 10}, {}, {0, 0, -30}, 0, 1}},
                         true);
    RecomputeObjectBounds(curve);
    ASSERT_TRUE(StoredBoundsHold(curve));
    TranslateObjectPoints(curve, &move, false);
    ExpectBoxes(curve, Measured(curve), 1e-4f);

    Objex* stale = Shape(kLineObj, {{{0, 0, 0}, {}, {}, 0, 1}, {{10, 0, 0}, {}, {}, 0, 1}});
    RecomputeObjectBounds(stale);
    stale->firstPoint->next->position.x = 50.0f;
    EXPECT_FALSE(StoredBoundsHold(stale));
    TranslateObjectPoints(stale, &move, false);
    ExpectBoxes(stale, Measured(stale), 0.0f);

    Objex* partly = Shape(kLineObj, {{{0, 0, 0}, {}, {}, 0, 1}, {{10, 0, 0}, {}, {}, 0, 0}});
    RecomputeObjectBounds(partly);
    TranslateObjectPoints(partly, &move, false);
    ExpectBoxes(partly, Measured(partly), 0.0f);
    EXPECT_FLOAT_EQ(partly->bounds3D.floatRight, 12.5f);

    Objex* parent = Shape(kGroupObj, {{{0, 0, 0}, {}, {}, 0, 1}});
    Objex* child = Loose(kLineObj, {{{5, 0, 5}}});
    AppendChildToObject(child, parent);
    RecomputeObjectBounds(parent);
    EXPECT_FALSE(StoredBoundsHold(parent));
}

// The measure of two-ring solids whose back ring is the front ring at one
// depth gives, bit for bit, what the two walks measure: signed zeros, huge,
// tiny and non-finite coordinates, rings of one to 64 points, top, turned and
// zoomed views. Solids it cannot take (a back point one step off, two depths,
// a curve, a ring short, larger rings, perspective) are left to the walk.
TEST_F(BoundsTest, ExtrudedRingsAreMeasuredAsTheWalksDoBitForBit)
{
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> hexagon{{0, 0, 4}, {10, 0, 4}, {20, -5, 4}, {20, -15, 4}, {10, -20, 4}, {0, -20, 4}};
    std::vector<Vector3> many;
    for (int i = 0; i < 65; ++i)
        many.push_back({std::cos(i * 0.1f) * 40.0f, std::sin(i * 0.1f) * 25.0f, 3.0f});
    struct Case {
        const char* name;
        std::vector<Vector3> front;
        float depth;
        bool closed;
        std::function<void(Objex*)> change;  // applied after the rings are made
        bool taken;
        size_t backLeftOut = 0;
    };
    const auto noChange = [](Objex*) {};
    const auto backPoint = [](Objex* solid, int index) {
        Poinz* point = solid->firstPoint;
        for (int i = 0; i < solid->pointCount / 2 + index; ++i)
            point = point->next;
        return point;
    };
    const std::vector<Case> cases{
        {"casing", hexagon, -4.0f, true, noChange, true},
        {"open", hexagon, -4.0f, false, noChange, true},
        {"signed zeros", {{-0.0f, -0.0f, 0.0f}, {0.0f, -0.0f, -0.0f}, {-0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.0f}},
         -0.0f, true, noChange, true},
        {"zero depth after minus zero", {{0.0f, -0.0f, -0.0f}, {-0.0f, 0.0f, -0.0f}}, 0.0f, true, noChange, true},
        {"huge and tiny", {{1e30f, -1e30f, 3}, {-1e-30f, 1e-40f, 3}, {3e38f, -3e38f, 3}, {-1e-45f, 1e-45f, 3}},
         -3e38f, true, noChange, true},
        {"infinities", {{inf, 0, 1}, {-inf, 5, 1}, {2, -inf, 1}}, inf, true, noChange, true},
        {"NaN first", {{nan, 1, 2}, {3, nan, 2}, {4, 5, 2}}, -2.0f, true, noChange, true},
        {"NaN later and as depth", {{1, 1, 2}, {nan, 7, 2}, {-4, 5, nan}}, nan, true, noChange, true},
        {"one point", {{5, 6, 7}}, -7.0f, false, noChange, true},
        {"64 points", {many.begin(), many.begin() + 64}, -3.0f, true, noChange, true},
        {"65 points", many, -3.0f, true, noChange, false},
        {"back x one step off", hexagon, -4.0f, true,
         [&](Objex* s) { backPoint(s, 2)->position.x = std::nextafter(20.0f, 30.0f); }, false},
        {"back y minus zero", {{1, 0.0f, 2}, {3, 4, 2}}, -2.0f, true,
         [&](Objex* s) { backPoint(s, 0)->position.y = -0.0f; }, false},
        {"two depths", hexagon, -4.0f, true, [&](Objex* s) { backPoint(s, 4)->position.z = -4.5f; }, false},
        {"front curve", hexagon, -4.0f, true, [](Objex* s) { s->firstPoint->next->outTangent = {0, 3, 0}; },
         false},
        {"back curve", hexagon, -4.0f, true, [&](Objex* s) { backPoint(s, 5)->inTangent = {2, 0, 0}; }, false},
        {"back ring short", hexagon, -4.0f, true, noChange, false, 1},
        {"one ring", hexagon, -4.0f, true, [](Objex* s) { s->ringCount = 1; }, false},
    };
    for (const int view : {0, 1, 2, 3}) {
        UseTableView(view);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", view " << view);
            Objex* solid = Shape(kOpeningPiece18Obj, {}, c.closed, 2);
            for (const Vector3& p : c.front)
                AppendPointToObject(NewPoint({p}), solid);
            for (size_t i = 0; i + c.backLeftOut < c.front.size(); ++i)
                AppendPointToObject(NewPoint({{c.front[i].x, c.front[i].y, c.depth}}), solid);
            // A ring short still counts two rings of its points.
            solid->pointCount = static_cast<int32_t>(2 * c.front.size() - c.backLeftOut);
            c.change(solid);
            FloatRect rect = EmptyBounds();
            Float3DRect box = EmptyBounds3D();
            const bool taken = MeasureExtrudedRings(solid, &rect, &box);
            EXPECT_EQ(taken, c.taken && view != 3);
            if (!taken) {
                EXPECT_EQ(bits(rect.floatLeft), bits(EmptyBounds().floatLeft));
                EXPECT_EQ(bits(box.floatFront), bits(EmptyBounds3D().floatFront));
            }
            RecomputeObjectBounds(solid);
            ExpectSameBoxBits(solid, Measured(solid));
            const FloatRect& r = solid->bounds;
            const Float3DRect& b = solid->bounds3D;
            if (taken) {
                EXPECT_EQ(bits(rect.floatLeft), bits(r.floatLeft));
                EXPECT_EQ(bits(rect.floatBottom), bits(r.floatBottom));
                EXPECT_EQ(bits(box.floatBack), bits(b.floatBack));
                EXPECT_EQ(bits(box.floatFront), bits(b.floatFront));
            }
        }
    }
    gPerspective = 0;
}

// Outlines of straight segments are measured in one loop; the boxes are, bit
// for bit, what the two walks measure: signed zeros, huge, tiny and
// non-finite coordinates, one point to many, open and closed, top, front,
// turned and zoomed views and perspective. Outlines with a tangent anywhere
// (also one the walk passes over, a closing curve, a NaN tangent) are left
// to the walk and give its boxes too.
TEST_F(BoundsTest, StraightOutlinesAreMeasuredAsTheWalksDoBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<PointSpec> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({{std::cos(i * 0.1f) * 40.0f, std::sin(i * 0.3f) * 5.0f, std::sin(i * 0.1f) * 25.0f}});
    struct Case {
        const char* name;
        std::vector<PointSpec> points;
        bool closed;
    };
    const std::vector<Case> cases{
        {"room", {{{0, 0, 0}}, {{400, 0, 0}}, {{400, 0, 300}}, {{0, 0, 300}}}, true},
        {"open line", {{{-5, 2, 1}}, {{7, -3, 9}}, {{1, 8, -4}}}, false},
        {"signed zeros", {{{-0.0f, -0.0f, 0.0f}}, {{0.0f, -0.0f, -0.0f}}, {{-0.0f, 0.0f, 0.0f}}}, true},
        {"a zero of the other sign, then past it", {{{-0.0f, -0.0f, 0.0f}}, {{0.0f, 0.0f, -0.0f}}, {{-5, -5, 5}}},
         false},
        {"the same the other way", {{{0.0f, 0.0f, -0.0f}}, {{-0.0f, -0.0f, 0.0f}}, {{5, 5, -5}}}, false},
        {"zero tangents of either sign",
         {{{1, 2, 3}, {-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}}, {{4, -5, 6}, {}, {-0.0f, -0.0f, -0.0f}}}, true},
        {"huge and tiny", {{{1e30f, -1e30f, 3}}, {{-1e-30f, 1e-40f, 3}}, {{3e38f, -3e38f, 3}}, {{-1e-45f, 1e-45f, 3}}},
         true},
        {"at the empty box's values", {{{32000, 32000, -32000}}, {{-32000, -32000, 32000}}, {{32000, -32000, 0}}}, false},
        {"infinities", {{{inf, 0, 1}}, {{-inf, 5, 1}}, {{2, -inf, inf}}}, true},
        {"NaN first", {{{nan, 1, 2}}, {{3, nan, 2}}, {{4, 5, nan}}}, true},
        {"NaN later", {{{1, 1, 2}}, {{nan, 7, 2}}, {{-4, nan, 5}}, {{8, 9, 10}}}, false},
        {"one point", {{{5, 6, 7}}}, false},
        {"many points", many, true},
        {"first in-tangent of an open line", {{{0, 0, 0}, {3, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}}, false},
        {"closing curve", {{{0, 0, 0}, {0, 0, 9}}, {{10, 0, 0}}, {{10, 0, 10}, {}, {4, 0, 0}}}, true},
        {"one curve", {{{0, 0, 0}}, {{10, 0, 0}, {}, {0, 0, -20}}, {{20, 0, 0}, {0, 0, 20}}}, false},
        {"NaN tangent", {{{0, 0, 0}, {}, {nan, 0, 0}}, {{10, 0, 0}}}, false},
        {"unsampled kind curve", {{{0, 3, 0}, {}, {0, 0, 30}, 2}, {{10, 0, 0}, {}, {}, 4}}, false},
    };
    for (const int view : {0, 1, 2, 3}) {
        UseTableView(view);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", view " << view);
            Objex* object = Shape(kClosedPolygonObj, {}, c.closed);
            for (const PointSpec& p : c.points)
                AppendPointToObject(NewPoint(p), object);
            RecomputeObjectBounds(object);
            ExpectSameBoxBits(object, Measured(object));
        }
    }
    gPerspective = 0;
}

namespace {
// The solid the build hook below gives a pending wall, and how often it ran.
Objex* sBuiltForPending = nullptr;
int sWallBuilds = 0;
void BuildPendingWall(Objex* wall)
{
    ++sWallBuilds;
    wall->typeData = sBuiltForPending;
}
void FixedBox(Objex*, bool, Float3DRect* box, bool)
{
    box->floatLeft = -3.0f;
    box->floatRight = 4.0f;
}
}  // namespace

// A wall is measured by its built 3D object: without one the stored boxes
// are what the two walks measure (both empty), and a wall owing its pieces
// is built once on the way, as the walks build it; a tool's own 3D measure
// is still asked.
TEST_F(BoundsTest, AWallIsMeasuredAsTheWalksMeasureWithOrWithoutItsBuiltObject)
{
    Objex* solid = Shape(kSolidObj, {{{-5, 1, 2}}, {{30, -4, 8}}, {{12, 6, -9}}});
    struct Case {
        const char* name;
        Objex* built;    // typeData before the measure
        bool pending;
        Objex* builds;   // what a pending wall's build gives
    };
    const Case cases[] = {
        {"nothing built", nullptr, false, nullptr},
        {"built", solid, false, nullptr},
        {"pending, built as nothing", nullptr, true, nullptr},
        {"pending, built as a solid", nullptr, true, solid},
    };
    ScopedHook hook(gConstructionHooks.Update3DWall, &BuildPendingWall);
    for (const int view : {0, 2}) {
        UseTableView(view);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", view " << view);
            Objex* walls[2] = {};
            for (Objex*& wall : walls) {
                wall = Shape(kWallObj, {{{100, 0, 0}}, {{130, 0, 40}}});
                wall->typeData = c.built;
                wall->piecesPending = c.pending ? 1 : 0;
            }
            sBuiltForPending = c.builds;
            sWallBuilds = 0;
            const Measured walked(walls[0]);
            EXPECT_EQ(sWallBuilds, c.pending ? 1 : 0);
            sWallBuilds = 0;
            RecomputeObjectBounds(walls[1]);
            EXPECT_EQ(sWallBuilds, c.pending ? 1 : 0);
            EXPECT_EQ(walls[1]->piecesPending, 0);
            EXPECT_EQ(walls[1]->typeData, walls[0]->typeData);
            ExpectSameBoxBits(walls[1], walked);
            for (Objex* wall : walls)
                wall->typeData = nullptr;
        }
    }
    Objex* wall = Shape(kWallObj, {{{100, 0, 0}}, {{130, 0, 40}}});
    ScopedReplacement<void(Objex*, bool, Float3DRect*, bool)> tool(GetObject3DBounds, &FixedBox);
    RecomputeObjectBounds(wall);
    EXPECT_EQ(wall->bounds3D.floatLeft, -3.0f);
    EXPECT_EQ(wall->bounds3D.floatRight, 4.0f);
    EXPECT_EQ(wall->bounds.floatLeft, kEmptyBoundsMin);
}
