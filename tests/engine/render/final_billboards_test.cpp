/*
 * Checks how plants, photos and the background are drawn, by rendering single planes into a small
 * frame and reading back pixels and textures. The fixture builds a plane, sets the fields of the
 * shared object behind it, and the tests pass that plane straight to a draw function. Textures are
 * either preloaded under a name or loaded from a picture written to the test's folder. Two tests
 * leave the pixels alone: one compares jitter points with their tables, the other walks the global
 * plane list to resize plants.
 */
#include "engine/render/final_billboards.h"

#include "engine/construct3d/scene_list.h"
#include "engine/model/library_hooks.h"
#include "engine/model/render_flags.h"
#include "engine/render/jitter_tables.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/render_fixture.h"
#include "tools/solidane/replacements.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Holds the picture path that a photo plane points to and clears the texture names the plant tests
// preload, so that a texture left by one test cannot pass for a loaded one in the next.
class FinalBillboardTest : public RenderTest {
protected:
    static constexpr GLuint kPlantTexture = 3001;

    void SetUp() override
    {
        RenderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before any GL call is made.
        if (HasFatalFailure())
            return;
        gRenderPlantsInColor = 0;
        for (GLuint name : {kPlantTexture, GLuint(kWireFramePlantTexture)})
            glDeleteTextures(1, &name);
    }

    void TearDown() override
    {
        for (GLuint name : {kPlantTexture, GLuint(kWireFramePlantTexture)})
            glDeleteTextures(1, &name);
        // Takes back the NoBackground replacement even when a test ends early; the replacement is
        // global and would otherwise reach later tests.
        RenderGLBackground.Restore();
        RenderTest::TearDown();
    }

    // One texel of a colour under a texture name, as if loaded before.
    static void Preload(GLuint name, GLubyte r, GLubyte g, GLubyte b)
    {
        const GLubyte texel[4] = {r, g, b, 255};
        glBindTexture(GL_TEXTURE_2D, name);
        // A single texel is a complete mipmap chain by itself, so the texture can be sampled with
        // the default minifying filter.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }

    // A plant billboard one unit wide and 0.9 high; a texture of 0 stands for a plant without a
    // picture.
    PlaneObject* Plant(int32_t texture)
    {
        PlaneObject* object = Quad(0.5f, kPlantObj);
        object->planeKind = kPlantBillboardPlane;
        object->surfaceMaterial.textureID = texture;
        object->billboardHalfWidth = 0.5f;
        object->billboardHeight = 0.9f;
        return object;
    }

    // A photo plane over the whole frame showing the picture at `path`.
    PlaneObject* Photo(int32_t texture, const std::string& path, bool mirrored)
    {
        PlaneObject* object = Quad(1.0f, kPhotoObj);
        object->planeKind = kPhotoPicturePlane;
        object->surfaceMaterial.textureID = texture;
        // strncpy writes no terminator when the path fills the count, so the last byte has to stay
        // zero from here.
        std::memset(photoPath, 0, sizeof photoPath);
        std::strncpy(photoPath, path.c_str(), sizeof photoPath - 1);
        // The object keeps a pointer to the fixture's one buffer, so a second call changes the
        // path of an earlier photo too: draw each photo before making the next.
        actual.sourceObject = photoPath;
        actual.capped = mirrored ? 1 : 0;
        return object;
    }

    char photoPath[600] = {};
};

// What a pixel shows when nothing was drawn over it.
const Texel kClear{0, 0, 255, 255};

TEST_F(FinalBillboardTest, PlantFootLosesTheShadingIntensity)
{
    // Scene brightness 1.0 gives the value 0.75.
    const uint16_t top = 49151;
    // The foot is the top value less the intensity, held at 0: 49151 - 16384 gives 32767, while
    // 49151 - 65535 gives 0. Styles 1 and 11 ignore the intensity, so foot and top stay equal.
    const struct {
        int16_t style;
        float intensity;
        uint16_t foot;
    } cases[] = {
        {5, 65535.0f, 0}, {5, 0.0f, top}, {5, 16384.0f, top - 16384}, {1, 65535.0f, top}, {11, 65535.0f, top},
    };
    for (const auto& c : cases) {
        settings->renderStyle = c.style;
        settings->lightIntensity = c.intensity;
        const PlantColors colors = PlantCornerColors(*settings);
        EXPECT_EQ(colors.top.red, top) << c.style << " " << c.intensity;
        EXPECT_EQ(colors.foot.red, c.foot) << c.style << " " << c.intensity;
        EXPECT_EQ(colors.foot.blue, c.foot);
    }
}

TEST_F(FinalBillboardTest, PlantsDrawOnlyWithATexture)
{
    Preload(kPlantTexture, 255, 255, 255);
    PlaneObject* plant = Plant(0);
    RenderGLPlantObject(plant);
    EXPECT_EQ(PixelAt(kFrameSize / 2, kFrameSize * 3 / 4), kClear);
    plant->surfaceMaterial.textureID = kPlantTexture;
    RenderGLPlantObject(plant);
    // White times the plant's 0.75 shade: 255 * 0.75 is 191.
    EXPECT_EQ(PixelAt(kFrameSize / 2, kFrameSize * 3 / 4), (Texel{191, 191, 191, 255}));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    // Blending (ClearView) leaves plants out outside wire-frame.
    ResetFrameState();
    settings->setting189 = 1;
    RenderGLPlantObject(plant);
    EXPECT_EQ(PixelAt(kFrameSize / 2, kFrameSize * 3 / 4), kClear);
}

TEST_F(FinalBillboardTest, WireFramePlantWithoutItsOwnPictureTakesTheTreeFilled)
{
    Preload(kWireFramePlantTexture, 255, 0, 0);
    settings->renderStyle = 1;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // A custom identifier has no wire-frame picture of its own.
    PlaneObject* plant = Plant(20005);
    RenderGLPlantObject(plant);
    // The sampled point lies inside the billboard, where line mode would leave the clear colour;
    // red there shows a filled plant, and the check below shows that the caller's line mode was
    // put back.
    EXPECT_EQ(PixelAt(kFrameSize / 2, kFrameSize * 3 / 4), (Texel{191, 0, 0, 255}));
    GLint mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
}

TEST_F(FinalBillboardTest, PhotoPicturesAreFramedAndScaledTo512)
{
    const auto grey = [](int, int) { return QColor(128, 128, 128); };
    const struct {
        int width, height;
        bool framed;
    } cases[] = {{640, 480, true}, {512, 512, false}, {100, 700, true}};
    // Each case takes a new texture name, so no case can meet a picture loaded by the one before.
    int32_t texture = 20001;
    for (const auto& c : cases) {
        const std::string path =
            WritePicture(support.root() / ("photo" + std::to_string(c.width) + ".png"), c.width, c.height, grey);
        PlaneObject* photo = Photo(texture, path, false);
        RenderGLPhotoObject(photo);
        EXPECT_EQ(TextureSize(texture), std::make_pair(512, 512)) << c.width;
        // A picture that is not 512 by 512 gets a transparent border, seen as alpha 0 at the
        // corner texel; an exact fit stays opaque up to its edge.
        EXPECT_EQ(TexelAt(texture, 0, 0).a, c.framed ? 0 : 255) << c.width;
        EXPECT_EQ(TexelAt(texture, 256, 256), (Texel{128, 128, 128, 255})) << c.width;
        ++texture;
    }
}

TEST_F(FinalBillboardTest, MirroredPhotoNegatesS)
{
    // Left half red, right half green.
    const std::string path = WritePicture(support.root() / "halves.png", 512, 512, [](int x, int) {
        return x < 256 ? QColor(255, 0, 0) : QColor(0, 255, 0);
    });
    for (bool mirrored : {false, true}) {
        ResetFrameState();
        PlaneObject* photo = Photo(mirrored ? 20008 : 20007, path, mirrored);
        RenderGLPhotoObject(photo);
        const Texel left = PixelAt(kFrameSize / 4, kFrameSize / 2);
        // The point a quarter across shows the red half when plain and the green half when
        // mirrored. Blue must be 0, since the clear colour is blue and would mean that no photo
        // was drawn.
        EXPECT_EQ(left.r > left.g, !mirrored) << left;
        EXPECT_EQ(left.b, 0);
    }
}

TEST_F(FinalBillboardTest, PhotoWithoutItsPictureIsDrawnInItsMaterialColour)
{
    PlaneObject* photo = Photo(20009, (support.root() / "missing.png").string(), false);
    photo->faceColor = RGBColor{0, 65535, 0};
    settings->lightIntensity = 0.0f;
    RenderGLPhotoObject(photo);
    const Texel drawn = CenterPixel();
    EXPECT_EQ(drawn.r, 0);
    EXPECT_GT(drawn.g, 100);
    EXPECT_EQ(drawn.b, 0);
    // The failed load must not leave a texture under the photo's name.
    EXPECT_FALSE(glIsTexture(20009));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(FinalBillboardTest, BackgroundIsASquareOverTheLongerSide)
{
    float halfWidth = 0, halfHeight = 0;
    BackgroundHalfSizes(800, 600, halfWidth, halfHeight);
    // The projection spans 200 units over the 600 pixels of the shorter side.
    EXPECT_FLOAT_EQ(2 * halfWidth / 200.0f * 800.0f, 800.0f);
    EXPECT_FLOAT_EQ(2 * halfHeight / 200.0f * 600.0f, 800.0f);

    settings->background3DColor = RGBColor{65535, 0, 0};
    settings->planBackgroundColor = RGBColor{0, 65535, 0};
    const struct {
        int16_t style;
        // Style 5 takes the 3D background colour, styles 1 and 4 the plan's.
        Texel expected;
    } cases[] = {{5, {255, 0, 0, 255}}, {1, {0, 255, 0, 255}}, {4, {0, 255, 0, 255}}};
    LiveViewFrameBuffer wide(80, 60);
    ASSERT_TRUE(wide.IsValid());
    for (const auto& c : cases) {
        settings->renderStyle = c.style;
        glViewport(0, 0, 80, 60);
        glClear(GL_COLOR_BUFFER_BIT);
        RenderGLBackground(true, 3);
        // The four corners and the middle show that the square covers a frame that is wider than
        // high.
        for (auto [x, y] : {std::pair{0, 0}, {79, 0}, {0, 59}, {79, 59}, {40, 30}})
            EXPECT_EQ(PixelAt(x, y), c.expected) << c.style << " at " << x << "," << y;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    // The scale-model template tool draws none.
    RenderGLBackground.Install(&NoBackground);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderGLBackground(false, 0);
    EXPECT_EQ(PixelAt(40, 30), kClear);
}

TEST(JitterTables, EachPassCountTakesItsTable)
{
    const struct {
        int32_t passes, pass;
        JitterPoint expected;
    } cases[] = {
        {4, 1, j4[1]}, {15, 14, j15[14]}, {24, 23, j24[23]}, {8, 7, j8[7]},
        {2, 1, j8[1]}, {3, 2, j8[2]},     {0, 0, j8[0]},     {8, 8, {0, 0}},
    };
    for (const auto& c : cases) {
        const JitterPoint p = JitterForPass(c.passes, c.pass);
        EXPECT_EQ(p.x, c.expected.x) << c.passes << "/" << c.pass;
        EXPECT_EQ(p.y, c.expected.y) << c.passes << "/" << c.pass;
    }
}

TEST_F(FinalBillboardTest, GrowPlantVisualsResizesEveryPlantByItsAge)
{
    gLibraryHooks.GetPlantBounds = [](Objex* plant, float* width, float* height, int) {
        *height = plant->plantAge * 10.0f;
        *width = *height * 0.85f;
    };
    PlaneObject* plant = Plant(kPlantTexture);
    PlaneObject* wall = Quad(0.5f, kWallObj);
    // A plane without a base object, linked ahead of the plant: the walk must get past it and
    // still reach the plant.
    wall->baseObject = nullptr;
    LinkPlaneObject(gGLPlaneObjects, wall);
    LinkPlaneObject(gGLPlaneObjects, plant);
    const struct {
        float age, step, grown;
    } cases[] = {{3, -5, 1}, {3, 2, 5}, {1, -0.5f, 1}};
    for (const auto& c : cases) {
        actual.plantAge = c.age;
        GrowPlantVisuals(c.step);
        EXPECT_FLOAT_EQ(actual.plantAge, c.grown);
        EXPECT_FLOAT_EQ(plant->billboardHeight, c.grown * 10.0f);
        EXPECT_FLOAT_EQ(plant->billboardHalfWidth, c.grown * 10.0f * 0.85f / 2.0f);
    }
    // The list is global, so the fixture's planes must leave it before the test ends.
    UnlinkPlaneObject(gGLPlaneObjects, plant);
    UnlinkPlaneObject(gGLPlaneObjects, wall);
}

}  // namespace
