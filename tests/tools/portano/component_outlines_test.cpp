// The drawn outlines: orientation and straightness tests, the band built for
// casings and grill lines, the unjoin split and the preview wall's refusal.

#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_outlines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Outlines are drawn on the current layer and then passed straight to the functions under test, or
// split and read back with Drawn.
class ComponentOutlinesTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        settings->viewOrientation = 2;
    }

    // A list of its own, in layer order; the split test relies on that order when it takes the
    // last piece as the closing segment.
    std::vector<Objex*> Drawn() const { return List(doc->itsCurLayer->firstObject); }
};

// The result is -1 when the inside lies toward -z of a first edge along +x, and 1 when it lies
// toward +z. An open line or a null object has no inside and gives 1.
TEST_F(ComponentOutlinesTest, TheParallelDirectionTellsWhichSideOfTheFirstEdgeIsInside)
{
    // The first edge runs along +x: its a + pi/2 side is toward -z.
    Objex* square = Draw({{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}}, true, kWindowCasingComponent);
    EXPECT_EQ(GetKZXParallelDirection(square), -1);
    // The corners now run (0, -10), (10, -10), (10, 0), (0, 0). The first edge still points along
    // +x but lies at z = -10, so the inside has moved to its +z side and the sign flips.
    Reverse2DObjectDirection(square);
    EXPECT_EQ(square->firstPoint->position.z, -10.0f);
    EXPECT_EQ(GetKZXParallelDirection(square), 1);
    EXPECT_EQ(GetKZXParallelDirection(Draw({{0, 0, 0}, {10, 0, 0}}, false, kGrillComponent)), 1);
    EXPECT_EQ(GetKZXParallelDirection(nullptr), 1);
    // Fixing leaves the inside on the positive side.
    EXPECT_EQ(Verify2DObjectDirection(square, true), 1);
    EXPECT_EQ(GetKZXParallelDirection(square), -1);
}

// Lying on one line is not enough: going out to 10 and back to 5 fails, because the direction has
// to hold from point to point. Two points always pass, and so does a null object.
TEST_F(ComponentOutlinesTest, ColinearTable)
{
    struct Case {
        std::vector<Vector3> points;
        bool colinear;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {5, 0, 5}, {10, 0, 10}}, true},
        {{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false},  // a Z
        {{{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}, false},                // out and back
        {{{0, 0, 0}, {10, 0, 0}}, true},
        {{{0, 5, 0}, {10, -7, 0}, {20, 3, 0}}, true},               // only x and z count
    };
    for (const Case& c : cases) {
        // Made without a layer and never added to one, so the test has to delete it itself.
        Objex* shape = CreateObject(kDetailShapeObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{},
                                    nullptr, nullptr, nullptr, nullptr, nullptr);
        for (const Vector3& p : c.points)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, shape), shape);
        EXPECT_EQ(IsObjectColinear(shape), c.colinear) << c.points.size();
        DeleteObj(shape);
    }
    EXPECT_TRUE(IsObjectColinear(nullptr));
}

// The band's width is the outline's pen width. A casing 10 wide with pen 3 gets it wholly outside,
// from 0 - 3 = -3 to 10 + 3 = 13; a grill line at x = 0 with pen 2 gets half on each side, from -1
// to 1. A panel keeps an empty typeData.
TEST_F(ComponentOutlinesTest, CasingsGetABandOutsideAndGrillLinesOneCentredPanelsNone)
{
    Objex* casing = Draw({{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}}, true, kWindowCasingComponent, 3.0f);
    Objex* grill = Draw({{0, 0, 0}, {0, 0, -20}}, false, kGrillComponent, 2.0f);
    Objex* panel = DrawRect(0, -10, 10, 0, kPanelComponent);
    for (Objex* o : {casing, grill, panel})
        UpdateWindowGrill(o);
    // The outline holds its band in typeData, and the band points back through sourceObject.
    auto* band = static_cast<Objex*>(casing->typeData);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->subtype, kWallSolidSubtype);
    EXPECT_EQ(band->sourceObject, casing);
    const Range x = RangeOf(Points(band), &Vector3::x);
    EXPECT_NEAR(x.low, -3.0f, 1e-4f);
    EXPECT_NEAR(x.high, 13.0f, 1e-4f);
    // The outline's own bounds grow to take in the band, not just the drawn points.
    EXPECT_FLOAT_EQ(casing->bounds3D.floatLeft, -3.0f);
    auto* bar = static_cast<Objex*>(grill->typeData);
    ASSERT_NE(bar, nullptr);
    const Range bx = RangeOf(Points(bar), &Vector3::x);
    EXPECT_NEAR(bx.low, -1.0f, 1e-4f);
    EXPECT_NEAR(bx.high, 1.0f, 1e-4f);
    EXPECT_EQ(panel->typeData, nullptr);
    // A rebuild replaces the band, and deleting the outline frees it.
    UpdateWindowGrill(casing);
    EXPECT_NE(casing->typeData, nullptr);
    DeleteObj(casing);
}

// Each side becomes an open line of its own that keeps the casing's kind, thickness and pen width
// and gets its own band. The four corners give four lines, the closing side included.
TEST_F(ComponentOutlinesTest, UnjoinSplitsACasingIntoTwoPointLinesOfItsKind)
{
    Objex* casing = DrawRect(0, -10, 10, 0, kWindowCasingComponent, 2.0f);
    casing->penWidth = 3.0f;
    SetObjectSelectFlags(casing, 1);
    UnjoinObject(casing);
    const std::vector<Objex*> lines = Drawn();
    ASSERT_EQ(lines.size(), 4u);
    for (const Objex* line : lines) {
        EXPECT_EQ(line->type, kDetailShapeObj);
        EXPECT_EQ(line->subtype, 6);
        EXPECT_EQ(line->closed, 0);
        EXPECT_EQ(line->pointCount, 2);
        // The kind is kept as a float in param4, and 0 is the window casing's.
        EXPECT_EQ(line->param4, 0.0f);
        EXPECT_EQ(line->param5, 2.0f);
        EXPECT_EQ(line->penWidth, 3.0f);
        EXPECT_EQ(line->optionValue, 1);
        EXPECT_NE(line->typeData, nullptr);
    }
    // The closing segment comes back to the first corner.
    EXPECT_EQ(lines[3]->firstPoint->next->position.x, 0.0f);
    EXPECT_EQ(lines[3]->firstPoint->next->position.z, -10.0f);

    // Anything else is only deselected.
    Objex* other = MakeWall({0, 0, 0}, {10, 0, 0});
    SetObjectSelectFlags(other, 1);
    UnjoinObject(other);
    // Four casing lines and the wall, which shares their layer and was not split.
    EXPECT_EQ(Drawn().size(), 5u);
    EXPECT_EQ(other->firstPoint->selected, 0);
}

// The window stands on the preview wall and can still be selected, so the refusal does not spread
// from the wall to what it carries.
TEST_F(ComponentOutlinesTest, OnlyThePreviewWallIsRefused)
{
    EXPECT_FALSE(ComponentToolCanObjectBeSelected(nullptr));
    EXPECT_FALSE(ComponentToolCanObjectBeSelected(wall));
    EXPECT_TRUE(ComponentToolCanObjectBeSelected(window));
    EXPECT_TRUE(ComponentToolCanObjectBeSelected(DrawRect(0, -10, 10, 0, kPanelComponent)));
}

}  // namespace
