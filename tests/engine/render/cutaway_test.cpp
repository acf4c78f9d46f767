#include "engine/construct3d/scene_list.h"
#include "engine/model/bounds.h"
#include "engine/model/groups_floors.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/plan_display.h"
#include "engine/model/render_flags.h"
#include "engine/render/cutaway.h"
#include "tests/engine/render/view_fixture.h"

#include <QColor>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

class CutawayDragTest : public ViewTest {
protected:
    void TearDown() override
    {
        gGLPlaneObjects = saved_;
        ViewTest::TearDown();
    }
    PlaneObjectList saved_ = gGLPlaneObjects;
};

TEST(CutawaySliderRescale, KeepsTheHandlesShareOfTheRange)
{
    struct Case {
        int value, oldMaximum, newMaximum, expected;
    };
    for (const Case& c : {Case{50, 200, 300, 75}, Case{50, 200, 100, 25}, Case{1, 2, 3, 2}, Case{1, 4, 2, 1},
                          Case{0, 200, 300, 0}, Case{200, 200, 300, 300}, Case{7, 0, 300, 7}})
        EXPECT_EQ(RescaleCutawaySliderValue(c.value, c.oldMaximum, c.newMaximum), c.expected)
            << c.value << " of " << c.oldMaximum << " to " << c.newMaximum;
}

TEST_F(CutawayDragTest, ADragDrawsRealTimeFramesAndEndsAskingForAFinalOne)
{
    // A wall-sized quad at z 0 in a design that spans z -100..100; the cut
    // comes from the north.
    Objex* box = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                              nullptr, nullptr, document->itsLayers, nullptr);
    for (auto [x, z] : {std::pair{-100.0f, -100.0f}, {100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}})
        AppendPointToObject(CreatePointAt(x, 0.0f, z, box), box);
    AppendObjectToLayer(box, document->itsLayers);
    settings->viewPoint = {0.0f, 500.0f};
    settings->walkEyeHeight = 0.0f;
    settings->viewAngle = 0.0f;
    PlaneObject* quad = Quad(60.0f);
    gGLPlaneObjects.first = gGLPlaneObjects.last = quad;
    gRefreshRender = 0;

    settings->cutAwayLevel = 0;
    RealTimeCutawayOpenGL(CutawayDragPhase::kPress);
    EXPECT_EQ(gRealTimeDraw, 1);
    ASSERT_EQ(view.shown, 1);
    EXPECT_NE(QColor(view.last.pixel(32, 32)), QColor(Qt::black));

    settings->cutAwayLevel = 250;  // past the quad
    RealTimeCutawayOpenGL(CutawayDragPhase::kStep);
    ASSERT_EQ(view.shown, 2);
    EXPECT_EQ(QColor(view.last.pixel(32, 32)), QColor(Qt::black));
    EXPECT_EQ(gRefreshRender, 0);
    // Kept for a look (tests run in the build's tests folder).
    std::filesystem::create_directories("cutaway_pictures");
    EXPECT_TRUE(view.last.save("cutaway_pictures/cut_past_the_wall.png"));

    RealTimeCutawayOpenGL(CutawayDragPhase::kRelease);
    EXPECT_EQ(view.shown, 3);
    EXPECT_EQ(gRealTimeDraw, 0);
    EXPECT_EQ(gRefreshRender, 1);
    gRefreshRender = 0;
}

float sExtraPointX = 0.0f;
void MeasureWithAnExtraPoint(Layer* layer, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    HostGetLayer3DBounds(layer, selectedOnly, box, straightOnly);
    Refine3DBounds(sExtraPointX, 0.0f, 0.0f, box);
}

// The cut's bounds are kept from frame to frame and measured again after a
// change the model notes, a layer shown or hidden, or for the other kind of
// cut: after each they are those of a fresh walk over the model. A point moved
// in place with nothing noted is taken in with the next noted change.
TEST_F(CutawayDragTest, KeptBoundsAreThoseOfAFreshWalkAfterEveryNotedChange)
{
    Layer* first = document->itsLayers;
    ASSERT_NE(first, nullptr);
    Layer* second = first->next;
    ASSERT_NE(second, nullptr);
    const auto object = [](Layer* layer, std::initializer_list<std::array<float, 3>> points) {
        Objex* o = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, layer, nullptr);
        for (const auto& [x, y, z] : points)
            AppendPointToObject(CreatePointAt(x, y, z, o), o);
        AppendObjectToLayer(o, layer);
        UpdateObjectBounds(o);
        return o;
    };
    Objex* box = object(first, {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}});
    object(second, {{300, 50, 400}, {350, 60, 420}});
    const auto fresh = [this] {
        Float3DRect b = EmptyBounds3D();
        if (settings->cutAwayStep == 4)
            GetAllSpecialLayers3DBounds(document->itsLayers, false, &b, false);
        else
            GetAllLayers3DBounds(document->itsLayers, false, &b, false);
        b.floatTop -= 100, b.floatLeft -= 100, b.floatBack -= 100;
        b.floatBottom += 100, b.floatRight += 100, b.floatFront += 100;
        return b;
    };
    const auto same = [](const Float3DRect& a, const Float3DRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const auto measured = [] {
        SetSlicePlaneBounds();
        return gCutawayBounds;
    };
    settings->cutAwayStep = 1;
    // Plain objects measure the same for both kinds of cut (only walls and
    // roofs differ): a change of kind need not move the bounds.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;
    } steps[] = {
        {"first measure", [] {}, true},
        {"a point appended", [box] { AppendPointToObject(CreatePointAt(-400, 20, 0, box), box); }, true},
        {"a point moved, the box measured again",
         [box] {
             box->firstPoint->position.y = -250;
             UpdateObjectBounds(box);
         },
         true},
        {"a layer hidden", [second] { second->visible = 0; }, true},
        {"the layer shown again", [second] { second->visible = 1; }, true},
        {"cut from the top", [this] { settings->cutAwayStep = 4; }, false},
        {"from a side again", [this] { settings->cutAwayStep = 0; }, false},
    };
    Float3DRect previous = EmptyBounds3D();
    for (const Step& step : steps) {
        step.change();
        const Float3DRect kept = measured();
        EXPECT_TRUE(same(kept, fresh())) << step.what;
        EXPECT_NE(same(kept, previous), step.moves) << step.what;
        EXPECT_TRUE(same(measured(), kept)) << step.what;
        previous = kept;
    }
    EXPECT_FLOAT_EQ(gCutawayRange, std::fabs(gCutawayBounds.floatFront - gCutawayBounds.floatBack));
    box->firstPoint->position.z = -900;
    EXPECT_TRUE(same(measured(), previous));
    NoteModelChanged();
    EXPECT_TRUE(same(measured(), fresh()));
    EXPECT_FALSE(same(measured(), previous));

    // A tool's own measure of a layer may read anything: it is never kept.
    GetLayer3DBounds.Install(&MeasureWithAnExtraPoint);
    for (const float x : {5000.0f, 7000.0f}) {
        sExtraPointX = x;
        EXPECT_FLOAT_EQ(measured().floatRight, x + 100.0f);
    }
    GetLayer3DBounds.Restore();
}

TEST_F(CutawayDragTest, NothingWithoutAView)
{
    SetLiveViewTarget(nullptr);
    RealTimeCutawayOpenGL(CutawayDragPhase::kPress);
    EXPECT_EQ(gRealTimeDraw, 0);
    EXPECT_EQ(view.shown, 0);
}

}  // namespace
