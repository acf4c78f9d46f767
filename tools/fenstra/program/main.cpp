// The window build of the door and window component tool: the tool-side frame
// with one document and its window. Once launching is over the host's design
// is read and the workspace with its preview wall is set up; a tool started
// without an exchange file says so and quits.

#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/fenstra/replacements.h"
#include "tools/portano/tool_launch.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Fenstra"), QStringLiteral("Fenstra"));
    StartShellCore();
    InstallFenstraReplacements();
    StartComponentToolPanels();
    StartAuxletFrame(kFenstraAuxletID);
    AfterAuxletLaunch(&ComponentToolDidFinishLaunching);
    return app.run({});
}
