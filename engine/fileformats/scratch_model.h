#pragma once
// A model that a reader fills aside while the open document stays as it was;
// it is swapped in (SwapDocumentContent) only once the read succeeded, and
// freed with everything it holds otherwise.

#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"

#include <memory>
#include <new>

// Frees a model that was never one of the open documents, with every object
// and everything the objects own.
struct ScratchModelDeleter {
    void operator()(DocumentModel* document) const
    {
        DeleteDesignObjects(document);
        DisposeDocumentModel(document);
    }
};

using ScratchModel = std::unique_ptr<DocumentModel, ScratchModelDeleter>;

// A fresh model to read into for the target: its identifier, an empty undo
// ring, and the target's custom texture list lent to it, since custom
// textures named by a file belong to the running program and stay registered
// whatever the outcome (TakeBackCustomTextures). Null when memory runs out.
inline ScratchModel NewScratchModelFor(const DocumentModel& target)
{
    ScratchModel fresh(new (std::nothrow) DocumentModel());
    if (!fresh)
        return fresh;
    fresh->itsDocID = target.itsDocID;
    fresh->itsFirstUndo = fresh->itsLastUndo = fresh->itsCurrentUndo = -1;
    fresh->itsCustomTextureList = target.itsCustomTextureList;
    return fresh;
}

// Swaps the read content into the target when the read succeeded, and in any
// case gives the texture list (with what the read added) back to the target.
// `keep` runs after the swap, to take back what the target keeps of its own.
template <typename Keep>
void FinishScratchRead(DocumentModel* target, DocumentModel* fresh, bool read, Keep keep)
{
    CustomTextureIDList* const textures = fresh->itsCustomTextureList;
    fresh->itsCustomTextureList = nullptr;
    if (read) {
        SwapDocumentContent(target, fresh);
        keep();
    }
    target->itsCustomTextureList = textures;
    fresh->itsCustomTextureList = nullptr;
}
