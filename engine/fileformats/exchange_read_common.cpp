/*
 * Keeps track of the open group while an object section is read, and reads the tool data blocks
 * that follow it. Callers hand each object first to Place, then to ObjectRead, because an opening
 * tag turns the last object remembered there into the open group. Until CloseGroup, Place appends
 * objects to that group; outside a group it only reports whether there is a layer, and the caller
 * keeps the object. ReadPlugInBlocks collects raw blocks without touching the document, and
 * StoreBlock hands one over to it.
 */
#include "engine/fileformats/exchange_read_common.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"

#include <cstring>
#include <memory>
#include <new>

bool ExchangeGroupReader::Place(Objex* object, Layer* layer)
{
    if (!inGroup_)
        return layer != nullptr;
    if (!openGroup_)
        return false;
    object->prev = nullptr;
    object->next = nullptr;
    AppendChildToObject(object, openGroup_);
    return true;
}

void ExchangeGroupReader::Delete(Objex* object)
{
    if (lastObject_ == object)
        lastObject_ = nullptr;
    // inGroup_ stays set, so Place refuses the members that follow until a closing tag, instead of
    // letting them land on the layer.
    if (openGroup_ == object)
        openGroup_ = nullptr;
    DeleteObj(object);
}

Objex* ExchangeGroupReader::OpenGroup()
{
    // Only the object read just before opens; without one no group is open
    // and what follows is placed as if there were no bracket.
    openGroup_ = lastObject_;
    inGroup_ = openGroup_ != nullptr;
    // One group is open at a time, with no stack: an opening tag inside a group moves on to the
    // last member, and the next closing tag leaves no group open.
    lastObject_ = nullptr;
    return openGroup_;
}

Objex* ExchangeGroupReader::OpenCabinetGroup(CabinetState* state)
{
    // Only a group can be a cabinet group; a state after anything else is dropped.
    if (lastObject_ && lastObject_->type == kGroupObj) {
        DeleteObjectData(lastObject_);
        lastObject_->typeData = nullptr;
        if (state) {
            lastObject_->typeData = state;
            lastObject_->subtype = kCabinetGroup;
            lastObject_->baseElevation = state->elevation;
        }
    } else {
        delete state;
    }
    return OpenGroup();
}

Objex* ExchangeGroupReader::CloseGroup(bool withFixedComponent)
{
    Objex* group = openGroup_;
    if (group) {
        UpdateObjectRootBounds(group, false, true);
        if (withFixedComponent && group->firstChild && IsFixedComponentType(group->firstChild->type))
            gConstructionHooks.UpdateFixedComponent(group->firstChild);
    }
    openGroup_ = nullptr;
    inGroup_ = false;
    // A closed group cannot be reopened by an opening tag that follows directly.
    lastObject_ = nullptr;
    return group;
}

void FinishReadObject(Objex* object)
{
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
}

bool ReadPlugInBlocks(std::vector<std::vector<uint8_t>>* blocks, bool* unclosed)
{
    bool began = false;
    if (unclosed)
        *unclosed = false;
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag) {
            if (unclosed)
                *unclosed = began;
            break;
        }
        if (*tag == kExTagBlockEnd)
            break;
        if (*tag != kExTagBlock)
            continue;
        began = true;
        if (!ExchangeBytesLeft(4)) {
            MarkExchangeDamaged();
            break;
        }
        int32_t length = 0;
        ReadStdLong(&length);
        // An empty or negative length stores no block; reading goes on with the tag right after
        // it.
        if (length <= 0)
            continue;
        // Checked before the allocation, so a length of 2000000000 in a short file is reported as
        // damage and reserves no memory.
        if (!ExchangeBytesLeft(uint64_t(length))) {
            MarkExchangeDamaged();
            break;
        }
        std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
        ReadSome(bytes.data(), bytes.size());
        blocks->push_back(std::move(bytes));
    }
    return !ExchangeReadDamaged();
}

void StoreBlock(std::vector<uint8_t> bytes, int32_t toolID)
{
    // An empty block, like a failed allocation below, leaves the document's stored block as it
    // was.
    if (bytes.empty())
        return;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes.size()]);
    if (!data)
        return;
    std::memcpy(data.get(), bytes.data(), bytes.size());
    StorePlugInData(std::move(data), static_cast<int32_t>(bytes.size()), toolID);
}
