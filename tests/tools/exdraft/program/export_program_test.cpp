// The export tool as a user meets it: the host of this process launches the
// real Exdraft from its launcher over a small house, the tool reads the
// exchange file, a scripted user saves from its export panel, and ezdxf reads
// the file it wrote.

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/host/auxlet_launcher.h"
#include "tests/platform/cadkit/outside_programs.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/exdraft/replacements.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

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
    floor(0, 0, 240, 180);
    floor(240, 0, 160, 180);
    floor(0, 180, 400, 120);
}

class ExportProgramCheck : public AuxletProgramTest {};

TEST_F(ExportProgramCheck, TheHostLaunchesExdraftAndAUserSavesADxf2004)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kExdraftAuxletID);
    ASSERT_NE(dispatcher, nullptr);
    QStringList names;
    for (const auto& row : AuxletLauncherController::sharedAuxletLauncherController()->auxletEntryControllers())
        names << row->auxletNameText()->text();
    ASSERT_TRUE(names.contains(QStringLiteral("Exdraft"))) << names.join(',').toStdString();

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    model->itsDocID = 5150;
    SmallHouse(model);
    design->setDocumentEdited(false);
    gCurDocument = model;
    const int objects = CountLayerObjects(model->itsCurLayer);

    cadkit_test::TempFolder out;
    const std::filesystem::path file = out.path() / "house.dxf";

    ASSERT_TRUE(dispatcher->launchAuxletWithID(kExdraftAuxletID));
    AuxletEntry* entry = dispatcher->auxletEntryForID(kExdraftAuxletID);
    const qint64 pid = toolPid = entry->plugInProcessID();
    ASSERT_GT(pid, 0);

    // The panel comes up at once; the name typed into it is typed again when
    // another window of the shared display took the keys.
    const QString panel = QStringLiteral("Export Design");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, panel).isEmpty(); }, 30000)) << "no export panel";
    for (int attempt = 0; attempt < 5 && ProcessIsRunning(pid); ++attempt) {
        const QStringList windows = ShownWindows(pid, panel);
        if (windows.isEmpty())
            break;
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.first()});
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
        Pump(300);
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                 QString::fromStdString(file.string())});
        Pump(200);
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        if (PumpUntil([&] { return !ProcessIsRunning(pid); }, 5000))
            break;
    }
    ASSERT_TRUE(waitUntilEnded(pid)) << "Exdraft kept running";
    Pump(500);

    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kExdraftAuxletID, session(), 5150));
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(CountLayerObjects(model->itsCurLayer), objects);
    EXPECT_FALSE(design->isDocumentEdited());

    ASSERT_TRUE(std::filesystem::exists(file));
    if (!cadkit_test::HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed";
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
    writeExchange(kExdraftBundleIdentifier, kExdraftAuxletID, 5151, 12000, SmallHouse);
    QProcess* tool = startTool(EXDRAFT_PROGRAM);
    ASSERT_TRUE(tool->waitForStarted(10000));
    const qint64 pid = toolPid = tool->processId();
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Export Design")).isEmpty(); }, 30000));

    // A request for another tool leaves the panel up.
    ASSERT_TRUE(send(host, AuxletUserInfo(kExdraftAuxletID + 1, session(), 5151)));
    Pump(1000);
    EXPECT_TRUE(ProcessIsRunning(pid));
    EXPECT_TRUE(noClosing());

    ASSERT_TRUE(send(host, AuxletUserInfo(kExdraftAuxletID, session(), 5151)));
    ASSERT_TRUE(waitUntilEnded(pid)) << "Exdraft kept running with its panel";
    Pump(300);
    const auto plain = closings(kAuxletClosingNoUpdate);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].userInfo, AuxletUserInfo(kExdraftAuxletID, session(), 5151));
    EXPECT_EQ(tool->exitCode(), 0);
}

}  // namespace
