/*
 * Stores, undoes and redoes document states that are kept as snapshot files in the temporary
 * folder. The document holds the first, current and last slot of a ring of gTotalUndos slots;
 * StoreUndo moves the ring on, while DoUndo and DoRedo move the current slot and read its file
 * back. Slot 0 stands for a spare file outside the ring. These functions work on gCurDocument, so
 * a test that switches it has to put it back. InitializeUndo must run first, as it stores the
 * initial state in slot 1.
 */
#include "engine/fileformats/undo_snapshots.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "tests/engine/fileformats/document_test_support.h"
#include "tests/engine/fileformats/every_kind_design.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace document_test;

const char kStoreFailed[] = "Unable to store the undo state.";
const char kRestoreFailed[] = "Unable to restore the undo state.";

class UndoTest : public DocumentFileFixture {
protected:
    void SetUp() override
    {
        DocumentFileFixture::SetUp();
        InitializeUndo();
    }

    static fs::path Folder() { return fs::path(ApplicationTemporaryPath().value()); }

    // The names come back in a set, so two listings can be compared whatever order the folder
    // gives them in. A folder that cannot be opened counts as empty.
    std::set<std::string> SnapshotFiles() const
    {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Folder(), error))
            names.insert(entry.path().filename().string());
        return names;
    }

    static int ObjectsOnFirstFloor()
    {
        int count = 0;
        for (const Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next)
            ++count;
        return count;
    }

    // A change of the design: one more object on the first floor.
    static void Draw(int seed)
    {
        every_kind::AddTopObject(kRectangleObj, GetLayerFromName("First Floor"), seed);
    }

    // Undoes until nothing is left and returns the number of steps. The document stays at the
    // oldest state it can reach. The bound ends the loop after gTotalUndos + 1 steps should
    // CanUndo not turn false.
    int UndosPossible()
    {
        int undos = 0;
        while (CanUndo() && undos <= gTotalUndos) {
            DoUndo();
            ++undos;
        }
        return undos;
    }

    // First is the oldest snapshot kept, current the one the document matches, and last the
    // newest. Last differs from current while a redo is possible.
    void ExpectRing(int32_t first, int32_t current, int32_t last) const
    {
        EXPECT_EQ(document_->itsFirstUndo, first);
        EXPECT_EQ(document_->itsCurrentUndo, current);
        EXPECT_EQ(document_->itsLastUndo, last);
    }
};

TEST_F(UndoTest, CountUndosWalksTheRing)
{
    const struct {
        // Both ends count, so 1 to 1 is 1. Past slot 25 the count goes on at 1: 25 to 1 is 2 slots
        // and 7 to 6 is the full 25. A slot below 1 gives 0.
        int32_t a, b, expected;
    } cases[] = {{1, 1, 1}, {1, 2, 2}, {1, 25, 25}, {25, 1, 2}, {7, 6, 25}, {0, 3, 0}, {3, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CountUndos(c.a, c.b), c.expected) << c.a << " to " << c.b;
}

TEST_F(UndoTest, TheRingKeepsTheLastTwentyFiveSnapshots)
{
    ExpectRing(1, 1, 1);
    EXPECT_FALSE(CanUndo()) << "only the initial state";
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(StoreUndo("Move"), 1);
    // The initial state and 30 moves make 31 snapshots. The 31st lands in slot 31 - 25 = 6, and
    // the oldest one left is in slot 7.
    ExpectRing(7, 6, 6);
    // One less than the snapshots held, because undo needs an older state to go back to and the
    // oldest has none.
    EXPECT_EQ(CountUndos(document_->itsFirstUndo, document_->itsCurrentUndo) - 1, 24);
    EXPECT_TRUE(CanUndo());
    EXPECT_EQ(UndoActionName(), "Move");
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(SnapshotFiles().size(), 26u) << "the ring's files and the spare";
    const std::string prefix = "com.velmorworks.domistopro_1200_" + std::to_string(getuid()) + "_"
                               + std::to_string(document_->itsDocID) + "_";
    std::set<std::string> ringFiles;
    for (int32_t slot = 0; slot <= gTotalUndos; ++slot) {
        const fs::path file = UndoSnapshotPath(document_, slot).value();
        EXPECT_EQ(file.filename().string().compare(0, prefix.size(), prefix), 0) << file;
        ringFiles.insert(file.filename().string());
        if (slot > 0) {
            EXPECT_EQ(LongAt(FileBytes(file), 0), 11200) << "slot " << slot;
        }
    }
    // The loop collects 26 paths, and the folder holds 26 files. The sets can be equal only if no
    // two slots share a file.
    EXPECT_EQ(ringFiles, SnapshotFiles()) << "one file per slot, and the spare";
}

// Snapshots are written over the ring's older files, which are longer once
// the design shrinks: each file holds its own snapshot and nothing after it,
// and undo brings the larger design back.
TEST_F(UndoTest, ASnapshotWrittenOverALongerOneHoldsOnlyItself)
{
    for (int i = 0; i < 40; ++i)
        Draw(i);
    // One round more than the ring has slots, so that the spare too has held the long design of 40
    // objects before the short one is written.
    for (int i = 0; i <= gTotalUndos; ++i)
        ASSERT_EQ(StoreUndo("Draw"), 1);
    DeleteLayerObjects(GetLayerFromName("First Floor"));
    Draw(99);
    ASSERT_EQ(StoreUndo("Delete"), 1);
    const Bytes snapshot = FileBytes(UndoSnapshotPath(document_, document_->itsCurrentUndo).value());
    // Writes the same document to memory in the same version. Equal bytes mean that nothing of the
    // longer file remained behind the new snapshot. This has to happen before DoUndo changes the
    // document.
    sWriteVersion = kDocumentWriteVersion;
    BeginStreamWrite();
    WriteDocumentSections();
    EXPECT_EQ(snapshot, gOutDataBuffer);
    DoUndo();
    EXPECT_EQ(ObjectsOnFirstFloor(), 40);
    DoRedo();
    EXPECT_EQ(ObjectsOnFirstFloor(), 1);
}

TEST_F(UndoTest, UndoOffWritesNothing)
{
    gUndoActive = 0;
    shell.Clear();
    // A blank name stores nothing and reports no change. With a real name the change is still
    // reported, although undo is off and the result is 0 again.
    EXPECT_EQ(StoreUndo(" "), 0);
    EXPECT_EQ(shell.CountCalls("DocumentChanged"), 0);
    EXPECT_EQ(StoreUndo("Move"), 0);
    EXPECT_EQ(shell.CountCalls("DocumentChanged"), 1);
    ExpectRing(1, 1, 1);
    // The one file is the initial state, written before undo was turned off.
    EXPECT_EQ(SnapshotFiles().size(), 1u);
    EXPECT_FALSE(CanUndo());
}

int sToolUndos = 0;
// Counts its calls and returns the count, so the first call gives 1, the same as a stored
// snapshot.
int ToolStoreUndo(const char*) { return ++sToolUndos; }

TEST_F(UndoTest, ModelCommandsStoreUndoThroughTheSlot)
{
    InstallFileFormatHooks();
    shell.Clear();
    EXPECT_EQ(gFileFormatHooks.StoreUndo("Move"), 1);
    ExpectRing(1, 2, 2);
    {
        // StoreUndo is replaced until the end of the block. The hook has to reach the replacement
        // too, so it must go through the replaceable function and not around it.
        ScopedReplacement<int(const char*)> tool(StoreUndo, &ToolStoreUndo);
        EXPECT_EQ(gFileFormatHooks.StoreUndo("Move"), 1);  // the tool's version
        EXPECT_EQ(sToolUndos, 1);
    }
    EXPECT_EQ(shell.CountCalls("StoreUndo"), 0);  // the recording default is not reached
}

// A snapshot that cannot be written leaves the ring where it was, so that
// undo never steps onto a slot without a snapshot, and leaves every snapshot
// the ring holds as it was, with a full ring too (its oldest slot is next).
TEST_F(UndoTest, UnwrittenSnapshotLeavesTheRingAndItsSnapshots)
{
    // One change leaves the ring partly filled, with slots 1 and 2. Thirty wrap it, with 7 as the
    // oldest and 6 as the current slot, so the next store would take the place of a snapshot still
    // held.
    for (const int stored : {1, 30}) {
        SCOPED_TRACE(stored);
        InitializeUndo();
        for (int i = 0; i < stored; ++i) {
            Draw(i);
            ASSERT_EQ(StoreUndo("Move"), 1);
        }
        const int32_t first = document_->itsFirstUndo, current = document_->itsCurrentUndo;
        std::vector<std::pair<fs::path, Bytes>> held;
        // Walks from the oldest to the current slot. slot % gTotalUndos + 1 takes 25 back to 1,
        // and n ends the loop, since in a wrapped ring the first slot is greater than the current
        // one.
        for (int32_t slot = first, n = 0; n < CountUndos(first, current); slot = slot % gTotalUndos + 1, ++n) {
            const fs::path file = UndoSnapshotPath(document_, slot).value();
            held.emplace_back(file, FileBytes(file));
        }
        const fs::path spare = UndoSnapshotPath(document_, 0).value();
        fs::remove(spare);
        // A new snapshot is written to the spare before it joins the ring. A folder in its place
        // makes that write fail while the files of the ring stay untouched.
        fs::create_directory(spare);  // the spare cannot become a file
        shell.Clear();
        EXPECT_EQ(StoreUndo("Cut"), 0);
        ExpectRing(first, current, current);
        EXPECT_TRUE(shell.ShowedAlert(kStoreFailed));
        EXPECT_EQ(shell.CountCalls("DocumentChanged"), 1) << "the change itself happened";
        EXPECT_EQ(UndoActionName(), "Move");
        for (const auto& [file, bytes] : held) {
            EXPECT_NE(file, spare);
            EXPECT_EQ(FileBytes(file), bytes) << file;
        }
        fs::remove(spare);
        // Counted here and not fixed, because InitializeUndo starts the ring afresh but leaves the
        // objects drawn in the first round.
        const int drawn = ObjectsOnFirstFloor();
        DoUndo();
        EXPECT_EQ(ObjectsOnFirstFloor(), drawn - 1) << "the previous snapshot reads back";
    }
}

TEST_F(UndoTest, ClosingADocumentDeletesOnlyItsOwnSnapshots)
{
    const auto before = SnapshotFiles();
    DocumentModel* twelve = CreateDocumentModel();
    DocumentModel* other = CreateDocumentModel();
    ASSERT_TRUE(twelve && other);
    // 12 is the beginning of 123, so deleting by a name prefix without the separator behind the
    // number would also hit the other document's files.
    twelve->itsDocID = 12;
    other->itsDocID = 123;
    gCurDocument = twelve;
    InitializeUndo();
    gCurDocument = other;
    InitializeUndo();
    ASSERT_EQ(StoreUndo("Move"), 1);
    PutFile(Folder() / "unrelated.dat", {1});
    // One initial snapshot of the first document, two of the second and the unrelated file make 4.
    ASSERT_EQ(SnapshotFiles().size(), before.size() + 4);

    DisposeDocumentModel(twelve);
    auto expected = before;
    // Takes the file name out of the path: the length of the folder and one more for the slash are
    // cut off.
    expected.insert({UndoSnapshotPath(other, 1)->substr(Folder().string().size() + 1),
                     UndoSnapshotPath(other, 2)->substr(Folder().string().size() + 1), "unrelated.dat"});
    EXPECT_EQ(SnapshotFiles(), expected);
    DisposeDocumentModel(other);
    // The document that was current has just been disposed of, so the pointer goes back to the
    // fixture's document before anything uses it.
    gCurDocument = document_;
}

TEST_F(UndoTest, AnIdentifierWithAnotherCopysSnapshotsIsInUse)
{
    // Snapshots of a document that another running copy of the program has
    // open: same session, no open model with that identifier here.
    DocumentModel stranger{};
    stranger.itsDocID = 4242;
    ASSERT_EQ(FindOpenDocument(4242), nullptr);
    EXPECT_FALSE(IsDocumentIDInUse(4242));
    PutFile(Folder() / (UndoSnapshotPrefix(&stranger) + "3.dat"), {1});
    EXPECT_TRUE(IsDocumentIDInUse(4242));
    // 424 and 42421 share their first digits with 4242. The identifier has to match as a whole
    // number.
    EXPECT_FALSE(IsDocumentIDInUse(424));
    EXPECT_FALSE(IsDocumentIDInUse(42421));
    fs::remove(Folder() / (UndoSnapshotPrefix(&stranger) + "3.dat"));
    // The answer follows the files present at the moment of the call: once the file is gone, the
    // identifier is free again.
    EXPECT_FALSE(IsDocumentIDInUse(4242));
}

// A program ended without freeing its documents leaves their snapshots: the
// next start-up removes those of programs that no longer run, and nothing of
// a running program (this one, its parent), of another session, or a name
// that carries no program.
TEST_F(UndoTest, SnapshotsOfEndedProgramsAreRemovedAtStartUp)
{
    ASSERT_EQ(StoreUndo("Move"), 1);
    const fs::path own = UndoSnapshotPath(document_, 1).value();
    // The name ends with the process number and ".dat". The start of that part is found from the
    // end: 4 characters for the extension and as many as the number has digits.
    EXPECT_EQ(own.filename().string().substr(own.filename().string().size() - 4 - std::to_string(getpid()).size()),
              std::to_string(getpid()) + ".dat");
    // A process that has ended: a child, reaped.
    const pid_t child = fork();
    // The child leaves through _exit, so it runs neither the rest of the tests nor the exit
    // handlers copied from the parent.
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    // Waiting is necessary: a child that has ended but was not collected keeps its process number
    // and would still look alive.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string session = "com.velmorworks.domistopro_1200_" + std::to_string(getuid()) + "_";
    // The names differ from a removable one in a single respect each: a living process, another
    // user's session, no process number, or a number with a letter in front. The first two have
    // none of these and are the 2 files removed.
    const std::string ended = session + "777_1." + std::to_string(child) + ".dat";
    const std::string endedSpare = session + "777_26." + std::to_string(child) + ".dat";
    const std::string parent = session + "778_1." + std::to_string(getppid()) + ".dat";
    const std::string otherSession = "com.velmorworks.domistopro_1200_" + std::to_string(getuid() + 1) + "_779_1." +
                                     std::to_string(child) + ".dat";
    const std::string noProgram = session + "780_1.dat";
    const std::string notANumber = session + "781_1.x" + std::to_string(child) + ".dat";
    for (const std::string& name : {ended, endedSpare, parent, otherSession, noProgram, notANumber})
        PutFile(Folder() / name, {1});
    // A link with a dead program's name is not followed nor removed.
    const std::string link = session + "782_1." + std::to_string(child) + ".dat";
    // The link points at a snapshot of the open document. Both the link and that snapshot must
    // still be there afterwards.
    fs::create_symlink(own, Folder() / link);

    EXPECT_EQ(RemoveSnapshotsOfEndedPrograms(), 2);
    const std::set<std::string> left = SnapshotFiles();
    EXPECT_FALSE(left.count(ended));
    EXPECT_FALSE(left.count(endedSpare));
    for (const std::string& name : {parent, otherSession, noProgram, notANumber, link, own.filename().string()})
        EXPECT_TRUE(left.count(name)) << name;
    for (const std::string& name : {parent, otherSession, noProgram, notANumber, link})
        fs::remove(Folder() / name);
}

TEST_F(UndoTest, UndoAndRedoRestoreTheSnapshotsButNotTheZoom)
{
    Draw(1);
    ASSERT_EQ(StoreUndo("Draw Rectangle"), 1);
    Draw(2);
    ASSERT_EQ(StoreUndo("Draw Oval"), 1);
    // Set after the last store, so neither snapshot contains this zoom. Finding 4 after the undo
    // shows that it was carried over from the open document.
    document_->itsDocState->zoom = 4.0f;
    EXPECT_EQ(UndoActionName(), "Draw Oval");

    // Clears the calls of the two stores, so the counts of 1 below describe a single undo.
    shell.Clear();
    DoUndo();
    EXPECT_EQ(ObjectsOnFirstFloor(), 1);
    EXPECT_EQ(document_->itsDocState->zoom, 4.0f);
    EXPECT_EQ(document_->itsDocState->documentDirty, 1);
    EXPECT_STREQ(document_->itsCurLayer->name, "First Floor");
    EXPECT_EQ(UndoActionName(), "Draw Rectangle");
    EXPECT_EQ(RedoActionName(), "Draw Oval");
    for (const char* call : {"SelectFloorMenuItem", "SelectToolSet", "UpdatePropertiesState", "Refresh",
                             "RenderAllLayers"})
        EXPECT_EQ(shell.CountCalls(call), 1) << call;
    for (const RecordedCall& call : shell.calls()) {
        if (call.name == "SelectFloorMenuItem") {
            EXPECT_EQ(call.detail, "5275");
        } else if (call.name == "SelectToolSet") {
            EXPECT_EQ(call.detail, "2");
        }
    }

    DoUndo();
    EXPECT_EQ(ObjectsOnFirstFloor(), 0);
    EXPECT_FALSE(CanUndo());
    // An undo at the first slot does nothing; the current slot stays 1.
    DoUndo();
    EXPECT_EQ(document_->itsCurrentUndo, 1);

    DoRedo();
    DoRedo();
    EXPECT_EQ(ObjectsOnFirstFloor(), 2);
    EXPECT_FALSE(CanRedo());

    // A new change after an undo drops what could be redone.
    DoUndo();
    // The undo went back to slot 2 with 1 object. This change makes 2 and is stored in slot 3,
    // over the state that could have been redone, so the DoRedo below has no effect.
    Draw(3);
    ASSERT_EQ(StoreUndo("Draw Line"), 1);
    EXPECT_FALSE(CanRedo());
    DoRedo();
    EXPECT_EQ(ObjectsOnFirstFloor(), 2);
    ExpectRing(1, 3, 3);
}

TEST_F(UndoTest, TwentyFourUndosAfterThirtyChanges)
{
    for (int i = 1; i <= 30; ++i) {
        Draw(i);
        ASSERT_EQ(StoreUndo("Draw"), 1);
    }
    // The 31 snapshots hold 0 to 30 objects and the last 25 are kept, those with 6 to 30. After 24
    // undos the current slot meets the first one, 7, while the last stays at 6.
    EXPECT_EQ(UndosPossible(), 24);
    EXPECT_EQ(ObjectsOnFirstFloor(), 6);
    ExpectRing(7, 7, 6);
}

TEST_F(UndoTest, TheUndoLevelsLimitTheMenu)
{
    // The limit is lower than what the ring holds: of 5 stored changes 3 can be undone, which
    // leaves 2 objects.
    gUndoLevels = 3;
    for (int i = 1; i <= 5; ++i) {
        Draw(i);
        ASSERT_EQ(StoreUndo("Draw"), 1);
    }
    EXPECT_EQ(UndosPossible(), 3);
    EXPECT_EQ(ObjectsOnFirstFloor(), 2);
}

TEST_F(UndoTest, DamagedSnapshotLeavesTheDocumentAndTurnsUndoOff)
{
    Draw(1);
    ASSERT_EQ(StoreUndo("Draw"), 1);
    Draw(2);
    ASSERT_EQ(StoreUndo("Draw"), 1);
    const fs::path slot2 = UndoSnapshotPath(document_, 2).value();
    const Bytes whole = FileBytes(slot2);
    // The snapshot before the current one is cut in half, so the undo opens a file that begins
    // correctly and ends too early.
    PutFile(slot2, Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    Layer* const layers = document_->itsLayers;

    DoUndo();
    ExpectRing(1, 3, 3);
    // The same layer pointer shows that the document's contents were not exchanged for a partly
    // read design.
    EXPECT_EQ(document_->itsLayers, layers);
    EXPECT_EQ(ObjectsOnFirstFloor(), 2);
    EXPECT_TRUE(shell.ShowedAlert(kRestoreFailed));
    EXPECT_EQ(gUndoActive, 0);
    EXPECT_FALSE(CanUndo());
}

TEST_F(UndoTest, ATrailerThatFailsItsReadLeavesTheDocumentAsItWas)
{
    Draw(1);
    // The path of the spare serves as a scratch file, so the snapshots of the ring are not
    // touched.
    const std::string path = UndoSnapshotPath(document_, 0).value();
    ASSERT_EQ(HostSaveState(path.c_str()), 1);
    Draw(2);
    Layer* const layers = document_->itsLayers;
    // Static, so that the lambda can count without capturing anything. It is set to 0 separately
    // because it keeps its value when the test is repeated in one process.
    static int sAfterRead = 0;
    sAfterRead = 0;
    const auto refuse = [] { MarkStreamReadFailed(); };
    const auto after = [] { ++sAfterRead; };
    // The third argument reads what follows the design and can refuse it. It is asked before the
    // read design replaces the open one, and the second argument runs only after a restore that
    // succeeded.
    EXPECT_EQ(RestoreStateWith(path.c_str(), after, refuse), 0);
    EXPECT_EQ(document_->itsLayers, layers);
    EXPECT_EQ(ObjectsOnFirstFloor(), 2);
    EXPECT_EQ(sAfterRead, 0);
    // A trailer that reads cleanly lets the design come back.
    EXPECT_EQ(RestoreStateWith(path.c_str(), after, [] {}), 1);
    EXPECT_EQ(ObjectsOnFirstFloor(), 1);
    EXPECT_EQ(sAfterRead, 1);
}

TEST_F(UndoTest, RestoreReloadsAChangedTerrainAndTraceImage)
{
    DocState& settings = *document_->itsDocState;
    std::strcpy(settings.traceImagePath, "/plans/old.png");
    std::strcpy(settings.terrainFilePath, "/plans/old.grd");
    // Stores the old image path together with the terrain path. The next snapshot differs in the
    // image path alone, so the undo has to load the image again and leave the terrain.
    ASSERT_EQ(StoreUndo("Trace Image"), 1);
    std::strcpy(settings.traceImagePath, "/plans/new.png");
    ASSERT_EQ(StoreUndo("Trace Image"), 1);

    // The terrain path did not change: the terrain layer is not read again
    // and stays with the document.
    Layer* const terrain = CreateLayer("TopoLayer", 1, 1, nullptr);
    // A stand-alone layer takes the part of the loaded terrain. Getting the same pointer back
    // shows that the undo neither read the terrain again nor dropped it.
    document_->itsTopoLayer = terrain;
    shell.Clear();
    DoUndo();
    EXPECT_EQ(document_->itsTopoLayer, terrain);
    ASSERT_EQ(shell.CountCalls("LoadTraceImage"), 1);
    // The recording shell loads no image: the path is dropped.
    EXPECT_STREQ(document_->itsDocState->traceImagePath, "");
}

TEST_F(UndoTest, RestoreSummarisesTheElevationOfTheSelection)
{
    // The selection is part of the design at this point and goes into the snapshot with it. The
    // second store below gives undo a later state to come back from.
    Objex* selected = every_kind::AddTopObject(kRectangleObj, GetLayerFromName("First Floor"), 2);
    for (Poinz* p = selected->firstPoint; p; p = p->next)
        p->selected = 1;
    ASSERT_EQ(StoreUndo("Draw"), 1);
    Draw(3);
    ASSERT_EQ(StoreUndo("Draw"), 1);

    shell.Clear();
    DoUndo();
    // The summary is looked up after the undo, because it has to describe the selection restored
    // from the snapshot.
    const SelectionState40& summary = document_->itsDocState->elevationSelectionState;
    EXPECT_EQ(summary.ssStateFresh, 0);
    EXPECT_EQ(summary.ssBaseElevation, 1);
    EXPECT_EQ(summary.ssBaseElevationValue, 6.5f);  // the decorated base elevation of seed 2
    EXPECT_EQ(shell.CountCalls("SetElevationPane"), 1);
}

}  // namespace
