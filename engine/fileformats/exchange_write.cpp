/*
 * Writes the current document to an exchange file for one tool: header, settings, layers with
 * their objects, then the tool's data blocks. PlugInFileWrite sets the version and the peer tool
 * before it begins the stream, and the section writers append to that stream in turn. The version
 * steers the object filter, which WriteAPlugInObject applies at each level of its recursion, so a
 * rejected group takes its members with it. A global flag switches the filter from version rules
 * to the selection.
 */
#include "engine/fileformats/exchange_write.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_settings.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"

bool gLaunchingFgPro = false;

namespace {

void ResetExchangeWriteGlobals() { gLaunchingFgPro = false; }

// Initialising this constant is what performs the registration; its value is not used.
[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetExchangeWriteGlobals);

constexpr int32_t kFloorCutoutSubtype = 51;
constexpr int32_t kGroupSubtype170 = 170;
constexpr int32_t kGroupSubtype191 = 191;
constexpr int32_t kPlantPictureSubtype = 153;

// A root group whose first member is not of type 102 carries brackets.
bool IsBracketedGroup(const Objex* object)
{
    // A group inside another object has a parent and so gets no brackets; its members follow its
    // record directly.
    return object->type == kGroupObj && !object->parent && object->firstChild
           && object->firstChild->type != kLabelledDimensionObj;
}

}  // namespace

bool ShouldWritePlugInObject(Objex* object)
{
    if (!object)
        return false;
    // The selection replaces the version rules below. Since the recursion stops at a rejected
    // object, a selected member of an unselected group is not written.
    if (gLaunchingFgPro)
        return IsObjectSelected(object);
    const int32_t v = sWriteVersion;
    if (object->type == kFloorCutoutObj && object->subtype == kFloorCutoutSubtype)
        return v >= 10000;
    if (object->type == kGroupObj) {
        if (object->textureID == kCeilingObj)
            return v >= 12000;
        if (object->subtype == kGroupSubtype191 || object->subtype == kMeshGroup)
            return v >= 12000;
        if (object->subtype == kGroupSubtype170)
            return v >= 10000;
    }
    if (object->type == kPlantObj && object->subtype == kPlantPictureSubtype)
        return v >= 7500;
    return true;
}

void WriteAPlugInObject(Objex* object)
{
    if (!object || !ShouldWritePlugInObject(object))
        return;
    // A label leaves no record of its own, but any members it has are still visited below.
    if (object->type != kDimensionLabelObj)
        WritePlugInObjectRecord(object);
    // Members of these kinds travel inside their parent's type data.
    if (object->type == kWallObj || object->type == kDeckObj || object->type == kRoofObj
        || object->type == kRoofPanelObj)
        return;
    if (!object->firstChild)
        return;
    const bool bracketed = IsBracketedGroup(object);
    const bool cabinet = object->subtype == kCabinetGroup;
    if (bracketed && cabinet) {
        WriteStdShort(kExTagCabinetBegin);
        if (auto* state = static_cast<CabinetState*>(object->typeData)) {
            // The elevation is copied from the object just before the state is sent, which also
            // updates the state in the document.
            state->elevation = object->baseElevation;
            DoWritePlugInCabinetState(state);
        }
    } else if (bracketed) {
        WriteStdShort(kExTagGroupBegin);
    }
    for (Objex* member = object->firstChild; member; member = member->next)
        WriteAPlugInObject(member);
    if (bracketed)
        WriteStdShort(cabinet ? kExTagCabinetEnd : kExTagGroupEnd);
}

void DoWritePlugInObjects()
{
    for (Layer* layer = gCurDocument ? gCurDocument->itsLayers : nullptr; layer; layer = layer->next) {
        WriteAPlugInLayer(layer);
        for (Objex* object = layer->firstObject; object; object = object->next)
            WriteAPlugInObject(object);
    }
    WriteStdShort(kExTagEnd);
}

bool DoWritePlugInBlackBox(int32_t toolID)
{
    const PlugInData* block = gCurDocument ? gCurDocument->itsPlugIns : nullptr;
    while (block && block->toolID != toolID)
        block = block->next;
    if (!block)
        return false;
    WriteStdShort(kExTagBlock);
    // A block without bytes is still written, as its tag and a length of 0, and counts as written
    // for the caller.
    if (block->length > 0 && block->data) {
        WriteStdLong(block->length);
        WriteSome(block->data, static_cast<std::size_t>(block->length));
    } else {
        WriteStdLong(0);
    }
    return true;
}

bool PlugInFileWrite(const char* path, int32_t toolID, int32_t /*minFileVersion*/, int32_t fileVersion)
{
    // The version stays set for the whole write only; the document writer
    // shares it.
    ScopedGlobal<int32_t> version(sWriteVersion, ChooseExchangeWriteVersion(fileVersion));
    if (!gCurDocument)
        return false;
    SetExchangePeerTool(toolID);
    BeginStreamWrite();
    DoWritePlugInHeader();
    DoWritePlugInDocState();
    DoWritePlugInObjects();
    bool anyBlock = DoWritePlugInBlackBox(toolID);
    // The call stands left of || so that it runs in any case; the other way round, a first block
    // would suppress the companion's.
    if (toolID == kToolDoorComponents)
        anyBlock = DoWritePlugInBlackBox(kToolDoorComponentsCompanion) || anyBlock;
    // One end tag after the blocks, so that a reader sees every block.
    if (anyBlock)
        WriteStdShort(kExTagBlockEnd);
    return WriteStreamToFile(path);
}
