/*
 * Reads an Electre II text sequence: the first "#" heading opens the electrode table, the next "#"
 * heading opens the quadripole lines. ReadFile_TXTSEQ gathers the table into ElectrodeLine
 * records, fills the electrode array of the shared state, then reads each quadripole's A B M N
 * numbers and derives its geometric factor K from the electrodes' x positions. With KeyPro it
 * stops there. Otherwise each quadripole becomes a reading without a value through
 * readingFromQuadripole, which uses reciprocalPoleDipole; each reading is then classified with
 * FindTypeofArray and the subsets are made by MakeGeneralArrays. A SeqGuard clears Quadro and
 * nQuadripole whenever the function is left before its done flag is set.
 */
#include "import/electre_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Clip.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"

namespace {

const char *const CrLf = "\r\n";
const char *const NoData = "Bad ElectreII TXT format. Data are not found.";

// A file whose quadripoles come without the electrode table they name.
std::string noElectrodeTable()
{
    return std::string("Bad ElectreII TXT format. The electrode table is missing.") + CrLf +
           "The quadripoles need the heading \"# X Y Z\" and one line per electrode (number, x, y, z) before them.";
}
constexpr double TwoPi = 6.283185307179586;

// The words of a line: runs of characters between tabs, blanks, commas and
// semicolons.
std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    splitWords(s, out);
    return out;
}

// Carriage return and line feed also count as blank, so a line holding only "\r" is passed over,
// as is an empty line.
bool isBlank(std::string_view s)
{
    for (char c : s)
        if (!isWordSeparator(c) && c != '\r' && c != '\n')
            return false;
    return true;
}

bool toInt(std::string_view w, long &v)
{
    // "Rem" stands for an unused electrode and reads as 0.
    if (w == "Rem") {
        v = 0;
        return true;
    }
    const char *b = w.data(), *e = w.data() + w.size();
    auto r = std::from_chars(b, e, v);
    // The whole word must parse as an integer and an empty word fails; a negative number passes
    // here and is refused later by the range checks.
    return r.ec == std::errc() && r.ptr == e && b != e;
}

bool toReal(std::string_view w, float &v) { return StrToReal(w, v); }

// Releases what a read of a sequence allocated, unless it got to its end.
struct SeqGuard
{
    bool done = false;
    SeqGuard() = default;
    SeqGuard(const SeqGuard &) = delete;
    SeqGuard &operator=(const SeqGuard &) = delete;
    ~SeqGuard()
    {
        // done is set just before each successful return, so any earlier exit releases the
        // quadripoles.
        if (done)
            return;
        Vari.Quadro.clear();
        Vari.Config.nQuadripole = 0;
    }
};

std::string quadripoleText(long i) { return std::string(CrLf) + "Quadripole number - " + std::to_string(i); }

struct ElectrodeLine
{
    // Taken from the line's first word when that is an integer, otherwise the running count of
    // non-blank table lines.
    long number;
    float x, y, z;
};

} // namespace

void reciprocalPoleDipole(tData1Head &r)
{
    // Only a reading with 3 electrodes, B present and N absent is changed. A = 0, B = 10, M = 20
    // becomes A = 20, B absent, M = 0, N = 10.
    if (r.nElectrodes != 3 || isAbsent(r.xB) || !isAbsent(r.xN))
        return;
    const float a = r.xA, b = r.xB, ya = r.ya, yb = r.yb;
    r.xA = r.xM;
    r.ya = r.ym;
    r.xB = AbsentCoord;
    r.yb = 0;
    r.xM = a;
    r.ym = ya;
    r.xN = b;
    r.yn = yb;
}

void readingFromQuadripole(const tDispositif &d, tData1 &r)
{
    // Positions come from the global Vari.Electrode table, indexed by electrode number.
    auto x = [](long e) { return Vari.Electrode[e].x; };
    const bool ab = d.eA != 0 && d.eB != 0, mn = d.eM != 0 && d.eN != 0;
    // An unused A lets B's position stand in xA, and an unused M lets N's stand in xM. A = 0, B =
    // 5, M = 2, N = 3 gives xA = x(5), xB absent and 3 electrodes, which reciprocalPoleDipole then
    // leaves alone because xB is absent.
    r.xA = d.eA != 0 ? x(d.eA) : x(d.eB);
    r.xB = ab ? x(d.eB) : AbsentCoord;
    r.xM = d.eM != 0 ? x(d.eM) : x(d.eN);
    r.xN = mn ? x(d.eN) : AbsentCoord;
    // Two, plus one for each pair whose electrodes are both used: 2, 3 or 4.
    r.nElectrodes = static_cast<std::uint8_t>(2 + (ab ? 1 : 0) + (mn ? 1 : 0));
    reciprocalPoleDipole(r);
}

long ReadFile_TXTSEQ(std::uint8_t nFilesOld, bool KeyPro, const std::string &fileName)
{
    SeqGuard guard;
    tVariState &v = beginRead();
    const std::vector<std::string> all = readLinesOrRefuse(fileName);
    v.Sign.Comment.set("");
    v.Sign.Author.set("ElecreII");

    // Lines before the first heading are dropped.
    std::size_t first = 0;
    // Empty lines and lines not starting with '#' before the first heading are dropped.
    while (first < all.size() && (all[first].empty() || all[first][0] != '#'))
        ++first;
    if (first >= all.size())
        refuseRead(NoData);
    const std::string &head = all[first];
    // The search is case-sensitive and looks anywhere in the heading: "Sp" refuses the file as
    // holding no data, and a heading without 'X' is refused as lacking the electrode table.
    if (head.find("Sp") != std::string::npos)
        refuseRead(NoData);
    if (head.find('X') == std::string::npos)
        refuseRead(noElectrodeTable());

    // Every "Rem" (electrode not used) counts as electrode 0 (toInt).

    // Electrode lines up to the next heading.
    std::size_t k = first + 1;
    std::vector<ElectrodeLine> el;
    long count = 0;
    // The table ends at the next line starting with '#'; blank lines inside it are skipped and not
    // counted.
    for (; k < all.size() && (all[k].empty() || all[k][0] != '#'); ++k) {
        if (isBlank(all[k]))
            continue;
        ++count;
        const std::vector<std::string_view> w = words(all[k]);
        ElectrodeLine e{count, 0, 0, 0};
        long n = 0;
        if (!w.empty() && toInt(w[0], n))
            e.number = n;
        const char *axis[3] = {"X", "Y", "Z"};
        float *val[3] = {&e.x, &e.y, &e.z};
        // Word 0 is the number and words 1..3 are x, y, z; a short line or an unreadable value is
        // refused, naming the axis and the running count.
        for (int a = 0; a < 3; ++a)
            if (w.size() < static_cast<std::size_t>(a + 2) || !toReal(w[static_cast<std::size_t>(a) + 1], *val[a]))
                refuseRead(std::string("Error by reading ") + axis[a] + " coordinate" + CrLf + "Electrode number - " +
                           std::to_string(count));
        if (e.number > nElMax)
            refuseRead(tooManyElectrodesInDataText(nElMax));
        // Numbers outside 1..nElMax are refused, so every number can index the electrode table.
        if (e.number < 1)
            refuseRead("Bad electrode number " + std::to_string(e.number) + " (1.." + std::to_string(nElMax) +
                       " allowed)" + CrLf + "Electrode number - " + std::to_string(count));
        el.push_back(e);
    }
    // The quadripoles need their heading, and at least one electrode.
    if (k >= all.size())
        refuseRead(NoData);
    if (el.empty())
        refuseRead(noElectrodeTable());

    // Electrode table: every line at the number it names; numbers without
    // a line take the first line's position.
    long nEl = 0;
    // nEl is the largest number named, so gaps are allowed: numbers 1, 2 and 5 give nEl = 5, and
    // electrodes 3 and 4 get the first line's position. When a number repeats, the later line wins
    // in the second loop.
    for (const ElectrodeLine &e : el)
        nEl = std::max(nEl, e.number);
    for (long i = 1; i <= nEl; ++i) {
        tElectrode &t = v.Electrode[i];
        t.numb = static_cast<std::int16_t>(i);
        t.x = el[0].x;
        t.y = el[0].y;
        t.z = el[0].z;
    }
    for (const ElectrodeLine &e : el) {
        tElectrode &t = v.Electrode[e.number];
        t.x = e.x;
        t.y = e.y;
        t.z = e.z;
    }
    v.Config.nElectrod = static_cast<std::int16_t>(nEl);

    // Quadripole lines: blank lines are passed over; a "Level" tail is not
    // part of them.
    std::vector<std::string_view> quads;
    std::vector<long> quadLine; // the file's line of each
    long lastLevel = -1;
    for (std::size_t j = k + 1; j < all.size(); ++j) {
        if (isBlank(all[j]))
            continue;
        // lastLevel is the index of the last line that contains "Level" anywhere, and the resize
        // drops that line and all after it: with "Level" on the 8th kept line, 7 quadripoles
        // remain.
        if (all[j].find("Level") != std::string::npos)
            lastLevel = static_cast<long>(quads.size());
        quads.push_back(all[j]);
        quadLine.push_back(static_cast<long>(j) + 1);
    }
    if (lastLevel >= 0)
        quads.resize(static_cast<std::size_t>(lastLevel));
    const long nQ = static_cast<long>(quads.size());
    if (nQ == 0)
        refuseRead(NoData);
    if (nQ > nMax)
        refuseRead(tooManyDataText());
    v.Quadro.resize(nQ);
    v.Config.nQuadripole = static_cast<std::int32_t>(nQ);

    const char *names[4] = {"A", "B", "M", "N"};
    for (long i = 1; i <= nQ; ++i) {
        const std::vector<std::string_view> w = words(quads[static_cast<std::size_t>(i - 1)]);
        long e[4] = {0, 0, 0, 0};
        // Word 0, the running number, is ignored; words 1..4 are A, B, M, N.
        for (int a = 0; a < 4; ++a)
            if (w.size() < static_cast<std::size_t>(a + 2) || !toInt(w[static_cast<std::size_t>(a) + 1], e[a]))
                refuseRead(std::string("Error by reading coordinate of ") + names[a] + " elecrode" +
                           quadripoleText(i));
        for (int a = 0; a < 4; ++a)
            if (e[a] < 0 || e[a] > nEl)
                refuseRead("Electrode " + std::string(names[a]) + " = " + std::to_string(e[a]) +
                           " is not in the electrode table (1.." + std::to_string(nEl) + ")" + quadripoleText(i));
        // Each quadripole needs at least one current and one potential electrode.
        if ((e[0] == 0 && e[1] == 0) || (e[2] == 0 && e[3] == 0))
            refuseRead("Bad electrodes configuration." + quadripoleText(i));
        tDispositif &d = v.Quadro[i];
        d.eA = static_cast<std::int16_t>(e[0]);
        d.eB = static_cast<std::int16_t>(e[1]);
        d.eM = static_cast<std::int16_t>(e[2]);
        d.eN = static_cast<std::int16_t>(e[3]);
        // s = 1/AM - 1/AN - 1/BM + 1/BN, each term when both its electrodes are used.
        double s = 0;
        bool coincide = false;
        // A pair with an unused electrode adds nothing, and distances use x only. A at x 0, B
        // unused, M at 10, N at 20 gives s = 1/10 - 1/20 = 0.05 and K = 2π/0.05 ≈ 125.66.
        auto term = [&](long c, long p, double sign) {
            if (c == 0 || p == 0)
                return;
            const double dist = std::fabs(static_cast<double>(v.Electrode[c].x) - v.Electrode[p].x);
            if (dist == 0)
                coincide = true;
            else
                s += sign / dist;
        };
        term(e[0], e[2], 1);
        term(e[0], e[3], -1);
        term(e[1], e[2], -1);
        term(e[1], e[3], 1);
        // Electrodes at the same x, terms that cancel to s = 0, or a K that is not finite are
        // refused.
        if (coincide || s == 0 || !std::isfinite(TwoPi / s))
            refuseRead("Bad K array." + quadripoleText(i));
        d.KeyK = 1;
        d.K = static_cast<float>(TwoPi / s);
        requireFinite({d.K}, "Geometric factor", quadLine[static_cast<std::size_t>(i - 1)]);
    }

    // Only the table and the quadripoles are wanted here; Data and Ndata are not touched, and done
    // keeps Quadro.
    if (KeyPro) {
        guard.done = true;
        return nQ;
    }

    // One reading without a value per quadripole.
    v.Data.resize(nQ);
    v.Ndata = nQ;
    ArraysSet.reset();
    for (long i = 1; i <= nQ; ++i) {
        const tDispositif &d = v.Quadro[i];
        tData1 &r = v.Data[i];
        r.nDatai = static_cast<std::int32_t>(i);
        readingFromQuadripole(d, r);
        r.er = erNoValue;
        // The value is marked missing through erNoValue, and Rho_A carries K.
        r.Rho_A = d.K;
        // FindTypeofArray classifies reading i by index, so Data[i] must be complete before the
        // call.
        if (!FindTypeofArray(i))
            refuseRead(""); // told already
        requireFiniteReading(r, quadLine[static_cast<std::size_t>(i - 1)]);
    }
    v.Status = 2;
    // When MakeGeneralArrays fails it has already shown its message, and the guard then releases
    // the quadripoles.
    if (!MakeGeneralArrays(nFilesOld))
        refuseRead(""); // told already; the data set is empty
    v.Status = 2;
    v.nLastFiles = v.nFiles;
    v.ReadOnly = false;
    guard.done = true;
    return nQ;
}

bool ReadFile_TXTSEQ(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    // The returned count is not used; success is judged by Vari.Status being nonzero.
    ReadFile_TXTSEQ(req.nFilesOld, false, req.fileName);
    return Vari.Status != 0;
}
