// What the component tool makes of a shape its tools drew: the set's kind and
// thickness, one orientation whichever way it was drawn, nothing of a straight
// polygon, and the undo names of the twenty drags.

#include "engine/model/edit_state.h"
#include "engine/model/units.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/translate_tracker.h"
#include "tests/tools/portano/component_fixture.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_trackers.h"

#include <gtest/gtest.h>

namespace {

class ComponentTrackersTest : public ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        settings->viewOrientation = 2;
    }

    bool OnLayer(const Objex* object) const
    {
        for (const Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            if (o == object)
                return true;
        return false;
    }
};

TEST_F(ComponentTrackersTest, EachSetStampsItsKindAndThickness)
{
    gGrillThickness = 2.0f;
    gPanelThickness = 1.5f;
    struct Case {
        int16_t tool;
        bool closed;
        int32_t kind;
        float penWidth;
        float param5;
    };
    const float trim = ConvertWorldToScreen(3.0f, settings, false);
    const Case cases[] = {
        {7802, false, kGrillComponent, ConvertWorldToScreen(2.0f, settings, false), 2.0f},
        {7703, true, kWindowCasingComponent, trim, 2.0f},
        {7903, true, kDoorCasingComponent, trim, 2.0f},
        {7953, true, kPanelComponent, -1.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Objex* shape = c.closed ? DrawRect(0, -10, 10, 0, 0) : Draw({{0, 0, 0}, {0, 0, -20}}, false, 0, 1.0f);
        Objex* outline = FinishComponentOutline(shape, c.tool);
        ASSERT_EQ(outline, shape);
        EXPECT_EQ(outline->type, kDetailShapeObj);
        EXPECT_EQ(outline->param4, static_cast<float>(c.kind));
        EXPECT_FLOAT_EQ(outline->penWidth, c.penWidth);
        EXPECT_FLOAT_EQ(outline->param5, c.param5);
        EXPECT_EQ(outline->typeData != nullptr, c.kind != kPanelComponent);
    }
}

TEST_F(ComponentTrackersTest, AStraightPolygonMakesNothing)
{
    for (int16_t tool : {7703, 7803, 7903, 7953, 7707}) {
        Objex* shape = Draw({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false, 0);
        EXPECT_EQ(FinishComponentOutline(shape, tool), nullptr) << tool;
        EXPECT_FALSE(OnLayer(shape));
    }
    // A straight line is a line, not a straight polygon.
    EXPECT_NE(FinishComponentOutline(Draw({{0, 0, 0}, {5, 0, 0}}, false, 0), 7702), nullptr);
}

TEST_F(ComponentTrackersTest, OutlinesEndWithOneOrientationArcsAsDrawn)
{
    // A square drawn either way ends with its inside on the positive side.
    Objex* one = FinishComponentOutline(DrawRect(0, -10, 10, 0, 0), 7703);
    Objex* other = FinishComponentOutline(Draw({{0, 0, 0}, {0, 0, -10}, {10, 0, -10}, {10, 0, 0}}, true, 0), 7706);
    EXPECT_EQ(GetKZXParallelDirection(one), -1);
    EXPECT_EQ(GetKZXParallelDirection(other), -1);
    // A door casing line runs back from its end; an arc never turns.
    Objex* line = FinishComponentOutline(Draw({{0, 0, 0}, {20, 0, 0}}, false, 0), 7902);
    EXPECT_EQ(line->firstPoint->position.x, 20.0f);
    EXPECT_EQ(line->subtype, 6);
    Objex* arc = FinishComponentOutline(Draw({{0, 0, 0}, {10, 0, -5}, {20, 0, -20}}, false, 0), 7904);
    EXPECT_EQ(arc->firstPoint->position.x, 0.0f);
    EXPECT_EQ(arc->subtype, 5);
    EXPECT_EQ(arc->optionFlags & 1, 1);
}

TEST_F(ComponentTrackersTest, UndoNamesAndTheSlots)
{
    EXPECT_EQ(ComponentToolUndoName(7702), "Line Window Casing Tool");
    EXPECT_EQ(ComponentToolUndoName(7803), "Polygon Grill Tool");
    EXPECT_EQ(ComponentToolUndoName(7904), "Arc Door Casing Tool");
    EXPECT_EQ(ComponentToolUndoName(7956), "Multigon Panel Tool");
    EXPECT_EQ(ComponentToolUndoName(7707), "Curve Window Casing Tool");
    EXPECT_EQ(ComponentToolUndoName(7708), "");
    EXPECT_EQ(ComponentToolUndoName(200), "");
    // What the plan view records after a drag, through the slot.
    EXPECT_NE(UndoNameAfterTracking(7702, false, false), std::optional<std::string_view>("Line Window Casing Tool"));
    UndoNameAfterTracking.Install(&ComponentToolUndoNameAfterTracking);
    EXPECT_EQ(UndoNameAfterTracking(7702, false, false), std::optional<std::string_view>("Line Window Casing Tool"));
    EXPECT_EQ(UndoNameAfterTracking(7957, true, false), std::optional<std::string_view>("Curve Panel Tool"));
    EXPECT_EQ(UndoNameAfterTracking(kArrowTool, true, false), std::optional<std::string_view>("Move/Resize"));
    UndoNameAfterTracking.Restore();

    // Shapes of other tools stay as the host made them.
    gCurTool = 200;
    Objex* plain = Draw({{0, 0, 0}, {20, 0, 0}}, false, 0, 1.0f);
    plain->param4 = 0.0f;
    EXPECT_EQ(ComponentToolFinishMadeShape(plain), plain);
    EXPECT_EQ(plain->penWidth, 1.0f);
    EXPECT_EQ(plain->typeData, nullptr);

    EXPECT_EQ(EndDragMinimumGap(), 10.0f);
    EndDragMinimumGap.Install(&ComponentToolEndDragMinimumGap);
    EXPECT_EQ(EndDragMinimumGap(), 0.25f);
    EndDragMinimumGap.Restore();
}

}  // namespace
