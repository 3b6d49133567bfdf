#pragma once
// What the ABEM data readers share: the positions of a reading from the
// electrodes present in its row, the lines of a file, and the fields of a
// data row read as numbers in one pass over the text.
//
// The field readers abemfield::tabField and blankField read a field in one
// pass over the file's bytes: a plain decimal on the short path
// (textscan::plainDecimal) with StrToReal's value, any other text through
// StrToReal itself. Both ABEM data readers zero each record as they reach it
// instead of sizing the whole array first. bench/bench_abem.cpp measures
// them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "datamodel/Vari.h"

// Puts the electrodes present into the reading in the form the
// classification takes: four electrodes; one current electrode with the
// potential dipole (pole-dipole, three electrodes); the current dipole with
// one potential electrode in its reciprocal form (the potential electrode
// as the pole A, the current electrodes as M and N, three electrodes); one
// current and one potential electrode (pole-pole, two). Absent electrodes
// get AbsentCoord. False (reading unchanged) when no current or no
// potential electrode is present.
bool placeReading(tData1 &r, float xA, bool hasA, float xB, bool hasB, float xM, bool hasM, float xN, bool hasN);

// The field readers run for every field of a file: inlined into the loops.
#if defined(__GNUC__)
#define ABEM_INLINE inline __attribute__((always_inline))
#else
#define ABEM_INLINE inline
#endif

namespace abemfield {

// A plain decimal at p: an optional sign, digits, optionally a point with
// digits, at most 15 digits in all. Its value is the one StrToReal gives
// for that text (decimalValue). The end of the number, or nullptr
// when the text at p does not start with such a number.

ABEM_INLINE const char *plainDecimal(const char *p, const char *e, float &out)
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
        return nullptr;
    long frac = 0;
    if (q != e && *q == '.') {
        const char *f = ++q;
        while (q != e && (d = static_cast<unsigned char>(*q) - 48u) <= 9u) {
            m = m * 10 + d;
            ++q;
        }
        frac = q - f;
        if (frac == 0)
            return nullptr;
    }
    if (intDigits + frac > 15)
        return nullptr;
    out = decimalValue(m, frac, neg);
    return q;
}

// The tab-separated field at p: field is the text from p up to the next tab
// or e, and p is left at that tab (or e). True, with x, when StrToReal
// reads the field as a number; x is left as it was otherwise.
ABEM_INLINE bool tabField(const char *&p, const char *e, std::string_view &field, float &x)
{
    const char *start = p;
    float v = 0;
    const char *q = plainDecimal(p, e, v);
    if (q != nullptr && (q == e || *q == '\t')) {
        field = std::string_view(start, static_cast<std::size_t>(q - start));
        p = q;
        x = v;
        return true;
    }
    q = start;
    while (q != e && *q != '\t')
        ++q;
    field = std::string_view(start, static_cast<std::size_t>(q - start));
    p = q;
    return StrToReal(field, x);
}

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The blank-separated field at p (blanks and tabs before it skipped): p is
// left after it. True, with x, when StrToReal reads the field as a number;
// x is left as it was otherwise.
ABEM_INLINE bool blankField(const char *&p, const char *e, float &x)
{
    while (p != e && isBlank(*p))
        ++p;
    const char *start = p;
    float v = 0;
    const char *q = plainDecimal(p, e, v);
    if (q != nullptr && (q == e || isBlank(*q))) {
        p = q;
        x = v;
        return true;
    }
    q = start;
    while (q != e && !isBlank(*q))
        ++q;
    p = q;
    return StrToReal(std::string_view(start, static_cast<std::size_t>(q - start)), x);
}

// Passes over the blank-separated field at p, as blankField does.
ABEM_INLINE void skipBlankField(const char *&p, const char *e)
{
    while (p != e && isBlank(*p))
        ++p;
    while (p != e && !isBlank(*p))
        ++p;
}

} // namespace abemfield
