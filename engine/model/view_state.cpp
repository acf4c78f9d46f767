/*
 * Holds the shared state of the view transform and gives it its starting values, both at program
 * start and on a globals reset.
 */
#include "engine/model/view_state.h"

#include "engine/model/globals.h"

float gXViewAngle;
float gYViewAngle;
float gCosXAngle;
float gSinXAngle;
float gCosYAngle;
float gSinYAngle;
uint8_t gPerspective;
float gViewDistance;
float gViewFactor;
float gGlobalXOffset;
float gGlobalYOffset;
float gGlobalZOffset;
const float gPiDiv180 = 0.017453292f;
float gGridC1;
float gGridC2;
float gGridC3;
float gGridCONST;

namespace {
// Startup and reset both go through here, so a variable added above needs its starting value in
// this function too.
void ResetViewState()
{
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gCosXAngle = 0.0f;
    gSinXAngle = 0.0f;
    gCosYAngle = 0.0f;
    gSinYAngle = 0.0f;
    gPerspective = 0;
    gViewDistance = 600.0f;
    gViewFactor = 6.0f;
    gGlobalXOffset = 0.0f;
    gGlobalYOffset = -96.0f;
    gGlobalZOffset = 0.0f;
    gGridC1 = 1.0f;
    gGridC2 = 1.0f;
    gGridC3 = 1.0f;
    gGridCONST = 1.0f;
}

// The initialiser runs during static initialisation, setting the values once and registering the
// same function for later resets.
const bool sRegistered = [] {
    ResetViewState();
    return RegisterGlobalsReset(&ResetViewState);
}();
}  // namespace
