#include "engine/construct3d/surfaces.h"

#include "engine/model/lines.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Poinz* PointAt(Objex* object, int index)
{
    Poinz* p = object->firstPoint;
    for (int i = 0; i < index && p; ++i)
        p = p->next;
    return p;
}

float Distance(const PlaneVertex& a, const PlaneVertex& b) { return Get3DLineLength(a.x, a.y, a.z, b.x, b.y, b.z); }

class SurfacesTest : public BuildTest {
protected:
    // A band of two rings of two points: a, c on ring 0 and b, d on ring 1,
    // 100 apart along the ring and 50 up across.
    struct Corners {
        Poinz* a;
        Poinz* b;
        Poinz* c;
        Poinz* d;
    };
    Corners Band(Objex*& band)
    {
        band = Loose(Make(kSolidObj, {{{0, 0, 0}, {100, 0, 0}}, {{0, -50, 0}, {100, -50, 0}}}, false));
        return {PointAt(band, 0), PointAt(band, 2), PointAt(band, 1), PointAt(band, 3)};
    }

    // Bends the band in the plan: out along +z at its start, back at its end.
    static void Bend(const Corners& k)
    {
        for (Poinz* p : {k.a, k.b}) {
            p->outTangent = {100, 0, 100};
            p->extraVector = {0, -50, 0};
        }
        for (Poinz* p : {k.c, k.d}) {
            p->inTangent = {100, 0, -100};
            p->extraVector = {0, -50, 0};
        }
    }

    static int CountScenePolygons(int16_t planeKind)
    {
        int count = 0;
        for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
            EXPECT_EQ(p->planeKind, planeKind);
            EXPECT_EQ(CountPolygons(p), 1);
            ++count;
        }
        return count;
    }
};

TEST_F(SurfacesTest, AFlatPatchIsOneQuadLeftForTheCaller)
{
    Objex* band = nullptr;
    const Corners k = Band(band);
    k.a->lengthAlongRing = 10.0f;
    k.c->lengthAlongRing = 110.0f;
    k.a->ringLength = 400.0f;
    PlaneObject* face = CreatePlaneObject();
    face->surfaceCode = kCurvedSurfaceObj;
    gCurPlaneObject = face;

    RenderBicubicSurface(k.a, k.b, k.c, k.d, band);

    ASSERT_EQ(gCurPlaneObject, face);
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    ASSERT_EQ(CountPolygons(face), 1);
    const Plane& quad = *face->firstPlane;
    ASSERT_EQ(quad.vertexCount, 4);
    // C, D, B, A with u from A's distance to C's, v from 1 to 0 and back.
    const Poinz* order[] = {k.c, k.d, k.b, k.a};
    const float u[] = {10.0f / 400, 10.0f / 400, 110.0f / 400, 110.0f / 400};
    const float v[] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.vertices[i].x, order[i]->position.x) << i;
        EXPECT_EQ(quad.vertices[i].y, order[i]->position.y) << i;
        EXPECT_FLOAT_EQ(quad.vertices[i].u, u[i]) << i;
        EXPECT_EQ(quad.vertices[i].v, v[i]) << i;
    }
    EXPECT_EQ(face->surfaceCode, 7);
    EXPECT_EQ(face->surfaceMaterial.textureIDSource, &k.a->leftTextureID);
    EXPECT_EQ(face->surfaceMaterial.colorSource, &k.a->leftColor);
    EXPECT_EQ(face->faceMaterial.textureScaleSource, &k.a->rightTextureScale);
    DeletePlaneObject(face);
    gCurPlaneObject = nullptr;
}

TEST_F(SurfacesTest, AWallsFlatFaceRisesToItsFirstSegmentAboveTheFloorDepth)
{
    Objex* wall = Loose(Make(kWallObj, {{{0, 0, 0}, {300, 0, 0}}}, false));
    wall->firstPoint->startHeight = 96.0f;         // 192 plan units
    wall->firstPoint->segmentBaseElevation = 4.0f;
    wall->param3 = 6.0f;                           // 12 plan units
    Objex* band = nullptr;
    const Corners k = Band(band);
    k.a->position.y = 10.0f;
    PlaneObject* face = CreatePlaneObject();
    gCurPlaneObject = face;

    RenderBicubicSurface(k.a, k.b, k.c, k.d, wall);

    const PlaneVertex* q = face->firstPlane->vertices;
    EXPECT_EQ(q[1].y, 10.0f - 204.0f);  // D
    EXPECT_EQ(q[2].y, 10.0f - 204.0f);  // B
    EXPECT_EQ(q[3].y, 10.0f);           // A
    EXPECT_EQ(face->baseElevation, 4.0f);
    DeletePlaneObject(face);
    gCurPlaneObject = nullptr;
}

TEST_F(SurfacesTest, ACurvedPatchMakesOneStripPerStepWithUAdvancingByEachStrip)
{
    settings->surfaceSubdivisions = 8;
    gBase2DObject = Loose(Make(kClosedPolygonObj));
    gBase2DObject->baseElevation = 0.0f;
    Objex* band = nullptr;
    const Corners k = Band(band);
    Bend(k);
    k.a->lengthAlongRing = 20.0f;
    k.a->ringLength = 500.0f;

    RenderBicubicSurface(k.a, k.b, k.c, k.d, band);

    EXPECT_EQ(gCurPlaneObject, nullptr);
    EXPECT_EQ(CountScenePolygons(kCurvedPatchPlane), 8);
    float expectedStart = 20.0f / 500.0f;
    float bulge = 0.0f;
    for (const PlaneObject* strip = gGLPlaneObjects.first; strip; strip = strip->next) {
        const PlaneVertex* q = strip->firstPlane->vertices;
        EXPECT_EQ(strip->surfaceCode, kSolidObj);
        EXPECT_NEAR(q[0].u, expectedStart, 1e-5);
        EXPECT_NEAR(q[3].u - q[0].u, Distance(q[0], q[3]) / 500.0f, 1e-5);
        expectedStart = q[3].u;
        bulge = std::fmax(bulge, q[3].z);
    }
    const float along = expectedStart * 500.0f - 20.0f;  // the arc, a little longer than its chord
    EXPECT_GT(along, 100.0f);
    EXPECT_LT(along, 150.0f);
    EXPECT_GT(bulge, 10.0f);
    gBase2DObject = nullptr;
}

TEST_F(SurfacesTest, CurvedPatchStripsFollowTheQualityOfWhatIsConverted)
{
    settings->splineSteps = 4;
    settings->surfaceSubdivisions = 6;
    settings->doorTrimDetail = 2;
    Objex* floor = Loose(Make(kFloorObj));
    Objex* shape = Loose(Make(kClosedPolygonObj));
    Objex* window = Loose(Make(kWindowObj));
    auto* record = new AttachmentRecord{};
    record->style = kCustomWindowStyle;
    window->typeData = record;
    const struct {
        Objex* base;
        Objex* current;
        int strips;
    } cases[] = {{nullptr, nullptr, 3}, {floor, floor, 4}, {shape, shape, 6}, {shape, window, 2}};
    for (const auto& c : cases) {
        gBase2DObject = c.base;
        gActual3DObject = c.current;
        Objex* band = nullptr;
        const Corners k = Band(band);
        Bend(k);
        RenderBicubicSurface(k.a, k.b, k.c, k.d, band);
        EXPECT_EQ(SceneSize(), c.strips);
        DeleteAllRendererObjects();
    }
    gBase2DObject = gActual3DObject = nullptr;
}

TEST_F(SurfacesTest, TheClosingPatchRunsUFromItsStartByItsLength)
{
    PlaneObject* face = CreatePlaneObject();
    gCurPlaneObject = face;
    const Vector3 p1{0, 0, 80}, p2{0, -50, 80}, p3{0, -50, 0}, p4{60, 0, 80};
    RenderMeshPlane(p1, p2, p3, p4, 400.0f, 300.0f, 0.0f, 0.0f);
    const PlaneVertex* q = face->firstPlane->vertices;
    EXPECT_FLOAT_EQ(q[0].u, 300.0f / 400);
    EXPECT_FLOAT_EQ(q[2].u, 360.0f / 400);  // |p4 - p1| = 60
    EXPECT_EQ(q[0].hiddenEdge, 1);
    EXPECT_EQ(q[3].hiddenEdge, 4);
    DeletePlaneObject(face);
    gCurPlaneObject = nullptr;
}

TEST_F(SurfacesTest, WallHeightByTopStyleAtEitherEnd)
{
    // Heights 96 and 48 world inches are 192 and 96 plan units; pitch 6 over a
    // segment of 100 plan units rises 50.
    struct Case {
        int32_t style;
        float first;
        float far;
    };
    for (const Case& c : {Case{0, 192, 192}, Case{12, 192, 192}, Case{1, 192, 96}, Case{11, 192, 96},
                          Case{8, 96, 192}, Case{2, 192, 242}, Case{3, 242, 192}}) {
        Objex* wall = Loose(Make(kWallObj, {{{0, 0, 0}, {60, 0, 80}}}, false));
        Poinz* p = wall->firstPoint;
        p->topStyle = c.style;
        p->startHeight = 96.0f;
        p->endHeight = 48.0f;
        p->pitchA = 6.0f;
        EXPECT_FLOAT_EQ(GetWallHeight(p, 1), c.first) << c.style;
        EXPECT_FLOAT_EQ(GetWallHeight(p, 2), c.far) << c.style;
    }
}

TEST_F(SurfacesTest, TheLastPointOfAnOpenWallHasNoHeightButAClosedWallGoesRound)
{
    Objex* wall = Loose(Make(kWallObj, {Square()}, false));
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        p->topStyle = 2;
        p->startHeight = 96.0f;
        p->pitchA = 6.0f;
    }
    Poinz* last = PointAt(wall, 3);
    EXPECT_EQ(GetWallHeight(last, 2), 0.0f);
    wall->closed = 1;
    EXPECT_FLOAT_EQ(GetWallHeight(last, 2), 242.0f);
}

TEST_F(SurfacesTest, PlanarMaterialsComeFromTheSlotsOfThePieceOrItsFirstPoint)
{
    struct Case {
        int16_t type;
        int slot;     // 0: the first point's sides
        float lift;   // plan units
    };
    for (const Case& c : {Case{kWallTopOutlineObj, 1, 96}, Case{kTopSurfacePieceObj, 1, 96}, Case{kFloorObj, 2, 96},
                          Case{kFloorCutoutObj, 2, 96}, Case{kSlabPieceObj, 2, 96}, Case{kCabinetPieceObj, 2, 96},
                          Case{kWallBottomOutlineObj, 2, 0}, Case{kFloorCutoutFillObj, 2, 0},
                          Case{kFloorUndersideObj, 3, 0}, Case{kCabinetSecondFaceObj, 3, 0},
                          Case{kClosedPolygonObj, 0, 0}}) {
        Objex* piece = Loose(Make(c.type, {Square(-10.0f)}));
        piece->param3 = 48.0f;
        piece->textureID2 = 5;
        piece->uvBounds = {0, 0, 100, 100};
        PlaneObject* object = CreatePlaneObject();
        gCurPlaneObject = object;
        RenderPlanarSurface(piece->firstPoint, 4, true, piece);
        ASSERT_EQ(CountPolygons(object), 1) << c.type;
        EXPECT_EQ(object->planeKind, kSurfacePlane);
        for (int i = 0; i < object->firstPlane->vertexCount; ++i)
            EXPECT_EQ(object->firstPlane->vertices[i].y, -10.0f - c.lift) << c.type;
        const PlaneMaterial& s = object->surfaceMaterial;
        const PlaneMaterial& f = object->faceMaterial;
        switch (c.slot) {
        case 1:
            EXPECT_EQ(s.textureIDSource, &piece->textureID) << c.type;
            EXPECT_EQ(f.colorSource, &piece->fillColor) << c.type;
            EXPECT_EQ(f.textureScaleSource, &piece->textureScale1) << c.type;
            break;
        case 2:
            EXPECT_EQ(s.textureID, 5) << c.type;
            EXPECT_EQ(s.colorSource, &piece->color2) << c.type;
            EXPECT_EQ(f.textureIDSource, &piece->textureID2) << c.type;
            break;
        case 3:
            EXPECT_EQ(s.textureIDSource, &piece->textureID3) << c.type;
            EXPECT_EQ(f.textureScaleSource, &piece->textureScale3) << c.type;
            break;
        default:
            EXPECT_EQ(s.textureIDSource, &piece->firstPoint->leftTextureID);
            EXPECT_EQ(s.colorSource, &piece->firstPoint->leftColor);
            EXPECT_EQ(s.textureScaleSource, &piece->textureScale2);
            EXPECT_EQ(f.textureIDSource, &piece->firstPoint->rightTextureID);
            EXPECT_EQ(f.textureScaleSource, &piece->textureScale3);
            break;
        }
        DeletePlaneObject(object);
    }
    gCurPlaneObject = nullptr;
}

TEST_F(SurfacesTest, FasciasTakeTheRoofsThirdTextureAndPanelPlanesThePanelsFourth)
{
    Objex* roof = Loose(Make(kRoofObj));
    roof->textureID3 = 33;
    Objex* panel = Loose(Make(kRoofPanelObj));
    panel->textureID4 = 44;
    Objex* fascia = Loose(Make(kRoofFace35Obj, {Square()}));
    Objex* plane = Loose(Make(kRoofPanelPlaneObj, {Square()}));
    PlaneObject* object = CreatePlaneObject();
    gCurPlaneObject = object;

    gBase2DObject = roof;
    RenderPlanarSurface(fascia->firstPoint, 4, true, fascia);
    EXPECT_EQ(object->surfaceMaterial.textureID, 33);
    EXPECT_EQ(object->surfaceMaterial.textureIDSource, &roof->textureID3);
    EXPECT_EQ(object->faceMaterial.textureIDSource, &fascia->firstPoint->rightTextureID);

    gActual3DObject = panel;
    RenderPlanarSurface(plane->firstPoint, 4, true, plane);
    EXPECT_EQ(object->faceMaterial.textureID, 44);
    EXPECT_EQ(object->faceMaterial.colorSource, &panel->color4);

    gActual3DObject = nullptr;
    RenderPlanarSurface(plane->firstPoint, 4, true, plane);
    EXPECT_EQ(object->surfaceMaterial.textureID, 0);
    EXPECT_EQ(object->surfaceMaterial.colorSource, nullptr);
    EXPECT_EQ(object->faceColor, (RGBColor{65535, 65535, 65535}));

    EXPECT_EQ(CountPolygons(object), 3);
    DeletePlaneObject(object);
    gCurPlaneObject = nullptr;
    gBase2DObject = nullptr;
}

TEST_F(SurfacesTest, TheNormalFacesTheOtherWayWhenReversed)
{
    Objex* piece = Loose(Make(kClosedPolygonObj, {Square()}));
    PlaneObject* object = CreatePlaneObject();
    gCurPlaneObject = object;
    RenderPlanarSurface(piece->firstPoint, 4, false, piece);
    RenderPlanarSurface(piece->firstPoint, 4, true, piece);
    const Plane* first = object->firstPlane;
    ASSERT_NE(first->next, nullptr);
    EXPECT_NE(first->normal.y, 0.0f);
    EXPECT_EQ(first->normal.y, -first->next->normal.y);
    DeletePlaneObject(object);
    gCurPlaneObject = nullptr;
}

TEST_F(SurfacesTest, ARingOfOnePointAddsNothing)
{
    Objex* piece = Loose(Make(kClosedPolygonObj, {{{5, 0, 5}}}));
    PlaneObject* object = CreatePlaneObject();
    object->planeKind = 3;
    gCurPlaneObject = object;
    RenderPlanarSurface(piece->firstPoint, 1, true, piece);
    EXPECT_EQ(object->firstPlane, nullptr);
    EXPECT_EQ(object->planeKind, 3);
    DeletePlaneObject(object);
    gCurPlaneObject = nullptr;
}

}  // namespace
