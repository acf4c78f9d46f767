#include "platform/cadkit/files.h"

#include "platform/cadkit/dwg.h"
#include "platform/files.h"

#include <cstring>
#include <fstream>

namespace cadkit {

namespace {

bool LooksLikeDwg(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "AC10", 4) == 0;
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(ErrorCode::CannotOpenFile, path.string());
    std::vector<std::uint8_t> bytes;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        throw Error(ErrorCode::CannotOpenFile, path.string());
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw Error(ErrorCode::CannotOpenFile, path.string());
    return bytes;
}

}  // namespace

WriteReport writeFile(const Database& database, const std::filesystem::path& path, SaveType saveType,
                      Version version, int precision, bool binary)
{
    WriteReport report;
    std::string content;
    std::vector<std::uint8_t> bytes;
    switch (saveType) {
    case SaveType::DXF:
        content = writeDxf(database, version, precision, binary, &report);
        break;
    case SaveType::DWG:
        writeDwg(database, version, bytes, &report);
        break;
    default:
        throw Error(ErrorCode::NotSupported, "save type");
    }
    const std::string_view written = saveType == SaveType::DWG
        ? std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
        : std::string_view(content);
    if (!ReplaceFileContents(path, written))
        throw Error(ErrorCode::CannotWriteFile, path.string());
    return report;
}

std::unique_ptr<Database> readBytes(std::span<const std::uint8_t> bytes)
{
    if (LooksLikeDwg(bytes))
        return readDwg(bytes);
    return readDxf(bytes);
}

std::unique_ptr<Database> readFile(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    return readBytes(bytes);
}

}  // namespace cadkit
