#include "engine/model/document.h"

#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"

#include <algorithm>
#include <new>
#include <random>
#include <utility>
#include <vector>

DocumentModel* gCurDocument = nullptr;

namespace {
std::vector<DocumentModel*>& OpenDocuments()
{
    static std::vector<DocumentModel*> documents;
    return documents;
}

std::vector<DocumentIDInUseCheck>& IDChecks()
{
    static std::vector<DocumentIDInUseCheck> checks;
    return checks;
}

std::vector<DocumentListDisposer>& ListDisposers()
{
    static std::vector<DocumentListDisposer> disposers;
    return disposers;
}

int32_t DrawDocumentID()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int32_t> draw(0, (1 << 24) - 1);
    int32_t id;
    do {
        id = draw(generator);
    } while (IsDocumentIDInUse(id));
    return id;
}

void ResetDocumentGlobals() { gCurDocument = nullptr; }
const bool sRegistered = RegisterGlobalsReset(&ResetDocumentGlobals);
}  // namespace

bool RegisterDocumentListDisposer(DocumentListDisposer disposer)
{
    if (disposer)
        ListDisposers().push_back(disposer);
    return true;
}

bool RegisterDocumentIDInUseCheck(DocumentIDInUseCheck check)
{
    if (check)
        IDChecks().push_back(check);
    return true;
}

bool IsDocumentIDInUse(int32_t docID)
{
    if (FindOpenDocument(docID))
        return true;
    for (DocumentIDInUseCheck check : IDChecks()) {
        if (check(docID))
            return true;
    }
    return false;
}

DocumentModel* FindOpenDocument(int32_t docID)
{
    for (DocumentModel* document : OpenDocuments()) {
        if (document->itsDocID == docID)
            return document;
    }
    return nullptr;
}

DocumentModel* CreateDocumentModel()
{
    DocumentModel* document = new (std::nothrow) DocumentModel();
    if (!document)
        return nullptr;
    document->itsDocID = DrawDocumentID();
    document->itsFirstUndo = document->itsLastUndo = document->itsCurrentUndo = -1;
    document->itsVRVisible = 0;
    document->itsVRStartPt = {-144.0f, 0.0f};
    document->itsVREndPt = {144.0f, 0.0f};
    document->itsMaximumPlantAge = 23;
    OpenDocuments().push_back(document);
    gCurDocument = document;

    static const struct {
        const char* name;
        uint8_t active;
    } kFloors[] = {{"First Floor", 1}, {"Second Floor", 0}, {"Third Floor", 0}};
    for (const auto& floor : kFloors)
        AppendLayerToDocument(CreateLayer(floor.name, 1, floor.active, nullptr));
    document->itsCurLayer = document->itsLayers;

    document->itsDocState = CreateDocState();
    if (!document->itsDocState) {
        DisposeDocumentModel(document);
        return nullptr;
    }
    InitializeVisiblePlansFromToolsetOptions();
    if (document->itsDocState->unitSystem == 4)
        SetDocStateMetricDefaults(document->itsDocState);
    // A new document has one palette, "Default Palette", and it is the active one.
    if (DocPaletteList* palette = AddNewDocPaletteList())
        palette->active = 1;
    CreatePlugInDataList();
    return document;
}

void SwapDocumentContent(DocumentModel* a, DocumentModel* b)
{
    if (!a || !b || a == b)
        return;
    std::swap(*a, *b);
    std::swap(a->itsDocID, b->itsDocID);
    std::swap(a->itsFirstUndo, b->itsFirstUndo);
    std::swap(a->itsLastUndo, b->itsLastUndo);
    std::swap(a->itsCurrentUndo, b->itsCurrentUndo);
    // The terrain layer comes from the terrain file, not from a document
    // stream: the readers replace it themselves when the file changes.
    std::swap(a->itsTopoLayer, b->itsTopoLayer);
    // The virtual ruler and the plant ages are the window's, in no stream.
    std::swap(a->itsVRVisible, b->itsVRVisible);
    std::swap(a->itsVRStartPt, b->itsVRStartPt);
    std::swap(a->itsVREndPt, b->itsVREndPt);
    std::swap(a->itsMaximumPlantAge, b->itsMaximumPlantAge);
}

void DisposeDocumentModel(DocumentModel* document)
{
    if (!document)
        return;
    DocumentModel* const previous = gCurDocument;
    // Disposers and the object freeing look at the current document.
    gCurDocument = document;
    for (DocumentListDisposer disposer : ListDisposers())
        disposer(document);
    // The terrain layer is in no list of the document's layers; should one of
    // them have been named the terrain layer, it goes with the others.
    Layer* topo = document->itsTopoLayer;
    document->itsTopoLayer = nullptr;
    for (Layer* layer = document->itsLayers; layer && topo; layer = layer->next) {
        if (layer == topo)
            topo = nullptr;
    }
    // Each layer leaves the list before it is freed: freeing objects walks the
    // document's layers to drop hints that name them.
    while (Layer* layer = document->itsLayers) {
        document->itsLayers = layer->next;
        UnlinkLayer(layer);
        DisposeLayer(layer);
    }
    document->itsCurLayer = nullptr;
    DisposeLayer(topo);
    DisposeDocState(document->itsDocState);
    auto& open = OpenDocuments();
    open.erase(std::remove(open.begin(), open.end(), document), open.end());
    gCurDocument = previous == document ? nullptr : previous;
    delete document;
}

