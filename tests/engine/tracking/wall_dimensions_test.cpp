// Wall dimensions: the crossing lists of a drag, the ray that a wall
// dimension measures along, and the re-measuring after wall changes.

#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"
#include "tests/engine/tracking/wall_fixture.h"

#include <random>

namespace {
using WallDimensionsTest = WallTest;

TEST_F(WallDimensionsTest, ACrossingListKeepsTheFirst998Crossings)
{
    // 1000 short walls across the line z = 0.
    for (int i = 0; i < 1000; ++i)
        WallOf(6, {{static_cast<float>(i * 10), -5}, {static_cast<float>(i * 10), 5}});
    int32_t count = -1;
    FloatPoint* list = BeginWallDimTracking(0, 0, 100, 0, nullptr, nullptr, &count);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, kMaxWallCrossings);
    EXPECT_FLOAT_EQ(list[997].floatH, 9970.0f);
    EndWallDimTracking(list);
}

// A measuring pass searches an index of the segments; it must find exactly
// what the walk over the layer finds, for rays of every slope (nearly
// vertical ones round their crossings the most), walls crossing at ends,
// equally near walls, and skipped segments.
TEST_F(WallDimensionsTest, TheIndexedSearchFindsWhatTheWalkFinds)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> size(5.0f, 400.0f);
    std::vector<Objex*> walls;
    for (int i = 0; i < 600; ++i) {
        const float x = place(random), z = place(random);
        switch (i % 4) {
        case 0: walls.push_back(WallOf(6, {{x, z}, {x + size(random), z}})); break;
        case 1: walls.push_back(WallOf(6, {{x, z}, {x, z + size(random)}})); break;
        case 2: walls.push_back(WallOf(6, {{x, z}, {x + size(random), z + size(random)}, {x, z + 50}})); break;
        default: walls.push_back(WallOf(6, {{x, z}, {x + 0.7f, z + size(random)}})); break;
        }
    }
    // Two walls at the same place: the first of them wins.
    walls.push_back(WallOf(6, {{0, -100}, {0, 100}}));
    walls.push_back(WallOf(6, {{0, -100}, {0, 100}}));
    Layer* layer = doc->itsCurLayer;
    struct Ray {
        float sx, sz, tx, tz;
    };
    std::vector<Ray> rays = {{-500, 0, 32000, 0}, {-500, 0, -500.001f, 32000}, {10, 10, 10.6f, -32000}};
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> tiny(-2.0f, 2.0f);
    for (int i = 0; i < 400; ++i) {
        const float sx = place(random), sz = place(random);
        if (i % 3 == 0) {
            rays.push_back({sx, sz, sx + tiny(random), sz + (i % 2 ? 32000.0f : -32000.0f)});
        } else {
            const float a = angle(random);
            rays.push_back({sx, sz, sx + std::cos(a) * 32000.0f, sz - std::sin(a) * 32000.0f});
        }
    }
    int found = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        const Ray& r = rays[i];
        Objex* skip = walls[i % walls.size()];
        const Poinz* a = i % 2 ? skip->firstPoint : nullptr;
        const Poinz* b = i % 2 ? skip->firstPoint->next : nullptr;
        const auto walked = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, a, b);
        std::optional<WallCrossing> indexed;
        {
            ScopedWallSegments segments(layer);
            indexed = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, a, b);
        }
        ASSERT_EQ(walked.has_value(), indexed.has_value()) << i;
        if (!walked)
            continue;
        ++found;
        EXPECT_EQ(walked->wall, indexed->wall) << i;
        EXPECT_EQ(walked->x, indexed->x) << i;
        EXPECT_EQ(walked->z, indexed->z) << i;
        EXPECT_EQ(walked->distance, indexed->distance) << i;
    }
    EXPECT_GT(found, 200);
}

TEST_F(WallDimensionsTest, TheNearestCrossingsAheadAndBehindAreFound)
{
    Objex* own = WallOf(6, {{-500, -100}, {500, -100}});
    WallOf(6, {{-40, -50}, {-40, 50}});
    WallOf(6, {{0, -50}, {0, 50}});    // exactly at the start: behind
    WallOf(6, {{70, -50}, {70, 50}});
    WallOf(6, {{120, -50}, {120, 50}});
    WallOf(6, {{-200, 10}, {200, 10}});  // parallel: never a crossing
    int32_t count = 0;
    FloatPoint* list = BeginWallDimTracking(0, 0, 100, 0, own->firstPoint, PointAt(own, 1), &count);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 4);
    FloatPoint ahead;
    FloatPoint behind;
    ContinueWallDimTracking(list, 0, 0, 100, 0, &ahead, &behind, count);
    EXPECT_FLOAT_EQ(ahead.floatH, 70.0f);
    EXPECT_FLOAT_EQ(behind.floatH, 0.0f);
    ContinueWallDimTracking(list, 0, 0, 100, 0, &ahead, &behind, 0);
    EXPECT_EQ(ahead.floatH, 32000.0f);
    EXPECT_EQ(behind.floatV, 32000.0f);
    EndWallDimTracking(list);
}

TEST_F(WallDimensionsTest, AWallDimensionMeasuresToTheNearestWallOnItsSide)
{
    struct Case {
        float otherZ;           // centre line of the crossing wall, 6 thick
        int16_t method;         // 0 the centre line, else the face
        float expected;
    };
    const Case cases[] = {
        {100.0f, 0, 100.0f},
        {100.0f, 1, 97.0f},
        {4.0f, 0, 10.0f},
    };
    for (const Case& c : cases) {
        Objex* wall = WallOf(6, {{0, 0}, {200, 0}});
        Objex* other = WallOf(6, {{0, c.otherZ}, {200, c.otherZ}});
        Objex* dimension = Attach(wall, 0, kComponentObj, 100, 20, 50, kWallDimensionComponent, true);
        for (Poinz* p = dimension->firstPoint; p; p = p->next)
            p->dimensionMethod = c.method;
        UpdateAttachedDim(dimension, wall);
        EXPECT_FLOAT_EQ(Record(dimension)->height, c.expected) << c.otherZ << " " << c.method;
        // Its third point stands across the wall at the measured length.
        EXPECT_NEAR(PointAt(dimension, 2)->position.z, c.expected, 1e-3);
        EXPECT_NEAR(PointAt(dimension, 2)->position.x, 100.0f, 1e-3);
        DeleteObj(wall);
        DeleteObj(other);
    }
}

TEST_F(WallDimensionsTest, WithoutAWallOnItsSideADimensionKeepsItsLength)
{
    Objex* wall = WallOf(6, {{0, 0}, {200, 0}});
    WallOf(6, {{0, -80}, {200, -80}});  // on the other side
    Objex* dimension = Attach(wall, 0, kComponentObj, 100, 20, 55, kWallDimensionComponent, true);
    UpdateAttachedDimLayer(doc->itsCurLayer);
    EXPECT_FLOAT_EQ(Record(dimension)->height, 55.0f);
    Record(dimension)->flipped = 1;
    UpdateAttachedDimLayer(doc->itsCurLayer);
    EXPECT_FLOAT_EQ(Record(dimension)->height, 80.0f);
}

TEST_F(WallDimensionsTest, LimitingARayStopsAtTheCrossingButNotNearerThanTen)
{
    WallOf(6, {{50, -50}, {50, 50}});
    float x = 1000.0f;
    float z = 0.0f;
    const float thickness = LimitWallDimension(0, 0, &x, &z, doc->itsCurLayer, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, 50.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FLOAT_EQ(ConvertWorldToScreen(thickness, settings, false), 6.0f);
    x = 1000.0f;
    EXPECT_FLOAT_EQ(ConvertWorldToScreen(LimitWallDimension(45, 0, &x, &z, doc->itsCurLayer, nullptr, nullptr),
                                         settings, false),
                    6.0f);
    EXPECT_FLOAT_EQ(x, 55.0f);
    x = -1000.0f;
    EXPECT_EQ(LimitWallDimension(45, 0, &x, &z, doc->itsCurLayer, nullptr, nullptr), 0.0f);
    EXPECT_EQ(x, -1000.0f);
}
}  // namespace
