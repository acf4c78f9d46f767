#include "engine/render/texture_loading.h"

#include "engine/model/document_lists.h"
#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "platform/files.h"

#include <QImage>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int64_t kMaxPixels = int64_t(1) << 26;

bool SizeInReason(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && int64_t(width) * height <= kMaxPixels;
}

std::unique_ptr<DIBImage> LoadExisting(const std::string& path)
{
    if (path.empty() || IsWin32Path(path))
        return nullptr;
    const std::optional<std::filesystem::path> found = FindPathNoCase(path);
    if (!found || !std::filesystem::is_regular_file(*found))
        return nullptr;
    std::unique_ptr<DIBImage> image = ApplePortDIBImageLoad(found->string().c_str());
    if (!image || !image->bits || !SizeInReason(image->width, image->height) ||
        image->bitsSize < size_t(image->width) * size_t(image->height) * 3)
        return nullptr;
    return image;
}

// The content folder's file of the name, then the placeholder.
std::unique_ptr<DIBImage> LoadStandIn(const char* name)
{
    if (name && *name) {
        if (const OptionalPath content = LocalDomainContentPath()) {
            if (const std::optional<std::filesystem::path> found = FindFileNoCase(*content, name)) {
                if (std::unique_ptr<DIBImage> image = LoadExisting(found->string()))
                    return image;
            }
        }
    }
    if (const std::optional<std::string> placeholder = MissingTexturePlaceholderPath())
        return LoadExisting(*placeholder);
    return nullptr;
}

void SetTextureParameters(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// A document's relative path that stays inside the custom texture folder.
bool IsContainedRelativePath(const std::string& relative)
{
    if (relative.empty() || IsWin32Path(relative))
        return false;
    const std::filesystem::path path(relative);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    for (const std::filesystem::path& part : path)
        if (part == "..")
            return false;
    return true;
}

std::unique_ptr<uint8_t[]> NewPixels(size_t bytes)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

// Which source pixels cover each pixel of the rescaled picture, and by how
// much of its area: a box filter that averages the area a new pixel covers.
struct Coverage {
    std::vector<int32_t> first;    // per target pixel: the first source pixel
    std::vector<int32_t> count;    // and how many follow
    std::vector<int32_t> offset;   // where their weights start
    std::vector<float> weights;    // sum to 1 per target pixel
};

Coverage CoverageOf(int32_t source, int32_t target)
{
    Coverage coverage;
    const double scale = double(source) / double(target);
    for (int32_t t = 0; t < target; ++t) {
        const double from = t * scale;
        const double to = (t + 1) * scale;
        const int32_t first = static_cast<int32_t>(from);
        const int32_t last = std::min(source - 1, static_cast<int32_t>(std::ceil(to)) - 1);
        coverage.first.push_back(first);
        coverage.count.push_back(std::max(0, last - first + 1));
        coverage.offset.push_back(static_cast<int32_t>(coverage.weights.size()));
        for (int32_t s = first; s <= last; ++s)
            coverage.weights.push_back(static_cast<float>((std::min(to, s + 1.0) - std::max(from, double(s))) / scale));
    }
    return coverage;
}

// The custom texture's steps from an RGB picture to size x size RGBA: opaque
// (alpha 255), a transparent black 1-pixel frame, rescaled by averaging the
// area each new pixel covers. Done in one sweep over the picture, without a
// full-size RGBA copy: the frame pixels simply add nothing.
std::unique_ptr<uint8_t[]> FrameAndRescale(const uint8_t* rgb, int32_t width, int32_t height, int32_t size)
{
    std::unique_ptr<uint8_t[]> pixels = NewPixels(size_t(size) * size * 4);
    if (!pixels)
        return nullptr;
    Coverage across = CoverageOf(width, size);
    const Coverage down = CoverageOf(height, size);
    // The frame columns add nothing: zero weights. Per target column, the
    // share of its area that is off the frame gives its alpha.
    std::vector<float> columnCover(size_t(size), 0.0f);
    for (int32_t t = 0; t < size; ++t)
        for (int32_t k = 0; k < across.count[t]; ++k) {
            const int32_t x = across.first[t] + k;
            float& w = across.weights[across.offset[t] + k];
            if (x == 0 || x == width - 1)
                w = 0.0f;
            columnCover[t] += w;
        }
    std::vector<float> sum(size_t(width) * 3);
    for (int32_t row = 0; row < size; ++row) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        float rowCover = 0.0f;
        for (int32_t k = 0; k < down.count[row]; ++k) {
            const int32_t y = down.first[row] + k;
            if (y <= 0 || y >= height - 1)
                continue;
            const float w = down.weights[down.offset[row] + k];
            rowCover += w;
            const uint8_t* __restrict line = rgb + size_t(y) * width * 3;
            float* __restrict total = sum.data();
            const size_t values = sum.size();
            for (size_t i = 0; i < values; ++i)
                total[i] += w * static_cast<float>(line[i]);
        }
        uint8_t* out = pixels.get() + size_t(row) * size * 4;
        for (int32_t t = 0; t < size; ++t, out += 4) {
            const float* weight = across.weights.data() + across.offset[t];
            const float* from = sum.data() + size_t(across.first[t]) * 3;
            float r = 0.0f, g = 0.0f, b = 0.0f;
            for (int32_t k = 0; k < across.count[t]; ++k, from += 3) {
                r += weight[k] * from[0];
                g += weight[k] * from[1];
                b += weight[k] * from[2];
            }
            // The weights sum to at most 1, so no sum passes 255 by more than rounding.
            out[0] = static_cast<uint8_t>(std::min(r + 0.5f, 255.0f));
            out[1] = static_cast<uint8_t>(std::min(g + 0.5f, 255.0f));
            out[2] = static_cast<uint8_t>(std::min(b + 0.5f, 255.0f));
            out[3] = static_cast<uint8_t>(std::min(255.0f * rowCover * columnCover[t] + 0.5f, 255.0f));
        }
    }
    return pixels;
}

// A texture whose picture could not be had is not looked up on disk again
// each frame: its miss is kept with the change times of what the lookup read
// (the folders down to the file as found, the file when it is there, the
// content folder and the placeholder's folder). It is looked up again once
// the texture names another file or any of those has changed: a file added,
// removed or renamed changes its folder's time, a file written in place its
// own.
struct PathStamp {
    std::string path;
    bool exists = false;
    std::filesystem::file_time_type time{};
    bool operator==(const PathStamp&) const = default;
};

PathStamp StampOf(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    return PathStamp{path.string(), !error, error ? std::filesystem::file_time_type{} : time};
}

struct TextureMiss {
    std::string name;
    // The folders the lookup started from, then the stamps it read.
    std::string roots;
    std::vector<PathStamp> stamps;
};

std::unordered_map<int32_t, TextureMiss> sMisses;

// The file a texture names: its folder and its path inside it (empty when it
// is looked up only by file name).
struct TextureFile {
    std::string name;
    OptionalPath folder;
    std::string relative;
};

TextureFile FileOfTexture(int32_t textureID)
{
    TextureFile file;
    if (textureID < kFirstCustomTextureID) {
        if (GetTextureFileNameFromID(textureID, file.name) && !file.name.empty()) {
            file.folder = LocalDomainTexturePath();
            file.relative = file.name;
        }
    } else if (const char* path = GetCustomTextureIDPath(textureID); path && *path) {
        file.name = path;
        file.folder = LocalDomainCustomTexturePath();
        if (IsContainedRelativePath(file.name))
            file.relative = file.name;
    }
    return file;
}

std::string RootsOf(const TextureFile& file)
{
    std::string roots = file.folder.value_or("");
    for (const OptionalPath& folder : {LocalDomainContentPath(), LocalDomainCustomTexturePath()})
        roots.append("\n").append(folder.value_or(""));
    return roots;
}

// Made when a lookup fails: the one walk down the folders.
std::vector<PathStamp> LookupStamps(const TextureFile& file)
{
    std::vector<PathStamp> stamps;
    if (file.folder) {
        std::filesystem::path at(*file.folder);
        stamps.push_back(StampOf(at));
        // Down the names as the lookup finds them, whatever their case.
        for (const std::filesystem::path& part : std::filesystem::path(file.relative)) {
            const std::optional<std::filesystem::path> found = FindFileNoCase(at, part.string());
            if (!found)
                break;
            at = *found;
            stamps.push_back(StampOf(at));
        }
    }
    for (const OptionalPath& folder : {LocalDomainContentPath(), LocalDomainCustomTexturePath()})
        if (folder)
            stamps.push_back(StampOf(*folder));
    return stamps;
}

}  // namespace

std::unique_ptr<DIBImage> LoadGLDIBImage(const char* path)
{
    if (!path)
        return nullptr;
    if (std::unique_ptr<DIBImage> image = LoadExisting(path))
        return image;
    return LoadStandIn(SetPathPtrToFilename(path));
}

void LoadGLTexture(int32_t textureID)
{
    std::string name;
    if (!GetTextureFileNameFromID(textureID, name) || name.empty())
        return;
    const OptionalPath folder = LocalDomainTexturePath();
    if (!folder)
        return;
    const std::string path = *folder + "/" + name;
    std::unique_ptr<DIBImage> image = LoadGLDIBImage(path.c_str());
    if (!image)
        return;
    // Rows of an RGB picture are packed without padding: an alignment of 4
    // would skew and over-read widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureID));
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->bits.get());
    SetTextureParameters(GL_LINEAR);
}

void LoadGLCustomTexture(int32_t textureID, const char* relativePath)
{
    if (textureID < kFirstCustomTextureID || !relativePath || !*relativePath)
        return;
    std::unique_ptr<DIBImage> image;
    const std::string relative = relativePath;
    const OptionalPath folder = LocalDomainCustomTexturePath();
    if (folder && IsContainedRelativePath(relative))
        image = LoadGLDIBImage((*folder + "/" + relative).c_str());
    else
        image = LoadStandIn(SetPathPtrToFilename(relativePath));
    if (!image)
        return;
    constexpr int32_t kSize = kCustomTextureSize;
    std::unique_ptr<uint8_t[]> rgba = image->width == kSize && image->height == kSize
                                          ? ConvertTextureToRGBACustom(image->bits.get(), 1.0f, kSize, kSize)
                                          : FrameAndRescale(image->bits.get(), image->width, image->height, kSize);
    image.reset();
    if (!rgba)
        return;
    if (LoadCustomTextureAlpha(textureID))
        SetTextureAlphaCustom(rgba.get(), 0.0f, kSize, kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureID));
    glTexImage2D(GL_TEXTURE_2D, 0, 4, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
    SetTextureParameters(GL_LINEAR);
}

void FrameImage(uint8_t* rgba, int32_t width, int32_t height)
{
    if (!rgba || width <= 0 || height <= 0)
        return;
    const size_t rowBytes = size_t(width) * 4;
    std::fill_n(rgba, rowBytes, uint8_t(0));
    std::fill_n(rgba + (size_t(height) - 1) * rowBytes, rowBytes, uint8_t(0));
    for (int32_t row = 1; row < height - 1; ++row) {
        uint8_t* line = rgba + size_t(row) * rowBytes;
        std::fill_n(line, 4, uint8_t(0));
        std::fill_n(line + rowBytes - 4, 4, uint8_t(0));
    }
}

std::unique_ptr<uint8_t[]> ConvertTextureToRGBACustom(const uint8_t* rgb, float alphaFactor, int32_t width, int32_t height)
{
    if (!rgb || !SizeInReason(width, height))
        return nullptr;
    const size_t pixels = size_t(width) * size_t(height);
    std::unique_ptr<uint8_t[]> rgba = NewPixels(pixels * 4);
    if (!rgba)
        return nullptr;
    const uint8_t alpha = static_cast<uint8_t>(static_cast<int32_t>(255.0f * alphaFactor));
    const uint8_t* from = rgb;
    uint8_t* to = rgba.get();
    for (size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = alpha;
    }
    return rgba;
}

std::unique_ptr<uint8_t[]> ConvertCustomTextureToRGBA(const uint8_t* rgb, float alphaFactor, int32_t size)
{
    return ConvertTextureToRGBACustom(rgb, alphaFactor, size, size);
}

std::unique_ptr<uint8_t[]> ConvertTextureToRGBA(const DIBImage* image, float alphaFactor)
{
    if (!image || !image->bits || !SizeInReason(image->width, image->height) ||
        image->bitsSize < size_t(image->width) * size_t(image->height) * 3)
        return nullptr;
    constexpr int32_t kSize = kPlantPictureSize;
    if (image->width == kSize && image->height == kSize)
        return ConvertTextureToRGBACustom(image->bits.get(), alphaFactor, kSize, kSize);
    const QImage source(image->bits.get(), image->width, image->height, image->width * 3, QImage::Format_RGB888);
    const QImage scaled = source.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB888);
    if (scaled.isNull())
        return nullptr;
    std::unique_ptr<uint8_t[]> packed = NewPixels(size_t(kSize) * kSize * 3);
    if (!packed)
        return nullptr;
    for (int32_t row = 0; row < kSize; ++row)
        std::copy_n(scaled.constScanLine(row), size_t(kSize) * 3, packed.get() + size_t(row) * kSize * 3);
    return ConvertTextureToRGBACustom(packed.get(), alphaFactor, kSize, kSize);
}

void SetTextureAlphaCustom(uint8_t* rgba, float alphaFactor, int32_t width, int32_t height)
{
    if (!rgba || !SizeInReason(width, height))
        return;
    const uint8_t alpha = static_cast<uint8_t>(static_cast<int32_t>(255.0f * alphaFactor));
    const size_t pixels = size_t(width) * size_t(height);
    for (uint8_t* pixel = rgba; pixel < rgba + pixels * 4; pixel += 4)
        if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
            pixel[3] = alpha;
}

void SetTextureAlpha(uint8_t* rgba, float alphaFactor)
{
    SetTextureAlphaCustom(rgba, alphaFactor, kPlantPictureSize, kPlantPictureSize);
}

bool EnsureGLTextureLoaded(int32_t textureID)
{
    if (textureID < 1)
        return false;
    if (glIsTexture(static_cast<GLuint>(textureID)))
        return true;
    const TextureFile file = FileOfTexture(textureID);
    if (file.name.empty())
        return false;
    std::string roots = RootsOf(file);
    if (const auto miss = sMisses.find(textureID);
        miss != sMisses.end() && miss->second.name == file.name && miss->second.roots == roots &&
        std::all_of(miss->second.stamps.begin(), miss->second.stamps.end(),
                    [](const PathStamp& stamp) { return StampOf(stamp.path) == stamp; }))
        return false;
    // Taken before the lookup, so that a file arriving during it is seen next time.
    std::vector<PathStamp> stamps = LookupStamps(file);
    if (textureID < kFirstCustomTextureID)
        LoadGLTexture(textureID);
    else
        LoadGLCustomTexture(textureID, file.name.c_str());
    if (glIsTexture(static_cast<GLuint>(textureID))) {
        sMisses.erase(textureID);
        return true;
    }
    sMisses[textureID] = TextureMiss{file.name, std::move(roots), std::move(stamps)};
    return false;
}
