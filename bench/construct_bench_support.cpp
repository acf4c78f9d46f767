#include "bench/construct_bench_support.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"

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
