/*
 * Reads and writes two small text formats: the level file, which holds a value range, and colour
 * files, which hold a palette. A level file is written as a blank first line and two reals, and
 * ParseLevelFile skips that first line and reads back the two reals, refusing bounds that are not
 * finite or not positive. ParseClrFile splits the text into lines and hands them by kind to
 * readSurfer or readList. readSurfer interpolates a Surfer ColorMap's stops into n colours, and
 * readList reads a counted HEX or DEC list. Every colour either reader returns carries the
 * 0x02000000 flag, and a refusal is a result with only a Message and no colours.
 */
#include "datamodel/SectionFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "datamodel/Vari.h"
#include "platform/InputTap.h"
#include "platform/TextFile.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// trimmed strips only spaces and tabs, while words splits on every whitespace character, line
// breaks included.
bool isSpace(char c) { return isBlank(c) || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The whitespace-separated words of a text, up to `count`.
std::vector<std::string_view> words(std::string_view s, std::size_t count)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    // Stops after `count` words or at the end of the text, so the result may hold fewer than
    // `count` words.
    while (out.size() < count) {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i >= s.size())
            break;
        const std::size_t b = i;
        while (i < s.size() && !isSpace(s[i]))
            ++i;
        out.push_back(s.substr(b, i - b));
    }
    return out;
}

// A decimal integer with an optional sign; no value beyond +-2^31.
bool decimalInt(std::string_view s, long long &v)
{
    // A leading '+' is dropped by hand; the remaining text must parse to its last character, so
    // "12a" fails.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.size() > 12)
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A colour line of a HEX or DEC file as a colour number 0..0xFFFFFF.
bool colorNumber(std::string_view line, tClrKind kind, std::int32_t &c)
{
    std::string s(trimmed(line));
    if (s.empty())
        return false;
    // '#' and '$' both mark hex. A Hex file also reads bare digits as hex, so "FF00" gives 0xFF00
    // there but fails in a DEC file.
    if (s.front() == '#')
        s.front() = '$';
    if (kind == tClrKind::Hex && s.find('$') == std::string::npos)
        s.insert(s.begin(), '$');
    long long v = 0;
    if (s.front() == '$') {
        const std::string_view h = std::string_view(s).substr(1);
        // At most eight hex digits, so the value fits in long long before the range check below.
        if (h.empty() || h.size() > 8)
            return false;
        const auto r = std::from_chars(h.data(), h.data() + h.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != h.data() + h.size())
            return false;
    } else if (!decimalInt(s, v)) {
        return false;
    }
    // A negative number or one above 0xFFFFFF would run into the palette flag.
    if (v < 0 || v > 0xFFFFFF)
        return false;
    c = static_cast<std::int32_t>(v);
    return true;
}

// A Surfer colour stop: position p, on the 0..100 scale that readSurfer compares it with, and red,
// green, blue.
struct tStop
{
    double p;
    int c[3];
};

// "position red green blue"; channels are clamped to 0..255.
bool surferStop(std::string_view line, tStop &s)
{
    const auto w = words(line, 4);
    if (w.size() < 4)
        return false;
    float p = 0;
    if (!StrToReal(w[0], p))
        return false;
    s.p = p;
    for (int k = 0; k < 3; ++k) {
        long long v = 0;
        if (!decimalInt(w[static_cast<std::size_t>(k) + 1], v))
            return false;
        s.c[k] = static_cast<int>(std::clamp<long long>(v, 0, 255));
    }
    return true;
}

// Red goes in the low byte and blue in the third byte, plus the same flag readList adds; (255, 0,
// 0) gives 0x020000FF.
std::int32_t stopColor(const int c[3]) { return c[0] + 256 * c[1] + 65536 * c[2] + 0x02000000; }

tClrResult refused(const char *message)
{
    tClrResult r;
    r.Message = message;
    return r;
}

tClrResult readSurfer(const std::vector<std::string> &lines, int n)
{
    // rfind at 0 tests that the first line begins with "ColorMap".
    if (lines.empty() || lines[0].rfind("ColorMap", 0) != 0)
        return refused(BadSurferFirstLine);
    std::vector<tStop> stops;
    // At most SurferLinesMax stop lines are read, and an empty line ends them early.
    const std::size_t last = std::min<std::size_t>(lines.size(), SurferLinesMax + 1);
    for (std::size_t i = 1; i < last; ++i) {
        if (lines[i].empty())
            break;
        tStop s{};
        if (surferStop(lines[i], s))
            stops.push_back(s);
        else if (stops.size() < 3)
            return refused(BadSurferColors); // among the first stops a bad line spoils the map
        // A line that does not read after three stops is dropped.
    }
    if (stops.size() < 2)
        return refused(BadSurferColors);
    // At least three colours: the two end colours and one interpolated colour.
    n = std::clamp(n, 3, ClrColorsMax);

    tClrResult r;
    r.Colors.resize(static_cast<std::size_t>(n));
    r.Colors.front() = stopColor(stops.front().c);
    r.Colors.back() = stopColor(stops.back().c);
    // The end colours are the first and last stops whatever their positions. Interior colour i
    // sits at (i-1)*100/(n-1); n = 5 gives 25, 50 and 75.
    for (int i = 2; i <= n - 1; ++i) {
        const double ri = (i - 1) * 100.0 / (n - 1);
        // The first stop above the position; beyond the last stop its colour.
        std::size_t j = 1;
        // Scans the stops in file order, starting from the second stop.
        while (j < stops.size() && stops[j].p < ri)
            ++j;
        int c[3] = {0, 0, 0};
        if (j == stops.size() || ri < stops.front().p) {
            const tStop &e = j == stops.size() ? stops.back() : stops.front();
            std::copy(e.c, e.c + 3, c);
        } else {
            const tStop &a = stops[j - 1], &b = stops[j];
            const double w = b.p - a.p;
            // Stops at the same position take b's colour. For a at 0 with red 0 and b at 100 with
            // red 200, position 25 gives t = 0.25 and red 50.
            const double t = w > 0 ? std::clamp((ri - a.p) / w, 0.0, 1.0) : 1.0;
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<int>(std::clamp(std::nearbyint(t * (b.c[k] - a.c[k]) + a.c[k]), 0.0, 255.0));
        }
        r.Colors[static_cast<std::size_t>(i - 1)] = stopColor(c);
    }
    return r;
}

tClrResult readList(const std::vector<std::string> &lines, tClrKind kind)
{
    long long n = 0;
    // A first line that is no integer is no colour list at all.
    if (lines.empty() || !decimalInt(trimmed(lines[0]), n) || n > ClrListMax || n < ClrListMin)
        return refused(BadClrFile);
    tClrResult r;
    for (long long i = 1; i <= n; ++i) {
        std::int32_t c = 0;
        // A missing or unreadable line among the first n refuses the whole file; lines after the
        // nth are ignored.
        if (static_cast<std::size_t>(i) >= lines.size() || !colorNumber(lines[static_cast<std::size_t>(i)], kind, c))
            return refused(BadColorInClr);
        r.Colors.push_back(c + 0x02000000);
    }
    return r;
}

} // namespace

std::string LevelFileReal(float v)
{
    char buf[64];
    // Fourteen mantissa decimals, a four-digit exponent and a leading space before a positive
    // mantissa; 1.5 gives " 1.50000000000000E+0000".
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 14);
    std::string m(buf, r.ptr); // d.dddddddddddddde[+-]xx
    const std::size_t e = m.find('e');
    if (e == std::string::npos)
        return m; // not finite: as to_chars writes it
    std::string mant = m.substr(0, e);
    const char sign = m[e + 1];
    std::string exp = m.substr(e + 2);
    while (exp.size() < 4)
        exp.insert(exp.begin(), '0');
    if (mant.front() != '-')
        mant.insert(mant.begin(), ' ');
    return mant + "E" + sign + exp;
}

std::string LevelFileText(float Min, float max)
{
    TextWriter w;
    // The blank first line is the line ParseLevelFile skips, so the two bounds read back.
    w.line();
    w.line(LevelFileReal(Min));
    w.line(LevelFileReal(max));
    return w.text();
}

std::optional<tLevelFileRange> ParseLevelFile(const std::string &text)
{
    tapInputText("level", text);
    // Line 1 is skipped, whatever it holds.
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r')
        ++i;
    // Text without a line break has no second line and gives no range.
    if (i >= text.size())
        return std::nullopt;
    const auto w = words(std::string_view(text).substr(i), 2);
    tLevelFileRange r;
    if (w.size() < 2 || !StrToReal(w[0], r.Min) || !StrToReal(w[1], r.max))
        return std::nullopt;
    // A bound of 0 or below has no logarithm.
    if (!std::isfinite(r.Min) || !std::isfinite(r.max) || r.Min <= 0 || r.max <= 0)
        return std::nullopt;
    return r;
}

tClrResult ParseClrFile(const std::string &text, tClrKind kind, int n)
{
    tapInputText(kind == tClrKind::Surfer ? "clr1" : kind == tClrKind::Hex ? "clr2" : "clr3", text);
    const std::vector<std::string> lines = textfile::splitLines(text);
    // HEX and DEC both go to readList, where the kind only decides how bare digits read; n is used
    // only by readSurfer.
    return kind == tClrKind::Surfer ? readSurfer(lines, n) : readList(lines, kind);
}
