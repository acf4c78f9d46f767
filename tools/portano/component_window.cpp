// The shell's window and plan view exist in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/component_window.h"

#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/records.h"
#include "engine/model/units.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "engine/plan/base_2d_view.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/command_numbers.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/sheet_controller.h"
#include "shell/core/tool_palettes.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/component_menus.h"
#include "tools/portano/component_commands.h"
#include "tools/portano/component_palettes.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/save_object.h"
#include "tools/portano/start_up.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/tracking_points.h"
#include "tools/portano/workspace_drawing.h"
#include "tools/portano/workspace_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <cstring>

namespace {

// The titles marked with QT_TRANSLATE_NOOP below use this same context; with a different one here
// they would not be found and would stay untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// These identifiers serve twice: setupToolbar compares them to choose what to build, and each
// built item carries its own as object name.
constexpr const char* kToolsetItem = "Document Toolbar Toolset Item";
constexpr const char* kContentItem = "Document Toolbar Content Item";
constexpr const char* kInspectorItem = "Document Toolbar Inspector Item";
constexpr const char* kRenderStyleItem = "LiveView Toolbar Render Style Item";
constexpr const char* kRenderFinalItem = "LiveView Toolbar Render Final Item";
constexpr const char* kGeneralOptionsItem = "LiveView Toolbar General Options Item";
constexpr const char* kFlexibleSpaceItem = "NSToolbarFlexibleSpaceItem";
constexpr const char* kSpaceItem = "NSToolbarSpaceItem";
constexpr const char* kSeparatorItem = "NSToolbarSeparatorItem";

// The title is kept untranslated and goes through Tr when the pop-up is filled; the tag is the
// tool set number that gCurToolSet holds.
struct ToolsetItem {
    const char* title;
    int tag;
};
constexpr ToolsetItem kToolsets[] = {
    {QT_TRANSLATE_NOOP("QDVWindowController", "Casings"), kCasingsToolSet},
    {QT_TRANSLATE_NOOP("QDVWindowController", "Panels"), kPanelsToolSet},
    {QT_TRANSLATE_NOOP("QDVWindowController", "Grills"), kGrillsToolSet},
};

// Builds are told apart by the text of their names, not by address. The answer chooses between the
// door and window wording of the save command.
bool IsDoorBuild() { return std::strcmp(CurrentComponentToolBuild().name, kPortanoBuild.name) == 0; }

LiveViewControllerProtocol* LiveView() { return MainWindowLiveViewController::sharedLiveViewController(); }

// The preview wall follows an edit once its undo step is recorded.
void RefitAfterEdit(DocumentModel* model)
{
    if (!model)
        return;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    UpdateCasingRelated(false);
}

// A field's length in the document's units, or its old value for a text
// that is no finite number.
std::optional<float> TypedLength(QLineEdit* field)
{
    // The text is checked before parsing and the result again after it, so neither a typed
    // non-number nor a value that parses to infinity reaches the settings.
    if (IsNonFiniteNumberText(field->text().toStdString()))
        return std::nullopt;
    LineEditField text(field);
    const float value = GetFloatItem(&text);
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

void ShowLength(QLineEdit* field, float inches)
{
    LineEditField text(field);
    SetFloatItem(&text, inches);
}

}  // namespace

// ---- the plan view ----

int16_t ComponentDocumentView::viewPointMarkerForPress(POINT where) const
{
    // Asked, as the shared press does, but the plan never moves the camera here.
    (void)ptInViewPoint(where);
    // Whatever the hit test says, the press counts as off the marker, so it is handled as an
    // ordinary press on the plan.
    return kOffViewPoint;
}

// The plan is painted in either case; only the start of a 3D frame depends on this view's document
// being the current one.
void ComponentDocumentView::paintEvent(QPaintEvent* event)
{
    // The 3D view draws the current document's scene.
    if (documentModel() && documentModel() == gCurDocument)
        StartLiveViewFrameBeforePlan();
    QDVDocumentView::paintEvent(event);
}

// The shared edit runs first, so the wall is fitted to what is left after the deletion. The refit
// is made even if nothing was deleted.
void ComponentDocumentView::deleteBackward()
{
    QDVDocumentView::deleteBackward();
    RefitAfterEdit(documentModel());
}

// Same order as for deleting: the objects move first, then the wall is fitted to their new places.
void ComponentDocumentView::nudge(int32_t command)
{
    QDVDocumentView::nudge(command);
    RefitAfterEdit(documentModel());
}

QDVDocumentView::MenuItemState ComponentDocumentView::validateMenuItem(int tag, const QString& title,
                                                                       bool checked) const
{
    DocumentModel* model = documentModel();
    const DocState* settings = model ? model->itsDocState : nullptr;
    const Layer* layer = model ? model->itsCurLayer : nullptr;
    // The cases below read the layer, so without a document, its settings or a current layer the
    // item is disabled, with its title and check mark passed back as they came.
    if (!settings || !layer)
        return {false, checked, title};
    switch (tag) {
    case command::kTraceImagePathItem: {
        // Enabling and title are decided by the host under its own trace image tag; only the check
        // mark is overruled, since this item never shows one.
        MenuItemState state = QDVDocumentView::validateMenuItem(command::kTraceImageItem, title, false);
        state.checked = false;
        return state;
    }
    case kSaveDesignToLibraryTag:
        // Offered as soon as the current layer holds an object; the title passed in is replaced by
        // the wording of the running build.
        return {layer->firstObject != nullptr, checked,
                Tr(IsDoorBuild() ? "Save Door to Library..." : "Save Window to Library...")};
    case kCasingsToolSet:
    case kPanelsToolSet:
    case kGrillsToolSet:
        // The mark follows the current tool set and ignores the state passed in, so one of the
        // three is marked at a time.
        return {true, gCurToolSet == tag, title};
    default:
        return QDVDocumentView::validateMenuItem(tag, title, checked);
    }
}

void ComponentDocumentView::photoViewAuxletOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    insertPhotoViewImage(returnCode, files);
}

// Actions are offered to the tool's own handler first, then matched here, and go to the host last.
// True means the action is dealt with, which is also how the ones that do nothing here are kept
// from the host.
bool ComponentDocumentView::performAction(std::string_view action, int32_t tag)
{
    if (ComponentEventHandler::sharedEventHandler()->performAction(action, tag))
        return true;
    if (action == "saveDesignToLibrary:") {
        // Saving from the menu never quits the program.
        SaveObjectToLibraryAndTerminate(false);
        return true;
    }
    if (action == "setToolset:") {
        SetComponentToolset(tag);
        // SetComponentToolset leaves the toolbar pop-up alone, so a choice made from a menu is
        // shown there separately. The cast also covers having no main window or one of another
        // kind.
        if (auto* window = dynamic_cast<ComponentWindowController*>(SharedMainWindowController()))
            window->updateToolsetTBPopUpButton();
        return true;
    }
    // Nothing here exports VRML: the export would write no file. The 3D view
    // is a preview: its image is neither exported nor printed.
    if (action == "exportVRML:" || action == "exportLiveViewImage:" || action == "print3DLiveView:")
        return true;
    return QDVDocumentView::performAction(action, tag);
}

// ---- the window ----

ComponentWindowController::ComponentWindowController(QDVDocument* document)
    : QDVWindowController(document, new ComponentDocumentView())
{
    // No floors, no tabs: the plan fills its container.
    docTabView()->hide();
    // The toolbar and the panel must exist before the two updates at the end, which return without
    // effect while their controls are still null.
    setupToolbar();
    buildWorkspacePanel();
    adjustMenus();

    placeWindow();

    DocumentModel* model = document->documentModel();
    // The updates below read the current document's settings, so the new document is made current
    // until the constructor returns.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    // Assigned directly: going through SetComponentToolset would also reset the tool, deselect the
    // layers and refresh the main window.
    gCurToolSet = kCasingsToolSet;
    if (PlanToolPalette* plan = SharedPlanToolPalette())
        plan->loadToolPaletteForPlan(kCasingsToolSet);
    updateToolsetTBPopUpButton();
    updateWorkspaceProperties();
}

// Puts the window right of the snap tools and down to the bottom of the screen area, its width
// unchanged. With a visible area of 1440 by 900 at the origin, plan tools 60 high and snap tools
// 40 wide at x 0, the height is 900 - 60 - 5 = 835, the top 65 and the left edge 45.
QRect PlaceComponentWindow(const QRect& frame, const QRect& visible, const QRect& snapTools, const QRect& planTools)
{
    const int height = visible.height() - planTools.height() - 5;
    return QRect(snapTools.x() + snapTools.width() + 5, visible.y() + visible.height() - height, frame.width(),
                 height);
}

void ComponentWindowController::placeWindow()
{
    QMainWindow* main = window();
    AppController* app = AppController::sharedAppController();
    QScreen* screen = QGuiApplication::primaryScreen();
    // The computed place is used only as long as no frame is stored under the window's key; after
    // that the user's own placement counts.
    if (app && screen && !QSettings().contains(WindowFrameKey(kDocumentWindowFrameName))) {
        QWidget* snap = app->panel(AppController::kSnapTools)->window();
        QWidget* plan = app->panel(AppController::kPlanTools)->window();
        if (snap && plan) {
            const QRect frame = main->frameGeometry();
            const QRect placed = PlaceComponentWindow(frame, screen->availableGeometry(), snap->frameGeometry(),
                                                      plan->frameGeometry());
            const QRect inner = main->geometry();
            // setGeometry takes the rectangle inside the window's decoration, while the placement
            // is for the outer frame. Each side is therefore moved by the present difference
            // between the two: a title bar 28 high lowers the inner top by 28.
            main->setGeometry(placed.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                              inner.right() - frame.right(), inner.bottom() - frame.bottom()));
        }
    }
    // Runs in both cases and last, so a stored frame has the final say over the place.
    RestoreWindowFrame(main, kDocumentWindowFrameName);
}

// setupToolbar walks this list from left to right, so its order is the toolbar's order. A new
// identifier also needs a branch there, or nothing is added for it.
QStringList ComponentWindowController::toolbarDefaultItemIdentifiers()
{
    return {kToolsetItem,       kFlexibleSpaceItem, kContentItem,      kInspectorItem,
            kFlexibleSpaceItem, kRenderStyleItem,   kRenderFinalItem, kGeneralOptionsItem};
}

// Holds each default item once, and the fixed space and the separator besides.
QStringList ComponentWindowController::toolbarAllowedItemIdentifiers()
{
    return {kToolsetItem,   kRenderStyleItem,   kRenderFinalItem, kGeneralOptionsItem, kInspectorItem,
            kContentItem,   kFlexibleSpaceItem, kSpaceItem,       kSeparatorItem};
}

void ComponentWindowController::setupToolbar()
{
    QToolBar* toolbar = docToolbar();
    toolbar->clear();
    // The host's floor pop-up and plan menu are not used here.
    activeFloorTBPopUpButton()->hide();

    // Makes an action owned by the toolbar but does not add it; each branch adds it itself once
    // its menu or handler is attached.
    const auto item = [toolbar](const char* identifier, const char* label, const char* paletteLabel,
                                const char* toolTip, const QIcon& icon) {
        auto* action = new QAction(icon, Tr(label), toolbar);
        action->setObjectName(QLatin1String(identifier));
        action->setIconText(Tr(label));
        action->setProperty("paletteLabel", Tr(paletteLabel));
        if (toolTip)
            action->setToolTip(Tr(toolTip));
        return action;
    };
    for (const QString& identifier : toolbarDefaultItemIdentifiers()) {
        if (identifier == QLatin1String(kFlexibleSpaceItem)) {
            // QToolBar has no stretching space of its own, so an empty expanding widget stands in.
            // The two in the default list share the free width, which leaves Content and Inspector
            // between them.
            auto* space = new QWidget(toolbar);
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            toolbar->addWidget(space)->setObjectName(identifier);
        } else if (identifier == QLatin1String(kToolsetItem)) {
            auto* view = new QWidget(toolbar);
            view->setObjectName(QStringLiteral("toolsetTBView"));
            auto* row = new QHBoxLayout(view);
            row->setContentsMargins(2, 0, 2, 0);
            toolsetTBPopUpButton_ = new QComboBox(view);
            toolsetTBPopUpButton_->setObjectName(QStringLiteral("toolsetTBPopUpButton"));
            // Without focus the pop-up cannot take the keyboard away from the plan.
            toolsetTBPopUpButton_->setFocusPolicy(Qt::NoFocus);
            for (const ToolsetItem& set : kToolsets)
                toolsetTBPopUpButton_->addItem(Tr(set.title), set.tag);
            row->addWidget(toolsetTBPopUpButton_);
            // activated comes from the user's choice only. When updateToolsetTBPopUpButton sets
            // the index in code, the tool set is not applied a second time.
            connect(toolsetTBPopUpButton_, &QComboBox::activated, this,
                    [this](int index) { changeToolsetTBPopUpButton(index); });
            // The action takes ownership of the widget row given to it, so the row lives as long
            // as the action does.
            auto* action = new QWidgetAction(toolbar);
            action->setDefaultWidget(view);
            action->setObjectName(identifier);
            action->setText(Tr("Toolset"));
            action->setProperty("paletteLabel", Tr("Toolset"));
            // Its menu form: the tool sets, as the toolset menu offers them.
            QMenu* menu = ComponentToolToolbarToolsetMenu(toolbar);
            menu->setTitle(Tr("Toolset"));
            action->setMenu(menu);
            toolbar->addAction(action);
        } else if (identifier == QLatin1String(kContentItem)) {
            QAction* action = item(kContentItem, "Content", "Content Library", "Toggle the content library",
                                   QIcon(QStringLiteral(":/DocTBContentLib.png")));
            connect(action, &QAction::triggered, this, [] { QDVApplication::togglePanel(14005); });
            toolbar->addAction(action);
        } else if (identifier == QLatin1String(kInspectorItem)) {
            QAction* action = item(kInspectorItem, "Inspector", "Inspector", "Toggle the object inspector",
                                   QIcon(QStringLiteral(":/DocTBInspect.png")));
            connect(action, &QAction::triggered, this, [] { QDVApplication::togglePanel(14004); });
            toolbar->addAction(action);
        } else if (identifier == QLatin1String(kRenderStyleItem)) {
            QAction* action = item(kRenderStyleItem, "Style", "Rendering Style", "Choose rendering style",
                                   LiveViewToolbarImage("LVTBRenderStyle.png"));
            // Without a menu the item is still added, as a plain button.
            if (QMenu* menu = ContextMenuFactory::toolbarLiveViewRenderStyleMenu(toolbar)) {
                menu->setTitle(Tr("Style"));
                action->setMenu(menu);
            }
            toolbar->addAction(action);
            // The tool button exists only after the action was added. The action has no handler of
            // its own, so a click must open the menu at once.
            if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action))) {
                button->setPopupMode(QToolButton::InstantPopup);
                button->setFixedSize(32, 32);
            }
        } else if (identifier == QLatin1String(kRenderFinalItem)) {
            QAction* action = item(kRenderFinalItem, "Render", "Final Render", "Perform a final render",
                                   LiveViewToolbarImage("LVTBFinal.png"));
            // The 3D view is looked up at the click, not when the toolbar is built, so no pointer
            // to it is kept here.
            connect(action, &QAction::triggered, this, [] { LiveView()->renderFinal(); });
            toolbar->addAction(action);
        } else if (identifier == QLatin1String(kGeneralOptionsItem)) {
            QAction* action = item(kGeneralOptionsItem, "3D Settings", "3D Settings",
                                   "Set 3D options such as navigation speed", LiveViewToolbarImage("LVTBGeneralOptions.png"));
            connect(action, &QAction::triggered, this, [] { LiveView()->showRenderProperties(); });
            toolbar->addAction(action);
        }
    }
}

// Builds the row of workspace controls in the status bar. The text fields go through
// controlTextDidEndEditing, while the check boxes and radio buttons write their globals directly
// and record no undo step.
void ComponentWindowController::buildWorkspacePanel()
{
    auto* panel = new QWidget(window());
    panel->setObjectName(QStringLiteral("workspacePanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    const auto field = [this, panel, row](const char* name, const char* label) {
        row->addWidget(new QLabel(Tr(label), panel));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(70);
        row->addWidget(edit);
        // editingFinished comes with Return and also when the focus leaves, so the handler runs
        // for fields whose text was never changed.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { controlTextDidEndEditing(edit); });
        return edit;
    };
    workspaceWidthText_ = field("workspaceWidthText", "Width:");
    workspaceHeightText_ = field("workspaceHeightText", "Height:");
    joinSensitivityText_ = field("joinSensitivityText", "Join Sensitivity:");
    nudgeRateText_ = field("nudgeRateText", "Nudge:");
    const auto toggle = [this, panel, row](const char* name, const char* label, uint8_t* flag) {
        auto* box = new QCheckBox(Tr(label), panel);
        box->setObjectName(QLatin1String(name));
        box->setFocusPolicy(Qt::NoFocus);
        row->addWidget(box);
        // The lambda keeps the pointer itself, so a flag passed here must outlive the box; the
        // globals used below do.
        connect(box, &QCheckBox::toggled, this, [flag](bool on) { *flag = on ? 1 : 0; });
        return box;
    };
    scaleObjectsOnSizeButton_ = toggle("scaleObjectsOnSizeButton", "Scale Objects", &gScaleObjectsOnWindowSize);
    replaceOnImportButton_ = toggle("replaceOnImportButton", "Replace on Import", &gReplaceOnImport);
    scaleOnImportButton_ = toggle("scaleOnImportButton", "Scale on Import", &gScaleOnImport);
    constrainButtons_ = new QButtonGroup(panel);
    const char* const constrainTitles[] = {QT_TRANSLATE_NOOP("QDVWindowController", "Angles"),
                                           QT_TRANSLATE_NOOP("QDVWindowController", "Pitches")};
    for (int tag = 0; tag < 2; ++tag) {
        auto* cell = new QRadioButton(Tr(constrainTitles[tag]), panel);
        cell->setObjectName(QStringLiteral("constrainCell%1").arg(tag));
        cell->setFocusPolicy(Qt::NoFocus);
        // The ids 0 and 1 are the values of gSnapToPitch, which is how the choice is stored and
        // later shown again.
        constrainButtons_->addButton(cell, tag);
        row->addWidget(cell);
    }
    // idClicked reports clicks only, so checking a button in code does not write the setting back.
    connect(constrainButtons_, &QButtonGroup::idClicked, this, [](int tag) { gSnapToPitch = tag == 1 ? 1 : 0; });
    // A permanent widget stays visible while temporary status messages are shown.
    window()->statusBar()->addPermanentWidget(panel);
}

void ComponentWindowController::adjustMenus()
{
    QMenuBar* bar = window()->menuBar();
    // The File menu is found by place, as the first of the bar. With an empty bar, or a first
    // entry without a menu, the menus stay as they are.
    QMenu* file = bar->actions().isEmpty() ? nullptr : bar->actions().first()->menu();
    if (!file)
        return;
    // actions() returns a copy of the list, so taking entries out of the menu does not disturb the
    // loop.
    for (QAction* action : file->actions()) {
        // Nothing here exports VRML: the export would write no file.
        if (action->property("action").toString() == QLatin1String("exportVRML:")) {
            file->removeAction(action);
            action->deleteLater();
        }
    }
    // Read after the removal above, so the anchor is never the action about to be deleted. In an
    // empty menu it is null, and the new entries are simply appended.
    QAction* before = file->actions().isEmpty() ? nullptr : file->actions().first();
    // AddCommandItem puts its item into a menu, so the command is made in a temporary menu and
    // then moved to the top of the File menu.
    auto* save = new QMenu(file);
    QAction* item = AddCommandItem(save, Tr(IsDoorBuild() ? "Save Door to Library..." : "Save Window to Library..."),
                                   kSaveDesignToLibraryTag, "saveDesignToLibrary:");
    save->removeAction(item);
    // The File menu becomes the item's parent before the temporary menu is deleted, since a Qt
    // parent deletes its children with it.
    item->setParent(file);
    file->insertAction(before, item);
    file->insertSeparator(before);
    delete save;
}

void ComponentWindowController::import3DObjectOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    // Goes on only for an accepted panel with exactly one file, and only if the current document
    // has settings, layers and a current layer, which the steps below need.
    if (returnCode != 1 || files.size() != 1 || !gCurDocument || !gCurDocument->itsDocState ||
        !gCurDocument->itsLayers || !gCurDocument->itsCurLayer)
        return;
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    handler->viewTop();
    // The encoded path is kept in a variable because the readers get a pointer into it.
    const QByteArray path = QFile::encodeName(files.front());
    // Decided once, because it selects both the reader and whether the result is grouped
    // afterwards.
    const bool fgPro = IsPathFgPro(path.constData());
    {
        // Cleared whatever the read gives, so a later open replaces layers as usual.
        const ScopedGlobal<uint8_t> reading(gOpenSymbol, 1);
        // The objects already in the design are deselected before the read, so they are not part
        // of the selection when centring and grouping follow.
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 1);
        if (fgPro)
            FgProFileRead(path.constData());
        else
            ObjectFileRead(path.constData());
        FloatRect placed{};
        CenterObjects(true, &placed);
        // What ObjectFileRead brought in is grouped here; objects from the other reader are left
        // ungrouped.
        if (!fgPro)
            handler->groupNoRedraw();
    }
    // One redraw at the end, after the reading flag has its old value back.
    Refresh();
}

void ComponentWindowController::updateToolsetTBPopUpButton()
{
    if (!toolsetTBPopUpButton_)
        return;
    const int index = toolsetTBPopUpButton_->findData(static_cast<int>(gCurToolSet));
    // A tool set that is not in the list gives -1 and leaves the shown entry as it was.
    if (index >= 0)
        toolsetTBPopUpButton_->setCurrentIndex(index);
}

void ComponentWindowController::changeToolsetTBPopUpButton(int index)
{
    SetComponentToolset(toolsetTBPopUpButton_->itemData(index).toInt());
}

void ComponentWindowController::updateWorkspaceProperties()
{
    DocState* settings = CurrentDocState();
    // Also covers a call made before the panel is built, when the fields are still null.
    if (!settings || !workspaceWidthText_)
        return;
    // gCasingSize is in screen units, so the difference of its edges is converted back to a plan
    // length before it is shown in the document's units.
    ShowLength(workspaceWidthText_, ConvertScreenToWorld(gCasingSize.floatRight - gCasingSize.floatLeft, settings,
                                                         false));
    ShowLength(workspaceHeightText_, ConvertScreenToWorld(gCasingSize.floatBottom - gCasingSize.floatTop, settings,
                                                          false));
    // The boxes store into their globals on toggled; with the signals blocked, showing a value
    // cannot write it.
    const QSignalBlocker a(scaleObjectsOnSizeButton_), b(replaceOnImportButton_), c(scaleOnImportButton_);
    scaleObjectsOnSizeButton_->setChecked(gScaleObjectsOnWindowSize != 0);
    replaceOnImportButton_->setChecked(gReplaceOnImport != 0);
    scaleOnImportButton_->setChecked(gScaleOnImport != 0);
    // Shown as a whole number: a fraction is cut off in the text but stays in the stored value.
    joinSensitivityText_->setText(QString::number(static_cast<int>(gJoinSens)));
    ShowLength(nudgeRateText_, NudgeDistance());
    constrainButtons_->button(gSnapToPitch ? 1 : 0)->setChecked(true);
}

// The branches share one pattern: read the text, apply it if it is a finite number, then write the
// value in force back into the field. A refused or adjusted entry is thus replaced by what really
// applies.
void ComponentWindowController::controlTextDidEndEditing(QLineEdit* field)
{
    DocumentModel* model = document()->documentModel();
    if (!model || !model->itsDocState || !field)
        return;
    // Sizes, redraw and undo below act on the current document, which need not be this window's
    // when the focus leaves a field.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    if (field == workspaceWidthText_ || field == workspaceHeightText_) {
        const bool width = field == workspaceWidthText_;
        const WorkspaceSide side = width ? WorkspaceSide::kWidth : WorkspaceSide::kHeight;
        // The size is set only if the text was readable, and the recentring, redraw and undo step
        // follow only if SetWorkspaceSize returns true. A refused size leaves no empty undo step.
        if (const std::optional<float> typed = TypedLength(field); typed && SetWorkspaceSize(side, *typed)) {
            CentreViewOnWorkspace(docView());
            Refresh();
            StoreUndo(Tr(width ? "Workspace Width" : "Workspace Height").toUtf8().constData());
        }
        // Outside the condition on purpose of the readback: the field shows the actual size even
        // when the typed one was not taken.
        ShowLength(field, WorkspaceSize(side));
    } else if (field == joinSensitivityText_) {
        if (const std::optional<float> typed = TypedLength(field))
            gJoinSens = JoinSensitivityFromTyped(*typed);
        // Unlike the lengths, the sensitivity is shown as a bare whole number without units.
        field->setText(QString::number(static_cast<int>(gJoinSens)));
    } else if (field == nudgeRateText_) {
        if (const std::optional<float> typed = TypedLength(field))
            SetNudgeDistance(NudgeDistanceFromTyped(*typed));
        ShowLength(field, NudgeDistance());
    }
}

// Handles the main window's close, move and resize; everything except the close also goes on to
// the host's filter.
bool ComponentWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window()) {
        if (event->type() == QEvent::Close) {
            // The document never closes alone: the program's quit asks first.
            event->ignore();
            // Quitting waits for the event loop, so the window is not torn down while its own
            // close event is still being handled. Tied to this object, the call is dropped if the
            // controller goes first.
            QTimer::singleShot(0, this, [] { TerminateApplication(); });
            return true;
        }
        // Stored on each move and resize under the key placeWindow looks for, so the next start
        // finds the last frame.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            SaveWindowFrame(window(), kDocumentWindowFrameName);
        if (event->type() == QEvent::Resize) {
            // A new size makes the rendered picture stale; both flags are set even when there is
            // no 3D view yet.
            gRenderDirty = 1;
            gRefreshRender = 1;
            if (QWidget* view = liveViewOGLView()) {
                const ScopedGlobal<uint8_t> noInterrupt(gDisableRenderInterrupt, 1);
                view->update();
            }
        }
    }
    return QDVWindowController::eventFilter(watched, event);
}

// ---- the slots ----

std::unique_ptr<QDVWindowController> ComponentToolMakeWindowController(QDVDocument* document)
{
    return std::make_unique<ComponentWindowController>(document);
}

// The two numbers are the tool's insert and remove point codes, as in kComponentInsertPointTool
// and kComponentRemovePointTool.
PlanClickRules ComponentToolPlanClickRules() { return {7620, 7621, false}; }

ZoomLimits ComponentToolTopViewZoomLimits() { return {kWorkspaceMinZoom, kWorkspaceMaxZoom}; }

// The set number is stored first, because the steps after it redraw the plan and reload the
// palette for the new set. Changing sets also resets the tool and clears the selection; the
// toolbar pop-up is left to the caller.
void SetComponentToolset(int toolset)
{
    gCurToolSet = static_cast<int16_t>(toolset);
    ResetStandardTool(true);
    if (gCurDocument && gCurDocument->itsLayers)
        SelectAllLayers(gCurDocument->itsLayers, 2, 0);
    // Each of the remaining steps is skipped when its window or palette does not exist, so the set
    // can be changed without them.
    if (QDVWindowController* window = SharedMainWindowController())
        window->refreshDocumentVisibleView();
    if (PlanToolPalette* plan = SharedPlanToolPalette())
        plan->loadToolPaletteForPlan(toolset);
}

QWidget* PlaceComponentLiveView(QDVWindowController* window)
{
    QWidget* view = PlaceMainWindowLiveView(window);
    // A passive preview: keys always go to the plan, clicks still navigate.
    if (view)
        view->setFocusPolicy(Qt::NoFocus);
    // May be null if no view was placed, so a caller has to check.
    return view;
}

#endif
