#pragma once
// The renderer's tests: a current document with plain render settings, the
// 3D view's context current with a small offscreen frame, the renderer's hook
// entries installed, and a scratch support root for texture files.

#include "engine/construct3d/plane_records.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/shading.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <QImage>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

struct Texel {
    int r, g, b, a;
    bool operator==(const Texel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Texel& t)
{
    return out << "(" << t.r << "," << t.g << "," << t.b << "," << t.a << ")";
}

// A floor and a floor cut-out, each 10 high, on each of three layers.
struct FloorsOfLayers {
    explicit FloorsOfLayers(const std::array<Layer*, 3>& layers)
    {
        for (size_t i = 0; i < 3; ++i) {
            floors[i].type = kFloorObj;
            floors[i].layer = layers[i];
            floors[i].param3 = 10.0f;
            cuts[i].type = kFloorCutoutObj;
            cuts[i].layer = layers[i];
            cuts[i].param3 = 10.0f;
        }
    }
    std::array<Objex, 3> floors{}, cuts{};
};

class RenderTest : public EngineTest {
protected:
    static constexpr int kFrameSize = 64;

    void SetUp() override
    {
        EngineTest::SetUp();
        InstallRenderHooks();
        SetupLights();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
        settings = document->itsDocState;
        settings->shadingContrast = 1.0f;
        settings->background3DStyle = 8;
        settings->renderStyle = 5;
        settings->setting222 = 0;
        settings->clearViewOpacity = 255;
        ASSERT_TRUE(MakeLiveViewGLContextCurrent()) << "no OpenGL context";
        frame = std::make_unique<LiveViewFrameBuffer>(kFrameSize, kFrameSize);
        ASSERT_TRUE(frame->IsValid());
        // Texture names outlive a test in the one context: start from none.
        for (GLuint name : {1u, 327u, 15000u, 19999u})
            glDeleteTextures(1, &name);
        for (GLuint name = 20000; name <= 20010; ++name)
            glDeleteTextures(1, &name);
        ResetFrameState();
    }

    void TearDown() override
    {
        for (PlaneObject* object : planeObjects_)
            DeletePlaneObject(object);
        frame.reset();
        EngineTest::TearDown();
    }

    // Identity camera over the given half-extent, cleared to a blue background.
    void ResetFrameState(float halfExtent = 1.0f)
    {
        glViewport(0, 0, kFrameSize, kFrameSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-halfExtent, halfExtent, -halfExtent, halfExtent, -halfExtent, halfExtent);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glShadeModel(GL_FLAT);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Looking straight down from above at a lot of 4800 by 4800, depth on,
    // cleared to blue.
    void LookDown()
    {
        ResetFrameState();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2400, 2400, -2400, 2400, -10000, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A quad facing +z around the origin, of the given half size, in a white
    // material, with an owner object of the given type.
    PlaneObject* Quad(float half = 0.5f, int16_t actualType = 8)
    {
        PlaneObject* object = CreatePlaneObject();
        auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 4));
        const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 4; ++i)
            vertices[i] = {corners[i][0], corners[i][1], 0.0f, 0, (corners[i][0] + half) / (2 * half),
                           (corners[i][1] + half) / (2 * half)};
        AppendPlane(vertices, 4, 0.0f, 0.0f, 1.0f, object);
        object->faceColor = RGBColor{65535, 65535, 65535};
        object->actualObject = &actual;
        object->baseObject = &actual;
        object->ownerObject = &actual;
        object->actualType = actualType;
        actual.type = actualType;
        planeObjects_.push_back(object);
        return object;
    }

    static Texel PixelAt(int x, int y)
    {
        glFinish();
        uint8_t p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    Texel CenterPixel() const { return PixelAt(kFrameSize / 2, kFrameSize / 2); }

    // One texel of the bound texture, rows from the first uploaded.
    static Texel TexelAt(uint32_t name, int x, int y)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static std::pair<int, int> TextureSize(uint32_t name)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        return {width, height};
    }

    TempSupportRoot support;
    DocumentModel* document = nullptr;
    DocState* settings = nullptr;
    Objex actual{};
    std::unique_ptr<LiveViewFrameBuffer> frame;

private:
    std::vector<PlaneObject*> planeObjects_;
};

// Writes a picture of one colour per pixel (by a function of x, y).
template <typename ColorAt>
std::string WritePicture(const std::filesystem::path& path, int width, int height, ColorAt colorAt)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colorAt(x, y));
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    return path.string();
}
