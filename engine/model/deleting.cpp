#include "engine/model/deleting.h"

#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/points_edit.h"
#include "engine/model/record_pool.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace {
bool IsDimensionType(int16_t type) { return type >= 100 && type <= 108; }

// Asks for the lines from a record's start through its size, for a record
// freed next while this one is freed (a large design waits on memory): one
// by one, not in a loop.
template <std::size_t Size>
void AskForRecord(const void* record)
{
    const char* const bytes = static_cast<const char*>(record);
    [&]<std::size_t... Line>(std::index_sequence<Line...>) {
        (__builtin_prefetch(bytes + Line * 64), ...);
    }(std::make_index_sequence<(Size + 63) / 64>{});
}

// Most lists an object or record owns are empty: no call for those.
void DeleteOwnedList(Objex* first)
{
    if (first)
        DeleteObjectList(first);
}

[[gnu::noinline]] void DeleteTrimProfiles(const TrimRecord* record)
{
    for (Objex* profile : {record->baseProfile, record->topProfile}) {
        if (profile) {
            profile->layer = nullptr;
            DeleteObjectList(profile);
        }
    }
}

// Whether an object's freeing leaves it as an empty object (for a caller
// that keeps it) or only gives its room back, as the whole-design dispose
// does: nothing reads an object given back, and its links and lists then
// stay as they were; the records' room is let go (RecordPool::LetGoRecord).
// A large design's records are asked for ahead as they go
// (kRoomOnlyAskingAhead); a small one stays in the cache, where the asks
// would only cost their instructions (kRoomOnly).
enum class Leaves : uint8_t { kEmptyObject, kRoomOnly, kRoomOnlyAskingAhead };

// Set while DeleteDesignObjects frees a design whole: no list or hint that
// outlives the design can name its objects, so they are not taken out of
// their lists one by one.
Leaves sFreeing = Leaves::kEmptyObject;

// Gives a record's room back to its pool as an object's freeing in that way does.
template <Leaves kLeaves, typename Record>
[[gnu::always_inline]] inline void GiveBackTo(RecordPool& pool, Record* record)
{
    if constexpr (kLeaves == Leaves::kEmptyObject)
        pool.GiveBackRecord(record);
    else
        pool.LetGoRecord<kLeaves == Leaves::kRoomOnlyAskingAhead>(record);
}

// A wall point's trim record with its profiles, as DeleteTrimRecord frees it:
// in the point loop, two for every point of a wall (`pool` is TrimRecordPool()).
template <Leaves kLeaves>
[[gnu::always_inline]] inline void FreeTrimRecord(intptr_t trim, RecordPool& pool)
{
    auto* record = reinterpret_cast<TrimRecord*>(trim);
    if (!record)
        return;
    if (record->baseProfile || record->topProfile) [[unlikely]]
        DeleteTrimProfiles(record);
    // What its delete does, without the call: the record has nothing to destroy.
    static_assert(std::is_trivially_destructible_v<TrimRecord>);
    GiveBackTo<kLeaves>(pool, record);
}

void DeleteProfile(Objex*& profile, uint8_t& customFlag)
{
    if (profile) {
        profile->layer = nullptr;
        DeleteObjectList(profile);
        profile = nullptr;
    }
    customFlag = 0;
}

[[gnu::noinline]] void DeleteAttachmentLists(AttachmentRecord* record)
{
    DeleteOwnedList(record->frameList);
    for (Objex*& list : record->partLists) {
        DeleteOwnedList(list);
        list = nullptr;
    }
    DeleteProfile(record->sideOneProfile, record->sideOneCustom);
    DeleteProfile(record->sideTwoProfile, record->sideTwoCustom);
}

template <Leaves kLeaves>
void DeleteAttachmentRecord(AttachmentRecord* record)
{
    if (record->chainPrev)
        record->chainPrev->chainNext = record->chainNext;
    if (record->chainNext)
        record->chainNext->chainPrev = record->chainPrev;
    // Most records own no list (frames and parts are built when asked
    // for): one test for all of them.
    const uintptr_t owned = [record]<std::size_t... List>(std::index_sequence<List...>) {
        return (reinterpret_cast<uintptr_t>(record->partLists[List]) | ... |
                (reinterpret_cast<uintptr_t>(record->frameList) |
                 reinterpret_cast<uintptr_t>(record->sideOneProfile) |
                 reinterpret_cast<uintptr_t>(record->sideTwoProfile)));
    }(std::make_index_sequence<std::size(AttachmentRecord{}.partLists)>{});
    if (owned)
        DeleteAttachmentLists(record);
    // What its delete does, without the call: the record has nothing to destroy.
    static_assert(std::is_trivially_destructible_v<AttachmentRecord>);
    GiveBackTo<kLeaves>(AttachmentRecordPool(), record);
}

void DeleteRoofAttachmentRecord(RoofAttachmentRecord* record)
{
    DeleteOwnedList(record->symbolList);
    for (Objex* list : record->partLists)
        DeleteOwnedList(list);
    delete record;
}

// Points of a wall between two selected points: which segment goes and how.
struct SegmentChoice {
    Poinz* first = nullptr;
    Poinz* second = nullptr;
    bool found = false;
};

SegmentChoice FindSelectedSegment(Objex* wall)
{
    SegmentChoice choice;
    Poinz* point = wall->firstPoint;
    while (point && !point->selected)
        point = point->next;
    if (!point)
        return choice;
    choice.first = point;
    for (point = point->next; point && !point->selected; point = point->next) {
    }
    if (!point)
        return choice;
    choice.second = point;
    for (point = point->next; point; point = point->next) {
        if (point->selected)
            return choice;
    }
    choice.found = true;
    return choice;
}

void RemoveWallPoint(Objex* wall, Poinz* point)
{
    UnlinkPoint(wall, point);
    DeleteWallPoint(wall, point);
}

// Makes `head` the first point, keeping the cyclic order of a closed outline.
void RotatePointsToStartAt(Objex* object, Poinz* head)
{
    Poinz* oldFirst = object->firstPoint;
    if (!oldFirst || head == oldFirst)
        return;
    Poinz* oldLast = LastPoint(object);
    Poinz* newLast = head->prev;
    oldLast->next = oldFirst;
    oldFirst->prev = oldLast;
    newLast->next = nullptr;
    head->prev = nullptr;
    object->firstPoint = head;
    object->lastPointHint = newLast;
}

void RebuildWall(Objex* wall)
{
    VerifyObjectAttachments(wall);
    gConstructionHooks.Update3DWall(wall);
    gConstructionHooks.UpdateAllWallAttachments(wall);
    gRenderHooks.ObjectChanged3D(wall);
}

// Splits an open wall at the segment from first to second: the wall keeps the
// points up to first, a copy those from second on.
void SplitWall(Objex* wall, Poinz* first, Poinz* second)
{
    int secondIndex = 0;
    for (Poinz* point = wall->firstPoint; point && point != second; point = point->next)
        ++secondIndex;
    Objex* copy = DuplicateObject(wall, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    if (!copy)
        return;
    while (first->next)
        RemoveWallPoint(wall, first->next);
    for (int i = 0; i < secondIndex && copy->firstPoint; ++i)
        RemoveWallPoint(copy, copy->firstPoint);
    RebuildWall(wall);
    RebuildWall(copy);
}

void DeleteWallSegment(Objex* wall)
{
    const SegmentChoice choice = FindSelectedSegment(wall);
    Poinz* const f = choice.first;
    Poinz* const s = choice.second;
    const bool adjacent = choice.found && f->next == s;
    const bool sIsLast = choice.found && s->next == nullptr;
    // A pair that names no segment changes nothing; its attachments stay.
    if (!choice.found || (!adjacent && !sIsLast)) {
        gRenderHooks.ObjectChanged3D(wall);
        return;
    }
    Poinz* first = nullptr;
    Poinz* second = nullptr;
    if (!DeleteWallSegmentObject(wall, &first, &second))
        return;
    if (adjacent && wall->closed) {
        RotatePointsToStartAt(wall, s);
        wall->closed = 0;
    } else if (adjacent && f == wall->firstPoint) {
        RemoveWallPoint(wall, f);
    } else if (adjacent && sIsLast) {
        RemoveWallPoint(wall, s);
    } else if (adjacent) {
        SplitWall(wall, f, s);
        return;
    } else if (wall->closed) {
        wall->closed = 0;
    } else {
        RemoveWallPoint(wall, s);
    }
    RebuildWall(wall);
}
}  // namespace

Objex* UnlinkObject(Objex* object)
{
    if (!object)
        return nullptr;
    NoteModelChanged();
    Objex* const prev = object->prev;
    Objex* const next = object->next;
    if (prev) {
        prev->next = next;
    } else if (object->parent) {
        // Parts held in a record's lists have the attachment as parent but are
        // not its children: only the head of the child list moves the head.
        if (object->parent->firstChild == object)
            object->parent->firstChild = next;
    } else if (object->layer && object->layer->firstObject == object) {
        object->layer->firstObject = next;
    }
    if (next)
        next->prev = prev;
    // The last top-level object leaving hands the hint to the one before it,
    // so that objects built in the layer and moved out (a roof's faces) do
    // not send the next append down the whole list.
    if (object->layer && object->layer->lastObjectHint == object)
        object->layer->lastObjectHint = !object->parent && !next ? prev : nullptr;
    object->prev = nullptr;
    object->next = nullptr;
    object->layer = nullptr;
    return object;
}

namespace {
// What freeing an object's type data takes.
enum class DataKind : uint8_t {
    kNothing,
    kAttachment,
    kRoofAttachment,
    kPlantData,
    kText,
    kDimensionLabel,
    kGroup,
    kBuiltPieces,
    kDimension,
};

DataKind DataKindOf(int16_t type)
{
    switch (type) {
    case kDoorObj:
    case kWindowObj:
    case kDeckStepsObj:
    case kComponentObj:
    case kAccessoryObj:
        return DataKind::kAttachment;
    case kSkylightObj:
    case kDormerObj:
        return DataKind::kRoofAttachment;
    case kPlantObj:
        return DataKind::kPlantData;
    case kDynamicTextObj:
    case kStandardTextObj:
        return DataKind::kText;
    case kDimensionLabelObj:
        return DataKind::kDimensionLabel;
    case kGroupObj:
        return DataKind::kGroup;
    default:
        if (HasBuilt3DPieces(type))
            return DataKind::kBuiltPieces;  // built 3D pieces; the rebuilders make them again for a copy
        return IsDimensionType(type) ? DataKind::kDimension : DataKind::kNothing;
    }
}

// DataKindOf for the types below kTableTypes, looked up in one load once
// known: the dispose asks it for every object of a design. A zero entry is
// a type not asked for yet.
constexpr std::size_t kTableTypes = 1024;
constinit std::array<uint8_t, kTableTypes> sDataKinds{};

[[gnu::noinline]] DataKind NoteDataKind(int16_t type)
{
    const DataKind kind = DataKindOf(type);
    const auto index = static_cast<uint16_t>(type);
    if (index < kTableTypes)
        sDataKinds[index] = static_cast<uint8_t>(static_cast<uint8_t>(kind) + 1);
    return kind;
}

[[gnu::always_inline]] inline DataKind DataKindFor(int16_t type)
{
    const auto index = static_cast<uint16_t>(type);
    if (index < kTableTypes) {
        if (const uint8_t known = sDataKinds[index])
            return static_cast<DataKind>(known - 1);
    }
    return NoteDataKind(type);
}

// DeleteObjectData and DeleteObjectPoints, inline in DeleteObj: it runs for
// every object of a design that is closed or replaced.
template <Leaves kLeaves>
[[gnu::always_inline]] inline void FreeObjectData(Objex* object)
{
    if (!object)
        return;
    void* const data = object->typeData;
    const DataKind kind = DataKindFor(object->type);
    switch (kind) {
    case DataKind::kNothing:
        break;
    case DataKind::kAttachment:
        if (data)
            DeleteAttachmentRecord<kLeaves>(static_cast<AttachmentRecord*>(data));
        break;
    case DataKind::kRoofAttachment:
        if (data)
            DeleteRoofAttachmentRecord(static_cast<RoofAttachmentRecord*>(data));
        break;
    case DataKind::kPlantData:
        delete[] static_cast<char*>(data);
        break;
    case DataKind::kText:
        delete[] static_cast<char*>(data);
        // What the font's delete does, without the call: nothing to destroy.
        static_assert(std::is_trivially_destructible_v<LOGFONT>);
        GiveBackTo<kLeaves>(FontRecordPool(), reinterpret_cast<LOGFONT*>(object->optionValue));
        if constexpr (kLeaves == Leaves::kEmptyObject)
            object->optionValue = 0;
        break;
    case DataKind::kDimensionLabel:
        if (auto* label = static_cast<DimensionLabelRecord*>(data)) {
            Objex* owner = label->owner;
            if (owner && IsDimensionType(owner->type) && owner->typeData) {
                auto* info = static_cast<DimensionInfo*>(owner->typeData);
                if (info->labelObject == object)
                    info->labelObject = nullptr;
            }
            delete label;
        }
        break;
    case DataKind::kGroup:
        if (object->subtype == kCabinetGroup)
            delete static_cast<CabinetState*>(data);
        else if (object->subtype == kMeshGroup)
            DeleteFacetData(object);
        break;
    case DataKind::kBuiltPieces:
        DeleteOwnedList(static_cast<Objex*>(data));
        break;
    case DataKind::kDimension:
        if (data) {
            auto* info = static_cast<DimensionInfo*>(data);
            Objex* label = info->labelObject;
            if (label && label->type == kDimensionLabelObj && label->typeData) {
                auto* record = static_cast<DimensionLabelRecord*>(label->typeData);
                if (record->owner == object)
                    record->owner = nullptr;
            }
            delete info;
        }
        break;
    }
    // An object given back whole keeps its fields (nothing is written into a
    // large design's records only for them to go), but for a dimension's and
    // a label's data: each looks at the other's when the other went first.
    if (kLeaves == Leaves::kEmptyObject || kind == DataKind::kDimension || kind == DataKind::kDimensionLabel)
        object->typeData = nullptr;
}

template <Leaves kLeaves>
[[gnu::always_inline]] inline void FreeObjectPoints(Objex* object)
{
    if (!object)
        return;
    NoteModelChanged();
    const bool wall = object->type == kWallObj;
    // The pools looked up once, not for every point.
    RecordPool& points = PointPool();
    RecordPool* const trims = wall ? &TrimRecordPool() : nullptr;
    for (Poinz* point = object->firstPoint; point;) {
        Poinz* next = point->next;
        if (kLeaves != Leaves::kRoomOnly && next) {
            // The lines its freeing reads: its link, a wall point's trims
            // and, where it is given back for reuse, its start (linked
            // through it; room let go is not written); the other lines of
            // a point are not read. (Not in a small design freed whole,
            // which stays in the cache.)
            const char* const bytes = reinterpret_cast<const char*>(next);
            if constexpr (kLeaves == Leaves::kEmptyObject)
                __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + offsetof(Poinz, next));
            if (trims) {
                __builtin_prefetch(bytes + offsetof(Poinz, leftTrim));
                __builtin_prefetch(bytes + offsetof(Poinz, rightTrim));
            }
        }
        if (trims) {
            FreeTrimRecord<kLeaves>(point->leftTrim, *trims);
            FreeTrimRecord<kLeaves>(point->rightTrim, *trims);
        }
        GiveBackTo<kLeaves>(points, point);
        point = next;
    }
    if constexpr (kLeaves == Leaves::kEmptyObject) {
        object->firstPoint = nullptr;
        object->lastPointHint = nullptr;
        object->pointCount = 0;
    }
}
// DeleteObj's steps, inline in the loops that free a layer's objects and an
// object's lists: most of a design's objects are freed there. kRoomOnly or
// kRoomOnlyAskingAhead while a design is freed whole.
template <Leaves kLeaves>
[[gnu::always_inline]] inline void FreeObject(Objex* object)
{
    if (!object)
        return;
    gRenderHooks.DeleteRendererObject(object);
    if (gWorkbenchObject == object)
        gWorkbenchObject = nullptr;
    if (object->pathObject) {
        DisposeObjectPath(object);
        if (object->type != kPhotoObj)
            object->sourceObject = nullptr;
    }
    if constexpr (kLeaves != Leaves::kEmptyObject) {
        // The design's layers let go of their hints before the first object
        // went; its own layer, when that is none of the design's, can still
        // name it.
        if (object->layer && object->layer->lastObjectHint == object)
            object->layer->lastObjectHint = nullptr;
    } else {
        // Unlinked first, so that the last object of a layer hands its layer's
        // append hint to the one before it; then no hint names it any more.
        UnlinkObject(object);
        ForgetObjectHints(object);
    }
    FreeObjectData<kLeaves>(object);
    FreeObjectPoints<kLeaves>(object);
    if (object->plantInfo) {
        gLibraryHooks.DeletePlantInfo(object->plantInfo);
        object->plantInfo = nullptr;
    }
    delete[] object->name;
    if (object->type == kPhotoObj) {
        delete[] static_cast<char*>(object->sourceObject);
        object->sourceObject = nullptr;
    }
    // Each list let go before it is freed: its objects, unlinked one by one,
    // then leave this one alone.
    Objex* const children = object->firstChild;
    if constexpr (kLeaves == Leaves::kEmptyObject) {
        object->name = nullptr;
        object->firstChild = nullptr;
    }
    DeleteOwnedList(children);
    Objex* const companions = object->firstCompanion;
    if constexpr (kLeaves == Leaves::kEmptyObject)
        object->firstCompanion = nullptr;
    DeleteOwnedList(companions);
    GiveBackTo<kLeaves>(ObjectPool(), object);
}

template <Leaves kLeaves>
void FreeObjectList(Objex* first)
{
    while (first) {
        Objex* next = first->next;
        if constexpr (kLeaves == Leaves::kEmptyObject) {
            first->prev = nullptr;
            first->next = nullptr;
        }
        FreeObject<kLeaves>(first);
        first = next;
    }
}

template <Leaves kLeaves>
void FreeLayerObjects(Layer* layer)
{
    Objex* object = layer->firstObject;
    layer->firstObject = nullptr;
    layer->lastObjectHint = nullptr;
    while (object) {
        Objex* next = object->next;
        if (kLeaves != Leaves::kRoomOnly && next)  // asked for early, as the points are
            AskForRecord<sizeof(Objex)>(next);
        if constexpr (kLeaves == Leaves::kEmptyObject) {
            object->prev = nullptr;
            object->next = nullptr;
        }
        FreeObject<kLeaves>(object);
        gRefreshRender = 1;
        object = next;
    }
}
}  // namespace

void DeleteObj(Objex* object)
{
    switch (sFreeing) {
    case Leaves::kEmptyObject: FreeObject<Leaves::kEmptyObject>(object); break;
    case Leaves::kRoomOnly: FreeObject<Leaves::kRoomOnly>(object); break;
    case Leaves::kRoomOnlyAskingAhead: FreeObject<Leaves::kRoomOnlyAskingAhead>(object); break;
    }
}

void DeleteObjectList(Objex* first)
{
    switch (sFreeing) {
    case Leaves::kEmptyObject: FreeObjectList<Leaves::kEmptyObject>(first); break;
    case Leaves::kRoomOnly: FreeObjectList<Leaves::kRoomOnly>(first); break;
    case Leaves::kRoomOnlyAskingAhead: FreeObjectList<Leaves::kRoomOnlyAskingAhead>(first); break;
    }
}

bool DeleteEntireWallObject(Objex* object)
{
    if (!object)
        return false;
    if (object->type != kWallObj)
        return true;
    for (const Poinz* point = object->firstPoint; point; point = point->next) {
        if (!point->selected)
            return false;
    }
    return true;
}

bool DeleteWallSegmentObject(Objex* wall, Poinz** first, Poinz** second)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    if (!wall || wall->type != kWallObj)
        return false;
    const SegmentChoice choice = FindSelectedSegment(wall);
    if (first)
        *first = choice.first;
    if (!choice.found)
        return false;
    if (second)
        *second = choice.second;
    DeleteSegmentAttachments(wall, choice.first, choice.second);
    return true;
}

void DeleteObjItem(Objex* object)
{
    if (!object)
        return;
    if (DeleteEntireWallObject(object))
        DeleteObj(object);
    else
        DeleteWallSegment(object);
}

void DeleteObjectData(Objex* object) { FreeObjectData<Leaves::kEmptyObject>(object); }

void DeleteTrimRecord(intptr_t trim) { FreeTrimRecord<Leaves::kEmptyObject>(trim, TrimRecordPool()); }

void DeleteObjectPoints(Objex* object) { FreeObjectPoints<Leaves::kEmptyObject>(object); }


void DeleteLayerObjects(Layer* layer)
{
    if (!layer)
        return;
    NoteModelChanged();
    switch (sFreeing) {
    case Leaves::kEmptyObject: FreeLayerObjects<Leaves::kEmptyObject>(layer); break;
    case Leaves::kRoomOnly: FreeLayerObjects<Leaves::kRoomOnly>(layer); break;
    case Leaves::kRoomOnlyAskingAhead: FreeLayerObjects<Leaves::kRoomOnlyAskingAhead>(layer); break;
    }
}

void DeleteDesignObjects(DocumentModel* document)
{
    if (!document)
        return;
    ScopedGlobal<DocumentModel*> current(gCurDocument, document);
    NoteModelChanged();
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        layer->lastObjectHint = nullptr;
    ScopedGlobal<Leaves> whole(sFreeing,
                               RecordPool::DesignAsksAhead() ? Leaves::kRoomOnlyAskingAhead : Leaves::kRoomOnly);
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
}

void HostDeleteLayer(Layer* layer)
{
    if (!gCurDocument || !layer)
        return;
    DocumentModel* const document = gCurDocument;
    Layer* const neighbour = layer->prev ? layer->prev : layer->next;
    if (document->itsLayers == layer)
        document->itsLayers = neighbour;
    if (document->itsCurLayer == layer)
        document->itsCurLayer = neighbour;
    // The document must not keep naming a freed layer.
    if (document->itsCur2DLayer == layer)
        document->itsCur2DLayer = nullptr;
    if (document->itsTopoLayer == layer)
        document->itsTopoLayer = nullptr;
    UnlinkLayer(layer);
    DeleteLayerObjects(layer);
    delete layer;
}

constinit Replaceable<void(Layer*)> DeleteLayer(&HostDeleteLayer);
