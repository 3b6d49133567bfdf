/*
 * Writes the profile data as Res2dInv text files in two layouts: a usual form for one array code,
 * whose lines give a position, spacings and the value, and a general form, whose lines give each
 * reading's electrodes as x and altitude pairs. write() selects the readings and subsets
 * (considered), chooses the form, and builds the data lines first in their own TextWriter so their
 * count can go into the header. It then writes the title, the header, the IP block, the time-lapse
 * block, the data lines, the topography and the trailer. A time-lapse export first checks the time
 * sets and pairs every later set's readings with the first set's (aTimeLapseCheck, pairTimeSets),
 * so each data line can carry one value per set. ie2dpExecute, SaveRes2d and SaveDoubledClick are
 * further writers that share the number forms and altitude helpers; global Vari state changed for
 * one export is put back by scope objects (Restore, Ie2dpScope).
 */
#include "export/res2dinv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "datamodel/Derive.h"
#include "datamodel/Edits.h"
#include "datamodel/IPwindows.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Subsets.h"
#include "platform/Prompter.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

namespace {

// 2π, the factor shared by the geometric factors of karray.
constexpr double TwoPi = 6.283185307179586;

// Res2dInv array type by array code 1..11.
constexpr int KeysTable[12] = {0, 2, 7, 1, 6, 6, 3, 4, 0, 0, 0, 0};

// Puts a value back when the scope ends, however it ends.
template <class T>
class Restore
{
public:
    // Only remembers the current value; nothing is changed until the scope ends.
    explicit Restore(T &ref) : ref_(ref), old_(ref) {}
    // Remembers the current value first, then sets value for the length of the scope.
    Restore(T &ref, const T &value) : ref_(ref), old_(ref) { ref_ = value; }
    // Runs also when the scope is left by an exception, such as a failing save inside write.
    ~Restore() { ref_ = old_; }
    // Copying is refused so that the old value is written back exactly once.
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    T &ref_;
    T old_;
};

// " " followed by s.
std::string sp(const std::string &s)
{
    std::string r;
    r.reserve(s.size() + 1);
    r.push_back(' ');
    r.append(s);
    return r;
}

// v comes from StrToReal; the result only tells whether t reads as a number.
bool isNumber(const std::string &t, float &v) { return StrToReal(t, v); }

std::string trimmed(std::string s)
{
    Str_Real(s);
    return s;
}

// The raw altitude cell of row i (the electrode grid's text).
std::string altiCell(long i)
{
    // The text column wins when it has an entry for row i; index 0 is no row, so i must be at
    // least 1 and the column must be longer than i.
    if (i >= 1 && static_cast<long>(Vari.AltiText.size()) > i)
        return Vari.AltiText[static_cast<std::size_t>(i)];
    // Without a text entry, the stored number of an existing electrode row is used.
    if (i >= 1 && i <= Vari.nEl_all)
        return RealToStrFig(Vari.Alti_all[i], 2); // as the electrode grid shows it
    // Row 0 or a row past the electrodes gives an empty cell, which cleanAlti turns into "0".
    return {};
}

std::string cleanAlti(const std::string &raw)
{
    std::string t = trimmed(raw);
    float v = 0;
    // An empty cell, or one that does not read as a number, becomes "0", so each altitude field
    // holds a number; a good cell is kept as its text, not reformatted.
    if (t.empty() || !isNumber(t, v))
        return "0";
    return t;
}

long altiRowOf(float x)
{
    // Without electrodes no row can match; GetAlt takes any result of 0 or less as no row.
    if (Vari.nEl_all < 1)
        return 0;
    return FirstEqual(Vari.El_All.data(), Vari.nEl_all, x);
}

// The number in the altitude text of the electrode at x (0 when none).
float altiValue(float x)
{
    // X uses this to tell electrodes with a nonzero altitude from the others.
    float v = 0;
    StrToReal(GetAlt(x), v);
    return v;
}

// Smallest distance between neighbouring electrode positions (0 when
// there are fewer than two).
float GetStep()
{
    float step = 0;
    for (long i = 2; i <= Vari.nEl_all; ++i) {
        float d = Vari.El_All[i] - Vari.El_All[i - 1];
        // d > 0 skips equal and descending neighbours; e.g. positions 0, 5, 5, 7.5 give
        // differences 5, 0 and 2.5, so the result is 2.5.
        if (d > 0 && (step == 0 || d < step))
            step = d;
    }
    return step;
}

// Altitude texts of the electrode rows differ somewhere (topography).
bool altitudesDiffer()
{
    // Compares the cleaned texts, not their numbers, so "1" and "1.00" count as different; fewer
    // than two electrodes give false.
    for (long i = 1; i < Vari.nEl_all; ++i)
        if (Res2dAltiRow(i) != Res2dAltiRow(i + 1))
            return true;
    return false;
}

void topographyLines(TextWriter &w, long key)
{
    // The topography block follows the data lines: the key, the electrode count, one "x altitude"
    // line per electrode, then a closing 1.
    w.line(std::to_string(key));
    w.line(std::to_string(Vari.nEl_all));
    for (long i = 1; i <= Vari.nEl_all; ++i)
        w.line(Res2dR(Vari.El_All[i]) + " " + Res2dAltiRow(i));
    w.line("1");
}

void trailer(TextWriter &w)
{
    // Six zero lines close the usual, general and grid files.
    for (int i = 0; i < 6; ++i)
        w.line("0");
}

// Codes outside 1..nArraysMax give an empty title, so they add only a blank part to a joined
// title.
std::string titleOf(long code) { return code >= 1 && code <= nArraysMax ? Titres[code] : ""; }

std::string ipUnit()
{
    std::string u = Vari.Options.IPcaption;
    // Only the first '&' of the caption is dropped; any later one stays in the unit.
    std::size_t a = u.find('&');
    if (a != std::string::npos)
        u.erase(a, 1);
    return u;
}

// Geometric factor from the x of the electrodes; for three electrodes the
// current electrode is at xC.
double karray(const tData1 &r, int k, float xC)
{
    // am and an are only used by the three-electrode case, k 3.
    const double am = std::fabs(static_cast<double>(xC) - r.xM);
    const double an = std::fabs(static_cast<double>(xC) - r.xN);
    switch (k) {
    // Two electrodes: 2π·AM; e.g. xA 0 and xM 5 give about 31.42.
    case 2: return TwoPi * std::fabs(static_cast<double>(r.xA) - r.xM);
    // Three electrodes with the current electrode at xC; e.g. xC 0, xM 5, xN 10 give 2π / (1/5 −
    // 1/10) ≈ 62.83.
    case 3: return TwoPi / (1 / am - 1 / an);
    // Four electrodes, and any other k; e.g. A 0, B 30, M 10, N 20 give 1/10 − 1/20 − 1/20 + 1/10
    // = 0.1, so the factor is 2π / 0.1 ≈ 62.83.
    default: {
        const double aM = std::fabs(static_cast<double>(r.xA) - r.xM), aN = std::fabs(static_cast<double>(r.xA) - r.xN);
        const double bM = std::fabs(static_cast<double>(r.xB) - r.xM), bN = std::fabs(static_cast<double>(r.xB) - r.xN);
        return TwoPi / (1 / aM - 1 / aN - 1 / bM + 1 / bN);
    }
    }
}

// The chargeability part of the value fields.
struct IPForm
{
    bool on = false;       // values carry chargeability
    bool windows = false;  // one value per chosen window
    long from = 1, to = 0; // chosen windows
};

IPForm ipForm(bool ipFlag, const tRes2dInput &in)
{
    IPForm f;
    f.on = ipFlag;
    if (!f.on)
        return f;
    // No more than nTimeMax windows are offered, whatever nIPtimes holds.
    const long n = std::min<long>(Vari.nIPtimes, nTimeMax);
    // Removing the IP decay, or having no windows, writes one chargeability per reading instead of
    // the windows.
    f.windows = n >= 1 && !Vari.Options.RemoveIPdecay;
    if (f.windows) {
        // A bound below 1 means unset: the first or the last window; the upper one is capped at n.
        // E.g. n 10, IPFrom 3, IPTo 20 give windows 3..10, and IPFrom 8, IPTo 5 fall back to
        // 1..10.
        f.from = in.IPFrom >= 1 ? in.IPFrom : 1;
        f.to = in.IPTo >= 1 ? std::min(in.IPTo, n) : n;
        if (f.from > f.to) { // no valid chosen range: every window
            f.from = 1;
            f.to = n;
        }
    }
    return f;
}

void ipBlock(TextWriter &w, const IPForm &f)
{
    // Without IP the block is a single 0 line.
    if (!f.on) {
        w.line("0");
        return;
    }
    if (!f.windows) {
        w.line("1");
        w.line("Chargeability");
        w.line(ipUnit());
        w.line("0.20000,1.000000");
        return;
    }
    // Window form: the number of windows, the start of the first chosen window and each chosen
    // window's width (all divided by 1000), then Ton and Toff as they stand.
    w.line("11");
    w.line("Chargeability");
    w.line(ipUnit());
    // The first chosen window starts after the widths of the windows before it; e.g. IPtimes[0] 20
    // with widths 10 and 20 and from 3 give t0 50, written as 0.05.
    double t0 = IPtimes[0];
    for (long j = 1; j < f.from; ++j)
        t0 += IPwindow[j];
    std::string s = std::to_string(f.to - f.from + 1) + sp(Res2dR(static_cast<float>(t0 / 1000)));
    for (long j = f.from; j <= f.to; ++j)
        s += sp(Res2dR(IPwindow[j] / 1000));
    s += sp(Res2dR(Vari.Ton)) + sp(Res2dR(Vari.Toff));
    w.line(s);
}

std::string ipValues(const tData1 &r, const IPForm &f)
{
    std::string s;
    if (!f.on)
        return s;
    // The fields follow the same from..to order as the window list of ipBlock.
    if (f.windows) {
        for (long j = f.from; j <= f.to; ++j)
            s += sp(Res2dR(r.IPtime[j]));
    } else {
        // One Eta_A field when the windows are not used.
        s += sp(Res2dR(r.Eta_A));
    }
    return s;
}

struct Subset
{
    // Readings first..last of one subset, with its array code; first above last means no readings.
    long first = 1, last = 0;
    std::uint8_t code = 0;
};

// The readings and subsets one export considers.
struct Considered
{
    // first..last is the span of readings the usual form walks; subs is the list the general form
    // and the code checks use.
    std::vector<Subset> subs;
    long first = 1, last = 0;
};

Considered considered(tRes2dMode mode, long extractSubset, const tTimeLapse *tl)
{
    Considered c;
    // Extract takes one subset; an index outside 1..nFiles throws RangeError instead of writing
    // nothing.
    if (mode == tRes2dMode::Extract) {
        if (extractSubset < 1 || extractSubset > Vari.nFiles)
            throw RangeError("Range check error (subset " + std::to_string(extractSubset) + ")");
        const tDataList &d = Vari.DataList[extractSubset];
        c.subs.push_back({d.nData1, d.NdataLst, d.KeyArray1});
        c.first = d.nData1;
        c.last = d.NdataLst;
        return c;
    }
    // Otherwise every subset and every reading; in time-lapse mode only the first time set's nTime
    // subsets and TimeLength readings, since later sets are reached through partner.
    long nSub = Vari.nFiles;
    c.last = Vari.Ndata;
    if (mode == tRes2dMode::TimeLapse && tl) {
        nSub = tl->nTime;
        c.last = tl->TimeLength;
    }
    for (long s = 1; s <= nSub; ++s) {
        const tDataList &d = Vari.DataList[s];
        c.subs.push_back({d.nData1, d.NdataLst, d.KeyArray1});
    }
    return c;
}

bool mixedCodes(const Considered &c)
{
    for (std::size_t i = 0; i < c.subs.size(); ++i)
        for (std::size_t j = i + 1; j < c.subs.size(); ++j) {
            const auto a = c.subs[i].code, b = c.subs[j].code;
            // Codes 4 and 5 count as one, so subsets mixing only these two stay in the usual form;
            // e.g. codes 4, 5, 4 give false, codes 4 and 7 give true.
            if (a != b && !((a == 4 || a == 5) && (b == 4 || b == 5)))
                return true;
        }
    return false;
}

bool generalForm(tRes2dMode mode, const Considered &c)
{
    // General and Borehole modes always write the general form.
    if (mode == tRes2dMode::General || mode == tRes2dMode::Borehole)
        return true;
    // So does an extracted subset whose code is 8 or more.
    if (mode == tRes2dMode::Extract && !c.subs.empty() && c.subs.front().code >= 8)
        return true;
    return mixedCodes(c);
}

// The array code the usual form writes: the code of the subsets considered.
long usualCode(const Considered &c)
{
    // Vari.KeyArray wins when any considered subset carries it; otherwise the first subset's code,
    // or KeyArray when there are no subsets.
    for (const Subset &s : c.subs)
        if (s.code == Vari.KeyArray)
            return Vari.KeyArray;
    return c.subs.empty() ? Vari.KeyArray : c.subs.front().code;
}

// Subsets per time set: from the second subset on, at the first one whose
// code differs from the first subset's, the next one with the first code
// again closes the set; 1 when there is none.
long timeSetSubsets()
{
    const long nf = Vari.nFiles;
    if (nf < 1)
        return 1;
    const std::uint8_t first = Vari.DataList[1].KeyArray1;
    // E.g. codes 1, 4, 1, 4 give 2 (the code 1 at the third subset closes the set); codes 1, 1, 4,
    // 1 give 3; codes 1, 4, 4, with no return to 1, give 1, as do subsets that all share one code.
    for (long s = 2; s <= nf; ++s) {
        if (Vari.DataList[s].KeyArray1 == first)
            continue;
        for (long p = s + 1; p <= nf; ++p)
            if (Vari.DataList[p].KeyArray1 == first)
                return p - 1;
        break;
    }
    return 1;
}

// The usual form knows array codes 1 to 7 only.
bool checkArray(tRes2dMode mode, const Considered &c)
{
    if (generalForm(mode, c))
        return true;
    const long code = usualCode(c);
    if (code >= 1 && code <= 7)
        return true;
    // The message is shown and the export ends before any file is written.
    prompter().message("Unknow array type", Prompter::Error);
    return false;
}

// One Res2dInv export in progress.
class Writer
{
public:
    Writer(const tData &data, const Considered &c, bool general, tRes2dMode mode, const tRes2dInput &in,
           const tTimeLapse *tl, int ipFlag)
        : D(data), C(c), General(general), Mode(mode), In(in), TL(tl)
    {
        // Resistances are written only in the general form; there the Borehole mode always writes
        // them.
        SaveRes = General && (Vari.Options.SaveResistance || Mode == tRes2dMode::Borehole);
        MakePD = General && Vari.Options.MakePoleDipole;
        // IP state is fixed once for the whole export from the flag and the chosen windows.
        IP = ipForm(ipFlag != 0, in);
    }

    // V(n, k): the value part of reading n, written with k electrodes (0 in
    // the usual form); xC: the current electrode of a three-electrode line.
    std::string values(long n, int k, float xC) const
    {
        const tData1 &r = D[n];
        // The value comes first, then this reading's IP fields, then one value per later time set.
        std::string s = sp(Res2dR(value(r, k, xC)));
        s += ipValues(r, IP);
        // Later time sets add only their values, not their IP fields.
        if (TL && Mode == tRes2dMode::TimeLapse)
            for (long t = 1; t < TL->nTimeFiles; ++t)
                s += sp(Res2dR(value(D[partner(n, t)], k, xC)));
        return s;
    }

    // The reading of time set t + 1 paired with reading n of the first set
    // (0: none).
    long partner(long n, long t) const
    {
        // Without pairing tables the sets are taken as laid end to end: e.g. TimeLength 100, n 7,
        // t 2 give reading 207.
        if (TL->Partners.empty())
            return n + t * TL->TimeLength;
        const auto &p = TL->Partners[static_cast<std::size_t>(t - 1)];
        // Partners[t − 1][n − 1]; a reading outside the table has no partner.
        return n >= 1 && n <= static_cast<long>(p.size()) ? p[static_cast<std::size_t>(n - 1)] : 0;
    }

    // Reading n goes into the file: it is good and, in time-lapse mode, has
    // a partner in every later time set.
    bool written(long n) const
    {
        if (IsBadValue(D[n]))
            return false;
        // A missing partner in any later set drops the whole line, so each written line has a
        // value for every time set.
        if (TL && Mode == tRes2dMode::TimeLapse)
            for (long t = 1; t < TL->nTimeFiles; ++t)
                if (partner(n, t) < 1)
                    return false;
        return true;
    }

    float value(const tData1 &r, int k, float xC) const
    {
        // The usual form (k 0) always keeps Rho_A; with resistances Rho_A is divided by the
        // geometric factor of the k electrodes written.
        if (SaveRes && k >= 2)
            return static_cast<float>(r.Rho_A / karray(r, k, xC));
        return r.Rho_A;
    }

    std::string X(float x) const
    {
        // In Borehole mode each electrode whose altitude number is not 0 is put at the input's
        // borehole x; the others keep their own x.
        if (Mode == tRes2dMode::Borehole && altiValue(x) != 0)
            return Res2dF(In.X_borehole, 2);
        return Res2dF(x, 2);
    }

    std::string XZ(float x) const { return X(x) + " " + GetAlt(x); }

    // One data line of the general form; empty for an unknown code.
    std::string generalLine(long n, std::uint8_t code) const
    {
        const tData1 &r = D[n];
        switch (code) {
        // Code 1: electrodes A and M, factor with the current at A.
        case 1:
            return "2 " + XZ(r.xA) + " " + XZ(r.xM) + values(n, 2, r.xA);
        // Codes 4 and 5: electrodes A, M and N, factor with the current at A.
        case 4:
        case 5:
            return "3 " + XZ(r.xA) + " " + XZ(r.xM) + " " + XZ(r.xN) + values(n, 3, r.xA);
        // Four-electrode codes and 255: A, B, M, N, unless pole-dipole lines are made.
        case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 255:
            // The current electrode kept is the one nearer the middle of MN, A on a tie; e.g. M
            // 10, N 20, A 0, B 40 keep A (15 against 25 away).
            if (MakePD) {
                const double mid = (static_cast<double>(r.xM) + r.xN) / 2;
                const float P = std::fabs(r.xB - mid) >= std::fabs(r.xA - mid) ? r.xA : r.xB;
                // A resistance is the one of the measured four electrodes.
                return "3 " + XZ(P) + " " + XZ(r.xM) + " " + XZ(r.xN) + values(n, 4, r.xA);
            }
            return "4 " + XZ(r.xA) + " " + XZ(r.xB) + " " + XZ(r.xM) + " " + XZ(r.xN) + values(n, 4, r.xA);
        default:
            return {};
        }
    }

    // Narrows a double sum to float for the number forms.
    static float f(double v) { return static_cast<float>(v); }

    // One data line of the usual form for array code `code`.
    std::string usualLine(long n, long code) const
    {
        const tData1 &r = D[n];
        // Doubles so that the sums and ratios are formed before narrowing back to float.
        const double xi = r.xi, ri = r.ri, mn = r.MN_i;
        const std::string V = values(n, 0, r.xA);
        switch (code) {
        // Code 1: xi − ri/2, then ri; e.g. xi 20, ri 10 give 15 and 10.
        case 1: return Res2dR(f(xi - ri / 2)) + sp(Res2dR(r.ri)) + V;
        // Code 2: xi − ri, MN padded to five, then n = ri/MN − 0.5; e.g. ri 15, MN 10 give n 1.
        case 2: return Res2dR(f(xi - ri)) + " " + Res2dPad5(Res2dR(r.MN_i)) + " " + Res2dN(f(ri / mn - 0.5)) + V;
        // Code 3: xi − 1.5·ri, then ri.
        case 3: return Res2dR(f(xi - 1.5 * ri)) + sp(Res2dR(r.ri)) + V;
        case 4:
        case 5: {
            // Codes 4 and 5 take AB and MN of the reading's spacing level and the middle of M and
            // N; e.g. mid 50, AB 30, MN 10 give n 2.5 and a first field of 20 (code 4) or 45 (code
            // 5, with n marked negative).
            const double AB = Vari.AB[r.nABi], MN = Vari.MN[r.nABi];
            const double mid = (static_cast<double>(r.xM) + r.xN) / 2;
            const std::string nf = Res2dN(f(AB / MN - 0.5));
            if (code == 4)
                return Res2dPad5(Res2dR(f(mid - AB))) + " " + Res2dPad5(Res2dR(f(MN))) + " " + nf + V;
            return Res2dPad5(Res2dR(f(mid - MN / 2))) + " " + Res2dPad5(Res2dR(f(MN))) + " -" + nf + V;
        }
        case 6:
            // Code 6: xi − ri − MN/2, MN, then n = 2·ri/MN − 1; e.g. ri 20, MN 10 give n 3.
            return Res2dR(f(xi - ri - mn / 2)) + " " + Res2dPad5(Res2dR(r.MN_i)) + " " + Res2dN(f(2 * ri / mn - 1)) + V;
        case 7: return Res2dR(f(xi - 1.5 * mn)) + " " + Res2dPad5(Res2dR(r.MN_i)) + " " + V;
        // Any other code gives an empty line.
        default: return {};
        }
    }

    // The data lines; returns their count.
    long dataLines(TextWriter &w) const
    {
        long count = 0;
        if (General) {
            for (const Subset &s : C.subs) {
                // A subset with an unknown code gets one message and is skipped; its readings are
                // neither written nor counted.
                const bool known = (s.code >= 1 && s.code <= 10) || s.code == 255;
                if (!known) {
                    prompter().message("Error 1.", Prompter::Error);
                    continue;
                }
                for (long n = s.first; n <= s.last; ++n)
                    if (written(n)) {
                        w.line(generalLine(n, s.code));
                        ++count;
                    }
            }
            return count;
        }
        // Usual form with code 4 or 5: only the subsets of those two codes are written, each line
        // in its own subset's code.
        const long code = usualCode(C);
        if (code == 4 || code == 5) {
            for (const Subset &s : C.subs) {
                if (s.code != 4 && s.code != 5)
                    continue;
                for (long n = s.first; n <= s.last; ++n)
                    if (written(n)) {
                        w.line(usualLine(n, s.code));
                        ++count;
                    }
            }
            return count;
        }
        // Any other usual code: every reading in first..last is written in one code, without
        // looking at the subsets.
        for (long n = C.first; n <= C.last; ++n)
            if (written(n)) {
                w.line(usualLine(n, code));
                ++count;
            }
        return count;
    }

    // D and C are held by reference, so a Writer must not outlive the data and subset list it was
    // given.
    const tData &D;
    const Considered &C;
    bool General;
    tRes2dMode Mode;
    const tRes2dInput &In;
    const tTimeLapse *TL;
    // write reads SaveRes for the header's measurement type line.
    bool SaveRes = false, MakePD = false;
    IPForm IP;
};

// Unit electrode spacing: the smallest positive MN length of the readings
// considered (bad ones included), else the smallest electrode step.
float unitSpacing(const tData &D, const Considered &c)
{
    float a = 0;
    for (long n = c.first; n <= c.last; ++n) {
        float m = D[n].MN_i;
        if (m > 0 && (a == 0 || m < a))
            a = m;
    }
    // Without any positive MN length, the smallest electrode step is used.
    if (a == 0)
        a = GetStep();
    // Neither one found: a unit spacing of 1.
    if (a == 0)
        a = 1;
    // Model refinement halves the result; e.g. 2 becomes 1.
    if (Vari.Options.ModelRefinement)
        a /= 2;
    return a;
}

std::string titleLine(tRes2dMode mode, const Considered &c, const tTimeLapse *tl, std::string &comment1,
                      const std::string &comment2)
{
    // For a Status other than 5: comment1, or the file name text when it is empty, then comment2;
    // the default is also handed back through comment1.
    if (Vari.Status != 5) {
        if (comment1.empty())
            comment1 = fileNameText(Vari.FileName);
        std::string t = comment1;
        if (!comment2.empty())
            t += " " + comment2;
        return t;
    }
    // One subset: comment1, or "." when it is empty.
    if (c.subs.size() == 1) {
        if (comment1.empty())
            comment1 = ".";
        return comment1;
    }
    // Time lapse: the names of subset 1 and of the last subset of each later set; e.g. nTime 2
    // with three sets gives GetName(1), GetName(4), GetName(6).
    if (mode == tRes2dMode::TimeLapse && tl) {
        std::string t = GetName(1);
        for (long i = 2; i <= tl->nTimeFiles; ++i)
            t += " + " + GetName(i * tl->nTime);
        return t;
    }
    // Otherwise the titles of the subsets' array codes joined by " + ", unless comment1 is given.
    if (comment1.empty()) {
        for (std::size_t i = 0; i < c.subs.size(); ++i)
            comment1 += (i ? " + " : "") + titleOf(c.subs[i].code);
    }
    return comment1;
}

tRes2dResult write(const std::string &fileName, tRes2dMode mode, const tRes2dInput &in, long extractSubset,
                   const tTimeLapse *tl)
{
    tRes2dResult res;
    res.Comment1 = in.Comment1;
    // Without readings or subsets the function returns before Written is set and no file is
    // written.
    if (Vari.Ndata < 1 || Vari.nFiles < 1)
        return res;
    if (mode == tRes2dMode::TimeLapse && !tl)
        return res;
    const Considered c = considered(mode, extractSubset, tl);
    if (!checkArray(mode, c))
        return res;
    Res2dApplyShift();

    // The time-set counts are set for the time of the export only.
    Restore<long> r1(Vari.nTime), r2(Vari.nTimeFiles), r3(Vari.TimeLength);
    if (tl) {
        Vari.nTime = tl->nTime;
        Vari.nTimeFiles = tl->nTimeFiles;
        Vari.TimeLength = tl->TimeLength;
    }

    const bool general = generalForm(mode, c);
    // The IP fields follow KeyIP unless the options remove IP data.
    const int ipFlag = Vari.Options.RemoveIPdata ? 0 : Vari.KeyIP;

    // Repeated readings are merged into a copy for writing (not in
    // time-lapse mode and not for one extracted subset).
    std::unique_ptr<MergedData> merged;
    if (mode != tRes2dMode::TimeLapse && mode != tRes2dMode::Extract)
        merged = std::make_unique<MergedData>(removeEqailPoints());
    const tData &D = merged ? merged->Data : Vari.Data;

    Writer wr(D, c, general, mode, in, tl, ipFlag);
    // The data lines are built first so that their count can go into the header above them.
    TextWriter body;
    res.nData = wr.dataLines(body);

    TextWriter w;
    // titleLine may fill res.Comment1 with the default title it used.
    w.line(titleLine(mode, c, tl, res.Comment1, in.Comment2));
    w.line(Res2dF(unitSpacing(D, c), 3));
    if (general) {
        w.line("11");
        // One Res2dInv array type when all subsets share a code, else 0.
        bool same = !c.subs.empty();
        for (const Subset &s : c.subs)
            if (s.code != c.subs.front().code)
                same = false;
        w.line(std::to_string(same ? Res2dKeys(c.subs.front().code) : 0));
        w.line("Type of measurement (0=app.resistivity,1=resistance)");
        w.line(wr.SaveRes ? "1" : "0");
        w.line(std::to_string(res.nData));
        w.line(std::to_string(Vari.KeyTopo));
    } else {
        w.line(std::to_string(Res2dKeys(usualCode(c))));
        w.line(std::to_string(res.nData));
        w.line("0");
    }
    ipBlock(w, wr.IP);
    // One interval line per later time set, i.0 hours for set i + 1.
    if (mode == tRes2dMode::TimeLapse && tl) {
        w.line("Time sequence data");
        w.line("Number of time sections");
        w.line(std::to_string(tl->nTimeFiles));
        w.line("Time unit");
        w.line("Hours");
        for (long i = 1; i < tl->nTimeFiles; ++i) {
            w.line("Second time section interval");
            w.line(std::to_string(i) + ".0");
        }
    }
    w << body.text();
    // Only the usual form gets a topography block, and only when the altitude texts differ; the
    // general form carries an altitude beside each x.
    if (!general && altitudesDiffer())
        topographyLines(w, Vari.KeyTopo);
    trailer(w);
    w.save(fileName);
    res.Written = true;
    return res;
}

} // namespace

// ------------------------------------------------------------ number forms

int Res2dKeys(long code) { return code >= 1 && code <= 11 ? KeysTable[code] : 0; }

std::string Res2dR(float x) { return RealToFileStr(x, 2); }

std::string Res2dN(float x) { return RealToFileStr(x, 3); }

std::string Res2dF(float x, int decimals)
{
    // Infinity and NaN go through RealToStr.
    if (!std::isfinite(x))
        return RealToStr(x);
    char buf[64];
    // to_chars does not use the locale, so the decimal point is always '.'.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(x), std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // E.g. −0.001 with 2 decimals gives "-0.00", written as "0.00".
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1); // no "-0.00"
    return s;
}

// Right-aligns to five characters; longer text is kept whole.
std::string Res2dPad5(const std::string &s) { return s.size() >= 5 ? s : std::string(5 - s.size(), ' ') + s; }

// ---------------------------------------------------------------- altitudes

std::string Res2dAltiRow(long i) { return cleanAlti(altiCell(i)); }

std::string GetAlt(float Xel)
{
    // "0" when no electrode row matches Xel.
    long i = altiRowOf(Xel);
    return i > 0 ? Res2dAltiRow(i) : "0";
}

// ------------------------------------------------------------ form, names

bool Res2dGeneralForm(tRes2dMode mode, long extractSubset)
{
    // Without subsets only the General and Borehole modes use the general form.
    if (Vari.nFiles < 1)
        return mode == tRes2dMode::General || mode == tRes2dMode::Borehole;
    // A time set table holding only nTime, so the subsets are chosen as write would choose them.
    tTimeLapse tl;
    tl.nTime = timeSetSubsets();
    return generalForm(mode, considered(mode, extractSubset, &tl));
}

std::string Res2dDialogTitle(tRes2dMode mode, long extractSubset)
{
    std::string t = Res2dGeneralForm(mode, extractSubset) ? "General Res2dInv format" : "Usual Res2dInv format";
    if (mode == tRes2dMode::TimeLapse)
        t += " (time-lapse data)";
    return t;
}

std::string Res2dSuggestedName(const std::string &openName, const std::string &newExt)
{
    std::string dir, name, ext;
    // The open file's directory and name parts, as FSplit splits them, followed by newExt.
    FSplit(openName, dir, name, ext);
    return dir + name + newExt;
}

bool Res2dCheckArray(tRes2dMode mode, long extractSubset)
{
    // Nothing loaded: no array check fails.
    if (Vari.nFiles < 1)
        return true;
    tTimeLapse tl;
    tl.nTime = timeSetSubsets();
    return checkArray(mode, considered(mode, extractSubset, &tl));
}

// ------------------------------------------------------------ main writer

tRes2dResult Res2d_Converter(const std::string &fileName, tRes2dMode mode, const tRes2dInput &in,
                             long extractSubset, const tTimeLapse *tl)
{
    return write(fileName, mode, in, extractSubset, tl);
}

namespace {

bool sameQuadripole(const tData1 &a, const tData1 &b)
{
    return Equal(a.xA, b.xA) && Equal(a.xB, b.xB) && Equal(a.xM, b.xM) && Equal(a.xN, b.xN);
}

// Pairs every reading n of subset a (of the first time set) with a reading
// of the same quadripole in subset b (of a later set), each reading of b
// used once: partner[n - 1]. True when at least one pair was found.
bool pairSubsets(const tDataList &a, const tDataList &b, std::vector<long> &partner)
{
    // m counts b's readings; 0 when b is empty, so no index is built and no pairs are found.
    const long first = b.nData1, m = std::max<long>(b.NdataLst - b.nData1 + 1, 0);
    std::vector<char> used(static_cast<std::size_t>(m), 0);
    std::vector<long> byA; // b's readings by the x of A, built when the order differs
    bool any = false;
    auto take = [&](long n, long j) {
        used[static_cast<std::size_t>(j - first)] = 1;
        partner[static_cast<std::size_t>(n - 1)] = j;
        any = true;
    };
    for (long n = a.nData1; n <= a.NdataLst; ++n) {
        // Readings past the partner table are skipped.
        if (n < 1 || n > static_cast<long>(partner.size()))
            continue;
        const tData1 &r = Vari.Data[n];
        // The reading at the same offset in b is tried first, which pairs sets recorded in the
        // same order without any search.
        const long same = first + (n - a.nData1);
        if (same <= b.NdataLst && !used[static_cast<std::size_t>(same - first)] &&
            sameQuadripole(r, Vari.Data[same])) {
            take(n, same);
            continue;
        }
        // On the first miss, b's readings are sorted by the x of A once per call.
        if (byA.empty() && m > 0) {
            byA.resize(static_cast<std::size_t>(m));
            for (long j = 0; j < m; ++j)
                byA[static_cast<std::size_t>(j)] = first + j;
            std::stable_sort(byA.begin(), byA.end(),
                             [](long x, long y) { return Vari.Data[x].xA < Vari.Data[y].xA; });
        }
        // Candidates lie within ±0.001 of r.xA; the first unused one with the same quadripole is
        // taken.
        const double lo = static_cast<double>(r.xA) - 0.001, hi = static_cast<double>(r.xA) + 0.001;
        auto it = std::lower_bound(byA.begin(), byA.end(), lo,
                                   [](long j, double v) { return static_cast<double>(Vari.Data[j].xA) < v; });
        for (; it != byA.end() && static_cast<double>(Vari.Data[*it].xA) <= hi; ++it)
            if (!used[static_cast<std::size_t>(*it - first)] && sameQuadripole(r, Vari.Data[*it])) {
                take(n, *it);
                break;
            }
    }
    return any;
}

// Pairs the readings of every later time set with those of the first;
// false (with a message naming the set) when a set shares no quadripole
// with the first, or no quadripole is in every set.
bool pairTimeSets(tTimeLapse &tl)
{
    const std::size_t len = static_cast<std::size_t>(tl.TimeLength);
    // One table per later set with TimeLength entries; 0 marks a reading of the first set without
    // a partner.
    tl.Partners.assign(static_cast<std::size_t>(tl.nTimeFiles - 1), std::vector<long>(len, 0));
    for (long t = 2; t <= tl.nTimeFiles; ++t) {
        bool any = false;
        for (long i = 1; i <= tl.nTime; ++i) {
            // Subset i of time set t is (t − 1)·nTime + i; e.g. nTime 3, t 2, i 1 give subset 4.
            const long s = (t - 1) * tl.nTime + i;
            // The call comes before || so that every subset is paired even after an earlier one
            // succeeded.
            any = pairSubsets(Vari.DataList[i], Vari.DataList[s], tl.Partners[static_cast<std::size_t>(t - 2)]) ||
                  any;
        }
        if (!any) {
            const std::string name = GetName((t - 1) * tl.nTime + 1);
            prompter().message("Time set " + std::to_string(t) + (name.empty() ? "" : " (" + name + ")") +
                                   " has no quadripoles in common with the first time set",
                               Prompter::Error);
            return false;
        }
    }
    // At least one reading of the first set must have partners in all later sets, else no data
    // line could be written.
    for (std::size_t j = 0; j < len; ++j) {
        bool all = true;
        for (const auto &p : tl.Partners)
            all = all && p[j] > 0;
        if (all)
            return true;
    }
    prompter().message("No quadripole is measured in every time set", Prompter::Error);
    return false;
}

} // namespace

bool aTimeLapseCheck(tTimeLapse &tl)
{
    if (Vari.nFiles <= 1 || Vari.Status < 3)
        return false;
    // Any bad reading refuses the whole time-lapse export.
    long bad = 0;
    for (long n = 1; n <= Vari.Ndata; ++n)
        if (IsBadValue(Vari.Data[n]))
            ++bad;
    if (bad > 0) {
        prompter().message("The data have to be without BAD point", Prompter::Error);
        return false;
    }
    const long nf = Vari.nFiles;
    tl = tTimeLapse();
    tl.nTime = timeSetSubsets();
    // TimeLength: the readings from the first subset of the first set to the last subset of that
    // set.
    tl.TimeLength = Vari.DataList[tl.nTime].NdataLst - Vari.DataList[1].nData1 + 1;
    if (tl.TimeLength < 1 || Vari.Ndata % tl.TimeLength != 0 || nf % tl.nTime != 0) {
        prompter().message("The data for different files have to be the same length", Prompter::Error);
        return false;
    }
    // nf is a multiple of nTime here, so every time set has nTime subsets.
    tl.nTimeFiles = nf / tl.nTime;
    auto count = [](long s) { return Vari.DataList[s].NdataLst - Vari.DataList[s].nData1 + 1; };
    for (long i = 1; i <= tl.nTime; ++i)
        for (long t = 2; t <= tl.nTimeFiles; ++t) {
            const long s = (t - 1) * tl.nTime + i;
            if (Vari.DataList[s].KeyArray1 != Vari.DataList[i].KeyArray1) {
                prompter().message("The data for different arrays have to be in the same oder for all files",
                                   Prompter::Error);
                return false;
            }
            // Same count and the same place within its time set.
            if (count(s) != count(i) ||
                Vari.DataList[s].nData1 != Vari.DataList[i].nData1 + (t - 1) * tl.TimeLength) {
                prompter().message("The data for different files have to be the same length and type",
                                   Prompter::Error);
                return false;
            }
        }
    return pairTimeSets(tl);
}

tRes2dResult aTimeLapseExecute(const std::string &fileName, const tRes2dInput &in)
{
    tTimeLapse tl;
    if (!aTimeLapseCheck(tl)) {
        tRes2dResult r;
        r.Comment1 = in.Comment1;
        return r;
    }
    return write(fileName, tRes2dMode::TimeLapse, in, 0, &tl);
}

// ------------------------------------------------------------------ ie2dp

namespace {

// Values and IP state changed for one export and put back when it ends.
class Ie2dpScope
{
public:
    explicit Ie2dpScope(tIe2dp kind) : ip_(Vari.KeyIP), ipTimes_(Vari.nIPtimes)
    {
        const long n = Vari.Ndata;
        // Plain: Rho_A is replaced by its absolute value; the originals are kept for the
        // destructor.
        if (kind == tIe2dp::Plain) {
            rho_.resize(static_cast<std::size_t>(n));
            for (long i = 1; i <= n; ++i) {
                rho_[static_cast<std::size_t>(i - 1)] = Vari.Data[i].Rho_A;
                Vari.Data[i].Rho_A = std::fabs(Vari.Data[i].Rho_A);
            }
        } else if (kind == tIe2dp::IP) {
            // With no IP yet (status 2 or KeyIP 0), each Eta_A is set to 1; the originals are
            // kept.
            if (Vari.Status == 2 || Vari.KeyIP == 0) {
                eta_.resize(static_cast<std::size_t>(n));
                for (long i = 1; i <= n; ++i) {
                    eta_[static_cast<std::size_t>(i - 1)] = Vari.Data[i].Eta_A;
                    Vari.Data[i].Eta_A = 1;
                }
            }
            // IP on without windows, so ipForm gives one chargeability per reading unless the
            // options remove IP data.
            Vari.KeyIP = 1;
            Vari.nIPtimes = 0;
        } else {
            // Any other kind writes without IP.
            Vari.KeyIP = 0;
        }
    }
    ~Ie2dpScope()
    {
        // The kept vectors are empty for kinds that did not change a field, so only changed fields
        // are written back.
        for (std::size_t i = 0; i < rho_.size(); ++i)
            Vari.Data[static_cast<long>(i) + 1].Rho_A = rho_[i];
        for (std::size_t i = 0; i < eta_.size(); ++i)
            Vari.Data[static_cast<long>(i) + 1].Eta_A = eta_[i];
        Vari.KeyIP = ip_;
        Vari.nIPtimes = ipTimes_;
    }
    Ie2dpScope(const Ie2dpScope &) = delete;
    Ie2dpScope &operator=(const Ie2dpScope &) = delete;

private:
    std::uint8_t ip_;
    long ipTimes_;
    std::vector<float> rho_, eta_;
};

} // namespace

tRes2dResult ie2dpExecute(const std::string &fileName, tIe2dp kind, const tRes2dInput &in)
{
    // Below status 2 nothing is written and Written is not set.
    if (Vari.Status < 2) {
        tRes2dResult r;
        r.Comment1 = in.Comment1;
        return r;
    }
    // The scope lives through write, so the values are put back on return or on a throw.
    Ie2dpScope scope(kind);
    return write(fileName, tRes2dMode::General, in, 0, nullptr);
}

// ------------------------------------------------------------ old grid form

std::string SaveRes2dSuggestedName(const std::string &openName, const std::string &baseName)
{
    std::string dir, name, ext;
    FSplit(openName, dir, name, ext);
    // The open file's directory with baseName and ".dat"; the open file's own name and extension
    // are dropped.
    return dir + baseName + ".dat";
}

bool SaveRes2d(const tProf &Prof, const tABf &ABsec, const tABf &MNsec, const tPK &PKsec, long nABsec,
               long nVESsec, std::uint8_t KeyArray, const std::string &fileName, const std::string &Comment1,
               const std::string &Comment2)
{
    // Codes outside 1..7 are refused before anything is written.
    if (KeyArray < 1 || KeyArray > 7) {
        prompter().message("Error 2.", Prompter::Error);
        return false;
    }
    TextWriter body;
    long count = 0;
    for (long j = 1; j <= nVESsec; ++j)
        for (long k = 1; k <= nABsec; ++k) {
            const float v = Prof(j, k);
            // Only positive values are written; !(v > 0) also skips NaN.
            if (!(v > 0))
                continue;
            const double PK = PKsec[j], AB = ABsec[k], MN = MNsec[k];
            const auto f = [](double x) { return static_cast<float>(x); };
            const std::string V = Res2dR(v);
            std::string s;
            switch (KeyArray) {
            case 1:
            case 3: s = Res2dR(f(PK)) + sp(Res2dR(f(AB))) + " " + V; break;
            case 2: s = Res2dR(f(PK)) + sp(Res2dR(f(MN))) + " " + Res2dN(f(AB / MN - 0.5)) + " " + V; break;
            case 4:
                // Code 4: PK + MN/4 − AB/2; e.g. PK 50, MN 10, AB 30 give 37.5 and n 2.5.
                s = Res2dPad5(Res2dR(f(PK + MN / 4 - AB / 2))) + " " + Res2dPad5(Res2dR(f(MN))) + " " +
                    Res2dN(f(AB / MN - 0.5)) + " " + V;
                break;
            case 5:
                // Code 5: PK − MN/4 + AB/2; e.g. PK 50, MN 10, AB 30 give 62.5, with n marked
                // negative.
                s = Res2dPad5(Res2dR(f(PK - MN / 4 + AB / 2))) + " " + Res2dPad5(Res2dR(f(MN))) + " -" +
                    Res2dN(f(AB / MN - 0.5)) + " " + V;
                break;
            case 6:
                s = Res2dPad5(Res2dR(f(PK))) + " " + Res2dPad5(Res2dR(f(MN))) + "  " + Res2dN(f(2 * AB / MN - 1)) +
                    " " + V;
                break;
            default: s = Res2dR(f(PK)) + sp(Res2dR(f(MN))) + " " + V; break;
            }
            body.line(s);
            ++count;
        }
    TextWriter w;
    w.line(Comment1 + " " + Comment2);
    const float step = GetStep();
    // The smallest electrode step, or 1 when there is none.
    w.line(Res2dR(step > 0 ? step : 1));
    w.line(std::to_string(Res2dKeys(KeyArray)));
    w.line(std::to_string(count));
    w.line("1");
    w.line("0");
    w << body.text();
    if (altitudesDiffer())
        topographyLines(w, 2);
    trailer(w);
    w.save(fileName);
    return true;
}

// ------------------------------------------------------- control readings

long SaveDoubledClick(const std::string &fileName, const tRes2dInput &in)
{
    // Below status 3 nothing is written and −1 is returned.
    if (Vari.Status < 3)
        return -1;
    const IPForm ip = ipForm(Vari.KeyIP != 0, in);
    const bool saveRes = Vari.Options.SaveResistance;
    const tData &D = Vari.Data;
    // The value with its IP fields; resistances follow SaveResistance alone, with the current at
    // A.
    auto V = [&](const tData1 &r, int k) {
        float v = r.Rho_A;
        if (saveRes && k >= 2)
            v = static_cast<float>(r.Rho_A / karray(r, k, r.xA));
        return sp(Res2dR(v)) + ipValues(r, ip);
    };
    auto XZ = [](float x) { return Res2dR(x) + " " + GetAlt(x); };
    TextWriter w;
    long count = 0;
    const long nf = Vari.nFiles;
    // Every pair of subsets k < k1 that share an array code.
    for (long k = 1; k <= nf; ++k)
        for (long k1 = k + 1; k1 <= nf; ++k1) {
            const tDataList a = Vari.DataList[k], b = Vari.DataList[k1];
            if (a.KeyArray1 != b.KeyArray1)
                continue;
            int ne = 0;
            // The number of electrodes written per code; other codes are skipped.
            switch (a.KeyArray1) {
            case 1: ne = 2; break;
            case 4: case 5: ne = 3; break;
            case 2: case 3: case 6: case 7: case 8: case 9: case 10: ne = 4; break;
            default: ne = 0; break;
            }
            if (ne == 0)
                continue;
            for (long i = a.nData1; i <= a.NdataLst; ++i) {
                const tData1 &ri = D[i];
                // Readings with KeyArr1 8 and bad readings of the first subset are skipped.
                if (ri.KeyArr1 == 8 || IsBadValue(ri))
                    continue;
                for (long j = b.nData1; j <= b.NdataLst; ++j) {
                    const tData1 &rj = D[j];
                    // Readings are paired by spacing level and picket, not by x; each match gives
                    // one line, and one reading can match several.
                    if (rj.nABi != ri.nABi || rj.nPKi != ri.nPKi || IsBadValue(rj))
                        continue;
                    std::string s;
                    if (ne == 2)
                        s = "2 " + XZ(ri.xA) + " " + XZ(ri.xM);
                    else if (ne == 3)
                        s = "3 " + XZ(ri.xA) + " " + XZ(ri.xM) + " " + XZ(ri.xN);
                    else
                        s = "4 " + XZ(ri.xA) + " " + XZ(ri.xB) + " " + XZ(ri.xM) + " " + XZ(ri.xN);
                    // The electrodes of ri, then the value of ri and that of rj.
                    w.line(s + V(ri, ne) + " " + V(rj, ne));
                    ++count;
                }
            }
        }
    w.save(fileName);
    // The file is saved even with no lines; the count of control lines is returned.
    return count;
}
