/*
 * Evaluates bicubic surface patches one coordinate at a time. The geometry builders gather corner
 * positions and tangents into a 4x4 matrix for each of x, y and z, EstablishSurface turns these
 * into cubic coefficients, and the point and normal functions evaluate the coefficients at a given
 * (s, t). The basis matrices have to be filled by BuildMatrixM and BuildMatrixMT before
 * EstablishSurface uses them, and the coefficients have to exist before a point or normal is asked
 * for.
 */
#include "engine/model/patches.h"

#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"

#include <algorithm>
#include <cstring>

float MMatrix[16];
float MTMatrix[16];
float xBMatrix[16];
float yBMatrix[16];
float zBMatrix[16];
float mresultMatrix[16];
float xresultMatrix[16];
float yresultMatrix[16];
float zresultMatrix[16];
float sMatrix[4];
float tMatrix[4];

namespace {
// Zeroes the basis matrices along with the rest, so after a reset BuildMatrixM and BuildMatrixMT
// have to fill them again. With a zero M every coefficient would be 0 and every surface point
// would land on the origin.
void ResetPatchGlobals()
{
    for (float* m : {MMatrix, MTMatrix, xBMatrix, yBMatrix, zBMatrix, mresultMatrix, xresultMatrix,
                     yresultMatrix, zresultMatrix})
        std::fill_n(m, 16, 0.0f);
    std::fill_n(sMatrix, 4, 0.0f);
    std::fill_n(tMatrix, 4, 0.0f);
}
const bool sRegistered = RegisterGlobalsReset(&ResetPatchGlobals);

// The rows belong to s^3, s^2, s and 1, the columns to start value, end value, start slope and end
// slope. At s = 0 the product S . M is (1, 0, 0, 0) and picks the start value; at s = 1 the second
// column gives -2 + 3 = 1 and the others cancel, so the curve ends exactly on the end value.
constexpr float kM[16] = {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};

float Component(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

using GeometryRule = void (*)(float* g, int axis, const Poinz*, const Poinz*, const Poinz*, const Poinz*);

// Row 0 holds the edge at s = 0 and row 1 the edge at s = 1, each as two positions and two slopes
// in t; rows 2 and 3 hold the slopes in s. The ring runs P11 -> P10 -> P00 against growing t and
// s, so the tangents of those two edges are negated; without the sign they would bend the wrong
// way. The four zeros are the mixed derivatives at the corners.
void PlainGeometry(float* g, int k, const Poinz* p00, const Poinz* p01, const Poinz* p10, const Poinz* p11)
{
    const float rows[16] = {
        Component(p00->position, k),    Component(p01->position, k),  Component(p00->outTangent, k),
        Component(p01->inTangent, k),   Component(p10->position, k),  Component(p11->position, k),
        -Component(p10->inTangent, k),  -Component(p11->outTangent, k), -Component(p00->inTangent, k),
        Component(p01->outTangent, k),  0.0f, 0.0f, -Component(p10->outTangent, k),
        Component(p11->inTangent, k),   0.0f, 0.0f};
    std::memcpy(g, rows, sizeof rows);
}

// Both edges along s run with growing s, so their tangents go in without a sign change. The slopes
// in t are each corner's own extra vector, so two link patches that share an edge P01 -> P11 also
// share the slopes across it and join without a crease.
void LinkGeometry(float* g, int k, const Poinz* p00, const Poinz* p01, const Poinz* p10, const Poinz* p11)
{
    const float rows[16] = {
        Component(p00->position, k),   Component(p01->position, k),   Component(p00->extraVector, k),
        Component(p01->extraVector, k), Component(p10->position, k),  Component(p11->position, k),
        Component(p10->extraVector, k), Component(p11->extraVector, k), Component(p00->outTangent, k),
        Component(p01->outTangent, k),  0.0f, 0.0f, Component(p10->inTangent, k),
        Component(p11->inTangent, k),   0.0f, 0.0f};
    std::memcpy(g, rows, sizeof rows);
}

// One rule fills all three matrices, called with axis 0, 1 and 2. A single null pointer stops it
// before the first write, so the three matrices never end up describing different patches.
void BuildGeometry(GeometryRule rule, float* gx, float* gy, float* gz, const Poinz* p00, const Poinz* p01,
                   const Poinz* p10, const Poinz* p11)
{
    if (!gx || !gy || !gz || !p00 || !p01 || !p10 || !p11)
        return;
    rule(gx, 0, p00, p01, p10, p11);
    rule(gy, 1, p00, p01, p10, p11);
    rule(gz, 2, p00, p01, p10, p11);
}

// Partial derivatives of S . C . T^T with respect to s and t.
void Derivatives(const float* c, float s, float t, float* ds, float* dt)
{
    const float s2 = s * s;
    const float t2 = t * t;
    const float sv[4] = {s * s2, s2, s, 1.0f};
    const float tv[4] = {t * t2, t2, t, 1.0f};
    float sumS = 0.0f;
    // Differentiating s^3, s^2, s and 1 gives 3s^2, 2s, 1 and 0, so the last row of C, c[12] to
    // c[15], drops out.
    for (int j = 0; j < 4; ++j)
        sumS += (3.0f * s2 * c[j] + 2.0f * s * c[4 + j] + c[8 + j]) * tv[j];
    float sumT = 0.0f;
    // For t the same weights run along each row, and the last column drops out instead.
    for (int i = 0; i < 4; ++i)
        sumT += sv[i] * (3.0f * t2 * c[4 * i] + 2.0f * t * c[4 * i + 1] + c[4 * i + 2]);
    *ds = sumS;
    *dt = sumT;
}
}  // namespace

void BuildMatrixM(float* m)
{
    if (m)
        std::memcpy(m, kM, sizeof kM);
}

void BuildMatrixMT(float* m)
{
    if (!m)
        return;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[4 * i + j] = kM[4 * j + i];
}

void BuildBMatrices(float* gx, float* gy, float* gz, const Poinz* p00, const Poinz* p01, const Poinz* p10,
                    const Poinz* p11)
{
    BuildGeometry(&PlainGeometry, gx, gy, gz, p00, p01, p10, p11);
}

void BuildBLinkMatrices(float* gx, float* gy, float* gz, const Poinz* p00, const Poinz* p01,
                        const Poinz* p10, const Poinz* p11)
{
    BuildGeometry(&LinkGeometry, gx, gy, gz, p00, p01, p10, p11);
}

void Multiply4X4Matrix(const float* a, const float* b, float* result)
{
    if (!a || !b || !result)
        return;
    // The product is gathered in a local array so that result may be the same matrix as a or b;
    // writing straight into it would overwrite entries still to be read.
    float product[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * i + k] * b[4 * k + j];
            product[4 * i + j] = sum;
        }
    }
    std::memcpy(result, product, sizeof product);
}

// scratch takes M . G for each coordinate in turn and ends up holding the one for z. It must not
// overlap m, mt, gy or gz, which later multiplications still read.
void EstablishSurface(float* gx, float* gy, float* gz, const float* m, const float* mt, float* scratch,
                      float* cx, float* cy, float* cz, const Poinz* p00, const Poinz* p01, const Poinz* p10,
                      const Poinz* p11, uint8_t link)
{
    if (!gx || !gy || !gz || !m || !mt || !scratch || !cx || !cy || !cz || !p00 || !p01 || !p10 || !p11)
        return;
    if (link)
        BuildBLinkMatrices(gx, gy, gz, p00, p01, p10, p11);
    else
        BuildBMatrices(gx, gy, gz, p00, p01, p10, p11);
    Multiply4X4Matrix(m, gx, scratch);
    Multiply4X4Matrix(scratch, mt, cx);
    Multiply4X4Matrix(m, gy, scratch);
    Multiply4X4Matrix(scratch, mt, cy);
    Multiply4X4Matrix(m, gz, scratch);
    Multiply4X4Matrix(scratch, mt, cz);
}

// The highest power comes first to match the row order of the basis matrix: a value of 0.5 gives
// (0.125, 0.25, 0.5, 1).
void Setst(float* s, float* t, float sValue, float tValue)
{
    if (!s || !t)
        return;
    s[0] = sValue * (sValue * sValue);
    s[1] = sValue * sValue;
    s[2] = sValue;
    s[3] = 1.0f;
    t[0] = tValue * (tValue * tValue);
    t[1] = tValue * tValue;
    t[2] = tValue;
    t[3] = 1.0f;
}

// Treats v as a row vector, so S . C leaves the four coefficients of a cubic in t. The local array
// lets result be v itself.
void MultiplyVector4X4(const float* v, const float* matrix, float* result)
{
    if (!v || !matrix || !result)
        return;
    float product[4];
    for (int j = 0; j < 4; ++j) {
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
            sum += v[i] * matrix[4 * i + j];
        product[j] = sum;
    }
    std::memcpy(result, product, sizeof product);
}

float CrossVectorMultiply(const float* a, const float* b)
{
    if (!a || !b)
        return 0.0f;
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// s and t are work vectors filled here, and they keep the powers of the last point evaluated. At
// sValue = tValue = 0 both become (0, 0, 0, 1), which leaves c[15], the position of P00.
void ComputeSurfacePoint(const float* cx, const float* cy, const float* cz, float* s, float* t, float sValue,
                         float tValue, float* x, float* y, float* z)
{
    if (!cx || !cy || !cz || !s || !t || !x || !y || !z)
        return;
    Setst(s, t, sValue, tValue);
    float v[4];
    MultiplyVector4X4(s, cx, v);
    *x = CrossVectorMultiply(v, t);
    MultiplyVector4X4(s, cy, v);
    *y = CrossVectorMultiply(v, t);
    MultiplyVector4X4(s, cz, v);
    *z = CrossVectorMultiply(v, t);
}

void ComputePartialDifferential(const float* c, float s, float t, float* ds, float* dt)
{
    if (!c || !ds || !dt)
        return;
    Derivatives(c, s, t, ds, dt);
}

// The order of the product fixes which side the normal points to; exchanging ds and dt would
// reverse it. Parallel or zero tangents give a zero vector before the turn into view space.
void ComputeNormal(float dsx, float dsy, float dsz, float dtx, float dty, float dtz, float* nx, float* ny,
                   float* nz)
{
    if (!nx || !ny || !nz)
        return;
    *nx = dsy * dtz - dsz * dty;
    *ny = dsz * dtx - dsx * dtz;
    *nz = dsx * dty - dsy * dtx;
    AdjustNormalForIsoView(nx, ny, nz);
}

void ComputeSurfaceNormal(const float* cx, const float* cy, const float* cz, float s, float t, float* nx,
                          float* ny, float* nz)
{
    if (!cx || !cy || !cz || !nx || !ny || !nz)
        return;
    // At s = 1 this samples 1.01, just past the edge of the patch, which works because the cubics
    // are defined for any parameter.
    const float sNear = s + 0.01f;
    const float tNear = t + 0.01f;
    float dsx, dtx, dsy, dty, dsz, dtz;
    Derivatives(cx, sNear, tNear, &dsx, &dtx);
    Derivatives(cy, sNear, tNear, &dsy, &dty);
    Derivatives(cz, sNear, tNear, &dsz, &dtz);
    ComputeNormal(dsx, dsy, dsz, dtx, dty, dtz, nx, ny, nz);
}

// Works in place with the view angles and offsets held in the globals at the time of the call, so
// a normal computed earlier does not follow a later change of view.
void AdjustNormalForIsoView(float* x, float* y, float* z)
{
    ConversionToIsometric(x, y, z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 0);
}
