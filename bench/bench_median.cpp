// The median filters' kernels on a full 1000-picket x 500-level section:
// the IP smoothing with the settings' default window (5 x 3), the form's
// (5 x 1) and the largest (15 x 9), by median and by mean, and the 1D part
// of the resistivity filter by ten segments and as a mean in a window; the
// resistivity filter's decomposition (Schlumberger, ten MN lengths: the
// channels, the anomaly and the three passes) and one smoothing with the
// default widths; and the resistivity filter's smoothing of the residual
// alone (5 x 1 by median). Each starts from a window's state
// (window_state.h) and reports the process's CPU time.

#include <benchmark/benchmark.h>

#include <cmath>

#include "table/median.h"
#include "table/medianfilter.h"
#include "window_state.h"

namespace {

constexpr long nPickets = 1000, nLevels = 500;

tProf fullSection(float base)
{
    tProf g(nPickets, nLevels, 0.0f);
    for (long p = 1; p <= nPickets; ++p)
        for (long s = 1; s <= nLevels; ++s)
            g(p, s) = base + 20.f * std::sin(static_cast<float>(p) / 37.f) * std::cos(static_cast<float>(s) / 23.f) +
                      5.f * std::sin(static_cast<float>(p * 7 + s * 3));
    return g;
}

void IPSmoothing(benchmark::State &state)
{
    const tProf src = fullSection(30.f);
    tProf smoothed(nPickets, nLevels, 0.0f), removed(nPickets, nLevels, 0.0f);
    const long X = state.range(0), Y = state.range(1);
    const bool byMedian = state.range(2) != 0;
    benchwindow::Run(state, [&] {
        CalculateSmooth(src, nPickets, nLevels, X, Y, byMedian, false, smoothed, removed);
        benchmark::DoNotOptimize(smoothed.data());
    });
}
BENCHMARK(IPSmoothing)
    ->ArgNames({"X", "Y", "median"})
    ->Args({5, 3, 1})
    ->Args({5, 1, 1})
    ->Args({15, 9, 1})
    ->Args({5, 3, 0})
    ->Args({15, 9, 0})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void OneDPart(benchmark::State &state)
{
    const tProf src = fullSection(100.f);
    tPK pk{};
    for (long p = 1; p <= nPickets; ++p)
        pk[p] = 2.f * static_cast<float>(p);
    tAvrSegments seg;
    seg.reset(nPickets);
    for (long n = 100; n < nPickets; n += 100)
        Add_Avr(seg, n);
    tVectAvr vect = newVectAvr();
    tProf target(nPickets, nLevels, 0.0f), anomaly(nPickets, nLevels, 0.0f);
    const auto key = static_cast<tKey1D>(state.range(0));
    benchwindow::Run(state, [&] {
        CalculateAvr(src, pk, nPickets, nLevels, seg, key, 15, vect, target);
        CalculateAnomaly(src, target, nPickets, nLevels, anomaly);
        benchmark::DoNotOptimize(anomaly.data());
    });
}
BENCHMARK(OneDPart)
    ->ArgName("key")
    ->Arg(median1D)
    ->Arg(mean1d)
    ->Arg(meanwindow)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Schlumberger levels: 50 spacings 1..50, each with the MN lengths 1..10;
// pickets 1 apart.
struct tFullSchlumb
{
    tProf data = fullSection(100.f);
    tABf AB{}, MN{};
    tPK Pk{};
    tProf oneD{nPickets, nLevels, 0.0f}, residual{nPickets, nLevels, 0.0f};
    tEffectChannels ch;

    tFullSchlumb()
    {
        for (long p = 1; p <= nPickets; ++p)
            Pk[p] = static_cast<float>(p);
        for (long s = 1; s <= nLevels; ++s) {
            AB[s] = static_cast<float>((s - 1) / 10 + 1);
            MN[s] = static_cast<float>((s - 1) % 10 + 1);
        }
        ch.Array_Type = schlumb;
        ch.nSegments = 10;
        for (int k = 1; k <= 10; ++k)
            ch.MNlength[k] = static_cast<float>(k);
        tAvrSegments seg;
        seg.reset(nPickets);
        tVectAvr vect = newVectAvr();
        CalculateAvr(data, Pk, nPickets, nLevels, seg, mean1d, 15, vect, oneD);
    }
    void prepare()
    {
        ch.AddForm(data, AB, MN, Pk, nPickets, nLevels);
        CalculateAnomaly(data, oneD, nPickets, nLevels, residual);
        ch.FindEffects(residual, nPickets, nLevels);
    }
};

void MedianPreparation(benchmark::State &state)
{
    tFullSchlumb f;
    f.prepare(); // the map is allocated at the first call
    benchwindow::Run(state, [&] {
        f.prepare();
        benchmark::DoNotOptimize(f.residual.data());
    });
}
BENCHMARK(MedianPreparation)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void MedianSmoothing(benchmark::State &state)
{
    tFullSchlumb f;
    f.prepare();
    tProf smoothedR(nPickets, nLevels, 0.0f), smoothed(nPickets, nLevels, 0.0f), removed(nPickets, nLevels, 0.0f);
    benchwindow::Run(state, [&] {
        smoothed = f.data;
        f.ch.SmoothEffects(true, 7, true, 5);
        SmoothResidual(f.data, f.residual, nPickets, nLevels, 5, 1, true, false, smoothedR);
        f.ch.Rebuild(f.data, f.oneD, smoothedR, nPickets, nLevels, smoothed, removed);
        benchmark::DoNotOptimize(smoothed.data());
    });
}
BENCHMARK(MedianSmoothing)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The residual's smoothing of the resistivity filter alone: 5 pickets x 1
// level by median, the form's default.
void ResidualSmoothing(benchmark::State &state)
{
    tFullSchlumb f;
    f.prepare();
    tProf smoothedR(nPickets, nLevels, 0.0f);
    benchwindow::Run(state, [&] {
        SmoothResidual(f.data, f.residual, nPickets, nLevels, 5, 1, true, false, smoothedR);
        benchmark::DoNotOptimize(smoothedR.data());
    });
}
BENCHMARK(ResidualSmoothing)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
