#pragma once
// The view transform's state: the two view angles, their cached sines and
// cosines, perspective, the view offsets and the working plane. The plan view
// sets them before every redraw; the projections read them.

#include <cstdint>

extern float gXViewAngle;  // degrees; 90 looks straight down on the plan
extern float gYViewAngle;  // degrees; turn about the vertical axis
extern float gCosXAngle;
extern float gSinXAngle;
extern float gCosYAngle;
extern float gSinYAngle;
extern uint8_t gPerspective;
extern float gViewDistance;
extern float gViewFactor;
extern float gGlobalXOffset;
extern float gGlobalYOffset;
extern float gGlobalZOffset;
extern const float gPiDiv180;
extern float gGridC1;
extern float gGridC2;
extern float gGridC3;
extern float gGridCONST;
