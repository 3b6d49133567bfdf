#pragma once
#include <stdexcept>
#include <limits>
#include <string>

// Raised by every checked index, count or overflow violation. A command
// handler catches it, shows its text and ends the command.
class RangeError : public std::out_of_range
{
public:
    explicit RangeError(const std::string &what = "Range check error")
        : std::out_of_range(what) {}
};

// An input/output failure (file missing, unreadable, unwritable, short).
class IoError : public std::runtime_error
{
public:
    explicit IoError(const std::string &what) : std::runtime_error(what) {}
};

// Checked narrowing of an integer into a smaller integer type.
template <class To, class From>
To checkedCast(From v)
{
    if (v < static_cast<From>(std::numeric_limits<To>::min()) ||
        static_cast<long long>(v) > static_cast<long long>(std::numeric_limits<To>::max()))
        throw RangeError("Integer overflow");
    return static_cast<To>(v);
}
