#pragma once
// What the benchmarks share: seconds between two readings of a steady
// clock for manual timing, and a scratch folder standing in as the program's
// temporary folder (for undo snapshots) while it lives.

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
