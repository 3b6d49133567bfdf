/*
 * Finds, removes and smooths the systematic effects of a section's electrode and dipole positions,
 * rebuilds the section from them, and writes filtered values back into the readings. AddForm must
 * run first: it lays out the channels of the array type and gives every valid cell of every
 * channel a position number along x, kept in one map. FindEffects then repeatedly takes the median
 * residual of each position and subtracts it, adding it to OldValue. SmoothEffects averages those
 * sums along x into NewValue, and Rebuild turns the 1D part, the smoothed residual and the summed
 * effects back into values. The channel layout and position counts (nSegments, nLines, Kab,
 * EffectCount, keyInvOder) are shared with the rest of the filter.
 */
#include "table/medianfilter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Grid.h"
#include "platform/VectorState.h"

// Length and centre of each current-pair group, indexed 1..nABSG; GroupGradient fills them.
FArr<float, 0, nABSGmax> ABSG_L{}, ABSG_X{};
long nABSG = 0;

namespace {

// Each slab is indexed (p-1) * nABmax + (s-1), so rows are nABmax apart whatever nAB the grid has.
constexpr long nCells = nVesMax * nABmax; // cells of one channel's slab of the map

// A position of a channel in the order of x, with its index in VectEffect.
struct tSortedPos
{
    float x;
    // A position number; a map cell holds the same number, and 0 there means the cell has no
    // position in that channel.
    std::uint16_t m;
};

// Calls f(p, s, m) for every cell [p][s] of a channel's slab that lies at
// one of the channel's positions (m > 0).
template <class F>
void forEachPlaced(const std::uint16_t *slab, long nVES, long nAB, F &&f)
{
    for (long p = 1; p <= nVES; ++p) {
        const std::uint16_t *row = slab + (p - 1) * nABmax;
        for (long s = 1; s <= nAB; ++s)
            if (const std::uint16_t m = row[s - 1])
                f(p, s, m);
    }
}

} // namespace

// The channel slabs, the sorted positions and the counts are filled by AddForm and read by the
// later calls; the scratch buffers are only reused between calls.
struct tEffectChannels::tState
{
    // The cell-to-position map, channel by channel: [k][p][s], each channel
    // a slab of 1000 x 500 words (made at the first AddForm, never cleared:
    // only cells of the prepared grid are read).
    std::unique_ptr<std::uint16_t[]> map;
    // FindEffects, Rebuild and ProfEffect clip their grids to these, so map cells outside them are
    // never read.
    long nVES = 0, nAB = 0; // grid the map was made for

    // Per channel the positions sorted by x (for GetXloc) and where the last
    // lookup ended, so that lookups along a level start near their answer.
    std::vector<tSortedPos> sorted[nLineMax + 1];
    // A lookup along a level usually lands at or just after the previous answer, so the hint makes
    // most lookups a few steps long.
    std::size_t hint[nLineMax + 1] = {};

    // Cells of each position (CountI, not limited to a word).
    std::vector<std::uint32_t> count[nLineMax + 1];

    // Scratch of the passes and the rebuilding: values gathered by position
    // and their offsets, and the sum of the effects of each cell.
    std::unique_ptr<float[]> bucket;
    // nEffectMax + 2 entries, because positions start at 1 and FindEffects writes one end entry at
    // n + 1.
    std::unique_ptr<std::uint32_t[]> fillAt; // nEffectMax + 2 entries
    std::unique_ptr<float[]> sum;

    // k is 1-based, so channel 1 starts at the map's first word.
    std::uint16_t *slab(int k) { return map.get() + static_cast<std::size_t>(k - 1) * nCells; }
    const std::uint16_t *slab(int k) const { return map.get() + static_cast<std::size_t>(k - 1) * nCells; }

    // Allocates once, at the first AddForm; later calls keep the buffers and their old contents.
    void allocate()
    {
        if (map)
            return;
        map.reset(new std::uint16_t[static_cast<std::size_t>(nLineMax) * nCells]);
        bucket.reset(new float[nCells]);
        fillAt.reset(new std::uint32_t[nEffectMax + 2]);
        sum.reset(new float[nCells]);
        for (int k = 1; k <= nLineMax; ++k) {
            sorted[k].reserve(nEffectMax);
            // Zeroed counts for positions 1..nEffectMax; GetXloc checks for an empty vector
            // because it can run before this.
            count[k].assign(nEffectMax + 1, 0);
        }
    }
};

tEffectChannels::tEffectChannels()
    : vect_(std::make_unique<FArr<tVectEffect, 1, nLineMax>>()), st_(std::make_unique<tState>())
{
}

tEffectChannels::~tEffectChannels() = default;

// A dipole channel is named by its MN length. An electrode channel takes its letter from the
// array's letter string, so dipole_dipole, with an empty string, gives "".
std::string tEffectChannels::Title(int k) const
{
    if (k < 1 || k > nLines)
        return std::string();
    if (IsDipole(k))
        return "dipole " + RealToStr(MNlength[k]);
    const int e = k - nSegments; // 1-based electrode channel
    const char *letters = "";
    switch (Array_Type) {
    case pole_pole: letters = "AM"; break;
    case wennerA: letters = "ABMN"; break;
    case wennerB: letters = "AMBN"; break;
    case schlumb: letters = "AB"; break;
    case pole_dipole: letters = "A"; break;
    case dipole_pole: letters = "B"; break;
    case dipole_dipole: break;
    }
    if (e < 1 || e > static_cast<int>(std::strlen(letters)))
        return std::string();
    return std::string(1, letters[e - 1]);
}

// Returns 0 (no position) before AddForm, or outside the prepared grid or the channel range.
std::uint16_t tEffectChannels::ProfEffect(long p, long s, int k) const
{
    if (!st_->map || p < 1 || p > st_->nVES || s < 1 || s > st_->nAB || k < 1 || k > nLines)
        return 0;
    return st_->slab(k)[(p - 1) * nABmax + (s - 1)];
}

// Gives the number of the position of channel n at x and counts the cell, or adds a new position
// when none matches. It returns 0 when the channel is full or x is not finite.
int tEffectChannels::GetXloc(float x, int n)
{
    if (n < 1 || n > nLineMax || !std::isfinite(x))
        return 0;
    tVectEffect &ve = (*vect_)[n];
    std::vector<tSortedPos> &xs = st_->sorted[n];
    // The bounds are worked in double so that rounding of x ± 0.0011 in float cannot narrow the
    // window.
    const double lo = static_cast<double>(x) - 0.0011, hi = static_cast<double>(x) + 0.0011;
    auto below = [&](std::size_t i) { return static_cast<double>(xs[i].x) < lo; };
    // The first sorted position not below lo: a few steps from the last
    // answer, else a binary search.
    const std::size_t size = xs.size();
    std::size_t i = std::min(st_->hint[n], size);
    bool found = false;
    // i is the lower bound when the entry before it is below lo and the entry at it is not.
    // Example: if xs[i-1] and xs[i] are both below lo, i steps right. After four steps without
    // success the binary search decides.
    for (int step = 0; step < 4 && !found; ++step) {
        const bool leftOk = i == 0 || below(i - 1);
        const bool here = i == size || !below(i);
        if (leftOk && here)
            found = true;
        else if (!leftOk)
            --i;
        else
            ++i;
    }
    if (!found)
        i = static_cast<std::size_t>(
            std::lower_bound(xs.begin(), xs.end(), lo, [](const tSortedPos &a, double v) { return a.x < v; }) -
            xs.begin());
    st_->hint[n] = i;
    // Among the positions within the tolerance the lowest index, as a search
    // from the first position finds it.
    int best = 0;
    // Entries are sorted by x, so the scan stops at the first one past hi; Equal makes the final
    // test, and the lowest m wins among matches.
    for (std::size_t j = i; j < size && static_cast<double>(xs[j].x) <= hi; ++j)
        if (Equal(xs[j].x, x) && (best == 0 || xs[j].m < best))
            best = xs[j].m;
    if (best > 0) {
        tEffect &e = ve[best];
        // CountI stops at 0xFFFF, while count keeps the full number that FindEffects needs for its
        // bucket offsets.
        if (e.CountI < 0xFFFF)
            ++e.CountI;
        if (!st_->count[n].empty())
            ++st_->count[n][static_cast<std::size_t>(best)];
        return best;
    }
    if (EffectCount[n] >= nEffectMax)
        return 0; // the channel is full: the cell is not applicable to it
    const int m = ++EffectCount[n];
    tEffect &e = ve[m];
    e.Xlocation = x;
    e.CountI = 1;
    e.NewValue = 0;
    e.OldValue = 0;
    if (!st_->count[n].empty())
        st_->count[n][static_cast<std::size_t>(m)] = 1;
    // upper_bound puts a new position after equal x values, keeping insertion order, and the hint
    // points at the new entry.
    const auto at = std::upper_bound(xs.begin(), xs.end(), x, [](float v, const tSortedPos &a) { return v < a.x; });
    st_->hint[n] = static_cast<std::size_t>(at - xs.begin());
    xs.insert(at, tSortedPos{x, static_cast<std::uint16_t>(m)});
    return m;
}

// Each channel's cell at picket p and level s is placed at Pk[p] + Kab[k] * AB[s]. Example: Wenner
// A, electrode channel 1, has Kab -1.5, so the cell sits at Pk[p] - 1.5 AB[s].
void tEffectChannels::AddForm(const tProf &data, const tABf &AB, const tABf &MN, const tPK &Pk, long nVES, long nAB)
{
    tState &st = *st_;
    st.allocate();
    nVES = std::clamp(std::min(nVES, data.rows()), 0L, nVesMax);
    nAB = std::clamp(std::min(nAB, data.cols()), 0L, nABmax);
    st.nVES = nVES;
    st.nAB = nAB;

    // The channels of the mode.
    int electrodes = 0;
    FArr<float, 1, 4> kabE{};
    switch (Array_Type) {
    case pole_pole:
        // Pole-pole and Wenner arrays have no dipole channels. For the others nSegments keeps its
        // value, clamped below so that nLines never exceeds nLineMax.
        nSegments = 0;
        electrodes = 2;
        kabE[1] = -0.5f, kabE[2] = 0.5f;
        break;
    case wennerA:
    case wennerB:
        nSegments = 0;
        electrodes = 4;
        kabE[1] = -1.5f, kabE[2] = 1.5f, kabE[3] = -0.5f, kabE[4] = 0.5f;
        break;
    case dipole_dipole: electrodes = 0; break;
    case schlumb:
        electrodes = 2;
        kabE[1] = -1.f, kabE[2] = 1.f;
        break;
    case pole_dipole:
        electrodes = 1;
        kabE[1] = -1.f;
        break;
    case dipole_pole:
        electrodes = 1;
        kabE[1] = 1.f;
        break;
    }
    nSegments = std::clamp(nSegments, 0, nLineMax - electrodes);
    nLines = nSegments + electrodes;
    for (int k = 1; k <= nSegments; ++k)
        Kab[k] = Array_Type == dipole_dipole ? (k <= nSegments / 2 ? 1.f : -1.f) : 0.f;
    for (int e = 1; e <= electrodes; ++e)
        Kab[nSegments + e] = kabE[e];

    const long cols = data.cols();
    const float *d = data.data();
    // Two sweeps: the first collects the positions, which are then sorted,
    // the second finds every cell's position again in that order and counts.
    for (int sweep = 1; sweep <= 2; ++sweep) {
        for (int k = 1; k <= nLines; ++k) {
            if (sweep == 1) {
                EffectCount[k] = 0;
                st.sorted[k].clear();
            }
            st.hint[k] = 0;
            std::uint16_t *slab = st.slab(k);
            const bool dipole = IsDipole(k);
            const float kab = Kab[k];
            for (long s = 1; s <= nAB; ++s) {
                // A dipole channel takes only levels whose MN equals its own length; cells with
                // data not above 0 get no position.
                const bool levelApplies = !dipole || MN[s] == MNlength[k];
                const float shift = kab * AB[s];
                for (long p = 1; p <= nVES; ++p) {
                    std::uint16_t &cell = slab[(p - 1) * nABmax + (s - 1)];
                    if (levelApplies && d[(p - 1) * cols + (s - 1)] > 0)
                        cell = static_cast<std::uint16_t>(GetXloc(Pk[p] + shift, k));
                    else
                        cell = 0;
                }
            }
            if (sweep == 1) {
                tVectEffect &ve = (*vect_)[k];
                const int n = EffectCount[k];
                std::sort(ve.data(), ve.data() + n,
                          [](const tEffect &a, const tEffect &b) { return a.Xlocation < b.Xlocation; });
                st.sorted[k].clear();
                for (int m = 1; m <= n; ++m) {
                    ve[m].CountI = 0;
                    ve[m].NewValue = 0;
                    ve[m].OldValue = 0;
                    st.count[k][static_cast<std::size_t>(m)] = 0;
                    st.sorted[k].push_back(tSortedPos{ve[m].Xlocation, static_cast<std::uint16_t>(m)});
                }
            }
        }
    }
    // FindEffects flips the flag before each pass, so the first pass after AddForm or ResetEffects
    // runs the channels in ascending order.
    keyInvOder = true;
}

// Three passes over all channels. For each position, the median of its non-empty residual cells
// becomes NewValue and is subtracted from those cells, so later channels see residuals with this
// effect removed. The flag persists between calls, so the electrode channels' order keeps
// alternating from pass to pass and call to call.
void tEffectChannels::FindEffects(tProf &residual, long nVES, long nAB)
{
    tState &st = *st_;
    if (!st.map)
        return;
    nVES = std::min({nVES, residual.rows(), st.nVES});
    nAB = std::min({nAB, residual.cols(), st.nAB});
    const long cols = residual.cols();
    float *r = residual.data();
    std::uint32_t *fillAt = st.fillAt.get();
    float *bucket = st.bucket.get();
    auto valueAt = [&](long p, long s) -> float & { return r[(p - 1) * cols + (s - 1)]; };
    for (int pass = 1; pass <= 3; ++pass) {
        keyInvOder = !keyInvOder;
        for (int k1 = 1; k1 <= nLines; ++k1) {
            // Reversed order applies to electrode channels only. Example: nSegments 2, nLines 4:
            // k1 = 3 gives k = 4 and k1 = 4 gives k = 3.
            const int k = keyInvOder && k1 > nSegments ? nLines + nSegments + 1 - k1 : k1;
            const int n = EffectCount[k];
            if (n == 0)
                continue;
            tVectEffect &ve = (*vect_)[k];
            const std::uint32_t *cnt = st.count[k].data();
            // Offsets of the positions' values in the bucket.
            std::uint32_t at = 0;
            // A counting sort: position m's values start after the counts of positions 1..m-1.
            // Counts 3 and 2 give offsets 0 and 3 and an end of 5.
            for (int m = 1; m <= n; ++m) {
                fillAt[m] = at;
                at += cnt[m];
            }
            fillAt[n + 1] = at;
            const std::uint16_t *slab = st.slab(k);
            forEachPlaced(slab, nVES, nAB, [&](long p, long s, std::uint16_t m) {
                const float v = valueAt(p, s);
                if (!isEmptyCell(v))
                    bucket[fillAt[m]++] = v;
            });
            // fillAt[m] now ends position m; its start is the previous end.
            std::uint32_t start = 0;
            for (int m = 1; m <= n; ++m) {
                const std::uint32_t end = fillAt[m];
                tEffect &e = ve[m];
                // Empty cells are not gathered, so a position may get fewer values than its count.
                // A position with none gets 0 and its cells stay unchanged.
                e.NewValue = MedianSelect(bucket + start, static_cast<long>(end - start));
                start += cnt[m];
                // Only positions met by at least three cells accumulate an effect; the others are
                // held at 0.
                if (e.CountI < 3)
                    e.OldValue = 0;
                else
                    e.OldValue += e.NewValue;
            }
            forEachPlaced(slab, nVES, nAB, [&](long p, long s, std::uint16_t m) {
                float &v = valueAt(p, s);
                if (!isEmptyCell(v))
                    v -= ve[m].NewValue;
            });
            // NewValue holds a pass's median only while it is subtracted. It stays 0 until
            // SmoothEffects stores the smoothed effect in it.
            for (int m = 1; m <= n; ++m)
                ve[m].NewValue = 0;
        }
    }
}

void tEffectChannels::ResetEffects()
{
    for (int k = 1; k <= nLines; ++k) {
        tVectEffect &ve = (*vect_)[k];
        for (int m = 1; m <= EffectCount[k]; ++m) {
            ve[m].NewValue = 0;
            ve[m].OldValue = 0;
        }
    }
    keyInvOder = true;
}

// Only positions with at least three cells, the ones whose OldValue accumulates.
tEffectPoints tEffectChannels::EffectPoints(int k) const
{
    tEffectPoints pts;
    if (k < 1 || k > nLines)
        return pts;
    const tVectEffect &ve = (*vect_)[k];
    for (int m = 1; m <= EffectCount[k]; ++m)
        if (ve[m].CountI >= 3)
            pts.emplace_back(ve[m].Xlocation, ve[m].OldValue);
    return pts;
}

// For each channel, NewValue of position m becomes the median or mean of OldValue over positions m
// - W/2 .. m - W/2 + W - 1 in x order, skipping positions with no cells. Example: W 4 at m 10
// spans 8..11. Channels with three or fewer positions get 0.
void tEffectChannels::SmoothEffects(bool medianC, int WC, bool medianP, int WP)
{
    tWork w{};
    for (int k = nLines; k >= 1; --k) {
        tVectEffect &ve = (*vect_)[k];
        const int n = EffectCount[k];
        if (n <= 3) {
            for (int m = 1; m <= n; ++m)
                ve[m].NewValue = 0;
            continue;
        }
        const bool byMedian = IsDipole(k) ? medianP : medianC;
        // W is clamped to 1..nWorkMax so the window fits in w.
        const int W = std::clamp(IsDipole(k) ? WP : WC, 1, static_cast<int>(nWorkMax));
        for (int m = 1; m <= n; ++m) {
            long nk = 0;
            for (int t = 0; t < W; ++t) {
                const int q = m - W / 2 + t;
                if (q >= 1 && q <= n && ve[q].CountI > 0)
                    w[++nk] = ve[q].OldValue;
            }
            // w holds its values from index 1.
            ve[m].NewValue = byMedian ? MedianSelect(w.data() + 1, nk) : Mean(w, nk);
        }
    }
}

// Empty for channels with three or fewer positions, as SmoothEffects leaves them at 0.
tEffectPoints tEffectChannels::SmoothedPoints(int k) const
{
    tEffectPoints pts;
    if (k < 1 || k > nLines || EffectCount[k] <= 3)
        return pts;
    const tVectEffect &ve = (*vect_)[k];
    for (int m = 1; m <= EffectCount[k]; ++m)
        if (ve[m].CountI > 0)
            pts.emplace_back(ve[m].Xlocation, ve[m].NewValue);
    return pts;
}

// Inverts the anomaly: v = oneD * exp((smoothedR + effects) / 100), then removed = 100 ln(data /
// v). Example: oneD 100 and a sum of 10 give about 110.5; data 121 gives about 9.1. Only cells
// where smoothed is already above 0 are rebuilt.
void tEffectChannels::Rebuild(const tProf &data, const tProf &oneD, const tProf &smoothedR, long nVES, long nAB,
                              tProf &smoothed, tProf &removed) const
{
    tState &st = *st_;
    if (!st.map)
        return;
    nVES = std::min({nVES, st.nVES, data.rows(), oneD.rows(), smoothedR.rows(), smoothed.rows(), removed.rows()});
    nAB = std::min({nAB, st.nAB, data.cols(), oneD.cols(), smoothedR.cols(), smoothed.cols(), removed.cols()});
    if (nVES <= 0 || nAB <= 0)
        return;
    ClearUpperVectorState(); // an exponential and a logarithm per cell
    // The sum of the smoothed effects of every cell, channel by channel.
    float *sum = st.sum.get();
    // Only the rows in use are cleared, with the same nABmax stride as the map.
    std::fill(sum, sum + nVES * nABmax, 0.0f);
    for (int k = 1; k <= nLines; ++k) {
        const tVectEffect &ve = (*vect_)[k];
        forEachPlaced(st.slab(k), nVES, nAB, [&](long p, long s, std::uint16_t m) {
            sum[(p - 1) * nABmax + (s - 1)] += ve[m].NewValue;
        });
    }
    for (long p = 1; p <= nVES; ++p)
        for (long s = 1; s <= nAB; ++s) {
            float &out = smoothed(p, s);
            if (!(out > 0))
                continue;
            const double r = static_cast<double>(smoothedR(p, s)) + sum[(p - 1) * nABmax + (s - 1)];
            const double v = static_cast<double>(oneD(p, s)) * std::exp(r / 100.0);
            const float dv = data(p, s);
            // A cell whose rebuilt value leaves the number range keeps the
            // measured value (nothing removed).
            if (v > 0 && v <= FLT_MAX && std::isfinite(v)) {
                out = static_cast<float>(v);
                removed(p, s) = dv > 0 ? static_cast<float>(100.0 * std::log(static_cast<double>(dv) / out)) : 0.0f;
            } else {
                out = dv > 0 ? dv : out;
                removed(p, s) = 0.0f;
            }
        }
}

// Smooths residual into target for every cell with data above 0; the window is taken as in
// CalculateSmooth. Cells whose data is not above 0 neither take part nor change in target.
void SmoothResidual(const tProf &data, const tProf &residual, long nVES, long nAB, int WX, int WY, bool byMedian,
                    bool cross, tProf &target)
{
    nVES = std::clamp(std::min({nVES, data.rows(), residual.rows(), target.rows()}), 0L, nVesMax);
    nAB = std::clamp(std::min({nAB, data.cols(), residual.cols(), target.cols()}), 0L, nABmax);
    WX = std::max(WX, 1);
    WY = std::max(WY, 1);
    tWork w{};
    // By median over 5 pickets x 1 level: a picket whose window lies inside
    // the section takes the medians of five by comparisons, used for every
    // cell whose five cells are all valid.
    const bool five = byMedian && WX == 5 && WY == 1;
    std::vector<float> fast(five ? static_cast<std::size_t>(nAB) : 0);
    const long dCols = data.cols(), rCols = residual.cols();
    for (long p = 1; p <= nVES; ++p) {
        // Needs pickets p-2..p+2 inside the section; rows[t] is picket p-2+t.
        const bool inside = five && p >= 3 && p + 2 <= nVES;
        if (inside) {
            const float *rows[5];
            for (int t = 0; t < 5; ++t)
                rows[t] = residual.data() + (p - 3 + t) * rCols;
            // The five-row medians are worked out for every level. A level with an invalid cell
            // among the five falls through to the general path, which takes the median of the
            // valid ones only.
            Median5Rows(rows, nAB, fast.data());
        }
        for (long s = 1; s <= nAB; ++s) {
            if (!(data(p, s) > 0))
                continue;
            if (inside) {
                bool all = true;
                for (long q = p - 2; q <= p + 2; ++q) {
                    const float x = residual.data()[(q - 1) * rCols + (s - 1)];
                    all = all && data.data()[(q - 1) * dCols + (s - 1)] > 0 && !isEmptyCell(x);
                }
                if (all) {
                    target(p, s) = fast[static_cast<std::size_t>(s - 1)];
                    continue;
                }
            }
            long nk = 0;
            for (int u = 0; u < WX; ++u) {
                // The window starts at the picket minus half the width: WX 4 at p 10 covers
                // pickets 8..11.
                const long q = p + u - WX / 2;
                if (q < 1 || q > nVES)
                    continue;
                // No more than nWorkMax values are gathered, to fit w.
                for (int v = 0; v < WY && nk < nWorkMax; ++v) {
                    const long l = s + v - WY / 2;
                    if (l < 1 || l > nAB)
                        continue;
                    // With cross, only the window's middle level and middle picket count.
                    if (cross && v != WY / 2 && u != WX / 2)
                        continue;
                    const float x = residual(q, l);
                    if (data(q, l) > 0 && !isEmptyCell(x))
                        w[++nk] = x;
                }
            }
            target(p, s) = byMedian ? MedianSelect(w.data() + 1, nk) : Mean(w, nk);
        }
    }
}

// ---------------------------------------------------------------- readings

namespace {

// map gives each cell's reading number. Cells with a number outside the readings or a non-finite
// value are skipped, and put decides whether to write. Bad points are recomputed after the writes;
// the count of writes is returned.
template <class Put>
long replaceThroughMap(const tProf &smoothed, const tDataNumb &map, long nVES, long nAB, Put put)
{
    nVES = std::min({nVES, smoothed.rows(), map.rows()});
    nAB = std::min({nAB, smoothed.cols(), map.cols()});
    long changed = 0;
    for (long p = 1; p <= nVES; ++p)
        for (long s = 1; s <= nAB; ++s) {
            const std::int32_t n = map(p, s);
            const float v = smoothed(p, s);
            if (n < 1 || n > Vari.Ndata || n > Vari.Data.high() || !std::isfinite(v))
                continue;
            if (put(Vari.Data[n], v))
                ++changed;
        }
    CalcBadPoints();
    return changed;
}

// The list item the IP filters work on: k, or the last one when none is chosen.
long listItem(long k)
{
    // A negative k means none is chosen.
    if (k < 0)
        k = static_cast<long>(Vari.nFiles) - 1;
    return k;
}

} // namespace

long ReplaceResistivity(const tProf &smoothed, const tDataNumb &map, long nVES, long nAB)
{
    // Only positive values replace Rho_A.
    return replaceThroughMap(smoothed, map, nVES, nAB, [](tData1 &r, float v) {
        if (!(v > 0))
            return false;
        r.Rho_A = v;
        return true;
    });
}

// With MFbox the grid holds Eta_A / Rho_A * 100000, so the value is converted back. Example: 500
// with Rho_A 20 gives Eta_A 0.1. Readings whose Rho_A is 0 or not finite are left as they are.
long ReplaceChargeability(const tProf &smoothed, const tDataNumb &map, long nVES, long nAB)
{
    const bool mf = Vari.Options.MFbox;
    return replaceThroughMap(smoothed, map, nVES, nAB, [mf](tData1 &r, float v) {
        if (!(v > EmptyCellLimit))
            return false;
        if (!mf) {
            r.Eta_A = v;
            return true;
        }
        // The grid shows Eta_A / Rho_A * 100000.
        if (r.Rho_A == 0 || !std::isfinite(r.Rho_A))
            return false;
        const double eta = static_cast<double>(v) * r.Rho_A / 100000.0;
        if (!std::isfinite(eta) || std::fabs(eta) > FLT_MAX)
            return false;
        r.Eta_A = static_cast<float>(eta);
        return true;
    });
}

// Numbers the readings of list item k by current pair, in order of first appearance, keyed on
// exact length and centre. A pair with a NaN gets a group of its own. On too many groups or
// readings it fails before writing ABSG_L, ABSG_X, nABSG or any nABSG1.
bool GroupGradient(long k, std::string &message)
{
    k = listItem(k);
    if (k < 0 || k >= Vari.nFiles) {
        message = "No data set to group";
        return false;
    }
    const tDataList dl = Vari.DataList[k + 1];
    const long first = std::max<long>(dl.nData1, 1), last = std::min<long>(dl.NdataLst, Vari.Ndata);
    // Groups by exact length and centre; the search from the last group
    // back finds the one group of equal values, as the map does.
    std::map<std::pair<float, float>, long> known;
    // Entry 0 is a placeholder so that groups are numbered from 1.
    std::vector<float> L(1, 0.0f), C(1, 0.0f);
    std::vector<long> size(1, 0);
    std::vector<std::int32_t> groupOf;
    groupOf.reserve(static_cast<std::size_t>(std::max(0L, last - first + 1)));
    for (long i = first; i <= last; ++i) {
        const tData1 &r = Vari.Data[i];
        // Adding 0.0f turns a negative zero into +0.0, so the stored lengths and centres carry no
        // negative zero.
        const float l = std::fabs(r.xB - r.xA) + 0.0f, c = (r.xA + r.xB) / 2 + 0.0f;
        long g = 0;
        const bool comparable = !std::isnan(l) && !std::isnan(c);
        if (comparable) {
            const auto it = known.find({l, c});
            if (it != known.end())
                g = it->second;
        }
        if (g == 0) {
            g = static_cast<long>(L.size());
            if (g > nABSGmax) {
                message = "Too many current-pair groups (more than " + std::to_string(nABSGmax) +
                          ") for the replacement";
                return false;
            }
            L.push_back(l);
            C.push_back(c);
            size.push_back(0);
            if (comparable)
                known.emplace(std::make_pair(l, c), g);
        }
        if (++size[static_cast<std::size_t>(g)] > nVesMax) {
            message = "A current-pair group has more than " + std::to_string(nVesMax) + " readings";
            return false;
        }
        groupOf.push_back(static_cast<std::int32_t>(g));
    }
    nABSG = static_cast<long>(L.size()) - 1;
    for (long g = 1; g <= nABSG; ++g) {
        ABSG_L[g] = L[static_cast<std::size_t>(g)];
        ABSG_X[g] = C[static_cast<std::size_t>(g)];
    }
    for (long i = first; i <= last; ++i)
        Vari.Data[i].nABSG1 = groupOf[static_cast<std::size_t>(i - first)];
    return true;
}

// Smooths each IP time window 1..nIPtimes of list item k and writes the results into IPtime. With
// gradient, each current-pair group becomes a one-level section of its readings in reading order.
// Otherwise the list item's section is built for each window with a reading-number map.
bool MultiTimeReplace(long k, bool gradient, long X, long Y, bool byMedian, bool cross, std::string &message)
{
    k = listItem(k);
    if (k < 0 || k >= Vari.nFiles) {
        message = "No data set to filter";
        return false;
    }
    const long nTimes = std::clamp(Vari.nIPtimes, 0L, nTimeMax);
    const tDataList dl = Vari.DataList[k + 1];
    const long first = std::max<long>(dl.nData1, 1), last = std::min<long>(dl.NdataLst, Vari.Ndata);
    if (gradient) {
        if (!GroupGradient(k, message))
            return false;
        // The readings of each group in reading order.
        std::vector<std::vector<long>> members(static_cast<std::size_t>(nABSG) + 1);
        // Bad readings are found once; in every window they become empty cells and keep their
        // values.
        std::vector<char> bad(static_cast<std::size_t>(std::max(0L, last - first + 1)));
        for (long i = first; i <= last; ++i) {
            members[static_cast<std::size_t>(Vari.Data[i].nABSG1)].push_back(i);
            bad[static_cast<std::size_t>(i - first)] = IsBadValue(i) ? 1 : 0;
        }
        // One column of nVesMax pickets is enough, since GroupGradient refuses groups of more
        // readings.
        tProf src(nVesMax, 1, EmptyCell), smoothed(nVesMax, 1, EmptyCell), removed(nVesMax, 1, EmptyCell);
        for (long r = 1; r <= nTimes; ++r)
            for (long g = 1; g <= nABSG; ++g) {
                const std::vector<long> &grp = members[static_cast<std::size_t>(g)];
                const long n = static_cast<long>(grp.size());
                for (long p = 1; p <= n; ++p) {
                    const long i = grp[static_cast<std::size_t>(p - 1)];
                    const float v = std::as_const(Vari.Data[i]).IPtime[r];
                    src(p, 1) = bad[static_cast<std::size_t>(i - first)] || !std::isfinite(v) ? EmptyCell : v;
                }
                CalculateSmooth(src, n, 1, X, Y, byMedian, cross, smoothed, removed);
                for (long p = 1; p <= n; ++p) {
                    const float v = smoothed(p, 1);
                    if (!isEmptyCell(src(p, 1)) && std::isfinite(v))
                        Vari.Data[grp[static_cast<std::size_t>(p - 1)]].IPtime[r] = v;
                }
            }
        return true;
    }
    // Every window's grid with its own reading-number map.
    pProf prof = newProf(), raw = newProf(), smoothed = newProf(), removed = newProf();
    pDataNumb map = newDataNumb();
    tABf ab{}, mn{};
    tPK pk{};
    const int keyArray = Vari.DataList[k + 1].KeyArray1;
    for (long r = 1; r <= nTimes; ++r) {
        long nAB = 0, nVES = 0;
        CreateOrvi_prof(*prof, *raw, keyArray, static_cast<int>(k), ab, mn, pk, nAB, nVES, true, true, r, 0,
                        map.get());
        CalculateSmooth(*raw, nVES, nAB, X, Y, byMedian, cross, *smoothed, *removed);
        // The map and grid may be smaller than the reported size, so the write-back is clipped to
        // all of them.
        nVES = std::min({nVES, raw->rows(), map->rows()});
        nAB = std::min({nAB, raw->cols(), map->cols()});
        for (long p = 1; p <= nVES; ++p)
            for (long l = 1; l <= nAB; ++l) {
                const std::int32_t n = (*map)(p, l);
                const float v = (*smoothed)(p, l);
                if (n < 1 || n > Vari.Ndata || isEmptyCell((*raw)(p, l)) || !std::isfinite(v))
                    continue;
                Vari.Data[n].IPtime[r] = v;
            }
    }
    return true;
}

// Adds "_s" unless the name already ends with it in any case, and always sets ".dat". Example:
// "line1.txt" gives "line1_s.dat", and "Line1_S.dat" stays "Line1_S.dat".
std::string SmoothedFileName(const std::string &openName)
{
    std::string dir, name, ext;
    FSplit(openName, dir, name, ext);
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() < 2 || lower.compare(lower.size() - 2, 2, "_s") != 0)
        name += "_s";
    return dir + name + ".dat";
}
