#pragma once
// The model scale, the print factor that turns design lengths into points on
// paper, and the division of a template's extent into printer pages.
//
// Templates are laid out top to bottom in a print view, each starting on a
// new row of pages and taking verPages rows of horPages pages; the print view
// answers the page count, each page's rectangle and its header, and a small
// paginator prints page after page into a paged device (a QPrinter or a
// QPdfWriter), each clipped to its rectangle and moved to the page's origin.

#include "engine/model/records.h"
#include "engine/plan/base_2d_view.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QPagedPaintDevice;
struct Layer;
struct Objex;
struct Poinz;

// ---- the model scale ----

struct ModelScale {
    int16_t code;
    int16_t group;  // 0 architectural, 1 model-railway gauges, 2 metric ratios
    int16_t cell;
    const char* title;
    float denominator;
    float factor;  // points on paper per design unit: 36 / denominator
};
std::span<const ModelScale> ModelScales();
// The entry of a scale code, or of a group's cell; null when none.
const ModelScale* FindModelScale(int16_t code);
const ModelScale* FindModelScaleCell(int group, int cell);
// 1.0 for a code not listed.
float PrintFactor(int16_t code);
// The denominator of a code; `otherwise` for a code not listed.
float ScaleDenominator(int16_t code, float otherwise);

// Points on paper per design unit of the template being prepared (the plan
// drawing reads gHPrintScale and gVPrintScale while printing), and for lengths
// that are paper lengths already (the board thickness): always 1.
extern float gHRealPrintScale;
extern float gVRealPrintScale;

// A template never takes more pages than this either way: a design damaged
// into huge extents does not send the printer a million pages.
inline constexpr uint32_t kMaxTemplatePages = 1000;

// Pages across and down for the template's bounds (design units) on the page:
// the bounds scaled by the print factor, T added to the width for each flag
// (T = gMaterialThickness); floatRight grows by the extra width. Empty bounds
// (beyond ±30000) are replaced by the lot's rectangle first. Nothing without
// an argument or the current settings; the page counts are 0 for a page of no
// size.
void SLNComputeTilePrintScale(FloatRect* bounds, const FloatRect* page, int16_t* horPages, int16_t* verPages,
                              float* hScale, float* vScale, bool flagA, bool flagB);

// A template's bounds made its extent on paper, in whole points from (0, 0);
// sets gHPrintScale and gVPrintScale. Walls are rounded to whole units first
// and get a board thickness on either end.
FloatRect SizeTemplateForPaper(FloatRect bounds, const QSizeF& paper, bool wall);

// ---- one template on its way to the printer ----

struct SLNTemplate {
    SLNTemplate(int32_t templateID, const FloatRect& bounds, const QSizeF& paper, Layer* layer, Objex* object,
                Poinz* point);
    uint32_t horPages = 0;
    uint32_t verPages = 0;
    int32_t templateID = 0;  // the number the user reads: ID - 9
    FloatRect templateBounds;
    Layer* layer = nullptr;
    Objex* object = nullptr;
    Poinz* point = nullptr;
};

// ---- views that print in pages ----

// A view that knows its pages. The default pagination divides the frame into
// rows of printable pages (what the base and material templates leave to the
// printing).
class PagedPrintView : public Base2DView {
public:
    PagedPrintView(const QRectF& frame, const QSizeF& paper);
    const QSizeF& paperSize() const { return paperSize_; }
    virtual int pageCount();
    // The page's rectangle in view coordinates, from page 1.
    virtual QRectF rectForPage(int page);
    virtual QString pageHeader() const = 0;

private:
    QSizeF paperSize_;
};

// The page machinery of the wall and roof template views: templates stacked
// top to bottom, each on its own rows of pages.
class SLNTemplatePrintView : public PagedPrintView {
public:
    SLNTemplatePrintView(const QRectF& frame, const QSizeF& paper);
    void addTemplate(const SLNTemplate& added) { templates_.push_back(added); }
    const std::vector<SLNTemplate>& templates() const { return templates_; }
    // The frame covers the templates.
    void adjustViewBoundsForTemplates();
    int pageCount() override;
    // Also sets the template number and layer of the header.
    QRectF rectForPage(int page) override;
    // "Template #%ld (%s)" with the number and the layer's name.
    QString pageHeader() const override;
    // White, then every template whose rows meet the rectangle.
    void drawRect(const QRectF& rect) override;
    int32_t printingTemplateID() const { return printingTemplateID_; }

protected:
    // Draws one template whose first row starts at topY.
    virtual void drawTemplate(const SLNTemplate& drawn, float topY) = 0;

private:
    int32_t printingTemplateID_ = 0;
    Layer* sourceLayer_ = nullptr;
    std::vector<SLNTemplate> templates_;
};

// The printable page of a device in points (paper less margins); empty when
// the margins leave nothing.
QSizeF PrintableSize(const QPagedPaintDevice& device);

// Prints every page of the view into the device, each with its header in the
// top margin; false when the device cannot be painted or a page not begun.
bool PrintPagedView(PagedPrintView& view, QPagedPaintDevice* device);
