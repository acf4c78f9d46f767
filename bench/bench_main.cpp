// Entry point of the benchmark program: the Qt application object that the
// plan benches draw with lives on main's stack, so that it is gone before the
// static objects and Qt's own state are torn down at exit. Built with the
// shell, it is a widget application, so that the host's benches can make
// document windows; the engine-only build needs no widgets.

#ifdef DOMISTO_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
