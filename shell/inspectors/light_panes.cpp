/*
 * Fills and edits light properties through one set of controls, built by LightPaneBase and shared
 * by the tool, light and flood-light panes. A fill converts stored values to slider positions
 * while filling_ is set, so that moving a slider is not taken for an edit. An edit runs the other
 * way: the handler writes the document setting, where the tool pane stops, while the object panes
 * go on to change the selected lights and finish with an undo name. Small conversion functions
 * keep the two directions in step.
 */
#include "shell/inspectors/light_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/render/light_fixtures.h"
#include "shell/inspectors/pane_controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

#include <cmath>

// A row of kKinds, not a light kind. It outlives the fill, so a document style that the table does
// not hold leaves the list on the row used last.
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
// Covers the controls that vary by kind; the dimmer and the on switch stay out of it. A path light
// keeps radius, falloff and glow but loses ambient, while a landscape up-light loses glow as well.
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

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// Walks depth first and leaves out the group itself. The visitor must not unlink a piece, because
// next is read after the visit. It is copied at each level, so results have to go through captured
// references.
template <class Visit>
void ForEachPiece(Objex* group, Visit visit)
{
    for (Objex* piece = group->firstChild; piece; piece = piece->next) {
        visit(piece);
        ForEachPiece(piece, visit);
    }
}

// Takes the value in stored form. Off and no-glow are kept as negatives, so 0 means lit or
// glowing. fillFromLight reads the same five fields back and must change with this mapping.
void SetLightField(Objex* o, LightField field, float value)
{
    switch (field) {
    case LightField::kOff: o->optionFlags = static_cast<int32_t>(value); break;
    case LightField::kNoGlow: o->plantAge = value; break;
    case LightField::kDimmer: o->optionValue = static_cast<intptr_t>(value); break;
    case LightField::kRadius: o->param2 = value; break;
    case LightField::kFalloff: o->param3 = value; break;
    }
}

// Every selected light of the current floor and every piece of it; the
// 3D view draws them again.
template <class Edit>
bool EditSelectedLights(Edit edit)
{
    bool any = false;
    for (Objex* o : SelectedOnFloor([](const Objex* o) {
             return o->type == kGroupObj && IsLightKind(static_cast<int16_t>(o->textureID));
         })) {
        // The flag tells the edit which object is the group, because textureID holds the light
        // kind there and the ambient state in a piece.
        edit(o, true);
        ForEachPiece(o, [&](Objex* piece) { edit(piece, false); });
        o->needsRender = 1;
        gRefreshRender = 1;
        any = true;
    }
    return any;
}

bool IsFloodLightChild(const Objex* o) { return IsFloodLight(o); }

}  // namespace

// Row -1, which the list reports when no row is current, gives 0, as does a row past the table.
int32_t LightKindOfRow(int row) { return row >= 0 && row < kKindCount ? kKinds[row].kind : 0; }

int LightRowOfKind(int32_t kind)
{
    for (int row = 0; row < kKindCount; ++row) {
        if (kKinds[row].kind == kind)
            return row;
    }
    return -1;
}

// Stored values run against the percentage: 0 shows as 100 and 255 as 0. Stored 64 gives 191 / 255
// * 100 = 74.9, shown as 75, and 75 goes back to 255 - 191 = 64. Stored steps outnumber
// percentages, so stored 1 also shows 100 and would be written back as 0.
int DimmerPercentFromStored(int32_t stored) { return RoundHalfUp((255.0 - stored) / 255.0 * 100.0); }
int32_t DimmerStoredFromPercent(double percent) { return 255 - RoundHalfUp(percent / 100.0 * 255.0); }
// The slider's 0 to 300 stands for 60 to 360 stored, so a shown 40 is kept as 100.
int RadiusShownFromStored(float stored) { return RoundHalfUp(stored - 60.0); }
float RadiusStoredFromShown(double shown) { return static_cast<float>(RoundHalfUp(shown) + 60); }
// Runs in reverse: the slider's 0 to 3 stands for 4 down to 1 stored.
int FalloffShownFromStored(float stored) { return RoundHalfUp(4.0 - stored); }
float FalloffStoredFromShown(double shown) { return static_cast<float>(4 - RoundHalfUp(shown)); }

// ---- the controls the three panes share ----

LightPaneBase::LightPaneBase(const char* interfaceName, bool withAmbient) : PaneBase(interfaceName)
{
    lightOnButton = NewPaneCheckBox(view(), "lightOnButton", "Light On");
    glowButton = NewPaneCheckBox(view(), "glowButton", "Glow");
    if (withAmbient)
        ambientButton = NewPaneCheckBox(view(), "ambientButton", "Ambient Light");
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

    // The clicked signal does not fire on setChecked, so the boxes need no guard during a fill.
    // The sliders do, because valueChanged also fires when code moves them.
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
        connect(s, &QSlider::sliderReleased, this, [this, s] { sliderReleased(s); });
    }
}

// Called at the end of the derived constructors, once the control for the top row exists. The
// height comes from the size hint, so the resize has to follow the last row.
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

void LightPaneBase::sliderChanged(QSlider* slider)
{
    updateLabels();
    // Held: only the label follows. A key or a click on the groove moves it
    // without a release, so that change applies at once.
    if (!slider->isSliderDown())
        sliderReleased(slider);
}

void LightPaneBase::dimmerSliderChanged() { sliderChanged(dimmerSlider); }
void LightPaneBase::radiusSliderChanged() { sliderChanged(radiusSlider); }
void LightPaneBase::falloffSliderChanged() { sliderChanged(falloffSlider); }

// The callers have already written the document setting, so leaving early still keeps the new
// default. Otherwise editSelection changes the pane's own kind of light and reports whether it
// found one.
void LightPaneBase::editAndFinish(LightField field, float value, const char* undoName, bool redrawPlan)
{
    // The tool pane keeps only the default: no light, no undo.
    if (isToolPane())
        return;
    PaneBase::FinishEdit(editSelection(field, value), undoName, true, redrawPlan);
    gShellServices.SetLiveViewNeedsDisplay();
}

void LightPaneBase::lightOnButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = lightOnButton->isChecked();
    // The setting is written from the object panes too, so editing a selected light also changes
    // the default.
    Settings().lightOn = on ? 1 : 0;
    editAndFinish(LightField::kOff, on ? 0.0f : 1.0f, "Light Switch On/Off", false);
}

void LightPaneBase::glowButtonChanged()
{
    if (!HaveFloor())
        return;
    const bool on = glowButton->isChecked();
    Settings().lightGlow = on ? 1 : 0;
    editAndFinish(LightField::kNoGlow, on ? 0.0f : 1.0f, "Light Switch Glow On/Off", true);
}

void LightPaneBase::ambientButtonChanged()
{
    if (!HaveFloor() || !ambientButton)
        return;
    const bool on = ambientButton->isChecked();
    Settings().lightAmbient = on ? 1 : 0;
    if (isToolPane())
        return;
    // Does not go through editAndFinish, because the ambient state is written to the pieces and
    // not to the group.
    PaneBase::FinishEdit(editAmbient(on), "Ambient Light On/Off", true, false);
    gShellServices.SetLiveViewNeedsDisplay();
}

void LightPaneBase::sliderReleased(QSlider* slider)
{
    if (!HaveFloor())
        return;
    DocState& s = Settings();
    if (slider == dimmerSlider) {
        s.lightDimmer = storedDimmer();
        editAndFinish(LightField::kDimmer, static_cast<float>(s.lightDimmer), "Light Dimmer", false);
    } else if (slider == radiusSlider) {
        s.lightRadius = static_cast<int32_t>(storedRadius());
        editAndFinish(LightField::kRadius, storedRadius(), "Light Radius", false);
    } else if (slider == falloffSlider) {
        s.lightFalloff = static_cast<int32_t>(storedFalloff());
        editAndFinish(LightField::kFalloff, storedFalloff(), "Light Falloff", false);
    }
}

// The first light sets the controls and later ones are compared with them, so a refresh has to
// begin with first true or it starts from old values. A box ends up checked when all the lights
// have it on; one that differs clears it for the rest.
void LightPaneBase::fillFromLight(const Objex* o, bool first)
{
    const bool on = o->optionFlags == 0;
    const bool glows = o->plantAge == 0.0f;
    const bool ambient = o->textureID != 0;
    const auto dimmer = static_cast<int32_t>(o->optionValue);
    if (first) {
        lightOnButton->setChecked(on);
        glowButton->setChecked(glows);
        if (ambientButton)
            ambientButton->setChecked(ambient);
        showSliders(dimmer, o->param2, o->param3);
        return;
    }
    for (auto [box, value] : {std::pair{lightOnButton, on}, {glowButton, glows}, {ambientButton, ambient}}) {
        if (box && box->isChecked() != value)
            box->setChecked(false);
    }
    // Compares shown values, so dimmers stored as 0 and 1 both read 100 and count as equal. A
    // mixed value sets the slider to 0, which looks the same as a real 0.
    if (dimmerSlider->value() != DimmerPercentFromStored(dimmer))
        setSlider(dimmerSlider, 0);
    if (radiusSlider->value() != RadiusShownFromStored(o->param2))
        setSlider(radiusSlider, 0);
    if (falloffSlider->value() != FalloffShownFromStored(o->param3))
        setSlider(falloffSlider, 0);
}

void LightPaneBase::updateLabels()
{
    dimmerPercentLabel->setText(QStringLiteral("%1%").arg(dimmerSlider->value()));
    radiusValueLabel->setText(QString::number(radiusSlider->value()));
    falloffValueLabel->setText(QString::number(falloffSlider->value()));
}

// Puts back the former state of filling_ instead of clearing it, since this is also called in the
// middle of a fill. The valueChanged handler returns early meanwhile, so the labels have to be
// updated here.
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

// With onlyDisable the rule can take a control away but not give it back, so with several lights
// one kind that forbids a control is enough. A path light and a landscape up-light leave glow
// disabled in either order.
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
    // Items go in by table order, so a list row is an index into kKinds.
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
    // Guards the list as well as the sliders: setCurrentRow would otherwise call
    // tableViewSelectionDidChange and write the style back in the middle of the fill.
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
    if (!HaveFloor())
        return;
    gLightPropertiesStyle = lightStyleTableView->currentRow();
    Settings().lightStyle = LightKindOfRow(gLightPropertiesStyle);
    applyEnablingRule(Settings().lightStyle, false);
}

// ---- the light object pane ----

LightObjectInspectorController::LightObjectInspectorController() : LightPaneBase("LightObjectInspector", true)
{
    finishView(nullptr);
}

// A null object or another kind leaves the pane as it is. The first light sets the enabling
// afresh, and later ones can take controls away.
void LightObjectInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!o || !IsLightKind(o->type) || !HaveFloor())
        return;
    filling_ = true;
    fillFromLight(o, init);
    applyEnablingRule(o->type, !init);
    filling_ = false;
}

bool LightObjectInspectorController::editSelection(LightField field, float value)
{
    return EditSelectedLights([&](Objex* o, bool) { SetLightField(o, field, value); });
}

bool LightObjectInspectorController::editAmbient(bool on)
{
    return EditSelectedLights([&](Objex* o, bool group) {
        // The group is skipped because writing 0 or 1 to its textureID would overwrite the kind
        // that EditSelectedLights looks for.
        if (!group)
            o->textureID = on ? 1 : 0;
    });
}

// ---- the flood-light pane ----

FloodLightInspectorController::FloodLightInspectorController() : LightPaneBase("FloodLightInspector", false)
{
    finishView(nullptr);
}

// Serves the tool as well as the objects: null fills from the document settings, a flood light
// from its own fields. Another object changes nothing.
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
    } else if (IsFloodLight(o)) {
        fillFromLight(o, init);
    }
    filling_ = false;
}

bool FloodLightInspectorController::editSelection(LightField field, float value)
{
    // Flood lights are edited as children of the selected walls, so it is the walls that get
    // marked for drawing.
    const std::vector<Objex*> walls = EditSelectedWallChildren(&IsFloodLightChild, [&](Objex* flood) {
        SetLightField(flood, field, value);
        return true;
    });
    for (Objex* wall : walls)
        wall->needsRender = 1;
    if (!walls.empty())
        gRefreshRender = 1;
    return !walls.empty();
}
