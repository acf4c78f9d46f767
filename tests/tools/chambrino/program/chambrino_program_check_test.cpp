// The room tool run as a real process: started from the host's launcher on
// a design with walls on three floors it shows its empty plan, and the host's
// close request ends it with no update; a file it cannot read ends it after
// its alert. On a design that carries the rooms a Kitchen and a Den left,
// an edit and Update give the host their walls and labels and keep the
// rooms with the design for the next run. A user who picks Kitchen, drags a
// room out with the mouse, drags its side, undoes, redoes and updates gives
// the host the walls of the room as it was after the drag.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "shell/core/window_controller.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/chambrino/replacements.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_write_back.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QMainWindow>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <optional>
#include <fstream>
#include <vector>

namespace {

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

// The data block a run that drew a Kitchen and a Den sharing an edge left
// with the design, made by the tool's own writer; the host keeps the bytes
// after the length field.
void StoreKitchenAndDenBlock()
{
    gFirstOriginalLayer = CreateLayer("First Original", 0, 0, nullptr);
    const RGBColor fill{65535, 52428, 39321};
    for (const auto& [name, x] : {std::pair{"Kitchen", 0.0f}, std::pair{"Den", 288.0f}}) {
        Objex* room = CreateObject(kDetailShapeObj, 1, 1, fill, RGBColor{}, 8.0f, 6, 3, FloatRect{}, nullptr, nullptr,
                                   nullptr, gFirstOriginalLayer, nullptr);
        room->subtype = 1;
        room->planBits = 1;
        for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {288.f, 0.f}, {288.f, 288.f}, {0.f, 288.f}})
            AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x + dx, 0, dz, 0, 0, 0, 0, 0, 0, room), room);
        SetObjectName(room, name);
        AppendObjectToLayer(room, gFirstOriginalLayer);
        RecomputeObjectBounds(room);
    }
    BeginStreamWrite();
    ChambrinoWriteBlackBoxToHub();
    DisposeLayer(gFirstOriginalLayer);
    gFirstOriginalLayer = nullptr;
    const std::size_t length = gOutDataBuffer.size() - 8;
    auto bytes = std::make_unique<uint8_t[]>(length);
    std::memcpy(bytes.get(), gOutDataBuffer.data() + 6, length);
    gOutDataBuffer.clear();
    HostStorePlugInData(std::move(bytes), static_cast<int32_t>(length), kChambrinoAuxletID);
}

using Bytes = std::vector<uint8_t>;

struct FloorCounts {
    int exterior = 0;
    int interior = 0;
    int labels = 0;
    int other = 0;
};

FloorCounts CountFirstFloor(DocumentModel* model)
{
    FloorCounts counts;
    gCurDocument = model;
    for (const Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next) {
        if (o->type == kWallObj && o->subtype == 0)
            ++counts.interior;
        else if (o->type == kWallObj && o->closed)
            ++counts.exterior;
        else if (o->type == kDynamicTextObj)
            ++counts.labels;
        else
            ++counts.other;
    }
    return counts;
}

const PlugInData* RoomBlock(const DocumentModel* model)
{
    for (const PlugInData* d = model->itsPlugIns; d; d = d->next) {
        if (d->toolID == kChambrinoAuxletID)
            return d;
    }
    return nullptr;
}

// The host's launcher over the tools of this build, listening to them; null
// when it cannot listen.
AuxletDispatcher* LauncherWithTheBuildsTools()
{
    InstallAuxletDispatcher();
    AuxletDispatcher::resetSharedAuxletDispatcher();
    AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
    dispatcher->buildPluginList();
    return dispatcher->registerAllServerObservers() ? dispatcher : nullptr;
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
    AuxletDispatcher* dispatcher = LauncherWithTheBuildsTools();
    ASSERT_NE(dispatcher, nullptr);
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

TEST_F(ChambrinoProgramCheck, FromTheHostsLauncherAnUpdateGivesTheHostTheRoomsWallsAndLabels)
{
    ScopedReplacement<OptionalPath()> folder(LocalDomainAuxletPath, &BuildsToolsFolder);
    AuxletDispatcher* dispatcher = LauncherWithTheBuildsTools();
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_NE(dispatcher->auxletEntryForID(kChambrinoAuxletID), nullptr);

    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    gCurDocument = model;
    StoreKitchenAndDenBlock();
    const int32_t restoredLength = RoomBlock(model)->length;

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        gCurDocument = model;
        ASSERT_TRUE(dispatcher->launchAuxletWithID(kChambrinoAuxletID));
        const qint64 pid = toolPid = dispatcher->auxletEntryForID(kChambrinoAuxletID)->plugInProcessID();
        ASSERT_TRUE(waitUntilRunning(pid));
        ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Untitled")).isEmpty(); }, 10000));
        // The user selects the restored rooms, nudges them, quits and updates.
        ASSERT_TRUE(editQuitAndUpdate(pid));
        ASSERT_TRUE(waitUntilEnded(pid));
        ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kChambrinoAuxletID)->plugInAvailable(); },
                              10000));
        Pump(300);
        ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
        EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());

        // The host's first floor: the outline, the shared wall, two labels;
        // the second run's result replaces the first's.
        const FloorCounts counts = CountFirstFloor(model);
        EXPECT_EQ(counts.exterior, 1);
        EXPECT_EQ(counts.interior, 1);
        EXPECT_EQ(counts.labels, 2);
        EXPECT_EQ(counts.other, 0);
        const PlugInData* block = RoomBlock(model);
        ASSERT_NE(block, nullptr) << "the host keeps the room block";
        EXPECT_EQ(block->length, restoredLength + 6 * 4) << "both rooms and the four returned objects";
        if (run == 1) {
            QWidget* window = design->windowController() ? design->windowController()->window() : nullptr;
            ASSERT_NE(window, nullptr);
            window->resize(1000, 700);
            design->windowController()->refreshDocumentVisibleView();
            Pump(300);
            QDir().mkpath(QStringLiteral(CHAMBRINO_PICTURES_DIR));
            EXPECT_TRUE(window->grab().save(QStringLiteral(CHAMBRINO_PICTURES_DIR "/host_after_update.png")));
        }
    }
    AuxletDispatcher::resetSharedAuxletDispatcher();
}

TEST_F(ChambrinoProgramCheck, AnUpdateWhoseFileCannotBeMadeLeavesTheHostsDesignAsItWas)
{
    ScopedReplacement<OptionalPath()> folder(LocalDomainAuxletPath, &BuildsToolsFolder);
    AuxletDispatcher* dispatcher = LauncherWithTheBuildsTools();
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    gCurDocument = model;
    StoreKitchenAndDenBlock();
    const Bytes block(RoomBlock(model)->data, RoomBlock(model)->data + RoomBlock(model)->length);
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kChambrinoAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kChambrinoAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Untitled")).isEmpty(); }, 10000));

    // Once the tool has read its file, a folder that is not empty takes the
    // file's place: the result cannot be renamed over it.
    Pump(1500);
    ASSERT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());
    const std::filesystem::path inTheWay = exchange();
    std::filesystem::remove(inTheWay);
    std::filesystem::create_directory(inTheWay);
    std::ofstream(inTheWay / "keep") << "in the way";
    const QString question = QStringLiteral("Update your design before closing?");
    const QString failed = QStringLiteral("Unable to update your design.");
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Untitled"),
                            {QStringLiteral("ctrl+a"), QStringLiteral("Right"), QStringLiteral("ctrl+q")},
                            [&] { return !ShownWindows(pid, question).isEmpty(); }, true));
    ASSERT_TRUE(PressKeysOn(pid, question, {QStringLiteral("Return")},
                            [&] { return !ShownWindows(pid, failed).isEmpty(); }));
    // Its first answer, "Quit Without Updating".
    ASSERT_TRUE(PressKeysOn(pid, failed, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }));
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
    gCurDocument = model;
    EXPECT_EQ(GetLayerFromName("First Floor")->firstObject, nullptr);
    ASSERT_NE(RoomBlock(model), nullptr);
    EXPECT_EQ(Bytes(RoomBlock(model)->data, RoomBlock(model)->data + RoomBlock(model)->length), block);
    std::filesystem::remove_all(inTheWay);
    AuxletDispatcher::resetSharedAuxletDispatcher();
}


// The window's point (its own coordinates) of the first pixel in the left
// column that shows the colour of the middle of the template's picture.
std::optional<QPoint> FindTemplateRow(const QImage& window, const char* picture)
{
    const QImage icon(QStringLiteral(CHAMBRINO_RESOURCES_DIR "/") + QLatin1String(picture));
    if (icon.isNull() || window.isNull())
        return std::nullopt;
    const QRgb colour = icon.pixel(icon.width() / 2, icon.height() / 2);
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < std::min(80, window.width()); ++x) {
            if (window.pixel(x, y) == colour)
                return QPoint(x + 4, y + 4);
        }
    }
    return std::nullopt;
}

void MouseTo(const QString& window, QPoint at)
{
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
             QString::number(at.y())});
    Pump(60);
}

void MouseButton(const char* action)
{
    Xdotool({QString::fromLatin1(action), QStringLiteral("1")});
    Pump(150);
}

// A press, moves in steps and a release through the window system.
void DragOnWindow(const QString& window, QPoint from, QPoint to)
{
    MouseTo(window, from);
    MouseButton("mousedown");
    for (int step = 1; step <= 6; ++step)
        MouseTo(window, from + (to - from) * step / 6);
    MouseButton("mouseup");
}

void KeyOnWindow(const QString& window, const char* key)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
    Pump(400);
}

TEST_F(ChambrinoProgramCheck, AUserDrawsAKitchenDragsItsSideUndoesRedoesAndTheHostGetsItsWalls)
{
    AuxletDispatcher* dispatcher = startHostDispatcher(kChambrinoAuxletID);
    ASSERT_NE(dispatcher, nullptr);
    QDVDocument* design = documents->newDocument();
    ASSERT_NE(design, nullptr);
    DocumentModel* model = design->documentModel();
    gCurDocument = model;
    ASSERT_TRUE(dispatcher->launchAuxletWithID(kChambrinoAuxletID));
    const qint64 pid = toolPid = dispatcher->auxletEntryForID(kChambrinoAuxletID)->plugInProcessID();
    ASSERT_TRUE(waitUntilRunning(pid));
    ASSERT_TRUE(PumpUntil([&] { return !ShownWindows(pid, QStringLiteral("Untitled")).isEmpty(); }, 10000));
    Pump(800);
    const QString window = ShownWindows(pid, QStringLiteral("Untitled")).first();
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    Pump(300);

    // Kitchen, found by its picture in the template table.
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
    const std::optional<QPoint> kitchen = FindTemplateRow(shown, "RTKitchen.png");
    ASSERT_TRUE(kitchen) << "no Kitchen row in the window";
    MouseTo(window, *kitchen);
    MouseButton("click");

    // A drag in the plan stamps the kitchen where the mouse goes up; its
    // right side (168 inches right of its middle, at the plan's zoom of 0.6)
    // is then dragged 40 further right.
    const QPoint drop(620, 480);
    DragOnWindow(window, drop - QPoint(30, 20), drop);
    const int side = drop.x() + static_cast<int>(std::lround(168 * 0.6));
    DragOnWindow(window, QPoint(side, drop.y() + 40), QPoint(side + 40, drop.y() + 40));
    QDir().mkpath(QStringLiteral(CHAMBRINO_PICTURES_DIR));
    QGuiApplication::primaryScreen()->grabWindow(window.toULongLong())
        .save(QStringLiteral(CHAMBRINO_PICTURES_DIR "/user_kitchen.png"));
    KeyOnWindow(window, "ctrl+z");
    KeyOnWindow(window, "ctrl+shift+z");

    const QString question = QStringLiteral("Update your design before closing?");
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+q")},
                            [&] { return !ShownWindows(pid, question).isEmpty(); }))
        << "Quit asked nothing: the kitchen did not change the design";
    ASSERT_TRUE(PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); }));
    ASSERT_TRUE(waitUntilEnded(pid));
    ASSERT_TRUE(PumpUntil([&] { return dispatcher->auxletEntryForID(kChambrinoAuxletID)->plugInAvailable(); },
                          10000));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);

    // The host's first floor: the kitchen's outline and its label; the
    // outline is wider than the template by the dragged side.
    const FloorCounts counts = CountFirstFloor(model);
    EXPECT_EQ(counts.exterior, 1);
    EXPECT_EQ(counts.interior, 0);
    EXPECT_EQ(counts.labels, 1);
    gCurDocument = model;
    for (Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next) {
        if (o->type != kWallObj)
            continue;
        RecomputeObjectBounds(o);
        const float width = o->bounds3D.floatRight - o->bounds3D.floatLeft;
        EXPECT_GT(width, 2 * 168 + 40) << "the side drag is not in the host's walls";
        EXPECT_LT(width, 2 * 168 + 120);
    }
    EXPECT_TRUE(SaveHostPlan(design, QStringLiteral(CHAMBRINO_PICTURES_DIR "/host_user_kitchen.png")));
}

}  // namespace
