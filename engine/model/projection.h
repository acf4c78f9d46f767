#pragma once
// The view transform: world points are turned by the two view angles into view
// space (x' across the screen, y' down the screen, z' toward the viewer),
// optionally divided for perspective and zoomed; and the way back, through the
// working plane of the current view. The state lives in view_state.h.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/view_state.h"

#include <cstdint>

// World point to view space. Offsets are subtracted before the rotation; with
// gPerspective set the point and the offsets are first scaled by gViewFactor.
void ComputeRotationAboutArbitraryAxis(float* x, float* y, float* z, float cosA, float sinA, float cosB,
                                       float sinB, float offsetX, float offsetY, float offsetZ);
void ComputeInverseRotationAboutArbitraryAxis(float* x, float* y, float* z, float cosA, float sinA,
                                              float cosB, float sinB, float offsetX, float offsetY,
                                              float offsetZ);

// Optional zoom of the point (not of the offsets), then the view rotation.
void ConversionToIsometric(float* x, float* y, float* z, float cosA, float sinA, float cosB, float sinB,
                           float offsetX, float offsetY, float offsetZ, uint8_t zoom);
// The view transform of ConvertToIso with its set-up done once: the zoom, the
// view angles and offsets and the perspective state are read when it is made,
// so that a caller projecting many points pays for them once. Projects bit for
// bit as ConvertToIso does.
struct ViewProjection {
    // Inline: every box measure starts from it, and most read only the
    // fields of a view without perspective.
    static ViewProjection Current();
    // Zoom, view rotation, then perspective when asked.
    void Project(float* x, float* y, float* z, bool perspective) const;
    // The view-space x and y ranges that the box from low to high covers,
    // without perspective: the view is linear then, so the range is the box's
    // centre projected plus its half sizes through the absolute rotation
    // (what projecting its eight corners gives, in a few products).
    void ProjectBoxRange(const float low[3], const float high[3], float* left, float* top, float* right,
                         float* bottom) const;

    float zoom = 1.0f;
    bool zoomed = false;
    float cosA = 1.0f, sinA = 0.0f, cosB = 1.0f, sinB = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f, offsetZ = 0.0f;
    bool viewScaled = false;  // gPerspective: points and offsets scaled by the view factor
    float viewFactor = 1.0f;
    float viewDistance = 0.0f;
};

// Projects two points with the cached view and zoom; perspective when asked.
void ConvertToIso(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, uint8_t perspective);

void AddPerspective(float* x, float* y, float* z, float distance, float dx, float dy, float dz);
void RemovePerspective(float* x, float* y, float* z, float distance, float dx, float dy, float dz);

inline ViewProjection ViewProjection::Current()
{
    ViewProjection view;
    // As ZoomF: no document, no zoom.
    const bool known = gCurDocument && gCurDocument->itsDocState;
    view.zoom = known ? gCurDocument->itsDocState->zoom : 1.0f;
    view.zoomed = known && view.zoom != 1.0f;
    view.cosA = gCosXAngle;
    view.sinA = gSinXAngle;
    view.cosB = gCosYAngle;
    view.sinB = gSinYAngle;
    view.offsetX = gGlobalXOffset;
    view.offsetY = gGlobalYOffset;
    view.offsetZ = gGlobalZOffset;
    view.viewScaled = gPerspective != 0;
    view.viewFactor = gViewFactor;
    view.viewDistance = gViewDistance;
    return view;
}

// The steps of ZoomF, the rotation into view space and AddPerspective, in
// their order. Inline: the box measures project every sample of every curve.
inline void ViewProjection::Project(float* x, float* y, float* z, bool perspective) const
{
    float px = zoomed ? *x * zoom : *x;
    float py = zoomed ? *y * zoom : *y;
    float pz = zoomed ? *z * zoom : *z;
    float ox = offsetX, oy = offsetY, oz = offsetZ;
    if (viewScaled) {
        px *= viewFactor;
        py *= viewFactor;
        pz *= viewFactor;
        ox *= viewFactor;
        oy *= viewFactor;
        oz *= viewFactor;
    }
    px -= ox;
    py -= oy;
    pz -= oz;
    const float rx = px * cosB - pz * sinB;
    const float w = px * sinB + pz * cosB;
    *x = rx;
    *y = py * cosA + w * sinA;
    *z = w * cosA - py * sinA;
    if (perspective)
        AddPerspective(x, y, z, viewDistance, 0.0f, 0.0f, 0.0f);
}

// Plane A x + B y + C z = D through three points. Inline: grid shading
// computes one per point in loops the compiler vectorizes.
inline void CalcParametric(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3,
                           float* a, float* b, float* c, float* d)
{
    if (!a || !b || !c || !d)
        return;
    const float ux = x2 - x1, uy = y2 - y1, uz = z2 - z1;
    const float vx = x3 - x1, vy = y3 - y1, vz = z3 - z1;
    const float pa = uy * vz - uz * vy;
    const float pb = uz * vx - ux * vz;
    const float pc = ux * vy - uy * vx;
    *a = pa;
    *b = pb;
    *c = pc;
    *d = z1 * pc + (x1 * pa + y1 * pb);
}
// The third coordinate on a plane; undivided when C is 0.
float ComputePointOnPlane(float u, float v, float a, float b, float c, float d);

// Caches the cosines and sines of the two view angles (degrees) and computes
// the working plane of the current view into gGridC1..gGridCONST.
void SetUpForRotationAboutArbitraryAxis(float angleA, float angleB, float* cosA, float* sinA, float* cosB,
                                        float* sinB, uint8_t perspective);
// View depth under the screen point (u, v) on the plane parallel to the working
// plane at the given position along its normal.
float ComputePointOnPlaneParallelToGrid(float u, float v, float depth);

void Clip3DLines();
