/*
 * Unit tests for the bounds-checked containers and conversions: the 1-based Arr1 and 0-based Arr0
 * arrays, FArr with bounds fixed at compile time, the fixed-width CharField, the two-index Grid2,
 * the checkedCast narrowing conversion, and the tData reading array. Each test builds a container,
 * uses its valid range, then checks that an index or value just outside raises RangeError. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "datamodel/Vari.h"
#include "platform/Arr1.h"
#include "platform/FixedArr.h"
#include "platform/RangeError.h"

TEST(Arr1, IndexesOutsideTheBoundsThrowRangeError)
{
    // Arr1(3, 7) gives indices 1 to 3, each set to 7, so low() is 1 and high() is 3.
    Arr1<int> a(3, 7);
    EXPECT_EQ(a.low(), 1);
    EXPECT_EQ(a.high(), 3);
    EXPECT_EQ(a[1], 7);
    a[3] = 9;
    EXPECT_EQ(a[3], 9);
    // Both neighbours of the range are checked, 0 and high()+1, so an off-by-one in either
    // direction must throw.
    EXPECT_THROW(a[0], RangeError);
    EXPECT_THROW(a[4], RangeError);
    // The const overload of operator[] is checked on its own; a negative index throws there too.
    const Arr1<int> &c = a;
    EXPECT_THROW(c[-1], RangeError);

    // After resize(0) no index is valid, so even 1 throws.
    a.resize(0);
    EXPECT_TRUE(a.empty());
    EXPECT_THROW(a[1], RangeError);

    // Arr0(2) holds indices 0 to 2, three cells, so 3 is the first index out of range.
    Arr0<float> z(2);
    EXPECT_EQ(z.size(), 3u);
    EXPECT_NO_THROW(z[0]);
    EXPECT_THROW(z[3], RangeError);
}

TEST(FArr, FixedBoundsAreChecked)
{
    // Both bounds are inclusive: 0 and 20 can be written, while 21 and -1 throw.
    FArr<float, 0, 20> w;
    w[0] = 1;
    w[20] = 2;
    EXPECT_THROW(w[21], RangeError);
    EXPECT_THROW(w[-1], RangeError);

    // CharField<5> keeps at most 5 characters: a longer input is cut to its first five, and a
    // shorter one comes back whole from str() without padding.
    CharField<5> f;
    f.set("_DOC_ and more");
    EXPECT_EQ(f.str(), "_DOC_");
    f.set("ab");
    EXPECT_EQ(f.str(), "ab");
}

TEST(Grid2, CellsOutsideThrow)
{
    // The first index runs 1 to 2 and the second 1 to 3, every cell holding 5; (2,3) is the last
    // cell, and (0,1), (3,1) and (1,4) each lie just outside.
    Grid2<int> g(2, 3, 5);
    EXPECT_EQ(g(2, 3), 5);
    EXPECT_THROW(g(0, 1), RangeError);
    EXPECT_THROW(g(3, 1), RangeError);
    EXPECT_THROW(g(1, 4), RangeError);
}

TEST(CheckedCast, AcceptsValuesInRangeAndRejectsTheRest)
{
    // The accepted cases sit on the exact limits of each target type, from signed, unsigned, wider
    // and narrower sources.
    EXPECT_EQ(checkedCast<std::int16_t>(std::size_t(5)), 5);
    EXPECT_EQ(checkedCast<std::int16_t>(32767L), 32767);
    EXPECT_EQ(checkedCast<std::int16_t>(-32768L), -32768);
    EXPECT_EQ(checkedCast<std::uint16_t>(65535), 65535);
    EXPECT_EQ(checkedCast<std::uint8_t>(std::uint64_t(255)), 255);
    EXPECT_EQ(checkedCast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()), 4294967295LL);
    // From floating point the value is truncated toward zero: 3.7 gives 3 and -3.7 gives -3.
    EXPECT_EQ(checkedCast<int>(3.7f), 3);
    EXPECT_EQ(checkedCast<int>(-3.7), -3);

    // Rejected are one past the maximum (32768 for int16), a large unsigned source, negatives into
    // unsigned targets, a float beyond int's range and NaN.
    EXPECT_THROW(checkedCast<std::int16_t>(32768L), RangeError);
    EXPECT_THROW(checkedCast<std::int16_t>(std::size_t(40000)), RangeError);
    EXPECT_THROW(checkedCast<std::uint8_t>(-1), RangeError);
    EXPECT_THROW(checkedCast<std::uint16_t>(std::int64_t(-5)), RangeError);
    EXPECT_THROW(checkedCast<std::uint64_t>(-1), RangeError);
    EXPECT_THROW(checkedCast<int>(1e10f), RangeError);
    EXPECT_THROW(checkedCast<int>(std::nanf("")), RangeError);
}

TEST(Arr1, BoolMarksReadAndAssign)
{
    // Arr1<bool>(3) starts with every mark false.
    Arr1<bool> marks(3);
    marks[2] = true;
    EXPECT_FALSE(marks[1]);
    EXPECT_TRUE(marks[2]);
    const Arr1<bool> &c = marks;
    EXPECT_TRUE(c[2]);
    EXPECT_THROW(marks[4] = true, RangeError);

    // Contiguous bytes: a real bool reference and a bool block.
    bool &r = marks[3];
    r = true;
    // data() is 0-based storage, so p[0] is marks[1], and p[1] and p[2] are the marks set at
    // indices 2 and 3.
    bool *p = marks.data();
    EXPECT_TRUE(p[1] && p[2] && !p[0]);
    // vec() is the underlying vector and is also 0-based, so its element 0 is marks[1].
    marks.vec()[0] = true; // cells convert to and from bool
    EXPECT_TRUE(marks[1]);
    long n = 0;
    for (bool b : marks)
        n += b;
    // All three marks are true by now, so the sum is 3.
    EXPECT_EQ(n, 3);
}

TEST(ReadingArray, EveryResizeGivesZeroReadingsAndKeepsNothingOfTheOldOnes)
{
    // The reading block of a large array is taken as the system hands it
    // over: its zero bytes must be the value-initialized reading.
    tData1 fromZeroBytes;
    // A block of all-zero bytes must compare equal to a value-initialized tData1; otherwise a
    // zero-filled large block would hold readings unlike the default one.
    std::memset(static_cast<void *>(&fromZeroBytes), 0, sizeof fromZeroBytes);
    EXPECT_TRUE(fromZeroBytes == tData1());

    for (const long n : {10L, 100000L}) { // a small block and a large one
        tData d;
        d.resize(n);
        for (long i = 1; i <= n; ++i) {
            d[i].Rho_A = static_cast<float>(i);
            // A cell far into each reading is set too, so a reset that cleared only the first
            // fields would fail the check below.
            d[i].IPtime[100] = 1;
        }
        d.resize(n + 5); // filled again: zero readings, old values gone
        ASSERT_EQ(d.high(), n + 5);
        for (long i = 1; i <= n + 5; ++i)
            ASSERT_TRUE(d[i] == tData1()) << "reading " << i << " of " << n + 5;
        tData1 marked;
        marked.er = 7;
        d.resize(n, marked); // with a value: that value everywhere
        for (long i = 1; i <= n; ++i)
            ASSERT_EQ(d[i].er, 7);
        tData e = d; // a copy holds the same readings
        EXPECT_TRUE(e == d);
        // Appending through vec() raises high() by one, because high() follows the vector's size.
        e.vec().push_back(tData1());
        EXPECT_EQ(e.high(), n + 1);
        EXPECT_TRUE(e[n + 1] == tData1());
        d.resize(0);
        EXPECT_TRUE(d.empty());
    }
}
