/*
 * Builds a pseudo-section grid from the global readings and fills its short gaps. Selected subsets
 * feed good readings into cells by picket and level, and readingValue picks each reading's number
 * for the chosen mode. All values of a cell are summed first and averaged once at the end. The
 * section's AB, MN and Pk lists are then copied out, empty levels and pickets are trimmed (only
 * with several files), and gaps are filled logarithmically or linearly. The fills rely on walk to
 * find the nearest present cells on both sides within a distance limit.
 */
#include "datamodel/Grid.h"

#include <cmath>
#include <vector>

#include "datamodel/BadReadings.h"
#include "platform/VectorState.h"

namespace {

// The value a reading puts into the grid; false when it puts none.
bool readingValue(const tData1 &r, bool KeyIPdata, long nIPwindow, std::uint8_t mode, float &v)
{
    // Example for the metal factor branch: Eta_A = 5 and Rho_A = 100 give 5 / 100 * 100000 = 5000.
    if (KeyIPdata) {
        if (nIPwindow > 0)
            v = r.IPtime[nIPwindow];
        else if (Vari.Options.MFbox) {
            // Without this check a zero resistivity would be a division by zero, so the reading is
            // skipped instead.
            if (r.Rho_A == 0)
                return false;
            v = r.Eta_A / r.Rho_A * 100000;
        } else
            v = r.Eta_A;
    } else {
        switch (mode) {
        case smResist: v = r.Rho_A; break;
        case smVoltage: v = std::fabs(r.Vdata); break;
        case smCurrent: v = r.Idata; break;
        case smAccuracy: v = r.er_real; break;
        case smMisfitRo:
            if (r.Rho_A == 0)
                return false;
            // Misfit in percent: Rho_A = 100 and Rho_A_Synth = 90 give 10.
            v = (r.Rho_A - r.Rho_A_Synth) / r.Rho_A * 100;
            break;
        case smTeorRo: v = r.Rho_A_Synth; break;
        case smTeorIP: v = r.Eta_A_Synth; break;
        case smMisfitIP: v = r.Eta_A_Synth - r.Eta_A; break;
        default: return false; // smIP without chargeability data, or no mode
        }
    }
    // Rejects NaN, infinities and any value that reads as the empty marker, so a cell's sum never
    // mixes a real value with EmptyCell.
    return std::isfinite(v) && !isEmptyCell(v);
}

// List items count from 0 while subsets count from 1, hence ItemIndex + 1; an item index overrides
// KeyArray.
bool subsetSelected(long s, int KeyArray, int ItemIndex)
{
    if (ItemIndex >= 0)
        return s == ItemIndex + 1;
    return KeyArray == -1 || Vari.DataList[s].KeyArray1 == KeyArray;
}

// Walks from j over missing cells while each is closer than limit to
// position j; returns the end index, or 0 when the walk does not end on a
// present cell inside 1..n.
template <class Get, class Missing, class Pos>
long walk(long j, int dir, long n, float limit, Get get, Missing missing, Pos pos)
{
    // Example: j = 5, dir = -1, with cells 4 and 3 missing and cell 2 present. The result is 2 if
    // positions 4 and 3 lie closer than limit to position 5. If position 3 is too far, the walk
    // stops on missing cell 3 and returns 0. Distance is always measured from j, not from the last
    // step.
    long k = j + dir;
    const float pj = pos(j);
    while (k >= 1 && k <= n && missing(get(k)) && std::fabs(pos(k) - pj) < limit)
        k += dir;
    if (k < 1 || k > n || missing(get(k)))
        return 0;
    return k;
}

} // namespace

void CreateOrvi_prof(tProf &Prof, tProf &Prof_Raw, int KeyArray, int ItemIndex, tABf &ABsec, tABf &MNsec,
                     tPK &PKsec, long &nABsec, long &nVESsec, bool KeyMakeNumb, bool KeyIPdata, long nIPwindow,
                     std::uint8_t KeyVoltage, tDataNumb *DataNumb)
{
    // Cells that no reading reaches keep this marker, which the trim and fill steps test for.
    Prof.fill(EmptyCell);
    // A window outside 1..nIPtimes falls back to 0, which means Eta_A or the metal factor.
    if (Vari.nIPtimes < nIPwindow || nIPwindow < 0)
        nIPwindow = 0;
    // The map gets the reading number of the last accepted reading of each cell.
    tDataNumb *map = KeyMakeNumb ? (DataNumb ? DataNumb : Vari.DataNumb.get()) : nullptr;
    if (map)
        map->fill(0);
    // A geometric mean is used only for measured and theoretical resistivity; every other mode and
    // IP use the arithmetic mean.
    const bool geometric = !KeyIPdata && (KeyVoltage == smResist || KeyVoltage == smTeorRo);
    const long nVES = Vari.nVES, nAB = Vari.nAB;
    // A logarithm per reading and an exponential per cell follow: begun with
    // the vector registers' upper halves cleared, which the window's painting
    // leaves in use and which makes each such call slow on some processors.
    ClearUpperVectorState();
    // Every reading of a cell is collected first and the cell gets their
    // mean at the end, so that repeated readings count alike whatever
    // their order.
    struct CellSum
    {
        double sum = 0, logSum = 0;
        long count = 0;
        bool positive = true;
    };
    std::vector<CellSum> sums;
    // The sums are allocated on first use, in row-major order by picket: cell (p, s) is at
    // (p-1)*nAB + (s-1). If no reading yields a value, the vector stays empty and the averaging
    // pass is skipped.
    auto sumOf = [&](long p, long s) -> CellSum & {
        if (sums.empty())
            sums.resize(static_cast<std::size_t>(nVES * nAB));
        return sums[static_cast<std::size_t>((p - 1) * nAB + (s - 1))];
    };
    for (long s = 1; s <= Vari.nFiles; ++s) {
        if (!subsetSelected(s, KeyArray, ItemIndex))
            continue;
        const tDataList dl = Vari.DataList[s];
        for (long n = dl.nData1; n <= dl.NdataLst; ++n) {
            const tData1 &r = Vari.Data[n];
            // Bad readings and readings whose picket or level index lies outside the grid are
            // dropped before they can index the map or the sums.
            if (IsBadValue(r) || r.nABi < 1 || r.nABi > nAB || r.nPKi < 1 || r.nPKi > nVES)
                continue;
            // The map is written before the value check, so a cell whose value is rejected still
            // names a reading.
            if (map)
                (*map)(r.nPKi, r.nABi) = static_cast<std::int32_t>(n);
            float v = 0;
            if (!readingValue(r, KeyIPdata, nIPwindow, KeyVoltage, v))
                continue;
            CellSum &c = sumOf(r.nPKi, r.nABi);
            // Zero and negative values end the geometric mean for the cell; NaN never gets here
            // because readingValue rejects it.
            if (!(v > 0)) {
                c.positive = false;
            } else if (geometric && c.positive && c.count > 0) {
                // Logarithms only for a geometric mean of several: a cell's
                // first value has its own once a second comes (c.sum is it).
                if (c.count == 1)
                    c.logSum = std::log(c.sum);
                // Example: values 10 then 1000. After the second value, logSum = ln 10 + ln 1000 =
                // ln 10000, and the mean is exp(ln 10000 / 2) = 100, where the arithmetic mean
                // would be 505.
                c.logSum += std::log(static_cast<double>(v));
            }
            c.sum += v;
            ++c.count;
        }
    }
    if (!sums.empty()) {
        for (long p = 1; p <= nVES; ++p) {
            for (long s = 1; s <= nAB; ++s) {
                const CellSum &c = sumOf(p, s);
                if (c.count == 0)
                    continue;
                const double n = static_cast<double>(c.count);
                // Geometric mean of resistivities; a cell with a value of
                // 0 or below has none and takes the arithmetic mean.
                const double mean = geometric && c.positive ? std::exp(c.logSum / n) : c.sum / n;
                // A single reading keeps its exact value instead of going through the log and exp
                // round trip.
                Prof(p, s) = c.count == 1 ? static_cast<float>(c.sum) : static_cast<float>(mean);
            }
        }
    }
    // The section works on copies of the global lists, so trimming never shifts Vari.AB, Vari.MN
    // or Vari.Pk.
    nABsec = nAB;
    nVESsec = nVES;
    ABsec = Vari.AB;
    MNsec = Vari.MN;
    PKsec = Vari.Pk;
    CheckProf(Prof, ABsec, MNsec, PKsec, nABsec, nVESsec, KeyMakeNumb, map);
    // Values that may be signed or near zero get the linear fill; resistivity, voltage and current
    // get the logarithmic fill.
    const bool linear = KeyIPdata || KeyVoltage == smAccuracy || KeyVoltage == smMisfitRo ||
                        KeyVoltage == smTeorIP || KeyVoltage == smMisfitIP;
    if (linear)
        Fillprof_lin(Prof, Prof_Raw, ABsec, MNsec, PKsec, nABsec, nVESsec);
    else
        Fillprof(Prof, Prof_Raw, ABsec, MNsec, PKsec, nABsec, nVESsec);
}

void CheckProf(tProf &Prof, tABf &ABsec, tABf &MNsec, tPK &PKsec, long &nABsec, long &nVESsec, bool KeyChangeNumb,
               tDataNumb *DataNumb)
{
    // With a single subset the grid keeps every level and picket, empty ones included.
    if (Vari.nFiles <= 1)
        return;
    // The map is shifted only when the caller asked for it, so a map built for another grid is
    // left alone.
    TrimProf(Prof, ABsec, MNsec, PKsec, nABsec, nVESsec, KeyChangeNumb ? DataNumb : nullptr);
}

void TrimProf(tProf &Prof, tABf &ABsec, tABf &MNsec, tPK &PKsec, long &nABsec, long &nVESsec, tDataNumb *map)
{
    // The original sizes are kept so that the vacated tail can be cleared after compaction.
    const long nP = nVESsec, nL = nABsec;

    // Levels without a value in any picket. Deleting one does not change
    // any other level, so all are removed in one compaction.
    std::vector<bool> keepL(static_cast<std::size_t>(nL + 1), false);
    for (long p = 1; p <= nP; ++p)
        for (long s = 1; s <= nL; ++s)
            if (!keepL[s] && !isEmptyCell(Prof(p, s)))
                keepL[s] = true;
    // The compaction is stable: to never passes s, so each copy reads a column not yet
    // overwritten. Example: with levels 1..3 and level 2 empty, level 3 moves to 2, old column 3
    // is cleared, and nABsec becomes 2.
    long to = 0;
    for (long s = 1; s <= nL; ++s) {
        if (!keepL[s])
            continue;
        ++to;
        if (to != s) {
            ABsec[to] = ABsec[s];
            MNsec[to] = MNsec[s];
            for (long p = 1; p <= nP; ++p) {
                Prof(p, to) = Prof(p, s);
                if (map)
                    (*map)(p, to) = (*map)(p, s);
            }
        }
    }
    for (long s = to + 1; s <= nL; ++s)
        for (long p = 1; p <= nP; ++p) {
            Prof(p, s) = EmptyCell;
            if (map)
                (*map)(p, s) = 0;
        }
    nABsec = to;

    // Pickets without a value in any remaining level.
    to = 0;
    // Only surviving levels 1..nABsec decide whether a picket is kept, since levels emptied by the
    // first pass now hold the marker.
    for (long p = 1; p <= nP; ++p) {
        bool keep = false;
        for (long s = 1; s <= nABsec && !keep; ++s)
            keep = !isEmptyCell(Prof(p, s));
        if (!keep)
            continue;
        ++to;
        if (to != p) {
            PKsec[to] = PKsec[p];
            // All nL columns are copied, so the cleared tail columns move along as EmptyCell.
            for (long s = 1; s <= nL; ++s) {
                Prof(to, s) = Prof(p, s);
                if (map)
                    (*map)(to, s) = (*map)(p, s);
            }
        }
    }
    for (long p = to + 1; p <= nP; ++p)
        for (long s = 1; s <= nL; ++s) {
            Prof(p, s) = EmptyCell;
            if (map)
                (*map)(p, s) = 0;
        }
    nVESsec = to;
}

void Fillprof(tProf &Prof, tProf &Prof_Raw, const tABf &ABsec, const tABf &, const tPK &PKsec, long nABsec,
              long nVESsec)
{
    // The snapshot is taken before any cell is filled, so Prof_Raw shows which cells are measured.
    Prof_Raw = Prof;
    const float ms = Vari.MinSpacing;
    // Logs are taken of the gap's end values, so the marker, zero, negative values and NaN all
    // count as missing. Interior cells between two found ends are overwritten, whatever their
    // value.
    auto missing = [](float v) { return !(v >= 1e-8f); };
    ClearUpperVectorState(); // logarithms and exponentials per filled cell

    // Along the levels of each picket: log value over log spacing.
    if (nABsec > 2) {
        for (long p = 1; p <= nVESsec; ++p) {
            auto get = [&](long s) { return Prof(p, s); };
            auto pos = [&](long s) { return ABsec[s]; };
            for (long j = 2; j <= nABsec - 1; ++j) {
                if (!isEmptyCell(Prof(p, j)))
                    continue;
                // The right end is searched only when a left end exists; along a picket the search
                // reaches two minimum spacings in AB from the gap cell.
                const long k = walk(j, -1, nABsec, 2 * ms, get, missing, pos);
                const long m = k ? walk(j, +1, nABsec, 2 * ms, get, missing, pos) : 0;
                // Equal spacings would make the log ratio of the spacings zero and the slope a
                // division by zero.
                if (!k || !m || Equal(ABsec[k], ABsec[m]))
                    continue;
                const double ak = ABsec[k], am = ABsec[m];
                if (!(ak > 0) || !(am > 0))
                    continue;
                const double lk = std::log(static_cast<double>(Prof(p, k)));
                // Power-law interpolation: log value is linear in log spacing. Example: value 100
                // at AB 10 and 400 at AB 40 give slope ln4/ln4 = 1, so AB 20 gets exp(ln 100 + ln
                // 2) = 200. Cells with AB 0 or below stay as they are.
                const double slope = std::log(Prof(p, m) / static_cast<double>(Prof(p, k))) / std::log(am / ak);
                for (long i = k + 1; i <= m - 1; ++i)
                    if (ABsec[i] > 0)
                        Prof(p, i) = static_cast<float>(std::exp(lk + std::log(ABsec[i] / ak) * slope));
            }
        }
    }
    // Along the pickets of each level: log value, linear in position; first
    // within Ksp spacings, then within one.
    if (nVESsec > 2) {
        // The wide pass runs first; the second pass sees only cells the first left empty. The
        // whole gap k+1..m-1 is filled at once, so later j within it are skipped as non-empty.
        for (float limit : {static_cast<float>(Vari.Options.Ksp) * ms, ms}) {
            for (long s = 1; s <= nABsec; ++s) {
                auto get = [&](long p) { return Prof(p, s); };
                auto pos = [&](long p) { return PKsec[p]; };
                for (long j = 2; j <= nVESsec - 1; ++j) {
                    if (!isEmptyCell(Prof(j, s)))
                        continue;
                    const long k = walk(j, -1, nVESsec, limit, get, missing, pos);
                    const long m = k ? walk(j, +1, nVESsec, limit, get, missing, pos) : 0;
                    if (!k || !m)
                        continue;
                    const double lk = std::log(static_cast<double>(Prof(k, s)));
                    // Example: 10 at PK 0 and 1000 at PK 20 give lr = ln 100, so PK 10 gets exp(ln
                    // 10 + ln 100 * 0.5) = 100.
                    const double lr = std::log(Prof(m, s) / static_cast<double>(Prof(k, s)));
                    const double d = static_cast<double>(PKsec[m]) - PKsec[k];
                    for (long i = k + 1; i <= m - 1; ++i)
                        Prof(i, s) = static_cast<float>(std::exp(lk + lr * (PKsec[i] - PKsec[k]) / d));
                }
            }
        }
    }
}

void Fillprof_lin(tProf &Prof, tProf &Prof_Raw, const tABf &ABsec, const tABf &, const tPK &PKsec, long nABsec,
                  long nVESsec)
{
    Prof_Raw = Prof;
    const float ms = Vari.MinSpacing;
    // Only the marker counts as missing here, so zero and negative values are valid gap ends.
    auto missing = [](float v) { return isEmptyCell(v); };

    // The same picket-direction fill runs twice with different limits, before and after the
    // level-direction fill.
    auto alongPickets = [&](float limit) {
        if (nVESsec <= 2)
            return;
        for (long s = 1; s <= nABsec; ++s) {
            auto get = [&](long p) { return Prof(p, s); };
            auto pos = [&](long p) { return PKsec[p]; };
            for (long j = 2; j <= nVESsec - 1; ++j) {
                if (!isEmptyCell(Prof(j, s)))
                    continue;
                const long k = walk(j, -1, nVESsec, limit, get, missing, pos);
                const long m = k ? walk(j, +1, nVESsec, limit, get, missing, pos) : 0;
                if (!k || !m)
                    continue;
                const float vk = Prof(k, s), vm = Prof(m, s);
                for (long i = k + 1; i <= m - 1; ++i)
                    Prof(i, s) = vk + (PKsec[i] - PKsec[k]) * (vm - vk) / (PKsec[m] - PKsec[k]);
            }
        }
    };

    alongPickets(static_cast<float>(Vari.Options.Ksp) * ms);
    if (nABsec > 2) {
        for (long p = 1; p <= nVESsec; ++p) {
            auto get = [&](long s) { return Prof(p, s); };
            auto pos = [&](long s) { return ABsec[s]; };
            for (long j = 2; j <= nABsec - 1; ++j) {
                if (!isEmptyCell(Prof(p, j)))
                    continue;
                const long k = walk(j, -1, nABsec, 2 * ms, get, missing, pos);
                const long m = k ? walk(j, +1, nABsec, 2 * ms, get, missing, pos) : 0;
                if (!k || !m)
                    continue;
                const float vk = Prof(p, k), vm = Prof(p, m);
                for (long i = k + 1; i <= m - 1; ++i)
                    Prof(p, i) = ABsec[m] == ABsec[k]
                                     ? (vm + vk) / 2
                                     : vk + (ABsec[i] - ABsec[k]) * (vm - vk) / (ABsec[m] - ABsec[k]);
            }
        }
    }
    // The last pass, limited to one spacing, fills what the level-direction pass left between
    // pickets.
    alongPickets(ms);
}
