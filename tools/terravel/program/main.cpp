// The terrain tool: the tool-side frame with one document and its window;
// once launching is over the terrain tool's start-up reads the host's design
// and its terrain file (tools/terravel/terrain_launch.h).

#include "shell/core/application.h"
#include "shell/inspectors/plan_tool_palette.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/terravel/replacements.h"
#include "tools/terravel/terrain_launch.h"

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Terravel"), QStringLiteral("Terravel"));
    StartShellCore();
    InstallTerravelReplacements();
    StartToolPalettes();
    StartAuxletFrame(kTerravelAuxletID);
    SetAuxletResultTool(QStringLiteral("Terravel"), kTerravelBundleIdentifier);
    AfterAuxletLaunch(&TerravelApplicationDidFinishLaunching);
    return app.run({});
}
