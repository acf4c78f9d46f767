#include "bench/construct_bench_support.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/plane_objects.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"

#include <GL/gl.h>

InchDocument::InchDocument()
{
    model = CreateDocumentModel();
    InstallConstruct3DHooks();
    gCurDocument->itsDocState->worldUnitCode = 1;
    gCurDocument->itsDocState->drawingScale = 36.0f;
    gCurDocument->itsDocState->splineSteps = 10;
}

InchDocument::~InchDocument() { DisposeDocumentModel(model); }

Objex* PathObject(int16_t type, bool closed, const std::vector<PathPoint>& path)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* object = CreateObject(type, closed ? 1 : 0, 1, white, white, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const PathPoint& p : path) {
        Poinz* point = CreatePointAt(p.position.x, p.position.y, p.position.z, object);
        point->inTangent = p.in;
        point->outTangent = p.out;
        AppendPointToObject(point, object);
    }
    object->ringCount = 1;
    AppendObjectToLayer(object, GetLayerFromName("First Floor"));
    return object;
}

std::vector<int> PiecePointCounts(const Objex* owner)
{
    std::vector<int> counts;
    for (const Objex* piece = static_cast<const Objex*>(owner->typeData); piece; piece = piece->next) {
        int n = 0;
        for (const Poinz* p = piece->firstPoint; p; p = p->next)
            ++n;
        counts.push_back(n);
    }
    return counts;
}

Objex* MakeLinkedPieces(const std::vector<int>& counts, int16_t type, Objex* source)
{
    const RGBColor white{65535, 65535, 65535};
    Objex* first = nullptr;
    Objex** link = &first;
    for (int n : counts) {
        Objex* piece = CreateObject(type, 1, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
        for (int i = 0; i < n; ++i)
            AppendPointToObject(
                CreatePoint(0, 0, 0, 0, 0, 0, static_cast<float>(i), -1.0f, 2.0f, 0, 0, 0, 0, 0, 0, piece), piece);
        piece->sourceObject = source;
        *link = piece;
        link = &piece->next;
    }
    return first;
}

std::vector<float> SceneTriangleCorners()
{
    std::vector<float> corners;
    for (const PlaneObject* object = gGLPlaneObjects.first; object; object = object->next) {
        for (const Plane* plane = object->firstPlane; plane; plane = plane->next) {
            for (int32_t i = 1; i + 1 < plane->vertexCount; ++i) {
                for (const PlaneVertex* v : {&plane->vertices[0], &plane->vertices[i], &plane->vertices[i + 1]})
                    corners.insert(corners.end(), {v->x, v->y, v->z});
            }
        }
    }
    return corners;
}

void DrawPlainTriangles(const std::vector<float>& corners)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glColor3ub(200, 200, 200);
    glVertexPointer(3, GL_FLOAT, 0, corners.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 3));
    glFinish();
}
