#include "views/PseudoSection.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "platform/VectorState.h"
#include "views/SectionOptions.h"

tPseudoSection::tPseudoSection() : ProfSect(newProf()), ProfS_Raw(newProf()) {}

namespace {

// Pixels beyond +-3000 are clamped; a position with no place (the logarithm
// of a spacing of 0 or below) goes to the far end.
int clampedRound(double v)
{
    if (std::isnan(v))
        v = 3000;
    return static_cast<int>(std::lround(std::clamp(v, -3000.0, 3000.0)));
}

} // namespace

int tPseudoSection::GetXcoord(float x) const
{
    return clampedRound((static_cast<double>(x) - X0) * ScaleX + Area.Left);
}

int tPseudoSection::Getycoord(float y) const
{
    const double f = KeyLog ? std::log(static_cast<double>(MaxY) / y) : static_cast<double>(MaxY) - y;
    return clampedRound(f * ScaleY + Area.Top);
}

float tPseudoSection::XtoPK(int X) const
{
    return static_cast<float>((X - Area.Left) / static_cast<double>(ScaleX) + X0);
}

float tPseudoSection::Ln(float r) { return tArrayView::LnValue(r); }

// ------------------------------------------------------ receiving a section

void tPseudoSection::InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                              const tPK &PK, tSectType SectType, int nfile, bool boKeyUseTopo, int KeyArray,
                              bool KeyCopyData)
{
    KeyInit = true;
    // A new section: nothing is drawable until its range is known.
    KeyEmpty = true;
    auto take = [KeyCopyData](pProf &own, pProf &given) {
        if (!given) {
            own = newProf();
            return;
        }
        if (KeyCopyData) {
            if (!own)
                own = newProf();
            *own = *given;
        } else {
            own = std::move(given);
            given = newProf(); // the caller goes on with fresh blocks
        }
    };
    take(ProfSect, ProfP);
    take(ProfS_Raw, ProfP_raw);

    // Counts within the grid and the lists.
    nVESsect = std::clamp(nVES, 0, static_cast<int>(std::min<long>(nVesMax, ProfSect->rows())));
    nABsect = std::clamp(nAB, 0, static_cast<int>(std::min<long>(nABmax, ProfSect->cols())));
    nVESsect = std::min<int>(nVESsect, static_cast<int>(ProfS_Raw->rows()));
    nABsect = std::min<int>(nABsect, static_cast<int>(ProfS_Raw->cols()));
    ABsect = AB;
    MNsect = MN;
    Pksect = PK;

    // Topography: only with an array code, and only when every picket has
    // an altitude (GetAlti needs two electrodes with altitudes).
    KeyUseTopo = boKeyUseTopo && KeyArray > 0 && KeyArray <= nArraysMax;
    if (KeyUseTopo) {
        KeyArraySect = KeyArray;
        DepthCoeff = ArraysDepthCoeff[KeyArray];
        for (int i = 1; i <= nVESsect && KeyUseTopo; ++i) {
            const std::optional<float> z = GetAlti(Pksect[i]);
            if (z && std::isfinite(*z))
                AltiSect[i] = *z;
            else
                KeyUseTopo = false;
        }
        if (nVESsect < 1)
            KeyUseTopo = false;
    }

    numbFile = nfile;
    fSecType = SectType;
    switch (SectType) {
    case Rok:
        KeyLogR = true;
        KeyIP = false;
        break;
    case Ip:
    case IPtimeSect:
        KeyLogR = false;
        KeyIP = true;
        break;
    case Dif:
    case Dif_IP:
    default:
        KeyLogR = false;
        KeyIP = false;
        break;
    }

    if (nABsect >= 1) {
        MinMax();
        if (!KeyEmpty) {
            MinX = MinXD;
            MaxX = MaxXD;
            MinY = MinYD;
            MaxY = MaxYD;
            MinR = MinRD;
            MaxR = MaxRD;
        }
    }
}

void tPseudoSection::InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                              const tPK &PK, bool KeyRok)
{
    // The kind that gives the same flags, so that the levels, the saved data
    // and the legend follow them.
    const tSectType kind = KeyRok ? Rok : Vari.IPMode ? Ip : Dif;
    InitProf(ProfP, ProfP_raw, nVES, nAB, AB, MN, PK, kind, NoSubset, false, 0, false);
    KeyIP = Vari.IPMode;
}

// ------------------------------------------------------------------ ranges

namespace {

// A float result of a range: within the float range, never a NaN.
float finiteFloat(double v, double fallback)
{
    if (std::isnan(v))
        v = fallback;
    constexpr double lim = 1e38;
    return static_cast<float>(std::clamp(v, -lim, lim));
}

bool valued(float v) { return v > EmptyCellLimit && std::isfinite(v); }

} // namespace

void tPseudoSection::MinMax()
{
    if (nABsect <= 0 || !ProfSect)
        return;
    const tProf &P = *ProfSect;
    const int nv = std::min<int>(nVESsect, static_cast<int>(P.rows()));
    const int na = std::min<int>(nABsect, static_cast<int>(P.cols()));
    // A cell that counts for the ranges of this kind of section.
    auto counts = [this](float v) { return KeyLogR ? (v > 0 && std::isfinite(v)) : valued(v); };

    // 1. Vertical range.
    if (!KeyUseTopo) {
        MaxYD = ABsect[1];
        MinYD = ABsect[nABsect];
    } else {
        double top = -1e38, bottom = 1e38, lowestSurface = 1e38;
        for (int i = 1; i <= nVESsect; ++i) {
            top = std::max(top, static_cast<double>(AltiSect[i]));
            lowestSurface = std::min(lowestSurface, static_cast<double>(AltiSect[i]));
            // The deepest level holding a value; a picket without any is
            // left out.
            int k = 0;
            for (int j = na; j >= 1 && i <= nv; --j)
                if (counts(P(i, j))) {
                    k = j;
                    break;
                }
            if (k > 0)
                bottom = std::min(bottom, static_cast<double>(AltiSect[i]) - ABsect[k] / DepthCoeff);
        }
        if (nVESsect < 1)
            top = lowestSurface = 0;
        if (bottom >= 1e38) // no picket holds a value: the deepest level below the lowest surface
            bottom = lowestSurface - ABsect[nABsect] / DepthCoeff;
        MaxYD = finiteFloat(top, 0);
        MinYD = finiteFloat(bottom, MaxYD - 1.0);
    }
    MaxY = MaxYD;
    MinY = MinYD;

    // 2. Without measured values the section is not painted.
    if (Vari.Status <= 2)
        return;

    // 3. Statistics over the filled grid (a logarithm per cell: begun with
    // the vector registers' upper halves cleared, see VectorState.h).
    ClearUpperVectorState();
    double n = 0, S = 0, Q = 0;
    for (int i = 1; i <= nv; ++i)
        for (int j = 1; j <= na; ++j) {
            const float v = P(i, j);
            if (!counts(v))
                continue;
            double t;
            if (KeyLogR)
                t = std::log(static_cast<double>(v));
            else if (KeyIP || fSecType == Rok)
                t = v;
            else
                t = std::fabs(static_cast<double>(v));
            n += 1;
            S += t;
            Q += t * t;
        }

    if (n <= 3 || Q <= 1e-8) {
        // 4. Too few values: default ranges, still nothing to draw.
        MinRD = KeyLogR ? 1 : 0;
        MaxRD = KeyLogR ? 1000 : 1;
    } else {
        // 5. Two standard deviations around the mean.
        KeyEmpty = false;
        const double sd = std::sqrt(std::max(0.0, (n * Q - S * S) / n / (n - 1)));
        const double mean = S / n;
        if (KeyLogR) {
            const double g = std::exp(mean), e = std::exp(2 * sd);
            MinRD = finiteFloat(g / e, 1);
            MaxRD = finiteFloat(g * e, 1000);
            if (!(MinRD > 0)) // below the smallest float: the smallest positive one
                MinRD = std::numeric_limits<float>::min();
        } else if (KeyIP || fSecType == Rok) {
            // Chargeability, or resistivity on a linear scale.
            MaxRD = finiteFloat(mean + 2 * sd, 1);
            MinRD = finiteFloat(mean - 2 * sd, 0);
            // A resistivity is never negative; chargeability starts at 0
            // with "positive IP".
            const bool nonNegative = KeyIP ? SectControls.IPplus : true;
            if (MinRD < 0 && nonNegative)
                MinRD = 0;
        } else {
            // Signed values: symmetric about zero.
            MaxRD = finiteFloat(mean + 2 * sd, 1);
            MinRD = -MaxRD;
        }
        if (!KeyLogR) {
            MinR = MinRD;
            MaxR = MaxRD;
        }
    }

    // 6. Profile range.
    if (nVESsect >= 1) {
        MinXD = Pksect[1];
        MaxXD = Pksect[nVESsect];
    }
}

// ------------------------------------------------------------------ scales

namespace {

// Pixels per unit for `pixels` over `span`; a span of zero or one that is
// not a number counts as one unit (of the sign given).
double scaleOver(double pixels, double span, double unitSign)
{
    if (!(std::fabs(span) > 1e-30) || !std::isfinite(span))
        span = unitSign;
    const double s = pixels / span;
    return std::isfinite(s) ? s : 0;
}

} // namespace

int TitleRows(const QFontMetrics &fm)
{
    // The deepest ink of a line: underscores, descenders, brackets.
    const QRect ink = fm.boundingRect(QStringLiteral("_gjpqy()[]|"));
    return std::max(fm.height(), fm.ascent() + ink.bottom() + 1);
}

int tPseudoSection::OwnTitleLineTop(int w) const
{
    if (LayoutTitle.isEmpty())
        return 0;
    const QFontMetrics fm(Font);
    const int size = QFontInfo(Font).pixelSize();
    const int smallest = std::min(size, TitleSmallestPixels);
    auto sized = [this, size](int px) {
        QFont f = Font;
        if (px != size)
            f.setPixelSize(px);
        return f;
    };
    // The line beside the top depth label (two columns clear of it) up to
    // the legend's caption, the right labels or the picture's edge, as the
    // painting will find it at most.
    const int lo = SectGlobals.LeftAxis ? Area.Left - th / 2 + 2 : 0;
    const int hi = KeyShowLegend && SectGlobals.KeyTitle ? Area.Right + 1 : KeyShowRight ? Area.Right + th / 2 : w;
    for (int px = size; px >= smallest; --px)
        if (QFontMetrics(sized(px)).horizontalAdvance(LayoutTitle) <= hi - lo)
            return 0;
    // Its own line: the largest size that the picture's width holds, the
    // ink of a label on the top row and the legend's caption a blank row
    // below it.
    int px = size;
    while (px > smallest && QFontMetrics(sized(px)).horizontalAdvance(LayoutTitle) > w - 2)
        --px;
    const int rows = TitleRows(QFontMetrics(sized(px)));
    const int reach = fm.height() / 2 - fm.ascent() - fm.tightBoundingRect(QStringLiteral("0123456789")).top();
    int top = rows + 1 + reach;
    if (KeyShowLegend && SectGlobals.KeyTitle)
        top = std::max(top, rows + 1 + fm.height());
    return top;
}

void tPseudoSection::SelectScale(int w, int h)
{
    const tSectionGlobals &g = SectGlobals;
    // 1. Under topography the vertical axis is linear; a spacing of zero or
    // below has no logarithm either.
    if (KeyUseTopo || !(MinY > 0) || !(MaxY > 0))
        KeyLog = false;

    // 2. Text metrics of the section's font.
    const QFontMetrics fm(Font);
    const int h0 = fm.height();
    th = std::max(1, (h0 - 1) / 2);
    tw = std::max(1, fm.horizontalAdvance(QStringLiteral("000000")));
    Area.Left = th - 1;
    Area.Right = w - th;
    dLastx = th;

    // 3.-5. Room for the axes and the legend, each only when it leaves more
    // than 50 pixels for the plot.
    if (g.LeftAxis && tw < Area.Right - Area.Left - 50)
        Area.Left += tw;
    KeyShowLegend = g.Legend && 2 * tw < Area.Right - Area.Left - 50;
    if (KeyShowLegend)
        Area.Right -= 2 * tw;
    KeyShowRight = g.RightAxis && tw < Area.Right - Area.Left - 50;
    if (KeyShowRight) {
        Area.Right -= tw;
        dLastx += tw;
    }

    // 6. Titles above, picket axis below.
    const bool ipTime = fSecType == IPtimeSect;
    if (ipTime)
        Area.Top = 1;
    else
        // The title's whole line, its underscores and descenders too (whose
        // ink may reach below the font's height), stands above the frame;
        // a title too wide for its line even set smaller gets a line of its
        // own above the depth labels and the legend's caption.
        Area.Top = g.KeyTitle || g.KeyFileNames ? std::max({2 * th + 1, TitleRows(fm) + 1, OwnTitleLineTop(w)}) : th;
    if (ipTime)
        Area.Bottom = h - 1;
    else {
        Area.Bottom = h - th;
        if (g.Pickets && 2 * th < Area.Bottom - Area.Top - 50)
            Area.Bottom -= th + th / 2 + 1;
    }

    // 7. Scales and levels.
    if (nVESsect <= 0)
        return;
    const int width = Area.Right - Area.Left - 1, height = Area.Bottom - Area.Top - 1;
    const bool posted = KeyPost != tPost::Map && !KeyUseTopo;

    double sx = scaleOver(width, static_cast<double>(MaxX) - MinX, 1);
    if (posted && sx != 0) // room for one label of "000" right of the last picket
        sx = scaleOver(width, fm.horizontalAdvance(QStringLiteral("000")) / sx + (static_cast<double>(MaxX) - MinX), 1);

    // Without topography the vertical axis runs down with growing spacing
    // (MaxY the smallest spacing, negative scale).
    const double ySign = KeyUseTopo ? 1 : -1;
    double sy;
    if (KeyLog)
        sy = scaleOver(height, std::log(static_cast<double>(MaxY)) - std::log(static_cast<double>(MinY)), ySign);
    else {
        sy = scaleOver(height, static_cast<double>(MaxY) - MinY, ySign);
        if (posted && sy != 0) // room for one text height below the deepest level
            sy = scaleOver(height, (h0 - 2) / sy + (static_cast<double>(MaxY) - MinY), ySign);
    }
    ScaleX = static_cast<float>(sx);
    ScaleY = static_cast<float>(sy);

    // Depth ticks.
    const int nY = std::clamp(height / (2 * th) + 1, 1, 15);
    if (KeyLog)
        SelectLevel(20, MaxY, MinY, nl_Y, nY, Lev_Y);
    else
        Select_Level_lin(MaxY, MinY, nl_Y, nY, Lev_Y);

    // Profile ticks.
    Select_Level_lin(MaxX, MinX, nl_X, std::max(1, width / tw + 1), Lev_X);

    // "Turn profile round": MaxX at the left edge.
    X0 = MinX;
    if (g.KeyReverse) {
        X0 = MaxX;
        ScaleX = -ScaleX;
    }

    // Colour levels, one band per colour of the scale at most.
    const int nMax = nFillMax_ - 1;
    nLevelsShift = 0;
    const bool sign = !KeyLogR && !KeyIP && fSecType != Rok;
    if (KeyLogR) {
        if (SectControls.ConturGroup == 1)
            SelectLevelMinMax(MaxR, MinR, nl_rok, nMax, LevRo);
        else
            SelectLevel(100, MaxR, MinR, nl_rok, nMax, LevRo);
    } else if (!sign)
        Select_Level_lin(MaxR, MinR, nl_rok, nMax, LevRo);
    else
        Select_Level_Sign(MaxR, MinR, nl_rok, nMax, LevRo);
    if (nl_rok > nMax) {
        nl_rok = std::max(nMax, 0);
        LevRo[nl_rok + 1] = LevelAbove;
    }
    if (sign) {
        // Centre the symmetric levels in the palette: the zero band on the
        // middle colour, the first nLevelsShift colours unused.
        nLevelsShift = std::max(0, (nFillMax_ - nl_rok - 1) / 2);
        if (nLevelsShift > 0) {
            for (int i = nl_rok + 1; i >= 1; --i)
                LevRo[i + nLevelsShift] = LevRo[i];
            for (int i = 1; i <= nLevelsShift; ++i)
                LevRo[i] = -1e20f;
        }
    }
}

int tPseudoSection::PicketAt(int X) const
{
    const double x = XtoPK(X);
    for (int c = 2; c <= nVESsect; ++c) {
        const double a = Pksect[c - 1], b = Pksect[c];
        const double d = std::fabs(b - a);
        if (std::fabs(x - a) < d && std::fabs(x - b) <= d)
            return c;
    }
    return 0;
}

// ------------------------------------------------------------ posted values

namespace {

// Mantissa and exponent of v in exponent form with one decimal.
bool exponentForm(float v, double &mantissa, int &exponent)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 1);
    if (res.ec != std::errc())
        return false;
    const std::string s(buf, res.ptr); // like -1.2e+03
    const auto e = s.find('e');
    if (e == std::string::npos)
        return false;
    const char *b = s.data(), *x = s.data() + e;
    if (std::from_chars(b, x, mantissa).ec != std::errc())
        return false;
    const char *q = x + 1;
    if (*q == '+')
        ++q;
    return std::from_chars(q, s.data() + s.size(), exponent).ec == std::errc();
}

} // namespace

std::string tPseudoSection::PostedValue(float v, tValue k)
{
    if (k == tValue::No)
        return {};
    if (k == tValue::Auto || !std::isfinite(v))
        return RealToStrFig(v, 0);
    double m = 0;
    int e = 0;
    if (!exponentForm(v, m, e))
        return RealToStrFig(v, 0);
    if (k == tValue::t1)
        m = static_cast<double>(RoundHalfEven(m));
    return RealToStrFig(static_cast<float>(m * std::pow(10.0, e)), 0);
}

// ---------------------------------------------------------------- "Save data"

std::string tPseudoSection::SaveDataRefusal() const
{
    for (int i = 1; i <= nVESsect; ++i) {
        const float alti = GetAlti(Pksect[i]).value_or(0.0f);
        bool finite = std::isfinite(alti);
        for (int j = 1; j <= nABsect && finite; ++j)
            finite = std::isfinite(alti - ABsect[j]);
        if (!finite)
            return "The altitude at picket " + RealToStrFig(Pksect[i], 2) +
                   " is beyond the number range: the data were not saved.";
    }
    return {};
}

std::string tPseudoSection::SaveDataText() const
{
    const bool logarithmic = KeyLogR;
    std::string out = "X\tPs.Z\tAlti\tP";
    if (logarithmic)
        out += "\tLog(P)";
    out += "\r\n";
    // Resistivity and chargeability: the measured cells; differences: the
    // filled grid.
    const bool measured = fSecType == Rok || fSecType == Ip || fSecType == IPtimeSect;
    const tProf *P = measured ? ProfS_Raw.get() : ProfSect.get();
    if (!P)
        return out;
    const int nv = std::min<int>(nVESsect, static_cast<int>(P->rows()));
    const int na = std::min<int>(nABsect, static_cast<int>(P->cols()));
    for (int i = 1; i <= nv; ++i) {
        const float alti = GetAlti(Pksect[i]).value_or(0.0f);
        for (int j = 1; j <= na; ++j) {
            const float v = (*P)(i, j);
            if (!(v > EmptyCellLimit))
                continue;
            out += RealToFileStr(Pksect[i], 2);
            out += '\t';
            out += RealToFileStr(ABsect[j], 2);
            out += '\t';
            out += RealToFileStr(alti - ABsect[j], 2);
            out += '\t';
            out += RealToFileStr(v, 2);
            if (logarithmic) {
                out += '\t';
                if (v > 0) // no logarithm of 0 or below: the field stays empty
                    out += RealToFileStr(std::log10(v), 2);
            }
            out += "\r\n";
        }
    }
    return out;
}

// -------------------------------------------------------------- "Edit levels"

bool tPseudoSection::ApplyLevels(double Minimum, double Maximum, bool Logarithm)
{
    // The range as the section keeps it: beyond the float range, or equal
    // there, it is no range.
    const float mn = static_cast<float>(Minimum), mx = static_cast<float>(Maximum);
    if (!std::isfinite(mn) || !std::isfinite(mx) || !(mn < mx))
        return false;
    KeyLogR = Logarithm && mn > 0;
    MinR = mn;
    MaxR = mx;
    KeyInit = true;
    return true;
}
