/*
 * Shows in one floating panel the properties of the selected objects, or those of the current tool
 * when there are none to show. updatePropertiesState drives a refresh: it walks the current layer,
 * and a selected object either picks the pane, is merged into it, or stops the walk because it has
 * no properties or does not fit the pane picked so far. The count and pane type gathered on the
 * way decide whether that pane, the tool's pane or a plain text is swapped in. Panes are made on
 * first use and kept, so a swap only moves their views between parents.
 */
#include "shell/inspectors/inspector_controller.h"

#include "shell/inspectors/object_panes.h"

#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/top_level_commands.h"
#include "engine/tracking/tracking_context.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/inspectors/inspector_pane.h"
#include "shell/inspectors/object_panes.h"
#include "shell/inspectors/plan_tool_palette.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QStringList>
#include <QWidget>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("InspectorController", text); }

constexpr int kPanelWidth = 260;
constexpr int kDefaultPaneHeight = 120;

}  // namespace

InspectorController::InspectorController()
    : ToolPaletteWindow(AppController::kInspector, Tr("Inspector")),
      parentView_(new QWidget(window())),
      noPropertiesText_(new QLabel(Tr("No properties to show"), window()))
{
    parentView_->setObjectName(QStringLiteral("parentView"));
    noPropertiesText_->setObjectName(QStringLiteral("noPropertiesText"));
    noPropertiesText_->setAlignment(Qt::AlignCenter);
    noPropertiesText_->setWordWrap(true);
    parentView_->setGeometry(0, 0, kPanelWidth, kDefaultPaneHeight);
    noPropertiesText_->setGeometry(parentView_->geometry());
    window()->resize(kPanelWidth, kDefaultPaneHeight);
    // Both values are taken after the sizing above: the rectangle gives the area's height when no
    // pane shows, and the window height is the one setAutoSaveName returns to.
    defaultViewRect_ = parentView_->geometry();
    interfaceHeight_ = window()->height();
}

InspectorController::~InspectorController() = default;

InspectorController* InspectorController::sharedInspectorController()
{
    return dynamic_cast<InspectorController*>(SharedInspectorPanel());
}

void InspectorController::setAutoSaveName()
{
    ToolPaletteWindow::setAutoSaveName();
    // Four or more numbers, "x y width height"; the rest are ignored.
    const QStringList parts = QSettings()
                                  .value(WindowFrameKey(AppController::panelFrameName(AppController::kInspector)))
                                  .toString()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return;
    }
    // The saved height is only tested, not restored. swapCurrentViewWithInspectorView changes the
    // window height by differences, so a taller window set here would keep the extra space. With
    // interfaceHeight_ at 120, a saved "40 60 300 500" gives position 40, 60 and size 300 by 120.
    if (values[2] <= 0 || values[3] <= interfaceHeight_)
        return;
    // The frame's position is its top-left corner, so the top edge stays by
    // keeping it.
    window()->move(values[0], values[1]);
    window()->resize(values[2], interfaceHeight_);
}

InspectorPane* InspectorController::pane(PaneClass which)
{
    if (which == PaneClass::kNoPane || which == PaneClass::kCount)
        return nullptr;
    std::unique_ptr<InspectorPane>& slot = panes_[static_cast<size_t>(which)];
    // Made on first request and owned by the slot, so later calls give the same pane with its
    // controls as they were.
    if (!slot)
        slot = MakePane(which);
    return slot.get();
}

InspectorPane* InspectorController::paneForType(int32_t paneType)
{
    if (InspectorPane* own = ProgramInspectorPane(paneType, gToolProperties != 0))
        return own;
    return pane(PaneClassForType(paneType));
}

QWidget* InspectorController::loadInspectorView(int32_t paneType)
{
    InspectorPane* found = paneForType(paneType);
    return found ? found->inspectorView() : nullptr;
}

void InspectorController::swapCurrentViewWithInspectorView(QWidget* paneView)
{
    if (currentView_ && currentView_ != paneView) {
        currentView_->hide();
        currentView_->setParent(nullptr);
        currentView_ = nullptr;
    }
    const int paneHeight = paneView ? paneView->height() : defaultViewRect_.height();
    // With an area of 120 and a pane of 200, d is -80: window and area both grow by 80, so the
    // rest of the window keeps its height.
    const int d = parentView_->height() - paneHeight;
    if (d != 0) {
        // The top edge stays; the pane area takes the pane's height.
        window()->resize(window()->width(), window()->height() - d);
        parentView_->resize(parentView_->width(), paneHeight);
        window()->update();
    }
    if (paneView) {
        noPropertiesText_->hide();
        if (paneView != currentView_) {
            paneView->setParent(parentView_);
            paneView->move(0, 0);
            currentView_ = paneView;
        }
        // setParent leaves a widget hidden, so this has to come after it.
        paneView->show();
    } else {
        noPropertiesText_->setGeometry(parentView_->geometry());
        noPropertiesText_->show();
    }
}

// Takes one object into the pane being gathered; false ends the walk. *paneType is 0 until a
// selected object picks the pane, which is then filled with initialize true; later objects that
// fit it are passed with false. Null and unselected objects are skipped by returning true.
bool InspectorController::updatePropertiesObjectStateSelectedType(Objex* object, int32_t* paneType)
{
    if (!object || !paneType || !IsRootObjectSelected(object))
        return true;
    if (!objectHasProperties(object)) {
        *paneType = 0;
        return false;
    }
    const int32_t type = PaneTypeOfObject(object);
    if (*paneType == 0) {
        *paneType = type;
        if (loadInspectorView(type))
            updatePropertiesForObjectInitialize(object, true);
    } else {
        if (!isCommonPropertyTypes(*paneType, type)) {
            *paneType = 0;
            return false;
        }
        updatePropertiesForObjectInitialize(object, false);
    }
    // The wall pane counts the selected segments itself.
    if (object->type != kWallObj)
        ++gCurPropertiesObjectCount;
    return true;
}

void InspectorController::updatePropertiesForObjectInitialize(Objex* object, bool initialize)
{
    if (object) {
        if (InspectorPane* own = ProgramInspectorPane(PaneTypeOfObject(object), false)) {
            own->updatePropertiesForObject(object, initialize);
            return;
        }
        if (InspectorPane* found = pane(PaneClassForObject(object)))
            found->updatePropertiesForObject(object, initialize);
        return;
    }
    // A null object stands for the current tool. Panes that answer true to isToolPane have their
    // own entry point; the others take the null object as the request for the tool's defaults.
    InspectorPane* toolPane = paneForType(getToolPropertyType(gCurTool));
    if (!toolPane)
        return;
    if (toolPane->isToolPane())
        toolPane->updateToolProperties();
    else
        toolPane->updatePropertiesForObject(nullptr, initialize);
}

void InspectorController::updatePropertiesState(bool showSelection)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer)
        return;
    gToolProperties = 0;
    gCurForgewellObject = nullptr;

    // This summary covers all layers, whereas the property walk below stays on the current one.
    // The document state is handed over as the command's integer argument.
    ClearSelectionState40(settings, &settings->elevationSelectionState);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(settings));
    UpdateSelectionState40Controls(&settings->elevationSelectionState);

    bool showTool = !showSelection;
    if (showSelection) {
        gCurPropertiesObjectCount = 0;
        int32_t paneType = 0;
        bool stopped = false;
        Layer* layer = gCurDocument->itsCurLayer;
        for (Objex* object = layer->firstObject; object && !stopped; object = object->next) {
            if (!updatePropertiesObjectStateSelectedType(object, &paneType)) {
                stopped = true;
                break;
            }
            // A roof panel's pieces (its slope arrow...) are not its selection.
            if (paneType == kRoofPanelObj)
                continue;
            // Children are looked at even if their parent is not selected, but only one level
            // deep.
            for (Objex* child = object->firstChild; child; child = child->next) {
                if (!updatePropertiesObjectStateSelectedType(child, &paneType)) {
                    stopped = true;
                    break;
                }
            }
        }
        // A finished walk with counted objects shows their pane, and a walk stopped after at least
        // one was counted shows the text instead. A count of zero, stopped or not, falls back to
        // the tool.
        if (!stopped && layer->firstObject && gCurPropertiesObjectCount != 0) {
            swapCurrentViewWithInspectorView(loadInspectorView(paneType));
        } else if (stopped && gCurPropertiesObjectCount != 0) {
            gCurPropertiesObjectCount = 0;
            swapCurrentViewWithInspectorView(nullptr);
        } else {
            showTool = true;
        }
    }
    if (showTool) {
        QWidget* view = loadInspectorView(getToolPropertyType(gCurTool));
        // A null view is swapped in as well, since that brings up the text; there is then nothing
        // to fill.
        swapCurrentViewWithInspectorView(view);
        if (view)
            updatePropertiesForObjectInitialize(nullptr, true);
    }
    if (isVisible())
        window()->raise();
}

// Only the makers are registered here; a panel is built when its maker is called.
void StartInspectors()
{
    StartToolPalettes();
    AppController::registerPanelMaker(AppController::kInspector,
                                      []() -> std::unique_ptr<FloatingPanel> { return std::make_unique<InspectorController>(); });
    AppController::registerPanelMaker(AppController::kContentLibrary, []() -> std::unique_ptr<FloatingPanel> {
        return std::make_unique<ContentPaletteController>();
    });
}
