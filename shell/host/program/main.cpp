// The host program: plan files named on the command line are opened, else a
// new document.

#include "shell/core/application.h"
#include "shell/host/host_start_up.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("DomistoStudioPro"), QStringLiteral("Domisto Studio Pro"));
    QStringList files = QCoreApplication::arguments();
    files.removeFirst();
    StartShellCore();
    StartHost();
    return app.run(files);
}
