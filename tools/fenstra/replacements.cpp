#include "tools/fenstra/replacements.h"

#include "tools/portano/replacements.h"

void InstallFenstraReplacements()
{
    // Versions both builds share.
    InstallComponentToolReplacements();
}
