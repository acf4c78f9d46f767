#pragma once
// Records that objects keep in their typeData (and in a few other owned fields),
// by object kind. An object owns what its typeData holds; DeleteObj frees it and
// DuplicateObject deep-copies it, so every record here is allocated with
// new (std::nothrow) and freed with delete, and every text with new char[] and
// delete[].
//
// typeData by kind:
//   16, 17, 53, 56, 157  AttachmentRecord
//   160, 166             RoofAttachmentRecord
//   100 to 108           DimensionInfo
//   201                  DimensionLabelRecord
//   144, 145             the text (char[], NUL-terminated); optionValue holds a LOGFONT
//   28 of subtype 153    the image path (char[])
//   1000 of subtype 136  CabinetState
//   1000 of subtype 194  MeshData
//   12, 13, 14, 22, 24, 25, 38, 45, 48, 51, 57, 130, 134, 136, 185
//                        the first of the built 3D pieces (Objex linked nowhere
//                        but chained by next; a wall's is its solid)
// Photos (130) keep their image path in sourceObject (char[]). Wall points keep
// TrimRecord pointers in leftTrim and rightTrim.

#include "engine/model/record_pool.h"
#include "engine/model/records.h"

#include <cstddef>
#include <cstdint>
#include <new>

struct Objex;
struct Poinz;

// A door, window, deck step, component or accessory hanging on a segment of its
// parent wall or deck.
struct AttachmentRecord {
    int16_t attachType;
    int16_t style;
    Poinz* startPoint;  // anchor: first point of the host segment (not owned)
    Poinz* endPoint;    // second point of the host segment (not owned)
    float startDistance;
    float endDistance;
    float width;
    float height;
    float elevation;
    // Run-time references, never stored.
    Objex* frameList;                 // generated frame objects, owned, chained by next
    AttachmentRecord* chainPrev;      // chain of a wall's door and window records
    AttachmentRecord* chainNext;
    uint8_t flipped;
    // Set while a read's deferred pass owes this wall dimension its placement
    // (run-time only, never stored or copied).
    uint8_t placementOwed;
    float swingAngle;
    int16_t swingCode;
    int16_t verticalDividers;
    int16_t horizontalDividers;
    float trimWidth;
    Objex* partLists[7];  // owned lists chained by next; parts have the attachment as parent
    uint8_t sideOneCustom;
    int32_t sideOneTextureID;
    ShortPoint sideOneScale;
    RGBColor sideOneColor;
    Objex* sideOneProfile;  // owned
    uint8_t sideTwoCustom;
    int32_t sideTwoTextureID;
    ShortPoint sideTwoScale;
    RGBColor sideTwoColor;
    Objex* sideTwoProfile;  // owned

    // Taken from a record pool of their own (record_pool.h), as trim
    // records are: every door and window of a design is made when it is
    // opened and freed when it is closed. Every new and delete goes there.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* record) noexcept;
};

// Inline: a read takes one for every door and window. Never a larger size:
// nothing derives from a pooled record.
inline void* AttachmentRecord::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size == sizeof(AttachmentRecord) ? AttachmentRecordPool().Take() : nullptr;
}

constexpr int kAttachmentPartLists = 7;

// Styles of doors (16) and windows (17), kept in AttachmentRecord::style.
enum OpeningStyle : int16_t {
    kDoorwayStyle = 500,          // open doorway without a leaf
    kHingedDoorStyle = 501,
    kSlidingDoorStyle = 502,
    kGarageDoorStyle = 503,
    kFirstArchedDoorStyle = 504,  // 504 to 507: arched openings and doors
    kArchedOpeningStyle = 504,      // semicircular head, no leaf
    kHalfArchedOpeningStyle = 505,  // head half as high, no leaf
    kArchedDoorStyle = 506,
    kHalfArchedDoorStyle = 507,
    kLastArchedDoorStyle = 507,
    kGlassDoorStyle = 508,
    kHalfGlassDoorStyle = 509,
    kPocketDoorStyle = 510,
    kBiFoldDoorStyle = 511,
    kCustomDoorStyle = 512,
    kRectangularWindowStyle = 600,
    // Shaped windows; the two codes of a pair build the same outline.
    kFirstArchedWindowStyle = 601,       // to 604; 601 a semicircle
    kHalfArchWindowStyle = 602,          // an arch half as high
    kHalfArchWithSidesWindowStyle = 603,
    kArchWithSidesWindowStyle = 604,
    kFirstQtrArchedWindowStyle = 605,    // to 610, and 624, 625; 605/606 a quarter arch on sides
    kHalfQtrArchWindowStyle = 607,       // 607/608
    kQtrCircleWindowStyle = 609,         // 609/610
    kFirstChipCornerWindowStyle = 611,   // to 613; 611/612 one chipped corner
    kTwoChipCornerWindowStyle = 613,
    kFirstTriangleCornerWindowStyle = 614,  // to 617; 614/615 a cut corner
    kTriangleWindowStyle = 616,          // 616/617
    kFirstPentagonWindowStyle = 618,     // and 619; 618 a triangle on a flat base
    kPentagonWindowStyle = 619,
    kFirstParallelogramWindowStyle = 620,  // and 621
    kOctagonWindowStyle = 622,
    kCircleWindowStyle = 623,
    kQtrEllipseWindowStyle = 624,        // 624/625
    kCustomWindowStyle = 626,
};

// Component codes (a wall component's subtype) that the 3D placement treats
// on their own.
enum ComponentCode : int16_t {
    kFloodLightComponent = 83,  // a wall flood light with two lamp heads
    kBathtubComponent = 95,
    kSpaTubComponent = 96,
    kShowerComponent = 97,
    kWallDimensionComponent = 138,
};

// A skylight or dormer of a roof or roof panel.
struct RoofAttachmentRecord {
    int16_t attachType;
    int16_t style;
    float width;
    float height;
    float trimWidth;
    float extraFloat;
    int32_t extraLong;
    uint8_t extraBytes[2];
    Objex* host;        // the attachment object that owns the record (back reference)
    Objex* symbolList;  // generated plan symbols, owned, never stored
    Objex* partLists[5];  // owned lists of a custom skylight's parts
    int32_t sideOneTextureID;
    ShortPoint sideOneScale;
    RGBColor sideOneColor;
    int32_t sideTwoTextureID;
    ShortPoint sideTwoScale;
    RGBColor sideTwoColor;
};

constexpr int kRoofAttachmentPartLists = 5;

// Trim of one side of a wall segment; owned by the wall point.
struct TrimRecord {
    int32_t baseKind;  // 0 none, 65536 custom profile in baseProfile, else a moulding code
    int32_t topKind;
    Objex* baseProfile;  // owned, linked nowhere
    Objex* topProfile;   // owned, linked nowhere
    int32_t slotTextureID[5];
    RGBColor slotColor[5];
    ShortPoint slotScale[5];

    // Taken from a record pool of their own (record_pool.h): a wall has two
    // for each point, made and freed by the hundred thousand when a design
    // is opened and closed. Every new and delete of the record goes there.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* record) noexcept;
};

// A new face record of a wall segment: five slot textures 2213, 2213, 2213,
// 2212, 850 in white at full scale; `interior` marks a face of an interior
// wall (the two low bits of baseKind). Null when memory runs out.
TrimRecord* NewWallSideRecord(bool interior);

// Information record of an older-form dimension.
struct DimensionInfo {
    int32_t flags;
    Objex* labelObject;  // the label (201) that refers back through its owner; not owned
    float offsetH;
    float offsetV;
};

// Type data of a dimension label (201).
struct DimensionLabelRecord {
    int16_t fontNumber;
    int16_t fontSize;
    uint8_t fontStyle;
    LOGFONT font;
    Objex* owner;  // the dimension the label belongs to; not owned
};

// Settings of one cabinet unit, carried by a cabinet group and edited by the
// cabinet tool. Lengths are inches. Input fields come from the user; derived
// ones are written by the tool's resize pass. The reserved fields are kept
// and written unchanged.
struct CabinetState {
    float angle;  // degrees, applied when the unit goes back to the host
    int32_t kind;  // 4000-4006; 0 = no cabinet
    float length;
    float height;
    float baseBoxHeight;  // derived
    float depth;
    float baseBoxElevation;  // derived
    float topElevation;
    float topHeight;
    float topDepth;
    float toeKickDepth;
    float toeKickHeight;
    float railHeight;
    float stileWidth;
    float counterThickness;
    float reservedFloat;
    float counterOverhang;
    uint8_t backsplashOn;
    float backsplashHeight;
    float backsplashThickness;
    float backsplashElevation;  // derived
    int32_t doorCount;
    float doorHeight;
    float doorElevation;  // derived
    float topDoorHeight;  // derived
    float topDoorElevation;  // derived
    uint8_t drawersOn;
    float drawerHeight;  // derived
    float drawerElevation;  // derived
    int32_t trimStyle;  // 4043 shaker, 4044 raised, 4045 none
    // Scratch: the trim piece being placed (after a pass, the last one).
    float doorTrimHeight;
    float doorTrimElevation;
    float topDoorTrimHeight;
    float topDoorTrimElevation;
    float drawerTrimHeight;
    float drawerTrimElevation;
    int32_t reservedLong;
    float topBoxElevation;  // derived
    int16_t applianceCode;  // 0 = none
    float applianceElevation;
    float elevation;  // of the whole unit in the host's design
};

// One facet list of an imported mesh.
struct FacetList {
    FacetList* prev;
    int32_t vertexCount;
    float* vertices;   // vertexCount x (x, y, z), owned
    float* texCoords;  // vertexCount x (u, v), owned
    float* normals;    // vertexCount x (x, y, z), owned
    int32_t textureID;
    int16_t shortValues[2];
    RGBColor color;
    float floatValue;
    int32_t longValues[3];
    FacetList* next;
};

// Type data of an imported mesh group (1000 of subtype 194).
struct MeshData {
    char* name;  // owned, allocated with its length + 10 bytes
    float floatValue;
    uint8_t flags[2];
    FacetList* firstFacetList;  // owned
};

// Frees every facet list and the mesh record of a mesh group; typeData is cleared.
void DeleteFacetData(Objex* object);
// A deep copy of the source mesh group's facet data, stored as the copy's typeData.
void DuplicateFacetData(Objex* source, Objex* copy);
// True when the object's root is an imported mesh group.
bool IsObjectAFgProObject(Objex* object);

// Whether the kind keeps its built 3D pieces in typeData; the first of them,
// or null.
bool HasBuilt3DPieces(int16_t type);
// A roof or a wall read from a file may owe its pieces (piecesPending): they
// are built here on first need, so that every reader of their pieces goes
// through this call rather than through typeData (a wall's footing outline:
// WallFootingOutline).
Objex* FirstBuilt3DPiece(const Objex* object);

// A wall's footing outline (firstCompanion), built first when the wall owes
// its pieces; null for anything else.
Objex* WallFootingOutline(const Objex* wall);

// What an owed wall's pieces are built from besides the wall: the document's
// settings and the view as they were when the pieces were counted, kept once
// for every read that leaves walls owing (`KeepOwedBuildState` answers its
// number, never 0). While a ScopedOwedBuildState lives, the current document
// has the kept settings with the wall's owed counters, and the view is the
// kept one; everything, the model's change stamp too, is put back after: the
// pieces are derived from the wall, their build is no change of the design.
uint32_t KeepOwedBuildState();
// Held by a read of objects, which writes none of the settings a build reads
// but the counters: the settings the check first finds matching the last
// state kept are taken to match for the rest of the hold, with no compare
// (the view is still compared each time). Whatever writes the settings while
// a hold may be open calls ReleaseHeldSettings, and so does a hold's start
// and end, so a nested read checks afresh. Under SetHeldSettingsVerified
// (the tests) every such answer is compared as well and a wrong one aborts.
class ScopedSettingsHeld {
public:
    ScopedSettingsHeld();
    ~ScopedSettingsHeld();
    ScopedSettingsHeld(const ScopedSettingsHeld&) = delete;
    ScopedSettingsHeld& operator=(const ScopedSettingsHeld&) = delete;
};
void ReleaseHeldSettings();
void SetHeldSettingsVerified(bool verified);
class ScopedOwedBuildState {
public:
    explicit ScopedOwedBuildState(const Objex* wall);
    ~ScopedOwedBuildState();
    ScopedOwedBuildState(const ScopedOwedBuildState&) = delete;
    ScopedOwedBuildState& operator=(const ScopedOwedBuildState&) = delete;

private:
    struct Saved;
    Saved* saved_;
};

// An attachment's frame pieces (its record's frameList), or null. A read
// may leave a frame owed (piecesPending): it is built here on first need, so
// every reader of a frame goes through this call rather than the record.
Objex* FirstFramePiece(const Objex* opening);

// Held by a read of objects: a roof with nothing attached, and a wall whose
// box can be had without its pieces, build them on first need instead of as
// they are read. While a ScopedBuilt3DPiecesNow is held, nothing is deferred.
class DeferredBuilt3DPieces {
public:
    DeferredBuilt3DPieces();
    ~DeferredBuilt3DPieces();
    DeferredBuilt3DPieces(const DeferredBuilt3DPieces&) = delete;
    DeferredBuilt3DPieces& operator=(const DeferredBuilt3DPieces&) = delete;
};
class ScopedBuilt3DPiecesNow {
public:
    ScopedBuilt3DPiecesNow();
    ~ScopedBuilt3DPiecesNow();
    ScopedBuilt3DPiecesNow(const ScopedBuilt3DPiecesNow&) = delete;
    ScopedBuilt3DPiecesNow& operator=(const ScopedBuilt3DPiecesNow&) = delete;
};
bool Built3DPiecesDeferred();
// Appends a piece (linked nowhere) at the end of the owner's built pieces and
// points it back at the owner.
void AppendBuilt3DPiece(Objex* owner, Objex* piece);

// A rebuild that appends hundreds of pieces to one owner holds this guard
// while it appends, so that each append links after the one before instead of
// walking the whole list. While it is held, nothing may free or unlink the
// owner's pieces, except by dropping them all (typeData set to null).
class ScopedBuilt3DPieceTail {
public:
    explicit ScopedBuilt3DPieceTail(Objex* owner);
    ~ScopedBuilt3DPieceTail();
    ScopedBuilt3DPieceTail(const ScopedBuilt3DPieceTail&) = delete;
    ScopedBuilt3DPieceTail& operator=(const ScopedBuilt3DPieceTail&) = delete;

private:
    Objex* savedOwner;
    Objex* savedTail;
};

// Allocates a text of the given length + 5 bytes, zero-filled, with the bytes
// copied; null for a null text or when memory runs out.
char* CopyText(const char* text);
