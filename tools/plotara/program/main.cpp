// The site survey tool: the tool-side frame with one document and its
// window. Once launching is over it reads the host's design, keeping only the
// selected property line as the survey; a file it cannot read ends it after
// its alert.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "engine/fileformats/undo_snapshots.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/survey_points.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

// The survey's own keys, beside the host's.
void RegisterPlotaraDefaults()
{
    RegisterPreferenceDefault(PlotaraCoordSysKey, 1);
    for (const char* key : {PlotaraShowPointIDKey, PlotaraShowCoordinateKey, PlotaraShowSegmentLengthKey,
                            PlotaraConfirmDeleteKey, PlotaraAutoFitToWindowKey})
        RegisterPreferenceDefault(key, true);
}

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
    RegisterPlotaraDefaults();
    const bool started = StartSurvey();
    if (started)
        ReadSurveyPreferences();
    if (!document || !started || !ReadAuxletExchangeFile(kPlotaraBundleIdentifier, kPlotaraAuxletID)) {
        DiscardSurvey();
        AlertUnableToLaunchAndTerminate(Tr("Plotara"));
        return;
    }
    if (gCurDocument->itsDocState)
        gCurDocument->itsDocState->showGrid = 0;
    InitializeUndo();
    if (QDVWindowController* window = document->windowController())
        window->refreshDocumentVisibleView();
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
