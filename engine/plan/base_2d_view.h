#pragma once
// The drawing base of the plan view and of the print view. It draws, in this
// order, the background, the floor plan trace image, the terrain layer, the
// grid (a frame, dots or lines), the layers (plan_drawing.h), the 3D view
// point, the selection handles and the rubber-band overlay. It also measures
// and draws text in the document's font records and fills hatched regions for
// the fill-region and detail-shape routines.
//
// Everything is drawn into the current plan painter (plan_painter.h) in view
// units, y growing downward. The view itself knows no widget: the shell's plan
// view keeps one, tells it its visible rectangle, makes its painter current
// and calls draw3DWithFlags; displayRectInPainter does that for one rectangle.

#include "engine/plan/view_conversions.h"
#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/plan/dynamic_draw_engine.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QPainter;
class QPainterPath;
class QColor;
class QTextLayout;
struct TextLayouts;
struct DocState;
struct Objex;

class Base2DView {
public:
    // The view occupies the frame in its parent; its bounds start at the same
    // size with their origin at (0, 0).
    explicit Base2DView(const QRectF& frame,
                        std::unique_ptr<QDVDynamicDrawEngine> engine = NewDynamicDrawEngine());
    virtual ~Base2DView();
    Base2DView(const Base2DView&) = delete;
    Base2DView& operator=(const Base2DView&) = delete;

    bool isOpaque() const { return true; }
    bool isFlipped() const { return true; }

    const QRectF& frame() const { return frame_; }
    // The view coordinates of the frame's area: its origin is the view point
    // that appears at the frame's top-left corner.
    const QRectF& bounds() const { return bounds_; }
    void setBoundsOrigin(const QPointF& origin) { bounds_.moveTopLeft(origin); }
    // The part of the bounds that can be seen; the whole bounds until the
    // shell sets it.
    virtual QRectF visibleRect() const;
    void setVisibleRect(const QRectF& rect) { visibleRect_ = rect; }
    // The frame takes the size, and the bounds with it; the shell's view
    // resizes its widget too.
    virtual void setFrameSize(const QSizeF& size);
    // Moves the visible rectangle the least distance that shows the rectangle
    // (view units); the shell's view scrolls its scroll area instead.
    virtual void scrollRectToVisible(const QRectF& rect);

    QDVDynamicDrawEngine* dynamicDrawEngine() const { return dynamicDrawEngine_.get(); }
    bool shouldDrawViewPoint() const { return shouldDrawViewPoint_; }
    void setShouldDrawViewPoint(bool draw) { shouldDrawViewPoint_ = draw; }

    // Draws one rectangle of the view: the painter's origin is the frame's
    // top-left corner; the bounds origin is moved there, the rectangle (view
    // units) clips, and the painter is current while drawRect runs.
    void displayRectInPainter(QPainter* painter, const QRectF& rect);

    // Fills the rectangle with white; the plan view and the print view draw
    // their content instead.
    virtual void drawRect(const QRectF& rect);

    // The whole plan for a dirty rectangle: background, doDraw3DWithFlags,
    // selection handles (only while the overlay is empty), the overlay, and a
    // redisplay of the 3D view unless a drag is being tracked.
    void draw3DWithFlags(const QRectF* rect, int32_t flags);
    // Trace image, terrain layer, grid, layers and view point.
    void doDraw3DWithFlags(const QRectF* rect, int32_t flags);

    // ---- text in a document font record; texts are 8-bit (Mac OS Roman) ----
    // Every text of the plan passes through these three (plan_text.h).
    // The size that the laid-out string takes; (0, 0) without a string or a
    // font record.
    virtual QSizeF textMetricsForStringWithFontInfo(const char* string, const LOGFONT* font);
    // The string wrapped into the rectangle from its top: alignment 1 centres
    // the lines, 2 puts them right, anything else left.
    virtual void drawStdTextInRectWithFontInfoTextColorAlignment(const char* string, const QRectF* rect,
                                                                 const LOGFONT* font, const RGBColor* color,
                                                                 int16_t alignment);
    // The string centred on the rectangle's centre and turned about it by the
    // record's orientation (tenths of a degree, counter-clockwise on screen).
    virtual void drawTextInRectWithFontInfoTextColor(const char* string, const QRectF* rect, const LOGFONT* font,
                                                     const RGBColor* color);

    // ---- the grid; spacings and offsets in view units at zoom 1 ----
    // The projected paper rectangle, in the plan drawing colour.
    void drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
        float horizDistance, float vertDistance, float horizOffset, float vertOffset, const FloatRect* paper,
        const Float3DPoint* origin);
    // A dot at every grid position on the paper that falls inside the visible rectangle.
    void draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
        float horizDistance, float vertDistance, float horizOffset, float vertOffset, const FloatRect* paper,
        const Float3DPoint* origin);
    // Lines across the paper at the grid origin's height, and the paper edges
    // when the grid does not end on them.
    void draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
        float horizDistance, float vertDistance, float horizOffset, float vertOffset, const FloatRect* paper,
        const Float3DPoint* origin);

    // ---- regions ----
    // A closed polygon of view points. Pen styles: 2 dashed, 5 no outline,
    // others solid. Brush styles: -1 outline only, 0 solid, 1 back-diagonal
    // hatch, 2 forward-diagonal hatch, others no fill.
    void draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(
        const POINT* points, int32_t count, int16_t penStyle, int16_t brushStyle, const RGBColor* strokeColor,
        const RGBColor* fillColor, int32_t lineWidth);
    // A detail shape's path. Pattern styles: 1 background fill and outline,
    // 2 solid fill, 3 to 8 background, hatch and outline; others nothing.
    void drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(
        const QPainterPath* path, int16_t patternStyle, const RGBColor* foregroundColor,
        const RGBColor* backgroundColor, int32_t lineWidth);

    // The marker of the 3D camera: a triangle pointing along the heading on a
    // dot, or a cross on the target in the other camera mode.
    void drawViewPoint();

    // The uncoloured tile of a hatch (pattern styles 3 to 8), made on first use
    // and kept; a null image for any other style.
    const QImage& hatchPatternForStyle(int16_t patternStyle);

private:
    // Lays the string out in the view's text system; answers the size used.
    QSizeF layOutText(const QString& text, const QFont& font);
    // Draws the text system's last layout with its top-left at the point.
    void drawLaidOutText(QPainter* painter, const QPointF& topLeft);

    QRectF frame_;
    QRectF bounds_;
    std::optional<QRectF> visibleRect_;
    bool shouldDrawViewPoint_ = true;
    // fwdDiag, backDiag, diagCross, horizLine, vertLine, cross.
    std::array<QImage, 6> patterns_;
    // The texts laid out so far by font, and the one last laid out: the
    // plan's labels repeat the same few texts over and over.
    std::unique_ptr<TextLayouts> textLayouts_;
    std::unique_ptr<QDVDynamicDrawEngine> dynamicDrawEngine_;
};

// The view that draws the plan into a print job at the print scales; its
// bounds origin is minus half the page, so that the drawing's centre, moved
// by the print translation, lands on the page's centre.
class QDVDocumentPrintView : public Base2DView {
public:
    using Base2DView::Base2DView;
    // White page, then the plan: the grid when both the grid and its printing
    // are on, the terrain layer and the layers; no trace image, no view point,
    // no handles and no overlay.
    void drawRect(const QRectF& rect) override;
    // The page as the plan is drawn on it: the bounds moved back by the print
    // translation.
    QRectF visibleRect() const override;
};

// ---- the functions that tool programs replace ----
void HostDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags);
extern Replaceable<void(Base2DView*, const QRectF*, int32_t)> Base2DViewDraw3DWithFlags;
void HostDoDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags);
extern Replaceable<void(Base2DView*, const QRectF*, int32_t)> Base2DViewDoDraw3DWithFlags;
// The page's background under a redraw, filled just before doDraw3DWithFlags
// (the host fills the rectangle with the plan painter).
void HostFillPlanPage(Base2DView* view, const QRectF& rect, const QColor& color);
extern Replaceable<void(Base2DView*, const QRectF&, const QColor&)> Base2DViewFillPlanPage;
void HostDrawViewPoint(Base2DView* view);
extern Replaceable<void(Base2DView*)> Base2DViewDrawViewPoint;
void HostDraw2DPatternRegion(Base2DView* view, const POINT* points, int32_t count, int16_t penStyle,
                             int16_t brushStyle, const RGBColor* strokeColor, const RGBColor* fillColor,
                             int32_t lineWidth);
extern Replaceable<void(Base2DView*, const POINT*, int32_t, int16_t, int16_t, const RGBColor*, const RGBColor*,
                        int32_t)>
    Base2DViewDraw2DPatternRegion;
void HostPrintViewDrawRect(QDVDocumentPrintView* view, const QRectF& rect);
// The fill of a detail shape's path: the host's hands it to the view's
// drawDetailPattern... method; a tool that fills some objects its own way
// gets the object too.
void HostDrawDetailPatternObject(Base2DView* view, const Objex* object, const QPainterPath* path,
                                 int16_t patternStyle, const RGBColor* foregroundColor,
                                 const RGBColor* backgroundColor, int32_t lineWidth);
extern Replaceable<void(Base2DView*, const Objex*, const QPainterPath*, int16_t, const RGBColor*, const RGBColor*,
                        int32_t)>
    Base2DViewDrawDetailPatternObject;
extern Replaceable<void(QDVDocumentPrintView*, const QRectF&)> PrintViewDrawRect;

// ---- helpers ----

// How a tool fits the trace image: stretched over the lot across (down), its
// half-size then the lot's right (bottom) edge, or mirrored about the origin.
struct TraceImageFit {
    bool stretchAcross = false;
    bool stretchDown = false;
    bool flipAcross = false;
    bool flipDown = false;
};
// The trace image of the settings, when shown, centred on the plan's origin
// at its scale and the zoom.
void DrawTraceImage(QPainter* painter, const DocState& settings, const TraceImageFit& fit = {});

// The print-grid switch of the settings: the grid is printed only when it is
// shown and this byte is set.
uint8_t& PrintGridFlag(DocState& settings);

// The grid spacings of the settings in view units at zoom 1, and the offsets
// that make the grid symmetric about the paper's centre: the signed fractional
// part of half the paper's extent in spacings, times the spacing. A spacing
// that is not positive gives the offset 0. Nothing without settings.
void GetGridSpacingAndOffsets(const DocState* settings, float* horizDistance, float* vertDistance,
                              float* horizOffset, float* vertOffset);

// The font of a document font record: its face at -lfHeight view units (12
// for a positive height or 0), italic and bold by the record; a face that is
// not installed gives the system font at that size. "Arial" is drawn with its
// metric twin Liberation Sans. None without a record.
std::optional<QFont> FontForFontInfo(const LOGFONT* font);

// ---- the printable plan ----
// The projected size of the lot in the current view, with a margin of 100
// zoomed units. Nothing without a current document or an output. A tool
// whose paper reaches further around the lot varies it (engine/plan/slots.h).
void HostGetAdjustedPaperWidthAndHeight(float* width, float* height);
extern Replaceable<void(float*, float*)> GetAdjustedPaperWidthAndHeight;
// The margin added to each of the paper's width and height, before zoom: 100
// in the host, 20 in the component tool's small drawing.
float HostPaperMargin();
extern Replaceable<float()> PaperMargin;
