#pragma once
// Kernels of the median filters: medians and means of a few values, the
// segment boundaries of the resistivity filter's 1D part, the 1D part and
// the anomaly of a section, and the two-dimensional smoothing of the IP
// filters. They work on grids and lists only; the filter windows own the
// grids and call these.
//
// Median of no values is 0; MedianSelect gives Median's value by selection
// without sorting (CalculateSmooth uses it). The segment boundaries
// (tAvrSegments, at most 333 segments): Add_Avr answers whether they changed
// (the window then recomputes the 1D part); a short profile's removal
// tolerance is at least 1, so a click on a boundary removes it and none is
// ever doubled. Pickets of one position between two segments take the later
// curve instead of dividing by 0. IP smoothing windows start at the cell
// minus half the width, so an even width reaches one place further back than
// forward. bench/bench_median.cpp measures the smoothing and the 1D part on a
// full 1000 x 500 grid. Tests: tests/table/test_median.cpp.

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

// The values of one median or mean, used from index 1.
using tWork = FArr<float, 0, 1000>;
inline constexpr long nWorkMax = 1000;

// Median of ri[1..nk]: ri[1..nk] is sorted ascending in place; the middle
// value for odd nk, the mean of the two middle ones for even nk, ri[1] for
// one value and 0 for none.
float Median(tWork &ri, long nk);
// The same value as Median by selection instead of a full sort; the order
// of v[0..n-1] changes.
float MedianSelect(float *v, long n);
// The median of five values for each i < n: out[i] := the median of
// rows[0][i] .. rows[4][i] (by comparisons, several i at a time).
void Median5Rows(const float *const rows[5], long n, float *out);
// Mean of ri[1..nk] summed in single precision; 0 for none.
float Mean(const tWork &ri, long nk);
// Insertion sort of ri[1..nk], ascending, equal values keeping their order.
void Sortirovka(tWork &ri, long nk);

// Segment boundaries of the 1D part as picket numbers, increasing:
// iAvr[0] = 1 and iAvr[nAvr] = the last picket; segment j spans pickets
// iAvr[j-1]..iAvr[j], both ends included.
inline constexpr long nAvrMax = 333;
struct tAvrSegments {
    FArr<long, 0, nAvrMax> iAvr{};
    long nAvr = 0;
    // One segment over pickets 1..nPickets.
    void reset(long nPickets);
};

// Sets or removes a boundary at picket n (a click on a section). Clicks
// within the tolerance of the profile's ends are ignored, a click near an
// inner boundary removes it, any other inserts one; an existing boundary is
// never inserted twice and a segment beyond nAvrMax is refused. True when
// the boundaries changed (the caller then recomputes the 1D part).
bool Add_Avr(tAvrSegments &seg, long n);

// Method of the resistivity filter's 1D part.
enum tKey1D { median1D = 0, mean1d = 1, meanwindow = 2 };
// The method in use (the filter variant of the sections reads it too) and
// the width in pickets of the moving window of "Mean in window".
extern tKey1D Key1D;
extern long WindowWidth1d;

// One 1D curve (a value per level) for each segment: [segment][level].
using tVectAvr = Grid2<float>;
tVectAvr newVectAvr();

// For each level 1..nAB: the geometric mean (byMedian false) or the
// exponential of the median of the logarithms of the valid (> 0) cells of
// pickets n1..n2; 0 when the level has none there.
void Avr_prof(const tProf &Prof, tABf &AvrRok, long nAB, long n1, long n2, bool byMedian = false);
// Every valid (> 0) cell of pickets 1..nVes, levels 1..nAB, takes its
// level's value of AvrRok: the 1D curve as a section.
void FillAvr_prof(tProf &Prof, const tABf &AvrRok, long nAB, long nVes);

// The 1D part of a section: target cells whose source cell is valid (> 0)
// take the 1D value. By segments (median1D, mean1d): one curve per
// segment into vectAvr, the first half of the first segment and the last
// half of the last one take their curve, between the middles of two
// segments the logarithm is interpolated along the picket positions Pk.
// With meanwindow: the geometric mean of the valid cells of a window of
// windowWidth pickets around each picket, clipped at the profile's ends.
void CalculateAvr(const tProf &source, const tPK &Pk, long nVES, long nAB, const tAvrSegments &seg,
                  tKey1D key, long windowWidth, tVectAvr &vectAvr, tProf &target);
// The anomaly 100 ln(data / oneD) of every cell; EmptyAnomaly where the
// data cell is not valid or the 1D part has no positive value.
void CalculateAnomaly(const tProf &data, const tProf &oneD, long nVES, long nAB, tProf &anomaly);

// Two-dimensional smoothing of an IP section. For every non-empty cell
// (picket j, level i) of source (pickets 1..nVES, levels 1..nAB): the
// non-empty source cells of pickets j - X/2 .. j - X/2 + X - 1 and levels
// i - Y/2 .. i - Y/2 + Y - 1 inside the section (with cross, only those in
// level i or picket j) give the cell of smoothed their median (byMedian)
// or mean, and the cell of removed the source value minus that. Empty
// source cells leave both result cells as they are. A mean is worked out
// from window sums (the same value as summing the window's cells, to the
// last figure of a single value); a median of 5 pickets x 1 level by
// comparisons.
void CalculateSmooth(const tProf &source, long nVES, long nAB, long X, long Y, bool byMedian, bool cross,
                     tProf &smoothed, tProf &removed);
