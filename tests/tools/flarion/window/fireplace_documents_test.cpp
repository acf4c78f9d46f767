// The fireplace tool's File menu on its real main window: Save, Save As,
// Open and New of fireplace files, the question whether to save first, and
// the alerts of a design that cannot be saved or a file that cannot be read.
// The panels' and the question's answers come from the test.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_document_controller.h"
#include "tools/flarion/fireplace_documents.h"
#include "tools/flarion/fireplace_file.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"
#include "tools/flarion/replacements.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <unistd.h>

namespace {

using SaveAnswer = QDVDocumentController::SaveAnswer;

// The panels and the question are answered from queues, taken front first, so a test lists its
// answers in the order the menu command will ask for them. Each call also leaves a trace (a count,
// a suggested name or a title), which lets a test prove that something was not asked. An empty
// queue counts as the user cancelling.
class ScriptedFireplaceDocuments : public FlarionDocumentController {
public:
    QString chooseFileToOpen(QWidget*) override
    {
        ++openPanels;
        return next(openChoices);
    }
    QString chooseFileToSave(QWidget*, const QString& suggested) override
    {
        // Recorded before the choice is taken, so a cancelled panel is still seen by the test.
        suggestions.push_back(suggested);
        return next(saveChoices);
    }
    SaveAnswer askToSave(QDVDocument* document) override
    {
        // The title comes from the tool's own saveFirstTitle, so the tests check the real wording
        // even though the message box itself is bypassed.
        titles.push_back(saveFirstTitle(document));
        // A question the test did not expect is answered with Cancel, which leaves the design as
        // it is.
        if (answers.empty())
            return SaveAnswer::kCancel;
        const SaveAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> openChoices, saveChoices;
    std::deque<SaveAnswer> answers;
    QStringList suggestions, titles;
    int openPanels = 0;

private:
    static QString next(std::deque<QString>& choices)
    {
        // An empty string stands for a cancelled panel. The check must come first, since front()
        // on an empty deque is undefined.
        if (choices.empty())
            return {};
        QString choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

std::vector<AlertRequest> gAlerts;
// Takes the place of the alert service, so an alert is kept for inspection and nothing waits for a
// click.
int RecordAlert(const AlertRequest& request)
{
    gAlerts.push_back(request);
    return 0;
}

class FireplaceDocumentsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The base fixture's controller goes first, so that the scripted one made below can become
        // the shared controller, which the next assertion demands.
        documents.reset();
        InstallFlarionReplacements();
        FlarionRegisterPreferenceDefaults();
        files = std::make_unique<ScriptedFireplaceDocuments>();
        ASSERT_EQ(QDVDocumentController::sharedDocumentController(), files.get());
        document = files->newDocument();
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        gCurDocument->itsDocState->unitSystem = 3;
        // The tool works on the design through this global pointer, so a test can read and change
        // the design directly in record. TearDown must clear it, because record dies with the
        // fixture.
        gCurFireplace = &record;
        ClearFirePlugState();
        // Kept so that TearDown can put the service back for the tests that follow.
        shownAlert_ = gShellServices.Alert;
        gShellServices.Alert = &RecordAlert;
        gAlerts.clear();
        folder = scratchPath(QStringLiteral("krz"));
        QDir().mkpath(folder);
    }

    void TearDown() override
    {
        // The order matters: the undo files are dealt with while the document still exists, then
        // the controller goes, and the global fireplace pointer is cleared before the base fixture
        // is torn down.
        gShellServices.Alert = shownAlert_;
        if (gCurDocument)
            SanitizeUndoFiles(gCurDocument);
        files.reset();
        gCurFireplace = nullptr;
        ClearFirePlugState();
        HostTest::TearDown();
    }

    // A built design of the style's defaults, changed since it was last saved.
    void design(void (*defaults)(FireplaceState*))
    {
        // Zeroing first keeps values of an earlier design out of this one, which matters where a
        // test calls design() once per row of a table.
        record = FireplaceState{};
        InitializeFireplace(&record);
        defaults(&record);
        BuildFireplaceOfStyle(true);
        // Started after the build, so the ring begins with this finished design and CanUndo() is
        // false until a test stores a step.
        InitializeUndo();
        SetupBoxTabViewForCurrentFireplace();
        // An edited document is what makes Open and New ask whether to save first.
        document->setDocumentEdited(true);
    }

    QString path(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    // A file of the split style's design, the current design left as it was.
    QString splitFile()
    {
        // WriteKRZFile takes only a path and writes the design gCurFireplace points at. The
        // pointer is therefore turned to a local design for the write and turned back before that
        // local goes out of scope. The copy in kept restores record whatever the calls in between
        // did to it.
        const FireplaceState kept = record;
        FireplaceState split{};
        InitializeFireplace(&split);
        SetSplitFireplaceDefaults(&split);
        // Values other than zero on purpose: the test that opens this file expects both back at 0,
        // which would prove nothing if they had been written as 0.
        split.activeFace = 1;
        split.rotationAngle = 30.0f;
        gCurFireplace = &split;
        const QString file = path("split.krz");
        EXPECT_TRUE(WriteKRZFile(file.toLocal8Bit().constData()));
        gCurFireplace = &record;
        record = kept;
        return file;
    }

    static int pieces()
    {
        // Walks the linked list of the current layer; a cleared design gives 0.
        int count = 0;
        for (const Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
            ++count;
        return count;
    }

    static uint32_t firstPieceID()
    {
        // Serves as a fingerprint of the build: a rebuild gives the pieces new identifiers, so an
        // unchanged value means the geometry was left alone. An empty layer gives 0.
        const Objex* first = gCurDocument->itsCurLayer->firstObject;
        return first ? first->objectID : 0;
    }

    // Runs the step while watching for the assistant; true when it was shown
    // (it is cancelled at once).
    static bool showsAssistant(const std::function<void()>& step)
    {
        // The timer is queued before the step because a modal assistant blocks inside it; the
        // timer then fires in the assistant's own event loop and rejects it, which lets the step
        // return.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* assistant = dynamic_cast<AssistantController*>(QApplication::activeModalWidget())) {
                shown = true;
                assistant->reject();
            }
        });
        step();
        // When the step opened nothing modal, the timer is still pending. Running it here matters
        // because its lambda refers to the local shown, which is gone once this function returns.
        QCoreApplication::processEvents();
        return shown;
    }

    std::unique_ptr<ScriptedFireplaceDocuments> files;
    QDVDocument* document = nullptr;
    FireplaceState record{};
    QString folder;

private:
    int (*shownAlert_)(const AlertRequest&) = nullptr;
};

TEST_F(FireplaceDocumentsTest, TheProgramMakesTheToolsControllerAndTheFileMenuReachesIt)
{
    EXPECT_TRUE(MakeDocumentController.IsReplaced());
    EXPECT_TRUE(BuildDocumentMenus.IsReplaced());
    // The controller made by this call is a temporary, destroyed at the end of the statement. The
    // next assertion checks that the fixture's controller is still the shared one afterwards.
    EXPECT_NE(dynamic_cast<FlarionDocumentController*>(MakeDocumentController().get()), nullptr);
    ASSERT_EQ(QDVDocumentController::sharedDocumentController(), files.get());

    design(&SetSingleFireplaceDefaults);
    files->saveChoices = {path("menu.krz")};
    QMainWindow* window = document->windowController()->window();
    // The action is found and triggered in the real menu bar, so this covers the wiring from the
    // menu to the controller and not just the save method.
    for (QAction* action : window->menuBar()->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Save))
            action->trigger();
    }
    // The document has no name yet, so Save has to go through the save panel, with "Untitled" as
    // its suggestion.
    EXPECT_EQ(files->suggestions, QStringList{QStringLiteral("Untitled")});
    EXPECT_TRUE(QFile::exists(path("menu.krz")));
    EXPECT_EQ(document->fileName(), path("menu.krz"));
    EXPECT_FALSE(document->isDocumentEdited());

    // Save As, whether or not the platform gives it a shortcut.
    files->saveChoices = {path("menu as.krz")};
    // Found by its text; the ampersand marks the mnemonic and is part of what text() returns.
    for (QAction* action : window->menuBar()->findChildren<QAction*>()) {
        if (action->text().startsWith(QStringLiteral("Save &As")))
            action->trigger();
    }
    EXPECT_TRUE(QFile::exists(path("menu as.krz")));
    EXPECT_EQ(document->fileName(), path("menu as.krz"));
}

TEST_F(FireplaceDocumentsTest, OpeningASavedFileAfterDontSaveBuildsItAndStartsTheRingAfresh)
{
    design(&SetSingleFireplaceDefaults);
    const QString file = splitFile();
    // Set to something other than 0 so that the reset done by Open can be seen.
    gFirePlugState.placementAngle = 45.0f;
    // A stored step makes CanUndo() true before the Open; without it, the check that the ring is
    // empty afterwards would pass for nothing.
    record.faceWidth[0] += 6.0f;
    ASSERT_EQ(StoreUndo("Face Width"), 1);
    ASSERT_TRUE(CanUndo());

    files->answers = {SaveAnswer::kDontSave};
    files->openChoices = {file};
    files->openFireplaceDocument();
    EXPECT_EQ(files->titles, QStringList{QStringLiteral("Do you want to save the changes you made in the document Untitled?")});
    EXPECT_EQ(record.style, kSplitFireplace);
    EXPECT_EQ(record.isBuilt, 1);
    // The file was written with face 1 active and a rotation of 30 degrees; opening it starts at
    // the front with no rotation.
    EXPECT_EQ(record.activeFace, 0);
    EXPECT_EQ(record.rotationAngle, 0.0f);
    EXPECT_EQ(gFirePlugState.placementAngle, 0.0f);
    EXPECT_GT(pieces(), 0);
    EXPECT_EQ(document->fileName(), file);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(CanUndo());

    // The first undo after Open goes back to the opened design, not the one before.
    const FireplaceState opened = record;
    // One edit after the Open, then one undo: it must land on the opened split design. Landing on
    // the single design would mean the ring still held states from before the Open.
    record.hearthDepth[0] += 4.0f;
    ASSERT_EQ(StoreUndo("Hearth Depth"), 1);
    DoUndo();
    EXPECT_EQ(record.style, kSplitFireplace);
    EXPECT_EQ(record.hearthDepth[0], opened.hearthDepth[0]);
    EXPECT_EQ(record.faceWidth[0], opened.faceWidth[0]);

    // A built design saved, opened and saved again: the same bytes.
    files->saveChoices = {path("again.krz")};
    files->saveFireplaceDocumentAs();
    // A file that cannot be opened reads as an empty array, so the size check below also catches a
    // save that wrote nothing.
    const auto bytes = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray first = bytes(path("again.krz"));
    EXPECT_EQ(first.size(), 471);
    // The design now comes from the file and is written back under the document's own name, as
    // saveChoices is empty by this point. Equal bytes show that reading and building change
    // nothing that is stored.
    files->openChoices = {path("again.krz")};
    files->openFireplaceDocument();
    files->saveFireplaceDocument();
    EXPECT_EQ(bytes(path("again.krz")), first);
}

TEST_F(FireplaceDocumentsTest, AFileOfAnotherKindIsRefusedWithItsPathAndTheDesignStays)
{
    design(&SetSingleFireplaceDefaults);
    const QString file = path("other.krz");
    QFile other(file);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The file has 4 + 36 + 431 = 471 bytes, the same size as a real design file, so the refusal
    // has to rest on the content and not on the length. The explicit length 4 keeps the zero bytes
    // of the literal, which would otherwise end the string after its first byte.
    other.write(QByteArray("\x24\0\0\0", 4) + QByteArray(36, 'x') + QByteArray(431, '\0'));
    // Closing flushes the bytes to disk before the tool reads them.
    other.close();
    const FireplaceState before = record;
    const uint32_t firstPiece = firstPieceID();

    // An unedited document is opened over without a question, so no answer needs to be queued.
    document->setDocumentEdited(false);
    files->openChoices = {file};
    files->openFireplaceDocument();
    ASSERT_EQ(gAlerts.size(), 1u);
    EXPECT_EQ(gAlerts[0].message, "Unable to read fireplace file.");
    EXPECT_EQ(gAlerts[0].informative, ("The file '" + file.toStdString() +
                                       "' might be damaged or created with a more recent version of Velmor! Flarion"));
    EXPECT_EQ(gAlerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(gAlerts[0].sheet);
    // The refusal must come before anything is written into the current design: the record is
    // unchanged byte for byte, and the first piece keeps its identifier, so there was no rebuild
    // either.
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
    EXPECT_EQ(firstPieceID(), firstPiece);
    EXPECT_TRUE(document->fileName().isEmpty());
}

TEST_F(FireplaceDocumentsTest, SavesThatCannotBeMadeAlertAndKeepTheDocumentChanged)
{
    // Without a fireplace nothing is asked or written.
    record = FireplaceState{};
    document->setDocumentEdited(true);
    files->saveChoices = {path("none.krz")};
    files->saveFireplaceDocument();
    files->saveFireplaceDocumentAs();
    // One alert for Save and one for Save As, and the empty list of suggestions below shows that
    // both stop before the panel.
    ASSERT_EQ(gAlerts.size(), 2u);
    for (const AlertRequest& alert : gAlerts) {
        EXPECT_EQ(alert.message, "Unable save your fireplace.");
        EXPECT_EQ(alert.informative, "You must first create a fireplace before you can save it.");
        EXPECT_TRUE(alert.sheet);
    }
    EXPECT_TRUE(files->suggestions.isEmpty());
    EXPECT_FALSE(QFile::exists(path("none.krz")));

    // A folder that cannot be written.
    design(&SetSingleFireplaceDefaults);
    // Drops the two alerts from above, so that the loop below sees only those of failed writes.
    gAlerts.clear();
    const std::filesystem::path locked = (folder + QStringLiteral("/locked")).toStdString();
    std::filesystem::create_directories(locked);
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // (A read-only folder stops every user but root.)
    if (geteuid() != 0) {
        files->saveChoices = {QString::fromStdString((locked / "design.krz").string())};
        files->saveFireplaceDocumentAs();
    }
    // Fails for root as well, because the folders in the path do not exist. That gives one alert
    // for root and two for other users, which is why the check asks for at least one and not for a
    // fixed number.
    files->saveChoices = {path("no/such/folder/design.krz")};
    files->saveFireplaceDocumentAs();
    // Write access is given back so that the folder can be deleted later.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    ASSERT_FALSE(gAlerts.empty());
    for (const AlertRequest& alert : gAlerts) {
        EXPECT_EQ(alert.message, "Unable to save the fireplace file.");
        EXPECT_EQ(alert.informative, "Please ensure that adequate disk space exists on your hard drive.");
        EXPECT_FALSE(alert.sheet);
    }
    // A failed write must leave both the edited mark and the missing name as they were, or the
    // user could close the design believing it saved.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->fileName().isEmpty());

    // A failed save before Open stops the Open.
    document->setFileName(path("no/such/folder/named.krz"));
    // The document has a name this time, so Save writes without a panel and fails on the missing
    // folder. Open must then give up before its own panel, which openPanels at 0 shows.
    files->answers = {SaveAnswer::kSave};
    files->openFireplaceDocument();
    EXPECT_EQ(files->openPanels, 0);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(FireplaceDocumentsTest, NewAndOpenFollowTheAnswerToTheSaveFirstQuestion)
{
    // The first four fields after the label set up a row, the last three say what must follow. A
    // document without a name is saved through the panel, whose scripted choice is also saved.krz,
    // so fileWritten looks at the same file in either case.
    struct Case {
        const char* what;
        bool open;  // Open, else New
        SaveAnswer answer;
        bool named;
        bool designCleared, fileWritten, panelShown;
    };
    // The Open rows never clear the design, because the open panel is cancelled: they show that a
    // successful save leads on to the panel and that the design survives when no file is chosen.
    const Case cases[] = {
        {"New, Don't Save", false, SaveAnswer::kDontSave, false, true, false, false},
        {"New, Save, untitled", false, SaveAnswer::kSave, false, true, true, false},
        {"New, Save, named", false, SaveAnswer::kSave, true, true, true, false},
        {"New, Cancel", false, SaveAnswer::kCancel, false, false, false, false},
        {"Open, Cancel", true, SaveAnswer::kCancel, true, false, false, false},
        {"Open, Save, named", true, SaveAnswer::kSave, true, false, true, true},
        {"Open, Save, untitled", true, SaveAnswer::kSave, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        design(&SetCornerFireplaceDefaults);
        // Removes what an earlier row wrote, otherwise a row that expects no file would find that
        // one.
        QFile::remove(path("saved.krz"));
        document->setFileName(c.named ? path("saved.krz") : QString());
        files->titles.clear();
        files->suggestions.clear();
        files->openPanels = 0;
        files->answers = {c.answer};
        files->saveChoices = {path("saved.krz")};
        files->openChoices.clear();  // the open panel is cancelled
        // Marker values: New must reset them to -1 and 0, while the other rows must leave the 77
        // in place.
        gFirePlugState.editedFireplaceID = 77;
        gFirePlugState.centerH = 12.0f;
        record.hearthDepth[0] += 2.0f;
        ASSERT_EQ(StoreUndo("Hearth Depth"), 1);
        // Copied after the edit, so the comparison below is with the changed design and not with
        // the style's defaults.
        const FireplaceState before = record;
        const uint32_t firstPiece = firstPieceID();

        const bool assistant = showsAssistant([&] {
            if (c.open)
                files->openFireplaceDocument();
            else
                files->newFireplaceDocument();
        });
        // Stops the test here if no question was asked, since titles[0] is read next.
        ASSERT_EQ(files->titles.size(), 1u);
        EXPECT_EQ(files->titles[0],
                  c.named ? QStringLiteral("Do you want to save the changes you made in the document \"saved.krz\"?")
                          : QStringLiteral("Do you want to save the changes you made in the document Untitled?"));
        EXPECT_EQ(files->suggestions, c.fileWritten && !c.named ? QStringList{QStringLiteral("Untitled")} : QStringList{});
        EXPECT_EQ(QFile::exists(path("saved.krz")), c.fileWritten);
        EXPECT_EQ(files->openPanels, c.panelShown ? 1 : 0);
        // The assistant appears in exactly the rows that clear the design. It is cancelled at
        // once, so those rows end with an empty layer.
        EXPECT_EQ(assistant, c.designCleared);
        if (c.designCleared) {
            EXPECT_EQ(pieces(), 0);
            EXPECT_EQ(gFirePlugState.editedFireplaceID, -1);
            EXPECT_EQ(gFirePlugState.centerH, 0.0f);
            EXPECT_FALSE(CanUndo());
            EXPECT_FALSE(document->isDocumentEdited());
        } else {
            EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
            EXPECT_EQ(firstPieceID(), firstPiece);
            EXPECT_EQ(gFirePlugState.editedFireplaceID, 77);
            // Saving clears the edited mark even though the open panel is cancelled afterwards;
            // Cancel at the question leaves it set.
            EXPECT_EQ(document->isDocumentEdited(), !c.fileWritten);
        }
    }
}

TEST_F(FireplaceDocumentsTest, NewOfAnUnchangedDesignGoesStraightToTheAssistant)
{
    design(&SetSingleFireplaceDefaults);
    document->setDocumentEdited(false);
    // No answer is queued, so a question would count as Cancel and the assistant would not appear.
    EXPECT_TRUE(showsAssistant([&] { files->newFireplaceDocument(); }));
    EXPECT_TRUE(files->titles.isEmpty());
}

// The question itself, as the window shows it.
TEST_F(FireplaceDocumentsTest, TheSaveFirstQuestionOffersSaveDontSaveAndCancel)
{
    QMainWindow* window = document->windowController()->window();
    window->show();
    ASSERT_TRUE(WaitForExposed(window));
    for (const bool named : {false, true}) {
        document->setFileName(named ? path("hearth.krz") : QString());
        QString text, informative;
        QStringList buttons;
        // Queued before askToSave, which blocks in the message box; the timer fires inside the
        // box's event loop. The texts are copied out there because the box is not at hand after
        // the call.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            informative = box->informativeText();
            QAbstractButton* cancel = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == QStringLiteral("Cancel"))
                    cancel = button;
            }
            // Clicks through the box's native window, so the button's centre has to be converted
            // to the box's coordinates.
            if (cancel)
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                  cancel->mapTo(box, cancel->rect().center()));
            // If the click did not close the box, this does; otherwise askToSave would not return
            // and the test would hang.
            if (box->isVisible())
                box->reject();
        });
        // The qualified name calls the tool's own method instead of the scripted override, so the
        // real message box comes up.
        const SaveAnswer answer = files->FlarionDocumentController::askToSave(document);
        EXPECT_EQ(answer, SaveAnswer::kCancel);
        EXPECT_EQ(text, named ? QStringLiteral("Do you want to save the changes you made in the document \"hearth.krz\"?")
                              : QStringLiteral("Do you want to save the changes you made in the document Untitled?"));
        EXPECT_EQ(informative, QStringLiteral("Your changes will be lost if you don't save them"));
        // Both lists are sorted because the order of the buttons in a message box depends on the
        // platform's style.
        buttons.sort();
        // The dots follow "Save" only for a document without a name, where a save panel comes
        // next.
        QStringList expected{named ? QStringLiteral("Save") : QStringLiteral("Save..."), QStringLiteral("Don't Save"),
                             QStringLiteral("Cancel")};
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

}  // namespace
