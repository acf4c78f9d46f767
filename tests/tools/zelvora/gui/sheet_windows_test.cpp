// The preferences and import windows as a person uses them: where the
// preferences open, Cancel keeping every preference, OK putting the grid on
// the running tool at once; the import window's choice of the design's entry.

#include "tools/zelvora/app_controller.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/map_view.h"
#include "tools/zelvora/sheets.h"
#include "tools/zelvora/zlv_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class ZLVPreferencesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetZLVGlobals();
        QSettings().clear();
    }
    void TearDown() override
    {
        if (QDialog* open = window())
            delete open;
        QSettings().clear();
        ResetZLVGlobals();
    }

    static QDialog* window()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("PreferencesWindow") && w->isVisible())
                return qobject_cast<QDialog*>(w);
        }
        return nullptr;
    }

    // Opens the window and makes it the one that takes the keys.
    QDialog* open()
    {
        ShowPreferencesWindow();
        QDialog* shown = window();
        if (!shown || !QTest::qWaitForWindowExposed(shown))
            return nullptr;
        shown->raise();
        shown->activateWindow();
        return QTest::qWaitForWindowActive(shown) ? shown : nullptr;
    }

    static void click(QDialog* on, const char* name)
    {
        auto* box = on->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        const QPoint at = box->mapTo(on, QPoint(8, box->height() / 2));
        QTest::mouseClick(on->windowHandle(), Qt::LeftButton, {}, at);
    }
};

TEST_F(ZLVPreferencesWindowTest, OpensCentredAboveTheMiddleOfTheScreen)
{
    QDialog* shown = open();
    ASSERT_TRUE(shown);
    const QRect visible = shown->screen()->availableGeometry();
    const QRect frame = shown->frameGeometry();
    EXPECT_NEAR(frame.center().x(), visible.center().x(), 2);
    EXPECT_NEAR(frame.top() - visible.top(), (visible.height() - frame.height()) / 6, 2);
}

TEST_F(ZLVPreferencesWindowTest, CancelKeepsEveryPreference)
{
    QDialog* shown = open();
    ASSERT_TRUE(shown);
    for (const char* key : {ZLVShowLLGridKey, ZLVSynchronizeDateKey, ZLVShowIndicatorKey, ZLVConfirmDeletionKey})
        click(shown, key);
    EXPECT_TRUE(shown->findChild<QCheckBox*>(QString::fromLatin1(ZLVShowLLGridKey))->isChecked());
    QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!window());
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
    EXPECT_FALSE(gZLVState.showLLGrid);
    EXPECT_TRUE(gZLVState.showIndicator);
}

TEST_F(ZLVPreferencesWindowTest, TheGridTurnedOnShowsOnOk)
{
    QDialog* shown = open();
    ASSERT_TRUE(shown);
    click(shown, ZLVShowLLGridKey);
    QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!window());
    EXPECT_TRUE(QSettings().value(ZLVShowLLGridKey).toBool());
    // The running tool draws from its state: the grid is on without a restart.
    EXPECT_TRUE(gZLVState.showLLGrid);
}

TEST(ZLVImportLocationWindowTest, ChoosingTheDesignsEntryAnswersOne)
{
    const ZLVLocationRecord database(49, "Berlin", 13.4f, 52.5f, 14, 0);
    const ZLVLocationRecord design(49, "Berlin", 13.0f, 52.0f, 14, 0);
    bool clicked = false;
    // The window is modal: the person's clicks come once it is up.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || !QTest::qWaitForWindowExposed(shown))
            return;
        QRadioButton* take = nullptr;
        for (QRadioButton* radio : shown->findChildren<QRadioButton*>()) {
            if (radio->text() == QLatin1String("Update the database from the design"))
                take = radio;
        }
        if (!take)
            return;
        QTest::mouseClick(shown->windowHandle(), Qt::LeftButton, {}, take->mapTo(shown, QPoint(8, take->height() / 2)));
        clicked = take->isChecked();
        QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(RunImportLocationWindow(database, design), 1);
    EXPECT_TRUE(clicked);
}

TEST(ZLVMapEditCursorTest, CrossHairsWithTheirHotSpot)
{
    const QCursor& cursor = MapEditCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(7, 8));
    const QImage picture = cursor.pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(16, 16));
    // Open in the middle, so the place under it stays visible.
    EXPECT_EQ(qAlpha(picture.pixel(7, 8)), 0);
    EXPECT_GT(qAlpha(picture.pixel(7, 2)), 0);
}

}  // namespace
