// Reads a saved plan file with the suite's own reader and prints what the
// first-house check asserts on, one fact a line, lengths in metres:
//   walls <count>
//   segment <length> <height>     one line per wall segment, closing ones too
//   doors <count> / windows <count> / window_width <width>  (one line per window)
//   floors / roofs / dimensions / texts <count>
// Answers 1 when the file cannot be read.
// Usage: design_summary plan.pro

#include "engine/fileformats/document_file.h"
#include "engine/model/attachments.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Heights are world units; point coordinates and opening sizes plan units.
float Metres(float world) { return ConvertInchesToMeters(GetInchesFromWorld(world, CurrentDocState())); }
float MetresFromPlan(float plan) { return Metres(ConvertScreenToWorld(plan, CurrentDocState(), false)); }

std::map<int, int> sCounts;

void PrintWall(const Objex* wall)
{
    for (const Poinz* a = wall->firstPoint; a; a = a->next) {
        const Poinz* b = a->next ? a->next : (wall->closed ? wall->firstPoint : nullptr);
        if (!b || b == a)
            break;
        const float dx = b->position.x - a->position.x;
        const float dz = b->position.z - a->position.z;
        std::printf("segment %.3f %.3f\n", MetresFromPlan(std::sqrt(dx * dx + dz * dz)), Metres(a->startHeight));
    }
}

void Walk(const Objex* object)
{
    for (; object; object = object->next) {
        ++sCounts[object->type];
        if (object->type == kWallObj)
            PrintWall(object);
        if (object->type == kWindowObj)
            if (const AttachmentRecord* record = GetAttachmentRecord(const_cast<Objex*>(object)))
                std::printf("window_width %.3f\n", MetresFromPlan(record->width));
        Walk(object->firstChild);
    }
}

int Count(std::initializer_list<int> types)
{
    int n = 0;
    for (int type : types)
        n += sCounts[type];
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_summary plan.pro\n");
        return 2;
    }
    if (!CreateDocumentModel() || !KeyFileRead(argv[1])) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        Walk(layer->firstObject);
    std::printf("walls %d\n", Count({kWallObj}));
    std::printf("doors %d\n", Count({kDoorObj}));
    std::printf("windows %d\n", Count({kWindowObj}));
    std::printf("floors %d\n", Count({kFloorObj}));
    std::printf("roofs %d\n", Count({kRoofObj, kRoofPanelObj}));
    std::printf("dimensions %d\n", Count({kLabelledDimensionObj, kDimensionObj, kLengthDimensionObj,
                                          kOffsetDimensionXObj, kOffsetDimensionZObj, kPerimeterDimensionObj}));
    std::printf("texts %d\n", Count({kStandardTextObj, kDynamicTextObj}));
    return 0;
}
