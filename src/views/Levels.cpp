#include "views/Levels.h"

#include <algorithm>
#include <cmath>

#include "datamodel/Vari.h"

namespace {

// Mantissas per decade of the rounded logarithmic levels: row k serves k
// levels per decade; the last entry of every row is 10.
const float R[7][7] = {
    {},
    {0, 10},
    {0, 3, 10},
    {0, 2, 5, 10},
    {0, 1.8f, 3, 6, 10},
    {0, 1.6f, 2.5f, 4, 6.5f, 10},
    {0, 1.4f, 2, 3, 5, 7, 10},
};

// Steps of the linear levels (index 1..8).
const float LinSteps[9] = {0, 1, 1.25f, 2, 2.5f, 3.333333f, 5, 7.5f, 10};

void closeList(tLevels &Lev, int nL)
{
    Lev[0] = LevelBelow;
    Lev[nL + 1] = LevelAbove;
}

void noLevels(tLevels &Lev, int &nL)
{
    nL = 0;
    closeList(Lev, 0);
}

// The largest power of ten strictly below d (d > 0, finite).
double powerBelow(double d)
{
    double p = std::pow(10.0, std::floor(std::log10(d)));
    while (p >= d)
        p /= 10;
    while (p * 10 < d)
        p *= 10;
    return p;
}

// Index (2..8) of the first step with ratio <= step.
int stepIndex(double ratio)
{
    for (int i = 2; i <= 8; ++i)
        if (ratio <= LinSteps[i])
            return i;
    return 8;
}

bool finite2(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

} // namespace

int LevelBand(const tLevels &Lev, float v)
{
    int k = 1;
    while (k < 101 && !(v <= Lev[k]) && Lev[k] < LevelAbove)
        ++k;
    return k;
}

void SelectLevelMinMax(float Max, float Min, int &nL, int nMax, tLevels &Lev)
{
    nMax = std::min(nMax, nLevelMax);
    if (Min > Max)
        std::swap(Min, Max);
    if (!finite2(Min, Max) || Min <= 0 || nMax < 1) {
        noLevels(Lev, nL);
        return;
    }
    if (Min == Max) {
        Min = Min * 0.9f;
        Max = Max * 1.1f;
    }
    const double a = std::log(static_cast<double>(Min)), b = std::log(static_cast<double>(Max));
    nL = nMax;
    for (int i = 2; i <= nL - 1; ++i)
        Lev[i] = static_cast<float>(std::exp(a + (b - a) / (nL - 1) * (i - 1)));
    Lev[1] = Min;
    Lev[nL] = Max;
    closeList(Lev, nL);
}

void SelectLevel(int IsoInDecMax, float Max, float Min, int &nL, int nMax, tLevels &Lev)
{
    nMax = std::min(nMax, nLevelMax);
    if (Min > Max)
        std::swap(Min, Max);
    if (!finite2(Min, Max) || Min <= 0 || nMax < 1) {
        noLevels(Lev, nL);
        return;
    }
    if (Min == Max) {
        Min = Min * 0.9f;
        Max = Max * 1.1f;
    }
    const float Mn1 = Log10(Min), Mx1 = Log10(Max);
    const float diap = Mx1 - Mn1;

    int N;
    if (nMax == 1)
        N = 1;
    else {
        N = std::max(IsoInDecMax, 0);
        while (N > 0 && N * diap > nMax)
            --N;
    }

    if (N == 0) {
        // More decades than levels allowed: whole powers of ten, every
        // s-th decade, so that at most nMax levels are made.
        const int s = std::max(1, static_cast<int>(std::ceil(diap / nMax)));
        const long k0 = static_cast<long>(std::ceil(static_cast<double>(Mn1) / s - 1e-6));
        nL = 0;
        for (long k = k0; nL < nMax; ++k) {
            double v = std::pow(10.0, static_cast<double>(k) * s);
            if (v > Max * 1.001)
                break;
            if (v < Min * 0.999)
                continue;
            Lev[++nL] = static_cast<float>(v);
        }
        closeList(Lev, nL);
        return;
    }

    if (N > 6) {
        // Geometric levels, N per decade, on the grid of powers of 10^(1/N).
        const double id = std::exp(std::log(10.0) / N);
        const long k0 = RoundHalfEven(N * static_cast<double>(Mn1) + 0.5);
        double lev = std::pow(id, static_cast<double>(k0));
        if (lev / id >= 0.999 * Min)
            lev /= id;
        nL = 1;
        Lev[1] = static_cast<float>(lev);
        do {
            lev *= id;
            ++nL;
            Lev[nL] = static_cast<float>(lev);
        } while (!(lev * id > 1.001 * Max) && nL <= nMax);
        nL = std::min(nL, nMax);
        closeList(Lev, nL);
        return;
    }

    // Levels from the mantissa table, N per decade.
    const float *m = R[N];
    float x0 = static_cast<float>(std::pow(10.0, static_cast<double>(RoundHalfEven(Mn1 - 0.5))));
    int i = 0;
    float x = x0;
    while (x < Min && i < N) {
        ++i;
        x = x0 * m[i];
    }
    Lev[1] = x;
    nL = 1;
    if (i == N) {
        x0 = x;
        i = 0;
    }
    // The walk stops at the first level above Max; the count is capped one
    // above the maximum so that the list never overruns.
    do {
        while (i < N && Lev[nL] <= Max && nL <= nMax) {
            ++i;
            ++nL;
            Lev[nL] = x0 * m[i];
        }
        x0 = x0 * 10;
        i = 0;
    } while (Lev[nL] <= Max && nL <= nMax);
    if (!(Lev[nL] <= Max))
        --nL;
    nL = std::min(nL, nMax);
    closeList(Lev, nL);
}

namespace {

// The bounds and the step of the rounded linear levels: false when the
// bounds are no numbers.
bool linearRange(float Max, float Min, int &nMax, double &lo, double &hi, double &p, double &step)
{
    nMax = std::min(nMax, nLevelMax);
    if (!finite2(Min, Max))
        return false;
    if (Min == Max) {
        lo = static_cast<double>(Min) - 1;
        hi = static_cast<double>(Max) + 1;
        if (static_cast<float>(lo) == static_cast<float>(hi)) {
            // +-1 is below the precision of such a large value.
            double w = std::fabs(static_cast<double>(Min)) * 1e-6;
            lo = Min - w;
            hi = Max + w;
        }
    } else {
        lo = std::min(Min, Max);
        hi = std::max(Min, Max);
    }
    if (nMax <= 1)
        nMax = 2;

    const double d = (hi - lo) / (nMax - 1);
    p = powerBelow(d);
    const double ratio = d / p;
    step = LinSteps[stepIndex(ratio)] * p;
    return true;
}

} // namespace

void Select_Level_lin(float Max, float Min, int &nL, int nMax, tLevels &Lev)
{
    double lo = 0, hi = 0, p = 1, step = 1;
    if (!linearRange(Max, Min, nMax, lo, hi, p, step)) {
        noLevels(Lev, nL);
        return;
    }
    double x0 = std::trunc(lo / p / 10);
    if (lo <= 0)
        x0 -= 1;
    x0 *= 10 * p;
    const double tol = std::min(1e-8, step * 1e-3);
    for (int guard = 0; x0 < lo - tol && guard < 1000; ++guard)
        x0 += step;
    // A level within rounding of zero (a step of 3.333333 is not a third
    // of ten) is zero.
    const double snap = step * 1e-3;

    nL = 0;
    for (double lev = x0; lev <= hi && nL < nMax; lev = x0 + nL * step) {
        ++nL;
        Lev[nL] = std::fabs(lev) < snap ? 0.0f : static_cast<float>(lev);
    }
    closeList(Lev, nL);
}

void Select_Level_Ticks(float Max, float Min, int &nL, int nMax, tLevels &Lev)
{
    double lo = 0, hi = 0, p = 1, step = 1;
    if (!linearRange(Max, Min, nMax, lo, hi, p, step)) {
        noLevels(Lev, nL);
        return;
    }
    const double tol = std::min(1e-8, step * 1e-3);
    const double k0 = std::ceil((lo - tol) / step), k1 = std::floor((hi + tol) / step);
    nL = 0;
    if (!std::isfinite(k0) || !std::isfinite(k1)) {
        closeList(Lev, nL);
        return;
    }
    for (double k = k0; k <= k1 && nL < nMax; k += 1)
        Lev[++nL] = static_cast<float>(k * step);
    closeList(Lev, nL);
}

void Select_Level_Sign(float Max, float Min, int &nL, int nMax, tLevels &Lev)
{
    nMax = std::min(nMax, nLevelMax);
    if (!finite2(Min, Max)) {
        noLevels(Lev, nL);
        return;
    }
    // Bounds ordered first, so reversed bounds give the same range.
    double lo = std::min(Min, Max), hi = std::max(Min, Max);
    if (-lo > hi)
        hi = -lo;
    if (lo == hi) {
        lo -= 1e-7;
        hi += 1e-7;
    }
    if (hi < 0)
        hi = -lo;
    else if (-lo < hi)
        lo = -hi;

    int half = std::max(nMax / 2, 1);
    const double d = hi / half;
    const double p = powerBelow(d);
    const int i = stepIndex(d / p);
    double step = LinSteps[i - 1] * p;
    double h = std::trunc(hi / step);
    if (2 * h > nMax) {
        step = LinSteps[i] * p;
        h = std::trunc(hi / step);
    }
    half = static_cast<int>(std::clamp(h, 0.0, nLevelMax / 2.0));
    nL = 2 * half;
    for (int j = 1; j <= half; ++j) {
        Lev[nL - j + 1] = static_cast<float>((half - j + 1) * step);
        Lev[j] = static_cast<float>(-(half - j + 1) * step);
    }
    closeList(Lev, nL);
}
