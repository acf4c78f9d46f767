/*
 * Reads the tagged object records of a template file into the open document and holds helpers that
 * finish or place single objects. The file read checks header and settings, then runs a tag loop
 * that keeps the latest object and the open group in a small state record; on failure it removes
 * what was added behind the layer's former last object. Objects go to the current layer or, while
 * a definition is read, to a scratch layer that the caller sets through two globals. The helpers
 * centre symbol pieces, hang them on a parent, and dress an object with the document's defaults.
 */
#include "engine/fileformats/template_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_coords.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"

#include <QCoreApplication>

#include <string>

uint8_t gReadingAttachmentDefinition = 0;
Layer* gAttachmentTempLayer = nullptr;

namespace {

// Bytes of a layer record after its tag: name, visible, active, height.
constexpr uint32_t kLayerRecordSize = 256 + 1 + 1 + 4;
// The library panel's entry type of 2D objects.
constexpr int32_t k2DObjectEntry = 1001;
// optionFlags of a 2D shape: its dimensions are not shown.
constexpr int32_t kShapeDimensionsFlag = 1;

// Drops the pointer without deleting the layer, which belongs to the caller that set it.
void ResetTemplateGlobals()
{
    gReadingAttachmentDefinition = 0;
    gAttachmentTempLayer = nullptr;
}

const bool sRegistered = RegisterGlobalsReset(&ResetTemplateGlobals);

void ShowTemplateAlert(const char* path)
{
    const std::string informative = TextWithPath(
        Localized("The file '%s' might be damaged or created with a more recent version of Velmor! Domisto"), path);
    ShowAlert(Localized("Unable to read template file."), informative);
}

// The record is read past and not applied, which is how objects from several stored layers end up
// on one.
bool SkipLayerRecord()
{
    uint8_t record[kLayerRecordSize];
    return ReadSome(record, sizeof record);
}

// A group context can be open without a group, when no object was kept before the start tag. That
// is why inGroup is held apart from the pointer: objects read in that state are dropped instead of
// landing on the layer.
struct TemplateReadState {
    Objex* last = nullptr;
    Objex* group = nullptr;
    bool inGroup = false;
};

// Serves groups and cabinets alike. An end tag with no group open just resets the state.
void CloseGroup(TemplateReadState* state)
{
    if (state->group)
        UpdateObjectRootBounds(state->group, false, true);
    state->group = nullptr;
    state->inGroup = false;
}

// Answers false only for a failed stream. A null object from a sound stream is accepted and leaves
// no last object, so a group start right after it opens an empty context.
bool ReadTemplateObject(TemplateReadState* state)
{
    Layer* target = gReadingAttachmentDefinition ? gAttachmentTempLayer : gCurDocument->itsCurLayer;
    const bool intoGroup = state->inGroup && state->group;
    // Inside a group the object is not appended to the layer, because it is hung on the group
    // further down.
    Objex* object = ReadAnObject(target, !state->inGroup);
    if (StreamReadFailed()) {
        return false;
    }
    if (object) {
        // Without a selected library entry the optional is empty, the comparison is false, and the
        // flag stays as read.
        const std::optional<int32_t> entry = gShellServices.SelectedSymEntryType();
        if (entry == k2DObjectEntry && object->type == kDetailShapeObj)
            object->optionFlags |= kShapeDimensionsFlag;
        object->planBits = gCurDocument->itsDocState->currentPlan;
        SelectObj(object, kSelect, 0);
        if (intoGroup) {
            object->firstChild = nullptr;
            AppendChildToObject(object, state->group);
        } else if (state->inGroup) {
            // A group context without a group: nowhere to hang the object.
            DeleteObj(object);
            object = nullptr;
        }
        // Skipped for a dropped object, whose pointer was set to null after the deletion.
        if (object) {
            SetTextureFaceUV(object);
            SetObjectPointLengths(object);
        }
    }
    state->last = object;
    return true;
}

}  // namespace

bool HostDefinitionEndStopsReading() { return true; }

// Constant initialisation puts the host's answer in place before any dynamic initialiser of the
// program runs.
constinit Replaceable<bool()> DefinitionEndStopsReading(&HostDefinitionEndStopsReading);

bool DoReadTemplateObjects()
{
    // With no document nothing is read, and this is not reported as damage.
    if (!gCurDocument || !gCurDocument->itsDocState)
        return true;
    TemplateReadState state;
    for (;;) {
        // A file may end without its end tag.
        if (StreamBytesLeft() == 0)
            return true;
        int16_t tag = 0;
        ReadShort(&tag);
        if (StreamReadFailed())
            return false;
        if (tag == kSectionEndTag)
            return true;
        switch (tag) {
        case kLayerTag:
            if (!SkipLayerRecord())
                return false;
            break;
        case kObjectTag:
            if (!ReadTemplateObject(&state))
                return false;
            break;
        case kGroupStartTag:
            // Objects that follow are hung on the object read just before this tag, until the end
            // tag.
            state.group = state.last;
            state.inGroup = true;
            break;
        case kGroupEndTag:
            // A finished group with a tool owner is removed again when the selected library entry
            // is of a type other than 1001. With type 1001 or no selection it stays. Both pointers
            // are cleared at once, because CloseGroup would otherwise update the bounds of a
            // deleted object.
            if (state.group && state.group->ownerToolID) {
                const std::optional<int32_t> entry = gShellServices.SelectedSymEntryType();
                if (entry && *entry != k2DObjectEntry) {
                    DeleteObjItem(state.group);
                    state.group = nullptr;
                    state.last = nullptr;
                }
            }
            CloseGroup(&state);
            break;
        case kCabinetStartTag: {
            // Until it is handed to ApplyCabinetState, the record is owned here, so a failed read
            // deletes it; deleting null does nothing.
            CabinetState* cabinet = DoReadCabinetState();
            if (StreamReadFailed()) {
                delete cabinet;
                return false;
            }
            ApplyCabinetState(state.last, cabinet);
            // From here the cabinet acts as a group: the objects up to its end tag become children
            // of the object it was applied to.
            state.group = state.last;
            state.inGroup = true;
            break;
        }
        case kCabinetEndTag:
            CloseGroup(&state);
            break;
        case kDefinitionEndTag:
            // Outside a definition read the tag is passed over, and the loop goes on with the
            // objects of the design behind it.
            if (gReadingAttachmentDefinition && DefinitionEndStopsReading())
                return true;
            break;
        default:
            break;
        }
    }
}

bool TemplateFileRead(const char* path)
{
    if (!gCurDocument || !path || !ReadFileIntoStream(path))
        return false;
    if (!DoReadHeader() || !DoReadTemplateDocStateOfVersion(sInputVersion)) {
        ReleaseInputStream();
        ShowTemplateAlert(path);
        return false;
    }
    Layer* target = gReadingAttachmentDefinition ? gAttachmentTempLayer : gCurDocument->itsCurLayer;
    // Remembers the layer's tail so that a failed read can be undone. If the layer held 5 objects
    // and the file breaks after adding 3, the fifth is the mark and the three behind it go. The
    // target must be chosen by the same rule as in ReadTemplateObject.
    Objex* lastBefore = target ? LastObjectInList(target->firstObject) : nullptr;
    const bool read = DoReadTemplateObjects();
    ReleaseInputStream();
    if (!read) {
        // A damaged file adds nothing.
        DeleteObjectsAfter(target, lastBefore);
        ShowTemplateAlert(path);
        return false;
    }
    return true;
}

void Initialize2DSymbolObject(Objex* symbol)
{
    if (!symbol || !symbol->firstChild)
        return;
    // Starts from empty bounds, which each child then widens, so the result encloses all the
    // pieces together.
    Float3DRect box = EmptyBounds3D();
    for (Objex* child = symbol->firstChild; child; child = child->next)
        GetObject3DBounds(child, false, &box, false);
    TransformRecord move{};
    // Bounds from 10 to 30 across give a shift of -20, after which they run from -10 to 10. The
    // height is not changed, since the record starts zeroed.
    move.offset.x = -((box.floatLeft + box.floatRight) / 2.0f);
    const bool fixed = IsFixedComponentPieceType(symbol->type);
    // With back 4 and front 10, a fixed component moves by -7 and is centred in depth; anything
    // else moves by -4, which puts its back edge at 0.
    move.offset.z = fixed ? -((box.floatBack + box.floatFront) / 2.0f) : -box.floatBack;
    for (Objex* child = symbol->firstChild; child; child = child->next) {
        TranslateObject(child, &move);
        // The children of a piece get the same shift through calls of their own, to stay in place
        // relative to it.
        for (Objex* inner = child->firstChild; inner; inner = inner->next)
            TranslateObject(inner, &move);
    }
}

void Append3DSymbolToParent(Objex* piece, Objex* parent)
{
    if (!piece || !parent || piece->type == kGroupObj)
        return;
    // The old link is cut first, so the piece does not bring its former followers into the
    // companion list.
    piece->next = nullptr;
    Objex* last = LastObjectInList(parent->firstCompanion);
    piece->prev = last;
    if (last)
        last->next = piece;
    else
        parent->firstCompanion = piece;
}

void Append2DSymbolToParent(Objex* piece, Objex* parent)
{
    if (!piece || !parent || piece->type == kGroupObj)
        return;
    // The piece's own type is lost here, so the group test has to come before.
    piece->type = parent->type;
    AppendChildToObject(piece, parent);
}

namespace {
// The first roof of the document: new roofs from a template dress like it.
const Objex* FirstRoof(const Layer* first)
{
    // Searches layer by layer in list order and looks at the objects directly on a layer, not at
    // children of groups.
    for (const Layer* layer = first; layer; layer = layer->next)
        for (const Objex* o = layer->firstObject; o; o = o->next)
            if (o->type == kRoofObj)
                return o;
    return nullptr;
}

void SetBothSides(Objex* object, int32_t texture)
{
    for (Poinz* p = object->firstPoint; p; p = p->next)
        p->leftTextureID = p->rightTextureID = texture;
}
}  // namespace

Objex* ReadATemplateObject(Layer* layer, bool append)
{
    DocState* settings = CurrentDocState();
    Objex* object = ReadAnObject(layer, append);
    // A group, or an object read while there are no settings, is returned without any dressing.
    if (!object || !settings || object->type == kGroupObj)
        return object;
    SetTextureFaceUV(object);
    SetObjectPointLengths(object);
    ConstructionHooks& build = gConstructionHooks;
    switch (object->type) {
    case kWallObj:
        // Texture 0 counts as not set and is replaced; any other texture from the file is kept.
        if (object->textureID == 0)
            object->textureID = 1700;
        // The width from the file is overwritten, and this must happen before the rebuild below,
        // which works on the finished values.
        object->penWidth = settings->interiorWallThickness;
        object->textureID2 = 0;
        object->color2 = RGBColor{65535, 65535, 65535};
        build.Update3DWall(object);
        build.UpdateAllWallAttachments(object);
        break;
    case kRoofObj:
        // The new roof may itself be the first one found when it was appended to the layer; it
        // then keeps the look it was read with. Otherwise the found roof's first point supplies
        // textures and colours for all points of the new one.
        if (const Objex* roof = FirstRoof(gCurDocument->itsLayers); roof && roof != object && roof->firstPoint) {
            object->penWidth = roof->penWidth;
            for (Poinz* p = object->firstPoint; p; p = p->next) {
                p->leftTextureID = roof->firstPoint->leftTextureID;
                p->rightTextureID = roof->firstPoint->rightTextureID;
                p->leftColor = roof->firstPoint->leftColor;
                p->rightColor = roof->firstPoint->rightColor;
            }
        }
        build.Update3DRoof(object);
        break;
    case kPathwayObj:
        // Paths have no width default of their own: the path tool's.
        object->penWidth = settings->pathWidth;
        SetBothSides(object, gPathDefaultTexture);
        build.Update3DPath(object);
        break;
    case kEdgingObj:
        SetBothSides(object, gEdgingDefaultTexture);
        build.UpdateEdgingObject(object);
        break;
    case kFillObj:
        SetBothSides(object, gFillDefaultTexture);
        break;
    default:
        // The reader's own completion has rebuilt every other kind.
        break;
    }
    // Comes last, so that the renderer is told about the object in its final state.
    gRenderHooks.ObjectChanged3D(object);
    return object;
}
