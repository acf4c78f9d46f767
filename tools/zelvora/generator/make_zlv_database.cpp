// Writes the place database installed with the sun tool: every country of
// the tool's table gets the places tzdata's zone tables list for it (named by
// the zone's city, with its coordinates and the nearest of the tool's fixed
// zone offsets), and a short list fills in where tzdata has none.
//
// usage: make_zlv_database <zone.tab> <zone1970.tab> <output file>

#include "tools/zelvora/byte_io.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/sun_position.h"
#include "tools/zelvora/zlv_tables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The ISO 3166 code of each country of the tool's table, in its order.
constexpr const char* kISOCodes[kZLVCountryCount] = {
    "AF", "DZ", "AG", "AR", "AM", "AC", "AU", "AT", "BS", "BH", "BD", "BE", "BZ", "BM", "BO", "BA", "BR", "BN", "BG",
    "CM", "CA", "CV", "KY", "TD", "CL", "CN", "CO", "CR", "HR", "CU", "CY", "CZ", "DK", "DJ", "DO", "EC", "EG", "SV",
    "ER", "EE", "ET", "FK", "FJ", "FI", "FR", "GF", "PF", "GA", "GM", "DE", "GH", "GR", "GL", "GU", "GT", "GY", "HT",
    "HN", "HK", "HU", "IS", "IN", "ID", "IR", "IQ", "IE", "IM", "IL", "IT", "JM", "JP", "JO", "KZ", "KE", "KP", "KW",
    "LV", "LB", "LR", "LY", "LT", "LU", "MK", "MY", "MV", "MT", "MH", "MU", "MX", "FM", "MC", "MA", "MM", "NA", "NP",
    "NL", "NC", "NZ", "NI", "NG", "NO", "PK", "PW", "PA", "PG", "PY", "PE", "PH", "PN", "PL", "PT", "QA", "RO", "RU",
    "WS", "SA", "SN", "SC", "SG", "SK", "SI", "SB", "ZA", "KR", "ES", "LK", "SD", "SE", "CH", "SY", "TW", "TZ", "TH",
    "TT", "TN", "TR", "TC", "UG", "UA", "AE", "GB", "US", "UY", "UM", "UZ", "VU", "VA", "VE", "VI", "YE", "RS", "ZM",
};

// Places tzdata has no zone for.
struct HandPlace {
    // Compared with the entries of kISOCodes, so a code that is not in that table is never used.
    const char* code;
    const char* city;
    // Degrees, with west and south negative: -14.4167 is 14 degrees 25 minutes west, and -7.9333
    // is 7 degrees 56 minutes south.
    float longitude;
    float latitude;
    // Index of one of the tool's zones, the same kind of id that NearestZone returns; it is stored
    // as given, without a lookup.
    int16_t zone;
};
// Main adds these after the zone-table places. A country that neither table lists needs a row
// here, or the run ends with an error.
constexpr HandPlace kHandPlaces[] = {
    {"AC", "Georgetown", -14.4167f, -7.9333f, 13},
};

// One row of a zone table. The zone name is kept beside the city because its offset is looked up
// only when main builds the country's list.
struct ZonePlace {
    std::string city;
    float longitude = 0.0f;
    float latitude = 0.0f;
    std::string zoneName;
};

// "+DDMM" / "+DDMMSS" of the given number of degree digits.
std::optional<float> ParseCoordinate(const std::string& text, int degreeDigits)
{
    // The shortest accepted text is a sign, the degree digits and two minute digits, so five
    // characters for a latitude. Passing this test also makes text[0] and the two substr calls for
    // degrees and minutes valid.
    if (text.size() < static_cast<std::size_t>(degreeDigits) + 3 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const std::string digits = text.substr(1);
    // With digits alone left, std::stoi below cannot throw for want of a number.
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const int deg = std::stoi(digits.substr(0, degreeDigits));
    const int min = std::stoi(digits.substr(degreeDigits, 2));
    // Seconds count only when two more digits follow: "+404251" with two degree digits gives 40,
    // 42 and 51, about 40.7142, while "+4042" gives 40.7.
    const int sec = digits.size() >= static_cast<std::size_t>(degreeDigits) + 4
                        ? std::stoi(digits.substr(degreeDigits + 2, 2))
                        : 0;
    const float value = static_cast<float>(deg) + static_cast<float>(min) / 60.0f + static_cast<float>(sec) / 3600.0f;
    return text[0] == '-' ? -value : value;
}

// Splits a joined latitude and longitude. Both outputs are left untouched unless both halves
// parse.
bool ParseISO6709(const std::string& text, float* latitude, float* longitude)
{
    // The search starts at 1 to pass the latitude's own sign: "+404251-0740023" splits at 7 into
    // "+404251" and "-0740023".
    const std::size_t split = text.find_first_of("+-", 1);
    if (split == std::string::npos)
        return false;
    const std::string lat = text.substr(0, split);
    const std::string lon = text.substr(split);
    const auto la = ParseCoordinate(lat, 2);
    const auto lo = ParseCoordinate(lon, 3);
    if (!la || !lo)
        return false;
    *latitude = *la;
    *longitude = *lo;
    return true;
}

std::string CityOfZone(const std::string& zone)
{
    // Keeps what follows the last slash, so "America/Argentina/Buenos_Aires" ends as "Buenos
    // Aires". Without a slash, npos + 1 wraps to 0 and the whole name stays.
    std::string city = zone.substr(zone.rfind('/') + 1);
    for (char& c : city) {
        if (c == '_')
            c = ' ';
    }
    return city;
}

// Country code -> places, from one table; with firstOnly, a row counts for
// its first country only.
void ReadZoneTable(const char* path, bool firstOnly, std::map<std::string, std::vector<ZonePlace>>& places)
{
    QFile file(QString::fromLocal8Bit(path));
    // A table that cannot be opened adds nothing; main reports the first country that ends up with
    // no place.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // The code, coordinate and zone name columns are required; later columns are ignored.
        if (fields.size() < 3)
            continue;
        ZonePlace place;
        if (!ParseISO6709(fields[1].toStdString(), &place.latitude, &place.longitude))
            continue;
        place.zoneName = fields[2].toStdString();
        place.city = CityOfZone(place.zoneName);
        // One row may serve several countries, its codes joined by commas; each then gets its own
        // copy of the place.
        const QList<QByteArray> codes = fields[0].split(',');
        for (const QByteArray& code : codes) {
            places[code.toStdString()].push_back(place);
            if (firstOnly)
                break;
        }
    }
}

// The tool's zone whose offset is nearest the zone's standard offset.
int16_t NearestZone(const std::string& zoneName)
{
    const QTimeZone zone(QByteArray::fromStdString(zoneName));
    // A zone Qt does not know gets the same default id that the search below starts from.
    if (!zone.isValid())
        return 13;
    // The fixed date settles which standard offset of the zone's history counts, so the output
    // does not depend on the day of the run. Daylight saving is left out by standardTimeOffset
    // itself.
    const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
    const double hoursEast = zone.standardTimeOffset(winter) / 3600.0;
    int16_t best = 13;
    double bestDistance = 1e9;
    for (int16_t id = 0; id < kZLVTimeZoneCount; ++id) {
        // GetUTCOffset is negated because hoursEast is positive to the east. The strict comparison
        // below keeps the lowest id when two zones are equally near.
        const double distance = std::fabs(-GetUTCOffset(id, false) - hoursEast);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = id;
        }
    }
    return best;
}

}  // namespace

// Returns 2 for wrong usage, 1 when a country has no place or the file cannot be written, and 0 on
// success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_zlv_database <zone.tab> <zone1970.tab> <output file>\n");
        return 2;
    }
    std::map<std::string, std::vector<ZonePlace>> byCountry;
    // Kept apart from byCountry so that it serves just the countries without any row there; the
    // two lists are never merged for one country.
    std::map<std::string, std::vector<ZonePlace>> fallback;
    ReadZoneTable(argv[1], false, byCountry);
    ReadZoneTable(argv[2], true, fallback);

    ZLVLocationTable table;
    for (int16_t country = 0; country < kZLVCountryCount; ++country) {
        // The loop index is both the country id stored in each record and the position in
        // kISOCodes, so the order of that table must match the tool's country table.
        const std::string code = kISOCodes[country];
        const std::vector<ZonePlace>* zones = nullptr;
        if (auto found = byCountry.find(code); found != byCountry.end())
            zones = &found->second;
        else if (auto other = fallback.find(code); other != fallback.end())
            zones = &other->second;
        auto& list = table[static_cast<std::size_t>(country)];
        if (zones) {
            for (const ZonePlace& place : *zones) {
                // The list is a reference into the table, so this check also sees places added
                // earlier in this loop; a repeated city name keeps its first row.
                if (DuplicateRecordExistsInDB(table, place.city, country))
                    continue;
                list.emplace_back(country, place.city, place.longitude, place.latitude, NearestZone(place.zoneName), 0);
            }
        }
        for (const HandPlace& place : kHandPlaces) {
            if (code == place.code && !DuplicateRecordExistsInDB(table, place.city, country))
                list.emplace_back(country, place.city, place.longitude, place.latitude, place.zone, 0);
        }
        // Stops before anything is written, so an output file from an earlier run stays as it was.
        if (list.empty()) {
            std::fprintf(stderr, "make_zlv_database: no place for %s (%s)\n", CountryNameKey(country), code.c_str());
            return 1;
        }
        // Sorted once both sources have been added, since places are appended in table order.
        SortLocationList(list);
    }
    QString error;
    if (!WriteFileAtomically(QString::fromLocal8Bit(argv[3]), WriteZLVDatabaseBytes(table), &error)) {
        std::fprintf(stderr, "make_zlv_database: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
