/*
 * Holds the editing state that the model shares with the tools and the renderer, registers a reset
 * for it, and forwards requests for the standard tool to the shell.
 */
#include "engine/model/edit_state.h"

#include "engine/model/globals.h"
#include "engine/model/shell_services.h"

int16_t gCurTool;
int16_t gCurToolSet;
uint8_t gTrackingMouse;
int16_t gCurSnap;
Objex* gWorkbenchObject;
uint8_t gByPassAuxletGroupCheck;
uint8_t gDrawElevation;
uint8_t gDrawElevationNoSelection;

namespace {
void ResetEditState()
{
    gCurTool = 0;
    gCurToolSet = 1;
    gTrackingMouse = 0;
    gCurSnap = kSnapNone;
    gWorkbenchObject = nullptr;
    gByPassAuxletGroupCheck = 0;
    gDrawElevation = 0;
    gDrawElevationNoSelection = 0;
}

// Also resets once during static initialization, because gCurToolSet and gCurSnap start at nonzero
// values.
const bool sRegistered = [] {
    ResetEditState();
    return RegisterGlobalsReset(&ResetEditState);
}();
}  // namespace

constinit Replaceable<void(bool)> ResetStandardTool(&HostResetStandardTool);

uint8_t gPressResetsTool = 0;

void HostResetStandardTool(bool force) { gShellServices.SelectStandardTool(force); }
