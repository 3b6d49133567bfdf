#pragma once
// Sections with topography: each strip between two spacing levels is a band
// of cells whose corners follow the terrain, painted with OpenGL in world
// coordinates (metres along the profile, metres of altitude) into an
// off-screen picture. Colour bands are bounded exactly by the levels (flat
// shading, no blending); contours are black lines at the level crossings;
// the surface line is black.
//
// One picture: InitBMP_GL, Drive_Topo_GL, Drive_Map_GL once per strip,
// FinilizeGL. The geometry (which triangles and segments, in which colour)
// is worked out here; map_gl05_gl.cpp alone talks to OpenGL.
//
// The geometry (namespace map_gl05) fills a tGLBatch and is tested without a
// context. The value inside a cell is linear on the four triangles fanned
// around its centre (whose value is the mean of the four corners). A cell
// whose values cross no level is one quadrilateral (two triangles) in its
// band; a cell that crosses levels sends, for each of its four triangles, the
// band pieces of that triangle (SliceTriangle), each a convex polygon bounded
// by the triangle's edges and the level lines, as a fan. Two triangles that
// share an edge split it at the very same points, so no pixel between them is
// left unpainted and nothing is painted twice. The contour pass sends one
// segment per level crossed in each triangle, and an edge that lies on a
// level. The surface line is drawn last, over the bands.
//
// map_gl05_gl.cpp holds one compatibility-profile QOpenGLContext on a
// QOffscreenSurface for the run, made on first use, and a
// QOpenGLFramebufferObject of the picture's size, whose pixels FinilizeGL
// reads straight into the caller's QImage. A refused surface, context or
// frame buffer is shown once through prompter() and InitBMP_GL returns false
// (the caller draws without topography). The picture tests are
// tests/views/gl/ (program tolvane_tests_gl, platform xcb under xvfb-run -a,
// Mesa's llvmpipe); bench/gl/ is its benchmark.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FixedArr.h"
#include "views/Levels.h"
#include "views/Map2.h"
#include "views/map_gl05_draw.h"

// x (metres along the profile), y (altitude), z (always 0), the data value.
using tVertex = FArr<float, 1, 4>;

namespace map_gl05 {

// What one strip sends to OpenGL: filled triangles (three vertices, one
// colour each, 0x02BBGGRR) and black segments, in the order drawn (all the
// triangles of the band pass before the segments of the contour pass).
struct tGLBatch
{
    std::vector<float> TriXY;            // x, y of every triangle vertex
    std::vector<std::int32_t> TriColor;  // one colour per triangle
    std::vector<float> LineXY;           // x, y of both ends of every segment
    void clear()
    {
        TriXY.clear();
        TriColor.clear();
        LineXY.clear();
    }
    std::size_t triangles() const { return TriColor.size(); }
    std::size_t segments() const { return LineXY.size() / 4; }
};

// The point on edge a-b where the value is `level` (the midpoint when the
// two values differ by less than 0.001); its value is `level`. Worked out
// from the same end whichever way the edge is given.
tVertex CalcVertex(const tVertex &a, const tVertex &b, float level);

// One triangle (values in component 4) against the levels Lev[1..nL]
// (Lev[0] and Lev[nL + 1] the sentinels), added to out: without contours
// its band pieces, in the colours SecColors (a value on a level belongs to
// the band below it); with contours one segment per level strictly between
// its values, and an edge whose two ends lie on one level.
void SliceTriangle(const tVertex &a, const tVertex &b, const tVertex &c, int nL, const tLevels &Lev,
                   bool contours, tGLBatch &out);

// The geometry of one strip, both passes, as Drive_Map_GL sends it: columns
// 1..n at X[i], rows at the altitudes Alti[i] - y1 (values Z_1) and
// Alti[i] - y2 (values Z_2).
void StripGeometry(float y1, float y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, const tVectorZ2 &Alti,
                   const tVectorZ2 &X, int n, int _nL, const tLevels &_Lev, bool _KeyContour, tGLBatch &out);

// The OpenGL error pending, as a text ("" when none).
std::string GetError();

} // namespace map_gl05
