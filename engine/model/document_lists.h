#pragma once
// The lists a document keeps besides its layers, stored with it in the
// document and exchange files:
// - the data blocks that add-on tools leave with the document (itsPlugIns), one
//   per tool, handed back the next time the tool starts for this document;
// - the saved 3D views (itsLiveViews), each a named copy of the camera and
//   lighting settings;
// - the custom textures (itsCustomTextureList), image files chosen by the user,
//   known to the running program by identifiers of 20000 and more.
//
// Every operation works on the current document and does nothing (or answers
// null or 0) without one. Texture identifiers from -1999 to -1001 are palette
// references and are first resolved to the palette entry's texture.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>
#include <memory>
#include <string>

struct DocumentModel;

struct PlugInData {
    PlugInData* prev;
    int32_t length;  // number of bytes in data
    uint8_t* data;   // owned; allocated with new[]
    int32_t toolID;  // the add-on tool's identifier
    PlugInData* next;
};

struct CustomTextureIDList {
    CustomTextureIDList* prev;
    int32_t textureID;  // 20000 or more
    char* path;         // image file path with forward slashes; owned, length + 5 bytes; may be null
    CustomTextureIDList* next;
};

// Fields from cameraMode on are copies of the settings of the same name (and
// of gTexturedWire); the exchange file refers to them by their order.
struct LiveViewsList {
    LiveViewsList* prev;
    char name[128];  // NUL-terminated
    int16_t cameraMode;
    uint8_t setting316;
    float setting105;
    float setting106;
    float viewAngle;
    FloatPoint viewPoint;
    float flyAltitude;
    float walkEyeHeight;
    FloatPoint viewTarget;
    int32_t cutAwayLevel;
    int16_t cutAwayStep;
    int32_t setting222;
    uint8_t setting107;
    int32_t setting166;
    uint8_t setting296;
    uint8_t setting317;
    int16_t setting190;
    int16_t renderStyle;
    uint8_t setting189;
    uint16_t clearViewOpacity;
    float lightIntensity;
    uint8_t sunEnabled;
    float sunAzimuth;
    float sunElevation;
    int16_t lightBrightness;
    float viewPitch;
    float shadingContrast;
    uint8_t backgroundLighting;
    int32_t liveViewDefault1;
    float liveViewDefault2;
    float liveViewDefault3;
    uint8_t texturedWire;  // copy of gTexturedWire
    float setting328;
    float setting329;
    LiveViewsList* next;
};

// The next custom texture identifier of the running program: 20000 at start,
// never handed out twice in one run, whichever document asks.
extern int32_t gCurrentPhotoTextureID;
constexpr int32_t kFirstCustomTextureID = 20000;

// ---- palette references ----
// The palette code installs how a texture identifier is resolved (an
// identifier that is no palette reference comes back unchanged). Until it
// does, every palette reference resolves to 0, as without an active palette.
using PaletteTextureResolver = int32_t (*)(int32_t textureID);
void SetPaletteTextureResolver(PaletteTextureResolver resolver);
int32_t ResolvePaletteTextureID(int32_t textureID);

// ---- tool data blocks ----
// Keeps the block for the tool: replaces the bytes of the tool's record (the
// old ones are freed) or appends a new record. The record takes over the data;
// when it cannot be stored the data is freed. Tool programs install a version
// that keeps nothing.
void HostStorePlugInData(std::unique_ptr<uint8_t[]> data, int32_t length, int32_t toolID);
extern Replaceable<void(std::unique_ptr<uint8_t[]>, int32_t, int32_t)> StorePlugInData;
// Appends an empty record (no data) for the tool; answers it, or null.
PlugInData* AppendPlugInDataToList(int32_t toolID);
// One empty record per installed add-on tool, in the order the shell lists them.
void CreatePlugInDataList();
void DeletePlugInDataList();

// ---- saved 3D views ----
// A new view with an empty name and the current settings, appended to the
// list; null without a document, settings or memory.
LiveViewsList* AddLiveViewsListEntry();
int32_t CountLiveViewsList();
// Unlinks and frees a view of the current document's list; a view that is not
// in that list is left alone.
void DeleteLiveViewsListEntry(LiveViewsList* view);
void DeleteLiveViewsList();
// Makes the index-th view (from 1) the current one: its values go into the
// settings and gTexturedWire, its name into currentLiveViewName, and the 3D
// view is asked to redraw. An index outside the list changes nothing.
void SetCurrentLiveView(int32_t index);
LiveViewsList* GetLiveViewFromName(const char* name);
// The view named currentLiveViewName takes the current settings.
void UpdateCurrentLiveView();

// ---- custom textures ----
// The identifier of an image file. Backslashes in the path become slashes, in
// place. A path already in the list (compared without regard to case) keeps
// its identifier; a new one gets gCurrentPhotoTextureID, which then counts on.
// 0 for a null path, without a document, or when the record cannot be added.
int32_t NewCustomTextureID(char* path);
int32_t NewCustomTextureID(std::string& path);
// Appends a record with the (palette-resolved) identifier and a copy of the
// path; a path that cannot be copied stays null. Answers the record or null.
CustomTextureIDList* AddCustomTextureID(int32_t textureID, const char* path);
// The path of the first record with the identifier (not a copy), or null.
const char* GetCustomTextureIDPath(int32_t textureID);
// The identifier of the first record whose path equals the text without regard
// to case, or 0.
int32_t IsTexturePathLoaded(const char* path);
// Releases the 3D view's texture objects of the document's custom textures;
// the list stays. Tools that draw no 3D view install a version that does nothing.
void HostDeleteAllCachedCustomTextures();
extern Replaceable<void()> DeleteAllCachedCustomTextures;
// DeleteAllCachedCustomTextures, then frees every record (the export tool
// frees the records only).
void HostDeleteCustomTextureList();
extern Replaceable<void()> DeleteCustomTextureList;
// Frees the document's custom texture records.
void FreeCustomTextures(DocumentModel* document);
