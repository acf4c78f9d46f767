#pragma once
// Turning a 2D shape into a construction object: a wall, staircase, railing,
// floor, deck, foundation line, roof panel, site or terrain element, or back
// between open and closed polygons. A conversion keeps the object record, its
// identity and its points; it changes the kind, fills the construction
// attributes from the document settings and fixed defaults, rebuilds the 3D
// geometry and records one undo step.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;
struct Objex;

// Built-in texture identifiers that conversions give new objects.
extern int32_t gFlooringDefaultTexture;  // 1700
extern int32_t gFillDefaultTexture;      // 1115
extern int32_t gEdgingDefaultTexture;    // 2202
extern int32_t gPathDefaultTexture;      // 1103
extern int32_t gFenceDefaultTexture;     // 2212

// Colours of material numbers 0-15 for ground fills and paths. Nothing fills
// it, so every entry is black; a number outside the table reads as black too.
constexpr int kMaterialCount = 16;
extern RGBColor gMaterialTable[kMaterialCount];

constexpr int32_t kFirstConversionCommand = 10050;
constexpr int32_t kLastConversionCommand = 10079;

// One conversion of the object (commands 10050-10079). Needs an object with at
// least two points and a current document with settings and a current layer.
// A conversion whose condition the outline does not meet changes nothing and
// records no undo step, but refreshes the inspector and the plan.
void HostConvertObjectType(Objex* object, int32_t command);
// The terrain tool only turns shapes into topography lines.
extern Replaceable<void(Objex*, int32_t)> ConvertObjectType;

// Where a program's conversions to a wall (10050, 10051) differ from the
// host's; the defaults are the host's.
struct WallConversionForm {
    // The points' segment base elevation: the object's own base elevation
    // instead of the document's working elevation.
    bool segmentBaseFromObject = false;
    // Both side records of every point get no flag bits, interior or not.
    bool plainSideRecords = false;
    // The wall a join of its open ends returns takes the current plan too.
    bool planBitsOnJoinedWall = false;
    // The inspector is refreshed at the end.
    bool refreshInspector = true;
};
void ConvertObjectTypeInForm(Objex* object, int32_t command, const WallConversionForm& form);

// The fence values that a new fence takes and that files of older versions
// lack: the fence tool's sizes from the settings (kept when there are none),
// the default post, rail and board textures, white sides at full scale.
void SetFenceDefaults(Objex* fence, const DocState* settings);

// The texture of both sides of a new fence's sections: the custom picture of
// the ornamental-iron style (704, registered once and reused), otherwise the
// default fence texture.
int32_t NewFenceTexture(int16_t style);
