/*
 * Applies a closed tool's result to a document: the exchange file is read first, and the settings,
 * undo step, recentring, deselection and render follow only if that read succeeds. The tool
 * identifier picks which optional values are stored, while recentring depends on the global
 * gReadingFgProFile instead. The steps share gCurDocument, which must be set before the move
 * helper runs because that helper takes its layer from it.
 */
#include "engine/fileformats/tool_result_merge.h"

#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/object_edits.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

FloatPoint gFgProObjectCenter;

namespace {

// The settings' terrain file name is a 512-byte field.
constexpr std::size_t kTerrainPathLimit = 511;

void StoreSunValues(DocState& s, const ToolResultValues& values)
{
    if (values.sunLotAngle)
        s.sunAzimuth = static_cast<float>(*values.sunLotAngle);
    if (values.sunOverheadAngle)
        s.sunElevation = static_cast<float>(*values.sunOverheadAngle);
    if (values.adjustBackgroundLight)
        s.backgroundLighting = *values.adjustBackgroundLight != 0.0 ? 1 : 0;
    if (values.sceneBrightness)
        s.shadingContrast = static_cast<float>(*values.sceneBrightness);
    // Rounded half away from zero, then limited to the int16_t range before the cast: 2.5 is
    // stored as 3 and 40000 as 32767.
    if (values.sunBrightness) {
        const double rounded = std::round(*values.sunBrightness);
        s.lightBrightness = static_cast<int16_t>(std::clamp<double>(
            rounded, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    }
    if (values.shadingIntensity)
        s.lightIntensity = static_cast<float>(*values.shadingIntensity);
}

// The terrain tool's file: taken only whole and only when it names a file.
bool StoreTerrainFile(DocState& s, const std::optional<std::string>& path)
{
    // The size limit keeps the copy below inside the field: a 511-byte path puts its terminator at
    // index 511, the last byte. A path holding a zero byte is refused, since as a C string it
    // would name a different file.
    if (!path || path->empty() || path->size() > kTerrainPathLimit || path->find('\0') != std::string::npos)
        return false;
    // With an error code the check reports failure as false instead of throwing, so the old name
    // stays.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(*path), error))
        return false;
    std::memcpy(s.terrainFilePath, path->data(), path->size());
    s.terrainFilePath[path->size()] = '\0';
    ReadTopoGridFile(s.terrainFilePath);
    return true;
}

}  // namespace

void MoveSelectionToFgProObjectCenter()
{
    TransformRecord record;
    // The plan's horizontal and vertical map to x and z; height is unchanged. The record is a
    // local passed by address, valid only during the call.
    record.offset = Vector3{gFgProObjectCenter.floatH, 0.0f, gFgProObjectCenter.floatV};
    SelectedObjectAllLayers(gCurDocument->itsCurLayer, 1, kMoveCommand, reinterpret_cast<intptr_t>(&record));
}

ToolResultMerge MergeToolResult(DocumentModel* owner, const std::filesystem::path& exchange, int32_t toolID,
                                const char* undoName, const ToolResultValues& values)
{
    ToolResultMerge result;
    if (!owner || !owner->itsDocState)
        return result;
    gCurDocument = owner;
    DocState* settings = owner->itsDocState;
    if (PlugOutFileRead(exchange.c_str())) {
        result.merged = true;
        if (toolID == kTerrainAuxletID)
            result.terrainStored = StoreTerrainFile(*settings, values.terrainFilePath);
        if (toolID == kSunAuxletID)
            StoreSunValues(*settings, values);
        std::error_code error;
        // A failed removal is ignored; the merge still counts.
        std::filesystem::remove(exchange, error);
        StoreUndo(undoName);
        // Must come before the deselection below, as the move acts on the selection. Clearing the
        // flag keeps a later merge from moving its objects too.
        if (gReadingFgProFile) {
            FloatRect moved;
            CenterObjects(true, &moved);
            MoveSelectionToFgProObjectCenter();
            gReadingFgProFile = false;
        }
        SelectAllLayers(owner->itsLayers, kDeselect, 0);
        gRefreshRender = 1;
        gRenderHooks.RenderAllLayers();
    }
    // Reached after a failed read as well; only a missing owner or missing settings skips it.
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    if (owner->itsLayers)
        TopLevelObjectAllLayers(owner->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(settings));
    return result;
}
