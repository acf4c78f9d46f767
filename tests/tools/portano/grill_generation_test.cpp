// Grill bars for the selected casings: where the bars stand, how far they
// reach past the outline (checked against a crossing computed here, not by
// the code under test), the diagonal lattice, dropped bars, curved outlines
// cut at the zoom's chord step, and outlines that take no bars.

#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/grill_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Bar {
    float x0, z0, x1, z1;
};

class GrillGenerationTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        settings->viewOrientation = 2;
        settings->splineSteps = 10;
        settings->zoom = 1.0f;
    }

    std::vector<Objex*> Bars() const
    {
        std::vector<Objex*> bars;
        for (Objex* o : List(doc->itsCurLayer->firstObject))
            if (ComponentKindOf(o) == kGrillComponent)
                bars.push_back(o);
        return bars;
    }

    static Bar Ends(const Objex* bar)
    {
        const Poinz* a = bar->firstPoint;
        const Poinz* b = a->next;
        return {a->position.x, a->position.z, b->position.x, b->position.z};
    }
};

// The parameters along the infinite line a + t (b - a) where it crosses the
// straight polygon's edges (closing edge included), by Cramer's rule.
std::vector<float> Crossings(const Bar& line, const std::vector<std::pair<float, float>>& polygon)
{
    std::vector<float> ts;
    const float dx = line.x1 - line.x0, dz = line.z1 - line.z0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto [ex0, ez0] = polygon[i];
        const auto [ex1, ez1] = polygon[(i + 1) % polygon.size()];
        const float fx = ex1 - ex0, fz = ez1 - ez0;
        const float det = dx * (-fz) - dz * (-fx);
        if (std::fabs(det) < 1e-6f)
            continue;
        const float rx = ex0 - line.x0, rz = ez0 - line.z0;
        const float t = (rx * (-fz) - rz * (-fx)) / det;
        const float u = (dx * rz - dz * rx) / det;
        if (u >= -1e-4f && u <= 1.0f + 1e-4f)
            ts.push_back(t);
    }
    return ts;
}

// Each end stands 5 past the outermost crossing along the bar's line.
void ExpectReachesFivePast(const Bar& bar, const std::vector<std::pair<float, float>>& polygon)
{
    const std::vector<float> ts = Crossings(bar, polygon);
    ASSERT_GE(ts.size(), 2u);
    const float length = std::hypot(bar.x1 - bar.x0, bar.z1 - bar.z0);
    const auto [lo, hi] = std::minmax_element(ts.begin(), ts.end());
    EXPECT_NEAR(*lo * length, 5.0f, 0.01f);
    EXPECT_NEAR((1.0f - *hi) * length, 5.0f, 0.01f);
}

TEST_F(GrillGenerationTest, StraightBarsStandEvenlyAndReachFivePastTheOutline)
{
    Objex* casing = DrawRect(0, 0, 30, 60, kDoorCasingComponent);
    SetObjectSelectFlags(casing, 1);
    BuildGrillsForSelectedWindows(1.0f, 2, 3, false, false);

    const std::vector<Objex*> bars = Bars();
    ASSERT_EQ(bars.size(), 5u);
    const std::vector<std::pair<float, float>> outline{{0, 0}, {30, 0}, {30, 60}, {0, 60}};
    // Vertical bars first, then horizontal ones.
    const float expectX[] = {10.0f, 20.0f};
    const float expectZ[] = {15.0f, 30.0f, 45.0f};
    for (int i = 0; i < 2; ++i) {
        const Bar b = Ends(bars[i]);
        EXPECT_NEAR(b.x0, expectX[i], 1e-4f);
        EXPECT_NEAR(b.x1, expectX[i], 1e-4f);
        EXPECT_NEAR(std::min(b.z0, b.z1), -5.0f, 1e-3f);
        EXPECT_NEAR(std::max(b.z0, b.z1), 65.0f, 1e-3f);
        ExpectReachesFivePast(b, outline);
    }
    for (int k = 0; k < 3; ++k) {
        const Bar b = Ends(bars[2 + k]);
        EXPECT_NEAR(b.z0, expectZ[k], 1e-4f);
        EXPECT_NEAR(b.z1, expectZ[k], 1e-4f);
        EXPECT_NEAR(std::min(b.x0, b.x1), -5.0f, 1e-3f);
        EXPECT_NEAR(std::max(b.x0, b.x1), 35.0f, 1e-3f);
        ExpectReachesFivePast(b, outline);
    }
    for (Objex* bar : bars) {
        EXPECT_EQ(bar->subtype, 6);
        EXPECT_FLOAT_EQ(bar->param5, 1.0f);
        EXPECT_EQ(bar->closed, 0);
        EXPECT_NE(bar->typeData, nullptr) << "the bar's band is built";
    }
    EXPECT_FALSE(IsObjectSelected(casing));
}

TEST_F(GrillGenerationTest, AngledFamiliesCrossAtRightAnglesOnASquare)
{
    Objex* casing = DrawRect(0, 0, 40, 40, kWindowCasingComponent);
    SetObjectSelectFlags(casing, 1);
    BuildGrillsForSelectedWindows(1.0f, 3, 3, true, true);
    const std::vector<Objex*> bars = Bars();
    ASSERT_EQ(bars.size(), 6u);
    const std::vector<std::pair<float, float>> outline{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    for (int i = 0; i < 6; ++i) {
        const Bar b = Ends(bars[i]);
        const float dx = b.x1 - b.x0, dz = b.z1 - b.z0;
        EXPECT_NEAR(std::fabs(dx), std::fabs(dz), 1e-3f) << "turned 45 degrees";
        ExpectReachesFivePast(b, outline);
    }
    const Bar v = Ends(bars[0]);
    const Bar h = Ends(bars[3]);
    EXPECT_NEAR((v.x1 - v.x0) * (h.x1 - h.x0) + (v.z1 - v.z0) * (h.z1 - h.z0), 0.0f, 1e-2f);
}

TEST_F(GrillGenerationTest, BarsThatMissTheOutlineAreDropped)
{
    // On a long low casing the turned lattice's outer bars pass its corners.
    Objex* casing = DrawRect(0, 0, 60, 4, kWindowCasingComponent);
    SetObjectSelectFlags(casing, 1);
    BuildGrillsForSelectedWindows(1.0f, 9, 0, false, true);
    const size_t kept = Bars().size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 9u);

    // A bar beside the outline is deleted.
    Objex* stray = Draw({{100, 0, 0}, {100, 0, 60}}, false, kGrillComponent);
    EXPECT_EQ(IntersectObjectWithWindowTrim(stray, casing), 0);
    EXPECT_EQ(Bars().size(), kept);
    // So is one that is not two points.
    Objex* three = Draw({{10, 0, -5}, {10, 0, 5}, {10, 0, 15}}, false, kGrillComponent);
    EXPECT_EQ(IntersectObjectWithWindowTrim(three, casing), 0);
    EXPECT_EQ(Bars().size(), kept);
    // Missing arguments change nothing.
    EXPECT_EQ(IntersectObjectWithWindowTrim(nullptr, casing), 1);
}

TEST_F(GrillGenerationTest, ArchedTopIsCutAtTheZoomsChordStep)
{
    // A casing whose back edge is an arch bulging toward -z.
    Objex* casing = DrawRect(0, 0, 30, 60, kWindowCasingComponent);
    Poinz* a = casing->firstPoint;
    Poinz* b = a->next;
    a->outTangent = {0, 0, -40};
    b->inTangent = {0, 0, 40};
    struct Case {
        float zoom;
        size_t chords;
    } cases[] = {{1.0f, 10}, {3.0f, 20}, {0.5f, 8}};
    for (const Case& c : cases) {
        settings->zoom = c.zoom;
        EXPECT_EQ(TrimPieces(casing).size(), c.chords + 3) << "zoom " << c.zoom;
    }
    settings->zoom = 1.0f;
    SetObjectSelectFlags(casing, 1);
    BuildGrillsForSelectedWindows(1.0f, 1, 0, false, false);
    ASSERT_EQ(Bars().size(), 1u);
    // The middle of the arch lies at z = -10 (the Hermite curve at t = 0.5).
    const Bar bar = Ends(Bars()[0]);
    EXPECT_NEAR(std::min(bar.z0, bar.z1), -15.0f, 0.05f);
    EXPECT_NEAR(std::max(bar.z0, bar.z1), 65.0f, 0.05f);
}

TEST_F(GrillGenerationTest, UnselectedCasingsPanelsAndGrillsTakeNoBars)
{
    DrawRect(0, 0, 30, 60, kDoorCasingComponent);
    Objex* panel = DrawRect(40, 0, 70, 60, kPanelComponent);
    Objex* grill = Draw({{80, 0, 0}, {80, 0, 60}}, false, kGrillComponent);
    SetObjectSelectFlags(panel, 1);
    SetObjectSelectFlags(grill, 1);
    const size_t before = List(doc->itsCurLayer->firstObject).size();
    BuildGrillsForSelectedWindows(1.0f, 2, 2, false, false);
    EXPECT_EQ(List(doc->itsCurLayer->firstObject).size(), before);
}

TEST_F(GrillGenerationTest, ACountOfZeroMakesTheOtherFamilyOnly)
{
    Objex* casing = DrawRect(0, 0, 30, 60, kDoorCasingComponent);
    SetObjectSelectFlags(casing, 1);
    BuildGrillsForSelectedWindows(1.0f, 0, 2, false, false);
    const std::vector<Objex*> bars = Bars();
    ASSERT_EQ(bars.size(), 2u);
    for (Objex* bar : bars) {
        const Bar b = Ends(bar);
        EXPECT_FLOAT_EQ(b.z0, b.z1);
    }
}

}  // namespace
