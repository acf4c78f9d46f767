// The fireplace file as the tool opens it: a file that is refused leaves the
// design and the current layer as they were.

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_file.h"
#include "tools/flarion/fireplace_state.h"

#include <cstring>

FUZZ_READER(fireplace_file)
{
    FireplaceState current{};
    SetSingleFireplaceDefaults(&current);
    current.faceWidth[0] = 61.5f;
    gCurFireplace = &current;
    const FireplaceState before = current;
    Layer* layer = input.document()->itsCurLayer;
    const Objex* first = layer ? layer->firstObject : nullptr;
    if (!ReadKRZFile(input.path())) {
        FuzzCheck(std::memcmp(&before, &current, sizeof current) == 0, "a refused file changed the design");
        FuzzCheck(!layer || layer->firstObject == first, "a refused file changed the layer");
    } else {
        FuzzCheck(IsSoundFireplaceState(current), "a file read whole holds a design that cannot be built");
    }
    gCurFireplace = nullptr;
}
