// The room tool run as a real process: started from the host's launcher on
// a design with walls on three floors it shows its empty plan, and the host's
// close request ends it with no update; a file it cannot read ends it after
// its alert.

#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/chambrino/replacements.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

OptionalPath BuildsToolsFolder() { return std::string(DOMISTO_HOST_PLUGINS_DIR); }

// A four-point wall on the layer.
void AddWall(Layer* layer, float x)
{
    Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, layer, nullptr);
    for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {200.f, 0.f}, {200.f, 200.f}, {0.f, 200.f}})
        AppendPointToObject(CreatePointAt(x + dx, 0, dz, wall), wall);
    wall->param1 = 96.0f;
    AppendObjectToLayer(wall, layer);
}

int CountObjects(const DocumentModel* model)
{
    int count = 0;
    for (const Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (const Objex* o = layer->firstObject; o; o = o->next)
            ++count;
    }
    return count;
}

class ChambrinoProgramCheck : public AuxletProgramTest {
protected:
    std::filesystem::path exchange() const
    {
        return PlugInExchangeFilePath(kChambrinoBundleIdentifier).value_or(std::filesystem::path());
    }
};

TEST_F(ChambrinoProgramCheck, AFileItCannotReadEndsItAfterItsAlert)
{
    expectUnreadableFileEndsToolAfterAlert(CHAMBRINO_PROGRAM, kChambrinoBundleIdentifier, kChambrinoAuxletID, "Chambrino", 6000);
}

TEST_F(ChambrinoProgramCheck, FromTheHostsLauncherItShowsAnEmptyPlanAndEndsOnTheHostsRequest)
{
    ScopedReplacement<OptionalPath()> folder(LocalDomainAuxletPath, &BuildsToolsFolder);
    InstallAuxletDispatcher();
    AuxletDispatcher::resetSharedAuxletDispatcher();
    AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
    dispatcher->buildPluginList();
    ASSERT_TRUE(dispatcher->registerAllServerObservers());
    ASSERT_NE(dispatcher->auxletEntryForID(kChambrinoAuxletID), nullptr) << "no Chambrino.QEG in the tools folder";

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    gCurDocument = model;
    for (const char* name : {"First Floor", "Second Floor", "Third Floor"})
        AddWall(GetLayerFromName(name), 0);
    const int objects = CountObjects(model);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kChambrinoAuxletID));
    EXPECT_TRUE(std::filesystem::exists(exchange()));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kChambrinoAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Untitled")).isEmpty(); }, 10000));
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());
    Pump(1000);
    const QStringList windows = ShownWindows(pid, QStringLiteral("Untitled"));
    ASSERT_FALSE(windows.isEmpty());
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(windows.first().toULongLong());
    QDir().mkpath(QStringLiteral(CHAMBRINO_PICTURES_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(CHAMBRINO_PICTURES_DIR "/startup.png")));
    // Nothing of the design is drawn: the tool keeps the floors empty, so
    // the plan's middle, where the walls stood, shows only the grid.
    const QImage image = shot.toImage();
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_EQ(dark, 0) << "something of the host's design is drawn";

    dispatcher->forceQuitAuxletOwnedByDocument(model);
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    EXPECT_EQ(CountObjects(model), objects);
    AuxletDispatcher::resetSharedAuxletDispatcher();
}

}  // namespace
