#pragma once
// The real-time frame and the camera of the 3D view. An interaction (a drag,
// an arrow key, the cut-away slider, a paint click) starts with
// RTInitializeGLScene, which drops every compiled list, then draws each frame
// with RTSetViewpoint, RealTimeRenderAllGLPlaneObjects and RTFinalizeGLScene.
// The projection, the background, the ground and the scene are compiled on
// the first frame and only called after; the walk-through and fly-around
// camera is issued every frame outside the lists, so moving it needs no reset.
//
// The camera lives in the document settings only: walk-through (cameraMode 1)
// stands at (viewPoint.floatH, walkEyeHeight, viewPoint.floatV) and at heading
// 0 looks toward -z, at 90 toward -x; fly-around (any other mode) looks at
// viewTarget on the ground from flyAltitude away, its heading 0 toward +x;
// elevation views 1 to 4 are orthographic boxes around the visible model.
// Drawing coordinates are (x, height up, z).

#include "engine/model/replaceable.h"

#include <QSize>

#include <cstdint>

struct DocState;
struct PlaneObject;

extern float gWalkFOV;     // 45 at start-up
extern float gChopperFOV;  // 38 at start-up
extern float gFOV;         // the one in use, chosen when an interaction starts
extern float gRTAspect;
extern float gPickX;  // pick point, view coordinates with y downward
extern float gPickY;
extern uint32_t gViewpointDisplayList;

void RTInitializeGLScene();
// The clear colour of a real-time frame (by render style and the settings'
// colours) or, with finalFrame, of a final-quality one (white when plants
// are drawn in colour, the wireframe colour, else black). The model tool
// clears every frame to its fixed backdrop.
void HostSetFrameClearColor(const DocState& settings, bool finalFrame);
extern Replaceable<void(const DocState&, bool)> SetFrameClearColor;
void RTSetViewpoint(DocState* settings);
void RealTimeRenderAllGLPlaneObjects(PlaneObject* first);
void RTFinalizeGLScene();

void ResetViewpointDisplayList();
void ResetBackgroundDisplayList();
void ResetLotDisplayList();
void ResetFlatLotDisplayList();
void ResetBaseLotDisplayList();
// The camera lives in the settings; kept for callers that still call it.
void SetCameraPosition();

// ---- the camera, shared with the final-quality frame ----

// The field of view of the camera mode.
float FieldOfViewFor(const DocState& settings);
bool IsElevationView(const DocState& settings);
// Perspective projection of gFOV over the viewport (the pick matrix first
// while picking), model-view reset.
void LoadPerspectiveProjection(float aspect);
// The walk-through or fly-around transform onto the model-view matrix.
void ApplyCameraTransform(const DocState& settings);
// The height the fly-around camera circles at: the host's circles the ground
// (0); the component tool's the middle of its preview opening.
float HostOrbitTargetHeight(const DocState& settings);
extern Replaceable<float(const DocState&)> OrbitTargetHeight;

// The orthographic box of an elevation view for a viewport size.
struct ElevationBox {
    float left = 0.0f;
    float right = 0.0f;
    float halfHeight = 0.0f;
    float shift = 0.0f;  // half the model's height
    float angle = 0.0f;  // rotation about (0, -1, 0)
};
ElevationBox ComputeElevationBox(const DocState& settings, QSize viewport);
// Projection of the box moved by (dx, dy), then its rotation, shift and zoom;
// a zoom of 0 or less is stored back as 1.
void LoadElevationTransform(DocState& settings, const ElevationBox& box, float dx = 0.0f, float dy = 0.0f);

// The settings' 16-bit colour as OpenGL bytes with the ClearView opacity.
void SendRealTimeColor(const DocState& settings, uint16_t red, uint16_t green, uint16_t blue);
// The ClearView fill: 87 percent of the way from the line colour to the plan
// background, per 16-bit component.
uint16_t ClearViewFillComponent(uint16_t line, uint16_t background);
