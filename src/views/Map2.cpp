#include "views/Map2.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/RangeError.h"

namespace {

template <long N>
FArr<std::int32_t, 1, N> scale(const int (&rgb)[N][3])
{
    FArr<std::int32_t, 1, N> a;
    for (long i = 0; i < N; ++i)
        a[i + 1] = RGBcolor(rgb[i][0], rgb[i][1], rgb[i][2]);
    return a;
}

const int MyRGB[nFillMax_My][3] = {
    {0, 0, 0},     {0, 0, 170},     {40, 40, 255}, {102, 153, 255}, {0, 255, 0}, {204, 255, 171},
    {255, 255, 0}, {255, 170, 0},   {255, 85, 255}, {255, 0, 0},    {170, 0, 0},
};
const int BraskoRGB[nBraskoColor][3] = {
    {0, 0, 128},   {0, 0, 170},   {0, 0, 211},   {0, 0, 255}, {0, 128, 255}, {0, 255, 255},
    {0, 192, 128}, {0, 255, 0},   {0, 128, 0},   {128, 192, 0}, {255, 255, 0}, {191, 128, 0},
    {255, 128, 0}, {255, 0, 0},   {211, 0, 0},   {132, 0, 64}, {96, 0, 96},
};

int channel(std::int32_t c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 255u); }

tSecColors defaultScale()
{
    tSecColors s;
    for (long i = 1; i <= nFillMax_My; ++i)
        s[i] = RGBcolor(MyRGB[i - 1][0], MyRGB[i - 1][1], MyRGB[i - 1][2]);
    return s;
}

bool pensMade = false;
int pensCount = 0;

void checkCount(int n)
{
    if (n < 3 || n > nFillMax)
        throw RangeError("Range check error (number of colours " + std::to_string(n) + " outside 3..101)");
}

} // namespace

const FArr<std::int32_t, 1, nFillMax_My> MyColors = scale(MyRGB);
const FArr<std::int32_t, 1, nBraskoColor> BraskoColors = scale(BraskoRGB);

tSecColors SecColors = defaultScale();
int nFillMax_ = nFillMax_My;
tPalette Pal;
FArr<QPen, 0, 101> Pens;

void SetDefaultPalette(bool KeyBrasko)
{
    if (KeyBrasko) {
        for (long i = 1; i <= nBraskoColor; ++i)
            SecColors[i] = BraskoColors[i];
        nFillMax_ = nBraskoColor;
    } else {
        for (long i = 1; i <= nFillMax_My; ++i)
            SecColors[i] = MyColors[i];
        nFillMax_ = nFillMax_My;
    }
    ChangePalette(Pal);
}

std::int32_t GetIcolor(std::int32_t Start, std::int32_t Finish, float n, float Index)
{
    // A zero-length gradient stays at its start.
    const double t = n != 0 ? static_cast<double>(Index) / n : 0.0;
    int c[3];
    for (int k = 0; k < 3; ++k) {
        const int s = channel(Start, 8 * k), f = channel(Finish, 8 * k);
        c[k] = static_cast<int>(std::clamp<long>(RoundHalfEven(s + (f - s) * t), 0, 255));
    }
    return RGBcolor(c[0], c[1], c[2]);
}

void SetNewColor(std::int32_t Min, std::int32_t Max, std::int32_t Mid, int n, tPalette &Pal)
{
    const float half = (n - 1) / 2.0f;
    for (int i = 1; i <= n / 2; ++i)
        SecColors[i] = GetIcolor(Min, Mid, half, static_cast<float>(i - 1));
    for (int i = n / 2 + 1; i <= n; ++i)
        SecColors[i] = GetIcolor(Mid, Max, half, (i - 1) - half);
    ChangePalette(Pal);
}

void LighterColors(tPalette &Pal)
{
    for (int i = 1; i <= nFillMax_; ++i)
        SecColors[i] = GetIcolor(SecColors[i], RGBcolor(255, 255, 255), 3, 1);
    ChangePalette(Pal);
}

void DivideColors(tPalette &Pal)
{
    const int n = nFillMax_;
    checkCount(2 * n - 1);
    for (int i = n; i >= 2; --i)
        SecColors[2 * i - 1] = SecColors[i];
    for (int i = n; i >= 2; --i)
        SecColors[2 * i - 2] = GetIcolor(SecColors[2 * i - 3], SecColors[2 * i - 1], 2, 1);
    nFillMax_ = 2 * n - 1;
    ChangePalette(Pal);
}

void RemoveColors(tPalette &Pal)
{
    const int n = (nFillMax_ - 1) / 2 + 1;
    checkCount(n);
    nFillMax_ = n;
    for (int i = 2; i <= n; ++i)
        SecColors[i] = SecColors[2 * i - 1];
    ChangePalette(Pal);
}

void MakePalette(tPalette &Pal)
{
    Pal.Entries.fill(0);
    for (int i = 1; i <= nFillMax_; ++i)
        Pal.Entries[static_cast<std::size_t>(i - 1)] = SecColors[i] & 0xFFFFFF;
    Pal.Made = true;
}

void ChangePalette(tPalette &Pal)
{
    if (Pal.isNull())
        return;
    for (int i = 1; i <= nFillMax_; ++i)
        Pal.Entries[static_cast<std::size_t>(i - 1)] = SecColors[i] & 0xFFFFFF;
}

void CreateMyPens()
{
    for (int i = 1; i <= nFillMax_; ++i)
        Pens[i] = QPen(toQColor(SecColors[i]), 0);
    Pens[0] = QPen(Qt::black, 0);
    pensMade = true;
    pensCount = nFillMax_;
}

void DeleteMyPens()
{
    for (int i = 0; i <= pensCount; ++i)
        Pens[i] = QPen();
    pensMade = false;
    pensCount = 0;
}

void ResetColorScale()
{
    Pal = tPalette();
    SetDefaultPalette(false);
}

namespace {

// The pen of band k. Band numbers past the last colour (more levels than
// colours) take the last colour.
QPen bandPen(int k)
{
    const int last = pensMade ? pensCount : nFillMax_;
    k = std::clamp(k, 1, std::max(last, 1));
    return pensMade ? Pens[k] : QPen(toQColor(SecColors[k]), 0);
}

// Pixel column of the crossing of level lev between (x0, z1) and (x0+dx, z2).
int crossing(int x0, int dx, float lev, float z1, float z2)
{
    double t = (static_cast<double>(lev) - z1) * dx / (static_cast<double>(z2) - z1);
    if (!std::isfinite(t))
        t = 0;
    return x0 + static_cast<int>(RoundHalfEven(std::clamp(t, 0.0, static_cast<double>(std::max(dx, 0)))));
}

} // namespace

void Drive_Map_X(int y1, int y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, int n, const tVectorCoords &X,
                 const tLevels &Lev, tGraphImulation &Graph)
{
    QPainter *c = Graph.Canvas;
    if (!c || n < 1)
        return;
    if (n > nCoordMax)
        throw RangeError("Range check error (column " + std::to_string(n) + " outside 1..1000)");
    const QPen previous = c->pen();
    const int dy = y2 - y1;
    if (dy <= 0)
        return;
    std::array<int, nCoordMax + 1> dx{};
    for (int j = 2; j <= n; ++j)
        dx[static_cast<std::size_t>(j)] = X[j] - X[j - 1];

    for (int m = 0; m < dy; ++m) {
        const int yi = y1 + m;
        float z1 = Z_1[1] + m * (Z_2[1] - Z_1[1]) / dy;
        Graph.MyMoveTo(X[1], yi);
        int k = LevelBand(Lev, z1);
        c->setPen(bandPen(k));
        for (int j = 2; j <= n; ++j) {
            const float z2 = Z_1[j] + m * (Z_2[j] - Z_1[j]) / dy;
            const int w = dx[static_cast<std::size_t>(j)];
            while (z2 > Lev[k] && Lev[k] < LevelAbove) {
                Graph.MyLineTo(crossing(X[j - 1], w, Lev[k], z1, z2), yi);
                ++k;
                c->setPen(bandPen(k));
            }
            while (k > 1 && z2 <= Lev[k - 1]) {
                --k;
                Graph.MyLineTo(crossing(X[j - 1], w, Lev[k], z1, z2), yi);
                c->setPen(bandPen(k));
            }
            z1 = z2;
        }
        Graph.MyLineTo(X[n] + 1, yi);
    }
    c->setPen(previous);
}
