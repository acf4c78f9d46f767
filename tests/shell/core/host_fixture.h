#pragma once
// The host's application objects in the test process: the delegate and the
// document controller over the engine's hooks and the shell's services,
// with alerts answered by the recorder and the save question scripted.

#include "shell/core/app_controller.h"
#include "shell/core/document_controller.h"
#include "tests/support/engine_fixture.h"

struct Layer;
struct Objex;
class QDVWindowController;

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QTest>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <utility>
#include <vector>
#include <memory>
#include <optional>

// Waits up to five seconds for the window to be shown on the display.
inline bool WaitForExposed(QWidget* window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (window->windowHandle() && window->windowHandle()->isExposed())
            return true;
    }
    return false;
}

// Each icon shows the picture of the resource named beside it (":/" is
// added), and no two pictures are alike.
inline void ExpectIconsShowTheirPictures(const std::vector<std::pair<QIcon, QString>>& icons)
{
    std::vector<QImage> pictures;
    for (const auto& [icon, name] : icons) {
        SCOPED_TRACE(name.toStdString());
        const QImage resource(QStringLiteral(":/") + name);
        ASSERT_FALSE(resource.isNull());
        const QImage shown = icon.pixmap(resource.size()).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), resource.convertToFormat(QImage::Format_ARGB32));
        for (const QImage& other : pictures)
            EXPECT_NE(resource, other);
        pictures.push_back(resource);
    }
}

// Shows the document window and makes it main: the middle of its plan
// view's visible part, in the view's own coordinates, or none when the
// window did not show.
std::optional<QPoint> ShowPlanMiddle(QDVWindowController* controller);
// Types into the field as a person does, through the window system: a click
// into the field on its window, select all, the keys (plain ASCII), and
// Return for the window's default button when asked.
inline void TypeIntoField(QLineEdit* field, const QString& text, bool pressReturn = true)
{
    QWidget* top = field->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    QTest::mouseClick(window, Qt::LeftButton, {}, field->mapTo(top, field->rect().center()));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    if (pressReturn)
        QTest::keyClick(window, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The last sheet of the class opened on the window. Found by the C++ type:
// the sheets have no meta-object of their own, so findChildren would also
// match any other dialog of the window (the add-on tool's progress sheet).
template <class Sheet>
Sheet* LastSheetOn(QWidget* window)
{
    Sheet* last = nullptr;
    for (QObject* child : window->findChildren<QObject*>()) {
        if (auto* sheet = dynamic_cast<Sheet*>(child))
            last = sheet;
    }
    return last;
}

// A document controller whose file choices and save answers come from the test.
class ScriptedDocumentController : public QDVDocumentController {
public:
    QString chooseFileToOpen(QWidget*) override { return next(openChoices); }
    QString chooseFileToSave(QWidget*, const QString&) override { return next(saveChoices); }
    SaveAnswer askToSave(QDVDocument*) override
    {
        ++questions;
        if (saveAnswers.empty())
            return SaveAnswer::kCancel;
        const SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::deque<QString> openChoices;
    std::deque<QString> saveChoices;
    std::deque<SaveAnswer> saveAnswers;
    int questions = 0;

private:
    static QString next(std::deque<QString>& choices)
    {
        if (choices.empty())
            return {};
        QString choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

// A palette with a plain window of its own, in place of one built in a
// layer above the core.
class PlainWindowPanel : public FloatingPanel {
public:
    bool isVisible() const override { return window_.isVisible(); }
    void show() override { window_.show(); }
    void close() override { window_.close(); }
    QWidget* window() const override { return const_cast<QWidget*>(&window_); }

private:
    QWidget window_;
};

class HostTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A rectangle of the side with its corner at (x, z), on the layer.
    static Objex* AddRectangle(Layer* layer, float x, float z, float side, bool selected = false);
    // A folder of the test's own, removed after the test.
    QString scratchPath(const QString& name) const;

    // The snapshot files in the program's temporary folder whose names start
    // with the prefix.
    static int CountFilesWithPrefix(const std::string& prefix);

    std::unique_ptr<AppController> app;
    std::unique_ptr<ScriptedDocumentController> documents;

private:
    std::unique_ptr<QTemporaryDir> scratch_;
};
