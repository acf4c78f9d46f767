#pragma once
// The application's delegate: start-up state, the five floating palettes'
// visibility, the standard tool, the colour and readout preferences handed to
// documents, and which document, window controller and plan view are current.
//
// One controller per run, made by the program after the application object;
// everything else reaches it through sharedAppController().

#include "engine/model/replaceable.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>

class QDVDocument;
class QDVDocumentView;
class QDVWindowController;
class QCursor;
class QMenu;
class QWidget;
struct DocumentModel;

// A floating palette as the delegate sees it. The snap and plan tool palettes
// are windows (tool_palettes.h), the inspector a window of the layer above
// (shell/inspectors) put in by its registered maker; the others, not built
// yet, are stand-ins that only keep whether they are shown.
class FloatingPanel {
public:
    virtual ~FloatingPanel() = default;
    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    virtual void close() = 0;
    // The palette's window once it is built; stand-ins have none.
    virtual QWidget* window() const { return nullptr; }
    // Gives the window its frame name and restores the frame stored under it.
    virtual void setAutoSaveName() {}
};

class AppController : public QObject {
public:
    // The palettes, in the order they are closed and restored.
    enum Panel { kEditTools, kSnapTools, kPlanTools, kInspector, kContentLibrary, kPanelCount };

    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The one controller of the run, null before it is made or after it goes.
    // A controller installs itself as it is made and resets the slot as it
    // goes; a test may install another one for a while (null: none).
    static AppController* sharedAppController();
    static void installSharedAppController(AppController* controller);
    static void resetSharedAppController() { installSharedAppController(nullptr); }

    // ---- what is current ----
    QDVDocument* mainWindowDocument() const;
    QDVWindowController* mainWindowController() const;
    QDVDocumentView* mainWindowDocumentView() const;

    long sessionID() const { return sessionID_; }
    bool isInitialLaunch() const { return isInitialLaunch_; }
    bool applicationDidLaunch() const { return applicationDidLaunch_; }
    // Launching is over: the first document is open.
    void applicationDidFinishLaunching();

    // ---- preferences into the engine and documents ----
    // Units and readout formats for new plans.
    void loadNewPlanReadoutState();
    // The palettes' remembered visibility from the preferences.
    void loadWindowVisibilityState();
    // The sixteen colour preferences into the model's settings.
    void loadColorsForDocument(DocumentModel* model) const;

    // Back to the arrow, unless (unforced) the current tool stays current.
    void resetStandardTool(bool force);

    // ---- palettes ----
    FloatingPanel* panel(Panel which) const { return panels_[which].get(); }
    // Puts a palette in place of its stand-in.
    void setPanel(Panel which, std::unique_ptr<FloatingPanel> panel);
    // A palette built in a layer above the core (the inspector): its maker,
    // registered at start-up before the delegate is made; every delegate
    // made afterwards puts what it makes in place of the stand-in.
    using PanelMaker = std::unique_ptr<FloatingPanel> (*)();
    static void registerPanelMaker(Panel which, PanelMaker maker);
    bool panelFlag(Panel which) const { return visible_[which]; }
    // What a palette calls when it is shown (true) or closed (false).
    void setPanelVisible(Panel which, bool visible) { visible_[which] = visible; }
    // The palette's window is built and shown. A palette not built yet only
    // remembers whether it would be shown: it is on no screen.
    bool isPanelOnScreen(Panel which) const;
    void closeVisiblePanelsAndSaveState();
    // Shows the palettes whose flag is set; the first time, places them.
    void restoreAllVisiblePanels();
    // Once per run, and only when all five palettes have windows: each one
    // without a stored frame goes to its place along the screen's edges,
    // then takes its frame name.
    void setInitialWindowPositionsAndAutoSaveNames();
    // The frame names of the palettes, in panel order.
    static const char* panelFrameName(Panel which);

    // The cursor of the zoom tool, made on first use.
    const QCursor& zoomCursor();

    // The enabled state and title of a palette item of the Window menu
    // (tags 14000 to 14005); items of other tags keep their title.
    struct MenuItemState {
        bool enabled;
        QString title;
    };
    MenuItemState validateMenuItem(int tag, const QString& title) const;

    // ---- Help menu ----
    // Fills a window's Help menu: About, the manual, and the Tutorials
    // submenu from the tutorial folder's "Vw!TutorMenu.ini" (no Tutorials
    // item without that file).
    void buildHelpMenu(QMenu* help);
    // The tutorial files of entry `tag`: a video and a step-by-step file open
    // in the application the desktop names for them, a drawing in this
    // program. A value that is empty, absolute or climbs out of the tutorial
    // folder ("..") is ignored.
    void playTutorialVideo(int tag);
    void displayTutorialHelp(int tag);
    void loadTutorialDrawing(int tag);
    // The tutorial file of an entry's key ("%ldTutVideoFileName"...): the
    // tutorial folder joined with the value; empty when there is none to open.
    static QString tutorialFile(int tag, const char* keyFormat);
    // Opens "DomistoStudioProManual.pdf" of the support folder when there is one.
    void launchManual();
    void showAboutWindow();
    // Shows the window of the shared content provider controller.
    void showContentProvidersWindow();

    // The preferences window, made once; its controls are loaded afresh
    // whenever it comes up from hidden (preferences_window.cpp).
    void showPreferenceWindow();

    // The splash window while the first document is made.
    void beginSplashScreen();
    void endSplashScreen();

private:
    long sessionID_ = 0;
    bool isInitialLaunch_ = true;
    bool applicationDidLaunch_ = false;
    bool initialWindowPositionsSet_ = false;
    std::unique_ptr<QCursor> zoomCursor_;
    std::array<std::unique_ptr<FloatingPanel>, kPanelCount> panels_;
    std::array<bool, kPanelCount> visible_{};
    std::unique_ptr<QWidget> splashWindow_;
};

// The delegate's main window controller; null without a delegate or while
// the main window is no document window.
QDVWindowController* SharedMainWindowController();

// The name of the tutorials settings file in the tutorial folder.
inline constexpr const char* kTutorialMenuFile = "Vw!TutorMenu.ini";

// The English title of a panel's Window menu item (14000 to 14005) while
// the panel is hidden (Show…) or shown (Hide…); null for another tag. A tool
// names its plan-tool palette after its plan.
const char* HostPanelMenuItemTitle(int tag, bool hide);
extern Replaceable<const char*(int, bool)> PanelMenuItemTitle;

// The Help menu's manual: the host's opens its manual from the support
// folder and says so when it is not installed; a tool opens its own.
void HostLaunchManual(AppController& app);
extern Replaceable<void(AppController&)> LaunchManual;

// The application menu's Preferences: the host's window (preferences_window.h);
// a tool shows its own version of it.
void HostShowPreferenceWindow(AppController& app);
extern Replaceable<void(AppController&)> ShowPreferenceWindow;
