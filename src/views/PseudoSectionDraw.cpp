// The drawing of a pseudo-section: the colour map of its grid as bands
// (scan-line fill, or OpenGL under topography) with contours, built into the
// picture of the plot area; the frame, depth axis, titles, colour legend and
// picket axis on the window's picture; the posted values; the whole paint
// sequence.
//
// Out_Map_X builds the colour map into BackGround (levels as natural
// logarithms in logarithmic sections; strips by Drive_Map_X over runs of at
// least two pickets, columns on one pixel dropped but never a run's last;
// contours by IzoLin with "Sho&w Contours"); under topography Out_Map_XGL
// draws it by OpenGL, and when OpenGL fails KeyUseTopo is cleared and the map
// drawn without topography. The map loop takes each picket's pixel column and
// each cell's value (its logarithm) once per rebuild, for the bands and the
// contours, and reuses the picture of the plot area when its size fits. The
// legend draws bars of 5 pixels or more with a label per edge, thinner ones
// with picked labels on their boundaries (LegendLabelled), none when fewer
// than two fit or the ends are equal; a picket label is drawn only clear of
// the last one drawn. PostValues puts a cross and (unless "No") the value at
// every measured cell in a 7-point font. Paint draws nothing when the section
// is empty, has fewer than two pickets or levels or is under 25 pixels; with
// KeyInit scales and map are rebuilt, otherwise the stored map is copied. The
// kernels that follow a paint begin with ClearUpperVectorState
// (platform/VectorState.h). bench/bench_pseudosection.cpp paints a 1000 x 500
// section into 1500 x 800 pixels.
//
// Texts above and beside the plot never overlap or run off the picture: a
// depth label that would be cut at the picture's edge is left out (its
// tick stays); the title keeps a blank row and two columns from the depth
// labels and the legend's caption, centred over the plot where it fits,
// else moved, else set smaller (down to the posted values' size), and a
// title too wide for its line even so gets a line of its own above the
// labels (SelectScale lowers the plot); it is cut only when even the
// picture's width at the smallest size cannot hold it. The depth captions
// give way to the title.

#include "views/PseudoSection.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "datamodel/NumberFormat.h"
#include "platform/VectorState.h"
#include "views/IsoLines.h"
#include "views/SectionOptions.h"
#include "views/map_gl05_draw.h"

namespace {


int roundInt(double v) { return static_cast<int>(RoundHalfEven(v)); }

bool filled(const tProf &Prof, int i, int j) { return Prof(i, j) > MinValue; }

// A cell's value as the map draws it: its natural logarithm in logarithmic
// sections.
float drawnValue(float v, bool logarithmic) { return logarithmic ? tPseudoSection::Ln(v) : v; }

// The level copy the values are compared with: in logarithmic sections the
// levels below 1e12 as natural logarithms, as the values are drawn.
tLevels valueLevels(const tLevels &Lev, bool logarithmic)
{
    tLevels Lev2 = Lev;
    if (logarithmic)
        for (int i = 1; i <= 100 && Lev2[i] < 1e12f; ++i)
            Lev2[i] = tPseudoSection::Ln(Lev2[i]);
    return Lev2;
}

// Columns on the same place as their left neighbour are dropped (compared
// with the last column kept); the last column always stays. The arrays are
// indexed from 0; the others move with the columns.
template <class C, class... Others>
int dropSameColumns(C *X, int n, Others *...others)
{
    if (n < 3)
        return n;
    int kept = 0;
    for (int k = 1; k < n; ++k) {
        if (k < n - 1 && X[k] == X[kept])
            continue;
        ++kept;
        X[kept] = X[k];
        ((others[kept] = others[k]), ...);
    }
    return kept + 1;
}

// Calls f(p, q) for every run p..q of at least two consecutive pickets in
// nn1..n whose cells on levels j-1 and j both hold values.
template <class F>
void forEachRun(const tProf &Prof, int j, int nn1, int n, F f)
{
    int i = nn1;
    while (i <= n) {
        if (!(filled(Prof, i, j - 1) && filled(Prof, i, j))) {
            ++i;
            continue;
        }
        const int p = i;
        while (i <= n && filled(Prof, i, j - 1) && filled(Prof, i, j))
            ++i;
        if (i - p >= 2)
            f(p, i - 1);
    }
}

} // namespace

// ------------------------------------------------------------- captions

QString tPseudoSection::LegendCaption() const
{
    if (!QuantityCaption.isEmpty())
        return QuantityCaption;
    switch (fSecType) {
    case Rok: return QString::fromStdString(SectControls.RokStr);
    case Ip:
    case IPtimeSect:
    case Dif_IP: return QString::fromStdString(SectControls.IPname);
    case Dif: break;
    }
    return QStringLiteral("%");
}

QString tPseudoSection::DepthCaption() const
{
    // Under topography the vertical axis is an elevation, not a spacing.
    if (KeyUseTopo)
        return QString::fromLatin1(ElevationCaption);
    return QString::fromStdString(SectControls.AB_2);
}

QString tPseudoSection::TitleText(const QString &caption, const QString &hint) const
{
    if (fSecType == Dif || fSecType == Dif_IP)
        return hint;
    QString t;
    if (SectGlobals.KeyTitle)
        t = QString::fromStdString(fSecType == Rok ? SectControls.Pseudo : SectControls.PseudoIP);
    if (SectGlobals.KeyFileNames)
        t += QStringLiteral(" (") + caption + QStringLiteral(")");
    return t;
}

// ----------------------------------------------------------- colour map

int tPseudoSection::StripColumns(int p, int q, const int *cols, const float *upper, const float *lower)
{
    int *X = points_Coord.data();
    float *a = z1.data(), *b = z2.data();
    const int n = std::clamp(q - p + 1, 0, nCoordMax);
    std::copy(cols + p, cols + p + n, X);
    std::copy(upper + p, upper + p + n, a);
    std::copy(lower + p, lower + p + n, b);
    const int kept = dropSameColumns(X, n, a, b);
    // A turned profile runs from right to left: the strip fill and the
    // contour tracer take their columns from left to right.
    if (ScaleX < 0) {
        std::reverse(X, X + kept);
        std::reverse(a, a + kept);
        std::reverse(b, b + kept);
    }
    return kept;
}

int tPseudoSection::GetPointCoords(int j, int p, int q, const tProf &Prof)
{
    std::array<int, nCoordMax + 1> cols{};
    std::array<float, nCoordMax + 1> upper{}, lower{};
    q = std::min(q, p + nCoordMax - 1);
    for (int i = p; i <= q; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - p + 1);
        cols[k] = GetXcoord(Pksect[i]);
        upper[k] = drawnValue(Prof(i, j - 1), KeyLogR);
        lower[k] = drawnValue(Prof(i, j), KeyLogR);
    }
    return StripColumns(1, q - p + 1, cols.data(), upper.data(), lower.data());
}

int tPseudoSection::GetPointCoordsGL(int j, int p, int q, const tProf &Prof)
{
    // Between strips OpenGL has drawn, which leaves the vector registers'
    // upper halves in use: the logarithms below begin with them cleared.
    ClearUpperVectorState();
    int n = 0;
    for (int i = p; i <= q && n < nCoordMax; ++i) {
        ++n;
        points_CoordGL[n] = Pksect[i];
        AltiGL[n] = AltiSect[i];
        z1[n] = drawnValue(Prof(i, j - 1), KeyLogR);
        z2[n] = drawnValue(Prof(i, j), KeyLogR);
    }
    // The altitudes move with their columns.
    return dropSameColumns(points_CoordGL.data(), n, AltiGL.data(), z1.data(), z2.data());
}

void tPseudoSection::Out_Map_X(int nn1, int n, int nAB, const tProf &Prof, const tLevels &Lev)
{
    if (KeyUseTopo) {
        if (Out_Map_XGL(nn1, n, nAB, Prof, Lev))
            return;
        // OpenGL cannot draw (the user has been told): without topography.
        KeyUseTopo = false;
    }
    nn1 = std::max(nn1, 1);
    n = std::min<int>({n, static_cast<int>(Prof.rows()), nCoordMax});
    nAB = std::min<int>({nAB, static_cast<int>(Prof.cols()), 500});
    const tLevels Lev2 = valueLevels(Lev, KeyLogR);

    const int w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
    if (w <= 0 || h <= 0) {
        BackGround = QImage();
        return;
    }
    // The picture of the last rebuild is used again when its size fits.
    if (BackGround.size() != QSize(w, h) || BackGround.format() != QImage::Format_RGB32)
        BackGround = QImage(w, h, QImage::Format_RGB32);
    BackGround.fill(toQColor(WindowColor));
    if (nAB < 2)
        return;
    QPainter bp(&BackGround);
    tGraphImulation GraphBk;
    GraphBk.InitGraph(&bp, &BackGround, WindowColor);
    GraphBk.SetOrigin(-Area.Left, -Area.Top);
    CreateMyPens();

    for (int j = 1; j <= nAB; ++j)
        x_ab[j] = Getycoord(ABsect[j]);
    // The bottom row of the map is painted too.
    x_ab[nAB] = x_ab[nAB] + 1;

    // Each picket's pixel column once, and each cell's value as drawn once
    // for the bands and the contours: row j of the grid (level j), indexed
    // by picket. The logarithms are taken in one pass with the vector
    // registers' upper halves cleared (the picture's fill above has left
    // them in use, which would make every call into the C library's
    // logarithm slow), before any other painting.
    std::array<int, nCoordMax + 1> cols{};
    for (int i = nn1; i <= n; ++i)
        cols[static_cast<std::size_t>(i)] = GetXcoord(Pksect[i]);
    const std::size_t stride = static_cast<std::size_t>(std::max(n, 0)) + 1;
    std::vector<float> drawn(stride * static_cast<std::size_t>(nAB + 1));
    std::vector<char> valued(drawn.size());
    ClearUpperVectorState();
    for (int i = nn1; i <= n; ++i)
        for (int j = 1; j <= nAB; ++j) {
            const float v = Prof(i, j);
            const std::size_t at = static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i);
            valued[at] = v > MinValue;
            drawn[at] = drawnValue(v, KeyLogR);
        }
    auto strips = [&](auto &&drawStrip) {
        for (int j = 2; j <= nAB; ++j) {
            const float *upper = drawn.data() + static_cast<std::size_t>(j - 1) * stride;
            const float *lower = upper + stride;
            const char *upperHas = valued.data() + static_cast<std::size_t>(j - 1) * stride;
            const char *lowerHas = upperHas + stride;
            // Runs of at least two pickets valued on both levels.
            int i = nn1;
            while (i <= n) {
                if (!(upperHas[i] && lowerHas[i])) {
                    ++i;
                    continue;
                }
                const int p = i;
                while (i <= n && upperHas[i] && lowerHas[i])
                    ++i;
                if (i - p >= 2)
                    drawStrip(j, StripColumns(p, i - 1, cols.data(), upper, lower));
            }
        }
    };

    strips([&](int j, int cnt) { Drive_Map_X(x_ab[j - 1], x_ab[j], z1, z2, cnt, points_Coord, Lev2, GraphBk); });

    if (SectControls.ShowContours) {
        const QPen previous = bp.pen();
        bp.setPen(Pens[0]);
        auto Z = std::make_unique<pMatr>();
        auto X = std::make_unique<VectX>();
        strips([&](int j, int cnt) {
            GraphBk.SetColor(clBlack);
            for (int k = 1; k <= cnt; ++k) {
                (*X)[k] = static_cast<float>(points_Coord[k]);
                (*Z)[k][1] = z1[k];
                (*Z)[k][2] = z2[k];
            }
            VectY Y;
            Y[1] = static_cast<float>(x_ab[j - 1]);
            Y[2] = static_cast<float>(x_ab[j]);
            IzoLin(*Z, cnt, *X, Y, Lev2, nl_rok, GraphBk);
        });
        bp.setPen(previous);
    }
    DeleteMyPens();
}

bool tPseudoSection::Out_Map_XGL(int nn1, int n, int nAB, const tProf &Prof, const tLevels &Lev)
{
    nn1 = std::max(nn1, 1);
    n = std::min<int>({n, static_cast<int>(Prof.rows()), nCoordMax});
    nAB = std::min<int>({nAB, static_cast<int>(Prof.cols()), 500});
    const tLevels Lev2 = valueLevels(Lev, KeyLogR);
    int nl = 0;
    while (nl < 100 && Lev2[nl + 1] < 1e12f)
        ++nl;

    const int w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
    if (w <= 0 || h <= 0) {
        BackGround = QImage();
        return true;
    }
    BackGround = QImage(w, h, QImage::Format_RGB32);
    BackGround.fill(toQColor(WindowColor));
    // The world window is that of the axes: the picture's pixel centres lie
    // where GetXcoord and Getycoord put those positions (MinX..MaxX, or
    // MaxX..MinX for a turned profile; MaxY on top, MinY at the bottom).
    const double sx = ScaleX != 0 ? ScaleX : 1, sy = ScaleY != 0 ? ScaleY : 1;
    const auto LeftX = static_cast<float>(X0 - 0.5 / sx), RightX = static_cast<float>(X0 + (w - 0.5) / sx);
    const auto UpperY = static_cast<float>(MaxY + 0.5 / sy), LowerY = static_cast<float>(MaxY - (h - 0.5) / sy);
    if (!InitBMP_GL(BackGround, w, h, UpperY, LowerY, LeftX, RightX))
        return false;
    Drive_Topo_GL(AltiSect, Pksect, nn1, n);
    const float dc = DepthCoeff != 0 ? DepthCoeff : 1;
    for (int j = 2; j <= nAB; ++j)
        forEachRun(Prof, j, nn1, n, [&](int p, int q) {
            const int cnt = GetPointCoordsGL(j, p, q, Prof);
            Drive_Map_GL(ABsect[j - 1] / dc, ABsect[j] / dc, z1, z2, AltiGL, points_CoordGL, cnt, nl, Lev2,
                         SectControls.ShowContours);
        });
    FinilizeGL(BackGround);
    return true;
}

// ------------------------------------------------- frame, axes, legend

void tPseudoSection::Signat_Z(tGraphImulation &Graph, const QString &name, const QString &Zname)
{
    QPainter *c = Graph.Canvas;
    if (!c)
        return;
    Graph.SetFillStyle(SolidFill, WindowColor);
    Graph.MyBar(0, 0, Graph.GetMaxX() + 1, Graph.GetMaxY() + 1);
    Graph.SetColor(clBlack);
    // The frame around the plot: columns Left-1 and Right, rows Top-1 and Bottom.
    Graph.MyMoveTo(Area.Left - 1, Area.Top - 1);
    Graph.MyLineTo(Area.Right, Area.Top - 1);
    Graph.MyLineTo(Area.Right, Area.Bottom);
    Graph.MyLineTo(Area.Left - 1, Area.Bottom);
    Graph.MyLineTo(Area.Left - 1, Area.Top - 1);

    // Linear depth and elevation ticks are labelled with the figures their
    // step needs; logarithmic ones as they are. A label is drawn only where
    // it shows whole on the picture: where the layout left the axis no room
    // (a narrow IP time strip) or the tick lies at the picture's edge, the
    // tick stands without it.
    const double stepY = KeyLog ? 0.0 : LevelStep(Lev_Y, 1, nl_Y);
    const QFontMetrics fm(c->font(), c->device());
    const int maxX = Graph.GetMaxX(), maxY = Graph.GetMaxY();
    // A label drawn: its text box (its advance, the font's height) where
    // OutTextXY puts a vertically centred text, and the rows of its ink.
    struct tLabel
    {
        QRect box;
        int inkTop, inkBottom;
        QRect mark() const { return QRect(QPoint(box.left(), inkTop), QPoint(box.right(), inkBottom)); }
    };
    auto label = [&fm](int x, int y, const QString &t, bool rightAligned) {
        const int w = fm.horizontalAdvance(t);
        tLabel l{QRect(rightAligned ? x - w : x, y - fm.height() / 2, w, fm.height()), 0, 0};
        const QRect ink = fm.tightBoundingRect(t).translated(l.box.left(), l.box.top() + fm.ascent());
        l.box = l.box.united(QRect(ink.left(), l.box.top(), ink.width(), l.box.height()));
        l.inkTop = ink.top();
        l.inkBottom = ink.bottom();
        return l;
    };
    auto whole = [&](const tLabel &l) {
        return l.box.left() >= 0 && l.box.right() <= maxX && l.inkTop >= 0 && l.inkBottom <= maxY;
    };
    std::vector<tLabel> leftLabel, rightLabel;   // the labels drawn
    for (int i = 1; i <= nl_Y; ++i) {
        const float v = Lev_Y[i];
        const int y = Getycoord(v);
        Graph.MyMoveTo(Area.Left - 1, y);
        Graph.MyLineTo(Area.Left - th / 2, y);
        Graph.MyMoveTo(Area.Right, y);
        Graph.MyLineTo(Area.Right + th / 2, y);
        const QString t = TickLabelText(v, stepY);
        if (SectGlobals.LeftAxis) {
            const tLabel l = label(Area.Left - (th / 2 + 1), y, t, true);
            if (whole(l)) {
                Graph.SetTextJustify(RightText, CenterText);
                Graph.OutTextXY(Area.Left - (th / 2 + 1), y, t);
                leftLabel.push_back(l);
            }
        }
        if (KeyShowRight) {
            const tLabel l = label(Area.Right + th / 2 + 1, y, t, false);
            if (whole(l)) {
                Graph.SetTextJustify(LeftText, CenterText);
                Graph.OutTextXY(Area.Right + th / 2 + 1, y, t);
                rightLabel.push_back(l);
            }
        }
    }

    if (fSecType != IPtimeSect && (SectGlobals.KeyTitle || SectGlobals.KeyFileNames)) {
        const int rows = Graph.TextHeight(QStringLiteral("0"));
        // What the title keeps clear of: the ink of the depth labels on
        // either side, and the legend's caption over the bars.
        std::vector<QRect> leftMarks, rightMarks;
        for (const tLabel &l : leftLabel)
            leftMarks.push_back(l.mark());
        for (const tLabel &l : rightLabel)
            rightMarks.push_back(l.mark());
        if (KeyShowLegend && SectGlobals.KeyTitle) {
            const auto [x0, text] = LegendCaptionPlace(Graph, LegendCaption());
            rightMarks.push_back(QRect(x0, Area.Top - rows, std::max(1, Graph.TextWidthExt(text)), rows));
        }
        const std::pair<int, int> t = TitleAt(Graph, name, leftMarks, rightMarks);
        if (SectGlobals.KeyTitle) {
            // The depth captions beside the title, each kept apart from it
            // (by half a text height), from the depth labels that reach up
            // into the title's line and from the legend's caption.
            const int t0 = t.first, t1 = t.second, gap = std::max(2, th);
            int leftLabels = Area.Left, rightLabels = Area.Right;
            for (const tLabel &l : leftLabel)
                if (l.box.top() < rows)
                    leftLabels = std::min(leftLabels, l.box.left());
            for (const tLabel &l : rightLabel)
                if (l.box.top() < rows)
                    rightLabels = std::max(rightLabels, l.box.right() + 1);
            // Over the labels, or else beside the top one, over the plot.
            const std::pair<int, int> over{0, std::min(t0 - gap, leftLabels - 2)};
            const std::pair<int, int> beside{leftLabels < Area.Left ? Area.Left - th / 2 : Area.Left, t0 - gap};
            DepthCaptionAt(Graph, Zname, Area.Left / 2, over, beside);
            if (KeyShowRight) {
                const int legendCaption = KeyShowLegend ? Area.Right + dLastx + 2 : Graph.GetMaxX() + 1;
                DepthCaptionAt(Graph, Zname, Area.Right + (th + tw) / 2,
                               {std::max(t1 + gap, rightLabels + 2), legendCaption - 2}, {0, 0});
            }
        }
    }

    if (KeyShowLegend)
        OutColors(nl_rok, LevRo, Area, Graph, LegendCaption(), !KeyLogR, WindowColor);
    if (SectGlobals.Pickets)
        OutPickets(Area.Bottom + 1, Graph, Lev_X, nl_X);
}

void tPseudoSection::DepthCaptionAt(tGraphImulation &Graph, const QString &Zname, int x, std::pair<int, int> room,
                                    std::pair<int, int> other)
{
    const int maxX = Graph.GetMaxX() + 1;
    room = {std::max(room.first, 0), std::min(room.second, maxX)};
    other = {std::max(other.first, 0), std::min(other.second, maxX)};
    QString text = Zname;
    for (int attempt = 0; attempt < 2 && !text.isEmpty(); ++attempt) {
        const int w = Graph.TextWidthExt(text);
        int x0 = -1;
        if (w <= room.second - room.first)
            x0 = std::clamp(x - w / 2, room.first, room.second - w); // centred on x where it can be
        else if (w <= other.second - other.first)
            x0 = other.first;
        if (x0 >= 0) {
            Graph.SetTextJustify(LeftText, TopText);
            Graph.OutTextXYext(x0, 0, text);
            Graph.SetTextJustify(CenterText, TopText);
            return;
        }
        // No room: the caption without its unit ("R" of "R, m"), then none.
        const int comma = text.indexOf(QLatin1Char(','));
        text = comma > 0 ? text.left(comma) : QString();
    }
}

void tPseudoSection::OutPickets(int y, tGraphImulation &Graph, const tLevels &LevP, int nL)
{
    Graph.SetColor(clBlack);
    Graph.SetTextJustify(CenterText, TopText);
    // The labels of a turned profile follow each other leftwards.
    const bool turned = ScaleX < 0;
    const double step = LevelStep(LevP, 1, nL);
    int last = 0;
    for (int i = 1; i <= nL; ++i) {
        float v = LevP[i];
        if (std::fabs(v) < 0.005f)
            v = 0;
        const int x = GetXcoord(v);
        Graph.MyMoveTo(x, y);
        Graph.MyLineTo(x, y + th / 2);
        const QString t = TickLabelText(v, step);
        const int half = Graph.TextWidth(t) / 2;
        if (half >= std::abs(x - last))
            continue;
        Graph.OutTextXY(x, y + th / 2, t);
        last = turned ? x - half : x + half;
    }
}

void tPseudoSection::OutColors(int nl, const tLevels &Lev, const tArea &Rect, tGraphImulation &Graph, const QString &u,
                               bool KeyLin, std::int32_t Color)
{
    QPainter *c = Graph.Canvas;
    if (!c || nl < 0)
        return;
    nl = std::min(nl, 100 - nLevelsShift);
    const int thf = std::max(1, Graph.TextHeight(QStringLiteral("0")) - 1);
    const int H = Rect.Bottom - Rect.Top + 1;
    const double dy = H / static_cast<double>(nl + 1);
    const int LastX = dLastx + Rect.Right;
    const int xc = LastX + tw - thf / 2;

    // Bars from the top: the top bar is the highest band.
    for (int i = 1; i <= nl + 1; ++i) {
        const int b = nl - i + 2;
        Graph.SetFillStyle(SolidFill, SecColors[std::clamp(nLevelsShift + b, 1, nFillMax_)]);
        const int top = Rect.Top + roundInt((i - 1) * dy);
        const int bottom = Rect.Top + roundInt(i * dy) - (dy >= 5 ? 1 : 0);
        Graph.MyBar(LastX + 2, top, xc - 1, bottom);
    }

    Graph.SetColor(clBlack);
    Graph.SetTextJustify(LeftText, CenterText);
    // Labels of linear legends with the figures their step needs, zero as 0.
    auto labelText = [KeyLin](float v, double step) { return KeyLin ? TickLabelText(v, step) : AxisLabelText(v); };
    if (dy >= 5) {
        // One label per boundary where there is room for it; when there is
        // not, every so many, zero among them.
        Graph.SetTextOpaque(true, Color);
        const double step = LevelStep(Lev, nLevelsShift + 1, nLevelsShift + nl);
        const std::vector<bool> labelled = LegendLabelled(Lev, nLevelsShift + 1, nl, dy, thf, KeyLin);
        int last = 0;
        for (int i = 1; i <= nl; ++i) {
            const int k = nl - i + 1;
            const int y = Rect.Top + roundInt(i * dy);
            if (!labelled[static_cast<std::size_t>(k)] || y - last < thf)
                continue;
            Graph.OutTextXY(xc + 5, y, labelText(Lev[nLevelsShift + k], step));
            last = y;
        }
        Graph.SetTextOpaque(false, Color);
    } else {
        // Bars too thin for a label each: labels of their own between the
        // first level (the edge above the lowest bar) and the last (the edge
        // below the top bar), each on the boundary where its value lies.
        const float first = Lev[nLevelsShift + 1], last = Lev[nLevelsShift + nl];
        const int m = roundInt((nl - 1) * dy) / thf;
        // A short legend leaves room for fewer than two labels; equal ends
        // give no scale to place them on.
        const bool logarithmic = !KeyLin;
        bool usable = m >= 2 && first < last && std::isfinite(first) && std::isfinite(last);
        if (logarithmic && !(first > 1e-5f))
            usable = false;
        if (usable) {
            tLevels T;
            T.fill(0);
            int nt = 0;
            // Linear legends, signed ones too, are labelled at multiples of
            // a rounded step, zero among them when the range holds it.
            LegendTicks(first, last, m, logarithmic, nt, T);
            const double step = LevelStep(T, 1, nt);
            for (int i = 1; i <= nt; ++i) {
                const float v = T[i];
                const double y = tArrayView::LegendTickY(v, first, last, nl, Rect.Top, dy, KeyLin);
                if (!std::isfinite(y))
                    continue;
                Graph.OutTextXY(xc + 5, roundInt(y), labelText(v, step));
            }
        }
    }

    if (SectGlobals.KeyTitle && fSecType != IPtimeSect) {
        Graph.SetTextJustify(LeftText, BottomText);
        Graph.SetTextOpaque(false, Color);
        const auto [x0, text] = LegendCaptionPlace(Graph, u, Rect);
        Graph.OutTextXYext(x0, Rect.Top, text);
    }
}

std::pair<int, QString> tPseudoSection::LegendCaptionPlace(const tGraphImulation &Graph, const QString &u,
                                                          const tArea &Rect) const
{
    // Over the bars. A caption that would run off the picture moves left,
    // no further than just right of the plot's frame (of the right axis and
    // its caption when they are shown), and when it still does not fit it
    // stands without its unit (the part before the comma).
    const int LastX = dLastx + Rect.Right;
    const int edge = Graph.GetMaxX() + 1;
    const int least = KeyShowRight ? LastX + 2 : Rect.Right + 3;
    QString text = u;
    int x0 = LastX + 2;
    for (;;) {
        const int w = Graph.TextWidthExt(text);
        x0 = std::max(least, std::min(LastX + 2, edge - w));
        const int comma = text.indexOf(QLatin1Char(','));
        if (x0 + w <= edge || comma <= 0)
            break;
        text = text.left(comma);
    }
    return {x0, text};
}

std::pair<int, int> tPseudoSection::TitleAt(tGraphImulation &Graph, const QString &name,
                                            const std::vector<QRect> &leftMarks, const std::vector<QRect> &rightMarks)
{
    QPainter *c = Graph.Canvas;
    const int cx = (Area.Left + Area.Right) / 2;
    if (!c || name.isEmpty())
        return {cx, cx};
    const QFont font = c->font();
    const int size = c->fontInfo().pixelSize();
    const int smallest = std::min(size, TitleSmallestPixels);
    std::pair<int, int> taken{cx, cx};
    for (int px = size; px >= smallest; --px) {
        QFont f = font;
        if (px != size)
            f.setPixelSize(px);
        c->setFont(f);
        // The title's rows reach down to the deepest ink of the font; the
        // marks that reach up into them bound its room, two columns clear.
        const int bottom = TitleRows(QFontMetrics(f, c->device())) - 1;
        int lo = 0, hi = Graph.GetMaxX() + 1;
        for (const QRect &m : leftMarks)
            if (m.top() <= bottom + 1)   // a blank row between them at least
                lo = std::max(lo, m.right() + 3);
        for (const QRect &m : rightMarks)
            if (m.top() <= bottom + 1)
                hi = std::min(hi, m.left() - 2);
        const int w = Graph.TextWidth(name);
        const bool fits = w <= hi - lo;
        if (!fits && px > smallest)
            continue;
        if (hi <= lo)
            break;
        const int x0 = fits ? std::clamp(cx - w / 2, lo, hi - w) : lo;
        c->save();
        if (!fits)   // the last resort: cut at the room's end
            c->setClipRect(QRect(lo, 0, hi - lo, bottom + 1), Qt::IntersectClip);
        Graph.SetTextJustify(LeftText, TopText);
        Graph.OutTextXY(x0, 0, name);
        c->restore();
        taken = {x0, std::min(x0 + w, hi)};
        break;
    }
    c->setFont(font);
    Graph.SetTextJustify(CenterText, TopText);
    return taken;
}

// -------------------------------------------------------- posted values

void tPseudoSection::PostValues(tGraphImulation &Graph)
{
    QPainter *c = Graph.Canvas;
    if (!c || !ProfS_Raw)
        return;
    const QFont saved = c->font();
    QFont small = saved;
    small.setPointSize(7);
    c->setFont(small);
    Graph.SetTextOpaque(false, WindowColor);
    Graph.SetColor(clBlack);
    Graph.SetTextJustify(LeftText, TopText);
    const tProf &Raw = *ProfS_Raw;
    const int nv = std::min<int>(nVESsect, static_cast<int>(Raw.rows()));
    const int na = std::min<int>(nABsect, static_cast<int>(Raw.cols()));
    const float dc = DepthCoeff != 0 ? DepthCoeff : 1;
    for (int i = 1; i <= nv; ++i)
        for (int j = 1; j <= na; ++j) {
            const float v = Raw(i, j);
            if (!(v > MinValue))
                continue;
            const int x = GetXcoord(Pksect[i]);
            const int y = Getycoord(KeyUseTopo ? AltiSect[i] - ABsect[j] / dc : ABsect[j]);
            Graph.MyMoveTo(x - 1, y);
            Graph.MyLineTo(x + 2, y);
            Graph.MyMoveTo(x, y - 1);
            Graph.MyLineTo(x, y + 2);
            if (KeyValue != tValue::No)
                Graph.OutTextXY(x, y, PostedValue(v, KeyValue));
        }
    c->setFont(saved);
    Graph.SetFillStyle(SolidFill, WindowColor);
}

// ------------------------------------------------------- paint sequence

void tPseudoSection::Paint(QImage &picture, const QString &caption, const QString &hint)
{
    const int w = picture.width(), h = picture.height();
    if (KeyEmpty || nVESsect < 2 || nABsect < 2 || w < MinHeight || h < MinHeight || !ProfSect)
        return;
    const QString title = TitleText(caption, hint);
    if (title != LayoutTitle) {
        // The room above the plot depends on the title (see SelectScale).
        LayoutTitle = title;
        KeyInit = true;
    }
    QPainter p(&picture);
    p.setFont(Font);
    tGraphImulation Graph;
    Graph.InitGraph(&p, &picture, WindowColor);

    if (KeyInit) {
        SelectScale(w, h);
        if (KeyPost != tPost::Post) {
            const bool topo = KeyUseTopo;
            Out_Map_X(1, nVESsect, nABsect, *ProfSect, LevRo);
            if (topo && !KeyUseTopo) {
                // OpenGL could not draw: the section without topography, on
                // the axis of the spacings.
                MaxY = MaxYD = ABsect[1];
                MinY = MinYD = ABsect[nABsect];
                SelectScale(w, h);
                Out_Map_X(1, nVESsect, nABsect, *ProfSect, LevRo);
            }
        }
        KeyInit = false;
    }
    // The frame, axes and legend are drawn at every paint; the map is the
    // stored picture.
    Signat_Z(Graph, title, DepthCaption());
    if (KeyPost != tPost::Post && !BackGround.isNull())
        p.drawImage(Area.Left, Area.Top, BackGround);
    if (KeyPost != tPost::Map)
        PostValues(Graph);
}
