// The geometry of the sections with topography, without an OpenGL context:
// which triangles and segments are sent, in which colour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/levels.h"
#include "views/map_gl05.h"

using namespace map_gl05;

namespace {

tVertex V(float x, float y, float value) { return tVertex{{x, y, 0.0f, value}}; }

// Levels 10, 20, 30 with their sentinels; the default scale.
class GLGeometry : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetColorScale();
        Lev = levels({10, 20, 30});
        nL = 3;
        KeyContour = false;
        Batch().clear();
    }
    void TearDown() override
    {
        KeyContour = false;
        ResetColorScale();
    }
    // The colour index (into SecColors) of every triangle of the batch.
    static std::vector<int> bands()
    {
        std::vector<int> out;
        for (std::int32_t c : Batch().TriColor) {
            int k = 1;
            while (k <= nFillMax_ && SecColors[k] != c)
                ++k;
            out.push_back(k);
        }
        return out;
    }
    static double area(std::size_t t)
    {
        const float *p = &Batch().TriXY[t * 6];
        return std::fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])) / 2;
    }
};

} // namespace

TEST_F(GLGeometry, CalcVertexInterpolatesAndTakesTheMidpointOfANearlyFlatEdge)
{
    struct Case { float va, vb, level, x, y; };
    const Case cases[] = {
        {0, 40, 10, 2.5f, 1.25f},      // a quarter of the way
        {40, 0, 10, 7.5f, 3.75f},      // from the other end
        {5, 5.0005f, 5, 5, 2.5f},      // values closer than 0.001: midpoint
        {5, 5, 7, 5, 2.5f},            // equal values: midpoint
        {5, 5.002f, 5.002f, 10, 5},    // 0.002 apart: interpolated
    };
    for (const Case &c : cases) {
        const tVertex w = CalcVertex(V(0, 0, c.va), V(10, 5, c.vb), c.level);
        EXPECT_NEAR(w[1], c.x, 1e-3) << c.va << " " << c.vb << " " << c.level;
        EXPECT_NEAR(w[2], c.y, 1e-3) << c.va << " " << c.vb << " " << c.level;
        EXPECT_EQ(w[3], 0.0f);
        EXPECT_EQ(w[4], c.level);
    }
}

TEST_F(GLGeometry, Iso3SplitsAtTheMiddleValue)
{
    // Values 5, 15, 25 across levels 10 and 20: W on edge L-H at 15; the
    // whole triangle (L, M, H) goes first, in the band of the middle value,
    // so that no pixel along edge L-H is left out beside W; then the band
    // strips of (L, M, W) going up and (H, M, W) going down.
    Iso3(V(0, 0, 25), V(10, 0, 5), V(0, 10, 15));
    ASSERT_EQ(Batch().triangles(), 7u);
    const std::vector<float> expect = {10, 0, 0, 10, 0, 0,   // L, M, H
                                       10, 0, 5, 5, 7.5f, 0};  // L, P, Q at 10 on L-M, L-W
    for (std::size_t i = 0; i < expect.size(); ++i)
        EXPECT_NEAR(Batch().TriXY[i], expect[i], 1e-5) << i;
    // The last triangle of (H, M, W) ends on its base M, W.
    const float *last = &Batch().TriXY[6 * 6];
    EXPECT_NEAR(last[4], 5, 1e-5);
    EXPECT_NEAR(last[5], 0, 1e-5) << "W is the midpoint of L-H";
    EXPECT_EQ(bands(), (std::vector<int>{2, 1, 2, 2, 3, 2, 2}));

    // All three values in one band: one triangle in that band, unsplit.
    Batch().clear();
    Iso3(V(0, 0, 18), V(10, 0, 12), V(0, 10, 15));
    ASSERT_EQ(Batch().triangles(), 1u);
    EXPECT_EQ(bands(), (std::vector<int>{2}));
    // With contours on, the split sends no triangle and no segment here.
    Batch().clear();
    KeyContour = true;
    Iso3(V(0, 0, 18), V(10, 0, 12), V(0, 10, 15));
    EXPECT_EQ(Batch().triangles() + Batch().segments(), 0u);
    KeyContour = false;

    // Two equal values: no split, one triangle from the odd apex.
    for (const auto &t : {std::vector<float>{12, 18, 18}, std::vector<float>{12, 12, 18}}) {
        Batch().clear();
        Iso3(V(0, 0, t[0]), V(10, 0, t[1]), V(0, 10, t[2]));
        EXPECT_EQ(Batch().triangles(), 1u);
        EXPECT_NEAR(area(0), 50, 1e-4);
    }
}

TEST_F(GLGeometry, BandIndexesGoingUpAndDown)
{
    // A flat triangle is one triangle in the band of its value; a level value
    // belongs to the band below it; below the first level colour 1, above the
    // last colour nL + 1, whichever way the triangle is walked.
    struct Case { float v; int band; };
    const Case cases[] = {{-1e6f, 1}, {5, 1}, {10, 1}, {10.5f, 2}, {20, 2}, {25, 3}, {30, 3}, {31, 4}, {1e6f, 4}};
    for (const Case &c : cases)
        for (bool up : {true, false}) {
            Batch().clear();
            tTriangle t;
            t[1] = V(0, 0, c.v), t[2] = V(1, 0, c.v), t[3] = V(0, 1, c.v);
            Iso3e(t, up);
            EXPECT_EQ(bands(), (std::vector<int>{c.band})) << c.v << (up ? " up" : " down");
        }
}

TEST_F(GLGeometry, BandStripsOfATriangleCrossingLevels)
{
    struct Case { float apex, base; bool up; std::vector<int> bands; };
    const Case cases[] = {
        // Going up from 5 to a base on 20: bands 1, 2, 2 (the base in the lower band).
        {5, 20, true, {1, 2, 2}},
        // Going up from 5 to 35: one band per interval, each after the first twice.
        {5, 35, true, {1, 2, 2, 3, 3, 4, 4}},
        // Going down from 25 to a base on 10: the base belongs to the upper band.
        {25, 10, false, {3, 2, 2}},
        // Going down from 35 to 5.
        {35, 5, false, {4, 3, 3, 2, 2, 1, 1}},
    };
    for (const Case &c : cases) {
        Batch().clear();
        tTriangle t;
        t[1] = V(0, 0, c.apex), t[2] = V(10, 10, c.base), t[3] = V(-10, 10, c.base);
        Iso3e(t, c.up);
        EXPECT_EQ(bands(), c.bands) << c.apex << " -> " << c.base;
        double sum = 0;
        for (std::size_t i = 0; i < Batch().triangles(); ++i)
            sum += area(i);
        EXPECT_NEAR(sum, 100, 1e-3) << "the strip covers the triangle once";
    }
}

TEST_F(GLGeometry, ContourSegmentsOnePerLevelCrossedAndOnABaseOnALevel)
{
    KeyContour = true;
    struct Case { float apex, base; bool up; std::vector<float> ys; };
    const Case cases[] = {
        {5, 35, true, {5 / 3.0f, 5, 25 / 3.0f}}, // 10, 20, 30 crossed
        {5, 20, true, {10.0f / 3, 10}},          // the level on the base: a segment along it
        {25, 10, false, {10.0f / 3, 10}},        // going down, level 10 on the base
        {25, 21, false, {}},                     // no level between apex and base
        {20, 20, true, {}},                      // flat on a level: no crossing inside
    };
    for (const Case &c : cases) {
        Batch().clear();
        tTriangle t;
        t[1] = V(0, 0, c.apex), t[2] = V(10, 10, c.base), t[3] = V(-10, 10, c.base);
        Iso3e(t, c.up);
        EXPECT_EQ(Batch().triangles(), 0u);
        ASSERT_EQ(Batch().segments(), c.ys.size()) << c.apex << " -> " << c.base;
        for (std::size_t s = 0; s < c.ys.size(); ++s) {
            const float *p = &Batch().LineXY[s * 4];
            // Horizontal segments from edge apex-base1 to edge apex-base2.
            EXPECT_NEAR(p[1], c.ys[s], 1e-4);
            EXPECT_NEAR(p[3], c.ys[s], 1e-4);
            EXPECT_NEAR(p[0], c.ys[s], 1e-4);
            EXPECT_NEAR(p[2], -c.ys[s], 1e-4);
        }
    }
}

TEST_F(GLGeometry, OneCellIsSixteenTrianglesFollowingTheTerrain)
{
    // Two columns at x 0 and 10, surface altitudes 100 and 110, rows at
    // depths 0 and 5, one value: 16 triangles of one colour covering the
    // sloping cell.
    tVectorZ2 Z1, Z2, Alti, X;
    X[1] = 0, X[2] = 10;
    Alti[1] = 100, Alti[2] = 110;
    Z1[1] = Z1[2] = Z2[1] = Z2[2] = 15;
    tGLBatch b;
    StripGeometry(0, 5, Z1, Z2, Alti, X, 2, nL, Lev, true, b);
    EXPECT_EQ(b.triangles(), 16u);
    EXPECT_EQ(b.segments(), 0u);
    double sum = 0;
    float ymin = 1e9f, ymax = -1e9f;
    for (std::size_t i = 0; i < b.triangles(); ++i) {
        EXPECT_EQ(b.TriColor[i], SecColors[2]);
        const float *p = &b.TriXY[i * 6];
        sum += std::fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])) / 2;
        for (int v = 0; v < 3; ++v) {
            ymin = std::min(ymin, p[2 * v + 1]);
            ymax = std::max(ymax, p[2 * v + 1]);
        }
    }
    EXPECT_NEAR(sum, 50, 1e-3);
    EXPECT_FLOAT_EQ(ymin, 95);
    EXPECT_FLOAT_EQ(ymax, 110);
}

TEST_F(GLGeometry, ABaseExactlyOnALevelWithContoursOn)
{
    // A cell whose lower row lies exactly on level 20 and whose upper row is
    // at 25: the bands of the cell are all band 3 except where the values
    // reach 20, and the contour pass draws level 20 along the lower row.
    tVectorZ2 Z1, Z2, Alti, X;
    X[1] = 0, X[2] = 10;
    Alti[1] = Alti[2] = 10;
    Z1[1] = Z1[2] = 25;
    Z2[1] = Z2[2] = 20;
    tGLBatch b;
    StripGeometry(0, 10, Z1, Z2, Alti, X, 2, nL, Lev, true, b);
    // (Going up from an apex on 20 leaves a triangle of no area in band 2;
    // the split triangles are also painted whole first, in the middle band.)
    double painted = 0;
    for (std::size_t i = 0; i < b.triangles(); ++i) {
        const float *p = &b.TriXY[i * 6];
        const double a = std::fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])) / 2;
        if (a > 1e-6) {
            EXPECT_EQ(b.TriColor[i], SecColors[3]) << "going down, a base on 20 belongs to the band above";
            painted += a;
        }
    }
    EXPECT_GE(painted, 100 - 1e-3);
    ASSERT_GT(b.segments(), 0u);
    float xmin = 1e9f, xmax = -1e9f;
    for (std::size_t s = 0; s < b.segments(); ++s) {
        const float *p = &b.LineXY[s * 4];
        EXPECT_NEAR(p[1], 0, 1e-4);
        EXPECT_NEAR(p[3], 0, 1e-4);
        xmin = std::min({xmin, p[0], p[2]});
        xmax = std::max({xmax, p[0], p[2]});
    }
    EXPECT_NEAR(xmin, 0, 1e-4);
    EXPECT_NEAR(xmax, 10, 1e-4);
}
