#pragma once
// The model template tool's versions of shared functions, and the slot each fills:
//   CorrectReadDocState (engine/fileformats/settings_block.h)  <- SolidaneCorrectReadDocState
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors (tools/common)
//   StandardTextBottomGrowth (engine/plan/plan_text.h)  <- StandardTextWithoutBottomGrowth (tools/common)
//   RoundDimensionCoordinate (engine/plan/plan_text.h)  <- RoundDimensionCoordinateTo32Bits
//   FillWallFigure (engine/plan/dimension_objects.h)  <- FillWallFigureInBlack (the wall's fill in black)
//   DrawLayer (engine/plan/plan_drawing.h)  <- SolidaneDrawLayer (base_template.h)
//   AdjustRTSurfaceMaterial (engine/render/surface_materials.h)  <- SolidaneAdjustRTSurfaceMaterial
//   FinalTextureID (engine/render/final_renderers.h)  <- ScaleModelFinalTextureID
//   CreateMoulding (engine/openings3d/wall_trims.h)  <- SolidaneCreateMoulding
//   CreatePaneling (engine/openings3d/wall_trims.h)  <- SolidaneCreatePaneling
//   BuildCustomTrimPlanesForWalls (engine/openings3d/wall_trims.h)  <- SolidaneBuildCustomTrimPlanesForWalls
//   CreateRoofAttachmentTrimPlane (engine/openings3d/roof_openings.h)  <- SolidaneCreateRoofAttachmentTrimPlane
//   RenderGLBackground (engine/render/final_billboards.h)  <- NoBackground
//   RTRenderGLBackground (engine/render/rt_site.h)  <- NoRealTimeBackground
//   RenderGLLot, RenderGLLotBase (engine/render/ground_surface.h), RTRenderGLLot (engine/render/rt_site.h)
//       <- NoGround (tools/common)
//   SetFrameClearColor (engine/render/rt_frame.h)  <- ClearToBackdrop
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- SolidaneReadAPlugInObject (templates.h: the tools' one, numbered)
//   DoReadPlugInBlackBox (engine/fileformats/exchange_read_tool.h)  <- SolidaneReadPlugInBlackBox (model_start_up.h)
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- SolidaneWriteBlackBoxToHub
//   KeyFileRead (engine/fileformats/document_file.h)  <- SolidaneKeyFileRead
//   ReadAnObject (engine/fileformats/object_section.h)  <- SolidaneReadAnObject (templates.h)
//   StorePlugInData (engine/model/document_lists.h)  <- NoStorePlugInData
//   StoreUndo, SaveState, DoUndo, DoRedo (engine/fileformats/undo_snapshots.h)  <- NoStoreUndo, NoSaveState, NoUndoStep
//   BuildAttachmentFrame (engine/openings3d/attachment_frame.h)  <- SolidaneBuildAttachmentFrame
//   BuildCustomTrimPlanes (engine/openings3d/opening_trims.h)  <- SolidaneBuildCustomTrimPlanes
//   RenderFgProObject (engine/construct3d/mesh_objects.h)  <- SolidaneRenderFgProObject
//   RoofPiecesBuilt, BuildLeftHip, BuildRightHip (engine/construct3d/roofs.h)
//       <- SolidaneRoofPiecesBuilt, SolidaneBuildLeftHip, SolidaneBuildRightHip (template_construction.h)
//   PlanarSurfaceMaterialsTaken (engine/construct3d/surfaces.h)  <- SolidanePlanarSurfaceMaterialsTaken
//   TopSurfaceTextureU (engine/model/planar_polygons.h)  <- SolidaneTopSurfaceTextureU
//   CreateCustomSkylightSymbols (engine/construct3d/skylights.h)  <- CreateCustomSkylightFramePieces (engine:
//       the frame pieces and their fillers only, unmirrored)
//   WallFaceMaterialsTaken (engine/openings3d/wall_faces.h)  <- SolidaneWallFaceMaterialsTaken (templates.h)
//   GetTextureFileNameFromID, GetTextureInfoFileNameFromID (engine/model/texture_info.h)
//       <- SolidaneGetTextureFileNameFromID, SolidaneGetTextureInfoFileNameFromID (templates.h)
// and, in the full build, the shell's:
//   TerminateApplication (shell/core/application.h)  <- ConfirmCloseTerminateApplication (tools/common/frame)
//   the add-on tool entries of gPlanClickSeams  <- InstallToolAuxletDispatcher (tools/common/frame)
//   BuildDocumentMenus (shell/core/window_controller.h)  <- SolidaneBuildDocumentMenus (window/template_commands.h)
//   DocumentDisplayName (shell/core/document.h)  <- SolidaneDocumentDisplayName
//   gShellServices.Refresh, IsLiveViewVisible  <- InstallLiveViewCentredShellServices (tools/common/frame)
//   ObjectContextMenuRulesFor (shell/core/context_menu_factory.h)  <- PlanToolObjectContextMenuRules (tools/common/frame)
//   NavigationPlanRulesFor (engine/render/navigation.h)  <- MainWindowNavigationPlanRules (tools/common)
//   PaneTypeOfObject, PaneClassForType, PaneClassForObject (shell/inspectors/inspector_tables.h)  <- InstallToolPaneChoice (tools/common/frame)

#include "engine/fileformats/slots.h"
#include "engine/openings3d/slots.h"
#include "engine/render/slots.h"
#include "engine/construct3d/slots.h"
#include "engine/model/slots.h"

struct Objex;

// After the host's corrections the readers also switch off the trace image,
// the dimension and callout display and the final rendering, and choose the
// tool's own 3D styles.
void SolidaneCorrectReadDocState(DocState* record, DocStateReadGroup group);

// The templates are printed on plain card: only the tool's own template
// textures (up to 220) are kept, and surfaces are white when textured, light
// grey when not, unless a palette entry's colour replaced theirs.
void SolidaneAdjustRTSurfaceMaterial(RTSurfaceMaterial& material);

// Templates are cut from the walls and roofs alone: no mouldings, paneling,
// custom wall trims nor roof opening trims (the vertex array is freed).
void SolidaneCreateMoulding(TrimRecord* trim, Plane* face, float direction, float length, const PlaneVertex* w3,
                            const PlaneVertex* w0, float baseHeight, float floorDepth, int16_t side,
                            float baseElevation, int16_t kind);
void SolidaneCreatePaneling(TrimRecord* trim, Plane* face, float direction, float length, const PlaneVertex* w3,
                            const PlaneVertex* w0, float baseHeight, float floorDepth, int16_t side,
                            float baseElevation, int16_t kind);
void SolidaneBuildCustomTrimPlanesForWalls(TrimRecord* trim, PlaneVertex* runStart, PlaneVertex* runEnd,
                                           const Float3DPoint* profile, int32_t count, float textureLength,
                                           int16_t slot, Poinz* wallPoint, int16_t reverse);
void SolidaneCreateRoofAttachmentTrimPlane(RoofAttachmentRecord* record, PlaneVertex* vertices, int32_t count,
                                           int16_t set, int16_t upright);

// Doors, windows and wall components get no 3D geometry of their own (their
// openings are still cut), openings no casings, and mesh objects no faces.
int SolidaneBuildAttachmentFrame(Objex* opening);
void SolidaneBuildCustomTrimPlanes(AttachmentRecord* record, Objex* path, const Float3DPoint* profile, int32_t count,
                                   float angle, float originX, float originY, float originZ, float depthOffset,
                                   float heightOffset, int16_t sideTwo);
void SolidaneRenderFgProObject(Objex* group);

// Templates are drawn far larger than a screen: view coordinates are kept to
// 32 bits (plus 0.5, truncated).
int32_t RoundDimensionCoordinateTo32Bits(float value);

// A wall's figure under its dimensions is filled in black.
void FillWallFigureInBlack(Objex* figure, Objex* wall);

// Final-quality surfaces keep only the tool's own template textures (up to 220).
int32_t ScaleModelFinalTextureID(int32_t textureID);

// Templates are printed without a background.
void NoBackground(bool antiAliased, int32_t pass);
void NoRealTimeBackground();
// Every frame is cleared to the model's fixed backdrop.
void ClearToBackdrop(const DocState& settings, bool finalFrame);

// Fills every slot above with the model template tool's version.
void InstallSolidaneReplacements();
