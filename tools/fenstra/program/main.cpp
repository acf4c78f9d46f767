// The window build of the door and window component tool: the tool-side frame
// with one document and its window. The host's design is read from the
// exchange file once the document is open; a tool started without one keeps
// its new document.

#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/fenstra/replacements.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Fenstra"), QStringLiteral("Fenstra"));
    StartShellCore();
    InstallFenstraReplacements();
    StartAuxletFrame(kFenstraAuxletID);
    AfterAuxletLaunch([] { ReadAuxletExchangeFile(kFenstraBundleIdentifier, kFenstraAuxletID); });
    return app.run({});
}
