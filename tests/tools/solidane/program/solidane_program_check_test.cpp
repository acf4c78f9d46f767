// The scale-model template tool run as a real process on a design the host
// handed it, with this process watching the bus: a file of a version it does
// not take ends it after its alert; started from the host's launcher and
// quit unchanged, it asks nothing and the host hears that no update comes.

#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/solidane/model_start_up.h"

#include <QFile>

namespace {

OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }

// A two-point wall on the first floor.
void WallDesign(DocumentModel*)
{
    Layer* first = GetLayerFromName("First Floor");
    Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, first, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, wall), wall);
    AppendPointToObject(CreatePointAt(200, 0, 0, wall), wall);
    UpdateObjectBounds(wall);
    AppendObjectToLayer(wall, first);
}

class SolidaneProgramCheck : public AuxletProgramTest {};

TEST_F(SolidaneProgramCheck, AVersionItDoesNotTakeEndsItAfterItsAlert)
{
    writeExchange(kSolidaneBundleIdentifier, kSolidaneAuxletID, 5151);
    {
        QFile file(QString::fromStdString(PlugInExchangeFilePath(kSolidaneBundleIdentifier)->string()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(4);
        const char version[4] = {char(6000 & 0xff), char(6000 >> 8), 0, 0};
        file.write(version, 4);
    }
    const qint64 pid = startRunningTool(SOLIDANE_PROGRAM);
    ASSERT_NE(pid, 0);
    const QString alert = QStringLiteral("Unable to launch Solidane.");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, alert).isEmpty(); }, 10000)) << "no alert came up";
    ASSERT_TRUE(PressKeysOn(pid, alert, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }))
        << "the alert's OK did not end the tool";
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate)[0].userInfo, AuxletUserInfo(kSolidaneAuxletID, session(), 5151));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

TEST_F(SolidaneProgramCheck, FromTheHostsLauncherAQuitUnchangedAsksNothing)
{
    ScopedReplacement<OptionalPath()> folder(LocalDomainAuxletPath, &BuildsToolsFolder);
    InstallAuxletDispatcher();
    AuxletDispatcher::resetSharedAuxletDispatcher();
    AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
    dispatcher->buildPluginList();
    ASSERT_TRUE(dispatcher->registerAllServerObservers());
    ASSERT_NE(dispatcher->auxletEntryForID(kSolidaneAuxletID), nullptr);

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    gCurDocument = design->documentModel();
    WallDesign(gCurDocument);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kSolidaneAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());

    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+q")},
                        [&] { return !ProcessIsRunning(pid); }))
        << "Quit did not end the tool (a sheet asked?)";
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    AuxletDispatcher::resetSharedAuxletDispatcher();
}

}  // namespace
