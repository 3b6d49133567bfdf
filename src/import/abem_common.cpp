#include "import/abem_common.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

bool placeReading(tData1 &r, float xA, bool hasA, float xB, bool hasB, float xM, bool hasM, float xN, bool hasN)
{
    if ((!hasA && !hasB) || (!hasM && !hasN))
        return false;
    const bool twoC = hasA && hasB, twoP = hasM && hasN;
    const float c1 = hasA ? xA : xB;
    const float p1 = hasM ? xM : xN;
    r.xB = AbsentCoord;
    r.xN = AbsentCoord;
    if (twoC && twoP) {
        r.xA = xA;
        r.xB = xB;
        r.xM = xM;
        r.xN = xN;
        r.nElectrodes = 4;
    } else if (twoP) {
        r.xA = c1;
        r.xM = xM;
        r.xN = xN;
        r.nElectrodes = 3;
    } else if (twoC) {
        r.xA = p1;
        r.xM = xA;
        r.xN = xB;
        r.nElectrodes = 3;
    } else {
        r.xA = c1;
        r.xM = p1;
        r.nElectrodes = 2;
    }
    return true;
}

namespace {

constexpr double Pow10[16] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool parseReal(std::string_view f, float &out)
{
    while (!f.empty() && (f.front() == ' ' || f.front() == '\b'))
        f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\b'))
        f.remove_suffix(1);
    if (f.empty())
        return false;
    const char *b = f.data(), *e = f.data() + f.size();
    bool neg = false;
    if (*b == '+' || *b == '-') {
        neg = *b == '-';
        ++b;
        if (b == e || *b == '+' || *b == '-')
            return false;
    }
    // Digits, optionally a point and digits, at most 15 digits in all: the
    // integer of the digits and the power of ten are exact doubles, so one
    // division gives the correctly rounded value, as the general path does.
    {
        std::uint64_t m = 0;
        int digits = 0, frac = 0;
        const char *q = b;
        while (q != e && isDigit(*q)) {
            m = m * 10 + static_cast<std::uint64_t>(*q - '0');
            ++digits;
            ++q;
        }
        const int intDigits = digits;
        if (q != e && *q == '.' && intDigits > 0) {
            ++q;
            while (q != e && isDigit(*q)) {
                m = m * 10 + static_cast<std::uint64_t>(*q - '0');
                ++digits;
                ++frac;
                ++q;
            }
            if (frac == 0)
                q = b; // "1.": the general path
        }
        if (q == e && intDigits > 0 && digits <= 15) {
            double v = static_cast<double>(m);
            if (frac > 0)
                v /= Pow10[frac];
            out = static_cast<float>(neg ? -v : v);
            return true;
        }
    }
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e)
        return false;
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(neg ? -v : v);
    return true;
}
