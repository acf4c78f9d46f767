// The shell's part of the start-up exists in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/tool_launch.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/event_handler.h"
#include "shell/core/preferences.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "engine/model/render_flags.h"
#include "tools/portano/component_content.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_window.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

void AlertUnableToLaunch()
{
    const QString name = Tr(CurrentComponentToolBuild().name);
    AlertRequest alert;
    alert.message = Tr("Unable to launch %1.").arg(name).toStdString();
    alert.informative =
        Tr("Please make sure that you launched this application from a Velmor! Auxlet-enabled product.").toStdString();
    alert.buttons = {Tr("OK").toStdString()};
    alert.sheet = true;
    gShellServices.Alert(alert);
}

// The outcome is not passed on: without a readable resource or a sound wall the launch goes on
// with no preview wall.
void ReadPreviewWallResource()
{
    QFile file(QString::fromLatin1(kWallObjectResource));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    TempWallDataRead(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

void StartComponentToolPanels()
{
    StartInspectors();
    RegisterComponentToolContentPanel();
}

void ComponentToolRegisterPreferenceDefaults()
{
    HostRegisterPreferenceDefaults();
    RegisterPreferenceDefault(QDVMeasurementSystemKey, 3);
    RegisterPreferenceDefault(kShowGridKey, true);
    RegisterPreferenceDefault(kGridStyleKey, 1);
}

QString ComponentToolDocumentDisplayName(const QDVDocument&) { return Tr(CurrentComponentToolBuild().name); }

// The order matters: the host's design is read first, because its unit system and readout later
// decide the spacings and the boundary. Its objects are then dropped while its settings record
// stays and is adjusted. The window, view and undo steps follow once the design is in that state.
void ComponentToolDidFinishLaunching()
{
    const ComponentToolBuild& build = CurrentComponentToolBuild();
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    // Set before anything is read, since the wall reader and the deletion below both return at
    // once without a current document.
    if (document)
        gCurDocument = document->documentModel();
    // Tested from left to right: the exchange file is read only when there is a document, and the
    // settings are looked for only after that read. If any of the three is lacking, the user is
    // told and the tool ends before the design is touched further.
    if (!document || !ReadAuxletExchangeFile(build.bundleIdentifier, build.auxletID) || !CurrentDocState()) {
        AlertUnableToLaunch();
        TerminateAuxlet();
        return;
    }
    ReadPreviewWallResource();
    // The wall just read survives this, as its layer is not linked into the document.
    DeleteAllDesignObjects();
    ApplyComponentToolSettings(CurrentDocState(), PreferenceBool(kShowGridKey),
                               static_cast<int16_t>(PreferenceInt(kGridStyleKey)));
    InitializeBoundarySize();
    QDVWindowController* window = document->windowController();
    PlaceComponentLiveView(window);
    MainWindowLiveViewController::sharedLiveViewController()->controlledFlyAround();
    UpdateCasingRelated(false);
    SetToHomeView();
    if (window)
        window->resetDocumentViewFrame();
    if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
        handler->fitToWindow();
    // The cast gives null for a null window as well as for one of another kind, so both are passed
    // over.
    if (auto* component = dynamic_cast<ComponentWindowController*>(window))
        component->updateWorkspaceProperties();
    // Undo is initialised after the host's objects are gone and the settings forced, so those
    // start-up changes come before it.
    InitializeUndo();
    gRenderHooks.RenderAllLayers();
    if (SnapPalette* snaps = SharedSnapPalette())
        snaps->updateSnapOffsetText();
    // Cleared after the steps that alter the design, so that preparing it does not count as an
    // edit by the user.
    document->setDocumentEdited(false);
    if (window)
        window->refreshDocumentVisibleView();
    if (QWidget* view = window ? window->liveViewOGLView() : nullptr) {
        // Raised before the call below: QWidget::update only queues a repaint, and the flag is
        // already set when the paint runs.
        gRefreshRender = 1;
        view->update();
    }
}

#endif
