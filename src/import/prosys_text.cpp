#include "import/prosys_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Messages.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/electre_text.h"
#include "import/syscal_binary.h"
#include "platform/MappedFile.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

const char *const ParameterStr0[nParameters] = {
    "Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho", "Dev.", "M", "Vp", "In", "Sp",
    "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10",
    "M11", "M12", "M13", "M14", "M15", "M16", "M17", "M18", "M19", "M20"};

const char *const WindowStr[nWindowColumns] = {
    "Mdly", "TM1",  "TM2",  "TM3",  "TM4",  "TM5",  "TM6",  "TM7",  "TM8",  "TM9", "TM10",
    "TM11", "TM12", "TM13", "TM14", "TM15", "TM16", "TM17", "TM18", "TM19", "TM20"};

namespace {

const char *const CrLf = "\r\n";
const char *const NoData = "Bad ProSys TXT format. No data found.";
constexpr double TwoPi = 6.283185307179586;
constexpr float RemoteLimit = 99999;

// Column indexes: those of ParameterStr0, then those of WindowStr.
enum : int { cSpa1 = 0, cSpa2, cSpa3, cSpa4, cRho, cDev, cM, cVp, cIn, cSp, cM1, cMdly = nParameters };

const char *columnName(int t) { return t < nParameters ? ParameterStr0[t] : WindowStr[t - nParameters]; }

inline bool isWs(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool slowNumber(const char *b, const char *e, bool decimalComma, float &v)
{
    std::string s(b, e);
    if (decimalComma)
        std::replace(s.begin(), s.end(), ',', '.');
    return StrToReal(s, v);
}

// A trimmed number text (see prosysNumber).
inline bool parseNumber(const char *b, const char *e, bool decimalComma, float &value)
{
    const char *p = b;
    bool neg = false;
    if (p < e && (*p == '-' || *p == '+')) {
        neg = *p == '-';
        ++p;
    }
    std::uint64_t m = 0;
    int digits = 0, frac = 0;
    while (p < e && static_cast<unsigned>(*p - '0') < 10) {
        m = m * 10 + static_cast<unsigned>(*p - '0');
        ++digits;
        ++p;
    }
    if (p < e && (*p == '.' || (decimalComma && *p == ','))) {
        ++p;
        const char *f = p;
        while (p < e && static_cast<unsigned>(*p - '0') < 10) {
            m = m * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        frac = static_cast<int>(p - f);
        digits += frac;
    }
    // Up to 15 digits the value is the one the general conversion gives.
    if (p == e && digits > 0 && digits <= 15) {
        value = decimalValue(m, frac, neg);
        return true;
    }
    return slowNumber(b, e, decimalComma, value);
}

// parseNumber for a trimmed text, plain decimals read in one pass.
inline bool fastNumber(const char *b, const char *e, bool decimalComma, float &value)
{
    return textscan::plainDecimal(b, e, decimalComma, value) || parseNumber(b, e, decimalComma, value);
}

std::string_view trim(const char *b, const char *e)
{
    while (b < e && isWs(*b))
        ++b;
    while (e > b && isWs(e[-1]))
        --e;
    return {b, static_cast<std::size_t>(e - b)};
}

enum class tSplit { Tab, Comma, Blank };

// Walks the fields of one line. Tab and comma: every separator ends a
// field (so empty fields keep their places); blank: runs of blanks and tabs.
struct Fields
{
    const char *p, *e;
    tSplit mode;
    bool more = true;

    Fields(const char *b, const char *end, tSplit m) : p(b), e(end), mode(m) {}

    bool next(std::string_view &f)
    {
        if (mode == tSplit::Blank) {
            while (p < e && (*p == ' ' || *p == '\t' || *p == '\r'))
                ++p;
            if (p >= e)
                return false;
            const char *q = p;
            while (q < e && *q != ' ' && *q != '\t' && *q != '\r')
                ++q;
            f = {p, static_cast<std::size_t>(q - p)};
            p = q;
            return true;
        }
        if (!more)
            return false;
        const char sep = mode == tSplit::Tab ? '\t' : ',';
        const char *q = static_cast<const char *>(std::memchr(p, sep, static_cast<std::size_t>(e - p)));
        if (!q) {
            q = e;
            more = false;
        }
        f = trim(p, q);
        p = q + (more ? 1 : 0);
        return true;
    }
    // Passes over one field; false when the line has ended.
    bool skip()
    {
        if (mode == tSplit::Blank) {
            std::string_view w;
            return next(w);
        }
        if (!more)
            return false;
        const char sep = mode == tSplit::Tab ? '\t' : ',';
        const char *q = static_cast<const char *>(std::memchr(p, sep, static_cast<std::size_t>(e - p)));
        if (!q) {
            more = false;
            p = e;
        } else {
            p = q + 1;
        }
        return true;
    }
};

bool blankLine(const char *b, const char *e)
{
    for (; b < e; ++b)
        if (!isWs(*b) && *b != ',')
            return false;
    return true;
}

struct Line
{
    const char *b, *e;
    long number; // 1-based line number in the file
};

// The lines of the text that hold something, with their numbers: LF (with
// or without CR) ends a line; a text without LF is split at CR. The file's
// pages are given back behind the scan.
std::vector<Line> filledLines(const char *p, std::size_t size, MappedFile &file)
{
    std::vector<Line> out;
    const char *end = p + size;
    const bool lf = std::memchr(p, '\n', size) != nullptr;
    const char eol = lf ? '\n' : '\r';
    out.reserve(size / 64 + 1);
    long n = 0;
    while (p < end) {
        file.releaseBehind(p);
        const char *q = static_cast<const char *>(std::memchr(p, eol, static_cast<std::size_t>(end - p)));
        const char *stop = q ? q : end;
        const char *e = stop;
        if (e > p && e[-1] == '\r')
            --e;
        ++n;
        if (!blankLine(p, e))
            out.push_back({p, e, n});
        p = q ? q + 1 : end;
    }
    return out;
}

// The columns found in the header.
struct Columns
{
    tSplit mode = tSplit::Blank;
    bool decimalComma = false;
    bool elArray = false;          // blank-separated with an "El-array" column
    bool numbered = false;         // ... after a "#" column
    std::vector<int> target;       // per header field: column index (see columnName), or -1
    int last = -1;                 // last header field that is read
    bool found[nParameters] = {};
    int nFound = 0;
    int nIP = 0;                   // "M1", "M2", ... without a gap
    int ipSlots = 0;               // IP windows written: up to the last "Mk" found
    int nWindows = 0;              // "Mdly" and "TM1".."TMn" read for the n = nIP windows (0: not read)
    const char *limit = nullptr;   // end of the text's bytes
};

Columns readHeader(const Line &h)
{
    Columns c;
    std::string head = prepare_Sp_Point(std::string(h.b, h.e));
    c.mode = head.find('\t') != std::string::npos  ? tSplit::Tab
             : head.find(',') != std::string::npos ? tSplit::Comma
                                                   : tSplit::Blank;
    c.decimalComma = head.find(',') == std::string::npos;
    std::vector<std::string> names;
    Fields f(head.data(), head.data() + head.size(), c.mode);
    std::string_view w;
    while (f.next(w))
        names.emplace_back(w);
    // A first column headed "#" numbers the lines: it is not read.
    const bool numbered = !head.empty() && head[0] == '#' && !names.empty();
    if (numbered)
        names[0].clear();
    // Blank-separated, the array names hold blanks: the "El-array" column
    // (after the "#" one) is taken off and found in each line by itself.
    const std::size_t arrayAt = numbered ? 1 : 0;
    if (c.mode == tSplit::Blank && names.size() > arrayAt && names[arrayAt] == "El-array") {
        c.elArray = true;
        c.numbered = numbered;
        names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(arrayAt + 1));
    }
    c.target.assign(names.size(), -1);
    for (std::size_t i = 0; i < names.size() && c.nFound < nParameters; ++i)
        for (int k = 0; k < nParameters; ++k)
            if (!c.found[k] && names[i] == ParameterStr0[k]) {
                c.found[k] = true;
                c.target[i] = k;
                c.last = static_cast<int>(i);
                ++c.nFound;
                break;
            }
    while (c.nIP < 20 && c.found[cM1 + c.nIP])
        ++c.nIP;
    for (int k = 0; k < 20; ++k)
        if (c.found[cM1 + k])
            c.ipSlots = k + 1;

    // The windows' delay and widths, read only when there are all of them
    // for the windows read.
    if (c.found[cM] && c.nIP > 0) {
        std::vector<std::size_t> at;
        for (int k = 0; k <= c.nIP; ++k)
            for (std::size_t i = 0; i < names.size(); ++i)
                if (c.target[i] < 0 && names[i] == WindowStr[k]) {
                    at.push_back(i);
                    break;
                }
        if (static_cast<int>(at.size()) == c.nIP + 1) {
            c.nWindows = c.nIP;
            for (int k = 0; k <= c.nIP; ++k) {
                c.target[at[static_cast<std::size_t>(k)]] = cMdly + k;
                c.last = std::max(c.last, static_cast<int>(at[static_cast<std::size_t>(k)]));
            }
        }
    }
    return c;
}

[[noreturn]] void badData(const Line &l, int column, std::string_view word)
{
    refuseRead(std::string("Error by reading data.") + CrLf + "Line " + std::to_string(l.number) + ", " +
               columnName(column) + CrLf + std::string(word));
}

// The window geometry the readings bring: the first one's, and the first
// line whose windows differ from it. Readings whose widths are not all
// positive carry no windows and are passed over. A field with the text
// of the first reading's field has its value without being read again.
struct WindowWatch
{
    int n = 0;                             // windows 1..n
    bool have = false;
    float cur[nWindowColumns] = {};        // the line being read: delay, widths
    std::string_view curText[nWindowColumns];
    float first[nWindowColumns] = {};
    std::string_view firstText[nWindowColumns];
    long firstLine = 0, otherLine = 0;

    // Field k of the line has the first reading's text: its value set.
    // limit: the end of the readable bytes of both texts.
    bool same(int k, std::string_view w, const char *limit)
    {
        if (have && w.size() == firstText[k].size() &&
            textscan::sameBytes(w.data(), firstText[k].data(), w.size(), limit)) {
            cur[k] = first[k];
            return true;
        }
        curText[k] = w;
        return false;
    }

    void note(long line)
    {
        if (!(cur[0] >= 0))
            return;
        for (int k = 1; k <= n; ++k)
            if (!(cur[k] > 0))
                return;
        if (!have) {
            have = true;
            std::copy(cur, cur + n + 1, first);
            std::copy(curText, curText + n + 1, firstText);
            firstLine = line;
        } else if (otherLine == 0 && !std::equal(cur, cur + n + 1, first)) {
            otherLine = line;
        }
    }
};

// Stores the value of column t (see columnName): into the reading, its IP
// windows ip, or the window geometry win ("Mdly", "TM1"..).
inline void storeValue(int t, float v, tData1Head &r, float *ip, float *win)
{
    if (t >= cM1) {
        if (t >= cMdly)
            win[t - cMdly] = v;
        else
            ip[t - cM1] = v; // "M1".."M20": windows 1..20
        return;
    }
    switch (t) {
    case cSpa1: r.xA = v; break;
    case cSpa2: r.xB = v; break;
    case cSpa3: r.xM = v; break;
    case cSpa4: r.xN = v; break;
    case cRho: r.Rho_A = v; break;
    case cDev: {
        r.er_real = v;
        const float a = std::fabs(v);
        r.er = a > 100 ? erBad : static_cast<std::uint8_t>(std::nearbyint(a));
        break;
    }
    case cM: r.Eta_A = v; break;
    case cVp: r.Vdata = v; break;
    case cIn: r.Idata = v; break;
    case cSp: r.SPdata = v; break;
    default: break;
    }
}

[[noreturn]] void missingField(const Line &l, const Columns &c, int i)
{
    const int *target = c.target.data();
    while (target[i] < 0)
        ++i;
    badData(l, target[i], {});
}

// A line split at tabs or commas: every separator ends a field.
void parseSeparated(const Line &l, const Columns &c, tData1Head &r, float *ip, WindowWatch &win)
{
    textscan::SeparatorScan scan(l.b, l.e, c.limit, c.mode == tSplit::Tab ? '\t' : ',');
    const std::size_t n = static_cast<std::size_t>(l.e - l.b);
    const int *target = c.target.data();
    std::size_t from = 0;
    bool more = true;
    for (int i = 0; i <= c.last; ++i) {
        if (!more)
            missingField(l, c, i);
        const std::size_t to = scan.next();
        more = to < n;
        const int t = target[i];
        if (t >= 0) {
            const std::string_view w = trim(l.b + from, l.b + to);
            float v;
            if (t >= cMdly && win.same(t - cMdly, w, c.limit)) {
                from = to + 1;
                continue;
            }
            if (!fastNumber(w.data(), w.data() + w.size(), c.decimalComma, v))
                badData(l, t, w);
            storeValue(t, v, r, ip, win.cur);
        }
        from = to + 1;
    }
}

// Reads the known columns of one data line into r, its IP windows
// ip[0..ipSlots-1] and the window geometry win.cur[0..nWindows] (their
// other fields as they are).
void parseLine(const Line &l, const Columns &c, tData1Head &r, float *ip, WindowWatch &win)
{
    if (c.mode != tSplit::Blank) {
        parseSeparated(l, c, r, ip, win);
        return;
    }
    Fields f(l.b, l.e, c.mode);
    std::string_view w;
    if (c.elArray) {
        // The array name may hold blanks: its words end at the first number.
        if (c.numbered)
            f.skip();
        const char *save = f.p;
        float dummy;
        while (f.next(w) && !prosysNumber(w, c.decimalComma, dummy))
            save = f.p;
        f.p = save;
    }
    const int *target = c.target.data();
    for (int i = 0; i <= c.last; ++i) {
        const int t = target[i];
        if (t < 0 ? !f.skip() : !f.next(w))
            missingField(l, c, i);
        if (t < 0 || (t >= cMdly && win.same(t - cMdly, w, c.limit)))
            continue;
        float v;
        if (!parseNumber(w.data(), w.data() + w.size(), c.decimalComma, v))
            badData(l, t, w);
        storeValue(t, v, r, ip, win.cur);
    }
}

// Electrodes not used, the resistivity without a "Rho" column, the sign of
// the self-potential.
void finishReading(tData1Head &r, const Columns &c, bool absValues)
{
    r.nElectrodes = 4;
    if (std::fabs(r.xA) >= RemoteLimit) {
        r.xA = r.xB;
        r.xB = AbsentCoord;
        r.nElectrodes = 3;
        r.Vdata = -r.Vdata;
    } else if (std::fabs(r.xB) >= RemoteLimit) {
        r.xB = AbsentCoord;
        r.nElectrodes = 3;
    }
    if (std::fabs(r.xM) >= RemoteLimit) {
        r.xM = r.xN;
        r.xN = AbsentCoord;
        --r.nElectrodes;
        if (c.found[cSp])
            r.SPdata = -r.SPdata;
    } else if (std::fabs(r.xN) >= RemoteLimit) {
        r.xN = AbsentCoord;
        --r.nElectrodes;
    }
    if (!c.found[cRho]) {
        // Only the terms whose two electrodes are used.
        double g = 0;
        bool coincide = false;
        auto term = [&](float a, float b, double sign) {
            if (isAbsent(a) || isAbsent(b))
                return;
            const double d = std::fabs(static_cast<double>(a) - b);
            if (d == 0)
                coincide = true;
            else
                g += sign / d;
        };
        term(r.xA, r.xM, 1);
        term(r.xB, r.xM, -1);
        term(r.xA, r.xN, -1);
        term(r.xB, r.xN, 1);
        const double rho = coincide || g == 0 || std::fabs(r.Idata) <= 1e-7
                               ? 0
                               : static_cast<double>(r.Vdata) / r.Idata * TwoPi / g;
        if (rho == 0 || !std::isfinite(rho) || std::fabs(rho) > 3e38) {
            r.Rho_A = 0;
            r.er = erBad;
        } else {
            r.Rho_A = static_cast<float>(absValues ? std::fabs(rho) : rho);
        }
    } else if (absValues) {
        r.Rho_A = std::fabs(r.Rho_A);
    }
    if (c.found[cSp] && r.xM < r.xN)
        r.SPdata = -r.SPdata;
}

// A reading's geometry, its array code, the bad mark of a resistivity
// below 0.001. Positions far apart (the electrode kept of a remote pair
// may stand anywhere) can give a spacing beyond the single range: the
// read is refused naming the file's line.
void classify(tData1Head &r, long line)
{
    reciprocalPoleDipole(r);
    if (!FindTypeofArray(r))
        refuseRead(""); // told already
    static const std::string position = "Electrode position", spacing = "Electrode spacing";
    requireFinite({r.xi}, position, line);
    requireFinite({r.ri, r.MN_i}, spacing, line);
    if (r.Rho_A < 0.001f)
        r.er = erBad;
}

// A message about the measured sequence, naming its file.
std::string sequenceText(const std::string &seqName, const std::string &text)
{
    return "Sequence \"" + seqName + "\":" + CrLf + text;
}

// Releases what a Syscal-Pro read allocated beyond Data (the sequence).
struct ProGuard
{
    bool quadro = false;
    ProGuard() = default;
    ProGuard(const ProGuard &) = delete;
    ProGuard &operator=(const ProGuard &) = delete;
    ~ProGuard()
    {
        if (quadro) {
            Vari.Quadro.clear();
            Vari.Config.nQuadripole = 0;
        }
    }
};

} // namespace

std::string prepare_Sp_Point(std::string header)
{
    for (std::size_t at = header.find("Spa. "); at != std::string::npos; at = header.find("Spa. ", at))
        header.erase(at + 4, 1);
    return header;
}

void Reciprocity(tDispositif &d)
{
    std::swap(d.eA, d.eM);
    std::swap(d.eB, d.eN);
}

bool prosysNumber(std::string_view text, bool decimalComma, float &value)
{
    const std::string_view t = trim(text.data(), text.data() + text.size());
    return fastNumber(t.data(), t.data() + t.size(), decimalComma, value);
}

// ------------------------------------------------------------ FindQuadro

namespace {
bool plainScan = false;
}

void tQuadroFinder::setPlainScan(bool on) { plainScan = on; }

tQuadroFinder::tQuadroFinder(const tQuadro &quadro, const tElectrod &electrode, long nElectrode)
    : quadro_(quadro), n_(static_cast<long>(quadro.size()))
{
    x_.assign(static_cast<std::size_t>(nElectrode + 1), AbsentCoord);
    for (long e = 1; e <= nElectrode; ++e) {
        x_[static_cast<std::size_t>(e)] = electrode[e].x;
        sorted_.emplace_back(electrode[e].x, e);
    }
    std::sort(sorted_.begin(), sorted_.end());
    used_.assign(static_cast<std::size_t>(n_ + 1), 0);

    // Every pair of a current and a potential electrode of a quadripole.
    std::vector<std::pair<std::uint32_t, std::int32_t>> pairs;
    pairs.reserve(static_cast<std::size_t>(n_) * 4);
    for (long q = 1; q <= n_; ++q) {
        const tDispositif &d = quadro[q];
        for (long c : {d.eA, d.eB})
            for (long p : {d.eM, d.eN})
                if (c > 0 && p > 0 && c <= nElectrode && p <= nElectrode)
                    pairs.emplace_back(static_cast<std::uint32_t>(std::min(c, p) << 16 | std::max(c, p)),
                                       static_cast<std::int32_t>(q));
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    list_.reserve(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i == 0 || pairs[i].first != pairs[i - 1].first) {
            keys_.push_back(pairs[i].first);
            start_.push_back(static_cast<std::uint32_t>(i));
        }
        list_.push_back(pairs[i].second);
    }
    start_.push_back(static_cast<std::uint32_t>(pairs.size()));
    open_.assign(start_.begin(), start_.end() - 1);
}

float tQuadroFinder::pos(long e) const
{
    return e > 0 && e < static_cast<long>(x_.size()) ? x_[static_cast<std::size_t>(e)] : AbsentCoord;
}

namespace {
// Absent on both sides, or both used at Equal positions.
inline bool samePlace(float a, float b)
{
    const bool na = isAbsent(a), nb = isAbsent(b);
    return na || nb ? na && nb : Equal(a, b);
}
} // namespace

bool tQuadroFinder::passes(long q, const tData1 &r) const
{
    tDispositif c = quadro_[q];
    if (r.nElectrodes == 4 && c.eA && c.eB && c.eM && c.eN) {
        auto shortCurrent = [](double a, double b, double m, double n) {
            return 2 * std::fabs(a - b) < std::fabs(m - n);
        };
        if (shortCurrent(r.xA, r.xB, r.xM, r.xN) != shortCurrent(pos(c.eA), pos(c.eB), pos(c.eM), pos(c.eN)))
            Reciprocity(c);
    }
    const float a = pos(c.eA), b = pos(c.eB), m = pos(c.eM), n = pos(c.eN);
    const bool current = (samePlace(r.xA, a) && samePlace(r.xB, b)) || (samePlace(r.xA, b) && samePlace(r.xB, a));
    if (!current)
        return false;
    return (samePlace(r.xM, m) && samePlace(r.xN, n)) || (samePlace(r.xM, n) && samePlace(r.xN, m));
}

long tQuadroFinder::take(long q)
{
    used_[static_cast<std::size_t>(q)] = 1;
    while (firstOpen_ <= n_ && used_[static_cast<std::size_t>(firstOpen_)])
        ++firstOpen_;
    return q;
}

long tQuadroFinder::findInOrder(const tData1 &r)
{
    for (long q = firstOpen_; q <= n_; ++q)
        if (!used_[static_cast<std::size_t>(q)] && passes(q, r))
            return take(q);
    return 0;
}

void tQuadroFinder::electrodesAt(float x, std::vector<long> &out) const
{
    out.clear();
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(x - 0.002f, 0L));
    for (; it != sorted_.end() && it->first <= x + 0.002f; ++it)
        if (Equal(it->first, x))
            out.push_back(it->second);
}

long tQuadroFinder::find(const tData1 &r)
{
    // A matching quadripole has an electrode at xA and one at xM, one of
    // them a current and the other a potential electrode.
    if (plainScan || isAbsent(r.xA) || isAbsent(r.xM) || !std::isfinite(r.xA) || !std::isfinite(r.xM))
        return findInOrder(r);
    electrodesAt(r.xA, ea_);
    electrodesAt(r.xM, em_);
    cand_.clear();
    long single = -1;
    int lists = 0;
    for (long a : ea_)
        for (long m : em_) {
            if (a == m)
                continue;
            const std::uint32_t key = static_cast<std::uint32_t>(std::min(a, m) << 16 | std::max(a, m));
            auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
            if (it == keys_.end() || *it != key)
                continue;
            const long k = it - keys_.begin();
            ++lists;
            single = k;
            for (std::uint32_t i = open_[static_cast<std::size_t>(k)]; i < start_[static_cast<std::size_t>(k) + 1]; ++i)
                cand_.push_back(list_[i]);
        }
    if (lists == 0)
        return 0;
    if (lists == 1) {
        // Walk the one list, moving its start past matched quadripoles.
        std::uint32_t &open = open_[static_cast<std::size_t>(single)];
        const std::uint32_t end = start_[static_cast<std::size_t>(single) + 1];
        while (open < end && used_[static_cast<std::size_t>(list_[open])])
            ++open;
        for (std::uint32_t i = open; i < end; ++i) {
            const long q = list_[i];
            if (!used_[static_cast<std::size_t>(q)] && passes(q, r))
                return take(q);
        }
        return 0;
    }
    std::sort(cand_.begin(), cand_.end());
    cand_.erase(std::unique(cand_.begin(), cand_.end()), cand_.end());
    for (long q : cand_)
        if (!used_[static_cast<std::size_t>(q)] && passes(q, r))
            return take(q);
    return 0;
}

// ------------------------------------------------------------ the reader

bool ReadFile_TXTBIN(std::uint8_t nFilesOld, bool KeyPro, const tReadRequest &req)
{
    tVariState &v = Vari;
    ProGuard guard;
    v.FileName = req.fileName;

    // The measured sequence (Syscal-Pro); Cancel, or a sequence without
    // quadripoles, reads the file as a plain export.
    long nQ = 0, nEl = 0;
    std::string seqName;
    if (KeyPro) {
        // The dialog starts in the export's folder: the export itself is
        // not the sequence.
        std::string folder, name, ext;
        FSplit(req.fileName, folder, name, ext);
        const std::optional<std::string> seq =
            prompter().chooseFile("Read original sequence", "Sequence  from Electre II|*.txt", false, folder);
        if (seq) {
            seqName = *seq;
            guard.quadro = true;
            guardedRead([&] {
                try {
                    nQ = ReadFile_TXTSEQ(0, true, seqName);
                } catch (const std::exception &e) {
                    const std::string text = e.what();
                    if (text.empty())
                        throw;
                    refuseRead(sequenceText(seqName, text));
                }
            });
            if (nQ <= 0)
                v.Quadro.clear();
            nEl = v.Config.nElectrod;
        }
    }
    const bool pro = nQ > 0;
    // The sequence's electrode table is used for the matching, the
    // template header for the data set.
    beginRead();

    std::optional<MappedFile> text;
    try {
        text.emplace(req.fileName);
    } catch (const IoError &) {
        refuseRead(fileNotFoundText(req.fileName));
    }
    std::vector<Line> lines = filledLines(text->data(), text->size(), *text);
    if (lines.empty())
        refuseRead(NoData);
    Columns c = readHeader(lines.front());
    c.limit = text->data() + text->size();

    v.Sign.Comment.set("");
    v.Sign.Author.set("Prosys");
    // Columns are known by their exact names: a header without the
    // electrode columns (one whose names carry units, as "xA (m)") is
    // refused naming them, whatever else it holds.
    std::string missing;
    for (int k = cSpa1; k <= cSpa4; ++k)
        if (!c.found[k])
            missing += std::string(missing.empty() ? "" : ", ") + "\"" + ParameterStr0[k] + "\"";
    if (!missing.empty())
        refuseRead(std::string("Bad ProSys TXT format. Electrode columns not found:") + CrLf + missing);

    // The data lines after the header.
    lines.erase(lines.begin());
    const long nData = static_cast<long>(lines.size());
    if (nData > nMax)
        refuseRead(tooManyDataText());
    if (nData == 0)
        refuseRead(NoData);

    // A sequence's readings land at their quadripoles' places, a plain
    // export's in file order (the grouping then moves them).
    v.Data.clear();
    if (pro)
        v.Data.resize(nQ);
    ArraysSet.reset();
    std::optional<tQuadroFinder> finder;
    bool sp = false, ip = false; // some reading with a self-potential, a chargeability
    const std::size_t slots = static_cast<std::size_t>(c.ipSlots);
    WindowWatch windows;
    windows.n = c.nWindows;
    if (pro)
        finder.emplace(v.Quadro, v.Electrode, nEl);
    else
        v.Data.resize(nData); // a large block as the system hands it over: zero
    for (long w = 1; w <= nData; ++w) {
        const Line &l = lines[static_cast<std::size_t>(w - 1)];
        text->releaseBehind(l.b); // what is behind this line is read
        if (!pro) {
            tData1 &r = v.Data.data()[w - 1];
            r.nDataPro = r.nDatai = static_cast<std::int32_t>(w);
            parseLine(l, c, r, slots ? r.IPtime.room(c.ipSlots) : nullptr, windows);
            if (c.nWindows)
                windows.note(l.number);
            finishReading(r, c, req.absValues);
            classify(r, l.number);
            sp = sp || r.SPdata != 0;
            ip = ip || r.Eta_A != 0;
            continue;
        }
        tData1 r;
        r.nDataPro = static_cast<std::int32_t>(w);
        parseLine(l, c, r, slots ? r.IPtime.room(c.ipSlots) : nullptr, windows);
        if (c.nWindows)
            windows.note(l.number);
        finishReading(r, c, req.absValues);
        const long q = finder->find(r);
        if (q == 0)
            continue; // no quadripole of the sequence
        r.nDatai = static_cast<std::int32_t>(q);
        classify(r, l.number);
        sp = sp || r.SPdata != 0;
        ip = ip || r.Eta_A != 0;
        v.Data[q] = std::move(r);
    }

    // The text is no longer needed.
    const bool changed = text->changedWhileRead();
    text.reset();
    if (changed)
        refuseRead("Read error in file \"" + req.fileName + "\"");
    std::vector<Line>().swap(lines);

    if (pro) {
        // Quadripoles without a reading become readings without values.
        bool asked = false;
        for (long q = 1; q <= nQ; ++q) {
            if (finder->matched(q))
                continue;
            if (!asked) {
                asked = true;
                const int a = prompter().question(std::string("Not all data found") + CrLf + "Quadro N " +
                                                      std::to_string(q),
                                                  Prompter::Abort | Prompter::Ignore, Prompter::Warning);
                if (a != Prompter::Ignore)
                    refuseRead(""); // the user ended the load
            }
            tData1 &r = v.Data[q];
            r = tData1();
            readingFromQuadripole(v.Quadro[q], r);
            r.nDatai = static_cast<std::int32_t>(q);
            r.er_real = 100;
            r.er = erBad;
            if (!FindTypeofArray(q))
                refuseRead("");
            if (!std::isfinite(r.xi) || !std::isfinite(r.ri) || !std::isfinite(r.MN_i))
                refuseRead(sequenceText(seqName, std::string("Electrode spacing is out of range") + CrLf + "Quadro N " +
                                                      std::to_string(q)));
        }
        finder.reset();
        v.Quadro.clear();
        guard.quadro = false;
    }
    v.Ndata = pro ? nQ : nData;

    // IP and self-potential: the columns, and some reading with a value.
    v.KeySP = c.found[cSp] && sp;
    v.KeyIP = c.found[cM] && ip ? 1 : 0;
    v.nIPtimes = c.found[cM] ? c.nIP : 0;

    v.Status = c.found[cVp] && c.found[cIn] ? 3.5f : 5.0f;
    const float status = v.Status;
    if (!MakeGeneralArrays(nFilesOld))
        refuseRead(""); // told already; the data set is empty
    v.Status = status;
    v.ReadOnly = true;

    // The file's own IP windows, once the read stands.
    if (windows.have && v.nIPtimes == windows.n) {
        for (int k = 0; k <= windows.n; ++k)
            IPwindow[k] = windows.first[k];
        IPOptions.MakeUserTime();
        if (windows.otherLine != 0)
            prompter().message("The IP windows (Mdly, TM) of line " + std::to_string(windows.otherLine) +
                                   " differ from those of line " + std::to_string(windows.firstLine) + "." + CrLf +
                                   "The windows of line " + std::to_string(windows.firstLine) + " are used.",
                               Prompter::Warning);
    }
    return true;
}

bool ReadFile_Prosys(const tReadRequest &req) { return ReadFile_TXTBIN(req.nFilesOld, false, req); }

bool ReadFile_SyscalPro(const tReadRequest &req) { return ReadFile_TXTBIN(req.nFilesOld, true, req); }
