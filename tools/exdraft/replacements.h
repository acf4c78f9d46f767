#pragma once
// The DXF/DWG export tool's versions of shared functions, and the slot each fills:
//   FillWallFigure (engine/plan/dimension_objects.h)  <- LeaveWallFigureUnfilled
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)

struct Objex;

// Its drawing has outlines only: a wall's figure stays unfilled.
void LeaveWallFigureUnfilled(Objex* figure, Objex* wall);

// Fills every slot above with the export tool's version.
void InstallExdraftReplacements();
