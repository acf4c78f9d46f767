/*
 * Draws the flat cutting patterns of roofs and roof panels into a print view. drawTemplate picks
 * the routine by object type. A roof is built from its measures as two planes, most forms adding
 * end triangles, through a RoofLayout that turns design units into whole points; a panel is
 * turned, stretched to its sloping length and moved to the template's corner. Both read the global
 * print scales, which must be set for the template before drawing, and both start at topY, the top
 * of the template's first row of pages.
 */
#include "tools/solidane/roof_templates.h"

#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/transforms.h"
#include "engine/model/view_rects.h"
#include "engine/plan/plan_painter.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/templates.h"
#include "tools/solidane/wall_templates.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Halves go up for positive values: 2.4 gives 2 and 2.5 gives 3.
int32_t Rounded(float value) { return static_cast<int32_t>(std::trunc(value + 0.5f)); }

// A point of the flat layout in design units; du and dv add or take away one
// board thickness on paper (t is a paper length: not scaled).
struct LayoutPoint {
    float u;
    float v;
    int du = 0;
    int dv = 0;
    // The last row of the planes: rounded with the top as one sum.
    bool bottomRow = false;
};

// Holds the view and top edge of one template, and gathers the gable strips until they are stroked
// together. Make a new one for each template.
class RoofLayout {
public:
    RoofLayout(Base2DView* view, float topY) : view_(view), topY_(topY) {}

    // Board offsets are added after scaling, so a board keeps its real thickness at any model
    // scale. The rounding of y matters when topY is fractional: with topY 100.7 and a scaled v of
    // 10.3, an ordinary point gives 10 + 100.7, cut to 110, while a bottom-row point gives 10.3 +
    // 0.5 + 100.7, cut to 111. A bottom-row point ignores dv.
    POINT map(const LayoutPoint& p) const
    {
        const float t = gMaterialThickness;
        POINT out;
        out.x = Rounded(p.u * gHPrintScale + p.du * t * gHRealPrintScale);
        if (p.v == 0.0f && p.dv == 0)
            out.y = static_cast<int32_t>(topY_);
        else if (p.bottomRow)
            out.y = static_cast<int32_t>(p.v * gVPrintScale + 0.5f + topY_);
        else
            out.y = static_cast<int32_t>(Rounded(p.v * gVPrintScale + p.dv * t * gVRealPrintScale) + topY_);
        return out;
    }

    void piece(std::initializer_list<LayoutPoint> points)
    {
        std::vector<POINT> mapped;
        for (const LayoutPoint& p : points)
            mapped.push_back(map(p));
        CreateAndDrawClosedPath(view_, &path_, mapped.data(), static_cast<int32_t>(mapped.size()));
        // The path is a member used again for the next piece, so it is emptied to keep this
        // outline out of that one.
        path_.clear();
    }

    // A strip one board wide over both planes, starting or ending at u.
    void stripFrom(float b, float height) { strip(Rounded(b * gHPrintScale), Rounded(b * gHPrintScale + t()), height); }
    // The board lies inside the end: with e at 300 points and a board of 9, the strip runs from
    // 291 to 300.
    void stripTo(float e, float height) { strip(Rounded(e * gHPrintScale - t()), Rounded(e * gHPrintScale), height); }

    // Call it after the strips have been added, as it strokes what has been gathered so far. Qt
    // counts dashes in pen widths, so with a pen of 1 they are 3 on and 3 off.
    void strokeGableLines()
    {
        if (QPainter* painter = PlanPainter()) {
            QPen pen(Qt::black, 1);
            pen.setDashPattern({3, 3});
            painter->save();
            painter->strokePath(gables_, pen);
            painter->restore();
        }
    }

private:
    float t() const { return gMaterialThickness * gHRealPrintScale; }
    void strip(int32_t left, int32_t right, float height)
    {
        gables_.addRect(QRectF(left, topY_, right - left, Rounded(height * gVPrintScale)));
    }

    Base2DView* view_;
    float topY_;
    QPainterPath path_;
    QPainterPath gables_;
};

}  // namespace

// Returns the outline in design units, still around the panel's own centre; moving it to the paper
// is left to the caller. A null panel or one without points gives an empty outline.
std::vector<FloatPoint> UnfoldRoofPanel(const Objex* panel)
{
    std::vector<FloatPoint> outline;
    if (!panel || !panel->firstPoint)
        return outline;
    const float cx = (panel->bounds3D.floatLeft + panel->bounds3D.floatRight) / 2.0f;
    const float cz = (panel->bounds3D.floatBack + panel->bounds3D.floatFront) / 2.0f;
    // Turns the panel so that its slope runs along z, the direction stretched below. A param1 of
    // 270 needs no turn; 90 needs half a turn.
    const float angle = (270.0f - panel->param1) * std::numbers::pi_v<float> / 180.0f;
    float minZ = 0, maxZ = 0;
    for (const Poinz* point = panel->firstPoint; point; point = point->next) {
        float x = point->position.x;
        float z = point->position.z;
        if (angle != 0.0f)
            Rotate(&x, &z, cx, cz, angle);
        // The first point sets both limits, since starting from 0 would count 0 as a point. The
        // test relies on the point being added only afterwards.
        minZ = outline.empty() ? z : std::min(minZ, z);
        maxZ = outline.empty() ? z : std::max(maxZ, z);
        outline.push_back({x, z});
    }
    // A panel with no extent in z gets a run of 1, so the division below is defined.
    const float run = maxZ - minZ == 0.0f ? 1.0f : maxZ - minZ;
    const float stretch = UnfoldedPanelLength(run, panel->penWidth) / run;
    // Only z is stretched, and about the centre. With a run of 100 and an unfolded length of 125
    // the factor is 1.25, so a point 40 from the centre moves to 50.
    for (FloatPoint& p : outline)
        p.floatV = cz + (p.floatV - cz) * stretch;
    return outline;
}

// Nothing is drawn when the roof cannot be measured. The layer is only tested for null here.
void DrawRoofTemplate(Base2DView* view, Layer* layer, Objex* roof, float topY)
{
    if (!view || !layer || !roof || roof->type != kRoofObj || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const std::optional<RoofMeasures> m = MeasureRoof(roof);
    if (!m)
        return;
    SetPlanStrokeColor(Qt::black);
    // The names are bound by position, so they depend on the order of the members in RoofMeasures.
    const auto [L, W, a, h, S, d] = *m;
    const float S2 = 2.0f * S;
    RoofLayout layout(view, topY);
    const auto bottom = [&](float u) { return LayoutPoint{u, S2, 0, 0, true}; };
    // In each form the planes share row S: one spans rows 0 to S, the other S to 2S as its mirror
    // image. A code not listed draws nothing.
    switch (roof->textureID) {
    case 1:
        layout.piece({{d, 0}, {L + d, 0}, {L - a + d, S}, {S, S}});
        layout.piece({bottom(d), {S, S}, {L - a + d, S}, bottom(L + d)});
        layout.piece({{0, d}, {S, S}, {0, S + a}});
        layout.piece({{L + 2 * d, d}, {L - a + d, S}, {L + 2 * d, S + a}});
        break;
    case 2: {
        // Both ends are gables, and the planes reach 24 units past each. With h 50 and L 200 they
        // run from 50 to 298, and the strips start at 74 and end at 274, exactly L apart.
        const float r = h + L + 48;
        layout.piece({{h, 0}, {r, 0}, {r, S}, {h, S}});
        layout.piece({{h, S2}, {h, S}, {r, S}, {r, S2}});
        // The triangle stands one board clear of the planes and loses one board at each end of its
        // base: with a scaled a of 60 and a board of 4, the base is 112 points instead of 120.
        layout.piece({{0, S - a, 0, 1}, {h, S, -1, 0}, {0, S + a, 0, -1}});
        layout.piece({{2 * h + L + 48, S - a, 0, 1}, {r, S, 1, 0}, {2 * h + L + 48, S + a, 0, -1}});
        layout.stripFrom(h + 24, S2);
        layout.stripTo(h + L + 24, S2);
        layout.strokeGableLines();
        break;
    }
    case 3: {
        // Only the right end is a gable, so the 24 units are added once and there is a single
        // strip; the left triangle touches the planes.
        const float r = L + 24 + d;
        layout.piece({{d, 0}, {r, 0}, {r, S}, {S, S}});
        layout.piece({bottom(d), {S, S}, {r, S}, bottom(r)});
        layout.piece({{0, d}, {S, S}, {0, S + a}});
        layout.piece({{h + r, S - a, 0, 1}, {r, S, 1, 0}, {h + r, S + a, 0, -1}});
        layout.stripTo(L + d, S2);
        layout.strokeGableLines();
        break;
    }
    case 4: {
        const float r = L + 24 + a;
        layout.piece({{a, 0}, {r, 0}, {r, S}, {0, S}});
        layout.piece({bottom(a), {0, S}, {r, S}, bottom(r)});
        layout.piece({{h + r, S - a, 0, 1}, {r, S, 1, 0}, {h + r, S + a, 0, -1}});
        layout.stripTo(L + a, S2);
        layout.strokeGableLines();
        break;
    }
    case 5:
        layout.piece({{a, 0}, {L + a, 0}, {L, S}, {0, S}});
        layout.piece({bottom(a), {0, S}, {L, S}, bottom(L + a)});
        layout.piece({{L + S, d}, {L, S}, {L + S, S + a}});
        break;
    case 6:
        layout.piece({{a, 0}, {L + a, 0}, {L + 2 * a, S}, {0, S}});
        layout.piece({bottom(a), {0, S}, {L + 2 * a, S}, bottom(L + a)});
        break;
    default: break;
    }
}

void DrawRoofPanelTemplate(Base2DView* view, Layer* layer, Objex* panel, float topY)
{
    if (!view || !layer || !panel || panel->type != kRoofPanelObj || !gCurDocument || !gCurDocument->itsDocState)
        return;
    SetPlanStrokeColor(Qt::black);
    const std::vector<FloatPoint> outline = UnfoldRoofPanel(panel);
    // Fewer than three points enclose no area.
    if (outline.size() <= 2)
        return;
    const FloatRect extent = UnfoldedPanelBounds(outline);
    // One whole-number shift serves all points, so the shape is not distorted. With a scale of
    // 1.5, a left edge at 30 gives dx -45: a point at 30 lands on 0 and one at 50 on 30.
    const int32_t dx = static_cast<int32_t>(-extent.floatLeft * gHPrintScale);
    const int32_t dy = static_cast<int32_t>(-extent.floatTop * gVPrintScale + topY);
    std::vector<POINT> mapped;
    mapped.reserve(outline.size());
    for (const FloatPoint& p : outline)
        mapped.push_back({Rounded(p.floatH * gHPrintScale) + dx, Rounded(p.floatV * gVPrintScale) + dy});
    QPainterPath path;
    CreateAndDrawClosedPath(view, &path, mapped.data(), static_cast<int32_t>(mapped.size()));
}

// Each template added to this view must carry an object, since its type is read without a test.
// Objects of other types leave their pages blank.
void SLNRoofTemplatePrintView::drawTemplate(const SLNTemplate& drawn, float topY)
{
    if (drawn.object->type == kRoofObj)
        DrawRoofTemplate(this, drawn.layer, drawn.object, topY);
    else if (drawn.object->type == kRoofPanelObj)
        DrawRoofPanelTemplate(this, drawn.layer, drawn.object, topY);
}
