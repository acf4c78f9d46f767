// Entry point of the shell's tests: a widget application on the virtual
// display, with user preferences and the temporary folder (undo snapshots,
// the tools' exchange files) kept in scratch folders of this process, so
// that test processes running side by side never see each other's files.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// QTest remembers the buttons of its presses until their releases, and keeps
// a clock of its own that only a release moves past the double-click time.
// A press whose release a test posted itself, or never sent, would leave its
// button held for every later test's input, and the next test's first press
// at that place would be taken for the second click of a double click. Each
// test starts with no button held and its first press well clear of the last.
class ReleaseHeldMouseButtons : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        QTest::lastMouseTimestamp += 10 * QTest::mouseDoubleClickInterval;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Set before Qt reads it; the tool programs a test starts inherit it.
    std::string temporary = (std::filesystem::temp_directory_path() / "domisto-shell-test-XXXXXX").string();
    if (!mkdtemp(temporary.data()))
        return 1;
    setenv("TMPDIR", temporary.c_str(), 1);
    // Listing the cases needs no display (the content library's tests run
    // offscreen throughout).
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int result = 0;
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName("Velmor Works");
        QCoreApplication::setApplicationName("DomistoStudioPro");
        QTemporaryDir preferences;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
        std::setlocale(LC_NUMERIC, "C");
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldMouseButtons);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
    return result;
}
