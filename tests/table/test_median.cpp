#include <gtest/gtest.h>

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
        EXPECT_FLOAT_EQ(Median(w, n), c.median);
        // The median leaves its values sorted.
        for (long i = 2; i <= n; ++i)
            EXPECT_LE(w[i - 1], w[i]);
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
