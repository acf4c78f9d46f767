// The shell's window exists in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/terravel/terrain_window.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/localized.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/document_view.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/tool_result.h"
#include "tools/terravel/lot_properties.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain_commands.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_context_menus.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <cstring>

// Both choices outlast the panel: displayImportTopographyGridPanel sets its check boxes from them,
// and importTopoFileOpenPanelDidEnd stores the boxes again, even when the panel was cancelled.
uint8_t gScaleTopoToLot = 0;
uint8_t gDeleteExistingTopo = 0;

namespace {

// Texts are looked up in the QDVWindowController context. The open and save questions further down
// name QDVDocumentController instead, so a text moved between them loses its translation.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

constexpr const char* kActiveFloorItem = "Document Toolbar Active Floor Item";
constexpr const char* kVisiblePlansItem = "Document Toolbar Visible Plans Item";
constexpr const char* kInspectorItem = "Document Toolbar Inspector Item";
constexpr const char* kLiveViewItem = "Document Toolbar LiveView Item";
constexpr const char* kAuxletsItem = "Document Toolbar Auxlets Item";
constexpr const char* kContentItem = "Document Toolbar Content Item";
constexpr const char* kFlexibleSpaceItem = "NSToolbarFlexibleSpaceItem";
constexpr const char* kSpaceItem = "NSToolbarSpaceItem";
constexpr const char* kSeparatorItem = "NSToolbarSeparatorItem";
constexpr int kLandscapeToolSet = 7;

// The picture of a toolbar item, from the program's resources when it has
// one, else drawn: the plot's frame or a hill.
QIcon ToolbarImage(const char* name, unsigned rgb, bool hill)
{
    const QIcon resource(QStringLiteral(":/") + QLatin1String(name));
    // An icon made from a missing resource has no sizes, and that is the sign to draw the picture
    // here.
    if (!resource.availableSizes().isEmpty())
        return resource;
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The colour is given without alpha; QColor ignores the alpha of a QRgb and makes it opaque.
    const QColor colour{QRgb(rgb)};
    if (hill) {
        QPolygon shape;
        shape << QPoint(2, 28) << QPoint(12, 8) << QPoint(18, 16) << QPoint(22, 12) << QPoint(30, 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(shape);
    } else {
        // The white square of 14 pixels inside the coloured one of 24 leaves a frame 5 pixels wide
        // on each side.
        painter.fillRect(QRect(4, 4, 24, 24), colour);
        painter.fillRect(QRect(9, 9, 14, 14), Qt::white);
    }
    return QIcon(picture);
}

// Searches by object name and returns null when the toolbar has no such item, which the callers
// have to test.
QAction* ToolbarAction(QToolBar* toolbar, const char* identifier)
{
    for (QAction* action : toolbar->actions())
        if (action->objectName() == QLatin1String(identifier))
            return action;
    return nullptr;
}

// The panel handlers ask this before they use itsDocState or itsLayers, which they then read
// without further tests.
bool HasDocumentWithLayers() { return gCurDocument && gCurDocument->itsDocState && gCurDocument->itsLayers; }

// Can be null, so the callers either stop or fall back to this window's own document.
QDVDocument* MainDocument()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowDocument() : nullptr;
}

void AlertUnableToSaveTopoFile(QWidget* parent)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(Tr("Unable to save the topography file."));
    box.setInformativeText(Tr("Please ensure that adequate disk space exists on your hard drive."));
    box.addButton(Tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void ExportWriteBackFailedDidEnd(int returnCode)
{
    // Any answer but quitting without the update leaves the tool running, so the user can try the
    // export again.
    if (returnCode != kCloseDontUpdate)
        return;
    if (QDVDocument* document = MainDocument())
        EndAuxletWithoutUpdate(document);
}

}  // namespace

// ---- the window ----

TerravelWindowController::TerravelWindowController(QDVDocument* document) : QDVWindowController(document, nullptr)
{
    // The plan fills the container: the terrain lives on one plan.
    docTabView()->hide();
    setupToolbar();

    topoProgressIndicator_ = new QProgressBar(window());
    topoProgressIndicator_->setObjectName(QStringLiteral("topoProgressIndicator"));
    topoProgressIndicator_->setTextVisible(false);
    topoProgressIndicator_->setMaximumWidth(200);
    // Its place is kept while hidden: showing it lays nothing out again.
    QSizePolicy policy = topoProgressIndicator_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    topoProgressIndicator_->setSizePolicy(policy);
    topoProgressIndicator_->hide();
    // The bar sits beside the status text. If that row has no layout, the bar remains a plain
    // child of the window.
    if (QWidget* row = statusText()->parentWidget(); row && row->layout())
        row->layout()->addWidget(topoProgressIndicator_);

    // Built once and owned by the window. The import panel borrows it while open and gives it back
    // on closing, so the two check boxes last as long as the window.
    topoOpenPanelAccessoryView_ = new QWidget(window());
    topoOpenPanelAccessoryView_->setObjectName(QStringLiteral("topoOpenPanelAccessoryView"));
    auto* accessory = new QVBoxLayout(topoOpenPanelAccessoryView_);
    scaleTopoButton_ = new QCheckBox(Tr("Scale topography to fit lot"), topoOpenPanelAccessoryView_);
    deleteExistingTopoButton_ = new QCheckBox(Tr("Delete existing topography"), topoOpenPanelAccessoryView_);
    accessory->addWidget(scaleTopoButton_);
    accessory->addWidget(deleteExistingTopoButton_);
    topoOpenPanelAccessoryView_->hide();

    // The slider's own menu: without floating above the terrain.
    elevationSlider()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(elevationSlider(), &QWidget::customContextMenuRequested, this, [this](const QPoint& where) {
        QMenu* menu = TerravelElevationSliderContextMenu(elevationSlider());
        if (!menu)
            return;
        // Built anew for each request and validated against the present state just before it is
        // shown. The menu belongs to this handler, which deletes it once exec returns.
        docView()->validateMenu(menu);
        menu->exec(elevationSlider()->mapToGlobal(where));
        delete menu;
    });

    // Choosing the tool set works on the current document, which need not be this one yet; the
    // former value comes back at the end of the constructor.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document->documentModel());
    selectToolSet(kLandscapeToolSet);
}

QStringList TerravelWindowController::toolbarDefaultItemIdentifiers()
{
    return {kActiveFloorItem,        kFlexibleSpaceItem, kVisiblePlansItem, kInspectorItem, kLotPropertiesItem,
            kGenerateTopographyItem, kFlexibleSpaceItem, kLiveViewItem};
}

QStringList TerravelWindowController::toolbarAllowedItemIdentifiers()
{
    // The auxlets and content items that setupToolbar removes are in neither list.
    return {kActiveFloorItem, kVisiblePlansItem,  kInspectorItem, kLotPropertiesItem, kGenerateTopographyItem,
            kLiveViewItem,    kFlexibleSpaceItem, kSpaceItem,     kSeparatorItem};
}

void TerravelWindowController::setupToolbar()
{
    QToolBar* toolbar = docToolbar();
    for (const char* gone : {kAuxletsItem, kContentItem}) {
        if (QAction* action = ToolbarAction(toolbar, gone)) {
            // Taking an action off a toolbar does not destroy it, so it is deleted as well.
            toolbar->removeAction(action);
            delete action;
        }
    }
    // After the inspector: the plot's sheet and the generation.
    QAction* after = nullptr;
    // Looks for the action that follows the inspector. The loop ends one short of the last action
    // so that i + 1 stays in range; if the inspector is last or missing, after stays null and the
    // new actions go to the end.
    const QList<QAction*> actions = toolbar->actions();
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (actions[i]->objectName() == QLatin1String(kInspectorItem))
            after = actions[i + 1];
    auto* lot = new QAction(ToolbarImage("DocTBLotProperties.png", kLotPropertiesImageRgb, false), Tr("Lot Properties"), toolbar);
    lot->setObjectName(QLatin1String(kLotPropertiesItem));
    lot->setToolTip(Tr("Set lot properties such as size and resolution"));
    lot->setProperty("paletteLabel", Tr("Lot Properties"));
    connect(lot, &QAction::triggered, this, [this] { displayLotProperties(); });
    auto* generate = new QAction(ToolbarImage("DocTBGenerateTopo.png", kGenerateTopographyImageRgb, true), Tr("Generate"), toolbar);
    generate->setObjectName(QLatin1String(kGenerateTopographyItem));
    generate->setToolTip(Tr("Generate topography from contours"));
    generate->setProperty("paletteLabel", Tr("Generate Topography"));
    connect(generate, &QAction::triggered, this, [this] { generateTopography(); });
    // Both are inserted before the same action, so the order of the calls is the order on screen:
    // inspector, lot properties, generate.
    toolbar->insertAction(after, lot);
    toolbar->insertAction(after, generate);
    // A floor item that already has a menu keeps it.
    if (QAction* floor = ToolbarAction(toolbar, kActiveFloorItem); floor && !floor->menu())
        floor->setMenu(ContextMenuFactory::toolbarFloorMenu(toolbar));
}

std::unique_ptr<QDVWindowController> TerravelMakeWindowController(QDVDocument* document)
{
    return std::make_unique<TerravelWindowController>(document);
}

TerravelWindowController* MainTerravelWindow()
{
    // Gives null when there is no main window or when it is of another class, so each caller tests
    // the result.
    return dynamic_cast<TerravelWindowController*>(SharedMainWindowController());
}

// ---- progress and status ----

void TerravelWindowController::initializeTopoProgressIndicator()
{
    topoProgressIndicator_->setRange(0, 100);
    topoProgressIndicator_->setValue(0);
    topoProgressIndicator_->show();
    // Drawn at once instead of through the event loop, which does not run while a computation
    // holds the thread.
    topoProgressIndicator_->repaint();
    requestedProgress_ = 0;
    // The interval between draws counts from this one, so a first value that arrives right away is
    // recorded but not drawn.
    lastProgressDraw_ = std::chrono::steady_clock::now();
    ++progressDraws_;
}

void TerravelWindowController::setTopoProgressIndicatorValue(int16_t value)
{
    // Compares with the last value asked for, not the last one drawn; a repeated value costs
    // nothing.
    if (value == requestedProgress_)
        return;
    if (value == 101) {
        // Indeterminate: Qt animates a bar without a range by itself.
        requestedProgress_ = value;
        topoProgressIndicator_->setRange(0, 0);
        topoProgressIndicator_->repaint();
        ++progressDraws_;
        return;
    }
    // A maximum of 0 means the bar is in its indeterminate state, where percentages are ignored
    // until it is initialized or reset. Values above 101 are ignored too.
    if (value > 100 || topoProgressIndicator_->maximum() == 0)
        return;
    // Recorded before the time test, even if it is not drawn. When 40 comes too soon and 41 comes
    // after the interval, the bar goes straight to 41.
    requestedProgress_ = value;
    // Each draw waits for the window system; a bar drawn a few times a
    // second keeps up with the eye and costs the computation nothing.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgressDraw_ < kProgressDrawInterval)
        return;
    lastProgressDraw_ = now;
    topoProgressIndicator_->setValue(value);
    topoProgressIndicator_->repaint();
    ++progressDraws_;
}

void TerravelWindowController::resetTopoProgressIndicator()
{
    // Setting the range again also ends the indeterminate state, so the next run can show
    // percentages.
    topoProgressIndicator_->setRange(0, 100);
    topoProgressIndicator_->setValue(0);
    topoProgressIndicator_->hide();
    topoProgressIndicator_->repaint();
    requestedProgress_ = 0;
}

void TerravelWindowController::setStatusBarTextAndDisplay(const char* text)
{
    // A null text clears the status bar. The repaint makes the text appear even while a
    // computation keeps the event loop waiting.
    statusText()->setText(text ? QString::fromUtf8(text) : QString());
    statusText()->repaint();
}

void SetStatusBarTextAndDisplay(const char* text)
{
    // Lets code without a window pointer report its status; with no terrain window the text is
    // dropped.
    if (TerravelWindowController* window = MainTerravelWindow())
        window->setStatusBarTextAndDisplay(text);
}

void AdjustAndCenterMainDocumentView()
{
    if (TerravelWindowController* window = MainTerravelWindow())
        window->adjustAndCenterDocumentView();
}

// ---- slider, commands, view ----

void TerravelWindowController::elevationSliderChanged(SliderPhase phase)
{
    DocumentModel* model = document()->documentModel();
    DocState* state = model ? model->itsDocState : nullptr;
    // A press changes nothing yet. Only the later phases carry a value to show or apply.
    if (!state || phase == SliderPhase::kPressed)
        return;
    const float value = std::round(elevationSlider()->elevation());
    {
        // Putting the rounded value back into the slider must not signal another change and enter
        // this method again.
        const QSignalBlocker block(elevationSlider());
        elevationSlider()->setElevation(value);
    }
    updateElevationIndicatorTextWithValue(static_cast<long>(value));
    // While dragging, only the slider and its text follow. The document changes on release, which
    // gives one regeneration at most and one undo step for the whole drag.
    if (phase != SliderPhase::kReleased)
        return;

    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    const bool imperial = state->unitSystem == 3;
    // With this state set, the value becomes the working elevation and no object is touched.
    // Otherwise the set elevation command goes to the objects.
    if (state->elevationSelectionState.ssStateFresh) {
        // The working elevation is kept in inches: 10 feet on the slider become 120.
        state->workingElevation = imperial ? value * 12.0f : ConvertMetersToInches(value);
    } else {
        // Differing elevations are not asked about: the value applies at once.
        gBaseElevation = imperial ? value : ConvertMetersToInches(value) / 12.0f;
        // The base elevation set above is in feet, so 3 metres arrive as about 9.84. The mark is
        // cleared before the command and tested after it, so the terrain is regenerated only when
        // the command reports a changed object.
        gObjectElevChanged = 0;
        if (model->itsLayers)
            TopLevelObjectAllLayers(model->itsLayers, kSetElevationCommand, 0);
        if (gObjectElevChanged)
            UpdateTopo();
    }
    // Runs after both branches, before the redraw and the undo step, so that all of them see the
    // new elevation.
    refreshSelectionState();
    gRefreshRender = 1;
    Refresh();
    StoreUndo(Localized("Elevation Slider").c_str());
}

void TerravelWindowController::displayLotProperties()
{
    // The document is current only while the sheet is being created; the former one is back when
    // this method returns.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document()->documentModel());
    LotPropertiesController::newLotPropertiesSheetForParent(window());
}

void TerravelWindowController::generateTopography()
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document()->documentModel());
    GenerateTopography();
}

void TerravelWindowController::adjustAndCenterDocumentView()
{
    resetDocumentViewFrame();
    QDVDocumentView* view = docView();
    // Read after the frame is reset, which can change the visible size. The rectangle is centred
    // on the view's origin: a visible area of 800 by 600 scrolls to one that starts at -400, -300.
    const QRectF visible = view->visibleRect();
    view->scrollRectToVisible(QRectF(-visible.width() / 2.0, -visible.height() / 2.0, visible.width(), visible.height()));
    view->redisplayVisibleRect();
}

// ---- trace image ----

void TerravelWindowController::floorplanTraceOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    if (returnCode != 1 || files.size() != 1 || !HasDocumentWithLayers())
        return;
    DocState* settings = gCurDocument->itsDocState;
    // The encoded path is measured in bytes, which can be more than its characters. The test below
    // is a strict less than, so at least one byte stays free for the closing zero.
    const QByteArray path = QFile::encodeName(files.front());
    // A longer path does not fit the settings whole: refused, never cut.
    const bool fits = path.size() < static_cast<qsizetype>(sizeof settings->traceImagePath);
    // The image is loaded before any setting changes, and a path that does not fit is not loaded
    // at all.
    if (fits && document()->loadTraceImage(files.front())) {
        // Clearing the whole field removes the tail of a longer former path and supplies the
        // closing zero.
        std::memset(settings->traceImagePath, 0, sizeof settings->traceImagePath);
        std::memcpy(settings->traceImagePath, path.constData(), static_cast<size_t>(path.size()));
        settings->traceImageVisible = 1;
        settings->traceImageScaleH = 1.0f;
        settings->traceImageScaleV = 1.0f;
        StoreUndo(Localized("Load Topography Trace Image").c_str());
    } else {
        document()->loadTraceImage(QString());
        // A failed load also takes away the image shown before: it is no longer visible and its
        // path is cleared. No undo step is stored for this.
        settings->traceImageVisible = 0;
        std::memset(settings->traceImagePath, 0, sizeof settings->traceImagePath);
        AlertRequest request;
        request.message = Tr("Unable to load the Topography Trace image.").toStdString();
        request.informative =
            Tr("Please ensure the image is valid and you have adequate permissions to access it.").toStdString();
        request.buttons = {Tr("OK").toStdString()};
        request.sheet = true;
        gShellServices.Alert(request);
    }
    docView()->redisplayVisibleRect();
}

// ---- saves ----

bool TerravelWindowController::writeTopoFileAt(int returnCode, const QString& path)
{
    // A cancelled panel gives false without a message, a failed write gives false after one.
    // Callers that must tell them apart test the return code themselves first.
    if (returnCode != 1 || path.isEmpty())
        return false;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document()->documentModel());
    const QByteArray file = QFile::encodeName(path);
    if (TopoFileWrite(file.constData(), false))
        return true;
    AlertUnableToSaveTopoFile(window());
    return false;
}

void TerravelWindowController::topoFileSavePanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode != 1 || path.isEmpty())
        return;
    if (!writeTopoFileAt(returnCode, path)) {
        // Tells the export that the save did not take place; topoGridAZFExportSavePanelDidEnd does
        // nothing while this is set.
        gAZFSaveCanceled = 1;
        return;
    }
    if (QDVDocument* main = MainDocument()) {
        // The document takes the new name and counts as unchanged only once the file has been
        // written.
        main->setDocumentEdited(false);
        main->setFileName(path);
    }
}

void TerravelWindowController::topoGridAZFExportSavePanelDidEnd(int returnCode, const QString& path)
{
    if (gAZFSaveCanceled || returnCode != 1 || path.isEmpty())
        return;
    // The terrain's own file comes first. If it cannot be written, the design's exchange file is
    // not touched and the tool stays open.
    if (!writeTopoFileAt(returnCode, path))
        return;
    QDVDocument* main = MainDocument();
    if (!main)
        main = document();
    main->setDocumentEdited(false);
    main->setFileName(path);
    const std::optional<std::filesystem::path> exchange = PlugInExchangeFilePath(kTerravelBundleIdentifier);
    const DocumentModel* model = main->documentModel();
    bool written = false;
    {
        const ScopedGlobal<DocumentModel*> current(gCurDocument, main->documentModel());
        // Without an exchange path nothing is written and the question below is asked, just as
        // after a failed write.
        written = exchange && FileWriteToHub(exchange->c_str(), static_cast<uint32_t>(kTerravelAuxletID));
    }
    if (!written) {
        // The terrain file is safe; the host's design would not follow.
        AskOnAuxletWindow(window(), Tr("Unable to update your design."), QString(),
                          {{Tr("Quit Without Updating"), kCloseDontUpdate}, {Tr("Cancel"), kCloseCancel}},
                          &ExportWriteBackFailedDidEnd);
        return;
    }
    // Reached only when both files are written: the host is told first, and the run ends last. The
    // flag and the cleared edited state are set before that so that closing has no update left to
    // ask about.
    SendCloseAuxletUpdateNotificationForDocument(model);
    gBypassUpdateSheet = true;
    main->setDocumentEdited(false);
    EndAuxletRun();
}

// The panel is the same for every save; the member passed in decides what follows. It receives 1
// and the path when the panel was accepted, otherwise 0.
void TerravelWindowController::beginSaveSheet(void (TerravelWindowController::*end)(int, const QString&))
{
    auto* panel = new QFileDialog(window());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::WindowModal);
    panel->setNameFilters({Tr("Topography files (*.qto)"), Tr("All files (*)")});
    // Added when the typed name has no suffix: hill is saved as hill.qto.
    panel->setDefaultSuffix(QStringLiteral("qto"));
    panel->selectFile(Tr("Untitled"));
    connect(panel, &QFileDialog::finished, this, [this, panel, end](int result) {
        const QStringList files = panel->selectedFiles();
        // The panel is destroyed only when control is back in the event loop, so it remains valid
        // during its own signal.
        panel->deleteLater();
        (this->*end)(result == QDialog::Accepted ? 1 : 0, files.isEmpty() ? QString() : files.front());
    });
    // Returns at once. The answer arrives through finished, so nothing may be placed after this
    // call that relies on the file.
    panel->open();
}

void TerravelWindowController::beginExportSavePanel() { beginSaveSheet(&TerravelWindowController::topoGridAZFExportSavePanelDidEnd); }

void TerravelWindowController::beginTopoFileSavePanel() { beginSaveSheet(&TerravelWindowController::topoFileSavePanelDidEnd); }

void TerravelWindowController::beginTopoOpenSheet()
{
    auto* panel = new QFileDialog(window());
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::WindowModal);
    panel->setNameFilter(Tr("Topography files (*.qto *.QTO)"));
    // This window is the context of the connection, so the handler is dropped if the window goes
    // before the panel answers.
    connect(panel, &QFileDialog::finished, this, [panel](int result) {
        const QStringList files = panel->selectedFiles();
        panel->deleteLater();
        TopoFileOpenPanelDidEnd(result == QDialog::Accepted ? 1 : 0, files);
    });
    panel->open();
}

void TerravelWindowController::saveBeforeOpenSheetDidEnd(int returnCode)
{
    QDVDocument* main = MainDocument();
    if (!main)
        main = document();
    // 1 saves first, 0 opens without saving, and any other code stops here with the document as it
    // was.
    if (returnCode == 1) {
        if (main->fileName().isEmpty()) {
            // A document without a name needs the save panel first. topoOpenOpSavePanelDidEnd then
            // goes on to the open panel, which is why this method stops here.
            beginSaveSheet(&TerravelWindowController::topoOpenOpSavePanelDidEnd);
            return;
        }
        // Opening replaces the topography, so a failed save must not go on to the open panel.
        if (!writeTopoFileAt(1, main->fileName())) {
            gAZFSaveCanceled = 1;
            return;
        }
    } else if (returnCode != 0) {
        return;
    }
    beginTopoOpenSheet();
}

void TerravelWindowController::topoOpenOpSavePanelDidEnd(int returnCode, const QString& path)
{
    // Cancelling the save also gives up the opening that was to follow it.
    if (returnCode != 1 || path.isEmpty())
        return;
    if (!writeTopoFileAt(returnCode, path)) {
        gAZFSaveCanceled = 1;
        return;
    }
    if (QDVDocument* main = MainDocument()) {
        main->setDocumentEdited(false);
        main->setFileName(path);
    }
    beginTopoOpenSheet();
}

// ---- importing a terrain grid ----

void TerravelWindowController::displayImportTopographyGridPanel()
{
    scaleTopoButton_->setChecked(gScaleTopoToLot != 0);
    deleteExistingTopoButton_->setChecked(gDeleteExistingTopo != 0);
    auto* panel = new QFileDialog(window());
    panel->setFileMode(QFileDialog::ExistingFile);
    // The check boxes are put into the dialog's own layout, which works with Qt's dialog but not
    // with the system's.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::WindowModal);
    panel->setNameFilter(Tr("Topography files (*.QTO *.qto)"));
    // The check boxes below the panel's own controls.
    if (QLayout* layout = panel->layout()) {
        topoOpenPanelAccessoryView_->setParent(panel);
        layout->addWidget(topoOpenPanelAccessoryView_);
        // Changing the parent hides a widget, so it has to be shown again after joining the panel.
        topoOpenPanelAccessoryView_->show();
    }
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        const QStringList files = panel->selectedFiles();
        topoOpenPanelAccessoryView_->hide();
        // Given back before the panel is deleted. Otherwise the check boxes would be destroyed
        // with it, and the next import would use dangling pointers.
        topoOpenPanelAccessoryView_->setParent(window());
        panel->deleteLater();
        importTopoFileOpenPanelDidEnd(result == QDialog::Accepted ? 1 : 0, files);
    });
    panel->open();
}

void TerravelWindowController::importTopoFileOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    const ScopedGlobal<DocumentModel*> current(gCurDocument, document()->documentModel());
    if (!HasDocumentWithLayers())
        return;
    // Set for the time of the reading and cleared on the last line. A return added in between
    // would have to clear it too.
    gImportTopoOnly = 1;
    gScaleTopoToLot = scaleTopoButton_->isChecked() ? 1 : 0;
    gDeleteExistingTopo = deleteExistingTopoButton_->isChecked() ? 1 : 0;
    // Reading can replace the unit system with the file's, so the design's own is kept and put
    // back, whether or not the reading succeeds.
    const int16_t units = gCurDocument->itsDocState->unitSystem;
    if (returnCode == 1 && files.size() == 1) {
        SelectAllLayersUnConditional(gCurDocument->itsLayers, kDeselect, 0);
        const QByteArray path = QFile::encodeName(files.front());
        const bool read = ReadTopoFileReplacingLines(std::string(path.constData(), static_cast<size_t>(path.size())),
                                                     gDeleteExistingTopo != 0);
        gCurDocument->itsDocState->unitSystem = units;
        if (read) {
            // Scaling comes before UpdateTopo so that the terrain is generated from the lines at
            // their final size.
            if (gScaleTopoToLot)
                ScaleTopoToLot();
            DeselectAndUpdateAllLayers();
            UpdateTopo();
            StoreUndo(Localized("Import Topography Grid").c_str());
        }
    }
    gImportTopoOnly = 0;
}

// ---- Open and Assign ----

namespace {

// Serves the menu commands that have no window object at hand. The end function receives 1 and the
// chosen files, or 0 when the panel was cancelled; without a terrain window it is not called at
// all.
void BeginOpenPanel(void (*end)(int, const QStringList&))
{
    TerravelWindowController* window = MainTerravelWindow();
    if (!window)
        return;
    auto* panel = new QFileDialog(window->window());
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::WindowModal);
    panel->setNameFilter(QCoreApplication::translate("QDVDocumentController", "Topography files (*.qto *.QTO)"));
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, end](int result) {
        const QStringList files = panel->selectedFiles();
        panel->deleteLater();
        end(result == QDialog::Accepted ? 1 : 0, files);
    });
    panel->open();
}

// Steps common to opening and assigning: the file read (the old lines go
// only once it was), the design's units kept, the plot size in them, a
// fresh undo ring.
bool OpenTopoFileInPlace(QDVDocument* document, const QString& file)
{
    // The state is used without a test: callers make the document current and check
    // HasDocumentWithLayers first.
    DocState* s = CurrentDocState();
    const int16_t units = s->unitSystem;
    SelectAllLayersUnConditional(gCurDocument->itsLayers, kDeselect, 0);
    const QByteArray path = QFile::encodeName(file);
    if (!ReadTopoFileReplacingLines(std::string(path.constData(), static_cast<size_t>(path.size())), true)) {
        // Fetched again because the reading may have replaced the state that s points to.
        if (DocState* now = CurrentDocState())
            now->unitSystem = units;
        return false;
    }
    s = CurrentDocState();
    document->setDocumentEdited(false);
    document->setFileName(file);
    if (s->unitSystem != units) {
        const bool fileMetric = s->unitSystem != 3;
        // The width and depth are converted while the state still holds the file's unit system, so
        // the unit system may be put back only after this.
        const float width = ConvertScreenToWorld(s->lotBounds.floatRight - s->lotBounds.floatLeft, s, false);
        const float depth = ConvertScreenToWorld(s->lotBounds.floatBottom - s->lotBounds.floatTop, s, false);
        if (fileMetric) {
            // Both sizes are in inches here: 1200 becomes 100 feet for a design in feet.
            s->lotSizeFeet = {ConvertInchesToFeet(width), ConvertInchesToFeet(depth)};
            s->lotSizeUnit = 1;
        } else {
            // For a metric design the same field holds metres: 1200 inches become about 30.48. The
            // unit number beside it tells the two apart.
            s->lotSizeFeet = {width / 39.37f, depth / 39.37f};
            s->lotSizeUnit = 2;
        }
        s->unitSystem = units;
    }
    AdjustAndCenterMainDocumentView();
    DeselectAndUpdateAllLayers();
    // The earlier undo steps belong to the topography that was just replaced, so the ring starts
    // again from the opened one.
    InitializeUndo();
    Refresh();
    return true;
}

}  // namespace

void TerravelOpenDocument()
{
    QDVDocument* main = MainDocument();
    TerravelWindowController* window = MainTerravelWindow();
    if (!main || !window)
        return;
    // Without changes there is nothing to ask, and the open panel comes up directly.
    if (!main->isDocumentEdited()) {
        BeginOpenPanel(&TopoFileOpenPanelDidEnd);
        return;
    }
    // Made on the heap because open returns while the question is still on screen; the attribute
    // deletes it on closing.
    auto* box = new QMessageBox(window->window());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A document without a name is called Untitled, and its button gets dots since a save panel
    // follows.
    const bool named = !main->fileName().isEmpty();
    box->setText(named ? QCoreApplication::translate("QDVDocumentController",
                                                     "Do you want to save the changes you made in the document \"%1\"?")
                             .arg(QFileInfo(main->fileName()).fileName())
                       : QCoreApplication::translate("QDVDocumentController",
                                                     "Do you want to save the changes you made in the document Untitled?"));
    box->setInformativeText(
        QCoreApplication::translate("QDVDocumentController", "Your changes will be lost if you don't save them"));
    QPushButton* save = box->addButton(
        named ? QCoreApplication::translate("QDVDocumentController", "Save")
              : QCoreApplication::translate("QDVDocumentController", "Save..."),
        QMessageBox::AcceptRole);
    QPushButton* dontSave =
        box->addButton(QCoreApplication::translate("QDVDocumentController", "Don't Save"), QMessageBox::DestructiveRole);
    box->addButton(QCoreApplication::translate("QDVDocumentController", "Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    QObject::connect(box, &QMessageBox::finished, window, [box, save, dontSave, window](int) {
        const QAbstractButton* pressed = box->clickedButton();
        // Translates the button into the codes saveBeforeOpenSheetDidEnd expects: 1 for save, 0
        // for not saving, and -1 for Cancel or a box closed in another way.
        window->saveBeforeOpenSheetDidEnd(pressed == save ? 1 : pressed == dontSave ? 0 : -1);
    });
    box->open();
}

void TopoFileOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    QDVDocument* main = MainDocument();
    if (!main || returnCode != 1 || files.size() != 1)
        return;
    // The panel answers after the command has returned, so the document has to be made current
    // again here.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, main->documentModel());
    if (!HasDocumentWithLayers())
        return;
    OpenTopoFileInPlace(main, files.front());
}

void TerravelAssignTopoDocument() { BeginOpenPanel(&AssignTopoFileOpenPanelDidEnd); }

void AssignTopoFileOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    QDVDocument* main = MainDocument();
    if (!main || returnCode != 1)
        return;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, main->documentModel());
    if (!HasDocumentWithLayers())
        return;
    // Without exactly one file nothing is read. The lot takes its bounds from the drawing as it
    // is, the view is centred on that, and the slopes become contour lines before the redraw.
    if (files.size() != 1) {
        SetupLotBoundsFromDrawingBounds();
        AdjustAndCenterMainDocumentView();
        ConvertTopoSlopesToLines();
        Refresh();
        return;
    }
    OpenTopoFileInPlace(main, files.front());
}
#endif
