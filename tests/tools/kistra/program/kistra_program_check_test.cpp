// The cabinet tool run as a real process: started from the host's launcher
// on a design whose selected kind-4000 cabinet stands away from the origin,
// it shows the cabinet in its 3D view; the user steps the length up and
// updates, and the host's cabinet group holds the new length in place of
// the old one. A file it cannot read ends it after its alert.

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/type_data.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/kistra/cabinet_defaults.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_start_up.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QProcess>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A slab of the host's cabinet, its corners in plan units.
Objex* AddSlab(Layer* layer, float x1, float z1, float x2, float z2)
{
    Objex* slab = CreateObject(kFloorObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, layer, nullptr);
    for (const auto& [x, z] : {std::pair{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}})
        AppendPointToObject(CreatePointAt(x, 0, z, slab), slab);
    slab->param3 = 36.0f;
    AppendObjectToLayer(slab, layer);
    UpdateObjectBounds(slab);
    return slab;
}

// The host's selected cabinet: a base unit of the wizard's defaults as one
// cabinet group of two slabs centred on (300, 200), and a loose wall slab
// that the tool drops.
struct HostCabinet {
    uint32_t id = 0;
    CabinetState settings{};
};

HostCabinet AddSelectedBaseUnit(DocumentModel* model)
{
    HostCabinet made;
    CabinetState wizard{};
    WizardCabinet = &wizard;
    SetCabinetDefaults(kBaseUnit, 0);
    WizardCabinet = nullptr;
    made.settings = wizard;
    made.settings.kind = kBaseUnit;
    made.settings.toeKickDepth = made.settings.toeKickHeight / 2;
    Layer* first = GetLayerFromName("First Floor");
    model->itsCurLayer = first;
    AddSlab(first, -600, -600, -500, -500);
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    // The host's door piece carries a plain red: the tool's doors take it.
    Objex* door = AddSlab(first, 260, 180, 340, 220);
    door->subtype = kBaseDoorPart;
    door->textureID2 = 0;
    door->color2 = RGBColor{0xFFFF, 0, 0};
    SelectObj(door, kSelect, 0);
    SelectObj(AddSlab(first, 260, 170, 340, 230), kSelect, 0);
    if (!GroupSelectedObjects() || !gGroupLeader)
        return made;
    Objex* group = gGroupLeader;
    group->subtype = kCabinetGroup;
    group->typeData = new CabinetState(made.settings);
    group->planBits = 1;
    SelectObj(group, kSelect, 0);
    made.id = group->objectID;
    return made;
}

std::vector<Objex*> CabinetGroups(DocumentModel* model)
{
    std::vector<Objex*> found;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            if (o->type == kGroupObj && o->subtype == kCabinetGroup)
                found.push_back(o);
        }
    }
    return found;
}

class KistraProgramCheck : public AuxletProgramTest {
protected:
    // The host's launcher starts the tool on a new design that `fill` makes;
    // the tool's process ID once it runs, else 0.
    qint64 launchOn(const std::function<void(DocumentModel*)>& fill)
    {
        dispatcher = startHostDispatcher(kKistraAuxletID);
        QDVDocument* made = dispatcher ? documents->newDocument() : nullptr;
        if (!made)
            return 0;
        design = made;
        model = gCurDocument = design->documentModel();
        fill(model);
        if (!dispatcher->launchAuxletWithID(kKistraAuxletID))
            return 0;
        toolPid = dispatcher->auxletEntryForID(kKistraAuxletID)->plugInProcessID();
        return waitUntilRunning(toolPid) ? toolPid : 0;
    }
    // Quit, then Update; true once the host has the result back.
    bool quitAndUpdate(qint64 pid)
    {
        const QString question = QStringLiteral("Update your design before closing?");
        if (!PressKeysOn(pid, QStringLiteral("Kistra"), {QStringLiteral("ctrl+q")},
                         [&] { return !ShownWindows(pid, question).isEmpty(); })) {
            ADD_FAILURE() << "Quit asked nothing although there is a cabinet";
            return false;
        }
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }) &&
               PumpUntil([&] { return dispatcher->auxletEntryForID(kKistraAuxletID)->plugInAvailable(); }, 10000);
    }

    AuxletDispatcher* dispatcher = nullptr;
    QDVDocument* design = nullptr;
    DocumentModel* model = nullptr;
};

TEST_F(KistraProgramCheck, AFileItCannotReadEndsItAfterItsAlert)
{
    expectUnreadableFileEndsToolAfterAlert(KISTRA_PROGRAM, kKistraBundleIdentifier, kKistraAuxletID, "Kistra", 6000);
}

TEST_F(KistraProgramCheck, FromTheHostsLauncherAStepOfTheLengthAndUpdateGiveTheHostTheLongerCabinet)
{
    HostCabinet host;
    const qint64 pid = launchOn([&](DocumentModel* m) { host = AddSelectedBaseUnit(m); });
    ASSERT_NE(pid, 0) << "not started from the host's launcher (no Kistra.QEG in the tools folder?)";
    ASSERT_NE(host.id, 0u);
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Kistra")).isEmpty(); }, 10000));
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());

    // The 3D view shows the cabinet's doors in the host's door material.
    QDir().mkpath(QStringLiteral(KISTRA_PICTURES_DIR));
    const QString shot = QStringLiteral(KISTRA_PICTURES_DIR "/cabinet_3d.png");
    const auto cabinetShown = [&] {
        const QStringList windows = ShownWindows(pid, QStringLiteral("Kistra"));
        if (windows.isEmpty() || QProcess::execute(QStringLiteral(SCREEN_GRAB), {shot, windows.first()}) != 0)
            return false;
        const QImage window(shot);
        int red = 0;
        for (int y = window.height() / 4; y < window.height() * 3 / 4; y += 2) {
            for (int x = window.width() / 8; x < window.width() * 5 / 8; x += 2) {
                const QColor c = window.pixelColor(x, y);
                red += c.red() > 120 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        }
        return red > 200;
    };
    EXPECT_TRUE(PumpUntil(cabinetShown, 10000)) << "no cabinet in the 3D view";

    // From the 3D view, Tab reaches the length field, then its stepper; Up steps it.
    const QStringList windows = ShownWindows(pid, QStringLiteral("Kistra"));
    ASSERT_FALSE(windows.isEmpty());
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
    Pump(300);
    for (const char* key : {"Tab", "Tab", "Up"}) {
        Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        Pump(200);
    }
    ASSERT_TRUE(quitAndUpdate(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());
    EXPECT_EQ(closings(kAuxletClosingUpdate)[0].userInfo,
              AuxletUserInfo(kKistraAuxletID, session(), model->itsDocID));

    // One cabinet group, the returned one in the old one's place, one step longer.
    gCurDocument = model;
    const std::vector<Objex*> cabinets = CabinetGroups(model);
    ASSERT_EQ(cabinets.size(), 1u);
    Objex* cabinet = cabinets.front();
    EXPECT_NE(cabinet->objectID, host.id);
    ASSERT_NE(cabinet->typeData, nullptr);
    const auto* settings = static_cast<const CabinetState*>(cabinet->typeData);
    const float step = QLocale().measurementSystem() == QLocale::MetricSystem ? 1.1811024f : 1.0f;
    EXPECT_NEAR(settings->length, host.settings.length + step, 1e-4);
    EXPECT_EQ(settings->kind, kBaseUnit);
    EXPECT_EQ(cabinet->planBits, 1);
    int doors = 0;
    for (const Objex* piece = cabinet->firstChild; piece; piece = piece->next) {
        EXPECT_EQ(piece->type, kCabinetPieceObj);
        if (piece->subtype == kBaseDoorPart) {
            ++doors;
            EXPECT_EQ(piece->color2.red, 0xFFFF);
            EXPECT_EQ(piece->color2.green, 0) << "the door material comes back";
        }
    }
    EXPECT_GT(doors, 0);
    UpdateObjectBounds(cabinet);
    const Float3DRect& b = cabinet->bounds3D;
    EXPECT_NEAR((b.floatLeft + b.floatRight) / 2, 300.0f, 1.0f);
    // The unit is centred on its box; the counter's overhang reaches out in front (+z).
    const float zCentre = (b.floatBack + b.floatFront) / 2;
    EXPECT_GE(zCentre, 200.0f);
    EXPECT_LE(zCentre, 203.0f);
    SaveHostPlan(design, QStringLiteral(KISTRA_PICTURES_DIR "/host_after_update.png"));
}

TEST_F(KistraProgramCheck, WithoutASelectedCabinetTheWizardMakesANewOneThatTheHostAdds)
{
    HostCabinet kept;
    const qint64 pid = launchOn([&](DocumentModel* m) {
        kept = AddSelectedBaseUnit(m);
        SelectAllLayers(m->itsLayers, kDeselect, 0);  // nothing selected: a new cabinet
        m->itsDocState->workingElevation = 20.0f;
    });
    ASSERT_NE(pid, 0);
    const QString wizard = QStringLiteral("Cabinet Assistant");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, wizard).isEmpty(); }, 10000)) << "no wizard";
    // Continue through the four pages on the first style (a base unit with a wall unit), then Finish.
    ASSERT_TRUE(PressKeysOn(pid, wizard,
                            {QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return"),
                             QStringLiteral("Return"), QStringLiteral("Return")},
                            [&] { return ShownWindows(pid, wizard).isEmpty(); }));
    ASSERT_TRUE(quitAndUpdate(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);

    gCurDocument = model;
    const std::vector<Objex*> cabinets = CabinetGroups(model);
    ASSERT_EQ(cabinets.size(), 2u) << "the host's cabinet stays; the new one is added";
    EXPECT_EQ(cabinets.front()->objectID, kept.id);
    Objex* added = cabinets.back();
    ASSERT_NE(added->typeData, nullptr);
    EXPECT_EQ(static_cast<const CabinetState*>(added->typeData)->kind, kBaseAndWallUnit);
    EXPECT_EQ(added->baseElevation, 20.0f) << "at the working elevation";
}

TEST_F(KistraProgramCheck, AWizardCancelledLeavesNoCabinetAndQuitAsksNothing)
{
    const qint64 pid = launchOn([](DocumentModel*) {});
    ASSERT_NE(pid, 0);
    const QString wizard = QStringLiteral("Cabinet Assistant");
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, wizard).isEmpty(); }, 10000)) << "no wizard";
    ASSERT_TRUE(PressKeysOn(pid, wizard, {QStringLiteral("Escape")}, [&] { return ShownWindows(pid, wizard).isEmpty(); }));
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Kistra"), {QStringLiteral("ctrl+q")},
                            [&] { return !ProcessIsRunning(pid); }))
        << "Quit did not end the tool (a question came?)";
    Pump(300);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

TEST_F(KistraProgramCheck, TheHostsCloseRequestEndsItWithoutAQuestion)
{
    const qint64 pid = launchOn([](DocumentModel* m) { AddSelectedBaseUnit(m); });
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Kistra")).isEmpty(); }, 10000));
    dispatcher->forceQuitAuxletOwnedByDocument(model);
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    gCurDocument = model;
    EXPECT_EQ(CabinetGroups(model).size(), 1u);
}

}  // namespace
