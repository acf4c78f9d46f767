// The fireplace tool run as a real process on a design the host's writer
// handed it, with this process watching the bus: a file it cannot read ends
// it after its alert; an edit, Quit and Update give the host a result file
// that is complete before the update notification.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/document_lists.h"
#include "engine/model/support_folders.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_file.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/replacements.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <optional>

namespace {

// A fireplace group of two squares on the layer, its first square selected
// when asked.
void AddFireplace(Layer* layer, uint32_t id, float x, bool selected)
{
    Objex* group = CreateObject(kGroupObj, 0, 0, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, layer, nullptr);
    group->subtype = kFireplaceGroupSubtype;
    group->objectID = id;
    Objex* previous = nullptr;
    for (int i = 0; i < 2; ++i) {
        Objex* square = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                                     nullptr, group, layer, nullptr);
        for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {20.f, 0.f}, {20.f, 20.f}, {0.f, 20.f}})
            AppendPointToObject(CreatePointAt(x + dx + 30.0f * i, 0, dz, square), square);
        UpdateObjectBounds(square);
        (previous ? previous->next : group->firstChild) = square;
        square->prev = previous;
        previous = square;
        for (Poinz* p = square->firstPoint; p && selected && i == 0; p = p->next)
            p->selected = 1;
    }
    AppendObjectToLayer(group, layer);
    UpdateObjectBounds(group);
}

// The records the tool left with the design last time.
void StoreRecords(const std::vector<uint32_t>& ids)
{
    BeginStreamWrite();
    WriteStdLong(static_cast<int32_t>(ids.size()));
    for (uint32_t id : ids) {
        FireplaceState state{};
        SetSingleFireplaceDefaults(&state);
        state.style = 1;
        state.fireplaceID = id;
        WriteFireplaceState(&state);
    }
    const std::size_t length = gOutDataBuffer.size();
    auto bytes = std::make_unique<uint8_t[]>(length);
    std::memcpy(bytes.get(), gOutDataBuffer.data(), length);
    gOutDataBuffer.clear();
    HostStorePlugInData(std::move(bytes), static_cast<int32_t>(length), kFlarionAuxletID);
}

// The host's design for the tool: fireplaces 12 on the first floor and 57,
// selected, on the second, which is the one active floor; the records the
// tool left last time name 12, 57 and 33 (gone from the design).
void FireplaceDesign(DocumentModel*)
{
    Layer* first = GetLayerFromName("First Floor");
    Layer* second = GetLayerFromName("Second Floor");
    first->active = 0;
    second->active = 1;
    AddFireplace(first, 12, -200, false);
    AddFireplace(second, 57, 0, true);
    StoreRecords({12, 57, 33});
}

class FlarionProgramCheck : public AuxletProgramTest {
protected:
    std::filesystem::path exchange() const
    {
        return PlugInExchangeFilePath(kFlarionBundleIdentifier).value_or(std::filesystem::path());
    }

    // A design without a fireplace opens the assistant; five Continues (the
    // default button, from the keyboard) design the single style's
    // fireplace, and Quit then asks to update the host's design: Update.
    static bool finishAssistantQuitAndUpdate(qint64 pid)
    {
        const QString assistant = QStringLiteral("Fireplace Assistant");
        if (!PumpUntil([&] { return !ShownWindows(pid, assistant).isEmpty(); }, 15000)) {
            ADD_FAILURE() << "no assistant came up";
            return false;
        }
        const auto closed = [&] { return ShownWindows(pid, assistant).isEmpty(); };
        if (!PressKeysOn(pid, assistant, QStringList(5, QStringLiteral("Return")), closed)) {
            ADD_FAILURE() << "the assistant did not finish";
            return false;
        }
        const QString question = QStringLiteral("Update your design before closing?");
        const auto asked = [&] { return !ShownWindows(pid, question).isEmpty(); };
        if (!PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+q")}, asked)) {
            ADD_FAILURE() << "Quit asked nothing: the new design is not marked changed";
            return false;
        }
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); });
    }

    // The edit of a person at the main window: Tab from the 3D view into the
    // face width, a new width and Return; Quit then asks to update the
    // host's design: Update.
    static bool editFaceWidthQuitAndUpdate(qint64 pid)
    {
        const QString question = QStringLiteral("Update your design before closing?");
        const auto asked = [&] { return !ShownWindows(pid, question).isEmpty(); };
        if (!PressKeysOn(pid, QStringLiteral("Untitled"),
                         {QStringLiteral("Tab"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("Return"),
                          QStringLiteral("ctrl+q")},
                         asked)) {
            ADD_FAILURE() << "Quit asked nothing: the new face width did not change the design";
            return false;
        }
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); });
    }

    // The fireplace file that openFileEditQuitAndUpdate opens.
    static inline QString sFireplaceFile;

    // The assistant cancelled, File > Open (Ctrl+O) and the file's path typed
    // into the open panel; the opened design is clean, so a face width is
    // typed before Quit, which then asks: Update.
    static bool openFileEditQuitAndUpdate(qint64 pid)
    {
        const QString assistant = QStringLiteral("Fireplace Assistant");
        if (!PumpUntil([&] { return !ShownWindows(pid, assistant).isEmpty(); }, 15000) ||
            !PressKeysOn(pid, assistant, {QStringLiteral("Escape")},
                         [&] { return ShownWindows(pid, assistant).isEmpty(); })) {
            ADD_FAILURE() << "the assistant did not come up and go";
            return false;
        }
        const QString panel = QStringLiteral("Open");
        const auto panelShown = [&] { return !ShownWindows(pid, panel).isEmpty(); };
        if (!PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+o")}, panelShown)) {
            ADD_FAILURE() << "Ctrl+O showed no open panel";
            return false;
        }
        const QString name = QFileInfo(sFireplaceFile).completeBaseName();
        const auto opened = [&] { return !ShownWindows(pid, name).isEmpty() && !panelShown(); };
        for (int attempt = 0; attempt < 5 && !opened(); ++attempt) {
            const QStringList windows = ShownWindows(pid, panel);
            if (windows.isEmpty())
                break;
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first()});
            Pump(300);
            Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), sFireplaceFile});
            Pump(200);
            Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            PumpUntil(opened, 3000);
        }
        if (!opened()) {
            ADD_FAILURE() << "the file did not open: no window named " << name.toStdString();
            return false;
        }
        const QString question = QStringLiteral("Update your design before closing?");
        const auto asked = [&] { return !ShownWindows(pid, question).isEmpty(); };
        if (!PressKeysOn(pid, name,
                         {QStringLiteral("Tab"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("Return"),
                          QStringLiteral("ctrl+q")},
                         asked)) {
            ADD_FAILURE() << "Quit asked nothing after the edit of the opened design";
            return false;
        }
        return PressKeysOn(pid, question, {QStringLiteral("Return")}, [&] { return !ProcessIsRunning(pid); });
    }

    // The host's launcher starts the built tool on a design that `fill`
    // made; `drive` works the tool until it quits. The host's design, once
    // the host is done with the tool's result; null after a failure.
    DocumentModel* launchFromTheHost(const std::function<void(DocumentModel*)>& fill, bool (*drive)(qint64))
    {
        AuxletDispatcher* dispatcher = startHostDispatcher(kFlarionAuxletID);
        if (!dispatcher)
            return nullptr;
        design = documents->newDocument();
        if (!design)
            return nullptr;
        DocumentModel* model = design->documentModel();
        gCurDocument = model;
        if (fill)
            fill(model);
        if (!dispatcher->launchAuxletWithID(kFlarionAuxletID))
            return nullptr;
        const qint64 pid = toolPid = dispatcher->auxletEntryForID(kFlarionAuxletID)->plugInProcessID();
        if (!waitUntilRunning(pid) || !drive(pid) || !waitUntilEnded(pid))
            return nullptr;
        if (!PumpUntil([&] { return dispatcher->auxletEntryForID(kFlarionAuxletID)->plugInAvailable(); }, 10000))
            return nullptr;
        Pump(300);
        return model;
    }

    // The host's design the last launch worked on.
    QDVDocument* design = nullptr;
};

TEST_F(FlarionProgramCheck, AFileItCannotReadEndsItAfterItsAlert)
{
    expectUnreadableFileEndsToolAfterAlert(FLARION_PROGRAM, kFlarionBundleIdentifier, kFlarionAuxletID, "Flarion", 9500);
}

TEST_F(FlarionProgramCheck, ALaunchWithoutAStoredFireplaceOpensTheAssistant)
{
    writeExchange(kFlarionBundleIdentifier, kFlarionAuxletID, 4244, 12000);
    const qint64 pid = startRunningTool(FLARION_PROGRAM);
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(finishAssistantQuitAndUpdate(pid));
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingUpdate)[0].userInfo, AuxletUserInfo(kFlarionAuxletID, session(), 4244));
}

TEST_F(FlarionProgramCheck, WithTheAssistantSwitchedOffANewDesignStartsEmpty)
{
    // The tool's own preferences file, in this test's configuration folder.
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Velmor Works");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile preferences(folder + QStringLiteral("/Flarion.conf"));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write("[General]\nShowAssistantKey=false\n");
    preferences.close();

    writeExchange(kFlarionBundleIdentifier, kFlarionAuxletID, 4245, 12000);
    const qint64 pid = startRunningTool(FLARION_PROGRAM);
    ASSERT_NE(pid, 0);
    Pump(1000);
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Fireplace Assistant")).isEmpty());
    ASSERT_FALSE(ShownWindows(pid, QStringLiteral("Untitled")).isEmpty());
    // Nothing changed: Quit asks nothing and posts no update.
    ASSERT_TRUE(PressKeysOn(pid, QStringLiteral("Untitled"), {QStringLiteral("ctrl+q")},
                            [&] { return !ProcessIsRunning(pid); }));
    Pump(300);
    EXPECT_EQ(closings(kAuxletClosingNoUpdate).size(), 1u);
    EXPECT_TRUE(closings(kAuxletClosingUpdate).empty());
}

TEST_F(FlarionProgramCheck, AnEditThenUpdateHandsTheHostAResult)
{
    writeExchange(kFlarionBundleIdentifier, kFlarionAuxletID, 4243, 9000, &FireplaceDesign);
    const qint64 pid = startRunningTool(FLARION_PROGRAM);
    ASSERT_NE(pid, 0);
    EXPECT_TRUE(ShownWindows(pid, QStringLiteral("Unable to launch")).isEmpty());

    ASSERT_TRUE(editFaceWidthQuitAndUpdate(pid));
    ASSERT_TRUE(waitUntilEnded(pid));
    Pump(300);
    ASSERT_EQ(closings(kAuxletClosingUpdate).size(), 1u);
    EXPECT_EQ(closings(kAuxletClosingUpdate)[0].userInfo, AuxletUserInfo(kFlarionAuxletID, session(), 4243));
    EXPECT_TRUE(closings(kAuxletClosingNoUpdate).empty());

    // The result: header 111, 9000 and the platform as read; the edited
    // fireplace replaced on the second floor; the block keeps 12 and the
    // current record, not 33 whose fireplace the host no longer has.
    QFile file(QString::fromStdString(exchange().string()));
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
    ASSERT_GT(bytes.size(), 10 + 6 + 12 + 2 + 10 + 2 * 444 + 2);
    EXPECT_EQ(u32(0), 111u);
    EXPECT_EQ(u32(4), 9000u);
    EXPECT_EQ(i16(8), 2);
    EXPECT_EQ(i16(10), 310);
    EXPECT_EQ(u32(12), 57u);
    EXPECT_EQ(i16(16), 308);
    EXPECT_EQ(u32(18), 12u);
    EXPECT_EQ(bytes.mid(22, 12), QByteArray("Second Floor"));
    EXPECT_EQ(i16(34), 300);
    const qsizetype block = bytes.size() - (2 + 4 + 4 + 2 * 444 + 2);
    EXPECT_EQ(i16(block - 2), 500);
    EXPECT_EQ(i16(block), 600);
    EXPECT_EQ(u32(block + 2), 892u);
    EXPECT_EQ(u32(block + 6), 2u);
    EXPECT_EQ(u32(block + 10), 12u);
    EXPECT_NE(u32(block + 10 + 444), 57u);  // the current record names the new group
    EXPECT_EQ(i16(bytes.size() - 2), 601);
}

TEST_F(FlarionProgramCheck, FromTheHostsLauncherTheEditedFireplaceReplacesItsGroup)
{
    DocumentModel* model = launchFromTheHost(&FireplaceDesign, &editFaceWidthQuitAndUpdate);
    ASSERT_NE(model, nullptr);

    // The new group on the second floor in place of 57; 12 stays.
    Layer* second = nullptr;
    Objex* returned = nullptr;
    bool has57 = false, has12 = false;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            has57 = has57 || o->objectID == 57;
            has12 = has12 || o->objectID == 12;
            if (o->type == kGroupObj && o->subtype == kFireplaceGroupSubtype && o->objectID != 12) {
                returned = o;
                second = layer;
            }
        }
    }
    ASSERT_NE(returned, nullptr);
    EXPECT_STREQ(second->name, "Second Floor");
    EXPECT_FALSE(has57);
    EXPECT_TRUE(has12);
    // The block kept with the design: 12's record, then the new group's.
    const PlugInData* block = nullptr;
    for (const PlugInData* d = model->itsPlugIns; d; d = d->next) {
        if (d->toolID == kFlarionAuxletID)
            block = d;
    }
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->length, 892);
    const auto u32 = [&](int at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(block->data[at + i]) << (8 * i);
        return v;
    };
    EXPECT_EQ(u32(0), 2u);
    EXPECT_EQ(u32(4), 12u);
    EXPECT_EQ(u32(4 + 444), returned->objectID);
    EXPECT_TRUE(SaveHostPlan(design, QStringLiteral(FLARION_PICTURES_DIR "/host_after_update.png")));
}

TEST_F(FlarionProgramCheck, FromTheHostsLauncherTheAssistantsFireplaceJoinsTheDesign)
{
    DocumentModel* model = launchFromTheHost({}, &finishAssistantQuitAndUpdate);
    ASSERT_NE(model, nullptr);

    Objex* returned = nullptr;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            if (o->type == kGroupObj && o->subtype == kFireplaceGroupSubtype)
                returned = o;
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->capDirection, kSingleFireplace);  // the group's variant: the style
    int pieces = 0;
    for (Objex* child = returned->firstChild; child; child = child->next)
        ++pieces;
    EXPECT_EQ(pieces, 21);
    // The block kept with the design holds the new fireplace's record.
    const PlugInData* block = nullptr;
    for (const PlugInData* d = model->itsPlugIns; d; d = d->next)
        if (d->toolID == kFlarionAuxletID)
            block = d;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->length, 4 + 444);
}

TEST_F(FlarionProgramCheck, FromTheHostsLauncherAnOpenedFireplaceFileJoinsTheDesign)
{
    // A split fireplace kept in a fireplace file.
    FireplaceState split{};
    InitializeFireplace(&split);
    SetSplitFireplaceDefaults(&split);
    split.style = kSplitFireplace;
    FireplaceState* const kept = gCurFireplace;
    gCurFireplace = &split;
    const QString folder = QDir::tempPath() + QStringLiteral("/flarion_open_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    sFireplaceFile = folder + QStringLiteral("/hearthroom.krz");
    ASSERT_TRUE(WriteKRZFile(sFireplaceFile.toLocal8Bit().constData()));
    gCurFireplace = kept;

    DocumentModel* model = launchFromTheHost({}, &openFileEditQuitAndUpdate);
    QDir(folder).removeRecursively();
    ASSERT_NE(model, nullptr);
    Objex* returned = nullptr;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next)
        for (Objex* o = layer->firstObject; o; o = o->next)
            if (o->type == kGroupObj && o->subtype == kFireplaceGroupSubtype)
                returned = o;
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->capDirection, kSplitFireplace);
    const PlugInData* block = nullptr;
    for (const PlugInData* d = model->itsPlugIns; d; d = d->next)
        if (d->toolID == kFlarionAuxletID)
            block = d;
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->length, 4 + 444);
    EXPECT_EQ(block->data[4 + 4] | (block->data[4 + 5] << 8), kSplitFireplace);  // the record's style
}

}  // namespace
