// DXF files, text and binary, read by the CAD kit: a damaged file may only
// raise the kit's error. A drawing that reads is written back as text DXF in
// every version the kit writes, and each written file must read again as the
// same entities.

#include "platform/cadkit/error.h"
#include "platform/cadkit/files.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/platform/cadkit/dxf_round_trip.h"

#include <memory>
#include <string>

FUZZ_READER(dxf)
{
    const std::string_view bytes = input.bytes();
    std::unique_ptr<cadkit::Database> drawing;
    try {
        drawing = cadkit::readDxf({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const cadkit::Error&) {
        return;
    }
    const std::string fault = cadkit_test::DxfRoundTripFault(*drawing);
    FuzzCheck(fault.empty(), fault.c_str());
}
