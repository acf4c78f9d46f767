// The fireplace tool: the tool-side frame with one document and its window.
// Once launching is over it reads the host's design; a file it cannot read
// ends it after its alert. The fireplace being edited is rebuilt from its
// stored record; a new one is designed in the assistant.

#include "engine/fileformats/exchange_layout.h"
#include "engine/model/document.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_start_up.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"
#include "tools/flarion/replacements.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

void ApplicationDidFinishLaunching()
{
    // The design being worked on lives until the program ends.
    static FireplaceState current{};
    gCurFireplace = &current;
    InitializeFireplace(gCurFireplace);
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    if (document)
        gCurDocument = document->documentModel();
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kFlarionBundleIdentifier);
    if (!document || !path || !ReadFireplaceExchangeFile(path->c_str())) {
        AlertUnableToLaunchAndTerminate(Tr("Flarion"));
        return;
    }
    ForceFireplaceToolSettings(gCurDocument->itsDocState, FireplacePreferenceColor(HVXBackgroundColorKey),
                               FireplacePreferenceColor(HVXForegroundColorKey));
    UpdateStepperIncrementWithValue(Preference(HVXIncrementAmountKey).toFloat());
    const bool rebuilt = RebuildEditedFireplace();
    document->setDocumentEdited(false);
    if (QDVWindowController* window = document->windowController()) {
        window->resetDocumentViewFrame();
        window->refreshDocumentVisibleView();
    }
    if (rebuilt) {
        SetupBoxTabViewForCurrentFireplace();
        UpdateFireplaceDimensionControls();
    } else if (PreferenceBool(HVXShowAssistantKey)) {
        ShowAssistantWindow();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Flarion"), QStringLiteral("Flarion"));
    StartShellCore();
    InstallFlarionReplacements();
    StartAuxletFrame(kFlarionAuxletID);
    SetAuxletResultTool(QStringLiteral("Flarion"), kFlarionBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
