/*
 * Defines the array-code tables, the global data set `Vari`, and the number and path helpers. The
 * constructor makes the two scratch section grids and the reading-number grid. `reset` rebuilds
 * the object without grids, then puts the old grids back emptied and restores `PathToExe`, so
 * their memory outlives a reset. `StrToReal` reads plain decimals through `decimalValue` and hands
 * every other form to `std::from_chars`.
 */
#include "datamodel/Vari.h"

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Merge.h"
#include "datamodel/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

// Indexed directly by array code 1..10; entry 0 is a placeholder, as in the other tables below.
const char *const Arrays[nArraysMax + 1] = {
    "",
    "pole-pole (AM)",
    "Schlumberger (AMNB)",
    "Wenner (AMNB)",
    "forward pole-dipole (AMN)",
    "reverse pole-dipole (MNB)",
    "dipole-dipole (ABMN)",
    "Wenner(Beta)",
    "Asymmetrical (AMNB)",
    "Asymmetrical (AMN)",
    "Asymmetrical (MNB)",
};
const char *const Arrays_r[nArraysMax + 1] = {"", "AM", "AB/2", "AB/3", "AO", "OB", "OO'/2", "a", "AO", "AO", "AO"};
const char *const SectionModeNames[9] = {"App. resistivity", "Chargeability", "Voltage",
                                         "Current",          "Accuracy",      "Resist. misfit ",
                                         "Synth. resist.",   "Synth. charg.", "Charg. misfit"};
const char *const Titres[nArraysMax + 1] = {"",         "AM",       "AMNB",     "WennerA", "AMN",   "MNB",
                                            "ABMN",     "WennerB",  "Asymmetr", "AMN__B",  "A__MNB"};
const char Kust[nArraysMax + 1] = {' ', 'U', 'S', 'W', 'S', 'S', 'D', 'N', 'S', 'S', 'S'};
const float ArraysDepthCoeff[nArraysMax + 1] = {1.0f,  1.153f, 2.63f, 1.93f, 2.63f, 2.63f,
                                                2.05f, 2.404f, 2.63f, 2.63f, 2.63f};
const std::uint8_t Key2Key[nArraysMax + 1] = {0, 3, 1, 6, 7, 0, 4, 2, 0, 0, 0};

tVariState Vari;

// A pseudo-section grid of nVesMax rows by nABmax columns with every cell EmptyCell; the
// reading-number grid below starts at zero instead.
pProf newProf() { return std::make_unique<tProf>(nVesMax, nABmax, EmptyCell); }

pDataNumb newDataNumb() { return std::make_unique<tDataNumb>(nVesMax, nABmax, 0); }

void EnsureTmpProfs()
{
    if (!Vari.ProfTMP)
        Vari.ProfTMP = newProf();
    if (!Vari.ProfTmp_2)
        Vari.ProfTmp_2 = newProf();
}

tVariState::tVariState()
{
    ProfTMP = newProf();
    ProfTmp_2 = newProf();
    DataNumb = newDataNumb();
}

void tVariState::reset()
{
    // The grids are moved out first because the assignment from a grid-less object would leave
    // these pointers null and free the grids; `PathToExe` is saved because the assignment
    // overwrites it too.
    pProf p1 = std::move(ProfTMP), p2 = std::move(ProfTmp_2);
    pDataNumb dn = std::move(DataNumb);
    std::string exe = PathToExe;
    *this = tVariState(NoGrids{}); // the kept grids are put back below
    // A grid that was already missing stays null here; `EnsureTmpProfs` makes it when a section
    // needs it.
    if (p1) {
        p1->fill(EmptyCell);
        ProfTMP = std::move(p1);
    }
    if (p2) {
        p2->fill(EmptyCell);
        ProfTmp_2 = std::move(p2);
    }
    if (dn) {
        dn->fill(0);
        DataNumb = std::move(dn);
    }
    PathToExe = exe;
    // The globals of the data set outside this object.
    ArraysSet.reset();
    KeyNoData = false;
    KeyMultinodes = false;
    TmpQuadro.fill(tDispositif());
}

// ----------------------------------------------------------- number helpers

float Dist(float x1, float y1, float x2, float y2)
{
    float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// Natural log divided by ln 10 in double, then narrowed to single; zero gives minus infinity and a
// negative number NaN.
float Log10(float InNumber) { return static_cast<float>(std::log(static_cast<double>(InNumber)) / 2.302585093); }

float Power(float InNumber, float Exponent)
{
    // Computed as exp(Exponent · ln InNumber), so the base must be positive: a negative base gives
    // NaN, and Power(0, 2) gives exp(-inf) = 0.
    return static_cast<float>(std::exp(static_cast<double>(Exponent) * std::log(static_cast<double>(InNumber))));
}

void RealStr5(float x, std::string &st)
{
    // The clamp writes the global itself, so a larger setting is lowered to 3 for every later
    // call.
    if (Vari.Add_figure > 3)
        Vari.Add_figure = 3;
    st = RealToStrFig(x, Vari.Add_figure);
}

std::string RealToStr(float r)
{
    std::string s;
    RealStr5(r, s);
    return s;
}

void Str_Real(std::string &st)
{
    // Only spaces and backspaces are trimmed; tabs and other whitespace stay.
    auto blank = [](char c) { return c == ' ' || c == '\b'; };
    std::size_t b = 0, e = st.size();
    while (b < e && blank(st[b]))
        ++b;
    while (e > b && blank(st[e - 1]))
        --e;
    st = st.substr(b, e - b);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool StrToReal(std::string_view f, float &out)
{
    while (!f.empty() && (f.front() == ' ' || f.front() == '\b'))
        f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\b'))
        f.remove_suffix(1);
    if (f.empty())
        return false;
    const char *b = f.data(), *e = f.data() + f.size();
    bool neg = false;
    // One sign is taken off here, because `from_chars` rejects a leading '+'; "-" alone and "+-1"
    // fail. The value is negated at the end.
    if (*b == '+' || *b == '-') {
        neg = *b == '-';
        ++b;
        if (b == e || *b == '+' || *b == '-')
            return false;
    }
    // Digits, optionally a point and digits, at most 15 digits in all: the
    // correctly rounded value (decimalValue), as the general path gives it.
    {
        std::uint64_t m = 0;
        int digits = 0, frac = 0;
        const char *q = b;
        while (q != e && isDigit(*q)) {
            m = m * 10 + static_cast<std::uint64_t>(*q - '0');
            ++digits;
            ++q;
        }
        const int intDigits = digits;
        // A point is taken only after at least one integer digit, so ".5" and "1e3" go to the
        // general path.
        if (q != e && *q == '.' && intDigits > 0) {
            ++q;
            while (q != e && isDigit(*q)) {
                m = m * 10 + static_cast<std::uint64_t>(*q - '0');
                ++digits;
                ++frac;
                ++q;
            }
            if (frac == 0)
                q = b; // "1.": the general path
        }
        // Example "12.50": m = 1250, frac = 2, digits = 4, giving decimalValue(1250, 2, false) =
        // 12.5. At most 15 digits keeps m below 2^53 and frac within the power table.
        if (q == e && intDigits > 0 && digits <= 15) {
            out = decimalValue(m, frac, neg);
            return true;
        }
    }
    double v = 0;
    // The whole remaining text must be consumed, so trailing characters such as "1.5x" make it
    // fail.
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e)
        return false;
    // "nan", "inf" and values beyond the single range are no numbers here.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(neg ? -v : v);
    return true;
}

void FSplit(const std::string &Path, std::string &Dir, std::string &Name, std::string &Ext)
{
    // Only the last separator of either kind splits off the folder, so a dot in a folder name is
    // never taken for the extension. "a.b/c" gives Dir "a.b/", Name "c", Ext ""; ".ini" gives Name
    // "" and Ext ".ini".
    std::size_t slash = Path.find_last_of("\\/");
    Dir = slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? Path : Path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    if (dot == std::string::npos) {
        Name = file;
        Ext.clear();
    } else {
        Name = file.substr(0, dot);
        Ext = file.substr(dot);
    }
}
