#include <gtest/gtest.h>

#include <cmath>

#include "datamodel/IPfit.h"

namespace {

// Centre times 280, 360, ... (2 s arithmetic windows) and a decay sampled at them.
template <class F>
void sample(tTimeArray &t, tTimeArray &ip, int n, F f)
{
    for (long i = 1; i <= n; ++i) {
        t[i] = 280.0f + 80.0f * static_cast<float>(i - 1);
        ip[i] = static_cast<float>(f(static_cast<double>(t[i])));
    }
}

} // namespace

TEST(BuildLinearLeastSquares, ExactAndDegenerateLines)
{
    TReal1DArray x, y;
    double a = 0, b = 0;
    x[0] = 0; y[0] = 1;
    x[1] = 1; y[1] = 3;
    x[2] = 2; y[2] = 5;
    BuildLinearLeastSquares(x, y, 3, a, b);
    EXPECT_NEAR(a, 1.0, 1e-12);
    EXPECT_NEAR(b, 2.0, 1e-12);

    // Large abscissae as the decay times have them.
    for (long i = 0; i < 10; ++i) {
        x[i] = 1000.0 + 80.0 * static_cast<double>(i);
        y[i] = 3.0 - 0.002 * x[i];
    }
    BuildLinearLeastSquares(x, y, 10, a, b);
    EXPECT_NEAR(a, 3.0, 1e-9);
    EXPECT_NEAR(b, -0.002, 1e-12);

    // All x equal: the vanishing term is dropped, the result stays finite.
    for (long i = 0; i < 3; ++i) {
        x[i] = 5;
        y[i] = 2;
    }
    BuildLinearLeastSquares(x, y, 3, a, b);
    EXPECT_TRUE(std::isfinite(a) && std::isfinite(b));
    EXPECT_NEAR(a + 5 * b, 2.0, 1e-9); // still passes through the points
}

TEST(analys_1, SingleExponentialHasNoFastPart)
{
    tTimeArray t{}, ip{};
    sample(t, ip, 20, [](double s) { return 30 * std::exp(-s / 500); });
    double A1, A2, T1, T2;
    analys_1(t, ip, 10.0f, 20, 3, A1, A2, T1, T2);
    EXPECT_NEAR(A2, 30.0, 1e-3);
    EXPECT_NEAR(T2, 500.0, 1e-2);
    EXPECT_EQ(A1, 0.0);
    EXPECT_EQ(T1, 1.0);
}

TEST(analys_1, TwoExponentials)
{
    tTimeArray t{}, ip{};
    // Slow part dominates the late windows; the fast part is left early.
    sample(t, ip, 20, [](double s) { return 40 * std::exp(-s / 150) + 10 * std::exp(-s / 1500); });
    double A1, A2, T1, T2;
    analys_1(t, ip, 5.0f, 20, 12, A1, A2, T1, T2);
    EXPECT_NEAR(T2, 1500.0, 20.0);
    EXPECT_NEAR(A2, 10.0, 0.2);
    // The fast part is fitted to what the slow one leaves, late residuals
    // included, so it is only roughly right.
    EXPECT_GT(T1, 100.0); EXPECT_LT(T1, 160.0);
    EXPECT_GT(A1, 30.0); EXPECT_LT(A1, 80.0);
}

TEST(analys_1, NeutralAndNoComponentCases)
{
    tTimeArray t{}, ip{};
    double A1, A2, T1, T2;

    // Negative global chargeability: neutral whatever the windows hold.
    sample(t, ip, 10, [](double s) { return 30 * std::exp(-s / 500); });
    analys_1(t, ip, -0.5f, 10, 3, A1, A2, T1, T2);
    EXPECT_EQ(A1, 0.0); EXPECT_EQ(A2, 0.0); EXPECT_EQ(T1, 1.0); EXPECT_EQ(T2, 1.0);

    // A late part that grows (slope > 0) or is flat is no component: no
    // negative or infinite decay time. The early part is then fitted alone.
    sample(t, ip, 10, [](double s) { return s < 600 ? 50 * std::exp(-s / 200) : 0.01 * s; });
    analys_1(t, ip, 1.0f, 10, 6, A1, A2, T1, T2);
    EXPECT_EQ(A2, 0.0); EXPECT_EQ(T2, 1.0);
    EXPECT_TRUE(std::isfinite(T1) && T1 > 0);

    sample(t, ip, 10, [](double) { return 7.0; });
    analys_1(t, ip, 1.0f, 10, 4, A1, A2, T1, T2);
    EXPECT_EQ(A2, 0.0); EXPECT_EQ(T2, 1.0);
    EXPECT_EQ(A1, 0.0); EXPECT_EQ(T1, 1.0);

    // An early residual growing with time (a bump towards window n_st): no
    // fast part, the late fit kept.
    {
        const double bump[6] = {0, 0.05, 0.1, 0.2, 0.4, 0.8};
        for (long i = 1; i <= 20; ++i) {
            t[i] = 280.0f + 80.0f * static_cast<float>(i - 1);
            ip[i] = static_cast<float>(20 * std::exp(-t[i] / 800.0) + (i <= 5 ? bump[i] : 0));
        }
        analys_1(t, ip, 1.0f, 20, 5, A1, A2, T1, T2);
        EXPECT_EQ(A1, 0.0); EXPECT_EQ(T1, 1.0);
        EXPECT_NEAR(A2, 20.0, 1.0); EXPECT_NEAR(T2, 800.0, 40.0);
    }

    // Window n_st = n: the late part is a single point, the result finite.
    sample(t, ip, 10, [](double s) { return 30 * std::exp(-s / 500); });
    analys_1(t, ip, 1.0f, 10, 10, A1, A2, T1, T2);
    for (double v : {A1, A2, T1, T2})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(T2, 0.0);
    EXPECT_GT(T1, 0.0);
}

// A window index out of range is clamped: the late part starts at 1..n and
// ends at most at window 100; without windows the result is neutral.
TEST(analys_1, WindowRangeIsClamped)
{
    tTimeArray t{}, ip{};
    sample(t, ip, 100, [](double s) { return 40 * std::exp(-s / 150) + 10 * std::exp(-s / 1500); });
    struct Case { int n, n_st, nClamped, n_stClamped; };
    for (const Case c : {Case{10, 11, 10, 10}, Case{10, 0, 10, 1}, Case{10, -5, 10, 1}, Case{101, 3, 100, 3},
                         Case{500, 600, 100, 100}}) {
        double A1, A2, T1, T2, B1, B2, U1, U2;
        ASSERT_NO_THROW(analys_1(t, ip, 1.0f, c.n, c.n_st, A1, A2, T1, T2)) << c.n << " " << c.n_st;
        analys_1(t, ip, 1.0f, c.nClamped, c.n_stClamped, B1, B2, U1, U2);
        EXPECT_EQ(A1, B1) << c.n << " " << c.n_st;
        EXPECT_EQ(A2, B2);
        EXPECT_EQ(T1, U1);
        EXPECT_EQ(T2, U2);
    }
    for (int n : {0, -3}) {
        double A1 = 7, A2 = 7, T1 = 7, T2 = 7;
        ASSERT_NO_THROW(analys_1(t, ip, 1.0f, n, 1, A1, A2, T1, T2));
        EXPECT_EQ(A1, 0.0); EXPECT_EQ(A2, 0.0); EXPECT_EQ(T1, 1.0); EXPECT_EQ(T2, 1.0);
    }
}
