// Wall dimensions: the crossing lists of a drag, the ray that a wall
// dimension measures along, and the re-measuring after wall changes.

#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"
#include "tests/engine/tracking/wall_fixture.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
using WallDimensionsTest = WallTest;

// Every point of the layer's walls, wall after wall.
std::vector<const Poinz*> PointsOfLayer(const Layer* layer)
{
    std::vector<const Poinz*> points;
    for (const Objex* wall = layer->firstObject; wall; wall = wall->next)
        for (const Poinz* p = wall->firstPoint; p; p = p->next)
            points.push_back(p);
    return points;
}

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

// The indexed search stops at the first cells beyond its best crossing; over
// layouts where the nearest crossing is close (rows of houses), where many are
// equally near (stacked and touching walls), and where the ray starts outside
// the walls or runs along them, it answers what the walk answers.
TEST_F(WallDimensionsTest, TheIndexedSearchStoppingAtItsBestFindsWhatTheWalkFindsOverLayouts)
{
    struct Layout {
        const char* name;
        std::function<void(std::mt19937*)> make;
    };
    const Layout layouts[] = {
        {"rows of houses",
         [this](std::mt19937*) {
             for (int house = 0; house < 120; ++house) {
                 const float x = static_cast<float>(house % 12) * 200.0f, z = static_cast<float>(house / 12) * 200.0f;
                 WallOf(6, {{x, z}, {x + 150, z}});
                 WallOf(6, {{x + 150, z}, {x + 150, z + 150}});
                 WallOf(6, {{x + 150, z + 150}, {x, z + 150}});
                 WallOf(6, {{x, z + 150}, {x, z}});
             }
         }},
        {"stacked and touching walls",
         [this](std::mt19937*) {
             for (int i = 0; i < 40; ++i) {
                 const float x = static_cast<float>(i % 8) * 300.0f;
                 for (int copy = 0; copy < 3; ++copy)
                     WallOf(6, {{x, -200}, {x, 200}});
                 WallOf(6, {{x - 100, 50}, {x + 100, 50}, {x + 100, -50}});
             }
         }},
        {"long walls and a closed one",
         [this](std::mt19937* random) {
             std::uniform_real_distribution<float> place(-5000.0f, 5000.0f);
             for (int i = 0; i < 80; ++i) {
                 const float x = place(*random), z = place(*random);
                 WallOf(6, {{x, z}, {-x * 0.5f, z + place(*random) * 0.3f}});
             }
             WallOf(6, {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}})->closed = 1;
         }},
    };
    Layer* layer = doc->itsCurLayer;
    for (const Layout& layout : layouts) {
        std::mt19937 random(11);
        layout.make(&random);
        const std::vector<const Poinz*> points = PointsOfLayer(layer);
        ASSERT_GT(points.size(), 128u) << layout.name;
        std::uniform_real_distribution<float> place(-600.0f, 2800.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> length(10.0f, 32000.0f);
        struct Ray {
            float sx, sz, tx, tz;
        };
        std::vector<Ray> rays = {{-9000, 75, 32000, 75}, {75, -9000, 75, 32000}, {0, 0, 150, 0}, {0, 0, 0, 150},
                                 {150, 75, -32000, 75}, {-9000, -9000, 32000, 32000},
                                 // Starts too far for a cell count in an int.
                                 {3e12f, 75, -32000, 75}, {75, -3e12f, 75, 32000}};
        for (int i = 0; i < 300; ++i) {
            float sx = place(random), sz = place(random);
            if (i % 5 == 0) {
                // From a wall's own point, as a wall dimension's ray starts.
                const Poinz* p = points[static_cast<size_t>(i) % points.size()];
                sx = p->position.x;
                sz = p->position.z;
            }
            const float a = i % 7 == 0 ? static_cast<float>(i % 4) * 1.5707964f : angle(random);
            const float reach = i % 3 == 0 ? length(random) : 32000.0f;
            rays.push_back({sx, sz, sx + std::cos(a) * reach, sz - std::sin(a) * reach});
        }
        int found = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            const Ray& r = rays[i];
            const Poinz* a = i % 2 ? points[i % points.size()] : nullptr;
            const Poinz* b = a ? a->next : nullptr;
            const auto walked = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, a, b);
            std::optional<WallCrossing> indexed;
            {
                ScopedWallSegments segments(layer);
                indexed = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, a, b);
            }
            ASSERT_EQ(walked.has_value(), indexed.has_value()) << layout.name << " " << i;
            if (!walked)
                continue;
            ++found;
            EXPECT_EQ(walked->wall, indexed->wall) << layout.name << " " << i;
            EXPECT_EQ(walked->x, indexed->x) << layout.name << " " << i;
            EXPECT_EQ(walked->z, indexed->z) << layout.name << " " << i;
            EXPECT_EQ(walked->distance, indexed->distance) << layout.name << " " << i;
        }
        EXPECT_GT(found, 60) << layout.name;
        DeleteLayerObjects(layer);
    }
}

// Parallel lines meet at the "no crossing" point, which the walk takes as a
// crossing where a wall lies around it; the index keeps that place in the
// boxes of vertical walls there, though their other crossings lie on their x.
TEST_F(WallDimensionsTest, TheIndexedSearchFindsTheParallelMarkerAsTheWalkDoes)
{
    for (int i = 0; i < 70; ++i) {
        const float x = 31700.0f + static_cast<float>(i) * 10.0f;
        WallOf(6, {{x, 31900}, {x, 32100}});
    }
    Layer* layer = doc->itsCurLayer;
    struct Ray {
        float sx, sz, tx, tz;
    };
    const Ray rays[] = {{31995, 31950, 31995.2f, 64000}, {31990, 32050, 31990, 0}, {31700, 31950, 31700.3f, 64000}};
    int markers = 0;
    for (const Ray& r : rays) {
        const auto walked = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, nullptr, nullptr);
        std::optional<WallCrossing> indexed;
        {
            ScopedWallSegments segments(layer);
            indexed = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, nullptr, nullptr);
        }
        ASSERT_EQ(walked.has_value(), indexed.has_value());
        if (!walked)
            continue;
        markers += walked->x == kNoIntersection ? 1 : 0;
        EXPECT_EQ(walked->wall, indexed->wall);
        EXPECT_EQ(walked->x, indexed->x);
        EXPECT_EQ(walked->z, indexed->z);
        EXPECT_EQ(walked->distance, indexed->distance);
    }
    EXPECT_GE(markers, 2);
}

// A scope indexes its segments for the kind of ray that searches first: a
// vertical ray's crossings lie on its own x, so their index is a closer one;
// a vertical ray after another kind searches the index for any ray. Whichever
// searches first, every later ray of either kind finds what the walk finds:
// over level, vertical, slanted and steep walls (whose heights change most
// along a ray's x), rows of houses, and vertical walls about the "no
// crossing" point, which a vertical ray meets as parallel wherever its own x
// lies.
TEST_F(WallDimensionsTest, OneScopeFindsWhatTheWalkFindsWhicheverKindOfRaySearchesFirst)
{
    struct Ray {
        float sx, sz, tx, tz;
        bool Vertical() const { return LineThrough(sx, sz, tx, tz).slope == kVerticalSlope; }
    };
    struct Layout {
        const char* name;
        std::function<void(std::mt19937*)> make;
        std::vector<Ray> rays;  // besides those from random places
    };
    const Layout layouts[] = {
        {"walls of every slope",
         [this](std::mt19937* random) {
             std::uniform_real_distribution<float> place(-3000.0f, 3000.0f);
             std::uniform_real_distribution<float> size(5.0f, 400.0f);
             for (int i = 0; i < 400; ++i) {
                 const float x = place(*random), z = place(*random);
                 switch (i % 5) {
                 case 0: WallOf(6, {{x, z}, {x + size(*random), z}}); break;
                 case 1: WallOf(6, {{x, z}, {x, z + size(*random)}}); break;
                 case 2: WallOf(6, {{x, z}, {x + size(*random), z + size(*random)}, {x, z + 50}}); break;
                 case 3: WallOf(6, {{x, z}, {x + 0.7f, z + size(*random)}}); break;
                 default: WallOf(6, {{x, z}, {x - size(*random), z + 0.001f}}); break;
                 }
             }
         },
         {}},
        {"rows of houses",
         [this](std::mt19937*) {
             for (int house = 0; house < 120; ++house) {
                 const float x = static_cast<float>(house % 12) * 200.0f, z = static_cast<float>(house / 12) * 200.0f;
                 WallOf(6, {{x, z}, {x + 150, z}, {x + 150, z + 150}, {x, z + 150}})->closed = 1;
             }
         },
         {{110, 0, 109.9986f, 32000}, {310, 150, 310.0014f, -32000}, {2310, 1800, 2310, 1950}}},
        {"vertical walls about the no-crossing point",
         [this](std::mt19937*) {
             for (int i = 0; i < 70; ++i) {
                 const float x = 31700.0f + static_cast<float>(i) * 10.0f;
                 WallOf(6, {{x, 31900}, {x, 32100}});
             }
             WallOf(6, {{31000, 31000}, {31600, 31000}});
         },
         {{31500, 20000, 31500, 52000}, {31990, 32050, 31990, 0}, {31400, 31950, 31400.3f, 64000},
          {31200, 30000, 31200, 33000}}},
    };
    Layer* layer = doc->itsCurLayer;
    for (const Layout& layout : layouts) {
        std::mt19937 random(5);
        layout.make(&random);
        const std::vector<const Poinz*> points = PointsOfLayer(layer);
        double lowX = 1e30, highX = -1e30, lowZ = 1e30, highZ = -1e30;
        for (const Poinz* p : points) {
            lowX = std::min<double>(lowX, p->position.x);
            highX = std::max<double>(highX, p->position.x);
            lowZ = std::min<double>(lowZ, p->position.z);
            highZ = std::max<double>(highZ, p->position.z);
        }
        std::uniform_real_distribution<float> placeX(static_cast<float>(lowX) - 200.0f,
                                                     static_cast<float>(highX) + 200.0f);
        std::uniform_real_distribution<float> placeZ(static_cast<float>(lowZ) - 200.0f,
                                                     static_cast<float>(highZ) + 200.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> tiny(-1.4f, 0.4f);
        std::vector<Ray> rays = layout.rays;
        for (int i = 0; i < 300; ++i) {
            float sx = placeX(random), sz = placeZ(random);
            if (i % 4 == 0) {
                // From a wall's own point, as a wall dimension's ray starts.
                const Poinz* p = points[static_cast<size_t>(i) % points.size()];
                sx = p->position.x;
                sz = p->position.z;
            }
            if (i % 2 == 0) {
                rays.push_back({sx, sz, sx + tiny(random), sz + (i % 3 ? 32000.0f : -32000.0f)});
            } else {
                const float a = i % 7 == 1 ? static_cast<float>(i % 4) * 1.5707964f : angle(random);
                rays.push_back({sx, sz, sx + std::cos(a) * 32000.0f, sz - std::sin(a) * 32000.0f});
            }
        }
        ASSERT_TRUE(std::any_of(rays.begin(), rays.end(), [](const Ray& r) { return r.Vertical(); }));
        std::vector<std::optional<WallCrossing>> walked;
        for (size_t i = 0; i < rays.size(); ++i) {
            const Ray& r = rays[i];
            const Poinz* a = i % 3 == 1 ? points[i % points.size()] : nullptr;
            walked.push_back(FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, a, a ? a->next : nullptr));
        }
        int found = 0;
        for (const bool verticalFirst : {true, false}) {
            // The rays in order but for the first of the kind, taken first.
            std::vector<size_t> order(rays.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            const auto first = std::find_if(order.begin(), order.end(),
                                            [&](size_t i) { return rays[i].Vertical() == verticalFirst; });
            ASSERT_NE(first, order.end()) << layout.name;
            std::rotate(order.begin(), first, first + 1);
            const ScopedWallSegments segments(layer);
            for (const size_t i : order) {
                const Ray& r = rays[i];
                const Poinz* a = i % 3 == 1 ? points[i % points.size()] : nullptr;
                const auto indexed = FindNearestWallCrossing(r.sx, r.sz, r.tx, r.tz, layer, a, a ? a->next : nullptr);
                SCOPED_TRACE(std::string(layout.name) + (verticalFirst ? ", a vertical ray first, ray " : ", ray ") +
                             std::to_string(i));
                ASSERT_EQ(walked[i].has_value(), indexed.has_value());
                if (!indexed)
                    continue;
                found += r.Vertical() ? 1 : 0;
                EXPECT_EQ(walked[i]->wall, indexed->wall);
                EXPECT_EQ(std::bit_cast<uint32_t>(walked[i]->x), std::bit_cast<uint32_t>(indexed->x));
                EXPECT_EQ(std::bit_cast<uint32_t>(walked[i]->z), std::bit_cast<uint32_t>(indexed->z));
                EXPECT_EQ(walked[i]->distance, indexed->distance);
            }
        }
        EXPECT_GT(found, 20) << layout.name;
        DeleteLayerObjects(layer);
    }
}

// The scope that reads the layer lists its walls in layer order, those of
// that layer as it stands: the list keeps its room from scope to scope, never
// its walls. An inner scope or one not asked lists nothing.
TEST_F(WallDimensionsTest, AScopeListsTheWallsOfItsLayerAsTheyStand)
{
    std::vector<Objex*> walls;
    for (int i = 0; i < 5; ++i)
        walls.push_back(WallOf(6, {{i * 100.0f, 0}, {i * 100.0f, 50}}));
    Layer* layer = doc->itsCurLayer;
    {
        const ScopedWallSegments segments(layer, true);
        ASSERT_NE(segments.Walls(), nullptr);
        EXPECT_EQ(*segments.Walls(), walls);
        const ScopedWallSegments inner(layer, true);
        EXPECT_EQ(inner.Walls(), nullptr);
    }
    EXPECT_EQ(ScopedWallSegments(layer).Walls(), nullptr);
    for (int i = 0; i < 3; ++i)
        DeleteObj(walls[static_cast<size_t>(i)]);
    const ScopedWallSegments segments(layer, true);
    ASSERT_NE(segments.Walls(), nullptr);
    EXPECT_EQ(*segments.Walls(), (std::vector<Objex*>{walls[3], walls[4]}));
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

// The measure places the dimension with the direction across the wall it
// measured along: bit for bit where the plain fit places it, on walls at odd
// angles, on either side, to the centre line or the face.
TEST_F(WallDimensionsTest, AMeasuredDimensionStandsWhereItsFitPlacesIt)
{
    struct Case {
        FloatPoint a, b;
        uint8_t flipped;
        int16_t method;
    };
    const Case cases[] = {
        {{0, 0}, {200, 0}, 0, 0},     {{0, 0}, {200, 0}, 1, 1},         {{13.7f, -4.1f}, {151.3f, 97.9f}, 0, 1},
        {{151.3f, 97.9f}, {13.7f, -4.1f}, 1, 0}, {{-40, 300}, {-41, 20}, 1, 0}, {{5, 5}, {-190.5f, 7.25f}, 0, 1},
    };
    for (const Case& c : cases) {
        Objex* wall = WallOf(6, {c.a, c.b});
        Objex* other = WallOf(6, {{-300, 60}, {300, 60}});
        Objex* dimension = Attach(wall, 0, kComponentObj, 70, 20, 50, kWallDimensionComponent, true);
        Record(dimension)->flipped = c.flipped;
        for (Poinz* p = dimension->firstPoint; p; p = p->next)
            p->dimensionMethod = c.method;
        UpdateAttachedDim(dimension, wall);
        std::vector<Vector3> measured;
        for (const Poinz* p = dimension->firstPoint; p; p = p->next)
            measured.push_back(p->position);
        ASSERT_TRUE(FitAttachmentToSegment(dimension));
        std::size_t i = 0;
        for (const Poinz* p = dimension->firstPoint; p; p = p->next, ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(p->position.x), std::bit_cast<uint32_t>(measured[i].x)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(p->position.z), std::bit_cast<uint32_t>(measured[i].z)) << i;
        }
        DeleteObj(wall);
        DeleteObj(other);
    }
}

// The skipped segment is left out whichever way round its points are given,
// and only it: a segment that shares one of its points, even its first, is
// found, by the walk and by the indexed search alike.
TEST_F(WallDimensionsTest, OnlyTheSkippedSegmentIsLeftOut)
{
    for (int i = 0; i < 70; ++i)  // enough segments for the index
        WallOf(6, {{5000.0f + i * 10.0f, 5000}, {5000.0f + i * 10.0f, 5100}});
    Objex* own = WallOf(6, {{0, 0}, {200, 0}, {200, 200}});
    Objex* across = WallOf(6, {{0, 100}, {300, 100}});
    Poinz* p0 = own->firstPoint;
    Poinz* p1 = PointAt(own, 1);
    Poinz* p2 = PointAt(own, 2);
    struct Case {
        const char* name;
        FloatPoint from, to;
        const Poinz* skipA;
        const Poinz* skipB;
        const Objex* wall;
        float z;
    };
    const Case cases[] = {
        {"none", {100, -50}, {100, 32000}, nullptr, nullptr, own, 0},
        {"the segment", {100, -50}, {100, 32000}, p0, p1, across, 100},
        {"reversed", {100, -50}, {100, 32000}, p1, p0, across, 100},
        {"the next one", {100, -50}, {100, 32000}, p1, p2, own, 0},
        {"its first point only", {100, -50}, {100, 32000}, p0, p2, own, 0},
        {"the one before", {250, 50}, {-32000, 50}, p1, p0, own, 50},
    };
    Layer* layer = doc->itsCurLayer;
    for (const Case& c : cases) {
        const auto walked = FindNearestWallCrossing(c.from.floatH, c.from.floatV, c.to.floatH, c.to.floatV, layer,
                                                    c.skipA, c.skipB);
        std::optional<WallCrossing> indexed;
        {
            const ScopedWallSegments segments(layer);
            indexed = FindNearestWallCrossing(c.from.floatH, c.from.floatV, c.to.floatH, c.to.floatV, layer, c.skipA,
                                              c.skipB);
        }
        for (const auto& found : {walked, indexed}) {
            ASSERT_TRUE(found.has_value()) << c.name;
            EXPECT_EQ(found->wall, c.wall) << c.name;
            EXPECT_FLOAT_EQ(found->z, c.z) << c.name;
        }
    }
}

// A long wall spans many cells of the index and is tested in the first cells
// a slanted ray visits; a short wall on the same line, met by the ray at the
// very same place, lies in a cell visited later. The tie goes to the first in
// layer order, as in the walk, and a skipped one gives the crossing to the
// other, whichever cell either is found in.
TEST_F(WallDimensionsTest, EquallyNearCrossingsFoundInDifferentCellsGoToTheFirstInLayerOrder)
{
    // Short walls spread over the ground keep the cells small; none lies
    // near the ray's diagonal.
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            const float x = 25.0f + static_cast<float>(i) * 50.0f, z = 25.0f + static_cast<float>(j) * 50.0f;
            if (std::fabs(x - z) > 40.0f)
                WallOf(6, {{x, z - 5}, {x, z + 5}});
        }
    }
    Layer* layer = doc->itsCurLayer;
    struct Case {
        const char* name;
        bool longFirst;
        bool skipLong, skipShort;
        bool longWins;
    };
    const Case cases[] = {
        {"the short one first", false, false, false, false},
        {"the long one first", true, false, false, true},
        {"the short one first, skipped", false, false, true, true},
        {"the long one first, skipped", true, true, false, false},
    };
    for (const Case& c : cases) {
        Objex* longWall = nullptr;
        Objex* shortWall = nullptr;
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == c.longFirst)
                longWall = WallOf(6, {{-40, 500}, {1040, 500}});
            else
                shortWall = WallOf(6, {{480, 500}, {520, 500}});
        }
        const Objex* skipped = c.skipLong ? longWall : (c.skipShort ? shortWall : nullptr);
        const Poinz* a = skipped ? skipped->firstPoint : nullptr;
        const Poinz* b = skipped ? skipped->firstPoint->next : nullptr;
        // From the start's side, and from the far side with the other walls
        // visited first.
        for (const auto& [from, to] : {std::pair<FloatPoint, FloatPoint>{{100, 100}, {900, 900}},
                                       std::pair<FloatPoint, FloatPoint>{{900, 900}, {-5000, -5000}}}) {
            const auto walked =
                FindNearestWallCrossing(from.floatH, from.floatV, to.floatH, to.floatV, layer, a, b);
            std::optional<WallCrossing> indexed;
            {
                const ScopedWallSegments segments(layer);
                indexed = FindNearestWallCrossing(from.floatH, from.floatV, to.floatH, to.floatV, layer, a, b);
            }
            for (const auto& found : {walked, indexed}) {
                ASSERT_TRUE(found.has_value()) << c.name;
                EXPECT_EQ(found->wall, c.longWins ? longWall : shortWall) << c.name << " from " << from.floatH;
                EXPECT_EQ(found->x, 500.0f) << c.name;
                EXPECT_EQ(found->z, 500.0f) << c.name;
            }
        }
        DeleteObj(longWall);
        DeleteObj(shortWall);
    }
}

// The outermost walls of a row of vertical walls bound the index, and a
// search's part of the first or last column ends exactly on them: a box that
// only touches the part is still searched.
TEST_F(WallDimensionsTest, AWallOnTheEdgeOfTheIndexIsFound)
{
    std::vector<Objex*> walls;
    for (int i = 0; i < 70; ++i)
        walls.push_back(WallOf(6, {{static_cast<float>(i) * 10.0f, 0}, {static_cast<float>(i) * 10.0f, 100}}));
    Layer* layer = doc->itsCurLayer;
    struct Case {
        FloatPoint from, to;
        const Objex* wall;
    };
    const Case cases[] = {
        {{-50, 37}, {32000, 37}, walls.front()},
        {{740, 37}, {-32000, 37}, walls.back()},
    };
    for (const Case& c : cases) {
        const auto walked = FindNearestWallCrossing(c.from.floatH, c.from.floatV, c.to.floatH, c.to.floatV, layer,
                                                    nullptr, nullptr);
        std::optional<WallCrossing> indexed;
        {
            const ScopedWallSegments segments(layer);
            indexed = FindNearestWallCrossing(c.from.floatH, c.from.floatV, c.to.floatH, c.to.floatV, layer,
                                              nullptr, nullptr);
        }
        for (const auto& found : {walked, indexed}) {
            ASSERT_TRUE(found.has_value()) << c.from.floatH;
            EXPECT_EQ(found->wall, c.wall) << c.from.floatH;
            EXPECT_EQ(found->z, 37.0f) << c.from.floatH;
        }
    }
}

// Only a wall dimension among the children of a wall is measured: a door, or
// a dimension handed with a parent that is not a wall, keeps its record.
TEST_F(WallDimensionsTest, OnlyAWallDimensionOfAWallIsMeasured)
{
    Objex* wall = WallOf(6, {{0, 0}, {200, 0}});
    WallOf(6, {{0, 100}, {200, 100}});
    Objex* door = Attach(wall, 0, kDoorObj, 40, 30, 55);
    Objex* dimension = Attach(wall, 0, kComponentObj, 100, 20, 55, kWallDimensionComponent, true);
    Objex* floor = Make(kFloorObj, {{0, 0}, {200, 0}, {200, 100}}, true);
    UpdateAttachedDim(door, wall);
    UpdateAttachedDim(dimension, floor);
    UpdateAttachedDim(dimension, nullptr);
    UpdateAttachedDimObject(floor);
    EXPECT_FLOAT_EQ(Record(door)->height, 55.0f);
    EXPECT_FLOAT_EQ(Record(dimension)->height, 55.0f);
    UpdateAttachedDimObject(wall);
    EXPECT_FLOAT_EQ(Record(door)->height, 55.0f);
    EXPECT_FLOAT_EQ(Record(dimension)->height, 100.0f);
}

// A layer of some thousand walls lists its dimensions first and measures
// them after, their records asked for ahead: each dimension ends bit for bit
// where measuring it alone, against the walk of the layer, leaves it. Some
// are of one point, which asking ahead for the points must allow for.
TEST_F(WallDimensionsTest, ALargeLayerMeasuresEachDimensionAsMeasuringItAloneDoes)
{
    std::vector<std::pair<Objex*, Objex*>> measured;  // wall, dimension
    for (int i = 0; i < 2100; ++i) {
        const float x = static_cast<float>(i % 100) * 250.0f;
        const float z = static_cast<float>(i / 100) * 70.0f + static_cast<float>(i % 7) * 3.0f;
        Objex* wall = WallOf(6, {{x, z}, {x + 200.0f, z + static_cast<float>(i % 3)}});
        Attach(wall, 0, i % 2 ? kDoorObj : kWindowObj, 50, 30);
        if (i % 5 == 0) {
            Objex* dimension = Attach(wall, 0, kComponentObj, 120, 20, 55, kWallDimensionComponent, true);
            Record(dimension)->flipped = static_cast<uint8_t>(i % 10 == 0);
            for (Poinz* p = dimension->firstPoint; p; p = p->next)
                p->dimensionMethod = static_cast<int16_t>(i % 15 == 0);
            while (i % 35 == 0 && dimension->firstPoint->next) {
                Poinz* gone = dimension->firstPoint->next;
                UnlinkPoint(dimension, gone);
                DisposePoint(gone);
            }
            measured.emplace_back(wall, dimension);
        }
    }
    struct Placed {
        float height;
        std::vector<Vector3> points;
        bool operator==(const Placed&) const = default;
    };
    auto placed = [](Objex* dimension) {
        Placed p{GetAttachmentRecord(dimension)->height, {}};
        for (const Poinz* point = dimension->firstPoint; point; point = point->next)
            p.points.push_back(point->position);
        return p;
    };
    std::vector<Placed> alone;
    for (const auto& [wall, dimension] : measured) {
        UpdateAttachedDim(dimension, wall);
        alone.push_back(placed(dimension));
        Record(dimension)->height = 55.0f;
    }
    UpdateAttachedDimLayer(doc->itsCurLayer);
    int changed = 0;
    for (size_t i = 0; i < measured.size(); ++i) {
        const Placed layer = placed(measured[i].second);
        EXPECT_EQ(std::bit_cast<uint32_t>(layer.height), std::bit_cast<uint32_t>(alone[i].height)) << i;
        ASSERT_EQ(layer.points.size(), alone[i].points.size()) << i;
        for (size_t k = 0; k < layer.points.size(); ++k) {
            EXPECT_EQ(std::bit_cast<uint32_t>(layer.points[k].x), std::bit_cast<uint32_t>(alone[i].points[k].x)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(layer.points[k].z), std::bit_cast<uint32_t>(alone[i].points[k].z)) << i;
        }
        changed += alone[i].height != 55.0f;
    }
    // Most measure to the next row; the last row's flipped ones find nothing.
    EXPECT_GT(changed, 300);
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
