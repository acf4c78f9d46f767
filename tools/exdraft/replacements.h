#pragma once
// The DXF/DWG export tool's versions of shared functions, and the slot each fills:
//   FillWallFigure (engine/plan/dimension_objects.h)  <- LeaveWallFigureUnfilled
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)
//   DrawLayer, DrawObject (engine/plan/plan_drawing.h)  <- ExportDrawLayer, ExportDrawObject (export_walk.h)
//   DrawLine (engine/plan/line_primitives.h)  <- ExportDrawLine (export_walk.h)
//   the text and dimension drawing (plan_text.h, dimension_lines.h): DrawNormalText,
//     DrawNormalTextNoOrientation, DrawDimensionText, DrawAttachmentCalloutText,
//     DrawTextDynamicObject, DrawTextStandardObject, DrawDimensionLine,
//     DrawDimensionLineNoOffset, DrawDimensionArrow, DrawArrowhead  <- Export<name> (export_text.h)
//   DrawTopoSlopeDirectionArrow, DrawTopoMultiSlopeDirectionArrow, DrawFoundationSlope,
//     PlotHandle, DrawKeyEntryPointHandle, DrawDoorOpening, DrawDoorArc, DrawSlidingDoor,
//     DrawGarageDoor, DrawPocketDoor, DrawBiFoldDoor, DrawWindow, DrawAccessory,
//     DrawFoundationBeam, DrawFoundationPier, DrawFoundationTensionCable, DrawStaircase,
//     DrawHVACDuct (plan_symbols.h, opening_symbols.h, selection_handles.h)  <- Export<name> (export_symbols.h)
//   DrawRoof, DrawHipGableCeiling, DrawCeilingBarrel, DrawCeilingBeam, DrawCeilingDome,
//     DrawSlantedTrayCeiling (plan_symbols.h)  <- Export<name> (export_roofs.h)
//   ApplePortDrawDetailObject, ApplePortDrawDetailObjectSegment, DrawPlant
//     (plan_symbols.h, detail_objects.h)  <- Export<name> (export_details.h)
//   GetObject3DBounds, GetObjectObj3DBounds (engine/model/bounds.h), AddPoint, RemovePoint
//     (points_edit.h), DeleteCustomTextureList (document_lists.h), SelectAllLayers
//     (selection.h)  <- Export<name> (export_model.h)
//   TerminateApplication (shell/core/application.h)  <- ExdraftTerminateApplication (export_panel.h)
//   the tool build of the add-on dispatcher (tools/common/frame)

#include <cstdint>

struct Objex;

// Its tool identifier, and the bundle identifier that names its exchange
// folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kExdraftAuxletID = 106;
inline constexpr const char* kExdraftBundleIdentifier = "com.velmorworks.exdraft";

// Its drawing has outlines only: a wall's figure stays unfilled.
void LeaveWallFigureUnfilled(Objex* figure, Objex* wall);

// Fills every slot above with the export tool's version.
void InstallExdraftReplacements();
// Puts the engine's slots above back to the host's versions (tests and
// benches that run the host's drawing after the tool's).
void RestoreExdraftReplacements();
