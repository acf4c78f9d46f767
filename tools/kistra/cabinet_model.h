#pragma once
// The cabinet builder: one unit described by one CabinetState and drawn in
// the tool's document as cabinet pieces, each a floor-kind slab (type 13)
// of four corners whose subtype is its part code, with a base elevation and
// a height (third type parameter), both world lengths.
//
// Plan x runs along the unit's length, z along its depth; the unit is
// centred on (0, 0) and its front is +z. The record's lengths are inches;
// every corner coordinate goes through ConvertWorldToScreen before it is
// stored. CreateCabinet makes the pieces a kind needs with provisional
// outlines; ResizeCabinet applies the limits, derives the record's fields
// and gives every piece its place. Every change of the record ends with
// ResizeCabinet, so record and part materials always determine the pieces.
//
// Every operation does nothing, without a message, when the document, its
// settings or the cabinet state it needs is missing.

#include <cstdint>

struct CabinetState;
struct DocState;

// Unit kinds (CabinetState::kind); 0 = no cabinet.
enum CabinetKind : int32_t {
    kBaseUnit = 4000,
    kWallUnit = 4001,
    kBaseAndWallUnit = 4002,
    kCornerBaseUnit = 4003,
    kIslandUnit = 4004,
    kRefrigeratorEnclosure = 4005,
    kTallOvenUnit = 4006,
};

// Appliances built into a unit (CabinetState::applianceCode); 0 = none.
// 4008 is also the kind of an older combined unit some files carry.
enum ApplianceCode : int16_t {
    kNoAppliance = 0,
    kDoubleOven = 4006,
    kSingleOven = 4007,
    kOvenRange = 4008,
    kMicrowave = 4009,
    kBuiltInOven = 4010,
    kRangeOverDoors = 4011,
    kIslandRange = 4012,
    kStackedRefrigerator = 4015,
    kSideBySideRefrigerator = 4016,
    kDishwasher = 4017,
};
inline constexpr int32_t kOvenRangeUnitKind = 4008;

// Part codes: the subtype of every piece. Counted parts tell their pieces
// apart by index, the order of creation among the pieces of the same code on
// the same layer.
enum CabinetPart : int32_t {
    kBaseBoxPart = 4020,
    kBaseDoorPart = 4021,
    kDrawerFrontPart = 4022,
    kCounterTopPart = 4023,
    kBacksplashPart = 4024,
    kToeKickPart = 4025,
    kWallBoxPart = 4026,
    kUpperDoorPart = 4027,
    kEveryPart = 4028,  // reading the materials back from the pieces
    kBaseDoorTrimPart = 4040,
    kDrawerTrimPart = 4041,
    kUpperDoorTrimPart = 4042,
};

// Door and drawer trims (CabinetState::trimStyle).
enum TrimStyle : int32_t {
    kShakerTrim = 4043,  // two rails and two stiles around each front
    kRaisedTrim = 4044,  // one inset panel on each front
    kNoTrim = 4045,
};

// Heights of the openings the appliances need: under the refrigerator
// enclosure's doors, for the double and the single oven between the tall
// oven unit's doors, and for the microwave at the bottom of the wall box.
inline constexpr float kRefrigeratorOpening = 66.0f;
inline constexpr float kDoubleOvenOpening = 51.0f;
inline constexpr float kSingleOvenOpening = 28.0f;
inline constexpr float kMicrowaveOpening = 12.0f;

// The unit being edited and built, and the wizard's working copy; both owned
// by the program.
extern CabinetState* gCurCabinetState;
extern CabinetState* WizardCabinet;

// The part code of the piece being created or placed.
extern int32_t gCabObjectType;
// The unit's total height in plan units (the 3D view's reset reads it).
extern float gCabinetHeight;
// The appliance's last vertical move, plan units (negative upward).
extern float gAppTranslateY;

// A piece's outline as the rectangle (x1, z1), (x2, z1), (x2, z2), (x1, z2)
// in corner order, in the record's inches.
struct PieceOutline {
    float x1, z1, x2, z2;
};

void CreateCabinet();
void ResizeCabinet();
void CreateCabinetDoorsDrawers();
// Deletes the door, drawer, backsplash and trim pieces of every layer.
void DeleteDoorObjects();

// One piece of part gCabObjectType on the current layer; corners in plan units.
void CreateCabinetPiece(const float xs[4], const float zs[4]);
// Places the pieces of part gCabObjectType (of every layer): for a counted
// part the one of the index, for the others (index -1) every one. Corners
// in plan units.
void ReRenderCabinet(const float xs[4], const float zs[4], int32_t index);

// The same in the record's inches, converted here; part becomes gCabObjectType.
void CreateCabinetPieceOf(int32_t part, const PieceOutline& outline);
void PlaceCabinetPiece(int32_t part, int32_t index, const PieceOutline& outline);

// Sets gCabinetHeight from the unit's total height by kind.
void CalculateCabTotalHeight();
float CabinetTotalHeight(const CabinetState& state);

float MinDim(float a, float b);
float MaxDim(float a, float b);

// True when a builder step may run: a cabinet state, and settings with any
// current document.
bool CabinetStepMayRun();
// The current document's settings, or null.
const DocState* CabinetSettings();
