/*
 * Checks the number-to-text helpers against each other and against fixed texts. RealToStrFig must
 * give the text RealToStr gives when Vari.Add_figure holds the same figure count. RealToFileStr
 * must write plain decimals to five figures that StrToReal reads back. FixedDecimals writes a set
 * count of decimals, and RealToStrFigShapes must list shapes that hold every display text of a
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"

TEST(NumberFormat, ExplicitFiguresGiveTheDisplayTextAndLeaveTheGlobal)
{
    // The test reads and writes the global Vari, so it starts from a reset one.
    Vari.reset();
    Vari.Add_figure = 2;
    const float xs[] = {0, 0.0012346f, 0.5f, 3.14159f, 12.345f, 123.456f, 1234.56f, 12345.6f, 123456, 0.00012f, -1e16f};
    for (float x : xs)
        for (int a = 0; a <= 3; ++a) {
            // The global is saved and put back around RealToStr, so RealToStrFig runs with
            // Add_figure at 2 and the match shows that the explicit count alone decides the text.
            const std::uint8_t keep = Vari.Add_figure;
            Vari.Add_figure = static_cast<std::uint8_t>(a);
            const std::string display = RealToStr(x);
            Vari.Add_figure = keep;
            EXPECT_EQ(RealToStrFig(x, a), display) << x << " with " << a;
        }
    EXPECT_EQ(RealToStrFig(3.14159f, 7), "3.14159"); // more than three: three
    EXPECT_EQ(Vari.Add_figure, 2);
    // Later tests share the global Vari, so the figure count is put back to zero.
    Vari.Add_figure = 0;
}

TEST(NumberFormat, FileTextKeepsFiveFiguresInPlainDecimals)
{
    struct Case { float x; int a; const char *text; };
    const Case cases[] = {
        {110327.5f, 2, "110328"},           // display: 1.10E+5
        {-0.00072847f, 2, "-0.00072847"},   // display: -7.28E-4
        {0.0012346f, 2, "0.0012346"},       // display: 0.001235
        {0.001f, 2, "0.001"},
        {123.456f, 2, "123.46"},            // as displayed
        {12345.6f, 2, "12346"},
        {100000, 2, "100000"},
        {-1e16f, 2, "-10000000000000000"},
        {2.5f, 2, "2.5"},
        {2.123456f, 3, "2.12346"},          // the n factor's three extra figures
        {0, 2, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RealToFileStr(c.x, c.a), c.text) << c.x;

    // Round trip over many decades: never an exponent, at most half a unit
    // of the fifth figure off.
    for (int e = -7; e <= 9; ++e)
        for (float m : {1.0f, 1.23456f, 4.99995f, 9.87654f, -3.21987f}) {
            // Each x is a mantissa times a power of ten, e.g. 4.99995 at e = -7. A relative error
            // of 5e-5 is half a unit of the fifth figure for a mantissa of 1, and less for larger
            // ones; the extra 0.0001e-5 leaves room for float rounding.
            const float x = m * std::pow(10.0f, static_cast<float>(e));
            const std::string t = RealToFileStr(x, 2);
            EXPECT_EQ(t.find_first_of("eE"), std::string::npos) << t;
            float back = 0;
            ASSERT_TRUE(StrToReal(t, back)) << t;
            EXPECT_LE(std::fabs(back - x), 5.0001e-5 * std::fabs(x)) << x << " written " << t;
        }
}

TEST(NumberFormat, FixedDecimalsWithAPointAndNoSignedZero)
{
    struct C { double x; int d; const char *text; };
    // -0.001 at two decimals rounds to zero and must lose its minus, while -0.006 rounds to -0.01
    // and keeps it.
    const C cases[] = {{12.345, 3, "12.345"}, {2.5, 2, "2.50"}, {-0.001, 2, "0.00"}, {-0.0, 1, "0.0"},
                       {-0.006, 2, "-0.01"}, {1e7, 1, "10000000.0"}, {0.5, 0, "0"}, {1.25, 10, "1.2500000000"}};
    for (const C &c : cases)
        EXPECT_EQ(FixedDecimals(c.x, c.d), c.text) << c.x;
}

TEST(NumberFormat, TheShapesOfARangeHoldEveryTextOfItsValues)
{
    // Every text of a value in lo..hi, digits as "0", is one of the range's
    // shapes or one with characters left out (so never wider in any font);
    // the ranges run across the fixed and exponent forms and the values
    // that round up to one figure more.
    const auto within = [](const std::string &text, const std::string &shape) {
        // The text fits a shape when its characters appear in the shape in order. Each shape
        // character that equals the next unmatched text character moves k on, e.g. "0.00" fits
        // "-0.000" with k ending at 4.
        std::size_t k = 0;
        for (char c : shape)
            if (k < text.size() && text[k] == c)
                ++k;
        return k == text.size();
    };
    struct Range { float lo, hi; };
    const Range ranges[] = {{1.5e-9f, 3e-4f}, {2e-4f, 0.5f},   {0.00099999f, 0.0011f}, {0.7f, 99.99f},
                            {9999.4f, 10000}, {9990.f, 2e5f}, {99999.4f, 100000.f},   {99990.f, 3e6f},
                            {5e8f, 2e10f},    {1, 1},          {3e37f, 3e38f}};
    // A fixed seed makes the sampled values the same on every run.
    std::mt19937 rng(7);
    for (const Range &r : ranges)
        for (int a = 0; a <= 3; ++a)
            for (bool negative : {false, true}) {
                std::vector<std::string> shapes;
                RealToStrFigShapes(r.lo, r.hi, negative, a, shapes);
                std::vector<float> xs = {r.lo, r.hi};
                // Sampling the logarithm spreads values evenly over the decades of wide ranges
                // such as 5e8 to 2e10.
                std::uniform_real_distribution<double> u(std::log(r.lo), std::log(r.hi));
                for (int i = 0; i < 400; ++i)
                    xs.push_back(static_cast<float>(std::exp(u(rng))));
                // Values just under a rounding step are added when the range holds them, since
                // random samples would rarely land there.
                for (float m : {9999.6f, 99999.6f, 0.0009999f, 9.9996e9f})
                    if (m >= r.lo && m <= r.hi)
                        xs.push_back(m);
                for (float x : xs) {
                    const std::string text = DigitShape(RealToStrFig(negative ? -x : x, a));
                    bool held = false;
                    for (const std::string &s : shapes)
                        held = held || within(text, s);
                    EXPECT_TRUE(held) << text << " of " << x << " in " << r.lo << ".." << r.hi << " with " << a;
                }
            }
}
