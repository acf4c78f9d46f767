/*
 * Holds the switches and join tolerance as globals, and turns typed values into settings kept
 * within limits. A size change writes the casing boundary and the document's lot bounds together,
 * then updates what depends on them. The FromTyped functions only compute a value; storing it is a
 * separate step for the caller.
 */
#include "tools/portano/workspace_settings.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

uint8_t gScaleObjectsOnWindowSize = 0;
uint8_t gReplaceOnImport = 1;
uint8_t gScaleOnImport = 0;
float gJoinSens = 10.0f;

namespace {

// Must repeat the initial values above, or a reset would differ from a fresh start.
void ResetWorkspaceGlobals()
{
    gScaleObjectsOnWindowSize = 0;
    gReplaceOnImport = 1;
    gScaleOnImport = 0;
    gJoinSens = 10.0f;
}
[[maybe_unused]] const bool sRegistered = RegisterGlobalsReset(&ResetWorkspaceGlobals);

}  // namespace

bool IsNonFiniteNumberText(std::string_view text)
{
    std::string number(text);
    const char* start = number.c_str();
    while (*start && std::isspace(static_cast<unsigned char>(*start)))
        ++start;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // Text with no leading number leaves end at start and gives false; "1e999" overflows to
    // infinity and gives true.
    return end != start && !std::isfinite(value);
}

float WorkspaceSize(WorkspaceSide side)
{
    return side == WorkspaceSide::kWidth ? gCasingSize.floatRight : gCasingSize.floatBottom;
}

bool SetWorkspaceSize(WorkspaceSide side, float inches)
{
    DocState* settings = CurrentDocState();
    if (!settings || !std::isfinite(inches))
        return false;
    const float v = std::clamp(inches, 1.0f, 360.0f);
    // Compared after clamping, so typing 500 at 360 changes nothing.
    if (v == WorkspaceSize(side))
        return false;
    // The value is the distance from origin to edge: 24 spans -24 to 24.
    if (side == WorkspaceSide::kWidth) {
        gCasingSize.floatRight = v;
        gCasingSize.floatLeft = -v;
        settings->lotBounds.floatRight = v;
        settings->lotBounds.floatLeft = -v;
    } else {
        gCasingSize.floatBottom = v;
        gCasingSize.floatTop = -v;
        settings->lotBounds.floatBottom = v;
        settings->lotBounds.floatTop = -v;
    }
    UpdateCasingRelated(gScaleObjectsOnWindowSize != 0);
    return true;
}

float JoinSensitivityFromTyped(float value) { return std::clamp(std::round(value), 1.0f, 20.0f); }

float NudgeDistanceFromTyped(float inches)
{
    if (inches < 0.0625f)
        return 0.062f;
    return std::min(inches, 120.0f);
}

float NudgeDistance()
{
    const DocState* settings = CurrentDocState();
    return settings ? settings->setting015 : 0.0f;
}

// Stores the value unclamped; limits come from NudgeDistanceFromTyped.
void SetNudgeDistance(float inches)
{
    if (DocState* settings = CurrentDocState())
        settings->setting015 = inches;
}
