#pragma once
// The room tool's document window, made from the shared document window:
// two tabs (rooms, walls) over the one plan view, the table of the thirteen
// room templates, and the toolbar with the active floor, the edit-tool
// control and the inspector. Choosing a row makes its Add-room tool current
// and clears the edit-tool control; choosing a segment makes that edit tool
// current and clears the row. The tabs do not choose a floor: the walls tab
// merges every floor's rooms into walls, the rooms tab brings the rooms back.

#include <QObject>

#include <memory>
#include <vector>

class QDVSegmentedControl;
class QDVWindowController;
class QTabBar;
class QTableWidget;
class QWidget;
class RoomEntryController;

// What a view-based table asks its delegate.
class RoomTableViewControllerDataSourceProtocol {
public:
    virtual ~RoomTableViewControllerDataSourceProtocol() = default;
    virtual int numberOfRowsInTableView(QTableWidget* table) = 0;
    // The view shown in the row; the table does not own it.
    virtual QWidget* tableViewViewForRow(QTableWidget* table, int row) = 0;
};

// A table of one column whose rows show views of the delegate's.
class RoomTableViewController {
public:
    explicit RoomTableViewController(QTableWidget* table) : subviewTableView_(table) {}
    void setDelegate(RoomTableViewControllerDataSourceProtocol* delegate) { delegate_ = delegate; }
    // Zero without a delegate.
    int numberOfRows() const;
    // Every row view is taken out first, so that none is left from before.
    void reloadTableView();
    QTableWidget* subviewTableView() const { return subviewTableView_; }

private:
    RoomTableViewControllerDataSourceProtocol* delegate_ = nullptr;  // not owned
    QTableWidget* subviewTableView_;
};

class RoomWindowController : public QObject, public RoomTableViewControllerDataSourceProtocol {
public:
    explicit RoomWindowController(QDVWindowController& window);
    ~RoomWindowController() override;

    // The window of the program's document; null before it is made.
    static RoomWindowController* mainRoomWindow();

    int selectedTabIndex() const;
    // A tab chosen: its plans, Selection current, nothing selected, the
    // layers of the tab (the merge for the walls tab).
    void tabViewDidSelectTabViewItem(int index);
    // A row chosen (rooms tab only): its tool current, the control cleared.
    void tableViewSelectionDidChange();
    // A segment pressed (-1: none left checked).
    void editToolButtonsChanged(int tag, bool doubleClick);
    // Selection is back: no row, the Selection segment, the arrow.
    void selectArrowTool();
    // The rows show the size globals as they are now.
    void updateRoomTemplatesAndReloadTable();

    QTabBar* docTabView() const { return docTabView_; }
    QTableWidget* roomEntryTableView() const { return roomEntryTableView_; }
    QDVSegmentedControl* editToolButtons() const { return editToolButtons_; }
    RoomTableViewController* tableViewController() const { return tableViewController_.get(); }

    // ---- RoomTableViewControllerDataSourceProtocol ----
    int numberOfRowsInTableView(QTableWidget* table) override;
    QWidget* tableViewViewForRow(QTableWidget* table, int row) override;

private:
    void createRoomEntryControllers();
    void highlightRow(int row, bool on);

    QDVWindowController& window_;
    QTabBar* docTabView_ = nullptr;
    QTableWidget* roomEntryTableView_ = nullptr;
    QDVSegmentedControl* editToolButtons_ = nullptr;
    std::unique_ptr<RoomTableViewController> tableViewController_;
    std::vector<std::unique_ptr<RoomEntryController>> roomEntryControllers_;
    int highlightedRow_ = -1;
};

// Makes the window the room tool's; once, after the shared window is built.
void SetUpRoomToolWindow(QDVWindowController& window);
