#pragma once
// What a tool's result does to the design, after the tool closed with an
// update: its exchange file is read into the owner document
// (PlugOutFileRead), the values of its closing notification are stored, the
// merge becomes one undo step named after the tool, an imported object of the
// professional-edition tool goes back to where its object stood, the
// selection is cleared and the 3D scene rebuilt. The window's part (bring the
// owner forward, end the progress sheet, redraw, restore the palettes) is the
// caller's.
//
// A damaged or missing result changes nothing of the design.

#include "engine/model/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct DocumentModel;

// Tool identifiers whose results the merge treats in its own way.
inline constexpr int32_t kTerrainAuxletID = 118;  // names a terrain file
inline constexpr int32_t kSunAuxletID = 128;      // returns lighting values
inline constexpr int32_t kFgProAuxletID = 133;    // its object is centred

// The centre that the professional-edition object tool's object had before it
// was moved to the middle of the plan for the exchange; moved back by it after.
extern FloatPoint gFgProObjectCenter;
// Moves the selection of the current document by gFgProObjectCenter.
void MoveSelectionToFgProObjectCenter();

// The values of a closing notification that the design takes; each one
// absent leaves its setting as it was.
struct ToolResultValues {
    // The terrain tool's file, as the file system names it.
    std::optional<std::string> terrainFilePath;
    // The sun tool's lighting.
    std::optional<double> sunLotAngle;
    std::optional<double> sunOverheadAngle;
    std::optional<double> adjustBackgroundLight;
    std::optional<double> sceneBrightness;
    std::optional<double> sunBrightness;
    std::optional<double> shadingIntensity;
};

// What the merge changed.
struct ToolResultMerge {
    bool merged = false;         // the result is in the design, as one undo step
    bool terrainStored = false;  // the design names the tool's terrain file now
};

// Merges the result of tool `toolID` from `exchange` into `owner`, which
// becomes the current document; the exchange file is removed once read. The
// elevation summary of the owner's settings is made afresh either way.
ToolResultMerge MergeToolResult(DocumentModel* owner, const std::filesystem::path& exchange, int32_t toolID,
                                const char* undoName, const ToolResultValues& values);
