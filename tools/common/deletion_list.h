#pragma once
// The IDs of objects the user deleted in a tool, in the order of deletion.
// The roof tool books them; the terrain tool's write-back turns each into a
// delete record for the host. An undo that brings an object back takes its
// ID off again (UpdateDeletionList).

#include <cstdint>

struct DeletionListEntry {
    DeletionListEntry* prev;
    uint32_t objectID;
    DeletionListEntry* next;
};

// First entry; owned by the tool for as long as it runs.
extern DeletionListEntry* gDeletionList;

// Appends the ID; null without a current document or memory.
DeletionListEntry* AddDeletionListEntry(uint32_t objectID);
// Drops every entry whose ID an object of the current document carries again.
void UpdateDeletionList();
void DisposeDeletionList();
