#pragma once
// The terrain tool's elevation grid: every node of gTopographyGrid
// (engine/model/terrain_grid.h) gets the distance-weighted average of the
// nearest contour lines met by rays cast from it in a sweep of directions,
// and the building pads are stamped on afterwards (terrain_pads.h).
//
// The grid is computed only while the 3D view panel is shown or when asked
// for (gForceTopoSetup): the computation is long, and an edit made with the
// panel hidden only marks the grid out of date. The user can stop it with
// Escape, polled through the main window (gShellServices) so that no other
// input is served meanwhile; a stopped grid is left at 0 outside the pads.

#include <cstdint>

struct Float3DRect;
struct Objex;

// The objects' kinds and the pads' sharp-slopes mark.
constexpr int32_t kBuildingPadSubtype = 350;
// A pad with a mark above kSharpPadLimit keeps its outline out of the ray cast.
constexpr float kSharpPadMarker = 22.2f;
constexpr float kSharpPadLimit = 22.0f;
// What the ray cast answers where no contour line is met.
constexpr float kNoTopoValue = 32000.0f;

extern uint8_t gTopoGridNeedsUpdate;  // recompute before the grid is next used
extern uint8_t gForceTopoSetup;       // compute even while the 3D panel is hidden
extern int32_t gTopoGenerationCount;  // nodes of the running generation
extern int32_t gTopoGenerationPos;    // nodes done
extern uint32_t gPointsProcessedCount;  // objects the ray cast examined; drives the Escape poll

// A building pad (topography line of the pad subtype), and a sharp one.
bool IsBuildingPad(const Objex* object);
bool IsSharpPad(const Objex* object);
// The sharp-slopes mark kept in the record (the float after the texture rectangles).
float PadSharpSlopesMarker(const Objex* object);
void SetPadSharpSlopes(Objex* object, bool sharp);

// After an edit that can change the terrain: recomputes at once when the
// settings ask for it, else marks the grid out of date.
void UpdateTopo();
// Clears the Escape mark and runs SetLotElevationExt.
void SetLotElevation();
// The generation driver: clears or sizes the grid, takes the flat shortcut
// when every contour line has one elevation, else ray cast then pads.
void SetLotElevationExt();

// The terrain tool's SetupTopoGrid: rows and columns are the ceiling of the
// extents over the patch size, so the last nodes may lie beyond the bottom
// and right edges. Nothing while the panel is hidden and nothing forces it.
void TerrainSetupTopoGrid();
// The terrain tool's TopoInUse: a grid and a topography line, plot slope or
// slope section on some layer (excavations alone do not count).
bool TerrainTopoInUse();

// Fills every node by the ray cast.
void BuildTopoGridFromTopoLines();
// The averaged elevation at one plan point, kNoTopoValue when no ray meets a line.
float GetIntersectingAveragedValue(float x, float z, float rayLength, float splineStep);
// The nearest crossing of one ray with any contour line of the current
// document: its distance from the start and the line's elevation.
bool GetIntersectingDistAndElev(float startX, float startZ, float endX, float endZ, const Float3DRect& rayBox,
                                float* distance, float* elevation, float splineStep);
// Advances the progress bar by one node.
void UpdateTopoGeneraitonStatus();

// True while a generation serves the event queue for its Escape poll: what
// runs then (a close request of the host) must leave the design alone.
bool TopoGenerationRunning();

// The Escape poll of the long loops: true when the user asked to stop; the
// grid is then marked out of date and the plan redrawn.
bool TopoGenerationCancelled();
