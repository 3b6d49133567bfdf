#pragma once
// The one predicate that decides whether a reading is bad, and the count of
// bad readings. Lower layer of the data set: it uses only the data set and
// the views' notifier, so array recognition, derivation, the grid builder
// and the table all build on it.

#include "datamodel/Vari.h"

// Reading n is bad (by Status, quality limit ErrE and the value limits of
// Vari.Options). The record form judges a copy (writers' merged data).
bool IsBadValue(long n);
bool IsBadValue(const tData1 &r);

// Recounts NBadData (Status >= 2) and tells the views (bad count, array
// view rebuild).
void CalcBadPoints();

