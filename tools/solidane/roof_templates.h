#pragma once
// Roof templates: a four-point roof laid out flat (its two planes joined at
// the ridge and the ends its style asks for: hip triangles, or gable
// triangles with dashed gable strips over the planes), and a roof panel as
// its outline stretched to its true length along the slope. Pieces are
// hatched and outlined as wall faces are.

#include "engine/model/records.h"
#include "tools/solidane/print_tiling.h"

#include <vector>

class Base2DView;
struct Layer;
struct Objex;

// The panel's outline in the plan, turned about the centre of its 3D bounds
// so that its slope runs along z and stretched along z to the slope length
// (x, z in floatH, floatV). Empty without points. The panel is not changed.
std::vector<FloatPoint> UnfoldRoofPanel(const Objex* panel);

// Draws the roof's flat layout with its top at topY at the print scales.
// Nothing for a missing or other object, fewer than four points, or a style
// outside 1 to 6.
void DrawRoofTemplate(Base2DView* view, Layer* layer, Objex* roof, float topY);
// Draws the unfolded panel with its left at 0 and its top at topY.
void DrawRoofPanelTemplate(Base2DView* view, Layer* layer, Objex* panel, float topY);

class SLNRoofTemplatePrintView : public SLNTemplatePrintView {
public:
    using SLNTemplatePrintView::SLNTemplatePrintView;

protected:
    void drawTemplate(const SLNTemplate& drawn, float topY) override;
};
