/*
 * Holds the steps that readers share. beginRead loads the template and empties the data set, and
 * the *OrRefuse helpers turn an IoError into a refusal that names the file. The rest split text
 * into line and word views, parse whole and single-precision numbers, and name the first group of
 * a reading that is not finite.
 */
#include "import/ReadHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "datamodel/Clip.h"
#include "datamodel/Messages.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/ReadMessages.h"
#include "import/Readers.h"
#include "platform/MappedFile.h"
#include "platform/BinaryIO.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

tVariState &beginRead()
{
    tVariState &v = Vari;
    // An empty refusal text is used because the template loader has already told the user why it
    // failed.
    if (!ReadTolvane_bin())
        refuseRead(""); // told already
    v.Status = 0;
    v.Ndata = 0;
    return v;
}

std::string readBytesOrRefuse(const std::string &fileName)
{
    try {
        return textfile::readAll(fileName);
    } catch (const IoError &) {
        // Only IoError becomes a refusal, and any other exception passes through unchanged.
        refuseRead(fileNotFoundText(fileName));
    }
}

std::vector<std::string> readLinesOrRefuse(const std::string &fileName)
{
    try {
        return textfile::readLines(fileName);
    } catch (const IoError &) {
        refuseRead(fileNotFoundText(fileName));
    }
}

BinaryReader openBinaryOrRefuse(const std::string &fileName)
{
    try {
        return BinaryReader::fromFile(fileName);
    } catch (const IoError &) {
        refuseRead(fileNotFoundText(fileName));
    }
}

std::vector<std::string_view> lineViews(std::string_view text, MappedFile *file)
{
    std::vector<std::string_view> out;
    // The reserve guesses one line per 64 bytes plus 16, so 6400 bytes reserve room for 116 views.
    out.reserve(text.size() / 64 + 16);
    const char *p = text.data(), *const e = p + text.size();
    while (p != e) {
        // Mapped pages before the current line start are handed back as the scan moves on.
        if (file)
            file->releaseBehind(p);
        const char *t = lineEnd(p, e);
        out.emplace_back(p, static_cast<std::size_t>(t - p));
        if (t == e)
            break;
        // CR LF counts as one line end, and a lone CR or LF ends one line. So "a\r\nb" gives "a"
        // and "b", and "a\n\nb" gives "a", "", "b". A final line end adds no empty line, and empty
        // text gives no lines.
        if (*t == '\r' && t + 1 != e && t[1] == '\n')
            ++t;
        p = t + 1;
    }
    return out;
}

void splitWords(std::string_view line, std::vector<std::string_view> &out)
{
    out.clear();
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && isWordSeparator(line[i]))
            ++i;
        std::size_t j = i;
        while (j < n && !isWordSeparator(line[j]))
            ++j;
        // A gap at the line's end leaves j equal to i, so no empty word is added.
        if (j > i)
            out.push_back(line.substr(i, j - i));
        i = j;
    }
}

std::vector<std::string> lineWords(std::string line)
{
    std::vector<std::string> w;
    std::string word;
    while (true) {
        GetFirstWord(line, word);
        if (word.empty())
            break;
        w.push_back(word);
    }
    return w;
}

bool wholeNumber(const std::string &s, long &v)
{
    const char *b = s.data(), *e = s.data() + s.size();
    // A leading '+' is stepped over by hand because from_chars does not accept it. A lone "+" then
    // fails the b != e test, and "12x" fails because ptr stops before e.
    if (b != e && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

bool wordToFloat(std::string_view w, float &v)
{
    if (w.empty())
        return false;
    const char *b = w.data(), *e = w.data() + w.size();
    if (*b == '+')
        ++b;
    double d = 0;
    auto r = std::from_chars(b, e, d, std::chars_format::general);
    // from_chars also reads "inf" and "nan", so isfinite rejects those. Anything above the
    // single-precision maximum is refused as well, so "1e39" gives false and leaves v unchanged.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    v = static_cast<float>(d);
    return true;
}

std::string upperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

namespace {

bool finite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

void refuseOutOfRange(const std::string &what, long line) { refuseRead(outOfRangeText(what, line)); }

const char *notFiniteInReading(const tData1Head &r)
{
    // The cheap combined test runs first. Only when it fails are the groups checked in order, and
    // the first non-finite group is named: a reading with xA infinite and Rho_A NaN gives
    // "Electrode position".
    if (finiteReading(r))
        return nullptr;
    if (!finite({r.xA, r.xB, r.xM, r.xN, r.xi}))
        return "Electrode position";
    if (!finite({r.ri, r.MN_i}))
        return "Electrode spacing";
    if (!finite({r.Rho_A}))
        return "Apparent resistivity";
    if (!finite({r.Vdata}))
        return "Voltage";
    if (!finite({r.Idata}))
        return "Current";
    // Every other group is finite here, so Eta_A is the one left.
    return "Chargeability";
}

void refuseReadingOutOfRange(const tData1Head &r, long line)
{
    const char *what = notFiniteInReading(r);
    // If every value turns out finite, the text falls back to "Value".
    refuseRead(outOfRangeText(what != nullptr ? what : "Value", line));
}
