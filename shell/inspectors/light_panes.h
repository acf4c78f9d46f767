#pragma once
// The light panes: the light tool pane sets the kind and the defaults of the
// next light; the light object pane edits the selected lights (groups whose
// textureID is the kind, and their pieces); the flood-light pane edits the
// selected flood lights of the walls and serves the flood-light tool. A light
// edit always records undo and always becomes the document default, which the
// light tool and the flood-light tool share.
//
// A slider shows its value in its label while it moves; the light changes
// once, when the slider is let go (or when a key or a click on its groove
// moves it, which has no release).

#include "shell/inspectors/pane_base.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QSlider;
struct Objex;

// The row of the light tool pane's kind table in use.
extern int gLightPropertiesStyle;

// The kind of a row of the kind table; 0 outside it.
int32_t LightKindOfRow(int row);
// The row of a kind; -1 for a kind outside the table.
int LightRowOfKind(int32_t kind);

// The sliders' shown values from the stored ones and back.
int DimmerPercentFromStored(int32_t stored);
int32_t DimmerStoredFromPercent(double percent);
int RadiusShownFromStored(float stored);
float RadiusStoredFromShown(double shown);
int FalloffShownFromStored(float stored);
float FalloffStoredFromShown(double shown);

// The light fields a pane edits (the ambient switch is the pieces' own).
enum class LightField : uint8_t { kOff, kNoGlow, kDimmer, kRadius, kFalloff };

class LightPaneBase : public PaneBase {
public:
    QCheckBox* lightOnButton;
    QCheckBox* glowButton;
    QCheckBox* ambientButton = nullptr;
    QSlider* dimmerSlider;
    QSlider* radiusSlider;
    QSlider* falloffSlider;
    QLabel* dimmerPercentLabel;
    QLabel* radiusValueLabel;
    QLabel* falloffValueLabel;

    // What the controls do, as their actions: the document default always,
    // and in a selection pane the selected lights with an undo step every
    // time. The sliders apply only when the slider is not held.
    void lightOnButtonChanged();
    void glowButtonChanged();
    void ambientButtonChanged();
    void dimmerSliderChanged();
    void radiusSliderChanged();
    void falloffSliderChanged();
    // A slider let go: its value reaches the lights and the default.
    void sliderReleased(QSlider* slider);

protected:
    LightPaneBase(const char* interfaceName, bool withAmbient);
    // Sets the field of the selected lights; true when there was one.
    virtual bool editSelection(LightField field, float value) = 0;
    // The ambient switch of the selected lights' pieces.
    virtual bool editAmbient(bool) { return false; }
    // One light's values into the controls: the first sets them, a later
    // one that differs clears a switch and puts a slider at 0.
    void fillFromLight(const Objex* light, bool first);
    // The enabling rule of a kind; with onlyDisable a control is turned off
    // but never on.
    void applyEnablingRule(int32_t kind, bool onlyDisable);
    void showSliders(int32_t dimmer, float radius, float falloff);
    void setSlider(QSlider* slider, int value);
    void updateLabels();
    // The object and document fields of a slider's value.
    int32_t storedDimmer() const;
    float storedRadius() const;
    float storedFalloff() const;
    void finishView(QWidget* above);
    void acceptValue(Field&, float) override {}

    bool filling_ = false;

private:
    void sliderChanged(QSlider* slider);
    void editAndFinish(LightField field, float value, const char* undoName, bool redrawPlan);
};

class LightToolInspectorController : public LightPaneBase {
public:
    LightToolInspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QListWidget* lightStyleTableView;
    void tableViewSelectionDidChange();

protected:
    bool editSelection(LightField, float) override { return false; }
};

class LightObjectInspectorController : public LightPaneBase {
public:
    LightObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

protected:
    bool editSelection(LightField field, float value) override;
    bool editAmbient(bool on) override;
};

class FloodLightInspectorController : public LightPaneBase {
public:
    FloodLightInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

protected:
    bool editSelection(LightField field, float value) override;
};
