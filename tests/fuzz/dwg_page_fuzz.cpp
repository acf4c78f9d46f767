// DWG 2004 pages, unpacked by the CAD kit: the first two bytes give the size
// the page claims, the rest is the packed stream. A damaged stream may only
// raise the kit's error; a read or write outside either buffer is a fault.
// The page is also unpacked beside another, two at once, as the file reader
// does: that must give the same verdict and bytes.

#include "platform/cadkit/dwg_paged.h"
#include "platform/cadkit/error.h"
#include "tests/fuzz/fuzz_support.h"

#include <span>
#include <vector>

FUZZ_READER(dwg_page)
{
    const std::string_view bytes = input.bytes();
    if (bytes.size() < 2) return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::span<const uint8_t> packed(data + 2, bytes.size() - 2);
    std::vector<uint8_t> out(data[0] | (size_t{data[1]} << 8));
    bool sound = true;
    try {
        cadkit::DwgDecompress(packed, out);
    } catch (const cadkit::Error&) {
        sound = false;
    }
    // Beside a sound page, two at once: the same verdict and the same bytes.
    static const std::vector<uint8_t> page = [] {
        std::vector<uint8_t> plain(3000);
        for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * i % 251 % (i / 300 + 2));
        std::vector<uint8_t> p;
        cadkit::DwgCompress(plain, p);
        return p;
    }();
    std::vector<uint8_t> again(out.size()), beside(3000);
    bool soundBeside = true;
    try {
        cadkit::DwgDecompressTwo(page, beside, packed, again);
    } catch (const cadkit::Error&) {
        soundBeside = false;
    }
    FuzzCheck(sound == soundBeside && (!sound || again == out), "a page unpacks differently beside another");
}
