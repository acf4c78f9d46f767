/*
 * Keeps the deleted IDs in a doubly linked list that starts at gDeletionList. Adding appends at
 * the tail, updating removes entries whose ID is found again in the current document's layers, and
 * disposing frees the rest.
 */
#include "tools/common/deletion_list.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"

#include <new>
#include <unordered_set>

DeletionListEntry* gDeletionList = nullptr;

namespace {

const bool sRegistered = RegisterGlobalsReset(&DisposeDeletionList);

void CollectIDs(const Objex* first, std::unordered_set<uint32_t>& ids)
{
    for (const Objex* o = first; o; o = o->next) {
        ids.insert(o->objectID);
        // Children are collected at every depth, so an object that comes back inside a group is
        // found too.
        CollectIDs(o->firstChild, ids);
    }
}

}  // namespace

DeletionListEntry* AddDeletionListEntry(uint32_t objectID)
{
    if (!gCurDocument)
        return nullptr;
    DeletionListEntry* entry = new (std::nothrow) DeletionListEntry{nullptr, objectID, nullptr};
    if (!entry)
        return nullptr;
    DeletionListEntry* last = gDeletionList;
    while (last && last->next)
        last = last->next;
    if (last) {
        last->next = entry;
        entry->prev = last;
    } else {
        gDeletionList = entry;
    }
    return entry;
}

void UpdateDeletionList()
{
    if (!gCurDocument || !CurrentDocState())
        return;
    std::unordered_set<uint32_t> present;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        CollectIDs(layer->firstObject, present);
    for (DeletionListEntry* entry = gDeletionList; entry;) {
        DeletionListEntry* next = entry->next;
        // The head has no prev, so removing it moves gDeletionList itself. With 5, 7, 9 and 7
        // present again, 5 and 9 are linked to each other before 7 is freed.
        if (present.count(entry->objectID)) {
            (entry->prev ? entry->prev->next : gDeletionList) = next;
            if (next)
                next->prev = entry->prev;
            delete entry;
        }
        entry = next;
    }
}

void DisposeDeletionList()
{
    while (gDeletionList) {
        DeletionListEntry* next = gDeletionList->next;
        delete gDeletionList;
        gDeletionList = next;
    }
}
