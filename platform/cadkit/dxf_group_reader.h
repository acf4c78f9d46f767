#pragma once
// Splits DXF bytes, text or binary, into groups. Nothing read from the file
// is trusted: a value that is not a number where one is due, or a group cut
// off by the end of the data, throws the kit's error.

#include "platform/cadkit/dxf_groups.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cadkit::dxf {

struct Group {
    int code = 0;
    std::string_view text;  // the value line of a text file; strings of a binary one
    bool binary = false;
    double real = 0;        // binary values of their own type
    std::int64_t integer = 0;
};

class GroupReader {
public:
    explicit GroupReader(std::span<const std::uint8_t> bytes);

    // The next group; false at the end of the data.
    bool next(Group& group);
    // Hands the group back so that the following next() returns it again.
    void unread(const Group& group) { pending_ = group; }
    bool isBinary() const { return binary_; }

private:
    bool nextText(Group& group);
    bool nextBinary(Group& group);
    std::string_view line();

    std::string_view data_;
    std::size_t pos_ = 0;
    bool binary_ = false;
    bool shortCodes_ = false;
    std::optional<Group> pending_;
};

// Numeric values of a group; the kit's error when the text is no number.
double RealOf(const Group& group);
std::int64_t IntOf(const Group& group);

}  // namespace cadkit::dxf
