#pragma once
// What the cabinet tool takes from the host at start-up: the 3D look it
// forces on the received design, the cabinet group the user had selected
// (its settings, plan centre, plan bits and ID), and the camera it starts
// from. A tool started on a host cabinet replaces that cabinet on return;
// otherwise the cabinet it returns is new.

#include "engine/model/records.h"

#include <cstdint>

struct DocState;

inline constexpr int32_t kKistraAuxletID = 131;
inline constexpr const char* kKistraBundleIdentifier = "com.velmorworks.kistra";

// 1 when the cabinet came from the host's selection.
extern uint8_t gActiveCabinetObject;
// The host's cabinet group; 0 when the tool makes a new cabinet.
extern uint32_t gPreviousCabinetID;
// Plan centre (x, z) of the host's cabinet, from its 3D bounds.
extern FloatPoint gPrevCabCenterPt;
extern int32_t gPrevCabPlan;
// Kept in step with the settings' elevation.
extern float gCabElevation;
// The working elevation the host sent: a new cabinet goes there.
extern float gHostWorkingElevation;

// Clears the four values above (a new run, or a test).
void ClearHostCabinet();

// The tool's fixed 3D look over what the host sent: plan extent, navigation
// speed, no terrain, plain background and ground colours, solid walk view,
// the sun and the lights. Notes the host's working elevation first.
void ForceKistraStartUpSettings(DocState* settings);

// Keeps the first selected cabinet group that carries settings (copied into
// gCurCabinetState) and deletes everything else the host sent, the kept
// group too once its centre and plan bits are noted: the tool rebuilds the
// unit from the settings. The pieces' materials are read first.
void GetActiveCabinetFromAZF();

// The camera the cabinet is first seen from: a walk from the front right at
// half the unit's height, or a fly round it from 250 away. Only the settings'
// camera fields change.
void ResetCabinetCamera();
