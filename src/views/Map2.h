#pragma once
// The one colour scale that every pseudo-section is painted with, its
// palette and pens, and the scan-line fill that paints a strip of a section
// as colour bands. A list of nL levels divides the values into nL+1 bands;
// band i is painted with colour i of the scale.
//
// Drive_Map_X writes its runs straight into the scan lines of a 32-bit
// picture its layer paints on plainly (no clip, transformation, opacity or
// other composition; tGraphImulation::PlainImage), the same pixels and pen
// position as the layer's lines would give; DirectRuns = false forces the
// lines, and a test compares both.

#include <QPen>

#include <array>
#include <cstdint>

#include "platform/FixedArr.h"
#include "views/Levels.h"
#include "views/myGraph.h"

inline constexpr int nFillMax = 101;      // capacity of the scale
inline constexpr int nFillMax_My = 11;    // colours of the default scale
inline constexpr int nBraskoColor = 17;   // colours of the second built-in scale
inline constexpr float MinValue = -1e14f; // a grid value below counts as empty
inline constexpr int nCoordMax = 1000;

using tSecColors = FArr<std::int32_t, 1, 101>;
using tVectorZ = FArr<float, 1, 500>;
using tVectorZ2 = FArr<float, 1, 1000>;
using tVectorCoords = FArr<int, 1, 1000>;

// The built-in scales (0x02BBGGRR).
extern const FArr<std::int32_t, 1, nFillMax_My> MyColors;
extern const FArr<std::int32_t, 1, nBraskoColor> BraskoColors;

// The current scale: SecColors[1..nFillMax_], colour 1 for the smallest values.
extern tSecColors SecColors;
extern int nFillMax_; // 3..101, 11 at start

// The logical palette made from the scale. It does not exist (isNull) until
// MakePalette; from then on every edit of the scale is copied into it.
struct tPalette
{
    bool Made = false;
    std::array<std::int32_t, nFillMax> Entries{}; // 0x00BBGGRR, entry 0 = colour 1
    bool isNull() const { return !Made; }
};
extern tPalette Pal;

// Pens[i]: a one-pixel pen in SecColors[i] (i = 1..nFillMax_); Pens[0] black.
// They exist between CreateMyPens and DeleteMyPens.
extern FArr<QPen, 0, 101> Pens;

// Scale := BraskoColors (17) when KeyBrasko, else MyColors (11); then ChangePalette.
void SetDefaultPalette(bool KeyBrasko);
// The colour at fraction Index / n of the way from Start to Finish.
std::int32_t GetIcolor(std::int32_t Start, std::int32_t Finish, float n, float Index);
// SecColors[1..n] := gradient Min -> Mid -> Max (nFillMax_ unchanged).
void SetNewColor(std::int32_t Min, std::int32_t Max, std::int32_t Mid, int n, tPalette &Pal);
// Every colour a third of the way to white.
void LighterColors(tPalette &Pal);
// n colours -> 2n-1: the old colours at odd places, midpoints between them.
void DivideColors(tPalette &Pal);
// n colours -> (n-1) div 2 + 1: every second colour kept.
void RemoveColors(tPalette &Pal);
void MakePalette(tPalette &Pal);
void ChangePalette(tPalette &Pal);
void CreateMyPens();
void DeleteMyPens();
// Back to the state at program start: no palette, the default scale.
void ResetColorScale();

// Drive_Map_X and the contour tracer (IzoLin) write their runs and
// segments straight into the scan lines of a 32-bit picture that their
// layer paints on plainly (the same pixels as the layer's lines); false:
// always through the layer (tests compare the two).
extern bool DirectRuns;

// Paints rows y1..y2-1 of the strip between the grid rows y1 (values Z_1)
// and y2 (values Z_2); X[1..n] are the ascending pixel columns. Values are
// interpolated linearly in y between the rows and in x between the columns;
// the pen changes at every level crossing.
void Drive_Map_X(int y1, int y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, int n, const tVectorCoords &X,
                 const tLevels &Lev, tGraphImulation &Graph);
