#pragma once
// The document window of the tools whose working area is the 3D view (the
// scale-model template tool, the cabinet tool): the 3D view fills the window
// where the host shows its plan; the plan view stays with the window
// controller, off screen, for the shared code that addresses it; no plan
// tabs and no elevation slider. The document toolbar holds the floor pop-up
// and the 3D view's navigation items.
//
// The toolbar's arrangement is the user's, kept under the toolbar's
// identifier; identifiers that name no item are skipped, and the saved
// identifiers are kept exactly as written (one of them misspelt).

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class CentredGeneralProperties;
}
class QAction;
class QSlider;
class QDVWindowController;
class QToolBar;

inline constexpr const char* kCentredToolbarIdentifier = "Document Toolbar Identifier";
inline constexpr const char* kCentredActiveFloorItem = "Document Toolbar Active Floor Item";
inline constexpr const char* kCentredAnimWalkItem = "Document Toolbar Animated Walk Item";
inline constexpr const char* kCentredAnimFlyItem = "Document Toolbar Animated Fly Item";
inline constexpr const char* kCentredCtrlWalkItem = "Document Toolbar Controlled Walk Item";
inline constexpr const char* kCentredCtrlFlyItem = "Document Toolbar Controllerd Fly Item";
inline constexpr const char* kCentredGeneralOptionsItem = "Document Toolbar General Options Item";
inline constexpr const char* kCentredViewpointItem = "Document Toolbar Viewpoint Options Item";

QStringList CentredToolbarAllowedItemIdentifiers();
QStringList CentredToolbarDefaultItemIdentifiers();
// A new item of the toolbar for the identifier; null for one it does not
// know (the floor item is the window's own and is not made here).
QAction* CentredToolbarItemForItemIdentifier(const QString& identifier, QToolBar* toolbar);

// Lays the window out round the 3D view and fills its toolbar from the saved
// arrangement, else the default one.
void SetUpLiveViewCentredWindow(QDVWindowController& controller);

// The 3D view is these tools' working area: the scene is always built, and
// the shell's redraw (gShellServices.Refresh) draws the 3D view, then the
// plan as the shell's own redraw did.
void LiveViewCentredRefresh();
bool LiveViewCentredAlwaysShown();
// Puts both in the shell's services, keeping the shell's redraw to call.
void InstallLiveViewCentredShellServices();

// The general properties of these windows: the navigation speed and the
// field of view only. OK with a current document stores both and redraws
// the 3D view; nothing is recorded for undo; either button ends the sheet.
class CentredGeneralPropertiesController : public QDialog {
public:
    enum { kCancelTag = 0, kOKTag = 1 };
    explicit CentredGeneralPropertiesController(QWidget* parent = nullptr);
    ~CentredGeneralPropertiesController() override;
    void initializeControlStates();
    void saveControlStates();
    void dismissGeneralPropertiesSheet(int tag);
    QSlider* navigationSpeedSlider() const;
    QSlider* FOVSlider() const;

private:
    std::unique_ptr<Ui::CentredGeneralProperties> ui_;
};
// The Settings item: the sheet, modal on the main window.
void ShowCentredGeneralProperties();
