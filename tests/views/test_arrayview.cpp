#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <set>

#include "datamodel/Derive.h"
#include "support/pictures.h"
#include "support/synthetic.h"
#include "views/ArrayView.h"

namespace {

class ArrayViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        ResetColorScale();
    }
    void TearDown() override
    {
        Vari.reset();
        ResetColorScale();
    }

    // A Wenner profile with a smooth resistivity anomaly.
    static void loadWenner()
    {
        auto r = synth::wenner(24, 5, 6);
        for (auto &q : r) {
            const float x = (q.xA + q.xB) / 2;
            q.rho = 100 * (1 + 0.6f * std::sin(x / 12)) * (1 + std::fabs(q.xB - q.xA) / 60);
        }
        ASSERT_TRUE(synth::loadMeasured(r));
    }

    tArrayView v;
    tArrayViewEnv env;
};

std::set<QRgb> coloursIn(const QImage &img, QRect r)
{
    std::set<QRgb> s;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            s.insert(img.pixel(x, y) & 0xFFFFFF);
    return s;
}

} // namespace

TEST_F(ArrayViewTest, MeasuredDataGetsAColourMapAndLegend)
{
    loadWenner();
    QImage pic(700, 300, QImage::Format_RGB32);
    v.Paint(pic, 120, env);
    EXPECT_EQ(v.Caption, CaptionData);
    EXPECT_FALSE(v.keyInit);
    ASSERT_GT(v.nl_rok, 1);
    EXPECT_LE(v.nl_rok, nFillMax_ - 1);
    ASSERT_FALSE(v.BackGround.isNull());
    // The map uses several colours of the scale and nothing else.
    std::set<QRgb> scale;
    for (int i = 1; i <= nFillMax_; ++i)
        scale.insert(static_cast<QRgb>(toQColor(SecColors[i]).rgb()) & 0xFFFFFF);
    scale.insert(0xFFFFFF);
    const auto used = coloursIn(v.BackGround, v.BackGround.rect());
    int bands = 0;
    for (QRgb c : used) {
        EXPECT_TRUE(scale.count(c)) << std::hex << c;
        bands += c != 0xFFFFFF;
    }
    EXPECT_GE(bands, 3);
    EXPECT_EQ(v.BackGroundColor.width(), 120);
    // The spacing label runs upwards left of the tick labels, centred on
    // half the plot's height.
    QRect label;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < 16; ++x)
            if (pic.pixelColor(x, y) != QColor(Qt::white))
                label |= QRect(x, y, 1, 1);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_GT(label.height(), label.width());
    EXPECT_NEAR(label.center().y(), v.Area.Bottom / 2, 3);
    if (const char *dir = std::getenv("TOLVANE_SHOTS")) {
        pic.save(QString::fromLocal8Bit(dir) + "/arrayview_plot.png");
        v.BackGroundColor.save(QString::fromLocal8Bit(dir) + "/arrayview_legend.png");
    }
}

TEST_F(ArrayViewTest, PicturesAreRebuiltOnlyOnRequest)
{
    loadWenner();
    QImage pic(600, 260, QImage::Format_RGB32);
    v.Paint(pic, 100, env);
    const QImage first = v.BackGround;
    // A change without a rebuild request keeps the stored map.
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].Rho_A *= (i % 2 ? 5.0f : 0.2f);
    v.Paint(pic, 100, env);
    EXPECT_EQ(v.BackGround, first);
    v.keyInit = true;
    v.Paint(pic, 100, env);
    EXPECT_NE(v.BackGround, first);
}

TEST_F(ArrayViewTest, RangeFromFewCellsAndAccuracyMode)
{
    // Three cells of 100 Ohm.m: the range is their value (the legend's
    // picker widens it), not a range of no reading.
    ASSERT_TRUE(synth::loadMeasured({synth::pp(0, 5), synth::pp(5, 10), synth::pp(10, 15)}));
    QImage pic(400, 200, QImage::Format_RGB32);
    v.Paint(pic, 80, env);
    EXPECT_FLOAT_EQ(v.MinR, 100);
    EXPECT_FLOAT_EQ(v.MaxR, 100);
    ASSERT_GE(v.nl_rok, 1);
    EXPECT_GE(v.LevRo[1], 90 * 0.999f);
    EXPECT_LE(v.LevRo[v.nl_rok], 110 * 1.001f);

    Vari.reset();
    loadWenner();
    Vari.smMode = smAccuracy;
    v.keyInit = true;
    v.Paint(pic, 80, env);
    EXPECT_EQ(v.MinR, 0);
}

TEST_F(ArrayViewTest, TheLegendOfAFewReadingsReadsTheirValues)
{
    // Four Wenner readings of 100 .. 130 Ohm.m (three at a = 1, one at
    // a = 2): the legend's levels lie within the readings' values, in either
    // scale, also with the range widened by "Contours" > "Max".
    const std::vector<synth::Reading> r = {synth::q4(8.5f, 11.5f, 9.5f, 10.5f, 100),
                                           synth::q4(9.5f, 12.5f, 10.5f, 11.5f, 110),
                                           synth::q4(10.5f, 13.5f, 11.5f, 12.5f, 120),
                                           synth::q4(7, 13, 9, 11, 130)};
    struct Case
    {
        int mode;
        float kmax;
        float lo, hi;
    };
    for (const Case c : {Case{smResist, 1, 100, 130}, Case{smAccuracy, 1, 0, 0.3f}, Case{smResist, 2, 100, 260}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " Kmax " << c.kmax);
        Vari.reset();
        ASSERT_TRUE(synth::loadMeasured(r));
        for (long i = 1; i <= Vari.Ndata; ++i)
            Vari.Data[i].er_real = 0.1f * static_cast<float>(i - 1);
        Vari.smMode = static_cast<decltype(Vari.smMode)>(c.mode);
        v.Kmax = c.kmax;
        v.keyInit = true;
        QImage pic(600, 240, QImage::Format_RGB32);
        v.Paint(pic, 100, env);
        ASSERT_GE(v.nl_rok, 2);
        EXPECT_GE(v.LevRo[1], c.lo - 1e-3f * std::max(1.f, c.lo));
        EXPECT_LE(v.LevRo[v.nl_rok], c.hi * 1.001f + 1e-3f);
        EXPECT_GT(v.LevRo[v.nl_rok], v.LevRo[1] + (c.hi - c.lo) / 2);
    }
}

TEST_F(ArrayViewTest, LinearRangeWithANonNumberKeepsTheOldRange)
{
    loadWenner();
    Vari.smMode = smAccuracy;
    QImage pic(400, 200, QImage::Format_RGB32);
    v.Paint(pic, 80, env);
    const float lo = v.MinR, hi = v.MaxR;
    (*v.ProfSec)(2, 1) = std::nanf("");
    v.MinMax();
    EXPECT_TRUE(v.RNan);
    EXPECT_EQ(v.MinR, lo);
    EXPECT_EQ(v.MaxR, hi);
}

TEST_F(ArrayViewTest, LogarithmicMapWithCellsAtOrBelowZero)
{
    loadWenner();
    Vari.smMode = smTeorRo; // synthetic resistivity: drawn in logarithms
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].Rho_A_Synth = i % 5 == 0 ? 0.0f : (i % 7 == 0 ? -5.0f : Vari.Data[i].Rho_A);
    QImage pic(600, 260, QImage::Format_RGB32);
    EXPECT_NO_THROW(v.Paint(pic, 100, env));
    EXPECT_TRUE(std::isfinite(v.MinR));
    EXPECT_TRUE(std::isfinite(v.MaxR));
    EXPECT_GT(v.nl_rok, 0);
}

TEST_F(ArrayViewTest, SequenceShowsEntriesWithoutMap)
{
    loadWenner();
    Vari.Status = 2;
    Vari.Data[3].er = 255;
    Vari.Data[4].er = 2; // deleted entry
    for (long i = 1; i <= Vari.Ndata; ++i)
        if (i != 4)
            Vari.Data[i].er = 255;
    QImage pic(600, 260, QImage::Format_RGB32);
    v.Paint(pic, 100, env);
    EXPECT_EQ(v.Caption, CaptionArray);
    auto at = [&](long i) {
        const tData1 &d = Vari.Data[i];
        int x = v.GetXcoord(Vari.Pk[d.nPKi]), y = v.Getycoord(Vari.AB[d.nABi]);
        return pic.pixelColor(x + 3, y + 3); // corner of a square, outside a cross
    };
    EXPECT_EQ(at(4), QColor(255, 0, 0));
    EXPECT_EQ(at(3), QColor(Qt::white));
    const tData1 &d3 = Vari.Data[3];
    EXPECT_EQ(pic.pixelColor(v.GetXcoord(Vari.Pk[d3.nPKi]), v.Getycoord(Vari.AB[d3.nABi])), QColor(0, 0, 0));
}

TEST_F(ArrayViewTest, ConversionsAndNearestReading)
{
    loadWenner();
    QImage pic(600, 260, QImage::Format_RGB32);
    v.Paint(pic, 100, env);
    EXPECT_EQ(v.GetXcoord(v.First_N), v.Area.Left);
    EXPECT_EQ(v.Getycoord(0), v.Area.Top);
    EXPECT_FLOAT_EQ(v.XtoPK(-100), v.First_N);
    EXPECT_FLOAT_EQ(v.XtoPK(5000), v.Last_N);
    EXPECT_FLOAT_EQ(v.YtoR(-100), 0);
    EXPECT_FLOAT_EQ(v.YtoR(5000), Vari.AB[Vari.nAB]);
    EXPECT_EQ(v.GetXcoord(-1e16f), -3000); // absent electrodes far outside
    for (long i : {1L, 7L, Vari.Ndata}) {
        const tData1 &d = Vari.Data[i];
        EXPECT_EQ(v.FindClosest(Vari.Pk[d.nPKi], Vari.AB[d.nABi], 1, Vari.Ndata), i);
    }
}

TEST_F(ArrayViewTest, EquallyNearReadingsGoToTheLowerNumber)
{
    auto r = synth::wenner(12, 5, 3);
    r.push_back(r[4]); // the same quadripole again, last
    ASSERT_TRUE(synth::loadMeasured(r));
    QImage pic(600, 260, QImage::Format_RGB32);
    v.Paint(pic, 100, env);
    const tData1 &d = Vari.Data[5];
    EXPECT_EQ(v.FindClosest(Vari.Pk[d.nPKi], Vari.AB[d.nABi], 1, Vari.Ndata), 5);
    EXPECT_EQ(v.FindClosest(Vari.Pk[d.nPKi], Vari.AB[d.nABi], 6, Vari.Ndata), Vari.Ndata);
}

TEST_F(ArrayViewTest, LegendTicksSitOnTheirBoundaries)
{
    tLevels Lev;
    int nl = 0;
    SelectLevel(100, 1000, 10, nl, 100, Lev); // many geometric levels
    ASSERT_GE(nl, 50);
    const int top = 16;
    const double dy = 300.0 / (nl + 1);
    ASSERT_LT(dy, 5);
    // Level i is the boundary below bar nl - i + 1 (bars counted from the top).
    for (int i : {1, nl / 2, nl})
        EXPECT_NEAR(tArrayView::LegendTickY(Lev[i], nl, Lev, top, dy, false), top + (nl - i + 1) * dy, 0.05) << i;
    EXPECT_TRUE(std::isnan(tArrayView::LegendTickY(0, nl, Lev, top, dy, false)));
    EXPECT_TRUE(std::isnan(tArrayView::LegendTickY(5000, nl, Lev, top, dy, false)));

    // Linear and signed levels, negative values included.
    Select_Level_lin(10, -10, nl, 90, Lev);
    const double dy2 = 250.0 / (nl + 1);
    for (int i : {1, nl / 3, nl})
        EXPECT_NEAR(tArrayView::LegendTickY(Lev[i], nl, Lev, top, dy2, true), top + (nl - i + 1) * dy2, 0.05) << i;
}

namespace {

// A plot height at which some depth-axis tick has more figures with one
// extra digit than without (a tick step of 3.33 for a 30 m deep line);
// 0 when there is none.
int heightWithThirds(tArrayView &v, const tArrayViewEnv &env)
{
    for (int h = 150; h <= 420; h += 2) {
        QImage pic(700, h, QImage::Format_RGB32);
        v.keyInit = true;
        v.Paint(pic, 120, env);
        for (int i = 1; i <= v.nl_Y; ++i) {
            Vari.Add_figure = 1;
            const std::string one = RealToStr(v.Lev_Y[i]);
            Vari.Add_figure = 0;
            if (one != RealToStr(v.Lev_Y[i]))
                return h;
        }
    }
    return 0;
}

} // namespace

TEST_F(ArrayViewTest, AxisAndLegendLabelsIgnoreTheFiguresAPickLeaves)
{
    loadWenner();
    const int h = heightWithThirds(v, env);
    ASSERT_GT(h, 0);
    QImage before(700, h, QImage::Format_RGB32), after(700, h, QImage::Format_RGB32);
    v.keyInit = true;
    v.Paint(before, 120, env);
    const QImage legendBefore = v.BackGroundColor;
    // A pick shows its position with one extra figure and leaves the global so.
    Vari.Add_figure = 1;
    v.keyInit = true;
    v.Paint(after, 120, env);
    EXPECT_EQ(after, before);
    EXPECT_EQ(v.BackGroundColor, legendBefore);
    // Repaints without a rebuild too.
    Vari.Add_figure = 1;
    v.Paint(after, 120, env);
    EXPECT_EQ(after, before);
}

TEST_F(ArrayViewTest, DepthLabelsStayClearOfTheSpacingLabel)
{
    // Wide tick texts ("0.075", "3.33") and narrow ones, in a font of wide
    // figures (the plot's face is replaced by whatever the platform has): a
    // blank column always separates the vertical spacing label from the
    // tick labels.
    struct Case { float step; int h; };
    for (const Case c : {Case{5, 0}, Case{0.125f, 300}, Case{0.01f, 260}, Case{0.002f, 300}, Case{40, 300}}) {
        Vari.reset();
        ASSERT_TRUE(synth::loadMeasured(synth::wenner(24, c.step, 6)));
        tArrayView w;
        w.Font = QFont(QStringLiteral("DejaVu Sans Mono"));   // wide figures
        w.Font.setPixelSize(15);
        w.Font.setBold(true);
        const int h = c.h ? c.h : heightWithThirds(w, env);
        ASSERT_GT(h, 0);
        QImage pic(700, h, QImage::Format_RGB32);
        w.keyInit = true;
        w.Paint(pic, 120, env);
        auto inkIn = [&](int x) {   // below the electrodes, above the picket axis labels
            for (int y = w.Area.Top + 2; y < w.Area.Bottom; ++y)
                if ((pic.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return true;
            return false;
        };
        int x = 0;
        while (x < w.Area.Left && !inkIn(x))
            ++x;   // left edge of the spacing label
        ASSERT_LT(x, 8) << c.step;
        while (x < w.Area.Left && inkIn(x))
            ++x;   // across it
        ASSERT_LT(x, w.Area.Left) << c.step;
        EXPECT_FALSE(inkIn(x)) << c.step;
        // Beyond the gap: the tick labels, ending two pixels left of the plot.
        int right = w.Area.Left - 1;
        while (right > x && !inkIn(right))
            --right;
        EXPECT_GT(right, x) << c.step;
        EXPECT_LE(right, w.Area.Left - 2) << c.step;
    }
}

TEST_F(ArrayViewTest, PicketLabelsReadTheValuesOfTicksEvery7_5m)
{
    // 24 electrodes 5 m apart (0 .. 115 m) on a view wide enough for ticks
    // every 7.5 m: the labels read 0, 7.5, 15, ..., 112.5 as the ticks' own
    // values, not 8, 23, 38 or 113.
    loadWenner();
    int width = 0;
    QImage pic;
    for (int w = 500; w <= 1600 && width == 0; w += 10) {
        pic = QImage(w, 300, QImage::Format_RGB32);
        v.keyInit = true;
        v.Paint(pic, 120, env);
        if (v.nl_X >= 2 && v.Lev_X[2] - v.Lev_X[1] == 7.5f)
            width = w;
    }
    ASSERT_GT(width, 0);
    savePicture(pic, "arrayview_ticks_7_5.png");
    // The expected labels, each clear of the one before it, drawn alone.
    QImage ref(pic.size(), QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter p(&ref);
    p.setFont(v.Font);
    tGraphImulation g;
    g.InitGraph(&p, &ref, clWhite);
    g.SetColor(clBlack);
    g.SetTextJustify(CenterText, TopText);
    const QFontMetrics fm(v.Font, &ref);
    int lastRight = 0, drawn = 0;
    for (int i = 1; i <= v.nl_X; ++i) {
        const QString t = QString::number(7.5 * (i - 1) + v.Lev_X[1], 'g', 6);
        const int x = v.GetXcoord(v.Lev_X[i] - Vari.ShiftX), tw = fm.horizontalAdvance(t);
        const int left = x - tw / 2;
        if (left > lastRight && left + tw <= width) {
            g.OutTextXY(x, v.Area.Bottom + 1, t);
            lastRight = left + tw;
            ++drawn;
        }
    }
    p.end();
    EXPECT_GE(drawn, 5);
    for (int y = v.Area.Bottom + 1; y < pic.height(); ++y)
        for (int x = v.Area.Left; x < v.Area.Right; ++x)
            ASSERT_EQ(pic.pixel(x, y), ref.pixel(x, y)) << x << "," << y;
}

TEST_F(ArrayViewTest, DeepestLevelIsDrawnInsideTheFrame)
{
    // The marks of the deepest readings stand fully inside the frame: the
    // frame's bottom line is unbroken grey and no mark pixel lies on or
    // below it.
    for (bool map : {true, false}) {
        Vari.reset();
        loadWenner();
        tArrayView w;
        w.KeyIso = map;
        QImage pic(700, 300, QImage::Format_RGB32);
        w.Paint(pic, 120, env);
        const int frameRow = w.Area.Bottom - 1;
        for (int x = w.Area.Left; x <= w.Area.Right - 1; ++x)
            ASSERT_EQ(pic.pixelColor(x, frameRow), toQColor(clGray)) << x;
        int deepestMarks = 0;
        for (long i = 1; i <= Vari.Ndata; ++i) {
            const tData1 &d = Vari.Data[i];
            if (d.nABi != Vari.nAB)
                continue;
            const int x = w.GetXcoord(Vari.Pk[d.nPKi]), y = w.Getycoord(Vari.AB[d.nABi]);
            EXPECT_LE(y + 3, frameRow - 1) << i;
            EXPECT_EQ(pic.pixelColor(x, y + 2), toQColor(clBlue)) << i;   // the cross's lower arm
            ++deepestMarks;
        }
        EXPECT_GT(deepestMarks, 0);
        // The level still maps back to the deepest spacing.
        EXPECT_FLOAT_EQ(w.YtoR(w.Getycoord(Vari.AB[Vari.nAB])), Vari.AB[Vari.nAB]);
    }
}

TEST_F(ArrayViewTest, MarksRepeatedAtOnePlaceShowTheLastReadingThere)
{
    // The line measured three times over (its readings three times, one
    // place each): at every place the mark of the last reading there is on
    // top, a red square of a bad reading over the crosses before it, a blue
    // cross over a square before it (the square's corner stays red).
    auto once = synth::wenner(24, 5, 6);
    std::vector<synth::Reading> r;
    for (int pass = 0; pass < 3; ++pass)
        r.insert(r.end(), once.begin(), once.end());
    ASSERT_TRUE(synth::loadMeasured(r));
    const long n = static_cast<long>(once.size());
    ASSERT_EQ(Vari.Ndata, 3 * n);
    // Reading k of the line: which of its three passes are bad.
    const auto badPasses = [](long k) { return static_cast<int>(k % 8); }; // bits 0, 1, 2
    for (long k = 0; k < n; ++k)
        for (int pass = 0; pass < 3; ++pass)
            Vari.Data[1 + k + pass * n].er = (badPasses(k) >> pass) & 1 ? 99 : 0;
    Vari.Options.ErrE = 10;
    QImage pic(700, 300, QImage::Format_RGB32);
    v.Paint(pic, 120, env);
    for (long k = 0; k < n; ++k) {
        const tData1 &d = Vari.Data[1 + k];
        const int x = v.GetXcoord(Vari.Pk[d.nPKi]), y = v.Getycoord(Vari.AB[d.nABi]);
        const int bad = badPasses(k);
        const bool lastBad = (bad >> 2) & 1;
        EXPECT_EQ(pic.pixelColor(x, y), lastBad ? QColor(255, 0, 0) : toQColor(clBlue)) << k;
        // A corner of a square: a cross drawn after it never covers it.
        if (bad != 0) {
            EXPECT_EQ(pic.pixelColor(x + 3, y + 3), QColor(255, 0, 0)) << k;
        }
    }
}
