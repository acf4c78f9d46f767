// The scale-model template tool run as a real process on a design the host
// handed it, with this process watching the bus: a file of a version it does
// not take ends it after its alert; started from the host's launcher and
// quit unchanged, it asks nothing and the host hears that no update comes;
// a user prints the wall templates to PDF through the print panel, or
// changes the model scale and updates, and the host keeps the new settings.

#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tests/tools/solidane/program/room_design.h"
#include "tools/solidane/model_start_up.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

namespace {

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

// The one-room house at 1/4" = 1'.
void RoomDesign(DocumentModel* model)
{
    AddRoomWall();
    model->itsDocState->planScaleIndex = 9;  // 1/4" = 1'
}

class SolidaneProgramCheck : public AuxletProgramTest {
protected:
    // The host's launcher starts the tool on a one-room house.
    qint64 launchOnRoom(AuxletDispatcher** launched)
    {
        AuxletDispatcher* dispatcher = startHostDispatcher(kSolidaneAuxletID);
        if (!dispatcher)
            return 0;
        QDVDocument* design = documents->newDocument();
        if (!design)
            return 0;
        model = gCurDocument = design->documentModel();
        RoomDesign(model);
        if (!dispatcher->launchAuxletWithID(kSolidaneAuxletID))
            return 0;
        *launched = dispatcher;
        const qint64 pid = toolPid = dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInProcessID();
        return waitUntilRunning(pid) ? pid : 0;
    }
    // Opens an item of the Templates menu by its mnemonic; true once the
    // window of that title shows.
    static bool chooseTemplatesItem(qint64 pid, const QString& key, const QString& shows)
    {
        return PressKeysOn(pid, QStringLiteral("Solidane"), {QStringLiteral("alt+t"), key},
                           [&] { return !ShownWindows(pid, shows).isEmpty(); });
    }
    static int objectCount(const DocumentModel* design)
    {
        int count = 0;
        for (const Layer* layer = design->itsLayers; layer; layer = layer->next) {
            for (const Objex* o = layer->firstObject; o; o = o->next)
                ++count;
        }
        return count;
    }

    DocumentModel* model = nullptr;
};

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
    AuxletDispatcher* dispatcher = startHostDispatcher(kSolidaneAuxletID);
    ASSERT_NE(dispatcher, nullptr);

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    gCurDocument = design->documentModel();
    WallDesign(gCurDocument);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kSolidaneAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());

    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Solidane"), {QStringLiteral("ctrl+q")},
                        [&] { return !ProcessIsRunning(pid); }))
        << "Quit did not end the tool (a sheet asked?)";
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

}  // namespace

namespace {

// What the print panel writes to: the tool's home, where the panel proposes
// its document's name.
class ScopedHome {
public:
    explicit ScopedHome(const QString& home) : saved_(qgetenv("HOME")) { qputenv("HOME", home.toLocal8Bit()); }
    ~ScopedHome() { qputenv("HOME", saved_); }

private:
    QByteArray saved_;
};

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(SolidaneProgramCheck, AUserPrintsAllWallTemplatesToPdfAndQuitsUnchanged)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedHome scopedHome(home.path());
    AuxletDispatcher* dispatcher = nullptr;
    const qint64 pid = launchOnRoom(&dispatcher);
    ASSERT_NE(pid, 0);
    const int objects = objectCount(model);

    // The window shows the 3D view where the host shows its plan: the room's
    // faces are drawn in it on the backdrop (kept as templates_3d.png).
    QDir().mkpath(QStringLiteral(SOLIDANE_PICTURES_DIR));
    const QString shot = QStringLiteral(SOLIDANE_PICTURES_DIR "/templates_3d.png");
    const auto facesShown = [&] {
        const QStringList windows = ShownWindows(pid, QStringLiteral("Solidane"));
        if (windows.isEmpty() || QProcess::execute(QStringLiteral(SCREEN_GRAB), {shot, windows.first()}) != 0)
            return false;
        const QImage window(shot);
        int light = 0;
        int backdrop = 0;
        for (int y = window.height() / 4; y < window.height() * 3 / 4; y += 2) {
            for (int x = window.width() / 4; x < window.width() * 3 / 4; x += 2) {
                const QColor c = window.pixelColor(x, y);
                light += qGray(c.rgb()) > 200 ? 1 : 0;
                backdrop += std::abs(c.red() - 80) <= 2 && std::abs(c.green() - 103) <= 2 &&
                                    std::abs(c.blue() - 128) <= 2
                                ? 1
                                : 0;
            }
        }
        // The model on its fixed backdrop, with no sky and no ground.
        return light > 100 && backdrop > 1000;
    };
    EXPECT_TRUE(PumpUntil(facesShown, 10000)) << "no faces in the 3D view";

    ASSERT_TRUE(chooseTemplatesItem(pid, QStringLiteral("p"), QStringLiteral("Print Template")))
        << "the print template sheet did not open";
    // All wall templates is the first choice: OK, then the print panel's Print.
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Print Template"), {QStringLiteral("Return")},
                            [&] { return !ShownWindows(pid, QStringLiteral("Print")).isEmpty() &&
                                         ShownWindows(pid, QStringLiteral("Print Template")).isEmpty(); }));
    const QString pdf = QDir(home.path()).filePath(QStringLiteral("Solidane.pdf"));
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Print"), {QStringLiteral("Return")},
                            [&] { return QFile::exists(pdf); }))
        << "the print panel wrote no " << pdf.toStdString();
    ASSERT_TRUE(PumpUntil([&] { return ShownWindows(pid, QStringLiteral("Print")).isEmpty(); }, 10000));
    Pump(500);

    // Four segments, four pages, headed by their numbers and their floor.
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Template #%1 (First Floor)").arg(n))) << text.toStdString();
    QDir().mkpath(QStringLiteral(SOLIDANE_PICTURES_DIR));
    const QString picture = QStringLiteral(SOLIDANE_PICTURES_DIR "/wall_template_1");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, picture});
    const QImage page(picture + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Hatch lines inside the outline: dark pixels along a row through the
    // face's middle, away from its edges.
    QRect box;
    for (int y = 60; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_TRUE(box.isValid()) << "nothing drawn on page 1";
    int hatch = 0;
    const int middle = box.center().y();
    for (int x = box.left() + 5; x < box.right() - 5; ++x)
        hatch += qGray(page.pixel(x, middle)) < 128 ? 1 : 0;
    EXPECT_GT(hatch, 5) << "no hatch inside the outline";

    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Solidane"), {QStringLiteral("ctrl+q")},
                            [&] { return !ProcessIsRunning(pid); }))
        << "Quit did not end the tool (a sheet asked?)";
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(objectCount(model), objects);
    EXPECT_EQ(model->itsDocState->planScaleIndex, 9);
}

TEST_F(SolidaneProgramCheck, AUserChangesTheScaleAndUpdatesAndTheHostKeepsTheNewSettings)
{
    AuxletDispatcher* dispatcher = nullptr;
    const qint64 pid = launchOnRoom(&dispatcher);
    ASSERT_NE(pid, 0);

    ASSERT_TRUE(chooseTemplatesItem(pid, QStringLiteral("m"), QStringLiteral("Model Scale")))
        << "the model scale sheet did not open";
    // From the cell in use (1/4") two up to 1/8", then OK.
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Model Scale"),
                            {QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")},
                            [&] { return ShownWindows(pid, QStringLiteral("Model Scale")).isEmpty(); }));
    const QString question = QStringLiteral("Update your design before closing?");
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Solidane"), {QStringLiteral("ctrl+q")},
                            [&] { return !ShownWindows(pid, question).isEmpty(); }))
        << "Quit asked nothing: the scale did not change the design";
    ASSERT_TRUE(PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }));
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kSolidaneAuxletID)->plugInAvailable(); }, 10000));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);

    // The block kept with the design: version, scale code 8, thickness 18.
    const PlugInData* block = nullptr;
    for (const PlugInData* d = model->itsPlugIns; d; d = d->next) {
        if (d->toolID == kSolidaneAuxletID)
            block = d;
    }
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->length, kSolidaneBlockLength);
    EXPECT_EQ(block->data[0] | block->data[1] << 8, kSolidaneBlockVersion & 0xffff);
    EXPECT_EQ(static_cast<int16_t>(block->data[4] | block->data[5] << 8), 8);
    float thickness = 0;
    std::memcpy(&thickness, block->data + 6, 4);
    EXPECT_EQ(thickness, 18.0f);
}

}  // namespace
