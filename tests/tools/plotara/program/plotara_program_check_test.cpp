// The site survey tool run as a real process on a design the host's writer
// handed it, with this process watching the bus: the selected straight
// property line comes in as the survey, the result file hands it back in
// place of the host's line, and the host merges it.

#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/survey_file.h"
#include "tools/plotara/survey_points.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QImage>
#include <QLocale>

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace {

constexpr uint32_t kClosedLineID = 70;
constexpr uint32_t kSecondLineID = 71;
// A closed rectangle centred at (300, -120).
constexpr float kCorners[4][2] = {{200, -170}, {400, -170}, {400, -70}, {200, -70}};

Objex* AddPropertyLine(Layer* layer, uint32_t id, bool closed, std::initializer_list<std::pair<float, float>> corners)
{
    Objex* line = CreateObject(kPropertyLineObj, closed, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                               nullptr, nullptr, layer, nullptr);
    line->objectID = id;
    // Property lines lie on the landscape plan; the host works on the floor plan.
    line->planBits = 128;
    for (const auto& [x, z] : corners) {
        Poinz* corner = CreatePointAt(x, 0, z, line);
        corner->selected = 1;
        AppendPointToObject(corner, line);
    }
    AppendObjectToLayer(line, layer);
    UpdateObjectBounds(line);
    return line;
}

// The host's design: the closed rectangle and, after it, a second selected
// straight line, both on the first floor.
void SiteDesign(DocumentModel*)
{
    Layer* first = GetLayerFromName("First Floor");
    AddPropertyLine(first, kClosedLineID, true,
                    {{kCorners[0][0], kCorners[0][1]},
                     {kCorners[1][0], kCorners[1][1]},
                     {kCorners[2][0], kCorners[2][1]},
                     {kCorners[3][0], kCorners[3][1]}});
    AddPropertyLine(first, kSecondLineID, false, {{-500, 0}, {-400, 0}});
}

using PlotaraProgramCheck = AuxletProgramTest;

TEST(PlotaraPreferencesTest, SurveysAreInFeetAndInchesOnAnyLocale)
{
    ScopedReplacement<void()> defaults(RegisterPreferenceDefaults, &PlotaraRegisterPreferenceDefaults);
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegisterPreferenceDefaults();
    QLocale::setDefault(saved);
    EXPECT_EQ(PreferenceDefault(QDVMeasurementSystemKey).toInt(), 3);
    EXPECT_EQ(PreferenceDefault(PlotaraCoordSysKey).toInt(), kCoordBearing);
    EXPECT_TRUE(PreferenceDefault(PlotaraShowSegmentLengthKey).toBool());
}

TEST_F(PlotaraProgramCheck, AnEditThenUpdateHandsBackTheLineInPlaceOfTheHosts)
{
    writeExchange(kPlotaraBundleIdentifier, kPlotaraAuxletID, 4343, 9000, &SiteDesign);
    const qint64 pid = startRunningTool(PLOTARA_PROGRAM);
    ASSERT_NE(pid, 0);
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());
    ASSERT_TRUE(editQuitAndUpdate(pid));
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingUpdate)[0].userInfo, AuxletUserInfo(kPlotaraAuxletID, session(), 4343));

    // Header 116 and 9000; 310 names the imported line, 308 its floor; the
    // objects end at 500; the tool's block is empty.
    const std::filesystem::path path = PlugInExchangeFilePath(kPlotaraBundleIdentifier).value_or("");
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto u32 = [&](qsizetype at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at + i))) << (8 * i);
        return v;
    };
    const auto i16 = [&](qsizetype at) {
        return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(at)) | (static_cast<uint8_t>(bytes.at(at + 1)) << 8));
    };
    ASSERT_GT(bytes.size(), 10 + 6 + 6 + 11 + 2 + 10);
    EXPECT_EQ(u32(0), 116u);
    EXPECT_EQ(u32(4), 9000u);
    EXPECT_EQ(i16(10), 310);
    EXPECT_EQ(u32(12), kClosedLineID);
    EXPECT_EQ(i16(16), 308);
    EXPECT_EQ(u32(18), 11u);
    EXPECT_EQ(bytes.mid(22, 11), QByteArray("First Floor"));
    EXPECT_EQ(i16(33), 300);
    const qsizetype block = bytes.size() - 8;
    EXPECT_EQ(i16(block - 2), 500);
    EXPECT_EQ(i16(block), 600);
    EXPECT_EQ(u32(block + 2), 0u);
    EXPECT_EQ(i16(block + 6), 601);
}

TEST_F(PlotaraProgramCheck, FromTheHostsLauncherTheLotGetsTheLineBackWhereItWas)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kPlotaraAuxletID);
    ASSERT_NE(dispatcher, nullptr);

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    gCurDocument = model;
    SiteDesign(model);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kPlotaraAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kPlotaraAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    ASSERT_TRUE(editQuitAndUpdate(pid));
    ASSERT_TRUE(waitUntilEnded(pid));
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kPlotaraAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);

    // The host's closed line is replaced, the second line (not imported)
    // stays, and the returned line is the rectangle opened into five corners,
    // moved only by the nudge: the centring of start-up is taken back.
    int lines = 0;
    bool has71 = false;
    Objex* returned = nullptr;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            lines += o->type == kPropertyLineObj;
            has71 = has71 || o->objectID == kSecondLineID;
            if (o->type == kPropertyLineObj && o->objectID != kSecondLineID)
                returned = o;
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(has71);
    ASSERT_NE(returned, nullptr);
    EXPECT_STREQ(returned->layer->name, "First Floor");
    EXPECT_EQ(returned->planBits, 128) << "the line came back on another plan";
    EXPECT_FALSE(returned->closed);
    ASSERT_EQ(returned->pointCount, 5);
    const Poinz* corner = returned->firstPoint;
    const float dx = corner->position.x - kCorners[0][0];
    const float dz = corner->position.z - kCorners[0][1];
    EXPECT_LT(std::fabs(dx), 40.0f) << "the line came back off its place " << dx << " " << dz;
    EXPECT_LT(std::fabs(dz), 40.0f) << "the line came back off its place";
    for (int i = 0; i < 5; ++i, corner = corner->next) {
        ASSERT_NE(corner, nullptr);
        EXPECT_NEAR(corner->position.x, kCorners[i % 4][0] + dx, 0.01) << "corner " << i;
        EXPECT_NEAR(corner->position.z, kCorners[i % 4][1] + dz, 0.01) << "corner " << i;
    }

    EXPECT_TRUE(SaveHostPlan(design, QStringLiteral(PLOTARA_PICTURES_DIR "/host_after_update.png")));
}

// The user's key on the tool's window, focused first.
void KeyOnWindow(const QString& window, const QString& key)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Xdotool({QStringLiteral("key"), key});
    Pump(300);
}

// The steps from corner to corner of a line, along x and z.
std::vector<std::pair<float, float>> CornerSteps(const Objex* line)
{
    std::vector<std::pair<float, float>> steps;
    for (const Poinz* p = line ? line->firstPoint : nullptr; p && p->next; p = p->next)
        steps.emplace_back(p->next->position.x - p->position.x, p->next->position.z - p->position.z);
    return steps;
}

// A user's run of the tool started from the host's launcher on the site
// design, ended with Quit and Update.
class PlotaraUserCheck : public AuxletProgramTest {
protected:
    // The tool's process once its window shows, or 0.
    qint64 launchFromHost()
    {
        dispatcher = startHostDispatcher(kPlotaraAuxletID);
        design = dispatcher ? documents->newDocument() : nullptr;
        if (!design)
            return 0;
        model = design->documentModel();
        gCurDocument = model;
        SiteDesign(model);
        if (!dispatcher->launchAuxletWithID(kPlotaraAuxletID))
            return 0;
        const qint64 pid = toolPid = dispatcher->auxletEntryForID(kPlotaraAuxletID)->plugInProcessID();
        if (!waitUntilRunning(pid) ||
            !PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Untitled")).isEmpty(); }, 10000))
            return 0;
        Pump(800);
        return pid;
    }
    static QString activate(qint64 pid, const QString& title)
    {
        const QString window = ShownWindows(pid, title).value(0);
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        Pump(300);
        return window;
    }
    // Quit on the window of the title, Update, and the host has merged.
    bool quitWithUpdate(qint64 pid, const QString& title)
    {
        const QString question = QStringLiteral("Update your design before closing?");
        if (!PressKeysOn(pid, title, {QStringLiteral("ctrl+q")}, [&] { return !ShownWindows(pid, question).isEmpty(); })) {
            ADD_FAILURE() << "Quit asked nothing: the design did not change";
            return false;
        }
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }) &&
               waitUntilEnded(pid) &&
               PumpUntil([&] { return dispatcher->auxletEntryForID(kPlotaraAuxletID)->plugInAvailable(); }, 10000) &&
               (Pump(300), closings(kAuxletClosingUpdate).size() == 1u);
    }
    // The property lines of the host's design, and the one that is neither of the design's own.
    int propertyLines(Objex** returned, bool closedLineKept) const
    {
        int lines = 0;
        for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
            for (Objex* o = layer->firstObject; o; o = o->next) {
                lines += o->type == kPropertyLineObj;
                if (o->type == kPropertyLineObj && o->objectID != kSecondLineID &&
                    (!closedLineKept || o->objectID != kClosedLineID))
                    *returned = o;
            }
        }
        return lines;
    }

    AuxletDispatcher* dispatcher = nullptr;
    QDVDocument* design = nullptr;
    DocumentModel* model = nullptr;
};

TEST_F(PlotaraUserCheck, AUserDeletesALegInTheTableAndTheHostsLotGetsTheShorterLine)
{
    const qint64 pid = launchFromHost();
    ASSERT_NE(pid, 0);
    const QString window = activate(pid, QStringLiteral("Untitled"));

    // The table stands right of the plan: its empty white area below the
    // four rows, above the buttons.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
    ASSERT_FALSE(shown.isNull());
    QDir().mkpath(QStringLiteral(PLOTARA_PICTURES_DIR));
    shown.save(QStringLiteral(PLOTARA_PICTURES_DIR "/window_startup.png"));
    const QPoint empty(shown.width() - 120, shown.height() - 110);
    EXPECT_EQ(shown.pixel(empty), qRgb(255, 255, 255)) << "no table at the right of the window";
    // The imported line and its labels are drawn in the plan pane from the start.
    int drawn = 0;
    for (int y = shown.height() / 4; y < shown.height() * 3 / 4; ++y) {
        for (int x = 60; x < shown.width() - 400; ++x) {
            const QColor c = shown.pixelColor(x, y);
            drawn += c.blue() > c.red() + 60;
        }
    }
    EXPECT_GT(drawn, 200) << "the imported line is not drawn";

    // A click into the table's empty part gives it the keys; Home and Down
    // select the second row (the leg from the second corner), Delete asks,
    // Return confirms.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(empty.x()),
             QString::number(empty.y()), QStringLiteral("click"), QStringLiteral("1")});
    Pump(300);
    KeyOnWindow(window, QStringLiteral("Home"));
    KeyOnWindow(window, QStringLiteral("Down"));
    const QString confirm = QStringLiteral("Are you sure you want to delete the selected points?");
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("Delete")},
                            [&] { return !ShownWindows(pid, confirm).isEmpty(); }))
        << "Delete asked nothing";
    ASSERT_TRUE(PressKeysOn(pid, confirm, {QStringLiteral("Return")},
                            [&] { return ShownWindows(pid, confirm).isEmpty(); }));
    Pump(500);
    QGuiApplication::primaryScreen()->grabWindow(window.toULongLong())
        .save(QStringLiteral(PLOTARA_PICTURES_DIR "/window_after_delete.png"));
    ASSERT_TRUE(quitWithUpdate(pid, QStringLiteral("Untitled")));

    // The rectangle's legs east, south, west, north without the south one:
    // east 200, back west 200, north 100.
    Objex* returned = nullptr;
    EXPECT_EQ(propertyLines(&returned, false), 2);
    ASSERT_NE(returned, nullptr);
    const std::vector<std::pair<float, float>> steps = CornerSteps(returned);
    ASSERT_EQ(steps.size(), 3u);
    const std::pair<float, float> want[] = {{200, 0}, {-200, 0}, {0, -100}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(steps[i].first, want[i].first, 0.05) << "step " << i;
        EXPECT_NEAR(steps[i].second, want[i].second, 0.05) << "step " << i;
    }
    EXPECT_TRUE(SaveHostPlan(design, QStringLiteral(PLOTARA_PICTURES_DIR "/host_after_delete.png")));
}

TEST_F(PlotaraUserCheck, AUserOpensASurveyFileAddsABearingLegAndTheHostsLotGetsTheLongerLine)
{
    // East 100 in, south 50 in, west 100 in.
    std::vector<SurveyPoint> legs(3);
    legs[0] = SurveyPoint{0, kMeridianNorth, 90, 0, 0, kDirectionEast, 100};
    legs[1] = SurveyPoint{1, kMeridianSouth, 0, 0, 0, kDirectionEast, 50};
    legs[2] = SurveyPoint{2, kMeridianNorth, 90, 0, 0, kDirectionWest, 100};
    SurveySettings settings{};
    const std::string name = "survey_" + std::to_string(getpid()) + ".sdo";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << SurveyFileBytes(settings, legs);
    }
    const qint64 pid = launchFromHost();
    ASSERT_NE(pid, 0);

    // File > Open: the panel takes the typed path.
    const QString open = QStringLiteral("^Open$");
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+o")},
                            [&] { return !ShownWindows(pid, open).isEmpty(); }))
        << "no Open panel";
    const QString panel = ShownWindows(pid, open).first();
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), panel});
    Pump(300);
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), QString::fromStdString(file.string())});
    Pump(300);
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    const QString titled = QString::fromStdString(name);
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, titled).isEmpty(); }, 10000)) << "the survey file was not opened";
    Pump(500);
    const QString window = activate(pid, titled);
    QDir().mkpath(QStringLiteral(PLOTARA_PICTURES_DIR));
    QGuiApplication::primaryScreen()->grabWindow(window.toULongLong())
        .save(QStringLiteral(PLOTARA_PICTURES_DIR "/window_opened.png"));

    // The Add button, at the foot of the coordinate pane, opens the bearing
    // sheet; the degrees field (after the meridian) takes 45.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
    ASSERT_FALSE(shown.isNull());
    const QString sheet = QStringLiteral("New Bearing Coordinate");
    for (int attempt = 0; attempt < 5 && ShownWindows(pid, sheet).isEmpty(); ++attempt) {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(shown.width() - 275),
                 QString::number(shown.height() - 38), QStringLiteral("click"), QStringLiteral("1")});
        PumpUntil([&] { return !ShownWindows(pid, sheet).isEmpty(); }, 2000);
    }
    ASSERT_FALSE(ShownWindows(pid, sheet).isEmpty()) << "no bearing sheet";
    const QString sheetWindow = ShownWindows(pid, sheet).first();
    KeyOnWindow(sheetWindow, QStringLiteral("Tab"));
    KeyOnWindow(sheetWindow, QStringLiteral("ctrl+a"));
    Xdotool({QStringLiteral("type"), QStringLiteral("45")});
    Pump(200);
    ASSERT_TRUE(PressKeysOn(pid, sheet, {QStringLiteral("Return")}, [&] { return ShownWindows(pid, sheet).isEmpty(); }));
    Pump(500);
    QGuiApplication::primaryScreen()->grabWindow(window.toULongLong())
        .save(QStringLiteral(PLOTARA_PICTURES_DIR "/window.png"));
    ASSERT_TRUE(quitWithUpdate(pid, titled));
    std::filesystem::remove(file);

    // An opened survey is no longer the host's line: the host keeps its
    // line and gets the four-leg one beside it.
    Objex* returned = nullptr;
    EXPECT_EQ(propertyLines(&returned, true), 3);
    ASSERT_NE(returned, nullptr);
    const std::vector<std::pair<float, float>> steps = CornerSteps(returned);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0].first, 200, 0.05);
    EXPECT_NEAR(steps[1].second, 100, 0.05);
    EXPECT_NEAR(steps[2].first, -200, 0.05);
    // North-east at 45 degrees: as far east as north.
    EXPECT_GT(steps[3].first, 1.0f);
    EXPECT_NEAR(steps[3].first, -steps[3].second, 0.05);
}

}  // namespace
