#pragma once
// The shell's answers to the engine's window-system calls (ShellServices in
// engine/model/shell_services.h). InstallShellServices fills the entries the
// shell answers so far; the others keep their recording defaults. The content
// panel's choice is answered through SharedContentPanel() (nothing while
// there is none). The program calls it once at start-up, after the
// application object exists.

void InstallShellServices();
