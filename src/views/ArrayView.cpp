#include "views/ArrayView.h"

#include "datamodel/NumberFormat.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "datamodel/Subsets.h"
#include "platform/VectorState.h"

namespace {

int clampRound(double v)
{
    if (std::isnan(v))
        v = -3000;
    return static_cast<int>(RoundHalfEven(std::clamp(v, -3000.0, 3000.0)));
}


// Free rows kept between the deepest spacing level and the frame, so that
// the marks of that level (half a mark below their row) stay inside it.
constexpr int DeepestLevelMargin = 4;

bool readingIndexesValid(const tData1 &d)
{
    return d.nABi >= 1 && d.nABi <= 500 && d.nPKi >= 0 && d.nPKi <= 1000;
}

} // namespace

tArrayView::tArrayView() : ProfSec(newProf()), Font(QStringLiteral("MS Sans Serif"))
{
    Font.setPixelSize(15);
    Lev_X[0] = Lev_Y[0] = LevRo[0] = LevelBelow;
    Lev_X[1] = Lev_Y[1] = LevRo[1] = LevelAbove;
}

// ------------------------------------------------------------ conversions

int tArrayView::GetXcoord(float x) const
{
    return clampRound((static_cast<double>(x) - First_N) * ScaleX + Area.Left);
}

int tArrayView::Getycoord(float x) const
{
    return clampRound((static_cast<double>(Max) - x) * ScaleY + Area.Top);
}

float tArrayView::XtoPK(int x) const
{
    double v = ScaleX != 0 ? (x - Area.Left) / static_cast<double>(ScaleX) + First_N : First_N;
    return static_cast<float>(std::clamp(v, static_cast<double>(std::min(First_N, Last_N)),
                                         static_cast<double>(std::max(First_N, Last_N))));
}

float tArrayView::YtoR(int y) const
{
    double v = ScaleY != 0 ? Max - (y - Area.Top) / static_cast<double>(ScaleY) : Max;
    return static_cast<float>(std::clamp(v, static_cast<double>(std::min(Max, Min)),
                                         static_cast<double>(std::max(Max, Min))));
}

bool tArrayView::LinearMode()
{
    const auto m = Vari.smMode;
    return Vari.IPMode || m == smAccuracy || m == smMisfitRo || m == smTeorIP || m == smMisfitIP;
}

float tArrayView::LnValue(float r) { return r <= 1e-6f ? -1e10f : std::log(r); }

// ------------------------------------------------------ range and scales

void tArrayView::MinMax()
{
    if (Vari.Status < 1 || Vari.nAB == 0 || Vari.nEl_all == 0)
        return;
    Max = 0;
    Min = Vari.AB[Vari.nAB];
    First_N = Vari.El_All[1];
    Last_N = Vari.El_All[Vari.nEl_all];
    if (Vari.Status <= 2)
        return;

    const bool lin = LinearMode();
    RNan = false;
    ClearUpperVectorState(); // a logarithm per cell below (VectorState.h)
    double n = 0, S = 0, Q = 0, lo = 0, hi = 0;
    const tProf &P = *ProfSec;
    const long nv = std::min<long>(Vari.nVESsec, P.rows()), na = std::min<long>(Vari.nABsec, P.cols());
    for (long i = 1; i <= nv; ++i)
        for (long j = 1; j <= na; ++j) {
            const float v = P(i, j);
            if (!(v > EmptyCellLimit) && !std::isnan(v))
                continue;
            double x;
            if (lin) {
                if (!std::isfinite(v)) {
                    RNan = true; // the old range stays in use
                    return;
                }
                x = v;
            } else {
                // Values at or below zero have no logarithm and take no part.
                if (!std::isfinite(v) || v <= 1e-6f)
                    continue;
                x = std::log(static_cast<double>(v));
            }
            lo = n == 0 ? x : std::min(lo, x);
            hi = n == 0 ? x : std::max(hi, x);
            n += 1;
            S += x;
            Q += x * x;
        }
    if (n == 0) {
        MinR = 1;
        MaxR = 2;
        return;
    }
    if (n < 6) {
        // Too few cells for a spread about their mean: the range of the
        // values themselves (one value: the level pickers widen it), so the
        // legend reads them, widened by the "Contours" factors.
        if (lin) {
            const double c = (lo + hi) / 2, half = (hi - lo) / 2;
            MinR = static_cast<float>(c - half * Kmin);
            MaxR = static_cast<float>(c + half * Kmax);
        } else {
            MinR = static_cast<float>(std::exp(lo) / Kmin);
            MaxR = static_cast<float>(std::exp(hi) * Kmax);
        }
        return;
    }
    const double sd = std::sqrt(std::max(0.0, (n * Q - S * S) / n / (n - 1)));
    const double m = S / n;
    if (lin) {
        MinR = static_cast<float>(m - 2 * sd * Kmin);
        MaxR = static_cast<float>(m + 2 * sd * Kmax);
    } else {
        const double g = std::exp(2 * sd);
        MinR = static_cast<float>(std::exp(m) / g / Kmin);
        MaxR = static_cast<float>(std::exp(m) * g * Kmax);
    }
}

void tArrayView::SelectScale(int w, int h, bool showNames)
{
    if (Vari.nAB == 0 || Vari.nEl_all == 0)
        return;
    MinMax();
    if (Vari.smMode == smAccuracy)
        MinR = 0;

    QFontMetrics fm(Font);
    const int th = std::max(1, (fm.height() - 1) / 2);
    const int tw = std::max(1, fm.horizontalAdvance(QStringLiteral("00000")));

    Area.Top = 5 + (showNames ? 11 : 0);
    Area.Bottom = h - 2 * th - 1;
    if (Area.Bottom <= Area.Top)
        Area.Bottom = Area.Top + 2;
    Select_Level_lin(Max + 0.01f, Min, nl_Y, (Area.Bottom - Area.Top - 1) / (2 * th) + 1, Lev_Y);

    Area.Left = th - 1 + tw;
    if (Vari.KeyArray >= 1 && Vari.KeyArray <= 10) {
        // The vertical spacing label takes the first text height of columns;
        // the depth labels, right-aligned two pixels left of the plot, start
        // beyond it whatever the font's figures are like.
        int widest = 0;
        const double stepY = LevelStep(Lev_Y, 1, nl_Y);
        for (int i = 1; i <= nl_Y; ++i)
            widest = std::max(widest,
                              fm.horizontalAdvance(TickLabelText(std::fabs(Lev_Y[i]) < 0.01f ? 0.0f : Lev_Y[i], stepY)));
        Area.Left = std::max(Area.Left, 1 + fm.height() + 2 + widest + 2);
    }
    Area.Right = w - 2;
    if (Area.Right <= Area.Left)
        Area.Right = Area.Left + 2;

    // A single electrode position or a zero spacing gives no span: one metre.
    const double spanX = Last_N != First_N ? static_cast<double>(Last_N) - First_N : 1.0;
    const double spanY = Max != Min ? static_cast<double>(Max) - Min : -1.0;
    ScaleX = static_cast<float>((Area.Right - Area.Left - 1) / spanX);
    const int rowsY = std::max(1, Area.Bottom - Area.Top - 1 - DeepestLevelMargin);
    ScaleY = static_cast<float>(rowsY / spanY);

    Select_Level_lin(Last_N + Vari.ShiftX, First_N + Vari.ShiftX, nl_X, (Area.Right - Area.Left - 1) / tw + 1,
                     Lev_X);
    if (Vari.Status > 2) {
        const int n = nFillMax_ - 1;
        const auto m = Vari.smMode;
        if (Vari.IPMode || m == smAccuracy || m == smTeorIP)
            Select_Level_lin(MaxR, MinR, nl_rok, n, LevRo);
        else if (m == smMisfitRo || m == smMisfitIP)
            Select_Level_Sign(MaxR, MinR, nl_rok, n, LevRo);
        else
            SelectLevel(100, MaxR, MinR, nl_rok, n, LevRo);
    }
    keyInit = false;
}

// ---------------------------------------------------------------- painting

long tArrayView::FindClosest(float x, float r, long first, long last) const
{
    long best = 0;
    double dmin = 1e9;
    for (long i = std::max(first, 1L); i <= std::min(last, Vari.Ndata); ++i) {
        const tData1 &d = Vari.Data[i];
        if (!readingIndexesValid(d))
            continue;
        const double a = (static_cast<double>(Vari.AB[d.nABi]) - r) * ScaleY;
        const double b = (static_cast<double>(Vari.Pk[d.nPKi]) - x) * ScaleX;
        const double dist = std::sqrt(a * a + b * b);
        if (dist < dmin) {
            dmin = dist;
            best = i;
        }
    }
    return best;
}

void tArrayView::Paint(QImage &picture, int legendWidth, const tArrayViewEnv &env)
{
    picture.fill(Qt::white);
    if (Vari.Status < 2 || Vari.nAB == 0 || Vari.nEl_all == 0) {
        Caption = CaptionArray;   // nothing to draw, no map (an empty data set too)
        return;
    }
    int k = env.ListIndex;
    if (k >= Vari.nFiles)
        k = -1;

    QPainter p(&picture);
    p.setFont(Font);
    Graph.InitGraph(&p, &picture, clWhite);
    const bool map = KeyIso && Vari.Status > 2;

    if (keyInit) {
        if (map) {
            if (!Vari.ProfTmp_2)
                Vari.ProfTmp_2 = newProf();
            CreateOrvi_prof(*ProfSec, *Vari.ProfTmp_2, Vari.KeyArray, k, Vari.ABsec, Vari.MNsec, Vari.PkSec,
                            Vari.nABsec, Vari.nVESsec, false, Vari.IPMode, env.IPWindow, Vari.smMode);
            Caption = CaptionData;
        } else
            Caption = CaptionArray;
        SelectScale(picture.width(), picture.height(), env.ShowNames);
        if (map) {
            Out_Map_X();
            BackGroundColor = QImage(std::max(legendWidth, 1), std::max(picture.height(), 1), QImage::Format_RGB32);
            BackGroundColor.fill(Qt::white);
            QPainter lp(&BackGroundColor);
            lp.setFont(Font);
            GraphColor.InitGraph(&lp, &BackGroundColor, clWhite);
            OutColors(nl_rok, LevRo, GraphColor, env.ModeCaption, LinearMode());
            lp.end();
            GraphColor.Canvas = nullptr;
        }
        keyInit = false;
    } else if (map && !BackGround.isNull()) {
        p.drawImage(Area.Left, Area.Top, BackGround);
    }

    Frame(Graph, picture.width());
    DrawMarks(Graph, env, k);
    p.end();
    Graph.Canvas = nullptr;
}

void tArrayView::Out_Map_X()
{
    const long nAB = Vari.nABsec, nVES = std::min<long>(Vari.nVESsec, nCoordMax);
    if (nAB == 0 || Vari.nEl_all == 0)
        return;
    const bool lin = LinearMode();
    tLevels Lev2 = LevRo;
    if (!lin)
        for (int i = 1; i <= 100 && Lev2[i] < 1e10f; ++i)
            Lev2[i] = LnValue(Lev2[i]);

    const int w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
    if (w <= 0 || h <= 0) {
        BackGround = QImage();
        return;
    }
    BackGround = QImage(w, h, QImage::Format_RGB32);
    BackGround.fill(Qt::white);
    QPainter bp(&BackGround);
    GraphBk.InitGraph(&bp, &BackGround, clWhite);
    GraphBk.SetOrigin(-Area.Left, -Area.Top);
    CreateMyPens();

    const long levels = std::min<long>(nAB, 500);
    for (long j = 1; j <= levels; ++j)
        x_ab[j] = Getycoord(Vari.ABsec[j]);
    x_ab[levels] = x_ab[levels] + 1;

    const tProf &P = *ProfSec;
    // Each cell's value as the map compares it, taken once (a strip's upper
    // row is the one before's lower row), the logarithms in one pass with
    // the vector registers' upper halves cleared: the picture's fill above
    // leaves them in use, which makes each call into the C library's
    // logarithm slow.
    const std::size_t stride = static_cast<std::size_t>(std::max(nVES, 0L)) + 1;
    std::vector<float> cells;
    if (levels >= 2) {
        cells.resize(stride * static_cast<std::size_t>(levels + 1));
        ClearUpperVectorState();
        for (long i = 1; i <= nVES; ++i)
            for (long j = 1; j <= levels; ++j) {
                const float v = P(i, j);
                cells[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)] = lin ? v : LnValue(v);
            }
    }
    auto value = [&](long i, long j) { return cells[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)]; };
    auto filled = [&](long i, long j) { return P(i, j) > EmptyCellLimit; };

    for (long j = 2; j <= levels; ++j) {
        long i = 1;
        while (i <= nVES) {
            if (!(filled(i, j - 1) && filled(i, j))) {
                ++i;
                continue;
            }
            const long p0 = i;
            while (i <= nVES && filled(i, j - 1) && filled(i, j))
                ++i;
            const long q = i - 1;
            if (q - p0 + 1 < 2)
                continue;
            // GetPointCoords: the run's columns; a column on the same pixel
            // as its left neighbour is dropped (never the run's last).
            int cnt = 0;
            for (long c = p0; c <= q; ++c) {
                ++cnt;
                points_Coord[cnt] = GetXcoord(Vari.PkSec[c]);
                z1[cnt] = value(c, j - 1);
                z2[cnt] = value(c, j);
            }
            int kk = 2;
            while (kk < cnt) {
                if (points_Coord[kk] == points_Coord[kk - 1]) {
                    for (int m = kk; m < cnt; ++m) {
                        points_Coord[m] = points_Coord[m + 1];
                        z1[m] = z1[m + 1];
                        z2[m] = z2[m + 1];
                    }
                    --cnt;
                } else
                    ++kk;
            }
            Drive_Map_X(x_ab[j - 1], x_ab[j], z1, z2, cnt, points_Coord, Lev2, GraphBk);
        }
    }
    DeleteMyPens();
    bp.end();
    GraphBk.Canvas = nullptr;
    if (Graph.Canvas)
        Graph.Canvas->drawImage(Area.Left, Area.Top, BackGround);
}

void tArrayView::OutColors(int nl, const tLevels &Lev, tGraphImulation &G, const QString &title, bool linear)
{
    QPainter *c = G.Canvas;
    if (!c)
        return;
    QFontMetrics fm(c->font(), c->device());
    const int th = std::max(1, fm.height() - 1);
    const double dy = (Area.Bottom - Area.Top + 1) / static_cast<double>(nl + 1);
    const int x0 = th / 2;
    const int xc = fm.horizontalAdvance(QStringLiteral("00000"));

    // Bars from the top: the top bar is the highest band.
    for (int i = 1; i <= nl + 1; ++i) {
        const int colour = std::clamp(nl + 2 - i, 1, nFillMax_);
        G.SetFillStyle(SolidFill, SecColors[colour]);
        const int top = Area.Top + static_cast<int>(RoundHalfEven((i - 1) * dy));
        int bottom = Area.Top + static_cast<int>(RoundHalfEven(i * dy));
        if (dy >= 5)
            --bottom;
        G.MyBar(x0 + 2, top, xc - 1, bottom);
    }

    G.SetColor(clBlack);
    G.SetTextJustify(LeftText, CenterText);
    // Labels of linear legends with the figures their step needs, zero as 0.
    auto labelText = [linear](float v, double step) { return linear ? TickLabelText(v, step) : AxisLabelText(v); };
    if (dy >= 5) {
        // One label per boundary, on the boundary below bar i, where there
        // is room for it; when there is not, every so many, zero among them.
        G.SetTextOpaque(true, G.Color);
        const double step = LevelStep(Lev, 1, nl);
        const std::vector<bool> labelled = LegendLabelled(Lev, 1, nl, dy, th, linear);
        int last = 0;
        bool first = true;
        for (int i = 1; i <= nl; ++i) {
            const int k = nl - i + 1;
            const int y = Area.Top + static_cast<int>(RoundHalfEven(i * dy));
            if (labelled[static_cast<std::size_t>(k)] && (first || y - last >= th)) {
                G.OutTextXY(xc + 5, y, labelText(Lev[k], step));
                last = y;
                first = false;
            }
        }
        G.SetTextOpaque(false, G.Color);
    } else if (nl >= 2) {
        // Too many bands for one label each: ticks of their own between the
        // first level (boundary below the lowest bar but one) and the last
        // (boundary below the top bar).
        const float lo = Lev[1], hi = Lev[nl];
        const int m = static_cast<int>(RoundHalfEven((nl - 1) * dy)) / th;
        tLevels T;
        int nt = 0;
        // Linear legends, signed ones too, are labelled at multiples of a
        // rounded step, zero among them when the range holds it.
        LegendTicks(lo, hi, m, !linear, nt, T);
        const double step = LevelStep(T, 1, nt);
        for (int i = 1; i <= nt; ++i) {
            const float t = T[i];
            const double yt = LegendTickY(t, nl, Lev, Area.Top, dy, linear);
            if (std::isnan(yt))
                continue;
            const int y = static_cast<int>(RoundHalfEven(yt));
            G.OutTextXY(xc + 5, y, labelText(t, step));
        }
    }

    // The title stands above the bars (drawn from the top it would cover
    // the top bar and its label).
    G.SetTextJustify(LeftText, BottomText);
    G.SetTextOpaque(false, G.Color);
    G.OutTextXYext(x0 + 2, std::max(Area.Top, th + 1), title);
}

double tArrayView::LegendTickY(float t, int nl, const tLevels &Lev, int top, double dy, bool linear)
{
    if (nl < 2)
        return std::nan("");
    return LegendTickY(t, Lev[1], Lev[nl], nl, top, dy, linear);
}

double tArrayView::LegendTickY(float t, float first, float last, int nl, int top, double dy, bool linear)
{
    const double nan = std::nan("");
    if (nl < 2)
        return nan;
    // Level i lies on the boundary below bar nl - i + 1: the first level
    // at top + nl*dy, the last at top + dy.
    const double lo = first, hi = last;
    const double yFirst = top + nl * dy, yLast = top + dy;
    double f;
    if (linear)
        f = hi != lo ? (t - lo) / (hi - lo) : 0.0;
    else {
        if (!(t > 1e-5f) || !(lo > 0) || !(hi > lo))
            return nan;
        f = std::log(t / lo) / std::log(hi / lo);
    }
    if (!(f >= -1e-6 && f <= 1 + 1e-6))
        return nan;
    return yFirst - f * (yFirst - yLast);
}

void tArrayView::Frame(tGraphImulation &G, int width)
{
    G.SetColor(clGray);
    G.MyLine(Area.Left, Area.Top, Area.Right - 1, Area.Top);
    G.MyLine(Area.Right - 1, Area.Top, Area.Right - 1, Area.Bottom - 1);
    G.MyLine(Area.Left, Area.Bottom - 1, Area.Right - 1, Area.Bottom - 1);
    G.MyLine(Area.Left, Area.Top, Area.Left, Area.Bottom - 1);

    QPainter *c = G.Canvas;
    QFontMetrics fm(c->font(), c->device());

    if (Vari.KeyArray >= 1 && Vari.KeyArray <= 10) {
        c->setPen(toQColor(clBlack));
        G.SetVertFont();
        G.SetTextJustify(CenterText, TopText);
        G.OutTextXY(1, Area.Bottom / 2, std::string(Arrays_r[Vari.KeyArray]));
        G.CloseVertFont();
    }

    // Tick labels with the figures their step needs.
    const double stepY = LevelStep(Lev_Y, 1, nl_Y), stepX = LevelStep(Lev_X, 1, nl_X);
    for (int i = 1; i <= nl_Y; ++i) {
        float v = Lev_Y[i];
        if (std::fabs(v) < 0.01f)
            v = 0;
        const int y = Getycoord(v);
        c->setPen(toQColor(clBlack));
        G.SetTextJustify(RightText, CenterText);
        G.OutTextXY(Area.Left - 2, y, TickLabelText(v, stepY));
        G.SetColor(clGray);
        if (KeyIso) {
            G.MyMoveTo(Area.Left, y);
            G.MyLineTo(Area.Left + 5, y);
            G.MyMoveTo(Area.Right, y);
            G.MyLineTo(Area.Right - 5, y);
        } else {
            G.MyMoveTo(Area.Left, y);
            G.MyLineTo(Area.Right, y);
        }
    }

    int lastRight = 0;
    for (int i = 1; i <= nl_X; ++i) {
        float v = Lev_X[i];
        if (std::fabs(v) < 0.005f)
            v = 0;
        const int x = GetXcoord(v - Vari.ShiftX);
        G.SetColor(clGray);
        if (KeyIso) {
            G.MyMoveTo(x, Area.Top);
            G.MyLineTo(x, Area.Top + 5);
            G.MyMoveTo(x, Area.Bottom);
            G.MyLineTo(x, Area.Bottom - 5);
        } else {
            G.MyMoveTo(x, Area.Top);
            G.MyLineTo(x, Area.Bottom);
        }
        const QString t = TickLabelText(v, stepX);
        const int tw = fm.horizontalAdvance(t);
        const int left = x - tw / 2, right = left + tw;
        if (left > lastRight && right <= width) {
            c->setPen(toQColor(clBlack));
            G.SetTextJustify(CenterText, TopText);
            G.OutTextXY(x, Area.Bottom + 1, t);
            lastRight = right;
        }
    }
}

void tArrayView::DrawMarks(tGraphImulation &G, const tArrayViewEnv &env, int k)
{
    auto bar = [&G](int x, int y, std::int32_t cl) {
        G.SetFillStyle(SolidFill, cl);
        G.MyBar(x - 3, y - 3, x + 4, y + 4);
    };
    auto cross = [&G](int x, int y, std::int32_t cl) {
        G.SetColor(cl);
        G.MyMoveTo(x, y - 2);
        G.MyLineTo(x, y + 3);
        G.MyMoveTo(x - 2, y);
        G.MyLineTo(x + 3, y);
    };
    auto position = [this](const tData1 &d, int &x, int &y) {
        x = GetXcoord(Vari.Pk[d.nPKi]);
        y = Getycoord(Vari.AB[d.nABi]);
        if (d.nABi >= 2 && Equal(Vari.AB[d.nABi - 1], Vari.AB[d.nABi])) {
            ++x;
            ++y;
        }
    };

    // Electrodes: red when marked deleted, navy otherwise.
    const int y0 = Getycoord(0);
    for (long i = 1; i <= Vari.nEl_all; ++i) {
        const int x = GetXcoord(Vari.El_All[i]);
        const std::int32_t cl = Vari.KeyEl_All[i] ? clRed : clNavy;
        G.SetColor(cl);
        G.SetFillStyle(SolidFill, cl);
        const QPoint tri[3] = {QPoint(x - 2, y0 - 4), QPoint(x + 2, y0 - 4), QPoint(x, y0 + 1)};
        G.MyPolygon(tri, 3);
    }

    // Datum points: a blue cross, or a red square for a bad reading (in a
    // sequence a black cross for a repeat, a red square otherwise). Marks of
    // one kind at one place paint the same pixels, and the last of them over
    // whatever was painted there before it, so only the last mark of each
    // kind and place is drawn (a line repeating its cycles draws each mark
    // once).
    if (Vari.Status <= 2 || env.DataPointsOn) {
        enum : std::uint8_t { BlueCross, RedSquare, BlackCross, NoMark };
        std::vector<std::uint8_t> kind(static_cast<std::size_t>(std::max(Vari.Ndata, 0L)) + 1, NoMark);
        long nPk = 0, nAb = 0;
        for (long i = 1; i <= Vari.Ndata; ++i) {
            const tData1 &d = Vari.Data[i];
            if (!readingIndexesValid(d))
                continue;
            nPk = std::max<long>(nPk, d.nPKi);
            nAb = std::max<long>(nAb, d.nABi);
            if (Vari.Status != 2)
                kind[static_cast<std::size_t>(i)] = IsBadValue(i) ? RedSquare : BlueCross;
            else
                kind[static_cast<std::size_t>(i)] = d.er >= erRepeat ? BlackCross : RedSquare;
        }
        const auto place = [nAb](const tData1 &d, std::uint8_t k) {
            return (static_cast<std::size_t>(d.nPKi) * static_cast<std::size_t>(nAb + 1) +
                    static_cast<std::size_t>(d.nABi)) * 3 + k;
        };
        std::vector<long> last(static_cast<std::size_t>((nPk + 1) * (nAb + 1) * 3), 0);
        for (long i = 1; i <= Vari.Ndata; ++i)
            if (const std::uint8_t k = kind[static_cast<std::size_t>(i)]; k != NoMark)
                last[place(Vari.Data[i], k)] = i;
        for (long i = 1; i <= Vari.Ndata; ++i) {
            const std::uint8_t k = kind[static_cast<std::size_t>(i)];
            const tData1 &d = Vari.Data[i];
            if (k == NoMark || last[place(d, k)] != i)
                continue;
            int x, y;
            position(d, x, y);
            if (k == RedSquare)
                bar(x, y, clRed);
            else
                cross(x, y, k == BlueCross ? clBlue : clBlack);
        }
    }

    // The active subset, when no colour map is shown.
    if (const tSubsetRange active = SubsetRange(k); (Vari.Status <= 2 || !KeyIso) && active.subset) {
        for (long i = active.first; i <= active.last; ++i) {
            const tData1 &d = Vari.Data[i];
            if (!readingIndexesValid(d))
                continue;
            int x, y;
            position(d, x, y);
            std::int32_t cl = clLime;
            if (Vari.Status == 2 && k > 0) {
                if (d.er == erRepeat)
                    cl = clBlue;
                else if (d.er < erRepeat)
                    cl = clRed;
            }
            bar(x, y, cl);
        }
    }

    // Spacing lines about to be deleted.
    G.SetColor(clBlack);
    for (long r = 1; r <= env.DeleteLastLines && r <= Vari.nAB; ++r) {
        const int y = Getycoord(Vari.AB[Vari.nAB + 1 - r]);
        G.MyMoveTo(Area.Left, y);
        G.MyLineTo(Area.Right, y);
    }
}

// The number helper's text without extra figures, whatever a pick or a
// table fill has left in the global before.
QString AxisLabelText(float v)
{
    const std::string s = RealToStrFig(v, 0);
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}

QString TickLabelText(float v, double step)
{
    step = std::fabs(step);
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(v))
        return AxisLabelText(v);
    if (std::fabs(v) < step * 1e-3)
        return QStringLiteral("0");
    // The display text with the fewest extra figures that reads as the
    // tick's value: within a fiftieth of the step (a third of ten reads
    // 3.33, 112.5 does not read 113).
    const double tol = step * 0.02;
    for (int extra = 0; extra <= 3; ++extra) {
        const std::string t = RealToStrFig(v, extra);
        float back = 0;
        if (StrToReal(t, back) && std::fabs(static_cast<double>(back) - v) <= tol)
            return QString::fromLatin1(t.data(), static_cast<int>(t.size()));
    }
    // Plain decimals, as many as the step has.
    int decimals = 0;
    for (double scaled = step; decimals < 9 && std::fabs(scaled - std::round(scaled)) > scaled * 1e-4; scaled *= 10)
        ++decimals;
    std::string t = FixedDecimals(v, decimals);
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
    }
    return QString::fromLatin1(t.data(), static_cast<int>(t.size()));
}

double LevelStep(const tLevels &Lev, int first, int last)
{
    // The least gap between neighbours (signed levels leave a double one
    // around zero).
    double step = 0;
    for (int k = std::max(first, 0) + 1; k <= std::min<int>(last, static_cast<int>(tLevels::high())); ++k) {
        const double d = static_cast<double>(Lev[k]) - Lev[k - 1];
        if (d > 0 && std::isfinite(d) && (step == 0 || d < step))
            step = d;
    }
    return step;
}

void LegendTicks(float first, float last, int m, bool logarithmic, int &nt, tLevels &T)
{
    auto pick = [&](int k) {
        if (logarithmic)
            SelectLevel(100, last, first, nt, k, T);
        else
            Select_Level_Ticks(last, first, nt, k, T);
    };
    nt = 0;
    pick(m);
    // A denser pick only when that finds nothing and there is room for two:
    // its step is then shorter than the range, and one or two of its values
    // lie within it.
    for (int k = m + 1; nt == 0 && m >= 2 && k <= std::min(2 * m + 2, nLevelMax); ++k)
        pick(k);
}

std::vector<bool> LegendLabelled(const tLevels &Lev, int first, int nl, double dy, int thf, bool linear)
{
    std::vector<bool> on(static_cast<std::size_t>(std::max(nl, 0)) + 1, false);
    if (nl < 1 || !(dy > 0))
        return on;
    const int s = std::max(1, static_cast<int>(std::ceil(thf / dy - 1e-9)));
    // Level k of the legend is Lev[first + k - 1]; the top one is k = nl.
    int anchor = nl;
    bool symmetric = false;
    if (linear && s > 1) {
        const double step = std::fabs(LevelStep(Lev, first, first + nl - 1));
        for (int k = 1; k <= nl; ++k)
            if (std::fabs(Lev[first + k - 1]) <= step * 1e-3) {
                anchor = k;
                break;
            }
        // Signed levels, symmetric about zero without a level there: the
        // labels pair up, -v with v, the outermost ones among them.
        symmetric = anchor == nl && nl % 2 == 0;
        for (int k = 1; k <= nl / 2 && symmetric; ++k)
            symmetric = std::fabs(Lev[first + k - 1] + Lev[first + nl - k]) <= step * 1e-3;
    }
    const int half = nl / 2;
    for (int k = 1; k <= nl; ++k) {
        const int j = k > half ? k - half : half + 1 - k; // place counted from zero
        // The pair nearest zero, 2j - 1 bars apart, only when as far apart as the others.
        on[static_cast<std::size_t>(k)] = symmetric ? (half - j) % s == 0 && 2 * j - 1 >= s : (anchor - k) % s == 0;
    }
    return on;
}
