#pragma once
// The application's delegate: start-up state, the five floating palettes'
// visibility, the standard tool, the colour and readout preferences handed to
// documents, and which document, window controller and plan view are current.
//
// One controller per run, made by the program after the application object;
// everything else reaches it through sharedAppController().

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>

class QDVDocument;
class QDVDocumentView;
class QDVWindowController;
class QMenu;
struct DocumentModel;

// A floating palette as the delegate sees it. The palettes not built yet are
// stand-ins that only keep whether they are shown.
class FloatingPanel {
public:
    virtual ~FloatingPanel() = default;
    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    virtual void close() = 0;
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
    static AppController* sharedAppController();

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
    bool panelFlag(Panel which) const { return visible_[which]; }
    // What a palette calls when it is shown (true) or closed (false).
    void setPanelVisible(Panel which, bool visible) { visible_[which] = visible; }
    void closeVisiblePanelsAndSaveState();
    void restoreAllVisiblePanels();

    // The enabled state and title of a palette item of the Window menu
    // (tags 14000 to 14005); items of other tags keep their title.
    struct MenuItemState {
        bool enabled;
        QString title;
    };
    MenuItemState validateMenuItem(int tag, const QString& title) const;

private:
    long sessionID_ = 0;
    bool isInitialLaunch_ = true;
    bool applicationDidLaunch_ = false;
    std::array<std::unique_ptr<FloatingPanel>, kPanelCount> panels_;
    std::array<bool, kPanelCount> visible_{};
};
