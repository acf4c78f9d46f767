/*
 * Keeps three linked lists that belong to a document: data blocks of add-on tools, saved 3D views
 * and custom texture paths. Most functions work on gCurDocument and do little or nothing without
 * one, so a caller makes the right document current first. Saved views exchange their values with
 * the document's settings record in both directions, while textures are found by path or by
 * identifier. At load time a disposer is registered, through which DisposeDocumentModel frees all
 * three lists.
 */
#include "engine/model/document_lists.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/linked_lists.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "platform/files.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

// The next identifier to hand out. It is one counter for the whole program, so creating or
// disposing of a document does not rewind it.
int32_t gCurrentPhotoTextureID = kFirstCustomTextureID;

// Being constinit, these hold their Host functions before any dynamic initializer runs, so
// initializers in other source files can already call them.
constinit Replaceable<void(std::unique_ptr<uint8_t[]>, int32_t, int32_t)> StorePlugInData(&HostStorePlugInData);
constinit Replaceable<void()> DeleteAllCachedCustomTextures(&HostDeleteAllCachedCustomTextures);

namespace {

PaletteTextureResolver sPaletteResolver = nullptr;

constexpr int32_t kFirstPaletteReference = -1999;
constexpr int32_t kLastPaletteReference = -1001;

void FreePlugInList(DocumentModel* document)
{
    // The next pointer is read before the record is deleted, since the record cannot be touched
    // afterwards.
    for (PlugInData* record = document->itsPlugIns; record;) {
        PlugInData* next = record->next;
        delete[] record->data;
        delete record;
        record = next;
    }
    document->itsPlugIns = nullptr;
}

void FreeLiveViews(DocumentModel* document)
{
    for (LiveViewsList* view = document->itsLiveViews; view;) {
        LiveViewsList* next = view->next;
        delete view;
        view = next;
    }
    document->itsLiveViews = nullptr;
}


// Called with the document made current.
void DisposeDocumentLists(DocumentModel* document)
{
    // The first two calls take no document and work on gCurDocument, which is why
    // DisposeDocumentModel switches it before running the disposers.
    DeletePlugInDataList();
    DeleteCustomTextureList();
    FreeLiveViews(document);
}

void ResetDocumentListGlobals() { gCurrentPhotoTextureID = kFirstCustomTextureID; }

const bool sRegistered =
    RegisterGlobalsReset(&ResetDocumentListGlobals) && RegisterDocumentListDisposer(&DisposeDocumentLists);

}  // namespace

// ---- palette references ----

void SetPaletteTextureResolver(PaletteTextureResolver resolver) { sPaletteResolver = resolver; }

int32_t ResolvePaletteTextureID(int32_t textureID)
{
    // Both bounds are inclusive: -1999 and -1001 go to the resolver, while -2000, -1000 and
    // ordinary positive identifiers come back unchanged.
    if (textureID < kFirstPaletteReference || textureID > kLastPaletteReference)
        return textureID;
    // Without a resolver a palette reference becomes 0, the value NewCustomTextureID and
    // IsTexturePathLoaded use for no texture.
    return sPaletteResolver ? sPaletteResolver(textureID) : 0;
}

// ---- tool data blocks ----

void HostStorePlugInData(std::unique_ptr<uint8_t[]> data, int32_t length, int32_t toolID)
{
    if (!gCurDocument)
        return;
    for (PlugInData* record = gCurDocument->itsPlugIns; record; record = record->next) {
        if (record->toolID == toolID) {
            // A tool that already has a record keeps it and its place in the list; only the buffer
            // is exchanged. The record owns the new buffer from release() on, and FreePlugInList
            // frees it with delete[].
            delete[] record->data;
            record->data = data.release();
            record->length = length;
            return;
        }
    }
    PlugInData* record = new (std::nothrow) PlugInData();
    // The buffer has not been released yet, so on this return the unique_ptr still frees it.
    if (!record)
        return;
    record->data = data.release();
    record->length = length;
    record->toolID = toolID;
    AppendRecord(gCurDocument->itsPlugIns, record);
}

// Adds a record without looking for an existing one. Call it once per tool: with two records for
// the same toolID, HostStorePlugInData would update just the first it meets.
PlugInData* AppendPlugInDataToList(int32_t toolID)
{
    if (!gCurDocument)
        return nullptr;
    PlugInData* record = new (std::nothrow) PlugInData();
    if (!record)
        return nullptr;
    record->toolID = toolID;
    AppendRecord(gCurDocument->itsPlugIns, record);
    return record;
}

void CreatePlugInDataList()
{
    if (!gCurDocument)
        return;
    for (int32_t toolID : gShellServices.AuxletPluginIDs())
        AppendPlugInDataToList(toolID);
}

void DeletePlugInDataList()
{
    if (gCurDocument)
        FreePlugInList(gCurDocument);
}

// ---- saved 3D views ----

namespace {

// Must stay the mirror image of CopyLiveViewToSettings: a setting added to one belongs in the
// other, or it is lost when a view is saved and recalled. The view's name is left alone, so
// updating a view does not rename it. texturedWire comes from a global, not from the settings
// record.
void CopySettingsToLiveView(const DocState& s, LiveViewsList& v)
{
    v.cameraMode = s.cameraMode;
    v.setting316 = s.setting316;
    v.setting105 = s.setting105;
    v.setting106 = s.setting106;
    v.viewAngle = s.viewAngle;
    v.viewPoint = s.viewPoint;
    v.flyAltitude = s.flyAltitude;
    v.walkEyeHeight = s.walkEyeHeight;
    v.viewTarget = s.viewTarget;
    v.cutAwayLevel = s.cutAwayLevel;
    v.cutAwayStep = s.cutAwayStep;
    v.setting222 = s.setting222;
    v.setting107 = s.setting107;
    v.setting166 = s.setting166;
    v.setting296 = s.setting296;
    v.setting317 = s.setting317;
    v.setting190 = s.setting190;
    v.renderStyle = s.renderStyle;
    v.setting189 = s.setting189;
    v.clearViewOpacity = s.clearViewOpacity;
    v.lightIntensity = s.lightIntensity;
    v.sunEnabled = s.sunEnabled;
    v.sunAzimuth = s.sunAzimuth;
    v.sunElevation = s.sunElevation;
    v.lightBrightness = s.lightBrightness;
    v.viewPitch = s.viewPitch;
    v.shadingContrast = s.shadingContrast;
    v.backgroundLighting = s.backgroundLighting;
    v.liveViewDefault1 = s.liveViewDefault1;
    v.liveViewDefault2 = s.liveViewDefault2;
    v.liveViewDefault3 = s.liveViewDefault3;
    v.texturedWire = gTexturedWire;
    v.setting328 = s.setting328;
    v.setting329 = s.setting329;
}

void CopyLiveViewToSettings(const LiveViewsList& v, DocState& s)
{
    s.cameraMode = v.cameraMode;
    s.setting316 = v.setting316;
    s.setting105 = v.setting105;
    s.setting106 = v.setting106;
    s.viewAngle = v.viewAngle;
    s.viewPoint = v.viewPoint;
    s.flyAltitude = v.flyAltitude;
    s.walkEyeHeight = v.walkEyeHeight;
    s.viewTarget = v.viewTarget;
    s.cutAwayLevel = v.cutAwayLevel;
    s.cutAwayStep = v.cutAwayStep;
    s.setting222 = v.setting222;
    s.setting107 = v.setting107;
    s.setting166 = v.setting166;
    s.setting296 = v.setting296;
    s.setting317 = v.setting317;
    s.setting190 = v.setting190;
    s.renderStyle = v.renderStyle;
    s.setting189 = v.setting189;
    s.clearViewOpacity = v.clearViewOpacity;
    s.lightIntensity = v.lightIntensity;
    s.sunEnabled = v.sunEnabled;
    s.sunAzimuth = v.sunAzimuth;
    s.sunElevation = v.sunElevation;
    s.lightBrightness = v.lightBrightness;
    s.viewPitch = v.viewPitch;
    s.shadingContrast = v.shadingContrast;
    s.backgroundLighting = v.backgroundLighting;
    s.liveViewDefault1 = v.liveViewDefault1;
    s.liveViewDefault2 = v.liveViewDefault2;
    s.liveViewDefault3 = v.liveViewDefault3;
    gTexturedWire = v.texturedWire;
    s.setting328 = v.setting328;
    s.setting329 = v.setting329;
}

void CopyName(char (&destination)[128], const char* name)
{
    // At most 127 characters are taken, leaving room for the terminator: a name of 200 characters
    // is cut to its first 127.
    const std::size_t length = strnlen(name, sizeof destination - 1);
    std::memmove(destination, name, length);
    destination[length] = '\0';
}

}  // namespace

LiveViewsList* AddLiveViewsListEntry()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return nullptr;
    LiveViewsList* view = new (std::nothrow) LiveViewsList();
    if (!view)
        return nullptr;
    CopySettingsToLiveView(*settings, *view);
    AppendRecord(gCurDocument->itsLiveViews, view);
    return view;
}

int32_t CountLiveViewsList()
{
    if (!gCurDocument)
        return 0;
    int32_t count = 0;
    for (LiveViewsList* view = gCurDocument->itsLiveViews; view; view = view->next)
        ++count;
    return count;
}

void DeleteLiveViewsListEntry(LiveViewsList* view)
{
    if (!gCurDocument || !view)
        return;
    // The pointer is looked up before it is used, so a view that is not in the current document's
    // list is neither unlinked nor freed.
    for (LiveViewsList* member = gCurDocument->itsLiveViews; member; member = member->next) {
        if (member == view) {
            UnlinkRecord(gCurDocument->itsLiveViews, view);
            delete view;
            return;
        }
    }
}

void DeleteLiveViewsList()
{
    if (CurrentDocState())
        FreeLiveViews(gCurDocument);
}

void SetCurrentLiveView(int32_t index)
{
    DocState* settings = CurrentDocState();
    if (!settings || index < 1)
        return;
    LiveViewsList* view = gCurDocument->itsLiveViews;
    // The index counts from 1: index 3 takes two steps from the head. An index past the end leaves
    // view null, and the settings stay as they were.
    for (int32_t i = 1; view && i < index; ++i)
        view = view->next;
    if (!view)
        return;
    CopyLiveViewToSettings(*view, *settings);
    // The name kept here is how UpdateCurrentLiveView later finds the view to write back to.
    CopyName(settings->currentLiveViewName, view->name);
    gRefreshRender = 1;
}

LiveViewsList* GetLiveViewFromName(const char* name)
{
    if (!gCurDocument || !name)
        return nullptr;
    for (LiveViewsList* view = gCurDocument->itsLiveViews; view; view = view->next) {
        // The comparison is case-sensitive, and among views of the same name the first in the list
        // wins.
        if (std::strcmp(view->name, name) == 0)
            return view;
    }
    return nullptr;
}

void UpdateCurrentLiveView()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    char name[128];
    CopyName(name, settings->currentLiveViewName);
    if (LiveViewsList* view = GetLiveViewFromName(name))
        CopySettingsToLiveView(*settings, *view);
}

// ---- custom textures ----

int32_t NewCustomTextureID(char* path)
{
    if (!path || !gCurDocument)
        return 0;
    // Rewrites the caller's buffer, so "Textures\Oak.jpg" becomes "Textures/Oak.jpg" before it is
    // compared or stored. Otherwise the two spellings would count as different files.
    for (char* c = path; *c; ++c) {
        if (*c == '\\')
            *c = '/';
    }
    // A path already in the list gives back its identifier, so one file does not use up a second
    // one.
    if (const int32_t known = IsTexturePathLoaded(path))
        return known;
    const int32_t textureID = gCurrentPhotoTextureID;
    if (!AddCustomTextureID(textureID, path))
        return 0;
    // The counter advances only once the record exists; after a failed add the same identifier is
    // offered next time.
    ++gCurrentPhotoTextureID;
    return textureID;
}

// data() is writable, so the slash changes show in the caller's string; its length stays the same.
int32_t NewCustomTextureID(std::string& path) { return NewCustomTextureID(path.data()); }

CustomTextureIDList* AddCustomTextureID(int32_t textureID, const char* path)
{
    if (!path || !gCurDocument)
        return nullptr;
    CustomTextureIDList* record = new (std::nothrow) CustomTextureIDList();
    if (!record)
        return nullptr;
    // Stored in resolved form because GetCustomTextureIDPath resolves its argument before
    // comparing.
    record->textureID = ResolvePaletteTextureID(textureID);
    const std::size_t length = std::strlen(path);
    // The trailing () zeroes the buffer, and that supplies the terminator memcpy does not copy.
    // "oak.jpg" has 7 characters, so 12 bytes are allocated and the last 5 stay zero.
    record->path = new (std::nothrow) char[length + 5]();
    if (record->path)
        std::memcpy(record->path, path, length);
    AppendRecord(gCurDocument->itsCustomTextureList, record);
    return record;
}

const char* GetCustomTextureIDPath(int32_t textureID)
{
    if (!gCurDocument)
        return nullptr;
    textureID = ResolvePaletteTextureID(textureID);
    for (CustomTextureIDList* record = gCurDocument->itsCustomTextureList; record; record = record->next) {
        if (record->textureID == textureID)
            return record->path;
    }
    return nullptr;
}

int32_t IsTexturePathLoaded(const char* path)
{
    if (!gCurDocument || !path)
        return 0;
    for (CustomTextureIDList* record = gCurDocument->itsCustomTextureList; record; record = record->next) {
        // Case is ignored, so "Oak.jpg" finds "oak.jpg". A record whose path could not be
        // allocated is passed over.
        if (record->path && EqualsNoCase(record->path, std::string_view(path)))
            return record->textureID;
    }
    return 0;
}

void HostDeleteAllCachedCustomTextures()
{
    if (!gCurDocument || !gCurDocument->itsCustomTextureList)
        return;
    std::vector<uint32_t> names;
    // The identifiers themselves serve as the texture names given to the render hook.
    for (CustomTextureIDList* record = gCurDocument->itsCustomTextureList; record; record = record->next)
        names.push_back(static_cast<uint32_t>(record->textureID));
    gRenderHooks.DeleteTextures(names);
}

void HostDeleteCustomTextureList()
{
    if (!gCurDocument)
        return;
    // Must come before the records are freed, because the identifiers to delete are read from the
    // list.
    DeleteAllCachedCustomTextures();
    FreeCustomTextures(gCurDocument);
}

constinit Replaceable<void()> DeleteCustomTextureList(&HostDeleteCustomTextureList);

// Frees the records and their paths only; it does not go through the render hook, so cached
// textures are the caller's concern.
void FreeCustomTextures(DocumentModel* document)
{
    for (CustomTextureIDList* record = document->itsCustomTextureList; record;) {
        CustomTextureIDList* next = record->next;
        delete[] record->path;
        delete record;
        record = next;
    }
    document->itsCustomTextureList = nullptr;
}
