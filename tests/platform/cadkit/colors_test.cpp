/*
 * Checks the light palette, the nearest-colour lookup over it and how EntityColor keeps the way a
 * colour was given. Fixed cases come first; the last test then compares the lookup with a separate
 * search run in Python over ezdxf's table, and is skipped where ezdxf is missing.
 */
#include "platform/cadkit/colors.h"
#include "platform/cadkit/error.h"
#include "tests/platform/cadkit/outside_programs.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace cadkit;
using namespace cadkit_test;

TEST(CadkitColors, LightPaletteHasBlackSevenAndNearestLookup)
{
    const Palette& palette = odcmAcadLightPalette();
    EXPECT_EQ(palette[7], MakeColorRef(0, 0, 0));
    EXPECT_EQ(palette[1], MakeColorRef(255, 0, 0));
    EXPECT_EQ(odcmLookupACI(MakeColorRef(255, 0, 0), palette), 1);
    EXPECT_EQ(odcmLookupACI(MakeColorRef(0, 0, 0), palette), 7);  // 7 before the black of 250…
    EXPECT_EQ(odcmLookupACI(MakeColorRef(255, 255, 255), palette), 255);
    // index 10 repeats red: the lowest index wins the tie
    EXPECT_EQ(palette[10], palette[1]);
}

TEST(CadkitColors, EntityColorKeepsItsMethod)
{
    EXPECT_TRUE(EntityColor().isByLayer());
    EXPECT_EQ(EntityColor::fromIndex(256).colorIndex(), 256);
    EXPECT_TRUE(EntityColor::fromIndex(0).isByBlock());
    EntityColor c = EntityColor::fromRGB(250, 2, 3);
    EXPECT_TRUE(c.isByColor());
    EXPECT_EQ(c.red(), 250);
    // An RGB colour still answers an index, that of a near palette entry: 250,2,3 lies at squared
    // distance 25 + 4 + 9 = 38 from the pure red of index 1.
    EXPECT_EQ(c.colorIndex(), 1);
    EXPECT_THROW(EntityColor::fromIndex(-1), Error);
}

TEST(CadkitColors, LookupMatchesANearestSearchOverEzdxfsTable)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (apt install python3-ezdxf)";
    // Setting entry 7 to 0 makes ezdxf's table agree with the light palette's black. The search
    // starts at index 1, and its strict comparison keeps the lowest index on a tie, as the lookup
    // must.
    const char* script = R"(
from ezdxf.colors import DXF_DEFAULT_COLORS
table = list(DXF_DEFAULT_COLORS)
table[7] = 0
out = []
for r in range(0, 256, 17):
    for g in range(0, 256, 51):
        for b in range(0, 256, 85):
            best, bd = 1, None
            for i in range(1, 256):
                c = table[i]
                d = (r - (c >> 16 & 255))**2 + (g - (c >> 8 & 255))**2 + (b - (c & 255))**2
                if bd is None or d < bd:
                    best, bd = i, d
            out.append(f"{r} {g} {b} {best}")
print("\n".join(out))
)";
    RunResult result = RunEzdxf(script, "");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::istringstream lines(result.output);
    int r, g, b, expected, count = 0;
    while (lines >> r >> g >> b >> expected) {
        EXPECT_EQ(odcmLookupACI(MakeColorRef(r, g, b), odcmAcadLightPalette()), expected) << r << " " << g << " " << b;
        ++count;
    }
    // The steps 17, 51 and 85 give 16, 6 and 4 values, 384 colours in all. Without this count,
    // empty or cut-off output would pass the loop unnoticed.
    EXPECT_EQ(count, 16 * 6 * 4);
}
