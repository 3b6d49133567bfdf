#include "import/res2dinv_data.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "platform/MappedFile.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"

namespace {

const char *const CrLf = "\r\n";

void errorBox(const std::string &text) { prompter().message(text, Prompter::Error); }

// ------------------------------------------------------------ words

bool toDouble(std::string_view w, double &v)
{
    if (w.empty())
        return false;
    const char *b = w.data(), *e = w.data() + w.size();
    if (*b == '+')
        ++b;
    if (b == e || *b == '+')
        return false;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v) &&
           std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A whole number; letters after the digits are allowed when trailing is
// set ("3dd", "11General").
bool toLong(std::string_view w, long &v, bool trailing = false)
{
    if (w.empty())
        return false;
    const char *b = w.data(), *e = w.data() + w.size();
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc())
        return false;
    if (r.ptr == e)
        return true;
    if (!trailing)
        return false;
    for (const char *p = r.ptr; p != e; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '-' || *p == '_'))
            return false;
    return true;
}

bool startsLikeNumber(std::string_view w)
{
    if (w.empty())
        return false;
    char c = w[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

std::string lower(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string_view trimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isWordSeparator(s[i]))
        ++i;
    return s.substr(i);
}

bool blank(std::string_view s) { return trimLeft(s).empty(); }

// ------------------------------------------------------------ the file

// The lines of the file with their numbers (1-based), read forward. The
// file is mapped (or read whole where it cannot be); the lines are views
// into its bytes (LF, CR LF and CR end a line), each followed by a byte that
// can be read and is no part of a word.
class Lines
{
public:
    explicit Lines(const std::string &name) : file_(name), p_(file_.data()), e_(file_.data() + file_.size()) {}
    Lines(const Lines &) = delete;
    Lines &operator=(const Lines &) = delete;
    bool atEnd() const { return p_ == e_; }
    // The next line as it stands (line 1 may be empty: the title). The
    // view returned lasts until the next line is taken.
    const std::string_view *next()
    {
        if (atEnd())
            return nullptr;
        line_ = take();
        return &line_;
    }
    // The next line that holds something; nullptr at the end of the file.
    const std::string_view *nextFilled()
    {
        while (!atEnd()) {
            line_ = take();
            if (!blank(line_))
                return &line_;
        }
        return nullptr;
    }
    // A header line that must exist: the file ending there is refused.
    std::string_view need(const std::string &what)
    {
        const std::string_view *l = nextFilled();
        if (!l)
            refuseRead("The file ends before " + what + " (line " + std::to_string(lastNumber() + 1) + ")");
        return *l;
    }
    long lastNumber() const { return number_; } // number of the line last taken
    bool empty() const { return file_.size() == 0; }
    // At most this many lines are left (a line ends with a byte, the last
    // one perhaps with the file).
    std::size_t linesLeft() const { return static_cast<std::size_t>(e_ - p_); }
    bool changedWhileRead() const { return file_.changedWhileRead(); }

private:
    std::string_view take()
    {
        const char *t = lineEnd(p_, e_);
        std::string_view l(p_, static_cast<std::size_t>(t - p_));
        if (t == e_) {
            // The last line without its end: the copy's terminating zero
            // ends it for the word scans, which read the byte after a line.
            last_.assign(l);
            l = last_;
            p_ = e_;
        } else {
            if (*t == '\r' && t + 1 != e_ && t[1] == '\n')
                ++t;
            p_ = t + 1;
        }
        ++number_;
        return l;
    }

    MappedFile file_;
    const char *p_, *e_;
    std::string last_; // the last line, when no line end follows it
    std::string_view line_;
    long number_ = 0;
};

// One whole number from the first word of a header line.
long headerInt(Lines &f, const std::string &what, bool trailing = false)
{
    std::string_view l = f.need(what);
    std::vector<std::string_view> w;
    splitWords(l, w);
    long v = 0;
    if (w.empty() || !toLong(w[0], v, trailing))
        refuseRead("Error by reading " + what + ". Line " + std::to_string(f.lastNumber()));
    return v;
}

std::string lineText(long line) { return ". Line " + std::to_string(line); }

// ---------------------------------------------------------- the result

// What the file holds, gathered before anything of the data set changes.
struct FileContents
{
    std::string title;
    float spacing = 0;
    long type = 0;
    bool resistance = false;
    long ndata = 0;
    long xloc = 0;
    long ipFlag = 0;
    // IP windows (flag 11)
    long nIPtimes = 0;
    FArr<float, 0, 100> window;
    float ton = 1, toff = 1;
    // error estimates: a value after the resistivity (and after the IP
    // value) of each data line; the line of the block's first line
    bool errors = false;
    long errorsLine = 0;
    // time sets
    long nTimeFiles = 0;
    FArr<float, 1, 100> times;
    std::vector<float> timeRho;   // (n - 1) x (nTimeFiles - 1) + (t - 2): set t of reading n
    // readings (nDatai, positions, values; standard types also their geometry)
    tData data;
    std::vector<long> lineOf;     // type 11: the line of each reading
    // type 11: the readings were classified as they were read (not when
    // the resistance is read, nor with the pole-dipole choice of four
    // electrodes: both work on the data set); the first of them whose
    // geometry is not finite (1-based, 0: none), refused after the read.
    bool classified = false;
    long firstNotFinite = 0;
    // topography
    long keyTopo = 0;
    std::vector<float> xTopo, zTopo;
};

// The time-lapse header after the line "Time sequence data".
void ReadTimeHeader(Lines &f, FileContents &c)
{
    const std::string failed = "Error by reading Time-lapse parameters.1";
    std::vector<std::string_view> w;
    auto lineOrFail = [&]() -> std::string_view {
        const std::string_view *l = f.nextFilled();
        if (!l)
            refuseRead(failed);
        return *l;
    };
    lineOrFail(); // "Number of time sections"
    splitWords(lineOrFail(), w);
    long n = 0;
    if (w.empty() || !toLong(w[0], n) || n < 1)
        refuseRead(failed);
    if (n > nTimeMax)
        refuseRead("Too many time sets: " + std::to_string(n) + CrLf + "Maximal number is " +
                   std::to_string(nTimeMax) + lineText(f.lastNumber()));
    c.nTimeFiles = n;
    lineOrFail(); // "Time unit"
    lineOrFail(); // its name
    c.times[1] = 0;
    for (long k = 2; k <= n; ++k) {
        lineOrFail();
        splitWords(lineOrFail(), w);
        if (w.empty() || !wordToFloat(w[0], c.times[k]))
            refuseRead(failed);
    }
}

bool isTimeHeader(std::string_view l)
{
    l = trimLeft(l);
    return !l.empty() && (l[0] == 'T' || l[0] == 't') && lower(l.substr(0, 4)) == "time";
}

// The error-estimate block: "Error estimate for data present", the line
// "Type of error estimate (0=same unit as data)" and the type, 0 or 1.
// l is the text line that starts it (either of its two text lines).
void readErrorBlock(Lines &f, FileContents &c, std::string_view l)
{
    c.errorsLine = f.lastNumber();
    const std::string bad = "Error by reading the type of error estimate";
    std::vector<std::string_view> w;
    if (lower(trimLeft(l)).rfind("error estimate", 0) == 0) {
        const std::string_view t = f.need("the type of error estimate");
        if (lower(t).find("type of error estimate") == std::string::npos)
            refuseRead(bad + lineText(f.lastNumber()));
    }
    splitWords(f.need("the type of error estimate"), w);
    long type = -1;
    if (w.empty() || !toLong(w[0], type) || (type != 0 && type != 1))
        refuseRead(bad + lineText(f.lastNumber()));
    if (c.ipFlag == 11)
        refuseRead("Error estimates cannot be read with several IP windows" + lineText(c.errorsLine));
    c.errors = true;
}

bool isErrorBlock(std::string_view l) { return lower(l).find("error estimate") != std::string::npos; }

// Before the first data line: the time-lapse header, the error-estimate
// block, and text lines with the short number lines that follow them
// (options the file announces), are passed over. Returns the first data
// line; minFields: the fields every data line has.
std::string_view firstDataLine(Lines &f, FileContents &c, std::size_t minFields)
{
    std::vector<std::string_view> w;
    bool afterText = false;
    for (;;) {
        const std::string_view *l = f.nextFilled();
        if (!l)
            refuseRead("The file ends before data point 1 (line " + std::to_string(f.lastNumber() + 1) + ")");
        if (isTimeHeader(*l) && c.nTimeFiles == 0) {
            ReadTimeHeader(f, c);
            afterText = false;
            continue;
        }
        splitWords(*l, w);
        if (!startsLikeNumber(w[0])) {
            if (!c.errors && isErrorBlock(*l)) {
                readErrorBlock(f, c, *l);
                afterText = false;
                continue;
            }
            afterText = true;
            continue;
        }
        if (afterText && w.size() < minFields)
            continue;
        if (c.errors && c.nTimeFiles > 0)
            refuseRead("Error estimates cannot be read with time-lapse data" + lineText(c.errorsLine));
        return *l;
    }
}

[[noreturn]] void endsBeforeDataPoint(const Lines &f, const FileContents &c, long n)
{
    refuseRead("The file ends before data point " + std::to_string(n) + " of " + std::to_string(c.ndata) +
               " (line " + std::to_string(f.lastNumber() + 1) + ")");
}

// A data line of reading n: the file ending before it is refused. Taken
// into the reading loops: it is one call per line.
[[gnu::always_inline]] inline std::string_view dataLine(Lines &f, FileContents &c, long n, std::size_t minFields)
{
    if (n == 1)
        return firstDataLine(f, c, minFields);
    const std::string_view *l = f.nextFilled();
    if (!l)
        endsBeforeDataPoint(f, c, n);
    return *l;
}

// Fields after the geometry: resistivity, IP values and later time sets
// (taken into the reading loops, so that the line's place stays in a register).
[[gnu::always_inline]] inline void readValues(textscan::Words &w, FileContents &c, tData1 &r, long n, long line)
{
    float error = 0;
    if (!w.number(r.Rho_A))
        refuseRead("Error by reading app. resistivity" + lineText(line));
    if (c.errors && !w.number(error))
        refuseRead("Error by reading the error estimate of app. resistivity" + lineText(line));
    if (c.ipFlag != 0) {
        bool read = true;
        if (c.ipFlag == 11) {
            float *ip = r.IPtime.room(c.nIPtimes);
            for (long i = 0; i < c.nIPtimes && read; ++i)
                read = w.number(ip[i]);
        } else {
            read = w.number(r.Eta_A);
        }
        if (!read)
            refuseRead("Error by reading app. chargeabilty" + lineText(line));
        if (c.errors && !w.number(error))
            refuseRead("Error by reading the error estimate of app. chargeability" + lineText(line));
    }
    if (c.nTimeFiles >= 2) {
        for (long t = 2; t <= c.nTimeFiles; ++t) {
            float v = 0;
            if (!w.number(v))
                refuseRead("Error by reading app. resistivity for time-lapse data." + std::string(CrLf) +
                           "Data number - " + std::to_string(n) + "  Time set - " + std::to_string(t) +
                           lineText(line));
            c.timeRho[static_cast<std::size_t>((n - 1) * (c.nTimeFiles - 1) + (t - 2))] = v;
            if (v < 1e-6f) {
                r.er_real = 100;
                r.er = erBad;
            }
        }
    }
}

void allocTimeValues(FileContents &c)
{
    if (c.nTimeFiles >= 2)
        c.timeRho.assign(static_cast<std::size_t>(c.ndata * (c.nTimeFiles - 1)), 0.0f);
}

// x rounded to 0.001 or 0.01. A value of 2^23 and more is a whole number
// already and is left as it is (scaling it could overflow).
constexpr float WholeFrom = 8388608.0f;
float round3(float x) { return std::fabs(x) < WholeFrom ? roundHalfAway(x * 1000.0f) / 1000.0f : x; }
float round2(float x) { return std::fabs(x) < WholeFrom ? roundHalfAway(x * 100.0f) / 100.0f : x; }

// The spacing ri of a pole-dipole reading from a and n (n < 0: a reverse
// reading), to the millimetre; the reading is a forward one when it is > 0.
float poleDipoleSpacing(float a, float nf) { return round3((nf + (nf > 0 ? 0.5f : -0.5f)) * a); }

// Positions and spacings computed from a data line's numbers must be
// finite numbers: large spacings can overflow though each number is in range.
inline bool finiteGeometry(const tData1 &r)
{
    const float sum = (r.xA - r.xA) + (r.xB - r.xB) + (r.xM - r.xM) + (r.xN - r.xN) + (r.xi - r.xi) +
                      (r.ri - r.ri) + (r.MN_i - r.MN_i);
    return sum == 0; // an infinity or a NaN makes the sum NaN
}

void requireFiniteGeometry(const tData1 &r, long line)
{
    if (finiteGeometry(r))
        return;
    static const std::string position = "Electrode position", spacing = "Datum point or spacing";
    requireFinite({r.xA, r.xB, r.xM, r.xN}, position, line);
    requireFinite({r.xi, r.ri, r.MN_i}, spacing, line);
}

// Geometry of a standard reading from x, a and n.
void standardGeometry(long type, long xloc, float x, float a, float nf, tData1 &r)
{
    r.MN_i = a;
    switch (type) {
    case 1:
        r.ri = a;
        if (xloc == 0)
            x += 1.5f * a;
        r.xA = x - 1.5f * a;
        r.xB = x + 1.5f * a;
        r.xM = x - a / 2;
        r.xN = x + a / 2;
        r.nElectrodes = 4;
        r.KeyArr1 = 3;
        break;
    case 2:
        r.ri = a;
        if (xloc == 0)
            x += a / 2;
        r.xA = r.xB = x - a / 2;
        r.xM = r.xN = x + a / 2;
        r.nElectrodes = 2;
        r.KeyArr1 = 1;
        break;
    case 3:
    case 4:
        r.ri = (nf + 1) * a / 2;
        if (xloc == 0)
            x += r.ri + a / 2;
        r.xB = x - r.ri - a / 2;
        r.xA = r.xB + a;
        r.xN = x + r.ri + a / 2;
        r.xM = r.xN - a;
        r.nElectrodes = 4;
        r.KeyArr1 = type == 3 ? 6 : 7;
        break;
    case 7:
        r.ri = (nf + 0.5f) * a;
        if (xloc == 0)
            x += r.ri;
        r.xA = x - r.ri;
        r.xB = x + r.ri;
        r.xM = x - a / 2;
        r.xN = x + a / 2;
        r.nElectrodes = 4;
        r.KeyArr1 = 2;
        break;
    case 6: {
        r.MN_i = round2(a);
        r.ri = poleDipoleSpacing(a, nf);
        if (nf > 0)
            x += xloc == 0 ? r.ri : a * nf / 2;
        else
            x += xloc == 0 ? a / 2 : a * nf / 2;
        x = round3(x);
        r.xA = r.xB = x - r.ri;
        r.xM = nf > 0 ? x - a / 2 : x + a / 2;
        r.xN = nf > 0 ? x + a / 2 : x - a / 2;
        r.xA = r.xB = round3(r.xA);
        r.xM = round3(r.xM);
        r.xN = round3(r.xN);
        r.ri = round2(r.ri);
        x = round2(x);
        switch (Vari.Options.PoleDipoleRef) {
        case tPoleDipoleRef::MN: break;
        case tPoleDipoleRef::Center: x = (r.xA + r.xN) / 2; break;
        case tPoleDipoleRef::A: x = r.xA; break;
        }
        r.nElectrodes = 3;
        r.KeyArr1 = r.ri > 0 ? 4 : 5;
        break;
    }
    default: break;
    }
    r.xi = x;
}

void readStandardLines(Lines &f, FileContents &c, long nRead)
{
    const bool withN = c.type == 3 || c.type == 6 || c.type == 7;
    const std::size_t minFields = withN ? 4 : 3;
    // The data lines with their numbers in the file. A pole-dipole line's
    // first look, as it is found, sorts forward from reverse readings and
    // keeps a and n and where the line goes on after them, so that the
    // reading does not read them again.
    const bool poleDipole = c.type == 6;
    struct DataLine
    {
        std::string_view text;
        long line;                  // its number in the file
        const char *rest = nullptr; // after n; nullptr: not looked at, or a or n not read
        float a = 0, nf = 0;
        bool forward = false;       // pole-dipole: ri > 0
    };
    std::vector<DataLine> lines;
    lines.reserve(std::min(static_cast<std::size_t>(nRead), f.linesLeft())); // a data point takes a line
    for (long n = 1; n <= nRead; ++n) {
        DataLine &k = lines.emplace_back();
        k.text = dataLine(f, c, n, minFields);
        k.line = f.lastNumber();
        if (!poleDipole)
            continue;
        textscan::Words w(k.text);
        std::string_view first;
        if (w.next(first) && w.number(k.a) && w.number(k.nf) && k.nf != 0) {
            k.forward = poleDipoleSpacing(k.a, k.nf) > 0;
            k.rest = w.at();
        }
    }
    allocTimeValues(c);
    auto &out = c.data.vec();
    out.clear();
    out.reserve(static_cast<std::size_t>(nRead));
    auto read = [&](long i) {
        const long n = i + 1;
        const DataLine &k = lines[static_cast<std::size_t>(i)];
        const long line = k.line;
        textscan::Words w(k.text);
        tData1 &r = out.emplace_back();
        r.nDatai = static_cast<std::int32_t>(n);
        float x = 0, a = 0, nf = 1;
        if (!w.number(x))
            refuseRead("Error by reading X location" + lineText(line));
        if (k.rest) {
            a = k.a;
            nf = k.nf;
            w.skipTo(k.rest);
        } else if (!w.number(a)) {
            refuseRead("Error by reading MN length" + lineText(line));
        } else if (withN) {
            if (!w.number(nf))
                refuseRead("Error by reading spacing" + lineText(line));
            if (poleDipole && nf == 0)
                refuseRead("Error by reading spacing" + lineText(line));
        }
        readValues(w, c, r, n, line);
        standardGeometry(c.type, c.xloc, x, a, nf, r);
        requireFiniteGeometry(r, line);
    };
    // Pole-dipole files: the forward readings first, then the reverse ones,
    // each in file order.
    if (poleDipole) {
        for (const bool pass : {true, false})
            for (long i = 0; i < nRead; ++i)
                if (lines[static_cast<std::size_t>(i)].forward == pass)
                    read(i);
    } else {
        for (long i = 0; i < nRead; ++i)
            read(i);
    }
}

// A general-array line whose position `field` (x, z of each electrode in
// turn, from 0) of reading n with e electrodes is not a number.
[[noreturn]] void badLocation(long n, long e, int field)
{
    // The fields in the order of the line: A, then B with four electrodes,
    // M, then N with three or four.
    static const char *const names[3][4] = {{"A", "M"}, {"A", "M", "N"}, {"A", "B", "M", "N"}};
    refuseRead(std::string("Error by reading ") + (field % 2 == 0 ? "X" : "Y") + " location for " +
               names[e - 2][field / 2] + " electrode. Data N " + std::to_string(n));
}

// The data lines of a general-array file (type 11), classified as they are
// read where that needs no more than the reading (c.classified).
void ReadGeneralArray(Lines &f, FileContents &c, long nRead)
{
    c.classified = !c.resistance && Vari.Options.Asymmetrical != tAsymmetric::ForcePD;
    ArraysSet.reset();
    c.lineOf.reserve(static_cast<std::size_t>(nRead));
    tData1 blank;
    blank.xB = blank.xN = AbsentCoord;
    for (long n = 1; n <= nRead; ++n) {
        std::string_view l = dataLine(f, c, n, 6);
        if (n == 1)
            allocTimeValues(c);
        const long line = f.lastNumber();
        // The electrode count: one digit as files have it, else any whole number.
        long e = 0;
        const char *at = l.data();
        if (l.size() >= 2 && static_cast<unsigned char>(at[0] - '2') <= 2 && isWordSeparator(at[1])) {
            e = at[0] - '0';
            ++at;
        } else {
            textscan::Words count(l);
            std::string_view first;
            if (!count.next(first) || !(first.size() == 1 ? (e = first[0] - '0', true) : toLong(first, e)) ||
                e < 2 || e > 4)
                refuseRead("Error by reading a number of electrodes for Data N " + std::to_string(n) +
                           lineText(line));
            at = count.at();
        }
        textscan::Words w(l);
        w.skipTo(at);
        // x and z of each electrode in the line's order.
        float g[8];
        const int nFields = static_cast<int>(2 * e);
        for (int i = 0; i < nFields; ++i)
            if (!w.number(g[i]))
                badLocation(n, e, i);
        tData1 &r = c.data.vec().emplace_back(blank);
        r.nDatai = static_cast<std::int32_t>(n);
        r.nElectrodes = static_cast<std::uint8_t>(e);
        r.xA = g[0];
        r.ya = g[1];
        const float *q = g + 2;
        if (e == 4) {
            r.xB = q[0];
            r.yb = q[1];
            q += 2;
        }
        r.xM = q[0];
        r.ym = q[1];
        if (e >= 3) {
            r.xN = q[2];
            r.yn = q[3];
        }
        readValues(w, c, r, n, line);
        c.lineOf.push_back(line);
        if (c.classified) {
            FindTypeofArray(r); // two to four electrodes: never refused
            if (!finiteGeometry(r) && c.firstNotFinite == 0)
                c.firstNotFinite = n;
        }
    }
}

// The topography block after the standard data lines.
void readTopography(Lines &f, FileContents &c)
{
    std::vector<std::string_view> w;
    const std::string_view *l = f.nextFilled();
    if (!l)
        return;
    splitWords(*l, w);
    long key = 0;
    if (!toLong(w[0], key)) {
        // Search the marker line; the integer is on the line after it.
        for (;;) {
            l = f.nextFilled();
            if (!l)
                return;
            std::string_view t = trimLeft(*l);
            if (t.size() >= 18 && lower(t.substr(0, 18)) == "topographical data")
                break;
        }
        std::string_view k = f.need("the topography key after \"TOPOGRAPHICAL DATA\"");
        splitWords(k, w);
        if (!toLong(w[0], key))
            refuseRead("Error by reading the topography key" + lineText(f.lastNumber()));
    }
    if (key != 1 && key != 2)
        return;
    c.keyTopo = key;
    long n = headerInt(f, "the number of topography points");
    if (n < 0)
        refuseRead("Error by reading the number of topography points" + lineText(f.lastNumber()));
    long nRead = n;
    if (n > nElMax) {
        errorBox("Too many topo data." + std::string(CrLf) + "Maximal number - " + std::to_string(nElMax));
        nRead = nElMax;
    }
    for (long i = 1; i <= nRead; ++i) {
        const std::string_view *p = f.nextFilled();
        float x = 0, z = 0;
        if (!p)
            refuseRead("Error by reading X coord. topography. N " + std::to_string(i) + CrLf +
                       "The file ends before it");
        splitWords(*p, w);
        if (w.empty() || !wordToFloat(w[0], x))
            refuseRead("Error by reading X coord. topography. N " + std::to_string(i));
        if (w.size() < 2 || !wordToFloat(w[1], z))
            refuseRead("Error by reading Z coord. topography. N " + std::to_string(i));
        c.xTopo.push_back(x);
        c.zTopo.push_back(z);
    }
}

void readLines(Lines &f, FileContents &c);

// The whole file into c; nothing of the data set changes.
void readFile(const std::string &name, FileContents &c)
{
    Lines f(name);
    readLines(f, c);
    if (f.changedWhileRead())
        refuseRead("Read error in file \"" + name + "\"");
}

// The lines of the file into c.
void readLines(Lines &f, FileContents &c)
{
    if (f.empty())
        refuseRead("The file is empty");
    c.title = std::string(*f.next());
    {
        const std::string_view *l = f.next();
        std::vector<std::string_view> w;
        if (l)
            splitWords(*l, w);
        if (w.empty() || !wordToFloat(w[0], c.spacing))
            refuseRead("Bad file format. 2-nd line.");
    }
    {
        std::string_view l = f.need("the array type");
        std::vector<std::string_view> w;
        splitWords(l, w);
        if (w.empty() || !toLong(w[0], c.type, true))
            refuseRead("Error by reading the array type" + lineText(f.lastNumber()));
        const long t = c.type;
        if (!(t == 1 || t == 2 || t == 3 || t == 4 || t == 6 || t == 7 || t == 11))
            refuseRead("Unknown array type N " + std::to_string(t));
    }
    if (c.type == 11) {
        f.need("the sub-array type");
        f.need("the type of measurement");
        c.resistance = headerInt(f, "the type of measurement") != 0;
    }
    c.ndata = headerInt(f, "the number of data points");
    if (c.ndata < 1)
        refuseRead("Error by reading the number of data points" + lineText(f.lastNumber()));
    long nRead = c.ndata;
    if (c.ndata > nMax) {
        errorBox(tooManyDataText());
        nRead = nMax;
    }
    c.xloc = headerInt(f, "the type of x-location");
    const bool xlocOk = c.type == 11 ? (c.xloc == 1 || c.xloc == 2) : (c.xloc == 0 || c.xloc == 1);
    if (!xlocOk)
        refuseRead("Unknown type of x-location " + std::to_string(c.xloc));
    c.ipFlag = headerInt(f, "the IP flag");
    if (c.ipFlag == 11) {
        f.need("the IP name");
        f.need("the IP unit");
        std::string_view l = f.need("the IP times");
        std::vector<std::string_view> w;
        splitWords(l, w);
        long n = 0;
        const std::string bad = "Error by reading IP times";
        if (w.empty() || !toLong(w[0], n) || n < 1 || n > nWindowsSyscal)
            refuseRead(bad + lineText(f.lastNumber()));
        c.nIPtimes = n;
        if (w.size() < static_cast<std::size_t>(n + 4))
            refuseRead(bad + lineText(f.lastNumber()));
        for (long i = 0; i <= n; ++i) {
            double s = 0;
            if (!toDouble(w[static_cast<std::size_t>(i + 1)], s))
                refuseRead(bad + lineText(f.lastNumber()));
            c.window[i] = static_cast<float>(s * 1000.0);
            requireFinite({c.window[i]}, "IP time", f.lastNumber()); // in ms: can overflow
        }
        if (!wordToFloat(w[static_cast<std::size_t>(n + 2)], c.ton) || !wordToFloat(w[static_cast<std::size_t>(n + 3)], c.toff))
            refuseRead(bad + lineText(f.lastNumber()));
    } else if (c.ipFlag != 0) {
        f.need("the IP name");
        f.need("the IP unit");
        f.need("the IP time line");
    }
    if (c.type == 11) {
        c.data.vec().clear();
        c.data.vec().reserve(std::min(static_cast<std::size_t>(nRead), f.linesLeft())); // a data point takes a line
        ReadGeneralArray(f, c, nRead);
        return;
    }
    readStandardLines(f, c, nRead);
    // Lines left unread by the cut belong to the data, not to the topography.
    for (long n = nRead + 1; n <= c.ndata; ++n)
        if (!f.nextFilled())
            break;
    readTopography(f, c);
}

// ------------------------------------------------------------ subsets

void setSubset(long index, long first, long last, std::uint8_t code)
{
    tVariState &v = Vari;
    v.DataList[index] = tDataList{static_cast<std::int32_t>(first), static_cast<std::int32_t>(last), code};
    v.ConfigList[index] = v.Config;
    v.SignList[index] = v.Sign;
    if (v.FileList.size() < static_cast<std::size_t>(index))
        v.FileList.resize(static_cast<std::size_t>(index));
    v.FileList[static_cast<std::size_t>(index - 1)] = Arrays[code];
}

void standardSubsets(const FileContents &c, std::uint8_t nFilesOld)
{
    tVariState &v = Vari;
    const long N = v.Ndata;
    v.Config.nQuadripole = static_cast<std::int32_t>(N);
    long type = c.type;
    if (type == 3) {
        // Wenner-beta test (Check_Wenner_Beta) over every reading of the file.
        bool beta = true;
        for (long i = 1; i <= N && beta; ++i) {
            const tData1 &r = v.Data[i];
            beta = std::fabs(r.xB - r.xA) >= std::fabs(((r.xA + r.xB) / 2 - (r.xM + r.xN) / 2) / 2.1f);
        }
        if (beta) {
            type = 4;
            for (long i = 1; i <= N; ++i)
                v.Data[i].KeyArr1 = 7;
        }
    }
    v.Config.Area = 0;
    v.Config.Line = 0;
    v.Config.nElectrod = 0;
    v.Config.Error = 0;
    static const char *const titles[8] = {"", "WennerA", "AM", "ABMN", "WennerB", "", "AMN", "AMNB"};
    setTitre(titles[type]);
    v.KeyArray = Key2Key[type];
    v.nFiles = 1;
    v.Sign.Etat = 256;
    if (type == 6) {
        long nForward = 0;
        for (long i = 1; i <= N; ++i)
            if (v.Data[i].ri > 0)
                ++nForward;
        auto &d = v.Data.vec();
        if (nForward == N) {
            v.KeyArray = 4;
        } else if (nForward == 0) {
            v.KeyArray = 5;
            setTitre("MNB");
            for (tData1 &r : d)
                r.ri = -r.ri;
        } else {
            // The reader has put the forward readings first.
            for (long i = nForward + 1; i <= N; ++i)
                v.Data[i].ri = -v.Data[i].ri;
            v.nFiles = 2;
            v.Config.nQuadripole = static_cast<std::int32_t>(nForward);
            setSubset(nFilesOld + 1, 1, nForward, 4);
            setTitre("MNB");
            v.Config.nQuadripole = static_cast<std::int32_t>(N - nForward);
            setSubset(nFilesOld + 2, nForward + 1, N, 5);
            v.KeyArray = 5;
            return;
        }
    }
    setSubset(nFilesOld + 1, 1, N, v.KeyArray);
}

// The time sets as subsets: nTimeFiles copies of the readings.
void MakeTimeData(const FileContents &c, std::uint8_t nFilesOld)
{
    tVariState &v = Vari;
    if (v.nTimeFiles <= 0)
        return;
    const long N = v.Ndata, T = v.nTimeFiles;
    if (N * T > nMax) {
        prompter().message(tooManyDataText(), Prompter::Warning);
        v.nTimeFiles = 0;
        return;
    }
    v.nTime = v.nFiles;
    if (T < 2)
        return;
    if (nFilesOld + v.nFiles * T > nFilesMax)
        refuseRead("Too many subsets: at most " + std::to_string(nFilesMax) + " can be loaded");
    // The file order of the readings (the pole-dipole split may have moved
    // them): nDatai is the line of each reading.
    tData all(N * T);
    for (long k = 1; k <= T; ++k)
        for (long i = 1; i <= N; ++i) {
            tData1 r = v.Data[i];
            if (k >= 2) {
                const long n = r.nDatai;
                r.Rho_A = c.timeRho[static_cast<std::size_t>((n - 1) * (T - 1) + (k - 2))];
            }
            all[(k - 1) * N + i] = std::move(r);
        }
    const long nTime = v.nTime;
    for (long k = 2; k <= T; ++k)
        for (long i = 1; i <= nTime; ++i) {
            const long from = nFilesOld + i, to = (k - 1) * nTime + nFilesOld + i;
            v.ConfigList[to] = v.ConfigList[from];
            v.SignList[to] = v.SignList[from];
            tDataList d = v.DataList[from];
            d.nData1 += static_cast<std::int32_t>((k - 1) * N);
            d.NdataLst += static_cast<std::int32_t>((k - 1) * N);
            v.DataList[to] = d;
            if (v.FileList.size() < static_cast<std::size_t>(to))
                v.FileList.resize(static_cast<std::size_t>(to));
            v.FileList[static_cast<std::size_t>(to - 1)] =
                std::string(Arrays[d.KeyArray1]) + " Time set " + std::to_string(k);
        }
    v.Data = std::move(all);
    v.Ndata = N * T;
    v.nFiles = static_cast<std::uint8_t>(v.nFiles * T);
}

} // namespace

bool OpenRes2dInvFile(const tReadRequest &req)
{
    FileContents c;
    // The readings array of the data set is empty while a file is read;
    // its storage is reused for this file's readings.
    if (Vari.Data.empty())
        c.data.vec().swap(Vari.Data.vec());
    {
        // The classification in the read marks the arrays met: a read
        // refused leaves the marks as they were.
        const std::bitset<256> arraysBefore = ArraysSet;
        try {
            readFile(req.fileName, c);
        } catch (...) {
            ArraysSet = arraysBefore;
            throw;
        }
    }

    // The file has been read whole: now it goes into the data set.
    tVariState &v = Vari;
    const std::uint8_t nFilesOld = req.nFilesOld;
    v.nTimeFiles = 0;
    v.Status = 0;
    v.Sign = tSign{};
    v.Config = tConfig{};
    v.CommentText = c.title;
    v.Sign.Comment.set(c.title.substr(0, CommLength - 1));
    v.Sign.Author.set(Res2dInvAuthor);
    v.Electrode[1].x = c.spacing;
    v.KeyResistance = c.resistance;
    v.Data = std::move(c.data);
    v.Ndata = static_cast<long>(v.Data.size());
    v.nTimeFiles = c.nTimeFiles;
    v.nTime = c.nTimeFiles > 0 ? 1 : 0;
    v.Times = c.times;
    if (v.FileList.size() > nFilesOld)
        v.FileList.resize(nFilesOld);

    if (c.type == 11) {
        const bool forcePD = v.Options.Asymmetrical == tAsymmetric::ForcePD;
        const long T = c.nTimeFiles;
        tData1 *d = v.Ndata > 0 ? v.Data.data() - 1 : nullptr; // 1-based, Ndata = the size
        if (c.firstNotFinite != 0)
            requireFiniteGeometry(d[c.firstNotFinite], c.lineOf[static_cast<std::size_t>(c.firstNotFinite - 1)]);
        for (long n = 1; n <= v.Ndata && !c.classified; ++n) {
            tData1 &r = d[n];
            if (c.resistance) {
                r.Rho_A = CalcAppResistivity(r.Rho_A, r.xA, r.xB, r.xM, r.xN, r.nElectrodes, n);
                for (long t = 2; t <= T; ++t) {
                    float &x = c.timeRho[static_cast<std::size_t>((n - 1) * (T - 1) + (t - 2))];
                    x = CalcAppResistivity(x, r.xA, r.xB, r.xM, r.xN, r.nElectrodes);
                }
            }
            const bool ok = forcePD && r.nElectrodes == 4 ? FindTypeofArrayNW(n) : FindTypeofArray(r);
            if (!ok)
                refuseRead("");
            requireFiniteGeometry(r, c.lineOf[static_cast<std::size_t>(n - 1)]);
        }
        v.Config.nQuadripole = static_cast<std::int32_t>(v.Ndata);
        if (!MakeGeneralArrays(nFilesOld))
            refuseRead("");
        for (long k = nFilesOld + 1; k <= nFilesOld + v.nFiles; ++k)
            v.SignList[k] = v.Sign;
    } else {
        standardSubsets(c, nFilesOld);
    }
    MakeTimeData(c, nFilesOld);

    // IP, topography and the flags of the data set.
    v.KeyIP = c.ipFlag != 0 ? 1 : 0;
    v.KeyMultiIp = c.ipFlag == 11;
    v.nIPtimes = c.ipFlag == 11 ? c.nIPtimes : 0;
    if (c.ipFlag == 11) {
        for (long i = 0; i <= 100; ++i)
            IPwindow[i] = i <= c.nIPtimes ? c.window[i] : 0.0f;
        v.Ton = c.ton;
        v.Toff = c.toff;
        IPOptions.MakeUserTime();
        for (long n = 1; n <= v.Ndata; ++n)
            CalcIPtime(v.Data[n], 1, c.nIPtimes);
    }
    if (c.type == 11) {
        v.KeyTopo = c.xloc;
    } else if (c.keyTopo != 0) {
        v.KeyTopo = c.keyTopo;
        v.nTopo = static_cast<long>(c.xTopo.size());
        for (long i = 1; i <= v.nTopo; ++i) {
            v.xTopo[i] = c.xTopo[static_cast<std::size_t>(i - 1)];
            v.AltiTopo[i] = c.zTopo[static_cast<std::size_t>(i - 1)];
        }
    } else {
        v.nTopo = 0;
    }
    v.Status = 5;
    v.ReadOnly = true;
    return true;
}
