#pragma once
// The sun tool's place database: one list of places per country, read once
// at start-up from "ZLVLocationDB.dat" and written back whole after every
// change.
//
// File: i32 9000, i32 count, then count records of 64 bytes (i16 country,
// 50-byte NUL-terminated name, f32 longitude, f32 latitude, i16 zone id,
// i16 daylight-saving rule), little-endian, in country order. The reader
// never builds a record from bytes that are not there, and a name without a
// terminator keeps 49 bytes. Loading fails unless every country has a place.
//
// The file is installed read-only with the program; the first change of a
// run's database copies it to the user's data folder, and writes go through
// a temporary file renamed over the target.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kZLVDatabaseVersion = 9000;
inline constexpr int kZLVRecordSize = 64;
inline constexpr int kZLVCityBufferSize = 50;

class ZLVLocationRecord {
public:
    ZLVLocationRecord() = default;
    // Stores the values as given; the name is cut to fit the buffer.
    ZLVLocationRecord(int16_t countryCode, std::string_view city, float longitude, float latitude,
                      int16_t utcOffsetID, int16_t dstRuleID);

    int16_t countryCode() const { return countryCode_; }
    const char* city() const { return city_.data(); }
    float longitude() const { return longitude_; }
    float latitude() const { return latitude_; }
    int16_t UTCOffsetID() const { return utcOffsetID_; }
    int16_t DSTRuleID() const { return dstRuleID_; }
    // The 50 bytes of the name buffer as stored.
    const std::array<char, kZLVCityBufferSize>& cityBuffer() const { return city_; }

    // Each ignores a value outside its range: country 0..151, name 1..49
    // bytes, zone 0..32, rule 0..25.
    void setCountryCode(int16_t value);
    void setCity(std::string_view name);
    void setUTCOffsetID(int16_t value);
    void setDSTRuleID(int16_t value);
    void setLongitude(float value) { longitude_ = value; }
    void setLatitude(float value) { latitude_ = value; }

    // Case-insensitive order of the names (ASCII folding, no locale):
    // negative, 0 or positive.
    int compareWithObject(const ZLVLocationRecord& other) const;

private:
    int16_t countryCode_ = 0;
    std::array<char, kZLVCityBufferSize> city_{};
    float longitude_ = 0.0f;
    float latitude_ = 0.0f;
    int16_t utcOffsetID_ = 0;
    int16_t dstRuleID_ = 0;
};

// Names equal without regard to ASCII case.
bool SameCityName(std::string_view a, std::string_view b);
// The name as stored: at most 49 bytes, cut at a UTF-8 character boundary.
std::string FitCityName(std::string_view name);

// The 152 lists, indexed by country identifier.
using ZLVLocationTable = std::array<std::vector<ZLVLocationRecord>, 152>;

// Reads a database image into the table (emptied first). False for a wrong
// version or a country without places; the table then holds what was read.
bool ReadZLVDatabase(const QByteArray& bytes, ZLVLocationTable& table);
// The database image of the table.
QByteArray WriteZLVDatabaseBytes(const ZLVLocationTable& table);
void SortLocationList(std::vector<ZLVLocationRecord>& list);

// The record of the country with that name (any case), or null.
ZLVLocationRecord* DuplicateRecordExistsInDB(ZLVLocationTable& table, std::string_view name, int16_t country);
// Same coordinates (exactly), zone and rule; names and countries are not compared.
bool AreRecordsEqual(const ZLVLocationRecord& a, const ZLVLocationRecord& b);

// Where the running tool keeps its database.
struct ZLVDatabasePaths {
    QString installed;  // read-only, beside the program
    QString user;       // the copy changes go to
};
// The installed file beside the program and the user's copy in the
// application data folder; ZLV_DATABASE_PATH names the user's copy instead
// (tests).
ZLVDatabasePaths DefaultZLVDatabasePaths();

// The table the program works on, with its file.
class ZLVLocationDatabase {
public:
    explicit ZLVLocationDatabase(ZLVDatabasePaths paths = DefaultZLVDatabasePaths());

    ZLVLocationTable& table() { return table_; }
    const ZLVLocationTable& table() const { return table_; }
    const ZLVDatabasePaths& paths() const { return paths_; }

    // Loads the user's copy when it exists, else the installed file.
    bool CreateZLVLocationHashTable();
    // Writes the whole table to the user's copy (temporary file, then
    // rename); false with a reason when it failed.
    bool WriteZLVDatabase(QString* error = nullptr);
    // Appends the record to its country (ignored outside 0..151), sorts that
    // list and writes the file.
    bool AddLocationToDB(const ZLVLocationRecord& record, QString* error = nullptr);
    ZLVLocationRecord* DuplicateRecordExistsInDB(std::string_view name, int16_t country)
    {
        return ::DuplicateRecordExistsInDB(table_, name, country);
    }

private:
    ZLVDatabasePaths paths_;
    ZLVLocationTable table_;
};
