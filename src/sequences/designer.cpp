/*
 * Builds new measuring sequences from a tNewSeqChoice. Each checked list line (an AM and an MN) is
 * placed at every sounding centre, and each placement becomes a record with electrodes and
 * geometric factor. GetNquadro counts and makeSequence builds through the same forEachPlacement,
 * so both agree. buildNewSequence checks the limits, reads the template header, clears the loaded
 * data and installs the new electrodes and quadripoles before calling Analyze. The rest makes the
 * texts of the dialog's lists and labels.
 */
#include "sequences/designer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "datamodel/Messages.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/SyscalRecords.h"
#include "platform/Prompter.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = kTwoPi / 2;

// The Wenner list's item j: AM j + 1, MN 2 (j div 2) + 1.
int wennerAM(int j) { return j + 1; }
// j = 0 gives AM 1, MN 1; j = 3 gives AM 4, MN 3; j = 4 gives AM 5, MN 5.
int wennerMN(int j) { return 2 * (j / 2) + 1; }

// The two electrodes of a dipole of length mn (odd) centred on X (a half
// way between two electrodes).
void dipoleAround(float X, int mn, int &M0, int &N0)
{
    // X 5.5 with mn 3 gives M0 4 and N0 7, centred on 5.5.
    M0 = static_cast<int>(std::floor(X)) - (mn - 1) / 2;
    N0 = M0 + mn;
}

bool inLine(int e, int nEl) { return e >= 1 && e <= nEl; }

// Centres of the soundings: X = (s - 1) Step + 1.5 for s = 1..nEl div Step.
int nCentres(const tNewSeqChoice &c) { return c.Step >= 1 ? c.nEl / c.Step : 0; }
// With Step 2 the centres are 1.5, 3.5, ...; 32 electrodes give 16 centres.
float centre(const tNewSeqChoice &c, int s) { return static_cast<float>((s - 1) * c.Step) + 1.5f; }

double fourPoleK(double a, int A, int B, int M, int N)
{
    // The four-electrode factor 2 pi a / (1/AM - 1/AN - 1/BM + 1/BN), with distances in electrode
    // spacings.
    const double d = 1.0 / std::abs(A - M) - 1.0 / std::abs(A - N) - 1.0 / std::abs(B - M) +
                     1.0 / std::abs(B - N);
    return kTwoPi * a / d;
}

// The Wenner-beta record of a line of AM n_a and MN mn (in electrodes):
// the gap g between its dipoles and the potential dipole's length d. The
// placement puts the current dipole (A, M) before the potential dipole
// (N, N + n_a); when n_a exceeds mn the inner electrodes move one outward.
void wennerBetaGaps(int n_a, int mn, int &g, int &d)
{
    // n_a 3 with mn 1 gives g 3 and d 2; n_a 1 with mn 1 keeps g 1 and d 1.
    g = mn;
    d = n_a;
    if (n_a > mn) {
        g = mn + 2;
        d = n_a - 1;
    }
}

double wennerBetaK(double a, double g, double d) { return kPi * a * g * (g + d) * (g + 2 * d) / (d * d); }

// One record of the placement (A, M, N, B) by the kind's rules.
tDispositif makeRecord(const tNewSeqChoice &c, int A, int M, int N, int B)
{
    const double a = c.a;
    double K = 0;
    int eA = A, eB = B, eM = M, eN = N;
    switch (c.Kind) {
    case akPoleDipole:
    case akSwitcherAMN:
        eB = 0;
        // The B electrode is dropped; A 1, M 3, N 4 give 2 pi a x 2 x 3 / 1 = 12 pi a.
        K = kTwoPi * a * (M - A) * (N - A) / (N - M);
        break;
    case akSchlumberger:
        K = kTwoPi * a * (M - A) * (N - A) / (N - M) / 2;
        break;
    case akDipoleDipole:
    case akSwitcherShort:
    case akFastGradient:
        K = fourPoleK(a, A, B, M, N);
        break;
    case akHalfWenner:
    case akWennerAlpha:
        K = kTwoPi * a * std::abs(M - A) * std::abs(N - A) / (N - M);
        if (c.Kind == akWennerAlpha)
            K /= 2;
        break;
    case akWennerBeta: {
        // The placement is rearranged: B' = B, A' = A, M' = M, N' = N here;
        // the current dipole goes first, the potential electrode M outermost.
        K = wennerBetaK(a, std::abs(M - A), N - M);
        // The electrodes are renamed here, after K was taken from the placement's distances.
        eA = B;
        eB = A;
        eM = N;
        eN = M;
        break;
    }
    default:
        break;
    }
    // The shift by nEl puts the line into the middle electrode set; B moves only in the short
    // switcher, since pole-dipole kinds have none.
    if (c.KeySwitcher()) {
        eA += c.nEl;
        eM += c.nEl;
        eN += c.nEl;
        if (c.Kind == akSwitcherShort)
            eB += c.nEl;
    }
    tDispositif q;
    // Electrode numbers are narrowed to 16 bits here.
    q.eA = static_cast<std::int16_t>(eA);
    q.eB = static_cast<std::int16_t>(eB);
    q.eM = static_cast<std::int16_t>(eM);
    q.eN = static_cast<std::int16_t>(eN);
    q.KeyK = 1;
    q.K = static_cast<float>(K);
    return q;
}

// Calls f(A, M, N, B) for every valid placement of one list item, in the
// measuring order; the count and the sequence both come from here.
template <class F>
void forEachPlacement(const tNewSeqChoice &c, int n_a, int mn, F &&f)
{
    int A = 0, M = 0, N = 0, B = 0;
    const int n = nCentres(c);
    // Two passes over all centres: first with the dipole reversed, then in AMN order; Side 1 is
    // the forward direction.
    if (c.Kind == akSwitcherShort) {
        const bool forward = c.Side == 1;
        for (bool keyAMN : {false, true})
            for (int s = 1; s <= n; ++s)
                if (GetAMN_sw(c, centre(c, s), n_a, mn, A, M, N, B, keyAMN, forward))
                    f(A, M, N, B);
        return;
    }
    for (int s = 1; s <= n; ++s)
        if (GetAMN(c, centre(c, s), n_a, mn, A, M, N, B))
            f(A, M, N, B);
}

} // namespace

const char *const NewArrayCaptions[nArrayKinds] = {
    "Pole-dipole",  "Half-Wenner",   "Wenner-Alpha",   "Wenner-Beta",    "Schlumberger",
    "Dipole-Dipole", "Switcher - AMN", "Fast gradient", "Switcher-Short",
};

tNewSeqChoice::tNewSeqChoice()
{
    // Each page starts with its MN from ListMN_0 and no line checked.
    for (int k = 1; k <= nMN_Max; ++k) {
        ListMN[k] = ListMN_0[static_cast<std::size_t>(k - 1)];
        Checked[k].fill(false);
    }
    for (int i = 0; i <= 7; ++i)
        Checked[1][static_cast<std::size_t>(i)] = true;
    for (int j : {0, 1, 2, 4, 6, 8, 10, 12, 14, 16})
        WennerChecked[static_cast<std::size_t>(j)] = true;
}

bool tNewSeqChoice::KeySwitcher() const
{
    // The short switcher uses the three electrode sets only with a non-zero offset.
    return Kind == akSwitcherAMN || (Kind == akSwitcherShort && Offset != 0);
}

bool tNewSeqChoice::usesMNPages() const
{
    return Kind == akPoleDipole || Kind == akSchlumberger || Kind == akDipoleDipole ||
           Kind == akSwitcherAMN || Kind == akSwitcherShort;
}

// Switcher layouts need three electrode sets of nEl each.
int tNewSeqChoice::electrodesNeeded() const { return KeySwitcher() ? 3 * nEl : nEl; }

int GetTag(const tNewSeqChoice &c, int n)
{
    switch (n) {
    case 1: return 1;
    case 3: return c.ListMN[2];
    case 5: return c.ListMN[3];
    case 7: return c.ListMN[4];
    case 9: return c.ListMN[5];
    case 15: return c.ListMN[6];
    case 21: return c.ListMN[7];
    default: return 0;
    }
}

int GetNlines(const tLineChecks &list)
{
    // The count of checked lines on one page.
    return static_cast<int>(std::count(list.begin(), list.end(), true));
}

// For Wenner-type lines, nA 2, mn 1, a 1 give AM 2, MN 1, r 2, R 2.5 and K 2 pi (4 + 2) / 1, about
// 37.7 (half for Wenner-alpha).
std::string GetStr(const tNewSeqChoice &c, float nA, float mn_)
{
    const float AM = nA * c.a, MN = mn_ * c.a;
    float r = AM, R = AM + MN / 2;
    if (c.Kind == akDipoleDipole) {
        // Dipole-dipole with mn above 1 gives r = 2 AM - MN: nA 3, mn 3, a 1 give r 3 and R 3.
        if (mn_ != 1)
            r = 2 * AM - MN;
        R = (r + MN) / 2;
    }
    double K = kTwoPi * (double(AM) * AM + double(AM) * MN) / MN;
    if (c.Kind == akWennerAlpha || c.Kind == akSchlumberger || c.Kind == akFastGradient)
        K /= 2;
    if (c.Kind == akDipoleDipole)
        K = kTwoPi * (double(r) * r + double(r) * MN) * (r + 2.0 * MN) / (2.0 * MN * MN);
    if (c.Kind == akWennerBeta) {
        // The factor of the records the line makes.
        int g = 0, d = 0;
        wennerBetaGaps(static_cast<int>(std::lround(nA)), static_cast<int>(std::lround(mn_)), g, d);
        K = wennerBetaK(c.a, g, d);
    }
    std::string s;
    // Values below 10 get two leading blanks so the columns line up.
    if (r < 10)
        s += "  ";
    s += RealToStr(r) + "/" + RealToStr(MN);
    if (R < 10)
        s += "  ";
    s += "   " + RealToStr(R) + "    (" + RealToStr(static_cast<float>(K)) + ")   ";
    return s;
}

bool GetAMN(const tNewSeqChoice &c, float X, int n_a, int mn, int &nA, int &nM, int &nN, int &nB)
{
    const int nEl = c.nEl;
    int M0 = 0, N0 = 0;
    // Pole-dipole: X 5.5, n_a 2, mn 1 give M 5, N 6, A 3, valid when the line has at least 6
    // electrodes.
    dipoleAround(X, mn, M0, N0);
    int M = M0, N = N0, A = M - n_a, B = 0;
    bool valid = false;
    if (c.Kind == akDipoleDipole && mn == 1) {
        // Dipole-dipole with MN 1: M0 5, N0 6, n_a 2 give A 5, B 6, N 8, M 9.
        A = M0;
        B = N0;
        N = B + n_a;
        M = N + 1;
        valid = A >= 1 && M <= nEl;
    } else if (c.Kind == akSwitcherAMN) {
        // A lies in the first electrode set: after the shift by nEl it must
        // still be an electrode of the line.
        valid = M >= 1 && N <= nEl && A + nEl >= 1;
    } else {
        valid = inLine(A, nEl) && inLine(M, nEl) && inLine(N, nEl);
        if (valid && c.Kind != akPoleDipole && c.Kind != akHalfWenner) {
            // The four-electrode kinds put B at n_a beyond N, and the placement fails when B
            // leaves the line.
            B = N + n_a;
            valid = B <= nEl;
            if (valid && c.Kind == akWennerBeta) {
                const int B1 = A;
                int A1 = M, M1 = N;
                const int N1 = N + n_a;
                // A 2, M 5, N 6, n_a 3 give B 2, A 5, M 6, N 9; since 5 - 2 > 6 - 5 the inner pair
                // moves out to A 4, M 7.
                if (A1 - B1 > M1 - A1) {
                    --A1;
                    ++M1;
                }
                A = A1;
                B = B1;
                M = M1;
                N = N1;
            } else if (valid && c.Kind == akDipoleDipole) {
                // With MN above 1 both dipoles take length mn, the potential dipole ending at N +
                // n_a.
                const int M1 = N + n_a;
                B = A + mn;
                N = M1 - mn;
                M = M1;
            }
        }
    }
    nA = A;
    nM = M;
    nN = N;
    nB = B;
    return valid;
}

bool GetAMN_sw(const tNewSeqChoice &c, float X, int n_a, int mn, int &nA, int &nM, int &nN, int &nB,
               bool KeyAMN, bool KeyForward)
{
    const int nEl = c.nEl, o = c.Offset;
    int M0 = 0, N0 = 0;
    dipoleAround(X, mn, M0, N0);
    int A, M, N;
    if (KeyAMN) {
        M = M0;
        N = N0;
        A = M - n_a;
    } else {
        N = M0;
        M = N0;
        A = M + n_a;
    }
    // The remote B sits just beyond the line's far end when forward, before electrode 1 otherwise,
    // moved out by the offset.
    const int B = KeyForward ? nEl + o : 1 - o;
    bool valid = inLine(M, nEl) && inLine(N, nEl) && A >= 1 - o && A <= nEl + o;
    // A forward placement takes A only from the first half of the line, a reverse one only from
    // the second half.
    valid = valid && (KeyForward ? A <= nEl / 2 : A > nEl / 2);
    // A must be nearer the centre than B by more than half a spacing.
    valid = valid && std::abs(X - A) < std::abs(X - B) - 0.5f;
    // The remote electrode must be one of the three sets (an offset above
    // nEl would put it outside).
    const int shift = c.KeySwitcher() ? nEl : 0;
    const int nAll = c.electrodesNeeded();
    // After the shift into the middle set, A and B must both be electrodes of the three sets.
    valid = valid && inLine(A + shift, nAll) && inLine(B + shift, nAll);
    nA = A;
    nM = M;
    nN = N;
    nB = B;
    return valid;
}

long GetNmeasur(const tNewSeqChoice &c, int n_A, int mn)
{
    long n = 0;
    forEachPlacement(c, n_A, mn, [&n](int, int, int, int) { ++n; });
    return n;
}

// k 0 means the Wenner list; on page k, item i has AM ListMN[k] + i and the page's MN.
int itemAM(const tNewSeqChoice &c, int k, int i) { return k == 0 ? wennerAM(i) : c.ListMN[k] + i; }
int itemMN(const tNewSeqChoice &c, int k, int i) { return k == 0 ? wennerMN(i) : c.ListMN[k]; }

long GetNquadro(const tNewSeqChoice &c)
{
    long n = 0;
    // The fast gradient count comes from the electrode count alone; no check box counts.
    if (c.Kind == akFastGradient)
        return fastGradient(c.nEl).count;
    if (c.usesMNPages()) {
        for (int k = 1; k <= nMN_Max; ++k)
            for (int i = 0; i < nLinesMax; ++i)
                if (c.Checked[k][static_cast<std::size_t>(i)])
                    n += GetNmeasur(c, itemAM(c, k, i), itemMN(c, k, i));
    } else {
        for (int j = 0; j < nLinesMax; ++j)
            if (c.WennerChecked[static_cast<std::size_t>(j)])
                n += GetNmeasur(c, wennerAM(j), wennerMN(j));
    }
    return n;
}

FArr<tLineChecks, 1, nMN_Max> YesMarks(const tNewSeqChoice &c)
{
    FArr<tLineChecks, 1, nMN_Max> yes;
    for (auto &l : yes)
        l.fill(false);
    for (int k = 2; k <= nMN_Max; ++k) {
        const int Lk = c.ListMN[k], Lp = c.ListMN[k - 1];
        for (int i = 0; i < nLinesMax; ++i) {
            int p;
            // An item is marked when the line p of the page before is checked or marked there;
            // dipole-dipole with Lp 1 and Lk 3 maps item 0 to p 4, other kinds with Lk - Lp 2 map
            // item i to i + 3.
            if (c.Kind == akDipoleDipole)
                p = Lp == 1 ? 2 * (i + Lk) - 2 : Lk - Lp + i;
            else
                p = i + static_cast<int>(std::lround(1.5 * (Lk - Lp)));
            if (p >= 0 && p < nLinesMax) {
                const auto q = static_cast<std::size_t>(p);
                yes[k][static_cast<std::size_t>(i)] = c.Checked[k - 1][q] || yes[k - 1][q];
            }
        }
    }
    return yes;
}

std::string padToWidth(std::string s, int px, const tTextWidth &width)
{
    // Each blank widens the text, so this ends; the bound guards a width
    // function that ignores blanks.
    for (int guard = 0; width(s) < px && guard < 1000; ++guard)
        s += ' ';
    return s;
}

std::string listItemText(const tNewSeqChoice &c, int k, int i, bool yes, bool full,
                         const tTextWidth &width)
{
    const int am = itemAM(c, k, i), mn = itemMN(c, k, i);
    // The text is padded to 120 pixels; the full form pads to 180 before the count.
    std::string s = padToWidth(GetStr(c, static_cast<float>(am), static_cast<float>(mn)), 120, width);
    if (!full)
        return s;
    if (yes)
        s += " Yes";
    s = padToWidth(s, 180, width);
    const bool checked = k == 0 ? c.WennerChecked[static_cast<std::size_t>(i)]
                                : c.Checked[k][static_cast<std::size_t>(i)];
    if (checked)
        s += " " + std::to_string(GetNmeasur(c, am, mn));
    return s;
}

tFastGradient fastGradient(int nEl)
{
    tFastGradient g;
    // 32 electrodes give MNGradient 2, count 31 / 4 + 2 = 9 and NMstart trunc(7.75 - 1) + 2 = 8,
    // so the records run from M 8, N 10 to M 24, N 26, with A 1 and B 32.
    g.MNGradient = nEl < 25 ? 1 : (nEl <= 48 ? 2 : 4);
    g.count = (nEl - 1) / (2 * g.MNGradient) + 2;
    g.NMstart = static_cast<int>(std::trunc((nEl - 1) / 4.0 - g.MNGradient / 2.0)) + 2;
    return g;
}

std::string pageCaption(const tNewSeqChoice &c, int k)
{
    return RealToStr(static_cast<float>(c.ListMN[k]) * c.a);
}

std::string dipoleLabel(const tNewSeqChoice &c, int k)
{
    return "MN=" + pageCaption(c, k) + ";  nLines=" + std::to_string(GetNlines(c.Checked[k]));
}

std::string countLabel(long n) { return "nQuadropoles=" + std::to_string(n); }

std::string listHeading(int kind)
{
    switch (kind) {
    case akHalfWenner:
    case akWennerAlpha:
    case akWennerBeta: return "AM/MN  R=a   (K_array/a)  Yes/No  N_reading";
    case akSchlumberger: return "AM/MN  AB/2   (K_array/a)  Yes/No  N_reading";
    case akDipoleDipole: return "AM/MN  R=00'/2  (K_array/a)  Yes/No  N_reading";
    case akFastGradient: return "???";
    default: return "AM/MN  R=AO  (K_array/a)  Yes/No  N_reading";
    }
}

std::string helpText()
{
    return "You could change forward pole-dipole Seq file on reverse one.\n\r\n\r"
           "Main menu - File - Amn2nmB";
}

std::string sequenceName(const tNewSeqChoice &c)
{
    // Indexed by Kind; kinds outside the table give an empty name.
    static const char *const names[nArrayKinds] = {"new_amn", "new_hw",  "new_wa", "new_wb",   "new_amnb",
                                                   "new_abmn", "COMx64", "Grad",   "COMx64_sh"};
    if (c.Kind < 0 || c.Kind >= nArrayKinds)
        return {};
    std::string s = names[c.Kind];
    if (c.Kind == akFastGradient)
        s += std::to_string(c.nEl);
    return s;
}

tNewSequence makeSequence(const tNewSeqChoice &c)
{
    tNewSequence seq;
    seq.name = sequenceName(c);
    seq.keySwitcher = c.KeySwitcher();
    const int nAll = c.electrodesNeeded();
    // A switcher's first set lies before x 0: with nEl 32 and a 1, electrode 33 is at x 0.
    const int first = seq.keySwitcher ? -c.nEl : 0;   // x of electrode 1, in spacings
    for (int j = 1; j <= nAll; ++j) {
        tElectrode e;
        e.numb = static_cast<std::int16_t>(j);
        e.x = static_cast<float>(j - 1 + first) * c.a;
        seq.electrodes.push_back(e);
    }
    auto add = [&](int A, int M, int N, int B) { seq.quadro.push_back(makeRecord(c, A, M, N, B)); };
    if (c.Kind == akFastGradient) {
        const tFastGradient g = fastGradient(c.nEl);
        for (int s = 1; s <= g.count; ++s)
            add(1, (s - 1) * g.MNGradient + g.NMstart, s * g.MNGradient + g.NMstart, c.nEl);
    } else if (c.usesMNPages()) {
        // Records are made from the last page and last line down, the reverse of the counting
        // order.
        for (int k = nMN_Max; k >= 1; --k)
            for (int i = nLinesMax - 1; i >= 0; --i)
                if (c.Checked[k][static_cast<std::size_t>(i)])
                    forEachPlacement(c, itemAM(c, k, i), itemMN(c, k, i), add);
    } else {
        for (int j = nLinesMax - 1; j >= 0; --j)
            if (c.WennerChecked[static_cast<std::size_t>(j)])
                forEachPlacement(c, wennerAM(j), wennerMN(j), add);
    }
    return seq;
}

long maxNewQuadripoles() { return nMax; }

bool canBuild(const tNewSeqChoice &c, long count)
{
    return count >= 1 && count <= maxNewQuadripoles() && c.electrodesNeeded() <= nElMax;
}

bool buildNewSequence(const tNewSeqChoice &c, const std::string &folder)
{
    tVariState &v = Vari;
    const long count = GetNquadro(c);
    // Both limits are checked before anything in the loaded data changes.
    if (count > maxNewQuadripoles()) {
        prompter().message("Too many qadripoles", Prompter::Error);
        return false;
    }
    if (c.electrodesNeeded() > nElMax) {
        prompter().message(tooManyElectrodesText(c.electrodesNeeded()), Prompter::Error);
        return false;
    }
    // A choice with no placements returns false without a message.
    if (count < 1)
        return false;
    tNewSequence seq = makeSequence(c);

    // The template header first: when it cannot be read the loaded data stay.
    const tSign signBefore = v.Sign;
    const tConfig configBefore = v.Config;
    const float statusBefore = v.Status;
    // ReadTolvane_bin puts the template header into Vari; its Sign and Config are taken aside and
    // the loaded ones put back, so the clearing below runs on the loaded state before the template
    // values are installed.
    if (!ReadTolvane_bin())
        return false;
    const tSign sign = v.Sign;
    tConfig config = v.Config;
    v.Sign = signBefore;
    v.Config = configBefore;
    v.Status = statusBefore;

    ClearMemory(KeyNoData);
    clearDataSet();
    resetLoadViewState();
    v.ShiftX = 0;
    v.Sign = sign;
    v.Config = config;
    v.Status = 2;

    v.Sign.TypeDoc = 768;
    const std::string fileName = seq.name + ".seq";
    if (folder.empty()) {
        v.FileName = fileName;
    } else {
        std::string f = folder;
        const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
        // A separator is added unless the folder already ends in one or in '/'.
        if (f.back() != sep && f.back() != '/')
            f += sep;
        v.FileName = f + fileName;
    }
    setTitre(seq.name);

    for (std::size_t j = 0; j < seq.electrodes.size(); ++j)
        v.Electrode[static_cast<long>(j) + 1] = seq.electrodes[j];
    // The electrode count is narrowed to 16 bits.
    v.Config.nElectrod = static_cast<std::int16_t>(seq.electrodes.size());

    v.Ndata = 0;
    const long made = static_cast<long>(seq.quadro.size());
    // A count that differs from the records made gives a message, but the records made are still
    // installed.
    if (made != count)
        prompter().message("Error by making Quadro", Prompter::Error);
    v.Quadro = tQuadro(made);
    for (long i = 1; i <= made; ++i)
        v.Quadro[i] = seq.quadro[static_cast<std::size_t>(i - 1)];
    v.Config.nQuadripole = static_cast<std::int32_t>(made);
    return Analyze(false);
}
