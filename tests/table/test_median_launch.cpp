/*
 * These tests exercise the median-launch setup. MedianLaunchChoices takes an array code and the
 * levels' MN lengths, picks a filter mode and a list of MN lengths, and may rescale the AB
 * spacings in place. MedianSubset picks which subset to filter. OneDPartSection builds a
 * level-curve section from a raw grid. Each test builds its own 1-based tables, makes one call and
 * checks the returned struct.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "table/medianlaunch.h"

namespace {

// Levels with the given MN lengths; spacings 10, 20, 30, ...
struct Levels
{
    // Both tables are used from index 1, and n ends as the number of levels filled.
    tABf AB{}, MN{};
    long n = 0;
    explicit Levels(const std::vector<float> &mn)
    {
        for (float m : mn) {
            ++n;
            MN[n] = m;
            AB[n] = 10.f * static_cast<float>(n);
        }
    }
};

std::vector<float> lengths(const tMedianLaunch &r)
{
    std::vector<float> out;
    // Only indices 1..nSegments are read; the stored lengths are 1-based.
    for (int i = 1; i <= r.nSegments; ++i)
        out.push_back(r.MNlength[i]);
    return out;
}

TEST(MedianLaunch, ModeAndLengthsByArrayCode)
{
    // The distinct lengths of three are 1, 2 and 4, while six holds 6 distinct lengths.
    const std::vector<float> three = {1, 1, 2, 2, 4};          // 3 lengths
    const std::vector<float> six = {1, 2, 3, 3, 4, 5, 6};      // 6 lengths
    struct C { int code; std::vector<float> mn; tArrayType mode; std::vector<float> want; bool scaled; };
    const C cases[] = {
        {2, six, wennerA, {}, true},                 // Schlumberger of many lengths filtered as Wenner
        {2, three, schlumb, {1, 2, 4}, false},
        {6, three, dipole_dipole, {1, 2, 4, 1, 2, 4}, false},
        {6, six, wennerB, {}, false},
        {1, three, pole_pole, {}, false},
        {3, three, wennerA, {}, false},
        {7, three, wennerB, {}, false},
        {4, three, pole_dipole, {1, 2, 4}, false},
        {5, six, dipole_pole, {1, 2, 3, 4, 5, 6}, false},
        {9, three, pole_dipole, {1, 2, 4}, false},   // another code keeps the mode it had
    };
    for (const C &c : cases) {
        Levels l(c.mn);
        // pole_dipole is the mode passed in, and it is what an unlisted code such as 9 returns
        // unchanged.
        const tMedianLaunch r = MedianLaunchChoices(c.code, l.MN, l.n, l.AB, pole_dipole);
        EXPECT_EQ(r.Mode, c.mode) << c.code;
        EXPECT_EQ(lengths(r), c.want) << c.code;
        // When scaled, each spacing shrinks by two thirds, so level 3 goes from 30 to 20.
        for (long i = 1; i <= l.n; ++i)
            EXPECT_FLOAT_EQ(l.AB[i], c.scaled ? 10.f * i * 2 / 3 : 10.f * i) << c.code << " " << i;
    }
}

TEST(MedianLaunch, ShorterLengthsAfterALongerOneAreNotCounted)
{
    // A length counts only when it exceeds every length before it. So 2, 3 and 5 are kept, while
    // 1, 2, 2.5 and 4 are dropped.
    Levels l({2, 1, 3, 2, 2.5f, 5, 4});
    const tMedianLaunch r = MedianLaunchChoices(4, l.MN, l.n, l.AB);
    EXPECT_EQ(lengths(r), (std::vector<float>{2, 3, 5}));
}

TEST(MedianLaunch, AtMost49LengthsAllOfThemStored)
{
    std::vector<float> mn;
    for (int i = 1; i <= 60; ++i)
        mn.push_back(static_cast<float>(i));
    Levels l(mn);
    const tMedianLaunch r = MedianLaunchChoices(4, l.MN, l.n, l.AB);
    // Of 60 increasing lengths, only the first 49 are stored.
    ASSERT_EQ(r.nSegments, 49);
    for (int i = 1; i <= 49; ++i)
        EXPECT_FLOAT_EQ(r.MNlength[i], static_cast<float>(i));
    EXPECT_FLOAT_EQ(r.MNlength[50], 0);   // nothing beyond the lengths kept
    // No levels: no channels.
    Levels none({});
    EXPECT_EQ(MedianLaunchChoices(4, none.MN, 0, none.AB).nSegments, 0);
}

TEST(MedianLaunch, NoSelectionMeansTheLastSubset)
{
    struct C { long item, nFiles, count, want; };
    const C cases[] = {
        {-1, 3, 3, 2}, {1, 3, 3, 1}, {0, 1, 1, 0}, {3, 3, 3, -1}, {-1, 0, 0, -1},
    };
    // With no selection (-1) and 3 files, the result is index 2. An item at or past count, or no
    // files at all, gives -1.
    for (const C &c : cases)
        EXPECT_EQ(MedianSubset(c.item, c.nFiles, c.count), c.want) << c.item << " " << c.nFiles;
}

TEST(MedianLaunch, OneDPartIsTheLevelCurveOverTheMeasuredCells)
{
    // 4 pickets x 2 levels; picket 3 of level 1 unmeasured (filled afterwards).
    tProf raw(1000, 500, EmptyCell);
    const float v[4][2] = {{100, 10}, {400, 40}, {EmptyCell, 20}, {25, 80}};
    for (long p = 1; p <= 4; ++p)
        for (long s = 1; s <= 2; ++s)
            raw(p, s) = v[p - 1][s - 1];
    tABf AB{}, MN{};
    AB[1] = 1; AB[2] = 2; MN[1] = 1; MN[2] = 1;
    tPK PK{};
    for (long p = 1; p <= 4; ++p)
        PK[p] = 10.f * static_cast<float>(p);
    const tDerivedSection d = OneDPartSection(raw, AB, MN, PK, 2, 4);
    EXPECT_EQ(d.nVES, 4);
    EXPECT_EQ(d.nAB, 2);
    // Each level is the geometric mean of its measured cells. Level 1 is the cube root of
    // 100·400·25, which is 100. Level 2 is the fourth root of 640000, about 28.28.
    const float lvl1 = std::cbrt(100.f * 400.f * 25.f), lvl2 = std::pow(10.f * 40 * 20 * 80, 0.25f);
    for (long p : {1, 2, 4})
        EXPECT_NEAR((*d.Prof)(p, 1), lvl1, 0.01) << p;
    for (long p = 1; p <= 4; ++p)
        EXPECT_NEAR((*d.Prof)(p, 2), lvl2, 0.01) << p;
    // The gap between two equal neighbours takes their value; the raw grid
    // keeps it unmeasured.
    EXPECT_NEAR((*d.Prof)(3, 1), lvl1, 0.01);
    // The derived Raw grid keeps the unmeasured cell empty, while Prof has it filled.
    EXPECT_TRUE(isEmptyCell((*d.Raw)(3, 1)));
}

} // namespace
