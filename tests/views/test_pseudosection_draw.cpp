// The drawing of a pseudo-section: colour map, contours, frame, axes,
// titles, legend and posted values of small built sections. With
// TOLVANE_SHOTS set every picture is saved there as PNG.

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datamodel/NumberFormat.h"
#include "datamodel/SectionFiles.h"
#include "support/levels.h"
#include "support/pictures.h"
#include "views/PseudoSection.h"
#include "views/SectionOptions.h"

namespace {

void save(const QImage &img, const char *name, int scale = 3)
{
    if (picturesWanted())
        savePicture(img.scaled(img.width() * scale, img.height() * scale), QString::fromLatin1(name) + ".png");
}

std::int32_t px(const QImage &img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

// A section with its strip arrays open to the tests.
struct Section : tPseudoSection
{
    using tPseudoSection::GetPointCoords;
    using tPseudoSection::points_Coord;
    using tPseudoSection::x_ab;
    using tPseudoSection::z1;
    using tPseudoSection::z2;

    Section()
    {
        Font = QFont(QStringLiteral("DejaVu Sans"));
        Font.setPixelSize(12);
    }

    // Pickets at pk, spacing levels ab, the cell values v(picket, level)
    // (both 1-based; a value below -1e14 leaves the cell empty).
    void build(const std::vector<float> &pk, const std::vector<float> &ab, const std::function<float(int, int)> &v)
    {
        nVESsect = static_cast<int>(pk.size());
        nABsect = static_cast<int>(ab.size());
        for (int i = 1; i <= nVESsect; ++i)
            Pksect[i] = pk[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= nABsect; ++j)
            ABsect[j] = MNsect[j] = ab[static_cast<std::size_t>(j - 1)];
        for (int i = 1; i <= nVESsect; ++i)
            for (int j = 1; j <= nABsect; ++j)
                (*ProfSect)(i, j) = (*ProfS_Raw)(i, j) = v(i, j);
        KeyEmpty = false;
    }
    // The plot rectangle and the linear scales that put the pickets from
    // the left to the right edge and the spacings from the top to the bottom.
    void place(int left, int top, int right, int bottom, bool turned = false)
    {
        Area = {left, top, right, bottom};
        MinX = Pksect[1];
        MaxX = Pksect[nVESsect];
        MaxY = ABsect[1];
        MinY = ABsect[nABsect];
        ScaleX = (right - left - 1) / (MaxX - MinX);
        X0 = MinX;
        if (turned) {
            X0 = MaxX;
            ScaleX = -ScaleX;
        }
        ScaleY = (bottom - top - 1) / (MaxY - MinY);
        const QFontMetrics fm(Font);
        th = (fm.height() - 1) / 2;
        tw = fm.horizontalAdvance(QStringLiteral("000000"));
        dLastx = th;
    }
    void levelsRo(const std::vector<float> &l)
    {
        LevRo = levels(l);
        nl_rok = static_cast<int>(l.size());
    }
};

// A picture with a painter and a drawing layer on it.
struct Canvas
{
    QImage img;
    QPainter p;
    tGraphImulation g;
    Canvas(int w, int h, const QFont &f) : img(w, h, QImage::Format_RGB32)
    {
        img.fill(Qt::white);
        p.begin(&img);
        p.setFont(f);
        g.InitGraph(&p, &img, clWhite);
        g.SetColor(clBlack);
    }
    QImage done()
    {
        if (p.isActive())
            p.end();
        return img;
    }
};

// Pixels that are neither white nor one of the given colours, in a rectangle.
int inkPixels(const QImage &img, int x1, int y1, int x2, int y2, const std::set<std::int32_t> &also = {})
{
    int n = 0;
    for (int y = std::max(0, y1); y <= std::min(img.height() - 1, y2); ++y)
        for (int x = std::max(0, x1); x <= std::min(img.width() - 1, x2); ++x) {
            const std::int32_t c = px(img, x, y);
            if (c != clWhite && !also.count(c))
                ++n;
        }
    return n;
}

bool sameRegion(const QImage &a, const QImage &b, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

class PseudoDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        resetSectionOptions();
        // The second built-in scale: no band is black or white.
        SetDefaultPalette(true);
    }
    void TearDown() override
    {
        resetSectionOptions();
        ResetColorScale();
    }
};

// A chargeability section of 6 pickets (0..50 m) and 4 levels (2..8 m),
// values rising to the right and downwards, on a plot 51 x 31 pixels: one
// pixel per metre across, five per metre of spacing down.
void smallSection(Section &s)
{
    s.build({0, 10, 20, 30, 40, 50}, {2, 4, 6, 8}, [](int i, int j) { return 10.f * (i - 1) + 5.f * j; });
    s.fSecType = Ip;
    s.KeyLogR = false;
    s.KeyIP = true;
    s.place(10, 5, 61, 36);
    s.levelsRo({20, 35, 50});
}

} // namespace

TEST_F(PseudoDraw, BandsAreBoundedByTheLevels)
{
    Section s;
    smallSection(s);
    s.Out_Map_X(1, s.nVESsect, s.nABsect, *s.ProfSect, s.LevRo);
    const QImage &m = s.BackGround;
    save(m, "pseudo_bands", 8);
    ASSERT_EQ(m.size(), QSize(51, 31));
    // The rows of the levels; the last one a pixel lower.
    EXPECT_EQ(s.x_ab[1], 5);
    EXPECT_EQ(s.x_ab[2], 15);
    EXPECT_EQ(s.x_ab[3], 25);
    EXPECT_EQ(s.x_ab[4], 36);

    // The value at a pixel of the map: linear between the pickets and
    // between the rows of the levels.
    auto value = [](int x, int y) {
        const double ab = y < 20 ? 2 + y / 5.0 : 6 + (y - 20) * 2 / 11.0;
        return static_cast<float>(x + 2.5 * ab);
    };
    int exact = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 51; ++x) {
            const std::int32_t c = px(m, x, y);
            const int band = LevelBand(s.LevRo, value(x, y));
            if (c == SecColors[band]) {
                ++exact;
                continue;
            }
            // Only a pixel next to a level may take its neighbour's band.
            std::set<std::int32_t> near;
            for (int d : {-1, 1}) {
                near.insert(SecColors[LevelBand(s.LevRo, value(x + d, y))]);
                near.insert(SecColors[LevelBand(s.LevRo, value(x, y + d))]);
            }
            EXPECT_TRUE(near.count(c)) << x << "," << y << " colour " << std::hex << c;
        }
    EXPECT_GT(exact, 51 * 31 * 9 / 10);
    // Far from the levels: the four bands in the scale's first four colours.
    EXPECT_EQ(px(m, 2, 1), SecColors[1]);   // 7
    EXPECT_EQ(px(m, 20, 10), SecColors[2]); // 27.5
    EXPECT_EQ(px(m, 35, 10), SecColors[3]); // 42.5
    EXPECT_EQ(px(m, 48, 30), SecColors[4]); // 68
}

TEST_F(PseudoDraw, LogarithmicSectionsCompareLogarithmsAndPaintZeroInTheFirstBand)
{
    // Resistivity 1 at the left, 100 at the right: in logarithms the level
    // 10 lies half-way. A cell of 0 has no logarithm and takes the first band.
    Section s;
    s.build({0, 50, 100}, {1, 2}, [](int i, int) { return i == 1 ? 1.f : i == 2 ? 10.f : 0.f; });
    s.fSecType = Rok;
    s.KeyLogR = true;
    s.place(0, 0, 101, 10);
    s.levelsRo({3.1623f, 31.623f});
    s.Out_Map_X(1, 3, 2, *s.ProfSect, s.LevRo);
    const QImage &m = s.BackGround;
    save(m, "pseudo_log_bands", 6);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(px(m, 23, y), SecColors[1]) << y;
        EXPECT_EQ(px(m, 27, y), SecColors[2]) << y;
        EXPECT_EQ(px(m, 48, y), SecColors[2]) << y;
        // From 10 down to the zero cell's -1e10 the band drops at once.
        EXPECT_EQ(px(m, 52, y), SecColors[1]) << y;
        EXPECT_EQ(px(m, 100, y), SecColors[1]) << y;
    }
    EXPECT_EQ(tPseudoSection::Ln(0), -1e10f);
    EXPECT_EQ(tPseudoSection::Ln(1e-6f), -1e10f);
    EXPECT_FLOAT_EQ(tPseudoSection::Ln(std::exp(2.f)), 2.f);
}

TEST_F(PseudoDraw, ARunShorterThanTwoPicketsLeavesAGap)
{
    // Level 2 holds values at pickets 1, 2, 4 and 6 only: the strips are
    // drawn between pickets 1 and 2 alone; a single valued picket between
    // empty neighbours draws nothing.
    Section s;
    s.build({0, 10, 20, 30, 40, 50}, {2, 4, 6},
            [](int i, int j) { return j == 2 && (i == 3 || i == 5) ? -2e14f : 10.f * i; });
    s.fSecType = Ip;
    s.KeyLogR = false;
    s.place(0, 0, 51, 21);
    s.levelsRo({25, 45});
    s.Out_Map_X(1, 6, 3, *s.ProfSect, s.LevRo);
    const QImage &m = s.BackGround;
    save(m, "pseudo_gap", 8);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 51; ++x)
            EXPECT_EQ(px(m, x, y) != clWhite, x <= 10) << x << "," << y;
}

TEST_F(PseudoDraw, ColumnsOnOnePixelAreDroppedButNeverTheLast)
{
    // Pickets two by two on one pixel column: the left one of a pair stays,
    // except at the end of the run, where the last picket stays.
    struct Case
    {
        std::vector<float> pk;
        std::vector<int> columns; // pixels of the columns kept
        std::vector<float> values;
        bool turned;
    };
    const std::vector<Case> cases = {
        {{0, 0.3f, 10, 10.2f, 20, 20.4f}, {0, 10, 20, 20}, {100, 300, 500, 600}, false},
        {{0, 10, 20}, {0, 10, 20}, {100, 200, 300}, false},
        {{0, 0.2f, 0.3f, 20}, {0, 20}, {100, 400}, false},
        {{0, 0.4f}, {0, 0}, {100, 200}, false},
        // A turned profile hands its columns over from left to right.
        {{0, 10, 10.2f, 20}, {0, 10, 20}, {400, 200, 100}, true},
    };
    for (const Case &c : cases) {
        Section s;
        s.build(c.pk, {1, 2}, [](int i, int) { return 100.f * i; });
        s.KeyLogR = false;
        s.place(0, 0, 21, 5, c.turned);
        s.ScaleX = c.turned ? -1 : 1;
        const int n = s.GetPointCoords(2, 1, s.nVESsect, *s.ProfSect);
        ASSERT_EQ(n, static_cast<int>(c.columns.size())) << c.pk.size() << " pickets";
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(s.points_Coord[k], c.columns[static_cast<std::size_t>(k - 1)]) << k;
            EXPECT_EQ(s.z2[k], c.values[static_cast<std::size_t>(k - 1)]) << k;
        }
    }

    // In the picture the last picket's value paints the last column.
    Section s;
    s.build({0, 0.3f, 10, 10.2f, 20, 20.4f}, {1, 2}, [](int i, int) { return 100.f * i; });
    s.fSecType = Ip;
    s.KeyLogR = false;
    s.place(0, 0, 22, 5);
    s.ScaleX = 1;
    s.levelsRo({150, 350, 550});
    s.Out_Map_X(1, 6, 2, *s.ProfSect, s.LevRo);
    save(s.BackGround, "pseudo_columns", 10);
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(px(s.BackGround, 1, y), SecColors[1]) << "picket 1, not the dropped 200";
        EXPECT_EQ(px(s.BackGround, 19, y), SecColors[3]);
        EXPECT_EQ(px(s.BackGround, 20, y), SecColors[4]) << "the last picket's 600";
        EXPECT_EQ(px(s.BackGround, 21, y), clWhite);
    }
}

TEST_F(PseudoDraw, ATurnedProfileIsTheMirrorImage)
{
    Section s, t;
    smallSection(s);
    smallSection(t);
    t.place(10, 5, 61, 36, true);
    s.Out_Map_X(1, 6, 4, *s.ProfSect, s.LevRo);
    t.Out_Map_X(1, 6, 4, *t.ProfSect, t.LevRo);
    save(t.BackGround, "pseudo_turned", 8);
    const QImage mirror = s.BackGround.mirrored(true, false);
    int differ = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 51; ++x) {
            ASSERT_NE(px(t.BackGround, x, y), clWhite) << x << "," << y;
            if (t.BackGround.pixel(x, y) != mirror.pixel(x, y)) {
                ++differ;
                // The pixel of a crossing takes the colour on its right:
                // mirrored, the one on its other side.
                const bool edge = mirror.pixel(std::max(0, x - 1), y) != mirror.pixel(x, y) ||
                                  mirror.pixel(std::min(50, x + 1), y) != mirror.pixel(x, y) ||
                                  mirror.pixel(x, std::max(0, y - 1)) != mirror.pixel(x, y);
                EXPECT_TRUE(edge) << x << "," << y;
            }
        }
    EXPECT_LE(differ, 3 * 31) << "at most one pixel per band edge and row";
}

TEST_F(PseudoDraw, ContoursLieOnTheBandEdges)
{
    Section s, c;
    smallSection(s);
    smallSection(c);
    s.Out_Map_X(1, 6, 4, *s.ProfSect, s.LevRo);
    SectControls.ShowContours = true;
    c.Out_Map_X(1, 6, 4, *c.ProfSect, c.LevRo);
    save(c.BackGround, "pseudo_contours", 8);
    const QImage &a = s.BackGround, &b = c.BackGround;
    auto edge = [&a](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < a.width() && v < a.height() && a.pixel(u, v) != a.pixel(x, y))
                    return true;
            }
        return false;
    };
    int black = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (px(b, x, y) == clBlack) {
                ++black;
                EXPECT_TRUE(edge(x, y)) << "contour pixel off the band edges at " << x << "," << y;
            } else
                EXPECT_EQ(b.pixel(x, y), a.pixel(x, y)) << x << "," << y;
        }
    // Each of the three levels crosses the whole map: a line along each edge.
    EXPECT_GT(black, 3 * 25);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 1; x < a.width(); ++x)
            if (a.pixel(x, y) != a.pixel(x - 1, y)) {
                bool found = false;
                for (int dx = -2; dx <= 1; ++dx)
                    found = found || (x + dx >= 0 && x + dx < b.width() && px(b, x + dx, y) == clBlack);
                EXPECT_TRUE(found) << "edge without contour at " << x << "," << y;
            }
}

// ------------------------------------------------------------- legend

namespace {

// The legend of a section whose plot is 100 pixels wide from x 20; the
// picture has room for it right of the plot.
struct Legend
{
    Section s;
    int top, bottom;
    Legend(int top_, int bottom_) : top(top_), bottom(bottom_)
    {
        s.build({0, 100}, {1, 2}, [](int, int) { return 1.f; });
        s.place(20, top, 121, bottom);
        s.fSecType = Ip;
        s.KeyLogR = false;
    }
    int LastX() const { return s.dLastx + s.Area.Right; }
    int xc(const Canvas &c) const { return LastX() + s.tw - (c.g.TextHeight("0") - 1) / 2; }
    QImage draw(const QString &caption = QStringLiteral("mV/V"))
    {
        Canvas c(LastX() + 2 * s.tw + 10, bottom + 20, s.Font);
        s.OutColors(s.nl_rok, s.LevRo, s.Area, c.g, caption, !s.KeyLogR, clWhite);
        xcAt = xc(c);
        thf = c.g.TextHeight("0") - 1;
        return c.done();
    }
    // The labels alone, drawn where they should be.
    QImage reference(const QImage &like, const std::vector<std::pair<int, QString>> &labels)
    {
        Canvas c(like.width(), like.height(), s.Font);
        c.g.SetTextJustify(LeftText, CenterText);
        for (const auto &[y, t] : labels)
            c.g.OutTextXY(xcAt + 5, y, t);
        return c.done();
    }
    int xcAt = 0, thf = 0;
};

QString label(float v)
{
    const std::string t = RealToStrFig(v, 0);
    return QString::fromLatin1(t.data(), static_cast<int>(t.size()));
}

} // namespace

TEST_F(PseudoDraw, LegendBarsOfFivePixelsOrMoreEachWithItsLabel)
{
    Legend l(10, 109); // 100 pixels: four bars of 25
    l.s.levelsRo({20, 35, 50});
    const QImage img = l.draw();
    save(img, "pseudo_legend_bars");
    const int x1 = l.LastX() + 2, x2 = l.xcAt - 2;
    // The top bar is the highest band; a line of background between the bars.
    const int tops[] = {10, 35, 60, 85};
    for (int i = 0; i < 4; ++i) {
        for (int y = tops[i]; y <= tops[i] + 23; ++y) {
            EXPECT_EQ(px(img, x1, y), SecColors[4 - i]) << "bar " << i + 1 << " row " << y;
            EXPECT_EQ(px(img, x2, y), SecColors[4 - i]) << "bar " << i + 1 << " row " << y;
        }
        EXPECT_EQ(px(img, x1, tops[i] + 24), clWhite) << "below bar " << i + 1;
    }
    EXPECT_EQ(px(img, x1 - 1, 20), clWhite);
    EXPECT_EQ(px(img, x2 + 1, 20), clWhite);
    // The labels on the edges between the bars, the highest level on top.
    const QImage ref = l.reference(img, {{35, label(50)}, {60, label(35)}, {85, label(20)}});
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
    EXPECT_GT(inkPixels(img, l.xcAt + 5, 30, img.width() - 1, 40), 5);
}

TEST_F(PseudoDraw, LegendLabelsOfBarsTooThinStandOnTheirBoundaries)
{
    // 100 colours on a 300-pixel legend: bars of 3 pixels; the labels come
    // from the picker and stand on the boundary between their two colours.
    nFillMax_ = 100;
    for (int i = 1; i <= 100; ++i)
        SecColors[i] = RGBcolor(2 * i, 255 - 2 * i, (i * 37) % 256);
    Legend l(10, 309);
    std::vector<float> lv;
    for (int k = 1; k <= 99; ++k)
        lv.push_back(static_cast<float>(k));
    l.s.levelsRo(lv);
    const QImage img = l.draw();
    save(img, "pseudo_legend_thin", 2);
    const int x1 = l.LastX() + 2;
    // Bars join: colour 100 on top, colour 1 at the bottom.
    for (int y = 10; y < 310; ++y)
        EXPECT_EQ(px(img, x1, y), SecColors[100 - (y - 10) / 3]) << y;

    tLevels T;
    int nt = 0;
    const int m = static_cast<int>(RoundHalfEven(98 * 3.0)) / l.thf;
    Select_Level_lin(99, 1, nt, m, T);
    ASSERT_GE(nt, 2);
    std::vector<std::pair<int, QString>> labels;
    for (int i = 1; i <= nt; ++i) {
        const float v = T[i];
        ASSERT_EQ(v, std::round(v)) << "whole levels from the picker";
        const int y = 10 + (100 - static_cast<int>(v)) * 3;
        // Its boundary: level v parts colour v+1 (above) from colour v (below).
        EXPECT_EQ(px(img, x1, y - 1), SecColors[static_cast<int>(v) + 1]) << v;
        EXPECT_EQ(px(img, x1, y), SecColors[static_cast<int>(v)]) << v;
        labels.push_back({y, label(v)});
    }
    const QImage ref = l.reference(img, labels);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

TEST_F(PseudoDraw, LogarithmicLegendLabelsOfThinBarsStandOnTheirBoundaries)
{
    // 98 bars of 3 pixels over the levels 1 .. 1000, a 96th of three
    // decades apart: the decades 10 and 100 are levels 33 and 65, and
    // their labels stand on those levels' boundaries.
    nFillMax_ = 98;
    for (int i = 1; i <= 98; ++i)
        SecColors[i] = RGBcolor(2 * i, 255 - 2 * i, (i * 37) % 256);
    Legend l(10, 303);
    l.s.fSecType = Rok;
    l.s.KeyLogR = true;
    std::vector<float> lv;
    for (int k = 1; k <= 97; ++k)
        lv.push_back(static_cast<float>(std::pow(10.0, 3.0 * (k - 1) / 96)));
    lv[32] = 10;
    lv[64] = 100;
    l.s.levelsRo(lv);
    const QImage img = l.draw(QStringLiteral("Rho_a, [OHm m]"));
    save(img, "pseudo_legend_thin_log", 2);

    tLevels T;
    int nt = 0;
    const int m = static_cast<int>(RoundHalfEven(96 * 3.0)) / l.thf;
    SelectLevel(100, 1000, 1, nt, m, T);
    ASSERT_GE(nt, 2);
    std::vector<std::pair<int, QString>> labels;
    for (int i = 1; i <= nt; ++i) {
        const double y = 10 + 97 * 3 - std::log(T[i]) * (96 * 3) / std::log(1000.0);
        labels.push_back({static_cast<int>(RoundHalfEven(y)), label(T[i])});
    }
    const QImage ref = l.reference(img, labels);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
    const int x1 = l.LastX() + 2;
    for (const auto &[k, v] : {std::pair{33, 10.f}, std::pair{65, 100.f}}) {
        bool picked = false;
        for (int i = 1; i <= nt; ++i)
            picked = picked || T[i] == v;
        ASSERT_TRUE(picked) << v;
        // Level k parts colour k+1 (above) from colour k (below).
        const int y = 10 + (98 - k) * 3;
        EXPECT_EQ(px(img, x1, y - 1), SecColors[k + 1]) << v;
        EXPECT_EQ(px(img, x1, y), SecColors[k]) << v;
        const auto it = std::find_if(labels.begin(), labels.end(), [&](const auto &e) { return e.second == label(v); });
        ASSERT_NE(it, labels.end());
        EXPECT_EQ(it->first, y) << v;
    }
}

TEST_F(PseudoDraw, AShortLegendOrOneOfEqualLevelsDrawsNoPickedLabels)
{
    struct Case
    {
        int height;
        std::vector<float> lev;
        const char *what;
    };
    std::vector<float> many, equal(40, 5.f);
    for (int k = 1; k <= 99; ++k)
        many.push_back(static_cast<float>(k));
    const std::vector<Case> cases = {
        {20, many, "room for fewer than two labels"},
        {100, equal, "first level equal to the last"},
        {4, many, "four pixels"},
    };
    nFillMax_ = 100;
    for (const Case &c : cases) {
        Legend l(10, 10 + c.height - 1);
        l.s.levelsRo(c.lev);
        const QImage img = l.draw();
        save(img, c.height == 100 ? "pseudo_legend_equal" : "pseudo_legend_short");
        EXPECT_EQ(inkPixels(img, l.xcAt, 0, img.width() - 1, img.height() - 1), 0) << c.what;
        EXPECT_NE(px(img, l.LastX() + 2, 10), clWhite) << c.what << ": the bars are drawn";
    }
}

TEST_F(PseudoDraw, AShortChargeabilityLegendOfThinBarsReadsAValue)
{
    // The chargeability section of a small sections window: 19 levels 0.5 ..
    // 14, 0.75 apart, on a legend with room for two labels. Two values of a
    // rounded step (20) do not fit the range; the legend reads 7.5.
    std::vector<float> lv;
    for (int k = 0; k <= 18; ++k)
        lv.push_back(0.5f + 0.75f * static_cast<float>(k));
    Legend probe(10, 200);
    probe.s.levelsRo(lv);
    probe.draw();
    const int height = static_cast<int>(std::ceil(2.5 * probe.thf * 20 / 18));
    Legend l(10, 10 + height - 1);
    l.s.levelsRo(lv);
    const QImage img = l.draw();
    save(img, "pseudo_legend_short_ip");
    const double dy = height / 20.0;
    ASSERT_LT(dy, 5);
    ASSERT_EQ(static_cast<int>(RoundHalfEven(18 * dy)) / l.thf, 2) << "room for two labels";
    const double yFirst = 10 + 19 * dy, yLast = 10 + dy;
    const int y = static_cast<int>(RoundHalfEven(yFirst + (7.5 - 0.5) / (14 - 0.5) * (yLast - yFirst)));
    const QImage ref = l.reference(img, {{y, QStringLiteral("7.5")}});
    EXPECT_GT(inkPixels(img, l.xcAt, 0, img.width() - 1, img.height() - 1), 5);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

TEST_F(PseudoDraw, ZeroInAChargeabilityLegendReadsZero)
{
    // A chargeability range of -14 .. 14 over 11 colours: levels a third
    // of ten apart, the middle one at zero (not -1.9E-6), each label the
    // value of its boundary with the figures the step needs.
    Legend l(10, 230); // 10 bars of 22 pixels
    l.s.MinR = -14;
    l.s.MaxR = 14;
    l.s.KeyIP = true;
    SetDefaultPalette(false);
    l.s.SelectScale(400, 300);
    l.s.place(20, 10, 121, 230);
    ASSERT_EQ(l.s.nl_rok, 9);
    EXPECT_EQ(l.s.LevRo[5], 0.0f);
    const QImage img = l.draw();
    save(img, "pseudo_legend_ip_zero");
    const char *texts[] = {"13.3", "10", "6.67", "3.33", "0", "-3.33", "-6.67", "-10", "-13.3"};
    std::vector<std::pair<int, QString>> labels;
    for (int i = 1; i <= 9; ++i)
        labels.push_back({10 + static_cast<int>(RoundHalfEven(i * 221.0 / 10)), QString::fromLatin1(texts[i - 1])});
    const QImage ref = l.reference(img, labels);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

TEST_F(PseudoDraw, ThinnedLegendLabelsKeepZero)
{
    // Bars of 6 pixels, too close for a label each: every third boundary
    // is labelled, counted from zero, so the labels read 3, 2, 1, 0, -1, -2,
    // -3 (the levels a third apart from -3.33 to 3.33).
    tLevels L;
    int nl = 0;
    Select_Level_lin(3.41f, -3.41f, nl, 22, L);
    ASSERT_EQ(nl, 21);
    Legend l(10, 141); // 22 bars of 6 pixels
    l.s.LevRo = L;
    l.s.nl_rok = nl;
    nFillMax_ = 22;
    for (int i = 1; i <= 22; ++i)
        SecColors[i] = RGBcolor(10 * i, 255 - 10 * i, 100);
    const QImage img = l.draw();
    save(img, "pseudo_legend_thinned_zero");
    ASSERT_LT(6, l.thf);
    ASSERT_GE(18, l.thf);
    std::vector<std::pair<int, QString>> labels;
    for (int v = 3; v >= -3; --v) {
        const int k = 11 + 3 * v; // level k holds v
        labels.push_back({10 + 6 * (22 - k), QString::number(v)});
    }
    const QImage ref = l.reference(img, labels);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

TEST_F(PseudoDraw, ThinnedLabelsOfASignedLegendComeInPairs)
{
    // A difference section's 18 levels, -30 .. 30 a third of ten apart
    // without a level at zero, on bars of 8 pixels: every second boundary is
    // labelled, the outermost first, so each value has its negative beside
    // it (3.33 and -3.33, on neighbouring boundaries, have no room).
    tLevels L;
    int nl = 0;
    Select_Level_Sign(30, -30, nl, 18, L);
    ASSERT_EQ(nl, 18);
    Legend l(10, 161); // 19 bars of 8 pixels
    l.s.fSecType = Dif;
    l.s.LevRo = L;
    l.s.nl_rok = nl;
    nFillMax_ = 19;
    for (int i = 1; i <= 19; ++i)
        SecColors[i] = RGBcolor(12 * i, 255 - 12 * i, 60);
    const QImage img = l.draw(QStringLiteral("%"));
    save(img, "pseudo_legend_signed_pairs");
    ASSERT_LT(8, l.thf);
    ASSERT_GE(16, l.thf);
    const char *texts[] = {"30", "23.3", "16.7", "10", "-10", "-16.7", "-23.3", "-30"};
    const int levelOf[] = {18, 16, 14, 12, 7, 5, 3, 1};
    std::vector<std::pair<int, QString>> labels;
    for (int i = 0; i < 8; ++i)
        labels.push_back({10 + 8 * (19 - levelOf[i]), QString::fromLatin1(texts[i])});
    const QImage ref = l.reference(img, labels);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

TEST_F(PseudoDraw, PickedLabelsOfASignedLegendIncludeZero)
{
    // 100 levels of a difference section, -10 .. 10 without a level at zero,
    // on bars of 3 pixels: the picked labels are the whole numbers -10 .. 10,
    // 0 among them, each where its value lies between the levels.
    nFillMax_ = 101;
    for (int i = 1; i <= 101; ++i)
        SecColors[i] = RGBcolor(2 * i, 255 - 2 * i, (i * 37) % 256);
    Legend l(10, 312); // 101 bars of 3 pixels
    l.s.fSecType = Dif;
    int nl = 0;
    Select_Level_Sign(10, -10, nl, 100, l.s.LevRo);
    ASSERT_EQ(nl, 100);
    l.s.nl_rok = nl;
    const QImage img = l.draw(QStringLiteral("%"));
    save(img, "pseudo_legend_signed_thin", 2);
    // -10 on the boundary of level 1, 10 on that of level 100; 0 half-way.
    const double yFirst = 10 + 100 * 3.0, yLast = 10 + 3.0;
    std::vector<std::pair<int, QString>> labels;
    for (int v = -10; v <= 10; ++v)
        labels.push_back({static_cast<int>(RoundHalfEven(yFirst - (v + 10) / 20.0 * (yFirst - yLast))),
                          QString::number(v)});
    const QImage ref = l.reference(img, labels);
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

TEST_F(PseudoDraw, AxisLabelsReadTheValuesOfTheirTicks)
{
    // Ticks every 12.5 m along the profile and down the spacings: each
    // label has the figures its tick needs (112.5, not 113).
    Section s;
    s.build({100, 150}, {100, 137.5f}, [](int, int) { return 1.f; });
    s.fSecType = Ip;
    s.KeyLogR = false;
    const QFontMetrics fm(s.Font);
    const int th = (fm.height() - 1) / 2, tw = fm.horizontalAdvance(QStringLiteral("000000"));
    s.place(th - 1 + tw, 2 * th + 1, th - 1 + tw + 401, 2 * th + 1 + 201);
    s.Lev_X = levels({100, 112.5f, 125, 137.5f, 150});
    s.nl_X = 5;
    s.Lev_Y = levels({100, 112.5f, 125, 137.5f});
    s.nl_Y = 4;
    const int W = s.Area.Right + 4 * tw, H = s.Area.Bottom + 3 * th + 2;
    Canvas c(W, H, s.Font);
    s.Signat_Z(c.g, QString(), QString());
    const QImage img = c.done();
    save(img, "pseudo_axis_labels_12_5");

    const char *texts[] = {"100", "112.5", "125", "137.5", "150"};
    Canvas e(W, H, s.Font);
    e.g.SetTextJustify(CenterText, TopText);
    for (int i = 1; i <= 5; ++i)
        e.g.OutTextXY(s.GetXcoord(s.Lev_X[i]), s.Area.Bottom + 1 + s.th / 2, QString::fromLatin1(texts[i - 1]));
    e.g.SetTextJustify(RightText, CenterText);
    for (int i = 1; i <= 4; ++i)
        e.g.OutTextXY(s.Area.Left - (s.th / 2 + 1), s.Getycoord(s.Lev_Y[i]), QString::fromLatin1(texts[i - 1]));
    const QImage ref = e.done();
    EXPECT_TRUE(sameRegion(img, ref, 0, s.Area.Bottom + 2 + s.th / 2, W - 1, H - 1)) << "picket labels";
    EXPECT_TRUE(sameRegion(img, ref, 0, s.Area.Top, s.Area.Left - s.th / 2 - 1, s.Area.Bottom - 1))
        << "depth labels";
}

TEST(TickLabels, AsManyFiguresAsTheStepNeeds)
{
    struct Case
    {
        float v;
        double step;
        const char *text;
    };
    const Case cases[] = {
        {100, 12.5, "100"},        {112.5f, 12.5, "112.5"},   {137.5f, 12.5, "137.5"},   {105, 7.5, "105"},
        {112.5f, 7.5, "112.5"},    {127.5f, 7.5, "127.5"},    {507.5f, 7.5, "507.5"},    {492.5f, 7.5, "492.5"},
        {-1.9e-6f, 3.333333, "0"}, {-2.9e-6f, 3.333333, "0"}, {3.333333f, 3.333333, "3.33"},
        {13.33333f, 3.333333, "13.3"}, {16.66667f, 3.333333, "16.7"}, {12.25f, 0.25, "12.25"},
        {10012.5f, 12.5, "10012.5"}, {125000, 25000, "1.25E+5"}, {-0.025f, 0.075, "-0.025"},
        {1234.6f, 0, "1235"},      {0.5f, 0.5, "0.5"},        {-3, 1, "-3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TickLabelText(c.v, c.step), QString::fromLatin1(c.text)) << c.v << " step " << c.step;
}

TEST_F(PseudoDraw, LegendOfASignedSectionIsCentredInThePalette)
{
    // Two levels shifted into the middle of 11 colours: bars of colours 5..7.
    Legend l(10, 69);
    l.s.fSecType = Dif;
    l.s.LevRo = levels({-1e20f, -1e20f, -1e20f, -1e20f, -10, 10});
    l.s.nl_rok = 2;
    l.s.nLevelsShift = 4;
    SetDefaultPalette(false);
    const QImage img = l.draw(QStringLiteral("%"));
    save(img, "pseudo_legend_signed");
    const int x1 = l.LastX() + 2;
    EXPECT_EQ(px(img, x1, 15), SecColors[7]);
    EXPECT_EQ(px(img, x1, 35), SecColors[6]);
    EXPECT_EQ(px(img, x1, 55), SecColors[5]);
    const QImage ref = l.reference(img, {{30, label(10)}, {50, label(-10)}});
    EXPECT_TRUE(sameRegion(img, ref, l.xcAt, 0, img.width() - 1, img.height() - 1));
}

// ------------------------------------------------- frame, titles, captions

TEST_F(PseudoDraw, CaptionsByKind)
{
    struct Case
    {
        tSectType kind;
        bool logR;
        QString legend;
        QString title; // with "Pseudo"/"PseudoIP" titles and file names on
    };
    SectGlobals.KeyTitle = true;
    SectGlobals.KeyFileNames = true;
    const std::vector<Case> cases = {
        {Rok, true, "Rho_a, [OHm m]", "Pseudo cross-section (a.dat)"},
        {Rok, false, "Rho_a, [OHm m]", "Pseudo cross-section (a.dat)"}, // switched to linear
        {Ip, false, "mV/V", "IP pseudo cross-section (a.dat)"},
        {IPtimeSect, false, "mV/V", "IP pseudo cross-section (a.dat)"},
        {Dif_IP, false, "mV/V", "the hint"},
        {Dif, false, "%", "the hint"},
    };
    for (const Case &c : cases) {
        Section s;
        s.fSecType = c.kind;
        s.KeyLogR = c.logR;
        EXPECT_EQ(s.LegendCaption(), c.legend) << c.kind;
        EXPECT_EQ(s.TitleText("a.dat", "the hint"), c.title) << c.kind;
    }
    Section s;
    SectGlobals.KeyTitle = false;
    EXPECT_EQ(s.TitleText("a.dat", "h"), " (a.dat)");
    SectGlobals.KeyFileNames = false;
    EXPECT_EQ(s.TitleText("a.dat", "h"), "");
    SectControls.Pseudo = "Mine";
    SectGlobals.KeyTitle = true;
    EXPECT_EQ(s.TitleText("a.dat", "h"), "Mine");
}

namespace {

// A resistivity section 200 pixels wide with room above it for titles,
// depth labels on the left and the legend on the right.
struct Framed
{
    Section s;
    int W = 0, H = 0;
    Framed()
    {
        s.build({0, 50, 100, 150, 200}, {1, 2, 4, 8}, [](int i, int j) { return 10.f * i * j; });
        s.fSecType = Rok;
        s.KeyLogR = true;
        const QFontMetrics fm(s.Font);
        const int th = (fm.height() - 1) / 2, tw = fm.horizontalAdvance(QStringLiteral("000000"));
        s.place(th - 1 + tw, 2 * th + 1, th - 1 + tw + 201, 2 * th + 1 + 101);
        s.KeyShowLegend = true;
        s.levelsRo({20, 50, 100, 200});
        s.Lev_Y = levels({2, 4, 6, 8});
        s.nl_Y = 4;
        s.Lev_X = levels({0, 50, 100, 150, 200});
        s.nl_X = 5;
        W = s.Area.Right + s.dLastx + 2 * tw + 4;
        H = s.Area.Bottom + 3 * th + 2;
    }
    QImage draw(const QString &title = QStringLiteral("Pseudo cross-section (a.dat)"))
    {
        Canvas c(W, H, s.Font);
        s.Signat_Z(c.g, title, QString::fromStdString(SectControls.AB_2));
        return c.done();
    }
    // Ink in the three places above the plot: over the depth labels (the
    // depth caption), over the plot (the title) and over the legend (its caption).
    int depthCaption(const QImage &i) const { return inkPixels(i, 0, 0, s.Area.Left - 2, s.Area.Top - 2); }
    int title(const QImage &i) const
    {
        return inkPixels(i, s.Area.Left + 1, 0, s.Area.Right - 1, s.Area.Top - 2);
    }
    int legendCaption(const QImage &i) const
    {
        return inkPixels(i, s.Area.Right + s.dLastx + 2, 0, W - 1, s.Area.Top - 2);
    }
};

} // namespace

TEST_F(PseudoDraw, TitlesAndCaptionsAsTheOptionsSay)
{
    struct Case
    {
        tSectType kind;
        bool title, fileNames;
        bool wantTitle, wantCaptions;
        const char *name;
    };
    const std::vector<Case> cases = {
        {Rok, true, false, true, true, "pseudo_titles_on"},
        {Rok, false, true, true, false, "pseudo_titles_filenames"},
        {Rok, false, false, false, false, "pseudo_titles_off"},
        {IPtimeSect, true, true, false, false, "pseudo_titles_iptime"},
        {Dif, true, false, true, true, "pseudo_titles_dif"},
    };
    for (const Case &c : cases) {
        SectGlobals.KeyTitle = c.title;
        SectGlobals.KeyFileNames = c.fileNames;
        Framed f;
        f.s.fSecType = c.kind;
        f.s.KeyLogR = c.kind == Rok;
        const QImage img = f.draw();
        save(img, c.name);
        EXPECT_EQ(f.title(img) > 0, c.wantTitle) << c.name;
        EXPECT_EQ(f.depthCaption(img) > 0, c.wantCaptions) << c.name;
        EXPECT_EQ(f.legendCaption(img) > 0, c.wantCaptions) << c.name;
    }
}

TEST_F(PseudoDraw, TheTitleShowsWholeAboveThePlot)
{
    SectGlobals.KeyTitle = false;
    SectGlobals.KeyFileNames = true;
    Framed f;
    const QString name = QStringLiteral("(Wenner)");
    const QImage img = f.draw(name);
    // The same text drawn with room all round: no row of it is cut off.
    Canvas c(f.W, 100, f.s.Font);
    c.g.SetTextJustify(CenterText, TopText);
    c.g.OutTextXY(f.W / 2, 30, name);
    EXPECT_EQ(f.title(img), inkPixels(c.done(), 0, 0, f.W - 1, 99));
}

TEST_F(PseudoDraw, AnEmptyTitleLeavesTheDepthCaptionItsPlace)
{
    // A difference section whose hint is empty has no title: the depth
    // caption stands over the labels all the same, as with a title.
    SectGlobals.KeyTitle = true;
    Framed f;
    const QImage none = f.draw(QString()), titled = f.draw();
    EXPECT_EQ(f.title(none), 0);
    EXPECT_GT(f.depthCaption(none), 0);
    EXPECT_EQ(f.depthCaption(none), f.depthCaption(titled));
}

TEST_F(PseudoDraw, TheLegendCaptionShowsGreekLetters)
{
    SectGlobals.KeyTitle = true;
    Framed f;
    const QImage img = f.draw();
    save(img, "pseudo_caption_greek");
    // The caption "Rho_a, [OHm m]" as the symbol writer draws it, and not as plain text.
    auto alone = [&f](bool symbols) {
        Canvas c(f.W, f.H, f.s.Font);
        c.g.SetTextJustify(LeftText, BottomText);
        const QString u = QStringLiteral("Rho_a, [OHm m]");
        const int x = f.s.Area.Right + f.s.dLastx + 2;
        if (symbols)
            c.g.OutTextXYext(x, f.s.Area.Top, u);
        else
            c.g.OutTextXY(x, f.s.Area.Top, u);
        return c.done();
    };
    const int x1 = f.s.Area.Right + f.s.dLastx + 2, y2 = f.s.Area.Top - 2;
    EXPECT_TRUE(sameRegion(img, alone(true), x1, 0, f.W - 1, y2));
    EXPECT_FALSE(sameRegion(img, alone(false), x1, 0, f.W - 1, y2));
}

TEST_F(PseudoDraw, FrameAxesAndATooNarrowLegend)
{
    SectGlobals.KeyTitle = true;
    Framed f;
    f.s.KeyShowLegend = false; // no room for it
    const QImage img = f.draw();
    save(img, "pseudo_frame_no_legend");
    const tArea &a = f.s.Area;
    // The frame just outside the plot.
    for (int x = a.Left - 1; x <= a.Right; ++x) {
        EXPECT_EQ(px(img, x, a.Top - 1), clBlack) << x;
        EXPECT_EQ(px(img, x, a.Bottom), clBlack) << x;
    }
    for (int y = a.Top - 1; y <= a.Bottom; ++y) {
        EXPECT_EQ(px(img, a.Left - 1, y), clBlack) << y;
        EXPECT_EQ(px(img, a.Right, y), clBlack) << y;
    }
    EXPECT_EQ(inkPixels(img, a.Left, a.Top, a.Right - 1, a.Bottom - 1), 0) << "the plot is the map's";
    // Depth ticks on both sides and labels on the left.
    for (int i = 1; i <= 4; ++i) {
        const int y = f.s.Getycoord(f.s.Lev_Y[i]);
        EXPECT_EQ(px(img, a.Left - 2, y), clBlack) << i;
        EXPECT_EQ(px(img, a.Right + 1, y), clBlack) << i;
        EXPECT_GT(inkPixels(img, 0, y - 3, a.Left - f.s.th / 2 - 1, y + 3), 0) << i;
    }
    // Picket ticks and labels below.
    for (int i = 1; i <= 5; ++i) {
        const int x = f.s.GetXcoord(f.s.Lev_X[i]);
        EXPECT_EQ(px(img, x, a.Bottom + 1), clBlack) << i;
    }
    EXPECT_GT(inkPixels(img, a.Left - 5, a.Bottom + f.s.th / 2 + 1, a.Right + 5, f.H - 1), 20);
    // Nothing right of the right ticks' labels: no legend, no caption.
    EXPECT_EQ(inkPixels(img, a.Right + f.s.dLastx + f.s.tw, 0, f.W - 1, f.H - 1), 0);
    EXPECT_EQ(f.legendCaption(img), 0);
}

TEST_F(PseudoDraw, RightAxisLabelsAndCaption)
{
    SectGlobals.KeyTitle = true;
    Framed f;
    f.s.KeyShowRight = true;
    f.s.dLastx = f.s.th + f.s.tw;
    f.W += f.s.tw;
    const QImage img = f.draw();
    save(img, "pseudo_right_axis");
    const tArea &a = f.s.Area;
    for (int i = 1; i <= 4; ++i) {
        const int y = f.s.Getycoord(f.s.Lev_Y[i]);
        EXPECT_GT(inkPixels(img, a.Right + f.s.th / 2 + 1, y - 3, a.Right + f.s.dLastx, y + 3), 0) << i;
    }
    // The depth caption also over the right labels.
    EXPECT_GT(inkPixels(img, a.Right + 2, 0, a.Right + f.s.dLastx, a.Top - 2), 0);
}

TEST_F(PseudoDraw, PicketLabelsNeverOverlapAlsoOnATurnedProfile)
{
    // Ticks every 10 pixels, labels wider than that: a label is drawn only
    // clear of the one drawn before it, in either direction.
    for (bool turned : {false, true}) {
        Framed f;
        f.s.Lev_X = levels({});
        f.s.nl_X = 21;
        for (int i = 1; i <= 21; ++i)
            f.s.Lev_X[i] = 10.f * (i - 1);
        f.s.Lev_X[22] = LevelAbove;
        f.s.ScaleX = turned ? -1 : 1;
        f.s.X0 = turned ? 200 : 0;
        Canvas c(f.W, f.H, f.s.Font);
        f.s.OutPickets(f.s.Area.Bottom + 1, c.g, f.s.Lev_X, f.s.nl_X);
        const QImage img = c.done();
        save(img, turned ? "pseudo_pickets_turned" : "pseudo_pickets");
        // The labels expected: in tick order, each clear of the last one drawn.
        Canvas e(f.W, f.H, f.s.Font);
        e.g.SetTextJustify(CenterText, TopText);
        const int y = f.s.Area.Bottom + 1 + f.s.th / 2;
        int drawn = 0;
        bool any = false;
        int edge = 0;
        for (int i = 1; i <= 21; ++i) {
            const int x = f.s.GetXcoord(f.s.Lev_X[i]);
            e.g.MyMoveTo(x, f.s.Area.Bottom + 1);
            e.g.MyLineTo(x, y);
            const QString t = label(f.s.Lev_X[i]);
            const int half = e.g.TextWidth(t) / 2;
            const bool clear = !any || (turned ? x + half < edge : x - half > edge);
            if (clear) {
                e.g.OutTextXY(x, y, t);
                edge = turned ? x - half : x + half;
                any = true;
                ++drawn;
            }
        }
        EXPECT_EQ(img, e.done()) << turned;
        EXPECT_GE(drawn, 5);
        EXPECT_LT(drawn, 21);
    }
}

// ------------------------------------------------------- paint sequence

namespace {

// The small chargeability section as a window paints it.
void paintedSection(Section &s)
{
    smallSection(s);
    s.MinR = 10;
    s.MaxR = 80;
}

QImage grey(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::gray);
    return img;
}

} // namespace

TEST_F(PseudoDraw, PaintDrawsMapFrameAxesAndLegend)
{
    Section s;
    paintedSection(s);
    QImage img = grey(320, 200);
    s.Paint(img, "a.dat", "");
    save(img, "pseudo_paint", 2);
    EXPECT_FALSE(s.KeyInit);
    const tArea &a = s.Area;
    ASSERT_GT(a.Right - a.Left, 150);
    ASSERT_GT(a.Bottom - a.Top, 100);
    EXPECT_TRUE(s.KeyShowLegend);
    // The bands fill the plot, the frame is around it.
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x)
            ASSERT_NE(px(img, x, y), clWhite) << x << "," << y;
    for (int x = a.Left - 1; x <= a.Right; ++x)
        EXPECT_EQ(px(img, x, a.Bottom), clBlack) << x;
    // Corner values: 5 at the top left, 70 at the bottom right.
    EXPECT_EQ(px(img, a.Left, a.Top), SecColors[LevelBand(s.LevRo, 5)]);
    EXPECT_EQ(px(img, a.Right - 1, a.Bottom - 1), SecColors[LevelBand(s.LevRo, 70)]);
    // Nothing grey is left: the whole picture was painted.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_NE(img.pixelColor(x, y), QColor(Qt::gray)) << x << "," << y;
}

TEST_F(PseudoDraw, ATitleWithUnderscoresShowsWholeAboveThePaintedMap)
{
    // A section named as its file, "line_2_dd-ABMN", painted with file
    // names on: every pixel of the title, its underscores too, stands above
    // the frame and the map, in each of the fonts the windows use.
    SectGlobals.KeyTitle = false;
    SectGlobals.KeyFileNames = true;
    for (const char *family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        for (int px : {11, 12, 14, 17}) {
            Section s;
            paintedSection(s);
            s.Font = QFont(QString::fromLatin1(family));
            s.Font.setPixelSize(px);
            QImage img = grey(700, 200);
            s.Paint(img, "line_2_dd-ABMN", "");
            const QString title = s.TitleText("line_2_dd-ABMN", "");
            ASSERT_EQ(title, " (line_2_dd-ABMN)");
            Canvas c(700, 100, s.Font);
            c.g.SetTextJustify(CenterText, TopText);
            c.g.OutTextXY(350, 30, title);
            const QImage cimg = c.done();
            const int whole = inkPixels(cimg, 0, 0, 699, 99);
            ASSERT_GT(whole, 0);
            ASSERT_LT(c.g.TextWidth(title), s.Area.Right - s.Area.Left - 2);
            EXPECT_EQ(inkPixels(img, s.Area.Left + 1, 0, s.Area.Right - 1, s.Area.Top - 2), whole)
                << family << " " << px << " px";
        }
}

TEST_F(PseudoDraw, TheDepthCaptionKeepsClearOfTheTitleInNarrowSections)
{
    // Titles on, the window narrowed step by step: the caption "R, m" over
    // the depth labels never comes within half a text height of the title;
    // it is whole while there is room, then "R", then left out.
    SectGlobals.KeyTitle = true;
    auto ink = [](const QImage &img, int x1, int x2, int rows) { return inkPixels(img, x1, 0, x2, rows - 1); };
    std::set<std::string> seen;
    for (int w = 600; w >= 140; w -= 8) {
        Section s;
        paintedSection(s);
        QImage img = grey(w, 200);
        s.Paint(img, "a.dat", "");
        if (s.Area.Right - s.Area.Left < 20)
            break;
        const int rows = s.Area.Top - s.th - 1; // above the top depth label
        const int right = s.Area.Right;         // short of the legend's caption
        // The title where the window draws it (moved or set smaller in
        // narrow windows): the same section painted without a depth caption.
        SectControls.AB_2 = "";
        Section t;
        paintedSection(t);
        QImage alone = grey(w, 200);
        t.Paint(alone, "a.dat", "");
        SectControls.AB_2 = "R, m";
        ASSERT_EQ(t.Area.Top, s.Area.Top);
        int first = 0;
        while (first < right && ink(alone, first, first, rows) == 0)
            ++first;
        // Nothing within half a text height left of the title's first ink.
        EXPECT_EQ(ink(img, std::max(0, first - s.th), first - 1, rows), 0) << "width " << w;
        // What stands left of the title is one of the caption's forms.
        const int caption = ink(img, 0, right, rows) - ink(alone, 0, right, rows);
        auto inkOf = [&](const char *text) {
            Canvas c(w, 200, s.Font);
            c.g.SetTextJustify(LeftText, TopText);
            c.g.OutTextXYext(2, 0, QString::fromLatin1(text));
            return ink(c.done(), 0, w - 1, rows);
        };
        std::string form = caption == 0 ? "none" : caption == inkOf("R, m") ? "R, m" : caption == inkOf("R") ? "R" : "?";
        EXPECT_NE(form, "?") << "width " << w;
        seen.insert(form);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"R, m", "R", "none"}));
}

TEST_F(PseudoDraw, TheDepthCaptionKeepsClearOfTheTopDepthLabel)
{
    // The top depth label stands centred on the frame and reaches up into
    // the title's line: the caption "R, m" ends two columns or more before
    // it, in each of the windows' fonts.
    SectGlobals.KeyTitle = true;
    for (const char *family : {"DejaVu Sans", "DejaVu Serif"})
        for (int size : {11, 12, 14, 17}) {
            SCOPED_TRACE(testing::Message() << family << " " << size);
            auto paint = [&](const char *caption) {
                SectControls.AB_2 = caption;
                Section s;
                paintedSection(s);
                s.Font = QFont(QString::fromLatin1(family));
                s.Font.setPixelSize(size);
                QImage img = grey(500, 240);
                s.Paint(img, "a.dat", "");
                return std::make_pair(img, s.Area);
            };
            const auto [with, a] = paint("R, m");
            const QImage without = paint("").first;
            // Above the frame: the caption where the two pictures differ,
            // the top label's ink left of the plot in the one without it.
            int c0 = with.width(), c1 = -1, l0 = a.Left, l1 = -1;
            for (int x = 0; x < with.width(); ++x)
                for (int y = 0; y < a.Top - 1; ++y) {
                    if (with.pixel(x, y) != without.pixel(x, y)) {
                        c0 = std::min(c0, x);
                        c1 = std::max(c1, x);
                    }
                    if (x < a.Left - 1 && px(without, x, y) != clWhite) {
                        l0 = std::min(l0, x);
                        l1 = std::max(l1, x);
                    }
                }
            ASSERT_GE(c1, 0) << "the caption is drawn";
            ASSERT_GE(l1, 0) << "the top label reaches up";
            EXPECT_TRUE(c1 + 2 <= l0 || c0 >= l1 + 2) << c0 << ".." << c1 << " and " << l0 << ".." << l1;
            // The whole caption where the wide window has room for it.
            QFont f(QString::fromLatin1(family));
            f.setPixelSize(size);
            Canvas alone(500, 240, f);
            alone.g.OutTextXYext(2, 0, QStringLiteral("R, m"));
            const QImage im = alone.done();
            int a0 = im.width(), a1 = -1;
            for (int x = 0; x < im.width(); ++x)
                for (int y = 0; y < im.height(); ++y)
                    if (px(im, x, y) != clWhite) {
                        a0 = std::min(a0, x);
                        a1 = std::max(a1, x);
                    }
            EXPECT_EQ(c1 - c0, a1 - a0);
        }
    SectControls.AB_2 = "R, m";
}

TEST_F(PseudoDraw, TheTitleShowsWholeClearOfTheLabelsAtEveryWidth)
{
    // Titles and file names on, the window narrowed step by step in each
    // of the windows' fonts: the title never comes nearer than a blank row
    // or column to the depth labels or the legend's caption; it shows whole,
    // at the section's size wherever the plot is wider than it, else set
    // smaller (on a line of its own above the labels when the line beside
    // them is too short).
    SectGlobals.KeyTitle = true;
    SectGlobals.KeyFileNames = true;
    std::set<std::string> seen;
    for (const char *family : {"DejaVu Sans", "DejaVu Serif"})
        for (int size : {12, 14})
            for (int w = 640; w >= 150; w -= 10) {
                SCOPED_TRACE(testing::Message() << family << " " << size << " px, width " << w);
                QFont font(QString::fromLatin1(family));
                font.setPixelSize(size);
                Section s;
                paintedSection(s);
                s.Font = font;
                QImage img = grey(w, 220);
                s.Paint(img, "a.dat", "");
                const QString title = s.TitleText("a.dat", "");
                ASSERT_EQ(title, "IP pseudo cross-section (a.dat)");
                // The layout as painted, with and without the title (and
                // without the depth caption, which gives way to the title).
                auto frame = [&](const QString &name) {
                    Canvas c(w, 220, font);
                    s.Signat_Z(c.g, name, QString());
                    return c.done();
                };
                const QImage with = frame(title), without = frame(QString());
                QRect t;   // the title's ink
                for (int y = 0; y < s.Area.Top - 1; ++y)
                    for (int x = 0; x < w; ++x)
                        if (with.pixel(x, y) != without.pixel(x, y))
                            t |= QRect(x, y, 1, 1);
                ASSERT_FALSE(t.isEmpty());
                // Nothing else within a row or column of it above the frame.
                EXPECT_EQ(inkPixels(without, t.left() - 2, 0, t.right() + 2, std::min(t.bottom() + 1, s.Area.Top - 2)), 0)
                    << "title at " << t.left() << ".." << t.right() << " x " << t.top() << ".." << t.bottom();
                EXPECT_GE(t.left(), 0);
                EXPECT_LT(t.right(), w);
                // Whole: the ink of the title drawn alone at one of the sizes.
                int shownAt = 0;
                for (int pixels = size; pixels >= tPseudoSection::TitleSmallestPixels && !shownAt; --pixels) {
                    QFont f = font;
                    f.setPixelSize(pixels);
                    Canvas a(2 * w, 100, f);
                    a.g.OutTextXY(10, 10, title);
                    const QImage alone = a.done();
                    QRect r;
                    for (int y = 0; y < 100; ++y)
                        for (int x = 0; x < 2 * w; ++x)
                            if (px(alone, x, y) != clWhite)
                                r |= QRect(x, y, 1, 1);
                    if (r.size() == t.size() && inkPixels(alone, 0, 0, 2 * w - 1, 99) ==
                                                    inkPixels(with, t.left(), t.top(), t.right(), t.bottom()) -
                                                        inkPixels(without, t.left(), t.top(), t.right(), t.bottom()))
                        shownAt = pixels;
                }
                EXPECT_GT(shownAt, 0) << "the title is cut";
                QFontMetrics fm(font);
                if (s.Area.Right - s.Area.Left >= fm.horizontalAdvance(title) + 4) {
                    EXPECT_EQ(shownAt, size);
                    seen.insert("over the plot");
                } else if (shownAt > 0)
                    seen.insert(s.Area.Top > std::max(2 * s.th + 1, TitleRows(fm) + 1) ? "own line" : "smaller");
                if (w == 150 && size == 12 && std::string(family) == "DejaVu Sans")
                    save(img, "pseudo_title_narrow", 3);
            }
    EXPECT_EQ(seen, (std::set<std::string>{"over the plot", "smaller", "own line"}));
}

TEST_F(PseudoDraw, DepthLabelsOfIPTimeStripsShowWholeOrNotAtAll)
{
    // An IP time strip's plot reaches the picture's top and bottom rows,
    // and a narrow one leaves the depth axis no room: a label is drawn
    // whole or not at all, never cut at the picture's edge; with room for
    // the axis the other labels stand beside their ticks.
    for (const char *family : {"DejaVu Sans", "DejaVu Serif"})
        for (int w : {80, 95, 120, 160, 262, 400})
            for (int h : {70, 130, 200}) {
                SCOPED_TRACE(testing::Message() << family << " " << w << " x " << h);
                Section s;
                paintedSection(s);
                s.fSecType = IPtimeSect;
                s.Font = QFont(QString::fromLatin1(family));
                s.Font.setPixelSize(14);
                QImage img = grey(w, h);
                s.Paint(img, "a.dat", "");
                const tArea &a = s.Area;
                ASSERT_EQ(a.Top, 1);
                ASSERT_EQ(a.Bottom, h - 1);
                const int labels = a.Left - s.th / 2 - 2;   // the last column left of the ticks
                EXPECT_EQ(inkPixels(img, 0, 0, 0, h - 1), 0) << "cut at the left edge";
                EXPECT_EQ(inkPixels(img, 0, 0, labels, 0), 0) << "cut at the top";
                EXPECT_EQ(inkPixels(img, 0, h - 1, labels, h - 1), 0) << "cut at the bottom";
                if (a.Left > s.th - 1)
                    EXPECT_GT(inkPixels(img, 0, 0, labels, h - 1), 20) << "labels beside the ticks";
                else
                    EXPECT_EQ(inkPixels(img, 0, 0, labels, h - 1), 0) << "no room, no labels";
                if (w == 95 && h == 130 && std::string(family) == "DejaVu Serif")
                    save(img, "pseudo_iptime_narrow", 3);
            }
}

TEST_F(PseudoDraw, TheLegendCaptionStaysWholeOnThePicture)
{
    // Titles on: the legend's caption stands over the bars. One that would
    // run off the picture (as "Amp1, [mV/V]" of a fitted section may) moves
    // left towards the frame; one too wide for that stands without its
    // unit. Right of the frame, above the bars, the picture holds the whole
    // caption or its name, never a part cut off, in each of the fonts.
    SectGlobals.KeyTitle = true;
    // Names of every length up to "Amplitude", so that some just fit beside
    // the bars, some only moved left, and a few not at all.
    std::vector<std::string> captions = {"mV/V", "T2, [ms]", "Rho_a, [OHm m]", "Amp1, [mV/V per ampere]"};
    for (std::size_t n = 1; n <= 9; ++n)
        captions.push_back(std::string("Amplitude").substr(0, n) + ", [mV/V]");
    std::set<std::string> seen;
    for (const char *family : {"DejaVu Sans", "DejaVu Serif"})
        for (int size : {11, 12, 14})
            for (const std::string &caption : captions) {
                SCOPED_TRACE(testing::Message() << family << " " << size << ": " << caption);
                Section s;
                paintedSection(s);
                s.Font = QFont(QString::fromLatin1(family));
                s.Font.setPixelSize(size);
                s.QuantityCaption = QString::fromStdString(caption);
                QImage img = grey(400, 300);
                s.Paint(img, "a.dat", "");
                ASSERT_TRUE(s.KeyShowLegend);
                const int edge = img.width(), lastX = s.dLastx + s.Area.Right;
                const QString whole = s.QuantityCaption, name = whole.left(whole.indexOf(QLatin1Char(',')));
                // A text's ink and width drawn alone.
                auto alone = [&](const QString &t, int &w) {
                    Canvas c(img.width(), img.height(), s.Font);
                    w = c.g.TextWidthExt(t);
                    c.g.SetTextJustify(LeftText, TopText);
                    c.g.OutTextXYext(2, 0, t);
                    return inkPixels(c.done(), 0, 0, img.width() - 1, img.height() - 1);
                };
                int wWhole = 0, wName = 0;
                const int inkWhole = alone(whole, wWhole), inkName = alone(name, wName);
                const int drawn = inkPixels(img, s.Area.Right + 2, 0, edge - 1, s.Area.Top - 1);
                ASSERT_GT(drawn, 0);
                if (s.Area.Right + 3 + wWhole <= edge) {
                    EXPECT_EQ(drawn, inkWhole);
                    seen.insert(lastX + 2 + wWhole <= edge ? "over the bars" : "moved left");
                } else {
                    EXPECT_EQ(drawn, inkName);
                    seen.insert("its name");
                }
            }
    EXPECT_EQ(seen, (std::set<std::string>{"over the bars", "moved left", "its name"}));
}

TEST_F(PseudoDraw, ContoursDrawWithEveryCountOfLevelsTheOptionsGive)
{
    // From 4 to 101 colours (the most the options' count and a colour file
    // give), with ranges as "Edit levels" and a level file give them, over
    // resistivity sections of either level choice ("Standard" and
    // "Min-max"), chargeability and signed sections: the map is painted with
    // its black contour lines and nothing stops it. With 101 colours the
    // "Min-max" levels fill the level table to its last element.
    SectControls.ShowContours = true;
    const std::string file = LevelFileText(0.5f, 2e5f);
    const std::optional<tLevelFileRange> fromFile = ParseLevelFile(file);
    ASSERT_TRUE(fromFile);
    struct Range
    {
        double lo, hi;
        bool log;
    };
    const Range ranges[] = {{fromFile->Min, fromFile->max, true}, {1, 1e6, true}, {1e-30, 1e30, true},
                            {-80, 80, false}, {0, 1e-6, false}};
    int filled = 0;
    for (int colours : {4, 11, 51, 101})
        for (tSectType kind : {Rok, Ip, Dif})
            for (int contur : {0, 1})
                for (const Range &r : ranges) {
                    if (kind != Rok && contur == 1)
                        continue; // the choice of levels is that of resistivity sections
                    SCOPED_TRACE(testing::Message() << colours << " colours, kind " << kind << ", levels " << contur
                                                    << ", " << r.lo << ".." << r.hi);
                    SectControls.ConturGroup = contur;
                    SetNewColor(RGBcolor(0, 0, 255), RGBcolor(255, 0, 0), RGBcolor(0, 255, 0), colours, Pal);
                    nFillMax_ = colours;
                    Section s;
                    float lowest = INFINITY, highest = -INFINITY;
                    s.build({0, 10, 20, 30, 40, 50, 60}, {1, 2, 4, 8, 16}, [&](int i, int j) {
                        const float v = std::pow(10.f, 0.4f * (i + j));
                        const float z = kind == Dif ? (i % 2 ? v : -v) : v;
                        lowest = std::min(lowest, z);
                        highest = std::max(highest, z);
                        return z;
                    });
                    s.fSecType = kind;
                    s.KeyLogR = kind == Rok;
                    s.KeyIP = kind == Ip;
                    s.MinX = 0;
                    s.MaxX = 60;
                    s.MaxY = 1;
                    s.MinY = 16;
                    if (!s.ApplyLevels(r.lo, r.hi, r.log))
                        continue;
                    QImage img = grey(500, 300);
                    ASSERT_NO_THROW(s.Paint(img, "a.dat", ""));
                    EXPECT_LE(s.nl_rok + s.nLevelsShift, colours - 1);
                    if (kind == Rok && contur == 1 && colours == 101 && r.log) {
                        EXPECT_EQ(s.nl_rok, 100);
                        EXPECT_EQ(s.LevRo[101], LevelAbove);
                        ++filled;
                    }
                    int black = 0;
                    for (int y = s.Area.Top; y < s.Area.Bottom; ++y)
                        for (int x = s.Area.Left; x < s.Area.Right; ++x)
                            black += px(img, x, y) == clBlack;
                    // Lines wherever a level lies within the values.
                    bool crossed = false;
                    for (int k = 1; k <= s.nl_rok + s.nLevelsShift; ++k)
                        crossed |= s.LevRo[k] > lowest && s.LevRo[k] < highest;
                    EXPECT_EQ(black > 0, crossed) << black;
                }
    EXPECT_EQ(filled, 3);
    SectControls.ConturGroup = 0;
}

TEST_F(PseudoDraw, PaintRebuildsOnlyWhenAsked)
{
    Section s;
    paintedSection(s);
    QImage first = grey(320, 200);
    s.Paint(first, "a.dat", "");
    // A changed grid shows only after a rebuild.
    for (int j = 1; j <= 4; ++j)
        (*s.ProfSect)(3, j) = 100;
    QImage again = grey(320, 200);
    s.Paint(again, "a.dat", "");
    EXPECT_EQ(again, first);
    s.KeyInit = true;
    QImage rebuilt = grey(320, 200);
    s.Paint(rebuilt, "a.dat", "");
    save(rebuilt, "pseudo_paint_rebuilt", 2);
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(px(rebuilt, s.GetXcoord(20), s.Getycoord(5)), SecColors[s.nl_rok + 1]);
}

TEST_F(PseudoDraw, NothingIsPaintedForAnEmptyOrTinySection)
{
    struct Case
    {
        const char *what;
        int w, h;
        std::function<void(Section &)> change;
    };
    const std::vector<Case> cases = {
        {"empty", 320, 200, [](Section &s) { s.KeyEmpty = true; }},
        {"one picket", 320, 200, [](Section &s) { s.nVESsect = 1; }},
        {"one level", 320, 200, [](Section &s) { s.nABsect = 1; }},
        {"24 pixels high", 320, 24, [](Section &) {}},
        {"24 pixels wide", 24, 200, [](Section &) {}},
    };
    for (const Case &c : cases) {
        Section s;
        paintedSection(s);
        c.change(s);
        QImage img = grey(c.w, c.h);
        s.Paint(img, "a.dat", "");
        EXPECT_EQ(img, grey(c.w, c.h)) << c.what;
    }
    // 25 pixels are painted.
    Section s;
    paintedSection(s);
    QImage img = grey(320, 25);
    s.Paint(img, "a.dat", "");
    EXPECT_NE(img, grey(320, 25));
}

TEST_F(PseudoDraw, PostedValuesAreCrossesAndTexts)
{
    // Three measured cells far apart; cell (1, 2) is filled but not measured.
    auto make = [](Section &s, tPost post, tValue value) {
        s.build({0, 100, 200}, {1, 10}, [](int, int) { return 40.f; });
        (*s.ProfS_Raw)(1, 2) = (*s.ProfS_Raw)(2, 2) = (*s.ProfS_Raw)(3, 1) = -2e14f;
        (*s.ProfS_Raw)(1, 1) = 1234.5f;
        (*s.ProfS_Raw)(2, 1) = 0.0567f;
        (*s.ProfS_Raw)(3, 2) = 25;
        s.fSecType = Ip;
        s.KeyLogR = false;
        s.KeyIP = true;
        s.MinX = 0;
        s.MaxX = 200;
        s.MaxY = 1;
        s.MinY = 10;
        s.MinR = 0;
        s.MaxR = 100;
        s.KeyPost = post;
        s.KeyValue = value;
    };
    struct Case
    {
        tPost post;
        tValue value;
        std::vector<QString> texts; // of the cells (1,1), (2,1), (3,2)
        const char *name;
    };
    const std::vector<Case> cases = {
        {tPost::Post, tValue::Auto, {"1235", "0.0567", "25"}, "pseudo_post_auto"},
        {tPost::Post, tValue::t2, {"1200", "0.057", "25"}, "pseudo_post_2"},
        {tPost::MapPost, tValue::t1, {"1000", "0.06", "20"}, "pseudo_mappost_1"},
        {tPost::Post, tValue::No, {}, "pseudo_post_no"},
    };
    for (const Case &c : cases) {
        Section s;
        make(s, c.post, c.value);
        QImage img = grey(400, 260);
        s.Paint(img, "a.dat", "");
        save(img, c.name, 2);
        const int cells[3][2] = {{1, 1}, {2, 1}, {3, 2}};
        // The crosses: three pixels across and three down, in black.
        for (const auto &cell : cells) {
            const int x = s.GetXcoord(s.Pksect[cell[0]]), y = s.Getycoord(s.ABsect[cell[1]]);
            for (int d = -1; d <= 1; ++d) {
                EXPECT_EQ(px(img, x + d, y), clBlack) << c.name << " " << cell[0] << "," << cell[1];
                EXPECT_EQ(px(img, x, y + d), clBlack) << c.name << " " << cell[0] << "," << cell[1];
            }
        }
        if (c.post == tPost::Post) {
            // No map; no cross where nothing was measured.
            const int x = s.GetXcoord(0), y = s.Getycoord(10);
            EXPECT_EQ(px(img, x, y), clWhite) << c.name;
            EXPECT_EQ(px(img, s.GetXcoord(100), s.Area.Top + 30), clWhite) << c.name;
        } else
            EXPECT_EQ(px(img, s.GetXcoord(100), s.Area.Top + 30), SecColors[LevelBand(s.LevRo, 40)]) << c.name;

        // The picture is that of the crosses alone with the texts added at
        // the crosses' centres, top-left aligned, in the small font.
        Section bare;
        make(bare, c.post, tValue::No);
        QImage expect = grey(400, 260);
        bare.Paint(expect, "a.dat", "");
        if (!c.texts.empty()) {
            QPainter p(&expect);
            QFont f = bare.Font;
            f.setPointSize(7);
            p.setFont(f);
            tGraphImulation g;
            g.InitGraph(&p, &expect, clWhite);
            g.SetColor(clBlack);
            g.SetTextOpaque(false, clWhite);
            for (int k = 0; k < 3; ++k)
                g.OutTextXY(bare.GetXcoord(bare.Pksect[cells[k][0]]), bare.Getycoord(bare.ABsect[cells[k][1]]),
                            c.texts[static_cast<std::size_t>(k)]);
            p.end();
        }
        EXPECT_EQ(img, expect) << c.name;
    }
}

// ------------------------------------------- runs straight into the picture

TEST_F(PseudoDraw, RunsWrittenIntoTheScanLinesAreTheLayersPixels)
{
    // Strips with many crossings in every direction, columns ascending,
    // descending and on one pixel, runs partly outside the picture, a
    // layer origin moved: painted through the layer's lines and straight
    // into the picture, pixel for pixel the same.
    nFillMax_ = 101;
    SetNewColor(RGBcolor(0, 0, 160), RGBcolor(200, 0, 0), RGBcolor(0, 220, 0), 101, Pal);
    std::vector<float> lv;
    for (int k = 1; k <= 60; ++k)
        lv.push_back(static_cast<float>(k) * 1.7f - 20);
    const tLevels Lev = levels(lv);
    auto draw = [&](bool direct, int originX, int originY, int variant) {
        DirectRuns = direct;
        QImage img(160, 90, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        tGraphImulation g;
        g.InitGraph(&p, &img, clWhite);
        g.SetOrigin(originX, originY);
        CreateMyPens();
        unsigned seed = 12345u + static_cast<unsigned>(variant);
        auto rnd = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) % 10000) / 10000.f;
        };
        for (int strip = 0; strip < 12; ++strip) {
            tVectorZ2 Z1, Z2;
            tVectorCoords X;
            const int n = 1 + strip * 7 % 40;
            int x = -30 + strip * 3;
            for (int k = 1; k <= n; ++k) {
                X[k] = x;
                if (variant == 1)
                    x -= static_cast<int>(rnd() * 6); // descending
                else
                    x += static_cast<int>(rnd() * 9); // ascending, some on one pixel
                Z1[k] = rnd() * 140 - 30;
                Z2[k] = rnd() * 140 - 30;
            }
            const int y1 = -10 + strip * 9;
            Drive_Map_X(y1, y1 + 1 + strip % 11, Z1, Z2, n, X, Lev, g);
        }
        DeleteMyPens();
        const QPoint pen = g.PenPos();
        p.end();
        DirectRuns = true;
        return std::make_pair(img, pen);
    };
    for (int variant : {0, 1})
        for (const QPoint origin : {QPoint(0, 0), QPoint(25, -7), QPoint(-40, 30)}) {
            const auto viaLines = draw(false, origin.x(), origin.y(), variant);
            const auto direct = draw(true, origin.x(), origin.y(), variant);
            EXPECT_EQ(direct.first, viaLines.first) << variant << " " << origin.x() << "," << origin.y();
            EXPECT_EQ(direct.second, viaLines.second) << "the pen ends where the lines leave it";
            if (variant == 0 && origin == QPoint(25, -7))
                save(direct.first, "pseudo_direct_runs", 3);
        }

    // A whole section with its contours, both ways.
    for (bool contours : {false, true}) {
        SectControls.ShowContours = contours;
        Section a, b;
        smallSection(a);
        smallSection(b);
        a.Out_Map_X(1, 6, 4, *a.ProfSect, a.LevRo);
        DirectRuns = false;
        b.Out_Map_X(1, 6, 4, *b.ProfSect, b.LevRo);
        DirectRuns = true;
        EXPECT_EQ(a.BackGround, b.BackGround) << contours;
    }
}

TEST_F(PseudoDraw, ANarrowWindowHidesTheLegendAndItsCaption)
{
    SectGlobals.KeyTitle = true;
    Section wide, narrow;
    paintedSection(wide);
    paintedSection(narrow);
    QImage a = grey(320, 200), b = grey(170, 200);
    wide.Paint(a, "a.dat", "");
    narrow.Paint(b, "a.dat", "");
    save(b, "pseudo_paint_narrow", 3);
    EXPECT_TRUE(wide.KeyShowLegend);
    EXPECT_FALSE(narrow.KeyShowLegend);
    // Right of the plot's ticks nothing but background.
    const tArea &n = narrow.Area;
    EXPECT_EQ(inkPixels(b, n.Right + narrow.th, 0, b.width() - 1, n.Bottom), 0);
    EXPECT_GT(inkPixels(a, wide.Area.Right + wide.th, 0, a.width() - 1, wide.Area.Bottom), 100);
}

TEST_F(PseudoDraw, PostedValuesUnderTopographyStandAtTheirPseudoDepths)
{
    // Two pickets on ground at 100 and 80 m; levels 5 and 10 m deep
    // (spacings over a depth coefficient of 2.5).
    Section s;
    s.build({0, 50}, {12.5f, 25}, [](int i, int j) { return 10.f * i + j; });
    s.fSecType = Ip;
    s.KeyLogR = false;
    s.KeyIP = true;
    s.KeyUseTopo = true;
    s.DepthCoeff = 2.5f;
    s.AltiSect[1] = 100;
    s.AltiSect[2] = 80;
    s.MinX = 0;
    s.MaxX = 50;
    s.MaxY = 100;
    s.MinY = 70;
    s.MinR = 0;
    s.MaxR = 30;
    s.KeyPost = tPost::Post;
    s.KeyValue = tValue::No;
    QImage img = grey(300, 220);
    s.Paint(img, "topo.dat", "");
    save(img, "pseudo_post_topo", 2);
    EXPECT_EQ(s.Getycoord(100), s.Area.Top);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            const int x = s.GetXcoord(s.Pksect[i]);
            const int y = s.Getycoord(s.AltiSect[i] - s.ABsect[j] / 2.5f);
            EXPECT_EQ(px(img, x - 1, y), clBlack) << i << "," << j;
            EXPECT_EQ(px(img, x + 1, y), clBlack) << i << "," << j;
            EXPECT_EQ(px(img, x, y - 1), clBlack) << i << "," << j;
            EXPECT_EQ(px(img, x, y + 1), clBlack) << i << "," << j;
        }
    // Picket 2's first level: 80 - 5 = 75 m, four fifths of the way down.
    const int h = s.Area.Bottom - s.Area.Top - 1;
    EXPECT_NEAR(s.Getycoord(75), s.Area.Top + h * 25 / 30.0, 1);
}
