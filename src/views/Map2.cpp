#include "views/Map2.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/RangeError.h"
#include "platform/VectorState.h"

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
const QPen &bandPen(int k)
{
    static QPen loose;
    const int last = pensMade ? pensCount : nFillMax_;
    k = std::clamp(k, 1, std::max(last, 1));
    if (pensMade)
        return Pens[k];
    loose = QPen(toQColor(SecColors[k]), 0);
    return loose;
}

// Pixel column of the crossing of level lev between (x0, z1) and (x0+dx, z2).
int crossing(int x0, int dx, float lev, float z1, float z2)
{
    double t = (static_cast<double>(lev) - z1) * dx / (static_cast<double>(z2) - z1);
    if (!std::isfinite(t))
        t = 0;
    return x0 + static_cast<int>(RoundHalfEven(std::clamp(t, 0.0, static_cast<double>(std::max(dx, 0)))));
}

// Where the strip's pixel runs go. Through the layer's lines (MyMoveTo,
// MyLineTo in the band's pen), or, when the layer paints plainly on a
// 32-bit picture (no clipping, no transformation, no other composition),
// straight into the picture's scan lines: the same pixels, without a
// painter call per run.
class tRunWriter
{
public:
    explicit tRunWriter(tGraphImulation &g) : g_(g), c_(g.Canvas)
    {
        QImage *img = DirectRuns ? g.PlainImage() : nullptr;
        direct_ = img != nullptr;
        if (direct_) {
            // The painter draws into these very bytes: no copy is made.
            bits_ = const_cast<uchar *>(img->constBits());
            stride_ = img->bytesPerLine();
            w_ = img->width();
            h_ = img->height();
        }
    }
    void moveTo(int x, int y)
    {
        if (!direct_) {
            g_.MyMoveTo(x, y);
            return;
        }
        x_ = x + g_.ViewPort.x1;
        y_ = y + g_.ViewPort.y1;
    }
    // The pen of band k (bandPen); straight into the picture its colour,
    // taken once per band.
    void setPen(int k)
    {
        if (!direct_) {
            c_->setPen(bandPen(k));
            return;
        }
        const std::size_t b = static_cast<std::size_t>(std::clamp(k, 0, nFillMax + 1));
        if (!known_[b]) {
            colours_[b] = bandPen(k).color().rgba() | 0xFF000000u;
            known_[b] = true;
        }
        pen_ = colours_[b];
    }
    // A run from the pen position to x, x excluded, as MyLineTo draws it.
    void lineTo(int x)
    {
        if (!direct_) {
            g_.MyLineTo(x, g_.PenPos().y());
            return;
        }
        const int to = x + g_.ViewPort.x1;
        int a = x_, b = to; // pixels a..b-1
        if (to < x_) {
            a = to + 1;
            b = x_ + 1;
        }
        x_ = to;
        if (y_ < 0 || y_ >= h_)
            return;
        a = std::max(a, 0);
        b = std::min(b, w_);
        if (a < b) {
            auto *row = reinterpret_cast<std::uint32_t *>(bits_ + static_cast<std::ptrdiff_t>(y_) * stride_);
            std::fill(row + a, row + b, pen_);
        }
    }
    // Leaves the layer's pen position where the lines would have left it.
    void finish()
    {
        if (direct_)
            g_.MyMoveTo(x_ - g_.ViewPort.x1, y_ - g_.ViewPort.y1);
    }

private:
    tGraphImulation &g_;
    QPainter *c_;
    bool direct_ = false;
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
    int w_ = 0, h_ = 0, x_ = 0, y_ = 0;
    std::uint32_t pen_ = 0xFF000000u;
    std::array<std::uint32_t, nFillMax + 2> colours_{};
    std::array<bool, nFillMax + 2> known_{};
};

} // namespace

bool DirectRuns = true;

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
    // The painter's work before leaves the vector registers' upper halves
    // in use, which slows the SSE code below on some processors.
    ClearUpperVectorState();
    // Columns and values from index 0 (column 1 first).
    const float *za = Z_1.data(), *zb = Z_2.data();
    const int *xs = X.data();
    const float *lev = Lev.data() - Lev.low();
    constexpr int lastLevel = static_cast<int>(tLevels::high());
    std::array<int, nCoordMax> dx{};
    std::array<float, nCoordMax> dz{}, z{};
    for (int j = 1; j < n; ++j)
        dx[static_cast<std::size_t>(j)] = xs[j] - xs[j - 1];
    for (int j = 0; j < n; ++j)
        dz[static_cast<std::size_t>(j)] = zb[j] - za[j];

    tRunWriter out(Graph);
    for (int m = 0; m < dy; ++m) {
        const int yi = y1 + m;
        // The row's values, linear between the strip's two grid rows.
        for (int j = 0; j < n; ++j)
            z[static_cast<std::size_t>(j)] = za[j] + m * dz[static_cast<std::size_t>(j)] / dy;
        float z1 = z[0];
        out.moveTo(xs[0], yi);
        int k = LevelBand(Lev, z1);
        out.setPen(k);
        for (int j = 1; j < n; ++j) {
            const float z2 = z[static_cast<std::size_t>(j)];
            const int w = dx[static_cast<std::size_t>(j)];
            while (z2 > lev[k] && lev[k] < LevelAbove && k < lastLevel) {
                out.lineTo(crossing(xs[j - 1], w, lev[k], z1, z2));
                ++k;
                out.setPen(k);
            }
            while (k > 1 && z2 <= lev[k - 1]) {
                --k;
                out.lineTo(crossing(xs[j - 1], w, lev[k], z1, z2));
                out.setPen(k);
            }
            z1 = z2;
        }
        out.lineTo(xs[n - 1] + 1);
    }
    out.finish();
    c->setPen(previous);
}
