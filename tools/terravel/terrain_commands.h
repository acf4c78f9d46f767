#pragma once
// The terrain tool's own commands and the shared ones it changes: the
// smallest zoom by plot size, the elevation labels, generating the grid on
// demand, turning contour lines into pads and back, reading a terrain file in
// place of the contour lines, and undo (the snapshots never reload the
// terrain file: the grid is only marked out of date).
//   GetMinZoom (engine/model/units.h)  <- TerrainGetMinZoom
//   GetAdjustedPaperWidthAndHeight (engine/plan/base_2d_view.h)  <- TerrainGetAdjustedPaperWidthAndHeight
//   RestoreState, DoUndo, DoRedo (engine/fileformats/undo_snapshots.h)  <- TerrainRestoreState,
//     TerrainDoUndo, TerrainDoRedo

#include <cstdint>
#include <string>

struct DocState;

inline constexpr int32_t kConvertToTopoContourCommand = 20000;
inline constexpr int32_t kConvertToBuildingPadCommand = 20001;

// The smallest zoom for plots of up to more than 4000 feet; 0.045 without a
// current document or settings.
float MinZoomForTerrainPlot(const DocState* settings);
float TerrainGetMinZoom();

// The paper reaches past the plot on every side by two thirds of the plot's
// extent that way (zoomed). Nothing without a current document or an output.
void TerrainGetAdjustedPaperWidthAndHeight(float* width, float* height);
// The plot on the paper, without the margins: x, y, width, height.
void GetUnPaddedPaperRect(float rect[4]);

// The plan's elevation labels shown or hidden, as an undo step.
void ToggleTopographyElevations();
// The grid computed now, whether or not the 3D view is shown, with the
// progress bar and the status text; no undo step.
void GenerateTopography();
// 20000: selected pads of the current layer become contour lines; 20001:
// selected contour lines of more than two points become closed pads. Then
// the terrain is brought up to date and the undo step stored, changed or not.
void ConvertToTopoTypeUsingCommand(int32_t command);

// Reads the terrain file and only then deletes the contour lines that were
// there before (when asked), booking them for the host: a file that cannot
// be read leaves the terrain as it was. False when the file was not read.
bool ReadTopoFileReplacingLines(const std::string& path, bool deleteExisting);

// Called after a restore changed the plot extents (the window re-centres
// its plan view); nothing until the window installs it.
extern void (*gTerrainPlotExtentsRestored)();

int TerrainRestoreState(const char* path);
void TerrainDoUndo();
void TerrainDoRedo();
