// The door/window tool's preferences window, driven through its window:
// undo levels held to 5..500, the undo history restarted only when the undo
// settings changed, the grid style following the grid box, cancel storing
// nothing.

#include "engine/fileformats/undo_snapshots.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/component_preferences.h"
#include "tools/portano/tool_launch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Opens the preferences window through the application, types and clicks in it as a user would,
// and checks what reaches QSettings and the undo globals. The open helper fetches the controller
// and Click sends mouse events to the top-level window. OK and Cancel end the controller, so a
// test calls open again for a second round.
class ComponentPreferencesTest : public ComponentWindowTest {
protected:
    void TearDown() override
    {
        // A test that stops early can leave the window open. Deleting a null pointer does nothing,
        // so the normal case needs no check.
        delete portano::PreferencesController::existingPreferencesController();
        // The window can switch undo off for the whole process, so the flag is raised again for
        // later tests.
        gUndoActive = 1;
        ComponentWindowTest::TearDown();
    }

    portano::PreferencesController* open()
    {
        app->showPreferenceWindow();
        portano::PreferencesController* prefs = portano::PreferencesController::existingPreferencesController();
        // ASSERT cannot be used in a function that returns a value, so a failure is only noted
        // here and the callers assert on the pointer.
        EXPECT_NE(prefs, nullptr);
        if (prefs) {
            EXPECT_TRUE(WaitForExposed(prefs));
        }
        return prefs;
    }

    static void Click(QWidget* widget)
    {
        QWidget* top = widget->window();
        // Near the left end: a check box takes clicks on its box and title only.
        const QPoint at = qobject_cast<QCheckBox*>(widget) ? QPoint(8, widget->height() / 2) : widget->rect().center();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
        QCoreApplication::processEvents();
    }
};

TEST_F(ComponentPreferencesTest, TypedUndoLevelsAreHeldToFiveAndFiveHundred)
{
    // 3 is raised to 5, 1000 is lowered to 500, text that is no number ends at 5, and 40 passes
    // unchanged.
    for (const auto& [typed, stored] : {std::pair{"3", 5}, {"1000", 500}, {"abc", 5}, {"40", 40}}) {
        SCOPED_TRACE(typed);
        portano::PreferencesController* prefs = open();
        ASSERT_NE(prefs, nullptr);
        TypeIntoField(prefs->undoLevelsText, typed, false);
        Click(prefs->okButton);
        EXPECT_EQ(QSettings().value(QDVUndoLevelsKey).toInt(), stored);
        EXPECT_EQ(portano::PreferencesController::existingPreferencesController(), nullptr);
    }
    // The host's window was never made.
    EXPECT_EQ(PreferencesController::existingPreferencesController(), nullptr);
}

TEST_F(ComponentPreferencesTest, OkKeepsTheHistoryUnlessTheUndoSettingsChanged)
{
    QSettings().setValue(QDVUndoEnabledKey, true);
    QSettings().setValue(QDVUndoLevelsKey, 30);
    QSettings().setValue(kShowGridKey, true);
    InitializeUndo();
    StoreUndo("Move");
    StoreUndo("Move");
    const int32_t current = gCurDocument->itsCurrentUndo;
    // Without a step to undo at this point, the later check that the history is gone would prove
    // nothing.
    ASSERT_TRUE(CanUndo());

    portano::PreferencesController* prefs = open();
    ASSERT_NE(prefs, nullptr);
    Click(prefs->showGridButton);  // not an undo setting
    Click(prefs->okButton);
    EXPECT_EQ(gCurDocument->itsCurrentUndo, current);
    EXPECT_TRUE(CanUndo());
    EXPECT_FALSE(QSettings().value(kShowGridKey).toBool());

    prefs = open();
    ASSERT_NE(prefs, nullptr);
    // 30 to 31 is the smallest change of level, and it is enough to restart the history.
    TypeIntoField(prefs->undoLevelsText, "31", false);
    Click(prefs->okButton);
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(gUndoLevels, 31);
}

TEST_F(ComponentPreferencesTest, TheGridBoxGovernsTheStylePopUpAndCancelStoresNothing)
{
    QSettings().setValue(kShowGridKey, true);
    QSettings().setValue(kGridStyleKey, 2);
    QSettings().setValue(QDVShowContentPanelKey, true);
    portano::PreferencesController* prefs = open();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->gridStylePopUpButton->isEnabled());
    EXPECT_EQ(prefs->gridStylePopUpButton->currentData().toInt(), 2);
    Click(prefs->showGridButton);
    EXPECT_FALSE(prefs->gridStylePopUpButton->isEnabled());
    Click(prefs->enableUndoButton);
    // Compared with the box rather than with a fixed value, because this test does not set the
    // undo setting beforehand.
    EXPECT_EQ(prefs->undoLevelsText->isEnabled(), prefs->enableUndoButton->isChecked());
    Click(prefs->showContentPanelButton);
    Click(prefs->cancelButton);
    EXPECT_TRUE(QSettings().value(kShowGridKey).toBool());
    EXPECT_TRUE(QSettings().value(QDVShowContentPanelKey).toBool());

    prefs = open();
    ASSERT_NE(prefs, nullptr);
    // Cancel left the stored grid setting on, so this click turns it off again.
    Click(prefs->showGridButton);
    Click(prefs->okButton);
    EXPECT_FALSE(QSettings().value(kShowGridKey).toBool());
    EXPECT_EQ(QSettings().value(kGridStyleKey).toInt(), 2);  // still stored with OK
}

}  // namespace
