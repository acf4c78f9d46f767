#pragma once
// The fireplace design: one plain record from which the tool rebuilds all of
// its geometry, and which travels in the tool's data block of the exchange
// file in a fixed 444-byte little-endian form. The layout of that form is
// written field by field, never taken from the struct's memory.

#include "engine/model/records.h"

#include <cstddef>
#include <cstdint>

enum FireplaceStyle : int16_t {
    kNoFireplace = 0,
    kSingleFireplace = 1,       // open to one room
    kSplitFireplace = 2,        // open to two rooms, two fireboxes back to back
    kCornerFireplace = 3,       // in the corner of a room
    kPeninsulaFireplace = 4,    // open on three sides
    kSplitSingleFireplace = 5,  // open to two rooms through one firebox
};

// Face 0 is the Front; 1 the Back (split styles) or the Right (peninsula);
// 2 the Left (peninsula).
constexpr int kFireplaceFaces = 3;
// Firebox 0 is the front one, 1 the back one.
constexpr int kFireplaceFireboxes = 2;
// Pot 0 is the primary pot, 1 the secondary one.
constexpr int kChimneyPots = 2;

constexpr std::size_t kFireplaceStreamSize = 444;

// Lengths in inches, angles in degrees; flags are 1 or 0; a colour of three
// 65535 components is unset (the texture alone is drawn).
struct FireplaceState {
    uint32_t fireplaceID;  // the host's group object, 0 before the first return
    int16_t style;         // FireplaceStyle
    int16_t defaultStyle;  // the style whose defaults were applied last
    int16_t faceCount;
    int16_t activeFace;    // the face edited in the main window
    uint8_t isBuilt;
    float incrementAmount;
    float rotationAngle;   // in the host's plan
    uint32_t reserved1;    // never written, never read
    uint32_t reserved2;

    uint8_t faceInclude[kFireplaceFaces];
    float faceWidth[kFireplaceFaces];
    float faceHeight[kFireplaceFaces];
    float faceDepth[kFireplaceFaces];
    int32_t faceTextureID[kFireplaceFaces];
    RGBColor faceColor[kFireplaceFaces];
    ShortPoint faceTextureScale[kFireplaceFaces];  // percent

    float fireboxWidth[kFireplaceFireboxes];
    float fireboxHeight[kFireplaceFireboxes];
    float fireboxDepth[kFireplaceFireboxes];
    float fireboxElevation[kFireplaceFireboxes];  // above the base of the body
    int32_t fireboxTextureID[kFireplaceFireboxes];
    RGBColor fireboxColor[kFireplaceFireboxes];
    ShortPoint fireboxTextureScale[kFireplaceFireboxes];

    uint8_t hearthInclude[kFireplaceFaces];
    float hearthWidth[kFireplaceFaces];
    float hearthHeight[kFireplaceFaces];
    float hearthDepth[kFireplaceFaces];  // out in front of the face
    int32_t hearthTextureID[kFireplaceFaces];
    RGBColor hearthColor[kFireplaceFaces];
    ShortPoint hearthTextureScale[kFireplaceFaces];
    int16_t angledHearth;  // 1: angled front corners

    uint8_t mantleInclude[kFireplaceFaces];
    float mantleWidth[kFireplaceFaces];
    float mantleHeight[kFireplaceFaces];
    float mantleDepth[kFireplaceFaces];
    float mantleElevation[kFireplaceFaces];  // above the top of the firebox opening
    int32_t mantleTextureID[kFireplaceFaces];
    RGBColor mantleColor[kFireplaceFaces];
    ShortPoint mantleTextureScale[kFireplaceFaces];

    uint8_t chimneyInclude;
    float chimneyWidth;
    float chimneyHeight;
    float chimneyDepth;
    float chimneyElevation;  // recomputed by every build
    int32_t chimneyTextureID;
    RGBColor chimneyColor;
    ShortPoint chimneyTextureScale;

    uint8_t chimneyPotInclude[kChimneyPots];
    float chimneyPotWidth[kChimneyPots];
    float chimneyPotHeight[kChimneyPots];
    float chimneyPotDepth[kChimneyPots];
    float chimneyPotElevation[kChimneyPots];  // recomputed by every build
    int32_t chimneyPotTextureID[kChimneyPots];
    RGBColor chimneyPotColor[kChimneyPots];
    ShortPoint chimneyPotTextureScale[kChimneyPots];
};

// The design being edited; allocated at start-up, lives until the program ends.
extern FireplaceState* gCurFireplace;

// Every field but the two reserved words; nothing when either is null.
void CopyFireplaceState(const FireplaceState* source, FireplaceState* destination);

// Appends the 444-byte form to the stream's output; nothing for null. Pad
// bytes and the reserved words are written as 0.
void WriteFireplaceState(const FireplaceState* state);

// Reads one 444-byte form into `state` (its reserved words become 0). The
// bytes come from another program: with fewer than 444 left, it reads
// nothing, marks the stream failed and leaves `state` as it was. False then,
// and for null.
bool ReadFireplaceState(FireplaceState* state);

// Whether a record read from outside can be built: a style of 1 to 5 and
// every length, the increment and the rotation finite.
bool IsSoundFireplaceState(const FireplaceState& state);
