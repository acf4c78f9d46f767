// The command handler's display, view, trace-image, 3D view and file-panel
// commands. The panels end in the window controller (panel_handlers.cpp).

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/plan_zoom.h"
#include "engine/render/final_frame.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "shell/core/app_controller.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/core/window_controller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>

namespace {

// Both view resets start from this zoom; fitToWindow also gives it to the print zoom.
constexpr float kResetZoom = 0.6f;
// How far inside the lot's edge the viewpoint commands put the camera.
constexpr float kViewpointInset = 125.0f;

QString Tr(const char* text) { return QCoreApplication::translate("Win32EventHandler", text); }

// The name serves as the translation key and, once translated, as the text given to StoreUndo. The
// UTF-8 buffer lives only until that call returns. Callers change the settings first and store
// afterwards.
void Undo(const char* name) { StoreUndo(Tr(name).toUtf8().constData()); }

// The records every command needs; null without them.
DocState* Settings()
{
    // A non-null result also vouches for gCurDocument and its current layer, so callers that
    // passed this check use both without testing them again.
    if (!gCurDocument || !gCurDocument->itsLayers || !gCurDocument->itsCurLayer)
        return nullptr;
    return gCurDocument->itsDocState;
}

QDVWindowController* MainController()
{
    // Null before the application delegate exists as well as without a main window controller, so
    // callers test the result before using it.
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

QDVDocument* MainDocument()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowDocument() : nullptr;
}

// The 3D view when its panel has been made; asking makes no panel.
LiveViewOGLView* LiveView()
{
    LiveViewController* panel = LiveViewController::existingLiveViewController();
    // The cast gives null when the panel's view is of another class; callers then skip the redraw,
    // just as they do when there is no panel.
    return panel ? dynamic_cast<LiveViewOGLView*>(panel->liveViewOGLView()) : nullptr;
}

// A window-modal file panel that removes itself when it ends.
QFileDialog* FilePanel(QWidget* parent, QFileDialog::AcceptMode mode)
{
    auto* panel = new QFileDialog(parent);
    // The panel deletes itself after closing, so its selection has to be read in the finished
    // handler and no pointer to it kept beyond that.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAcceptMode(mode);
    // The export panel carries a version pop-up, which a native panel cannot.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    return panel;
}

// Empty unless exactly one file is selected: no name and several names give the same result.
QString SingleFile(const QFileDialog* panel)
{
    const QStringList files = panel->selectedFiles();
    return files.size() == 1 ? files.front() : QString();
}

}  // namespace

// Only a hidden panel is shown and redrawn; one already visible is returned untouched. With
// gRenderOnShow set, all layers are rendered on opening. Otherwise markDirtyOtherwise decides
// whether the frame is marked stale: callers that start their own render next pass false, those
// that go on to export or print pass true.
LiveViewController* ShowLiveViewPanel(bool markDirtyOtherwise)
{
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    if (!panel->isVisible()) {
        panel->window()->show();
        panel->window()->raise();
        if (gRenderOnShow) {
            RenderAllLayers();
        } else if (markDirtyOtherwise) {
            gRenderDirty = 1;
            gRefreshRender = 1;
        }
        // repaint draws before it returns, unlike update, so the newly opened view has had its
        // paint before the caller goes on with it.
        if (QWidget* view = panel->liveViewOGLView())
            view->repaint();
    }
    return panel;
}

// ---- view resets ----

void Win32EventHandler::resetPlanView()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    settings->zoom = kResetZoom;
    resetView();
    // Set again so that the reset zoom holds whatever resetView leaves in the field.
    settings->zoom = kResetZoom;
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    if (QDVWindowController* controller = MainController()) {
        controller->resetDocumentViewFrame();
        QDVDocumentView* view = controller->docView();
        const QSizeF shown = view->visibleRect().size();
        // A rectangle of the visible size centred on the origin brings the origin to the middle of
        // the view, as far as the scroll range allows. A visible size of 800 by 600 gives (-400,
        // -300, 800, 600). The size is read after the frame reset, which may change it.
        view->scrollRectToVisible(QRectF(-shown.width() / 2, -shown.height() / 2, shown.width(), shown.height()));
    }
    Refresh();
}

void Win32EventHandler::fitToWindow()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    // The offsets and both zooms are put back first, so that FitToWindow starts from the same
    // state each time.
    gGlobalXOffset = 0.0f;
    gGlobalZOffset = 0.0f;
    settings->zoom = kResetZoom;
    resetView();
    settings->printZoom = kResetZoom;
    FitToWindow();
}

// ---- display toggles ----

void Win32EventHandler::toggleGrid()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    settings->showGrid = !settings->showGrid;
    Refresh();
}

void Win32EventHandler::snapToGrid()
{
    if (DocState* settings = Settings())
        settings->snapToGrid = !settings->snapToGrid;
}

void Win32EventHandler::toggleDimensions()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    settings->showDimensions = !settings->showDimensions;
    Refresh();
    // Stored after the flag has changed, unlike the grid toggles, which store no undo step at all.
    Undo("Automatic Dimensioning");
}

void Win32EventHandler::toggleCallouts()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    settings->showCallouts = !settings->showCallouts;
    Refresh();
    Undo("Window & Door Callouts");
}

void Win32EventHandler::toggleTopographyLines()
{
    if (DocState* settings = Settings())
        settings->showTopographyLines = !settings->showTopographyLines;
    Refresh();
}

void Win32EventHandler::toggleVirtualRuler()
{
    if (!Settings())
        return;
    // The ruler's visibility belongs to the document, not to its settings; the Settings check
    // above is there to guarantee gCurDocument.
    gCurDocument->itsVRVisible = !gCurDocument->itsVRVisible;
    Refresh();
}

void Win32EventHandler::refreshView()
{
    // The display toggles only ask for a redraw; this command also marks the render as stale.
    gRenderDirty = 1;
    Refresh();
}

// ---- floor plan trace image ----

void Win32EventHandler::loadFloorplanTraceImage()
{
    QDVWindowController* controller = MainController();
    if (!Settings() || !controller)
        return;
    // The filter follows the image formats Qt can read on this machine: png and jpg would give
    // "Images (*.png *.jpg)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QFileDialog* panel = FilePanel(controller->docView()->window(), QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilter(Tr("Images (%1)").arg(patterns.join(u' ')));
    // The controller is the connection's context object, so the handler is dropped if the
    // controller goes away while the panel is open. Cancelling still calls it, with 0, and the
    // controller has to look at that before using the files.
    QObject::connect(panel, &QFileDialog::finished, controller, [controller, panel](int result) {
        controller->floorplanTraceOpenPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles());
    });
    // open returns at once; the command ends here and the choice arrives later through the
    // finished handler.
    panel->open();
}

void Win32EventHandler::toggleFloorplanTraceImage()
{
    DocState* settings = Settings();
    QDVDocument* document = MainDocument();
    // Without a loaded image the flag stays as it is and nothing is redrawn.
    if (!settings || !document || !document->traceImage())
        return;
    settings->traceImageVisible = !settings->traceImageVisible;
    Refresh();
}

void Win32EventHandler::removeFloorplanTraceImage()
{
    DocState* settings = Settings();
    if (!settings)
        return;
    if (QDVDocument* document = MainDocument())
        document->loadTraceImage(QString());
    // The stored path and flag are cleared even when there is no main document to drop the image
    // from, and before the undo step is stored.
    settings->traceImagePath[0] = '\0';
    settings->traceImageVisible = 0;
    Refresh();
    Undo("Remove Floor Plan Trace Image");
}

// ---- the 3D view ----

void Win32EventHandler::setRenderStyleUsingCommand(int32_t command)
{
    // The wireframe commands finish inside the switch with a deferred update. The other two leave
    // it only when the style has to change, and then redraw at once through the code below the
    // switch.
    DocState* settings = Settings();
    if (!settings)
        return;
    switch (command) {
    case command::kRenderStyleWireframe:
    case command::kRenderStyleTexturedWireframe:
        // Both wireframe commands set the same render style; only this flag tells the textured one
        // apart, so it is set each time, even if wireframe is already current.
        gTexturedWire = command == command::kRenderStyleTexturedWireframe ? 1 : 0;
        settings->setting189 = 0;
        settings->renderStyle = kWireframeStyle;
        gRenderDirty = 1;
        gRefreshRender = 1;
        if (LiveViewOGLView* view = LiveView())
            view->update();
        return;
    case command::kRenderStyleClearView:
        // setting189 together with a style other than wireframe means that this view is already
        // current, so a costly redraw is skipped.
        if (settings->setting189 && settings->renderStyle != kWireframeStyle)
            return;
        gTexturedWire = 0;
        settings->setting189 = 1;
        settings->renderStyle = kClearViewStyle;
        break;
    case command::kRenderStyleSolid:
        if (settings->renderStyle == 0)
            return;
        gTexturedWire = 0;
        settings->setting189 = 0;
        settings->renderStyle = kSolidStyle;
        break;
    default: return;
    }
    gRenderDirty = 1;
    gRenderGL = 1;
    gRefreshRender = 1;
    // This has to be repaint and not update: gRenderGL is up only for the length of this call, and
    // a deferred paint would come after it is cleared. Without a 3D view the dirty flags simply
    // stay set.
    if (LiveViewOGLView* view = LiveView())
        view->repaint();
    gRenderGL = 0;
}

void Win32EventHandler::setRenderQualityUsingCommand(int32_t command)
{
    static constexpr int32_t kPasses[] = {4, 8, 15, 24};
    DocState* settings = Settings();
    if (!settings || command < command::kRenderQuality4 || command > command::kRenderQuality24)
        return;
    // The table is indexed by distance from the first command, so the command numbers must be
    // consecutive and in the table's order: the first plus 2 gives 15 passes. The range check
    // above keeps the index within the table.
    settings->renderQuality = kPasses[command - command::kRenderQuality4];
}

void Win32EventHandler::setShadowQualityUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings)
        return;
    if (command == command::kShadowQuality0)
        settings->shadowQuality = 0;
    else if (command == command::kShadowQuality5)
        settings->shadowQuality = 5;
}

void Win32EventHandler::setLVInteractionMethodUsingCommand(int32_t command)
{
    // The check comes before the shared panel is asked for, and it lets the default case below
    // stand for kControlledFlyAround.
    if (!Settings() || command < command::kFreeWalkThrough || command > command::kControlledFlyAround)
        return;
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    switch (command) {
    case command::kFreeWalkThrough: panel->freeWalkThrough(); break;
    case command::kFreeFlyAround: panel->freeFlyAround(); break;
    case command::kControlledWalkThrough: panel->controlledWalkThrough(); break;
    default: panel->controlledFlyAround(); break;
    }
}

void Win32EventHandler::setViewpointUsingCommand(int32_t command)
{
    DocState* settings = Settings();
    if (!settings || command < command::kViewFromLotLeft || command > command::kViewFromLotTop)
        return;
    // Each command sets one coordinate and leaves the other at 0, so the camera stands on an axis
    // through the origin, which is the middle of the lot only if the lot is centred there. With
    // floatLeft at -500, the left view gives x = -375, z = 0 and angle 270. Top adds the inset and
    // bottom subtracts it, because z grows from top to bottom.
    const FloatRect& lot = settings->lotBounds;
    float angle = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    switch (command) {
    case command::kViewFromLotLeft: angle = 270.0f; x = lot.floatLeft + kViewpointInset; break;
    case command::kViewFromLotRight: angle = 90.0f; x = lot.floatRight - kViewpointInset; break;
    case command::kViewFromLotBottom: angle = 0.0f; z = lot.floatBottom - kViewpointInset; break;
    default: angle = 180.0f; z = lot.floatTop + kViewpointInset; break;
    }
    settings->viewAngle = angle;
    settings->viewPoint.floatH = x;
    settings->viewPoint.floatV = z;
    settings->viewPitch = 0.0f;
    settings->cameraMode = kWalkThrough;
    if (const Layer* layer = gCurDocument->itsCurLayer) {
        // Eye level is half way up the current layer, measured from its absolute base: a base of
        // 108 and a height of 96 give the converted 108 plus the converted 48.
        settings->walkEyeHeight = ConvertWorldToScreen(GetLayerAbsBaseHeight(layer), settings, false) +
                                  ConvertWorldToScreen(layer->height / 2.0f, settings, false);
    }
    // The camera lives in the settings; only the background follows it.
    SetCameraAngle();
    gRefreshRender = 1;
    gRenderDirty = 1;
    Refresh();
    // The command does not open the 3D panel; the new camera is kept in the settings either way.
    if (LiveViewOGLView* view = LiveView()) {
        view->resetCursorRects();
        view->update();
    }
}

void Win32EventHandler::showLVAndRenderFinal()
{
    if (!Settings())
        return;
    ShowLiveViewPanel(false)->renderFinal();
}

void Win32EventHandler::showLVAndRenderShadows()
{
    if (!Settings())
        return;
    ShowLiveViewPanel(false)->renderShadows();
}

void Win32EventHandler::exportLiveViewImage()
{
    if (!Settings())
        return;
    ShowLiveViewPanel(true)->displayExport3DSavePanel();
}

void Win32EventHandler::print3DLiveViewImage()
{
    if (!Settings())
        return;
    ShowLiveViewPanel(true)->showPrint3DPropertiesPanel();
}

// ---- file panels ----

void Win32EventHandler::import3DObjectUsingWindow(QWidget*)
{
    QDVWindowController* controller = MainController();
    if (!Settings() || !controller)
        return;
    QFileDialog* panel = FilePanel(controller->docView()->window(), QFileDialog::AcceptOpen);
    // Several objects can be chosen in one go; the controller receives the whole list.
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilter(Tr("3D Objects (*.qob *.QOB *.fgp *.FGP)"));
    QObject::connect(panel, &QFileDialog::finished, controller, [controller, panel](int result) {
        controller->import3DObjectOpenPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles());
    });
    panel->open();
}

void Win32EventHandler::exportVRMLUsingWindow(QWidget* window)
{
    QDVWindowController* controller = MainController();
    if (!Settings() || !controller || !window)
        return;
    QFileDialog* panel = FilePanel(window, QFileDialog::AcceptSave);
    panel->setNameFilters({Tr("VRML (*.wrl)"), Tr("All Files (*)")});
    // Added to a name typed without an extension: "house" becomes "house.wrl".
    panel->setDefaultSuffix(QStringLiteral("wrl"));
    panel->selectFile(Tr("Untitled"));
    QObject::connect(panel, &QFileDialog::finished, controller, [controller, panel](int result) {
        controller->exportVRMLSavePanelDidEnd(result == QDialog::Accepted ? 1 : 0, SingleFile(panel));
    });
    panel->open();
}

void Win32EventHandler::exportOlderDocumentUsingWindow(QWidget* window)
{
    QDVWindowController* controller = MainController();
    if (!window || !Settings() || !controller)
        return;
    // The window passed in only has to exist; the panel is attached to the controller's own
    // window.
    QFileDialog* panel = FilePanel(controller->window(), QFileDialog::AcceptSave);
    panel->setNameFilters({Tr("Plan Files (*.pro)"), Tr("All Files (*)")});
    panel->setDefaultSuffix(QStringLiteral("pro"));
    panel->selectFile(Tr("Untitled"));
    // The version pop-up below the panel's own fields: tags 0 to 3.
    auto* formats = new QComboBox(panel);
    formats->setObjectName(QStringLiteral("fileFormatPopUpButton"));
    static const char* const kVersions[] = {
        QT_TRANSLATE_NOOP("Win32EventHandler", "Version 10.8"), QT_TRANSLATE_NOOP("Win32EventHandler", "Version 10.9"),
        QT_TRANSLATE_NOOP("Win32EventHandler", "Version 11.0"), QT_TRANSLATE_NOOP("Win32EventHandler", "Version 11.1")};
    for (int tag = 0; tag < 4; ++tag)
        formats->addItem(Tr(kVersions[tag]), tag);
    // The last entry, tag 3, is the choice unless the user picks another.
    formats->setCurrentIndex(3);
    // Qt's own file dialog, forced in FilePanel, is laid out as a grid. The row count is read
    // once, before anything is added, so that label and pop-up share the first free row.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(Tr("Format:"), panel), row, 0);
        grid->addWidget(formats, row, 1);
    }
    // The pop-up is a child of the panel and so still exists when this runs. The version is taken
    // from the item's tag and not from its text, which may be translated.
    QObject::connect(panel, &QFileDialog::finished, controller, [controller, panel, formats](int result) {
        controller->documentOldDocumentExportPanelDidEnd(result == QDialog::Accepted ? 1 : 0, SingleFile(panel),
                                                         formats->currentData().toInt());
    });
    panel->open();
}
