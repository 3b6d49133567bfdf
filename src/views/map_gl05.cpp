#include "views/map_gl05.h"

#include <algorithm>
#include <cmath>

namespace map_gl05 {

namespace {

// A corner or crossing point: position and value.
struct tPt
{
    float x, y, v;
};

// The level table of the strip in progress, unchecked: lev[1..nL] the
// levels in ascending order, lev[0] and lev[nL + 1] the sentinels.
struct tLevelTable
{
    const float *lev = nullptr;
    int nL = 0;

    // First k in 1..nL with lev[k] > v (nL + 1 when none): the band of the
    // values just above v.
    int above(float v) const { return static_cast<int>(std::upper_bound(lev + 1, lev + 1 + nL, v) - lev); }
    // First k in 1..nL with lev[k] >= v (nL + 1 when none): the band of v.
    int bandOf(float v) const { return static_cast<int>(std::lower_bound(lev + 1, lev + 1 + nL, v) - lev); }
    bool isLevel(float v) const
    {
        const int k = bandOf(v);
        return k <= nL && lev[k] == v;
    }
};

// The adding end of a batch.
struct tOut
{
    tGLBatch &b;
    const std::int32_t *colors; // SecColors[1..]

    // A triangle of no area paints nothing and is left out.
    void tri(const tPt &p, const tPt &q, const tPt &r, std::int32_t color)
    {
        if ((q.x - p.x) * (r.y - p.y) == (r.x - p.x) * (q.y - p.y))
            return;
        const float xy[6] = {p.x, p.y, q.x, q.y, r.x, r.y};
        b.TriXY.insert(b.TriXY.end(), xy, xy + 6);
        b.TriColor.push_back(color);
    }
    // A convex polygon of 3 to 5 corners, fanned from its first.
    void poly(const tPt *p, int n, int band)
    {
        const std::int32_t c = colors[band - 1];
        for (int i = 1; i + 1 < n; ++i)
            tri(p[0], p[i], p[i + 1], c);
    }
    void segment(const tPt &p, const tPt &q)
    {
        const float xy[4] = {p.x, p.y, q.x, q.y};
        b.LineXY.insert(b.LineXY.end(), xy, xy + 4);
    }
};

tPt crossing(const tPt &a0, const tPt &b0, float level)
{
    const bool turn = b0.x < a0.x || (b0.x == a0.x && b0.y < a0.y);
    const tPt &a = turn ? b0 : a0;
    const tPt &b = turn ? a0 : b0;
    const float d = b.v - a.v;
    const float r = std::fabs(d) < 0.001f ? 0.5f : (level - a.v) / d;
    return {a.x + r * (b.x - a.x), a.y + r * (b.y - a.y), level};
}

// The three corners by value, ties in the order given.
void sort3(const tPt &a, const tPt &b, const tPt &c, const tPt *&L, const tPt *&M, const tPt *&H)
{
    L = &a, M = &b, H = &c;
    if (M->v < L->v)
        std::swap(L, M);
    if (H->v < M->v) {
        std::swap(M, H);
        if (M->v < L->v)
            std::swap(L, M);
    }
}

// The band pieces of triangle a, b, c. Going up from the lowest corner L,
// each level l between the lowest and the highest value cuts the triangle
// along P (on edge L-H) and Q (on L-M below the middle value, M on it,
// M-H above it); the piece between two cuts is P0, P1, Q1, [M], Q0.
void bands(const tPt &a, const tPt &b, const tPt &c, const tLevelTable &t, tOut &out)
{
    const tPt *L, *M, *H;
    sort3(a, b, c, L, M, H);
    int k = L->v < H->v ? t.above(L->v) : t.bandOf(L->v);
    if (k > t.nL || !(t.lev[k] < H->v)) {
        // Within one band: the triangle whole.
        out.tri(a, b, c, out.colors[k - 1]);
        return;
    }
    tPt p0 = *L, q0 = *L;
    int side0 = 0; // where q0 is: 0 below M (L-M), 1 on M, 2 above (M-H)
    bool first = true;
    tPt piece[5];
    for (; k <= t.nL && t.lev[k] < H->v; ++k) {
        const float l = t.lev[k];
        const tPt p = crossing(*L, *H, l);
        const int side = l < M->v ? 0 : l == M->v ? 1 : 2;
        const tPt q = side == 0 ? crossing(*L, *M, l) : side == 1 ? *M : crossing(*M, *H, l);
        int n = 0;
        piece[n++] = p0;
        piece[n++] = p;
        piece[n++] = q;
        if (side0 == 0 && side == 2)
            piece[n++] = *M;
        if (!first)
            piece[n++] = q0;
        out.poly(piece, n, k);
        p0 = p, q0 = q, side0 = side;
        first = false;
    }
    int n = 0;
    piece[n++] = p0;
    piece[n++] = *H;
    if (side0 == 0)
        piece[n++] = *M;
    piece[n++] = q0;
    out.poly(piece, n, k);
}

void contours(const tPt &a, const tPt &b, const tPt &c, const tLevelTable &t, tOut &out)
{
    const tPt *L, *M, *H;
    sort3(a, b, c, L, M, H);
    // A flat triangle has no crossing inside it, even on a level.
    if (!(L->v < H->v))
        return;
    for (int k = t.above(L->v); k <= t.nL && t.lev[k] < H->v; ++k) {
        const float l = t.lev[k];
        const tPt q = l < M->v ? crossing(*L, *M, l) : l == M->v ? *M : crossing(*M, *H, l);
        out.segment(crossing(*L, *H, l), q);
    }
    // An edge on a level is that level's line.
    if (L->v == M->v && t.isLevel(L->v))
        out.segment(*L, *M);
    else if (M->v == H->v && t.isLevel(M->v))
        out.segment(*M, *H);
}

tPt pt(const tVertex &v) { return {v[1], v[2], v[4]}; }

// The rows of the strip in progress.
tPt Upper[1001], Lower[1001];

} // namespace

tVertex CalcVertex(const tVertex &a, const tVertex &b, float level)
{
    const tPt p = crossing(pt(a), pt(b), level);
    return tVertex{{p.x, p.y, 0.0f, p.v}};
}

void SliceTriangle(const tVertex &a, const tVertex &b, const tVertex &c, int nL, const tLevels &Lev,
                   bool withContours, tGLBatch &out)
{
    const tLevelTable t{Lev.data(), std::clamp(nL, 0, 100)};
    tOut o{out, SecColors.data()};
    if (withContours)
        contours(pt(a), pt(b), pt(c), t, o);
    else
        bands(pt(a), pt(b), pt(c), t, o);
}

void StripGeometry(float y1, float y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, const tVectorZ2 &Alti,
                   const tVectorZ2 &X, int n, int _nL, const tLevels &_Lev, bool _KeyContour, tGLBatch &out)
{
    out.clear();
    n = std::clamp(n, 0, 1000);
    const float *x = X.data(), *alt = Alti.data(), *z1 = Z_1.data(), *z2 = Z_2.data();
    for (int i = 0; i < n; ++i) {
        Upper[i] = {x[i], alt[i] - y1, z1[i]};
        Lower[i] = {x[i], alt[i] - y2, z2[i]};
    }
    const tLevelTable t{_Lev.data(), std::clamp(_nL, 0, 100)};
    tOut o{out, SecColors.data()};
    out.TriXY.reserve(static_cast<std::size_t>(n) * 24);
    out.TriColor.reserve(static_cast<std::size_t>(n) * 4);
    for (int pass = 0; pass < (_KeyContour ? 2 : 1); ++pass)
        for (int i = 0; i + 1 < n; ++i) {
            // The cell's corners: a upper left, b lower left, c lower right, d upper right.
            const tPt &a = Upper[i], &b = Lower[i], &c = Lower[i + 1], &d = Upper[i + 1];
            const float lo = std::min(std::min(a.v, b.v), std::min(c.v, d.v));
            const float hi = std::max(std::max(a.v, b.v), std::max(c.v, d.v));
            if (pass == 0) {
                const int k = lo < hi ? t.above(lo) : t.bandOf(lo);
                if (k > t.nL || !(t.lev[k] < hi)) {
                    // No level crosses the cell: one band.
                    const std::int32_t color = o.colors[k - 1];
                    o.tri(a, b, c, color);
                    o.tri(a, c, d, color);
                    continue;
                }
            } else {
                // No level within the cell's values, or a flat cell: no line.
                const int k = t.bandOf(lo);
                if (!(lo < hi) || k > t.nL || t.lev[k] > hi)
                    continue;
            }
            const tPt centre{((a.x + b.x) + (c.x + d.x)) * 0.25f, ((a.y + b.y) + (c.y + d.y)) * 0.25f,
                             ((a.v + b.v) + (c.v + d.v)) * 0.25f};
            if (pass == 0) {
                bands(a, b, centre, t, o);
                bands(b, c, centre, t, o);
                bands(c, d, centre, t, o);
                bands(d, a, centre, t, o);
            } else {
                contours(a, b, centre, t, o);
                contours(b, c, centre, t, o);
                contours(c, d, centre, t, o);
                contours(d, a, centre, t, o);
            }
        }
}

} // namespace map_gl05
