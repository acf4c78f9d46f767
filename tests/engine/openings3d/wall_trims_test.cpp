// Wall trims as the scene build hangs them on a wall face: mouldings,
// wainscot, paneling, custom profiles swept with mitres and end pieces, and
// the casings of openings.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/opening_trims.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/openings3d/wall_trims.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Extent {
    float low = 1e9f;
    float high = -1e9f;
    float Size() const { return high - low; }
};

Extent ExtentOf(const PlaneObject* object, float PlaneVertex::*axis)
{
    Extent e;
    for (const Plane* p = object->firstPlane; p; p = p->next)
        for (int32_t i = 0; i < p->vertexCount; ++i) {
            e.low = std::min(e.low, p->vertices[i].*axis);
            e.high = std::max(e.high, p->vertices[i].*axis);
        }
    return e;
}

int PolygonCount(const PlaneObject* object)
{
    int n = 0;
    for (const Plane* p = object->firstPlane; p; p = p->next)
        ++n;
    return n;
}

std::vector<PlaneObject*> Attachments(const PlaneObject* face)
{
    std::vector<PlaneObject*> out;
    for (PlaneObject* a = face->attachmentPlanes; a; a = a->next)
        out.push_back(a);
    return out;
}

TrimRecord* TrimOf(intptr_t slot) { return reinterpret_cast<TrimRecord*>(slot); }

class WallTrimsTest : public CarvingTest {
protected:
    // A straight wall 120 long and 96 high with trim records on every point.
    Objex* TrimmedWall(float length = 120.0f)
    {
        Objex* wall = MakeWall({0, 0, 0}, {length, 0, 0});
        for (Poinz* p = wall->firstPoint; p; p = p->next) {
            p->startHeight = 96.0f;
            p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
        }
        return wall;
    }

    static TrimRecord* FirstSide(Objex* wall) { return TrimOf(wall->firstPoint->leftTrim); }

    // The wall faces in build order after the wall is built and converted.
    std::vector<PlaneObject*> Build(Objex* wall)
    {
        Update3DWall(wall);
        RenderSingleObject(wall);
        std::vector<PlaneObject*> out;
        for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            if (p->planeKind == kWallFacePlane)
                out.push_back(p);
        return out;
    }
};

TEST_F(WallTrimsTest, TrimWordsChooseTheHeightInInchesOrCentimetres)
{
    const struct {
        int32_t word;
        float (*height)(int32_t, bool);
        bool metric;
        float inches;
    } cases[] = {
        {3, &MouldingHeightOf, false, 6.0f},     {11, &MouldingHeightOf, false, 3.0f},
        {19, &MouldingHeightOf, false, 4.0f},    {35, &MouldingHeightOf, false, 6.0f},
        {67, &MouldingHeightOf, false, 8.0f},    {4, &PanelingHeightOf, false, 42.0f},
        {132, &PanelingHeightOf, false, 36.0f},  {1028, &PanelingHeightOf, false, 60.0f},
        {2048, &WainscotHeightOf, false, 42.0f}, {18432, &WainscotHeightOf, false, 48.0f},
        {3, &MouldingHeightOf, true, 15.0f * 0.3937f}, {4, &PanelingHeightOf, true, 105.0f * 0.3937f},
        {11, &MouldingHeightOf, true, 8.0f * 0.3937f}, {2048, &WainscotHeightOf, true, 105.0f * 0.3937f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.height(c.word, c.metric), c.inches, 1e-4f) << c.word << (c.metric ? " metric" : "");
}

TEST_F(WallTrimsTest, EachTrimKindIsOneBandOfItsCodeAndSlotOnTheFace)
{
    const struct {
        int32_t base;
        int32_t crown;
        int16_t code;
        int slot;
        float low, high;  // heights above the floor line
    } cases[] = {
        {3, 0, kBaseMouldingCode, 0, 0.0f, 6.0f},
        {67, 0, kBaseMouldingCode, 0, 0.0f, 8.0f},
        {0, 11, kCrownMouldingCode, 1, 93.0f, 96.0f},
        {2048, 0, kWainscotCode, 4, 0.0f, 42.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        DeleteAllRendererObjects();
        Objex* wall = TrimmedWall();
        TrimRecord* trim = FirstSide(wall);
        trim->baseKind = c.base;
        trim->topKind = c.crown;
        trim->slotTextureID[c.slot] = 777;
        const std::vector<PlaneObject*> faces = Build(wall);
        ASSERT_EQ(faces.size(), 2u);
        const std::vector<PlaneObject*> bands = Attachments(faces[0]);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_TRUE(Attachments(faces[1]).empty());
        const PlaneObject* band = bands[0];
        EXPECT_EQ(band->surfaceCode, c.code);
        EXPECT_EQ(band->faceMaterial.textureID, 777);
        EXPECT_EQ(band->surfaceMaterial.textureIDSource, &trim->slotTextureID[c.slot]);
        EXPECT_EQ(band->faceMaterial.colorSource, &trim->slotColor[c.slot]);
        EXPECT_EQ(band->sideTrimSlot, faces[0]->sideTrimSlot);
        EXPECT_EQ(band->sidedness, 2);
        const Extent y = ExtentOf(band, &PlaneVertex::y);
        EXPECT_NEAR(-y.high, c.low, 1e-3f);
        EXPECT_NEAR(-y.low, c.high, 1e-3f);
        // The band runs the face's full length, 0.75 off it.
        EXPECT_NEAR(ExtentOf(band, &PlaneVertex::x).Size(), ExtentOf(faces[0], &PlaneVertex::x).Size(), 1e-3f);
        // In front of the face, away from the wall's other side.
        const float faceZ = ExtentOf(faces[0], &PlaneVertex::z).low;
        const float otherZ = ExtentOf(faces[1], &PlaneVertex::z).low;
        const float bandZ = ExtentOf(band, &PlaneVertex::z).low;
        EXPECT_NEAR(std::fabs(bandZ - faceZ), 0.75f, 1e-3f);
        EXPECT_GT(std::fabs(bandZ - otherZ), std::fabs(faceZ - otherZ)) << bandZ << " " << faceZ << " " << otherZ;
        DeleteAllRendererObjects();
        DeleteObj(wall);
    }
}

TEST_F(WallTrimsTest, AMetricMouldingKeepsItsSizeInAMillimetreDocument)
{
    settings->unitSystem = 4;
    settings->worldUnitCode = kUnitMillimetre;
    Objex* wall = TrimmedWall();
    wall->firstPoint->startHeight = 2400.0f;
    wall->firstPoint->next->startHeight = 2400.0f;
    FirstSide(wall)->baseKind = 3;
    const std::vector<PlaneObject*> faces = Build(wall);
    ASSERT_FALSE(faces.empty());
    const std::vector<PlaneObject*> bands = Attachments(faces[0]);
    ASSERT_EQ(bands.size(), 1u);
    // 15 cm, not 5.9 mm.
    EXPECT_NEAR(ExtentOf(bands[0], &PlaneVertex::y).Size(), ConvertWorldToScreen(150.0f, settings, false), 0.05f);
}

TEST_F(WallTrimsTest, APanelingIsThreePlaneObjectsOfFieldRailsAndStiles)
{
    Objex* wall = TrimmedWall();
    FirstSide(wall)->baseKind = 4 | 256;  // 42 inches
    const std::vector<PlaneObject*> faces = Build(wall);
    const std::vector<PlaneObject*> pieces = Attachments(faces[0]);
    ASSERT_EQ(pieces.size(), 3u);
    for (const PlaneObject* piece : pieces)
        EXPECT_EQ(piece->surfaceCode, kPanelingCode);
    // Field 4 above the floor to 4 under the top; rails: (42 - 4) / 12 rounds
    // to 3, three sides each; stiles: (120 - 4) / 18 rounds to 6.
    EXPECT_NEAR(-ExtentOf(pieces[0], &PlaneVertex::y).high, 4.0f, 1e-3f);
    EXPECT_NEAR(-ExtentOf(pieces[0], &PlaneVertex::y).low, 38.0f, 1e-3f);
    EXPECT_EQ(PolygonCount(pieces[1]), 9);
    EXPECT_NEAR(-ExtentOf(pieces[1], &PlaneVertex::y).low, 42.0f, 1e-3f);
    EXPECT_EQ(PolygonCount(pieces[2]), 18);
    EXPECT_EQ(pieces[1]->faceMaterial.textureIDSource, &FirstSide(wall)->slotTextureID[2]);
    EXPECT_EQ(pieces[2]->faceMaterial.textureIDSource, &FirstSide(wall)->slotTextureID[3]);
}

TEST_F(WallTrimsTest, ALowPanelingGetsTwoRailsAndAShortFaceTwoStiles)
{
    Objex* wall = TrimmedWall(20.0f);
    // Build on a bare face of our own: 20 long, from W0 (x 20) to W3 (x 0).
    PlaneObject* face = CreatePlaneObject();
    std::array<PlaneVertex, 4> quad{{{20, 0, 0, 0, 0, 1}, {20, -96, 0, 0, 0, 0}, {0, -96, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 1}}};
    AppendPlane(CopyPlaneVertices(quad.data(), 4), 4, 0, 0, 0.99f, face);
    ScopedGlobal<PlaneObject*> current(gCurPlaneObject, face);
    ScopedGlobal<Objex*> base(gBase2DObject, wall);
    float length = 0.0f;
    const float direction = GetLineLengthAndAngle(20, 0, 0, 0, &length);
    gPanelingHeight = 16.0f;  // (16 - 4) / 12 + 0.5 rounds to 1: two rails
    HostCreatePaneling(FirstSide(wall), face->firstPlane, direction, length, &quad[3], &quad[0], 96.0f, 0.0f, 0, 0.0f,
                       kPanelingCode);
    const std::vector<PlaneObject*> pieces = Attachments(face);
    ASSERT_EQ(pieces.size(), 3u);
    // Two rails: at the floor line and under the top.
    ASSERT_EQ(PolygonCount(pieces[1]), 6);
    const Plane* rail = pieces[1]->firstPlane;
    EXPECT_NEAR(rail->vertices[0].y, 0.0f, 1e-4f);
    for (int i = 0; i < 3; ++i)
        rail = rail->next;
    EXPECT_NEAR(rail->vertices[0].y, -12.0f, 1e-4f);
    EXPECT_NEAR(rail->vertices[1].y, -16.0f, 1e-4f);
    // Two stiles: at W0 and at L - 4 from it, toward W3.
    ASSERT_EQ(PolygonCount(pieces[2]), 6);
    const Plane* stile = pieces[2]->firstPlane;
    EXPECT_NEAR(stile->vertices[0].x, 20.0f, 1e-3f);
    for (int i = 0; i < 3; ++i)
        stile = stile->next;
    EXPECT_NEAR(stile->vertices[0].x, 20.0f - 16.0f, 1e-3f);
    EXPECT_NEAR(stile->vertices[3].x, 0.0f, 1e-3f);
    DeletePlaneObject(face);
}

TEST_F(WallTrimsTest, ACrownOnAGableRunsLevelAtTheBaseHeight)
{
    Objex* wall = TrimmedWall();
    wall->firstPoint->topStyle = 1;
    wall->firstPoint->endHeight = 130.0f;
    wall->firstPoint->pitchA = 12.0f;
    wall->firstPoint->pitchB = 12.0f;
    FirstSide(wall)->topKind = 3;
    const std::vector<PlaneObject*> faces = Build(wall);
    ASSERT_FALSE(faces.empty());
    EXPECT_LT(ExtentOf(faces[0], &PlaneVertex::y).low, -100.0f);  // the face has its gable
    const std::vector<PlaneObject*> bands = Attachments(faces[0]);
    ASSERT_EQ(bands.size(), 1u);
    const Extent y = ExtentOf(bands[0], &PlaneVertex::y);
    EXPECT_NEAR(y.low, -96.0f, 1e-3f);
    EXPECT_NEAR(y.high, -90.0f, 1e-3f);
}

// A profile of four points: 2 deep, 3 high.
Objex* SquareProfile(Layer* layer)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* profile = CreateObject(kClosedPolygonObj, 1, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                  nullptr, layer, nullptr);
    for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 3.0f}, {0.0f, 3.0f}})
        AppendPointToObject(CreatePointAt(x + 5.0f, 0.0f, z + 7.0f, profile), profile);
    return profile;
}

TEST_F(WallTrimsTest, BaseAndCrownProfilesAreEachSweptOnceOutOfTheirFace)
{
    Objex* wall = TrimmedWall();
    for (intptr_t slot : {wall->firstPoint->leftTrim, wall->firstPoint->rightTrim}) {
        TrimRecord* trim = TrimOf(slot);
        trim->baseKind = 65536;
        trim->topKind = 65536;
        trim->baseProfile = SquareProfile(nullptr);
        trim->topProfile = SquareProfile(nullptr);
    }
    const std::vector<PlaneObject*> faces = Build(wall);
    ASSERT_EQ(faces.size(), 2u);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const TrimRecord* trim = TrimOf(side == 0 ? wall->firstPoint->leftTrim : wall->firstPoint->rightTrim);
        const float faceZ = ExtentOf(faces[side], &PlaneVertex::z).low;
        const float otherZ = ExtentOf(faces[1 - side], &PlaneVertex::z).low;
        int base = 0, crown = 0;
        for (const PlaneObject* piece : Attachments(faces[side])) {
            EXPECT_EQ(piece->surfaceCode, kBaseMouldingCode);
            // The profile stands out of the face, up to its depth of 2.
            const Extent z = ExtentOf(piece, &PlaneVertex::z);
            for (float at : {z.low, z.high}) {
                EXPECT_GE(std::fabs(at - otherZ), std::fabs(faceZ - otherZ) - 1e-3f);
                EXPECT_LE(std::fabs(at - faceZ), 2.0f + 1e-3f);
            }
            const Extent y = ExtentOf(piece, &PlaneVertex::y);
            if (piece->faceMaterial.textureIDSource == &trim->slotTextureID[0]) {
                ++base;
                EXPECT_GE(-y.high, -1e-3f);  // stands on the floor line
                EXPECT_LE(-y.low, 3.0f + 1e-3f);
            } else {
                ++crown;
                EXPECT_EQ(piece->faceMaterial.textureIDSource, &trim->slotTextureID[1]);
                EXPECT_GE(-y.high, 93.0f - 1e-3f);  // hangs from the base height
                EXPECT_LE(-y.low, 96.0f + 1e-3f);
            }
        }
        // Three quads and two end pieces each: untrimmed neighbours on both ends.
        EXPECT_EQ(base, 5);
        EXPECT_EQ(crown, 5);
    }
}

class TrimSweepTest : public WallTrimsTest {
protected:
    // Four points along x at 0, 100, 200, 300 (the middle segment 100..200),
    // a face to hang the sweep on, and the middle segment's run ends.
    void SetUp() override
    {
        WallTrimsTest::SetUp();
        wall = TrimmedWall(100.0f);
        for (float x : {200.0f, 300.0f}) {
            Poinz* p = CreatePointAt(x, 0, 0, wall);
            p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            AppendPointToObject(p, wall);
        }
        middle = wall->firstPoint->next;
        face = CreatePlaneObject();
        face->sideTrimSlot = &middle->leftTrim;
    }
    void TearDown() override
    {
        DeletePlaneObject(face);
        WallTrimsTest::TearDown();
    }

    std::vector<PlaneObject*> Sweep(const std::vector<Float3DPoint>& profile)
    {
        ScopedGlobal<PlaneObject*> current(gCurPlaneObject, face);
        ScopedGlobal<Objex*> base(gBase2DObject, wall);
        PlaneVertex start{100, 0, 0, 0, 0, 0};
        PlaneVertex end{200, 0, 0, 0, 0, 0};
        HostBuildCustomTrimPlanesForWalls(TrimOf(middle->leftTrim), &start, &end, profile.data(),
                                          static_cast<int32_t>(profile.size()), 3.0f, 0, middle, 0);
        EXPECT_EQ(start.x, 100.0f);  // the run ends are given back as they were
        return Attachments(face);
    }

    Objex* wall = nullptr;
    Poinz* middle = nullptr;
    PlaneObject* face = nullptr;
};

const std::vector<Float3DPoint> kProfile{{0, 0, 0}, {0, -3, 0}, {0, -3, 2}, {0, 0, 2}};

TEST_F(TrimSweepTest, UntrimmedNeighboursGiveTwoEndPiecesAndTrimmedOnesMitres)
{
    const std::vector<PlaneObject*> open = Sweep(kProfile);
    // A four-point profile: three quads (the first edge is left out), then two end pieces.
    ASSERT_EQ(open.size(), 5u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(open[i]->firstPlane->vertexCount, 4);
    EXPECT_NEAR(ExtentOf(open[3], &PlaneVertex::x).Size(), 0.0f, 1e-4f);
    EXPECT_NEAR(ExtentOf(open[3], &PlaneVertex::x).low, 100.0f, 1e-4f);
    EXPECT_NEAR(ExtentOf(open[4], &PlaneVertex::x).low, 200.0f, 1e-4f);
    DeletePlaneObjectChain(face->attachmentPlanes);
    face->attachmentPlanes = nullptr;

    // Neighbours with base mouldings at both ends: mitred, no end pieces.
    // Turn the wall's far neighbours so the corners are right angles.
    wall->firstPoint->position = {100, 0, -100};
    LastPoint(wall)->position = {200, 0, -100};
    TrimOf(wall->firstPoint->leftTrim)->baseKind = 3;
    TrimOf(middle->next->leftTrim)->baseKind = 65536;
    const std::vector<PlaneObject*> mitred = Sweep(kProfile);
    ASSERT_EQ(mitred.size(), 3u);
    // The edge 2 out from the face, on the outside of both corners, is cut
    // along their bisectors: it reaches 2 further at each end.
    const Plane* outer = mitred[1]->firstPlane;
    const Extent x = ExtentOf(mitred[1], &PlaneVertex::x);
    EXPECT_NEAR(outer->vertices[0].z, 2.0f, 1e-3f);
    EXPECT_NEAR(x.low, 98.0f, 1e-2f);
    EXPECT_NEAR(x.high, 202.0f, 1e-2f);
    // On the face the corners stay at the run ends.
    EXPECT_NEAR(mitred[0]->firstPlane->vertices[0].x, 100.0f, 1e-2f);
    EXPECT_NEAR(mitred[0]->firstPlane->vertices[3].x, 200.0f, 1e-2f);
}

TEST_F(TrimSweepTest, ALevelEdgeTakesTheWholeTextureAndTheRunningVFollowsTheHeights)
{
    const std::vector<PlaneObject*> planes = Sweep(kProfile);
    ASSERT_GE(planes.size(), 3u);
    // Edge 1 to 2 is level: v 0 to 1 and the running v becomes 1.0; edge 2
    // to 3 rises 3 over the texture length 3: v 1.0 to 2.0.
    const PlaneVertex* level = planes[0]->firstPlane->vertices;
    EXPECT_FLOAT_EQ(level[0].v, 0.0f);
    EXPECT_FLOAT_EQ(level[1].v, 1.0f);
    EXPECT_FLOAT_EQ(level[2].v, 1.0f);
    EXPECT_FLOAT_EQ(level[3].v, 0.0f);
    const PlaneVertex* rising = planes[1]->firstPlane->vertices;
    EXPECT_FLOAT_EQ(rising[0].v, 1.0f);
    EXPECT_FLOAT_EQ(rising[1].v, 2.0f);
}

TEST_F(WallTrimsTest, VCoordinatesRunWithTheHeightOverTheTextureLength)
{
    const struct {
        float length, height, start;
        float low, high;  // v of Q1 and Q4, of Q2 and Q3
    } cases[] = {
        {3.0f, 1.5f, 0.25f, 0.25f, 0.75f},
        {3.0f, -3.0f, 1.0f, 1.0f, 0.0f},
        {3.0f, 0.0f, 0.6f, 0.0f, 1.0f},  // level: the whole texture
        {0.0f, 2.0f, 0.5f, 9.0f, 9.0f},  // no texture length: left as it was
    };
    for (const auto& c : cases) {
        std::array<PlaneVertex, 4> quad{};
        for (PlaneVertex& v : quad)
            v.v = 9.0f;
        CalculateVCoordinates(c.length, c.height, c.start, quad.data());
        EXPECT_FLOAT_EQ(quad[0].v, c.low) << c.height;
        EXPECT_FLOAT_EQ(quad[3].v, c.low) << c.height;
        EXPECT_FLOAT_EQ(quad[1].v, c.high) << c.height;
        EXPECT_FLOAT_EQ(quad[2].v, c.high) << c.height;
    }
}

// A corner of a face at (x, y, z), drawn, with no texture coordinates yet.
PlaneVertex At(float x, float y, float z) { return PlaneVertex{x, y, z, 0, 0.0f, 0.0f}; }

TEST_F(WallTrimsTest, WorkingPlaneTiesGoToLevelThenAcrossZ)
{
    const struct {
        std::array<PlaneVertex, 3> v;
        int16_t plane;
    } cases[] = {
        {{{At(0, 0, 0), At(10, -5, 0), At(0, -5, 0)}}, 1},  // across z
        {{{At(0, 0, 0), At(10, 0, 5), At(0, 0, 5)}}, 2},    // level
        {{{At(0, 0, 0), At(0, -5, 10), At(0, -5, 0)}}, 3},  // across x
        {{{At(0, 0, 0), At(5, -5, 5), At(0, 0, 0)}}, 2},    // all equal: level
        {{{At(0, 0, 0), At(5, -3, 3), At(0, 0, 0)}}, 2},    // y ties z: level
        {{{At(0, 0, 0), At(5, -9, 5), At(0, 0, 0)}}, 1},    // x ties z: across z
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetermineWorkingPlane(c.v.data(), 3), c.plane);
    EXPECT_EQ(DetermineWorkingPlane(nullptr, 0), 1);
}

TEST_F(WallTrimsTest, AFaceWithEqualXAndZExtentsAndSomeHeightIsTexturedAcrossZ)
{
    PlaneObject* plane = CreatePlaneObject();
    // 4 in x, 4 in z, 2 high: u along x, v along y.
    std::array<PlaneVertex, 4> v{At(0, 0, 0), At(0, -2, 0), At(4, -2, 4), At(4, 0, 4)};
    SetWallTrimFaceUVCoords(plane, v.data(), 4, 2.0f, 1);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.0f);
    // Level of that kind: orientation 2, v along z.
    std::array<PlaneVertex, 4> level{At(0, 0, 0), At(4, 0, 0), At(4, 0, 4), At(0, 0, 4)};
    SetWallTrimFaceUVCoords(plane, level.data(), 4, 2.0f, 1);
    EXPECT_FLOAT_EQ(level[2].v, 1.0f);
    EXPECT_FLOAT_EQ(level[1].v, 0.0f);
    DeletePlaneObject(plane);
}

TEST_F(WallTrimsTest, ProfilesMoveIntoTheFirstQuadrant)
{
    Objex* profile = SquareProfile(nullptr);
    MoveTrimProfileToFirstQuadrant(profile);
    EXPECT_EQ(profile->firstPoint->position.x, 0.0f);
    EXPECT_EQ(profile->firstPoint->position.z, 0.0f);
    EXPECT_EQ(LastPoint(profile)->position.z, 3.0f);
    DeleteObj(profile);
}

// The casing planes (codes 1 and 2) of the scene.
std::vector<PlaneObject*> Casings()
{
    std::vector<PlaneObject*> out;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        if (p->surfaceCode == kCasingSideOneCode || p->surfaceCode == kCasingSideTwoCode)
            out.push_back(p);
    return out;
}

TEST_F(WallTrimsTest, ADoorGetsAStandardCasingOnBothSidesAndAFlatCustomProfileFallsBack)
{
    Objex* wall = TrimmedWall();
    Objex* door = MakeOpening(wall, kDoorObj, kHingedDoorStyle, 60.0f, 36.0f, 80.0f);
    Build(wall);
    const std::vector<PlaneObject*> standard = Casings();
    ASSERT_FALSE(standard.empty());
    // The casing stands around the opening, as wide as the trim width out.
    const float low = ExtentOf(standard[0], &PlaneVertex::x).low;
    float left = low, right = low;
    for (const PlaneObject* p : standard) {
        left = std::min(left, ExtentOf(p, &PlaneVertex::x).low);
        right = std::max(right, ExtentOf(p, &PlaneVertex::x).high);
    }
    // The hole is 1 wider than the door on each side.
    EXPECT_NEAR(left, 60.0f - 19.0f - 3.0f, 0.05f);
    EXPECT_NEAR(right, 60.0f + 19.0f + 3.0f, 0.05f);

    // A custom profile of no height gets the standard casing, not a sweep to
    // infinity.
    const size_t count = standard.size();
    DeleteAllRendererObjects();
    AttachmentRecord* record = Record(door);
    record->sideOneCustom = 1;
    const RGBColor white{65535, 65535, 65535};
    record->sideOneProfile = CreateObject(kOpenPolygonObj, 0, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
    for (float x : {0.0f, 1.0f, 2.0f})
        AppendPointToObject(CreatePointAt(x, 0, 0, record->sideOneProfile), record->sideOneProfile);
    Build(wall);
    const std::vector<PlaneObject*> fallback = Casings();
    EXPECT_EQ(fallback.size(), count);
    for (const PlaneObject* p : fallback)
        for (float PlaneVertex::*axis : {&PlaneVertex::x, &PlaneVertex::y, &PlaneVertex::z}) {
            const Extent e = ExtentOf(p, axis);
            EXPECT_TRUE(std::isfinite(e.low) && std::isfinite(e.high));
        }
}

}  // namespace
