// The roof tool's undo: snapshots named after the tool, the session and the
// document; a restore that takes brought-back roofs off the deletion list;
// roof states kept out of what undo restores; and the roof commands, each
// one undo step when it handled something.

#include "tools/tegulo/roof_start_up.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/model/top_level_commands.h"
#include "platform/session.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/tegulo/roof/structure_fixture.h"
#include "tests/tools/tegulo/tegulo_test_support.h"
#include "tools/common/deletion_list.h"
#include "tools/tegulo/replacements.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"
#include "tools/tegulo/roof_commands.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ScratchFolder has to be a plain function to replace ApplicationTemporaryPath and cannot reach
// the fixture, so it finds the folder through this pointer. SetUp must set it before anything asks
// for the temporary path. It points into the fixture and is valid only while that test runs.
QTemporaryDir* sFolder = nullptr;
OptionalPath ScratchFolder() { return sFolder->path().toStdString(); }


// Gives each test a document with one closed house of 240 by 160 that has a roof state, and sends
// undo, redo and object commands to the tool's versions.
class RoofUndoTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        sFolder = &folder;
        InstallRoofPanelDrawer();
        document = NewDocument();
        // The ID becomes part of the snapshot file names. The digits 12 also begin 123, the ID of
        // the second document in the snapshot test.
        document->itsDocID = 12;
        InitializeUndo();
        layer = document->itsCurLayer;
        house = BuildStructure(layer, {{0, 0}, {240, 0}, {240, 160}, {0, 160}});
        ASSERT_NE(CreateRoofStateForWall(house), nullptr);
        // Tests start with nothing selected and select what they need. The one for commands
        // without a selection depends on this.
        DoSelectObjectPoints(house, kDeselect, 0);
    }
    void TearDown() override
    {
        // The deletion list is global, so an ID booked by one test would still be found by the
        // next.
        DisposeDeletionList();
        EngineTest::TearDown();
    }

    QTemporaryDir folder;
    // Declared after `folder`: members are destroyed in reverse order, so the path replacement
    // ends before the folder it points to is removed.
    ScopedReplacement<OptionalPath()> temporary_{ApplicationTemporaryPath, &ScratchFolder};
    ScopedReplacement<std::string()> prefix_{UndoSnapshotNamePrefix, &TeguloUndoSnapshotNamePrefix};
    ScopedReplacement<int(const char*)> restore_{RestoreState, &TeguloRestoreState};
    ScopedReplacement<void()> undo_{DoUndo, &TeguloDoUndo};
    ScopedReplacement<void()> redo_{DoRedo, &TeguloDoRedo};
    ScopedReplacement<void(Objex*, int32_t, intptr_t)> topLevel_{TopLevelObject, &TeguloTopLevelObject};
    DocumentModel* document = nullptr;
    Layer* layer = nullptr;
    Objex* house = nullptr;
};

TEST_F(RoofUndoTest, SnapshotsCarryTheToolsNameAndClosingTwelveLeavesOneHundredTwentyThree)
{
    const std::string name = std::filesystem::path(*UndoSnapshotPath(document, 1)).filename().string();
    const std::string expected = "com.velmorworks.Tegulo_" + std::to_string(SessionID()) + "_12_";
    // rfind with position 0 looks only at the start of the name, so this is a test for a prefix.
    EXPECT_EQ(name.rfind(expected, 0), 0u) << name;
    DocumentModel* other = NewDocument();
    other->itsDocID = 123;
    const std::filesystem::path dir = folder.path().toStdString();
    // The file names differ only in the document ID. The underscore after it lets a clean-up for
    // _12_ leave _123_ alone, which a comparison ending at the digits would not.
    const std::string mine = UndoSnapshotPrefix(document) + "7.99.dat";
    const std::string theirs = UndoSnapshotPrefix(other) + "7.99.dat";
    std::ofstream(dir / mine) << "x";
    std::ofstream(dir / theirs) << "x";
    SanitizeUndoFiles(document);
    EXPECT_FALSE(std::filesystem::exists(dir / mine));
    EXPECT_TRUE(std::filesystem::exists(dir / theirs));
}

TEST_F(RoofUndoTest, ALockedPanelStaysUnderDeleteAnUnlockedOneIsBookedAndUndoTakesTheBookingBack)
{
    SelectObj(house, kSelect, 0);
    ASSERT_EQ(GenerateRoofForSelectedStructures(), 1);
    ASSERT_EQ(UndoActionName(), "Automatic Roof Generation");
    Objex* panel = RoofPanels(layer).front();
    // The ID is kept because the delete command may free the panel and undo may bring it back as
    // another object, after which the pointer says nothing.
    const uint32_t id = panel->objectID;
    DoSelectObjectPoints(panel, kSelect, 0);
    ASSERT_EQ(SetSelectedRoofObjectsLocked(true), 1);
    EXPECT_EQ(UndoActionName(), "Lock Roof Object Movement");
    TopLevelObjectAllLayers(document->itsLayers, kDeleteObjectsCommand, 0);
    ASSERT_EQ(RoofPanels(layer).front(), panel) << "a locked panel is kept";
    EXPECT_FALSE(IsBookedForDeletion(id));

    EXPECT_EQ(SetSelectedRoofObjectsLocked(false), 1);
    EXPECT_EQ(UndoActionName(), "Unlock Roof Object Movement");
    TopLevelObjectAllLayers(document->itsLayers, kDeleteObjectsCommand, 0);
    // With no panel left the comparison uses 0, so the line covers both an empty layer and one
    // whose first panel is now another.
    EXPECT_NE(RoofPanels(layer).empty() ? 0u : RoofPanels(layer).front()->objectID, id);
    ASSERT_TRUE(IsBookedForDeletion(id));
    // Stored after the deletion, so the undo that follows goes back to the state in which the
    // panel still existed.
    ASSERT_EQ(StoreUndo("Delete"), 1);
    DoUndo();
    EXPECT_FALSE(IsBookedForDeletion(id)) << "the panel is back";
    DoRedo();
    EXPECT_FALSE(IsBookedForDeletion(id)) << "a redo books nothing again";
}

TEST_F(RoofUndoTest, UndoingAGenerationBringsBackThePanelsAndKeepsTheNewOptions)
{
    SelectObj(house, kSelect, 0);
    ASSERT_EQ(GenerateRoofForSelectedStructures(), 1);
    const size_t first = RoofPanels(layer).size();
    ASSERT_GT(first, 0u);
    // Changed directly in the roof state between two generations, so the first roof was made with
    // other options than the second.
    GetRoofState(house)->options.pitchRatio = 8.0f;
    GetRoofState(house)->options.includeSoffit = false;
    SelectObj(house, kSelect, 0);
    ASSERT_EQ(GenerateRoofForSelectedStructures(), 1);
    DoUndo();
    Objex* restored = nullptr;
    // Undo may replace the objects of the document, so `house` and `layer` are not used from here
    // on. The structure is looked up again in the current layer, where it is the only closed
    // exterior wall.
    for (Objex* o = document->itsCurLayer->firstObject; o; o = o->next)
        if (IsClosedExteriorWallStructure(o))
            restored = o;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(RoofPanels(document->itsCurLayer).size(), first);
    ASSERT_NE(GetRoofState(restored), nullptr) << "the restored structure finds its roof state";
    // The panels are those of the first generation, while the pitch is still the 8 set after it.
    EXPECT_FLOAT_EQ(GetRoofState(restored)->options.pitchRatio, 8.0f);
}

TEST_F(RoofUndoTest, RoofCommandsWithNothingSelectedDoNothingAndRecordNoUndo)
{
    // The undo position is compared as well as the return values: a command that handled nothing
    // must not leave an empty step for the user to undo.
    const int32_t before = document->itsCurrentUndo;
    EXPECT_EQ(GenerateRoofForSelectedStructures(), 0);
    EXPECT_EQ(DeleteGeneratedRoofPanelsOfSelectedStructures(), 0);
    EXPECT_EQ(SetSelectedRoofObjectsLocked(true), 0);
    EXPECT_EQ(document->itsCurrentUndo, before);
    EXPECT_TRUE(RoofPanels(layer).empty());

    SelectObj(house, kSelect, 0);
    ASSERT_EQ(GenerateRoofForSelectedStructures(), 1);
    EXPECT_FALSE(IsObjectSelected(house)) << "the layer is deselected";
    // Generation has deselected the house, so it must be selected again or the delete command
    // would find no structure and return 0.
    SelectObj(house, kSelect, 0);
    EXPECT_EQ(DeleteGeneratedRoofPanelsOfSelectedStructures(), 1);
    EXPECT_TRUE(RoofPanels(layer).empty());
    EXPECT_EQ(UndoActionName(), "Delete Generated Roof Panels");
}

TEST_F(RoofUndoTest, TheTypedLengthSheetNeverOpensForAWallNorForALockedObject)
{
    // A wall is refused without a message, whereas the locked panel further down is refused with
    // an alert. The check for no alerts has to come before the lock for that reason.
    EXPECT_FALSE(RoofKeyEntrySheetAllowed(house));
    EXPECT_TRUE(shell.alerts().empty());
    SelectObj(house, kSelect, 0);
    GenerateRoofForSelectedStructures();
    Objex* panel = RoofPanels(layer).front();
    EXPECT_TRUE(RoofKeyEntrySheetAllowed(panel));
    SetObjectLockState(panel, true);
    EXPECT_FALSE(RoofKeyEntrySheetAllowed(panel));
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Unable to resize the object.");
    EXPECT_EQ(shell.alerts().back().informative, "The object is locked and cannot be resized.");
}

}  // namespace
