// The geometry of the sections with topography, without an OpenGL context:
// which triangles and segments are sent, in which colour.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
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
    void SetUp() override { ResetColorScale(); }
    void TearDown() override { ResetColorScale(); }

    const tLevels Lev = levels({10, 20, 30});
    const int nL = 3;
    tGLBatch b;

    void slice(const tVertex &p, const tVertex &q, const tVertex &r, bool contours = false)
    {
        SliceTriangle(p, q, r, nL, Lev, contours, b);
    }
    // The colour index (into SecColors) of every triangle of the batch.
    std::vector<int> bands() const
    {
        std::vector<int> out;
        for (std::int32_t c : b.TriColor) {
            int k = 1;
            while (k <= nFillMax_ && SecColors[k] != c)
                ++k;
            out.push_back(k);
        }
        return out;
    }
    double area(std::size_t t) const
    {
        const float *p = &b.TriXY[t * 6];
        return std::fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])) / 2;
    }
    // The area painted in each colour index.
    std::map<int, double> areas() const
    {
        std::map<int, double> out;
        const std::vector<int> k = bands();
        for (std::size_t t = 0; t < k.size(); ++t)
            out[k[t]] += area(t);
        return out;
    }
};

void expectAreas(const std::map<int, double> &got, const std::map<int, double> &want, const std::string &what)
{
    EXPECT_EQ(got.size(), want.size()) << what;
    for (const auto &[band, a] : want) {
        const auto it = got.find(band);
        ASSERT_NE(it, got.end()) << what << ": band " << band;
        EXPECT_NEAR(it->second, a, 1e-3) << what << ": band " << band;
    }
}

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

TEST_F(GLGeometry, ATriangleIsCutIntoItsBandsAlongTheLevels)
{
    // v = 25 - 2x - y over (0,0), (10,0), (0,10) across levels 10 and 20:
    // band 3 below the line 2x + y = 5, band 1 beyond 2x + y = 15.
    slice(V(0, 0, 25), V(10, 0, 5), V(0, 10, 15));
    expectAreas(areas(), {{1, 6.25}, {2, 37.5}, {3, 6.25}}, "25, 5, 15");
    // Every corner of every piece is a corner of the triangle or a level
    // crossing on one of its edges, so a neighbour along an edge meets the
    // pieces corner to corner.
    for (std::size_t i = 0; i < b.TriXY.size(); i += 2) {
        const float x = b.TriXY[i], y = b.TriXY[i + 1];
        const bool onEdge = std::fabs(x) < 1e-5f || std::fabs(y) < 1e-5f || std::fabs(x + y - 10) < 1e-4f;
        EXPECT_TRUE(onEdge) << x << "," << y;
        const float v = 25 - 2 * x - y;
        const bool corner = (x == 0 && y == 0) || (x == 10 && y == 0) || (x == 0 && y == 10);
        const bool level = std::fabs(v - 10) < 1e-3f || std::fabs(v - 20) < 1e-3f;
        EXPECT_TRUE(corner || level) << x << "," << y << " value " << v;
    }

    // All three values in one band: the triangle itself, in that band.
    b.clear();
    slice(V(0, 0, 18), V(10, 0, 12), V(0, 10, 15));
    ASSERT_EQ(b.triangles(), 1u);
    EXPECT_EQ(bands(), (std::vector<int>{2}));
    EXPECT_EQ(b.TriXY, (std::vector<float>{0, 0, 10, 0, 0, 10}));
    // With contours on, no segment there.
    b.clear();
    slice(V(0, 0, 18), V(10, 0, 12), V(0, 10, 15), true);
    EXPECT_EQ(b.triangles() + b.segments(), 0u);

    // Two equal values in one band, or ending on a level: one triangle.
    for (const auto &t : {std::vector<float>{12, 18, 18}, std::vector<float>{12, 12, 18},
                          std::vector<float>{12, 20, 20}, std::vector<float>{20, 25, 25}}) {
        b.clear();
        slice(V(0, 0, t[0]), V(10, 0, t[1]), V(0, 10, t[2]));
        EXPECT_EQ(b.triangles(), 1u) << t[0] << " " << t[1] << " " << t[2];
        EXPECT_NEAR(area(0), 50, 1e-4);
    }
}

TEST_F(GLGeometry, BandIndexesOfAFlatTriangle)
{
    // A flat triangle is one triangle in the band of its value; a level value
    // belongs to the band below it; below the first level colour 1, above the
    // last colour nL + 1.
    struct Case { float v; int band; };
    const Case cases[] = {{-1e6f, 1}, {5, 1}, {10, 1}, {10.5f, 2}, {20, 2}, {25, 3}, {30, 3}, {31, 4}, {1e6f, 4}};
    for (const Case &c : cases) {
        b.clear();
        slice(V(0, 0, c.v), V(1, 0, c.v), V(0, 1, c.v));
        EXPECT_EQ(bands(), (std::vector<int>{c.band})) << c.v;
    }
}

TEST_F(GLGeometry, BandPiecesOfATriangleCrossingLevels)
{
    // Apex (0,0), base from (10,10) to (-10,10), area 100; the value goes
    // linearly from the apex's to the base's, so the part above the line at
    // height y has the area 100 (y / 10)^2.
    struct Case { float apex, base; std::map<int, double> areas; };
    const auto part = [](double y0, double y1) { return (y1 * y1 - y0 * y0); };
    const Case cases[] = {
        // From 5 to a base on 20: level 10 at y 10/3; the base in the lower band.
        {5, 20, {{1, part(0, 10 / 3.0)}, {2, part(10 / 3.0, 10)}}},
        {5, 35, {{1, part(0, 5 / 3.0)}, {2, part(5 / 3.0, 5)}, {3, part(5, 25 / 3.0)}, {4, part(25 / 3.0, 10)}}},
        // From 25 down to a base on 10: the base belongs to the band above it.
        {25, 10, {{3, part(0, 10 / 3.0)}, {2, part(10 / 3.0, 10)}}},
        {35, 5, {{4, part(0, 5 / 3.0)}, {3, part(5 / 3.0, 5)}, {2, part(5, 25 / 3.0)}, {1, part(25 / 3.0, 10)}}},
    };
    for (const Case &c : cases) {
        b.clear();
        slice(V(0, 0, c.apex), V(10, 10, c.base), V(-10, 10, c.base));
        expectAreas(areas(), c.areas, std::to_string(c.apex) + " -> " + std::to_string(c.base));
        double sum = 0;
        for (std::size_t i = 0; i < b.triangles(); ++i)
            sum += area(i);
        EXPECT_NEAR(sum, 100, 1e-3) << "the pieces cover the triangle once";
    }
}

TEST_F(GLGeometry, ContourSegmentsOnePerLevelCrossedAndOnABaseOnALevel)
{
    struct Case { float apex, base; std::vector<float> ys; };
    const Case cases[] = {
        {5, 35, {5 / 3.0f, 5, 25 / 3.0f}}, // 10, 20, 30 crossed
        {5, 20, {10.0f / 3, 10}},          // the level on the base: a segment along it
        {25, 10, {10.0f / 3, 10}},         // going down, level 10 on the base
        {25, 21, {}},                      // no level between apex and base
        {20, 20, {}},                      // flat on a level: no crossing inside
    };
    for (const Case &c : cases) {
        b.clear();
        slice(V(0, 0, c.apex), V(10, 10, c.base), V(-10, 10, c.base), true);
        EXPECT_EQ(b.triangles(), 0u);
        ASSERT_EQ(b.segments(), c.ys.size()) << c.apex << " -> " << c.base;
        std::vector<float> ys;
        for (std::size_t s = 0; s < c.ys.size(); ++s) {
            const float *p = &b.LineXY[s * 4];
            // Horizontal segments from edge apex-base1 to edge apex-base2.
            EXPECT_NEAR(p[1], p[3], 1e-4);
            EXPECT_NEAR(std::max(p[0], p[2]), p[1], 1e-4);
            EXPECT_NEAR(std::min(p[0], p[2]), -p[1], 1e-4);
            ys.push_back(p[1]);
        }
        std::sort(ys.begin(), ys.end());
        for (std::size_t s = 0; s < c.ys.size(); ++s)
            EXPECT_NEAR(ys[s], c.ys[s], 1e-4) << c.apex << " -> " << c.base;
    }
}

TEST_F(GLGeometry, ACellOfOneBandIsOneQuadrilateralFollowingTheTerrain)
{
    // Two columns at x 0 and 10, surface altitudes 100 and 110, rows at
    // depths 0 and 5, one value: two triangles of one colour covering the
    // sloping cell, and no contour.
    tVectorZ2 Z1, Z2, Alti, X;
    X[1] = 0, X[2] = 10;
    Alti[1] = 100, Alti[2] = 110;
    Z1[1] = Z1[2] = Z2[1] = Z2[2] = 15;
    StripGeometry(0, 5, Z1, Z2, Alti, X, 2, nL, Lev, true, b);
    EXPECT_EQ(b.triangles(), 2u);
    EXPECT_EQ(b.segments(), 0u);
    double sum = 0;
    float ymin = 1e9f, ymax = -1e9f;
    for (std::size_t i = 0; i < b.triangles(); ++i) {
        EXPECT_EQ(b.TriColor[i], SecColors[2]);
        const float *p = &b.TriXY[i * 6];
        sum += area(i);
        for (int v = 0; v < 3; ++v) {
            ymin = std::min(ymin, p[2 * v + 1]);
            ymax = std::max(ymax, p[2 * v + 1]);
        }
    }
    EXPECT_NEAR(sum, 50, 1e-3);
    EXPECT_FLOAT_EQ(ymin, 95);
    EXPECT_FLOAT_EQ(ymax, 110);
}

TEST_F(GLGeometry, ACellAcrossLevelsIsCoveredOnceInTheBandsItsValuesReach)
{
    // Corners 5 and 35 above, 12 and 28 below, on sloping ground: the
    // pieces cover the cell once, in bands 1 to 4 only, and each level
    // crossed gives contour segments.
    tVectorZ2 Z1, Z2, Alti, X;
    X[1] = 0, X[2] = 10;
    Alti[1] = 100, Alti[2] = 104;
    Z1[1] = 5, Z1[2] = 35;
    Z2[1] = 12, Z2[2] = 28;
    StripGeometry(0, 8, Z1, Z2, Alti, X, 2, nL, Lev, true, b);
    double sum = 0;
    for (std::size_t i = 0; i < b.triangles(); ++i)
        sum += area(i);
    EXPECT_NEAR(sum, 80, 1e-3);
    std::map<int, double> a = areas();
    EXPECT_EQ(a.size(), 4u);
    for (const auto &[band, part] : a) {
        EXPECT_GE(band, 1);
        EXPECT_LE(band, 4);
        EXPECT_GT(part, 1.0) << band;
    }
    EXPECT_GE(b.segments(), 3u);
    for (std::size_t s = 0; s < b.segments(); ++s)
        for (int e = 0; e < 2; ++e) {
            const float x = b.LineXY[s * 4 + 2 * e];
            EXPECT_GE(x, -1e-4f);
            EXPECT_LE(x, 10 + 1e-4f);
        }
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
    StripGeometry(0, 10, Z1, Z2, Alti, X, 2, nL, Lev, true, b);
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
