// The exchange file as a tool reads the host's design from it. The tool that
// reads it follows from the input's length, so that every seed meets each.

#include "engine/fileformats/exchange_read_tool.h"
#include "tests/fuzz/fuzz_support.h"

#include <iterator>

FUZZ_READER(exchange_to_tool)
{
    // A fireplace tool, the terrain tool, the cabinet tool and the professional tool.
    const int32_t tools[] = {111, 118, 131, 133};
    PlugInFileRead(input.path(), tools[input.bytes().size() % std::size(tools)]);
}
