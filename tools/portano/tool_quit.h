#pragma once
// The component tool's quit (its TerminateApplication), both builds. The
// tool returns nothing to the host's design: a changed design asks whether to
// save it to the content library first, and every way out tells the host
// once that the tool closes without an update. Refused with a beep while a
// sheet is on the main window. Only the full build has it.

#include <QWidget>

// Answers of the close question.
enum ComponentCloseAnswer { kComponentCloseCancel = -1, kComponentCloseDontSave = 0, kComponentCloseSave = 1 };

void ComponentToolTerminateApplication();
// Save... runs the save window, which quits after a save (a cancelled save
// keeps the tool open, nothing posted); Don't Save quits; Cancel stays.
void ComponentToolConfirmCloseSheetDidEnd(int returnCode);

// The tool's splash window: borderless, see-through, at the normal window
// level, its content of the given size centred on the whole screen.
class AppSplashScreen : public QWidget {
public:
    explicit AppSplashScreen(const QSize& content);
};
