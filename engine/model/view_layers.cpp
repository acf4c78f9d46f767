/*
 * Finds or creates the layer that holds the 2D-only objects of a view, moves such objects onto it
 * and sets which of these layers show. A view command is turned into a fixed layer name, and that
 * name is the only link between a view and its layer, so renaming a layer detaches it. Moving
 * relinks the top-level object and then updates the layer pointer throughout its subtree.
 */
#include "engine/model/view_layers.h"

#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"

#include <cstring>

namespace {
// Runs parallel to kTopViewNames: the same index means the same floor in both, and the code below
// relies on it.
constexpr const char* kFloorNames[3] = {"First Floor", "Second Floor", "Third Floor"};
constexpr const char* kTopViewNames[3] = {"X_TOP_FIRST_FLOOR", "X_TOP_SECOND_FLOOR", "X_TOP_THIRD_FLOOR"};
constexpr const char* kElevationNames[4] = {"X_FRONT", "X_BACK", "X_LEFT", "X_RIGHT"};

// Needs a current document, which Get2DViewLayer checks first. The top view follows the current
// layer, and falls back to the first floor's name when any floor layer is missing or the current
// layer is not a floor.
const char* ViewLayerName(int viewCode)
{
    switch (viewCode) {
    case 5149: {
        Layer* floors[3];
        for (int i = 0; i < 3; ++i)
            floors[i] = GetLayerFromName(kFloorNames[i]);
        if (!floors[0] || !floors[1] || !floors[2])
            return kTopViewNames[0];
        const Layer* current = gCurDocument->itsCurLayer;
        if (current == floors[1])
            return kTopViewNames[1];
        if (current == floors[2])
            return kTopViewNames[2];
        return kTopViewNames[0];
    }
    case 5151: return "X_LEFT";
    case 5152: return "X_RIGHT";
    case 5153: return "X_FRONT";
    case 5154: return "X_BACK";
    default: return kTopViewNames[0];
    }
}

// The type that decides whether a top-level object belongs on a view layer.
bool BelongsOnViewLayer(const Objex* object)
{
    int16_t type = object->type;
    if (type == kGroupObj) {
        if (!object->firstChild)
            return false;
        // Only the first child decides for a group, and only one level down, so a group that
        // starts with another group stays where it is.
        type = object->firstChild->type;
    }
    return type == kLabelledDimensionObj || type == kOldTextObj || type == kDimensionLabelObj;
}
}  // namespace

Layer* Get2DViewLayer(int viewCode)
{
    if (!gCurDocument)
        return nullptr;
    const char* name = ViewLayerName(viewCode);
    if (Layer* layer = GetLayerFromName(name))
        return layer;
    Layer* layer = CreateLayer(name, 1, 1, nullptr);
    if (layer)
        AppendLayerToDocument(layer);
    return layer;
}

void Set2DViewLayerVisibility(Layer* layer)
{
    if (!gCurDocument)
        return;
    for (Layer* walk = gCurDocument->itsLayers; walk; walk = walk->next) {
        for (int i = 0; i < 3; ++i) {
            if (std::strcmp(walk->name, kTopViewNames[i]) != 0)
                continue;
            // A top view layer follows its floor's visibility; when that floor layer does not
            // exist, its state is left as it was.
            if (Layer* floor = GetLayerFromName(kFloorNames[i])) {
                SelectLayer(walk, kDeselect, 0);
                walk->visible = floor->visible ? 1 : 0;
                walk->active = 0;
            }
        }
        for (const char* name : kElevationNames) {
            if (std::strcmp(walk->name, name) == 0) {
                SelectLayer(walk, kDeselect, 0);
                walk->visible = 0;
                walk->active = 0;
            }
        }
    }
    // Comes after the loop, which may just have hidden this same layer. Passing null only does the
    // reset.
    if (layer) {
        layer->visible = 1;
        layer->active = 1;
    }
}

void Move2DSubObjects(Objex* object, Layer* layer)
{
    if (!object)
        return;
    // Sets the object itself as well as its descendants, but not its siblings.
    object->layer = layer;
    for (Objex* child = object->firstChild; child; child = child->next)
        Move2DSubObjects(child, layer);
}

void Move2DObject(Objex* object, Layer* layer)
{
    if (!object || !layer)
        return;
    // Unlinking comes first because an object's next pointer can serve only one list at a time.
    UnlinkObject(object);
    AppendObjectToLayer(object, layer);
    Move2DSubObjects(object, layer);
}

void Move2DObjectsTo2DLayer(Layer* layer, int viewCode)
{
    if (!layer)
        return;
    Layer* target = Get2DViewLayer(viewCode);
    if (!target || target == layer)
        return;
    for (Objex* object = layer->firstObject; object;) {
        // Read before the move, which relinks the object into the target layer's list.
        Objex* next = object->next;
        if (BelongsOnViewLayer(object))
            Move2DObject(object, target);
        object = next;
    }
}

