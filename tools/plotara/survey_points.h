#pragma once
// A site survey: the legs from one property corner to the next, each stored
// in bearing form (an angle from the north-south meridian towards east or
// west, and a length in inches). Azimuth and relative forms are converted to
// and from it. Plan orientation: x east, z south; plan angles counterclockwise
// from east. A survey length is half the plan distance.

#include <cstdint>
#include <string>

enum : uint16_t { kMeridianNorth = 0, kMeridianSouth = 1 };
enum : int16_t { kDirectionEast = 0, kDirectionWest = 1 };
enum : uint16_t { kCoordAzimuth = 0, kCoordBearing = 1, kCoordRelative = 2 };

struct SurveyPoint {
    int32_t pointID;  // the leg's place from 0; the survey point ID of the corner it ends at
    uint16_t meridian;
    int16_t degrees;
    int16_t minutes;
    int16_t seconds;
    int16_t lineDirection;
    float length;  // inches
};

struct SurveyListNode {
    SurveyListNode* prev;
    SurveyPoint point;
    SurveyListNode* next;
};

struct SurveySettings {
    int32_t count;
    int32_t nextPointID;  // kept equal to count
    uint16_t coordinateSystem;
    uint8_t confirmDelete;
    uint8_t autoFitToWindow;
    uint8_t showPointID;
    uint8_t showCoordinate;
    uint8_t showSegmentLength;
};

struct AzimuthAngle {
    int16_t degrees;
    int16_t minutes;
    int16_t seconds;
};

struct RelativeOffsets {
    uint16_t meridian;
    float horizontalLength;  // east-west, inches, never negative
    float verticalLength;    // north-south, inches, never negative
    int16_t lineDirection;
};

// The user's preferences behind the settings' notation and flags.
inline constexpr const char* PlotaraCoordSysKey = "CoordSysKey";
inline constexpr const char* PlotaraShowPointIDKey = "ShowPointIDKey";
inline constexpr const char* PlotaraShowCoordinateKey = "ShowCoordinateKey";
inline constexpr const char* PlotaraShowSegmentLengthKey = "ShowSegmentLengthKey";
inline constexpr const char* PlotaraConfirmDeleteKey = "ConfirmDeleteKey";
inline constexpr const char* PlotaraAutoFitToWindowKey = "AutoFitToWindowKey";

// Both allocated at start-up; the list's head holds no leg.
extern SurveySettings* gCurSurvey;
extern SurveyListNode* gSurveyListHead;

// Allocates the settings (count 0, bearing, every flag on) and an empty list;
// false when either cannot be made (nothing is kept then).
bool StartSurvey();
// Frees the list and the settings.
void DiscardSurvey();

// A zero-filled node, or null when it cannot be made.
SurveyListNode* NewSurveyListNode();

// ---- the list ----
void AddSurveyListNode(SurveyListNode* head, SurveyListNode* node);
void InsertSurveyListNode(SurveyListNode* after, SurveyListNode* node);
// The head (no previous node) is never removed. Count and IDs are the caller's.
void DeleteSurveyListNode(SurveyListNode* node);
void ClearSurveyList(SurveyListNode* head);
SurveyListNode* GetSurveyListNodeByPointID(SurveyListNode* head, int32_t pointID);
void ReIndexSurveyListNodes(SurveyListNode* head);

// ---- conversions ----
void ConvertAzimuthToBearing(int16_t degrees, int16_t minutes, int16_t seconds, SurveyPoint* out);
void ConvertBearingToAzimuth(SurveyPoint point, AzimuthAngle* out);
void ConvertRelativeToBearing(RelativeOffsets relative, SurveyPoint* out);
void ConvertBearingToRelative(SurveyPoint point, RelativeOffsets* out);
float ConvertSurveyAngleToNormalAngle(int16_t degrees, int16_t minutes, int16_t seconds);

// ---- measuring a leg between two plan points ----
int16_t DetermineMeridianAndLineDirection(float x1, float z1, float x2, float z2, SurveyPoint* out);
void DetermineLineLength(float x1, float z1, float x2, float z2, SurveyPoint* out);
void DetermineAngleMinutesAndSeconds(float x1, float z1, float x2, float z2, SurveyPoint* out);

// ---- text forms ----
std::string ConvertBearingToString(SurveyPoint point);
std::string ConvertAzimuthToString(SurveyPoint point);
// "<east-west> x <north-south> <meridian><direction>", lengths as the
// document reads them.
std::string ConvertRelativeToString(SurveyPoint point);
