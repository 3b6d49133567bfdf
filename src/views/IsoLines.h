#pragma once
// Contour lines over one horizontal strip of a pseudo-section, between two
// neighbouring grid rows. Every cell is refined into a small sub-grid whose
// values are interpolated bilinearly from the four corners; every sub-cell is
// split into two triangles, and per triangle and level the straight segment
// where the linear surface crosses the level is drawn. The contour is the
// union of these short segments.
//
// Everything is in pixel coordinates of the drawing layer. Segments are drawn
// as the layer's MyLine draws them, in the pen the caller selected into the
// canvas (the black pen Pens[0]); the pen is left as it was found. On a
// picture the layer paints plainly in an opaque pen (PlainImage; DirectRuns,
// Map2.h) the segments' pixels are written straight into its scan lines,
// the same pixels without a painter call per segment.
//
// IzoLin traces up to 1000 columns. A cell's sub-grid (NewGrid) has 11 nodes
// from 20 pixels on, else a node every 2 pixels; equal columns or rows are
// moved 0.01 pixel apart in the caller's arrays. A cell's range is widened by
// a few millionths of its ends' magnitude (alike for negative and positive
// values, so a level on a corner's value is traced); a cell with a corner
// that is not finite draws nothing. A level list without levels draws
// nothing; one filled to the table's last element ends at the table's end. A
// cell's levels are found from the previous cell's in an ascending list (by
// halving in any other), after a pass over the strip that takes every cell's
// widened range and finiteness. bench/bench_isolines.cpp times a 1000 x 500
// section on 1500 x 600 pixels with 11 and 100 levels; bench/peers.py
// runs matplotlib and contourpy on the same grid and levels.

#include "platform/FixedArr.h"
#include "views/Levels.h"
#include "views/myGraph.h"

inline constexpr int nIsoColMax = 1000; // columns of one strip
inline constexpr int nYsmax = 20;       // sub-grid nodes along one side of a cell

// Per column: the value on the upper row [1] and on the lower row [2].
using pMatr = FArr<FArr<float, 1, 2>, 1, nIsoColMax>;
// Pixel x of each column, ascending.
using VectX = FArr<float, 1, nIsoColMax>;
// Pixel y of the upper [1] and the lower [2] row.
using VectY = FArr<float, 1, 2>;
// Sub-grid nodes of one interval.
using VectYs = FArr<float, 1, nYsmax>;
// Sub-grid values, [x node][y node].
using tS_matr = FArr<FArr<float, 1, nYsmax>, 1, nYsmax>;

struct vect
{
    float x = 0, y = 0, z = 0;
};
using tV_Row = FArr<vect, 1, nIsoColMax>;
// Two rows of vertices: the upper [1] and the lower [2] edge of a row of sub-cells.
using tV_Matr = FArr<tV_Row, 1, 2>;

// The nodes from x1 to x2 inclusive: 11 evenly spaced nodes when the
// interval is 20 pixels or more, otherwise one node every 2 pixels while
// more than 3 pixels remain, then x2.
void NewGrid(float x1, float x2, int &ns, VectYs &s);
// V[i] := (Xs[i], y, Zs[i][r]) for i = 1..n.
void MakeV2(tV_Row &V, int n, float y, const VectYs &Xs, const tS_matr &Zs, int r);
inline float Max2r(float a, float b) { return a > b ? a : b; }
inline float Min2r(float a, float b) { return a < b ? a : b; }
// The largest and the smallest of four values.
void MaxMin(float a, float b, float c, float d, float &Max, float &Min);

// The contours of one row of n - 1 sub-cells between the vertex rows v[1]
// and v[2], for the levels Lev[1..nL].
void Isoline(const tV_Matr &v, int n, int nL, const tLevels &Lev, tGraphImulation &Graph);

// The contours of one strip of nX columns (at most nIsoColMax): Z[i] holds
// the two rows' values of column i, X[i] its pixel x, Y the rows' pixel y.
// Columns at the same x and rows at the same y are moved 0.01 pixel apart
// (in X and Y). Only levels within a cell's value range (widened by a few
// millionths of its ends' size, alike for either sign) are traced; a cell
// with a corner that is no finite number draws nothing. The level list's
// sentinel, or the end of the table when the levels fill it, ends every
// search, so nL is not needed.
void IzoLin(const pMatr &Z, int nX, VectX &X, VectY &Y, const tLevels &Lev, int nL, tGraphImulation &Graph);
