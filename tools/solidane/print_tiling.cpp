/*
 * Works out model scales, template sizes and page splits, and prints a paged view on a Qt device.
 * A scale code gives a print factor, the factor turns plan bounds into a size on paper, and
 * PagesFor turns that size into sheets. PrintPagedView asks the view for its page count and each
 * page's rectangle, draws that part and adds the header. For templates, rectForPage also records
 * which template the page belongs to and pageHeader reads that record, so the rectangle must be
 * asked for first.
 */
#include "tools/solidane/print_tiling.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/plan/plan_painter.h"
#include "tools/solidane/model_start_up.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

float gHRealPrintScale = 1.0f;
float gVRealPrintScale = 1.0f;

namespace {

// Each factor is 36 divided by the denominator: 36 / 48 = 0.75, and 36 / 87 is about 0.4138. A new
// row must keep that relation, since wall thickness uses the denominator and page size the factor.
// Lookups compare the code, group and cell fields, so the order of the rows does not matter to
// them.
constexpr ModelScale kModelScales[] = {
    {8, 0, 0, "1/8\" = 1'", 96.0f, 0.375f},      {10, 0, 1, "1/3\" = 1'", 36.0f, 1.0f},
    {9, 0, 2, "1/4\" = 1'", 48.0f, 0.75f},       {11, 0, 3, "1/2\" = 1'", 24.0f, 1.5f},
    {12, 1, 0, "G (1/22.5)", 22.5f, 1.6f},       {14, 1, 1, "S (1/64)", 64.0f, 0.5625f},
    {13, 1, 2, "O (1/48)", 48.0f, 0.75f},        {15, 1, 3, "HO (1/87)", 87.0f, 0.41379312f},
    {16, 2, 0, "1 : 100", 100.0f, 0.36f},        {18, 2, 1, "1 : 20", 20.0f, 1.8f},
    {17, 2, 2, "1 : 50", 50.0f, 0.72f},          {19, 2, 3, "1 : 10", 10.0f, 3.6f},
};

constexpr float kEmptyExtent = 30000.0f;
constexpr int kHeaderPoints = 10;

// Whole pages for a length: a fraction left over takes one more page. A page
// of no size, or a count beyond any printer, is held to the limits.
uint32_t PagesFor(float length, float page)
{
    // Negated comparisons turn away NaN as well as zero and negative values.
    if (!(page > 0.0f) || !(length > 0.0f))
        return 0;
    const double pages = static_cast<double>(length) / page;
    // The limit comes before the cast, because converting a double too large for the integer type
    // is undefined.
    if (!(pages < kMaxTemplatePages))
        return kMaxTemplatePages;
    const auto whole = static_cast<uint32_t>(pages);
    // 1200 points on 500-point pages are 2.4 and take 3 pages; 1000 points are exactly 2.
    return whole + (pages > whole ? 1 : 0);
}

int32_t RoundedPoints(float value) { return static_cast<int32_t>(std::trunc(value + 0.5f)); }

QString Tr(const char* text) { return QCoreApplication::translate("SLNTemplatePrintView", text); }

}  // namespace

std::span<const ModelScale> ModelScales() { return kModelScales; }

const ModelScale* FindModelScale(int16_t code)
{
    for (const ModelScale& scale : kModelScales) {
        if (scale.code == code)
            return &scale;
    }
    return nullptr;
}

const ModelScale* FindModelScaleCell(int group, int cell)
{
    for (const ModelScale& scale : kModelScales) {
        if (scale.group == group && scale.cell == cell)
            return &scale;
    }
    return nullptr;
}

float PrintFactor(int16_t code)
{
    const ModelScale* scale = FindModelScale(code);
    // An unlisted code counts as 1.0, which matches the denominator of 36 that WallThicknessFactor
    // falls back to.
    return scale ? scale->factor : 1.0f;
}

float ScaleDenominator(int16_t code, float otherwise)
{
    const ModelScale* scale = FindModelScale(code);
    return scale ? scale->denominator : otherwise;
}

void SLNComputeTilePrintScale(FloatRect* bounds, const FloatRect* page, int16_t* horPages, int16_t* verPages,
                              float* hScale, float* vScale, bool flagA, bool flagB)
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    // Nothing is written when an argument or the settings are missing, so callers set the page
    // counts beforehand and the print scales keep their last values.
    if (!bounds || !page || !horPages || !verPages || !hScale || !vScale || !settings)
        return;
    const float pageWidth = page->floatRight - page->floatLeft;
    const float pageHeight = page->floatBottom - page->floatTop;
    // Catches the inside-out start rectangle of 32000 and -32000 when no object has changed it;
    // the lot then stands for the plan.
    if (bounds->floatTop > kEmptyExtent || bounds->floatLeft > kEmptyExtent || bounds->floatBottom < -kEmptyExtent ||
        bounds->floatRight < -kEmptyExtent)
        *bounds = settings->lotBounds;
    const float f = PrintFactor(settings->planScaleIndex);
    const float extra = (flagA ? gMaterialThickness : 0.0f) + (flagB ? gMaterialThickness : 0.0f);
    *horPages = static_cast<int16_t>(
        std::min<uint32_t>(PagesFor((bounds->floatRight - bounds->floatLeft) * f + extra, pageWidth), INT16_MAX));
    *verPages = static_cast<int16_t>(
        std::min<uint32_t>(PagesFor((bounds->floatBottom - bounds->floatTop) * f, pageHeight), INT16_MAX));
    *hScale = *vScale = f;
    bounds->floatRight += extra;
}

// Moves a template's bounds to the origin and sizes them for paper, setting the global print
// scales on the way. For a roof, 100.4 by 50 at 0.75 gives 75.3 by 37.5, rounded to 75 by 38. The
// page counts are dropped here, as SLNTemplate counts again from the rounded size.
FloatRect SizeTemplateForPaper(FloatRect bounds, const QSizeF& paper, bool wall)
{
    float width = std::fabs(bounds.floatRight - bounds.floatLeft);
    float height = std::fabs(bounds.floatBottom - bounds.floatTop);
    if (wall) {
        width = std::trunc(width + 0.5f);
        height = std::trunc(height + 0.5f);
    }
    FloatRect sized{0.0f, 0.0f, height, width};
    const FloatRect page{0.0f, 0.0f, static_cast<float>(paper.height()), static_cast<float>(paper.width())};
    int16_t across = 0;
    int16_t down = 0;
    SLNComputeTilePrintScale(&sized, &page, &across, &down, &gHPrintScale, &gVPrintScale, wall, wall);
    sized.floatRight = static_cast<float>(RoundedPoints(sized.floatRight * gHPrintScale));
    sized.floatBottom = static_cast<float>(RoundedPoints(sized.floatBottom * gVPrintScale));
    return sized;
}

// The right and bottom edges serve as width and height, so the bounds must start at 0, as
// SizeTemplateForPaper returns them.
SLNTemplate::SLNTemplate(int32_t id, const FloatRect& bounds, const QSizeF& paper, Layer* templateLayer,
                         Objex* templateObject, Poinz* templatePoint)
    : templateID(id - 9), templateBounds(bounds), layer(templateLayer), object(templateObject), point(templatePoint)
{
    if (paper.width() != 0 && paper.height() != 0) {
        horPages = PagesFor(bounds.floatRight, static_cast<float>(paper.width()));
        verPages = PagesFor(bounds.floatBottom, static_cast<float>(paper.height()));
    }
}

// ---- pages ----

PagedPrintView::PagedPrintView(const QRectF& frame, const QSizeF& paper) : Base2DView(frame), paperSize_(paper) {}

int PagedPrintView::pageCount()
{
    // A frame without size still makes one page. A frame of 1300 by 900 on paper of 600 by 800
    // takes 3 across and 2 down, so 6 pages.
    const uint32_t across = std::max<uint32_t>(1, PagesFor(static_cast<float>(frame().width()),
                                                           static_cast<float>(paperSize_.width())));
    const uint32_t down = std::max<uint32_t>(1, PagesFor(static_cast<float>(frame().height()),
                                                         static_cast<float>(paperSize_.height())));
    return static_cast<int>(across * down);
}

QRectF PagedPrintView::rectForPage(int page)
{
    const uint32_t across = std::max<uint32_t>(1, PagesFor(static_cast<float>(frame().width()),
                                                           static_cast<float>(paperSize_.width())));
    // Pages run left to right, then down. With 3 across on 600 by 800 paper, page 5 has index 4
    // and starts at 600, 800; a number below 1 gives the first page.
    const int index = std::max(0, page - 1);
    return QRectF((index % across) * paperSize_.width(), (index / across) * paperSize_.height(),
                  paperSize_.width(), paperSize_.height());
}

SLNTemplatePrintView::SLNTemplatePrintView(const QRectF& frame, const QSizeF& paper) : PagedPrintView(frame, paper) {}

void SLNTemplatePrintView::adjustViewBoundsForTemplates()
{
    const QSizeF paper = paperSize();
    if (templates_.empty() || !(paper.width() > 0) || !(paper.height() > 0))
        return;
    double width = 0;
    double height = 0;
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        const FloatRect& bounds = templates_[i].templateBounds;
        if (bounds.floatRight > width)
            width = bounds.floatRight + 1.0;
        // Templates before the last take whole sheets, so the next one starts on a fresh sheet. On
        // paper 700 high, heights of 900 and 300 make 1400 + 302 = 1702.
        if (i + 1 < templates_.size())
            height += paper.height() * PagesFor(bounds.floatBottom, static_cast<float>(paper.height()));
        else
            height += bounds.floatBottom + 2.0;
    }
    setFrameSize(QSizeF(std::round(width), std::round(height)));
}

int SLNTemplatePrintView::pageCount()
{
    uint64_t pages = 0;
    for (const SLNTemplate& each : templates_)
        pages += static_cast<uint64_t>(each.horPages) * each.verPages;
    return static_cast<int>(std::min<uint64_t>(pages, INT32_MAX));
}

QRectF SLNTemplatePrintView::rectForPage(int page)
{
    const QSizeF paper = paperSize();
    int counted = 0;
    uint64_t rows = 0;
    for (const SLNTemplate& each : templates_) {
        // Stays at the template holding the page; past the last page it stays at the last template
        // and the rectangle is empty.
        printingTemplateID_ = each.templateID;
        sourceLayer_ = each.layer;
        for (uint32_t row = 0; row < each.verPages; ++row) {
            // The count includes the current row, hence the paper height taken off below. After a
            // template 2 sheets wide and 1 high, page 3 is in row 2 and starts at y 700 on
            // 700-point paper.
            ++rows;
            for (uint32_t column = 0; column < each.horPages; ++column) {
                if (++counted == page)
                    return QRectF(column * paper.width(), rows * paper.height() - paper.height(), paper.width(),
                                  paper.height());
            }
        }
    }
    return {};
}

QString SLNTemplatePrintView::pageHeader() const
{
    if (sourceLayer_)
        return Tr("Template #%1 (%2)").arg(printingTemplateID_).arg(QString::fromLatin1(sourceLayer_->name));
    return Tr("Template #%1").arg(printingTemplateID_);
}

void SLNTemplatePrintView::drawRect(const QRectF& rect)
{
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    // The page's own rectangle: the rest of the view is clipped away.
    painter->fillRect(rect, Qt::white);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const double paperHeight = paperSize().height();
    uint64_t rows = 0;
    for (const SLNTemplate& each : templates_) {
        // Must stack templates as rectForPage does, or pages would show the wrong part. Templates
        // of 2 rows and 1 row on 700-point paper span 0 to 1400 and 1400 to 2100.
        const double top = rows * paperHeight;
        const double bottom = top + each.verPages * paperHeight;
        rows += each.verPages;
        // Only the templates on the page are drawn; those that end where the
        // page starts or start where it ends are not on it.
        if (!each.layer || !each.object || bottom <= rect.top() || top >= rect.bottom())
            continue;
        // Starts one point below the sheet's edge; the 2 points added to the last template's
        // height leave room for this.
        drawTemplate(each, static_cast<float>(top + 1.0));
    }
}

// ---- the paginator ----

QSizeF PrintableSize(const QPagedPaintDevice& device)
{
    const QSizeF size = device.pageLayout().paintRect(QPageLayout::Point).size();
    return size.width() > 0 && size.height() > 0 ? size : QSizeF();
}

bool PrintPagedView(PagedPrintView& view, QPagedPaintDevice* device)
{
    if (!device)
        return false;
    const QSizeF paper = PrintableSize(*device);
    if (paper.isEmpty())
        return false;
    const double topMargin = device->pageLayout().margins(QPageLayout::Point).top();
    const ScopedGlobal<uint8_t> printing(gPrinting, 1);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // One painter unit becomes one point: at 600 dots per inch that is 600 / 72, about 8.33 dots.
    const double points = device->logicalDpiX() / 72.0;
    painter.scale(points, points);
    const int pages = view.pageCount();
    bool printed = true;
    for (int page = 1; page <= pages && printed; ++page) {
        // The painter's begin has already opened the first page, so a new one is asked for from
        // page 2 on.
        if (page > 1 && !device->newPage()) {
            printed = false;
            break;
        }
        const QRectF rect = view.rectForPage(page);
        painter.save();
        // Brings the page's corner to the paper's origin: with bounds at 0, a page at 600, 800
        // moves by -600, -800.
        painter.translate(view.bounds().left() - rect.left(), view.bounds().top() - rect.top());
        view.displayRectInPainter(&painter, rect);
        painter.restore();
        if (gPrintHeaderAndFooter) {
            painter.save();
            QFont font = painter.font();
            // The painter works in points: a pixel here is a point on paper.
            font.setPixelSize(kHeaderPoints);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // The origin is the corner of the printable area, so a negative y reaches up into the
            // top margin. The page's own shift has been undone by the restore above.
            const QRectF margin(0, -topMargin, paper.width(), topMargin);
            painter.drawText(margin, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, view.pageHeader());
            painter.restore();
        }
    }
    // The call to end stands first so that the painter is closed even after a failed page.
    return painter.end() && printed;
}
