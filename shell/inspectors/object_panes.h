#pragma once
// Five small panes: imported solid objects (sizes, scale in percent, angle,
// shadow), mesh objects (angle, shadow), wall accessories and their tool
// (sizes, elevation, wall offset, translucency), photo objects (width about
// the midpoint, height, shadow, mirror, the picture) and plants (the age
// planted, 0 to 20 years).

#include "shell/inspectors/pane_base.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
struct Objex;

// The root of the first imported object of the current refresh; the
// inspector panel clears it before each refresh.
extern Objex* gCurForgewellObject;
// The accessory tool's translucency, 0 (opaque) to 255.
extern int16_t gdsAccessoryTranslucency;

class ObjectInspectorController : public PaneBase {
public:
    ObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QCheckBox* castShadowsButton;
    QLineEdit* angleText;
    QLineEdit* widthText;
    QLineEdit* heightText;
    QLineEdit* depthText;
    QLineEdit* perWidthText;
    QLineEdit* perHeightText;
    QLineEdit* perDepthText;
    float savedAngleValue = 0.0f;
    float savedWidthValue = 0.0f;
    float savedHeightValue = 0.0f;
    float savedDepthValue = 0.0f;

    void castShaddowsButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
};

class ObjectProInspectorController : public PaneBase {
public:
    ObjectProInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QCheckBox* castShadowsButton;
    QLineEdit* angleText;
    float savedAngleValue = 0.0f;

    void castShaddowsButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
};

class AccessoryInspectorController : public PaneBase {
public:
    AccessoryInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QSlider* transparencySlider;  // percent
    QLineEdit* accessoryHeightText;
    QLineEdit* accessoryWidthText;
    QLineEdit* accessoryElevationText;
    QLineEdit* accessoryOffsetText;
    QLabel* transPercentLabel;

    // The label follows the slider; the accessories change when it is let go.
    void transparencySliderChanged();
    void transparencySliderReleased();

protected:
    void acceptValue(Field& f, float value) override;

private:
    bool filling_ = false;
};

class PhotoViewInspectorController : public PaneBase {
public:
    PhotoViewInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QCheckBox* castShadowsButton;
    QCheckBox* flipImageButton;
    QPushButton* imageInfoButton;
    QPushButton* setImageButton;
    QLineEdit* photoWidthText;
    QLineEdit* photoHeightText;
    float oldWidthValue = 0.0f;
    float oldHeightValue = 0.0f;

    void castShadowsButtonChanged();
    void flipImageButtonChanged();
    void imageInfoButtonChanged();
    void setImageButtonChanged();
    // The picture chosen in the open dialog (code 1 with one file), given to
    // every selected photo with a texture number of its own.
    void photoViewOpenPanelDidEnd(int returnCode, const QStringList& files);

protected:
    void acceptValue(Field& f, float value) override;
};

class PlantInspectorController : public PaneBase {
public:
    PlantInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QLineEdit* plantAgeText;
    int16_t prevAgeValue = 0;

protected:
    void acceptValue(Field& f, float value) override;
};
