#pragma once
// Grid planes at final quality. A grid plane is a height field kept as a
// solid (type 10, subtype 173): N columns and M rows of cells over
// (N + 1) x (M + 1) points, row by row, converted into one plane object with
// a four-sided polygon per cell. Instead of one flat shade it gets a shade per
// grid point from the local slope, sharpened by the shading intensity,
// smoothed over a 5 x 5 block, and each cell is drawn with its corners'
// colours, so it reads as smoothly lit terrain.
//
// The grid's columns and rows are the object's optionFlags and optionValue,
// its cell width and depth param1 and param2. A grid with no columns or rows
// (a damaged file) draws nothing; one whose point count does not match gets
// no shades.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;
struct PlaneObject;

// Whether the object is a grid plane (a solid of the grid-plane subtype).
bool IsGridPlane(const Objex* object);

// Draws one grid plane; nothing without a document, when the base object is
// not a grid plane, or when memory runs out.
void RenderGLGridPlaneObject(PlaneObject* object);

// Fills colors ((M + 1) x (N + 1) entries, point (c, r) at c + r x (N + 1),
// zero-filled by the caller) for the rows 0 .. M - 1; the last row stays as
// it is. The texture arguments play no part in the colours.
void SetUpGridPlaneShadingAndTextureList(RGBColor* colors, const RGBColor& baseColor, int32_t textureID,
                                         ShortPoint textureScale, float gridWidth, float gridDepth, int32_t columns,
                                         int32_t rows, float cellWidth, float cellDepth, const Objex* object);

// The texture-coordinate factor of a grid plane for a texture size: size / 18
// up to 18, 18 / size above; a size of 0 or less keeps the previous factor.
float GridTextureFactor(int32_t size, float previous);

// The shading intensity's contrast on a shaded value: a strong intensity
// (half or more) deepens values below half, a weak one lifts values above
// half; clamped to 0..65535.
float GridContrastValue(float value, float intensity);
