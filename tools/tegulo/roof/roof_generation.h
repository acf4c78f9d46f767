#pragma once
// Roof generation over the closed exterior wall structures of the design: the
// roof options, the per-structure roof state and the driver that turns one
// structure into an eaves outline for the skeleton builder.
//
// A structure reaches its state through its optionValue field, which holds a
// handle (1-based index into a table that lives as long as the tool), never a
// pointer: an object record copied, undone or written out carries a number
// that is looked up and checked, not an address that may dangle.

#include "tools/tegulo/roof/roof_records.h"

#include <cstdint>
#include <vector>

struct Objex;
struct Layer;

struct RWWizardOptions {
    float pitchRatio = 10.0f;
    bool includeSoffit = true;
    float soffitDepth = 18.0f;
    float soffitElevation = 96.0f;
    bool removeExistingPanels = true;
    bool lockRoofPanelMovement = false;
    bool trimPanels = true;
    bool adjustWallHeights = false;
    bool flattenGables = false;
    int32_t wallHeightPolicy = 0;
    float customWallHeight = 96.0f;
};

enum WallHeightPolicy : int32_t {
    kShortestWallHeight = 0,
    kTallestWallHeight = 1,
    kAveragedWallHeight = 2,
    kCustomWallHeight = 3,
};

struct WallLineEntry {
    float x = 0.0f;
    float z = 0.0f;
    long shapeCode = 0;
    bool isKind10 = false;
};

struct RoofState {
    uint32_t ownerWallID = 0;
    bool isClockwise = false;
    long pointCount = 0;
    std::vector<WallLineEntry> wallLines;
    RWWizardOptions options;
    float centreX = 0.0f;
    float centreZ = 0.0f;
};

extern RWWizardOptions gRWWizOpts;

// Option limits; typed values are corrected to them, never refused.
constexpr float kMinPitchRatio = 1.0f;
constexpr float kMaxPitchRatio = 1000.0f;
constexpr float kMinPitchAngle = 4.7636f;
constexpr float kMaxPitchAngle = 89.3124f;
constexpr float kMaxSoffitDepth = 240.0f;
constexpr float kElevationLimit = 1200.0f;
constexpr float kMinWallHeight = 1.0f;
constexpr float kMaxWallHeight = 9999.0f;
// Base elevation when the structure or the document is missing, and for an
// unknown height policy.
constexpr float kFallbackWallHeight = 96.0f;

// The built-in defaults of the current document's measurement system;
// without a document the record is left as it is.
void SetRWWizardDefaults(RWWizardOptions* options);

// Pitch and angle of one roof slope, both ways.
double PitchToAngle(double pitch);
double AngleToPitch(double angle);

// Value checks behind the option fields: each corrects *value in place.
// The angle and soffit checks do nothing without a current document.
void ValidatePitchRatioValue(float* value);
void ValidatePitchAngleValue(float* value);
void ValidateSoffitDepthValue(float* value);
void ValidateBaseElevationValue(float* value);
void ValidateWallHeightValue(float* value);

// A wall of subtype 54 whose outline is closed.
bool IsClosedExteriorWallStructure(const Objex* object);

// The structure's state, or null (no handle, or a handle that names no state).
RoofState* GetRoofState(const Objex* wall);
// Makes a state with the built-in defaults for a closed exterior wall
// structure and points the wall at it; null for any other object.
RoofState* CreateRoofStateForWall(Objex* wall);
// Takes the handle off the wall (the state stays in the table).
void ClearRoofStateHandle(Objex* wall);
void UpdateAllRoofStatesUsingDefaults();

// Copies an upper-floor structure's outline into the trimming regions.
void CreateWallRegion(Objex* wall, short floor);

// 1-based position of the first layer named exactly so; 0 when none.
int16_t GetLayerIDFromName(const char* name);
// The layer at a 1-based position, else the current layer; null without a document.
Layer* GetLayerFromID(int16_t id);

void DeleteGeneratedRoofPanels(uint32_t ownerWallID);
float GetBasePanelElevationGivenPolicy(Objex* wall, RoofState* state);
void CreateRoofWallLineVector(Objex* wall, RoofState* state, bool clockwise);
void ValidateWallVector(VertexPoint* vertices, long count);

void GenerateRoof(Objex* wall);
// Generates every structure, then rebuilds the 3D scene once: each single
// generation would otherwise rebuild the whole scene after every structure.
void GenerateRoofsForAllStructures();
