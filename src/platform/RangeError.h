#pragma once
// Checked arrays (Arr1.h, FixedArr.h, the data set's grids and IP windows)
// and checked counts throw RangeError; failures of files and devices throw
// IoError. A command handler catches both (gui::runGuarded), shows the text
// in a message box and ends the command; expected failures (a file the
// program cannot read, a refused operation) are told through prompter()
// instead and never thrown.

#include <stdexcept>
#include <limits>
#include <string>
#include <type_traits>

// Raised by every checked index, count or overflow violation. A command
// handler catches it, shows its text and ends the command.
class RangeError : public std::out_of_range
{
public:
    explicit RangeError(const std::string &what = "Range check error")
        : std::out_of_range(what) {}
};

// The refusal of an index outside lo..hi, and of a grid cell. Kept out of
// line so that a checked index costs its comparison only, in loops too.
[[noreturn, gnu::noinline, gnu::cold]] inline void throwIndexOutOfRange(long i, long lo, long hi)
{
    throw RangeError("Range check error (index " + std::to_string(i) + " outside " + std::to_string(lo) + ".." +
                     std::to_string(hi) + ")");
}
[[noreturn, gnu::noinline, gnu::cold]] inline void throwCellOutOfRange(long i, long j)
{
    throw RangeError("Range check error (cell " + std::to_string(i) + "," + std::to_string(j) + ")");
}

// An input/output failure (file missing, unreadable, unwritable, short).
class IoError : public std::runtime_error
{
public:
    explicit IoError(const std::string &what) : std::runtime_error(what) {}
};

// Checked conversion of an integer (or a real, which is cut towards zero)
// into an integer type; a value outside the target's range, or a real that
// is not a number, raises RangeError.
template <class To, class From>
To checkedCast(From v)
{
    static_assert(std::is_integral_v<To> && !std::is_same_v<To, bool>);
    if constexpr (std::is_floating_point_v<From>) {
        // Compare in long double so the limits of 64-bit targets are exact.
        const long double x = static_cast<long double>(v);
        if (!(x > static_cast<long double>(std::numeric_limits<To>::min()) - 1.0L &&
              x < static_cast<long double>(std::numeric_limits<To>::max()) + 1.0L))
            throw RangeError("Integer overflow");
        return static_cast<To>(v);
    } else {
        static_assert(std::is_integral_v<From>);
        using ull = unsigned long long;
        constexpr ull hi = static_cast<ull>(std::numeric_limits<To>::max());
        if constexpr (std::is_signed_v<From>) {
            const long long x = static_cast<long long>(v);
            if (x < static_cast<long long>(std::numeric_limits<To>::min()) || (x > 0 && static_cast<ull>(x) > hi))
                throw RangeError("Integer overflow");
        } else {
            if (static_cast<ull>(v) > hi)
                throw RangeError("Integer overflow");
        }
        return static_cast<To>(v);
    }
}
