#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/RangeError.h"
#include "support/pictures.h"
#include "views/IsoLines.h"
#include "support/levels.h"
#include "views/Map2.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

struct Canvas
{
    QImage img;
    QPainter p;
    tGraphImulation g;
    Canvas(int w, int h, QColor pen = Qt::black) : img(w, h, QImage::Format_RGB32)
    {
        img.fill(Qt::white);
        p.begin(&img);
        g.InitGraph(&p, &img, clWhite);
        g.SetColor(clBlack);
        p.setPen(QPen(pen, 0));
    }
    ~Canvas()
    {
        if (p.isActive())
            p.end();
    }
    // Every pixel of colour c, as (x, y).
    Pixels pixels(QColor c = Qt::black)
    {
        if (p.isActive())
            p.end();
        Pixels out;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c)
                    out.insert({x, y});
        return out;
    }
};

// The input of one strip: the columns' pixel x and their upper and lower values.
struct Strip
{
    std::unique_ptr<pMatr> Z = std::make_unique<pMatr>();
    VectX X;
    VectY Y;
    int n = 0;
    Strip(float y1, float y2) { Y[1] = y1, Y[2] = y2; }
    void add(float x, float upper, float lower)
    {
        ++n;
        X[n] = x;
        (*Z)[n][1] = upper;
        (*Z)[n][2] = lower;
    }
    void trace(const tLevels &Lev, tGraphImulation &g) { IzoLin(*Z, n, X, Y, Lev, 0, g); }
};

void save(const QImage &img, const char *name, int scale = 4)
{
    if (picturesWanted())
        savePicture(img.scaled(img.width() * scale, img.height() * scale), QString::fromLatin1(name) + ".png");
}

} // namespace

TEST(IsoLines, NewGridNodes)
{
    struct Case
    {
        float x1, x2;
        std::vector<float> nodes;
    };
    const std::vector<Case> cases = {
        {0, 25, {0, 2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25}}, // 20 or more: 11 nodes
        {0, 9, {0, 2, 4, 6, 9}},                                       // the last step of 3 lands on x2
        {0, 20, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
        {0, 19.5f, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19.5f}},
        {10, 14, {10, 12, 14}},
        {0, 3.5f, {0, 2, 3.5f}},
        {0, 3, {0, 3}}, // 3 pixels or less: the two ends
        {5, 5.01f, {5, 5.01f}},
    };
    for (const Case &c : cases) {
        VectYs s;
        int ns = 0;
        NewGrid(c.x1, c.x2, ns, s);
        ASSERT_EQ(ns, static_cast<int>(c.nodes.size())) << c.x1 << ".." << c.x2;
        for (int i = 1; i <= ns; ++i)
            EXPECT_NEAR(s[i], c.nodes[i - 1], 1e-4) << c.x1 << ".." << c.x2 << " node " << i;
        EXPECT_EQ(s[ns], c.x2); // the last node is x2 exactly
    }
}

TEST(IsoLines, CellOfTheNodeTableIsTracedOnItsSubGrid)
{
    // A cell 25 wide and 9 high, the value rising along y only: the sub-grid
    // rows at 0, 2, 4, 6 and 9 carry the values 0, 2, 4, 6 and 9, so the
    // levels on those rows give whole horizontal lines (along sub-cell
    // edges) and level 7.5 a line half-way between rows 6 and 9.
    Canvas c(27, 11);
    Strip s(1, 10);
    s.add(1, 0, 9);
    s.add(26, 0, 9);
    s.trace(levels({2, 6, 7.5f}), c.g);
    // Level 7.5 lies at y 8.5 on every node column, rounded to the even pixel 8.
    Pixels expect;
    for (int x = 1; x <= 26; ++x)
        for (int y : {3, 7, 8})
            expect.insert({x, y});
    const Pixels got = c.pixels();
    save(c.img, "isolines_node_table", 8);
    EXPECT_EQ(got, expect);
}

TEST(IsoLines, HandComputedCells)
{
    // Each cell is traced alone; its segments, worked out by hand, are drawn
    // with the layer's own line for comparison.
    struct Seg
    {
        int x1, y1, x2, y2;
    };
    struct Case
    {
        const char *name;
        float x1, x2, y1, y2;
        float z11, z21, z12, z22; // upper left, upper right, lower left, lower right
        std::vector<float> lev;
        std::vector<Seg> segs;
    };
    const std::vector<Case> cases = {
        // z = x + y on a 3 x 3 cell (one sub-cell): level 1.5 crosses the
        // upper and the left edge of the first triangle at 1.5, rounded to 2.
        {"two_edges", 0, 3, 0, 3, 0, 3, 3, 6, {1.5f}, {{2, 0, 0, 2}}},
        // Level 4.5 crosses the second triangle's right and lower edges.
        {"two_edges_second", 0, 3, 0, 3, 0, 3, 3, 6, {4.5f}, {{3, 2, 2, 3}}},
        // z = 4x/3 + 2y/3: level 2 passes through the lower left vertex and
        // crosses the upper edge at x 1.5 (rounded to 2).
        {"through_vertex", 0, 3, 0, 3, 0, 4, 2, 6, {2}, {{0, 3, 2, 0}}},
        // Level 3 on z = x + y joins two vertices: the shared diagonal.
        {"along_diagonal", 0, 3, 0, 3, 0, 3, 3, 6, {3}, {{3, 0, 0, 3}}},
        // z = x on a 20-wide cell: level 5 lies on the node column at x 10,
        // along the sub-cells' vertical edges; 2.5 crosses between nodes.
        {"along_edge", 0, 20, 0, 9, 0, 10, 0, 10, {2.5f, 5}, {{5, 0, 5, 9}, {10, 0, 10, 9}}},
        // Levels below and above the cell's values draw nothing.
        {"outside", 0, 20, 0, 9, 1, 2, 3, 4, {0.5f, 4.5f}, {}},
    };
    for (const Case &k : cases) {
        Canvas c(22, 11);
        Strip s(k.y1, k.y2);
        s.add(k.x1, k.z11, k.z12);
        s.add(k.x2, k.z21, k.z22);
        const tLevels L = levels(k.lev);
        s.trace(L, c.g);
        save(c.img, (std::string("isolines_cell_") + k.name).c_str(), 8);

        Canvas ref(22, 11);
        for (const Seg &g : k.segs)
            ref.g.MyLine(g.x1, g.y1, g.x2, g.y2);
        EXPECT_EQ(c.pixels(), ref.pixels()) << k.name;
    }
}

TEST(IsoLines, FlatCellDrawsNothingAlsoOnALevel)
{
    // Every triangle lies on the level: nothing, on one sub-cell and on an 11 x 5 sub-grid.
    for (float w : {3.f, 30.f}) {
        Canvas c(34, 12);
        Strip s(1, 10);
        s.add(1, 5, 5);
        s.add(1 + w, 5, 5);
        s.trace(levels({4, 5, 6}), c.g);
        EXPECT_TRUE(c.pixels().empty()) << w;
    }
}

TEST(IsoLines, DegenerateStrips)
{
    // One column: no cell.
    {
        Canvas c(10, 10);
        Strip s(0, 9);
        s.add(5, 0, 10);
        s.trace(levels({5}), c.g);
        EXPECT_TRUE(c.pixels().empty());
    }
    // Two columns at one x: the second moves 0.01 right and the cell's
    // contour is drawn on that column.
    {
        Canvas c(10, 10);
        Strip s(0, 9);
        s.add(5, 0, 0);
        s.add(5, 10, 10);
        s.trace(levels({5}), c.g);
        EXPECT_FLOAT_EQ(s.X[2], 5.01f);
        Pixels want;
        for (int y = 0; y <= 9; ++y)
            want.insert({5, y});
        EXPECT_EQ(c.pixels(), want);
    }
    // Both rows at one y: the lower one moves 0.01 down; the contour is a point per crossing.
    {
        Canvas c(12, 6);
        Strip s(3, 3);
        s.add(0, 0, 0);
        s.add(10, 10, 10);
        s.trace(levels({5}), c.g);
        EXPECT_FLOAT_EQ(s.Y[2], 3.01f);
        EXPECT_EQ(c.pixels(), Pixels({{5, 3}}));
    }
    // No levels at all (only the two sentinels, the rest of the list zero):
    // nothing, and no search runs past the sentinel.
    {
        Canvas c(10, 10);
        Strip s(0, 9);
        s.add(0, 1, 2);
        s.add(9, 3, 4);
        EXPECT_NO_THROW(s.trace(levels({}), c.g));
        EXPECT_TRUE(c.pixels().empty());
    }
}

TEST(IsoLines, StripOfMoreThan255Columns)
{
    // 1000 columns 2 pixels apart, the value equal to the column number:
    // level k + 0.5 lies half-way between columns k and k + 1, at x = 2k - 1.
    Canvas c(2000, 6);
    Strip s(0, 5);
    for (int i = 1; i <= 1000; ++i)
        s.add(2.f * (i - 1), static_cast<float>(i), static_cast<float>(i));
    s.trace(levels({100.5f, 300.5f, 550.5f, 999.5f}), c.g);
    Pixels want;
    for (int k : {100, 300, 550, 999})
        for (int y = 0; y <= 5; ++y)
            want.insert({2 * k - 1, y});
    EXPECT_EQ(c.pixels(), want);
    save(c.img.copy(1080, 0, 40, 6), "isolines_long_strip_near_550", 8);

    Strip tooLong(0, 5);
    EXPECT_THROW(IzoLin(*tooLong.Z, 1001, tooLong.X, tooLong.Y, levels({1}), 1, c.g), RangeError);
}

TEST(IsoLines, NegativeAndPositiveValuesDrawAlike)
{
    // A level on the largest or the smallest value of a cell is traced
    // along that edge, for negative values as for positive ones: each row
    // of the table and its mirror image (values and levels negated, so the
    // edges change places) draw the same line.
    struct Row
    {
        float top, bottom;
        std::vector<float> lev;
        int edgeY; // the row drawn along
    };
    const std::vector<Row> cases = {
        {5, 8, {5}, 1},         // the level on the smallest value, the upper row
        {-8, -5, {-8}, 1},      // the same, negative: the level on the smallest value
        {2, 1, {0.5f, 2}, 1},   // a level on the largest value, a level below it
        {-1, -2, {-1, 3}, 1},   // the same, negative, a level above it
        {2, 1, {1, 3}, 6},      // on the smallest value, the lower row
        {-1, -2, {-3, -2}, 6},  // the same, negative
        {-2, -1, {-2, 0}, 1},   // on the smallest value, zero above it
        {-1, 0, {-3, -1}, 1},   // on the smallest value of a cell up to zero
    };
    for (const Row &k : cases) {
        for (const bool mirrored : {false, true}) {
            Canvas c(12, 8);
            Strip s(1, 6);
            const float sign = mirrored ? -1.f : 1.f;
            s.add(1, sign * k.top, sign * k.bottom);
            s.add(10, sign * k.top, sign * k.bottom);
            std::vector<float> lev;
            for (auto it = k.lev.rbegin(); it != k.lev.rend(); ++it)
                lev.push_back(-*it);
            s.trace(levels(mirrored ? lev : k.lev), c.g);
            Pixels edge;
            for (int x = 1; x <= 10; ++x)
                edge.insert({x, k.edgeY});
            EXPECT_EQ(c.pixels(), edge) << k.top << " " << k.bottom << (mirrored ? " mirrored" : "");
        }
    }
}

TEST(IsoLines, ACellWithACornerThatIsNoNumberDrawsNothing)
{
    // Three cells of 10 pixels, the value 0, 10, 0, 10 along x, level 5: a
    // contour at x 6, 16 and 26. A corner that is no number (or infinite),
    // on either row of either column of the first cell, takes the contour
    // of every cell it belongs to, and only theirs.
    const float xs[4] = {1, 11, 21, 31};
    auto draw = [&xs](int column, int row, float bad) {
        Canvas c(34, 8);
        Strip s(1, 6);
        for (int i = 0; i < 4; ++i) {
            float z[2] = {i % 2 ? 10.f : 0.f, i % 2 ? 10.f : 0.f};
            if (i == column)
                z[row] = bad;
            s.add(xs[i], z[0], z[1]);
        }
        s.trace(levels({5}), c.g);
        return c.pixels();
    };
    auto contours = [](std::vector<int> at) {
        Pixels p;
        for (int x : at)
            for (int y = 1; y <= 6; ++y)
                p.insert({x, y});
        return p;
    };
    EXPECT_EQ(draw(-1, 0, 0), contours({6, 16, 26}));
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(draw(0, row, bad), contours({16, 26})) << "left column, row " << row << ": " << bad;
            EXPECT_EQ(draw(1, row, bad), contours({26})) << "right column, row " << row << ": " << bad;
        }
}

TEST(IsoLines, ALevelTableFilledToItsLastElementIsTraced)
{
    // 101 levels, 1..101, fill the table to its end with no room for the
    // sentinel: the end of the table ends the search, and every level is
    // traced; the cell's value runs from 0 to 102 along x, one pixel a unit.
    Canvas c(110, 6);
    Strip s(0, 5);
    s.add(2, 0, 0);
    s.add(104, 102, 102);
    tLevels L;
    L[0] = LevelBelow;
    for (int k = 1; k <= 101; ++k)
        L[k] = static_cast<float>(k);
    ASSERT_NO_THROW(s.trace(L, c.g));
    Pixels want;
    for (int k = 1; k <= 101; ++k)
        for (int y = 0; y <= 5; ++y)
            want.insert({2 + k, y});
    EXPECT_EQ(c.pixels(), want);
}

TEST(IsoLines, DrawsInTheCallersPenAndLeavesItAsFound)
{
    Canvas c(12, 12, QColor(200, 0, 0));
    const QPen pen(QColor(200, 0, 0), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    c.p.setPen(pen);
    const QPen before = c.p.pen();
    Strip s(0, 10);
    s.add(0, 0, 0);
    s.add(10, 10, 10);
    s.trace(levels({5}), c.g);
    EXPECT_EQ(c.p.pen(), before);
    Pixels want;
    for (int y = 0; y <= 10; ++y)
        want.insert({5, y});
    EXPECT_EQ(c.pixels(QColor(200, 0, 0)), want);
    EXPECT_TRUE(c.pixels().empty()); // no black
}

TEST(IsoLines, ContoursOverColourBands)
{
    // A section of 4 columns and 3 rows whose value rises to the right and
    // downwards, painted as bands (17-colour scale), then traced with the black pen. The value
    // on every black pixel is within a pixel's change of a level.
    SetDefaultPalette(true); // the default scale's first colour is black itself
    constexpr int W = 61, H = 41;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    tGraphImulation g;
    g.InitGraph(&p, &img, clWhite);
    CreateMyPens();

    const float xs[4] = {0, 20, 35, 60};
    const float ys[3] = {0, 15, 40};
    const float z[3][4] = {{1, 3, 5, 2}, {2, 6, 9, 4}, {4, 8, 10, 7}};
    const tLevels L = levels({2, 3, 4, 5, 6, 7, 8, 9});

    tVectorCoords Xi;
    for (int i = 1; i <= 4; ++i)
        Xi[i] = static_cast<int>(xs[i - 1]);
    for (int r = 1; r <= 2; ++r) {
        tVectorZ2 z1, z2;
        for (int i = 1; i <= 4; ++i)
            z1[i] = z[r - 1][i - 1], z2[i] = z[r][i - 1];
        Drive_Map_X(static_cast<int>(ys[r - 1]), static_cast<int>(ys[r]), z1, z2, 4, Xi, L, g);
    }
    const QPen previous = p.pen();
    p.setPen(Pens[0]);
    g.SetColor(clBlack);
    for (int r = 1; r <= 2; ++r) {
        Strip s(ys[r - 1], ys[r]);
        for (int i = 1; i <= 4; ++i)
            s.add(xs[i - 1], z[r - 1][i - 1], z[r][i - 1]);
        s.trace(L, g);
    }
    p.setPen(previous);
    DeleteMyPens();
    p.end();
    save(img, "isolines_over_bands", 6);
    ResetColorScale();

    // The bilinear value of the grid at a pixel.
    auto value = [&](float x, float y) {
        const int r = y <= ys[1] ? 0 : 1;
        int i = 0;
        while (i < 2 && x > xs[i + 1])
            ++i;
        const float tx = (x - xs[i]) / (xs[i + 1] - xs[i]), ty = (y - ys[r]) / (ys[r + 1] - ys[r]);
        const float up = z[r][i] + tx * (z[r][i + 1] - z[r][i]);
        const float lo = z[r + 1][i] + tx * (z[r + 1][i + 1] - z[r + 1][i]);
        return up + ty * (lo - up);
    };
    int black = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (img.pixelColor(x, y) != QColor(Qt::black))
                continue;
            ++black;
            // Largest change of the value over one pixel on this grid: 0.25.
            float nearest = 1e9f;
            for (int k = 1; k <= 8; ++k)
                nearest = std::min(nearest, std::fabs(value(static_cast<float>(x), static_cast<float>(y)) - L[k]));
            EXPECT_LE(nearest, 0.4f) << x << "," << y;
        }
    // Every level is crossed by the grid: each one leaves black pixels
    // near it, and along a row through the section every level shows.
    EXPECT_GT(black, 8 * 20);
    for (int k = 1; k <= 8; ++k) {
        bool seen = false;
        for (int y = 0; y < H && !seen; ++y)
            for (int x = 0; x < W && !seen; ++x)
                seen = img.pixelColor(x, y) == QColor(Qt::black) &&
                       std::fabs(value(static_cast<float>(x), static_cast<float>(y)) - L[k]) <= 0.4f;
        EXPECT_TRUE(seen) << "level " << L[k];
    }
}

TEST(IsoLines, ContoursWrittenIntoTheScanLinesAreTheLayersPixels)
{
    // Strips of narrow and wide cells (one sub-cell, and sub-grids of 2 and
    // 11 nodes), columns and rows on one pixel, corners that are no number,
    // corners on a level, values either side of zero, levels in order and
    // out of it, segments partly outside the picture, the layer's origin
    // moved: traced straight into the picture and through the layer's
    // lines, pixel for pixel the same, and the pen left at the same place.
    auto draw = [](bool direct, int variant, QPoint origin, QImage::Format format) {
        DirectRuns = direct;
        QImage img(140, 80, format);
        img.fill(Qt::white);
        QPainter p(&img);
        tGraphImulation g;
        g.InitGraph(&p, &img, clWhite);
        g.SetOrigin(origin.x(), origin.y());
        p.setPen(QPen(QColor(20, 40, 200), 0));
        unsigned seed = 777u + static_cast<unsigned>(variant);
        auto rnd = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) % 10000) / 10000.f;
        };
        std::vector<float> lv;
        for (int k = 1; k <= 12; ++k)
            lv.push_back(static_cast<float>(k) * 7 - 40);
        if (variant == 2)
            std::swap(lv[2], lv[7]); // not in order
        const tLevels L = levels(lv);
        for (int strip = 0; strip < 14; ++strip) {
            Strip s(static_cast<float>(-12 + strip * 7), 0);
            s.Y[2] = s.Y[1] + (strip % 5 == 0 ? 0.f : strip % 3 == 0 ? 12.5f : 1.f + std::floor(rnd() * 3));
            float x = -15;
            const int n = 3 + strip * 5 % 37;
            for (int k = 1; k <= n; ++k) {
                float a = rnd() * 100 - 45, b = rnd() * 100 - 45;
                if (rnd() < 0.2f)
                    a = lv[static_cast<std::size_t>(k) % lv.size()]; // on a level
                if (rnd() < 0.04f)
                    b = std::nanf("");
                s.add(x, a, b);
                const float w = rnd();
                x += w < 0.15f ? 0.f : w < 0.7f ? 1.5f : w < 0.9f ? 6.f : 24.f;
            }
            s.trace(L, g);
        }
        const QPoint pen = g.PenPos();
        p.end();
        DirectRuns = true;
        return std::make_pair(img, pen);
    };
    int compared = 0;
    for (int variant : {0, 1, 2})
        for (const QPoint origin : {QPoint(0, 0), QPoint(30, -9), QPoint(-25, 20)})
            for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
                const auto viaLines = draw(false, variant, origin, format);
                const auto direct = draw(true, variant, origin, format);
                EXPECT_EQ(direct.first, viaLines.first) << variant << " " << origin.x() << "," << origin.y();
                EXPECT_EQ(direct.second, viaLines.second) << "the pen ends where the lines leave it";
                // Contours were drawn at all: a good share of the picture is in the pen's colour.
                int inPen = 0;
                for (int y = 0; y < direct.first.height(); ++y)
                    for (int x = 0; x < direct.first.width(); ++x)
                        inPen += direct.first.pixelColor(x, y) == QColor(20, 40, 200);
                EXPECT_GT(inPen, 300) << variant;
                ++compared;
                if (variant == 0 && origin == QPoint(30, -9) && format == QImage::Format_RGB32)
                    save(direct.first, "isolines_direct", 3);
            }
    EXPECT_EQ(compared, 18);
}

TEST(IsoLines, ATranslucentPenOrAClippedPainterDrawsThroughTheLayer)
{
    // Where the picture's bytes would not be what the layer's fills give (a
    // pen that is not opaque blends; a clip keeps pixels out), the contour
    // is drawn through the layer: the same picture with and without direct
    // writes.
    auto draw = [](bool direct, bool translucent) {
        DirectRuns = direct;
        Canvas c(30, 20);
        c.img.fill(QColor(200, 200, 200));
        if (translucent)
            c.p.setPen(QPen(QColor(0, 0, 255, 100), 0));
        else
            c.p.setClipRect(QRect(0, 0, 12, 20));
        Strip s(0, 19);
        s.add(0, 0, 0);
        s.add(28, 28, 28);
        s.trace(levels({5, 20.5f}), c.g);
        c.p.end();
        DirectRuns = true;
        return c.img;
    };
    for (bool translucent : {true, false}) {
        const QImage viaLines = draw(false, translucent), direct = draw(true, translucent);
        EXPECT_EQ(direct, viaLines) << translucent;
        // Level 5 lies on column 5: in black, or blue blended into the grey
        // (as often as segments cover the pixel).
        const QColor on5 = direct.pixelColor(5, 10);
        if (translucent)
            EXPECT_TRUE(on5.blue() > 230 && on5.red() < 150 && on5.red() == on5.green()) << on5.name().toStdString();
        else
            EXPECT_EQ(on5, QColor(Qt::black));
        // Level 20.5, right of the clip, drawn only without it.
        int right = 0;
        for (int x = 13; x < direct.width(); ++x)
            right += direct.pixelColor(x, 10) != QColor(200, 200, 200);
        EXPECT_EQ(right, translucent ? 1 : 0) << translucent;
    }
}
