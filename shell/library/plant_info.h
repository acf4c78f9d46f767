#pragma once
// The plant record of every plant object, its life cycle, and the growth rule
// that turns a species' data and a plant's age into its size.
//
// A record belongs to exactly one plant object: it is made when the plant is
// built or read, copied with the object and freed with it. It is never
// written to a file; a document keeps only the plant's identity (a built-in
// texture identifier on its points, or the custom plant's picture path) and
// the record is read again from the plant's info file (INI form, section
// "Description"). A missing or unreadable info file gives the defaults;
// nothing is reported.
//
// The engine reaches these functions through its library hooks, which
// InstallLibraryHooks fills at every program's start-up.

#include <cstddef>
#include <cstdint>

struct Objex;

struct PlantInfo {
    char commonName[64];
    char botanicalName[64];
    int16_t type;  // kept, not interpreted
    int16_t propagation;  // 1 Winter, 2 Spring, 3 Summer, 4 Autumn
    int16_t water;        // 1 Minimal, 2 Average, 3 Moderate, 4 Excessive
    int16_t sunLight;     // the same words
    int16_t maximumGrowthHeight;  // inches
    int16_t soilType;     // 1 Sandy ... 9 Potting
    uint8_t zones[10];    // 1: grows in hardiness zone n + 1
    float annualGrowthRate;  // percent a year
};

// Paths are handled as texts of at most this many bytes; a longer one is
// refused rather than cut to another file's name.
constexpr size_t kMaxPlantPathLength = 511;

// A built-in plant's record (zero-filled, then read); null only when memory
// runs out.
PlantInfo* CreatePlantInfo(long textureID);
// Reads a built-in plant's info file into the record; nothing for a null
// record, an identifier outside 1..14999 or without a current document.
void InitializePlantInfo(PlantInfo* info, long textureID);
// A custom plant's record from its picture path; null for a null or too long
// path, or when memory runs out.
PlantInfo* CreateUserPlantInfo(const char* path);
// Reads the info file beside a custom plant's picture (the path with its last
// three characters replaced by "qti", looked up without regard to case).
void InitializeUserPlantInfo(PlantInfo* info, const char* path);
PlantInfo* DuplicatePlantInfo(const PlantInfo* info);
void DeletePlantInfo(PlantInfo* info);

// The info path of a custom plant's picture; nothing for a path over the limit.
bool UserPlantInfoPath(const char* picturePath, char* out, size_t outSize);

// The plant's current width and height in plan units by the growth rule;
// with rescale the plant is also scaled to that width about its centre,
// selected and rebuilt in 3D. The outputs stay untouched when the plant has
// no record or there is no current document.
void GetPlantBounds(Objex* plant, float* width, float* height, int rescale);

// Re-reads the records of the current document's top-level plants of the
// built-in identifier, or of the custom picture path (compared without
// regard to case), resizes them, deselects them and rebuilds them in 3D.
void UpdateMatchingPlantsInfo(long textureID, const char* path);

// Program-wide fill settings: the plant fill sheet sets them, they last as
// long as the program runs.
extern float gPlantSpacing;
extern uint8_t gFillPerimeter;
extern uint8_t gFillArea;

// Places plants of the plant entry selected in the content panel along the
// object's outline (when gFillPerimeter) and on a grid inside it (when
// gFillArea). Afterwards the last plant placed is the only selected object.
// Undo and redraw are the caller's.
void ApplePortFillObjectWithPlants(Objex* object);

// Fills the engine's library hooks with the functions above.
void InstallLibraryHooks();
