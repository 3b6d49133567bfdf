/*
 * Corrects apparent resistivities for geometry the load did not know: a remote current electrode
 * at a finite place for pole-dipole subsets, and electrodes in a borehole. Each correction
 * multiplies Rho_A of Vari.Data by the ratio of a new geometric factor to the old one. A reading
 * whose factor or result is zero or not finite is skipped and counted, and the data are marked
 * modified. The dialog helpers turn texts into numbers and read three map points, then map the
 * third (the remote electrode) into profile coordinates. InfinityOk sets KeyForCorrection, which
 * decides whether RemoteElectrodeCorrection applies its factor or the inverse.
 */
#include "datamodel/Corrections.h"

#include <charconv>
#include <cmath>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"

namespace {

// 2 pi is the factor of electrodes on the surface (K = 2 pi / G); 4 pi goes with G that includes
// the mirror terms.
constexpr double Pi2 = 6.283185307179586;
constexpr double Pi4 = 2 * Pi2;

// A factor must be finite, non-zero and finite as a float too: 1e300 passes the double test but
// fails the float one.
bool usable(double f) { return std::isfinite(f) && f != 0 && std::isfinite(static_cast<float>(f)); }

// Rho_A x f when both the factor and the result can be used; false (Rho_A
// kept) otherwise.
bool scaleRho(tData1 &r, double f)
{
    if (!usable(f))
        return false;
    // The product is formed in double so that a float overflow is caught before Rho_A changes:
    // 1e30 x 1e10 = 1e40 is beyond the float range, and the reading keeps its value.
    const double v = static_cast<double>(r.Rho_A) * f;
    if (!std::isfinite(static_cast<float>(v)))
        return false;
    r.Rho_A = static_cast<float>(v);
    return true;
}

// Inserts the position x into El_All in ascending order (with its parallel
// tables) unless an equal one is there. False when there is no room.
bool insertElectrodePosition(float x)
{
    tVariState &v = Vari;
    const long n = v.nEl_all;
    // A position that is already present counts as inserted, so the remote electrode is never
    // listed twice.
    if (FirstEqual(v.El_All.data(), n, x) != 0)
        return true;
    if (n >= nElMax)
        return false;
    // El_All is 1-based and ascending. For 0, 5, 10 and x = 7, pos becomes 3, and 10 moves to slot
    // 4 with its altitude, key and number; 7 then takes slot 3 with altitude 0.
    long pos = 1;
    while (pos <= n && v.El_All[pos] < x)
        ++pos;
    for (long i = n; i >= pos; --i) {
        v.El_All[i + 1] = v.El_All[i];
        v.Alti_all[i + 1] = v.Alti_all[i];
        v.KeyEl_All[i + 1] = v.KeyEl_All[i];
        v.numbEl_All[i + 1] = v.numbEl_All[i];
    }
    v.El_All[pos] = x;
    v.Alti_all[pos] = 0;
    v.KeyEl_All[pos] = false;
    v.numbEl_All[pos] = 0;
    v.nEl_all = n + 1;
    // The altitude texts follow, the new one as FillAltiText would make it.
    if (v.AltiText.size() == static_cast<std::size_t>(n + 1)) {
        std::optional<float> z;
        if (v.nTopo > 0)
            z = GetAltiTopo(x);
        v.AltiText.insert(v.AltiText.begin() + pos, z ? AltitudeFigures(*z) : RealToStrFig(0, 2));
    } else {
        FillAltiText();
    }
    return true;
}

bool isPoleDipole(std::uint8_t code) { return code == 4 || code == 5; }

} // namespace

// ------------------------------------------------ remote-electrode correction

tCorrectionResult RemoteElectrodeCorrection(bool insertInData)
{
    // KeyForCorrection is set by InfinityOk only when both coordinates were read, and it chooses
    // the direction of the factor below.
    tVariState &v = Vari;
    tCorrectionResult res;
    const bool apply = v.KeyForCorrection;
    // Xremote is in the shown coordinates; minus ShiftX it is in those of the data, where every
    // electrode lies on y = 0.
    const float xr = v.Xremote - v.ShiftX;
    const float yr = v.Yremote;
    if (insertInData) {
        // Room is checked before any reading changes, so a full position table leaves the data
        // untouched.
        if (!insertElectrodePosition(xr)) {
            res.NoRoom = true;
            return res;
        }
        v.KeyNW = true;
        v.Options.Asymmetrical = tAsymmetric::Gradient;
    }
    for (long k = 1; k <= v.nFiles; ++k) {
        tDataList &list = v.DataList[k];
        // Only pole-dipole subsets (codes 4, 5) have a current electrode at infinity to correct.
        if (!isPoleDipole(list.KeyArray1))
            continue;
        // A subset's range nData1..NdataLst is clipped to 1..Ndata.
        for (long n = std::max<long>(1, list.nData1); n <= std::min<long>(list.NdataLst, v.Ndata); ++n) {
            tData1 &r = v.Data[n];
            // g3 is G of the pole-dipole with B at infinity, and g4 adds B at the remote point.
            // With A = 0, M = 10, N = 20 and the remote at (1000, 0): g3 = 0.1 - 0.05 = 0.05, and
            // g4 = 0.05 - 1/990 + 1/980 = 0.0500103.
            const float g3 = static_cast<float>(1.0 / std::fabs(r.xA - r.xM) - 1.0 / std::fabs(r.xA - r.xN));
            const double dM = Dist(r.xM, 0, xr, yr), dN = Dist(r.xN, 0, xr, yr);
            const float g4 = static_cast<float>(g3 - 1.0 / dM + 1.0 / dN);
            // The remote electrode at A's place leaves no current dipole: G4
            // is 0 but for rounding, and the reading keeps its value.
            const bool noDipole = std::fabs(g4) <= 1e-5f * std::fabs(g3);
            // With KeyForCorrection the value is multiplied by g3/g4 (0.99979 in the example),
            // without it by the inverse g4/g3. An f of 0 makes scaleRho refuse, so the reading
            // counts as skipped.
            const double f = noDipole ? 0.0 : apply ? static_cast<double>(g3) / g4 : static_cast<double>(g4) / g3;
            if (scaleRho(r, f))
                ++res.nCorrected;
            else
                ++res.nSkipped;
            // Inserting turns each reading of the subset, skipped or not, into a four-electrode
            // reading of code 8 with B at the remote point.
            if (insertInData) {
                r.nElectrodes = 4;
                r.KeyArr1 = 8;
                r.xB = xr;
                r.yb = 0;
            }
        }
        if (insertInData) {
            // A subset titled by its array takes the title of the new one.
            tTitre &title = v.ConfigList[k].titre;
            // Only a title equal to the old array's name changes; other titles stay.
            if (title.str() == Titres[list.KeyArray1])
                title.set(Titres[8]);
            list.KeyArray1 = 8;
            ArraysSet.set(8);
            res.Inserted = true;
        }
    }
    // IndexList counts subsets from 0 while DataList counts from 1; the current array code and
    // title follow the change.
    if (res.Inserted && v.IndexList >= 0 && v.IndexList < v.nFiles) {
        v.KeyArray = v.DataList[v.IndexList + 1].KeyArray1;
        v.Config.titre = v.ConfigList[v.IndexList + 1].titre;
    }
    if (res.nCorrected > 0 || res.Inserted)
        views().setModified(true);
    return res;
}

std::string CorrectionSkippedText(long nSkipped)
{
    return std::to_string(nSkipped) + (nSkipped == 1 ? " reading keeps its value" : " readings keep their values") +
           ": the geometric factor is 0 or not finite";
}

std::string RemoteNoRoomText()
{
    return "The remote electrode cannot be inserted: the data have " + std::to_string(nElMax) +
           " electrode positions";
}

// ------------------------------------------------ the dialog's pure parts

std::optional<double> DialogNumber(const std::string &text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    if (b < e && text[b] == '+')
        ++b;
    if (b == e || !(isFigure(text[b]) || text[b] == '-' || text[b] == '.'))
        return std::nullopt;
    double x = 0;
    // The whole rest must parse: "12.5" gives 12.5, "1,5" fails at the comma, and "-inf" parses
    // but is refused as not finite.
    const auto r = std::from_chars(text.data() + b, text.data() + e, x, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(x))
        return std::nullopt;
    return x;
}

namespace {
// Also refuses numbers that are finite as a double but not as a float, such as 1e39.
std::optional<float> dialogSingle(const std::string &text)
{
    const auto d = DialogNumber(text);
    if (!d || !std::isfinite(static_cast<float>(*d)))
        return std::nullopt;
    return static_cast<float>(*d);
}
} // namespace

tInfinityOk InfinityOk(const std::string &xText, const std::string &yText)
{
    tVariState &v = Vari;
    // A press while the flag is set clears it and closes without reading the texts, so the dialog
    // toggles the correction.
    if (v.KeyForCorrection) {
        v.KeyForCorrection = false;
        return tInfinityOk::Close;
    }
    const auto x = dialogSingle(xText), y = dialogSingle(yText);
    // Each valid coordinate is kept even when the other is wrong. The flag is set only when both
    // are valid, and X is asked about first.
    if (x)
        v.Xremote = *x;
    if (y)
        v.Yremote = *y;
    v.KeyForCorrection = x && y;
    if (!x)
        return tInfinityOk::AskX;
    if (!y)
        return tInfinityOk::AskY;
    return tInfinityOk::Close;
}

std::string InfinityQuestion(tInfinityOk which)
{
    switch (which) {
    case tInfinityOk::AskX: return "Wrong X coordinate. Try to edit?";
    case tInfinityOk::AskY: return "Wrong Y coordinate. Try to edit?";
    case tInfinityOk::Close: break;
    }
    return {};
}

std::string ReadInfinityPoint(tInfinityPoints &p, int point, const std::vector<std::string> &values)
{
    // Points 1 and 2 take three values (x, y and the profile position that CalculateRelative
    // uses), point 3 only x and y. Any other point number changes nothing and gives an empty text.
    if (point < 1 || point > 3)
        return {};
    const std::string num = std::to_string(point);
    const std::size_t count = point == 3 ? 2 : 3;
    std::array<double, 4> read{};
    for (std::size_t i = 0; i < count; ++i) {
        const auto x = i < values.size() ? DialogNumber(values[i]) : std::nullopt;
        // One bad value clears the point's key and stores none of its values.
        if (!x) {
            p.KeysXY[static_cast<std::size_t>(point)] = false;
            return "FALSE " + num;
        }
        // read and XYcoords are 1-based: value i goes to index i + 1.
        read[i + 1] = *x;
    }
    p.KeysXY[static_cast<std::size_t>(point)] = true;
    for (std::size_t i = 1; i <= count; ++i)
        p.XYcoords[static_cast<std::size_t>(point)][i] = read[i];
    return "OK " + num;
}

std::pair<std::optional<std::string>, std::optional<std::string>> ClipboardXY(const std::string &clip)
{
    // The platform hands over at most the buffer's room.
    const std::string text = clip.substr(0, 63998);
    std::size_t pos = 0;
    std::string line;
    // Only the first line counts. Its first two words become x and y without being checked as
    // numbers, and an empty word gives no value; "12.5\t-3\r\n..." gives 12.5 and -3.
    GetFirstLine(text, pos, line);
    std::string x, y;
    GetFirstWord(line, x);
    GetFirstWord(line, y);
    std::pair<std::optional<std::string>, std::optional<std::string>> res;
    if (!x.empty())
        res.first = x;
    if (!y.empty())
        res.second = y;
    return res;
}

tMapToProfile CalculateRelative(const tInfinityPoints &p)
{
    tMapToProfile res;
    const auto &P1 = p.XYcoords[1], &P2 = p.XYcoords[2], &P3 = p.XYcoords[3];
    // The profile axis runs from P1 to P2, reversed when P2's profile position is the smaller, so
    // that it points the way positions grow.
    double dx = P2[1] - P1[1], dy = P2[2] - P1[2];
    if (P2[3] < P1[3]) {
        dx = -dx;
        dy = -dy;
    }
    const double r = std::hypot(dx, dy);
    // The test is negated so that a NaN distance fails as well.
    if (!(r >= 0.1)) {
        res.Error = "The distance between point is less the 10 cm";
        return res;
    }
    const double c = dx / r, s = dy / r;
    const double x3 = P3[1] - P1[1], y3 = P3[2] - P1[2];
    // P3 is rotated into the profile frame: the part along the axis plus P1's position is Xremote,
    // and the part to its left is Yremote. With P1 = (0, 0) at 100, P2 = (0, 10) at 110 and P3 =
    // (5, 5): c = 0 and s = 1, so Xremote = 105, Yremote = -5 and Degrees = 90.
    res.Xremote = x3 * c + y3 * s + P1[3];
    res.Yremote = -x3 * s + y3 * c;
    if (!std::isfinite(static_cast<float>(res.Xremote)) || !std::isfinite(static_cast<float>(res.Yremote))) {
        res.Error = "The distance between point is less the 10 cm";
        return res;
    }
    res.Degrees = std::lround(std::atan2(dy, dx) * 180.0 / 3.141592653589793);
    res.Status = std::to_string(res.Degrees);
    res.Ok = true;
    return res;
}

std::vector<std::pair<double, double>> RemoteEffectCurve(double Xr, double Yr)
{
    std::vector<std::pair<double, double>> pts;
    // AO is the last AB value, or 0 when there is none.
    const double ao = Vari.nAB >= 1 ? Vari.AB[Vari.nAB] : 0.0;
    for (long i = 1; i <= Vari.nEl_all; ++i) {
        // The edits are in the coordinates the window shows (with ShiftX).
        const double e = static_cast<double>(Vari.El_All[i]) + Vari.ShiftX;
        const double d = std::hypot(e - Xr, Yr);
        if (!(d > 0))
            continue;
        // y = |(e - Xr) / d^3| x AO^2 x 100. With e = 0, the remote at (1000, 0) and AO = 100, d =
        // 1000 and y = 1. A position at the remote point (d = 0) gives no curve point.
        const double kb = (e - Xr) / (d * d * d);
        const double y = std::fabs(kb * ao * ao * 100);
        if (std::isfinite(y))
            pts.emplace_back(e, y);
    }
    return pts;
}

std::string ShowButtonCaption()
{
    return "Show for AO=" + RealToStrFig(Vari.nAB >= 1 ? Vari.AB[Vari.nAB] : 0.0f, 0);
}

// ------------------------------------------------ borehole corrections

bool BoreholeXEdited(const std::string &text)
{
    // Only a text readable as a float changes X_borehole.
    const auto x = dialogSingle(text);
    if (x)
        Vari.X_borehole = *x;
    return x.has_value();
}

long BoreholeCorrection()
{
    tVariState &v = Vari;
    long skipped = 0;
    bool changed = false;
    for (long k = 1; k <= v.nFiles; ++k) {
        const tDataList &list = v.DataList[k];
        // Pole-dipole codes 4 and 5 use A, M and N, and the four-electrode codes 2, 3 and 6..10
        // add B; other subsets are left alone.
        const std::uint8_t code = list.KeyArray1;
        const bool pd = isPoleDipole(code);
        const bool four = code == 2 || code == 3 || (code >= 6 && code <= 10);
        if (!pd && !four)
            continue;
        for (long n = std::max<long>(1, list.nData1); n <= std::min<long>(list.NdataLst, v.Ndata); ++n) {
            tData1 &r = v.Data[n];
            const double xA = r.xA, xB = r.xB, xM = r.xM, xN = r.xN;
            // D is A's surface term. A sum such as xA + xM is the distance from A to M mirrored at
            // -xM, which is the image term.
            const double D = 1 / std::fabs(xA - xM) - 1 / std::fabs(xA - xN);
            double fNew, fOld;
            if (pd) {
                // For a pole-dipole with A = 10, M = 20, N = 30: D = 0.05 and the image terms are
                // 1/30 - 1/40. That gives fNew = 4 pi / 0.058333 = 215.4 and fOld = 2 pi / 0.05 =
                // 125.7, so Rho_A is multiplied by 1.714.
                fNew = static_cast<float>(Pi4 / (D + 1 / std::fabs(xA + xM) - 1 / std::fabs(xA + xN)));
                fOld = static_cast<float>(Pi2 / D);
            } else {
                const double G = 1 / std::fabs(xB - xM), H = 1 / std::fabs(xB - xN);
                fNew = static_cast<float>(Pi4 / (D + 1 / std::fabs(xA + xM) - 1 / std::fabs(xA + xN) - G + H -
                                                 1 / std::fabs(xB + xM) + 1 / std::fabs(xB + xN)));
                fOld = static_cast<float>(Pi2 / (D - G + H));
            }
            // The factors were narrowed to float, so one beyond the float range is infinite and
            // refused; a failing factor or product skips the reading.
            if (usable(fNew) && usable(fOld) && scaleRho(r, fNew / fOld))
                changed = true;
            else
                ++skipped;
        }
    }
    if (changed)
        views().setModified(true);
    return skipped;
}

namespace {

struct tPoint
{
    double x = 0, y = 0;
};

double dist(const tPoint &a, const tPoint &b) { return std::hypot(a.x - b.x, a.y - b.y); }
tPoint image(tPoint p)
{
    p.y = -p.y;
    return p;
}

// 1/PQ + 1/P'Q: a current electrode's term at a potential electrode in the
// half-space (with its image above the surface); on the surface only 1/PQ
// of the x.
double halfSpace(const tPoint &p, const tPoint &q) { return 1 / dist(p, q) + 1 / dist(image(p), q); }
double onSurface(float p, float q) { return 1 / std::fabs(static_cast<double>(p) - q); }

} // namespace

long BoreholeSideCorrection(bool minus)
{
    tVariState &v = Vari;
    // s picks the side: with minus, electrodes at negative x go into the borehole, otherwise those
    // at positive x.
    const float s = minus ? 1.0f : -1.0f;
    v.KeyBoreHoleData = true;
    long skipped = 0;
    // A moved electrode goes to x = 0 at y = |x|, and any other electrode stays on the surface
    // with y = 0; an absent position is left as it is.
    auto move = [s](float &x, float &y) {
        if (isAbsent(x))
            return;
        if (s * x < 0) {
            y = -s * x;
            x = 0;
        } else {
            y = 0;
        }
    };
    for (long n = 1; n <= v.Ndata; ++n) {
        tData1 &r = v.Data[n];
        const int nEl = r.nElectrodes;
        // The electrodes of the reading: A and M always; N from three on, B
        // from four on (two-electrode readings are pole-pole, three-electrode
        // ones pole-dipole); absent ones take no part.
        const bool useN = nEl >= 3 && !isAbsent(r.xN);
        const bool useB = nEl >= 4 && !isAbsent(r.xB);
        double gOld = 0, gNew = 0;
        // gOld is the surface G, taken from the positions before move overwrites them, so this
        // order is needed.
        if (nEl >= 2 && !isAbsent(r.xA) && !isAbsent(r.xM)) {
            gOld = onSurface(r.xA, r.xM);
            if (useN)
                gOld -= onSurface(r.xA, r.xN);
            if (useB) {
                gOld -= onSurface(r.xB, r.xM);
                if (useN)
                    gOld += onSurface(r.xB, r.xN);
            }
        }
        move(r.xA, r.ya);
        move(r.xM, r.ym);
        move(r.xN, r.yn);
        // A three-electrode reading has no B, so its xB is not moved.
        if (nEl != 3)
            move(r.xB, r.yb);
        // When gOld is 0, kOld is infinite and the reading is skipped below.
        if (gOld != 0) {
            const tPoint A{r.xA, r.ya}, B{r.xB, r.yb}, M{r.xM, r.ym}, N{r.xN, r.yn};
            // gNew uses the moved positions with their image terms. With minus and a pole-pole
            // with A = -10, M = 5: gOld = 1/15, and A moves to (0, 10). Then gNew = 2/sqrt(125) =
            // 0.1789, kOld = 94.25 and kNew = 70.25, so Rho_A is multiplied by 0.745.
            gNew = halfSpace(A, M);
            if (useN)
                gNew -= halfSpace(A, N);
            if (useB) {
                gNew -= halfSpace(B, M);
                if (useN)
                    gNew += halfSpace(B, N);
            }
        }
        const double kOld = Pi2 / gOld, kNew = Pi4 / gNew;
        // KarrayBorehole keeps kNew. For a skipped reading it keeps the first usable one of kNew
        // and kOld, or 0 when neither is usable.
        if (usable(kNew) && usable(kOld) && scaleRho(r, kNew / kOld)) {
            r.KarrayBorehole = static_cast<float>(kNew);
        } else {
            r.KarrayBorehole = usable(kNew) ? static_cast<float>(kNew) : usable(kOld) ? static_cast<float>(kOld) : 0.0f;
            ++skipped;
        }
    }
    // Any data count as modified, even when every reading was skipped.
    if (v.Ndata > 0)
        views().setModified(true);
    return skipped;
}
