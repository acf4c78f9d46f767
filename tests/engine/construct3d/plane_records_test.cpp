#include "engine/construct3d/plane_records.h"

#include "tests/engine/construct3d/scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

TEST(PlaneRecords, NewPlaneObjectStartsOpaqueAtFullScale)
{
    PlaneObject* object = CreatePlaneObject();
    ASSERT_NE(object, nullptr);
    for (const PlaneMaterial* material : {&object->surfaceMaterial, &object->faceMaterial}) {
        EXPECT_EQ(material->textureScale.x, 100);
        EXPECT_EQ(material->textureScale.y, 100);
        EXPECT_EQ(material->textureRepeatU, 1.0f);
        EXPECT_EQ(material->textureRepeatV, 1.0f);
        EXPECT_EQ(material->textureID, 0);
        EXPECT_EQ(material->colorSource, nullptr);
    }
    EXPECT_EQ(object->billboardHalfWidth, 1.0f);
    EXPECT_EQ(object->billboardHeight, 1.0f);
    EXPECT_EQ(object->alpha, 255);
    EXPECT_EQ(object->sidedness, 0);
    EXPECT_EQ(object->firstPlane, nullptr);
    EXPECT_EQ(object->prev, nullptr);
    EXPECT_EQ(object->next, nullptr);
    DeletePlaneObject(object);
}

TEST(PlaneRecords, NormalIsScaledBelowOne)
{
    struct Case {
        Vector3 in, out;
    };
    for (const Case& c : {Case{{0, 1, 0}, {0, 0.99f, 0}}, Case{{0.3f, 0.4f, 0.5f}, {0.3f, 0.4f, 0.5f}},
                          Case{{2, 0, 0}, {0.99f, 0, 0}}, Case{{-4, 2, 1}, {-0.99f, 0.495f, 0.2475f}}}) {
        Plane* plane = CreatePlane(MakeVertices(InPlan({{0, 0}, {1, 0}, {1, 1}})), 3, c.in.x, c.in.y, c.in.z);
        ASSERT_NE(plane, nullptr);
        EXPECT_FLOAT_EQ(plane->normal.x, c.out.x);
        EXPECT_FLOAT_EQ(plane->normal.y, c.out.y);
        EXPECT_FLOAT_EQ(plane->normal.z, c.out.z);
        EXPECT_EQ(plane->vertexCount, 3);
        DeletePlane(plane);
    }
    EXPECT_EQ(CreatePlane(nullptr, 3, 0, 1, 0), nullptr);
}

TEST(PlaneRecords, NormalScalingLetsANaNGiveWayAsFmaxDoes)
{
    const float nan = std::nanf("");
    for (const Vector3& in : {Vector3{nan, 2, 0}, Vector3{3, nan, -1}, Vector3{0.5f, -4, nan}, Vector3{nan, nan, 5},
                              Vector3{nan, 0.5f, nan}, Vector3{nan, nan, nan}, Vector3{0, -0.0f, 1}}) {
        const float largest = std::fmax(std::fabs(in.x), std::fmax(std::fabs(in.y), std::fabs(in.z)));
        const float scale = largest >= 1.0f ? 0.99f / largest : 1.0f;
        Vector3 out = in;
        ScalePlaneNormal(out.x, out.y, out.z);
        for (const auto& [got, from] : {std::pair{out.x, in.x}, std::pair{out.y, in.y}, std::pair{out.z, in.z}}) {
            const float expected = from * scale;
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(got)) << from;
            else
                EXPECT_EQ(got, expected) << from;
        }
    }
}

TEST(PlaneRecords, PolygonsAreAppendedInOrder)
{
    PlaneObject* object = CreatePlaneObject();
    for (int i = 1; i <= 3; ++i)
        AppendPlane(MakeVertices(InPlan({{0, 0}, {float(i), 0}, {0, 1}})), 3, 0, 1, 0, object);
    AppendPlane(nullptr, 3, 0, 1, 0, object);
    ASSERT_EQ(CountPolygons(object), 3);
    const Plane* p = object->firstPlane;
    EXPECT_EQ(p->prev, nullptr);
    for (int i = 1; i <= 3; ++i, p = p->next) {
        EXPECT_EQ(p->vertices[1].x, float(i));
        if (p->next) {
            EXPECT_EQ(p->next->prev, p);
        }
    }
    DeletePlaneObject(object);
}

// The array handed over belongs to AppendPlane even when it makes no polygon
// (the sanitizer run reports a leak otherwise).
TEST(PlaneRecords, ArrayWithoutPolygonIsFreed)
{
    AppendPlane(MakeVertices(InPlan({{0, 0}, {1, 0}, {0, 1}})), 3, 0, 1, 0, nullptr);
}

// A polygon takes the array handed to it into its own block, the record in
// front of the corners, whatever the array's size and spare room; the corners
// are those handed over, and they go with the polygon (the sanitizer run
// reports a bad free or a leak otherwise). An array of no vertices stays
// apart.
TEST(PlaneRecords, APolygonTakesItsCornersIntoItsBlock)
{
    struct Case {
        int32_t count;
        int32_t spare;  // vertices of room past the count, as a grown array has
    };
    for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 4}, Case{7, 1}, Case{200, 0}, Case{64, 192}}) {
        std::vector<PlaneVertex> expected;
        for (int32_t i = 0; i < c.count; ++i)
            expected.push_back({float(i), float(2 * i), float(-i), int16_t(i % 3), 0.5f * float(i), 1.0f});
        auto* array = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * size_t(c.count + c.spare)));
        std::memcpy(array, expected.data(), sizeof(PlaneVertex) * expected.size());
        for (int32_t i = c.count; i < c.count + c.spare; ++i)
            array[i] = {-7.0f, -7.0f, -7.0f, 9, -7.0f, -7.0f};
        Plane* plane = CreatePlane(array, c.count, 0.0f, 3.0f, 0.0f);
        ASSERT_NE(plane, nullptr) << c.count;
        EXPECT_EQ(plane->vertexCount, c.count);
        EXPECT_EQ(plane->verticesInBlock, 1);
        EXPECT_EQ(reinterpret_cast<const char*>(plane->vertices), reinterpret_cast<const char*>(plane + 1));
        EXPECT_FLOAT_EQ(plane->normal.y, 0.99f);
        EXPECT_EQ(plane->prev, nullptr);
        EXPECT_EQ(plane->next, nullptr);
        for (int32_t i = 0; i < c.count; ++i) {
            const PlaneVertex& got = plane->vertices[i];
            const PlaneVertex& want = expected[size_t(i)];
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.hiddenEdge == want.hiddenEdge &&
                        got.u == want.u && got.v == want.v)
                << c.count << " corner " << i;
        }
        DeletePlane(plane);
    }
    PlaneVertex* none = MakeVertices(InPlan({{0, 0}}));
    Plane* empty = CreatePlane(none, 0, 0.0f, 1.0f, 0.0f);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->vertices, none);
    EXPECT_EQ(empty->verticesInBlock, 0);
    DeletePlane(empty);
}

// A copy keeps its vertices in its own block and frees them with itself (the
// sanitizer run reports a bad free or a leak otherwise).
TEST(PlaneRecords, ACopyHoldsItsOwnVertices)
{
    const std::vector<VertexSpec> specs = InPlan({{0, 0}, {1, 0}, {0, 1}});
    PlaneVertex* source = MakeVertices(specs);
    Plane* copy = CreatePlaneCopy(source, 3, 0, 2, 0);
    std::free(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->vertexCount, 3);
    EXPECT_EQ(copy->vertices[1].x, 1.0f);
    EXPECT_FLOAT_EQ(copy->normal.y, 0.99f);
    DeletePlane(copy);
    EXPECT_EQ(CreatePlaneCopy(nullptr, 3, 0, 1, 0), nullptr);
}

// Everything hung under a plane object goes with it, however deep (the
// sanitizer run reports a leak otherwise).
TEST(PlaneRecords, DeletingAPlaneObjectFreesEverythingUnderIt)
{
    auto surface = [] {
        PlaneObject* object = CreatePlaneObject();
        AppendPlane(MakeVertices(InPlan({{0, 0}, {1, 0}, {0, 1}})), 3, 0, 1, 0, object);
        return object;
    };
    PlaneObject* face = surface();
    PlaneObject* trim = surface();
    PlaneObject* hole = surface();
    LinkPlaneObject(face->attachmentPlanes, trim);
    LinkPlaneObject(face->attachmentPlanes, surface());
    LinkPlaneObject(face->childPlanes, hole);
    LinkPlaneObject(trim->childPlanes, surface());
    LinkPlaneObject(trim->attachmentPlanes, surface());
    LinkPlaneObject(hole->attachmentPlanes, surface());
    ASSERT_EQ(face->attachmentPlanes->next->prev, trim);
    EXPECT_EQ(DeletePlaneObject(face), nullptr);
}

TEST(PlaneRecords, ListKeepsItsEndsThroughUnlinking)
{
    PlaneObjectList list;
    PlaneObject* a = CreatePlaneObject();
    PlaneObject* b = CreatePlaneObject();
    PlaneObject* c = CreatePlaneObject();
    for (PlaneObject* p : {a, b, c})
        LinkPlaneObject(list, p);
    UnlinkPlaneObject(list, c);
    EXPECT_EQ(list.last, b);
    EXPECT_EQ(b->next, nullptr);
    UnlinkPlaneObject(list, a);
    EXPECT_EQ(list.first, b);
    EXPECT_EQ(b->prev, nullptr);
    LinkPlaneObject(list, a);
    EXPECT_EQ(list.last, a);
    EXPECT_EQ(a->prev, b);
    UnlinkPlaneObject(list, b);
    UnlinkPlaneObject(list, a);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    for (PlaneObject* p : {a, b, c})
        DeletePlaneObject(p);
}

}  // namespace
