#pragma once
// Sections with topography: each strip between two spacing levels is a band
// of quadrilaterals whose corners follow the terrain, painted with OpenGL in
// world coordinates (metres along the profile, metres of altitude) into an
// off-screen picture. Colour bands are bounded exactly by the levels (flat
// shading, no blending); contours are black lines at the level crossings;
// the surface line is black.
//
// One picture: InitBMP_GL, Drive_Topo_GL, Drive_Map_GL once per strip,
// FinilizeGL. The geometry (which triangles and segments, in which colour)
// is worked out here; map_gl05_gl.cpp alone talks to OpenGL.
//
// The geometry (namespace map_gl05): each cell a 3 x 3 mesh, 16 triangles
// fanned around the sub-quads' centres, split at the middle value and cut
// into band strips by level, or black segments per level crossed in the
// contour pass; it fills a tGLBatch and is tested without a context. A
// triangle split beside its neighbour is first painted whole in the band of
// its middle value, so rounding leaves no white pixel at the split; crossings
// on a shared edge are computed from the same end. The surface line is drawn
// last, over the bands. map_gl05_gl.cpp holds one compatibility-profile
// QOpenGLContext on a QOffscreenSurface for the run, made on first use, and a
// QOpenGLFramebufferObject of the picture's size read back into the caller's
// QImage. A refused surface, context or frame buffer is shown once through
// prompter() and InitBMP_GL returns false (the caller draws without
// topography). The picture tests are tests/views/gl/ (program
// tolvane_tests_gl, platform xcb under xvfb-run -a, Mesa's llvmpipe);
// bench/gl/ is its benchmark.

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
using tV_Matr = FArr<FArr<tVertex, 1, 1000>, 1, 2>;
using tTriangle = FArr<tVertex, 1, 3>;
using tQuadro = FArr<tVertex, 1, 5>;

namespace map_gl05 {

inline constexpr int DataCoord = 4;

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

// Unit state: the level copy of the strip in progress, whether the pass in
// progress draws contours, and whether no picture has been started yet.
extern tLevels Lev;
extern int nL;
extern bool KeyContour;
extern bool KeyFirstTime;

// The batch the helpers below add to.
tGLBatch &Batch();

// The current colour of the pass (0x02BBGGRR).
void SetColorGL(std::int32_t c);
// The point on edge a-b where the value is `level` (the midpoint when the
// two values differ by less than 0.001); its value is `level`.
tVertex CalcVertex(const tVertex &a, const tVertex &b, float level);
// The average of the first four corners, in all components.
tVertex MeanVertex(const tQuadro &q);
// a + r (b - a) in all components.
tVertex AddVertex(const tVertex &a, const tVertex &b, float r);
// A triangle whose apex is t[1] and whose base t[2], t[3] has one value,
// going up (apex the minimum) or down (apex the maximum): band strips or,
// in the contour pass, one segment per level crossed.
void Iso3e_fill(const tTriangle &t, bool Up);
void Iso3e(const tTriangle &t, bool Up);
// Any triangle: split at the middle value into at most two Iso3e triangles.
void Iso3(const tVertex &a, const tVertex &b, const tVertex &c);
// A quadrilateral (corners 1..4): four triangles fanned around its centre.
void Draw4(tQuadro q);
// One cell: a 3 x 3 mesh of midpoints, four sub-quadrilaterals to Draw4.
void AddMesh(const tVertex &m11, const tVertex &m12, const tVertex &m21, const tVertex &m22);
// Every cell of the strip's two vertex rows, columns 1..n.
void Isoline(const tV_Matr &rows, int n);

// The geometry of one strip, both passes, as Drive_Map_GL sends it.
void StripGeometry(float y1, float y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, const tVectorZ2 &Alti,
                   const tVectorZ2 &X, int n, int _nL, const tLevels &_Lev, bool _KeyContour, tGLBatch &out);

// The OpenGL error pending, as a text ("" when none).
std::string GetError();


} // namespace map_gl05
