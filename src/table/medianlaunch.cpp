/*
 * Prepares a median filter launch. MedianSubset picks the list item to filter, and
 * MedianLaunchChoices derives the filter mode and the dipole MN lengths from the array code.
 * OneDPartSection copies a raw grid into a new derived section and runs the averaging and fill
 * steps on it.
 */
#include "table/medianlaunch.h"

#include <algorithm>

#include "datamodel/Grid.h"
#include "table/median.h"

// Indices at or past nFiles give -1; a negative index means the last list item, or -1 when the
// list is empty.
long MedianSubset(long itemIndex, long nFiles, long listCount)
{
    if (itemIndex >= nFiles)
        return -1;
    if (itemIndex < 0)
        return listCount >= 1 ? listCount - 1 : -1;
    return itemIndex;
}

tMedianLaunch MedianLaunchChoices(int arrayCode, const tABf &MN, long nAB, tABf &AB, tArrayType current)
{
    tMedianLaunch r;
    nAB = std::clamp(nAB, 0L, 500L);
    // The first length and every longer one that follows; the last channel
    // stays free for the electrode.
    constexpr int keepMax = nLineMax - 1;
    if (nAB >= 1) {
        r.nSegments = 1;
        r.MNlength[1] = MN[1];
        // Only lengths longer than the last one kept are taken, so MN = 1,1,2,1,5 gives MNlength
        // 1,2,5.
        for (long i = 2; i <= nAB && r.nSegments < keepMax; ++i)
            if (MN[i] > r.MNlength[r.nSegments])
                r.MNlength[++r.nSegments] = MN[i];
    }
    // With more than four lengths, array code 2 becomes wennerA (AB scaled by 2/3) and code 6
    // becomes wennerB.
    const bool many = r.nSegments > 4;
    r.Mode = current;
    switch (arrayCode) {
    case 1: r.Mode = pole_pole; break;
    case 2:
        if (many) {
            r.Mode = wennerA;
            for (long i = 1; i <= nAB; ++i)
                AB[i] = AB[i] * 2 / 3;
        } else {
            r.Mode = schlumb;
        }
        break;
    case 3: r.Mode = wennerA; break;
    case 4: r.Mode = pole_dipole; break;
    case 5: r.Mode = dipole_pole; break;
    case 6: r.Mode = many ? wennerB : dipole_dipole; break;
    case 7: r.Mode = wennerB; break;
    default: break;
    }
    if (r.Mode == pole_pole || r.Mode == wennerA || r.Mode == wennerB) {
        r.nSegments = 0;
    } else if (r.Mode == dipole_dipole) {
        // Each length is repeated in the second half, at most 25 per half: three lengths give
        // channels 1..6.
        const int n = std::min(r.nSegments, nLineMax / 2);
        for (int i = 1; i <= n; ++i)
            r.MNlength[n + i] = r.MNlength[i];
        r.nSegments = 2 * n;
    }
    return r;
}

tDerivedSection OneDPartSection(const tProf &raw, const tABf &AB, const tABf &MN, const tPK &PK, long nAB,
                                long nVES)
{
    tDerivedSection d;
    d.Prof = newProf();
    d.Raw = newProf();
    d.Kind = Rok;
    d.AB = AB;
    d.MN = MN;
    d.PK = PK;
    d.nAB = std::clamp(nAB, 0L, raw.cols());
    d.nVES = std::clamp(nVES, 0L, raw.rows());
    *d.Prof = raw;
    tABf curve{};
    Avr_prof(*d.Prof, curve, d.nAB, 1, d.nVES);
    FillAvr_prof(*d.Prof, curve, d.nAB, d.nVES);
    Fillprof(*d.Prof, *d.Raw, d.AB, d.MN, d.PK, d.nAB, d.nVES);
    return d;
}
