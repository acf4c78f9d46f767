#pragma once
// The door and window component tool is built twice from one set of sources:
// Portano for doors and Fenstra for windows. Everything that differs between
// the two builds is in this one table; the program picks its row when it
// installs its replacements, and every other file asks the row in force.

#include "engine/model/records.h"

#include <cstdint>
#include <optional>
#include <string>

struct ComponentToolBuild {
    const char* name;              // the program and its documents' title, "Portano"
    int32_t auxletID;              // its tool identifier
    const char* bundleIdentifier;  // names its scratch and exchange folder
    // The workspace (casing boundary, top, left, bottom, right) in inches in an
    // imperial design, and in the metric unit the readout names otherwise.
    FloatRect imperialBoundary;
    FloatRect millimetreBoundary;
    FloatRect centimetreBoundary;
    FloatRect metreBoundary;
    // The preview wall stands this much above half the design's height, on
    // this base elevation.
    float wallHeightAboveOpening;
    float wallBase;
    // Its content library (25 custom doors, 26 custom windows) and the texts
    // of its save window and close question.
    int16_t libraryType;
    const char* saveWindowTitle;
    const char* categoryCaption;
    const char* nameCaption;
    const char* descriptionCaption;
    const char* closeQuestion;
};

inline constexpr ComponentToolBuild kPortanoBuild{
    "Portano", 121, "com.velmorworks.portano",
    {-80.0f, -30.0f, 80.0f, 30.0f},
    {-2050.0f, -830.0f, 2050.0f, 830.0f},
    {-205.0f, -83.0f, 205.0f, 83.0f},
    {-2.05f, -0.83f, 2.05f, 0.83f},
    24.0f, 0.0f,
    25, "Save Door to Library", "Select a door category:", "Door Name:", "Door Description:",
    "Save door to library before closing?",
};

inline constexpr ComponentToolBuild kFenstraBuild{
    "Fenstra", 120, "com.velmorworks.fenstra",
    {-48.0f, -36.0f, 48.0f, 36.0f},
    {-1350.0f, -900.0f, 1350.0f, 900.0f},
    {-135.0f, -90.0f, 135.0f, 90.0f},
    {-1.35f, -0.9f, 1.35f, 0.9f},
    48.0f, -24.0f,
    26, "Save Window to Library", "Select a window category:", "Window Name:", "Window Description:",
    "Save window to library before closing?",
};

// The row in force: the door build's until a program chooses.
const ComponentToolBuild& CurrentComponentToolBuild();
void SetComponentToolBuild(const ComponentToolBuild& build);

// ApplicationTemporaryPath: the build's own folder in the user's private
// temporary folder, where the host leaves "data.azf" and the undo snapshots go.
std::optional<std::string> ComponentToolTemporaryPath();
// UndoSnapshotNamePrefix: "com.velmorworks.Portano_" ("…Fenstra_").
std::string ComponentToolUndoSnapshotNamePrefix();
