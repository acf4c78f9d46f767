#pragma once
// Bicubic patches in the Hermite basis: x(s, t) = S . (M G MT) . T^T per
// coordinate, with S = (s^3, s^2, s, 1), T = (t^3, t^2, t, 1) and G the
// geometry matrix built from four corner points. Matrices are 16 floats, row
// major; vectors are 4 floats.

#include <cstdint>

struct Poinz;

// Work matrices shared by the callers that set up and evaluate one patch at a time.
extern float MMatrix[16];
extern float MTMatrix[16];
extern float xBMatrix[16];
extern float yBMatrix[16];
extern float zBMatrix[16];
extern float mresultMatrix[16];
extern float xresultMatrix[16];
extern float yresultMatrix[16];
extern float zresultMatrix[16];
extern float sMatrix[4];
extern float tMatrix[4];

void BuildMatrixM(float* m);
void BuildMatrixMT(float* m);
// Plain patch: the corners are four consecutive points of a closed ring
// P00 -> P01 -> P11 -> P10.
void BuildBMatrices(float* gx, float* gy, float* gz, const Poinz* p00, const Poinz* p01, const Poinz* p10,
                    const Poinz* p11);
// Link patch: edges in s are P00 -> P10 and P01 -> P11; the tangents across
// are the points' extra vectors.
void BuildBLinkMatrices(float* gx, float* gy, float* gz, const Poinz* p00, const Poinz* p01,
                        const Poinz* p10, const Poinz* p11);
void Multiply4X4Matrix(const float* a, const float* b, float* result);
// Builds G and the coefficient matrices C = (M . G) . MT for the three coordinates.
void EstablishSurface(float* gx, float* gy, float* gz, const float* m, const float* mt, float* scratch,
                      float* cx, float* cy, float* cz, const Poinz* p00, const Poinz* p01, const Poinz* p10,
                      const Poinz* p11, uint8_t link);
void Setst(float* s, float* t, float sValue, float tValue);
void MultiplyVector4X4(const float* v, const float* matrix, float* result);
// The dot product of two 4-vectors.
float CrossVectorMultiply(const float* a, const float* b);
void ComputeSurfacePoint(const float* cx, const float* cy, const float* cz, float* s, float* t, float sValue,
                         float tValue, float* x, float* y, float* z);
void ComputePartialDifferential(const float* c, float s, float t, float* ds, float* dt);
// ds x dt turned into view space (not normalised).
void ComputeNormal(float dsx, float dsy, float dsz, float dtx, float dty, float dtz, float* nx, float* ny,
                   float* nz);
// Normal near (s, t): the derivatives are taken at (s + 0.01, t + 0.01) so that
// it stays defined at corners where the tangents vanish.
void ComputeSurfaceNormal(const float* cx, const float* cy, const float* cz, float s, float t, float* nx,
                          float* ny, float* nz);
void AdjustNormalForIsoView(float* x, float* y, float* z);
