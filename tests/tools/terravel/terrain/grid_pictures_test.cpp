// The reviewer's view: the two-contour and the pad grids as grey height maps
// side by side, written into the build folder.

#include "tests/tools/terravel/terrain/terrain_fixture.h"

#include <QDir>
#include <QImage>

#include <algorithm>

namespace {

class GridPictureTest : public TerrainFixture {
protected:
    // Each node a 4 x 4 square, black at the lowest height, white at the highest.
    static void Draw(QImage& image, int left)
    {
        const std::vector<float> grid(gTopographyGrid,
                                      gTopographyGrid + TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt));
        const auto [low, high] = std::minmax_element(grid.begin(), grid.end());
        const float range = *high > *low ? *high - *low : 1.0f;
        for (int32_t r = 0; r <= gTopoRowCnt; ++r)
            for (int32_t c = 0; c <= gTopoColumnCnt; ++c) {
                const int grey = static_cast<int>((grid[r * (gTopoColumnCnt + 1) + c] - *low) / range * 255.0f);
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        image.setPixel(left + c * 4 + dx, r * 4 + dy, qRgb(grey, grey, grey));
            }
    }
};

TEST_F(GridPictureTest, TwoContoursAndAPadAsHeightMaps)
{
    UsePlot(2400.0f, 100.0f);
    gForceTopoSetup = 1;
    Objex* low = Contour({{-2400, -1200}, {2400, -1200}}, 0.0f);
    Objex* high = Contour({{-2400, 1200}, {2400, 1200}}, 100.0f);
    SetLotElevation();
    QImage image(2 * 49 * 4 + 8, 49 * 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    Draw(image, 0);

    DeleteObj(low);
    DeleteObj(high);
    Contour({{-2400, -2400}, {-2400, 2400}}, 0.0f);
    Contour({{2400, -2400}, {2400, 2400}}, 240.0f);
    Pad(0, 0, 250, 120.0f, false);
    Pad(1200, 1200, 400, 60.0f, true);
    SetLotElevation();
    gForceTopoSetup = 0;
    Draw(image, 49 * 4 + 8);

    const QString folder = QStringLiteral(TERRAVEL_PICTURES_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + "/grid.png"));
}

}  // namespace
