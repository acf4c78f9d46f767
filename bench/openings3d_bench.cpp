// Moving a wall re-fits every opening on it, so rebuilding the pieces of an
// opening must cost little more than making its objects and points at all.
// Baseline: creating, linking and deleting the same number of objects and
// points, measured in the same run.

#include "engine/fileformats/symbol_files.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/attachment_frame.h"

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

namespace {

constexpr int kOpenings = 1000;
constexpr int kOpeningsPerWall = 10;

Objex* Box(float width, float depth, float height)
{
    Objex* box = CreateObject(kClosedPolygonObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                              nullptr, nullptr, nullptr, nullptr);
    box->ringCount = 2;
    for (const float y : {0.0f, -height}) {
        for (const Vector3& p : {Vector3{-width / 2, y, 0}, Vector3{width / 2, y, 0}, Vector3{width / 2, y, depth},
                                 Vector3{-width / 2, y, depth}})
            AppendPointToObject(CreatePoint(0, 1, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, box), box);
    }
    return box;
}

// Tubs and a shower: two pieces each.
void AddSymbols()
{
    for (const int16_t code : {kBathtubComponent, kSpaTubComponent, kShowerComponent}) {
        Objex* entry = CreateObject(code, 0, 0, RGBColor{}, RGBColor{}, 0.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        entry->next = gSymbol3DList;
        if (gSymbol3DList)
            gSymbol3DList->prev = entry;
        gSymbol3DList = entry;
        AppendChildToObject(Box(60, 30, 20), entry);
        AppendChildToObject(Box(50, 20, 16), entry);
    }
}

struct Design {
    Design()
    {
        ResetEngineGlobals();
        model = CreateDocumentModel();
        model->itsDocState->drawingScale = 72.0f;
        model->itsDocState->worldUnitCode = 1;
        AddSymbols();
        Layer* layer = model->itsCurLayer;
        Objex* wall = nullptr;
        for (int i = 0; i < kOpenings; ++i) {
            const int slot = i % kOpeningsPerWall;
            if (slot == 0) {
                const float z = static_cast<float>(i / kOpeningsPerWall) * 200.0f;
                wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, layer, nullptr);
                AppendPointToObject(CreatePointAt(0, 0, z, wall), wall);
                AppendPointToObject(CreatePointAt(100.0f * kOpeningsPerWall, 0, z + 50.0f, wall), wall);
                AppendObjectToLayer(wall, layer);
            }
            openings.push_back(MakeOpening(wall, i, 100.0f * static_cast<float>(slot) + 50.0f));
        }
    }
    ~Design()
    {
        DisposeDocumentModel(model);
        ResetEngineGlobals();
    }

    // Doors 500 to 511 (every leaf and arch), windows 600 to 625 (with
    // divisions, which the rectangular one uses), accessories and components
    // 95 to 97, in turn.
    static Objex* MakeOpening(Objex* wall, int i, float distance)
    {
        auto* record = new (std::nothrow) AttachmentRecord();
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        record->startDistance = distance;
        record->width = 36.0f;
        record->height = 60.0f;
        record->trimWidth = 3.0f;
        int16_t type = kDoorObj;
        int32_t subtype = 0;
        switch (i % 4) {
        case 0: record->style = static_cast<int16_t>(kDoorwayStyle + (i / 4) % 12); break;
        case 1:
            type = kWindowObj;
            // Every window style but the custom one: rectangular and shaped.
            record->style = static_cast<int16_t>(kRectangularWindowStyle + (i / 4) % 26);
            record->verticalDividers = 2;
            record->horizontalDividers = 1;
            break;
        case 2: type = kAccessoryObj; break;
        default:
            type = kComponentObj;
            subtype = kBathtubComponent + (i / 4) % 3;
            break;
        }
        Objex* opening = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                      nullptr, nullptr, record);
        opening->subtype = subtype;
        const Poinz* a = wall->firstPoint;
        const Poinz* b = a->next;
        const float length = 100.0f * kOpeningsPerWall;
        for (const float at : {distance - 18.0f, distance + 18.0f}) {
            const float t = at / length;
            AppendPointToObject(CreatePointAt(a->position.x + (b->position.x - a->position.x) * t, 0,
                                              a->position.z + (b->position.z - a->position.z) * t, opening),
                                opening);
        }
        AppendChildToObject(opening, wall);
        return opening;
    }

    // Objects and points the last rebuild of every opening made.
    void Count(int* objects, int* points) const
    {
        *objects = *points = 0;
        for (Objex* opening : openings) {
            const auto* record = static_cast<const AttachmentRecord*>(opening->typeData);
            for (Objex* piece = opening->type == kComponentObj ? opening->firstCompanion : record->frameList; piece;
                 piece = piece->next) {
                ++*objects;
                *points += piece->pointCount;
            }
        }
    }

    DocumentModel* model = nullptr;
    std::vector<Objex*> openings;
};

void BM_BuildAttachmentFrame(benchmark::State& state)
{
    Design design;
    for (auto _ : state) {
        for (Objex* opening : design.openings)
            BuildAttachmentFrame(opening);
    }
    int objects = 0, points = 0;
    design.Count(&objects, &points);
    state.counters["pieces"] = objects;
    state.counters["points"] = points;
    state.SetItemsProcessed(state.iterations() * kOpenings);
}
BENCHMARK(BM_BuildAttachmentFrame)->Unit(benchmark::kMillisecond);

// The same objects and points, made with CreateObject and CreatePoint, linked
// into lists and deleted again, as a rebuild replaces the old pieces.
void BM_BuildAttachmentFrameBaseline(benchmark::State& state)
{
    Design design;
    for (Objex* opening : design.openings)
        BuildAttachmentFrame(opening);
    int objects = 0, points = 0;
    design.Count(&objects, &points);
    // As many points in all, spread evenly over the objects.
    const int pointsPerObject = points / objects;
    const int objectsWithOneMore = points % objects;
    std::vector<Objex*> made(static_cast<size_t>(objects), nullptr);
    for (auto _ : state) {
        Objex* previous = nullptr;
        for (int i = 0; i < objects; ++i) {
            Objex* object = CreateObject(kOpeningPiece900Obj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{},
                                         nullptr, nullptr, nullptr, nullptr, nullptr);
            const int count = pointsPerObject + (i < objectsWithOneMore ? 1 : 0);
            for (int k = 0; k < count; ++k) {
                AppendPointToObject(CreatePoint(1, 1, 0, 0, 0, 0, static_cast<float>(k), 0, 0, 0, 0, 0, 0, 0, 0, object),
                                    object);
            }
            object->prev = previous;
            if (previous)
                previous->next = object;
            previous = object;
            made[static_cast<size_t>(i)] = object;
        }
        for (Objex* object : made) {
            object->prev = object->next = nullptr;
            DeleteObj(object);
        }
    }
    state.counters["pieces"] = objects;
    state.counters["points"] = points;
    state.SetItemsProcessed(state.iterations() * kOpenings);
}
BENCHMARK(BM_BuildAttachmentFrameBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
