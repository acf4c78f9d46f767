#pragma once
// The two property sheets of the 3D view panel. The render sheet chooses
// which kinds of objects the 3D view shows, the navigation speed, the field
// of view, the ClearView opacity and four render qualities; the light sheet
// the sun and the light levels, with two dials that show where the sun
// stands. Both edit the current document's settings and are window-modal on
// the panel. Every opening refills the controls from the document, so Cancel
// has nothing to undo; OK writes the settings and stores one undo step.

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class LVLightPropertiesController;

namespace Ui {
class LVGeneralProperties;
class LVLightProperties;
}

// The field-of-view command last chosen (5316 to 5320).
extern int gCurrentFOVCmd;

// The navigation speed slider shows the settings' speed less this.
inline constexpr int kNavigationSpeedSliderBase = 6;
// The ClearView opacity slider's step of a stored opacity (175 + 20 a step;
// a value between steps shows step 3), and the opacity of a step.
int ClearViewOpacitySliderStep(uint16_t opacity);
uint16_t ClearViewOpacityOfSliderStep(int step);

class LVGeneralPropertiesController : public QDialog {
public:
    // The buttons that end the sheet.
    enum { kCancelTag = 0, kOKTag = 1 };

    explicit LVGeneralPropertiesController(QWidget* parent = nullptr);
    ~LVGeneralPropertiesController() override;

    // Loads the controls from the current document (nothing without one).
    // A tool's sheet that shows fewer controls has its own three steps.
    virtual void initializeControlStates();
    // Writes the controls into the current document's settings.
    virtual void saveControlStates();
    // The fly-around and walk-through fields of view of a field-of-view
    // command; the new angles apply from the next interaction.
    static void setFOVValues(int command);
    // OK applies, rebuilds what a changed quality needs and stores the undo
    // step; either button ends the sheet.
    virtual void dismissGeneralPropertiesSheet(int tag);

    QCheckBox* renderOptionButton(int index) const;  // 0 to 9, bits 1 to 512
    QSlider* navigationSpeedSlider() const;
    QSlider* FOVSlider() const;
    QSlider* CVOpacitySlider() const;
    QSlider* winDoorQualitySlider() const;
    QSlider* winDoorTrimQualitySlider() const;
    QSlider* baseCrownTrimQualitySlider() const;
    QSlider* objectQualitySlider() const;

private:
    std::unique_ptr<Ui::LVGeneralProperties> ui_;
    float savedWindowDoorRenderQuality = 0;
    float savedWindowDoorTrimRenderQuality = 0;
    float savedTrimCrownRenderQuality = 0;
    float saved3DForgewellRenderQuality = 0;
};

// The sun's direction seen from above: a dial with the sun on its rim.
class LVDirectionAngleView : public QWidget {
public:
    explicit LVDirectionAngleView(QWidget* parent = nullptr);
    LVLightPropertiesController* dirAngleViewParentController = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    float centerX = 0;
    float centerY = 0;
    QImage directionAngleImage;
    QImage sunImage;
};

// The sun's height above the horizon: a quarter dial with the sun on it.
class LVOverheadAngleView : public QWidget {
public:
    explicit LVOverheadAngleView(QWidget* parent = nullptr);
    LVLightPropertiesController* ovrAngleViewParentController = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    float imageX = 11;
    float imageY = 0;
    QImage overheadAngleImage;
    QImage sunImage;
    QRect viewRect;
};

class LVLightPropertiesController : public QDialog {
public:
    enum { kCancelTag = 0, kOKTag = 1 };

    explicit LVLightPropertiesController(QWidget* parent = nullptr);
    ~LVLightPropertiesController() override;

    void initializeControlStates();
    // Writes the controls; true when the lights must be set up again.
    bool saveControlStates();
    int directionAngle() const;
    int overheadAngle() const;
    // Keeps each angle's slider, stepper and field together.
    void trackingDirectionAngleSlider();
    void trackingOverheadAngleSlider();
    void changingDirectionAngleStepper();
    void changingOverheadAngleStepper();
    // A typed angle goes to its slider and stepper, held to their range.
    void controlTextDidEndEditing(QLineEdit* field);
    void changingOptimalQualityButton();
    void dismissLightPropertiesSheet(int tag);

    LVDirectionAngleView* directionAngleView() const;
    LVOverheadAngleView* overheadAngleView() const;
    QCheckBox* sunlightOnButton() const;
    QCheckBox* optimalQualityButton() const;
    QCheckBox* backgroundLightingButton() const;
    QSlider* directionAngleSlider() const;
    QSlider* overheadAngleSlider() const;
    QSlider* sunBrightnessSlider() const;
    QSlider* sunShadowQualitySlider() const;
    QSlider* lightIntensitySlider() const;
    QSlider* lightBrightnessSlider() const;
    QSpinBox* directionAngleStepper() const;
    QSpinBox* overheadAngleStepper() const;
    QLineEdit* directionAngleTextField() const;
    QLineEdit* overheadAngleTextField() const;

private:
    std::unique_ptr<Ui::LVLightProperties> ui_;
    // The light level positions the sheet showed; a slider left there keeps
    // the stored level, which the slider's whole steps may not reach.
    int shownBrightness_ = -1;
    int shownIntensity_ = -1;
};
