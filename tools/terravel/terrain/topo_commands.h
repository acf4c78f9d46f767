#pragma once
// The terrain tool's versions of the object commands, the conversion to a
// topography line, the 3D rebuild and the point-orientation rule. Every edit
// that changes a topography line sets gTopoLineHit; the command handlers
// clear it before they dispatch over the selection and bring the terrain up
// to date (UpdateTopo) once afterwards when it is set.

#include <cstdint>

struct Objex;
struct SelectionState40;

extern uint8_t gTopoLineHit;        // a command changed a topography line
extern uint8_t gObjectElevChanged;  // the elevation command gave a line a new elevation

// The shared per-object command, then the mark for the commands that change
// a topography line (and for nudged plot slopes and slope sections).
void TerrainSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);
// The shared top-level command, except: deleting (the Delete key and Cut)
// books every terrain object for the host and marks a topography line;
// copies mark it; the elevation command gives a topography line a new
// elevation instead of a new base elevation.
void TerrainTopLevelObject(Objex* object, int32_t command, intptr_t parameter);
// Only "Convert to Topography" (10075) converts: a closed topography line at
// the working elevation; every command resets the shape's other kind values
// and gives it the current plan.
void TerrainConvertObjectType(Objex* object, int32_t command);
// Regenerates an out-of-date grid first when the settings ask for it, then
// rebuilds the scene as the host does.
void TerrainRenderAllLayers();
// A topography line goes point by point only at a non-zero edit level.
bool TerrainToolIsPointOriented(int16_t tool, Objex* object);
// The elevation pane: an excavation reports its base elevation, every other
// kind but walls (and what follows the terrain) the elevation in its pen
// width, in world units.
void TerrainUpdateSelectionState40(SelectionState40* record, Objex* object);
// The shared paste; a pasted topography line brings the terrain up to date
// before the 3D scene is rebuilt.
void TerrainDoPasteObjects();
