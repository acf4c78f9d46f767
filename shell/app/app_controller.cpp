#include "shell/app/app_controller.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/readouts.h"
#include "engine/model/render_flags.h"
#include "engine/model/support_folders.h"
#include "engine/plan/line_primitives.h"
#include "engine/tracking/tool_table.h"
#include "platform/session.h"
#include "shell/app/document.h"
#include "shell/app/document_controller.h"
#include "shell/app/live_view_controller.h"
#include "shell/app/preferences.h"
#include "shell/app/window_controller.h"

#include <QLocale>

#include <cmath>

namespace {

AppController* sShared = nullptr;

// A palette that is not built yet: it only keeps whether it is shown.
class PanelStandIn : public FloatingPanel {
public:
    bool isVisible() const override { return visible_; }
    void show() override { visible_ = true; }
    void close() override { visible_ = false; }

private:
    bool visible_ = false;
};

// A colour component as the document keeps it: whole 255ths, times 257.
uint16_t Component16(float component)
{
    const float scaled = component * 255.0f;
    return static_cast<uint16_t>(static_cast<int>(std::trunc(scaled)) * 257);
}

RGBColor DocumentColor(const char* key)
{
    const QColor color = PreferenceColor(key);
    return RGBColor{Component16(color.redF()), Component16(color.greenF()), Component16(color.blueF())};
}

}  // namespace

AppController* AppController::sharedAppController() { return sShared; }

AppController::AppController()
{
    sShared = this;
    RegisterPreferenceDefaults();
    sessionID_ = SessionID();
    // The scratch folder of undo snapshots; the snapshot writer reports
    // when it cannot be had.
    if (const OptionalPath folder = ApplicationTemporaryPath())
        EnsurePrivateFolder(*folder);
    gLiveViewOptions = 1023;
    gToolsetOptions = 6911;
    loadNewPlanReadoutState();
    loadWindowVisibilityState();
    gUndoActive = PreferenceBool(QDVUndoEnabledKey) ? 1 : 0;
    gUndoLevels = PreferenceInt(QDVUndoLevelsKey);
    gDecimalSeparator = QLocale().decimalPoint().toStdString();
    for (auto& panel : panels_)
        panel = std::make_unique<PanelStandIn>();
    AllocateAcclLineBuffer();
    isInitialLaunch_ = true;
}

AppController::~AppController()
{
    FreeAcclLineBuffer();
    if (sShared == this)
        sShared = nullptr;
}

QDVDocument* AppController::mainWindowDocument() const
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents ? documents->documentForModel(gCurDocument) : nullptr;
}

QDVWindowController* AppController::mainWindowController() const
{
    QDVDocument* document = mainWindowDocument();
    return document ? document->windowController() : nullptr;
}

QDVDocumentView* AppController::mainWindowDocumentView() const
{
    QDVWindowController* controller = mainWindowController();
    return controller ? controller->docView() : nullptr;
}

void AppController::applicationDidFinishLaunching()
{
    isInitialLaunch_ = false;
    applicationDidLaunch_ = true;
}

void AppController::loadNewPlanReadoutState()
{
    gDefaultToImperial = PreferenceInt(QDVMeasurementSystemKey) == 3;
    gForceNewPlanDefaults = PreferenceBool(QDVForcePlanDefaultsKey);
    gAngleReadoutFormat = static_cast<int16_t>(PreferenceInt(QDVAngleReadoutKey));
    gImperialReadoutFormat = static_cast<int16_t>(PreferenceInt(QDVImperialReadoutKey));
    gMetricReadoutFormat = static_cast<int16_t>(PreferenceInt(QDVMetricReadoutKey));
}

void AppController::loadWindowVisibilityState()
{
    visible_[kEditTools] = PreferenceBool(QDVShowGeneralToolsKey);
    visible_[kSnapTools] = PreferenceBool(QDVShowSnapToolsKey);
    visible_[kPlanTools] = PreferenceBool(QDVShowPlanToolsKey);
    visible_[kInspector] = PreferenceBool(QDVShowInspectorPanelKey);
    visible_[kContentLibrary] = PreferenceBool(QDVShowContentPanelKey);
}

void AppController::loadColorsForDocument(DocumentModel* model) const
{
    if (!model || !model->itsDocState)
        return;
    DocState& s = *model->itsDocState;
    s.clearViewColor = DocumentColor(QDVClearViewColorKey);
    s.planBackgroundColor = DocumentColor(QDVPlanBackgroundColorKey);
    s.inactiveFloorColor = DocumentColor(QDVInactiveFloorColorKey);
    s.foundationPlanColor = DocumentColor(QDVFoundationPlanColorKey);
    s.floorPlanColor = DocumentColor(QDVFloorPlanColorKey);
    s.electricalPlanColor = DocumentColor(QDVElectricalPlanColorKey);
    s.plumbingPlanColor = DocumentColor(QDVPlumbingPlanColorKey);
    s.roofingPlanColor = DocumentColor(QDVRoofingPlanColorKey);
    s.hvacPlanColor = DocumentColor(QDVHVACPlanColorKey);
    s.deckPlanColor = DocumentColor(QDVDeckPlanColorKey);
    s.landscapePlanColor = DocumentColor(QDVLandscapePlanColorKey);
    s.detailPlanColor = DocumentColor(QDVDetailPlanColorKey);
    s.interiorFillColor = DocumentColor(QDVInteriorFillColorKey);
    s.wireFrameColor = DocumentColor(QDVWireFrameColorKey);
    s.topographyLinesColor = DocumentColor(QDVTopographyLinesColorKey);
    s.gridColor = DocumentColor(QDVGridColorKey);
}

void AppController::resetStandardTool(bool force)
{
    if (!force && ToolStaysCurrent(gCurTool))
        return;
    gCurTool = 200;
    // The plan tool palette drops its selection and the edit tool palette
    // selects its arrow once those palettes exist.
}

void AppController::setPanel(Panel which, std::unique_ptr<FloatingPanel> panel)
{
    if (panel)
        panels_[which] = std::move(panel);
}

void AppController::closeVisiblePanelsAndSaveState()
{
    if (LiveViewController* liveView = LiveViewController::existingLiveViewController()) {
        if (liveView->isVisible())
            liveView->window()->close();
    }
    for (int i = 0; i < kPanelCount; ++i) {
        const bool shown = panels_[i]->isVisible();
        panels_[i]->close();
        // After the close, so the palette's own close handler does not win.
        visible_[i] = shown;
    }
}

void AppController::restoreAllVisiblePanels()
{
    for (int i = 0; i < kPanelCount; ++i) {
        if (visible_[i])
            panels_[i]->show();
    }
}

AppController::MenuItemState AppController::validateMenuItem(int tag, const QString& title) const
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    const bool enabled = gCurDocument && documents && documents->deMiniaturizedDocumentWindowCount() > 0;
    MenuItemState state{enabled, title};
    if (tag < 14000 || tag > 14005)
        return state;
    bool shown = false;
    if (tag == 14000) {
        LiveViewController* liveView = LiveViewController::existingLiveViewController();
        shown = liveView && liveView->isVisible();
    } else {
        shown = panels_[tag - 14001]->isVisible();
    }
    static const char* const kTitles[][2] = {
        {QT_TR_NOOP("Show LiveView"), QT_TR_NOOP("Hide LiveView")},
        {QT_TR_NOOP("Show Editing Tools"), QT_TR_NOOP("Hide Editing Tools")},
        {QT_TR_NOOP("Show Snap Tools"), QT_TR_NOOP("Hide Snap Tools")},
        {QT_TR_NOOP("Show Plan Tools"), QT_TR_NOOP("Hide Plan Tools")},
        {QT_TR_NOOP("Show Inspector"), QT_TR_NOOP("Hide Inspector")},
        {QT_TR_NOOP("Show Content Library"), QT_TR_NOOP("Hide Content Library")},
    };
    state.title = tr(kTitles[tag - 14000][shown && enabled ? 1 : 0]);
    return state;
}
