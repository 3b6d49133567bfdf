#pragma once
// Kernels of the median filters: medians and means of a few values, the
// segment boundaries of the resistivity filter's 1D part, the 1D part and
// the anomaly of a section, and the two-dimensional smoothing of the IP
// filters. They work on grids and lists only; the filter windows own the
// grids and call these.

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

// The values of one median or mean, used from index 1.
using tWork = FArr<float, 0, 1000>;
inline constexpr long nWorkMax = 1000;

// Median of ri[1..nk]: ri[1..nk] is sorted ascending in place; the middle
// value for odd nk, the mean of the two middle ones for even nk, ri[1] for
// one value and 0 for none.
float Median(tWork &ri, long nk);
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
