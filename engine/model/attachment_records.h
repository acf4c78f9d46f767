#pragma once
// Type data records of the objects that hang on walls, decks and roofs, and the
// trim record of a wall segment side. The file formats store them field by
// field; the model deletes and copies them with their owners.
//
// All three are allocated with new (value-initialised, so zero-filled) and
// freed with delete, together with the objects they own.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;
struct Poinz;

// Trim of one side of a wall segment; a wall point owns two (leftTrim, rightTrim).
struct TrimRecord {
    int32_t baseKind = 0;    // 0 none, kCustomTrimProfile: baseProfile, else a standard moulding code
    int32_t topKind = 0;     // the same for topProfile
    Objex* baseProfile = nullptr;  // owned; linked nowhere
    Objex* topProfile = nullptr;   // owned; linked nowhere
    int32_t slotTextureID[5] = {};
    RGBColor slotColor[5] = {};
    ShortPoint slotScale[5] = {};  // percent
};

// Kind value of a trim side whose shape is a profile object of its own.
constexpr int32_t kCustomTrimProfile = 65536;

struct AttachmentRecord;

// References kept while the program runs; never stored.
struct AttachmentRuntimeRefs {
    Objex* frame = nullptr;                 // generated frame objects
    AttachmentRecord* prevRecord = nullptr; // chain of the door and window records of a wall
    AttachmentRecord* nextRecord = nullptr;
};

// Number of part lists of a custom door or window, and the lists the readers fill.
constexpr int kAttachmentPartLists = 7;
constexpr int kFramePartList = 0;    // parts of type 61
constexpr int kOtherPartList = 1;
constexpr int kOpeningPartList = 2;  // parts of type 128

// Type data of a door, window, deck step, component or accessory.
struct AttachmentRecord {
    int16_t attachType = 0;       // the child's object type
    int16_t style = 0;            // 512 and 626: custom door and window made of parts
    Poinz* startPoint = nullptr;  // first point of the host segment (not owned)
    Poinz* endPoint = nullptr;    // second point of the host segment (not owned)
    float startDistance = 0.0f;
    float endDistance = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float elevation = 0.0f;
    AttachmentRuntimeRefs runtimeRefs;
    uint8_t flipped = 0;
    float swingAngle = 0.0f;      // radians
    int16_t swingCode = 0;        // 0 or 4
    int16_t verticalDividers = 0;
    int16_t horizontalDividers = 0;
    float trimWidth = 0.0f;
    Objex* partLists[kAttachmentPartLists] = {};  // owned lists chained by next
    uint8_t sideOneCustom = 0;
    int32_t sideOneTextureID = 0;
    ShortPoint sideOneScale;
    RGBColor sideOneColor;
    Objex* sideOneProfile = nullptr;  // owned
    uint8_t sideTwoCustom = 0;
    int32_t sideTwoTextureID = 0;
    ShortPoint sideTwoScale;
    RGBColor sideTwoColor;
    Objex* sideTwoProfile = nullptr;  // owned
};

constexpr int16_t kCustomDoorStyle = 512;
constexpr int16_t kCustomWindowStyle = 626;
constexpr int16_t kCustomSkylightStyle = 806;

constexpr int kRoofAttachmentPartLists = 5;

// Type data of a skylight (160) or dormer (166) of a roof or roof panel.
struct RoofAttachmentRecord {
    int16_t attachType = 0;   // 160 skylight, 166 dormer
    int16_t style = 0;        // 806 with 160: custom skylight made of parts
    float width = 0.0f;
    float height = 0.0f;
    float trimWidth = 0.0f;
    float extraFloat = 0.0f;  // the skylight's rotation
    int32_t extraLong = 0;
    uint8_t extraBytes[2] = {};  // the skylight's mirror flags
    Objex* host = nullptr;       // the attachment object that owns the record
    Objex* symbolList = nullptr; // generated plan symbols, owned; never stored
    Objex* partLists[kRoofAttachmentPartLists] = {};  // parts of types 61, 19, 128, 158, 165; owned
    int32_t sideOneTextureID = 0;
    ShortPoint sideOneScale;
    RGBColor sideOneColor;
    int32_t sideTwoTextureID = 0;
    ShortPoint sideTwoScale;
    RGBColor sideTwoColor;
};

// The part list of a custom skylight that holds parts of this type, or -1.
int RoofAttachmentPartListOfType(int16_t type);
