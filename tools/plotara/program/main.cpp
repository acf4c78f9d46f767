// The site survey tool: the tool-side frame with one document and its
// window. Once launching is over it reads the host's design, keeping only the
// selected property line as the survey; a file it cannot read ends it after
// its alert.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/event_handler.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/survey_window.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

// A stored value that is no number leaves the field as it was.
template <class Field>
void ReadSurveyPreference(const char* key, Field* field)
{
    const QVariant stored = Preference(key);
    bool number = false;
    const int value = stored.toInt(&number);
    if (number || stored.typeId() == QMetaType::Bool)
        *field = static_cast<Field>(stored.typeId() == QMetaType::Bool ? stored.toBool() : value);
}

void ReadSurveyPreferences()
{
    ReadSurveyPreference(PlotaraCoordSysKey, &gCurSurvey->coordinateSystem);
    ReadSurveyPreference(PlotaraShowPointIDKey, &gCurSurvey->showPointID);
    ReadSurveyPreference(PlotaraShowCoordinateKey, &gCurSurvey->showCoordinate);
    ReadSurveyPreference(PlotaraShowSegmentLengthKey, &gCurSurvey->showSegmentLength);
    ReadSurveyPreference(PlotaraConfirmDeleteKey, &gCurSurvey->confirmDelete);
    ReadSurveyPreference(PlotaraAutoFitToWindowKey, &gCurSurvey->autoFitToWindow);
}

void ApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    if (document)
        gCurDocument = document->documentModel();
    const bool started = StartSurvey();
    if (started)
        ReadSurveyPreferences();
    if (!document || !started || !ReadAuxletExchangeFile(kPlotaraBundleIdentifier, kPlotaraAuxletID)) {
        DiscardSurvey();
        AlertUnableToLaunchAndTerminate(Tr("Plotara"));
        return;
    }
    QDVWindowController* window = document->windowController();
    if (window)
        SetUpSurveyToolWindow(*window);
    ShowCurrentFloorInPopUp(gCurDocument);
    // An imported line is shown whole; the plan's paper is centred on the
    // world origin either way.
    if (gImportedPropertyLineObjectID != 0 && window) {
        if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
            handler->fitToWindow();
    }
    if (window)
        window->resetDocumentViewFrame();
    if (gCurDocument->itsDocState)
        gCurDocument->itsDocState->showGrid = 0;
    InitializeUndo();
    if (SurveyWindowController* survey = SurveyWindowController::mainSurveyWindow()) {
        survey->updateCoordinateTypeUIElements();
        survey->updateCoordinateEditingUIElements();
        survey->reloadSurveyCoordTable();
    }
    if (window)
        window->refreshDocumentVisibleView();
    // The split view has its size once the window is laid out: the line is
    // fitted to the plan pane then.
    if (gImportedPropertyLineObjectID != 0) {
        QTimer::singleShot(0, [] {
            if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
                handler->fitToWindow();
        });
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Plotara"), QStringLiteral("Plotara"));
    StartShellCore();
    InstallPlotaraReplacements();
    StartAuxletFrame(kPlotaraAuxletID);
    SetAuxletResultTool(QStringLiteral("Plotara"), kPlotaraBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
