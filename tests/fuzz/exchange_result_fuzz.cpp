// The exchange file as the host merges a tool's result into its design: a
// wall with a door, a group and a line, which the result may replace or remove.

#include "engine/fileformats/exchange_read_result.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

Objex* Add(int16_t type, Layer* layer, Objex* parent, float x)
{
    Objex* o = CreateObject(type, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                            layer, nullptr);
    if (!o)
        return nullptr;
    for (float dx : {0.0f, 100.0f})
        AppendPointToObject(CreatePointAt(x + dx, 0.0f, 0.0f, o), o);
    if (parent)
        AppendChildToObject(o, parent);
    else
        AppendObjectToLayer(o, layer);
    return o;
}

}  // namespace

FUZZ_READER(exchange_result)
{
    Layer* floor = input.document()->itsLayers;
    Objex* wall = Add(kWallObj, floor, nullptr, 0.0f);
    Add(kLineObj, floor, wall, 10.0f);
    Objex* group = Add(kGroupObj, floor->next, nullptr, 200.0f);
    Add(kLineObj, floor->next, group, 210.0f);
    Add(kLineObj, floor, nullptr, 400.0f);
    PlugOutFileRead(input.path());
}
