#pragma once
// The base template: the plan of one floor at the model scale, every wall
// segment marked at its middle by a circle with the number of its wall
// template. The tool's plan drawing draws every object of a layer whatever
// plans are shown, and the current floor in black.

#include "tools/solidane/print_tiling.h"

#include <cstdint>
#include <memory>

struct Layer;
struct RECT;
struct TransformPreview;

// The tool's DrawLayer: nothing for a missing or hidden layer or without the
// settings; every object of the layer, those of the current floor in black
// (what hangs on a wall keeps its plan colour). Answers 0.
int SolidaneDrawLayer(Layer* layer, const RECT* dirty, int32_t flags, const TransformPreview* transform);

// The numbered circles of the layer's wall segments, at the print scales.
void DrawBaseTemplateInstructions(Layer* layer);

class SLNBaseTemplatePrintView : public PagedPrintView {
public:
    SLNBaseTemplatePrintView(const QRectF& frame, const QSizeF& paper, Layer* layer);
    Layer* layer() const { return layer_; }
    // "Base Template - %s" with the layer's name.
    QString pageHeader() const override;
    void drawRect(const QRectF& rect) override;

private:
    Layer* layer_;
};

// The bounds of a floor for its base template and the view that prints it,
// with the print scales and the translation set. Resets a plan zoom other
// than 1.0 (through the shell's actual-size command, given by the caller) and
// refits the walls first. Null without a layer or settings.
std::unique_ptr<SLNBaseTemplatePrintView> MakeBaseTemplateView(Layer* layer, const QSizeF& paper,
                                                               void (*actualSize)());
