// Picking a surface in the 3D view: choosing the winner among hit records,
// and the pick pass over a small scene.

#include "engine/construct3d/scene_list.h"
#include "engine/model/plan_display.h"
#include "engine/model/render_hooks.h"
#include "engine/render/pick_3d.h"
#include "engine/render/rt_frame.h"
#include "engine/render/selection_names.h"
#include "tests/engine/render/view_fixture.h"

#include <vector>

namespace {

TEST(ChoosePickName, NearestMinimumDepthWinsFirstOnATie)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> buffer;
        int32_t hits;
        std::optional<uint32_t> winner;
    };
    const uint32_t far = 0x90000000u, near = 0x10000000u;
    const std::vector<Case> cases = {
        {"no hits", {}, 0, std::nullopt},
        {"overflow", {1, near, near, 7}, -1, std::nullopt},
        {"nearer later record", {1, far, far, 7, 1, near, far, 9}, 2, 9},
        {"tie keeps the first", {1, near, far, 7, 1, near, near, 9}, 2, 7},
        {"first name of a record", {2, near, far, 5, 6}, 1, 5},
        {"terrain", {1, far, far, 1}, 1, 1},
        {"record with no names", {0, near, near}, 1, 0},
        {"record past the end", {1, far, far, 7, 5, near, near, 9}, 2, 7},
        {"count past the end", {1, far, far, 7}, 3, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePickName(c.buffer.data(), c.buffer.size(), c.hits), c.winner) << c.what;
    }
    EXPECT_EQ(ChoosePickName(nullptr, 0, 1), std::nullopt);
}

class Pick3DTest : public SceneViewTest {
protected:
    void SetUp() override
    {
        SceneViewTest::SetUp();
        if (HasFatalFailure())
            return;
        settings->setting222 = 0;  // terrain drawn
    }
    // A quad facing the camera at depth z, linked into the scene.
    PlaneObject* SceneQuad(float half, float z)
    {
        PlaneObject* object = Quad(half);
        for (int32_t i = 0; i < object->firstPlane->vertexCount; ++i)
            object->firstPlane->vertices[i].z = z;
        LinkPlaneObject(gGLPlaneObjects, object);
        return object;
    }
    QImage Frame(bool initialize)
    {
        if (initialize)
            RTInitializeGLScene();
        RTSetViewpoint(settings);
        RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
        RTFinalizeGLScene();
        return view.last;
    }
};

TEST_F(Pick3DTest, NearerSurfaceWinsSkyIsEmptyAndTheNextFrameIsUnchanged)
{
    settings->setting222 = 32;  // no terrain
    SceneQuad(40.0f, -50.0f);
    PlaneObject* front = SceneQuad(10.0f, 0.0f);
    const QImage before = Frame(true);

    std::optional<PickResult> centre = Pick3DPlaneObject(QPoint(32, 32));
    ASSERT_TRUE(centre.has_value());
    EXPECT_EQ(centre->outcome, PickOutcome::PlaneObject);
    EXPECT_EQ(centre->object, front);

    std::optional<PickResult> corner = Pick3DPlaneObject(QPoint(1, 1));
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->outcome, PickOutcome::Empty);
    EXPECT_EQ(gGLPickMode, 0);
    EXPECT_EQ(gRealTimeDraw, 0);
    EXPECT_EQ(settings->background3DStyle, 10);

    // Redrawn without starting a new interaction: no list of the pass is reused.
    EXPECT_EQ(Frame(false), before);
}

TEST_F(Pick3DTest, BelowTheHorizonIsTerrainNoDocumentPicksNothing)
{
    settings->walkEyeHeight = 60.0f;
    std::optional<PickResult> ground = Pick3DPlaneObject(QPoint(32, 62));
    ASSERT_TRUE(ground.has_value());
    EXPECT_EQ(ground->outcome, PickOutcome::Terrain);

    SetLiveViewTarget(nullptr);
    EXPECT_EQ(Pick3DPlaneObject(QPoint(32, 62)), std::nullopt);
}

}  // namespace
