// The sun's position: the calendar steps, the elements of the method, and
// the result against PyEphem (an independent ephemeris, run with Debian's
// own python3 and no refraction).

#include "tools/zelvora/location_db.h"
#include "tools/zelvora/sun_position.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows the sun calculation from its parts to its result: local time becomes UTC, UTC becomes a
// day number, the day number yields orbital elements, and CalculateSunPosition delivers azimuth
// and altitude. The early tests pin the steps with fixed numbers. The last one sends a table of
// places and times to a Python process and compares both angles, so it needs python3 with the
// ephem module. Time builds the calendar values used throughout.
ZLVSystemTime Time(int y, int mo, int d, int h, int mi, int s = 0)
{
    ZLVSystemTime t;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(mo);
    t.day = static_cast<uint16_t>(d);
    t.hour = static_cast<uint16_t>(h);
    t.minute = static_cast<uint16_t>(mi);
    t.second = static_cast<uint16_t>(s);
    return t;
}

TEST(ZLVSunPositionTest, LocalTimeToUniversalTime)
{
    struct Case {
        ZLVSystemTime local;
        int zone;
        bool dst;
        ZLVSystemTime utc;
    };
    // The rows push the clock over day, month and year ends in both directions, with 2024 as a
    // leap year. Zone 0 is twelve hours behind UTC, so 20:00 on 28 February becomes 08:00 on the
    // 29th. Zone 32 is thirteen ahead, so 05:00 on 1 March falls back to 16:00 on the 29th.
    const Case cases[] = {
        {Time(2024, 1, 1, 0, 30), 14, false, Time(2023, 12, 31, 23, 30)},
        {Time(2024, 6, 1, 12, 0), 22, false, Time(2024, 6, 1, 6, 15)},
        {Time(2024, 6, 1, 12, 0), 9, false, Time(2024, 6, 1, 15, 30)},
        {Time(2024, 6, 1, 12, 0), 14, true, Time(2024, 6, 1, 10, 0)},
        {Time(2024, 2, 28, 20, 0), 0, false, Time(2024, 2, 29, 8, 0)},
        {Time(2023, 12, 31, 23, 0), 2, false, Time(2024, 1, 1, 9, 0)},
        {Time(2024, 3, 1, 5, 0), 32, false, Time(2024, 2, 29, 16, 0)},
        {Time(2024, 3, 1, 5, 0), 99, false, Time(2024, 3, 1, 5, 0)},  // unknown zone counts as UTC
    };
    for (const Case& c : cases) {
        // The conversion rewrites its argument, so it works on a copy and the failure message can
        // still print the local time.
        ZLVSystemTime t = c.local;
        ConvertLocalTimeToUTCTime(&t, c.zone, c.dst);
        EXPECT_EQ(t, c.utc) << c.zone << " " << c.local.day << " " << c.local.hour;
    }
    // The offset is what must be added to local time to reach UTC, so zones east of Greenwich are
    // negative. Daylight saving takes off one more hour: 3.5 becomes 2.5 for zone 9.
    EXPECT_FLOAT_EQ(GetUTCOffset(22, false), -5.75f);
    EXPECT_FLOAT_EQ(GetUTCOffset(9, true), 2.5f);
}

TEST(ZLVSunPositionTest, ElementsOfTheFirstDayOf2000)
{
    const ZLVSystemTime noon = Time(2000, 1, 1, 12, 0);
    const double d = ConvertUTCToJulianTime(&noon);
    // Days are counted so that 1 January 2000, 00:00 is 1.0, which makes noon 1.5. This is not the
    // astronomers' Julian date, which is 2451545.0 at that moment.
    EXPECT_DOUBLE_EQ(d, 1.5);
    double w = 0, e = 0, oblecl = 0, M = 0;
    ComputeAstronomicalConstants(d, &w, &e, &oblecl, &M);
    // Each tolerance is half a unit or one unit of the last decimal written, so a changed constant
    // or a shifted day count shows up here.
    EXPECT_NEAR(w, 282.94047, 5e-6);
    EXPECT_NEAR(e, 0.0167089983, 1e-10);
    EXPECT_NEAR(M, 357.52540, 5e-6);
    EXPECT_NEAR(oblecl, 23.4392995, 1e-7);
    EXPECT_EQ(ConvertUTCToJulianTime(nullptr), 0.0);
}

TEST(ZLVSunPositionTest, TrueNorthTurnsTheAzimuth)
{
    // A sum below zero stays negative, while 350 + 20 = 370 in the next line wraps to 10.
    EXPECT_FLOAT_EQ(ApplyTrueNorth(10.0f, -30.0f), -20.0f);
    EXPECT_FLOAT_EQ(ApplyTrueNorth(350.0f, 20.0f), 10.0f);
    const ZLVLocationRecord place(49, "Berlin", 13.4f, 52.5f, 14, 0);
    float plain = 0, turned = 0, altitude = 0;
    CalculateSunPosition(&place, Time(2024, 6, 21, 12, 0), false, 0.0f, &plain, &altitude);
    CalculateSunPosition(&place, Time(2024, 6, 21, 12, 0), false, 15.0f, &turned, &altitude);
    EXPECT_NEAR(turned, std::fmod(plain + 15.0f, 360.0f), 1e-4);
    // With no place the function returns without writing the azimuth, so the caller's earlier
    // value stays.
    float untouched = 123.0f;
    CalculateSunPosition(nullptr, Time(2024, 6, 21, 12, 0), false, 0.0f, &untouched, &altitude);
    EXPECT_EQ(untouched, 123.0f);
}

TEST(ZLVSunPositionTest, AgreesWithPyEphem)
{
    struct Case {
        const char* name;
        float longitude, latitude;
        int16_t zone;
        bool dst;
        ZLVSystemTime local;
    };
    const Case cases[] = {
        {"Berlin summer noon, DST", 13.405f, 52.52f, 14, true, Time(2024, 6, 21, 12, 0)},
        {"Berlin winter morning", 13.405f, 52.52f, 14, false, Time(2024, 12, 21, 9, 30)},
        {"Sydney", 151.21f, -33.87f, 29, false, Time(2023, 3, 15, 15, 45)},
        {"Kathmandu", 85.32f, 27.72f, 22, false, Time(2024, 9, 1, 7, 10)},
        {"St. John's", -52.71f, 47.56f, 9, false, Time(2022, 11, 2, 13, 0)},
        {"Buenos Aires", -58.38f, -34.6f, 10, false, Time(2024, 1, 1, 18, 20)},
        {"Honolulu night", -157.86f, 21.31f, 2, false, Time(2024, 4, 10, 22, 0)},
        {"Longyearbyen midnight sun", 15.63f, 78.22f, 14, true, Time(2024, 6, 21, 0, 30)},
        {"Auckland new year", 174.76f, -36.85f, 31, true, Time(2025, 1, 1, 0, 30)},
    };
    // The script answers each input line with altitude and azimuth in degrees. Latitude and
    // longitude stay strings because ephem reads strings as degrees but plain numbers as radians.
    // Zero pressure switches refraction off.
    QStringList args{QStringLiteral("-c"), QStringLiteral(R"(import sys, ephem
s = ephem.Sun()
for line in sys.stdin:
    lat, lon, when = line.split(';')
    o = ephem.Observer()
    o.lat, o.lon, o.pressure, o.elevation = lat, lon, 0, 0
    o.date = when.strip()
    s.compute(o)
    print('%.6f %.6f' % (float(s.alt) * 57.29577951308232, float(s.az) * 57.29577951308232))
)")};
    QByteArray input;
    std::vector<std::pair<float, float>> ours;
    for (const Case& c : cases) {
        const ZLVLocationRecord place(0, c.name, c.longitude, c.latitude, c.zone, 0);
        float azimuth = 0, altitude = 0;
        CalculateSunPosition(&place, c.local, c.dst, 0.0f, &azimuth, &altitude);
        // Altitude goes first to match the order the script prints, the reverse of the output
        // arguments above.
        ours.push_back({altitude, azimuth});
        // ephem takes its date as UTC. The conversion itself is checked by the fixed table in
        // LocalTimeToUniversalTime.
        ZLVSystemTime utc = c.local;
        ConvertLocalTimeToUTCTime(&utc, c.zone, c.dst);
        input += QStringLiteral("%1;%2;%3/%4/%5 %6:%7:%8\n")
                     .arg(c.latitude, 0, 'f', 4)
                     .arg(c.longitude, 0, 'f', 4)
                     .arg(utc.year)
                     .arg(utc.month)
                     .arg(utc.day)
                     .arg(utc.hour)
                     .arg(utc.minute)
                     .arg(utc.second)
                     .toLatin1();
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    ASSERT_TRUE(python.waitForStarted()) << "python3-ephem (scripts/install-deps --test)";
    python.write(input);
    // Closing the channel gives the script its end of input. Without it the loop over stdin would
    // go on waiting and the wait below would time out.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // Trimming drops the final newline, which would otherwise split into an extra empty entry and
    // break the count.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QList<QByteArray> values = lines[static_cast<qsizetype>(i)].split(' ');
        const double altitude = values[0].toDouble();
        const double azimuth = values[1].toDouble();
        EXPECT_NEAR(ours[i].first, altitude, 0.1) << cases[i].name;
        // Close to the zenith a tiny shift of the sun swings the azimuth widely, so from 85
        // degrees up only the altitude is compared.
        if (altitude < 85.0) {
            double difference = std::fabs(ours[i].second - azimuth);
            // Takes the shorter way round the circle: 359.98 against 0.03 differs by 359.95, which
            // becomes 0.05.
            difference = std::min(difference, 360.0 - difference);
            EXPECT_LT(difference, 0.1) << cases[i].name << " ours " << ours[i].second << " ephem " << azimuth;
        }
    }
}

}  // namespace
