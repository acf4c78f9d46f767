/*
 * Turns the current document's walls, roofs and floors into print jobs on a paged device. The
 * print functions first ask Paper for the usable page size, which also rules out a missing
 * document. The wall and roof jobs then measure templates into a view, fit the view's bounds to
 * them and print, in that order. Base and texture sheets go to the device without collecting
 * templates. A refusal comes back as a PrintOutcome, and nothing is sent to the device in that
 * case.
 */
#include "tools/solidane/template_printing.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tools/solidane/base_template.h"
#include "tools/solidane/material_template.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/roof_templates.h"
#include "tools/solidane/templates.h"
#include "tools/solidane/wall_templates.h"

#include <QPagedPaintDevice>

namespace {

bool AnyObjectOf(bool (*kind)(const Objex*))
{
    // Stops at the first match. The kind test is a plain function pointer, so a lambda passed here
    // cannot capture.
    if (!gCurDocument)
        return false;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (kind(object))
                return true;
        }
    }
    return false;
}

bool IsRoofTemplate(const Objex* object) { return object->type == kRoofObj || object->type == kRoofPanelObj; }

// Every segment of a wall: each point but the last of an open wall.
template <class Visit>
void EachSegment(Objex* wall, Visit visit)
{
    for (Poinz* point = wall->firstPoint; point; point = point->next) {
        // A wall of three points has two segments when open and three when closed, the third
        // running from the last point back to the first. A visitor answering false ends the walk.
        if (point->next || wall->closed) {
            if (!visit(point))
                return;
        }
    }
}

SLNTemplate WallTemplate(Layer* layer, Objex* wall, Poinz* point, const QSizeF& paper,
                         const TemplateFaceIndex* index)
{
    FloatRect bounds;
    GetWallTemplateBounds(layer, wall, point, &bounds, index);
    return SLNTemplate(TemplateIDOf(point), SizeTemplateForPaper(bounds, paper, true), paper, layer, wall, point);
}

SLNTemplate RoofTemplate(Layer* layer, Objex* roof, Poinz* point, const QSizeF& paper)
{
    // A roof is measured from its pitch and style, a panel from its unfolded outline, so the page
    // size follows the true slope length and not the shorter plan run.
    FloatRect bounds;
    if (roof->type == kRoofObj)
        GetRoofTemplateBounds(layer, roof, &bounds);
    else
        bounds = UnfoldedPanelBounds(UnfoldRoofPanel(roof));
    // The ID comes from the first point and not from the point argument, which is null in the
    // all-roofs job. Callers must make sure the roof has a first point.
    return SLNTemplate(TemplateIDOf(roof->firstPoint), SizeTemplateForPaper(bounds, paper, false), paper, layer,
                       roof, point);
}

PrintOutcome Print(PagedPrintView& view, QPagedPaintDevice* device)
{
    return PrintPagedView(view, device) ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}

// The printable page, or why there is none.
std::optional<QSizeF> Paper(QPagedPaintDevice* device, PrintOutcome* refused)
{
    // The document is checked before the page, so a missing document is reported even when the
    // margins leave no area. The outcome is written only on refusal; callers read it only when no
    // size comes back.
    if (!device || !gCurDocument || !gCurDocument->itsDocState) {
        *refused = PrintOutcome::kNothingToPrint;
        return std::nullopt;
    }
    const QSizeF paper = PrintableSize(*device);
    if (paper.isEmpty()) {
        *refused = PrintOutcome::kNoPrintableArea;
        return std::nullopt;
    }
    return paper;
}

// A starting frame for the wall and roof views; adjustViewBoundsForTemplates runs once their
// templates are added.
const QRectF kFirstFrame(0, 0, 100, 100);

}  // namespace

bool WallTemplatesExist()
{
    return AnyObjectOf([](const Objex* object) { return object->type == kWallObj; });
}

bool RoofTemplatesExist() { return AnyObjectOf(&IsRoofTemplate); }

PrintOutcome PrintSLNSingleTemplate(QPagedPaintDevice* device, int32_t templateID)
{
    PrintOutcome refused = PrintOutcome::kNothingToPrint;
    const std::optional<QSizeF> paper = Paper(device, &refused);
    if (!paper)
        return refused;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->type == kWallObj) {
                Poinz* found = nullptr;
                // Answering false once found is set keeps the first matching segment and skips the
                // rest of the wall.
                EachSegment(object, [&](Poinz* point) {
                    if (TemplateIDOf(point) == templateID)
                        found = point;
                    return !found;
                });
                if (found) {
                    SLNWallTemplatePrintView view(kFirstFrame, *paper);
                    // With no index the bounds come from one walk of the whole face list, enough
                    // for a single template.
                    view.addTemplate(WallTemplate(layer, object, found, *paper, nullptr));
                    view.adjustViewBoundsForTemplates();
                    return Print(view, device);
                }
            } else if (IsRoofTemplate(object) && object->firstPoint && TemplateIDOf(object->firstPoint) == templateID) {
                SLNRoofTemplatePrintView view(kFirstFrame, *paper);
                view.addTemplate(RoofTemplate(layer, object, object->firstPoint, *paper));
                view.adjustViewBoundsForTemplates();
                return Print(view, device);
            }
        }
    }
    return PrintOutcome::kNothingToPrint;
}

PrintOutcome PrintSLNAllWallTemplates(QPagedPaintDevice* device)
{
    PrintOutcome refused = PrintOutcome::kNothingToPrint;
    const std::optional<QSizeF> paper = Paper(device, &refused);
    if (!paper)
        return refused;
    AdjustWallMaterialThickness();
    // The index is a snapshot of pointers into the scene's face list, so it is built after the
    // walls are adjusted and holds only while that list stays unchanged. It spares a walk of all
    // faces for each segment.
    const TemplateFaceIndex index;
    SLNWallTemplatePrintView view(kFirstFrame, *paper);
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (object->type == kWallObj) {
                EachSegment(object, [&](Poinz* point) {
                    view.addTemplate(WallTemplate(layer, object, point, *paper, &index));
                    return true;
                });
            }
        }
    }
    // Tested before the bounds are fitted, so a document without walls sends no empty job to the
    // device.
    if (view.templates().empty())
        return PrintOutcome::kNothingToPrint;
    view.adjustViewBoundsForTemplates();
    return Print(view, device);
}

PrintOutcome PrintSLNAllRoofTemplates(QPagedPaintDevice* device)
{
    PrintOutcome refused = PrintOutcome::kNothingToPrint;
    const std::optional<QSizeF> paper = Paper(device, &refused);
    if (!paper)
        return refused;
    SLNRoofTemplatePrintView view(kFirstFrame, *paper);
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            // Roofs without points are skipped because the template's ID is read from the first
            // one.
            if (IsRoofTemplate(object) && object->firstPoint)
                view.addTemplate(RoofTemplate(layer, object, nullptr, *paper));
        }
    }
    if (view.templates().empty())
        return PrintOutcome::kNothingToPrint;
    view.adjustViewBoundsForTemplates();
    return Print(view, device);
}

PrintOutcome PrintSLNBaseTemplateForLayer(QPagedPaintDevice* device, Layer* layer, void (*actualSize)())
{
    PrintOutcome refused = PrintOutcome::kNothingToPrint;
    // LayerForBaseTemplateCommand answers null for an unknown command or floor, and its result can
    // be passed straight in.
    if (!layer)
        return refused;
    const std::optional<QSizeF> paper = Paper(device, &refused);
    if (!paper)
        return refused;
    std::unique_ptr<SLNBaseTemplatePrintView> view = MakeBaseTemplateView(layer, *paper, actualSize);
    // The factory may give no view, which counts as nothing to print and not as a device failure.
    return view ? Print(*view, device) : PrintOutcome::kNothingToPrint;
}

PrintOutcome PrintSLNTextureTemplate(QPagedPaintDevice* device, int16_t objectType, int32_t texture1,
                                     const RGBColor& color1, int32_t texture2, const RGBColor& color2)
{
    if (objectType != kWallObj && objectType != kRoofObj && objectType != kRoofPanelObj)
        return PrintOutcome::kNothingToPrint;
    PrintOutcome refused = PrintOutcome::kNothingToPrint;
    const std::optional<QSizeF> paper = Paper(device, &refused);
    if (!paper)
        return refused;
    // A wall's sheet is two pages high, a roof's or panel's one: on paper 700 high the view is
    // 1400 or 700. The single-page size is passed separately.
    const double height = paper->height() * (objectType == kWallObj ? 2 : 1);
    SLNTexturePrintView view(QRectF(0, 0, paper->width(), height), texture1, color1, texture2, color2, objectType,
                             static_cast<float>(paper->width()), static_cast<float>(paper->height()));
    return Print(view, device);
}

Layer* LayerForBaseTemplateCommand(int command)
{
    static constexpr const char* kFloors[] = {"First Floor", "Second Floor", "Third Floor"};
    // 20000 gives 0 and the first floor, 20002 gives 2 and the third; 19999 and 20003 fall outside
    // and give null.
    const int floor = command - kFirstFloorTemplateCommand;
    if (floor < 0 || floor > 2)
        return nullptr;
    // Floors are found by these exact layer names and not by their position in the layer list.
    return GetLayerFromName(kFloors[floor]);
}
