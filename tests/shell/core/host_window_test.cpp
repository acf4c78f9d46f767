// The host's first document: its window with the plan view, made current,
// and closed without leaving its undo snapshots behind.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/plan/plan_painter.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QWindow>

#include <cstring>

namespace {

TEST_F(HostTest, ANewDocumentOpensItsWindowWithThePlanView)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    QDVWindowController* controller = document->windowController();
    ASSERT_NE(controller, nullptr);
    QMainWindow* window = controller->window();
    // Exposure comes through the window system, so events are run until it arrives, before the
    // current document is looked at and the window is grabbed.
    ASSERT_TRUE(WaitForExposed(window));

    EXPECT_EQ(gCurDocument, document->documentModel());
    EXPECT_EQ(app->mainWindowDocument(), document);
    EXPECT_EQ(app->mainWindowController(), controller);
    EXPECT_EQ(app->mainWindowDocumentView(), controller->docView());
    EXPECT_EQ(CurrentPlanView(), controller->docView());
    EXPECT_TRUE(window->windowTitle().startsWith("Untitled"));
    EXPECT_EQ(controller->scrollView()->widget(), controller->docView());

    const char* const floors[] = {"First Floor", "Second Floor", "Third Floor"};
    const Layer* layer = document->documentModel()->itsLayers;
    for (const char* name : floors) {
        // The layers are a linked list walked in step with the names. A list that is too short
        // must stop the test here, because the next lines read through the pointer.
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->name, name);
        EXPECT_TRUE(layer->visible);
        // All three floors are visible, but just the first is active.
        EXPECT_EQ(layer->active, std::strcmp(name, "First Floor") == 0);
        layer = layer->next;
    }
    // After three names the walk must be at the end, so a fourth layer fails here.
    EXPECT_EQ(layer, nullptr);

    // A picture of the new window for whoever looks at the test run.
    const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath("host_new_document_window.png");
    EXPECT_TRUE(window->grab().save(picture));
}

TEST_F(HostTest, ClosingDocumentsRemovesOnlyTheirSnapshots)
{
    QDVDocument* first = documents->newDocument();
    QDVDocument* second = documents->newDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both prefixes are taken while the documents are open; the first model cannot be asked for
    // its prefix once its document is closed.
    const std::string firstPrefix = UndoSnapshotPrefix(first->documentModel());
    const std::string secondPrefix = UndoSnapshotPrefix(second->documentModel());
    // A new document has one snapshot before any edit.
    EXPECT_EQ(CountFilesWithPrefix(firstPrefix), 1);
    EXPECT_EQ(CountFilesWithPrefix(secondPrefix), 1);

    EXPECT_TRUE(documents->closeDocument(first));
    EXPECT_EQ(CountFilesWithPrefix(firstPrefix), 0);
    // The second document's file is still there, so closing goes by the document's own prefix and
    // does not empty the folder.
    EXPECT_EQ(CountFilesWithPrefix(secondPrefix), 1);
    EXPECT_EQ(documents->documents().size(), 1u);
    // The document left open is the current one after the first closes.
    EXPECT_EQ(gCurDocument, second->documentModel());

    EXPECT_TRUE(documents->closeAllDocuments());
    EXPECT_EQ(CountFilesWithPrefix(secondPrefix), 0);
    EXPECT_EQ(gCurDocument, nullptr);
    // A question would have been counted here and, with no scripted answer waiting, answered with
    // kCancel.
    EXPECT_EQ(documents->questions, 0);  // nothing had changed
}

}  // namespace
