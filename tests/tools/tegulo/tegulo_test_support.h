#pragma once
// What the roof tool's tests look up in a design: the roof panels of a
// layer, and whether an object's ID is booked for the host to delete.

#include "engine/model/objects.h"
#include "tools/common/deletion_list.h"

#include <vector>

inline std::vector<Objex*> RoofPanels(const Layer* layer)
{
    std::vector<Objex*> found;
    for (Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        if (o->type == kRoofPanelObj)
            found.push_back(o);
    return found;
}

inline bool IsBookedForDeletion(uint32_t id)
{
    for (const DeletionListEntry* e = gDeletionList; e; e = e->next)
        if (e->objectID == id)
            return true;
    return false;
}
