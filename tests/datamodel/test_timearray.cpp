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

} // namespace
