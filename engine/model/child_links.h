#pragma once
// Linking a child object at the end of its parent's children.

#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"

// Links `child` after `last`, the last of `parent`'s children (null when it
// has none yet). A reader that appends the children one after another knows
// the last one and need not walk the list for it.
inline void LinkChildAfter(Objex* child, Objex* last, Objex* parent)
{
    NoteModelChanged();
    child->parent = parent;
    child->layer = parent->layer;
    child->next = nullptr;
    child->prev = last;
    if (last)
        last->next = child;
    else
        parent->firstChild = child;
}
