#pragma once
// Records that objects keep in their typeData (and in a few other owned
// fields), by object kind. An object owns what its typeData holds; every
// record here is allocated with new (std::nothrow) T() (zero-filled) and freed
// with delete, every text with new char[] and delete[].
//
// typeData by kind:
//   16, 17, 53, 56, 157  AttachmentRecord (children of walls and decks)
//   160, 166             RoofAttachmentRecord (children of roofs and roof panels)
//   201                  DimensionLabelRecord
//   144, 145             the text (char[]); optionValue holds a LOGFONT
//   28 of subtype 153    the image path (char[])
//   1000 of subtype 136  CabinetState
//   1000 of subtype 194  MeshData
// Photos (130) keep their image path in sourceObject (char[]). Wall points keep
// TrimRecord pointers in leftTrim and rightTrim.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;
struct Poinz;

constexpr int kAttachmentPartLists = 7;
constexpr int kRoofAttachmentPartLists = 5;

// A door, window, deck step, component or accessory hanging on a segment of
// its parent wall or deck.
struct AttachmentRecord {
    int16_t attachType;
    int16_t style;        // 512 and 626: custom door and window made of parts
    Poinz* startPoint;    // first point of the host segment (not owned)
    Poinz* endPoint;      // second point of the host segment (not owned)
    float startDistance;
    float endDistance;
    float width;
    float height;
    float elevation;
    // Run-time references, never stored.
    Objex* frameList;             // generated frame objects
    AttachmentRecord* chainPrev;  // chain of a wall's door and window records
    AttachmentRecord* chainNext;
    uint8_t flipped;
    float swingAngle;  // radians
    int16_t swingCode;
    int16_t verticalDividers;
    int16_t horizontalDividers;
    float trimWidth;
    Objex* partLists[kAttachmentPartLists];  // owned lists chained by next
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
};

// A skylight or dormer of a roof or roof panel.
struct RoofAttachmentRecord {
    int16_t attachType;  // 160 skylight, 166 dormer
    int16_t style;       // 806 with 160: custom skylight made of parts
    float width;
    float height;
    float trimWidth;
    float extraFloat;     // the skylight's rotation
    int32_t extraLong;
    uint8_t extraBytes[2];  // the skylight's mirror flags
    Objex* host;            // the attachment object that owns the record
    Objex* symbolList;      // generated plan symbols, owned, never stored
    Objex* partLists[kRoofAttachmentPartLists];  // parts of types 61, 19, 128, 158, 165; owned
    int32_t sideOneTextureID;
    ShortPoint sideOneScale;
    RGBColor sideOneColor;
    int32_t sideTwoTextureID;
    ShortPoint sideTwoScale;
    RGBColor sideTwoColor;
};

// Trim of one side of a wall segment; owned by the wall point.
struct TrimRecord {
    int32_t baseKind;    // 0 none, 65536 custom profile in baseProfile, else a moulding code
    int32_t topKind;     // the same for topProfile
    Objex* baseProfile;  // owned, linked nowhere
    Objex* topProfile;   // owned, linked nowhere
    int32_t slotTextureID[5];
    RGBColor slotColor[5];
    ShortPoint slotScale[5];  // percent
};

// Type data of the older form of a dimension's label (201).
struct DimensionLabelRecord {
    int16_t fontNumber;
    int16_t fontSize;
    uint8_t fontStyle;
    LOGFONT font;
    Objex* owner;  // the dimension the label belongs to; not owned
};

// Settings of a cabinet group; its values get their meaning in the cabinet
// tool, except the last, the group's base elevation.
struct CabinetState {
    float value1;
    int32_t value2;
    float values3To17[15];
    uint8_t value18;
    float values19To21[3];
    int32_t value22;
    float values23To26[4];
    uint8_t value27;
    float values28To29[2];
    int32_t value30;
    float values31To36[6];
    int32_t value37;
    float value38;
    int16_t value39;
    float value40;
    float baseElevation;
};

// One facet list of an imported mesh.
struct FacetList {
    FacetList* prev;
    int32_t vertexCount;
    float* vertices;   // vertexCount x (x, y, z), owned (new[])
    float* texCoords;  // vertexCount x (u, v), owned (new[])
    float* normals;    // vertexCount x (x, y, z), owned (new[])
    int32_t textureID;
    int16_t shortValues[2];
    RGBColor color;
    float floatValue;
    int32_t longValues[3];
    FacetList* next;
};

// Type data of an imported mesh group (1000 of subtype 194).
struct MeshData {
    char* name;  // owned (new[]), its length + 10 bytes
    float floatValue;
    uint8_t flags[2];
    FacetList* firstFacetList;  // owned
};
