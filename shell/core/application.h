#pragma once
// The application object of the host program, and its run: the engine's
// start-up values and hook tables, the shell's services, the application's
// delegate and document controller, the first document, the event loop and
// the quit that closes every document first.

#include <QApplication>
#include <QStringList>

class QDVApplication : public QApplication {
public:
    QDVApplication(int& argc, char** argv);

    // Starts the program: opens the plan files named (a new document when
    // none opens) and runs until the user quits. The exit status.
    int run(const QStringList& files);

    // Quits: closes the 3D view, then every document (each changed one asks
    // to be saved first); a cancel keeps the program running.
    void terminate();
    // Quits after the event being handled (the menu's Quit).
    static void requestTerminate();

    // The Window menu's palette items (tags 14000 to 14005): hide a shown
    // panel, show a hidden one.
    static void togglePanel(int tag);
};

// Fills every engine hook table entry that the engine's libraries build.
void InstallEngineHooks();
