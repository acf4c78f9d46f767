/*
 * Connects small inspector panes to fields of the document state. The style panes give
 * StyleToolPane a pointer to one field, which it reads and writes through a pop-up. The tub and
 * shower panes share TubInspectorController and differ in the Kind record they pass:
 * updatePropertiesForObject converts a component's stored plan size to a length for display, while
 * acceptValue converts a typed length back, writes it to the selected components of that kind and
 * keeps it as the document's default. The duct pane hands its table of sizes to ObjectSizePane.
 */
#include "shell/inspectors/fixture_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "shell/inspectors/detail_panes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

namespace {

constexpr int kPaneWidth = 260;
// The codes the component trackers tell apart; any other places the first.
constexpr std::initializer_list<int32_t> kThreeStyles = {8, 9, 10};
constexpr std::initializer_list<int32_t> kTwoStyles = {8, 9};

}  // namespace

StyleToolPane::StyleToolPane(const char* interfaceName, const char* popUpName, int32_t DocState::*style,
                             std::initializer_list<int32_t> tags)
    : PaneBase(interfaceName), style_(style)
{
    stylePopUpButton = new QComboBox(view());
    stylePopUpButton->setObjectName(QLatin1String(popUpName));
    // The visible number counts from 1 while the item's data holds the stored code: for the list
    // 8, 9, 10 the item "Style 2" carries 9. Later code goes by the data, so the label can change
    // without touching saved values.
    int number = 1;
    for (int32_t tag : tags)
        stylePopUpButton->addItem(Tr("Style %1").arg(number++), tag);
    auto* form = new QFormLayout(view());
    form->addRow(Tr("Style:"), stylePopUpButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // activated fires for a choice by the user and not for a selection made in code, so
    // updateToolProperties can set the item without writing the state back.
    connect(stylePopUpButton, &QComboBox::activated, this, [this] { stylePopUpButtonChanged(); });
}

void StyleToolPane::updateToolProperties()
{
    // With no document state the pop-up keeps its last item. A stored code that is not in the list
    // selects no item.
    if (const DocState* s = CurrentDocState())
        SelectItemWithTag(stylePopUpButton, s->*style_);
}

void StyleToolPane::stylePopUpButtonChanged()
{
    // The index is tested because the pop-up may have no selection, and the empty data would then
    // be stored as 0. Only the document state changes here; no placed object is touched.
    if (DocState* s = CurrentDocState(); s && stylePopUpButton->currentIndex() >= 0)
        s->*style_ = stylePopUpButton->currentData().toInt();
}

Recept1InspectorController::Recept1InspectorController()
    : StyleToolPane("Recept1Inspector", "receptStylePopUpButton", &DocState::receptacleStyle, kThreeStyles)
{
}
Recept2InspectorController::Recept2InspectorController()
    : StyleToolPane("Recept2Inspector", "receptStylePopUpButton", &DocState::receptacleStyle2, kTwoStyles)
{
}
Switch1InspectorController::Switch1InspectorController()
    : StyleToolPane("Switch1Inspector", "switchStylePopUpButton", &DocState::switchStyle, kThreeStyles)
{
}
Switch2InspectorController::Switch2InspectorController()
    : StyleToolPane("Switch2Inspector", "switchStylePopUpButton", &DocState::switchStyle2, kTwoStyles)
{
}

// ---- the air duct pane ----

namespace {

// What a typed duct, tub or shower size accepts.
constexpr FieldRange kFixtureSizeRange{0.01, 10000.0};

}  // namespace

// sizeText takes the position in the list above, 0 for the width and 1 for the depth, so
// reordering the entries means changing these indexes too. The depth is kept in ductHeight.
AirDuctInspectorController::AirDuctInspectorController()
    : ObjectSizePane("AirDuctInspector", kAirDuctObj, kFixtureSizeRange,
                     {{"ductWidthText", "Width:", &Objex::param3, &DocState::ductWidth, "HVAC Duct Width"},
                      {"ductDepthText", "Depth:", &Objex::param4, &DocState::ductHeight, "HVAC Duct Depth"}}),
      ductWidthText(sizeText(0)), ductDepthText(sizeText(1))
{
}

// ---- the tub and shower panes ----

TubInspectorController::TubInspectorController(const Kind& kind) : PaneBase(kind.interfaceName), kind_(kind)
{
    // Captures the member pointer and not the state, so each call reads the document that is
    // current at that moment, and gives 0 when there is none.
    const auto defaultOf = [](float DocState::*member) {
        return [member] {
            const DocState* s = CurrentDocState();
            return s ? s->*member : 0.0f;
        };
    };
    lengthText = addField(kind.lengthName, FieldKind::kLength, kFixtureSizeRange, defaultOf(kind.lengthDefault));
    widthText = addField(kind.widthName, FieldKind::kLength, kFixtureSizeRange, defaultOf(kind.widthDefault));
    auto* form = new QFormLayout(view());
    form->addRow(Tr("Length:"), lengthText);
    form->addRow(Tr("Width:"), widthText);
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

void TubInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    // With no object the fields show the document's defaults, which are already lengths and need
    // no conversion.
    if (!o) {
        showValue(*field(lengthText), s->*kind_.lengthDefault);
        showValue(*field(widthText), s->*kind_.widthDefault);
        return;
    }
    const auto* record = static_cast<const AttachmentRecord*>(o->typeData);
    // An object of another kind, or one without a record, leaves the fields as they are. The
    // record is cast before this test but is not read until it has passed.
    if (o->type != kComponentObj || o->subtype != kind_.subtype || !record)
        return;
    // Kept in plan units along the wall; shown as lengths.
    fillValue(*field(lengthText), ConvertScreenToWorld(record->width, s, false), init);
    fillValue(*field(widthText), ConvertScreenToWorld(record->height, s, false), init);
}

void TubInspectorController::acceptValue(Field& f, float value)
{
    DocState* s = CurrentDocState();
    if (!s || !gCurDocument->itsCurLayer)
        return;
    const bool length = f.edit == lengthText;
    // The records hold plan units, so the typed length is converted once, before the walk. The
    // default further down takes the unconverted value.
    const float planSize = ConvertWorldToScreen(value, s, false);
    bool changed = false;
    for (Objex* wall = gCurDocument->itsCurLayer->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        bool wallChanged = false;
        // Components are reached as children of their walls, so a typed size goes to each selected
        // one of this kind on the current floor, not just to the one on display.
        for (Objex* child = wall->firstChild; child; child = child->next) {
            auto* record = static_cast<AttachmentRecord*>(child->typeData);
            if (child->type != kComponentObj || child->subtype != kind_.subtype || !record ||
                !IsRootObjectSelected(child))
                continue;
            float& size = length ? record->width : record->height;
            // Sizes that already match are skipped so that they do not count as an edit. If two
            // selected tubs on a wall measure 60 and 72 and the typed size converts to 60, only
            // the second is written and the wall is updated once, after its children are done.
            if (size == planSize)
                continue;
            size = planSize;
            wallChanged = true;
        }
        if (!wallChanged)
            continue;
        // A tub that no longer fits its segment is taken off by the wall.
        gConstructionHooks.UpdateAllWallAttachments(wall);
        // Comes after the attachment update, so the 3D side is told about the wall once its
        // components are settled.
        gRenderHooks.ObjectChanged3D(wall);
        changed = true;
    }
    float& documentDefault = length ? s->*kind_.lengthDefault : s->*kind_.widthDefault;
    // Compared before the assignment, or the difference would be lost. The default is stored even
    // when no component changed, and FinishEdit receives the two results separately.
    const bool newDefault = documentDefault != value;
    documentDefault = value;
    FinishEdit(changed, length ? kind_.lengthUndo : kind_.widthUndo, newDefault);
}

// The Kind values are positional: length comes before width in the field names, the defaults and
// the undo names. Swapping one pair alone would make a typed length change the wrong default or
// carry the wrong undo name.
BathTubInspectorController::BathTubInspectorController()
    : TubInspectorController({"BathTubInspector", "tubLengthText", "tubWidthText", kBathtubComponent,
                              &DocState::bathTubLength, &DocState::bathTubWidth, "Bath Tub Length",
                              "Bath Tub Width"})
{
}
SpaTubInspectorController::SpaTubInspectorController()
    : TubInspectorController({"SpaTubInspector", "spaLengthText", "spaWidthText", kSpaTubComponent,
                              &DocState::spaTubLength, &DocState::spaTubWidth, "Spa Tub Length", "Spa Tub Width"})
{
}
ShowerInspectorController::ShowerInspectorController()
    : TubInspectorController({"ShowerInspector", "showerLengthText", "showerWidthText", kShowerComponent,
                              &DocState::showerLength, &DocState::showerWidth, "Shower Length", "Shower Width"})
{
}
