#pragma once
// The first steps that several readers take alike: the template data set
// put in place, and the file read or the read refused with the message
// that names it.
//
// Also: line views (lineViews; line ends found 32 bytes at a time), word
// splitting and the small number and case helpers of the Res2dInv, Geosoft
// and Sens2DInv readers, and the refusal of what a reader computes that is
// not finite (requireFinite, inline since readers run it for every reading,
// and requireFiniteReading for a classified reading; the text is
// outOfRangeText, "... is out of range in line n", or outOfRangeInText with a
// binary file's record).
//
// The wide scans of the text readers are namespace textscan: plainDecimal (a
// field that is all a plain decimal of at most 15 digits, read in the pass
// over it, with the value StrToReal, wordToFloat and prosysNumber give it),
// sameBytes, SeparatorScan (one separator byte of a line found 64 bytes at a
// time) and Words (a line's words as splitWords separates them, read as
// numbers in the pass that finds their ends, other words through wordToFloat;
// its scans stop on the byte after the line, which must be readable and no
// part of a word). A scan takes only what the plain reader would take and
// gives its value; anything else goes to the plain reader.
// tests/import/test_text_scans.cpp holds them to that on every number form,
// on random texts and through the readers.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/Clip.h"
#include "datamodel/Vari.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class BinaryReader;
class MappedFile;
struct tVariState;

// Loads the template data set (its signature and configuration) and empties
// the data set (Status 0, no readings). Refuses the read quietly when the
// template cannot be loaded: the user has been told why.
tVariState &beginRead();

// The file as bytes, its lines, or a reader on it; the read is refused with
// "File \"name\" not found" when it cannot be read.
std::string readBytesOrRefuse(const std::string &fileName);
std::vector<std::string> readLinesOrRefuse(const std::string &fileName);
BinaryReader openBinaryOrRefuse(const std::string &fileName);

// The first LF or CR at or after p, or e (32 bytes at a time, then 16).
inline const char *lineEnd(const char *p, const char *e)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    auto ends = [&](const char *at) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr));
    };
    while (e - p >= 32) {
        const __m128i lo = ends(p), hi = ends(p + 16);
        if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) != 0) {
            const auto hit = static_cast<unsigned>(_mm_movemask_epi8(lo)) |
                             (static_cast<unsigned>(_mm_movemask_epi8(hi)) << 16);
            return p + __builtin_ctz(hit);
        }
        p += 32;
    }
    if (e - p >= 16) {
        const int hit = _mm_movemask_epi8(ends(p));
        if (hit != 0)
            return p + __builtin_ctz(static_cast<unsigned>(hit));
        p += 16;
    }
#endif
    while (p != e && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// The lines of text (ended by LF, CR LF or CR) as views into it. file:
// the mapped file the text is, given back behind the scan (the views stay
// good: their bytes come back when read).
std::vector<std::string_view> lineViews(std::string_view text, MappedFile *file = nullptr);

// The words of a line (tab, blank, comma and semicolon separate them;
// several in a row and separators at both ends count as one gap), as views
// into the line.
void splitWords(std::string_view line, std::vector<std::string_view> &out);

// The words of a line as GetFirstWord takes them off one after another.
std::vector<std::string> lineWords(std::string line);

// A whole number, all of s (a leading "+" allowed).
bool wholeNumber(const std::string &s, long &v);

// A number in the single range, written with "." as the decimal point
// (a leading "+" allowed; nothing before or after it, no nan or inf).
bool wordToFloat(std::string_view w, float &v);

// s with a..z made upper case.
std::string upperAscii(std::string s);

// Refuses the read with outOfRangeText(what, line) unless every value is a
// finite number: for what a reader computes from a file's numbers
// (positions, spacings, factors), which can overflow though each number
// read is in range.
// Inline: readers run it for every reading (x - x is 0 for a finite x and
// NaN otherwise).
[[noreturn]] void refuseOutOfRange(const std::string &what, long line);
inline void requireFinite(std::initializer_list<float> values, const std::string &what, long line)
{
    float zero = 0;
    for (const float v : values)
        zero += v - v;
    if (!(zero == 0))
        refuseOutOfRange(what, line);
}

// What of a reading, as a reader has filled and classified it, is not a
// finite number: "Electrode position" (xA, xB, xM, xN, the datum xi),
// "Electrode spacing" (ri, MN_i), "Apparent resistivity", "Voltage",
// "Current" or "Chargeability"; nullptr when everything is.
const char *notFiniteInReading(const tData1Head &r);

// The same test without naming: true when every one of those values is
// finite (x - x is 0 for a finite x and NaN otherwise). Inline: readers run
// it for every reading.
inline bool finiteReading(const tData1Head &r)
{
    const float a = (r.xA - r.xA) + (r.xB - r.xB) + (r.xM - r.xM) + (r.xN - r.xN);
    const float b = (r.xi - r.xi) + (r.ri - r.ri) + (r.MN_i - r.MN_i) + (r.Rho_A - r.Rho_A);
    const float c = (r.Vdata - r.Vdata) + (r.Idata - r.Idata) + (r.Eta_A - r.Eta_A);
    return a + b + c == 0;
}

// Refuses the read with outOfRangeText(what, line) for the first value of
// the reading that is not finite (notFiniteInReading).
[[noreturn]] void refuseReadingOutOfRange(const tData1Head &r, long line);
inline void requireFiniteReading(const tData1Head &r, long line)
{
    if (!finiteReading(r))
        refuseReadingOutOfRange(r, line);
}

// std::round of y (half away from zero, a zero keeping its sign), without
// the library call that the instruction set this program is built for
// needs: readers round every position they compute. Done in double, where
// |y| + 0.5 is exact and adding and taking away 2^52 leaves the whole
// number nearest to it; a single of 2^24 and more is whole already.
inline float roundHalfAway(float y)
{
    constexpr double Two52 = 4503599627370496.0;
    const double a = std::fabs(static_cast<double>(y));
    if (!(a < 16777216.0))
        return y; // whole already, or not a number
    const double t = a + 0.5;
    double m = (t + Two52) - Two52; // t to a whole number, halves to even
    m -= m > t ? 1.0 : 0.0;         // floor(t)
    return std::copysign(static_cast<float>(m), y);
}

// ------------------------------------------------- scanning a data line
// The text readers read millions of fields: the common ones, plain
// decimals, are read in the pass that finds their end, and the separators
// of a line are found 64 bytes at a time. What these do not take goes to
// the reader's own field reader, so the values stay those of it.
namespace textscan {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool littleEndian = true;
#else
inline constexpr bool littleEndian = false;
#endif

inline std::uint64_t load8(const char *p)
{
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The value of [p, e) when it is a plain decimal, all of it: an optional
// sign, digits, optionally a decimal point (also a comma when decimalComma)
// with digits, at most 15 digits in all; false, value unchanged, for any
// other text. The value is the decimal correctly rounded to double, then
// to single, as the general conversion gives it. One byte at a time: on
// fields of the lengths files have, that is faster than reading eight
// digits at once, whose steps wait on one another.
inline bool plainDecimal(const char *p, const char *e, bool decimalComma, float &value)
{
    bool neg = false;
    if (p != e && (*p == '-' || *p == '+')) {
        neg = *p == '-';
        ++p;
    }
    std::uint64_t m = 0;
    const char *q = p;
    std::uint32_t d;
    while (q != e && (d = static_cast<unsigned char>(*q) - 48u) <= 9u) {
        m = m * 10 + d;
        ++q;
    }
    const long intDigits = q - p;
    if (intDigits == 0)
        return false;
    long frac = 0;
    if (q != e && (*q == '.' || (decimalComma && *q == ','))) {
        const char *f = ++q;
        while (q != e && (d = static_cast<unsigned char>(*q) - 48u) <= 9u) {
            m = m * 10 + d;
            ++q;
        }
        frac = q - f;
        if (frac == 0)
            return false;
    }
    if (q != e || intDigits + frac > 15)
        return false;
    value = decimalValue(m, frac, neg);
    return true;
}

// a[0..n) equals b[0..n); both readable up to limit. Texts up to eight
// bytes, as fields mostly are, are compared in one eight-byte load each.
inline bool sameBytes(const char *a, const char *b, std::size_t n, const char *limit)
{
    if (littleEndian && n <= 8 && limit - a >= 8 && limit - b >= 8) {
        const std::uint64_t keep = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
        return ((load8(a) ^ load8(b)) & keep) == 0;
    }
    return std::memcmp(a, b, n) == 0;
}

// The places of one separator byte in a line, found 64 bytes at a time.
class SeparatorScan
{
public:
    // limit: the end of the readable bytes (at or after e).
    SeparatorScan(const char *b, const char *e, const char *limit, char sep)
        : b_(b), n_(static_cast<std::size_t>(e - b)), room_(static_cast<std::size_t>(limit - b)), sep_(sep)
    {
        load();
    }
    // Offset of the next separator from the line start; the line length
    // when there is none.
    std::size_t next()
    {
        while (mask_ == 0) {
            at_ += 64;
            if (at_ >= n_)
                return n_;
            load();
        }
        const std::size_t q = at_ + static_cast<std::size_t>(__builtin_ctzll(mask_));
        mask_ &= mask_ - 1;
        return q;
    }

private:
    void load()
    {
        const char *p = b_ + at_;
        const std::size_t left = n_ - at_;
        mask_ = 0;
#if defined(__SSE2__)
        if (room_ - at_ >= 64) {
            const __m128i s = _mm_set1_epi8(sep_);
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
                const auto m = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, s)));
                mask_ |= static_cast<std::uint64_t>(m) << (16 * k);
            }
            if (left < 64)
                mask_ &= (1ull << left) - 1;
            return;
        }
#endif
        const std::size_t m = left < 64 ? left : 64;
        for (std::size_t i = 0; i < m; ++i)
            mask_ |= static_cast<std::uint64_t>(p[i] == sep_) << i;
    }

    const char *b_;
    std::size_t n_, room_, at_ = 0;
    std::uint64_t mask_ = 0;
    char sep_;
};

// isWordSeparator as a table: one load for each byte.
struct WordBytes
{
    bool gap[256] = {};
    constexpr WordBytes()
    {
        for (int c = 0; c < 256; ++c)
            gap[c] = isWordSeparator(static_cast<char>(c));
    }
};
inline constexpr WordBytes wordBytes{};

// The words of a line one after another, separated as splitWords
// separates them, read as numbers where they are wanted as numbers: plain
// decimals in the same pass that finds the word's end, other words by
// wordToFloat. The byte just after the line must be readable and neither a
// digit, a point nor a separator: the line's end (CR or LF), or the zero
// after a string's text. The scans stop on it without checking for the end.
class Words
{
public:
    explicit Words(std::string_view line) : p_(line.data()), e_(line.data() + line.size()) {}

    // The next word; false when the line has no more.
    bool next(std::string_view &w)
    {
        skipGap();
        if (p_ == e_)
            return false;
        const char *b = p_;
        while (p_ != e_ && !isWordSeparator(*p_))
            ++p_;
        w = std::string_view(b, static_cast<std::size_t>(p_ - b));
        return true;
    }

    // The next word as a number (wordToFloat); false, v unchanged, when the
    // line has no more words or the word is not a number.
    [[gnu::always_inline]] bool number(float &v)
    {
        skipGap();
        const char *const b = p_;
        const char *q = b;
        bool neg = false;
        if (*q == '-' || *q == '+') {
            neg = *q == '-';
            ++q;
        }
        // Digits, a point and digits, then the word's end; anything else
        // (also no more words: the line's end byte is no digit) is the
        // general reader's.
        std::uint32_t d = static_cast<unsigned char>(*q) - 48u;
        if (d > 9u)
            return otherWord(b, v);
        const char *const digits = q;
        std::uint64_t m = d;
        while ((d = static_cast<unsigned char>(*++q) - 48u) <= 9u) // stops at the line's end byte
            m = m * 10 + d;
        const long intDigits = q - digits;
        long frac = 0;
        if (*q == '.') {
            const char *const f = ++q;
            while ((d = static_cast<unsigned char>(*q) - 48u) <= 9u) {
                m = m * 10 + d;
                ++q;
            }
            frac = q - f;
            if (frac == 0)
                return otherWord(b, v); // "5.": the general reader's
        }
        if (intDigits + frac > 15 || !(separator(*q) || q == e_))
            return otherWord(b, v);
        v = decimalValue(m, frac, neg);
        p_ = q;
        return true;
    }

    // Where the next word is looked for; the line goes on from p (a place
    // in it that at() gave on a reading of the same line).
    const char *at() const { return p_; }
    void skipTo(const char *p) { p_ = p; }

private:
    static bool separator(char c) { return wordBytes.gap[static_cast<unsigned char>(c)]; }

    void skipGap()
    {
        while (separator(*p_)) // stops at the line's end byte
            ++p_;
    }

    // The word at b, not a plain decimal, read by wordToFloat; false when
    // the line has no more words. Its end comes back in a register, so that
    // the line's place need not be kept in memory.
    struct Read
    {
        const char *end;
        bool ok;
    };
    [[gnu::cold, gnu::noinline]] static Read readOther(const char *b, const char *e, float &v)
    {
        if (b == e)
            return {b, false};
        const char *q = b;
        while (q != e && !isWordSeparator(*q))
            ++q;
        return {q, wordToFloat(std::string_view(b, static_cast<std::size_t>(q - b)), v)};
    }
    bool otherWord(const char *b, float &v)
    {
        const Read r = readOther(b, e_, v);
        p_ = r.end;
        return r.ok;
    }

    const char *p_, *e_;
};

} // namespace textscan
