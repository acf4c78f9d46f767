/*
 * Merges a tool's returned file into the current document in two phases. PlugOutFileRead first
 * reads the whole file into a MergePlan: DoReadPlugOutObjects collects new objects and the host
 * objects to remove, and ReadPlugInBlocks adds the data blocks. Until then the host's objects are
 * only looked up, so a damaged file needs no more than MergePlan::Discard. If all was read,
 * ApplyMergePlan removes, renumbers, appends and stores, in that order.
 */
#include "engine/fileformats/exchange_read_result.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_palette_links.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/object_ids.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

bool gReadingFgProFile = false;

namespace {

void ResetExchangeReadResultGlobals() { gReadingFgProFile = false; }

[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetExchangeReadResultGlobals);

constexpr const char* kUnableToLoad = "Unable to load the Auxlet Exchange file.";
constexpr const char* kUnableToLoadDetail =
    "Please ensure the file is not damaged and was not created by a Auxlet which was intended for use by a "
    "more recent version of Velmor! Domisto.";

// What a returned file asks for, gathered before the design is touched.
struct MergePlan {
    // The layer is noted with the object because the target layer can change with later records
    // before the merge is made.
    struct Placement {
        Objex* object;
        Layer* layer;
    };
    std::vector<Placement> placed;   // new top-level objects, in file order
    std::vector<Objex*> removals;    // host objects that go, each once
    std::vector<std::vector<uint8_t>> blocks;

    // Two records can name the same host object; listing it twice would make ApplyMergePlan delete
    // it twice.
    void Remove(Objex* hostObject)
    {
        if (std::find(removals.begin(), removals.end(), hostObject) == removals.end())
            removals.push_back(hostObject);
    }

    // A group emptied at its closing tag is placed no more (the group reader deletes it).
    void Unplace(Objex* object)
    {
        placed.erase(std::remove_if(placed.begin(), placed.end(),
                                    [object](const Placement& p) { return p.object == object; }),
                     placed.end());
    }

    // The placed objects belong to the plan until the merge and are deleted here, members included
    // with their groups. The removals are still the design's own objects and are merely forgotten.
    void Discard()
    {
        for (const Placement& p : placed)
            DeleteObj(p.object);
        placed.clear();
        removals.clear();
        blocks.clear();
    }
};

Layer* CurrentLayer()
{
    return gCurDocument ? gCurDocument->itsCurLayer : nullptr;
}

// Reads the object section. A 309 names a host object that the next object
// record replaces; a replace that gets no object record removes nothing. A
// 310 removes its host object. Both take effect only when the merge is made.
void DoReadPlugOutObjects(uint32_t toolID, MergePlan* plan)
{
    Layer* target = CurrentLayer();
    Objex* pendingReplace = nullptr;
    ExchangeGroupReader groups;
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        // Data that ends without the closing tag finishes the section like the tag itself; only a
        // read marked as damaged rejects the file.
        if (!tag || *tag == kExTagEnd)
            return;
        switch (*tag) {
        case kExTagLayerName: {
            Layer* named = ReadAPlugOutLayerName();
            // A layer name the document does not have falls back to the current layer, so the
            // objects are not lost.
            target = named ? named : CurrentLayer();
            break;
        }
        case kExTagReplace: {
            Objex* located = ReadAndLocatePlugOutObjectID();
            target = located ? located->layer : CurrentLayer();
            if (located)
                pendingReplace = located;
            break;
        }
        case kExTagRemove: {
            Objex* located = ReadAndLocatePlugOutObjectID();
            target = CurrentLayer();
            pendingReplace = nullptr;
            if (located)
                plan->Remove(located);
            break;
        }
        case kExTagObject: {
            Objex* object = ReadAPlugInObject(target, false);
            if (object && !groups.Place(object, target)) {
                groups.Delete(object);
                object = nullptr;
            }
            if (object) {
                // Only top-level objects enter the plan. Members hang on their group and reach the
                // layer with it.
                if (!groups.InGroup())
                    plan->placed.push_back({object, target});
                Objex* group = groups.OpenGroupObject();
                // Applies to the members of a mesh group, not to the group object itself, which
                // was read before its opening tag.
                if (groups.InGroup() && group && group->subtype == kMeshGroup) {
                    object->explicitUV = 1;
                    // A text's value is its font block, which it keeps.
                    if (!IsTextType(object->type))
                        object->optionValue = 0;
                    object->penWidth = -1.0f;
                }
                FinishReadObject(object);
                // The palette links must be taken now, while the replaced object still exists. A
                // refused record leaves object null, so the replacement waits for the next object
                // record and the host object is not removed in vain.
                if (pendingReplace) {
                    if (sInputVersion < 10000)
                        UpdateObjectPaletteLinks(pendingReplace, object);
                    plan->Remove(pendingReplace);
                    pendingReplace = nullptr;
                }
            }
            // Null is passed on too, so that an opening tag after a refused record does not pick
            // up an earlier object.
            groups.ObjectRead(object);
            break;
        }
        case kExTagGroupBegin: {
            Objex* group = groups.OpenGroup();
            // Marks the group as the tool's only if it has a subtype other than a mesh group's and
            // no owner yet; an owner already recorded is kept.
            if (group && toolID != kToolUnownedGroups && toolID != kToolOtherProductPro && group->subtype != 0
                && group->subtype != kMeshGroup && group->ownerToolID == 0)
                group->ownerToolID = static_cast<intptr_t>(toolID);
            break;
        }
        case kExTagGroupEnd: {
            Objex* group = groups.CloseGroup(true);
            // The plan must let go of the group before it is deleted. A host object that this
            // group was to replace stays listed for removal, so replacing with an empty group
            // amounts to removing.
            if (group && !group->firstChild) {
                plan->Unplace(group);
                groups.Delete(group);
            }
            break;
        }
        case kExTagCabinetBegin: groups.OpenCabinetGroup(DoReadPlugInCabinetState()); break;
        case kExTagCabinetEnd: groups.CloseGroup(false); break;
        default: break;
        }
        if (ExchangeReadDamaged())
            return;
    }
}

// Identifiers of every object and point of the design that stays.
struct IdentifiersInUse {
    std::unordered_set<uint32_t> objects;
    std::unordered_set<uint32_t> points;

    // Siblings are walked by the loop and members by recursion, so groups inside groups are
    // covered; a null object adds nothing.
    void Add(const Objex* object)
    {
        for (; object; object = object->next) {
            objects.insert(object->objectID);
            for (const Poinz* point = object->firstPoint; point; point = point->next)
                points.insert(point->pointID);
            Add(object->firstChild);
        }
    }
};

// An object of the result whose identifier another object of the design
// already has gets a new one, and so does a point.
void GiveUniqueIdentifiers(Objex* object, IdentifiersInUse* inUse, DocState* settings)
{
    for (; object; object = object->next) {
        // insert reports false when the identifier is already taken. The first holder keeps it,
        // and each new identifier is entered at once, so objects within the result are kept apart
        // from each other as well.
        if (!inUse->objects.insert(object->objectID).second) {
            uint32_t fresh;
            // Zero and identifiers in use are passed over: with the counter at 57 and 57 taken,
            // the object gets 58 and the counter is left at 59.
            do {
                fresh = settings->nextObjectID++;
            } while (fresh == 0 || inUse->objects.count(fresh));
            object->objectID = fresh;
            inUse->objects.insert(fresh);
        }
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            if (inUse->points.insert(point->pointID).second)
                continue;
            uint32_t fresh;
            do {
                fresh = settings->nextPointID++;
            } while (fresh == 0 || inUse->points.count(fresh));
            point->pointID = fresh;
            inUse->points.insert(fresh);
        }
        GiveUniqueIdentifiers(object->firstChild, inUse, settings);
    }
}

// Takes over everything the plan holds. It needs a current document with its state, which
// PlugOutFileRead has checked.
void ApplyMergePlan(MergePlan* plan, uint32_t toolID)
{
    for (Objex* hostObject : plan->removals) {
        UnlinkObject(hostObject);
        DeleteObj(hostObject);
    }
    // Gathered after the removals, so an object that replaces number 42 can keep 42 instead of
    // being given a new number.
    IdentifiersInUse inUse;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        inUse.Add(layer->firstObject);
    DocState* settings = gCurDocument->itsDocState;
    for (const MergePlan::Placement& p : plan->placed) {
        // Only the placed object itself, not the ones after it in no list.
        Objex* next = p.object->next;
        // GiveUniqueIdentifiers follows next, so the link is cut to keep it to this object and its
        // members.
        p.object->next = nullptr;
        GiveUniqueIdentifiers(p.object, &inUse, settings);
        p.object->next = next;
        AppendObjectToLayer(p.object, p.layer);
    }
    for (std::vector<uint8_t>& block : plan->blocks)
        StoreBlock(std::move(block), static_cast<int32_t>(toolID));
    // The objects now belong to their layers; a plan still listing them could delete them through
    // Discard.
    plan->placed.clear();
    plan->removals.clear();
    plan->blocks.clear();
}

void ShowUnableToLoad()
{
    ShowAlert(kUnableToLoad, kUnableToLoadDetail, true);
}

}  // namespace

Layer* ReadAPlugOutLayerName()
{
    std::optional<std::string> name = ReadExchangeString();
    if (!name)
        return nullptr;
    // A longer name is cut to what a layer's name field holds beside its terminator, so it is
    // compared in the form a layer can have.
    CutUtf8(&*name, sizeof Layer::name - 1);
    return GetLayerFromName(name->c_str());
}

// Searches the objects directly on the layers, not the members of groups. Null means either an
// unknown identifier or data that ended too early; only the second marks the read as damaged.
Objex* ReadAndLocatePlugOutObjectID()
{
    if (!ExchangeBytesLeft(4)) {
        MarkExchangeDamaged();
        return nullptr;
    }
    uint32_t id = 0;
    ReadStdULong(&id);
    for (Layer* layer = gCurDocument ? gCurDocument->itsLayers : nullptr; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->objectID == id)
                return object;
        }
    }
    return nullptr;
}

bool PlugOutFileRead(const char* path)
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return false;
    if (!ReadFileIntoStream(path))
        return false;
    BeginExchangeRead();
    const std::optional<uint32_t> toolID = DoReadPlugOutHeader();
    // sInputVersion is judged only after the header has been read. Nothing has been planned yet,
    // so releasing the stream is enough.
    if (!toolID || !IsExchangeVersion(sInputVersion)) {
        ReleaseInputStream();
        ShowUnableToLoad();
        return false;
    }
    gReadingFgProFile = *toolID == static_cast<uint32_t>(kToolOtherProductPro);
    SetExchangePeerTool(static_cast<int32_t>(*toolID));

    MergePlan plan;
    DoReadPlugOutObjects(*toolID, &plan);
    // After damage in the object section the stream position means nothing, so no blocks are
    // looked for.
    if (!ExchangeReadDamaged())
        ReadPlugInBlocks(&plan.blocks);
    ReleaseInputStream();
    if (ExchangeReadDamaged()) {
        plan.Discard();
        ShowUnableToLoad();
        return false;
    }
    ApplyMergePlan(&plan, *toolID);
    // Runs after the merge, when the appended objects and their final identifiers are in the
    // document.
    UpdateAllIDCounters();
    Refresh();
    gRenderHooks.RenderAllLayers();
    return true;
}
