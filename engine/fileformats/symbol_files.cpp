/*
 * Fills two global lists with one holder object per component code and reads a document file into
 * each holder. A list load walks a fixed table, creates and links the entry, then runs the file
 * reader on it: header and settings, the tagged object records, centring, and last the clearing of
 * layer pointers. The records are read on the current document's current layer, so without a
 * document the entries stay empty. The files pass one after another through a shared input stream,
 * which is released on both good and bad ends once a file has been opened.
 */
#include "engine/fileformats/symbol_files.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/template_file.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_coords.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

Objex* gSymbol2DList = nullptr;
Objex* gSymbol3DList = nullptr;

namespace {

// These 262 bytes after a layer tag are consumed and dropped, so that the next short read from the
// stream is a tag again.
constexpr uint32_t kLayerRecordSize = 256 + 1 + 1 + 4;

struct SymbolFile {
    int16_t code;
    const char* name3D;  // the 2D file has "2D" in place of the last "3D"
    // Rank in the 2D list, from 1 to 51 with no value used twice. RECFLR3D.QTM stands 28th in the
    // table but has rank 5, so it becomes the fifth 2D entry.
    int order2D;
};

// In the order of the 3D list.
constexpr std::array<SymbolFile, kSymbolListLength> kSymbolFiles{{
    {55, "RECSINGL3D.QTM", 1},        {65, "RECGFI3D.QTM", 2},
    {66, "RECSW3D.QTM", 3},           {67, "RECWP3D.QTM", 4},
    {70, "REC2203D.QTM", 7},          {73, "SWSINGL3D.QTM", 10},
    {74, "SW3WAY3D.QTM", 11},         {75, "SW4WAY3D.QTM", 12},
    {76, "SW5WAY3D.QTM", 13},         {77, "SWDIM3D.QTM", 14},
    {78, "SWWP3D.QTM", 15},           {83, "LTFLOOD3D.QTM", 27},
    {84, "TVOUTLET3D.QTM", 28},       {85, "PHOUTLET3D.QTM", 29},
    {86, "SMKDETECT3D.QTM", 30},      {87, "THERMOST3D.QTM", 31},
    {90, "TOILET3D.QTM", 33},         {91, "KIT1SINK3D.QTM", 34},
    {92, "KIT2SINK3D.QTM", 35},       {93, "KIT3SINK3D.QTM", 36},
    {94, "OVALSINK3D.QTM", 37},       {95, "STDTUB3D.QTM", 38},
    {96, "SPATUB3D.QTM", 39},         {97, "SHOWER3D.QTM", 40},
    {99, "HOSEBIB3D.QTM", 42},        {109, "GASBIB3D.QTM", 43},
    {124, "HVACBBHTR3D.QTM", 47},     {68, "RECFLR3D.QTM", 5},
    {69, "RECCLG3D.QTM", 6},          {71, "REC220FLR3D.QTM", 8},
    {72, "REC220CLG3D.QTM", 9},       {79, "LTFIXTURE3D.QTM", 16},
    {146, "LTRECESSEDUp3D.qtm", 17},  {147, "LtLandscapeUp3D.qtm", 18},
    {148, "LtLandscapeDn3D.qtm", 19}, {149, "LtLandscapePath3D.qtm", 20},
    {150, "LtPointUp3D.qtm", 21},     {151, "LtPointDn3D.qtm", 22},
    {152, "LtPoint3D.qtm", 23},       {80, "LTRECESSED3D.QTM", 24},
    {81, "LTHVL3D.QTM", 25},          {82, "LTVL3D.QTM", 26},
    {88, "CLGFAN3D.QTM", 32},         {98, "WATERHTR3D.QTM", 41},
    {110, "FLRDRAIN3D.QTM", 44},      {122, "HVACAC3D.QTM", 45},
    {123, "HVACHEATPUMP3D.QTM", 46},  {119, "HVACCLGREG3D.QTM", 48},
    {118, "HVACFLRREG3D.QTM", 49},    {121, "HVACFURNACE3D.QTM", 50},
    {120, "HVACRETURN3D.QTM", 51},
}};

void FreeList(Objex** list)
{
    // The head is cleared before the deletion starts, so the global does not point at objects that
    // are being freed.
    Objex* first = *list;
    *list = nullptr;
    DeleteObjectList(first);
}

void ResetSymbolLists()
{
    FreeList(&gSymbol2DList);
    FreeList(&gSymbol3DList);
}

// The variable exists for its initialiser, which registers the reset while the program's statics
// are set up.
const bool sRegistered = RegisterGlobalsReset(&ResetSymbolLists);

std::string Name2D(const char* name3D)
{
    std::string name(name3D);
    // The search runs from the end, so an earlier "3D" in a name would be kept. "RECSINGL3D.QTM"
    // becomes "RECSINGL2D.QTM"; a name without "3D" comes back unchanged.
    if (const std::size_t at = name.rfind("3D"); at != std::string::npos)
        name.replace(at, 2, "2D");
    return name;
}

// The file in the folder, its name matched without regard to case.
std::string SymbolPath(const std::string& folder, const std::string& name)
{
    if (const auto found = FindFileNoCase(folder, name))
        return found->string();
    // With no match the plain joined path is returned, so the caller has something to try; if it
    // cannot be opened, the entry stays without children.
    return folder + "/" + name;
}

// The objects of a symbol belong to its entry, not to the document they were
// read in.
void ForgetLayers(Objex* first)
{
    // Walks the siblings in a loop and goes down into children and companions by recursion. Given
    // an entry's first child, it covers what hangs below the entry but not the entry itself or its
    // neighbours in the list.
    for (Objex* object = first; object; object = object->next) {
        object->layer = nullptr;
        ForgetLayers(object->firstChild);
        ForgetLayers(object->firstCompanion);
    }
}

void ClearEntry(Objex* entry)
{
    // The head is read again on each pass, so the loop relies on DeleteObj taking the child out of
    // the entry's list.
    while (Objex* child = entry->firstChild)
        DeleteObj(child);
}

void BuildList(Objex** list, const OptionalPath& folder, bool twoD)
{
    // A copy, because the table is constant and the 2D list needs another order.
    std::vector<SymbolFile> files(kSymbolFiles.begin(), kSymbolFiles.end());
    if (twoD)
        std::sort(files.begin(), files.end(), [](const SymbolFile& a, const SymbolFile& b) { return a.order2D < b.order2D; });
    // New entries go after whatever the list already holds, so a second load would add another 51
    // instead of replacing the first ones.
    Objex* last = LastObjectInList(*list);
    for (const SymbolFile& file : files) {
        const RGBColor black{};
        Objex* entry = CreateObject(file.code, 0, 0, black, black, 0.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        // If an entry cannot be created, the load stops and the entries linked so far stay in the
        // list.
        if (!entry)
            return;
        entry->type = file.code;
        // The entry is linked before its file is read, so it keeps its place in the order even
        // when the read fails.
        entry->prev = last;
        if (last)
            last->next = entry;
        else
            *list = entry;
        last = entry;
        // Without a symbol folder the entries are still made, just with no children.
        if (folder) {
            const std::string path = SymbolPath(*folder, twoD ? Name2D(file.name3D) : file.name3D);
            // The answer is not needed: a failed read leaves the entry empty, which is a valid
            // state for it.
            Symbol2DFileRead(path.c_str(), entry);
        }
    }
}

}  // namespace

void Load3DSymbolList()
{
    BuildList(&gSymbol3DList, LocalDomainOEMSym3DPath(), false);
}

void Load2DSymbolList()
{
    BuildList(&gSymbol2DList, LocalDomainOEMSym2DPath(), true);
}

Objex* FindSymbolListEntry(Objex* list, int16_t code)
{
    // The first entry with the code wins, and an empty list answers null.
    for (Objex* entry = list; entry; entry = entry->next) {
        if (entry->type == code)
            return entry;
    }
    return nullptr;
}

Objex* ReadASymbol2DObject(Layer* layer, bool attach, Objex* entry)
{
    if (!layer || !entry || !gCurDocument)
        return nullptr;
    Objex* object = CreateHeaderReadObject(layer);
    if (!object) {
        // Marks the stream as failed because the section reader stops on that state, not on a null
        // answer; without it, the loop would take the record's bytes for tags.
        MarkStreamReadFailed();
        return nullptr;
    }
    bool read = ReadNewObjectInfo(object);
    if (read) {
        // ReadNewObjectInfo has set the ring and point counts. They are put aside and zeroed while
        // the points are read, then handed to RestoreReadCounts, even when the points could not be
        // read.
        const int16_t rings = object->ringCount;
        const int32_t points = object->pointCount;
        object->ringCount = 0;
        object->pointCount = 0;
        read = ReadObjectPoints(object);
        RestoreReadCounts(object, rings, points);
    }
    if (read)
        read = ReadObjectData(object, layer);
    if (!read) {
        // The object is not yet attached to the entry at this point, so it has to be deleted here.
        DeleteObj(object);
        return nullptr;
    }
    // A piece gives up the type it was stored with: read into the entry for code 90, it becomes
    // type 90. A group keeps its own type, by which the caller recognises it and deletes it later.
    if (attach && object->type != kGroupObj) {
        object->type = entry->type;
        AppendChildToObject(object, entry);
    }
    UpdateObjectBounds(object);
    SelectObj(object, kSelect, 0);
    if (object->type != kGroupObj) {
        SetTextureFaceUV(object);
        SetObjectPointLengths(object);
    }
    return object;
}

bool DoReadSymbol2DObjects(Objex* entry)
{
    // Without a layer to read on, no record could be taken in step.
    if (!entry || !gCurDocument || !gCurDocument->itsCurLayer)
        return true;
    ScopedIdentifierCheck identifiers;
    // Groups are read but never held by the entry: they go once the read is over.
    std::vector<Objex*> groups;
    // Two markers drive the group handling: the object read most recently, and the one that a
    // group start tag has opened.
    Objex* last = nullptr;
    Objex* open = nullptr;
    bool sound = true;
    for (;;) {
        // Running out of bytes between records counts as a proper end, so a file without an end
        // tag is still sound.
        if (StreamBytesLeft() == 0)
            break;
        int16_t tag = 0;
        ReadShort(&tag);
        if (StreamReadFailed() || tag == kSectionEndTag) {
            // Both a failed read and the end tag lead here; the failure state tells them apart.
            sound = !StreamReadFailed();
            break;
        }
        if (tag == kLayerTag) {
            uint8_t record[kLayerRecordSize];
            if (!ReadSome(record, sizeof record)) {
                sound = false;
                break;
            }
        } else if (tag == kObjectTag) {
            last = ReadASymbol2DObject(gCurDocument->itsCurLayer, true, entry);
            if (StreamReadFailed()) {
                sound = false;
                break;
            }
            if (last && last->type == kGroupObj)
                groups.push_back(last);
        } else if (tag == kGroupStartTag) {
            // The group is the object read just before its start tag.
            open = last;
        } else if (tag == kGroupEndTag) {
            if (open) {
                UpdateObjectRootBounds(open, false, true);
                // After the bounds are brought up to date, a fixed component in first place among
                // the group's children goes to the construction hook.
                if (open->firstChild && IsFixedComponentPieceType(open->firstChild->type))
                    gConstructionHooks.UpdateFixedComponent(open->firstChild);
            }
            open = nullptr;
        }
    }
    // Deleting a group inside the loop would leave the two markers pointing at freed memory. This
    // runs after a damaged read as well, so no group is left over.
    for (Objex* group : groups)
        DeleteObj(group);
    return sound;
}

int Symbol2DFileRead(const char* path, Objex* entry)
{
    if (!gCurDocument || !entry || !path || !ReadFileIntoStream(path))
        return 0;
    // The header has to be read first, since the settings reader is chosen by sInputVersion. The
    // stream is already filled here, so each way out from now on must release it.
    if (!DoReadHeader() || !DoReadTemplateDocStateOfVersion(sInputVersion)) {
        ReleaseInputStream();
        return 0;
    }
    const bool read = DoReadSymbol2DObjects(entry);
    ReleaseInputStream();
    if (!read) {
        // Pieces read before the damage are already children of the entry and must go, or half a
        // symbol would remain.
        ClearEntry(entry);
        return 0;
    }
    // The pieces are centred only once all of them are present, because the shift comes from their
    // joint bounds.
    Initialize2DSymbolObject(entry);
    ForgetLayers(entry->firstChild);
    return 1;
}
