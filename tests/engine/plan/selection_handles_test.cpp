#include "engine/model/edit_state.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/view_rects.h"
#include "engine/model/selection.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_hooks.h"
#include "engine/plan/selection_handles.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace {

class SelectionHandlesTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        // One world inch is one view unit.
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        gCurTool = 1;
    }

    static PointSpec At(float x, float z, bool selected = false)
    {
        return PointSpec{{x, 0, z}, {}, {}, 0, static_cast<uint8_t>(selected)};
    }

    // A view from above at an angle: no longer the plan view, and no edge
    // of a box collapses.
    static void UseAngledView()
    {
        gXViewAngle = 30.0f;
        gYViewAngle = 40.0f;
        gCosXAngle = std::cos(30.0f * gPiDiv180);
        gSinXAngle = std::sin(30.0f * gPiDiv180);
        gCosYAngle = std::cos(40.0f * gPiDiv180);
        gSinYAngle = std::sin(40.0f * gPiDiv180);
    }

    // The centres of the handle squares recorded, in order.
    std::vector<QPointF> Handles() const
    {
        std::vector<QPointF> centres;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == PaintRecord::Kind::kRect && r.rect.size() == QSizeF(7, 7))
                centres.push_back(r.rect.topLeft() + QPointF(3, 3));
        }
        return centres;
    }

    // The recorded strokes of a wire box: 2 wide in the indicator colour.
    std::vector<QPainterPath> Boxes() const
    {
        std::vector<QPainterPath> boxes;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == PaintRecord::Kind::kPath && r.pen.widthF() == 2.0 && r.pen.color() == IndicatorColor())
                boxes.push_back(r.path);
        }
        return boxes;
    }

    static Float3DRect Box(float top, float bottom, float left, float right, float back, float front)
    {
        Float3DRect box;
        box.floatTop = top;
        box.floatBottom = bottom;
        box.floatLeft = left;
        box.floatRight = right;
        box.floatBack = back;
        box.floatFront = front;
        return box;
    }

    void DrawHandles()
    {
        device.Clear();
        DrawAllLayerHandles(doc->itsLayers, &dirty_);
        FlushPlanLines();
    }

    const RECT dirty_{0, 0, 900, 1200};
};

TEST_F(SelectionHandlesTest, AHandleIsASevenPixelSquareFramedInBlack)
{
    const QImage image = Picture(QSize(60, 60), [] { PlotHandle(nullptr, 20.4f, 0, 29.6f); });
    EXPECT_EQ(InkBounds(image), QRect(17, 27, 7, 7));
    for (int y = 27; y < 34; ++y) {
        for (int x = 17; x < 24; ++x) {
            const bool frame = x == 17 || x == 23 || y == 27 || y == 33;
            EXPECT_EQ(image.pixelColor(x, y), frame ? QColor(Qt::black) : IndicatorColor()) << x << " " << y;
        }
    }

    // Points projected beyond the 16-bit range are held at its edge.
    device.Clear();
    PlotHandle(nullptr, 1.0e6f, 0, -1.0e6f);
    EXPECT_EQ(Handles(), (std::vector<QPointF>{{32767, -32768}}));
}

TEST_F(SelectionHandlesTest, PointEditedObjectsShowHandlesOnTheirSelectedPointsOnly)
{
    Objex* wall = OnLayer(kWallObj, {At(0, 0), At(100, 0, true), At(100, 80, true), At(0, 80)});
    Objex* line = OnLayer(kLineObj, {At(10, 10, true), At(20, 10)});
    Objex* child = Make(kFloorObj, {At(5, 5, true)}, false, 1);
    AppendChildToObject(child, line);
    DrawHandles();
    EXPECT_EQ(Handles(), (std::vector<QPointF>{{100, 0}, {100, 80}, {10, 10}, {5, 5}}));
    EXPECT_TRUE(Boxes().empty());

    // A hidden layer, or no dirty rectangle, shows none.
    doc->itsCurLayer->visible = 0;
    DrawHandles();
    EXPECT_TRUE(Handles().empty());
    doc->itsCurLayer->visible = 1;
    DrawAllLayerHandles(doc->itsLayers, nullptr);
    DrawObjectHandles(wall, nullptr);
    EXPECT_TRUE(device.records().empty());
}

TEST_F(SelectionHandlesTest, ObjectsSelectedAsAWholeShowTheirFrame)
{
    struct Case {
        const char* what;
        int16_t type;
        int32_t subtype;
        Float3DRect bounds;
        bool elevation;
        size_t handles;
        size_t boxes;
    };
    const Case cases[] = {
        {"plan view: the top face", kClosedPolygonObj, 0, Box(-90, 0, 10, 50, 20, 60), false, 4, 1},
        {"elevation: all eight corners", kClosedPolygonObj, 0, Box(-90, 0, 10, 50, 20, 60), true, 8, 1},
        {"flat detail shape", kDetailShapeObj, 1, Box(0, 0, 10, 50, 20, 60), false, 4, 0},
        {"solid detail shape", kDetailShapeObj, 1, Box(-90, 0, 10, 50, 20, 60), true, 0, 0},
        {"standard text, flat", kStandardTextObj, 0, Box(0, 0, 10, 50, 20, 60), false, 4, 0},
        {"no width", kClosedPolygonObj, 0, Box(-90, 0, 10, 10.3f, 20, 60), true, 4, 1},
        {"no depth", kClosedPolygonObj, 0, Box(-90, 0, 10, 50, 20, 20), true, 4, 1},
    };
    for (const Case& c : cases) {
        UseTopView();
        if (c.elevation)
            UseAngledView();
        Objex* object = Loose(c.type, {At(10, 20, true)});
        object->subtype = c.subtype;
        object->bounds3D = c.bounds;
        device.Clear();
        DrawObjectHandles(object, &dirty_);
        EXPECT_EQ(Handles().size(), c.handles) << c.what;
        EXPECT_EQ(Boxes().size(), c.boxes) << c.what;
    }

    // Unselected objects show nothing.
    UseTopView();
    Objex* idle = Loose(kClosedPolygonObj, {At(10, 20)});
    idle->bounds3D = Box(-90, 0, 10, 50, 20, 60);
    device.Clear();
    DrawObjectHandles(idle, &dirty_);
    EXPECT_TRUE(device.records().empty());
}

TEST_F(SelectionHandlesTest, TheWireBoxFollowsTheViewAndTheTransformPreview)
{
    // In the plan view the box is the top face, closed.
    const Float3DRect box = Box(-90, 0, 10, 50, 20, 60);
    device.Clear();
    DrawCube(nullptr, &box);
    ASSERT_EQ(Boxes().size(), 1u);
    QPolygonF top = Boxes()[0].toFillPolygon();
    for (QPointF& p : top)
        p = p.toPoint();
    EXPECT_EQ(top, QPolygonF({{10, 20}, {50, 20}, {50, 60}, {10, 60}, {10, 20}}));

    struct Case {
        Float3DRect bounds;
        size_t edges;  // separate segments; a flat box is one closed outline
    };
    UseAngledView();
    for (const Case& c : {Case{box, 12}, Case{Box(-90, 0, 10, 10, 20, 60), 4}, Case{Box(-90, 0, 10, 50, 20, 20), 4},
                          Case{Box(-90, -90, 10, 50, 20, 60), 1}}) {
        device.Clear();
        DrawCube(nullptr, &c.bounds);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Segments(Boxes()[0]).size(), c.edges);
        EXPECT_EQ(Boxes()[0].elementCount(), static_cast<int>(c.edges == 1 ? 5 : 2 * c.edges));
    }

    // During a transform preview the box is one more element of the overlay,
    // drawn only when the overlay is.
    planShell.overlay = engine;
    device.Clear();
    gTransformationDrawing = 1;
    DrawCube(nullptr, &box);
    gTransformationDrawing = 0;
    EXPECT_TRUE(device.records().empty());
    ASSERT_EQ(engine->dynamicTransformArray().size(), 1u);
    const QDVDynamicTransformElement& element = *engine->activeTransformElement();
    EXPECT_EQ(element.path().lineWidth, 2.0f);
    EXPECT_TRUE(element.drawUsingIndicatorColor());
    EXPECT_EQ(Segments(element.path().path).size(), 12u);
    EXPECT_TRUE(engine->areAllPathsEmpty());

    // Without a plan view there is nowhere to put it.
    planShell.overlay = nullptr;
    gTransformationDrawing = 1;
    DrawCube(nullptr, &box);
    DrawCube(nullptr, nullptr);
    gTransformationDrawing = 0;
    EXPECT_EQ(engine->dynamicTransformArray().size(), 1u);
}

TEST_F(SelectionHandlesTest, KeyEntryHandlesAlternateRedAndGreen)
{
    gCurTool = kKeyEntryTool;
    Objex* line = OnLayer(kLineObj, {At(10, 10, true), At(60, 10, true)});
    DrawHandles();
    std::vector<PaintRecord> circles;
    for (const PaintRecord& r : device.records()) {
        if (r.kind == PaintRecord::Kind::kEllipse)
            circles.push_back(r);
    }
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].brush.color(), QColor(Qt::red));
    EXPECT_EQ(circles[1].brush.color(), QColor(Qt::green));
    EXPECT_EQ(circles[0].pen.color(), QColor(Qt::black));
    EXPECT_EQ(circles[0].rect.center(), QPointF(10, 10));
    EXPECT_EQ(line->firstPoint->pointSpareShort, 1);
    EXPECT_EQ(line->firstPoint->next->pointSpareShort, -1);
    EXPECT_EQ(gKeyEntrySelectionFlag, 1);
    EXPECT_TRUE(Handles().empty());

    // A tool's own rule decides per point; the host's is back afterwards.
    {
        ScopedReplacement<void(Poinz*)> none(DrawPointKeyEntryHandle, [](Poinz*) {});
        DrawHandles();
        EXPECT_TRUE(device.records().empty());
    }
    DrawKeyEntryPointHandle(nullptr, 1);
}

TEST_F(SelectionHandlesTest, SelectionLinesOutlineTheObjectAndPointSlopeArrows)
{
    SetPlanStrokeColor(Qt::blue);
    struct Case {
        bool closed;
        QPointF tip;
    };
    for (const Case& c : {Case{true, {0, 0}}, Case{false, {100, 100}}}) {
        Objex* arrow = Loose(kRoofArrowObj, {At(0, 0), At(100, 0), At(100, 100)}, c.closed);
        device.Clear();
        DrawSelectionLine(arrow);
        const std::vector<PaintRecord> lines = DrawnLineRecords();
        ASSERT_EQ(lines.size(), c.closed ? 5u : 4u);
        EXPECT_EQ(lines[0].pen.color(), QColor(Qt::blue));
        for (size_t i = lines.size() - 2; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].line.p2(), c.tip);
            EXPECT_NEAR(lines[i].line.length(), 30.0, 1.0);
        }
        // The barbs lie either side of the last line, a quarter turn apart.
        const QLineF& last = lines[lines.size() - 3].line;
        const QLineF a(c.tip, lines[lines.size() - 2].line.p1());
        const QLineF b(c.tip, lines[lines.size() - 1].line.p1());
        EXPECT_NEAR(a.angleTo(b), 270.0, 2.0);
        EXPECT_NEAR(std::abs(QLineF(last.p2(), last.p1()).angleTo(a) - 45.0), 0.0, 2.0);
    }
    Objex* lone = Loose(kRoofArrowObj, {At(0, 0)});
    device.Clear();
    DrawSelectionLine(lone);
    DrawSelectionLine(nullptr);
    EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(SelectionHandlesTest, TheSelectionCodeDrawsOutlinesThroughThePlan)
{
    InstallPlanViewHooks();
    Objex* door = Loose(kDoorObj, {At(0, 0), At(50, 0)});
    device.Clear();
    SelectObj(door, kSelect, 1);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{PlanLine(0, 0, 50, 0)}));
    EXPECT_EQ(planShell.CountCalls("DrawSelectionLine"), 0);

    // Handles of a selected door, edited point by point, come with its outline.
    device.Clear();
    DrawObjectHandles(door, &dirty_);
    EXPECT_EQ(Handles().size(), 2u);
    EXPECT_EQ(DrawnLines().size(), 1u);
}

TEST_F(SelectionHandlesTest, WallSelectionFillsABandPerSelectedSegment)
{
    Objex* wall = Loose(kWallObj, {At(0, 0, true), At(100, 0, true), At(100, 60, true), At(0, 60, true)});
    wall->penWidth = 10.0f;
    auto bands = [this, wall] {
        device.Clear();
        DrawWallSelection(wall);
        std::vector<QRectF> found;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == PaintRecord::Kind::kPath && r.brush.color() == QColor(Qt::red))
                found.push_back(r.path.boundingRect());
        }
        return found;
    };
    // Rounded as the platform takes them: plus 0.5, truncated toward zero.
    EXPECT_EQ(bands(), (std::vector<QRectF>{QRectF(0, -4, 100, 9), QRectF(95, 0, 10, 60), QRectF(0, 55, 100, 10)}));
    wall->closed = 1;
    EXPECT_EQ(bands().size(), 4u);
    wall->firstPoint->next->selected = 0;
    EXPECT_EQ(bands().size(), 2u);
    Objex* floor = Loose(kFloorObj, {At(0, 0, true), At(100, 0, true)});
    EXPECT_TRUE(bands().size() == 2u);
    device.Clear();
    DrawWallSelection(floor);
    DrawWallSelection(nullptr);
    EXPECT_TRUE(device.records().empty());
}

TEST_F(SelectionHandlesTest, HandlesOfThePlanGiveWayToARubberBand)
{
    planShell.overlay = engine;
    settings->planBackgroundColor = {65535, 65535, 65535};
    settings->clearViewColor = {0, 0, 0};
    settings->visiblePlans = 2;
    settings->showGrid = 0;
    view->setShouldDrawViewPoint(false);
    Objex* line = OnLayer(kLineObj, {At(20, 50), At(180, 50, true)});
    line->planBits = 2;
    const QRectF rect(0, 0, 200, 120);
    auto picture = [&] { return Picture(QSize(200, 120), [&] { view->draw3DWithFlags(&rect, 1); }); };

    const QImage handles = picture();
    EXPECT_EQ(handles.pixelColor(180, 50), IndicatorColor());
    EXPECT_EQ(handles.pixelColor(177, 50), QColor(Qt::black));
    EXPECT_EQ(CountColor(handles, IndicatorColor()), 25);

    // A tracker's band across the line: no handle, and the band on top.
    engine->setDeviceRedGreenBlueAlphaForPath(0, 0, 1, 1, 0);
    engine->setLineWidthForPathLineWidth(0, 3.0f);
    engine->appendLineToActivePathWithStartPoint({100, 10}, {100, 110});
    const QImage band = picture();
    EXPECT_EQ(CountColor(band, IndicatorColor()), 0);
    EXPECT_EQ(band.pixelColor(100, 50), QColor(Qt::blue));
    EXPECT_NE(band.pixelColor(60, 50), QColor(Qt::white));

    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("plan_view_pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(handles.save(QDir(folder).filePath("selection_handles.png"), "PNG"));
    EXPECT_TRUE(band.save(QDir(folder).filePath("rubber_band.png"), "PNG"));
}

}  // namespace
