#include "tools/chambrino/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "tools/common/shared_versions.h"

void ChambrinoCorrectReadDocState(DocState* record, DocStateReadGroup group)
{
    CorrectReadDocStateWithDetailBit(record, group, 1);
}

void InstallChambrinoReplacements()
{
    CorrectReadDocState.Install(&ChambrinoCorrectReadDocState);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
}
