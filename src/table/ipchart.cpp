/*
 * Builds the texts of the IP decay chart and keeps the decay values of the reading it shows.
 * Window lists, the nearest window and the fit take centre times from IPtimes and widths from
 * IPwindow, limited to nWindowsSyscal windows. A tIPdecay is filled by Load from Vari.Data and
 * edited through SetValue. WriteBack then copies the values and a recomputed Eta_A into the
 * reading, or Undo restores the copies taken at Load. Both need the index still within Ndata.
 */
#include "table/ipchart.h"

#include <algorithm>
#include <cmath>

#include "datamodel/Clip.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/IPwindows.h"
#include "datamodel/IPfit.h"

namespace {

// Copied numbers carry one extra figure.
std::string figure1(float v) { return RealToStrFig(v, 1); }

// Limits a window count to 0..nWindowsSyscal, so a negative n gives empty lists and no loop reads
// past the known windows.
long windowCount(long n) { return std::clamp(n, 0L, static_cast<long>(nWindowsSyscal)); }

} // namespace

float WindowStartTime(long i) { return IPtimes[i] - IPwindow[i] / 2; }
float WindowEndTime(long i) { return IPtimes[i] + IPwindow[i] / 2; }

std::vector<std::string> IPfromItems(long n)
{
    std::vector<std::string> r;
    for (long i = 1; i <= windowCount(n); ++i)
        r.push_back("M" + std::to_string(i) + ", " + RealToStr(WindowStartTime(i)));
    return r;
}

std::vector<std::string> IPtoItems(long n)
{
    std::vector<std::string> r;
    for (long i = 1; i <= windowCount(n); ++i)
        r.push_back("M" + std::to_string(i) + ", " + RealToStr(WindowEndTime(i)));
    return r;
}

// CalcIPtime runs on a scratch reading that holds only M, so its Eta_A is the result and Vari is
// left alone.
float ChartGlobalChargeability(const tTimeArray &M, long f, long t)
{
    tData1 d;
    d.IPtime = M;
    CalcIPtime(d, f, t);
    return d.Eta_A;
}

long NearestWindow(float time, long n)
{
    long best = 0;
    float dist = 0;
    for (long i = 1; i <= windowCount(n); ++i) {
        const float d = std::fabs(IPtimes[i] - time);
        // best == 0 takes the first window whatever its distance, and the strict < keeps the
        // earlier of equally near windows. For example, with centres 10 and 20 and time 15, window
        // 1 stays.
        if (best == 0 || d < dist) {
            best = i;
            dist = d;
        }
    }
    return best;
}

void DecayAxisRange(const tTimeArray &values, long n, double &lo, double &hi)
{
    n = std::clamp(n, 0L, tTimeArray::high());
    double mn = 0, mx = 0;
    for (long i = 1; i <= n; ++i) {
        const double v = values[i];
        if (!std::isfinite(v))
            continue;
        if (i == 1 || v < mn)
            mn = v;
        if (i == 1 || v > mx)
            mx = v;
    }
    // For example, finite values from 2 to 12 give lo 0 and hi 12 + 0.1 * 10 = 13. Values from -3
    // to 5 give lo -3 and hi 5.8.
    lo = std::min(0.0, mn);
    hi = mx + 0.1 * (mx - mn);
    if (!(hi > lo))
        hi = lo + 1; // a flat decay still gets an axis
}

std::string ExpFitLabel(double Amp1, double T1, double Amp2, double T2)
{
    auto r = [](double v) { return RealToStr(static_cast<float>(v)); };
    return "A1=" + r(Amp1) + "; T1=" + r(T1) + "; A2=" + r(Amp2) + "; T2=" + r(T2);
}

std::string IPchartCopyText(const std::vector<std::string> &headings, const std::vector<std::string> &cells,
                            const tTimeArray &times, const tTimeArray &values, long n)
{
    // pText is the buffer that AddLineClp appends to. It is swapped out and back, so text already
    // in it survives and the result holds only this copy.
    std::string keep;
    keep.swap(pText);
    pText.clear();
    std::string line;
    for (const auto &h : headings)
        line += Tab + h;
    AddLineClp(line);
    line.clear();
    for (const auto &c : cells)
        line += Tab + c;
    AddLineClp(line);
    for (long i = 1; i <= std::clamp(n, 0L, tTimeArray::high()); ++i)
        AddLineClp(figure1(times[i]) + Tab + figure1(values[i]));
    std::string out;
    out.swap(pText);
    pText.swap(keep);
    return out;
}

void RecalculateGlobalChargeability(long f, long t) { RecalculateGlobalChargeability(f, t, 1, Vari.Ndata); }

void RecalculateGlobalChargeability(long f, long t, long first, long last)
{
    // A reversed From/To pair still covers the same windows.
    if (f > t)
        std::swap(f, t);
    for (long i = std::max(first, 1L); i <= std::min(last, Vari.Ndata); ++i)
        CalcIPtime(Vari.Data[i], f, t);
}

// ---------------------------------------------------------------- tIPdecay

void tIPdecay::Load(long index)
{
    // The throw comes before any field changes, so a failed Load keeps the reading shown before.
    if (index < 1 || index > Vari.Ndata)
        throw RangeError("Range check error (reading " + std::to_string(index) + " outside 1.." +
                         std::to_string(Vari.Ndata) + ")");
    const tData1 &d = Vari.Data[index];
    DataIndex = index;
    IPdata = d.IPtime;
    // The values and Eta_A saved here are what Undo writes back into the reading.
    SavedData = d.IPtime;
    SavedEta = d.Eta_A;
    nEdit = 0;
    fModified = false;
}

void tIPdecay::Clear()
{
    DataIndex = 0;
    nEdit = 0;
    KeyFirstMove = false;
    fModified = false;
}

bool tIPdecay::Valid() const { return DataIndex >= 1 && DataIndex <= Vari.Ndata; }

float tIPdecay::Global(long f, long t) const
{
    if (f > t)
        std::swap(f, t);
    return ChartGlobalChargeability(IPdata, f, t);
}

void tIPdecay::SetValue(long i, float v)
{
    IPdata[i] = v;
    fModified = true;
}

bool tIPdecay::WriteBack(long f, long t)
{
    if (!fModified || !Valid())
        return false;
    tData1 &d = Vari.Data[DataIndex];
    d.IPtime = IPdata;
    d.Eta_A = Global(f, t);
    return true;
}

bool tIPdecay::Undo()
{
    // The chart's values are restored even when the reading itself is not written, such as when it
    // was never modified or its index is out of range.
    IPdata = SavedData;
    const bool wasModified = fModified;
    fModified = false;
    if (!wasModified || !Valid())
        return false;
    tData1 &d = Vari.Data[DataIndex];
    d.IPtime = SavedData;
    d.Eta_A = SavedEta;
    return true;
}

bool tIPdecay::Fit(long n_st, double &Amp1, double &T1, double &Amp2, double &T2)
{
    if (!Valid())
        return false;
    const long n = windowCount(Vari.nIPtimes);
    if (n < 1)
        return false;
    // n_st is clamped to 1..n, the windows the fit actually receives.
    n_st = std::clamp(n_st, 1L, n);
    for (long i = 1; i <= n; ++i)
        IPtimeData[i] = IPtimes[i];
    analys_1(IPtimeData, IPdata, Vari.Data[DataIndex].Eta_A, static_cast<int>(n), static_cast<int>(n_st), Amp1,
             Amp2, T1, T2);
    return true;
}
