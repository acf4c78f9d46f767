// The roof tool: the tool-side frame with one document and its window; once
// launching is over the roof tool's start-up reads the host's design
// (tools/tegulo/roof_launch.h).

#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/tegulo/replacements.h"
#include "tools/tegulo/roof_launch.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Tegulo"), QStringLiteral("Tegulo"));
    StartShellCore();
    InstallTeguloReplacements();
    StartAuxletFrame(kTeguloAuxletID);
    SetAuxletResultTool(QStringLiteral("Tegulo"), kTeguloBundleIdentifier);
    AfterAuxletLaunch(&TeguloApplicationDidFinishLaunching);
    return app.run({});
}
