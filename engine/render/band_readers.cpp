#include "engine/render/band_readers.h"

#include "engine/render/gl_context.h"
#include "engine/render/red_blue_swap.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QThread>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Rows read in one go when red and blue change places after the read: small
// enough that a band is still in the cache when they do.
constexpr qsizetype kSwapBandBytes = 256 * 1024;

// Readers besides the caller, and the least a band is worth: below it, waking
// a reader costs more than its share of the copy saves.
constexpr int kReaders = 3;
constexpr qsizetype kLeastBandBytes = 1024 * 1024;

// What the caller hands out in one round.
struct Round {
    uint32_t texture = 0;
    int frameHeight = 0;
    qsizetype bytesPerLine = 0;
    bool asRGBABytes = false;
};

struct Band {
    QRect part;
    uchar* bits = nullptr;
    bool read = false;
};

class BandReader;

// The readers and what they share with the caller. Made on the first large
// read; made once, or found impossible once.
struct Readers {
    std::vector<BandReader*> threads;
    std::vector<Band> bands;
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable finished;
    // Where the readers' contexts go back to when they end.
    QThread* home = nullptr;
    Round round;
    quint64 rounds = 0;
    int left = 0;
    bool stopping = false;
};

Readers* sReaders = nullptr;
bool sImpossible = false;

// One reader: its context, current on its own thread for the thread's life,
// and a framebuffer of its own that takes the texture to read for each band
// (framebuffers are not shared between contexts; textures are). A texture,
// not a renderbuffer: the driver may keep a renderbuffer's mapping in the
// shared renderbuffer itself, where readers in other contexts would
// overwrite each other's, while each framebuffer maps a texture on its own.
class BandReader final : public QThread {
public:
    BandReader(Readers* readers, int index, QOpenGLContext* context, QOffscreenSurface* surface)
        : readers_(readers), index_(index), context_(context), surface_(surface)
    {
    }

    // Whether the reader's context became current on its thread and reads
    // rows top first; asked once it has started.
    bool waitUntilReady()
    {
        std::unique_lock lock(readyMutex_);
        readyChanged_.wait(lock, [this] { return answered_; });
        return ready_;
    }

    QOpenGLContext* context() const { return context_; }
    QOffscreenSurface* surface() const { return surface_; }

protected:
    void run() override
    {
        const bool current = context_->makeCurrent(surface_);
        QOpenGLExtraFunctions* gl = current ? context_->extraFunctions() : nullptr;
        const bool ready = current && context_->hasExtension(QByteArrayLiteral("GL_MESA_pack_invert"));
        if (ready)
            gl->glGenFramebuffers(1, &framebuffer_);
        {
            std::lock_guard lock(readyMutex_);
            ready_ = ready;
            answered_ = true;
        }
        readyChanged_.notify_one();
        if (ready)
            serve(gl);
        if (current) {
            gl->glDeleteFramebuffers(1, &framebuffer_);
            context_->doneCurrent();
        }
        // Deleted by the thread that ends the readers.
        context_->moveToThread(readers_->home);
    }

private:
    void serve(QOpenGLExtraFunctions* gl)
    {
        std::unique_lock lock(readers_->mutex);
        // Every reader is made before the first round is handed out, but
        // the caller may hand it out before this thread gets here: a reader
        // that began from the rounds counted now would miss that round, and
        // the caller would wait for it for ever.
        quint64 seen = 0;
        for (;;) {
            readers_->work.wait(lock, [&] { return readers_->stopping || readers_->rounds != seen; });
            if (readers_->stopping)
                return;
            seen = readers_->rounds;
            const Round round = readers_->round;
            Band band = readers_->bands[static_cast<std::size_t>(index_)];
            lock.unlock();
            const bool read = !band.part.isEmpty() && readBand(gl, round, band);
            lock.lock();
            readers_->bands[static_cast<std::size_t>(index_)].read = read;
            if (--readers_->left == 0)
                readers_->finished.notify_one();
        }
    }

    bool readBand(QOpenGLExtraFunctions* gl, const Round& round, const Band& band) const
    {
        // Errors left from before (a lost context may repeat its own).
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
        }
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, round.texture, 0);
        bool read = gl->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (read) {
            gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
            gl->glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(round.bytesPerLine / 4));
            gl->glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
            ReadBoundRowsTopFirst(band.part, round.frameHeight, band.bits, round.bytesPerLine, round.asRGBABytes);
            read = glGetError() == GL_NO_ERROR;
        }
        // Let go of the texture, so that its storage goes when the frame
        // deletes it.
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        return read;
    }

    Readers* readers_;
    int index_;
    QOpenGLContext* context_;
    QOffscreenSurface* surface_;
    GLuint framebuffer_ = 0;
    std::mutex readyMutex_;
    std::condition_variable readyChanged_;
    bool answered_ = false;
    bool ready_ = false;
};

void StopReaders(Readers* readers)
{
    {
        std::lock_guard lock(readers->mutex);
        readers->stopping = true;
    }
    readers->work.notify_all();
    for (BandReader* thread : readers->threads) {
        thread->wait();
        delete thread->context();
        delete thread->surface();
        delete thread;
    }
    delete readers;
}

// The readers, made with the 3D view's context current; null when another
// thread cannot draw in a context of its own here.
Readers* MadeReaders()
{
    if (sReaders || sImpossible)
        return sReaders;
    sImpossible = true;
    QOpenGLContext* shared = QOpenGLContext::currentContext();
    if (!shared || shared != LiveViewGLContext() || !QOpenGLContext::supportsThreadedOpenGL())
        return nullptr;
    auto* readers = new Readers;
    readers->home = QThread::currentThread();
    readers->bands.resize(kReaders);
    bool ready = true;
    for (int i = 0; i < kReaders && ready; ++i) {
        auto* context = new QOpenGLContext;
        context->setFormat(shared->format());
        context->setShareContext(shared);
        auto* surface = new QOffscreenSurface;
        surface->setFormat(shared->format());
        surface->create();
        auto* thread = new BandReader(readers, i, context, surface);
        readers->threads.push_back(thread);
        ready = context->create() && QOpenGLContext::areSharing(context, shared) && surface->isValid();
        if (!ready)
            break;
        context->moveToThread(thread);
        thread->start();
        // A thread the system refused never answers.
        ready = (thread->isRunning() || thread->isFinished()) && thread->waitUntilReady();
    }
    if (!ready) {
        StopReaders(readers);
        return nullptr;
    }
    // Ended before the application object takes the 3D view's context with it.
    qAddPostRoutine(EndBandReaders);
    sImpossible = false;
    sReaders = readers;
    return readers;
}

}  // namespace

void ReadBoundRowsTopFirst(const QRect& part, int frameHeight, uchar* bits, qsizetype bytesPerLine,
                           bool asRGBABytes)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    // OpenGL counts rows from the bottom.
    if (!asRGBABytes) {
        gl->glReadPixels(part.x(), frameHeight - 1 - part.bottom(), part.width(), part.height(), GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, bits);
        return;
    }
    const auto bandRows = static_cast<int>(std::max<qsizetype>(1, kSwapBandBytes / (qsizetype(part.width()) * 4)));
    for (int top = part.top(); top <= part.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, part.bottom() + 1 - top);
        uchar* const band = bits + qsizetype(top - part.top()) * bytesPerLine;
        gl->glReadPixels(part.x(), frameHeight - top - rows, part.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE, band);
        for (int row = 0; row < rows; ++row)
            SwapRedAndBlue(band + qsizetype(row) * bytesPerLine, part.width());
    }
}

bool ReadTextureInBands(uint32_t texture, int frameHeight, const QRect& part, uchar* bits, qsizetype bytesPerLine,
                        bool asRGBABytes)
{
    const qsizetype rowBytes = qsizetype(part.width()) * 4;
    const auto bandCount =
        static_cast<int>(std::min<qsizetype>(kReaders + 1, rowBytes * part.height() / kLeastBandBytes));
    if (!texture || bandCount < 2)
        return false;
    Readers* readers = MadeReaders();
    if (!readers)
        return false;
    // The first band is the caller's; each reader takes one of the others,
    // the rows shared out evenly.
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int i = 0, top = part.top(); i < bandCount; ++i) {
        const int rows = (part.height() - (top - part.top())) / (bandCount - i);
        bands[static_cast<std::size_t>(i)] =
            Band{QRect(part.x(), top, part.width(), rows), bits + qsizetype(top - part.top()) * bytesPerLine};
        top += rows;
    }
    {
        std::lock_guard lock(readers->mutex);
        readers->round = Round{texture, frameHeight, bytesPerLine, asRGBABytes};
        for (int i = 0; i < kReaders; ++i)
            readers->bands[static_cast<std::size_t>(i)] =
                i + 1 < bandCount ? bands[static_cast<std::size_t>(i + 1)] : Band{};
        readers->left = kReaders;
        ++readers->rounds;
    }
    readers->work.notify_all();
    ReadBoundRowsTopFirst(bands[0].part, frameHeight, bands[0].bits, bytesPerLine, asRGBABytes);
    std::unique_lock lock(readers->mutex);
    readers->finished.wait(lock, [readers] { return readers->left == 0; });
    // A band a reader could not read is read here.
    for (int i = 1; i < bandCount; ++i) {
        const Band& band = readers->bands[static_cast<std::size_t>(i - 1)];
        if (!band.read)
            ReadBoundRowsTopFirst(band.part, frameHeight, band.bits, bytesPerLine, asRGBABytes);
    }
    return true;
}

int BandReadersRunning() { return sReaders ? static_cast<int>(sReaders->threads.size()) : 0; }

void EndBandReaders()
{
    sImpossible = true;
    if (Readers* readers = std::exchange(sReaders, nullptr))
        StopReaders(readers);
}
