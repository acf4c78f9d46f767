#pragma once
// The controller of the floating 3D view panel. Everything else reaches the 3D
// view through it: the scene builder asks whether the panel is visible and
// shows its progress, the renders show their status and their progress over
// the lights. Status and progress are painted at once (repaint), because the
// long renders that set them keep the event loop busy until they end.
//
// One controller, made on first use (its panel loaded from the "LiveView"
// interface file) and kept until the program ends. The panel's frame is kept
// in the user preferences under "LiveViewPanel".

#include "engine/model/replaceable.h"
#include "engine/render/cutaway.h"
#include "shell/core/live_view_protocol.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BaseImageView;
class QComboBox;
class QFileDialog;
class QPrinter;
class QRect;
class QImage;
class QLabel;
class QLineEdit;
class QOpenGLContext;
class QProgressBar;
class QSlider;
class QAction;
class QIcon;
class LVGeneralPropertiesController;
class LVLightPropertiesController;
class QToolBar;
class QWidget;

namespace Ui {
class LiveView;
}

class LiveViewController : public QObject, public LiveViewControllerProtocol {
public:
    static LiveViewController* sharedLiveViewController();
    // The controller when it has been made, else null (asking makes none).
    static LiveViewController* existingLiveViewController();
    // Deletes the controller and its panel (the application object does, on
    // its way out).
    static void endSharedLiveViewController();

    // The floating window.
    QWidget* window() const override { return liveViewPanel; }
    bool isVisible() const override;

    QWidget* liveViewOGLView() const override { return liveViewOGLView_; }
    QOpenGLContext* liveViewOGLContext() const;
    QRectF liveViewOGLViewBounds() const;

    // A text that differs (letter case aside) from the shown one replaces it
    // and is painted at once; an equal one changes nothing.
    void setLVStatusString(const QString& text) override;
    QString statusString() const;

    // Indeterminate progress while the scene is built or palettes updated.
    void initializeAnimatedLVStatus() override;
    void resetAnimatedLVStatus() override;
    // Determinate progress over the lights of a light or shadow render.
    void initializeLVLightProgressUsingLightCount(long count) override;
    void updateLVLightProgressWithLightCount(long done) override;
    void resetLVLightProgress() override;

    // ---- panel actions (live_view_actions.cpp) ----
    // The navigation modes: walk-through or fly-around, free or controlled;
    // the other camera fields stay, so a mode resumes where it was left.
    void freeWalkThrough() override;
    void freeFlyAround() override;
    void controlledWalkThrough() override;
    void controlledFlyAround() override;
    // A final-quality frame, anti-aliased and with shadows (not in wireframe
    // or ClearView); it stays shown until something asks for a new frame.
    void renderFinal() override;
    // A frame with shadows and no anti-aliasing; nothing in wireframe or
    // ClearView.
    void renderShadows() override;
    // The walk-through eye height and fly-around altitude sheets on the
    // panel's window.
    void setWalkThroughElevation();
    void setFlyAroundAltitude();

    // ---- toolbar, resize and undo (live_view_toolbar.cpp) ----
    // Makes the toolbar once and fills it from the kept list of identifiers
    // (the default list when none is kept).
    void setupToolbar();
    QToolBar* toolbar() const { return toolbar_; }
    static QStringList toolbarAllowedItemIdentifiers();
    static QStringList toolbarDefaultItemIdentifiers();
    // A new item for one of the ten item identifiers; null for any other.
    QAction* toolbarItemForItemIdentifier(const QString& identifier);
    // The user's arrangement: shown at once and kept.
    void setToolbarItemIdentifiers(const QStringList& identifiers);
    QStringList toolbarItemIdentifiers() const;
    // A resize asks for a final-quality frame at the new size.
    void windowWillResize();
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // Back to the start: the walk-through at the front of the plan with the
    // eye half-way up the current floor, or the fly-around camera 1500 away
    // looking at the origin; the other mode's fields stay.
    void reset3DView() override;
    // The cut-away: the picture of the document's direction and its position
    // on the slider; the slider's maximum from the scene's extent.
    void updateCutAwayImageAndPosition();
    void updateCutAwaySliderBounds();
    // The next or previous direction, starting again with no cut.
    void cutAwaySliderUpButtonChanged() override;
    void cutAwaySliderDownButtonChanged() override;
    // A slider drag: the press rescales the slider to the scene, every step
    // draws a real-time frame, the release a final-quality one.
    void cutAwaySliderChanged(CutawayDragPhase phase);
    // The render and light sheets, window-modal on the panel, filled from
    // the current document each time (nothing without one).
    void showRenderProperties() override;
    void showLightProperties();
    // The sheets once made (null before).
    LVGeneralPropertiesController* generalPropertiesController() const { return generalProperties_; }
    LVLightPropertiesController* lightPropertiesController() const { return lightProperties_; }
    QSlider* cutAwaySliderControl() const { return cutAwaySlider; }
    QLabel* cutAwayImage() const { return cutAwaySliderImage; }

    QProgressBar* progressIndicator() const { return liveViewProgressIndicator; }
    QLabel* statusText() const { return liveViewStatusText; }

    // Keeps the panel's frame under "LiveViewPanel".
    void windowWillClose();

    // ---- exporting and printing the 3D view (live_view_export.cpp) ----
    // The entry points of the 3D view's export, print and VRML commands.
    // The image export's save dialog: window-modal on the panel, with the
    // format, quality and size controls of the panel's interface file; its
    // end exports.
    void displayExport3DSavePanel();
    // The print sheet on the panel window.
    void showPrint3DPropertiesPanel();
    // Writes the 3D scene as a VRML file (the path from the command's save
    // dialog). A hidden panel is shown for it, its scene built when a build
    // is pending, and closed again. False when nothing was written.
    bool exportVRMLFile(const QString& path);

    // The export dialog's controls.
    void imageFormatPopUpButtonChanged(int tag);
    void renderQualityPopUpButtonChanged(int tag);
    void export3DSavePanelDidEndReturnCodeContextInfo(QFileDialog* panel, int returnCode, void* contextInfo);
    // The open export dialog, or null.
    QFileDialog* export3DSavePanel() const;

    // The panel resized so that the 3D view gets the size (as far as the
    // screen allows) and the view drawn at the quality at exactly that size,
    // which frames keep until the window's frame is restored. False, with
    // nothing drawn, when the view cannot be drawn at that size.
    bool prepareLiveViewUsingQualitySize(short quality, int width, int height) override;
    // The pixels of the frame drawn last (rows from the top, 4 bytes a
    // pixel); a null image when they cannot be had.
    QImage liveViewOGLViewBitmapImageRep() const override;
    // Renders at the quality and size and prints the picture; the print
    // sheet, when given, is closed once the render is done.
    void print3DLiveViewUsingQualitySizeSheet(short quality, int width, int height, QWidget* sheet);

    // The printer settings the 3D prints use, kept while the program runs.
    QPrinter* printInfo();
    // Whether a print shows the print dialog first (it does by default).
    void setShowsPrintPanel(bool shows) { showsPrintPanel_ = shows; }
    // The view that carries the rendered picture to the printer.
    BaseImageView* printView() const { return printView_; }
    // Prints the print view over as many pages of the printer as it needs.
    bool printPrintView(QPrinter* printer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LiveViewController();
    void placeLiveViewPanelFirstTime();
    ~LiveViewController() override;

    std::unique_ptr<Ui::LiveView> ui_;
    QWidget* liveViewPanel = nullptr;
    QWidget* liveViewOGLView_ = nullptr;
    QLabel* cutAwaySliderImage = nullptr;
    QProgressBar* liveViewProgressIndicator = nullptr;
    QSlider* cutAwaySlider = nullptr;
    QLabel* liveViewStatusText = nullptr;
    QComboBox* imageFormatPopUpButton = nullptr;
    QComboBox* renderQualityPopUpButton = nullptr;
    QLineEdit* exportImageWidthText = nullptr;
    QLineEdit* exportImageHeightText = nullptr;
    QWidget* export3DView = nullptr;
    bool inLightProgress_ = false;

    void fillExportPopUps();
    void fillToolbar(const QStringList& identifiers);
    void stepCutAwayDirection(int step);
    void setupUndoActions();
    LVGeneralPropertiesController* generalProperties_ = nullptr;
    LVLightPropertiesController* lightProperties_ = nullptr;
    void connectCutAwayControls();
    QToolBar* toolbar_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    void restoreWindowFrame(const QRect& frame, bool redraw);
    void showPanelAlert(const QString& title, const QString& message);
    void putBackExportAccessory();
    QFileDialog* savePanel_ = nullptr;
    std::unique_ptr<QPrinter> printInfo_;
    BaseImageView* printView_ = nullptr;
    bool showsPrintPanel_ = true;
};

// The toolbar's identifier, also the preference key of its arrangement, and
// its items' identifiers. Kept exactly as written: saved arrangements name them.
inline constexpr const char* LiveViewToolbarIdentifier = "LiveView Toolbar Identifier";
inline constexpr const char* LiveViewTBAnimWalkItemIdentifier = "LiveView Toolbar Animated Walk Item";
inline constexpr const char* LiveViewTBAnimFlyItemIdentifier = "LiveView Toolbar Animated Fly Item";
inline constexpr const char* LiveViewTBCtrlWalkItemIdentifier = "LiveView Toolbar Controlled Walk Item";
inline constexpr const char* LiveViewTBCtrlFlyItemIdentifier = "LiveView Toolbar Controllerd Fly Item";
inline constexpr const char* LiveViewTBRenderStyleItemIdentifier = "LiveView Toolbar Render Style Item";
inline constexpr const char* LiveViewTBRenderFinalItemIdentifier = "LiveView Toolbar Render Final Item";
inline constexpr const char* LiveViewTBRenderShadowsItemIdentifier = "LiveView Toolbar Render Shadows Item";
inline constexpr const char* LiveViewTBLightOptsItemIdentifier = "LiveView Toolbar Lighting Options Item";
inline constexpr const char* LiveViewTBGeneralOptsItemIdentifier = "LiveView Toolbar General Options Item";
inline constexpr const char* LiveViewTBViewpointItemIdentifier = "LiveView Toolbar Viewpoint Options Item";
// The separator and spaces a toolbar arrangement may hold.
inline constexpr const char* kToolbarSeparatorItemIdentifier = "Separator";
inline constexpr const char* kToolbarSpaceItemIdentifier = "Space";
inline constexpr const char* kToolbarFlexibleSpaceItemIdentifier = "FlexibleSpace";

// One navigation item of a 3D view's toolbar: its texts (translation source
// texts), its picture and the controller's action (none: a menu button).
struct LiveViewToolbarItemSpec {
    const char* identifier;
    const char* label;
    const char* paletteLabel;
    const char* toolTip;
    const char* image;
    void (LiveViewController::*action)();
};
// A picture of the 3D panel's resources.
QIcon LiveViewToolbarImage(const char* image);
// Fills the toolbar with the identifiers' items in order: the separator and
// the spaces by their identifiers, every other item as `itemFor` makes it
// (skipped when it makes none); an item with a menu pops it up from a 32 by
// 32 button. The panel's toolbar and the 3D-centred tool windows' share it.
void FillToolbarWithItems(QToolBar* toolbar, const QStringList& identifiers,
                          const std::function<QAction*(const QString&)>& itemFor);

// The panel brought forward; a scene due to be built is built now, else with
// markDirtyOtherwise the view is marked for a new scene and a final frame.
LiveViewController* ShowLiveViewPanel(bool markDirtyOtherwise);

// The user-preference key of the panel's frame.
inline constexpr const char* kLiveViewPanelFrameKey = "LiveViewPanel";
// Whether the panel's frame is restored when it is made and saved when it
// closes: the host's does; a tool whose panel always opens where it is
// placed anew says no (shell/core/slots.h).
bool HostLiveViewKeepsFrame();
extern Replaceable<bool()> LiveViewKeepsFrame;
