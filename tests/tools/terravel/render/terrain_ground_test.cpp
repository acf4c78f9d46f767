// The terrain tool's ground in 3D: with every terrain object deleted the
// final-quality plot and earth block are flat although the grid still holds
// heights, while the real-time block follows the grid corners; with a
// contour line the block's sides follow the grid.

#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/render_fixture.h"
#include "tools/terravel/replacements.h"
#include "tools/terravel/terrain/terrain_generation.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

// Every draw runs through OpenGL feedback mode, so the tests read the heights sent to the pipeline
// instead of comparing pixels.
class TerrainGroundTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on after a failed setup.
        if (HasFatalFailure())
            return;
        settings->lotBounds = FloatRect{-2400, -2400, 2400, 2400};
        // One patch is half the 4800 wide plot, so there are 2 x 2 cells and 3 x 3 nodes, which is
        // why nine heights are filled.
        settings->terrainGridSpacing = 2400;
        settings->terrainFilePath[0] = '\0';
        DeleteSiteDisplayLists();
        // A 2 x 2-cell grid, every node 100 high but one corner 300.
        auto* heights = new float[9];
        for (int i = 0; i < 9; ++i)
            heights[i] = 100.0f;
        heights[0] = 300.0f;
        InstallTopoGrid(heights, 2, 2);
    }
    void TearDown() override
    {
        // The lists and the grid go before the base TearDown, while the render fixture is still
        // up.
        DeleteSiteDisplayLists();
        InstallTopoGrid(nullptr, 0, 0);
        DeleteLayerObjects(document->itsCurLayer);
        RenderTest::TearDown();
    }

    // The heights of every vertex OpenGL received.
    std::set<int> Heights(void (*draw)())
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The scale keeps the scene inside the clip volume: x of 2400 becomes 0.5 and a height of
        // 300 becomes 0.03.
        glScalef(1.0f / 4800.0f, 1.0f / 10000.0f, 1.0f / 10000.0f);
        // With a viewport 2 high, window y is the clip y plus 1. A height of 300 arrives as 1.03,
        // and the loop below takes off 1 and multiplies by 10000 to get 300 back.
        glViewport(0, 0, 2, 2);
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // The result is the number of values written, or negative if the buffer overflowed; then
        // the loop does not run and the set is empty.
        const GLint used = glRenderMode(GL_RENDER);
        glViewport(0, 0, kFrameSize, kFrameSize);
        std::set<int> heights;
        for (GLint i = 0; i < used;) {
            if (buffer[i] != GL_POLYGON_TOKEN) {
                ++i;
                continue;
            }
            // A polygon record is the token, the vertex count and then x, y, z for each vertex, so
            // y sits at offset 1 of each triple.
            const int count = static_cast<int>(buffer[i + 1]);
            i += 2;
            for (int k = 0; k < count; ++k, i += 3)
                heights.insert(static_cast<int>(std::lround((buffer[i + 1] - 1.0f) * 10000.0f)));
        }
        return heights;
    }

    // As members these are built before SetUp and destroyed after TearDown, so the tool's
    // functions stay in place for the whole test.
    ScopedReplacement<void()> surface_{RenderGLLot, &TerrainToolRenderGLLot};
    ScopedReplacement<void()> base_{RenderGLLotBase, &TerrainToolRenderGLLotBase};
    ScopedReplacement<void()> realTimeBase_{RTRenderGLLotBase, &TerrainToolRTRenderGLLotBase};
    ScopedReplacement<bool()> inUse_{TopoInUse, &TerrainTopoInUse};
};

TEST_F(TerrainGroundTest, WithoutTerrainObjectsTheFinalGroundIsFlatButTheRealTimeBaseFollowsTheGrid)
{
    // The grid is installed but no terrain line exists, and that alone makes the answer false.
    ASSERT_FALSE(TopoInUse());
    EXPECT_EQ(Heights([] { RenderGLLot(); }), (std::set<int>{0}));
    EXPECT_EQ(Heights([] { RenderGLLotBase(); }), (std::set<int>{0, -5000}));
    EXPECT_EQ(Heights([] { RTRenderGLLotBase(); }), (std::set<int>{100, 300, -5000}));
}

TEST_F(TerrainGroundTest, WithAContourLineTheFinalBaseFollowsTheGrid)
{
    Objex* line = BuildLine(-100.0f, 0.0f, 100.0f, 0.0f, document->itsCurLayer, true);
    // BuildLine makes an ordinary line; the changed type is what turns it into terrain and
    // switches TopoInUse to true.
    line->type = kTopoLineObj;
    ASSERT_TRUE(TopoInUse());
    const std::set<int> base = Heights([] { RenderGLLotBase(); });
    EXPECT_TRUE(base.count(300) && base.count(100) && base.count(-5005)) << "sides from the nodes down to the skirt";
    EXPECT_TRUE(Heights([] { RenderGLLot(); }).count(300)) << "the surface goes through the grid";
}

}  // namespace
