// DWG 2004 pages, unpacked by the CAD kit: the first two bytes give the size
// the page claims, the rest is the packed stream. A damaged stream may only
// raise the kit's error; a read or write outside either buffer is a fault.

#include "platform/cadkit/dwg_paged.h"
#include "platform/cadkit/error.h"
#include "tests/fuzz/fuzz_support.h"

#include <vector>

FUZZ_READER(dwg_page)
{
    const std::string_view bytes = input.bytes();
    if (bytes.size() < 2) return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<uint8_t> out(data[0] | (size_t{data[1]} << 8));
    try {
        cadkit::DwgDecompress({data + 2, bytes.size() - 2}, out);
    } catch (const cadkit::Error&) {
    }
}
