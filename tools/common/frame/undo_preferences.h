#pragma once
// The undo part of the tools' preferences windows: the switch, the number of
// levels (kept within 5 to 500) and, on accept, a fresh undo history in every
// open document when either changed.

class QCheckBox;
class QLineEdit;
class QSettings;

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
