#pragma once
// Undo and redo over whole-document snapshots.
//
// After every change the command layer calls StoreUndo with the action's name;
// the whole document is written, as a document file of version 11200, into
// the next slot of a ring of gTotalUndos snapshot files in the program's
// temporary folder. Undo and redo read an older or newer slot back into the
// document. A document's ring lives in its itsFirstUndo, itsLastUndo and
// itsCurrentUndo (slots 1 to gTotalUndos; -1 while empty).
//
// The action names for the Undo and Redo menu items are kept here beside the
// ring, so that the menus never offer a step without a snapshot behind it:
// the shell asks CanUndo / UndoActionName when it shows its menus.
//
// Snapshot files are named
// "<program>_<session>_<document>_<n>.<process>.dat" (the program's part is
// UndoSnapshotNamePrefix, "com.velmorworks.domistopro_1200_" for the host),
// n from 1 to gTotalUndos + 1 (the ring's files and one spare), process the
// program that writes them; they are deleted when their document model is
// freed, and at the next start-up when their program ended without that.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DocumentModel;

// Slots in the ring.
constexpr int32_t gTotalUndos = 25;

// Undo is on. Set from the user's "UndoEnabled" preference when a document is
// made and when the preferences are accepted; cleared after a failed restore.
extern uint8_t gUndoActive;
// The user's "UndoLevels" preference: the Undo command offers at most this
// many steps back (and never more than the ring holds).
extern int32_t gUndoLevels;

// Starts the current document's ring with its present state in slot 1.
// Nothing without a current document.
void InitializeUndo();

// CreateDocumentModel followed by InitializeUndo: what the shell calls for a
// new document. Null when the model cannot be made.
DocumentModel* CreateDocumentModelWithUndo();

// Stores the present state of the current document as a new snapshot, after
// the current one; the redo range is dropped and, with a full ring, the
// oldest snapshot is overwritten. The name " " stands for no user action.
// Answers 1 when the snapshot was written. When it cannot be written the
// ring stays as it was (and the user is told); with undo off no snapshot is
// written. In both cases a named change still marks the document changed.
int HostStoreUndo(const char* name);
extern Replaceable<int(const char*)> StoreUndo;
// Fills the entries this library answers: the model's undo entry
// (file_format_hooks.h) with StoreUndo, and the cabinet pieces' elevation
// after a read (construction_hooks.h); the program calls it once at start-up.
void InstallFileFormatHooks();

// Restore the previous or next snapshot; nothing when there is none, when undo
// is off or without a current document. A snapshot that cannot be restored
// leaves the document and the ring as they were, is reported, and turns undo
// off.
void HostDoUndo();
extern Replaceable<void()> DoUndo;
void HostDoRedo();
extern Replaceable<void()> DoRedo;
// One step back (or forward) around the ring and its snapshot restored, as
// the two above, without showing the restored floor and plan in the main
// window. False when there was no step to take.
bool StepUndoRing(bool back);
// The floor pop-up of the main window shows the document's current floor
// (any floor but the first three leaves it as it is).
void ShowCurrentFloorInPopUp(const DocumentModel* document);

// Writes the current document to the path as a version 11200 document file.
// The path is the ring's spare file (UndoSnapshotPath slot 0), which no slot
// points at, so it is written in place; a failed write removes it. The
// snapshot is only ever read back by this process, so it is not flushed to
// disk: an edit does not wait for the disk. 0 without a path,
// without a current document, or when the file cannot be written (the user is
// told), else 1.
int HostSaveState(const char* path);
extern Replaceable<int(const char*)> SaveState;
// The same, with `writeTrailer` appending what the program keeps beside the
// design after the palettes.
int SaveStateWith(const char* path, void (*writeTrailer)());

// Reads a snapshot back into the current document; the zoom of the plan view
// is kept. 1 on success; 0 leaves the document as it was.
int HostRestoreState(const char* path);
extern Replaceable<int(const char*)> RestoreState;
// The same, with `afterRead` called once the design is read and its floor
// chosen, before the selection state, the inspector and the redraw follow:
// a tool puts what it keeps beside the design back in step there.
// `readTrailer` reads what SaveStateWith's writer appended, only when the
// design itself was read.
int RestoreStateWith(const char* path, void (*afterRead)(), void (*readTrailer)() = nullptr);

// Slots visited stepping around the ring from a until b, both counted; 0 when
// either is 0 or less.
int32_t CountUndos(int32_t a, int32_t b);

// ---- menus ----
bool CanUndo();
bool CanRedo();
// The action name of the step Undo (Redo) would take back (do again); empty
// when there is none.
std::string UndoActionName();
std::string RedoActionName();

// ---- snapshot files ----

// The file of a slot of the document's ring, in the program's temporary
// folder (made when missing); slot 0 is the spare file the next snapshot is
// written to. Which file a slot uses changes as snapshots are stored.
// Nothing when there is no such folder.
std::optional<std::string> UndoSnapshotPath(const DocumentModel* document, int32_t slot);
// The program's part of every snapshot name, ending in "_": the host's
// "com.velmorworks.domistopro_1200_"; each tool names its files after itself.
std::string HostUndoSnapshotNamePrefix();
extern Replaceable<std::string()> UndoSnapshotNamePrefix;
// The start of the names of every snapshot file of the document, ending in
// "_" so that document 12 does not match document 123.
std::string UndoSnapshotPrefix(const DocumentModel* document);
// Deletes the document's snapshot files, and no other file.
void SanitizeUndoFiles(const DocumentModel* document);
// Deletes this session's snapshot files whose program no longer runs (one
// killed or crashed); files of running programs, of other sessions and
// names without a process are left. Answers how many went.
int RemoveSnapshotsOfEndedPrograms();
