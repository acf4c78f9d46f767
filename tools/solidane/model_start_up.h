#pragma once
// The scale-model template tool's hold on the design it was handed: it keeps
// only walls, roofs and roof panels, gives the walls the model's sheet
// thickness at the model scale, and carries its settings (scale code and
// sheet thickness) with the design as its data block. It sends no objects
// back and keeps no undo history.

#include <cstdint>
#include <memory>

struct DocState;

inline constexpr int32_t kSolidaneAuxletID = 108;
inline constexpr const char* kSolidaneBundleIdentifier = "com.velmorworks.solidane";

// The settings block: 600, length 10, version 12000, scale code, thickness, 601.
inline constexpr int32_t kSolidaneBlockVersion = 12000;
inline constexpr int32_t kSolidaneBlockLength = 10;
// The sheet sizes a thickness may take, in points.
inline constexpr float kMinMaterialThickness = 4.5f;
inline constexpr float kMaxMaterialThickness = 72.0f;

// The model's sheet thickness in points; a quarter inch at start.
extern float gMaterialThickness;

// The templates are printed with a page header and footer; set at start-up.
extern bool gPrintHeaderAndFooter;

// The wall thickness factor of a model scale code; 36 for a code not listed.
float WallThicknessFactor(int16_t scaleCode);

// The tool's data block reader (DoReadPlugInBlackBox): each block is checked
// against the data left; a version-12000 block of at least 10 bytes sets the
// scale code and, when finite and within the sheet sizes, the thickness.
// Other blocks are passed over; nothing is kept in the document's list.
bool SolidaneReadPlugInBlackBox(int32_t toolID);
// Its writer (DoWriteBlackBoxToHub): the 18-byte settings block.
void SolidaneWriteBlackBoxToHub();

// Every top-level object that is not a wall, roof or roof panel goes, as the
// delete command takes it: hidden layers and locked objects stay.
void DeleteAllButWallsAndRoofs();
// Every wall gets the sheet's thickness at the model scale; the 3D scene is
// rebuilt when a wall changed or the scene is empty.
void AdjustWallMaterialThickness();

// The document file reader (KeyFileRead): numbering starts again from 10,
// and a design read is reduced and its walls given the sheet's thickness.
int SolidaneKeyFileRead(const char* path);

// The forced display settings of start-up.
void ForceSolidaneStartUpSettings(DocState* settings);

// The undo entry points of a tool without undo.
int NoStoreUndo(const char* name);
int NoSaveState(const char* path);
void NoUndoStep();
// A tool keeps no data block of another tool (StorePlugInData).
void NoStorePlugInData(std::unique_ptr<uint8_t[]> data, int32_t length, int32_t toolID);
