// Saving a door design to the content library: the three files, the one
// notification, and what a refused or failed save leaves (nothing new,
// nothing posted, the document still changed).

#include "tools/portano/save_object.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/ini_files.h"
#include "shell/library/library_notifications.h"
#include "tests/support/host_program.h"
#include "tests/tools/portano/shell/component_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Drives the door save window against a library folder on disk, then reads back what the save left
// there. The tests open the window with openWindow(), queue the answers to any questions and call
// saveButtonChanged(), then look at the alerts, the entry's files and the posted notifications.
// The helpers decode the files byte by byte, so the layout is checked apart from the program's own
// reader. Within a test the folder, the document and the alert list carry over from step to step,
// so the expected alert counts run on and the order of the steps matters. The last test watches a
// second process instead.
std::string ReadAll(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each byte passes through uint8_t first, since a signed char such as CC would otherwise extend
// its sign over the higher bytes. The bytes 00 00 29 CC give 0x29 * 256 + 0xCC = 10496 + 204 =
// 10700. There is no range check: the caller makes sure that at + 3 is inside the string.
uint32_t BigLong(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}
uint16_t BigShort(const std::string& bytes, size_t at) { return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])); }

// A missing key or file gives the empty default, so it fails a comparison with expected text.
// Values are cut at 255 characters by the buffer.
std::string ProfileString(const QString& path, const char* key)
{
    char value[256] = {};
    GetPrivateProfileString("Description", key, "", value, sizeof value, QFile::encodeName(path).constData());
    return value;
}

class SaveObjectTest : public ComponentWindowTest {};

TEST_F(SaveObjectTest, SavingWritesTheThreeFilesAndTellsTheContentPanelsOnce)
{
    // Differs from the 10700 expected in the file, so the test can tell that the save picks its
    // own version and puts this one back afterwards.
    sWriteVersion = 11200;
    // The trailing blank is deliberate: the file names, AttachmentName and the document's name are
    // all expected without it.
    SaveObjectController* save = openWindow(QStringLiteral("Oak Door "));
    EXPECT_EQ(save->windowTitle(), QStringLiteral("Save Door to Library"));
    ASSERT_TRUE(save->saveButton()->isEnabled());
    save->saveButtonChanged();
    EXPECT_EQ(save->result(), 1);
    EXPECT_TRUE(shell.alerts().empty());
    EXPECT_EQ(entryFiles(), (QStringList{QStringLiteral("Oak Door.qpv"), QStringLiteral("Oak Door.qtg"),
                                          QStringLiteral("Oak Door.qti")}));

    // The definition: header 10700, the latest settings block, the pieces,
    // 1999, the design's layers, 400.
    const std::string data = ReadAll(QDir(leaf).filePath(QStringLiteral("Oak Door.qtg")));
    // Must stop the test on failure, because the reads below index without checks. The 10 is the
    // header before the settings block: a long at 0, a short at 4 and the block's length at 6.
    ASSERT_GT(data.size(), 3768u + 10);
    EXPECT_EQ(BigLong(data, 0), 10700u);
    EXPECT_EQ(BigShort(data, 4), 2);
    EXPECT_EQ(BigLong(data, 6), 3768u);
    // Read from the end, because the length of the pieces and layers before it is not fixed.
    EXPECT_EQ(BigShort(data, data.size() - 2), 400);
    // 07 CF is 1999 (7 * 256 + 207). The search starts at 3778, past the settings block, so a
    // chance match inside the settings cannot satisfy it.
    EXPECT_NE(data.find(std::string("\x07\xCF", 2), 10 + 3768), std::string::npos);
    // The next snapshot is written at the document's version again.
    EXPECT_EQ(sWriteVersion, 11200);

    // The format is named because the extension does not tell it. A file that fails to load gives
    // an empty image, which the size check also catches.
    const QImage preview(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv")), "BMP");
    EXPECT_EQ(preview.size(), QSize(100, 100));

    const QString info = QDir(leaf).filePath(QStringLiteral("Oak Door.qti"));
    EXPECT_EQ(ProfileString(info, "AttachmentName"), "Oak Door");
    EXPECT_EQ(ProfileString(info, "AttachmentDescription"), "Six panels");
    // Accepts 36.0000 but not 36 or 36.5: the number of decimals is fixed, the measured size is
    // not.
    const QRegularExpression fourPlaces(QStringLiteral("^\\d+\\.\\d{4}$"));
    EXPECT_TRUE(fourPlaces.match(QString::fromStdString(ProfileString(info, "AttachmentWidth"))).hasMatch());
    EXPECT_TRUE(fourPlaces.match(QString::fromStdString(ProfileString(info, "AttachmentHeight"))).hasMatch());

    // Waits for the first notification, then keeps pumping so that a second one would have time to
    // arrive before the count is taken.
    ASSERT_TRUE(PumpUntil([&] { return !contentUpdates().empty(); }, 3000));
    Pump(300);
    ASSERT_EQ(contentUpdates().size(), 1u);
    const QVariantMap keys = contentUpdates().front().userInfo;
    EXPECT_EQ(keys.value(QString::fromLatin1(AuxDictContentCatTypeKey)).toInt(), 7);
    EXPECT_EQ(keys.value(QString::fromLatin1(AuxDictContentLibTypeKey)).toInt(), 25);
    EXPECT_EQ(QDir(keys.value(QString::fromLatin1(AuxDictContentCatPathKey)).toString()), QDir(leaf));
    EXPECT_TRUE(IsFromThisSession(keys));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->fileName(), QStringLiteral("Oak Door"));

    // The entry reads back as a template: its pieces and the drawn outline.
    QDVDocument* other = documents->newDocument();
    // The read fills the current document. Pointing it at a new one means the object found below
    // comes from the file, not from the door already drawn.
    gCurDocument = other->documentModel();
    ASSERT_TRUE(TemplateFileRead(QFile::encodeName(QDir(leaf).filePath(QStringLiteral("Oak Door.qtg"))).constData()));
    EXPECT_NE(gCurDocument->itsCurLayer->firstObject, nullptr);
}

TEST_F(SaveObjectTest, ARefusedNameOrACancelledReplaceWritesNothing)
{
    SaveObjectController* save = openWindow(QStringLiteral("a/b"));
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, "\"a/b\" is an invalid design name.");
    EXPECT_EQ(shell.alerts()[0].buttons, std::vector<std::string>{"Ok"});
    EXPECT_TRUE(entryFiles().isEmpty());
    EXPECT_NE(save->result(), 1);

    // Any of the three files makes the name taken.
    {
        std::ofstream(QFile::encodeName(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv"))).constData()) << "old";
    }
    save->objectNameText()->setText(QStringLiteral("Oak Door"));
    // Answers are button positions, here 0 for Replace and 1 for Cancel, and must be queued before
    // the save that asks.
    shell.QueueAlertAnswer(1);
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 2u);
    EXPECT_EQ(shell.alerts()[1].message, "\"Oak Door\" already exists.  Do you want to replace it?");
    EXPECT_EQ(shell.alerts()[1].buttons, (std::vector<std::string>{"Replace", "Cancel"}));
    EXPECT_EQ(entryFiles(), QStringList{QStringLiteral("Oak Door.qpv")});
    EXPECT_EQ(ReadAll(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv"))), "old");
    EXPECT_NE(save->result(), 1);

    // Replace rewrites all three.
    shell.QueueAlertAnswer(0);
    save->saveButtonChanged();
    EXPECT_EQ(save->result(), 1);
    EXPECT_EQ(entryFiles().size(), 3);
    EXPECT_NE(ReadAll(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv"))), "old");
    Pump(500);
    // Three presses but one notification: the refused name and the cancelled replace posted none.
    EXPECT_EQ(contentUpdates().size(), 1u);
}

TEST_F(SaveObjectTest, SaveIsEnabledForALeafCategoryANameAndADrawing)
{
    struct Case {
        const char* what;
        QString name;
        QString category;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"a leaf and a name", QStringLiteral("Oak Door"), QStringLiteral("Interior"), true},
        {"a blank name", QStringLiteral("   "), QStringLiteral("Interior"), false},
        {"a category with subcategories", QStringLiteral("Oak Door"), QStringLiteral("Exterior"), false},
        {"a leaf below it", QStringLiteral("Oak Door"), QStringLiteral("Panelled"), true},
        {"no category", QStringLiteral("Oak Door"), QStringLiteral("None"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveObjectController* save = openWindow(c.name, c.category);
        // "None" is only a marker here; the state under test is an outline with no row selected.
        if (c.category == QLatin1String("None"))
            save->categoryOutlineView()->clearSelection();
        // Asks the rule and the button separately, so a right answer that never reaches the button
        // also fails.
        EXPECT_EQ(save->shouldEnableSaveButton(), c.enabled);
        EXPECT_EQ(save->saveButton()->isEnabled(), c.enabled);
        delete save;
    }
    // Nothing drawn: nothing to save.
    DeleteObj(casing);
    // The same name enabled the button in the first case, so only the deleted drawing can make the
    // difference.
    EXPECT_FALSE(openWindow(QStringLiteral("Oak Door"))->shouldEnableSaveButton());
}

TEST_F(SaveObjectTest, AFailedSaveIsNamedAndLeavesTheDesignChangedAndNothingPosted)
{
    // The info file's place is taken by a folder made once the window is
    // up: it cannot be written.
    SaveObjectController* save = openWindow(QStringLiteral("Oak Door"));
    ASSERT_TRUE(QDir(leaf).mkdir(QStringLiteral("Oak Door.qti")));
    shell.QueueAlertAnswer(0);  // replace
    save->saveButtonChanged();
    // The folder alone makes the name taken, so the first alert is the replace question and the
    // second is the failure.
    ASSERT_EQ(shell.alerts().size(), 2u);
    EXPECT_NE(shell.alerts()[1].message.find("Oak Door.qti"), std::string::npos) << shell.alerts()[1].message;
    EXPECT_NE(save->result(), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    // Gives a late notification time to arrive; checked at once, the list could be empty merely
    // because nothing had been delivered yet.
    Pump(500);
    EXPECT_TRUE(contentUpdates().empty());

    // Without a preview wall there is no definition: the save says so.
    ASSERT_TRUE(QDir(leaf).rmdir(QStringLiteral("Oak Door.qti")));
    // Any leftover file would bring up the replace question again and shift the third alert, and
    // would also spoil the check for an empty entry.
    for (const QString& file : entryFiles())
        QFile::remove(QDir(leaf).filePath(file));
    DisposePreviewWall();
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 3u);
    EXPECT_EQ(shell.alerts()[2].message, "\"Oak Door\" could not be saved.");
    EXPECT_TRUE(entryFiles().isEmpty());
    EXPECT_NE(save->result(), 1);
}

}  // namespace

namespace {

// A host program running on the same library: the door saved here shows in
// its custom door grid without anything being rebuilt by hand.
TEST_F(SaveObjectTest, ARunningHostShowsTheSavedDoorInItsGrid)
{
    // The first category of the custom doors, which the host shows first.
    const QString front = QDir(doors).filePath(QStringLiteral("A Front"));
    QDir().mkpath(front);
    HostPrograms programs;
    // The host gets the support root from this process's environment, which is what puts both on
    // the same library.
    const qint64 host = programs.start(QStringLiteral(DOMISTO_HOST_PROGRAM), QString::fromLocal8Bit(qgetenv(kSupportRootVariable)));
    ASSERT_GT(host, 0);
    const QString panel = HostPrograms::shownWindow(host, QStringLiteral("Content Library"));
    ASSERT_FALSE(panel.isEmpty()) << "the host's content panel did not show";
    HostPrograms::Xdotool({QStringLiteral("windowmove"), panel, QStringLiteral("600"), QStringLiteral("0")});
    HostPrograms::Pump(1500);
    // Custom Doors is the page above the last.
    HostPrograms::press(panel, {QStringLiteral("End"), QStringLiteral("Up")});
    HostPrograms::Pump(1000);
    const QString pictures = QStringLiteral(DOMISTO_LIBRARY_PICTURES_DIR);
    QDir().mkpath(pictures);
    const QImage before = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), panel, pictures + QStringLiteral("/portano_before.png"));
    ASSERT_FALSE(before.isNull());

    SaveObjectController* save = openWindow(QStringLiteral("Oak Door"), QStringLiteral("A Front"));
    save->saveButtonChanged();
    // Separates a save that failed from a host that did not notice it: without the file, comparing
    // pictures would say nothing.
    ASSERT_TRUE(QFile::exists(QDir(front).filePath(QStringLiteral("Oak Door.qpv"))));
    HostPrograms::Pump(2500);
    const QImage after = HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), panel, pictures + QStringLiteral("/portano_after.png"));
    EXPECT_NE(after, before) << "the host's custom door grid did not change";
}

}  // namespace
