#pragma once
// Group codes and values of the DXF text and binary forms: which value type
// a code carries, and a writer that emits one group at a time in either form.

#include "platform/cadkit/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cadkit::dxf {

enum class ValueType { String, Double, Int16, Int32, Int64, Bool, Binary, Handle };

ValueType TypeOfCode(int code);

// The sentinel that opens a binary DXF file.
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class GroupWriter {
public:
    // `shortCodes`: the one-byte group codes of binary R12 files.
    GroupWriter(std::string& out, bool binary, bool shortCodes, int precision);

    void string(int code, std::string_view value);
    void real(int code, double value);
    void integer(int code, std::int64_t value);  // written in the code's own type
    void handle(int code, std::uint64_t value);  // upper-case hexadecimal
    void point(int code, const Point3d& p);     // code, code + 10, code + 20
    void point2d(int code, double x, double y);
    void vector(int code, const Vector3d& v) { point(code, {v.x, v.y, v.z}); }

private:
    void code(int code);
    std::string& out_;
    bool binary_, shortCodes_;
    int precision_;
};

}  // namespace cadkit::dxf
