// A kept build state is kept again when any byte of the settings that a
// build may read changes, and only then: the check skips exactly the spans
// no build reads and the counters.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/owed_settings.h"
#include "engine/model/type_data.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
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

// A read holds the settings: after its first check the state kept is
// answered again without a compare, so every way the settings or the view
// can change while a hold is open must still give a new state.
TEST_F(OwedSettingsTest, EveryChangeMetUnderAHoldMakesANewKeptState)
{
    DocumentModel* const document = NewDocument();
    DocumentModel* const other = NewDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(other, nullptr);
    // Answers are asked for, not compared on the side: a wrong one shows.
    SetHeldSettingsVerified(false);
    other->itsDocState->viewOrientation = 7;
    const float viewFactor = gViewFactor;
    const struct {
        const char* name;
        std::function<uint32_t()> changeAndKeep;
    } changes[] = {
        {"a settings write that releases the hold",
         [] {
             ++CurrentDocState()->viewOrientation;
             ReleaseHeldSettings();
             return KeepOwedBuildState();
         }},
        {"a view global",
         [] {
             gViewFactor = std::bit_cast<float>(std::bit_cast<uint32_t>(gViewFactor) ^ 1u);
             return KeepOwedBuildState();
         }},
        {"a nested read",
         [] {
             ++CurrentDocState()->viewOrientation;
             ScopedSettingsHeld nested;
             return KeepOwedBuildState();
         }},
        {"another document",
         [other] {
             gCurDocument = other;
             return KeepOwedBuildState();
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        gCurDocument = document;
        gViewFactor = viewFactor;
        document->itsDocState->viewOrientation = 0;
        ScopedSettingsHeld held;
        const uint32_t kept = KeepOwedBuildState();
        ASSERT_NE(kept, 0u);
        EXPECT_EQ(KeepOwedBuildState(), kept);
        EXPECT_EQ(change.changeAndKeep(), kept + 1);
    }
    gCurDocument = document;
    gViewFactor = viewFactor;

    // A write under a hold that ended is seen by the next check.
    uint32_t kept = 0;
    {
        ScopedSettingsHeld held;
        kept = KeepOwedBuildState();
        ++document->itsDocState->viewOrientation;
    }
    EXPECT_EQ(KeepOwedBuildState(), kept + 1);
}

// A piece owed from an earlier read is built in that read's settings, put in
// place and taken away around the build: each way is a change under a hold.
TEST_F(OwedSettingsTest, AnOwedBuildUnderAHoldMakesANewKeptStateEachWay)
{
    ASSERT_NE(NewDocument(), nullptr);
    SetHeldSettingsVerified(false);
    DocState* const settings = CurrentDocState();
    settings->viewOrientation = 1;
    Objex wall{};
    wall.owedState = KeepOwedBuildState();
    ASSERT_NE(wall.owedState, 0u);
    settings->viewOrientation = 2;
    ScopedSettingsHeld held;
    const uint32_t kept = KeepOwedBuildState();
    EXPECT_EQ(kept, wall.owedState + 1);
    {
        ScopedOwedBuildState state(&wall);
        EXPECT_EQ(settings->viewOrientation, 1);
        EXPECT_EQ(KeepOwedBuildState(), kept + 1);
    }
    EXPECT_EQ(KeepOwedBuildState(), kept + 2);
}

// The tests compare every answer given under a hold: a writer that does not
// release the hold stops the program instead of passing.
TEST_F(OwedSettingsTest, AWriteThatDoesNotReleaseTheHoldIsCaughtInTheTests)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(NewDocument(), nullptr);
    EXPECT_DEATH(
        {
            ScopedSettingsHeld held;
            KeepOwedBuildState();
            ++CurrentDocState()->viewOrientation;
            KeepOwedBuildState();
        },
        "the settings changed while a read held them");
}

}  // namespace
