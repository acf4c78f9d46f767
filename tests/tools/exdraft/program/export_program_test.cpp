// The export tool as a user meets it: the host of this process launches the
// real Exdraft from its launcher over a design, the tool reads the exchange
// file, a scripted user saves from its export panel, and ezdxf reads the file
// it wrote; LibreCAD draws a design of every kind with its ink where the
// host's plan has it.

#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/support_folders.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/auxlet_launcher.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tests/tools/exdraft/all_kinds_design.h"
#include "tools/exdraft/export_panel.h"
#include "tools/exdraft/replacements.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Follows the chain of objects from the layer's first one. A null layer or an empty one counts as
// 0.
int CountLayerObjects(const Layer* layer)
{
    int count = 0;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++count;
    return count;
}

// Three rooms' floors and a fence around them.
void SmallHouse(DocumentModel* model)
{
    Layer* layer = model->itsCurLayer;
    // Adds one rectangular floor with its corner at (x, z), w wide and d deep. The corners are
    // offsets, so floor(240, 0, 160, 180) gets the points (240, 0), (400, 0), (400, 180) and (240,
    // 180).
    auto floor = [&](float x, float z, float w, float d) {
        Objex* o = CreateObject(kFloorObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, layer, nullptr);
        const float corners[4][2] = {{0, 0}, {w, 0}, {w, d}, {0, d}};
        for (const auto& c : corners)
            AppendPointToObject(CreatePointAt(x + c[0], 0.0f, z + c[1], o), o);
        o->ringCount = 1;
        o->planBits = 2;
        AppendObjectToLayer(o, layer);
    };
    // The floors meet edge to edge and together cover 400 by 300 units. The saved file must later
    // show exactly three closed polylines, one for each floor.
    floor(0, 0, 240, 180);
    floor(240, 0, 160, 180);
    floor(0, 180, 400, 120);
}

// The host of this process launches Exdraft from its launcher over the
// design `fill` makes, and a user types the file's name into its panel.
// Answers the tool's process ID, or 0 when something failed.
class ExportProgramCheck : public AuxletProgramTest {
protected:
    // An ASSERT that fails in here returns only from this helper, so callers must look at
    // HasFatalFailure() before they go on.
    void LaunchAndSave(AuxletDispatcher* dispatcher, const std::filesystem::path& file)
    {
        ASSERT_TRUE(dispatcher->launchAuxletWithID(kExdraftAuxletID));
        AuxletEntry* entry = dispatcher->auxletEntryForID(kExdraftAuxletID);
        const qint64 pid = toolPid = entry->plugInProcessID();
        ASSERT_GT(pid, 0);

        // The panel comes up at once; the name typed into it is typed again when
        // another window of the shared display took the keys.
        const QString panel = QStringLiteral("Export Design");
        ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, panel).isEmpty(); }, 30000)) << "no export panel";
        // Makes up to five attempts. Each one finds the panel again, gives it the keys, types the
        // whole path and presses Return, then waits for the process to end.
        for (int attempt = 0; attempt < 5 && ProcessIsRunning(pid); ++attempt) {
            const QStringList windows = ShownWindows(pid, panel);
            // No panel left means there is nothing more to type into. Whether the tool really
            // ended is settled by waitUntilEnded after the loop.
            if (windows.isEmpty())
                break;
            // Activation asks the window manager to bring the panel forward, and the focus call
            // then sets the keyboard focus directly. With --sync each waits until it has taken
            // effect.
            Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.first()});
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
            Pump(300);
            // Selecting everything first lets the typed path replace what is in the field.
            // Otherwise a second attempt would append to what the first one left there.
            Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                     QString::fromStdString(file.string())});
            Pump(200);
            Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            if (PumpUntil([&] { return !ProcessIsRunning(pid); }, 5000))
                break;
        }
        ASSERT_TRUE(waitUntilEnded(pid)) << "Exdraft kept running";
        // Keeps the event loop running a little longer, so that a closing notice still on its way
        // arrives before the caller counts the notices.
        Pump(500);
    }
};

TEST_F(ExportProgramCheck, TheHostLaunchesExdraftAndAUserSavesADxf2004)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kExdraftAuxletID);
    ASSERT_NE(dispatcher, nullptr);
    QStringList names;
    // Collects the names on the launcher's rows, to show that the tool is offered to the user
    // before it is launched by its ID.
    for (const auto& row : AuxletLauncherController::sharedAuxletLauncherController()->auxletEntryControllers())
        names << row->auxletNameText()->text();
    ASSERT_TRUE(names.contains(QStringLiteral("Exdraft"))) << names.join(',').toStdString();

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    // The same ID must come back in the closing notice, which ties the notice to this design.
    model->itsDocID = 5150;
    SmallHouse(model);
    // Clears the edited mark left from building the house, so the later check speaks only of the
    // export.
    design->setDocumentEdited(false);
    gCurDocument = model;
    const int objects = CountLayerObjects(model->itsCurLayer);

    cadkit_test::TempFolder out;
    const std::filesystem::path file = out.path() / "house.dxf";

    LaunchAndSave(dispatcher, file);
    if (HasFatalFailure())
        return;

    // An export changes nothing in the host's design. Exactly one no-update notice is expected and
    // no update notice, with the object count and the edited mark as they were before the launch.
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kExdraftAuxletID, session(), 5150));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(CountLayerObjects(model->itsCurLayer), objects);
    EXPECT_FALSE(design->isDocumentEdited());

    // The file's existence is checked before the skip, so that much is tested even where ezdxf is
    // not installed.
    ASSERT_TRUE(std::filesystem::exists(file));
    if (!cadkit_test::HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
    // Counts all polylines and those with the closed flag set. A floor written as an open line
    // that merely returns to its start would be missing from the second number.
    const auto result = cadkit_test::RunEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(f"version={doc.dxfversion}")
print(f"errors={len(doc.audit().errors)}")
print(f"polylines={len(doc.modelspace().query('LWPOLYLINE'))}")
print(f"closed={sum(1 for e in doc.modelspace().query('LWPOLYLINE') if e.closed)}")
)",
                                              cadkit_test::Quote(file.string()));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto facts = cadkit_test::FactsOf(result.output);
    EXPECT_EQ(facts.find("version")->second, "AC1018");
    EXPECT_EQ(facts.find("errors")->second, "0");
    EXPECT_EQ(facts.find("polylines")->second, "3");
    EXPECT_EQ(facts.find("closed")->second, "3");
}

TEST_F(ExportProgramCheck, TheHostsCloseRequestCancelsThePanelWithoutAFile)
{
    // Here the test writes the exchange file and starts the program itself, without the launcher.
    // The document ID 5151 must match the one in the close requests below.
    writeExchange(kExdraftBundleIdentifier, kExdraftAuxletID, 5151, 12000, SmallHouse);
    QProcess* tool = startTool(EXDRAFT_PROGRAM);
    ASSERT_TRUE(tool->waitForStarted(10000));
    const qint64 pid = toolPid = tool->processId();
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Export Design")).isEmpty(); }, 30000));

    // A request for another tool leaves the panel up.
    ASSERT_TRUE(send(host, AuxletUserInfo(kExdraftAuxletID + 1, session(), 5151)));
    // The wait gives the tool time to react to the request. Without it the checks could pass
    // before a wrongly accepted request had closed the panel.
    Pump(1000);
    EXPECT_TRUE(ProcessIsRunning(pid));
    EXPECT_TRUE(noClosing());

    // This request differs from the one before only in the tool's ID, so the ID alone decides
    // whether the panel closes.
    ASSERT_TRUE(send(host, AuxletUserInfo(kExdraftAuxletID, session(), 5151)));
    ASSERT_TRUE(waitUntilEnded(pid)) << "Exdraft kept running with its panel";
    Pump(300);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kExdraftAuxletID, session(), 5151));
    // Being closed by the host counts as a normal end, so the exit code is 0.
    EXPECT_EQ(tool->exitCode(), 0);
}

// A user who names a file and then cancels gets no file; the stored choices
// stay as they were, even those out of range that the panel showed as its
// defaults; the host hears the no-update notice.
TEST_F(ExportProgramCheck, CancellingThePanelWritesNoFileAndKeepsTheStoredChoices)
{
    // The tool's settings file is opened by its path, because a default QSettings in this process
    // would go by this process's own names.
    const QString preferences =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Velmor Works/Exdraft.conf"));
    {
        // The inner block ends the object's life before the tool starts, and its destructor writes
        // the pending values to disk. Otherwise the tool could start without seeing them.
        QSettings stored(preferences, QSettings::IniFormat);
        // Both values are out of range and are read as format 0 and version 3. If cancelling
        // stored what the panel showed, the file would hold 0 and 3 afterwards instead of 5 and 9.
        stored.setValue(QString::fromLatin1(DXFExportFormatKey), 5);
        stored.setValue(QString::fromLatin1(DXFExportVersionKey), 9);
    }
    writeExchange(kExdraftBundleIdentifier, kExdraftAuxletID, 5152, 12000, SmallHouse);
    cadkit_test::TempFolder out;
    const std::filesystem::path file = out.path() / "cancelled.dxf";
    QProcess* tool = startTool(EXDRAFT_PROGRAM);
    ASSERT_TRUE(tool->waitForStarted(10000));
    const qint64 pid = toolPid = tool->processId();
    const QString panel = QStringLiteral("Export Design");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, panel).isEmpty(); }, 30000));
    const QStringList windows = ShownWindows(pid, panel);
    ASSERT_FALSE(windows.isEmpty());
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
    Pump(300);
    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    // The path is typed in full before Escape, so the missing file at the end is due to the cancel
    // and not to an empty name.
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QString::fromStdString(file.string())});
    Pump(200);
    ASSERT_TRUE(PressKeysOn(pid, panel, {QStringLiteral("Escape")}, [&] { return !ProcessIsRunning(pid); }));
    Pump(300);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kExdraftAuxletID, session(), 5152));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // A new object is opened after the tool has ended, so it reads what the tool left in the file.
    QSettings after(preferences, QSettings::IniFormat);
    EXPECT_EQ(after.value(QString::fromLatin1(DXFExportFormatKey)).toInt(), 5);
    EXPECT_EQ(after.value(QString::fromLatin1(DXFExportVersionKey)).toInt(), 9);
}

// ---- the picture of every kind ----

bool Ink(QRgb pixel) { return qRed(pixel) < 170 || qGreen(pixel) < 170 || qBlue(pixel) < 170; }

// Where a plan point falls in a picture whose ink box is the design's frame,
// and whether there is ink within `reach` plan units of it.
struct FramedPicture {
    QImage image;
    QRect box;

    // Finds the smallest box around all ink. The loops read the member image, because the
    // parameter has already been moved from.
    explicit FramedPicture(QImage picture) : image(std::move(picture))
    {
        // The limits start the wrong way round, so the first ink pixel sets all four. Without ink,
        // right stays at -1, below left, and the box becomes an empty QRect that the callers can
        // test for.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Ink(image.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        box = right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    // Pixels per plan unit, taken from the width alone and used for both directions. For a frame
    // 400 units wide, an ink box of 800 pixels gives 2. Heights are right only if the picture
    // keeps the frame's proportions.
    double Scale() const { return box.width() / double(all_kinds::kFrameRight - all_kinds::kFrameLeft); }
    QPointF At(float x, float z) const
    {
        return {box.left() + (x - all_kinds::kFrameLeft) * Scale(), box.top() + (z - all_kinds::kFrameTop) * Scale()};
    }
    bool InkNear(float x, float z, float reach) const
    {
        const QPointF p = At(x, z);
        // The reach is turned into pixels and rounded, but is never less than 2. With a reach of
        // 4.5, a scale of 1 gives 5 pixels, while a scale of 0.3 would give 1 and is raised to 2.
        const int r = std::max(2, int(reach * Scale() + 0.5));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int px = int(p.x() + 0.5) + dx, py = int(p.y() + 0.5) + dy;
                // Searches a disc, not the whole square. The valid() test comes before pixel(), so
                // a probe close to the border does not read outside the image.
                if (dx * dx + dy * dy <= r * r && image.valid(px, py) && Ink(image.pixel(px, py)))
                    return true;
            }
        return false;
    }
};

// The host's plan of the current design, one pixel per plan unit.
QImage HostPlanPicture()
{
    // The extra 40 pixels are a margin of 20 on each side. The translation below uses the same 20,
    // so the frame's left edge falls on x = 20.
    const int w = int(all_kinds::kFrameRight - all_kinds::kFrameLeft) + 40;
    const int h = int(all_kinds::kFrameBottom - all_kinds::kFrameTop) + 40;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(20 - all_kinds::kFrameLeft, 20 - all_kinds::kFrameTop);
    const ScopedPlanPainter plan(&painter);
    LookStraightDown();
    // As on paper at one to one: every plant and group is drawn, whatever
    // a window's dirty region would say.
    const ScopedGlobal<uint8_t> printing(gPrinting, 1);
    // Both print scales are 1, so one plan unit is one pixel. The scoped values last until the
    // function returns, which covers the drawing and the flush.
    const ScopedGlobal<float> across(gHPrintScale, 1.0f), down(gVPrintScale, 1.0f);
    DrawAllLayers(gCurDocument->itsLayers, nullptr, 1, nullptr);
    // The flush must come while the plan painter is still in place, so that lines still being
    // collected reach the image before it is returned.
    FlushPlanLines();
    return image;
}

TEST_F(ExportProgramCheck, EveryKindDrawnByLibreCadWhereTheHostsPlanHasIt)
{
    if (!cadkit_test::HaveLibreCadRenderer())
        GTEST_SKIP() << "librecad or pdftoppm is not installed";
    AuxletDispatcher* dispatcher = startHostDispatcher(kExdraftAuxletID);
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    model->itsDocID = 5152;
    gCurDocument = model;
    all_kinds::Build(model);
    design->setDocumentEdited(false);

    cadkit_test::TempFolder out;
    const std::filesystem::path file = out.path() / "all_kinds.dxf";
    LaunchAndSave(dispatcher, file);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(std::filesystem::exists(file));

    // The pictures go below the working directory and not into the temporary folder, so they can
    // still be looked at after the test. The failure messages name this place.
    const std::filesystem::path pictures = std::filesystem::current_path() / "exdraft_pictures";
    std::filesystem::create_directories(pictures);
    // LibreCAD converts the drawing to PDF without a display, fitted to the page. The time limit
    // ends a run that hangs, and its exit code then fails the check below.
    const auto rendered = cadkit_test::Run("QT_QPA_PLATFORM=offscreen timeout 60 librecad dxf2pdf -a -t " +
                                           cadkit_test::Quote(out.path().string()) + " " +
                                           cadkit_test::Quote(file.string()));
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
    const std::filesystem::path pdf = out.path() / "all_kinds.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << rendered.output;
    // With -singlefile no page number is added to the name, so the picture is exactly
    // all_kinds.png, the name read below.
    const auto png = cadkit_test::Run("pdftoppm -r 150 -singlefile -png " + cadkit_test::Quote(pdf.string()) + " " +
                                      cadkit_test::Quote((pictures / "all_kinds").string()));
    ASSERT_EQ(png.exitCode, 0) << png.output;
    const FramedPicture exported(QImage(QString::fromStdString((pictures / "all_kinds.png").string())));
    ASSERT_FALSE(exported.box.isEmpty()) << "no ink in " << pictures;

    // HostPlanPicture draws the layers of the current document, so this design is made current
    // again after the launch and the event handling in between.
    gCurDocument = model;
    const QImage hostImage = HostPlanPicture();
    hostImage.save(QString::fromStdString((pictures / "all_kinds_host.png").string()));
    const FramedPicture host(hostImage);
    ASSERT_FALSE(host.box.isEmpty());
    // The pictures have different scales, one fitted to a page and the other at one pixel per
    // unit, so only their proportions can be compared. This also supports FramedPicture's use of
    // one scale for both directions.
    const double aspect = double(exported.box.width()) / exported.box.height();
    EXPECT_NEAR(aspect, double(host.box.width()) / host.box.height(), 0.03) << "the frame bounds both pictures";

    // Two places must have ink and one must be blank. The blank one matters because a picture
    // covered in ink would satisfy the other two.
    const struct {
        const char* what;
        float x, z;
        bool ink;
    } probes[] = {{"the door swing", all_kinds::kSwingX, all_kinds::kSwingZ, true},
                  {"the plant circle", all_kinds::kPlantCircleX, all_kinds::kPlantCircleZ, true},
                  {"nothing", all_kinds::kEmptyX, all_kinds::kEmptyZ, false}};
    for (const auto& probe : probes) {
        // Each place is tried in the host's own plan as well. If that check fails, the probe or
        // the host's drawing is off, and if only the next one fails, the difference lies in the
        // exported picture.
        EXPECT_EQ(host.InkNear(probe.x, probe.z, 4.5f), probe.ink) << probe.what << " in the host's plan";
        EXPECT_EQ(exported.InkNear(probe.x, probe.z, 4.5f), probe.ink) << probe.what << " in " << pictures;
    }
}

}  // namespace
