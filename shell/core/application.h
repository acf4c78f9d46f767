#pragma once
// The application object of every program built on the shell's core, and
// its run: the application's delegate and document controller, the first
// document, the event loop and the quit that closes every document first.
//
// A program's main composes its start-up: the core's (StartShellCore), then
// its own (the host's StartHost, a tool's replacements), then run().

#include "engine/model/replaceable.h"

#include <QApplication>
#include <QStringList>

#include <memory>

class QDVDocumentController;

class QDVApplication : public QApplication {
public:
    // The program's name (its preferences and folders) and the name shown.
    QDVApplication(int& argc, char** argv, const QString& name, const QString& displayName);
    ~QDVApplication() override;

    // Starts the program: opens the plan files named (a new document when
    // none opens) and runs until the user quits. The exit status.
    int run(const QStringList& files);

    // Quits as the TerminateApplication slot does.
    void terminate();
    // Quits after the event being handled (the menu's Quit).
    static void requestTerminate();

    // The Window menu's palette items (tags 14000 to 14005): hide a shown
    // panel, show a hidden one.
    static void togglePanel(int tag);
    // Shows the 3D panel: the scene is rebuilt at once when showing asks for
    // it (gRenderOnShow), else marked for its next frame.
    static void showLiveViewPanel();
};

// The quit of a program (shell/core/slots.h). The host's version closes the
// 3D view, then every document (each changed one asks to be saved first); a
// cancel keeps the program running.
extern Replaceable<void()> TerminateApplication;
void HostTerminateApplication();

// The program's shared document controller, made when the run starts,
// before any other (shell/core/slots.h): a tool whose documents are files of
// its own makes its subclass here.
extern Replaceable<std::unique_ptr<QDVDocumentController>()> MakeDocumentController;
std::unique_ptr<QDVDocumentController> HostMakeDocumentController();

// Fills every engine hook table entry that the engine's libraries build.
void InstallEngineHooks();

// The core's part of every program's start-up: the engine's start-up values
// and hook tables, the shell's services and its context menus.
void StartShellCore();
