#include "platform/cadkit/dwg.h"

namespace cadkit {

void writeDwg(const Database&, Version, std::vector<std::uint8_t>&)
{
    throw Error(ErrorCode::NotSupported, "DWG");
}

std::unique_ptr<Database> readDwg(std::span<const std::uint8_t>)
{
    throw Error(ErrorCode::NotSupported, "DWG");
}

}  // namespace cadkit
