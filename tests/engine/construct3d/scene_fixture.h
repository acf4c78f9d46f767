#pragma once
// Plane objects built in code for the 3D scene tests: polygons from point
// lists, objects of a given type on no layer, a current document.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>
#include <utility>
#include <vector>

struct VertexSpec {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int16_t hiddenEdge = 0;
};

// A malloc'd vertex array, as the builders make them.
inline PlaneVertex* MakeVertices(const std::vector<VertexSpec>& specs)
{
    auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * specs.size()));
    for (size_t i = 0; i < specs.size(); ++i)
        vertices[i] = {specs[i].x, specs[i].y, specs[i].z, specs[i].hiddenEdge, specs[i].x, specs[i].z};
    return vertices;
}

// Plan points (x, z) at height 0, all edges on the outline.
inline std::vector<VertexSpec> InPlan(const std::vector<std::pair<float, float>>& points)
{
    std::vector<VertexSpec> specs;
    for (auto [x, z] : points)
        specs.push_back({x, 0.0f, z, 0});
    return specs;
}

inline int CountPolygons(const PlaneObject* object)
{
    int count = 0;
    for (const Plane* p = object->firstPlane; p; p = p->next)
        ++count;
    return count;
}

inline std::vector<PlaneObject*> SceneOrder()
{
    std::vector<PlaneObject*> order;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        order.push_back(p);
    return order;
}

class SceneTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InstallConstruct3DHooks();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
    }

    void TearDown() override
    {
        DeleteAllRendererObjects();
        for (Objex* object : owned_)
            DeleteObj(object);
        owned_.clear();
        EngineTest::TearDown();
    }

    // An object on no layer, freed after the test.
    Objex* Object(int16_t type, int16_t fillPattern = 0)
    {
        const RGBColor black;
        const FloatRect noBounds;
        Objex* object = CreateObject(type, 1, 1, black, black, 1.0f, 0, fillPattern, noBounds, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
        owned_.push_back(object);
        return object;
    }

    // A plane object holding one polygon of the given vertices, normal up.
    static PlaneObject* Surface(const std::vector<VertexSpec>& vertices, int16_t planeKind = 0)
    {
        PlaneObject* object = CreatePlaneObject();
        object->planeKind = planeKind;
        AppendPlane(MakeVertices(vertices), static_cast<int32_t>(vertices.size()), 0.0f, 1.0f, 0.0f, object);
        return object;
    }

    static std::vector<VertexSpec> Pentagon()
    {
        return InPlan({{0, 0}, {100, 0}, {130, 80}, {50, 140}, {-30, 80}});
    }

    DocumentModel* doc = nullptr;

private:
    std::vector<Objex*> owned_;
};
