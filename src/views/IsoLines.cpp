#include "views/IsoLines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/RangeError.h"

void NewGrid(float x1, float x2, int &ns, VectYs &s)
{
    ns = 1;
    s[1] = x1;
    if (x2 - x1 >= 20) {
        const float d = (x2 - x1) / 10;
        for (ns = 2; ns <= 11; ++ns)
            s[ns] = s[ns - 1] + d;
        ns = 11;
        s[11] = x2;
        return;
    }
    while (x2 - s[ns] > 3) {
        ++ns;
        s[ns] = s[ns - 1] + 2;
    }
    ++ns;
    s[ns] = x2;
}

void MakeV2(tV_Row &V, int n, float y, const VectYs &Xs, const tS_matr &Zs, int r)
{
    for (int i = 1; i <= n; ++i) {
        V[i].x = Xs[i];
        V[i].y = y;
        V[i].z = Zs[i][r];
    }
}

float Max2r(float a, float b) { return a > b ? a : b; }
float Min2r(float a, float b) { return a < b ? a : b; }

void MaxMin(float a, float b, float c, float d, float &Max, float &Min)
{
    Max = Max2r(Max2r(a, b), Max2r(c, d));
    Min = Min2r(Min2r(a, b), Min2r(c, d));
}

void Isoline(const tV_Matr &v, int n, int nL, const tLevels &Lev, tGraphImulation &Graph)
{
    // One segment, its ends rounded to whole pixels, both end pixels drawn.
    auto Lines = [&Graph](float x1, float y1, float x2, float y2) {
        Graph.MyLine(static_cast<int>(RoundHalfEven(x1)), static_cast<int>(RoundHalfEven(y1)),
                     static_cast<int>(RoundHalfEven(x2)), static_cast<int>(RoundHalfEven(y2)));
    };

    const vect *p[3];

    // Where the plane through the triangle p[0..2] crosses level z.
    auto Fsection = [&p, &Lines](float z) {
        int s[3];
        int nz = 0;
        for (int i = 0; i < 3; ++i) {
            s[i] = p[i]->z > z ? 1 : (p[i]->z < z ? -1 : 0);
            if (s[i] == 0)
                ++nz;
        }
        // The crossing point on edge (a, b), whose ends lie on both sides of z.
        auto cross = [z](const vect &a, const vect &b, float &x, float &y) {
            const float t = (z - a.z) / (b.z - a.z);
            x = a.x + t * (b.x - a.x);
            y = a.y + t * (b.y - a.y);
        };
        switch (nz) {
        case 0: {
            float x[2], y[2];
            int found = 0;
            for (int e = 0; e < 3 && found < 2; ++e) {
                const int a = e, b = (e + 1) % 3;
                if (s[a] == -s[b]) {
                    cross(*p[a], *p[b], x[found], y[found]);
                    ++found;
                }
            }
            if (found == 2)
                Lines(x[0], y[0], x[1], y[1]);
            break;
        }
        case 1: {
            int k = 0;
            while (s[k] != 0)
                ++k;
            const int a = (k + 1) % 3, b = (k + 2) % 3;
            if (s[a] == -s[b]) {
                float x, y;
                cross(*p[a], *p[b], x, y);
                Lines(p[k]->x, p[k]->y, x, y);
            }
            break;
        }
        case 2: {
            int on[2], m = 0;
            for (int i = 0; i < 3; ++i)
                if (s[i] == 0)
                    on[m++] = i;
            Lines(p[on[0]]->x, p[on[0]]->y, p[on[1]]->x, p[on[1]]->y);
            break;
        }
        default: // the whole triangle lies on the level
            break;
        }
    };

    for (int i = 1; i <= n - 1; ++i) {
        p[0] = &v[1][i];
        p[1] = &v[1][i + 1];
        p[2] = &v[2][i];
        for (int k = 1; k <= nL; ++k)
            Fsection(Lev[k]);
        p[0] = &v[1][i + 1];
        p[1] = &v[2][i + 1];
        p[2] = &v[2][i];
        for (int k = 1; k <= nL; ++k)
            Fsection(Lev[k]);
    }
}

namespace {

// The first index i in lo..hi with lev[i] >= v, or hi when there is none
// before it (lev ascending, lev[hi] the sentinel).
int firstAtOrAbove(const float *lev, int lo, int hi, float v)
{
    if (lo >= hi)
        return hi;
    const float *p = std::lower_bound(lev + lo, lev + hi, v, [](float a, float b) { return !(a >= b); });
    return static_cast<int>(p - lev);
}

} // namespace

void IzoLin(const pMatr &Z, int nX, VectX &X, VectY &Y, const tLevels &Lev, int /*nL*/, tGraphImulation &Graph)
{
    if (nX > nIsoColMax)
        throw RangeError("Range check error (column " + std::to_string(nX) + " outside 1..1000)");
    for (int i = 2; i <= nX; ++i)
        if (X[i] == X[i - 1])
            X[i] = X[i] + 0.01f;
    if (Y[2] == Y[1])
        Y[2] = Y[2] + 0.01f;
    const float dy_12 = Y[2] - Y[1];

    int nYs = 0, nXs = 0;
    VectYs Ys, Xs;
    NewGrid(Y[1], Y[2], nYs, Ys);

    // The sentinel that ends the list: the first element at +1e30, or the
    // end of the table when its levels fill it to the last element.
    const float *lev = Lev.data() - Lev.low();
    constexpr int tableEnd = static_cast<int>(tLevels::high()) + 1;
    int nSent = 1;
    while (nSent < tableEnd && !(Lev[nSent] >= LevelAbove))
        ++nSent;

    auto rows = std::make_unique<tV_Matr>();
    tV_Matr &V = *rows;
    tS_matr Zs;
    tLevels Lev1;

    for (int j = 2; j <= nX; ++j) {
        // A cell with a corner that is no number has no surface to cut.
        if (!std::isfinite(Z[j - 1][1]) || !std::isfinite(Z[j][1]) || !std::isfinite(Z[j - 1][2]) ||
            !std::isfinite(Z[j][2]))
            continue;
        float MaxZ = 0, MinZ = 0;
        MaxMin(Z[j - 1][1], Z[j][1], Z[j - 1][2], Z[j][2], MaxZ, MinZ);
        // The cell's range widened a little by the size of its ends, alike
        // for negative and positive values, so that a level on a corner's
        // value is traced.
        MaxZ += std::fabs(MaxZ) * 0.00002f;
        MinZ -= std::fabs(MinZ) * 0.00001f;

        // nb: the first level at or above MinZ; ne: the last one below MaxZ
        // (the first index from 1 with Lev[ne + 1] >= MaxZ). The levels
        // ascend, so both are found by halving; the search ends at the sentinel.
        const int nb = firstAtOrAbove(lev, 1, nSent, MinZ);
        // Past the last level (the sentinel): nothing to trace. Without this
        // a list of no levels would send the next search beyond the sentinel.
        if (nb == nSent)
            continue;
        const int ne = firstAtOrAbove(lev, 2, nSent, MaxZ) - 1;
        if (ne < nb)
            continue;
        const int nLoc = ne - nb + 1;
        for (int k = 1; k <= nLoc; ++k)
            Lev1[k] = Lev[nb + k - 1];

        NewGrid(X[j - 1], X[j], nXs, Xs);
        Zs[1][1] = Z[j - 1][1];
        Zs[nXs][1] = Z[j][1];
        Zs[1][nYs] = Z[j - 1][2];
        Zs[nXs][nYs] = Z[j][2];
        for (int i = 2; i <= nXs - 1; ++i) {
            Zs[i][1] = Zs[1][1] + (Xs[i] - Xs[1]) * (Zs[nXs][1] - Zs[1][1]) / (X[j] - Xs[1]);
            Zs[i][nYs] = Zs[1][nYs] + (Xs[i] - Xs[1]) * (Zs[nXs][nYs] - Zs[1][nYs]) / (X[j] - Xs[1]);
        }
        for (int k = 1; k <= nXs; ++k)
            for (int i = 2; i <= nYs - 1; ++i)
                Zs[k][i] = Zs[k][1] + (Ys[i] - Ys[1]) * (Zs[k][nYs] - Zs[k][1]) / dy_12;

        MakeV2(V[2], nXs, Y[1], Xs, Zs, 1);
        for (int r = 2; r <= nYs; ++r) {
            for (int i = 1; i <= nXs; ++i)
                V[1][i] = V[2][i];
            MakeV2(V[2], nXs, Ys[r], Xs, Zs, r);
            Isoline(V, nXs, nLoc, Lev1, Graph);
        }
    }
}
