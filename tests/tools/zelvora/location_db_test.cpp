// The place database: its file both ways, the checks that fail a load, and
// the lookups the sheets and the exchange reader make.

#include "tools/zelvora/byte_io.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/zlv_tables.h"
#include "tests/tools/zelvora/zlv_support.h"

#include <QFileInfo>

namespace {

// One place per country, and then the given extra records.
QByteArray Database(int32_t version, const std::vector<std::pair<int16_t, QByteArray>>& extra = {},
                    int skipCountry = -1, int32_t countOverride = -1)
{
    ZLVByteWriter out;
    std::vector<std::pair<int16_t, QByteArray>> records;
    for (int16_t c = 0; c < 152; ++c) {
        if (c != skipCountry)
            records.push_back({c, QByteArray("Place")});
    }
    records.insert(records.end(), extra.begin(), extra.end());
    out.WriteI32(version);
    out.WriteI32(countOverride >= 0 ? countOverride : static_cast<int32_t>(records.size()));
    for (const auto& [country, name] : records) {
        out.WriteI16(country);
        QByteArray field = name.left(50);
        field.append(QByteArray(50 - field.size(), '\0'));
        out.WriteSome(field.constData(), 50);
        out.WriteF32(1.5f);
        out.WriteF32(-2.5f);
        out.WriteI16(14);
        out.WriteI16(3);
    }
    return out.bytes();
}

TEST(ZLVLocationDBTest, InstalledFileLoadsAndWritesBackByteForByte)
{
    const QByteArray installed = InstalledDatabase();
    ASSERT_FALSE(installed.isEmpty());
    ZLVLocationTable table;
    ASSERT_TRUE(ReadZLVDatabase(installed, table));
    EXPECT_EQ(WriteZLVDatabaseBytes(table), installed);
    for (const auto& list : table)
        EXPECT_FALSE(list.empty());
    const ZLVLocationRecord* berlin = DuplicateRecordExistsInDB(table, "berlin", 49);
    ASSERT_NE(berlin, nullptr);
    EXPECT_STREQ(berlin->city(), "Berlin");
    EXPECT_EQ(berlin->UTCOffsetID(), 14);
    EXPECT_NEAR(berlin->latitude(), 52.5f, 0.05f);
    EXPECT_NEAR(berlin->longitude(), 13.37f, 0.05f);
    const ZLVLocationRecord* kathmandu = DuplicateRecordExistsInDB(table, "Kathmandu", 94);
    ASSERT_NE(kathmandu, nullptr);
    EXPECT_EQ(kathmandu->UTCOffsetID(), 22);
    EXPECT_NE(DuplicateRecordExistsInDB(table, "Georgetown", 5), nullptr);  // not in tzdata
}

TEST(ZLVLocationDBTest, LoadFailuresAndSkippedRecords)
{
    ZLVLocationTable table;
    ZLVByteWriter empty;
    empty.WriteI32(9000);
    empty.WriteI32(0);
    EXPECT_FALSE(ReadZLVDatabase(empty.bytes(), table));
    EXPECT_FALSE(ReadZLVDatabase(Database(9000, {}, 0), table));  // Afghanistan has no place
    EXPECT_FALSE(ReadZLVDatabase(Database(9001), table));
    EXPECT_FALSE(ReadZLVDatabase(QByteArray("\x28\x23", 2), table));

    // Country 152 and -1 are skipped; what follows them is still read.
    ASSERT_TRUE(ReadZLVDatabase(Database(9000, {{152, "Nowhere"}, {-1, "Elsewhere"}, {49, "Zwickau"}}), table));
    EXPECT_EQ(table[49].size(), 2u);
    EXPECT_STREQ(table[49].back().city(), "Zwickau");

    // A count beyond the records, and a last record cut short: nothing is
    // made of missing bytes.
    QByteArray cut = Database(9000, {{49, "Cut"}}, -1, 500);
    cut.chop(10);
    ASSERT_TRUE(ReadZLVDatabase(cut, table));
    EXPECT_EQ(table[49].size(), 1u);

    // A name field without its zero byte keeps 49 bytes.
    ASSERT_TRUE(ReadZLVDatabase(Database(9000, {{49, QByteArray(50, 'x')}}), table));
    EXPECT_EQ(std::strlen(table[49].back().city()), 49u);
}

TEST(ZLVLocationDBTest, NamesCaseAndRecords)
{
    ZLVLocationTable table;
    table[49].emplace_back(49, "Berlin", 13.4f, 52.5f, 14, 0);
    table[49].emplace_back(49, "berlin", 13.4f, 52.5f, 14, 0);
    table[44].emplace_back(44, "Paris", 2.3f, 48.8f, 14, 0);
    EXPECT_EQ(table[49][0].compareWithObject(table[49][1]), 0);
    EXPECT_EQ(DuplicateRecordExistsInDB(table, "BERLIN", 49), &table[49][0]);
    EXPECT_EQ(DuplicateRecordExistsInDB(table, "Paris", 49), nullptr);
    EXPECT_EQ(DuplicateRecordExistsInDB(table, "Paris", 152), nullptr);

    ZLVLocationRecord a(1, "A", 1.0f, 2.0f, 3, 4);
    ZLVLocationRecord b(9, "B", 1.0f, 2.0f, 3, 4);
    EXPECT_TRUE(AreRecordsEqual(a, b));
    b.setLatitude(std::nextafter(2.0f, 3.0f));
    EXPECT_FALSE(AreRecordsEqual(a, b));

    ZLVLocationRecord r(1, "Old", 0, 0, 0, 0);
    r.setCity(std::string(50, 'y'));
    r.setCity("");
    EXPECT_STREQ(r.city(), "Old");
    r.setCity(std::string(49, 'z'));
    EXPECT_EQ(std::strlen(r.city()), 49u);
    r.setCountryCode(-1);
    r.setUTCOffsetID(33);
    r.setDSTRuleID(26);
    EXPECT_EQ(r.countryCode(), 1);
    EXPECT_EQ(r.UTCOffsetID(), 0);
    EXPECT_EQ(r.DSTRuleID(), 0);
    // A cut never ends inside a character: 48 ASCII bytes and a two-byte letter.
    EXPECT_EQ(FitCityName(std::string(48, 'a') + "\xC3\xA9" + "b"), std::string(48, 'a'));
}

TEST_F(ZelvoraTest, ChangesGoToTheUsersCopyThroughARename)
{
    ZLVLocationDatabase db = LoadedDatabase();
    EXPECT_TRUE(db.AddLocationToDB(ZLVLocationRecord(49, "Aachen Nord", 6.1f, 50.8f, 14, 0)));
    EXPECT_FALSE(db.AddLocationToDB(ZLVLocationRecord(152, "Nowhere", 0, 0, 0, 0)));
    EXPECT_STREQ(db.table()[49].front().city(), "Aachen Nord");  // sorted in
    EXPECT_TRUE(QFileInfo::exists(Path("user.dat")));
    EXPECT_FALSE(QFileInfo(Path("user.dat")).permission(QFileDevice::WriteOther));
    // The installed file is unchanged, and the next load takes the user's copy.
    ZLVLocationTable installed;
    ASSERT_TRUE(ReadZLVDatabase(InstalledDatabase(), installed));
    EXPECT_EQ(DuplicateRecordExistsInDB(installed, "Aachen Nord", 49), nullptr);
    ZLVLocationDatabase again = LoadedDatabase();
    EXPECT_NE(again.DuplicateRecordExistsInDB("aachen nord", 49), nullptr);

    // A folder that cannot be made is reported and changes no file.
    ZLVLocationDatabase blocked(ZLVDatabasePaths{QStringLiteral(ZLV_DATABASE_FILE), Path("user.dat/inside/x.dat")});
    ASSERT_TRUE(blocked.CreateZLVLocationHashTable());
    QString error;
    EXPECT_FALSE(blocked.WriteZLVDatabase(&error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
