#include "engine/render/render_passes.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/document_lists.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_renderers.h"
#include "engine/render/hole_cutting.h"
#include "engine/render/material_rules.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/selection_names.h"
#include "engine/render/surface_materials.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const Texel kClear{0, 0, 255, 255};

class RenderPassesTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (HasFatalFailure())
            return;
        settings->lightIntensity = 0.0f;
        settings->cameraMode = 2;
        gCurrentStencilValue = 2;
        gBreakOpenGLRender = 0;
        g3DViewPrintInterrupted = 0;
        gRenderOpenGLAntiAlias = 0;
        gRenderingShadowMapAntiAlias = 0;
        gGLPickMode = 0;
        firstFloor = GetLayerFromName("First Floor");
        ASSERT_NE(firstFloor, nullptr);
        wallObject.type = kWallObj;
        wallObject.layer = firstFloor;
    }

    void TearDown() override
    {
        gGLPickMode = 0;
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        gRenderOpenGLAntiAlias = 0;
        gBreakOpenGLRender = 0;
        RenderTest::TearDown();
    }

    // A white rectangle facing the viewer, not yet in any list.
    PlaneObject* Rect(float x0, float y0, float x1, float y1, int16_t code, Objex* base)
    {
        PlaneObject* object = CreatePlaneObject();
        auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 4));
        // y is drawn negated.
        const float corners[4][2] = {{x0, -y0}, {x1, -y0}, {x1, -y1}, {x0, -y1}};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i][0], corners[i][1], 0.0f, 0, float(i == 1 || i == 2), float(i >= 2)};
        AppendPlane(v, 4, 0.0f, 0.0f, 1.0f, object);
        object->faceColor = RGBColor{65535, 65535, 65535};
        object->surfaceCode = code;
        object->baseObject = base;
        object->actualObject = base;
        object->ownerObject = base;
        object->actualType = base->type;
        return object;
    }

    PlaneObject* Add(PlaneObject* object)
    {
        LinkPlaneObject(scene, object);
        return object;
    }

    static bool IsClear(const Texel& t) { return t == kClear; }

    // A cleared frame with marks left in the stencil from an earlier frame
    // (only a clear takes them away), drawn blended at equal depth, so that
    // every drawing of a translucent surface shows.
    void ResetBlendedFrameWithMarks()
    {
        glClearStencil(1);
        ResetFrameState();
        glClearStencil(0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gCurrentStencilValue = 2;
    }

    // The frame's colour, depth and stencil.
    struct Picture {
        std::vector<uint32_t> colour, depth;
        std::vector<uint8_t> stencil;
        bool operator==(const Picture&) const = default;
    };
    static Picture ReadPicture()
    {
        glFinish();
        Picture p{std::vector<uint32_t>(kFrameSize * kFrameSize), std::vector<uint32_t>(kFrameSize * kFrameSize),
                  std::vector<uint8_t>(kFrameSize * kFrameSize)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, p.colour.data());
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, p.depth.data());
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, p.stencil.data());
        return p;
    }

    // The scene walked on a fresh smooth-shaded frame, its surfaces sent one
    // by one or gathered, and the frame read back.
    Picture DrawScene(bool gathered)
    {
        gFinalSurfacesBatched = gathered;
        ResetFinalColorCaches();
        ResetFrameState();
        glShadeModel(GL_SMOOTH);
        RenderGLPlaneObjects(scene.first);
        gFinalSurfacesBatched = true;
        return ReadPicture();
    }

    PlaneObjectList scene;
    Layer* firstFloor = nullptr;
    Objex wallObject{};
};

TEST(VisibilityRule, EveryRenderOptionBit)
{
    struct Case {
        int16_t code;
        int16_t actualType;
        int32_t actualSubtype;
        int16_t baseType;
        int32_t baseSubtype;
        bool componentGroup;  // the base object's root is a group of subtype 111
        int32_t bits;
        bool drawn;
    };
    const Case cases[] = {
        // floors, cut-outs, pools and grid planes have their own steps
        {36, 0, 0, 0, 0, false, 0, false},
        {48, 0, 0, 0, 0, false, 0, false},
        {171, 0, 0, 0, 0, false, 0, false},
        {173, 0, 0, 0, 0, false, 0, false},
        {13, 0, 0, 13, 0, false, 0, false},
        {13, 0, 0, 1000, 170, false, 0, true},
        {13, 0, 0, 13, 177, false, 0, true},
        // roofs bit
        {1, 160, 0, 0, 0, false, 8, false},
        {19, 166, 0, 0, 0, false, 8, false},
        {1, 8, 0, 0, 0, false, 8, true},
        {61, 160, 0, 0, 0, false, 0, true},
        {32, 0, 0, 0, 0, false, 8, false},
        {59, 0, 0, 0, 0, false, 8, false},
        {32, 0, 0, 0, 0, false, 1 | 2 | 4 | 128 | 256 | 512, true},
        // doors bit, or the roofs bit for a skylight's frame
        {20, 160, 0, 0, 0, false, 8, false},
        {20, 160, 0, 0, 0, false, 1, true},
        {20, 20, 0, 0, 0, false, 1, false},
        {128, 20, 0, 0, 0, false, 8, true},
        // objects bit
        {15, 0, 0, 0, 0, false, 2, false},
        {194, 0, 0, 0, 0, false, 2, false},
        {136, 0, 0, 0, 0, false, 1, true},
        {52, 0, 0, 136, 0, false, 2, false},
        {52, 0, 0, 52, 0, false, 2, true},
        {10, 10, 0, 10, 0, true, 2, false},
        {10, 10, 0, 10, 0, true, 0, true},
        {42, 10, 0, 10, 0, false, 2, true},
        // ceilings belong to the ceiling step
        {10, 10, 183, 10, 0, false, 0, false},
        {42, 10, 184, 10, 0, false, 0, false},
        // electrical, plumbing, HVAC
        {111, 68, 0, 0, 0, false, 128, false},
        {111, 0, 75, 0, 0, false, 128, false},
        {111, 68, 0, 0, 0, false, 256, true},
        {111, 98, 0, 0, 0, false, 256, false},
        {111, 0, 90, 0, 0, false, 256, false},
        {111, 120, 0, 0, 0, false, 512, false},
        {111, 0, 124, 0, 0, false, 512, false},
        {111, 120, 0, 0, 0, false, 128 | 256, true},
        // plants are not surfaces of this rule
        {8, 0, 0, 0, 0, false, 4, true},
    };
    for (const Case& c : cases) {
        Objex actual{}, base{}, root{};
        actual.type = c.actualType;
        actual.subtype = c.actualSubtype;
        base.type = c.baseType;
        base.subtype = c.baseSubtype;
        if (c.componentGroup) {
            root.type = kGroupObj;
            root.subtype = 111;
            base.parent = &root;
        }
        PlaneObject object{};
        object.surfaceCode = c.code;
        object.actualObject = &actual;
        object.baseObject = &base;
        DocState settings{};
        settings.setting222 = c.bits;
        EXPECT_EQ(DrawnInMainWalk(object, settings), c.drawn)
            << "code " << c.code << " actual " << c.actualType << "/" << c.actualSubtype << " bits " << c.bits;
    }
}

TEST(CutOutSide, FloorCutOutsByTheViewersSide)
{
    PlaneObject cutOut{};
    PlaneVertex vertex{0.0f, -50.0f, 0.0f, 0, 0, 0};  // 50 units up
    Plane plane{};
    plane.vertices = &vertex;
    plane.vertexCount = 1;
    cutOut.firstPlane = &plane;
    struct Case {
        int16_t camera;
        float eye;
        int16_t code;
        bool cuts;
    };
    const Case cases[] = {
        {2, 0, 48, true},   {2, 0, 127, false},   {2, 0, 171, true},
        {1, 100, 48, true}, {1, 100, 127, false}, {1, 50, 48, false},
        {1, 50, 127, true}, {1, 10, 127, true},   {1, 10, 171, true},
    };
    for (const Case& c : cases) {
        DocState settings{};
        settings.cameraMode = c.camera;
        settings.walkEyeHeight = c.eye;
        cutOut.surfaceCode = c.code;
        const bool above = ViewerAbove(cutOut, settings, true);
        EXPECT_EQ(CutOutFacesViewer(cutOut, above), c.cuts) << c.camera << " " << c.eye << " " << c.code;
    }
    // A cut-out without vertices keeps the side of the one before it.
    PlaneObject empty{};
    DocState walk{};
    walk.cameraMode = 1;
    EXPECT_FALSE(ViewerAbove(empty, walk, false));
    EXPECT_TRUE(ViewerAbove(empty, walk, true));
}

TEST_F(RenderPassesTest, FloorCutOutCutsFromAboveAndItsFillFromBelow)
{
    Objex floor{}, cut{};
    floor.type = kFloorObj;
    floor.layer = firstFloor;
    floor.param3 = 10.0f;
    cut.type = kFloorCutoutObj;
    cut.layer = firstFloor;
    cut.param3 = 10.0f;
    Add(Rect(-1, -1, 1, 1, 13, &floor));
    // Its first vertex stands 0.25 units below the origin.
    PlaneObject* hole = Add(Rect(-0.25f, -0.25f, 0.25f, 0.25f, 48, &cut));
    struct Case {
        int16_t code, camera;
        float eye;
        bool cut;
    } cases[] = {{48, 2, -1, true},    {48, 1, 0, true},     {48, 1, -0.25f, false}, {127, 2, -1, false},
                 {127, 1, 0, false},   {127, 1, -0.25f, true}, {127, 1, -0.5f, true}};
    for (const Case& c : cases) {
        ResetFrameState();
        hole->surfaceCode = c.code;
        settings->cameraMode = c.camera;
        settings->walkEyeHeight = c.eye;
        RenderGLFloorPlaneObjects(scene.first, false);
        EXPECT_EQ(IsClear(CenterPixel()), c.cut) << c.code << " " << c.camera << " " << c.eye;
        EXPECT_FALSE(IsClear(PixelAt(2, 2)));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    }
}

// One quad over the whole frame with the stencil test on (its operations as set).
void DrawWholeFrameThroughTheStencilTest()
{
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_STENCIL_TEST);
}

// A pass that promises a cleared stencil lets the walks leave out their
// clears of it until they mark it: the frame (colours, depths, stencil) is the
// one drawn with every clear, for floors cut from above and below, a pool
// outline, and a promise not kept (a stencil operation left set) or broken
// by a scissor.
TEST_F(RenderPassesTest, LeftOutStencilClearsDrawTheFrameOfEveryClear)
{
    Objex floor{}, cut{}, upper{};
    floor.type = kFloorObj;
    floor.layer = firstFloor;
    floor.param3 = 10.0f;
    cut.type = kFloorCutoutObj;
    cut.layer = firstFloor;
    cut.param3 = 10.0f;
    upper = floor;
    upper.layer = GetLayerFromName("Second Floor");
    Add(Rect(-1, -1, 1, 1, 13, &floor));
    Add(Rect(-0.6f, -0.9f, 0.9f, 0.2f, 13, &upper));
    PlaneObject* hole = Add(Rect(-0.25f, -0.25f, 0.25f, 0.25f, 48, &cut));
    Add(Rect(0.3f, 0.3f, 0.7f, 0.8f, 48, &cut));
    const auto read = [] { return ReadPicture(); };
    enum class Promise { kept, operationLeft, scissored };
    struct Case {
        int16_t code, camera;
        float eye;
        Promise promise;
    } cases[] = {{48, 2, -1, Promise::kept},          {127, 1, -0.25f, Promise::kept},
                 {171 /* a pool outline */, 2, -1, Promise::kept}, {48, 2, -1, Promise::operationLeft},
                 {48, 2, -1, Promise::scissored}};
    for (const Case& c : cases) {
        hole->surfaceCode = c.code;
        settings->cameraMode = c.camera;
        settings->walkEyeHeight = c.eye;
        const auto draw = [this, &c](bool promised) {
            // Marks left from an earlier frame: only a clear takes them away.
            glClearStencil(1);
            ResetFrameState();
            glClearStencil(0);
            glEnable(GL_DEPTH_TEST);
            if (c.promise == Promise::operationLeft)
                glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            if (c.promise == Promise::scissored) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, kFrameSize, kFrameSize / 2);
                glClear(GL_STENCIL_BUFFER_BIT);
            } else {
                glClear(GL_STENCIL_BUFFER_BIT);
            }
            if (promised)
                BeginStencilKnownClear();
            glDisable(GL_SCISSOR_TEST);
            if (c.promise == Promise::operationLeft) {
                // Drawing under the operation left set marks the stencil.
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glDisable(GL_DEPTH_TEST);
                DrawWholeFrameThroughTheStencilTest();
                glEnable(GL_DEPTH_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            }
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            RenderGLPlaneObjects(scene.first);
            EndStencilKnownClear();
        };
        draw(false);
        const Picture plain = read();
        draw(true);
        const Picture promised = read();
        EXPECT_TRUE(plain.colour == promised.colour) << c.code << " " << static_cast<int>(c.promise);
        EXPECT_TRUE(plain.depth == promised.depth) << c.code << " " << static_cast<int>(c.promise);
        EXPECT_TRUE(plain.stencil == promised.stencil) << c.code << " " << static_cast<int>(c.promise);
    }
}

// The floor walks clear the stencil on a layer only when they draw on it: a
// frame with floors on some of the three layers, cut-outs, a holed face and
// marks left from an earlier frame draws what clearing on every layer draws,
// with and without a pass's promise of a cleared stencil.
TEST_F(RenderPassesTest, FloorLayersWithoutFloorsDrawTheFrameOfAClearOnEveryLayer)
{
    const std::array<Layer*, 3> layers = {firstFloor, GetLayerFromName("Second Floor"),
                                          GetLayerFromName("Third Floor")};
    ASSERT_NE(layers[1], nullptr);
    ASSERT_NE(layers[2], nullptr);
    FloorsOfLayers records(layers);
    std::array<Objex, 3>& floors = records.floors;
    std::array<Objex, 3>& cuts = records.cuts;
    const auto read = [] {
        glFinish();
        std::vector<uint32_t> p(2 * kFrameSize * kFrameSize);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     p.data() + kFrameSize * kFrameSize);
        return p;
    };
    // Bit i: layer i has a floor; cut-outs lie on the first layer, and on
    // the third when `cutThird`.
    struct Case {
        int floorsOn;
        bool cutThird;
    } cases[] = {{0b001, false}, {0b101, false}, {0b010, false}, {0b100, true},
                 {0b000, true},  {0b011, true},  {0b110, false}, {0b000, false}};
    for (const Case& c : cases) {
        DeletePlaneObjectChain(scene.first);
        scene = PlaneObjectList{};
        // A holed face marks the stencil before the floors.
        PlaneObject* face = Add(Rect(-0.9f, 0.5f, 0.9f, 0.9f, 8, &wallObject));
        face->childPlanes = Rect(-0.2f, 0.6f, 0.2f, 0.8f, 61, &wallObject);
        // Translucent floors of their own colours over each other, blended
        // at equal depth: every drawing of a floor shows, so one masked by
        // marks it should not see leaves its trace.
        for (int i = 0; i < 3; ++i) {
            if (!(c.floorsOn & (1 << i)))
                continue;
            PlaneObject* floor = Add(Rect(-1.0f + 0.1f * i, -1, 1, 0.4f - 0.2f * i, 13, &floors[i]));
            floor->faceColor =
                RGBColor{static_cast<uint16_t>(65535 - 20000 * i), static_cast<uint16_t>(20000 * i), 30000};
            floor->alpha = 160;
        }
        Add(Rect(-0.25f, -0.25f, 0.25f, 0.25f, 48, &cuts[0]));
        if (c.cutThird)
            Add(Rect(0.3f, -0.8f, 0.7f, -0.4f, 48, &cuts[2]));
        for (const bool promised : {false, true}) {
            const auto draw = [&](bool everyLayer) {
                gStencilClearedOnEveryFloorLayer = everyLayer;
                ResetBlendedFrameWithMarks();
                if (promised) {
                    glClear(GL_STENCIL_BUFFER_BIT);
                    BeginStencilKnownClear();
                }
                RenderGLPlaneObjects(scene.first);
                EndStencilKnownClear();
                glDepthFunc(GL_LESS);
                glDisable(GL_BLEND);
                gStencilClearedOnEveryFloorLayer = false;
                return read();
            };
            const std::vector<uint32_t> everyLayer = draw(true);
            const std::vector<uint32_t> onlyWhereDrawn = draw(false);
            EXPECT_TRUE(everyLayer == onlyWhereDrawn) << c.floorsOn << " " << c.cutThird << " " << promised;
        }
    }
}

// The walk's later steps read only the records of their kinds, which its main
// step sorted out of the list: the same colour, depth and stencil as following
// the links through every record, for floors on some of the layers, cut-outs
// seen from above and below, a pool, a cut ceiling and see-through faces. The
// sorting lives only while the walk runs: a floor added after it is drawn by
// a floor step called alone.
TEST_F(RenderPassesTest, AWalkReadingItsRecordsFromAnArrayDrawsWhatFollowingTheLinksDraws)
{
    const std::array<Layer*, 3> layers = {firstFloor, GetLayerFromName("Second Floor"),
                                          GetLayerFromName("Third Floor")};
    ASSERT_NE(layers[2], nullptr);
    FloorsOfLayers records(layers);
    Objex pool{}, ceiling{}, ceilingCut{};
    pool.type = kFloorObj;
    pool.layer = firstFloor;
    ceiling.type = kFloorObj;
    ceiling.subtype = 183;  // a ceiling
    ceiling.layer = firstFloor;
    ceilingCut = ceiling;
    ceilingCut.subtype = 184;  // its cut-out
    const auto read = [] { return ReadPicture(); };
    const auto reset = [this] { ResetBlendedFrameWithMarks(); };
    const auto finish = [] {
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
    };
    struct Case {
        const char* name;
        int floorsOn;  // bit i: a floor on layer i
        int16_t cutCode, camera;
        float eye;
        bool poolAndCeiling, seeThrough;
    } cases[] = {{"floors from above", 0b101, 48, 2, -1.0f, false, false},
                 {"cut from below", 0b011, 127, 1, -0.25f, false, false},
                 {"pool and ceiling", 0b001, 48, 2, -1.0f, true, false},
                 {"see-through", 0b110, 48, 2, -1.0f, false, true},
                 {"everything", 0b111, 48, 2, -1.0f, true, true}};
    for (const Case& c : cases) {
        DeletePlaneObjectChain(scene.first);
        scene = PlaneObjectList{};
        settings->cameraMode = c.camera;
        settings->walkEyeHeight = c.eye;
        PlaneObject* face = Add(Rect(-0.9f, 0.5f, 0.9f, 0.9f, 8, &wallObject));
        face->childPlanes = Rect(-0.2f, 0.6f, 0.2f, 0.8f, 61, &wallObject);
        for (int i = 0; i < 3; ++i) {
            if (!(c.floorsOn & (1 << i)))
                continue;
            PlaneObject* floor = Add(Rect(-1.0f + 0.1f * i, -1, 1, 0.4f - 0.2f * i, 13, &records.floors[i]));
            floor->faceColor =
                RGBColor{static_cast<uint16_t>(65535 - 20000 * i), static_cast<uint16_t>(20000 * i), 30000};
            floor->alpha = 160;
        }
        Add(Rect(-0.25f, -0.25f, 0.25f, 0.25f, c.cutCode, &records.cuts[0]));
        if (c.poolAndCeiling) {
            Add(Rect(0.3f, -0.9f, 0.8f, -0.5f, 171, &pool));
            PlaneObject* grid = Add(Rect(0.2f, -1.0f, 0.9f, -0.4f, 173, &pool));
            grid->faceColor = RGBColor{0, 40000, 65535};
            PlaneObject* top = Add(Rect(-0.8f, 0.0f, 0.0f, 0.45f, 10, &ceiling));
            top->faceColor = RGBColor{50000, 50000, 0};
            Add(Rect(-0.6f, 0.1f, -0.3f, 0.3f, 10, &ceilingCut));
        }
        if (c.seeThrough) {
            PlaneObject* glass = Add(Rect(-0.5f, -0.7f, 0.6f, 0.7f, 8, &wallObject));
            glass->faceColor = RGBColor{10000, 65535, 20000};
            glass->alpha = 90;
        }
        const auto draw = [&](bool links) {
            gFinalWalkReadsLinks = links;
            reset();
            RenderGLPlaneObjects(scene.first);
            finish();
            gFinalWalkReadsLinks = false;
            return read();
        };
        const Picture byLinks = draw(true);
        const Picture byArray = draw(false);
        EXPECT_TRUE(byLinks.colour == byArray.colour) << c.name;
        EXPECT_TRUE(byLinks.depth == byArray.depth) << c.name;
        EXPECT_TRUE(byLinks.stencil == byArray.stencil) << c.name;
    }
    // After a walk, a floor appended to its list is seen by a floor step alone.
    reset();
    RenderGLPlaneObjects(scene.first);
    finish();
    reset();
    RenderGLFloorPlaneObjects(scene.first, false);
    finish();
    const Picture before = read();
    PlaneObject* late = Add(Rect(-1, -1, 1, 1, 13, &records.floors[0]));
    late->faceColor = RGBColor{65535, 0, 0};
    late->alpha = 255;
    reset();
    RenderGLFloorPlaneObjects(scene.first, false);
    finish();
    const Picture withLate = read();
    EXPECT_FALSE(withLate.colour == before.colour) << "the late floor drew nothing";
    gFinalWalkReadsLinks = true;
    reset();
    RenderGLFloorPlaneObjects(scene.first, false);
    finish();
    gFinalWalkReadsLinks = false;
    EXPECT_TRUE(read() == withLate) << "a floor step after the walk read the walk's records";
}

// The promise is refused when the clear before it was cut by a scissor or a
// stencil operation but keep was left set: the walks' clears then happen.
TEST_F(RenderPassesTest, AStencilClearIsLeftOutOnlyUnderAKeptPromise)
{
    const auto stencilAt = [](int x, int y) {
        GLubyte value = 99;
        glFinish();
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
        return static_cast<int>(value);
    };
    for (const bool scissored : {true, false}) {
        glClearStencil(7);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kFrameSize, scissored ? kFrameSize / 2 : kFrameSize);
        glClear(GL_STENCIL_BUFFER_BIT);
        if (!scissored)
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        BeginStencilKnownClear();
        glDisable(GL_SCISSOR_TEST);
        if (!scissored) {
            DrawWholeFrameThroughTheStencilTest();
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
        ASSERT_NE(stencilAt(kFrameSize / 2, kFrameSize - 2), 0) << scissored;
        gCurrentStencilValue = 255;
        AdvanceStencilValue();
        EndStencilKnownClear();
        EXPECT_EQ(stencilAt(kFrameSize / 2, kFrameSize - 2), 0) << scissored;
        EXPECT_EQ(gCurrentStencilValue, 2);
    }
}

// The walk asks the polygon mode once: a mode its caller set, on either face
// or both, draws what polygons sent whole draw, in the walk and after it.
TEST_F(RenderPassesTest, AWalkHonoursThePolygonModeItsCallerSet)
{
    PlaneObject* face = Add(Rect(-0.8f, -0.7f, 0.75f, 0.8f, 8, &wallObject));
    Add(Rect(-0.5f, -0.9f, 0.9f, 0.3f, 8, &wallObject));
    // Its corners turn the other way: the viewer sees its back.
    Add(Rect(0.95f, -0.2f, -0.3f, 0.95f, 8, &wallObject))->faceColor = RGBColor{65535, 0, 0};
    const auto read = [] {
        glFinish();
        std::vector<uint32_t> p(kFrameSize * kFrameSize);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    };
    struct Case {
        GLenum face, mode;
    } cases[] = {{GL_FRONT_AND_BACK, GL_FILL}, {GL_FRONT_AND_BACK, GL_LINE}, {GL_FRONT, GL_LINE},
                 {GL_BACK, GL_LINE}, {GL_FRONT_AND_BACK, GL_POINT}};
    for (const Case& c : cases) {
        for (const bool afterAWalk : {false, true}) {
            const auto draw = [&](bool whole) {
                gFinalPolygonsWhole = whole;
                ResetFrameState();
                if (afterAWalk) {
                    // A walk in the fill mode first; the caller's mode after it holds.
                    RenderGLPlaneObjects(scene.first);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                }
                glPolygonMode(c.face, c.mode);
                if (afterAWalk)
                    RenderGLPlaneObject(face, 0);
                else
                    RenderGLPlaneObjects(scene.first);
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                gFinalPolygonsWhole = false;
                return read();
            };
            const std::vector<uint32_t> whole = draw(true);
            EXPECT_TRUE(draw(false) == whole) << c.face << " " << c.mode << " " << afterAWalk;
            EXPECT_LT(std::count(whole.begin(), whole.end(), whole.front()), kFrameSize * kFrameSize);
        }
    }
    EXPECT_EQ(gWalkPolygonsFilled, -1);
}

TEST_F(RenderPassesTest, TranslucentSurfacesAreDrawnLastEvenUnderTheRoofsBit)
{
    settings->setting222 = kHideRoofsBit;
    Objex roof{};
    roof.type = 32;
    PlaneObject* face = Add(Rect(-1, -1, 1, 1, 32, &roof));
    RenderGLPlaneObjects(scene.first);
    EXPECT_TRUE(IsClear(CenterPixel()));
    face->alpha = 200;
    RenderGLPlaneObjects(scene.first);
    const Texel blended = CenterPixel();
    EXPECT_GT(blended.r, 100);
    EXPECT_LT(blended.r, 230);
    EXPECT_GT(blended.b, blended.r);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(RenderPassesTest, EachHoledFaceTakesOneStencilValue)
{
    PlaneObject* face = Add(Rect(-1, -1, 1, 1, 8, &wallObject));
    PlaneObject* first = Rect(-0.9f, -0.5f, -0.5f, 0.5f, 61, &wallObject);
    PlaneObject* second = Rect(0.5f, -0.5f, 0.9f, 0.5f, 61, &wallObject);
    face->childPlanes = first;
    first->next = second;
    RealTimeRenderGLPlaneObjects(scene.first);
    EXPECT_EQ(gCurrentStencilValue, 3);
    EXPECT_TRUE(IsClear(PixelAt(kFrameSize / 8, kFrameSize / 2)));
    EXPECT_TRUE(IsClear(PixelAt(kFrameSize * 7 / 8 - 1, kFrameSize / 2)));
    EXPECT_FALSE(IsClear(CenterPixel()));
}

TEST_F(RenderPassesTest, StencilIsClearedBeforeItsValuePasses255)
{
    glClearStencil(7);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    gCurrentStencilValue = 254;
    AdvanceStencilValue();
    EXPECT_EQ(gCurrentStencilValue, 255);
    AdvanceStencilValue();
    EXPECT_EQ(gCurrentStencilValue, 2);
    GLubyte stencil = 99;
    glReadPixels(0, 0, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 0);
}

class PassPlantsTest : public RenderPassesTest {
protected:
    static constexpr GLuint kPlantTexture = 3002;

    void SetUp() override
    {
        RenderPassesTest::SetUp();
        if (HasFatalFailure())
            return;
        const GLubyte white[4] = {255, 255, 255, 255};
        glBindTexture(GL_TEXTURE_2D, kPlantTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        plantObject.type = kPlantObj;
    }
    void TearDown() override
    {
        glDeleteTextures(1, &kPlantTexture);
        RenderPassesTest::TearDown();
    }

    PlaneObject* Plant(float height)
    {
        PlaneObject* plant = Add(Rect(-0.5f, 0.0f, 0.5f, 0.1f, 28, &plantObject));
        plant->planeKind = kPlantBillboardPlane;
        plant->surfaceMaterial.textureID = kPlantTexture;
        plant->billboardHalfWidth = 0.5f;
        plant->billboardHeight = height;
        return plant;
    }

    // A point of the billboard's upper half.
    Texel PlantPixel() const { return PixelAt(kFrameSize / 2, kFrameSize * 7 / 8); }

    Objex plantObject{};
};

TEST_F(PassPlantsTest, PlantsBitHidesBillboardsInBothWalks)
{
    Plant(0.9f);
    for (int32_t bits : {0, kHidePlantsBit}) {
        settings->setting222 = bits;
        const bool shown = bits == 0;
        ResetFrameState();
        RenderGLPlaneObjects(scene.first);
        EXPECT_EQ(!IsClear(PlantPixel()), shown) << bits;
        ResetFrameState();
        RenderGLPlaneObjectsPlantsOnly(scene.first);
        EXPECT_EQ(!IsClear(PlantPixel()), shown) << bits;
        ResetFrameState();
        RealTimeRenderGLPlaneObjects(scene.first);
        EXPECT_EQ(!IsClear(PlantPixel()), shown) << bits;
    }
}

TEST_F(PassPlantsTest, SecondRealTimeFrameCallsTheListAndDrawsPlantsAgain)
{
    // The face lies below the plant.
    PlaneObject* face = Add(Rect(-0.25f, -0.75f, 0.25f, -0.25f, 8, &wallObject));
    PlaneObject* plant = Plant(0.9f);
    const auto FacePixel = [this] { return PixelAt(kFrameSize / 2, kFrameSize / 4); };
    RealTimeRenderGLPlaneObjects(scene.first);
    ASSERT_NE(gSceneDisplayList, 0u);
    const Texel white = FacePixel();
    EXPECT_FALSE(IsClear(white));
    EXPECT_FALSE(IsClear(PlantPixel()));
    // Neither change reaches the compiled surfaces; the plant is drawn anew.
    face->faceColor = RGBColor{65535, 0, 0};
    plant->billboardHeight = 0.5f;
    ResetFrameState();
    RealTimeRenderGLPlaneObjects(scene.first);
    EXPECT_EQ(FacePixel(), white);
    EXPECT_TRUE(IsClear(PlantPixel()));
    // Dropping the compiled scene shows the change.
    ResetSceneDisplayList();
    ResetFrameState();
    RealTimeRenderGLPlaneObjects(scene.first);
    EXPECT_NE(FacePixel(), white);
}

// Plants are drawn in list order, together, each picture bound once per run:
// under a depth test the first of two billboards at the same depth stays, so
// grouping plants by picture would show here.
TEST_F(PassPlantsTest, PlantsKeepTheirOrderAcrossPictures)
{
    const GLuint red = 3004, green = 3005;
    for (const auto& [name, texel] : {std::pair{red, std::array<GLubyte, 4>{255, 0, 0, 255}},
                                      std::pair{green, std::array<GLubyte, 4>{0, 255, 0, 255}}}) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    }
    // Left red, wide green, right red; all at depth 0.
    const struct {
        float from, to, halfWidth;
        GLuint texture;
    } plants[] = {{-0.45f, -0.25f, 0.25f, red}, {-0.1f, 0.1f, 0.4f, green}, {0.25f, 0.45f, 0.25f, red}};
    for (const auto& p : plants) {
        PlaneObject* plant = Add(Rect(p.from, 0.0f, p.to, 0.1f, 28, &plantObject));
        plant->planeKind = kPlantBillboardPlane;
        plant->surfaceMaterial.textureID = static_cast<int32_t>(p.texture);
        plant->billboardHalfWidth = p.halfWidth;
        plant->billboardHeight = 0.9f;
    }
    ResetFrameState();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    RealTimeRenderGLPlaneObjects(scene.first);
    glDisable(GL_DEPTH_TEST);
    const Texel left = PixelAt(kFrameSize * 3 / 8, kFrameSize * 7 / 8);
    const Texel right = PixelAt(kFrameSize * 5 / 8, kFrameSize * 7 / 8);
    EXPECT_GT(left.r, 0);
    EXPECT_EQ(left.g, 0) << "the first red plant is drawn before the green one";
    EXPECT_GT(right.g, 0);
    EXPECT_EQ(right.r, 0) << "the green plant is drawn before the second red one";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    glDeleteTextures(1, &red);
    glDeleteTextures(1, &green);
}

// The compiled scene sends its quads as triangles so that a mix of both plays
// back in one draw; it must draw the same pixels at the same depths as the
// faces drawn straight (the quads are not flat, so another split would show).
TEST_F(RenderPassesTest, CompiledTrianglesAndQuadsDrawWhatTheFacesDrawStraight)
{
    // Overlapping, slanted triangles and quads, alternating, in shades of grey.
    for (int i = 0; i < 24; ++i) {
        const float x = -0.9f + 0.07f * static_cast<float>(i), y = -0.8f + 0.05f * static_cast<float>(i % 7);
        const int count = i % 2 == 0 ? 3 : 4;
        auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * count));
        const float corners[4][3] = {{x, y, -0.3f}, {x + 0.45f, y + 0.1f, 0.2f}, {x + 0.4f, y + 0.9f, 0.5f},
                                     {x - 0.05f, y + 0.7f, -0.1f}};
        for (int k = 0; k < count; ++k)
            v[k] = {corners[k][0], -corners[k][1], corners[k][2], 0, 0, 0};
        PlaneObject* object = CreatePlaneObject();
        AppendPlane(v, count, 0.3f, 0.2f, 0.9f, object);
        const auto grey = static_cast<uint16_t>(20000 + 1700 * i);
        object->faceColor = RGBColor{grey, grey, grey};
        object->surfaceCode = 8;
        object->baseObject = object->actualObject = object->ownerObject = &wallObject;
        object->actualType = wallObject.type;
        Add(object);
    }
    auto frame = [this](bool compiled) {
        ResetFrameState();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 5.0);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(0.0f, 0.0f, -2.0f);
        glEnable(GL_DEPTH_TEST);
        if (compiled) {
            RealTimeRenderGLPlaneObjects(scene.first);
        } else {
            for (PlaneObject* object = scene.first; object; object = object->next)
                RTRenderGLPlaneObject(object, 0);
        }
        glDisable(GL_DEPTH_TEST);
        glFinish();
        std::vector<uint32_t> pixels(kFrameSize * kFrameSize * 2);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     pixels.data() + kFrameSize * kFrameSize);
        return pixels;
    };
    const std::vector<uint32_t> straight = frame(false);
    EXPECT_EQ(frame(true), straight) << "compiling";
    ASSERT_NE(gSceneDisplayList, 0u);
    EXPECT_EQ(frame(true), straight) << "calling the list";
    EXPECT_FALSE(gQuadsAsTriangles);
    // Some of every kind was drawn.
    std::set<uint32_t> colours(straight.begin(), straight.begin() + kFrameSize * kFrameSize);
    EXPECT_GT(colours.size(), 10u);
}

TEST_F(RenderPassesTest, WireframeCompilesNothing)
{
    settings->renderStyle = 1;
    gTexturedWire = 1;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    PlaneObject* face = Add(Rect(-1, -1, 1, 1, 8, &wallObject));
    RealTimeRenderGLPlaneObjects(scene.first);
    EXPECT_EQ(gSceneDisplayList, 0u);
    const Texel before = CenterPixel();
    face->faceColor = RGBColor{65535, 0, 0};
    ResetFrameState();
    RealTimeRenderGLPlaneObjects(scene.first);
    EXPECT_NE(CenterPixel(), before);
    EXPECT_EQ(gSceneDisplayList, 0u);
    gTexturedWire = 0;
}

TEST_F(RenderPassesTest, SelectionNamesMapBackToPlaneObjects)
{
    PlaneObject* left = Add(Rect(-1, -1, -0.1f, 1, 8, &wallObject));
    PlaneObject* right = Add(Rect(0.1f, -1, 1, 1, 8, &wallObject));
    PlaneObject* trim = Rect(0.2f, -0.2f, 0.8f, 0.2f, 1, &wallObject);
    right->attachmentPlanes = trim;
    // A list compiled for the screen first: picking must not reuse it.
    RealTimeRenderGLPlaneObjects(scene.first);
    std::vector<GLuint> buffer(1000);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    gGLPickMode = 1;
    RealTimeRenderGLPlaneObjects(scene.first);
    const GLint hits = glRenderMode(GL_RENDER);
    gGLPickMode = 0;
    ASSERT_GE(hits, 3);
    std::set<PlaneObject*> named;
    size_t at = 0;
    for (GLint hit = 0; hit < hits; ++hit) {
        const GLuint count = buffer[at];
        at += 3;
        for (GLuint i = 0; i < count; ++i, ++at) {
            EXPECT_GE(buffer[at], 2u);
            PlaneObject* object = PlaneObjectForSelectionName(buffer[at]);
            EXPECT_NE(object, nullptr) << buffer[at];
            named.insert(object);
        }
    }
    EXPECT_EQ(named, (std::set<PlaneObject*>{left, right, trim}));
    EXPECT_EQ(PlaneObjectForSelectionName(0), nullptr);
    EXPECT_EQ(PlaneObjectForSelectionName(1), nullptr);
    // The names go with the scene.
    const GLuint name = SelectionNameFor(left);
    ResetSceneDisplayList();
    EXPECT_EQ(PlaneObjectForSelectionName(name), nullptr);
}

int sEscapeAsked = 0;

TEST_F(RenderPassesTest, EscapeIsPolledEvery300PlaneObjectsOfAnAntiAliasedFrame)
{
    settings->setting222 = kHideRoofsBit;
    Objex roof{};
    roof.type = 32;
    for (int i = 0; i < 700; ++i)
        Add(Rect(-1, -1, 1, 1, 32, &roof));
    sEscapeAsked = 0;
    gShellServices.TakeLiveViewEscape = [] {
        ++sEscapeAsked;
        return false;
    };
    // Not an anti-aliased frame: never asked.
    RenderGLPlaneObjects(scene.first);
    EXPECT_EQ(sEscapeAsked, 0);
    gRenderOpenGLAntiAlias = 1;
    // Surfaces just appended: not asked either, and the pass clears the flag.
    gDisableRenderInterrupt = 1;
    RenderGLPlaneObjects(scene.first);
    EXPECT_EQ(sEscapeAsked, 0);
    EXPECT_EQ(gDisableRenderInterrupt, 0);
    // Every 300 objects visited over the steps of the pass.
    RenderGLPlaneObjects(scene.first);
    EXPECT_GE(sEscapeAsked, 2);
    EXPECT_FALSE(gBreakOpenGLRender);
    // Escape stops the pass at the first poll.
    sEscapeAsked = 0;
    gShellServices.TakeLiveViewEscape = [] {
        ++sEscapeAsked;
        return true;
    };
    RenderGLPlaneObjects(scene.first);
    EXPECT_EQ(sEscapeAsked, 1);
    EXPECT_TRUE(gBreakOpenGLRender);
    EXPECT_TRUE(g3DViewPrintInterrupted);
    EXPECT_TRUE(BreakOpenRender());
}

// A wall face with one window hole, drawn by each walk: the hole keeps the
// clear colour, the face beside it its shaded colour.
TEST_F(RenderPassesTest, WallFaceWithAWindowHoleInEachWalk)
{
    QDir().mkpath("render_pictures");
    PlaneObject* face = Add(Rect(-0.9f, -0.9f, 0.9f, 0.9f, 8, &wallObject));
    face->childPlanes = Rect(-0.3f, -0.4f, 0.3f, 0.4f, 61, &wallObject);
    actual.layer = firstFloor;
    const struct {
        const char* name;
        void (*walk)(PlaneObject*);
    } walks[] = {{"hole_final.png", &RenderGLPlaneObjects}, {"hole_real_time.png", &RealTimeRenderGLPlaneObjects}};
    for (const auto& w : walks) {
        ResetFrameState();
        w.walk(scene.first);
        EXPECT_TRUE(IsClear(CenterPixel())) << w.name;
        const Texel beside = PixelAt(kFrameSize / 8, kFrameSize / 2);
        EXPECT_FALSE(IsClear(beside)) << w.name;
        EXPECT_EQ(beside.r, beside.g) << w.name;
        EXPECT_GT(beside.r, 100) << w.name;
        EXPECT_TRUE(frame->Image().save(QString("render_pictures/") + w.name)) << w.name;
    }
}

}  // namespace

namespace {

// A face's holes cut its trim wherever they cover it on the screen, which
// depends on the view: such a face keeps its stencil marks in both walks.
TEST_F(RenderPassesTest, HolesCutTheTrimOfTheirFace)
{
    PlaneObject* face = Add(Rect(-0.9f, -0.9f, 0.9f, 0.9f, 8, &wallObject));
    face->childPlanes = Rect(-0.3f, -0.4f, 0.3f, 0.4f, 61, &wallObject);
    face->attachmentPlanes = Rect(-0.8f, -0.1f, 0.8f, 0.1f, 1, &wallObject);
    actual.layer = firstFloor;
    for (void (*walk)(PlaneObject*) : {&RenderGLPlaneObjects, &RealTimeRenderGLPlaneObjects}) {
        // As a frame starts: the stencil cleared, its first value next.
        ResetFrameState();
        gCurrentStencilValue = 2;
        walk(scene.first);
        EXPECT_TRUE(IsClear(CenterPixel()));
        EXPECT_FALSE(IsClear(PixelAt(kFrameSize / 8, kFrameSize / 2)));
    }
    // The real-time walk leaves its marks.
    GLubyte mark = 0;
    glReadPixels(kFrameSize / 2, kFrameSize / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &mark);
    EXPECT_EQ(mark, 2);
}

// Faces that cannot be cut exactly keep their stencil marks: a hole outline
// off the face's plane, texture coordinates that do not follow the plane.
TEST_F(RenderPassesTest, FacesThatCannotBeCutKeepTheirStencilMarks)
{
    actual.layer = firstFloor;
    for (const char* kind : {"hole off the plane", "bent texture"}) {
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        scene = {};
        PlaneObject* face = Add(Rect(-0.9f, -0.9f, 0.9f, 0.9f, 8, &wallObject));
        face->childPlanes = Rect(-0.3f, -0.4f, 0.3f, 0.4f, 61, &wallObject);
        if (std::string(kind) == "bent texture")
            face->firstPlane->vertices[2].u = 0.7f;
        else
            for (int i = 0; i < 4; ++i)
                face->childPlanes->firstPlane->vertices[i].z = 0.1f;
        ResetFrameState();
        gCurrentStencilValue = 2;
        RealTimeRenderGLPlaneObjects(scene.first);
        EXPECT_TRUE(IsClear(CenterPixel())) << kind;
        EXPECT_FALSE(IsClear(PixelAt(kFrameSize / 8, kFrameSize / 2))) << kind;
        EXPECT_TRUE(face->holesCutTried) << kind;
        EXPECT_EQ(face->holesCut, nullptr) << kind;
        GLubyte mark = 0;
        glReadPixels(kFrameSize / 2, kFrameSize / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &mark);
        EXPECT_EQ(mark, 2) << kind;
    }
}

// The compiled scene leaves out repeated "texturing off" calls, so it must
// turn texturing off itself: a later frame that finds it on (the background
// or a plant left it so) still draws plain faces untextured.
TEST_F(RenderPassesTest, CompiledSceneDrawsPlainFacesUntexturedWhateverItFinds)
{
    // A plain face on the left, a holed one on the right.
    Add(Rect(-0.9f, -0.9f, -0.1f, 0.9f, 8, &wallObject));
    Add(Rect(0.1f, -0.9f, 0.9f, 0.9f, 8, &wallObject))->childPlanes = Rect(0.4f, -0.1f, 0.6f, 0.1f, 61, &wallObject);
    const int left = kFrameSize / 4, right = kFrameSize * 19 / 32, hole = kFrameSize * 3 / 4, middle = kFrameSize / 2;
    actual.layer = firstFloor;
    ResetFrameState();
    RealTimeRenderGLPlaneObjects(scene.first);
    EXPECT_FALSE(gTextureOffOnlyWhenOn);
    const Texel face = PixelAt(left, middle);
    ASSERT_FALSE(IsClear(face));
    ASSERT_EQ(PixelAt(right, middle), face);
    ASSERT_TRUE(IsClear(PixelAt(hole, middle)));

    GLuint red = 0;
    glGenTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, red);
    const uint8_t texel[4] = {255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ResetFrameState();
    glEnable(GL_TEXTURE_2D);
    RealTimeRenderGLPlaneObjects(scene.first);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(PixelAt(left, middle), face);
    EXPECT_EQ(PixelAt(right, middle), face);
    EXPECT_TRUE(IsClear(PixelAt(hole, middle)));
    glDeleteTextures(1, &red);
}

}  // namespace

namespace {

// Holed faces without attachments are drawn as the face minus its holes, in
// both walks; the picture must be the one the stencil marks give. Slanted faces in
// perspective: a window, an arch, a door crossing the face's lower edge, two
// overlapping holes, and a textured face whose coordinates are carried over
// to the hole corners; a grey face behind shows through the holes.
class CutHolesTest : public RenderPassesTest {
protected:
    static constexpr int kSize = 256;

    using Outline = std::vector<std::array<float, 2>>;

    // A polygon in the plane through `origin` spanned by e1 and e2.
    PlaneObject* InPlane(const Outline& outline, const std::array<float, 3>& origin, const std::array<float, 3>& e1,
                         const std::array<float, 3>& e2, uint16_t grey)
    {
        return InPlane(std::vector<Outline>{outline}, origin, e1, e2, grey);
    }

    // One plane object of several polygons in that plane.
    PlaneObject* InPlane(const std::vector<Outline>& polygons, const std::array<float, 3>& origin,
                         const std::array<float, 3>& e1, const std::array<float, 3>& e2, uint16_t grey)
    {
        PlaneObject* object = CreatePlaneObject();
        const float nx = e1[1] * e2[2] - e1[2] * e2[1], ny = e1[2] * e2[0] - e1[0] * e2[2],
                    nz = e1[0] * e2[1] - e1[1] * e2[0];
        for (const Outline& outline : polygons) {
            const auto count = static_cast<int32_t>(outline.size());
            auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * outline.size()));
            for (int32_t i = 0; i < count; ++i) {
                const auto [s, t] = outline[size_t(i)];
                v[i] = {origin[0] + s * e1[0] + t * e2[0], origin[1] + s * e1[1] + t * e2[1],
                        origin[2] + s * e1[2] + t * e2[2], 0, (s + 1.2f) / 2.4f, (t + 1.2f) / 2.4f};
            }
            AppendPlane(v, count, nx, ny, nz, object);
        }
        object->faceColor = RGBColor{grey, grey, static_cast<uint16_t>(grey / 2)};
        object->surfaceCode = 8;
        object->baseObject = object->actualObject = object->ownerObject = &wallObject;
        object->actualType = wallObject.type;
        return object;
    }

    static Outline Box(float s0, float t0, float s1, float t1)
    {
        return {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    }

    void Camera() const
    {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 6.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -2.6f);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glShadeModel(GL_SMOOTH);
    }

    // The frame as the stencil path draws it, in the real-time walk or the
    // final one.
    void DrawWithStencilMarks(bool final)
    {
        void (*draw)(PlaneObject*, int16_t) = final ? &RenderGLPlaneObject : &RTRenderGLPlaneObject;
        glDisable(GL_TEXTURE_2D);
        gQuadsAsTriangles = !final;
        GLint reference = 2;
        for (PlaneObject* object = scene.first; object; object = object->next) {
            if (!object->childPlanes) {
                draw(object, 0);
                continue;
            }
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, reference, 0xffff);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            for (PlaneObject* hole = object->childPlanes; hole; hole = hole->next)
                draw(hole, 0);
            if (final) {
                glShadeModel(GL_SMOOTH);
                glEnable(GL_DITHER);
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glStencilFunc(GL_NOTEQUAL, reference++, 0xffff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            draw(object, 0);
            glDisable(GL_STENCIL_TEST);
        }
        gQuadsAsTriangles = false;
    }

    struct Picture {
        std::vector<uint32_t> colour, depth;
        std::vector<uint8_t> stencil;
    };

    Picture Read() const
    {
        glDisable(GL_DEPTH_TEST);
        glFinish();
        Picture p{std::vector<uint32_t>(kSize * kSize), std::vector<uint32_t>(kSize * kSize),
                  std::vector<uint8_t>(kSize * kSize)};
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, p.colour.data());
        glReadPixels(0, 0, kSize, kSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, p.depth.data());
        glReadPixels(0, 0, kSize, kSize, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, p.stencil.data());
        return p;
    }

    static QImage Image(const Picture& p)
    {
        QImage image(kSize, kSize, QImage::Format_RGBA8888);
        for (int y = 0; y < kSize; ++y)
            std::memcpy(image.scanLine(kSize - 1 - y), p.colour.data() + y * kSize, kSize * 4);
        return image;
    }
};

TEST_F(CutHolesTest, CutFacesDrawWhatTheStencilMarksDraw)
{
    frame = std::make_unique<LiveViewFrameBuffer>(kSize, kSize);
    ASSERT_TRUE(frame->IsValid());
    frame->Bind();
    QDir().mkpath("render_pictures");
    const float c = 0.8660254f, s = 0.5f;
    Add(InPlane(Box(-1.2f, -1.2f, 1.2f, 1.2f), {0, 0, -0.8f}, {1, 0, 0}, {0, 1, 0}, 30000));

    // Turned 30 degrees about the vertical, tilted back a little.
    PlaneObject* wall = Add(InPlane(Box(-0.9f, -0.7f, 0.1f, 0.6f), {0, 0, 0}, {c, 0, s}, {0, 0.96f, -0.28f}, 60000));
    std::vector<std::array<float, 2>> arch{{-0.35f, 0.0f}, {-0.15f, 0.0f}};
    for (int degrees = 0; degrees <= 180; degrees += 15) {
        const float a = static_cast<float>(degrees) * 0.017453292f;
        arch.push_back({-0.25f + 0.1f * std::cos(a), 0.2f + 0.1f * std::sin(a)});
    }
    arch.push_back({-0.35f, 0.2f});
    PlaneObject* window = InPlane(Box(-0.8f, 0.1f, -0.5f, 0.45f), {0, 0, 0}, {c, 0, s}, {0, 0.96f, -0.28f}, 9000);
    window->next = InPlane(arch, {0, 0, 0}, {c, 0, s}, {0, 0.96f, -0.28f}, 9000);
    // A door runs past the face's lower edge, as door outlines do.
    window->next->next = InPlane(Box(-0.3f, -0.75f, -0.05f, -0.2f), {0, 0, 0}, {c, 0, s}, {0, 0.96f, -0.28f}, 9000);
    wall->childPlanes = window;

    // Two overlapping holes in a face turned the other way.
    PlaneObject* other = Add(InPlane(Box(0.2f, -0.9f, 1.0f, -0.1f), {0, 0, 0.1f}, {c, 0, -s}, {0, 1, 0}, 45000));
    other->childPlanes = InPlane(Box(0.3f, -0.8f, 0.6f, -0.4f), {0, 0, 0.1f}, {c, 0, -s}, {0, 1, 0}, 9000);
    other->childPlanes->next = InPlane(Box(0.5f, -0.6f, 0.9f, -0.2f), {0, 0, 0.1f}, {c, 0, -s}, {0, 1, 0}, 9000);

    // A textured face: a checker three times across.
    GLuint checker = 0;
    glGenTextures(1, &checker);
    glBindTexture(GL_TEXTURE_2D, checker);
    std::vector<uint8_t> texels(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        const uint8_t v = ((i % 8) + (i / 8)) % 2 ? 255 : 40;
        texels[size_t(i) * 4] = v;
        texels[size_t(i) * 4 + 1] = uint8_t(255 - v);
        texels[size_t(i) * 4 + 2] = 128;
        texels[size_t(i) * 4 + 3] = 255;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    PlaneObject* textured = Add(InPlane(Box(0.15f, 0.1f, 1.05f, 0.9f), {0, 0, -0.2f}, {1, 0, 0.2f},
                                        {0, 0.9f, 0.3f}, 65535));
    textured->faceMaterial.textureRepeatU = 3.0f;
    textured->faceMaterial.textureRepeatV = 2.0f;
    textured->childPlanes = InPlane(Box(0.4f, 0.3f, 0.8f, 0.6f), {0, 0, -0.2f}, {1, 0, 0.2f}, {0, 0.9f, 0.3f}, 9000);

    actual.layer = firstFloor;
    // The final walk's light gradient runs over the faces.
    settings->lightIntensity = 30000.0f;
    const std::vector<PlaneObject*> holed{wall, other, textured};
    // Plain faces first, then with the checker on the last face; the final
    // walk first, so that it is the one that cuts the faces.
    for (const bool withTexture : {false, true})
        for (const bool final : {true, false}) {
            const QString name = QString(final ? "final_" : "real_time_") + (withTexture ? "textured" : "plain");
            const std::string label = name.toStdString();
            textured->faceMaterial.textureID = withTexture ? static_cast<int32_t>(checker) : 0;
            gRenderHooks.DeleteSceneDisplayList();
            gCurrentStencilValue = 2;
            Camera();
            DrawWithStencilMarks(final);
            const Picture marked = Read();
            Camera();
            if (final)
                RenderGLPlaneObjects(scene.first);
            else
                RealTimeRenderGLPlaneObjects(scene.first);
            const Picture cut = Read();
            EXPECT_TRUE(Image(marked).save("render_pictures/holes_" + name + "_stencil.png"));
            EXPECT_TRUE(Image(cut).save("render_pictures/holes_" + name + "_cut.png"));

            // The faces were cut, and the cut faces marked nothing in the
            // stencil (the final walk clears it for the floors afterwards);
            // each still took a value.
            for (PlaneObject* face : holed)
                EXPECT_NE(face->holesCut, nullptr) << label;
            EXPECT_EQ(std::count(cut.stencil.begin(), cut.stencil.end(), 0), kSize * kSize) << label;
            if (!final) {
                EXPECT_LT(std::count(marked.stencil.begin(), marked.stencil.end(), 0), kSize * kSize) << label;
                EXPECT_EQ(gCurrentStencilValue, 5) << label;
            }
            // Same pixels of each face and hole. Depths differ by rounding
            // only (the face is cut into other triangles), so may colours
            // shaded per corner, by one step of 255; with the texture a pixel
            // on a texel's edge may take its neighbour.
            const uint32_t clear = marked.colour[0];
            int texelFlips = 0, texturedPixels = 0, roundings = 0;
            std::set<uint32_t> texelColours;
            for (size_t i = 0; i < cut.colour.size(); ++i) {
                EXPECT_LE(std::abs(int64_t(cut.depth[i]) - int64_t(marked.depth[i])), 2 << 8) << label << " at " << i;
                if (cut.colour[i] == marked.colour[i])
                    continue;
                EXPECT_NE(cut.colour[i], clear) << label << " at " << i;
                EXPECT_NE(marked.colour[i], clear) << label << " at " << i;
                int largest = 0;
                for (int shift : {0, 8, 16, 24})
                    largest = std::max(largest, std::abs(int((cut.colour[i] >> shift) & 255) -
                                                         int((marked.colour[i] >> shift) & 255)));
                if (largest <= 1) {
                    ++roundings;
                    continue;
                }
                ASSERT_TRUE(withTexture) << label << " at " << i;
                texelColours.insert({cut.colour[i], marked.colour[i]});
                ++texelFlips;
            }
            for (uint32_t colour : marked.colour)
                texturedPixels += texelColours.count(colour) > 0;
            // Flat colours in real time; the final walk's corner colours are
            // rounded to bytes at each corner, so other triangles may round
            // the other way.
            if (!final) {
                EXPECT_EQ(roundings, 0) << label;
            }
            EXPECT_LE(texelFlips * 200, texturedPixels) << label;
            // Every kind of pixel is there: holes, faces, the face behind.
            const std::set<uint32_t> colours(cut.colour.begin(), cut.colour.end());
            EXPECT_GE(colours.size(), withTexture ? 6u : 5u) << label;
        }
    glDeleteTextures(1, &checker);
}

// Hole outlines that lie off their face's plane keep the stencil marks. The
// final walk gathers such marks without colours; the frame (colour, depth
// and stencil) and the colour, normal and texturing left current must be
// what drawing each outline as a surface gives: outlines that come as
// triangles sharing their corners (as the scene builds them), with a polygon
// of two corners, one textured (drawn at once), the face's trim across a
// hole, outlines left out (no object) after the last one drawn, and a face
// left out, after which the last outline's colour stays current.
TEST_F(CutHolesTest, HoleMarksGatheredWithoutColoursMarkWhatSurfacesMark)
{
    frame = std::make_unique<LiveViewFrameBuffer>(kSize, kSize);
    ASSERT_TRUE(frame->IsValid());
    frame->Bind();
    // A custom texture, drawn under the alpha test: its clear texels mark
    // nothing.
    constexpr GLuint kCutOutTexture = kFirstCustomTextureID + 7;
    glBindTexture(GL_TEXTURE_2D, kCutOutTexture);
    const GLubyte texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 0, 255}};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    actual.layer = firstFloor;
    settings->lightIntensity = 30000.0f;

    enum Extra { kNone = 0, kTextured = 1, kTrim = 2, kLeftOutAfter = 4, kFaceLeftOut = 8 };
    const struct Case {
        const char* name;
        int extras;
    } cases[] = {{"triangulated outlines", kNone},
                 {"a textured outline", kTextured},
                 {"the trim across a hole", kTrim},
                 {"outlines left out after the last", kLeftOutAfter},
                 {"the face left out", kFaceLeftOut},
                 {"everything", kTextured | kTrim | kLeftOutAfter}};
    const std::array<float, 3> e1{1.0f, 0.0f, 0.3f}, e2{0.0f, 1.0f, 0.0f};
    // A hexagon as the scene's openings are, cut into a fan of triangles.
    const auto hexagon = [](float s, float t) {
        const Outline corners{{s, t},           {s + 0.2f, t},        {s + 0.3f, t + 0.1f},
                              {s + 0.3f, t + 0.3f}, {s + 0.2f, t + 0.4f}, {s, t + 0.4f}};
        std::vector<Outline> fan;
        for (size_t j = 1; j + 1 < corners.size(); ++j)
            fan.push_back({corners[0], corners[j], corners[j + 1]});
        return fan;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        scene = PlaneObjectList{};
        Add(InPlane(Box(-1.2f, -1.2f, 1.2f, 1.2f), {0, 0, -0.8f}, {1, 0, 0}, {0, 1, 0}, 30000));
        PlaneObject* face = Add(InPlane(Box(-0.9f, -0.8f, 0.9f, 0.8f), {0, 0, 0}, e1, e2, 60000));
        // The outlines lie 0.1 in front of the face, so it cannot be cut.
        PlaneObjectList holes;
        int n = 0;
        const auto hole = [&](const std::vector<Outline>& polygons, float s) {
            PlaneObject* outline = InPlane(polygons, {0, 0, 0.1f}, e1, e2, 0);
            const int k = n++;
            outline->faceColor = RGBColor{static_cast<uint16_t>(9000 + 7000 * k), static_cast<uint16_t>(4000 * k),
                                          static_cast<uint16_t>(50000 - 5000 * s)};
            LinkPlaneObject(holes, outline);
            return outline;
        };
        hole(hexagon(-0.7f, -0.6f), 0);
        std::vector<Outline> withTwoCorners = hexagon(-0.2f, -0.6f);
        withTwoCorners.insert(withTwoCorners.begin() + 1, Outline{{-0.1f, -0.5f}, {0.0f, -0.4f}});
        hole(withTwoCorners, 1);
        if (c.extras & kTextured) {
            PlaneMaterial& material = hole({Box(0.3f, -0.6f, 0.6f, -0.2f)}, 2)->faceMaterial;
            material.textureID = static_cast<int32_t>(kCutOutTexture);
            material.textureScale = {100, 100};
            material.textureRepeatU = material.textureRepeatV = 12.0f;
        }
        hole(hexagon(-0.5f, 0.1f), 3);
        hole({Box(0.2f, 0.1f, 0.7f, 0.6f)}, 4);
        if (c.extras & kLeftOutAfter)
            for (float s : {-0.8f, 0.4f})
                hole(hexagon(s, 0.3f), 5)->actualObject = nullptr;
        face->childPlanes = holes.first;
        if (c.extras & kTrim)
            face->attachmentPlanes = InPlane(Box(-0.85f, -0.05f, 0.85f, 0.2f), {0, 0, 0.05f}, e1, e2, 20000);
        if (c.extras & kFaceLeftOut)
            face->actualObject = nullptr;
        ASSERT_EQ(HolesCutFromFace(*face), nullptr);

        struct State {
            std::array<GLfloat, 4> colour{};
            std::array<GLfloat, 3> normal{};
            GLboolean textured = GL_FALSE;
            bool operator==(const State&) const = default;
        };
        const auto draw = [&](bool asSurfaces) {
            gHoleMarksDrawnAsSurfaces = asSurfaces;
            gCurrentStencilValue = 2;
            Camera();
            RenderGLPlaneObjects(scene.first);
            gHoleMarksDrawnAsSurfaces = false;
            State state;
            glGetFloatv(GL_CURRENT_COLOR, state.colour.data());
            glGetFloatv(GL_CURRENT_NORMAL, state.normal.data());
            state.textured = glIsEnabled(GL_TEXTURE_2D);
            return std::pair{Read(), state};
        };
        const auto [surfaces, surfacesState] = draw(true);
        const auto [marks, marksState] = draw(false);
        EXPECT_TRUE(marks.colour == surfaces.colour);
        EXPECT_TRUE(marks.depth == surfaces.depth);
        EXPECT_TRUE(marks.stencil == surfaces.stencil);
        EXPECT_TRUE(marksState == surfacesState);
        // The holes show the face behind, and the face is there.
        const std::set<uint32_t> colours(marks.colour.begin(), marks.colour.end());
        EXPECT_GE(colours.size(), (c.extras & kFaceLeftOut) ? 2u : 3u);
    }
    glDeleteTextures(1, &kCutOutTexture);
}

}  // namespace

namespace {

// The main walk's plain surfaces gathered into one array draw give the frame,
// and leave the colour, normal and switches, that sending each surface at
// once gives: overlapping surfaces drawn blended, with the stencil marks of a
// holed face, a face cut under flat shading, a textured face, the alpha test
// left on by the caller, a last polygon of two corners and a see-through face
// drawn after the walk.
TEST_F(RenderPassesTest, GatheredSurfacesDrawWhatSurfacesSentOneByOneDraw)
{
    constexpr GLuint kTexture = 3003;
    const GLubyte texels[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    glBindTexture(GL_TEXTURE_2D, kTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    settings->lightIntensity = 40000.0f;
    enum Extra { kNone = 0, kHoled = 1, kCut = 2, kTextured = 4, kAlphaTest = 8, kTwoCorners = 16, kSeeThrough = 32 };
    const struct Case {
        const char* name;
        int extras;
    } cases[] = {{"plain surfaces", kNone},
                 {"a holed face with its trim", kHoled},
                 {"a face cut under flat shading", kCut},
                 {"a textured face", kTextured},
                 {"alpha test left on", kAlphaTest},
                 {"two corners last", kTwoCorners},
                 {"see-through after", kSeeThrough},
                 {"everything", kHoled | kCut | kTextured | kAlphaTest | kTwoCorners | kSeeThrough}};
    struct State {
        std::array<GLfloat, 4> colour{};
        std::array<GLfloat, 3> normal{};
        std::array<GLboolean, 5> on{};
        bool operator==(const State&) const = default;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        scene = PlaneObjectList{};
        const auto colour = [](int i) {
            return RGBColor{static_cast<uint16_t>(65535 - 9000 * i), static_cast<uint16_t>(7000 * i),
                            static_cast<uint16_t>(20000 + 5000 * (i % 3))};
        };
        int n = 0;
        const auto plain = [&](float x0, float y0, float x1, float y1) {
            PlaneObject* face = Add(Rect(x0, y0, x1, y1, 8, &wallObject));
            face->faceColor = colour(n++);
            return face;
        };
        plain(-0.9f, -0.9f, 0.3f, 0.2f);
        plain(-0.5f, -0.6f, 0.8f, 0.5f);
        if (c.extras & kHoled) {
            PlaneObject* face = plain(-0.7f, -0.2f, 0.9f, 0.9f);
            face->childPlanes = Rect(-0.2f, 0.1f, 0.3f, 0.6f, 61, &wallObject);
            face->attachmentPlanes = Rect(-0.6f, 0.3f, 0.8f, 0.4f, 1, &wallObject);
        }
        plain(-0.3f, -0.8f, 0.6f, 0.0f);
        if (c.extras & kCut) {
            PlaneObject* face = plain(-0.95f, 0.1f, 0.2f, 0.95f);
            face->childPlanes = Rect(-0.6f, 0.3f, -0.2f, 0.7f, 61, &wallObject);
        }
        if (c.extras & kTextured)
            plain(-0.4f, -0.4f, 0.4f, 0.4f)->faceMaterial.textureID = static_cast<int32_t>(kTexture);
        PlaneObject* last = plain(0.0f, -0.95f, 0.95f, 0.7f);
        if (c.extras & kTwoCorners) {
            auto* two = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 2));
            two[0] = {0.1f, 0.2f, 0.0f, 0, 0.0f, 0.0f};
            two[1] = {0.5f, 0.6f, 0.0f, 0, 1.0f, 1.0f};
            AppendPlane(two, 2, 0.6f, 0.0f, 0.8f, last);
        }
        if (c.extras & kSeeThrough) {
            PlaneObject* glass = plain(-0.6f, -0.7f, 0.6f, 0.7f);
            glass->alpha = 90;
        }
        settings->clearViewOpacity = (c.extras & kAlphaTest) ? 100 : 255;
        const auto draw = [&](bool gathered) {
            gFinalSurfacesBatched = gathered;
            ResetBlendedFrameWithMarks();
            glShadeModel((c.extras & kCut) ? GL_FLAT : GL_SMOOTH);
            if (c.extras & kAlphaTest) {
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GREATER, 0.5f);
            }
            RenderGLPlaneObjects(scene.first);
            State state;
            glGetFloatv(GL_CURRENT_COLOR, state.colour.data());
            glGetFloatv(GL_CURRENT_NORMAL, state.normal.data());
            state.on = {glIsEnabled(GL_TEXTURE_2D), glIsEnabled(GL_ALPHA_TEST), glIsEnabled(GL_STENCIL_TEST),
                        glIsEnabled(GL_VERTEX_ARRAY), glIsEnabled(GL_COLOR_ARRAY)};
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
            glShadeModel(GL_SMOOTH);
            gFinalSurfacesBatched = true;
            return std::pair{ReadPicture(), state};
        };
        const auto [oneByOne, oneByOneState] = draw(false);
        const auto [gathered, gatheredState] = draw(true);
        EXPECT_TRUE(oneByOne.colour == gathered.colour);
        EXPECT_TRUE(oneByOne.depth == gathered.depth);
        EXPECT_TRUE(oneByOne.stencil == gathered.stencil);
        EXPECT_TRUE(oneByOneState == gatheredState);
        // The surfaces are on the frame.
        EXPECT_GT(std::count_if(gathered.colour.begin(), gathered.colour.end(),
                                [&](uint32_t t) { return t != gathered.colour.front(); }),
                  100);
    }
    settings->clearViewOpacity = 255;
    glDeleteTextures(1, &kTexture);
}

// A batch colours each corner by the surface's light gradient as sending it
// at once does, under every rule of the gradient (the weight read from v,
// 1 - v, u or 1 - u, the height under the polygon's first corner, a door
// glass's fixed value, none) and for the corners carried over between the
// patches of a curved surface, shaded and in ClearView's fill style.
TEST_F(RenderPassesTest, GatheredSurfacesTakeTheColoursOfEveryGradientRule)
{
    Layer* secondFloor = GetLayerFromName("Second Floor");
    ASSERT_NE(secondFloor, nullptr);
    settings->lightIntensity = 50000.0f;
    const auto object = [](int16_t type, Layer* layer) {
        Objex o{};
        o.type = type;
        o.layer = layer;
        return o;
    };
    Objex towards[4]{};
    for (int i = 0; i < 4; ++i) {
        towards[i] = object(kWallObj, firstFloor);
        towards[i].subtype = 30000 + i;  // the texture runs down, up, right, left
    }
    Objex upstairs = object(0, secondFloor);
    Objex stair = object(42, firstFloor);
    Objex door = object(kDoorObj, firstFloor);
    Objex doorOwner = object(kDoorObj, firstFloor);
    doorOwner.param5 = 0.6f;
    Objex curvedOwner = object(kWallObj, firstFloor);
    struct Surface {
        Objex* base;
        int16_t code;
        bool patch;
    };
    const Surface surfaces[] = {{&wallObject, 8, false}, {&towards[0], 8, false}, {&towards[1], 8, false},
                                {&towards[2], 8, false}, {&towards[3], 8, false}, {&upstairs, 8, false},
                                {&stair, 42, false},     {&door, kDoorGlassTrimCode, false},
                                {&door, 20, false},      {&curvedOwner, 8, true},
                                {&curvedOwner, 8, true}};
    constexpr int kColumns = 4;
    for (const int16_t style : {int16_t{5}, kClearViewFillStyle}) {
        SCOPED_TRACE(style);
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        scene = PlaneObjectList{};
        settings->renderStyle = style;
        int n = 0;
        for (const Surface& surface : surfaces) {
            const float x = -0.95f + 0.48f * static_cast<float>(n % kColumns);
            const float y = -0.95f + 0.48f * static_cast<float>(n / kColumns);
            PlaneObject* face = Add(Rect(x, y, x + 0.44f, y + 0.44f, surface.code, surface.base));
            face->faceColor = RGBColor{static_cast<uint16_t>(60000 - 4000 * n), static_cast<uint16_t>(9000 + 3000 * n),
                                       static_cast<uint16_t>(30000 + 2500 * (n % 5))};
            if (surface.patch)
                face->planeKind = kCurvedPatchPlane;
            if (surface.base == &door)
                face->ownerObject = &doorOwner;
            ++n;
        }
        const Picture oneByOne = DrawScene(false);
        const Picture gathered = DrawScene(true);
        EXPECT_TRUE(oneByOne.colour == gathered.colour);
        // Every surface is on the frame, each in colours of its own.
        const std::set<uint32_t> colours(gathered.colour.begin(), gathered.colour.end());
        EXPECT_GT(colours.size(), 4 * std::size(surfaces));
        for (int i = 0; i < n; ++i) {
            const float x = -0.95f + 0.48f * static_cast<float>(i % kColumns) + 0.35f;
            const float y = -0.95f + 0.48f * static_cast<float>(i / kColumns) + 0.35f;
            const auto column = static_cast<int>((x + 1.0f) / 2.0f * kFrameSize);
            const auto row = static_cast<int>((y + 1.0f) / 2.0f * kFrameSize);
            EXPECT_FALSE(IsClear(PixelAt(column, row))) << i;
        }
    }
    settings->renderStyle = 5;
}

// Walls of the three floors in turn: the second floor's walls lose their
// type to the gradient (their light runs the other way), the first's and the
// third's keep it. Gathered, each
// surface takes its own floor's gradient, as when sent one by one.
TEST_F(RenderPassesTest, GatheredSurfacesOfFloorsInTurnTakeTheirOwnFloorsGradient)
{
    Layer* const floors[] = {firstFloor, GetLayerFromName("Second Floor"), GetLayerFromName("Third Floor")};
    ASSERT_NE(floors[1], nullptr);
    ASSERT_NE(floors[2], nullptr);
    settings->lightIntensity = 50000.0f;
    settings->renderStyle = 5;
    Objex walls[3]{};
    for (int f = 0; f < 3; ++f) {
        walls[f].type = kWallObj;
        walls[f].layer = floors[f];
    }
    // Ends on the first floor, as the next walk begins.
    const int order[] = {0, 1, 0, 1, 2, 1, 2, 0, 1, 1, 2, 0};
    constexpr int kColumns = 4;
    const auto centre = [&](int i) {
        const float x = -0.95f + 0.48f * static_cast<float>(i % kColumns) + 0.22f;
        const float y = -0.95f + 0.48f * static_cast<float>(i / kColumns) + 0.22f;
        return static_cast<std::size_t>((y + 1.0f) / 2.0f * kFrameSize) * kFrameSize +
               static_cast<std::size_t>((x + 1.0f) / 2.0f * kFrameSize);
    };
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i) {
        const float x = -0.95f + 0.48f * static_cast<float>(i % kColumns);
        const float y = -0.95f + 0.48f * static_cast<float>(i / kColumns);
        PlaneObject* face = Add(Rect(x, y, x + 0.44f, y + 0.44f, 8, &walls[order[i]]));
        face->faceColor = RGBColor{50000, 30000, 20000};
    }
    const Picture oneByOne = DrawScene(false);
    const Picture gathered = DrawScene(true);
    EXPECT_TRUE(oneByOne.colour == gathered.colour);
    // Side by side in a row, a first floor's wall and a second floor's
    // differ (v against 1 - v), a first floor's and a third floor's do not.
    EXPECT_NE(oneByOne.colour[centre(0)], oneByOne.colour[centre(1)]);
    EXPECT_EQ(oneByOne.colour[centre(7)], oneByOne.colour[centre(4)]);
    // Renamed between two walks, the first floor's walls lose their type in
    // the next walk.
    char name[sizeof firstFloor->name];
    std::memcpy(name, firstFloor->name, sizeof name);
    std::strcpy(firstFloor->name, "Ground");
    const Picture renamed = DrawScene(true);
    std::memcpy(firstFloor->name, name, sizeof name);
    EXPECT_EQ(renamed.colour[centre(0)], oneByOne.colour[centre(1)]);
}

// The frame's centre at the walk's first escape poll.
Texel sPolledCentre;
bool sPolled = false;

// An escape poll runs the event loop, where anything may be drawn: what the
// walk gathered before it is on the frame by then.
TEST_F(RenderPassesTest, AnEscapePollFindsTheSurfacesGatheredBeforeItDrawn)
{
    for (int i = 0; i < 300; ++i)
        Add(Rect(-0.5f, -0.5f, 0.5f, 0.5f, 8, &wallObject));
    gShellServices.TakeLiveViewEscape = [] {
        if (!sPolled)
            sPolledCentre = PixelAt(kFrameSize / 2, kFrameSize / 2);
        sPolled = true;
        return false;
    };
    gRenderOpenGLAntiAlias = 1;
    sPolled = false;
    ResetFrameState();
    RenderGLPlaneObjects(scene.first);
    EXPECT_TRUE(sPolled);
    EXPECT_FALSE(IsClear(sPolledCentre)) << sPolledCentre;
    EXPECT_FALSE(IsClear(CenterPixel()));
}

}  // namespace
