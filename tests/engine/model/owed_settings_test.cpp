// A kept build state is kept again when any byte of the settings that a
// build may read changes, and only then: the check skips exactly the spans
// no build reads and the counters.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/owed_settings.h"
#include "engine/model/type_data.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

class OwedSettingsTest : public EngineTest {};

bool Skipped(std::size_t offset)
{
    for (const SettingsSpan& span : kSettingsNoBuildReads)
        if (offset >= span.offset && offset < span.offset + span.size)
            return true;
    return offset >= offsetof(DocState, nextObjectID) && offset < offsetof(DocState, nextPointID) + sizeof(uint32_t);
}

TEST_F(OwedSettingsTest, EveryByteButTheUnreadSpansAndTheCountersMakesANewKeptState)
{
    ASSERT_NE(NewDocument(), nullptr);
    auto* bytes = reinterpret_cast<unsigned char*>(CurrentDocState());
    uint32_t kept = KeepOwedBuildState();
    ASSERT_NE(kept, 0u);
    EXPECT_EQ(KeepOwedBuildState(), kept);
    std::size_t skipped = 0;
    for (std::size_t offset = 0; offset < sizeof(DocState); ++offset) {
        bytes[offset] ^= 0x5Au;
        const uint32_t now = KeepOwedBuildState();
        if (Skipped(offset)) {
            ++skipped;
            EXPECT_EQ(now, kept) << "byte " << offset;
        } else {
            EXPECT_EQ(now, kept + 1) << "byte " << offset;
        }
        // Back as it was: kept once more unless the change was skipped.
        bytes[offset] ^= 0x5Au;
        const uint32_t back = KeepOwedBuildState();
        EXPECT_EQ(back, Skipped(offset) ? kept : kept + 2) << "byte " << offset;
        kept = back;
    }
    EXPECT_GT(skipped, sizeof(DocState) / 2);
}

// So is the view a build reads: a change of any one of its globals, down to
// its lowest bit or the sign of a zero, and putting it back.
TEST_F(OwedSettingsTest, EveryViewGlobalMakesANewKeptState)
{
    ASSERT_NE(NewDocument(), nullptr);
    float* const globals[] = {&gXViewAngle,   &gYViewAngle,    &gCosXAngle,     &gSinXAngle,
                              &gCosYAngle,    &gSinYAngle,     &gViewDistance,  &gViewFactor,
                              &gGlobalXOffset, &gGlobalYOffset, &gGlobalZOffset};
    const auto flipped = [](float value, uint32_t bits) {
        return std::bit_cast<float>(std::bit_cast<uint32_t>(value) ^ bits);
    };
    // Each global a value of its own, so that a compare taking one global for
    // another sees a change where there is none.
    float before[std::size(globals)];
    for (std::size_t i = 0; i < std::size(globals); ++i) {
        before[i] = *globals[i];
        *globals[i] = 1.5f + static_cast<float>(i);
    }
    uint32_t kept = KeepOwedBuildState();
    ASSERT_NE(kept, 0u);
    for (std::size_t i = 0; i < std::size(globals); ++i) {
        for (const uint32_t bits : {1u, 0x80000000u}) {
            SCOPED_TRACE(testing::Message() << "global " << i << ", bits " << bits);
            const float was = *globals[i];
            *globals[i] = flipped(was, bits);
            EXPECT_EQ(KeepOwedBuildState(), kept + 1);
            EXPECT_EQ(KeepOwedBuildState(), kept + 1);
            *globals[i] = was;
            EXPECT_EQ(KeepOwedBuildState(), kept + 2);
            kept += 2;
        }
    }
    const uint8_t perspective = gPerspective;
    gPerspective = perspective ? 0 : 1;
    EXPECT_EQ(KeepOwedBuildState(), kept + 1);
    gPerspective = perspective;
    EXPECT_EQ(KeepOwedBuildState(), kept + 2);
    for (std::size_t i = 0; i < std::size(globals); ++i)
        *globals[i] = before[i];
}

}  // namespace
