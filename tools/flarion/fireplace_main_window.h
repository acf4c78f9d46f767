#pragma once
// The fireplace tool's document window: its 3D view with a toolbar of 3D-view
// items and, beside the view, a box with one tab per face holding one of
// three pages of dimension controls (face and firebox, hearth and mantel,
// chimney and pot). Each dimension has a text field, a stepper and a small
// picture whose tool tip names it; check boxes switch the hearth, the mantel,
// the chimney, its pot and the corner style's angled hearth.
//
// Every edit is validated (ValidateInput), stored in gCurFireplace only when
// it differs from the stored value, rebuilt in 3D and recorded for undo under
// the dimension's name; the page is refreshed in every case, so a field
// always ends showing the value the record holds. The plan view exists for
// the shared code that addresses it but is not shown.
//
// The window's controller is the tool's build of the shared window
// controller, made for the tool's one document through the shell's
// MakeWindowController slot (FireplaceMakeWindowController).

#include "engine/model/replaceable.h"
#include "shell/core/window_controller.h"

#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QDVBox;
class QDVDocumentBoxTabView;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;
struct DocumentModel;
namespace Ui {
class FireplaceDocument;
}

inline constexpr int kFireplaceDimensionCount = 20;
inline constexpr int kFireplaceDimensionPages = 3;

// The dimensions in the order of their controls; the value is the index of
// the control (and the dimension kind of ValidateInput).
enum FireplaceDimensionControl : int {
    kFaceWidthControl,
    kFaceHeightControl,
    kFaceDepthControl,
    kFireboxWidthControl,
    kFireboxHeightControl,
    kFireboxDepthControl,
    kFireboxElevationControl,
    kHearthWidthControl,
    kHearthHeightControl,
    kHearthDepthControl,
    kMantleWidthControl,
    kMantleHeightControl,
    kMantleDepthControl,
    kMantleElevationControl,
    kChimneyWidthControl,
    kChimneyHeightControl,
    kChimneyDepthControl,
    kChimneyPotWidthControl,
    kChimneyPotHeightControl,
    kChimneyPotDepthControl,
};

// The page of a dimension (0 face and firebox, 1 hearth and mantel, 2
// chimney and pot), its tool tip and its undo name (English source texts).
int FireplaceDimensionPage(int dimension);
const char* FireplaceDimensionToolTip(int dimension);
const char* FireplaceDimensionUndoName(int dimension);

// ---- the toolbar ----
inline constexpr const char* kFireplaceToolbarIdentifier = "Document Toolbar Identifier";
inline constexpr const char* kFireplaceAnimWalkItem = "Document Toolbar Animated Walk Item";
inline constexpr const char* kFireplaceAnimFlyItem = "Document Toolbar Animated Fly Item";
inline constexpr const char* kFireplaceCtrlWalkItem = "Document Toolbar Controlled Walk Item";
inline constexpr const char* kFireplaceCtrlFlyItem = "Document Toolbar Controllerd Fly Item";
inline constexpr const char* kFireplaceRenderStyleItem = "Document Toolbar Render Style Item";
inline constexpr const char* kFireplaceRenderFinalItem = "Document Toolbar Render Final Item";
inline constexpr const char* kFireplaceRenderShadowsItem = "Document Toolbar Render Shadows Item";
inline constexpr const char* kFireplaceLightingItem = "Document Toolbar Lighting Options Item";
inline constexpr const char* kFireplaceGeneralOptionsItem = "Document Toolbar General Options Item";
inline constexpr const char* kFireplaceViewpointItem = "Document Toolbar Viewpoint Options Item";

// The viewpoint menu of the toolbar; the program fills it with the design's
// viewpoints (tools/common/live_view/design_viewpoint_menus.h).
QMenu* NoFireplaceViewpointMenu(QWidget* parent);
extern Replaceable<QMenu*(QWidget*)> FireplaceToolbarViewpointMenu;

// The user-preference key of the window's saved frame.
inline constexpr const char* kFireplaceWindowFrameKey = "NSWindow Frame DocumentWindow";

class FireplaceWindowController : public QDVWindowController {
public:
    explicit FireplaceWindowController(QDVDocument* document);
    ~FireplaceWindowController() override;

    // The main window controller of the program when it is this class.
    static FireplaceWindowController* mainFireplaceWindowController();

    void windowDidLoad();

    // ---- toolbar ----
    static QStringList toolbarAllowedItemIdentifiers();
    static QStringList toolbarDefaultItemIdentifiers();
    // A new item for the identifier; null for one outside the ten.
    QAction* toolbarItemForItemIdentifier(const QString& identifier);

    // ---- tabs and pages ----
    void setupBoxTabViewForCurrentFireplace();
    void updateBoxTabViewSelection();
    // Page 0, 1 or 2 goes into the face tab strip; then the controls of the
    // page chosen in the pop-up are refreshed.
    void switchFireplaceDimensionPage(int page);
    void updateFireplaceDimensionControls();
    void updateFaceFireboxDimensionControls();
    void updateHearthMantleDimensionControls();
    void updateChimneyDimensionControls();
    void updateStepperIncrementWithValue(float inches);

    // ---- edits ----
    // A text field whose editing ended, a stepper that was clicked.
    void controlTextDidEndEditing(int dimension);
    void fireplaceDimensionStepperChanged(int dimension);
    void dimensionPagePopUpButtonChanged();
    void includeHearthButtonChanged();
    void includeMantleButtonChanged();
    void angledHearthButtonChanged();
    void includeChimneyButtonChanged();
    void includeChimneyPotButtonChanged();

    // ---- window events ----
    void windowWillMiniaturize();
    void windowDidDeminiaturize();
    void windowWillClose();

    // ---- the window's parts ----
    QLineEdit* dimensionText(int dimension) const { return texts_[dimension]; }
    QDoubleSpinBox* dimensionStepper(int dimension) const { return steppers_[dimension]; }
    QLabel* dimensionImageView(int dimension) const { return images_[dimension]; }
    QCheckBox* includeHearthButton() const;
    QCheckBox* includeMantleButton() const;
    QCheckBox* angledHearthButton() const;
    QCheckBox* includeChimneyButton() const;
    QCheckBox* includeChimneyPotButton() const;
    QComboBox* dimensionPagePopUpButton() const;
    QDVDocumentBoxTabView* dimensionBoxTabView() const;
    QWidget* dimensionPage(int page) const { return pages_[page]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFireplaceWindow();
    void setupFireplaceToolbar();
    void applyDimension(int dimension, float value);
    void updatePage(int page);
    void fitPageToTabView();
    // The controls of a dimension enabled or not; the text emptied and the
    // stepper at 0 when there is nothing to show.
    void enableDimension(int dimension, bool enabled);
    void showDimension(int dimension, float inches);
    void clearDimension(int dimension);

    std::unique_ptr<Ui::FireplaceDocument> form_;
    QWidget* panel_ = nullptr;
    DocumentModel* model_ = nullptr;
    std::array<QLineEdit*, kFireplaceDimensionCount> texts_{};
    std::array<QDoubleSpinBox*, kFireplaceDimensionCount> steppers_{};
    std::array<QLabel*, kFireplaceDimensionCount> images_{};
    std::array<QWidget*, kFireplaceDimensionPages> pages_{};
};

// For the shell's MakeWindowController slot.
std::unique_ptr<QDVWindowController> FireplaceMakeWindowController(QDVDocument* document);

// What fills the window's slots (fireplace_window.h): each reaches the main
// window controller when it is the fireplace window, else does nothing.
void FireplaceWindowSetupBoxTabView();
void FireplaceWindowUpdateDimensionControls();
void FireplaceWindowUpdateStepperIncrement(float inches);
void FireplaceWindowUpdateBoxTabViewSelection();
