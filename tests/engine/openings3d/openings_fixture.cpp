#include "tests/engine/openings3d/openings_fixture.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/lines.h"
#include "engine/model/shell_services.h"
#include "engine/openings3d/wall_faces.h"

#include <algorithm>
#include <new>

void OpeningsTest::SetUp()
{
    EngineTest::SetUp();
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    settings = doc->itsDocState;
    settings->drawingScale = 72.0f;
    settings->worldUnitCode = 1;
}

Objex* OpeningsTest::MakeWall(Vector3 from, Vector3 to, float thickness, float floorDepth)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* wall = CreateObject(kWallObj, 0, 1, white, RGBColor{}, thickness, 6, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, doc->itsCurLayer, nullptr);
    wall->param3 = floorDepth;
    AppendPointToObject(CreatePointAt(from.x, from.y, from.z, wall), wall);
    AppendPointToObject(CreatePointAt(to.x, to.y, to.z, wall), wall);
    AppendObjectToLayer(wall, doc->itsCurLayer);
    return wall;
}

Objex* OpeningsTest::MakeOpening(Objex* wall, int16_t type, int16_t style, float distance, float width,
                                 float height, float elevation)
{
    auto* record = new (std::nothrow) AttachmentRecord();
    record->style = style;
    record->startPoint = wall->firstPoint;
    record->endPoint = wall->firstPoint->next;
    record->startDistance = distance;
    record->width = width;
    record->height = height;
    record->elevation = elevation;
    record->trimWidth = 3.0f;
    Objex* opening = CreateObject(type, 0, 1, RGBColor{1000, 2000, 3000}, RGBColor{4000, 5000, 6000}, 1.0f, 6, 0,
                                  FloatRect{}, nullptr, nullptr, nullptr, nullptr, record);
    opening->textureID = 17;
    opening->textureScale1 = ShortPoint{50, 60};
    opening->textureID2 = 23;
    opening->color2 = RGBColor{7, 8, 9};
    opening->textureScale2 = ShortPoint{70, 80};
    const Vector3 a = record->startPoint->position;
    const Vector3 b = record->endPoint->position;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length);
    for (const float at : {distance - width * 0.5f, distance + width * 0.5f}) {
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(angle, at, &dx, &dz);
        AppendPointToObject(CreatePointAt(a.x + dx, a.y, a.z + dz, opening), opening);
    }
    AppendChildToObject(opening, wall);
    return opening;
}

std::vector<Objex*> OpeningsTest::List(Objex* first)
{
    std::vector<Objex*> pieces;
    for (Objex* piece = first; piece; piece = piece->next)
        pieces.push_back(piece);
    return pieces;
}

std::vector<Objex*> OpeningsTest::Pieces(Objex* opening) { return List(Record(opening)->frameList); }

std::vector<Vector3> OpeningsTest::Points(const Objex* piece)
{
    std::vector<Vector3> points;
    for (const Poinz* point = piece->firstPoint; point; point = point->next)
        points.push_back(point->position);
    return points;
}

Range RangeOf(const std::vector<Vector3>& points, float Vector3::*axis)
{
    Range range{30000.0f, -30000.0f};
    for (const Vector3& p : points) {
        range.low = std::min(range.low, p.*axis);
        range.high = std::max(range.high, p.*axis);
    }
    return range;
}

void CarvingTest::SetUp()
{
    OpeningsTest::SetUp();
    InstallConstruct3DHooks();
    InstallOpenings3DHooks();
    gShellServices.IsLiveViewVisible = [] { return true; };
}

void CarvingTest::TearDown()
{
    DeleteAllRendererObjects();
    OpeningsTest::TearDown();
}
