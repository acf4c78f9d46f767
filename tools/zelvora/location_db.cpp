/*
 * Converts the place table between its binary image and per-country vectors, and keeps those
 * vectors sorted by name. Loading picks one file, reads it whole and hands the bytes to the
 * parser; saving goes the other way, building the full image in memory before the target file is
 * touched. Callers may edit records in the table directly, but then have to sort the list and
 * write the database themselves, whereas adding a record does both. Pointers to records point into
 * the vectors, so adding, erasing or sorting can make them stale.
 */
#include "tools/zelvora/location_db.h"

#include "tools/zelvora/byte_io.h"
#include "tools/zelvora/zlv_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>

namespace {

// Compares byte by byte after lowering case; when one name is the start of the other, the shorter
// comes first, so "Oslo" sorts before "Oslo Nord". The casts matter because tolower is undefined
// for negative char values, which UTF-8 bytes can be.
int FoldedCompare(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

std::string FitCityName(std::string_view name)
{
    std::size_t n = std::min<std::size_t>(name.size(), kZLVCityBufferSize - 1);
    // Never end inside a multi-byte character.
    if (n < name.size()) {
        // Bytes of the form 10xxxxxx continue a character. If a two-byte character fills positions
        // 48 and 49, n starts at 49, finds a continuation byte there and steps back to 48,
        // dropping the whole character.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
            --n;
    }
    return std::string(name.substr(0, n));
}

bool SameCityName(std::string_view a, std::string_view b) { return FoldedCompare(a, b) == 0; }

ZLVLocationRecord::ZLVLocationRecord(int16_t countryCode, std::string_view city, float longitude, float latitude,
                                     int16_t utcOffsetID, int16_t dstRuleID)
    : countryCode_(countryCode), longitude_(longitude), latitude_(latitude), utcOffsetID_(utcOffsetID),
      dstRuleID_(dstRuleID)
{
    const std::string fitted = FitCityName(city);
    // The array starts zeroed and at most 49 bytes are copied, so a terminator always follows the
    // name.
    std::copy(fitted.begin(), fitted.end(), city_.begin());
}

void ZLVLocationRecord::setCountryCode(int16_t value)
{
    // The cast turns negative codes into large ones, -1 into 65535, so one comparison checks both
    // ends.
    if (static_cast<uint16_t>(value) <= 151)
        countryCode_ = value;
}

void ZLVLocationRecord::setCity(std::string_view name)
{
    // A name that is too long is refused here, not cut, so callers run FitCityName first. An
    // embedded NUL would end the name early when city() is read as a C string.
    if (name.empty() || name.size() > kZLVCityBufferSize - 1 || name.find('\0') != std::string_view::npos)
        return;
    // Clears the old tail; writing "Rome" over "Lisbon" would otherwise leave "Romeon".
    city_.fill('\0');
    std::copy(name.begin(), name.end(), city_.begin());
}

void ZLVLocationRecord::setUTCOffsetID(int16_t value)
{
    if (value >= 0 && value <= 32)
        utcOffsetID_ = value;
}

void ZLVLocationRecord::setDSTRuleID(int16_t value)
{
    if (value >= 0 && value <= 25)
        dstRuleID_ = value;
}

int ZLVLocationRecord::compareWithObject(const ZLVLocationRecord& other) const
{
    return FoldedCompare(city(), other.city());
}

void SortLocationList(std::vector<ZLVLocationRecord>& list)
{
    // Being stable, the sort keeps places whose names differ only in case in their previous order.
    std::stable_sort(list.begin(), list.end(), [](const ZLVLocationRecord& a, const ZLVLocationRecord& b) {
        return a.compareWithObject(b) < 0;
    });
}

bool ReadZLVDatabase(const QByteArray& bytes, ZLVLocationTable& table)
{
    for (auto& list : table)
        list.clear();
    ZLVByteReader in(bytes);
    int32_t version = 0;
    int32_t count = 0;
    if (!in.ReadI32(&version) || version != kZLVDatabaseVersion || !in.ReadI32(&count))
        return false;
    // The size check ends the loop at the last complete record even if the count promises more. It
    // also means the field reads below have their 2 + 50 + 4 + 4 + 2 + 2 = 64 bytes.
    for (int32_t i = 0; i < count && in.remaining() >= kZLVRecordSize; ++i) {
        int16_t country = 0;
        char name[kZLVCityBufferSize] = {};
        float longitude = 0.0f;
        float latitude = 0.0f;
        int16_t zone = 0;
        int16_t rule = 0;
        in.ReadI16(&country);
        in.ReadSome(name, sizeof name);
        in.ReadF32(&longitude);
        in.ReadF32(&latitude);
        in.ReadI16(&zone);
        in.ReadI16(&rule);
        // Skipped only after all fields are read, so the reader already stands at the next record.
        if (static_cast<uint16_t>(country) > 151)
            continue;
        // The search stops before the last byte, so a name without a terminator gets length 49.
        const std::size_t length = std::find(name, name + kZLVCityBufferSize - 1, '\0') - name;
        table[static_cast<std::size_t>(country)].emplace_back(country, std::string_view(name, length), longitude,
                                                              latitude, zone, rule);
    }
    for (auto& list : table) {
        // Returning here leaves this list empty and the ones after it in file order, unsorted.
        if (list.empty())
            return false;
        SortLocationList(list);
    }
    return true;
}

QByteArray WriteZLVDatabaseBytes(const ZLVLocationTable& table)
{
    ZLVByteWriter out;
    int32_t count = 0;
    for (const auto& list : table)
        count += static_cast<int32_t>(list.size());
    out.WriteI32(kZLVDatabaseVersion);
    out.WriteI32(count);
    for (const auto& list : table) {
        for (const ZLVLocationRecord& record : list) {
            out.WriteI16(record.countryCode());
            out.WriteSome(record.cityBuffer().data(), kZLVCityBufferSize);
            out.WriteF32(record.longitude());
            out.WriteF32(record.latitude());
            out.WriteI16(record.UTCOffsetID());
            out.WriteI16(record.DSTRuleID());
        }
    }
    return out.bytes();
}

ZLVLocationRecord* DuplicateRecordExistsInDB(ZLVLocationTable& table, std::string_view name, int16_t country)
{
    if (country < 0 || country > 151)
        return nullptr;
    // The pointer returned is valid only until this country's list is changed or sorted.
    for (ZLVLocationRecord& record : table[static_cast<std::size_t>(country)]) {
        if (SameCityName(record.city(), name))
            return &record;
    }
    return nullptr;
}

bool AreRecordsEqual(const ZLVLocationRecord& a, const ZLVLocationRecord& b)
{
    return a.latitude() == b.latitude() && a.longitude() == b.longitude() && a.DSTRuleID() == b.DSTRuleID() &&
           a.UTCOffsetID() == b.UTCOffsetID();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QCoreApplication::translate("Zelvora", "The folder %1 could not be created.")
                         .arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    // The order counts: commit() runs only after a complete write, and without it QSaveFile drops
    // the temporary file and leaves the target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

ZLVDatabasePaths DefaultZLVDatabasePaths()
{
    ZLVDatabasePaths paths;
    paths.installed = QCoreApplication::applicationDirPath() + QStringLiteral("/ZLVLocationDB.dat");
    const QByteArray overridden = qgetenv("ZLV_DATABASE_PATH");
    if (!overridden.isEmpty()) {
        paths.user = QFile::decodeName(overridden);
    } else {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        paths.user = data + QStringLiteral("/Velmor! Software/ZLV Data/ZLVLocationDB.dat");
    }
    return paths;
}

ZLVLocationDatabase::ZLVLocationDatabase(ZLVDatabasePaths paths) : paths_(std::move(paths)) {}

bool ZLVLocationDatabase::CreateZLVLocationHashTable()
{
    const QString source = QFileInfo::exists(paths_.user) ? paths_.user : paths_.installed;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ReadZLVDatabase(file.readAll(), table_);
}

bool ZLVLocationDatabase::WriteZLVDatabase(QString* error)
{
    return WriteFileAtomically(paths_.user, WriteZLVDatabaseBytes(table_), error);
}

bool ZLVLocationDatabase::AddLocationToDB(const ZLVLocationRecord& record, QString* error)
{
    // Here false comes without a text in error.
    if (record.countryCode() < 0 || record.countryCode() > 151)
        return false;
    auto& list = table_[static_cast<std::size_t>(record.countryCode())];
    // The record stays in the table even when the write below fails.
    list.push_back(record);
    SortLocationList(list);
    return WriteZLVDatabase(error);
}
