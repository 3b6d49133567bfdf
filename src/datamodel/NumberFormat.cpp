#include "datamodel/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "datamodel/Vari.h"

namespace {

std::string fixedText(double v, int d)
{
    // Round half away from zero at d decimals, then print without a locale.
    double scale = std::pow(10.0, d);
    double r = std::round(v * scale) / scale;
    if (r == 0)
        r = 0; // no "-0.00" after rounding
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, d);
    return std::string(buf, res.ptr);
}

std::string exponentText(double v, int digits)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits);
    std::string s(buf, res.ptr); // like 1.2e+05
    auto e = s.find('e');
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    std::string exp = s.substr(e + 2);
    while (exp.size() < 4)
        exp = "0" + exp;
    std::string out = mant + "E" + sign + exp;
    // Delete zero digits going left from the one before the exponent's last digit.
    std::size_t i = out.size() - 2;
    while (out[i] == '0') {
        out.erase(i, 1);
        --i;
    }
    return out;
}

void dropTrailingZeros(std::string &st)
{
    if (st.find('.') == std::string::npos)
        return;
    while (!st.empty() && st.back() == '0')
        st.pop_back();
    if (!st.empty() && st.back() == '.')
        st.pop_back();
}

// Rank of |x| as the display text counts it: x in (10^rank, 10^(rank+1)].
int rankOf(float x)
{
    float L = Log10(std::fabs(x));
    int rank = static_cast<int>(std::trunc(static_cast<double>(L) - 1e-10));
    if (L < 0)
        rank -= 1;
    return rank;
}

// Decimals of the fixed form for a rank and extra figures.
int displayDecimals(int rank, int A)
{
    switch (rank) {
    case -3:
    case -2: return A + 4;
    case -1: return A + 3;
    case 0: return A + 2;
    case 1: return A + 1;
    case 2: return A;
    case 3: return A > 1 ? A - 1 : 0;
    default: return 0;
    }
}

// NAN, INF or a value printed as 0; true when st is set.
bool specialText(float x, std::string &st)
{
    if (std::isnan(x)) {
        st = "NAN";
        return true;
    }
    if (std::isinf(x)) {
        st = x > 0 ? "INF" : "-INF";
        return true;
    }
    if (std::fabs(static_cast<double>(x)) <= 1e-8) {
        st = x < 0 ? "-0" : "0";
        return true;
    }
    return false;
}

int clampFigures(int a) { return std::clamp(a, 0, 3); }

} // namespace

std::string RealToStrFig(float x, int addFigures)
{
    const int A = clampFigures(addFigures);
    std::string st;
    if (specialText(x, st))
        return st;
    const int rank = rankOf(x);
    if (rank < -3 || rank > 4)
        return exponentText(x, A == 0 ? 1 : 2);
    const int d = displayDecimals(rank, A);
    st = fixedText(x, d);
    if (d > 0)
        dropTrailingZeros(st);
    std::size_t b = st.find_first_not_of(' ');
    st.erase(0, b == std::string::npos ? st.size() : b);
    return st;
}

std::string DigitShape(std::string text)
{
    for (char &c : text)
        if (c >= '1' && c <= '9')
            c = '0';
    return text;
}

void RealToStrFigShapes(float lo, float hi, bool negative, int addFigures, std::vector<std::string> &out)
{
    const int A = clampFigures(addFigures);
    const std::string sign = negative ? "-" : "";
    out.push_back(DigitShape(RealToStrFig(negative ? -lo : lo, A)));
    out.push_back(DigitShape(RealToStrFig(negative ? -hi : hi, A)));
    const int first = rankOf(lo), last = rankOf(hi);
    for (int rank = first; rank <= last; ++rank) {
        if (rank < -3 || rank > 4) {
            // The exponent form: its mantissa is always as long, its exponent
            // that of the rank (the next rank's exponent is that rank's own).
            const double x = 1.5 * std::pow(10.0, rank);
            out.push_back(DigitShape(sign + exponentText(x, A == 0 ? 1 : 2)));
            continue;
        }
        const int d = displayDecimals(rank, A);
        std::string st = sign + std::string(static_cast<std::size_t>(std::max(rank + 1, 1)), '0');
        if (d > 0)
            st += "." + std::string(static_cast<std::size_t>(d), '0');
        out.push_back(st);
        // Without decimals a value rounded up at the top of the rank has one
        // figure more; the top rank's own end gives that text above.
        if (d == 0 && rank < last)
            out.push_back(sign + std::string(static_cast<std::size_t>(rank + 2), '0'));
    }
}

std::string RealToFileStr(float x, int addFigures)
{
    const int A = clampFigures(addFigures);
    std::string st;
    if (specialText(x, st))
        return st;
    const int rank = rankOf(x);
    if (rank > 4) {
        // Six figures or more before the point: the whole number, in the
        // shortest digits that read back as the same single value.
        const float whole = static_cast<float>(std::round(static_cast<double>(x)));
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::scientific);
        const std::string s(buf, res.ptr); // like -1.10328e+05
        const std::size_t e = s.find('e');
        std::string digits;
        for (char c : s.substr(0, e))
            if (c != '.')
                digits.push_back(c);
        const bool neg = !digits.empty() && digits[0] == '-';
        const long nDigits = static_cast<long>(digits.size()) - (neg ? 1 : 0);
        const long exponent = std::stol(s.substr(e + 1));
        if (exponent + 1 > nDigits)
            digits.append(static_cast<std::size_t>(exponent + 1 - nDigits), '0');
        return digits;
    }
    // Five significant figures need 4 - rank decimals (x lies in
    // (10^rank, 10^(rank+1)]); the display form may give more.
    int d = 4 - rank;
    if (rank >= -3 && rank <= 4)
        d = std::max(d, displayDecimals(rank, A));
    st = fixedText(x, d);
    if (d > 0)
        dropTrailingZeros(st);
    return st;
}

std::string FixedDecimals(double x, int decimals)
{
    char buf[400]; // the longest double in fixed form with up to 16 decimals
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}
