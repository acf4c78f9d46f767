#include "bench/plan_bench_support.h"

QImage NewPage()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}
