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

void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QStringList RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(15000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ShownWindows(qint64 pid, const QString& name)
{
    return RunProgram(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--all"),
                                           QStringLiteral("--name"), name});
}

// A picture with a coloured middle on white.
void Picture(const fs::path& path, QRgb middle)
{
    fs::create_directories(path.parent_path());
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            image.setPixel(x, y, middle);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

// Whether the picture shows the colour anywhere.
bool Holds(const QImage& picture, QRgb colour)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

class LibraryProgramsCheck : public HostTest {
protected:
    void SetUp() override
    {
        StartInspectors();
        support = std::make_unique<TempSupportRoot>();
        const fs::path entry = fs::path(*LocalDomainCustomDoorPath()) / "Entry";
        const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 0, 200)};
        int i = 0;
        for (const char* name : {"Ledge", "Plank"}) {
            support->Write(entry / (std::string(name) + ".QTG"), "definition");
            support->Write(entry / (std::string(name) + ".QTI"), std::string("[Description]\nAttachmentName=") + name + "\n");
            Picture(entry / (std::string(name) + ".QPV"), colours[i++]);
        }
        const fs::path bay = fs::path(*LocalDomainCustomWindowPath()) / "Bay";
        support->Write(bay / "Bow.QTG", "definition");
        support->Write(bay / "Bow.QTI", "[Description]\nAttachmentName=Bow\n");
        Picture(bay / "Bow.QPV", qRgb(0, 160, 0));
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
        for (const std::unique_ptr<QProcess>& program : programs) {
            program->kill();
            program->waitForFinished(5000);
        }
        HostTest::TearDown();
        support.reset();
    }

    // A host program on the same support root, with folders of its own.
    qint64 StartHost()
    {
        auto folders = std::make_unique<QTemporaryDir>();
        const QDir dir(folders->path());
        for (const char* name : {"home", "tmp", "run", "config"})
            dir.mkpath(QString::fromLatin1(name));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QString::fromLatin1(kSupportRootVariable), QString::fromStdString(support->root().string()));
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(DOMISTO_HOST_PROGRAM), {});
        EXPECT_TRUE(program->waitForStarted(10000));
        const qint64 pid = program->processId();
        programs.push_back(std::move(program));
        scratch.push_back(std::move(folders));
        return pid;
    }
    // The program's content panel window, once shown.
    QString PanelWindow(qint64 pid)
    {
        for (int i = 0; i < 100; ++i) {
            const QStringList windows = ShownWindows(pid, QStringLiteral("Content Library"));
            if (!windows.isEmpty())
                return windows.first();
            Pump(200);
        }
        return {};
    }
    // Keys pressed on the panel's page pop-up, which has the window's focus;
    // the window is focused again before each (a palette hands the focus
    // back once a control has acted).
    static void PressOnPanel(const QString& window, const QStringList& keys)
    {
        for (const QString& key : keys) {
            RunProgram(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            Pump(400);
            RunProgram(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
            Pump(400);
        }
    }
    QImage Grab(const QString& window, const QString& name)
    {
        const QString path = pictures + QLatin1Char('/') + name;
        QFile::remove(path);
        // The grab takes what the screen shows there: the panel goes on top.
        RunProgram(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), window});
        Pump(500);
        RunProgram(QStringLiteral(DOMISTO_SCREEN_GRAB), {path, window});
        return QImage(path);
    }

    std::unique_ptr<TempSupportRoot> support;
    QDVDocument* document = nullptr;
    ContentPaletteController* panel = nullptr;
    QString pictures;
    std::vector<std::unique_ptr<QProcess>> programs;
    std::vector<std::unique_ptr<QTemporaryDir>> scratch;
};

TEST_F(LibraryProgramsCheck, ADeletedEntryChangesTheGridsShowingItsCategoryOnly)
{
    const qint64 same = StartHost();
    const qint64 other = StartHost();
    const QString sameWindow = PanelWindow(same);
    const QString otherWindow = PanelWindow(other);
    ASSERT_FALSE(sameWindow.isEmpty()) << "the first program's content panel did not show";
    ASSERT_FALSE(otherWindow.isEmpty()) << "the second program's content panel did not show";
    // Side by side, so that neither covers the other.
    RunProgram(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), sameWindow, QStringLiteral("300"), QStringLiteral("0")});
    RunProgram(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), otherWindow, QStringLiteral("600"), QStringLiteral("0")});
    Pump(1500);
    // The last page is Custom Windows, the one above it Custom Doors; each
    // shows its first category.
    PressOnPanel(sameWindow, {QStringLiteral("End"), QStringLiteral("Up")});
    PressOnPanel(otherWindow, {QStringLiteral("End")});
    Pump(1000);
    const QImage sameBefore = Grab(sameWindow, QStringLiteral("doors_before.png"));
    const QImage otherBefore = Grab(otherWindow, QStringLiteral("windows_before.png"));
    ASSERT_FALSE(sameBefore.isNull());
    ASSERT_FALSE(otherBefore.isNull());
    // Each shows the page it was sent to: both doors, the bow window.
    ASSERT_TRUE(Holds(sameBefore, qRgb(200, 0, 0)) && Holds(sameBefore, qRgb(0, 0, 200)));
    ASSERT_TRUE(Holds(otherBefore, qRgb(0, 160, 0)));

    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"), QStringLiteral("type='signal',interface='com.velmorworks.AuxletLink'")});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    Pump(800);

    // This program deletes the first custom door.
    panel->selectCategoryFirstSymEntry(kCustomDoorsCategory, false);
    ASSERT_EQ(TextOrEmpty(panel->selectedCategoryItem()->categoryName()), "Entry");
    shell.QueueAlertAnswer(0);
    panel->deleteObject();
    EXPECT_FALSE(fs::exists(fs::path(*LocalDomainCustomDoorPath()) / "Entry" / "Ledge.QTG"));
    Pump(2500);
    monitor.terminate();
    monitor.waitForFinished(5000);
    const QString bus = QString::fromUtf8(monitor.readAllStandardOutput());
    EXPECT_TRUE(bus.contains(QStringLiteral("com.velmorworks.ContentViewUpdated"))) << bus.toStdString();
    for (const char* key : {"AuxDictContentCatTypeKey", "AuxDictContentLibTypeKey", "AuxDictContentCatPathKey"})
        EXPECT_TRUE(bus.contains(QString::fromLatin1(key))) << key;

    const QImage sameAfter = Grab(sameWindow, QStringLiteral("doors_after.png"));
    const QImage otherAfter = Grab(otherWindow, QStringLiteral("windows_after.png"));
    EXPECT_NE(sameAfter, sameBefore) << "the grid showing the custom doors did not change";
    EXPECT_FALSE(Holds(sameAfter, qRgb(200, 0, 0))) << "the deleted door is still shown";
    EXPECT_TRUE(Holds(sameAfter, qRgb(0, 0, 200)));
    EXPECT_EQ(otherAfter, otherBefore) << "the grid showing the custom windows changed";
}

}  // namespace
