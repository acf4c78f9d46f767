#pragma once
// A 3D view for the frame code: a registered view of a fixed size that keeps
// the frames it is shown, over the renderer's test fixture.

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_hooks.h"
#include "engine/render/live_view_surface.h"
#include "tests/engine/render/render_fixture.h"

#include <GL/glu.h>

#include <array>

class TestView : public LiveViewTarget {
public:
    explicit TestView(QSizeF size) : size_(size) {}
    QSizeF LiveViewBounds() const override { return size_; }
    void ShowLiveViewFrame(const QImage& frame) override
    {
        last = frame;
        ++shown;
    }
    QImage last;
    int shown = 0;

private:
    QSizeF size_;
};

class ViewTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        SetLiveViewTarget(&view);
        settings->renderQuality = 8;
        settings->cameraMode = 1;
        settings->setting316 = 0;
        settings->setting190 = 0;
        settings->setting160 = 1.0f;
        settings->cutAwayLevel = 0;
        settings->cutAwayStep = 0;
        settings->setting222 = 32;  // no terrain in these frames
        settings->background3DStyle = 10;
        settings->setting189 = 0;
        settings->setting152 = 0;
        settings->background3DColor = {0, 0, 0};
    }
    void TearDown() override
    {
        SetLiveViewTarget(nullptr);
        RenderTest::TearDown();
    }

    // Where a drawing-coordinate point lands in the viewport under the
    // current matrices: window x, y (from the bottom) and depth.
    static std::array<double, 3> Project(double x, double y, double z)
    {
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::array<double, 3> out{};
        gluProject(x, y, z, model, projection, viewport, &out[0], &out[1], &out[2]);
        return out;
    }

    static QRgb PixelOf(const QImage& image, int x, int y) { return image.pixel(x, y); }

    TestView view{QSizeF(64, 64)};
};

// A walk-through camera 200 units out on the view axis, at eye height 0,
// looking along it; the scene the test links into gGLPlaneObjects goes with
// the test.
class SceneViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (HasFatalFailure())
            return;
        settings->viewPoint = {0.0f, 200.0f};
        settings->walkEyeHeight = 0.0f;
        settings->viewAngle = 0.0f;
    }
    void TearDown() override
    {
        gRenderHooks.DeleteSceneDisplayList();
        gGLPlaneObjects = {};
        ViewTest::TearDown();
    }
    // A quad as the whole scene list.
    void SceneOfOneQuad(float half)
    {
        PlaneObject* quad = Quad(half);
        gGLPlaneObjects = {quad, quad};
    }
};
