#include "shell/inspectors/fixture_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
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
    int number = 1;
    for (int32_t tag : tags)
        stylePopUpButton->addItem(Tr("Style %1").arg(number++), tag);
    auto* form = new QFormLayout(view());
    form->addRow(Tr("Style:"), stylePopUpButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(stylePopUpButton, &QComboBox::activated, this, [this] { stylePopUpButtonChanged(); });
}

void StyleToolPane::updateToolProperties()
{
    if (const DocState* s = CurrentDocState())
        SelectItemWithTag(stylePopUpButton, s->*style_);
}

void StyleToolPane::stylePopUpButtonChanged()
{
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

// What a typed duct size accepts.
constexpr FieldRange kDuctSizeRange{0.01, 10000.0};

}  // namespace

AirDuctInspectorController::AirDuctInspectorController() : PaneBase("AirDuctInspector")
{
    ductWidthText = addField("ductWidthText", FieldKind::kLength, kDuctSizeRange, [] {
        const DocState* s = CurrentDocState();
        return s ? s->ductWidth : 0.0f;
    });
    ductDepthText = addField("ductDepthText", FieldKind::kLength, kDuctSizeRange, [] {
        const DocState* s = CurrentDocState();
        return s ? s->ductHeight : 0.0f;
    });
    auto* form = new QFormLayout(view());
    form->addRow(Tr("Width:"), ductWidthText);
    form->addRow(Tr("Depth:"), ductDepthText);
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

void AirDuctInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    if (!o) {
        showValue(*field(ductWidthText), s->ductWidth);
        showValue(*field(ductDepthText), s->ductHeight);
        return;
    }
    if (o->type != kAirDuctObj)
        return;
    fillValue(*field(ductWidthText), o->param3, init);
    fillValue(*field(ductDepthText), o->param4, init);
}

void AirDuctInspectorController::acceptValue(Field& f, float value)
{
    DocState* s = CurrentDocState();
    if (!s || !gCurDocument->itsCurLayer)
        return;
    const bool width = f.edit == ductWidthText;
    float Objex::*member = width ? &Objex::param3 : &Objex::param4;
    float& documentDefault = width ? s->ductWidth : s->ductHeight;
    bool changed = false;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type != kAirDuctObj || !IsObjectSelected(o) || o->*member == value)
            continue;
        o->*member = value;
        // The 3D view never keeps the duct's old size.
        Rebuild3D(o, Rebuild3DReason::kCommand);
        gRenderHooks.ObjectChanged3D(o);
        changed = true;
    }
    const bool newDefault = documentDefault != value;
    documentDefault = value;
    FinishEdit(changed || newDefault, width ? "HVAC Duct Width" : "HVAC Duct Depth");
}
