#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "table/median.h"

namespace {

void load(tWork &w, const std::vector<float> &v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        w[static_cast<long>(i) + 1] = v[i];
}

std::vector<long> bounds(const tAvrSegments &s)
{
    std::vector<long> b;
    for (long j = 0; j <= s.nAvr; ++j)
        b.push_back(s.iAvr[j]);
    return b;
}

} // namespace

TEST(MedianKernel, MedianAndMeanOfFewValues)
{
    struct Case {
        const char *name;
        std::vector<float> values;
        float median, mean;
    };
    const Case cases[] = {
        {"odd", {5, 1, 4, 2, 3}, 3.0f, 3.0f},
        {"even", {10, 2, 8, 4}, 6.0f, 6.0f},
        {"even with repeats", {1, 7, 7, 1}, 4.0f, 4.0f},
        {"one value", {-2.5f}, -2.5f, -2.5f},
        {"signed odd", {-3, 9, 0}, 0.0f, 2.0f},
        {"none", {}, 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tWork w{};
        load(w, c.values);
        const long n = static_cast<long>(c.values.size());
        EXPECT_FLOAT_EQ(Mean(w, n), c.mean);
        tWork copy = w;
        EXPECT_FLOAT_EQ(MedianSelect(copy.data() + 1, n), c.median);
        EXPECT_FLOAT_EQ(Median(w, n), c.median);
        // The median leaves its values sorted.
        for (long i = 2; i <= n; ++i)
            EXPECT_LE(w[i - 1], w[i]);
    }
}

TEST(MedianKernel, SelectionGivesTheValueOfTheSort)
{
    // Values with repeats, every count from 1 to 60.
    for (long n = 1; n <= 60; ++n) {
        tWork w{};
        for (long i = 1; i <= n; ++i)
            w[i] = static_cast<float>((i * 37 + n * 11) % 17) * 0.25f - 1.0f;
        tWork copy = w;
        const float selected = MedianSelect(copy.data() + 1, n);
        EXPECT_EQ(selected, Median(w, n)) << n;
    }
}

TEST(MedianKernel, SortirovkaSortsOnlyTheGivenValues)
{
    tWork w{};
    load(w, {4, 3, 2, 1, 0});
    w[0] = 99;
    Sortirovka(w, 3);
    EXPECT_EQ(w[0], 99.0f);
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_EQ(w[2], 3.0f);
    EXPECT_EQ(w[3], 4.0f);
    EXPECT_EQ(w[4], 1.0f);
    Sortirovka(w, 1);
    Sortirovka(w, 0);
    EXPECT_EQ(w[1], 2.0f);
}

TEST(AddAvr, HundredPicketsWithToleranceTwo)
{
    tAvrSegments s;
    s.reset(100);
    EXPECT_FALSE(Add_Avr(s, 3));  // within d = 2 of the start
    EXPECT_FALSE(Add_Avr(s, 98)); // within d of the end
    EXPECT_EQ(bounds(s), (std::vector<long>{1, 100}));
    EXPECT_TRUE(Add_Avr(s, 50));
    EXPECT_EQ(bounds(s), (std::vector<long>{1, 50, 100}));

    tAvrSegments removed = s;
    EXPECT_TRUE(Add_Avr(removed, 51)); // 1 from 50: removes it
    EXPECT_EQ(bounds(removed), (std::vector<long>{1, 100}));

    tAvrSegments added = s;
    EXPECT_TRUE(Add_Avr(added, 52)); // 2 from 50: a new boundary
    EXPECT_EQ(bounds(added), (std::vector<long>{1, 50, 52, 100}));
    EXPECT_TRUE(Add_Avr(added, 49)); // before 50, 1 away: removes 50
    EXPECT_EQ(bounds(added), (std::vector<long>{1, 52, 100}));
}

TEST(AddAvr, ShortProfileRemovesAndNeverDoublesABoundary)
{
    tAvrSegments s;
    s.reset(10); // d = 0
    EXPECT_FALSE(Add_Avr(s, 1));
    EXPECT_FALSE(Add_Avr(s, 10));
    EXPECT_TRUE(Add_Avr(s, 5));
    EXPECT_TRUE(Add_Avr(s, 6));
    EXPECT_EQ(bounds(s), (std::vector<long>{1, 5, 6, 10}));
    EXPECT_TRUE(Add_Avr(s, 5)); // a click on a boundary removes it
    EXPECT_EQ(bounds(s), (std::vector<long>{1, 6, 10}));
    EXPECT_TRUE(Add_Avr(s, 2));
    EXPECT_EQ(bounds(s), (std::vector<long>{1, 2, 6, 10}));

    tAvrSegments one;
    one.reset(1);
    EXPECT_FALSE(Add_Avr(one, 1));
    EXPECT_EQ(bounds(one), (std::vector<long>{1, 1}));
}

TEST(AddAvr, RefusesTheSegmentAfterTheLast)
{
    tAvrSegments s;
    s.reset(1000); // d = 20
    // Boundaries set directly, 1 picket apart, up to the table's end.
    s.nAvr = nAvrMax;
    for (long j = 0; j < nAvrMax; ++j)
        s.iAvr[j] = 1 + j;
    s.iAvr[nAvrMax] = 1000;
    EXPECT_FALSE(Add_Avr(s, 700));
    EXPECT_EQ(s.nAvr, nAvrMax);
    EXPECT_EQ(s.iAvr[nAvrMax], 1000);
    // Removing one still works, and then one more fits.
    EXPECT_TRUE(Add_Avr(s, 329)); // 1 after boundary 328: removes it
    EXPECT_EQ(s.nAvr, nAvrMax - 1);
    EXPECT_TRUE(Add_Avr(s, 700));
    EXPECT_EQ(s.nAvr, nAvrMax);
    EXPECT_EQ(s.iAvr[nAvrMax - 1], 700);
}

namespace {

// A grid of the given rows (pickets) by levels; 0 marks an invalid cell.
tProf grid(const std::vector<std::vector<float>> &levels)
{
    const long nAB = static_cast<long>(levels.size());
    const long nVES = static_cast<long>(levels[0].size());
    tProf g(nVES, nAB, 0.0f);
    for (long s = 1; s <= nAB; ++s)
        for (long p = 1; p <= nVES; ++p)
            g(p, s) = levels[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(p - 1)];
    return g;
}

tPK positions(long n, float first, float step)
{
    tPK pk{};
    for (long p = 1; p <= n; ++p)
        pk[p] = first + step * static_cast<float>(p - 1);
    return pk;
}

constexpr float untouched = -7.0f;

} // namespace

TEST(OneDPart, AvrProfAndFillAvrProf)
{
    // Level 1: 1, 10, (invalid), 1000; level 2 has no valid cell.
    const tProf g = grid({{1, 10, 0, 1000}, {0, -5, 0, 0}});
    tABf byMean{}, byMedian{};
    Avr_prof(g, byMean, 2, 1, 4);
    Avr_prof(g, byMedian, 2, 1, 4, true);
    EXPECT_NEAR(byMean[1], std::pow(10.0, 4.0 / 3.0), 1e-3);
    EXPECT_NEAR(byMedian[1], 10.0, 1e-4);
    EXPECT_EQ(byMean[2], 0.0f);
    EXPECT_EQ(byMedian[2], 0.0f);
    // Pickets 3..4 only.
    Avr_prof(g, byMean, 2, 3, 4);
    EXPECT_NEAR(byMean[1], 1000.0, 1e-2);

    tProf f = g;
    tABf curve{};
    curve[1] = 42;
    curve[2] = 9;
    FillAvr_prof(f, curve, 2, 4);
    EXPECT_EQ(f, grid({{42, 42, 0, 42}, {0, -5, 0, 0}}));
}

TEST(OneDPart, OneSegmentByMedianAndByMean)
{
    const tProf data = grid({{1, 10, 0, 1000, 100}, {2, 2, 8, 8, 0}});
    const tPK pk = positions(5, 0, 1);
    tAvrSegments seg;
    seg.reset(5);
    tVectAvr vect = newVectAvr();
    struct Case {
        tKey1D key;
        float level1, level2;
    };
    const Case cases[] = {
        {median1D, static_cast<float>(std::sqrt(1000.0)), 4.0f},
        {mean1d, static_cast<float>(std::pow(10.0, 6.0 / 4.0)), 4.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        tProf target(5, 2, untouched);
        CalculateAvr(data, pk, 5, 2, seg, c.key, 15, vect, target);
        EXPECT_NEAR(vect(1, 1), c.level1, 1e-3);
        EXPECT_NEAR(vect(1, 2), c.level2, 1e-4);
        for (long p = 1; p <= 5; ++p) {
            EXPECT_EQ(target(p, 1), p == 3 ? untouched : vect(1, 1)) << p;
            EXPECT_EQ(target(p, 2), p == 5 ? untouched : vect(1, 2)) << p;
        }
    }
}

TEST(OneDPart, InterpolatesBetweenTwoSegments)
{
    // Segments 1..5 and 5..9; by median level 1 gives 10 and 1000; level 2
    // has cells only in the second segment, so it takes that curve throughout.
    const tProf data = grid({{10, 10, 10, 10, 100, 1000, 1000, 1000, 1000}, {0, 0, 0, 0, 0, 50, 50, 50, 50}});
    const tPK pk = positions(9, 100, 5);
    tAvrSegments seg;
    seg.reset(9);
    ASSERT_TRUE(Add_Avr(seg, 5));
    tVectAvr vect = newVectAvr();
    tProf target(9, 2, untouched);
    CalculateAvr(data, pk, 9, 2, seg, median1D, 15, vect, target);
    // Middles 3 and 7: pickets 1..3 take 10, 8..9 take 1000, 4..7 are
    // interpolated in the logarithm from 10 at picket 4 to 1000 at picket 7.
    const double want[] = {10, 10, 10, 10, std::pow(10.0, 5.0 / 3.0), std::pow(10.0, 7.0 / 3.0), 1000, 1000, 1000};
    for (long p = 1; p <= 9; ++p) {
        EXPECT_NEAR(target(p, 1), want[p - 1], want[p - 1] * 1e-5) << p;
        if (p <= 5)
            EXPECT_EQ(target(p, 2), untouched) << p;
        else
            EXPECT_NEAR(target(p, 2), 50.0f, 1e-4) << p;
    }

    // Pickets that share one position are not divided by their distance 0:
    // the stretch takes the later segment's curve.
    tProf same(9, 2, untouched);
    CalculateAvr(data, positions(9, 100, 0), 9, 2, seg, median1D, 15, vect, same);
    for (long p = 4; p <= 7; ++p)
        EXPECT_NEAR(same(p, 1), 1000.0f, 1e-2) << p;

    // The anomaly of the data against this 1D part.
    tProf anomaly(9, 2, 0.0f);
    CalculateAnomaly(data, target, 9, 2, anomaly);
    EXPECT_NEAR(anomaly(5, 1), 100.0 * std::log(100.0 / want[4]), 1e-3);
    EXPECT_NEAR(anomaly(1, 1), 0.0, 1e-5);
    EXPECT_EQ(anomaly(1, 2), EmptyAnomaly);
    // A 1D part without a positive value gives an empty cell, not an infinity.
    tProf zero(9, 2, 0.0f);
    CalculateAnomaly(data, zero, 9, 2, anomaly);
    EXPECT_EQ(anomaly(1, 1), EmptyAnomaly);
}

TEST(OneDPart, MeanInWindowClippedAtTheEnds)
{
    const tProf data = grid({{1, 10, 100, 1000, 10000}, {1, 0, 1, 0, 1}});
    const tPK pk = positions(5, 0, 1);
    tAvrSegments seg;
    seg.reset(5);
    tVectAvr vect = newVectAvr();
    struct Case {
        long width;
        double level1[5];
    };
    const Case cases[] = {
        {3, {std::pow(10.0, 0.5), 10, 100, 1000, std::pow(10.0, 3.5)}},
        {1, {1, 10, 100, 1000, 10000}},
        // An even width reaches one picket further back than forward.
        {4, {std::pow(10.0, 0.5), 10, std::pow(10.0, 1.5), std::pow(10.0, 2.5), 1000}},
        {60, {100, 100, 100, 100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        tProf target(5, 2, untouched);
        CalculateAvr(data, pk, 5, 2, seg, meanwindow, c.width, vect, target);
        for (long p = 1; p <= 5; ++p) {
            EXPECT_NEAR(target(p, 1), c.level1[p - 1], c.level1[p - 1] * 1e-5) << p;
            EXPECT_EQ(target(p, 2), p % 2 == 1 ? 1.0f : untouched) << p;
        }
    }
}

namespace {

struct Smoothed {
    tProf smoothed, removed;
};

Smoothed smooth(const tProf &src, long X, long Y, bool byMedian, bool cross)
{
    Smoothed r{tProf(src.rows(), src.cols(), untouched), tProf(src.rows(), src.cols(), untouched)};
    CalculateSmooth(src, src.rows(), src.cols(), X, Y, byMedian, cross, r.smoothed, r.removed);
    return r;
}

} // namespace

TEST(IPSmoothing, OneLevelByMedianAndByMean)
{
    constexpr float E = EmptyCell;
    struct Case {
        const char *name;
        std::vector<float> level;
        long X;
        bool byMedian;
        std::vector<float> want; // untouched where the source is empty
    };
    const Case cases[] = {
        {"median 3", {1, 5, 2, 8, 3}, 3, true, {3, 2, 5, 3, 5.5f}},
        {"mean 3", {1, 5, 2, 8, 3}, 3, false, {3, 8.0f / 3, 5, 13.0f / 3, 5.5f}},
        {"median 3, empty cell", {1, 5, E, 8, 3}, 3, true, {3, 3, untouched, 5.5f, 5.5f}},
        {"mean 3, empty cell", {1, 5, E, 8, 3}, 3, false, {3, 3, untouched, 5.5f, 5.5f}},
        // An even width reaches one picket further back than forward:
        // picket 1 gathers 1..2, picket 3 gathers 1..4, picket 5 gathers 3..5.
        {"median 4", {1, 5, 2, 8, 3}, 4, true, {3, 2, 3.5f, 4, 3}},
        {"mean 4", {1, 5, 2, 8, 3}, 4, false, {3, 8.0f / 3, 4, 4.5f, 13.0f / 3}},
        // Neighbours all empty: the cell keeps its value.
        {"lonely cell", {E, 6, E}, 3, true, {untouched, 6, untouched}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tProf src = grid({c.level});
        const Smoothed r = smooth(src, c.X, 1, c.byMedian, false);
        for (long p = 1; p <= src.rows(); ++p) {
            const float want = c.want[static_cast<std::size_t>(p - 1)];
            EXPECT_NEAR(r.smoothed(p, 1), want, 1e-5) << p;
            if (want == untouched)
                EXPECT_EQ(r.removed(p, 1), untouched) << p;
            else
                EXPECT_NEAR(r.removed(p, 1), src(p, 1) - want, 1e-5) << p;
        }
    }
}

TEST(IPSmoothing, WidthAndHeightOneChangeNothing)
{
    const tProf src = grid({{1, 5, EmptyCell, 8}, {-3, 0, 4, 2}});
    for (bool byMedian : {true, false})
        for (bool cross : {false, true}) {
            const Smoothed r = smooth(src, 1, 1, byMedian, cross);
            for (long p = 1; p <= 4; ++p)
                for (long s = 1; s <= 2; ++s) {
                    const bool empty = p == 3 && s == 1;
                    EXPECT_EQ(r.smoothed(p, s), empty ? untouched : src(p, s));
                    EXPECT_EQ(r.removed(p, s), empty ? untouched : 0.0f);
                }
        }
}

TEST(IPSmoothing, CrossTakesOnlyTheCellsLevelAndPicket)
{
    // 5 pickets by 3 levels: 1 on the centre's level and picket, 100 elsewhere.
    tProf src(5, 3, 100.0f);
    for (long p = 1; p <= 5; ++p)
        src(p, 2) = 1;
    for (long s = 1; s <= 3; ++s)
        src(3, s) = 1;
    const Smoothed cross = smooth(src, 5, 3, false, true);
    const Smoothed rect = smooth(src, 5, 3, false, false);
    EXPECT_FLOAT_EQ(cross.smoothed(3, 2), 1.0f); // the 7 cells of the cross
    EXPECT_FLOAT_EQ(rect.smoothed(3, 2), (7 * 1.0f + 8 * 100.0f) / 15);
    // X = 3, Y = 3: at most five values; in a corner the window is clipped.
    const Smoothed small = smooth(src, 3, 3, false, true);
    EXPECT_FLOAT_EQ(small.smoothed(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(small.smoothed(2, 1), (100 + 100 + 1 + 1) / 4.0f);
}

TEST(IPSmoothing, ALargeSectionGivesEveryCellItsOwnWindow)
{
    // Large enough that the smoothing is shared among the cores: every cell,
    // also at the seams between the stretches of pickets, must get the
    // median of its own window, found here cell by cell by sorting.
    const long nP = 520, nL = 60, X = 15, Y = 9;
    tProf src(nP, nL, 0.0f);
    unsigned seed = 12345;
    for (long p = 1; p <= nP; ++p)
        for (long s = 1; s <= nL; ++s) {
            seed = seed * 1103515245u + 12345u;
            src(p, s) = (seed >> 16) % 17 == 0 ? EmptyCell : static_cast<float>((seed >> 8) % 1000) / 10.0f;
        }
    const Smoothed r = smooth(src, X, Y, true, false);
    long wrong = 0;
    for (long j = 1; j <= nP; ++j)
        for (long i = 1; i <= nL; ++i) {
            if (isEmptyCell(src(j, i))) {
                wrong += r.smoothed(j, i) != untouched;
                continue;
            }
            tWork w{};
            long nk = 0;
            for (long p = std::max(j - X / 2, 1L); p <= std::min(j - X / 2 + X - 1, nP); ++p)
                for (long q = std::max(i - Y / 2, 1L); q <= std::min(i - Y / 2 + Y - 1, nL); ++q)
                    if (!isEmptyCell(src(p, q)))
                        w[++nk] = src(p, q);
            wrong += r.smoothed(j, i) != Median(w, nk);
        }
    EXPECT_EQ(wrong, 0);
}

namespace {

// A section of nP pickets x nL levels: values with two decimals in
// -50..50, about one cell in seven empty.
tProf randomSection(long nP, long nL, unsigned seed)
{
    tProf src(nP, nL, 0.0f);
    for (long p = 1; p <= nP; ++p)
        for (long s = 1; s <= nL; ++s) {
            seed = seed * 1103515245u + 12345u;
            src(p, s) = (seed >> 16) % 7 == 0 ? EmptyCell
                                               : static_cast<float>(static_cast<int>((seed >> 4) % 10001) - 5000) / 100;
        }
    return src;
}

// The filled cells of the window of cell (j, i), as the smoothing gathers them.
std::vector<float> windowCells(const tProf &src, long j, long i, long X, long Y, bool cross)
{
    std::vector<float> cells;
    for (long p = std::max(j - X / 2, 1L); p <= std::min(j - X / 2 + X - 1, src.rows()); ++p)
        for (long q = std::max(i - Y / 2, 1L); q <= std::min(i - Y / 2 + Y - 1, src.cols()); ++q)
            if ((!cross || p == j || q == i) && !isEmptyCell(src(p, q)))
                cells.push_back(src(p, q));
    return cells;
}

} // namespace

TEST(IPSmoothing, EveryWindowShapeGivesEachCellTheMedianOrMeanOfItsWindow)
{
    // Each cell against the median (by sorting) or the mean (summed exactly)
    // of its own window, in the middle of the section and at its edges.
    struct Case { long X, Y; bool byMedian, cross; };
    const Case cases[] = {
        {5, 1, true, false},  {5, 1, false, false}, {15, 9, false, false}, {15, 9, false, true},
        {4, 6, false, true},  {5, 3, false, false}, {1, 9, false, false},  {7, 1, true, false},
        {5, 3, true, true},
    };
    const tProf src = randomSection(90, 70, 777);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << " x " << c.Y << (c.byMedian ? " median" : " mean")
                                        << (c.cross ? " cross" : ""));
        const Smoothed r = smooth(src, c.X, c.Y, c.byMedian, c.cross);
        for (long j = 1; j <= src.rows(); ++j)
            for (long i = 1; i <= src.cols(); ++i) {
                if (isEmptyCell(src(j, i))) {
                    ASSERT_EQ(r.smoothed(j, i), untouched) << j << "," << i;
                    continue;
                }
                const std::vector<float> cells = windowCells(src, j, i, c.X, c.Y, c.cross);
                float want = 0;
                if (c.byMedian) {
                    tWork w{};
                    load(w, cells);
                    want = Median(w, static_cast<long>(cells.size()));
                } else {
                    double sum = 0;
                    for (float v : cells)
                        sum += v;
                    want = static_cast<float>(sum / static_cast<double>(cells.size()));
                }
                ASSERT_FLOAT_EQ(r.smoothed(j, i), want) << j << "," << i;
                ASSERT_FLOAT_EQ(r.removed(j, i), src(j, i) - r.smoothed(j, i)) << j << "," << i;
            }
    }
}

TEST(IPSmoothing, EachMeanIsItsWindowsSumDividedByItsCountToTheLastBit)
{
    // In the first half of the levels values a few units of the last place
    // around 1 or 1.75, so that many windows' means fall exactly halfway
    // between two singles; in the other half any single from 0.5 to 2, so
    // that the sums have all the bits a window of such values can have.
    // Each mean must be the single that dividing the window's exact sum by
    // its count gives, to the last bit, whatever the window's shape; about
    // one cell in seven is empty, and some pickets are wholly filled.
    tProf src(150, 40, 0.0f);
    unsigned seed = 99;
    for (long p = 1; p <= src.rows(); ++p)
        for (long s = 1; s <= src.cols(); ++s) {
            seed = seed * 1103515245u + 12345u;
            const unsigned r = seed >> 4;
            const int k = static_cast<int>(r % 31) - 15;
            const bool full = p % 10 < 3;
            float v;
            if (s > 20)
                v = r % 2 ? 0.5f + static_cast<float>(r % (1u << 23)) * 0x1p-24f
                          : 1.0f + static_cast<float>(r % (1u << 23)) * 0x1p-23f;
            else if (s > 10)
                v = 1.75f + static_cast<float>(k) * 0x1p-23f;
            else
                v = 1.0f + static_cast<float>(k) * (k >= 0 ? 0x1p-23f : 0x1p-24f);
            src(p, s) = !full && (seed >> 8) % 7 == 0 ? EmptyCell : v;
        }
    struct Case { long X, Y; bool cross; };
    // (Counts as 49, 77, 91 and 98 are among those where a product with the
    // count's reciprocal rounds otherwise.)
    const Case cases[] = {{15, 9, false}, {15, 9, true}, {7, 7, false}, {13, 7, false}, {14, 7, false},
                          {11, 7, true},  {3, 3, false}, {1, 9, false}, {5, 1, false}, {3, 20, false},
                          {4, 6, true},   {2, 2, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << " x " << c.Y << (c.cross ? " cross" : ""));
        const Smoothed r = smooth(src, c.X, c.Y, false, c.cross);
        long halfway = 0;
        for (long j = 1; j <= src.rows(); ++j)
            for (long i = 1; i <= src.cols(); ++i) {
                if (isEmptyCell(src(j, i)))
                    continue;
                const std::vector<float> cells = windowCells(src, j, i, c.X, c.Y, c.cross);
                double sum = 0;
                for (float v : cells)
                    sum += v;
                const double mean = sum / static_cast<double>(cells.size());
                const float want = static_cast<float>(mean);
                const float other = std::nextafter(want, mean > want ? 2.0f : 0.0f); // the single on mean's other side
                halfway += static_cast<double>(want) != mean && 2 * mean == static_cast<double>(want) + other;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(r.smoothed(j, i)), std::bit_cast<std::uint32_t>(want))
                    << j << "," << i << ": " << r.smoothed(j, i) << " for " << want;
                ASSERT_EQ(r.removed(j, i), src(j, i) - want) << j << "," << i;
            }
        if (c.X * c.Y > 2) {
            EXPECT_GT(halfway, 0); // the section has means that fall halfway
        }
    }
}

TEST(IPSmoothing, MeansBesideHugeTinyAndInfiniteValuesStayTheirWindows)
{
    // A value 1e30 times the others, one of 1e-30 and an infinite one: the
    // windows that hold none of them keep the mean of their own cells, far
    // from those cells and near them alike; a window with the infinite
    // value has an infinite mean.
    tProf src = randomSection(80, 20, 4242);
    src(10, 5) = 3e31f;
    src(30, 12) = 1e-30f;
    src(60, 8) = INFINITY;
    const long X = 5, Y = 3;
    const Smoothed r = smooth(src, X, Y, false, false);
    for (long j = 1; j <= src.rows(); ++j)
        for (long i = 1; i <= src.cols(); ++i) {
            if (isEmptyCell(src(j, i)))
                continue;
            double sum = 0;
            const std::vector<float> cells = windowCells(src, j, i, X, Y, false);
            for (float v : cells)
                sum += v;
            const double want = sum / static_cast<double>(cells.size());
            if (std::isinf(want))
                EXPECT_TRUE(std::isinf(r.smoothed(j, i))) << j << "," << i;
            else
                EXPECT_NEAR(r.smoothed(j, i), want, 1e-5 * std::max(1.0, std::fabs(want))) << j << "," << i;
        }
}
