// The world maps: the mark of the selected place in the picture the main map
// draws, and a click on the city sheet's map through the window system.

#include "tools/zelvora/location_db.h"
#include "tools/zelvora/map_view.h"
#include "tools/zelvora/zlv_state.h"
#include "tools/zelvora/zlv_tables.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QImage MainMap(const ZLVLocationRecord* place)
{
    QImage image(kZLVMapWidth, kZLVMapHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawMainMap(painter, QRectF(0, 0, kZLVMapWidth, kZLVMapHeight), place);
    return image;
}

// Pixels that are clearly the indicator's red.
int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
        {
            // Antialiased marks blend into the map: red well above the rest.
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            count += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    }
    return count;
}

TEST(ZLVMapViewTest, TheMainMapMarksThePlaceInTheIndicatorsColour)
{
    ResetZLVGlobals();
    const ZLVLocationRecord berlin(49, "Berlin", 13.4f, 52.5f, 14, 0);
    const QImage map = MainMap(&berlin);
    QDir().mkpath(QStringLiteral(ZLV_PICTURES_DIR));
    map.save(QStringLiteral(ZLV_PICTURES_DIR "/map.png"));
    const std::optional<QPointF> at =
        ConvertLLToClientPoint(QRectF(0, 0, kZLVMapWidth, kZLVMapHeight), berlin.longitude(), berlin.latitude());
    ASSERT_TRUE(at);
    EXPECT_EQ(map.pixel(static_cast<int>(at->x()), static_cast<int>(at->y())), qRgb(255, 0, 0));
    EXPECT_GT(RedPixels(map), 3);

    struct Case {
        int16_t type;
        bool shown;
        bool red;
    };
    for (const Case& c : {Case{0, true, true}, Case{2, true, true}, Case{3, true, false}, Case{1, false, false}}) {
        gZLVState.indicatorType = c.type;
        gZLVState.showIndicator = c.shown;
        EXPECT_EQ(RedPixels(MainMap(&berlin)) > 0, c.red) << c.type;
    }
    // The sheet's map always marks the place, but type 3 has no mark to draw.
    for (const int16_t type : {int16_t{1}, int16_t{3}}) {
        gZLVState.indicatorType = type;
        gZLVState.showIndicator = false;
        QImage sheet(kZLVMapWidth, kZLVMapHeight, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        DrawEditMap(painter, QRectF(0, 0, kZLVMapWidth, kZLVMapHeight), berlin.longitude(), berlin.latitude());
        painter.end();
        EXPECT_EQ(RedPixels(sheet) > 0, type == 1) << type;
    }
    // A place off the map is not marked.
    gZLVState.indicatorType = 1;
    gZLVState.showIndicator = true;
    const ZLVLocationRecord pole(52, "North", 0.0f, 88.0f, 13, 0);
    EXPECT_EQ(RedPixels(MainMap(&pole)), 0);
    // The grid draws black lines at its fixed rows.
    gZLVState.showLLGrid = true;
    const QImage grid = MainMap(nullptr);
    EXPECT_EQ(grid.pixel(100, kZLVGridRows[0]), qRgb(0, 0, 0));
    EXPECT_EQ(grid.pixel(kZLVGridColumns[11], 200), qRgb(0, 0, 0));
    ResetZLVGlobals();
}

TEST(ZLVMapViewTest, AClickOnTheSheetsMapPicksThePlace)
{
    ResetZLVGlobals();
    ZLVMapEditView view;
    std::optional<LongLat> picked;
    view.setClicked([&](float longitude, float latitude) { picked = LongLat{longitude, latitude}; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.raise();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.windowHandle(), 2000));
    QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, QPoint(227, 151));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->longitude, 0.0f);
    EXPECT_EQ(picked->latitude, 0.0f);
    EXPECT_EQ(LongitudeText(picked->longitude), QString::fromUtf8("0°0'0\" E"));
    EXPECT_EQ(LatitudeText(picked->latitude), QString::fromUtf8("0°0'0\" S"));
}

}  // namespace
