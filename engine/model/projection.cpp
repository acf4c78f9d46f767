/*
 * Moves points between world and view space and finds the working plane of the current view. The
 * single-point functions fill a ViewProjection and leave the rotation to its Project, with
 * perspective as a separate step after it. For the plane, three points lying in it are zoomed,
 * projected and turned into plane coefficients, from which the depth under a screen point can be
 * solved. Offsets, view factor and view distance are read from globals, so they must be current
 * before a call, and the stored plane has to be computed again once the view, the zoom or the lot
 * changes.
 */
#include "engine/model/projection.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"

#include <cmath>

namespace {
struct PlanePoints {
    float x[3];
    float y[3];
    float z[3];
};

// Three corners of the lot rectangle in the plane of the current orientation,
// the out-of-plane coordinate given; every coordinate zoomed.
PlanePoints WorkingPlanePoints(const DocState& settings, float outOfPlane)
{
    const FloatRect& lot = settings.lotBounds;
    // Left-top, right-top and right-bottom: three corners that are not in one line as long as the
    // lot has width and height, as a plane needs. A lot of 600 by 400 from 0 in orientation 2 at
    // height 0 gives (0, 0, 0), (600, 0, 0) and (600, 0, 400).
    const float a[3] = {lot.floatLeft, lot.floatRight, lot.floatRight};
    const float b[3] = {lot.floatTop, lot.floatTop, lot.floatBottom};
    PlanePoints p{};
    for (int i = 0; i < 3; ++i) {
        // The given coordinate becomes y in orientation 2, z in 1 and x in 3. Any other
        // orientation takes a fixed square, 200 units wide at height 0, and ignores it.
        switch (settings.viewOrientation) {
        case 2:
            p.x[i] = a[i];
            p.y[i] = outOfPlane;
            p.z[i] = b[i];
            break;
        case 1:
            p.x[i] = a[i];
            p.y[i] = b[i];
            p.z[i] = outOfPlane;
            break;
        case 3:
            p.x[i] = outOfPlane;
            p.y[i] = b[i];
            p.z[i] = a[i];
            break;
        default: {
            static const float kX[3] = {-100.0f, 100.0f, 100.0f};
            static const float kZ[3] = {-100.0f, -100.0f, 100.0f};
            p.x[i] = kX[i];
            p.y[i] = 0.0f;
            p.z[i] = kZ[i];
            break;
        }
        }
        // Zoomed here because the rotation that follows in ProjectPlanePoints does not zoom.
        p.x[i] = ZoomF(p.x[i]);
        p.y[i] = ZoomF(p.y[i]);
        p.z[i] = ZoomF(p.z[i]);
    }
    return p;
}

float OriginAlongNormal(const DocState& settings)
{
    // Has to agree with the switch in WorkingPlanePoints on which axis is the normal; the default
    // serves orientation 2, where it is y.
    switch (settings.viewOrientation) {
    case 1: return settings.origin3D.floatD;
    case 3: return settings.origin3D.floatH;
    default: return settings.origin3D.floatV;
    }
}

void ProjectPlanePoints(PlanePoints* p, float cosA, float sinA, float cosB, float sinB, bool perspective)
{
    for (int i = 0; i < 3; ++i) {
        // The rotation looks at gPerspective itself to apply the view factor, while the flag
        // passed in decides only on the division that follows.
        ComputeRotationAboutArbitraryAxis(&p->x[i], &p->y[i], &p->z[i], cosA, sinA, cosB, sinB, gGlobalXOffset,
                                          gGlobalYOffset, gGlobalZOffset);
        if (perspective)
            AddPerspective(&p->x[i], &p->y[i], &p->z[i], gViewDistance, 0.0f, 0.0f, 0.0f);
    }
}

}  // namespace

void ComputeRotationAboutArbitraryAxis(float* x, float* y, float* z, float cosA, float sinA, float cosB,
                                       float sinB, float offsetX, float offsetY, float offsetZ)
{
    if (!x || !y || !z)
        return;
    // The zoom and the view distance keep their defaults: the point is not zoomed here, and with
    // perspective false Project does not read the distance.
    ViewProjection view;
    view.cosA = cosA;
    view.sinA = sinA;
    view.cosB = cosB;
    view.sinB = sinB;
    view.offsetX = offsetX;
    view.offsetY = offsetY;
    view.offsetZ = offsetZ;
    view.viewScaled = gPerspective != 0;
    view.viewFactor = gViewFactor;
    view.Project(x, y, z, false);
}

void ComputeInverseRotationAboutArbitraryAxis(float* x, float* y, float* z, float cosA, float sinA,
                                              float cosB, float sinB, float offsetX, float offsetY,
                                              float offsetZ)
{
    if (!x || !y || !z)
        return;
    const float vx = *x, vy = *y, vz = *z;
    // Undoes the turns of Project in reverse order, angle A first, which gives w and py, then
    // angle B. The transposed rotation is its inverse. Perspective must have been removed before.
    const float w = vz * cosA + vy * sinA;
    float px = sinB * w + cosB * vx;
    float py = cosA * vy - sinA * vz;
    float pz = w * cosB - vx * sinB;
    // Project scales point and offsets alike, so dividing the difference by the factor and then
    // adding the unscaled offsets restores the point. The factor must not be 0, and any zoom stays
    // in the result.
    if (gPerspective) {
        px /= gViewFactor;
        py /= gViewFactor;
        pz /= gViewFactor;
    }
    *x = px + offsetX;
    *y = py + offsetY;
    *z = pz + offsetZ;
}

void ConversionToIsometric(float* x, float* y, float* z, float cosA, float sinA, float cosB, float sinB,
                           float offsetX, float offsetY, float offsetZ, uint8_t zoom)
{
    if (!x || !y || !z)
        return;
    // The offsets are subtracted after this zoom, so they must already be in zoomed units.
    if (zoom) {
        *x = ZoomF(*x);
        *y = ZoomF(*y);
        *z = ZoomF(*z);
    }
    ComputeRotationAboutArbitraryAxis(x, y, z, cosA, sinA, cosB, sinB, offsetX, offsetY, offsetZ);
}

void ViewProjection::ProjectBoxRange(const float low[3], const float high[3], float* left, float* top, float* right,
                                     float* bottom) const
{
    // Zoom and view factor fold into one scale for the box, but the offsets take only the view
    // factor, as in Project.
    float scale = zoomed ? zoom : 1.0f;
    float ox = offsetX, oy = offsetY, oz = offsetZ;
    if (viewScaled) {
        scale *= viewFactor;
        ox *= viewFactor;
        oy *= viewFactor;
        oz *= viewFactor;
    }
    const float cx = (low[0] + high[0]) * 0.5f * scale - ox;
    const float cy = (low[1] + high[1]) * 0.5f * scale - oy;
    const float cz = (low[2] + high[2]) * 0.5f * scale - oz;
    // The absolute value keeps the half sizes from going negative when low and high are swapped on
    // an axis.
    const float hx = std::fabs(high[0] - low[0]) * 0.5f * scale;
    const float hy = std::fabs(high[1] - low[1]) * 0.5f * scale;
    const float hz = std::fabs(high[2] - low[2]) * 0.5f * scale;
    const float x = cx * cosB - cz * sinB;
    const float w = cx * sinB + cz * cosB;
    const float y = cy * cosA + w * sinA;
    // With angle B at 45 degrees, a box 20 wide and 20 deep has hx and hz of 10 at scale 1, and
    // halfX becomes 14.14, half its diagonal.
    const float halfX = hx * std::fabs(cosB) + hz * std::fabs(sinB);
    const float halfW = hx * std::fabs(sinB) + hz * std::fabs(cosB);
    const float halfY = hy * std::fabs(cosA) + halfW * std::fabs(sinA);
    *left = x - halfX;
    *right = x + halfX;
    *top = y - halfY;
    *bottom = y + halfY;
}

void ConvertToIso(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, uint8_t perspective)
{
    if (!x1 || !y1 || !z1 || !x2 || !y2 || !z2)
        return;
    const ViewProjection view = ViewProjection::Current();
    view.Project(x1, y1, z1, perspective != 0);
    view.Project(x2, y2, z2, perspective != 0);
}

void AddPerspective(float* x, float* y, float* z, float distance, float dx, float dy, float dz)
{
    if (!x || !y || !z)
        return;
    *x += dx;
    *y += dy;
    *z += dz;
    // An eye at distance 0 has no perspective; dividing by it would poison the point.
    if (distance == 0.0f)
        return;
    // Points nearer the eye grow: at distance 1000 a z of 500 gives a divisor of 0.5, so x and y
    // double and z becomes 1000.
    float f = 1.0f - *z / distance;
    if (f == 0.0f)
        f = 0.0001f;
    *x /= f;
    *y /= f;
    *z /= f;
}

void RemovePerspective(float* x, float* y, float* z, float distance, float dx, float dy, float dz)
{
    if (!x || !y || !z)
        return;
    float s = 1.0f;
    if (distance != 0.0f) {
        // With distance 1000 the z of 1000 from AddPerspective gives 1000 / 2000 = 0.5, which
        // brings back the 500. The offsets are taken off after the scaling, the reverse of the
        // order there.
        const float denominator = distance + *z;
        // The mirror of the 0.0001 divisor that AddPerspective uses at the eye plane.
        s = denominator == 0.0f ? 10000.0f : distance / denominator;
    }
    *x = *x * s - dx;
    *y = *y * s - dy;
    *z = *z * s - dz;
}

float ComputePointOnPlane(float u, float v, float a, float b, float c, float d)
{
    // Solves a u + b v + c z = d for z: with a 1, b 0, c 2, d 10 and u 4 it is (10 - 4) / 2 = 3.
    // With c 0 the plane is seen edge-on and has no single depth at (u, v).
    float r = d - (a * u + b * v);
    if (c != 0.0f)
        r /= c;
    return r;
}

void SetUpForRotationAboutArbitraryAxis(float angleA, float angleB, float* cosA, float* sinA, float* cosB,
                                        float* sinB, uint8_t perspective)
{
    if (!cosA || !sinA || !cosB || !sinB)
        return;
    const float a = angleA * gPiDiv180;
    const float b = angleB * gPiDiv180;
    *cosA = std::cos(a);
    *sinA = std::sin(a);
    *cosB = std::cos(b);
    *sinB = std::sin(b);
    // The sines and cosines are written by now, so without a document the caller still gets them,
    // while the gGrid coefficients keep their former values.
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    PlanePoints p = WorkingPlanePoints(*settings, OriginAlongNormal(*settings));
    ProjectPlanePoints(&p, *cosA, *sinA, *cosB, *sinB, perspective != 0);
    CalcParametric(p.x[0], p.y[0], p.z[0], p.x[1], p.y[1], p.z[1], p.x[2], p.y[2], p.z[2], &gGridC1, &gGridC2,
                   &gGridC3, &gGridCONST);
}

float ComputePointOnPlaneParallelToGrid(float u, float v, float depth)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 0.0f;
    // The plane is built anew at this depth with the cached angles, so these must belong to the
    // current view. In an orientation other than 1, 2 or 3 the depth has no effect.
    PlanePoints p = WorkingPlanePoints(*settings, depth);
    ProjectPlanePoints(&p, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gPerspective != 0);
    float a, b, c, d;
    CalcParametric(p.x[0], p.y[0], p.z[0], p.x[1], p.y[1], p.z[1], p.x[2], p.y[2], p.z[2], &a, &b, &c, &d);
    return ComputePointOnPlane(u, v, a, b, c, d);
}

void Clip3DLines() {}
