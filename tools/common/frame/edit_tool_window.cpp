/*
 * Ties the current edit tool to what shows it: the segments, the menu check marks and the plan
 * cursor. Commands pass through SetEditToolUsingCommand to SetEditTool, which checks the segment,
 * stores gCurTool, sets the cursor and redraws. A press on a segment goes the other way: the
 * control changes only its own check marks and reports through `changed`, and whoever set that
 * callback has to choose the tool. SetUpEditToolToolbar places the control, the floor item and the
 * inspector item on the window's toolbar.
 */
#include "tools/common/frame/edit_tool_window.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "tools/common/edit_tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

// Null until a window sets it; SetEditTool then works without a control.
QDVSegmentedControl* gEditToolButtons = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

QWidget* Space(QWidget* parent, bool flexible)
{
    auto* space = new QWidget(parent);
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(8);
    // SetUpEditToolToolbar finds old flexible spaces by this name when it empties the bar.
    space->setObjectName(QString::fromLatin1(flexible ? kToolbarFlexibleSpace : "NSToolbarSpaceItem"));
    return space;
}

// The menu and ValidateEditToolCommand read these rows, but the tool is chosen by
// EditToolForCommand. The tool column must agree with that function, or the check mark lands on
// another command than the one chosen.
struct EditCommand {
    int32_t command;
    const char* title;
    int16_t tool;
};
constexpr EditCommand kEditCommands[] = {
    {3000, "Selection", kArrowTool}, {3001, "Resize Segment", kKeyEntryTool}, {3002, "Rotate", kRotateTool},
    {3003, "Pan", 204},               {3004, "Zoom", 203},
};
}  // namespace

QDVSegmentedControl::QDVSegmentedControl(const std::vector<int>& tags, QWidget* parent)
    : QWidget(parent), tags_(tags), group_(new QButtonGroup(this))
{
    // Not exclusive: the control may show no segment.
    group_->setExclusive(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int tag : tags_) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setObjectName(QStringLiteral("editToolSegment%1").arg(tag));
        button->setFixedSize(32, 28);
        // The tag becomes the button's id, by which later lookups find it. Tags must be distinct
        // and not -1: Qt replaces an id of -1 with one of its own, and -1 stands for no segment
        // here.
        group_->addButton(button, tag);
        // The button takes its own mouse events, so the control sees a double click only through
        // this filter.
        button->installEventFilter(this);
        layout->addWidget(button);
    }
    // idClicked comes from clicks and not from setChecked, so selecting a segment in code never
    // calls `changed`.
    connect(group_, &QButtonGroup::idClicked, this, [this](int tag) { pressed(tag); });
}

int QDVSegmentedControl::selectedTag() const
{
    for (const int tag : tags_) {
        if (group_->button(tag)->isChecked())
            return tag;
    }
    return -1;
}

void QDVSegmentedControl::selectSegmentWithTag(int tag)
{
    // Sets every segment, not just the wanted one, because the group does not uncheck the others.
    // With -1 nothing matches and all end unchecked.
    for (const int t : tags_)
        group_->button(t)->setChecked(t == tag);
}

void QDVSegmentedControl::removeSegmentSelection() { selectSegmentWithTag(-1); }

QAbstractButton* QDVSegmentedControl::segmentWithTag(int tag) const { return group_->button(tag); }

QAbstractButton* QDVSegmentedControl::segment(int index) const
{
    return index >= 0 && index < segmentCount() ? group_->button(tags_[static_cast<size_t>(index)]) : nullptr;
}

void QDVSegmentedControl::setSegmentToolTip(int index, const QString& text)
{
    if (QAbstractButton* button = segment(index))
        button->setToolTip(text);
}

// Qt has already toggled the button when this runs, so isChecked gives the new state. With 203
// checked, a press on 204 unchecks 203 and reports 204; a second press on 204 reports -1.
void QDVSegmentedControl::pressed(int tag)
{
    // A press checks its segment alone; a press on the checked one unchecks it.
    const bool on = group_->button(tag)->isChecked();
    selectSegmentWithTag(on ? tag : -1);
    if (changed)
        changed(on ? tag : -1, false);
}

bool QDVSegmentedControl::eventFilter(QObject* watched, QEvent* event)
{
    // The first click of a double click has already gone through pressed() and may have unchecked
    // the segment, so it is checked again here. On a checked 204, `changed` gets (-1, false), then
    // (204, true). Returning true keeps the event from the button, which would otherwise toggle
    // once more.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const int tag : tags_) {
            if (group_->button(tag) == watched) {
                selectSegmentWithTag(tag);
                if (changed)
                    changed(tag, true);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<const char*> EditToolToolbarDefaultItems()
{
    return {kToolbarActiveFloorItem, kToolbarFlexibleSpace, kToolbarEditToolsItem, kToolbarFlexibleSpace,
            kToolbarInspectorItem};
}

std::vector<const char*> EditToolToolbarAllowedItems()
{
    return {kToolbarActiveFloorItem, kToolbarEditToolsItem, kToolbarInspectorItem, kToolbarFlexibleSpace,
            "NSToolbarSpaceItem", "NSToolbarSeparatorItem"};
}

void SetUpEditToolToolbar(QDVWindowController& controller, QDVSegmentedControl* control,
                          const std::vector<const char*>& items,
                          const std::function<QAction*(QToolBar*, const QString&)>& otherItem)
{
    QToolBar* toolbar = controller.docToolbar();
    if (!toolbar)
        return;
    // The floor item stays; everything else the host put there goes.
    QAction* floorItem = nullptr;
    // Found before clear(), which takes the actions off the bar without deleting this one, so it
    // can be added again below.
    for (QAction* action : toolbar->actions()) {
        if (action->objectName() == QLatin1String(kToolbarActiveFloorItem))
            floorItem = action;
    }
    toolbar->clear();
    // Only direct children are looked at: the segments are tool buttons too, but belong to the
    // control. The button named qt_toolbar_ext_button is Qt's own, for items that do not fit, and
    // must survive.
    for (QWidget* child : toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->objectName() == QLatin1String(kToolbarFlexibleSpace) || qobject_cast<QToolButton*>(child)) {
            if (child->objectName() != QLatin1String("qt_toolbar_ext_button"))
                child->deleteLater();
        }
    }
    for (const char* identifier : items) {
        const QString name = QString::fromLatin1(identifier);
        // The caller's function is asked first, so it can also replace a shared item. An
        // identifier that no branch takes adds nothing.
        if (QAction* own = otherItem ? otherItem(toolbar, name) : nullptr) {
            own->setObjectName(name);
            // Without a parent nobody would delete the action; the toolbar takes it over.
            if (!own->parent())
                own->setParent(toolbar);
            toolbar->addAction(own);
        } else if (name == QLatin1String(kToolbarActiveFloorItem) && floorItem) {
            toolbar->addAction(floorItem);
        } else if (name == QLatin1String(kToolbarEditToolsItem) && control) {
            auto* item = new QWidgetAction(toolbar);
            // The action now owns the control and deletes it when it goes itself, which happens
            // with the toolbar at the latest.
            item->setDefaultWidget(control);
            item->setText(Tr("Editing Tools"));
            item->setObjectName(name);
            item->setMenu(ToolbarEditToolsMenu(toolbar));
            toolbar->addAction(item);
            control->show();
        } else if (name == QLatin1String(kToolbarInspectorItem)) {
            QAction* item = toolbar->addAction(Tr("Inspector"));
            item->setIcon(QIcon(QStringLiteral(":/DocTBInspect.png")));
            item->setObjectName(name);
            item->setToolTip(Tr("Toggle the object inspector"));
            QObject::connect(item, &QAction::triggered, item, [] { QDVApplication::togglePanel(14004); });
        } else if (name == QLatin1String(kToolbarFlexibleSpace)) {
            toolbar->addWidget(Space(toolbar, true));
        }
    }
}

QMenu* ToolbarEditToolsMenu(QWidget* parent)
{
    auto* menu = new QMenu(Tr("Editing Tools"), parent);
    for (const EditCommand& c : kEditCommands) {
        // The titles are not translated.
        QAction* item = menu->addAction(QString::fromLatin1(c.title));
        item->setData(c.command);
        const int32_t command = c.command;
        QObject::connect(item, &QAction::triggered, item, [command] { SetEditToolUsingCommand(command); });
    }
    return menu;
}

void SetPlanCursor(const QCursor& cursor)
{
    AppController* app = AppController::sharedAppController();
    if (QDVDocumentView* view = app ? app->mainWindowDocumentView() : nullptr)
        view->setCursor(cursor);
}

void SetPlanCursorForTool(int16_t tool)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer || !gCurDocument->itsLayers)
        return;
    AppController* app = AppController::sharedAppController();
    // Without an app controller 203 falls through to the arrow, but SetPlanCursor then has no view
    // to set it on.
    if (tool == 203 && app)
        SetPlanCursor(app->zoomCursor());
    else if (tool == 204)
        SetPlanCursor(Qt::OpenHandCursor);
    else if (tool == kRotateTool)
        SetPlanCursor(Qt::CrossCursor);
    else
        SetPlanCursor(Qt::ArrowCursor);
}

void SetEditToolUsingCommand(int32_t command) { SetEditTool(EditToolForCommand(command)); }

void SetEditTool(int16_t tool)
{
    // A tool without a segment clears the control.
    if (gEditToolButtons)
        gEditToolButtons->selectSegmentWithTag(tool);
    if (tool != gCurTool)
        gCurTool = tool;
    // Cursor and redraw come after gCurTool is stored, so drawing finds the new tool.
    SetPlanCursorForTool(tool);
    Refresh();
}

// `checked` may be null, and is left untouched for an unknown tag. With gCurTool at 204, tag 3003
// sets it true and tag 3004 sets it false; both return true.
bool ValidateEditToolCommand(int tag, bool* checked)
{
    for (const EditCommand& c : kEditCommands) {
        if (c.command == tag) {
            if (checked)
                *checked = gCurTool == c.tool;
            return true;
        }
    }
    return false;
}

// The macro only marks the text for translation; the caller gets the English and must translate it
// in the context "ContextMenuFactory".
const char* ToolSolidRenderStyleTitle() { return QT_TRANSLATE_NOOP("ContextMenuFactory", "Solid Render"); }
