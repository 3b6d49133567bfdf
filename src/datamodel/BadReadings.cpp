#include "datamodel/BadReadings.h"

#include <cmath>

#include "datamodel/Notify.h"

bool IsBadValue(const tData1 &r)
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

bool IsBadValue(long n) { return IsBadValue(Vari.Data[n]); }

void CalcBadPoints()
{
    if (Vari.Status < 2)
        return;
    long bad = 0;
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
