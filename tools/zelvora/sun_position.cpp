/*
 * Turns a place and its local wall-clock time into the sun's azimuth and altitude in degrees.
 * CalculateSunPosition runs the chain: local time to UT, UT to a day number, orbital elements,
 * ecliptic longitude, right ascension and declination, hour angle, and finally the horizon angles.
 * Each step feeds the next through output pointers, so the order is fixed. No state is kept
 * between calls. Angles are in degrees except right ascension and sidereal time, which are in
 * hours.
 */
#include "tools/zelvora/sun_position.h"

#include "tools/zelvora/location_db.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr double kDeg = 57.29577951308232;

// Folds an angle into one turn from 0. floor rather than fmod makes negatives come out positive:
// -30 gives floor(-0.083) = -1, hence 330.
double Normalise(double x) { return x - 360.0 * std::floor(x / 360.0); }

// Indexed by zone ID, in hours to add to local time, so zones ahead of UT are negative. Index 13
// is UT itself. Reordering entries would change the meaning of every stored zone ID.
constexpr float kOffsets[33] = {12,   11,   10, 9,    8,  7,    6,  5,    4,  3.5f,  3,  2,  1,  0,     -1,  -2, -3,
                                -3.5f, -4, -4.5f, -5, -5.5f, -5.75f, -6, -6.5f, -7, -8, -9, -9.5f, -10, -11, -12, -13};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeap(year))
        return 29;
    // The wrap accepts a month one step outside the year: 0 reads December and 13 reads January.
    return kDays[(month - 1 + 12) % 12];
}

}  // namespace

float GetUTCOffset(int zoneID, bool useDST)
{
    float hours = zoneID >= 0 && zoneID < 33 ? kOffsets[zoneID] : 0.0f;
    if (useDST)
        hours -= 1.0f;
    return hours;
}

void ConvertLocalTimeToUTCTime(ZLVSystemTime* time, int zoneID, bool useDST)
{
    if (!time)
        return;
    // Working in whole minutes keeps fractional zones exact: -5.75 hours becomes -345 minutes.
    const int shift = static_cast<int>(std::lround(GetUTCOffset(zoneID, useDST) * 60.0f));
    int year = time->year;
    int month = std::clamp<int>(time->month, 1, 12);
    int day = time->day;
    int minutes = time->hour * 60 + time->minute + shift;
    // Carry whole days one at a time: the shift is at most 14 hours.
    while (minutes < 0) {
        minutes += 24 * 60;
        if (--day < 1) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            day = DaysInMonth(year, month);
        }
    }
    while (minutes >= 24 * 60) {
        minutes -= 24 * 60;
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    time->year = static_cast<uint16_t>(year);
    time->month = static_cast<uint16_t>(month);
    time->day = static_cast<uint16_t>(day);
    time->hour = static_cast<uint16_t>(minutes / 60);
    time->minute = static_cast<uint16_t>(minutes % 60);
    // The weekday may no longer match the shifted date, so it is cleared. Seconds are kept, since
    // the shift is whole minutes.
    time->dayOfWeek = 0;
    time->milliseconds = 0;
}

double ConvertUTCToJulianTime(const ZLVSystemTime* utc)
{
    if (!utc)
        return 0.0;
    const long Y = utc->year;
    const long M = utc->month;
    const long D = utc->day;
    const double UT = utc->hour + utc->minute / 60.0 + utc->second / 3600.0;
    // The divisions on long values must truncate; that is what makes the calendar formula count
    // days correctly. For 1 January 2000 at 0 h it gives 734000 - 3500 + 30 + 1 - 730530 = 1.
    return static_cast<double>(367 * Y - (7 * (Y + (M + 9) / 12)) / 4 + (275 * M) / 9 + D - 730530) + UT / 24.0;
}

// M advances by almost a degree a day and so is folded into one turn; the other elements drift too
// slowly to need it.
void ComputeAstronomicalConstants(double d, double* w, double* e, double* oblecl, double* M)
{
    if (!w || !e || !oblecl || !M)
        return;
    *w = 282.9404 + 4.70935e-5 * d;
    *e = 0.016709 - 1.151e-9 * d;
    *oblecl = 23.4393 - 3.563e-7 * d;
    *M = Normalise(356.0470 + 0.9856002585 * d);
}

// E is M plus a single correction, good enough because e is small. The factor kDeg turns that
// correction from radians into degrees.
void ComputeMeanLongAndAuxAngle(double w, double e, double M, double* L, double* E)
{
    if (!L || !E)
        return;
    *L = Normalise(w + M);
    *E = Normalise(M + e * kDeg * std::sin(M * kRad) * (1.0 + e * std::cos(M * kRad)));
}

void ComputeDistanceAndSunLongitude(double w, double e, double E, double* r, double* lonsun)
{
    if (!r || !lonsun)
        return;
    // Position in the orbital plane with the x axis towards perihelion, so adding w to the angle
    // below gives the longitude.
    const double xv = std::cos(E * kRad) - e;
    const double yv = std::sin(E * kRad) * std::sqrt(1.0 - e * e);
    *r = std::sqrt(xv * xv + yv * yv);
    *lonsun = Normalise(std::atan2(yv, xv) * kDeg + w);
}

// Rotates the ecliptic position by the obliquity into equatorial axes. RA is left between -12 and
// 12 hours; ComputeHourAngle folds the difference later.
void ComputeRAAndDeclination(double r, double lonsun, double oblecl, double* RA, double* Decl)
{
    if (!RA || !Decl)
        return;
    const double x = r * std::cos(lonsun * kRad);
    const double y = r * std::sin(lonsun * kRad) * std::cos(oblecl * kRad);
    const double z = r * std::sin(lonsun * kRad) * std::sin(oblecl * kRad);
    *RA = std::atan2(y, x) * kDeg / 15.0;
    *Decl = std::asin(z / r) * kDeg;
}

double ComputeHourAngle(const ZLVSystemTime* utc, double RA, double L, double longitude)
{
    if (!utc)
        return 0.0;
    const double UT = utc->hour + utc->minute / 60.0 + utc->second / 3600.0;
    // L / 15 + 12 is the sidereal time at Greenwich at 0 h UT, and longitude counts positive to
    // the east. With L, RA and longitude 0 at 12 h UT, ST is 24 and the hour angle folds to 0, the
    // sun on the meridian.
    double ST = longitude / 15.0 + (L / 15.0 + 12.0 + UT);
    if (ST < 0)
        ST += 24.0;
    else if (ST > 24)
        ST -= 24.0;
    return Normalise((ST - RA) * 15.0);
}

void ComputeAzimuthAndAltitude(double HA, double Decl, double latitude, float* azimuth, float* altitude)
{
    if (!azimuth || !altitude)
        return;
    const double ha = HA * kRad;
    const double dec = Decl * kRad;
    const double phi = latitude * kRad;
    // The x axis points south, hence the 180 added to count azimuth from north. At latitude 50
    // with hour angle and declination 0, the azimuth is 180 and the altitude 40.
    const double xhor = std::cos(ha) * std::cos(dec) * std::sin(phi) - std::sin(dec) * std::cos(phi);
    const double yhor = std::cos(dec) * std::sin(ha);
    const double zhor = std::cos(ha) * std::cos(dec) * std::cos(phi) + std::sin(dec) * std::sin(phi);
    const float az = static_cast<float>(std::atan2(yhor, xhor) * kDeg + 180.0);
    *azimuth = static_cast<float>(Normalise(az));
    *altitude = static_cast<float>(std::asin(zhor) * kDeg);
}

float ApplyTrueNorth(float azimuth, float trueNorth) { return std::fmod(azimuth + trueNorth, 360.0f); }

void CalculateSunPosition(const ZLVLocationRecord* record, ZLVSystemTime local, bool useDST, float trueNorth,
                          float* azimuth, float* altitude)
{
    if (!record || !azimuth || !altitude)
        return;
    // The hour angle must use the same UT as the day number, so both read this converted copy.
    // Daylight saving comes from the argument, not from the record.
    ZLVSystemTime utc = local;
    ConvertLocalTimeToUTCTime(&utc, record->UTCOffsetID(), useDST);
    const double d = ConvertUTCToJulianTime(&utc);
    double w = 0, e = 0, oblecl = 0, M = 0, L = 0, E = 0, r = 0, lonsun = 0, RA = 0, Decl = 0;
    ComputeAstronomicalConstants(d, &w, &e, &oblecl, &M);
    ComputeMeanLongAndAuxAngle(w, e, M, &L, &E);
    ComputeDistanceAndSunLongitude(w, e, E, &r, &lonsun);
    ComputeRAAndDeclination(r, lonsun, oblecl, &RA, &Decl);
    const double HA = ComputeHourAngle(&utc, RA, L, static_cast<double>(record->longitude()));
    float az = 0.0f;
    float alt = 0.0f;
    ComputeAzimuthAndAltitude(HA, Decl, static_cast<double>(record->latitude()), &az, &alt);
    *azimuth = ApplyTrueNorth(az, trueNorth);
    *altitude = alt;
}
