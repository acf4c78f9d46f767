#include "tools/chambrino/replacements.h"

void ChambrinoCorrectReadDocState(DocState* record, DocStateReadGroup group)
{
    CorrectReadDocStateWithDetailBit(record, group, 1);
}

void InstallChambrinoReplacements() { CorrectReadDocState.Install(&ChambrinoCorrectReadDocState); }
