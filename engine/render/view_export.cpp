#include "engine/render/view_export.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_frame.h"
#include "engine/render/gl_context.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_frame.h"
#include "platform/files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSysInfo>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr LiveViewImageFormatInfo kFormats[kLiveViewImageFormatCount] = {
    {"BMP", {"bmp", nullptr, nullptr}, false},
    {"GIF", {"gif", nullptr, nullptr}, true},
    {"JPEG", {"jpg", "jpeg", "jpe"}, false},
    {"PNG", {"png", nullptr, nullptr}, true},
    {"TIFF", {"tiff", "tif", nullptr}, false},
};

// Qt's writer of each format; GIF is written through giflib.
constexpr const char* kQtWriters[kLiveViewImageFormatCount] = {"bmp", nullptr, "jpeg", "png", "tiff"};

bool EndsWithExtension(std::string_view name, std::string_view extension)
{
    if (name.size() <= extension.size() + 1)
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return name[name.size() - extension.size() - 1] == '.' && EqualsNoCase(tail, extension);
}

template <typename T>
std::unique_ptr<T[]> Allocate(size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::string*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

// 256 colours chosen by median cut over the picture.
std::optional<std::string> EncodeGif(const QImage& bitmap)
{
    constexpr int kMaxGifSide = 65535;
    const int width = bitmap.width();
    const int height = bitmap.height();
    if (width > kMaxGifSide || height > kMaxGifSide)
        return std::nullopt;
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGBX8888);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto red = Allocate<GifByteType>(count);
    auto green = Allocate<GifByteType>(count);
    auto blue = Allocate<GifByteType>(count);
    auto indices = Allocate<GifByteType>(count);
    if (rgb.isNull() || !red || !green || !blue || !indices)
        return std::nullopt;
    for (int y = 0; y < height; ++y) {
        const uchar* p = rgb.constScanLine(y);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x, p += 4) {
            red[row + x] = p[0];
            green[row + x] = p[1];
            blue[row + x] = p[2];
        }
    }
    GifColorType colours[256] = {};
    int colourCount = 256;
    if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colourCount, red.get(),
                          green.get(), blue.get(), indices.get(), colours) == GIF_ERROR)
        return std::nullopt;
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (!map)
        return std::nullopt;
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &AppendGifBytes, &error);
    bool written = gif && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < height; ++y)
        written = EGifPutLine(gif, indices.get() + static_cast<size_t>(y) * static_cast<size_t>(width), width) ==
                  GIF_OK;
    if (gif && EGifCloseFile(gif, &error) != GIF_OK)
        written = false;
    GifFreeMapObject(map);
    if (!written)
        return std::nullopt;
    return out;
}

}  // namespace

const LiveViewImageFormatInfo* ImageFormatInfo(int tag)
{
    if (tag < 0 || tag >= kLiveViewImageFormatCount)
        return nullptr;
    return &kFormats[tag];
}

std::string ExportFileNameForFormat(std::string_view name, int tag)
{
    const LiveViewImageFormatInfo* format = ImageFormatInfo(tag);
    std::string result(name);
    if (!format || name.empty())
        return result;
    if (format->extensionRequired) {
        if (!EndsWithExtension(name, format->extensions[0]))
            result.append(".").append(format->extensions[0]);
        return result;
    }
    for (const char* extension : format->extensions) {
        if (extension && EndsWithExtension(name, extension))
            return result;
    }
    return result.append(".").append(format->extensions[0]);
}

int32_t AntiAliasPassesForQuality(int16_t quality)
{
    switch (quality) {
    case 1: return 4;
    case 2: return 8;
    case 3: return 15;
    case 4: return 24;
    default: return 0;
    }
}

bool LiveViewExportSizeFits(int64_t width, int64_t height)
{
    if (width < 1 || height < 1)
        return false;
    // Each side is held first, so the product cannot overflow.
    const auto w = static_cast<uint64_t>(width);
    const auto h = static_cast<uint64_t>(height);
    if (w > kMaximumExportPixels || h > kMaximumExportPixels || w * h > kMaximumExportPixels)
        return false;
    ScopedLiveViewGLContext context;
    if (!context.IsCurrent())
        return false;
    GLint renderbuffer = 0;
    GLint viewport[2] = {};
    glGetIntegerv(0x84E8 /* GL_MAX_RENDERBUFFER_SIZE */, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return width <= renderbuffer && height <= renderbuffer && width <= viewport[0] && height <= viewport[1];
}

void RenderLiveViewUsingQuality(int16_t quality)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // A stale interruption of an earlier render must not spoil this one.
    g3DViewPrintInterrupted = 0;
    const int32_t passes = AntiAliasPassesForQuality(quality);
    if (passes == 0) {
        gRefreshRender = 1;
        gRenderGL = 1;
        RefreshGLScene();
        gRenderGL = 0;
        gRefreshRender = 0;
        return;
    }
    {
        const ScopedGlobal<uint8_t> shadows(settings->setting152, 1);
        const ScopedGlobal<int32_t> passCount(settings->renderQuality, passes);
        gRefreshRender = 1;
        gRenderGL = 1;
        // An elevation view is orthographic: its jittered passes would only
        // blur it.
        gRenderOpenGLAntiAlias = IsElevationView(*settings) ? 0 : 1;
        RefreshGLScene();
        gRenderOpenGLAntiAlias = 0;
        gRenderGL = 0;
    }
    gShellServices.ResetLVLightProgress();
}

QImage LiveViewOGLViewBitmap()
{
    QSize size;
    if (!BindLastLiveViewFrame(&size) || size.isEmpty())
        return QImage();
    QImage bitmap(size, QImage::Format_RGBX8888);
    if (bitmap.isNull())
        return QImage();
    const int width = size.width();
    const int height = size.height();
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // OpenGL counts rows from the bottom, the bitmap from the top.
    const bool topFirst = ReadsRowsTopFirst();
    if (topFirst)
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    // Bytes of RGBA: each pixel lies in memory as red, green, blue, alpha
    // whatever the machine's byte order.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.bits());
    if (topFirst)
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    // A frame that ended as a shown frame is opaque already; other drawing
    // (or none yet) may have left any alpha.
    const bool alreadyOpaque = LiveViewFrameOpaque();
    if (topFirst && alreadyOpaque)
        return bitmap;
    // The fourth bytes are set a pixel at a time as one word (the fourth byte
    // is the word's high byte on a little-endian machine, its low byte
    // otherwise).
    const uint32_t opaque =
        alreadyOpaque ? 0u : QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 0xFF000000u : 0x000000FFu;
    const size_t words = static_cast<size_t>(width);
    const auto row = [&bitmap](int y) { return reinterpret_cast<uint32_t*>(bitmap.scanLine(y)); };
    if (topFirst) {
        // Rows of four-byte pixels lie end to end: one run over them all, in
        // blocks of a fixed length that the compiler turns into wide steps.
        uint32_t* __restrict all = row(0);
        const size_t count = words * static_cast<size_t>(height);
        constexpr size_t kBlock = 16;
        size_t i = 0;
        for (; i + kBlock <= count; i += kBlock) {
            uint32_t* __restrict block = all + i;
            for (size_t k = 0; k < kBlock; ++k)
                block[k] |= opaque;
        }
        for (; i < count; ++i)
            all[i] |= opaque;
        return bitmap;
    }
    // The rows are turned over and the fourth bytes set in one pass over the
    // memory. Two distinct rows never overlap, which lets the compiler copy
    // them in wide steps; the middle row of an odd height is only made opaque.
    const auto swapRows = [words, opaque](uint32_t* __restrict a, uint32_t* __restrict b) {
        for (size_t x = 0; x < words; ++x) {
            const uint32_t upper = a[x] | opaque;
            a[x] = b[x] | opaque;
            b[x] = upper;
        }
    };
    int top = 0;
    for (int bottom = height - 1; top < bottom; ++top, --bottom)
        swapRows(row(top), row(bottom));
    if (top == height - 1 - top) {
        uint32_t* middle = row(top);
        for (size_t x = 0; x < words; ++x)
            middle[x] |= opaque;
    }
    return bitmap;
}

std::optional<std::string> EncodeLiveViewImage(const QImage& bitmap, int formatTag)
{
    if (bitmap.isNull() || !ImageFormatInfo(formatTag))
        return std::nullopt;
    if (formatTag == kGIFImageFormat)
        return EncodeGif(bitmap);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, kQtWriters[formatTag]);
    if (!writer.write(bitmap))
        return std::nullopt;
    buffer.close();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool WriteLiveViewImageFile(const QImage& bitmap, int formatTag, const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    const std::optional<std::string> bytes = EncodeLiveViewImage(bitmap, formatTag);
    return bytes && ReplaceFileContents(path, *bytes);
}
