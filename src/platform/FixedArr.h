#pragma once
#include <array>
#include <string>

#include "platform/RangeError.h"

// Fixed-size array with bounds Lo..Hi and a checked operator[]; trivially
// copyable, so records that hold it copy whole.
template <class T, long Lo, long Hi>
struct FArr
{
    static_assert(Hi >= Lo);
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> a{};

    T &operator[](long i)
    {
        check(i);
        return a[static_cast<std::size_t>(i - Lo)];
    }
    const T &operator[](long i) const
    {
        check(i);
        return a[static_cast<std::size_t>(i - Lo)];
    }
    static constexpr long low() { return Lo; }
    static constexpr long high() { return Hi; }
    void fill(const T &v) { a.fill(v); }
    T *data() { return a.data(); }
    const T *data() const { return a.data(); }
    auto begin() { return a.begin(); }
    auto end() { return a.end(); }
    auto begin() const { return a.begin(); }
    auto end() const { return a.end(); }
    bool operator==(const FArr &) const = default;

private:
    static void check(long i)
    {
        if (i < Lo || i > Hi)
            throw RangeError("Range check error (index " + std::to_string(i) + " outside " +
                             std::to_string(Lo) + ".." + std::to_string(Hi) + ")");
    }
};

// A fixed character field of N single-byte characters, not terminated
// (as stored in the binary headers). Text longer than N is cut.
template <std::size_t N>
struct CharField
{
    std::array<char, N> c{};

    void set(const std::string &s)
    {
        c.fill(0);
        for (std::size_t i = 0; i < N && i < s.size(); ++i)
            c[i] = s[i];
    }
    // The text up to the first zero byte (or all N characters).
    std::string str() const
    {
        std::size_t n = 0;
        while (n < N && c[n] != 0)
            ++n;
        return std::string(c.data(), n);
    }
    static constexpr std::size_t size() { return N; }
    char *data() { return c.data(); }
    const char *data() const { return c.data(); }
    bool operator==(const CharField &) const = default;
};
