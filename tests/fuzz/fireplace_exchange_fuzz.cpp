// The exchange file as the fireplace tool reads it: the host's design with
// the fireplace groups noted, the tool's block of fireplace records, and the
// edited fireplace taken out of the design.

#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/replaceable.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/common/shared_versions.h"
#include "tools/flarion/fireplace_hub.h"

FUZZ_READER(fireplace_exchange)
{
    ScopedReplacement<bool()> objects(DoReadPlugInObjects, &FireplaceReadPlugInObjects);
    ScopedReplacement<bool(int32_t)> block(DoReadPlugInBlackBox, &FireplaceReadPlugInBlackBox);
    ScopedReplacement<Objex*(Layer*, bool)> unselected(ReadAPlugInObject, &ToolReadAPlugInObject);
    ClearFirePlugState();
    if (HostPlugInFileRead(input.path(), 111))
        TakeFireplaceDesignFromHost();
    // A damaged stored record is never handed on for editing.
    StoredEditedFireplace();
    ClearFirePlugState();
}
