#include "views/IsoLines.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/RangeError.h"
#include "platform/VectorState.h"
#include "views/Map2.h"

namespace {

// NewGrid's nodes into s[0..], their count returned.
inline int gridNodes(float x1, float x2, float *s)
{
    s[0] = x1;
    if (x2 - x1 >= 20) {
        const float d = (x2 - x1) / 10;
        for (int i = 1; i < 11; ++i)
            s[i] = s[i - 1] + d;
        s[10] = x2;
        return 11;
    }
    int last = 0;
    while (x2 - s[last] > 3) {
        ++last;
        s[last] = s[last - 1] + 2;
    }
    s[last + 1] = x2;
    return last + 2;
}

} // namespace

void NewGrid(float x1, float x2, int &ns, VectYs &s) { ns = gridNodes(x1, x2, s.data()); }

void MakeV2(tV_Row &V, int n, float y, const VectYs &Xs, const tS_matr &Zs, int r)
{
    for (int i = 1; i <= n; ++i) {
        V[i].x = Xs[i];
        V[i].y = y;
        V[i].z = Zs[i][r];
    }
}


void MaxMin(float a, float b, float c, float d, float &Max, float &Min)
{
    Max = Max2r(Max2r(a, b), Max2r(c, d));
    Min = Min2r(Min2r(a, b), Min2r(c, d));
}

namespace {

// A segment's end rounded to a whole pixel, as the layer's coordinates are.
inline int pixel(float v) { return static_cast<int>(RoundHalfEven(v)); }

// Where the segments go: through the layer's MyLine in the canvas pen, or,
// when the layer paints plainly on a 32-bit picture in an opaque pen,
// straight into the picture's scan lines: the same pixels (the line's
// Bresenham steps, both ends drawn, nothing outside the picture), without
// two painter fills per segment.
class tSegmentWriter
{
public:
    explicit tSegmentWriter(tGraphImulation &g) : g_(g)
    {
        QImage *img = DirectRuns ? g.PlainImage() : nullptr;
        const QColor c = g.Canvas ? g.Canvas->pen().color() : QColor();
        if (img && c.alpha() == 255) {
            bits_ = const_cast<uchar *>(img->constBits()); // the painter's own bytes: no copy
            stride_ = img->bytesPerLine();
            w_ = img->width();
            h_ = img->height();
            colour_ = c.rgba();
            ox_ = g.ViewPort.x1;
            oy_ = g.ViewPort.y1;
        }
    }
    ~tSegmentWriter()
    {
        // The pen position where the layer's lines would have left it.
        if (bits_ && drawn_)
            g_.MyMoveTo(lastX_, lastY_);
    }
    tSegmentWriter(const tSegmentWriter &) = delete;
    tSegmentWriter &operator=(const tSegmentWriter &) = delete;

    // The segment (x1, y1)-(x2, y2) in layer pixels, both ends drawn.
    void line(int x1, int y1, int x2, int y2)
    {
        if (!bits_) {
            g_.MyLine(x1, y1, x2, y2);
            return;
        }
        drawn_ = true;
        lastX_ = x2;
        lastY_ = y2;
        int x = x1 + ox_, y = y1 + oy_;
        const int tx = x2 + ox_, ty = y2 + oy_;
        const int dx = std::abs(tx - x), dy = -std::abs(ty - y);
        const int sx = x < tx ? 1 : -1, sy = y < ty ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            plot(x, y);
            if (x == tx && y == ty)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

private:
    void plot(int x, int y)
    {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(w_) && static_cast<unsigned>(y) < static_cast<unsigned>(h_))
            reinterpret_cast<std::uint32_t *>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_)[x] = colour_;
    }

    tGraphImulation &g_;
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
    int w_ = 0, h_ = 0, ox_ = 0, oy_ = 0;
    std::uint32_t colour_ = 0;
    bool drawn_ = false;
    int lastX_ = 0, lastY_ = 0;
};

// The crossing of level z with the plane through the triangle p0, p1, p2:
// a segment between two edges, from a vertex on the level to the opposite
// edge, or along an edge whose two ends lie on the level; nothing when the
// triangle lies wholly above, below or on the level.
inline void crossTriangle(const vect &p0, const vect &p1, const vect &p2, float z, tSegmentWriter &out)
{
    // Wholly above or below: no edge with ends on both sides, no vertex on
    // the level. (A value that is no number compares neither way and is
    // taken as on the level, below.)
    if ((p0.z > z && p1.z > z && p2.z > z) || (p0.z < z && p1.z < z && p2.z < z))
        return;
    const vect *p[3] = {&p0, &p1, &p2};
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
    auto segment = [&out](float x1, float y1, float x2, float y2) {
        out.line(pixel(x1), pixel(y1), pixel(x2), pixel(y2));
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
            segment(x[0], y[0], x[1], y[1]);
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
            segment(p[k]->x, p[k]->y, x, y);
        }
        break;
    }
    case 2: {
        int on[2], m = 0;
        for (int i = 0; i < 3; ++i)
            if (s[i] == 0)
                on[m++] = i;
        segment(p[on[0]]->x, p[on[0]]->y, p[on[1]]->x, p[on[1]]->y);
        break;
    }
    default: // the whole triangle lies on the level
        break;
    }
}

// The contours of one row of n - 1 sub-cells between the vertex rows up and
// down (indexed from 0), for the levels lev[0..nL-1].
inline void traceRow(const vect *up, const vect *down, int n, const float *lev, int nL, tSegmentWriter &out)
{
    for (int i = 0; i + 1 < n; ++i) {
        for (int k = 0; k < nL; ++k)
            crossTriangle(up[i], up[i + 1], down[i], lev[k], out);
        for (int k = 0; k < nL; ++k)
            crossTriangle(up[i + 1], down[i + 1], down[i], lev[k], out);
    }
}

} // namespace

void Isoline(const tV_Matr &v, int n, int nL, const tLevels &Lev, tGraphImulation &Graph)
{
    if (n > nIsoColMax)
        throw RangeError("Range check error (column " + std::to_string(n) + " outside 1..1000)");
    if (nL > static_cast<int>(tLevels::high()))
        throw RangeError("Range check error (level " + std::to_string(nL) + " outside 0..101)");
    tSegmentWriter out(Graph);
    traceRow(v[1].data(), v[2].data(), n, Lev.data() + 1 - Lev.low(), nL, out);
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

// The same for levels known to ascend, walked from the index found for the
// previous cell (neighbouring cells mostly share it): a step or two instead
// of a search whose every branch is a guess. from lies in lo..hi.
inline int firstAtOrAboveFrom(const float *lev, int lo, int hi, float v, int from)
{
    int i = from;
    while (i > lo && lev[i - 1] >= v)
        --i;
    while (i < hi && !(lev[i] >= v))
        ++i;
    return i;
}

} // namespace

void IzoLin(const pMatr &Z, int nX, VectX &X, VectY &Y, const tLevels &Lev, int /*nL*/, tGraphImulation &Graph)
{
    if (nX > nIsoColMax)
        throw RangeError("Range check error (column " + std::to_string(nX) + " outside 1..1000)");
    // Qt's painting before (the strip's colour bands, the window's) leaves
    // the vector registers' upper halves in use; the tracer's own SSE code
    // runs markedly slower in that state on some processors.
    ClearUpperVectorState();
    float *xm = X.data();
    for (int i = 1; i < nX; ++i)
        if (xm[i] == xm[i - 1])
            xm[i] = xm[i] + 0.01f;
    if (Y[2] == Y[1])
        Y[2] = Y[2] + 0.01f;
    const float dy_12 = Y[2] - Y[1];

    int nYs = 0, nXs = 0;
    VectYs YsArr, XsArr;
    nYs = gridNodes(Y[1], Y[2], YsArr.data());
    // Nodes, columns and values from index 1, unchecked in the loops below.
    const float *ys = YsArr.data(), *xs = XsArr.data(), *xc = X.data();
    auto Ys = [ys](int i) { return ys[i - 1]; };
    auto Xs = [xs](int i) { return xs[i - 1]; };
    auto x = [xc](int i) { return xc[i - 1]; };
    auto z = [&Z](int i, int row) { return Z.data()[i - 1].data()[row - 1]; };

    // The sentinel that ends the list: the first element at +1e30, or the
    // end of the table when its levels fill it to the last element.
    const float *lev = Lev.data() - Lev.low();
    constexpr int tableEnd = static_cast<int>(tLevels::high()) + 1;
    int nSent = 1;
    while (nSent < tableEnd && !(Lev[nSent] >= LevelAbove))
        ++nSent;
    // Levels in ascending order (as every level picker makes them) are
    // searched from the previous cell's place; any other list by halving.
    bool ascending = true;
    for (int k = 2; k < nSent && ascending; ++k)
        ascending = lev[k - 1] <= lev[k];
    int nbFrom = 1;

    // Per cell (c = 0 for the cell of columns 1 and 2): all four corners
    // finite, and the range of its values widened a little by the size of
    // its ends, alike for negative and positive values, so that a level on a
    // corner's value is traced. Computed for the whole strip first, in
    // loops the compiler runs several cells at a time.
    std::array<float, nIsoColMax> colLo, colHi, cellLo, cellHi;
    std::array<int, nIsoColMax> colFinite, cellFinite;
    const int nCells = nX - 1;
    for (int i = 0; i < nX; ++i) {
        const float a = Z.data()[i].data()[0], b = Z.data()[i].data()[1];
        const std::size_t k = static_cast<std::size_t>(i);
        colFinite[k] = std::isfinite(a) & std::isfinite(b);
        colLo[k] = Min2r(a, b);
        colHi[k] = Max2r(a, b);
    }
    for (int c = 0; c < nCells; ++c) {
        const std::size_t k = static_cast<std::size_t>(c);
        const float hi = Max2r(colHi[k], colHi[k + 1]), lo = Min2r(colLo[k], colLo[k + 1]);
        cellHi[k] = hi + std::fabs(hi) * 0.00002f;
        cellLo[k] = lo - std::fabs(lo) * 0.00001f;
        cellFinite[k] = colFinite[k] & colFinite[k + 1];
    }

    // Sub-grid values, [x node][y node] from 1, and two rows of vertices.
    float Zs[nYsmax + 1][nYsmax + 1];
    vect rowA[nYsmax], rowB[nYsmax];
    tSegmentWriter out(Graph);

    for (int j = 2; j <= nX; ++j) {
        const std::size_t c = static_cast<std::size_t>(j - 2);
        // A cell with a corner that is no number has no surface to cut.
        if (!cellFinite[c])
            continue;
        const float MaxZ = cellHi[c], MinZ = cellLo[c];

        // nb: the first level at or above MinZ; ne: the last one below MaxZ
        // (the first index from 2 with Lev[ne + 1] >= MaxZ, less one); the
        // searches end at the sentinel.
        int nb = 0, above = 0;
        if (ascending) {
            nb = nbFrom = firstAtOrAboveFrom(lev, 1, nSent, MinZ, nbFrom);
            // Past the last level (the sentinel): nothing to trace.
            if (nb == nSent)
                continue;
            // Level nb (and every one before it) at or above MaxZ: nothing
            // between; else the first one from nb + 1 at or above it.
            if (nb >= 2 && lev[nb] >= MaxZ)
                continue;
            above = nb + 1;
            while (above < nSent && !(lev[above] >= MaxZ))
                ++above;
        } else {
            nb = firstAtOrAbove(lev, 1, nSent, MinZ);
            // Past the last level (the sentinel): nothing to trace. Without
            // this a list of no levels would send the next search beyond it.
            if (nb == nSent)
                continue;
            above = firstAtOrAbove(lev, 2, nSent, MaxZ);
        }
        const int ne = above - 1;
        if (ne < nb)
            continue;
        const int nLoc = ne - nb + 1;
        const float *cellLev = lev + nb;
        const float z11 = z(j - 1, 1), z21 = z(j, 1), z12 = z(j - 1, 2), z22 = z(j, 2);

        nXs = gridNodes(x(j - 1), x(j), XsArr.data());
        Zs[1][1] = z11;
        Zs[nXs][1] = z21;
        Zs[1][nYs] = z12;
        Zs[nXs][nYs] = z22;
        for (int i = 2; i <= nXs - 1; ++i) {
            Zs[i][1] = Zs[1][1] + (Xs(i) - Xs(1)) * (Zs[nXs][1] - Zs[1][1]) / (x(j) - Xs(1));
            Zs[i][nYs] = Zs[1][nYs] + (Xs(i) - Xs(1)) * (Zs[nXs][nYs] - Zs[1][nYs]) / (x(j) - Xs(1));
        }
        for (int k = 1; k <= nXs; ++k)
            for (int i = 2; i <= nYs - 1; ++i)
                Zs[k][i] = Zs[k][1] + (Ys(i) - Ys(1)) * (Zs[k][nYs] - Zs[k][1]) / dy_12;

        vect *up = rowA, *down = rowB;
        for (int i = 1; i <= nXs; ++i)
            down[i - 1] = {Xs(i), Y[1], Zs[i][1]};
        for (int r = 2; r <= nYs; ++r) {
            std::swap(up, down);
            for (int i = 1; i <= nXs; ++i)
                down[i - 1] = {Xs(i), Ys(r), Zs[i][r]};
            traceRow(up, down, nXs, cellLev, nLoc, out);
        }
    }
}
