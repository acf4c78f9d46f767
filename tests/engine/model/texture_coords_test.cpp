/*
 * Checks how a face gets its texture coordinates: SetTextureFaceUV measures an object, picks a
 * projection plane, stores the extents, and writes u and v into each point. Most tests build a
 * small shape, call it once and compare with coordinates worked out by hand. Objects with a
 * source, such as roof faces and wall caps, take part of their measuring from it, so it must be
 * set before the call. One test also runs the quick and the plain measuring side by side and
 * demands identical bits. The current document has to exist, as the last test shows by removing
 * it.
 */
#include "engine/model/lines.h"
#include "engine/model/texture_coords.h"
#include "tests/engine/model/geometry_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

class TextureCoordsTest : public GeometryTest {
protected:
    // Walks the points and the expected pairs together. A missing point ends the helper, since the
    // next line would dereference null; points beyond the list are not checked.
    static void ExpectUV(const Objex* object, std::initializer_list<std::pair<float, float>> uv)
    {
        const Poinz* p = object->firstPoint;
        for (const auto& [u, v] : uv) {
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->textureU, u, 1e-5);
            EXPECT_NEAR(p->textureV, v, 1e-5);
            p = p->next;
        }
    }
};

TEST_F(TextureCoordsTest, PlaneFollowsTheExtent)
{
    const struct {
        const char* what;
        std::vector<Vector3> points;
        // The plane is the one that keeps the two wide directions: 1 maps x and y, 2 maps x and z,
        // and 3 maps z and y. The cube is equally wide in all three and gets 1, and a height of
        // 0.004 still counts as flat.
        int16_t plane;
    } cases[] = {
        {"flat floor", {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {0, 0, 10}}, 2},
        {"wall cap in a plane of constant z", {{0, 0, 5}, {20, 0, 5}, {20, -8, 5}, {0, -8, 5}}, 1},
        {"cube", {{0, 0, 0}, {10, 0, 0}, {10, -10, 10}, {0, -10, 10}}, 1},
        {"side wall in a plane of constant x", {{5, 0, 0}, {5, 0, 20}, {5, -8, 20}, {5, -8, 0}}, 3},
        {"nearly flat", {{0, 0, 0}, {20, 0.004f, 0}, {20, 0, 10}}, 2},
    };
    for (const auto& c : cases) {
        Objex* object = Shape(kSolidObj, {});
        for (const Vector3& v : c.points)
            AppendPointToObject(NewPoint({v}), object);
        SetTextureFaceUV(object);
        EXPECT_EQ(object->uvPlane, c.plane) << c.what;
        EXPECT_EQ(object->uvFrame.floatLeft, object->uvBounds.floatLeft);
    }
}

TEST_F(TextureCoordsTest, FloorCoordinatesComeFromXAndZ)
{
    Objex* floor = Shape(kFloorObj, {{{0, 0, 0}}, {{20, 0, 0}}, {{20, 0, 10}}, {{5, 0, 10}}}, true);
    SetTextureFaceUV(floor);
    EXPECT_EQ(floor->uvPlane, 2);
    EXPECT_EQ(floor->uvBounds.floatRight, 20);
    EXPECT_EQ(floor->uvBounds.floatBottom, 10);
    // The last point is at x = 5 of 20 and z = 10 of 10, hence (0.25, 1).
    ExpectUV(floor, {{0, 0}, {1, 0}, {1, 1}, {0.25f, 1}});
}

TEST_F(TextureCoordsTest, OnePointMapsToTheOrigin)
{
    Objex* dot = Shape(kSolidObj, {{{7, -3, 9}}});
    SetTextureFaceUV(dot);
    // A single point has no extent, so a plain division would be 0 / 0. The result has to be 0 and
    // not NaN.
    ExpectUV(dot, {{0, 0}});
}

TEST_F(TextureCoordsTest, LaterRingsAreClampedToTheFirstRingsExtent)
{
    // Four points in two rings make two per ring. The first spans x from 0 to 10 only, so x = -5
    // and 15 are clamped to u = 0 and 1, and z = 20 and -20 to v = 1 and 0.
    Objex* extruded = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{-5, -4, 20}}, {{15, -4, -20}}}, false, 2);
    SetTextureFaceUV(extruded);
    ASSERT_EQ(extruded->uvPlane, 2);  // first ring: ey = 0
    ExpectUV(extruded, {{0, 0}, {1, 0}, {0, 1}, {1, 0}});
}

TEST_F(TextureCoordsTest, StairStepIsMeasuredAlongItsEdgeAndLeftExactlyWhereItWas)
{
    // A 10 x 4 step whose first edge runs at 30 degrees in the plan, turned
    // about the origin for measuring. Its points come back unchanged to the
    // last bit: turning back would move them by rounding on every opening.
    settings->origin3D = {3, 0, -2};
    const float a = 30.0f * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    // The sides (10c, -10s) and (4s, 4c) are at right angles and 10 and 4 long. Measured without
    // turning, the step would span about 10.66 by 8.46.
    Objex* step = Shape(43, {{{0, 0, 0}}, {{10 * c, 0, -10 * s}}, {{10 * c + 4 * s, 0, -10 * s + 4 * c}},
                             {{4 * s, 0, 4 * c}}});
    std::vector<Vector3> before;
    for (const Poinz* p = step->firstPoint; p; p = p->next)
        before.push_back(p->position);
    SetTextureFaceUV(step);
    EXPECT_EQ(step->uvPlane, 2);
    EXPECT_NEAR(step->uvBounds.floatRight - step->uvBounds.floatLeft, 10.0f, 1e-3);
    EXPECT_NEAR(step->uvBounds.floatBottom - step->uvBounds.floatTop, 4.0f, 1e-3);
    ExpectUV(step, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    size_t i = 0;
    for (const Poinz* p = step->firstPoint; p; p = p->next, ++i) {
        // Compared with EXPECT_EQ and no tolerance, because even a rounding error in a position
        // counts as a failure here.
        EXPECT_EQ(p->position.x, before[i].x);
        EXPECT_EQ(p->position.y, before[i].y);
        EXPECT_EQ(p->position.z, before[i].z);
    }
}

TEST_F(TextureCoordsTest, RoofFaceUsesItsLowEdgeAndItsRoofsPitch)
{
    Objex* roof = Shape(kRoofObj, {});
    roof->penWidth = 6;  // below 12: the face is mapped in the plan
    Objex* face = Shape(kRoofFace32Obj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, -5, 8}}, {{0, -5, 8}}});
    face->sourceObject = roof;
    SetTextureFaceUV(face);
    EXPECT_EQ(face->uvPlane, 2);
    ExpectUV(face, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    roof->penWidth = 12;
    // Only the roof has changed, so the pitch has to be read through sourceObject again on each
    // call. From 12 on, the same face is mapped upright in plane 1.
    SetTextureFaceUV(face);
    EXPECT_EQ(face->uvPlane, 1);
}

TEST_F(TextureCoordsTest, WallCapIsMeasuredByItsSource)
{
    Objex* wall = Shape(kWallObj, {{{0, 0, 0}}, {{100, 0, 0}}});
    Objex* cap = Shape(kWallCapObj, {{{50, 0, 0}}, {{100, 0, 0}}});
    cap->subtype = 190;
    cap->sourceObject = wall;
    SetTextureFaceUV(cap);
    // The cap starts halfway along its 100 long wall, so u runs from 0.5 to 1. Measured by its own
    // extent, it would start at 0.
    ExpectUV(cap, {{0.5f, 0}, {1, 0}});
    cap->sourceObject = nullptr;
    // A value that no plane has, so any write to the field would show.
    cap->uvPlane = 9;
    SetTextureFaceUV(cap);  // no source: nothing changes
    EXPECT_EQ(cap->uvPlane, 9);
}

// The extent's quick steps give what the plain ones give, bit for bit, for
// every kind that is measured: NaNs first or later, zeros of both signs,
// infinities, later rings, and random mixes of them.
TEST_F(TextureCoordsTest, QuickExtentsGiveThePlainOnesBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::vector<Vector3>> rings = {
        {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {0, 0, 10}},
        {{-0.0f, 0, -0.0f}, {0, -0.0f, 0}, {-0.0f, 0, 0}, {0, 0, -0.0f}},
        {{nan, 0, 0}, {20, 0, 0}, {-5, 3, 10}},
        {{0, nan, 0}, {20, -1, 0}, {-5, 3, 10}},
        {{0, 0, nan}, {nan, -1, 0}, {-5, 3, 10}},
        {{1, 2, 3}, {nan, nan, nan}, {-5, 3, 10}, {nan, 0, 9}},
        {{inf, 0, -inf}, {20, 0, 0}, {-inf, 0, inf}},
        {{5, -8, 0}, {5, -8, 20}, {5, 0, 20}, {5, 0, 0}},
        {{7, -3, 9}},
    };
    std::mt19937 random(75);
    const float pool[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.004f, nan, inf, -inf, 1e30f, -7.5f};
    for (int i = 0; i < 200; ++i) {
        // Rings have 2 to 7 points. About a third of the values come from the pool of special
        // ones, and the rest are eighths between -125 and 125, which a float holds exactly.
        std::vector<Vector3> ring(2 + random() % 6);
        for (Vector3& v : ring) {
            float* values[] = {&v.x, &v.y, &v.z};
            for (float* value : values)
                *value = random() % 3 == 0 ? pool[random() % std::size(pool)]
                                           : static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 8.0f;
        }
        rings.push_back(ring);
    }
    // Compares the stored words, because NaN is unequal to itself and 0.0 equals -0.0.
    const auto bits = [](float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    const int16_t kinds[] = {kSolidObj, kFloorObj, kRoofFace35Obj, kRoofFace32Obj, kWallCapObj};
    int quick = 0;
    for (const std::vector<Vector3>& ring : rings) {
        for (const int16_t kind : kinds) {
            for (const int16_t count : {1, 2}) {
                Objex* made[2] = {};
                // Two equal objects are needed, as each call writes its results into the object it
                // measures.
                for (Objex*& object : made) {
                    object = Shape(kind, {}, true, count);
                    // Each later ring repeats the first with y shifted by 1, so it differs from
                    // the ring that sets the extent.
                    for (int16_t r = 0; r < count; ++r)
                        for (const Vector3& v : ring)
                            AppendPointToObject(NewPoint({{v.x, v.y + r, v.z}}), object);
                    if (kind == kWallCapObj) {
                        object->subtype = 190;
                        // A wall cap without a source is left unmeasured, so it serves as its own
                        // source here.
                        object->sourceObject = object;
                    }
                }
                SetTextureFaceUV(made[0]);
                {
                    // Lives only for the second call, so the next pair starts with the quick steps
                    // again.
                    ScopedPlainFaceExtents plain;
                    SetTextureFaceUV(made[1]);
                }
                // Counts the runs whose first point is free of NaN. The check after the loops
                // makes sure that such runs are not rare among the 209 x 5 x 2 = 2090.
                quick += std::isnan(ring[0].x) || std::isnan(ring[0].y) || std::isnan(ring[0].z) ? 0 : 1;
                EXPECT_EQ(made[0]->uvPlane, made[1]->uvPlane);
                EXPECT_EQ(std::memcmp(&made[0]->uvBounds, &made[1]->uvBounds, sizeof(FloatRect)), 0);
                EXPECT_EQ(std::memcmp(&made[0]->uvFrame, &made[1]->uvFrame, sizeof(FloatRect)), 0);
                for (const Poinz *p = made[0]->firstPoint, *q = made[1]->firstPoint; p && q; p = p->next, q = q->next) {
                    EXPECT_EQ(bits(p->textureU), bits(q->textureU));
                    EXPECT_EQ(bits(p->textureV), bits(q->textureV));
                    EXPECT_EQ(std::memcmp(&p->position, &q->position, sizeof(Vector3)), 0);
                }
            }
        }
    }
    EXPECT_GT(quick, 1000);
}

TEST_F(TextureCoordsTest, NothingWithoutDocumentOrRings)
{
    Objex* object = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    object->uvPlane = 9;
    object->ringCount = 0;
    SetTextureFaceUV(object);
    EXPECT_EQ(object->uvPlane, 9);
    // Restored so that the missing document is the only reason left for the second call to do
    // nothing.
    object->ringCount = 1;
    gCurDocument = nullptr;
    SetTextureFaceUV(object);
    EXPECT_EQ(object->uvPlane, 9);
}

}  // namespace
