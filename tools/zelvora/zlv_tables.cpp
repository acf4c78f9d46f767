/*
 * Turns stored country and time-zone numbers into localized text, converts coordinates between
 * signed degrees and degrees/minutes/seconds, and maps longitude and latitude to view pixels and
 * back. Nothing here keeps state: each result comes from the arguments and the constant tables
 * below. Typed values normally pass through a Constrain function, then a Convert...DMSToDegs
 * function, and the resulting float can go to the projection. The projection rebuilds its band
 * edges from the bounds on each call, and both directions use the same edges, so a point and its
 * coordinates agree to within pixel rounding.
 */
#include "tools/zelvora/zlv_tables.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The position in this list is the country number, so an entry inserted, removed or sorted
// differently shifts the meaning of stored numbers. United States of America must stay at 141 to
// match kZLVDefaultCountry. The names are also translation keys.
constexpr const char* kCountries[kZLVCountryCount] = {
    "Afghanistan", "Algeria", "Antigua and Barbuda", "Argentina", "Armenia", "Ascension Island", "Australia",
    "Austria", "Bahamas", "Bahrain", "Bangladesh", "Belgium", "Belize", "Bermuda", "Bolivia",
    "Bosnia and Herzegovina", "Brazil", "Brunei", "Bulgaria", "Cameroon", "Canada", "Cape Verde", "Cayman Islands",
    "Chad", "Chile", "China", "Colombia", "Costa Rica", "Croatia", "Cuba", "Cyprus", "Czech Republic", "Denmark",
    "Djibouti", "Dominican Republic", "Ecuador", "Egypt", "El Salvador", "Eritrea", "Estonia", "Ethiopia",
    "Falkland Islands", "Fiji", "Finland", "France", "French Guiana", "French Polynesia", "Gabon", "Gambia",
    "Germany", "Ghana", "Greece", "Greenland", "Guam", "Guatemala", "Guyana", "Haiti", "Honduras", "Hong Kong",
    "Hungary", "Iceland", "India", "Indonesia", "Iran", "Iraq", "Ireland", "Isle of Man", "Israel", "Italy",
    "Jamaica", "Japan", "Jordan", "Kazakhstan", "Kenya", "Korea", "Kuwait", "Latvia", "Lebanon", "Liberia", "Libya",
    "Lithuania", "Luxembourg", "Macedonia, Former Yugoslav Republic of", "Malaysia", "Maldives", "Malta",
    "Marshall Islands", "Mauritius", "Mexico", "Micronesia", "Monaco", "Morocco", "Myanmar", "Namibia", "Nepal",
    "Netherlands", "New Caledonia", "New Zealand", "Nicaragua", "Nigeria", "Norway", "Pakistan", "Palau", "Panama",
    "Papua New Guinea", "Paraguay", "Peru", "Philippines", "Pitcairn Islands", "Poland", "Portugal", "Qatar",
    "Romania", "Russia", "Samoa", "Saudi Arabia", "Senegal", "Seychelles", "Singapore", "Slovakia", "Slovenia",
    "Solomon Islands", "South Africa", "South Korea", "Spain", "Sri Lanka", "Sudan", "Sweden", "Switzerland",
    "Syria", "Taiwan", "Tanzania", "Thailand", "Trinidad and Tobago", "Tunisia", "Turkey",
    "Turks and Caicos Islands", "Uganda", "Ukraine", "United Arab Emirates", "United Kingdom",
    "United States of America", "Uruguay", "US Territory", "Uzbekistan", "Vanuatu", "Vatican", "Venezuela",
    "Virgin Islands", "Yemen", "Yugoslavia", "Zambia",
};

// Indexed by zone number, which is not the hour offset because half-hour and quarter-hour zones
// have entries of their own: UTC is 13 and UTC+05:45 is 22. A label is also its translation key,
// so rewording one detaches it from its translation.
constexpr const char* kTimeZones[kZLVTimeZoneCount] = {
    "(UTC-12:00) International Date Line West",
    "(UTC-11:00) Midway Island, Samoa",
    "(UTC-10:00) Hawaii",
    "(UTC-09:00) Alaska",
    "(UTC-08:00) Pacific Time (US & Canada), Tijuana",
    "(UTC-07:00) Mountain Time (US & Canada), Chihuahua, La Paz",
    "(UTC-06:00) Central Time (US & Canada), Mexico City, Saskatchewan",
    "(UTC-05:00) Eastern Time (US & Canada), Bogota, Lima, Quito",
    "(UTC-04:00) Atlantic Time (Canada), Caracas, La Paz, Santiago",
    "(UTC-03:30) Gander, St. John's",
    "(UTC-03:00) Newfoundland, Greenland, Buenos Aires, Georgetown",
    "(UTC-02:00) Mid-Atlantic",
    "(UTC-01:00) Azores, Cape Verde Island",
    "(UTC) Casablanca, Dublin, Lisbon, London",
    "(UTC+01:00) Amsterdam, Berlin, Brussels, Paris, Warsaw",
    "(UTC+02:00) Athens, Beirut, Cario, Helsinki, Jerusalem",
    "(UTC+03:00) Baghdad, Kuwait, Moscow, St. Petersburg",
    "(UTC+03:30) Tehan",
    "(UTC+04:00) Abu Dhabi, Baku, Tbilisi, Yerevan",
    "(UTC+04:30) Kabul",
    "(UTC+05:00) Ekaterinburg, Islamabad, Karachi, Tashkent",
    "(UTC+05:30) Chennai, Kolkata, New Delhi",
    "(UTC+05:45) Kathmandu",
    "(UTC+06:00) Almaty, Astana, Dhaka, Novosibirsk",
    "(UTC+06:30) Cocos Island, Mandalay",
    "(UTC+07:00) Bangkok, Hanoi, Jakarta",
    "(UTC+08:00) Beijing, Hong Kong, Perth, Singapore, Taipei",
    "(UTC+09:00) Osaka, Sapporo, Seoul, Tokyo",
    "(UTC+09:30) Adelaide, Darwin",
    "(UTC+10:00) Brisbane, Guam, Hobart, Sydney, Vladivostok",
    "(UTC+11:00) Magadan, Solomon Islands, New Caledonia",
    "(UTC+12:00) Auckland, Wellington, Fiji, Marshall Islands",
    "(UTC+13:00) Nuku'alofa",
};

// Ends of the 24 longitude bands, west to east; entry k belongs to pixel edge k of ColumnEdges.
constexpr float kMapLong[25] = {-180, -165, -150, -135, -120, -105, -90, -75, -60, -45, -30, -15, 0,
                                15,   30,   45,   60,   75,   90,   105,  120, 135, 150, 165, 180};
// Ends of the 10 latitude bands, listed north to south because y grows downward. The spans differ:
// 10 degrees in the first band, 14 in the last and 15 in the others.
constexpr float kMapLat[11] = {85, 75, 60, 45, 30, 15, 0, -15, -30, -45, -59};
// Pixel widths of the first 23 bands, 436 in total; the 24th takes what the view's width leaves.
constexpr int kLongitudeStep[23] = {19, 19, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19,
                                    19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19};
// Pixel heights of the first 9 bands, 212 in total; the 10th takes what the view's height leaves.
constexpr int kLatitudeStep[9] = {32, 32, 26, 22, 20, 19, 19, 20, 22};

// Adds up the band widths from the left side. With left 0 and width 456 the edges run 0, 19, 38,
// 56 and so on to 436, then 455.
std::array<float, 25> ColumnEdges(const QRectF& b)
{
    std::array<float, 25> edges{};
    float edge = std::trunc(static_cast<float>(b.left()));
    edges[0] = edge;
    for (int k = 1; k <= 23; ++k) {
        edge = std::trunc(edge + static_cast<float>(kLongitudeStep[k - 1]));
        edges[k] = edge;
    }
    // The last edge is the last pixel inside the view, hence the minus 1.
    edges[24] = std::trunc(static_cast<float>(b.left() + b.width() - 1));
    return edges;
}

// The same running sum downward. With top 0 and height 235 the edges are 0, 32, 64, 90, 112, 132,
// 151, 170, 190, 212 and 234.
std::array<float, 11> RowEdges(const QRectF& b)
{
    std::array<float, 11> edges{};
    float edge = std::trunc(static_cast<float>(b.top()));
    edges[0] = edge;
    for (int j = 1; j <= 9; ++j) {
        edge = std::trunc(edge + static_cast<float>(kLatitudeStep[j - 1]));
        edges[j] = edge;
    }
    edges[10] = std::trunc(static_cast<float>(b.top() + b.height() - 1));
    return edges;
}

void ClampMinutesSeconds(int32_t* minutes, int32_t* seconds)
{
    *minutes = std::clamp(*minutes, 0, 59);
    *seconds = std::clamp(*seconds, 0, 59);
}

// Limits a typed coordinate to 0 through limit. With limit 85, 85°30'0" becomes 85°0'0", while
// 84°75'0" becomes 84°59'0": surplus minutes are cut off, not carried into the degrees.
void Constrain(int32_t* degrees, int32_t* minutes, int32_t* seconds, int32_t limit)
{
    if (!degrees || !minutes || !seconds)
        return;
    // At the limit itself the minutes and seconds must go to zero too, or the value would still
    // exceed it.
    if (*degrees > limit - 1) {
        *degrees = limit;
        *minutes = 0;
        *seconds = 0;
        return;
    }
    if (*degrees < 0)
        *degrees = 0;
    ClampMinutesSeconds(minutes, seconds);
}

// The sign comes from the flag alone, so degrees is expected to be zero or more. 122°25'9" with
// negative set gives 122 + 25/60 + 9/3600, returned as about -122.4192.
float DMSToDegrees(int32_t degrees, int32_t minutes, int32_t seconds, bool negative, int32_t limit)
{
    minutes = std::clamp(minutes, 0, 59);
    seconds = std::clamp(seconds, 0, 59);
    if (degrees >= limit)
        return negative ? -static_cast<float>(limit) : static_cast<float>(limit);
    const float value = static_cast<float>(degrees) + static_cast<float>(minutes) / 60.0f +
                        static_cast<float>(seconds) / 3600.0f;
    return negative ? -value : value;
}

// SplitDegrees drops the sign, so the direction letter is the one trace of the hemisphere in the
// text. Each arg call fills the lowest-numbered marker left, so the calls must keep this order.
QString CoordinateText(float value, char direction)
{
    const DMS parts = SplitDegrees(value);
    return QStringLiteral("%1%2%3'%4\" %5")
        .arg(parts.degrees)
        .arg(QChar(0x00B0))
        .arg(parts.minutes)
        .arg(parts.seconds)
        .arg(QLatin1Char(direction));
}

}  // namespace

const char* CountryNameKey(int countryID)
{
    return countryID >= 0 && countryID < kZLVCountryCount ? kCountries[countryID] : nullptr;
}

QString ConvertCountryIDToString(int countryID)
{
    const char* key = CountryNameKey(countryID);
    // The key is looked up in the ZLVCountry context; with no translation installed, translate
    // gives back the English name.
    return key ? QCoreApplication::translate("ZLVCountry", key) : QString();
}

QString ConvertUTCOffsetIDToString(int zoneID)
{
    if (zoneID < 0 || zoneID >= kZLVTimeZoneCount)
        return QString();
    return QCoreApplication::translate("ZLVTimeZone", kTimeZones[zoneID]);
}

void ConstrainLatitudeValues(int32_t* degrees, int32_t* minutes, int32_t* seconds, bool south)
{
    // The limits are the ends of kMapLat, so a constrained latitude is on the map: 70 north stays,
    // 70 south becomes 59.
    Constrain(degrees, minutes, seconds, south ? 59 : 85);
}

void ConstrainLongitudeValues(int32_t* degrees, int32_t* minutes, int32_t* seconds)
{
    Constrain(degrees, minutes, seconds, 180);
}

float ConvertLongDMSToDegs(int32_t degrees, int32_t minutes, int32_t seconds, bool west)
{
    return DMSToDegrees(degrees, minutes, seconds, west, 180);
}

float ConvertLatDMSToDegs(int32_t degrees, int32_t minutes, int32_t seconds, bool south)
{
    return DMSToDegrees(degrees, minutes, seconds, south, south ? 59 : 85);
}

// For 122.5042 the fraction gives 30.252 minutes, and .252 of a minute gives 15.12 seconds, so the
// result is 122, 30, 15. Cutting instead of rounding keeps minutes and seconds below 60. The work
// is done in double so these steps add no float rounding.
DMS SplitDegrees(float value)
{
    const double magnitude = std::fabs(static_cast<double>(value));
    DMS parts;
    const double degrees = std::trunc(magnitude);
    const double minutes = (magnitude - degrees) * 60.0;
    const double seconds = (minutes - std::trunc(minutes)) * 60.0;
    parts.degrees = static_cast<int32_t>(degrees);
    parts.minutes = static_cast<int32_t>(std::trunc(minutes));
    parts.seconds = static_cast<int32_t>(std::trunc(seconds));
    return parts;
}

// Writes all six results or none. The signs are lost, so a caller that needs the hemisphere must
// take it from the original floats.
void ConvertLLToComponents(float longitude, float latitude, int32_t* lonDeg, int32_t* lonMin, int32_t* lonSec,
                           int32_t* latDeg, int32_t* latMin, int32_t* latSec)
{
    if (!lonDeg || !lonMin || !lonSec || !latDeg || !latMin || !latSec)
        return;
    const DMS lon = SplitDegrees(longitude);
    const DMS lat = SplitDegrees(latitude);
    *lonDeg = lon.degrees;
    *lonMin = lon.minutes;
    *lonSec = lon.seconds;
    *latDeg = lat.degrees;
    *latMin = lat.minutes;
    *latSec = lat.seconds;
}

QString LongitudeText(float longitude) { return CoordinateText(longitude, longitude < 0 ? 'W' : 'E'); }

QString LatitudeText(float latitude) { return CoordinateText(latitude, latitude > 0 ? 'N' : 'S'); }

// With left 0, x = 47 lies halfway between edges 38 and 56, giving -150 + 0.5 * 15 = -142.5. An x
// beyond the outer edges matches no band.
std::optional<float> ClientXToLongitude(const QRectF& bounds, float x)
{
    const auto edges = ColumnEdges(bounds);
    for (int k = 0; k <= 24; ++k) {
        // Edges are matched exactly first because the band test below excludes both ends. That
        // strict test also means the divisor is never zero.
        if (x == edges[k])
            return kMapLong[k];
        // Edge 24 has no band after it, and the k <= 23 check keeps k + 1 inside the array.
        if (k <= 23 && x > edges[k] && x < edges[k + 1])
            return kMapLong[k] + (x - edges[k]) / (edges[k + 1] - edges[k]) * 15.0f;
    }
    return std::nullopt;
}

// Latitude falls as y grows, so the share of the band is subtracted. With top 0, y = 101 is
// halfway from 90 to 112, giving 45 - 0.5 * 15 = 37.5.
std::optional<float> ClientYToLatitude(const QRectF& bounds, float y)
{
    const auto edges = RowEdges(bounds);
    for (int j = 0; j <= 10; ++j) {
        if (y == edges[j])
            return kMapLat[j];
        if (j <= 9 && y > edges[j] && y < edges[j + 1])
            return kMapLat[j] - (y - edges[j]) / (edges[j + 1] - edges[j]) * (kMapLat[j] - kMapLat[j + 1]);
    }
    return std::nullopt;
}

std::optional<float> LongitudeToClientX(const QRectF& bounds, float longitude)
{
    const auto edges = ColumnEdges(bounds);
    for (int k = 0; k <= 24; ++k) {
        if (longitude == kMapLong[k])
            return edges[k];
        // The offset within a band is positive, so adding 0.5 and truncating rounds to the nearest
        // pixel. With left 0, longitude -122.4 gives 12.6 / 15 * 19 = 15.96, rounded to 16, so x =
        // 56 + 16 = 72.
        if (k <= 23 && longitude > kMapLong[k] && longitude < kMapLong[k + 1])
            return edges[k] +
                   std::trunc((longitude - kMapLong[k]) / 15.0f * (edges[k + 1] - edges[k]) + 0.5f);
    }
    return std::nullopt;
}

std::optional<float> LatitudeToClientY(const QRectF& bounds, float latitude)
{
    const auto edges = RowEdges(bounds);
    for (int j = 0; j <= 10; ++j) {
        if (latitude == kMapLat[j])
            return edges[j];
        // The comparisons are reversed from the longitude case because kMapLat descends. With top
        // 0, latitude 51.5 gives 8.5 / 15 * 26 = 14.73, rounded to 15, so y = 64 + 15 = 79.
        if (j <= 9 && latitude > kMapLat[j + 1] && latitude < kMapLat[j])
            return edges[j] + std::trunc((kMapLat[j] - latitude) / (kMapLat[j] - kMapLat[j + 1]) *
                                             (edges[j + 1] - edges[j]) +
                                         0.5f);
    }
    return std::nullopt;
}

std::optional<QPointF> ConvertLLToClientPoint(const QRectF& bounds, float longitude, float latitude)
{
    const std::optional<float> x = LongitudeToClientX(bounds, longitude);
    const std::optional<float> y = LatitudeToClientY(bounds, latitude);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

// Takes fractional pixels as they are, with no rounding to a whole pixel first. One coordinate off
// the map discards the other as well, so a caller never gets half a place.
std::optional<LongLat> ConvertClientPointToLL(const QRectF& bounds, QPointF point)
{
    const std::optional<float> longitude = ClientXToLongitude(bounds, static_cast<float>(point.x()));
    const std::optional<float> latitude = ClientYToLatitude(bounds, static_cast<float>(point.y()));
    if (!longitude || !latitude)
        return std::nullopt;
    return LongLat{*longitude, *latitude};
}
