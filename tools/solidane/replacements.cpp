/*
 * Swaps shared engine functions, and shell functions in the full build, for versions suited to
 * cutting scale-model templates from walls and roofs. InstallSolidaneReplacements puts function
 * pointers into slots, and the shared code then reaches these functions, and those of neighbouring
 * modules, through them. Some are stubs that leave geometry or background out, others filter
 * textures and colours or adjust what a host function has already done. Nothing here keeps state
 * between calls, but the slots have to be filled before the shared code first calls through them.
 */
#include "tools/solidane/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/doc_state.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/plan_symbols.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document_lists.h"
#include "engine/render/navigation.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "engine/plan/plan_drawing.h"
#include "tools/solidane/base_template.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/template_construction.h"
#include "tools/solidane/templates.h"

// The shell's versions come with the shell (the full build).
#ifdef DOMISTO_TOOL_FRAME
#include "tools/common/library/library_categories.h"
#include "shell/core/application.h"
#include "shell/core/slots.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/live_view_centred_window.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/solidane/window/template_commands.h"
#include "tools/common/frame/plan_object_menu.h"
#include "tools/common/frame/plain_object_panes.h"
#endif

#include <GL/gl.h>

#include <cstdlib>

void SolidaneCorrectReadDocState(DocState* record, DocStateReadGroup group)
{
    // The host's corrections run first, so that the values below win over whatever they set. The
    // host also gets a null record; only the lines after the test need a real one.
    HostCorrectReadDocState(record, group);
    if (!record)
        return;
    // These are set whatever the group is: the group matters only to the host's function, so a
    // record read in several groups ends with the same values each time.
    record->traceImageVisible = 0;
    record->showDimensions = 0;
    record->showCallouts = 0;
    record->setting152 = 0;
    record->lightIntensity = 0.0f;
    record->setting189 = 0;
    record->setting190 = 0;
    record->setting193 = 0;
    record->background3DStyle = 7;
    record->renderStyle = kSolidStyle;
}

namespace {
// Shared by the real-time and the final renderer below, so both drop the same textures. The limit
// itself is kept: 220 stays, 221 becomes 0.
constexpr int32_t kLastTemplateTexture = 220;
}

// The sum is made in double because a float has no room for the half at large sizes. 16777215 plus
// 0.5 stays 16777215.5 here and gives 16777215, where a float sum would round up to 16777216. For
// small values 10.4 gives 10 and 10.5 gives 11.
int32_t RoundDimensionCoordinateTo32Bits(float value) { return TruncToLong(static_cast<double>(value) + 0.5); }

void FillWallFigureInBlack(Objex* figure, Objex* wall)
{
    // The shared test decides whether this wall is filled at all; only the colour is this tool's
    // choice.
    if (!WallFigureIsFilled(figure, wall))
        return;
    const RGBColor black{0, 0, 0};
    Draw2DFillRegion(figure, 0, 1, &black, &black, 0);
}

// There is no lower limit: 0 and negative IDs pass through unchanged.
int32_t ScaleModelFinalTextureID(int32_t textureID) { return textureID > kLastTemplateTexture ? 0 : textureID; }

// The slot is filled with an empty function, so callers can go on calling it without a test.
void NoBackground(bool, int32_t) {}

void NoRealTimeBackground() {}

void ClearToBackdrop(const DocState&, bool)
{
    // 80, 103, 128 of 255, whatever the render mode.
    glClearColor(0.3137255f, 0.40392157f, 0.5019608f, 1.0f);
}

void SolidaneAdjustRTSurfaceMaterial(RTSurfaceMaterial& material)
{
    constexpr uint16_t kLightGrey = 57568;
    // The texture is dropped before the colour is chosen, so a surface with texture 300 counts as
    // untextured below and turns light grey, not white.
    if (material.textureID > kLastTemplateTexture)
        material.textureID = 0;
    // A palette colour stays as it is, but the texture limit above has already been applied to it.
    if (material.paletteColor)
        return;
    // The channels are 16-bit: 65535 is full white, and 57568 is 224 of 255 (224 times 257).
    material.color = material.textureID != 0 ? RGBColor{65535, 65535, 65535} : RGBColor{kLightGrey, kLightGrey, kLightGrey};
}

// The plane is left exactly as the caller passed it, so no faces are added for this trim.
void SolidaneCreateMoulding(TrimRecord*, Plane*, float, float, const PlaneVertex*, const PlaneVertex*, float, float,
                            int16_t, float, int16_t)
{
}

void SolidaneCreatePaneling(TrimRecord*, Plane*, float, float, const PlaneVertex*, const PlaneVertex*, float, float,
                            int16_t, float, int16_t)
{
}

void SolidaneBuildCustomTrimPlanesForWalls(TrimRecord*, PlaneVertex*, PlaneVertex*, const Float3DPoint*, int32_t,
                                           float, int16_t, Poinz*, int16_t)
{
}

// The one trim stub that must do something: an empty body would leak the array on each call. It is
// released with free, so callers have to allocate it with malloc or its relatives; null is
// accepted.
void SolidaneCreateRoofAttachmentTrimPlane(RoofAttachmentRecord*, PlaneVertex* vertices, int32_t, int16_t, int16_t)
{
    // The array is ours once handed over.
    std::free(vertices);
}

int SolidaneBuildAttachmentFrame(Objex*) { return 0; }

void SolidaneBuildCustomTrimPlanes(AttachmentRecord*, Objex*, const Float3DPoint*, int32_t, float, float, float, float,
                                   float, float, int16_t)
{
}

void SolidaneRenderFgProObject(Objex*) {}

// Each line fills one slot, and the function's signature has to match the slot's. A new
// replacement needs its line here, or the shared version stays in use.
void InstallSolidaneReplacements()
{
    CreateMoulding.Install(&SolidaneCreateMoulding);
    CreatePaneling.Install(&SolidaneCreatePaneling);
    BuildCustomTrimPlanesForWalls.Install(&SolidaneBuildCustomTrimPlanesForWalls);
    CreateRoofAttachmentTrimPlane.Install(&SolidaneCreateRoofAttachmentTrimPlane);
    BuildAttachmentFrame.Install(&SolidaneBuildAttachmentFrame);
    BuildCustomTrimPlanes.Install(&SolidaneBuildCustomTrimPlanes);
    RenderFgProObject.Install(&SolidaneRenderFgProObject);
    RoofPiecesBuilt.Install(&SolidaneRoofPiecesBuilt);
    PlanarSurfaceMaterialsTaken.Install(&SolidanePlanarSurfaceMaterialsTaken);
    TopSurfaceTextureU.Install(&SolidaneTopSurfaceTextureU);
    BuildLeftHip.Install(&SolidaneBuildLeftHip);
    BuildRightHip.Install(&SolidaneBuildRightHip);
    CreateCustomSkylightSymbols.Install(&CreateCustomSkylightFramePieces);
    WallFaceMaterialsTaken.Install(&SolidaneWallFaceMaterialsTaken);
    GetTextureFileNameFromID.Install(&SolidaneGetTextureFileNameFromID);
    GetTextureInfoFileNameFromID.Install(&SolidaneGetTextureInfoFileNameFromID);
    AdjustRTSurfaceMaterial.Install(&SolidaneAdjustRTSurfaceMaterial);
    FinalTextureID.Install(&ScaleModelFinalTextureID);
    RenderGLBackground.Install(&NoBackground);
    RTRenderGLBackground.Install(&NoRealTimeBackground);
    // One empty function serves the three ground slots, so the ground is left out of the final and
    // the real-time rendering alike.
    RenderGLLot.Install(&NoGround);
    RenderGLLotBase.Install(&NoGround);
    RTRenderGLLot.Install(&NoGround);
    SetFrameClearColor.Install(&ClearToBackdrop);
    CorrectReadDocState.Install(&SolidaneCorrectReadDocState);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    StandardTextBottomGrowth.Install(&StandardTextWithoutBottomGrowth);
    NavigationPlanRulesFor.Install(&MainWindowNavigationPlanRules);
    RoundDimensionCoordinate.Install(&RoundDimensionCoordinateTo32Bits);
    FillWallFigure.Install(&FillWallFigureInBlack);
    DrawLayer.Install(&SolidaneDrawLayer);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    // This version numbers the objects as they come in, which is why the launch code resets the
    // counter before reading.
    ReadAPlugInObject.Install(&SolidaneReadAPlugInObject);

    // ---- start-up, write-back and the missing undo ----
    DoReadPlugInBlackBox.Install(&SolidaneReadPlugInBlackBox);
    DoWriteBlackBoxToHub.Install(&SolidaneWriteBlackBoxToHub);
    KeyFileRead.Install(&SolidaneKeyFileRead);
    ReadAnObject.Install(&SolidaneReadAnObject);
    StorePlugInData.Install(&NoStorePlugInData);
    // The four undo slots belong together: with storing and saving switched off, undo and redo
    // have no new snapshots to step through, so they are replaced as well.
    StoreUndo.Install(&NoStoreUndo);
    SaveState.Install(&NoSaveState);
    DoUndo.Install(&NoUndoStep);
    DoRedo.Install(&NoUndoStep);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&ConfirmCloseTerminateApplication);
    InstallToolAuxletDispatcher();
    BuildDocumentMenus.Install(&SolidaneBuildDocumentMenus);
    DocumentDisplayName.Install(&SolidaneDocumentDisplayName);
    InstallSolidaneShellServices();
    InstallToolLibraryCategories();
    ObjectContextMenuRulesFor.Install(&PlanToolObjectContextMenuRules);
    InstallToolPaneChoice();
#endif
}
