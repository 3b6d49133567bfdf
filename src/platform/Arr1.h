#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/RangeError.h"

namespace arr_detail {
// A bool kept in a byte of its own, so an array of marks is contiguous and
// hands out real bool references (std::vector<bool> packs bits instead).
struct BoolCell
{
    bool b = false;
    BoolCell() = default;
    BoolCell(bool v) : b(v) {}
    operator bool() const { return b; }
};
static_assert(sizeof(BoolCell) == sizeof(bool));
template <class T> struct Elem { using type = T; };
template <> struct Elem<bool> { using type = BoolCell; };
} // namespace arr_detail

// Array with a fixed lower bound (1 by default) and a checked operator[].
// The upper bound is the size given at construction or by resize().
template <class T, long Lo = 1>
class Arr
{
    using E = typename arr_detail::Elem<T>::type;
    static constexpr bool isBool = std::is_same_v<T, bool>;

public:
    Arr() = default;
    explicit Arr(long high, const T &value = T()) { resize(high, value); }

    // Makes the valid index range Lo..high (empty when high < Lo).
    void resize(long high, const T &value = T())
    {
        long n = high - Lo + 1;
        v_.assign(n > 0 ? static_cast<std::size_t>(n) : 0u, E(value));
    }
    void fill(const T &value) { std::fill(v_.begin(), v_.end(), E(value)); }
    void clear() { v_.clear(); }

    T &operator[](long i)
    {
        check(i);
        return ref(v_[static_cast<std::size_t>(i - Lo)]);
    }
    const T &operator[](long i) const
    {
        check(i);
        return ref(v_[static_cast<std::size_t>(i - Lo)]);
    }

    long low() const { return Lo; }
    long high() const { return Lo + static_cast<long>(v_.size()) - 1; }
    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    bool inRange(long i) const { return i >= Lo && i <= high(); }

    T *data() { return v_.empty() ? nullptr : &ref(v_.front()); }
    const T *data() const { return v_.empty() ? nullptr : &ref(v_.front()); }
    auto begin()
    {
        if constexpr (isBool) return data(); else return v_.begin();
    }
    auto end()
    {
        if constexpr (isBool) return data() + v_.size(); else return v_.end();
    }
    auto begin() const
    {
        if constexpr (isBool) return data(); else return v_.begin();
    }
    auto end() const
    {
        if constexpr (isBool) return data() + v_.size(); else return v_.end();
    }
    // The storage itself (std::vector<T>; for bool a vector of one-byte cells
    // that convert to and from bool).
    std::vector<E> &vec() { return v_; }
    const std::vector<E> &vec() const { return v_; }
    bool operator==(const Arr &o) const { return v_ == o.v_; }

private:
    void check(long i) const
    {
        if (i < Lo || i > high())
            throw RangeError("Range check error (index " + std::to_string(i) + " outside " +
                             std::to_string(Lo) + ".." + std::to_string(high()) + ")");
    }
    static T &ref(E &e)
    {
        if constexpr (isBool) return e.b; else return e;
    }
    static const T &ref(const E &e)
    {
        if constexpr (isBool) return e.b; else return e;
    }
    std::vector<E> v_;
};

template <class T> using Arr1 = Arr<T, 1>;
template <class T> using Arr0 = Arr<T, 0>;

// Two-dimensional grid [i][j] with 1-based checked indexes, kept in one block.
template <class T>
class Grid2
{
public:
    Grid2() = default;
    Grid2(long rows, long cols, const T &value = T()) { resize(rows, cols, value); }
    void resize(long rows, long cols, const T &value = T())
    {
        rows_ = rows > 0 ? rows : 0;
        cols_ = cols > 0 ? cols : 0;
        v_.assign(static_cast<std::size_t>(rows_ * cols_), value);
    }
    void fill(const T &value) { std::fill(v_.begin(), v_.end(), value); }
    T &operator()(long i, long j)
    {
        check(i, j);
        return v_[static_cast<std::size_t>((i - 1) * cols_ + (j - 1))];
    }
    const T &operator()(long i, long j) const
    {
        check(i, j);
        return v_[static_cast<std::size_t>((i - 1) * cols_ + (j - 1))];
    }
    long rows() const { return rows_; }
    long cols() const { return cols_; }
    T *data() { return v_.data(); }
    const T *data() const { return v_.data(); }
    bool operator==(const Grid2 &) const = default;

private:
    void check(long i, long j) const
    {
        if (i < 1 || i > rows_ || j < 1 || j > cols_)
            throw RangeError("Range check error (cell " + std::to_string(i) + "," +
                             std::to_string(j) + ")");
    }
    long rows_ = 0, cols_ = 0;
    std::vector<T> v_;
};
