/*
 * Builds and draws the page view of a floor's base template. MakeBaseTemplateView refits the
 * walls, measures the layer and sets the global print scales and translation. drawRect reads those
 * globals later, so a view made for another floor in between would shift and scale this one.
 * Drawing goes in two passes: the layer's objects first, then the numbered circles on top of them.
 */
#include "tools/solidane/base_template.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/view_rects.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/view_steps.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/templates.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr float kLabelSize = 20.0f;
constexpr float kLabelFontSize = 11.0f;
// Lies beyond the 30000 at which SLNComputeTilePrintScale takes bounds as empty, so a rectangle
// still holding these start values is replaced by the lot's bounds.
constexpr float kEmptyBound = 32000.0f;

int32_t Rounded(float value) { return static_cast<int32_t>(std::trunc(value + 0.5f)); }

QString Tr(const char* text) { return QCoreApplication::translate("SLNBaseTemplatePrintView", text); }

void DrawLabel(QPainter* painter, const QRectF& circle, const QString& label)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::white);
    painter->drawEllipse(circle);
    // Pixel sizes are whole: the text is drawn large and scaled down.
    constexpr int kDrawnPixels = 100;
    // At a print scale of 0.75 this is 11 * 0.75 / 100 = 0.0825, which brings the 100-pixel text
    // down to a size of 8.25.
    const double scale = kLabelFontSize * gVPrintScale / kDrawnPixels;
    QFont font = painter->font();
    font.setPixelSize(kDrawnPixels);
    painter->setFont(font);
    painter->translate(circle.center());
    painter->scale(scale, scale);
    // The painter is now scaled about the circle's centre, so the circle's size is divided by the
    // scale to cover the same area: a width of 15 becomes about 181.8 at 0.0825.
    const QRectF drawn(-circle.width() / 2 / scale, -circle.height() / 2 / scale, circle.width() / scale,
                       circle.height() / scale);
    painter->drawText(drawn, Qt::AlignCenter | Qt::TextSingleLine, label);
    painter->restore();
}

}  // namespace

int SolidaneDrawLayer(Layer* layer, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    if (!layer || !gCurDocument || !gCurDocument->itsDocState || !layer->visible)
        return 0;
    for (Objex* object = layer->firstObject; object; object = object->next)
        DrawLayerObjectInColor(object, layer, &kBlack, dirty, flags, transform);
    return 0;
}

void DrawBaseTemplateInstructions(Layer* layer)
{
    QPainter* painter = PlanPainter();
    if (!layer || !gCurDocument || !painter)
        return;
    for (Objex* wall = layer->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        for (Poinz* p = wall->firstPoint; p; p = p->next) {
            // The last point of a closed wall pairs with the first; an open wall ends at its last
            // point. A closed wall of one point would pair with itself and gets no circle.
            const Poinz* end = p->next ? p->next : (wall->closed ? wall->firstPoint : nullptr);
            if (!end || end == p)
                break;
            const ViewPoint a = ProjectPlanPoint(p->position.x, p->position.z, false);
            const ViewPoint b = ProjectPlanPoint(end->position.x, end->position.z, false);
            // Half the circle is taken off before scaling. With ends at x 100 and 200 and a scale
            // of 0.75, the left edge is (150 - 10) * 0.75 = 105 and the width 15.
            const QRectF circle(Rounded(((a.x + b.x) / 2 - kLabelSize / 2) * gHPrintScale),
                                Rounded(((a.y + b.y) / 2 - kLabelSize / 2) * gVPrintScale),
                                Rounded(kLabelSize * gHPrintScale), Rounded(kLabelSize * gVPrintScale));
            // Template IDs start at 10, so the first circle reads 1, the same number SLNTemplate
            // works out for its page header.
            DrawLabel(painter, circle, QString::number(TemplateIDOf(p) - 9));
        }
    }
}

SLNBaseTemplatePrintView::SLNBaseTemplatePrintView(const QRectF& frame, const QSizeF& paper, Layer* layer)
    : PagedPrintView(frame, paper), layer_(layer)
{
}

QString SLNBaseTemplatePrintView::pageHeader() const
{
    if (layer_)
        return Tr("Base Template - %1").arg(QString::fromLatin1(layer_->name));
    return Tr("Base Template");
}

void SLNBaseTemplatePrintView::drawRect(const QRectF&)
{
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    painter->fillRect(bounds(), Qt::white);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (!layer_)
        return;
    painter->save();
    painter->translate(gAffineTranslateX, gAffineTranslateY);
    {
        const ScopedGlobal<uint8_t> printing(gPrinting, 1);
        const RECT none{};
        DrawLayer(layer_, &none, 1, nullptr);
        DrawBaseTemplateInstructions(layer_);
    }
    painter->restore();
}

std::unique_ptr<SLNBaseTemplatePrintView> MakeBaseTemplateView(Layer* layer, const QSizeF& paper,
                                                               void (*actualSize)())
{
    DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!layer || !settings)
        return nullptr;
    if (settings->zoom != 1.0f && actualSize)
        actualSize();
    // Wall thickness follows the model scale and changes the room the walls take up, so it is
    // settled before the bounds are measured.
    AdjustWallMaterialThickness();
    FloatRect bounds{kEmptyBound, kEmptyBound, -kEmptyBound, -kEmptyBound};
    GetLayerBounds(layer, false, &bounds, false, false);
    const FloatRect page{0.0f, 0.0f, static_cast<float>(paper.height()), static_cast<float>(paper.width())};
    int16_t across = 0;
    int16_t down = 0;
    SLNComputeTilePrintScale(&bounds, &page, &across, &down, &gHPrintScale, &gVPrintScale, false, false);
    QSizeF size = paper;
    // The view is as large as the scaled plan and PagedPrintView splits it into pages; a layer
    // without objects keeps the size of one sheet.
    if (layer->firstObject)
        size = QSizeF((bounds.floatRight - bounds.floatLeft) * gHPrintScale,
                      (bounds.floatBottom - bounds.floatTop) * gVPrintScale);
    auto view = std::make_unique<SLNBaseTemplatePrintView>(QRectF(QPointF(0, 0), size), paper, layer);
    // A left bound of 40 at a scale of 0.75 gives a shift of -30, which puts the plan's left edge
    // at 0.
    gAffineTranslateX = -bounds.floatLeft * gHPrintScale;
    gAffineTranslateY = -bounds.floatTop * gVPrintScale;
    return view;
}
