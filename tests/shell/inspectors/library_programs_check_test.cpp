// Two more host programs on the same library and session bus as this one:
// an entry deleted in this program's panel changes the grid of the program
// that shows its category and leaves the one that shows another category
// as it was; the notification on the bus carries its three keys. The
// pictures stay in build/tests/library_pictures/.

#include "shell/inspectors/content_palette_controller.h"

#include "engine/model/support_folders.h"
#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "tests/engine/model/temp_content.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/support/host_program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A picture with a coloured middle on white.
void Picture(const fs::path& path, QRgb middle)
{
    // QImage::save makes no folders, so the entry's folder is made first; one that is already
    // there does no harm.
    fs::create_directories(path.parent_path());
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            image.setPixel(x, y, middle);
    // A failed save leaves only this helper, and SetUp goes on with its next line; the failure
    // still keeps the test body from running.
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

// The fixture fills a temporary library with two doors and one window, each with a picture of its
// own colour, so that a grab of a grid tells by colour alone which entries it shows.
class LibraryProgramsCheck : public HostTest {
protected:
    void SetUp() override
    {
        StartInspectors();
        // The temporary root is made before the door and window paths are asked for, so that the
        // entries are written under the folder the other programs are given.
        support = std::make_unique<TempSupportRoot>();
        const fs::path entry = fs::path(*LocalDomainCustomDoorPath()) / "Entry";
        const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 0, 200)};
        int i = 0;
        // The colour index moves in step with the names: Ledge gets red and Plank blue. The test
        // counts on this when it looks for red to be gone after Ledge is deleted.
        for (const char* name : {"Ledge", "Plank"}) {
            support->Write(entry / (std::string(name) + ".QTG"), "definition");
            support->Write(entry / (std::string(name) + ".QTI"), std::string("[Description]\nAttachmentName=") + name + "\n");
            Picture(entry / (std::string(name) + ".QPV"), colours[i++]);
        }
        const fs::path bay = fs::path(*LocalDomainCustomWindowPath()) / "Bay";
        support->Write(bay / "Bow.QTG", "definition");
        support->Write(bay / "Bow.QTI", "[Description]\nAttachmentName=Bow\n");
        Picture(bay / "Bow.QPV", qRgb(0, 160, 0));
        // The library is complete on disk before the document and the panel are made.
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        document->windowController()->windowDidBecomeMain();
        panel = ContentPaletteController::sharedContentPaletteController();
        ASSERT_NE(panel, nullptr);
        pictures = QStringLiteral(DOMISTO_LIBRARY_PICTURES_DIR);
        QDir().mkpath(pictures);
    }
    void TearDown() override
    {
        // The other programs are let go first and the folder last, since they were started on that
        // folder.
        programs.reset();
        HostTest::TearDown();
        support.reset();
    }
    qint64 StartHost()
    {
        // Each program gets the root of this test's library as its argument, which is what makes
        // the three share one library. The number returned is the one shownWindow needs to find
        // that program's window.
        return programs->start(QStringLiteral(DOMISTO_HOST_PROGRAM), QString::fromStdString(support->root().string()));
    }
    QImage Grab(const QString& window, const QString& name)
    {
        return HostPrograms::grab(QStringLiteral(DOMISTO_SCREEN_GRAB), window, pictures + QLatin1Char('/') + name);
    }

    std::unique_ptr<TempSupportRoot> support;
    QDVDocument* document = nullptr;
    ContentPaletteController* panel = nullptr;
    QString pictures;
    std::unique_ptr<HostPrograms> programs = std::make_unique<HostPrograms>();
};

TEST_F(LibraryProgramsCheck, ADeletedEntryChangesTheGridsShowingItsCategoryOnly)
{
    const qint64 same = StartHost();
    const qint64 other = StartHost();
    const QString sameWindow = HostPrograms::shownWindow(same, QStringLiteral("Content Library"));
    const QString otherWindow = HostPrograms::shownWindow(other, QStringLiteral("Content Library"));
    ASSERT_FALSE(sameWindow.isEmpty()) << "the first program's content panel did not show";
    ASSERT_FALSE(otherWindow.isEmpty()) << "the second program's content panel did not show";
    // Side by side, so that neither covers the other.
    HostPrograms::Xdotool({QStringLiteral("windowmove"), sameWindow, QStringLiteral("300"), QStringLiteral("0")});
    HostPrograms::Xdotool({QStringLiteral("windowmove"), otherWindow, QStringLiteral("600"), QStringLiteral("0")});
    // The moves are given time to take effect before keys are sent and grabs are taken.
    HostPrograms::Pump(1500);
    // The last page is Custom Windows, the one above it Custom Doors; each
    // shows its first category.
    HostPrograms::press(sameWindow, {QStringLiteral("End"), QStringLiteral("Up")});
    HostPrograms::press(otherWindow, {QStringLiteral("End")});
    HostPrograms::Pump(1000);
    const QImage sameBefore = Grab(sameWindow, QStringLiteral("doors_before.png"));
    const QImage otherBefore = Grab(otherWindow, QStringLiteral("windows_before.png"));
    ASSERT_FALSE(sameBefore.isNull());
    ASSERT_FALSE(otherBefore.isNull());
    // Each shows the page it was sent to: both doors, the bow window.
    ASSERT_TRUE(HostPrograms::holds(sameBefore, qRgb(200, 0, 0)) && HostPrograms::holds(sameBefore, qRgb(0, 0, 200)));
    ASSERT_TRUE(HostPrograms::holds(otherBefore, qRgb(0, 160, 0)));

    // The monitor has to listen before the deletion, as it prints only what is sent after it has
    // connected. waitForStarted tells no more than that the process runs, so a further 800 ms are
    // left for the connection.
    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"), QStringLiteral("type='signal',interface='com.velmorworks.AuxletLink'")});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    HostPrograms::Pump(800);

    // This program deletes the first custom door.
    panel->selectCategoryFirstSymEntry(kCustomDoorsCategory, false);
    ASSERT_EQ(TextOrEmpty(panel->selectedCategoryItem()->categoryName()), "Entry");
    // The answer is queued before the deletion, so that an alert raised inside deleteObject finds
    // it waiting.
    shell.QueueAlertAnswer(0);
    panel->deleteObject();
    EXPECT_FALSE(fs::exists(fs::path(*LocalDomainCustomDoorPath()) / "Entry" / "Ledge.QTG"));
    // Time for the signal to reach the other programs, for their grids to be drawn again and for
    // the monitor to print it.
    HostPrograms::Pump(2500);
    // The output is read after the monitor has ended, so that nothing it still had to write is
    // missed.
    monitor.terminate();
    monitor.waitForFinished(5000);
    const QString bus = QString::fromUtf8(monitor.readAllStandardOutput());
    EXPECT_TRUE(bus.contains(QStringLiteral("com.velmorworks.ContentViewUpdated"))) << bus.toStdString();
    // Only the names of the keys are looked for in the printed text; their values are not
    // compared.
    for (const char* key : {"AuxDictContentCatTypeKey", "AuxDictContentLibTypeKey", "AuxDictContentCatPathKey"})
        EXPECT_TRUE(bus.contains(QString::fromLatin1(key))) << key;

    const QImage sameAfter = Grab(sameWindow, QStringLiteral("doors_after.png"));
    const QImage otherAfter = Grab(otherWindow, QStringLiteral("windows_after.png"));
    EXPECT_NE(sameAfter, sameBefore) << "the grid showing the custom doors did not change";
    // A changed grab alone could come from any redraw, so the colours show what changed: red is
    // gone and blue is still there.
    EXPECT_FALSE(HostPrograms::holds(sameAfter, qRgb(200, 0, 0))) << "the deleted door is still shown";
    EXPECT_TRUE(HostPrograms::holds(sameAfter, qRgb(0, 0, 200)));
    // The comparison is pixel for pixel, so even a shifted selection in the other program's window
    // would fail here.
    EXPECT_EQ(otherAfter, otherBefore) << "the grid showing the custom windows changed";
}

}  // namespace
