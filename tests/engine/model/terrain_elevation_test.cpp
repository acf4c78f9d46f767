/*
 * Checks the ground lookup, the set-up of the height grid, and the raising of surfaces and
 * objects, against heights worked out by hand and a slow reference walk. Tests that need ground
 * install it first, because the lookup and the elevation calls read the global grid together with
 * the lot bounds and spacing in the settings. Y points down: a grid height of 10 is returned as
 * -10, and raising something makes its y smaller. Elevation calls change vertices or points in
 * place, so the tests build fresh geometry for each case and then read it back.
 */
#include "engine/model/terrain_elevation.h"

#include "engine/model/plane_objects.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "tests/engine/model/geometry_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Supplies grids and surfaces for the tests. It owns the surfaces' storage, so the raw pointers
// that the helpers hand out stay valid until the test ends.
class TerrainTest : public GeometryTest {
protected:
    // A grid of rows x columns cells; heights given row by row (missing ones 0).
    void MakeGrid(int32_t rows, int32_t columns, float spacing, FloatRect lot, std::vector<float> heights = {})
    {
        // The grid itself holds only heights and counts. Its position and cell size come from
        // these settings, so they have to match the grid installed below.
        settings->terrainGridSpacing = spacing;
        settings->lotBounds = lot;
        // Heights sit on cell corners, so there is one more of them than cells in each direction:
        // 2 x 2 cells need 3 x 3 = 9 heights.
        const uint64_t count = TopoGridHeightCount(rows, columns);
        ASSERT_GT(count, 0u);
        // The trailing parentheses zero the array, which is what makes the heights missing from
        // the list count as 0.
        float* grid = new float[count]();
        for (std::size_t i = 0; i < heights.size() && i < count; ++i)
            grid[i] = heights[i];
        // The array is handed over here and is not deleted by this helper.
        InstallTopoGrid(grid, rows, columns);
    }

    // 2 x 2 cells of 72 over a lot from 0 to 144, 10 at row 1, column 1.
    void MakeSmallGrid()
    {
        // Rows are 3 heights long, so row 1, column 1 is index 1 x 3 + 1 = 4, where the 10 stands.
        MakeGrid(2, 2, 72.0f, {0.0f, 0.0f, 144.0f, 144.0f}, {0, 0, 0, 0, 10, 0, 0, 0, 0});
    }

    // One polygon with the given plan points, all at height `y`.
    PlaneObject* Surface(int16_t code, std::vector<std::pair<float, float>> points, float y = 0.0f)
    {
        // Each surface gets a vertex vector of its own. When the outer vector grows, the inner
        // ones are moved and keep their buffers, so the vertex pointers of earlier surfaces stay
        // valid.
        vertices_.emplace_back();
        for (auto [x, z] : points)
            vertices_.back().push_back({x, y, z, 0, 0.0f, 0.0f});
        planes_.push_back(std::make_unique<Plane>());
        // Taken only after all points are in, since a further push_back could move the buffer.
        planes_.back()->vertices = vertices_.back().data();
        planes_.back()->vertexCount = static_cast<int32_t>(points.size());
        surfaces_.push_back(std::make_unique<PlaneObject>());
        surfaces_.back()->surfaceCode = code;
        surfaces_.back()->firstPlane = planes_.back().get();
        return surfaces_.back().get();
    }

    static float Y(const PlaneObject* surface, int i) { return surface->firstPlane->vertices[i].y; }

    // Expected values go through the same conversion and settings as the code under test, so they
    // can be compared exactly.
    float CWS(float value) const { return ConvertWorldToScreen(value, settings, false); }

    // An object placed on the current layer, freed with the document.
    Objex* Placed(int16_t type, std::initializer_list<PointSpec> points)
    {
        Objex* object = Loose(type, points);
        AppendObjectToLayer(object, doc->itsCurLayer);
        return object;
    }

private:
    std::vector<std::vector<PlaneVertex>> vertices_;
    std::vector<std::unique_ptr<Plane>> planes_;
    std::vector<std::unique_ptr<PlaneObject>> surfaces_;
};

// The lookup as a walk over every cell in row-major order, to hold the direct
// indexing to the same first-cell rule.
float WalkedHeight(float x, float z, const FloatRect& lot, float s)
{
    const int32_t rows = gTopoRowCnt, cols = gTopoColumnCnt;
    // The stride is cols + 1, because a row of cells has one more height than it has cells.
    auto at = [cols](int32_t r, int32_t c) { return gTopographyGrid[r * (cols + 1) + c]; };
    // Marks that no cell was found. It is far below the heights used in these tests, so it also
    // serves as the starting value for the maximum further down.
    float value = -10000.0f;
    if (z < lot.floatTop || z > lot.floatBottom) {
        // The comparisons are strict, so a point beyond a corner of the lot, or level with its
        // edge, finds no cell and ends as -0.0.
        if (lot.floatLeft < x && x < lot.floatRight) {
            float start = lot.floatLeft;
            // The start is stepped by repeated addition, not computed as left + c x s as in the
            // branches below. The two round differently, which can change the cell chosen for a
            // point on a boundary.
            for (int32_t c = 0; c <= cols; ++c, start += s)
                if (start <= x && x <= start + s) {
                    value = at(1, c);
                    break;
                }
        }
    } else if (x < lot.floatLeft || x > lot.floatRight) {
        if (lot.floatTop < z && z < lot.floatBottom) {
            for (int32_t r = 0; r <= rows; ++r) {
                const float start = lot.floatTop + static_cast<float>(r) * s;
                if (start <= z && z <= start + s) {
                    value = at(r, 1);
                    break;
                }
            }
        }
    } else {
        for (int32_t r = 0; r <= rows; ++r) {
            const float rowStart = lot.floatTop + static_cast<float>(r) * s;
            for (int32_t c = 0; c <= cols; ++c) {
                const float colStart = lot.floatLeft + static_cast<float>(c) * s;
                // Both ends of a cell are inclusive, so a point on a shared boundary fits two
                // cells or more, and the first one in row-major order decides.
                if (!(colStart <= x && x <= colStart + s && rowStart <= z && z <= rowStart + s))
                    continue;
                // Only true cells have four corners to blend. The extra row and column that the
                // loops also visit are the strip past the last whole spacing.
                if (c < cols && r < rows) {
                    const float u = (x - colStart) / s, v = (z - rowStart) / s;
                    const float a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
                    // Blends along z first and then x, while h2 does it the other way round. The
                    // two agree in exact arithmetic but may differ in the last bits, so their
                    // average has to be formed in this way for exact comparison. At the centre of
                    // a cell with corners 0, 0, 0 and 10, both give 2.5 and the result is -2.5.
                    const float h1 = ((e - b) * v + b - ((d - a) * v + a)) * u + ((d - a) * v + a);
                    const float h2 = ((d + (e - d) * u) - ((b - a) * u + a)) * v + ((b - a) * u + a);
                    return -((h1 + h2) * 0.5f);
                }
                // A strip takes the plain corner height, and the row loop goes on, so a point on a
                // row boundary gets the higher of two rows. With heights 7 and 9 in the last
                // column, the point (180, 72) gives 9.
                value = std::max(value, at(r, c));
                break;
            }
        }
    }
    // A point without a cell gives negative zero, the same as negating a height of 0, so the sign
    // of zero is part of the result.
    return value == -10000.0f ? -0.0f : -value;
}

TEST_F(TerrainTest, WithoutGridEveryPointIsAtZero)
{
    for (auto [x, z] : {std::pair{36.0f, 36.0f}, {-500.0f, 20.0f}, {1e6f, -1e6f}}) {
        const float h = GetTopoElevationAtGridPt(x, z);
        EXPECT_EQ(h, 0.0f);
        // Without a grid the zero is positive, whereas a lookup that finds no cell in a grid
        // returns -0.0.
        EXPECT_FALSE(std::signbit(h));
    }
    EXPECT_EQ(gTopoInUse, 0);
}

TEST_F(TerrainTest, LooksUpTheGridInsideAndAroundTheLot)
{
    // Column 2 and row 2 are the strip beyond the last whole spacing of a lot
    // wider than the grid.
    MakeGrid(2, 2, 72.0f, {0.0f, 0.0f, 200.0f, 200.0f}, {0, 0, 7, 0, 10, 9, 4, 5, 6});
    struct Case {
        const char* what;
        float x, z, expected;
        bool negativeZero = false;
    } cases[] = {
        {"centre of the first cell", 36, 36, -2.5f},
        {"grid corner shared by four cells", 72, 72, -10},
        {"north of the lot: row 1 of its column", 100, -10, -10},
        {"south of the lot: row 1 of its column", 190, 250, -9},
        {"east of the lot: column 1 of its row", 250, 100, -10},
        {"west of the lot on a row boundary: the first row", -5, 72, -0.0f},
        {"north-west of the lot", -10, -10, -0.0f, true},
        {"on the lot's edge row, outside the strip test", -5, 0, -0.0f, true},
        {"strip column, one row", 180, 36, -7},
        {"strip column on a row boundary: the higher of both rows", 180, 72, -9},
        {"strip corner", 180, 180, -6},
        {"strip row", 36, 199.5f, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float h = GetTopoElevationAtGridPt(c.x, c.z);
        EXPECT_EQ(h, c.expected);
        if (c.negativeZero) {
            // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign needs a check of its own.
            EXPECT_TRUE(std::signbit(h));
        }
        // Holds the reference walk to the same hand-worked table, so that the random comparisons
        // below rest on a walk that is itself checked.
        EXPECT_EQ(h, WalkedHeight(c.x, c.z, settings->lotBounds, 72.0f));
    }
}

TEST_F(TerrainTest, SmallGridGivesTheBilinearHeights)
{
    MakeSmallGrid();
    EXPECT_EQ(GetTopoElevationAtGridPt(36, 36), -2.5f);
    EXPECT_EQ(GetTopoElevationAtGridPt(72, 72), -10.0f);
    EXPECT_EQ(GetTopoElevationAtGridPt(36, 300), -0.0f);  // south, row 1 of column 0
}

TEST_F(TerrainTest, DirectLookupAgreesWithTheCellWalk)
{
    // Spacings and offsets that are not exact in binary, and points on cell
    // boundaries, where the first cell of the walk decides.
    std::mt19937 random(12345);
    const float spacing = 7.3f;
    const FloatRect lot{-13.1f, 21.7f, 140.9f, 190.3f};
    // 17 rows and 23 columns of cells need 18 x 24 heights.
    std::vector<float> heights(18 * 24);
    for (float& h : heights)
        h = std::uniform_real_distribution<float>(-50.0f, 50.0f)(random);
    MakeGrid(17, 23, spacing, lot, heights);
    // The range reaches 20 past the lot on both sides, so points inside, beside and diagonally
    // beyond it all come up.
    std::uniform_real_distribution<float> xs(lot.floatLeft - 20.0f, lot.floatRight + 20.0f);
    std::uniform_real_distribution<float> zs(lot.floatTop - 20.0f, lot.floatBottom + 20.0f);
    std::uniform_int_distribution<int> cell(0, 24);
    for (int i = 0; i < 20000; ++i) {
        float x = xs(random), z = zs(random);
        // Every third point is put on a column boundary and every fifth on a row boundary, so
        // every fifteenth lands on a grid corner, where up to four cells compete.
        if (i % 3 == 0)
            x = lot.floatLeft + static_cast<float>(cell(random)) * spacing;
        if (i % 5 == 0)
            z = lot.floatTop + static_cast<float>(cell(random)) * spacing;
        const float direct = GetTopoElevationAtGridPt(x, z);
        const float walked = WalkedHeight(x, z, lot, spacing);
        // Compared before the values, because the equality check below would accept a zero of the
        // wrong sign.
        ASSERT_EQ(std::signbit(direct), std::signbit(walked)) << x << ", " << z;
        ASSERT_EQ(direct, walked) << x << ", " << z;
    }
}

TEST_F(TerrainTest, LookupOutsideTheLotAgreesWithTheWalkOnAWideGrid)
{
    // Many columns, so that the stepped column starts north and south of the
    // lot drift from origin + i x spacing; points on both kinds of boundary.
    std::mt19937 random(777);
    const int32_t rows = 6, columns = 1024;
    const float spacing = 0.7f;
    const FloatRect lot{-3.3f, 1.9f, -3.3f + rows * spacing, 1.9f + columns * spacing};
    std::vector<float> heights(static_cast<std::size_t>((rows + 1) * (columns + 1)));
    for (float& h : heights)
        h = std::uniform_real_distribution<float>(-50.0f, 50.0f)(random);
    MakeGrid(rows, columns, spacing, lot, heights);
    // Repeats the additions of the reference walk, so these are the very floats it uses as column
    // starts. It holds columns + 2 = 1026 of them, ending with the far edge of the last strip.
    std::vector<float> stepped;
    for (float start = lot.floatLeft; stepped.size() <= static_cast<std::size_t>(columns) + 1; start += spacing)
        stepped.push_back(start);
    std::uniform_real_distribution<float> xs(lot.floatLeft - 5.0f, lot.floatRight + 5.0f);
    std::uniform_real_distribution<float> zs(lot.floatTop - 5.0f, lot.floatBottom + 5.0f);
    std::uniform_int_distribution<std::size_t> cell(0, stepped.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        float x = xs(random), z = zs(random);
        // Even rounds lie 1 beyond the lot, turn by turn above and below it, since the stepped
        // starts matter only there.
        if (i % 2 == 0)
            z = i % 4 == 0 ? lot.floatTop - 1.0f : lot.floatBottom + 1.0f;  // north or south
        if (i % 3 == 0)
            x = stepped[cell(random)];
        else if (i % 3 == 1)
            x = lot.floatLeft + static_cast<float>(cell(random)) * spacing;
        const float direct = GetTopoElevationAtGridPt(x, z);
        const float walked = WalkedHeight(x, z, lot, spacing);
        ASSERT_EQ(std::signbit(direct), std::signbit(walked)) << x << ", " << z;
        ASSERT_EQ(direct, walked) << x << ", " << z;
    }
}

TEST_F(TerrainTest, SetupTopoGridSizesAZeroGridFromTheLot)
{
    // Only whole spacings count: 150.5 / 72 = 2.09 gives 2 rows and 300.9 / 72 = 4.18 gives 4
    // columns, hence 3 x 5 = 15 heights.
    settings->lotBounds = {0.0f, 0.0f, 150.5f, 300.9f};
    settings->terrainGridSpacing = 72.0f;
    SetupTopoGrid();
    ASSERT_TRUE(TopoInUse());
    EXPECT_EQ(gTopoRowCnt, 2);
    EXPECT_EQ(gTopoColumnCnt, 4);
    for (int i = 0; i < 3 * 5; ++i)
        EXPECT_EQ(gTopographyGrid[i], 0.0f);

    // A grid with heights is zeroed: one of the same counts, one of as many
    // heights the other way round, and one of another size.
    const struct {
        int32_t rows, columns;
    } before[] = {{2, 4}, {4, 2}, {3, 3}};
    for (const auto& grid : before) {
        // Filled with 5s, so that any height left over from the earlier grid shows up in the check
        // for zeros.
        MakeGrid(grid.rows, grid.columns, 72.0f, settings->lotBounds,
                 std::vector<float>(TopoGridHeightCount(grid.rows, grid.columns), 5.0f));
        SetupTopoGrid();
        ASSERT_TRUE(TopoInUse());
        EXPECT_EQ(gTopoRowCnt, 2);
        EXPECT_EQ(gTopoColumnCnt, 4);
        for (int i = 0; i < 3 * 5; ++i)
            EXPECT_EQ(gTopographyGrid[i], 0.0f) << grid.rows << " x " << grid.columns << ", at " << i;
    }

    // Counts that cannot be made leave no grid.
    for (float spacing : {0.0f, -72.0f, 1e-30f, NAN}) {
        // Zero and NaN give no finite count, a negative spacing gives a negative one, and 150.5 /
        // 1e-30 is far beyond a 32-bit count.
        settings->terrainGridSpacing = spacing;
        SetupTopoGrid();
        EXPECT_FALSE(TopoInUse()) << spacing;
        EXPECT_EQ(gTopoRowCnt, 0);
        EXPECT_EQ(gTopoColumnCnt, 0);
    }
}

TEST_F(TerrainTest, PlaneOfAnObjectOffTheTerrainRisesByItsBaseElevation)
{
    Objex* floor = Shape(kFloorObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}});
    floor->baseElevation = 24.0f;
    PlaneObject* surface = Surface(kFloorObj, {{0, 0}, {10, 0}, {10, 10}}, -5.0f);
    ElevatePlaneObject(surface, floor);
    // The surface keeps its own -5 and moves up by the converted 24.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Y(surface, i), -5.0f - CWS(24.0f));
}

TEST_F(TerrainTest, WallSurfacesUseTheSegmentElevation)
{
    Objex* wall = Shape(kWallObj, {{{0, 0, 0}}, {{100, 0, 0}}});
    wall->baseElevation = 12.0f;
    PlaneObject* face = Surface(kWallObj, {{0, 0}});
    face->baseElevation = 30.0f;
    ElevatePlaneObject(face, wall);
    // The face's own 30 replaces the wall's 12 and is not added to it.
    EXPECT_EQ(Y(face, 0), -CWS(30.0f));

    PlaneObject* cap = Surface(10, {{0, 0}});
    cap->planeKind = 126;
    cap->baseElevation = 30.0f;
    ElevatePlaneObject(cap, wall);
    // For this kind of surface the two elevations add up: 12 + 30 = 42.
    EXPECT_EQ(Y(cap, 0), -CWS(42.0f));

    // An accessory hangs below the segment base by its record's height, unconverted.
    AttachmentRecord record{};
    record.height = 5.0f;
    // A value that would show in the result if the record's elevation were used in place of its
    // height.
    record.elevation = 99.0f;
    Objex* accessory = Shape(kAccessoryObj, {{{0, 0, 0}}});
    accessory->typeData = &record;
    PlaneObject* hanging = Surface(kAccessoryObj, {{0, 0}});
    hanging->baseElevation = 30.0f;
    hanging->actualObject = accessory;
    ElevatePlaneObject(hanging, wall);
    EXPECT_EQ(Y(hanging, 0), -(CWS(30.0f) - 5.0f));
    // The record lives on the stack, so the object must not keep pointing at it after the test
    // body.
    accessory->typeData = nullptr;
}

TEST_F(TerrainTest, GroupPiecesAddTheirOwnElevation)
{
    Objex* group = Shape(kGroupObj, {{{0, 0, 0}}});
    group->subtype = 170;
    group->baseElevation = 10.0f;
    Objex* slab = Shape(kFloorObj, {{{0, 0, 0}}});
    slab->baseElevation = 5.0f;
    Objex* pit = Shape(kExcavationObj, {{{0, 0, 0}}});
    pit->baseElevation = -40.0f;
    Objex* other = Shape(kFenceObj, {{{0, 0, 0}}});
    other->baseElevation = 99.0f;
    struct {
        Objex* actual;
        // The slab adds its 5 to the group's 10, the excavation uses its own -40 alone and so
        // sinks, and the fence's 99 is ignored. A piece without an actual object gets the group's
        // 10.
        float lift;
    } cases[] = {{slab, CWS(10.0f) + CWS(5.0f)}, {pit, CWS(-40.0f)}, {other, CWS(10.0f)}, {nullptr, CWS(10.0f)}};
    for (const auto& c : cases) {
        PlaneObject* surface = Surface(kFloorObj, {{0, 0}});
        surface->actualObject = c.actual;
        ElevatePlaneObject(surface, group);
        EXPECT_EQ(Y(surface, 0), -c.lift);
    }
}

TEST_F(TerrainTest, TerrainFollowingSurfacesTakeTheGround)
{
    MakeSmallGrid();
    Objex* root = Shape(kDeckObj, {{{0, 0, 0}}});
    root->followsTerrain = 1;
    root->baseElevation = 50.0f;  // not used on the terrain

    // A path lies 6 units above the ground under each vertex.
    PlaneObject* path = Surface(kPathwayObj, {{36, 36}, {72, 72}, {0, 0}}, -1.0f);
    ElevatePlaneObject(path, root);
    // The ground replaces the starting -1: at (36, 36) it is -2.5, and 6 more upwards gives -8.5.
    EXPECT_EQ(Y(path, 0), -2.5f - 6.0f);
    EXPECT_EQ(Y(path, 1), -10.0f - 6.0f);
    EXPECT_EQ(Y(path, 2), 0.0f - 6.0f);

    // Other surfaces stand as a whole on the highest ground under them.
    PlaneObject* deck = Surface(kDeckObj, {{36, 36}, {72, 72}, {0, 0}}, -1.0f);
    ElevatePlaneObject(deck, root);
    // The highest ground is the 10 under (72, 72), and here the starting -1 is kept on top: -10 -
    // 1 = -11, also for the vertex at (0, 0), where the ground is 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Y(deck, i), -11.0f);

    // Imported solids, edgings and cabinet pieces keep their heights.
    for (int16_t code : {kImportedSolidObj, kEdgingObj, kCabinetPieceObj}) {
        PlaneObject* kept = Surface(code, {{72, 72}}, -1.0f);
        ElevatePlaneObject(kept, root);
        EXPECT_EQ(Y(kept, 0), -1.0f) << code;
    }
}

TEST_F(TerrainTest, PropertyLinesLieOnTheLotSlope)
{
    PlaneObject* flat = Surface(kPropertyLineObj, {{0, 0}, {500, 20}}, 8.0f);
    // Has to run before the slope arrow below is placed. Without an arrow the line lies level at
    // -3, whatever its starting height of 8.
    ElevatePlaneObject(flat, Shape(kPropertyLineObj, {{{0, 0, 0}}}));
    EXPECT_EQ(Y(flat, 0), -3.0f);
    EXPECT_EQ(Y(flat, 1), -3.0f);

    // Downhill along +x from (0, 0), at 45 degrees.
    Objex* arrow = Placed(kLotSlopeArrowObj, {{{0, 0, 0}}, {{50, 0, 0}}});
    arrow->firstPoint->startHeight = 45.0f;
    PlaneObject* line = Surface(kPropertyLineObj, {{100, 0}, {0, 0}, {100, 40}});
    SetPropertyLineElevation(line);
    // 100 along a 45 degree slope drops 100, which is +100 in y, and the constant -3 leaves 97.
    // The tangent is rounded, hence the tolerance.
    EXPECT_NEAR(Y(line, 0), 97.0f, 1e-3f);
    EXPECT_NEAR(Y(line, 1), -3.0f, 1e-3f);
    EXPECT_NEAR(Y(line, 2), 97.0f, 1e-3f);  // across the slope the lot is level
}

TEST_F(TerrainTest, ElevateObjectMovesPoints)
{
    MakeSmallGrid();
    Objex* edging = Shape(kEdgingObj, {{{72, -4, 72}}, {{36, -7, 36}}});
    edging->followsTerrain = 1;
    ElevateObject(edging);
    EXPECT_EQ(edging->firstPoint->position.y, -10.0f);  // the first point lands on the ground
    // The edging moves as a whole: its first point goes from -4 to -10, and the same shift of -6
    // takes the second from -7 to -13.
    EXPECT_EQ(edging->firstPoint->next->position.y, -13.0f);

    Objex* path = Shape(kPathwayObj, {{{72, -4, 72}}, {{36, -7, 36}}});
    path->followsTerrain = 1;
    ElevateObject(path);
    EXPECT_EQ(path->firstPoint->position.y, -10.0f);
    // Each point of a path takes the ground under itself, so its old heights are lost.
    EXPECT_EQ(path->firstPoint->next->position.y, -2.5f);

    Objex* shed = Shape(kFloorObj, {{{72, -4, 72}}, {{36, -7, 36}}});
    shed->followsTerrain = 1;
    ElevateObject(shed);
    EXPECT_EQ(shed->firstPoint->position.y, -10.0f);
    // Both points go to the higher of the two grounds, -10 and not -2.5, so the floor ends up
    // level.
    EXPECT_EQ(shed->firstPoint->next->position.y, -10.0f);

    Objex* raised = Shape(kFloorObj, {{{0, -1, 0}}});
    raised->baseElevation = 6.0f;
    ElevateObject(raised);
    EXPECT_EQ(raised->firstPoint->position.y, -1.0f - CWS(6.0f));
}

}  // namespace
