#pragma once
// The state the program's kernels run in inside a window, for the
// benchmarks: Qt has painted just before (a window's paint, a filled
// picture), which on processors with AVX leaves the upper halves of the
// vector registers marked in use. A kernel measured from a clean state
// would not see what that state costs it.
//
// Each iteration of a benchmark built on Run() paints first (timing
// paused), then times the kernel; beside the wall time it reports the
// process's CPU time of the kernel (all threads) as cpuMs, and upperInUse,
// the share of iterations in which the processor reported the AVX upper
// state in use when the kernel began (-1 where it cannot tell).
//
// Register such benchmarks with ->MeasureProcessCPUTime() as well, so that
// the CPU column is the whole process's too.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace benchwindow {

// A QGuiApplication for the process (offscreen unless a platform is set),
// made at the first call and kept to the end of the process.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tolvane_bench";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// What a window does before the program's code runs: a picture filled and
// a rectangle painted on it.
inline void paintLikeAWindow()
{
    ensureApplication();
    static QImage picture(1500, 800, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(10, 10, 700, 400, QColor(200, 220, 240));
}

// 1 when the processor reports the AVX upper state in use (XGETBV with
// ECX = 1, bit 2), 0 when not, -1 when it cannot tell.
inline int avxUpperInUse()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool canAsk = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27))) // OSXSAVE
            return false;
        if (__get_cpuid_max(0, nullptr) < 0xD)
            return false;
        __cpuid_count(0xD, 1, a, b, c, d);
        return (a & (1u << 2)) != 0; // XGETBV with ECX = 1
    }();
    if (!canAsk)
        return -1;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo >> 2) & 1;
#else
    return -1;
#endif
}

// CPU time of the whole process (every thread), ns.
inline double processCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Process CPU time and the upper state over the iterations of one
// benchmark.
struct KernelClock
{
    double cpuNs = 0, started = 0;
    long dirty = 0, asked = 0;
    bool known = true;

    void start()
    {
        const int u = avxUpperInUse();
        known = known && u >= 0;
        dirty += u > 0 ? 1 : 0;
        ++asked;
        started = processCpuNs();
    }
    void stop() { cpuNs += processCpuNs() - started; }
    void report(benchmark::State &state) const
    {
        const double n = static_cast<double>(state.iterations());
        state.counters["cpuMs"] = n > 0 ? cpuNs / n / 1e6 : 0;
        state.counters["upperInUse"] = !known || asked == 0 ? -1 : static_cast<double>(dirty) / asked;
    }
};

// The benchmark loop: per iteration a window's paint (not timed), then
// kernel() timed, wall and process CPU.
template <class Kernel>
void Run(benchmark::State &state, Kernel &&kernel)
{
    KernelClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        paintLikeAWindow();
        state.ResumeTiming();
        clock.start();
        kernel();
        clock.stop();
    }
    clock.report(state);
}

} // namespace benchwindow
