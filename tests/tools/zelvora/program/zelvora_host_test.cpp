// The sun tool as a person uses it with the host: the host of this process
// starts the built program from its launcher, the user picks a place, a day
// and a time through the window system and chooses "Update", and the
// design takes the sun's angles the tool sent. Close requests that are not
// the tool's own leave it running.

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/render_hooks.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "shell/core/document.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/auxlet_launcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/sun_position.h"
#include "toollink/auxlet_link.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr int32_t kSunToolID = 128;

// The 3D view's redraw of every layer, counted on its way through.
int sRenders = 0;
void (*sRenderAllLayers)() = nullptr;
void CountedRenderAllLayers()
{
    ++sRenders;
    if (sRenderAllLayers)
        sRenderAllLayers();
}

// The titles of the program's shown windows (for failure messages).
std::string WindowTitles(qint64 pid)
{
    std::string titles;
    for (const QString& w : ShownWindows(pid))
        titles += Xdotool({QStringLiteral("getwindowname"), w}).join(QLatin1Char(' ')).toStdString() + "; ";
    return titles;
}

// Keys to the program's window, which is activated first.
void KeysTo(const QString& window, const QStringList& keys)
{
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Pump(200);
    for (const QString& k : keys) {
        if (k.startsWith(QLatin1Char('='))) {
            Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), k.mid(1)});
        } else {
            Xdotool({QStringLiteral("key"), k});
        }
        Pump(k.startsWith(QLatin1Char('=')) ? 500 : 80);
    }
}

// The tool started by the host's dispatcher of this process.
class ZelvoraHostTest : public AuxletProgramTest {
protected:
    void TearDown() override
    {
        if (toolPid > 0 && ProcessIsRunning(toolPid))
            ::kill(static_cast<pid_t>(toolPid), SIGKILL);
        AuxletProgramTest::TearDown();
    }

    // A design of its own, current, with the tool started for it.
    DocumentModel* launchFor(AuxletDispatcher* dispatcher, int32_t documentID)
    {
        QDVDocument* design = documents->newDocument();
        EXPECT_NE(design, nullptr);
        if (!design)
            return nullptr;
        DocumentModel* model = design->documentModel();
        model->itsDocID = documentID;
        gCurDocument = model;
        EXPECT_TRUE(dispatcher->launchAuxletWithID(kSunToolID));
        AuxletEntry* entry = dispatcher->auxletEntryForID(kSunToolID);
        toolPid = entry ? entry->plugInProcessID() : 0;
        return model;
    }

    QString waitForWindow()
    {
        QString window;
        PumpUntil(
            [&] {
                const QStringList shown = ShownWindows(toolPid, QStringLiteral("Zelvora"));
                if (!shown.isEmpty())
                    window = shown.first();
                return !window.isEmpty();
            },
            30000);
        Pump(700);
        return window;
    }

};

TEST_F(ZelvoraHostTest, TheUserPicksBerlinAtMidsummerNoonAndTheDesignTakesTheSun)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kSunToolID);
    ASSERT_NE(dispatcher, nullptr);
    QStringList names;
    for (const auto& row : AuxletLauncherController::sharedAuxletLauncherController()->auxletEntryControllers())
        names << row->auxletNameText()->text();
    ASSERT_TRUE(names.contains(QStringLiteral("Zelvora"))) << names.join(',').toStdString();

    DocumentModel* model = launchFor(dispatcher, 5151);
    ASSERT_NE(model, nullptr);
    ASSERT_GT(toolPid, 0);
    const QString window = waitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "Zelvora showed no window";
    sRenders = 0;
    sRenderAllLayers = gRenderHooks.RenderAllLayers;
    ScopedGlobal<void (*)()> counted(gRenderHooks.RenderAllLayers, &CountedRenderAllLayers);

    // A design new to the tool opens on 1 January at 12:00 of this year:
    // the user picks the country and the city by typing their names, then
    // steps the date's month and day sections up to 21 June.
    QStringList keys = {QStringLiteral("=Germany"), QStringLiteral("Tab"), QStringLiteral("=Berlin"),
                        QStringLiteral("Tab"), QStringLiteral("Tab")};
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("Up");
    keys << QStringLiteral("Tab");
    for (int i = 0; i < 20; ++i)
        keys << QStringLiteral("Up");
    keys << QStringLiteral("ctrl+q");
    const int year = QDate::currentDate().year();
    KeysTo(window, keys);
    ASSERT_TRUE(PumpUntil([&] { return ShownWindows(toolPid).size() > 1; }, 5000))
        << "no quit sheet: " << WindowTitles(toolPid);
    QString sheet;
    for (const QString& w : ShownWindows(toolPid)) {
        if (w != window)
            sheet = w;
    }
    ASSERT_FALSE(sheet.isEmpty());
    KeysTo(sheet, {QStringLiteral("Return")});
    ASSERT_TRUE(PumpUntil([&] { return !ProcessIsRunning(toolPid); }, 15000))
        << "Zelvora kept running: " << WindowTitles(toolPid);
    ASSERT_TRUE(PumpUntil([&] { return !closings(kAuxletClosingUpdate).empty(); }, 5000));
    const QVariantMap info = closings(kAuxletClosingUpdate).front().userInfo;
    const std::optional<double> azimuth = AuxletUserInfoNumber(info, AuxDictZLVSunLotAngleKey);
    const std::optional<double> altitude = AuxletUserInfoNumber(info, AuxDictZLVSunOverheadAngleKey);
    ASSERT_TRUE(azimuth && altitude);
    EXPECT_EQ(AuxletUserInfoLong(info, AuxDictDocumentIDKey), 5151);

    // What the user picked: Berlin, 21 June, 12:00 standard time.
    QFile installed(QStringLiteral(DOMISTO_HOST_PLUGINS_DIR "/Zelvora/ZLVLocationDB.dat"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    ZLVLocationTable table;
    ASSERT_TRUE(ReadZLVDatabase(installed.readAll(), table));
    const ZLVLocationRecord* berlin = DuplicateRecordExistsInDB(table, "Berlin", 49);
    ASSERT_NE(berlin, nullptr);
    ZLVSystemTime noon;
    noon.year = static_cast<uint16_t>(year);
    noon.month = 6;
    noon.day = 21;
    noon.hour = 12;
    float wantAzimuth = 0;
    float wantAltitude = 0;
    CalculateSunPosition(berlin, noon, false, 0.0f, &wantAzimuth, &wantAltitude);
    EXPECT_NEAR(*azimuth, wantAzimuth, 0.01);
    EXPECT_NEAR(*altitude, wantAltitude, 0.01);

    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kSunToolID)->plugInAvailable(); }, 5000));
    EXPECT_NEAR(model->itsDocState->sunAzimuth, *azimuth, 0.01);
    EXPECT_NEAR(model->itsDocState->sunElevation, *altitude, 0.01);
    EXPECT_GT(sRenders, 0);  // the 3D view redraws
    // The design keeps the tool's block for the next run.
    bool kept = false;
    for (const PlugInData* b = model->itsPlugIns; b; b = b->next)
        kept = kept || (b->toolID == kSunToolID && b->length == 236);
    EXPECT_TRUE(kept);
}

TEST_F(ZelvoraHostTest, CloseRequestsForAnotherToolSessionOrDocumentKeepItRunning)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kSunToolID);
    ASSERT_NE(dispatcher, nullptr);
    DocumentModel* model = launchFor(dispatcher, 6161);
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(waitForWindow().isEmpty());
    const int32_t session = static_cast<int32_t>(SessionID());
    for (const QVariantMap& info : {AuxletUserInfo(131, session, 6161), AuxletUserInfo(kSunToolID, session + 1, 6161),
                                    AuxletUserInfo(kSunToolID, session, 6162)}) {
        ASSERT_TRUE(PostAuxletNotification(QString::fromLatin1(kAuxletHubReqClose), info));
        Pump(1200);
        EXPECT_TRUE(ProcessIsRunning(toolPid));
    }
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());
    // The host's own request ends it with no notice at all.
    dispatcher->forceQuitAuxletOwnedByDocument(model);
    ASSERT_TRUE(PumpUntil([&] { return !ProcessIsRunning(toolPid); }, 15000));
    Pump(500);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());
}

TEST_F(ZelvoraHostTest, AStoredBlockOfAnotherKindEndsTheStartUpWithItsAlert)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kSunToolID);
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    model->itsDocID = 7171;
    gCurDocument = model;
    // A block whose identifier is not the sun tool's.
    std::unique_ptr<uint8_t[]> block(new uint8_t[236]());
    block[0] = 0x29;
    block[1] = 0x23;
    StorePlugInData(std::move(block), 236, kSunToolID);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kSunToolID));
    toolPid = dispatcher->auxletEntryForID(kSunToolID)->plugInProcessID();
    QString alert;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const QStringList shown = ShownWindows(toolPid, QStringLiteral("Unable to launch Zelvora"));
            if (!shown.isEmpty())
                alert = shown.first();
            return !alert.isEmpty();
        },
        30000))
        << WindowTitles(toolPid);
    // The header named the design, so the host is told not to wait.
    ASSERT_TRUE(PumpUntil([&] { return !closings(kAuxletClosingNoUpdate).empty(); }, 5000));
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).front().userInfo, AuxletUserInfo(kSunToolID, static_cast<int32_t>(SessionID()), 7171));
    EXPECT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kSunToolID)->plugInAvailable(); }, 5000));
    // The tool waits for the person: OK on the alert ends it, with no
    // second notice.
    EXPECT_TRUE(ProcessIsRunning(toolPid));
    EXPECT_TRUE(PressKeysOn(toolPid, QStringLiteral("Unable to launch Zelvora"), {QStringLiteral("Return")},
                            [&] { return !ProcessIsRunning(toolPid); }));
    Pump(300);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

}  // namespace
