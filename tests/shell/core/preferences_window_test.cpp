// The preferences window: what acceptance stores and what it does to the
// open documents; cancel stores nothing.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/readouts.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "shell/core/preferences_window.h"
#include "shell/core/readout_format_controls.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QSettings>

#include <string>
#include <vector>

namespace {

// Works the preferences window's controls from code, closes it by OK, by accepting or by
// cancelling, and compares what reached QSettings, the engine's globals and the open documents.
// Setup empties the stored settings first and then opens the window, so each test begins from
// defaults with a live controller in prefs. Tests that set a control directly also call the
// handler that reacts to it where dependent lists must follow. Accepting changes global state, so
// teardown removes the controller and resets the globals before the host goes away.
class PreferencesWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Emptied before the window opens, so a key found after a test was stored by that test;
        // the contains() checks depend on this.
        QSettings().clear();
        app->showPreferenceWindow();
        prefs = PreferencesController::existingPreferencesController();
        ASSERT_NE(prefs, nullptr);
    }

    void TearDown() override
    {
        // Asked for again instead of using prefs, which is still null when setup fails early;
        // deleting a null pointer does nothing.
        delete PreferencesController::existingPreferencesController();
        gDecimalSeparator = ".";
        // Accepting with undo switched off leaves this global at 0, which would carry over into
        // the next test.
        gUndoActive = 1;
        HostTest::TearDown();
    }

    PreferencesController* prefs = nullptr;
};

// Typed through the window: levels from 5 to 500 are stored; anything else
// is named at the field, the window stays up and the stored levels stay.
TEST_F(PreferencesWindowTest, UndoLevelsOutsideTheirRangeAreRefused)
{
    struct Case {
        const char* typed;
        int stored;
        const char* message;
    };
    // 40 is within the range and differs from each typed value, so a refusal shows as 40 still
    // being stored.
    QSettings().setValue(QDVUndoLevelsKey, 40);
    // The accepted 200 comes last because the rows before it expect the seeded 40. 7.5 is a number
    // but not a whole one, and 1e40 is far beyond an int yet gets the range message, not the one
    // for text.
    for (const Case c : {Case{"-7", 40, "Type a whole number from 5 to 500."},
                         Case{"0", 40, "Type a whole number from 5 to 500."},
                         Case{"501", 40, "Type a whole number from 5 to 500."},
                         Case{"abc", 40, "\"abc\" is not a number."},
                         Case{"7.5", 40, "Type a whole number."},
                         Case{"1e40", 40, "Type a whole number from 5 to 500."},
                         Case{"200", 200, nullptr}}) {
        SCOPED_TRACE(c.typed);
        // Each round ends with the window closed, by acceptance or by cancel, so it is opened
        // again here.
        app->showPreferenceWindow();
        ASSERT_TRUE(WaitForExposed(prefs));
        TypeIntoField(prefs->undoLevelsText, c.typed, false);
        prefs->okButton->click();
        EXPECT_EQ(QSettings().value(QDVUndoLevelsKey).toInt(), c.stored);
        // The label is found by the field's name plus "Message". It may be null for the accepted
        // row, so it is checked only after that row has left the loop.
        auto* message = prefs->undoLevelsText->parentWidget()->findChild<QLabel*>("undoLevelsTextMessage");
        if (!c.message) {
            EXPECT_FALSE(prefs->isVisible());
            continue;
        }
        EXPECT_TRUE(prefs->isVisible());
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), c.message);
        prefs->dismissWindow(0);
    }
}

TEST_F(PreferencesWindowTest, MetricMillimetresLeaveTheImperialFormat)
{
    ReadoutFormatControls& r = prefs->readouts();
    r.unitsPopUpButton->setCurrentIndex(r.unitsPopUpButton->findData(4));
    // The format list depends on the unit system, so it is refilled before the millimetre item is
    // looked up; findText gives -1 for an item that is not in the list.
    r.loadField2ItemsAndSelect();
    r.setFieldVisibility();
    r.field2PopUpButton->setCurrentIndex(r.field2PopUpButton->findText("#.# mm"));
    prefs->dismissWindow(1);
    QSettings settings;
    EXPECT_EQ(settings.value(QDVMeasurementSystemKey).toInt(), 4);
    EXPECT_EQ(settings.value(QDVMetricReadoutKey).toInt(), 4);
    // Only the format of the chosen system is written, so the imperial key stays absent from the
    // emptied settings.
    EXPECT_FALSE(settings.contains(QDVImperialReadoutKey));
    EXPECT_FALSE(gDefaultToImperial);
    EXPECT_EQ(gMetricReadoutFormat, 4);
}

TEST_F(PreferencesWindowTest, ResetColoursThenCancelStoresNothing)
{
    prefs->prefTabView->setCurrentIndex(1);
    EXPECT_FALSE(prefs->resetColorsButton->isHidden());
    // Red first, so that the reset has a change to undo.
    prefs->wells[1]->setColor(Qt::red);
    prefs->resetColorsButtonChanged();
    EXPECT_EQ(prefs->wells[1]->color(), PreferenceDefault(QDVFloorPlanColorKey).value<QColor>());
    prefs->dismissWindow(0);
    QSettings settings;
    for (const char* key : PreferencesController::colorKeys())
        EXPECT_FALSE(settings.contains(key)) << key;
    EXPECT_FALSE(settings.contains(QDVUndoLevelsKey));
    prefs->prefTabView->setCurrentIndex(0);
    EXPECT_TRUE(prefs->resetColorsButton->isHidden());
}

TEST_F(PreferencesWindowTest, AcceptingRecoloursAndRestartsUndoInEveryDocument)
{
    std::vector<QDVDocument*> open;
    for (int i = 0; i < 3; ++i) {
        QDVDocument* document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        // Made main before StoreUndo, which takes no document, so that each of the three gets a
        // step of its own.
        document->windowController()->windowDidBecomeMain();
        StoreUndo("Edit");
        open.push_back(document);
    }
    DocumentModel* front = gCurDocument;
    app->showPreferenceWindow();
    prefs->enableUndoButton->setChecked(false);
    EXPECT_FALSE(prefs->undoLevelsText->isEnabled());
    prefs->wells[1]->setColor(QColor(255, 0, 0));  // the Floor plan
    prefs->dismissWindow(1);
    EXPECT_EQ(gCurDocument, front);
    EXPECT_EQ(gUndoActive, 0);
    for (QDVDocument* document : open) {
        // CanUndo takes no document either, so each one is made current for its checks and the
        // former one returns at the end of the round.
        const ScopedGlobal<DocumentModel*> current(gCurDocument, document->documentModel());
        EXPECT_FALSE(CanUndo());
        // The full 8-bit red of 255 is held as the full 16-bit value 65535.
        EXPECT_EQ(gCurDocument->itsDocState->floorPlanColor.red, 65535);
        EXPECT_EQ(gCurDocument->itsDocState->floorPlanColor.green, 0);
    }
}

TEST_F(PreferencesWindowTest, ACommaSeparatorShowsInTheAngleItems)
{
    gDecimalSeparator = ",";
    prefs->readouts().loadField1ItemsAndSelect();
    // The item's index is its number of decimals: item 0 has none, item 4 has four. The separator
    // is read when the list is filled, so each change needs a reload.
    EXPECT_EQ(prefs->readouts().field1PopUpButton->itemText(0), QStringLiteral("#\u00B0"));
    EXPECT_EQ(prefs->readouts().field1PopUpButton->itemText(1), QStringLiteral("#,#\u00B0"));
    EXPECT_EQ(prefs->readouts().field1PopUpButton->itemText(4), QStringLiteral("#,####\u00B0"));
    gDecimalSeparator = ".";
    prefs->readouts().loadField1ItemsAndSelect();
    EXPECT_EQ(prefs->readouts().field1PopUpButton->itemText(2), QStringLiteral("#.##\u00B0"));
}

}  // namespace
