// The command handler on a document in its window: edits, the clipboard,
// floors, plans, areas, the commands on the object under the context menu,
// the plan view's forwarding of menu actions and the floor pop-up.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/clipboard.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/view_state.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/shell/core/window_input.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the shared command handler against a new document in its own window and reads the outcome
// from the layers, the document settings, the undo name, the status text and the alerts that the
// host fixture records. The commands take no document argument; they work on the current one, so
// the window is made main before the first command runs. The clipboard, the clip's layer, the
// floor mode and the plan click seams are globals that outlive a test, so tear-down puts them
// back. The helpers build objects directly in the model, which lets a test choose layer, plan and
// selection without going through the mouse.
class EventHandlerTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The seams are set before the document exists, so nothing done while the window opens can
        // reach functions that another test put there.
        gPlanClickSeams = kRecordingPlanClickSeams;
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        controller->windowDidBecomeMain();
        model = document->documentModel();
        settings = model->itsDocState;
        // Unit system 3 gives areas in square feet, which the exact status texts below rely on.
        settings->unitSystem = 3;
        handler = Win32EventHandler::sharedEventHandler();
    }

    void TearDown() override
    {
        gPlanClickSeams = kRecordingPlanClickSeams;
        gPrivateScrap.clear();
        // The pointer may name a layer of this test's document, so it is dropped before the base
        // class tears down.
        gClipboardLayer = nullptr;
        gWorkingFloorVisibleOnly = 0;
        HostTest::TearDown();
    }

    // Walks the layer list from the bottom floor, with index 0 as the first floor. An index past
    // the last layer gives null, because the walk stops at the end of the list.
    Layer* Floor(int index) const
    {
        Layer* layer = model->itsLayers;
        for (int i = 0; i < index && layer; ++i)
            layer = layer->next;
        return layer;
    }

    // Counts by following the next links of the layer's own list, so an object attached to another
    // as a child is not counted. A null layer counts as empty.
    static int Count(const Layer* layer)
    {
        int n = 0;
        for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
            ++n;
        return n;
    }

    // An object of the type through the points (x, z), on the current layer.
    Objex* Make(int16_t type, std::initializer_list<std::pair<float, float>> points, bool selected = true,
                Layer* layer = nullptr)
    {
        const RGBColor black;
        Objex* o = CreateObject(type, 1, 1, black, black, 4.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
        // The order of the points matters: the first pair becomes firstPoint, which the tests on
        // mirroring, stairs and wall lengths read.
        for (const auto& [x, z] : points)
            AppendPointToObject(CreatePointAt(x, 0.0f, z, o), o);
        // Bit 2 is the Floor plan. A test that needs another plan overwrites planBits after the
        // object is made.
        o->planBits = 2;
        AppendObjectToLayer(o, layer ? layer : model->itsCurLayer);
        // The bounds come from the points, so they are computed after the last point is appended
        // and before the object is selected.
        UpdateObjectBounds(o);
        if (selected)
            SelectObj(o, kSelect, 0);
        return o;
    }

    QString status() const { return controller->statusText()->text(); }

    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
    DocState* settings = nullptr;
    Win32EventHandler* handler = nullptr;
};

// ---- clipboard and edits ----

TEST_F(EventHandlerTest, MirrorAddsAFlippedCopyAsOneStepAndKeepsTheClipboard)
{
    Objex* original = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    // Stores the state with one rectangle, so that the undo at the end has a step to go back to.
    StoreUndo("Rectangle");
    const std::vector<uint8_t> earlierClip = {1, 2, 3, 4};
    // Four marker bytes stand in for an earlier copy. Together with the layer, name and offset set
    // below they show that a mirror leaves the user's clipboard as it found it.
    gPrivateScrap = earlierClip;
    gClipboardLayer = Floor(1);
    std::strcpy(gClipboardLayerName, "Second Floor");
    gPasteOffset = 72.0f;

    handler->mirrorObjectsUsingCommand(command::kMirrorLeftRight);

    ASSERT_EQ(Count(model->itsCurLayer), 2);
    // The copy is appended behind the original in the layer's list. The rectangle spans x from 0
    // to 50, so mirroring takes x to 50 - x and the copy's first point moves from 0 to 50.
    Objex* copy = original->next;
    EXPECT_FLOAT_EQ(original->firstPoint->position.x, 0.0f);  // stays where it was
    EXPECT_FLOAT_EQ(copy->firstPoint->position.x, 50.0f);     // mirrored about x = 25
    EXPECT_FLOAT_EQ(copy->firstPoint->position.z, 0.0f);
    EXPECT_EQ(UndoActionName(), "Mirror");
    EXPECT_EQ(gPrivateScrap, earlierClip);
    EXPECT_EQ(gClipboardLayer, Floor(1));
    EXPECT_STREQ(gClipboardLayerName, "Second Floor");
    EXPECT_FLOAT_EQ(gPasteOffset, 72.0f);
    // Both flags must be back at their resting values once the command returns: undo recording on,
    // mirroring off.
    EXPECT_EQ(gUndoActive, 1);
    EXPECT_EQ(gMirroring, 0);

    // One step: undoing it takes the copy away again.
    DoUndo();
    EXPECT_EQ(Count(gCurDocument->itsCurLayer), 1);
}

TEST_F(EventHandlerTest, MirrorOrFlipWithNothingToChangeStoresNothing)
{
    const std::string before = UndoActionName();
    // The clip must not be empty here: a mirror that pasted without having copied anything would
    // bring this old clip into the layer.
    gPrivateScrap = {9, 9};
    gClipboardLayer = Floor(0);
    handler->mirrorObjectsUsingCommand(command::kMirrorLeftRight);
    handler->flipObjectsUsingCommand(command::kFlipLeftRight);
    EXPECT_EQ(Count(model->itsCurLayer), 0);  // the earlier clip was not pasted
    EXPECT_EQ(UndoActionName(), before);

    AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    handler->mirrorObjectsUsingCommand(4242);  // no mirror: no copy either
    EXPECT_EQ(Count(model->itsCurLayer), 1);
    // With a rectangle selected the same command does store a step, which shows that the unchanged
    // undo name above came from the empty selection.
    handler->flipObjectsUsingCommand(command::kFlipTopBottom);
    EXPECT_EQ(UndoActionName(), "Flip");
}

TEST_F(EventHandlerTest, CopyLeavesAttachmentsOutAndPasteComesBackToTheTopView)
{
    Objex* wall = Make(kWallObj, {{0, 0}, {200, 0}}, false);
    const RGBColor black;
    Objex* door = CreateObject(kDoorObj, 0, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                               model->itsCurLayer, nullptr);
    AppendPointToObject(CreatePointAt(50, 0, 0, door), door);
    // The door becomes a child of the wall. It is then the sole selected object, so the copy finds
    // nothing it may take and the clipboard stays empty.
    AppendChildToObject(door, wall);
    SelectObj(door, kSelect, 0);
    handler->copyObjects();
    EXPECT_TRUE(gPrivateScrap.empty());

    AddRectangle(model->itsCurLayer, 300, 0, 50, true);
    handler->copyObjects();
    ASSERT_FALSE(gPrivateScrap.empty());
    // An elevation is current: the paste goes back to the plan seen from above.
    gXViewAngle = 0.0f;
    gYViewAngle = 0.0f;
    // Makes sure the zero angles really left the top view; otherwise the check after the paste
    // would pass without the paste having changed anything.
    ASSERT_NE(GetCurrentView(), command::kTopView);
    handler->pasteObjects();
    EXPECT_EQ(GetCurrentView(), command::kTopView);
    // The wall, the rectangle and the pasted rectangle. The door hangs under the wall and is not
    // in the count.
    EXPECT_EQ(Count(model->itsCurLayer), 3);
    EXPECT_EQ(UndoActionName(), "Paste");
}

TEST_F(EventHandlerTest, CutStoresCutAndEmptiesTheStatusText)
{
    AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    // Text is put there first so that the empty status after the cut is the work of the cut.
    controller->setStatusBarText("Width: 4'");
    handler->cutObjects();
    EXPECT_EQ(Count(model->itsCurLayer), 0);
    EXPECT_FALSE(gPrivateScrap.empty());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(UndoActionName(), "Cut");
}

TEST_F(EventHandlerTest, SelectAllTakesTheShownPlansAndShowsTheSize)
{
    settings->drawingScale = 72.0f;  // a plan unit is an inch
    settings->worldUnitCode = 1;
    Objex* a = AddRectangle(model->itsCurLayer, 0, 0, 48, false);
    Objex* hidden = AddRectangle(model->itsCurLayer, 100, 0, 48, false);
    hidden->planBits = 64;  // the Deck plan, not shown with the Floor plan
    handler->selectAllObjects();
    EXPECT_TRUE(IsObjectSelected(a));
    EXPECT_FALSE(IsObjectSelected(hidden));
    // The size covers the selected object alone. Had the hidden rectangle, which reaches from x =
    // 100 to 148, been taken too, the width would be 148 instead of 48.
    EXPECT_FLOAT_EQ(gWidthHeightDepth[0], 48.0f);
    EXPECT_FLOAT_EQ(gWidthHeightDepth[2], 48.0f);
    EXPECT_TRUE(status().contains("Width")) << status().toStdString();
}

// ---- floors and plans ----

TEST_F(EventHandlerTest, VisiblePlansToggleAndTheWorkingPlanRemembersTheMask)
{
    settings->currentPlan = 2;
    // 270 is 256 + 8 + 4 + 2, so bit 16 is clear at the start and the working plan's own bit, 2,
    // is set.
    settings->visiblePlans = 270;
    // The last digit of the command picks the bit: 11004 stands for 1 << 4 = 16. The first call
    // turns 270 into 286 and the second brings it back, with the remembered mask following both
    // times.
    handler->setVisiblePlansUsingCommand(11004);  // Roofing
    EXPECT_EQ(settings->visiblePlans, 270 | 16);
    EXPECT_EQ(settings->floorPlanMask, 270 | 16);
    handler->setVisiblePlansUsingCommand(11004);
    EXPECT_EQ(settings->visiblePlans, 270);
    EXPECT_EQ(settings->floorPlanMask, 270);
    // 11001 is bit 2, the working plan itself. After two calls the mask must be as before, whether
    // or not a single call changes it.
    handler->setVisiblePlansUsingCommand(11001);
    handler->setVisiblePlansUsingCommand(11001);
    EXPECT_EQ(settings->visiblePlans, 270);
    handler->setVisiblePlansUsingCommand(4242);
    EXPECT_EQ(settings->visiblePlans, 270);
}

TEST_F(EventHandlerTest, WorkingOnAFloorShowsHidesAndPicksThePlanOfNewWalls)
{
    // Each row starts with one floor visible and active. In the normal mode the floor left behind
    // stays visible, as in the second row, where floors 0 and 2 end up shown. In the
    // working-floor-only mode it is hidden, as in the fourth row, where going from floor 2 to
    // floor 0 leaves just floor 0.
    const struct {
        int startFloor;  // 0-based floor active before
        bool workingOnly;
        int32_t command;
        int currentFloor;
        bool visible[3];
        int32_t wallPlan;  // the settings' plan for new exterior walls
    } cases[] = {
        {1, false, command::kViewWorkingFloorOnly, 1, {false, true, false}, 1},
        {0, false, command::kWorkOnThirdFloor, 2, {true, false, true}, 2},
        {0, false, command::kWorkOnSecondFloor, 1, {true, true, false}, 2},
        {2, true, command::kWorkOnFirstFloor, 0, {true, false, false}, 1},
        {1, true, command::kViewAllFloors, 1, {true, true, true}, 1},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            Floor(i)->visible = i == c.startFloor;
            Floor(i)->active = i == c.startFloor;
        }
        model->itsCurLayer = Floor(c.startFloor);
        gWorkingFloorVisibleOnly = c.workingOnly;
        // Starting from 1, the Foundation plan, shows which commands change the value. The first
        // and third rows both end on the second floor, yet only the work-on command turns it into
        // 2, the Floor plan; the view commands leave it alone.
        settings->wallFoundation = 1;
        handler->workOnFloorUsingCommand(c.command);
        EXPECT_EQ(model->itsCurLayer, Floor(c.currentFloor)) << c.command;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Floor(i)->visible != 0, c.visible[i]) << c.command << " floor " << i;
            EXPECT_EQ(Floor(i)->active != 0, i == c.currentFloor) << c.command << " floor " << i;
        }
        EXPECT_EQ(settings->wallFoundation, c.wallPlan) << c.command;
    }
    // The last row began in the working-floor-only mode, so viewing all floors must have switched
    // that mode off.
    EXPECT_EQ(gWorkingFloorVisibleOnly, 0);
    // The floor pop-up follows a floor command.
    handler->workOnFloorUsingCommand(command::kWorkOnThirdFloor);
    EXPECT_EQ(controller->activeFloorTBPopUpButton()->currentData().toInt(), command::kWorkOnThirdFloor);
}

TEST_F(EventHandlerTest, NeighbouringFloorsMoveCopyAndRefuseAtTheEnds)
{
    Objex* shape = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    handler->copyObjectsToUpperFloor();
    EXPECT_EQ(Count(Floor(0)), 1);
    EXPECT_EQ(Count(Floor(1)), 1);
    EXPECT_EQ(UndoActionName(), "Copy To Upper Floor");
    // The shape on the first floor is selected again so that the move has the original to work on.
    SelectObj(shape, kSelect, 0);
    handler->moveObjectsToUpperFloor();
    EXPECT_EQ(Count(Floor(0)), 0);
    // The earlier copy stays on the second floor and the moved shape joins it, which makes two.
    EXPECT_EQ(Count(Floor(1)), 2);
    EXPECT_EQ(UndoActionName(), "Move To Upper Floor");

    const struct {
        int floor;
        void (Win32EventHandler::*command)();
        // The title is compared with the alert's message, and the message field below with the
        // alert's informative text.
        const char* title;
        const char* message;
    } refusals[] = {
        {2, &Win32EventHandler::copyObjectsToUpperFloor, "Unable to copy objects to upper floor.",
         "You are currently on the top floor."},
        {2, &Win32EventHandler::moveObjectsToUpperFloor, "Unable to move objects to upper floor.",
         "You are currently on the top floor."},
        {0, &Win32EventHandler::copyObjectsToLowerFloor, "Unable to copy objects to lower floor.",
         "You are currently on the bottom floor."},
        {0, &Win32EventHandler::moveObjectsToLowerFloor, "Unable to move objects to lower floor.",
         "You are currently on the bottom floor."},
    };
    for (const auto& r : refusals) {
        model->itsCurLayer = Floor(r.floor);
        Floor(r.floor)->visible = 1;
        // Something has to be selected, so that the refusal can come only from the floor being the
        // last one in that direction.
        AddRectangle(model->itsCurLayer, 0, 0, 50, true);
        const std::string undo = UndoActionName();
        // Alerts pile up over the rows, so each row looks for exactly one more than before.
        const size_t alerts = shell.alerts().size();
        (handler->*r.command)();
        ASSERT_EQ(shell.alerts().size(), alerts + 1) << r.title;
        EXPECT_EQ(shell.alerts().back().message, r.title);
        EXPECT_EQ(shell.alerts().back().informative, r.message);
        EXPECT_TRUE(shell.alerts().back().sheet);
        EXPECT_EQ(UndoActionName(), undo);
    }
}

TEST_F(EventHandlerTest, MoveToPlanSetsThePlanAndWorkOnPlanPicksTheTab)
{
    Objex* shape = AddRectangle(model->itsCurLayer, 0, 0, 50, true);
    handler->moveObjectsToPlanUsingCommand(command::kMoveToDetailPlan);
    // The plan is replaced and not added: bit 2 or any other earlier bit would make the value
    // differ from 256.
    EXPECT_EQ(shape->planBits, 256);
    EXPECT_FALSE(IsObjectSelected(shape));
    EXPECT_EQ(UndoActionName(), "Move To Plan");
    // The first move cleared the selection, so the shape has to be selected again for the second
    // one.
    SelectObj(shape, kSelect, 0);
    // The offset from the first command is the bit number: 2 gives 1 << 2 = 4. The undo name of
    // this command is spelled with a small "to", unlike the one above.
    handler->moveToPlanUsingCommand(command::kFirstMoveToPlan + 2);
    EXPECT_EQ(shape->planBits, 4);
    EXPECT_EQ(UndoActionName(), "Move to Plan");

    handler->workOnPlanUsingCommand(command::kFirstWorkOnPlan + 4);  // Roofing
    // Tab index and plan bit go together: index 4 belongs to 1 << 4 = 16.
    EXPECT_EQ(controller->docTabView()->currentIndex(), 4);
    EXPECT_EQ(settings->currentPlan, 16);
    handler->workOnPlanUsingCommand(command::kWorkOnDetailPlan);
    EXPECT_EQ(settings->currentPlan, 256);
}

// ---- areas ----

TEST_F(EventHandlerTest, AreaReadoutsTellTheirUnitsAndTheFullValue)
{
    // At scale 72 a unit is an inch, so at 36 it is half an inch. A side of 144 units is then 72
    // inches or 6 feet, and the area is 6 x 6 = 36 square feet.
    settings->drawingScale = 36.0f;
    settings->worldUnitCode = 1;
    Make(kFloorObj, {{0, 0}, {144, 0}, {144, 144}, {0, 144}});
    handler->calculateAndDisplayArea();
    EXPECT_EQ(status(), "Area: 36 sq.ft.");

    // The two readouts choose their units differently. The area of the selection is in square feet
    // just for system 3, while the floor area is in square metres just for system 4. Systems 0, 1
    // and 5 therefore show metres in the first and feet in the second.
    for (const int16_t units : {0, 1, 3, 4, 5}) {
        settings->unitSystem = units;
        handler->calculateAndDisplayArea();
        EXPECT_EQ(status().endsWith(units == 3 ? "sq.ft." : "sq.m."), true) << units;
        // Each round adds another closed exterior wall to the floor, so the floor area itself is
        // not compared, just its label and its unit.
        Objex* wall = Make(kWallObj, {{0, 0}, {144, 0}, {144, 144}, {0, 144}}, false);
        wall->subtype = kExteriorWallSubtype;
        handler->calculateFloorAreaUsingCommand(command::kFirstFloorArea);
        EXPECT_TRUE(status().startsWith("First Floor Area: ")) << status().toStdString();
        EXPECT_EQ(status().endsWith(units == 4 ? "sq.m." : "sq.ft."), true) << units;
    }

    // 40,000 square feet: not cut to 16 bits.
    settings->unitSystem = 3;
    // The small floor is still selected and would be added to the area of the large one.
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    // 4800 half-inch units are 200 feet, and 200 x 200 = 40,000, which is above 32,767, the
    // largest signed 16-bit value.
    Make(kFloorObj, {{0, 0}, {4800, 0}, {4800, 4800}, {0, 4800}});
    handler->calculateAndDisplayArea();
    EXPECT_EQ(status(), "Area: 40000 sq.ft.");
}

// ---- terrain, plants and the object under the context menu ----

TEST_F(EventHandlerTest, FloatingAWallIsRefusedButStillStored)
{
    Make(kWallObj, {{0, 0}, {100, 0}});
    handler->floatObjectAboveTopo();
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Unable to elevate some objects.");
    EXPECT_EQ(shell.alerts().back().informative,
              "Wall and cabinet objects cannot float above the topography.  The elevation of these objects will not "
              "be changed.");
    // The alert does not end the command: the undo step is stored after it all the same.
    EXPECT_EQ(UndoActionName(), "Float Above Topography");
}

TEST_F(EventHandlerTest, PlantFillWithoutAPlantTellsTheUser)
{
    handler->fillObjectWithPlantsUsingWindow(controller->window());
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "No plant selected.");
    EXPECT_EQ(shell.alerts().back().informative, "You must select a plant before attempting to use this feature.");
}

TEST_F(EventHandlerTest, ContextObjectCommandsActOnlyOnAnObjectThatStillExists)
{
    Objex* wall = Make(kWallObj, {{0, 0}, {100, 0}}, false);
    wall->subtype = kExteriorWallSubtype;
    // The context object is kept as an ID and not as a pointer, so a command can look it up and
    // find that it is gone. The wall is not selected, which shows that the command goes by this
    // ID.
    gContextFoundObj = wall->objectID;
    handler->convertWallTypeUsingCommand(command::kConvertWallToInterior);
    EXPECT_NE(wall->subtype, kExteriorWallSubtype);
    EXPECT_EQ(UndoActionName(), "Convert Wall to Interior");

    Objex* stair = Make(kStaircaseObj, {{0, 0}, {100, 0}}, false);
    gContextFoundObj = stair->objectID;
    handler->reverseStairDirection();
    // The points ran from x = 0 to 100; reversed, the first one is at 100.
    EXPECT_FLOAT_EQ(stair->firstPoint->position.x, 100.0f);
    EXPECT_EQ(UndoActionName(), "Reverse Staircase Direction");

    // Gone since the menu closed: nothing happens.
    DeleteObj(stair);
    // gContextFoundObj still holds the ID of the deleted stair, so the next two commands must fail
    // to find it. The ID 0 set after them means no object at all.
    const std::string undo = UndoActionName();
    handler->reverseStairDirection();
    handler->launchObjectAuxlet();
    gContextFoundObj = 0;
    handler->convertWallTypeUsingCommand(command::kConvertWallToExterior);
    EXPECT_EQ(UndoActionName(), undo);
}

// Kept outside the test so that the lambda placed in the seams can add to it without a capture.
std::vector<int32_t> sLaunched;

TEST_F(EventHandlerTest, LaunchPicksTheToolByTheObjectAndNeedsItRegistered)
{
    Objex* cabinet = Make(kCabinetPieceObj, {{0, 0}, {30, 0}}, false);
    Objex* other = Make(kRectangleObj, {{100, 0}, {130, 0}});
    gContextFoundObj = cabinet->objectID;
    // Not registered: nothing, and the selection is as it was.
    handler->launchObjectAuxlet();
    EXPECT_TRUE(IsObjectSelected(other));
    EXPECT_EQ(shell.CountCalls("LaunchAuxlet"), 0);

    sLaunched.clear();
    // Registers ID 131 and nothing else. Asking for a different ID would find no entry, so a
    // launch proves that the cabinet piece was mapped to 131. Tear-down puts the recording seams
    // back.
    gPlanClickSeams.AuxletEntryForID = [](int32_t id) -> std::optional<AuxletEntryInfo> {
        if (id == 131)
            return AuxletEntryInfo{"Kistra", true};
        return std::nullopt;
    };
    gPlanClickSeams.LaunchAuxlet = [](int32_t id) {
        sLaunched.push_back(id);
        return true;
    };
    handler->launchObjectAuxlet();
    EXPECT_EQ(sLaunched, std::vector<int32_t>{131});
    // A successful launch also moves the selection from the rectangle to the context object.
    EXPECT_TRUE(IsObjectSelected(cabinet));
    EXPECT_FALSE(IsObjectSelected(other));
    EXPECT_EQ(shell.CountCalls("BeginAuxletProgressSheet"), 1);

    // A rectangle has no tool.
    gContextFoundObj = other->objectID;
    handler->launchObjectAuxlet();
    EXPECT_EQ(sLaunched.size(), 1u);
}

TEST_F(EventHandlerTest, KeyEntryMeasuresAWallByItsDimensionMethod)
{
    Objex* wall = Make(kWallObj, {{0, 0}, {200, 0}, {200, 200}}, false);
    wall->penWidth = 8.0f;
    settings->drawingScale = 72.0f;
    wall->firstPoint->dimensionMethod = 1;  // measured from the wall's faces
    // A value other than the expected 1, so the check below shows that the call wrote it.
    sDirection = 7;
    const auto values = handler->keyEntrySheetForObject(wall, wall->firstPoint, wall->firstPoint->next);
    ASSERT_TRUE(values);
    EXPECT_EQ(sDirection, 1);
    // The offset is the length shown to the user minus the distance between the two points, here
    // 200. It must not be zero for this wall, since it is measured from its faces and not from
    // point to point.
    EXPECT_FLOAT_EQ(values->lengthOffset, values->initialLength - 200.0f);
    EXPECT_NE(values->lengthOffset, 0.0f);
    EXPECT_FLOAT_EQ(sLength, values->initialLength);

    Objex* line = Make(kRectangleObj, {{0, 0}, {0, 50}}, false);
    const auto plain = handler->keyEntrySheetForObject(line, line->firstPoint, line->firstPoint->next);
    ASSERT_TRUE(plain);
    // An object that is not a wall is measured from point to point, so its length is 50 and its
    // offset zero.
    EXPECT_FLOAT_EQ(plain->initialLength, 50.0f);
    EXPECT_FLOAT_EQ(plain->lengthOffset, 0.0f);
    // Without a second point there is no segment to measure, and the result is empty.
    EXPECT_FALSE(handler->keyEntrySheetForObject(line, line->firstPoint, nullptr));
}

TEST_F(EventHandlerTest, WithoutADocumentEveryCommandDoesNothing)
{
    // The document and its window still exist; only the global that the commands look at is
    // cleared. Each call has to return without following it and without an alert.
    gCurDocument = nullptr;
    handler->cutObjects();
    handler->selectAllObjects();
    handler->workOnFloorUsingCommand(command::kViewAllFloors);
    handler->setVisiblePlansUsingCommand(11001);
    handler->mirrorObjectsUsingCommand(command::kMirrorLeftRight);
    handler->floatObjectAboveTopo();
    handler->calculateAndDisplayArea();
    handler->launchObjectAuxlet();
    EXPECT_TRUE(shell.alerts().empty());
    // Makes the document current again before tear-down runs.
    controller->windowDidBecomeMain();
}

// ---- forwarding and menus ----

TEST_F(EventHandlerTest, EveryMenuItemSendsAnActionThePlanViewTakes)
{
    std::set<std::string> taken;
    for (const PlanViewAction& action : PlanViewActions())
        taken.insert(action.name);
    int items = 0;
    QList<QMenu*> menus = controller->window()->menuBar()->findChildren<QMenu*>();
    // The visible-plan menu is added by hand to those found under the menu bar, so that its items
    // are checked as well.
    menus.push_back(controller->visiblePlanMenu());
    for (QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            const QString action = item->property("action").toString();
            // Entries without an action name, such as separators, send nothing and are skipped.
            if (action.isEmpty())
                continue;
            ++items;
            EXPECT_TRUE(taken.count(action.toStdString())) << action.toStdString();
            bool tagged = false;
            const int tag = item->data().toInt(&tagged);
            // An item that carries a command number is checked from the other side too: looking up
            // that number must give the same action name as the item's property.
            if (tagged) {
                EXPECT_STREQ(ActionForCommand(tag), action.toLatin1().constData()) << tag;
            }
        }
    }
    // Guards against a search that finds few or no items, in which case the loop would pass
    // without checking anything.
    EXPECT_GT(items, 40);
    EXPECT_FALSE(controller->docView()->performAction("noSuchAction:", 0));
}

TEST_F(EventHandlerTest, MenuItemsReachTheHandlerAndAreValidatedFromTheTable)
{
    QMenu* plans = controller->visiblePlanMenu();
    settings->currentPlan = 2;
    settings->visiblePlans = 2;
    // Emitting the signal by hand runs what opening the menu would run, without showing it. It is
    // emitted again after the trigger so that the check mark is brought up to date.
    emit plans->aboutToShow();
    QAction* roofing = nullptr;
    for (QAction* item : plans->actions()) {
        if (item->data().toInt() == 11004)
            roofing = item;
    }
    ASSERT_NE(roofing, nullptr);
    EXPECT_EQ(roofing->text(), "Roofing Plan");
    EXPECT_FALSE(roofing->isChecked());
    roofing->trigger();
    EXPECT_EQ(settings->visiblePlans, 2 | 16);
    emit plans->aboutToShow();
    EXPECT_TRUE(roofing->isChecked());

    // The dimension toggle's title follows the document.
    settings->showDimensions = 1;
    // The title passed in is a dummy; the one returned has to come from the command and the
    // document's setting.
    EXPECT_EQ(controller->docView()->validateMenuItem(command::kToggleDimensions, "x", false).title,
              "Hide Automatic Dimensions");
}

// ---- the floor pop-up in the shown window ----

TEST_F(EventHandlerTest, TheFloorPopUpShowsTheFirstFloorInTheInactiveColour)
{
    const std::optional<QPoint> shown = ShowPlanMiddle(controller);
    ASSERT_TRUE(shown);
    const QPoint middle = *shown;
    QDVDocumentView* view = controller->docView();
    const auto drawWall = [view](QPoint start, QPoint end) {
        gCurTool = 7050;  // the exterior wall tool
        // The move and the release are queued before the press is sent, so they are already
        // waiting if the press handler tracks the mouse in a loop of its own. Qt's event queue
        // takes ownership of both events.
        QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseMove, QPointF(end),
                                                          view->mapToGlobal(QPointF(end)), Qt::NoButton,
                                                          Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(end),
                                                          view->mapToGlobal(QPointF(end)), Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
        QTest::mousePress(view, Qt::LeftButton, {}, start);
        QCoreApplication::processEvents();
    };
    drawWall(middle - QPoint(120, 0), middle + QPoint(120, 0));
    Objex* firstFloorWall = Floor(0)->firstObject;
    ASSERT_NE(firstFloorWall, nullptr);
    EXPECT_EQ(firstFloorWall->planBits, 1);  // the Foundation plan

    // "Second Floor" chosen with the keyboard in the pop-up.
    QComboBox* floors = controller->activeFloorTBPopUpButton();
    floors->setFocus();
    // The down key steps the focused pop-up to its next entry, and choosing an entry has to switch
    // the floor just as a menu command does.
    QTest::keyClick(floors, Qt::Key_Down);
    ASSERT_EQ(floors->currentData().toInt(), command::kWorkOnSecondFloor);
    EXPECT_EQ(gCurDocument->itsCurLayer, Floor(1));
    view->repaint();
    const QImage picture = view->grab().toImage();
    // The picture goes beside the test program so that the drawing can be looked at; failing to
    // write it fails the test.
    EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath()).filePath("floor_popup_second_floor.png")));
    const RGBColor inactive = settings->inactiveFloorColor;
    // The colour components have 16 bits. Their upper bytes give the 8-bit values 208, 232 and 255
    // that are searched for in the picture below.
    EXPECT_EQ(inactive.red >> 8, 208);
    EXPECT_EQ(inactive.green >> 8, 232);
    EXPECT_EQ(inactive.blue >> 8, 255);
    // Somewhere across the wall's middle.
    bool inactiveShown = false;
    // Scans 25 rows across the wall at its middle, so the test does not depend on the exact row in
    // which the colour is drawn.
    for (int dy = -12; dy <= 12 && !inactiveShown; ++dy)
        inactiveShown = picture.pixelColor(middle + QPoint(0, dy)) == QColor(208, 232, 255);
    EXPECT_TRUE(inactiveShown);

    // On the third floor a new exterior wall goes on the Floor plan; this one
    // is drawn through the window, as the window system delivers it.
    QTest::keyClick(floors, Qt::Key_Down);
    ASSERT_EQ(gCurDocument->itsCurLayer, Floor(2));
    gCurTool = 7050;
    // Drawn 60 pixels lower than the first wall, on a floor that is still empty, so the first
    // object found there is this wall.
    EXPECT_TRUE(DragThroughWindow(view, middle + QPoint(-120, 60), {middle + QPoint(120, 60)}));
    ASSERT_NE(Floor(2)->firstObject, nullptr);
    EXPECT_EQ(Floor(2)->firstObject->planBits, 2);
}

}  // namespace
