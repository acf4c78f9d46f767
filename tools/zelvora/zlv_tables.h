#pragma once
// The sun tool's fixed vocabularies and coordinate helpers: the 152 country
// names and the 33 time-zone labels (both indexed by the small numbers the
// location database stores), degrees/minutes/seconds limits and text, and the
// band projection of the world map.
//
// The map is split into 24 longitude bands of 15 degrees and 10 uneven
// latitude bands from 85 N to 59 S; inside a band the mapping is linear.
// Every band edge is a whole pixel from the view's origin except the last
// column and row, which follow the view's size. Coordinates outside the map
// give no point, and the caller keeps what it had.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int kZLVCountryCount = 152;
inline constexpr int kZLVTimeZoneCount = 33;
// The design's country when it has none yet.
inline constexpr int16_t kZLVDefaultCountry = 141;

// The localized country name; a null string outside 0..151.
QString ConvertCountryIDToString(int countryID);
// The English name (the translation key); nullptr outside 0..151.
const char* CountryNameKey(int countryID);
// The localized time-zone label; a null string outside 0..32.
QString ConvertUTCOffsetIDToString(int zoneID);

// What the user typed, clamped in place: latitude to 85 N / 59 S, longitude
// to 180; minutes and seconds to 0..59. Null pointers: nothing happens.
void ConstrainLatitudeValues(int32_t* degrees, int32_t* minutes, int32_t* seconds, bool south);
void ConstrainLongitudeValues(int32_t* degrees, int32_t* minutes, int32_t* seconds);
float ConvertLongDMSToDegs(int32_t degrees, int32_t minutes, int32_t seconds, bool west);
float ConvertLatDMSToDegs(int32_t degrees, int32_t minutes, int32_t seconds, bool south);

// Whole degrees, minutes and seconds of |value|, each truncated.
struct DMS {
    int32_t degrees = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};
DMS SplitDegrees(float value);
void ConvertLLToComponents(float longitude, float latitude, int32_t* lonDeg, int32_t* lonMin, int32_t* lonSec,
                           int32_t* latDeg, int32_t* latMin, int32_t* latSec);
// "122°25'9\" W"; longitude 0 reads east and latitude 0 south.
QString LongitudeText(float longitude);
QString LatitudeText(float latitude);

// The projection over the view's bounds (y grows downward). Each coordinate
// on its own: nothing for a value outside the map.
std::optional<float> ClientXToLongitude(const QRectF& bounds, float x);
std::optional<float> ClientYToLatitude(const QRectF& bounds, float y);
std::optional<float> LongitudeToClientX(const QRectF& bounds, float longitude);
std::optional<float> LatitudeToClientY(const QRectF& bounds, float latitude);
// Both coordinates of a place; nothing unless both are on the map.
std::optional<QPointF> ConvertLLToClientPoint(const QRectF& bounds, float longitude, float latitude);
struct LongLat {
    float longitude = 0.0f;
    float latitude = 0.0f;
};
std::optional<LongLat> ConvertClientPointToLL(const QRectF& bounds, QPointF point);

// The grid the main map draws: fixed pixels from the origin (its rows stand
// 3 pixels above the projection's rows of the same latitudes).
inline constexpr int kZLVGridColumns[23] = {19,  38,  56,  75,  94,  113, 132, 151, 170, 189, 208, 227,
                                            246, 265, 284, 303, 322, 341, 360, 379, 398, 417, 436};
inline constexpr int kZLVGridRows[9] = {29, 61, 87, 109, 129, 148, 167, 187, 209};
// The map picture's size: the last band edges of a view of that size.
inline constexpr int kZLVMapWidth = 456;
inline constexpr int kZLVMapHeight = 235;
