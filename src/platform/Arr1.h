#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// Allocator for arrays of large records whose zero bytes are their
// value-initialized state. A large block is taken straight from the system,
// which hands it over zeroed, aligned to and advised for large pages (fewer
// page faults); a small one comes from the usual allocator. While skipZero
// is set, default construction leaves an element as its block holds it.
template <class T>
struct ZeroBlockAllocator
{
    using value_type = T;
    static constexpr std::size_t Big = std::size_t{4} << 20;

    ZeroBlockAllocator() = default;
    template <class U>
    ZeroBlockAllocator(const ZeroBlockAllocator<U> &) {}

    // allocate(n) hands over zero bytes.
    static bool zeroed([[maybe_unused]] std::size_t n)
    {
#if defined(__linux__)
        return n * sizeof(T) >= Big;
#else
        return false;
#endif
    }
    T *allocate(std::size_t n)
    {
#if defined(__linux__)
        if (zeroed(n)) {
            constexpr std::uintptr_t large = std::uintptr_t{2} << 20;
            const std::size_t len = (n * sizeof(T) + 4095) & ~std::size_t{4095};
            void *p = ::mmap(nullptr, len + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(p);
            const std::uintptr_t a = (b + large - 1) & ~(large - 1);
            if (a > b)
                ::munmap(p, a - b);
            if (b + len + large > a + len)
                ::munmap(reinterpret_cast<void *>(a + len), b + len + large - (a + len));
#if defined(MADV_HUGEPAGE)
            ::madvise(reinterpret_cast<void *>(a), len, MADV_HUGEPAGE);
#endif
            return reinterpret_cast<T *>(a);
        }
#endif
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, std::size_t n)
    {
#if defined(__linux__)
        if (zeroed(n)) {
            ::munmap(p, (n * sizeof(T) + 4095) & ~std::size_t{4095});
            return;
        }
#endif
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    void construct(U *p)
    {
        if (!skipZero)
            ::new (static_cast<void *>(p)) U();
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroBlockAllocator<U> &) const { return true; }

    static inline thread_local bool skipZero = false;
};

namespace arr_detail {
template <class A> struct IsZeroBlock : std::false_type {};
template <class T> struct IsZeroBlock<ZeroBlockAllocator<T>> : std::true_type {};
} // namespace arr_detail

// Array with a fixed lower bound (1 by default) and a checked operator[].
// The upper bound is the size given at construction or by resize().
// With a ZeroBlockAllocator, resizing a large array to zero elements
// writes nothing: the fresh block is zero already.
template <class T, long Lo = 1, class A = std::allocator<typename arr_detail::Elem<T>::type>>
class Arr
{
    using E = typename arr_detail::Elem<T>::type;
    using V = std::vector<E, A>;
    static constexpr bool isBool = std::is_same_v<T, bool>;

public:
    Arr() = default;
    explicit Arr(long high, const T &value = T()) { resize(high, value); }

    // Makes the valid index range Lo..high (empty when high < Lo).
    void resize(long high, const T &value = T())
    {
        long n = high - Lo + 1;
        const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0u;
        if constexpr (arr_detail::IsZeroBlock<A>::value) {
            if (A::zeroed(count) && value == T()) {
                V().swap(v_); // the old block goes first
                V fresh;
                fresh.reserve(count);
                A::skipZero = true;
                fresh.resize(count);
                A::skipZero = false;
                v_.swap(fresh);
                return;
            }
        }
        v_.assign(count, E(value));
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
    V &vec() { return v_; }
    const V &vec() const { return v_; }
    bool operator==(const Arr &o) const { return v_ == o.v_; }

private:
    void check(long i) const
    {
        if (i < Lo || i > high()) [[unlikely]]
            throwIndexOutOfRange(i, Lo, high());
    }
    static T &ref(E &e)
    {
        if constexpr (isBool) return e.b; else return e;
    }
    static const T &ref(const E &e)
    {
        if constexpr (isBool) return e.b; else return e;
    }
    V v_;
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
        if (i < 1 || i > rows_ || j < 1 || j > cols_) [[unlikely]]
            throwCellOutOfRange(i, j);
    }
    long rows_ = 0, cols_ = 0;
    std::vector<T> v_;
};
