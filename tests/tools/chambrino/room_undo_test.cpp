// The room tool's undo: its snapshot names, the ring, undo on either tab,
// and snapshots that always hold the rooms.

#include "engine/model/file_format_hooks.h"
#include "platform/session.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_undo.h"

#include <QTemporaryDir>

#include <string>

namespace {

class RoomUndoTest : public RoomDocumentTest {
protected:
    void SetUp() override
    {
        RoomDocumentTest::SetUp();
        // The variable is redirected to the test's own folder before InitializeUndo, so that the
        // first snapshot already lands there.
        savedTmp = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", tmp.path().toLocal8Bit());
        InstallFileFormatHooks();
        gUndoActive = 1;
        gCurDocument = doc;
        InitializeUndo();
    }
    void TearDown() override
    {
        // The snapshots are removed while the variable still points at the folder they were
        // written to.
        SanitizeUndoFiles(doc);
        qputenv("XDG_RUNTIME_DIR", savedTmp);
        RoomDocumentTest::TearDown();
    }
    // Lists a layer in object order. A room shows as its name, and anything else, including a room
    // with no name, as # and its type number.
    static std::vector<std::string> Names(const Layer* layer)
    {
        std::vector<std::string> names;
        for (const Objex* o = layer->firstObject; o; o = o->next)
            names.push_back(o->type == kDetailShapeObj && o->name ? o->name : "#" + std::to_string(o->type));
        return names;
    }
    QTemporaryDir tmp;
    QByteArray savedTmp;
};

TEST_F(RoomUndoTest, SnapshotsAreNamedAfterTheToolAndFillARingOf25)
{
    doc->itsDocID = 123456;
    const std::optional<std::string> path = UndoSnapshotPath(doc, 7);
    ASSERT_TRUE(path.has_value());
    const std::string expected = "com.velmorworks.Chambrino_" + std::to_string(SessionID()) + "_123456_7.";
    // The leading slash ties the match to the start of the file name, so the text cannot merely
    // occur later in it.
    EXPECT_NE(path->find("/" + expected), std::string::npos) << *path;

    DoUndo();
    // InitializeUndo has filled slot 1, and there is no earlier state to go back to.
    EXPECT_EQ(doc->itsCurrentUndo, 1) << "undo right after start-up does nothing";
    // The 24 edits take slots 2 to 25 and fill the ring, with slot 1 still the oldest.
    for (int edit = 1; edit <= 24; ++edit) {
        AddRoom(first, {edit * 10.0f, 0, 100, 100});
        ASSERT_EQ(StoreUndo("Add Room"), 1);
    }
    EXPECT_EQ(doc->itsFirstUndo, 1);
    EXPECT_EQ(doc->itsLastUndo, 25);
    AddRoom(first, {300, 0, 100, 100});
    ASSERT_EQ(StoreUndo("Add Room"), 1);
    EXPECT_EQ(doc->itsCurrentUndo, 1) << "the 25th edit writes slot 1 again";
    // Slot 1 held the oldest state and has been overwritten, so the oldest one left is in slot 2.
    EXPECT_EQ(doc->itsFirstUndo, 2);
}

TEST_F(RoomUndoTest, UndoOnTheWallsTabStaysThereAndShowsWallsOfTheRestoredRooms)
{
    AddRoom(first, {0, 0, 144, 144, "Kitchen"});
    ASSERT_EQ(StoreUndo("Add Kitchen"), 1);
    AddRoom(first, {144, 0, 144, 144, "Den"});
    ASSERT_EQ(StoreUndo("Add Den"), 1);
    SelectRoomTab(1);
    ASSERT_EQ(Objects(gFirstOriginalLayer).size(), 2u);
    // Cleared so that the 1 read afterwards can only have been set by the undo.
    gLimitSelection = 0;
    DoUndo();
    EXPECT_EQ(RoomSelectedTab(), 1);
    EXPECT_EQ(gLimitSelection, 1);
    // On the walls tab the floor layer holds what was built from the rooms, and the rooms
    // themselves stand in gFirstOriginalLayer. One restored room gives two built objects.
    EXPECT_EQ(Names(GetLayerFromName("First Floor")), (std::vector<std::string>{"#12", "#144"}));
    EXPECT_EQ(Names(gFirstOriginalLayer), std::vector<std::string>{"Kitchen"});
    EXPECT_EQ(doc->itsDocState->currentPlan, 2);

    SelectRoomTab(0);
    DoRedo();
    EXPECT_EQ(RoomSelectedTab(), 0);
    // On the rooms tab the rooms are back on the floor layer itself, so gFirstOriginalLayer must
    // be empty.
    EXPECT_EQ(Names(GetLayerFromName("First Floor")), (std::vector<std::string>{"Kitchen", "Den"}));
    EXPECT_EQ(gFirstOriginalLayer->firstObject, nullptr);
}

TEST_F(RoomUndoTest, ASnapshotOnTheWallsTabHoldsTheRoomsNotTheWalls)
{
    AddRoom(first, {0, 0, 144, 144, "Kitchen"});
    AddRoom(first, {144, 0, 144, 144, "Den"});
    SelectRoomTab(1);
    // The undo levels changed on the walls tab restart the ring there.
    InitializeUndo();
    SelectRoomTab(0);
    AddRoom(first, {0, 144, 144, 144, "Bedroom"});
    ASSERT_EQ(StoreUndo("Add Bedroom"), 1);
    SelectRoomTab(1);
    // Undoing the Bedroom step goes back to the snapshot InitializeUndo took on the walls tab. Had
    // that one stored the walls in place of the rooms, Kitchen and Den could not be listed below.
    DoUndo();
    EXPECT_EQ(Names(gFirstOriginalLayer), (std::vector<std::string>{"Kitchen", "Den"}));
    EXPECT_EQ(Objects(GetLayerFromName("First Floor"), kWallObj).size(), 2u) << "the earlier walls come back";
    SelectRoomTab(0);
    EXPECT_EQ(Names(GetLayerFromName("First Floor")), (std::vector<std::string>{"Kitchen", "Den"}));
}

TEST_F(RoomUndoTest, AModelCommandsStepReachesTheRoomForm)
{
    EXPECT_EQ(StoreUndo.Current(), &ChambrinoStoreUndo);
    EXPECT_EQ(DoUndo.Current(), &ChambrinoDoUndo);
    EXPECT_EQ(DoRedo.Current(), &ChambrinoDoRedo);
    EXPECT_EQ(RestoreState.Current(), &ChambrinoRestoreState);
    AddRoom(first, {0, 0, 144, 144, "Kitchen"});
    SelectRoomTab(1);
    // Through the model's one seam, on the walls tab: the snapshot holds the
    // room, which the rooms tab then shows on restoring it.
    ASSERT_EQ(gFileFormatHooks.StoreUndo("Edit"), 1);
    SelectRoomTab(0);
    // The floor is emptied first, so a room found afterwards must come from the snapshot.
    DeleteLayerObjects(first);
    const std::optional<std::string> path = UndoSnapshotPath(doc, doc->itsCurrentUndo);
    ASSERT_TRUE(path && RestoreState(path->c_str()));
    EXPECT_EQ(Names(GetLayerFromName("First Floor")), std::vector<std::string>{"Kitchen"});
}

}  // namespace
