/*
 * Backs the data table and its charts: which columns the grid shows, the texts of their cells,
 * edits of editable cells, the quality and value limits, the VES and profile chart points and
 * axes, picking and delete-marking readings, and electrode altitude texts. Everything reads and
 * writes the shared Vari state; readings are numbered 1..Ndata, and a row shows reading i as
 * number i - n1 + 1. A cell edit, limit change or delete toggle ends with CalcBadPoints, and the
 * chart functions skip readings that IsBadValue reports. The Question functions count bad readings
 * for a trial limit without keeping it.
 */
#include "table/tablecore.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"

namespace {

bool validReading(long i) { return i >= 1 && i <= Vari.Ndata; }

std::string trimmed(std::string s)
{
    Str_Real(s);
    return s;
}

// A whole number (optional sign, digits only) in lo..hi.
bool wholeNumber(const std::string &text, long lo, long hi, long &v)
{
    std::string s = trimmed(text);
    if (s.empty())
        return false;
    const char *b = s.data(), *e = s.data() + s.size();
    // from_chars reads a leading '-' but not '+', so '+' is skipped here; "+12" gives 12, while
    // "12a" and "1.0" fail because not every character is read.
    if (*b == '+')
        ++b;
    long r = 0;
    auto res = std::from_chars(b, e, r);
    if (res.ec != std::errc() || res.ptr != e)
        return false;
    if (r < lo || r > hi)
        return false;
    v = r;
    return true;
}

float chartValue(const tData1 &d, bool ipMode) { return ipMode ? d.Eta_A : d.Rho_A; }

} // namespace

// ------------------------------------------------------------- data grid

int tTableColumns::indexOf(tTableCol k) const
{
    // The first column of that kind, or -1 when the layout lacks it.
    for (std::size_t c = 0; c < Kind.size(); ++c)
        if (Kind[c] == k)
            return static_cast<int>(c);
    return -1;
}

tTableColumns TableColumns()
{
    tTableColumns c;
    auto add = [&](tTableCol k, const char *h) {
        c.Kind.push_back(k);
        c.Header.emplace_back(h);
        // Returns the new column's index, which is kept for the IP, Ndata and SP columns.
        return c.count() - 1;
    };
    add(tTableCol::N, "N");
    add(tTableCol::PsZ, "Ps.Z");
    add(tTableCol::X, "X");
    add(tTableCol::MN, "MN");
    // Status 2 shows only the four position columns and the array coefficient.
    if (Vari.Status == 2) {
        add(tTableCol::Karr, "K arr.");
        return c;
    }
    add(tTableCol::AppRes, "App.Res.");
    add(tTableCol::Q, "q");
    // trunc lets both Status 3 and 3.5 show voltage and current. Example: Status 3.5 with IP and
    // no SP gives N, Ps.Z, X, MN, App.Res., q, V, I, IP, Ndata, so IPcol is 8 and ProNcol 9.
    if (std::trunc(Vari.Status) == 3) {
        add(tTableCol::V, "V");
        add(tTableCol::I, "I");
    }
    if (Vari.KeyIP)
        c.IPcol = add(tTableCol::IP, "IP");
    if (Vari.Status == 3.5f)
        c.ProNcol = add(tTableCol::Ndata, "Ndata");
    if (Vari.KeySP)
        c.SpNcol = add(tTableCol::SP, "SP");
    return c;
}

void RowTexts(const tTableColumns &c, long n1, long i, std::vector<std::string> &headings,
              std::vector<std::string> &cells)
{
    headings.clear();
    cells.clear();
    for (int col = 0; col < c.count(); ++col) {
        headings.push_back(c.Header[static_cast<std::size_t>(col)]);
        cells.push_back(CellText(c, n1, i, col));
    }
}

std::string CellText(const tTableColumns &c, long n1, long i, int col)
{
    // Empty text for a reading outside 1..Ndata or a column outside the layout.
    if (!validReading(i) || col < 0 || col >= c.count())
        return {};
    // One extra figure in the cells.
    const auto num = [](float v) { return RealToStrFig(v, 1); };
    const tData1 &d = Vari.Data[i];
    switch (c.Kind[static_cast<std::size_t>(col)]) {
    // Rows count from the first shown reading: n1 = 11 and i = 15 give "5".
    case tTableCol::N: return std::to_string(i - n1 + 1);
    case tTableCol::PsZ: return num(d.ri);
    case tTableCol::X: return num(d.xi);
    case tTableCol::MN: return num(d.MN_i);
    case tTableCol::Karr: return num(d.Rho_A);
    case tTableCol::AppRes:
        // Apparent resistivity outside (1e-7, 1e8) shows as "-"; ColumnShapes uses the same bounds
        // for its dash.
        if (d.Rho_A <= 1e-7f || d.Rho_A >= 1e8f)
            return "-";
        return num(d.Rho_A);
    case tTableCol::Q:
        // Status 3.5 shows the real-valued q; other states show the byte mark er as a whole
        // number.
        if (Vari.Status == 3.5f)
            return num(d.er_real);
        return std::to_string(static_cast<int>(d.er));
    case tTableCol::V: return num(d.Vdata);
    case tTableCol::I: return num(d.Idata);
    case tTableCol::IP: return num(d.Eta_A);
    case tTableCol::Ndata: return std::to_string(d.nDataPro);
    case tTableCol::SP: return num(d.SPdata);
    }
    return {};
}

namespace {

// The shapes of the whole numbers lo..hi.
void wholeShapes(long lo, long hi, std::vector<std::string> &out)
{
    // Only the two end numbers are shaped, not the numbers between them.
    out.push_back(DigitShape(std::to_string(lo)));
    out.push_back(DigitShape(std::to_string(hi)));
}

// What the cells of a column of numbers can show, gathered in one pass.
struct tRealRange
{
    // Magnitudes of the values above the zero text's bound: [0] not
    // negative, [1] negative (lo above hi while there is none).
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {0, 0};
    bool zero[2] = {false, false}; // "0", "-0"
    bool nan = false, inf = false, minusInf = false, dash = false;

    void add(float v)
    {
        const float m = std::fabs(v);
        // Finite magnitudes above 1e-8 widen the range of their sign. Everything else shows as a
        // fixed text: NAN, INF, -INF, or "0" / "-0" for values at or below that bound.
        if (static_cast<double>(m) > 1e-8 && m <= std::numeric_limits<float>::max()) {
            const int s = v < 0 ? 1 : 0;
            lo[s] = std::min(lo[s], m);
            hi[s] = std::max(hi[s], m);
            return;
        }
        if (std::isnan(v))
            nan = true;
        else if (std::isinf(v))
            (v > 0 ? inf : minusInf) = true;
        else
            zero[v < 0 ? 1 : 0] = true;
    }
    void shapes(std::vector<std::string> &out) const
    {
        for (int s = 0; s < 2; ++s) {
            // lo stays INFINITY above hi 0 until a value arrives, so a sign with no values adds no
            // shapes.
            if (lo[s] <= hi[s])
                RealToStrFigShapes(lo[s], hi[s], s == 1, 1, out);
            if (zero[s])
                out.emplace_back(s == 1 ? "-0" : "0");
        }
        if (nan)
            out.emplace_back("NAN");
        if (inf)
            out.emplace_back("INF");
        if (minusInf)
            out.emplace_back("-INF");
        if (dash)
            out.emplace_back("-");
    }
};

} // namespace

std::vector<std::vector<std::string>> ColumnShapes(const tTableColumns &c, long n1, long n2)
{
    const int nc = c.count();
    std::vector<std::vector<std::string>> out(static_cast<std::size_t>(nc));
    // The readings that have cells (CellText is empty outside 1..Ndata).
    const long a = std::max(n1, 1L), b = std::min(n2, static_cast<long>(Vari.Ndata));
    if (a > b)
        return out;
    // Every column's values gathered in one pass over the readings.
    enum class tHow : std::uint8_t { Row, Whole, Real };
    struct tColumn
    {
        tHow how = tHow::Row;
        float tData1::*real = nullptr;
        bool dashes = false; // "App.Res.": "-" outside its range
        bool ndata = false;  // whole numbers: nDataPro, or else the mark er
        long lo = 0, hi = 0;
        tRealRange range;
    };
    std::vector<tColumn> cols(static_cast<std::size_t>(nc));
    std::vector<tColumn *> reals, wholes;
    for (int k = 0; k < nc; ++k) {
        tColumn &col = cols[static_cast<std::size_t>(k)];
        float tData1::*real = nullptr;
        switch (c.Kind[static_cast<std::size_t>(k)]) {
        case tTableCol::N: break;
        case tTableCol::PsZ: real = &tData1::ri; break;
        case tTableCol::X: real = &tData1::xi; break;
        case tTableCol::MN: real = &tData1::MN_i; break;
        case tTableCol::Karr: real = &tData1::Rho_A; break;
        case tTableCol::AppRes:
            real = &tData1::Rho_A;
            col.dashes = true;
            break;
        case tTableCol::Q:
            if (Vari.Status == 3.5f)
                real = &tData1::er_real;
            else
                col.how = tHow::Whole;
            break;
        case tTableCol::V: real = &tData1::Vdata; break;
        case tTableCol::I: real = &tData1::Idata; break;
        case tTableCol::IP: real = &tData1::Eta_A; break;
        case tTableCol::Ndata:
            col.how = tHow::Whole;
            col.ndata = true;
            break;
        case tTableCol::SP: real = &tData1::SPdata; break;
        }
        if (real) {
            col.how = tHow::Real;
            col.real = real;
            reals.push_back(&col);
        } else if (col.how == tHow::Whole) {
            // Whole columns start their range at the first reading's value, so min and max only
            // ever hold values some reading has.
            col.lo = col.ndata ? static_cast<long>(Vari.Data[a].nDataPro) : static_cast<long>(Vari.Data[a].er);
            col.hi = col.lo;
            wholes.push_back(&col);
        }
    }
    // One pass over the readings feeds every column; reals and wholes point into cols, which is
    // not resized after they are filled.
    for (long i = a; i <= b; ++i) {
        const tData1 &d = Vari.Data[i];
        for (tColumn *col : reals) {
            const float v = d.*(col->real);
            // App.Res. values outside the cell range only add "-", matching CellText.
            if (col->dashes && (v <= 1e-7f || v >= 1e8f))
                col->range.dash = true;
            else
                col->range.add(v);
        }
        for (tColumn *col : wholes) {
            const long v = col->ndata ? static_cast<long>(d.nDataPro) : static_cast<long>(d.er);
            col->lo = std::min(col->lo, v);
            col->hi = std::max(col->hi, v);
        }
    }
    for (int k = 0; k < nc; ++k) {
        const tColumn &col = cols[static_cast<std::size_t>(k)];
        std::vector<std::string> &shapes = out[static_cast<std::size_t>(k)];
        switch (col.how) {
        // The N column's shapes come from its first and last row numbers, a - n1 + 1 and b - n1 +
        // 1.
        case tHow::Row: wholeShapes(a - n1 + 1, b - n1 + 1, shapes); break;
        case tHow::Whole: wholeShapes(col.lo, col.hi, shapes); break;
        case tHow::Real: col.range.shapes(shapes); break;
        }
    }
    return out;
}

bool CellEditable(const tTableColumns &c, int col)
{
    if (col < 0 || col >= c.count())
        return false;
    tTableCol k = c.Kind[static_cast<std::size_t>(col)];
    // Only apparent resistivity, the mark q and IP can be edited.
    return k == tTableCol::AppRes || k == tTableCol::Q || k == tTableCol::IP;
}

tCellEdit EditCell(const tTableColumns &c, long i, int col, const std::string &text)
{
    tCellEdit out;
    // For a non-reading or a non-editable column, tCellEdit's default result comes back unchanged.
    if (!validReading(i) || !CellEditable(c, col))
        return out;
    tData1 &d = Vari.Data[i];
    // Refused until a value is taken, so every early return below reports a refusal with its
    // message.
    out.Result = tEditResult::Refused;
    switch (c.Kind[static_cast<std::size_t>(col)]) {
    case tTableCol::AppRes: {
        float v = 0;
        // Resistivity must be positive and finite; !(v > 0) also rejects NaN.
        if (!StrToReal(text, v) || !(v > 0) || !std::isfinite(v)) {
            out.Message = MsgBadRho;
            return out;
        }
        d.Rho_A = v;
        break;
    }
    case tTableCol::Q: {
        long v = 0;
        // The mark is a whole number 0..255, the range of the byte er; Status 3.5 also stores it
        // in er_real, which the q column shows there.
        if (!wholeNumber(text, 0, 255, v)) {
            out.Message = MsgBadMark;
            return out;
        }
        d.er = static_cast<std::uint8_t>(v);
        if (Vari.Status == 3.5f)
            d.er_real = static_cast<float>(v);
        break;
    }
    case tTableCol::IP: {
        float v = 0;
        // IP may be zero or negative but must be finite.
        if (!StrToReal(text, v) || !std::isfinite(v)) {
            out.Message = MsgBadEta;
            return out;
        }
        d.Eta_A = v;
        break;
    }
    default:
        out.Result = tEditResult::NotEditable;
        return out;
    }
    out.Result = tEditResult::Changed;
    // A changed value can change which readings are bad, so the marks are recomputed.
    CalcBadPoints();
    return out;
}

// ---------------------------------------------------------------- limits

int ErrEStep(int v)
{
    // The step grows with the value: 25 gives 10, 12 gives 5, 7 gives 2, 3 gives 1.
    if (v >= 20)
        return 10;
    if (v > 9)
        return 5;
    if (v > 5)
        return 2;
    return 1;
}

void SetQualityLimit(int v)
{
    // ErrE is kept within 0..99 before the marks are recomputed.
    Vari.Options.ErrE = std::clamp(v, 0, 99);
    CalcBadPoints();
}

float &LimitValue(tLimit l)
{
    tOptions &o = Vari.Options;
    switch (l) {
    case tLimit::MinDu: return o.MinDu;
    case tLimit::Min_I: return o.Min_I;
    case tLimit::Min_Ro: return o.Min_Ro;
    case tLimit::Max_Ro: return o.Max_Ro;
    case tLimit::Min_IP: return o.Min_IP;
    case tLimit::Max_IP: return o.Max_IP;
    }
    // Reached only for a value outside the enumeration.
    return o.MinDu;
}

std::string LimitText(tLimit l)
{
    float v = LimitValue(l);
    if (l == tLimit::Min_IP || l == tLimit::Max_IP)   // the settings keep them as integers
        return std::to_string(static_cast<long>(std::lround(v)));
    return RealToStrFig(v, 0);
}

bool SetValueLimit(tLimit l, const std::string &text)
{
    float v = 0;
    // Infinities pass; only text StrToReal refuses, and NaN, are rejected.
    if (!StrToReal(text, v) || std::isnan(v))
        return false;
    float &field = LimitValue(l);
    // An unchanged value returns false and skips the recount.
    if (v == field)
        return false;
    field = v;
    CalcBadPoints();
    return true;
}

namespace {

// The readings that count as bad with `field` := v, and all readings.
template <class T> std::pair<long, long> markedWith(T &field, T v)
{
    // The field holds the trial value only while counting and is put back afterwards, so
    // IsBadValue sees v while the stored options stay unchanged.
    const T kept = field;
    field = v;
    long marked = 0;
    for (long n = 1; n <= Vari.Ndata; ++n)
        marked += IsBadValue(n) ? 1 : 0;
    field = kept;
    return {marked, Vari.Ndata};
}

std::string limitQuestion(const std::string &name, const std::string &value, bool negative,
                          std::pair<long, long> counts)
{
    const auto [marked, total] = counts;
    // There is no question without readings or below Status 2.
    if (total < 1 || Vari.Status < 2)
        return {};
    const std::string limit = "The limit " + name + " = " + value;
    // Example: a limit marking 40 of 40 readings gives "... marks every reading bad (40 of 40).
    // Take it?".
    if (marked == total)
        return limit + " marks every reading bad (" + std::to_string(marked) + " of " + std::to_string(total) +
               "). Take it?";
    if (negative)
        return limit + " is negative; it marks " + std::to_string(marked) + " of " + std::to_string(total) +
               " readings bad. Take it?";
    // Any other limit is taken without a question.
    return {};
}

} // namespace

std::string QualityLimitQuestion(int v)
{
    const int q = std::clamp(v, 0, 99);
    // The count uses the clamped value but the sign test uses the raw one: v = -5 counts with 0
    // and still asks because it is negative.
    return limitQuestion("Max. q (%)", std::to_string(q), v < 0, markedWith(Vari.Options.ErrE, q));
}

std::string ValueLimitQuestion(tLimit l, float v)
{
    // Indexed by the tLimit value, so the names follow its order MinDu..Max_IP.
    static const char *const names[] = {"Min. dU", "Min. I", "Min Ro", "Max Ro", "Min. IP", "Max. IP"};
    // Only the IP limits may be negative without a question.
    const bool neverNegative = l != tLimit::Min_IP && l != tLimit::Max_IP;
    return limitQuestion(names[static_cast<int>(l)], RealToStrFig(v, 0), neverNegative && v < 0,
                         markedWith(LimitValue(l), v));
}

// ------------------------------------------------------------ charts

std::vector<tChartPoint> VESPoints(long n1, long n2, bool ipMode, tVESRange &range)
{
    std::vector<tChartPoint> pts;
    range = tVESRange();
    // Below Status 3 there are no points.
    if (Vari.Status < 3)
        return pts;
    n1 = std::max(n1, 1L);
    n2 = std::min(n2, Vari.Ndata);
    for (long i = n1; i <= n2; ++i) {
        if (IsBadValue(i))
            continue;
        const tData1 &d = Vari.Data[i];
        float y = chartValue(d, ipMode);
        // A point needs a positive pseudo-depth and a finite value; resistivity must also be
        // positive, while IP may be zero or negative.
        if (!(d.ri > 0) || (!ipMode && !(y > 0)) || !std::isfinite(y))
            continue;
        pts.push_back({d.ri, y, i, false});
        range.MinX = std::min(range.MinX, d.ri);
        range.MaxX = std::max(range.MaxX, d.ri);
        range.MinY = std::min(range.MinY, y);
        range.MaxY = std::max(range.MaxY, y);
    }
    return pts;
}

std::vector<tChartPoint> VESSounding(long nD, long n1, long n2, bool ipMode)
{
    std::vector<tChartPoint> pts;
    if (Vari.Status < 3 || !validReading(nD))
        return pts;
    // The points share reading nD's picket, and nD is flagged; nD itself is left out when bad or
    // outside n1..n2.
    const std::int32_t pk = Vari.Data[nD].nPKi;
    n1 = std::max(n1, 1L);
    n2 = std::min(n2, Vari.Ndata);
    for (long i = n1; i <= n2; ++i) {
        if (IsBadValue(i))
            continue;
        const tData1 &d = Vari.Data[i];
        if (i != nD && d.nPKi != pk)
            continue;
        float y = chartValue(d, ipMode);
        if (!(d.ri > 0) || (!ipMode && !(y > 0)) || !std::isfinite(y))
            continue;
        pts.push_back({d.ri, y, i, i == nD});
    }
    return pts;
}

bool VESScale(tVESRange &r, double w, double h, tAxisRange &bottom, tAxisRange &left)
{
    // A plot not wider than 200 pixels or without height, or a range that is not positive and
    // ordered, leaves both axes untouched.
    if (w <= 200 || h <= 0)
        return false;
    if (!(r.MinX > 0) || !(r.MinY > 0) || r.MaxX < r.MinX || r.MaxY < r.MinY)
        return false;
    // A zero span is widened by half so its logarithm is not zero.
    if (r.MaxX == r.MinX)
        r.MaxX = r.MaxX * 1.5f;
    if (r.MaxY == r.MinY)
        r.MaxY = r.MaxY * 1.5f;
    // s is log units per pixel: the larger of the two axes plus 5 %, so both axes share one scale
    // and each range fits. Example: X 1..100, Y 10..1000, w 400, h 200 give s = 1.05 * ln 100 /
    // 200 ≈ 0.0242; X is then 10 / 126..10 * 126 and Y 100 / 11.2..100 * 11.2.
    const double s = 1.05 * std::max(std::log(static_cast<double>(r.MaxX) / r.MinX) / w,
                                     std::log(static_cast<double>(r.MaxY) / r.MinY) / h);
    // Each axis is centred on the geometric mean of its range.
    float c = std::sqrt(r.MinX * r.MaxX);
    float f = std::exp(static_cast<float>(w * s / 2));
    bottom.Max = static_cast<double>(c * f);
    bottom.Min = static_cast<double>(c / f);
    c = std::sqrt(r.MinY * r.MaxY);
    f = std::exp(static_cast<float>(h * s / 2));
    left.Max = static_cast<double>(c * f);
    left.Min = static_cast<double>(c / f);
    return true;
}

std::vector<long> RedCrossSelect(const std::vector<tPixelPoint> &pts, double X, double Y)
{
    std::vector<long> out;
    for (const tPixelPoint &p : pts) {
        // At most nDeletedMax readings are taken, in the order of pts.
        if (static_cast<long>(out.size()) >= nDeletedMax)
            break;
        // The distance is rounded to whole pixels before it is compared with R_RedCross.
        double d = std::round(std::sqrt((p.px - X) * (p.px - X) + (p.py - Y) * (p.py - Y)));
        if (d <= R_RedCross)
            out.push_back(p.n);
    }
    return out;
}

void DeleteSet(const std::vector<long> &Deleted)
{
    // Each listed reading's delete mark is toggled, so a reading listed twice ends unchanged.
    for (auto it = Deleted.rbegin(); it != Deleted.rend(); ++it)
        if (validReading(*it))
            Vari.Data[*it].er = toggleDelete(Vari.Data[*it].er);
    CalcBadPoints();
}

long ArrowPick(double xr, double yr, long n1, long n2, bool ipMode)
{
    const long nAB = Vari.nAB;
    long k = 0;
    double best = 0;
    for (long j = 1; j <= nAB; ++j) {
        if (!(Vari.AB[j] > 0))
            continue;
        // xr is compared with the natural logarithm of each positive spacing; the closest wins,
        // and the first one on a tie.
        double d = std::fabs(std::log(static_cast<double>(Vari.AB[j])) - xr);
        if (k == 0 || d < best) {
            k = j;
            best = d;
        }
    }
    if (k == 0)
        return 0;
    // Neighbouring spacings with the same AB value count as the chosen one.
    auto inSet = [&](long j) {
        return j == k || (j == k - 1 && Vari.AB[k - 1] == Vari.AB[k]) ||
               (j == k + 1 && k < nAB && Vari.AB[k + 1] == Vari.AB[k]);
    };
    n1 = std::max(n1, 1L);
    n2 = std::min(n2, Vari.Ndata);
    long found = 0;
    double bestV = 0;
    for (long i = n1; i <= n2; ++i) {
        const tData1 &d = Vari.Data[i];
        if (!inSet(d.nABi) || IsBadValue(i))
            continue;
        // The chart value is compared linearly, not on a log scale; the closest good reading wins,
        // and 0 means none qualified.
        double dv = std::fabs(static_cast<double>(chartValue(d, ipMode)) - yr);
        if (found == 0 || dv < bestV) {
            found = i;
            bestV = dv;
        }
    }
    return found;
}

std::vector<std::vector<tChartPoint>> ProfPoints(long n1, long n2, bool ipMode)
{
    const long nAB = Vari.nAB;
    // Indexed by spacing number 1..nAB; entry 0 stays empty.
    std::vector<std::vector<tChartPoint>> out(static_cast<std::size_t>(std::max(nAB, 0L) + 1));
    // Up to Status 2 every line is empty.
    if (Vari.Status <= 2)
        return out;
    n1 = std::max(n1, 1L);
    n2 = std::min(n2, Vari.Ndata);
    for (long i = n1; i <= n2; ++i) {
        const tData1 &d = Vari.Data[i];
        if (d.nABi < 1 || d.nABi > nAB || IsBadValue(i))
            continue;
        float y = chartValue(d, ipMode);
        if ((!ipMode && !(y > 0)) || !std::isfinite(y))
            continue;
        out[static_cast<std::size_t>(d.nABi)].push_back({d.xi, y, i, false});
    }
    // Each line runs along the profile, whatever order the readings came in.
    for (auto &line : out)
        std::stable_sort(line.begin(), line.end(), [](const tChartPoint &a, const tChartPoint &b) { return a.x < b.x; });
    return out;
}

std::string SpacingTitle(long k, std::uint8_t addFigure)
{
    if (k < 1 || k > Vari.nAB)
        return {};
    return RealToStrFig(Vari.AB[k], addFigure) + "-" + RealToStrFig(Vari.MN[k], addFigure);
}

std::string IPAxisTitle(const std::string &unitCaption)
{
    std::string u = unitCaption;
    // Only the first '&' is removed, e.g. "m&V/V" becomes "mV/V".
    std::size_t p = u.find('&');
    if (p != std::string::npos)
        u.erase(p, 1);
    return "Apparent chargeabilty, " + u;
}

// ------------------------------------------------------------ spacing list

std::vector<std::string> SpacingItems()
{
    std::vector<std::string> items;
    for (long k = 1; k <= Vari.nAB; ++k)
        items.push_back(SpacingTitle(k, 3));
    return items;
}

bool HasDeleteMark(std::uint8_t er)
{
    // In Status 2 an er below 253 counts as marked; in other states the mark is judged after
    // toggleDelete, as a result of at most 100.
    if (Vari.Status == 2)
        return er < 253;
    return toggleDelete(er) <= 100;
}

// ------------------------------------------------------------ altitudes

namespace {

// The power of ten of the leading digit of a number text without its sign
// (digits, an optional point, an optional exponent), e.g. 2 for "123.4",
// -3 for "0.005", 39 for "1e39": decides whether a text from_chars finds
// out of range is too large or too small.
long long decimalExponent(const char *b, const char *e)
{
    const char *x = std::find_if(b, e, [](char c) { return c == 'e' || c == 'E'; });
    long long ex = 0;
    const char *q = x == e ? e : x + 1;
    const bool neg = q != e && *q == '-';
    if (q != e && (*q == '-' || *q == '+'))
        ++q;
    for (; q != e && std::isdigit(static_cast<unsigned char>(*q)); ++q)
        ex = std::min<long long>(ex * 10 + (*q - '0'), 1'000'000'000);
    if (neg)
        ex = -ex;
    // The power of ten of the digit looked at: the first one's by the point.
    long long place = std::find(b, x, '.') - b - 1;
    for (const char *c = b; c != x; ++c) {
        if (*c == '.')
            continue;
        if (*c != '0')
            return place + ex;
        // Each leading zero lowers the place: "0.005" goes 0, -1, -2, -3 and returns -3 at the 5.
        --place;
    }
    return std::numeric_limits<long long>::min();   // zero
}

} // namespace

bool NumberBeyondRange(const std::string &text)
{
    std::string s = trimmed(text);
    const char *b = s.data(), *e = s.data() + s.size();
    if (b != e && (*b == '+' || *b == '-'))
        ++b;
    // Digits or a point first: "inf" and "nan" are no numbers at all.
    if (b == e || !(std::isdigit(static_cast<unsigned char>(*b)) || *b == '.'))
        return false;
    double v = 0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    // Text left over means the whole text is not a number.
    if (r.ptr != e)
        return false;
    // Example: "1e39" parses as a double above the float maximum, so true; "1e400" is out of range
    // with exponent 400, so true; "1e-400" has -400, so false.
    if (r.ec == std::errc::result_out_of_range)
        return decimalExponent(b, e) > 0;   // beyond the double range too, not a tiny value
    return r.ec == std::errc() && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max());
}

std::string AltitudeRangeText(long r, const std::string &text)
{
    return "Row " + std::to_string(r) + ": the altitude \"" + trimmed(text) +
           "\" is beyond the number range (-3.4E38 to 3.4E38)";
}

bool SetAltitudeText(long r, const std::string &text, std::string &message)
{
    message.clear();
    // Rows outside 1..nEl_all are refused without a message.
    if (r < 1 || r > Vari.nEl_all)
        return false;
    std::string s = trimmed(text);
    float v = 0;
    // Empty text is taken and clears the row's altitude text; anything else must parse as a finite
    // number.
    if (!s.empty() && (!StrToReal(s, v) || !std::isfinite(v))) {
        if (NumberBeyondRange(s))
            message = AltitudeRangeText(r, s) + "; it is not taken.";
        else
            message = std::string(MsgBadAltitude) + "\r\nRow " + std::to_string(r) + ": \"" + s + "\" is not taken.";
        return false;
    }
    // AltiText grows to nEl_all + 1 entries when first needed; a new list gets " Alt" in entry 0.
    if (static_cast<long>(Vari.AltiText.size()) <= r) {
        std::size_t old = Vari.AltiText.size();
        Vari.AltiText.resize(static_cast<std::size_t>(Vari.nEl_all + 1));
        if (old == 0)
            Vari.AltiText[0] = " Alt";
    }
    // The new text is stored first so that AltitudeRowRefusal sees it; a refusal puts the previous
    // text back.
    const std::string before = Vari.AltiText[static_cast<std::size_t>(r)];
    Vari.AltiText[static_cast<std::size_t>(r)] = s;
    message = AltitudeRowRefusal(r);
    if (!message.empty()) {
        Vari.AltiText[static_cast<std::size_t>(r)] = before;
        return false;
    }
    return true;
}

std::string AltitudeRowRefusal(long r)
{
    if (r < 1 || r > Vari.nEl_all)
        return {};
    std::vector<double> at;
    // The positions of rows r - 1..r + 1 within 1..nEl_all, then the midpoints of neighbours: for
    // r = 1 with three rows, El_All[1], El_All[2] and their midpoint.
    for (long k = std::max(r - 1, 1L); k <= std::min(r + 1, Vari.nEl_all); ++k)
        at.push_back(Vari.El_All[k]);
    const std::size_t ends = at.size();
    for (std::size_t k = 1; k < ends; ++k)
        at.push_back((at[k - 1] + at[k]) / 2);
    for (double x : at) {
        const std::optional<float> z = GetAlti(static_cast<float>(x));
        // A position that GetAlti gives no value for is not judged; only a non-finite altitude
        // refuses the row.
        if (z && !std::isfinite(*z))
            return "Row " + std::to_string(r) + ": the altitude \"" + AltitudeText(r) +
                   "\" gives altitudes beyond the number range between the electrodes; it is not taken.";
    }
    return {};
}

std::string AltitudeText(long r)
{
    // Empty for a negative row or one beyond the list.
    if (r < 0 || static_cast<long>(Vari.AltiText.size()) <= r)
        return {};
    return Vari.AltiText[static_cast<std::size_t>(r)];
}
