// Wall faces as the scene build finishes them: holes hung under the face,
// materials, shaped tops, seams and junction strips.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/wall_faces.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<Vector3>;

// Starts inside out, so the first value read replaces both ends. A polygon without vertices leaves
// it that way, with low above high.
struct Extent {
    float low = 1e9f;
    float high = -1e9f;
};

// The member pointer picks the coordinate to measure. For y the low end is the top of the polygon,
// as y falls with height. Further polygons linked through next are not followed; callers loop over
// them.
Extent ExtentOf(const Plane* polygon, float PlaneVertex::*axis)
{
    Extent e;
    for (int32_t i = 0; i < polygon->vertexCount; ++i) {
        e.low = std::min(e.low, polygon->vertices[i].*axis);
        e.high = std::max(e.high, polygon->vertices[i].*axis);
    }
    return e;
}

// The holes under a face in link order, empty when nothing was carved. The planes still belong to
// the scene and go away when the wall is rendered again.
std::vector<PlaneObject*> Children(const PlaneObject* face)
{
    std::vector<PlaneObject*> out;
    for (PlaneObject* c = face->childPlanes; c; c = c->next)
        out.push_back(c);
    return out;
}

// Lets a test hang a wall's solid by hand, so that the order of the faces is known, and then reads
// the finished planes from the scene list. Openings and heights must be set before rendering.
class WallFacesTest : public CarvingTest {
protected:
    // A wall along x through the points, 96 high, 6 thick, with its solid:
    // the first side along z = 0, the second along z = 6, two rings.
    Objex* BuildWall(const std::vector<float>& xs, bool closed = false)
    {
        // Needs at least two values. Points are placed along x alone, so a wall that turns a
        // corner has to move its points afterwards. Each point's startHeight is the height of the
        // segment that starts there.
        Objex* wall = MakeWall({xs[0], 0, 0}, {xs[1], 0, 0});
        for (size_t i = 2; i < xs.size(); ++i)
            AppendPointToObject(CreatePointAt(xs[i], 0, 0, wall), wall);
        wall->closed = closed ? 1 : 0;
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            p->startHeight = 96.0f;
        return wall;
    }

    // Hangs a solid of two rings over the ring of plan points.
    static void HangSolid(Objex* wall, const Ring& ring, bool closed = true)
    {
        // Face i of the solid runs from ring point i to the next one, so the order of the ring
        // decides which face is a side, an end or the seam. List the first side forwards, then the
        // second side backwards.
        const RGBColor white{65535, 65535, 65535};
        Objex* solid = CreateObject(kSolidObj, closed ? 1 : 0, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, nullptr, nullptr);
        solid->subtype = kWallSolidSubtype;
        // No top or bottom surface: the scene then holds only upright faces, which the tests can
        // count.
        solid->capped = 0;
        for (float y : {0.0f, -96.0f})
            for (const Vector3& p : ring)
                AppendPointToObject(CreatePointAt(p.x, y, p.z, solid), solid);
        solid->ringCount = 2;
        // Solid and wall refer to each other: the solid names its source, and the wall holds the
        // solid in typeData, where the scene build finds it.
        solid->sourceObject = wall;
        wall->typeData = solid;
    }

    // An open straight wall from 0 to 100 with its solid.
    Objex* StraightWall()
    {
        // Gives four faces: the first side, the end at x 100, the second side and the end at x 0.
        // The two sides alone count as wall faces.
        Objex* wall = BuildWall({0.0f, 100.0f});
        HangSolid(wall, {{0, 0, 0}, {100, 0, 0}, {100, 0, 6}, {0, 0, 6}});
        return wall;
    }

    // The wall faces of the scene in build order.
    static std::vector<PlaneObject*> Faces()
    {
        // Ends, reveals and junction strips have another planeKind and are left out, so the
        // indexes used by the tests count wall sides only.
        std::vector<PlaneObject*> out;
        for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            if (p->planeKind == kWallFacePlane)
                out.push_back(p);
        return out;
    }
};

TEST_F(WallFacesTest, AWindowIsMaskedByAHoleChildAndTheFaceStaysWhole)
{
    Objex* wall = StraightWall();
    // Centred at 40, 20 wide and 30 high with its sill at 10. The hole is expected 1 wider on
    // either side and 1 deeper at the sill, but not higher: x 29 to 51 and y -9 to -40.
    MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 40.0f, 20.0f, 30.0f, 10.0f);
    RenderSingleObject(wall);

    EXPECT_EQ(shell.CountCalls("CarveWindowsAndDoors"), 0);
    const std::vector<PlaneObject*> faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    // First side: W3 at x 0, the middle 40 along; second side: measured from its own start.
    for (size_t side = 0; side < 2; ++side) {
        // On the second side the ring runs from x 100 back to 0, so the same window lies 60 along
        // from that side's start. Both holes must still end up around x 40.
        PlaneObject* face = faces[side];
        ASSERT_NE(face->firstPlane, nullptr);
        // A single polygon of four corners: the opening is not cut into the face's own outline but
        // hangs below it as a child.
        EXPECT_EQ(face->firstPlane->next, nullptr);
        EXPECT_EQ(face->firstPlane->vertexCount, 4);
        const std::vector<PlaneObject*> holes = Children(face);
        ASSERT_EQ(holes.size(), 1u) << side;
        const Plane* hole = holes[0]->firstPlane;
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(holes[0]->surfaceCode, kWallHoleCode);
        EXPECT_EQ(holes[0]->baseObject, wall);
        ASSERT_EQ(hole->vertexCount, 4);
        const Extent x = ExtentOf(hole, &PlaneVertex::x);
        const Extent y = ExtentOf(hole, &PlaneVertex::y);
        EXPECT_FLOAT_EQ(x.low, 40.0f - 11.0f) << side;
        EXPECT_FLOAT_EQ(x.high, 40.0f + 11.0f) << side;
        EXPECT_FLOAT_EQ(y.high, -(10.0f - 1.0f));
        EXPECT_FLOAT_EQ(y.low, -(10.0f + 30.0f));
        EXPECT_FLOAT_EQ((x.high - x.low) * (y.high - y.low), (20.0f + 2.0f) * (30.0f + 1.0f));
        // The hole faces the same way as the surface it masks, so its sign differs between the two
        // sides.
        EXPECT_EQ(hole->normal.z, face->firstPlane->normal.z);
    }
    // The first side shows material 2 in front, the second material 1.
    EXPECT_EQ(faces[0]->faceMaterial.textureIDSource, &wall->firstPoint->rightTextureID);
    EXPECT_EQ(faces[1]->faceMaterial.textureIDSource, &wall->firstPoint->leftTextureID);
    // On the first side the trim slot is the left one although its texture comes from the right
    // fields; the two must not be assumed to go together.
    EXPECT_EQ(faces[0]->sideTrimSlot, &wall->firstPoint->leftTrim);
    EXPECT_EQ(faces[1]->sourcePoint, wall->firstPoint);
    // The mask lives only while its side is carved.
    EXPECT_EQ(Record(wall->firstChild)->partLists[0], nullptr);
}

TEST_F(WallFacesTest, RevealsLineTheOpeningAndADoorIsOpenAtTheThreshold)
{
    Objex* wall = StraightWall();
    MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 30.0f, 10.0f, 20.0f, 30.0f);
    MakeOpening(wall, kDoorObj, kHingedDoorStyle, 70.0f, 16.0f, 40.0f);
    RenderSingleObject(wall);
    int reveals = 0;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        if (p->surfaceCode != kRevealCode)
            continue;
        ++reveals;
        const Extent z = ExtentOf(p->firstPlane, &PlaneVertex::z);
        EXPECT_FLOAT_EQ(z.high - z.low, 6.0f);  // through the wall's thickness
    }
    // The window is lined on four sides. The door has two jambs and a head but nothing at the
    // floor, which makes three.
    EXPECT_EQ(reveals, 4 + 3);
}

TEST_F(WallFacesTest, FacesOfAnOpenWallAreClassifiedAndTheEndCapIsRaised)
{
    Objex* wall = BuildWall({0.0f, 100.0f, 200.0f});
    Poinz* second = wall->firstPoint->next;
    // Makes the second segment 60 high beside the first at 96. The solid is still 96 high all
    // along, so the lower tops seen below are the work of the scene build.
    second->startHeight = 60.0f;
    HangSolid(wall, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {200, 0, 6}, {100, 0, 6}, {0, 0, 6}});
    // At 50 along, the window lies in the first segment, so the holes belong in the first and the
    // last wall face, the two sides of that segment.
    MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 50.0f, 10.0f, 20.0f);
    RenderSingleObject(wall);

    // Faces 0, 1 first side of segments 0, 1; face 2 the end cap; 3, 4 the
    // second side of segments 1, 0.
    std::vector<PlaneObject*> all;
    // Reveals are dropped here because they are neither wall faces nor strips nor ends, and would
    // get in the way of the searches below.
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        if (p->surfaceCode != kRevealCode)
            all.push_back(p);
    std::vector<const Poinz*> sources;
    for (PlaneObject* p : all)
        sources.push_back(p->sourcePoint);
    // The second side's junction strips at x 100 come after face 4... only
    // one neighbour pair, with different heights: two strips.
    std::vector<PlaneObject*> strips;
    // Strips are recognised by the red value of their colour, with the wall faces excluded. One
    // reaches 96 and the other 60, the heights of the two segments meeting at x 100.
    for (PlaneObject* p : all)
        if (p->faceColor.red == 57568 && p->planeKind != kWallFacePlane)
            strips.push_back(p);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_FLOAT_EQ(ExtentOf(strips[0]->firstPlane, &PlaneVertex::y).low, -96.0f);
    EXPECT_FLOAT_EQ(ExtentOf(strips[1]->firstPlane, &PlaneVertex::y).low, -60.0f);
    EXPECT_FLOAT_EQ(ExtentOf(strips[0]->firstPlane, &PlaneVertex::x).low, 100.0f);

    const std::vector<PlaneObject*> faces = Faces();
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0]->sourcePoint, wall->firstPoint);
    // The second side runs backwards, so the source points read first, second, second, first.
    EXPECT_EQ(faces[1]->sourcePoint, second);
    EXPECT_EQ(faces[2]->sourcePoint, second);
    EXPECT_EQ(faces[3]->sourcePoint, wall->firstPoint);
    EXPECT_EQ(Children(faces[0]).size(), 1u);
    EXPECT_EQ(Children(faces[1]).size(), 0u);
    EXPECT_EQ(Children(faces[3]).size(), 1u);
    // The end cap stands between x 200 z 0 and z 6, raised to the last segment's height.
    PlaneObject* cap = nullptr;
    // A wall face of the second segment starts at x 100 and the strips stand there too, so a
    // lowest x of 200 singles out the end.
    for (PlaneObject* p : all)
        if (p->planeKind != kWallFacePlane && ExtentOf(p->firstPlane, &PlaneVertex::x).low == 200.0f)
            cap = p;
    ASSERT_NE(cap, nullptr);
    EXPECT_FLOAT_EQ(ExtentOf(cap->firstPlane, &PlaneVertex::y).low, -60.0f);
}

TEST_F(WallFacesTest, EqualLevelNeighboursNeedNoJunctionStrip)
{
    Objex* wall = BuildWall({0.0f, 100.0f, 200.0f});
    HangSolid(wall, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {200, 0, 6}, {100, 0, 6}, {0, 0, 6}});
    RenderSingleObject(wall);
    // Both segments are 96 high, so no plane may carry the strip colour.
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        EXPECT_NE(p->faceColor.red, 57568);
}

TEST_F(WallFacesTest, AClosedWallsSeamIsRaisedToTheClosingSegment)
{
    Objex* wall = BuildWall({0.0f, 100.0f, 100.0f}, true);
    // BuildWall placed the third point on top of the second, at x 100. Moving it to z 100 makes a
    // triangle whose last segment runs back to the start.
    wall->firstPoint->next->next->position = {100.0f, 0.0f, 100.0f};
    // The last point starts the closing segment, so this height of 50 is the one the seam has to
    // take.
    LastPoint(wall)->startHeight = 50.0f;
    // Ring: first side 0..3 closing back at point 0, then the second side.
    HangSolid(wall, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 0}, {6, 0, 6}, {94, 0, 94}, {94, 0, 6},
                     {6, 0, 6}});
    // The eight ring points give faces 0 to 2 for the first side, 3 for the seam, 4 to 6 for the
    // second side and 7 back to the start. That makes six wall faces and two others.
    RenderSingleObject(wall);
    // Face 3 (the seam, from the ring's point 3 to 4) rises to the closing
    // segment's 50; the ring's own closing face over the same corner does not.
    std::vector<float> tops;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        const Extent x = ExtentOf(p->firstPlane, &PlaneVertex::x);
        // The seam and the ring's closing face cover the same x 0 to 6 in opposite directions.
        // Build order then tells them apart: 50 first, 96 second.
        if (p->planeKind != kWallFacePlane && x.low == 0.0f && x.high == 6.0f)
            tops.push_back(ExtentOf(p->firstPlane, &PlaneVertex::y).low);
    }
    EXPECT_EQ(tops, (std::vector<float>{-50.0f, -96.0f}));
    EXPECT_EQ(Faces().size(), 6u);
}

TEST_F(WallFacesTest, AWallBuiltByTheConstructionGetsItsHoleOnBothSides)
{
    Objex* wall = MakeWall({0, 0, 0}, {120, 0, 0});
    wall->firstPoint->startHeight = 96.0f;
    MakeOpening(wall, kWindowObj, kRectangularWindowStyle, 60.0f, 24.0f, 36.0f, 30.0f);
    // Here the wall's own construction makes the solid, not HangSolid. The opening is added before
    // it, and the hole must come out as with a solid made by hand: 24 + 2 = 26 wide around x 60.
    Update3DWall(wall);
    RenderSingleObject(wall);
    int holes = 0;
    for (PlaneObject* face : Faces()) {
        for (PlaneObject* hole : Children(face)) {
            ++holes;
            EXPECT_EQ(hole->surfaceCode, kWallHoleCode);
            const Extent x = ExtentOf(hole->firstPlane, &PlaneVertex::x);
            EXPECT_NEAR((x.low + x.high) / 2.0f, 60.0f, 0.01f);
            EXPECT_NEAR(x.high - x.low, 26.0f, 0.01f);
        }
    }
    EXPECT_EQ(holes, 2);
}

// ---- shaped tops ----

struct TopCase {
    // One top shape with its expected outline. The wall is 100 long, 96 high at the start and 72
    // at the end, and pitches count the rise per 12 of run.
    int32_t shape;
    float pitchA;
    float pitchB;
    int vertices;      // of the rebuilt face
    float topHeight;   // T, the highest point
};

class ShapedTopTest : public WallFacesTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(ShapedTopTest, TheTopFollowsTheShapeCode)
{
    const TopCase c = GetParam();
    Objex* wall = StraightWall();
    Poinz* p = wall->firstPoint;
    p->topStyle = c.shape;
    p->pitchA = c.pitchA;
    p->pitchB = c.pitchB;
    // Set for every case, whether or not the shape uses them. The plain shapes must ignore both
    // and stay 96 high with four corners.
    p->endHeight = 72.0f;
    p->heightD = 120.0f;
    RenderSingleObject(wall);
    const std::vector<PlaneObject*> faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    for (PlaneObject* face : faces) {
        int vertices = 0;
        float top = 0.0f;
        // A face may be a chain of polygons after triangulation, so corners are added up and the
        // top is taken over the whole chain.
        for (const Plane* t = face->firstPlane; t; t = t->next) {
            vertices += t->vertexCount;
            top = std::max(top, -ExtentOf(t, &PlaneVertex::y).low);
        }
        // Up to four corners the face stays one polygon. An outline with n corners becomes n - 2
        // triangles: the gable's 5 give 9 vertices and the 6 of a cut-off gable give 12.
        if (c.vertices <= 4)
            EXPECT_EQ(vertices, c.vertices);
        else
            EXPECT_EQ(vertices, 3 * (c.vertices - 2));  // triangulated
        EXPECT_NEAR(top, c.topHeight, 0.01f);
        // Some cases have a pitch of 0, where slopes may never meet. Whatever the shape works out
        // must still be a finite height.
        for (const Plane* t = face->firstPlane; t; t = t->next)
            for (int32_t i = 0; i < t->vertexCount; ++i)
                EXPECT_TRUE(std::isfinite(t->vertices[i].y));
    }
}

// The gable's slopes meet where 96 + a = 72 + (100 - a), so a = 38 and the top is 134. A single
// slope of 6 over 100 rises 50, giving 146. In shape 4 the slopes stop at heightD: 24 of run from
// the start and 48 from the end reach 120, leaving a level piece between them.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapedTopTest,
                         ::testing::Values(TopCase{0, 0, 0, 4, 96.0f}, TopCase{12, 6, 6, 4, 96.0f},
                                           TopCase{-1, 6, 6, 4, 96.0f},
                                           // gable: 96 at the start, 72 at the end, 12-in-12 slopes meet
                                           TopCase{1, 12, 12, 5, 134.0f},
                                           // both pitches 0: straight between the end heights
                                           TopCase{1, 0, 0, 4, 96.0f}, TopCase{2, 6, 0, 4, 146.0f},
                                           TopCase{3, 6, 0, 4, 146.0f}, TopCase{4, 12, 12, 6, 120.0f},
                                           TopCase{4, 0, 12, 5, 120.0f}, TopCase{10, 0, 0, 4, 96.0f}));

TEST_F(WallFacesTest, TheFramingViewKeepsOnlyShapedTops)
{
    // Settings are read while the planes are built, so this has to come before the render.
    settings->showFraming = 1;
    Objex* flat = StraightWall();
    RenderSingleObject(flat);
    EXPECT_TRUE(Faces().empty());

    flat->firstPoint->topStyle = 1;
    flat->firstPoint->pitchA = 12.0f;
    flat->firstPoint->pitchB = 12.0f;
    flat->firstPoint->endHeight = 96.0f;
    // Rendering again replaces the wall's planes and does not add to them, which is why the count
    // stays at two. Pointers from an earlier Faces call must not be kept across it.
    ReRenderObject(flat);
    ASSERT_EQ(Faces().size(), 2u);
    EXPECT_EQ(Faces()[0]->faceMaterial.textureID, 2202);
    EXPECT_EQ(Faces()[0]->surfaceMaterial.textureID, 2202);

    settings->framingColorOn = 1;
    ReRenderObject(flat);
    ASSERT_EQ(Faces().size(), 2u);
    // With the framing colour on, the texture gives way to a plain colour: its number is 0 and its
    // source is null, so nothing ties the face to the wall's texture any more.
    EXPECT_EQ(Faces()[0]->faceMaterial.textureID, 0);
    EXPECT_EQ(Faces()[0]->faceColor.red, 55512);
    EXPECT_EQ(Faces()[0]->faceColor.green, 58596);
    EXPECT_EQ(Faces()[0]->faceColor.blue, 61680);
    EXPECT_EQ(Faces()[0]->faceMaterial.textureIDSource, nullptr);
}

TEST_F(WallFacesTest, OrthographicOutlinesHideTheTopAndAboveTheFirstFloorTheBottom)
{
    settings->orthographic3DView = 1;
    for (const char* name : {"First Floor", "Second Floor"}) {
        // The layer's name decides which floor the wall is on, so it is changed before the wall of
        // this round is built and rendered.
        std::snprintf(doc->itsCurLayer->name, sizeof doc->itsCurLayer->name, "%s", name);
        Objex* wall = StraightWall();
        RenderSingleObject(wall);
        const Plane* face = Faces()[0]->firstPlane;
        ASSERT_EQ(face->vertexCount, 4);
        // Triangulation leaves a quad and turns 10000 into 1.
        EXPECT_EQ(face->vertices[0].hiddenEdge, 0) << name;
        EXPECT_EQ(face->vertices[1].hiddenEdge, 1) << name;
        EXPECT_EQ(face->vertices[2].hiddenEdge, 0) << name;
        EXPECT_EQ(face->vertices[3].hiddenEdge, std::string(name) == "First Floor" ? 0 : 1) << name;
        // Clears this round's planes, so that the first face found in the next round belongs to
        // the next wall.
        DeleteRendererObject(wall);
    }
}

// ---- outlines ----

struct OutlineCase {
    int16_t style;
    size_t vertices;
};

TEST(OpeningHoleOutlineTest, EachStyleHasItsVertexCount)
{
    // Holes do not repeat their closing points: the circle, 623, has 36 here while its frame has
    // 37. Styles 512 and 700 give an empty outline, which means there is no shape to cut.
    const OutlineCase cases[] = {{600, 4},  {500, 4},  {504, 21}, {601, 19}, {602, 19}, {603, 21}, {604, 21},
                                 {605, 12}, {609, 11}, {624, 11}, {611, 5},  {613, 6},  {614, 4},  {616, 3},
                                 {618, 3},  {619, 5},  {620, 4},  {622, 8},  {623, 36}, {512, 0},  {700, 0}};
    for (const OutlineCase& c : cases)
        EXPECT_EQ(OpeningHoleOutline(c.style, 24.0f, 48.0f).size(), c.vertices) << c.style;
    // An unknown style has no carver, so a caller must check for null. Style 626 has a carver of
    // its own for custom shapes.
    EXPECT_EQ(CarverForStyle(700), nullptr);
    EXPECT_EQ(CarverForStyle(626), &CarveCustomShape);
}

TEST(OpeningHoleOutlineTest, ShapesKeepTheirOwnHeights)
{
    // 618 ignores the height; 622 is exactly w tall; a low 604 gets a rise of 1.
    auto top = [](int16_t style, float w, float h) {
        // The heights of an outline count upwards from the sill, unlike the y of a plane, so the
        // top is the largest value.
        float high = -1e9f;
        for (const HolePoint& p : OpeningHoleOutline(style, w, h))
            high = std::max(high, p.h);
        return high;
    };
    // Half the width for 618, 20 / 2 = 10, whatever height is asked for.
    EXPECT_FLOAT_EQ(top(618, 20.0f, 99.0f), 10.0f);
    EXPECT_FLOAT_EQ(top(622, 20.0f, 99.0f), 20.0f);
    // The arch takes half the width plus 1, so 11, which is more than the height of 4. The
    // straight part below it is then held at 1 instead of going negative, and the top is 12.
    EXPECT_FLOAT_EQ(top(604, 20.0f, 4.0f), 1.0f + 11.0f);
    // A low arched door gets no such floor: its arch springs below the sill.
    EXPECT_LT(top(504, 40.0f, 10.0f), 21.0f);
}

TEST_F(WallFacesTest, VerticalFlipMirrorsArchesWithinTheirOwnRange)
{
    // An arch, a rectangle and a circle: the first has to change under the flip, the other two
    // must not.
    for (int16_t style : {int16_t{601}, int16_t{600}, int16_t{623}}) {
        Objex* wall = StraightWall();
        Objex* window = MakeOpening(wall, kWindowObj, style, 50.0f, 20.0f, 30.0f, 10.0f);
        RenderSingleObject(wall);
        const Plane* upright = Children(Faces()[0])[0]->firstPlane;
        // The heights are copied out because rendering again replaces the planes, after which the
        // upright polygon can no longer be read.
        std::vector<float> before;
        for (int32_t i = 0; i < upright->vertexCount; ++i)
            before.push_back(upright->vertices[i].y);
        const Extent range = ExtentOf(upright, &PlaneVertex::y);
        Record(window)->swingCode = 1;
        ReRenderObject(wall);
        const Plane* flipped = Children(Faces()[0])[0]->firstPlane;
        ASSERT_EQ(flipped->vertexCount, static_cast<int32_t>(before.size()));
        const Extent after = ExtentOf(flipped, &PlaneVertex::y);
        // The flip turns the outline within its own height and not about the window's, so the ends
        // of the range stay where they were.
        EXPECT_FLOAT_EQ(after.low, range.low) << style;
        EXPECT_FLOAT_EQ(after.high, range.high) << style;
        bool same = true;
        for (int32_t i = 0; i < flipped->vertexCount; ++i)
            same = same && std::fabs(flipped->vertices[i].y - before[static_cast<size_t>(i)]) < 1e-3f;
        // Compared corner by corner, so a mirrored rectangle would count as changed too, its upper
        // and lower corners having swapped. Equality for 600 and 623 means they are left
        // unflipped.
        EXPECT_EQ(same, style != 601) << style;
        DeleteRendererObject(wall);
    }
}

TEST(FlipPlaneTest, MirrorsAboutTheMiddleOfTheRange)
{
    PlaneVertex v[3] = {{0, -2, 0, 0, 0, 0}, {4, -10, 0, 0, 0, 0}, {8, -4, 0, 0, 0, 0}};
    Plane polygon{};
    polygon.vertices = v;
    polygon.vertexCount = 3;
    // The range is -10 to -2, so a height y becomes -12 - y: -2 goes to -10, -10 to -2 and -4 to
    // -8. The vertices are changed in place and keep their order.
    FlipPlane(&polygon, false);
    EXPECT_FLOAT_EQ(v[0].y, -10.0f);
    EXPECT_FLOAT_EQ(v[1].y, -2.0f);
    EXPECT_FLOAT_EQ(v[2].y, -8.0f);
    // With true the mirror works on x instead: over 0 to 8 a value becomes 8 - x, so 0 goes to 8
    // and the middle one stays at 4.
    FlipPlane(&polygon, true);
    EXPECT_FLOAT_EQ(v[0].x, 8.0f);
    EXPECT_FLOAT_EQ(v[1].x, 4.0f);
}

}  // namespace
