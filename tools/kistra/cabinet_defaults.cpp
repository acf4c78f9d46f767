/*
 * Fills WizardCabinet with the measures a new unit starts from. SetCabinetDefaults zeroes the
 * inputs, picks a table by the document's unit system, lets RowOf turn kind and appliance code
 * into a row, and copies that row through Stored, so the record holds inches whichever table was
 * used. Pairs without a row stay at zero, except that a base unit still gets its shared fields. No
 * piece is made or placed here; only the record changes.
 */
#include "tools/kistra/cabinet_defaults.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_model.h"

namespace {

constexpr int16_t kImperialUnits = 3;
constexpr float kCentimetresPerInch = 2.54f;

// The tables fill these fields by position, so a field added or moved here means changing every
// row of both tables.
struct DefaultRow {
    float length, height, depth, topElevation, topHeight, topDepth, topBoxElevation, toeKickHeight, railHeight,
        stileWidth, counterThickness, counterOverhang;
    bool backsplash;
    float backsplashHeight, backsplashThickness;
    int32_t doorCount;
    float doorHeight;
    bool drawers;
};

// Rows by kind and appliance; each table in its own unit.
enum Row { kBase, kBaseRangeOven, kBaseOven, kBaseRange, kBaseDishwasher, kWall, kWallMicrowave, kBaseAndWall,
           // The values index both tables, so their order must match the order of the rows. A row
           // forgotten at the end would compile and read as all zeros, because the arrays are
           // sized by kRowCount.
           kCorner, kIsland, kRefrigerator, kTallOven, kTallSingleOven, kRowCount };

// Inches. A wall unit has no body below it, so its height is 0 and its topElevation of 54 counts
// from the floor; the base and wall row has 35 of height, 1 of counter and 18 of topElevation,
// which also puts the wall box at 54.
constexpr DefaultRow kImperial[kRowCount] = {
    {30, 35, 24, 0, 0, 0, 0, 4, 1, 1, 1, 1, true, 4, 1, 2, 22, true},
    {30, 35, 24, 0, 0, 0, 0, 4, 0, 0, 1, 1, true, 4, 1, 0, 0, false},
    {30, 35, 24, 0, 0, 0, 0, 4, 0, 0, 1, 1, true, 4, 1, 0, 0, false},
    {30, 35, 24, 0, 0, 0, 0, 4, 1, 1, 1, 1, true, 4, 1, 2, 22, true},
    {30, 35, 24, 0, 0, 0, 0, 4, 0, 0, 1, 1, true, 4, 1, 0, 0, false},
    {30, 0, 0, 54, 30, 12, 54, 0, 1, 1, 0, 0, false, 0, 0, 2, 0, false},
    {24, 0, 0, 54, 30, 12, 54, 0, 1, 1, 0, 0, false, 0, 0, 2, 0, false},
    {30, 35, 24, 18, 30, 12, 0, 4, 1, 1, 1, 1, true, 4, 1, 2, 22, true},
    {24, 35, 24, 0, 0, 0, 0, 4, 0, 0, 1, 1, true, 4, 1, 0, 0, false},
    {48, 35, 24, 0, 0, 0, 0, 4, 1, 1, 1, 5, false, 0, 0, 3, 22, true},
    {36, 84, 28, 0, 0, 0, 0, 0, 1, 1, 0, 0, false, 0, 0, 2, 0, false},
    {30, 84, 24, 0, 0, 0, 0, 4, 1, 1, 0, 0, false, 0, 0, 2, 14, false},
    {30, 84, 24, 0, 0, 0, 0, 4, 1, 1, 0, 0, false, 0, 0, 2, 26, false},
};

// Centimetres.
constexpr DefaultRow kMetric[kRowCount] = {
    {75, 90, 60, 0, 0, 0, 0, 10, 5, 5, 5, 5, true, 10, 5, 2, 50, true},
    {75, 90, 65, 0, 0, 0, 0, 10, 0, 0, 5, 5, true, 10, 5, 0, 0, false},
    {75, 90, 90, 0, 0, 0, 0, 10, 0, 0, 5, 5, true, 10, 5, 0, 0, false},
    {75, 90, 65, 0, 0, 0, 0, 10, 5, 5, 5, 5, true, 10, 5, 2, 50, true},
    {85, 90, 60, 0, 0, 0, 0, 5, 0, 0, 5, 5, true, 10, 5, 0, 0, false},
    {75, 0, 0, 135, 75, 30, 135, 0, 5, 5, 0, 0, false, 0, 0, 2, 0, false},
    {60, 0, 0, 135, 75, 30, 135, 0, 5, 5, 0, 0, false, 0, 0, 2, 0, false},
    {75, 90, 60, 45, 75, 30, 0, 10, 5, 5, 5, 5, true, 10, 5, 2, 50, true},
    {60, 90, 60, 0, 0, 0, 0, 10, 0, 0, 5, 5, true, 10, 5, 0, 0, false},
    {120, 90, 65, 0, 0, 0, 0, 10, 5, 5, 5, 10, false, 0, 0, 3, 50, true},
    {95, 215, 70, 0, 0, 0, 0, 0, 5, 5, 0, 0, false, 0, 0, 2, 0, false},
    {75, 215, 60, 0, 0, 0, 0, 10, 5, 5, 0, 0, false, 0, 0, 2, 35, false},
    {75, 215, 60, 0, 0, 0, 0, 10, 5, 5, 0, 0, false, 0, 0, 2, 65, false},
};

// The row of a kind and code; -1 for a combination the tables leave out.
int RowOf(int32_t kind, int32_t code)
{
    switch (kind) {
    case kBaseUnit:
        switch (code) {
        case 0: return kBase;
        case kOvenRange: return kBaseRangeOven;
        case kBuiltInOven: return kBaseOven;
        case kRangeOverDoors: return kBaseRange;
        case kDishwasher: return kBaseDishwasher;
        default: return -1;
        }
    // Any code but the microwave's falls back to the plain wall row, and the tall oven unit below
    // does likewise; only the base unit refuses codes it does not list.
    case kWallUnit: return code == kMicrowave ? kWallMicrowave : kWall;
    case kBaseAndWallUnit: return kBaseAndWall;
    case kCornerBaseUnit: return kCorner;
    case kIslandUnit: return kIsland;
    case kRefrigeratorEnclosure: return kRefrigerator;
    case kTallOvenUnit: return code == kSingleOven ? kTallSingleOven : kTallOven;
    default: return -1;
    }
}

void ClearInputs(CabinetState& s)
{
    // Fields that no row carries, such as the angle, toeKickDepth and applianceElevation, keep the
    // zero given here. The derived drawer, upper door and trim bands are not touched.
    s.angle = s.applianceElevation = s.length = s.height = s.depth = s.baseBoxElevation = 0;
    s.topElevation = s.topBoxElevation = 0;
    s.topHeight = s.topDepth = s.toeKickDepth = s.toeKickHeight = s.railHeight = s.stileWidth = 0;
    s.counterThickness = s.reservedFloat = s.counterOverhang = 0;
    s.backsplashHeight = s.backsplashThickness = s.backsplashElevation = 0;
    s.doorHeight = s.doorElevation = 0;
    s.doorCount = 0;
    s.backsplashOn = s.drawersOn = 0;
    s.trimStyle = kNoTrim;
}

// Metric values are rounded once, to single precision, after the division.
float Stored(float value, bool metric)
{
    // A 75 cm length is stored as about 29.53 inches.
    return metric ? static_cast<float>(static_cast<double>(value) / kCentimetresPerInch) : value;
}

// What every base-unit row shares: the toe kick, the counter top and the backsplash.
void SetSharedBaseFields(CabinetState& s, const DefaultRow& r, bool metric)
{
    s.toeKickHeight = Stored(r.toeKickHeight, metric);
    s.counterThickness = Stored(r.counterThickness, metric);
    s.counterOverhang = Stored(r.counterOverhang, metric);
    s.backsplashOn = r.backsplash ? 1 : 0;
    s.backsplashHeight = Stored(r.backsplashHeight, metric);
    s.backsplashThickness = Stored(r.backsplashThickness, metric);
}

void SetRow(CabinetState& s, const DefaultRow& r, bool metric)
{
    s.length = Stored(r.length, metric);
    s.height = Stored(r.height, metric);
    s.depth = Stored(r.depth, metric);
    s.topElevation = Stored(r.topElevation, metric);
    s.topHeight = Stored(r.topHeight, metric);
    s.topDepth = Stored(r.topDepth, metric);
    s.topBoxElevation = Stored(r.topBoxElevation, metric);
    s.railHeight = Stored(r.railHeight, metric);
    s.stileWidth = Stored(r.stileWidth, metric);
    // The door count and the switches are not lengths, so they bypass Stored.
    s.doorCount = r.doorCount;
    s.doorHeight = Stored(r.doorHeight, metric);
    s.drawersOn = r.drawers ? 1 : 0;
    SetSharedBaseFields(s, r, metric);
}

}  // namespace

void SetCabinetDefaults(int32_t kind, int32_t applianceCode)
{
    // Without a wizard record or a document state the call leaves everything as it was.
    if (!WizardCabinet || !gCurDocument || !gCurDocument->itsDocState)
        return;
    CabinetState& s = *WizardCabinet;
    // Clearing comes first, so a second call for another kind keeps nothing from the first.
    ClearInputs(s);
    // Any unit system other than the imperial one reads the centimetre table.
    const bool metric = gCurDocument->itsDocState->unitSystem != kImperialUnits;
    const DefaultRow* table = metric ? kMetric : kImperial;
    const int row = RowOf(kind, applianceCode);
    // A base unit with an unlisted code takes only the toe kick, counter and backsplash of the
    // plain base row, in inches 4, 1 thick with 1 of overhang, and 4 by 1; its length, height,
    // depth and doors stay 0.
    if (row >= 0)
        SetRow(s, table[row], metric);
    else if (kind == kBaseUnit)
        SetSharedBaseFields(s, table[kBase], metric);
}
