#include "shell/inspectors/light_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/render/light_fixtures.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

#include <cmath>

int gLightPropertiesStyle = 0;

namespace {

constexpr int kPaneWidth = 260;

struct KindRow {
    int32_t kind;
    const char* name;
};
// The light tool's kinds, in the order of its table.
constexpr KindRow kKinds[] = {
    {kRecessedLightObj, "Recessed Light"},      {kCeilingFixtureLightObj, "Light Fixture"},
    {kRecessedUpLightObj, "Recessed Up-Light"}, {kHangingLightObj, "Ceiling Light"},
    {kWallLightObj, "Ceiling Light 2"},         {kPathLightObj, "Landscape Path Light"},
    {kLandscapeUpLightObj, "Landscape Up-Light"}, {kLandscapeDownLightObj, "Landscape Down-Light"},
    {kPointLightObj, "Point Light"},            {kPointUpLightObj, "Point Up-Light"},
    {kPointDownLightObj, "Point Down-Light"},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// What a kind leaves on: radius and falloff, glow (nothing: left as it is),
// ambient.
struct KindEnables {
    bool radiusFalloff;
    std::optional<bool> glow;
    bool ambient;
};
KindEnables EnablesOfKind(int32_t kind)
{
    switch (kind) {
    case kRecessedLightObj:
    case kRecessedUpLightObj:
    case kHangingLightObj:
    case kWallLightObj:
    case kPointLightObj:
    case kPointUpLightObj:
    case kPointDownLightObj: return {true, true, true};
    case kPathLightObj: return {true, true, false};
    case kLandscapeUpLightObj:
    case kLandscapeDownLightObj: return {true, false, false};
    default: return {false, std::nullopt, false};  // the light fixture, and any other kind
    }
}

int RoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

bool HaveDocument() { return gCurDocument && CurrentDocState() && gCurDocument->itsCurLayer; }

DocState& Settings() { return *CurrentDocState(); }

template <class Visit>
void ForEachPiece(Objex* group, Visit visit)
{
    for (Objex* piece = group->firstChild; piece; piece = piece->next) {
        visit(piece);
        ForEachPiece(piece, visit);
    }
}

// The light's fields: off, no glow, dimmer, radius, falloff.
struct LightValue {
    enum Kind : uint8_t { kOff, kNoGlow, kDimmer, kRadius, kFalloff } kind;
    float value;
};
void SetLightValue(Objex* o, const LightValue& v)
{
    switch (v.kind) {
    case LightValue::kOff: o->optionFlags = static_cast<int32_t>(v.value); break;
    case LightValue::kNoGlow: o->plantAge = v.value; break;
    case LightValue::kDimmer: o->optionValue = static_cast<intptr_t>(v.value); break;
    case LightValue::kRadius: o->param2 = v.value; break;
    case LightValue::kFalloff: o->param3 = v.value; break;
    }
}

// Every selected light of the current floor and every piece of it; the
// 3D view draws them again.
bool EditSelectedLights(const LightValue* value, std::optional<bool> ambient)
{
    bool any = false;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type != kGroupObj || !IsLightKind(static_cast<int16_t>(o->textureID)) || !IsObjectSelected(o))
            continue;
        if (value)
            SetLightValue(o, *value);
        ForEachPiece(o, [&](Objex* piece) {
            if (value)
                SetLightValue(piece, *value);
            if (ambient)
                piece->textureID = *ambient ? 1 : 0;
        });
        o->needsRender = 1;
        gRefreshRender = 1;
        any = true;
    }
    return any;
}

bool EditSelectedFloodLights(const LightValue& value)
{
    bool any = false;
    for (Objex* wall = gCurDocument->itsCurLayer->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        bool wallChanged = false;
        for (Objex* c = wall->firstChild; c; c = c->next) {
            if (c->type == kComponentObj && c->subtype == kFloodLightComponent && IsRootObjectSelected(c)) {
                SetLightValue(c, value);
                wallChanged = true;
            }
        }
        if (wallChanged) {
            wall->needsRender = 1;
            gRefreshRender = 1;
            any = true;
        }
    }
    return any;
}

// Undo in every case; the 3D view is asked to draw the lights again.
void FinishLightEdit(bool changed, const char* undoName, bool redrawPlan)
{
    PaneBase::FinishEdit(changed, undoName, true, redrawPlan);
    gShellServices.SetLiveViewNeedsDisplay();
}

}  // namespace

int32_t LightKindOfRow(int row) { return row >= 0 && row < kKindCount ? kKinds[row].kind : 0; }

int LightRowOfKind(int32_t kind)
{
    for (int row = 0; row < kKindCount; ++row) {
        if (kKinds[row].kind == kind)
            return row;
    }
    return -1;
}

int DimmerPercentFromStored(int32_t stored) { return RoundHalfUp((255.0 - stored) / 255.0 * 100.0); }
int32_t DimmerStoredFromPercent(double percent) { return 255 - RoundHalfUp(percent / 100.0 * 255.0); }
int RadiusShownFromStored(float stored) { return RoundHalfUp(stored - 60.0); }
float RadiusStoredFromShown(double shown) { return static_cast<float>(RoundHalfUp(shown) + 60); }
int FalloffShownFromStored(float stored) { return RoundHalfUp(4.0 - stored); }
float FalloffStoredFromShown(double shown) { return static_cast<float>(4 - RoundHalfUp(shown)); }

// ---- the controls the three panes share ----

LightPaneBase::LightPaneBase(const char* interfaceName, bool withAmbient) : PaneBase(interfaceName)
{
    const auto box = [this](const char* name, const char* text) {
        auto* b = new QCheckBox(Tr(text), view());
        b->setObjectName(QLatin1String(name));
        return b;
    };
    lightOnButton = box("lightOnButton", "Light On");
    glowButton = box("glowButton", "Glow");
    if (withAmbient)
        ambientButton = box("ambientButton", "Ambient Light");
    const auto slider = [this](const char* name, int lowest, int highest) {
        auto* s = new QSlider(Qt::Horizontal, view());
        s->setObjectName(QLatin1String(name));
        s->setRange(lowest, highest);
        return s;
    };
    dimmerSlider = slider("dimmerSlider", 0, 100);
    radiusSlider = slider("radiusSlider", 0, 300);
    falloffSlider = slider("falloffSlider", 0, 3);
    const auto label = [this](const char* name) {
        auto* l = new QLabel(view());
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(36);
        return l;
    };
    dimmerPercentLabel = label("dimmerPercentLabel");
    radiusValueLabel = label("radiusValueLabel");
    falloffValueLabel = label("falloffValueLabel");

    connect(lightOnButton, &QCheckBox::clicked, this, [this] { lightOnButtonChanged(); });
    connect(glowButton, &QCheckBox::clicked, this, [this] { glowButtonChanged(); });
    if (ambientButton)
        connect(ambientButton, &QCheckBox::clicked, this, [this] { ambientButtonChanged(); });
    for (QSlider* s : {dimmerSlider, radiusSlider, falloffSlider}) {
        connect(s, &QSlider::valueChanged, this, [this, s] {
            if (filling_)
                return;
            if (s == dimmerSlider)
                dimmerSliderChanged();
            else if (s == radiusSlider)
                radiusSliderChanged();
            else
                falloffSliderChanged();
        });
        // The drag's end: the value reaches the lights once.
        connect(s, &QSlider::sliderReleased, this, [this, s] {
            if (!HaveDocument())
                return;
            applySlider(s == dimmerSlider ? Slider::kDimmer : s == radiusSlider ? Slider::kRadius : Slider::kFalloff);
        });
    }
}

void LightPaneBase::finishView(QWidget* above)
{
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    if (above)
        form->addRow(above);
    form->addRow(lightOnButton);
    form->addRow(glowButton);
    if (ambientButton)
        form->addRow(ambientButton);
    const auto row = [&](const char* text, QSlider* s, QLabel* l) {
        auto* line = new QHBoxLayout;
        line->addWidget(s);
        line->addWidget(l);
        form->addRow(Tr(text), line);
    };
    row("Dimmer:", dimmerSlider, dimmerPercentLabel);
    row("Radius:", radiusSlider, radiusValueLabel);
    row("Falloff:", falloffSlider, falloffValueLabel);
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

void LightPaneBase::sliderChanged(QSlider* slider, Slider which)
{
    updateLabels();
    // Held: only the label follows. A key or a click on the groove moves it
    // without a release, so that change applies at once.
    if (!slider->isSliderDown() && HaveDocument())
        applySlider(which);
}

void LightPaneBase::dimmerSliderChanged() { sliderChanged(dimmerSlider, Slider::kDimmer); }
void LightPaneBase::radiusSliderChanged() { sliderChanged(radiusSlider, Slider::kRadius); }
void LightPaneBase::falloffSliderChanged() { sliderChanged(falloffSlider, Slider::kFalloff); }

void LightPaneBase::updateLabels()
{
    dimmerPercentLabel->setText(QStringLiteral("%1%").arg(dimmerSlider->value()));
    radiusValueLabel->setText(QString::number(radiusSlider->value()));
    falloffValueLabel->setText(QString::number(falloffSlider->value()));
}

void LightPaneBase::setSlider(QSlider* slider, int value)
{
    const bool was = filling_;
    filling_ = true;
    slider->setValue(value);
    filling_ = was;
    updateLabels();
}

void LightPaneBase::showSliders(int32_t dimmer, float radius, float falloff)
{
    setSlider(dimmerSlider, DimmerPercentFromStored(dimmer));
    setSlider(radiusSlider, RadiusShownFromStored(radius));
    setSlider(falloffSlider, FalloffShownFromStored(falloff));
}

int32_t LightPaneBase::storedDimmer() const { return DimmerStoredFromPercent(dimmerSlider->value()); }
float LightPaneBase::storedRadius() const { return RadiusStoredFromShown(radiusSlider->value()); }
float LightPaneBase::storedFalloff() const { return FalloffStoredFromShown(falloffSlider->value()); }

void LightPaneBase::applyEnablingRule(int32_t kind, bool onlyDisable)
{
    const KindEnables on = EnablesOfKind(kind);
    const auto set = [onlyDisable](QWidget* control, bool enabled) {
        if (control && (!onlyDisable || !enabled))
            control->setEnabled(enabled);
    };
    set(radiusSlider, on.radiusFalloff);
    set(falloffSlider, on.radiusFalloff);
    if (on.glow)
        set(glowButton, *on.glow);
    set(ambientButton, on.ambient);
}

// ---- the light tool pane ----

LightToolInspectorController::LightToolInspectorController() : LightPaneBase("LightToolInspector", true)
{
    lightStyleTableView = new QListWidget(view());
    lightStyleTableView->setObjectName(QStringLiteral("lightStyleTableView"));
    for (const KindRow& row : kKinds)
        new QListWidgetItem(Tr(row.name), lightStyleTableView);
    lightStyleTableView->setFixedHeight(lightStyleTableView->sizeHintForRow(0) * 6 + 4);
    connect(lightStyleTableView, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            tableViewSelectionDidChange();
    });
    finishView(lightStyleTableView);
}

void LightToolInspectorController::updateToolProperties()
{
    DocState* s = CurrentDocState();
    if (!gCurDocument || !s)
        return;
    filling_ = true;
    lightOnButton->setChecked(s->lightOn != 0);
    glowButton->setChecked(s->lightGlow != 0);
    ambientButton->setChecked(s->lightAmbient != 0);
    showSliders(s->lightDimmer, static_cast<float>(s->lightRadius), static_cast<float>(s->lightFalloff));
    applyEnablingRule(s->lightStyle, false);
    const int row = LightRowOfKind(s->lightStyle);
    if (row >= 0)
        gLightPropertiesStyle = row;
    lightStyleTableView->setCurrentRow(gLightPropertiesStyle);
    lightStyleTableView->scrollToItem(lightStyleTableView->item(gLightPropertiesStyle));
    filling_ = false;
}

void LightToolInspectorController::tableViewSelectionDidChange()
{
    if (!HaveDocument())
        return;
    gLightPropertiesStyle = lightStyleTableView->currentRow();
    Settings().lightStyle = LightKindOfRow(gLightPropertiesStyle);
    applyEnablingRule(Settings().lightStyle, false);
}

void LightToolInspectorController::lightOnButtonChanged()
{
    if (CurrentDocState())
        Settings().lightOn = lightOnButton->isChecked() ? 1 : 0;
}

void LightToolInspectorController::glowButtonChanged()
{
    if (CurrentDocState())
        Settings().lightGlow = glowButton->isChecked() ? 1 : 0;
}

void LightToolInspectorController::ambientButtonChanged()
{
    if (CurrentDocState())
        Settings().lightAmbient = ambientButton->isChecked() ? 1 : 0;
}

void LightToolInspectorController::applySlider(Slider which)
{
    DocState& s = Settings();
    if (which == Slider::kDimmer)
        s.lightDimmer = storedDimmer();
    else if (which == Slider::kRadius)
        s.lightRadius = static_cast<int32_t>(storedRadius());
    else
        s.lightFalloff = static_cast<int32_t>(storedFalloff());
}

// ---- the light object pane ----

LightObjectInspectorController::LightObjectInspectorController() : LightPaneBase("LightObjectInspector", true)
{
    finishView(nullptr);
}

void LightObjectInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!o || !IsLightKind(o->type) || !HaveDocument())
        return;
    filling_ = true;
    if (init) {
        lightOnButton->setChecked(o->optionFlags == 0);
        glowButton->setChecked(o->plantAge == 0.0f);
        ambientButton->setChecked(o->textureID != 0);
        showSliders(static_cast<int32_t>(o->optionValue), o->param2, o->param3);
    } else {
        if (lightOnButton->isChecked() != (o->optionFlags == 0))
            lightOnButton->setChecked(false);
        if (glowButton->isChecked() != (o->plantAge == 0.0f))
            glowButton->setChecked(false);
        if (ambientButton->isChecked() != (o->textureID != 0))
            ambientButton->setChecked(false);
        if (dimmerSlider->value() != DimmerPercentFromStored(static_cast<int32_t>(o->optionValue)))
            setSlider(dimmerSlider, 0);
        if (radiusSlider->value() != RadiusShownFromStored(o->param2))
            setSlider(radiusSlider, 0);
        if (falloffSlider->value() != FalloffShownFromStored(o->param3))
            setSlider(falloffSlider, 0);
    }
    applyEnablingRule(o->type, !init);
    filling_ = false;
}

void LightObjectInspectorController::lightOnButtonChanged()
{
    if (!HaveDocument())
        return;
    const LightValue off{LightValue::kOff, lightOnButton->isChecked() ? 0.0f : 1.0f};
    Settings().lightOn = lightOnButton->isChecked() ? 1 : 0;
    FinishLightEdit(EditSelectedLights(&off, std::nullopt), "Light Switch On/Off", false);
}

void LightObjectInspectorController::glowButtonChanged()
{
    if (!HaveDocument())
        return;
    const LightValue noGlow{LightValue::kNoGlow, glowButton->isChecked() ? 0.0f : 1.0f};
    Settings().lightGlow = glowButton->isChecked() ? 1 : 0;
    FinishLightEdit(EditSelectedLights(&noGlow, std::nullopt), "Light Switch Glow On/Off", true);
}

void LightObjectInspectorController::ambientButtonChanged()
{
    if (!HaveDocument())
        return;
    Settings().lightAmbient = ambientButton->isChecked() ? 1 : 0;
    FinishLightEdit(EditSelectedLights(nullptr, ambientButton->isChecked()), "Ambient Light On/Off", false);
}

void LightObjectInspectorController::applySlider(Slider which)
{
    DocState& s = Settings();
    if (which == Slider::kDimmer) {
        const LightValue v{LightValue::kDimmer, static_cast<float>(storedDimmer())};
        s.lightDimmer = storedDimmer();
        FinishLightEdit(EditSelectedLights(&v, std::nullopt), "Light Dimmer", false);
    } else if (which == Slider::kRadius) {
        const LightValue v{LightValue::kRadius, storedRadius()};
        s.lightRadius = static_cast<int32_t>(storedRadius());
        FinishLightEdit(EditSelectedLights(&v, std::nullopt), "Light Radius", false);
    } else {
        const LightValue v{LightValue::kFalloff, storedFalloff()};
        s.lightFalloff = static_cast<int32_t>(storedFalloff());
        FinishLightEdit(EditSelectedLights(&v, std::nullopt), "Light Falloff", false);
    }
}

// ---- the flood-light pane ----

FloodLightInspectorController::FloodLightInspectorController() : LightPaneBase("FloodLightInspector", false)
{
    finishView(nullptr);
}

void FloodLightInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    DocState* s = CurrentDocState();
    if (!gCurDocument || !s)
        return;
    filling_ = true;
    if (!o) {
        lightOnButton->setChecked(s->lightOn != 0);
        glowButton->setChecked(s->lightGlow != 0);
        showSliders(s->lightDimmer, static_cast<float>(s->lightRadius), static_cast<float>(s->lightFalloff));
    } else if (o->type == kComponentObj && o->subtype == kFloodLightComponent) {
        if (init) {
            lightOnButton->setChecked(o->optionFlags == 0);
            glowButton->setChecked(o->plantAge == 0.0f);
            showSliders(static_cast<int32_t>(o->optionValue), o->param2, o->param3);
        } else {
            if (lightOnButton->isChecked() != (o->optionFlags == 0))
                lightOnButton->setChecked(false);
            if (glowButton->isChecked() != (o->plantAge == 0.0f))
                glowButton->setChecked(false);
            if (dimmerSlider->value() != DimmerPercentFromStored(static_cast<int32_t>(o->optionValue)))
                setSlider(dimmerSlider, 0);
            if (radiusSlider->value() != RadiusShownFromStored(o->param2))
                setSlider(radiusSlider, 0);
            if (falloffSlider->value() != FalloffShownFromStored(o->param3))
                setSlider(falloffSlider, 0);
        }
    }
    filling_ = false;
}

void FloodLightInspectorController::lightOnButtonChanged()
{
    if (!HaveDocument())
        return;
    const LightValue off{LightValue::kOff, lightOnButton->isChecked() ? 0.0f : 1.0f};
    Settings().lightOn = lightOnButton->isChecked() ? 1 : 0;
    FinishLightEdit(EditSelectedFloodLights(off), "Light Switch On/Off", false);
}

void FloodLightInspectorController::glowButtonChanged()
{
    if (!HaveDocument())
        return;
    const LightValue noGlow{LightValue::kNoGlow, glowButton->isChecked() ? 0.0f : 1.0f};
    Settings().lightGlow = glowButton->isChecked() ? 1 : 0;
    FinishLightEdit(EditSelectedFloodLights(noGlow), "Light Switch Glow On/Off", true);
}

void FloodLightInspectorController::applySlider(Slider which)
{
    DocState& s = Settings();
    if (which == Slider::kDimmer) {
        s.lightDimmer = storedDimmer();
        FinishLightEdit(EditSelectedFloodLights({LightValue::kDimmer, static_cast<float>(storedDimmer())}),
                        "Light Dimmer", false);
    } else if (which == Slider::kRadius) {
        s.lightRadius = static_cast<int32_t>(storedRadius());
        FinishLightEdit(EditSelectedFloodLights({LightValue::kRadius, storedRadius()}), "Light Radius", false);
    } else {
        s.lightFalloff = static_cast<int32_t>(storedFalloff());
        FinishLightEdit(EditSelectedFloodLights({LightValue::kFalloff, storedFalloff()}), "Light Falloff", false);
    }
}
