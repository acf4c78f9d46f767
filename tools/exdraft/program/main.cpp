// The DXF/DWG export tool: the tool-side frame with one document, whose
// window only shows the progress. Once launching is over the host's design is
// read from the exchange file and the export panel opens.

#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/exdraft/export_panel.h"
#include "tools/exdraft/replacements.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Exdraft"), QStringLiteral("Exdraft"));
    StartShellCore();
    InstallExdraftReplacements();
    StartAuxletFrame(kExdraftAuxletID);
    AfterAuxletLaunch(&ExdraftDidFinishLaunching);
    return app.run({});
}
