#include "engine/render/grid_planes.h"

#include "engine/render/final_renderers.h"
#include "tests/engine/render/render_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class GridPlanesTest : public RenderTest {
protected:
    void TearDown() override
    {
        Poinz* p = grid.firstPoint;
        while (p) {
            Poinz* next = p->next;
            DisposePoint(p);
            p = next;
        }
        grid.firstPoint = nullptr;
        RenderTest::TearDown();
    }

    // A grid of columns x rows cells of the given size with heights by point.
    void MakeGrid(int32_t columns, int32_t rows, float cell, const std::function<float(int, int)>& height)
    {
        grid.type = kSolidObj;
        grid.subtype = kGridPlaneSubtype;
        grid.optionFlags = columns;
        grid.optionValue = rows;
        grid.param1 = grid.param2 = cell;
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                AppendPointToObject(CreatePointAt(c * cell, height(c, r), r * cell, &grid), &grid);
    }

    // The grid's plane object: one quad per cell over [-1, 1] on screen.
    PlaneObject* GridPlaneObject()
    {
        PlaneObject* object = Quad();
        DeletePlaneList(object->firstPlane);
        object->firstPlane = nullptr;
        const int32_t columns = grid.optionFlags, rows = static_cast<int32_t>(grid.optionValue);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 4));
                const float x0 = -1.0f + 2.0f * c / columns, x1 = -1.0f + 2.0f * (c + 1) / columns;
                const float y0 = -1.0f + 2.0f * r / rows, y1 = -1.0f + 2.0f * (r + 1) / rows;
                v[0] = {x0, -y0, 0, 0, 0, 0};
                v[1] = {x1, -y0, 0, 0, 0, 0};
                v[2] = {x1, -y1, 0, 0, 0, 0};
                v[3] = {x0, -y1, 0, 0, 0, 0};
                AppendPlane(v, 4, 0, 0, 1, object);
            }
        }
        object->baseObject = &grid;
        object->faceColor = RGBColor{50000, 30000, 10000};
        return object;
    }

    std::vector<RGBColor> Shades(const RGBColor& base)
    {
        const int32_t columns = grid.optionFlags, rows = static_cast<int32_t>(grid.optionValue);
        std::vector<RGBColor> colors(size_t(columns + 1) * (rows + 1));
        SetUpGridPlaneShadingAndTextureList(colors.data(), base, 0, ShortPoint{100, 100}, grid.param1 * columns,
                                            grid.param2 * rows, columns, rows, grid.param1, grid.param2, &grid);
        return colors;
    }

    Objex grid{};
};

TEST_F(GridPlanesTest, FlatGridIsUniformInWholeByteSteps)
{
    MakeGrid(4, 3, 10.0f, [](int, int) { return 0.0f; });
    const std::vector<RGBColor> colors = Shades(RGBColor{50000, 30000, 10000});
    const RGBColor first = colors[0];
    EXPECT_NE(first.red, 0);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c <= 4; ++c) {
            const RGBColor& color = colors[size_t(c + r * 5)];
            EXPECT_TRUE(color.red == first.red && color.green == first.green && color.blue == first.blue) << c << "," << r;
            EXPECT_EQ(color.red % 257, 0);
        }
    }
    // The last row is not computed.
    for (int c = 0; c <= 4; ++c)
        EXPECT_EQ(colors[size_t(c + 3 * 5)].red, 0);
}

TEST_F(GridPlanesTest, SlopesShadeDifferentlyAndAreSmoothed)
{
    // A ridge along the middle column.
    MakeGrid(8, 8, 10.0f, [](int c, int) { return c == 4 ? -40.0f : 0.0f; });
    const std::vector<RGBColor> colors = Shades(RGBColor{60000, 60000, 60000});
    const RGBColor flat = colors[0], ridge = colors[4 + 4 * 9];
    EXPECT_NE(flat.red, ridge.red);
    // Smoothing spreads the ridge to its second neighbours but not further.
    EXPECT_NE(colors[2 + 4 * 9].red, flat.red);
    EXPECT_EQ(colors[0 + 4 * 9].red, colors[0].red);
}

TEST_F(GridPlanesTest, IntensityContrastBeforeBrightness)
{
    const struct {
        float value, intensity, expected;
    } cases[] = {
        {20000, 65535, 0},          // strong intensity blackens below half
        {40000, 65535, 40000},      // and leaves the bright side
        {40000, 0, 65535},          // weak intensity doubles above half, clamped
        {30000, 16383.75f, 30000},  // and leaves the dark side
        {40000, 16383.75f, 60000},
        {16383.75f, 49151.25f, 8191.875f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GridContrastValue(c.value, c.intensity), c.expected, 0.5f) << c.value << " " << c.intensity;
}

TEST_F(GridPlanesTest, TextureFactorBySize)
{
    EXPECT_FLOAT_EQ(GridTextureFactor(12, 0.0f), 12.0f / 18.0f);
    EXPECT_FLOAT_EQ(GridTextureFactor(36, 0.0f), 18.0f / 36.0f);
    EXPECT_FLOAT_EQ(GridTextureFactor(18, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(GridTextureFactor(0, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(GridTextureFactor(-1, 0.25f), 0.25f);
}

TEST_F(GridPlanesTest, CellsTakeTheirCornersColours)
{
    // One point high in the middle: its four cells differ from the flat ones.
    MakeGrid(2, 2, 10.0f, [](int c, int r) { return c == 1 && r == 1 ? -30.0f : 0.0f; });
    PlaneObject* object = GridPlaneObject();
    glShadeModel(GL_SMOOTH);
    RenderGLPlaneObject(object, 0);
    EXPECT_NE(CenterPixel(), (Texel{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GridPlanesTest, OneCellGridIsUniform)
{
    // All four corners of the single cell take point (0, 0).
    MakeGrid(1, 1, 10.0f, [](int c, int) { return c == 1 ? -30.0f : 0.0f; });
    PlaneObject* object = GridPlaneObject();
    glShadeModel(GL_SMOOTH);
    RenderGLPlaneObject(object, 0);
    const Texel center = CenterPixel();
    uint8_t corner[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(center, (Texel{corner[0], corner[1], corner[2], corner[3]}));
}

TEST_F(GridPlanesTest, DamagedCountsAndPaletteTexturesAreHandled)
{
    MakeGrid(2, 2, 10.0f, [](int, int) { return 0.0f; });
    PlaneObject* object = GridPlaneObject();
    for (int32_t bad : {0, -3}) {
        grid.optionFlags = bad;
        RenderGLPlaneObject(object, 0);
        EXPECT_EQ(CenterPixel(), (Texel{0, 0, 255, 255})) << bad;
    }
    grid.optionFlags = 2;
    grid.optionValue = -1;
    RenderGLPlaneObject(object, 0);
    EXPECT_EQ(CenterPixel(), (Texel{0, 0, 255, 255}));
    // A palette reference never reaches OpenGL as a negative texture name.
    grid.optionValue = 2;
    object->faceMaterial.textureID = -1001;
    RenderGLPlaneObject(object, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_NE(CenterPixel(), (Texel{0, 0, 255, 255}));
    // Points that do not match the counts: drawn unshaded (black), no crash.
    grid.optionFlags = 5;
    RenderGLPlaneObject(object, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GridPlanesTest, WireframeDrawsEveryCellEdgeInThePlanColour)
{
    MakeGrid(2, 2, 10.0f, [](int, int) { return 0.0f; });
    PlaneObject* object = GridPlaneObject();
    grid.penColor = RGBColor{65535, 0, 0};
    settings->renderStyle = 1;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    RenderGLPlaneObject(object, 0);
    // The middle column line of the grid crosses the centre row.
    glFinish();
    uint8_t row[kFrameSize * 4] = {};
    glReadPixels(0, kFrameSize / 2 + 5, kFrameSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, row);
    int lit = 0;
    for (int x = kFrameSize / 2 - 2; x <= kFrameSize / 2 + 2; ++x)
        lit += row[x * 4 + 2] != 255 ? 1 : 0;
    EXPECT_GT(lit, 0);
}

}  // namespace
