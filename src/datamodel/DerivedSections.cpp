/*
 * Builds derived sections from the loaded readings: the difference of two sections, the
 * combination of two pole-dipole passes, one section per IP time window and four sections from a
 * fit of each reading's IP decay. Every builder starts from freshSection, so each result owns new
 * Prof and Raw grids, with its own copies of the AB, MN and PK axes and the counts nAB and nVES.
 * Before any cell is read or written, the counts are clamped to the grid by pickets and levels.
 */
#include "datamodel/DerivedSections.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "datamodel/BadReadings.h"
#include "datamodel/Grid.h"
#include "datamodel/IPfit.h"
#include "datamodel/IPwindows.h"

namespace {

// Each section gets new grids of its own, so editing one section never touches another.
tDerivedSection freshSection(tSectType kind)
{
    tDerivedSection d;
    d.Prof = newProf();
    d.Raw = newProf();
    d.Kind = kind;
    return d;
}

// Counts limited to what a grid holds.
long pickets(long n, const tProf &g) { return std::clamp(n, 0L, g.rows()); }
// Example: n = 30 on a grid of 20 columns gives 20, and a negative n gives 0, so loops bounded by
// these never index outside the grid.
long levels(long n, const tProf &g) { return std::clamp(n, 0L, g.cols()); }

// The readings of one pass at one cell: geometric mean of all of them, the
// arithmetic mean when one of them is 0 or below.
struct PassCell
{
    // Example: readings 10 and 40 give exp((ln 10 + ln 40) / 2) = 20, while readings 0 and 40
    // switch the cell to the arithmetic mean, which is also 20.
    double sum = 0, logSum = 0;
    long count = 0;
    bool positive = true;
    void add(double v)
    {
        sum += v;
        if (v > 0)
            logSum += std::log(v);
        else
            positive = false;
        ++count;
    }
    double mean() const
    {
        // With count 0 this divides by zero, so CreateAMNB_prof reads the mean only of cells that
        // have readings.
        const double n = static_cast<double>(count);
        return positive ? std::exp(logSum / n) : sum / n;
    }
};

} // namespace

// True when there is no Prof or when every cell inside the clamped nVES by nAB area is empty.
bool tDerivedSection::Empty() const
{
    if (!Prof)
        return true;
    for (long p = 1; p <= pickets(nVES, *Prof); ++p)
        for (long s = 1; s <= levels(nAB, *Prof); ++s)
            if (!isEmptyCell((*Prof)(p, s)))
                return false;
    return true;
}

// ------------------------------------------------------------ difference

tDerivedSection DifferenceSection(const tSectionData &A, const tSectionData &B)
{
    // The result is a log ratio only when both inputs are resistivity (Rok); in every other case
    // it is a plain difference, with kind Dif_IP.
    const bool logRatio = A.Kind == Rok && B.Kind == Rok;
    tDerivedSection d = freshSection(logRatio ? Dif : Dif_IP);
    d.AB = A.AB;
    d.MN = A.MN;
    d.PK = A.PK;
    d.nAB = A.nAB;
    d.nVES = A.nVES;
    // When either grid is missing, the result keeps A's axes but has zero counts.
    if (!A.Prof || !B.Prof) {
        d.nAB = d.nVES = 0;
        return d;
    }
    tProf &out = *d.Prof;
    const long nPa = pickets(A.nVES, *A.Prof), nLa = levels(A.nAB, *A.Prof);
    const long nPb = pickets(B.nVES, *B.Prof), nLb = levels(B.nAB, *B.Prof);
    d.nVES = nPa;
    d.nAB = nLa;

    // B's level for each of A's levels (0: none).
    std::vector<long> levelOf(static_cast<std::size_t>(nLa + 1), 0);
    for (long j = 1; j <= nLa; ++j)
        for (long k = 1; k <= nLb; ++k)
            if (Equal(A.AB[j], B.AB[k]) && Equal(A.MN[j], B.MN[k])) {
                levelOf[static_cast<std::size_t>(j)] = k;
                break;
            }
    // Pickets are paired by Equal PK, and rows of A that have no partner in B are skipped.
    for (long i = 1; i <= nPa; ++i) {
        long pb = 0;
        for (long k = 1; k <= nPb; ++k)
            if (Equal(A.PK[i], B.PK[k])) {
                pb = k;
                break;
            }
        if (pb == 0)
            continue;
        for (long j = 1; j <= nLa; ++j) {
            const long lb = levelOf[static_cast<std::size_t>(j)];
            if (lb == 0)
                continue;
            const double a = (*A.Prof)(i, j), b = (*B.Prof)(pb, lb);
            double v = 0;
            // Example: a = 110 and b = 100 give 100 ln 1.1, about 9.53. Values at or below 1e-8
            // (resistivity) or -100 (IP) count as no data, and the cell is skipped.
            if (logRatio && a > 1e-8 && b > 1e-8)
                v = 100.0 * std::log(a / b);
            else if (!logRatio && a > -100 && b > -100)
                v = a - b;
            else
                continue;
            // Non-finite or huge results leave the cell as it was.
            if (std::isfinite(v) && std::fabs(v) < 1e30)
                out(i, j) = static_cast<float>(v);
        }
    }
    // Raw is copied from the trimmed grid, so both grids share the trimmed extent.
    TrimProf(out, d.AB, d.MN, d.PK, d.nAB, d.nVES, nullptr);
    *d.Raw = out;
    return d;
}

// Example: with 4 windows, nA 3 and nB 7 give {3, 2}, because each choice falls back on its own.
// With 2 windows or fewer the pair is always {1, 2}.
std::pair<int, int> DifferencePair(long nWindows, int nA, int nB)
{
    if (nWindows <= 2)
        return {1, 2};
    const auto present = [nWindows](int n) { return n >= 1 && n <= nWindows; };
    return {present(nA) ? nA : 1, present(nB) ? nB : 2};
}

// ---------------------------------------------- pole-dipole combination

bool AmnBOffered(int code1, int code2)
{
    // Offered for a single code and for the pairs 4/5 and 9/10 in either order.
    if (code1 == code2)
        return true;
    const int lo = std::min(code1, code2), hi = std::max(code1, code2);
    return (lo == 4 && hi == 5) || (lo == 9 && hi == 10);
}

tAmnBSection CreateAMNB_prof(bool KeyMean)
{
    tAmnBSection res;
    res.Sect = freshSection(Rok);
    tDerivedSection &d = res.Sect;
    tProf &out = *d.Prof;
    const long nFiles = std::clamp(static_cast<long>(Vari.nFiles), 0L, nFilesMax);
    const long nVES = pickets(Vari.nVES, out), nAB = levels(Vari.nAB, out);

    // This counts changes of code between neighbouring subsets, not distinct codes: codes 4, 5, 4
    // give 3.
    res.nArrays = 1;
    for (long s = 2; s <= nFiles; ++s)
        if (Vari.DataList[s].KeyArray1 != Vari.DataList[s - 1].KeyArray1)
            ++res.nArrays;
    const int code1 = nFiles >= 1 ? Vari.DataList[1].KeyArray1 : 0;
    // Only the first subset's code decides between the pairs 9/10 and 4/5.
    const bool asymmetric = code1 == 9 || code1 == 10;

    // Marker per cell: 1 measured in pass 1, 2 in both passes.
    const std::size_t cells = static_cast<std::size_t>(nVES * nAB);
    std::vector<std::uint8_t> marker(cells, 0);
    auto at = [nAB](long p, long s) { return static_cast<std::size_t>((p - 1) * nAB + (s - 1)); };

    for (int pass = 1; pass <= 2; ++pass) {
        int passCode = code1;
        // With one array the passes take subsets by position (pass 1 takes subset 1, pass 2 takes
        // subset 2). Otherwise pass 1 takes the code 4 (or 9) subsets and pass 2 the code 5 (or
        // 10) subsets.
        if (res.nArrays != 1)
            passCode = asymmetric ? (pass == 1 ? 9 : 10) : (pass == 1 ? 4 : 5);
        // After the loop, this holds the code of pass 2.
        res.KeyArray = passCode;
        // The readings of this pass, cell by cell.
        std::vector<PassCell> sums(cells);
        for (long s = 1; s <= nFiles; ++s) {
            const bool taken = res.nArrays == 1 ? s == pass : Vari.DataList[s].KeyArray1 == passCode;
            if (!taken)
                continue;
            const tDataList dl = Vari.DataList[s];
            // Readings from nData1 (at least 1) to NdataLst, never beyond Ndata.
            for (long n = std::max(1L, static_cast<long>(dl.nData1)); n <= dl.NdataLst && n <= Vari.Ndata; ++n) {
                const tData1 &r = Vari.Data[n];
                // Bad readings, readings outside the grid and non-finite values add nothing to the
                // sums.
                if (IsBadValue(r) || r.nPKi < 1 || r.nPKi > nVES || r.nABi < 1 || r.nABi > nAB ||
                    !std::isfinite(r.Rho_A))
                    continue;
                sums[at(r.nPKi, r.nABi)].add(r.Rho_A);
            }
        }
        for (long p = 1; p <= nVES; ++p)
            for (long s = 1; s <= nAB; ++s) {
                const PassCell &c = sums[at(p, s)];
                if (c.count == 0)
                    continue;
                const double v = c.mean();
                std::uint8_t &m = marker[at(p, s)];
                float &cell = out(p, s);
                // Example: pass values 100 and 400 combine to 200 geometrically with one array,
                // and to 250 as the arithmetic mean otherwise. A cell measured only in pass 2
                // takes v unless KeyMean.
                if (pass == 1) {
                    cell = static_cast<float>(v);
                    m = 1;
                } else if (m == 1) {
                    const double w = cell;
                    const bool geometric = res.nArrays == 1 && v > 0 && w > 0;
                    cell = static_cast<float>(geometric ? std::sqrt(v * w) : (v + w) / 2);
                    m = 2;
                } else if (!KeyMean) {
                    cell = static_cast<float>(v);
                }
            }
    }
    // With KeyMean, only cells that both passes measured survive.
    if (KeyMean)
        for (long p = 1; p <= nVES; ++p)
            for (long s = 1; s <= nAB; ++s)
                if (marker[at(p, s)] != 2)
                    out(p, s) = EmptyCell;

    // The axes come from the whole data set; the trim below narrows them to the occupied cells.
    d.AB = Vari.AB;
    d.MN = Vari.MN;
    d.PK = Vari.Pk;
    d.nAB = nAB;
    d.nVES = nVES;
    TrimProf(out, d.AB, d.MN, d.PK, d.nAB, d.nVES, nullptr);
    Fillprof(out, *d.Raw, d.AB, d.MN, d.PK, d.nAB, d.nVES);
    return res;
}

// A two-array result is saved as "AMNB" with code 2; otherwise it takes the title and KeyArray
// clamped to 0..255.
tAmnBSave AmnBSaveName(std::uint8_t nArrays, int KeyArray)
{
    if (nArrays == 2)
        return {"AMNB", 2};
    return {Vari.Config.titre.str(), static_cast<std::uint8_t>(std::clamp(KeyArray, 0, 255))};
}

// ------------------------------------------------------ IP time sections

tDerivedSection IPWindowSection(long w, int KeyArray, int ItemIndex)
{
    tDerivedSection d = freshSection(IPtimeSect);
    CreateOrvi_prof(*d.Prof, *d.Raw, KeyArray, ItemIndex, d.AB, d.MN, d.PK, d.nAB, d.nVES, false, true, w, 0);
    return d;
}

// At most 5, never more than the window count or nIPtimes, never negative.
long IPtimeRebuildCount(long nWindows) { return std::max(0L, std::min({5L, nWindows, Vari.nIPtimes})); }

std::vector<tDerivedSection> ExpSections(int KeyArray, int ItemIndex, int n_st, tDataNumb *DataNumb)
{
    std::vector<tDerivedSection> out;
    // At most 100 times take part in the fit.
    const long nT = std::min(Vari.nIPtimes, 100L);
    if (nT < 1)
        return out;
    // The own pointer keeps a locally made DataNumb alive until the function returns.
    pDataNumb own;
    if (!DataNumb) {
        own = newDataNumb();
        DataNumb = own.get();
    }
    // Entry 0 is the chargeability section; entries 1 to 4 take the four fit values in order.
    out.reserve(5); // eta stays where it is while the others are added
    out.push_back(freshSection(Ip));
    tDerivedSection &eta = out[0];
    CreateOrvi_prof(*eta.Prof, *eta.Raw, KeyArray, ItemIndex, eta.AB, eta.MN, eta.PK, eta.nAB, eta.nVES, true, true,
                    0, 0, DataNumb);

    tTimeArray times;
    for (long i = 1; i <= nT; ++i)
        times[i] = IPtimes[i];
    // The fit sections take eta's axes, so their cells line up with eta's.
    for (int k = 0; k < 4; ++k) {
        tDerivedSection s = freshSection(Ip);
        s.AB = eta.AB;
        s.MN = eta.MN;
        s.PK = eta.PK;
        s.nAB = eta.nAB;
        s.nVES = eta.nVES;
        out.push_back(std::move(s));
    }
    const tProf &raw = *eta.Raw;
    // Measured cells whose fit gives no value (section, picket, level): they
    // stay empty after the gap filling too.
    std::vector<std::array<long, 3>> noFit;
    for (long p = 1; p <= pickets(eta.nVES, raw); ++p)
        for (long s = 1; s <= levels(eta.nAB, raw); ++s) {
            if (isEmptyCell(raw(p, s)))
                continue;
            // DataNumb gives the number of the reading behind each cell; numbers out of range skip
            // the cell.
            const long n = (*DataNumb)(p, s);
            if (n < 1 || n > Vari.Ndata)
                continue;
            const tData1 &r = Vari.Data[n];
            double fit[4] = {0, 0, 0, 0};
            analys_1(times, r.IPtime, r.Eta_A, static_cast<int>(nT), n_st, fit[0], fit[1], fit[2], fit[3]);
            for (int k = 0; k < 4; ++k) {
                // A decay time is positive, and a component the fit does
                // not find (amplitude 0: its values do not decay) has none.
                const bool time = k >= 2;
                // Values 2 and 3 are decay times; each is accepted only when it is positive and
                // its amplitude (value 0 or 1) is positive too.
                if (!std::isfinite(fit[k]) || std::fabs(fit[k]) >= 1e30 || (time && !(fit[k] > 0 && fit[k - 2] > 0))) {
                    noFit.push_back({k + 1, p, s});
                    continue;
                }
                (*out[static_cast<std::size_t>(k) + 1].Prof)(p, s) = static_cast<float>(fit[k]);
            }
        }
    // Gaps are filled only in the fit sections (from entry 1 on); eta is left unfilled.
    for (std::size_t k = 1; k < out.size(); ++k) {
        tDerivedSection &s = out[k];
        Fillprof_lin(*s.Prof, *s.Raw, s.AB, s.MN, s.PK, s.nAB, s.nVES);
    }
    // The gap filling may have written these cells, so they are emptied again here.
    for (const auto &[k, p, l] : noFit)
        (*out[static_cast<std::size_t>(k)].Prof)(p, l) = EmptyCell;
    return out;
}
