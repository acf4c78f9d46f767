#include "engine/render/final_renderers.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/color_conversions.h"
#include "engine/model/hooks.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/render_flags.h"
#include "engine/model/units.h"
#include "tests/engine/render/render_fixture.h"
#include "tools/solidane/replacements.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

class FinalRenderersTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        gPrevPlaneParentObject = nullptr;
        gPrevPlaneColor = kNoCarriedColor;
        gRenderPlantsInColor = 0;
        gAdjustTrimLightIntensity = 0;
    }

    static PlaneVertex At(float u, float v, float y = 0.0f) { return PlaneVertex{0.0f, y, 0.0f, 0, u, v}; }

    // A one-texel texture under a name, as the loaders leave it.
    static void MakeTexture(GLuint name, GLubyte r, GLubyte g, GLubyte b)
    {
        const GLubyte texel[4] = {r, g, b, 255};
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }

    Objex base{};
    Objex owner{};
};

TEST_F(FinalRenderersTest, GradientFollowsTypeFloorAndTextureDirection)
{
    Layer* first = GetLayerFromName("First Floor");
    Layer* second = GetLayerFromName("Second Floor");
    ASSERT_TRUE(first && second);
    PlaneObject* wall = Quad(0.5f, kWallObj);
    wall->baseObject = &base;
    actual.layer = first;
    const float V = 40000.0f, I = 16384.0f;
    const PlaneVertex top = At(0, 0), foot = At(0, 1);
    auto value = [&](const PlaneVertex& v, bool ordinary = true) {
        return GradientVertexValue(*wall, v, top, V, I, ordinary, *settings);
    };
    // Intensity 0: nothing changes.
    EXPECT_FLOAT_EQ(GradientVertexValue(*wall, foot, top, V, 0.0f, true, *settings), V);
    // A first-floor wall face darkens with v.
    EXPECT_FLOAT_EQ(value(foot), V * (1.0f - I / 65535.0f));
    EXPECT_FLOAT_EQ(value(top), V);
    // On the second floor it counts as type 0 and darkens with 1 - v.
    actual.layer = second;
    EXPECT_FLOAT_EQ(value(foot), V);
    EXPECT_FLOAT_EQ(value(top), V * (1.0f - I / 65535.0f));
    // The trim renderer has no floor rule.
    EXPECT_FLOAT_EQ(value(foot, false), V * (1.0f - I / 65535.0f));
    actual.layer = first;
    // Texture direction codes of the base object.
    const struct {
        int32_t subtype;
        PlaneVertex vertex;
        float weight;
    } directions[] = {{30000, At(0, 0.25f), 0.25f}, {30001, At(0, 0.25f), 0.75f},
                      {30002, At(0.25f, 0), 0.25f}, {30003, At(0.25f, 0), 0.75f}};
    for (const auto& d : directions) {
        base.subtype = d.subtype;
        EXPECT_FLOAT_EQ(value(d.vertex), V - V * I / 65535.0f * d.weight) << d.subtype;
    }
    // The base object's flag byte turns the ordinary renderer's gradient off.
    base.subtype = 0;
    base.explicitUV = 1;
    EXPECT_FLOAT_EQ(value(foot), V);
    EXPECT_FLOAT_EQ(value(foot, false), V * (1.0f - I / 65535.0f));
    base.explicitUV = 0;
    // A custom wall trim has none.
    wall->surfaceCode = 63;
    EXPECT_FLOAT_EQ(value(foot), V);
    // Type 42 darkens by the depth under its polygon's first corner over the
    // layer's height on screen: fully at that corner, half way half a layer down.
    PlaneObject* stair = Quad(0.5f, 42);
    stair->baseObject = &base;
    const float H = ConvertWorldToScreen(first->height, settings, false);
    ASSERT_GT(H, 0.0f);
    const PlaneVertex corner = At(0, 0, 10.0f), halfDown = At(0, 0, 10.0f - H / 2.0f);
    EXPECT_FLOAT_EQ(GradientVertexValue(*stair, corner, corner, V, I, true, *settings), V - V * I / 65535.0f);
    EXPECT_FLOAT_EQ(GradientVertexValue(*stair, halfDown, corner, V, I, true, *settings),
                    V - V * I / 65535.0f * 0.5f);
}

TEST_F(FinalRenderersTest, DoorGlassTakesItsOwnersShadeFactor)
{
    PlaneObject* door = Quad(0.5f, kDoorObj);
    door->surfaceCode = 128;
    door->ownerObject = &owner;
    owner.param5 = 0.5f;
    for (float v : {0.0f, 1.0f})
        EXPECT_FLOAT_EQ(GradientVertexValue(*door, At(0, v), At(0, 0), 40000.0f, 30000.0f, true, *settings), 20000.0f);
    owner.param5 = 0.0f;
    EXPECT_FLOAT_EQ(GradientVertexValue(*door, At(0, 1), At(0, 0), 40000.0f, 30000.0f, true, *settings), 36000.0f);
    door->surfaceCode = 20;
    EXPECT_FLOAT_EQ(GradientVertexValue(*door, At(0, 1), At(0, 0), 40000.0f, 30000.0f, true, *settings), 40000.0f);
}

TEST_F(FinalRenderersTest, GradientDarkensTheFootOfAFaceOnScreen)
{
    settings->lightIntensity = 65535.0f;
    PlaneObject* wall = Quad(0.5f, kWallObj);
    actual.layer = GetLayerFromName("First Floor");
    glShadeModel(GL_SMOOTH);
    RenderGLPlaneObject(wall, 0);
    // y is drawn negated: v = 0 is the top row of the quad, v = 1 its foot.
    const Texel lit = PixelAt(kFrameSize / 2, 3 * kFrameSize / 4 - 1);
    const Texel dark = PixelAt(kFrameSize / 2, kFrameSize / 4);
    EXPECT_GT(lit.r, 100);
    EXPECT_LT(dark.r, 10);
    // Translucent: no gradient at all.
    ResetFrameState();
    glShadeModel(GL_SMOOTH);
    wall->alpha = 200;
    RenderGLPlaneObject(wall, 0);
    EXPECT_EQ(PixelAt(kFrameSize / 2, kFrameSize / 4).r, PixelAt(kFrameSize / 2, 3 * kFrameSize / 4 - 1).r);
}

TEST_F(FinalRenderersTest, TranslucentCustomTexturesLowerTheAlphaThresholdExceptTrim)
{
    MakeTexture(20001, 255, 0, 0);
    PlaneObject* plane = Quad();
    plane->faceMaterial.textureID = 20001;
    auto thresholdAfter = [&](void (*render)(PlaneObject*, int16_t)) {
        glAlphaFunc(GL_ALWAYS, 0.3f);
        render(plane, 0);
        GLfloat reference = 0;
        glGetFloatv(GL_ALPHA_TEST_REF, &reference);
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        return reference;
    };
    EXPECT_NEAR(thresholdAfter(&RenderGLPlaneObject), 0.5f, 1e-3f);
    plane->alpha = 128;
    EXPECT_NEAR(thresholdAfter(&RenderGLPlaneObject), 0.01f, 1e-3f);
    EXPECT_NEAR(thresholdAfter(&RenderGLAutoGenPlaneObject), 0.01f, 1e-3f);
    EXPECT_NEAR(thresholdAfter(&RenderGLTrimPlaneObject), 0.5f, 1e-3f);
}

TEST_F(FinalRenderersTest, LightViewDrawsBuiltInTexturesWhiteAndKeepsCustomOnes)
{
    settings->renderStyle = 11;
    MakeTexture(327, 0, 255, 0);
    MakeTexture(20002, 255, 0, 0);
    PlaneObject* plane = Quad();
    plane->faceColor = RGBColor{0, 0, 65535};
    plane->faceMaterial.textureID = 327;
    RenderGLPlaneObject(plane, 0);
    EXPECT_EQ(CenterPixel(), (Texel{255, 255, 255, 255}));
    plane->faceMaterial.textureID = 20002;
    RenderGLPlaneObject(plane, 0);
    EXPECT_EQ(CenterPixel(), (Texel{255, 0, 0, 255}));
    // Untextured in the plant colour pass, whatever the style.
    settings->renderStyle = 5;
    gRenderPlantsInColor = 1;
    RenderGLPlaneObject(plane, 0);
    EXPECT_EQ(CenterPixel(), (Texel{255, 255, 255, 255}));
}

// A plain surface's texture coordinates are its corners' own, times the
// material's repeats over its scale: a texture of two texels, red then green,
// across a quad as wide as the frame.
TEST_F(FinalRenderersTest, CornerTextureCoordinatesFollowTheRepeatsOverTheScale)
{
    constexpr GLuint kTexture = 20003;
    const GLubyte texels[2][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
    glBindTexture(GL_TEXTURE_2D, kTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    PlaneObject* plane = Quad(1.0f);
    plane->faceMaterial.textureID = static_cast<int32_t>(kTexture);
    const struct {
        int16_t scale;
        float repeats;
        bool greenAtThreeEighths;  // u = 0.38 reaches the second texel
    } cases[] = {{100, 1.0f, false}, {50, 1.0f, true}, {100, 2.0f, true}, {200, 2.0f, false}, {0, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.repeats);
        plane->faceMaterial.textureScale = ShortPoint{c.scale, c.scale};
        plane->faceMaterial.textureRepeatU = c.repeats;
        plane->faceMaterial.textureRepeatV = c.repeats;
        ResetFrameState();
        RenderGLPlaneObject(plane, 0);
        const Texel t = PixelAt(3 * kFrameSize / 8, kFrameSize / 2);
        EXPECT_EQ(t.g > t.r, c.greenAtThreeEighths) << t;
    }
    glDeleteTextures(1, &kTexture);
}

TEST_F(FinalRenderersTest, OpaqueSkylightFillerIsBlackWithAlphaZero)
{
    PlaneObject* filler = Quad();
    filler->surfaceCode = 900;
    RenderGLPlaneObject(filler, 0);
    EXPECT_EQ(CenterPixel(), (Texel{0, 0, 0, 0}));
    settings->renderStyle = 4;
    settings->clearViewColor = RGBColor{65535, 0, 0};
    RenderGLPlaneObject(filler, 0);
    EXPECT_EQ(CenterPixel(), (Texel{255, 0, 0, 128}));
}

TEST_F(FinalRenderersTest, PatchesOfOneCurvedSurfaceShareTheirEdgeColour)
{
    glShadeModel(GL_SMOOTH);
    PlaneObject* first = Quad();
    PlaneObject* second = Quad();
    PlaneObject* unrelated = Quad();
    for (PlaneObject* patch : {first, second}) {
        patch->planeKind = kCurvedPatchPlane;
        patch->ownerObject = &owner;
    }
    first->faceColor = RGBColor{65535, 0, 0};
    second->faceColor = RGBColor{0, 65535, 0};
    RenderGLPlaneObject(first, 0);
    const Texel firstColor = CenterPixel();
    ResetFrameState();
    glShadeModel(GL_SMOOTH);
    RenderGLPlaneObject(second, 0);
    // Vertices 0 and 1 (drawn as the top edge) carry the first patch's colour.
    const Texel edge = PixelAt(kFrameSize / 2, 3 * kFrameSize / 4 - 1);
    EXPECT_NEAR(edge.r, firstColor.r, 8);
    EXPECT_LT(edge.g, 10);
    const Texel far = PixelAt(kFrameSize / 2, kFrameSize / 4);
    EXPECT_LT(far.r, 10);
    // After an unrelated plane object the next patch takes its own colour.
    RenderGLPlaneObject(unrelated, 0);
    ResetFrameState();
    glShadeModel(GL_SMOOTH);
    RenderGLPlaneObject(second, 0);
    EXPECT_LT(PixelAt(kFrameSize / 2, 3 * kFrameSize / 4 - 1).r, 10);
}

// A rebuild of the scene forgets the carried colour: the records are new, and
// a patch whose owner got the address of one drawn before takes its own
// colour. Once with the 3D view hidden, once shown.
TEST_F(FinalRenderersTest, ARebuildForgetsTheColourCarriedOverCurvedPatches)
{
    InstallConstruct3DHooks();
    PlaneObject* before = Quad();
    PlaneObject* after = Quad();
    for (PlaneObject* patch : {before, after}) {
        patch->planeKind = kCurvedPatchPlane;
        patch->ownerObject = &owner;  // the same address, as the record pool gives it again
    }
    before->faceColor = RGBColor{65535, 0, 0};
    after->faceColor = RGBColor{0, 65535, 0};
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        ScopedHook<bool (*)()> visible(gShellServices.IsLiveViewVisible,
                                       shown ? +[] { return true; } : +[] { return false; });
        RenderGLPlaneObject(before, 0);
        gRenderHooks.RenderAllLayers();
        EXPECT_EQ(gPrevPlaneParentObject, nullptr);
        ResetFrameState();
        glShadeModel(GL_SMOOTH);
        RenderGLPlaneObject(after, 0);
        const Texel edge = PixelAt(kFrameSize / 2, 3 * kFrameSize / 4 - 1);
        const Texel own = PixelAt(kFrameSize / 2, kFrameSize / 4);
        EXPECT_LT(edge.r, 10);
        EXPECT_GT(own.g, 100);
        EXPECT_NEAR(edge.g, own.g, 8);
    }
}

TEST_F(FinalRenderersTest, ClearViewFillMixesByValue)
{
    settings->clearViewColor = RGBColor{0, 0, 0};
    settings->planBackgroundColor = RGBColor{40000, 20000, 0};
    EXPECT_EQ(ClearViewFillMix(30000.0f, 60000.0f, *settings).red, 20000);
    // No value or a value of 0 counts as the whole.
    EXPECT_EQ(ClearViewFillMix(0.0f, 60000.0f, *settings).red, 40000);
    EXPECT_EQ(ClearViewFillMix(10.0f, 0.0f, *settings).green, 20000);
}

TEST_F(FinalRenderersTest, ScaleModelToolKeepsOnlyTemplateTextures)
{
    EXPECT_EQ(HostFinalTextureID(5000), 5000);
    EXPECT_EQ(ScaleModelFinalTextureID(220), 220);
    EXPECT_EQ(ScaleModelFinalTextureID(221), 0);
    MakeTexture(327, 0, 255, 0);
    PlaneObject* plane = Quad();
    plane->faceMaterial.textureID = 327;
    ScopedReplacement<int32_t(int32_t)> scaleModel(FinalTextureID, &ScaleModelFinalTextureID);
    plane->faceColor = RGBColor{65535, 0, 0};
    RenderGLPlaneObject(plane, 0);
    EXPECT_EQ(CenterPixel().g, 0);
}

}  // namespace

namespace {

// The whole frame's bytes, rows from the bottom.
std::vector<uint8_t> FrameBytes(int size)
{
    glFinish();
    std::vector<uint8_t> bytes(size_t(size) * size * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

}  // namespace

// Polygons sent as separate triangles give the very pixels of polygons sent
// whole: shapes of three to seven corners, half off the frame, under smooth
// and flat shading, gradients, carried colours, blending, polygon offset,
// depth against a second surface and polygons drawn as lines.
TEST_F(FinalRenderersTest, TrianglesDrawThePixelsOfWholePolygons)
{
    actual.layer = GetLayerFromName("First Floor");
    ASSERT_NE(actual.layer, nullptr);
    using Corners = std::vector<std::array<float, 3>>;
    const Corners triangle = {{-0.8f, -0.7f, 0.1f}, {0.9f, -0.2f, -0.3f}, {-0.1f, 0.85f, 0.4f}};
    const Corners pentagon = {
        {-0.6f, -0.7f, 0}, {0.7f, -0.8f, 0.2f}, {0.95f, 0.3f, 0.4f}, {0.0f, 0.9f, 0}, {-0.9f, 0.2f, -0.2f}};
    const Corners heptagon = [] {
        Corners c;
        for (int i = 0; i < 7; ++i) {
            const float a = static_cast<float>(i) * 0.8975979f + 0.3f;
            c.push_back({0.93f * std::cos(a), 0.81f * std::sin(a), 0.3f * std::sin(2.0f * a)});
        }
        return c;
    }();
    const Corners offFrame = {{-0.5f, -1.6f, 0}, {1.7f, -0.4f, 0}, {0.8f, 1.5f, 0}, {-1.3f, 0.9f, 0}};
    const Corners sliver = {{-0.95f, -0.9f, 0}, {0.97f, 0.93f, 0}, {0.96f, 0.95f, 0}, {-0.94f, -0.88f, 0}};
    struct Case {
        const char* name;
        const Corners* corners;
        int16_t type;
        GLenum shading;
        float intensity;
        int16_t style;
        int16_t alpha;
        bool curved;
        bool lines;
        bool offset;
        bool depthAgainstQuad;
    };
    const Case cases[] = {
        {"triangle, gradient", &triangle, kWallObj, GL_SMOOTH, 40000, 5, 255, false, false, false, false},
        {"pentagon, gradient", &pentagon, kWallObj, GL_SMOOTH, 65535, 5, 255, false, false, false, false},
        {"heptagon, flat", &heptagon, kWallObj, GL_FLAT, 65535, 5, 255, false, false, false, false},
        {"heptagon, type 0", &heptagon, 0, GL_SMOOTH, 30000, 5, 255, false, false, false, false},
        {"half off the frame", &offFrame, kWallObj, GL_SMOOTH, 50000, 5, 255, false, false, false, false},
        {"sliver", &sliver, kWallObj, GL_SMOOTH, 50000, 5, 255, false, false, false, false},
        {"translucent", &pentagon, kWallObj, GL_SMOOTH, 50000, 5, 120, false, false, false, false},
        {"curved patch", &pentagon, kWallObj, GL_SMOOTH, 50000, 5, 255, true, false, false, false},
        {"ClearView fill, offset", &heptagon, kWallObj, GL_SMOOTH, 50000, kClearViewFillStyle, 255, false, false, true,
         false},
        {"behind a quad", &pentagon, kWallObj, GL_SMOOTH, 50000, 5, 255, false, false, false, true},
        {"drawn as lines", &heptagon, kWallObj, GL_SMOOTH, 50000, 5, 255, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneObject* surface = CreatePlaneObject();
        auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * c.corners->size()));
        for (size_t i = 0; i < c.corners->size(); ++i) {
            const auto& p = (*c.corners)[i];
            vertices[i] = {p[0], p[1], p[2], 0, (p[0] + 1.0f) / 2.0f, (p[1] + 1.0f) / 2.0f};
        }
        AppendPlane(vertices, static_cast<int32_t>(c.corners->size()), 0.2f, 0.3f, 0.9f, surface);
        surface->faceColor = RGBColor{52000, 30000, 12000};
        surface->actualObject = surface->baseObject = surface->ownerObject = &actual;
        surface->actualType = actual.type = c.type;
        surface->alpha = c.alpha;
        surface->planeKind = c.curved ? kCurvedPatchPlane : 0;
        PlaneObject* quad = Quad(0.6f);
        quad->faceColor = RGBColor{0, 40000, 65535};
        settings->lightIntensity = c.intensity;
        settings->renderStyle = c.style;
        std::vector<uint8_t> frames[2];
        for (bool whole : {true, false}) {
            gFinalPolygonsWhole = whole;
            ResetFrameState();
            gPrevPlaneParentObject = c.curved ? &actual : nullptr;
            gPrevPlaneColor = c.curved ? RGBColor{0, 65535, 0} : kNoCarriedColor;
            glShadeModel(c.shading);
            if (c.alpha < 255) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            if (c.lines)
                glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            if (c.offset) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(1.0f, 1.0f);
            }
            if (c.depthAgainstQuad) {
                glEnable(GL_DEPTH_TEST);
                RenderGLPlaneObject(quad, 0);
            }
            RenderGLPlaneObject(surface, 0);
            frames[whole ? 0 : 1] = FrameBytes(kFrameSize);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glDisable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
        }
        EXPECT_TRUE(frames[0] == frames[1]);
        // Something of the surface is on the frame (the background is pure blue).
        size_t drawn = 0;
        for (size_t i = 0; i < frames[0].size(); i += 4)
            drawn += frames[0][i] != 0;
        EXPECT_GT(drawn, 20u);
        DeletePlaneObject(surface);
    }
    gFinalPolygonsWhole = false;
}

// A batch draws its one-colour triangles flat and the others as the
// surfaces were sent: nested squares at one depth, alternately of one
// colour (translucent: no gradient) and under the light gradient, the first
// drawn keeping each pixel, give the frame, depth and shading left behind of
// sending each at once, under smooth and flat shading.
TEST_F(FinalRenderersTest, GatheredSurfacesOfOneColourAndBlendedDrawWhatSendingThemAtOnceDraws)
{
    actual.layer = GetLayerFromName("First Floor");
    ASSERT_NE(actual.layer, nullptr);
    settings->lightIntensity = 65535.0f;
    std::vector<PlaneObject*> squares;
    for (int i = 0; i < 4; ++i) {
        PlaneObject* square = Quad(0.3f + 0.2f * static_cast<float>(i), kWallObj);
        square->faceColor = RGBColor{static_cast<uint16_t>(65535 - 12000 * i), static_cast<uint16_t>(9000 * i),
                                     static_cast<uint16_t>(20000 + 10000 * i)};
        square->alpha = i % 2 ? 200 : 255;
        squares.push_back(square);
    }
    struct Drawn {
        std::vector<uint8_t> colour;
        std::vector<uint32_t> depth;
        GLint shading = 0;
        bool operator==(const Drawn&) const = default;
    };
    for (const GLenum shading : {GL_SMOOTH, GL_FLAT}) {
        SCOPED_TRACE(shading == GL_FLAT ? "flat" : "smooth");
        const auto draw = [&](bool gathered) {
            gFinalSurfacesBatched = gathered;
            ResetFrameState();
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glShadeModel(shading);
            {
                ScopedFinalSurfaceBatch batch;
                for (PlaneObject* square : squares)
                    RenderGLPlaneObject(square, 0);
            }
            gFinalSurfacesBatched = true;
            Drawn drawn{FrameBytes(kFrameSize), std::vector<uint32_t>(size_t(kFrameSize) * kFrameSize)};
            glReadPixels(0, 0, kFrameSize, kFrameSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, drawn.depth.data());
            glGetIntegerv(GL_SHADE_MODEL, &drawn.shading);
            glDisable(GL_DEPTH_TEST);
            glShadeModel(GL_SMOOTH);
            return drawn;
        };
        const Drawn atOnce = draw(false);
        const Drawn gathered = draw(true);
        EXPECT_TRUE(atOnce.colour == gathered.colour);
        EXPECT_TRUE(atOnce.depth == gathered.depth);
        EXPECT_EQ(atOnce.shading, gathered.shading);
        // Each square shows a ring of its own; smooth, the gradient's rings
        // shade from one row to the next.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < gathered.colour.size(); i += 4) {
            uint32_t texel = 0;
            std::memcpy(&texel, &gathered.colour[i], 4);
            colours.insert(texel);
        }
        EXPECT_GT(colours.size(), shading == GL_FLAT ? 4u : 12u);
    }
}

// The walk asks for the records and polygons up to three surfaces ahead
// while it draws: near the list's end, and past records without polygons or
// with corners apart from their polygon, it reads only what is there.
TEST(FinalSurfacePrefetchTest, ReadsNothingPastTheListOrAMissingPolygon)
{
    const PlaneVertex corners[3] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 1}};
    auto inBlock = [&] { return CreatePlaneCopy(corners, 3, 0.0f, 0.0f, 1.0f); };
    // Made by hand: the scene's own polygons all keep their corners in their block.
    auto apart = [&] {
        auto* plane = static_cast<Plane*>(std::calloc(1, sizeof(Plane)));
        plane->vertices = static_cast<PlaneVertex*>(std::malloc(sizeof corners));
        std::memcpy(plane->vertices, corners, sizeof corners);
        plane->vertexCount = 3;
        plane->normal = {0.0f, 0.0f, 1.0f};
        return plane;
    };
    enum Polygons { None, InBlock, Apart, ApartWithoutCorners, Two };
    // Records without polygons come next, two and three after others.
    PlaneObject* first = nullptr;
    for (Polygons kind : {InBlock, None, Apart, None, None, ApartWithoutCorners, Two, None}) {
        PlaneObject* object = CreatePlaneObject();
        ASSERT_NE(object, nullptr);
        if (kind == InBlock || kind == Two)
            object->firstPlane = inBlock();
        if (kind == Apart || kind == ApartWithoutCorners)
            object->firstPlane = apart();
        if (kind == ApartWithoutCorners) {
            std::free(object->firstPlane->vertices);
            object->firstPlane->vertices = nullptr;
        }
        if (kind == Two)
            object->firstPlane->next = apart();
        LinkPlaneObject(first, object);
    }
    // Down to the last record, which has none after it.
    for (const PlaneObject* object = first; object; object = object->next)
        PrefetchFinalSurfacesAfter(*object);
    DeletePlaneObjectChain(first);
}
