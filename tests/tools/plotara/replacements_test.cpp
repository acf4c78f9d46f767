/*
 * Checks the replaceable function slots through which shared engine code reaches the site tool's
 * own forms. One test puts a single form in place for its own duration and calls it through the
 * slot; the other installs the whole set and compares what the slots hold. The slots are shared by
 * the whole process, so what a test installs has to be taken out again.
 */
#include "tools/plotara/replacements.h"
#include "tools/plotara/site_tracking.h"
#include "engine/tracking/tracking_cycle.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/replaceable.h"
#include "engine/model/support_folders.h"
#include "engine/model/edit_state.h"
#include "engine/plan/base_2d_view.h"
#include "tools/common/edit_tools.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/plotara/site_exchange.h"
#include "tests/engine/model/transform_fixture.h"

namespace {

using PlotaraTransformTest = TransformTest;

TEST_F(PlotaraTransformTest, TheSurveyToolMovesEveryPoint)
{
    // The two points differ in their trailing flags, yet both must move by (2, 0, 3).
    ScopedReplacement<void(Objex*, const TransformRecord*)> tool(TranslateObject, &PlotaraTranslateObject);
    Objex* object = Shape(kOpenPolygonObj, {{{0, 0, 0}, {}, {}, false}, {{1, 0, 1}, {}, {}, true, true}});
    TransformRecord record;
    record.offset = {2, 0, 3};
    TranslateObject(object, &record);
    ExpectVector(PointAt(object, 0)->position, {2, 0, 3});
    ExpectVector(PointAt(object, 1)->position, {3, 0, 4});
}

TEST(PlotaraReplacements, InstallFillsTheSlot)
{
    InstallPlotaraReplacements();
    EXPECT_EQ(TranslateObject.Current(), &PlotaraTranslateObject);
    EXPECT_EQ(PlugInFileRead.Current(), &PlotaraPlugInFileRead);
    EXPECT_EQ(DoWriteObjectsToHub.Current(), &PlotaraWriteObjectsToHub);
    // The room tool's forms that the site survey tool shares.
    EXPECT_EQ(ResetStandardTool.Current(), &ToolResetStandardTool);
    EXPECT_EQ(Base2DViewDrawViewPoint.Current(), &DrawNoViewPoint);
    EXPECT_EQ(TrackObject.Current(), &PlotaraTrackObject);
    EXPECT_EQ(UndoNameAfterTracking.Current(), &PlotaraUndoNameAfterTracking);
    // The install is not scoped, so the slots are restored by hand, including some not compared
    // above; otherwise later tests would call the tool's forms. The unary plus turns the lambdas
    // into plain function pointers, giving the list one element type.
    for (auto restore : {+[] { TranslateObject.Restore(); }, +[] { PlugInFileRead.Restore(); },
                         +[] { DoReadPlugInObjects.Restore(); }, +[] { DoWriteObjectsToHub.Restore(); },
                         +[] { DoWriteBlackBoxToHub.Restore(); }, +[] { LocalDomainAuxletPath.Restore(); },
                         +[] { KeyFileWrite.Restore(); }, +[] { ReadAPlugInObject.Restore(); },
                         +[] { ResetStandardTool.Restore(); }, +[] { Base2DViewDrawViewPoint.Restore(); },
                         +[] { TrackObject.Restore(); }, +[] { UndoNameAfterTracking.Restore(); }})
        restore();
}

}  // namespace
