/*
 * Draws a quad through the plane-object renderers and checks what comes out. Some tests read the
 * centre pixel, which shows shading, skipping and texturing; others run the renderer in OpenGL
 * feedback mode and check texture coordinates and colours. The inputs reach the renderer through
 * the plane object, its owner actual, the shared settings and a few globals. Loops over cases call
 * ResetFrameState before each quad is made, so that one case's drawing is not taken for the next
 * one's.
 */
#include "engine/render/surface_materials.h"

#include "engine/model/render_flags.h"
#include "engine/model/support_folders.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/plan/plan_drawing.h"
#include "engine/render/texture_loading.h"
#include "tests/engine/render/render_fixture.h"

#include <QColor>
#include <QDir>

#include <cmath>

namespace {

class SurfaceMaterialsTest : public RenderTest {
protected:
    // Both flags are globals that outlast the fixture. Pick mode left at 1 would let a later
    // test's render load custom textures that it expects to stay unloaded.
    void TearDown() override
    {
        gTexturedWire = 0;
        gGLPickMode = 0;
        RenderTest::TearDown();
    }

    // A built-in texture of one colour, loaded as texture 1.
    void LoadSolidTexture(QColor color)
    {
        WritePicture(std::filesystem::path(*LocalDomainTexturePath()) / "SKY" / "SKY1.QTX", 8, 8,
                     [color](int, int) { return color; });
        LoadGLTexture(1);
        // A fatal assertion inside a helper returns from the helper only, so the calling test
        // still runs on after a failure here.
        ASSERT_TRUE(glIsTexture(1));
    }

    // The vertices as OpenGL received them: texture coordinates s, t and the colour.
    struct FedVertex {
        float r, g, b;
        float s, t;
    };
    // Runs render in feedback mode, where OpenGL writes the transformed, clipped vertices to a
    // buffer instead of drawing pixels. The buffer has to be set before the mode is entered.
    // Leaving the mode returns the number of floats written, or a negative number when 4096 were
    // too few; the loop then does nothing and the result is empty.
    std::vector<FedVertex> Feedback(PlaneObject* object, void (*render)(PlaneObject*, int16_t))
    {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        render(object, 0);
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<FedVertex> vertices;
        // Tokens: GL_POLYGON_TOKEN, count, then per vertex x y z, r g b a, s t r q.
        for (GLint i = 0; i < used;) {
            if (buffer[i] != GL_POLYGON_TOKEN) {
                ++i;
                continue;
            }
            const int count = static_cast<int>(buffer[i + 1]);
            i += 2;
            // One vertex takes 3 + 4 + 4 = 11 floats, so a triangle's record is 2 + 33 = 35 floats
            // long. Colour starts at offset 3 and s, t at offset 7; alpha, r and q are dropped.
            for (int k = 0; k < count; ++k, i += 11)
                vertices.push_back({buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 7], buffer[i + 8]});
        }
        return vertices;
    }
    static bool HasCoordinates(const std::vector<FedVertex>& fed, float s, float t)
    {
        for (const FedVertex& vertex : fed)
            if (std::fabs(vertex.s - s) < 1e-4f && std::fabs(vertex.t - t) < 1e-4f)
                return true;
        return false;
    }
};

TEST_F(SurfaceMaterialsTest, WhiteQuadFacingTheViewerIsShadedTo159)
{
    RTRenderGLPlaneObject(Quad(), 0);
    EXPECT_EQ(CenterPixel(), (Texel{159, 159, 159, 255}));
    QDir().mkpath("render_pictures");
    EXPECT_TRUE(frame->Image().save("render_pictures/white_quad.png"));
}

TEST_F(SurfaceMaterialsTest, SkipRules)
{
    // Rows come in contrasting pairs: code 134 is drawn only when allowExcavation is 1, code 135
    // disappears under option 32, and option 1024 removes codes 1 and 63 but leaves code 5.
    // Whether a quad was drawn is judged by the centre pixel differing from the blue background,
    // whatever its shade.
    const struct {
        int16_t surfaceCode;
        int32_t options;
        int16_t allowExcavation;
        bool drawn;
    } cases[] = {
        {134, 0, 0, false}, {134, 0, 1, true},  {135, 32, 0, false}, {135, 0, 0, true},
        {1, 1024, 0, false}, {63, 1024, 0, false}, {5, 1024, 0, true}, {1, 0, 0, true},
    };
    for (const auto& c : cases) {
        ResetFrameState();
        PlaneObject* quad = Quad();
        quad->surfaceCode = c.surfaceCode;
        settings->setting222 = c.options;
        RTRenderGLPlaneObject(quad, c.allowExcavation);
        EXPECT_EQ(CenterPixel() != (Texel{0, 0, 255, 255}), c.drawn) << c.surfaceCode << " " << c.options;
    }
    // Roofs keep their surfaces under the 1024 option.
    ResetFrameState();
    PlaneObject* roof = Quad();
    roof->surfaceCode = 1;
    // Code 1 under option 1024 was skipped in the table above; the owner's type is what makes the
    // difference here.
    actual.type = kRoofObj;
    settings->setting222 = 1024;
    RTRenderGLPlaneObject(roof, 0);
    EXPECT_NE(CenterPixel(), (Texel{0, 0, 255, 255}));
    // No actual object: nothing.
    ResetFrameState();
    PlaneObject* orphan = Quad();
    orphan->actualObject = nullptr;
    RTRenderGLPlaneObject(orphan, 0);
    EXPECT_EQ(CenterPixel(), (Texel{0, 0, 255, 255}));
}

TEST_F(SurfaceMaterialsTest, TextureCoordinatesFollowScaleAndRepeats)
{
    LoadSolidTexture(QColor(255, 255, 255));
    PlaneObject* quad = Quad();
    quad->faceMaterial.textureID = 1;
    quad->faceMaterial.textureScale = ShortPoint{-1, -1};
    quad->surfaceMaterial.textureScale = ShortPoint{-1, -1};
    // The corner with u = v = 1 shows the factors.
    EXPECT_TRUE(HasCoordinates(Feedback(quad, &RTRenderGLPlaneObject), 1.0f, 1.0f));
    // The render replaces a scale of -1 by 100 in the object itself, in the face material and the
    // surface material alike, so the object is inspected after drawing.
    EXPECT_EQ(quad->faceMaterial.textureScale.x, 100);
    EXPECT_EQ(quad->faceMaterial.textureScale.y, 100);
    EXPECT_EQ(quad->surfaceMaterial.textureScale.x, 100);

    quad->faceMaterial.textureScale = ShortPoint{50, 200};
    quad->faceMaterial.textureRepeatU = 2.0f;
    quad->faceMaterial.textureRepeatV = 3.0f;
    // The factor is repeat x 100 / scale: s = 2 x 100 / 50 = 4 and t = 3 x 100 / 200 = 1.5.
    EXPECT_TRUE(HasCoordinates(Feedback(quad, &RTRenderGLPlaneObject), 4.0f, 1.5f));
}

TEST_F(SurfaceMaterialsTest, NavigationSpeedSetsFiltersModeOrNoTexture)
{
    LoadSolidTexture(QColor(0, 255, 0));
    // At 7 and 8 the green texture is multiplied by the quad's shade, 255 becoming 159, and only
    // the filter differs. At 9 the texture's colour replaces the shade, so 255 stays. At 10 the
    // quad is drawn untextured; filter -1 marks that there is no filter to check.
    const struct {
        int16_t speed;
        GLint filter;
        Texel pixel;
    } cases[] = {
        {7, GL_LINEAR, {0, 159, 0, 255}},
        {8, GL_NEAREST, {0, 159, 0, 255}},
        {9, GL_NEAREST, {0, 255, 0, 255}},
        {10, -1, {159, 159, 159, 255}},
    };
    for (const auto& c : cases) {
        ResetFrameState();
        glBindTexture(GL_TEXTURE_2D, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        settings->background3DStyle = c.speed;
        PlaneObject* quad = Quad();
        quad->faceMaterial.textureID = 1;
        RTRenderGLPlaneObject(quad, 0);
        EXPECT_EQ(CenterPixel(), c.pixel) << c.speed;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        if (c.filter < 0)
            continue;
        GLint mag = 0, min = 0;
        // Filter values are read from whichever texture is bound, so texture 1 is bound again
        // after the render.
        glBindTexture(GL_TEXTURE_2D, 1);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        EXPECT_EQ(mag, c.filter) << c.speed;
        EXPECT_EQ(min, c.filter) << c.speed;
    }
}

TEST_F(SurfaceMaterialsTest, CustomTexturesAreAlphaTestedAndLoadedWhilePicking)
{
    const std::filesystem::path folder = *LocalDomainCustomTexturePath();
    // At 512 x 512 the loader adds no cleared frame of its own, so the transparency comes from the
    // Alpha entry in the info file alone.
    WritePicture(folder / "hole.png", 512, 512, [](int, int) { return QColor(0, 0, 0); });
    support.Write(folder / "hole.QTI", "[Opacity]\nAlpha=1\n");
    AddCustomTextureID(20000, "hole.png");
    PlaneObject* quad = Quad();
    quad->faceMaterial.textureID = 20000;

    // Outside picking nothing is loaded here: the surface draws untextured.
    RTRenderGLPlaneObject(quad, 0);
    EXPECT_FALSE(glIsTexture(20000));
    EXPECT_EQ(CenterPixel(), (Texel{159, 159, 159, 255}));

    ResetFrameState();
    gGLPickMode = 1;
    RTRenderGLPlaneObject(quad, 0);
    EXPECT_TRUE(glIsTexture(20000));
    // Every texel is transparent black: the background shows through.
    EXPECT_EQ(CenterPixel(), (Texel{0, 0, 255, 255}));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(SurfaceMaterialsTest, DoorGlassTrimIsDarkenedByItsOwner)
{
    // The factor depends on the owner's param5: 0 gives 0.9 and 0.5 gives 0.5, for code 128 but
    // not for 127. In 16 bits 40959 has the high byte 159, 36863 has 143 and 20479 has 79.
    const struct {
        float param5;
        int16_t surfaceCode;
        int expected;
    } cases[] = {
        {0.0f, 128, 143},  // 40959 x 0.9
        {0.5f, 128, 79},   // 40959 x 0.5
        {0.0f, 127, 159},
    };
    for (const auto& c : cases) {
        ResetFrameState();
        PlaneObject* door = Quad(0.5f, kDoorObj);
        door->surfaceCode = c.surfaceCode;
        actual.param5 = c.param5;
        RTRenderGLPlaneObject(door, 0);
        EXPECT_EQ(CenterPixel().r, c.expected) << c.param5 << " " << c.surfaceCode;
    }
}

TEST_F(SurfaceMaterialsTest, WireframeDrawsInThePlanColour)
{
    settings->renderStyle = 1;
    PlaneObject* quad = Quad();
    // A current colour set beforehand shows that the render sets its own instead of taking over
    // whatever was left.
    glColor4ub(1, 2, 3, 255);
    std::vector<FedVertex> fed = Feedback(quad, &RTRenderGLPlaneObject);
    ASSERT_FALSE(fed.empty());
    RGBColor plan;
    GetObjectPlanColor(&actual, &plan);
    EXPECT_NEAR(fed[0].r, (plan.red / 257) / 255.0f, 1e-3f);
    EXPECT_NEAR(fed[0].g, (plan.green / 257) / 255.0f, 1e-3f);
}

TEST_F(SurfaceMaterialsTest, TrimCoordinatesAreGeneratedFromTheOpeningsScales)
{
    LoadSolidTexture(QColor(255, 255, 255));
    // Feedback returns vertices after clipping, so the corner at (100, 100) must lie inside the
    // view for its own coordinates to come back.
    ResetFrameState(200.0f);
    AttachmentRecord record{};
    record.sideOneScale = ShortPoint{18, 36};
    // Side two differs on purpose: with its 9 x 9 the corner would give 5.6 and -5.6, so the
    // expected pair shows that side one was used.
    record.sideTwoScale = ShortPoint{9, 9};
    PlaneObject* trim = Quad(100.0f, kDoorObj);
    actual.typeData = &record;
    trim->faceMaterial.textureID = 1;
    trim->surfaceCode = 1;
    std::vector<FedVertex> fed = Feedback(trim, &RTRenderGLTrimPlaneObject);
    // The record is a local variable while actual belongs to the fixture, so the pointer is
    // cleared before the record goes away.
    actual.typeData = nullptr;
    // Front plane: s = 0.028 x 18/18 x, t = 0.028 x 18/36 x (-y), at the corner (100, 100).
    EXPECT_TRUE(HasCoordinates(fed, 2.8f, -1.4f));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
}

TEST_F(SurfaceMaterialsTest, WorkingPlanes)
{
    // The tilted triangles show that the nearest plane wins. The normal of front is (0, -10, 100),
    // mostly z, giving 1; flat has (10, -100, 0), mostly y, giving 2; side has (100, -10, 0),
    // mostly x, giving 3.
    const PlaneVertex front[3] = {{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {0, 10, 1, 0, 0, 0}};
    const PlaneVertex flat[3] = {{0, 0, 0, 0, 0, 0}, {10, 1, 0, 0, 0, 0}, {0, 0, 10, 0, 0, 0}};
    const PlaneVertex side[3] = {{0, 0, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0}, {0, 0, 10, 0, 0, 0}};
    EXPECT_EQ(DetermineWorkingPlane(front, 3), 1);
    EXPECT_EQ(DetermineWorkingPlane(flat, 3), 2);
    EXPECT_EQ(DetermineWorkingPlane(side, 3), 3);
    EXPECT_EQ(DetermineWorkingPlane(nullptr, 0), 1);
    const float a[3] = {0, 5, 0}, b[3] = {10, 5, 0}, c[3] = {0, 5, 10};
    EXPECT_EQ(DetermineWorkingPlaneForFacet(a, b, c), 2);
    const float d[3] = {3, 0, 0}, e[3] = {3, 10, 0}, f[3] = {3, 0, 10};
    EXPECT_EQ(DetermineWorkingPlaneForFacet(d, e, f), 3);
    const float g[3] = {0, 0, 4}, h[3] = {10, 0, 4}, i[3] = {0, 10, 4};
    EXPECT_EQ(DetermineWorkingPlaneForFacet(g, h, i), 1);
}

TEST_F(SurfaceMaterialsTest, WireframeLeavesTriangulationEdgesOut)
{
    settings->renderStyle = 1;
    PlaneObject* quad = Quad();
    // The edge from the second corner, drawn at x = 0.5, is a triangulation edge.
    quad->firstPlane->vertices[1].hiddenEdge = 10000;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    RTRenderGLPlaneObject(quad, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFinish();
    std::vector<uint8_t> pixels(size_t(kFrameSize) * kFrameSize * 4);
    glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Counts pixels whose blue, byte 2 of 4, is no longer the background's 255. Only middle rows
    // are scanned, so the ends of the horizontal edges are not counted as part of a vertical one.
    auto drawnInColumns = [&](int from, int to) {
        int drawn = 0;
        for (int y = 24; y < 40; ++y)
            for (int x = from; x <= to; ++x)
                drawn += pixels[(size_t(y) * kFrameSize + x) * 4 + 2] != 255;
        return drawn;
    };
    EXPECT_GT(drawnInColumns(15, 17), 0);   // the outline edge at x = -0.5
    EXPECT_EQ(drawnInColumns(46, 49), 0);   // the hidden one
}

TEST_F(SurfaceMaterialsTest, AutoGeneratedTextureFitsTheObjectWhereItsSizeIsMinusOne)
{
    WritePicture(std::filesystem::path(*LocalDomainTexturePath()) / "SKY" / "SKY1.QTX", 8, 8,
                 [](int, int) { return QColor(255, 255, 255); });
    support.Write(std::filesystem::path(*LocalDomainTexturePath()) / "SKY" / "SKY1.QTI", "[Size]\nWidth=-1\nHeight=60\n");
    LoadGLTexture(1);
    ResetFrameState(200.0f);
    PlaneObject* surface = Quad(100.0f);
    surface->faceMaterial.textureID = 1;
    // The object spans 200 plan units across.
    AppendPointToObject(CreatePointAt(-100.0f, 0.0f, 0.0f, &actual), &actual);
    AppendPointToObject(CreatePointAt(100.0f, 0.0f, 0.0f, &actual), &actual);
    // The extent is cut to a whole number before it replaces the width of -1, so the expected
    // value is cut the same way. The height of 60 is used as given: t = 0.028 x 0.3 x -100 =
    // -0.84.
    const float extent = static_cast<float>(static_cast<int32_t>(ConvertScreenToWorld(200.0f, settings, false)));
    std::vector<FedVertex> fed = Feedback(surface, &RTRenderGLAutoGenPlaneObject);
    DeleteObjectPoints(&actual);
    // Front plane: s = 0.028 x 18/extent x, t = 0.028 x 18/60 x (-y), at the corner (100, 100).
    EXPECT_TRUE(HasCoordinates(fed, 0.028f * (18.0f / extent) * 100.0f, 0.028f * 0.3f * -100.0f))
        << "extent " << extent;
}

}  // namespace
