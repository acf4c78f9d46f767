#pragma once
// The window and command forms that the room and the site survey tool share:
// the edit-tool control of their document window (a row of segments tagged
// with tool codes, which can show no segment at all while a tool of the
// window's own is current), their document toolbar (active floor, editing
// tools, inspector), the edit-tools menu, the choice of an edit tool by
// command, the cursor of a tool over the plan, and the validation of the
// edit-tool commands.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QDVWindowController;
class QMenu;
class QCursor;
class QToolBar;

// The edit-tool control: one checkable segment per tag, at most one checked.
class QDVSegmentedControl : public QWidget {
public:
    QDVSegmentedControl(const std::vector<int>& tags, QWidget* parent = nullptr);

    // The tag of the checked segment, -1 when none is.
    int selectedTag() const;
    // Checks the segment of the tag (none for a tag it has not).
    void selectSegmentWithTag(int tag);
    void removeSegmentSelection();
    QAbstractButton* segmentWithTag(int tag) const;
    QAbstractButton* segment(int index) const;
    int segmentCount() const { return static_cast<int>(tags_.size()); }
    void setSegmentToolTip(int index, const QString& text);

    // Called with the tag when the user presses a segment (-1 when the
    // press left none checked), and whether it was a double click.
    std::function<void(int tag, bool doubleClick)> changed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(int tag);
    std::vector<int> tags_;
    QButtonGroup* group_;
};

// The window's edit-tool control, for the commands that choose a tool; set
// by the window that makes it.
extern QDVSegmentedControl* gEditToolButtons;

// The tools' toolbar identifiers.
inline constexpr const char* kToolbarActiveFloorItem = "Document Toolbar Active Floor Item";
inline constexpr const char* kToolbarEditToolsItem = "Document Toolbar Edit Tools Item";
inline constexpr const char* kToolbarInspectorItem = "Document Toolbar Inspector Item";
inline constexpr const char* kToolbarFlexibleSpace = "NSToolbarFlexibleSpaceItem";

// Default items: active floor, flexible space, edit tools, flexible space,
// inspector. Allowed: those three, flexible space, space, separator.
std::vector<const char*> EditToolToolbarDefaultItems();
std::vector<const char*> EditToolToolbarAllowedItems();

// Empties the window's document toolbar and fills it with the default items,
// the edit-tool control in its item.
// A window with other items names them in `items`; `otherItem` makes the
// item of an identifier the shared list does not know (null: none).
void SetUpEditToolToolbar(QDVWindowController& controller, QDVSegmentedControl* control,
                          const std::vector<const char*>& items = EditToolToolbarDefaultItems(),
                          const std::function<QAction*(QToolBar*, const QString&)>& otherItem = {});

// The edit-tools menu: "Selection" 3000, "Resize Segment" 3001, "Rotate"
// 3002, "Pan" 3003, "Zoom" 3004, each choosing its tool by command.
QMenu* ToolbarEditToolsMenu(QWidget* parent);

// The plan cursor of a tool: zoom for 203, open hand for 204, crosshair for
// 202, arrow for every other. Nothing without a main document window.
void SetPlanCursorForTool(int16_t tool);
// The main document window's plan view shows the cursor.
void SetPlanCursor(const QCursor& cursor);

// The edit tool of the command becomes current, shown on the control, with
// its cursor over the plan; the plan is redrawn.
void SetEditToolUsingCommand(int32_t command);
// The same for the tool itself (a window whose commands are numbered otherwise).
void SetEditTool(int16_t tool);

// 3000-3004 enabled, checked when their tool is current; false for any
// other tag.
bool ValidateEditToolCommand(int tag, bool* checked);

// "Solid Render" for the render style 10003 (SolidRenderStyleTitle): the
// room, site survey, model template and DXF/DWG tools.
const char* ToolSolidRenderStyleTitle();
