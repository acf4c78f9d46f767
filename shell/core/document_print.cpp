// Printing a document's plan: fitted to one page, or at its plan scale over
// as many pages as it needs. The print view draws with the print globals set
// here. Printing changes nothing: the settings record (zooms, view origin,
// working elevation) and the view globals are put back when the print is done.

#include "shell/core/document.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/units.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"

#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace {

// The preset rectangle is inside out, with top and left at the high value and bottom and right at
// the low one. A rectangle that no layer has changed therefore fails both size tests in
// IsEmptyDrawing.
constexpr float kEmptyBound = 32000.0f;
constexpr float kDrawingMargin = 72.0f;

FloatRect EmptyDrawingRect()
{
    FloatRect rect;
    rect.floatTop = kEmptyBound;
    rect.floatLeft = kEmptyBound;
    rect.floatBottom = -kEmptyBound;
    rect.floatRight = -kEmptyBound;
    return rect;
}

bool IsEmptyDrawing(const FloatRect& rect)
{
    // Written as a negated "greater than", so a NaN side counts as empty too. Callers test after
    // the margin is added: the untouched preset is then still -63856 wide, while a drawing of no
    // width has become 144 wide and is printed.
    return !(rect.floatRight > rect.floatLeft) || !(rect.floatBottom > rect.floatTop);
}

void Widen(FloatRect* rect)
{
    // The margin goes on each side, so a drawing of 100 by 50 becomes 244 by 194.
    rect->floatTop -= kDrawingMargin;
    rect->floatLeft -= kDrawingMargin;
    rect->floatBottom += kDrawingMargin;
    rect->floatRight += kDrawingMargin;
}

// Every floor layer, and the terrain layer while its lines are shown.
FloatRect DrawingBounds(DocumentModel& document)
{
    FloatRect rect = EmptyDrawingRect();
    const ScopedGlobal<uint8_t> printing(gPrinting, 1);
    GetAllLayersBounds(document.itsLayers, false, &rect, false, false);
    if (document.itsDocState->showTopographyLines && document.itsTopoLayer)
        GetLayerBounds(document.itsTopoLayer, false, &rect, false, false);
    return rect;
}

// The printable area of the printer's page in points.
QSizeF PrintableSize(QPrinter* printer)
{
    // The paint rectangle leaves out the page margins: a 612 by 792 point page with margins of 36
    // gives 540 by 720.
    return printer->pageLayout().paintRect(QPageLayout::Point).size();
}

// Draws the print view's rectangle at the page's origin, in points.
void DrawTile(QPainter* painter, QDVDocumentPrintView* view, const QRectF& tile)
{
    painter->save();
    // The shift is the tile's distance from the view's corner. It is zero for the first tile; for
    // the second column of 540 point pages it is -540, which brings that tile back to the page's
    // left edge. The save and restore around it keep the shifts from adding up.
    painter->translate(view->bounds().left() - tile.left(), view->bounds().top() - tile.top());
    view->displayRectInPainter(painter, tile);
    painter->restore();
}

// The print resets the view to zoom 1 at the lot's corner, which also moves
// the working elevation; all of it is the design's own state, kept here whole.
class KeptViewState {
public:
    // Each scoped global is given its own present value, so building this object changes nothing;
    // what counts is the putting back at the end.
    explicit KeptViewState(DocState* settings)
        : settings_(settings), kept_(*settings), x_(gGlobalXOffset, gGlobalXOffset), y_(gGlobalYOffset, gGlobalYOffset),
          z_(gGlobalZOffset, gGlobalZOffset), translateX_(gAffineTranslateX, gAffineTranslateX),
          translateY_(gAffineTranslateY, gAffineTranslateY), hScale_(gHPrintScale, gHPrintScale),
          vScale_(gVPrintScale, gVPrintScale)
    {
    }
    // The whole record is copied back, so the caller must keep the settings alive longer than this
    // object.
    ~KeptViewState() { *settings_ = kept_; }
    KeptViewState(const KeptViewState&) = delete;
    KeptViewState& operator=(const KeptViewState&) = delete;

private:
    DocState* settings_;
    const DocState kept_;
    ScopedGlobal<float> x_, y_, z_, translateX_, translateY_, hScale_, vScale_;
};

}  // namespace

float HostCalculatePaperScale(FloatRect* drawing, const FloatRect& paper)
{
    if (!drawing)
        return 1.0f;
    // The widened rectangle is also a result: the callers centre the plan on it and test it for
    // emptiness.
    Widen(drawing);
    // An empty plan leaves the preset rectangle, which would give a negative
    // scale: it prints as a blank page at full size.
    if (IsEmptyDrawing(*drawing))
        return 1.0f;
    const float width = drawing->floatRight - drawing->floatLeft;
    const float height = drawing->floatBottom - drawing->floatTop;
    const float horizontal = (paper.floatRight - paper.floatLeft) / width;
    const float vertical = (paper.floatBottom - paper.floatTop) / height;
    // The tighter direction decides. With paper of 540 by 720 and a widened drawing of 1080 by 960
    // the ratios are 0.5 and 0.75, so the plan prints at 0.5. There is no upper limit, so a small
    // drawing is enlarged to fill the page.
    return std::min(horizontal, vertical);
}

float HostCalculateTileScale(FloatRect* drawing)
{
    // Reads the settings of the current document, so gCurDocument must be set before the call.
    const DocState* settings = CurrentDocState();
    if (!settings || !drawing)
        return 1.0f;
    // The scale does not depend on the rectangle, but printToScale works out its pages from it, so
    // the margin is added here too.
    Widen(drawing);
    return PlanScaleCodeToTileScale(settings->planScaleIndex, settings->unitSystem == 4);
}

// Both print methods reach their scale through these slots. They are initialised at compile time,
// so a replacement made during static start-up is not overwritten later.
constinit Replaceable<float(FloatRect*, const FloatRect&)> CalculatePaperScale(&HostCalculatePaperScale);
constinit Replaceable<float(FloatRect*)> CalculateTileScale(&HostCalculateTileScale);

std::optional<float> QDVDocument::printFitted(QPrinter* printer)
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model_);
    DocState* settings = model_->itsDocState;
    if (!printer || !settings || !model_->itsLayers)
        return std::nullopt;
    // The zooms are read before actualSize can change them.
    savedZoom_ = settings->zoom;
    savedTopZoom_ = settings->printZoom;
    saved3DZoom_ = settings->printScale;
    // Must come before actualSize, or the copy would hold the print's view and not the design's.
    const KeptViewState kept(settings);
    if (settings->zoom != 1.0f)
        Win32EventHandler::sharedEventHandler()->actualSize();

    const QSizeF printable = PrintableSize(printer);
    // Measured after the view has been brought to zoom 1.
    FloatRect drawing = DrawingBounds(*model_);
    FloatRect paper;
    paper.floatBottom = static_cast<float>(printable.height());
    paper.floatRight = static_cast<float>(printable.width());
    const float scale = CalculatePaperScale(&drawing, paper);
    const bool empty = IsEmptyDrawing(drawing);

    gHPrintScale = gVPrintScale = scale;
    QDVDocumentPrintView view(QRectF(QPointF(0, 0), printable));
    // Puts view coordinate 0,0 in the middle of the page: 540 by 720 gives a corner at -270, -360.
    view.setBoundsOrigin(QPointF(-printable.width() / 2, -printable.height() / 2));
    bool printed = false;
    {
        const ScopedGlobal<uint8_t> printing(gPrinting, 1);
        // Moves the drawing's scaled centre to 0. A drawing from 100 to 300 at scale 0.5 has its
        // centre at 100, so the shift is -100.
        gAffineTranslateX = empty ? 0.0f : -(drawing.floatLeft + (drawing.floatRight - drawing.floatLeft) / 2) * scale;
        gAffineTranslateY = empty ? 0.0f : -(drawing.floatTop + (drawing.floatBottom - drawing.floatTop) / 2) * scale;
        QPainter painter;
        if (painter.begin(printer)) {
            // The painter counts in printer dots and the view in points; at 600 dots per inch one
            // point is about 8.33 dots.
            const double points = printer->resolution() / 72.0;
            painter.scale(points, points);
            DrawTile(&painter, &view, view.bounds());
            printed = painter.end();
        }
    }
    if (!printed)
        return std::nullopt;
    return scale;
}

std::optional<float> QDVDocument::printToScale(QPrinter* printer)
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model_);
    DocState* settings = model_->itsDocState;
    if (!printer || !settings || !model_->itsLayers)
        return std::nullopt;
    savedZoom_ = settings->zoom;
    savedTopZoom_ = settings->printZoom;
    saved3DZoom_ = settings->printScale;
    const KeptViewState kept(settings);
    if (settings->zoom != 1.0f)
        Win32EventHandler::sharedEventHandler()->actualSize();

    FloatRect drawing = DrawingBounds(*model_);
    float scale = CalculateTileScale(&drawing);
    const bool empty = IsEmptyDrawing(drawing);
    // An empty plan is one blank page at full size.
    if (empty)
        scale = 1.0f;
    const QSizeF printable = PrintableSize(printer);
    // The print view is as large as the scaled drawing here, not as large as one page, and is then
    // cut into tiles.
    const QSizeF size = empty ? printable
                              : QSizeF((drawing.floatRight - drawing.floatLeft) * scale,
                                       (drawing.floatBottom - drawing.floatTop) * scale);

    gHPrintScale = gVPrintScale = scale;
    QDVDocumentPrintView view(QRectF(QPointF(0, 0), size));
    view.setBoundsOrigin(QPointF(-size.width() / 2, -size.height() / 2));
    bool printed = false;
    {
        const ScopedGlobal<uint8_t> printing(gPrinting, 1);
        gAffineTranslateX = empty ? 0.0f : -(drawing.floatLeft + (drawing.floatRight - drawing.floatLeft) / 2) * scale;
        gAffineTranslateY = empty ? 0.0f : -(drawing.floatTop + (drawing.floatBottom - drawing.floatTop) / 2) * scale;
        // A part page needs a whole one, so a plan 2.3 pages wide takes 3 columns. Rounding can
        // turn exactly two pages into 2.0000001; the small amount taken off keeps that at 2 and
        // saves a blank column.
        const int columns = std::max(1, static_cast<int>(std::ceil(size.width() / printable.width() - 1e-6)));
        const int rows = std::max(1, static_cast<int>(std::ceil(size.height() / printable.height() - 1e-6)));
        QPainter painter;
        if (painter.begin(printer)) {
            const double points = printer->resolution() / 72.0;
            painter.scale(points, points);
            printed = true;
            for (int row = 0; row < rows && printed; ++row) {
                for (int column = 0; column < columns && printed; ++column) {
                    // Beginning the painter opens the first page, so a new page is asked for
                    // before each tile except the first.
                    if ((row > 0 || column > 0) && !printer->newPage()) {
                        printed = false;
                        break;
                    }
                    // Tiles are whole pages, so those in the last row and column may reach past
                    // the view's edge.
                    const QRectF tile(view.bounds().left() + column * printable.width(),
                                      view.bounds().top() + row * printable.height(), printable.width(),
                                      printable.height());
                    DrawTile(&painter, &view, tile);
                }
            }
            // end() stands first so that the painter is closed even after a page has failed.
            printed = painter.end() && printed;
        }
    }
    if (!printed)
        return std::nullopt;
    return scale;
}

void QDVDocument::printShowingPrintPanel(bool)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, windowController_ ? windowController_->window() : nullptr);
    // The dialog writes the user's choices into the printer, so the page is measured after it has
    // been accepted. Cancelling prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        printFitted(&printer);
}

void QDVDocument::printToScaleShowingPrintPanel()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, windowController_ ? windowController_->window() : nullptr);
    if (dialog.exec() == QDialog::Accepted)
        printToScale(&printer);
}
