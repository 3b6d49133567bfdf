#include <gtest/gtest.h>

#include <vector>

#include "datamodel/Animation.h"
#include "support/grid_readings.h"

namespace {

TEST(AnimationOrder, BySequenceNumberOnlyWhenTheNumbersAreUnique)
{
    struct C { std::vector<int> subsets; std::vector<int> numbers; std::vector<long> want; };
    const C cases[] = {
        // One subset: the readings in their order.
        {{1, 1, 1}, {3, 1, 2}, {1, 2, 3}},
        // Two subsets numbered across the sequence: by number.
        {{1, 1, 2, 2}, {2, 4, 1, 3}, {3, 1, 4, 2}},
        // Two files, each numbered from 1: every reading once, in order.
        {{1, 1, 2, 2}, {1, 2, 1, 2}, {1, 2, 3, 4}},
        // Numbers beyond the readings (a table of 20,000 would overflow).
        {{1, 2}, {25000, 1}, {1, 2}},
    };
    for (const C &c : cases) {
        tGridReadings g;
        tGridReadings::start();
        for (std::size_t i = 0; i < c.subsets.size(); ++i)
            g.place(1, 1, 100, 0, c.subsets[i], 3).nDatai = c.numbers[i];
        g.commit();
        EXPECT_EQ(AnimationOrder(), c.want);
    }
}

TEST(AnimationOrder, FrameNames)
{
    EXPECT_EQ(AnimationFrameName(1), "001.bmp");
    EXPECT_EQ(AnimationFrameName(12), "012.bmp");
    EXPECT_EQ(AnimationFrameName(1234), "1234.bmp");
}

TEST(AnimationOrder, TheReplaceQuestionReadsAsItsCounts)
{
    struct C { long present, count; const char *want; };
    const C cases[] = {
        {1, 185, "The folder /data/anim already holds 1 file of the frames 001.bmp to 185.bmp.\r\nReplace it?"},
        {2, 12, "The folder /data/anim already holds 2 files of the frames 001.bmp to 012.bmp.\r\nReplace them?"},
        {1, 1, "The folder /data/anim already holds 1 file of the frame 001.bmp.\r\nReplace it?"},
    };
    for (const C &c : cases)
        EXPECT_EQ(AnimationReplaceText("/data/anim", c.present, c.count), c.want) << c.present << " of " << c.count;
}

} // namespace
