// The DXF/DWG import tool: the tool-side frame with one document, whose
// window only shows the progress. Once launching is over the host's design is
// read from the exchange file and the import panel opens.

#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/indraft/import_panel.h"
#include "tools/indraft/replacements.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Indraft"), QStringLiteral("Indraft"));
    StartShellCore();
    InstallIndraftReplacements();
    StartAuxletFrame(kIndraftAuxletID);
    AfterAuxletLaunch(&IndraftDidFinishLaunching);
    return app.run({});
}
