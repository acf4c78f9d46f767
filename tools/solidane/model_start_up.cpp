/*
 * Prepares a design for template work and stores the tool's settings with it. Reading a file
 * restarts the template numbers, deletes what the templates do not use and then sets the wall
 * thickness, in that order. The scale code lives in the document's settings and the sheet
 * thickness in gMaterialThickness; the block reader and writer carry both, and the wall thickness
 * is computed from the pair. The block reader only sets these values: the walls follow when
 * AdjustWallMaterialThickness next runs.
 */
#include "tools/solidane/model_start_up.h"

#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/doc_state.h"
#include "engine/model/dispatch.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_primitives.h"
#include "tools/solidane/print_tiling.h"
#include "tools/solidane/templates.h"

#include <cmath>
#include <cstring>
#include <vector>

float gMaterialThickness = 18.0f;
bool gPrintHeaderAndFooter = false;

namespace {

int32_t LittleLong(const uint8_t* p)
{
    // The bytes are widened to unsigned before shifting, so a high top byte is not shifted into a
    // sign bit. The bytes E0 2E 00 00 give 12000.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// One block's contents: only a whole settings record of the tool's version
// is taken, and a thickness no sheet can have is refused.
void TakeSettingsBlock(const std::vector<uint8_t>& block)
{
    if (block.size() < static_cast<std::size_t>(kSolidaneBlockLength) || LittleLong(block.data()) != kSolidaneBlockVersion)
        return;
    // The record holds the version at byte 0, the scale code at 4 and the thickness at 6, the
    // order in which SolidaneWriteBlackBoxToHub writes them.
    const int16_t code = static_cast<int16_t>(block[4] | block[5] << 8);
    const uint32_t bits = static_cast<uint32_t>(LittleLong(block.data() + 6));
    float thickness = 0;
    std::memcpy(&thickness, &bits, sizeof thickness);
    if (DocState* settings = gCurDocument->itsDocState)
        settings->planScaleIndex = code;
    // A refused thickness, such as 80 points, keeps the current one, though the scale code above
    // has already been taken.
    if (std::isfinite(thickness) && thickness >= kMinMaterialThickness && thickness <= kMaxMaterialThickness)
        gMaterialThickness = thickness;
}

}  // namespace

float WallThicknessFactor(int16_t scaleCode) { return ScaleDenominator(scaleCode, 36.0f); }

bool SolidaneReadPlugInBlackBox(int32_t)
{
    if (!gCurDocument)
        return false;
    std::vector<std::vector<uint8_t>> blocks;
    const bool ok = ReadPlugInBlocks(&blocks);
    // A damaged section changes nothing.
    if (ok) {
        // Blocks are applied in the order read, so the last one that matches decides the settings.
        for (const std::vector<uint8_t>& block : blocks)
            TakeSettingsBlock(block);
    }
    return ok;
}

void SolidaneWriteBlackBoxToHub()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    WriteStdShort(kExTagBlock);
    // The length counts the version, scale code and thickness (4 + 2 + 4 bytes), not the tags or
    // the length field itself.
    WriteStdLong(kSolidaneBlockLength);
    WriteStdLong(kSolidaneBlockVersion);
    WriteStdShort(gCurDocument->itsDocState->planScaleIndex);
    WriteStdFloat(gMaterialThickness);
    WriteStdShort(kExTagBlockEnd);
}

void DeleteAllButWallsAndRoofs()
{
    if (!gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsLayers)
        return;
    // The delete below works on the selection, so a wall still selected from before would go with
    // the rest.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    // Everything else is selected first and deleted in one run: a run per
    // object walks every layer again and a large design takes seconds. What
    // the delete skips (hidden layers, locked objects) stays, selected, as it
    // would after a run per object.
    bool any = false;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->type != kWallObj && object->type != kRoofObj && object->type != kRoofPanelObj) {
                SelectObj(object, kSelect, 0);
                any = true;
            }
        }
    }
    if (!any)
        return;
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kDeleteObjectsCommand, 0);
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, kDeleteObjectsCommand,
                            reinterpret_cast<intptr_t>(gCurDocument->itsDocState));
}

void AdjustWallMaterialThickness()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    // Points become inches, then full size: an 18-point sheet at 1/48 gives 0.25 * 48 = 12.
    const float thickness =
        gMaterialThickness / 72.0f * WallThicknessFactor(gCurDocument->itsDocState->planScaleIndex);
    bool changed = false;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            // A wall set by an earlier run with the same settings holds exactly this value, so an
            // exact comparison finds it unchanged.
            if (object->type == kWallObj && object->penWidth != thickness) {
                object->penWidth = thickness;
                changed = true;
            }
        }
    }
    // Walls that have the thickness keep the faces they have: a print of all
    // wall templates refits first, and a large design is not rebuilt for
    // nothing.
    if (!changed && gGLPlaneObjects.first)
        return;
    // Attachments come after the walls they belong to, and the scene is rendered once both are up
    // to date.
    Update3DWallAllLayers(gCurDocument->itsLayers);
    UpdateAllWallAttachmentsAllLayers(gCurDocument->itsLayers);
    RenderAllLayers();
}

int SolidaneKeyFileRead(const char* path)
{
    ResetTemplateCounter();
    // The numbering has restarted even when the read fails; the reduction and the refit are then
    // skipped.
    if (!HostKeyFileRead(path))
        return 0;
    DeleteAllButWallsAndRoofs();
    AdjustWallMaterialThickness();
    return 1;
}

void ForceSolidaneStartUpSettings(DocState* settings)
{
    if (!settings)
        return;
    // Bits are added and the others kept: 0x01 becomes 0x71.
    settings->imperialReadoutFormat = static_cast<int16_t>(settings->imperialReadoutFormat | 0x70);
    settings->metricReadoutFormat = static_cast<int16_t>(settings->metricReadoutFormat | 0x10);
    settings->showFraming = 0;
    settings->traceImageVisible = 0;
    settings->showDimensions = 0;
    settings->showCallouts = 0;
    settings->lightIntensity = 0.0f;
    settings->cameraMode = kWalkThrough;
    settings->renderStyle = kSolidStyle;
}

int NoStoreUndo(const char*) { return 0; }
int NoSaveState(const char*) { return 1; }
void NoUndoStep() {}
// The function owns the data passed to it, so the bytes are freed on return.
void NoStorePlugInData(std::unique_ptr<uint8_t[]>, int32_t, int32_t) {}
