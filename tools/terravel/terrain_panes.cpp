/*
 * Provides the terrain tool's inspector panes and the handlers that carry their edits into the
 * document. TerravelToolPropertyType turns a tool into a pane type, and TerravelInspectorPane
 * turns that type into a thin pane object that forwards to a shared controller. Controllers for
 * tools write the draw globals or the document settings. The controller for contour lines and pads
 * changes the selected objects, then recomputes the terrain where the shape is affected, stores an
 * undo step and refreshes. Since the controllers are shared, each update reads the current
 * document and tool afresh.
 */
#include "tools/terravel/terrain_panes.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/localized.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "tools/terravel/terrain/terrain_generation.h"


// Translates the tag of a draw method into the global switches of the drawing tools. Each group of
// tags touches only its own tool's switches, and an unknown tag changes nothing.
void ApplyTopoDrawMethod(int32_t tag)
{
    switch (tag) {
    case 14: gCloseSplineTool = 1; break;
    case 15: gCloseSplineTool = 0; break;
    case 10: gClosePolyTool = 1; break;
    case 11: gClosePolyTool = 0; break;
    case 0: case 1: case 2: case 3:
        // Tags 2 and 3 lock the sides and odd tags draw from the center. Tag 3 thus gives lock 1
        // and center 1, tag 1 gives lock 0 and center 1.
        gLockRectTool = tag >= 2 ? 1 : 0;
        gCenterRectTool = tag % 2;
        break;
    case 4: case 5: case 6: case 7:
        // The same scheme shifted by four: tag 5 gives lock 0 and center 1, tag 6 gives lock 1 and
        // center 0.
        gLockOvalTool = tag >= 6 ? 1 : 0;
        gCenterOvalTool = (tag - 4) % 2;
        break;
    case 12: gLockArcTool = 0; break;
    case 13: gLockArcTool = 1; break;
    default: break;
    }
}

// Both limits are exclusive, so 60 passes while 0 and 61 are refused. A NaN fails both comparisons
// and is refused as well.
bool IsAcceptedSlopeDescent(float degrees) { return degrees > 0.01f && degrees < 60.1f; }

// The limits themselves are refused, and so is a NaN. Negative elevations are accepted down to
// just above the lower limit.
bool IsAcceptedTopoElevation(float inches) { return inches > -320000.0f && inches < 320000.0f; }

void TerrainUnsmoothSelected()
{
    if (!gCurDocument || !CurrentDocState() || !gCurDocument->itsLayers)
        return;
    // The command runs on the selection first, then the terrain is recomputed from the result, and
    // the undo step is stored last. The step is stored whether or not an object was altered.
    SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kUnsmoothObjectsCommand, 0);
    UpdateTopo();
    Refresh();
    StoreUndo(Localized("Unsmooth Objects").c_str());
}

#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "engine/tracking/tool_table.h"
#include "shell/core/app_controller.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "tools/terravel/terrain_sheets.h"
#include <QMainWindow>
#include "shell/core/sheet_controller.h"
#include "shell/inspectors/floor_roof_panes.h"
#include "shell/inspectors/inspector_pane.h"
#include <QLabel>
#include "tools/terravel/terrain/topo_commands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <span>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TopoInspector", text); }

void Undo(const char* name) { StoreUndo(Localized(name).c_str()); }

// Precondition of the contour line handlers below, which walk the current layer's objects without
// testing these pointers again.
bool HasDocumentAndLayer() { return gCurDocument && CurrentDocState() && gCurDocument->itsCurLayer; }

// One entry of the draw method pop-up. The title is untranslated source text that goes through Tr
// when shown, and the tag is what ApplyTopoDrawMethod expects.
struct DrawMethod {
    const char* title;
    int32_t tag;
};
#define DRAW_METHOD(text, tag) {QT_TRANSLATE_NOOP("TopoInspector", text), tag}
constexpr DrawMethod kSplineMethods[] = {DRAW_METHOD("Closed curve", 14), DRAW_METHOD("Open curve", 15)};
constexpr DrawMethod kPolygonMethods[] = {DRAW_METHOD("Closed polygon", 10), DRAW_METHOD("Open polygon", 11)};
constexpr DrawMethod kRectangleMethods[] = {DRAW_METHOD("Rectangle from corner", 0), DRAW_METHOD("Rectangle from center", 1),
                                            DRAW_METHOD("Square from corner", 2), DRAW_METHOD("Square from center", 3)};
constexpr DrawMethod kOvalMethods[] = {DRAW_METHOD("Oval from corner", 4), DRAW_METHOD("Oval from center", 5),
                                       DRAW_METHOD("Circle from corner", 6), DRAW_METHOD("Circle from center", 7)};
constexpr DrawMethod kArcMethods[] = {DRAW_METHOD("Unconstrained arc", 12), DRAW_METHOD("Quarter circular arc", 13)};
#undef DRAW_METHOD

// The items of a tool and where its choice is remembered.
std::pair<std::span<const DrawMethod>, int32_t*> MethodsOf(TopoTool1InspectorController& pane, int32_t tool)
{
    // The returned pointer leads into the pane, so a choice written through it is remembered per
    // tool. Other tools get an empty list with a null pointer, and callers must not follow that
    // pointer without checking one of the two.
    switch (tool) {
    case 7511: return {kSplineMethods, &pane.splineDrawMethod};
    case 7512: return {kPolygonMethods, &pane.polygonDrawMethod};
    case 7651: return {kRectangleMethods, &pane.rectangleDrawMethod};
    case 7652: return {kOvalMethods, &pane.ovalDrawMethod};
    case 7653: return {kArcMethods, &pane.arcDrawMethod};
    default: return {{}, nullptr};
    }
}

QWidget* NewPaneView(const char* name)
{
    auto* view = new QWidget;
    view->setObjectName(QLatin1String(name));
    return view;
}

}  // namespace

// ---- draw method ----

TopoTool1InspectorController::TopoTool1InspectorController()
    : inspectorView_(NewPaneView("TopoTool1Inspector")), drawMethodPopUpButton_(new QComboBox(inspectorView_))
{
    auto* form = new QFormLayout(inspectorView_);
    form->addRow(Tr("Draw method:"), drawMethodPopUpButton_);
    // The activated signal comes only from the user's choice. Filling the box or setting its index
    // in code does not apply a method.
    QObject::connect(drawMethodPopUpButton_, &QComboBox::activated, inspectorView_,
                     [this](int) { drawMethodPopUpButtonChanged(); });
}

TopoTool1InspectorController* TopoTool1InspectorController::sharedInspectorController()
{
    // Created on first use and not deleted here, so no static destructor touches its widgets at
    // program exit.
    static TopoTool1InspectorController* shared = new TopoTool1InspectorController;
    return shared;
}

void TopoTool1InspectorController::updateToolProperties() { loadDrawMethodItemsAndSelect(); }

void TopoTool1InspectorController::loadDrawMethodItemsAndSelect()
{
    const QSignalBlocker block(drawMethodPopUpButton_);
    drawMethodPopUpButton_->clear();
    // The list is rebuilt on each update because it depends on the current tool. For a tool
    // without methods the loop does not run, so the null pointer is not followed.
    const auto [methods, remembered] = MethodsOf(*this, gCurTool);
    for (const DrawMethod& method : methods) {
        drawMethodPopUpButton_->addItem(Tr(method.title), method.tag);
        // Restores the tool's remembered choice. With 7651 current and tag 2 remembered, the third
        // entry, "Square from corner", is selected.
        if (method.tag == *remembered)
            drawMethodPopUpButton_->setCurrentIndex(drawMethodPopUpButton_->count() - 1);
    }
}

void TopoTool1InspectorController::drawMethodPopUpButtonChanged()
{
    const auto [methods, remembered] = MethodsOf(*this, gCurTool);
    // Nothing can be stored for a tool without methods or for a box without a selected entry.
    if (!remembered || drawMethodPopUpButton_->currentIndex() < 0)
        return;
    *remembered = drawMethodPopUpButton_->currentData().toInt();
    // The choice is first stored for the tool and then applied, so the pop-up shows it again when
    // this tool comes back.
    ApplyTopoDrawMethod(*remembered);
}

// ---- multigon ----

TopoTool2InspectorController::TopoTool2InspectorController()
    : inspectorView_(NewPaneView("TopoTool2Inspector")),
      multigonSidesText_(new QLineEdit(inspectorView_)),
      multigonSidesStepper_(new QSpinBox(inspectorView_))
{
    // The spin box limits every value set on it to this range, including those set from code.
    multigonSidesStepper_->setRange(3, 100);
    auto* row = new QHBoxLayout;
    row->addWidget(multigonSidesText_);
    row->addWidget(multigonSidesStepper_);
    auto* form = new QFormLayout(inspectorView_);
    form->addRow(Tr("Sides:"), row);
    QObject::connect(multigonSidesText_, &QLineEdit::editingFinished, inspectorView_,
                     [this] { controlTextDidEndEditing(); });
    // This signal also fires when code changes the value, which is why the other methods block it
    // around setValue.
    QObject::connect(multigonSidesStepper_, &QSpinBox::valueChanged, inspectorView_,
                     [this](int) { multigonSidesStepperChanged(); });
}

TopoTool2InspectorController* TopoTool2InspectorController::sharedInspectorController()
{
    static TopoTool2InspectorController* shared = new TopoTool2InspectorController;
    return shared;
}

void TopoTool2InspectorController::updateToolProperties()
{
    const DocState* s = gCurDocument ? CurrentDocState() : nullptr;
    if (!s)
        return;
    multigonSidesText_->setText(QString::number(s->multigonSides));
    // Without the block, setValue would run the stepper's handler, and merely showing the settings
    // would write to the document.
    const QSignalBlocker block(multigonSidesStepper_);
    multigonSidesStepper_->setValue(s->multigonSides);
}

void TopoTool2InspectorController::controlTextDidEndEditing()
{
    DocState* s = gCurDocument ? CurrentDocState() : nullptr;
    if (!s)
        return;
    const LineEditField field(multigonSidesText_);
    const int32_t sides = field.IntValue();
    {
        // The block keeps the stepper's handler from rewriting the text and the setting in the
        // middle of this edit. It ends with the braces, right after the one call it is needed for.
        const QSignalBlocker block(multigonSidesStepper_);
        multigonSidesStepper_->setValue(sides);
    }
    s->multigonSides = static_cast<int16_t>(sides);
}

void TopoTool2InspectorController::multigonSidesStepperChanged()
{
    DocState* s = gCurDocument ? CurrentDocState() : nullptr;
    if (!s)
        return;
    // The stepper's range of 3 to 100 keeps this value well within the 16 bits of the setting.
    multigonSidesText_->setText(QString::number(multigonSidesStepper_->value()));
    s->multigonSides = static_cast<int16_t>(multigonSidesStepper_->value());
}

// ---- slope ----

TopoSlopeToolInspectorController::TopoSlopeToolInspectorController()
    : inspectorView_(NewPaneView("TopoSlopeToolInspector")), descentText_(new QLineEdit(inspectorView_))
{
    auto* form = new QFormLayout(inspectorView_);
    form->addRow(Tr("Descent:"), descentText_);
    QObject::connect(descentText_, &QLineEdit::editingFinished, inspectorView_, [this] { controlTextDidEndEditing(); });
}

TopoSlopeToolInspectorController* TopoSlopeToolInspectorController::sharedInspectorController()
{
    static TopoSlopeToolInspectorController* shared = new TopoSlopeToolInspectorController;
    return shared;
}

void TopoSlopeToolInspectorController::updateToolProperties()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    LineEditField field(descentText_);
    SetFloatAngleItem(&field, settings->slopeDescent, false);
}

void TopoSlopeToolInspectorController::controlTextDidEndEditing()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    LineEditField field(descentText_);
    const float typed = GetFloatAngleItem(&field, true);
    // A refused value leaves the setting alone, and the field is then rewritten from the setting
    // in either case. With 30 stored, a value of 75 is dropped and 30 returns, while 45 is stored
    // and shown.
    if (IsAcceptedSlopeDescent(typed))
        settings->slopeDescent = typed;
    SetFloatAngleItem(&field, settings->slopeDescent, false);
}

// ---- a contour line or pad ----

TopoObjectInspectorController::TopoObjectInspectorController()
    : inspectorView_(NewPaneView("TopoObjectInspector")),
      elevationText_(new QLineEdit(inspectorView_)),
      editLevelButtons_(new QButtonGroup(inspectorView_)),
      useSharpSlopesButton_(new QCheckBox(Tr("Use sharp slopes"), inspectorView_)),
      closedPerimeterButton_(new QCheckBox(Tr("Closed perimeter"), inspectorView_))
{
    auto* layout = new QVBoxLayout(inspectorView_);
    auto* form = new QFormLayout;
    form->addRow(Tr("Elevation:"), elevationText_);
    layout->addLayout(form);
    auto* levels = new QHBoxLayout;
    // The ids 0 and 1 are compared with and written to an object's optionValue directly, so the
    // order of the titles is part of the data's meaning.
    int tag = 0;
    for (const char* title : {QT_TRANSLATE_NOOP("TopoInspector", "Edit object"),
                              QT_TRANSLATE_NOOP("TopoInspector", "Edit points")}) {
        auto* cell = new QRadioButton(Tr(title), inspectorView_);
        editLevelButtons_->addButton(cell, tag++);
        levels->addWidget(cell);
    }
    // An exclusive group would not let its last checked button be cleared, but objects with
    // different edit levels are shown with neither button on. The click handler below keeps a
    // single choice instead.
    editLevelButtons_->setExclusive(false);
    layout->addLayout(levels);
    layout->addWidget(closedPerimeterButton_);
    layout->addWidget(useSharpSlopesButton_);
    auto* curves = new QHBoxLayout;
    auto* adjust = new QPushButton(Tr("Adjust Curve"), inspectorView_);
    auto* straighten = new QPushButton(Tr("Straighten Curve"), inspectorView_);
    curves->addWidget(adjust);
    curves->addWidget(straighten);
    layout->addLayout(curves);
    QObject::connect(elevationText_, &QLineEdit::editingFinished, inspectorView_, [this] { controlTextDidEndEditing(); });
    QObject::connect(editLevelButtons_, &QButtonGroup::idClicked, inspectorView_, [this](int id) {
        // Sets the clicked button and clears the other. It also turns a button back on when a
        // click on it has just switched it off.
        for (QAbstractButton* button : editLevelButtons_->buttons())
            button->setChecked(editLevelButtons_->id(button) == id);
        editLevelButtonsChanged();
    });
    // The clicked signal, unlike toggled, is not sent by setChecked, so showing an object's
    // properties does not run the handlers that edit objects.
    QObject::connect(closedPerimeterButton_, &QCheckBox::clicked, inspectorView_,
                     [this] { closedPerimeterButtonChagned(); });
    QObject::connect(useSharpSlopesButton_, &QCheckBox::clicked, inspectorView_,
                     [this] { useSharpSlopesButtonChanged(); });
    QObject::connect(adjust, &QPushButton::clicked, inspectorView_, [this] { adjustCurveButtonChanged(); });
    QObject::connect(straighten, &QPushButton::clicked, inspectorView_, [this] { straightenCurveButtonChanged(); });
}

TopoObjectInspectorController* TopoObjectInspectorController::sharedInspectorController()
{
    static TopoObjectInspectorController* shared = new TopoObjectInspectorController;
    return shared;
}

// Shows one contour line or pad. A call with initialize set loads the controls from the object; a
// call without it merges a further object by clearing whatever differs. Objects of other types are
// ignored.
void TopoObjectInspectorController::updatePropertiesForObjectInitialize(Objex* object, bool initialize)
{
    const DocState* s = HasDocumentAndLayer() ? CurrentDocState() : nullptr;
    if (!s || !object || object->type != kTopoLineObj)
        return;
    LineEditField field(elevationText_);
    // The elevation is kept in penWidth in screen units, so it is converted to world units for
    // display and back when edited.
    UpdatePropertiesFloat(&field, ConvertScreenToWorld(object->penWidth, s, false), initialize);
    const bool pad = IsBuildingPad(object);
    if (initialize) {
        // Kept in world units as the value to which the field returns when a typed elevation is
        // refused.
        savedElevation = ConvertScreenToWorld(object->penWidth, s, false);
        for (QAbstractButton* cell : editLevelButtons_->buttons())
            cell->setChecked(editLevelButtons_->id(cell) == static_cast<int32_t>(object->optionValue));
        // The two boxes exclude each other: sharp slopes can be set only for building pads, a
        // closed perimeter only for other contour lines.
        useSharpSlopesButton_->setChecked(pad && IsSharpPad(object));
        useSharpSlopesButton_->setEnabled(pad);
        closedPerimeterButton_->setChecked(object->closed != 0);
        closedPerimeterButton_->setEnabled(!pad);
        return;
    }
    // If the first object has level 0 and the next has level 1, both buttons end up off. They stay
    // off for later objects, because no button is checked any more.
    if (QAbstractButton* cell = editLevelButtons_->checkedButton(); cell && editLevelButtons_->id(cell) != static_cast<int32_t>(object->optionValue))
        for (QAbstractButton* each : editLevelButtons_->buttons())
            each->setChecked(false);
    // A box that differs falls back to unchecked and is not checked again by later objects, so a
    // check mark means that the objects merged so far agree.
    if (useSharpSlopesButton_->isChecked() != (pad && IsSharpPad(object)))
        useSharpSlopesButton_->setChecked(false);
    // One object that is not a pad is enough to disable the box, and nothing in the merging branch
    // enables it again.
    if (!pad)
        useSharpSlopesButton_->setEnabled(false);
    if (closedPerimeterButton_->isChecked() != (object->closed != 0))
        closedPerimeterButton_->setChecked(false);
    if (pad)
        closedPerimeterButton_->setEnabled(false);
}

void TopoObjectInspectorController::controlTextDidEndEditing()
{
    DocState* s = HasDocumentAndLayer() ? CurrentDocState() : nullptr;
    if (!s)
        return;
    LineEditField field(elevationText_);
    // An empty field is not read as zero; the objects and the saved elevation stay as they are.
    if (elevationText_->text().trimmed().isEmpty())
        return;
    const float typed = GetFloatItem(&field);
    if (!IsAcceptedTopoElevation(typed)) {
        // Out of range input changes no object, and the field goes back to the last accepted
        // elevation.
        SetFloatItem(&field, savedElevation);
        return;
    }
    // Converted once to the unit of penWidth, so that the loop can compare and store it directly.
    const float elevation = ConvertWorldToScreen(typed, s, false);
    bool changed = false;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        // Leaving the field also ends editing, without a new value being typed. Objects that
        // already have this elevation are passed over, so such a visit need not add an undo step.
        if (object->type == kTopoLineObj && IsObjectSelected(object) && object->penWidth != elevation) {
            object->penWidth = elevation;
            changed = true;
        }
    }
    // The selection state is cleared first, then the summary command runs over the layers with the
    // settings as its argument, and only then are the controls updated from that state.
    ClearSelectionState40(s, &s->elevationSelectionState);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(s));
    UpdateSelectionState40Controls(&s->elevationSelectionState);
    if (changed) {
        UpdateTopo();
        Undo("Topography Elevation");
    }
    Refresh();
    // The typed world value is saved and not the converted one, matching what the initializing
    // update stores.
    savedElevation = typed;
    SetFloatItem(&field, savedElevation);
}

namespace {

// The selected contour lines of the current layer that `take` accepts get
// `change`; true when one changed. Deselected and selected again around the
// change when asked, so that the handles follow.
template <class Take, class Change>
bool ChangeSelectedLines(Take take, Change change, bool reselect)
{
    // The caller must have checked the document and the current layer. The next pointer is read
    // after the change, so `change` must leave the object in the list.
    bool changed = false;
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (object->type != kTopoLineObj || !IsObjectSelected(object) || !take(object))
            continue;
        // The selection test above comes before this, so an object deselected here is still
        // handled and is then selected again.
        if (reselect)
            SelectObj(object, kDeselect, 0);
        // The call stands on the left because || skips its right side once the left is true. The
        // other way round, only objects up to the first changed one would be edited.
        changed = change(object) || changed;
        if (reselect)
            SelectObj(object, kSelect, 0);
    }
    return changed;
}

}  // namespace

void TopoObjectInspectorController::editLevelButtonsChanged()
{
    QAbstractButton* cell = editLevelButtons_->checkedButton();
    // With neither button checked there is no level to apply, so a mixed selection is left alone.
    if (!HasDocumentAndLayer() || !cell)
        return;
    const int32_t level = editLevelButtons_->id(cell);
    const bool changed = ChangeSelectedLines([](Objex*) { return true; },
                                             [level](Objex* o) {
                                                 // Compared before the assignment, so clicking the
                                                 // level that the objects already have adds no undo
                                                 // step.
                                                 const bool differs = o->optionValue != level;
                                                 o->optionValue = level;
                                                 return differs;
                                             },
                                             true);
    // The edit level does not lead to UpdateTopo, unlike the perimeter and the slopes below.
    if (changed)
        Undo("Object Edit Level");
    Refresh();
}

void TopoObjectInspectorController::closedPerimeterButtonChagned()
{
    if (!HasDocumentAndLayer())
        return;
    const uint8_t closed = closedPerimeterButton_->isChecked() ? 1 : 0;
    // Pads in the selection are skipped, in line with the box being disabled for them. If every
    // selected line already has the requested state, neither the terrain nor the undo list is
    // touched.
    const bool changed = ChangeSelectedLines([](Objex* o) { return !IsBuildingPad(o); },
                                             [closed](Objex* o) {
                                                 const bool differs = o->closed != closed;
                                                 o->closed = closed;
                                                 return differs;
                                             },
                                             true);
    if (changed) {
        // The terrain is recomputed before the undo step is stored, the same order as in the other
        // edits here.
        UpdateTopo();
        Undo("Object Open/Closed");
    }
    Refresh();
}

void TopoObjectInspectorController::useSharpSlopesButtonChanged()
{
    if (!HasDocumentAndLayer())
        return;
    const bool sharp = useSharpSlopesButton_->isChecked();
    // The reverse filter of the perimeter: only pads are changed. They stay selected throughout,
    // since the last argument asks for no reselection.
    const bool changed = ChangeSelectedLines([](Objex* o) { return IsBuildingPad(o); },
                                             [sharp](Objex* o) {
                                                 // Read before SetPadSharpSlopes, because afterwards
                                                 // the old state could no longer be compared.
                                                 const bool differs = IsSharpPad(o) != sharp;
                                                 SetPadSharpSlopes(o, sharp);
                                                 return differs;
                                             },
                                             false);
    if (changed) {
        UpdateTopo();
        Undo("Use Sharp Slopes");
    }
    Refresh();
}

void TopoObjectInspectorController::adjustCurveButtonChanged()
{
    // The sheet needs the main window as its parent, so without a main window controller the
    // button does nothing.
    if (QDVWindowController* main = SharedMainWindowController())
        TerrainCurveTensionController::newCurveTensionSheetForParent(main->window());
}

void TopoObjectInspectorController::straightenCurveButtonChanged() { TerrainUnsmoothSelected(); }

// ---- the inspector's choice ----

namespace {

constexpr int32_t kTopoLinePane = 30;
constexpr int32_t kMeshGroupPane = 194;

// These are the tools for which MethodsOf returns a list. A tool added to only one of the two
// places would get an empty pop-up or no pane.
bool IsTool1Pane(int32_t type) { return type == 7511 || type == 7512 || type == 7651 || type == 7652 || type == 7653; }

// Stateless adapter between the inspector and the shared draw method controller. A null object
// means that the tool's own properties are to be shown; a real object is ignored, since this pane
// edits no objects.
class TopoTool1Pane : public InspectorPane {
public:
    QWidget* inspectorView() const override { return TopoTool1InspectorController::sharedInspectorController()->inspectorView(); }
    bool isToolPane() const override { return true; }
    void updateToolProperties() override { TopoTool1InspectorController::sharedInspectorController()->updateToolProperties(); }
    void updatePropertiesForObject(Objex* object, bool) override
    {
        if (!object)
            updateToolProperties();
    }
};

// The same adapter for the multigon's number of sides, again updating only when no object is
// given.
class TopoTool2Pane : public InspectorPane {
public:
    QWidget* inspectorView() const override { return TopoTool2InspectorController::sharedInspectorController()->inspectorView(); }
    bool isToolPane() const override { return true; }
    void updateToolProperties() override { TopoTool2InspectorController::sharedInspectorController()->updateToolProperties(); }
    void updatePropertiesForObject(Objex* object, bool) override
    {
        if (!object)
            updateToolProperties();
    }
};

// The same adapter for the slope's descent, whose value comes from the current document's
// settings.
class TopoSlopePane : public InspectorPane {
public:
    QWidget* inspectorView() const override
    {
        return TopoSlopeToolInspectorController::sharedInspectorController()->inspectorView();
    }
    bool isToolPane() const override { return true; }
    void updateToolProperties() override
    {
        TopoSlopeToolInspectorController::sharedInspectorController()->updateToolProperties();
    }
    void updatePropertiesForObject(Objex* object, bool) override
    {
        if (!object)
            updateToolProperties();
    }
};

// Passes objects on to the contour line controller. It does not override isToolPane or
// updateToolProperties, so the base class's versions apply.
class TopoObjectPane : public InspectorPane {
public:
    QWidget* inspectorView() const override { return TopoObjectInspectorController::sharedInspectorController()->inspectorView(); }
    void updatePropertiesForObject(Objex* object, bool initialize) override
    {
        TopoObjectInspectorController::sharedInspectorController()->updatePropertiesForObjectInitialize(object, initialize);
    }
};

// The host's floor inspector with two differences: the title label survives an update for an
// object, and without an object the document's floor thickness is shown. It does nothing while
// there is no document state.
class TerravelFloorInspectorController : public FloorInspectorController {
public:
    void updatePropertiesForObject(Objex* object, bool initialize) override
    {
        const DocState* s = gCurDocument ? CurrentDocState() : nullptr;
        if (!s)
            return;
        // The title is read before the base class's update, which may replace it, and is put back
        // afterwards when an object is shown.
        const QString title = objectTypeLabel->text();
        FloorInspectorController::updatePropertiesForObject(object, initialize);
        if (object) {
            objectTypeLabel->setText(title);
            return;
        }
        showValue(*field(floorThicknessText), s->floorThickness);
    }
};

constexpr int32_t kFloorPane = 13;
constexpr int32_t kFloorCutoutPane = 48;

}  // namespace

InspectorPane* TerravelFloorPane()
{
    // One instance serves both floor pane types, created when it is first asked for.
    static TerravelFloorInspectorController* pane = new TerravelFloorInspectorController;
    return pane;
}

// Gives the pane type to show for a tool. Tools with a terrain pane use their own number, so 7651
// gives 7651. 7515, 7650 and 7654 give 0, and other tools keep the host's type.
int32_t TerravelToolPropertyType(int32_t tool)
{
    const int32_t shared = HostToolPropertyType(tool);
    if (tool == 7510 || IsTool1Pane(tool) || tool == 7655)
        return tool;
    if (tool == 7515 || tool == 7650 || tool == 7654)
        return 0;
    return shared;
}

// Finds the pane for a type, or null when the terrain tool has none. The panes are static and
// shared, so callers must not delete them.
InspectorPane* TerravelInspectorPane(int32_t paneType, bool toolPane)
{
    static TopoTool1Pane tool1;
    static TopoTool2Pane tool2;
    static TopoSlopePane slope;
    static TopoObjectPane object;
    // Only the object pane has this type; a request for a tool pane with the same number falls
    // through to null.
    if (paneType == kTopoLinePane && !toolPane)
        return &object;
    // Tested before toolPane, so the floor pane is returned for objects and tools alike.
    if (paneType == kFloorPane || paneType == kFloorCutoutPane)
        return TerravelFloorPane();
    if (!toolPane)
        return nullptr;
    if (IsTool1Pane(paneType))
        return &tool1;
    if (paneType == 7655)
        return &tool2;
    if (paneType == 7510)
        return &slope;
    return nullptr;
}

PaneClass TerravelPaneClassForType(int32_t paneType)
{
    // Mesh groups are the one type taken away from the host's choice; other types keep the host's
    // class.
    return paneType == kMeshGroupPane ? PaneClass::kNoPane : HostPaneClassForType(paneType);
}

bool TerravelObjectHasProperties(Objex* object)
{
    // Detail shapes have properties only if they belong to neither the symbol editor nor a section
    // detail. Other objects, and a null one, are left to the host's test.
    if (object && object->type == kDetailShapeObj)
        return !IsObjectSymbolEditorObject(object) && !IsObjectSectionDetailObject(object);
    return HostObjectHasProperties(object);
}
#endif
