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
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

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

// Takes the record out of its wall's chain of attachments.
[[gnu::always_inline]] inline void UnlinkFromChain(AttachmentRecord* record)
{
    if (record->chainPrev)
        record->chainPrev->chainNext = record->chainNext;
    if (record->chainNext)
        record->chainNext->chainPrev = record->chainPrev;
}

// Whether the record owns a list or a profile. Most own none (frames and
// parts are built when asked for): one test for all of them.
[[gnu::always_inline]] inline bool OwnsLists(const AttachmentRecord* record)
{
    const uintptr_t owned = [record]<std::size_t... List>(std::index_sequence<List...>) {
        return (reinterpret_cast<uintptr_t>(record->partLists[List]) | ... |
                (reinterpret_cast<uintptr_t>(record->frameList) |
                 reinterpret_cast<uintptr_t>(record->sideOneProfile) |
                 reinterpret_cast<uintptr_t>(record->sideTwoProfile)));
    }(std::make_index_sequence<std::size(AttachmentRecord{}.partLists)>{});
    return owned != 0;
}

template <Leaves kLeaves>
void DeleteAttachmentRecord(AttachmentRecord* record)
{
    UnlinkFromChain(record);
    if (OwnsLists(record))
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
// The renderer's and the workbench's hold on an object that goes.
[[gnu::always_inline]] inline void DropObjectHolds(Objex* object)
{
    gRenderHooks.DeleteRendererObject(object);
    if (gWorkbenchObject == object)
        gWorkbenchObject = nullptr;
}

// DeleteObj's steps, inline in the loops that free a layer's objects and an
// object's lists: most of a design's objects are freed there. kRoomOnly or
// kRoomOnlyAskingAhead while a design is freed whole.
template <Leaves kLeaves>
[[gnu::always_inline]] inline void FreeObject(Objex* object)
{
    if (!object)
        return;
    DropObjectHolds(object);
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

namespace {
// The steps of a walked dispose (DesignDisposeWalk), one word each: a record
// or object address with the step in its low bits (records and objects lie
// on 8 bytes), or kOther followed by a word with the address, for the steps
// that come once in many objects.
enum Step : uintptr_t {
    kLetGoPoint,
    kLetGoTrim,
    kFreeAttachment,  // unlinked from its chain, then let go
    kBeginObject,     // the renderer's and the workbench's hold dropped
    kLetGoObject,
    kLetGoTopObject,  // and the 3D view redrawn, as after each of a layer's objects
    kFreeData,        // the object's type data freed as FreeObjectData does
    kOther,
};
constexpr uintptr_t kStepBits = 7;
// The steps after kOther, in the word's bits above kStepBits.
enum OtherStep : uintptr_t {
    kEmptyLayer,    // the layer lets go of its objects, as DeleteLayerObjects does first
    kFreeWhole,     // the object freed as FreeObject does (a path, a plant, a photo, a trim's profile)
    kFreeWholeTop,  // the same for one of a layer's objects
    kFreeChars,     // an object's name, a text's characters
    kFreePath,      // an object's cached path
    kLetGoFont,     // a text's font
};

// A line a step reads, asked for some steps before it.
struct StepAsk {
    std::size_t step;
    const void* line;
};

struct DisposePlan {
    std::vector<uintptr_t> steps;
    // In the order of the steps.
    std::vector<StepAsk> asks;
    // The design's layers and their first objects, as walked: a dispose
    // runs from the steps only where they are the same.
    std::vector<std::pair<Layer*, Objex*>> layers;
    bool complete = false;
};

// Asks for a record's lines as read once: the walk runs beside a read whose
// own records need the shared cache, and the walked design's lines push
// them out of it; asked for so, they cost the read beside it less (and the
// walk is a step ahead on its links).
template <std::size_t Size>
[[gnu::always_inline]] inline void AskOnce(const void* record)
{
    const char* const bytes = static_cast<const char*>(record);
    [&]<std::size_t... Line>(std::index_sequence<Line...>) __attribute__((always_inline)) {
        (__builtin_prefetch(bytes + Line * 64, 0, 0), ...);
    }(std::make_index_sequence<(Size + 63) / 64>{});
}

// Notes the steps of freeing a design whole (FreeLayerObjects<kRoomOnly>),
// reading the design and writing only the plan.
class DisposeWalker {
public:
    explicit DisposeWalker(DisposePlan& plan) : plan_(plan) {}

    void Walk(const DocumentModel& document)
    {
        plan_.steps.clear();
        plan_.asks.clear();
        plan_.layers.clear();
        plan_.complete = false;
        try {
            for (Layer* layer = document.itsLayers; layer; layer = layer->next)
                plan_.layers.emplace_back(layer, layer->firstObject);
            for (const auto& [layer, first] : plan_.layers) {
                Other(kEmptyLayer, layer);
                if (first)
                    AskOnce<sizeof(Objex)>(first);
                for (Objex* object = first; object; object = object->next)
                    WalkObject(object, true);
            }
            plan_.complete = true;
        } catch (const std::bad_alloc&) {
            plan_.steps.clear();
            plan_.asks.clear();
        }
    }

private:
    void Put(Step step, const void* address)
    {
        const auto word = reinterpret_cast<uintptr_t>(address);
        if (word & kStepBits) [[unlikely]]
            throw std::bad_alloc();  // no room for the step's bits: freed as usual
        plan_.steps.push_back(word | step);
    }
    void Other(OtherStep step, const void* address)
    {
        plan_.steps.push_back(step << 3 | kOther);
        plan_.steps.push_back(reinterpret_cast<uintptr_t>(address));
    }
    // Asks for the line of `field` for the step put next.
    void Ask(const void* field)
    {
        if (field)
            plan_.asks.push_back({plan_.steps.size(), field});
    }
    template <typename Record, typename Field>
    void Ask(const Record* record, Field Record::*field)
    {
        if (record)
            Ask(&(record->*field));
    }
    // The lines FreeObjectData reads of an object and of what it names.
    void AskForData(const Objex* object, DataKind kind)
    {
        Ask(object, &Objex::type);
        Ask(object, &Objex::typeData);
        if (kind == DataKind::kDimension) {
            const auto* info = static_cast<const DimensionInfo*>(object->typeData);
            Ask(info, &DimensionInfo::labelObject);
            const Objex* label = info ? info->labelObject : nullptr;
            Ask(label, &Objex::type);
            Ask(label, &Objex::typeData);
        } else if (kind == DataKind::kDimensionLabel) {
            const auto* record = static_cast<const DimensionLabelRecord*>(object->typeData);
            Ask(record, &DimensionLabelRecord::owner);
            const Objex* owner = record ? record->owner : nullptr;
            Ask(owner, &Objex::type);
            Ask(owner, &Objex::typeData);
        }
    }

    bool InDesign(const Layer* layer) const
    {
        if (!layer)
            return true;
        for (const auto& walked : plan_.layers) {
            if (walked.first == layer)
                return true;
        }
        return false;
    }

    // The objects of a list, each as FreeObjectList frees it.
    void WalkList(Objex* first)
    {
        if (first)
            AskOnce<sizeof(Objex)>(first);
        for (Objex* object = first; object; object = object->next)
            WalkObject(object, false);
    }

    void WalkObject(Objex* object, bool top)
    {
        const std::size_t begun = plan_.steps.size();
        if (object->next)
            AskOnce<sizeof(Objex)>(object->next);
        if (object->firstPoint)
            AskOnce<sizeof(Poinz)>(object->firstPoint);
        if (object->plantInfo || object->type == kPhotoObj || !InDesign(object->layer))
            return Whole(object, top, begun);
        Put(kBeginObject, object);
        if (object->pathObject)
            Other(kFreePath, object);
        if (!WalkData(object) || !WalkPoints(object))
            return Whole(object, top, begun);
        if (object->name)
            Other(kFreeChars, object->name);
        WalkList(object->firstChild);
        WalkList(object->firstCompanion);
        Put(top ? kLetGoTopObject : kLetGoObject, object);
    }

    // What is noted so far for the object goes; it is freed as a whole.
    void Whole(Objex* object, bool top, std::size_t begun)
    {
        plan_.steps.resize(begun);
        Other(top ? kFreeWholeTop : kFreeWhole, object);
    }

    // The steps for FreeObjectData; false where they would not do.
    bool WalkData(Objex* object)
    {
        void* const data = object->typeData;
        const DataKind kind = DataKindOf(object->type);
        switch (kind) {
        case DataKind::kNothing:
            return true;
        case DataKind::kAttachment:
            if (data) {
                const auto* record = static_cast<const AttachmentRecord*>(data);
                if (OwnsLists(record)) {
                    AskForData(object, kind);
                    Put(kFreeData, object);
                } else {
                    Ask(record, &AttachmentRecord::chainPrev);
                    Ask(record->chainPrev, &AttachmentRecord::chainNext);
                    Ask(record->chainNext, &AttachmentRecord::chainPrev);
                    Put(kFreeAttachment, record);
                }
            }
            return true;
        case DataKind::kText:
            // What FreeObjectData does for a text, without reading it again.
            Other(kFreeChars, data);
            Other(kLetGoFont, reinterpret_cast<const void*>(object->optionValue));
            return true;
        case DataKind::kBuiltPieces:
            WalkList(static_cast<Objex*>(data));
            return true;
        default:
            AskForData(object, kind);
            Put(kFreeData, object);
            return true;
        }
    }

    bool WalkPoints(const Objex* object)
    {
        const bool wall = object->type == kWallObj;
        for (const Poinz* point = object->firstPoint; point; point = point->next) {
            if (point->next)
                AskOnce<sizeof(Poinz)>(point->next);
            if (wall) {
                for (const intptr_t trim : {point->leftTrim, point->rightTrim}) {
                    const auto* record = reinterpret_cast<const TrimRecord*>(trim);
                    if (record && (record->baseProfile || record->topProfile))
                        return false;
                    if (record)
                        Put(kLetGoTrim, record);
                }
            }
            Put(kLetGoPoint, point);
        }
        return true;
    }

    DisposePlan& plan_;
};

// The one thread that walks designs ahead of their dispose, made at the
// first large open and joined at exit.
class DisposeWalkThread {
public:
    static DisposeWalkThread* Get()
    {
        static DisposeWalkThread thread;
        return thread.Running() ? &thread : nullptr;
    }

    ~DisposeWalkThread()
    {
        if (!Running())
            return;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

    // False while a walk is open.
    bool Start(const DocumentModel& document)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (open_)
            return false;
        open_ = true;
        document_ = &document;
        wake_.notify_one();
        return true;
    }

    // Waits for the open walk and answers its plan, until Close.
    const DisposePlan& Wait()
    {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [this] { return !document_; });
        return plan_;
    }

    void Close()
    {
        Wait();
        const std::lock_guard<std::mutex> hold(lock_);
        open_ = false;
    }

private:
    DisposeWalkThread()
    {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
        }
    }

    bool Running() const { return worker_.joinable(); }

    void Run()
    {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || document_; });
            if (stop_)
                return;
            const DocumentModel* const document = document_;
            hold.unlock();
            DisposeWalker(plan_).Walk(*document);
            hold.lock();
            document_ = nullptr;
            done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const DocumentModel* document_ = nullptr;  // the design being walked
    bool open_ = false;  // a walk started and not closed: plan_ is its
    bool stop_ = false;
    DisposePlan plan_;
    std::thread worker_;
};

// How many steps before a step the lines it reads are asked for: the steps
// lie in one array, so the records they name are asked for long before they
// are freed, where the design's own links would give them one by one.
constexpr std::size_t kStepsAhead = 64;

// The dispose from a walk's steps; kLeaves as for the objects freed whole.
template <Leaves kLeaves>
void FreeByPlan(const DisposePlan& plan)
{
    const uintptr_t* const first = plan.steps.data();
    const uintptr_t* step = first;
    const uintptr_t* const end = step + plan.steps.size();
    const StepAsk* ask = plan.asks.data();
    const StepAsk* const asksEnd = ask + plan.asks.size();
    for (; step < end; ++step) {
        for (const std::size_t asked = static_cast<std::size_t>(step - first) + kStepsAhead;
             ask < asksEnd && ask->step <= asked; ++ask)
            __builtin_prefetch(ask->line, 1);
        void* const address = reinterpret_cast<void*>(*step & ~kStepBits);
        switch (*step & kStepBits) {
        case kLetGoPoint:
            PointPool().LetGoRecord<false>(static_cast<Poinz*>(address));
            break;
        case kLetGoTrim:
            TrimRecordPool().LetGoRecord<false>(static_cast<TrimRecord*>(address));
            break;
        case kFreeAttachment: {
            auto* record = static_cast<AttachmentRecord*>(address);
            UnlinkFromChain(record);
            AttachmentRecordPool().LetGoRecord<false>(record);
            break;
        }
        case kBeginObject: {
            DropObjectHolds(static_cast<Objex*>(address));
            NoteModelChanged();
            break;
        }
        case kLetGoObject:
            ObjectPool().LetGoRecord<false>(static_cast<Objex*>(address));
            break;
        case kLetGoTopObject:
            ObjectPool().LetGoRecord<false>(static_cast<Objex*>(address));
            gRefreshRender = 1;
            break;
        case kFreeData:
            FreeObjectData<kLeaves>(static_cast<Objex*>(address));
            break;
        case kOther: {
            const uintptr_t other = *step >> 3;
            void* const named = reinterpret_cast<void*>(*++step);
            switch (other) {
            case kEmptyLayer: {
                auto* layer = static_cast<Layer*>(named);
                NoteModelChanged();
                layer->firstObject = nullptr;
                layer->lastObjectHint = nullptr;
                break;
            }
            case kFreeWhole:
                FreeObject<kLeaves>(static_cast<Objex*>(named));
                break;
            case kFreeWholeTop:
                FreeObject<kLeaves>(static_cast<Objex*>(named));
                gRefreshRender = 1;
                break;
            case kFreeChars:
                delete[] static_cast<char*>(named);
                break;
            case kLetGoFont:
                // What the font's delete does, without the call: nothing to destroy.
                static_assert(std::is_trivially_destructible_v<LOGFONT>);
                FontRecordPool().LetGoRecord<false>(static_cast<LOGFONT*>(named));
                break;
            case kFreePath: {
                auto* object = static_cast<Objex*>(named);
                DisposeObjectPath(object);
                object->sourceObject = nullptr;  // never a photo's: those are freed whole
                break;
            }
            }
            break;
        }
        }
    }
}

// Whether the document holds the layers the plan was walked on, each with
// the objects it had then.
bool PlanFits(const DisposePlan& plan, const DocumentModel& document)
{
    if (!plan.complete)
        return false;
    const Layer* layer = document.itsLayers;
    for (const auto& [walked, first] : plan.layers) {
        if (layer != walked || layer->firstObject != first)
            return false;
        layer = layer->next;
    }
    return !layer;
}

// The whole-design dispose's way of freeing for a design of this size.
Leaves WholeDesignLeaves()
{
    return RecordPool::DesignAsksAhead() ? Leaves::kRoomOnlyAskingAhead : Leaves::kRoomOnly;
}

void ForgetLayerHints(DocumentModel* document)
{
    NoteModelChanged();
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        layer->lastObjectHint = nullptr;
}
}  // namespace

void DeleteDesignObjects(DocumentModel* document)
{
    if (!document)
        return;
    ScopedGlobal<DocumentModel*> current(gCurDocument, document);
    ForgetLayerHints(document);
    ScopedGlobal<Leaves> whole(sFreeing, WholeDesignLeaves());
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
}

// 32 MB of records, as much as the processors' shared cache holds: a smaller
// design is partly still in it when it goes, and its open was found slower
// with the walk beside the read than with the dispose chasing its links.
std::size_t gDisposeWalkFromBlocks = 512;

DesignDisposeWalk::DesignDisposeWalk(const DocumentModel& document)
{
    if (RecordPool::AllBlockCount() < gDisposeWalkFromBlocks)
        return;
    DisposeWalkThread* const thread = DisposeWalkThread::Get();
    started_ = thread && thread->Start(document);
}

DesignDisposeWalk::~DesignDisposeWalk()
{
    if (started_)
        DisposeWalkThread::Get()->Close();
}

bool DeleteDesignObjects(DocumentModel* document, DesignDisposeWalk& walk)
{
    if (!walk.started_) {
        DeleteDesignObjects(document);
        return false;
    }
    const DisposePlan& plan = DisposeWalkThread::Get()->Wait();
    if (!document || !PlanFits(plan, *document)) {
        DeleteDesignObjects(document);
        return false;
    }
    ScopedGlobal<DocumentModel*> current(gCurDocument, document);
    ForgetLayerHints(document);
    const Leaves leaves = WholeDesignLeaves();
    ScopedGlobal<Leaves> whole(sFreeing, leaves);
    if (leaves == Leaves::kRoomOnlyAskingAhead)
        FreeByPlan<Leaves::kRoomOnlyAskingAhead>(plan);
    else
        FreeByPlan<Leaves::kRoomOnly>(plan);
    return true;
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
