#include "table/median.h"

#include "platform/VectorState.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    ClearUpperVectorState(); // a logarithm per cell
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
    ClearUpperVectorState(); // logarithms and exponentials per cell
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
    ClearUpperVectorState(); // a logarithm per cell
    for (long p = 1; p <= nVES; ++p)
        for (long s = 1; s <= nAB; ++s) {
            const float d = data(p, s), o = oneD(p, s);
            anomaly(p, s) = d > 0 && o > 0 ? static_cast<float>(100.0 * std::log(static_cast<double>(d) / o))
                                           : EmptyAnomaly;
        }
}

namespace {

// The median of five values by comparisons only (no branch): the lowest of
// four and the highest of four cannot be the median, the median of the
// other two and the fifth is.
inline float median3(float a, float b, float c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }
inline float median5(float a, float b, float c, float d, float e)
{
    const float f = std::max(std::min(a, b), std::min(c, d));
    const float g = std::min(std::max(a, b), std::max(c, d));
    return median3(e, f, g);
}

} // namespace

void Median5Rows(const float *const rows[5], long n, float *out)
{
    const float *a = rows[0], *b = rows[1], *c = rows[2], *d = rows[3], *e = rows[4];
    for (long i = 0; i < n; ++i)
        out[i] = median5(a[i], b[i], c[i], d[i], e[i]);
}

namespace {

auto filledCell = [](float v) { return v > EmptyCellLimit; };

// The IP smoothing by median over 5 pickets x 1 level: inside the section
// a cell whose five cells are all filled takes the median of five by
// comparisons (a whole picket at a time); every other cell gathers its
// filled cells as the general smoothing does.
void smoothMedian5x1(const tProf &source, long nVES, long nAB, tProf &smoothed, tProf &removed)
{
    const long cols = source.cols();
    const float *src = source.data();
    std::vector<float> fast(static_cast<std::size_t>(nAB));
    float work[5];
    for (long j = 1; j <= nVES; ++j) {
        const float *own = src + (j - 1) * cols;
        const long j0 = std::max(j - 2, 1L), j1 = std::min(j + 2, nVES);
        const bool inside = j1 - j0 == 4;
        const float *rows[5] = {};
        if (inside) {
            for (int t = 0; t < 5; ++t)
                rows[t] = src + (j0 - 1 + t) * cols;
            Median5Rows(rows, nAB, fast.data());
        }
        for (long i = 1; i <= nAB; ++i) {
            const float v = own[i - 1];
            if (!filledCell(v))
                continue;
            float r;
            if (inside && filledCell(rows[0][i - 1]) && filledCell(rows[1][i - 1]) && filledCell(rows[3][i - 1]) &&
                filledCell(rows[4][i - 1])) {
                r = fast[static_cast<std::size_t>(i - 1)];
            } else {
                long nk = 0;
                for (long p = j0; p <= j1; ++p) {
                    const float w = src[(p - 1) * cols + (i - 1)];
                    if (filledCell(w))
                        work[nk++] = w;
                }
                r = MedianSelect(work, nk);
            }
            smoothed(j, i) = r;
            removed(j, i) = v - r;
        }
    }
}

// The IP smoothing by mean from window sums: along the levels of each
// picket, then over the pickets of the window (with cross, the sum along
// the cell's level and the sum along its picket, the cell itself once).
// The sums are in double precision: while the section's filled values
// (zero aside) lie within 2^(29 - the bits of the window's cell count) of
// each other in size, every sum of the window's cells or of part of them is
// exact, so the order of the additions does not matter and the mean is the
// window's exact sum divided by its count, rounded to double and then to
// single. A section of a wider spread, or with a value beyond the single
// range, is left to the smoothing cell by cell (false). Only the rows of
// the pickets in the window are kept.
//
// The loops are written for the compiler to run several cells at a time:
// a window along the levels is the sum of its Y cells (up to 16 levels; a
// taller one is moved along, taking off the value that leaves and adding
// the one that enters), the window over the pickets is moved along picket
// by picket (the one that leaves first, so that no sum holds more than the
// window's cells). The mean is the sum times the count's reciprocal (from
// a table), which lies within a few units of the last place of the double
// quotient: where no point halfway between two singles lies within 16
// units of it, both round to the same single; the cells where one does
// (about one in a few hundred: sums of singles divided by small counts
// often fall on one exactly) are divided.
//
// Built twice, for every x86-64 processor and for those with AVX2, the one
// the processor runs chosen when the program starts: the same additions,
// products and divisions (no fused multiply-add), so the same values.
#if defined(__x86_64__)
#define SMOOTH_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define SMOOTH_FOR_AVX2
#endif
SMOOTH_FOR_AVX2 bool smoothMeanBySums(const tProf &source, long nVES, long nAB, long X, long Y, bool cross, tProf &smoothed,
                      tProf &removed)
{
    using d4 = double __attribute__((vector_size(32)));
    using u16x16 = std::uint16_t __attribute__((vector_size(32)));
    const long cols = source.cols();
    const float *src = source.data();
    const std::size_t n = static_cast<std::size_t>(nAB);
    // The filled values of a picket (0 where empty) and 1 for filled, with
    // Y + 1 zeros on both sides, so that no window needs a bound. Counts
    // (at most nWorkMax) are 16-bit whole numbers.
    const std::size_t pad = static_cast<std::size_t>(Y) + 1;
    std::vector<double> padValue(n + 2 * pad, 0.0);
    std::vector<std::uint16_t> padFilled(padValue.size(), 0);
    std::vector<float> filledRow(n);
    // The sizes of the filled values met, as the bits of non-negative
    // singles (ordered as the values; one that is not a number does not
    // count as filled), and the widest spread the sums hold exactly.
    std::uint32_t largestBits = 0, smallestBits = std::bit_cast<std::uint32_t>(FLT_MAX);
    int bits = 0;
    while ((1L << bits) < X * Y + 1)
        ++bits;
    const double spread = std::ldexp(1.0, 29 - bits);
    // 1 / count for every count a window can have (0 for none).
    std::vector<double> reciprocal(static_cast<std::size_t>(X * Y + X + Y) + 1, 0.0);
    for (std::size_t c = 1; c < reciprocal.size(); ++c)
        reciprocal[c] = 1.0 / static_cast<double>(c);
    const double *recip = reciprocal.data();
    // The count of the window along the levels of a picket without empty
    // cells: the window's levels inside the section.
    std::vector<std::uint16_t> fullCounts(n);
    for (long i = 0; i < nAB; ++i)
        fullCounts[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(std::min(i - Y / 2 + Y - 1, nAB - 1) - std::max(i - Y / 2, 0L) + 1);
    // The window sums along the levels of picket p (0-based), or with raw
    // the filled values themselves and 1 for filled; true when the picket
    // has an empty cell.
    auto alongLevels = [&](long p, bool raw, double *ls, std::uint16_t *lc) __attribute__((always_inline)) {
        double *v = padValue.data() + pad;
        std::uint16_t *f = padFilled.data() + pad;
        const float *row = src + p * cols;
        std::uint32_t big = largestBits, small = smallestBits, all = ~0u;
        const std::uint32_t none = std::bit_cast<std::uint32_t>(FLT_MAX);
        float *w = filledRow.data();
        for (std::size_t i = 0; i < n; ++i) {
            const float x = row[i];
            const std::uint32_t xb = std::bit_cast<std::uint32_t>(x);
            const std::uint32_t in = -static_cast<std::uint32_t>(x > EmptyCellLimit); // all ones when filled
            const std::uint32_t size = xb & 0x7fffffffu;
            w[i] = std::bit_cast<float>(xb & in);
            all &= in;
            const std::uint32_t kept = size & in;
            big = big > kept ? big : kept;
            const std::uint32_t least = kept != 0 ? kept : none;
            small = small < least ? small : least;
        }
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = static_cast<double>(w[i]);
            f[i] = static_cast<std::uint16_t>(row[i] > EmptyCellLimit);
        }
        largestBits = big;
        smallestBits = small;
        if (raw) {
            std::copy(v, v + n, ls);
            std::copy(f, f + n, lc);
            return all == 0;
        }
        // Window of level i: i - Y/2 .. i - Y/2 + Y - 1 (the pads outside 0..nAB-1).
        const long first = -(Y / 2);
        std::size_t i = 0;
        if (Y <= 16) {
            // Eight sums at a time, each of its Y cells.
            for (; i + 8 <= n; i += 8) {
                const double *from = v + static_cast<long>(i) + first;
                d4 s0, s1, x, y;
                std::memcpy(&s0, from, sizeof s0);
                std::memcpy(&s1, from + 4, sizeof s1);
                long t = 1;
                for (; t + 2 <= Y; t += 2) {
                    std::memcpy(&x, from + t, sizeof x);
                    std::memcpy(&y, from + t + 1, sizeof y);
                    s0 = (s0 + x) + y;
                    std::memcpy(&x, from + t + 4, sizeof x);
                    std::memcpy(&y, from + t + 5, sizeof y);
                    s1 = (s1 + x) + y;
                }
                if (t < Y) {
                    std::memcpy(&x, from + t, sizeof x);
                    s0 += x;
                    std::memcpy(&x, from + t + 4, sizeof x);
                    s1 += x;
                }
                std::memcpy(ls + i, &s0, sizeof s0);
                std::memcpy(ls + i + 4, &s1, sizeof s1);
            }
            for (; i < n; ++i) {
                double s = v[static_cast<long>(i) + first];
                for (long t = 1; t < Y; ++t)
                    s += v[static_cast<long>(i) + first + t];
                ls[i] = s;
            }
        } else {
            double sum = 0;
            for (long q = first; q < first + Y; ++q)
                sum += v[q];
            ls[0] = sum;
            for (long k = 1; k < nAB; ++k) {
                sum = (sum - v[k + first - 1]) + v[k + first - 1 + Y];
                ls[k] = sum;
            }
        }
        // The counts: those of a picket without an empty cell are the
        // window's levels inside the section; else sixteen at a time.
        if (all != 0) {
            std::copy(fullCounts.begin(), fullCounts.end(), lc);
            return false;
        }
        for (i = 0; i + 16 <= n; i += 16) {
            const std::uint16_t *from = f + static_cast<long>(i) + first;
            u16x16 c, y, z;
            std::memcpy(&c, from, sizeof c);
            long t = 1;
            for (; t + 2 <= Y; t += 2) {
                std::memcpy(&y, from + t, sizeof y);
                std::memcpy(&z, from + t + 1, sizeof z);
                c += y + z;
            }
            if (t < Y) {
                std::memcpy(&y, from + t, sizeof y);
                c += y;
            }
            std::memcpy(lc + i, &c, sizeof c);
        }
        for (; i < n; ++i) {
            std::uint16_t c = 0;
            for (long t = 0; t < Y; ++t)
                c = static_cast<std::uint16_t>(c + f[static_cast<long>(i) + first + t]);
            lc[i] = c;
        }
        return all == 0;
    };
    // The rows of the pickets hi - X .. hi of the window, in a ring, and
    // whether each has an empty cell.
    const long ring = X + 1;
    std::vector<double> ringSum(static_cast<std::size_t>(ring) * n);
    std::vector<std::uint16_t> ringCount(ringSum.size());
    std::vector<char> ringEmpty(static_cast<std::size_t>(ring));
    long prepared = -1;
    auto rowOf = [&](long p) __attribute__((always_inline)) {
        while (prepared < p) {
            ++prepared;
            const std::size_t slot = static_cast<std::size_t>(prepared % ring);
            ringEmpty[slot] = alongLevels(prepared, cross, ringSum.data() + slot * n, ringCount.data() + slot * n);
        }
        return static_cast<std::size_t>(p % ring) * n;
    };
    std::vector<double> acc(n, 0.0), ownSum(cross ? n : 0), crossSum(cross ? n : 0);
    std::vector<std::uint16_t> accCount(n, 0), ownCount(cross ? n : 0), crossCount(cross ? n : 0);
    std::vector<float> means(n);
    std::vector<std::uint8_t> unsure(n + 8, 0);
    double *a = acc.data();
    std::uint16_t *ac = accCount.data();
    float *m = means.data();
    for (long j = 0; j < nVES; ++j) {
        const long lo = j - X / 2, hi = lo + X - 1;
        // The rows the next pickets read and write, asked for ahead.
        if (hi + 2 < nVES)
            for (std::size_t k = 0; k < n; k += 16)
                __builtin_prefetch(src + (hi + 2) * cols + static_cast<long>(k));
        if (j + 2 < nVES)
            for (std::size_t k = 0; k < n; k += 16) {
                __builtin_prefetch(smoothed.data() + (j + 2) * smoothed.cols() + static_cast<long>(k), 1);
                __builtin_prefetch(removed.data() + (j + 2) * removed.cols() + static_cast<long>(k), 1);
            }
        // The window over the pickets: the picket that leaves first, then
        // the one that enters, so that no sum holds more than the window's
        // cells.
        if (j == 0) {
            for (long p = 0; p <= std::min(hi, nVES - 1); ++p) {
                const std::size_t at = rowOf(p);
                const double *rs = ringSum.data() + at;
                const std::uint16_t *rc = ringCount.data() + at;
                for (std::size_t i = 0; i < n; ++i) {
                    a[i] += rs[i];
                    ac[i] = static_cast<std::uint16_t>(ac[i] + rc[i]);
                }
            }
        } else if (lo - 1 >= 0 && hi < nVES) {
            const std::size_t out = rowOf(lo - 1), in = rowOf(hi);
            const double *os = ringSum.data() + out, *is = ringSum.data() + in;
            const std::uint16_t *oc = ringCount.data() + out, *ic = ringCount.data() + in;
            for (std::size_t i = 0; i < n; ++i) {
                a[i] = (a[i] - os[i]) + is[i];
                ac[i] = static_cast<std::uint16_t>(ac[i] - oc[i] + ic[i]);
            }
        } else if (lo - 1 >= 0) {
            const std::size_t at = rowOf(lo - 1);
            const double *rs = ringSum.data() + at;
            const std::uint16_t *rc = ringCount.data() + at;
            for (std::size_t i = 0; i < n; ++i) {
                a[i] -= rs[i];
                ac[i] = static_cast<std::uint16_t>(ac[i] - rc[i]);
            }
        } else if (hi < nVES) {
            const std::size_t at = rowOf(hi);
            const double *rs = ringSum.data() + at;
            const std::uint16_t *rc = ringCount.data() + at;
            for (std::size_t i = 0; i < n; ++i) {
                a[i] += rs[i];
                ac[i] = static_cast<std::uint16_t>(ac[i] + rc[i]);
            }
        }
        const bool ownEmpty = cross ? alongLevels(j, false, ownSum.data(), ownCount.data())
                                    : ringEmpty[static_cast<std::size_t>(j % ring)] != 0;
        const float largest = std::bit_cast<float>(largestBits), smallest = std::bit_cast<float>(smallestBits);
        if (!(static_cast<double>(largest) < static_cast<double>(smallest) * spread) && largest > 0)
            return false;
        const float *own = src + j * cols;
        // The means of a whole picket (with cross the picket's cells along
        // the levels added, the cell itself counted once); those of empty
        // cells, whose windows may hold no cell, are not kept.
        const double *sum = a;
        const std::uint16_t *count = ac;
        if (cross) {
            const double *os = ownSum.data();
            const std::uint16_t *oc = ownCount.data();
            for (std::size_t k = 0; k < n; ++k) {
                crossSum[k] = (a[k] + os[k]) - static_cast<double>(own[k]);
                crossCount[k] = static_cast<std::uint16_t>(ac[k] + oc[k] - 1);
            }
            sum = crossSum.data();
            count = crossCount.data();
        }
        std::uint8_t *near = unsure.data();
        int doubt = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const int c = static_cast<int>(count[k]) & -static_cast<int>(own[k] > EmptyCellLimit);
            const double q = sum[k] * recip[c];
            // The 29 bits of the double below the single's last one: a
            // halfway point has them 1 then zeros; a value below the
            // singles' normal range is divided too.
            const std::uint64_t below = (std::bit_cast<std::uint64_t>(q) & 0x1fffffffu) - 0x10000000u + 16;
            const double size = std::fabs(q);
            const bool u = (below < 33) | ((size < 0x1p-126) & (size != 0));
            near[k] = u;
            doubt |= u;
            m[k] = static_cast<float>(q);
        }
        if (doubt)
            for (std::size_t k0 = 0; k0 < n; k0 += 8) {
                std::uint64_t eight;
                std::memcpy(&eight, near + k0, sizeof eight);
                if (eight == 0)
                    continue;
                for (std::size_t k = k0; k < k0 + 8 && k < n; ++k)
                    if (near[k])
                        m[k] = static_cast<float>(sum[k] / static_cast<double>(count[k]));
            }
        // The filled cells take their mean; the others keep theirs.
        float *sm = smoothed.data() + j * smoothed.cols(), *rm = removed.data() + j * removed.cols();
        if (!ownEmpty) {
            for (std::size_t k = 0; k < n; ++k) {
                sm[k] = m[k];
                rm[k] = own[k] - m[k];
            }
        } else {
            for (std::size_t k = 0; k < n; ++k)
                if (own[k] > EmptyCellLimit) {
                    sm[k] = m[k];
                    rm[k] = own[k] - m[k];
                }
        }
    }
    return true;
}

} // namespace

void CalculateSmooth(const tProf &source, long nVES, long nAB, long X, long Y, bool byMedian, bool cross,
                     tProf &smoothed, tProf &removed)
{
    nVES = std::min({clampPickets(source, nVES), smoothed.rows(), removed.rows()});
    nAB = std::min({clampLevels(source, nAB), smoothed.cols(), removed.cols()});
    X = std::max(X, 1L);
    Y = std::max(Y, 1L);
    if (nVES < 1 || nAB < 1)
        return;
    // With one level (or one picket) in the window the cross is the window.
    if (Y == 1 || X == 1)
        cross = false;
    ClearUpperVectorState();
    if (byMedian && X == 5 && Y == 1) {
        smoothMedian5x1(source, nVES, nAB, smoothed, removed);
        return;
    }
    // (Sections whose values the sums cannot hold exactly go cell by cell.)
    if (!byMedian && X * Y <= nWorkMax && smoothMeanBySums(source, nVES, nAB, X, Y, cross, smoothed, removed))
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
