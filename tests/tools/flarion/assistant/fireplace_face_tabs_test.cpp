// The face tab strip and its clicks, on the virtual display: which tab is
// drawn white and over its neighbours, where a click selects a face, and
// that nothing is drawn or selected without names or a fireplace.

#include "shell/core/preferences.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/flarion/fireplace_face_tabs.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"

#include <QDir>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int sRefreshed = 0;
int sTurned = 0;
void RecordRefresh() { ++sRefreshed; }
void RecordTurn() { ++sTurned; }

class FaceTabsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        FlarionRegisterPreferenceDefaults();
        record.style = kPeninsulaFireplace;
        gCurFireplace = &record;
        sRefreshed = sTurned = 0;
        strip.resize(360, 160);
    }

    void TearDown() override
    {
        gCurFireplace = nullptr;
        HostTest::TearDown();
    }

    bool show(const QStringList& names)
    {
        strip.removeAllTabs();
        for (const QString& name : names)
            strip.addTabWithName(name);
        strip.show();
        strip.raise();
        strip.activateWindow();
        strip.update();
        // QTest's clicks go to the strip's window even when another test's
        // window holds the display's focus.
        return WaitForExposed(&strip);
    }

    void clickAt(QPointF at)
    {
        QTest::mouseClick(strip.windowHandle(), Qt::LeftButton, {}, at.toPoint());
        QCoreApplication::processEvents();
    }

    // A pixel inside tab i only: beside the left end of its label, halfway
    // down, where no neighbour's slant reaches.
    QRgb insideTab(const QImage& image, int i) const
    {
        const QRectF tab = strip.tabRect(i);
        return image.pixel(qRound(tab.x() + 9), qRound(tab.center().y()));
    }

    FireplaceState record{};
    QDVDocumentBoxTabView strip;
    ScopedReplacement<void()> refresh{UpdateFireplaceDimensionControls, &RecordRefresh};
    ScopedReplacement<void()> turn{RepositionToActiveFace, &RecordTurn};
};

TEST_F(FaceTabsTest, PositionsAreTheSumOfTheLabelsPlusSixteen)
{
    strip.addTabWithName(QStringLiteral("Front"));
    strip.addTabWithName(QStringLiteral("Right"));
    strip.addTabWithName(QStringLiteral("Left"));
    double tallest = -1;
    const std::vector<QSizeF> sizes = strip.getTextSizesAndTallestHeight(&tallest);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_GT(tallest, 0);
    for (const QSizeF& size : sizes) {
        EXPECT_EQ(size.width(), std::ceil(size.width()));
        EXPECT_LE(size.height(), tallest);
    }
    EXPECT_EQ(strip.horizontalPositionForTabAtIndex(0), 0.0);
    EXPECT_EQ(strip.horizontalPositionForTabAtIndex(1), sizes[0].width() + 16);
    EXPECT_EQ(strip.horizontalPositionForTabAtIndex(2), sizes[0].width() + sizes[1].width() + 32);
    EXPECT_EQ(strip.horizontalPositionForTabAtIndex(3), 0.0);
    // Tabs are 8 wider than their spacing: neighbours overlap.
    EXPECT_EQ(strip.tabRect(0).width(), sizes[0].width() + 24);
    EXPECT_GT(strip.tabRect(0).right(), strip.tabRect(1).left());
    strip.removeAllTabs();
    strip.getTextSizesAndTallestHeight(&tallest);
    EXPECT_EQ(tallest, 0.0);
}

TEST_F(FaceTabsTest, TheActiveTabIsWhiteAndTheOthersLightGrey)
{
    struct Case {
        QStringList names;
        int style, face;
        int white;
    };
    const Case cases[] = {
        {{"Front", "Right", "Left"}, kPeninsulaFireplace, 2, 2},
        {{"Front", "Right", "Left"}, kPeninsulaFireplace, 0, 0},
        {{"Front", "Back"}, kSplitFireplace, 1, 1},
        {{"Front", "Back"}, kNoFireplace, 1, 0},  // style 0: tab 0
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        record.style = static_cast<int16_t>(c.style);
        record.activeFace = static_cast<int16_t>(c.face);
        ASSERT_TRUE(show(c.names));
        const QImage image = strip.grab().toImage();
        if (n == 0)
            image.save(QDir(QString::fromLatin1(FLARION_PICTURES_DIR)).filePath(QStringLiteral("face-tabs.png")));
        for (int i = 0; i < c.names.size(); ++i) {
            const int grey = qGray(insideTab(image, i));
            if (i == c.white)
                EXPECT_EQ(grey, 255) << i;
            else
                EXPECT_NEAR(grey, 235, 1) << i;
        }
        ++n;
    }
}

TEST_F(FaceTabsTest, TabsLieOverTheirRightNeighboursAndTheActiveOneOverAll)
{
    // The darkest pixel within a point of x on the row: an outline drawn
    // there and not covered by a tab drawn later.
    const auto outlineAt = [](const QImage& image, double x, double y) {
        int least = 255;
        for (int dx = -1; dx <= 1; ++dx)
            least = std::min(least, qGray(image.pixel(qRound(x) + dx, qRound(y))));
        return least;
    };
    record.activeFace = 2;
    ASSERT_TRUE(show({"Front", "Right", "Left"}));
    QImage image = strip.grab().toImage();
    // Neighbours overlap near the base, where the front tab's right slant
    // runs inside the next tab and that tab's left slant inside the front
    // one: only the slant of the tab drawn later shows there.
    const QRectF front = strip.tabRect(0), next = strip.tabRect(1);
    const double top = front.top() + 1.5, base = front.bottom() - 0.5, y = front.bottom() - 3.0;
    const double t = (y - top) / (base - top);
    const double frontRight = front.right() - 12.0 + 12.0 * t, rightLeft = next.left() + 10.0 - 10.0 * t;
    ASSERT_LT(rightLeft + 2, frontRight);
    // The inactive tabs go from the last to the first: "Front" over "Right".
    EXPECT_LT(outlineAt(image, frontRight, y), 200);
    EXPECT_GE(outlineAt(image, rightLeft, y), 225);

    // The active tab is drawn last, over both neighbours, and opens into
    // the box below it.
    record.activeFace = 1;
    strip.update();
    image = strip.grab().toImage();
    EXPECT_GE(outlineAt(image, frontRight, y), 250);
    EXPECT_LT(outlineAt(image, rightLeft, y), 200);
    const QRectF right = strip.tabRect(1), left = strip.tabRect(2);
    EXPECT_EQ(qGray(image.pixel(qRound(right.center().x()), qRound(right.bottom()))), 255);
    EXPECT_LT(qGray(image.pixel(qRound(left.right() + 20), qRound(left.bottom()))), 200);  // the box's border
}

TEST_F(FaceTabsTest, OneFrontTabKeepsTheBoxsLeftBorder)
{
    record.activeFace = 0;
    ASSERT_TRUE(show({"Front"}));
    const QImage image = strip.grab().toImage();
    const int base = qRound(strip.tabRect(0).bottom());
    EXPECT_LT(qGray(image.pixel(0, base)), 200);
    EXPECT_EQ(qGray(image.pixel(1, base)), 255);
    EXPECT_EQ(qGray(image.pixel(qRound(strip.tabRect(0).center().x()), base)), 255);
    // The box below is white with a grey border.
    EXPECT_EQ(qGray(image.pixel(strip.width() / 2, strip.height() / 2)), 255);
    EXPECT_LT(qGray(image.pixel(0, strip.height() / 2)), 200);
}

TEST_F(FaceTabsTest, AnEmptyListDrawsNoBox)
{
    ASSERT_TRUE(show({}));
    const QImage image = strip.grab().toImage();
    const QRgb background = strip.palette().color(QPalette::Window).rgb();
    EXPECT_EQ(image.pixel(strip.width() / 2, strip.height() / 2), background);
    EXPECT_EQ(image.pixel(5, 5), background);
}

TEST_F(FaceTabsTest, ClicksSelectAFaceOnlyOnItsLabel)
{
    record.activeFace = 0;
    ASSERT_TRUE(show({"Front", "Right", "Left"}));
    struct Case {
        const char* what;
        QPointF at;
        int face;
    };
    const QRectF right = strip.tabRect(1);
    const Case cases[] = {
        {"the slanted left edge of Right", QPointF(right.left() + 3, right.bottom() - 2), 0},
        {"the slanted right edge of Right", QPointF(right.right() - 3, right.bottom() - 2), 0},
        {"the box below", QPointF(right.center().x(), right.bottom() + 30), 0},
        {"the label of Left", strip.labelRect(2).center(), 2},
        {"the label of Right", strip.labelRect(1).center(), 1},
    };
    int refreshed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickAt(c.at);
        EXPECT_EQ(record.activeFace, c.face);
        if (c.face != 0)
            ++refreshed;
        EXPECT_EQ(sRefreshed, refreshed);
        EXPECT_EQ(sTurned, refreshed);  // "RepositionCameraKey" is on by default
    }
    QSettings().setValue(HVXRepositionCameraKey, false);
    clickAt(strip.labelRect(0).center());
    EXPECT_EQ(record.activeFace, 0);
    EXPECT_EQ(sTurned, refreshed);
}

TEST_F(FaceTabsTest, AClickWithoutAFireplaceChangesNothing)
{
    ASSERT_TRUE(show({"Front", "Right", "Left"}));
    gCurFireplace = nullptr;
    clickAt(strip.labelRect(2).center());
    EXPECT_EQ(record.activeFace, 0);
    EXPECT_EQ(sRefreshed, 0);
}

TEST_F(FaceTabsTest, TheContentHangsTwentyPointsBelowTheTop)
{
    auto* page = new QWidget;
    page->resize(200, 80);
    strip.setContentView(page);
    EXPECT_EQ(page->parentWidget(), &strip);
    EXPECT_EQ(page->pos(), QPoint(0, 20));
    auto* next = new QWidget;
    strip.setContentView(next);
    EXPECT_EQ(page->parentWidget(), nullptr);
    EXPECT_EQ(strip.contentView(), next);
    delete page;
}

}  // namespace
