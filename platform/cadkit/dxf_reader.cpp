#include "platform/cadkit/files.h"

namespace cadkit {

std::unique_ptr<Database> readDxf(std::span<const std::uint8_t>)
{
    throw Error(ErrorCode::NotSupported, "DXF reading");
}

}  // namespace cadkit
