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

    // What the controls do, as their actions (the sliders' apply only when
    // the slider is not held).
    virtual void lightOnButtonChanged() = 0;
    virtual void glowButtonChanged() = 0;
    virtual void ambientButtonChanged() {}
    void dimmerSliderChanged();
    void radiusSliderChanged();
    void falloffSliderChanged();

protected:
    LightPaneBase(const char* interfaceName, bool withAmbient);
    enum class Slider : uint8_t { kDimmer, kRadius, kFalloff };
    // A slider's value reached the light (or the default).
    virtual void applySlider(Slider which) = 0;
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
    void sliderChanged(QSlider* slider, Slider which);
};

class LightToolInspectorController : public LightPaneBase {
public:
    LightToolInspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QListWidget* lightStyleTableView;
    void tableViewSelectionDidChange();
    void lightOnButtonChanged() override;
    void glowButtonChanged() override;
    void ambientButtonChanged() override;

protected:
    void applySlider(Slider which) override;
};

class LightObjectInspectorController : public LightPaneBase {
public:
    LightObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    void lightOnButtonChanged() override;
    void glowButtonChanged() override;
    void ambientButtonChanged() override;

protected:
    void applySlider(Slider which) override;
};

class FloodLightInspectorController : public LightPaneBase {
public:
    FloodLightInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    void lightOnButtonChanged() override;
    void glowButtonChanged() override;

protected:
    void applySlider(Slider which) override;
};
