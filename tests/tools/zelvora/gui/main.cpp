// Entry point of the sun tool's window tests: a widget application on the
// display the run provides, with preferences of its own that start empty.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir preferences;
    QCoreApplication::setOrganizationName(QStringLiteral("Velmor Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvora tests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
