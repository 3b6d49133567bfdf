#include "datamodel/IPfit.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this magnitude a value counts as zero in the fits.
constexpr double TinyValue = 1e-5;
// Logarithm that a zero value enters the fits with.
constexpr double TinyLog = -12.0;

// A fitted line a + b t as an exponential A exp(-t/T); false (and the
// neutral 0, 1) when the slope does not decay or the numbers overflow.
bool decayFrom(double a, double b, double &A, double &T)
{
    A = 0;
    T = 1;
    if (!std::isfinite(a) || !std::isfinite(b) || !(b < 0))
        return false;
    const double amp = std::exp(a), tau = -1.0 / b;
    if (!std::isfinite(amp) || !std::isfinite(tau))
        return false;
    A = amp;
    T = tau;
    return true;
}

} // namespace

double AbsReal(double X) { return X < 0 ? -X : X; }

double FitLog(double v)
{
    const double m = AbsReal(v);
    return m <= TinyValue ? TinyLog : std::log(m);
}

void BuildLinearLeastSquares(const TReal1DArray &X, const TReal1DArray &Y, int N, double &a, double &b)
{
    double pp = N, qq = 0, pq = 0, b1 = 0, b2 = 0;
    for (long i = 0; i < N; ++i) {
        const double x = X[i], y = Y[i];
        qq += x * x;
        pq += x;
        b1 += y;
        b2 += x * y;
    }
    const double phi = std::atan2(2 * pq, qq - pp) / 2;
    const double c = std::cos(phi), s = std::sin(phi);
    const double d1 = c * c * pp + s * s * qq - 2 * s * c * pq;
    const double d2 = s * s * pp + c * c * qq + 2 * s * c * pq;
    const double m = std::fmax(AbsReal(d1), AbsReal(d2));
    double t1 = c * b1 - s * b2;
    double t2 = s * b1 + c * b2;
    t1 = AbsReal(d1) > m * MachineEpsilon * 1000 ? t1 / d1 : 0;
    t2 = AbsReal(d2) > m * MachineEpsilon * 1000 ? t2 / d2 : 0;
    a = c * t1 + s * t2;
    b = -s * t1 + c * t2;
}

void Extract_late_times(const tTimeArray &Times, const tTimeArray &IP, int n, int n_st,
                        TReal1DArray &X, TReal1DArray &Y, int &N)
{
    N = 0;
    for (long i = n_st; i <= n; ++i) {
        X[N] = Times[i];
        Y[N] = FitLog(IP[i]);
        ++N;
    }
}

bool Extract_init_times(const tTimeArray &Times, const tTimeArray &IP, int n_st, double Amp2, double T2,
                        TReal1DArray &X, TReal1DArray &Y, int &N)
{
    bool any = false;
    N = 0;
    for (long i = 1; i <= n_st; ++i) {
        const double t = Times[i];
        const double m = IP[i];
        const double r = Amp2 != 0 ? m - Amp2 * std::exp(-t / T2) : m;
        // What a single-precision value of this size cannot resolve is no residual.
        if (AbsReal(r) > TinyValue && AbsReal(r) > TinyValue * AbsReal(m))
            any = true;
        X[N] = t;
        Y[N] = FitLog(r);
        ++N;
    }
    return any;
}

void analys_1(const tTimeArray &Times, const tTimeArray &IP, float Eta, int n, int n_st,
              double &Amp1, double &Amp2, double &T1, double &T2)
{
    Amp1 = 0;
    Amp2 = 0;
    T1 = 1;
    T2 = 1;
    if (n < 1 || Eta < 0)
        return; // no windows, or no chargeability to fit
    n = std::min<int>(n, static_cast<int>(tTimeArray::high()));
    n_st = std::clamp(n_st, 1, n);

    TReal1DArray X, Y;
    int N = 0;
    double a = 0, b = 0;
    Extract_late_times(Times, IP, n, n_st, X, Y, N);
    BuildLinearLeastSquares(X, Y, N, a, b);
    decayFrom(a, b, Amp2, T2);

    if (!Extract_init_times(Times, IP, n_st, Amp2, T2, X, Y, N))
        return; // the late exponential explains the early windows: no fast part
    BuildLinearLeastSquares(X, Y, N, a, b);
    decayFrom(a, b, Amp1, T1);
}
