#pragma once
// The one predicate that decides whether a reading is bad, and the count of
// bad readings. Lower layer of the data set: it uses only the data set and
// the views' notifier, so array recognition, derivation, the grid builder
// and the table all build on it.
//
// The data set's procedures form one direction of calls, each using only
// those below it: this file; ArrayType.h (one reading's geometry); Derive.h
// (the data set's tables and subsets); QuadroReadings.h (the readings of a
// sequence or protocol). The grid builder and the table's kernels call the
// count directly.

#include <cmath>

#include "datamodel/Vari.h"

// Reading n is bad (by Status, quality limit ErrE and the value limits of
// Vari.Options). The record form judges a copy (writers' merged data).
bool IsBadValue(long n);
inline bool IsBadValue(const tData1 &r)
{
    const float st = Vari.Status;
    if (st < 2)
        return false;
    if (st == 2)
        return r.er < 253;
    const tOptions &o = Vari.Options;
    if (static_cast<int>(r.er) > o.ErrE || !(r.Rho_A >= 1e-8f) || r.Rho_A < o.Min_Ro || r.Rho_A > o.Max_Ro)
        return true;
    // Status 3.x (trunc(st) == 3, without the library call).
    if (st >= 3 && st < 4 && (std::fabs(r.Vdata) < o.MinDu || std::fabs(r.Idata) < o.Min_I))
        return true;
    if (Vari.KeyIP != 0 && (r.Eta_A < o.Min_IP || r.Eta_A > o.Max_IP))
        return true;
    return false;
}

// Recounts NBadData (Status >= 2) and tells the views (bad count, array
// view rebuild).
void CalcBadPoints();

