#pragma once
// What the benchmarks share: seconds between two readings of a steady
// clock for manual timing, a scratch folder standing in as the program's
// temporary folder (for undo snapshots) while it lives, and the 3D view that
// frames go to for one bench.

#include "engine/render/live_view_surface.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <chrono>

using BenchClock = std::chrono::steady_clock;

inline double Seconds(BenchClock::time_point from, BenchClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct ScratchTmpDir {
    QTemporaryDir folder;
    QByteArray savedTmp = qgetenv("TMPDIR");
    ScratchTmpDir() { qputenv("TMPDIR", folder.path().toLocal8Bit()); }
    ~ScratchTmpDir()
    {
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }
    ScratchTmpDir(const ScratchTmpDir&) = delete;
    ScratchTmpDir& operator=(const ScratchTmpDir&) = delete;
};

// Frames go to the view while the guard lives, and to the view that had them
// before afterwards. The program has one 3D view; the benches make others
// (each view takes the frames when it is made), so a bench that waits for a
// frame in a view makes it the target itself.
class ScopedLiveViewTarget {
public:
    explicit ScopedLiveViewTarget(LiveViewTarget* target) : saved_(CurrentLiveViewTarget())
    {
        SetLiveViewTarget(target);
    }
    ~ScopedLiveViewTarget() { SetLiveViewTarget(saved_); }
    ScopedLiveViewTarget(const ScopedLiveViewTarget&) = delete;
    ScopedLiveViewTarget& operator=(const ScopedLiveViewTarget&) = delete;

private:
    LiveViewTarget* saved_;
};
