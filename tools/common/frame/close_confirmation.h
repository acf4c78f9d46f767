#pragma once
// The quit of a tool that returns a result to the host (the
// TerminateApplication slot of the fireplace, roof, room, site survey and
// scale-model tools): a changed design asks whether to update the host's
// design; Update writes the result file (FileWriteToHub) and tells the host
// an update comes, Don't Update tells it none comes, Cancel keeps the tool
// running. The notification always goes out before the program ends, and
// on an update the file is complete first.
//
// An Update whose file cannot be written does not lose the design without a
// word: the user is told, and may quit without updating or stay.

#include "engine/model/replaceable.h"

#include <QString>

#include <utility>
#include <vector>

class QDVDocument;
class QWidget;

// The tool's display name in the question, and the bundle identifier whose
// exchange file the result replaces.
void SetAuxletResultTool(const QString& displayName, const char* bundleIdentifier);

// Answers of the question, as its end handler takes them.
enum CloseAnswer { kCloseCancel = -1, kCloseDontUpdate = 0, kCloseUpdate = 1 };

void ConfirmCloseTerminateApplication();
void ConfirmCloseSheetDidEnd(int returnCode);

// The first steps of every tool's quit that asks: nothing while the run is
// ending, a beep while a sheet is on the main window, the end of the run
// without a document, and for an unchanged design the no-update notification
// and the end. The first document when its changes must be asked about first,
// else null (the quit has been dealt with).
QDVDocument* ChangedDocumentToAskAbout();
// Closes without an update: the document counts as unchanged, the host is
// told, the run ends.
void EndAuxletWithoutUpdate(QDVDocument* document);

// A tool's close question, window-modal on the window: the first button is
// the default, a button of code kCloseCancel cancels; `answer` gets the code
// of the button pressed (kCloseCancel when the question is closed otherwise).
void AskOnAuxletWindow(QWidget* window, const QString& title, const QString& message,
                       const std::vector<std::pair<QString, int>>& buttons, void (*answer)(int));

// A quit refused while a sheet is on the main window: the system's beep. A
// slot so that a test hears it.
extern Replaceable<void()> AuxletQuitRefused;

// How a tool's run ends once the host was told: every event loop is left
// (the documents close after the main one). A slot so that the quit can run
// inside a test.
extern Replaceable<void()> EndAuxletRun;
void LeaveAuxletEventLoops();
// Set once the run is ending: a quit asked for again then (a sheet's end
// action after the host's close request) does nothing, so the host hears
// one closing notification.
bool AuxletRunIsEnding();
