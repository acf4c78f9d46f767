#pragma once
// What the tools' preferences windows share: their named check boxes, and the
// undo part: the switch, the number of levels (kept within 5 to 500) and, on
// accept, a fresh undo history in every open document when either changed.

class QCheckBox;
class QLineEdit;
class QSettings;
class QWidget;

// A check box titled in the preferences window's translation context and
// named for the window's checks and scripts.
QCheckBox* NamedPreferencesCheckBox(QWidget* parent, const char* name, const char* title);

// The undo levels stored for a typed number: 5 to 500.
int ClampUndoLevels(int typed);

// The stored switch and levels into the two controls.
void ShowUndoPreferences(QCheckBox* enableUndoButton, QLineEdit* undoLevelsText);

// Taken when the window is accepted, before anything is stored.
class UndoPreferencesChoice {
public:
    UndoPreferencesChoice(const QCheckBox* enableUndoButton, const QLineEdit* undoLevelsText);

    void store(QSettings& settings) const;
    // Every document's undo starts afresh when undo was switched or its
    // levels changed; otherwise the histories stay.
    void restartUndoIfChanged() const;

    bool enabled() const { return enabled_; }
    int levels() const { return levels_; }

private:
    bool wasEnabled_;
    int wasLevels_;
    bool enabled_;
    int levels_;
};
