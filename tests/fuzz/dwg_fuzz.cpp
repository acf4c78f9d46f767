// DWG files, read by the CAD kit: a damaged file may only raise the kit's
// error (anything else escaping, or a read outside the input, is a fault).

#include "platform/cadkit/error.h"
#include "platform/cadkit/files.h"
#include "tests/fuzz/fuzz_support.h"

FUZZ_READER(dwg)
{
    const std::string_view bytes = input.bytes();
    try {
        cadkit::readBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const cadkit::Error&) {
    }
}
