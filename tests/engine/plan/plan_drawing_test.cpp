#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/plan_display.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transform_previews.h"
#include "engine/model/transforms.h"
#include "engine/model/units.h"
#include "engine/model/view_rects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "tests/engine/plan/plan_fixture.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <string>

namespace {

class PlanDrawingTest : public PlanTest {
protected:
    // A point at (x, 0, z).
    static PointSpec At(float x, float z, uint8_t selected = 0) { return PointSpec{{x, 0, z}, {}, {}, 0, selected}; }

    // The object's points in list order.
    static std::vector<Poinz*> Points(const Objex* object)
    {
        std::vector<Poinz*> points;
        for (Poinz* p = object->firstPoint; p; p = p->next)
            points.push_back(p);
        return points;
    }

    static QLineF Segment(const Poinz* a, const Poinz* b)
    {
        return PlanLine(a->position.x, a->position.z, b->position.x, b->position.z);
    }

    std::vector<QLineF> Draw(Objex* object, int32_t flags = kDrawAll)
    {
        device.Clear();
        DrawObject(object, nullptr, flags, nullptr);
        return DrawnLines();
    }

    // A wall on the Floor plan from (x, z) to (x + dx, z + dz) whose built
    // figure is the rectangle they span, with its box measured.
    Objex* BuiltWall(float x, float z, float dx, float dz)
    {
        Objex* w = OnLayer(kWallObj, {At(x, z), At(x + dx, z + dz)});
        w->typeData = Make(kClosedPolygonObj, {At(x, z), At(x + dx, z), At(x + dx, z + dz), At(x, z + dz)}, true, 1);
        w->planBits = 2;
        RecomputeObjectBounds(w);
        return w;
    }

    void SetPlanColors()
    {
        settings->clearViewColor = {1000, 1000, 1000};
        settings->inactiveFloorColor = {2000, 2000, 2000};
        settings->topographyLinesColor = {3000, 3000, 3000};
        settings->foundationPlanColor = {65535, 0, 0};
        settings->floorPlanColor = {0, 65535, 0};
        settings->electricalPlanColor = {0, 0, 65535};
        settings->plumbingPlanColor = {65535, 65535, 0};
        settings->roofingPlanColor = {0, 65535, 65535};
        settings->hvacPlanColor = {65535, 0, 65535};
        settings->deckPlanColor = {4000, 0, 0};
        settings->landscapePlanColor = {0, 4000, 0};
        settings->detailPlanColor = {0, 0, 4000};
        settings->visiblePlans = 0x1FF;
    }
};

// The wireframe of a ring object: every ring once and the links between
// neighbouring rings, in the walk's order.
std::vector<QLineF> RingWireframe(const std::vector<Poinz*>& p, int rings, int n, bool closed)
{
    auto seg = [&](int a, int b) {
        return QLineF(std::trunc(p[a]->position.x + 0.5), std::trunc(p[a]->position.z + 0.5),
                      std::trunc(p[b]->position.x + 0.5), std::trunc(p[b]->position.z + 0.5));
    };
    std::vector<QLineF> lines;
    for (int k = 0; k + 1 < rings; ++k) {
        const int r0 = k * n;
        const int r1 = (k + 1) * n;
        for (int j = 0; j + 1 < n; ++j) {
            if (k == 0)
                lines.push_back(seg(r0 + j, r0 + j + 1));
            lines.push_back(seg(r1 + j, r1 + j + 1));
            lines.push_back(seg(r0 + j, r1 + j));
        }
        if (closed) {
            if (k == 0)
                lines.push_back(seg(r0 + n - 1, r0));
            lines.push_back(seg(r1 + n - 1, r1));
        }
        lines.push_back(seg(r0 + n - 1, r1 + n - 1));
    }
    return lines;
}

TEST_F(PlanDrawingTest, OutlinesJoinThePointsOfEachRing)
{
    // A closed type-113 outline leaves out its middle segment and does not close.
    Objex* leader = Loose(113, {At(0, 0), At(10, 0), At(20, 5), At(30, 0), At(40, 5), At(50, 0), At(60, 5), At(70, 0)},
                          true);
    std::vector<Poinz*> p = Points(leader);
    std::vector<QLineF> expected;
    for (int i = 1; i <= 7; ++i) {
        if (i != 4)
            expected.push_back(Segment(p[i - 1], p[i]));
    }
    EXPECT_EQ(Draw(leader), expected);
    EXPECT_EQ(expected.size(), 6u);

    Objex* square = Loose(kClosedPolygonObj, {At(0, 0), At(100, 0), At(100, 100), At(0, 100)}, true);
    p = Points(square);
    EXPECT_EQ(Draw(square), (std::vector<QLineF>{Segment(p[0], p[1]), Segment(p[1], p[2]), Segment(p[2], p[3]),
                                                 Segment(p[3], p[0])}));
    square->closed = 0;
    EXPECT_EQ(Draw(square).size(), 3u);

    // With no ring count no ring ever ends: the points are joined and never closed.
    for (int16_t rings : {0, -2, 9}) {
        Objex* chain = Loose(kSolidObj, {At(0, 0), At(5, 0), At(5, 5), At(0, 5), At(0, 9)}, true, rings);
        p = Points(chain);
        expected.clear();
        for (size_t i = 0; i + 1 < p.size(); ++i)
            expected.push_back(Segment(p[i], p[i + 1]));
        EXPECT_EQ(Draw(chain), expected) << rings;
    }
}

TEST_F(PlanDrawingTest, RingObjectsDrawEveryRingOnceAndTheLinksBetweenThem)
{
    const struct {
        int16_t rings;
        int n;
        bool closed;
        size_t lines;
    } cases[] = {
        {3, 4, true, 20},  // three closed quads and 4 + 4 links
        {3, 4, false, 17},
        {2, 3, false, 7},
        {2, 1, true, 3},
    };
    for (const auto& c : cases) {
        Objex* solid = Loose(kSolidObj, {}, c.closed, c.rings);
        for (int r = 0; r < c.rings; ++r) {
            for (int j = 0; j < c.n; ++j) {
                const float a = 1.5707964f * static_cast<float>(j);
                const float radius = 100.0f + 50.0f * static_cast<float>(r);
                Poinz* point = CreatePointAt(radius * std::cos(a), -10.0f * r, radius * std::sin(a), nullptr);
                AppendPointToObject(point, solid);
            }
        }
        const std::vector<QLineF> expected = RingWireframe(Points(solid), c.rings, c.n, c.closed);
        EXPECT_EQ(expected.size(), c.lines);
        EXPECT_EQ(Draw(solid), expected) << c.rings << " x " << c.n;
    }

    // A short last ring ends the walk.
    Objex* ragged = Loose(kSolidObj, {At(0, 0), At(10, 0), At(10, 10), At(20, 0), At(30, 0), At(40, 0), At(50, 0)},
                          true, 2);
    std::vector<Poinz*> p = Points(ragged);
    EXPECT_EQ(Draw(ragged), (std::vector<QLineF>{Segment(p[0], p[1]), Segment(p[3], p[4]), Segment(p[0], p[3]),
                                                 Segment(p[1], p[2]), Segment(p[4], p[5]), Segment(p[1], p[4]),
                                                 Segment(p[2], p[0]), Segment(p[5], p[3]), Segment(p[2], p[5])}));
}

TEST_F(PlanDrawingTest, SymbolsDecideWhetherTheOutlineIsDrawn)
{
    const struct {
        int16_t type;
        int32_t subtype;
        bool outline;
    } cases[] = {
        {kRoofObj, 0, false},          {kPathwayObj, 0, true},        {kStaircaseObj, 0, false},
        {kDeckObj, 0, true},           {kLotSlopeArrowObj, 0, true},  {kDimensionObj, 0, false},
        {kDiameterDimensionObj, 0, false}, {kLeaderObj, 0, false},   {kStiffenerBeamObj, 0, false},
        {kPierObj, 0, false},          {kStrandObj, 0, false},        {kAirDuctObj, 0, false},
        {kSprinklerObj, 0, true},      {kFoundationSlopeObj, 0, false}, {kSlopeLotSectionObj, 0, true},
        {kPerimeterDimensionObj, 0, false}, {kOffsetDimensionZObj, 0, false}, {kLengthDimensionObj, 0, false},
        {kDynamicTextObj, 0, false},   {kStandardTextObj, 0, false},  {kCeilingObj, 182, false},
        {kCeilingObj, 180, false},     {kCeilingObj, 181, false},     {kCeilingObj, 186, false},
        {kCeilingObj, 187, false},     {kCeilingObj, 3, true},        {kCeilingObj, 5, true},
        {kFloorObj, 0, true},          {kClosedPolygonObj, 0, true},
        // Complete with their own symbol.
        {kDoorObj, 0, false},          {kWindowObj, 0, false},        {kPlantObj, 0, false},
        {kComponentObj, 138, false},   {kComponentObj, 5, false},     {kRoofArrowObj, 0, false},
        {kAccessoryObj, 0, false},     {kDimensionLabelObj, 0, false}, {kWallObj, 0, false},
        {kDetailShapeObj, 4, false},   {kDetailShapeObj, 20, true},
    };
    for (const auto& c : cases) {
        Objex* object = Loose(c.type, {At(0, 0), At(50, 0), At(50, 50)}, true);
        object->subtype = c.subtype;
        // A leader draws its own two lines, a duct's open arrow two and a
        // foundation slope its shaft and head.
        // Slope arrows draw a shaft and two head strokes; terrain arrows add a
        // bar (an entire-lot slope) or two (a slope lot section).
        size_t ownLines = 0;
        if (c.type == kLeaderObj || c.type == kAirDuctObj)
            ownLines = 2;
        else if (c.type == kFoundationSlopeObj || c.type == kRoofArrowObj)
            ownLines = 3;
        else if (c.type == kLotSlopeArrowObj)
            ownLines = 4;
        else if (c.type == kSlopeLotSectionObj)
            ownLines = 5;
        EXPECT_EQ(Draw(object).size(), (c.outline ? 3u : 0u) + ownLines) << c.type << " " << c.subtype;
        // The overlay shows every shape by its outline, except those complete
        // with their own symbol.
        QDVDynamicDrawEngine overlay;
        planShell.overlay = &overlay;
        gDynamicDrawing = 1;
        Draw(object);
        gDynamicDrawing = 0;
        planShell.overlay = nullptr;
        const bool own = c.type == kDoorObj || c.type == kWindowObj || c.type == kPlantObj ||
                         c.type == kComponentObj || c.type == kRoofArrowObj || c.type == kAccessoryObj ||
                         c.type == kDimensionLabelObj || c.type == kWallObj ||
                         (c.type == kDetailShapeObj && c.subtype < 10);
        // A roof slope arrow is drawn in every drawing, the overlay's too.
        const size_t expected = c.type == kRoofArrowObj ? 3u : own ? 0u : 3u;
        EXPECT_EQ(ActiveSegments(overlay).size(), expected) << c.type << " " << c.subtype;
    }
}

TEST_F(PlanDrawingTest, WallFiguresShowThroughTheWallDrawingInThePlanView)
{
    settings->showDimensions = 0;  // the wall's own dimension aside
    Objex* wall = Loose(kWallObj, {At(0, 0), At(100, 0)});
    Objex* figure = Loose(kClosedPolygonObj, {At(0, -5), At(100, -5), At(100, 5), At(0, 5)}, true);
    figure->subtype = 140;
    figure->sourceObject = wall;
    EXPECT_TRUE(Draw(figure).empty());  // plan view: the wall drawing takes over
    gXViewAngle = 0.0f;                 // an elevation
    EXPECT_EQ(Draw(figure).size(), 4u);
    figure->ringCount = 2;  // a linked figure of two rings shows only through the wall drawing
    EXPECT_TRUE(Draw(figure).empty());
    figure->sourceObject = nullptr;
    EXPECT_TRUE(Draw(figure).empty());
}

TEST_F(PlanDrawingTest, PlanColours)
{
    SetPlanColors();
    const struct {
        int16_t type;
        int32_t planBits;
        RGBColor color;
    } cases[] = {
        {kFloorObj, 3, {1000, 1000, 1000}},     // several plans: the plan drawing colour
        {kFloorObj, 0, {1000, 1000, 1000}},
        {kWallObj, 1, {0, 65535, 0}},           // walls: the Floor colour
        {kWallObj, 128, {0, 4000, 0}},          // unless Landscape only
        {kWallObj, 0, {0, 65535, 0}},
        {kFloorObj, 1, {65535, 0, 0}},          {kFloorObj, 2, {0, 65535, 0}},
        {kFloorObj, 4, {0, 0, 65535}},          {kFloorObj, 8, {65535, 65535, 0}},
        {kFloorObj, 16, {0, 65535, 65535}},     {kFloorObj, 32, {65535, 0, 65535}},
        {kFloorObj, 64, {4000, 0, 0}},          {kFloorObj, 128, {0, 4000, 0}},
        {kFloorObj, 256, {0, 0, 4000}},         {kFloorObj, 512, {1000, 1000, 1000}},
    };
    for (const auto& c : cases) {
        Objex* object = Loose(c.type, {});
        object->planBits = c.planBits;
        RGBColor color{9, 9, 9};
        GetObjectPlanColor(object, &color);
        EXPECT_EQ(color, c.color) << c.type << " " << c.planBits;
    }

    Objex* object = Loose(kFloorObj, {});
    RGBColor color{9, 9, 9};
    GetObjectPlanColor(nullptr, &color);
    GetObjectPlanColor(object, nullptr);
    EXPECT_EQ(color, (RGBColor{9, 9, 9}));
    DocState* kept = doc->itsDocState;
    doc->itsDocState = nullptr;
    GetObjectPlanColor(object, &color);
    doc->itsDocState = kept;
    EXPECT_EQ(color, (RGBColor{0, 16448, 34952}));
    gCurDocument = nullptr;
    color = {9, 9, 9};
    GetObjectPlanColor(object, &color);
    EXPECT_EQ(color, (RGBColor{9, 9, 9}));
    gCurDocument = doc;
}

TEST_F(PlanDrawingTest, PaleTintOfTheCurrentFloorsFills)
{
    // Saturation a tenth, value halfway to white.
    EXPECT_EQ(PaleTint({65535, 0, 0}), (RGBColor{65535, 58982, 58982}));
    EXPECT_EQ(PaleTint({0, 0, 0}), (RGBColor{32768, 32768, 32768}));
    EXPECT_EQ(PaleTint({65535, 65535, 65535}), (RGBColor{65535, 65535, 65535}));
}

TEST_F(PlanDrawingTest, FloorsAreDrawnInTheirColoursWithTheCurrentFloorLast)
{
    SetPlanColors();
    Layer* first = doc->itsLayers;
    Layer* second = first->next;
    Layer* third = second->next;
    doc->itsCurLayer = second;
    doc->itsTopoLayer = third;
    OnLayer(kClosedPolygonObj, {At(0, 0), At(10, 0)}, false, first)->planBits = 2;
    OnLayer(kClosedPolygonObj, {At(0, 20), At(10, 20)}, false, second)->planBits = 2;
    OnLayer(kClosedPolygonObj, {At(0, 30), At(10, 30)}, false, second)->planBits = 16;
    OnLayer(kClosedPolygonObj, {At(0, 40), At(10, 40)}, false, third)->planBits = 2;
    OnLayer(kClosedPolygonObj, {At(0, 50), At(10, 50)}, false, third)->planBits = 64;  // not shown
    settings->visiblePlans = 2 | 16;
    const RGBColor planDrawing = settings->clearViewColor;

    DrawAllLayers(doc->itsLayers, nullptr, kDrawAll, nullptr);

    const std::vector<PaintRecord> lines = DrawnLineRecords();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, PlanLine(0, 0, 10, 0));
    EXPECT_EQ(lines[0].pen.color(), PlanColorFromRGB(settings->inactiveFloorColor));
    // The terrain layer shows in the terrain contour colour.
    EXPECT_EQ(lines[1].line, PlanLine(0, 40, 10, 40));
    EXPECT_EQ(lines[1].pen.color(), PlanColorFromRGB(settings->topographyLinesColor));
    EXPECT_EQ(lines[2].line, PlanLine(0, 20, 10, 20));
    EXPECT_EQ(lines[2].pen.color(), PlanColorFromRGB(settings->floorPlanColor));
    EXPECT_EQ(lines[3].pen.color(), PlanColorFromRGB(settings->roofingPlanColor));
    EXPECT_EQ(settings->clearViewColor, planDrawing);
    EXPECT_EQ(planShell.CountCalls("DrawVirtualRuler"), 1);

    // A hidden layer draws nothing, not even children; the plan view's own
    // layer is left to the view.
    device.Clear();
    first->visible = 0;
    Objex* parent = doc->itsCurLayer->firstObject;
    AppendChildToObject(Make(kClosedPolygonObj, {At(0, 90), At(10, 90)}, false, 1), parent);
    HostDrawLayer(first, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(DrawnLines().empty());
    doc->itsCur2DLayer = third;
    DrawAllLayers(doc->itsLayers, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(DrawnLines().size(), 3u);  // second floor with the child
}

// The update rectangle leaves out what the painter would draw nothing of:
// the strokes drawn with it are those drawn without it, in order, less only
// strokes wholly outside it. Walls are told by their kept box, which a stale
// box must not mislead; curves, dashes and zoomed, shifted views included.
TEST_F(PlanDrawingTest, AnUpdateRectangleLeavesOutOnlyWhatLiesOutsideIt)
{
    SetPlanColors();
    settings->visiblePlans = 2 | 256;
    const auto wall = [&](float x, float z, float dx, float dz) { return BuiltWall(x, z, dx, dz); };
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j)
            wall(-200.0f + 70.0f * i, -100.0f + 60.0f * j, i % 2 ? 50.0f : 6.0f, i % 2 ? 6.0f : 50.0f);
    // A wall moved after its box was measured: the box would say "off".
    Objex* stale = wall(2000, 2000, 40, 6);
    for (Poinz* p = static_cast<Objex*>(stale->typeData)->firstPoint; p; p = p->next)
        p->position.x -= 1900.0f, p->position.z -= 1900.0f;
    // A curve bulging into the rectangle from points outside it, and dashes.
    Objex* curve = OnLayer(kOpenPolygonObj, {{{-300, 0, 150}, {}, {0, 0, 0}}, {{-300, 0, 250}, {0, 0, 0}, {}}});
    curve->firstPoint->outTangent = {2400, 0, 0};
    curve->firstPoint->next->inTangent = {-2400, 0, 0};
    curve->planBits = 2;
    RecomputeObjectBounds(curve);
    OnLayer(kPropertyLineObj, {At(-400, -300), At(900, -300), At(900, 600)})->planBits = 2;
    Objex* plain = OnLayer(kClosedPolygonObj, {At(500, 400), At(560, 400), At(560, 460)}, true);
    plain->planBits = 256;
    RecomputeObjectBounds(plain);
    // Last, a wall far off and a hidden outline, which sets no colour: the wall,
    // passed over whole, still leaves its colour.
    wall(3000, 3000, 40, 6);
    Objex* hidden = OnLayer(kClosedPolygonObj, {At(500, 100), At(560, 100), At(560, 160)}, true);
    hidden->planBits = 2;
    hidden->visible = 0;

    for (const float zoom : {1.0f, 4.0f}) {
        settings->zoom = zoom;
        gGlobalXOffset = zoom == 1.0f ? 0.0f : 30.0f;
        device.Clear();
        DrawAllLayers(doc->itsLayers, nullptr, kDrawAll, nullptr);
        const std::vector<PaintRecord> everything = DrawnLineRecords();
        const QColor leftByEverything = PlanStrokeColor();
        SetPlanStrokeColor(Qt::green);
        const RECT dirty{100, 80, 420, 300};
        device.Clear();
        DrawAllLayers(doc->itsLayers, &dirty, kDrawAll, nullptr);
        const std::vector<PaintRecord> limited = DrawnLineRecords();
        EXPECT_EQ(PlanStrokeColor(), leftByEverything) << "zoom " << zoom;

        const QRectF reach = QRectF(100, 80, 320, 220).adjusted(-2, -2, 2, 2);
        size_t next = 0;
        size_t touching = 0;
        for (const PaintRecord& drawn : everything) {
            const bool inside = QRectF(drawn.line.p1(), drawn.line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5)
                                    .intersects(reach);
            const bool kept = next < limited.size() && limited[next].line == drawn.line &&
                              limited[next].pen == drawn.pen;
            if (inside)
                ++touching;
            EXPECT_TRUE(kept || !inside) << "zoom " << zoom << ": lost a stroke inside";
            next += kept ? 1 : 0;
        }
        EXPECT_EQ(next, limited.size()) << "zoom " << zoom << ": a stroke out of order or made up";
        EXPECT_GT(touching, 5u);
        EXPECT_LT(limited.size(), everything.size() / 2) << "zoom " << zoom;
    }
    gGlobalXOffset = 0.0f;
}

// A large plan redrawn in part visits only the walls near the update
// rectangle, from an index of their boxes that every change of the model
// renews: a wall moved onto the page, one moved off it, one given a child, one
// added and one deleted are drawn where they are now, as a walk of every wall
// draws them. Between edits the index is kept.
TEST_F(PlanDrawingTest, APartialRedrawDrawsWallsWhereTheyAreAfterEveryChange)
{
    SetPlanColors();
    settings->visiblePlans = 2;
    const auto wall = [&](float x, float z, float dx, float dz) { return BuiltWall(x, z, dx, dz); };
    std::vector<Objex*> walls;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 30; ++j)
            walls.push_back(wall(20.0f * i, 20.0f * j, i % 2 ? 14.0f : 3.0f, i % 2 ? 3.0f : 14.0f));
    const RECT dirty{100, 80, 260, 200};
    const QRectF reach = QRectF(100, 80, 160, 120).adjusted(-2, -2, 2, 2);
    // The strokes of a whole redraw that reach the rectangle, and the partial
    // redraw's: the same, in the same order, with the same pens.
    const auto expectSameAsWholeRedraw = [&](const char* after) -> std::vector<PaintRecord> {
        device.Clear();
        DrawAllLayers(doc->itsLayers, nullptr, kDrawAll, nullptr);
        std::vector<PaintRecord> reaching;
        for (const PaintRecord& drawn : DrawnLineRecords()) {
            if (QRectF(drawn.line.p1(), drawn.line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5).intersects(reach))
                reaching.push_back(drawn);
        }
        device.Clear();
        DrawAllLayers(doc->itsLayers, &dirty, kDrawAll, nullptr);
        std::vector<PaintRecord> limited = DrawnLineRecords();
        std::erase_if(limited, [&](const PaintRecord& drawn) {
            return !QRectF(drawn.line.p1(), drawn.line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5)
                        .intersects(reach);
        });
        EXPECT_EQ(limited.size(), reaching.size()) << after;
        for (size_t i = 0; i < std::min(reaching.size(), limited.size()); ++i) {
            EXPECT_EQ(limited[i].line, reaching[i].line) << after << " " << i;
            EXPECT_EQ(limited[i].pen, reaching[i].pen) << after << " " << i;
        }
        return limited;
    };
    const auto draws = [&](const std::vector<PaintRecord>& lines, const QLineF& line) {
        return std::any_of(lines.begin(), lines.end(), [&](const PaintRecord& r) { return r.line == line; });
    };
    // Moves the wall and its figure in place and ends as every transform does.
    const auto move = [&](Objex* w, float dx, float dz) {
        for (Objex* o : {w, static_cast<Objex*>(w->typeData)}) {
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->position.x += dx, p->position.z += dz;
        }
        FinishObjectTransform(w, false);
    };

    expectSameAsWholeRedraw("built");
    const uint64_t builds = LayerBoxIndexBuildCount();
    expectSameAsWholeRedraw("again");
    EXPECT_EQ(LayerBoxIndexBuildCount(), builds) << "kept between edits";

    // Far off (780, 580) onto the page at (160, 120), and one on it off the page.
    Objex* comer = walls.back();
    move(comer, -620.0f, -460.0f);
    Objex* goer = walls[7 * 30 + 6];  // at (140, 120)
    move(goer, 500.0f, 400.0f);
    const std::vector<PaintRecord> moved = expectSameAsWholeRedraw("moved");
    EXPECT_TRUE(draws(moved, PlanLine(160, 120, 174, 120))) << "the wall moved onto the page";
    EXPECT_FALSE(draws(moved, PlanLine(140, 120, 154, 120))) << "the wall moved off it";
    EXPECT_GT(LayerBoxIndexBuildCount(), builds);

    // A wall far off given a child on the page, a wall added on the page, a
    // wall on it deleted.
    AppendChildToObject(Make(kClosedPolygonObj, {At(200, 150), At(210, 150)}, false, 1), walls[35 * 30 + 20]);
    wall(230, 190, 3, 14);
    Objex* deleted = walls[6 * 30 + 5];  // at (120, 100)
    DeleteObj(deleted);
    const std::vector<PaintRecord> edited = expectSameAsWholeRedraw("edited");
    EXPECT_TRUE(draws(edited, PlanLine(200, 150, 210, 150))) << "the child of a wall far off";
    EXPECT_TRUE(draws(edited, PlanLine(230, 190, 233, 190))) << "the wall added";
    EXPECT_FALSE(draws(edited, PlanLine(120, 100, 123, 100))) << "the wall deleted";
}

// A plan wholly on the page, redrawn with the page as the update rectangle
// (the box index finds every wall inside it and tests none of them again),
// strokes what a redraw without one strokes, in order and pen, and leaves the
// same stroke colour; objects of other plans between the walls change it.
TEST_F(PlanDrawingTest, APlanWhollyOnThePageIsDrawnAsWithoutAnUpdateRectangle)
{
    SetPlanColors();
    settings->visiblePlans = 2 | 4;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 30; ++j) {
            BuiltWall(20.0f * i, 20.0f * j, i % 2 ? 14.0f : 3.0f, i % 2 ? 3.0f : 14.0f);
            if ((i * 30 + j) % 97 == 0) {
                Objex* other = OnLayer(kClosedPolygonObj, {At(20.0f * i + 5, 20.0f * j + 5), At(20.0f * i + 9,
                                                                                                 20.0f * j + 9)});
                other->planBits = 4;
            }
        }
    }
    const uint64_t builds = LayerBoxIndexBuildCount();
    device.Clear();
    SetPlanStrokeColor(Qt::magenta);
    DrawAllLayers(doc->itsLayers, nullptr, kDrawAll, nullptr);
    const std::vector<PaintRecord> whole = DrawnLineRecords();
    const QColor leftByWhole = PlanStrokeColor();
    EXPECT_GT(LayerBoxIndexBuildCount(), builds) << "the plan has an index";

    // The whole plan on the page, and a page that cuts through it.
    for (const RECT& page : {RECT{0, 0, 1920, 1080}, RECT{-5, -5, 900, 700}, RECT{90, 70, 410, 330}}) {
        const QRectF reach = QRectF(page.left, page.top, page.right - page.left, page.bottom - page.top)
                                 .adjusted(-2, -2, 2, 2);
        std::vector<PaintRecord> reaching = whole;
        const auto outside = [&](const PaintRecord& drawn) {
            return !QRectF(drawn.line.p1(), drawn.line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5)
                        .intersects(reach);
        };
        std::erase_if(reaching, outside);
        device.Clear();
        SetPlanStrokeColor(Qt::magenta);
        DrawAllLayers(doc->itsLayers, &page, kDrawAll, nullptr);
        std::vector<PaintRecord> paged = DrawnLineRecords();
        std::erase_if(paged, outside);
        EXPECT_GT(paged.size(), 100u) << page.right;
        ASSERT_EQ(paged.size(), reaching.size()) << page.right;
        for (size_t i = 0; i < reaching.size(); ++i) {
            EXPECT_EQ(paged[i].line, reaching[i].line) << page.right << " " << i;
            EXPECT_EQ(paged[i].pen, reaching[i].pen) << page.right << " " << i;
        }
        EXPECT_EQ(PlanStrokeColor(), leftByWhole) << page.right;
    }
}

// A plan large enough for the index to group its cells in blocks, redrawn
// with update rectangles that a block holds, that cut through blocks and that
// cover most of the plan: each time, and again from the kept strokes, the
// strokes that reach the rectangle are those of a redraw without one.
TEST_F(PlanDrawingTest, UpdateRectanglesAcrossTheIndexBlocksDrawWhatAWholeRedrawDraws)
{
    SetPlanColors();
    settings->visiblePlans = 2;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 60; ++j)
            BuiltWall(10.0f * i, 10.0f * j, i % 2 ? 7.0f : 2.0f, i % 2 ? 2.0f : 7.0f);
    device.Clear();
    DrawAllLayers(doc->itsLayers, nullptr, kDrawAll, nullptr);
    const std::vector<PaintRecord> whole = DrawnLineRecords();
    for (const RECT& page : {RECT{3, 4, 40, 30}, RECT{150, 0, 420, 600}, RECT{0, 250, 1000, 330},
                             RECT{-20, -20, 960, 570}}) {
        const QRectF reach = QRectF(page.left, page.top, page.right - page.left, page.bottom - page.top)
                                 .adjusted(-2, -2, 2, 2);
        const auto outside = [&](const PaintRecord& drawn) {
            return !QRectF(drawn.line.p1(), drawn.line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5)
                        .intersects(reach);
        };
        std::vector<PaintRecord> reaching = whole;
        std::erase_if(reaching, outside);
        for (int redraw = 0; redraw < 2; ++redraw) {
            device.Clear();
            DrawAllLayers(doc->itsLayers, &page, kDrawAll, nullptr);
            std::vector<PaintRecord> paged = DrawnLineRecords();
            std::erase_if(paged, outside);
            EXPECT_GT(paged.size(), 10u) << page.left << " " << page.top;
            ASSERT_EQ(paged.size(), reaching.size()) << page.left << " " << page.top << " redraw " << redraw;
            for (size_t i = 0; i < reaching.size(); ++i) {
                EXPECT_EQ(paged[i].line, reaching[i].line) << page.left << " " << i;
                EXPECT_EQ(paged[i].pen, reaching[i].pen) << page.left << " " << i;
            }
        }
    }
}

// Plain walls draw from what the redraw keeps of their figures, made again
// after every change of the model (at the second redraw of a state): with the
// page as the update rectangle a redraw strokes what a walk of every wall's
// records strokes (a redraw without one), in order and pen, and leaves the
// same stroke colour, after a figure's point is moved in place, walls are put
// on another plan, the plan colours change, walls are added and deleted and a
// figure gains a curve; on the current floor, another floor and the terrain
// layer, in the preview colour, and with the last wall's figure hidden.
TEST_F(PlanDrawingTest, KeptWallStrokesFollowEveryChangeOfTheWalls)
{
    SetPlanColors();
    settings->visiblePlans = 2 | 4;
    std::vector<Objex*> walls;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 20; ++j)
            walls.push_back(BuiltWall(20.0f * i, 20.0f * j, i % 2 ? 14.0f : 3.0f, i % 2 ? 3.0f : 14.0f));
    const RECT page{0, 0, 1920, 1080};
    int32_t flags = kDrawAll;
    const auto expectAsFromRecords = [&](const std::string& after) {
        device.Clear();
        SetPlanStrokeColor(Qt::magenta);
        DrawAllLayers(doc->itsLayers, nullptr, flags, nullptr);
        const std::vector<PaintRecord> records = DrawnLineRecords();
        const QColor leftByRecords = PlanStrokeColor();
        // The first redraw of a new state walks the walls, the next one
        // draws from what it kept.
        std::vector<PaintRecord> kept;
        for (const char* redraw : {"first", "second"}) {
            device.Clear();
            SetPlanStrokeColor(Qt::magenta);
            DrawAllLayers(doc->itsLayers, &page, flags, nullptr);
            kept = DrawnLineRecords();
            EXPECT_EQ(PlanStrokeColor(), leftByRecords) << after << ", " << redraw;
            EXPECT_GT(kept.size(), 0u) << after;
            EXPECT_EQ(kept.size(), records.size()) << after << ", " << redraw;
            for (size_t i = 0; i < std::min(kept.size(), records.size()); ++i) {
                EXPECT_EQ(kept[i].line, records[i].line) << after << ", " << redraw << " " << i;
                EXPECT_EQ(kept[i].pen, records[i].pen) << after << ", " << redraw << " " << i;
            }
        }
        return kept;
    };
    const auto penOf = [](const std::vector<PaintRecord>& lines, const QLineF& line) -> std::optional<QPen> {
        for (const PaintRecord& r : lines) {
            if (r.line == line)
                return r.pen;
        }
        return std::nullopt;
    };

    expectAsFromRecords("built");
    const uint64_t builds = LayerBoxIndexBuildCount();
    expectAsFromRecords("again");
    EXPECT_EQ(LayerBoxIndexBuildCount(), builds) << "kept between edits";

    // A point of a figure moved in place, ended as every transform ends.
    Objex* moved = walls[2 * 20 + 5];  // (40, 100) to (43, 114)
    static_cast<Objex*>(moved->typeData)->firstPoint->next->position.x += 5.0f;
    FinishObjectTransform(moved, false);
    const std::vector<PaintRecord> afterMove = expectAsFromRecords("a point moved");
    EXPECT_TRUE(penOf(afterMove, PlanLine(40, 100, 48, 100))) << "drawn where the point is now";
    EXPECT_FALSE(penOf(afterMove, PlanLine(40, 100, 43, 100)));

    // A wall put on the landscape plan takes its colour; with only the
    // roofing and landscape plans shown, a wall put on the roofing plan shows.
    TopLevelObject(walls[4 * 20 + 2], kFirstMoveToPlanCommand + 7, 0);  // (80, 40) to (83, 54)
    const std::vector<PaintRecord> afterPlan = expectAsFromRecords("another plan");
    const std::optional<QPen> landscape = penOf(afterPlan, PlanLine(80, 40, 83, 40));
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->color(), PlanColorFromRGB(settings->landscapePlanColor));
    settings->visiblePlans = 16 | 128;
    expectAsFromRecords("roofing and landscape shown");
    TopLevelObject(walls[6 * 20 + 3], kFirstMoveToPlanCommand + 4, 0);  // (120, 60) to (123, 74)
    const std::vector<PaintRecord> roofing = expectAsFromRecords("a wall on the roofing plan");
    EXPECT_EQ(roofing.size(), 8u);
    EXPECT_TRUE(penOf(roofing, PlanLine(120, 60, 123, 60))) << "the wall put on a shown plan";
    settings->visiblePlans = 2 | 4;

    // The plan colours are the document's, not the walls': no model change.
    settings->floorPlanColor = {30000, 20000, 10000};
    const std::vector<PaintRecord> recoloured = expectAsFromRecords("plan colours");
    EXPECT_EQ(penOf(recoloured, PlanLine(0, 0, 3, 0))->color(), PlanColorFromRGB(settings->floorPlanColor));

    // Walls added and deleted, a figure given a curve.
    Objex* added = BuiltWall(700, 50, 14, 3);
    DeleteObj(walls[10 * 20 + 10]);
    Objex* curved = walls[12 * 20 + 4];
    Poinz* bend = static_cast<Objex*>(curved->typeData)->firstPoint;
    bend->outTangent = {0, 0, 30};
    bend->next->inTangent = {0, 0, -30};
    FinishObjectTransform(curved, false);
    const std::vector<PaintRecord> edited = expectAsFromRecords("added, deleted, curved");
    EXPECT_TRUE(penOf(edited, PlanLine(700, 50, 714, 50))) << "the wall added";
    EXPECT_FALSE(penOf(edited, PlanLine(200, 200, 203, 200))) << "the wall deleted";

    // The preview colour, and the walls as another floor and as the terrain.
    flags = kDrawAll | kDrawPreviewColor;
    expectAsFromRecords("preview colour");
    flags = kDrawAll;
    Layer* floor = doc->itsCurLayer;
    Layer* terrain = doc->itsTopoLayer;
    ASSERT_TRUE(floor->next);
    doc->itsCurLayer = floor->next;
    expectAsFromRecords("another floor");
    doc->itsTopoLayer = floor;
    expectAsFromRecords("terrain");
    doc->itsCurLayer = floor;
    doc->itsTopoLayer = terrain;

    // The last wall shows while its figure is hidden: it strokes nothing and
    // still leaves the colour of its plan.
    static_cast<Objex*>(added->typeData)->visible = 0;
    TopLevelObject(added, kFirstMoveToPlanCommand + 7, 0);
    const std::vector<PaintRecord> hidden = expectAsFromRecords("the last figure hidden");
    EXPECT_FALSE(penOf(hidden, PlanLine(700, 50, 714, 50)));
    EXPECT_EQ(PlanStrokeColor(), PlanColorFromRGB(settings->landscapePlanColor));
}

// The page painted from the kept strokes of plain walls is, pixel for pixel,
// the page a walk of the walls' records paints: walls on the page, across its
// edges and off it, at halves, at zoom 1 and zoomed and shifted, through a painter that
// draws as it is given and through one that moves and scales what it draws.
TEST_F(PlanDrawingTest, KeptWallStrokesPaintThePixelsOfTheWalls)
{
    SetPlanColors();
    settings->visiblePlans = 2;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
            BuiltWall(-30.5f + 11.25f * i, -20.5f + 13.5f * j, i % 2 ? 8.0f : 2.0f, i % 2 ? 2.0f : 9.0f);
    const RECT page{0, 0, 320, 240};
    const auto paint = [&](const RECT* dirty, bool moved, int redraws) {
        QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (moved) {
            // What lies outside the update rectangle stays outside the image.
            painter.translate(-20, -10);
            painter.scale(1.5, 1.5);
        }
        const ScopedPlanPainter use(&painter);
        for (int redraw = 0; redraw < redraws; ++redraw)
            DrawAllLayers(doc->itsLayers, dirty, kDrawAll, nullptr);
        return image;
    };
    for (const float zoom : {1.0f, 3.0f}) {
        settings->zoom = zoom;
        gGlobalXOffset = zoom == 1.0f ? 0.0f : 35.25f;
        for (const bool moved : {false, true}) {
            const QImage fromRecords = paint(nullptr, moved, 1);
            // The first redraw of the state walks the walls, the next ones draw from what it kept.
            const QImage fromKept = paint(&page, moved, 3);
            EXPECT_TRUE(fromKept == fromRecords) << "zoom " << zoom << (moved ? ", moved" : "");
            EXPECT_NE(fromRecords, paint(nullptr, !moved, 1)) << "the painters differ";
        }
    }
    gGlobalXOffset = 0.0f;
}

// The stroke colour made from a document colour is kept while it is the one
// in force: a colour set in between is never mistaken for it.
TEST_F(PlanDrawingTest, AStrokeColourFromADocumentColourIsMadeAgainAfterAnother)
{
    const RGBColor green{0, 65535, 0};
    SetPlanStrokeColorRGB(green);
    EXPECT_EQ(PlanStrokeColor(), PlanColorFromRGB(green));
    SetPlanStrokeColor(Qt::red);
    SetPlanStrokeColorRGB(green);
    EXPECT_EQ(PlanStrokeColor(), PlanColorFromRGB(green));
    SetPlanStrokeColorRGB(RGBColor{0, 0, 65535});
    EXPECT_EQ(PlanStrokeColor(), QColor::fromRgbF(0, 0, 1));
}

TEST_F(PlanDrawingTest, EveryLayerGoesThroughTheReplaceableLayerDrawing)
{
    static std::vector<Layer*> drawn;
    drawn.clear();
    ScopedReplacement<int(Layer*, const RECT*, int32_t, const TransformPreview*)> replaced(
        DrawLayer, [](Layer* layer, const RECT*, int32_t, const TransformPreview*) {
            drawn.push_back(layer);
            return 0;
        });
    Layer* first = doc->itsLayers;
    doc->itsCurLayer = first->next;
    DrawAllLayers(first, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(drawn, (std::vector<Layer*>{first, first->next->next, first->next}));
}

TEST_F(PlanDrawingTest, ChildrenAreConsideredWhereTheirParentIsNotDrawn)
{
    // A deck, whose children never make it count as selected.
    Objex* group = OnLayer(kDeckObj, {At(0, 0), At(100, 0)});
    Objex* selected = Make(kClosedPolygonObj, {At(0, 10, 1), At(10, 10, 1)}, false, 1);
    Objex* other = Make(kClosedPolygonObj, {At(0, 20), At(10, 20)}, false, 1);
    AppendChildToObject(selected, group);
    AppendChildToObject(other, group);
    group->planBits = 2;
    settings->visiblePlans = 2;

    // Only selected objects: the unselected deck is skipped, its selected child is not.
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawSelectedOnly, nullptr);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{PlanLine(0, 10, 10, 10)}));

    // An object that is not shown itself still shows its children.
    device.Clear();
    group->visible = 0;
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{PlanLine(0, 10, 10, 10), PlanLine(0, 20, 10, 20)}));
    device.Clear();
    group->visible = 1;
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(DrawnLines().size(), 3u);

    // A top-level object off the visible plans is skipped with its children.
    device.Clear();
    settings->visiblePlans = 4;
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(PlanDrawingTest, GroupsAndPlantsAreDrawnOnlyWhereTheViewNeedsThem)
{
    settings->zoom = 2.0f;
    settings->visiblePlans = 2;
    Objex* group = OnLayer(kGroupObj, {At(0, 0), At(30, 0)});
    group->bounds3D = {0, 10, 20, 0, 10, 60};  // zero wide
    Objex* plant = OnLayer(kPlantObj, {});
    plant->bounds3D = {0, 5, 5, 0, 5, 5};
    group->planBits = plant->planBits = 2;

    planShell.needsToDraw = false;
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_TRUE(DrawnLines().empty());
    ASSERT_EQ(planShell.askedRects.size(), 2u);
    EXPECT_EQ(planShell.askedRects[0], QRectF(20, 40, 1, 80));  // at least one unit wide
    EXPECT_EQ(planShell.askedRects[1], QRectF(10, 10, 0, 0));   // a plant may be empty

    planShell.needsToDraw = true;
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(DrawnLines().size(), 1u);

    // Printing draws them all without asking.
    device.Clear();
    planShell.askedRects.clear();
    planShell.needsToDraw = false;
    gPrinting = 1;
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(DrawnLines().size(), 1u);
    EXPECT_TRUE(planShell.askedRects.empty());
}

TEST_F(PlanDrawingTest, BulkSegmentsAreStrokedInOneCallPerObject)
{
    ASSERT_TRUE(AllocateAcclLineBuffer());
    settings->visiblePlans = 2;
    Objex* group = OnLayer(kGroupObj, {});
    group->planBits = 2;
    for (int i = 0; i < 3; ++i) {
        Objex* piece = Make(kImportedSolidObj, {At(0, 10.0f * i), At(40, 10.0f * i), At(40, 10.0f * i + 5)}, true, 1);
        AppendChildToObject(piece, group);
    }
    Objex* edging = OnLayer(kEdgingObj, {At(0, 100), At(50, 100), At(50, 150)});
    edging->planBits = 2;

    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    const std::vector<PaintRecord> lines = DrawnLineRecords();
    ASSERT_EQ(lines.size(), 9u + 2u);
    EXPECT_EQ(device.LineCalls(), 2);
    EXPECT_EQ(lines[0].pen.style(), Qt::SolidLine);
    EXPECT_EQ(lines[0].line, PlanLine(0, 0, 40, 0));
    EXPECT_EQ(lines[8].line, PlanLine(40, 25, 0, 20));
    EXPECT_EQ(lines[9].pen.dashPattern(), (QList<qreal>{3.0, 3.0}));
    EXPECT_EQ(gAcclLinePointCount, 0);
}

TEST_F(PlanDrawingTest, MovePreviewDrawsTheSelectionInRedByItsOwnOutline)
{
    SetPlanColors();
    settings->visiblePlans = 2;
    Objex* wall = OnLayer(kWallObj, {At(0, 0, 1), At(100, 0, 1)});
    wall->planBits = 2;
    Objex* figure = Make(kClosedPolygonObj, {At(0, -5), At(100, -5), At(100, 5)}, true, 1);
    wall->typeData = figure;
    Objex* idle = OnLayer(kClosedPolygonObj, {At(0, 50), At(10, 50)});
    idle->planBits = 2;

    // Ordinary drawing: the wall shows through its figure.
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(DrawnLines().size(), 3u + 1u);

    device.Clear();
    TransformPreview preview;
    preview.dragCurrent = {7, 0, 30};
    HostDrawLayer(doc->itsCurLayer, nullptr, kDrawSelectedOnly | 0x04 | kDrawMove, &preview);
    const std::vector<PaintRecord> lines = DrawnLineRecords();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, PlanLine(7, 30, 107, 30));
    EXPECT_EQ(lines[0].pen.color(), QColor(Qt::red));
    EXPECT_EQ(wall->firstPoint->position.z, 0.0f);
}

TEST_F(PlanDrawingTest, TransformPreviewGivesEveryObjectItsOwnElement)
{
    QDVDynamicDrawEngine overlay;
    planShell.overlay = &overlay;
    Objex* a = Loose(kClosedPolygonObj, {At(0, 0), At(10, 0), At(10, 10)}, true);
    Objex* b = Loose(kOpenPolygonObj, {At(0, 20), At(10, 20)});
    gTransformationDrawing = 1;
    DrawObject(a, nullptr, kDrawAll, nullptr);
    DrawObject(b, nullptr, kDrawAll, nullptr);
    gTransformationDrawing = 0;
    const auto& elements = overlay.dynamicTransformArray();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(Segments(elements[0]->path().path).size(), 3u);
    EXPECT_EQ(Segments(elements[1]->path().path), (std::vector<QLineF>{PlanLine(0, 20, 10, 20)}));
    EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(PlanDrawingTest, TheFilletedObjectIsDrawnAsItsStandIn)
{
    Objex* object = Loose(kOpenPolygonObj, {At(0, 0), At(10, 0)});
    Objex* standIn = Loose(kOpenPolygonObj, {At(0, 5), At(10, 5)});
    gFilletObjectID = object->objectID;
    gTempFilletObject = standIn;
    EXPECT_EQ(Draw(object), (std::vector<QLineF>{PlanLine(0, 5, 10, 5)}));
    gTempFilletObject = nullptr;
    EXPECT_EQ(Draw(object), (std::vector<QLineF>{PlanLine(0, 0, 10, 0)}));
}

TEST_F(PlanDrawingTest, OpeningsInWallsOfTheCurrentFloorTakeTheirOwnPlanColour)
{
    SetPlanColors();
    Objex* wall = OnLayer(kWallObj, {At(0, 0), At(100, 0)});
    Objex* piece = Make(kClosedPolygonObj, {At(10, 0), At(20, 0)}, false, 1);
    AppendChildToObject(piece, wall);
    piece->planBits = 4;
    settings->clearViewColor = settings->inactiveFloorColor;
    DrawObject(wall, nullptr, kDrawAll, nullptr);
    std::vector<PaintRecord> lines = DrawnLineRecords();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.color(), PlanColorFromRGB(settings->electricalPlanColor));
    EXPECT_EQ(settings->clearViewColor, settings->inactiveFloorColor);

    // On another floor they keep the colour they are given.
    device.Clear();
    Objex* otherWall = OnLayer(kWallObj, {At(0, 50), At(100, 50)}, false, doc->itsCurLayer->next);
    Objex* otherPiece = Make(kClosedPolygonObj, {At(10, 50), At(20, 50)}, false, 1);
    AppendChildToObject(otherPiece, otherWall);
    otherPiece->planBits = 4;
    DrawObject(otherWall, nullptr, kDrawAll, nullptr);
    lines = DrawnLineRecords();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.color(), PlanColorFromRGB(settings->inactiveFloorColor));
}

}  // namespace
