/*
 * Writes the SensInv2D set and the Res2dMod template. sbSensClick reads the readings through a
 * merged copy and picks each subset's line form from its array code (formOf). It turns each good
 * reading into a configuration line and computes that line's geometric factor from the electrodes
 * it writes (lineOf, factor). It stores resistance = apparent resistivity / factor, builds the
 * three texts in memory and commits them together. Res2dModTXTExecute takes only its title from
 * the data and writes a fixed 72-array geometry.
 */
#include "export/sensinv2d.h"

#include <cmath>
#include <optional>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "export/res2dinv.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"
#include "platform/TextFile.h"

namespace {

constexpr double TwoPi = 6.283185307179586;

std::string R(float x) { return RealToFileStr(x, 2); }
std::string I(long n) { return std::to_string(n); }
std::string N(long n) { return RealToFileStr(static_cast<float>(n), 2); }

// One electrode of a configuration line: its number (0: absent) and x.
struct El
{
    // From GetNel for a used electrode; 0 marks one the reading does not use, which then adds no
    // term to the factor.
    long num = 0;
    float x = 0;
    bool present() const { return num != 0; }
};

// An absent electrode keeps num 0 and x 0, whatever x was passed.
El electrode(float x, bool present)
{
    El e;
    if (present) {
        e.num = GetNel(x);
        e.x = x;
    }
    return e;
}

// The configuration line and geometric factor of one reading written in
// the form of array code `code`; nullopt when the code has no form or the
// electrodes written give no factor.
struct Line
{
    std::string config;
    double K = 0;
};

// 2 pi / (ka - kb), ka from the first current electrode, kb from the
// second, each term only for electrodes present.
std::optional<double> factor(const El &a, const El &b, const El &m, const El &n)
{
    // k(c) is 1/|c − M| − 1/|c − N| for a present current electrode c, 0 for an absent one; an
    // absent M or N drops its term.
    auto k = [&](const El &c) {
        if (!c.present())
            return 0.0;
        double v = 0;
        if (m.present())
            v += 1.0 / std::fabs(static_cast<double>(c.x) - m.x);
        if (n.present())
            v -= 1.0 / std::fabs(static_cast<double>(c.x) - n.x);
        return v;
    };
    // Wenner A=0, B=30, M=10, N=20: k(A)=0.1−0.05=0.05, k(B)=0.05−0.1=−0.05, d=0.1,
    // K=2π/0.1≈62.83; pole-pole A=0, M=10 gives the same K.
    const double d = k(a) - k(b);
    // A current electrode on M or N makes a term infinite or NaN, and potential terms that cancel
    // give 0 (pole-dipole A=0, M=−10, N=10); either way there is no factor and the reading is not
    // written.
    if (d == 0 || !std::isfinite(d))
        return std::nullopt;
    return TwoPi / d;
}

enum class Form { PolePole, PoleDipole, Four, None };

// Codes 1, 4 and 5 take the pole forms; 2, 3, 6, 7 and 255 the four-electrode form; any other code
// has no form and its whole subset is left out.
Form formOf(long code)
{
    switch (code) {
    case 1: return Form::PolePole;
    case 4:
    case 5: return Form::PoleDipole;
    case 2:
    case 3:
    case 6:
    case 7:
    case 255: return Form::Four;
    default: return Form::None;
    }
}

std::optional<Line> lineOf(const tData1 &r, Form form)
{
    // Which electrodes the reading uses: B absent with fewer than four,
    // N absent with two (the classification copies A into B and M into N).
    const bool hasB = r.nElectrodes >= 4;
    const bool hasN = r.nElectrodes >= 3;
    const El A = electrode(r.xA, true), M = electrode(r.xM, true);
    const El B = electrode(r.xB, hasB), Nn = electrode(r.xN, hasN);
    Line l;
    std::optional<double> K;
    switch (form) {
    case Form::PolePole:
        // B and N are written as 0 and left out of the factor, whatever the reading's electrode
        // count.
        l.config = "4 " + I(A.num) + " 0 " + N(M.num) + " 0";
        K = factor(A, El{}, M, El{});
        break;
    case Form::PoleDipole:
        // With fewer than three electrodes N is written as 0 and the factor uses A and M only.
        l.config = "3 " + I(A.num) + " " + N(M.num) + " " + N(Nn.num);
        K = factor(A, El{}, M, Nn);
        break;
    case Form::Four: {
        // The current electrode with the smaller x first; an absent one is
        // written as 0 and stands second.
        const bool aFirst = !B.present() || r.xA <= r.xB;
        const El &first = aFirst ? A : B;
        const El &second = aFirst ? B : A;
        l.config = "4 " + I(first.num) + (second.present() ? " -" + I(second.num) : std::string(" 0")) + " " +
                   N(M.num) + " " + N(Nn.num);
        K = factor(first, second, M, Nn);
        break;
    }
    case Form::None: return std::nullopt;
    }
    if (!K)
        return std::nullopt;
    l.K = *K;
    return l;
}

} // namespace

std::string SensSuggestedName(const std::string &titre)
{
    // "ABCDEFGH" gives "_BCDEFGH"; "ABC" gives "_ABC".
    if (titre.size() >= 8)
        return "_" + titre.substr(1);
    return "_" + titre;
}

std::string SensFileName(const std::string &name, const std::string &ext)
{
    std::string dir, base, old;
    FSplit(name, dir, base, old);
    return dir + base + ext;
}

tSensResult sbSensClick(const std::string &fileName)
{
    tSensResult res;
    // Without readings Written stays false and no file is touched.
    if (Vari.Ndata < 1)
        return res;
    // Everything below, the per-subset readings included, is read from the merged copy while this
    // object lives.
    MergedDataScope merged;

    TextWriter gem, sen, imp;
    // Geometry lines: electrode number, x and that row's altitude, written for every electrode
    // even when subsets are left out.
    for (long i = 1; i <= Vari.nEl_all; ++i)
        gem.line(I(i) + " " + R(Vari.El_All[i]) + " " + Res2dAltiRow(i));

    auto subset = [&](long first, long last, long code) {
        // KeyNW forces the four-electrode form for every code, so no subset is skipped then.
        const Form form = Vari.KeyNW ? Form::Four : formOf(code);
        if (form == Form::None) {
            prompter().message("Error 1.", Prompter::Error);
            ++res.nSkipped;
            return;
        }
        for (long n = first; n <= last; ++n) {
            const tData1 &r = Vari.Data[n];
            if (IsBadValue(r))
                continue;
            const std::optional<Line> l = lineOf(r, form);
            if (!l)
                continue;
            sen.line(l->config);
            // The .sen and .imp lines are written in the same step, so they stay paired one to
            // one.
            imp.line(R(static_cast<float>(r.Rho_A / l->K)));
            ++res.nLines;
        }
    };
    // Without a subset list the whole data set is one subset under the global code; with one, each
    // subset's last reading is clamped to Ndata.
    if (Vari.nFiles < 1)
        subset(1, Vari.Ndata, Vari.KeyArray);
    for (long k = 1; k <= Vari.nFiles; ++k)
        subset(Vari.DataList[k].nData1, std::min<long>(Vari.DataList[k].NdataLst, Vari.Ndata),
               Vari.DataList[k].KeyArray1);

    // The three files are one set: all written, then all put in place.
    safewrite::FileSet set;
    set.add(fileName, gem.text());
    set.add(SensFileName(fileName, ".sen"), sen.text());
    set.add(SensFileName(fileName, ".imp"), imp.text());
    set.commit();
    // Set even when every subset was skipped; the .gem file then still lists the electrodes.
    res.Written = true;
    return res;
}

void Res2dModTXTExecute(const std::string &fileName, const std::string &comment1, const std::string &comment2)
{
    TextWriter w;
    // Status 5 uses the array title of the first subset's code (or the global code); a code
    // outside 1..nArraysMax gives an empty title line.
    if (Vari.Status != 5) {
        w.line("Res2Dmod (txt). " + comment1 + " " + comment2);
    } else {
        const long code = Vari.nFiles >= 1 ? Vari.DataList[1].KeyArray1 : Vari.KeyArray;
        w.line(code >= 1 && code <= nArraysMax ? Titres[code] : "");
    }
    for (const char *s : {"Number of arrays", "72", "Unit electrode spacing", "25",
                          "Coordinates of electrodes (xc1,zc1,xc2,zc2,xp1,zp1,xp2,zp2)"})
        w.line(s);
    // Six groups of 12: groups 1–3 put the current electrodes at x 250 and the potentials at 750,
    // groups 4–6 the reverse; C2's depth cycles 700, 775, 825.
    for (int g = 1; g <= 6; ++g) {
        const float xc = g <= 3 ? 250.0f : 750.0f;
        const float xp = g <= 3 ? 750.0f : 250.0f;
        const int gz = (g - 1) % 3;
        const float zc = gz == 0 ? 700.0f : gz == 1 ? 775.0f : 825.0f;
        // g=1, q=1 is array 1: C at 250,0 and 250,700, P at 750,500 and 750,550; g=6, q=12 is
        // array 72 with C2 at 750,825 and P at 250,775 and 250,825.
        for (int q = 1; q <= 12; ++q) {
            w.line("array " + I(12 * (g - 1) + q));
            w.line(R(xc) + " 0");
            w.line(R(xc) + " " + R(zc));
            w.line(R(xp) + " " + I(25 * q + 475));
            w.line(R(xp) + " " + I(25 * q + 525));
        }
    }
    w.line("Starting and ending x-location to calculate sensitivity values, spacing");
    w.line(R(0) + " " + R(1000) + " " + R(6.25f));
    w.line("Starting and ending z-location to calculate sensitivity values, spacing");
    w.line(R(200) + " " + R(900) + " 5");
    for (const char *s : {"Material resistivity (ohm.m)", "1", "Maximum current (Amp)", "1", "Minimum potential (mV)",
                          "0.1"})
        w.line(s);
    w.save(fileName);
}
