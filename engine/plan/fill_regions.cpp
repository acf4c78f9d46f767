#include "engine/plan/fill_regions.h"

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"

#include <algorithm>

std::vector<POINT> FillRegionPoints(const Objex* object)
{
    std::vector<POINT> points;
    if (!object || object->ringCount <= 0)
        return points;
    const int32_t n = object->pointCount / object->ringCount;
    points.reserve(static_cast<std::size_t>(std::max(n, 0)) + 1);
    const float sx = gPrinting ? gHPrintScale : 1.0f;
    const float sy = gPrinting ? gVPrintScale : 1.0f;
    // ConversionToIsometric with the view's own angles and offsets, zoomed:
    // its zoom and view set up once for the ring.
    const ViewProjection view = ViewProjection::Current();
    int32_t index = 0;
    for (const Poinz* p = object->firstPoint; p && index < n; p = p->next, ++index) {
        float x = p->position.x;
        float y = 0.0f;
        float z = p->position.z;
        view.Project(&x, &y, &z, false);
        points.push_back(POINT{RoundViewCoordinate(x * sx), RoundViewCoordinate(y * sy)});
    }
    if (!points.empty())
        points.push_back(points.front());
    return points;
}

void HostDraw2DFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                          const RGBColor* fillColor, int16_t brushStyle)
{
    Base2DView* view = MainWindowDocumentView();
    if (!CurrentDocState() || !strokeColor || !fillColor || !view)
        return;
    const std::vector<POINT> points = FillRegionPoints(object);
    view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(
        points.data(), static_cast<int32_t>(points.size()), penStyle, FillRegionBrush(object, brushStyle), strokeColor,
        fillColor, lineWidth);
}

constinit Replaceable<void(Objex*, int16_t, int32_t, const RGBColor*, const RGBColor*, int16_t)> Draw2DFillRegion(
    &HostDraw2DFillRegion);

int16_t HostFillRegionBrush(const Objex*, int16_t brushStyle) { return brushStyle; }

constinit Replaceable<int16_t(const Objex*, int16_t)> FillRegionBrush(&HostFillRegionBrush);
