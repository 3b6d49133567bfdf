#pragma once
// Level pickers: the values at which a range is divided, for axis ticks and
// for the boundaries of the colour bands of a pseudo-section.
//
// A list of nL levels stands in elements 1..nL in ascending order; element 0
// holds -1e30 and element nL+1 holds +1e30, so the search for the first
// index i >= 1 with v <= Lev[i] always ends, at the latest at nL+1. nL
// levels divide the values into nL+1 bands; band i holds the values above
// level i-1 and at most level i.
//
// Every list ends within its maximum count, also for reversed, equal, narrow
// or huge ranges. A linear level within a thousandth of the step from zero is
// 0 (the step 3.333333 is not a third of ten). The labels of axes and legends
// read their ticks' values with the figures the step needs (TickLabelText and
// LevelStep, ArrayView.h: 112.5, not 113).

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/FixedArr.h"

inline constexpr int nLevelMax = 100;
inline constexpr float LevelBelow = -1e30f; // sentinel before the first level
inline constexpr float LevelAbove = 1e30f;  // sentinel after the last level

using tLevels = FArr<float, 0, 101>;

// Logarithmically uniform levels from Min to Max, both included; both
// bounds positive (otherwise no level is made).
void SelectLevelMinMax(float Max, float Min, int &nL, int nMax, tLevels &Lev);
// Rounded logarithmic levels with at most IsoInDecMax levels per decade and
// at most nMax levels in all; both bounds positive.
void SelectLevel(int IsoInDecMax, float Max, float Min, int &nL, int nMax, tLevels &Lev);
// Rounded linear levels (steps 1, 1.25, 2, 2.5, 3.33, 5, 7.5 times a power of ten).
void Select_Level_lin(float Max, float Min, int &nL, int nMax, tLevels &Lev);
// The levels of Select_Level_lin's step that are whole multiples of it, so
// that zero is one of them whenever the range holds it: tick values for labels.
void Select_Level_Ticks(float Max, float Min, int &nL, int nMax, tLevels &Lev);
// Linear levels symmetric about zero, an even count, no level at zero.
void Select_Level_Sign(float Max, float Min, int &nL, int nMax, tLevels &Lev);

// Band of value v in a list with its sentinels: the first k >= 1 with
// v <= Lev[k] (a value on a level belongs to the lower band). A value that is
// not a number, or above every level, gets the band after the last level.
int LevelBand(const tLevels &Lev, float v);

// Rounding to the nearest integer, halves to the even neighbour; values
// beyond +-4e18 give those bounds, a value that is no number gives 0. The
// pixel loops call it for every crossing: on x86-64 it is one conversion
// instruction in the processor's rounding (to nearest, halves to even),
// not a call into the C library.
inline long RoundHalfEven(double x)
{
    constexpr double lim = 4e18;
#if defined(__SSE2__) && defined(__x86_64__)
    if (std::fabs(x) < lim)
        return static_cast<long>(_mm_cvtsd_si64(_mm_set_sd(x)));
    if (std::isnan(x))
        return 0;
    return static_cast<long>(x < 0 ? -lim : lim);
#else
    if (std::isnan(x))
        return 0;
    return static_cast<long>(std::nearbyint(x < -lim ? -lim : (x > lim ? lim : x)));
#endif
}
