#pragma once
// Two-exponential fit of one IP decay: from the partial chargeabilities of a
// reading's windows and the windows' centre times, a fast and a slow
// exponential IP(t) = Amp1 exp(-t/T1) + Amp2 exp(-t/T2). The slow one is a
// straight line through the logarithms of the late windows; the fast one the
// same through the logarithms of what the slow one leaves in the early
// windows. The derived sections (DerivedSections.h) and the IP decay chart
// (table/ipchart.h) fit with it.

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

// Work arrays of the fit (at most 101 points, 0-based).
using TReal1DArray = FArr<double, 0, 100>;

inline constexpr double MachineEpsilon = 5e-16;

double AbsReal(double X);

// Straight line y = a + b x through the points 0..N-1 of X, Y by rotation
// to principal axes; with distinct x the ordinary least-squares line. A
// vanishing diagonal term (all x equal) is dropped instead of divided by.
void BuildLinearLeastSquares(const TReal1DArray &X, const TReal1DArray &Y, int N, double &a, double &b);

// The logarithm a value enters the fits with: ln|v|, or -12 when |v| <= 1e-5.
double FitLog(double v);

// Late part: points (Times[i], FitLog(IP[i])) for i = n_st..n; N = n - n_st + 1.
void Extract_late_times(const tTimeArray &Times, const tTimeArray &IP, int n, int n_st,
                        TReal1DArray &X, TReal1DArray &Y, int &N);
// Early part: for i = 1..n_st the residual r = IP[i] - Amp2 exp(-Times[i]/T2)
// (the late exponential with Amp2 = 0 for none); points (Times[i], FitLog(r));
// N = n_st. True when at least one residual is more than rounding noise.
bool Extract_init_times(const tTimeArray &Times, const tTimeArray &IP, int n_st, double Amp2, double T2,
                        TReal1DArray &X, TReal1DArray &Y, int &N);

// Fits windows 1..n; windows n_st..n form the late part (window n_st also
// belongs to the early part). Eta is the reading's global chargeability; a
// negative one gives 0, 0, 1, 1. A component whose fitted slope is not
// negative, or that has nothing left to fit, is "no component": amplitude
// 0 and time 1. Window indexes out of range are clamped: n to at most 100,
// n_st to 1..n; n below 1 (no windows) gives 0, 0, 1, 1.
void analys_1(const tTimeArray &Times, const tTimeArray &IP, float Eta, int n, int n_st,
              double &Amp1, double &Amp2, double &T1, double &T2);
