#pragma once
// The ground under the design in the final-quality frame: the terrain grid
// drawn cell by cell, or one flat rectangle at height 0 over the lot bounds,
// with the outlines of foundations and excavations cut out (ground_cutouts.h),
// and an earth-coloured block below it down to a fixed depth.
//
// Cells no outline touches are plain polygons; touched ones go through the
// GLU NURBS tessellator as bilinear patches trimmed by the outlines. The
// functions draw with the current OpenGL state, keep nothing between calls,
// and leave texturing and the alpha test off. No current document or
// settings record: nothing is drawn. No grid, or a spacing that makes no
// grid, draws the flat ground.
#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;

inline constexpr float kLotBaseDepth = -5000.0f;
inline constexpr float kLotSkirtDepth = -5005.0f;
inline const RGBColor kEarthColor{72 * 257, 56 * 257, 0};

// 1 when there is no grid or every height is exactly 0 (NaN is not 0).
int IsTopoGridZeroFlat();
// Whether the terrain rather than the flat ground is drawn: a terrain file
// is named, topography is shown, a grid exists and is not all zero.
bool IsTerrainShown(const DocState& settings);

// The ground: the terrain, or RenderGLFlatLot.
void HostRenderGLLot();
// The pieces the host's and the terrain tool's versions share; they differ
// only in how they decide that the ground follows the grid. The surface
// follows it when `terrain` holds and the grid can be drawn (shown, not all
// 0, a spacing of at least 1); the earth block's sides follow it when
// `followGrid` holds and a grid with such a spacing exists.
void RenderGLLotFollowing(bool terrain);
void RenderGLLotBaseFollowing(bool followGrid);
// Topography shown, a grid that is not all 0, a spacing of at least 1.
bool IsTerrainGridDrawable(const DocState& settings);
void RenderGLFlatLot();
// The earth block under the ground.
void HostRenderGLLotBase();
// Tool programs without ground in their 3D view install a no-op.
extern Replaceable<void()> RenderGLLot;
extern Replaceable<void()> RenderGLLotBase;

// Pieces of the earth block: the bottom quad at kLotBaseDepth, and four
// walls from height 0 down to depth along the lot's edges.
void DrawLotBaseBottom(const FloatRect& lot);
void DrawLotBaseWalls(const FloatRect& lot, float depth);

// The ground texture after the style rules (0 none), resident in OpenGL.
int32_t GroundTextureID(const DocState& settings, bool allowed);
// The ground's base colour: the lot colour, or its palette entry's colour.
RGBColor GroundBaseColor(const DocState& settings);
// The colour as bytes with the low byte of opacity as alpha.
void SendGroundColor(const RGBColor& color, uint16_t opacity);
// The same colour with its HSV value replaced by value (0..1).
RGBColor WithHSVValue(const RGBColor& color, float value);
