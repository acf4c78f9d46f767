// The rubber band of a moved wall segment on the plan view's overlay.

#include "engine/construct3d/wall_rubber_band.h"

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "tests/support/engine_fixture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

// The least a plan view has to offer for drawing on the overlay: no trace image, no document view,
// and no rectangle refused as needing no drawing.
class OverlayOnlyView : public PlanView {
public:
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return &overlay; }
    bool needsToDrawRect(const QRectF&) override { return true; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return nullptr; }
    QDVDynamicDrawEngine overlay;
};

// Sets up a document and a current plan view, and keeps the walls that a test makes until
// teardown.
class WallRubberBandTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        // The global now points at a member of this fixture, so TearDown has to clear it before
        // the view is destroyed.
        SetCurrentPlanView(&view);
        // The top view: plan x across, plan z down, no zoom.
        doc->itsDocState->zoom = 1.0f;
        LookStraightDown();
    }

    void TearDown() override
    {
        SetCurrentPlanView(nullptr);
        for (Objex* o : owned_)
            DeleteObj(o);
        EngineTest::TearDown();
    }

    // Points are plan pairs (x, z) at height 0. The wall stays owned by the fixture.
    Objex* Wall(std::initializer_list<std::pair<float, float>> points, bool closed, float thickness)
    {
        Objex* wall = CreateObject(kWallObj, closed, 1, RGBColor{}, RGBColor{}, thickness, 0, 0, FloatRect{},
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
        for (auto [x, z] : points)
            AppendPointToObject(CreatePointAt(x, 0, z, wall), wall);
        owned_.push_back(wall);
        return wall;
    }

    // The index must be below the point count; there is no check for the end of the list.
    static Poinz* PointAt(Objex* wall, int index)
    {
        Poinz* p = wall->firstPoint;
        for (int i = 0; i < index; ++i)
            p = p->next;
        return p;
    }

    // Moves the segment starting at the index by (dx, dz) as the tracker does.
    void Move(Objex* wall, int index, float dx, float dz)
    {
        // Only the click and the two global end points change. The wall keeps its points, so the
        // band shows a move that has not been applied.
        click.hitPoint = PointAt(wall, index);
        // The last point has no successor, so its segment ends at the first point. This is what
        // index 3 of the closed four-point wall relies on.
        click.segmentEnd = click.hitPoint->next ? click.hitPoint->next : wall->firstPoint;
        gTranslateWallSegPt1 = {click.hitPoint->position.x + dx, click.hitPoint->position.z + dz};
        gTranslateWallSegPt2 = {click.segmentEnd->position.x + dx, click.segmentEnd->position.z + dz};
        DrawTranslatedWallObject(wall, &click);
    }

    // Reads the element added last, so something must have been drawn since the overlay was
    // cleared.
    const QPainterPath& Band() const
    {
        return view.overlay.dynamicTransformArray().back()->path().path;
    }

    // A band is one closed subpath and starts with one moveTo, so counting those counts the bands.
    static int Subpaths(const QPainterPath& path)
    {
        int count = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            count += path.elementAt(i).isMoveTo() ? 1 : 0;
        return count;
    }

    DocumentModel* doc = nullptr;
    OverlayOnlyView view;
    ClickInfo click;

private:
    std::vector<Objex*> owned_;
};

TEST_F(WallRubberBandTest, TheMovedSegmentAndItsNeighboursEachGetOneBand)
{
    const struct {
        const char* name;
        std::initializer_list<std::pair<float, float>> points;
        bool closed;
        int segment;
        // The moved segment plus its neighbours: a lone segment gives 1. A triangle gives 3, all
        // of its sides, and a closed wall of four segments also gives 3, because the opposite side
        // does not move.
        int bands;
    } cases[] = {
        {"two-point open wall", {{0, 0}, {100, 0}}, false, 0, 1},
        {"closed wall of three points", {{0, 0}, {100, 0}, {50, 80}}, true, 0, 3},
        {"middle of an open wall", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, 1, 3},
        {"closing segment of a closed wall", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, elements of earlier cases would pile up and the size check below would
        // fail.
        view.overlay.removePointsFromAllPaths();
        Move(Wall(c.points, c.closed, 6.0f), c.segment, 0, 20);
        ASSERT_EQ(view.overlay.dynamicTransformArray().size(), 1u);
        EXPECT_TRUE(view.overlay.dynamicTransformArray()[0]->fillPath());
        EXPECT_EQ(Subpaths(Band()), c.bands);
    }
}

TEST_F(WallRubberBandTest, BandsHaveTheWallsThicknessAndSquareEnds)
{
    Objex* wall = Wall({{0, 0}, {100, 0}}, false, 0.0f);
    doc->itsDocState->drawingScale = 72.0f;
    wall->penWidth = 10.0f;
    // A move by nothing leaves the segment horizontal, so the height of the bounding box is the
    // band's thickness.
    Move(wall, 0, 0, 0);
    const QRectF bounds = Band().boundingRect();
    const float t = TranslatedBandWidth(wall);
    ASSERT_GT(t, 0.0f);
    // Corners are rounded to whole units, hence the tolerance of one.
    EXPECT_NEAR(bounds.height(), std::round(t), 1.0);
    // One moveTo and four lineTos back to the start: a plain four-cornered band with nothing added
    // at its ends.
    EXPECT_EQ(Band().elementCount(), 5);
}

TEST_F(WallRubberBandTest, DegenerateBandsDrawWithoutFailing)
{
    Objex* thin = Wall({{0, 0}, {100, 0}}, false, 0.0f);
    Move(thin, 0, 0, 30);
    // With zero width both long sides fall on the same line, yet the band is still drawn.
    EXPECT_EQ(Band().boundingRect().height(), 0.0);

    view.overlay.removePointsFromAllPaths();
    Objex* wall = Wall({{0, 0}, {100, 0}}, false, 6.0f);
    click.hitPoint = wall->firstPoint;
    click.segmentEnd = wall->firstPoint->next;
    // Both ends at one spot leave the segment without a direction; one band is still expected.
    gTranslateWallSegPt1 = gTranslateWallSegPt2 = {40, 40};
    DrawTranslatedWallObject(wall, &click);
    EXPECT_EQ(Subpaths(Band()), 1);

    // Without a hit segment: the element is still added, empty.
    view.overlay.removePointsFromAllPaths();
    // hitPoint is still set, so a missing segment end alone counts as no hit.
    click.segmentEnd = nullptr;
    DrawTranslatedWallObject(wall, &click);
    ASSERT_EQ(view.overlay.dynamicTransformArray().size(), 1u);
    EXPECT_TRUE(Band().isEmpty());
}

TEST_F(WallRubberBandTest, FarCornersClampToTheSixteenBitRange)
{
    Objex* wall = Wall({{0, 0}, {100, 0}}, false, 6.0f);
    click.hitPoint = wall->firstPoint;
    click.segmentEnd = wall->firstPoint->next;
    // Both ends lie far beyond what 16 bits hold, so the left and right limits are tested in one
    // drawing.
    gTranslateWallSegPt1 = {-1e9f, 0};
    gTranslateWallSegPt2 = {1e9f, 0};
    DrawTranslatedWallObject(wall, &click);
    const QRectF bounds = Band().boundingRect();
    EXPECT_GE(bounds.left(), -32768.0);
    EXPECT_LE(bounds.right(), 32767.0);
}

TEST_F(WallRubberBandTest, TheRoomToolDrawsShapesAtHalfTheirPenWidth)
{
    Objex* shape = Wall({{0, 0}, {10, 0}}, false, 0.0f);
    shape->type = kDetailShapeObj;
    shape->penWidth = 0.0f;
    // Half of a zero width would be 0; the result shows a lower limit of 1.
    EXPECT_EQ(RoomToolTranslatedBandWidth(shape), 1.0f);
    shape->penWidth = 1000.0f;
    // The large pen width keeps the halved value clear of that lower limit.
    EXPECT_FLOAT_EQ(RoomToolTranslatedBandWidth(shape), HostTranslatedBandWidth(shape) * 0.5f);
    // While this object lives, calls to TranslatedBandWidth go to the room tool's version.
    ScopedReplacement<float(const Objex*)> room(TranslatedBandWidth, &RoomToolTranslatedBandWidth);
    EXPECT_EQ(TranslatedBandWidth(shape), RoomToolTranslatedBandWidth(shape));
}

}  // namespace
