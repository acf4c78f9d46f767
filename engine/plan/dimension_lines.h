#pragma once
// End marks of plan lines and linear dimensions.
//
// Each routine draws in one of two modes. Static: into the current plan
// painter in the current stroke colour (set by the caller), coordinates
// multiplied by the print scales while printing. Tracking: onto the primary
// path of the current view's overlay while a tool drags. Every coordinate is
// rounded by RoundDimensionCoordinate (plan_text.h). Sizes are view units at
// zoom 1 and are zoomed.
//
// A dimension is laid out after projection: its extension lines stand
// perpendicular to the projected base line, and a projected base line shorter
// than the short span shows only the length text. The static text gives the
// plan distance between the measured points; the tracking text the length of
// the projected dimension line, unzoomed.

#include "engine/model/replaceable.h"
#include "engine/plan/view_steps.h"

#include <cstdint>
#include <functional>

struct Objex;

// Style bits of DrawArrowhead, tested in this order; the first decides.
constexpr int32_t kArrowheadFilled = 0x01;
constexpr int32_t kArrowheadHollow = 0x02;
constexpr int32_t kArrowheadOpen = 0x04;
constexpr int32_t kArrowheadInwardTick = 0x08;   // at +45 / -135 degrees from the line
constexpr int32_t kArrowheadOutwardTick = 0x10;  // at +135 / -45 degrees
constexpr int32_t kArrowheadDot = 0x20;
constexpr int32_t kArrowheadCircle = 0x40;
// The mark points the other way and, except on angle dimensions, the line is
// carried on 36 units past its end.
constexpr int32_t kArrowheadReversed = 0x80;

// Dimension end-mark styles (the settings' dimensionArrowStyle); any other
// code draws no end mark.
constexpr int16_t kSolidArrowStyle = 5086;
constexpr int16_t kHollowArrowStyle = 5087;  // filled with the background, outlined
constexpr int16_t kOpenArrowStyle = 5088;
constexpr int16_t kInwardSlantArrowStyle = 5089;
constexpr int16_t kOutwardSlantArrowStyle = 5090;
constexpr int16_t kSolidDotArrowStyle = 5091;
constexpr int16_t kOpenDotArrowStyle = 5092;

// Marks the end (endX, endY) of the line that runs to (otherX, otherY), view
// coordinates. Tracking while gDynamicDrawing is set. Only the object's type
// is read (it may be null).
void HostDrawArrowhead(const Objex* object, float endX, float endY, float otherX, float otherY, int32_t style);
extern Replaceable<void(const Objex*, float, float, float, float, int32_t)> DrawArrowhead;

// A dimension end mark of a style code, static only. With fixedSize the sizes
// are not zoomed. The hollow arrow leaves the plan drawing colour current.
void HostDrawDimensionArrow(float endX, float endY, float otherX, float otherY, int16_t style, uint8_t fixedSize);
extern Replaceable<void(float, float, float, float, int16_t, uint8_t)> DrawDimensionArrow;

// A linear dimension whose extension lines start a gap away from the measured
// points; base and measured points are plan (x, z). Static mode draws only
// while automatic dimensions are shown. Both reserved pointers must be given.
void HostDrawDimensionLine(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az, float bx,
                           float bz, uint8_t side, float offset, uint8_t tracking, float* reserved1, float* reserved2,
                           uint8_t reservedFlag, uint8_t oneSided, float gap, uint8_t textOnly, const char* suffix);
extern Replaceable<void(float, float, float, float, float, float, float, float, uint8_t, float, uint8_t, float*,
    float*, uint8_t, uint8_t, float, uint8_t, const char*)> DrawDimensionLine;
// A linear dimension whose extension lines run through the measured points,
// drawn whatever the automatic-dimension switch says.
void HostDrawDimensionLineNoOffset(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az,
                                   float bx, float bz, uint8_t side, float offset, uint8_t tracking,
                                   float* reserved1, float* reserved2, uint8_t reservedFlag, uint8_t oneSided,
                                   float gap, uint8_t textOnly, const char* suffix);
extern Replaceable<void(float, float, float, float, float, float, float, float, uint8_t, float, uint8_t, float*,
    float*, uint8_t, uint8_t, float, uint8_t, const char*)> DrawDimensionLineNoOffset;

// ---- the layout that the host's and a tool's dimensions share ----
struct LinearDimensionInput {
    float baseX1, baseZ1, baseX2, baseZ2;
    float ax, az, bx, bz;
    uint8_t side;
    float offset;
    uint8_t tracking;
    float* reserved1;
    float* reserved2;
    uint8_t reservedFlag;
    uint8_t oneSided;
    float gap;
    uint8_t textOnly;
    const char* suffix;
};
struct LinearDimensionLayout {
    ViewPoint from;  // the dimension line, zoomed view units
    ViewPoint to;
    bool textOnly;   // only the text is shown (short or asked for)
};
// A linear dimension laid out after projection, with the offset kind's
// spacing (DimensionLineSpacingFor) or, through its points, the crossing
// marks' (CrossingMarkSpacingFor): its extension lines go to `line`; answers
// the dimension line, which the caller draws with its end marks and text.
LinearDimensionLayout LayOutLinearDimension(bool throughPoints, const LinearDimensionInput& in,
                                            const std::function<void(ViewPoint, ViewPoint)>& line);

// ---- what tool programs replace ----
// Where the parts of a DrawDimensionLine stand off the measured points, in
// view units before zoom.
struct DimensionLineSpacing {
    float extensionStart;  // extension lines begin here...
    float extensionEnd;    // ...and end here
    float lineOffset;      // the dimension line, with extension lines
    float textOnlyOffset;  // the dimension line when only the text is shown
    float shortSpan;       // a projected base line shorter than this shows only the text
};
// The host: extensions from gap + 3 (offset + 3 while tracking) to offset +
// 22, the line at offset + 15 (offset + 10 with the text alone), short below
// 71.5.
DimensionLineSpacing HostDimensionLineSpacingFor(uint8_t tracking, float offset, float gap);
extern Replaceable<DimensionLineSpacing(uint8_t, float, float)> DimensionLineSpacingFor;

// Where the marks of a DrawDimensionLineNoOffset cross the measured segment,
// in view units before zoom: from `back` on the near side to `ahead` on the
// far one; a projected base line shorter than shortSpan shows only the text.
struct CrossingMarkSpacing {
    float back;
    float ahead;
    float shortSpan;
};
// The host: from gap + 10 (offset + 10 while tracking) to offset + 10, short
// below 71.5.
CrossingMarkSpacing HostCrossingMarkSpacingFor(uint8_t tracking, float offset, float gap);
extern Replaceable<CrossingMarkSpacing(uint8_t, float, float)> CrossingMarkSpacingFor;
