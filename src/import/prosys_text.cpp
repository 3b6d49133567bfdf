#include "import/prosys_text.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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

// The line that starts at p: its end without a CR before the end byte, and
// where the next one starts.
struct LineAt
{
    const char *e, *next;
};
inline LineAt lineAt(const char *p, const char *end, char eol)
{
    const char *q = static_cast<const char *>(std::memchr(p, eol, static_cast<std::size_t>(end - p)));
    const char *e = q ? q : end;
    if (e > p && e[-1] == '\r')
        --e;
    return {e, q ? q + 1 : end};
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

// A stretch of whole lines of the text, read by itself (side by side with
// the others when the file is large): the lines that begin after the first
// line end at or after `from` (the first part: at from) and up to the first
// line end at or after the next part's from; its lines that hold something,
// with their numbers counted from 1 at its first line, and what reading
// them gave. Each part finds its own ends, so that the file's bytes are
// touched only by the part that reads them, in turn.
struct Part
{
    const char *from = nullptr;    // where the part's first line is looked for
    const char *b = nullptr, *e = nullptr;
    std::vector<Line> lines;
    long count = 0;         // its lines, blank ones among them
    long numberBase = 0;    // the number in the file of the line before it
    long readingBase = 0;   // the readings of the parts before it
    // The read of its readings: the window geometry met, some reading with a
    // self-potential, a chargeability, the array codes, the first refusal.
    WindowWatch windows;
    bool sp = false, ip = false;
    std::bitset<256> codes;
    std::exception_ptr error;
};

// The file's pages behind a pass through its parts side by side: each
// 2 MB block of the text goes back to the system once every part that
// reads in it is done (the file's first and last blocks stay: the mapping
// holds them only in part).
class PassPages
{
public:
    PassPages(const MappedFile &file, const std::vector<Part> &parts, const char *end)
        : file_(file), parts_(parts), end_(end)
    {
        if (parts.empty())
            return;
        base_ = block(parts.front().from);
        left_.assign(block(end) - base_ + 1, 0);
        for (std::size_t k = 0; k < parts.size(); ++k)
            for (std::size_t b = first(k); b <= last(k); ++b)
                ++left_[b - base_];
    }
    void done(std::size_t k)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t b = first(k); b <= last(k); ++b)
            if (--left_[b - base_] == 0) {
                const char *a = std::max(file_.data(), blockStart(b));
                const char *z = std::min(file_.data() + file_.size(), blockStart(b + 1));
                file_.releaseWithin(a, z);
            }
    }

private:
    static constexpr std::uintptr_t Block = std::uintptr_t(2) << 20;
    static std::size_t block(const char *p) { return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p) / Block); }
    static const char *blockStart(std::size_t b) { return reinterpret_cast<const char *>(b * Block); }
    // The blocks of part k's bytes.
    std::size_t first(std::size_t k) const { return block(parts_[k].from); }
    std::size_t last(std::size_t k) const
    {
        const char *to = k + 1 < parts_.size() ? parts_[k + 1].from : end_;
        return block(to > parts_[k].from ? to - 1 : to);
    }

    const MappedFile &file_;
    const std::vector<Part> &parts_;
    const char *end_;
    std::size_t base_ = 0;
    std::vector<int> left_; // per block: the parts reading in it not done yet
    std::mutex mutex_;
};

// After the first line end at or after p (end when there is none).
inline const char *afterLineEnd(const char *p, const char *end, char eol)
{
    const char *q = static_cast<const char *>(std::memchr(p, eol, static_cast<std::size_t>(end - p)));
    return q ? q + 1 : end;
}

// The part's ends (next: the next part's from, or the text's end when it
// is the last part), then its lines that hold something: LF (with or
// without CR) ends a line, or CR in a text without LF.
void findLines(Part &part, bool first, const char *next, const char *end, char eol)
{
    try {
        part.b = first ? part.from : afterLineEnd(part.from, end, eol);
        part.e = next == end ? end : std::max(part.b, afterLineEnd(next, end, eol));
        part.lines.reserve(static_cast<std::size_t>(part.e - part.b) / 64 + 1);
        long n = 0;
        for (const char *p = part.b; p < part.e;) {
            const LineAt l = lineAt(p, part.e, eol);
            ++n;
            if (!blankLine(p, l.e))
                part.lines.push_back({p, l.e, n});
            p = l.next;
        }
        part.count = n;
    } catch (...) {
        part.error = std::current_exception();
    }
}

// The threads that read a large file's parts: as many as the processor
// runs side by side, up to 8; one for a file under 2 MB.
std::size_t readersFor(std::size_t bytes)
{
    constexpr std::size_t Least = std::size_t(1) << 21;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return bytes < Least ? 1 : std::min<std::size_t>(cores, 8);
}

// The text from b to end in parts of about as many bytes each: four parts
// for each of the threads (so that threads slowed by other work leave the
// others little to wait for), at least 256 kB and at most 4 MB each when
// there are more than that, one part for a small text. Only where they
// begin to look for their lines is set.
std::vector<Part> splitIntoParts(const char *b, const char *end, std::size_t threads)
{
    constexpr std::size_t Least = std::size_t(1) << 18, Most = std::size_t(4) << 20;
    const auto size = static_cast<std::size_t>(end - b);
    const std::size_t n = b == end ? 0 : std::clamp<std::size_t>(size / Least, 1, std::max(4 * threads, size / Most + 1));
    std::vector<Part> parts(n);
    for (std::size_t k = 0; k < n; ++k)
        parts[k].from = b + size / n * k;
    return parts;
}

// job(k) for k = 0 .. n-1 on up to `threads` threads side by side, the
// calling thread one of them; each takes the next k not taken yet. job
// must not throw.
template <class Job>
void sideBySide(std::size_t n, std::size_t threads, const Job &job)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < n;)
            job(k);
    };
    std::vector<std::thread> started;
    const std::size_t helpers = std::min(threads, n) - (n > 0 ? 1 : 0);
    started.reserve(helpers);
    try {
        while (started.size() < helpers)
            started.emplace_back(work);
    } catch (const std::system_error &) {
        // no further thread: the others share the parts
    }
    work();
    for (std::thread &t : started)
        t.join();
}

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
void classify(tData1Head &r, long line, std::bitset<256> &codes)
{
    reciprocalPoleDipole(r);
    if (!FindTypeofArray(r, codes))
        refuseRead(""); // told already
    static const std::string position = "Electrode position", spacing = "Electrode spacing";
    requireFinite({r.xi}, position, line);
    requireFinite({r.ri, r.MN_i}, spacing, line);
    if (r.Rho_A < 0.001f)
        r.er = erBad;
}

// The readings of a plain export's part into data (Data's first reading),
// each at its place in file order, as one pass over the file reads them:
// the part stops at its first refusal (kept in part.error).
void readPart(Part &part, const Columns &c, bool absValues, tData1 *data)
{
    try {
        part.windows.n = c.nWindows;
        for (std::size_t i = 0; i < part.lines.size(); ++i) {
            Line l = part.lines[i];
            l.number += part.numberBase;
            const long w = part.readingBase + static_cast<long>(i) + 1;
            tData1 &r = data[w - 1];
            r.nDataPro = r.nDatai = static_cast<std::int32_t>(w);
            parseLine(l, c, r, c.ipSlots ? r.IPtime.room(c.ipSlots) : nullptr, part.windows);
            if (c.nWindows)
                part.windows.note(l.number);
            finishReading(r, c, absValues);
            classify(r, l.number, part.codes);
            part.sp = part.sp || r.SPdata != 0;
            part.ip = part.ip || r.Eta_A != 0;
        }
    } catch (...) {
        part.error = std::current_exception();
    }
}

// The window geometry of the parts read, as one pass through them in order
// finds it: the first reading's windows, the first line that differs.
WindowWatch joinWindows(const std::vector<Part> &parts)
{
    WindowWatch all;
    all.n = parts.empty() ? 0 : parts.front().windows.n;
    for (const Part &p : parts) {
        const WindowWatch &w = p.windows;
        if (!w.have)
            continue;
        if (!all.have) {
            all = w;
            continue;
        }
        if (all.otherLine != 0)
            break;
        all.otherLine = std::equal(w.first, w.first + all.n + 1, all.first) ? w.otherLine : w.firstLine;
    }
    return all;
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
    // The header: the first line that holds something.
    const char *const begin = text->data(), *const end = begin + text->size();
    const char eol = std::memchr(begin, '\n', text->size()) != nullptr ? '\n' : '\r';
    Line header{};
    const char *rest = begin;
    long headerNumber = 0;
    while (rest < end && header.b == nullptr) {
        const LineAt l = lineAt(rest, end, eol);
        ++headerNumber;
        if (!blankLine(rest, l.e))
            header = {rest, l.e, headerNumber};
        rest = l.next;
    }
    if (header.b == nullptr)
        refuseRead(NoData);
    Columns c = readHeader(header);
    c.limit = end;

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

    // The data lines after the header, a large file's parts side by side,
    // numbered on from the header.
    const std::size_t threads = readersFor(static_cast<std::size_t>(end - rest));
    std::vector<Part> parts = splitIntoParts(rest, end, threads);
    {
        PassPages pages(*text, parts, end);
        sideBySide(parts.size(), threads, [&](std::size_t k) {
            findLines(parts[k], k == 0, k + 1 < parts.size() ? parts[k + 1].from : end, end, eol);
            pages.done(k);
        });
    }
    long nData = 0, number = headerNumber;
    for (Part &p : parts) {
        if (p.error)
            std::rethrow_exception(p.error);
        p.numberBase = number;
        p.readingBase = nData;
        number += p.count;
        nData += static_cast<long>(p.lines.size());
    }
    if (nData > nMax)
        refuseRead(tooManyDataText());
    if (nData == 0)
        refuseRead(NoData);

    // A sequence's readings land at their quadripoles' places, a plain
    // export's in file order (the grouping then moves them), each part's
    // straight into its own stretch of Data.
    v.Data.clear();
    ArraysSet.reset();
    bool sp = false, ip = false; // some reading with a self-potential, a chargeability
    WindowWatch windows;
    windows.n = c.nWindows;
    if (!pro) {
        v.Data.resize(nData); // a large block as the system hands it over: zero
        tData1 *const data = v.Data.data();
        PassPages pages(*text, parts, end);
        sideBySide(parts.size(), threads, [&](std::size_t k) {
            readPart(parts[k], c, req.absValues, data);
            pages.done(k);
        });
        // The first refusal in file order is the read's; the array codes are
        // those met before it.
        for (const Part &p : parts) {
            ArraysSet |= p.codes;
            if (p.error)
                std::rethrow_exception(p.error);
            sp = sp || p.sp;
            ip = ip || p.ip;
        }
        windows = joinWindows(parts);
    }
    std::optional<tQuadroFinder> finder;
    if (pro) {
        v.Data.resize(nQ);
        finder.emplace(v.Quadro, v.Electrode, nEl);
        long w = 0;
        for (const Part &p : parts)
            for (Line l : p.lines) {
                l.number += p.numberBase;
                ++w;
                text->releaseBehind(l.b); // what is behind this line is read
                tData1 r;
                r.nDataPro = static_cast<std::int32_t>(w);
                parseLine(l, c, r, c.ipSlots ? r.IPtime.room(c.ipSlots) : nullptr, windows);
                if (c.nWindows)
                    windows.note(l.number);
                finishReading(r, c, req.absValues);
                const long q = finder->find(r);
                if (q == 0)
                    continue; // no quadripole of the sequence
                r.nDatai = static_cast<std::int32_t>(q);
                classify(r, l.number, ArraysSet);
                sp = sp || r.SPdata != 0;
                ip = ip || r.Eta_A != 0;
                v.Data[q] = std::move(r);
            }
    }

    // The text is no longer needed.
    const bool changed = text->changedWhileRead();
    text.reset();
    if (changed)
        refuseRead("Read error in file \"" + req.fileName + "\"");
    std::vector<Part>().swap(parts);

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
