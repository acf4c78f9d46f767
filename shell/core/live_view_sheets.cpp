/*
 * Runs the two window-modal sheets that edit the 3D view's settings, one for rendering and one for
 * lights, and draws the two sun-angle dials of the light sheet. Each sheet copies the current
 * document's DocState into its controls when it is built and writes it back only when OK is
 * clicked, so Cancel has nothing to undo. Confirming then sets gRefreshRender, asks the 3D view
 * for a repaint and stores one undo step. In the light sheet a slider, a stepper, a text field and
 * a dial show the same angle, and whichever is changed updates the others with their signals held
 * back.
 */
#include "shell/core/live_view_sheets.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/rt_frame.h"
#include "engine/render/shading.h"
#include "engine/tracking/roof_attachments.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/sheet_controller.h"
#include "ui_LVGeneralProperties.h"
#include "ui_LVLightProperties.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

// The field of view chosen last, as a menu command number. It is a global and not part of
// DocState, so the same choice holds whichever document is current. The start value 5318 has no
// row in the table of setFOVValues and so stands for the default angles.
int gCurrentFOVCmd = 5318;

namespace {

// Slider position 0 stands for this command, so the start value 5318 is shown at position 2.
constexpr int kFirstFOVCommand = 5316;
// The navigation speed slider starts at this speed.
constexpr int kNavigationSpeedBase = kNavigationSpeedSliderBase;
// ClearView opacity: slider step s stands for 175 + 20 s.
constexpr int kOpacityBase = 175;
constexpr int kOpacityStep = 20;
// The step ClearViewOpacitySliderStep returns when no other step matches; it is also the right
// answer for 235, which is 175 + 3 * 20.
constexpr int kOpacityFallbackStep = 3;
// The light intensity is stored the other way round from its slider: slider 0 is this value and
// slider 100 is zero.
constexpr float kFullIntensity = 65535.0f;
// Stored in sunShadowQuality in place of a slider value while the optimal quality box is ticked.
constexpr int kOptimalShadowQuality = -1;
constexpr float kDegreesToRadians = 0.017453292f;

// Looks texts up in the translation context "LiveViewController", so their translations have to be
// filed under that name and not under the sheet classes.
QString Localized(const char* text) { return QCoreApplication::translate("LiveViewController", text); }

// Null without a document. The result is fetched afresh on each call, and callers test it before
// use.
DocState* Settings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

// Only requests a paint, which comes once control is back in the event loop. Does nothing while
// there is no panel or the panel has no view.
void RedrawLiveView()
{
    if (LiveViewController* panel = LiveViewController::existingLiveViewController())
        if (QWidget* view = panel->liveViewOGLView())
            view->update();
}


// The dial pictures are drawn here until the program carries its own
// artwork: a compass rose, a quarter circle and a sun.
QImage DirectionDialPicture()
{
    // A new QImage holds undefined pixels, so it has to be filled before anything is painted on
    // it; the other two pictures do the same.
    QImage picture(80, 80, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawEllipse(QRectF(10, 10, 60, 60));
    p.drawLine(QPointF(40, 6), QPointF(40, 74));
    p.drawLine(QPointF(6, 40), QPointF(74, 40));
    return picture;
}

QImage OverheadDialPicture()
{
    QImage picture(80, 80, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // The arc's circle has its centre at (0, 80), the picture's lower-left corner, and a radius of
    // 70. Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right, so
    // this runs from (70, 80) up to (0, 10).
    p.drawArc(QRectF(-70, 10, 140, 140), 0, 90 * 16);
    p.drawLine(QPointF(0, 79), QPointF(78, 79));
    return picture;
}

QImage SunPicture()
{
    QImage picture(12, 12, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(200, 140, 0));
    p.setBrush(QColor(255, 200, 0));
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return picture;
}

// Pictures are placed by their lower-left corner, the view growing downward.
void DrawFromLowerLeft(QPainter& painter, float x, float y, const QImage& image)
{
    // QPainter places an image by its top-left corner, so the height is taken off: a 12 pixel high
    // sun placed at y = 100 has its top at 88.
    painter.drawImage(QPointF(x, y - image.height()), image);
}

}  // namespace

// ---- render sheet ----

int ClearViewOpacitySliderStep(uint16_t opacity)
{
    // Step 3 is left out because the fallback covers it. An opacity between the steps, such as
    // 200, is shown as step 3 too.
    for (int step : {0, 1, 2, 4})
        if (opacity == kOpacityBase + step * kOpacityStep)
            return step;
    return kOpacityFallbackStep;
}

// The inverse of ClearViewOpacitySliderStep for steps 0 to 4: step 0 gives 175 and step 4 gives
// 255.
uint16_t ClearViewOpacityOfSliderStep(int step) { return static_cast<uint16_t>(step * kOpacityStep + kOpacityBase); }

LVGeneralPropertiesController::LVGeneralPropertiesController(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LVGeneralProperties>())
{
    // Creates the widgets, so it has to come before the connections and before anything that
    // reaches through ui_.
    ui_->setupUi(this);
    setWindowModality(Qt::WindowModal);
    connect(ui_->okButton, &QPushButton::clicked, this, [this] { dismissGeneralPropertiesSheet(kOKTag); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { dismissGeneralPropertiesSheet(kCancelTag); });
    initializeControlStates();
}

// Defined here, where the generated header makes the Ui type complete, because the unique_ptr
// needs the complete type to delete it. The light sheet's destructor is placed here for the same
// reason.
LVGeneralPropertiesController::~LVGeneralPropertiesController() = default;

QCheckBox* LVGeneralPropertiesController::renderOptionButton(int index) const
{
    // The position in this array is the bit number in setting222, so reordering the entries would
    // change the meaning of stored settings. An index outside 0 to 9 gives null; the loops over
    // the options stay within that range and use the result unchecked.
    QCheckBox* const buttons[] = {ui_->renderDoorsButton,      ui_->renderObjectsButton,   ui_->renderPlantsButton,
                                  ui_->renderRoofsButton,      ui_->renderMaterialsButton, ui_->renderTopographyButton,
                                  ui_->animateBackgroundButton, ui_->renderElectricalButton,
                                  ui_->renderPlumbingButton,   ui_->renderHVACButton};
    return index >= 0 && index < 10 ? buttons[index] : nullptr;
}

QSlider* LVGeneralPropertiesController::navigationSpeedSlider() const { return ui_->navigationSpeedSlider; }
QSlider* LVGeneralPropertiesController::FOVSlider() const { return ui_->FOVSlider; }
QSlider* LVGeneralPropertiesController::CVOpacitySlider() const { return ui_->CVOpacitySlider; }
QSlider* LVGeneralPropertiesController::winDoorQualitySlider() const { return ui_->winDoorQualitySlider; }
QSlider* LVGeneralPropertiesController::winDoorTrimQualitySlider() const { return ui_->winDoorTrimQualitySlider; }
QSlider* LVGeneralPropertiesController::baseCrownTrimQualitySlider() const
{
    return ui_->baseCrownTrimQualitySlider;
}
QSlider* LVGeneralPropertiesController::objectQualitySlider() const { return ui_->objectQualitySlider; }

// Besides filling the controls, this records the four detail levels as they were, which
// dismissGeneralPropertiesSheet compares with the confirmed ones to decide whether the layers are
// rendered again.
void LVGeneralPropertiesController::initializeControlStates()
{
    const DocState* s = Settings();
    if (!s)
        return;
    savedWindowDoorRenderQuality = static_cast<float>(s->doorTrimDetail);
    savedWindowDoorTrimRenderQuality = static_cast<float>(s->customTrimDetail);
    savedTrimCrownRenderQuality = static_cast<float>(s->wallTrimDetail);
    saved3DForgewellRenderQuality = static_cast<float>(s->surfaceSubdivisions);
    // The navigation speed is kept in background3DStyle, with the slider's position counted from
    // kNavigationSpeedBase; saveControlStates adds the base back.
    ui_->navigationSpeedSlider->setValue(s->background3DStyle - kNavigationSpeedBase);
    ui_->FOVSlider->setValue(gCurrentFOVCmd - kFirstFOVCommand);
    ui_->CVOpacitySlider->setValue(ClearViewOpacitySliderStep(s->clearViewOpacity));
    // A set bit means the option is off. With setting222 at 5, bits 0 and 2 are set, so doors and
    // plants are unticked and the other eight are ticked.
    for (int i = 0; i < 10; ++i)
        renderOptionButton(i)->setChecked((s->setting222 & (1 << i)) == 0);
    ui_->winDoorQualitySlider->setValue(s->doorTrimDetail);
    ui_->winDoorTrimQualitySlider->setValue(s->customTrimDetail);
    ui_->baseCrownTrimQualitySlider->setValue(s->wallTrimDetail);
    ui_->objectQualitySlider->setValue(s->surfaceSubdivisions);
}

void LVGeneralPropertiesController::saveControlStates()
{
    DocState* s = Settings();
    if (!s)
        return;
    s->background3DStyle = static_cast<int16_t>(ui_->navigationSpeedSlider->value() + kNavigationSpeedBase);
    gCurrentFOVCmd = ui_->FOVSlider->value() + kFirstFOVCommand;
    // The angles are set at once from the new command; changing gCurrentFOVCmd alone would leave
    // gChopperFOV and gWalkFOV as they were.
    setFOVValues(gCurrentFOVCmd);
    s->clearViewOpacity = ClearViewOpacityOfSliderStep(ui_->CVOpacitySlider->value());
    // Changes bits 0 to 9 one at a time, so higher bits of setting222 keep their values.
    for (int i = 0; i < 10; ++i) {
        if (renderOptionButton(i)->isChecked())
            s->setting222 &= ~(1 << i);
        else
            s->setting222 |= (1 << i);
    }
    s->doorTrimDetail = ui_->winDoorQualitySlider->value();
    s->customTrimDetail = ui_->winDoorTrimQualitySlider->value();
    s->wallTrimDetail = ui_->baseCrownTrimQualitySlider->value();
    s->surfaceSubdivisions = ui_->objectQualitySlider->value();
}

// Sets the fly-around and walk-through angles for a field of view command. The defaults of 38 and
// 45 degrees go in first and a matching row replaces them, so 5316 gives 28 and 35, while 5318 or
// an unknown command keeps the defaults.
void LVGeneralPropertiesController::setFOVValues(int command)
{
    struct Angles {
        int command;
        float fly, walk;
    };
    static constexpr Angles kTable[] = {{5316, 28, 35}, {5317, 33, 40}, {5319, 43, 50}, {5320, 48, 55}};
    gChopperFOV = 38.0f;
    gWalkFOV = 45.0f;
    for (const Angles& a : kTable) {
        if (a.command == command) {
            gChopperFOV = a.fly;
            gWalkFOV = a.walk;
        }
    }
}

// Ends the sheet for either button. Settings are written only for OK with a document present; the
// dialog closes in every case, and its result follows the button alone.
void LVGeneralPropertiesController::dismissGeneralPropertiesSheet(int tag)
{
    DocState* s = Settings();
    if (tag == kOKTag && s) {
        // Has to run before the comparisons below, which set the new values in the DocState
        // against those recorded when the sheet was filled.
        saveControlStates();
        gRefreshRender = 1;
        // A changed door detail also updates the skylight symbols, and a positive count brings up
        // the alert about removed components. This happens before the layers are rendered, so they
        // are built from the updated symbols.
        if (static_cast<float>(s->doorTrimDetail) != savedWindowDoorRenderQuality) {
            if (UpdateSkylightSymbolsAllLayers() > 0) {
                AlertRequest alert;
                alert.message = Localized("One or more components have been removed.").toStdString();
                alert.informative = Localized("The roof was not large enough to accommodate all of its "
                                              "attachments.  One or more skylights and/or cutouts were removed.")
                                        .toStdString();
                alert.buttons = {Localized("OK").toStdString()};
                alert.sheet = true;
                gShellServices.Alert(alert);
            }
            RenderAllLayers();
        } else if (static_cast<float>(s->customTrimDetail) != savedWindowDoorTrimRenderQuality ||
                   static_cast<float>(s->wallTrimDetail) != savedTrimCrownRenderQuality ||
                   static_cast<float>(s->surfaceSubdivisions) != saved3DForgewellRenderQuality) {
            // The other three detail levels need the layers rendered again but no skylight update.
            // Being the else branch, it keeps the layers from being rendered twice when the door
            // detail changed as well.
            RenderAllLayers();
        }
        RedrawLiveView();
        // Stored on each confirmed sheet, even when no control was changed.
        StoreUndo("Rendering Settings");
    }
    done(tag == kOKTag ? QDialog::Accepted : QDialog::Rejected);
}

// ---- dials ----

LVDirectionAngleView::LVDirectionAngleView(QWidget* parent)
    : QWidget(parent), directionAngleImage(DirectionDialPicture()), sunImage(SunPicture())
{
}

// Despite their names, centerX and centerY hold the lower-left corner at which the dial picture is
// centred in the widget. In a 120 by 120 widget the 80 pixel picture gets the corner (20, 100) and
// so covers 20 to 100 both ways.
void LVDirectionAngleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centerX = width() / 2.0f - directionAngleImage.width() / 2.0f;
    centerY = height() / 2.0f + directionAngleImage.height() / 2.0f;
}

void LVDirectionAngleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFromLowerLeft(painter, centerX, centerY, directionAngleImage);
    // The parent pointer is filled in by the sheet after setupUi has created the dial, so a dial
    // without a sheet is drawn for angle 0.
    const int angle = dirAngleViewParentController ? dirAngleViewParentController->directionAngle() : 0;
    // Turns a compass angle, clockwise from the top, into the counter-clockwise angle from the
    // right that cos and sin expect. Direction 0 becomes 450 degrees, the same as 90 and so
    // upward; direction 90 becomes 360, to the right.
    const float a = (450.0f - angle) * kDegreesToRadians;
    DrawFromLowerLeft(painter, centerX + 50.0f * std::cos(a), centerY - 50.0f * std::sin(a), sunImage);
}

LVOverheadAngleView::LVOverheadAngleView(QWidget* parent)
    : QWidget(parent), overheadAngleImage(OverheadDialPicture()), sunImage(SunPicture())
{
}

// The height and rectangle are kept for paintEvent, which places both the arc and the sun from the
// widget's bottom edge.
void LVOverheadAngleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    viewRect = rect();
    imageY = height() - 20.0f;
}

void LVOverheadAngleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFromLowerLeft(painter, imageX, imageY, overheadAngleImage);
    const int angle = ovrAngleViewParentController ? ovrAngleViewParentController->overheadAngle() : 0;
    const float a = angle * kDegreesToRadians;
    // The sun's lower-left corner moves on a quarter circle of radius 75 about a point 5 from the
    // left and 13 above the bottom. In a view 100 high, angle 0 puts it at (80, 87) and angle 90
    // at (5, 12). The sine is subtracted because y grows downward.
    DrawFromLowerLeft(painter, 5.0f + 75.0f * std::cos(a), viewRect.height() - 13.0f - 75.0f * std::sin(a),
                      sunImage);
}

// ---- light sheet ----

LVLightPropertiesController::LVLightPropertiesController(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LVLightProperties>())
{
    ui_->setupUi(this);
    setWindowModality(Qt::WindowModal);
    // The dials read their angles through these pointers when they paint, so they have to be set
    // before the sheet is shown.
    ui_->directionAngleView->dirAngleViewParentController = this;
    ui_->overheadAngleView->ovrAngleViewParentController = this;
    ui_->directionAngleStepper->setWrapping(false);
    ui_->overheadAngleStepper->setWrapping(false);
    setWindowOpacity(1.0);
    connect(ui_->directionAngleSlider, &QSlider::valueChanged, this, [this] { trackingDirectionAngleSlider(); });
    connect(ui_->overheadAngleSlider, &QSlider::valueChanged, this, [this] { trackingOverheadAngleSlider(); });
    connect(ui_->directionAngleStepper, &QSpinBox::valueChanged, this, [this] { changingDirectionAngleStepper(); });
    connect(ui_->overheadAngleStepper, &QSpinBox::valueChanged, this, [this] { changingOverheadAngleStepper(); });
    // editingFinished comes when Return is pressed or the field loses focus, so a half-typed angle
    // is not taken up.
    connect(ui_->directionAngleTextField, &QLineEdit::editingFinished, this,
            [this] { controlTextDidEndEditing(ui_->directionAngleTextField); });
    connect(ui_->overheadAngleTextField, &QLineEdit::editingFinished, this,
            [this] { controlTextDidEndEditing(ui_->overheadAngleTextField); });
    connect(ui_->optimalQualityButton, &QCheckBox::toggled, this, [this] { changingOptimalQualityButton(); });
    connect(ui_->okButton, &QPushButton::clicked, this, [this] { dismissLightPropertiesSheet(kOKTag); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { dismissLightPropertiesSheet(kCancelTag); });
    // Comes after the connections, so values set here already pass through the handlers that keep
    // the angle controls together.
    initializeControlStates();
}

LVLightPropertiesController::~LVLightPropertiesController() = default;

LVDirectionAngleView* LVLightPropertiesController::directionAngleView() const { return ui_->directionAngleView; }
LVOverheadAngleView* LVLightPropertiesController::overheadAngleView() const { return ui_->overheadAngleView; }
QCheckBox* LVLightPropertiesController::sunlightOnButton() const { return ui_->sunlightOnButton; }
QCheckBox* LVLightPropertiesController::optimalQualityButton() const { return ui_->optimalQualityButton; }
QCheckBox* LVLightPropertiesController::backgroundLightingButton() const { return ui_->backgroundLightingButton; }
QSlider* LVLightPropertiesController::directionAngleSlider() const { return ui_->directionAngleSlider; }
QSlider* LVLightPropertiesController::overheadAngleSlider() const { return ui_->overheadAngleSlider; }
QSlider* LVLightPropertiesController::sunBrightnessSlider() const { return ui_->sunBrightnessSlider; }
QSlider* LVLightPropertiesController::sunShadowQualitySlider() const { return ui_->sunShadowQualitySlider; }
QSlider* LVLightPropertiesController::lightIntensitySlider() const { return ui_->lightIntensitySlider; }
QSlider* LVLightPropertiesController::lightBrightnessSlider() const { return ui_->lightBrightnessSlider; }
QSpinBox* LVLightPropertiesController::directionAngleStepper() const { return ui_->directionAngleStepper; }
QSpinBox* LVLightPropertiesController::overheadAngleStepper() const { return ui_->overheadAngleStepper; }
QLineEdit* LVLightPropertiesController::directionAngleTextField() const { return ui_->directionAngleTextField; }
QLineEdit* LVLightPropertiesController::overheadAngleTextField() const { return ui_->overheadAngleTextField; }

void LVLightPropertiesController::initializeControlStates()
{
    const DocState* s = Settings();
    if (!s)
        return;
    ui_->sunlightOnButton->setChecked(s->sunEnabled != 0);
    // The controls work in whole degrees, so the fraction is cut off: 134.7 is shown as 134.
    const int direction = static_cast<int>(s->sunAzimuth);
    const int overhead = static_cast<int>(s->sunElevation);
    ui_->directionAngleSlider->setValue(direction);
    // The slider's handler has already passed the value on if the slider moved. Setting the
    // stepper and the text as well covers the case where the slider already stood at this angle
    // and sent no signal.
    ui_->directionAngleStepper->setValue(direction);
    ui_->directionAngleTextField->setText(QString::number(direction));
    ui_->overheadAngleSlider->setValue(overhead);
    ui_->overheadAngleStepper->setValue(overhead);
    ui_->overheadAngleTextField->setText(QString::number(overhead));
    ui_->sunBrightnessSlider->setValue(s->lightBrightness);
    ui_->sunShadowQualitySlider->setValue(s->sunShadowQuality);
    ui_->optimalQualityButton->setChecked(s->sunShadowQuality == kOptimalShadowQuality);
    // Called directly because toggled is sent only on a change; a box that already had the right
    // state would leave the shadow slider's enabled state unset.
    changingOptimalQualityButton();
    // The inverse of the formula in saveControlStates: a contrast of 0.5 gives 0, 1.5 gives 50 and
    // 2.5 gives 100. The cast cuts off fractions, so 1.25 gives 37.
    const int brightness = static_cast<int>((s->shadingContrast - 0.5f) * 50.0f);
    ui_->lightBrightnessSlider->setValue(std::clamp(brightness, 1, 100));
    // A level outside the slider's range is shown at its end and taken from
    // there when confirmed.
    shownBrightness_ = brightness >= 1 && brightness <= 100 ? brightness : -1;
    // The stored scale runs backwards: 65535 is shown as 0, 49151.25 as 25 and 0 as 100.
    const int intensity =
        static_cast<int>(std::lround((kFullIntensity - s->lightIntensity) / kFullIntensity * 100.0f));
    ui_->lightIntensitySlider->setValue(intensity);
    // The slider is read back because it holds values to its own range. If it could not take the
    // level, -1 is remembered, so the position it shows counts as a new choice on saving.
    shownIntensity_ = ui_->lightIntensitySlider->value() == intensity ? intensity : -1;
    ui_->backgroundLightingButton->setChecked(s->backgroundLighting != 0);
    ui_->directionAngleView->update();
    ui_->overheadAngleView->update();
}

// Returns true only when the contrast, the light intensity or the background lighting changed,
// which is what makes the caller run SetupLights. The sun's settings are written too but do not
// affect the result.
bool LVLightPropertiesController::saveControlStates()
{
    DocState* s = Settings();
    if (!s)
        return false;
    bool lightsChanged = false;
    s->sunEnabled = ui_->sunlightOnButton->isChecked() ? 1 : 0;
    s->lightBrightness = static_cast<int16_t>(ui_->sunBrightnessSlider->value());
    // The stepper can stand for the slider and the text field here, since the handlers bring all
    // three to the same angle.
    s->sunAzimuth = static_cast<float>(ui_->directionAngleStepper->value());
    s->sunElevation = static_cast<float>(ui_->overheadAngleStepper->value());
    s->sunShadowQuality = ui_->optimalQualityButton->isChecked()
                              ? static_cast<int16_t>(kOptimalShadowQuality)
                              : static_cast<int16_t>(ui_->sunShadowQualitySlider->value());
    // Slider 50 gives a contrast of 1.5, and 100 gives 2.5.
    const float brightness = ui_->lightBrightnessSlider->value() / 100.0f * 2.0f + 0.5f;
    // Saved only if the slider left the position it was filled with. A contrast of 1.25 is shown
    // as 37, which converts back to 1.24, so without this test confirming an untouched sheet would
    // alter the value and report changed lights.
    if (ui_->lightBrightnessSlider->value() != shownBrightness_ && brightness != s->shadingContrast) {
        s->shadingContrast = brightness;
        lightsChanged = true;
    }
    const float intensity = kFullIntensity - ui_->lightIntensitySlider->value() / 100.0f * kFullIntensity;
    // The same guard against rounding: the slider has only whole percents, so an untouched one
    // must not replace a finer stored intensity.
    if (ui_->lightIntensitySlider->value() != shownIntensity_ && intensity != s->lightIntensity) {
        s->lightIntensity = intensity;
        lightsChanged = true;
    }
    const uint8_t background = ui_->backgroundLightingButton->isChecked() ? 1 : 0;
    if (background != s->backgroundLighting) {
        s->backgroundLighting = background;
        lightsChanged = true;
    }
    return lightsChanged;
}

// The dials take their angles from the sliders, so a handler has to set the slider before the dial
// repaints.
int LVLightPropertiesController::directionAngle() const { return ui_->directionAngleSlider->value(); }
int LVLightPropertiesController::overheadAngle() const { return ui_->overheadAngleSlider->value(); }

// Carries a moved slider over to the stepper, the text and the dial.
void LVLightPropertiesController::trackingDirectionAngleSlider()
{
    const int value = ui_->directionAngleSlider->value();
    // Without this the stepper would answer through changingDirectionAngleStepper, and the text
    // and dial would be updated a second time. The block ends with the method.
    const QSignalBlocker quiet(ui_->directionAngleStepper);
    ui_->directionAngleStepper->setValue(value);
    ui_->directionAngleTextField->setText(QString::number(value));
    ui_->directionAngleView->update();
}

void LVLightPropertiesController::trackingOverheadAngleSlider()
{
    const int value = ui_->overheadAngleSlider->value();
    const QSignalBlocker quiet(ui_->overheadAngleStepper);
    ui_->overheadAngleStepper->setValue(value);
    ui_->overheadAngleTextField->setText(QString::number(value));
    ui_->overheadAngleView->update();
}

// The counterpart of trackingDirectionAngleSlider: here the stepper leads and the slider is the
// one kept quiet.
void LVLightPropertiesController::changingDirectionAngleStepper()
{
    const int value = ui_->directionAngleStepper->value();
    const QSignalBlocker quiet(ui_->directionAngleSlider);
    ui_->directionAngleSlider->setValue(value);
    ui_->directionAngleTextField->setText(QString::number(value));
    ui_->directionAngleView->update();
}

void LVLightPropertiesController::changingOverheadAngleStepper()
{
    const int value = ui_->overheadAngleStepper->value();
    const QSignalBlocker quiet(ui_->overheadAngleSlider);
    ui_->overheadAngleSlider->setValue(value);
    ui_->overheadAngleTextField->setText(QString::number(value));
    ui_->overheadAngleView->update();
}

// Takes up an angle typed into either text field. The field picks the slider, stepper and dial
// that belong to it, so one body serves both angles; another field is ignored.
void LVLightPropertiesController::controlTextDidEndEditing(QLineEdit* field)
{
    QSlider* slider = nullptr;
    QSpinBox* stepper = nullptr;
    QWidget* dial = nullptr;
    if (field == ui_->directionAngleTextField) {
        slider = ui_->directionAngleSlider, stepper = ui_->directionAngleStepper, dial = ui_->directionAngleView;
    } else if (field == ui_->overheadAngleTextField) {
        slider = ui_->overheadAngleSlider, stepper = ui_->overheadAngleStepper, dial = ui_->overheadAngleView;
    } else {
        return;
    }
    // An angle out of range is held to the slider's range and shown back as
    // it was taken; text that is no angle is named and changes nothing.
    const std::optional<double> typed = TakeTypedValue(field, TypedKind::kAngle, -1e9, 1e9);
    if (!typed)
        return;
    // Rounds to whole degrees before holding to the slider's range: 44.6 becomes 45, and with a
    // slider ending at 90, 120 becomes 90. The limit of 1e9 given above lies within the range of
    // int.
    const int value = std::clamp(static_cast<int>(std::lround(*typed)), slider->minimum(), slider->maximum());
    {
        // Both controls are set here, so both are kept quiet. As neither handler runs, the text
        // and the dial are updated by hand below.
        const QSignalBlocker quietSlider(slider);
        const QSignalBlocker quietStepper(stepper);
        slider->setValue(value);
        stepper->setValue(value);
    }
    field->setText(QString::number(value));
    dial->update();
}

void LVLightPropertiesController::changingOptimalQualityButton()
{
    // The slider has no effect while the box is ticked, as saveControlStates then stores
    // kOptimalShadowQuality in its place.
    ui_->sunShadowQualitySlider->setEnabled(!ui_->optimalQualityButton->isChecked());
}

// Ends the sheet as the render sheet does: OK without a document stores nothing but still closes
// as accepted.
void LVLightPropertiesController::dismissLightPropertiesSheet(int tag)
{
    if (tag == kOKTag && Settings()) {
        // The settings are written first, so SetupLights runs with the new values in place. A
        // change to the sun alone skips it and goes straight to the redraw.
        if (saveControlStates())
            SetupLights();
        gRefreshRender = 1;
        RedrawLiveView();
        StoreUndo("Lighting Settings");
    }
    done(tag == kOKTag ? QDialog::Accepted : QDialog::Rejected);
}
