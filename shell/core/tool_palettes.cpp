#include "shell/core/tool_palettes.h"

#include "engine/fileformats/undo_snapshots.h"
#include "shell/core/window_controller.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QSettings>
#include <QStringList>
#include <QWidget>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ToolPalettes", text); }

template <class Palette>
Palette* SharedPalette(AppController::Panel which)
{
    AppController* app = AppController::sharedAppController();
    return app ? dynamic_cast<Palette*>(app->panel(which)) : nullptr;
}

}  // namespace

SnapPalette* SharedSnapPalette() { return SharedPalette<SnapPalette>(AppController::kSnapTools); }

PlanToolPalette* SharedPlanToolPalette() { return SharedPalette<PlanToolPalette>(AppController::kPlanTools); }

EditToolPalette* SharedEditToolPalette() { return SharedPalette<EditToolPalette>(AppController::kEditTools); }

DesignUndoActions AddDesignUndoActions(QWidget* window, const QString& undoText, const QString& redoText)
{
    auto* undo = new QAction(undoText, window);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(undo, &QAction::triggered, window, [] { DoUndo(); });
    auto* redo = new QAction(redoText, window);
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(redo, &QAction::triggered, window, [] { DoRedo(); });
    window->addAction(undo);
    window->addAction(redo);
    return {undo, redo};
}

QString WindowFrameKey(const char* name) { return QStringLiteral("NSWindow Frame %1").arg(QLatin1String(name)); }

void SaveWindowFrame(const QWidget* window, const char* name)
{
    const QPoint at = window->pos();
    const QSize size = window->size();
    QSettings().setValue(WindowFrameKey(name),
                         QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(size.width()).arg(size.height()));
}

bool RestoreWindowFrame(QWidget* window, const char* name)
{
    const QStringList parts = QSettings().value(WindowFrameKey(name)).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return false;
    window->move(values[0], values[1]);
    window->resize(values[2], values[3]);
    return true;
}

ToolPaletteWindow::ToolPaletteWindow(AppController::Panel which, const QString& title)
    : which_(which), window_(new QWidget(nullptr, Qt::Tool))
{
    window_->setObjectName(QLatin1String(AppController::panelFrameName(which)));
    window_->setWindowTitle(title);
    // A palette comes up beside the document window without taking its keys.
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->installEventFilter(this);
    AddDesignUndoActions(window_, Tr("Undo"), Tr("Redo"));
}

ToolPaletteWindow::~ToolPaletteWindow()
{
    window_->removeEventFilter(this);
    delete window_;
}

bool ToolPaletteWindow::isVisible() const { return window_->isVisible(); }

void ToolPaletteWindow::show()
{
    window_->show();
    if (AppController* app = AppController::sharedAppController())
        app->setPanelVisible(which_, true);
}

void ToolPaletteWindow::close() { window_->close(); }

void ToolPaletteWindow::setAutoSaveName() { RestoreWindowFrame(window_, AppController::panelFrameName(which_)); }

void ToolPaletteWindow::windowWillClose()
{
    // A palette never shown has no frame of the user's to keep.
    if (window_->isVisible())
        SaveWindowFrame(window_, AppController::panelFrameName(which_));
    if (!PaletteCloseRecordsHidden(which_))
        return;
    if (AppController* app = AppController::sharedAppController())
        app->setPanelVisible(which_, false);
}

bool HostPaletteCloseRecordsHidden(AppController::Panel) { return true; }

constinit Replaceable<bool(AppController::Panel)> PaletteCloseRecordsHidden(&HostPaletteCloseRecordsHidden);

bool ForwardKeyToMainWindowMenus(const QKeyEvent& key)
{
    QDVWindowController* main = SharedMainWindowController();
    if (!main || key.key() == Qt::Key_unknown || key.key() == 0)
        return false;
    // Only the application's shortcuts, held with a command key: a bare key
    // (Delete, a letter) meant for a palette's control does not act on the
    // design.
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (QAction* action : main->window()->findChildren<QAction*>()) {
        // Only items on the window's menus or controls: those its own
        // shortcuts would reach.
        if (!action->isEnabled() || action->associatedObjects().isEmpty())
            continue;
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

bool ToolPaletteWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A key's shortcut question reaches the window when no control in it
    // claimed the key (a text field claims its editing keys). The menus take
    // it then, and the key press that follows is kept from the control, which
    // would use it otherwise (a pop-up searches its items by any key).
    if (watched == window_ && event->type() == QEvent::ShortcutOverride &&
        ForwardKeyToMainWindowMenus(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        if (swallowKeyOf_ && swallowKeyOf_ != window_)
            swallowKeyOf_->removeEventFilter(this);
        QObject* focus = window_->focusWidget();
        swallowKeyOf_ = focus ? focus : window_;
        if (swallowKeyOf_ != window_)
            swallowKeyOf_->installEventFilter(this);
        return true;
    }
    // The press is kept back once; a release means it went elsewhere.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && swallowKeyOf_ &&
        watched == swallowKeyOf_) {
        if (swallowKeyOf_ != window_)
            swallowKeyOf_->removeEventFilter(this);
        swallowKeyOf_ = nullptr;
        return event->type() == QEvent::KeyPress;
    }
    if (watched == window_ && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

