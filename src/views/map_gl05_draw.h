#pragma once
// The calls that draw one picture of a section with topography by OpenGL
// (views/map_gl05.h has the geometry behind them). Kept apart so that the
// views built on the data model, whose type names the geometry's would
// clash with, can draw with them.

#include <QImage>

#include <string>

#include "platform/FixedArr.h"
#include "views/Levels.h"
#include "views/Map2.h"

// Surface altitudes or positions of the pickets 0..1000.
using tTopoVector = FArr<float, 0, 1000>;

// Prepares the picture (Width x Height pixels) for OpenGL and sets the world
// window: LeftX on the left edge, RightX on the right (RightX < LeftX draws
// a reversed profile mirrored), LowerY at the bottom, UpperY at the top.
// False when OpenGL cannot draw (the user was told once, naming the
// failure); the caller then draws the section without topography.
bool InitBMP_GL(QImage &Canvas, int Width, int Height, float UpperY, float LowerY, float LeftX, float RightX);
// The surface line through (X[i], Alti[i]), i = nn1..n, in black.
void Drive_Topo_GL(const tTopoVector &Alti, const tTopoVector &X, int nn1, int n);
// One strip of n columns: X[i] the column's position, Alti[i] the surface
// altitude, y1 and y2 the pseudo-depths of the strip's upper and lower rows,
// Z_1 and Z_2 their values. Bands, and with _KeyContour black contours.
void Drive_Map_GL(float y1, float y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, const tVectorZ2 &Alti,
                  const tVectorZ2 &X, int n, int _nL, const tLevels &_Lev, bool _KeyContour);
// Finishes the picture, copies it into Canvas and releases the context from
// the thread.
void FinilizeGL(QImage &Canvas);

namespace map_gl05 {
// Tests: the next context to be made fails with this text (empty: none);
// ResetGL drops the run's context and the memory of a reported failure.
void InjectGLFailure(const std::string &what);
void ResetGL();
// How many contexts the run has made (one, once it has drawn).
int ContextsMade();
} // namespace map_gl05
