// The host end of the add-on tools: the tool list from the descriptors, the
// launch with its exchange file, and the closing notifications, with a fake
// tool program started for real on the session bus.

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/model/view_state.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/host_start_up.h"
#include "shell/host/auxlet_launcher.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/app_controller.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tests/shell/host/fake_auxlet/auxlet_result.h"
#include "tests/shell/core/host_fixture.h"
#include "toollink/auxlet_link.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <limits>

namespace {

// Exercises the host's handling of add-on tools from descriptor to result. Descriptors written
// below a temporary support root become entries in the shared dispatcher; a launch writes an
// exchange file and starts a fake program; a closing notification merges or drops what came back.
// The environment carries the folder, report file and tool mode, so it has to be filled before the
// host or a tool starts. Tests with a running tool poll its report or the entry's state, while
// others pass a hand-made notification straight to the dispatcher. Availability, owner document
// and process identifier of an entry are the state they follow.
int CountObjects(const Layer* layer)
{
    int count = 0;
    // A null layer counts as empty. The walk follows the layer's own chain through next and does
    // not look inside groups.
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++count;
    return count;
}

// Polls the condition while running the event loop, because bus signals and timers are delivered
// there and a plain sleep would hold them back. The condition comes before the clock, so one that
// already holds succeeds at once; after ms milliseconds the answer is false. The clock is read
// between passes, so a slow event handler can overrun the limit.
bool WaitFor(const std::function<bool()>& condition, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Reads the version from bytes 4 to 7, lowest byte first, whatever the byte order of the machine.
// For 12000 the bytes are E0 2E 00 00, which gives 224 + 46 * 256. A missing file or one shorter
// than eight bytes gives -1.
int32_t VersionOfExchangeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[8] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), 8))
        return -1;
    // The top byte is made unsigned before its shift by 24, since a value of 128 or more would
    // otherwise be shifted into the sign bit of an int.
    return static_cast<int32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24);
}

using Lines = std::vector<std::pair<std::string, std::string>>;

// Gives each test its own support root, plugin folder and report file. The dispatcher is shared by
// the whole process and outlives the fixture, so its entries and running tools have to be dealt
// with in TearDown.
class AuxletTest : public HostTest {
protected:
    // The variables come before the base set-up and StartHost, so that the host already finds the
    // temporary root when it starts and the tools inherit the report path. The dispatcher is
    // fetched last, once the host is up.
    void SetUp() override
    {
        root_ = std::make_unique<QTemporaryDir>();
        qputenv(kSupportRootVariable, root_->path().toUtf8());
        // This path has to agree with the one the host forms from its support root, or the
        // descriptors written here would not be found.
        plugins_ = QDir(root_->path()).filePath(QStringLiteral("machine/Velmor! Software/Domisto Studio Pro 12.0.0/Plugins"));
        QDir().mkpath(plugins_);
        report_ = QDir(root_->path()).filePath(QStringLiteral("report.txt"));
        qputenv("FAKE_AUXLET_REPORT", report_.toUtf8());
        HostTest::SetUp();
        StartHost();
        dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
    }

    // The tools are asked to quit first, while the entries still name their owner documents. An
    // entry whose run has ended hands over a null owner here.
    void TearDown() override
    {
        // Tools still waiting are asked to quit by their host.
        for (const auto& entry : dispatcher->pluginList())
            dispatcher->forceQuitAuxletOwnedByDocument(entry->plugInOwnerDocument());
        // A bundle can stand in the list twice when a test installs the same ID again; the second
        // removal then finds nothing. The error code form of remove_all keeps a failed removal
        // from throwing out of the teardown.
        for (const std::string& bundle : bundles_) {
            if (const auto folder = PlugInExchangeFolder(bundle)) {
                std::error_code error;
                std::filesystem::remove_all(*folder, error);
            }
        }
        HostTest::TearDown();
        dispatcher->buildPluginList();  // back to an empty list
        // The environment belongs to the process, so values left behind would reach the next test
        // and any tool it starts.
        for (const char* name : {"FAKE_AUXLET_MODE", "FAKE_AUXLET_ID", "FAKE_AUXLET_BUNDLE", "FAKE_AUXLET_OBJECTS",
                                 "FAKE_AUXLET_REPORT", "FAKE_AUXLET_TERRAIN"})
            qunsetenv(name);
        qunsetenv(kSupportRootVariable);
    }

    // A tool folder with a picture and the fake tool as its program.
    void MakeToolFolder(const QString& folder, bool picture = true)
    {
        const QDir dir(QDir(plugins_).filePath(folder));
        QDir().mkpath(dir.path());
        if (picture) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::blue);
            image.save(dir.filePath(QStringLiteral("tool.png")));
        }
        // The program is a link to the one fake tool built for the tests. QFile::link does not
        // replace an existing name, so installing the same ID again keeps the first link.
        QFile::link(QStringLiteral(DOMISTO_FAKE_AUXLET), dir.filePath(QStringLiteral("tool")));
    }

    // Truncate lets a second call with the same name replace the descriptor. The assertion returns
    // from this helper alone, so after a failed open the calling test carries on and fails at its
    // next look at the list.
    void WriteDescriptor(const QString& fileName, const Lines& lines)
    {
        QFile file(QDir(plugins_).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Description]\n");
        for (const auto& [key, value] : lines)
            file.write((key + "=" + value + "\n").c_str());
    }

    // A complete descriptor of a tool with its folder, then the list rebuilt.
    AuxletEntry* InstallTool(int32_t id, const std::string& name, Lines extra = {})
    {
        const std::string folder = "Tool" + std::to_string(id);
        // The process identifier is part of the bundle because the exchange folder is found from
        // it: two test programs running at once would otherwise write to the same exchange file.
        const std::string bundle = "com.test.fake" + std::to_string(id) + "." + std::to_string(QCoreApplication::applicationPid());
        bundles_.push_back(bundle);
        MakeToolFolder(QString::fromStdString(folder));
        Lines lines = {{"Directory", folder}, {"PlugIn", "tool"}, {"Image", "tool.png"}, {"DisplayName", name},
                       {"AppleAppID", bundle}, {"ID", std::to_string(id)}, {"Type", "1"}, {"FileVersion", "12000"}};
        // An extra line replaces the default with the same key, and one with a new key is added at
        // the end, so no key is written twice.
        for (const auto& line : extra) {
            auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == line.first; });
            if (same != lines.end())
                *same = line;
            else
                lines.push_back(line);
        }
        // The value "-" removes a line after the merge. This also works for a key without a
        // default: "DisplayDescription" with "-" is first added and then dropped.
        std::erase_if(lines, [](const auto& l) { return l.second == "-"; });
        // The ending is in capitals here and in small letters in the descriptor test, so the list
        // has to accept both spellings.
        WriteDescriptor(QString::fromStdString(folder) + ".QEG", lines);
        // The rebuild comes after both folder and descriptor are in place. The lookup below gives
        // null when the descriptor was refused, which is why callers assert on the result.
        dispatcher->buildPluginList();
        return dispatcher->auxletEntryForID(id);
    }

    // Has to run before the launch, because the tool reads these values from the environment it
    // inherits. There is one set for the whole process, so it describes one tool at a time.
    void UseFakeTool(const AuxletEntry* entry, const char* mode)
    {
        qputenv("FAKE_AUXLET_MODE", mode);
        qputenv("FAKE_AUXLET_ID", QByteArray::number(entry->plugInID()));
        qputenv("FAKE_AUXLET_BUNDLE", entry->plugInAppleAppID().toUtf8());
    }

    // A report that does not exist yet reads as empty text, so the call can stand in a WaitFor
    // condition from the moment of launch. The file is read anew on each call.
    QString Report() const
    {
        QFile file(report_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Gives an empty path when the bundle has no exchange path, so a later open or exists check
    // fails instead of reading a missing optional.
    static std::filesystem::path ExchangeFileOf(const AuxletEntry* entry)
    {
        return PlugInExchangeFilePath(entry->plugInAppleAppID().toStdString()).value_or(std::filesystem::path());
    }

    // What a tool posts, as if this process were the tool's: the entry is
    // marked as running for the document in this process.
    AuxletNotification OwnNotification(AuxletEntry* entry, DocumentModel* owner, const char* name = kAuxletClosingUpdate)
    {
        // Sets by hand the three things a launch leaves behind, so that the dispatcher takes the
        // notification as the end of a real run.
        entry->setPlugInAvailable(false);
        entry->setPlugInOwnerDocument(owner);
        // The notification's sender is this process's own bus name, so the process recorded for
        // the tool must be this one for the two to agree.
        entry->setPlugInProcessID(QCoreApplication::applicationPid());
        return AuxletNotification{QString::fromLatin1(name),
                                  AuxletUserInfo(entry->plugInID(), static_cast<int32_t>(app->sessionID()), owner->itsDocID),
                                  AuxletBusName()};
    }

    AuxletDispatcher* dispatcher = nullptr;
    QString plugins_;

private:
    std::unique_ptr<QTemporaryDir> root_;
    QString report_;
    std::vector<std::string> bundles_;
};

// ---- the tool list ----

TEST_F(AuxletTest, DescriptorsMakeEntriesOnlyWhenCompleteAndSafe)
{
    MakeToolFolder("T");
    MakeToolFolder("NoPicture", false);
    const Lines base = {{"Directory", "T"}, {"PlugIn", "tool"}, {"Image", "tool.png"}, {"DisplayName", "Framer"},
                        {"DisplayDescription", "Frames walls"}, {"AppleAppID", "com.test.framer"}, {"ID", "7"},
                        {"Type", "1"}, {"FileVersion", "12000"}};
    // One change to a complete descriptor and whether the tool is then still listed.
    struct Case {
        const char* what;
        Lines changes;  // a value "-" drops the key
        bool listed;
    };
    // The version cases fit a host at 12000: a minimum version decides when there is one,
    // otherwise the file version does. So 13000 alone is refused, 13000 with a minimum of 12000 is
    // listed, and a minimum of 12001 is refused. "../Plugins/T" leads back to the very same folder
    // and is refused all the same, so the written path counts and not just where it ends.
    const Case cases[] = {
        {"complete", {}, true},
        {"MinFileVersion 12000", {{"MinFileVersion", "12000"}}, true},
        {"MinFileVersion 12001", {{"MinFileVersion", "12001"}}, false},
        {"FileVersion 13000 alone", {{"FileVersion", "13000"}}, false},
        {"FileVersion 13000, MinFileVersion 12000", {{"FileVersion", "13000"}, {"MinFileVersion", "12000"}}, true},
        {"no Image", {{"Image", "-"}}, false},
        {"image file missing", {{"Directory", "NoPicture"}}, false},
        {"no DisplayDescription", {{"DisplayDescription", "-"}}, true},
        {"no DisplayName", {{"DisplayName", "-"}}, false},
        {"no AppleAppID", {{"AppleAppID", "-"}}, false},
        {"ID 0", {{"ID", "0"}}, false},
        {"Type 0", {{"Type", "0"}}, false},
        {"absolute Directory", {{"Directory", "/tmp"}}, false},
        {"Directory climbing out", {{"Directory", "../Plugins/T"}}, false},
        {"PlugIn climbing out", {{"PlugIn", "../../../../bin/sh"}}, false},
        {"absolute Image", {{"Image", "/usr/share/pixmaps/debian-logo.png"}}, false},
        {"AppleAppID with a slash", {{"AppleAppID", "com.test/../../x"}}, false},
        {"AppleAppID with a space", {{"AppleAppID", "com.test framer"}}, false},
        {"DisplayName longer than 125", {{"DisplayName", std::string(126, 'n')}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly made folder, so nothing a former case wrote can decide
        // its result.
        QDir(plugins_).removeRecursively();
        QDir().mkpath(plugins_);
        MakeToolFolder("T");
        MakeToolFolder("NoPicture", false);
        Lines lines;
        // The line is taken by value, because a change is written into it and the base has to stay
        // complete for the next case.
        for (auto line : base) {
            auto change = std::find_if(c.changes.begin(), c.changes.end(), [&](const auto& l) { return l.first == line.first; });
            if (change != c.changes.end())
                line.second = change->second;
            if (line.second != "-")
                lines.push_back(line);
        }
        // Adds the changed keys that the base lacks, such as MinFileVersion. Keys the base does
        // have were replaced above and would be written a second time without this check.
        for (const auto& change : c.changes) {
            if (std::none_of(base.begin(), base.end(), [&](const auto& l) { return l.first == change.first; }))
                lines.push_back(change);
        }
        WriteDescriptor("Framer.qeg", lines);
        dispatcher->buildPluginList();
        ASSERT_EQ(dispatcher->pluginList().size(), c.listed ? 1u : 0u);
        if (!c.listed)
            continue;
        const AuxletEntry* entry = dispatcher->pluginList().front().get();
        EXPECT_EQ(entry->plugInName(), "Framer");
        // The description is the one text that may be missing: the entry is still listed and gives
        // an empty string. The empty() test stands first because front() on an empty list is
        // undefined.
        EXPECT_EQ(entry->plugInDescription(), c.changes.empty() || c.changes.front().first != "DisplayDescription"
                                                  ? QString("Frames walls") : QString());
        // The program's path is the plugin folder, then Directory, then PlugIn: T and tool become
        // /T/tool below the plugin folder.
        EXPECT_EQ(entry->plugInEXE(), plugins_.toStdString() + "/T/tool");
        EXPECT_TRUE(entry->plugInAvailable());
    }
}

TEST_F(AuxletTest, TheListIsInFileNameOrderAndGivesNewDocumentsTheirBlocks)
{
    // Installed as 131, 111, 119, which is neither rising nor falling, so a list kept in the order
    // of installation would show up as wrong.
    InstallTool(131, "Kistra");
    InstallTool(111, "Flarion");
    InstallTool(119, "Tegulo");
    WriteDescriptor("Readme.txt", {{"ID", "5"}});
    dispatcher->buildPluginList();
    // Tool111, Tool119, Tool131: the file names' order, not the list's making.
    const std::vector<int32_t> order{111, 119, 131};
    EXPECT_EQ(dispatcher->pluginIDs(), order);
    // The engine asks through its own service table, which has to give the same order as the
    // dispatcher, since new documents lay out their blocks by it.
    EXPECT_EQ(gShellServices.AuxletPluginIDs(), order);

    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    std::vector<int32_t> blocks;
    // A new document has one block per listed tool, chained in list order, with no data until a
    // tool supplies some.
    for (const PlugInData* block = document->documentModel()->itsPlugIns; block; block = block->next) {
        blocks.push_back(block->toolID);
        EXPECT_EQ(block->length, 0);
        EXPECT_EQ(block->data, nullptr);
    }
    EXPECT_EQ(blocks, order);
    // A count of zero shows that the request went to the host's function and not to the recording
    // stand-by of the fixture.
    EXPECT_EQ(shell.CountCalls("AuxletPluginIDs"), 0);
}

// ---- launching ----

TEST_F(AuxletTest, ALaunchHandsTheDescriptorsVersionsOnAndLocksTheTool)
{
    struct Case {
        const char* fileVersion;
        int32_t written;
    };
    // The version written is not a plain copy of the descriptor's: 11500 goes out as 12000, while
    // 9000 goes out as 9000. The minimum of 9000 keeps both descriptors acceptable.
    for (const Case c : {Case{"11500", 12000}, Case{"9000", 9000}}) {
        SCOPED_TRACE(c.fileVersion);
        AuxletEntry* entry = InstallTool(120, "Fenstra", {{"FileVersion", c.fileVersion}, {"MinFileVersion", "9000"}});
        ASSERT_NE(entry, nullptr);
        QDVDocument* document = documents->newDocument();
        UseFakeTool(entry, "silent");
        ASSERT_TRUE(dispatcher->launchAuxlet(entry));
        // The test has run no event loop of its own since the launch, so these lines see the file
        // and the entry as launchAuxlet left them.
        EXPECT_EQ(VersionOfExchangeFile(ExchangeFileOf(entry)), c.written);
        EXPECT_FALSE(entry->plugInAvailable());
        EXPECT_EQ(entry->plugInOwnerDocument(), document->documentModel());
        EXPECT_GT(entry->plugInProcessID(), 0);
        EXPECT_EQ(dispatcher->auxletEntryForDocument(document->documentModel()), entry);
        // The tool reads the same version and the owner's identifier.
        const QString expected = QString("read 1 version %1 document %2").arg(c.written).arg(document->documentModel()->itsDocID);
        EXPECT_TRUE(WaitFor([&] { return Report().contains(expected); })) << Report().toStdString();
        EXPECT_TRUE(Report().contains(QString("host ") + AuxletBusName()));
        // The silent tool may already have ended during the wait above, so the entry can be free
        // before the close; it has to be free after it in either case.
        documents->closeDocument(document);
        EXPECT_TRUE(entry->plugInAvailable());
    }
}

TEST_F(AuxletTest, EveryTriggerSharesTheLaunchProtocolAndItsAlerts)
{
    AuxletEntry* entry = InstallTool(119, "Tegulo");
    ASSERT_NE(entry, nullptr);
    // The plan view's entries reach the dispatcher, not their recording defaults.
    EXPECT_NE(gPlanClickSeams.AuxletEntryForID, kRecordingPlanClickSeams.AuxletEntryForID);
    EXPECT_NE(gPlanClickSeams.LaunchAuxlet, kRecordingPlanClickSeams.LaunchAuxlet);
    EXPECT_NE(gPlanClickSeams.CloseVisiblePanelsAndSaveState, kRecordingPlanClickSeams.CloseVisiblePanelsAndSaveState);
    EXPECT_NE(gPlanClickSeams.BeginAuxletProgressSheet, kRecordingPlanClickSeams.BeginAuxletProgressSheet);

    QDVDocument* first = documents->newDocument();
    app->panel(AppController::kInspector)->show();
    // The window and the remembered flag are separate. Hiding the palettes for a held design
    // closes the window, and the flag says which panels come back when a free design is in front.
    app->setPanelVisible(AppController::kInspector, true);
    UseFakeTool(entry, "wait");
    ASSERT_TRUE(LaunchAuxletForDocument(119));
    EXPECT_FALSE(app->panel(AppController::kInspector)->isVisible());
    QDialog* sheet = first->windowController()->auxletProgressSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->findChild<QLabel*>()->text(), "'Tegulo' is currently using this design.");

    // The delegate's items are off for the held design.
    EXPECT_FALSE(app->validateMenuItem(14004, "Show Inspector").enabled);

    // A second design asking for the running tool.
    QDVDocument* second = documents->newDocument();
    EXPECT_TRUE(app->validateMenuItem(14004, "Show Inspector").enabled);
    EXPECT_TRUE(app->panel(AppController::kInspector)->isVisible());
    // The second document is now the current one, so the same call asks on its behalf. The refusal
    // must leave the entry with its first owner, which is checked below.
    EXPECT_FALSE(LaunchAuxletForDocument(119));
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "The Auxlet 'Tegulo' is currently being used.");
    EXPECT_EQ(shell.alerts().back().informative, "Only one design at a time may use any given Auxlet.");
    EXPECT_EQ(entry->plugInOwnerDocument(), first->documentModel());

    // The held design coming back to the front hides the palettes again.
    first->windowController()->windowDidBecomeMain();
    EXPECT_FALSE(app->panel(AppController::kInspector)->isVisible());
    // With the free design in front the panel returns although the tool is still running, so
    // hiding depends on the design in front and not on whether some tool is in use.
    second->windowController()->windowDidBecomeMain();
    EXPECT_TRUE(app->panel(AppController::kInspector)->isVisible());
    dispatcher->forceQuitAuxletOwnedByDocument(first->documentModel());

    // A tool whose program is gone.
    AuxletEntry* broken = InstallTool(111, "Flarion");
    ASSERT_NE(broken, nullptr);
    // The link is removed after the list was built, so the entry is still there and the failure
    // happens in the launch itself.
    QFile::remove(QDir(plugins_).filePath("Tool111/tool"));
    EXPECT_FALSE(LaunchAuxletForDocument(111));
    EXPECT_EQ(shell.alerts().back().message, "Unable to launch Flarion");
    EXPECT_EQ(shell.alerts().back().informative, "Please make sure the Auxlet is installed correctly.");
    // A launch that fails must not leave the entry locked, or the tool could not be started again
    // once its program is back.
    EXPECT_TRUE(broken->plugInAvailable());
    for (const char* name : {"AuxletEntryForID", "LaunchAuxlet", "CloseVisiblePanelsAndSaveState", "BeginAuxletProgressSheet"})
        EXPECT_EQ(shell.CountCalls(name), 0) << name;

}

TEST_F(AuxletTest, TheProfessionalObjectToolGetsItsObjectCentredAndItStaysPut)
{
    AuxletEntry* entry = InstallTool(kFgProAuxletID, "Forgewell Pro");
    ASSERT_NE(entry, nullptr);
    QDVDocument* document = documents->newDocument();
    Layer* floor = document->documentModel()->itsCurLayer;
    // The group starts with an empty rectangle and no children; its real bounds come from the
    // piece added to it below.
    Objex* group = CreateObject(kGroupObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, floor, nullptr);
    AppendObjectToLayer(group, floor);
    Objex* piece = AddRectangle(floor, 1000.0f, 500.0f, 100.0f);
    // AddRectangle has put the piece on the floor, so it is taken out of that chain before it
    // becomes a child; otherwise it would hang in two places.
    UnlinkObject(piece);
    piece->type = kImportedSolidObj;
    AppendChildToObject(piece, group);
    Objex* other = AddRectangle(floor, -50.0f, -50.0f, 10.0f, true);
    SelectObj(group, kSelect, 0);
    // Has to follow the adding of the child, because the group was created with empty bounds.
    UpdateObjectBounds(group);

    UseFakeTool(entry, "silent");
    ASSERT_TRUE(dispatcher->launchAuxlet(entry));
    // The piece starts at 1000, 500 and is 100 wide and deep, so its centre is 1000 + 50 and 500 +
    // 50.
    EXPECT_FLOAT_EQ(gFgProObjectCenter.floatH, 1050.0f);
    EXPECT_FLOAT_EQ(gFgProObjectCenter.floatV, 550.0f);
    // Only the object went to the tool, and it is back where it was.
    EXPECT_FALSE(IsObjectSelected(other));
    EXPECT_TRUE(IsObjectSelected(group));
    // Compared with a small tolerance, since moving a point away and back in float arithmetic need
    // not give exactly the same bits.
    EXPECT_NEAR(piece->firstPoint->position.x, 1000.0f, 0.01f);
    EXPECT_NEAR(piece->firstPoint->position.z, 500.0f, 0.01f);
    // The flag is to be down again when the launch returns, so that it does not affect later work.
    EXPECT_FALSE(gLaunchingFgPro);
}

TEST_F(AuxletTest, TheContextMenuLaunchReachesTheDispatcher)
{
    AuxletEntry* entry = InstallTool(131, "Kistra");
    ASSERT_NE(entry, nullptr);
    QDVDocument* document = documents->newDocument();
    Objex* piece = AddRectangle(document->documentModel()->itsCurLayer, 0.0f, 0.0f, 30.0f);
    piece->type = kCabinetPieceObj;
    gContextFoundObj = piece->objectID;
    UseFakeTool(entry, "wait");
    // The handler is given no tool identifier. It has to find the object through gContextFoundObj
    // and the tool through the object's type, which for a cabinet piece is 131.
    Win32EventHandler::sharedEventHandler()->launchObjectAuxlet();
    EXPECT_EQ(entry->plugInOwnerDocument(), document->documentModel());
    EXPECT_TRUE(IsObjectSelected(piece));
    EXPECT_TRUE(document->windowController()->auxletProgressSheet()->isVisible());
    EXPECT_EQ(shell.CountCalls("LaunchAuxlet"), 0);
}

// ---- results ----

TEST_F(AuxletTest, AnUpdateMergesIntoTheOwnerAsOneUndoStep)
{
    AuxletEntry* entry = InstallTool(111, "Flarion");
    ASSERT_NE(entry, nullptr);
    QDVDocument* owner = documents->newDocument();
    DocumentModel* model = owner->documentModel();
    app->panel(AppController::kInspector)->show();
    app->setPanelVisible(AppController::kInspector, true);
    UseFakeTool(entry, "update");
    qputenv("FAKE_AUXLET_OBJECTS", "3");
    ASSERT_TRUE(LaunchAuxletForDocument(111));
    // The path is taken now for the check after the run, when the file is expected to be gone.
    const std::filesystem::path exchange = ExchangeFileOf(entry);

    // Another design comes to the front while the tool works.
    QDVDocument* other = documents->newDocument();
    ASSERT_EQ(gCurDocument, other->documentModel());
    // The entry becoming available is the sign that the result has been dealt with, so the checks
    // below need no further waiting.
    ASSERT_TRUE(WaitFor([&] { return entry->plugInAvailable(); })) << Report().toStdString();

    EXPECT_EQ(CountObjects(model->itsLayers), 3);
    EXPECT_EQ(CountObjects(other->documentModel()->itsLayers), 0);
    // The owner has been brought back as the current document, although the other design was in
    // front when the result arrived.
    EXPECT_EQ(gCurDocument, model);
    EXPECT_EQ(UndoActionName(), "Flarion");
    // An exchange file that was merged is removed, unlike a refused one, which stays on disk.
    EXPECT_FALSE(std::filesystem::exists(exchange));
    EXPECT_FALSE(owner->windowController()->auxletProgressSheet()->isVisible());
    EXPECT_TRUE(app->panel(AppController::kInspector)->isVisible());
    EXPECT_EQ(entry->plugInOwnerDocument(), nullptr);
}

// A tool that ends without its closing notification (crashing at once, or
// ending silently once it has read the design) is noticed: the sheet goes,
// the design is released unchanged and the user is told. One that says
// goodbye just before it ends is not taken for a crash.
TEST_F(AuxletTest, AToolThatEndsWithoutAWordIsNoticed)
{
    AuxletEntry* entry = InstallTool(111, "Flarion");
    ASSERT_NE(entry, nullptr);
    QDVDocument* owner = documents->newDocument();
    DocumentModel* model = owner->documentModel();
    AddRectangle(model->itsCurLayer, 0.0f, 0.0f, 30.0f);
    for (const char* mode : {"crash", "silent", "noupdate"}) {
        SCOPED_TRACE(mode);
        const bool unexpected = std::strcmp(mode, "noupdate") != 0;
        // The alerts of the previous mode have to go, because the "noupdate" pass checks that the
        // same message was not shown.
        shell.Clear();
        // The undo step comes before the edited flag is cleared and the undo position is read, so
        // both describe the design just before the launch.
        StoreUndo("Start");
        owner->setDocumentEdited(false);
        const int32_t undo = model->itsCurrentUndo;
        UseFakeTool(entry, mode);
        ASSERT_TRUE(LaunchAuxletForDocument(111));
        EXPECT_TRUE(owner->windowController()->auxletProgressSheet()->isVisible());
        ASSERT_TRUE(WaitFor([&] { return entry->plugInAvailable(); })) << Report().toStdString();
        EXPECT_FALSE(owner->windowController()->auxletProgressSheet()->isVisible());
        EXPECT_EQ(entry->plugInOwnerDocument(), nullptr);
        EXPECT_EQ(CountObjects(model->itsLayers), 1);
        EXPECT_EQ(model->itsCurrentUndo, undo);
        EXPECT_FALSE(owner->isDocumentEdited());
        // One line covers both outcomes: "crash" and "silent" must show the alert, and "noupdate"
        // must not.
        EXPECT_EQ(shell.ShowedAlert("'Flarion' quit unexpectedly."), unexpected);
        if (unexpected) {
            EXPECT_EQ(shell.alerts().back().informative, "The design was not changed.");
        }
        // The tool can be started again at once.
        EXPECT_TRUE(dispatcher->auxletEntryForDocument(model) == nullptr);
    }
}

TEST_F(AuxletTest, OnlyTheToolsOwnNotificationCounts)
{
    AuxletEntry* entry = InstallTool(111, "Flarion");
    ASSERT_NE(entry, nullptr);
    QDVDocument* owner = documents->newDocument();
    DocumentModel* model = owner->documentModel();
    struct Case {
        const char* what;
        std::function<void(AuxletNotification&)> change;
        bool counts;
    };
    // Each refused case alters a single field of an otherwise valid notification. The accepted one
    // stands last because its two objects stay in the document and would spoil the counts of zero.
    const Case cases[] = {
        {"another session", [](AuxletNotification& n) { n.userInfo[AuxDictUserIDKey] = n.userInfo[AuxDictUserIDKey].toInt() + 1; }, false},
        {"another tool", [](AuxletNotification& n) { n.userInfo[AuxDictAuxletIDKey] = 119; }, false},
        {"another document", [](AuxletNotification& n) { n.userInfo[AuxDictDocumentIDKey] = 1 << 25; }, false},
        {"another process", [](AuxletNotification& n) { n.sender = QStringLiteral("org.freedesktop.DBus"); }, false},
        {"the tool's own", [](AuxletNotification&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel is closed while its flag stays set, so its coming back shows that the
        // notification was accepted as the end of the run.
        app->panel(AppController::kInspector)->close();
        app->setPanelVisible(AppController::kInspector, true);
        // A valid result with two objects is written before each case, so that the notification
        // alone decides whether it is merged.
        ASSERT_TRUE(WriteAuxletResult(ExchangeFileOf(entry), 111, 12000, 2));
        AuxletNotification notification = OwnNotification(entry, model);
        c.change(notification);
        dispatcher->auxletDidCloseUpdate(notification);
        EXPECT_EQ(CountObjects(model->itsLayers), c.counts ? 2 : 0);
        EXPECT_EQ(entry->plugInAvailable(), c.counts);
        EXPECT_EQ(app->panel(AppController::kInspector)->isVisible(), c.counts);
    }
}

TEST_F(AuxletTest, ARefusedResultChangesNothingButEndsTheRun)
{
    AuxletEntry* entry = InstallTool(111, "Flarion");
    ASSERT_NE(entry, nullptr);
    QDVDocument* owner = documents->newDocument();
    DocumentModel* model = owner->documentModel();
    // No launch takes place in this test, so the sheet is opened by hand to see the refusal take
    // it down.
    owner->windowController()->beginAuxletProgressSheet(entry->plugInName());
    // Six bytes end two short of the eight that hold the identifier and version. The explicit
    // length is needed because the text contains zero bytes, at the first of which a plain C
    // string would end.
    std::ofstream(ExchangeFileOf(entry), std::ios::binary) << std::string("\x6f\x00\x00\x00\x10\x27", 6);
    const int32_t undoBefore = model->itsCurrentUndo;
    shell.Clear();

    dispatcher->auxletDidCloseUpdate(OwnNotification(entry, model));
    EXPECT_EQ(CountObjects(model->itsLayers), 0);
    EXPECT_EQ(model->itsCurrentUndo, undoBefore);
    EXPECT_TRUE(shell.ShowedAlert("Unable to load the Auxlet Exchange file."));
    EXPECT_TRUE(entry->plugInAvailable());
    EXPECT_FALSE(owner->windowController()->auxletProgressSheet()->isVisible());
    // The refused file stays for the next launch to overwrite.
    EXPECT_TRUE(std::filesystem::exists(ExchangeFileOf(entry)));
}

TEST_F(AuxletTest, TheSunAndTerrainToolsValuesAreCheckedBeforeTheyAreStored)
{
    AuxletEntry* sun = InstallTool(128, "Zelvora");
    ASSERT_NE(sun, nullptr);
    QDVDocument* owner = documents->newDocument();
    DocumentModel* model = owner->documentModel();
    DocState& s = *model->itsDocState;
    // These starting values differ from what the tool sends, so a stored value can be told from an
    // untouched one.
    s.shadingContrast = 1.5f;
    s.backgroundLighting = 0;
    ASSERT_TRUE(WriteAuxletResult(ExchangeFileOf(sun), 128, 12000, 0));
    AuxletNotification n = OwnNotification(sun, model);
    n.userInfo[AuxDictZLVSunLotAngleKey] = 135.5;
    n.userInfo[AuxDictZLVSunOverheadAngleKey] = 0.0;  // the sun on the horizon
    n.userInfo[AuxDictZLVAdjustBkgLightKey] = true;
    // Comparisons with NaN are false, so a range check has to be written to refuse it. It is the
    // one value here that is not stored, and shadingContrast keeps its 1.5.
    n.userInfo[AuxDictZLVSceneBrightnessKey] = std::numeric_limits<double>::quiet_NaN();
    // Stored as a whole number by rounding: 99.6 becomes 100, where cutting off the fraction would
    // give 99.
    n.userInfo[AuxDictZLVSunBrightnessKey] = 99.6;
    n.userInfo[AuxDictZLVShadingIntensityKey] = 30000.0;
    dispatcher->auxletDidCloseUpdate(n);
    EXPECT_FLOAT_EQ(s.sunAzimuth, 135.5f);
    EXPECT_FLOAT_EQ(s.sunElevation, 0.0f);
    EXPECT_EQ(s.backgroundLighting, 1);
    EXPECT_FLOAT_EQ(s.shadingContrast, 1.5f);
    EXPECT_EQ(s.lightBrightness, 100);
    EXPECT_FLOAT_EQ(s.lightIntensity, 30000.0f);
    EXPECT_EQ(UndoActionName(), "Zelvora");

    AuxletEntry* terrain = InstallTool(118, "Terravel");
    ASSERT_NE(terrain, nullptr);
    std::strcpy(s.terrainFilePath, "");
    s.zoom = 1.25f;
    const QString longPath = "/" + QString(520, 'a');
    // Three paths fail for different reasons: one has 521 characters, one names no existing file,
    // and the last exists but is a folder.
    for (const QString& path : {longPath, QString("/no/such/terrain.qto"), QDir::tempPath()}) {
        SCOPED_TRACE(path.left(40).toStdString());
        ASSERT_TRUE(WriteAuxletResult(ExchangeFileOf(terrain), 118, 12000, 0));
        AuxletNotification t = OwnNotification(terrain, model);
        t.userInfo[AuxDictTopographyKey] = path;
        dispatcher->auxletDidCloseUpdate(t);
        // A refused path still ends the run, so the tool is free again while the stored path and
        // the zoom stay as they were.
        EXPECT_TRUE(terrain->plugInAvailable());
        EXPECT_STREQ(s.terrainFilePath, "");
        EXPECT_FLOAT_EQ(s.zoom, 1.25f) << "the plan view is left as it was";
    }

    // A terrain file that is taken resets the plan view, as its command does.
    QTemporaryDir folder;
    const QString file = folder.filePath("lot.qto");
    // The content is no terrain at all, yet the path is taken below, so this step checks the file
    // and not what is in it.
    std::ofstream(file.toStdString(), std::ios::binary) << "not a terrain";
    QDVDocumentView* view = owner->windowController()->docView();
    // The view and the offset are moved away from their reset values first, otherwise the reset
    // could not be seen.
    view->setBoundsOrigin(QPointF(300, 200));
    gGlobalXOffset = 40.0f;
    ASSERT_TRUE(WriteAuxletResult(ExchangeFileOf(terrain), 118, 12000, 0));
    AuxletNotification t = OwnNotification(terrain, model);
    t.userInfo[AuxDictTopographyKey] = file;
    dispatcher->auxletDidCloseUpdate(t);
    EXPECT_EQ(QString::fromLocal8Bit(s.terrainFilePath), file);
    EXPECT_FLOAT_EQ(s.zoom, 0.6f);
    EXPECT_FLOAT_EQ(gGlobalXOffset, 0.0f);
    const QSizeF frame = view->frame().size();
    // The origin is minus half the frame, which puts the point 0, 0 in the middle: a frame of 800
    // by 600 would start at -400, -300.
    EXPECT_EQ(view->bounds().topLeft(), QPointF(-frame.width() / 2, -frame.height() / 2));
}

// ---- closing a tool ----

TEST_F(AuxletTest, TheLauncherClosesARunningToolAfterConfirmation)
{
    AuxletEntry* entry = InstallTool(131, "Kistra");
    AuxletEntry* photo = InstallTool(109, "PhotoView", {{"DisplayDescription", "-"}});
    // Installing the second tool has rebuilt the list, so the first entry is looked up again and
    // the pointer from before the rebuild is not relied on.
    entry = dispatcher->auxletEntryForID(131);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(photo, nullptr);
    QDVDocument* owner = documents->newDocument();
    UseFakeTool(entry, "wait");
    ASSERT_TRUE(LaunchAuxletForDocument(131));
    // A bus signal reaches those listening when it is sent. Waiting until the tool has read its
    // file makes sure that it is up before the close requests below.
    ASSERT_TRUE(WaitFor([&] { return Report().contains("read 1"); })) << Report().toStdString();

    AuxletLauncherController* launcher = AuxletLauncherController::sharedAuxletLauncherController();
    const auto& rows = launcher->auxletEntryControllers();
    ASSERT_EQ(rows.size(), 2u);  // Tool109, Tool131
    EXPECT_EQ(rows[0]->auxletDescriptionText()->text(), "");
    // The first row is selected at the start and has white text; after selectRow(1) the white
    // moves to the second row and the first turns black.
    EXPECT_EQ(rows[0]->auxletNameText()->palette().color(QPalette::WindowText), QColor(Qt::white));
    launcher->selectRow(1);
    AuxletEntryController* row = rows[1].get();
    EXPECT_EQ(row->auxletNameText()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(rows[0]->auxletNameText()->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(row->auxletNameText()->text(), "Kistra");
    EXPECT_EQ(row->auxletStatusText()->text(), "Running");
    EXPECT_FALSE(launcher->launchButton()->isEnabled());
    EXPECT_TRUE(launcher->closeAuxletButton()->isEnabled());
    // A double click on a running tool must do nothing at all: the owner stays and no alert
    // appears.
    launcher->doubleClickLaunchAuxlet();
    EXPECT_EQ(entry->plugInOwnerDocument(), owner->documentModel());
    EXPECT_TRUE(shell.alerts().empty());

    // A close request from anyone but its host leaves the tool running.
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
    QDBusMessage request = QDBusMessage::createSignal(kAuxletLinkPath, kAuxletLinkInterface, kAuxletLinkSignal);
    request << QString(kAuxletHubReqClose)
            << AuxletUserInfo(131, static_cast<int32_t>(app->sessionID()), owner->documentModel()->itsDocID);
    ASSERT_TRUE(stranger.send(request));
    EXPECT_TRUE(WaitFor([&] { return Report().contains("close ignored"); })) << Report().toStdString();
    QDBusConnection::disconnectFromBus("stranger");

    // The answer is queued before the call, because the question is asked and answered inside
    // closeAuxletButtonChanged.
    shell.QueueAlertAnswer(1);  // Cancel
    launcher->closeAuxletButtonChanged();
    EXPECT_EQ(shell.alerts().back().message, "Are you sure you want to close 'Kistra'?");
    EXPECT_EQ(row->auxletStatusText()->text(), "Running");
    EXPECT_FALSE(entry->plugInAvailable());

    shell.QueueAlertAnswer(0);  // Close Auxlet
    launcher->closeAuxletButtonChanged();
    // The host frees the entry at once, without waiting for the program to end. The tool's own
    // closing message comes later and is waited for below.
    EXPECT_EQ(row->auxletStatusText()->text(), "Available");
    EXPECT_TRUE(launcher->launchButton()->isEnabled());
    EXPECT_FALSE(launcher->closeAuxletButton()->isEnabled());
    EXPECT_FALSE(owner->windowController()->auxletProgressSheet()->isVisible());
    EXPECT_TRUE(WaitFor([&] { return Report().contains(QString("posted ") + kAuxletClosingNoUpdate); }))
        << Report().toStdString();
    EXPECT_TRUE(Report().contains("close obeyed"));

    // The photo tool in use: neither button.
    ASSERT_TRUE(dispatcher->launchAuxlet(photo));
    launcher->selectRow(0);
    launcher->updateButtonStates();
    EXPECT_FALSE(launcher->launchButton()->isEnabled());
    EXPECT_FALSE(launcher->closeAuxletButton()->isEnabled());
}

TEST_F(AuxletTest, ClosingTheOwnerAsksItsToolToQuitAndFreesIt)
{
    AuxletEntry* entry = InstallTool(119, "Tegulo");
    ASSERT_NE(entry, nullptr);
    QDVDocument* owner = documents->newDocument();
    documents->newDocument();  // the program goes on with this one
    owner->windowController()->showWindow();
    UseFakeTool(entry, "wait");
    ASSERT_TRUE(LaunchAuxletForDocument(119));
    // The tool has to be up before its owner closes, or it would miss the request to quit.
    ASSERT_TRUE(WaitFor([&] { return Report().contains("read 1"); })) << Report().toStdString();
    owner->windowController()->endAuxletProgressSheet();
    ASSERT_TRUE(documents->closeDocument(owner));
    EXPECT_TRUE(entry->plugInAvailable());
    EXPECT_EQ(entry->plugInOwnerDocument(), nullptr);
    // Nothing else in this test asks the tool to quit, so this line of the report shows that
    // closing the owner did.
    EXPECT_TRUE(WaitFor([&] { return Report().contains("close obeyed"); })) << Report().toStdString();
}

// The photo views on the current layer.
std::vector<const Objex*> PhotosOnCurrentLayer()
{
    // Reads the current document and its layer without a null check, so a document has to be open
    // when this is called.
    std::vector<const Objex*> photos;
    for (const Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        if (o->type == kPhotoObj)
            photos.push_back(o);
    return photos;
}

TEST_F(AuxletTest, PhotoViewTakesOnePictureAndAlwaysFreesTheTool)
{
    AuxletEntry* tool = InstallTool(109, "PhotoView");
    ASSERT_NE(tool, nullptr);
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    document->windowController()->showWindow();
    QDVDocumentView* view = app->mainWindowDocumentView();
    ASSERT_NE(view, nullptr);

    // The launch opens the picture panel on the window.
    ASSERT_TRUE(LaunchAuxletForDocument(109));
    EXPECT_EQ(shell.CountCalls("LaunchPhotoView"), 0);
    // The launch has returned with the panel still open, so the panel does not block the program;
    // it is found as a child of the view's window.
    auto* panel = view->window()->findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(tool->plugInAvailable());
    panel->reject();
    EXPECT_TRUE(tool->plugInAvailable());
    EXPECT_TRUE(PhotosOnCurrentLayer().empty());

    const QString picture = scratchPath(QStringLiteral("view.png"));
    struct Case { int code; QStringList files; size_t photos; };
    // A photo is made when the code is 1 and there is exactly one file with a name. That case
    // stands last, because its photo stays on the layer and would spoil the counts of zero before
    // it.
    const Case cases[] = {{0, {picture}, 0}, {1, {}, 0}, {1, {picture, picture}, 0}, {1, {QString()}, 0},
                          {1, {picture}, 1}};
    for (const Case& c : cases) {
        // Each launch takes the tool again, so its being available after the handler shows that
        // the handler freed it, even where no picture was inserted.
        ASSERT_TRUE(dispatcher->launchAuxlet(tool));
        view->photoViewAuxletOpenPanelDidEnd(c.code, c.files);
        EXPECT_TRUE(tool->plugInAvailable()) << c.code << " " << c.files.size();
        EXPECT_EQ(PhotosOnCurrentLayer().size(), c.photos) << c.code << " " << c.files.size();
    }
    const std::vector<const Objex*> photos = PhotosOnCurrentLayer();
    ASSERT_EQ(photos.size(), 1u);
    ASSERT_NE(photos[0]->sourceObject, nullptr);
    // The photo keeps the picture's path as a C string in the encoding of the file system, so the
    // expected text is encoded the same way before the comparison.
    EXPECT_STREQ(static_cast<const char*>(photos[0]->sourceObject), QFile::encodeName(picture).constData());
    EXPECT_EQ(UndoActionName(), "Insert PhotoView Image");
}

}  // namespace
