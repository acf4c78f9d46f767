// A kept build state is kept again when any byte of the settings that a
// build may read changes, and only then: the check skips exactly the spans
// no build reads and the counters.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/owed_settings.h"
#include "engine/model/type_data.h"
#include "tests/support/engine_fixture.h"

#include <cstddef>
#include <cstring>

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

}  // namespace
