#include "views/map_gl05.h"

#include <cmath>
#include <utility>

namespace map_gl05 {

tLevels Lev;
int nL = 0;
bool KeyContour = false;
bool KeyFirstTime = true;

namespace {

tGLBatch TheBatch;
std::int32_t CurrentColor = clBlack;

// A triangle strip being filled. With flat shading each triangle of the
// strip takes the colour current when its last vertex was sent; triangles
// of no area paint nothing and are left out.
struct tStrip
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int count = 0;
    void send(const tVertex &p)
    {
        const float x = p[1], y = p[2];
        if (count >= 2 && (x1 - x0) * (y - y0) != (x - x0) * (y1 - y0)) {
            tGLBatch &b = TheBatch;
            const float xy[6] = {x0, y0, x1, y1, x, y};
            b.TriXY.insert(b.TriXY.end(), xy, xy + 6);
            b.TriColor.push_back(CurrentColor);
        }
        x0 = x1, y0 = y1;
        x1 = x, y1 = y;
        ++count;
    }
};

void Segment(const tVertex &p, const tVertex &q)
{
    tGLBatch &b = TheBatch;
    b.LineXY.push_back(p[1]);
    b.LineXY.push_back(p[2]);
    b.LineXY.push_back(q[1]);
    b.LineXY.push_back(q[2]);
}

// The first band index of a triangle from its apex value, and the step:
// going up the first k >= 1 with Lev[k] >= apex, going down the largest
// k <= nL with Lev[k] < apex.
int FirstLevel(float apex, bool Up)
{
    if (Up) {
        int k = 1;
        while (k < nL + 1 && Lev[k] < apex)
            ++k;
        return k;
    }
    int k = nL;
    while (k > 0 && Lev[k] >= apex)
        --k;
    return k;
}

std::int32_t BandColor(int k, bool Up) { return SecColors[Up ? k : k + 1]; }

} // namespace

tGLBatch &Batch() { return TheBatch; }

void SetColorGL(std::int32_t c) { CurrentColor = c; }

tVertex AddVertex(const tVertex &a, const tVertex &b, float r)
{
    tVertex v;
    const float *pa = a.data(), *pb = b.data();
    float *pv = v.data();
    for (int i = 0; i < DataCoord; ++i)
        pv[i] = pa[i] + r * (pb[i] - pa[i]);
    return v;
}

tVertex CalcVertex(const tVertex &a, const tVertex &b, float level)
{
    // Worked out from the same end whichever way the edge is given, so two
    // triangles that share an edge get the very same crossing point and no
    // pixel between them is left unpainted.
    if (b[1] < a[1] || (b[1] == a[1] && b[2] < a[2]))
        return CalcVertex(b, a, level);
    const float d = b[4] - a[4];
    const float r = std::fabs(d) < 0.001f ? 0.5f : (level - a[4]) / d;
    tVertex v = AddVertex(a, b, r);
    v[4] = level;
    return v;
}

tVertex MeanVertex(const tQuadro &q)
{
    tVertex v;
    const float *p1 = q[1].data(), *p2 = q[2].data(), *p3 = q[3].data(), *p4 = q[4].data();
    float *pv = v.data();
    for (int i = 0; i < DataCoord; ++i)
        pv[i] = (p1[i] + p2[i] + p3[i] + p4[i]) / 4;
    return v;
}

void Iso3e_fill(const tTriangle &t, bool Up)
{
    const int step = Up ? 1 : -1;
    int k = FirstLevel(t[1][4], Up);
    const float base = t[2][4];
    tStrip s;
    SetColorGL(BandColor(k, Up));
    s.send(t[1]);
    // The sentinels (levels 0 and nL + 1) end the walk at the latest.
    while ((base - Lev[k]) * static_cast<float>(step) > 0 && k + step >= 0 && k + step <= nL + 1) {
        s.send(CalcVertex(t[1], t[2], Lev[k]));
        s.send(CalcVertex(t[1], t[3], Lev[k]));
        k += step;
        SetColorGL(BandColor(k, Up));
    }
    s.send(t[2]);
    s.send(t[3]);
}

void Iso3e(const tTriangle &t, bool Up)
{
    if (!KeyContour) {
        Iso3e_fill(t, Up);
        return;
    }
    // A flat triangle has no crossing inside it, even on a level.
    if (t[1][4] == t[2][4])
        return;
    const int step = Up ? 1 : -1;
    int k = FirstLevel(t[1][4], Up);
    const float base = t[2][4];
    SetColorGL(clBlack);
    // A base lying exactly on a level gets that level's segment too.
    while (k >= 1 && k <= nL && (base - Lev[k]) * static_cast<float>(step) >= 0) {
        Segment(CalcVertex(t[1], t[2], Lev[k]), CalcVertex(t[1], t[3], Lev[k]));
        k += step;
    }
}

void Iso3(const tVertex &a, const tVertex &b, const tVertex &c)
{
    // Sorted by value, ties kept in the order given.
    tVertex L = a, M = b, H = c;
    if (M[4] < L[4])
        std::swap(L, M);
    if (H[4] < M[4]) {
        std::swap(M, H);
        if (M[4] < L[4])
            std::swap(L, M);
    }
    tTriangle t;
    if (H[4] == M[4]) {
        t[1] = L, t[2] = M, t[3] = H;
        Iso3e(t, true);
    } else if (M[4] != L[4]) {
        if (!KeyContour && FirstLevel(L[4], true) == FirstLevel(H[4], true)) {
            // All in one band: both halves would take its colour.
            tStrip s;
            SetColorGL(SecColors[FirstLevel(L[4], true)]);
            s.send(L);
            s.send(M);
            s.send(H);
            return;
        }
        const tVertex W = CalcVertex(L, H, M[4]);
        if (!KeyContour) {
            // W is a vertex of this triangle's halves but not of the
            // neighbour across edge L-H; rounding can put it a hair inside
            // the edge and leave pixels along it unpainted. The whole
            // triangle is painted first in the band of the middle value,
            // which the halves then paint over.
            tStrip s;
            SetColorGL(SecColors[FirstLevel(M[4], true)]);
            s.send(L);
            s.send(M);
            s.send(H);
        }
        t[1] = L, t[2] = M, t[3] = W;
        Iso3e(t, true);
        t[1] = H, t[2] = M, t[3] = W;
        Iso3e(t, false);
    } else {
        t[1] = H, t[2] = M, t[3] = L;
        Iso3e(t, false);
    }
}

void Draw4(tQuadro q)
{
    const tVertex centre = MeanVertex(q);
    q[5] = q[1];
    for (int i = 1; i <= 4; ++i)
        Iso3(q[i], q[i + 1], centre);
}

void AddMesh(const tVertex &m11, const tVertex &m12, const tVertex &m21, const tVertex &m22)
{
    FArr<FArr<tVertex, 1, 3>, 1, 3> m;
    m[1][1] = m11;
    m[1][3] = m12;
    m[3][1] = m21;
    m[3][3] = m22;
    m[1][2] = AddVertex(m11, m12, 0.5f);
    m[3][2] = AddVertex(m21, m22, 0.5f);
    for (int j = 1; j <= 3; ++j)
        m[2][j] = AddVertex(m[1][j], m[3][j], 0.5f);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            tQuadro q;
            q[1] = m[i][j];
            q[2] = m[i + 1][j];
            q[3] = m[i + 1][j + 1];
            q[4] = m[i][j + 1];
            Draw4(q);
        }
}

void Isoline(const tV_Matr &rows, int n)
{
    for (int i = 1; i <= n - 1; ++i)
        AddMesh(rows[1][i], rows[1][i + 1], rows[2][i], rows[2][i + 1]);
}

void StripGeometry(float y1, float y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, const tVectorZ2 &Alti,
                   const tVectorZ2 &X, int n, int _nL, const tLevels &_Lev, bool _KeyContour, tGLBatch &out)
{
    static tV_Matr rows;
    for (int i = 1; i <= n; ++i) {
        rows[1][i] = tVertex{{X[i], Alti[i] - y1, 0.0f, Z_1[i]}};
        rows[2][i] = tVertex{{X[i], Alti[i] - y2, 0.0f, Z_2[i]}};
    }
    nL = _nL;
    Lev = _Lev;
    TheBatch.clear();
    KeyContour = false;
    Isoline(rows, n);
    if (_KeyContour) {
        KeyContour = true;
        Isoline(rows, n);
        KeyContour = false;
    }
    out = TheBatch;
}

} // namespace map_gl05
