// The preview opening built from the drawing: casing solids, grill bars and
// panel slabs in the preview form, masks, centre lines and plain slabs in the
// export form, and the holes the drawn casings cut into the preview wall.

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/groups_floors.h"
#include "engine/model/parallel.h"
#include "engine/model/plane_objects.h"
#include "engine/model/terrain_elevation.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/opening_pieces.h"
#include "engine/openings3d/wall_faces.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/tools/portano/component_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_builders.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_plan.h"
#include "tools/portano/replacements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ComponentBuildersTest = ComponentTest;

// The points of one ring, copied out by value. A piece keeps its rings one after another in a
// single point list, all of equal size: with 8 points and 2 rings, ring 1 is points 4 to 7. The
// piece needs at least one ring, since the size is divided by ringCount.
std::vector<Vector3> Ring(const Objex* piece, int ring)
{
    std::vector<Vector3> all;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        all.push_back(p->position);
    const size_t perRing = all.size() / static_cast<size_t>(piece->ringCount);
    return {all.begin() + static_cast<long>(perRing * ring), all.begin() + static_cast<long>(perRing * (ring + 1))};
}

// The piece types in list order, so a single comparison checks both which pieces exist and their
// sequence.
std::vector<int16_t> Types(const std::vector<Objex*>& pieces)
{
    std::vector<int16_t> types;
    for (const Objex* p : pieces)
        types.push_back(p->type);
    return types;
}

TEST_F(ComponentBuildersTest, ACasingIsABandOfTheWholeTrimWidthOutsideTheOutlineBeforeEachFace)
{
    DrawRect(0, -40, 20, 0, kWindowCasingComponent);
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    const std::vector<Objex*> pieces = Pieces(window);
    ASSERT_EQ(pieces.size(), 1u);
    const Objex* casing = pieces[0];
    EXPECT_EQ(casing->type, kOpeningPiece18Obj);
    ASSERT_EQ(casing->ringCount, 2);
    EXPECT_EQ(casing->parent, window);
    // Trim width 3.5 makes a band 3 wide; the drawing is centred across and
    // its lowest edge (z 0) is the opening's bottom.
    const std::vector<Vector3> front = Ring(casing, 0);
    const std::vector<Vector3> back = Ring(casing, 1);
    const Range x = RangeOf(front, &Vector3::x);
    const Range y = RangeOf(front, &Vector3::y);
    // The drawing is 20 wide, so it runs from -10 to 10 once centred, and 3 more on each side
    // gives -13 to 13. Plan z becomes the height y, with up negative: -40 to 0 widens to -43 to 3.
    EXPECT_NEAR(x.low, -13.0f, 1e-4f);
    EXPECT_NEAR(x.high, 13.0f, 1e-4f);
    EXPECT_NEAR(y.low, -43.0f, 1e-4f);
    EXPECT_NEAR(y.high, 3.0f, 1e-4f);
    // Half the wall's thickness of 6, plus 2.1, is 5.1. The front ring stands that far before the
    // middle of the wall and the back ring as far behind it.
    const float depth = 6.0f / 2.0f + 2.1f;
    for (const Vector3& p : front)
        EXPECT_FLOAT_EQ(p.z, depth);
    ASSERT_EQ(back.size(), front.size());
    // The back ring repeats the front one point for point in the same order, so equal indexes face
    // each other.
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_FLOAT_EQ(back[i].z, -depth);
        EXPECT_FLOAT_EQ(back[i].x, front[i].x);
        EXPECT_FLOAT_EQ(back[i].y, front[i].y);
    }
    // The opening's material on every point.
    EXPECT_EQ(casing->firstPoint->leftTextureID, window->textureID);
    EXPECT_EQ(casing->firstPoint->rightColor.red, window->penColor.red);
    // The opening's elevation would shift every height, so the values of y above hold for an
    // elevation of 0.
    EXPECT_EQ(Record(window)->elevation, 0.0f);
}

TEST_F(ComponentBuildersTest, TheLowestDrawnPointLandsOnTheOpeningsBottom)
{
    // A panel keeps its points: z 10 is the lowest edge, z -50 lies 60 above it.
    Draw({{0, 0, 10}, {10, 0, 10}, {10, 0, -50}, {0, 0, -50}}, true, kPanelComponent, -1.0f, 2.0f);
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    const std::vector<Objex*> pieces = Pieces(window);
    ASSERT_EQ(pieces.size(), 1u);
    const std::vector<Vector3> front = Ring(pieces[0], 0);
    ASSERT_EQ(front.size(), 4u);
    // The height is z less the lowest edge: 10 - 10 = 0 and -50 - 10 = -60. Across, the middle of
    // 0 to 10 is taken off, so x 0 becomes -5. The thickness of 2 is split evenly, 1 before and 1
    // behind.
    EXPECT_FLOAT_EQ(front[0].y, 0.0f);
    EXPECT_FLOAT_EQ(front[2].y, -60.0f);
    EXPECT_FLOAT_EQ(front[0].x, -5.0f);
    EXPECT_FLOAT_EQ(front[0].z, 1.0f);
    EXPECT_FLOAT_EQ(Ring(pieces[0], 1)[0].z, -1.0f);
}

TEST_F(ComponentBuildersTest, PanelsAreShadedByThicknessAndEqualOnesStoreNoNaN)
{
    struct Case {
        std::vector<float> thicknesses;
        std::vector<float> shades;
    };
    // The thinnest panel gets 0.9 and the thickest 1.0, with the rest spread between: thickness 2
    // lies halfway from 1 to 3 and gets 0.95. When all are equal the spread is zero, and dividing
    // by it would give NaN, so these cases expect 0.9.
    const Case cases[] = {
        {{1.0f}, {0.9f}},
        {{2.0f, 2.0f}, {0.9f, 0.9f}},
        {{1.0f, 3.0f, 2.0f}, {0.9f, 1.0f, 0.95f}},
    };
    for (const Case& c : cases) {
        // Takes the first object again each time, because DeleteObj frees the one just visited and
        // its next link with it.
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = doc->itsCurLayer->firstObject)
            DeleteObj(o);
        float x = 0.0f;
        for (float t : c.thicknesses) {
            // Panels 5 wide start 10 apart, so they don't overlap, and they are drawn in the order
            // in which the shades are listed.
            DrawRect(x, -10, x + 5, 0, kPanelComponent, t);
            x += 10.0f;
        }
        ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
        const std::vector<Objex*> pieces = Pieces(window);
        ASSERT_EQ(pieces.size(), c.shades.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->type, kOpeningPiece128Obj);
            EXPECT_EQ(pieces[i]->subtype, kOpeningPiece128Obj);
            EXPECT_TRUE(std::isfinite(pieces[i]->param5));
            EXPECT_NEAR(pieces[i]->param5, c.shades[i], 1e-6f) << i;
        }
    }
}

TEST_F(ComponentBuildersTest, AGrillBarIsCentredOnTheLineAsWideAsItsPen)
{
    // A bar is a flat outline around the line: a pen of 2 gives x from -1 to 1, in a single ring
    // at z 0, in the middle of the wall.
    Draw({{0, 0, -30}, {0, 0, 0}}, false, kGrillComponent, 2.0f);
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    const std::vector<Objex*> pieces = Pieces(window);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->type, kOpeningPiece19Obj);
    EXPECT_EQ(pieces[0]->ringCount, 1);
    const std::vector<Vector3> points = Points(pieces[0]);
    const Range x = RangeOf(points, &Vector3::x);
    EXPECT_NEAR(x.high - x.low, 2.0f, 1e-4f);
    EXPECT_NEAR(x.high + x.low, 0.0f, 1e-4f);
    for (const Vector3& p : points)
        EXPECT_EQ(p.z, 0.0f);
}

TEST_F(ComponentBuildersTest, TheExportFormHoldsMasksCentreLinesAndPlainPanelsButNoCasingSolid)
{
    DrawRect(0, -40, 20, 0, kDoorCasingComponent);
    Objex* grill = Draw({{10, 0, -40}, {10, 0, 0}}, false, kGrillComponent, 2.0f);
    DrawRect(2, -30, 18, -2, kPanelComponent, 1.5f);
    // The flag is read at each build, not when the slots are installed. That is why clearing it
    // further down is enough to get the preview form from the same slots.
    gExportingWindow = 1;
    InstallPortanoReplacements();
    ASSERT_EQ(BuildAttachmentFrame(window), 1);
    const std::vector<Objex*> pieces = Pieces(window);
    // One piece for each outline, in drawing order. The casing is here a flat shape of type 61
    // with four points instead of the two-ring band.
    EXPECT_EQ(Types(pieces), (std::vector<int16_t>{61, kOpeningPiece19Obj, kOpeningPiece128Obj}));
    // The centre line keeps the line and its pen width; the panel its thickness.
    EXPECT_EQ(Points(pieces[1]).size(), 2u);
    EXPECT_FLOAT_EQ(pieces[1]->penWidth, grill->penWidth);
    // The export form keeps the real thickness in param5, where the preview form stores a shade
    // between 0.9 and 1.0.
    EXPECT_FLOAT_EQ(pieces[2]->param5, 1.5f);
    EXPECT_EQ(Points(pieces[0]).size(), 4u);

    // Cleared, the same slots build the preview again.
    gExportingWindow = 0;
    ASSERT_EQ(BuildAttachmentFrame(window), 1);
    EXPECT_EQ(Types(Pieces(window)), (std::vector<int16_t>{kOpeningPiece18Obj, kOpeningPiece19Obj, kOpeningPiece128Obj}));
    // The slots are global, so they have to be put back, or the builds of later tests would go
    // through the tool's functions.
    RestoreComponentToolSlots();
    EXPECT_EQ(BuildCustomWindowFrame.Current(), &HostBuildCustomWindowFrame);
}

TEST_F(ComponentBuildersTest, OnlyComponentOutlinesAreBuilt)
{
    // A wall's fourth parameter is its footing width, not a component kind.
    Objex* other = MakeWall({0, 0, 0}, {10, 0, 0});
    // A component outline keeps its kind in param4, so this wall carries a number that could pass
    // for one. The object's type has to be checked as well.
    other->param4 = 1.0f;
    Objex* oddKind = DrawRect(0, -10, 10, 0, 7);
    (void)oddKind;
    // Finding nothing to build is still a success: the result is 1 and the list of pieces is
    // empty.
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    EXPECT_TRUE(Pieces(window).empty());
    ASSERT_EQ(BuildCustomWindowFrameForExport(window), 1);
    EXPECT_TRUE(Pieces(window).empty());
}

TEST_F(ComponentBuildersTest, AMissingOpeningPartBuildsNothing)
{
    DrawRect(0, -40, 20, 0, kWindowCasingComponent);
    // No opening, or an opening without a wall, gives 0. An opening that lacks a point gives 1 and
    // no pieces, so a caller can't tell from the result alone that a casing was made.
    EXPECT_EQ(BuildCustomWindowFrameForPreview(nullptr), 0);
    Objex* parent = window->parent;
    window->parent = nullptr;
    EXPECT_EQ(BuildCustomWindowFrameForPreview(window), 0);
    window->parent = parent;
    // Without its two points the preview opening gets no casing.
    Poinz* second = window->firstPoint->next;
    // The point is taken off but not freed, so the same point can be appended again at the end and
    // the opening is whole for the teardown.
    UnlinkPoint(window, second);
    EXPECT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    EXPECT_TRUE(Pieces(window).empty());
    AppendPointToObject(second, window);
}

// Walks the global list of planes and keeps the wall faces. It is of use after a render, which is
// what adds them.
std::vector<PlaneObject*> WallFaces()
{
    std::vector<PlaneObject*> out;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        if (p->planeKind == kWallFacePlane)
            out.push_back(p);
    return out;
}

TEST_F(ComponentBuildersTest, TheToolCutsOneHolePerDrawnCasingAndAddsNoTrim)
{
    DrawRect(0, -40, 20, 0, kWindowCasingComponent);
    DrawRect(30, -40, 40, -10, kDoorCasingComponent);
    Draw({{10, 0, -40}, {10, 0, 0}}, false, kGrillComponent, 2.0f);
    // The wall is 96 high, matching the solid's upper ring at y -96.
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        p->startHeight = 96.0f;
    // The wall's solid, its first side along z -3.
    Objex* solid = CreateObject(kSolidObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    solid->subtype = kWallSolidSubtype;
    // Two rings of four points, first the floor at y 0 and then the top at -96. The wall runs from
    // x -60 to 60 and is 6 thick, so its long sides lie at z -3 and 3.
    for (float y : {0.0f, -96.0f})
        for (const Vector3& p : {Vector3{-60, 0, -3}, Vector3{60, 0, -3}, Vector3{60, 0, 3}, Vector3{-60, 0, 3}})
            AppendPointToObject(CreatePointAt(p.x, y, p.z, solid), solid);
    solid->ringCount = 2;
    // Wall and solid point at each other: the solid names its source, and the wall holds the solid
    // in typeData.
    solid->sourceObject = wall;
    wall->typeData = solid;
    InstallPortanoReplacements();
    BuildAttachmentFrame(window);
    RenderSingleObject(wall);
    const std::vector<PlaneObject*> faces = WallFaces();
    ASSERT_FALSE(faces.empty());
    // Offset across is 20 (x 0 to 40), the lowest edge z 0.
    int carved = 0;
    for (PlaneObject* face : faces) {
        std::vector<PlaneObject*> holes;
        for (PlaneObject* c = face->childPlanes; c; c = c->next)
            holes.push_back(c);
        // Ends, top and bottom of the wall may have faces too, but just the two long sides are
        // expected to carry holes, which the count of carved faces checks at the end.
        if (holes.empty())
            continue;
        ++carved;
        // Two casings were drawn, and the grill bar cuts nothing.
        ASSERT_EQ(holes.size(), 2u);
        for (PlaneObject* hole : holes) {
            EXPECT_EQ(hole->surfaceCode, kWallHoleCode);
            ASSERT_NE(hole->firstPlane, nullptr);
            ASSERT_EQ(hole->firstPlane->vertexCount, 4);
            // The hole's outline lies 1 beyond the side it cuts, at 4 instead of 3. The sign
            // depends on which side the face is, so the absolute value is compared.
            const float z = hole->firstPlane->vertices[0].z;
            EXPECT_EQ(std::fabs(z), 4.0f);
        }
        const PlaneVertex* first = holes[0]->firstPlane->vertices;
        // The first casing starts at x 0, less the offset of 20, and its top is at z -40. The
        // second starts at 30 and so at 10 after the shift.
        EXPECT_FLOAT_EQ(first[0].x, -20.0f);
        EXPECT_FLOAT_EQ(first[0].y, -40.0f);
        EXPECT_FLOAT_EQ(holes[1]->firstPlane->vertices[0].x, 10.0f);
    }
    EXPECT_EQ(carved, 2);
    RestoreComponentToolSlots();
}

}  // namespace

namespace {

TEST_F(ComponentBuildersTest, CasingPiecesStayWhereBuiltWhileTheWallFaceRises)
{
    // Sends a plane with a single vertex at y -5 and a base elevation of 10 through
    // ElevatePlaneObject and returns the new height. Up is negative, so a raised plane gives -5 -
    // 10 = -15 and one left alone gives -5.
    const auto lifted = [&](int16_t surfaceCode) {
        PlaneObject* plane = CreatePlaneObject();
        // The vertex goes to the plane through AppendPlane and the test doesn't free it itself.
        // Its height is read before the plane is deleted.
        auto* vertex = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex)));
        *vertex = {0.0f, -5.0f, 0.0f, 0, 0.0f, 0.0f};
        AppendPlane(vertex, 1, 0.0f, 0.0f, 1.0f, plane);
        plane->surfaceCode = surfaceCode;
        plane->baseElevation = 10.0f;
        ElevatePlaneObject(plane, window);
        const float y = plane->firstPlane->vertices[0].y;
        DeletePlaneObject(plane);
        return y;
    };
    constexpr int16_t kWallFace = 3;
    EXPECT_FLOAT_EQ(lifted(kOpeningPiece18Obj), -15.0f);  // the host raises it
    PlaneObjectLift.Install(&ComponentToolPlaneObjectLift);
    for (int16_t code : std::initializer_list<int16_t>{kOpeningPiece18Obj, kOpeningPiece19Obj, kWallHoleCode,
                                                       kOpeningPiece128Obj, kCustomAttachmentPieceObj})
        EXPECT_FLOAT_EQ(lifted(code), -5.0f) << code;
    // A surface code outside the list above still gets the host's lift, so the replacement must
    // pass such planes on and not hold everything down.
    EXPECT_FLOAT_EQ(lifted(kWallFace), -15.0f);
}

}  // namespace

namespace {

// Copies the positions out, so that they can be compared after a later build has changed or freed
// the pieces.
std::vector<std::vector<Vector3>> Shapes(const std::vector<Objex*>& pieces)
{
    std::vector<std::vector<Vector3>> shapes;
    for (const Objex* piece : pieces) {
        std::vector<Vector3> points;
        for (const Poinz* p = piece->firstPoint; p; p = p->next)
            points.push_back(p->position);
        shapes.push_back(points);
    }
    return shapes;
}

// Sizes are asserted before the points are indexed. A failed assert leaves this helper but not the
// test that called it.
void ExpectSameShapes(const std::vector<std::vector<Vector3>>& a, const std::vector<std::vector<Vector3>>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size()) << i;
        for (size_t j = 0; j < a[i].size(); ++j) {
            EXPECT_FLOAT_EQ(a[i][j].x, b[i][j].x) << i << "/" << j;
            EXPECT_FLOAT_EQ(a[i][j].y, b[i][j].y) << i << "/" << j;
            EXPECT_FLOAT_EQ(a[i][j].z, b[i][j].z) << i << "/" << j;
        }
    }
}

TEST_F(ComponentBuildersTest, ARebuildMakesAgainOnlyWhatChangedAndEndsAsABuildFromScratch)
{
    DrawRect(-20, -60, 20, 0, kDoorCasingComponent);
    Objex* grill = Draw({{0, 0, -50}, {0, 0, -10}}, false, kGrillComponent, 2.0f);
    Objex* panel = DrawRect(-10, -40, 10, -20, kPanelComponent, 1.0f);
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    const std::vector<Objex*> first = Pieces(window);
    ASSERT_EQ(first.size(), 3u);

    // Nothing changed: the same pieces, in the same order.
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    // Pointers are compared here, so the pieces must be the very same objects and not equal
    // copies.
    EXPECT_EQ(Pieces(window), first);

    // The grill moves inside the drawing's box: only its bar is made again.
    for (Poinz* p = grill->firstPoint; p; p = p->next)
        p->position.x += 2.0f;
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    const std::vector<Objex*> moved = Pieces(window);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0], first[0]);
    EXPECT_NE(moved[1], first[1]);
    EXPECT_EQ(moved[2], first[2]);
    const auto kept = Shapes(Pieces(window));
    // Drops what the builder remembers of its last pieces, so the next build reuses none of them
    // and gives the result of a full build to compare with.
    ForgetPreviewPieces();
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    ExpectSameShapes(kept, Shapes(Pieces(window)));

    // A changed panel thickness, a piece changed by someone else, and a
    // piece list freed by the export build: each is built again.
    const std::vector<Objex*> before = Pieces(window);
    // A lone panel keeps the shade 0.9 at any thickness, but its front and back move from 0.5 to 1
    // off the middle, so the old piece no longer fits.
    panel->param5 = 2.0f;
    // Here the finished piece is altered while its outline stays the same. Comparing outlines
    // alone would miss this, so the builder must also notice that the piece is not as it left it.
    before[0]->firstPoint->position.x += 5.0f;
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    const std::vector<Objex*> after = Pieces(window);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_NE(after[2], before[2]);
    const auto rebuilt = Shapes(Pieces(window));
    // The export build replaces the opening's pieces. The preview build after it must not hand out
    // pieces it remembers from before, as they are gone.
    ASSERT_EQ(BuildCustomWindowFrameForExport(window), 1);
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    ExpectSameShapes(rebuilt, Shapes(Pieces(window)));
    EXPECT_EQ(Types(Pieces(window)), (std::vector<int16_t>{kOpeningPiece18Obj, kOpeningPiece19Obj, kOpeningPiece128Obj}));
}

// Any one input of a piece changed by the least step of its bits (the next
// float, a zero's sign, one more in a whole number) has the piece made again;
// the other pieces and an unchanged rebuild keep theirs.
TEST_F(ComponentBuildersTest, AnyInputChangedByItsLeastStepHasThePieceMadeAgain)
{
    Objex* casing = Draw({{0, 0, 0}, {10, 0, 0}, {20, 0, -5}, {20, 0, -15}, {10, 0, -20}, {0, 0, -20}}, true,
                         kWindowCasingComponent);
    Objex* grill = Draw({{0, 0, -50}, {0, 0, -10}}, false, kGrillComponent, 2.0f);
    Objex* panel = DrawRect(-10, -40, 10, -20, kPanelComponent, 1.0f);
    const std::vector<Objex*> outlines{casing, grill, panel};
    // Object IDs tell whether a piece was made again. Addresses would not do, because a new piece
    // can land in the memory of an old one.
    const auto ids = [&] {
        std::vector<uint32_t> all;
        for (const Objex* piece : Pieces(window))
            all.push_back(piece->objectID);
        return all;
    };
    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
    std::vector<uint32_t> last = ids();
    ASSERT_EQ(last.size(), 3u);
    // Builds once and expects a new ID for the given piece and the old IDs for the others. The IDs
    // seen become the base for the next step, so the calls form a chain and each one is compared
    // with the build just before it.
    const auto expectOnlyMadeAgain = [&](size_t which, const std::string& what) {
        ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
        const std::vector<uint32_t> now = ids();
        ASSERT_EQ(now.size(), 3u) << what;
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i] != last[i], i == which) << what << " piece " << i;
        last = now;
    };
    // A zero with its sign flipped still equals zero under ==, so just a comparison of the bits
    // can see that step. The other step moves to the next larger float; from 0 that is the
    // smallest one there is.
    const auto nudged = [](float& value, bool sign) {
        value = sign ? -value : std::nextafter(value, 1e30f);
    };
    for (size_t which = 0; which < outlines.size(); ++which) {
        int index = 0;
        for (Poinz* p = outlines[which]->firstPoint; p; p = p->next, ++index) {
            float* values[] = {&p->position.x, &p->position.y, &p->position.z, &p->inTangent.x, &p->inTangent.y,
                               &p->inTangent.z, &p->outTangent.x, &p->outTangent.y, &p->outTangent.z};
            for (size_t v = 0; v < std::size(values); ++v) {
                for (const bool sign : {false, true}) {
                    // The sign step is for zeros alone: flipping any other value would be a large
                    // move, not the least one.
                    if (sign && *values[v] != 0.0f)
                        continue;
                    const std::string what = "outline " + std::to_string(which) + " point " +
                                             std::to_string(index) + " value " + std::to_string(v) +
                                             (sign ? " sign" : " step");
                    const float was = *values[v];
                    nudged(*values[v], sign);
                    expectOnlyMadeAgain(which, what);
                    *values[v] = was;
                    // Putting the old value back is a change as well, measured against the last
                    // build, so the piece is made once more.
                    expectOnlyMadeAgain(which, what + " back");
                    // A third build without any change must keep all three IDs, which shows that
                    // the piece isn't simply made again every time.
                    ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
                    EXPECT_EQ(ids(), last) << what << " unchanged";
                }
            }
            ++p->kind;
            expectOnlyMadeAgain(which, "kind of point " + std::to_string(index));
            --p->kind;
            expectOnlyMadeAgain(which, "kind of point " + std::to_string(index) + " back");
        }
    }
    // The same step and step back for a single number outside the points. The index follows the
    // drawing order: 0 casing, 1 grill, 2 panel.
    const auto stepped = [&](size_t which, float& value, const char* what) {
        const float was = value;
        value = std::nextafter(value, 1e30f);
        expectOnlyMadeAgain(which, what);
        value = was;
        expectOnlyMadeAgain(which, std::string(what) + " back");
    };
    stepped(2, panel->param5, "panel thickness");
    stepped(1, grill->penWidth, "grill width");
    // This one is not set back, since no further step follows it.
    ++casing->optionFlags;
    expectOnlyMadeAgain(0, "casing justification");
}

}  // namespace

namespace {

// The casing made the plain way: a flattened, turned copy of the outline,
// MakeParallel's band outside it, moved into the opening's frame, a back ring
// of plain points, the opening's material and the piece's geometry.
Objex* PlainCasing(Objex* outline, Objex* window)
{
    const DocState* settings = CurrentDocState();
    const AttachmentRecord* record = static_cast<AttachmentRecord*>(window->typeData);
    Objex* copy = DuplicateObject(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    // Cuts the copy loose from any neighbours, so that it stands alone and the calls below can't
    // reach the outlines in the layer.
    copy->prev = copy->next = nullptr;
    // The band is made from straight segments, so curves have to be flattened before MakeParallel.
    // The direction is settled first as well, because the side on which the band falls depends on
    // the way round the points run.
    ConvertObjectCurvesToPolygons(copy);
    Verify2DObjectDirection(copy, true);
    const int32_t justification = copy->optionFlags;
    // MakeParallel must see the value 2 here, whatever the outline holds. The outline's own value
    // is put on the finished band afterwards.
    copy->optionFlags = 2;
    // The fraction is cut off: 3.5 gives 3, 12.7 gives 12 and 0.5 gives 0.
    Objex* band = MakeParallel(copy, std::trunc(record->trimWidth), false);
    band->optionFlags = justification;
    const WindowOffset offset = GetWindowOffset();
    // The wall's floor depth, the drawing's lowest edge and the opening's elevation are added up
    // and taken off plan z, which makes the height measured in the opening.
    const float lift = WallFloorDepthInPlan(window->parent, settings) + offset.lowest + record->elevation;
    const float depth = WallThicknessInPlan(window->parent, settings) / 2.0f + 2.1f;
    // The front points are gathered before anything is appended. Walking the band's own list while
    // adding to it would reach the new points and never end.
    std::vector<Poinz*> front;
    for (Poinz* p = band->firstPoint; p; p = p->next) {
        p->position = {p->position.x - offset.across, p->position.z - lift, depth};
        // Tangents just change axes along with the point. Neither the offset nor the lift is taken
        // off them, as both move places and not directions.
        p->inTangent = {p->inTangent.x, p->inTangent.z, 0.0f};
        p->outTangent = {p->outTangent.x, p->outTangent.z, 0.0f};
        front.push_back(p);
    }
    // Each back point copies the kind, x and y of its front point and lies at -depth. The tangents
    // are left at zero.
    for (const Poinz* f : front)
        AppendPointToObject(CreatePoint(f->kind, 0, 0, 0, 0, 0, f->position.x, f->position.y, -depth, 0, 0, 0, 0, 0,
                                        0, band),
                            band);
    band->type = kOpeningPiece18Obj;
    band->ringCount = 2;
    band->prev = band->next = nullptr;
    band->parent = window;
    band->layer = window->layer;
    band->sourceObject = nullptr;
    ApplyStandardFinish(band, window);
    FinishPieceGeometry(band);
    return band;
}

// Exact comparison without a tolerance, so the two ways of building must give the same floats and
// not merely close ones.
bool SameRect(const FloatRect& a, const FloatRect& b)
{
    return a.floatLeft == b.floatLeft && a.floatTop == b.floatTop && a.floatRight == b.floatRight &&
           a.floatBottom == b.floatBottom;
}

bool SameBox(const Float3DRect& a, const Float3DRect& b)
{
    return a.floatLeft == b.floatLeft && a.floatTop == b.floatTop && a.floatRight == b.floatRight &&
           a.floatBottom == b.floatBottom && a.floatFront == b.floatFront && a.floatBack == b.floatBack;
}

// One casing outline with the trim and justification to build it with. The kind goes into param4
// as a float and the justification into optionFlags.
struct CasingCase {
    const char* name;
    std::vector<Vector3> points;
    bool closed;
    int32_t kind;
    float trimWidth;
    int32_t justification;
    bool curved;  // the first segment bends
};

TEST_F(ComponentBuildersTest, ACasingIsTheBandThePlainEngineCallsMake)
{
    const std::vector<Vector3> sixCorners{{0, 0, 0}, {10, 0, 0}, {20, 0, -5}, {20, 0, -15}, {10, 0, -20}, {0, 0, -20}};
    const std::vector<Vector3> square{{0, 0, 0}, {30, 0, 0}, {30, 0, -30}, {0, 0, -30}};
    // The same square with its points running the opposite way round, so the band would fall on
    // the wrong side if the direction were not settled first.
    const std::vector<Vector3> reversed{{0, 0, -30}, {30, 0, -30}, {30, 0, 0}, {0, 0, 0}};
    // The trims cut down to 3, 12, 4 and 0. The last makes a band of no width, which must still
    // match the plain calls.
    const CasingCase cases[] = {
        {"six corners", sixCorners, true, kWindowCasingComponent, 3.5f, 0, false},
        {"square", square, true, kWindowCasingComponent, 3.5f, 0, false},
        {"square the other way round", reversed, true, kDoorCasingComponent, 12.7f, 1, false},
        {"open line", {{0, 0, 0}, {15, 0, -5}, {30, 0, 0}}, false, kDoorCasingComponent, 4.0f, 2, false},
        {"two points", {{-10, 0, -40}, {25, 0, -40}}, false, kWindowCasingComponent, 3.5f, 0, false},
        {"trim under one unit", square, true, kWindowCasingComponent, 0.5f, 0, false},
        {"curved first edge", square, true, kWindowCasingComponent, 3.5f, 0, true},
    };
    DocState* settings = CurrentDocState();
    for (const CasingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record(window)->trimWidth = c.trimWidth;
        Objex* outline = CreateObject(kDetailShapeObj, c.closed ? 1 : 0, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0,
                                      FloatRect{}, nullptr, nullptr, nullptr, doc->itsCurLayer, nullptr);
        outline->subtype = c.closed ? 3 : 6;
        outline->ringCount = 1;
        outline->param4 = static_cast<float>(c.kind);
        outline->optionFlags = c.justification;
        for (const Vector3& p : c.points)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, outline), outline);
        if (c.curved) {
            // These handles bend the first edge. They are set before UpdateObjectBounds, so the
            // bounds are worked out from the finished shape.
            outline->firstPoint->outTangent = {5.0f, 0.0f, 8.0f};
            outline->firstPoint->next->inTangent = {5.0f, 0.0f, -8.0f};
        }
        AppendObjectToLayer(outline, doc->itsCurLayer);
        UpdateObjectBounds(outline);

        // Taken after the outline has used up its own numbers, and put back before the plain
        // casing is made. Both casings then draw their object and point numbers from the same
        // start, so their identifiers can be compared too.
        const uint32_t objectID = settings->nextObjectID;
        const uint32_t pointID = settings->nextPointID;
        ForgetPreviewPieces();
        ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
        const std::vector<Objex*> pieces = Pieces(window);
        ASSERT_EQ(pieces.size(), 1u);
        settings->nextObjectID = objectID;
        settings->nextPointID = pointID;
        Objex* plain = PlainCasing(outline, window);
        ExpectSameObject(plain, pieces[0], c.name);
        EXPECT_TRUE(SameRect(plain->bounds, pieces[0]->bounds));
        EXPECT_TRUE(SameBox(plain->bounds3D, pieces[0]->bounds3D));
        DeleteObj(plain);
        // Removes the outline, so the next case finds a single outline in the layer and a single
        // piece, as asserted above.
        DeleteObj(outline);
    }
}

// An outline as data, so that a case can draw the same one several times. The pen width matters
// for a grill and the thickness for a panel.
struct DrawnOutline {
    std::vector<Vector3> points;
    bool closed;
    int32_t kind;
    float penWidth = 3.0f;
    float thickness = 1.0f;
    bool curved = false;  // the first segment bends
};

// The outlines in before are built first and leave their pieces behind; those in after are then
// built on top of them.
struct RebuildCase {
    const char* name;
    std::vector<DrawnOutline> before;
    std::vector<DrawnOutline> after;
};

// A build from scratch over the last build's pieces makes each new piece in
// the points of the stale piece it replaces. Whatever those were (more points,
// fewer, other kinds, more pieces or fewer), every piece is the piece a build
// into an empty opening makes: same fields, points, identifiers and boxes.
TEST_F(ComponentBuildersTest, PiecesMadeOverStalePiecesAreThePiecesOfABuildIntoAnEmptyOpening)
{
    const std::vector<Vector3> sixCorners{{0, 0, 0}, {10, 0, 0}, {20, 0, -5}, {20, 0, -15}, {10, 0, -20}, {0, 0, -20}};
    const std::vector<Vector3> square{{0, 0, -30}, {30, 0, -30}, {30, 0, -60}, {0, 0, -60}};
    const std::vector<Vector3> bar{{-5, 0, -10}, {25, 0, -10}};
    const std::vector<Vector3> bent{{0, 0, 0}, {15, 0, -5}, {30, 0, 0}};
    const DrawnOutline casing{sixCorners, true, kWindowCasingComponent};
    const DrawnOutline doorCasing{square, true, kDoorCasingComponent};
    const DrawnOutline openCasing{bent, false, kDoorCasingComponent};
    const DrawnOutline curvedCasing{square, true, kWindowCasingComponent, 3.0f, 1.0f, true};
    const DrawnOutline panel{square, true, kPanelComponent, 3.0f, 2.0f};
    const DrawnOutline thinPanel{sixCorners, true, kPanelComponent, 3.0f, 0.5f};
    const DrawnOutline grill{bar, false, kGrillComponent, 2.0f};
    // A six-cornered outline and a square differ in their number of points, so the old pieces have
    // points to spare in some cases and too few in others. In the fewer pieces case four old ones
    // meet two new ones, and in the more pieces case one meets four.
    const RebuildCase cases[] = {
        {"the same casings again", {casing, casing, casing}, {casing, casing, casing}},
        {"casings over panels of fewer points", {panel, panel}, {casing, doorCasing}},
        {"panels over casings of more points", {casing, casing}, {thinPanel, panel}},
        {"fewer pieces than before", {casing, casing, panel, casing}, {grill, casing}},
        {"more pieces than before", {grill}, {casing, panel, grill, openCasing}},
        {"over an empty opening's build", {}, {casing}},
        {"curves flattened over stale points", {casing, grill}, {curvedCasing, casing}},
        {"nothing over pieces", {casing, panel}, {}},
    };
    DocState* settings = CurrentDocState();
    // Empties the layer and draws the given outlines in order, so a piece's index is also its
    // outline's index.
    const auto draw = [&](const std::vector<DrawnOutline>& outlines) {
        while (Objex* drawn = doc->itsCurLayer->firstObject)
            DeleteObj(drawn);
        for (const DrawnOutline& o : outlines) {
            Objex* outline = Draw(o.points, o.closed, o.kind, o.penWidth, o.thickness);
            if (o.curved) {
                outline->firstPoint->outTangent = {5.0f, 0.0f, 8.0f};
                outline->firstPoint->next->inTangent = {5.0f, 0.0f, -8.0f};
            }
        }
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        draw(c.before);
        // Forgetting here and again after the second drawing keeps the builder from matching old
        // pieces with new outlines. The pieces themselves stay in the opening's list, and they are
        // the stale ones under test.
        ForgetPreviewPieces();
        ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
        ASSERT_EQ(Pieces(window).size(), c.before.size());
        draw(c.after);
        ForgetPreviewPieces();
        // Saved after the drawing, which uses numbers of its own, so that the two builds compared
        // below start from the same ones.
        const uint32_t objectID = settings->nextObjectID;
        const uint32_t pointID = settings->nextPointID;
        ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
        const std::vector<Objex*> overStale = Pieces(window);
        // Takes the list off the opening without deleting it. The next build finds the opening
        // empty, and the pieces in overStale stay alive for the comparison.
        Record(window)->frameList = nullptr;
        ForgetPreviewPieces();
        // Without going back to the saved numbers the second build would count on from the first,
        // and every identifier would differ.
        settings->nextObjectID = objectID;
        settings->nextPointID = pointID;
        ASSERT_EQ(BuildCustomWindowFrameForPreview(window), 1);
        const std::vector<Objex*> fromEmpty = Pieces(window);
        ASSERT_EQ(overStale.size(), c.after.size());
        ASSERT_EQ(fromEmpty.size(), overStale.size());
        for (size_t i = 0; i < fromEmpty.size(); ++i) {
            ExpectSameObject(fromEmpty[i], overStale[i], std::string(c.name) + " piece " + std::to_string(i));
            EXPECT_TRUE(SameRect(fromEmpty[i]->bounds, overStale[i]->bounds));
            EXPECT_TRUE(SameBox(fromEmpty[i]->bounds3D, overStale[i]->bounds3D));
        }
        // The opening no longer holds these pieces, so the test has to delete them itself,
        // starting from the head of their list. When nothing was drawn there is no head, hence the
        // null.
        DeleteObjectList(overStale.empty() ? nullptr : overStale.front());
    }
}

}  // namespace
