#pragma once
// The painter that the plan draws into and the colour that it strokes in.
//
// The caller makes its painter current for one drawing (the plan view's paint
// event, the print view, an image) with ScopedPlanPainter. The line primitives
// collect straight segments that share a pen and stroke them with one
// drawLines call per few thousand, in the order they came. Everything else that draws takes the
// painter from PlanPainter(), which strokes the waiting segments first, so the
// page shows the calls in their order. PlanPainter() leaves the painter's pen
// as the last stroke set it: set the pen and brush you need.

#include "engine/model/globals.h"
#include "engine/model/records.h"

#include <QColor>
#include <QLineF>
#include <QPen>

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class Base2DView;
class QDVDynamicDrawEngine;
class QImage;
class QPainter;
struct RECT;

// The pens of the plan's strokes; widths and dashes in view units.
enum class PlanLineStyle : uint8_t {
    kSolid,      // width 1
    kWideSolid,  // width 3
    kDash3,      // width 1, 3 on and 3 off
    kDash18,     // width 1, 18 on and 6 off
};

// Makes a painter current for the lifetime of the guard; the waiting segments
// are stroked before the painter changes and again when the guard ends.
class ScopedPlanPainter {
public:
    explicit ScopedPlanPainter(QPainter* painter);
    ~ScopedPlanPainter();
    ScopedPlanPainter(const ScopedPlanPainter&) = delete;
    ScopedPlanPainter& operator=(const ScopedPlanPainter&) = delete;

private:
    ScopedGlobal<QPainter*> painter_;
};

// The current painter, after the waiting page writes are made and the waiting
// segments stroked; null when none.
QPainter* PlanPainter();

// Pixels written straight into the page that wait to be written (a tool's
// batched fills and copies): whatever the painter draws comes after them, so
// PlanPainter() and the stroke of waiting segments write them first, calling
// `write` once (it is forgotten before it is called). Null: none waiting.
using PlanPageWrites = void (*)();
void SetWaitingPlanPageWrites(PlanPageWrites write);
// Writes the waiting page writes now.
void WriteWaitingPlanPageWrites();
// The current painter as it is, nothing written or stroked first: for code
// that adds to the waiting page writes, which keep their order on their own.
QPainter* PlanPainterAsIs();
// Whether segments wait to be stroked.
bool PlanLinesWaiting();

// The colour that strokes are drawn in (the graphics context's current
// colour); opaque black at start.
void SetPlanStrokeColor(const QColor& color);
QColor PlanStrokeColor();
// SetPlanStrokeColor(PlanColorFromRGB(color)), without converting again when
// the colour was made from the same document colour last.
void SetPlanStrokeColorRGB(const RGBColor& color);

// The stroke colour and the document colour it was made from, as a whole, for
// code that draws one thing twice and must start both from the same state.
struct PlanStrokeColorState {
    QColor color;
    std::optional<RGBColor> fromRGB;
};
PlanStrokeColorState CurrentPlanStrokeColorState();
void RestorePlanStrokeColorState(const PlanStrokeColorState& state);

// A document colour on the platform: each component / 65535, alpha 1.
QColor PlanColorFromRGB(const RGBColor& color);

// The pen of a style in a colour: flat caps, dashes from phase 0.
QPen PlanPen(PlanLineStyle style, const QColor& color);

// The update rectangle of the drawing under way (view units) for the lifetime
// of the guard: the caller's painter draws nothing outside it (the view's
// paint event clips to it). Null or empty: no limit.
class ScopedPlanUpdateRect {
public:
    explicit ScopedPlanUpdateRect(const RECT* dirty);
    ~ScopedPlanUpdateRect();
    ScopedPlanUpdateRect(const ScopedPlanUpdateRect&) = delete;
    ScopedPlanUpdateRect& operator=(const ScopedPlanUpdateRect&) = delete;

private:
    std::optional<QRectF> saved_;
};

// One straight segment in the current colour and the style; it waits with the
// segments before it while they share colour and style. Nothing without a
// current painter; a solid segment that lies wholly outside the update
// rectangle (by more than its pen) is dropped at once, as the painter would
// draw none of it (dashed ones are kept: their dashes run on).
void StrokePlanLine(const QLineF& line, PlanLineStyle style);

// StrokePlanLine of each of `count` segments, in order.
void StrokePlanLines(const QLineF* lines, size_t count, PlanLineStyle style);

// The box of the ends of some segments, in view units.
struct PlanLineBox {
    double left, top, right, bottom;
};
// StrokePlanLines of segments whose ends all lie in `box`: when the box lies
// wholly inside the update rectangle (grown by the widest pen), all are kept
// without a test of each.
void StrokePlanLinesInBox(const QLineF* lines, size_t count, const PlanLineBox& box, PlanLineStyle style);
// Room for `count` segments whose ends all lie in `box`, in the current
// colour and the style, at the end of the waiting segments, when all of them
// go to the painter as they are: a painter, no capture, and the box inside
// the update rectangle grown by the widest pen (or no update rectangle, a
// dashed style, printing). The caller writes every one of them there before
// anything else draws. Null otherwise: stroke them with StrokePlanLinesInBox.
QLineF* PlanLinesRoomInBox(size_t count, const PlanLineBox& box, PlanLineStyle style);

// Whether a rectangle in view units lies wholly inside the update rectangle
// grown by the widest pen (so that no solid segment inside it is dropped);
// false without an update rectangle.
bool InsidePlanUpdateRect(const QRectF& rect);

// Whether a rectangle in view units lies wholly outside the update rectangle
// by more than the widest pen, so that no solid segment inside it would be
// stroked; false without an update rectangle.
bool MissesPlanUpdateRect(const QRectF& rect);
// Whether the drawing under way has an update rectangle.
bool HasPlanUpdateRect();

// Strokes the waiting segments now.
void FlushPlanLines();

// One stroke as the painter would be handed it.
struct CapturedPlanStroke {
    QLineF line;
    QRgba64 color;
    PlanLineStyle style;
    bool operator==(const CapturedPlanStroke&) const = default;
};
// While the guard lives, the segments that StrokePlanLine and StrokePlanLines
// would leave waiting go to `into` instead, in order (the waiting ones are
// stroked first): a check compares two ways of drawing the same thing.
class ScopedPlanStrokeCapture {
public:
    explicit ScopedPlanStrokeCapture(std::vector<CapturedPlanStroke>* into);
    ~ScopedPlanStrokeCapture();
    ScopedPlanStrokeCapture(const ScopedPlanStrokeCapture&) = delete;
    ScopedPlanStrokeCapture& operator=(const ScopedPlanStrokeCapture&) = delete;

private:
    std::vector<CapturedPlanStroke>* saved_;
};

// The plan view of the current document's window, as the drawing code needs
// it. The shell sets it when a document window becomes main and clears it when
// the window goes; without one there is no overlay, nothing needs drawing and
// there is no trace image.
class PlanView {
public:
    virtual ~PlanView() = default;
    // The view's rubber-band overlay (dynamic_draw_engine.h), or null.
    virtual QDVDynamicDrawEngine* dynamicDrawEngine() = 0;
    // Whether the view's dirty region touches a rectangle in view units.
    virtual bool needsToDrawRect(const QRectF& rect) = 0;
    // The document's floor plan trace image, or null when it has none.
    virtual const QImage* traceImage() = 0;
    // The drawing base that the view draws with; the plan's text is measured
    // and drawn through it. Null while the view has none.
    virtual Base2DView* documentView() = 0;
};

// The caller keeps ownership; null when no document window is main.
void SetCurrentPlanView(PlanView* view);
PlanView* CurrentPlanView();

// The current plan view's answers, or the answers of no view.
QDVDynamicDrawEngine* CurrentDynamicDrawEngine();
bool PlanViewNeedsToDrawRect(const QRectF& rect);
const QImage* CurrentTraceImage();
// The drawing base of the main window's plan view; null without one, and then
// no text is measured or drawn.
Base2DView* MainWindowDocumentView();
