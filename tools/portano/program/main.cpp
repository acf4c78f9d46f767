// The door build of the door and window component tool: the tool-side frame
// with one document and its window. The host's design is read from the
// exchange file once the document is open; a tool started without one keeps
// its new document.

#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/portano/replacements.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Portano"), QStringLiteral("Portano"));
    StartShellCore();
    InstallPortanoReplacements();
    StartAuxletFrame(kPortanoAuxletID);
    AfterAuxletLaunch([] { ReadAuxletExchangeFile(kPortanoBundleIdentifier, kPortanoAuxletID); });
    return app.run({});
}
