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
    if (saveType == SaveType::DXF) {
        // The text goes to the new file piece by piece as it is made; the
        // file replaces the old one only once complete.
        // It is made with the first piece, so that a drawing refused before
        // any text leaves no file behind.
        FileReplacement file;
        bool started = false;
        writeDxf(
            database, version, precision, binary,
            [&](std::string_view piece) {
                // A file that could not be made fails its appends and its commit.
                if (!started)
                    started = true, file.Start(path, true);
                file.Append(piece);
            },
            &report);
        if (!file.Commit())
            throw Error(ErrorCode::CannotWriteFile, path.string());
        return report;
    }
    if (saveType != SaveType::DWG)
        throw Error(ErrorCode::NotSupported, "save type");
    std::vector<std::uint8_t> bytes;
    writeDwg(database, version, bytes, &report);
    const std::string_view written(reinterpret_cast<const char*>(bytes.data()), bytes.size());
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
