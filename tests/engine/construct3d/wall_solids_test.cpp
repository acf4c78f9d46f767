// Wall solids, caps and footing outlines, in inches at scale 36 (1 inch = 2
// plan units).

#include "engine/construct3d/wall_solids.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// The top of a wall segment as the tests describe it. Heights are in inches, so the default of 96
// becomes 192 plan units; pitches are rise per 12 of run.
struct Top {
    int32_t style = 0;
    float h = 96.0f, hC = 96.0f, hD = 96.0f, pA = 12.0f, pB = 12.0f, base = 0.0f;
};

// The build puts the solid first and the caps after it, and the tests index the result on that
// basis.
std::vector<Objex*> Chain(const Objex* wall)
{
    std::vector<Objex*> pieces;
    for (Objex* p = FirstBuilt3DPiece(wall); p; p = p->next)
        pieces.push_back(p);
    return pieces;
}

// Keeps chain order, which follows the wall's segments, so caps[0] belongs to the first one.
std::vector<Objex*> Caps(const Objex* wall)
{
    std::vector<Objex*> caps;
    for (Objex* p : Chain(wall))
        if (p->type == kWallCapObj)
            caps.push_back(p);
    return caps;
}

// Walks the whole point list, so for a piece with two rings the second ring follows directly after
// the first.
std::vector<Vector3> Corners(const Objex* piece)
{
    std::vector<Vector3> corners;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        corners.push_back(p->position);
    return corners;
}

// Corners are compared in order, so the winding and the starting corner matter too. Values are
// plan units with up as negative y. The size check has to stop the helper, or the loop would read
// past a shorter list.
void ExpectCorners(const Objex* cap, const std::vector<Vector3>& expected)
{
    const std::vector<Vector3> actual = Corners(cap);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f) << "corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f) << "corner " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 0.01f) << "corner " << i;
    }
}

}  // namespace

class WallSolidsTest : public BuildTest {
protected:
    // A wall on the first floor through plan points (x, z), thickness 6.
    static Objex* Wall(const std::vector<std::pair<float, float>>& points, bool closed, const Top& top = {},
                       bool exterior = false)
    {
        Ring ring;
        for (auto [x, z] : points)
            ring.push_back({x, 0.0f, z});
        Objex* wall = OnLayer(kWallObj, {ring});
        wall->closed = closed ? 1 : 0;
        wall->capped = 0;
        // 6 inches are 12 plan units, which puts the faces 6 units to either side of the centre
        // line.
        wall->penWidth = 6.0f;
        // Distinct values let the tests recognise which of them were passed on to the pieces.
        wall->fillColor = {1, 2, 3};
        wall->penColor = {4, 5, 6};
        wall->textureScale4 = {50, 60};
        if (exterior) {
            wall->subtype = kExteriorWallSubtype;
            // These two are in inches as well: the flooring depth and the full width of the
            // footing.
            wall->param3 = 12.0f;
            wall->param4 = 24.0f;
        } else {
            wall->altColor.red = 1;
        }
        // All points get the same top, including the last one of an open wall, which starts no
        // segment.
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            SetTop(p, top);
        return wall;
    }

    // Links the short names to the point's fields; note that hC is the height at the end of the
    // segment and hD a third height that style 4 uses.
    static void SetTop(Poinz* p, const Top& top)
    {
        p->topStyle = top.style;
        p->startHeight = top.h;
        p->endHeight = top.hC;
        p->heightD = top.hD;
        p->pitchA = top.pA;
        p->pitchB = top.pB;
        p->segmentBaseElevation = top.base;
    }
};

TEST_F(WallSolidsTest, InteriorWallGetsOneFlatCapAndACoincidentSolid)
{
    Objex* wall = Wall({{0, 0}, {200, 0}}, false);
    Update3DWall(wall);

    const std::vector<Objex*> chain = Chain(wall);
    // One solid and one cap, since the wall has a single segment with a flat top.
    ASSERT_EQ(chain.size(), 2u);
    Objex* solid = chain[0];
    EXPECT_EQ(solid->subtype, kWallSolidSubtype);
    EXPECT_EQ(solid->ringCount, 2);
    EXPECT_EQ(solid->sourceObject, wall);
    EXPECT_EQ(solid->layer, nullptr);
    EXPECT_EQ(solid->capped, 0);
    EXPECT_EQ(solid->fillColor, wall->fillColor);
    EXPECT_EQ(solid->penColor, wall->penColor);
    const std::vector<Vector3> points = Corners(solid);
    ASSERT_EQ(points.size() % 2, 0u);
    // Both rings have the same number of points, so point i and point i + half are partners.
    const size_t half = points.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        EXPECT_FLOAT_EQ(points[i].x, points[i + half].x);
        EXPECT_FLOAT_EQ(points[i].y, points[i + half].y);
        EXPECT_FLOAT_EQ(points[i].z, points[i + half].z);
        EXPECT_NEAR(std::fabs(points[i].z), 6.0f, 0.01f);  // half of 6 inches each side
    }
    // Only exterior walls carry a footing, so the companion list stays empty.
    EXPECT_EQ(wall->firstCompanion, nullptr);

    Objex* cap = chain[1];
    // The cap runs along one face from start to end and back along the other, 96 x 2 = 192 units
    // up.
    ExpectCorners(cap, {{0, -192, -6}, {200, -192, -6}, {200, -192, 6}, {0, -192, 6}});
    EXPECT_EQ(cap->type, kWallCapObj);
    EXPECT_EQ(cap->subtype, kWallCapSubtype);
    EXPECT_EQ(cap->sourceObject, wall);
    EXPECT_EQ(cap->sourcePoint, wall->firstPoint);
    EXPECT_EQ(cap->layer, nullptr);
    EXPECT_EQ(cap->capped, 1);
    EXPECT_EQ(cap->explicitUV, 1);
    EXPECT_EQ(cap->penStyle, 13);
    EXPECT_EQ(cap->planBits, settings->currentPlan);
    // textureScale4 was {50, 60}; both sides of the cap's point receive it, and one half is
    // checked on either side.
    EXPECT_EQ(cap->firstPoint->leftTextureScale.x, 50);
    EXPECT_EQ(cap->firstPoint->rightTextureScale.y, 60);
    // The wall's 3D box is measured afresh from its solid.
    EXPECT_NEAR(wall->bounds3D.floatBack, -6.0f, 0.01f);
    EXPECT_NEAR(wall->bounds3D.floatFront, 6.0f, 0.01f);
    EXPECT_NEAR(wall->bounds3D.floatRight, 200.0f, 0.01f);
}

TEST_F(WallSolidsTest, ExteriorWallHasADeepSolidAndAFootingOutline)
{
    Objex* wall = Wall({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true, {}, true);
    Update3DWall(wall);
    // at() throws on an empty chain, so a failed build shows up as a test failure instead of a bad
    // read.
    Objex* solid = Chain(wall).at(0);
    const std::vector<Vector3> points = Corners(solid);
    const size_t half = points.size() / 2;
    for (size_t i = 0; i < half; ++i)
        EXPECT_FLOAT_EQ(points[i + half].y, -24.0f);  // 12 inches of flooring depth
    ASSERT_NE(wall->firstCompanion, nullptr);
    EXPECT_EQ(wall->firstCompanion->type, kWallFootingObj);
    EXPECT_EQ(wall->firstCompanion->ringCount, 1);
    EXPECT_EQ(wall->firstCompanion->next, nullptr);
    EXPECT_EQ(wall->firstCompanion->fillColor, wall->fillColor);
    // Centred at the footing width: 24 inches, 24 plan units each side.
    float far = 0.0f;
    // The wall reaches x = 200, so the far side of its footing is at 200 + 24.
    for (const Vector3& p : Corners(wall->firstCompanion))
        far = std::fmax(far, p.x);
    EXPECT_NEAR(far, 224.0f, 0.01f);
    // The caps stand on the flooring depth.
    EXPECT_NEAR(Caps(wall).at(0)->firstPoint->position.y, -(192.0f + 24.0f), 0.01f);

    // A rebuild replaces everything instead of adding to it.
    Update3DWall(wall);
    // The solid and four caps, the same as after the first build; adding to the old pieces would
    // give ten.
    EXPECT_EQ(Chain(wall).size(), 5u);
    EXPECT_EQ(wall->firstCompanion->next, nullptr);
    // Not an exterior wall any more: the footing goes.
    wall->subtype = 0;
    Update3DWall(wall);
    EXPECT_EQ(wall->firstCompanion, nullptr);
}

TEST_F(WallSolidsTest, CornersAreMitredExceptAtEndsAndStraightJoints)
{
    // Open two-point wall: square ends.
    Objex* open = Wall({{0, 0}, {200, 0}}, false);
    Update3DWall(open);
    // Two points in an open wall make one segment, because nothing joins the last point to the
    // first.
    EXPECT_EQ(Caps(open).size(), 1u);

    // Closed square: every corner mitred, the caps meet on the diagonals.
    Objex* room = Wall({{0, 0}, {200, 0}, {200, 200}, {0, 200}}, true);
    Update3DWall(room);
    const std::vector<Objex*> caps = Caps(room);
    ASSERT_EQ(caps.size(), 4u);
    // The outer edge runs 6 units past both corners and the inner edge stops 6 short of them, so
    // the ends lie on the 45 degree diagonals and neighbouring caps meet without gap or overlap.
    ExpectCorners(caps[0], {{-6, -192, -6}, {206, -192, -6}, {194, -192, 6}, {6, -192, 6}});
    const Poinz* start = room->firstPoint;
    for (const Objex* cap : caps) {
        // Cap i starts at wall point i, and the closing segment comes last.
        EXPECT_EQ(cap->sourcePoint, start);
        start = start->next;
    }

    // Three points in a line: the middle joint stays square.
    Objex* straight = Wall({{0, 0}, {100, 0}, {200, 0}}, false);
    Update3DWall(straight);
    const std::vector<Objex*> parts = Caps(straight);
    ASSERT_EQ(parts.size(), 2u);
    // Both caps end on the same pair of points at x = 100. Parallel sides have no single crossing
    // point, so a mitre could not be computed there.
    ExpectCorners(parts[0], {{0, -192, -6}, {100, -192, -6}, {100, -192, 6}, {0, -192, 6}});
    ExpectCorners(parts[1], {{100, -192, -6}, {200, -192, -6}, {200, -192, 6}, {100, -192, 6}});
}

TEST_F(WallSolidsTest, StyledTops)
{
    // Style 1, equal pitches and heights: the ridge half way, 12 per 12 rises 100.
    Objex* gable = Wall({{0, 0}, {200, 0}}, false, {.style = 1});
    Update3DWall(gable);
    std::vector<Objex*> caps = Caps(gable);
    ASSERT_EQ(caps.size(), 2u);
    // The ridge is at x = 100, where the height is 192 + 100 = 292.
    ExpectCorners(caps[0], {{0, -192, -6}, {100, -292, -6}, {100, -292, 6}, {0, -192, 6}});
    // The second slope is laid from the far end back to the ridge, so its first corner is at x =
    // 200 and not at 100.
    ExpectCorners(caps[1], {{200, -192, -6}, {100, -292, -6}, {100, -292, 6}, {200, -192, 6}});

    // Style 1 with flat pitches: the lines never meet; one cap from h to hC.
    Objex* flat = Wall({{0, 0}, {200, 0}}, false, {.style = 1, .hC = 48.0f, .pA = 0.0f, .pB = 0.0f});
    Update3DWall(flat);
    caps = Caps(flat);
    ASSERT_EQ(caps.size(), 1u);
    // 96 and 48 inches become 192 and 96 units, joined by one slope over the full length.
    ExpectCorners(caps[0], {{0, -192, -6}, {200, -96, -6}, {200, -96, 6}, {0, -192, 6}});

    // Style 4 with hD = h = hC: one flat cap between two of length 0.
    Objex* level = Wall({{0, 0}, {200, 0}}, false, {.style = 4});
    Update3DWall(level);
    caps = Caps(level);
    ASSERT_EQ(caps.size(), 3u);
    // Start and end heights equal the middle height, so the sloping parts need no run. They are
    // still emitted, and the cap count does not depend on the values.
    ExpectCorners(caps[0], {{0, -192, -6}, {0, -192, -6}, {0, -192, 6}, {0, -192, 6}});
    ExpectCorners(caps[1], {{0, -192, -6}, {200, -192, -6}, {200, -192, 6}, {0, -192, 6}});
    ExpectCorners(caps[2], {{200, -192, -6}, {200, -192, -6}, {200, -192, 6}, {200, -192, 6}});

    // Style 2 slopes up by pA over the length; style 8 holds hC, then steps
    // down to h over the run r = (hC - h) / pA.
    Objex* slope = Wall({{0, 0}, {200, 0}}, false, {.style = 2, .pA = 6.0f});
    Update3DWall(slope);
    // A pitch of 6 per 12 over 200 units rises 100, from 192 to 292.
    ExpectCorners(Caps(slope).at(0), {{0, -192, -6}, {200, -292, -6}, {200, -292, 6}, {0, -192, 6}});
    Objex* step = Wall({{0, 0}, {200, 0}}, false, {.style = 8, .hC = 121.0f});
    Update3DWall(step);
    caps = Caps(step);
    ASSERT_EQ(caps.size(), 2u);
    // hC is 242 units and h is 192. The 50 between them at 12 per 12 need a run of 50, so the step
    // starts at 200 - 50 = 150.
    ExpectCorners(caps[0], {{0, -242, -6}, {150, -242, -6}, {150, -242, 6}, {0, -242, 6}});
    ExpectCorners(caps[1], {{150, -242, -6}, {200, -192, -6}, {200, -192, 6}, {150, -242, 6}});
}

TEST_F(WallSolidsTest, EveryStyleWithFlatAndSteepPitchesGivesFiniteCorners)
{
    // Caps per segment, indexed by style. Style 0 is the plain flat top with one.
    const int expectedCaps[kWallStyleCount] = {1, 2, 1, 1, 3, 3, 3, 3, 2, 2, 2, 2};
    // Two values past the last style are included, to pin down that an unknown style gives no caps
    // and no failure.
    for (int style = 0; style < kWallStyleCount + 2; ++style) {
        // A pitch of zero is the critical one, because runs are found by dividing a height
        // difference by the pitch.
        for (float pitch : {0.0f, 6.0f}) {
            SCOPED_TRACE("style " + std::to_string(style) + " pitch " + std::to_string(pitch));
            Objex* wall = Wall({{0, 0}, {200, 0}, {200, 150}}, false,
                               {.style = style, .h = 90.0f, .hC = 100.0f, .hD = 120.0f, .pA = pitch, .pB = pitch});
            Update3DWall(wall);
            const std::vector<Objex*> caps = Caps(wall);
            // Style 1 with two flat pitches has one cap from h to hC.
            const int each = style >= kWallStyleCount ? 0 : (style == 1 && pitch == 0.0f ? 1 : expectedCaps[style]);
            // Three points of an open wall make two segments.
            EXPECT_EQ(static_cast<int>(caps.size()), 2 * each);
            // The solid is built whatever the style.
            EXPECT_EQ(Chain(wall).at(0)->subtype, kWallSolidSubtype);
            for (const Objex* cap : caps)
                for (const Vector3& p : Corners(cap))
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

TEST_F(WallSolidsTest, BaseElevationIsTheLowestCountedSegment)
{
    Objex* open = Wall({{0, 0}, {100, 0}, {100, 100}}, false);
    Poinz* p = open->firstPoint;
    p->segmentBaseElevation = 8.0f;
    p->next->segmentBaseElevation = 5.0f;
    p->next->next->segmentBaseElevation = -20.0f;  // the last point of an open wall starts no segment
    Update3DWall(open);
    // The smaller of 8 and 5. Taking in the last point would have given -20.
    EXPECT_FLOAT_EQ(open->baseElevation, 5.0f);

    // Closing the wall makes the last point start the closing segment, so its elevation now
    // counts.
    open->closed = 1;
    Update3DWall(open);
    EXPECT_FLOAT_EQ(open->baseElevation, -20.0f);

    // A lone point counts for nothing: the wall keeps its elevation.
    Objex* lone = Wall({{0, 0}}, false);
    lone->baseElevation = 3.0f;
    Update3DWall(lone);
    EXPECT_FLOAT_EQ(lone->baseElevation, 3.0f);
    EXPECT_TRUE(Caps(lone).empty());
}

TEST_F(WallSolidsTest, OnlyWallsWithADocumentAreBuilt)
{
    Objex* shape = OnLayer(kClosedPolygonObj, {Square()});
    Update3DWall(shape);
    // A build hangs its pieces on typeData, so null shows that the shape was left alone.
    EXPECT_EQ(shape->typeData, nullptr);

    Objex* wall = Wall({{0, 0}, {200, 0}}, false);
    DocumentModel* current = gCurDocument;
    // Nothing but EXPECTs stands before the restore below, so a failed check cannot skip it.
    gCurDocument = nullptr;
    Update3DWall(wall);
    EXPECT_EQ(Construct3DWall(wall), nullptr);
    EXPECT_EQ(ConstructQuickWall(wall), nullptr);
    gCurDocument = current;
    EXPECT_EQ(wall->typeData, nullptr);
}

TEST_F(WallSolidsTest, LayerRebuildSkipsHiddenLayers)
{
    Objex* wall = Wall({{0, 0}, {200, 0}}, false);
    Layer* layer = wall->layer;
    layer->visible = 0;
    Update3DWallLayer(layer);
    // No pieces at all, not even the solid, as long as the layer is hidden.
    EXPECT_EQ(wall->typeData, nullptr);
    layer->visible = 1;
    Update3DWallLayer(layer);
    EXPECT_EQ(Caps(wall).size(), 1u);
}

TEST_F(WallSolidsTest, TheModelsWallRebuildReachesTheBuilder)
{
    Objex* wall = Wall({{0, 0}, {200, 0}}, false);
    gConstructionHooks.Update3DWall(wall);
    // The fixture's shell records the calls that reach it; a count of zero shows that the hook
    // leads to the real builder instead.
    EXPECT_EQ(shell.CountCalls("Update3DWall"), 0);
    EXPECT_EQ(Caps(wall).size(), 1u);
}

TEST_F(WallSolidsTest, AWallReadFromASavedDocumentIsBuiltAndRendered)
{
    Wall({{0, 0}, {200, 0}, {200, 100}}, false, {.style = 1});
    const std::string path = ::testing::TempDir() + "wall_solids_read.dsp";
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    std::filesystem::remove(path);

    // Reading loads the walls anew, so the wall is looked up through its layer and not through a
    // pointer from before.
    Objex* read = GetLayerFromName("First Floor")->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type, kWallObj);
    const std::vector<Objex*> chain = Chain(read);
    ASSERT_EQ(chain.size(), 5u);  // the solid and two caps per segment
    EXPECT_EQ(chain[0]->subtype, kWallSolidSubtype);
    // Reading built the wall without passing through the shell's recorded call.
    EXPECT_EQ(shell.CountCalls("Update3DWall"), 0);

    RenderAllLayers();
    int wallPlanes = 0;
    for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        wallPlanes += p->baseObject == read ? 1 : 0;
    EXPECT_GT(wallPlanes, 0);
}

// A room of four walls made by converting a rectangle, its caps filled from
// above: every pixel of the centre lines is covered, nothing lies beyond the
// half thickness plus one pixel.
TEST_F(WallSolidsTest, ConvertedRoomCapsCoverTheCentreLinesAndNoMore)
{
    settings->interiorWallThickness = 6.0f;  // 12 plan units, half 6
    // A rectangle of 200 by 150 units. With half a thickness of 6 the walls reach from 14 to 226
    // in x and from 14 to 176 in z, which leaves a margin inside the image.
    Objex* room = OnLayer(kClosedPolygonObj, {{{20, 0, 20}, {220, 0, 20}, {220, 0, 170}, {20, 0, 170}}});
    ConvertObjectType(room, kFirstConversionCommand);
    ASSERT_EQ(room->type, kWallObj);
    // The caps are already there, so the conversion itself builds the wall.
    ASSERT_EQ(Caps(room).size(), 4u);

    QImage image(240, 190, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // An outline pen would widen the filled area and blur the limit tested below.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const Objex* cap : Caps(room)) {
            const std::vector<Vector3> c = Corners(cap);
            // The cap as its two triangles.
            for (const auto& triangle : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                QPainterPath path;
                path.moveTo(c[triangle[0]].x, c[triangle[0]].z);
                path.lineTo(c[triangle[1]].x, c[triangle[1]].z);
                path.lineTo(c[triangle[2]].x, c[triangle[2]].z);
                path.closeSubpath();
                painter.drawPath(path);
            }
        }
    }
    image.save(QString::fromStdString((std::filesystem::current_path() / "wall_caps_room.png").string()));

    // Painting is not antialiased, so a pixel is either black or white and an exact comparison is
    // enough.
    auto covered = [&](int x, int z) { return image.pixel(x, z) == qRgb(0, 0, 0); };
    for (int x = 20; x < 220; ++x) {
        EXPECT_TRUE(covered(x, 20)) << x;
        // The far centre line is at z = 170, and pixel 169 is the last one before it, with its
        // centre at 169.5.
        EXPECT_TRUE(covered(x, 169)) << x;
    }
    for (int z = 20; z < 170; ++z) {
        EXPECT_TRUE(covered(20, z)) << z;
        EXPECT_TRUE(covered(219, z)) << z;
    }
    for (int z = 0; z < image.height(); ++z)
        for (int x = 0; x < image.width(); ++x) {
            if (!covered(x, z))
                continue;
            // Measured from the pixel's centre and positive beyond the rectangle. The larger of
            // the two axes counts, not the diagonal distance, so the square outer corners of the
            // mitres stay within the limit.
            const float outside = std::fmax(std::fmax(20.0f - (x + 0.5f), (x + 0.5f) - 220.0f),
                                            std::fmax(20.0f - (z + 0.5f), (z + 0.5f) - 170.0f));
            // For a pixel within the rectangle, the distance to the nearest side: pixel 26 at
            // mid-height has its centre at 26.5 and gives 6.5.
            const float inside = std::fmin(std::fmin((x + 0.5f) - 20.0f, 220.0f - (x + 0.5f)),
                                           std::fmin((z + 0.5f) - 20.0f, 170.0f - (z + 0.5f)));
            const float fromCentre = outside > 0 ? outside : inside;
            // One bad pixel ends the test, which avoids thousands of repeated messages from a
            // misplaced cap.
            ASSERT_LE(fromCentre, 6.0f + 1.0f) << x << "," << z;
        }
}

TEST_F(WallSolidsTest, CapsMeasuredTogetherMatchOneCapMeasuredAlone)
{
    Objex* wall = Wall({{0, 0}, {200, 0}, {200, 150}, {50, 120}}, true, {.style = 5, .pA = 6.0f});
    Update3DWall(wall);
    const std::vector<Objex*> caps = Caps(wall);
    // Four segments of a closed wall with three caps each.
    ASSERT_EQ(caps.size(), 12u);
    for (Objex* cap : caps) {
        // The values from the build are saved first, because SetTextureFaceUV writes over the same
        // fields.
        std::vector<std::pair<float, float>> together;
        for (const Poinz* p = cap->firstPoint; p; p = p->next)
            together.push_back({p->textureU, p->textureV});
        SetTextureFaceUV(cap);
        size_t i = 0;
        for (const Poinz* p = cap->firstPoint; p; p = p->next, ++i) {
            EXPECT_FLOAT_EQ(p->textureU, together[i].first);
            EXPECT_FLOAT_EQ(p->textureV, together[i].second);
        }
    }

    // One more cap goes to the end of the chain.
    Objex* extra = Build3DWallCap(wall, wall->firstPoint, {Vector3{0, -1, 0}, {1, -1, 0}, {1, -1, 1}, {0, -1, 1}});
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Chain(wall).back(), extra);
    EXPECT_EQ(extra->sourcePoint, wall->firstPoint);
}

namespace {

// Everything of a built wall the comparison reads: each piece's kind, boxes,
// identifier and points (bits, so that a signed zero counts), its footing,
// its 3D box and base, and the document's counters after the build.
std::string Built(const Objex* wall, const DocState* settings)
{
    std::string text;
    char buffer[64];
    const auto add = [&](float value) {
        // The %a format writes a float in hexadecimal without rounding and keeps the sign of zero,
        // so two texts are equal only if the values are.
        std::snprintf(buffer, sizeof buffer, " %a", static_cast<double>(value));
        text += buffer;
    };
    const auto piece = [&](const Objex* p) {
        // Identifiers are part of the text, so a build that creates the same pieces in another
        // order is noticed.
        text += "\npiece " + std::to_string(p->type) + " id " + std::to_string(p->objectID) + " closed " +
                std::to_string(p->closed) + " rings " + std::to_string(p->ringCount) + " box";
        for (float v : {p->bounds.floatLeft, p->bounds.floatTop, p->bounds.floatRight, p->bounds.floatBottom,
                        p->bounds3D.floatLeft, p->bounds3D.floatTop, p->bounds3D.floatBack,
                        p->bounds3D.floatRight, p->bounds3D.floatBottom, p->bounds3D.floatFront})
            add(v);
        for (const Poinz* q = p->firstPoint; q; q = q->next) {
            text += " | " + std::to_string(q->pointID) + " " + std::to_string(q->kind);
            for (float v : {q->position.x, q->position.y, q->position.z, q->inTangent.x, q->outTangent.z,
                            q->textureU, q->textureV, q->lengthAlongRing, q->ringLength})
                add(v);
        }
    };
    for (const Objex* p = static_cast<const Objex*>(wall->typeData); p; p = p->next)
        piece(p);
    for (const Objex* p = wall->firstCompanion; p; p = p->next)
        piece(p);
    text += "\nwall";
    for (float v : {wall->bounds3D.floatLeft, wall->bounds3D.floatTop, wall->bounds3D.floatBack,
                    wall->bounds3D.floatRight, wall->bounds3D.floatBottom, wall->bounds3D.floatFront,
                    wall->baseElevation})
        add(v);
    // The counters show identifiers that were used up by temporary objects even if no piece
    // carries them.
    return text + " next " + std::to_string(settings->nextObjectID) + "/" + std::to_string(settings->nextPointID);
}

}  // namespace

// The solid and footing worked out from the wall's points are those made
// through a copy of the wall and its two offsets, with the same identifiers,
// over open and closed walls of one to five points, both kinds, at heights.
TEST_F(WallSolidsTest, ABandFromTheWallsPointsIsTheBandMadeThroughCopies)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
        bool closed;
        bool exterior;
        float y;
    };
    const Case cases[] = {
        {"straight", {{0, 0}, {200, 0}}, false, false, 0.0f},
        {"one point", {{10, 10}}, false, false, 0.0f},
        {"corner", {{0, 0}, {200, 0}, {200, 150}}, false, true, 0.0f},
        {"zigzag", {{0, 0}, {100, 30}, {160, -40}, {300, 10}, {310, 200}}, false, false, 5.0f},
        {"room", {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, true, true, -3.0f},
        {"triangle", {{0, 0}, {120, 10}, {40, 90}}, true, false, 0.0f},
        {"parallel joint", {{0, 0}, {100, 0}, {250, 0}}, false, true, 0.0f},
        {"reversed room", {{0, 0}, {0, 100}, {200, 100}, {200, 0}}, true, false, 0.0f},
        {"negative zero", {{-0.0f, 0}, {200, -0.0f}}, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objex* wall = Wall(c.points, c.closed, {}, c.exterior);
        // The height is changed before the first build and applies to both, so the two results
        // stay comparable.
        for (Poinz* p = wall->firstPoint; p; p = p->next)
            p->position.y = c.y;
        wall->optionFlags = 2;  // the band is centred whatever the justification
        // A copy of the whole state, taken before building, from which the two counters are
        // restored.
        const DocState before = *settings;
        Update3DWall(wall);
        // Recorded at once, since the second build replaces the pieces it describes.
        const std::string direct = Built(wall, settings);
        // Without winding the counters back, the second build would hand out higher identifiers
        // and the texts would differ for that reason alone.
        settings->nextObjectID = before.nextObjectID;
        settings->nextPointID = before.nextPointID;
        {
            // Selects the route through copies for as long as the block lasts; the next case
            // starts on the direct route again.
            ScopedWallBandsThroughCopies copies;
            Update3DWall(wall);
        }
        EXPECT_EQ(direct, Built(wall, settings));
        // Two walls without pieces would compare as equal, so something must have been built.
        EXPECT_NE(Chain(wall).size(), 0u);
    }
}
