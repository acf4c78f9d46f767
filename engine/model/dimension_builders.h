#pragma once
// Builders of dimension objects: length and offset dimensions, diameters,
// leaders and angle dimensions, each an ordinary object whose points carry the
// measured geometry, linked into the layer; and the older form of a dimension
// with an information record and a label object.

#include "engine/model/records.h"

#include <cstdint>

struct Layer;
struct Objex;

// The font of new dimension labels; the shell sets them.
extern int16_t gDimensionFontNum;
extern int16_t gDimensionFontSize;
extern uint8_t gDimensionFontStyle;
extern LOGFONT gCurFontInfo;

// Every builder answers null without the layer, a current document with
// settings, or two different first points.

// From the measured points (x1, y1) and (x2, y2), on the side of the offset
// point; made in x/y and turned into the current view's plane.
Objex* BuildLengthDim(float x1, float y1, float x2, float y2, float offsetX, float offsetY, Layer* layer);
// Plan x/z; along z the dimension line runs at x = offsetX (type 141),
// otherwise at z = offsetZ (type 142).
Objex* BuildOffsetDim(float x1, float z1, float x2, float z2, float offsetX, float offsetZ, Layer* layer,
                      bool alongZ);
Objex* BuildDiameterDim(float x1, float z1, float x2, float z2, Layer* layer);
Objex* BuildLeaderDim(float x1, float z1, float x2, float z2, float x3, float z3, Layer* layer);
// Through the first four points; the fifth is taken and not used.
Objex* BuildAngleDim(float x1, float z1, float x2, float z2, float x3, float z3, float x4, float z4, float x5,
                     float z5, Layer* layer);

// Gives a dimension of the older kinds (types 100-108) its information record
// and, when asked, a label rectangle centred on (x, y), grouped with it; the
// selection of the whole document changes. Answers the dimension (null for
// null).
Objex* AddDimensionInfo(Objex* dimension, int16_t x, int16_t y, bool withLabel);
