// The real-time frame: camera directions, elevation views, the cut-away
// plane, ClearView colours and the display of the frame.

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_flags.h"
#include "engine/render/cutaway.h"
#include "engine/render/rt_frame.h"
#include "tests/engine/render/view_fixture.h"

#include <cmath>

namespace {

class RTFrameTest : public ViewTest {};

TEST_F(RTFrameTest, WalkThroughLooksAlongItsHeading)
{
    settings->viewPoint = {100.0f, 300.0f};
    settings->walkEyeHeight = 96.0f;
    struct Case {
        float heading;
        float dx, dz;  // straight ahead
    };
    for (const Case& c : {Case{0, 0, -1}, Case{90, -1, 0}, Case{180, 0, 1}, Case{270, 1, 0}}) {
        settings->viewAngle = c.heading;
        RTInitializeGLScene();
        RTSetViewpoint(settings);
        const auto ahead = Project(100 + 500 * c.dx, 96, 300 + 500 * c.dz);
        EXPECT_NEAR(ahead[0], 32.0, 0.01) << c.heading;
        EXPECT_NEAR(ahead[1], 32.0, 0.01) << c.heading;
        EXPECT_GT(ahead[2], 0.0) << "in front " << c.heading;
        EXPECT_LT(ahead[2], 1.0) << "in front " << c.heading;
        const auto behind = Project(100 - 500 * c.dx, 96, 300 - 500 * c.dz);
        EXPECT_FALSE(behind[2] > 0.0 && behind[2] < 1.0) << "behind " << c.heading;
    }
}

TEST_F(RTFrameTest, FreeWalkIgnoresThePitchControlledWalkAppliesIt)
{
    settings->viewPoint = {0.0f, 0.0f};
    settings->walkEyeHeight = 96.0f;
    settings->viewAngle = 0.0f;
    settings->viewPitch = 20.0f;
    RTInitializeGLScene();
    RTSetViewpoint(settings);
    EXPECT_NEAR(Project(0, 96, -500)[1], 32.0, 0.01);
    settings->setting316 = 1;
    RTSetViewpoint(settings);
    // Positive pitch looks down: a point ahead at eye height shows above the centre.
    EXPECT_GT(Project(0, 96, -500)[1], 40.0);
}

TEST_F(RTFrameTest, FlyAroundLooksAtItsTargetFromTheHeading)
{
    settings->cameraMode = kFlyAround;
    settings->viewTarget = {250.0f, -40.0f};
    settings->flyAltitude = 2000.0f;
    settings->setting105 = 20.0f;
    for (float heading : {0.0f, 90.0f, 330.0f}) {
        settings->setting106 = heading;
        RTInitializeGLScene();
        RTSetViewpoint(settings);
        const auto target = Project(250, 0, -40);
        EXPECT_NEAR(target[0], 32.0, 0.01) << heading;
        EXPECT_NEAR(target[1], 32.0, 0.01) << heading;
        // Eye position from the inverse camera: behind the target along the heading.
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        const double ex = -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]);
        const double ez = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
        const double a = heading * M_PI / 180.0;
        const double h = 2000.0 * std::cos(20.0 * M_PI / 180.0);
        EXPECT_NEAR(ex, 250.0 - h * std::cos(a), 0.5) << heading;
        EXPECT_NEAR(ez, -40.0 - h * std::sin(a), 0.5) << heading;
    }
}

TEST_F(RTFrameTest, ElevationViewStoresAZoomOfZeroAsOneAndAnEmptyDesignHasNoVolume)
{
    settings->setting190 = 1;
    settings->setting160 = 0.0f;
    RTInitializeGLScene();
    RTSetViewpoint(settings);
    EXPECT_FLOAT_EQ(settings->setting160, 1.0f);
    const ElevationBox box = ComputeElevationBox(*settings, QSize(64, 64));
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.right, 0.0f);
    EXPECT_EQ(box.halfHeight, 0.0f);
}

TEST_F(RTFrameTest, ClearViewFillsEightySevenPercentTowardThePlanBackground)
{
    EXPECT_EQ(ClearViewFillComponent(0, 65535), 57015);
    EXPECT_EQ(ClearViewFillComponent(0, 65535) / 257, 221);
    settings->renderStyle = 6;
    settings->clearViewColor = {0, 0, 0};
    settings->planBackgroundColor = {65535, 65535, 65535};
    settings->viewPoint = {0.0f, 200.0f};
    settings->walkEyeHeight = 0.0f;
    settings->viewAngle = 0.0f;
    PlaneObject* quad = Quad(60.0f);
    RTInitializeGLScene();
    RTSetViewpoint(settings);
    RealTimeRenderAllGLPlaneObjects(quad);
    RTFinalizeGLScene();
    ASSERT_EQ(view.shown, 1);
    EXPECT_EQ(QColor(view.last.pixel(32, 32)).red(), 221);
    EXPECT_EQ(settings->renderStyle, 6);
}

TEST_F(RTFrameTest, CutAwayPlaneFollowsTheDirection)
{
    // An empty design: the bounds stay at their start values, grown by 100.
    settings->cutAwayStep = 0;
    SetSlicePlaneBounds();
    EXPECT_FLOAT_EQ(gCutawayRange, 63800.0f);
    EXPECT_FLOAT_EQ(gCutawayBounds.floatBack, 31900.0f);

    settings->cutAwayLevel = 50;
    ComputeSlicePlane();
    const float l = 50.0f - (gCutawayBounds.floatBack + gCutawayRange);
    EXPECT_FLOAT_EQ(gSlicePaneEquation[0], 0.0f);
    EXPECT_FLOAT_EQ(gSlicePaneEquation[1], 0.0f);
    EXPECT_FLOAT_EQ(gSlicePaneEquation[2], -40000.0f);
    EXPECT_FLOAT_EQ(gSlicePaneEquation[3], -40000.0f * l);

    settings->cutAwayStep = 7;
    gCutawayRange = 1234.0f;
    SetSlicePlaneBounds();
    ComputeSlicePlane();
    EXPECT_FLOAT_EQ(gCutawayRange, 1234.0f);
    for (float value : gSlicePaneEquation)
        EXPECT_EQ(value, 0.0f);
}

TEST_F(RTFrameTest, CutAwayRemovesWhatLiesBeyondTheCutOnlyOffPositionZero)
{
    // A wall-sized quad at z 0 in a design that spans z -100..100.
    Objex* box = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                              nullptr, nullptr, document->itsLayers, nullptr);
    for (auto [x, z] : {std::pair{-100.0f, -100.0f}, {100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}})
        AppendPointToObject(CreatePointAt(x, 0.0f, z, box), box);
    AppendObjectToLayer(box, document->itsLayers);
    settings->viewPoint = {0.0f, 500.0f};
    settings->walkEyeHeight = 0.0f;
    settings->viewAngle = 0.0f;
    settings->cutAwayStep = 0;  // keeps z <= zmax - position
    PlaneObject* quad = Quad(60.0f);
    struct Case {
        int32_t position;
        bool shown;
    };
    for (const Case& c : {Case{0, true}, Case{150, true}, Case{250, false}}) {
        settings->cutAwayLevel = c.position;
        RTInitializeGLScene();
        RTSetViewpoint(settings);
        RealTimeRenderAllGLPlaneObjects(quad);
        RTFinalizeGLScene();
        EXPECT_EQ(QColor(view.last.pixel(32, 32)) == QColor(Qt::black), !c.shown) << c.position;
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    }
}

TEST_F(RTFrameTest, NothingIsDrawnWithoutAViewOrSettings)
{
    SetLiveViewTarget(nullptr);
    RTInitializeGLScene();
    RTSetViewpoint(settings);
    RTFinalizeGLScene();
    EXPECT_EQ(view.shown, 0);
    SetLiveViewTarget(&view);
    RTSetViewpoint(nullptr);
    RealTimeRenderAllGLPlaneObjects(nullptr);
    EXPECT_EQ(view.shown, 0);
}

TEST_F(RTFrameTest, InitializingDropsEveryCompiledList)
{
    PlaneObject* quad = Quad(60.0f);
    settings->viewPoint = {0.0f, 200.0f};
    RTInitializeGLScene();
    RTSetViewpoint(settings);
    RealTimeRenderAllGLPlaneObjects(quad);
    EXPECT_NE(gViewpointDisplayList, 0u);
    EXPECT_NE(gSceneDisplayList, 0u);
    RTInitializeGLScene();
    EXPECT_EQ(gViewpointDisplayList, 0u);
    EXPECT_EQ(gSceneDisplayList, 0u);
}

}  // namespace
