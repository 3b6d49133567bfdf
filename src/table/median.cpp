#include "table/median.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

void Sortirovka(tWork &ri, long nk)
{
    if (nk <= 1)
        return;
    if (nk > nWorkMax)
        nk = nWorkMax;
    float *v = ri.data();
    for (long i = 2; i <= nk; ++i) {
        const float x = v[i];
        long j = i - 1;
        while (j >= 1 && v[j] > x) {
            v[j + 1] = v[j];
            --j;
        }
        v[j + 1] = x;
    }
}

float Median(tWork &ri, long nk)
{
    if (nk <= 0)
        return 0.0f;
    if (nk > nWorkMax)
        nk = nWorkMax;
    if (nk == 1)
        return ri[1];
    Sortirovka(ri, nk);
    if (nk % 2 == 1)
        return ri[nk / 2 + 1];
    return (ri[nk / 2] + ri[nk / 2 + 1]) / 2.0f;
}

float MedianSelect(float *v, long n)
{
    if (n <= 0)
        return 0.0f;
    if (n == 1)
        return v[0];
    const long h = n / 2;
    std::nth_element(v, v + h, v + n);
    if (n % 2 == 1)
        return v[h];
    const float lower = *std::max_element(v, v + h);
    return (lower + v[h]) / 2.0f;
}

float Mean(const tWork &ri, long nk)
{
    if (nk <= 0)
        return 0.0f;
    if (nk > nWorkMax)
        nk = nWorkMax;
    const float *v = ri.data();
    float s = 0.0f;
    for (long i = 1; i <= nk; ++i)
        s += v[i];
    return s / static_cast<float>(nk);
}

void tAvrSegments::reset(long nPickets)
{
    nAvr = 1;
    iAvr[0] = 1;
    iAvr[1] = nPickets;
}

bool Add_Avr(tAvrSegments &seg, long n)
{
    if (seg.nAvr < 1)
        return false;
    const long last = seg.iAvr[seg.nAvr];
    const long d = std::lround(0.02 * static_cast<double>(last));
    if (n - 1 <= d || last - n <= d)
        return false;
    // A short profile has d = 0; its removal tests still catch a click on
    // a boundary, so that no boundary is ever doubled.
    const long dr = d < 1 ? 1 : d;
    long j = 1;
    while (j < seg.nAvr && seg.iAvr[j] < n)
        ++j;
    long remove = -1;
    if (n - seg.iAvr[j - 1] < dr)
        remove = j - 1;
    else if (seg.iAvr[j] - n < dr)
        remove = j;
    if (remove >= 1 && remove < seg.nAvr) {
        for (long k = remove; k < seg.nAvr; ++k)
            seg.iAvr[k] = seg.iAvr[k + 1];
        --seg.nAvr;
        return true;
    }
    if (remove >= 0 || seg.iAvr[j] == n || seg.iAvr[j - 1] == n)
        return false;
    if (seg.nAvr >= nAvrMax)
        return false;
    for (long k = seg.nAvr; k >= j; --k)
        seg.iAvr[k + 1] = seg.iAvr[k];
    seg.iAvr[j] = n;
    ++seg.nAvr;
    return true;
}

tKey1D Key1D = mean1d;
long WindowWidth1d = 15;

tVectAvr newVectAvr() { return tVectAvr(nAvrMax, nABmax, 0.0f); }

namespace {

long clampLevels(const tProf &g, long nAB) { return std::min({nAB, g.cols(), nABmax}); }
long clampPickets(const tProf &g, long nVES) { return std::min({nVES, g.rows(), nVesMax}); }

} // namespace

void Avr_prof(const tProf &Prof, tABf &AvrRok, long nAB, long n1, long n2, bool byMedian)
{
    nAB = clampLevels(Prof, nAB);
    n1 = std::max(n1, 1L);
    n2 = std::min(n2, Prof.rows());
    tWork w{};
    for (long i = 1; i <= nAB; ++i) {
        AvrRok[i] = 0.0f;
        long nk = 0;
        for (long j = n1; j <= n2 && nk < nWorkMax; ++j) {
            const float v = Prof(j, i);
            if (v > 0)
                w[++nk] = std::log(v);
        }
        if (nk > 0)
            AvrRok[i] = std::exp(byMedian ? Median(w, nk) : Mean(w, nk));
    }
}

void FillAvr_prof(tProf &Prof, const tABf &AvrRok, long nAB, long nVes)
{
    nAB = clampLevels(Prof, nAB);
    nVes = clampPickets(Prof, nVes);
    for (long j = 1; j <= nVes; ++j)
        for (long i = 1; i <= nAB; ++i)
            if (Prof(j, i) > 0)
                Prof(j, i) = AvrRok[i];
}

void CalculateAvr(const tProf &source, const tPK &Pk, long nVES, long nAB, const tAvrSegments &seg,
                  tKey1D key, long windowWidth, tVectAvr &vectAvr, tProf &target)
{
    nVES = std::min(clampPickets(source, nVES), target.rows());
    nAB = std::min(clampLevels(source, nAB), target.cols());
    if (key == meanwindow) {
        const long W = std::clamp(windowWidth, 1L, nWorkMax);
        tWork w{};
        for (long s = 1; s <= nAB; ++s)
            for (long p = 1; p <= nVES; ++p) {
                if (!(source(p, s) > 0))
                    continue;
                long nk = 0;
                for (long t = 0; t < W; ++t) {
                    const long q = p - W / 2 + t;
                    if (q >= 1 && q <= nVES && source(q, s) > 0)
                        w[++nk] = std::log(source(q, s));
                }
                target(p, s) = std::exp(Mean(w, nk));
            }
        return;
    }
    const long nAvr = std::min(seg.nAvr, std::min(nAvrMax, vectAvr.rows()));
    if (nAvr < 1)
        return;
    tABf curve{};
    for (long j = 1; j <= nAvr; ++j) {
        Avr_prof(source, curve, nAB, seg.iAvr[j - 1], std::min(seg.iAvr[j], nVES), key == median1D);
        for (long s = 1; s <= nAB; ++s)
            vectAvr(j, s) = curve[s];
    }
    auto mid = [&](long j) { return (seg.iAvr[j - 1] + seg.iAvr[j]) / 2; };
    auto put = [&](long p, long s, float v) {
        if (p >= 1 && p <= nVES && source(p, s) > 0)
            target(p, s) = v;
    };
    for (long s = 1; s <= nAB; ++s) {
        for (long p = 1; p <= std::min(mid(1), nVES); ++p)
            put(p, s, vectAvr(1, s));
        for (long p = std::max(mid(nAvr) + 1, 1L); p <= nVES; ++p)
            put(p, s, vectAvr(nAvr, s));
        for (long j = 2; j <= nAvr; ++j) {
            const float v0 = vectAvr(j - 1, s), v1 = vectAvr(j, s);
            const long a = std::max(mid(j - 1) + 1, 1L), b = std::min(mid(j), nVES);
            for (long p = a; p <= b; ++p) {
                const double span = static_cast<double>(Pk[b]) - static_cast<double>(Pk[a]);
                float v;
                // Pickets at one position (span 0) take the later curve,
                // as a one-picket stretch does.
                if (v0 == 0 || a == b || span == 0)
                    v = v1;
                else if (v1 == 0)
                    v = v0;
                else {
                    const double l0 = std::log(static_cast<double>(v0));
                    const double l1 = std::log(static_cast<double>(v1));
                    const double f = (static_cast<double>(Pk[p]) - static_cast<double>(Pk[a])) / span;
                    v = static_cast<float>(std::exp(l0 + (l1 - l0) * f));
                }
                put(p, s, v);
            }
        }
    }
}

void CalculateAnomaly(const tProf &data, const tProf &oneD, long nVES, long nAB, tProf &anomaly)
{
    nVES = std::min({clampPickets(data, nVES), oneD.rows(), anomaly.rows()});
    nAB = std::min({clampLevels(data, nAB), oneD.cols(), anomaly.cols()});
    for (long p = 1; p <= nVES; ++p)
        for (long s = 1; s <= nAB; ++s) {
            const float d = data(p, s), o = oneD(p, s);
            anomaly(p, s) = d > 0 && o > 0 ? static_cast<float>(100.0 * std::log(static_cast<double>(d) / o))
                                           : EmptyAnomaly;
        }
}

void CalculateSmooth(const tProf &source, long nVES, long nAB, long X, long Y, bool byMedian, bool cross,
                     tProf &smoothed, tProf &removed)
{
    nVES = std::min({clampPickets(source, nVES), smoothed.rows(), removed.rows()});
    nAB = std::min({clampLevels(source, nAB), smoothed.cols(), removed.cols()});
    X = std::max(X, 1L);
    Y = std::max(Y, 1L);
    if (nVES < 1 || nAB < 1)
        return;
    auto filled = [](float v) { return v > EmptyCellLimit; };
    const long cols = source.cols();
    const float *src = source.data();
    // Pickets j0..j1 (each cell reads the source only and writes its own
    // result cells, so stretches of pickets can run side by side).
    auto run = [&](long jFirst, long jLast) {
        tWork w{};
        float *work = w.data() + 1;
        for (long j = jFirst; j <= jLast; ++j)
            for (long i = 1; i <= nAB; ++i) {
                const float own = src[(j - 1) * cols + (i - 1)];
                if (!filled(own))
                    continue;
                const long j0 = std::max(j - X / 2, 1L), j1 = std::min(j - X / 2 + X - 1, nVES);
                const long i0 = std::max(i - Y / 2, 1L), i1 = std::min(i - Y / 2 + Y - 1, nAB);
                long nk = 0;
                for (long p = j0; p <= j1; ++p) {
                    const float *row = src + (p - 1) * cols;
                    for (long q = i0; q <= i1 && nk < nWorkMax; ++q) {
                        if (cross && q != i && p != j)
                            continue;
                        const float v = row[q - 1];
                        if (filled(v))
                            work[nk++] = v;
                    }
                }
                const float r = byMedian ? MedianSelect(work, nk) : Mean(w, nk);
                smoothed(j, i) = r;
                removed(j, i) = own - r;
            }
    };
    // Large windows over large sections share the work among the cores.
    const double cost = static_cast<double>(nVES) * static_cast<double>(nAB) * static_cast<double>(X * Y);
    const long cores = static_cast<long>(std::thread::hardware_concurrency());
    const long parts = cost < 4e6 || cores < 2 ? 1 : std::min({cores, 16L, nVES});
    if (parts <= 1) {
        run(1, nVES);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(parts - 1));
    const long step = (nVES + parts - 1) / parts;
    try {
        for (long t = 1; t < parts; ++t) {
            const long a = 1 + t * step, b = std::min(nVES, (t + 1) * step);
            if (a <= b)
                threads.emplace_back(run, a, b);
        }
    } catch (const std::system_error &) {
        // no further thread: the rest is done here
    }
    const long doneFrom = 1 + static_cast<long>(threads.size() + 1) * step;
    run(1, std::min(nVES, step));
    if (doneFrom <= nVES)
        run(doneFrom, nVES);
    for (std::thread &t : threads)
        t.join();
}
