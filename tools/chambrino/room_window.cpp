// A window of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/chambrino/room_window.h"

#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/inspector_panel.h"
#include "shell/core/window_controller.h"
#include "tools/chambrino/room_entry.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_merge.h"
#include "tools/common/edit_tools.h"
#include "tools/common/frame/edit_tool_window.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Looks a text up in the shared window's translation context. Qt returns the source text when
// there is no translation.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// Set by the constructor and cleared by the destructor, so the tool hook and SetUpRoomToolWindow
// can tell whether a window exists.
RoomWindowController* sMainRoomWindow = nullptr;

constexpr int kRowHeight = 60;
constexpr int kTableWidth = 230;

// A row's cell: shows a view it does not own, and gives it back when it goes.
class RoomTableViewCell : public QWidget {
public:
    explicit RoomTableViewCell(QWidget* subview) : subview_(subview)
    {
        // The layout makes the view a child of the cell. Without release() it would therefore be
        // deleted together with the cell.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (subview) {
            layout->addWidget(subview);
            subview->show();
        }
    }
    ~RoomTableViewCell() override { release(); }

    // The view leaves the cell, which the table deletes later.
    void release()
    {
        // The parent test leaves a view alone that has meanwhile moved into another cell.
        if (subview_ && subview_->parent() == this) {
            subview_->hide();
            subview_->setParent(nullptr);
        }
        subview_ = nullptr;
    }

private:
    // Becomes null by itself if the view's owner deletes the view first, so release() then has
    // nothing to do.
    QPointer<QWidget> subview_;
};

DocState* Settings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

// The inspector is the tool's only panel: without a saved frame it goes to
// the top right of the screen's visible area, 5 in from both edges.
void PlaceInspectorPanel()
{
    AppController* app = AppController::sharedAppController();
    FloatingPanel* panel = app ? app->panel(AppController::kInspector) : nullptr;
    QWidget* inspector = panel ? panel->window() : nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!inspector || !screen)
        return;
    const QString key = WindowFrameKey(AppController::panelFrameName(AppController::kInspector));
    if (!QSettings().contains(key)) {
        // A window never given a size is fitted to its contents first, because the position below
        // depends on its width.
        if (!inspector->testAttribute(Qt::WA_Resized))
            inspector->adjustSize();
        const QRect visible = screen->availableGeometry();
        const QSize size = inspector->frameGeometry().size();
        // With a visible area starting at x 0, 1440 wide, and a panel 300 wide, x is 0 + 1440 -
        // 300 - 5 = 1135.
        inspector->move(visible.x() + visible.width() - size.width() - 5, visible.y() + 5);
    }
    panel->setAutoSaveName();
}

}  // namespace

int RoomTableViewController::numberOfRows() const
{
    return delegate_ ? delegate_->numberOfRowsInTableView(subviewTableView_) : 0;
}

// Rebuilds the rows in two passes: the old cells give up their views, then new cells take the
// views the delegate returns. The delegate may return the same views again, so the first pass must
// be finished before the second starts.
void RoomTableViewController::reloadTableView()
{
    if (!subviewTableView_)
        return;
    for (int row = 0; row < subviewTableView_->rowCount(); ++row) {
        // The view has to leave before removeCellWidget, which schedules the cell and whatever is
        // still inside it for deletion.
        if (auto* cell = dynamic_cast<RoomTableViewCell*>(subviewTableView_->cellWidget(row, 0)))
            cell->release();
        subviewTableView_->removeCellWidget(row, 0);
    }
    // Without a delegate this is 0, so the loop below never reaches the delegate_ call. Keep the
    // two together.
    const int rows = numberOfRows();
    subviewTableView_->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        QWidget* view = delegate_->tableViewViewForRow(subviewTableView_, row);
        // A null view is allowed and gives an empty cell.
        subviewTableView_->setCellWidget(row, 0, new RoomTableViewCell(view));
    }
}

// Turns the shared window into the room tool's. The main window is the QObject parent and so
// deletes this controller; the table and the edit-tool control are its children too. The order
// matters: the controls exist before the table is filled, and the tool is reset last, when
// everything it touches is in place.
RoomWindowController::RoomWindowController(QDVWindowController& window) : QObject(window.window()), window_(window)
{
    sMainRoomWindow = this;
    QMainWindow* main = window.window();

    // Two tabs over the one plan: the host's plan tabs go.
    docTabView_ = window.docTabView();
    // Drops every receiver of the signal, so the handler connected below is the one that answers a
    // tab change.
    QObject::disconnect(docTabView_, &QTabBar::currentChanged, nullptr, nullptr);
    {
        // Removing and adding tabs changes the current index. Blocked signals keep that from
        // reaching any receiver during the rebuild.
        const QSignalBlocker block(docTabView_);
        while (docTabView_->count() > 0)
            docTabView_->removeTab(0);
        docTabView_->addTab(Tr("Rooms"));
        docTabView_->addTab(Tr("Walls"));
        docTabView_->setCurrentIndex(0);
    }
    connect(docTabView_, &QTabBar::currentChanged, this, [this](int index) { tabViewDidSelectTabViewItem(index); });

    // The template table, left of the plan.
    roomEntryTableView_ = new QTableWidget(0, 1, main);
    roomEntryTableView_->setObjectName(QStringLiteral("roomEntryTableView"));
    roomEntryTableView_->horizontalHeader()->hide();
    roomEntryTableView_->verticalHeader()->hide();
    roomEntryTableView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    roomEntryTableView_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    roomEntryTableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roomEntryTableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    roomEntryTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roomEntryTableView_->setFixedWidth(kTableWidth);
    // If the container is not found or has no box layout, the table stays a plain child of the
    // main window, outside any layout.
    if (QWidget* container = main->findChild<QWidget*>(QStringLiteral("docContainerView"))) {
        if (auto* layout = qobject_cast<QBoxLayout*>(container->layout()))
            layout->insertWidget(0, roomEntryTableView_);
    }
    connect(roomEntryTableView_, &QTableWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });

    // The edit-tool control in the toolbar.
    editToolButtons_ = new QDVSegmentedControl({kArrowTool, 201, 202, 203, 204}, main);
    editToolButtons_->setObjectName(QStringLiteral("editToolButtons"));
    static const char* const kTips[] = {"Selection", "Resize Segment", "Rotate", "Zoom", "Pan"};
    static const char* const kFaces[] = {"S", "R", "\u21BB", "Z", "P"};
    for (int i = 0; i < 5; ++i) {
        editToolButtons_->setSegmentToolTip(i, Tr(kTips[i]));
        editToolButtons_->segment(i)->setText(QString::fromUtf8(kFaces[i]));
    }
    editToolButtons_->changed = [this](int tag, bool doubleClick) { editToolButtonsChanged(tag, doubleClick); };
    gEditToolButtons = editToolButtons_;
    SetUpEditToolToolbar(window, editToolButtons_);

    tableViewController_ = std::make_unique<RoomTableViewController>(roomEntryTableView_);
    // The delegate and the entry controllers must both be there before the reload, which would
    // otherwise find zero rows.
    tableViewController_->setDelegate(this);
    createRoomEntryControllers();
    tableViewController_->reloadTableView();

    // The hook goes through the static pointer instead of capturing this, so a copy of it that
    // outlives the window does nothing.
    gToolSelectArrowTool = [] {
        if (sMainRoomWindow)
            sMainRoomWindow->selectArrowTool();
    };
    // Matches tab 0, which was made current while signals were blocked, so
    // tabViewDidSelectTabViewItem did not set it.
    gCurToolSet = 0;
    ResetStandardTool(true);
    PlaceInspectorPanel();
    if (InspectorPanel* inspector = SharedInspectorPanel())
        inspector->swapCurrentViewWithInspectorView(nullptr);
    selectArrowTool();
}

RoomWindowController::~RoomWindowController()
{
    // Only the registered window may clear the globals. They refer to its control and its hook,
    // which go with it.
    if (sMainRoomWindow == this) {
        sMainRoomWindow = nullptr;
        gToolSelectArrowTool = nullptr;
        gEditToolButtons = nullptr;
    }
}

RoomWindowController* RoomWindowController::mainRoomWindow() { return sMainRoomWindow; }

int RoomWindowController::selectedTabIndex() const { return docTabView_ ? docTabView_->currentIndex() : 0; }

void RoomWindowController::createRoomEntryControllers()
{
    // A kind that yields no controller is skipped, so a table row is an index into
    // roomEntryControllers_ and not necessarily into kRoomKinds. The width and height are passed
    // as pointers to the size globals.
    roomEntryControllers_.clear();
    for (const RoomKind& kind : kRoomKinds) {
        auto entry = std::make_unique<RoomEntry>(
            QCoreApplication::translate("RoomTemplates", kind.templateName), QString::fromLatin1(kind.imageName),
            kind.width, kind.height, kind.toolID);
        if (auto controller = RoomEntryController::newRoomEntryControllerUsingEntry(std::move(entry)))
            roomEntryControllers_.push_back(std::move(controller));
    }
}

int RoomWindowController::numberOfRowsInTableView(QTableWidget*)
{
    return static_cast<int>(roomEntryControllers_.size());
}

QWidget* RoomWindowController::tableViewViewForRow(QTableWidget*, int row)
{
    if (row < 0 || row >= static_cast<int>(roomEntryControllers_.size()))
        return nullptr;
    return roomEntryControllers_[static_cast<size_t>(row)]->view();
}

void RoomWindowController::updateRoomTemplatesAndReloadTable()
{
    for (const auto& controller : roomEntryControllers_)
        controller->updateControls();
    // Saved before the reload, so that the highlight survives any selection change the reload may
    // cause.
    const int selected = highlightedRow_;
    tableViewController_->reloadTableView();
    if (selected >= 0)
        highlightRow(selected, true);
}

// Out-of-range rows are ignored, so callers may pass highlightedRow_ while it is -1. Switching a
// row off always resets the member, whichever row it was; callers therefore switch the old row off
// before the new one on.
void RoomWindowController::highlightRow(int row, bool on)
{
    if (row < 0 || row >= static_cast<int>(roomEntryControllers_.size()))
        return;
    roomEntryControllers_[static_cast<size_t>(row)]->highlightEntryText(on);
    highlightedRow_ = on ? row : -1;
}

void RoomWindowController::tabViewDidSelectTabViewItem(int index)
{
    DocState* settings = Settings();
    if (!gCurDocument || !settings)
        return;
    // The tool set has the same number as the tab: 0 for rooms, 1 for walls.
    gCurToolSet = static_cast<int16_t>(index);
    if (index == 0) {
        settings->visiblePlans = 1;
        settings->currentPlan = 1;
        ClearSelectionState(settings, &settings->selectionState);
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kSelectionSummaryCommand,
                                reinterpret_cast<intptr_t>(settings));
    } else if (index == 1) {
        // The value 6 is bits 2 and 4, so two plans show, and the one with bit 2 is current.
        settings->visiblePlans = 6;
        settings->currentPlan = 2;
    }
    // A row cannot be chosen while the walls show.
    roomEntryTableView_->setSelectionMode(index == 0 ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::NoSelection);
    ResetStandardTool(true);
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, kRecomputeBoundsCommand, 0);
    // Everything is deselected before SelectRoomTab changes what the layers hold. The refresh
    // comes last, so that it draws the new tab's contents.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    SelectRoomTab(index);
    window_.refreshDocumentVisibleView();
}

void RoomWindowController::tableViewSelectionDidChange()
{
    const QList<QTableWidgetSelectionRange> ranges = roomEntryTableView_->selectedRanges();
    // Single selection gives at most one range, so its top row is the chosen row; -1 stands for
    // none.
    const int row = ranges.isEmpty() ? -1 : ranges.first().topRow();
    if (row != highlightedRow_) {
        // Going from row 2 to row 5, the first call sets highlightedRow_ to -1 and the second to
        // 5. In the opposite order it would end as -1 with row 5 still highlighted.
        highlightRow(highlightedRow_, false);
        highlightRow(row, true);
    }
    // The text highlight above follows the selection in any case. The current tool changes only
    // for a valid row on the rooms tab, so clearing the selection leaves the tool as it was.
    if (row < 0 || row >= static_cast<int>(roomEntryControllers_.size()) || selectedTabIndex() != 0)
        return;
    if (!gCurDocument || !gCurDocument->itsLayers)
        return;
    editToolButtons_->removeSegmentSelection();
    gCurTool = roomEntryControllers_[static_cast<size_t>(row)]->roomOwner()->toolID();
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    Refresh();
    SetPlanCursor(Qt::CrossCursor);
    if (InspectorPanel* inspector = SharedInspectorPanel())
        inspector->updatePropertiesState(true);
}

void RoomWindowController::editToolButtonsChanged(int tag, bool doubleClick)
{
    if (tag != gCurTool) {
        // A tag of -1 means the press unchecked the segment. With tool 203 current, segment 203 is
        // checked again and gCurTool stays 203.
        if (tag == -1)
            editToolButtons_->selectSegmentWithTag(gCurTool);
        else
            gCurTool = static_cast<int16_t>(tag);
    }
    {
        // With the signal blocked, tableViewSelectionDidChange does not run, so the highlight has
        // to be removed by hand.
        const QSignalBlocker block(roomEntryTableView_);
        roomEntryTableView_->clearSelection();
        highlightRow(highlightedRow_, false);
    }
    // A double click also performs the tool's action. Tags without a branch here, such as 201 and
    // 204, just become current.
    if (doubleClick && window_.docView()) {
        if (tag == kArrowTool)
            window_.docView()->performAction("moveObjects:", 0);
        else if (tag == kRotateTool)
            window_.docView()->performAction("rotateObjects:", 0);
        else if (tag == 203)
            window_.docView()->performAction("setPlanZoom:", 0);
    }
    // Uses gCurTool and not tag, which may be -1.
    SetPlanCursorForTool(gCurTool);
    Refresh();
}

// Brings the table, the control and the cursor in line with the Selection tool. It does not assign
// gCurTool itself; the constructor calls ResetStandardTool first.
void RoomWindowController::selectArrowTool()
{
    {
        const QSignalBlocker block(roomEntryTableView_);
        roomEntryTableView_->clearSelection();
        highlightRow(highlightedRow_, false);
    }
    editToolButtons_->selectSegmentWithTag(kArrowTool);
    SetPlanCursor(Qt::ArrowCursor);
}

void SetUpRoomToolWindow(QDVWindowController& window)
{
    // A second call changes nothing. The new controller needs no owner here, because its parent
    // window deletes it.
    if (!RoomWindowController::mainRoomWindow())
        new RoomWindowController(window);
}

#endif  // DOMISTO_TOOL_FRAME
