/*
 * Answers questions about window, door and skylight styles from fixed tables. In one direction a
 * table row gives the style code to write; in the other a stored code gives the row to show, with
 * row 0 as the answer for a code that no row has. Rules about controls go by row for doors and by
 * code for windows and skylights. The one thing that can be changed at run time is the slot for
 * the window flip rule.
 */
#include "shell/inspectors/opening_styles.h"

#include "engine/construct3d/skylights.h"
#include "engine/model/type_data.h"

#include <algorithm>
#include <array>

namespace {

struct StyleRow {
    int16_t written;
    int16_t alsoShown;  // the second code of a pair; 0 for none
};

// Window rows 0 and 1 both write the rectangle; the dividers tell them apart.
constexpr std::array<StyleRow, kWindowStyleRows> kWindowRows = {{
    {600, 0}, {600, 0}, {601, 0}, {609, 610}, {604, 0}, {605, 606}, {602, 0}, {624, 625}, {603, 0}, {607, 608},
    {613, 0}, {611, 612}, {614, 615}, {618, 0}, {616, 617}, {619, 0}, {620, 621}, {622, 0}, {623, 0}, {626, 0},
}};

constexpr std::array<int16_t, kDoorStyleRows> kDoorRows = {500, 504, 505, 501, 506, 507, 508,
                                                           509, 510, 511, 502, 503, 512};
struct DoorRule {
    bool swings, flips, noTrim;
};
// Same order as kDoorRows, so a row moved in one table must move in the other. Row 3, for example,
// writes 501 and both swings and flips, while row 8 (510) flips without swinging.
constexpr std::array<DoorRule, kDoorStyleRows> kDoorRules = {{
    {false, false, true}, {false, false, true}, {false, false, true}, {true, true, false}, {true, true, false},
    {true, true, false}, {true, true, false}, {true, true, false}, {false, true, false}, {false, true, false},
    {false, false, false}, {false, true, false}, {true, true, false},
}};

constexpr std::array<int16_t, kSkylightStyleRows> kSkylightRows = {kRectangularSkylight, kOctagonalSkylight,
                                                                   kCircularSkylight, kCustomSkylight};

template <size_t N>
int16_t CodeOfRow(const std::array<int16_t, N>& rows, int row, bool* found)
{
    // Tested before the cast below, since a negative row would turn into a huge index.
    const bool inside = row >= 0 && row < static_cast<int>(N);
    if (found)
        *found = inside;
    return inside ? rows[static_cast<size_t>(row)] : 0;
}

template <size_t N>
int RowOfCode(const std::array<int16_t, N>& rows, int16_t style)
{
    const auto at = std::find(rows.begin(), rows.end(), style);
    return at == rows.end() ? 0 : static_cast<int>(at - rows.begin());
}

bool InRow(int row, int rows) { return row >= 0 && row < rows; }

}  // namespace

int16_t WindowStyleOfRow(int row, bool* found)
{
    const bool inside = InRow(row, kWindowStyleRows);
    if (found)
        *found = inside;
    return inside ? kWindowRows[static_cast<size_t>(row)].written : 0;
}

int WindowRowOfStyle(int16_t style, int16_t verticalDividers, int16_t horizontalDividers)
{
    if (style == kRectangularWindowStyle)
        return verticalDividers == 0 && horizontalDividers == 1 ? kPlainWindowRow : kDividedWindowRow;
    // Starts at row 2 because code 600 is settled above. Either code of a pair finds its row, so
    // 609 and 610 both give row 3. Without the test for 0, a style of 0 would match the empty
    // second code of row 2 instead of falling through to row 0.
    for (int row = kDividedWindowRow + 1; row < kWindowStyleRows; ++row) {
        const StyleRow& r = kWindowRows[static_cast<size_t>(row)];
        if (style == r.written || (r.alsoShown != 0 && style == r.alsoShown))
            return row;
    }
    return kPlainWindowRow;
}

bool WindowHeightFollowsWidth(int16_t style)
{
    // Looked up by code and not by row, so both codes of a pair have to be listed, as 620 and 621
    // are.
    constexpr int16_t kSquare[] = {601, 602, 609, 610, 616, 617, 618, 620, 621, 622, 623, 624, 625};
    return std::find(std::begin(kSquare), std::end(kSquare), style) != std::end(kSquare);
}

bool WindowTakesDividers(int16_t style) { return style == kRectangularWindowStyle; }

bool HostWindowFlipsEnabled(int16_t style)
{
    return style != kRectangularWindowStyle && style != kCustomWindowStyle;
}

Replaceable<bool(int16_t)> WindowFlipsEnabled(&HostWindowFlipsEnabled);

int16_t DoorStyleOfRow(int row, bool* found) { return CodeOfRow(kDoorRows, row, found); }
int DoorRowOfStyle(int16_t style) { return RowOfCode(kDoorRows, style); }
bool DoorRowSwings(int row) { return InRow(row, kDoorStyleRows) && kDoorRules[static_cast<size_t>(row)].swings; }
bool DoorRowFlips(int row) { return InRow(row, kDoorStyleRows) && kDoorRules[static_cast<size_t>(row)].flips; }
bool DoorRowTakesNoTrim(int row) { return InRow(row, kDoorStyleRows) && kDoorRules[static_cast<size_t>(row)].noTrim; }

// A turn of -270 ends where 90 does, so both give 4, while -90 and 270 give 0. Exactly -180 and
// -360 also give 0, as the backward range leaves out both its ends.
int16_t DoorSwingCodeForAngle(float degrees)
{
    const bool opensForward = degrees >= 0.0f && degrees <= 180.0f;
    const bool opensBackward = degrees < -180.0f && degrees > -360.0f;
    return opensForward || opensBackward ? 4 : 0;
}

int16_t SkylightStyleOfRow(int row, bool* found) { return CodeOfRow(kSkylightRows, row, found); }
int SkylightRowOfStyle(int16_t style) { return RowOfCode(kSkylightRows, style); }
bool SkylightTakesHeight(int16_t style) { return style != kOctagonalSkylight && style != kCircularSkylight; }
