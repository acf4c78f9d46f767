// The selection tools of the site tool draw a marquee where the host's would
// move what they pressed on: a drag on the selected property line leaves
// every corner where it was and nothing selected outside the marquee.

#include "tools/plotara/site_tracking.h"

#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/replaceable.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/model/transform_fixture.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_points.h"

#include <vector>

namespace {

// Starts each test with three plotted legs, and so four corners, and sends TrackObject to the site
// tool's form.
class SiteTrackingTest : public TransformTest {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        ASSERT_TRUE(StartSurvey());
        for (int i = 0; i < 3; ++i) {
            SurveyListNode* node = NewSurveyListNode();
            node->point.pointID = gCurSurvey->nextPointID;
            node->point.degrees = 90;
            node->point.meridian = i % 2 ? kMeridianSouth : kMeridianNorth;
            node->point.lineDirection = kDirectionEast;
            node->point.length = 100;
            AddSurveyListNode(gSurveyListHead, node);
            PlotAndConnectSurveyPoint(node);
        }
    }
    void TearDown() override
    {
        // The click info holds pointers to the line and its first point, so it is cleared before
        // the survey and the document go.
        gClickInfo = ClickInfo{};
        DiscardSurvey();
        TransformTest::TearDown();
    }
    static std::vector<Vector3> Corners()
    {
        // Copies the positions, so a list taken before a drag stays as it was. A property line
        // must exist, as there is no check for null.
        std::vector<Vector3> corners;
        for (Poinz* p = CurrentPropertyLine()->firstPoint; p; p = p->next)
            corners.push_back(p->position);
        return corners;
    }
    static void Drag(float dx)
    {
        // Plays one whole drag: the last argument goes through 1, 2 and 3 in order, with dx coming
        // in at 2 and held at 3.
        TrackObject(0, 0, 0, 0, 0, 1);
        TrackObject(0, 0, dx, 0, 0, 2);
        TrackObject(0, 0, dx, 0, 0, 3);
    }
    ScopedReplacement<void(int32_t, int32_t, float, float, float, int16_t)> track_{TrackObject, &PlotaraTrackObject};
};

TEST_F(SiteTrackingTest, ASelectionDragOnTheLineNeverMovesItsCorners)
{
    Objex* line = CurrentPropertyLine();
    ASSERT_NE(line, nullptr);
    // With all corners selected, a drag handled the host's way would shift the entire line.
    for (Poinz* p = line->firstPoint; p; p = p->next)
        p->selected = 1;
    const std::vector<Vector3> before = Corners();
    gCurTool = kArrowTool;
    // Filled by hand in place of a hit test, as a press on the line's first corner. It is reset
    // first so that no field from an earlier click takes part.
    gClickInfo = ClickInfo{};
    gClickInfo.hit = 1;
    gClickInfo.segmentHit = 1;
    gClickInfo.hitObject = line;
    gClickInfo.hitPoint = line->firstPoint;
    Drag(80);
    const std::vector<Vector3> after = Corners();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].x, before[i].x) << i;
        EXPECT_FLOAT_EQ(after[i].z, before[i].z) << i;
    }
    // The press deselected everything before the marquee ran.
    EXPECT_FALSE(line->firstPoint->next->selected);
}

TEST(SiteTrackingUndo, ASelectionRunRecordsNoUndoStepAndTheOtherToolsTheSharedNames)
{
    // The host does give a name here, which shows that the empty results below come from the site
    // tool's form.
    ASSERT_TRUE(HostUndoNameAfterTracking(kArrowTool, true, false).has_value());
    EXPECT_FALSE(PlotaraUndoNameAfterTracking(kArrowTool, true, false).has_value());
    EXPECT_FALSE(PlotaraUndoNameAfterTracking(kArrowTool, false, false).has_value());
    // Results are compared as optionals, so the two forms must also agree where there is no name.
    for (int16_t tool : {int16_t{7900}, int16_t{7901}, int16_t{202}, int16_t{215}}) {
        for (bool hit : {false, true})
            EXPECT_EQ(PlotaraUndoNameAfterTracking(tool, hit, false), HostUndoNameAfterTracking(tool, hit, false))
                << tool;
    }
}

}  // namespace
