#pragma once
// The plot: its extents from the plot size, grown so that the house fits,
// imported terrain centred on it, and the rules of which objects count as
// terrain. The terrain tool keeps the extents centred on the plan origin.

#include "tools/common/host_objects.h"
#include "tools/common/tool_selection.h"

#include <cstdint>

struct DocState;
struct Float3DRect;
struct FloatRect;
struct Layer;
struct Objex;

// While set, a layer's 3D bounds leave out the terrain objects: only the
// house is measured.
extern uint8_t gSkipTopoBounds;
// gSnapping (tools/common/tool_selection.h): every object counts as terrain
// while the object snap hit-tests.

// The plan bit of the Landscape plan, where terrain objects live.
constexpr int32_t kLandscapePlanBit = 128;
constexpr int32_t kDetailPlanBit = 256;

// The extents from lotSizeFeet (capped at 10000 ft or 3000 m) and the grid
// origin clamped into them.
void ComputeLotSize(DocState* settings);
// ComputeLotSize, then grows the extents and the plot size symmetrically
// until the non-terrain objects fit, at most 12000 from the origin.
void SetupLotBoundsFromDrawingBounds();
// Moves the layer's (selected) objects so their box is centred on the plot;
// their new 2D bounds go into `rect`.
void CenterLayersObjects(Layer* layer, bool selectedOnly, FloatRect* rect);

// Terrain objects: topography lines and pads, plot slopes, slope sections,
// excavations, and dimension lines drawn in this run.
bool TerrainCanObjectBeSelected(const Objex* object);
// What the terrain file holds: the same without excavations.
bool CanObjectBeSaveToTopoFile(const Objex* object);
// The terrain tool's layer bounds: as the host's, leaving out terrain objects
// while gSkipTopoBounds is set.
void TerrainGetLayer3DBounds(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly);

// Shows the Landscape and Detail plans and the plans of the terrain objects.
void SetTopoPlansToVisible();
// Every contour line, plot slope and slope section onto the Landscape plan.
void MoveAllTopoToLandscapePlan();
// The selection mode on every object of every layer from `first` on,
// whatever the layers' visibility; then the inspector refreshes.
void SelectAllLayersUnConditional(Layer* first, int8_t mode, uint8_t feedback);
