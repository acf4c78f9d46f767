// What the city sheets and the import window decide, apart from their windows.

#include "tools/zelvora/sheets.h"
#include "tools/zelvora/location_db.h"

#include <gtest/gtest.h>

namespace {

// Checks city deletion, the length limit on typed names and the text rows of the import window,
// with plain lists and no window open. Places names its records A, B, C and so on, so the deletion
// test can tell which ones survived.
std::vector<ZLVLocationRecord> Places(int n)
{
    std::vector<ZLVLocationRecord> list;
    for (int i = 0; i < n; ++i)
        list.emplace_back(49, std::string(1, static_cast<char>('A' + i)), 0, 0, 14, 0);
    return list;
}

TEST(ZLVSheetsTest, DeletingCities)
{
    std::vector<ZLVLocationRecord> five = Places(5);
    // Rows count in the list as passed in: 3 is D and 1 is B.
    ASSERT_TRUE(DeleteCityRows(five, {3, 1}));
    ASSERT_EQ(five.size(), 3u);
    EXPECT_STREQ(five[0].city(), "A");
    EXPECT_STREQ(five[1].city(), "C");
    EXPECT_STREQ(five[2].city(), "E");

    // Every place of a country: refused, nothing changes.
    std::vector<ZLVLocationRecord> two = Places(2);
    EXPECT_FALSE(DeleteCityRows(two, {0, 1}));
    EXPECT_EQ(two.size(), 2u);
    // Rows outside the list count for nothing.
    EXPECT_TRUE(DeleteCityRows(two, {1, 7, -2}));
    // Three rows were passed for two places, yet only row 1 counted, so this was not refused as
    // deleting them all.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_STREQ(two[0].city(), "A");
}

TEST(ZLVSheetsTest, TypedNamesAndImportRows)
{
    EXPECT_EQ(EditedCityName(QString(49, QLatin1Char('x'))).size(), 49);
    // One character over the limit loses two: 49 stay whole, 50 become 48.
    EXPECT_EQ(EditedCityName(QString(50, QLatin1Char('x'))).size(), 48);
    EXPECT_EQ(EditedCityName(QStringLiteral("Berlin")), QStringLiteral("Berlin"));

    const ZLVLocationRecord place(141, "San Francisco", -122.4194f, 37.7749f, 4, 0);
    const QStringList rows = ImportWindowRows(place);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringLiteral("San Francisco"));
    EXPECT_EQ(rows[1], QStringLiteral("United States of America"));
    EXPECT_EQ(rows[2], QString::fromUtf8("37°46'29\" N"));
    // Seconds are cut, not rounded: 0.4194 * 60 = 25.164 minutes, and 0.164 * 60 = 9.84 gives 9.
    EXPECT_EQ(rows[3], QString::fromUtf8("122°25'9\" W"));
    EXPECT_EQ(rows[4], QStringLiteral("(UTC-08:00) Pacific Time (US & Canada), Tijuana"));
}

}  // namespace
