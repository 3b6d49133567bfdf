/*
 * Checks the level pickers `SelectLevel`, `SelectLevelMinMax`, `Select_Level_lin` and
 * `Select_Level_Sign`, together with `LevelBand` and `RoundHalfEven`. Each picker takes two bounds
 * in either order and a maximum count, then writes the count into `nL` by reference and the levels
 * into `Lev[1..nL]`. `Lev[0]` and `Lev[nL+1]` must hold the `LevelBelow` and `LevelAbove`
 * sentinels. The helpers check a list either against exact values or only for soundness: count in
 * range, ascending order and sentinels in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "views/Levels.h"

namespace {

// Copies only levels 1..nL, leaving out both sentinels, so two pickers' results can be compared
// with one `EXPECT_EQ` on vectors.
std::vector<float> levels(const tLevels &Lev, int nL)
{
    std::vector<float> v;
    for (int i = 1; i <= nL; ++i)
        v.push_back(Lev[i]);
    return v;
}

// The tolerance is relative above magnitude 1 and absolute below it: for want 1000 and tol 1e-5
// the allowed gap is 0.01, for want 0.125 it stays 1e-5.
void expectLevels(const tLevels &Lev, int nL, const std::vector<float> &want, float tol = 1e-5f)
{
    // `ASSERT_EQ` stops the test before the loop could index `want` past its end when the counts
    // differ.
    ASSERT_EQ(nL, static_cast<int>(want.size()));
    for (int i = 1; i <= nL; ++i)
        EXPECT_NEAR(Lev[i], want[static_cast<std::size_t>(i - 1)], tol * std::max(1.0f, std::fabs(want[i - 1])))
            << "level " << i;
    EXPECT_EQ(Lev[0], LevelBelow);
    EXPECT_EQ(Lev[nL + 1], LevelAbove);
}

// Every list: count within the maximum, ascending, sentinels in place.
void expectSound(const tLevels &Lev, int nL, int nMax)
{
    ASSERT_GE(nL, 0);
    // The cap of 100 holds whatever maximum is asked, so calls with `nMax` 120 or 255 must still
    // return at most 100 levels.
    ASSERT_LE(nL, std::min(nMax, 100));
    EXPECT_EQ(Lev[0], LevelBelow);
    EXPECT_EQ(Lev[nL + 1], LevelAbove);
    // Starting at 2 compares each level with the one before it; equal neighbours pass.
    for (int i = 2; i <= nL; ++i)
        EXPECT_LE(Lev[i - 1], Lev[i]) << "level " << i;
}

} // namespace

TEST(LevelPickers, WorkedExamples)
{
    tLevels Lev;
    // Starting at -1 means a picker that never writes `nL` fails the count check in
    // `expectLevels`.
    int nL = -1;

    // First candidate at or above 3.5 is 5, above the maximum: no level.
    SelectLevel(3, 4, 3.5f, nL, 10, Lev);
    expectLevels(Lev, nL, {});
    // With no levels the list is just the two sentinels, so any finite value lands in band 1.
    EXPECT_EQ(LevelBand(Lev, 3.7f), 1);

    // Three levels per decade fit ten levels over three decades.
    SelectLevel(100, 1000, 1, nL, 10, Lev);
    expectLevels(Lev, nL, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000});

    // The bounds are given reversed, 1 then 0; nine levels at a step of 0.125 stay under the
    // maximum of 10.
    Select_Level_lin(1, 0, nL, 10, Lev);
    expectLevels(Lev, nL, {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1});

    // -3..5 becomes -5..5; the step 0.75 would give 12 levels, so it is 1.
    Select_Level_Sign(5, -3, nL, 10, Lev);
    expectLevels(Lev, nL, {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5});

    // With a maximum of 3, the range 1..100 gives one level per decade.
    SelectLevelMinMax(100, 1, nL, 3, Lev);
    expectLevels(Lev, nL, {1, 10, 100});
}

TEST(LevelPickers, GeometricLevelsManyPerDecade)
{
    tLevels Lev;
    int nL = 0;
    // The bounds come as 20 then 10; the levels must form a geometric series with a constant ratio
    // and stay within the range, up to a small slack.
    SelectLevel(100, 20, 10, nL, 20, Lev);
    expectSound(Lev, nL, 20);
    ASSERT_GE(nL, 2);
    const double ratio = Lev[2] / Lev[1];
    for (int i = 2; i <= nL; ++i)
        EXPECT_NEAR(Lev[i] / Lev[i - 1], ratio, 1e-4);
    EXPECT_LE(Lev[1], 10.0f * 1.0001f);
    EXPECT_LE(Lev[nL], 20.0f * 1.001f);
}

TEST(LevelPickers, EqualBoundsAreWidened)
{
    tLevels Lev;
    int nL = 0;
    SelectLevelMinMax(10, 10, nL, 2, Lev);
    // Equal bounds are widened by one on each side: 10 gives 9 and 11, and 3 gives 2, 3 and 4.
    expectLevels(Lev, nL, {9, 11});

    Select_Level_lin(3, 3, nL, 3, Lev);
    expectLevels(Lev, nL, {2, 3, 4});

    Select_Level_Sign(0, 0, nL, 2, Lev);
    expectSound(Lev, nL, 2);
    ASSERT_EQ(nL, 2);
    EXPECT_NEAR(Lev[2], 7.5e-8f, 1e-13f); // the nice step just below 1e-7
    EXPECT_EQ(Lev[1], -Lev[2]);
}

TEST(LevelPickers, TableLevelsAreCutToTheMaximum)
{
    tLevels Lev;
    int nL = 0;
    // One level per decade over five decades asked for one level.
    SelectLevel(100, 1e5f, 1, nL, 1, Lev);
    expectLevels(Lev, nL, {1});
    // Two levels per decade give 1, 3, 10 where two are asked.
    SelectLevel(3, 10, 1, nL, 2, Lev);
    expectLevels(Lev, nL, {1, 3});
}

TEST(LevelPickers, MoreDecadesThanLevelsGivesPowersOfTen)
{
    tLevels Lev;
    int nL = 0;
    // Sixty decades with room for only ten levels: each level must be an exact power of ten,
    // checked by `log10` lying within 1e-4 of a whole number.
    SelectLevel(100, 1e30f, 1e-30f, nL, 10, Lev);
    expectSound(Lev, nL, 10);
    ASSERT_GE(nL, 2);
    for (int i = 1; i <= nL; ++i) {
        const double e = std::log10(static_cast<double>(Lev[i]));
        EXPECT_NEAR(e, std::round(e), 1e-4) << Lev[i];
    }
}

TEST(LevelPickers, ReversedBoundsGiveTheSameLevels)
{
    tLevels a, b;
    int na = 0, nb = 0;
    // The same range with its bounds swapped must give identical lists for each picker.
    SelectLevel(100, 3, 700, na, 30, a);
    SelectLevel(100, 700, 3, nb, 30, b);
    EXPECT_EQ(levels(a, na), levels(b, nb));
    Select_Level_lin(-2, 7, na, 12, a);
    Select_Level_lin(7, -2, nb, 12, b);
    EXPECT_EQ(levels(a, na), levels(b, nb));

    // A reversed signed range still covers its largest magnitude.
    Select_Level_Sign(-5, 3, na, 10, a);
    Select_Level_Sign(3, -5, nb, 10, b);
    EXPECT_EQ(levels(a, na), levels(b, nb));
    expectLevels(a, na, {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5});
}

// Narrow ranges at large and small magnitudes, huge and reversed ranges,
// every maximum count: every picker ends with a sound list.
TEST(LevelPickers, AwkwardRangesEndInBounds)
{
    const float big = std::numeric_limits<float>::max();
    // `2e-40f` is a subnormal float, and `3e38f`..`max` touches the top of the float range;
    // `{1e10f, 1e10f}` and `{1e-38f, 1e-38f}` exercise the widening of equal bounds at extreme
    // magnitudes.
    const struct { float lo, hi; } ranges[] = {
        {1e30f, 1.0000001e30f}, {1e7f, 1e7f + 1}, {1e10f, 1e10f}, {3e38f, big}, {1e-30f, 1e30f},
        {1e-9f, 2e-9f},         {1e-38f, 1e-38f}, {0.5f, 0.5000001f}, {1, 1e5f}, {2e-40f, 1e38f},
    };
    for (auto r : ranges)
        for (int nMax : {0, 1, 2, 3, 10, 50, 100, 120, 255}) {
            SCOPED_TRACE(testing::Message() << r.lo << ".." << r.hi << " nMax " << nMax);
            tLevels Lev;
            int nL = 0;
            // `SelectLevel` is tried with several first arguments over each range and maximum;
            // even `nMax` 0 must give a sound list.
            for (int iso : {1, 3, 6, 7, 20, 100}) {
                SelectLevel(iso, r.hi, r.lo, nL, nMax, Lev);
                expectSound(Lev, nL, std::max(nMax, 0));
            }
            SelectLevelMinMax(r.lo, r.hi, nL, nMax, Lev);
            expectSound(Lev, nL, nMax);
            Select_Level_lin(r.hi, r.lo, nL, nMax, Lev);
            // The linear and signed pickers may return two levels even when 0 or 1 is asked for,
            // so their cap is at least 2.
            expectSound(Lev, nL, std::max(nMax, 2));
            Select_Level_lin(-r.lo, -r.hi, nL, nMax, Lev);
            expectSound(Lev, nL, std::max(nMax, 2));
            // The signed picker gets the range from -lo to hi, which spans both signs.
            Select_Level_Sign(r.hi, -r.lo, nL, nMax, Lev);
            expectSound(Lev, nL, std::max(nMax, 2));
        }
}

TEST(LevelPickers, TinyLinearRangeKeepsDistinctLevels)
{
    tLevels Lev;
    int nL = 0;
    // A linear range of width 1e-9 must still give at least two distinct levels, with the top one
    // positive.
    Select_Level_lin(2e-9f, 1e-9f, nL, 5, Lev);
    expectSound(Lev, nL, 5);
    ASSERT_GE(nL, 2);
    EXPECT_LT(Lev[1], Lev[nL]);
    EXPECT_GT(Lev[nL], 0);
}

TEST(LevelPickers, InvalidBoundsGiveNoLevels)
{
    tLevels Lev;
    // `nL` starts non-zero so each call must reset it to 0.
    int nL = 7;
    // Each picker meets a bound it rejects: a zero lower bound, a negative bound, a NaN and an
    // infinity each yield an empty list.
    SelectLevel(100, 10, 0, nL, 10, Lev);
    expectLevels(Lev, nL, {});
    SelectLevelMinMax(10, -1, nL, 10, Lev);
    expectLevels(Lev, nL, {});
    Select_Level_lin(std::nanf(""), 1, nL, 10, Lev);
    expectLevels(Lev, nL, {});
    Select_Level_Sign(std::numeric_limits<float>::infinity(), 1, nL, 10, Lev);
    expectLevels(Lev, nL, {});
}

TEST(LevelPickers, BandSearch)
{
    tLevels Lev;
    int nL = 0;
    Select_Level_lin(3, 1, nL, 3, Lev); // 1, 2, 3
    ASSERT_EQ(nL, 3);
    EXPECT_EQ(LevelBand(Lev, 0.5f), 1);
    EXPECT_EQ(LevelBand(Lev, 1.0f), 1); // on a level: the lower band
    EXPECT_EQ(LevelBand(Lev, 1.5f), 2);
    // Above the top level the band is `nL + 1`, here 4; NaN and +infinity land there too, while
    // -infinity lands in band 1.
    EXPECT_EQ(LevelBand(Lev, 3.5f), 4);
    EXPECT_EQ(LevelBand(Lev, std::numeric_limits<float>::infinity()), 4);
    EXPECT_EQ(LevelBand(Lev, std::nanf("")), 4);
    EXPECT_EQ(LevelBand(Lev, -std::numeric_limits<float>::infinity()), 1);
}

TEST(LevelPickers, RoundHalfEven)
{
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

TEST(LevelPickers, RoundHalfEvenAtTheEndsOfItsRange)
{
    // Values that are no number give 0; values beyond +-4e18, infinities
    // among them, give those bounds; large whole numbers stay as they are.
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()), 4000000000000000000L);
    EXPECT_EQ(RoundHalfEven(-std::numeric_limits<double>::infinity()), -4000000000000000000L);
    EXPECT_EQ(RoundHalfEven(1e300), 4000000000000000000L);
    EXPECT_EQ(RoundHalfEven(-5e18), -4000000000000000000L);
    EXPECT_EQ(RoundHalfEven(3.5e18), 3500000000000000000L);
    EXPECT_EQ(RoundHalfEven(-1e12 - 0.5), -1000000000000L);
    EXPECT_EQ(RoundHalfEven(4503599627370495.5), 4503599627370496L); // 2^52 - 0.5: to the even neighbour
    EXPECT_EQ(RoundHalfEven(-0.0), 0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}
