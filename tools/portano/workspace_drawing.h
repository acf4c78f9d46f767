#pragma once
// The component tool's workspace in the plan: the drawing area is the casing
// boundary (gCasingSize), not the document's plan extents. The grid runs over
// the boundary and is framed by it in black with dashed centre lines; with the
// grid hidden only the grid frame is drawn. The printed plan holds the
// outlines alone, without grid, terrain or boundary. Fitting to the window
// fits the boundary with a margin of 10 plan units. The zoom runs from 0.75
// to 18.75 for the wheel and the zoom sheet alike. Both builds behave alike.

#include "engine/model/records.h"

#include <QRectF>

#include <cstddef>
#include <cstdint>

class Base2DView;
struct Layer;
class PageFills;
class QColor;
class QDVDocumentPrintView;
class QPainterPath;

// The least and the greatest zoom of the workspace.
inline constexpr float kWorkspaceMinZoom = 0.75f;
inline constexpr float kWorkspaceMaxZoom = 18.75f;

// Base2DViewDoDraw3DWithFlags: trace image, terrain layer, the grid over the
// boundary with the boundary's outline (or the grid frame when the grid is
// hidden), the layers and the view point.
void ComponentToolDoDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags);

// The grid lines over the boundary, as the drawing base draws them (its grid
// of lines, view units): level and upright ones of a thin solid pen become
// filled rows and columns of the same pixels, which the page fills much faster
// than it steps along lines.
// `under`, when given, holds fills still to be written under the grid (the
// page's background): they are written with it, band by band, in one pass
// over the page's memory; written first when the grid cannot join them.
void DrawWorkspaceGridLines(Base2DView* view, float across, float up, float acrossOffset, float upOffset,
                            const FloatRect* boundary, const Float3DPoint* origin, PageFills* under = nullptr);

// FillPlanPage: while the tool draws the plan (its doDraw3DWithFlags is
// installed) a whole-pixel opaque background on a page fills can write is
// kept for the tool's redraw that follows at once, which writes it with the
// grid or before anything else is drawn; any other background is filled by
// the host at once.
void ComponentToolFillPlanPage(Base2DView* view, const QRectF& rect, const QColor& color);

// The points of the layers' objects and of the bands drawn for them, asked
// for from memory before the layers are drawn; the points asked for. After
// the 3D frame they are seldom in the caches, and drawing an object walks its
// points one after the next, each waiting on the one before: walked here side
// by side, a step of every list is on its way at once. Nothing is changed.
std::size_t AskForDrawnPoints(const Layer* layers);

// The boundary's outline as drawn: the four edges (solid) and the two centre
// lines (dashed 3 on, 3 off), projected in the current view; a point on the
// left edge moves one unit right and one on the top edge one unit down, each
// coordinate rounded to a whole unit.
void CasingOutlinePathsFor(const FloatRect& boundary, QPainterPath* solid, QPainterPath* dashed);
// Strokes them in black; nothing without a current document, its settings or
// a view origin. With `fills` the redraw's waiting writes (plan_stamps.h),
// the lines join them as fills of the same pixels where they can.
void DrawCasingOutline(const Float3DPoint* origin, PageFills* fills = nullptr);

// PrintViewDrawRect: a white page and the layers, at the print translation.
void ComponentToolPrintViewDrawRect(QDVDocumentPrintView* view, const QRectF& rect);

// The zoom that fits the boundary (with 10 plan units each side) into a
// visible area of that many whole view units; 0 for an empty area.
float WorkspaceFitZoom(const FloatRect& boundary, float visibleWidth, float visibleHeight);
// FitViewToWindow: the view offsets cleared, the fitting zoom as the plan and
// the top-view zoom, the frame the adjusted paper centred on the origin, the
// visible rectangle centred on 0,0. Nothing without a view, a current
// document or its settings.
void ComponentToolFitToWindow(Base2DView* view);
// The view's frame the adjusted paper with the origin at its centre, and its
// visible rectangle centred on 0,0 (after a zoom or a new workspace size).
void CentreViewOnWorkspace(Base2DView* view);

// ScrollWheelZoom: one unit of zoom per 15 of the wheel's delta, held within
// the workspace's zoom range.
float ComponentToolScrollWheelZoom(float zoom, float delta, float minimum);
