#pragma once
// Colours of the drawing files: the 256-entry colour-index table and an
// entity's colour (by layer, by block, an index, or a true colour).

#include <array>
#include <cstdint>

namespace cadkit {

// A colour word 0x00BBGGRR: red in the lowest byte.
using ColorRef = std::uint32_t;
constexpr ColorRef MakeColorRef(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

using Palette = std::array<ColorRef, 256>;

// The colour-index table for drawings shown on a light background: the
// standard table with index 7 (white on dark screens) as black.
const Palette& odcmAcadLightPalette();

// The index 1 to 255 whose palette entry is nearest to `color` by squared RGB
// distance; the lowest index wins a tie.
std::uint8_t odcmLookupACI(ColorRef color, const Palette& palette);

constexpr std::int16_t kColorByBlock = 0;
constexpr std::int16_t kColorByLayer = 256;

class EntityColor {
public:
    enum class Method : std::uint8_t { ByLayer, ByBlock, ByACI, ByColor };

    EntityColor() = default;
    static EntityColor fromIndex(int index);  // 0 by block, 256 by layer
    static EntityColor fromRGB(int r, int g, int b);

    Method colorMethod() const { return method_; }
    bool isByLayer() const { return method_ == Method::ByLayer; }
    bool isByBlock() const { return method_ == Method::ByBlock; }
    bool isByACI() const { return method_ == Method::ByACI; }
    bool isByColor() const { return method_ == Method::ByColor; }
    // The index of an index colour, 256 by layer, 0 by block; for a true
    // colour the nearest index of the light palette.
    std::int16_t colorIndex() const;
    std::uint8_t red() const { return r_; }
    std::uint8_t green() const { return g_; }
    std::uint8_t blue() const { return b_; }
    friend bool operator==(const EntityColor&, const EntityColor&) = default;

private:
    Method method_ = Method::ByLayer;
    std::uint8_t index_ = 0;
    std::uint8_t r_ = 0, g_ = 0, b_ = 0;
};

}  // namespace cadkit
