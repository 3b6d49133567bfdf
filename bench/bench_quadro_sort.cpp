// The sort of a sequence of 30,000 quadripoles: a forward pole-dipole
// sequence of 1,000 current electrodes with 30 potential dipoles each, once
// shuffled and once nearly sorted (1 % of the quadripoles exchanged in
// random pairs, not neighbours), by the rule of "Syscal-Pro", of
// " AB lengths" (reverse rule) and of the switch box.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "sequences/quadro_sort.h"

namespace {

// 1,000 current electrodes times 30 potential dipoles each gives the 30,000 quadripoles sorted
// below.
constexpr int nCurrent = 1000;
constexpr int nPotential = 30;

// For current electrode a, dipole k has M = a + k and N = a + k + 1; for example a = 1, k = 1
// gives M 2 and N 3. eB is left at its default.
std::vector<tDispositif> sequence()
{
    std::vector<tDispositif> out;
    for (int a = 1; a <= nCurrent; ++a)
        for (int k = 1; k <= nPotential; ++k) {
            tDispositif d;
            d.eA = static_cast<std::int16_t>(a);
            d.eM = static_cast<std::int16_t>(a + k);
            d.eN = static_cast<std::int16_t>(a + k + 1);
            out.push_back(d);
        }
    return out;
}

// Slot 0 stays null and slots 1 to size point into q, so q must outlive the table and must not
// grow while it is in use.
tDataPointer pointers(std::vector<tDispositif> &q)
{
    tDataPointer p(q.size() + 1, nullptr);
    for (std::size_t k = 0; k < q.size(); ++k)
        p[k + 1] = &q[k];
    return p;
}

// The fixed seed gives the same order on every run. Slot 0 stays out of the shuffle because the
// sorts work from index 1.
tDataPointer shuffled(std::vector<tDispositif> &q)
{
    tDataPointer p = pointers(q);
    std::mt19937 rng(12345);
    std::shuffle(p.begin() + 1, p.end(), rng);
    return p;
}

tDataPointer nearlySorted(std::vector<tDispositif> &q, tCompareRule rule, bool ab)
{
    tDataPointer p = shuffled(q);
    Sorting(1, static_cast<long>(q.size()), rule, ab, p);
    std::mt19937 rng(54321);
    std::uniform_int_distribution<std::size_t> pick(1, q.size());
    // q.size() / 200 is 150 swaps of random positions, so up to 300 of the 30,000 quadripoles (1
    // %) are moved. A pick may repeat or swap a slot with itself.
    for (std::size_t i = 0; i < q.size() / 200; ++i)
        std::swap(p[pick(rng)], p[pick(rng)]);
    return p;
}

void run(benchmark::State &state, tCompareRule rule, bool ab, bool nearly)
{
    std::vector<tDispositif> q = sequence();
    const tDataPointer start = nearly ? nearlySorted(q, rule, ab) : shuffled(q);
    // The copy of start is made while timing is paused, so only Sorting is timed and every
    // iteration sorts the same input.
    for (auto _ : state) {
        state.PauseTiming();
        tDataPointer p = start;
        state.ResumeTiming();
        Sorting(1, static_cast<long>(q.size()), rule, ab, p);
        benchmark::DoNotOptimize(p.data());
    }
}

void SyscalProShuffled(benchmark::State &s) { run(s, CompareCurrent, false, false); }
void SyscalProNearlySorted(benchmark::State &s) { run(s, CompareCurrent, false, true); }
void AbLengthsReverseShuffled(benchmark::State &s) { run(s, CompareCurrentRe, true, false); }
void AbLengthsReverseNearlySorted(benchmark::State &s) { run(s, CompareCurrentRe, true, true); }
void SwitcherShuffled(benchmark::State &s) { run(s, CompareForSwitcher, false, false); }
void SwitcherNearlySorted(benchmark::State &s) { run(s, CompareForSwitcher, false, true); }

} // namespace

// Each case runs exactly three iterations.
BENCHMARK(SyscalProShuffled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SyscalProNearlySorted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AbLengthsReverseShuffled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AbLengthsReverseNearlySorted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SwitcherShuffled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SwitcherNearlySorted)->Unit(benchmark::kMillisecond)->Iterations(3);
