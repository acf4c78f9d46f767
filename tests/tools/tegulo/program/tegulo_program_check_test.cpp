// The roof tool run as a real process on a design the host's writer handed
// it, with this process watching the bus: without its file it says it cannot
// launch and ends on OK; on a two-storey L-shaped design the wizard is driven
// to Finish and the tool quit with Update, and the roof panels it generated
// reach the host's design, from the host's launcher too.

#include "engine/fileformats/tool_result_merge.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tests/tools/tegulo/roof/structure_fixture.h"
#include "tools/tegulo/replacements.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <filesystem>

namespace {

// Drives the built tool from outside, finding its windows by title and sending them keys, then
// judges the run by the closing notices, the exchange file and the objects in the host's design.
// One path writes the exchange file through the fixture and merges the result by hand; the other
// launches from the dispatcher and finds the result already merged. Both use the same two-storey
// design, the same wizard steps and the same object counts, so a change to the design changes the
// expected panels in both. Pictures of the plan and the 3D view are saved along the way into a
// folder made on demand.
QString PicturesFolder()
{
    QDir().mkpath(QStringLiteral(TEGULO_PICTURES_DIR));
    return QStringLiteral(TEGULO_PICTURES_DIR);
}

// An L-shaped house on the first floor and a square storey over its corner,
// the second floor current.
void TwoStoreyLDesign(DocumentModel* model)
{
    // The lookup is given no model, so the document being filled has to be the current one. The
    // launcher test sets gCurDocument before it calls this.
    Layer* first = GetLayerFromName("First Floor");
    Layer* second = GetLayerFromName("Second Floor");
    // Six corners: a 480 square without its quarter beyond 240 on both axes. The storey above
    // covers the 0 to 240 corner.
    BuildStructure(first, {{0, 0}, {480, 0}, {480, 240}, {240, 240}, {240, 480}, {0, 480}});
    BuildStructure(second, {{0, 0}, {240, 0}, {240, 240}, {0, 240}});
    // The active flags and itsCurLayer are changed together so that they agree on which floor is
    // current.
    first->active = 0;
    second->active = 1;
    model->itsCurLayer = second;
}

// The total takes in panels on whatever floor, so it can exceed the two per-floor counts if a
// panel lands elsewhere.
struct Counted {
    int walls = 0;
    int panels = 0;
    int panelsOnFirst = 0;
    int panelsOnSecond = 0;
};

Counted Count(const DocumentModel* model)
{
    Counted counted;
    for (const Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (const Objex* o = layer->firstObject; o; o = o->next) {
            if (o->type == kWallObj)
                ++counted.walls;
            if (o->type != kRoofPanelObj)
                continue;
            ++counted.panels;
            // Floors are told apart by exact name, so these must match the names used in
            // TwoStoreyLDesign.
            counted.panelsOnFirst += std::strcmp(layer->name, "First Floor") == 0 ? 1 : 0;
            counted.panelsOnSecond += std::strcmp(layer->name, "Second Floor") == 0 ? 1 : 0;
        }
    }
    return counted;
}

// New objects in the result: the tag 308, then the floor's name.
int NewRecordsOn(const QByteArray& bytes, const char* floor)
{
    // The tag is stored low byte first: 0x34 0x01 is 0x0134, or 308. The length is given because
    // the bytes are matched raw, not as text.
    QByteArray pattern("\x34\x01", 2);
    const int length = static_cast<int>(std::strlen(floor));
    // The name is preceded by its length in four bytes, low byte first. "First Floor" has 11
    // characters, so 0B 00 00 00 comes before it. Only the lowest byte is filled in, which limits
    // this to short names.
    pattern.append(char(length)).append('\0').append('\0').append('\0').append(floor);
    return static_cast<int>(bytes.count(pattern));
}

class TeguloProgramCheck : public AuxletProgramTest {
protected:
    // When no path can be had this gives an empty one, so callers have no optional to unpack.
    std::filesystem::path exchange() const
    {
        return PlugInExchangeFilePath(kTeguloBundleIdentifier).value_or(std::filesystem::path());
    }

    // The wizard opens at start-up; four Continues (the default button, from
    // the keyboard) reach Finish and generate every structure's roof. The
    // tool's plan is kept as a picture, then Quit asks to update the host's
    // design: Update.
    static bool finishWizardQuitAndUpdate(qint64 pid)
    {
        const QString wizard = QStringLiteral("Tegulo Assistant");
        // The tool is a separate process, so its window can only be waited for. Pumping keeps this
        // process's own events running meanwhile.
        if (!PumpUntil([&] { return !ShownWindows(pid, wizard).isEmpty(); }, 15000)) {
            ADD_FAILURE() << "no wizard came up";
            return false;
        }
        // Success is the wizard's window disappearing, not the keys having been sent.
        if (!PressKeysOn(pid, wizard, QStringList(4, QStringLiteral("Return")),
                         [&] { return ShownWindows(pid, wizard).isEmpty(); })) {
            ADD_FAILURE() << "the wizard did not finish";
            return false;
        }
        // Gives the plan a second to be drawn after the wizard closes, before it is grabbed.
        Pump(1000);
        const QStringList plans = ShownWindows(pid, QStringLiteral("Untitled"));
        // The picture is a by-product: with no plan window it is skipped, and the Quit step below
        // is what reports a failure.
        if (!plans.isEmpty()) {
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(plans.first().toULongLong());
            EXPECT_TRUE(shot.save(PicturesFolder() + QStringLiteral("/tool_plan_after_wizard.png")));
        }
        const QString question = QStringLiteral("Update your design before closing?");
        // The question coming up is itself a check, since it shows that the tool regards its
        // design as changed.
        if (!PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+q")},
                         [&] { return !ShownWindows(pid, question).isEmpty(); })) {
            ADD_FAILURE() << "Quit asked nothing: the generated roofs did not mark the design changed";
            return false;
        }
        // Return presses the default button, and the step counts as done only once the process has
        // gone.
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); });
    }
};

TEST_F(TeguloProgramCheck, WithoutItsFileItCannotLaunchAndItsOKEndsIt)
{
    // A file left by an earlier run would let the tool start normally, so it is removed first.
    std::filesystem::remove(exchange());
    const qint64 pid = startRunningTool(TEGULO_PROGRAM);
    ASSERT_NE(pid, 0);
    const QString alert = QStringLiteral("Unable to launch Tegulo.");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, alert).isEmpty(); }, 10000)) << "no alert came up";
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Tegulo Assistant")).isEmpty());
    ASSERT_TRUE(PressKeysOn(pid, alert, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }));
    // Leaves time for a late notice to arrive; without it the check that none came could pass too
    // early.
    Pump(300);
    EXPECT_FALSE(std::filesystem::exists(exchange())) << "nothing is written";
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

TEST_F(TeguloProgramCheck, AFileItCannotReadEndsItAfterItsAlert)
{
    expectUnreadableFileEndsToolAfterAlert(TEGULO_PROGRAM, kTeguloBundleIdentifier, kTeguloAuxletID, "Tegulo", 6000);
}

TEST_F(TeguloProgramCheck, TheWizardsRoofsComeBackAsNewPanelsOnTheirFloors)
{
    // The 4301 given here must come back in the closing notice below, which ties the result to the
    // design it was made from.
    writeExchange(kTeguloBundleIdentifier, kTeguloAuxletID, 4301, 12000, &TwoStoreyLDesign);
    const qint64 pid = startRunningTool(TEGULO_PROGRAM);
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(finishWizardQuitAndUpdate(pid));
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingUpdate)[0].userInfo, AuxletUserInfo(kTeguloAuxletID, session(), 4301));
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());

    QFile file(QString::fromStdString(exchange().string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are read before the merge and kept, because NewRecordsOn searches them afterwards.
    const QByteArray bytes = file.readAll();
    file.close();
    // Stops the test on a short file before the header bytes are indexed.
    ASSERT_GT(bytes.size(), 12);
    // Together with the three zero bytes after it, this reads as the number 119 stored low byte
    // first.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 119);
    EXPECT_EQ(bytes.mid(1, 3), QByteArray(3, '\0'));

    // The host's reader takes the result into the design it came from: the
    // two structures replaced in place, the panels new on their floors.
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    gCurDocument = design->documentModel();
    ASSERT_TRUE(MergeToolResult(gCurDocument, exchange(), kTeguloAuxletID, "Tegulo", {}).merged);
    const Counted counted = Count(gCurDocument);
    EXPECT_EQ(counted.walls, 2);
    // The L has six outer walls and a hip roof rises from each, hence six faces or more. The
    // square storey has four sides and gets exactly four.
    EXPECT_GE(counted.panelsOnFirst, 6) << "an L-shaped hip roof has at least six faces";
    EXPECT_EQ(counted.panelsOnSecond, 4);
    // If a panel had been written under another tag or on another floor, this sum would fall short
    // of the total.
    EXPECT_EQ(NewRecordsOn(bytes, "First Floor") + NewRecordsOn(bytes, "Second Floor"), counted.panels)
        << "every panel is a new object (308) on its floor";
}

TEST_F(TeguloProgramCheck, FromTheHostsLauncherTheWizardsRoofsJoinTheHostsDesign)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kTeguloAuxletID);
    ASSERT_NE(dispatcher, nullptr) << "no Tegulo.QEG naming the built Tegulo in the tools folder";
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    // Must come before the design is built, since the floors are looked up by name without a
    // model.
    gCurDocument = model;
    TwoStoreyLDesign(model);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kTeguloAuxletID));
    // The dispatcher started this process, not startRunningTool, so its ID is stored in the
    // fixture's toolPid here.
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kTeguloAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    ASSERT_TRUE(finishWizardQuitAndUpdate(pid));
    ASSERT_TRUE(waitUntilEnded(pid));
    // The process ending is not enough: the dispatcher must also have noticed and made the tool
    // available again.
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kTeguloAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingUpdate)[0].userInfo,
              AuxletUserInfo(kTeguloAuxletID, session(), static_cast<int32_t>(model->itsDocID)));

    // No merge is called in this test. The panels counted here were put into the open design by
    // the host itself.
    const Counted counted = Count(model);
    EXPECT_EQ(counted.walls, 2) << "the structures are replaced, not added";
    EXPECT_GE(counted.panelsOnFirst, 6);
    EXPECT_EQ(counted.panelsOnSecond, 4);
    EXPECT_FALSE(std::filesystem::exists(exchange())) << "the host removes the result once merged";
    EXPECT_TRUE(SaveHostPlan(design, PicturesFolder() + QStringLiteral("/host_plan_after_update.png")));

    // The host's 3D view of the merged design, from the south and above.
    gCurDocument = model;
    DocState* settings = model->itsDocState;
    settings->cameraMode = 1;
    settings->setting316 = 0;
    settings->setting190 = 0;
    settings->background3DStyle = 10;  // no background picture
    // Centred on the 480 wide house and 420 beyond its south edge at 480, so the whole width lies
    // ahead of the eye.
    settings->viewPoint = {240.0f, 900.0f};
    settings->walkEyeHeight = 48.0f;
    settings->setting222 = 32;  // no terrain
    settings->viewAngle = 0.0f;
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    ASSERT_NE(panel, nullptr);
    panel->window()->resize(640, 480);
    panel->window()->show();
    // The window has to be on screen before its frame is drawn and read back.
    ASSERT_TRUE(WaitForExposed(panel->window()));
    InstallConstruct3DHooks();
    // The merged objects need their 3D shapes built before the layers are rendered, and the hooks
    // installed above must be in place before that.
    for (Layer* layer = model->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            Rebuild3D(o, Rebuild3DReason::kRead);
    gRenderHooks.RenderAllLayers();
    auto* view = static_cast<LiveViewOGLView*>(panel->liveViewOGLView());
    // Set before the repaint so that the view renders afresh, and the frame is taken only after
    // that.
    gRefreshRender = 1;
    view->repaint();
    const QImage frame = view->frameImage();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame.save(PicturesFolder() + QStringLiteral("/host_3d_after_update.png")));
    // A pixel near the corner stands for the background, which holds as long as the house does not
    // reach that far.
    const QRgb background = frame.pixel(2, 2);
    int drawn = 0;
    // Only the middle row is scanned: one pixel there that differs from the corner is enough to
    // show that something was drawn.
    for (int x = 0; x < frame.width(); ++x)
        drawn += frame.pixel(x, frame.height() / 2) != background ? 1 : 0;
    EXPECT_GT(drawn, 0) << "the house shows in the 3D view";
    // The controller is shared and outlasts this test, so its window is hidden again.
    panel->window()->hide();
}

}  // namespace
