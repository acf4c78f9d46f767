#include "bench/plan_bench_support.h"

#include "engine/model/view_state.h"

#include <cmath>

void UseTopView()
{
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gCosXAngle = std::cos(90.0f * gPiDiv180);
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    gSinYAngle = 0.0f;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gPerspective = 0;
}

QImage NewPage()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}
