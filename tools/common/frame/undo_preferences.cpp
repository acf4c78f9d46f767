/*
 * Carries the undo settings between the stored preferences and a preferences window's two
 * controls. On accept, a choice object captures old and new values, store writes the new ones, and
 * restartUndoIfChanged compares the two pairs.
 */
#include "tools/common/frame/undo_preferences.h"

#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>

#include <algorithm>

namespace {

constexpr int kFewestUndoLevels = 5;
constexpr int kMostUndoLevels = 500;

}  // namespace

QCheckBox* NamedPreferencesCheckBox(QWidget* parent, const char* name, const char* title)
{
    auto* button = new QCheckBox(QCoreApplication::translate("PreferencesController", title), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// For example, 3 becomes 5, 20 stays 20 and 750 becomes 500.
int ClampUndoLevels(int typed) { return std::clamp(typed, kFewestUndoLevels, kMostUndoLevels); }

void ShowUndoPreferences(QCheckBox* enableUndoButton, QLineEdit* undoLevelsText)
{
    enableUndoButton->setChecked(PreferenceBool(QDVUndoEnabledKey));
    undoLevelsText->setText(QString::number(PreferenceInt(QDVUndoLevelsKey)));
}

// Must be built before store runs, or the old values would already equal the new ones.
UndoPreferencesChoice::UndoPreferencesChoice(const QCheckBox* enableUndoButton, const QLineEdit* undoLevelsText)
    : wasEnabled_(PreferenceBool(QDVUndoEnabledKey)),
      wasLevels_(PreferenceInt(QDVUndoLevelsKey)),
      enabled_(enableUndoButton->isChecked()),
      // A text that is no number counts as 0, so as the fewest levels.
      levels_(ClampUndoLevels(undoLevelsText->text().toInt()))
{
}

void UndoPreferencesChoice::store(QSettings& settings) const
{
    settings.setValue(QDVUndoEnabledKey, enabled_);
    settings.setValue(QDVUndoLevelsKey, levels_);
}

void UndoPreferencesChoice::restartUndoIfChanged() const
{
    // The clamped number is compared: typing 600 when 500 is stored counts as no change.
    if (enabled_ != wasEnabled_ || levels_ != wasLevels_)
        RestartUndoOfAllDocuments(enabled_, levels_);
}
