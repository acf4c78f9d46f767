#pragma once
// What the model asks of the file formats above it: the undo snapshot that a
// model command records when it is done. engine/fileformats fills the entry
// with its StoreUndo slot (InstallFileFormatHooks, undo_snapshots.h), so a
// tool program's version of StoreUndo serves the model's commands too; until
// then it holds a recording default (hooks.h).

struct FileFormatHooks {
    // Records one undo step under the action name (English; localized for the
    // menu). Answers 1 when a snapshot was written.
    int (*StoreUndo)(const char* name);
};

// The entries in force, and the recording defaults.
extern constinit FileFormatHooks gFileFormatHooks;
extern const FileFormatHooks kRecordingFileFormatHooks;
