#pragma once
// The roof option windows outside the wizard: the generate-roof sheet (one
// structure's options, then the selected structures generated with them),
// the custom roof region's inspector pane, and the roof tool's preferences
// window (undo, the palettes at start-up and the roof option defaults).

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/sheet_controller.h"
#include "tools/tegulo/roof_option_fields.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct Objex;
struct RoofState;

// The roof state of the structure the sheet is up for; null otherwise.
extern RoofState* gCurRoofState;

class GenerateRoofController : public SheetController {
public:
    // Only for a wall structure (subtype 54) with a roof state, on a parent
    // window; null (and no sheet) otherwise.
    static GenerateRoofController* newGenerateRoofSheetForParent(QWidget* parent, Objex* target);
    explicit GenerateRoofController(QWidget* parent);
    ~GenerateRoofController() override;

    RoofDesignFields& design() { return *design_; }
    RoofGenerationFields& generation() { return *generation_; }

protected:
    void initializeControlStates() override;
    // The options into the target's state, then every selected structure of
    // the current layer takes them and is generated: one undo step when any
    // was. The target is generated only when it is selected itself.
    void applySheet(DocState* settings) override;

private:
    std::unique_ptr<RoofDesignFields> design_;
    std::unique_ptr<RoofGenerationFields> generation_;
};

// The command handler's generateRoofUsingOptionsForObject:usingWindow:.
void GenerateRoofUsingOptionsForObject(Objex* object, QWidget* window);

class RoofRegionToolInspectorController : public QWidget {
public:
    static RoofRegionToolInspectorController* sharedInspectorController();
    QWidget* inspectorView() { return this; }
    // The region values of gRegion…, with a current document.
    void updateToolProperties();
    void pitchConfirmed();
    void angleConfirmed();
    void soffitElevationConfirmed();
    void soffitDepthConfirmed();
    void includeSoffitsButtonChanged();

    QCheckBox* includeSoffitsButton;
    QLineEdit* pitchRatioText;
    QLineEdit* pitchAngleText;
    QLabel* pitchRatioLabel;
    QLineEdit* soffitElevationText;
    QLineEdit* soffitDepthText;

private:
    RoofRegionToolInspectorController();
};

// In its own namespace: the host's window of the same name is in the shell
// the tool links.
namespace tegulo {

class PreferencesController : public QWidget {
public:
    // The one window, made on first use; closing it releases it.
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();

    void initializeControls();
    // Tag 1 stores everything; any tag closes the window.
    void dismissWindow(int tag);
    void enableUndoButtonChanged();

    QTabWidget* prefTabView;
    QCheckBox* enableUndoButton;
    QCheckBox* showGeneralToolsButton;
    QCheckBox* showSnapToolsButton;
    QCheckBox* showPlanToolsButton;
    QCheckBox* showInspectorPanelButton;
    QCheckBox* showAssistantButton;
    QLineEdit* undoLevelsText;
    QPushButton* okButton;
    QPushButton* cancelButton;
    RoofDesignFields& design() { return *design_; }
    RoofGenerationFields& generation() { return *generation_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PreferencesController();
    std::unique_ptr<RoofDesignFields> design_;
    std::unique_ptr<RoofGenerationFields> generation_;
};

}  // namespace tegulo

// The application's Preferences in the roof tool (the ShowPreferenceWindow
// slot): the tool's window, filled from the preferences when it comes up.
class AppController;
void TeguloShowPreferenceWindow(AppController& app);
#endif
