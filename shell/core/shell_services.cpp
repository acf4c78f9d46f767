/*
 * Connects the engine to the user interface by filling gShellServices with functions that act on
 * windows, views and panels. Each call looks its target up afresh, through the app controller or a
 * shared accessor, so nothing here holds a pointer to a window that may close. Where a lookup is
 * tested for null, a missing target makes the call do nothing or return an empty result. Text from
 * the engine comes in as UTF-8 and is turned into QString on the way. InstallShellServices has to
 * run before calls through the table can reach these functions.
 */
#include "shell/core/shell_services.h"

#include "engine/model/shell_services.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "shell/core/app_controller.h"
#include "shell/core/content_panel.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/event_handler.h"
#include "shell/core/inspector_panel.h"
#include "shell/core/key_entry_sheets.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_input.h"
#include "shell/core/window_controller.h"
#include "shell/library/sym_entry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace {

// Callers here use the result without a null test, so the shared controller has to exist whenever
// a live view service is called.
LiveViewControllerProtocol* Panel() { return SharedLiveViewController(); }

// The length is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The plan view of the main document window redraws what can be seen of it.
void RefreshPlanView()
{
    // update() only schedules a repaint, so several refreshes before the next pass of the event
    // loop cost one paint.
    if (QDVDocumentView* view = QDVDocumentView::currentDocumentView())
        view->update();
}

void SetLiveViewNeedsDisplay()
{
    if (QWidget* view = Panel()->liveViewOGLView())
        view->update();
}

// Differs from TakeMainWindowEscape only in the widget whose Escape is taken.
bool TakeLiveViewEscape() { return LiveViewInput::TakeEscape(Panel()->liveViewOGLView()); }

bool IsLiveViewVisible() { return Panel()->isVisible(); }

// The same held-back poll on the main document window's plan view.
bool TakeMainWindowEscape() { return LiveViewInput::TakeEscape(QDVDocumentView::currentDocumentView()); }

void InitializeAnimatedLVStatus() { Panel()->initializeAnimatedLVStatus(); }

// The main document window's progress bar of the terrain grid.
void InitializeTopoProgressIndicator()
{
    // The three terrain progress functions get their controller from SharedMainWindowController,
    // while the status bar, floor and tool set functions ask the app controller through
    // MainController. Keep the two lookups apart unless both are known to give the same
    // controller.
    if (QDVWindowController* controller = SharedMainWindowController())
        controller->initializeTopoProgressIndicator();
}

void SetTopoProgressIndicatorValue(int16_t percent)
{
    if (QDVWindowController* controller = SharedMainWindowController())
        controller->setTopoProgressIndicatorValue(percent);
}

void ResetTopoProgressIndicator()
{
    if (QDVWindowController* controller = SharedMainWindowController())
        controller->resetTopoProgressIndicator();
}

void ResetAnimatedLVStatus() { Panel()->resetAnimatedLVStatus(); }

void SetLVStatusString(std::string_view text) { Panel()->setLVStatusString(FromUtf8(text)); }

void InitializeLVLightProgress(long count) { Panel()->initializeLVLightProgressUsingLightCount(count); }

void UpdateLVLightProgress(long done) { Panel()->updateLVLightProgressWithLightCount(done); }

void ResetLVLightProgress() { Panel()->resetLVLightProgress(); }

QDVDocument* MainDocument()
{
    // Null without an app controller or when it reports no document for the main window; the
    // callers test for it.
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowDocument() : nullptr;
}

QWidget* MainDocumentWindow()
{
    QDVDocument* document = MainDocument();
    return document && document->windowController() ? document->windowController()->window() : nullptr;
}

// An alert on the main document window (a window-modal sheet when asked);
// the index of the button pressed, the first being the default.
int ShowAlertBox(const AlertRequest& request)
{
    // The active window stands in when no document window is open. It can be null too, and the box
    // then has no parent.
    QWidget* parent = MainDocumentWindow();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(FromUtf8(request.message));
    box.setText(FromUtf8(request.message));
    if (!request.informative.empty())
        box.setInformativeText(FromUtf8(request.informative));
    // Kept in the order of the request, because QMessageBox arranges its buttons by role and
    // platform. The position in this list is the index that is returned.
    std::vector<QAbstractButton*> buttons;
    // A request without buttons still gets one OK, so the list is never empty and front() below is
    // valid; the result is then 0.
    if (request.buttons.empty()) {
        buttons.push_back(box.addButton(QMessageBox::Ok));
    } else {
        for (size_t i = 0; i < request.buttons.size(); ++i) {
            // For three buttons the roles are accept, reject and action, in that order; any
            // further ones are actions too.
            const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                                                 : i == 1 ? QMessageBox::RejectRole
                                                          : QMessageBox::ActionRole;
            buttons.push_back(box.addButton(FromUtf8(request.buttons[i]), role));
        }
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    // Window-modal blocks only the parent window and its ancestors, so it needs a parent.
    // Otherwise exec makes the box modal to the whole application.
    if (request.sheet && parent)
        box.setWindowModality(Qt::WindowModal);
    // Blocks the caller until the box closes, but events go on being handled meanwhile, so engine
    // state can change before this returns.
    box.exec();
    // The pressed button is matched by pointer because exec's return value is not meaningful for
    // custom buttons.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    }
    // Closed without a button (Escape): the last button, the one that cancels.
    return static_cast<int>(buttons.size()) - 1;
}

// Without an inspector (a program that links none) there is nothing to show.
void UpdatePropertiesState(int flag)
{
    if (InspectorPanel* inspector = SharedInspectorPanel())
        inspector->updatePropertiesState(flag != 0);
}

void DocumentChanged()
{
    if (QDVDocument* document = MainDocument())
        document->setDocumentEdited(true);
}

bool LoadTraceImage(const char* path)
{
    // Without a document nothing is loaded and the result is false. A null path is passed on as an
    // empty string, and other paths are decoded from the file system's 8-bit encoding.
    QDVDocument* document = MainDocument();
    if (!document)
        return false;
    return document->loadTraceImage(path ? QFile::decodeName(path) : QString());
}

void SelectStandardTool(bool force)
{
    if (AppController* app = AppController::sharedAppController())
        app->resetStandardTool(force);
}

// The main window's parts, only while it is a document window.
QDVWindowController* MainController()
{
    // Null while the app controller reports no controller for the main window, in which case the
    // functions below do nothing, apart from SelectToolSet.
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

void SetStatusBarText(std::string_view text)
{
    if (QDVWindowController* controller = MainController())
        controller->setStatusBarText(FromUtf8(text));
}

void ClearStatusBar()
{
    if (QDVWindowController* controller = MainController())
        controller->clearStatusBar();
}

void SetElevationPane(const SelectionState40& state)
{
    // The controller gets the address of the caller's own state, not a copy.
    if (QDVWindowController* controller = MainController())
        controller->setElevationPane(&state);
}

void SelectFloorMenuItem(int tag)
{
    if (QDVWindowController* controller = MainController())
        controller->selectFloorMenuItem(tag);
}

void SelectToolSet(int32_t plan)
{
    // With a controller the change is left to it. Without one the engine's global is set directly,
    // so the choice is still recorded; the cast narrows it to 16 bits.
    if (QDVWindowController* controller = MainController())
        controller->selectToolSet(plan);
    else
        gCurToolSet = static_cast<int16_t>(plan);
}

void CloseMainWindowSheet()
{
    if (QDVWindowController* controller = MainController())
        controller->closeMainWindowSheet();
}

void AutoScrollToPoint(int32_t h, int32_t v)
{
    // The horizontal coordinate comes first, as x, and the vertical one second, as y.
    if (QDVDocumentView* view = QDVDocumentView::currentDocumentView())
        view->autoScrollToPoint(POINT{h, v});
}

// Without a snap palette (a program that builds none) the mode shows nowhere.
void SetSnapTool(int16_t mode)
{
    if (SnapPalette* snap = SharedSnapPalette())
        snap->setSnapTool(mode);
}

// The shared event handler is used without a null test, so it has to exist by the time of the
// call.
void ViewTop() { Win32EventHandler::sharedEventHandler()->viewTop(); }

void BeginRemovePointSheet(const AlertRequest& request)
{
    // Unlike ShowAlertBox this returns no answer to the engine, and the request's sheet flag is
    // not read.
    QDVWindowController* controller = MainController();
    if (!controller)
        return;
    QStringList buttons;
    // Here the request carries source texts that are looked up in the translations, whereas
    // ShowAlertBox shows its texts as they come. A text with no translation is shown unchanged, so
    // a reworded request needs its translation entry changed as well.
    for (const std::string& button : request.buttons)
        buttons << QCoreApplication::translate("QDVWindowController", button.c_str());
    controller->beginRemovePointSheet(QCoreApplication::translate("QDVWindowController", request.message.c_str()),
                                      QCoreApplication::translate("QDVWindowController", request.informative.c_str()),
                                      buttons);
}

// ---- the content panel's choice ----

const SymEntryInfo* SelectedEntry()
{
    // Null without a content panel or without a selected entry. The functions below each ask
    // again, so two of their results belong to the same entry only if the selection did not change
    // between the calls.
    ContentPanel* panel = SharedContentPanel();
    return panel ? panel->selectedSymEntry() : nullptr;
}

std::optional<int32_t> SelectedSymEntryType()
{
    const SymEntryInfo* entry = SelectedEntry();
    // An empty result means that no entry is selected, which keeps it apart from an entry whose
    // type is 0.
    return entry ? std::optional<int32_t>(entry->type) : std::nullopt;
}

std::optional<std::string> SelectedSymEntryObjectData()
{
    const SymEntryInfo* entry = SelectedEntry();
    // The field is itself optional, so an empty result means either no selected entry or an entry
    // without object data. The object info and description below work the same way.
    return entry ? entry->objectData : std::nullopt;
}

std::optional<std::string> SelectedSymEntryObjectInfo()
{
    const SymEntryInfo* entry = SelectedEntry();
    return entry ? entry->objectInfo : std::nullopt;
}

std::optional<std::string> SelectedSymEntryDescription()
{
    const SymEntryInfo* entry = SelectedEntry();
    return entry ? entry->objectDescription : std::nullopt;
}

std::optional<int32_t> SelectedSymEntryTextureID()
{
    const SymEntryInfo* entry = SelectedEntry();
    return entry ? std::optional<int32_t>(entry->textureID) : std::nullopt;
}

std::optional<RGBColor> SelectedSymEntryColor()
{
    const SymEntryInfo* entry = SelectedEntry();
    return entry ? std::optional<RGBColor>(entry->textureColor) : std::nullopt;
}

std::optional<int32_t> SelectedLibraryPage()
{
    ContentPanel* panel = SharedContentPanel();
    // Depends on the panel alone: a page is returned even when no entry on it is selected.
    return panel ? std::optional<int32_t>(panel->selectedCategory()) : std::nullopt;
}

}  // namespace

void InstallShellServices()
{
    // The functions above are local to this source file and are reached from outside through these
    // pointers. A new service needs an assignment here as well as its function; without it the
    // table entry keeps its earlier value.
    gShellServices.Refresh = &RefreshPlanView;
    gShellServices.SetLiveViewNeedsDisplay = &SetLiveViewNeedsDisplay;
    gShellServices.IsLiveViewVisible = &IsLiveViewVisible;
    gShellServices.TakeLiveViewEscape = &TakeLiveViewEscape;
    gShellServices.TakeMainWindowEscape = &TakeMainWindowEscape;
    gShellServices.InitializeAnimatedLVStatus = &InitializeAnimatedLVStatus;
    gShellServices.ResetAnimatedLVStatus = &ResetAnimatedLVStatus;
    gShellServices.SetLVStatusString = &SetLVStatusString;
    gShellServices.InitializeLVLightProgress = &InitializeLVLightProgress;
    gShellServices.UpdateLVLightProgress = &UpdateLVLightProgress;
    gShellServices.ResetLVLightProgress = &ResetLVLightProgress;
    gShellServices.InitializeTopoProgressIndicator = &InitializeTopoProgressIndicator;
    gShellServices.SetTopoProgressIndicatorValue = &SetTopoProgressIndicatorValue;
    gShellServices.ResetTopoProgressIndicator = &ResetTopoProgressIndicator;
    // SheetAlert calls this entry, so the alerts of the sheets also pass through ShowAlertBox.
    gShellServices.Alert = &ShowAlertBox;
    gShellServices.DocumentChanged = &DocumentChanged;
    gShellServices.LoadTraceImage = &LoadTraceImage;
    gShellServices.SelectStandardTool = &SelectStandardTool;
    gShellServices.ViewTop = &ViewTop;
    gShellServices.BeginRemovePointSheet = &BeginRemovePointSheet;
    gShellServices.SetStatusBarText = &SetStatusBarText;
    gShellServices.ClearStatusBar = &ClearStatusBar;
    gShellServices.SetElevationPane = &SetElevationPane;
    gShellServices.UpdatePropertiesState = &UpdatePropertiesState;
    gShellServices.SelectFloorMenuItem = &SelectFloorMenuItem;
    gShellServices.SelectToolSet = &SelectToolSet;
    gShellServices.CloseMainWindowSheet = &CloseMainWindowSheet;
    gShellServices.AutoScrollToPoint = &AutoScrollToPoint;
    gShellServices.SetSnapTool = &SetSnapTool;
    gShellServices.SelectedSymEntryType = &SelectedSymEntryType;
    gShellServices.SelectedSymEntryObjectData = &SelectedSymEntryObjectData;
    gShellServices.SelectedSymEntryObjectInfo = &SelectedSymEntryObjectInfo;
    gShellServices.SelectedSymEntryDescription = &SelectedSymEntryDescription;
    gShellServices.SelectedSymEntryTextureID = &SelectedSymEntryTextureID;
    gShellServices.SelectedSymEntryColor = &SelectedSymEntryColor;
    gShellServices.SelectedLibraryPage = &SelectedLibraryPage;
    InstallSheetSeams();
    InstallKeyEntrySheets();
    InstallVirtualRulerSeams();
}
