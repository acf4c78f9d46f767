// Drops on the door/window workspace, given to the tool's drop handler as
// the window's drop hands them on: library designs read, centred, scaled or
// the workspace grown; image files as the trace image.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/ini_files.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "shell/core/plan_drops.h"
#include "shell/core/window_controller.h"
#include "shell/library/sym_entry.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_drops.h"
#include "tools/portano/component_window.h"
#include "tools/portano/save_object.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/workspace_settings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <unistd.h>

namespace {

// Counts the kDetailShapeObj objects in the current layer only, walking its linked list. An empty
// layer gives 0.
int CountOutlines()
{
    int n = 0;
    for (const Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        n += o->type == kDetailShapeObj ? 1 : 0;
    return n;
}

// Formats a length with the engine's own converter, so the checks on the window's size fields
// don't depend on how lengths are written out.
std::string Length(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return text;
}

// Starts each test with a design saved as a pair of files, Oak Door.qtg for the data and Oak
// Door.qti for its description, and with both import switches at known values.
class ComponentDropsTest : public ComponentWindowTest {
protected:
    void SetUp() override
    {
        ComponentWindowTest::SetUp();
        sWriteVersion = 11200;
        SaveObjectController* save = openWindow(QStringLiteral("Oak Door"));
        // The design goes through the tool's own save panel, so the drops read files the tool
        // wrote. A result other than 1 stops the set-up, as there would be nothing to drop.
        save->saveButtonChanged();
        ASSERT_EQ(save->result(), 1);
        delete SaveObjectController::existingSaveObjectController();
        data = QDir(leaf).filePath(QStringLiteral("Oak Door.qtg"));
        info = QDir(leaf).filePath(QStringLiteral("Oak Door.qti"));
        ASSERT_TRUE(QFile::exists(data));
        gScaleOnImport = 0;
        gReplaceOnImport = 1;
    }

    void TearDown() override
    {
        // Both switches are globals that outlive the test, so they go back to the values SetUp
        // gave them.
        gScaleOnImport = 0;
        gReplaceOnImport = 1;
        ComponentWindowTest::TearDown();
    }

    // Rewrites only the sizes in the info file. The geometry in the data file stays as saved, so a
    // test can state any size without drawing a new design.
    void setInfoSize(const char* width, const char* height)
    {
        const QByteArray path = QFile::encodeName(info);
        WritePrivateProfileString("Description", "AttachmentWidth", width, path.constData());
        WritePrivateProfileString("Description", "AttachmentHeight", height, path.constData());
    }

    // Drops the saved design as an entry of the given type and returns whether the drop was taken,
    // which isn't the same as whether anything was loaded. Without data, the entry carries a null
    // data path.
    bool drop(int16_t type, bool withData = true)
    {
        const SymEntryInfo entry(nullptr, QFile::encodeName(info).constData(),
                                 withData ? QFile::encodeName(data).constData() : nullptr, "Oak Door", 1, type);
        QMimeData mime;
        mime.setData(kContent2DDragType, QByteArray());
        mime.setData(kContent3DDragType, entry.encodeSymEntry());
        return PerformPlanDrop(*document->windowController()->docView(), &mime, POINT{10, 10});
    }

    // Null if the document's window is not a component window, so callers check it first.
    ComponentWindowController* window() const
    {
        return dynamic_cast<ComponentWindowController*>(document->windowController());
    }

    QString data;
    QString info;
};

TEST_F(ComponentDropsTest, ALargerDoorGrowsTheWorkspaceAndASmallerOneKeepsIt)
{
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kWidth, 30));
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kHeight, 80));
    setInfoSize("36.0000", "84.0000");
    ASSERT_TRUE(drop(kCustomDoorEntry));
    // The 30 by 80 workspace is smaller than the door both ways, so both sides grow. Width runs to
    // either side of zero: 36 gives a right edge of 36 and a left edge of -36.
    EXPECT_EQ(gCasingSize.floatRight, 36.0f);
    EXPECT_EQ(gCasingSize.floatLeft, -36.0f);
    EXPECT_EQ(gCasingSize.floatBottom, 84.0f);
    EXPECT_EQ(CurrentDocState()->lotBounds.floatRight, 36.0f);
    EXPECT_EQ(UndoActionName(), "Load Door");
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->workspaceWidthText()->text().toStdString(), Length(36.0f));
    EXPECT_EQ(window()->workspaceHeightText()->text().toStdString(), Length(84.0f));

    setInfoSize("20.0000", "40.0000");
    // 20 by 40 is less than the 36 by 84 left by the first drop, so neither side changes.
    ASSERT_TRUE(drop(kCustomDoorEntry));
    EXPECT_EQ(gCasingSize.floatRight, 36.0f);
    EXPECT_EQ(gCasingSize.floatBottom, 84.0f);
}

// Checks the size reader by itself first, then what a drop does with a size it could not read.
TEST_F(ComponentDropsTest, InfoSizesThatAreNoPositiveNumberCountAsMissing)
{
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kWidth, 30));
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kHeight, 80));
    const QByteArray path = QFile::encodeName(info);
    struct {
        // "nan" and "inf" are texts that the C library's number parsing accepts, so a size has to
        // be checked for being finite and above zero, not just for being parsed.
        const char* text;
        std::optional<float> read;
    } cases[] = {{"36.5000", 36.5f}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"-3", std::nullopt},
                 {"0", std::nullopt}, {"wide", std::nullopt}, {"Done", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WritePrivateProfileString("Description", "AttachmentWidth", c.text, path.constData());
        EXPECT_EQ(AttachmentSizeOf(path.constData(), "AttachmentWidth"), c.read);
    }
    // A missing size is taken as 120.
    setInfoSize("nan", "50");
    // Each side is judged alone. The unreadable width becomes 120, which is over 30 and grows the
    // workspace; the height of 50 is under 80, so 80 stays.
    ASSERT_TRUE(drop(kCustomDoorEntry));
    EXPECT_EQ(gCasingSize.floatRight, 120.0f);
    EXPECT_EQ(gCasingSize.floatBottom, 80.0f);
}

TEST_F(ComponentDropsTest, ScaleOnImportFillsTheWorkspaceWhichKeepsItsSize)
{
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kWidth, 50));
    ASSERT_TRUE(SetWorkspaceSize(WorkspaceSide::kHeight, 100));
    setInfoSize("300.0000", "300.0000");
    // With the switch off, a 300 by 300 design would grow this 50 by 100 workspace. With it on,
    // the design is scaled and the workspace stays.
    gScaleOnImport = 1;
    ASSERT_TRUE(drop(kCustomDoorEntry));
    EXPECT_EQ(gCasingSize.floatRight, 50.0f);
    EXPECT_EQ(gCasingSize.floatBottom, 100.0f);
    // The box starts inside out, with its low edges above its high ones, so that the first real
    // bounds replace them.
    Float3DRect box{32000.0f, 32000.0f, 32000.0f, -32000.0f, -32000.0f, -32000.0f};
    GetAllLayers3DBounds(gCurDocument->itsLayers, true, &box, false);
    // The design must reach all four edges, not merely fit inside them. Front and back carry the
    // height here, and the small tolerance allows for rounding in the scaling.
    EXPECT_NEAR(box.floatRight, 50.0f, 0.05f);
    EXPECT_NEAR(box.floatLeft, -50.0f, 0.05f);
    EXPECT_NEAR(box.floatFront, 100.0f, 0.05f);
    EXPECT_NEAR(box.floatBack, -100.0f, 0.05f);
}

TEST_F(ComponentDropsTest, ReplaceOnImportRemovesTheOldDesignAndOffAddsToIt)
{
    setInfoSize("20.0000", "70.0000");
    const int saved = CountOutlines();
    // With no outlines at all, the counts below would be 0 in both modes and prove nothing.
    ASSERT_GE(saved, 1);
    ASSERT_TRUE(drop(kCustomDoorEntry));
    EXPECT_EQ(CountOutlines(), saved);
    gReplaceOnImport = 0;
    // The same design now lands beside the one already there, so the count doubles.
    ASSERT_TRUE(drop(kCustomDoorEntry));
    EXPECT_EQ(CountOutlines(), 2 * saved);
}

TEST_F(ComponentDropsTest, UndoNamesByEntryTypeAndRefusedPayloads)
{
    setInfoSize("20.0000", "70.0000");
    // "Before" is a marker: a drop that loads a design puts its own undo name over it, so finding
    // the marker afterwards shows that nothing was stored.
    StoreUndo("Before");
    ASSERT_TRUE(drop(kCustomWindowEntry));
    EXPECT_EQ(UndoActionName(), "Load Window");
    StoreUndo("Before");
    // An entry type the tool does not load is still reported as taken, but leaves the design and
    // its undo step alone.
    ASSERT_TRUE(drop(kBuiltInPlantEntry, false));
    EXPECT_EQ(UndoActionName(), "Before");
    ASSERT_TRUE(drop(kCustomDoorEntry, false));  // no data file: nothing happens
    EXPECT_EQ(UndoActionName(), "Before");

    QMimeData noPayload;
    noPayload.setData(kContent2DDragType, QByteArray());
    // The 2D type alone is not enough: without the 3D type's payload there is no entry to read,
    // and the drop is refused.
    EXPECT_FALSE(PerformPlanDrop(*document->windowController()->docView(), &noPayload, POINT{0, 0}));
    QMimeData cut;
    cut.setData(kContent2DDragType, QByteArray());
    const QByteArray whole = SymEntryInfo(nullptr, "a.qti", "a.qtg", "A", 1, kCustomDoorEntry).encodeSymEntry();
    // Three bytes short, the encoded entry can't be read whole, and the drop must be refused, not
    // loaded from the part that arrived.
    cut.setData(kContent3DDragType, whole.left(whole.size() - 3));
    EXPECT_FALSE(PerformPlanDrop(*document->windowController()->docView(), &cut, POINT{0, 0}));
    EXPECT_EQ(UndoActionName(), "Before");
}

TEST_F(ComponentDropsTest, TwoImagesLoadTheFirstAsTheTraceImage)
{
    // The process id in the names keeps test processes that run at the same time from writing the
    // same file.
    const QString first = root_.filePath(QStringLiteral("first-%1.png").arg(::getpid()));
    const QString second = root_.filePath(QStringLiteral("second-%1.png").arg(::getpid()));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(first));
    ASSERT_TRUE(image.save(second));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    ASSERT_TRUE(PerformPlanDrop(*document->windowController()->docView(), &files, POINT{0, 0}));
    // The path is kept in the local 8-bit encoding, so it is converted back before it is compared.
    EXPECT_EQ(QString::fromLocal8Bit(CurrentDocState()->traceImagePath), first);
    EXPECT_EQ(CurrentDocState()->traceImageVisible, 1);
    EXPECT_EQ(UndoActionName(), "Load Floor Plan Trace Image");
    SetComponentToolBuild(kFenstraBuild);
    // The two builds word this undo name differently, "Floor Plan" in one and "Floorplan" in the
    // other, so the exact text is checked for both.
    EXPECT_STREQ(ComponentToolTraceImageUndoName(), "Load Floorplan Trace Image");
    SetComponentToolBuild(kPortanoBuild);

    // A path longer than the settings keep is refused whole.
    const QString longName = root_.filePath(QString(520, QLatin1Char('a')) + QStringLiteral(".png"));
    QMimeData tooLong;
    tooLong.setUrls({QUrl::fromLocalFile(longName)});
    EXPECT_FALSE(PerformPlanDrop(*document->windowController()->docView(), &tooLong, POINT{0, 0}));
}

}  // namespace
