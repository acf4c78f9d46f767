/*
 * Draws the terrain tool's plan view, taking over several steps of the shared plan drawing.
 * TerravelDoDraw3DWithFlags runs a whole pass from the background up to the view point, while
 * TerravelDrawObject handles a single object and its children. The elevation labels of a contour
 * line depend on two file-level variables: one silences labels while the shared part draws, the
 * other lends the points of one line a ready-made text. The document's clear view colour is also
 * borrowed for each object and must be given back before its children are drawn.
 */
#include "tools/terravel/terrain_plan_drawing.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/model/view_rects.h"
#include "engine/model/view_state.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/selection_handles.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_launch.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <string>

namespace {

// The shared object drawing labels the contour lines of the terrain layer
// itself; here the labels follow the show-elevations setting instead, so
// they are held back while the shared part draws.
bool sHoldContourLabels = false;

// The label of the line whose points are being labelled: one text and one
// selection test for all of its points.
struct PointLabels {
    // Null while no line is being labelled; the label code compares this pointer with the object
    // it is given.
    const Objex* line = nullptr;
    bool selected = false;
    std::string text;
};
// Filled by TerravelDrawObject just before it walks a line's points. Only the line pointer is
// cleared afterwards, since the text is read only when that pointer matches.
PointLabels sPointLabels;

// False for an object without a layer and also while there is no current document.
bool OnCurrentLayer(const Objex* object)
{
    return object->layer && gCurDocument && object->layer == gCurDocument->itsCurLayer;
}

// A label at the plan centre of the object's bounds.
void DrawCentreLabel(const Objex* object, const char* text)
{
    // The centre is the mean of opposite edges, so bounds from 100 to 300 put the label at 200.
    // The text is translated here, so callers pass the untranslated wording.
    const Float3DRect& b = object->bounds3D;
    DrawNormalText(Localized(text).c_str(), (b.floatLeft + b.floatRight) * 0.5f, (b.floatBack + b.floatFront) * 0.5f,
                   0.0f);
}

std::string ElevationText(const Objex* line, const DocState* settings)
{
    // A contour line keeps its elevation in penWidth, in screen units; it is converted to inches
    // before it is formatted in the document's units.
    std::string text;
    ConvertInchesToStr(ConvertScreenToWorld(line->penWidth, settings, false), &text);
    return text;
}

// Add 0.5 and truncate.
int32_t RoundedWhole(float value) { return TruncToLong(static_cast<double>(value) + 0.5); }

// The plot as projected into the view, at height 0.
QRectF ProjectedLot(const FloatRect& lot)
{
    // Three corners of the plot are enough: the width comes from the projected top edge and the
    // height from the left edge. ConvertToIso changes two points in place, so the second call
    // passes the same corner twice.
    float x1 = lot.floatLeft, y1 = 0.0f, z1 = lot.floatTop;
    float x2 = lot.floatRight, y2 = 0.0f, z2 = lot.floatTop;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    float x3 = lot.floatLeft, y3 = 0.0f, z3 = lot.floatBottom;
    float x4 = lot.floatLeft, y4 = 0.0f, z4 = lot.floatBottom;
    ConvertToIso(&x3, &y3, &z3, &x4, &y4, &z4, gPerspective);
    return QRectF(x1, y1, x2 - x1, y3 - y1);
}

void DrawGridAsShared(Base2DView* view, DocState* settings, float gx, float gy, float ox, float oy)
{
    // With the grid switched off its frame is still drawn. Style 1 gives lines and every other
    // style gives dots.
    if (!settings->showGrid)
        view->drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
    else if (settings->gridStyle == 1)
        view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
    else
        view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
}
}  // namespace

void TerravelDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform)
{
    DocState* settings = CurrentDocState();
    if (!settings || !object)
        return;
    // The colour in the record is replaced only while this object is drawn. Open polygons take the
    // terrain colour on whatever layer they are, other objects only when selectable and on the
    // current layer.
    const RGBColor saved = settings->clearViewColor;
    if ((CanObjectBeSelected(object) && OnCurrentLayer(object)) || object->type == kOpenPolygonObj)
        settings->clearViewColor = gTopoColor;

    // Real-time drawing skips the CanObjectBeDrawn test but not the visibility test. The result
    // governs only the extra drawing in this function; DrawObjectItself is called either way.
    const bool drawn = object->visible && (gRealTimeDraw || CanObjectBeDrawn(object, flags));
    const bool contour = object->type == kTopoLineObj;
    if (drawn && (contour || object->type == kExcavationObj)) {
        SetPlanStrokeColor((flags & kDrawPreviewColor) ? QColor(Qt::red) : PlanColorFromRGB(settings->clearViewColor));
        // The pad's fill comes before its label and the line's perimeter, so it cannot cover them.
        if (IsBuildingPad(object) && OnCurrentLayer(object))
            ApplePortDrawDetailObject(object, flags, transform);
        if (contour && !gRealTimeDraw && !gDynamicDrawing)
            DrawObjectPerimeter(object);
        if (IsBuildingPad(object) && gTopoSettings.showTopoElevations)
            DrawCentreLabel(object, "BUILDING PAD");
        if (object->type == kExcavationObj)
            DrawCentreLabel(object, "TOPO EXCAVATION");
    }
    {
        // The hold lasts only for this block. It has to end before the loop below, which labels
        // the points through the same function that the flag silences.
        const ScopedGlobal<bool> hold(sHoldContourLabels, true);
        DrawObjectItself(object, dirty, flags, transform);
    }
    // Selected lines are skipped, so the selected flag can be false without a test at each point.
    // The text is formatted once, so a line of 200 points does not convert its elevation 200
    // times.
    if (drawn && contour && gTopoSettings.showTopoElevations && !IsObjectSelected(object)) {
        sPointLabels = PointLabels{object, false, ElevationText(object, settings)};
        for (Poinz* point = object->firstPoint; point; point = point->next)
            DrawTopoLineElevation(object, point);
        // Ends the shared labelling, so a later call for the same line tests the selection and
        // builds its text afresh.
        sPointLabels.line = nullptr;
    }
    // Restored before the children are drawn, so they do not inherit the colour chosen for their
    // parent.
    settings->clearViewColor = saved;
    DrawObjectChildren(object, dirty, flags, transform);
}

int16_t TerravelGetLineWeight(const Objex* object, uint8_t zoom)
{
    if (!object || object->type != kTopoLineObj)
        return HostGetLineWeight(object, zoom);
    const float width = zoom ? ZoomF(1.0f) : 1.0f;
    // A zoomed width of 2.6 becomes 3.1 and is cut to 3, while 0.3 becomes 0.8, is cut to 0 and
    // returns 1. The negated comparison also sends a NaN to 1, and the cap keeps the result within
    // int16_t.
    const double rounded = std::trunc(static_cast<double>(width) + 0.5);
    if (!(rounded >= 1.0))
        return 1;
    return rounded > 32767.0 ? int16_t{32767} : static_cast<int16_t>(rounded);
}

void TerravelApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform)
{
    // The styles are written into the object itself and stay after the draw, so a preview with a
    // transform leaves the object alone. The fill style set here is the one
    // TerravelDrawDetailPatternObject paints without the host.
    if (object && IsBuildingPad(object) && !transform) {
        object->penStyle = kNoOutlinePenStyle;
        object->fillPattern = kPaleTintFillStyle;
    }
    HostApplePortDrawDetailObject(object, flags, transform);
}

void TerravelDrawDetailPatternObject(Base2DView* view, const Objex* object, const QPainterPath* path,
                                     int16_t patternStyle, const RGBColor* foregroundColor,
                                     const RGBColor* backgroundColor, int32_t lineWidth)
{
    QPainter* painter = PlanPainter();
    if (!object || !path || !foregroundColor || !backgroundColor || !painter)
        return;
    if (patternStyle != kPaleTintFillStyle) {
        HostDrawDetailPatternObject(view, object, path, patternStyle, foregroundColor, backgroundColor, lineWidth);
        return;
    }
    painter->fillPath(*path, PlanColorFromRGB(PaleTint(*foregroundColor)));
}

void TerravelDrawTopoLineElevation(Objex* object, Poinz* point)
{
    const DocState* settings = CurrentDocState();
    if (sHoldContourLabels || !object || !point || !settings || object->type != kTopoLineObj)
        return;
    // During a labelling run the prepared text is used. A call from elsewhere formats its own, and
    // the string own must outlive the reference that may point to it.
    const bool labelling = sPointLabels.line == object;
    const std::string own = labelling ? std::string() : ElevationText(object, settings);
    const std::string& text = labelling ? sPointLabels.text : own;
    if (labelling ? sPointLabels.selected : IsObjectSelected(object))
        ApplePortDrawPseudoDynamicText(text.c_str(), point->position.x, point->position.z, 0.0f);
    else
        DrawNormalText(text.c_str(), point->position.x, point->position.z, 0.0f);
}

void DrawTopoLineElevationAtBounds(Objex* object, float, float left, float back, float, float right, float front)
{
    const DocState* settings = CurrentDocState();
    if (!object || !settings || object->type != kTopoLineObj)
        return;
    const std::string text = ElevationText(object, settings);
    ApplePortDrawPseudoDynamicText(text.c_str(), left, back, 0.0f);
    ApplePortDrawPseudoDynamicText(text.c_str(), left, front, 0.0f);
    ApplePortDrawPseudoDynamicText(text.c_str(), right, back, 0.0f);
    ApplePortDrawPseudoDynamicText(text.c_str(), right, front, 0.0f);
}

void TerravelDrawTopoSlopeElevation(Objex* slope, Poinz* point)
{
    if (!slope || !point || !CurrentDocState() || slope->type != kLotSlopeArrowObj)
        return;
    // The angle comes from the point's startHeight and is written with a degree sign.
    ApplePortDrawPseudoDynamicText(DescentText(point->startHeight, "\u00b0").c_str(), point->position.x,
                                   point->position.z, 0.0f);
}

void TerravelDrawObjectFrameHandles(Objex* object)
{
    if (!object || object->type != kTopoLineObj) {
        HostDrawObjectFrameHandles(object);
        return;
    }
    const Float3DRect& b = object->bounds3D;
    DrawTopoLineElevationAtBounds(object, b.floatTop, b.floatLeft, b.floatBack, b.floatBottom, b.floatRight,
                                  b.floatFront);
    // All four handles sit at the height of the top of the bounds, whatever the height of the
    // line's bottom.
    for (const float x : {b.floatLeft, b.floatRight}) {
        for (const float z : {b.floatBack, b.floatFront})
            PlotHandle(nullptr, x, b.floatTop, z);
    }
}

void TerravelDoDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags)
{
    DocState* settings = CurrentDocState();
    if (!view || !rect || !settings)
        return;
    DocumentModel& document = *gCurDocument;
    const RECT dirty = ConvertNSRectToRECT(rect);
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    float gx = 0.0f, gy = 0.0f, ox = 0.0f, oy = 0.0f;
    GetGridSpacingAndOffsets(settings, &gx, &gy, &ox, &oy);
    // Without a painter only the background and trace image are left out here. The background is
    // filled first because it would otherwise hide the trace image.
    if (QPainter* painter = PlanPainter()) {
        painter->fillRect(ProjectedLot(settings->lotBounds), PlanColorFromRGB(settings->planBackgroundColor));
        DrawTraceImage(painter, *settings,
                       TraceImageFit{gTopoSettings.traceStretchHorizontal != 0, gTopoSettings.traceStretchVertical != 0,
                                     gTopoSettings.traceFlipHorizontal != 0, gTopoSettings.traceFlipVertical != 0});
    }
    DrawGridAsShared(view, settings, gx, gy, ox, oy);
    DrawLotRect(gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
    if (document.itsLayers)
        DrawAllLayers(document.itsLayers, &dirty, flags, nullptr);
    if (view->shouldDrawViewPoint())
        view->drawViewPoint();
    FlushPlanLines();
}

QRect LotFrameRect(const FloatRect* extents, const Float3DPoint* origin)
{
    if (!extents || !origin || !CurrentDocState())
        return {};
    // For a plot 1500 wide, 1500 / 1.5 is 1000; at a zoom that leaves this unchanged, 1000 / 1.2
    // gives a margin of 833.33. If the plot also projects to 1500, the frame is 1500 + 1666.67 =
    // 3166.67 wide, rounded to 3167.
    const float across = static_cast<float>(ZoomL(static_cast<int32_t>((extents->floatRight - extents->floatLeft) / 1.5f))) / 1.2f;
    const float down = static_cast<float>(ZoomL(static_cast<int32_t>((extents->floatBottom - extents->floatTop) / 1.5f))) / 1.2f;
    const QRectF lot = ProjectedLot(*extents);
    return QRect(RoundedWhole(static_cast<float>(lot.left()) - across), RoundedWhole(static_cast<float>(lot.top()) - down),
                 RoundedWhole(static_cast<float>(lot.width()) + 2.0f * across),
                 RoundedWhole(static_cast<float>(lot.height()) + 2.0f * down));
}

void DrawLotRect(float, float, float, float, const FloatRect* extents, const Float3DPoint* origin)
{
    QPainter* painter = PlanPainter();
    const QRect frame = LotFrameRect(extents, origin);
    // LotFrameRect answers missing input with a null rectangle, which ends the drawing here.
    if (!painter || frame.isNull())
        return;
    QPen pen(PlanColorFromRGB(gTopoColor), 1.0);
    // Qt measures dashes in pen widths, so at width 1 they are 16 units long with gaps of 8; a
    // wider pen would stretch both.
    pen.setDashPattern({16.0, 8.0});
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(frame));
    painter->restore();
}

void TerravelSetDocStateMetricDefaults(DocState* settings)
{
    if (!settings)
        return;
    // Sizes are in inches: 50 cm / 2.54 is 19.68504 and 5 cm / 2.54 is 1.968504, so ten snap steps
    // fill one grid cell.
    settings->gridSpacing = {19.68504f, 19.68504f};
    settings->snapSpacing = {1.968504f, 1.968504f};
    settings->snapOffset = 11.811024f;
    settings->walkEyeHeight = 94.48819f;
    settings->flyAltitude = 1999.999f;
}
