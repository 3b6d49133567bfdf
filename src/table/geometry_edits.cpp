/*
 * Edits the geometry of the data set held in the global Vari in place. The edits cover scaling
 * every distance, mirroring the profile, deleting or removing electrodes, pasting altitudes and
 * topography, and replacing electrode x's from a pasted table of old and new values. Arrays are
 * 1-based, and readings are walked per subset through forSubsetReadings. XY and Nxy keep the last
 * "Paste new X" table: PasteNewX fills them, and CorrectX and ChangeCoordinate read them, so the
 * paste comes first. Most edits check or stage their values first and leave the data as it was
 * when a result would fall out of range.
 */
#include "table/geometry_edits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datamodel/ArrayType.h"
#include "datamodel/BadReadings.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/QuadroReadings.h"
#include "platform/Prompter.h"
#include "table/tablecore.h"

// Pairs (Xold, Xnew) from the last PasteNewX; only rows 1..Nxy are filled. Nxy is reset to 0 only
// by a paste with non-empty text.
FArr<tXYpair, 1, nMAXXY> XY;
long Nxy = 0;

namespace {


// The lines of a clipboard text up to the first empty line or the end.
std::vector<std::string> pastedLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::string line;
    bool last = false;
    // A blank line ends the list, so "a", "", "b" yields only "a". The loop also stops after the
    // line that GetFirstLine reports as the last.
    while (!last && pos < text.size()) {
        last = GetFirstLine(text, pos, line);
        if (line.empty())
            break;
        lines.push_back(line);
    }
    return lines;
}

// The first two words of a line.
std::pair<std::string, std::string> twoWords(std::string line)
{
    std::string a, b;
    // Each call takes the next word off the front of the local copy; a one-word line leaves b
    // empty, which PasteNewX relies on.
    GetFirstWord(line, a);
    GetFirstWord(line, b);
    return {a, b};
}

bool twoNumbers(const std::string &line, float &a, float &b)
{
    auto [wa, wb] = twoWords(line);
    return StrToReal(wa, a) && StrToReal(wb, b);
}

// The reading's electrode at position x (M or N, and A or B unless only the
// potential electrodes count).
bool usesPosition(const tData1 &d, float x, bool potentialOnly)
{
    if (Equal(x, d.xM) || Equal(x, d.xN))
        return true;
    // With potentialOnly, only M and N match, so a range deletion of potential electrodes leaves
    // current-electrode use alone.
    return !potentialOnly && (Equal(x, d.xA) || Equal(x, d.xB));
}

// Geometric factor of the electrodes a reading has (nElectrodes), by the
// array rules' GeometricFactor: the current electrode of a pole is A, or B
// when A is absent; the potential electrode of a pole-pole reading is M, or
// N when M is absent. 0 when there is none.
double presentFactor(const tData1 &d)
{
    const float c = isAbsent(d.xA) ? d.xB : d.xA;
    const float m = d.nElectrodes == 2 && isAbsent(d.xM) ? d.xN : d.xM;
    float K = 0;
    // A zero factor is returned as 0, like a failure, so CorrectX never divides by it.
    if (isAbsent(c) || !GeometricFactor(c, d.xB, m, d.xN, d.nElectrodes, K) || K == 0)
        return 0;
    return K;
}

// Readings 1..Ndata of the subsets (DataList[1].nData1..DataList[nFiles].NdataLst).
template <class F>
void forSubsetReadings(F f)
{
    for (long k = 1; k <= Vari.nFiles && k <= nFilesMax; ++k) {
        const tDataList &l = Vari.DataList[k];
        // Each subset's bounds are clipped to 1..Ndata, so bounds running past the readings visit
        // only real ones.
        const long lo = std::max<long>(1, l.nData1), hi = std::min<long>(Vari.Ndata, l.NdataLst);
        for (long i = lo; i <= hi; ++i)
            f(k, Vari.Data[i]);
    }
}

std::uint8_t swapPoleDipole(std::uint8_t code)
{
    // Codes 4 and 5 trade places; any other code is returned as it is.
    return code == 4 ? 5 : code == 5 ? 4 : code;
}

template <class A>
void reverse(A &a, long n)
{
    // Swaps from both ends inward: for n = 4, 1↔4 then 2↔3. When n < 2 it does nothing.
    for (long i = 1, j = n; i < j; ++i, --j)
        std::swap(a[i], a[j]);
}

void ensureAltiRows()
{
    // Row 0 plus one row per electrode. Added rows are empty, and an empty row 0 gets the " Alt"
    // caption.
    const std::size_t need = static_cast<std::size_t>(Vari.nEl_all + 1);
    if (Vari.AltiText.size() < need)
        Vari.AltiText.resize(need);
    if (Vari.AltiText[0].empty())
        Vari.AltiText[0] = " Alt";
}

} // namespace

// ------------------------------------------------------------ scaling

std::optional<float> Multiplier(const std::string &text)
{
    float r = 0;
    // Rejects text that is not a number, infinity, NaN, zero and negatives. The test !(r > 0) also
    // catches NaN.
    if (!StrToReal(text, r) || !std::isfinite(r) || !(r > 0))
        return std::nullopt;
    return r;
}

bool MultiplierUsable(const std::string &text)
{
    const auto r = Multiplier(text);
    // 1 counts as unusable because scaling by it changes nothing.
    return r && *r != 1.0f;
}

std::string MultiplierCaption(const std::string &text)
{
    if (!MultiplierUsable(text))
        return "X x 1";
    // Add_figure is zeroed only while RealToStr runs and is then put back, so the caption does not
    // follow that setting.
    const std::uint8_t keep = Vari.Add_figure;
    Vari.Add_figure = 0;
    std::string s = "X x " + RealToStr(*Multiplier(text));
    Vari.Add_figure = keep;
    return s;
}

namespace {

// Every value the scaling multiplies stays a finite single.
bool scaledStaysFinite(float r)
{
    // Checks exactly the values ScaleDistances multiplies, under the same bounds and Status
    // condition. Either all of them are scaled or none.
    bool ok = true;
    auto check = [&ok, r](float v) {
        if (!std::isfinite(v * r))
            ok = false;
    };
    const long nEl = std::min<long>(Vari.Config.nElectrod, static_cast<long>(Vari.Electrode.size()));
    for (long i = 1; i <= nEl; ++i) {
        check(Vari.Electrode[i].x);
        check(Vari.Electrode[i].y);
        check(Vari.Electrode[i].z);
    }
    if (Vari.Status == 2) {
        const long nq = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
        for (long q = 1; q <= nq; ++q)
            check(Vari.Quadro[q].K);
    }
    forSubsetReadings([&check](long, tData1 &d) {
        for (float v : {d.Rho_A, d.MN_i, d.xi, d.ri})
            check(v);
        for (float x : {d.xA, d.xB, d.xM, d.xN})
            if (!isAbsent(x))
                check(x);
    });
    for (long i = 1; i <= Vari.nTopo; ++i)
        check(Vari.xTopo[i]);
    return ok;
}

} // namespace

bool ScaleDistances(const std::string &text)
{
    const float st = Vari.Status;
    // Status is compared as a float, and only 2, 3, 3.5 and 5 allow scaling.
    if (!MultiplierUsable(text) || !(st == 2 || st == 3 || st == 3.5f || st == 5))
        return false;
    const float r = *Multiplier(text);
    // The check runs before any change: with r = 2, a coordinate of 3e38 would overflow, so
    // nothing is scaled.
    if (!scaledStaysFinite(r))
        return false;
    const long nEl = std::min<long>(Vari.Config.nElectrod, static_cast<long>(Vari.Electrode.size()));
    for (long i = 1; i <= nEl; ++i) {
        tElectrode &e = Vari.Electrode[i];
        e.x *= r;
        e.y *= r;
        e.z *= r;
    }
    if (st == 2) {
        const long nq = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
        for (long q = 1; q <= nq; ++q)
            Vari.Quadro[q].K *= r;
    }
    forSubsetReadings([r](long, tData1 &d) {
        d.Rho_A *= r;
        d.MN_i *= r;
        d.xi *= r;
        d.ri *= r;
        for (float *x : {&d.xA, &d.xB, &d.xM, &d.xN})
            if (!isAbsent(*x))
                *x *= r;
    });
    for (long i = 1; i <= Vari.nTopo; ++i)
        Vari.xTopo[i] *= r;
    return true;
}

// ------------------------------------------------------------ mirroring

tMirrorResult MirrorProfile(bool shift)
{
    if (Vari.Status < 2 || Vari.nEl_all < 1)
        return tMirrorResult::None;
    const float first = Vari.El_All[1], last = Vari.El_All[Vari.nEl_all];

    // The Status is rounded: 2.4 takes this path, while 3.5 rounds to 4 and mirrors the readings.
    if (std::round(Vari.Status) == 2) {
        if (Vari.nFiles > 1)
            return tMirrorResult::None;
        const long nEl = std::min<long>(Vari.Config.nElectrod, static_cast<long>(Vari.Electrode.size()));
        // x' = last + first - x. With first 0 and last 94, 10 becomes 84, so the two ends trade
        // places and the span stays put.
        for (long i = 1; i <= nEl; ++i)
            Vari.Electrode[i].x = last + first - Vari.Electrode[i].x;
        Analyze(false);
        return tMirrorResult::Sequence;
    }

    // Readings mirror around 0 (x' = -x). The shift adds last - first, so with first 0 and last
    // 94, 10 becomes 84 instead of -10.
    const float m = shift ? last - first : 0.0f;
    for (long k = 1; k <= Vari.nFiles && k <= nFilesMax; ++k)
        Vari.DataList[k].KeyArray1 = swapPoleDipole(Vari.DataList[k].KeyArray1);
    forSubsetReadings([m](long, tData1 &d) {
        d.KeyArr1 = swapPoleDipole(d.KeyArr1);
        for (float *x : {&d.xA, &d.xB, &d.xM, &d.xN})
            if (!isAbsent(*x))
                *x = m - *x;
        d.xi = m - d.xi;
        // Profile point k becomes nVES - k + 1, matching the reversal of Pk below.
        d.nPKi = static_cast<std::int32_t>(Vari.nVES - d.nPKi + 1);
    });
    // Each array is reversed before it is negated, so it stays in increasing x: [0, 10, 20]
    // becomes [20, 10, 0] and then [-20, -10, 0].
    reverse(Vari.Pk, Vari.nVES);
    for (long i = 1; i <= Vari.nVES; ++i)
        Vari.Pk[i] = m - Vari.Pk[i];
    reverse(Vari.El_All, Vari.nEl_all);
    reverse(Vari.Alti_all, Vari.nEl_all);
    reverse(Vari.KeyEl_All, Vari.nEl_all);
    // The text rows are reversed only when AltiText has a row for every electrode.
    if (static_cast<long>(Vari.AltiText.size()) > Vari.nEl_all) // the altitude cells follow their electrodes
        std::reverse(Vari.AltiText.begin() + 1, Vari.AltiText.begin() + 1 + Vari.nEl_all);
    for (long i = 1; i <= Vari.nEl_all; ++i)
        Vari.El_All[i] = m - Vari.El_All[i];
    reverse(Vari.xTopo, Vari.nTopo);
    reverse(Vari.AltiTopo, Vari.nTopo);
    for (long i = 1; i <= Vari.nTopo; ++i)
        Vari.xTopo[i] = m - Vari.xTopo[i];
    // IndexList counts from 0. KeyArray takes the active subset's already swapped code, or is
    // swapped itself when no valid subset is active.
    const long active = Vari.IndexList + 1;
    if (active >= 1 && active <= Vari.nFiles && active <= nFilesMax)
        Vari.KeyArray = Vari.DataList[active].KeyArray1;
    else
        Vari.KeyArray = swapPoleDipole(Vari.KeyArray);
    return tMirrorResult::Readings;
}

// ------------------------------------------------------------ electrode deletion

std::vector<long> DeleteElectrodes(long t, long b, bool potentialOnly)
{
    std::vector<long> changed;
    b = std::min(b, Vari.nEl_all);
    // An empty or inverted range, after b is clipped to nEl_all, changes nothing and returns an
    // empty list.
    if (t < 1 || t > b)
        return changed;
    for (long j = t; j <= b; ++j)
        Vari.KeyEl_All[j] = !Vari.KeyEl_All[j];
    for (long i = 1; i <= Vari.Ndata; ++i) {
        tData1 &d = Vari.Data[i];
        long used = 0;
        // Only the first electrode of the range that the reading touches is examined; readings
        // touching none of them are skipped.
        for (long j = t; j <= b && used == 0; ++j)
            if (usesPosition(d, Vari.El_All[j], potentialOnly))
                used = j;
        if (used == 0)
            continue;
        bool deleted = Vari.KeyEl_All[used];
        // A reading also stays deleted through any deleted electrode outside the range that it
        // uses.
        for (long j = 1; j <= Vari.nEl_all && !deleted; ++j)
            if ((j < t || j > b) && Vari.KeyEl_All[j] && usesPosition(d, Vari.El_All[j], potentialOnly))
                deleted = true;
        const bool bad = IsBadValue(i);
        // A reading already in the wanted state is left alone.
        if (deleted == bad)
            continue;
        // Back only what a deletion marked: a reading bad for another
        // reason keeps its mark.
        if (!deleted && !HasDeleteMark(d.er))
            continue;
        // changed lists the toggled readings in increasing index; CalcBadPoints then recounts the
        // bad points.
        d.er = toggleDelete(d.er);
        changed.push_back(i);
    }
    CalcBadPoints();
    return changed;
}

void MarkLastElectrodeBroken()
{
    if (Vari.nEl_all < 1)
        return;
    const float x = Vari.El_All[Vari.nEl_all];
    for (long i = 1; i <= Vari.Ndata; ++i) {
        tData1 &d = Vari.Data[i];
        if (!usesPosition(d, x, false))
            continue;
        // Measured readings take the delete mark (a mark of 1 would make a
        // bad reading good).
        if (Vari.Status == 2)
            d.er = 1;
        else if (!IsBadValue(i))
            d.er = toggleDelete(d.er);
    }
}

std::string BrokenElectrodeQuestion(long n)
{
    // An index out of range shows electrode number 0 in the question.
    const long numb = n >= 1 && n <= Vari.nEl_all ? Vari.numbEl_All[n] : 0;
    return "Remove electrode n " + std::to_string(numb) + " and shift all next electrodes ?";
}

bool RemoveBrokenElectrode(long n)
{
    const long nEl = Vari.nEl_all;
    if (n < 1 || n > nEl)
        return false;
    if (prompter().question(BrokenElectrodeQuestion(n), Prompter::Yes | Prompter::No) != Prompter::Yes)
        return false;
    // Marks the readings that use the last electrode position, before the positions are shifted
    // below.
    MarkLastElectrodeBroken();

    auto electrode = [](long numb) -> tElectrode * {
        if (numb < 1 || numb > static_cast<long>(Vari.Electrode.size()))
            return nullptr;
        return &Vari.Electrode[numb];
    };
    // Each electrode from row n on takes the place of the one before it
    // (its number stays its own).
    for (long j = nEl - 1; j >= n; --j) {
        tElectrode *to = electrode(Vari.numbEl_All[j + 1]), *from = electrode(Vari.numbEl_All[j]);
        if (to && from) {
            const std::int16_t numb = to->numb;
            *to = *from;
            to->numb = numb;
        }
    }
    if (tElectrode *parked = electrode(Vari.numbEl_All[n])) {
        parked->x = 0;
        parked->y = -5;
    }

    const long nq = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
    ensureAltiRows();
    // A renamed electrode number is stored negated so that a later j cannot rename it again. With
    // numbers 3, 4, 5, a 3 becomes -4 and a 4 becomes -5; without the sign, the new 4 would also
    // turn into 5.
    for (long j = n; j <= nEl - 1; ++j) {
        const std::int16_t from = Vari.numbEl_All[j], to = Vari.numbEl_All[j + 1];
        for (long q = 1; q <= nq; ++q) {
            tDispositif &d = Vari.Quadro[q];
            for (std::int16_t *e : {&d.eA, &d.eB, &d.eM, &d.eN})
                if (*e == from)
                    *e = static_cast<std::int16_t>(-to);
        }
        Vari.numbEl_All[j] = to;
        Vari.Alti_all[j] = Vari.Alti_all[j + 1];
        Vari.AltiText[static_cast<std::size_t>(j)] = Vari.AltiText[static_cast<std::size_t>(j + 1)];
    }
    Vari.nEl_all = nEl - 1;
    Vari.AltiText.resize(static_cast<std::size_t>(Vari.nEl_all + 1));
    // Turns the numbers marked negative back to positive once every row has been renamed.
    for (long q = 1; q <= nq; ++q) {
        tDispositif &d = Vari.Quadro[q];
        for (std::int16_t *e : {&d.eA, &d.eB, &d.eM, &d.eN})
            if (*e < 0)
                *e = static_cast<std::int16_t>(-*e);
    }
    CalcBadPoints();
    return true;
}

// ------------------------------------------------------------ altitude pastes

long PasteAltitudes(const std::string &text, std::string *message)
{
    const std::vector<std::string> lines = pastedLines(text);
    ensureAltiRows();
    // The whole AltiText is kept so that one refused row restores every row.
    const std::vector<std::string> before = Vari.AltiText;
    std::vector<long> rows;
    std::string beyond;   // rows whose altitude is a number too large to hold
    for (long i = 1; i <= Vari.nEl_all && i <= static_cast<long>(lines.size()); ++i) {
        // Line i gives row i its altitude from the second word; the first word is ignored, and
        // lines past nEl_all are not read.
        const std::string z = twoWords(lines[static_cast<std::size_t>(i - 1)]).second;
        float v = 0;
        if (!StrToReal(z, v)) {
            // A word that is not a number is skipped silently. A number out of float range is
            // reported in the message, and the row keeps its text.
            if (NumberBeyondRange(z))
                beyond += (beyond.empty() ? "" : "\r\n") + AltitudeRangeText(i, z) + "; the row keeps its altitude.";
            continue;
        }
        Vari.AltiText[static_cast<std::size_t>(i)] = z;
        rows.push_back(i);
    }
    // Refusals are checked after every row is written, so AltitudeRowRefusal sees the pasted
    // values. One refusal undoes the whole paste and returns 0.
    for (long i : rows) {
        const std::string refusal = AltitudeRowRefusal(i);
        if (!refusal.empty()) {
            Vari.AltiText = before;
            if (message)
                *message = refusal;
            return 0;
        }
    }
    if (message)
        *message = beyond;
    return static_cast<long>(rows.size());
}

tTopoPaste PasteTopography(const std::string &text, bool square)
{
    tTopoPaste res;
    long lineNo = 0;
    for (const std::string &line : pastedLines(text)) {
        ++lineNo;
        float x = 0, z = 0;
        if (!twoNumbers(line, x, z)) {
            // A number too large to hold ends the paste like a word that is
            // no number, but not without a word.
            const auto [wx, wz] = twoWords(line);
            const std::string &big = NumberBeyondRange(wx) ? wx : wz;
            if (NumberBeyondRange(big))
                res.Message = "Line " + std::to_string(lineNo) + " of the clipboard: \"" + big +
                              "\" is beyond the number range (-3.4E38 to 3.4E38); the points from that line on "
                              "are left out.";
            break;
        }
        // Points must rise strictly in x: pasting x 0, 5, 5, 3, 8 keeps 0, 5, 8.
        if (!res.Points.empty() && !(x > res.Points.back().x))
            continue;
        if (static_cast<long>(res.Points.size()) == nElMax) {
            res.Message = "The topography holds at most " + std::to_string(nElMax) +
                          " points: the points after them are left out.";
            break;
        }
        res.Points.push_back({x, z});
    }
    // With fewer than two points nothing is applied and Points is emptied. The note is added only
    // to a message already set.
    if (res.Points.size() < 2) {
        if (!res.Message.empty())
            res.Message += " Fewer than two points are left: nothing was pasted.";
        res.Points.clear();
        return res;
    }
    const long n = static_cast<long>(res.Points.size());
    // The old topography is copied so that an out-of-range altitude can put it back.
    const auto oldX = Vari.xTopo, oldZ = Vari.AltiTopo;
    const long oldN = Vari.nTopo;
    for (long i = 1; i <= n; ++i) {
        Vari.xTopo[i] = res.Points[static_cast<std::size_t>(i - 1)].x;
        Vari.AltiTopo[i] = res.Points[static_cast<std::size_t>(i - 1)].z;
    }
    Vari.nTopo = n;
    const bool parabolas = square && n > 2;
    ensureAltiRows();
    std::vector<std::string> texts = Vari.AltiText;
    for (long i = 1; i <= Vari.nEl_all; ++i) {
        // Altitudes are taken at the shifted electrode x's, in the pasted coordinates. ShiftX is
        // taken off xTopo only after all rows have passed.
        const float x = Vari.El_All[i] + Vari.ShiftX;
        // A missing GetAltiTopo value gives altitude 0.
        const float z = parabolas ? GetAltiTopo2(x) : GetAltiTopo(x).value_or(0.0f);
        if (!std::isfinite(z)) {
            // Points extended beyond the number range: nothing is taken.
            Vari.xTopo = oldX;
            Vari.AltiTopo = oldZ;
            Vari.nTopo = oldN;
            res.Points.clear();
            res.Message = "Row " + std::to_string(i) + " (x = " + RealToStrFig(x, 2) +
                          "): the pasted points give it an altitude beyond the number range; the topography and "
                          "the altitudes were left as they were.";
            return res;
        }
        // Texts are staged in a copy and committed only after every row gives a finite altitude.
        texts[static_cast<std::size_t>(i)] = AltitudeFigures(z);
    }
    Vari.AltiText = std::move(texts);
    for (long i = 1; i <= n; ++i)
        Vari.xTopo[i] -= Vari.ShiftX;
    res.Applied = true;
    return res;
}

float Lagrange(float fx1, float fy1, float fx2, float fy2, float fx3, float fy3, float fx)
{
    // The parabola through three points, computed in double. Through (0,0), (1,1) and (2,4) at x =
    // 3: 0 - 3 + 12 = 9.
    const double x1 = fx1, y1 = fy1, x2 = fx2, y2 = fy2, x3 = fx3, y3 = fy3, x = fx;
    return static_cast<float>(y1 * (x - x2) * (x - x3) / ((x1 - x2) * (x1 - x3)) +
                              y2 * (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3)) +
                              y3 * (x - x1) * (x - x2) / ((x3 - x1) * (x3 - x2)));
}

float GetAltiTopo2(float x)
{
    const long n = Vari.nTopo;
    if (n < 3)
        return GetAltiTopo(x).value_or(0.0f);
    const auto &X = Vari.xTopo;
    const auto &Z = Vari.AltiTopo;
    long i = n - 1;
    // i is the first interior index j, from 2 to n - 1, with x <= X[j]. Past X[n-1], i stays n -
    // 1, and the parabola uses points i - 1, i, i + 1.
    for (long j = 2; j <= n - 1; ++j)
        if (x <= X[j]) {
            i = j;
            break;
        }
    const float u = Lagrange(X[i - 1], Z[i - 1], X[i], Z[i], X[i + 1], Z[i + 1], x);
    // For x in (X[i-1], X[i]] with i > 2, the parabola through i - 2, i - 1, i is averaged in.
    // With n = 5 and x between X[2] and X[3], the result is the mean of the parabolas through
    // points 2–4 and 1–3.
    if (i == 2 || x > X[i])
        return u;
    const float v = Lagrange(X[i - 2], Z[i - 2], X[i - 1], Z[i - 1], X[i], Z[i], x);
    return static_cast<float>((static_cast<double>(u) + v) / 2);
}

std::vector<tPastePoint> AltiGraphPoints()
{
    std::vector<tPastePoint> pts;
    // Only rows whose text parses are plotted, at the shifted electrode x.
    for (long i = 1; i <= Vari.nEl_all && i < static_cast<long>(Vari.AltiText.size()); ++i) {
        float z = 0;
        if (StrToReal(Vari.AltiText[static_cast<std::size_t>(i)], z))
            pts.push_back({Vari.El_All[i] + Vari.ShiftX, z});
    }
    return pts;
}

// ------------------------------------------------------------ X correction

namespace {

// Why a line of a "Paste new X" stopped the paste: its number, its text
// (the start of it when long) and what the user can do; a first line that
// is not numbers is mostly the columns' header.
std::string notTwoNumbersText(long i, const std::string &line)
{
    constexpr std::size_t shown = 40;
    std::string text;
    // Control characters become blanks and the ends are trimmed. The text is cut to 40 characters
    // followed by "...".
    for (char c : line)   // tabs and other control characters as blanks
        text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.size() > shown)
        text = text.substr(0, shown) + "...";
    std::string m = "Paste new X needs two numbers (X old, X new) on each line: line " + std::to_string(i) +
                    " of the clipboard, \"" + text + "\", is not two numbers.";
    if (i == 1)
        return m + " Copy the two columns without their header line.";
    // Reports how many rows, i - 1, were read before the line that stopped the paste.
    return m + (i == 2 ? std::string(" The row before it was read") :
                         " The " + std::to_string(i - 1) + " rows before it were read") +
           "; correct that line and paste again.";
}

} // namespace

tXPaste PasteNewX(const std::string &text)
{
    tXPaste res;
    // Empty text leaves the previous table and Nxy untouched, and the result reports them.
    if (!text.empty()) {
        const std::vector<std::string> lines = pastedLines(text);
        Nxy = 0;
        // The number of rows is capped by the electrode count, nMAXXY and the pasted lines.
        const long rows = std::min<long>({Vari.nEl_all, nMAXXY, static_cast<long>(lines.size())});
        for (long i = 1; i <= rows; ++i) {
            const std::string &line = lines[static_cast<std::size_t>(i - 1)];
            float a = 0, b = 0;
            if (!twoNumbers(line, a, b)) {
                if (twoWords(line).second.empty())
                    res.Message = "Paste new X needs two columns (X old, X new): line " + std::to_string(i) +
                                  " of the clipboard has only one.";
                else
                    res.Message = notTwoNumbersText(i, line);
                break;
            }
            XY[i] = {a, b};
            // Rows read before a bad line are kept, and Nxy counts them.
            Nxy = i;
        }
    }
    res.Rows = Nxy;
    // Correction is offered only when the table has exactly one row per electrode.
    res.CorrectEnabled = Nxy > 0 && Nxy == Vari.nEl_all;
    return res;
}

float ChangeCoordinate(float x)
{
    // The first row whose Xold lies within 0.1 of x wins. With no match, x comes back unchanged.
    for (long i = 1; i <= Nxy && i <= nMAXXY; ++i)
        if (std::fabs(static_cast<double>(XY[i].Xold) - static_cast<double>(x)) < 0.1)
            return XY[i].Xnew;
    return x;
}

std::string WrongXoldMessage(long row) { return "Electrode N " + std::to_string(row) + " has wrong X old"; }

tXCorrect CorrectX()
{
    tXCorrect res;
    for (long i = 1; i <= Vari.nEl_all; ++i) {
        // Every row is checked before anything changes: row i's Xold must lie within 0.05 of
        // El_All[i]. The first mismatch returns its message with nothing changed.
        if (i > Nxy || i > nMAXXY ||
            std::fabs(static_cast<double>(Vari.El_All[i]) - static_cast<double>(XY[i].Xold)) > 0.05) {
            res.Message = WrongXoldMessage(i);
            return res;
        }
    }
    for (long i = 1; i <= Vari.nEl_all; ++i)
        Vari.El_All[i] = XY[i].Xnew;
    forSubsetReadings([](long, tData1 &d) {
        const double kOld = presentFactor(d);
        for (float *x : {&d.xA, &d.xB, &d.xM, &d.xN})
            if (!isAbsent(*x))
                *x = ChangeCoordinate(*x);
        const double kNew = presentFactor(d);
        if (kOld == 0 || kNew == 0)
            return;
        // Rho_A follows the factor: when K goes from 100 to 110, Rho_A is multiplied by 1.1. A
        // reading with no usable factor, or a result that is not finite, keeps its old Rho_A.
        const float rho = static_cast<float>(static_cast<double>(d.Rho_A) * kNew / kOld);
        if (std::isfinite(rho))
            d.Rho_A = rho;
    });
    res.Done = true;
    return res;
}
