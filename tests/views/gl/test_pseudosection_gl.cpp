// A pseudo-section under topography, drawn by OpenGL (Mesa's software
// renderer under xvfb-run in the tests). With TOLVANE_SHOTS set the
// pictures are saved there as PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "platform/Prompter.h"
#include "support/levels.h"
#include "support/pictures.h"
#include "views/PseudoSection.h"
#include "views/SectionOptions.h"
#include "views/map_gl05_draw.h"

namespace {

void save(const QImage &img, const char *name, int scale = 3)
{
    if (picturesWanted())
        savePicture(img.scaled(img.width() * scale, img.height() * scale), QString::fromLatin1(name) + ".png");
}

std::int32_t px(const QImage &img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

// Five pickets 0..100 m on ground rising from 10 to 30 m; four levels whose
// pseudo-depths are 1 to 4 m, holding 10, 20, 30 and 40: the bands lie
// parallel to the surface. One pixel per metre across, five per metre down.
struct TopoSection : tPseudoSection
{
    static float alti(float x) { return 10 + x / 5; }
    TopoSection(bool topo)
    {
        nVESsect = 5;
        nABsect = 4;
        for (int i = 1; i <= 5; ++i) {
            Pksect[i] = 25.f * (i - 1);
            AltiSect[i] = alti(Pksect[i]);
        }
        for (int j = 1; j <= 4; ++j)
            ABsect[j] = MNsect[j] = 2.5f * j;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 4; ++j)
                (*ProfSect)(i, j) = (*ProfS_Raw)(i, j) = 10.f * j;
        fSecType = Ip;
        KeyLogR = false;
        KeyEmpty = false;
        KeyUseTopo = topo;
        DepthCoeff = 2.5f;
        Area = {0, 0, 101, 121};
        MinX = X0 = 0;
        MaxX = 100;
        ScaleX = 1;
        MaxY = 30;
        MinY = 6;
        ScaleY = 5;
        LevRo = levels({15, 25, 35});
        nl_rok = 3;
    }
    // Row of the map at the altitude y.
    double row(double y) const { return (MaxY - y) * ScaleY + Area.Top; }
};

class PseudoGL : public testing::Test
{
protected:
    void SetUp() override
    {
        resetSectionOptions();
        SetDefaultPalette(true);
    }
    void TearDown() override
    {
        resetSectionOptions();
        ResetColorScale();
        map_gl05::ResetGL();
    }
};

// The whole window of a chargeability section (0 .. 50) painted into a
// 360 x 240 picture, saved under name.
QImage paintWindow(TopoSection &s, const char *name)
{
    s.MinR = 0;
    s.MaxR = 50;
    s.KeyIP = true;
    QImage img(360, 240, QImage::Format_RGB32);
    img.fill(Qt::gray);
    s.Paint(img, "topo.dat", "");
    save(img, name, 2);
    return img;
}

} // namespace

TEST_F(PseudoGL, BandsFollowTheTerrainLine)
{
    for (bool contours : {false, true}) {
        SectControls.ShowContours = contours;
        TopoSection s(true);
        s.Out_Map_X(1, s.nVESsect, s.nABsect, *s.ProfSect, s.LevRo);
        EXPECT_TRUE(s.KeyUseTopo);
        const QImage &m = s.BackGround;
        save(m, contours ? "pseudo_topo_contours" : "pseudo_topo");
        ASSERT_EQ(m.size(), QSize(101, 121));
        for (int x = 2; x <= 98; x += 4) {
            const double a = TopoSection::alti(static_cast<float>(x));
            // White above the surface, the surface line on it.
            for (int y = 0; y < s.row(a) - 2; ++y)
                ASSERT_EQ(px(m, x, y), clWhite) << x << "," << y;
            bool line = false;
            for (int y = static_cast<int>(s.row(a)) - 1; y <= s.row(a) + 1; ++y)
                line = line || px(m, x, y) == clBlack;
            EXPECT_TRUE(line) << "surface line at " << x;
            // Band k from depth k - 0.5 to k + 0.5 below the surface (the
            // first from depth 1, the last to depth 4).
            const double depth[] = {1.25, 1.75, 2.75, 3.75};
            const int band[] = {1, 2, 3, 4};
            for (int k = 0; k < 4; ++k) {
                const int y = static_cast<int>(std::lround(s.row(a - depth[k])));
                EXPECT_EQ(px(m, x, y), SecColors[band[k]]) << "column " << x << " depth " << depth[k];
            }
            // Nothing below the deepest level.
            for (int y = static_cast<int>(s.row(a - 4)) + 2; y < 121; ++y)
                ASSERT_EQ(px(m, x, y), clWhite) << x << "," << y;
        }
    }
}

TEST_F(PseudoGL, WithoutOpenGLTheSectionIsDrawnWithoutTopography)
{
    ScriptedPrompter p;
    PrompterScope scope(&p);
    map_gl05::ResetGL();
    map_gl05::InjectGLFailure("the rendering context could not be created");
    TopoSection s(true), plain(false);
    // The plain section on a spacing axis: smallest spacing on top.
    for (TopoSection *t : {&s, &plain}) {
        t->MaxY = 2.5f;
        t->MinY = 10;
        t->ScaleY = -120 / 7.5f;
    }
    s.Out_Map_X(1, 5, 4, *s.ProfSect, s.LevRo);
    plain.Out_Map_X(1, 5, 4, *plain.ProfSect, plain.LevRo);
    save(s.BackGround, "pseudo_topo_refused");
    EXPECT_FALSE(s.KeyUseTopo);
    ASSERT_FALSE(s.BackGround.isNull());
    EXPECT_EQ(s.BackGround, plain.BackGround);
    EXPECT_EQ(px(s.BackGround, 50, 70), SecColors[3]);
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_NE(p.shown[0].text.find("without topography"), std::string::npos);
}

TEST_F(PseudoGL, PaintedWindowUnderTopography)
{
    SectControls.ShowContours = true;
    TopoSection s(true);
    const QImage img = paintWindow(s, "pseudo_paint_topo");
    ASSERT_TRUE(s.KeyUseTopo);
    const tArea &a = s.Area;
    // The depth axis is the altitude: 30 m on top, 6 m at the bottom.
    EXPECT_EQ(s.Getycoord(30), a.Top);
    EXPECT_EQ(s.Getycoord(6), a.Bottom - 1);
    for (int x = a.Left + 3; x < a.Right - 3; x += 5) {
        const float pk = s.XtoPK(x);
        const double surface = s.Getycoord(TopoSection::alti(pk));
        // White above the terrain line, bands below it down to the deepest level.
        EXPECT_EQ(px(img, x, static_cast<int>(surface) - 3), clWhite) << x;
        const int mid = s.Getycoord(TopoSection::alti(pk) - 2.75f);
        EXPECT_EQ(px(img, x, mid), SecColors[LevelBand(s.LevRo, 27.5f)]) << x;
        if (const int below = s.Getycoord(TopoSection::alti(pk) - 4) + 3; below < a.Bottom) {
            EXPECT_EQ(px(img, x, below), clWhite) << x;
        }
    }
}

TEST_F(PseudoGL, PaintedWindowWithoutOpenGLUsesTheSpacingAxis)
{
    ScriptedPrompter p;
    PrompterScope scope(&p);
    map_gl05::ResetGL();
    map_gl05::InjectGLFailure("the rendering context could not be created");
    TopoSection s(true);
    const QImage img = paintWindow(s, "pseudo_paint_topo_refused");
    EXPECT_FALSE(s.KeyUseTopo);
    EXPECT_EQ(s.MaxY, 2.5f);
    EXPECT_EQ(s.MinY, 10.f);
    const tArea &a = s.Area;
    EXPECT_EQ(s.Getycoord(2.5f), a.Top);
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x)
            ASSERT_NE(px(img, x, y), clWhite) << x << "," << y;
    EXPECT_EQ(p.shown.size(), 1u);
}

TEST_F(PseudoGL, TheVerticalAxisUnderTopographyIsCaptionedAsAnElevation)
{
    // With titles on, the caption over the depth labels names the axis:
    // an elevation under topography, the options' spacing caption without
    // it (also when OpenGL fails and the section falls back to spacings).
    struct Case
    {
        bool failGL;
        const char *caption;
    };
    for (const Case c : {Case{false, "Alt, m"}, Case{true, "R, m"}}) {
        ScriptedPrompter p;
        PrompterScope scope(&p);
        map_gl05::ResetGL();
        if (c.failGL)
            map_gl05::InjectGLFailure("the rendering context could not be created");
        SectGlobals.KeyTitle = true;
        TopoSection s(true);
        const QImage img = paintWindow(s, c.failGL ? "pseudo_caption_spacing" : "pseudo_caption_altitude");
        EXPECT_EQ(s.KeyUseTopo, !c.failGL);
        EXPECT_EQ(s.DepthCaption(), QString::fromLatin1(c.caption));
        // Over the depth labels, above the top one: the caption's ink, as
        // much as the caption has drawn alone.
        auto ink = [](const QImage &im, int x1, int x2, int rows) {
            int n = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = x1; x <= x2; ++x)
                    n += (im.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            return n;
        };
        const int rows = s.Area.Top - s.th - 1;
        auto alone = [&](const QString &text) {
            QImage ref(img.size(), QImage::Format_RGB32);
            ref.fill(Qt::white);
            QPainter rp(&ref);
            rp.setFont(s.Font);
            tGraphImulation g;
            g.InitGraph(&rp, &ref, clWhite);
            g.SetColor(clBlack);
            g.SetTextJustify(LeftText, TopText);
            g.OutTextXYext(2, 0, text);
            rp.end();
            return ink(ref, 0, ref.width() - 1, rows);
        };
        // In this narrow window it may stand without its unit.
        const QString whole = QString::fromLatin1(c.caption), name = whole.left(whole.indexOf(QLatin1Char(',')));
        const int drawn = ink(img, 0, s.Area.Left - 2, rows);
        EXPECT_TRUE(drawn == alone(whole) || drawn == alone(name)) << c.caption;
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(PseudoGL, ElevationLabelsReadTheValuesOfTheirTicks)
{
    // Ground from 495 to 515 m, the section down to 491 m: in a window
    // whose height gives elevation ticks every 7.5 or 2.5 m the labels read
    // the ticks' own values (497.5, 505, 512.5, not 498 or 513).
    SectControls.ShowContours = false;
    TopoSection s(true);
    for (int i = 1; i <= 5; ++i)
        s.AltiSect[i] += 485;
    s.MinR = 0;
    s.MaxR = 50;
    s.KeyIP = true;
    QImage img;
    double step = 0;
    for (int h = 80; h <= 400 && step == 0; h += 4) {
        s.MaxY = 515;
        s.MinY = 491;
        s.KeyInit = true;
        img = QImage(360, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        s.Paint(img, "topo.dat", "");
        ASSERT_TRUE(s.KeyUseTopo);
        const double d = s.Lev_Y[2] - s.Lev_Y[1];
        if (s.nl_Y >= 3 && (d == 7.5 || d == 2.5))
            step = d;
    }
    ASSERT_GT(step, 0);
    save(img, "pseudo_topo_elevation_labels", 2);
    // The labels as the values' own texts, drawn alone where the window
    // draws them: right-aligned left of the depth ticks.
    QImage ref(img.size(), QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter rp(&ref);
    rp.setFont(s.Font);
    tGraphImulation g;
    g.InitGraph(&rp, &ref, clWhite);
    g.SetColor(clBlack);
    g.SetTextJustify(RightText, CenterText);
    int fractional = 0;
    for (int i = 1; i <= s.nl_Y; ++i) {
        const double v = s.Lev_Y[i];
        fractional += v != std::floor(v);
        g.OutTextXY(s.Area.Left - (s.th / 2 + 1), s.Getycoord(s.Lev_Y[i]), QString::number(v, 'g', 6));
    }
    rp.end();
    EXPECT_GE(fractional, 1);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x <= s.Area.Left - s.th / 2 - 2; ++x)
            ASSERT_EQ(px(img, x, y), px(ref, x, y)) << x << "," << y << " step " << step;
}
