#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"

TEST(NumberFormat, ExplicitFiguresGiveTheDisplayTextAndLeaveTheGlobal)
{
    Vari.reset();
    Vari.Add_figure = 2;
    const float xs[] = {0, 0.0012346f, 0.5f, 3.14159f, 12.345f, 123.456f, 1234.56f, 12345.6f, 123456, 0.00012f, -1e16f};
    for (float x : xs)
        for (int a = 0; a <= 3; ++a) {
            const std::uint8_t keep = Vari.Add_figure;
            Vari.Add_figure = static_cast<std::uint8_t>(a);
            const std::string display = RealToStr(x);
            Vari.Add_figure = keep;
            EXPECT_EQ(RealToStrFig(x, a), display) << x << " with " << a;
        }
    EXPECT_EQ(RealToStrFig(3.14159f, 7), "3.14159"); // more than three: three
    EXPECT_EQ(Vari.Add_figure, 2);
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
    const C cases[] = {{12.345, 3, "12.345"}, {2.5, 2, "2.50"}, {-0.001, 2, "0.00"}, {-0.0, 1, "0.0"},
                       {-0.006, 2, "-0.01"}, {1e7, 1, "10000000.0"}, {0.5, 0, "0"}, {1.25, 10, "1.2500000000"}};
    for (const C &c : cases)
        EXPECT_EQ(FixedDecimals(c.x, c.d), c.text) << c.x;
}
