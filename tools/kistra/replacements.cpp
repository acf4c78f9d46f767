#include "tools/kistra/replacements.h"

#include "engine/fileformats/library_object_file.h"
#include "tools/common/object_file_read.h"

void InstallKistraReplacements()
{
    // The appliance models are read as the door and window tool reads its objects.
    ObjectFileRead.Install(&ToolObjectFileRead);
}
