#pragma once
// A plan drawing base over the plan test document, and pictures: drawings
// made into an image (antialiasing off, as the plan view draws) and the pixels
// of a colour in them.

#include "engine/plan/base_2d_view.h"
#include "tests/engine/plan/plan_fixture.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

class PlanViewTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        view = std::make_unique<Base2DView>(QRectF(0, 0, 1200, 900));
        engine = view->dynamicDrawEngine();
        planShell.view = view.get();
    }

    void TearDown() override
    {
        planShell.view = nullptr;
        view.reset();
        PlanTest::TearDown();
    }

    // A white image of the size with the drawing in it; the image's painter
    // is the plan painter while draw runs.
    static QImage Picture(const QSize& size, const std::function<void()>& draw)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        {
            ScopedPlanPainter current(&painter);
            draw();
        }
        painter.end();
        return image;
    }

    static int CountColor(const QImage& image, const QColor& color, const QRect& area = QRect())
    {
        const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
        const QRgb want = color.rgb();
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (image.pixel(x, y) == want)
                    ++count;
            }
        }
        return count;
    }

    // The smallest rectangle holding every pixel that is not the background.
    static QRect InkBounds(const QImage& image, const QColor& background = Qt::white)
    {
        const QRgb bg = background.rgb();
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != bg)
                    bounds = bounds.united(QRect(x, y, 1, 1));
            }
        }
        return bounds;
    }

    static QColor Qt16(const RGBColor& c) { return PlanColorFromRGB(c); }

    std::unique_ptr<Base2DView> view;
    QDVDynamicDrawEngine* engine = nullptr;
};
