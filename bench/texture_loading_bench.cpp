// Loading a custom texture: decoding the picture, framing it, rescaling it to
// 512 by 512 and uploading it must stay close to the plain way of decoding the
// file with QImage and uploading a 512 by 512 RGBA picture. Both load the same
// 50 photographs of 2048 by 1536 in the same run; compare the pair. Needs a
// display with OpenGL (the smoke run skips without one).

#include "engine/model/support_folders.h"
#include "engine/render/gl_context.h"
#include "engine/render/texture_loading.h"

#include <QImage>
#include <QTemporaryDir>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Times loading 50 custom textures through the engine against decoding, scaling and uploading the
// same files with QImage and OpenGL. Both benchmarks go through Prepare, which needs a current GL
// context and then writes the photographs into a temporary support root that lasts as long as the
// Photos object. If either step fails, the benchmark is skipped before it loads a texture.
constexpr int kPhotos = 50;

// 50 JPEG photographs in the custom texture folder of a scratch support root.
class Photos {
public:
    Photos()
    {
        if (!folder_.isValid())
            return;
        // Set before the custom texture path is asked for, so that the path falls under the
        // scratch folder.
        setenv(kSupportRootVariable, folder_.path().toLocal8Bit().constData(), 1);
        const OptionalPath custom = LocalDomainCustomTexturePath();
        if (!custom)
            return;
        QImage image(2048, 1536, QImage::Format_RGB888);
        for (int i = 0; i < kPhotos; ++i) {
            for (int y = 0; y < image.height(); ++y) {
                uint8_t* line = image.scanLine(y);
                for (int x = 0; x < image.width(); ++x) {
                    // The multiplication binds tighter than the shift and wraps at 32 bits, so
                    // noise is the top 5 bits of the product, 0 to 31. For x 1, y 0 in photo 0 it
                    // is 6, which gives the bytes 6, 6 and 12. Sums above 255 wrap in the casts
                    // below.
                    const unsigned noise = (x * 7919u + y * 104729u + i * 31u) * 2654435761u >> 27;
                    line[x * 3] = static_cast<uint8_t>((x >> 3) + noise + i);
                    line[x * 3 + 1] = static_cast<uint8_t>((y >> 3) + noise);
                    line[x * 3 + 2] = static_cast<uint8_t>(((x + y) >> 4) + noise * 2);
                }
            }
            const std::string name = "photo" + std::to_string(i) + ".jpg";
            std::filesystem::create_directories(*custom);
            if (!image.save(QString::fromStdString(*custom + "/" + name), "JPEG", 90))
                return;
            // Names are added only after a successful save, so an early return leaves fewer than
            // 50 and Ready reports false.
            names_.push_back(name);
            paths_.push_back(*custom + "/" + name);
        }
    }
    ~Photos() { unsetenv(kSupportRootVariable); }

    bool Ready() const { return names_.size() == kPhotos; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    QTemporaryDir folder_;
    std::vector<std::string> names_;
    std::vector<std::string> paths_;
};

bool Prepare(benchmark::State& state, std::unique_ptr<Photos>& photos)
{
    if (!MakeLiveViewGLContextCurrent()) {
        state.SkipWithError("no OpenGL context");
        return false;
    }
    photos = std::make_unique<Photos>();
    if (!photos->Ready()) {
        state.SkipWithError("the photographs could not be written");
        return false;
    }
    return true;
}

void BM_LoadGLCustomTexture(benchmark::State& state)
{
    std::unique_ptr<Photos> photos;
    if (!Prepare(state, photos))
        return;
    for (auto _ : state) {
        for (int i = 0; i < kPhotos; ++i)
            LoadGLCustomTexture(20000 + i, photos->names()[i].c_str());
        // Waits for the queued GL work, so that the uploads fall inside the measured time.
        glFinish();
    }
    std::vector<GLuint> names;
    for (int i = 0; i < kPhotos; ++i)
        names.push_back(20000 + i);
    glDeleteTextures(kPhotos, names.data());
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_LoadGLCustomTexture)->Unit(benchmark::kMillisecond);

void BM_LoadGLCustomTexture_Baseline(benchmark::State& state)
{
    std::unique_ptr<Photos> photos;
    if (!Prepare(state, photos))
        return;
    GLuint name = 0;
    glGenTextures(1, &name);
    for (auto _ : state) {
        for (int i = 0; i < kPhotos; ++i) {
            // By default scaled ignores the aspect ratio, so the 4:3 picture is squeezed into a
            // square. A row is 512 * 4 = 2048 bytes without padding, which suits OpenGL's default
            // unpack alignment of 4.
            const QImage picture =
                QImage(QString::fromStdString(photos->paths()[i])).scaled(512, 512).convertToFormat(QImage::Format_RGBA8888);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.constBits());
        }
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetItemsProcessed(state.iterations() * kPhotos);
}
BENCHMARK(BM_LoadGLCustomTexture_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
