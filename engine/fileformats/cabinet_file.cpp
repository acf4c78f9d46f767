/*
 * Saves a selected cabinet group to its own file and merges such a file back into the current
 * layer. Writing climbs from the selection to its root group, then streams the header, settings
 * record, children and palettes. Reading takes the header, record and objects in that same order,
 * and removes whatever was added if a step fails. Merged pieces then have their base elevation
 * turned into a shift of their points, a pass that goes by selection.
 */
#include "engine/fileformats/cabinet_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/palette_file.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <QCoreApplication>

#include <string>

namespace {

constexpr int16_t kPlatform = 2;

// Callers pass untranslated text, since both strings are looked up here.
void ShowCabinetSheet(const char* message, const char* informative)
{
    ShowAlert(Localized(message), Localized(informative), true);
}

bool IsCabinet(const Objex* object)
{
    return object->type == kCabinetPieceObj || object->subtype == kCabinetGroup;
}

// The first selected cabinet piece or group of the list, depth first.
Objex* FindSelectedCabinet(Objex* first)
{
    // An object is tested before its children, so a selected group is found ahead of a selected
    // piece inside it.
    for (Objex* object = first; object; object = object->next) {
        if (IsCabinet(object) && IsObjectSelected(object))
            return object;
        if (Objex* inner = FindSelectedCabinet(object->firstChild))
            return inner;
    }
    return nullptr;
}

void RaiseCabinetPiece(Objex* piece, const DocState* settings)
{
    // Subtracting from y moves a point up the screen: with a lift of 30, y 200 becomes 170. The
    // elevation is zeroed afterwards because the points now carry it, and a second pass would
    // otherwise add it again.
    const float lift = ConvertWorldToScreen(piece->baseElevation, settings, false);
    for (Poinz* point = piece->firstPoint; point; point = point->next)
        point->position.y -= lift;
    piece->baseElevation = 0.0f;
}

void AdjustSelectedPieces(Objex* first, const DocState* settings)
{
    // Children are visited even when their parent is not selected.
    for (Objex* object = first; object; object = object->next) {
        if (object->type == kCabinetPieceObj && IsObjectSelected(object))
            RaiseCabinetPiece(object, settings);
        AdjustSelectedPieces(object->firstChild, settings);
    }
}

}  // namespace

bool IsReadableCabinetFileVersion(int32_t version)
{
    // This is a list and not a range: 10600 is refused although 10500 and 10700 are accepted.
    switch (version) {
    case 10450: case 10500: case 10700: case 10701: case 10750:
    case 10800: case 10900: case 11000: case 11100: case 11200:
        return true;
    default:
        return false;
    }
}

void DoWriteCabinetObjects(Objex* first)
{
    for (Objex* object = first; object; object = object->next)
        WriteAnObject(object);
    // The tag closes the list, so an empty list still writes it.
    WriteShort(kSectionEndTag);
}

int CabinetFileWrite(const char* path)
{
    ScopedGlobal<int32_t> version(sWriteVersion, kCabinetFileVersion);
    if (!gCurDocument || !gCurDocument->itsCurLayer || !path)
        return 0;
    Objex* found = FindSelectedCabinet(gCurDocument->itsCurLayer->firstObject);
    // The selection may be a single piece, while the record hangs on the group, hence the climb to
    // the root.
    Objex* root = found ? GetRootObject(found) : nullptr;
    // Only a cabinet group keeps a cabinet record as its type data.
    if (!root || root->type != kGroupObj || root->subtype != kCabinetGroup || !root->typeData)
        return 0;
    auto* record = static_cast<CabinetState*>(root->typeData);
    // The group's elevation may differ from the one in its record, so it is copied over before the
    // record is written.
    record->elevation = root->baseElevation;

    BeginStreamWrite();
    WriteLong(kCabinetFileVersion);
    WriteShort(kPlatform);
    DoWriteCabinetState(record);
    DoWriteCabinetObjects(root->firstChild);
    DoWritePalettes(kCabinetFileVersion);
    if (!WriteStreamToFile(path)) {
        ShowCabinetSheet("Unable to write the cabinet file.",
                         "Please ensure that adequate disk space exists on your hard drive.");
        return 0;
    }
    return 1;
}

int CabinetFileRead(const char* path, CabinetState** result)
{
    if (!gCurDocument || !result || !path)
        return 0;
    *result = nullptr;
    if (!ReadFileIntoStream(path))
        return 0;
    CabinetState* record = nullptr;
    // The version is checked only once the header has been read successfully.
    if (DoReadHeader() && IsReadableCabinetFileVersion(sInputVersion))
        record = DoReadCabinetState();
    Layer* layer = gCurDocument->itsCurLayer;
    // Marks the end of the list before reading, so that a failed read can be undone by deleting
    // what follows it. This relies on new objects being appended.
    Objex* lastBefore = layer ? LastObjectInList(layer->firstObject) : nullptr;
    bool read = false;
    if (record) {
        ScopedGlobal<uint8_t> cabinet(gCabinetOpen, 1);
        ScopedGlobal<uint8_t> open(gOpenSymbol, 1);
        read = DoReadObjects();
    }
    ReleaseInputStream();
    if (!read) {
        // A damaged file adds nothing.
        if (record)
            DeleteObjectsAfter(layer, lastBefore);
        delete record;
        ShowCabinetSheet("Unable to load the cabinet file.",
                         "Please ensure the file is not damaged and was not created by a newer version of "
                         "Velmor! Kistra.");
        return 0;
    }
    *result = record;
    // Must follow the object read, with the new pieces still selected; other selected cabinet
    // pieces are raised too.
    AdjustCabinetObjectElevation();
    return 1;
}

void AdjustCabinetObjectElevation()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        AdjustSelectedPieces(layer->firstObject, gCurDocument->itsDocState);
}

void AdjustTheCabinetObjectElevation(Objex* object)
{
    if (!object || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const DocState* settings = gCurDocument->itsDocState;
    // The object itself needs no selection, unlike its children, and the search stops at direct
    // children.
    if (object->type == kCabinetPieceObj)
        RaiseCabinetPiece(object, settings);
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (child->type == kCabinetPieceObj && IsObjectSelected(child))
            RaiseCabinetPiece(child, settings);
    }
}
