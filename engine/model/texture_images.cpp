#include "engine/model/texture_images.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <new>

namespace {
// Images larger than this are refused: the textures that use them are far
// smaller, and the count guards the size arithmetic.
constexpr size_t kMaxImageBytes = size_t{1} << 30;
}  // namespace

std::unique_ptr<DIBImage> ApplePortDIBImageLoad(const char* path)
{
    if (!path)
        return nullptr;
    QImage image;
    if (!image.load(QFile::decodeName(path)) || image.isNull())
        return nullptr;
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return nullptr;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > kMaxImageBytes / 3)
        return nullptr;

    auto record = std::make_unique<DIBImage>();
    record->width = width;
    record->height = height;
    record->bits.reset(new (std::nothrow) uint8_t[pixels * 3]);
    if (!record->bits)
        return record;
    record->bitsSize = pixels * 3;
    uint8_t* out = record->bits.get();

    // An opaque picture (photographs, most textures): the record's own pixels,
    // seen as a packed RGB picture, receive the decoded one in a single pass,
    // without a second full-size copy. Compositing over black changes nothing.
    if (!image.hasAlphaChannel()) {
        QImage packed(out, width, height, qsizetype(width) * 3, QImage::Format_RGB888);
        QPainter painter(&packed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image);
        return record;
    }

    // One layout for every other format: bytes R, G, B, A in memory, colour
    // premultiplied as a capture onto a transparent bitmap gives it.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return nullptr;
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgba.constScanLine(y);  // rows may be padded: bytesPerLine >= width x 4
        for (int x = 0; x < width; ++x) {
            *out++ = row[4 * x];
            *out++ = row[4 * x + 1];
            *out++ = row[4 * x + 2];
        }
    }
    return record;
}
