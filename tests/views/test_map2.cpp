/*
 * Checks the global colour scale (`SecColors`, `nFillMax_`, `Pal`) and the strip fill
 * `Drive_Map_X`. The scale is shared global state, so the fixture resets it before and after each
 * test. Colour tests call the mutators (`SetDefaultPalette`, `LighterColors`, `SetNewColor`,
 * `DivideColors`, `RemoveColors`, `MakePalette`) and read the globals back. Strip tests paint into
 * a small image through `tGraphImulation`, creating pens before `Drive_Map_X` and deleting them
 * after. They then map each pixel back to a band index by matching it against the scale.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/RangeError.h"
#include "views/Map2.h"

namespace {

class ColourScale : public testing::Test
{
protected:
    // Resetting in both `SetUp` and `TearDown` keeps one test's changes to the globals from
    // reaching the next.
    void SetUp() override { ResetColorScale(); }
    void TearDown() override { ResetColorScale(); }
};

std::int32_t rgb(int r, int g, int b) { return RGBcolor(r, g, b); }

} // namespace

TEST_F(ColourScale, DefaultScaleAtStart)
{
    // The default scale has 11 colours; `Pal` stays null until `MakePalette` is called, even after
    // `ChangePalette`.
    EXPECT_EQ(nFillMax_, 11);
    EXPECT_EQ(SecColors[1], rgb(0, 0, 0));
    EXPECT_EQ(SecColors[11], rgb(170, 0, 0));
    EXPECT_EQ(MyColors[2], 0x02AA0000);
    EXPECT_EQ(BraskoColors[17], rgb(96, 0, 96));
    EXPECT_TRUE(Pal.isNull());
    ChangePalette(Pal);
    EXPECT_TRUE(Pal.isNull());

    // `SetDefaultPalette(true)` switches to a 17-colour scale and `false` switches back to 11.
    SetDefaultPalette(true);
    EXPECT_EQ(nFillMax_, 17);
    EXPECT_EQ(SecColors[1], rgb(0, 0, 128));
    SetDefaultPalette(false);
    EXPECT_EQ(nFillMax_, 11);
}

TEST_F(ColourScale, GetIcolorRoundsHalfToEvenAndIgnoresTopBytes)
{
    // Each channel is interpolated at position 1 of length 2 and rounded half to even: red 0.5
    // gives 0, green 1.5 gives 2, blue 127.5 gives 128.
    EXPECT_EQ(GetIcolor(rgb(0, 0, 0), rgb(1, 3, 255), 2, 1), rgb(0, 2, 128));
    // The inputs differ only in their top byte, yet the result depends on the low three bytes
    // alone.
    EXPECT_EQ(GetIcolor(0x7F000000 | 0x102030, 0x00102030, 5, 3), 0x02102030);
    EXPECT_EQ(GetIcolor(rgb(10, 20, 30), rgb(200, 0, 0), 0, 0), rgb(10, 20, 30)); // no length: the start
}

TEST_F(ColourScale, LighterAndGradient)
{
    SecColors[1] = rgb(255, 0, 0);
    LighterColors(Pal);
    // Each channel moves a third of the way toward 255: 0 + (255 - 0) / 3 = 85, while 255 stays
    // put; the count is unchanged.
    EXPECT_EQ(SecColors[1], rgb(255, 85, 85));
    EXPECT_EQ(nFillMax_, 11);

    const auto lo = rgb(0, 0, 255), mid = rgb(255, 255, 255), hi = rgb(255, 0, 0);
    // With 11 colours, slot 1 is `Lo`, slot 6 is `Mid` and slot 11 is `Hi`; slot 3 is step 2 of 5
    // from `Lo` toward `Mid`.
    SetNewColor(lo, hi, mid, 11, Pal);
    EXPECT_EQ(SecColors[1], lo);
    EXPECT_EQ(SecColors[6], mid);
    EXPECT_EQ(SecColors[11], hi);
    EXPECT_EQ(SecColors[3], GetIcolor(lo, mid, 5, 2));
    SetNewColor(lo, hi, mid, 10, Pal); // even count: no colour is exactly Mid
    for (int i = 1; i <= 10; ++i)
        EXPECT_NE(SecColors[i], mid) << i;
}

TEST_F(ColourScale, DivideThenRemoveGivesTheScaleBack)
{
    // Keeps a copy of the scale so the round trip through divide and remove can be compared slot
    // by slot.
    const tSecColors before = SecColors;
    DivideColors(Pal);
    // Doubling 11 colours gives 2 * 11 - 1 = 21: odd slots keep the old colours and even slots
    // hold the midpoint of their two neighbours.
    ASSERT_EQ(nFillMax_, 21);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(SecColors[2 * i - 1], before[i]);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(SecColors[2 * i], GetIcolor(before[i], before[i + 1], 2, 1));
    RemoveColors(Pal);
    ASSERT_EQ(nFillMax_, 11);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(SecColors[i], before[i]);
}

TEST_F(ColourScale, CountLimits)
{
    // 11 -> 21 -> 41 -> 81 colours; 81 cannot double within 101.
    DivideColors(Pal);
    DivideColors(Pal);
    EXPECT_EQ(nFillMax_, 41);
    DivideColors(Pal);
    EXPECT_EQ(nFillMax_, 81);
    // A failed doubling throws `RangeError` and leaves the count at 81.
    EXPECT_THROW(DivideColors(Pal), RangeError);
    EXPECT_EQ(nFillMax_, 81);

    nFillMax_ = 4; // 4 -> 2 colours is below the minimum of 3
    EXPECT_THROW(RemoveColors(Pal), RangeError);
    EXPECT_EQ(nFillMax_, 4);
}

TEST_F(ColourScale, PaletteFollowsTheScaleOnceMade)
{
    MakePalette(Pal);
    ASSERT_FALSE(Pal.isNull());
    // Palette entry i mirrors scale slot i + 1 with only its low three bytes kept; entries past
    // the scale are 0. Once made, the palette follows `DivideColors`.
    EXPECT_EQ(Pal.Entries[1], MyColors[2] & 0xFFFFFF);
    EXPECT_EQ(Pal.Entries[50], 0);
    DivideColors(Pal);
    EXPECT_EQ(Pal.Entries[20], SecColors[21] & 0xFFFFFF);
    EXPECT_EQ(Pal.Entries[1], SecColors[2] & 0xFFFFFF);
}

// ------------------------------------------------------------ strip fill

namespace {

struct Strip
{
    // A 24x8 canvas filled white, so unpainted pixels read as white and map to band 0.
    QImage img{24, 8, QImage::Format_RGB32};
    tLevels Lev;
    int nL = 0;
    tVectorZ2 Z1, Z2;
    tVectorCoords X;

    Strip() { img.fill(Qt::white); }

    // Paints device rows `y1` up to but not including `y2` across `n` columns; the `ox`, `oy`
    // offset moves the layer relative to the device.
    void paint(int y1, int y2, int n, int ox = 0, int oy = 0)
    {
        QPainter p(&img);
        tGraphImulation g;
        g.InitGraph(&p, &img, clWhite);
        g.SetOrigin(ox, oy);
        CreateMyPens();
        Drive_Map_X(y1, y2, Z1, Z2, n, X, Lev, g);
        DeleteMyPens();
    }
    QColor at(int x, int y) const { return img.pixelColor(x, y); }
    // A pixel matching no scale colour gives band 0; if two slots share a colour, the higher index
    // wins.
    std::vector<int> bandsOfRow(int y) const
    {
        std::vector<int> out;
        for (int x = 0; x < img.width(); ++x) {
            QColor c = at(x, y);
            int band = 0;
            for (int k = 1; k <= nFillMax_; ++k)
                if (c == toQColor(SecColors[k]))
                    band = k;
            out.push_back(band);
        }
        return out;
    }
};

} // namespace

TEST_F(ColourScale, StripFillPaintsBandsBetweenCrossings)
{
    // A blue, green, red scale keeps bands 1 to 3 distinct colours.
    SetNewColor(rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 255, 0), 11, Pal);
    Strip s;
    s.nL = 2;
    s.Lev[0] = LevelBelow;
    s.Lev[1] = 10;
    s.Lev[2] = 20;
    s.Lev[3] = LevelAbove;
    // Both rows carry the same values, so each painted row shows the same band pattern.
    const float z[] = {5, 15, 25};
    const int xs[] = {0, 10, 19};
    for (int i = 1; i <= 3; ++i) {
        s.Z1[i] = s.Z2[i] = z[i - 1];
        s.X[i] = xs[i - 1];
    }
    s.paint(2, 5, 3);
    // Level 10 is crossed at x = 0 + round(5*10/10) = 5, level 20 at
    // x = 10 + round(5*9/10) = 10 + round(4.5) = 14 (half to even).
    std::vector<int> want;
    for (int x = 0; x < 24; ++x)
        want.push_back(x < 5 ? 1 : x < 14 ? 2 : x <= 19 ? 3 : 0);
    for (int y = 2; y < 5; ++y)
        EXPECT_EQ(s.bandsOfRow(y), want) << "row " << y;
    // Row y2 belongs to the next strip.
    EXPECT_EQ(s.at(0, 5), QColor(Qt::white));
    EXPECT_EQ(s.at(0, 1), QColor(Qt::white));
}

TEST_F(ColourScale, StripFillInterpolatesBetweenRowsAndHonoursTheOrigin)
{
    Strip s;
    s.nL = 1;
    s.Lev[0] = LevelBelow;
    s.Lev[1] = 10;
    s.Lev[2] = LevelAbove;
    s.Z1[1] = s.Z1[2] = 0;  // top row below the level
    s.Z2[1] = s.Z2[2] = 40; // bottom row above it
    s.X[1] = 3;
    s.X[2] = 8;
    s.paint(1, 5, 2, -2, 1); // rows 1..4 of the layer are device rows 2..5
    // m = 0, 1 give 0 and 10 (on the level: band 1); m = 2, 3 give 20, 30.
    const QColor c1 = toQColor(SecColors[1]), c2 = toQColor(SecColors[2]);
    EXPECT_EQ(s.at(1, 2), c1);
    EXPECT_EQ(s.at(6, 3), c1);
    EXPECT_EQ(s.at(1, 4), c2);
    EXPECT_EQ(s.at(6, 5), c2);
    EXPECT_EQ(s.at(0, 3), QColor(Qt::white)); // x 3 - 2 = 1 is the first column
    EXPECT_EQ(s.at(7, 3), QColor(Qt::white)); // last column 8 - 2 = 6 painted, 7 not
    EXPECT_EQ(s.at(1, 1), QColor(Qt::white));
    EXPECT_EQ(s.at(1, 6), QColor(Qt::white));
}

TEST_F(ColourScale, StripFillEdgeCases)
{
    Strip s;
    s.nL = 2;
    s.Lev[0] = LevelBelow;
    s.Lev[1] = 10;
    s.Lev[2] = 20;
    s.Lev[3] = LevelAbove;
    s.X[1] = 0;
    s.X[2] = 20;

    // A value exactly on a level takes the lower band, every row one colour.
    s.Z1[1] = s.Z1[2] = s.Z2[1] = s.Z2[2] = 10;
    // Every value sits on level 10, so the whole strip takes band 1's colour.
    s.paint(0, 3, 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x <= 20; ++x)
            ASSERT_EQ(s.at(x, y), toQColor(SecColors[1])) << x << "," << y;

    // dy = 0 paints nothing and keeps the pen.
    Strip e;
    e.Lev = s.Lev;
    e.X = s.X;
    e.Z1 = s.Z1;
    e.Z2 = s.Z2;
    {
        QPainter p(&e.img);
        tGraphImulation g;
        g.InitGraph(&p, &e.img, clWhite);
        g.SetColor(clFuchsia);
        // With `y1` equal to `y2` no row is painted, and the fuchsia pen set before the call must
        // still be current after it.
        Drive_Map_X(3, 3, e.Z1, e.Z2, 2, e.X, e.Lev, g);
        EXPECT_EQ(p.pen().color(), toQColor(clFuchsia));
    }
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(e.at(x, 3), QColor(Qt::white));

    // Infinite, not-a-number and minus-infinite values paint without failing.
    const float inf = std::numeric_limits<float>::infinity();
    Strip w;
    w.Lev = s.Lev;
    w.X = s.X;
    w.Z1[1] = -inf;
    w.Z1[2] = inf;
    w.Z2[1] = std::nanf("");
    w.Z2[2] = -1e10f;
    // Only two things are checked: the call does not throw, and every column of row 0 gets some
    // non-white colour.
    EXPECT_NO_THROW(w.paint(0, 4, 2));
    for (int x = 0; x <= 20; ++x)
        EXPECT_NE(w.at(x, 0), QColor(Qt::white)) << x;
}

TEST_F(ColourScale, MoreBandsThanColoursTakeTheLastColour)
{
    // With three colours and five levels, bands 4 to 6 have no colour of their own.
    nFillMax_ = 3;
    Strip s;
    s.nL = 5;
    s.Lev[0] = LevelBelow;
    for (int i = 1; i <= 5; ++i)
        s.Lev[i] = static_cast<float>(i);
    s.Lev[6] = LevelAbove;
    s.X[1] = 0;
    s.X[2] = 10;
    s.Z1[1] = s.Z2[1] = s.Z1[2] = s.Z2[2] = 100; // band 6
    s.paint(0, 1, 2);
    // The value 100 lies above all five levels, so it falls in band 6 and is drawn with the last
    // colour, `SecColors[3]`.
    EXPECT_EQ(s.at(5, 0), toQColor(SecColors[3]));
}
