#pragma once
// A model that a reader fills aside while the open document stays as it was;
// it is swapped in (SwapDocumentContent) only once the read succeeded, and
// freed with everything it holds otherwise.

#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"

#include <memory>

// Frees a model that was never one of the open documents, with every object
// and everything the objects own.
struct ScratchModelDeleter {
    void operator()(DocumentModel* document) const
    {
        {
            ScopedGlobal<DocumentModel*> current(gCurDocument, document);
            for (Layer* layer = document->itsLayers; layer; layer = layer->next)
                DeleteLayerObjects(layer);
        }
        DisposeDocumentModel(document);
    }
};

using ScratchModel = std::unique_ptr<DocumentModel, ScratchModelDeleter>;
