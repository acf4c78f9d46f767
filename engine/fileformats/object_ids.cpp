/*
 * Keeps object and point identifiers unique by searching the current document's layers, objects
 * and nested members. An identifier that can't be kept is swapped for one drawn from the settings'
 * counter, which moves on with each draw. No index of used identifiers is held, so every check
 * walks the document until it finds a match. Without settings, identifiers pass through unchanged.
 */
#include "engine/fileformats/object_ids.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"

#include <algorithm>

namespace {

// Tests the object, the siblings after it and all their descendants, depth first. Siblings are
// looped over, so recursion goes only as deep as the nesting; a null start gives false.
template <typename Matches>
bool AnyObjectInTree(Objex* object, Matches matches)
{
    for (; object; object = object->next) {
        if (matches(object) || AnyObjectInTree(object->firstChild, matches))
            return true;
    }
    return false;
}

template <typename Matches>
bool AnyObjectInDocument(Matches matches)
{
    if (!gCurDocument)
        return false;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        if (AnyObjectInTree(layer->firstObject, matches))
            return true;
    }
    return false;
}

bool HasPointID(const Objex* object, uint32_t id)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (point->pointID == id)
            return true;
    }
    return false;
}

bool ObjectIDInUse(uint32_t id)
{
    return AnyObjectInDocument([id](const Objex* o) { return o->objectID == id; });
}

bool PointIDInUse(uint32_t id)
{
    return AnyObjectInDocument([id](const Objex* o) { return HasPointID(o, id); });
}

// Hands out the counter, passing over values that are already taken (a
// counter that fell behind would otherwise hand out a duplicate).
uint32_t DrawFreshID(uint32_t* counter, bool (*inUse)(uint32_t))
{
    for (;;) {
        // The counter moves on even when the candidate is refused. After UINT32_MAX it wraps to 0,
        // which is skipped because 0 is never handed out.
        const uint32_t candidate = (*counter)++;
        if (candidate != 0 && !inUse(candidate))
            return candidate;
    }
}

// An identifier at or above the counter is replaced even if unused: with the counter at 10, a
// stored 12 becomes 10 (if free) and the counter 11.
uint32_t ValidateID(uint32_t id, uint32_t* counter, bool (*inUse)(uint32_t))
{
    if (id == 0 || id >= *counter || inUse(id))
        return DrawFreshID(counter, inUse);
    return id;
}

}  // namespace

void UpdateObjectIDCounters(Objex* object, DocState* settings)
{
    if (!object || !settings)
        return;
    settings->nextObjectID = std::max(settings->nextObjectID, object->objectID);
    for (const Poinz* point = object->firstPoint; point; point = point->next)
        settings->nextPointID = std::max(settings->nextPointID, point->pointID);
    for (Objex* member = object->firstChild; member; member = member->next)
        UpdateObjectIDCounters(member, settings);
}

void UpdateAllIDCounters()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    const uint32_t keptObjectID = settings->nextObjectID;
    const uint32_t keptPointID = settings->nextPointID;
    // Counting restarts at 1 so that the increment below applies to the largest identifier in use,
    // not to the old counter. With 7 in use and an old counter of 20, the result stays 20 instead
    // of growing on each call.
    settings->nextObjectID = 1;
    settings->nextPointID = 1;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next)
            UpdateObjectIDCounters(object, settings);
    }
    // One past the largest in use; at the top of the range the counter stays
    // where it is rather than wrapping to 0.
    if (settings->nextObjectID != UINT32_MAX)
        settings->nextObjectID++;
    if (settings->nextPointID != UINT32_MAX)
        settings->nextPointID++;
    settings->nextObjectID = std::max(settings->nextObjectID, keptObjectID);
    settings->nextPointID = std::max(settings->nextPointID, keptPointID);
}

uint32_t ValidateObjectID(uint32_t id)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return id;
    return ValidateID(id, &settings->nextObjectID, &ObjectIDInUse);
}

uint32_t ValidateObjectIDWithObject(Objex* object, DocState* settings, uint32_t id)
{
    if (!object || !settings)
        return id;
    // The object is tested apart from its members because a tree search started at it would also
    // take in its following siblings.
    if (object->objectID == id
        || AnyObjectInTree(object->firstChild, [id](const Objex* o) { return o->objectID == id; }))
        return DrawFreshID(&settings->nextObjectID, &ObjectIDInUse);
    return id;
}

uint32_t ValidatePointID(uint32_t id)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return id;
    return ValidateID(id, &settings->nextPointID, &PointIDInUse);
}

uint32_t ValidatePointIDWithObject(Objex* object, DocState* settings, uint32_t id)
{
    if (!object || !settings)
        return id;
    if (HasPointID(object, id)
        || AnyObjectInTree(object->firstChild, [id](const Objex* o) { return HasPointID(o, id); }))
        return DrawFreshID(&settings->nextPointID, &PointIDInUse);
    return id;
}
