#include <gtest/gtest.h>

#include "datamodel/Vari.h"
#include "platform/RangeError.h"

#include <utility>

namespace {

// A reading's windows behave as values: copies are independent, and an
// array never written reads as zeros everywhere.
TEST(TimeArray, WindowsAreValuesAndUnwrittenOnesReadAsZeros)
{
    tData1 a;
    const tData1 &ca = a;
    EXPECT_EQ(ca.IPtime[1], 0.0f);
    EXPECT_EQ(ca.IPtime[100], 0.0f);
    EXPECT_FALSE(a.IPtime.held()); // reading it made nothing

    tTimeArray zeros;
    zeros.fill(0.0f);
    EXPECT_EQ(a.IPtime, zeros);
    EXPECT_EQ(zeros, a.IPtime);

    a.IPtime[3] = 12.5f;
    tData1 b = a;
    b.IPtime[3] = -4.0f;
    b.IPtime[100] = 7.0f;
    EXPECT_EQ(a.IPtime[3], 12.5f);
    EXPECT_EQ(a.IPtime[100], 0.0f);
    EXPECT_NE(a, b);

    a = b;
    EXPECT_EQ(a.IPtime[3], -4.0f);
    b.IPtime[3] = 1.0f;
    EXPECT_EQ(a.IPtime[3], -4.0f);

    // Assigning a reading without windows clears them.
    a = tData1();
    EXPECT_EQ(std::as_const(a).IPtime[3], 0.0f);
    EXPECT_EQ(a, tData1());

    tData1 moved = std::move(b);
    EXPECT_EQ(moved.IPtime[100], 7.0f);

    EXPECT_THROW(a.IPtime[0] = 1.0f, RangeError);
    EXPECT_THROW(static_cast<void>(ca.IPtime[101]), RangeError);
}

// The windows hold as many values as were made room for: twenty windows
// are twenty values, a later window beyond them makes room and keeps them,
// and arrays that differ only in how many zeros they hold are equal.
TEST(TimeArray, HoldsWhatWasWrittenAndGrowsKeepingTheValues)
{
    tTimeArray a;
    float *w = a.room(20);
    for (int i = 0; i < 20; ++i)
        w[i] = static_cast<float>(i + 1);
    EXPECT_EQ(a.size(), 20);
    const tTimeArray &ca = a;
    EXPECT_EQ(ca[20], 20.0f);
    EXPECT_EQ(ca[21], 0.0f);
    EXPECT_EQ(ca[100], 0.0f);
    EXPECT_EQ(a.size(), 20); // reading beyond made nothing

    a.room(10); // fewer than held: nothing changes
    EXPECT_EQ(a.size(), 20);
    EXPECT_EQ(ca[11], 11.0f);

    a[50] = -3.0f;
    EXPECT_GE(a.size(), 50);
    EXPECT_LE(a.size(), 100);
    EXPECT_EQ(ca[1], 1.0f);
    EXPECT_EQ(ca[20], 20.0f);
    EXPECT_EQ(ca[49], 0.0f);
    EXPECT_EQ(ca[50], -3.0f);

    tTimeArray b;
    b.room(3)[0] = 1.0f;
    tTimeArray c;
    c.room(90)[0] = 1.0f;
    EXPECT_EQ(b, c);
    c[90] = 2.0f;
    EXPECT_NE(b, c);
    b = c; // a copy holds the values of the other, whatever it held before
    EXPECT_EQ(std::as_const(b)[90], 2.0f);
    EXPECT_EQ(b, c);

    EXPECT_THROW(a.room(101), RangeError); // no more than a hundred values
    EXPECT_EQ(tTimeArray().room(0), nullptr);

    a.fill(0.5f);
    EXPECT_EQ(a.size(), 100);
    EXPECT_EQ(ca[100], 0.5f);
    a.fill(0.0f);
    EXPECT_EQ(ca[1], 0.0f);
    EXPECT_TRUE(a.held());
}

} // namespace
