// The terrain tool run as a real process: handed a file it cannot read it
// says it cannot launch; started from the host's launcher on a design that
// names a terrain file, a straight-edge contour line is drawn with the mouse,
// the plot sheet opened and accepted and the terrain generated from the
// window's toolbar, and the tool quit with Update: the terrain file is rewritten, the
// notification names it and the host's grid holds the contour's height.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_ogl_view.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/replaceable.h"
#include "engine/model/terrain_grid.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_window.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QUuid>

#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

QString PicturesFolder()
{
    QDir().mkpath(QStringLiteral(TERRAVEL_PICTURES_DIR));
    return QStringLiteral(TERRAVEL_PICTURES_DIR);
}

constexpr float kWorkingElevation = 48.0f;

// The program's largest shown window: its plan window (the palettes are small).
QString PlanWindow(qint64 pid)
{
    QString best;
    int bestArea = 0;
    for (const QString& window : ShownWindows(pid)) {
        const QStringList shape = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        int width = 0;
        int height = 0;
        for (const QString& line : shape) {
            if (line.startsWith(QLatin1String("WIDTH=")))
                width = line.mid(6).toInt();
            if (line.startsWith(QLatin1String("HEIGHT=")))
                height = line.mid(7).toInt();
        }
        if (width * height > bestArea) {
            bestArea = width * height;
            best = window;
        }
    }
    return best;
}

// Where the window shows the colour (a toolbar item's own picture), in
// window coordinates; none when it shows none.
std::optional<QPoint> FindColour(const QString& window, unsigned rgb)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xffffff) == rgb)
                return QPoint(x + 4, y + 4);
    return std::nullopt;
}

void ClickIn(const QString& window, int x, int y, int button = 1)
{
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y)});
    Pump(150);
    Xdotool({QStringLiteral("click"), QString::number(button)});
    Pump(250);
}

class TerravelProgramCheck : public AuxletProgramTest {
protected:
    std::filesystem::path exchange() const
    {
        return PlugInExchangeFilePath(kTerravelBundleIdentifier).value_or(std::filesystem::path());
    }

    // A flat terrain file over a 2400-wide plot, written as the tool would;
    // its working elevation is kWorkingElevation.
    std::string writeFlatTerrainFile()
    {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("terravel_check_" + std::to_string(::getpid()) + ".qto")).string();
        QDVDocument* scratch = documents->newDocument();
        DocumentModel* shown = gCurDocument;
        gCurDocument = scratch->documentModel();
        DocState* s = CurrentDocState();
        s->lotBounds = {-1200.0f, -1200.0f, 1200.0f, 1200.0f};
        s->terrainGridSpacing = 96.0f;
        s->unitSystem = 3;
        // The file's settings replace the design's in the tool: new contour
        // lines take this height.
        s->workingElevation = kWorkingElevation;
        {
            const ScopedReplacement<void()> writer(DoWriteObjects, &TerrainDoWriteObjects);
            const ScopedReplacement<void()> grid(SetupTopoGrid, &TerrainSetupTopoGrid);
            gForceTopoSetup = 1;
            SetupTopoGrid();
            gForceTopoSetup = 0;
            EXPECT_TRUE(TopoFileWrite(path.c_str(), false));
        }
        gCurDocument = shown;
        return path;
    }
};

TEST_F(TerravelProgramCheck, AFileItCannotReadEndsItAfterItsAlert)
{
    expectUnreadableFileEndsToolAfterAlert(TERRAVEL_PROGRAM, kTerravelBundleIdentifier, kTerravelAuxletID, "Terravel",
                                           6000);
}

TEST_F(TerravelProgramCheck, FromTheHostsLauncherADrawnContourReachesTheHostsGrid)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kTerravelAuxletID);
    ASSERT_NE(dispatcher, nullptr) << "no Terravel.QEG naming the built Terravel in the tools folder";
    const std::string terrainFile = writeFlatTerrainFile();
    const auto writtenBefore = std::filesystem::last_write_time(terrainFile);

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    gCurDocument = model;
    DocState* settings = model->itsDocState;
    settings->lotBounds = {-1200.0f, -1200.0f, 1200.0f, 1200.0f};
    settings->terrainGridSpacing = 96.0f;
    settings->unitSystem = 3;
    std::strncpy(settings->terrainFilePath, terrainFile.c_str(), sizeof settings->terrainFilePath - 1);

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kTerravelAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kTerravelAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    Pump(1000);

    // The straight-edge tool is the palette's second cell.
    const QStringList palettes = ShownWindows(pid, QStringLiteral("Plan Tools"));
    ASSERT_FALSE(palettes.isEmpty()) << "no plan tools palette";
    ClickIn(palettes.first(), 48, 16);

    // Three corners, then Escape ends the line: a closed contour.
    const QString plan = PlanWindow(pid);
    ASSERT_FALSE(plan.isEmpty());
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), plan});
    Pump(300);
    ClickIn(plan, 300, 250);
    ClickIn(plan, 500, 250);
    ClickIn(plan, 400, 420);
    Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    Pump(800);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(plan.toULongLong());
    EXPECT_TRUE(shot.save(PicturesFolder() + QStringLiteral("/tool_plan_after_contour.png")));

    // The window's toolbar: the plot's sheet, accepted as it is, then the
    // terrain generated.
    const std::optional<QPoint> lot = FindColour(plan, kLotPropertiesImageRgb);
    ASSERT_TRUE(lot) << "no Lot Properties item in the toolbar";
    ClickIn(plan, lot->x(), lot->y());
    const QString sheet = QStringLiteral("Lot Properties");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, sheet).isEmpty(); }, 5000)) << "no plot sheet";
    ASSERT_TRUE(PressKeysOn(pid, sheet, {QStringLiteral("Return")}, [&] { return ShownWindows(pid, sheet).isEmpty(); }));
    const std::optional<QPoint> generate = FindColour(plan, kGenerateTopographyImageRgb);
    ASSERT_TRUE(generate) << "no Generate Topography item in the toolbar";
    ClickIn(plan, generate->x(), generate->y());
    Pump(1000);

    const QString question = QStringLiteral("Update your design before closing?");
    ASSERT_TRUE(PressKeysOn(pid, QString(), {QStringLiteral("ctrl+q")},
                            [&] { return !ShownWindows(pid, question).isEmpty(); }))
        << "Quit asked nothing";
    ASSERT_TRUE(PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }));
    ASSERT_TRUE(waitUntilEnded(pid));
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kTerravelAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);

    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    const QVariantMap info = closings(kAuxletClosingUpdate)[0].userInfo;
    EXPECT_EQ(info.value(QString::fromLatin1(AuxDictTopographyKey)).toString(), QString::fromStdString(terrainFile));
    EXPECT_GT(std::filesystem::last_write_time(terrainFile), writtenBefore) << "the terrain file is rewritten";
    EXPECT_FALSE(std::filesystem::exists(exchange())) << "the host removes the result once merged";

    // The host read the terrain file: its grid is the contour's height.
    ASSERT_NE(gTopographyGrid, nullptr);
    const int nodes = (gTopoRowCnt + 1) * (gTopoColumnCnt + 1);
    ASSERT_GT(nodes, 1);
    int raised = 0;
    for (int i = 0; i < nodes; ++i)
        raised += gTopographyGrid[i] > 1.0f ? 1 : 0;
    EXPECT_EQ(raised, nodes) << "a single contour line lifts the whole plot to its height";
    EXPECT_TRUE(SaveHostPlan(design, PicturesFolder() + QStringLiteral("/host_plan_after_update.png")));

    // The host's 3D view of the merged design from the south, a little above
    // the raised ground.
    gCurDocument = model;
    settings = model->itsDocState;
    settings->cameraMode = 1;
    settings->setting316 = 0;
    settings->setting190 = 0;
    settings->background3DStyle = 10;  // no background picture
    settings->viewPoint = {0.0f, 1800.0f};
    settings->walkEyeHeight = 120.0f;
    settings->viewAngle = 0.0f;
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    ASSERT_NE(panel, nullptr);
    panel->window()->resize(640, 480);
    panel->window()->show();
    ASSERT_TRUE(WaitForExposed(panel->window()));
    InstallConstruct3DHooks();
    gRenderHooks.RenderAllLayers();
    auto* liveView = static_cast<LiveViewOGLView*>(panel->liveViewOGLView());
    gRefreshRender = 1;
    liveView->repaint();
    const QImage frame = liveView->frameImage();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame.save(PicturesFolder() + QStringLiteral("/host_3d_after_update.png")));
    panel->window()->hide();
    std::filesystem::remove(terrainFile);
}

}  // namespace
