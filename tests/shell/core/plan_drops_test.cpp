// Library drops and auto-click insertion on the plan view, the drag payload's
// decoder, and the auto-click marker.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/replaceable.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"
#include "engine/tracking/install_hooks.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_drops.h"
#include "tests/shell/core/plan_drag_picture_fixture.h"
#include "tests/support/engine_fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives library drops, image file drops and auto-click runs against a real plan view, and checks
// the objects, selection, trace image and undo names they leave. The fixture swaps StoreUndo for a
// recorder and points the shell's entry and trace hooks at the statics below, so a test sets the
// library's selected entry by assigning a static and reads the results back from sUndo and
// sLoaded. These statics outlive a test, so SetUp clears them before it makes the document and
// view. Two further tests need no view: they check the payload decoder and the marker's shape
// directly.
std::vector<std::string> sUndo;
int RecordUndo(const char* name)
{
    sUndo.emplace_back(name);
    return 1;
}

std::optional<int32_t> sEntryType;
std::optional<std::string> sEntryData;
QImage sTrace;
QDVDocumentView* sView = nullptr;
std::vector<std::string> sLoaded;

// Logs the path before trying it, so failed loads are counted in sLoaded too. A null or empty path
// gives a null image, which clears the view's trace and returns false, as an unreadable file does.
bool LoadTrace(const char* path)
{
    sLoaded.emplace_back(path ? path : "");
    sTrace = path && *path ? QImage(QString::fromUtf8(path)) : QImage();
    // The view gets the address of the static image, which stays valid after this call returns.
    // sView is null outside a test's SetUp and TearDown, and then the view is left out.
    if (sView)
        sView->setTraceImage(sTrace.isNull() ? nullptr : &sTrace);
    return !sTrace.isNull();
}

class PlanDropsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InstallTrackingHooks();
        InstallConstruct3DHooks();
        // The hooks read the statics when they are called, so a test can change the selected entry
        // in the middle of an auto-click run.
        gShellServices.SelectedSymEntryType = [] { return sEntryType; };
        gShellServices.SelectedSymEntryObjectData = [] { return sEntryData; };
        gShellServices.LoadTraceImage = &LoadTrace;
        sEntryType.reset();
        sEntryData.reset();
        sUndo.clear();
        sLoaded.clear();
        sTrace = QImage();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        settings = doc->itsDocState;
        UsePlainTopPlan(settings);
        view = std::make_unique<QDVDocumentView>();
        sView = view.get();
        view->setDocumentModel(doc);
        view->setFrameSize(QSizeF(400, 300));
        // At zoom 1 this puts the plan's (0, 0) at widget pixel (50, 50), which is why the trace
        // image test drops and samples there.
        view->setBoundsOrigin(QPointF(-50, -50));
        view->show();
        view->becomeCurrentPlanView();
        QApplication::processEvents();
        // An auto-click run starts under the arrow tool and not, for example, under the oval tool,
        // so the tool is set here whatever an earlier test left.
        gCurTool = kArrowTool;
    }
    void TearDown() override
    {
        // Cleared before the view is destroyed, so that a trace load during teardown cannot reach
        // a deleted widget.
        sView = nullptr;
        view.reset();
        EngineTest::TearDown();
    }

    // A file drop of the images, as another program's drag gives it.
    static std::unique_ptr<QMimeData> Files(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.push_back(QUrl::fromLocalFile(p));
        data->setUrls(urls);
        return data;
    }

    // The encoded entry travels under the 3D type, while the 2D type is an empty announcement that
    // the plan view looks for. Without the announcement the data has the form of a 3D library
    // drag.
    static std::unique_ptr<QMimeData> Entry(const SymEntryInfo& entry, bool announce2D = true)
    {
        auto data = std::make_unique<QMimeData>();
        if (announce2D)
            data->setData(kContent2DDragType, QByteArray());
        data->setData(kContent3DDragType, entry.encodeSymEntry());
        return data;
    }

    int SelectedCount() const
    {
        int n = 0;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            n += IsObjectSelected(o) ? 1 : 0;
        return n;
    }
    int ObjectCount() const
    {
        int n = 0;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            ++n;
        return n;
    }

    DocumentModel* doc = nullptr;
    DocState* settings = nullptr;
    std::unique_ptr<QDVDocumentView> view;
    // As a member it is built before SetUp runs, so the recorder is already in place when the
    // document is made.
    ScopedReplacement<int(const char*)> undo{StoreUndo, &RecordUndo};
};

TEST(DroppedEntryDecoding, RoundTripsAndRefusesDamagedPayloads)
{
    SymEntryInfo entry;
    entry.type = kTemplateEntry;
    // A negative ID shows that the sign survives the encoding. The colour parts below differ in
    // both their high and low bytes, so swapped channels or swapped bytes would fail the
    // comparison.
    entry.textureID = -7;
    entry.objectData = "/lib/Kitchen.qtt";
    entry.objectDescription = "Kitchen";
    entry.objectInfo = "/lib/Kitchen.qti";
    entry.textureColor = {0xFF00, 0x8000, 0x0080};
    const QByteArray payload = entry.encodeSymEntry();
    const std::optional<SymEntryInfo> back = DecodeWholeSymEntry(payload);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, entry.type);
    EXPECT_EQ(back->textureID, entry.textureID);
    EXPECT_EQ(back->objectData, entry.objectData);
    EXPECT_EQ(back->objectDescription, entry.objectDescription);
    EXPECT_EQ(back->objectInfo, entry.objectInfo);
    EXPECT_EQ(back->textureColor, entry.textureColor);

    // Every cut, a length past the end, and bytes left over are refused.
    for (qsizetype size = 0; size < payload.size(); ++size)
        EXPECT_FALSE(DecodeWholeSymEntry(payload.left(size))) << size;
    // Just one byte is changed, so the payload keeps its full size and the refusal has to come
    // from checking the stated length against the bytes that are there.
    QByteArray huge = payload;
    huge[27] = '\x7f';  // the preview length's high byte
    EXPECT_FALSE(DecodeWholeSymEntry(huge));
    EXPECT_FALSE(DecodeWholeSymEntry(payload + "x"));
}

TEST(AutoClickMarker, IsAWhitePlusUnderABlackCrosshair)
{
    const QDVAutoClickElement element(QPoint(50, 40));
    // The plus spans x 42 to 59 and y 31 to 48, so its middle is (50.5, 39.5), half a pixel off
    // the clicked point (50, 40) both ways. The four points below sit half a pixel inside the ends
    // of its arms.
    EXPECT_EQ(element.highlightPath().boundingRect(), QRectF(42, 31, 17, 17));
    for (const QPointF inside : {QPointF(50.5, 31.5), QPointF(50.5, 47.5), QPointF(42.5, 39.5), QPointF(58.5, 39.5)})
        EXPECT_TRUE(element.highlightPath().contains(inside)) << inside.x() << "," << inside.y();
    // This point lies inside the bounding square but in the notch between two arms, which tells a
    // plus from a filled square.
    EXPECT_FALSE(element.highlightPath().contains(QPointF(44.5, 33.5)));
    const QPainterPath& cross = element.crosshairPath();
    // Two separate strokes make four elements: 0 and 1 are the vertical line, 2 and 3 the
    // horizontal one. Both reach 7 pixels from the clicked point.
    ASSERT_EQ(cross.elementCount(), 4);
    EXPECT_EQ(QPointF(cross.elementAt(0)), QPointF(50, 33));
    EXPECT_EQ(QPointF(cross.elementAt(1)), QPointF(50, 47));
    EXPECT_EQ(QPointF(cross.elementAt(2)), QPointF(43, 40));
    EXPECT_EQ(QPointF(cross.elementAt(3)), QPointF(57, 40));

    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    element.drawAutoClickElement(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::black));
    // The vertical stroke starts at y 33, so at y 31 just the white shows. The next sample, at x
    // 40, is left of the plus, which starts at 42, and keeps the background.
    EXPECT_EQ(image.pixelColor(50, 31), QColor(Qt::white));  // the plus reaches past the crosshair
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::gray));
}

TEST_F(PlanDropsTest, OnlyA2DAnnouncedEntryOrFilesAreAccepted)
{
    SymEntryInfo entry;
    entry.type = kObjectFileEntry;
    entry.objectData = "x";
    EXPECT_TRUE(PlanViewAcceptsDrag(Entry(entry).get()));
    EXPECT_FALSE(PlanViewAcceptsDrag(Entry(entry, false).get())) << "a 3D library drag";
    EXPECT_TRUE(PlanViewAcceptsDrag(Files({"/tmp/a.png"}).get()));
    EXPECT_FALSE(PlanViewAcceptsDrag(nullptr));

    // A damaged entry payload is refused and changes nothing.
    auto damaged = std::make_unique<QMimeData>();
    damaged->setData(kContent2DDragType, QByteArray());
    // The length is given because the first byte is zero: read as a C string, the array would be
    // empty.
    damaged->setData(kContent3DDragType, QByteArray("\x00\x03\x00", 3));
    EXPECT_FALSE(PerformPlanDrop(*view, damaged.get(), POINT{0, 0}));
    EXPECT_TRUE(sUndo.empty());
}

// Another program's drag has no source in this one: its payload could name
// any file to read, so the view refuses it though the payload is sound.
TEST_F(PlanDropsTest, ALibraryPayloadFromAnotherProgramIsRefused)
{
    SymEntryInfo entry;
    entry.type = kObjectFileEntry;
    entry.objectData = "/nowhere/Desk.QOB";
    const std::unique_ptr<QMimeData> data = Entry(entry);
    // An event built by hand has no running drag behind it, so source() is null, just as for a
    // drag from another program.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    ASSERT_EQ(drop.source(), nullptr);
    QCoreApplication::sendEvent(view.get(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(sUndo.empty());
    // The source check belongs to the widget's event handling. PerformPlanDrop does not ask where
    // the data came from, so its callers must.
    EXPECT_TRUE(PerformPlanDrop(*view, data.get(), POINT{0, 0})) << "the same payload from this program's own drag";
}

TEST_F(PlanDropsTest, TheFirstDroppedImageBecomesTheTraceImageShownAtTheOrigin)
{
    QTemporaryDir dir;
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(40, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString first = dir.filePath("red.png");
    const QString second = dir.filePath("blue.png");
    ASSERT_TRUE(red.save(first));
    ASSERT_TRUE(blue.save(second));
    // Scales other than 1 are set first, so the checks below prove that loading a new image resets
    // them.
    settings->traceImageScaleH = settings->traceImageScaleV = 3.0f;

    // A real drop event on the widget.
    auto data = Files({first, second});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Two files were dropped but one load was made: the first file is taken and the second is not
    // tried.
    ASSERT_EQ(sLoaded.size(), 1u);
    EXPECT_EQ(QString::fromStdString(sLoaded[0]), first);
    EXPECT_EQ(QString::fromUtf8(settings->traceImagePath), first);
    EXPECT_EQ(settings->traceImageVisible, 1);
    EXPECT_EQ(settings->traceImageScaleH, 1.0f);
    EXPECT_EQ(settings->traceImageScaleV, 1.0f);
    EXPECT_EQ(sUndo, std::vector<std::string>{"Load Floor Plan Trace Image"});

    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red)) << "the plan origin";

    // A file that is no image refuses the drop; a too long path is never cut.
    sUndo.clear();
    // This file was never saved, so the loader returns false and the drop fails without an undo
    // step. The next name is 604 characters long and is refused as well.
    EXPECT_FALSE(PerformPlanDrop(*view, Files({dir.filePath("none.png")}).get(), POINT{0, 0}));
    EXPECT_FALSE(PerformPlanDrop(*view, Files({QString(600, 'a') + ".png"}).get(), POINT{0, 0}));
    EXPECT_TRUE(sUndo.empty());
}

TEST_F(PlanDropsTest, ADroppedPlantLeavesNothingSelectedAndStoresItsUndo)
{
    SymEntryInfo plant;
    plant.type = kBuiltInPlantEntry;
    plant.textureID = 1;
    // The point is in plan coordinates, unlike the widget pixels of a drop event, so the plant's
    // bounds should be centred on (120, 80) whatever the view's origin.
    ASSERT_TRUE(PerformPlanDrop(*view, Entry(plant).get(), POINT{120, 80}));
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(sUndo, std::vector<std::string>{"Insert Plant"});
    const Objex* placed = doc->itsCurLayer->firstObject;
    EXPECT_NEAR((placed->bounds3D.floatLeft + placed->bounds3D.floatRight) / 2, 120.0f, 1.0f);
    EXPECT_NEAR((placed->bounds3D.floatBack + placed->bounds3D.floatFront) / 2, 80.0f, 1.0f);

    // An object entry without a data file inserts nothing.
    SymEntryInfo empty;
    empty.type = kObjectFileEntry;
    sUndo.clear();
    // The drop still returns true: the result says that the payload was taken, not that an object
    // was added.
    ASSERT_TRUE(PerformPlanDrop(*view, Entry(empty).get(), POINT{0, 0}));
    EXPECT_EQ(ObjectCount(), 1);
}

TEST_F(PlanDropsTest, ADroppedTemplateStaysSelectedAndResetsTheStandardTool)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Shed.qtt");
    BeginStreamWrite();
    {
        // The version global is held at the document version for the whole block, so that the
        // settings and the object are written in the format the leading number announces.
        ScopedGlobal<int32_t> version(sWriteVersion, kDocumentWriteVersion);
        WriteLong(kDocumentWriteVersion);
        WriteShort(2);
        DoWriteDocState();
        // The square is given no layer, so it never joins the document, and the count after the
        // drop covers the inserted copy alone.
        Objex* square = CreateObject(kClosedPolygonObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{},
                                     nullptr, nullptr, nullptr, nullptr, nullptr);
        square->closed = 1;
        for (const FloatPoint p : {FloatPoint{0, 0}, FloatPoint{40, 0}, FloatPoint{40, 40}, FloatPoint{0, 40}})
            AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV, square), square);
        WriteAnObject(square);
        DeleteObj(square);
    }
    ASSERT_TRUE(WriteStreamToFile(file.toStdString()));

    SymEntryInfo entry;
    entry.type = kTemplateEntry;
    entry.objectData = file.toStdString();
    // Forgets the shell calls made so far, so that the tool reset counted below can only come from
    // the drop.
    shell.Clear();
    ASSERT_TRUE(PerformPlanDrop(*view, Entry(entry).get(), POINT{100, 60}));
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(sUndo, std::vector<std::string>{"Insert Template"});
    EXPECT_EQ(shell.CountCalls("SelectStandardTool"), 1);
    const Objex* placed = doc->itsCurLayer->firstObject;
    // The stored square runs from 0 to 40 with its middle at (20, 20). Dropped at (100, 60), it
    // has to move by 80 and 40.
    EXPECT_NEAR((placed->bounds3D.floatLeft + placed->bounds3D.floatRight) / 2, 100.0f, 1.0f);
    EXPECT_NEAR((placed->bounds3D.floatBack + placed->bounds3D.floatFront) / 2, 60.0f, 1.0f);
}

TEST_F(PlanDropsTest, AnAutoClickRunStoresOneUndoNamedByTheEntrySelectedAtItsEnd)
{
    sEntryType = kBuiltInPlantEntry;
    view->flagsChanged(Qt::AltModifier);
    ASSERT_TRUE(view->autoClick2DActive());
    view->do2DSymTargetClick(POINT{10, 10});
    view->do2DSymTargetClick(POINT{200, 10});
    EXPECT_EQ(ObjectCount(), 2);
    EXPECT_EQ(view->autoClick2DEntryIDs().size(), 2u);
    EXPECT_TRUE(sUndo.empty()) << "no step per click";
    // The entry changes from a plant to a template before the key is released. The undo name
    // follows the entry selected at that moment, although two plants were inserted.
    sEntryType = kTemplateEntry;
    view->flagsChanged(Qt::NoModifier);
    EXPECT_FALSE(view->autoClick2DActive());
    EXPECT_EQ(sUndo, std::vector<std::string>{"Insert Templates"});
    EXPECT_TRUE(view->autoClick2DEntryIDs().empty());

    // A run that recorded nothing stores nothing; leaving the view ends a run.
    sUndo.clear();
    sEntryType = kObjectFileEntry;
    view->flagsChanged(Qt::AltModifier);
    view->do2DSymTargetClick(POINT{10, 10});  // no data file: nothing inserted
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(view->autoClick2DActive());
    EXPECT_TRUE(sUndo.empty());

    // Other tools, or an entry of another kind, start no run.
    gCurTool = kOvalTool;
    view->flagsChanged(Qt::AltModifier);
    EXPECT_FALSE(view->autoClick2DActive());
    // Back to the arrow tool, so that the next refusal is due to the entry's kind alone.
    gCurTool = kArrowTool;
    sEntryType = 12;
    view->flagsChanged(Qt::AltModifier);
    EXPECT_FALSE(view->autoClick2DActive());
}


TEST_F(PlanDropsTest, TheEndOfARunRebuildsEachRecordedObjectStillOnTheCurrentFloor)
{
    gShellServices.IsLiveViewVisible = [] { return true; };
    Layer* otherFloor = doc->itsLayers;
    // Finds the first floor in the list that is not the current one, whichever of them is current.
    while (otherFloor && otherFloor == doc->itsCurLayer)
        otherFloor = otherFloor->next;
    ASSERT_NE(otherFloor, nullptr);
    auto outline = [](Layer* layer) {
        Objex* o = CreateObject(kClosedPolygonObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, layer, nullptr);
        for (const FloatPoint p : {FloatPoint{0, 0}, FloatPoint{40, 0}, FloatPoint{40, 40}})
            AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV, o), o);
        AppendObjectToLayer(o, layer);
        // Marked as waiting for a rebuild: the end of the run clears this flag on the objects it
        // rebuilds, so a 1 left over means the object was passed by.
        o->needsRender = 1;
        return o;
    };
    Objex* first = outline(doc->itsCurLayer);
    Objex* unrecorded = outline(doc->itsCurLayer);
    Objex* second = outline(doc->itsCurLayer);
    Objex* elsewhere = outline(otherFloor);
    const uint32_t gone = second->objectID + 1000;

    // Repeated, deleted and other-floor IDs among the recorded ones.
    std::vector<uint32_t> ids{second->objectID, gone, elsewhere->objectID, first->objectID, second->objectID};
    // The ID list is taken by reference and emptied at the end, so the next run starts with none.
    // IDs that find no object on the current floor are passed over, and a repeated one does no
    // harm.
    EndAutoClickRun(ids, kSymbolEntry);
    EXPECT_EQ(first->needsRender, 0);
    EXPECT_EQ(second->needsRender, 0);
    EXPECT_EQ(unrecorded->needsRender, 1);
    EXPECT_EQ(elsewhere->needsRender, 1);
    EXPECT_EQ(sUndo, std::vector<std::string>{"Insert Symbols"});
    EXPECT_TRUE(ids.empty());
}

}  // namespace
