/*
 * Brings one fireplace dimension within limits worked out from the current record, writing only
 * through the pointer the caller passes. ValidateInput gathers the other dimensions into a
 * References, and ApplyRules picks the rule for the kind, which runs small raise and cut steps in
 * a fixed order. A later step may override an earlier one, so reordering them changes the result
 * wherever limits conflict. The same rules supply the fallback for a value that is not finite, by
 * being run on the lowest float.
 */
#include "tools/flarion/fireplace_rules.h"

#include "tools/flarion/fireplace_frame.h"
#include "tools/flarion/fireplace_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kLargest = 999.0f;
constexpr float kLargestDepth = 997.0f;
constexpr float kLargestCornerDepth = 499.5f;
constexpr float kCornerOpening = 0.8f;  // the corner firebox's opening across its depth

// A value below x becomes x; true when it did.
bool Raise(float& v, float x)
{
    if (v >= x)
        return false;
    v = x;
    return true;
}

void Cut(float& v, float x) { v = std::min(v, x); }

// Applies one limit at most. When low exceeds high the result depends on the side the value came
// from: with low 5 and high 3, a 4 becomes 5 but a 6 becomes 3.
void RaiseElseCut(float& v, float low, float high)
{
    if (!Raise(v, low))
        Cut(v, high);
}

// The other dimensions a rule compares with, for one face (or pot) index.
struct References {
    const FireplaceState& s;
    int f;      // face, or pot for the pot kinds
    int face;   // W, H, D
    int box;    // FW, FH, FD, FE
    float W, H, D;
    float FW, FH, FD, FE;
    float MW, MH, ME;
    float ChW, ChD;

    References(const FireplaceState& state, int index)
        : s(state), f(IsFace(index) ? index : 0)
    {
        // The peninsula keeps its body size in element 0 for all its sides, while f still names
        // the side whose mantel is looked up.
        face = s.style == kPeninsulaFireplace ? 0 : f;
        // There are only two fireboxes for three faces, so the index is held to 1; the two styles
        // with a single firebox use element 0.
        box = (s.style == kPeninsulaFireplace || s.style == kSplitSingleFireplace) ? 0 : std::min(f, 1);
        W = s.faceWidth[face];
        H = s.faceHeight[face];
        D = s.faceDepth[face];
        FW = s.fireboxWidth[box];
        FH = s.fireboxHeight[box];
        FD = s.fireboxDepth[box];
        FE = s.fireboxElevation[box];
        // A component that is switched off counts as 0, so the sizes still stored for it do not
        // restrict the others.
        const bool mantel = s.mantleInclude[f] != 0;
        MW = mantel ? s.mantleWidth[f] : 0.0f;
        MH = mantel ? s.mantleHeight[f] : 0.0f;
        ME = mantel ? s.mantleElevation[f] : 0.0f;
        ChW = s.chimneyInclude ? s.chimneyWidth : 0.0f;
        ChD = s.chimneyInclude ? s.chimneyDepth : 0.0f;
    }

    bool Split() const { return IsSplitStyle(s); }
    // Does not look at mantleInclude; callers test the flag first.
    float MantelRise(int i) const { return s.mantleHeight[i] + s.mantleElevation[i]; }
};

void FaceWidth(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    switch (s.style) {
    case kSingleFireplace:
    case kPeninsulaFireplace:
        Raise(v, std::max({5.0f, r.MW, r.ChW, r.FW + 4}));
        Cut(v, kLargest);
        // Has an effect only when FW + 4 is over the cap: a firebox of 1000 has just had its face
        // cut to 999, and this lifts it to 1004.
        if (r.ChW < r.FW + 4)
            Raise(v, r.FW + 4);
        break;
    case kSplitFireplace:
    case kSplitSingleFireplace: {
        RaiseElseCut(v, 5.0f, kLargest);
        // Each side asks for its mantel's width or, without one, its firebox plus 4. A front
        // mantel of 60, a back firebox of 36 and a chimney of 30 give 60.
        float widest = r.ChW;
        for (int i = 0; i < 2; ++i)
            widest = std::max(widest, s.mantleInclude[i] ? s.mantleWidth[i] : s.fireboxWidth[i] + 4);
        Raise(v, widest);
        // A mantel may be narrower than its firebox plus 4, so this face's own firebox is checked
        // as well.
        Raise(v, r.FW + 4);
        break;
    }
    case kCornerFireplace:
        RaiseElseCut(v, 5.0f, kLargest);
        if (r.ChW < r.FW + 4)
            Raise(v, r.FW + 4);
        break;
    default: break;
    }
}

void FaceHeight(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    if (r.Split()) {
        RaiseElseCut(v, 3.0f, kLargest);
        // Both sides share one height, so the taller stack decides. Elevation 12 and height 30
        // need 44 without a mantel, and 56 with one that is 8 high at elevation 6.
        float tallest = 0.0f;
        for (int i = 0; i < 2; ++i)
            tallest = std::max(tallest, s.fireboxElevation[i] + s.fireboxHeight[i] +
                                            (s.mantleInclude[i] ? s.mantleElevation[i] + s.mantleHeight[i] : 2.0f));
        Raise(v, tallest);
        return;
    }
    // Here the 2 inches above the opening stay a minimum even with a mantel: one whose elevation
    // and height add up to 1 still counts as 2.
    RaiseElseCut(v, std::max(3.0f, r.FE + r.FH + std::max(r.ME + r.MH, 2.0f)), kLargest);
}

// Styles 2 and 5: the two halves together hold the chimney.
void SplitDepthHoldsChimney(float& v, const References& r)
{
    // With halves of 10 and 12 under a chimney 30 deep, the 10 becomes 18. Only the half being
    // edited changes.
    const float other = r.s.faceDepth[r.f == 1 ? 0 : 1];
    if (r.s.chimneyInclude && v + other < r.ChD)
        v = r.ChD - other;
}

void FaceDepth(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    switch (s.style) {
    case kSingleFireplace: RaiseElseCut(v, std::max({3.0f, r.FD + 2, r.ChD}), kLargestDepth); break;
    case kPeninsulaFireplace: {
        // The mantels of sides 1 and 2 run along the depth, so it is their widths that set a
        // minimum here.
        float low = std::max({3.0f, r.FD + 2, r.ChD});
        for (int side = 1; side <= 2; ++side)
            if (s.mantleInclude[side])
                low = std::max(low, s.mantleWidth[side]);
        RaiseElseCut(v, low, kLargestDepth);
        break;
    }
    case kSplitFireplace:
        RaiseElseCut(v, 3.0f, kLargest);
        // This step and the next can only deepen the half, and both come after the cap, so they
        // may carry it past 999.
        SplitDepthHoldsChimney(v, r);
        Raise(v, s.fireboxDepth[std::min(r.f, 1)] + 2);
        break;
    case kSplitSingleFireplace:
        if (v < 3.0f)
            v = r.FD + 2;
        else
            Cut(v, kLargestDepth);
        SplitDepthHoldsChimney(v, r);
        break;
    case kCornerFireplace: {
        Raise(v, r.ChW / 2);
        Raise(v, r.ChD);
        if (r.MW > r.ChW)
            Raise(v, r.MW / 2);
        // The room behind the firebox, doubled, must hold this opening. A firebox 40 wide needs
        // 0.8 * 40 + 2 = 34, so with a firebox depth of 20 the face depth is at least 37.
        const float opening = kCornerOpening * r.FW + 2;
        if (2 * (v - r.FD) < opening)
            v = opening / 2 + r.FD;
        // Runs last, so the corner's cap wins over the chimney, mantel and firebox minimums above.
        RaiseElseCut(v, 3.0f, kLargestCornerDepth);
        break;
    }
    default: break;
    }
}

void FireboxWidth(float& v, const References& r)
{
    // The corner relation of FaceDepth solved for the width, without its extra 2 inches: depth 37
    // and firebox depth 20 allow 34 / 0.8 = 42.5.
    if (r.s.style == kCornerFireplace && kCornerOpening * v > 2 * (r.D - r.FD))
        v = 2 * (r.D - r.FD) / kCornerOpening;
    RaiseElseCut(v, 1.0f, r.W - 4);
}

// Firebox height (kind 4) and elevation (kind 6) leave the same room under
// the mantel: `other` is the elevation for the height and the height for
// the elevation.
void FireboxUpright(float& v, const References& r, float other, float lowOneToThree)
{
    const FireplaceState& s = r.s;
    switch (s.style) {
    case kSingleFireplace:
    case kSplitFireplace:
    case kCornerFireplace:
        // With H 60 and `other` 12, a mantel 8 high at elevation 6 leaves 34; without a mantel 2
        // inches stay free and 46 is left.
        RaiseElseCut(v, lowOneToThree, s.mantleInclude[r.f] ? r.H - (r.ME + r.MH + other) : r.H - other - 2);
        break;
    case kPeninsulaFireplace: {
        Raise(v, 1.0f);
        bool anyMantel = false;
        // Starts at the largest float so that the first mantel found sets the room; the tightest
        // of the three sides then decides, as they share one firebox.
        float room = std::numeric_limits<float>::max();
        for (int i = 0; i < kFireplaceFaces; ++i) {
            if (!s.mantleInclude[i])
                continue;
            anyMantel = true;
            room = std::min(room, r.H - (other + r.MantelRise(i)));
        }
        // Raise and Cut both run here, unlike in RaiseElseCut, so the upper limit wins: with 0.5
        // of room, a 0 is raised to 1 and then cut to 0.5.
        Cut(v, anyMantel ? room : r.H - other - 2);
        break;
    }
    case kSplitSingleFireplace: {
        Raise(v, 0.0f);
        // One opening passes under both mantels, so the larger rise counts: rises of 8 and 14 with
        // H 60 and `other` 12 leave 34.
        float rise = 0.0f;
        for (int i = 0; i < 2; ++i)
            if (s.mantleInclude[i])
                rise = std::max(rise, r.MantelRise(i));
        Cut(v, r.H - other - rise);
        break;
    }
    default: break;
    }
}

void FireboxDepth(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    if (s.style == kSplitSingleFireplace) {
        // The firebox runs through both halves, so its depth follows from them and the value
        // passed in is ignored: 12 and 14 give 26.
        v = s.faceDepth[0] + s.faceDepth[1];
        return;
    }
    RaiseElseCut(v, 1.0f, r.D - 2);
    // The corner relation solved for the firebox depth: face depth 37 and width 40 leave 37 - 16 =
    // 21. It comes last and so wins over the minimum of 1.
    if (s.style == kCornerFireplace && 2 * (r.D - v) < kCornerOpening * r.FW)
        v = r.D - kCornerOpening / 2 * r.FW;
}

void ChimneyWidth(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    Raise(v, 1.0f);
    // Leaves before the pots are looked at, so a value over the face width comes back as that
    // width even when a stored pot is wider.
    if (v > r.W) {
        v = r.W;
        return;
    }
    if (!r.Split()) {
        Raise(v, s.chimneyPotWidth[0]);
        return;
    }
    for (int pot = 0; pot < kChimneyPots; ++pot)
        if (s.chimneyPotInclude[pot])
            Raise(v, s.chimneyPotWidth[pot]);
}

void ChimneyDepth(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    RaiseElseCut(v, 2.0f, r.Split() ? s.faceDepth[0] + s.faceDepth[1] : s.faceDepth[0]);
    if (!r.Split()) {
        Raise(v, s.chimneyPotDepth[0]);
        return;
    }
    // The pots count one behind the other: ChimneyWidth needs the widest, the depth needs their
    // sum, so 10 and 12 ask for 22.
    float pots = 0.0f;
    for (int pot = 0; pot < kChimneyPots; ++pot)
        if (s.chimneyPotInclude[pot])
            pots += s.chimneyPotDepth[pot];
    Raise(v, pots);
}

// Without a chimney the pots keep to the chimney the record still holds, so
// that switching it back on builds pots of a size.
void PotDepth(float& v, const References& r)
{
    const FireplaceState& s = r.s;
    // Read from the record and not from r.ChD, which is 0 while the chimney is off.
    const float chimney = s.chimneyDepth;
    RaiseElseCut(v, 1.0f, chimney);
    if (!r.Split())
        return;
    const int pot = r.f == 1 ? 1 : 0;
    const int other = 1 - pot;
    // The pots share the chimney's depth, and the one being edited gives way: in a chimney of 24
    // beside a pot of 14, a 12 becomes 10.
    if (s.chimneyPotInclude[other] && v + s.chimneyPotDepth[other] > chimney)
        v = chimney - s.chimneyPotDepth[other];
}

void ApplyRules(float& v, const References& r, int kind)
{
    const FireplaceState& s = r.s;
    switch (kind) {
    case kFaceWidthDimension: FaceWidth(v, r); break;
    case kFaceHeightDimension: FaceHeight(v, r); break;
    case kFaceDepthDimension: FaceDepth(v, r); break;
    case kFireboxWidthDimension: FireboxWidth(v, r); break;
    case kFireboxHeightDimension: FireboxUpright(v, r, r.FE, 1.0f); break;
    case kFireboxDepthDimension: FireboxDepth(v, r); break;
    case kFireboxElevationDimension: FireboxUpright(v, r, r.FH, 0.0f); break;
    case kHearthWidthDimension: RaiseElseCut(v, 1.0f, kLargest); break;
    case kHearthHeightDimension: RaiseElseCut(v, 1.0f, r.FH + r.FE); break;
    case kHearthDepthDimension: RaiseElseCut(v, 1.0f, kLargest); break;
    case kMantelWidthDimension: RaiseElseCut(v, 1.0f, r.W); break;
    // Mantel height and elevation share what the face has left above the opening: H 60, firebox 30
    // at elevation 12 and mantel elevation 6 leave 12 for the height.
    case kMantelHeightDimension: RaiseElseCut(v, 1.0f, r.H - (r.ME + r.FH + r.FE)); break;
    case kMantelDepthDimension: RaiseElseCut(v, 1.0f, kLargest); break;
    case kMantelElevationDimension: RaiseElseCut(v, 0.0f, r.H - (r.MH + r.FH + r.FE)); break;
    case kChimneyWidthDimension: ChimneyWidth(v, r); break;
    case kChimneyHeightDimension: RaiseElseCut(v, 1.0f, kLargest); break;
    case kChimneyDepthDimension: ChimneyDepth(v, r); break;
    case kChimneyPotWidthDimension: RaiseElseCut(v, 1.0f, s.chimneyWidth); break;
    case kChimneyPotHeightDimension: RaiseElseCut(v, 1.0f, kLargest); break;
    case kChimneyPotDepthDimension: PotDepth(v, r); break;
    default: break;
    }
}

}  // namespace

void ValidateInput(float* value, int index, int kind)
{
    if (!gCurFireplace || !value || kind < kFaceWidthDimension || kind > kChimneyPotDepthDimension)
        return;
    const References r(*gCurFireplace, index);
    if (std::isfinite(*value)) {
        ApplyRules(*value, r, kind);
        return;
    }
    // What the rules make of the smallest value is the lower limit; a style
    // without rules for the kind has none, and 0 stands in.
    float v = std::numeric_limits<float>::lowest();
    // The lowest float is below every minimum, so the raising steps bring it to the limit: an
    // infinite mantel depth becomes 1, not 999.
    ApplyRules(v, r, kind);
    *value = v == std::numeric_limits<float>::lowest() || !std::isfinite(v) ? 0.0f : v;
}
