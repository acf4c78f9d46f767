/*
 * Builds deep copies of drawing objects. Both public entry points run one shared routine, which
 * creates the copy, fills its plain fields, copies and flips its points, links it, copies its type
 * data and finally recurses into the children. That order matters, because type data is mapped
 * through the copy's parent and points. Objects held inside type records are copied through the
 * same routine, unlinked and without an offset, and the record code links them itself. Photo
 * copies also advance the shared counter gCurrentPhotoTextureID.
 */
#include "engine/model/duplicating.h"

#include "engine/model/document_lists.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/library_hooks.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"

#include <new>

namespace {
// Only the object that GetRootObject answers is examined, so a part is judged by the group at its
// root and not by its immediate parent.
bool IsOwnedByTool(Objex* object)
{
    Objex* root = GetRootObject(object);
    return root && root->type == kGroupObj && root->ownerToolID != 0;
}

// With no parent, no sibling and no layer append, LinkCopy attaches the result nowhere; the caller
// has to place it in a record or list. It can be null, for lack of memory or because the source
// belongs to a tool's group.
Objex* PlainCopy(Objex* source)
{
    return DuplicateObject(source, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
}

// Copies a list held by a record, object by object, in order; a copy that
// cannot be made is left out. `linkBack` also sets the prev links.
Objex* CopyOwnedList(Objex* first, Objex* parent, bool linkBack)
{
    Objex* head = nullptr;
    Objex* last = nullptr;
    for (Objex* object = first; object; object = object->next) {
        Objex* copy = PlainCopy(object);
        // Skipping leaves last where it was, so the chain closes over the gap: if B of A, B, C
        // fails, the copy of A links straight to the copy of C.
        if (!copy)
            continue;
        if (parent)
            copy->parent = parent;
        if (last) {
            last->next = copy;
            if (linkBack)
                copy->prev = last;
        } else {
            head = copy;
        }
        last = copy;
    }
    return head;
}

// For a record field that holds one object: the source's siblings are not followed, and a null
// field stays null.
Objex* CopySingle(Objex* object, Objex* parent)
{
    if (!object)
        return nullptr;
    Objex* copy = PlainCopy(object);
    if (copy)
        copy->parent = parent;
    return copy;
}

// Counts from 0. A point that is not in the object's list gives -1, which PointAt turns into null.
int PointIndex(const Objex* object, const Poinz* point)
{
    int index = 0;
    for (const Poinz* walk = object->firstPoint; walk; walk = walk->next, ++index) {
        if (walk == point)
            return index;
    }
    return -1;
}

// An index past the end also gives null, since the walk runs out before the count reaches 0.
Poinz* PointAt(Objex* object, int index)
{
    if (index < 0)
        return nullptr;
    Poinz* walk = object->firstPoint;
    for (; walk && index > 0; --index)
        walk = walk->next;
    return walk;
}

// The point of the copy's host at the same place in the list as the anchor.
Poinz* MapAnchor(Objex* sourceHost, Objex* copyHost, const Poinz* anchor)
{
    // Anchors point into the host's own point list, so the pointer itself cannot be reused. If the
    // anchor is the source host's third point, its index is 2 and the result is the third point of
    // the copy's host. Both lists must therefore run in the same order.
    return anchor ? PointAt(copyHost, PointIndex(sourceHost, anchor)) : nullptr;
}

AttachmentRecord* CopyAttachmentRecord(const AttachmentRecord& from, Objex* source, Objex* copy)
{
    // The parentheses value-initialize the record, which matters for the early return below that
    // leaves most fields unassigned.
    auto* record = new (std::nothrow) AttachmentRecord();
    if (!record)
        return nullptr;
    record->attachType = from.attachType;
    record->style = from.style;
    // Without a host on both sides there are no point lists to map the anchors between, so the
    // record keeps just its attachment type and style.
    if (!source->parent || !copy->parent)
        return record;
    record->startPoint = MapAnchor(source->parent, copy->parent, from.startPoint);
    record->endPoint = MapAnchor(source->parent, copy->parent, from.endPoint);
    record->startDistance = from.startDistance;
    record->endDistance = from.endDistance;
    record->width = from.width;
    record->height = from.height;
    record->elevation = from.elevation;
    record->flipped = from.flipped;
    record->swingAngle = from.swingAngle;
    record->swingCode = from.swingCode;
    record->verticalDividers = from.verticalDividers;
    record->horizontalDividers = from.horizontalDividers;
    record->trimWidth = from.trimWidth;
    // The parts take the attachment copy as their parent and are chained by next alone; the roof
    // records below do the reverse, with prev links and no parent passed.
    for (int i = 0; i < kAttachmentPartLists; ++i)
        record->partLists[i] = CopyOwnedList(from.partLists[i], copy, false);
    record->sideOneCustom = from.sideOneCustom;
    record->sideOneTextureID = from.sideOneTextureID;
    record->sideOneScale = from.sideOneScale;
    record->sideOneColor = from.sideOneColor;
    record->sideOneProfile = CopySingle(from.sideOneProfile, copy);
    record->sideTwoCustom = from.sideTwoCustom;
    record->sideTwoTextureID = from.sideTwoTextureID;
    record->sideTwoScale = from.sideTwoScale;
    record->sideTwoColor = from.sideTwoColor;
    record->sideTwoProfile = CopySingle(from.sideTwoProfile, copy);
    return record;
}

// Starts from a member-by-member copy, then replaces the host and every object list. Until that is
// done the new record still points at the source's lists, so a pointer field added to the record
// needs its own replacement here.
RoofAttachmentRecord* CopyRoofAttachmentRecord(const RoofAttachmentRecord& from, Objex* copy)
{
    auto* record = new (std::nothrow) RoofAttachmentRecord(from);
    if (!record)
        return nullptr;
    record->host = copy;
    record->symbolList = CopyOwnedList(from.symbolList, nullptr, true);
    for (int i = 0; i < kRoofAttachmentPartLists; ++i)
        record->partLists[i] = CopyOwnedList(from.partLists[i], nullptr, true);
    return record;
}


// The first destination that applies wins: sibling, then parent, then layer. The model is marked
// as changed even when the copy stays unlinked.
void LinkCopy(Objex* copy, Objex* source, Objex* newParent, Objex* previousSibling, bool appendToLayer)
{
    NoteModelChanged();
    if (previousSibling) {
        copy->parent = previousSibling->parent;
        copy->prev = previousSibling;
        copy->next = previousSibling->next;
        // The old successor is reached through previousSibling->next, so its prev link has to be
        // set before that pointer is overwritten. Inserting B after A in the list A, C gives A, B,
        // C.
        if (previousSibling->next)
            previousSibling->next->prev = copy;
        previousSibling->next = copy;
    } else if (newParent) {
        // At the head, so that children the parent already has stay in its list.
        copy->parent = newParent;
        copy->prev = nullptr;
        copy->next = newParent->firstChild;
        if (newParent->firstChild)
            newParent->firstChild->prev = copy;
        newParent->firstChild = copy;
    } else if (appendToLayer) {
        // The copy joins the layer of its source, which need not be the current layer.
        AppendObjectToLayer(copy, source->layer);
    }
}
}  // namespace

// One identifier covers all the surfaces of one object, and the counter moves once per object: at
// 20007 the slots and point sides all get 20007 and the counter becomes 20008. The points must
// already be in the list, or their sides are missed.
void GivePhotoTextureIDs(Objex* object)
{
    const int32_t id = gCurrentPhotoTextureID++;
    object->textureID2 = id;
    object->textureID3 = id;
    object->textureID4 = id;
    for (Poinz* p = object->firstPoint; p; p = p->next) {
        p->leftTextureID = id;
        p->rightTextureID = id;
    }
}

// The trim value is a TrimRecord pointer kept in an integer. The record is copied whole and then
// both profile pointers are replaced, because otherwise two records would hold the same profile
// objects. A profile that cannot be copied becomes null, while a record that cannot be allocated
// gives 0.
intptr_t DuplicateTrimRecord(intptr_t trim)
{
    const auto* from = reinterpret_cast<const TrimRecord*>(trim);
    if (!from)
        return 0;
    auto* record = new (std::nothrow) TrimRecord(*from);
    if (!record)
        return 0;
    record->baseProfile = from->baseProfile ? PlainCopy(from->baseProfile) : nullptr;
    record->topProfile = from->topProfile ? PlainCopy(from->topProfile) : nullptr;
    return reinterpret_cast<intptr_t>(record);
}

// Appends to the points the copy already has, so it expects a copy with an empty list. A point
// that cannot be created is left out and the rest are still copied.
void DuplicateObjectPoints(Objex* source, Objex* copy, FloatPoint offset, uint8_t selected)
{
    if (!source || !copy)
        return;
    const bool wall = source->type == kWallObj;
    for (const Poinz* p = source->firstPoint; p; p = p->next) {
        // The offset applies to x and z of the position only. Height and tangents pass through
        // unchanged, so the shape of a curve is kept.
        Poinz* point = CreatePoint(p->kind, selected, p->locked, p->inTangent.x, p->inTangent.y, p->inTangent.z,
                                   p->position.x + offset.floatH, p->position.y, p->position.z + offset.floatV,
                                   p->outTangent.x, p->outTangent.y, p->outTangent.z, p->extraVector.x,
                                   p->extraVector.y, p->extraVector.z, copy);
        if (!point)
            continue;
        point->leftTextureID = p->leftTextureID;
        point->rightTextureID = p->rightTextureID;
        point->textureU = p->textureU;
        point->textureV = p->textureV;
        point->lengthAlongRing = p->lengthAlongRing;
        point->ringLength = p->ringLength;
        point->leftColor = p->leftColor;
        point->rightColor = p->rightColor;
        point->segmentBaseElevation = p->segmentBaseElevation;
        point->topStyle = p->topStyle;
        point->dimensionMethod = p->dimensionMethod;
        point->dimensionFlipped = p->dimensionFlipped;
        point->segmentFlags = p->segmentFlags;
        point->startHeight = p->startHeight;
        point->pitchA = p->pitchA;
        point->pitchB = p->pitchB;
        point->endHeight = p->endHeight;
        point->heightD = p->heightD;
        point->leftTextureScale = p->leftTextureScale;
        point->rightTextureScale = p->rightTextureScale;
        // Only a wall's trim values are treated as owned records and copied deeply. For other
        // types they are carried over as plain numbers.
        if (wall) {
            point->leftTrim = DuplicateTrimRecord(p->leftTrim);
            point->rightTrim = DuplicateTrimRecord(p->rightTrim);
        } else {
            point->leftTrim = p->leftTrim;
            point->rightTrim = p->rightTrim;
        }
        AppendPointToObject(point, copy);
    }
}

// Expects the copy to be linked and to have its points: attachment anchors are looked up through
// copy->parent, and photo identifiers are written to the points. Types without a case here get no
// type data from the source.
void DuplicateObjectData(Objex* source, Objex* copy)
{
    if (!source || !copy)
        return;
    void* const data = source->typeData;
    switch (source->type) {
    case kDoorObj:
    case kWindowObj:
    case kDeckStepsObj:
    case kComponentObj:
    case kAccessoryObj:
        if (data)
            copy->typeData = CopyAttachmentRecord(*static_cast<AttachmentRecord*>(data), source, copy);
        break;
    case kSkylightObj:
    case kDormerObj:
        if (data)
            copy->typeData = CopyRoofAttachmentRecord(*static_cast<RoofAttachmentRecord*>(data), copy);
        break;
    case kDynamicTextObj:
    case kStandardTextObj:
        copy->typeData = CopyText(static_cast<const char*>(data));
        // For text objects optionValue holds a pointer to a LOGFONT. The shared routine leaves the
        // field out for them, so a failed allocation gives 0 and not the source's block.
        if (const auto* font = reinterpret_cast<const LOGFONT*>(source->optionValue))
            copy->optionValue = reinterpret_cast<intptr_t>(new (std::nothrow) LOGFONT(*font));
        break;
    case kGroupObj:
        // Cabinet state is copied as one flat struct and needs data to be present. For a mesh
        // group the facet routine is given both objects and does its own lookup.
        if (source->subtype == kCabinetGroup && data)
            copy->typeData = new (std::nothrow) CabinetState(*static_cast<CabinetState*>(data));
        else if (source->subtype == kMeshGroup)
            DuplicateFacetData(source, copy);
        break;
    case kPlantObj:
        // Plants of this subtype alone have text in typeData and receive a new picture identifier;
        // other plants keep the texture identifiers copied from the source.
        if (source->subtype == 153) {
            copy->typeData = CopyText(static_cast<const char*>(data));
            GivePhotoTextureIDs(copy);
        }
        break;
    case kPhotoObj:
        // The text comes from the source's name, not from its sourceObject field.
        copy->sourceObject = CopyText(source->name);
        GivePhotoTextureIDs(copy);
        break;
    default:
        break;
    }
}

namespace {
// The routine behind both entry points. With measure false only this object keeps the shifted
// bounds; children go through DuplicateObject and are measured in any case.
Objex* Duplicate(Objex* source, Objex* newParent, Objex* previousSibling, FloatPoint offset, bool appendToLayer,
                 int32_t command, bool measure)
{
    if (!source)
        return nullptr;
    // Refused before anything is created. Children and objects held in records come through this
    // test again, so the bypass switch has to stay set until the whole copy is done.
    if (!gByPassAuxletGroupCheck && IsOwnedByTool(source))
        return nullptr;
    // The copy starts with the source's bounds moved by the offset: left 10 and right 30 with
    // floatH 5 become 15 and 35. A measured copy replaces them further down.
    FloatRect bounds = source->bounds;
    bounds.floatLeft += offset.floatH;
    bounds.floatRight += offset.floatH;
    bounds.floatTop += offset.floatV;
    bounds.floatBottom += offset.floatV;
    Objex* copy = CreateObject(source->type, source->closed, source->visible, source->fillColor, source->penColor,
                               source->penWidth, source->penStyle, source->fillPattern, bounds, nullptr, nullptr,
                               nullptr, source->layer, nullptr);
    if (!copy)
        return nullptr;
    copy->altColor = source->altColor;
    copy->ringCount = source->ringCount;
    copy->capped = source->capped;
    copy->capDirection = source->capDirection;
    copy->textureID = source->textureID;
    copy->uvBounds = source->uvBounds;
    copy->uvFrame = source->uvFrame;
    copy->uvPlane = source->uvPlane;
    copy->plantAge = source->plantAge;
    copy->subtype = source->subtype;
    copy->textureID2 = source->textureID2;
    copy->textureID3 = source->textureID3;
    copy->textureID4 = source->textureID4;
    copy->textureID5 = source->textureID5;
    copy->color2 = source->color2;
    copy->color3 = source->color3;
    copy->color4 = source->color4;
    copy->color5 = source->color5;
    copy->baseElevation = source->baseElevation;
    copy->followsTerrain = source->followsTerrain;
    copy->textureScale1 = source->textureScale1;
    copy->textureScale2 = source->textureScale2;
    copy->textureScale3 = source->textureScale3;
    copy->textureScale4 = source->textureScale4;
    copy->textureScale5 = source->textureScale5;
    copy->planBits = source->planBits;
    copy->param1 = source->param1;
    copy->param2 = source->param2;
    copy->param3 = source->param3;
    copy->param4 = source->param4;
    copy->param5 = source->param5;
    copy->optionFlags = source->optionFlags;
    // A text object's style block is copied with its type data, never shared.
    if (source->type != kDynamicTextObj && source->type != kStandardTextObj)
        copy->optionValue = source->optionValue;
    copy->explicitUV = source->explicitUV;
    copy->spareFloat = source->spareFloat;
    copy->spareLong = source->spareLong;
    // Set instead of copied, so the copy is due for rendering whatever the state of the source.
    copy->needsRender = 1;
    // Handed to the library hook because the field is a pointer; assigning it would make both
    // objects share one record.
    if (source->plantInfo)
        copy->plantInfo = gLibraryHooks.DuplicatePlantInfo(source->plantInfo);
    if (source->name && source->name[0])
        SetObjectName(copy, source->name);

    // Flipped and childless copies come out with their points selected, plain duplicates with them
    // unselected. Children receive the same command, so this holds for them too.
    const bool selectPoints = command == kDuplicateFlipVerticalCommand || command == kDuplicateFlipCommand ||
                              command == kDuplicateWithoutChildrenCommand;
    // The count is that of the points actually copied, so that it always
    // matches the list.
    DuplicateObjectPoints(source, copy, offset, selectPoints ? 1 : 0);
    // The points must exist before they can be flipped. The children have not been copied yet, and
    // each is flipped by its own recursive call.
    if (command == kDuplicateFlipVerticalCommand)
        FlipObject(copy, true);
    else if (command == kDuplicateFlipCommand)
        FlipObject(copy, false);

    // Linking comes before the type data, because a door or window record finds its anchor points
    // through the copy's parent.
    LinkCopy(copy, source, newParent, previousSibling, appendToLayer);
    DuplicateObjectData(source, copy);
    if (measure)
        UpdateObjectBounds(copy);

    // The first child copied goes in by parent and each later one after the previous copy, which
    // keeps A, B, C in order; inserting all of them by parent would reverse them, since that path
    // adds at the head. If the copy of A fails, B takes the parent path. A child copy always has a
    // parent or sibling here, so it is never appended to the layer.
    if (command != kDuplicateWithoutChildrenCommand) {
        Objex* previousCopy = nullptr;
        for (Objex* child = source->firstChild; child; child = child->next) {
            Objex* childCopy = DuplicateObject(child, previousCopy ? nullptr : copy, previousCopy, offset,
                                               appendToLayer, command);
            if (childCopy)
                previousCopy = childCopy;
        }
    }
    return copy;
}
}  // namespace

// Recursion and the copying of record lists also enter here, so those copies are measured one by
// one.
Objex* DuplicateObject(Objex* source, Objex* newParent, Objex* previousSibling, FloatPoint offset,
                       bool appendToLayer, int32_t command)
{
    return Duplicate(source, newParent, previousSibling, offset, appendToLayer, command, true);
}

// The caller has to call UpdateObjectBounds once its changes to the points are finished.
Objex* DuplicateObjectUnmeasured(Objex* source, Objex* newParent, Objex* previousSibling, FloatPoint offset,
                                 bool appendToLayer, int32_t command)
{
    return Duplicate(source, newParent, previousSibling, offset, appendToLayer, command, false);
}
