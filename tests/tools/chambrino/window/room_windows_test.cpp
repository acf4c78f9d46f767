// The template rows and the preferences window of the room tool, on a
// document built here.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "shell/core/preferences.h"
#include "tests/support/engine_fixture.h"
#include "tools/chambrino/room_entry.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_preferences.h"
#include "tools/chambrino/room_preferences_window.h"
#include "tools/common/frame/undo_preferences.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Every test starts from cleared settings, the room tool's own defaults and a new document in unit
// system 3. TearDown clears the stored values again and registers the host's defaults, so neither
// kind of change is left for the next test.
class RoomWindowsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stored values win over registered defaults, so a leftover one would hide the numbers
        // these tests expect.
        QSettings().clear();
        ChambrinoRegisterPreferenceDefaults();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
        document->itsDocState->unitSystem = 3;
    }
    void TearDown() override
    {
        QSettings().clear();
        HostRegisterPreferenceDefaults();
        EngineTest::TearDown();
    }
    DocumentModel* document = nullptr;
};

TEST_F(RoomWindowsTest, TheToolsDefaultsOverTheHosts)
{
    EXPECT_EQ(PreferenceDefault(QDVMeasurementSystemKey).toInt(), 3);
    EXPECT_TRUE(PreferenceBool("ShowGridKey"));
    EXPECT_EQ(PreferenceInt("GridStyleKey"), 1);
    EXPECT_EQ(PreferenceInt(QDVUndoLevelsKey), 200);
    const RoomSizeArray metric = RoomSizePreference(ASXMetricRoomWidthKey);
    // The metric sizes are held in inches as well: 370 cm / 2.54 = 145.669, hence the tolerance.
    // The imperial ones are whole inches, such as 264 for 22 ft.
    EXPECT_NEAR(metric[0], 145.669f, 0.001f);
    EXPECT_NEAR(metric[12], 287.401f, 0.001f);
    EXPECT_EQ(RoomSizePreference(ASXImperialRoomHeightKey)[12], 264);
    // A stored value that is no list of 13 numbers reads as the default.
    QSettings().setValue(ASXImperialRoomWidthKey, QVariantList{1, 2});
    EXPECT_EQ(RoomSizePreference(ASXImperialRoomWidthKey)[0], 144);
}

TEST_F(RoomWindowsTest, ARowShowsItsSizeAndArea)
{
    // The entry keeps the addresses of these two, so they must outlive the controller. 168 by 144
    // inches is 14 ft by 12 ft, which gives the 168 ft² expected below.
    float width = 168, height = 144;
    auto controller = RoomEntryController::newRoomEntryControllerUsingEntry(
        std::make_unique<RoomEntry>(QStringLiteral("Kitchen"), QStringLiteral("RTKitchen.png"), &width, &height, 7942));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->roomOwner()->roomEntryController(), controller.get());
    EXPECT_EQ(controller->roomNameText->text(), QStringLiteral("Kitchen"));
    EXPECT_FALSE(controller->roomOwner()->roomImage().isNull());
    EXPECT_EQ(controller->roomAreaText->text(), QStringLiteral("Area: 168 ft\u00B2"));
    width = 240;  // the row follows the size global it points into
    controller->updateControls();
    EXPECT_EQ(controller->roomAreaText->text(), QStringLiteral("Area: 240 ft\u00B2"));
    EXPECT_TRUE(controller->roomDimsText->text().contains(QStringLiteral(" x ")));
    // The sizes go in as inches even for a metric text: 4.30 m by 3.70 m is 15.91 m², shown
    // rounded to 16.
    EXPECT_EQ(RoomAreaText(430 / 2.54f, 370 / 2.54f, 4), QStringLiteral("Area: 16 m\u00B2."));
    EXPECT_EQ(RoomEntryController::newRoomEntryControllerUsingEntry(nullptr), nullptr);
    EXPECT_TRUE(RoomEntry(QStringLiteral("Room"), QString(), nullptr, &height, 1).isEmpty());
}

TEST_F(RoomWindowsTest, TypedSizesAndUndoLevelsAreKeptInTheirLimits)
{
    // Typed sizes are held between 12 and 32000 inches, so 11 is raised and 40000 cut. Empty text
    // gives no size at all, not zero.
    EXPECT_EQ(chambrino::RoomSizeFromCell(QStringLiteral("11\"")), 12.0f);
    EXPECT_EQ(chambrino::RoomSizeFromCell(QStringLiteral("40000\"")), 32000.0f);
    EXPECT_EQ(chambrino::RoomSizeFromCell(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(ClampUndoLevels(3), 5);
    EXPECT_EQ(ClampUndoLevels(1000), 500);
    EXPECT_EQ(ClampUndoLevels(250), 250);
}

TEST_F(RoomWindowsTest, OkStoresTheEditedSizesCancelAndResetDoNot)
{
    auto* window = chambrino::PreferencesController::sharedPreferencesController();
    // The row picks the room kind; column 1 is its width and column 2 its height. The typed 11
    // passes the same limits and arrives as 12.
    window->setSizeCell(0, 1, QStringLiteral("11\""));
    // An emptied cell leaves the old height of 144 standing.
    window->setSizeCell(0, 2, QString());
    EXPECT_EQ(window->roomWidthArray[0], 12.0f);
    EXPECT_EQ(window->roomHeightArray[0], 144.0f);
    window->undoLevelsText->setText(QStringLiteral("1000"));
    // 1 is OK and stores the edits, with the undo levels cut from 1000 to 500; 0 drops them.
    window->dismissWindow(1);
    EXPECT_EQ(RoomSizePreference(ASXImperialRoomWidthKey)[0], 12.0f);
    EXPECT_EQ(PreferenceInt(QDVUndoLevelsKey), 500);

    // The window is fetched again after each dismissal instead of reusing the old pointer. Reading
    // 12 here shows that it loads the stored sizes.
    window = chambrino::PreferencesController::sharedPreferencesController();
    EXPECT_EQ(window->roomWidthArray[0], 12.0f);
    window->setSizeCell(1, 1, QStringLiteral("40000\""));
    window->dismissWindow(0);
    EXPECT_EQ(RoomSizePreference(ASXImperialRoomWidthKey)[1], 144.0f);

    window = chambrino::PreferencesController::sharedPreferencesController();
    // Reset takes the window's width from the stored 12 back to the default 144.
    window->resetSizesButtonChanged();
    EXPECT_EQ(window->roomWidthArray[0], 144.0f);
    // Rows run from 0 to 12, one for each of the 13 numbers in a size list.
    EXPECT_EQ(window->roomSizeTableView->item(12, 0)->text(), QStringLiteral("Garage"));
    EXPECT_EQ(window->roomSizeTableView->item(11, 0)->text(), QStringLiteral("Laundry Room"));
    window->dismissWindow(0);
}

}  // namespace
