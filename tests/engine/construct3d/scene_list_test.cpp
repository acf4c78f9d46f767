/*
 * Exercises the list of plane objects that make up the 3D scene, from appending and triangulating
 * through deletion to the gate that decides whether a build may run now. An append takes part of
 * its context from shared globals: gBase2DObject and gActual3DObject are read during the call, so
 * the tests set them beforehand. Attachments and children hang under a listed plane object and
 * stay out of the top-level list headed by gGLPlaneObjects. Calls into the shell are counted by
 * its recording defaults, which shows whether those or the real hooks were reached.
 */
#include "engine/construct3d/scene_list.h"

#include "engine/fileformats/palette_links.h"
#include "engine/model/palettes.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "tests/engine/construct3d/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

class SceneListTest : public SceneTest {};

TEST_F(SceneListTest, SidednessFollowsTheOwnersType)
{
    struct Case {
        int16_t type;
        int16_t fillPattern;
        int16_t sidedness;
    };
    for (const Case& c : {Case{kWallObj, 0, 1}, Case{kFloorObj, 0, 2}, Case{kRoofObj, 0, 1}, Case{kRoofObj, 3, 2},
                          Case{kPhotoPanelObj, 0, 2}, Case{kOpeningPiece900Obj, 0, 2}, Case{41, 0, 1},
                          Case{42, 0, 2}, Case{52, 0, 2}, Case{53, 0, 1}, Case{40, 0, 2}, Case{158, 0, 2},
                          Case{kStaircaseObj, 0, 2}, Case{37, 0, 1}, Case{kRoofFace35Obj, 0, 1},
                          Case{kGroupObj, 0, 1}}) {
        PlaneObject* object = Surface(Pentagon());
        AppendPlaneObject(object, Object(c.type, c.fillPattern));
        EXPECT_EQ(object->sidedness, c.sidedness) << c.type << " " << c.fillPattern;
    }
}

TEST_F(SceneListTest, BillboardsPhotosAndFourPointRoofsAreNotTriangulated)
{
    struct Case {
        int16_t planeKind;
        int16_t ownerType;
        int polygons;
    };
    // The pentagon has five corners, so triangulating gives 5 - 2 = 3 polygons and leaving it
    // whole gives 1. The first and last cases share plane kind 0 and differ in the owner, so a
    // roof owner alone is enough to keep the polygon whole.
    for (const Case& c : {Case{0, kWallObj, 3}, Case{6, kFloorObj, 3}, Case{8, kPlantObj, 1}, Case{9, kPlantObj, 1},
                          Case{131, kPhotoPanelObj, 1}, Case{0, kRoofObj, 1}}) {
        PlaneObject* object = Surface(Pentagon(), c.planeKind);
        AppendPlaneObject(object, Object(c.ownerType));
        EXPECT_EQ(CountPolygons(object), c.polygons) << c.planeKind << " " << c.ownerType;
    }
}

TEST_F(SceneListTest, AppendRecordsTheConversionAndKeepsTheOrder)
{
    Objex* wall = Object(kWallObj);
    Objex* door = Object(kDoorObj);
    Objex* piece = Object(kSolidObj);
    // The append copies these two globals into the plane object as base and actual object and
    // takes actualType from the second, while the owner is the argument. Three different objects
    // keep a mix-up from passing.
    gBase2DObject = wall;
    gActual3DObject = door;
    PlaneObject* first = Surface(Pentagon());
    AppendPlaneObject(first, piece);
    EXPECT_EQ(first->ownerObject, piece);
    EXPECT_EQ(first->baseObject, wall);
    EXPECT_EQ(first->actualObject, door);
    EXPECT_EQ(first->actualType, kDoorObj);
    EXPECT_EQ(gDisableRenderInterrupt, 1);

    // Without an actual object the append leaves actualType as it was set before, so the 77
    // survives.
    gActual3DObject = nullptr;
    PlaneObject* second = Surface(Pentagon());
    second->actualType = 77;
    AppendPlaneObject(second, piece);
    EXPECT_EQ(second->actualType, 77);
    PlaneObject* empty = CreatePlaneObject();  // accepted without polygons
    AppendPlaneObject(empty, piece);
    EXPECT_EQ(SceneOrder(), (std::vector<PlaneObject*>{first, second, empty}));
    EXPECT_EQ(gGLPlaneObjects.last, empty);
    EXPECT_EQ(empty->prev, second);
}

TEST_F(SceneListTest, AppendLiftsThePlaneObjectByItsBaseObject)
{
    Objex* floor = Object(kFloorObj);
    floor->baseElevation = 10.0f;
    gBase2DObject = floor;
    PlaneObject* object = Surface(Pentagon());
    AppendPlaneObject(object, floor);
    // Screen y grows downward, so lifting from y 0 gives -lift at each vertex. A lift of zero
    // would let the loop pass without proving anything, hence the assertion before it.
    const float lift = ConvertWorldToScreen(10.0f, doc->itsDocState, false);
    ASSERT_NE(lift, 0.0f);
    for (const Plane* p = object->firstPlane; p; p = p->next) {
        for (int32_t i = 0; i < p->vertexCount; ++i)
            EXPECT_FLOAT_EQ(p->vertices[i].y, -lift);
    }
}

TEST_F(SceneListTest, AppendNeedsADocumentAndBothArguments)
{
    PlaneObject* object = Surface(Pentagon());
    AppendPlaneObject(object, nullptr);
    AppendPlaneObject(nullptr, Object(kWallObj));
    Objex* wall = Object(kWallObj);
    DocumentModel* saved = gCurDocument;
    gCurDocument = nullptr;
    AppendPlaneObject(object, wall);
    gCurDocument = saved;
    // A refused append changes nothing: the list stays empty, sidedness keeps its initial 0
    // instead of the 1 or 2 an append sets, and the interrupt flag is not raised.
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(object->sidedness, 0);
    EXPECT_EQ(gDisableRenderInterrupt, 0);
    // No refused call took ownership, and the object is not in the scene list that teardown
    // clears, so the test frees it itself.
    DeletePlaneObject(object);
}

TEST_F(SceneListTest, AttachmentsAreTriangulatedChildrenAreNot)
{
    Objex* wall = Object(kWallObj);
    Objex* door = Object(kDoorObj);
    gBase2DObject = wall;
    gActual3DObject = door;
    PlaneObject* face = Surface(Pentagon());
    AppendPlaneObject(face, wall);

    PlaneObject* trim = Surface(Pentagon());
    PlaneObject* moulding = Surface(Pentagon());
    AppendPlaneObjectAttachment(trim, face);
    AppendPlaneObjectAttachment(moulding, face);
    EXPECT_EQ(face->attachmentPlanes, trim);
    EXPECT_EQ(trim->next, moulding);
    EXPECT_EQ(moulding->prev, trim);
    EXPECT_EQ(trim->sidedness, 2);
    EXPECT_EQ(trim->ownerObject, wall);
    EXPECT_EQ(trim->baseObject, wall);
    EXPECT_EQ(trim->actualObject, door);
    // An attachment gets the wall's type here although its actual object is the door; a plane
    // object appended to the scene with the same globals gets the door's type.
    EXPECT_EQ(trim->actualType, kWallObj);
    EXPECT_EQ(CountPolygons(trim), 3);

    PlaneObject* hole = Surface(Pentagon());
    // A child is two-sided but gets no owner or base object, and its pentagon stays one polygon,
    // so code that walks childPlanes must expect null in both pointers.
    AppendPlaneObjectChild(hole, face);
    EXPECT_EQ(face->childPlanes, hole);
    EXPECT_EQ(hole->sidedness, 2);
    EXPECT_EQ(hole->ownerObject, nullptr);
    EXPECT_EQ(hole->baseObject, nullptr);
    EXPECT_EQ(CountPolygons(hole), 1);
    EXPECT_EQ(SceneOrder(), std::vector<PlaneObject*>{face});
}

TEST_F(SceneListTest, DeletingAnObjectsPlanesKeepsTheRestInOrder)
{
    Objex* a = Object(kWallObj);
    Objex* b = Object(kFloorObj);
    auto append = [](Objex* base) {
        gBase2DObject = base;
        PlaneObject* object = Surface(Pentagon());
        AppendPlaneObject(object, base);
        return object;
    };
    // Interleaving a and b puts the plane objects to be deleted at the head, in the middle and at
    // the tail, so one deletion has to relink all three places.
    PlaneObject* a1 = append(a);
    PlaneObject* b1 = append(b);
    PlaneObject* a2 = append(a);
    PlaneObject* b2 = append(b);
    PlaneObject* a3 = append(a);
    (void)a1, (void)a2, (void)a3;
    // Hung under a face of a: freed with it.
    gBase2DObject = a;
    PlaneObject* trim = Surface(Pentagon());
    AppendPlaneObjectAttachment(trim, a2);
    AppendPlaneObjectChild(Surface(Pentagon()), trim);

    DeleteRendererObject(a);
    EXPECT_EQ(SceneOrder(), (std::vector<PlaneObject*>{b1, b2}));
    EXPECT_EQ(gGLPlaneObjects.last, b2);
    EXPECT_EQ(b1->prev, nullptr);
    // The list keeps its end: a rebuilt object lands last.
    PlaneObject* a4 = append(a);
    EXPECT_EQ(SceneOrder(), (std::vector<PlaneObject*>{b1, b2, a4}));
    EXPECT_EQ(a4->prev, b2);

    DeleteAllRendererObjects();
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(gGLPlaneObjects.last, nullptr);
}

TEST_F(SceneListTest, ScenePlaneTexturesCoverChildrenAndAttachments)
{
    EXPECT_FALSE(SceneHasPlaneObjects());
    EXPECT_TRUE(ScenePlaneTextures().empty());
    Objex* wall = Object(kWallObj);
    gBase2DObject = wall;
    PlaneObject* face = Surface(Pentagon(), 6);
    face->surfaceMaterial.textureID = 11;
    face->faceMaterial.textureID = 12;
    AppendPlaneObject(face, wall);
    PlaneObject* hole = Surface(Pentagon());
    hole->faceMaterial.textureID = 21;
    AppendPlaneObjectChild(hole, face);
    PlaneObject* trim = Surface(Pentagon());
    trim->faceMaterial.textureID = 31;
    AppendPlaneObjectAttachment(trim, face);
    EXPECT_TRUE(SceneHasPlaneObjects());
    // One entry comes back per plane object, here the face, then its child, then its attachment.
    // The first texture is the surface material's and the second the face material's, so the face
    // yields 11 and 12.
    const std::vector<ScenePlaneTexture> textures = ScenePlaneTextures();
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(textures[0].planeKind, 6);
    EXPECT_EQ(textures[0].firstTexture, 11);
    EXPECT_EQ(textures[0].secondTexture, 12);
    EXPECT_EQ(textures[1].secondTexture, 21);
    EXPECT_EQ(textures[2].secondTexture, 31);
}

// What counts is whether the scene holds anything, not whether the deletion finds a match: the
// counter stays 0 on an empty scene, then goes to 1 for the unrelated floor, 2 for the wall and 3
// for clearing everything.
TEST_F(SceneListTest, EveryRemovalDropsTheCompiledScene)
{
    Objex* wall = Object(kWallObj);
    DeleteRendererObject(wall);  // empty scene: nothing to drop
    DeleteAllRendererObjects();
    EXPECT_EQ(shell.CountCalls("DeleteSceneDisplayList"), 0);

    gBase2DObject = wall;
    PlaneObject* face = Surface(Pentagon());
    AppendPlaneObject(face, wall);
    DeleteRendererObject(Object(kFloorObj));  // nothing of it in the scene
    EXPECT_EQ(SceneOrder(), std::vector<PlaneObject*>{face});
    EXPECT_EQ(shell.CountCalls("DeleteSceneDisplayList"), 1);
    DeleteRendererObject(wall);
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(shell.CountCalls("DeleteSceneDisplayList"), 2);
    AppendPlaneObject(Surface(Pentagon()), wall);
    DeleteAllRendererObjects();
    EXPECT_EQ(shell.CountCalls("DeleteSceneDisplayList"), 3);
}

// Deleting an object and asking which palette textures the scene draws reach
// the scene list, not the recording defaults.
TEST_F(SceneListTest, ModelReachesTheSceneThroughTheHooks)
{
    // Objects made here are not registered with the fixture, because the test deletes them itself;
    // one made by Object() would be deleted a second time in teardown.
    auto loose = [](int16_t type) {
        return CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
    };
    Objex* wall = Object(kWallObj);
    Objex* floor = loose(kFloorObj);
    AppendObjectToLayer(floor, doc->itsCurLayer);
    gBase2DObject = wall;
    PlaneObject* wallFace = Surface(Pentagon());
    AppendPlaneObject(wallFace, wall);
    gBase2DObject = floor;
    PlaneObject* floorFace = Surface(Pentagon());
    // This is the one plane object given a reference to palette 3, so the palette stops counting
    // as loaded once the floor leaves the scene.
    floorFace->faceMaterial.textureID = PaletteReferenceID(3);
    AppendPlaneObject(floorFace, floor);
    AppendPlaneObjectAttachment(Surface(Pentagon()), floorFace);
    // Cleared before the floor is deleted, so the global is not left pointing at a freed object.
    gBase2DObject = nullptr;

    EXPECT_TRUE(IsPaletteLoaded(3));
    EXPECT_FALSE(IsPaletteLoaded(4));
    DeleteObj(floor);
    EXPECT_EQ(SceneOrder(), std::vector<PlaneObject*>{wallFace});
    EXPECT_FALSE(IsPaletteLoaded(3));
    for (const char* name : {"DeleteRendererObject", "SceneHasPlaneObjects", "ScenePlaneTextures"})
        EXPECT_EQ(shell.CountCalls(name), 0) << name;

    // With the recording defaults back, the scene is out of reach.
    ResetAllHooks();
    shell.Install();
    EXPECT_FALSE(IsPaletteLoaded(3));
    DeleteObj(loose(kWallObj));
    EXPECT_EQ(shell.CountCalls("DeleteRendererObject"), 1);
    EXPECT_EQ(shell.CountCalls("ScenePlaneTextures"), 1);
}

TEST_F(SceneListTest, RenderLoopAsksTheViewToRedraw)
{
    gRefreshRender = 0;
    EXPECT_EQ(RenderLoop(), 1);
    EXPECT_EQ(gRefreshRender, 1);
    EXPECT_EQ(shell.CountCalls("SetLiveViewNeedsDisplay"), 1);
}

bool sLiveViewVisible = false;
bool LiveViewVisible() { return sLiveViewVisible; }

// A visible view builds and clears the pending flag. A hidden one builds when forced, provided the
// scene has planes and no whole rebuild is pending, and then keeps the force flag; in the other
// hidden cases the gate sets gRenderOnShow to 1 and leaves the force flag at 0.
TEST_F(SceneListTest, GateBuildsOnlyForAVisibleViewUnlessForced)
{
    gShellServices.IsLiveViewVisible = &LiveViewVisible;
    Objex* wall = Object(kWallObj);
    struct Case {
        bool sceneHasPlanes;
        uint8_t renderOnShow, force;
        bool visible;
        bool builds;
        uint8_t renderOnShowAfter, forceAfter;
    };
    const Case cases[] = {
             Case{true, 0, 0, false, false, 1, 0},  // hidden: only remember
             Case{true, 1, 0, false, false, 1, 0},
             Case{true, 1, 0, true, true, 0, 0},    // visible: build
             Case{true, 0, 0, true, true, 0, 0},
             Case{true, 0, 1, false, true, 0, 1},   // forced: build at once, hidden or not
             Case{true, 1, 1, false, false, 1, 0},  // whole rebuild pending: not forced
             Case{false, 0, 1, false, false, 1, 0}, // empty scene: not forced
             Case{false, 0, 1, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        DeleteAllRendererObjects();
        if (c.sceneHasPlanes)
            AppendPlaneObject(Surface(Pentagon()), wall);
        gRenderOnShow = c.renderOnShow;
        gForceRenderObjectNow = c.force;
        sLiveViewVisible = c.visible;
        EXPECT_EQ(SceneBuildAllowed(), c.builds);
        EXPECT_EQ(gRenderOnShow, c.renderOnShowAfter);
        EXPECT_EQ(gForceRenderObjectNow, c.forceAfter);
    }
}

// With gRenderOnShow at 1 a forced build is refused while the view is hidden, as the gate's table
// shows, so the first build waits until the view is visible.
TEST_F(SceneListTest, FlagsStartAsTheViewExpects)
{
    EXPECT_EQ(gRenderOnShow, 1);
    EXPECT_EQ(gRefreshRender, 1);
    EXPECT_EQ(gForceRenderObjectNow, 0);
    EXPECT_EQ(gDisableRenderInterrupt, 0);
    EXPECT_EQ(gEnableBackgroundRendering, 0);
}

}  // namespace
