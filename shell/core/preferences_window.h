#pragma once
// The preferences window: undo, the palettes shown at start-up, units and
// readouts for new plans, the content library's limits and the sixteen plan
// and view colours. Not modal; nothing is stored until the user accepts,
// and then every open document takes the new colours (and a fresh undo
// history when undo changed), the views are redrawn and the readout
// settings for new plans reloaded.

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;
class QTabWidget;
class ReadoutFormatControls;

// A button that shows a colour and lets the user choose another.
class ColorWell : public QPushButton {
public:
    explicit ColorWell(QWidget* parent);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

private:
    QColor color_;
};

// Every open document's undo history starts anew with the undo switch and
// number of levels given (the preference windows' accept when either changed).
void RestartUndoOfAllDocuments(bool enabled, int levels);
// Every open document takes the plan colours of the preferences and its plan
// is redrawn (the preference windows' accept).
void ReloadPlanColorsOfAllDocuments();

class PreferencesController : public QWidget {
public:
    static constexpr int kColorCount = 16;

    PreferencesController();
    ~PreferencesController() override;

    // The one window of the run, made on first use.
    static PreferencesController* sharedPreferencesController();
    static PreferencesController* existingPreferencesController();
    // Discards the window; the next sharedPreferencesController makes a fresh one.
    static void resetSharedPreferencesController();

    // Loads every control from the stored preferences.
    void initializeControls();
    // Tag 1 accepts; any other cancels. Both close the window.
    void dismissWindow(int tag);
    void enableUndoButtonChanged();
    void resetColorsButtonChanged();
    void tabViewDidSelectTabViewItem(int index);

    // The colour keys in the order of the wells.
    static const std::array<const char*, kColorCount>& colorKeys();

    int16_t measurementSystem = 3;
    QPushButton* resetColorsButton;
    QTabWidget* prefTabView;
    QCheckBox* enableUndoButton;
    QCheckBox* showGeneralToolsButton;
    QCheckBox* showSnapToolsButton;
    QCheckBox* showPlanToolsButton;
    QCheckBox* showInspectorPanelButton;
    QCheckBox* showContentPanelButton;
    QLineEdit* undoLevelsText;
    std::array<ColorWell*, kColorCount> wells{};
    QCheckBox* forcePlanDefaultsButton;
    QLineEdit* searchResultsText;
    QSlider* previewSizeSlider;
    ReadoutFormatControls& readouts() const { return *readouts_; }
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    // The typed numbers, checked at their fields; false keeps the window up.
    bool takeTypedValues();
    void accept();
    int undoLevels_ = 0;
    int searchResults_ = 0;
    std::unique_ptr<ReadoutFormatControls> readouts_;
};
