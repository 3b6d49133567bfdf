/*
 * Counts the readings IsBadValue judges bad into Vari.NBadData and tells the views; below Status 2
 * it returns at once, leaving NBadData and the views untouched.
 */
#include "datamodel/BadReadings.h"

#include <cmath>

#include "datamodel/Notify.h"

bool IsBadValue(long n) { return IsBadValue(Vari.Data[n]); }

void CalcBadPoints()
{
    if (Vari.Status < 2)
        return;
    long bad = 0;
    // Readings are 1-based, 1..Ndata.
    for (long n = 1; n <= Vari.Ndata; ++n) {
        if (n + 8 <= Vari.Ndata) { // the marks and values, ahead of their use
            const char *p = reinterpret_cast<const char *>(&Vari.Data[n + 8]);
            __builtin_prefetch(p);
            __builtin_prefetch(p + 64);
            __builtin_prefetch(p + 87);
        }
        if (IsBadValue(Vari.Data[n]))
            ++bad;
    }
    Vari.NBadData = bad;
    views().badCountChanged();
    views().arrayViewResize();
}
