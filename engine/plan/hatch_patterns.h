#pragma once
// Hatch pattern cells and the dash patterns of the dashed pen styles.
//
// A hatch cell is a set of straight segments in cell coordinates (x to the
// right, y up), stroked once without anti-aliasing in the colour and width the
// caller sets on the painter. The plan repeats the cells every 24 by 16 units
// although the cells are larger (48 by 32 for the diagonals, 25 by 16 for the
// horizontal lines, 24 by 17 for the vertical lines, 25 by 17 for the cross),
// so neighbouring cells overlap. A Qt brush cannot overlap its texture, so
// MakeHatchPatternTile folds the overlapping cells into one 24 by 16 tile
// that repeats seamlessly.

#include <QColor>
#include <QImage>

#include <cstdint>
#include <span>

class QPainter;
class QPainterPath;
class QPen;

using HatchPatternCallback = void (*)(void* info, QPainter* context);

void FdwDiagPatternCallback(void* info, QPainter* context);    // falling lines 8 apart
void BackDiagPatternCallback(void* info, QPainter* context);   // rising lines 8 apart
void HorizLinePatternCallback(void* info, QPainter* context);
void VertLinePatternCallback(void* info, QPainter* context);
void CrossPatternCallback(void* info, QPainter* context);
void DiagCrossPatternCallback(void* info, QPainter* context);

// The plan's table of cells: forward diagonal, back diagonal, cross, vertical
// lines, horizontal lines, diagonal cross, forward diagonal, back diagonal.
extern const HatchPatternCallback kHatchPatternCallbacks[8];

constexpr int kHatchPatternStepH = 24;
constexpr int kHatchPatternStepV = 16;

// One repeat of a hatch: the cell drawn at every step that reaches the tile,
// in the colour and line width given, on a transparent background. Row 0 of
// the image is the top of the tile (cell y = 16). A null image without a cell.
QImage MakeHatchPatternTile(HatchPatternCallback cell, const QColor& color, qreal lineWidth);

// Dash lengths of a pen style (on, off, on, off...), in plan view units.
struct StyleState {
    int16_t count = 0;  // lengths in use
    float lengths[6] = {};
    int16_t phase = 0;  // always 0
    int32_t reserved = 0;  // always 0
};

// The shared record that the plan routines read right after LoadStyle.
extern StyleState gStyleState;

// The pen styles, one row per style code, and the one place their dashes are
// kept: the plan's (in plan units before the zoom; the gaps marked widen for
// heavy pens) and those of the style's picture in the style lists (in
// points, drawn at one to one; a list shows more of a style than a zoomed
// plan line does, so its dashes are longer and may be more). Style 6 is
// solid; a row with no picture dashes is not offered in the lists.
struct PlanDash {
    float length;
    bool widens;
};
struct PenStyleRow {
    int16_t penStyle;
    std::span<const PlanDash> plan;
    std::span<const float> picture;
};
std::span<const PenStyleRow> PenStyleTable();
// The row of a style code; null for a code not in the table.
const PenStyleRow* FindPenStyle(int16_t penStyle);

// Fills the record for the pen styles 7 to 14, zoomed with the current
// document and with the gaps widened for weights above 1; any other style or a
// null record leaves it untouched.
void LoadStyle(int16_t penStyle, StyleState* style, float weight);

// Gives the pen a dash pattern (on, off, on...) in the pen's own units: Qt
// counts dash lengths in pen widths, so they are divided by the width (1 for
// a cosmetic pen), and wants an even count, so an odd pattern runs twice,
// its on and off lengths trading places the second time. The cap becomes
// flat so that dashes keep their lengths. No lengths, a negative or
// non-finite one, or no length at all make the pen solid.
void ApplyDashesToPen(std::span<const float> lengths, float phase, QPen* pen);

// Gives the pen the dash pattern of the record (ApplyDashesToPen); a record
// whose count is not 2, 4 or 6 makes the pen solid.
void ApplyStyleToPen(const StyleState& style, QPen* pen);

// Strokes the dashed line between two plan points, projected into the current
// view. The caller's path keeps the polyline: a line that is not continuing
// starts it afresh at the first point; a continuing line goes on from where
// the path ends, and its dashes carry on from the earlier lines. Only the new
// line is stroked, in the painter's pen with the record's dashes (solid
// without a record). Nothing without a painter or a path.
void DrawStyledLine(QPainter* context, QPainterPath* path, float x1, float z1, float x2, float z2,
                    const StyleState* style, bool continuing);
