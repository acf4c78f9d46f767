// Joining drawn outlines end to end and splitting them again: the join
// sensitivity's square (lower edges in, upper edges out), kinds that never
// join, closing a chain, what is left alone, and the split counts.

#include "engine/model/deleting.h"
#include "engine/model/selection.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_join.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/workspace_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each test draws on the current layer, runs the join or split over it and reads back what the
// layer then holds.
class ComponentJoinTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        settings->viewOrientation = 2;
        // The gaps in the tests below are measured against this 10: 9 joins, and 10 joins on one
        // side only.
        gJoinSens = 10.0f;
    }

    // Returns a list of its own, so the clean-up loops can delete outlines from the layer while
    // they walk it.
    std::vector<Objex*> Drawn() const { return List(doc->itsCurLayer->firstObject); }

    // Drawn selected, because the tests also check the selection: a join pass clears it, and a
    // hidden layer keeps it.
    Objex* Line(Vector3 a, Vector3 b, int32_t kind = kGrillComponent)
    {
        Objex* line = Draw({a, b}, false, kind);
        SetObjectSelectFlags(line, 1);
        return line;
    }
};

// The first line ends at x = 20 and the second starts at 20 + gapX. With gapX = 10 the end lies 10
// before the start and joins; with -10 it lies 10 beyond and does not, so the range is half open.
// The second line runs off to z = 40 and the first begins at x = -100, which keeps their other
// ends out of reach.
TEST_F(ComponentJoinTest, EndsJoinWithinTheSensitivitysSquare)
{
    struct Case {
        const char* what;
        int32_t firstKind;
        int32_t secondKind;
        float gapX;  // the second line's start past the first line's end at x = 20
        bool arc;
        bool joins;
    } cases[] = {
        {"9 apart", kGrillComponent, kGrillComponent, 9.0f, false, true},
                // The first line's end against the second's start.
        {"end exactly 10 further in x", kGrillComponent, kGrillComponent, -10.0f, false, false},
        {"end exactly 10 before", kGrillComponent, kGrillComponent, 10.0f, false, true},
        {"casing arc to casing line", kDoorCasingComponent, kDoorCasingComponent, 0.0f, true, true},
        {"casing line to grill line", kDoorCasingComponent, kGrillComponent, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty layer, or the outlines left by the one before would join
        // in and spoil the count.
        for (Objex* o : Drawn())
            DeleteObj(o);
        Objex* first = Line({-100, 0, 0}, {20, 0, 0}, c.firstKind);
        // Bends the first line into an arc after drawing it, to show that a curved outline joins a
        // straight one of the same kind.
        if (c.arc) {
            first->subtype = 5;
            first->firstPoint->outTangent = {10, 0, -20};
            first->firstPoint->next->inTangent = {10, 0, 20};
        }
        Line({20 + c.gapX, 0, 0}, {20 + c.gapX, 0, 40}, c.secondKind);
        JoinAllLayers(doc->itsLayers);
        const std::vector<Objex*> left = Drawn();
        // An assertion rather than an expectation, since left[0] is read next.
        ASSERT_EQ(left.size(), c.joins ? 1u : 2u) << c.what;
        if (c.joins) {
            // Two lines of two points share one point once joined: 2 + 2 - 1 = 3, even where a gap
            // lay between them.
            EXPECT_EQ(left[0]->pointCount, 3) << c.what;
            EXPECT_EQ(left[0]->subtype, 3) << c.what;
            EXPECT_EQ(left[0]->closed, 0) << c.what;
        }
        // The selection goes whether or not the pair was joined.
        for (Objex* o : left)
            EXPECT_FALSE(IsObjectSelected(o)) << c.what;
    }
}

// Each line starts where the one before ends, and the last returns to the start. Eight points go
// in; three joins merge a pair each and leave five, and closing the chain drops the repeated
// start, leaving four.
TEST_F(ComponentJoinTest, FourTouchingLinesBecomeOneClosedOutlineOfFourPoints)
{
    Line({0, 0, 0}, {30, 0, 0}, kWindowCasingComponent);
    Line({30, 0, 0}, {30, 0, 60}, kWindowCasingComponent);
    Line({30, 0, 60}, {0, 0, 60}, kWindowCasingComponent);
    Line({0, 0, 60}, {0, 0, 0}, kWindowCasingComponent);
    JoinAllLayers(doc->itsLayers);
    const std::vector<Objex*> left = Drawn();
    ASSERT_EQ(left.size(), 1u);
    Objex* outline = left[0];
    EXPECT_EQ(outline->closed, 1);
    EXPECT_EQ(outline->pointCount, 4);
    EXPECT_EQ(outline->optionValue, 1);
    EXPECT_EQ(outline->subtype, 3);
    // Every corner once.
    std::vector<std::pair<float, float>> corners;
    // The corners are counted rather than compared in order, so the test does not depend on which
    // one the joined outline starts from.
    for (const Poinz* p = outline->firstPoint; p; p = p->next)
        corners.emplace_back(p->position.x, p->position.z);
    for (const auto& corner : std::vector<std::pair<float, float>>{{0, 0}, {30, 0}, {30, 60}, {0, 60}})
        EXPECT_EQ(std::count(corners.begin(), corners.end(), corner), 1);
}

TEST_F(ComponentJoinTest, ClosedOutlinesAreOnlyDeselectedAndInvisibleLayersLeftAlone)
{
    Objex* closed = DrawRect(0, 0, 30, 60, kWindowCasingComponent);
    SetObjectSelectFlags(closed, 1);
    // Starts right on the rectangle's corner (30, 0) and has its kind, so only the rectangle being
    // closed can keep the two apart.
    Line({30, 0, 0}, {60, 0, 0}, kWindowCasingComponent);
    JoinAllLayers(doc->itsLayers);
    EXPECT_EQ(Drawn().size(), 2u);
    EXPECT_FALSE(IsObjectSelected(closed));
    EXPECT_EQ(closed->pointCount, 4);

    for (Objex* o : Drawn())
        DeleteObj(o);
    Objex* a = Line({0, 0, 0}, {20, 0, 0});
    Objex* b = Line({20, 0, 0}, {20, 0, 40});
    // These two lines meet at (20, 0) and are of one kind, so the hidden layer is what stops the
    // join here. They also stay selected, unlike outlines on a visible layer.
    doc->itsCurLayer->visible = 0;
    JoinAllLayers(doc->itsLayers);
    doc->itsCurLayer->visible = 1;
    EXPECT_EQ(Drawn().size(), 2u);
    EXPECT_TRUE(IsObjectSelected(a));
    EXPECT_TRUE(IsObjectSelected(b));
}

// The second argument is the outline that grows. It must have points, while an empty first
// argument is accepted and adds none, so j still has two. The refused calls come first and leave j
// as drawn for the last one.
TEST_F(ComponentJoinTest, DoJoinNeedsBothOutlinesAndPointsInTheGrownOne)
{
    Objex* j = Line({0, 0, 0}, {20, 0, 0});
    Objex* empty = Draw({}, false, kGrillComponent);
    EXPECT_EQ(DoJoin(nullptr, j), 0);
    EXPECT_EQ(DoJoin(j, empty), 0);
    EXPECT_EQ(DoJoin(empty, j), 1);
    EXPECT_EQ(j->pointCount, 2);
}

// A closed outline of four points has four segments, the last one leading back to the start; an
// open one of four points has three.
TEST_F(ComponentJoinTest, UnjoiningGivesOneOutlinePerSegment)
{
    Objex* closed = DrawRect(0, 0, 30, 60, kWindowCasingComponent);
    UnjoinObject(closed);
    EXPECT_EQ(Drawn().size(), 4u);
    for (Objex* o : Drawn())
        DeleteObj(o);
    Objex* open = Draw({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {20, 0, 10}}, false, kGrillComponent);
    UnjoinObject(open);
    const std::vector<Objex*> pieces = Drawn();
    ASSERT_EQ(pieces.size(), 3u);
    for (Objex* o : pieces)
        EXPECT_EQ(o->pointCount, 2);
    for (Objex* o : Drawn())
        DeleteObj(o);

    // A construction point ends no segment.
    Objex* building = Draw({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}}, false, kGrillComponent);
    // Three segments are drawn, but the last ends at this point and yields no piece, which leaves
    // two.
    LastPoint(building)->kind = 4;
    UnjoinObject(building);
    EXPECT_EQ(Drawn().size(), 2u);
}

}  // namespace
