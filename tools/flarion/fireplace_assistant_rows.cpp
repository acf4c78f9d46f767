/*
 * Decides which dimensions the measurement and chimney pages show, and carries a typed value from
 * a table row into gCurFireplace. A row names a dimension kind and an element, and
 * FireplaceDimensionField turns that pair into a pointer into the record, for storing and
 * validating alike. Storing writes the number as given. The matching validate function has to run
 * next, because it applies the rules and derives the sizes that have no row of their own. Without
 * a current record the store functions return false and the validators do nothing.
 */
#include "tools/flarion/fireplace_assistant_rows.h"

#include "tools/flarion/fireplace_rules.h"
#include "tools/flarion/fireplace_state.h"

#include <array>

namespace {

// In the order of the dimension kinds 0 to 13.
constexpr const char* kMeasurementLabels[] = {
    "Face Width",   "Face Height",   "Face Depth",   "Firebox Width",  "Firebox Height",
    "Firebox Depth", "Firebox Elevation", "Hearth Width", "Hearth Height", "Hearth Depth",
    "Mantel Width", "Mantel Height", "Mantel Depth", "Mantel Elevation",
};

// Builds a row table at compile time: each kind is both the position of its label and the kind
// stored in the row, while Index is the same for the whole table. Rows<2, 7, 8> would give Hearth
// Width and Hearth Height, both for element 2. The labels therefore have to stay in kind order.
template <int Index, int... Kinds>
constexpr std::array<AssistantRow, sizeof...(Kinds)> Rows()
{
    return {AssistantRow{kMeasurementLabels[Kinds], Kinds, Index}...};
}

constexpr auto kAllRows = Rows<0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13>();
// Kinds 0 and 1 are left out because the back width and height follow the front face.
constexpr auto kSplitBackRows = Rows<1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13>();
// Kind 0 is left out because a corner face's width is derived from its depth in
// ValidateMeasurementValues.
constexpr auto kCornerRows = Rows<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13>();
constexpr auto kPeninsulaRightRows = Rows<1, 7, 8, 9, 10, 11, 12, 13>();
constexpr auto kPeninsulaLeftRows = Rows<2, 7, 8, 9, 10, 11, 12, 13>();
// One firebox runs through the body: its depth is the body's.
constexpr auto kSplitSingleFrontRows = Rows<0, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13>();
// The back face keeps only its own depth, hearth and mantel; its firebox width, height and
// elevation are copied from the front during validation.
constexpr auto kSplitSingleBackRows = Rows<1, 2, 7, 8, 9, 10, 11, 12, 13>();

constexpr AssistantRow kChimneyRows[] = {
    {"Chimney Width", kChimneyWidthDimension, 0},
    {"Chimney Height", kChimneyHeightDimension, 0},
    {"Chimney Depth", kChimneyDepthDimension, 0},
};
constexpr AssistantRow kOnePotChimneyRows[] = {
    {"Chimney Width", kChimneyWidthDimension, 0},       {"Chimney Height", kChimneyHeightDimension, 0},
    {"Chimney Depth", kChimneyDepthDimension, 0},       {"Pot Width", kChimneyPotWidthDimension, 0},
    {"Pot Height", kChimneyPotHeightDimension, 0},      {"Pot Depth", kChimneyPotDepthDimension, 0},
};
// The last number picks the pot, so row 3 edits chimneyPotWidth[0] and row 6 edits
// chimneyPotWidth[1].
constexpr AssistantRow kTwoPotChimneyRows[] = {
    {"Chimney Width", kChimneyWidthDimension, 0},
    {"Chimney Height", kChimneyHeightDimension, 0},
    {"Chimney Depth", kChimneyDepthDimension, 0},
    {"Pot Width (Front Face)", kChimneyPotWidthDimension, 0},
    {"Pot Height (Front Face)", kChimneyPotHeightDimension, 0},
    {"Pot Depth (Front Face)", kChimneyPotDepthDimension, 0},
    {"Pot Width (Back Face)", kChimneyPotWidthDimension, 1},
    {"Pot Height (Back Face)", kChimneyPotHeightDimension, 1},
    {"Pot Depth (Back Face)", kChimneyPotDepthDimension, 1},
};

constexpr const char* kFrontOnly[] = {"Front Face"};
constexpr const char* kFrontAndBack[] = {"Front Face", "Back Face"};
constexpr const char* kThreeSides[] = {"Front Face", "Right Face", "Left Face"};

bool JoinsFaces(int style) { return style == kSplitFireplace || style == kSplitSingleFireplace; }

void Validate(int kind, int index) { ValidateInput(FireplaceDimensionField(kind, index), index, kind); }

// Runs the kinds in the order listed, so a caller can have the body sizes checked before the
// firebox sizes.
void ValidateKinds(std::initializer_list<int> kinds, int index)
{
    for (int kind : kinds)
        Validate(kind, index);
}

// Relies on the hearth and mantel kinds, 7 to 13, being consecutive.
void ValidateHearthAndMantel(int index)
{
    for (int kind = kHearthWidthDimension; kind <= kMantelElevationDimension; ++kind)
        Validate(kind, index);
}

// Both faces of a split body are one width and one height.
void JoinFaceSizes(FireplaceState& s)
{
    // The front face is the source, so this has to run after the front sizes are validated;
    // otherwise the back would keep the unchecked numbers.
    s.faceWidth[1] = s.faceWidth[0];
    s.faceHeight[1] = s.faceHeight[0];
}

}  // namespace

std::span<const char* const> MeasurementFaceTitles(int style)
{
    switch (style) {
    case kSingleFireplace:
    case kCornerFireplace: return kFrontOnly;
    case kSplitFireplace:
    case kSplitSingleFireplace: return kFrontAndBack;
    case kPeninsulaFireplace: return kThreeSides;
    default: return {};
    }
}

std::span<const AssistantRow> MeasurementRows(int style, int face)
{
    // Faces 0 to 2 of the styles 1 to 5.
    static const std::span<const AssistantRow> kRowsOfStyle[5][kFireplaceFaces] = {
        {kAllRows, {}, {}},
        {kAllRows, kSplitBackRows, {}},
        {kCornerRows, {}, {}},
        {kAllRows, kPeninsulaRightRows, kPeninsulaLeftRows},
        {kSplitSingleFrontRows, kSplitSingleBackRows, {}},
    };
    // Both subscripts below depend on this check. Style 4 with face 2, for example, reads entry
    // [3][2], the Left face's rows, while style 1 with face 1 passes the check and finds an empty
    // entry.
    if (style < kSingleFireplace || style > kSplitSingleFireplace || face < 0 || face >= kFireplaceFaces)
        return {};
    return kRowsOfStyle[style - 1][face];
}

// Unlike MeasurementRows, an unknown style still gets three rows here, which is why
// StoreChimneyValue checks the style itself.
std::span<const AssistantRow> ChimneyRows(int style)
{
    switch (style) {
    case kSingleFireplace:
    case kCornerFireplace:
    case kPeninsulaFireplace: return kOnePotChimneyRows;
    case kSplitFireplace:
    case kSplitSingleFireplace: return kTwoPotChimneyRows;
    default: return kChimneyRows;
    }
}

// The pointer leads into the live record, so a write through it changes the design at once. The
// element limit depends on the field: the face, hearth and mantel fields hold one element per
// face, the firebox and pot fields hold two, and the chimney's own sizes accept only element 0.
float* FireplaceDimensionField(int kind, int index)
{
    if (!gCurFireplace || index < 0)
        return nullptr;
    FireplaceState& s = *gCurFireplace;
    const auto faceField = [&](float (&field)[kFireplaceFaces]) {
        return index < kFireplaceFaces ? &field[index] : nullptr;
    };
    const auto pairField = [&](float (&field)[2]) { return index < 2 ? &field[index] : nullptr; };
    switch (kind) {
    case kFaceWidthDimension: return faceField(s.faceWidth);
    case kFaceHeightDimension: return faceField(s.faceHeight);
    case kFaceDepthDimension: return faceField(s.faceDepth);
    case kFireboxWidthDimension: return pairField(s.fireboxWidth);
    case kFireboxHeightDimension: return pairField(s.fireboxHeight);
    case kFireboxDepthDimension: return pairField(s.fireboxDepth);
    case kFireboxElevationDimension: return pairField(s.fireboxElevation);
    case kHearthWidthDimension: return faceField(s.hearthWidth);
    case kHearthHeightDimension: return faceField(s.hearthHeight);
    case kHearthDepthDimension: return faceField(s.hearthDepth);
    case kMantelWidthDimension: return faceField(s.mantleWidth);
    case kMantelHeightDimension: return faceField(s.mantleHeight);
    case kMantelDepthDimension: return faceField(s.mantleDepth);
    case kMantelElevationDimension: return faceField(s.mantleElevation);
    case kChimneyWidthDimension: return index == 0 ? &s.chimneyWidth : nullptr;
    case kChimneyHeightDimension: return index == 0 ? &s.chimneyHeight : nullptr;
    case kChimneyDepthDimension: return index == 0 ? &s.chimneyDepth : nullptr;
    case kChimneyPotWidthDimension: return pairField(s.chimneyPotWidth);
    case kChimneyPotHeightDimension: return pairField(s.chimneyPotHeight);
    case kChimneyPotDepthDimension: return pairField(s.chimneyPotDepth);
    default: return nullptr;
    }
}

bool StoreMeasurementValue(int face, int row, float inches)
{
    if (!gCurFireplace)
        return false;
    const std::span<const AssistantRow> rows = MeasurementRows(gCurFireplace->style, face);
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    const AssistantRow& r = rows[static_cast<std::size_t>(row)];
    if (float* field = FireplaceDimensionField(r.kind, r.index))
        *field = inches;
    // With style 2, face 0, row 1 and 48 inches, both faceHeight[0] and faceHeight[1] become 48.
    // The pointer cannot be null here: the record exists, and kinds 0 and 1 are per-face fields
    // that have an element 1.
    if (JoinsFaces(gCurFireplace->style) && face == 0 && r.kind <= kFaceHeightDimension)
        *FireplaceDimensionField(r.kind, 1) = inches;
    return true;
}

void ValidateMeasurementValues(int face)
{
    if (!gCurFireplace)
        return;
    FireplaceState& s = *gCurFireplace;
    switch (s.style) {
    case kSingleFireplace:
        ValidateKinds({0, 1, 2, 3, 4, 5, 6}, face);
        ValidateHearthAndMantel(face);
        break;
    case kSplitFireplace:
        // Each face has its own firebox, and its depth keeps to its rules
        // like the others: text that reads as no length would otherwise
        // leave a firebox without depth.
        if (face == 0) {
            ValidateKinds({0, 1, 2}, 0);
            JoinFaceSizes(s);
            ValidateKinds({3, 4, 5, 6}, 0);
            ValidateHearthAndMantel(0);
        } else if (face == 1) {
            ValidateKinds({2, 3, 4, 5, 6}, 1);
            ValidateHearthAndMantel(1);
        }
        break;
    case kCornerFireplace:
        ValidateKinds({1, 2}, face);
        // A depth of 20 gives a width of 40. The width is set after the depth is validated and
        // before the firebox kinds run, so those see the final face. The range check is needed
        // because the fields are indexed directly here.
        if (face >= 0 && face < kFireplaceFaces)
            s.faceWidth[face] = 2.0f * s.faceDepth[face];
        ValidateKinds({3, 4, 5, 6}, face);
        ValidateHearthAndMantel(face);
        break;
    case kPeninsulaFireplace:
        // Only the Front face of a peninsula carries body and firebox rows; the two sides have
        // just a hearth and a mantel.
        if (face == 0)
            ValidateKinds({0, 1, 2, 3, 4, 5, 6}, 0);
        ValidateHearthAndMantel(face);
        break;
    case kSplitSingleFireplace:
        if (face == 0) {
            ValidateKinds({0, 1, 2}, 0);
            JoinFaceSizes(s);
            ValidateKinds({3, 4, 6}, 0);
            // Copied after validation, so that the back opening receives the corrected front
            // values and the two ends of the shared firebox match.
            s.fireboxWidth[1] = s.fireboxWidth[0];
            s.fireboxHeight[1] = s.fireboxHeight[0];
            s.fireboxElevation[1] = s.fireboxElevation[0];
            ValidateHearthAndMantel(0);
        } else if (face == 1) {
            Validate(kFaceDepthDimension, 1);
            ValidateHearthAndMantel(1);
        }
        break;
    default: break;
    }
}

bool StoreChimneyValue(int row, float inches)
{
    // The style is tested here because ChimneyRows would otherwise offer rows even for style 0.
    if (!gCurFireplace || gCurFireplace->style < kSingleFireplace || gCurFireplace->style > kSplitSingleFireplace)
        return false;
    const std::span<const AssistantRow> rows = ChimneyRows(gCurFireplace->style);
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    const AssistantRow& r = rows[static_cast<std::size_t>(row)];
    if (float* field = FireplaceDimensionField(r.kind, r.index))
        *field = inches;
    return true;
}

void ValidateChimneyValues()
{
    if (!gCurFireplace)
        return;
    ValidateKinds({14, 15, 16, 17, 18, 19}, 0);
    // Only the split styles have rows for a second pot, so element 1 is validated for them alone.
    if (JoinsFaces(gCurFireplace->style))
        ValidateKinds({17, 18, 19}, 1);
}
