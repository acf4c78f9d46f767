// The room tool: the tool-side frame with one document and its window. Once
// launching is over it reads the host's design, keeps its floors without
// their objects and puts back the rooms it left with the design; a file it
// cannot read ends it after its alert.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/selection.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/core/window_controller.h"
#include "tools/chambrino/replacements.h"
#include "tools/chambrino/room_preferences.h"
#include "tools/chambrino/room_merge.h"
#include "tools/chambrino/room_start_up.h"
#include "tools/chambrino/room_window.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

void ApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    ReadRoomSizePreferences();
    if (!document || !ReadAuxletExchangeFile(kChambrinoBundleIdentifier, kChambrinoAuxletID)) {
        AlertUnableToLaunchAndTerminate(Tr("Chambrino"));
        return;
    }
    gCurDocument = document->documentModel();
    QDVWindowController* window = document->windowController();
    if (window)
        SetUpRoomToolWindow(*window);
    // A current layer that is none of the three floors leaves the pop-up without a choice.
    if (const int floor = FloorNumberOfLayer(gCurDocument->itsCurLayer); window && floor != 0)
        window->selectFloorMenuItem(command::kWorkOnFirstFloor + floor - 1);
    else if (window && window->activeFloorTBPopUpButton())
        window->activeFloorTBPopUpButton()->setCurrentIndex(-1);
    SetUpRoomToolDocState(PreferenceBool(ASXShowGridKey), static_cast<int16_t>(PreferenceInt(ASXGridStyleKey)));
    SetUpActiveTabLayer(0);
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    if (window) {
        window->resetDocumentViewFrame();
        window->refreshDocumentVisibleView();
    }
    InitializeUndo();
    document->setDocumentEdited(false);
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Chambrino"), QStringLiteral("Chambrino"));
    StartShellCore();
    // The inspector is the tool's only panel; its tools are in the window.
    AppController::registerPanelMaker(AppController::kInspector,
                                      []() -> std::unique_ptr<FloatingPanel> { return std::make_unique<InspectorController>(); });
    InstallChambrinoReplacements();
    StartAuxletFrame(kChambrinoAuxletID);
    SetAuxletResultTool(QStringLiteral("Chambrino"), kChambrinoBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
