#pragma once
// The sun's azimuth and altitude for a place at a wall-clock time there, by
// Schlyter's low-precision method: a day number from 2000 January 0.0 UT,
// mean elements linear in it, one step of Kepler's equation, and the local
// hour angle from the sun's mean longitude. No refraction or parallax.
//
// The local time becomes UT through the place's fixed zone offset and the
// user's daylight-saving flag only; the computer's own time zone plays no
// part.

#include <cstdint>

class ZLVLocationRecord;

// Year, month (1-12), day of week, day (1-31), hour, minute, second,
// milliseconds: the layout the tool's data block stores.
struct ZLVSystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
    bool operator==(const ZLVSystemTime&) const = default;
};

// Hours to add to the zone's standard time to get UT; one less with daylight
// saving; 0 for an unknown zone.
float GetUTCOffset(int zoneID, bool useDST);
// Local time to UT, in place, by calendar arithmetic on whole minutes.
void ConvertLocalTimeToUTCTime(ZLVSystemTime* time, int zoneID, bool useDST);
// Days from 1999 December 31, 0 h UT.
double ConvertUTCToJulianTime(const ZLVSystemTime* utc);

void ComputeAstronomicalConstants(double d, double* w, double* e, double* oblecl, double* M);
void ComputeMeanLongAndAuxAngle(double w, double e, double M, double* L, double* E);
void ComputeDistanceAndSunLongitude(double w, double e, double E, double* r, double* lonsun);
void ComputeRAAndDeclination(double r, double lonsun, double oblecl, double* RA, double* Decl);
double ComputeHourAngle(const ZLVSystemTime* utc, double RA, double L, double longitude);
void ComputeAzimuthAndAltitude(double HA, double Decl, double latitude, float* azimuth, float* altitude);

// The azimuth turned by the true-north angle (fmod, so it may be negative).
float ApplyTrueNorth(float azimuth, float trueNorth);

// The whole computation; nothing for a null record or output.
void CalculateSunPosition(const ZLVLocationRecord* record, ZLVSystemTime local, bool useDST, float trueNorth,
                          float* azimuth, float* altitude);
