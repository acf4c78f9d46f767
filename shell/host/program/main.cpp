// The host program: plan files named on the command line are opened, else a
// new document.

#include "shell/core/application.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv);
    QStringList files = QCoreApplication::arguments();
    files.removeFirst();
    return app.run(files);
}
