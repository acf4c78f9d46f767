/*
 * Helpers that leave a layer or an object's counts consistent after a side file was read, and put
 * a path into a message.
 */
#include "engine/fileformats/side_file_support.h"

#include "engine/model/deleting.h"
#include "engine/model/objects.h"

void DeleteObjectsAfter(Layer* layer, Objex* last)
{
    if (!layer)
        return;
    Objex* object = last ? last->next : layer->firstObject;
    while (object) {
        // Taken before DeleteObj, since the object's link cannot be relied on afterwards.
        Objex* next = object->next;
        DeleteObj(object);
        object = next;
    }
}

void RestoreReadCounts(Objex* object, int16_t storedRings, int32_t storedPoints)
{
    if (!object)
        return;
    int32_t actual = 0;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        ++actual;
    object->pointCount = storedPoints == actual ? storedPoints : actual;
    // Twelve points with 5 stored rings leave a remainder of 2, so the object becomes one ring.
    object->ringCount = storedRings > 0 && (actual == 0 || actual % storedRings == 0) ? storedRings : 1;
}

std::string TextWithPath(std::string text, const std::string& path)
{
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}
