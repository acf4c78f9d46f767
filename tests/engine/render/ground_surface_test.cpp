/*
 * Checks the ground, its base and the background on two kinds of evidence. Capture draws in OpenGL
 * feedback mode and hands back vertices, which the tests compare with expected positions, while
 * the colour tests draw a frame and read pixels. The drawing code works from shared state: the
 * settings, the global terrain grid and the site's display lists. A test therefore changes the
 * settings first and only then builds the grid or draws, and the fixture clears the lists and the
 * grid afterwards.
 */
#include "engine/render/ground_surface.h"

#include "engine/model/color_conversions.h"
#include "engine/model/deleting.h"
#include "engine/model/render_flags.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/ground_cutouts.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/cutout_outline.h"
#include "tests/engine/render/render_fixture.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

class GroundSurfaceTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below could use settings that were never made.
        if (HasFatalFailure())
            return;
        // 4800 units a side, centred on the origin; the grid column counts and the centre pixel
        // checks depend on it.
        settings->lotBounds = FloatRect{-2400, -2400, 2400, 2400};
        settings->lotColor = RGBColor{65535, 65535, 65535};
        settings->setting222 = 16;  // materials off
        settings->terrainGridSpacing = 72;
        settings->terrainFilePath[0] = '\0';
        settings->lightIntensity = 0;
        // A display list replays what was compiled into it, so lists built under earlier settings
        // have to go before a test draws.
        DeleteSiteDisplayLists();
    }
    void TearDown() override
    {
        DeleteSiteDisplayLists();
        // Leaves no grid installed, a state in which IsTopoGridZeroFlat answers 1.
        InstallTopoGrid(nullptr, 0, 0);
        RenderTest::TearDown();
    }

    // Sets the name only; the tests call SetupTopoGrid afterwards to get a grid.
    void NameTerrain() { std::strcpy(settings->terrainFilePath, "site.topo"); }

    // Polygons as OpenGL received them, in object-ish (window) form: the x of
    // every vertex in world units through the identity camera set by Capture.
    std::vector<std::vector<Vector3>> Capture(void (*draw)())
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, 2, 2);  // window = object + 1 for x and y
        // A triangle takes 11 floats in GL_3D form: the token, the count and three x, y, z
        // triples. If the buffer still overflows, glRenderMode returns a negative number and the
        // result is empty.
        std::vector<GLfloat> buffer(1 << 22);
        // OpenGL accepts a feedback buffer only before feedback mode is entered.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint used = glRenderMode(GL_RENDER);
        // Only the viewport is put back. The identity projection and any scale applied by draw
        // stay loaded, so later drawing has to set its own camera.
        glViewport(0, 0, kFrameSize, kFrameSize);
        std::vector<std::vector<Vector3>> polygons;
        for (GLint i = 0; i < used;) {
            // Moving on one float at a time cannot mistake a coordinate for the token: x and y lie
            // between 0 and 2 in this viewport and depth between 0 and 1, far below the token's
            // value.
            if (buffer[i] != GL_POLYGON_TOKEN) {
                ++i;
                continue;
            }
            const int count = static_cast<int>(buffer[i + 1]);
            i += 2;
            std::vector<Vector3> polygon;
            for (int k = 0; k < count; ++k, i += 3)
                polygon.push_back({buffer[i] - 1.0f, buffer[i + 1] - 1.0f, 0.0f});
            polygons.push_back(polygon);
        }
        return polygons;
    }

    Objex* Excavation(const std::vector<FloatPoint>& ring) { return AddCutoutOutline(kExcavationObj, ring, 7); }

    // The image goes to the current directory for viewing. The result of the save is ignored, so a
    // failed write does not fail the test.
    void Save(const char* name)
    {
        const QImage image = frame->Image();
        image.save(QDir::current().filePath(name));
    }
};

// 4800 / 72 is 66.67, so 66 columns that end 4752 from the left edge. 4800 / 72.9 is 65.84, so 65
// columns, but each is 72 wide, the whole part of the spacing, and they end at 4680 and not at
// 4738.5.
TEST_F(GroundSurfaceTest, GridColumnsFollowTheSpacingAndItsWholeStep)
{
    struct Case {
        float spacing;
        int32_t columns;
        float lastX;
    } cases[] = {{72.0f, 66, -2400.0f + 4752.0f}, {72.9f, 65, -2400.0f + 72.0f * 65.0f}};
    for (const Case& c : cases) {
        settings->terrainGridSpacing = c.spacing;
        NameTerrain();
        SetupTopoGrid();
        ASSERT_EQ(gTopoColumnCnt, c.columns);
        // One raised point, because an all-zero grid counts as flat ground.
        gTopographyGrid[3] = 5.0f;
        float largestX = -1e9f;
        // Project x onto [-1, 1] so the feedback keeps it.
        glMatrixMode(GL_MODELVIEW);
        for (const auto& polygon : Capture([] {
                 glMatrixMode(GL_MODELVIEW);
                 glScalef(1.0f / 4800.0f, 1.0f / 10000.0f, 1.0f / 10000.0f);
                 RenderGLLot();
             }))
            for (const Vector3& v : polygon)
                largestX = std::max(largestX, v.x * 4800.0f);
        EXPECT_NEAR(largestX, c.lastX, 0.5f) << c.spacing;
    }
}

TEST_F(GroundSurfaceTest, AnAllZeroNamedTerrainIsFlat)
{
    NameTerrain();
    SetupTopoGrid();
    EXPECT_EQ(IsTopoGridZeroFlat(), 1);
    EXPECT_FALSE(IsTerrainShown(*settings));
    // NaN equals nothing, not even zero, so a single one stops the grid from counting as flat.
    gTopographyGrid[0] = std::nanf("");
    EXPECT_EQ(IsTopoGridZeroFlat(), 0);
    gTopographyGrid[0] = 0.0f;
    settings->setting222 = 0;
    // The base: bottom and four flat walls from 0, no skirts down to -5005.
    const auto base = Capture([] {
        glScalef(1.0f / 4800.0f, 1.0f / 10000.0f, 1.0f / 10000.0f);
        RenderGLLotBase();
    });
    // With nothing captured the loop below would check nothing and pass.
    ASSERT_FALSE(base.empty());
    for (const auto& polygon : base)
        for (const Vector3& v : polygon) {
            const float y = v.y * 10000.0f;
            EXPECT_TRUE(std::fabs(y) < 0.5f || std::fabs(y - kLotBaseDepth) < 0.5f) << y;
        }
    InstallTopoGrid(nullptr, 0, 0);
    EXPECT_EQ(IsTopoGridZeroFlat(), 1);
}

TEST_F(GroundSurfaceTest, AnExcavationCutsTheSameHoleEitherWayRound)
{
    settings->renderStyle = 5;
    for (bool clockwise : {false, true}) {
        std::vector<FloatPoint> ring = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
        if (clockwise)
            std::reverse(ring.begin(), ring.end());
        Objex* pit = Excavation(ring);
        LookDown();
        RenderGLLotBase();
        RenderGLLot();
        EXPECT_EQ(CenterPixel(), (Texel{72, 56, 0, 255})) << clockwise;
        // Outside the hole the ground shows.
        glFinish();
        uint8_t pixel[4] = {};
        glReadPixels(4, kFrameSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_NE((Texel{pixel[0], pixel[1], pixel[2], pixel[3]}), (Texel{72, 56, 0, 255}));
        if (clockwise)
            Save("ground_excavation_hole.png");
        // The first pit has to be gone before the reversed ring is tried, or its hole would hide a
        // failure of the second.
        DeleteObj(UnlinkObject(pit));
    }
}

TEST_F(GroundSurfaceTest, RealTimeFlatGroundColours)
{
    struct Case {
        int16_t speed;
        Texel expected;
    } cases[] = {{8, {191, 191, 191, 255}}, {9, {64, 120, 48, 255}}};
    for (const Case& c : cases) {
        settings->background3DStyle = c.speed;
        // Both cases draw the same white lot, so a list compiled at speed 8 must not be replayed
        // at speed 9.
        DeleteSiteDisplayLists();
        LookDown();
        RTRenderGLLot();
        EXPECT_EQ(CenterPixel(), c.expected) << c.speed;
        if (c.speed == 8)
            Save("realtime_flat_ground.png");
    }
}

TEST_F(GroundSurfaceTest, BackgroundSizesScrollAndLight)
{
    float w = 0, h = 0;
    // The halves come out crosswise: 400 and 200 give 100, half the second argument, and then 200,
    // half the first.
    BackgroundHalfSizes(400, 200, w, h);
    EXPECT_EQ(w, 100.0f);
    EXPECT_EQ(h, 200.0f);
    BackgroundHalfSizes(200, 400, w, h);
    EXPECT_EQ(w, 200.0f);
    EXPECT_EQ(h, 100.0f);

    struct Scroll {
        int16_t mode;
        float expected[4];
    } scrolls[] = {{1, {-1, 0, 0, -1}}, {2, {-1, -2, -2, -1}}};
    // Both angles are 90, so the two expected rows differ through the camera mode alone.
    settings->viewAngle = 90.0f;
    settings->setting106 = 90.0f;
    for (const Scroll& s : scrolls) {
        settings->cameraMode = s.mode;
        SetCameraAngle();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(gBackgroundVertices[i], s.expected[i]) << s.mode << " " << i;
    }
    settings->setting222 |= 64;
    settings->viewAngle = 180.0f;
    settings->cameraMode = 1;
    AnimateBackground(settings);
    // The last scroll case left this entry at -1, and it must still be -1 after the angle has
    // changed to 180.
    EXPECT_EQ(gBackgroundVertices[0], -1.0f);

    settings->background3DColor = RGBColor{65535, 65535, 65535};
    settings->backgroundLighting = 1;
    settings->sunEnabled = 0;
    settings->renderStyle = 5;
    // White has the HSV value 65535. A contrast of 1.0 keeps three quarters of it, 49151.25 cut to
    // 49151, while 0.5 gives black and 2.5 the full value.
    struct Light {
        float brightness;
        uint16_t value;
    } lights[] = {{0.5f, 0}, {1.0f, 49151}, {2.5f, 65535}};
    for (const Light& l : lights) {
        settings->shadingContrast = l.brightness;
        const RGBColor color = BackgroundColor(*settings);
        HSVColor hsv;
        RGBtoHSV(&color, &hsv);
        EXPECT_EQ(hsv.value, l.value) << l.brightness;
    }
}

TEST_F(GroundSurfaceTest, BackgroundQuadFillsTheView)
{
    settings->background3DColor = RGBColor{0, 65535, 0};
    settings->backgroundLighting = 0;
    settings->backgroundTextureID = 0;
    ResetFrameState();
    RTRenderGLBackground();
    EXPECT_EQ(CenterPixel(), (Texel{0, 255, 0, 255}));
    // A second frame calls the compiled set-up and draws the quad again.
    ResetFrameState();
    RTRenderGLBackground();
    EXPECT_EQ(CenterPixel(), (Texel{0, 255, 0, 255}));
    // OpenGL never hands out 0 as a list name, so a non-zero value shows that a list was made.
    EXPECT_NE(gBackgroundDisplayList, 0u);
}

}  // namespace
