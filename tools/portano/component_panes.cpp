// The panes exist where the shell's inspector does.
#ifdef DOMISTO_WITH_PANES
#include "tools/portano/component_panes.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_trackers.h"
#include "tools/portano/preview_wall.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/event_handler.h"
#include "tools/portano/component_commands.h"
#endif

namespace {

// These limits serve the sides field, the stepper and the clamping of typed values alike, so both
// controls keep the same range.
constexpr int kFewestSides = 3;
constexpr int kMostSides = 99;
constexpr float kThinnest = 0.0625f;
constexpr float kThickest = 120.0f;

// The two edit levels: the whole outline, or point by point.
QButtonGroup* AddEditLevels(QWidget* view, QFormLayout* form)
{
    // The button ids 0 and 1 are the stored edit levels themselves, so a clicked id can be written
    // to the settings or the outline unchanged.
    auto* group = new QButtonGroup(view);
    auto* row = new QHBoxLayout;
    const char* const titles[] = {QT_TRANSLATE_NOOP("PaneBase", "Shape"), QT_TRANSLATE_NOOP("PaneBase", "Points")};
    for (int level = 0; level < 2; ++level) {
        auto* cell = new QRadioButton(PaneBase::Tr(titles[level]), view);
        cell->setObjectName(QStringLiteral("editLevel%1").arg(level));
        group->addButton(cell, level);
        row->addWidget(cell);
    }
    form->addRow(PaneBase::Tr("Edit:"), row);
    return group;
}

QCheckBox* AddDisplayDims(QWidget* view, QFormLayout* form)
{
    auto* box = new QCheckBox(PaneBase::Tr("Display Dimensions"), view);
    box->setObjectName(QStringLiteral("displayDimsButton"));
    form->addRow(box);
    return box;
}

QLabel* AddLabel(QWidget* view, QFormLayout* form)
{
    auto* label = new QLabel(view);
    label->setObjectName(QStringLiteral("propertiesLabel"));
    form->addRow(label);
    return label;
}

// Any level other than 0 shows as Points. Checking a cell from code does not emit idClicked, so
// filling a pane does not write the level back.
void SelectLevel(QButtonGroup* group, int32_t level)
{
    if (QAbstractButton* cell = group->button(level ? 1 : 0))
        cell->setChecked(true);
}

void ClearCells(QButtonGroup* group)
{
    // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted for the
    // loop and restored after it. With nothing checked, checkedId() is -1.
    group->setExclusive(false);
    for (QAbstractButton* cell : group->buttons())
        cell->setChecked(false);
    group->setExclusive(true);
}

// The document's tool defaults: the edit level and the dimensions bit.
void ConnectToolDefaults(QObject* owner, QButtonGroup* levels, QCheckBox* dims, const bool* filling)
{
    QObject::connect(levels, &QButtonGroup::idClicked, owner, [](int level) {
        if (DocState* s = CurrentDocState())
            s->detailEditLevel = level;
    });
    // The circular arc pane has no dimensions box and passes null for both the box and the flag;
    // leaving here keeps the handler below, which reads the flag, from being connected.
    if (!dims)
        return;
    // toggled also fires when code sets the box, unlike idClicked above, hence the check of the
    // filling flag. The flag is captured by address and must live as long as the owner, whose end
    // also cuts the connection.
    QObject::connect(dims, &QCheckBox::toggled, owner, [filling](bool on) {
        DocState* s = CurrentDocState();
        if (*filling || !s)
            return;
        // Bit 0 is inverted: set means the dimensions are hidden. Switching them on turns 5 into
        // 4, switching them off turns 4 back into 5, and the other bits stay.
        s->detailDisplayDims = on ? (s->detailDisplayDims & ~1) : (s->detailDisplayDims | 1);
    });
}

// The shape's place in its set: oval, arc and curve outlines show no dimensions.
bool ShowsDimensionsBox(int offset) { return offset != kOvalInSet && offset != kArcInSet && offset != kCurveInSet; }

bool IsComponentTool(int32_t tool) { return ComponentToolOf(static_cast<int16_t>(tool)).has_value(); }

// The selected outlines of the current floor.
std::vector<Objex*> SelectedOutlines()
{
    // The outlines are gathered into a list of their own first, so callers may deselect and
    // reselect them while looping without losing any. Without a floor the list is empty.
    std::vector<Objex*> found;
    if (!PaneBase::HaveFloor())
        return found;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
        if (o->type == kDetailShapeObj && IsObjectSelected(o))
            found.push_back(o);
    return found;
}

}  // namespace

QString ComponentPaneLabel(int tool)
{
    // Grill Properties is also the answer for a tool that is no component tool, since only casings
    // and panels are picked out.
    const auto set = ComponentToolOf(static_cast<int16_t>(tool));
    if (set && (set->kind == kWindowCasingComponent || set->kind == kDoorCasingComponent))
        return PaneBase::Tr("Casing Properties");
    if (set && set->kind == kPanelComponent)
        return PaneBase::Tr("Panel Properties");
    return PaneBase::Tr("Grill Properties");
}

// ---- the draw method pane ----

ComponentTool1InspectorController::ComponentTool1InspectorController() : PaneBase("ComponentTool1Inspector")
{
    auto* form = new QFormLayout(view());
    propertiesLabel = AddLabel(view(), form);
    drawMethodPopUpButton = new QComboBox(view());
    drawMethodPopUpButton->setObjectName(QStringLiteral("drawMethodPopUpButton"));
    form->addRow(Tr("Draw:"), drawMethodPopUpButton);
    editLevelButtons = AddEditLevels(view(), form);
    displayDimsButton = AddDisplayDims(view(), form);
    ConnectToolDefaults(this, editLevelButtons, displayDimsButton, &filling_);
    // activated fires for a choice by the user, not for setCurrentIndex, so loading the list does
    // not change the drawing flags. The item's data, not its row, carries the method's tag.
    connect(drawMethodPopUpButton, &QComboBox::activated, this,
            [this](int index) { changeDrawMethodPopUpButton(drawMethodPopUpButton->itemData(index).toInt()); });
    view()->adjustSize();
}

int32_t* ComponentTool1InspectorController::rememberedMethod(int offset)
{
    // Gives the slot in which a shape keeps its chosen method. Circular arc and multigon have no
    // methods and get null, which both callers test for.
    switch (offset) {
    case kRectangleInSet: return &rectangleDrawMethod;
    case kOvalInSet: return &ovalDrawMethod;
    case kLineInSet: return &lineDrawMethod;
    case kPolygonInSet: return &polygonDrawMethod;
    case kArcInSet: return &arcDrawMethod;
    case kCurveInSet: return &splineDrawMethod;
    default: return nullptr;
    }
}

void ComponentTool1InspectorController::loadDrawMethodItemsAndSelect()
{
    struct Method {
        const char* title;
        int tag;
    };
    // Indexed by the shape's place in its set. The two empty rows hold the places of circular arc
    // and multigon, so that the curve's methods stay at index 7.
    static const std::vector<Method> kMethods[] = {
        {{QT_TRANSLATE_NOOP("PaneBase", "Rectangle from corner"), 0},
         {QT_TRANSLATE_NOOP("PaneBase", "Rectangle from center"), 1},
         {QT_TRANSLATE_NOOP("PaneBase", "Square from corner"), 2},
         {QT_TRANSLATE_NOOP("PaneBase", "Square from center"), 3}},
        {{QT_TRANSLATE_NOOP("PaneBase", "Oval from corner"), 4},
         {QT_TRANSLATE_NOOP("PaneBase", "Oval from center"), 5},
         {QT_TRANSLATE_NOOP("PaneBase", "Circle from corner"), 6},
         {QT_TRANSLATE_NOOP("PaneBase", "Circle from center"), 7}},
        {{QT_TRANSLATE_NOOP("PaneBase", "Line from endpoint"), 8},
         {QT_TRANSLATE_NOOP("PaneBase", "Line from center"), 9}},
        {{QT_TRANSLATE_NOOP("PaneBase", "Closed polygon"), 10}, {QT_TRANSLATE_NOOP("PaneBase", "Open polygon"), 11}},
        {{QT_TRANSLATE_NOOP("PaneBase", "Unconstrained arc"), 12},
         {QT_TRANSLATE_NOOP("PaneBase", "Quarter circular arc"), 13}},
        {}, {},
        {{QT_TRANSLATE_NOOP("PaneBase", "Closed curve"), 14}, {QT_TRANSLATE_NOOP("PaneBase", "Open curve"), 15}},
    };
    // Cleared before the tool is looked up, so a tool outside the component sets leaves an empty
    // list and not the previous tool's methods.
    drawMethodPopUpButton->clear();
    const auto set = ComponentToolOf(gCurTool);
    if (!set)
        return;
    for (const Method& m : kMethods[set->offset])
        drawMethodPopUpButton->addItem(Tr(m.title), m.tag);
    // findData gives -1 for a method that is not in the list; the lower limit of 0 then picks the
    // first entry.
    if (const int32_t* remembered = rememberedMethod(set->offset))
        drawMethodPopUpButton->setCurrentIndex(std::max(0, drawMethodPopUpButton->findData(*remembered)));
}

void ComponentTool1InspectorController::changeDrawMethodPopUpButton(int tag)
{
    const auto set = ComponentToolOf(gCurTool);
    if (!set)
        return;
    // The choice is kept per shape, so it is selected again when loadDrawMethodItemsAndSelect next
    // runs for that shape, in whichever component set.
    if (int32_t* remembered = rememberedMethod(set->offset))
        *remembered = tag;
    // The tags number all methods in one run, so the tag alone decides which flags to set. For
    // rectangles the upper pair locks to a square and odd tags draw from the center: 3 sets both
    // flags, 2 only the lock.
    switch (tag) {
    case 0: case 1: case 2: case 3:
        gLockRectTool = tag >= 2 ? 1 : 0;
        gCenterRectTool = tag % 2;
        break;
    case 4: case 5: case 6: case 7:
        // Ovals follow the rectangles' pattern four places on: tag 6 gives lock 1 and center (6 -
        // 4) % 2 = 0, a circle from its corner.
        gLockOvalTool = tag >= 6 ? 1 : 0;
        gCenterOvalTool = (tag - 4) % 2;
        break;
    case 8: case 9: gCenterLineTool = tag == 9 ? 1 : 0; break;
    // Here the first tag of the pair is the one that sets the flag, as for curves below; for lines
    // and arcs it is the second.
    case 10: case 11: gClosePolyTool = tag == 10 ? 1 : 0; break;
    case 12: case 13: gLockArcTool = tag == 13 ? 1 : 0; break;
    case 14: case 15: gCloseSplineTool = tag == 14 ? 1 : 0; break;
    default: break;
    }
}

void ComponentTool1InspectorController::updateToolProperties()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // Raised while the controls are filled, so that the dimensions box, whose toggled signal fires
    // for code too, does not write into the settings being shown.
    filling_ = true;
    loadDrawMethodItemsAndSelect();
    SelectLevel(editLevelButtons, settings->detailEditLevel);
    displayDimsButton->setChecked((settings->detailDisplayDims & 1) == 0);
    const auto set = ComponentToolOf(gCurTool);
    // Without a component tool the box is disabled, as for the shapes that show no dimensions.
    displayDimsButton->setEnabled(set && ShowsDimensionsBox(set->offset));
    propertiesLabel->setText(ComponentPaneLabel(gCurTool));
    filling_ = false;
}

// ---- the multigon pane ----

ComponentTool2InspectorController::ComponentTool2InspectorController() : PaneBase("ComponentTool2Inspector")
{
    auto* form = new QFormLayout(view());
    propertiesLabel = AddLabel(view(), form);
    // The field's value comes from the document settings, with 6 sides when there are none.
    multigonSidesText = addField("multigonSidesText", FieldKind::kCount, FieldRange{kFewestSides, kMostSides, true},
                                 [] {
                                     const DocState* s = CurrentDocState();
                                     return s ? static_cast<float>(s->multigonSides) : 6.0f;
                                 });
    multigonSidesStepper = new QSpinBox(view());
    multigonSidesStepper->setObjectName(QStringLiteral("multigonSidesStepper"));
    // Fewer than three sides make no multigon.
    multigonSidesStepper->setRange(kFewestSides, kMostSides);
    auto* sides = new QHBoxLayout;
    sides->addWidget(multigonSidesText);
    sides->addWidget(multigonSidesStepper);
    form->addRow(Tr("Sides:"), sides);
    editLevelButtons = AddEditLevels(view(), form);
    displayDimsButton = AddDisplayDims(view(), form);
    ConnectToolDefaults(this, editLevelButtons, displayDimsButton, &filling_);
    // valueChanged fires for changes made by code as well, so the filling flag separates a step by
    // the user from the pane's own updates. A real step is stored and then copied to the text
    // field.
    connect(multigonSidesStepper, &QSpinBox::valueChanged, this, [this](int value) {
        DocState* s = CurrentDocState();
        if (filling_ || !s)
            return;
        s->multigonSides = static_cast<int16_t>(value);
        multigonSidesText->setText(QString::number(value));
    });
    view()->adjustSize();
}

void ComponentTool2InspectorController::acceptValue(Field&, float value)
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    // The fraction is cut off before the limits apply: 5.9 becomes 5, and 150 becomes 99.
    const int sides = std::clamp(static_cast<int>(value), kFewestSides, kMostSides);
    s->multigonSides = static_cast<int16_t>(sides);
    // Without the flag, setValue would run the stepper's handler and store the count a second
    // time.
    filling_ = true;
    multigonSidesStepper->setValue(sides);
    multigonSidesText->setText(QString::number(sides));
    filling_ = false;
}

void ComponentTool2InspectorController::updateToolProperties()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // Raised before the settings are repaired and the controls filled; the stepper and the
    // dimensions box would otherwise answer these updates as if the user had made them.
    filling_ = true;
    // A count below 3 never reaches the multigon tracker.
    if (settings->multigonSides < kFewestSides)
        settings->multigonSides = kFewestSides;
    multigonSidesStepper->setValue(settings->multigonSides);
    multigonSidesText->setText(QString::number(settings->multigonSides));
    SelectLevel(editLevelButtons, settings->detailEditLevel);
    displayDimsButton->setChecked((settings->detailDisplayDims & 1) == 0);
    propertiesLabel->setText(ComponentPaneLabel(gCurTool));
    filling_ = false;
}

// ---- the circular arc pane ----

ComponentTool3InspectorController::ComponentTool3InspectorController() : PaneBase("ComponentTool3Inspector")
{
    auto* form = new QFormLayout(view());
    propertiesLabel = AddLabel(view(), form);
    editLevelButtons = AddEditLevels(view(), form);
    // Only the edit level applies to circular arcs; the two nulls stand for the missing dimensions
    // box and its filling flag.
    ConnectToolDefaults(this, editLevelButtons, nullptr, nullptr);
    view()->adjustSize();
}

void ComponentTool3InspectorController::updateToolProperties()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // No filling flag is needed here, because checking a level cell from code does not emit
    // idClicked.
    SelectLevel(editLevelButtons, settings->detailEditLevel);
    propertiesLabel->setText(ComponentPaneLabel(gCurTool));
}

// ---- the object pane ----

ComponentObjectInspectorController::ComponentObjectInspectorController() : PaneBase("ComponentObjectInspector")
{
    auto* form = new QFormLayout(view());
    objectButtons = new QButtonGroup(view());
    auto* row = new QHBoxLayout;
    // The tags equal the outline's closed flag, 0 open and 1 closed, and are compared with it
    // directly later on.
    for (const auto& [title, tag] : {std::pair{QT_TRANSLATE_NOOP("PaneBase", "Open"), 0},
                                     std::pair{QT_TRANSLATE_NOOP("PaneBase", "Closed"), 1}}) {
        auto* cell = new QRadioButton(Tr(title), view());
        cell->setObjectName(QStringLiteral("objectCell%1").arg(tag));
        objectButtons->addButton(cell, tag);
        row->addWidget(cell);
    }
    form->addRow(Tr("Object:"), row);
    editLevelButtons = AddEditLevels(view(), form);
    displayDimsButton = AddDisplayDims(view(), form);
    // The field reads its value from prevComponentThickness, which holds the first shown outline's
    // thickness or the last one accepted.
    componentThicknessText =
        addField("componentThicknessText", FieldKind::kLength, FieldRange{kThinnest, kThickest, true},
                 [this] { return prevComponentThickness; });
    form->addRow(Tr("Thickness:"), componentThicknessText);
    buildGrillsButton = new QPushButton(Tr("Build Grills..."), view());
    buildGrillsButton->setObjectName(QStringLiteral("buildGrillsButton"));
    adjustCurveButton = new QPushButton(Tr("Adjust Curve..."), view());
    straightenCurveButton = new QPushButton(Tr("Straighten Curve"), view());
    form->addRow(buildGrillsButton);
    form->addRow(adjustCurveButton);
    form->addRow(straightenCurveButton);
    connect(objectButtons, &QButtonGroup::idClicked, this, [this](int tag) { objectButtonsChanged(tag); });
    // These go to the pane's own handlers and not to ConnectToolDefaults, because here a click
    // changes the selected outlines as well as the defaults for new ones.
    connect(editLevelButtons, &QButtonGroup::idClicked, this, [this](int level) { editLevelButtonsChanged(level); });
    // clicked is emitted for the user's clicks only, so setChecked during filling does not reach
    // the outlines.
    connect(displayDimsButton, &QCheckBox::clicked, this, [this](bool on) { displayDimsButtonChanged(on); });
#ifdef DOMISTO_TOOL_FRAME
    // The three buttons are created in every build of the pane but are connected only in the full
    // tool build.
    connect(adjustCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->smoothSelected(); });
    connect(straightenCurveButton, &QPushButton::clicked, this,
            [] { ComponentEventHandler::sharedEventHandler()->unsmoothSelected(); });
    connect(buildGrillsButton, &QPushButton::clicked, this,
            [] { ComponentEventHandler::sharedEventHandler()->showGrillBuilder(); });
#endif
    view()->adjustSize();
}

// Fills the pane from a selection, one call per outline. With `initialize` set the controls take
// this outline's values; without it the outline is merged in, and a control that disagrees loses
// its check or is disabled. Merging only takes away, so the order is one initialising call first,
// then the rest.
void ComponentObjectInspectorController::updatePropertiesForObject(Objex* object, bool initialize)
{
    if (!object || object->type != kDetailShapeObj || !CurrentDocState())
        return;
    filling_ = true;
    const int kind = static_cast<int>(object->param4);
    const bool casing = kind == kWindowCasingComponent || kind == kDoorCasingComponent;
    // Arcs and lines cannot be closed, so both cells are disabled and left unchecked for them.
    const bool openShape = object->subtype == kShapeArc || object->subtype == kShapeLine;
    const bool noDims = object->subtype == kShapeOval || object->subtype == kShapeArc || object->subtype == kShapeCurve;
    // The outline uses the same inverted bit as the tool default: bit 0 set hides the dimensions.
    const bool dimsShown = (object->optionFlags & 1) == 0;
    Field& thickness = *field(componentThicknessText);
    if (initialize) {
        // Remembered at once, even for a casing, since a refused entry is answered by showing this
        // value again.
        prevComponentThickness = object->param5;
        componentThicknessText->setEnabled(!casing);
        if (casing)
            componentThicknessText->clear();
        else
            fillValue(thickness, object->param5, true);
        objectButtons->button(0)->setEnabled(!openShape);
        objectButtons->button(1)->setEnabled(!openShape);
        if (openShape)
            ClearCells(objectButtons);
        else
            objectButtons->button(object->closed ? 1 : 0)->setChecked(true);
        SelectLevel(editLevelButtons, object->optionValue);
        displayDimsButton->setChecked(dimsShown);
        displayDimsButton->setEnabled(!noDims);
        buildGrillsButton->setVisible(kind == kWindowCasingComponent && !openShape);
    } else {
        // The enabled state doubles as memory: once a casing has switched the field off, later
        // outlines in the same selection leave it blank.
        if (componentThicknessText->isEnabled()) {
            if (casing) {
                componentThicknessText->setEnabled(false);
                componentThicknessText->clear();
            } else {
                fillValue(thickness, object->param5, false);
            }
        }
        if (openShape) {
            ClearCells(objectButtons);
            objectButtons->button(0)->setEnabled(false);
            objectButtons->button(1)->setEnabled(false);
        } else if (objectButtons->checkedId() != (object->closed ? 1 : 0)) {
            // After clearing, checkedId() is -1 and equals neither 0 nor 1, so a later outline
            // cannot bring a check back once the selection is mixed.
            ClearCells(objectButtons);
        }
        if (editLevelButtons->checkedId() != (object->optionValue ? 1 : 0))
            ClearCells(editLevelButtons);
        // The box has no mixed state: one shown and one hidden outline leave it unchecked,
        // whichever comes first.
        if (displayDimsButton->isChecked() != dimsShown)
            displayDimsButton->setChecked(false);
        if (noDims)
            displayDimsButton->setEnabled(false);
        // One outline that is not a closed window casing hides the button for the whole selection,
        // and it stays hidden until the next initialising call.
        if (buildGrillsButton->isVisible() && !(kind == kWindowCasingComponent && !openShape && object->closed))
            buildGrillsButton->setVisible(false);
    }
    filling_ = false;
}

void ComponentObjectInspectorController::objectButtonsChanged(int tag)
{
    if (!HaveFloor())
        return;
    const uint8_t closed = tag == 1 ? 1 : 0;
    bool changed = false;
    for (Objex* o : SelectedOutlines()) {
        // Outlines already in the wanted state are passed over, and so are those of two points or
        // fewer, which enclose nothing.
        if (o->closed == closed || o->pointCount <= 2)
            continue;
        SelectObj(o, kDeselect, 0);
        o->closed = closed;
        // The band is built from the outline's points and its closed state, so it is rebuilt after
        // the flag has changed. Panels keep no band and are left alone by the call.
        UpdateWindowGrill(o);
        SelectObj(o, kSelect, 0);
        changed = true;
    }
    // One undo step covers the whole selection, and none is stored when no outline changed.
    if (changed) {
        UpdateCasingRelated(false);
        StoreUndo(Tr(closed ? "Close Object" : "Open Object").toUtf8().constData());
    }
    // Runs even when nothing changed, because the click has already moved the check and the
    // outlines may not have followed.
    Refresh();
}

void ComponentObjectInspectorController::editLevelButtonsChanged(int level)
{
    if (!HaveFloor())
        return;
    bool changed = false;
    for (Objex* o : SelectedOutlines()) {
        if (o->optionValue == level)
            continue;
        SelectObj(o, kDeselect, 1);
        o->optionValue = level;
        SelectObj(o, kSelect, 1);
        changed = true;
    }
    if (changed)
        StoreUndo(Tr("Object Edit Level").toUtf8().constData());
    Refresh();
    // The chosen level also becomes the document's default, the same setting the tool panes write,
    // even when no outline was selected.
    Settings().detailEditLevel = level;
}

void ComponentObjectInspectorController::displayDimsButtonChanged(bool shown)
{
    if (filling_ || !HaveFloor())
        return;
    const std::vector<Objex*> outlines = SelectedOutlines();
    // Only bit 0 changes: flags of 3 become 2 when the dimensions are shown, and 2 becomes 3 when
    // they are hidden.
    for (Objex* o : outlines)
        o->optionFlags = shown ? (o->optionFlags & ~1) : (o->optionFlags | 1);
    // The undo step depends on there being a selection, not on a change: outlines that already had
    // the setting still store one.
    if (!outlines.empty())
        StoreUndo(Tr("Object Auto-Dimensions").toUtf8().constData());
    Refresh();
    DocState& s = Settings();
    // The default follows the click with or without a selection, in the same inverted form.
    s.detailDisplayDims = shown ? (s.detailDisplayDims & ~1) : (s.detailDisplayDims | 1);
}

// Applies an accepted thickness to the selected grills and panels. Casings are passed over, and so
// are outlines that already have the value, so entering the same number again stores no undo step.
void ComponentObjectInspectorController::acceptValue(Field& f, float value)
{
    if (f.edit != componentThicknessText || !HaveFloor())
        return;
    bool changed = false;
    for (Objex* o : SelectedOutlines()) {
        const int kind = static_cast<int>(o->param4);
        if ((kind != kGrillComponent && kind != kPanelComponent) || o->param5 == value)
            continue;
        o->param5 = value;
        if (kind == kGrillComponent) {
            // The thickness is in world units but the pen width in screen units. UpdateWindowGrill
            // converts the pen width back to get the band's width, so it has to be set before the
            // call.
            o->penWidth = ConvertWorldToScreen(value, &Settings(), false);
            UpdateWindowGrill(o);
            // The last thickness given to a grill is also kept as the tool's grill thickness;
            // panels keep theirs separately.
            gGrillThickness = value;
        } else {
            // A panel has no band to rebuild, and its thickness lives in param5 alone, so the pen
            // width is set to a fixed -1 and not derived from the value.
            o->penWidth = -1.0f;
            gPanelThickness = value;
        }
        changed = true;
    }
    if (changed) {
        UpdateCasingRelated(false);
        FinishEdit(true, "Grill/Panel Thickness");
    }
    // Kept even when no outline changed, so a later refused entry falls back to the value last
    // accepted.
    prevComponentThickness = value;
    showValue(f, value);
}

void ComponentObjectInspectorController::refusedValue(Field& f) { showValue(f, prevComponentThickness); }

// ---- the dispatch ----

int32_t ComponentToolGetToolPropertyType(int32_t tool)
{
    // Marks the coming pane as one for a tool. ComponentToolPaneClassForType reads this flag, so
    // the property type has to be asked for before the pane class.
    gToolProperties = 1;
    if (IsComponentTool(tool))
        return tool;
    return HostToolPropertyType(tool);
}

int32_t ComponentToolPaneTypeOfObject(Objex* object)
{
    // Placed components are told apart by their subtype, other objects by their type. The object
    // must not be null.
    return object->type == kComponentObj ? object->subtype : object->type;
}

PaneClass ComponentToolPaneClassForType(int32_t paneType)
{
    // The same type can mean a tool or a drawn outline: with gToolProperties at 0 it gets the
    // object pane. Otherwise multigon and circular arc tools get their own panes, and the other
    // shapes, along with a plain 2D shape type that names no tool, the draw method pane.
    if (paneType == kDetailShapeObj || IsComponentTool(paneType)) {
        if (!gToolProperties)
            return PaneClass::kComponentObject;
        const auto set = ComponentToolOf(static_cast<int16_t>(paneType));
        if (set && set->offset == kMultigonInSet)
            return PaneClass::kComponentTool2;
        if (set && set->offset == kCircularArcInSet)
            return PaneClass::kComponentTool3;
        return PaneClass::kComponentTool1;
    }
    // Mesh groups are answered here, before the host's rule is asked, and show no pane.
    if (paneType == kMeshGroup)
        return PaneClass::kNoPane;
    return HostPaneClassForType(paneType);
}

// Decides from the object alone and does not look at gToolProperties, so a 2D shape gets the
// object pane even while a tool's properties are showing. The object must not be null.
PaneClass ComponentToolPaneClassForObject(Objex* object)
{
    if (object->type == kImportedSolidObj)
        return PaneClass::kObject;
    if (object->type == kDetailShapeObj)
        return PaneClass::kComponentObject;
    return HostPaneClassForObject(object);
}

std::unique_ptr<InspectorPane> ComponentToolMakePane(PaneClass which)
{
    // Builds the four panes of this tool and leaves the other classes to the host. The caller owns
    // the new pane.
    switch (which) {
    case PaneClass::kComponentTool1: return std::make_unique<ComponentTool1InspectorController>();
    case PaneClass::kComponentTool2: return std::make_unique<ComponentTool2InspectorController>();
    case PaneClass::kComponentTool3: return std::make_unique<ComponentTool3InspectorController>();
    case PaneClass::kComponentObject: return std::make_unique<ComponentObjectInspectorController>();
    default: return HostMakePane(which);
    }
}

#endif
