#include "export/orvitrak.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"
#include "platform/TextFile.h"

namespace {

// Number forms of the files: R1 (one extra figure), integers, three fixed
// decimals.
std::string R1(float x) { return RealToFileStr(x, 1); }
std::string I(long n) { return std::to_string(n); }

std::string F3(float x) { return FixedDecimals(x, 3); }

char kustOf(long code) { return code >= 1 && code <= nArraysMax ? Kust[code] : ' '; }
std::string labelOf(long code) { return code >= 1 && code <= nArraysMax ? Arrays_r[code] : ""; }
std::string nameOf(long code) { return code >= 1 && code <= nArraysMax ? Arrays[code] : "array " + I(code); }

// Vari.Add_figure is 0 when the export ends, however it ends.
struct FiguresBackToZero
{
    ~FiguresBackToZero() { Vari.Add_figure = 0; }
};

// The soundings grid of one array: per cell (picket p, level s) the
// apparent resistivity (0: empty), the quality mark of the reading (100
// for a cell without one) and the chargeability.
class Soundings
{
public:
    Soundings(long nVES, long nAB)
        : nVES_(nVES), nAB_(nAB), value_(cells(), 0.0f), mark_(cells(), 100.0f), eta_(cells(), 0.0f)
    {
    }
    float &value(long p, long s) { return value_[at(p, s)]; }
    float &mark(long p, long s) { return mark_[at(p, s)]; }
    float &eta(long p, long s) { return eta_[at(p, s)]; }
    long nVES() const { return nVES_; }
    long nAB() const { return nAB_; }

private:
    std::size_t cells() const { return static_cast<std::size_t>(nVES_ * nAB_); }
    std::size_t at(long p, long s) const
    {
        if (p < 1 || p > nVES_ || s < 1 || s > nAB_)
            throw RangeError("Range check error (sounding " + I(p) + ", level " + I(s) + ")");
        return static_cast<std::size_t>((p - 1) * nAB_ + (s - 1));
    }
    long nVES_, nAB_;
    std::vector<float> value_, mark_, eta_;
};

// The subsets that index selects: -1 every subset of the code
// Vari.KeyArray, a positive index that subset.
std::vector<std::pair<long, long>> selectedReadings(long index)
{
    std::vector<std::pair<long, long>> ranges;
    const tVariState &v = Vari;
    if (v.nFiles < 1) {
        ranges.emplace_back(1, v.Ndata);
        return ranges;
    }
    for (long k = 1; k <= v.nFiles; ++k) {
        if (index > 0 ? k != index : v.DataList[k].KeyArray1 != v.KeyArray)
            continue;
        ranges.emplace_back(std::max<long>(v.DataList[k].nData1, 1),
                            std::min<long>(v.DataList[k].NdataLst, v.Ndata));
    }
    return ranges;
}

// Readings into cells: the first value as it is, a repeated cell the
// geometric mean of resistivities and the arithmetic mean of
// chargeabilities; the cell's mark is the last reading's.
void placeReadings(Soundings &g, long index)
{
    for (const auto &[first, last] : selectedReadings(index))
        for (long n = first; n <= last; ++n) {
            const tData1 &r = Vari.Data[n];
            if (IsBadValue(r))
                continue;
            const long p = r.nPKi, s = r.nABi;
            if (p < 1 || p > g.nVES() || s < 1 || s > g.nAB())
                continue;
            float &v = g.value(p, s);
            float &e = g.eta(p, s);
            if (v == 0) {
                v = r.Rho_A;
                e = r.Eta_A;
            } else {
                v = static_cast<float>(std::sqrt(static_cast<double>(v) * r.Rho_A));
                e = static_cast<float>((static_cast<double>(e) + r.Eta_A) / 2);
            }
            g.mark(p, s) = static_cast<float>(r.er);
        }
}

// Fills the gaps of every sounding below its highest filled level (that
// level becomes nABp). Levels count upward from 1, the shortest spacing:
// a level "below" another has the lower number. The empty cells are filled
// one by one from the top of the sounding down to level 1, so the level
// just above an empty cell is always filled by then. An empty cell takes,
// in this order: the geometric mean of the neighbouring pickets when every
// one that exists has a value there (picket p - 1 already filled, p + 1
// not yet); the value interpolated linearly in log(value) against
// log(spacing) between the nearest filled level below the cell and the
// level just above it, when their spacings differ (and both values are
// positive); otherwise the value of the level just above it. So a gap at
// level 1, with nothing below it, and a gap between two equal spacings
// take the level above. The chargeability of the cell follows the same
// choice with arithmetic means and a linear interpolation. Filled cells
// keep the mark 100.
void fillGaps(Soundings &g)
{
    const tVariState &v = Vari;
    for (long p = 1; p <= g.nVES(); ++p) {
        long top = 0;
        for (long s = g.nAB(); s >= 1 && top == 0; --s)
            if (g.value(p, s) != 0)
                top = s;
        Vari.nABp[p] = static_cast<std::int32_t>(top);
        for (long c = top - 1; c >= 1; --c) {
            if (g.value(p, c) != 0)
                continue;
            std::vector<long> nb;
            if (p > 1)
                nb.push_back(p - 1);
            if (p < g.nVES())
                nb.push_back(p + 1);
            bool fromNeighbours = !nb.empty();
            for (long q : nb)
                fromNeighbours = fromNeighbours && g.value(q, c) > 0;
            if (fromNeighbours) {
                double lv = 0, e = 0;
                for (long q : nb) {
                    lv += std::log(static_cast<double>(g.value(q, c)));
                    e += g.eta(q, c);
                }
                const double n = static_cast<double>(nb.size());
                g.value(p, c) = static_cast<float>(std::exp(lv / n));
                g.eta(p, c) = static_cast<float>(e / n);
                continue;
            }
            const long above = c + 1;
            long below = c - 1; // 0: nothing filled below the cell
            while (below >= 1 && g.value(p, below) == 0)
                --below;
            const bool interpolate = below >= 1 && !Equal(v.AB[below], v.AB[above]) && v.AB[below] > 0 &&
                                     v.AB[above] > 0 && v.AB[c] > 0 && g.value(p, below) > 0 &&
                                     g.value(p, above) > 0;
            if (interpolate) {
                const double lb = std::log(static_cast<double>(v.AB[below]));
                const double t =
                    (std::log(static_cast<double>(v.AB[c])) - lb) / (std::log(static_cast<double>(v.AB[above])) - lb);
                const double vb = std::log(static_cast<double>(g.value(p, below)));
                const double va = std::log(static_cast<double>(g.value(p, above)));
                g.value(p, c) = static_cast<float>(std::exp(vb + t * (va - vb)));
                g.eta(p, c) = static_cast<float>(g.eta(p, below) + t * (g.eta(p, above) - g.eta(p, below)));
                continue;
            }
            g.value(p, c) = g.value(p, above);
            g.eta(p, c) = g.eta(p, above);
        }
    }
}

// Latin-1 text into the file system's UTF-8 bytes.
std::string latin1ToUtf8(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool fileNameChar(unsigned char c)
{
    if (c < 0x20 || c == 0x7F)
        return false;
    for (char bad : std::string("/\\:*?\"<>|"))
        if (c == static_cast<unsigned char>(bad))
            return false;
    return true;
}

// The chosen name with the default extension when it has none.
std::string withExtension(const std::string &name, const std::string &ext)
{
    std::string dir, base, old;
    FSplit(name, dir, base, old);
    if (old.empty() || old == ".")
        return dir + base + "." + ext;
    return name;
}

struct Files
{
    TextWriter sounding, error, profile, model;
};

void writeSounding(Files &f, Soundings &g, const tOrviOverlap &o, bool ip, const tOrviInput &in, long nVES,
                   const tPK &PK, int entryFigures)
{
    const tVariState &v = Vari;
    const long code = v.KeyArray;
    const std::string label = labelOf(code);
    const long errE = v.Options.ErrE;
    TextWriter &d = f.sounding;
    TextWriter &e = f.error;

    d.line(in.Comment1);
    d.line(in.Comment2);
    e.line(" Errors " + in.Comment1);
    e.line(in.Comment2);
    if (o.Step == 0) {
        d.line(I(nVES) + " " + I(ip ? 1 : 0) + " " + I(v.nAB) + " " + kustOf(code) + " nVES, KeyIP, nR");
    } else {
        d.line(I(nVES) + " 0 " + I(v.nAB - o.nGate * o.Step) + " " + I(o.nGate) + " 0 " +
               (o.Step == 1 ? "_" : " ") + kustOf(code) + " nVES, KeyIP, nOverlab, Key_dU, KeyArray");
        std::string gates;
        for (long k = 1; k <= o.nGate; ++k)
            gates += " " + I(o.Gate[k] - (k - 1) * o.Step);
        d.line(gates + "  nR with overlap");
        std::string mn;
        for (long k = 1; k <= o.nGate; ++k)
            mn += RealToFileStr(v.MN[o.Gate[k]], entryFigures) + " ";
        d.line(mn + RealToFileStr(v.MN[v.nAB], entryFigures) + "  MN");
    }
    std::string spacings;
    for (long i = 1; i <= v.nAB; ++i)
        if (i == 1 || !Equal(v.AB[i], v.AB[i - 1]))
            spacings += " " + R1(v.AB[i]);
    d.line(spacings + " " + label);

    for (long p = 1; p <= nVES; ++p) {
        const long top = v.nABp[p];
        const long c = RminusGate(top, o);
        d.line(R1(PK[p]));
        d.line(I(c) + (ip ? " " + I(c) : std::string()) + "  n" + label);
        std::string values;
        for (long s = 1; s <= top; ++s)
            values += " " + R1(g.value(p, s));
        for (long k = 1; k <= o.nGate; ++k)
            if (o.Gate[k] > top)
                for (int j = 0; j < o.Step; ++j)
                    values += " 10000";
        d.line(values + " {app. resistivity}");
        if (ip) {
            std::string etas;
            for (long s = 1; s <= top; ++s)
                etas += " " + R1(g.eta(p, s));
            d.line(etas + " {app. chargeabilty}");
        }

        std::string weights = R1(PK[p]);
        for (long s = 1; s <= top; ++s) {
            const float q = g.mark(p, s);
            weights += q <= static_cast<float>(errE) ? " " + R1((100 - q) / 100) : std::string(" 0");
        }
        e.line(weights + " {1-epsion,%}");
        if (ip) {
            std::string marks;
            for (long s = 1; s <= top; ++s)
                marks += g.mark(p, s) <= static_cast<float>(errE) ? " 1 " : " 0";
            e.line(marks + " {1-epsion,%}");
        }
    }
}

void writeProfile(TextWriter &w, long nVES, const tPK &PK)
{
    w.line("-1 1");
    for (long p = 1; p <= nVES; ++p)
        w.line(R1(PK[p]));
    w.line("+");
    w.line("1 1");
    for (long p = 1; p <= nVES; ++p)
        w.line(F3(GetAlti(PK[p]).value_or(0.0f)));
    w.line("+");
}

void writeModel(TextWriter &w, long nVES, const tPK &PK, const tOrviInput &in)
{
    tVariState &v = Vari;
    v.H[0] = 0;
    w.line(in.Comment1);
    w.line(in.Comment2);
    w.line(I(nVES));
    for (long p = 1; p <= nVES; ++p) {
        w.line(R1(PK[p]));
        w.line(I(v.nL) + " 0 0");
        std::string ro;
        for (long j = 1; j <= v.nL; ++j)
            ro += (j > 1 ? " " : "") + R1(v.Ro(p, j));
        w.line(ro + " Ro");
        std::string h;
        for (long k = 1; k <= v.nL - 1; ++k)
            h += R1(v.H[k] - v.H[k - 1]) + " ";
        w.line(h + " h");
    }
}

} // namespace

bool OrviOverlap(tOrviOverlap &o)
{
    const tVariState &v = Vari;
    o = tOrviOverlap{};
    if (v.nOverlap <= 0)
        return true;
    auto same = [&](long i, long j) { return i >= 1 && j <= v.nAB && Equal(v.AB[i], v.AB[j]); };
    o.Step = 1;
    if (v.nOverlap > 1)
        for (long i = 2; i <= v.nAB; ++i)
            if (same(i - 1, i)) {
                o.Step = same(i + 1, i + 2) ? 2 : 1;
                break;
            }
    const long nGate = v.nOverlap / o.Step;
    if (nGate > FArr<long, 1, 9>::high())
        return false;
    long from = 1;
    for (long k = 1; k <= nGate; ++k) {
        long j = from;
        while (j <= v.nAB - 1 && !same(j, j + 1))
            ++j;
        if (j > v.nAB - 1)
            break;
        o.Gate[k] = j;
        o.nGate = k;
        from = j + (o.Step == 1 ? 1 : 3);
    }
    if (o.nGate == 0)
        o.Step = 0;
    return true;
}

long RminusGate(long n, const tOrviOverlap &o)
{
    long r = n;
    for (long k = 1; k <= o.nGate; ++k)
        if (o.Gate[k] <= n)
            r -= o.Step;
    return r;
}

std::string OrviSuggestedName(const tTitre &titre, const std::string &timeText, const std::string &ext)
{
    std::string t;
    for (char c : titre.str())
        if (fileNameChar(static_cast<unsigned char>(c)))
            t.push_back(c);
    std::string time;
    for (char c : timeText)
        if (fileNameChar(static_cast<unsigned char>(c)))
            time.push_back(c);
    return latin1ToUtf8("Orvi_" + t + time) + "." + ext;
}

std::string OrviCompanionName(const std::string &name, const std::string &ext)
{
    std::string dir, base, old;
    FSplit(name, dir, base, old);
    return dir + base + ext;
}

std::string OrviTimeText(long t)
{
    std::string s = "_time_" + RealToStrFig(Vari.Times[t], 0);
    if (s.size() > 40)
        s.resize(40);
    return s;
}

bool Save1array(long index, long nVES, const tPK &PK, const tOrviInput &in, const std::string &timeText,
                tOrviResult &res)
{
    tVariState &v = Vari;
    const int entryFigures = v.Add_figure;
    FiguresBackToZero figures;
    nVES = std::clamp<long>(nVES, 0, v.nABp.high());

    // The grid of this array, released when the array is done.
    Soundings g(nVES, v.nAB);
    placeReadings(g, index);
    fillGaps(g);

    tOrviOverlap o;
    if (!OrviOverlap(o)) {
        prompter().message("The array " + nameOf(v.KeyArray) + " has more than 9 overlapping spacings: " +
                               "its soundings cannot be written for Orvitrak. Delete the spacing lines you "
                               "can spare with the \"last lines\" and \"first lines\" counters of the header, "
                               "save the data (Save, DATA, Res2dInv), open the saved file and write the "
                               "soundings again.",
                           Prompter::Error);
        return false;
    }
    const bool ip = o.Step == 0 && v.KeyIP != 0;

    const bool overlap = o.Step != 0;
    const std::string ext = overlap ? "dtg" : "dat";
    const std::string filter = overlap ? "Orvi \"dtg\" format|*.dtg" : "Orvi \"dat\" format|*.dat";
    const std::optional<std::string> chosen =
        prompter().chooseFile("Orvitrak", filter, true, OrviSuggestedName(v.Config.titre, timeText, ext));
    if (!chosen || chosen->empty())
        return false;
    const std::string name = withExtension(*chosen, ext);

    // The set is written as a whole: every file beside its target first,
    // then all renamed; a failure leaves every old file as it was.
    Files f;
    writeSounding(f, g, o, ip, in, nVES, PK, entryFigures);
    const std::string errName = OrviCompanionName(name, overlap ? ".bag" : ".bar");
    writeProfile(f.profile, nVES, PK);
    const std::string dprName = OrviCompanionName(name, ".dpr");
    safewrite::FileSet set;
    set.add(name, f.sounding.text());
    set.add(errName, f.error.text());
    set.add(dprName, f.profile.text());
    std::string resName;
    if (v.KeyRo) {
        writeModel(f.model, nVES, PK, in);
        resName = OrviCompanionName(name, ".res");
        set.add(resName, f.model.text());
    }
    set.commit();
    res.Files.insert(res.Files.end(), {name, errName, dprName});
    if (!resName.empty())
        res.Files.push_back(resName);
    if (overlap) {
        // The overlap file the program makes from the old soundings.
        std::error_code ec;
        std::filesystem::remove(OrviCompanionName(name, ".dtn"), ec);
    }
    ++res.nArrays;
    return true;
}

tOrviResult Orviconverter(const tOrviInput &in)
{
    tVariState &v = Vari;
    FiguresBackToZero figures;
    tOrviResult res;
    if (v.Ndata < 1)
        return res;
    if (v.nTimeFiles == 0) {
        if (v.nFiles < 1) {
            Save1array(-1, v.nVES, v.Pk, in, "", res);
            return res;
        }
        std::set<long> done;
        for (long k = 1; k <= v.nFiles; ++k) {
            const long code = v.DataList[k].KeyArray1;
            if (!done.insert(code).second)
                continue;
            v.Config = v.ConfigList[k];
            v.KeyArray = static_cast<std::uint8_t>(code);
            Save1array(-1, v.nVES, v.Pk, in, "", res);
        }
        return res;
    }
    for (long t = 1; t <= v.nTimeFiles; ++t) {
        if (v.KeyRo && t <= v.Ro_Time.high())
            v.Ro = v.Ro_Time[t];
        const std::string timeText = OrviTimeText(t);
        for (long m = 1; m <= v.nTime; ++m) {
            const long k = (t - 1) * v.nTime + m;
            if (k > v.nFiles)
                break;
            v.Config = v.ConfigList[k];
            v.KeyArray = v.DataList[k].KeyArray1;
            Save1array(k, v.nVES, v.Pk, in, timeText, res);
        }
    }
    return res;
}
