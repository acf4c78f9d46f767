// The fireplace file as the tool opens it: a file that is refused leaves the
// design, the current layer and the custom textures as they were.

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
    unsigned char before[sizeof current];
    std::memcpy(before, &current, sizeof current);
    Layer* layer = input.document()->itsCurLayer;
    const Objex* first = layer ? layer->firstObject : nullptr;
    const CustomTextureIDList* textures = input.document()->itsCustomTextureList;
    if (!ReadKRZFile(input.path())) {
        FuzzCheck(std::memcmp(before, &current, sizeof current) == 0, "a refused file changed the design");
        FuzzCheck(!layer || layer->firstObject == first, "a refused file changed the layer");
        FuzzCheck(input.document()->itsCustomTextureList == textures, "a refused file registered a texture");
    } else {
        FuzzCheck(IsSoundFireplaceState(current), "a file read whole holds a design that cannot be built");
    }
    gCurFireplace = nullptr;
}
