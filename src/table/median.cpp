#include "table/median.h"

#include <cmath>
#include <cstdlib>

void Sortirovka(tWork &ri, long nk)
{
    if (nk <= 1)
        return;
    if (nk > nWorkMax)
        nk = nWorkMax;
    float *v = ri.data();
    for (long i = 2; i <= nk; ++i) {
        const float x = v[i];
        long j = i - 1;
        while (j >= 1 && v[j] > x) {
            v[j + 1] = v[j];
            --j;
        }
        v[j + 1] = x;
    }
}

float Median(tWork &ri, long nk)
{
    if (nk <= 0)
        return 0.0f;
    if (nk > nWorkMax)
        nk = nWorkMax;
    if (nk == 1)
        return ri[1];
    Sortirovka(ri, nk);
    if (nk % 2 == 1)
        return ri[nk / 2 + 1];
    return (ri[nk / 2] + ri[nk / 2 + 1]) / 2.0f;
}

float Mean(const tWork &ri, long nk)
{
    if (nk <= 0)
        return 0.0f;
    if (nk > nWorkMax)
        nk = nWorkMax;
    float s = 0.0f;
    for (long i = 1; i <= nk; ++i)
        s += ri[i];
    return s / static_cast<float>(nk);
}

void tAvrSegments::reset(long nPickets)
{
    nAvr = 1;
    iAvr[0] = 1;
    iAvr[1] = nPickets;
}

bool Add_Avr(tAvrSegments &seg, long n)
{
    if (seg.nAvr < 1)
        return false;
    const long last = seg.iAvr[seg.nAvr];
    const long d = std::lround(0.02 * static_cast<double>(last));
    if (n - 1 <= d || last - n <= d)
        return false;
    // A short profile has d = 0; its removal tests still catch a click on
    // a boundary, so that no boundary is ever doubled.
    const long dr = d < 1 ? 1 : d;
    long j = 1;
    while (j < seg.nAvr && seg.iAvr[j] < n)
        ++j;
    long remove = -1;
    if (n - seg.iAvr[j - 1] < dr)
        remove = j - 1;
    else if (seg.iAvr[j] - n < dr)
        remove = j;
    if (remove >= 1 && remove < seg.nAvr) {
        for (long k = remove; k < seg.nAvr; ++k)
            seg.iAvr[k] = seg.iAvr[k + 1];
        --seg.nAvr;
        return true;
    }
    if (remove >= 0 || seg.iAvr[j] == n || seg.iAvr[j - 1] == n)
        return false;
    if (seg.nAvr >= nAvrMax)
        return false;
    for (long k = seg.nAvr; k >= j; --k)
        seg.iAvr[k + 1] = seg.iAvr[k];
    seg.iAvr[j] = n;
    ++seg.nAvr;
    return true;
}
