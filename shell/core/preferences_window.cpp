/*
 * Runs the preferences window as a single shared object that is loaded, edited and then accepted
 * or cancelled. Opening it while hidden copies the preferences into the controls; edits stay in
 * the controls until dismissWindow(1) has checked the typed numbers, after which accept writes the
 * settings. The open documents are updated last, because their colours are reloaded from what was
 * just stored. The two functions for all documents stand apart from the window and can be called
 * without it.
 */
#include "shell/core/preferences_window.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/readout_format_controls.h"
#include "shell/core/sheet_controller.h"
#include "shell/core/window_controller.h"
#include "ui_PreferencesWindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

namespace {

// Returns a reference to the pointer itself, so the creator can set it and the destructor can
// clear it.
PreferencesController*& Shared()
{
    static PreferencesController* controller = nullptr;
    return controller;
}

}  // namespace

ColorWell::ColorWell(QWidget* parent) : QPushButton(parent)
{
    setFixedSize(44, 22);
    connect(this, &QPushButton::clicked, this, [this] {
        // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
        // colorSelected comes when the user confirms, so cancelling keeps the old colour. As a
        // child of the well, the dialog cannot outlive it.
        auto* dialog = new QColorDialog(color_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& c) { setColor(c); });
        dialog->open();
    });
}

void ColorWell::setColor(const QColor& color)
{
    // Converted to RGB so that the stored colour has one form whatever model the dialog used. The
    // style sheet takes the name without alpha: 192, 0, 0 becomes "#c00000".
    color_ = color.toRgb();
    setStyleSheet(QStringLiteral("background-color: %1").arg(color_.name()));
}

const std::array<const char*, PreferencesController::kColorCount>& PreferencesController::colorKeys()
{
    // The position ties a key to its well: entry 0 is the foundation plan and entry 15 the grid. A
    // new colour needs the same place here and in wells, and a larger kColorCount.
    static const std::array<const char*, kColorCount> keys = {
        QDVFoundationPlanColorKey, QDVFloorPlanColorKey,      QDVElectricalPlanColorKey,  QDVPlumbingPlanColorKey,
        QDVRoofingPlanColorKey,    QDVHVACPlanColorKey,       QDVDeckPlanColorKey,        QDVLandscapePlanColorKey,
        QDVDetailPlanColorKey,     QDVPlanBackgroundColorKey, QDVInactiveFloorColorKey,   QDVInteriorFillColorKey,
        QDVTopographyLinesColorKey, QDVClearViewColorKey,     QDVWireFrameColorKey,       QDVGridColorKey};
    return keys;
}

PreferencesController::PreferencesController()
{
    Ui::PreferencesWindow ui;
    ui.setupUi(this);
    setWindowFlag(Qt::Window);
    resetColorsButton = ui.resetColorsButton;
    prefTabView = ui.prefTabView;
    enableUndoButton = ui.enableUndoButton;
    showGeneralToolsButton = ui.showGeneralToolsButton;
    showSnapToolsButton = ui.showSnapToolsButton;
    showPlanToolsButton = ui.showPlanToolsButton;
    showInspectorPanelButton = ui.showInspectorPanelButton;
    showContentPanelButton = ui.showContentPanelButton;
    undoLevelsText = ui.undoLevelsText;
    // In the order of colorKeys().
    wells = {ui.foundationPlanWell, ui.floorPlanWell,      ui.electricalPlanWell, ui.plumbingPlanWell,
             ui.roofingPlanWell,    ui.HVACPlanWell,       ui.deckPlanWell,       ui.landscapePlanWell,
             ui.detailPlanWell,     ui.planBackgroundWell, ui.inactiveFloorWell,  ui.interiorFillWell,
             ui.topographyLinesWell, ui.clearViewWell,     ui.wireFrameWell,      ui.gridWell};
    forcePlanDefaultsButton = ui.forcePlanDefaultsButton;
    searchResultsText = ui.searchResultsText;
    previewSizeSlider = ui.previewSizeSlider;
    okButton = ui.okButton;
    cancelButton = ui.cancelButton;
    readouts_ = ReadoutFormatControls::fromInterface(this, ui);

    connect(prefTabView, &QTabWidget::currentChanged, this, [this](int index) { tabViewDidSelectTabViewItem(index); });
    // toggled also fires when code changes the box, but not when setChecked leaves the state as it
    // was.
    connect(enableUndoButton, &QCheckBox::toggled, this, [this] { enableUndoButtonChanged(); });
    connect(resetColorsButton, &QPushButton::clicked, this, [this] { resetColorsButtonChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { dismissWindow(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { dismissWindow(0); });
    // currentChanged does not report the page that is already in front, so the reset button's
    // first state is set by hand.
    tabViewDidSelectTabViewItem(prefTabView->currentIndex());
}

PreferencesController::~PreferencesController()
{
    // The test keeps a window that was constructed directly from clearing the pointer to the
    // shared one.
    if (Shared() == this)
        Shared() = nullptr;
}

PreferencesController* PreferencesController::sharedPreferencesController()
{
    // The window has no parent to delete it; it stays until resetSharedPreferencesController is
    // called.
    if (!Shared())
        Shared() = new PreferencesController();
    return Shared();
}

PreferencesController* PreferencesController::existingPreferencesController() { return Shared(); }

// The destructor clears the pointer, so nothing more is needed here, and deleting null does
// nothing when no window was made.
void PreferencesController::resetSharedPreferencesController() { delete Shared(); }

void PreferencesController::initializeControls()
{
    enableUndoButton->setChecked(PreferenceBool(QDVUndoEnabledKey));
    showGeneralToolsButton->setChecked(PreferenceBool(QDVShowGeneralToolsKey));
    showSnapToolsButton->setChecked(PreferenceBool(QDVShowSnapToolsKey));
    showPlanToolsButton->setChecked(PreferenceBool(QDVShowPlanToolsKey));
    showContentPanelButton->setChecked(PreferenceBool(QDVShowContentPanelKey));
    showInspectorPanelButton->setChecked(PreferenceBool(QDVShowInspectorPanelKey));
    undoLevelsText->setText(QString::number(PreferenceInt(QDVUndoLevelsKey)));
    // Needed because the box may already have had the right state, in which case no toggled signal
    // set the field.
    enableUndoButtonChanged();
    for (int i = 0; i < kColorCount; ++i)
        wells[i]->setColor(PreferenceColor(colorKeys()[i]));
    // This member records the units as loaded; accept takes the user's choice from readouts_
    // instead.
    measurementSystem = static_cast<int16_t>(PreferenceInt(QDVMeasurementSystemKey));
    readouts_->load(measurementSystem, static_cast<int16_t>(PreferenceInt(QDVAngleReadoutKey)),
                    static_cast<int16_t>(PreferenceInt(QDVImperialReadoutKey)),
                    static_cast<int16_t>(PreferenceInt(QDVMetricReadoutKey)));
    forcePlanDefaultsButton->setChecked(PreferenceBool(QDVForcePlanDefaultsKey));
    searchResultsText->setText(QString::number(PreferenceInt(QDVMaxSearchResultsKey)));
    previewSizeSlider->setValue(PreferenceInt(QDVPreviewSizeKey));
}

void PreferencesController::enableUndoButtonChanged() { undoLevelsText->setEnabled(enableUndoButton->isChecked()); }

void PreferencesController::resetColorsButtonChanged()
{
    // Changes the wells alone. The stored colours stay until the window is accepted, so cancelling
    // undoes the reset.
    for (int i = 0; i < kColorCount; ++i)
        wells[i]->setColor(PreferenceDefault(colorKeys()[i]).value<QColor>());
}

// The number is the page's position, so reordering the tabs in the form means changing it here
// too.
void PreferencesController::tabViewDidSelectTabViewItem(int index) { resetColorsButton->setVisible(index == 1); }

bool PreferencesController::takeTypedValues()
{
    // A disabled field keeps what is stored.
    std::optional<double> levels = PreferenceInt(QDVUndoLevelsKey);
    if (undoLevelsText->isEnabled())
        levels = TakeTypedValue(undoLevelsText, TypedKind::kWholeNumber, 5.0, 500.0);
    // Looked at after the levels have passed, so at most one field is refused at a time.
    const std::optional<double> results =
        levels ? TakeTypedValue(searchResultsText, TypedKind::kWholeNumber, 1.0, 500.0) : std::nullopt;
    if (!levels || !results) {
        // The refused field's page comes to the front with its message.
        for (QWidget* w = levels ? searchResultsText : undoLevelsText; w; w = w->parentWidget()) {
            // The field lies somewhere inside a page, and indexOf gives -1 for anything but the
            // page itself, so the loop climbs the parents until one is found. If levels has a
            // value, the refused field must be the search results.
            if (const int page = prefTabView->indexOf(w); page >= 0) {
                prefTabView->setCurrentIndex(page);
                break;
            }
        }
        return false;
    }
    // Set when both numbers have passed; accept reads these members rather than the fields.
    undoLevels_ = static_cast<int>(*levels);
    searchResults_ = static_cast<int>(*results);
    return true;
}

void PreferencesController::dismissWindow(int tag)
{
    // A refused number returns before close(), so the window stays up with the user's edits.
    if (tag == 1 && !takeTypedValues())
        return;
    if (tag == 1)
        accept();
    close();
}

void PreferencesController::accept()
{
    QSettings settings;
    // The old values must be read before the writes below. Read afterwards, they would equal the
    // new ones and the undo history would never restart.
    const bool wasEnabled = PreferenceBool(QDVUndoEnabledKey);
    const int wasLevels = PreferenceInt(QDVUndoLevelsKey);
    const bool undoEnabled = enableUndoButton->isChecked();
    const int undoLevels = undoLevels_;
    settings.setValue(QDVUndoEnabledKey, undoEnabled);
    settings.setValue(QDVUndoLevelsKey, undoLevels);

    settings.setValue(QDVShowGeneralToolsKey, showGeneralToolsButton->isChecked());
    settings.setValue(QDVShowSnapToolsKey, showSnapToolsButton->isChecked());
    settings.setValue(QDVShowPlanToolsKey, showPlanToolsButton->isChecked());
    settings.setValue(QDVShowInspectorPanelKey, showInspectorPanelButton->isChecked());
    settings.setValue(QDVShowContentPanelKey, showContentPanelButton->isChecked());

    for (int i = 0; i < kColorCount; ++i)
        settings.setValue(colorKeys()[i], wells[i]->color().toRgb());

    // Comes before the reads of the units and formats below, so they are taken after the controls
    // have saved their state.
    readouts_->saveIntermediateValues();
    const int16_t units = readouts_->units();
    settings.setValue(QDVMeasurementSystemKey, static_cast<int>(units));
    settings.setValue(QDVAngleReadoutKey, static_cast<int>(readouts_->angleFormat));
    // The format of the chosen system is written and the other is left: with units 3 the metric
    // key keeps what it had, and with 4 the imperial one does.
    if (units == 3)
        settings.setValue(QDVImperialReadoutKey, static_cast<int>(readouts_->imperialFormat));
    else
        settings.setValue(QDVMetricReadoutKey, static_cast<int>(readouts_->metricFormat));

    settings.setValue(QDVForcePlanDefaultsKey, forcePlanDefaultsButton->isChecked());
    settings.setValue(QDVMaxSearchResultsKey, searchResults_);
    // An untouched slider writes nothing, so a user who never moved it keeps following the
    // registered default.
    if (previewSizeSlider->value() != PreferenceInt(QDVPreviewSizeKey))
        settings.setValue(QDVPreviewSizeKey, previewSizeSlider->value());
    // Writes to permanent storage now instead of waiting for the event loop.
    settings.sync();

    // Going from 200 levels to 100, or switching undo on or off, counts as a change. Otherwise the
    // documents keep their histories, since a restart would discard them.
    const bool undoChanged = undoEnabled != wasEnabled || undoLevels != wasLevels;
    AppController* app = AppController::sharedAppController();
    // Has to follow the writes above, because the documents take their colours from the
    // preferences.
    ReloadPlanColorsOfAllDocuments();
    if (undoChanged)
        RestartUndoOfAllDocuments(undoEnabled, undoLevels);
    gRefreshRender = 1;
    gShellServices.SetLiveViewNeedsDisplay();
    if (app)
        app->loadNewPlanReadoutState();
}

void ReloadPlanColorsOfAllDocuments()
{
    AppController* app = AppController::sharedAppController();
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    if (!documents)
        return;
    for (QDVDocument* document : documents->documents()) {
        DocumentModel* model = document ? document->documentModel() : nullptr;
        if (!model)
            continue;
        // Colours are loaded before the window is refreshed, so the redraw uses the new ones.
        // Without an app controller the windows are still refreshed.
        if (app)
            app->loadColorsForDocument(model);
        if (QDVWindowController* window = document->windowController())
            window->refreshDocumentVisibleView();
    }
}

void RestartUndoOfAllDocuments(bool enabled, int levels)
{
    // Set before the early return, so the switch and level count hold even with no document
    // controller, and before InitializeUndo, which takes no arguments.
    gUndoActive = enabled ? 1 : 0;
    gUndoLevels = levels;
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    if (!documents)
        return;
    for (QDVDocument* document : documents->documents()) {
        DocumentModel* model = document ? document->documentModel() : nullptr;
        if (!model)
            continue;
        // The ring restarts with this document current; the main window's
        // document is current again afterwards.
        const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
        InitializeUndo();
    }
}

// Goes through the replaceable function, so a tool can put its own preference window in place of
// the host's.
void AppController::showPreferenceWindow() { ShowPreferenceWindow(*this); }

void HostShowPreferenceWindow(AppController&)
{
    PreferencesController* controller = PreferencesController::sharedPreferencesController();
    // A window already on screen keeps the user's unsaved edits; a hidden one is reloaded, which
    // drops whatever was left in the controls by a cancel.
    if (!controller->isVisible())
        controller->initializeControls();
    controller->show();
    controller->raise();
}

constinit Replaceable<void(AppController&)> ShowPreferenceWindow(&HostShowPreferenceWindow);
