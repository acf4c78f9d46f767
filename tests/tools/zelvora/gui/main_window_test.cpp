// The main window over a design the host's writer made: the readouts, and
// picking a country and a city with the keyboard through the window.

#include "tools/zelvora/app_controller.h"
#include "tools/zelvora/zlv_state.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Typed as a person does: each key through the window.
void Type(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

TEST(ZLVMainWindowTest, ReadoutsAndTheRememberedCityOfEachCountry)
{
    ResetZLVGlobals();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(ZLV_MAKE_HOST_EXCHANGE), {dir.path()});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0);

    AppController::Paths paths;
    paths.exchangeFile = dir.filePath(QStringLiteral("host12000.azf"));
    paths.database = ZLVDatabasePaths{QStringLiteral(ZLV_DATABASE_FILE), dir.filePath(QStringLiteral("user.dat"))};
    AppController app(paths);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ZLVWindow* window = app.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // A design without sun settings: the first city of the United States.
    auto* country = window->findChild<QComboBox*>(QStringLiteral("countryPopUpButton"));
    auto* city = window->findChild<QComboBox*>(QStringLiteral("cityPopUpButton"));
    ASSERT_TRUE(country && city);
    EXPECT_EQ(country->currentText(), QStringLiteral("United States of America"));
    EXPECT_EQ(city->currentIndex(), 0);
    // The design's true north: shown alone and added to the azimuth.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("trueNorthLabel"))->text(), QString::fromUtf8("-30.00°"));
    float azimuth = 0, altitude = 0;
    ASSERT_TRUE(app.calculateSunAzimuth(&azimuth, &altitude));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("azimuthLabel"))->text(),
              QString::asprintf("%0.2f", static_cast<double>(azimuth)) + QChar(0x00B0));

    // The third US city, then Germany's Berlin, then back: the US city again.
    QWindow* handle = window->windowHandle();
    city->setFocus();
    QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_Down);
    ASSERT_EQ(city->currentIndex(), 2);
    const QString usCity = city->currentText();
    country->setFocus();
    Type(handle, QStringLiteral("Germany"));
    ASSERT_EQ(country->currentText(), QStringLiteral("Germany"));
    city->setFocus();
    Type(handle, QStringLiteral("Berlin"));
    ASSERT_EQ(city->currentText(), QStringLiteral("Berlin"));
    QTest::qWait(600);  // the keyboard search starts afresh
    country->setFocus();
    Type(handle, QStringLiteral("United"));  // the Emirates, the Kingdom, then the States
    QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_Down);
    ASSERT_EQ(country->currentText(), QStringLiteral("United States of America"));
    EXPECT_EQ(city->currentText(), usCity);
    ASSERT_NE(app.selectedRecord(), nullptr);
    EXPECT_EQ(app.selectedRecord()->countryCode(), 141);
    ResetZLVGlobals();
}

}  // namespace
