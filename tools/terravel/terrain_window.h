#pragma once
// The terrain tool's document window (the full build only): a toolbar with
// the plot properties and the generation in place of the content library and
// the tool launcher, the progress bar of the grid computation beside the
// status text, an elevation slider that applies at once and keeps the
// terrain up to date, the ends of the terrain file panels, importing the
// contour lines of another terrain file, and the plan view sized to the
// paper around the plot with the origin in the middle.
//   MakeWindowController (shell/core/document.h)  <- TerravelMakeWindowController

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/window_controller.h"

#include <QStringList>

#include <chrono>

#include <cstdint>
#include <memory>

class QCheckBox;
class QProgressBar;
class QWidget;

inline constexpr const char* kLotPropertiesItem = "Document Toolbar Lot Properties Item";
inline constexpr const char* kGenerateTopographyItem = "Document Toolbar Generate Topography Item";

// The two items' pictures: a plot frame and a hill, each filled with one
// colour of its own, so that the window system finds them.
inline constexpr unsigned kLotPropertiesImageRgb = 0x1e8c3c;
inline constexpr unsigned kGenerateTopographyImageRgb = 0xa0642a;

// The choices of the last import, for the next one of this run.
extern uint8_t gScaleTopoToLot;
extern uint8_t gDeleteExistingTopo;

class TerravelWindowController : public QDVWindowController {
public:
    explicit TerravelWindowController(QDVDocument* document);
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();

    // ---- progress and status ----
    QProgressBar* topoProgressIndicator() const { return topoProgressIndicator_; }
    void initializeTopoProgressIndicator() override;
    void setTopoProgressIndicatorValue(int16_t value) override;
    void resetTopoProgressIndicator() override;
    // How often the bar was drawn: a value already asked for is not drawn
    // again, and values that come faster than the interval wait for the next.
    int progressDrawCount() const { return progressDraws_; }
    static constexpr std::chrono::milliseconds kProgressDrawInterval{40};
    // The text (empty for null) drawn at once.
    void setStatusBarTextAndDisplay(const char* text);

    // ---- the slider, the toolbar's commands, the view ----
    void elevationSliderChanged(SliderPhase phase) override;
    void displayLotProperties();
    void generateTopography();
    void adjustAndCenterDocumentView();

    // ---- panels and sheets; return code 1 is OK ----
    void floorplanTraceOpenPanelDidEnd(int returnCode, const QStringList& files) override;
    void topoFileSavePanelDidEnd(int returnCode, const QString& path);
    void topoOpenOpSavePanelDidEnd(int returnCode, const QString& path);
    void topoGridAZFExportSavePanelDidEnd(int returnCode, const QString& path);
    // The question of Open on an edited document: 1 Save, 0 Don't Save, else Cancel.
    void saveBeforeOpenSheetDidEnd(int returnCode);
    // The import panel with its two check boxes, as a sheet on the window.
    void displayImportTopographyGridPanel();
    QWidget* topoOpenPanelAccessoryView() const { return topoOpenPanelAccessoryView_; }
    QCheckBox* scaleTopoButton() const { return scaleTopoButton_; }
    QCheckBox* deleteExistingTopoButton() const { return deleteExistingTopoButton_; }
    void importTopoFileOpenPanelDidEnd(int returnCode, const QStringList& files);

    // The save panel for a new terrain file that ends in the exchange save,
    // and the one of Save As.
    void beginExportSavePanel();
    void beginTopoFileSavePanel();

private:
    void setupToolbar();
    bool writeTopoFileAt(int returnCode, const QString& path);
    void beginTopoOpenSheet();
    void beginSaveSheet(void (TerravelWindowController::*end)(int, const QString&));

    QProgressBar* topoProgressIndicator_ = nullptr;
    QWidget* topoOpenPanelAccessoryView_ = nullptr;
    QCheckBox* scaleTopoButton_ = nullptr;
    QCheckBox* deleteExistingTopoButton_ = nullptr;
    int progressDraws_ = 0;
    int16_t requestedProgress_ = 0;
    std::chrono::steady_clock::time_point lastProgressDraw_{};
};

std::unique_ptr<QDVWindowController> TerravelMakeWindowController(QDVDocument* document);
// The main window's terrain window, or null.
TerravelWindowController* MainTerravelWindow();

// The document controller's terrain commands: Open (asking to save an edited
// document first) and Assign, and the ends of their open panels.
void TerravelOpenDocument();
void TerravelAssignTopoDocument();
void TopoFileOpenPanelDidEnd(int returnCode, const QStringList& files);
void AssignTopoFileOpenPanelDidEnd(int returnCode, const QStringList& files);

// What the plot properties use of the main window; nothing without a
// terrain window.
void SetStatusBarTextAndDisplay(const char* text);
void AdjustAndCenterMainDocumentView();
#endif
