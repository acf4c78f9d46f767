#include "tools/fenstra/replacements.h"

#include "tools/portano/replacements.h"

void InstallFenstraReplacements()
{
    SetComponentToolBuild(kFenstraBuild);
    // Versions both builds share.
    InstallComponentToolReplacements();
}
