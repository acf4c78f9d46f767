#pragma once
// The component tool's document window and plan view (both builds): the
// tool's builds of the shell's window controller and plan view.
//
// The window has no floor tabs: the plan view in its scroll view, the 3D
// view beside it, the status text for the trackers' readouts and a panel of
// workspace settings (width, height, join sensitivity, nudge distance, the
// import and resize switches, the constrain choice). Its toolbar holds the
// toolset pop-up, the content and inspector toggles and three 3D view items.
// Closing the window asks the program to quit (its close confirmation).
//
// The plan view never drives the camera from the plan, updates the preview
// wall after a delete or nudge (once the undo step is recorded), forwards the
// tool's menu actions and validates the tool's menu items. Its paint starts
// the 3D view's frame before the plan is drawn.

#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/window_controller.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QDVDocument;

// The tags of the tool's menu items.
inline constexpr int kSaveDesignToLibraryTag = 20000;
inline constexpr int kTraceImageScaleTag = 5440;

class ComponentDocumentView : public QDVDocumentView {
public:
    using QDVDocumentView::QDVDocumentView;

    void deleteBackward() override;
    void nudge(int32_t command) override;
    MenuItemState validateMenuItem(int tag, const QString& title, bool checked) const override;
    bool performAction(std::string_view action, int32_t tag) override;
    // The picture goes in as in the host; the palettes stay as they are.
    void photoViewAuxletOpenPanelDidEnd(int returnCode, const QStringList& files) override;

protected:
    int16_t viewPointMarkerForPress(POINT where) const override;
    // The 3D view's redraw that follows the plan's is started first, to be
    // rasterized while the plan is painted (StartLiveViewFrameBeforePlan).
    void paintEvent(QPaintEvent* event) override;
};

class ComponentWindowController : public QDVWindowController {
public:
    explicit ComponentWindowController(QDVDocument* document);

    // The toolbar's items, by identifier, in their default order, and every
    // identifier it allows.
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();

    // Shows the workspace settings of the current document; nothing without one.
    void updateWorkspaceProperties();
    // Applies the text typed in one of the four fields.
    void controlTextDidEndEditing(QLineEdit* field);
    // The toolbar's tool set chosen: the tool reset, nothing selected, the
    // palette shows the set.
    void changeToolsetTBPopUpButton(int index);
    // The pop-up shows the item of gCurToolSet.
    void updateToolsetTBPopUpButton();
    // One object file read in the top view, centred and (unless a
    // professional mesh file) grouped; no undo step, and a failed read still
    // centres and groups whatever is selected.
    void import3DObjectOpenPanelDidEnd(int returnCode, const QStringList& files) override;

    QComboBox* toolsetTBPopUpButton() const { return toolsetTBPopUpButton_; }
    QLineEdit* workspaceWidthText() const { return workspaceWidthText_; }
    QLineEdit* workspaceHeightText() const { return workspaceHeightText_; }
    QLineEdit* joinSensitivityText() const { return joinSensitivityText_; }
    QLineEdit* nudgeRateText() const { return nudgeRateText_; }
    QCheckBox* scaleObjectsOnSizeButton() const { return scaleObjectsOnSizeButton_; }
    QCheckBox* replaceOnImportButton() const { return replaceOnImportButton_; }
    QCheckBox* scaleOnImportButton() const { return scaleOnImportButton_; }
    QButtonGroup* constrainButtons() const { return constrainButtons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Without a saved frame: right of the snap palette, on the bottom of the
    // screen's visible area, below the plan tools palette's height.
    void placeWindow();
    void setupToolbar();
    void buildWorkspacePanel();
    void adjustMenus();

    QComboBox* toolsetTBPopUpButton_ = nullptr;
    QLineEdit* workspaceWidthText_ = nullptr;
    QLineEdit* workspaceHeightText_ = nullptr;
    QLineEdit* joinSensitivityText_ = nullptr;
    QLineEdit* nudgeRateText_ = nullptr;
    QCheckBox* scaleObjectsOnSizeButton_ = nullptr;
    QCheckBox* replaceOnImportButton_ = nullptr;
    QCheckBox* scaleOnImportButton_ = nullptr;
    QButtonGroup* constrainButtons_ = nullptr;
};

// The preferences name of the window's frame.
inline constexpr const char* kDocumentWindowFrameName = "DocumentWindow";
// Where the window goes without a saved frame (frames with y down): its left
// edge 5 right of the snap palette, its bottom on the visible area's bottom,
// its height the visible height less the plan tools palette's and 5; its
// width stays.
QRect PlaceComponentWindow(const QRect& frame, const QRect& visible, const QRect& snapTools, const QRect& planTools);

// MakeWindowController: the tool's window for its one document.
std::unique_ptr<QDVWindowController> ComponentToolMakeWindowController(QDVDocument* document);

// PlanClickRulesFor: this tool's point tools 7620 and 7621 pick the current
// floor's points; a double click reopens no add-on tool nor cabinet.
PlanClickRules ComponentToolPlanClickRules();

// TopViewZoomLimits: the workspace's zoom range, 0.75 to 18.75.
ZoomLimits ComponentToolTopViewZoomLimits();

// The tool set becomes current as the toolbar's pop-up or the menu sets it.
void SetComponentToolset(int toolset);

// The shared main-window 3D view, placed beside the plan, that never takes
// the keyboard.
QWidget* PlaceComponentLiveView(QDVWindowController* window);
