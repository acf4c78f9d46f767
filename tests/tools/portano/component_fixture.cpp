/*
 * Builds a preview wall with one custom-style window on a layer held apart from the document, and
 * draws outlines tagged with a kind on the current floor for tests to work on. Both Draw overloads
 * end in the vector one, and DrawRect goes through them too. The base set-up runs first and the
 * base tear-down last, with the preview layer disposed in between.
 */
#include "tests/tools/portano/component_fixture.h"

#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_outlines.h"

void ComponentTest::SetUp()
{
    CarvingTest::SetUp();
    previewLayer = CreateLayer("Preview Wall", 1, 1, nullptr);
    wall = MakeWall({-60, 0, 0}, {60, 0, 0}, 6.0f, 0.0f);
    UnlinkObject(wall);
    AppendObjectToLayer(wall, previewLayer);
    window = MakeOpening(wall, kWindowObj, kCustomWindowStyle, 60.0f, 30.0f, 40.0f);
    Record(window)->trimWidth = 3.5f;
    gPreviewWallObject = wall;
}

void ComponentTest::TearDown()
{
    RestoreComponentToolSlots();
    // Cleared before the preview layer is disposed, so the global is not left pointing at its
    // wall.
    gPreviewWallObject = nullptr;
    DisposeLayer(previewLayer);
    CarvingTest::TearDown();
}

Objex* ComponentTest::Draw(std::initializer_list<Vector3> points, bool closed, int32_t kind, float penWidth,
                           float thickness)
{
    return Draw(std::vector<Vector3>(points), closed, kind, penWidth, thickness);
}

Objex* ComponentTest::Draw(const std::vector<Vector3>& points, bool closed, int32_t kind, float penWidth,
                           float thickness)
{
    Objex* shape = CreateObject(kDetailShapeObj, closed ? 1 : 0, 1, RGBColor{}, RGBColor{}, penWidth, 0, 0,
                                FloatRect{}, nullptr, nullptr, nullptr, doc->itsCurLayer, nullptr);
    // Subtype 3 does not imply a closed outline everywhere: joining gives it to an open chain as
    // well.
    shape->subtype = closed ? 3 : 6;
    shape->ringCount = 1;
    shape->param4 = static_cast<float>(kind);
    shape->param5 = thickness;
    for (const Vector3& p : points)
        AppendPointToObject(CreatePointAt(p.x, p.y, p.z, shape), shape);
    AppendObjectToLayer(shape, doc->itsCurLayer);
    UpdateObjectBounds(shape);
    return shape;
}

Objex* ComponentTest::DrawRect(float x0, float z0, float x1, float z1, int32_t kind, float thickness)
{
    return Draw({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, true, kind, 3.0f, thickness);
}
