#include "bench/plan_bench_support.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

void EnsureGuiApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app || QGuiApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "domisto_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

QImage NewPage()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}
