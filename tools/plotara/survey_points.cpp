/*
 * Holds the current survey, a settings record and a doubly linked list of legs, and converts legs
 * between bearing, azimuth, relative offsets and plan coordinates. The list begins with a head
 * node that carries no leg, so inserting and deleting need no special case for the first leg. The
 * bearing is the stored form: an angle of 0 to 90 degrees from north or south towards east or
 * west, plus a length. Other notations are worked out from it when needed. StartSurvey must have
 * succeeded before nodes are linked, because the link functions do nothing without the settings.
 */
#include "tools/plotara/survey_points.h"

#include "engine/model/lines.h"
#include "engine/model/readouts.h"

#include <cmath>
#include <cstdio>
#include <new>

SurveySettings* gCurSurvey = nullptr;
SurveyListNode* gSurveyListHead = nullptr;

namespace {

// 180 and 360 degrees in seconds of arc: 180 * 3600 = 648000.
constexpr int32_t kHalfTurnSeconds = 648000;
constexpr int32_t kTurnSeconds = 1296000;
// In plan units; two coordinates closer than this count as equal.
constexpr float kTolerance = 0.05f;
constexpr double kDegreesPerRadian = 57.29577951308232;

int32_t TotalSeconds(int32_t degrees, int32_t minutes, int32_t seconds) { return degrees * 3600 + minutes * 60 + seconds; }

// Integer division keeps whole seconds exact: 160200 gives 44 degrees, 30 minutes and 0 seconds.
void SplitSeconds(int32_t total, int16_t* degrees, int16_t* minutes, int16_t* seconds)
{
    *degrees = static_cast<int16_t>(total / 3600);
    *minutes = static_cast<int16_t>((total % 3600) / 60);
    *seconds = static_cast<int16_t>(total % 60);
}

// Whole degrees, minutes and seconds of a decimal angle, each truncated.
void SplitDecimalAngle(double angle, SurveyPoint* out)
{
    // For 36.875 this gives 36 degrees, then 0.875 * 60 = 52.5 gives 52 minutes, and the remaining
    // 0.5 * 60 gives 30 seconds.
    const double degrees = std::trunc(angle);
    const double minutes = std::trunc((angle - degrees) * 60.0);
    const double seconds = std::trunc(((angle - degrees) * 60.0 - minutes) * 60.0);
    out->degrees = static_cast<int16_t>(degrees);
    out->minutes = static_cast<int16_t>(minutes);
    out->seconds = static_cast<int16_t>(seconds);
}

// A value other than south reads as north, and below a value other than west reads as east.
const char* MeridianLetter(uint16_t meridian) { return meridian == kMeridianSouth ? "S" : "N"; }
const char* DirectionLetter(int16_t direction) { return direction == kDirectionWest ? "W" : "E"; }

}  // namespace

bool StartSurvey()
{
    // An earlier survey is released first, so starting twice does not leak it.
    DiscardSurvey();
    gCurSurvey = new (std::nothrow) SurveySettings{};
    gSurveyListHead = NewSurveyListNode();
    // If either allocation failed, the other is released too, so the two globals are both set or
    // both null.
    if (!gCurSurvey || !gSurveyListHead) {
        DiscardSurvey();
        return false;
    }
    gCurSurvey->coordinateSystem = kCoordBearing;
    gCurSurvey->confirmDelete = 1;
    gCurSurvey->autoFitToWindow = 1;
    gCurSurvey->showPointID = 1;
    gCurSurvey->showCoordinate = 1;
    gCurSurvey->showSegmentLength = 1;
    return true;
}

void DiscardSurvey()
{
    // The list goes before the settings, because ClearSurveyList writes to the counters in
    // gCurSurvey.
    if (gSurveyListHead) {
        ClearSurveyList(gSurveyListHead);
        delete gSurveyListHead;
        gSurveyListHead = nullptr;
    }
    delete gCurSurvey;
    gCurSurvey = nullptr;
}

SurveyListNode* NewSurveyListNode() { return new (std::nothrow) SurveyListNode{}; }

// Walks to the end of the list and links the node there; the list then owns it. The caller sets
// the point ID beforehand, from nextPointID.
void AddSurveyListNode(SurveyListNode* head, SurveyListNode* node)
{
    if (!head || !node || !gCurSurvey)
        return;
    SurveyListNode* last = head;
    while (last->next)
        last = last->next;
    last->next = node;
    node->prev = last;
    node->next = nullptr;
    ++gCurSurvey->count;
    ++gCurSurvey->nextPointID;
}

// Links the node behind `after`, which may be the head. The caller gives the node its ID, and the
// legs behind it move up by one to make room.
void InsertSurveyListNode(SurveyListNode* after, SurveyListNode* node)
{
    if (!after || !node || !gCurSurvey)
        return;
    node->prev = after;
    node->next = after->next;
    if (after->next)
        after->next->prev = node;
    after->next = node;
    for (SurveyListNode* later = node->next; later; later = later->next)
        ++later->point.pointID;
    ++gCurSurvey->count;
    ++gCurSurvey->nextPointID;
}

void DeleteSurveyListNode(SurveyListNode* node)
{
    // The head has no predecessor, so it is refused here. Counters and IDs are left to the caller,
    // who may be deleting several legs at once.
    if (!node || !node->prev)
        return;
    node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    delete node;
}

void ClearSurveyList(SurveyListNode* head)
{
    if (!head)
        return;
    for (SurveyListNode* node = head->next; node;) {
        // The successor is fetched before the node is deleted, since its link goes with it.
        SurveyListNode* next = node->next;
        delete node;
        node = next;
    }
    head->next = nullptr;
    // The head survives with an empty list, and numbering starts again from 0.
    if (gCurSurvey) {
        gCurSurvey->count = 0;
        gCurSurvey->nextPointID = 0;
    }
}

SurveyListNode* GetSurveyListNodeByPointID(SurveyListNode* head, int32_t pointID)
{
    // The search starts after the head, whose own ID is not a leg's.
    for (SurveyListNode* node = head ? head->next : nullptr; node; node = node->next) {
        if (node->point.pointID == pointID)
            return node;
    }
    return nullptr;
}

void ReIndexSurveyListNodes(SurveyListNode* head)
{
    int32_t id = 0;
    for (SurveyListNode* node = head ? head->next : nullptr; node; node = node->next)
        node->point.pointID = id++;
}

// Picks the quadrant, then measures the angle from the nearer end of the meridian. 135°30'0" is
// 487800 seconds; 648000 - 487800 = 160200, which is S 44°30'0" E.
void ConvertAzimuthToBearing(int16_t degrees, int16_t minutes, int16_t seconds, SurveyPoint* out)
{
    if (!out)
        return;
    const int32_t total = TotalSeconds(degrees, minutes, seconds);
    // Exactly 90, 180 and 270 degrees belong to the quadrant they close; one second more falls in
    // the next.
    const bool whole = minutes == 0 && seconds == 0;
    int32_t angle = 0;
    if (degrees <= 89 || (degrees == 90 && whole)) {
        out->meridian = kMeridianNorth;
        out->lineDirection = kDirectionEast;
        angle = total;
    } else if (degrees <= 179 || (degrees == 180 && whole)) {
        out->meridian = kMeridianSouth;
        out->lineDirection = kDirectionEast;
        angle = kHalfTurnSeconds - total;
    } else if (degrees <= 269 || (degrees == 270 && whole)) {
        out->meridian = kMeridianSouth;
        out->lineDirection = kDirectionWest;
        angle = total - kHalfTurnSeconds;
    } else {
        out->meridian = kMeridianNorth;
        out->lineDirection = kDirectionWest;
        angle = kTurnSeconds - total;
    }
    SplitSeconds(angle, &out->degrees, &out->minutes, &out->seconds);
}

// The reverse of ConvertAzimuthToBearing: S 44°30'0" E gives 648000 - 160200 = 487800 seconds, or
// 135°30'0". With an unknown meridian or direction `out` is left untouched, so callers should set
// it beforehand.
void ConvertBearingToAzimuth(SurveyPoint point, AzimuthAngle* out)
{
    if (!out)
        return;
    const int32_t total = TotalSeconds(point.degrees, point.minutes, point.seconds);
    const bool north = point.meridian == kMeridianNorth, south = point.meridian == kMeridianSouth;
    const bool east = point.lineDirection == kDirectionEast, west = point.lineDirection == kDirectionWest;
    int32_t azimuth = 0;
    if (north && east)
        azimuth = total;
    else if (north && west)
        azimuth = kTurnSeconds - total;
    else if (south && east)
        azimuth = kHalfTurnSeconds - total;
    else if (south && west)
        azimuth = total + kHalfTurnSeconds;
    else
        return;
    SplitSeconds(azimuth, &out->degrees, &out->minutes, &out->seconds);
}

void ConvertRelativeToBearing(RelativeOffsets relative, SurveyPoint* out)
{
    if (!out)
        return;
    // A leg with no east-west part runs along the meridian: 0 degrees, and no
    // division by zero (0/0 would give an angle that is not a number).
    double angle = 0.0;
    if (relative.horizontalLength != 0.0f) {
        const float ratio = relative.verticalLength / relative.horizontalLength;
        // The arctangent gives the angle from the east-west axis; taking it from 90 gives the
        // angle from the meridian. Offsets of 3 across and 4 along give 90 - 53.13 = 36.87, so
        // 36°52'11", with a length of 5.
        angle = static_cast<double>(std::atan(ratio)) * -kDegreesPerRadian + 90.0;
    }
    SplitDecimalAngle(angle, out);
    const double h = relative.horizontalLength, v = relative.verticalLength;
    out->length = static_cast<float>(std::sqrt(h * h + v * v));
    out->meridian = relative.meridian;
    out->lineDirection = relative.lineDirection;
}

void ConvertBearingToRelative(SurveyPoint point, RelativeOffsets* out)
{
    if (!out)
        return;
    const float angle = ConvertSurveyAngleToNormalAngle(point.degrees, point.minutes, point.seconds) * 0.017453292f;
    float along = 0.0f, across = 0.0f;
    // Plan distances are twice the length in inches, so the length is doubled here and the results
    // are halved below. The signs are dropped because the meridian and direction carry the
    // quadrant.
    GetPointFromLengthAndAngle(angle, point.length * 2.0f, &along, &across);
    out->horizontalLength = std::fabs(across) * 0.5f;
    out->verticalLength = std::fabs(along) * 0.5f;
    out->meridian = point.meridian;
    out->lineDirection = point.lineDirection;
}

// The factors are 1/60 and 1/3600: 36°52'30" becomes 36.875 degrees.
float ConvertSurveyAngleToNormalAngle(int16_t degrees, int16_t minutes, int16_t seconds)
{
    return static_cast<float>(degrees) + static_cast<float>(minutes) * 0.016666668f +
           static_cast<float>(seconds) * 0.00027777778f;
}

int16_t DetermineMeridianAndLineDirection(float x1, float z1, float x2, float z2, SurveyPoint* out)
{
    if (!out)
        return kDirectionEast;
    // Plan z grows towards the south and x towards the east. A difference under the tolerance
    // counts as none and falls to north or east, so a level segment with z off by 0.03 is still
    // north.
    out->meridian = z2 > z1 && std::fabs(z1 - z2) >= kTolerance ? kMeridianSouth : kMeridianNorth;
    out->lineDirection = x2 < x1 && std::fabs(x1 - x2) >= kTolerance ? kDirectionWest : kDirectionEast;
    return out->lineDirection;
}

void DetermineLineLength(float x1, float z1, float x2, float z2, SurveyPoint* out)
{
    if (!out)
        return;
    const double dx = static_cast<double>(x2) - x1, dz = static_cast<double>(z2) - z1;
    // Halved to turn plan units into inches: a segment of 240 units is 120 inches long.
    out->length = static_cast<float>(std::sqrt(dx * dx + dz * dz) * 0.5);
}

void DetermineAngleMinutesAndSeconds(float x1, float z1, float x2, float z2, SurveyPoint* out)
{
    if (!out)
        return;
    // Segments along an axis are settled first; this test also keeps the quotient below from
    // dividing by zero.
    if (std::fabs(x1 - x2) < kTolerance) {
        out->degrees = out->minutes = out->seconds = 0;
        return;
    }
    if (std::fabs(z1 - z2) < kTolerance) {
        out->degrees = 90;
        out->minutes = out->seconds = 0;
        return;
    }
    const float quotient = std::fabs(z2 - z1) / std::fabs(x2 - x1);
    SplitDecimalAngle(90.0 - static_cast<double>(std::atan(quotient)) * kDegreesPerRadian, out);
    // The single-precision arctangent lands a second short of a whole degree.
    if (out->minutes == 59 && out->seconds == 59) {
        // For a segment of 100 by 100 units the angle comes out just under 45, as 44°59'59", and
        // is carried up to 45°0'0".
        ++out->degrees;
        out->minutes = out->seconds = 0;
    }
}

std::string ConvertBearingToString(SurveyPoint point)
{
    char text[64];
    // Gives text such as N45°30'0"E; minutes and seconds are not padded to two digits.
    std::snprintf(text, sizeof text, "%s%d\u00B0%d'%d\"%s", MeridianLetter(point.meridian), point.degrees,
                  point.minutes, point.seconds, DirectionLetter(point.lineDirection));
    return text;
}

std::string ConvertRelativeToString(SurveyPoint point)
{
    RelativeOffsets relative{};
    ConvertBearingToRelative(point, &relative);
    std::string horizontal;
    std::string vertical;
    ConvertInchesToStr(relative.horizontalLength, &horizontal);
    ConvertInchesToStr(relative.verticalLength, &vertical);
    // A due east or west leg names only its direction, a due north or south
    // one only its meridian.
    const bool level = point.degrees == 90 && point.minutes == 0 && point.seconds == 0;
    const bool upright = point.degrees == 0 && point.minutes == 0 && point.seconds == 0;
    // An offset pair keeps both letters, as in "NE", unless the leg lies exactly on an axis.
    return horizontal + " x " + vertical + " " + (level ? "" : MeridianLetter(point.meridian)) +
           (upright ? "" : DirectionLetter(point.lineDirection));
}

std::string ConvertAzimuthToString(SurveyPoint point)
{
    // Zeroed first, because ConvertBearingToAzimuth may leave it unwritten; the text then shows
    // N0°0'0".
    AzimuthAngle azimuth{};
    ConvertBearingToAzimuth(point, &azimuth);
    char text[64];
    std::snprintf(text, sizeof text, "N%d\u00B0%d'%d\"", azimuth.degrees, azimuth.minutes, azimuth.seconds);
    return text;
}
