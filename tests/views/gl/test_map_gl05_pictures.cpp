// Pictures of sections with topography drawn by OpenGL (Mesa's software
// renderer under xvfb-run in the tests). With TOLVANE_SHOTS set each test
// saves its picture there as PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/Prompter.h"
#include "support/levels.h"
#include "support/pictures.h"
#include "views/map_gl05.h"

namespace {

void save(const QImage &img, const char *name)
{
    savePicture(img, QString::fromLatin1(name) + ".png");
}

std::int32_t px(const QImage &img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

class GLPictures : public testing::Test
{
protected:
    void SetUp() override
    {
        // The second built-in scale: no band is black or white.
        SetDefaultPalette(true);
        Lev = levels({10, 20, 30});
        nL = 3;
    }
    void TearDown() override { ResetColorScale(); }

    // A picture of Width x Height pixels over the world window; one strip of
    // n columns at X with surface altitudes Alti, rows at depths y1 and y2.
    QImage strip(int w, int h, float up, float low, float left, float right, std::vector<float> X,
                 std::vector<float> Alti, float y1, float y2, std::vector<float> z1, std::vector<float> z2,
                 bool contours, bool topo = false)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::gray);
        EXPECT_TRUE(InitBMP_GL(img, w, h, up, low, left, right));
        tVectorZ2 Z1, Z2, A, XX;
        tTopoVector TA, TX;
        const int n = static_cast<int>(X.size());
        for (int i = 1; i <= n; ++i) {
            XX[i] = TX[i] = X[i - 1];
            A[i] = TA[i] = Alti[i - 1];
            Z1[i] = z1[i - 1];
            Z2[i] = z2[i - 1];
        }
        if (topo)
            Drive_Topo_GL(TA, TX, 1, n);
        Drive_Map_GL(y1, y2, Z1, Z2, A, XX, n, nL, Lev, contours);
        EXPECT_EQ(map_gl05::GetError(), "") << "OpenGL took every call";
        FinilizeGL(img);
        return img;
    }

    tLevels Lev;
    int nL = 0;
};

} // namespace

TEST_F(GLPictures, OneBandPerLevelIntervalInScaleOrderWhiteOutside)
{
    // Values 0 to 40 across x 0..40 cross the levels 10, 20 and 30: four
    // bands of ten pixels each, colours 1 to 4; above and below the strip white.
    const QImage img = strip(40, 20, 20, 0, 0, 40, {0, 40}, {15, 15}, 0, 10, {0, 40}, {0, 40}, false);
    save(img, "gl_bands");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::int32_t c = px(img, x, y);
            if (y < 5 || y >= 15) {
                EXPECT_EQ(c, clWhite) << x << "," << y;
                continue;
            }
            // Pixel centres within half a pixel of a level may go either way.
            const float v = x + 0.5f;
            if (std::fmod(v, 10.0f) < 0.6f || std::fmod(v, 10.0f) > 9.4f) {
                EXPECT_TRUE(c == SecColors[x / 10 + 1] || c == SecColors[(x + 1) / 10 + 1] ||
                            c == SecColors[std::max(0, x - 1) / 10 + 1])
                    << x << "," << y;
                continue;
            }
            EXPECT_EQ(c, SecColors[static_cast<int>(v) / 10 + 1]) << x << "," << y;
        }
}

TEST_F(GLPictures, ContoursAreBlackOnlyOnBandBoundaries)
{
    const QImage bands = strip(40, 20, 20, 0, 0, 40, {0, 20, 40}, {15, 15, 15}, 0, 10, {0, 20, 40},
                               {0, 20, 40}, false);
    const QImage lines = strip(40, 20, 20, 0, 0, 40, {0, 20, 40}, {15, 15, 15}, 0, 10, {0, 20, 40},
                               {0, 20, 40}, true);
    save(lines, "gl_contours");
    std::set<int> blackColumns;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::int32_t c = px(lines, x, y);
            if (c != clBlack) {
                EXPECT_EQ(c, px(bands, x, y)) << "contours change nothing but black pixels " << x << "," << y;
                continue;
            }
            blackColumns.insert(x);
            // A black pixel lies on a band boundary: the band picture changes
            // colour within one pixel of it.
            bool edge = false;
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && x + dx < 40 && px(bands, x + dx, y) != px(bands, x, y))
                    edge = true;
            EXPECT_TRUE(edge) << "black off the boundaries at " << x << "," << y;
        }
    // Every level crossed draws its line through the whole strip height.
    for (int level : {10, 20, 30}) {
        int rows = 0;
        for (int y = 5; y < 15; ++y)
            for (int x = level - 1; x <= level; ++x)
                if (px(lines, x, y) == clBlack) {
                    ++rows;
                    break;
                }
        EXPECT_EQ(rows, 10) << level;
    }
}

TEST_F(GLPictures, WorldWindowOnTheImageEdgesMirroredForAReversedProfile)
{
    // One band over x 0..20, altitudes 0..10 in a window of x 0..40 and
    // altitude 0..20: the lower left quarter (or lower right when reversed).
    struct Case { float left, right; int x0, x1; const char *name; };
    const Case cases[] = {{0, 40, 0, 20, "gl_window"}, {40, 0, 20, 40, "gl_window_reversed"}};
    for (const Case &c : cases) {
        const QImage img = strip(40, 20, 20, 0, c.left, c.right, {0, 20}, {10, 10}, 0, 10, {15, 15}, {15, 15},
                                 false);
        save(img, c.name);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = y >= 10 && x >= c.x0 && x < c.x1;
                EXPECT_EQ(px(img, x, y), inside ? SecColors[2] : clWhite) << c.name << " " << x << "," << y;
            }
    }
    // A window of no width (or no height) leaves the picture white.
    for (const QImage &img : {strip(20, 10, 20, 0, 5, 5, {0, 20}, {10, 10}, 0, 10, {15, 15}, {15, 15}, true, true),
                              strip(20, 10, 3, 3, 0, 20, {0, 20}, {10, 10}, 0, 10, {15, 15}, {15, 15}, true, true)})
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(px(img, x, y), clWhite) << x << "," << y;
    // The window's four edges are the image's: a strip over all of it
    // paints every pixel.
    const QImage full = strip(40, 20, 20, 0, 0, 40, {0, 40}, {20, 20}, 0, 20, {15, 15}, {15, 15}, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(px(full, x, y), SecColors[2]) << x << "," << y;
}

TEST_F(GLPictures, SlopingTerrainUnderItsSurfaceLine)
{
    // A surface rising from 10 to 30 m over 60 m; the strip below it, values
    // from 0 at the left to 40 at the right, with contours and the surface line.
    const QImage img = strip(60, 40, 40, 0, 0, 60, {0, 20, 40, 60}, {10, 20, 25, 30}, 0, 8,
                             {0, 13, 27, 40}, {5, 18, 32, 40}, true, true);
    save(img, "gl_topography");
    // Each column: white above the surface, the band colours below it.
    for (int x = 1; x < 59; ++x) {
        int firstPainted = -1;
        for (int y = 0; y < 40; ++y)
            if (px(img, x, y) != clWhite) {
                firstPainted = y;
                break;
            }
        ASSERT_GE(firstPainted, 0) << x;
        // The surface altitude at the pixel's centre, in rows from the top.
        const float wx = x + 0.5f;
        const float alt = wx < 20 ? 10 + wx / 2 : wx < 40 ? 20 + (wx - 20) / 4 : 25 + (wx - 40) / 4;
        EXPECT_NEAR(firstPainted, 40 - alt, 1.5) << x;
    }
    std::set<std::int32_t> colours;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            colours.insert(px(img, x, y));
    const std::set<std::int32_t> allowed = {clWhite, clBlack, SecColors[1], SecColors[2], SecColors[3], SecColors[4]};
    for (std::int32_t c : colours)
        EXPECT_TRUE(allowed.count(c)) << std::hex << c;
}

TEST_F(GLPictures, ALongRunOfPicturesFromOneContextGivesTheSameImage)
{
    const QImage first = strip(40, 20, 20, 0, 0, 40, {0, 20, 40}, {15, 18, 15}, 0, 10, {0, 25, 40},
                               {3, 20, 38}, true, true);
    const int made = map_gl05::ContextsMade();
    EXPECT_GE(made, 1);
    for (int i = 0; i < 300; ++i) {
        // Pictures of other sizes in between.
        if (i % 50 == 0)
            strip(30 + i / 10, 25, 20, 0, 0, 40, {0, 40}, {15, 15}, 0, 10, {0, 40}, {0, 40}, true);
        const QImage again = strip(40, 20, 20, 0, 0, 40, {0, 20, 40}, {15, 18, 15}, 0, 10, {0, 25, 40},
                                   {3, 20, 38}, true, true);
        ASSERT_EQ(again, first) << "picture " << i;
    }
    EXPECT_EQ(map_gl05::ContextsMade(), made);
}

TEST_F(GLPictures, ARefusedContextIsReportedOnceAndReturned)
{
    ScriptedPrompter p;
    PrompterScope scope(&p);
    map_gl05::ResetGL();
    map_gl05::InjectGLFailure("the rendering context could not be created");
    for (int i = 0; i < 3; ++i) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::gray);
        EXPECT_FALSE(InitBMP_GL(img, 20, 10, 10, 0, 0, 20));
        tVectorZ2 Z, A, X;
        X[2] = 20;
        Drive_Map_GL(0, 5, Z, Z, A, X, 2, nL, Lev, true);
        FinilizeGL(img);
        EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::gray)) << "the caller's picture is left alone";
    }
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_NE(p.shown[0].text.find("OpenGL"), std::string::npos);
    EXPECT_NE(p.shown[0].text.find("the rendering context could not be created"), std::string::npos);
    EXPECT_EQ(p.shown[0].kind, Prompter::Warning);

    // Afterwards a context is made again and draws.
    map_gl05::ResetGL();
    QImage img(20, 10, QImage::Format_RGB32);
    EXPECT_TRUE(InitBMP_GL(img, 20, 10, 10, 0, 0, 20));
    FinilizeGL(img);
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(p.shown.size(), 1u);
}

TEST_F(GLPictures, NoPixelInsideTheSectionIsLeftUnpainted)
{
    // A wavy field of 300 columns x 12 rows over flat ground, every strip
    // split into many triangles: inside the section no pixel stays white.
    const int w = 600, h = 240, cols = 300, rows = 12;
    QImage img(w, h, QImage::Format_RGB32);
    ASSERT_TRUE(InitBMP_GL(img, w, h, 120, 0, 1, cols));
    tVectorZ2 X, A, Z1, Z2;
    for (int i = 1; i <= cols; ++i) {
        X[i] = static_cast<float>(i);
        A[i] = 110;
    }
    auto value = [](int i, int j) {
        return 15 + 12 * std::sin(static_cast<float>(i) / 9.3f) * std::cos(static_cast<float>(j) / 2.1f);
    };
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= cols; ++i) {
            Z1[i] = value(i, j - 1);
            Z2[i] = value(i, j);
        }
        Drive_Map_GL(static_cast<float>(j - 1) * 8, static_cast<float>(j) * 8, Z1, Z2, A, X, cols, nL, Lev, true);
    }
    FinilizeGL(img);
    save(img, "gl_field");
    // The section spans x 1..300 and altitudes 14..110: pixels 2..597, rows 20..211.
    int holes = 0;
    for (int y = 21; y < 211; ++y)
        for (int x = 3; x < 596; ++x)
            if (px(img, x, y) == clWhite)
                ++holes;
    EXPECT_EQ(holes, 0);
}
