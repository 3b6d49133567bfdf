// Derivation of a large measured data set and its pseudo-section grid:
// 100,000 readings on 96 electrodes, Wenner, Schlumberger, dipole-dipole
// and forward and reverse pole-dipole readings interleaved cycle by cycle
// (so the grouping into subsets has to move readings).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "import/Load.h"

namespace {

constexpr int nEl = 96;
constexpr long nReadings = 100000;

void push(std::vector<tData1> &out, float a, float b, float m, float n, std::uint8_t nElectrodes, float rho)
{
    tData1 r;
    r.xA = a;
    r.xB = b;
    r.xM = m;
    r.xN = n;
    r.nElectrodes = nElectrodes;
    r.Rho_A = rho;
    r.Idata = 100;
    r.Vdata = rho / 10;
    r.er = 1;
    out.push_back(r);
}

// One measuring cycle over the line, several array types.
std::vector<tData1> cycle(float rho)
{
    std::vector<tData1> out;
    const float A = AbsentCoord;
    for (int a = 1; a <= 15; ++a) // Wenner
        for (int i = 0; i + 3 * a < nEl; ++i)
            push(out, i, i + 3.f * a, i + 1.f * a, i + 2.f * a, 4, rho);
    for (int k = 1; k <= 20; ++k) // Schlumberger, MN 1
        for (int i = 0; i + 2 * k + 1 < nEl; ++i)
            push(out, i, i + 2.f * k + 1, i + 1.f * k, i + 1.f * k + 1, 4, rho * 1.1f);
    for (int a = 1; a <= 4; ++a) // dipole-dipole
        for (int n = 1; n <= 8; ++n)
            for (int i = 0; i + (n + 2) * a < nEl; ++i)
                push(out, i, i + 1.f * a, i + (n + 1.f) * a, i + (n + 2.f) * a, 4, rho * 0.9f);
    for (int n = 1; n <= 20; ++n) // forward and reverse pole-dipole
        for (int i = 0; i + n + 1 < nEl; ++i) {
            push(out, i, A, i + 1.f * n, i + n + 1.f, 3, rho);
            push(out, i + n + 1.f, A, i + 1.f, 1.f * i, 3, rho);
        }
    return out;
}

// The readings as a reader leaves them: filled and classified.
const tData &source()
{
    static tData data;
    if (data.empty()) {
        std::vector<tData1> all;
        for (int c = 0; static_cast<long>(all.size()) < nReadings; ++c) {
            std::vector<tData1> one = cycle(100.f + static_cast<float>(c));
            all.insert(all.end(), one.begin(), one.end());
        }
        all.resize(nReadings);
        Vari.reset();
        Vari.Data.resize(nReadings);
        for (long i = 1; i <= nReadings; ++i) {
            Vari.Data[i] = all[static_cast<std::size_t>(i - 1)];
            Vari.Data[i].nDatai = static_cast<std::int32_t>(i);
        }
        Vari.Ndata = nReadings;
        ArraysSet.reset();
        for (long i = 1; i <= nReadings; ++i)
            FindTypeofArray(i);
        data = Vari.Data;
    }
    return data;
}

void reload(const tData &src, const std::bitset<256> &codes)
{
    Vari.Data = src;
    Vari.Ndata = nReadings;
    Vari.Status = 3.5f;
    Vari.nOverlap = 0;
    Vari.MinSpacing = 1;
    ArraysSet = codes;
}

std::bitset<256> sourceCodes()
{
    source();
    std::bitset<256> s;
    for (long i = 1; i <= nReadings; ++i)
        s.set(source()[i].KeyArr1);
    return s;
}

// Subsets, tables, bad count and the grid of all readings.
void BM_DeriveAndGrid(benchmark::State &state)
{
    const tData &src = source();
    const std::bitset<256> codes = sourceCodes();
    tABf ab, mn;
    tPK pk;
    long nAB = 0, nVES = 0;
    tLoadRequest refresh;
    refresh.mode = tLoadMode::Refresh;
    for (auto _ : state) {
        state.PauseTiming();
        reload(src, codes);
        state.ResumeTiming();
        MakeGeneralArrays(0);
        Vari.nLastFiles = Vari.nFiles;
        loadDataSet(refresh);   // the steps after a load on the readings as they stand
        CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, -1, -1, ab, mn, pk, nAB, nVES, true, false, 0, smResist);
        benchmark::DoNotOptimize(nAB);
    }
    state.counters["subsets"] = Vari.nFiles;
    state.counters["pickets"] = static_cast<double>(Vari.nVES);
    state.counters["pairs"] = static_cast<double>(Vari.nAB);
    state.counters["electrodes"] = static_cast<double>(Vari.nEl_all);
}
BENCHMARK(BM_DeriveAndGrid)->Unit(benchmark::kMillisecond);

// The tables alone (what every geometry edit runs).
void BM_MakeAll(benchmark::State &state)
{
    reload(source(), sourceCodes());
    MakeGeneralArrays(0);
    for (auto _ : state) {
        Vari.nOverlap = 0;
        MakeAll();
        benchmark::DoNotOptimize(Vari.nAB);
    }
}
BENCHMARK(BM_MakeAll)->Unit(benchmark::kMillisecond);

// One subset's grid with its reading-number map, as the filter windows ask.
void BM_GridOneSubset(benchmark::State &state)
{
    reload(source(), sourceCodes());
    MakeGeneralArrays(0);
    MakeAll();
    tABf ab, mn;
    tPK pk;
    long nAB = 0, nVES = 0;
    for (auto _ : state) {
        CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, -1, 0, ab, mn, pk, nAB, nVES, true, false, 0, smResist);
        benchmark::DoNotOptimize(nAB);
    }
}
BENCHMARK(BM_GridOneSubset)->Unit(benchmark::kMillisecond);

} // namespace
