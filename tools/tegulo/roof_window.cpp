// The shell's window, palettes and inspector exist in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/tegulo/roof_window.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/hit_testing.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/view_export.h"
#include "shell/core/application.h"
#include "shell/core/command_numbers.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/live_view_export.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/tool_palettes.h"
#include "shell/inspectors/inspector_pane.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof_sheets.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

// Looks text up under the window controller's translation context. MenuTr below uses the menu
// factory's, and the QT_TRANSLATE_NOOP marks on the menu texts name that same context, because a
// text marked under one context is not found under another.
QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }
QString MenuTr(const char* text) { return QCoreApplication::translate("ContextMenuFactory", text); }

constexpr const char* kActiveFloorItem = "Document Toolbar Active Floor Item";
constexpr const char* kVisiblePlansItem = "Document Toolbar Visible Plans Item";
constexpr const char* kInspectorItem = "Document Toolbar Inspector Item";
constexpr const char* kLiveViewItem = "Document Toolbar LiveView Item";
constexpr const char* kAuxletsItem = "Document Toolbar Auxlets Item";
constexpr const char* kContentItem = "Document Toolbar Content Item";
constexpr const char* kFlexibleSpaceItem = "NSToolbarFlexibleSpaceItem";
constexpr const char* kSpaceItem = "NSToolbarSpaceItem";
constexpr const char* kSeparatorItem = "NSToolbarSeparatorItem";

// Walks the toolbar's actions and compares object names, so the first match wins. Null means the
// toolbar has no such item, and the callers in setupToolbar depend on that answer.
QAction* ToolbarAction(QToolBar* toolbar, const char* identifier)
{
    for (QAction* action : toolbar->actions())
        if (action->objectName() == QLatin1String(identifier))
            return action;
    return nullptr;
}

// Marks the text for translation but stores the plain literal, since a constexpr table cannot hold
// a translated string. The macro is defined again for the edit cells because their texts belong to
// another context.
#define CELL(text, tag) {QT_TRANSLATE_NOOP("PlanToolPaletteController", text), tag}
constexpr ToolCell kRoofingCells[] = {
    CELL("Gable", 7300), CELL("Hip", 7301), CELL("Hip/Gable", 7302), CELL("Gable Connector", 7303),
    CELL("Hip Connector", 7304), CELL("Cross Connector", 7305), CELL("Freehand Roof", 7306),
    CELL("Four-point Freehand Roof (Wall Assist)", 7307), CELL("Three-point Freehand Roof (Wall Assist)", 7308),
    CELL("Custom Roof Region", 7309),
};
#undef CELL

#define CELL(text, tag) {QT_TRANSLATE_NOOP("ToolPaletteController", text), tag}
constexpr ToolCell kEditCells[] = {
    CELL("Selection", 200), CELL("Resize Segment", 201), CELL("Rotate", 202), CELL("Zoom", 203),
    CELL("Pan", 204),       CELL("View Point", 205),     CELL("Insert Point", 7900), CELL("Remove Point", 7901),
};
#undef CELL

// The custom roof region's controller as an inspector pane: a tool pane
// only, filled from the region values.
class RoofRegionPane : public InspectorPane {
public:
    QWidget* inspectorView() const override
    {
        return RoofRegionToolInspectorController::sharedInspectorController()->inspectorView();
    }
    bool isToolPane() const override { return true; }
    void updateToolProperties() override
    {
        RoofRegionToolInspectorController::sharedInspectorController()->updateToolProperties();
    }
    void updatePropertiesForObject(Objex* object, bool) override
    {
        // Only a null object refills the pane, from the tool's values; a real object leaves the
        // controls as they are.
        if (!object)
            updateToolProperties();
    }
};

// One closed range of tool numbers and the pane type they share.
struct ToolPaneRow {
    int32_t first;
    int32_t last;
    int32_t paneType;  // 0: the tool itself
};
// Searched from the top, so the first row holding the tool decides. Tool 7307 falls in 7306 to
// 7308 and gets pane 57; 7309 has pane type 0 and so gets 7309, the number TeguloInspectorPane
// answers to. Tools 7310 and 7312 are in no row and get no pane.
constexpr ToolPaneRow kToolPanes[] = {
    {208, 208, 138},   {7001, 7001, 114}, {7002, 7002, 115}, {7050, 7054, 12},  {7507, 7507, 12},
    {7056, 7056, 16},  {7057, 7057, 17},  {7058, 7059, 38},  {7604, 7605, 38},  {7060, 7061, 45},
    {7602, 7603, 45},  {7062, 7063, 13},  {7606, 7606, 13},  {7064, 7064, 157}, {7101, 7101, 0},
    {7102, 7102, 7102}, {7104, 7104, 7102}, {7106, 7106, 0}, {7107, 7107, 0},   {7109, 7109, 0},
    {7110, 7110, 83},  {7208, 7208, 95},  {7209, 7209, 96},  {7210, 7210, 97},  {7300, 7305, 14},
    {7306, 7308, 57},  {7309, 7309, 0},   {7311, 7311, 160}, {7400, 7400, 117}, {7502, 7502, 22},
    {7504, 7504, 24},  {7505, 7505, 25},  {7506, 7506, 0},   {7510, 7510, 62},  {7515, 7515, 62},
    {7511, 7512, 30},  {7600, 7601, 51},  {7700, 7707, 0},
};

constexpr int16_t kMeshGroupPane = 194;

}  // namespace

// ---- the window ----

TeguloWindowController::TeguloWindowController(QDVDocument* document) : QDVWindowController(document, nullptr)
{
    // The plan fills the container: no floor tabs.
    docTabView()->hide();
    setupToolbar();
    DocumentModel* model = document->documentModel();
    // The tool set and the arrow tool are chosen with this window's document as the current one.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    selectToolSet(kRoofingToolSet);
    if (EditToolPalette* edit = SharedEditToolPalette())
        edit->selectArrowTool();
    // Set directly as well, so the selection tool (cell 200 of the edit palette) is current even
    // when there is no shared edit palette to choose it in.
    gCurTool = 200;
}

QStringList TeguloWindowController::toolbarDefaultItemIdentifiers()
{
    // The order is the order on the toolbar; the flexible space is listed twice to set the middle
    // group apart from both ends.
    return {kActiveFloorItem, kFlexibleSpaceItem, kVisiblePlansItem, kTeguloAssistantItem,
            kInspectorItem,   kFlexibleSpaceItem, kLiveViewItem};
}

QStringList TeguloWindowController::toolbarAllowedItemIdentifiers()
{
    return {kActiveFloorItem, kVisiblePlansItem, kTeguloAssistantItem, kInspectorItem,
            kLiveViewItem,    kFlexibleSpaceItem, kSpaceItem,          kSeparatorItem};
}

void TeguloWindowController::setupToolbar()
{
    // The shared toolbar less the tool launcher and the content library, the
    // assistant in their place.
    QToolBar* toolbar = docToolbar();
    for (const char* gone : {kAuxletsItem, kContentItem}) {
        if (QAction* action = ToolbarAction(toolbar, gone)) {
            // Removing an action only detaches it from the toolbar, so it is deleted as well. The
            // search has already returned by then, so no loop is still walking the list that
            // changes here.
            toolbar->removeAction(action);
            delete action;
        }
    }
    auto* assistant = new QAction(QIcon(QStringLiteral(":/DocTBAssistant.png")), Tr("Assistant"), toolbar);
    // The object name is the item's identifier, the key ToolbarAction searches by.
    assistant->setObjectName(QLatin1String(kTeguloAssistantItem));
    assistant->setIconText(Tr("Assistant"));
    assistant->setProperty("paletteLabel", Tr("Tegulo"));
    assistant->setToolTip(Tr("Show the Tegulo"));
    connect(assistant, &QAction::triggered, this, [] { ShowAssistantWindow(); });
    // Goes in just before the inspector item. If that item is missing the lookup gives null, and
    // Qt then appends the action at the end.
    toolbar->insertAction(ToolbarAction(toolbar, kInspectorItem), assistant);
    if (QAction* floor = ToolbarAction(toolbar, kActiveFloorItem)) {
        // Its menu form: the floors.
        if (!floor->menu())
            floor->setMenu(ContextMenuFactory::toolbarFloorMenu(toolbar));
    }
}

std::unique_ptr<QDVWindowController> TeguloMakeWindowController(QDVDocument* document)
{
    return std::make_unique<TeguloWindowController>(document);
}

// ---- the palettes ----

PlanToolPaletteLayout TeguloPlanToolPaletteLayout()
{
    // Built on the first call and kept for later ones. The host's views are copied first, so its
    // own layout stays unchanged, and only the view whose plan is kRoofingToolSet gets other
    // cells.
    static const std::vector<PlanToolView> views = [] {
        const PlanToolPaletteLayout host = HostPlanToolPaletteLayout();
        std::vector<PlanToolView> list(host.views.begin(), host.views.end());
        for (PlanToolView& view : list)
            if (view.plan == kRoofingToolSet)
                view.cells = kRoofingCells;
        return list;
    }();
    // Read again on each call, so plantGrowth follows the host's present layout although the views
    // are kept.
    const PlanToolPaletteLayout host = HostPlanToolPaletteLayout();
    return {views, host.plantGrowth, kRoofingToolSet};
}

EditToolPaletteLayout TeguloEditToolPaletteLayout()
{
    const EditToolPaletteLayout host = HostEditToolPaletteLayout();
    // Only the cells are replaced. The column count and the two point tools come from the host, so
    // its point tool numbers have to agree with the cells 7900 and 7901.
    return {kEditCells, host.columns, host.insertPointTool, host.removePointTool};
}

// ---- the inspector ----

int32_t TeguloToolPropertyType(int32_t tool)
{
    // Set before the search, so it is 1 even for a tool that turns out to have no pane.
    gToolProperties = 1;
    for (const ToolPaneRow& row : kToolPanes)
        if (tool >= row.first && tool <= row.last)
            return row.paneType ? row.paneType : tool;
    return 0;
}

InspectorPane* TeguloInspectorPane(int32_t paneType, bool toolPane)
{
    // One pane serves every call and lives until the program ends; a caller must not delete the
    // pointer it gets.
    static RoofRegionPane region;
    // Both conditions are needed: type 7309 asked for as an object's pane gives null, since this
    // pane shows tool values only.
    if (paneType == kCustomRoofRegionTool && toolPane)
        return &region;
    return nullptr;
}

PaneClass TeguloPaneClassForType(int32_t paneType)
{
    return paneType == kMeshGroupPane ? PaneClass::kNoPane : HostPaneClassForType(paneType);
}

// ---- the object context menu ----

QMenu* TeguloObjectContextMenuWithClickInfo(const ClickInfo* click, QWidget* parent)
{
    // A missing click and a click that hit nothing end the same way, before the context ids are
    // touched.
    Objex* found = click ? click->hitObject : nullptr;
    if (!found)
        return nullptr;
    // A root group stands for itself here, not for its first child.
    Objex* root = GetRootObject(found);
    // Stored before the type is looked at, so both ids are also set for the types that then get no
    // menu. The parent id is 0 when the object has no root.
    gContextFoundObj = found->objectID;
    gContextParentObj = root ? root->objectID : 0;

    switch (found->type) {
    case kWallObj: {
        auto* menu = new QMenu(parent);
        // The three roof commands need both a roof state and a closed wall outline. Otherwise the
        // menu is returned without items, which is not the same as null.
        if (GetRoofState(found) && found->closed) {
            AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Generate Roof")), "generateRoof:");
            AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Generate Roof Using Options...")),
                          "generateRoofUsingOptions:");
            AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Delete Generated Roof Panels")),
                          "deleteGeneratedRoofPanels:");
        }
        return menu;
    }
    case kRoofObj:
    case kRoofPanelObj: {
        auto* menu = new QMenu(parent);
        // Just one of the two is added, so the item offers the opposite of the present lock state.
        if (IsObjectLocked(found))
            AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Unlock Movement")), "unlockRoof:");
        else
            AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Lock Movement")), "lockRoof:");
        menu->addSeparator();
        AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Cut")), "cut:");
        AddActionItem(menu, MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Copy")), "copy:");
        return menu;
    }
    // These types leave with null here; without their own cases they would reach the default and
    // get the plan menu.
    case 16:
    case 17:
    case 56:
    case 157:
    case kSkylightObj:
    case kDormerObj:
        return nullptr;
    default: break;
    }
    // The plan menu is for objects with a root; without one there is nothing to show.
    if (!root)
        return nullptr;
    // The index of a name is also its offset in the command numbers below, so the order must not
    // change on its own.
    static constexpr std::array<const char*, command::kPlanCount> kPlans = {
        QT_TRANSLATE_NOOP("ContextMenuFactory", "Foundation"), QT_TRANSLATE_NOOP("ContextMenuFactory", "Floor"),
        QT_TRANSLATE_NOOP("ContextMenuFactory", "Electrical"), QT_TRANSLATE_NOOP("ContextMenuFactory", "Plumbing"),
        QT_TRANSLATE_NOOP("ContextMenuFactory", "Roofing"),    QT_TRANSLATE_NOOP("ContextMenuFactory", "HVAC"),
        QT_TRANSLATE_NOOP("ContextMenuFactory", "Deck"),       QT_TRANSLATE_NOOP("ContextMenuFactory", "Landscape"),
        QT_TRANSLATE_NOOP("ContextMenuFactory", "Detail")};
    auto* menu = new QMenu(parent);
    // A child of the menu, so it is destroyed along with it.
    auto* plans = new QMenu(MenuTr(QT_TRANSLATE_NOOP("ContextMenuFactory", "Move to Plan")), menu);
    for (int i = 0; i < command::kPlanCount; ++i) {
        // The plans count up from kFirstMoveToPlan, except that the last has a number of its own:
        // Roofing at index 4 is kFirstMoveToPlan + 4, while the last index takes
        // kMoveToDetailPlan.
        const int32_t number = i + 1 < command::kPlanCount ? command::kFirstMoveToPlan + i : command::kMoveToDetailPlan;
        AddCommandItem(plans, MenuTr(kPlans[i]), number, "moveToPlan:")->setCheckable(true);
    }
    menu->addMenu(plans);
    return menu;
}

void PopUpTeguloObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click)
{
    if (view)
        PopUpPlanContextMenu(TeguloObjectContextMenuWithClickInfo(&click, view), view, where);
}

// No field gives no value at all, which differs from a field with empty text. As an example of the
// upper bound, 5000000000 becomes 2147483647; cut down to 32 bits it would have come out as
// 705032704.
std::optional<int64_t> TeguloTakeExportSide(QLineEdit* field)
{
    if (!field)
        return std::nullopt;
    // Kept within what the render's int sizes hold, so a huge number stays
    // too large instead of wrapping round to a small one.
    return std::min<int64_t>(ExportSideFromText(field->text()), INT_MAX);
}

void TeguloRenderLiveViewForExport(int16_t quality)
{
    // The interrupt flag is cleared here because this path skips the render; a value left from an
    // earlier render would otherwise still be standing after this call.
    if (quality == kCurrentImageQuality) {
        // Nothing renders, so nothing can be broken off.
        g3DViewPrintInterrupted = 0;
        return;
    }
    RenderLiveViewUsingQuality(quality);
}

#endif
