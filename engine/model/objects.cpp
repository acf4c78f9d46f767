#include "engine/model/objects.h"

#include "engine/model/bounds.h"
#include "engine/model/child_links.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/record_pool.h"
#include "engine/model/selection.h"
#include "engine/model/view_state.h"

#include <QPainterPath>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace {
constexpr ShortPoint kFullScale{100, 100};
constexpr RGBColor kWhite{65535, 65535, 65535};

// A hint is trusted only while it still ends the list it was taken from.
bool PointHintValid(const Objex* object)
{
    const Poinz* hint = object->lastPointHint;
    return hint && hint->owner == object && hint->next == nullptr && object->firstPoint;
}

bool LayerHintValid(const Layer* layer)
{
    const Objex* hint = layer->lastObjectHint;
    return hint && hint->layer == layer && hint->parent == nullptr && hint->next == nullptr &&
           layer->firstObject;
}

// What CreatePoint sets before its arguments, every byte of it (padding
// zero, as a value-initialised record has it), copied into each new point
// instead of zeroing the room and setting the defaults one by one.
static_assert(std::is_trivially_copyable_v<Poinz>);
alignas(Poinz) unsigned char sPointPatternRoom[sizeof(Poinz)];

const Poinz& PointPattern()
{
    static const Poinz* const pattern = [] {
        Poinz* p = new (sPointPatternRoom) Poinz();
        p->detectable = 1;
        p->lengthAlongRing = 1.0f;
        p->ringLength = 1.0f;
        p->leftColor = kWhite;
        p->rightColor = kWhite;
        p->leftTextureScale = kFullScale;
        p->rightTextureScale = kFullScale;
        return p;
    }();
    return *pattern;
}

// A point of every default value, with the next point identifier; null
// without a document or memory.
inline Poinz* NewDefaultPoint()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return nullptr;
    void* room = PointPool().Take();
    if (!room)
        return nullptr;
    Poinz* point = new (room) Poinz;
    std::memcpy(point, &PointPattern(), sizeof(Poinz));
    point->pointID = DrawIdentifier(&settings->nextPointID);
    return point;
}

}  // namespace

void ForgetObjectHints(const Objex* object)
{
    if (!object)
        return;
    NoteModelChanged();
    if (object->layer && object->layer->lastObjectHint == object)
        object->layer->lastObjectHint = nullptr;
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        if (layer->lastObjectHint == object)
            layer->lastObjectHint = nullptr;
    }
}

namespace {
// Room for an object, every byte zero (padding too, as value-initialisation
// leaves it).
[[gnu::always_inline]] inline Objex* NewZeroedObject()
{
    void* room = ObjectPool().Take();
    if (!room)
        return nullptr;
    Objex* object = new (room) Objex;
    ZeroRecord(object);
    return object;
}

// What every object starts with that is not zero, but for its arguments,
// its identifier and its render mark.
[[gnu::always_inline]] inline void SetStartingValues(Objex* object, const DocState* settings)
{
    object->ringCount = 1;
    object->capped = 1;
    object->uvPlane = 2;
    object->plantAge = settings->plantAge;
    object->baseElevation = settings->workingElevation;
    object->textureScale1 = kFullScale;
    object->textureScale2 = kFullScale;
    object->textureScale3 = kFullScale;
    object->textureScale4 = kFullScale;
    object->textureScale5 = kFullScale;
    object->spareLong = -1;
}

[[gnu::always_inline]] inline void SetStartingFields(Objex* object, DocState* settings)
{
    SetStartingValues(object, settings);
    object->needsRender = 1;
    object->objectID = DrawIdentifier(&settings->nextObjectID);
}
}  // namespace

Objex* CreateObject(int16_t type, uint8_t closed, uint8_t visible, const RGBColor& fillColor,
                    const RGBColor& penColor, float penWidth, int16_t penStyle, int16_t fillPattern,
                    const FloatRect& bounds, Poinz* firstPoint, Objex* firstChild, Objex* parent,
                    Layer* layer, void* typeData)
{
    Objex* object = NewZeroedObject();
    if (!object)
        return nullptr;
    DocState* settings = CurrentDocState();
    if (!settings)
        return object;  // zero-filled, no identifier drawn

    object->type = type;
    object->closed = closed;
    object->visible = visible;
    object->fillColor = fillColor;
    object->penColor = penColor;
    object->penWidth = penWidth;
    object->penStyle = penStyle;
    object->fillPattern = fillPattern;
    object->bounds = bounds;
    object->firstPoint = firstPoint;
    object->firstChild = firstChild;
    object->parent = parent;
    object->layer = layer;
    object->typeData = typeData;
    SetStartingFields(object, settings);
    return object;
}

// A read makes every object of the design here.
Objex* CreateReadObject(Layer* layer)
{
    Objex* object = NewZeroedObject();
    if (!object)
        return nullptr;
    DocState* settings = CurrentDocState();
    if (!settings)
        return object;
    // Only the fields that are not zero: the rest is the zero fill.
    object->closed = 1;
    object->visible = 1;
    object->fillColor = kReadObjectFill;
    object->penWidth = 1.0f;
    object->penStyle = 6;
    object->layer = layer;
    SetStartingFields(object, settings);
    return object;
}

namespace {
// Zeroes bytes [kFrom, kTo) of an object with 16-byte stores, the last one
// overlapping the one before it, as ZeroRecord does for the whole record.
template <std::size_t kFrom, std::size_t kTo>
[[gnu::always_inline]] inline void ZeroObjectBytes(Objex* object)
{
    static_assert(kFrom < kTo && kTo <= sizeof(Objex));
    constexpr std::size_t kSize = kTo - kFrom;
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(object) + kFrom;
    if constexpr (kSize < 16) {
        std::memset(bytes, 0, kSize);
    } else {
        using Chunk = unsigned char __attribute__((vector_size(16)));
        const Chunk zero{};
        [&]<std::size_t... Chunks>(std::index_sequence<Chunks...>) __attribute__((always_inline)) {
            (std::memcpy(bytes + Chunks * 16, &zero, 16), ...);
        }(std::make_index_sequence<kSize / 16>{});
        if constexpr (kSize % 16 != 0)
            std::memcpy(bytes + kSize - 16, &zero, 16);
    }
}

// The header's fields in the record, in three stretches (padding between
// them included), and the two bytes of padding inside the last that its
// read does not reach: CreateHeaderReadObject zeroes all the rest.
constexpr std::size_t kHeaderFrom1 = offsetof(Objex, type);
constexpr std::size_t kHeaderTo1 = offsetof(Objex, bounds);
constexpr std::size_t kHeaderFrom2 = offsetof(Objex, ringCount);
constexpr std::size_t kHeaderTo2 = offsetof(Objex, needsRender);
constexpr std::size_t kHeaderFrom3 = offsetof(Objex, subtype);
constexpr std::size_t kHeaderTo3 = offsetof(Objex, name);
constexpr std::size_t kScalesEnd = offsetof(Objex, textureScale1) + sizeof(ShortPoint);
// The closing values after the identifier.
constexpr std::size_t kClosingFrom = offsetof(Objex, explicitUV);
constexpr std::size_t kClosingTo = offsetof(Objex, spareLong) + sizeof(int32_t);
static_assert(offsetof(Objex, prev) == 0 && offsetof(Objex, plantAge) + sizeof(float) <= offsetof(Objex, subtype)
              && offsetof(Objex, textureScale1) > offsetof(Objex, textureScale5)
              && offsetof(Objex, planBits) > kScalesEnd && offsetof(Objex, objectID) < kClosingFrom
              && kHeaderTo3 < kClosingFrom && kClosingTo <= offsetof(Objex, next));
}  // namespace

Objex* CreateHeaderReadObject(Layer* layer)
{
    // The room as it is, as PointAppender takes points: the members'
    // initialisers would store over the header's fields too.
    auto* object = static_cast<Objex*>(ObjectPool().Take());
    if (!object)
        return nullptr;
    DocState* settings = CurrentDocState();
    if (!settings) {
        ZeroRecord(object);
        return object;
    }
    // Stores before the header's read may overlap its fields: it writes
    // them after.
    ZeroObjectBytes<0, kHeaderFrom1>(object);
    ZeroObjectBytes<kHeaderTo1, kHeaderFrom2>(object);
    ZeroObjectBytes<kHeaderTo2, kHeaderFrom3>(object);
    ZeroObjectBytes<kScalesEnd, offsetof(Objex, planBits)>(object);
    ZeroObjectBytes<kHeaderTo3, sizeof(Objex)>(object);
    object->layer = layer;
    object->needsRender = 1;
    object->objectID = DrawIdentifier(&settings->nextObjectID);
    return object;
}

void SetReadObjectHeaderFields(Objex* object, const DocState* settings)
{
    ZeroObjectBytes<kHeaderFrom1, kHeaderTo1>(object);
    ZeroObjectBytes<kHeaderFrom2, kHeaderTo2>(object);
    ZeroObjectBytes<kHeaderFrom3, kHeaderTo3>(object);
    ZeroObjectBytes<kClosingFrom, kClosingTo>(object);
    object->closed = 1;
    object->visible = 1;
    object->fillColor = kReadObjectFill;
    object->penWidth = 1.0f;
    object->penStyle = 6;
    SetStartingValues(object, settings);
}

Poinz* CreatePoint(int16_t kind, uint8_t selected, uint8_t locked, float inX, float inY, float inZ,
                   float x, float y, float z, float outX, float outY, float outZ, float extraX,
                   float extraY, float extraZ, Objex* owner)
{
    Poinz* point = NewDefaultPoint();
    if (!point)
        return nullptr;
    point->kind = kind;
    point->selected = selected;
    point->locked = locked;
    point->inTangent = {inX, inY, inZ};
    point->position = {x, y, z};
    point->outTangent = {outX, outY, outZ};
    point->extraVector = {extraX, extraY, extraZ};
    point->owner = owner;
    return point;
}

namespace {
// AppendPointToObject's step, inline where a read makes every point.
inline void LinkPointAtEnd(Poinz* point, Objex* object)
{
    NoteModelChanged();
    point->owner = object;
    point->next = nullptr;
    // The hint checked here first: a read appends every point it makes.
    Poinz* last = PointHintValid(object) ? object->lastPointHint : LastPoint(object);
    if (last) {
        last->next = point;
        point->prev = last;
    } else {
        object->firstPoint = point;
        point->prev = nullptr;
    }
    object->lastPointHint = point;
    object->pointCount++;
}
}  // namespace

Poinz* AppendNewPoint(Objex* owner)
{
    if (!owner)
        return nullptr;
    Poinz* point = NewDefaultPoint();
    if (!point)
        return nullptr;
    LinkPointAtEnd(point, owner);
    return point;
}

Poinz* CreatePointAt(float x, float y, float z, Objex* owner)
{
    return CreatePoint(0, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, owner);
}

Poinz* LastPoint(Objex* object)
{
    if (!object || !object->firstPoint)
        return nullptr;
    if (PointHintValid(object))
        return object->lastPointHint;
    Poinz* last = object->firstPoint;
    while (last->next)
        last = last->next;
    object->lastPointHint = last;
    return last;
}

void AppendPointToObject(Poinz* point, Objex* object)
{
    if (!point || !object)
        return;
    LinkPointAtEnd(point, object);
}

void InsertPointInObject(Poinz* point, Objex* object, Poinz* after)
{
    if (!point || !object)
        return;
    NoteModelChanged();
    point->owner = object;
    if (after) {
        point->prev = after;
        point->next = after->next;
        if (after->next)
            after->next->prev = point;
        after->next = point;
        if (object->lastPointHint == after)
            object->lastPointHint = point;
    } else {
        point->prev = nullptr;
        point->next = object->firstPoint;
        if (object->firstPoint)
            object->firstPoint->prev = point;
        else
            object->lastPointHint = point;
        object->firstPoint = point;
    }
    object->pointCount++;
}

void UnlinkPoint(Objex* object, Poinz* point)
{
    if (!object || !point)
        return;
    NoteModelChanged();
    if (point->prev)
        point->prev->next = point->next;
    else if (object->firstPoint == point)
        object->firstPoint = point->next;
    if (point->next)
        point->next->prev = point->prev;
    point->prev = nullptr;
    point->next = nullptr;
    if (object->lastPointHint == point)
        object->lastPointHint = nullptr;
    object->pointCount--;
}

void InsertPointInObjectAndUpdatePointInfo(Poinz* point, Objex* object, Poinz* after)
{
    if (!point || !object || object->type == kWallObj)
        return;
    InsertPointInObject(point, object, after);
    const Poinz* source = point->next ? point->next : object->firstPoint;
    if (!source || source == point)
        return;
    point->selected = source->selected;
    point->owner = source->owner;
    point->leftTextureID = source->leftTextureID;
    point->rightTextureID = source->rightTextureID;
    point->textureU = source->textureU;
    point->textureV = source->textureV;
    point->lengthAlongRing = source->lengthAlongRing;
    point->ringLength = source->ringLength;
    point->leftColor = source->leftColor;
    point->rightColor = source->rightColor;
    point->segmentBaseElevation = source->segmentBaseElevation;
    point->topStyle = source->topStyle;
    point->dimensionMethod = source->dimensionMethod;
    point->dimensionFlipped = source->dimensionFlipped;
    point->segmentFlags = source->segmentFlags;
    point->leftTrim = source->leftTrim;
    point->rightTrim = source->rightTrim;
    point->startHeight = source->startHeight;
    point->pitchA = source->pitchA;
    point->pitchB = source->pitchB;
    point->endHeight = source->endHeight;
    point->heightD = source->heightD;
    point->pointSpareLong = source->pointSpareLong;
    point->pointSpareShort = source->pointSpareShort;
    point->leftTextureScale = source->leftTextureScale;
    point->rightTextureScale = source->rightTextureScale;
    if (object->type == kDeckObj)
        point->position.y = source->position.y;
}

Layer* CreateLayer(const char* name, uint8_t visible, uint8_t active, Objex* firstObject)
{
    Layer* layer = new (std::nothrow) Layer();
    if (!layer)
        return nullptr;
    if (name) {
        std::strncpy(layer->name, name, sizeof layer->name - 1);
        layer->name[sizeof layer->name - 1] = '\0';
    }
    layer->visible = visible;
    layer->active = active;
    layer->firstObject = firstObject;
    layer->height = 96.0f;
    return layer;
}

Objex* LastObjectInList(Objex* first)
{
    if (!first)
        return nullptr;
    while (first->next)
        first = first->next;
    return first;
}

void AppendObjectToLayer(Objex* object, Layer* layer)
{
    if (!object || !layer)
        return;
    NoteModelChanged();
    object->layer = layer;
    object->next = nullptr;
    Objex* last = LayerHintValid(layer) ? layer->lastObjectHint : LastObjectInList(layer->firstObject);
    if (last) {
        last->next = object;
        object->prev = last;
    } else {
        layer->firstObject = object;
        object->prev = nullptr;
    }
    layer->lastObjectHint = object;
}

void AppendChildToObject(Objex* child, Objex* parent)
{
    if (!child || !parent)
        return;
    LinkChildAfter(child, LastObjectInList(parent->firstChild), parent);
}

void AppendLayerToDocument(Layer* layer)
{
    if (!layer || !gCurDocument)
        return;
    layer->next = nullptr;
    if (!gCurDocument->itsLayers) {
        layer->prev = nullptr;
        gCurDocument->itsLayers = layer;
        gCurDocument->itsCurLayer = layer;
        return;
    }
    Layer* last = gCurDocument->itsLayers;
    while (last->next)
        last = last->next;
    last->next = layer;
    layer->prev = last;
}

void UnlinkLayer(Layer* layer)
{
    if (!layer)
        return;
    if (layer->prev)
        layer->prev->next = layer->next;
    if (layer->next)
        layer->next->prev = layer->prev;
    layer->prev = nullptr;
    layer->next = nullptr;
}

void DisposePoint(Poinz* point)
{
    if (!point)
        return;
    NoteModelChanged();
    if (point->owner && point->owner->lastPointHint == point)
        point->owner->lastPointHint = nullptr;
    PointPool().GiveBack(point);
}

void DisposeLayer(Layer* layer)
{
    if (!layer)
        return;
    DeleteLayerObjects(layer);
    delete layer;
}

void SetObjectName(Objex* object, const char* name)
{
    if (!object)
        return;
    delete[] object->name;
    object->name = nullptr;
    if (!name)
        return;
    const size_t length = std::strlen(name);
    object->name = new (std::nothrow) char[length + 5]();
    if (object->name)
        std::memcpy(object->name, name, length);
}

void DisposeObjectPath(Objex* object)
{
    if (!object)
        return;
    delete object->pathObject;
    object->pathObject = nullptr;
}

Layer* GetLayerFromName(const char* name)
{
    if (!gCurDocument || !name)
        return nullptr;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        if (std::strcmp(layer->name, name) == 0)
            return layer;
    }
    return nullptr;
}

float GetLayerAbsBaseHeight(const Layer* layer)
{
    if (!gCurDocument)
        return 0.0f;
    float height = 0.0f;
    for (const Layer* walk = gCurDocument->itsLayers; walk && walk != layer; walk = walk->next)
        height += walk->height;
    return height;
}

Objex* GetRootObject(Objex* object)
{
    if (!object)
        return nullptr;
    while (object->parent)
        object = object->parent;
    return object;
}

namespace {
template <typename Visit>
Objex* FindInTopLevelAndChildren(Visit matches)
{
    if (!gCurDocument)
        return nullptr;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (matches(object))
                return object;
            for (Objex* child = object->firstChild; child; child = child->next) {
                if (matches(child))
                    return child;
            }
        }
    }
    return nullptr;
}

bool HasPointWithID(const Objex* object, uint32_t pointID)
{
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (point->pointID == pointID)
            return true;
    }
    return false;
}
}  // namespace

Objex* GetObjectFromObjectID(uint32_t objectID)
{
    return FindInTopLevelAndChildren([objectID](const Objex* o) { return o->objectID == objectID; });
}

Objex* GetObjectFromPointID(uint32_t pointID)
{
    return FindInTopLevelAndChildren([pointID](const Objex* o) { return HasPointWithID(o, pointID); });
}

Poinz* GetPointFromPointID(uint32_t pointID)
{
    if (!gCurDocument)
        return nullptr;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            for (Poinz* point = object->firstPoint; point; point = point->next) {
                if (point->pointID == pointID)
                    return point;
            }
        }
    }
    return nullptr;
}

Objex* FindObjectWithID(uint32_t objectID)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return nullptr;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (object->objectID == objectID)
            return object;
    }
    return nullptr;
}

void Point2Rect(float x1, float y1, float x2, float y2, FloatRect* out)
{
    if (!out)
        return;
    out->floatLeft = x1 < x2 ? x1 : x2;
    out->floatRight = x1 < x2 ? x2 : x1;
    out->floatTop = y1 < y2 ? y1 : y2;
    out->floatBottom = y1 < y2 ? y2 : y1;
}

bool StillDown() { return true; }

bool CanObjectTypeBeSelected() { return true; }

namespace {
bool RootIsGroupOwnedBy(Objex* object, intptr_t owner)
{
    Objex* root = GetRootObject(object);
    return root && root->type == kGroupObj && root->ownerToolID == owner;
}
}  // namespace

bool IsObjectSymbolEditorObject(Objex* object) { return RootIsGroupOwnedBy(object, 123); }

bool IsObjectSectionDetailObject(Objex* object) { return RootIsGroupOwnedBy(object, 117); }

int GetCurrentView()
{
    if (!CurrentDocState())
        return 0;
    const int x = static_cast<int>(gXViewAngle + 0.5f);
    const int y = static_cast<int>(gYViewAngle + 0.5f);
    if (!gPerspective) {
        if (x == 90 && y == 0)
            return 5149;
        if (x == 0) {
            switch (y) {
            case 270: return 5151;
            case 90: return 5152;
            case 0: return 5153;
            case 180: return 5154;
            default: break;
            }
        }
        return 5162;
    }
    if (gViewFactor == 1.0f)
        return 5179;
    if (gViewFactor == 6.0f)
        return 5155;
    return 0;
}

void AdjustEnhancedTextObjectSize(Objex* object)
{
    if (!object || object->param2 < 1.0f || object->param3 < 1.0f || object->pointCount != 4)
        return;
    Poinz* p[4];
    p[0] = object->firstPoint;
    for (int i = 1; i < 4; ++i)
        p[i] = p[i - 1] ? p[i - 1]->next : nullptr;
    if (!p[0] || !p[1] || !p[2] || !p[3])
        return;
    if (object->param2 > std::fabs(p[2]->position.x - p[0]->position.x)) {
        const float left = std::fmin(p[0]->position.x, p[2]->position.x);
        p[0]->position.x = p[3]->position.x = left;
        p[1]->position.x = p[2]->position.x = left + object->param2;
    }
    if (object->param3 > std::fabs(p[2]->position.z - p[0]->position.z)) {
        const float top = std::fmin(p[0]->position.z, p[2]->position.z);
        p[0]->position.z = p[1]->position.z = top;
        p[2]->position.z = p[3]->position.z = top + object->param3;
    }
    RecomputeObjectBounds(object);
}

bool IsTextType(int16_t type) { return type == kDynamicTextObj || type == kStandardTextObj; }

Objex* GetFirstSelectedFgObject(bool meshAllowed)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return nullptr;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (object->type != kGroupObj || !IsObjectSelected(object))
            continue;
        if (meshAllowed && object->subtype == kMeshGroup)
            return object;
        if (object->firstChild && object->firstChild->type == kImportedSolidObj)
            return object;
    }
    return nullptr;
}

bool IsMeshGroup(const Objex* object)
{
    return object && object->type == kGroupObj && object->subtype == kMeshGroup;
}
