/*
 * Turns a constant table of lengths, counts and textures into a complete fireplace record. The
 * public setters hand their style's table to SetStyleDefaults, which picks the inch or centimetre
 * lengths by the current document's unit system, clears the record through InitializeFireplace and
 * then writes the lengths, include flags and textures over it. The clearing has to come first,
 * since it would wipe whatever was written before it. Elements beyond a table's counts therefore
 * keep their cleared values, and the colours remain unset in every style.
 */
#include "tools/flarion/fireplace_defaults.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "tools/flarion/fireplace_state.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kImperialUnitSystem = 3;
constexpr uint16_t kUnsetComponent = 65535;
constexpr int16_t kFullScale = 100;

constexpr RGBColor kUnsetColor{kUnsetComponent, kUnsetComponent, kUnsetComponent};
constexpr ShortPoint kFullTextureScale{kFullScale, kFullScale};

// The built-in textures of the defaults.
constexpr int32_t kBrickTexture = 866;
constexpr int32_t kFireboxTexture = 876;
constexpr int32_t kPotTexture = 953;
constexpr int32_t kMantelTexture = 1358;
constexpr int32_t kPeninsulaFaceTexture = 1400;
constexpr int32_t kPeninsulaHearthTexture = 2084;
constexpr int32_t kPeninsulaMantelTexture = 2221;

// The lengths of one style in one measurement system (inches or
// centimetres); elements a style does not have stay 0.
struct DefaultLengths {
    // The tables below fill these fields by position, so a field moved or added here must be moved
    // or added in each table too. A short inner list leaves the rest at 0: {40} for three face
    // depths gives 40, 0, 0.
    float faceWidth[kFireplaceFaces];
    float faceHeight[kFireplaceFaces];
    float faceDepth[kFireplaceFaces];
    float fireboxWidth[kFireplaceFireboxes];
    float fireboxHeight[kFireplaceFireboxes];
    float fireboxDepth[kFireplaceFireboxes];
    float fireboxElevation[kFireplaceFireboxes];
    float hearthWidth[kFireplaceFaces];
    float hearthHeight[kFireplaceFaces];
    float hearthDepth[kFireplaceFaces];
    float mantleWidth[kFireplaceFaces];
    float mantleHeight[kFireplaceFaces];
    float mantleDepth[kFireplaceFaces];
    float mantleElevation[kFireplaceFaces];
    // These four stand unbraced in the tables: 24, 96, 24, 55 is a chimney 24 wide, 96 high and 24
    // deep at elevation 55.
    float chimneyWidth;
    float chimneyHeight;
    float chimneyDepth;
    float chimneyElevation;
    float chimneyPotWidth[kChimneyPots];
    float chimneyPotHeight[kChimneyPots];
    float chimneyPotDepth[kChimneyPots];
    float chimneyPotElevation[kChimneyPots];
};

// The counts are loop bounds over the record's arrays and must not exceed their sizes. They are
// separate because a style can have more faces than textured ones: the peninsula has three faces
// and one face texture.
struct StyleDefaults {
    FireplaceStyle style;
    int16_t faceCount;  // faces, hearths and mantels 0 to faceCount - 1 are included
    int fireboxCount;   // fireboxes with the firebox texture
    int potCount;       // pots included, with the pot texture
    int faceTextureCount;  // faces with the face texture
    int32_t faceTexture;
    int32_t hearthTexture;
    int32_t mantelTexture;
    DefaultLengths imperial;  // inches
    DefaultLengths metric;    // centimetres
};

// The metric lengths are round figures of their own, not conversions: 60 inches stands beside 150
// cm, which is about 59.06 inches. The pot elevation is face height plus chimney height, 55 + 96 =
// 151 and 140 + 240 = 380.
constexpr StyleDefaults kSingle{
    kSingleFireplace, 1, 1, 1, 1, kBrickTexture, kBrickTexture, kMantelTexture,
    {{60}, {55}, {36}, {36}, {28}, {24}, {15}, {60}, {10}, {18}, {48}, {4}, {6}, {2},
     24, 96, 24, 55, {6}, {10}, {6}, {151}},
    {{150}, {140}, {90}, {90}, {70}, {60}, {40}, {150}, {25}, {45}, {120}, {10}, {15}, {5},
     60, 240, 60, 140, {15}, {25}, {15}, {380}},
};

// Index 0 is the Front and index 1 the Back, in the lengths of both systems.
constexpr StyleDefaults kSplit{
    kSplitFireplace, 2, 2, 2, 2, kBrickTexture, kBrickTexture, kMantelTexture,
    {{60, 60}, {55, 55}, {24, 24}, {36, 36}, {28, 28}, {20, 20}, {15, 15},
     {60, 60}, {10, 10}, {18, 18}, {48, 48}, {4, 4}, {6, 6}, {2, 2},
     24, 96, 24, 55, {6, 6}, {10, 10}, {6, 6}, {151, 151}},
    {{150, 150}, {140, 140}, {60, 60}, {90, 90}, {70, 70}, {50, 50}, {40, 40},
     {150, 150}, {25, 25}, {45, 45}, {120, 120}, {10, 10}, {15, 15}, {5, 5},
     60, 240, 60, 140, {15, 15}, {25, 25}, {15, 15}, {380, 380}},
};

// The corner's face width follows from its depth when it is built.
constexpr StyleDefaults kCorner{
    kCornerFireplace, 1, 1, 1, 1, kBrickTexture, kBrickTexture, kMantelTexture,
    {{0}, {55}, {30}, {36}, {28}, {14}, {15}, {60}, {10}, {18}, {48}, {4}, {6}, {2},
     24, 96, 24, 55, {6}, {10}, {6}, {151}},
    {{0}, {140}, {75}, {90}, {70}, {35}, {40}, {150}, {25}, {45}, {120}, {10}, {15}, {5},
     60, 240, 60, 140, {15}, {25}, {15}, {380}},
};

// One body depth (the Front's); only the Front face carries a texture.
constexpr StyleDefaults kPeninsula{
    kPeninsulaFireplace, 3, 1, 1, 1, kPeninsulaFaceTexture, kPeninsulaHearthTexture, kPeninsulaMantelTexture,
    {{40, 60, 60}, {65, 65, 65}, {40}, {36}, {28}, {36}, {26},
     {60, 40, 40}, {10, 10, 10}, {18, 18, 18}, {38, 38, 38}, {2, 2, 2}, {6, 6, 6}, {2, 2, 2},
     24, 76, 24, 75, {6}, {10}, {6}, {151}},
    {{100, 150, 150}, {165, 165, 165}, {100}, {85}, {70}, {90}, {65},
     {150, 100, 100}, {25, 25, 25}, {45, 45, 45}, {95, 95, 95}, {5, 5, 5}, {15, 15, 15}, {5, 5, 5},
     60, 195, 60, 165, {15}, {25}, {15}, {380}},
};

// The one firebox runs through the body; its back element sizes the opening
// in the Back face.
constexpr StyleDefaults kSplitSingle{
    kSplitSingleFireplace, 2, 2, 2, 2, kBrickTexture, kBrickTexture, kMantelTexture,
    {{60, 60}, {55, 55}, {24, 24}, {36, 36}, {28, 28}, {48, 48}, {15, 15},
     {60, 60}, {10, 10}, {18, 18}, {48, 48}, {4, 4}, {6, 6}, {2, 2},
     24, 96, 24, 55, {6, 6}, {10, 10}, {6, 6}, {151, 151}},
    {{150, 150}, {140, 140}, {60, 60}, {90, 90}, {70, 70}, {120, 120}, {40, 40},
     {150, 150}, {25, 25}, {45, 45}, {120, 120}, {10, 10}, {15, 15}, {5, 5},
     60, 240, 60, 140, {15, 15}, {25, 25}, {15, 15}, {380, 380}},
};

// Inches from a default length: centimetres become the float nearest to
// cm / 2.54, computed in double so that the quotient is rounded once.
class LengthConverter {
public:
    explicit LengthConverter(bool metric) : metric_(metric) {}

    float operator()(float length) const
    {
        return metric_ ? static_cast<float>(static_cast<double>(length) / 2.54) : length;
    }
    // Sharing N between both parameters makes the compiler refuse a table array whose length
    // differs from the record's.
    template <std::size_t N>
    void Fill(float (&target)[N], const float (&lengths)[N]) const
    {
        for (std::size_t i = 0; i < N; ++i)
            target[i] = (*this)(lengths[i]);
    }

private:
    bool metric_;
};

// Each length is copied by name, so a new one needs its line here as well; without it the record
// would keep the 0 left by the clearing.
void SetLengths(FireplaceState& s, const DefaultLengths& d, const LengthConverter& inches)
{
    inches.Fill(s.faceWidth, d.faceWidth);
    inches.Fill(s.faceHeight, d.faceHeight);
    inches.Fill(s.faceDepth, d.faceDepth);
    inches.Fill(s.fireboxWidth, d.fireboxWidth);
    inches.Fill(s.fireboxHeight, d.fireboxHeight);
    inches.Fill(s.fireboxDepth, d.fireboxDepth);
    inches.Fill(s.fireboxElevation, d.fireboxElevation);
    inches.Fill(s.hearthWidth, d.hearthWidth);
    inches.Fill(s.hearthHeight, d.hearthHeight);
    inches.Fill(s.hearthDepth, d.hearthDepth);
    inches.Fill(s.mantleWidth, d.mantleWidth);
    inches.Fill(s.mantleHeight, d.mantleHeight);
    inches.Fill(s.mantleDepth, d.mantleDepth);
    inches.Fill(s.mantleElevation, d.mantleElevation);
    s.chimneyWidth = inches(d.chimneyWidth);
    s.chimneyHeight = inches(d.chimneyHeight);
    s.chimneyDepth = inches(d.chimneyDepth);
    s.chimneyElevation = inches(d.chimneyElevation);
    inches.Fill(s.chimneyPotWidth, d.chimneyPotWidth);
    inches.Fill(s.chimneyPotHeight, d.chimneyPotHeight);
    inches.Fill(s.chimneyPotDepth, d.chimneyPotDepth);
    inches.Fill(s.chimneyPotElevation, d.chimneyPotElevation);
}

void SetStyleDefaults(FireplaceState* state, const StyleDefaults& d)
{
    // Checked before anything is cleared, so that a call without settings leaves the present
    // design intact.
    const DocState* settings = CurrentDocState();
    if (!state || !settings)
        return;
    InitializeFireplace(state);
    FireplaceState& s = *state;
    s.style = d.style;
    s.defaultStyle = d.style;
    s.faceCount = d.faceCount;
    s.activeFace = 0;
    s.rotationAngle = 0.0f;

    // One flag picks both the table and the converter, and they must agree: the metric table read
    // as inches would make a 150 cm face 150 inches wide.
    const bool metric = settings->unitSystem != kImperialUnitSystem;
    const LengthConverter inches(metric);
    // One step is a whole unit of the document's system, stored in inches: 1 for imperial, about
    // 0.394 for a centimetre.
    s.incrementAmount = inches(1.0f);
    SetLengths(s, metric ? d.metric : d.imperial, inches);

    // Faces from faceCount on keep the 0 flags of the cleared record, so a single fireplace
    // includes face 0 alone.
    for (int face = 0; face < d.faceCount; ++face) {
        s.faceInclude[face] = 1;
        s.hearthInclude[face] = 1;
        s.mantleInclude[face] = 1;
        s.hearthTextureID[face] = d.hearthTexture;
        s.mantleTextureID[face] = d.mantelTexture;
    }
    // Runs over its own count: the peninsula's faces 1 and 2 are included above but keep texture
    // 0.
    for (int face = 0; face < d.faceTextureCount; ++face)
        s.faceTextureID[face] = d.faceTexture;
    for (int firebox = 0; firebox < d.fireboxCount; ++firebox)
        s.fireboxTextureID[firebox] = kFireboxTexture;
    s.chimneyInclude = 1;
    s.chimneyTextureID = kBrickTexture;
    // With a potCount of 1 the second pot stays excluded, which PotsShown and BuildChimneyPots
    // rely on in the split styles.
    for (int pot = 0; pot < d.potCount; ++pot) {
        s.chimneyPotInclude[pot] = 1;
        s.chimneyPotTextureID[pot] = kPotTexture;
    }
    s.angledHearth = 0;
}

}  // namespace

void InitializeFireplace(FireplaceState* state)
{
    if (!state)
        return;
    // Saved across the assignment below, which replaces the whole record, these words included.
    const uint32_t reserved1 = state->reserved1;
    const uint32_t reserved2 = state->reserved2;
    *state = FireplaceState{};
    state->reserved1 = reserved1;
    state->reserved2 = reserved2;
    // Zero components would mean black, a real colour, so the unset value has to be written into
    // every colour after the clearing.
    std::ranges::fill(state->faceColor, kUnsetColor);
    std::ranges::fill(state->fireboxColor, kUnsetColor);
    std::ranges::fill(state->hearthColor, kUnsetColor);
    std::ranges::fill(state->mantleColor, kUnsetColor);
    state->chimneyColor = kUnsetColor;
    std::ranges::fill(state->chimneyPotColor, kUnsetColor);
    // A scale left at 0 would shrink the textures to nothing; both directions start at full size
    // instead.
    std::ranges::fill(state->faceTextureScale, kFullTextureScale);
    std::ranges::fill(state->fireboxTextureScale, kFullTextureScale);
    std::ranges::fill(state->hearthTextureScale, kFullTextureScale);
    std::ranges::fill(state->mantleTextureScale, kFullTextureScale);
    state->chimneyTextureScale = kFullTextureScale;
    std::ranges::fill(state->chimneyPotTextureScale, kFullTextureScale);
}

void SetSingleFireplaceDefaults(FireplaceState* state) { SetStyleDefaults(state, kSingle); }
void SetSplitFireplaceDefaults(FireplaceState* state) { SetStyleDefaults(state, kSplit); }
void SetCornerFireplaceDefaults(FireplaceState* state) { SetStyleDefaults(state, kCorner); }
void SetPeninsulaFireplaceDefaults(FireplaceState* state) { SetStyleDefaults(state, kPeninsula); }
void SetSplitSingleFireplaceDefaults(FireplaceState* state) { SetStyleDefaults(state, kSplitSingle); }

// An unlisted style, kNoFireplace included, leaves the record as it is rather than clearing it.
void SetFireplaceStyleDefaults(FireplaceState* state, int style)
{
    switch (style) {
    case kSingleFireplace: SetSingleFireplaceDefaults(state); break;
    case kSplitFireplace: SetSplitFireplaceDefaults(state); break;
    case kCornerFireplace: SetCornerFireplaceDefaults(state); break;
    case kPeninsulaFireplace: SetPeninsulaFireplaceDefaults(state); break;
    case kSplitSingleFireplace: SetSplitSingleFireplaceDefaults(state); break;
    default: break;
    }
}
