// The room tool's undo snapshots carry its own name: closing a document
// removes only that document's files of this program.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/replaceable.h"
#include "engine/model/support_folders.h"
#include "tests/support/engine_fixture.h"
#include "tools/chambrino/replacements.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

// Holds the running test's folder, because a plain function cannot capture a local. It must be set
// before ScratchFolder is called.
QTemporaryDir* sFolder = nullptr;
OptionalPath ScratchFolder() { return sFolder->path().toStdString(); }

class RoomSnapshots : public EngineTest {};

TEST_F(RoomSnapshots, ClosingADocumentRemovesOnlyItsOwnFiles)
{
    QTemporaryDir folder;
    sFolder = &folder;
    // Declared after the folder, so it is destroyed before the folder is.
    ScopedReplacement<OptionalPath()> temporary(ApplicationTemporaryPath, &ScratchFolder);
    DocumentModel& twelve = *NewDocument();
    twelve.itsDocID = 12;
    DocumentModel& other = *NewDocument();
    // 123 starts with the digits of 12, so a match on the bare number, without the separator after
    // it, would delete this document's file too.
    other.itsDocID = 123;
    // The same document is asked for its prefix before and after the Install, which gives one host
    // name and one room name for ID 12.
    const std::string host = UndoSnapshotPrefix(&twelve);
    UndoSnapshotNamePrefix.Install(&ChambrinoUndoSnapshotNamePrefix);
    const std::string room = UndoSnapshotPrefix(&twelve);
    EXPECT_EQ(room.rfind("com.velmorworks.Chambrino_", 0), 0u) << room;
    const std::filesystem::path dir = folder.path().toStdString();
    for (const std::string& name : {room + "1.99.dat", UndoSnapshotPrefix(&other) + "1.99.dat", host + "1.99.dat"})
        std::ofstream(dir / name) << "x";
    SanitizeUndoFiles(&twelve);
    EXPECT_FALSE(std::filesystem::exists(dir / (room + "1.99.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir / (UndoSnapshotPrefix(&other) + "1.99.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir / (host + "1.99.dat")));
    // With the room prefix taken out again, document 12 must get its host name back.
    UndoSnapshotNamePrefix.Restore();
    EXPECT_EQ(UndoSnapshotPrefix(&twelve), host);
}

}  // namespace
