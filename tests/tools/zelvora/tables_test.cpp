// Countries, zones, degrees/minutes/seconds and the map's band projection.

#include "tools/zelvora/zlv_tables.h"

#include <gtest/gtest.h>

namespace {

// Checks the lookups and conversions that turn stored identifiers and coordinates into text, and
// map pixels into coordinates and back. Identifiers or positions out of range yield a null string
// or an empty optional, whereas typed degrees, minutes and seconds are pulled back to the nearest
// limit.
TEST(ZLVTablesTest, NamesByIdentifier)
{
    EXPECT_EQ(ConvertCountryIDToString(141), QStringLiteral("United States of America"));
    EXPECT_EQ(ConvertCountryIDToString(0), QStringLiteral("Afghanistan"));
    EXPECT_EQ(ConvertCountryIDToString(151), QStringLiteral("Zambia"));
    EXPECT_TRUE(ConvertCountryIDToString(152).isNull());
    EXPECT_TRUE(ConvertCountryIDToString(-1).isNull());
    EXPECT_EQ(ConvertUTCOffsetIDToString(13), QStringLiteral("(UTC) Casablanca, Dublin, Lisbon, London"));
    EXPECT_EQ(ConvertUTCOffsetIDToString(32), QStringLiteral("(UTC+13:00) Nuku'alofa"));
    EXPECT_TRUE(ConvertUTCOffsetIDToString(33).isNull());
    EXPECT_TRUE(ConvertUTCOffsetIDToString(-1).isNull());
}

TEST(ZLVTablesTest, TypedComponentsAreConstrained)
{
    struct Case {
        int32_t d, m, s;
        bool south;
        bool longitude;
        int32_t wantD, wantM, wantS;
    };
    // Latitude ends at 85 north and 59 south, longitude at 180. Degrees above the limit also clear
    // minutes and seconds, so 90°10'10" becomes 85°0'0". Negative degrees become 0 but keep the
    // rest, and 75 minutes become 59.
    const Case cases[] = {
        {90, 10, 10, false, false, 85, 0, 0}, {84, 59, 59, false, false, 84, 59, 59},
        {70, 0, 0, true, false, 59, 0, 0},    {200, 5, 5, false, true, 180, 0, 0},
        {40, 75, -3, false, false, 40, 59, 0}, {-5, 10, 10, false, true, 0, 10, 10},
    };
    for (const Case& c : cases) {
        int32_t d = c.d, m = c.m, s = c.s;
        if (c.longitude)
            ConstrainLongitudeValues(&d, &m, &s);
        else
            ConstrainLatitudeValues(&d, &m, &s, c.south);
        EXPECT_EQ(d, c.wantD) << c.d;
        EXPECT_EQ(m, c.wantM) << c.d;
        EXPECT_EQ(s, c.wantS) << c.d;
    }
    ConstrainLatitudeValues(nullptr, nullptr, nullptr, false);  // nothing happens
    // The limit applies before the sign: 180°30' is cut to 180 and then negated for west.
    EXPECT_FLOAT_EQ(ConvertLongDMSToDegs(180, 30, 0, true), -180.0f);
    EXPECT_FLOAT_EQ(ConvertLatDMSToDegs(59, 0, 0, true), -59.0f);
    EXPECT_FLOAT_EQ(ConvertLatDMSToDegs(86, 0, 0, false), 85.0f);
    EXPECT_FLOAT_EQ(ConvertLongDMSToDegs(10, 30, 0, true), -10.5f);
}

TEST(ZLVTablesTest, DegreesSplitAndText)
{
    struct Case {
        float value;
        int32_t d, m, s;
    };
    for (const Case& c : {Case{-122.4194f, 122, 25, 9}, Case{37.7749f, 37, 46, 29}, Case{0.5f, 0, 30, 0}}) {
        // The parts carry no sign, and fractions are cut: 0.7749 * 60 = 46.494 minutes, then 0.494
        // * 60 = 29.64 gives 29 seconds.
        const DMS parts = SplitDegrees(c.value);
        EXPECT_EQ(parts.degrees, c.d) << c.value;
        EXPECT_EQ(parts.minutes, c.m) << c.value;
        EXPECT_EQ(parts.seconds, c.s) << c.value;
    }
    EXPECT_EQ(LongitudeText(-122.4194f), QString::fromUtf8("122°25'9\" W"));
    // Zero belongs to the south here and to the east in the next line.
    EXPECT_TRUE(LatitudeText(0.0f).endsWith(QLatin1Char('S')));
    EXPECT_TRUE(LongitudeText(0.0f).endsWith(QLatin1Char('E')));
    EXPECT_EQ(LatitudeText(52.5f), QString::fromUtf8("52°30'0\" N"));
}

TEST(ZLVTablesTest, BandProjection)
{
    const QRectF bounds(0, 0, kZLVMapWidth, kZLVMapHeight);
    EXPECT_EQ(LongitudeToClientX(bounds, 0.0f), 227.0f);
    EXPECT_EQ(LatitudeToClientY(bounds, 0.0f), 151.0f);
    EXPECT_EQ(LongitudeToClientX(bounds, 7.5f), 237.0f);
    EXPECT_EQ(LatitudeToClientY(bounds, -59.0f), kZLVMapHeight - 1.0f);
    EXPECT_EQ(LongitudeToClientX(bounds, 180.0f), kZLVMapWidth - 1.0f);
    EXPECT_FALSE(LatitudeToClientY(bounds, 86.0f));
    EXPECT_FALSE(LatitudeToClientY(bounds, -60.0f));
    // One coordinate off the map is enough to lose the whole point, although longitude 0 is valid.
    EXPECT_FALSE(ConvertLLToClientPoint(bounds, 0.0f, 86.0f));

    // The way back from the pixel found above for 0, 0 must return exactly that origin.
    const std::optional<LongLat> origin = ConvertClientPointToLL(bounds, QPointF(227, 151));
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->longitude, 0.0f);
    EXPECT_EQ(origin->latitude, 0.0f);
    EXPECT_EQ(ClientXToLongitude(bounds, kZLVMapWidth - 1.0f), 180.0f);
    EXPECT_FALSE(ClientXToLongitude(bounds, -1.0f));
    EXPECT_FALSE(ClientYToLatitude(bounds, kZLVMapHeight + 3.0f));
    // The last column follows the view's size; the others do not.
    const QRectF wider(0, 0, 600, kZLVMapHeight);
    // Bands differ in width: ten pixels per 7.5 degrees, as near the origin, would put 165 at 447.
    EXPECT_EQ(LongitudeToClientX(wider, 165.0f), 436.0f);
    EXPECT_EQ(LongitudeToClientX(wider, 180.0f), 599.0f);
}

}  // namespace
