#pragma once
// The site survey tool's document window, made over the shared document
// window: a split view with the plan pane and the coordinate pane (the table
// of the survey's legs and its add, delete and edit buttons), and the toolbar
// with the active floor, the edit tools, the coordinate system and the label
// filters. The table keeps no data: every cell comes from the survey when
// the table is reloaded. Full build only.

#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QDVSegmentedControl;
class QDVWindowController;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QWidget;

// The preferences that keep the two panes' frames between runs.
inline constexpr const char* PlotaraDocumentPanelFrameKey = "DocumentPanelFrameKey";
inline constexpr const char* PlotaraCoordinatePanelFrameKey = "CoordinatePanelFrameKey";

// Commands of the site tool's menus.
inline constexpr int32_t kCoordSysAzimuthCommand = 3000;
inline constexpr int32_t kCoordSysBearingCommand = 3001;
inline constexpr int32_t kCoordSysRelativeCommand = 3002;
inline constexpr int32_t kShowPointIDCommand = 3003;
inline constexpr int32_t kShowCoordinateCommand = 3004;
inline constexpr int32_t kShowSegmentLengthCommand = 3005;
inline constexpr int32_t kSelectionToolCommand = 3006;
inline constexpr int32_t kPanToolCommand = 3007;
inline constexpr int32_t kZoomToolCommand = 3008;

// The edit tool of 3006 Selection (200), 3007 Pan (204); any other Zoom (203).
int16_t SiteEditToolForCommand(int32_t command);

// A stored rectangle's one text form, "{{x, y}, {width, height}}"; any other
// text gives nothing.
QString SurveyRectToString(const QRect& rect);
std::optional<QRect> SurveyRectFromString(const QString& text);

class SurveyWindowController : public QObject {
public:
    explicit SurveyWindowController(QDVWindowController& window);
    ~SurveyWindowController() override;

    // The window of the program's document; null before it is made.
    static SurveyWindowController* mainSurveyWindow();

    QDVWindowController& window() const { return window_; }
    QSplitter* splitView() const { return splitView_; }
    QWidget* documentBox() const { return documentBox_; }
    QWidget* coordinateBox() const { return coordinateBox_; }
    QTableWidget* surveyCoordTableView() const { return surveyCoordTableView_; }
    QComboBox* coordSysTBPopUpButton() const { return coordSysTBPopUpButton_; }
    QDVSegmentedControl* editToolButtons() const { return editToolButtons_; }
    QPushButton* addSurveyCoordButton() const { return addSurveyCoordButton_; }
    QPushButton* deleteSurveyCoordButton() const { return deleteSurveyCoordButton_; }
    QPushButton* editSurveyCoordButton() const { return editSurveyCoordButton_; }
    QToolButton* filtersButton() const { return filtersButton_; }

    QRect documentPanelFrame() const;
    QRect coordinatePanelFrame() const;
    // Both frames written to their preferences.
    void savePanelFrames() const;

    // ---- the table ----
    std::vector<int> selectedSurveyCoordRows() const;
    void reloadSurveyCoordTable();
    // Rows past the table are left out.
    void selectSurveyCoordTableRows(const std::vector<int>& rows);
    void deselectSurveyCoordTableRow(int row);
    // The rows follow the property line's corners: each selected corner
    // selects the row of the leg that starts there (the last corner none);
    // with no corner selected no row is.
    void planPointSelectionChanged();

    // ---- flows ----
    void addSurveyCoordButtonChanged();
    void deleteSurveyCoordButtonChanged();
    void editSurveyCoordButtonChanged();
    void deleteSelectedSurveyCoords();

    // ---- controls ----
    void updateCoordinateTypeUIElements();
    void updateCoordinateEditingUIElements();
    void editToolButtonsChanged(int tag, bool doubleClick);
    void selectArrowTool();

    // The notation of the command (3000-3002) shown in the table and the
    // labels, and kept in the preferences; no undo step.
    void setCoordinateSystemUsingCommand(int32_t command);
    // A label filter (3003-3005) flipped and kept; no undo step.
    void setCoordinateFiltersUsingCommand(int32_t command);
    // The title of a filter command: "Hide …" while its part shows.
    static QString coordinateFilterTitle(int32_t command);
    // The filter items (3003-3005), their titles as the filters are now.
    QMenu* coordinateFilterMenu(QWidget* parent);
    // The plan view enables, marks and titles the menu's items each time it
    // opens.
    void validatedByPlan(QMenu* menu) const;

protected:
    // The plan's Delete key runs the delete flow on the table's rows; it never
    // deletes plan objects.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSplitView();
    void buildToolbar();
    void restorePanelFrames();

    QDVWindowController& window_;
    QSplitter* splitView_ = nullptr;
    QWidget* documentBox_ = nullptr;
    QWidget* coordinateBox_ = nullptr;
    QTableWidget* surveyCoordTableView_ = nullptr;
    QPushButton* addSurveyCoordButton_ = nullptr;
    QPushButton* deleteSurveyCoordButton_ = nullptr;
    QPushButton* editSurveyCoordButton_ = nullptr;
    QComboBox* coordSysTBPopUpButton_ = nullptr;
    QDVSegmentedControl* editToolButtons_ = nullptr;
    QToolButton* filtersButton_ = nullptr;
};

// Makes the site tool's window over the shared one, once.
void SetUpSurveyToolWindow(QDVWindowController& window);
