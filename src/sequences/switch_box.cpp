/*
 * Checks that the electrode line suits a switch box, builds the ".swi" and "_sw.dat" texts with
 * electrode numbers counted from the electrode at X = 0, and writes both as one set.
 * writeSwitchBoxFiles runs electrodeXs, then SwitchBoxRefusal, then SwitchBoxTexts on
 * goodQuadripoles, so the texts are built only when the reference is electrode n + 1.
 * ClearElectrodes edits the shared Vari tables in place: the electrode records, the quadripoles'
 * numbers, numbEl_All and the electrode counts.
 */
#include "sequences/switch_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "platform/SafeWrite.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"
#include "sequences/SaveDialog.h"
#include "sequences/SeqCommon.h"

const char *const SwitcherNoZeroText = "Для коммутатора Х первого электрода должна быть равна нулю";

long SwitchReference(const std::vector<float> &x)
{
    const long count = static_cast<long>(x.size());
    // Only electrodes 1..count - 1 are searched, so the last electrode is never the reference; x
    // is 0-based, hence x[e - 1].
    for (long e = 1; e <= count - 1; ++e)
        if (std::fabs(x[static_cast<std::size_t>(e - 1)]) <= 0.001f)
            return e;
    return 0;
}

std::string SwitchBoxRefusal(const std::vector<float> &x)
{
    const long ref = SwitchReference(x);
    if (ref == 0)
        return SwitcherNoZeroText;
    // With integer division, 30 or 31 electrodes both give n = 10, so the reference must be
    // electrode 11.
    const long n = static_cast<long>(x.size()) / 3;
    if (ref == n + 1)
        return {};
    return std::string(SwitcherNoZeroText) + "\n" + "Electrode " + std::to_string(ref) +
           " is at X = 0; the switch box needs electrode " + std::to_string(n + 1) +
           ", the first of its middle set (" + std::to_string(x.size()) + " electrodes, " + std::to_string(n) +
           " a set), there.";
}

// With reference 11 (o = 10), electrode 11 becomes "1", 10 becomes "0" and 5 becomes "-5".
std::string CorrectedNumber(long e, long o) { return e == 0 ? std::string("0") : std::to_string(e - o); }

namespace {

// A fixed number of decimals (no "-0").
std::string decimalText(float v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double r = std::round(static_cast<double>(v) * scale) / scale;
    // This resets a negative zero: -0.04 at one decimal rounds to -0.0 and would print as "-0.0";
    // after the reset it prints as "0.0".
    if (r == 0)
        r = 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// The display form of the program's windows.
std::string displayText(float v) { return RealToStrFig(v, 0); }

const char *const AbsentPosition = "99999.99";

} // namespace

tSwitchBoxTexts SwitchBoxTexts(const std::vector<float> &x, const std::vector<tDispositif> &quads, long reference)
{
    const long count = static_cast<long>(x.size());
    const long n = count / 3;
    const long o = reference - 1;
    // Electrode 0 (absent) must never reach xOf. The position lambda and the datum point code test
    // for 0 before calling it.
    auto xOf = [&](long e) {
        if (e < 1 || e > count)
            throw RangeError("Range check error (electrode " + std::to_string(e) + " outside 1.." +
                             std::to_string(count) + ")");
        return x[static_cast<std::size_t>(e - 1)];
    };
    auto number = [o](long e) { return CorrectedNumber(e, o); };

    TextWriter swi;
    swi.line("# X Y Z");
    // The middle set n+1..2n is listed as 1..n. This matches CorrectedNumber only because the
    // refusal check made the reference n + 1; for 30 electrodes, electrodes 11..20 are listed as
    // 1..10.
    for (long t = n + 1; t <= 2 * n; ++t)
        swi.line(std::to_string(t - n) + "\t" + displayText(xOf(t)) + " 0 0");
    swi.line("# A B M N");

    TextWriter dat;
    dat.line("#\t_nb\t_na\t_nM\t_nN\tSpa.2\tSpa.1\tSpa.3\tSpa.4\t_pk\t_ao\t_k");
    dat.line("#\tnB\tnA\tnM\tnN\txB\txA\txM\txN\tPK\tAO\tK");

    long q = 0;
    for (const tDispositif &d : quads) {
        ++q;
        const std::string numbers =
            number(d.eA) + "\t" + number(d.eB) + "\t" + number(d.eM) + "\t" + number(d.eN);
        swi.line(std::to_string(q) + "\t" + numbers);

        auto position = [&](long e) { return e == 0 ? std::string(AbsentPosition) : decimalText(xOf(e), 1); };
        // The datum point between the potential electrodes present.
        float pk = 0;
        // Both potential electrodes present gives their midpoint (M at 2.0 and N at 3.0 give 2.5);
        // one present gives its own x; neither gives 0.
        if (d.eM != 0 && d.eN != 0)
            pk = (xOf(d.eM) + xOf(d.eN)) / 2;
        else if (d.eM != 0 || d.eN != 0)
            pk = xOf(d.eM != 0 ? d.eM : d.eN);
        // AO is measured from B, or from A when B is absent; with both absent the placeholder text
        // is written.
        const long from = d.eB != 0 ? d.eB : d.eA;
        const std::string ao = from != 0 ? displayText(std::fabs(pk - xOf(from))) : std::string(AbsentPosition);
        dat.line(std::to_string(q) + "\t" + numbers + "\t" + position(d.eA) + "\t" + position(d.eB) + "\t" +
                 position(d.eM) + "\t" + position(d.eN) + "\t" + decimalText(pk, 2) + "\t" + ao + "\t" +
                 displayText(d.K));
    }
    return {swi.text(), dat.text()};
}

std::string SwiFileName(const std::string &name) { return ChangeFileExt(name, ".swi"); }

std::string SwDatFileName(const std::string &name)
{
    const std::string ext = ExtractFileExt(name);
    // Only the extension is stripped: "line.ini" becomes "line_sw.dat".
    return name.substr(0, name.size() - ext.size()) + "_sw.dat";
}

std::vector<float> electrodeXs()
{
    // The count is held within 0..Electrode.size(), so a Config count larger than the table reads
    // no further.
    const long count = std::clamp<long>(Vari.Config.nElectrod, 0, static_cast<long>(Vari.Electrode.size()));
    std::vector<float> x;
    x.reserve(static_cast<std::size_t>(count));
    for (long e = 1; e <= count; ++e)
        x.push_back(Vari.Electrode[e].x);
    return x;
}

std::vector<float> switcherXs(bool reopened)
{
    std::vector<float> x = electrodeXs();
    // y replaces x only for a re-opened file with the exchange on, at least two electrodes and a
    // single shared x. In that case ShiftX is not added.
    const bool alongY = reopened && Vari.Key_XY_exch && x.size() >= 2 &&
                        std::all_of(x.begin(), x.end(), [&x](float v) { return v == x.front(); });
    for (std::size_t i = 0; i < x.size(); ++i) {
        float &v = x[i];
        v = alongY ? Vari.Electrode[static_cast<long>(i) + 1].y : v + Vari.ShiftX;
        if (reopened)
            v = static_cast<float>(std::round(static_cast<double>(v) * 100) / 100);
    }
    return x;
}

std::vector<tDispositif> goodQuadripoles()
{
    // readingOf[q] holds the first reading of the last load that carries quadripole q. Later
    // readings of the same quadripole, and numbers outside 1..nq, are ignored.
    const long nq = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
    std::vector<long> readingOf(static_cast<std::size_t>(std::max<long>(nq, 0)) + 1, 0);
    const long F = firstOfLastLoad(), L = Vari.nFiles;
    if (L >= 1 && F >= 1 && F <= L) {
        // Readings stop at the smallest of the last subset's end, Ndata and the size of Data.
        const long last = std::min<long>({static_cast<long>(Vari.DataList[L].NdataLst), static_cast<long>(Vari.Ndata),
                                          static_cast<long>(Vari.Data.size())});
        for (long n = std::max<long>(Vari.DataList[F].nData1, 1); n <= last; ++n) {
            const long q = Vari.Data[n].nDatai;
            if (q >= 1 && q <= nq && readingOf[static_cast<std::size_t>(q)] == 0)
                readingOf[static_cast<std::size_t>(q)] = n;
        }
    }
    std::vector<tDispositif> out;
    for (long q = 1; q <= nq; ++q) {
        const long n = readingOf[static_cast<std::size_t>(q)];
        // A quadripole is kept only when some reading carries it and that reading is not bad, and
        // it keeps its Quadro order.
        if (n != 0 && !IsBadValue(n))
            out.push_back(Vari.Quadro[q]);
    }
    return out;
}

bool writeSwitchBoxFiles(const std::string &electreName)
{
    const std::vector<float> x = electrodeXs();
    const std::string refusal = SwitchBoxRefusal(x);
    if (!refusal.empty()) {
        prompter().messageUtf8(refusal, Prompter::Warning);
        return false;
    }
    // The reference is computed again here; the refusal test above has already proved that it is n
    // + 1.
    const tSwitchBoxTexts t = SwitchBoxTexts(x, goodQuadripoles(), SwitchReference(x));
    // Both switch-box files are put in place together, or neither is.
    safewrite::FileSet set;
    set.add(SwiFileName(electreName), t.Swi);
    set.add(SwDatFileName(electreName), t.Dat);
    set.commit();
    return true;
}

long ClearElectrodes()
{
    // Only a loaded sequence (Status 2) with at least one subset is changed; otherwise 0 is
    // returned.
    if (Vari.Status != 2 || Vari.nFiles < 1)
        return 0;
    const long F = std::max<long>(firstOfLastLoad(), 1), L = Vari.nFiles;
    // IndexList is 0-based, so adding 1 gives the subset number that is compared with F..L.
    const long active = Vari.IndexList + 1;
    const bool activeInLastLoad = active >= F && active <= L;
    // The electrode table belongs to the last load.
    long count = activeInLastLoad ? Vari.Config.nElectrod : Vari.ConfigList[L].nElectrod;
    count = std::clamp<long>(count, 0, static_cast<long>(Vari.Electrode.size()));
    if (count < 1)
        return 0;

    const long nq = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
    // The flags are indexed by the electrodes' numbers before any removal; numbers outside
    // 1..count mark nothing.
    std::vector<bool> used(static_cast<std::size_t>(count) + 1, false);
    for (long q = 1; q <= nq; ++q) {
        const tDispositif &d = Vari.Quadro[q];
        for (long e : {d.eA, d.eB, d.eM, d.eN})
            if (e >= 1 && e <= count)
                used[static_cast<std::size_t>(e)] = true;
    }

    auto lower = [](std::int16_t &v, long e) {
        if (v > e)
            --v;
    };
    long removed = 0;
    // Working downward keeps every electrode below e at its old number, so the used flags still
    // hold for the electrodes not yet visited.
    for (long e = count; e >= 1; --e) {
        if (used[static_cast<std::size_t>(e)])
            continue;
        // last is the table's current end after the earlier removals; the records after e move one
        // place forward into the gap.
        const long last = count - removed;
        for (long i = e; i < last; ++i) {
            Vari.Electrode[i] = Vari.Electrode[i + 1];
            // numb is lowered only when it matched its old place, so a different numbering is
            // kept.
            if (Vari.Electrode[i].numb == i + 1)
                Vari.Electrode[i].numb = static_cast<std::int16_t>(i);
        }
        Vari.Electrode[last] = tElectrode{};
        for (long q = 1; q <= nq; ++q) {
            tDispositif &d = Vari.Quadro[q];
            // Every number above e drops by one. For example, removing electrode 5 turns a B of 7
            // into 6.
            lower(d.eA, e);
            lower(d.eB, e);
            lower(d.eM, e);
            lower(d.eN, e);
        }
        for (long i = 1; i <= static_cast<long>(Vari.numbEl_All.size()); ++i)
            lower(Vari.numbEl_All[i], e);
        ++removed;
    }
    if (removed == 0)
        return 0;
    const auto left = static_cast<std::int16_t>(count - removed);
    // The new count goes to every subset of the last load, and to Config only when the active
    // subset is one of them: 24 electrodes with 3 removed leave 21.
    for (long s = F; s <= L; ++s)
        Vari.ConfigList[s].nElectrod = left;
    if (activeInLastLoad)
        Vari.Config.nElectrod = left;
    return removed;
}
