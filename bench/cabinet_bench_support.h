#pragma once
// The island the cabinet benches resize: 100 door columns with drawers and
// shaker trim, about 2,000 pieces, built in a current document of its own.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/tracking/install_hooks.h"
#include "tools/kistra/cabinet_model.h"

#include <functional>

inline CabinetState BenchIslandRecord()
{
    CabinetState record{};
    record.kind = kIslandUnit;
    record.length = 400, record.height = 35, record.depth = 24;
    record.toeKickHeight = 4, record.toeKickDepth = 2;
    record.railHeight = 1, record.stileWidth = 0.5f;
    record.counterThickness = 1, record.counterOverhang = 1;
    record.doorCount = 100, record.doorHeight = 22;
    record.drawersOn = 1;
    record.trimStyle = kShakerTrim;
    return record;
}

// A fresh current document in inches holding the island, its record the
// current cabinet. `prepare`, when given, sets the document up before the
// cabinet is built.
struct BenchIslandDocument {
    explicit BenchIslandDocument(const std::function<void(DocumentModel*)>& prepare = {})
    {
        model = CreateDocumentModel();
        InstallTrackingHooks();
        model->itsDocState->unitSystem = 3;
        if (prepare)
            prepare(model);
        record = BenchIslandRecord();
        gCurCabinetState = &record;
        CreateCabinet();
    }
    ~BenchIslandDocument()
    {
        Clear();
        gCurCabinetState = nullptr;
        DisposeDocumentModel(model);
    }
    BenchIslandDocument(const BenchIslandDocument&) = delete;
    BenchIslandDocument& operator=(const BenchIslandDocument&) = delete;

    void Clear() const
    {
        while (model->itsCurLayer->firstObject)
            DeleteObj(model->itsCurLayer->firstObject);
    }
    int Pieces() const
    {
        int pieces = 0;
        for (const Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
            ++pieces;
        return pieces;
    }

    DocumentModel* model;
    CabinetState record{};
};
