/*
 * Tests the functions the roof tool puts into the engine's replaceable slots, one at a time
 * through a ScopedReplacement or all together through InstallTeguloReplacements. The dispatch
 * tests build a few walls, roofs and other shapes, select them, send a command over the layers and
 * compare which objects changed and which stayed. Slots and the panel drawer outlive a single
 * test, so the tests that install the whole set restore the slots before they end.
 */
#include "tools/tegulo/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/selection.h"
#include "engine/model/groups_floors.h"
#include "engine/model/top_level_commands.h"
#include "tools/common/deletion_list.h"
#include "tools/tegulo/roof/roof_trimming.h"
#include "tools/common/tool_result.h"
#include "tools/common/tool_selection.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/support_folders.h"
#include "engine/tracking/slots.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_start_up.h"
#include "tools/tegulo/roof_tracking.h"
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/print_scales.h"
#include "tools/tegulo/roof_preferences.h"
#endif
#include "engine/model/replaceable.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/selection_handles.h"
#include "tests/engine/model/transform_fixture.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

class TeguloDispatchTest : public TransformTest {
protected:
    static int CountLayerObjects(const Layer* layer)
    {
        int count = 0;
        for (const Objex* o = layer->firstObject; o; o = o->next)
            ++count;
        return count;
    }

    // Sends one command to the selected objects, starting from the document's first layer. The
    // record travels as a plain integer, so it must stay alive for the whole call, and its type
    // has to suit the command: a TransformRecord for a move, the settings for a nudge.
    void Walk(int32_t command, const void* record = nullptr)
    {
        SelectedObjectAllLayers(doc->itsLayers, 1, command, reinterpret_cast<intptr_t>(record));
    }
};

TEST_F(TeguloDispatchTest, TheRoofToolLeavesWallsWhereTheyAre)
{
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> tool(SelectedObject, &TeguloSelectedObject);
    Objex* wall = Wall({0, 10});
    SelectAll(wall);
    Objex* path = Shape(kPathwayObj, {{{0, 0, 0}}});
    TransformRecord record;
    record.offset = {5, 0, 0};
    Walk(kMoveCommand, &record);
    // The offset of 5 takes the path from x 0 to 5, which proves that the command ran; the wall,
    // selected as well, keeps 0 and 10.
    EXPECT_EQ(Xs(wall), (std::vector<float>{0, 10}));
    EXPECT_EQ(Xs(path), std::vector<float>{5});
    settings->snapToGrid = 0;
    Walk(kNudgeLeftCommand, settings);
    EXPECT_EQ(Xs(wall), (std::vector<float>{0, 10}));
    Walk(kSmoothCommand);  // other commands still reach walls
    EXPECT_EQ(shell.CountCalls("Update3DWall", wall), 0);
}

TEST(TeguloReplacements, InstallFillsTheSlot)
{
    InstallTeguloReplacements();
    EXPECT_EQ(SelectedObject.Current(), &TeguloSelectedObject);
    EXPECT_EQ(DrawPointKeyEntryHandle.Current(), &TeguloDrawPointKeyEntryHandle);
    EXPECT_EQ(TopLevelObject.Current(), &TeguloTopLevelObject);
    EXPECT_EQ(SetDocStateMetricDefaults.Current(), &TeguloSetDocStateMetricDefaults);
    EXPECT_EQ(CanObjectBeSelected.Current(), &TeguloCanObjectBeSelected);
    EXPECT_EQ(ReadAPlugInObject.Current(), &TeguloReadAPlugInObject);
    EXPECT_EQ(DeselectAllAttachmentObjects.Current(), &TeguloDeselectAllAttachmentObjects);
    EXPECT_EQ(DoWriteObjectsToHub.Current(), &TeguloWriteObjectsToHub);
    EXPECT_EQ(DoWriteBlackBoxToHub.Current(), &EmptyDoWriteBlackBoxToHub);
    EXPECT_EQ(TrackObject.Current(), &TeguloTrackObject);
    EXPECT_EQ(EvaluatePoint.Current(), &TeguloEvaluatePoint);
    EXPECT_EQ(TrackFourPtRoof.Current(), &TeguloTrackFourPtRoof);
    EXPECT_EQ(TrackThreePtRoof.Current(), &TeguloTrackThreePtRoof);
    EXPECT_EQ(UndoNameAfterTracking.Current(), &TeguloUndoNameAfterTracking);
    EXPECT_EQ(ApplicationTemporaryPath.Current(), &TeguloApplicationTemporaryPath);
    EXPECT_EQ(UndoSnapshotNamePrefix.Current(), &TeguloUndoSnapshotNamePrefix);
    EXPECT_EQ(RestoreState.Current(), &TeguloRestoreState);
    EXPECT_EQ(DoUndo.Current(), &TeguloDoUndo);
    EXPECT_EQ(DoRedo.Current(), &TeguloDoRedo);
#ifdef DOMISTO_TOOL_FRAME
    // These slots are checked only when DOMISTO_TOOL_FRAME is defined, the same condition that
    // brings in the headers declaring their replacements.
    EXPECT_EQ(TerminateApplication.Current(), &TeguloTerminateApplication);
    EXPECT_EQ(CalculatePaperScale.Current(), &ToolCalculatePaperScale);
    EXPECT_EQ(CalculateTileScale.Current(), &ToolCalculateTileScale);
    EXPECT_EQ(RegisterPreferenceDefaults.Current(), &RegisterTeguloPreferenceDefaults);
#endif
    RestoreTeguloReplacements();
    EXPECT_FALSE(TrackObject.IsReplaced());
    EXPECT_FALSE(RestoreState.IsReplaced());
    // Clears whatever may still be replaced, so that tests running later in the same process start
    // from the host's functions.
    RestoreEveryReplacedSlot();
}

TEST_F(TeguloDispatchTest, KeyEntryMarksSkipWallsAndLonePoints)
{
    ScopedReplacement<void(Poinz*)> tool(DrawPointKeyEntryHandle, &TeguloDrawPointKeyEntryHandle);
    QImage page(100, 100, QImage::Format_RGB32);
    // The image, the painter and the scope are declared in this order because they are destroyed
    // in reverse: a QPainter has to finish before the image it paints on goes away.
    QPainter painter(&page);
    ScopedPlanPainter current(&painter);
    Objex* wall = Wall({0, 10});
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    Poinz* lone = CreatePointAt(5, 0, 5, nullptr);
    for (Poinz* skipped : {wall->firstPoint, lone}) {
        DrawPointKeyEntryHandle(skipped);
        EXPECT_EQ(skipped->pointSpareShort, 0);
        // A skipped point must not use up a mark: the flag is still 1 when the first roof point is
        // drawn.
        EXPECT_EQ(gKeyEntrySelectionFlag, 1);
    }
    DrawPointKeyEntryHandle(roof->firstPoint);
    // Two roof points drawn in a row take opposite marks, 1 and then -1, so the order of these two
    // calls matters.
    DrawPointKeyEntryHandle(roof->firstPoint->next);
    EXPECT_EQ(roof->firstPoint->pointSpareShort, 1);
    EXPECT_EQ(roof->firstPoint->next->pointSpareShort, -1);
    // The lone point was created without an owning object, so the test disposes of it itself.
    DisposePoint(lone);
}

TEST(TeguloReplacements, OnlyRoofKindsAndExteriorWallsAreSelectable)
{
    struct Case {
        int16_t type;
        int32_t subtype;
        bool selectable;
    };
    // For walls the subtype decides: the same kWallObj is selectable as an exterior wall and
    // refused with subtype 0.
    const Case cases[] = {{kRoofObj, 0, true},      {kRoofPanelObj, 0, true}, {kRoofArrowObj, 0, true},
                          {kSkylightObj, 0, true},  {kDormerObj, 0, true},    {kWallObj, kExteriorWallSubtype, true},
                          {kWallObj, 0, false},     {kDoorObj, 0, false},     {kFloorObj, 0, false}};
    for (const Case& c : cases) {
        // Zeroed apart from type and subtype, so the answer can depend on nothing else in the
        // object.
        Objex object{};
        object.type = c.type;
        object.subtype = c.subtype;
        EXPECT_EQ(TeguloCanObjectBeSelected(&object), c.selectable) << c.type;
        // While snapping, the rule accepts even the kinds it refuses for selection, such as doors
        // and floors. The flag is global and has to be false again before the next case checks the
        // selection rule.
        gSnapping = true;
        EXPECT_TRUE(TeguloCanObjectBeSelected(&object));
        gSnapping = false;
    }
    EXPECT_FALSE(TeguloCanObjectBeSelected(nullptr));
}

TEST_F(TeguloDispatchTest, DeleteKeyRemovesAndBooksOnlyUnlockedRoofs)
{
    ScopedReplacement<void(Objex*, int32_t, intptr_t)> tool(TopLevelObject, &TeguloTopLevelObject);
    Objex* wall = Wall({0, 10, 20}, true);
    wall->subtype = kExteriorWallSubtype;
    Objex* panel = Shape(kRoofPanelObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}}, true);
    Objex* locked = Shape(kRoofPanelObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}}, true);
    Objex* line = Shape(kLineObj, {{{0, 0, 0}}, {{5, 0, 0}}});
    for (Objex* o : {wall, panel, locked, line})
        SelectAll(o);
    // Both panels have the same shape and are both selected, so the lock on the first point is the
    // only thing that can save this one from the delete.
    locked->firstPoint->locked = 1;
    // Read before the delete, because the panel pointer must not be followed once the object is
    // gone.
    const uint32_t panelID = panel->objectID;
    TopLevelObjectAllLayers(doc->itsLayers, kDeleteObjectsCommand, reinterpret_cast<intptr_t>(settings));
    EXPECT_EQ(GetObjectFromObjectID(panelID), nullptr);
    EXPECT_EQ(GetObjectFromObjectID(wall->objectID), wall);
    EXPECT_EQ(GetObjectFromObjectID(locked->objectID), locked);
    EXPECT_EQ(GetObjectFromObjectID(line->objectID), line);
    ASSERT_NE(gDeletionList, nullptr);
    EXPECT_EQ(gDeletionList->objectID, panelID);
    // One entry in the list means that the wall, the locked panel and the line were not booked as
    // deleted.
    EXPECT_EQ(gDeletionList->next, nullptr);
}

TEST_F(TeguloDispatchTest, WallsStayOnTheirFloorWhenTheSelectionMovesUp)
{
    ScopedReplacement<void(Objex*, int32_t, intptr_t)> tool(TopLevelObject, &TeguloTopLevelObject);
    Layer* first = doc->itsLayers;
    Objex* wall = Wall({0, 10, 20}, true, first);
    wall->subtype = kExteriorWallSubtype;
    Objex* roof = Shape(kRoofObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}}, true);
    SelectAll(wall);
    SelectAll(roof);
    TopLevelObjectAllLayers(doc->itsLayers, kMoveToUpperFloor, reinterpret_cast<intptr_t>(settings));
    EXPECT_EQ(wall->layer, first);
    // The wall is passed over by the move but not deselected, so it is still a candidate for the
    // copy command below.
    EXPECT_TRUE(IsObjectSelected(wall));
    EXPECT_EQ(roof->layer, first->next);
    // Counted after the move, so the departure of the roof is not taken for an effect of the copy.
    // The wall is still selected here, and a copy of it landing on this layer would raise the
    // count.
    const int before = CountLayerObjects(first);
    TopLevelObjectLayer(first, kCopyToLowerFloor, reinterpret_cast<intptr_t>(settings));
    EXPECT_EQ(CountLayerObjects(first), before);  // nothing copied
}

TEST_F(TeguloDispatchTest, MetricDefaultsLeaveLayersAndOtherSizesImperial)
{
    InitializeDocState(settings);
    // The host's conversion runs on a separate copy, which leaves the real settings imperial until
    // the tool's version is called and gives reference values to compare with.
    DocState host = *settings;
    HostSetDocStateMetricDefaults(&host);
    // Read after the host's call, so the baseline already holds any change that call makes to the
    // layers. A later difference can then come only from the tool's version.
    const float layerHeight = doc->itsLayers->height;
    const float bathTub = settings->bathTubLength;
    TeguloSetDocStateMetricDefaults(settings);
    EXPECT_FLOAT_EQ(settings->interiorWallThickness, 3.937f);
    EXPECT_FLOAT_EQ(settings->flyAltitude, 1999.999f);
    EXPECT_EQ(settings->setting078, 11);
    // Each value written is the host's for that field.
    EXPECT_EQ(settings->wallHeight2, host.wallHeight2);
    EXPECT_EQ(settings->skylightFrameWidth, host.skylightFrameWidth);
    EXPECT_EQ(settings->foundationWidth, host.foundationWidth);
    EXPECT_EQ(doc->itsLayers->height, layerHeight);
    EXPECT_EQ(settings->bathTubLength, bathTub);
    // Passes simply by returning: a null state has to be tolerated.
    TeguloSetDocStateMetricDefaults(nullptr);  // nothing to write into
}

TEST_F(TeguloDispatchTest, CutAndCopyTakeNoWallAndSelectAllOnlyRoofKinds)
{
    ScopedReplacement<bool(const Objex*)> rule(CanObjectBeSelected, &TeguloCanObjectBeSelected);
    Objex* wall = Wall({0, 10, 20}, true);
    wall->subtype = kExteriorWallSubtype;
    Objex* door = Attach(wall, 0);
    Objex* inner = Wall({0, 5});
    Objex* panel = Shape(kRoofPanelObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}}, true);
    Objex* line = Shape(kLineObj, {{{0, 0, 0}}, {{5, 0, 0}}});
    // Deselects these four first, so that the later checks on the inner wall and the line show
    // what SelectVisualLayer did and not a selection left from building them.
    for (Objex* o : {wall, inner, panel, line})
        SelectObj(o, kDeselect, 0);
    for (Objex* o : {wall, door, panel})
        SelectAll(o);
    // Drops the exterior wall from the selection although the selection rule allows it, while the
    // panel stays selected for the cut or copy.
    TeguloDeselectAllAttachmentObjects();
    EXPECT_FALSE(IsObjectSelected(wall));
    EXPECT_TRUE(IsObjectSelected(panel));

    SelectVisualLayer(doc->itsCurLayer, kSelect, 0);
    // Selecting the whole layer goes by the selection rule instead, so the exterior wall comes
    // back; the inner wall and the line stay out.
    EXPECT_TRUE(IsObjectSelected(wall));
    EXPECT_TRUE(IsObjectSelected(panel));
    EXPECT_FALSE(IsObjectSelected(inner));
    EXPECT_FALSE(IsObjectSelected(line));
}

}  // namespace

namespace {

// Sections become panels only through the drawer the roof tool installs:
// without it a generation leaves the design as it was.
class TeguloPanelDrawerTest : public TransformTest {};

TEST_F(TeguloPanelDrawerTest, TheInstalledReplacementsDrawGeneratedSectionsAsPanels)
{
    Objex* house = Shape(kWallObj, {{{0, 0, 0}}, {{240, 0, 0}}, {{240, 0, 160}}, {{0, 0, 160}}});
    house->subtype = kExteriorWallSubtype;
    house->closed = 1;
    house->penWidth = 6.0f;
    for (Poinz* p = house->firstPoint; p; p = p->next)
        p->startHeight = 96.0f;
    // The roof state has to exist on the closed wall before GenerateRoof is called, so the test
    // stops here without it.
    ASSERT_NE(CreateRoofStateForWall(house), nullptr);
    const auto panels = [&] {
        int count = 0;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            count += o->type == kRoofPanelObj ? 1 : 0;
        return count;
    };
    // Other tests leave the tool's drawer installed: start from the host's.
    RestoreEveryReplacedSlot();
    // The drawer is set through a function of its own, so it is cleared in a separate step from
    // the slots.
    SetRoofPanelDrawer(nullptr);
    GenerateRoof(house);
    EXPECT_EQ(panels(), 0) << "no drawer yet";
    InstallTeguloReplacements();
    GenerateRoof(house);
    // The count was 0 after the first generation, so all four panels come from this one: one for
    // each side of the 240 by 160 house.
    EXPECT_EQ(panels(), 4);
    RestoreEveryReplacedSlot();
    SetRoofPanelDrawer(nullptr);
}

}  // namespace
