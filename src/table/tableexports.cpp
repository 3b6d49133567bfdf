/*
 * Turns the table window's readings and the inverted model into tab-separated clipboard texts,
 * sheet tables and files: a sounding curve from the section, a model column at one position, one
 * layer across positions, per-time-set differences, spacing readings with their geometric means,
 * and the mean model. The text builders collect lines in Lines, each ending with Eol, and return
 * nothing when the data state lacks what they need. MakeResultsWorkbook fills the shared
 * aDataExcel once per layer through the sheet forms of CopyRes2Click and CopyDiffClick, and gives
 * each layer a workbook page of its own. ToolButton8Click reads a plan file with ReadPlanText,
 * names the output with PlanOutputName and writes PlanPointsText, which places each reading of the
 * active array on the plan's line.
 */
#include "table/tableexports.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "datamodel/BadReadings.h"
#include "datamodel/Clip.h"
#include "datamodel/IPwindows.h"
#include "datamodel/NumberFormat.h"
#include "platform/InputTap.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

// Sheet that MakeResultsWorkbook refills for each layer before inserting it into a page; once the
// loop has run it holds the top layer's table (j = 1, filled last).
tSheetTable aDataExcel;

namespace {

// Section values at or below this count as empty cells: they are skipped when one location is
// copied and left out of the averages.
constexpr float EmptyLimit = -1e14f;

std::string rs(float v) { return RealToStr(v); }
std::string rs(double v) { return RealToStr(static_cast<float>(v)); }

// A single's shortest decimal as a double, so a sheet shows 0.1, not
// 0.100000001490116 (both ways without the locale, which the program's
// windows set: under a German one strtod read "0.1" as 0).
double num(float v)
{
    char buf[32];
    // Example: for 0.1f, to_chars writes "0.1", the shortest text that reads back as the same
    // single, and from_chars then reads that text as the double 0.1.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// Text built line by line; each add appends the line and then Eol, so a finished text always ends
// with a line break.
struct Lines
{
    std::string t;
    void add(const std::string &line)
    {
        t += line;
        t += Eol;
    }
};

// The header of a column per time set: the first column's name, then
// "Ro_" and each set's time.
std::string timeSetsHeader(const char *first)
{
    // With time sets at 0 and 10 this gives the first name, then one tab-separated "Ro_" column
    // per set, in the form "H\tRo_0\tRo_10" as RealToStr writes the times.
    std::string h = first;
    for (long t = 1; t <= Vari.nTimeFiles; ++t)
        h += "\tRo_" + rs(Vari.Times[t]);
    return h;
}

// Array codes 2, 4 and 5 copy an MN column between AB and the value.
bool threeColumnArray(int code) { return code == 2 || code == 4 || code == 5; }

// A model exists only with KeyRo set and at least one layer and one position; the means below
// divide by nVES, which this keeps above 0.
bool haveModel() { return Vari.KeyRo && Vari.nL >= 1 && Vari.nVES >= 1; }
bool layerChosen(long j) { return haveModel() && j >= 1 && j <= Vari.nL; }

// The depth below the last layer, kept in the model's depth table.
void extrapolateBottom()
{
    // Writes H[nL] so that midDepth(nL) has a bottom: with two or more layers the last thickness
    // is repeated (H 6 and 10 give 14); with one layer H[1] = 2 * H[0]. Every later reader of H
    // sees the changed value.
    const long nL = Vari.nL;
    if (nL >= 2)
        Vari.H[nL] = 2 * Vari.H[nL - 1] - Vari.H[nL - 2];
    else
        Vari.H[nL] = 2 * Vari.H[nL - 1];
}

// Middle of layer j, between its top H[j-1] and its bottom H[j]; the last layer needs
// extrapolateBottom first.
float midDepth(long j) { return (Vari.H[j - 1] + Vari.H[j]) / 2; }

std::string quoted(const std::string &s) { return "\"" + s + "\""; }

// Readings of the subsets of the active array code.
template <class F>
void forActiveReadings(F f)
{
    // Subsets are walked in order, so readings come in series order; each subset's range is
    // clipped to 1..Ndata, and bad readings are skipped.
    for (long s = 1; s <= Vari.nFiles; ++s) {
        const tDataList &d = Vari.DataList[s];
        if (d.KeyArray1 != Vari.KeyArray)
            continue;
        for (long n = d.nData1; n <= d.NdataLst && n <= Vari.Ndata; ++n)
            if (n >= 1 && !IsBadValue(n))
                f(Vari.Data[n]);
    }
}

std::string replaceExtension(const std::string &name, const std::string &ext)
{
    // A dot counts as the extension only after the last slash or backslash: "a/b.txt" with
    // "_inv.xlsx" gives "a/b_inv.xlsx", while "dir.v/name" simply gets the extension appended.
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return name.substr(0, dot) + ext;
    return name + ext;
}

}   // namespace

// ------------------------------------------------------------ VES curve

std::optional<std::string> CopyVESExecute(const tProf &ProfSec, float x1, float x2, bool oneLocation)
{
    // Both counts are clipped to the section table, so ProfSec is never read past its rows or
    // columns; if either count is empty, nothing is copied.
    const long nV = std::min<long>(Vari.nVESsec, ProfSec.rows());
    const long nA = std::min<long>(Vari.nABsec, ProfSec.cols());
    if (nV < 1 || nA < 1)
        return std::nullopt;
    const bool three = threeColumnArray(Vari.KeyArray);
    Lines out;
    // One output line per level: AB, then MN for three-column arrays, then the value, all
    // tab-separated.
    auto level = [&](long i, float v) {
        std::string l = rs(Vari.ABsec[i]);
        if (three)
            l += Tab + rs(Vari.MNsec[i]);
        out.add(l + Tab + rs(v));
    };
    if (oneLocation) {
        // One location: the section position nearest the middle of x1..x2, measured from PkSec -
        // 0.01; on a tie the earlier position stays.
        const float x = (x1 + x2) / 2;
        long s = 1;
        for (long k = 2; k <= nV; ++k)
            if (std::fabs(Vari.PkSec[k] - 0.01f - x) < std::fabs(Vari.PkSec[s] - 0.01f - x))
                s = k;
        // The position comes first, in quotes, followed by each level whose value lies above
        // EmptyLimit.
        out.add(quoted(rs(Vari.PkSec[s])));
        for (long i = 1; i <= nA; ++i)
            if (ProfSec(s, i) > EmptyLimit)
                level(i, ProfSec(s, i));
        return out.t;
    }
    // Signed values (chargeability, misfits) are averaged as they are; a
    // geometric mean takes only the values above 0.
    const bool arithmetic = Vari.IPMode || Vari.smMode == smMisfitRo || Vari.smMode == smMisfitIP;
    // Range mode takes positions strictly inside x1..x2, widened by 0.01 on each side; x1 and x2
    // may be given in either order.
    const float lo = std::min(x1, x2) - 0.01f, hi = std::max(x1, x2) + 0.01f;
    out.add(quoted(rs(x1) + ".." + rs(x2)));
    for (long i = 1; i <= nA; ++i) {
        double sum = 0;
        long count = 0;
        for (long s = 1; s <= nV; ++s) {
            const float pk = Vari.PkSec[s];
            const float v = ProfSec(s, i);
            if (!(pk > lo && pk < hi) || v <= EmptyLimit)
                continue;
            if (arithmetic) {
                sum += v;
            } else {
                // Geometric mean: values 10 and 1000 give exp((ln 10 + ln 1000) / 2) = 100. Values
                // of 0 or below are neither summed nor counted.
                if (v <= 0)
                    continue;
                sum += std::log(static_cast<double>(v));
            }
            ++count;
        }
        // A level without any counted value gets no line at all.
        if (count > 0)
            level(i, static_cast<float>(arithmetic ? sum / count : std::exp(sum / count)));
    }
    return out.t;
}

// ------------------------------------------------------------ the model

std::optional<std::string> bTimeCopyClick(float xTop, float xBottom)
{
    if (!haveModel())
        return std::nullopt;
    // The model position nearest the middle of xTop..xBottom; ties keep the earlier one.
    const float x = (xTop + xBottom) / 2;
    long p = 1;
    for (long k = 2; k <= Vari.nVES; ++k)
        if (std::fabs(Vari.Pk[k] - x) < std::fabs(Vari.Pk[p] - x))
            p = k;
    Lines out;
    out.add(quoted(rs(Vari.Pk[p])));
    // H[nL] must be set before the midpoints are taken, because the last layer's midpoint reads
    // it.
    extrapolateBottom();
    const long nT = Vari.nTimeFiles;
    // Without time sets there is one Ro column; with them there is one column per set, read from
    // Ro_Time at the same position.
    if (nT <= 0) {
        out.add("H\tRo");
        for (long j = 1; j <= Vari.nL; ++j)
            out.add(rs(midDepth(j)) + Tab + rs(Vari.Ro(p, j)));
    } else {
        out.add(timeSetsHeader("H"));
        for (long j = 1; j <= Vari.nL; ++j) {
            std::string l = rs(midDepth(j));
            for (long t = 1; t <= nT; ++t)
                l += Tab + rs(Vari.Ro_Time[t](p, j));
            out.add(l);
        }
    }
    return out.t;
}

// Depth interval of layer j, top then bottom; the last layer is open below ("-inf"), and a j
// outside 1..nL gives an empty text.
std::string DepthRangeText(long j)
{
    if (j < 1 || j > Vari.nL)
        return {};
    if (j == Vari.nL)
        return rs(Vari.H[j - 1]) + "-inf";
    return rs(Vari.H[j - 1]) + "-" + rs(Vari.H[j]);
}

// Layer j across all model positions: the depth range line, then X with Ro (and IP when KeyIP is
// set), or X with one Ro column per time set.
std::optional<std::string> CopyRes2Click(long j)
{
    if (!layerChosen(j))
        return std::nullopt;
    Lines out;
    out.add(DepthRangeText(j));
    const long nT = Vari.nTimeFiles;
    if (nT <= 0) {
        out.add(Vari.KeyIP ? "X\tRo\tIP" : "X\tRo");
        for (long p = 1; p <= Vari.nVES; ++p) {
            std::string l = rs(Vari.Pk[p]) + Tab + rs(Vari.Ro(p, j));
            if (Vari.KeyIP)
                l += Tab + rs(Vari.Eta(p, j));
            out.add(l);
        }
    } else {
        out.add(timeSetsHeader("X"));
        for (long p = 1; p <= Vari.nVES; ++p) {
            std::string l = rs(Vari.Pk[p]);
            for (long t = 1; t <= nT; ++t)
                l += Tab + rs(Vari.Ro_Time[t](p, j));
            out.add(l);
        }
    }
    return out.t;
}

// Same table as the text form but without the depth range line: row 1 holds the headings and row p
// + 1 holds position p. Numbers go in through num, so the cells show short decimals.
bool CopyRes2Click(long j, tSheetTable &sheet)
{
    if (!layerChosen(j))
        return false;
    const int nV = static_cast<int>(Vari.nVES);
    const int nT = static_cast<int>(Vari.nTimeFiles);
    if (nT <= 0) {
        const bool ip = Vari.KeyIP != 0;
        sheet.resize(nV + 1, ip ? 4 : 3);
        sheet(1, 1) = std::string("X");
        sheet(1, 2) = std::string("Ro");
        // The Log10(Ro) column: for example, Ro 100 gives 2.
        sheet(1, 3) = std::string("Log10(Ro)");
        if (ip)
            sheet(1, 4) = std::string("IP");
        for (int p = 1; p <= nV; ++p) {
            const float ro = Vari.Ro(p, j);
            sheet(p + 1, 1) = num(Vari.Pk[p]);
            sheet(p + 1, 2) = num(ro);
            if (ro > 0)   // no logarithm of 0 or below: the cell stays empty
                sheet(p + 1, 3) = num(static_cast<float>(std::log10(static_cast<double>(ro))));
            if (ip)
                sheet(p + 1, 4) = num(Vari.Eta(p, j));
        }
    } else {
        // With time sets, column 1 is X and column t + 1 is set t, so the sheet is nT + 1 columns
        // wide.
        sheet.resize(nV + 1, nT + 1);
        sheet(1, 1) = std::string("X");
        for (int t = 1; t <= nT; ++t)
            sheet(1, t + 1) = "Ro_" + rs(Vari.Times[t]);
        for (int p = 1; p <= nV; ++p) {
            sheet(p + 1, 1) = num(Vari.Pk[p]);
            for (int t = 1; t <= nT; ++t)
                sheet(p + 1, t + 1) = num(Vari.Ro_Time[t](p, j));
        }
    }
    return true;
}

// ---------------------------------------------------------- differences

namespace {
// Time set t against the first at position p, in percent; nothing when the
// first is 0.
std::optional<float> difference(long t, long p, long j)
{
    // Example: Ro 50 in the first set and 60 in set t give 100 * (60 - 50) / 50 = 20. A result
    // that is not finite gives nothing, which leaves its cell empty.
    const double r1 = Vari.Ro_Time[1](p, j), rt = Vari.Ro_Time[t](p, j);
    if (r1 == 0)
        return std::nullopt;
    const double d = 100.0 * (rt - r1) / r1;
    if (!std::isfinite(d))
        return std::nullopt;
    return static_cast<float>(d);
}
}   // namespace

// Differences of each later time set (2..nT) against the first, for layer j at every position;
// with only one set, just the X column is written.
std::optional<std::string> CopyDiffClick(long j)
{
    if (!layerChosen(j) || Vari.nTimeFiles < 1)
        return std::nullopt;
    const long nT = Vari.nTimeFiles;
    Lines out;
    out.add(DepthRangeText(j));
    std::string h = "X";
    for (long t = 2; t <= nT; ++t)
        h += "\tDif_" + rs(Vari.Times[t]);
    out.add(h);
    for (long p = 1; p <= Vari.nVES; ++p) {
        std::string l = rs(Vari.Pk[p]);
        for (long t = 2; t <= nT; ++t) {
            l += Tab;
            // An empty difference still gets its tab, so the later columns stay aligned.
            if (auto d = difference(t, p, j))
                l += rs(*d);
        }
        out.add(l);
    }
    return out.t;
}

bool CopyDiffClick(long j, tSheetTable &sheet)
{
    if (!layerChosen(j) || Vari.nTimeFiles < 1)
        return false;
    const int nV = static_cast<int>(Vari.nVES);
    const int nT = static_cast<int>(Vari.nTimeFiles);
    // Rows are the depth range, the headings, then one row per position (row p + 2). Columns are
    // X, then set t in column t, so sets 2..nT fill columns 2..nT and the sheet is nT columns
    // wide.
    sheet.resize(nV + 2, nT);
    sheet(1, 1) = DepthRangeText(j);
    for (int t = 2; t <= nT; ++t)
        sheet(1, t) = std::string();
    sheet(2, 1) = std::string("X");
    for (int t = 2; t <= nT; ++t)
        sheet(2, t) = "Dif_" + rs(Vari.Times[t]);
    for (int p = 1; p <= nV; ++p) {
        sheet(p + 2, 1) = num(Vari.Pk[p]);
        for (int t = 2; t <= nT; ++t)
            if (auto d = difference(t, p, j))
                sheet(p + 2, t) = num(*d);
    }
    return true;
}

// -------------------------------------------------------------- spacing

std::optional<std::string> CopySpacingClick(int k, const std::string &itemText)
{
    // Nothing is copied before data state 2.
    if (Vari.Status < 2)
        return std::nullopt;
    Lines out;
    // A chosen list item k (0-based) starts with its text and the array's name; an array code
    // beyond nArraysMax takes name 0.
    if (k >= 0)
        out.add(itemText + Tab + Arrays[Vari.KeyArray <= nArraysMax ? Vari.KeyArray : 0]);
    // With time sets only that title line is copied, and nothing at all when no item is chosen.
    if (Vari.nTimeFiles >= 1) {
        if (out.t.empty())
            return std::nullopt;
        return out.t;
    }
    // No item chosen (k < 0): the spacing list itself, as AB and MN.
    if (k < 0) {
        out.add("AB\tMN");
        for (long i = 1; i <= Vari.nAB; ++i)
            out.add(rs(Vari.AB[i]) + Tab + rs(Vari.MN[i]));
        return out.t;
    }
    std::string h = "X\tRo_app";
    if (Vari.KeyIP)
        h += "\tIP";
    for (long w = 1; w <= Vari.nIPtimes; ++w)
        h += Tab + rs(IPtimes[w]);
    out.add(h);
    forActiveReadings([&](const tData1 &r) {
        // List item k is spacing index k + 1. Only readings of active-array subsets on that
        // spacing are copied, with x to two decimals and one column per IP time window.
        if (r.nABi != k + 1)
            return;
        std::string l = FixedDecimals(r.xi, 2) + Tab + rs(r.Rho_A);
        if (Vari.KeyIP)
            l += Tab + rs(r.Eta_A);
        for (long w = 1; w <= Vari.nIPtimes; ++w)
            l += Tab + rs(r.IPtime[w]);
        out.add(l);
    });
    return out.t;
}

std::optional<std::string> ToolButton12Click()
{
    // Needs a data state above 2 and at least one spacing.
    if (Vari.Status <= 2 || Vari.nAB < 1)
        return std::nullopt;
    std::vector<double> sum(static_cast<std::size_t>(Vari.nAB + 1), 0.0);
    std::vector<long> count(static_cast<std::size_t>(Vari.nAB + 1), 0);
    // Geometric mean of Rho_A per spacing over every good reading in the series, whatever its
    // subset. A reading is skipped if its spacing index lies outside 1..nAB or its Rho_A is not
    // above 0, which includes NaN.
    for (long n = 1; n <= Vari.Ndata; ++n) {
        const tData1 &r = Vari.Data[n];
        if (IsBadValue(n) || r.nABi < 1 || r.nABi > Vari.nAB || !(r.Rho_A > 0))
            continue;
        sum[static_cast<std::size_t>(r.nABi)] += std::log(static_cast<double>(r.Rho_A));
        ++count[static_cast<std::size_t>(r.nABi)];
    }
    Lines out;
    out.add("R\tMN\tRo_app");
    for (long i = 1; i <= Vari.nAB; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Spacings without a reading get no line; the first column holds AB under the heading R.
        if (count[u] > 0)
            out.add(rs(Vari.AB[i]) + Tab + rs(Vari.MN[i]) + Tab + rs(std::exp(sum[u] / count[u])));
    }
    return out.t;
}

std::optional<std::string> CopyMeanModelClick(const std::string &openFileName)
{
    // Only for a single model without time sets; haveModel keeps nVES above 0, so the IP means
    // below never divide by 0.
    if (Vari.nTimeFiles >= 1 || !haveModel())
        return std::nullopt;
    const bool ip = Vari.KeyIP != 0;
    Lines out;
    out.add(openFileName);
    out.add(ip ? "H\tRo_mean\tRo_Min\tRo_max\tDisp\tIP_mean\tIP_Min\tIP_max\tDisp"
               : "H\tRo_mean\tRo_Min\tRo_max\tDisp");
    // H[nL] is needed for the last layer's midpoint.
    extrapolateBottom();
    const long nV = Vari.nVES;
    for (long j = 1; j <= Vari.nL; ++j) {
        std::string l = rs(midDepth(j));
        // Positions of 0 or below have no logarithm and are left out.
        double sl = 0;
        long n = 0;
        for (long p = 1; p <= nV; ++p)
            if (Vari.Ro(p, j) > 0) {
                sl += std::log(static_cast<double>(Vari.Ro(p, j)));
                ++n;
            }
        if (n > 0) {
            // m is the geometric mean and d the geometric spread, exp of the RMS log deviation.
            // Values 10 and 1000 give m = 100 and d = 10, so the columns read 100, 10, 1000 and
            // 900.
            const double m = std::exp(sl / n);
            double sq = 0;
            for (long p = 1; p <= nV; ++p)
                if (Vari.Ro(p, j) > 0) {
                    const double q = std::log(Vari.Ro(p, j) / m);
                    sq += q * q;
                }
            const double d = std::exp(std::sqrt(sq / n));
            l += Tab + rs(m) + Tab + rs(m / d) + Tab + rs(m * d) + Tab + rs(m * d - m);
        } else {
            // When no Ro is positive, four empty cells keep the IP columns in place.
            l += "\t\t\t\t";
        }
        if (ip) {
            // IP uses the arithmetic mean e and the population standard deviation s over all
            // positions, written as e, e - s, e + s and s.
            double se = 0;
            for (long p = 1; p <= nV; ++p)
                se += Vari.Eta(p, j);
            const double e = se / nV;
            double sq = 0;
            for (long p = 1; p <= nV; ++p)
                sq += (Vari.Eta(p, j) - e) * (Vari.Eta(p, j) - e);
            const double s = std::sqrt(sq / nV);
            l += Tab + rs(e) + Tab + rs(e - s) + Tab + rs(e + s) + Tab + rs(s);
        }
        out.add(l);
    }
    return out.t;
}

// Spreadsheet cell name for column Colonne and row Ligne, both counted from 1. Columns past 26
// take a leading letter, so 28 gives "AB" and 256 gives "IV"; CellTostr(28, 3) is "AB3". Beyond
// 256 columns or 65536 rows the text "DEPASSEMENT" comes back instead.
std::string CellTostr(int Colonne, int Ligne)
{
    if (Colonne < 1 || Colonne > 256 || Ligne < 1 || Ligne > 65536)
        return "DEPASSEMENT";
    const int L = (Colonne - 1) / 26;
    const char C = static_cast<char>('A' + (Colonne - 1) % 26);
    std::string s;
    if (L > 0)
        s += static_cast<char>('A' + L - 1);
    s += C;
    return s + std::to_string(Ligne);
}

// ------------------------------------------------------------ workbooks

std::string WorkbookFileName(const std::string &fileName, tWorkbookKind kind)
{
    // The given file name with its extension replaced: "_inv.xlsx" for results, "_dif2.xlsx" for
    // differences.
    return replaceExtension(fileName, kind == tWorkbookKind::Results ? "_inv.xlsx" : "_dif2.xlsx");
}

bool MakeResultsWorkbook(Spreadsheet &book, tWorkbookKind kind, const std::function<void(long j)> &step)
{
    // Gives false without a model, or for differences without time sets; after this check every
    // layer's sheet fill below succeeds.
    if (!haveModel() || (kind == tWorkbookKind::Differences && Vari.nTimeFiles < 1))
        return false;
    // The workbook's current page is renamed "Empty" first; each layer then gets a new page
    // through AddPage, named by its depth range.
    book.RenamePage("Empty");
    // Layers are visited from the deepest (nL) up to 1; step, when set, receives each layer number
    // before that layer's page is made.
    for (long j = Vari.nL; j >= 1; --j) {
        if (step)
            step(j);
        if (kind == tWorkbookKind::Results)
            CopyRes2Click(j, aDataExcel);
        else
            CopyDiffClick(j, aDataExcel);
        book.AddPage();
        book.RenamePage(DepthRangeText(j));
        book.InsertDataExcel(aDataExcel);
    }
    return true;
}

// ------------------------------------------------------ 3D presentation

namespace {

// from_chars accepts no leading '+', so one is skipped first. The whole word must be read and the
// result must be finite, so "3x" or "1e40" (beyond single range) is refused.
bool planNumber(const std::string &word, float &v)
{
    if (word.empty())
        return false;
    const char *b = word.data(), *e = b + word.size();
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

// The five numbers of a plan row, or false.
bool planRow(const std::string &line, float (&f)[5])
{
    // Five words are taken in turn from a copy of the line with GetFirstWord; any word that is not
    // a number makes the whole row unusable.
    std::string st = line, w;
    for (float &v : f) {
        GetFirstWord(st, w);
        if (!planNumber(w, v))
            return false;
    }
    return true;
}

}   // namespace

tPlanRead ReadPlanText(const std::string &text)
{
    tapInputText("plan", text);
    tPlanRead r;
    tPlan &p = r.Plan;
    std::vector<std::string> lines = textfile::splitLines(text);
    std::vector<std::array<float, 3>> rows;
    // The first line is a heading and is skipped. Rows are read until the first one that is not
    // five numbers, so any text after the numbers ends the plan.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        float f[5];
        if (!planRow(lines[i], f))
            break;
        // At most nPlanMax rows are kept; one row more sets the message and stops reading, and the
        // plan stays usable.
        if (static_cast<int>(rows.size()) == nPlanMax) {
            r.Message = "The plan holds more than " + std::to_string(nPlanMax) + " points: only the first " +
                        std::to_string(nPlanMax) + " are used";
            break;
        }
        // Only columns 1, 4 and 5 are used: the distance along the line, then X and Y.
        rows.push_back({f[0], f[3], f[4]});
    }
    // A plan listed with falling distances (last below first) is turned round, so the kept points
    // start at the smaller distance.
    if (rows.size() >= 2 && rows.back()[0] < rows.front()[0])
        std::reverse(rows.begin(), rows.end());
    for (const auto &row : rows) {
        // A row at the distance of the one before makes no segment.
        if (p.nPK > 0 && row[0] == p._PK[p.nPK])
            continue;
        // Points are stored from index 1. Because equal neighbours were dropped, the divisor of
        // the interpolation in PlanPointsText is never 0.
        ++p.nPK;
        p._PK[p.nPK] = row[0];
        p._X[p.nPK] = row[1];
        p._Y[p.nPK] = row[2];
    }
    // At least two distinct distances are needed; otherwise the message explains why and Usable
    // stays false.
    if (p.nPK < 2) {
        r.Message = "The plan needs at least two points at different distances";
        return r;
    }
    // The first and last points must differ in X or Y, because PlanPointsText divides by this
    // length to get the line's direction; a NaN length fails this test too.
    const double dx = static_cast<double>(p._X[p.nPK]) - p._X[1], dy = static_cast<double>(p._Y[p.nPK]) - p._Y[1];
    if (!(std::sqrt(dx * dx + dy * dy) > 0)) {
        r.Message = "The first and the last point of the plan coincide: the line has no direction";
        return r;
    }
    r.Usable = true;
    return r;
}

// The plan file's extension is replaced by the array title, the spacing number N (0 for all
// spacings) and ".dat".
std::string PlanOutputName(const std::string &planFile, int N)
{
    const int code = Vari.KeyArray <= nArraysMax ? Vari.KeyArray : 0;
    return replaceExtension(planFile, std::string(Titres[code]) + std::to_string(N) + ".dat");
}

std::string PlanPointsText(const tPlan &plan, int N)
{
    const int n = plan.nPK;
    if (n < 2)
        return {};
    const auto &PK = plan._PK;
    const auto &X = plan._X;
    const auto &Y = plan._Y;
    // Direction cosines of the line from the first plan point to the last; ReadPlanText has made
    // sure this length is above 0.
    const double dx = static_cast<double>(X[n]) - X[1], dy = static_cast<double>(Y[n]) - Y[1];
    const double L = std::sqrt(dx * dx + dy * dy);
    const double c = dx / L, s = dy / L;
    std::string out;
    // Segment cursor kept between readings: it moves on while x lies beyond PK[l] and back while x
    // lies before PK[l - 1], so readings in series order need little walking.
    long l = 2;
    forActiveReadings([&](const tData1 &r) {
        // N = 0 takes every spacing; otherwise only spacing index N is written.
        if (N != 0 && r.nABi != N)
            return;
        if (r.nABi < 1 || r.nABi > Vari.nAB)
            return;
        const float ab = Vari.AB[r.nABi];
        if (!(ab > 0) || !(r.Rho_A > 0))
            return;   // no logarithm
        const double x = r.xi;
        while (l < n && x > PK[l])
            ++l;
        while (l > 1 && x < PK[l - 1])
            --l;
        double px, py;
        // Inside the plan's distances the point is interpolated on segment l - 1..l. Before PK[1]
        // the cursor ends at 1, after PK[n] it ends at n, and the position is continued from that
        // end point along the whole line's direction.
        if (l > 1 && x >= PK[1] && x <= PK[n]) {
            // On the segment l - 1..l.
            const double f = (x - PK[l]) / (static_cast<double>(PK[l - 1]) - PK[l]);
            px = std::fabs(X[l - 1] - X[l]) < 0.1 ? X[l] : X[l] + f * (static_cast<double>(X[l - 1]) - X[l]);
            py = std::fabs(Y[l - 1] - Y[l]) < 0.01 ? Y[l] : Y[l] + f * (static_cast<double>(Y[l - 1]) - Y[l]);
        } else {
            // Beyond the ends: the line's direction continued.
            px = X[l] + (x - PK[l]) * c;
            py = Y[l] + (x - PK[l]) * s;
        }
        // A reading placed at a non-finite position is left out of the file.
        if (!std::isfinite(px) || !std::isfinite(py))
            return;
        // Each line holds X and Y with two decimals, -log10(AB) with three (AB 100 gives -2.000),
        // log10(Rho_A) with four, and Eta_A with three when KeyIP is set.
        std::string line = FixedDecimals(px, 2) + ' ' + FixedDecimals(py, 2) + ' ' +
                           FixedDecimals(-std::log10(static_cast<double>(ab)), 3) + ' ' +
                           FixedDecimals(std::log10(static_cast<double>(r.Rho_A)), 4);
        if (Vari.KeyIP)
            line += ' ' + FixedDecimals(r.Eta_A, 3);
        out += line;
        out += Eol;
    });
    return out;
}

tExport3D ToolButton8Click(const std::string &planFile, int spacingItem)
{
    tExport3D e;
    std::string text;
    // A plan file that cannot be read is reported as a warning, and nothing is written (Written
    // stays false).
    try {
        text = textfile::readAll(planFile);
    } catch (const IoError &err) {
        prompter().message(err.what(), Prompter::Warning);
        return e;
    }
    tPlanRead plan = ReadPlanText(text);
    // An unusable plan is reported with the file's name; the cap message of a usable plan is only
    // shown as information.
    if (!plan.Usable) {
        prompter().message(fileNameText(planFile) + ": " + plan.Message, Prompter::Warning);
        return e;
    }
    if (!plan.Message.empty())
        prompter().message(fileNameText(planFile) + ": " + plan.Message, Prompter::Information);
    // List item spacingItem (0-based) is spacing N = spacingItem + 1; a negative item means no
    // choice and gives N = 0, all spacings.
    const int N = spacingItem < 0 ? 0 : spacingItem + 1;
    e.OutputFile = PlanOutputName(planFile, N);
    // A failed write is reported as a warning and leaves Written false, even though OutputFile
    // already holds the name.
    try {
        textfile::writeAll(e.OutputFile, PlanPointsText(plan.Plan, N));
    } catch (const IoError &err) {
        prompter().message(err.what(), Prompter::Warning);
        return e;
    }
    e.Written = true;
    return e;
}
